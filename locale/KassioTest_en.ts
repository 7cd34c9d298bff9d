<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>KassioTest</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Версия драйвера:</source>
        <translation>Driver version:</translation>
    </message>
    <message>
        <source>Версия теста драйвера:</source>
        <translation>Driver test version:</translation>
    </message>
    <message>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Некорректное значение в поле</source>
        <translation>Invalid value in field</translation>
    </message>
    <message>
        <source>&quot;%1&quot; не является целым числом</source>
        <translation>&quot;%1&quot; is not a valid integer value</translation>
    </message>
    <message>
        <source>Тест драйвера</source>
        <translation>Driver test</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Свойства драйвера...</source>
        <translation>Driver properties...</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Результат:</source>
        <translation>Result:</translation>
    </message>
    <message>
        <source>Пароль:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Передано:</source>
        <translation>Sent:</translation>
    </message>
    <message>
        <source>Время:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>Принято:</source>
        <translation>Received:</translation>
    </message>
    <message>
        <source>Оператор:</source>
        <translation>Operator:</translation>
    </message>
    <message>
        <source>Настройка свойств</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>кассовой техники</source>
        <translation>for cash registers</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Для измения языка необходимо перезапустить приложение</source>
        <translation>Restart the application to change the language</translation>
    </message>
    <message>
        <source>мс</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Состояние</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>ФН сервис</source>
        <translation>FN service</translation>
    </message>
    <message>
        <source>ФН чеки (ФФД 1.05-1.2)</source>
        <translation>FN receipts (FFD 1.05-1.2)</translation>
    </message>
    <message>
        <source>Чеки (ФФД 1.0)</source>
        <translation>Receipts (FFD 1.0)</translation>
    </message>
    <message>
        <source>Отчеты</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>Печать текста</source>
        <translation>Text printing</translation>
    </message>
    <message>
        <source>Печать графики</source>
        <translation>Graphics printing</translation>
    </message>
    <message>
        <source>Параметры устройства</source>
        <translation>Device parameters</translation>
    </message>
    <message>
        <source>Сервис</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>БД чеков</source>
        <translation>Receipt database</translation>
    </message>
    <message>
        <source>Прочее</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>[да]</source>
        <translation>[yes]</translation>
    </message>
    <message>
        <source>[нет]</source>
        <translation>[no]</translation>
    </message>
    <message>
        <source>не задан</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>не введен</source>
        <translation>not entered</translation>
    </message>
    <message>
        <source>Не удается открыть файл &quot;%1&quot;: %2</source>
        <translation>Cannot open file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Ошибка чтения файла &quot;%1&quot;: %2</source>
        <translation>Error reading file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>РНМ</source>
        <translation>RNM</translation>
    </message>
    <message>
        <source>ИНН (макс. 12 симв.):</source>
        <translation>INN (max. 12 chars):</translation>
    </message>
    <message>
        <source>Зав. Номер ККТ (макс 20 симв.):</source>
        <translation>ECR serial number (max 20 chars):</translation>
    </message>
    <message>
        <source>Номер ККТ (макс. 10 симв.):</source>
        <translation>ECR number (max. 10 chars):</translation>
    </message>
    <message>
        <source>РНМ:</source>
        <translation>RNM:</translation>
    </message>
    <message>
        <source>Сгенерировать РНМ</source>
        <translation>Generate RNM</translation>
    </message>
    <message>
        <source>Запросить зав. номер</source>
        <translation>Read serial number</translation>
    </message>
    <message>
        <source>Коды причин изменения сведений о ККТ</source>
        <translation>Reason codes for changing ECR registration data</translation>
    </message>
    <message>
        <source>1. Замена фискального накопителя</source>
        <translation>1. Replacement of the fiscal drive</translation>
    </message>
    <message>
        <source>2. Замена оператора фискальных данных</source>
        <translation>2. Change of the fiscal data operator</translation>
    </message>
    <message>
        <source>3. Изменение наименования пользователя контрольно-кассовой техники</source>
        <translation>3. Change of the name of the cash register user</translation>
    </message>
    <message>
        <source>4. Изменение адреса и (или) места установки (применения) контрольно-кассовой техники</source>
        <translation>4. Change of the address and (or) place of installation (use) of the cash register</translation>
    </message>
    <message>
        <source>5. Перевод ККТ из автономного режима в режим передачи данных</source>
        <translation>5. Switching the ECR from autonomous mode to data transfer mode</translation>
    </message>
    <message>
        <source>6. Перевод ККТ из режима передачи данных в автономный режим</source>
        <translation>6. Switching the ECR from data transfer mode to autonomous mode</translation>
    </message>
    <message>
        <source>7. Изменение версии модели ККТ</source>
        <translation>7. Change of the ECR model version</translation>
    </message>
    <message>
        <source>8. Изменение перечня систем налогообложения, применяемых при осуществлении расчетов</source>
        <translation>8. Change of the list of tax systems used for settlements</translation>
    </message>
    <message>
        <source>9. Изменение номера автоматического устройства для расчетов, в составе которого применяется ККТ</source>
        <translation>9. Change of the number of the automatic settlement device that includes the ECR</translation>
    </message>
    <message>
        <source>10. Перевод ККТ из автоматического режима в неавтоматический режим (осуществление расчетов кассиром)</source>
        <translation>10. Switching the ECR from automatic to non-automatic mode (settlements by a cashier)</translation>
    </message>
    <message>
        <source>11. Перевод ККТ из неавтоматического режима (осуществление расчетов кассиром) в автоматический режим</source>
        <translation>11. Switching the ECR from non-automatic mode (settlements by a cashier) to automatic mode</translation>
    </message>
    <message>
        <source>12. Перевод ККТ из режима, не позволяющего формировать БСО, в режим, позволяющий формировать БСО</source>
        <translation>12. Switching the ECR from a mode that does not allow strict reporting forms to a mode that allows them</translation>
    </message>
    <message>
        <source>13. Перевод ККТ из режима, позволяющего формировать БСО, в режим, не позволяющий формировать БСО</source>
        <translation>13. Switching the ECR from a mode that allows strict reporting forms to a mode that does not allow them</translation>
    </message>
    <message>
        <source>14. Перевод ККТ из режима расчетов в сети Интернет (позволяющего не печатать кассовый чек и БСО) в режим, позволяющий печатать кассовый чек и БСО</source>
        <translation>14. Switching the ECR from Internet settlement mode (which allows not printing receipts and strict reporting forms) to a mode that allows printing them</translation>
    </message>
    <message>
        <source>15. Перевод ККТ из режима, позволяющего печатать кассовый чек и БСО, в режим расчетов в сети Интернет (позволяющего не печатать кассовый чек и БСО)</source>
        <translation>15. Switching the ECR from a mode that allows printing receipts and strict reporting forms to Internet settlement mode (which allows not printing them)</translation>
    </message>
    <message>
        <source>16. Перевод ККТ из режима, позволяющего оказывать услуги платежного агента (субагента) или банковского платежного агента, в режим, не позволяющий оказывать услуги платежного агента (субагента) или банковского платежного агента</source>
        <translation>16. Switching the ECR from a mode that allows payment agent (subagent) or bank payment agent services to a mode that does not allow them</translation>
    </message>
    <message>
        <source>17. Перевод ККТ из режима, не позволяющего оказывать услуги платежного агента (субагента) или банковского платежного агента в режим, позволяющий оказывать услуги платежного агента (субагента) или банковского платежного агента</source>
        <translation>17. Switching the ECR from a mode that does not allow payment agent (subagent) or bank payment agent services to a mode that allows them</translation>
    </message>
    <message>
        <source>18. Перевод ККТ из режима, позволяющего применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр, в режим, не позволяющий применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр</source>
        <translation>18. Switching the ECR from a mode that allows its use for accepting bets and paying out winnings in gambling to a mode that does not allow it</translation>
    </message>
    <message>
        <source>19. Перевод ККТ из режима, не позволяющего применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр, в режим, позволяющий применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр</source>
        <translation>19. Switching the ECR from a mode that does not allow its use for accepting bets and paying out winnings in gambling to a mode that allows it</translation>
    </message>
    <message>
        <source>20. Перевод ККТ из режима, позволяющего применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей, в режим, не позволяющий применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей</source>
        <translation>20. Switching the ECR from a mode that allows its use for selling lottery tickets and electronic lottery tickets, accepting lottery bets and paying out winnings in lotteries to a mode that does not allow it</translation>
    </message>
    <message>
        <source>21. Перевод ККТ из режима, не позволяющего применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей, в режим, позволяющий применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей</source>
        <translation>21. Switching the ECR from a mode that does not allow its use for selling lottery tickets and electronic lottery tickets, accepting lottery bets and paying out winnings in lotteries to a mode that allows it</translation>
    </message>
    <message>
        <source>22. Изменение версии ФФД</source>
        <translation>22. Change of the FFD version</translation>
    </message>
    <message>
        <source>32. Иные причины</source>
        <translation>32. Other reasons</translation>
    </message>
    <message>
        <source>Запросы</source>
        <translation>Requests</translation>
    </message>
    <message>
        <source>Длинный запрос</source>
        <translation>Long request</translation>
    </message>
    <message>
        <source>Краткий запрос</source>
        <translation>Short request</translation>
    </message>
    <message>
        <source>Сбросить состояние</source>
        <translation>Reset state</translation>
    </message>
    <message>
        <source>Параметры модели</source>
        <translation>Model parameters</translation>
    </message>
    <message>
        <source>Версия драйвера</source>
        <translation>Driver version</translation>
    </message>
    <message>
        <source>Таблицы...</source>
        <translation>Tables...</translation>
    </message>
    <message>
        <source>Описания ошибок</source>
        <translation>Error descriptions</translation>
    </message>
    <message>
        <source>Заводской номер</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source> Параметры Модели:</source>
        <translation> Model parameters:</translation>
    </message>
    <message>
        <source> Версия драйвера:</source>
        <translation> Driver version:</translation>
    </message>
    <message>
        <source>Версия</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Подверсия</source>
        <translation>Subversion</translation>
    </message>
    <message>
        <source>Релиз</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>Сборка</source>
        <translation>Build</translation>
    </message>
    <message>
        <source>Полная версия</source>
        <translation>Full version</translation>
    </message>
    <message>
        <source>Полное состояние</source>
        <translation>Full status</translation>
    </message>
    <message>
        <source>Получить</source>
        <translation>Get</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Interrupt</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Тест драйвера ККТ: все функции устройства по группам страниц.</source>
        <translation>Fiscal register driver test bench: every device function, in groups of pages.</translation>
    </message>
    <message>
        <source>Открыть страницу (класс или заголовок).</source>
        <translation>Open the page (class or caption).</translation>
    </message>
    <message>
        <source>Вывести список страниц.</source>
        <translation>Print the list of pages.</translation>
    </message>
    <message>
        <source>Страница &quot;%1&quot; не найдена</source>
        <translation>Page &quot;%1&quot; not found</translation>
    </message>
    <message>
        <source>&lt;Прервано пользователем&gt;</source>
        <translation>&lt;Interrupted by user&gt;</translation>
    </message>
    <message>
        <source> Полное состояние</source>
        <translation> Full status</translation>
    </message>
    <message>
        <source> ТАБЛИЦЫ:</source>
        <translation> TABLES:</translation>
    </message>
    <message>
        <source> ТАБЛИЦА %1. %2. Рядов:%3 Полей:%4</source>
        <translation> TABLE %1. %2. Rows:%3 Fields:%4</translation>
    </message>
    <message>
        <source> Ряд.Поле. Наименование:Значение</source>
        <translation> Row.Field. Name:Value</translation>
    </message>
    <message>
        <source> ДЕНЕЖНЫЕ РЕГИСТРЫ:</source>
        <translation> CASH REGISTERS:</translation>
    </message>
    <message>
        <source>&lt;Прервано в результате ошибки: %1 %2&gt;</source>
        <translation>&lt;Interrupted by error: %1 %2&gt;</translation>
    </message>
    <message>
        <source> ОПЕРАЦИОННЫЕ РЕГИСТРЫ:</source>
        <translation> OPERATION REGISTERS:</translation>
    </message>
    <message>
        <source>Текстовые файлы (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Все файлы (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>Ошибка записи файла &quot;%1&quot;: %2</source>
        <translation>Error writing file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Неизвестная команда, неверный формат посылки или неизвестные параметры</source>
        <translation>Unknown command, invalid message format or unknown parameters</translation>
    </message>
    <message>
        <source>Другое состояние ФН</source>
        <translation>Different FN state</translation>
    </message>
    <message>
        <source>Отказ ФН</source>
        <translation>FN failure</translation>
    </message>
    <message>
        <source>Отказ КС</source>
        <translation>Crypto processor failure</translation>
    </message>
    <message>
        <source>Параметры команды не соответствуют сроку жизни ФН</source>
        <translation>Command parameters do not match the FN life stage</translation>
    </message>
    <message>
        <source>Архив ФН переполнен</source>
        <translation>FN archive is full</translation>
    </message>
    <message>
        <source>Неверные дата и/или время</source>
        <translation>Invalid date and/or time</translation>
    </message>
    <message>
        <source>Нет запрошенных данных</source>
        <translation>No requested data</translation>
    </message>
    <message>
        <source>Некорректное значение параметров команды</source>
        <translation>Invalid command parameter value</translation>
    </message>
    <message>
        <source>Некорректная команда</source>
        <translation>Invalid command</translation>
    </message>
    <message>
        <source>Неразрешенные реквизиты</source>
        <translation>Attributes not allowed</translation>
    </message>
    <message>
        <source>Дублирование данных</source>
        <translation>Duplicate data</translation>
    </message>
    <message>
        <source>Отсутствуют данные, необходимые для корректного учета в ФН</source>
        <translation>Data required for correct accounting in the FN is missing</translation>
    </message>
    <message>
        <source>Количество позиций в документе превысило допустимый предел</source>
        <translation>The number of items in the document exceeds the limit</translation>
    </message>
    <message>
        <source>Превышение размеров TLV данных</source>
        <translation>TLV data size exceeded</translation>
    </message>
    <message>
        <source>Нет транспортного соединения</source>
        <translation>No transport connection</translation>
    </message>
    <message>
        <source>Исчерпан ресурс ФН</source>
        <translation>FN resource exhausted</translation>
    </message>
    <message>
        <source>Ограничение ресурса ФН</source>
        <translation>FN resource limited</translation>
    </message>
    <message>
        <source>Исчерпан ресурс Ожидания передачи сообщения</source>
        <translation>Message transmission wait resource exhausted</translation>
    </message>
    <message>
        <source>Продолжительность смены более 24 часов</source>
        <translation>Shift longer than 24 hours</translation>
    </message>
    <message>
        <source>Некорректные данные о промежутке времени между фискальными документами</source>
        <translation>Invalid time interval between fiscal documents</translation>
    </message>
    <message>
        <source>Некорректный реквизит, переданный ККТ в ФН</source>
        <translation>Invalid attribute passed by the register to the FN</translation>
    </message>
    <message>
        <source>Реквизит не соответствует установкам при регистрации</source>
        <translation>Attribute does not match the registration settings</translation>
    </message>
    <message>
        <source>Ошибка при обработке ответа в ФН</source>
        <translation>Error processing the answer in the FN</translation>
    </message>
    <message>
        <source>Нет связи с ФН. Фатальная ошибка !!!</source>
        <translation>No connection with the FN. Fatal error !!!</translation>
    </message>
    <message>
        <source>Ошибка сервиса обновления ключей проверки кодов маркировки</source>
        <translation>Marking code check key update service error</translation>
    </message>
    <message>
        <source>Неизвестный ответ сервиса обновления ключей проверки</source>
        <translation>Unknown answer of the check key update service</translation>
    </message>
    <message>
        <source>ФН не отвечает</source>
        <translation>FN does not respond</translation>
    </message>
    <message>
        <source>Ошибка часов</source>
        <translation>Clock error</translation>
    </message>
    <message>
        <source>Запрещена работа с маркированным товарами</source>
        <translation>Work with marked goods is prohibited</translation>
    </message>
    <message>
        <source>Неверная последовательность команд группы Bxh</source>
        <translation>Invalid sequence of Bxh group commands</translation>
    </message>
    <message>
        <source>Работа с маркированными товарами временно заблокирована</source>
        <translation>Work with marked goods is temporarily blocked</translation>
    </message>
    <message>
        <source>Переполнена таблица хранения КМ</source>
        <translation>Marking code storage table is full</translation>
    </message>
    <message>
        <source>В блоке TLV отсутствуют необходимые реквизиты</source>
        <translation>Required attributes are missing in the TLV block</translation>
    </message>
    <message>
        <source>В реквизите 2007 содержится КМ, который ранее не проверялся в ФН</source>
        <translation>Attribute 2007 holds a marking code not checked in the FN before</translation>
    </message>
    <message>
        <source>Неизвестный код ошибки</source>
        <translation>Unknown error code</translation>
    </message>
    <message>
        <source>TCP сокет (RNDIS, Ethernet, WI-FI, ppp)</source>
        <translation>TCP socket (RNDIS, Ethernet, WI-FI, ppp)</translation>
    </message>
    <message>
        <source>I2C (Основная плата)</source>
        <translation>I2C (main board)</translation>
    </message>
    <message>
        <source>неизвестный тип</source>
        <translation>unknown type</translation>
    </message>
    <message>
        <source>Фиск./активиз. ЭКЛЗ</source>
        <translation>Fiscalization/EKLZ activation</translation>
    </message>
    <message>
        <source>Сменный итог</source>
        <translation>Shift total</translation>
    </message>
    <message>
        <source>Требуется срочное обновление</source>
        <translation>Urgent update required</translation>
    </message>
    <message>
        <source>Требуется обновление</source>
        <translation>Update required</translation>
    </message>
    <message>
        <source>ОБНОВЛЕНО КЛЮЧЕЙ: %1, ОШИБОК НЕТ</source>
        <translation>KEYS UPDATED: %1, NO ERRORS</translation>
    </message>
    <message>
        <source>Обновление не производилось, потому что не требуется</source>
        <translation>No update made because none is required</translation>
    </message>
    <message>
        <source>Нет связи с сервером АС ОКП</source>
        <translation>No connection with the key server</translation>
    </message>
    <message>
        <source> Режим: </source>
        <translation> Mode: </translation>
    </message>
    <message>
        <source> Запрос состояния:</source>
        <translation> Status request:</translation>
    </message>
    <message>
        <source>Версия ПО</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>Сборка ПО</source>
        <translation>Firmware build</translation>
    </message>
    <message>
        <source>Дата ПО</source>
        <translation>Firmware date</translation>
    </message>
    <message>
        <source>Версия ПО ФП</source>
        <translation>FM firmware version</translation>
    </message>
    <message>
        <source>Сборка ПО ФП</source>
        <translation>FM firmware build</translation>
    </message>
    <message>
        <source>Дата ПО ФП</source>
        <translation>FM firmware date</translation>
    </message>
    <message>
        <source>Подрежим</source>
        <translation>Submode</translation>
    </message>
    <message>
        <source>Статус режима</source>
        <translation>Mode status</translation>
    </message>
    <message>
        <source>Номер ККМ в зале</source>
        <translation>Register number in hall</translation>
    </message>
    <message>
        <source>Номер документа</source>
        <translation>Document number</translation>
    </message>
    <message>
        <source>Интерфейс подключения</source>
        <translation>Connection interface</translation>
    </message>
    <message>
        <source>Количество фискализаций</source>
        <translation>Fiscalizations made</translation>
    </message>
    <message>
        <source>Осталось фискализаций</source>
        <translation>Fiscalizations left</translation>
    </message>
    <message>
        <source>Последняя закрытая смена</source>
        <translation>Last closed shift</translation>
    </message>
    <message>
        <source>Свободных записей в ФП</source>
        <translation>Free FM records</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>ИНН</source>
        <translation>INN</translation>
    </message>
    <message>
        <source>Флаги</source>
        <translation>Flags</translation>
    </message>
    <message>
        <source>Флаги ФП</source>
        <translation>FM flags</translation>
    </message>
    <message>
        <source>Доп. Флаги ФП</source>
        <translation>Extra FM flags</translation>
    </message>
    <message>
        <source>24 часа в ФП кончились</source>
        <translation>24 hours in FM are over</translation>
    </message>
    <message>
        <source>Смена в ФП открыта</source>
        <translation>Shift open in FM</translation>
    </message>
    <message>
        <source>Последняя запись в ФП повреждена</source>
        <translation>Last FM record corrupted</translation>
    </message>
    <message>
        <source>Батарея ФП заряжена более 80 %</source>
        <translation>FM battery charged over 80 %</translation>
    </message>
    <message>
        <source>Переполнение ФП</source>
        <translation>FM overflow</translation>
    </message>
    <message>
        <source>ФП2 есть</source>
        <translation>FM2 present</translation>
    </message>
    <message>
        <source>ФП1 есть</source>
        <translation>FM1 present</translation>
    </message>
    <message>
        <source>Режим АСПД</source>
        <translation>ASPD mode</translation>
    </message>
    <message>
        <source>Блокировка ККТ по неверному паролю НИ</source>
        <translation>Locked by wrong tax officer password</translation>
    </message>
    <message>
        <source>Повреждены 3 или более записей</source>
        <translation>3 or more records corrupted</translation>
    </message>
    <message>
        <source>Повреждена запись фискализации</source>
        <translation>Fiscalization record corrupted</translation>
    </message>
    <message>
        <source>Тип последней записи ФП</source>
        <translation>Last FM record type</translation>
    </message>
    <message>
        <source> Краткий запрос состояния:</source>
        <translation> Short status request:</translation>
    </message>
    <message>
        <source>Количество операций в чеке</source>
        <translation>Operations in receipt</translation>
    </message>
    <message>
        <source>Напряжение батареи, В</source>
        <translation>Battery voltage, V</translation>
    </message>
    <message>
        <source>Напряжение источника, В</source>
        <translation>Power supply voltage, V</translation>
    </message>
    <message>
        <source>Ошибка ФП</source>
        <translation>FM error</translation>
    </message>
    <message>
        <source>Ошибка ЭКЛЗ</source>
        <translation>EKLZ error</translation>
    </message>
    <message>
        <source>Предыдущий режим ККТ</source>
        <translation>Previous register mode</translation>
    </message>
    <message>
        <source>Температура ТПГ</source>
        <translation>Print head temperature</translation>
    </message>
    <message>
        <source>Код ошибки при обновлении ключей</source>
        <translation>Key update error code</translation>
    </message>
    <message>
        <source>Статус обновления ключей</source>
        <translation>Key update status</translation>
    </message>
    <message>
        <source>Кол-во обновленных ключей</source>
        <translation>Keys updated</translation>
    </message>
    <message>
        <source>Результат последней печати</source>
        <translation>Last print result</translation>
    </message>
    <message>
        <source> Параметры принтера:</source>
        <translation> Printer parameters:</translation>
    </message>
    <message>
        <source> Кодовая страница    : </source>
        <translation> Code page           : </translation>
    </message>
    <message>
        <source> Описание устройства : </source>
        <translation> Device description  : </translation>
    </message>
    <message>
        <source> Версия протокола    : </source>
        <translation> Protocol version    : </translation>
    </message>
    <message>
        <source> Подверсия протокола : </source>
        <translation> Protocol subversion : </translation>
    </message>
    <message>
        <source> Тип устройства      : </source>
        <translation> Device type         : </translation>
    </message>
    <message>
        <source> Подтип устройства   : </source>
        <translation> Device subtype      : </translation>
    </message>
    <message>
        <source> Модель устройства   : </source>
        <translation> Device model        : </translation>
    </message>
    <message>
        <source>Увеличенная точность количества</source>
        <translation>Increased quantity precision</translation>
    </message>
    <message>
        <source>Бумага на выходе из накопителя</source>
        <translation>Paper at presenter exit</translation>
    </message>
    <message>
        <source>Бумага на входе в накопитель</source>
        <translation>Paper at presenter entry</translation>
    </message>
    <message>
        <source>ЭКЛЗ почти заполнена</source>
        <translation>EKLZ almost full</translation>
    </message>
    <message>
        <source>Денежный ящик открыт</source>
        <translation>Cash drawer open</translation>
    </message>
    <message>
        <source>Крышка корпуса поднята</source>
        <translation>Cover raised</translation>
    </message>
    <message>
        <source>Рычаг термоголовки чека опущен</source>
        <translation>Receipt head lever down</translation>
    </message>
    <message>
        <source>Рычаг термоголовки журнала опущен</source>
        <translation>Journal head lever down</translation>
    </message>
    <message>
        <source>Оптический датчик чека</source>
        <translation>Receipt optical sensor</translation>
    </message>
    <message>
        <source>Оптический датчик журнала</source>
        <translation>Journal optical sensor</translation>
    </message>
    <message>
        <source>ЭКЛЗ есть</source>
        <translation>EKLZ present</translation>
    </message>
    <message>
        <source>2 знака после запятой в цене</source>
        <translation>2 decimals in price</translation>
    </message>
    <message>
        <source>Нижний датчик ПД</source>
        <translation>Slip lower sensor</translation>
    </message>
    <message>
        <source>Верхний датчик ПД</source>
        <translation>Slip upper sensor</translation>
    </message>
    <message>
        <source>Рулон чековой ленты</source>
        <translation>Receipt roll</translation>
    </message>
    <message>
        <source>Рулон контрольной ленты</source>
        <translation>Journal roll</translation>
    </message>
    <message>
        <source>Занят</source>
        <translation>Busy</translation>
    </message>
    <message>
        <source>СКЗИ</source>
        <translation>Crypto module</translation>
    </message>
    <message>
        <source>Соединение с сервером</source>
        <translation>Connection with server</translation>
    </message>
    <message>
        <source>Запрет обслуживания по окончанию сертификата СКЗИ</source>
        <translation>Service blocked: crypto module certificate expired</translation>
    </message>
    <message>
        <source>Запрет обслуживания по не переданным суточным (сменным) отчетам (Z-отчетам)</source>
        <translation>Service blocked: daily (shift) reports (Z reports) not sent</translation>
    </message>
    <message>
        <source>Запрет обслуживания по переполнению памяти СКНО</source>
        <translation>Service blocked: SKNO memory full</translation>
    </message>
    <message>
        <source>Идентификация прошла успешно</source>
        <translation>Identification succeeded</translation>
    </message>
    <message>
        <source>Смена открыта</source>
        <translation>Shift open</translation>
    </message>
    <message>
        <source>Не завершена процедура по переданному документу</source>
        <translation>Procedure for the sent document not completed</translation>
    </message>
    <message>
        <source>Наличие в памяти СКНО не переданных документов</source>
        <translation>Unsent documents in SKNO memory</translation>
    </message>
    <message>
        <source>Превышен максимальный размер электронного кассового документа</source>
        <translation>Maximum size of electronic cash document exceeded</translation>
    </message>
    <message>
        <source>СКНО исправно</source>
        <translation>SKNO in order</translation>
    </message>
    <message>
        <source>Статус СКНО:</source>
        <translation>SKNO status:</translation>
    </message>
    <message>
        <source>Состояние ФН</source>
        <translation>FN status</translation>
    </message>
    <message>
        <source>Запрос статуса ФН</source>
        <translation>Get FN status</translation>
    </message>
    <message>
        <source>Запрос номера ФН</source>
        <translation>Get FN number</translation>
    </message>
    <message>
        <source>Запрос срока действ. ФН</source>
        <translation>Get FN expiration</translation>
    </message>
    <message>
        <source>Запрос версии ФН</source>
        <translation>Get FN version</translation>
    </message>
    <message>
        <source>Запрос исполнения ФН</source>
        <translation>Get FN implementation</translation>
    </message>
    <message>
        <source>Запрос размера док-та в ФН</source>
        <translation>Get FN document size</translation>
    </message>
    <message>
        <source>Запрос статуса поддержки ОСУ</source>
        <translation>Get OSU support status</translation>
    </message>
    <message>
        <source>Запр. ресурса своб. памяти ФН</source>
        <translation>Get FN free memory resource</translation>
    </message>
    <message>
        <source>Синхр регистры со счетч. ФН</source>
        <translation>Sync registers with FN counters</translation>
    </message>
    <message>
        <source>Начать откр. смены в ФН</source>
        <translation>Begin FN session opening</translation>
    </message>
    <message>
        <source>Открыть смену в ФН</source>
        <translation>Open FN session</translation>
    </message>
    <message>
        <source>Начать закр. смены в ФН</source>
        <translation>Begin FN session closing</translation>
    </message>
    <message>
        <source>Закрыть смену в ФН</source>
        <translation>Close FN session</translation>
    </message>
    <message>
        <source>Начать отчет о сост. расчетов</source>
        <translation>Begin calculation state report</translation>
    </message>
    <message>
        <source>Сформ. отчет о сост. расчетов</source>
        <translation>Build calculation state report</translation>
    </message>
    <message>
        <source>Параметры текущей смены</source>
        <translation>Current session parameters</translation>
    </message>
    <message>
        <source>Сбросить состояние ФН</source>
        <translation>Reset FN state</translation>
    </message>
    <message>
        <source>Отменить документ в ФН</source>
        <translation>Cancel FN document</translation>
    </message>
    <message>
        <source>Начать закр. фиск. режима</source>
        <translation>Begin fiscal mode closing</translation>
    </message>
    <message>
        <source>Закрыть фиск. режим</source>
        <translation>Close fiscal mode</translation>
    </message>
    <message>
        <source>Найти фиск. документ</source>
        <translation>Find fiscal document</translation>
    </message>
    <message>
        <source>Прочитать QR чека</source>
        <translation>Read receipt QR code</translation>
    </message>
    <message>
        <source>Обновление ключей ОКП</source>
        <translation>Update OKP keys</translation>
    </message>
    <message>
        <source>Требуется прошивка 13.02.23 и новее</source>
        <translation>Requires firmware 13.02.23 or newer</translation>
    </message>
    <message>
        <source>Код запроса:</source>
        <translation>Request code:</translation>
    </message>
    <message>
        <source>№ документа:</source>
        <translation>Document No.:</translation>
    </message>
    <message>
        <source>Сохранить...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>Номер ФН</source>
        <translation>FN number</translation>
    </message>
    <message>
        <source>Срок действия ФН</source>
        <translation>FN expiration</translation>
    </message>
    <message>
        <source>Кол-во оставшихся отчетов о перерегистрации</source>
        <translation>Re-registration reports left</translation>
    </message>
    <message>
        <source>Выполнено отчетов о перерегистрации</source>
        <translation>Re-registration reports done</translation>
    </message>
    <message>
        <source>Версия ПО ФН</source>
        <translation>FN software version</translation>
    </message>
    <message>
        <source>Тип ПО ФН</source>
        <translation>FN software type</translation>
    </message>
    <message>
        <source>Исполнение ФН:</source>
        <translation>FN implementation:</translation>
    </message>
    <message>
        <source>Размер текущего документа для ОФД, байт</source>
        <translation>Size of current document for OFD, bytes</translation>
    </message>
    <message>
        <source>Размер текущего уведомления о реализации маркированных товаров для ОИСМ, байт</source>
        <translation>Size of current marked goods sale notification for OISM, bytes</translation>
    </message>
    <message>
        <source>Статус поддержки ОСУ:</source>
        <translation>OSU support status:</translation>
    </message>
    <message>
        <source>Ресурс данных 5 летнего хранения</source>
        <translation>5-year storage resource</translation>
    </message>
    <message>
        <source> документов</source>
        <translation> documents</translation>
    </message>
    <message>
        <source>Ресурс данных 30 дневного хранения</source>
        <translation>30-day storage resource</translation>
    </message>
    <message>
        <source> Кб</source>
        <translation> KB</translation>
    </message>
    <message>
        <source>Процент заполнения оласти хранения увед. о реализации маркир. товара</source>
        <translation>Marked goods sale notification storage fill percentage</translation>
    </message>
    <message>
        <source>Номер ФД</source>
        <translation>FD number</translation>
    </message>
    <message>
        <source>Фискальный признак</source>
        <translation>Fiscal sign</translation>
    </message>
    <message>
        <source>Кол-во неподтвержденных документов</source>
        <translation>Unconfirmed documents</translation>
    </message>
    <message>
        <source>Дата первого неподтвержденного документа</source>
        <translation>First unconfirmed document date</translation>
    </message>
    <message>
        <source>Номер смены</source>
        <translation>Session number</translation>
    </message>
    <message>
        <source>Состояние смены</source>
        <translation>Session state</translation>
    </message>
    <message>
        <source>Номер чека</source>
        <translation>Receipt number</translation>
    </message>
    <message>
        <source>Текущий документ</source>
        <translation>Current document</translation>
    </message>
    <message>
        <source>Данные документа</source>
        <translation>Document data</translation>
    </message>
    <message>
        <source>Флаги предупреждения</source>
        <translation>Warning flags</translation>
    </message>
    <message>
        <source>Дата и время ФН</source>
        <translation>FN date and time</translation>
    </message>
    <message>
        <source>Номер последнего ФД</source>
        <translation>Last FD number</translation>
    </message>
    <message>
        <source>Состояние обновления ключей:</source>
        <translation>Key update state:</translation>
    </message>
    <message>
        <source>Закрытие фискального режима?</source>
        <translation>Close fiscal mode?</translation>
    </message>
    <message>
        <source>Вы уверены, что хотите произвести закрытие фискального режима?<byte value="xd"/>
Данное действие необратимо.</source>
        <translation>Are you sure you want to close the fiscal mode?<byte value="xd"/>
This cannot be undone.</translation>
    </message>
    <message>
        <source>Тип фиск. документа</source>
        <translation>Fiscal document type</translation>
    </message>
    <message>
        <source>Получена ли квитанция из ОФД</source>
        <translation>OFD ticket received</translation>
    </message>
    <message>
        <source>Результат обновления ключей ОКП: </source>
        <translation>OKP key update result: </translation>
    </message>
    <message>
        <source>Неизвестный тип документа</source>
        <translation>Unknown document type</translation>
    </message>
    <message>
        <source>Неизвестное значение</source>
        <translation>Unknown value</translation>
    </message>
    <message>
        <source>Нет открытого документа</source>
        <translation>No open document</translation>
    </message>
    <message>
        <source>Отчет о регистрации</source>
        <translation>Registration report</translation>
    </message>
    <message>
        <source>Отчет об открытии смены</source>
        <translation>Session open report</translation>
    </message>
    <message>
        <source>Кассовый чек</source>
        <translation>Receipt</translation>
    </message>
    <message>
        <source>Отчет о закрытии смены</source>
        <translation>Session close report</translation>
    </message>
    <message>
        <source>Отчет о закрытии фискального накопителя</source>
        <translation>Fiscal drive close report</translation>
    </message>
    <message>
        <source>Бланк строгой отчетности</source>
        <translation>Strict reporting form</translation>
    </message>
    <message>
        <source>Отчет об изменении параметров регистрации в связи с заменой ФН</source>
        <translation>Registration change report due to FN replacement</translation>
    </message>
    <message>
        <source>Отчет об изменении параметров регистрации</source>
        <translation>Registration change report</translation>
    </message>
    <message>
        <source>Кассовый чек коррекции</source>
        <translation>Correction receipt</translation>
    </message>
    <message>
        <source>Бланк строгой отчетности коррекции</source>
        <translation>Correction strict reporting form</translation>
    </message>
    <message>
        <source>Отчет о текущем состоянии расчетов</source>
        <translation>Calculation state report</translation>
    </message>
    <message>
        <source>Подтверждение оператора</source>
        <translation>Operator confirmation</translation>
    </message>
    <message>
        <source>Нет данных документа</source>
        <translation>No document data</translation>
    </message>
    <message>
        <source>Получены данные документа</source>
        <translation>Document data received</translation>
    </message>
    <message>
        <source>Смена закрыта</source>
        <translation>Session closed</translation>
    </message>
    <message>
        <source>Отладочная версия</source>
        <translation>Debug version</translation>
    </message>
    <message>
        <source>Серийная версия</source>
        <translation>Production version</translation>
    </message>
    <message>
        <source>ФН поддерживает ОСУ, функция не активна</source>
        <translation>FN supports OSU, function inactive</translation>
    </message>
    <message>
        <source>ФН поддерживает ОСУ, функция активна</source>
        <translation>FN supports OSU, function active</translation>
    </message>
    <message>
        <source>ФН не поддерживает ОСУ</source>
        <translation>FN does not support OSU</translation>
    </message>
    <message>
        <source>Успешно. 0 ключей обновлено</source>
        <translation>Success. 0 keys updated</translation>
    </message>
    <message>
        <source>Успешно. 1 ключ обновлен</source>
        <translation>Success. 1 key updated</translation>
    </message>
    <message>
        <source>Успешно. 2 ключа обновлено</source>
        <translation>Success. 2 keys updated</translation>
    </message>
    <message>
        <source>Ошибка. См. напечатанное.<byte value="xd"/>
 Либо не поддерживается данной прошивкой,<byte value="xd"/>
 либо ключи уже обновлены</source>
        <translation>Error. See the printout.<byte value="xd"/>
 Either not supported by this firmware,<byte value="xd"/>
 or the keys are already updated</translation>
    </message>
    <message>
        <source>Нет связи с сервером ОКП</source>
        <translation>No link with the OKP server</translation>
    </message>
    <message>
        <source>Проведена настройка ФН</source>
        <translation>FN configured</translation>
    </message>
    <message>
        <source>Открыт фискальный режим</source>
        <translation>Fiscal mode open</translation>
    </message>
    <message>
        <source>Закрыт фискальный режим</source>
        <translation>Fiscal mode closed</translation>
    </message>
    <message>
        <source>Закончена передача фискальных данных в ОФД</source>
        <translation>Fiscal data transfer to OFD finished</translation>
    </message>
    <message>
        <source>ОСН</source>
        <translation>General</translation>
    </message>
    <message>
        <source>УСН доход</source>
        <translation>Simplified, income</translation>
    </message>
    <message>
        <source>УСН доход минус расход</source>
        <translation>Simplified, income minus expense</translation>
    </message>
    <message>
        <source>ЕНВД</source>
        <translation>Imputed income tax</translation>
    </message>
    <message>
        <source>ЕСХН</source>
        <translation>Unified agricultural tax</translation>
    </message>
    <message>
        <source>Патент</source>
        <translation>Patent</translation>
    </message>
    <message>
        <source>Шифрование</source>
        <translation>Encryption</translation>
    </message>
    <message>
        <source>Автономный режим</source>
        <translation>Autonomous mode</translation>
    </message>
    <message>
        <source>Автоматический режим</source>
        <translation>Automatic mode</translation>
    </message>
    <message>
        <source>Применение в сфере услуг</source>
        <translation>Services</translation>
    </message>
    <message>
        <source>Режим БСО</source>
        <translation>Strict reporting form mode</translation>
    </message>
    <message>
        <source>Применение в Интернет</source>
        <translation>Internet use</translation>
    </message>
    <message>
        <source>Продажа подакцизного товара</source>
        <translation>Sale of excisable goods</translation>
    </message>
    <message>
        <source>Признак проведения азартных игр</source>
        <translation>Gambling</translation>
    </message>
    <message>
        <source>Признак проведения лотереи</source>
        <translation>Lottery</translation>
    </message>
    <message>
        <source>Признак установки принтера в автомате</source>
        <translation>Printer installed in a vending machine</translation>
    </message>
    <message>
        <source>Неизвестный код ответа</source>
        <translation>Unknown response code</translation>
    </message>
    <message>
        <source>Обновление не требуется</source>
        <translation>No update needed</translation>
    </message>
    <message>
        <source>НЕТ СВЯЗИ</source>
        <translation>NO LINK</translation>
    </message>
    <message>
        <source>Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки</source>
        <translation>Check keys were not updated. Contact technical support</translation>
    </message>
    <message>
        <source>Обновление ключей проверки не выполнено.</source>
        <translation>Check keys were not updated.</translation>
    </message>
    <message>
        <source>Неизвестный ответ</source>
        <translation>Unknown response</translation>
    </message>
    <message>
        <source>Состояние фазы жизни</source>
        <translation>Life phase state</translation>
    </message>
    <message>
        <source>Код сист. налогообложения</source>
        <translation>Tax system code</translation>
    </message>
    <message>
        <source>Режим работы</source>
        <translation>Work mode</translation>
    </message>
    <message>
        <source>Расширенные признаки работы ККТ</source>
        <translation>Extended work mode flags</translation>
    </message>
    <message>
        <source>Код причины изменения сведений о ККТ</source>
        <translation>Registration change reason code</translation>
    </message>
    <message>
        <source>ИНН ОФД</source>
        <translation>OFD INN</translation>
    </message>
    <message>
        <source>Рег. номер ККТ</source>
        <translation>Registration number</translation>
    </message>
    <message>
        <source>Тип операции</source>
        <translation>Operation type</translation>
    </message>
    <message>
        <source>Сумма операции</source>
        <translation>Operation amount</translation>
    </message>
    <message>
        <source>Код причины перерегистрации</source>
        <translation>Re-registration reason code</translation>
    </message>
    <message>
        <source>Кол-во неподтвержд. документов</source>
        <translation>Unconfirmed documents</translation>
    </message>
    <message>
        <source>Дата 1-го неподтвержд. документа</source>
        <translation>First unconfirmed document date</translation>
    </message>
    <message>
        <source>ККТ в общественном питании</source>
        <translation>Catering</translation>
    </message>
    <message>
        <source>Оптовая торговля с организациями и ИП</source>
        <translation>Wholesale to organisations and sole traders</translation>
    </message>
    <message>
        <source>Признак торговли маркиров. товарами (1.2)</source>
        <translation>Marked goods trade flag (1.2)</translation>
    </message>
    <message>
        <source>Признак ломбардной деятельности (1.2)</source>
        <translation>Pawnshop activity flag (1.2)</translation>
    </message>
    <message>
        <source>Признак страховой деятельности (1.2)</source>
        <translation>Insurance activity flag (1.2)</translation>
    </message>
    <message>
        <source>ККТ с торговым автоматом (1.2)</source>
        <translation>Register with a vending machine (1.2)</translation>
    </message>
    <message>
        <source>Замена ФН</source>
        <translation>FN replacement</translation>
    </message>
    <message>
        <source>Замена ОФД</source>
        <translation>OFD replacement</translation>
    </message>
    <message>
        <source>Изменение реквизитов</source>
        <translation>Change of details</translation>
    </message>
    <message>
        <source>Изменение настроек ККТ</source>
        <translation>Change of register settings</translation>
    </message>
    <message>
        <source>Неизвестный код</source>
        <translation>Unknown code</translation>
    </message>
    <message>
        <source>Фискализация ФН</source>
        <translation>FN fiscalization</translation>
    </message>
    <message>
        <source>Отчет о регистрации ККТ</source>
        <translation>Registration report</translation>
    </message>
    <message>
        <source>Отчет об изменении параметров регистрации ККТ в связи с заменой ФН</source>
        <translation>Registration change report due to FN replacement</translation>
    </message>
    <message>
        <source>Отчет об изменении параметров регистрации ККТ без замены ФН</source>
        <translation>Registration change report without FN replacement</translation>
    </message>
    <message>
        <source>Тип отчета:</source>
        <translation>Report type:</translation>
    </message>
    <message>
        <source>ИНН:</source>
        <translation>INN:</translation>
    </message>
    <message>
        <source>ИП (12 цифр)</source>
        <translation>Sole trader (12 digits)</translation>
    </message>
    <message>
        <source>ЮР. лицо (10 цифр)</source>
        <translation>Legal entity (10 digits)</translation>
    </message>
    <message>
        <source>Тип ИНН:</source>
        <translation>INN type:</translation>
    </message>
    <message>
        <source>РНМ ККТ:</source>
        <translation>Register RNM:</translation>
    </message>
    <message>
        <source>Код налогообложения:</source>
        <translation>Tax system code:</translation>
    </message>
    <message>
        <source>Режим работы:</source>
        <translation>Work mode:</translation>
    </message>
    <message>
        <source>Расш. режим работы:</source>
        <translation>Extended work mode:</translation>
    </message>
    <message>
        <source>Регистрация</source>
        <translation>Registration</translation>
    </message>
    <message>
        <source>Налогообложение</source>
        <translation>Taxation</translation>
    </message>
    <message>
        <source>Расш. режим работы</source>
        <translation>Extended work mode</translation>
    </message>
    <message>
        <source>Номер автомата:</source>
        <translation>Vending machine number:</translation>
    </message>
    <message>
        <source>1. Замена ФН</source>
        <translation>1. FN replacement</translation>
    </message>
    <message>
        <source>2. Замена ОФД</source>
        <translation>2. OFD replacement</translation>
    </message>
    <message>
        <source>3. Изменение реквизитов</source>
        <translation>3. Change of details</translation>
    </message>
    <message>
        <source>4. Изменение настроек ККТ</source>
        <translation>4. Change of register settings</translation>
    </message>
    <message>
        <source>Код причины перерегистрации:</source>
        <translation>Re-registration reason code:</translation>
    </message>
    <message>
        <source>Коды причин изм. сведений о ККТ (ФФД 1.2):</source>
        <translation>Registration change reason codes (FFD 1.2):</translation>
    </message>
    <message>
        <source>Номер фискализации:</source>
        <translation>Fiscalization number:</translation>
    </message>
    <message>
        <source>Номер тега:</source>
        <translation>Tag number:</translation>
    </message>
    <message>
        <source>Требуется ФФД 1.2 и ФН с поддержкой ОСУ</source>
        <translation>Requires FFD 1.2 and an FN supporting OSU</translation>
    </message>
    <message>
        <source>ПСН</source>
        <translation>Patent</translation>
    </message>
    <message>
        <source>Применение в Интернет </source>
        <translation>Internet use </translation>
    </message>
    <message>
        <source>ККТ в обществ. питании*</source>
        <translation>Catering*</translation>
    </message>
    <message>
        <source>Опт. торговля с организациями и ИП*</source>
        <translation>Wholesale to organisations and sole traders*</translation>
    </message>
    <message>
        <source>Продажа подакцизн. товара</source>
        <translation>Excise goods sale</translation>
    </message>
    <message>
        <source>Проведение азартных игр</source>
        <translation>Gambling</translation>
    </message>
    <message>
        <source>Проведение лотереи</source>
        <translation>Lottery</translation>
    </message>
    <message>
        <source>Призн. устан. принтера в автомате</source>
        <translation>Printer installed in vending machine</translation>
    </message>
    <message>
        <source>Торговля маркиров. товарами (1.2)</source>
        <translation>Marked goods trade (1.2)</translation>
    </message>
    <message>
        <source>Ломбардная деятельность (1.2)</source>
        <translation>Pawnshop activity (1.2)</translation>
    </message>
    <message>
        <source>Страховая деятельность (1.2)</source>
        <translation>Insurance activity (1.2)</translation>
    </message>
    <message>
        <source>ККТ с торговым автоматом (1.2) *</source>
        <translation>Register with a vending machine (1.2) *</translation>
    </message>
    <message>
        <source>* Требуется ФФД 1.2 и ФН с поддержкой ОСУ</source>
        <translation>* Requires FFD 1.2 and an FN supporting OSU</translation>
    </message>
    <message>
        <source>Начать отчет о регистрации ККТ</source>
        <translation>Begin registration report</translation>
    </message>
    <message>
        <source>Сформировать отчет о регистрации ККТ</source>
        <translation>Build registration report</translation>
    </message>
    <message>
        <source>Сформ. отчет о перерегистрации ККТ</source>
        <translation>Build re-registration report</translation>
    </message>
    <message>
        <source>Запрос итогов фискализации</source>
        <translation>Fiscalization result</translation>
    </message>
    <message>
        <source>Запрос итогов фискализ. по номеру</source>
        <translation>Fiscalization result by number</translation>
    </message>
    <message>
        <source>Запрос документа о регистрации</source>
        <translation>Registration document</translation>
    </message>
    <message>
        <source>Запрос тега документа о регистрации</source>
        <translation>Registration document tag</translation>
    </message>
    <message>
        <source>Текущая прошивка ККТ <byte value="xd"/>
не поддерживает следующие параметры: <byte value="xd"/>
 ККТ в обществ. питании,<byte value="xd"/>
 Опт. торговля с организациями и ИП,<byte value="xd"/>
 ККТ с торговым автоматом.<byte value="xd"/>
Продолжить в любом случае?</source>
        <translation>The current register firmware <byte value="xd"/>
does not support the following parameters: <byte value="xd"/>
 catering,<byte value="xd"/>
 wholesale to organisations and sole traders,<byte value="xd"/>
 register with a vending machine.<byte value="xd"/>
Continue anyway?</translation>
    </message>
    <message>
        <source>ФН не поддерживает ОСУ.<byte value="xd"/>
Следующие параметры не поддерживаются:<byte value="xd"/>
 ККТ в обществ. питании,<byte value="xd"/>
 Опт. торговля с организациями и ИП,<byte value="xd"/>
 ККТ с торговым автоматом.<byte value="xd"/>
Продолжить в любом случае?</source>
        <translation>The FN does not support OSU.<byte value="xd"/>
The following parameters are not supported:<byte value="xd"/>
 catering,<byte value="xd"/>
 wholesale to organisations and sole traders,<byte value="xd"/>
 register with a vending machine.<byte value="xd"/>
Continue anyway?</translation>
    </message>
    <message>
        <source>Длина ИНН должна быть 10 символов</source>
        <translation>INN must be 10 characters long</translation>
    </message>
    <message>
        <source>Длина ИНН должна быть 12 символов</source>
        <translation>INN must be 12 characters long</translation>
    </message>
    <message>
        <source>Сформировать отчет о перерегистрации</source>
        <translation>Build re-registration report</translation>
    </message>
    <message>
        <source>Запрос итогов фискализации ФН</source>
        <translation>FN fiscalization result</translation>
    </message>
    <message>
        <source>Запрос итогов фискализации ФН по номеру</source>
        <translation>FN fiscalization result by number</translation>
    </message>
    <message>
        <source>Чек коррекции (ФФД 1.05)</source>
        <translation>Correction receipt (FFD 1.05)</translation>
    </message>
    <message>
        <source>Тип коррекции:</source>
        <translation>Correction type:</translation>
    </message>
    <message>
        <source>0. Cамостоятельно </source>
        <translation>0. Own initiative </translation>
    </message>
    <message>
        <source>1. По предписанию</source>
        <translation>1. By order</translation>
    </message>
    <message>
        <source>Признак расчета:</source>
        <translation>Calculation sign:</translation>
    </message>
    <message>
        <source>1. Коррекция прихода</source>
        <translation>1. Income correction</translation>
    </message>
    <message>
        <source>3. Коррекция расхода</source>
        <translation>3. Expense correction</translation>
    </message>
    <message>
        <source>Сист. налогообл.:</source>
        <translation>Tax system:</translation>
    </message>
    <message>
        <source>Общая</source>
        <translation>General</translation>
    </message>
    <message>
        <source>УСН доход - расход</source>
        <translation>Simplified, income minus expense</translation>
    </message>
    <message>
        <source>ЕСН</source>
        <translation>Unified agricultural tax</translation>
    </message>
    <message>
        <source>Сумма расчета:</source>
        <translation>Calculation total:</translation>
    </message>
    <message>
        <source>Сумма по чеку нал:</source>
        <translation>Cash total:</translation>
    </message>
    <message>
        <source>Сумма по чеку безналичн.:</source>
        <translation>Electronic total:</translation>
    </message>
    <message>
        <source>Сумма по чеку предопл:</source>
        <translation>Prepayment total:</translation>
    </message>
    <message>
        <source>Сумма по чеку постопл.:</source>
        <translation>Postpayment total:</translation>
    </message>
    <message>
        <source>Сумма по чеку встречн. предост.:</source>
        <translation>Counter-provision total:</translation>
    </message>
    <message>
        <source>Сумма НДС 20%:</source>
        <translation>VAT 20% sum:</translation>
    </message>
    <message>
        <source>Сумма НДС 10%:</source>
        <translation>VAT 10% sum:</translation>
    </message>
    <message>
        <source>Сумма расч. по ставке 0%:</source>
        <translation>Total at 0% rate:</translation>
    </message>
    <message>
        <source>Сумма расч. по чеку без НДС:</source>
        <translation>Total without VAT:</translation>
    </message>
    <message>
        <source>Сумма расч. по расч. ст.20/120:</source>
        <translation>Total at 20/120 rate:</translation>
    </message>
    <message>
        <source>Сумма расч. по расч. ст.10/110:</source>
        <translation>Total at 10/110 rate:</translation>
    </message>
    <message>
        <source>Сумма НДС 5%</source>
        <translation>VAT 5% sum</translation>
    </message>
    <message>
        <source>Сумма НДС 7%</source>
        <translation>VAT 7% sum</translation>
    </message>
    <message>
        <source>Сумма  рас. рпл расч. ст. 5/105</source>
        <translation>Total at 5/105 rate</translation>
    </message>
    <message>
        <source>Сумма  рас. рпл расч. ст. 7/107</source>
        <translation>Total at 7/107 rate</translation>
    </message>
    <message>
        <source>Передавать суммы НДС: 5%, 7%, 5/105, 7/107  </source>
        <translation>Send VAT sums: 5%, 7%, 5/105, 7/107  </translation>
    </message>
    <message>
        <source>Номер док-та основания:</source>
        <translation>Basis document number:</translation>
    </message>
    <message>
        <source>Дата док-та основания корр.:</source>
        <translation>Correction basis document date:</translation>
    </message>
    <message>
        <source>Начать форм. чека коррекции (ФФД 1.05)</source>
        <translation>Begin correction receipt (FFD 1.05)</translation>
    </message>
    <message>
        <source>Сформировать чек коррекции v2 (ФФД 1.05)</source>
        <translation>Build correction receipt v2 (FFD 1.05)</translation>
    </message>
    <message>
        <source>Сформировать чек коррекции с основанием (ФФД 1.05)</source>
        <translation>Build correction receipt with basis (FFD 1.05)</translation>
    </message>
    <message>
        <source>Сформировать чек коррекции v1 (устаревш.)</source>
        <translation>Build correction receipt v1 (obsolete)</translation>
    </message>
    <message>
        <source>Агент</source>
        <translation>Agent</translation>
    </message>
    <message>
        <source>Передавать теги в составе позиции</source>
        <translation>Send tags as part of the position</translation>
    </message>
    <message>
        <source>Передавать теги в составе документа</source>
        <translation>Send tags as part of the document</translation>
    </message>
    <message>
        <source>Банк. пл. агент</source>
        <translation>Bank payment agent</translation>
    </message>
    <message>
        <source>Банк. пл. субагент</source>
        <translation>Bank payment subagent</translation>
    </message>
    <message>
        <source>Пл. агент</source>
        <translation>Payment agent</translation>
    </message>
    <message>
        <source>Пл. субагент</source>
        <translation>Payment subagent</translation>
    </message>
    <message>
        <source>Поверенный</source>
        <translation>Attorney</translation>
    </message>
    <message>
        <source>Комиссионер</source>
        <translation>Commission agent</translation>
    </message>
    <message>
        <source>Тел. оператора перевода*:</source>
        <translation>Transfer operator phone*:</translation>
    </message>
    <message>
        <source>Опер. плат. агента:</source>
        <translation>Payment agent operation:</translation>
    </message>
    <message>
        <source>Тел. плат. агента*:</source>
        <translation>Payment agent phone*:</translation>
    </message>
    <message>
        <source>Тел. опер. по приему плат.*:</source>
        <translation>Payment acceptance operator phone*:</translation>
    </message>
    <message>
        <source>Наим. операт. перевода:</source>
        <translation>Transfer operator name:</translation>
    </message>
    <message>
        <source>Адр. операт. перевода:</source>
        <translation>Transfer operator address:</translation>
    </message>
    <message>
        <source>ИНН операт. перевода:</source>
        <translation>Transfer operator INN:</translation>
    </message>
    <message>
        <source>Тел. поставщика*:</source>
        <translation>Supplier phone*:</translation>
    </message>
    <message>
        <source>Наим. поставщика:</source>
        <translation>Supplier name:</translation>
    </message>
    <message>
        <source>ИНН поставщика:</source>
        <translation>Supplier INN:</translation>
    </message>
    <message>
        <source>Данные агента</source>
        <translation>Agent data</translation>
    </message>
    <message>
        <source>Данные поставщика</source>
        <translation>Supplier data</translation>
    </message>
    <message>
        <source>* Можно указать несколько телефонных номеров, разделив их запятой</source>
        <translation>* Several phone numbers may be given, separated by commas</translation>
    </message>
    <message>
        <source>Передать признак агента</source>
        <translation>Send agent sign</translation>
    </message>
    <message>
        <source>Признак агента</source>
        <translation>Agent sign</translation>
    </message>
    <message>
        <source>Основание</source>
        <translation>Basis</translation>
    </message>
    <message>
        <source>Суммы</source>
        <translation>Sums</translation>
    </message>
    <message>
        <source>НДС 20%, 10%, 0%</source>
        <translation>VAT 20%, 10%, 0%</translation>
    </message>
    <message>
        <source>НДС 5%, 7%</source>
        <translation>VAT 5%, 7%</translation>
    </message>
    <message>
        <source>Оплата</source>
        <translation>Payment</translation>
    </message>
    <message>
        <source>Акциз</source>
        <translation>Excise</translation>
    </message>
    <message>
        <source>Налоги</source>
        <translation>Taxes</translation>
    </message>
    <message>
        <source>Итоги</source>
        <translation>Totals</translation>
    </message>
    <message>
        <source>Кол-во и цена</source>
        <translation>Quantity and price</translation>
    </message>
    <message>
        <source>Чеки и смены</source>
        <translation>Receipts and shifts</translation>
    </message>
    <message>
        <source>Позиция</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>Расчет</source>
        <translation>Settlement</translation>
    </message>
    <message>
        <source>Передать данные агента</source>
        <translation>Send agent data</translation>
    </message>
    <message>
        <source>Передать данные поставщика</source>
        <translation>Send supplier data</translation>
    </message>
    <message>
        <source>Передать ИНН поставщика</source>
        <translation>Send supplier INN</translation>
    </message>
    <message>
        <source>В поле &quot;%1&quot; допускаются только цифры</source>
        <translation>The field &quot;%1&quot; takes digits only</translation>
    </message>
    <message>
        <source>В поле &quot;%1&quot; допускаются только цифры и точка</source>
        <translation>The field &quot;%1&quot; takes digits and the full stop only</translation>
    </message>
    <message>
        <source>В поле &quot;%1&quot; допускаются только шестнадцатеричные цифры и пробелы</source>
        <translation>The field &quot;%1&quot; takes hexadecimal digits and blanks only</translation>
    </message>
    <message>
        <source>В поле &quot;%1&quot; допускается целое число от %2 до %3</source>
        <translation>The field &quot;%1&quot; takes a whole number from %2 to %3</translation>
    </message>
    <message>
        <source>В поле &quot;%1&quot; не более %2 символов</source>
        <translation>The field &quot;%1&quot; takes at most %2 characters</translation>
    </message>
    <message>
        <source>ИНН должен состоять из цифр</source>
        <translation>INN must consist of digits</translation>
    </message>
    <message>
        <source>ИНН поставщика</source>
        <translation>Supplier INN</translation>
    </message>
    <message>
        <source>ИНН операт. перевода</source>
        <translation>Transfer operator INN</translation>
    </message>
    <message>
        <source>Кодировки</source>
        <translation>Encodings</translation>
    </message>
    <message>
        <source>Количество строк:</source>
        <translation>Line count:</translation>
    </message>
    <message>
        <source>Шрифт:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Загрузить</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Шрифт (Font)</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Кодовая страница</source>
        <translation>Code page</translation>
    </message>
    <message>
        <source>Кодовая страница ФР</source>
        <translation>Register code page</translation>
    </message>
    <message>
        <source>Армянский текст</source>
        <translation>Armenian text</translation>
    </message>
    <message>
        <source>Реквизиты</source>
        <translation>Attributes</translation>
    </message>
    <message>
        <source>Номер реквизита, 0..255:</source>
        <translation>Attribute number, 0..255:</translation>
    </message>
    <message>
        <source>Значение реквизита:</source>
        <translation>Attribute value:</translation>
    </message>
    <message>
        <source>Печать реквизита</source>
        <translation>Print attribute</translation>
    </message>
    <message>
        <source>Печать реквизитов</source>
        <translation>Print attributes</translation>
    </message>
    <message>
        <source>Тесты</source>
        <translation>Tests</translation>
    </message>
    <message>
        <source>Печать с блокировкой</source>
        <translation>Printing with lock</translation>
    </message>
    <message>
        <source>Количество повторов:</source>
        <translation>Repetitions:</translation>
    </message>
    <message>
        <source>Количество ошибок:</source>
        <translation>Errors:</translation>
    </message>
    <message>
        <source>Скорость, команд/c:</source>
        <translation>Speed, commands/s:</translation>
    </message>
    <message>
        <source>Процент ошибок:</source>
        <translation>Error rate, %:</translation>
    </message>
    <message>
        <source>Время теста, секунд:</source>
        <translation>Test time, seconds:</translation>
    </message>
    <message>
        <source>Время команды, мс.:</source>
        <translation>Command time, ms:</translation>
    </message>
    <message>
        <source>Остановка при ошибке</source>
        <translation>Stop on error</translation>
    </message>
    <message>
        <source>Правило &quot;Перебирать до&quot; требует значения больше 0: поле &quot;%1&quot;</source>
        <translation>The rule &quot;Cycle up to&quot; needs a value above 0: field &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Отдел</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>%1 #%2 </source>
        <translation>%1 #%2 </translation>
    </message>
    <message>
        <source>Чек</source>
        <translation>Receipt</translation>
    </message>
    <message>
        <source>Доп. типы оплаты</source>
        <translation>Extra payment types</translation>
    </message>
    <message>
        <source>Сумма %1:</source>
        <translation>Sum %1:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Точное значение</source>
        <translation>Exact value</translation>
    </message>
    <message>
        <source>Случайное значение</source>
        <translation>Random value</translation>
    </message>
    <message>
        <source>Перебирать до</source>
        <translation>Cycle up to</translation>
    </message>
    <message>
        <source>1. Товар</source>
        <translation>1. Goods</translation>
    </message>
    <message>
        <source>2. Подакцизный товар</source>
        <translation>2. Excisable goods</translation>
    </message>
    <message>
        <source>3. Работа</source>
        <translation>3. Work</translation>
    </message>
    <message>
        <source>4. Услуга</source>
        <translation>4. Service</translation>
    </message>
    <message>
        <source>5. Ставка азартной игры</source>
        <translation>5. Gambling bet</translation>
    </message>
    <message>
        <source>6. Выигрыш азартной игры</source>
        <translation>6. Gambling win</translation>
    </message>
    <message>
        <source>7. Лотерейный билет</source>
        <translation>7. Lottery ticket</translation>
    </message>
    <message>
        <source>8. Выигрыш лотереи</source>
        <translation>8. Lottery win</translation>
    </message>
    <message>
        <source>9. Предоставление РИД</source>
        <translation>9. Intellectual property</translation>
    </message>
    <message>
        <source>10. Платеж</source>
        <translation>10. Payment</translation>
    </message>
    <message>
        <source>11. Агентское вознаграждение</source>
        <translation>11. Agent fee</translation>
    </message>
    <message>
        <source>12. Выплата</source>
        <translation>12. Payout</translation>
    </message>
    <message>
        <source>13. Иной предмет расчета</source>
        <translation>13. Other subject</translation>
    </message>
    <message>
        <source>14. Имущественное право</source>
        <translation>14. Property right</translation>
    </message>
    <message>
        <source>15. Внереализационный доход</source>
        <translation>15. Non-operating income</translation>
    </message>
    <message>
        <source>16. Страховые взносы</source>
        <translation>16. Insurance contributions</translation>
    </message>
    <message>
        <source>17. Торговый сбор</source>
        <translation>17. Trade fee</translation>
    </message>
    <message>
        <source>18. Курортный сбор</source>
        <translation>18. Resort fee</translation>
    </message>
    <message>
        <source>19. Залог</source>
        <translation>19. Pledge</translation>
    </message>
    <message>
        <source>20. Расход</source>
        <translation>20. Expense</translation>
    </message>
    <message>
        <source>21. Взносы на ОПС ИП</source>
        <translation>21. Pension contributions (sole trader)</translation>
    </message>
    <message>
        <source>22. Взносы на ОПС</source>
        <translation>22. Pension contributions</translation>
    </message>
    <message>
        <source>23. Взносы на ОМС ИП</source>
        <translation>23. Medical insurance contributions (sole trader)</translation>
    </message>
    <message>
        <source>24. Взносы на ОМС</source>
        <translation>24. Medical insurance contributions</translation>
    </message>
    <message>
        <source>25. Взносы на ОСС</source>
        <translation>25. Social insurance contributions</translation>
    </message>
    <message>
        <source>26. Платеж казино</source>
        <translation>26. Casino payment</translation>
    </message>
    <message>
        <source>27. Выдача ДС</source>
        <translation>27. Cash withdrawal</translation>
    </message>
    <message>
        <source>30. АТНМ</source>
        <translation>30. Excisable goods without marking code</translation>
    </message>
    <message>
        <source>31. АТМ</source>
        <translation>31. Excisable goods with marking code</translation>
    </message>
    <message>
        <source>32. ТНМ</source>
        <translation>32. Goods without marking code</translation>
    </message>
    <message>
        <source>33. ТМ</source>
        <translation>33. Goods with marking code</translation>
    </message>
    <message>
        <source>Тестовые чеки</source>
        <translation>Test receipts</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Тип чека:</source>
        <translation>Receipt type:</translation>
    </message>
    <message>
        <source>приход</source>
        <translation>sale</translation>
    </message>
    <message>
        <source>возврат прихода</source>
        <translation>sale return</translation>
    </message>
    <message>
        <source>расход</source>
        <translation>purchase</translation>
    </message>
    <message>
        <source>возврат расхода</source>
        <translation>purchase return</translation>
    </message>
    <message>
        <source>Отдел:</source>
        <translation>Department:</translation>
    </message>
    <message>
        <source>Количество:</source>
        <translation>Quantity:</translation>
    </message>
    <message>
        <source>Случайное количество</source>
        <translation>Random quantity</translation>
    </message>
    <message>
        <source>Цена:</source>
        <translation>Price:</translation>
    </message>
    <message>
        <source>Случайная цена</source>
        <translation>Random price</translation>
    </message>
    <message>
        <source>Операций в чеке:</source>
        <translation>Operations per receipt:</translation>
    </message>
    <message>
        <source>Случайное количество операций</source>
        <translation>Random number of operations</translation>
    </message>
    <message>
        <source>Количество чеков:</source>
        <translation>Receipts:</translation>
    </message>
    <message>
        <source>Случайное количество чеков</source>
        <translation>Random number of receipts</translation>
    </message>
    <message>
        <source>Закрывать смену</source>
        <translation>Close the shift</translation>
    </message>
    <message>
        <source>Количество смен:</source>
        <translation>Shifts:</translation>
    </message>
    <message>
        <source>Бесконечное количество смен</source>
        <translation>Shifts without end</translation>
    </message>
    <message>
        <source>СНО:</source>
        <translation>Tax system:</translation>
    </message>
    <message>
        <source>1 - наличные</source>
        <translation>1 - cash</translation>
    </message>
    <message>
        <source>2 - безналичные</source>
        <translation>2 - electronic</translation>
    </message>
    <message>
        <source>%1 - иной тип оплаты</source>
        <translation>%1 - other payment type</translation>
    </message>
    <message>
        <source>14 - аванс</source>
        <translation>14 - advance</translation>
    </message>
    <message>
        <source>15 - кредит</source>
        <translation>15 - credit</translation>
    </message>
    <message>
        <source>16 - встречн. предост.</source>
        <translation>16 - counter provision</translation>
    </message>
    <message>
        <source>Тип оплаты:</source>
        <translation>Payment type:</translation>
    </message>
    <message>
        <source>Наименов. позиции:</source>
        <translation>Item name:</translation>
    </message>
    <message>
        <source>Товар</source>
        <translation>Goods</translation>
    </message>
    <message>
        <source>Добавить номер</source>
        <translation>Add number</translation>
    </message>
    <message>
        <source>НДС:</source>
        <translation>VAT:</translation>
    </message>
    <message>
        <source>НДС 20%</source>
        <translation>VAT 20%</translation>
    </message>
    <message>
        <source>НДС 10%</source>
        <translation>VAT 10%</translation>
    </message>
    <message>
        <source>НДС 0%</source>
        <translation>VAT 0%</translation>
    </message>
    <message>
        <source>БЕЗ НДС</source>
        <translation>NO VAT</translation>
    </message>
    <message>
        <source>НДС 20/120</source>
        <translation>VAT 20/120</translation>
    </message>
    <message>
        <source>НДС 10/110</source>
        <translation>VAT 10/110</translation>
    </message>
    <message>
        <source>Способ. расч.:</source>
        <translation>Settlement method:</translation>
    </message>
    <message>
        <source>1. Предоплата 100%</source>
        <translation>1. Prepayment 100%</translation>
    </message>
    <message>
        <source>2. Частичная предоплата</source>
        <translation>2. Partial prepayment</translation>
    </message>
    <message>
        <source>3. Аванс</source>
        <translation>3. Advance</translation>
    </message>
    <message>
        <source>4. Полный расчет</source>
        <translation>4. Full settlement</translation>
    </message>
    <message>
        <source>5. Частичный расчет и кредит</source>
        <translation>5. Partial settlement and credit</translation>
    </message>
    <message>
        <source>6. Передача в кредит</source>
        <translation>6. Transfer on credit</translation>
    </message>
    <message>
        <source>7. Оплата кредита</source>
        <translation>7. Credit payment</translation>
    </message>
    <message>
        <source>Предм. расч.:</source>
        <translation>Settlement subject:</translation>
    </message>
    <message>
        <source>Запрашивать док. и статус обмена</source>
        <translation>Request document and exchange status</translation>
    </message>
    <message>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Прошло:</source>
        <translation>Elapsed:</translation>
    </message>
    <message>
        <source>Чеков в секунду:</source>
        <translation>Receipts per second:</translation>
    </message>
    <message>
        <source>Начать</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Скорость печати</source>
        <translation>Print speed</translation>
    </message>
    <message>
        <source>Скорость печати, строк/сек:</source>
        <translation>Print speed, lines/s:</translation>
    </message>
    <message>
        <source>Тест скорости печати</source>
        <translation>Print speed test</translation>
    </message>
    <message>
        <source>Тест печати шрифтов</source>
        <translation>Font print test</translation>
    </message>
    <message>
        <source>%1: Строка для печати(ID:%2)</source>
        <translation>%1: Line to print(ID:%2)</translation>
    </message>
    <message>
        <source>Строка </source>
        <translation>Line </translation>
    </message>
    <message>
        <source>%1 из %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Шрифт</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Буфер</source>
        <translation>Buffer</translation>
    </message>
    <message>
        <source>Номер строки:</source>
        <translation>Line number:</translation>
    </message>
    <message>
        <source>Формат строки:</source>
        <translation>Line format:</translation>
    </message>
    <message>
        <source>Без изменений</source>
        <translation>Unchanged</translation>
    </message>
    <message>
        <source>Только текст</source>
        <translation>Text only</translation>
    </message>
    <message>
        <source>Все символы</source>
        <translation>All characters</translation>
    </message>
    <message>
        <source>Получить количество строк</source>
        <translation>Get line count</translation>
    </message>
    <message>
        <source>Количество строк в буфере печати</source>
        <translation>Lines in the print buffer</translation>
    </message>
    <message>
        <source>Количество напечатаных строк</source>
        <translation>Lines printed</translation>
    </message>
    <message>
        <source>Очистить буфер печати</source>
        <translation>Clear print buffer</translation>
    </message>
    <message>
        <source>Получить строку по номеру</source>
        <translation>Get line by number</translation>
    </message>
    <message>
        <source>Получить весь буфер</source>
        <translation>Get whole buffer</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Операции</source>
        <translation>Operations</translation>
    </message>
    <message>
        <source>Продвижение</source>
        <translation>Feed</translation>
    </message>
    <message>
        <source>Чековая лента</source>
        <translation>Receipt ribbon</translation>
    </message>
    <message>
        <source>Контрольная лента</source>
        <translation>Journal ribbon</translation>
    </message>
    <message>
        <source>Подкладной документ</source>
        <translation>Slip document</translation>
    </message>
    <message>
        <source>Продвинуть документ</source>
        <translation>Feed document</translation>
    </message>
    <message>
        <source>Тестовый прогон</source>
        <translation>Test run</translation>
    </message>
    <message>
        <source>Период прогона в минутах:</source>
        <translation>Run period, minutes:</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>&quot;%1&quot; не является числом</source>
        <translation>&quot;%1&quot; is not a valid number</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1 группа</source>
        <translation>group %1</translation>
    </message>
    <message>
        <source>Тестовый чек</source>
        <translation>Test receipt</translation>
    </message>
    <message>
        <source>Количество продаж:</source>
        <translation>Sales:</translation>
    </message>
    <message>
        <source>%1 № %2</source>
        <translation>%1 No %2</translation>
    </message>
    <message>
        <source>Продажа</source>
        <translation>Sale</translation>
    </message>
    <message>
        <source>%1 № %2, %3 %4</source>
        <translation>%1 No %2, %3 %4</translation>
    </message>
    <message>
        <source>строка</source>
        <translation>line</translation>
    </message>
    <message>
        <source>Регистрация (устаревш.)</source>
        <translation>Registration (obsolete)</translation>
    </message>
    <message>
        <source>Название:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Булка</source>
        <translation>Bun</translation>
    </message>
    <message>
        <source>Кол-во:</source>
        <translation>Qty:</translation>
    </message>
    <message>
        <source>Сумма%1:</source>
        <translation>Sum%1:</translation>
    </message>
    <message>
        <source>Скидка на чек,%</source>
        <translation>Receipt discount,%</translation>
    </message>
    <message>
        <source>Строка:</source>
        <translation>Line:</translation>
    </message>
    <message>
        <source>Строка для печати</source>
        <translation>Line to print</translation>
    </message>
    <message>
        <source>Налог%1:</source>
        <translation>Tax%1:</translation>
    </message>
    <message>
        <source>Тип:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Покупка</source>
        <translation>Purchase</translation>
    </message>
    <message>
        <source>Возврат продажи</source>
        <translation>Sale return</translation>
    </message>
    <message>
        <source>Возврат покупки</source>
        <translation>Purchase return</translation>
    </message>
    <message>
        <source>Операция:</source>
        <translation>Operation:</translation>
    </message>
    <message>
        <source>Сторно продажи</source>
        <translation>Sale storno</translation>
    </message>
    <message>
        <source>Сторно покупки</source>
        <translation>Purchase storno</translation>
    </message>
    <message>
        <source>Сторно возврата продажи</source>
        <translation>Sale return storno</translation>
    </message>
    <message>
        <source>Сторно возврата покупки</source>
        <translation>Purchase return storno</translation>
    </message>
    <message>
        <source>Акциз:</source>
        <translation>Excise:</translation>
    </message>
    <message>
        <source>Штрихкод:</source>
        <translation>Barcode:</translation>
    </message>
    <message>
        <source>Исп. код товара</source>
        <translation>Use goods code</translation>
    </message>
    <message>
        <source>Код товара:</source>
        <translation>Goods code:</translation>
    </message>
    <message>
        <source>Абс. скидка (Бел.):</source>
        <translation>Abs. discount (Bel.):</translation>
    </message>
    <message>
        <source>Абс. надбавка (Бел.):</source>
        <translation>Abs. charge (Bel.):</translation>
    </message>
    <message>
        <source>Подытог:</source>
        <translation>Subtotal:</translation>
    </message>
    <message>
        <source>Сдача</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>КПК:</source>
        <translation>KPK:</translation>
    </message>
    <message>
        <source>Номер:</source>
        <translation>Number:</translation>
    </message>
    <message>
        <source>без номера</source>
        <translation>no number</translation>
    </message>
    <message>
        <source>№ ТРК</source>
        <translation>Pump No</translation>
    </message>
    <message>
        <source>№ счета</source>
        <translation>Account No</translation>
    </message>
    <message>
        <source>Исп. номер:</source>
        <translation>Use number:</translation>
    </message>
    <message>
        <source>Продажа (Точно)</source>
        <translation>Sale (exact)</translation>
    </message>
    <message>
        <source>Сторно</source>
        <translation>Storno</translation>
    </message>
    <message>
        <source>Надбавка</source>
        <translation>Charge</translation>
    </message>
    <message>
        <source>Сторно надбавки</source>
        <translation>Charge storno</translation>
    </message>
    <message>
        <source>Скидка</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>Сторно скидки</source>
        <translation>Discount storno</translation>
    </message>
    <message>
        <source>Подытог чека</source>
        <translation>Receipt subtotal</translation>
    </message>
    <message>
        <source>Сумма 1</source>
        <translation>Sum 1</translation>
    </message>
    <message>
        <source>Внесение</source>
        <translation>Cash in</translation>
    </message>
    <message>
        <source>Выплата</source>
        <translation>Cash out</translation>
    </message>
    <message>
        <source>Открыть чек</source>
        <translation>Open receipt</translation>
    </message>
    <message>
        <source>Закрыть чек</source>
        <translation>Close receipt</translation>
    </message>
    <message>
        <source>Закр. чека c КПК</source>
        <translation>Close receipt with KPK</translation>
    </message>
    <message>
        <source>Закрыть чек расш.</source>
        <translation>Close receipt ext.</translation>
    </message>
    <message>
        <source>Закрыть чек Бел.</source>
        <translation>Close receipt Bel.</translation>
    </message>
    <message>
        <source>Подакцизн. операция</source>
        <translation>Excisable operation</translation>
    </message>
    <message>
        <source>Цена</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Печать копии чека</source>
        <translation>Print receipt copy</translation>
    </message>
    <message>
        <source>Адм. отмена чека</source>
        <translation>Admin receipt cancel</translation>
    </message>
    <message>
        <source>Аннулировать</source>
        <translation>Void</translation>
    </message>
    <message>
        <source>Гудок</source>
        <translation>Beep</translation>
    </message>
    <message>
        <source>Продолжить печать</source>
        <translation>Continue printing</translation>
    </message>
    <message>
        <source>Тип отрезки:</source>
        <translation>Cut type:</translation>
    </message>
    <message>
        <source>полная</source>
        <translation>full</translation>
    </message>
    <message>
        <source>неполная</source>
        <translation>partial</translation>
    </message>
    <message>
        <source>Отрезать чек</source>
        <translation>Cut receipt</translation>
    </message>
    <message>
        <source>Тип операции:</source>
        <translation>Operation type:</translation>
    </message>
    <message>
        <source>Очистка</source>
        <translation>Clearing</translation>
    </message>
    <message>
        <source>Операция с контрольной лентой</source>
        <translation>Journal operation</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Печать строк</source>
        <translation>Printing strings</translation>
    </message>
    <message>
        <source>ПД</source>
        <translation>Slip</translation>
    </message>
    <message>
        <source>Переносить строки</source>
        <translation>Wrap lines</translation>
    </message>
    <message>
        <source>Отложенная печать</source>
        <translation>Delayed printing</translation>
    </message>
    <message>
        <source>Слип-чек</source>
        <translation>Slip check</translation>
    </message>
    <message>
        <source>Печать строки</source>
        <translation>Print string</translation>
    </message>
    <message>
        <source>Печать строки c переносом</source>
        <translation>Print string with wrap</translation>
    </message>
    <message>
        <source>Жирная строка</source>
        <translation>Wide string</translation>
    </message>
    <message>
        <source>Строка шрифтом</source>
        <translation>String in font</translation>
    </message>
    <message>
        <source>Нефискальный документ</source>
        <translation>Non-fiscal document</translation>
    </message>
    <message>
        <source>Открыть нефискальный документ</source>
        <translation>Open non-fiscal document</translation>
    </message>
    <message>
        <source>Закрыть нефискальный документ</source>
        <translation>Close non-fiscal document</translation>
    </message>
    <message>
        <source>Открыть файл</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Сохранить в файл</source>
        <translation>Save to file</translation>
    </message>
    <message>
        <source>Клише</source>
        <translation>Cliché</translation>
    </message>
    <message>
        <source>Заголовок документа</source>
        <translation>Document title</translation>
    </message>
    <message>
        <source>Заголовок:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>Номер документа:</source>
        <translation>Document number:</translation>
    </message>
    <message>
        <source>Сквозной номер:</source>
        <translation>Running number:</translation>
    </message>
    <message>
        <source>Печать заголовка</source>
        <translation>Print title</translation>
    </message>
    <message>
        <source>Печать заголовка 2</source>
        <translation>Print title 2</translation>
    </message>
    <message>
        <source>Клише и рекламный текст</source>
        <translation>Cliché and advertising text</translation>
    </message>
    <message>
        <source>Печать клише</source>
        <translation>Print cliché</translation>
    </message>
    <message>
        <source>Печать рекламного текста</source>
        <translation>Print advertising text</translation>
    </message>
    <message>
        <source>С рекламным текстом</source>
        <translation>With advertising text</translation>
    </message>
    <message>
        <source>Конец документа</source>
        <translation>End of document</translation>
    </message>
    <message>
        <source>Байт состояния</source>
        <translation>Status byte</translation>
    </message>
    <message>
        <source>Принтер IBM</source>
        <translation>IBM printer</translation>
    </message>
    <message>
        <source>Номер оператора</source>
        <translation>Operator number</translation>
    </message>
    <message>
        <source>Буфер печати пуст</source>
        <translation>Print buffer empty</translation>
    </message>
    <message>
        <source>Текущая дата</source>
        <translation>Current date</translation>
    </message>
    <message>
        <source>Текущее время</source>
        <translation>Current time</translation>
    </message>
    <message>
        <source>Количество чеков продаж</source>
        <translation>Sale receipts</translation>
    </message>
    <message>
        <source>Количество чеков покупок</source>
        <translation>Purchase receipts</translation>
    </message>
    <message>
        <source>Количество чеков возврата продаж</source>
        <translation>Sale return receipts</translation>
    </message>
    <message>
        <source>Количество чеков возврата покупок</source>
        <translation>Purchase return receipts</translation>
    </message>
    <message>
        <source>Дата начала открытой смены</source>
        <translation>Open shift start date</translation>
    </message>
    <message>
        <source>Время начала открытой смены</source>
        <translation>Open shift start time</translation>
    </message>
    <message>
        <source>Наличные в кассе</source>
        <translation>Cash in drawer</translation>
    </message>
    <message>
        <source>Сериализована</source>
        <translation>Serialized</translation>
    </message>
    <message>
        <source>Фискализирована</source>
        <translation>Fiscalized</translation>
    </message>
    <message>
        <source>Активизирована</source>
        <translation>Activated</translation>
    </message>
    <message>
        <source>24 часа кончились</source>
        <translation>24 hours expired</translation>
    </message>
    <message>
        <source>Код ошибки:</source>
        <translation>Error code:</translation>
    </message>
    <message>
        <source>Описание:</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>Получить описание ошибки</source>
        <translation>Get error description</translation>
    </message>
    <message>
        <source>Презентер</source>
        <translation>Presenter</translation>
    </message>
    <message>
        <source>Выдать чек</source>
        <translation>Issue receipt</translation>
    </message>
    <message>
        <source>Фиксировать чек</source>
        <translation>Hold receipt</translation>
    </message>
    <message>
        <source>Выдать чек с фиксацией</source>
        <translation>Issue receipt and hold</translation>
    </message>
    <message>
        <source>Открыть заслонку</source>
        <translation>Open shutter</translation>
    </message>
    <message>
        <source>Закрыть заслонку</source>
        <translation>Close shutter</translation>
    </message>
    <message>
        <source>Получить состояние</source>
        <translation>Get status</translation>
    </message>
    <message>
        <source>Лента</source>
        <translation>Tape</translation>
    </message>
    <message>
        <source>Все станции</source>
        <translation>All stations</translation>
    </message>
    <message>
        <source>все</source>
        <translation>all</translation>
    </message>
    <message>
        <source>Следить за печатью</source>
        <translation>Follow printing</translation>
    </message>
    <message>
        <source>Сохранить PNG...</source>
        <translation>Save PNG...</translation>
    </message>
    <message>
        <source>Сохранить PDF...</source>
        <translation>Save PDF...</translation>
    </message>
    <message>
        <source>Станция:</source>
        <translation>Station:</translation>
    </message>
    <message>
        <source>Документов:</source>
        <translation>Documents:</translation>
    </message>
    <message>
        <source>Ленту показать нельзя: подключение ведёт не к эмулятору ККТ. Ленту видно у встроенного эмулятора и у kassio-emulator на этом компьютере с тем же файлом состояния.</source>
        <translation>No tape can be shown: the connection does not lead to an emulated register. The tape can be seen for the built-in emulator and for a kassio-emulator on this computer using the same state file.</translation>
    </message>
    <message>
        <source>Файл состояния %1 не открывается: %2</source>
        <translation>The state file %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>Файл состояния: %1; записей на ленте: %2</source>
        <translation>State file: %1; tape records: %2</translation>
    </message>
    <message>
        <source>Сохранить ленту</source>
        <translation>Save the tape</translation>
    </message>
    <message>
        <source>Документ PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Рисунок PNG (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Не удалось сохранить ленту: %1</source>
        <translation>The tape could not be saved: %1</translation>
    </message>
    <message>
        <source>Очистить ленту ККТ? Все её записи будут удалены.</source>
        <translation>Clear the register&apos;s tape? All its records will be deleted.</translation>
    </message>
    <message>
        <source>Не удалось очистить ленту: %1</source>
        <translation>The tape could not be cleared: %1</translation>
    </message>
    <message>
        <source>Лента...</source>
        <translation>Tape...</translation>
    </message>
    <message>
        <source>Лента слишком длинная для одного рисунка: выберите меньше документов или сохраните её в PDF.</source>
        <translation>The tape is too long for one picture: choose fewer documents or save it as PDF.</translation>
    </message>
    <message>
        <source>Сумма5 – Сумма16...</source>
        <translation>Sum5 – Sum16...</translation>
    </message>
    <message>
        <source>Количество</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Скидка на чек</source>
        <translation>Receipt discount</translation>
    </message>
    <message>
        <source>Сумма %1</source>
        <translation>Sum %1</translation>
    </message>
    <message>
        <source>Коррекция</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>Коррекция надбавки</source>
        <translation>Charge correction</translation>
    </message>
    <message>
        <source>Коррекция скидки</source>
        <translation>Discount correction</translation>
    </message>
    <message>
        <source>Отменить чек</source>
        <translation>Cancel receipt</translation>
    </message>
    <message>
        <source>Снять отчёт по отделам</source>
        <translation>Department report</translation>
    </message>
    <message>
        <source>Закрыть смену</source>
        <translation>Close shift</translation>
    </message>
    <message>
        <source>Снять отчет по налогам</source>
        <translation>Tax report</translation>
    </message>
    <message>
        <source>Печать операционных регистров</source>
        <translation>Print operation registers</translation>
    </message>
    <message>
        <source>Снять отчёт без гашения</source>
        <translation>Report without clearing</translation>
    </message>
    <message>
        <source>Открыть смену</source>
        <translation>Open shift</translation>
    </message>
    <message>
        <source>Снять отчёт с гашением в буфер</source>
        <translation>Report with clearing to buffer</translation>
    </message>
    <message>
        <source>Распечатать отчёт с гашением из буфера</source>
        <translation>Print report with clearing from buffer</translation>
    </message>
    <message>
        <source>Снять отчёт по кассирам</source>
        <translation>Cashier report</translation>
    </message>
    <message>
        <source>Снять отчёт почасовой</source>
        <translation>Hourly report</translation>
    </message>
    <message>
        <source>Снять отчёт по товарам</source>
        <translation>Goods report</translation>
    </message>
    <message>
        <source>Отчет о состоянии расчетов</source>
        <translation>Settlement state report</translation>
    </message>
    <message>
        <source>Операционные регистры</source>
        <translation>Operation registers</translation>
    </message>
    <message>
        <source>Прочитать все</source>
        <translation>Read all</translation>
    </message>
    <message>
        <source>Денежные регистры</source>
        <translation>Cash registers</translation>
    </message>
    <message>
        <source>Прочитать денежные регистры</source>
        <translation>Read cash registers</translation>
    </message>
    <message>
        <source>Прочитать расширенные регистры (К)</source>
        <translation>Read extended registers (K)</translation>
    </message>
    <message>
        <source>Синхронизировать регистры с счетчиками ФН</source>
        <translation>Synchronise registers with FN counters</translation>
    </message>
    <message>
        <source> ДЕНЕЖНЫЕ РЕГИСТРЫ (К):</source>
        <translation> CASH REGISTERS (K):</translation>
    </message>
    <message>
        <source>Регистры</source>
        <translation>Registers</translation>
    </message>
    <message>
        <source>Номер регистра:</source>
        <translation>Register number:</translation>
    </message>
    <message>
        <source>Название регистра:</source>
        <translation>Register name:</translation>
    </message>
    <message>
        <source>Содержимое регистра:</source>
        <translation>Register contents:</translation>
    </message>
    <message>
        <source>Операционный регистр</source>
        <translation>Operation register</translation>
    </message>
    <message>
        <source>Денежный регистр</source>
        <translation>Cash register</translation>
    </message>
    <message>
        <source>Денежный регистр (K)</source>
        <translation>Cash register (K)</translation>
    </message>
    <message>
        <source>Товары</source>
        <translation>Goods</translation>
    </message>
    <message>
        <source>Текст:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Налог %1:</source>
        <translation>Tax %1:</translation>
    </message>
    <message>
        <source>Считать товар из базы товаров</source>
        <translation>Read goods from database</translation>
    </message>
    <message>
        <source>Обновить товар в базе товаров</source>
        <translation>Update goods in database</translation>
    </message>
    <message>
        <source>Удалить товар</source>
        <translation>Delete goods</translation>
    </message>
    <message>
        <source>Прочитать регистры</source>
        <translation>Read registers</translation>
    </message>
    <message>
        <source>Запрос денежных регистров по коду товара</source>
        <translation>Cash registers request by goods code</translation>
    </message>
    <message>
        <source>Регистр продаж по данному товару в чеке</source>
        <translation>Sales of these goods in the receipt</translation>
    </message>
    <message>
        <source>Регистр покупок по данному товару в чеке</source>
        <translation>Purchases of these goods in the receipt</translation>
    </message>
    <message>
        <source>Регистр возврата продаж по данному товару в чеке</source>
        <translation>Sale returns of these goods in the receipt</translation>
    </message>
    <message>
        <source>Регистр возврата покупок по данному товару в чеке</source>
        <translation>Purchase returns of these goods in the receipt</translation>
    </message>
    <message>
        <source>Регистр продаж по данному товару за смену</source>
        <translation>Sales of these goods in the shift</translation>
    </message>
    <message>
        <source>Регистр покупок по данному товару за смену</source>
        <translation>Purchases of these goods in the shift</translation>
    </message>
    <message>
        <source>Регистр возврата продаж по данному товару за смену</source>
        <translation>Sale returns of these goods in the shift</translation>
    </message>
    <message>
        <source>Регистр возврата покупок по данному товару за смену</source>
        <translation>Purchase returns of these goods in the shift</translation>
    </message>
    <message>
        <source>прихода</source>
        <translation>of sale</translation>
    </message>
    <message>
        <source>возврата прихода</source>
        <translation>of sale return</translation>
    </message>
    <message>
        <source>расхода</source>
        <translation>of purchase</translation>
    </message>
    <message>
        <source>возврата расхода</source>
        <translation>of purchase return</translation>
    </message>
    <message>
        <source>коррекции</source>
        <translation>of correction</translation>
    </message>
    <message>
        <source>Необнуляемые суммы</source>
        <translation>Non-clearable sums</translation>
    </message>
    <message>
        <source>Приход</source>
        <translation>Sale</translation>
    </message>
    <message>
        <source>Возврат прихода</source>
        <translation>Sale return</translation>
    </message>
    <message>
        <source>Расход</source>
        <translation>Purchase</translation>
    </message>
    <message>
        <source>Возврат расхода</source>
        <translation>Purchase return</translation>
    </message>
    <message>
        <source>Запрос необнуляемых сумм</source>
        <translation>Request non-clearable sums</translation>
    </message>
    <message>
        <source>Запрос необнуляемых сумм (расш.)</source>
        <translation>Request non-clearable sums (ext.)</translation>
    </message>
    <message>
        <source>Запрос всех необн. сумм (расш.)</source>
        <translation>Request all non-clear. sums (ext.)</translation>
    </message>
    <message>
        <source>Необн. суммы</source>
        <translation>Non-clear. sums</translation>
    </message>
    <message>
        <source>Коррекция прихода</source>
        <translation>Sale correction</translation>
    </message>
    <message>
        <source>Коррекция возврата прихода</source>
        <translation>Sale return correction</translation>
    </message>
    <message>
        <source>Коррекция расхода</source>
        <translation>Purchase correction</translation>
    </message>
    <message>
        <source>Коррекция возврата расхода</source>
        <translation>Purchase return correction</translation>
    </message>
    <message>
        <source>2D штрихкод</source>
        <translation>2D barcode</translation>
    </message>
    <message>
        <source>Тип штрихкода:</source>
        <translation>Barcode type:</translation>
    </message>
    <message>
        <source>Длина данных:</source>
        <translation>Data length:</translation>
    </message>
    <message>
        <source>Начальный блок:</source>
        <translation>Start block:</translation>
    </message>
    <message>
        <source>Выравнивание:</source>
        <translation>Alignment:</translation>
    </message>
    <message>
        <source>по центру</source>
        <translation>center</translation>
    </message>
    <message>
        <source>влево</source>
        <translation>left</translation>
    </message>
    <message>
        <source>вправо</source>
        <translation>right</translation>
    </message>
    <message>
        <source>Выполнять отрезку</source>
        <translation>Cut paper</translation>
    </message>
    <message>
        <source>Печать штрихкода из файла</source>
        <translation>Print barcode from file</translation>
    </message>
    <message>
        <source>Файл открыт, длина %1 байт</source>
        <translation>File opened, length %1 bytes</translation>
    </message>
    <message>
        <source>Файл не открыт</source>
        <translation>File not opened</translation>
    </message>
    <message>
        <source>Загрузить данные</source>
        <translation>Load data</translation>
    </message>
    <message>
        <source>Распечатать ШК</source>
        <translation>Print barcode</translation>
    </message>
    <message>
        <source>Печать штрихкода из строки</source>
        <translation>Print barcode from string</translation>
    </message>
    <message>
        <source>Файл слишком велик: %1 байт, в память блоков помещается не более %2 байт</source>
        <translation>File too large: %1 bytes, the block memory holds at most %2 bytes</translation>
    </message>
    <message>
        <source>Количество столбцов:</source>
        <translation>Column count:</translation>
    </message>
    <message>
        <source>Количество рядов:</source>
        <translation>Row count:</translation>
    </message>
    <message>
        <source>Ширина:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Высота:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Ур. коррекц. ошибок:</source>
        <translation>Error correction level:</translation>
    </message>
    <message>
        <source>Схема кодирования:</source>
        <translation>Encoding scheme:</translation>
    </message>
    <message>
        <source>Поворот:</source>
        <translation>Rotation:</translation>
    </message>
    <message>
        <source>Размер точки:</source>
        <translation>Dot size:</translation>
    </message>
    <message>
        <source>Размер символа:</source>
        <translation>Symbol size:</translation>
    </message>
    <message>
        <source>Не используется</source>
        <translation>Not used</translation>
    </message>
    <message>
        <source>Версия, 0=авто:</source>
        <translation>Version, 0=auto:</translation>
    </message>
    <message>
        <source>Маска, 0=авто:</source>
        <translation>Mask, 0=auto:</translation>
    </message>
    <message>
        <source>Размер точки, 3-8:</source>
        <translation>Dot size, 3-8:</translation>
    </message>
    <message>
        <source>Ур. коррекц. ошибок, 0-3:</source>
        <translation>Error correction level, 0-3:</translation>
    </message>
    <message>
        <source>ЕГАИС</source>
        <translation>EGAIS</translation>
    </message>
    <message>
        <source>PDF417</source>
        <translation>PDF417</translation>
    </message>
    <message>
        <source>Печать штрих-кода PDF417 на принтере VKP80</source>
        <translation>PDF417 barcode printing on the VKP80 printer</translation>
    </message>
    <message>
        <source>0, autoselect</source>
        <translation>0, autoselect</translation>
    </message>
    <message>
        <source>Количество колонок, 0..30:</source>
        <translation>Column count, 0..30:</translation>
    </message>
    <message>
        <source>Количество рядов, 0, 3..90:</source>
        <translation>Row count, 0, 3..90:</translation>
    </message>
    <message>
        <source>Ширина модуля, 2..8:</source>
        <translation>Module width, 2..8:</translation>
    </message>
    <message>
        <source>Высота символа, 2..8:</source>
        <translation>Symbol height, 2..8:</translation>
    </message>
    <message>
        <source>Уровень коррекции ошибок:</source>
        <translation>Error correction level:</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Напечатать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Выполнить отрезку</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Штрихкод</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>Данные штрихкода:</source>
        <translation>Barcode data:</translation>
    </message>
    <message>
        <source>0. Code128A (только линии)</source>
        <translation>0. Code128A (lines only)</translation>
    </message>
    <message>
        <source>1. Code128B (только линии)</source>
        <translation>1. Code128B (lines only)</translation>
    </message>
    <message>
        <source>2. Code128C (только линии)</source>
        <translation>2. Code128C (lines only)</translation>
    </message>
    <message>
        <source>3. QR Code (только графика)</source>
        <translation>3. QR Code (graphics only)</translation>
    </message>
    <message>
        <source>10. PDF417 (только графика)</source>
        <translation>10. PDF417 (graphics only)</translation>
    </message>
    <message>
        <source>11. AZTEC (только графика)</source>
        <translation>11. AZTEC (graphics only)</translation>
    </message>
    <message>
        <source>Ширина штриха, точек:</source>
        <translation>Bar width, dots:</translation>
    </message>
    <message>
        <source>Печать текста:</source>
        <translation>Print text:</translation>
    </message>
    <message>
        <source>не печатать</source>
        <translation>do not print</translation>
    </message>
    <message>
        <source>под штрихкодом</source>
        <translation>below barcode</translation>
    </message>
    <message>
        <source>над штрихкодом</source>
        <translation>above barcode</translation>
    </message>
    <message>
        <source>под и над штрихкодом</source>
        <translation>below and above barcode</translation>
    </message>
    <message>
        <source>Высота штрихкода, точек:</source>
        <translation>Barcode height, dots:</translation>
    </message>
    <message>
        <source>Номер первой линии:</source>
        <translation>First line number:</translation>
    </message>
    <message>
        <source>Изображение</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Размер изображения:</source>
        <translation>Image size:</translation>
    </message>
    <message>
        <source>Графический буфер:</source>
        <translation>Graphics buffer:</translation>
    </message>
    <message>
        <source>Буфер расшир. графики</source>
        <translation>Extended graphics buffer</translation>
    </message>
    <message>
        <source>Буфер графики 512</source>
        <translation>Graphics 512 buffer</translation>
    </message>
    <message>
        <source>Загрузка изображения</source>
        <translation>Load image</translation>
    </message>
    <message>
        <source>Расширенная загрузка</source>
        <translation>Extended load</translation>
    </message>
    <message>
        <source>Загрузка одной командой</source>
        <translation>Load in one command</translation>
    </message>
    <message>
        <source>Загрузка графики 512</source>
        <translation>Load graphics 512</translation>
    </message>
    <message>
        <source>Монохромизировать1</source>
        <translation>Monochrome 1</translation>
    </message>
    <message>
        <source>Монохромизировать2</source>
        <translation>Monochrome 2</translation>
    </message>
    <message>
        <source>№ первой строки:</source>
        <translation>First line No.:</translation>
    </message>
    <message>
        <source>№ посл. строки:</source>
        <translation>Last line No.:</translation>
    </message>
    <message>
        <source>Коэф. верт. масшт.:</source>
        <translation>Vertical scale:</translation>
    </message>
    <message>
        <source>Коэф. гориз. масшт.:</source>
        <translation>Horizontal scale:</translation>
    </message>
    <message>
        <source>Печать изображения</source>
        <translation>Print image</translation>
    </message>
    <message>
        <source>Расширенная печать</source>
        <translation>Extended print</translation>
    </message>
    <message>
        <source>Печать с масштабир.</source>
        <translation>Print scaled</translation>
    </message>
    <message>
        <source>Печать графики 512</source>
        <translation>Print graphics 512</translation>
    </message>
    <message>
        <source>Максимальная длина команды (%1 байт) меньше одной строки графики: загрузка невозможна</source>
        <translation>The maximum command length (%1 bytes) is shorter than one graphics line: cannot load</translation>
    </message>
    <message>
        <source>Ошибка загрузки изображения &quot;%1&quot;: %2</source>
        <translation>Error loading image &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Изображение из файла</source>
        <translation>Image from file</translation>
    </message>
    <message>
        <source>Файл:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Центрировать</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>Прогресс</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Загрузить из файла</source>
        <translation>Load from file</translation>
    </message>
    <message>
        <source>Номер первой строки:</source>
        <translation>First line number:</translation>
    </message>
    <message>
        <source>Номер последней строки:</source>
        <translation>Last line number:</translation>
    </message>
    <message>
        <source>Линия</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Печать произвольной линии</source>
        <translation>Print any line</translation>
    </message>
    <message>
        <source>Данные, Hex:</source>
        <translation>Data, hex:</translation>
    </message>
    <message>
        <source>Количество, 0..65535:</source>
        <translation>Count, 0..65535:</translation>
    </message>
    <message>
        <source>Переворачивать байты</source>
        <translation>Swap bytes</translation>
    </message>
    <message>
        <source>Печатать максимальную ширину</source>
        <translation>Print maximum width</translation>
    </message>
    <message>
        <source>По центру&#xd;&#xa;Влево&#xd;&#xa;Вправо</source>
        <translation>Center&#xd;&#xa;Left&#xd;&#xa;Right</translation>
    </message>
    <message>
        <source>Печать штрихкода графикой</source>
        <translation>Print barcode as graphics</translation>
    </message>
    <message>
        <source>Печать штрихкода линией</source>
        <translation>Print barcode as lines</translation>
    </message>
    <message>
        <source>Печать штрихкода (EAN13)</source>
        <translation>Print barcode (EAN13)</translation>
    </message>
    <message>
        <source>Штрихкод 2</source>
        <translation>Barcode 2</translation>
    </message>
    <message>
        <source>Шрифт HRI</source>
        <translation>HRI font</translation>
    </message>
    <message>
        <source>Позиция HRI:</source>
        <translation>HRI position:</translation>
    </message>
    <message>
        <source>Печать штрихкода средствами принтера</source>
        <translation>Print barcode by printer</translation>
    </message>
    <message>
        <source>Печатать все штрих-коды</source>
        <translation>Print all barcodes</translation>
    </message>
    <message>
        <source>Печать линии</source>
        <translation>Print line</translation>
    </message>
    <message>
        <source>Печать черной линии</source>
        <translation>Print black line</translation>
    </message>
    <message>
        <source>Количество линий:</source>
        <translation>Line count:</translation>
    </message>
    <message>
        <source>Длина линии, байт:</source>
        <translation>Line length, bytes:</translation>
    </message>
    <message>
        <source>Неверная длина линии</source>
        <translation>Invalid line length</translation>
    </message>
    <message>
        <source>0. шт. или ед.</source>
        <translation>0. pcs. or units</translation>
    </message>
    <message>
        <source>10. Грамм</source>
        <translation>10. Gram</translation>
    </message>
    <message>
        <source>11. Килограмм</source>
        <translation>11. Kilogram</translation>
    </message>
    <message>
        <source>12. Тонна</source>
        <translation>12. Tonne</translation>
    </message>
    <message>
        <source>20. Сантиметр</source>
        <translation>20. Centimetre</translation>
    </message>
    <message>
        <source>21. Дециметр</source>
        <translation>21. Decimetre</translation>
    </message>
    <message>
        <source>22. Метр</source>
        <translation>22. Metre</translation>
    </message>
    <message>
        <source>30. Квадратный сантиметр</source>
        <translation>30. Square centimetre</translation>
    </message>
    <message>
        <source>31. Квадратный дециметр</source>
        <translation>31. Square decimetre</translation>
    </message>
    <message>
        <source>32. Квадратный метр</source>
        <translation>32. Square metre</translation>
    </message>
    <message>
        <source>40. Миллилитр</source>
        <translation>40. Millilitre</translation>
    </message>
    <message>
        <source>41. Литр</source>
        <translation>41. Litre</translation>
    </message>
    <message>
        <source>42. Кубический метр</source>
        <translation>42. Cubic metre</translation>
    </message>
    <message>
        <source>50. Киловатт час</source>
        <translation>50. Kilowatt hour</translation>
    </message>
    <message>
        <source>51. Гигакалория</source>
        <translation>51. Gigacalorie</translation>
    </message>
    <message>
        <source>70. Сутки</source>
        <translation>70. Day</translation>
    </message>
    <message>
        <source>71. Час</source>
        <translation>71. Hour</translation>
    </message>
    <message>
        <source>72. Минута</source>
        <translation>72. Minute</translation>
    </message>
    <message>
        <source>73. Секунда</source>
        <translation>73. Second</translation>
    </message>
    <message>
        <source>80. Килобайт</source>
        <translation>80. Kilobyte</translation>
    </message>
    <message>
        <source>81. Мегабайт</source>
        <translation>81. Megabyte</translation>
    </message>
    <message>
        <source>82. Гигабайт</source>
        <translation>82. Gigabyte</translation>
    </message>
    <message>
        <source>83. Терабайт</source>
        <translation>83. Terabyte</translation>
    </message>
    <message>
        <source>255. Иное</source>
        <translation>255. Other</translation>
    </message>
    <message>
        <source>УСНД</source>
        <translation>Simplified (income)</translation>
    </message>
    <message>
        <source>УСНДМР</source>
        <translation>Simplified (income minus expense)</translation>
    </message>
    <message>
        <source>21. Паспорт гражданина Российской Федерации</source>
        <translation>21. Passport of a citizen of the Russian Federation</translation>
    </message>
    <message>
        <source>22. Паспорт гражданина Российской Федерации, дипломатический паспорт, служебный паспорт, удостоверяющие личность гражданина Российской Федерации за пределами Российской Федерации</source>
        <translation>22. Passport of a citizen of the Russian Federation, diplomatic passport or service passport identifying a citizen of the Russian Federation outside the Russian Federation</translation>
    </message>
    <message>
        <source>26. Временное удостоверение личности гражданина Российской Федерации, выдаваемое на период оформления паспорта гражданина Российской Федерации</source>
        <translation>26. Temporary identity card of a citizen of the Russian Federation, issued while the passport is being made</translation>
    </message>
    <message>
        <source>27. Свидетельство о рождении гражданина Российской Федерации (для граждан Российской Федерации в возрасте до 14 лет)</source>
        <translation>27. Birth certificate of a citizen of the Russian Federation (for citizens under 14)</translation>
    </message>
    <message>
        <source>28. Иные документы, признаваемые документами, удостоверяющими личность гражданина Российской Федерации в соответствии с законодательством Российской Федерации</source>
        <translation>28. Other documents recognised by the law of the Russian Federation as identifying a citizen of the Russian Federation</translation>
    </message>
    <message>
        <source>31. Паспорт иностранного гражданина</source>
        <translation>31. Passport of a foreign citizen</translation>
    </message>
    <message>
        <source>32. Иные документы, признаваемые документами, удостоверяющими личность иностранного гражданина в соответствии с законодательством Российской Федерации и международным договором Российской Федерации</source>
        <translation>32. Other documents recognised by the law of the Russian Federation and its international treaties as identifying a foreign citizen</translation>
    </message>
    <message>
        <source>33. Документ, выданный иностранным государством и признаваемый в соответствии с международным договором Российской Федерации в качестве документа, удостоверяющего личность лица без гражданства.</source>
        <translation>33. A document issued by a foreign state and recognised by an international treaty of the Russian Federation as identifying a stateless person.</translation>
    </message>
    <message>
        <source>34. Вид на жительство (для лиц без гражданства)</source>
        <translation>34. Residence permit (for stateless persons)</translation>
    </message>
    <message>
        <source>35. Разрешение на временное проживание (для лиц без гражданства)</source>
        <translation>35. Temporary residence permit (for stateless persons)</translation>
    </message>
    <message>
        <source>36. Свидетельство о рассмотрении ходатайства о признании лица без гражданства беженцем на территории Российской Федерации по существу</source>
        <translation>36. Certificate that the application of a stateless person for refugee status in the Russian Federation is being considered on its merits</translation>
    </message>
    <message>
        <source>37. Удостоверение беженца</source>
        <translation>37. Refugee certificate</translation>
    </message>
    <message>
        <source>38. Иные документы, признаваемые документами, удостоверяющими личность лиц без гражданства в соответствии с законодательством Российской Федерации и международным договором Российской Федерации</source>
        <translation>38. Other documents recognised by the law of the Russian Federation and its international treaties as identifying a stateless person</translation>
    </message>
    <message>
        <source>40. Документ, удостоверяющий личность лица, не имеющего действительного документа, удостоверяющего личность, на период рассмотрения заявления о признании гражданином Российской Федерации или о приеме в гражданство Российской Федерации</source>
        <translation>40. Identity document of a person without a valid identity document, for the time an application for Russian citizenship is considered</translation>
    </message>
    <message>
        <source>0. Тип Byte</source>
        <translation>0. Type Byte</translation>
    </message>
    <message>
        <source>1. Тип Uint16</source>
        <translation>1. Type Uint16</translation>
    </message>
    <message>
        <source>2. Тип UInt32</source>
        <translation>2. Type UInt32</translation>
    </message>
    <message>
        <source>3. Тип VLN</source>
        <translation>3. Type VLN</translation>
    </message>
    <message>
        <source>11. Тип FVLN</source>
        <translation>11. Type FVLN</translation>
    </message>
    <message>
        <source>5. Тип &quot;битовое поле&quot;</source>
        <translation>5. Type &quot;bit field&quot;</translation>
    </message>
    <message>
        <source>6. Тип UnixTime&quot;</source>
        <translation>6. Type UnixTime&quot;</translation>
    </message>
    <message>
        <source>7. Тип &quot;строка&quot;&quot;</source>
        <translation>7. Type &quot;string&quot;&quot;</translation>
    </message>
    <message>
        <source>8. Тип STLV</source>
        <translation>8. Type STLV</translation>
    </message>
    <message>
        <source>9. Тип ByteArray</source>
        <translation>9. Type ByteArray</translation>
    </message>
    <message>
        <source>Нераспознанный код (0)</source>
        <translation>Unrecognised code (0)</translation>
    </message>
    <message>
        <source>Код EAN-8, UPC-E (17672)</source>
        <translation>EAN-8, UPC-E code (17672)</translation>
    </message>
    <message>
        <source>Код EAN-13, UPC-A (17677)</source>
        <translation>EAN-13, UPC-A code (17677)</translation>
    </message>
    <message>
        <source>Код ITF-14 (18702)</source>
        <translation>ITF-14 code (18702)</translation>
    </message>
    <message>
        <source>Код GS1 Data Matrix (17485)</source>
        <translation>GS1 Data Matrix code (17485)</translation>
    </message>
    <message>
        <source>Код мехового изделия (21062)</source>
        <translation>Fur product code (21062)</translation>
    </message>
    <message>
        <source>Код EGAIS 2.0 PDF14 (50452)</source>
        <translation>EGAIS 2.0 PDF14 code (50452)</translation>
    </message>
    <message>
        <source>Код EGAIS 3.0 Data Matrix (50462)</source>
        <translation>EGAIS 3.0 Data Matrix code (50462)</translation>
    </message>
    <message>
        <source>Наличн.:</source>
        <translation>Cash:</translation>
    </message>
    <message>
        <source>Безнал.:</source>
        <translation>Electronic:</translation>
    </message>
    <message>
        <source>Аванс:</source>
        <translation>Advance:</translation>
    </message>
    <message>
        <source>Кредит:</source>
        <translation>Credit:</translation>
    </message>
    <message>
        <source>ВП:</source>
        <translation>Counter provision:</translation>
    </message>
    <message>
        <source>НДС 20%, сумма:</source>
        <translation>VAT 20%, sum:</translation>
    </message>
    <message>
        <source>НДС 10%, сумма:</source>
        <translation>VAT 10%, sum:</translation>
    </message>
    <message>
        <source>НДС 0%, сумма:</source>
        <translation>VAT 0%, sum:</translation>
    </message>
    <message>
        <source>БЕЗ НДС, сумма:</source>
        <translation>NO VAT, sum:</translation>
    </message>
    <message>
        <source>НДС 20/120, сумма:</source>
        <translation>VAT 20/120, sum:</translation>
    </message>
    <message>
        <source>НДС 10/110, сумма:</source>
        <translation>VAT 10/110, sum:</translation>
    </message>
    <message>
        <source>НДС 5%, сумма:</source>
        <translation>VAT 5%, sum:</translation>
    </message>
    <message>
        <source>НДС 7%, сумма:</source>
        <translation>VAT 7%, sum:</translation>
    </message>
    <message>
        <source>НДС 5/105, сумма:</source>
        <translation>VAT 5/105, sum:</translation>
    </message>
    <message>
        <source>НДС 7/107, сумма:</source>
        <translation>VAT 7/107, sum:</translation>
    </message>
    <message>
        <source>Операции ФН</source>
        <translation>FN operations</translation>
    </message>
    <message>
        <source>Открыть чек коррекции</source>
        <translation>Open correction receipt</translation>
    </message>
    <message>
        <source>Добавить позицию v2</source>
        <translation>Add position v2</translation>
    </message>
    <message>
        <source>Добавить позицию v2 + Агент*</source>
        <translation>Add position v2 + Agent*</translation>
    </message>
    <message>
        <source>Закрытие чека расширенное v2</source>
        <translation>Close receipt, extended v2</translation>
    </message>
    <message>
        <source>Печать копии последнего документа</source>
        <translation>Print copy of last document</translation>
    </message>
    <message>
        <source>Расширен. типы оплат...</source>
        <translation>Extended payment types...</translation>
    </message>
    <message>
        <source>Наименов.:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Дробное кол-во (ФФД 1.2):</source>
        <translation>Fractional quantity (FFD 1.2):</translation>
    </message>
    <message>
        <source>Числитель:</source>
        <translation>Numerator:</translation>
    </message>
    <message>
        <source>Знаменатель:</source>
        <translation>Denominator:</translation>
    </message>
    <message>
        <source>Сумма:</source>
        <translation>Sum:</translation>
    </message>
    <message>
        <source>Налог:</source>
        <translation>Tax:</translation>
    </message>
    <message>
        <source>Признаки</source>
        <translation>Signs</translation>
    </message>
    <message>
        <source>Призн. способа расч.:</source>
        <translation>Payment method:</translation>
    </message>
    <message>
        <source>Призн. предм. расч.:</source>
        <translation>Payment subject:</translation>
    </message>
    <message>
        <source>Мера кол-ва (ФФД 1.2):</source>
        <translation>Quantity measure (FFD 1.2):</translation>
    </message>
    <message>
        <source>1. НДС 20%</source>
        <translation>1. VAT 20%</translation>
    </message>
    <message>
        <source>2. НДС 10%</source>
        <translation>2. VAT 10%</translation>
    </message>
    <message>
        <source>3. НДС 0%</source>
        <translation>3. VAT 0%</translation>
    </message>
    <message>
        <source>4. БЕЗ НДС</source>
        <translation>4. NO VAT</translation>
    </message>
    <message>
        <source>5. НДС 20/120</source>
        <translation>5. VAT 20/120</translation>
    </message>
    <message>
        <source>6. НДС 10/110</source>
        <translation>6. VAT 10/110</translation>
    </message>
    <message>
        <source>7. НДС 5%</source>
        <translation>7. VAT 5%</translation>
    </message>
    <message>
        <source>8. НДС 7%</source>
        <translation>8. VAT 7%</translation>
    </message>
    <message>
        <source>9. НДС 5/105</source>
        <translation>9. VAT 5/105</translation>
    </message>
    <message>
        <source>10.НДС 7/107</source>
        <translation>10.VAT 7/107</translation>
    </message>
    <message>
        <source>%1 отдел</source>
        <translation>Department %1</translation>
    </message>
    <message>
        <source>Закрытие</source>
        <translation>Closing</translation>
    </message>
    <message>
        <source>Передавать НДС: 5%, 7%, 5/105, 7/107  </source>
        <translation>Send VAT: 5%, 7%, 5/105, 7/107  </translation>
    </message>
    <message>
        <source>Округление до рубля, коп.:</source>
        <translation>Rounding to the rouble, kop.:</translation>
    </message>
    <message>
        <source>НДС</source>
        <translation>VAT</translation>
    </message>
    <message>
        <source>*Данные агента указываются на закладке &quot;Агент&quot;</source>
        <translation>*Agent data are set on the &quot;Agent&quot; tab</translation>
    </message>
    <message>
        <source>Сдача: </source>
        <translation>Change: </translation>
    </message>
    <message>
        <source>№ ФД : </source>
        <translation>FD No.: </translation>
    </message>
    <message>
        <source>ФП   : </source>
        <translation>FS   : </translation>
    </message>
    <message>
        <source>Сумма %1: </source>
        <translation>Sum %1: </translation>
    </message>
    <message>
        <source>Подытог чека: </source>
        <translation>Receipt subtotal: </translation>
    </message>
    <message>
        <source>Атрибуты чека</source>
        <translation>Receipt attributes</translation>
    </message>
    <message>
        <source>Передать e-mail (тел.) покупателя</source>
        <translation>Send customer e-mail (phone)</translation>
    </message>
    <message>
        <source>Передать e-mail отправителя</source>
        <translation>Send sender e-mail</translation>
    </message>
    <message>
        <source>Передать доп. реквизит пользователя</source>
        <translation>Send user attribute</translation>
    </message>
    <message>
        <source>Передать данные коррекции</source>
        <translation>Send correction data</translation>
    </message>
    <message>
        <source>Передать сведения о покупателе</source>
        <translation>Send customer data</translation>
    </message>
    <message>
        <source>Передать операционный реквизит</source>
        <translation>Send operational attribute</translation>
    </message>
    <message>
        <source>Передать рекв. чека</source>
        <translation>Send receipt attribute</translation>
    </message>
    <message>
        <source>Передать рекв. предмета расчета</source>
        <translation>Send subject attribute</translation>
    </message>
    <message>
        <source>Атрибуты</source>
        <translation>Attributes</translation>
    </message>
    <message>
        <source>E-mail или Тел. покупателя:</source>
        <translation>Customer e-mail or phone:</translation>
    </message>
    <message>
        <source>E-mail отправителя:</source>
        <translation>Sender e-mail:</translation>
    </message>
    <message>
        <source>Имя доп. реквизита пользователя:</source>
        <translation>User attribute name:</translation>
    </message>
    <message>
        <source>Значение доп. реквизита пользователя:</source>
        <translation>User attribute value:</translation>
    </message>
    <message>
        <source>Атрибуты чека коррекции</source>
        <translation>Correction receipt attributes</translation>
    </message>
    <message>
        <source>Номер предписания налог. органа:</source>
        <translation>Tax authority order number:</translation>
    </message>
    <message>
        <source>Сведения о покупателе (ФФД 1.2)</source>
        <translation>Customer data (FFD 1.2)</translation>
    </message>
    <message>
        <source>Покупатель:</source>
        <translation>Customer:</translation>
    </message>
    <message>
        <source>ИНН покупателя:</source>
        <translation>Customer INN:</translation>
    </message>
    <message>
        <source>Д.р.. покупателя:</source>
        <translation>Customer birth date:</translation>
    </message>
    <message>
        <source>Гражданство:</source>
        <translation>Citizenship:</translation>
    </message>
    <message>
        <source>Код страны происхождения (до 3-х цифр)</source>
        <translation>Country code (up to 3 digits)</translation>
    </message>
    <message>
        <source>Вид док-та, удост. личность:</source>
        <translation>Identity document type:</translation>
    </message>
    <message>
        <source>Данные док-та, удост. личность:</source>
        <translation>Identity document data:</translation>
    </message>
    <message>
        <source>Адрес покупателя:</source>
        <translation>Customer address:</translation>
    </message>
    <message>
        <source>Операционный реквизит чека (ФФД 1.2)</source>
        <translation>Operational attribute of the receipt (FFD 1.2)</translation>
    </message>
    <message>
        <source>Ид. операции:</source>
        <translation>Operation id:</translation>
    </message>
    <message>
        <source>Данные операции:</source>
        <translation>Operation data:</translation>
    </message>
    <message>
        <source>Дата, время операции:</source>
        <translation>Operation date, time:</translation>
    </message>
    <message>
        <source>Отраслевой реквизит (ФФД 1.2)</source>
        <translation>Industry attribute (FFD 1.2)</translation>
    </message>
    <message>
        <source>Ид. ФОИВ:</source>
        <translation>FOIV id:</translation>
    </message>
    <message>
        <source>Дата док-та основан.:</source>
        <translation>Basis document date:</translation>
    </message>
    <message>
        <source>№ док-та основания:</source>
        <translation>Basis document No.:</translation>
    </message>
    <message>
        <source>Значение отрасл. рекв:</source>
        <translation>Industry attribute value:</translation>
    </message>
    <message>
        <source>Ид. операции: число от 0 до 255</source>
        <translation>Operation id: a number from 0 to 255</translation>
    </message>
    <message>
        <source>Теги ОФД</source>
        <translation>OFD tags</translation>
    </message>
    <message>
        <source>Тип тега:</source>
        <translation>Tag type:</translation>
    </message>
    <message>
        <source>Значение тега целое:</source>
        <translation>Tag value, integer:</translation>
    </message>
    <message>
        <source>Значение тега строка:</source>
        <translation>Tag value, string:</translation>
    </message>
    <message>
        <source>Значение тега дата и время:</source>
        <translation>Tag value, date and time:</translation>
    </message>
    <message>
        <source>Значение тега FVLN:</source>
        <translation>Tag value, FVLN:</translation>
    </message>
    <message>
        <source>Значение тега BIN:</source>
        <translation>Tag value, BIN:</translation>
    </message>
    <message>
        <source>Длина значеня тега, байт:</source>
        <translation>Tag value length, bytes:</translation>
    </message>
    <message>
        <source>Отправить тег</source>
        <translation>Send tag</translation>
    </message>
    <message>
        <source>Отпр. тег привязанный к операции</source>
        <translation>Send tag bound to operation</translation>
    </message>
    <message>
        <source>Дата и время</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>Установить дату</source>
        <translation>Set date</translation>
    </message>
    <message>
        <source>Подтвердить дату</source>
        <translation>Confirm date</translation>
    </message>
    <message>
        <source>Установить время</source>
        <translation>Set time</translation>
    </message>
    <message>
        <source>Текущие дата и время</source>
        <translation>Current date and time</translation>
    </message>
    <message>
        <source>Получить описание тега</source>
        <translation>Get tag description</translation>
    </message>
    <message>
        <source>Значение тега целое: число от 0 до %1</source>
        <translation>Tag value, integer: a number from 0 to %1</translation>
    </message>
    <message>
        <source>Значение тега BIN: для типа ByteArray нужны пары шестнадцатеричных цифр</source>
        <translation>Tag value, BIN: type ByteArray needs pairs of hexadecimal digits</translation>
    </message>
    <message>
        <source>Длина значения тега: от 1 до 8 байт</source>
        <translation>Tag value length: 1 to 8 bytes</translation>
    </message>
    <message>
        <source>Значение тега BIN: нужно целое число</source>
        <translation>Tag value, BIN: an integer is needed</translation>
    </message>
    <message>
        <source>Код маркировки пуст</source>
        <translation>The marking code is empty</translation>
    </message>
    <message>
        <source>Код маркировки поврежден или обрезан: разбор кода GS1 не удался</source>
        <translation>The marking code is damaged or cut short: it does not parse as a GS1 code</translation>
    </message>
    <message>
        <source>Код маркировки: в шестнадцатеричной записи нужны пары цифр 0-9, A-F</source>
        <translation>Marking code: hexadecimal text needs pairs of digits 0-9, A-F</translation>
    </message>
    <message>
        <source>Массив информации шк товара. Длина до 30 байт</source>
        <translation>Product barcode data. Up to 30 bytes</translation>
    </message>
    <message>
        <source>Серийный номер (и GTIN)</source>
        <translation>Serial number (and GTIN)</translation>
    </message>
    <message>
        <source>Код товара в кодировке EAN-8 в формате ASCII. 8 цифр</source>
        <translation>EAN-8 product code in ASCII. 8 digits</translation>
    </message>
    <message>
        <source>Код товара в кодировке EAN-13 в формате ASCII. 13 цифр</source>
        <translation>EAN-13 product code in ASCII. 13 digits</translation>
    </message>
    <message>
        <source>Код товара в кодировке ITF-14 в формате ASCII. 14 цифр</source>
        <translation>ITF-14 product code in ASCII. 14 digits</translation>
    </message>
    <message>
        <source>Код мехового изделия. 20 символов (СС-ЦЦЦЦЦЦ-СССССССССС)</source>
        <translation>Fur product code. 20 characters (LL-DDDDDD-LLLLLLLLLL)</translation>
    </message>
    <message>
        <source>Код EGAIS 2.0 в кодировке ASCII. 23 символа (с 9 по 31 из 68)</source>
        <translation>EGAIS 2.0 code in ASCII. 23 characters (9th to 31st of 68)</translation>
    </message>
    <message>
        <source>Код EGAIS 3.0 в кодировке ASCII. Первые 14 символов из 150</source>
        <translation>EGAIS 3.0 code in ASCII. The first 14 characters of 150</translation>
    </message>
    <message>
        <source>КТ</source>
        <translation>PC</translation>
    </message>
    <message>
        <source>Тип маркировки:</source>
        <translation>Marking type:</translation>
    </message>
    <message>
        <source>GTIN:</source>
        <translation>GTIN:</translation>
    </message>
    <message>
        <source>Код товара</source>
        <translation>Product code</translation>
    </message>
    <message>
        <source>Интерпретировать как ASCII</source>
        <translation>Interpret as ASCII</translation>
    </message>
    <message>
        <source>Интерпретировать как HEX</source>
        <translation>Interpret as HEX</translation>
    </message>
    <message>
        <source>Передать КТ</source>
        <translation>Send PC</translation>
    </message>
    <message>
        <source>КМ-88</source>
        <translation>MC-88</translation>
    </message>
    <message>
        <source>Симметричный</source>
        <translation>Symmetric</translation>
    </message>
    <message>
        <source>Табачный</source>
        <translation>Tobacco</translation>
    </message>
    <message>
        <source>КМ-44</source>
        <translation>MC-44</translation>
    </message>
    <message>
        <source>GS-1 без маркировки</source>
        <translation>GS-1 without marking</translation>
    </message>
    <message>
        <source>Нераспознанный код</source>
        <translation>Unrecognised code</translation>
    </message>
    <message>
        <source>Код EAN-8, UPC-E</source>
        <translation>EAN-8, UPC-E code</translation>
    </message>
    <message>
        <source>Код EAN-13, UPC-A</source>
        <translation>EAN-13, UPC-A code</translation>
    </message>
    <message>
        <source>Код ITF-14</source>
        <translation>ITF-14 code</translation>
    </message>
    <message>
        <source>Код GS1 Data Matrix</source>
        <translation>GS1 Data Matrix code</translation>
    </message>
    <message>
        <source>Код мехового изделия</source>
        <translation>Fur product code</translation>
    </message>
    <message>
        <source>Код EGAIS 2.0 PDF14</source>
        <translation>EGAIS 2.0 PDF14 code</translation>
    </message>
    <message>
        <source>Код EGAIS 3.0 Data Matrix</source>
        <translation>EGAIS 3.0 Data Matrix code</translation>
    </message>
    <message>
        <source>ОСУ EAN-8</source>
        <translation>OSU EAN-8</translation>
    </message>
    <message>
        <source>ОСУ EAN-13</source>
        <translation>OSU EAN-13</translation>
    </message>
    <message>
        <source>ОСУ GTIN ITF14</source>
        <translation>OSU GTIN ITF14</translation>
    </message>
    <message>
        <source>Неизвестный тип</source>
        <translation>Unknown type</translation>
    </message>
    <message>
        <source>неизвестное значение</source>
        <translation>unknown value</translation>
    </message>
    <message>
        <source>КМ проверен в ФН</source>
        <translation>MC checked in the FN</translation>
    </message>
    <message>
        <source>КМ данного типа не подлежит проверке в ФН</source>
        <translation>MC of this type is not checked in the FN</translation>
    </message>
    <message>
        <source>ФН не содержит ключ проверки кода проверки этого КМ</source>
        <translation>The FN has no key to check the check code of this MC</translation>
    </message>
    <message>
        <source>Проверка невозможна, так как отсутствуют теги 91 и / или 92 или их формат неверный</source>
        <translation>Check impossible: tags 91 and/or 92 are missing or malformed</translation>
    </message>
    <message>
        <source>Внутренняя ошибка в ФН при проверке этого КМ</source>
        <translation>Internal FN error while checking this MC</translation>
    </message>
    <message>
        <source>Тип КМ не идентифицирован</source>
        <translation>MC type not identified</translation>
    </message>
    <message>
        <source>Короткий КМ</source>
        <translation>Short MC</translation>
    </message>
    <message>
        <source>КМ со значением кода проверки длиной 88 символов, подлежащим проверке в ФН</source>
        <translation>MC with an 88-character check code, checked in the FN</translation>
    </message>
    <message>
        <source>КМ со значением кода проверки длиной 44 символа, не подлежащим проверке в ФН</source>
        <translation>MC with a 44-character check code, not checked in the FN</translation>
    </message>
    <message>
        <source>КМ со значением кода проверки длиной 44 символа, подлежащим проверке в ФН</source>
        <translation>MC with a 44-character check code, checked in the FN</translation>
    </message>
    <message>
        <source>КМ со значением кода проверки длиной 4 символа, не подлежащим проверке в ФН</source>
        <translation>MC with a 4-character check code, not checked in the FN</translation>
    </message>
    <message>
        <source>КМ не подлежит проверке</source>
        <translation>MC not subject to check</translation>
    </message>
    <message>
        <source>Ошибок нет</source>
        <translation>No errors</translation>
    </message>
    <message>
        <source>Сервер не ответил в течение таймаута или онлайн-проверка не выполнялась</source>
        <translation>The server did not answer within the timeout, or no online check was made</translation>
    </message>
    <message>
        <source>Неверный фискальный признак</source>
        <translation>Wrong fiscal sign</translation>
    </message>
    <message>
        <source>Неверный формат ответа</source>
        <translation>Wrong answer format</translation>
    </message>
    <message>
        <source>Неверный номер запроса в ответе</source>
        <translation>Wrong request number in the answer</translation>
    </message>
    <message>
        <source>Неверный номер ФН</source>
        <translation>Wrong FN number</translation>
    </message>
    <message>
        <source>Неверный CRC блока данных</source>
        <translation>Wrong data block CRC</translation>
    </message>
    <message>
        <source>Неверная длина ответа</source>
        <translation>Wrong answer length</translation>
    </message>
    <message>
        <source>работа с КМ временно заблокирована</source>
        <translation>work with MC temporarily blocked</translation>
    </message>
    <message>
        <source>нет КМ на проверке</source>
        <translation>no MC on check</translation>
    </message>
    <message>
        <source>передан КМ в команде B1h</source>
        <translation>MC sent in command B1h</translation>
    </message>
    <message>
        <source>сформирован запрос о статусе КМ в команде B5h</source>
        <translation>MC status request formed in command B5h</translation>
    </message>
    <message>
        <source>получен ответ на запрос о статусе КМ в команде B6h</source>
        <translation>answer to the MC status request received in command B6h</translation>
    </message>
    <message>
        <source>уведомление о реализации не формируется</source>
        <translation>no sale notification being formed</translation>
    </message>
    <message>
        <source>начато формирование уведомления о реализации</source>
        <translation>sale notification being formed</translation>
    </message>
    <message>
        <source>менее чем 50%</source>
        <translation>under 50%</translation>
    </message>
    <message>
        <source>от 50 до 80%</source>
        <translation>50 to 80%</translation>
    </message>
    <message>
        <source>от 80 до 90%</source>
        <translation>80 to 90%</translation>
    </message>
    <message>
        <source>более чем 90%</source>
        <translation>over 90%</translation>
    </message>
    <message>
        <source>нет активного обмена</source>
        <translation>no exchange in progress</translation>
    </message>
    <message>
        <source>начато чтение уведомления</source>
        <translation>notification reading started</translation>
    </message>
    <message>
        <source>ожидание квитанции на уведомление</source>
        <translation>waiting for the notification ticket</translation>
    </message>
    <message>
        <source>КТ 2</source>
        <translation>PC 2</translation>
    </message>
    <message>
        <source>Передать и распознать КТ</source>
        <translation>Send and recognise PC</translation>
    </message>
    <message>
        <source>Проверить код маркировки</source>
        <translation>Check marking code</translation>
    </message>
    <message>
        <source>Принять КМ</source>
        <translation>Accept MC</translation>
    </message>
    <message>
        <source>Отвергнуть КМ</source>
        <translation>Decline MC</translation>
    </message>
    <message>
        <source>Очистить рез-ты проверок КМ</source>
        <translation>Clear MC check results</translation>
    </message>
    <message>
        <source>Запрос статуса по работе с КМ</source>
        <translation>MC work status</translation>
    </message>
    <message>
        <source>Получить сост. передачи увед.</source>
        <translation>Notification exchange status</translation>
    </message>
    <message>
        <source>Начать чтение уведомлений</source>
        <translation>Begin reading notifications</translation>
    </message>
    <message>
        <source>Прочитать блок уведомления</source>
        <translation>Read notification block</translation>
    </message>
    <message>
        <source>Прочитать уведомление</source>
        <translation>Read notification</translation>
    </message>
    <message>
        <source>Подтвердить выгрузку</source>
        <translation>Confirm unloading</translation>
    </message>
    <message>
        <source>Код маркировки</source>
        <translation>Marking code</translation>
    </message>
    <message>
        <source>Символ 0x1D записывается как &lt;0x1D&gt; и заменяется при вставке автоматически</source>
        <translation>The character 0x1D is written as &lt;0x1D&gt; and is replaced automatically on paste</translation>
    </message>
    <message>
        <source>Признак ОСУ</source>
        <translation>OSU sign</translation>
    </message>
    <message>
        <source>Выделять КТ из КМ</source>
        <translation>Take PC out of MC</translation>
    </message>
    <message>
        <source>Статус и количество</source>
        <translation>Status and quantity</translation>
    </message>
    <message>
        <source>Планируемый статус:</source>
        <translation>Planned status:</translation>
    </message>
    <message>
        <source>1. Штучный товар, реализован</source>
        <translation>1. Piece goods, sold</translation>
    </message>
    <message>
        <source>2. Мерный товар, в стадии реализации</source>
        <translation>2. Measured goods, being sold</translation>
    </message>
    <message>
        <source>3. Штучный товар, возвращен</source>
        <translation>3. Piece goods, returned</translation>
    </message>
    <message>
        <source>4. Часть товара, возвращена</source>
        <translation>4. Part of goods, returned</translation>
    </message>
    <message>
        <source>Мера количества:</source>
        <translation>Quantity measure:</translation>
    </message>
    <message>
        <source>Уведомления</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>CRC</source>
        <translation>CRC</translation>
    </message>
    <message>
        <source>Выгрузка уведомлений в файл: закладка &quot;Архив ФН&quot;</source>
        <translation>Unloading notifications to a file: the &quot;FN archive&quot; tab</translation>
    </message>
    <message>
        <source>Распознанный тип КТ: </source>
        <translation>Recognised PC type: </translation>
    </message>
    <message>
        <source>Сохраненный результат проверки КМ: </source>
        <translation>Saved MC check result: </translation>
    </message>
    <message>
        <source>Состояние проверки КМ               : </source>
        <translation>MC check state                      : </translation>
    </message>
    <message>
        <source>Сост. по форм. уведомления          : </source>
        <translation>Notification forming state          : </translation>
    </message>
    <message>
        <source>Флаги разрешения команд работы с КМ : </source>
        <translation>MC command permission flags         : </translation>
    </message>
    <message>
        <source>Кол-во сохр. результатов проверки КМ: </source>
        <translation>Saved MC check results              : </translation>
    </message>
    <message>
        <source>Кол-во КМ, вкл. в уведомление о реализации: </source>
        <translation>MCs in the sale notification: </translation>
    </message>
    <message>
        <source>Заполнение области хранения уведомлений   : </source>
        <translation>Notification storage fill                 : </translation>
    </message>
    <message>
        <source>Количество уведомлений в очереди: </source>
        <translation>Notifications in queue: </translation>
    </message>
    <message>
        <source>Состояние передачи уведомлений   : </source>
        <translation>Notification transfer state     : </translation>
    </message>
    <message>
        <source>Количество уведомлений в очереди : </source>
        <translation>Notifications in queue          : </translation>
    </message>
    <message>
        <source>Номер текущего уведомления       : </source>
        <translation>Current notification number     : </translation>
    </message>
    <message>
        <source>Дата и время текущего уведомления: </source>
        <translation>Current notification date, time: </translation>
    </message>
    <message>
        <source>на все уведомления получена квитанция</source>
        <translation>every notification has its ticket</translation>
    </message>
    <message>
        <source>Заполн. обл. хранения уведомлений  : </source>
        <translation>Notification storage fill        : </translation>
    </message>
    <message>
        <source>Количество уведомлений    : </source>
        <translation>Notifications            : </translation>
    </message>
    <message>
        <source>Номер первого уведомления : </source>
        <translation>First notification number: </translation>
    </message>
    <message>
        <source>Размер первого уведомления: </source>
        <translation>First notification size  : </translation>
    </message>
    <message>
        <source>Номер текущего уведомления   : </source>
        <translation>Current notification number : </translation>
    </message>
    <message>
        <source>Смещение текущего уведомления: </source>
        <translation>Current notification offset : </translation>
    </message>
    <message>
        <source>Размер текущего уведомления  : </source>
        <translation>Current notification size   : </translation>
    </message>
    <message>
        <source>Блок данных</source>
        <translation>Data block</translation>
    </message>
    <message>
        <source>Уведомление: </source>
        <translation>Notification: </translation>
    </message>
    <message>
        <source>CRC: </source>
        <translation>CRC: </translation>
    </message>
    <message>
        <source>Данные:</source>
        <translation>Data:</translation>
    </message>
    <message>
        <source>Статус локальной проверки    : </source>
        <translation>Local check status          : </translation>
    </message>
    <message>
        <source>код маркировки проверен фискальным накопителем с использованием ключа проверки КП</source>
        <translation>the marking code was checked by the fiscal drive with the check key</translation>
    </message>
    <message>
        <source>код маркировки не может быть проверен фискальным накопителем с использованием ключа проверки КП</source>
        <translation>the marking code cannot be checked by the fiscal drive with the check key</translation>
    </message>
    <message>
        <source>результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП положительный</source>
        <translation>the fiscal drive found the MC check code right with the check key</translation>
    </message>
    <message>
        <source>результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП отрицательный</source>
        <translation>the fiscal drive found the MC check code wrong with the check key</translation>
    </message>
    <message>
        <source>Результат локальной проверки : </source>
        <translation>Local check result          : </translation>
    </message>
    <message>
        <source>Распознанный тип КМ          : </source>
        <translation>Recognised MC type          : </translation>
    </message>
    <message>
        <source>Код ответа ФН на команду онлайн-проверки: </source>
        <translation>FN answer code to the online check: </translation>
    </message>
    <message>
        <source>Результат проверки КМ        : </source>
        <translation>MC check result             : </translation>
    </message>
    <message>
        <source>Реквизиты ответа сервера     : </source>
        <translation>Server answer attributes    : </translation>
    </message>
    <message>
        <source>Причина ошибки             : </source>
        <translation>Error reason              : </translation>
    </message>
    <message>
        <source>Причина ошибки               : </source>
        <translation>Error reason                : </translation>
    </message>
    <message>
        <source>код маркировки проверен</source>
        <translation>the marking code was checked</translation>
    </message>
    <message>
        <source>код маркировки не был проверен ФН и (или) ОИСМ</source>
        <translation>the marking code was not checked by the FN and/or the marking system</translation>
    </message>
    <message>
        <source>результат проверки КП КМ положительный</source>
        <translation>the MC check code is right</translation>
    </message>
    <message>
        <source>результат проверки КП КМ отрицательный или код маркировки не был проверен</source>
        <translation>the MC check code is wrong or the marking code was not checked</translation>
    </message>
    <message>
        <source>проверка статуса ОИСМ выполнена</source>
        <translation>the marking system checked the status</translation>
    </message>
    <message>
        <source>сведения о статусе товара от ОИСМ не получены</source>
        <translation>no goods status received from the marking system</translation>
    </message>
    <message>
        <source>от ОИСМ получены сведения, что планируемый статус товара корректен</source>
        <translation>the marking system says the planned goods status is right</translation>
    </message>
    <message>
        <source>от ОИСМ получены сведения, что планируемый статус товара некорректен или сведения о статусе товара от ОИСМ не получены</source>
        <translation>the marking system says the planned goods status is wrong, or no goods status was received from it</translation>
    </message>
    <message>
        <source>результат проверки КП КМ сформирован ККТ, работающей в автономном режиме</source>
        <translation>the MC check result was formed by a register working offline</translation>
    </message>
    <message>
        <source>результат проверки КП КМ и статуса товара сформирован ККТ, работающей в режиме передачи данных</source>
        <translation>the MC and goods status check result was formed by a register working online</translation>
    </message>
    <message>
        <source>Уведомление %1: блок данных не на своем месте (смещение %2, размер %3)</source>
        <translation>Notification %1: a data block out of place (offset %2, size %3)</translation>
    </message>
    <message>
        <source>Сумма</source>
        <translation>Sum</translation>
    </message>
    <message>
        <source>Дробное</source>
        <translation>Fraction</translation>
    </message>
    <message>
        <source>НДС %1</source>
        <translation>VAT %1</translation>
    </message>
    <message>
        <source>Покупатель</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Покупатель 2</source>
        <translation>Customer 2</translation>
    </message>
    <message>
        <source>Операция</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Отрасль</source>
        <translation>Industry</translation>
    </message>
    <message>
        <source>Установить текущие дату и время</source>
        <translation>Set current date and time</translation>
    </message>
    <message>
        <source>Обнуление</source>
        <translation>Clearing</translation>
    </message>
    <message>
        <source>Технологическое обнуление</source>
        <translation>Technological reset</translation>
    </message>
    <message>
        <source>Общее гашение</source>
        <translation>General clearing</translation>
    </message>
    <message>
        <source>Инициализировать EEPROM</source>
        <translation>Initialize EEPROM</translation>
    </message>
    <message>
        <source>(для Белорусского ФР)</source>
        <translation>(for the Belarusian register)</translation>
    </message>
    <message>
        <source>Вы уверены?</source>
        <translation>Are you sure?</translation>
    </message>
    <message>
        <source>Денежный ящик</source>
        <translation>Cash drawer</translation>
    </message>
    <message>
        <source>Номер денежного ящика:</source>
        <translation>Cash drawer number:</translation>
    </message>
    <message>
        <source>Открыть денежный ящик</source>
        <translation>Open cash drawer</translation>
    </message>
    <message>
        <source>Авторизация</source>
        <translation>Authorization</translation>
    </message>
    <message>
        <source>Ключ авторизации (HEX, 16 байт):</source>
        <translation>Authorization key (HEX, 16 bytes):</translation>
    </message>
    <message>
        <source>Записать ключ авторизации</source>
        <translation>Write authorization key</translation>
    </message>
    <message>
        <source>Перезаписать ключ авторизации</source>
        <translation>Rewrite authorization key</translation>
    </message>
    <message>
        <source>Сбросить ключ авторизации</source>
        <translation>Reset authorization key</translation>
    </message>
    <message>
        <source>Перезагрузка</source>
        <translation>Reboot</translation>
    </message>
    <message>
        <source>Перезагрузить ККТ</source>
        <translation>Reboot the register</translation>
    </message>
    <message>
        <source>Связь</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Связь драйвера</source>
        <translation>Driver connection</translation>
    </message>
    <message>
        <source>Порт:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Скорость:</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>Таймаут:</source>
        <translation>Timeout:</translation>
    </message>
    <message>
        <source>Устройство подключено</source>
        <translation>Device connected</translation>
    </message>
    <message>
        <source>Установить связь</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Разорвать связь</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Параметры обмена ККТ</source>
        <translation>Register exchange parameters</translation>
    </message>
    <message>
        <source>Интерфейс:</source>
        <translation>Interface:</translation>
    </message>
    <message>
        <source>TCP порт (код):</source>
        <translation>TCP port (code):</translation>
    </message>
    <message>
        <source>TCP порт:</source>
        <translation>TCP port:</translation>
    </message>
    <message>
        <source>Получить параметры</source>
        <translation>Get parameters</translation>
    </message>
    <message>
        <source>Установить параметры</source>
        <translation>Set parameters</translation>
    </message>
    <message>
        <source>Порт RS-232 ККТ не работает на скорости %1 бод; наибольшая скорость 115200.</source>
        <translation>The register's RS-232 port cannot run at %1 baud; the highest rate is 115200.</translation>
    </message>
    <message>
        <source>Ожидание</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>Таймаут ожидания:</source>
        <translation>Wait timeout:</translation>
    </message>
    <message>
        <source>Ожидать подключения</source>
        <translation>Wait for connection</translation>
    </message>
    <message>
        <source>Ожидать завершения печати</source>
        <translation>Wait for printing to end</translation>
    </message>
    <message>
        <source>Ожидать закрытия чека</source>
        <translation>Wait for receipt close</translation>
    </message>
    <message>
        <source>Проверка связи</source>
        <translation>Connection test</translation>
    </message>
    <message>
        <source>Запрос состояния</source>
        <translation>Status request</translation>
    </message>
    <message>
        <source>Связь с ФН</source>
        <translation>FN connection</translation>
    </message>
    <message>
        <source>Использовать короткий запрос</source>
        <translation>Use short request</translation>
    </message>
    <message>
        <source>Время теста, мс:</source>
        <translation>Test time, ms:</translation>
    </message>
    <message>
        <source>Тест соединения</source>
        <translation>Connection test print</translation>
    </message>
    <message>
        <source>ЛУ</source>
        <translation>LD</translation>
    </message>
    <message>
        <source>Индекс:</source>
        <translation>Index:</translation>
    </message>
    <message>
        <source>Компьютер:</source>
        <translation>Computer:</translation>
    </message>
    <message>
        <source>Укажите имя компьютера</source>
        <translation>Enter the computer name</translation>
    </message>
    <message>
        <source>Добавить ЛУ</source>
        <translation>Add LD</translation>
    </message>
    <message>
        <source>Удалить ЛУ</source>
        <translation>Delete LD</translation>
    </message>
    <message>
        <source>Количество ЛУ</source>
        <translation>LD count</translation>
    </message>
    <message>
        <source>Перечислить ЛУ</source>
        <translation>Enumerate LD</translation>
    </message>
    <message>
        <source>Установить параметры ЛУ</source>
        <translation>Set LD parameters</translation>
    </message>
    <message>
        <source>Получить параметры ЛУ</source>
        <translation>Get LD parameters</translation>
    </message>
    <message>
        <source>Установить активное ЛУ</source>
        <translation>Set active LD</translation>
    </message>
    <message>
        <source>Получить активное ЛУ</source>
        <translation>Get active LD</translation>
    </message>
    <message>
        <source>Дамп</source>
        <translation>Dump</translation>
    </message>
    <message>
        <source>Сравнить с эталоном</source>
        <translation>Compare with reference</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Файл %1 не записан: %2</source>
        <translation>File %1 not written: %2</translation>
    </message>
    <message>
        <source>Выбрать эталонный файл</source>
        <translation>Choose reference file</translation>
    </message>
    <message>
        <source>Прошивка совпадает с эталонной.</source>
        <translation>The firmware matches the reference.</translation>
    </message>
    <message>
        <source>Прошивка не совпадает с эталонной.</source>
        <translation>The firmware does not match the reference.</translation>
    </message>
    <message>
        <source>Загрузчик</source>
        <translation>Loader</translation>
    </message>
    <message>
        <source>Версия загрузчика:</source>
        <translation>Loader version:</translation>
    </message>
    <message>
        <source>Прочитать версию загрузчика</source>
        <translation>Read loader version</translation>
    </message>
    <message>
        <source>Неверный размер файла загрузчика: %1 байт, нужно не меньше %2.</source>
        <translation>Invalid loader file size: %1 bytes, at least %2 needed.</translation>
    </message>
    <message>
        <source>Файл размером %1 байт - прошивка, а не загрузчик.</source>
        <translation>A file of %1 bytes is a firmware image, not a loader.</translation>
    </message>
    <message>
        <source>Неверный размер файла прошивки: %1 байт, нужно не меньше %2.</source>
        <translation>Invalid firmware file size: %1 bytes, at least %2 needed.</translation>
    </message>
    <message>
        <source>SD-карта</source>
        <translation>SD card</translation>
    </message>
    <message>
        <source>Карта памяти</source>
        <translation>Memory card</translation>
    </message>
    <message>
        <source>Файлы прошивки (*.bin);;Все файлы (*)</source>
        <translation>Firmware files (*.bin);;All files (*)</translation>
    </message>
    <message>
        <source>Загрузить файл прошивки на SD-карту...</source>
        <translation>Load firmware file to SD card...</translation>
    </message>
    <message>
        <source>Загрузить файл загрузчика на SD-карту...</source>
        <translation>Load loader file to SD card...</translation>
    </message>
    <message>
        <source>Отформатировать SD-карту</source>
        <translation>Format SD card</translation>
    </message>
    <message>
        <source>Ошибка: </source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>Загрузка: 0%</source>
        <translation>Loading: 0%</translation>
    </message>
    <message>
        <source>Загрузка: </source>
        <translation>Loading: </translation>
    </message>
    <message>
        <source>Операция отменена</source>
        <translation>Operation cancelled</translation>
    </message>
    <message>
        <source>Запись прошла успешно</source>
        <translation>Written successfully</translation>
    </message>
    <message>
        <source>Прошивка</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Обновление прошивки</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>Файл прошивки:</source>
        <translation>Firmware file:</translation>
    </message>
    <message>
        <source>Метод обновления прошивки:</source>
        <translation>Firmware update method:</translation>
    </message>
    <message>
        <source>DFU (подключение по USB)</source>
        <translation>DFU (USB connection)</translation>
    </message>
    <message>
        <source>XMODEM (подключение по RS-232)</source>
        <translation>XMODEM (RS-232 connection)</translation>
    </message>
    <message>
        <source>Состояние обновления:</source>
        <translation>Update status:</translation>
    </message>
    <message>
        <source>Начать обновление прошивки</source>
        <translation>Start firmware update</translation>
    </message>
    <message>
        <source>Прервать обновление прошивки</source>
        <translation>Cancel firmware update</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>Будет введен пароль налогового инспектора (%1)<byte value="xd"/>
В случае ошибки принтер будет заблокирован до ввода правильного пароля.<byte value="xd"/>
Продолжить?</source>
        <translation>The tax officer password (%1) will be entered<byte value="xd"/>
If it is wrong, the printer stays locked until the right password is entered.<byte value="xd"/>
Continue?</translation>
    </message>
    <message>
        <source>НИ</source>
        <translation>Tax officer</translation>
    </message>
    <message>
        <source>Новый пароль НИ:</source>
        <translation>New tax officer password:</translation>
    </message>
    <message>
        <source>Количество оставшихся фискализаций:</source>
        <translation>Fiscalizations left:</translation>
    </message>
    <message>
        <source>Номер смены перед фискализацией:</source>
        <translation>Shift before fiscalization:</translation>
    </message>
    <message>
        <source>Дата фискализации:</source>
        <translation>Fiscalization date:</translation>
    </message>
    <message>
        <source>Начальная смена:</source>
        <translation>First shift:</translation>
    </message>
    <message>
        <source>Конечная смена:</source>
        <translation>Last shift:</translation>
    </message>
    <message>
        <source>Начальная дата:</source>
        <translation>First date:</translation>
    </message>
    <message>
        <source>Конечная дата:</source>
        <translation>Last date:</translation>
    </message>
    <message>
        <source>короткий</source>
        <translation>short</translation>
    </message>
    <message>
        <source>длинный</source>
        <translation>long</translation>
    </message>
    <message>
        <source>Фискализация</source>
        <translation>Fiscalization</translation>
    </message>
    <message>
        <source>Параметры фискализации</source>
        <translation>Fiscalization parameters</translation>
    </message>
    <message>
        <source>Получить диапазон дат и смен</source>
        <translation>Get range of dates and shifts</translation>
    </message>
    <message>
        <source>Отчёт по диапазону дат</source>
        <translation>Report for a date range</translation>
    </message>
    <message>
        <source>Отчёт по диапазону смен</source>
        <translation>Report for a shift range</translation>
    </message>
    <message>
        <source>Прервать полный отчёт</source>
        <translation>Interrupt full report</translation>
    </message>
    <message>
        <source>Оперативный отчет НИ</source>
        <translation>Tax officer operational report</translation>
    </message>
    <message>
        <source>Фискализацию аппарата нельзя отменить.<byte value="xd"/>
Вы хотите продолжить?</source>
        <translation>The fiscalization of the register cannot be undone.<byte value="xd"/>
Do you want to continue?</translation>
    </message>
    <message>
        <source>Новый пароль НИ</source>
        <translation>New tax officer password</translation>
    </message>
    <message>
        <source>НИ 2</source>
        <translation>Tax officer 2</translation>
    </message>
    <message>
        <source>№ активизации:</source>
        <translation>Activation no.:</translation>
    </message>
    <message>
        <source>Продажа:</source>
        <translation>Sale:</translation>
    </message>
    <message>
        <source>Покупка:</source>
        <translation>Purchase:</translation>
    </message>
    <message>
        <source>Возврат продаж:</source>
        <translation>Sale return:</translation>
    </message>
    <message>
        <source>Возврат покупок:</source>
        <translation>Purchase return:</translation>
    </message>
    <message>
        <source>Дата:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Номер смены:</source>
        <translation>Shift number:</translation>
    </message>
    <message>
        <source>Регистр. номер:</source>
        <translation>Registration no.:</translation>
    </message>
    <message>
        <source>Запрос короткого отчета по диапазону смен</source>
        <translation>Short report for a shift range</translation>
    </message>
    <message>
        <source>Запрос короткого отчета по диапазону дат</source>
        <translation>Short report for a date range</translation>
    </message>
    <message>
        <source>Чтение параметров активизации ЭКЛЗ</source>
        <translation>Read EKLZ activation parameters</translation>
    </message>
    <message>
        <source>Программирование</source>
        <translation>Programming</translation>
    </message>
    <message>
        <source>Зав. номер:</source>
        <translation>Serial number:</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Десятичная точка</source>
        <translation>Decimal point</translation>
    </message>
    <message>
        <source>Количество знаков:</source>
        <translation>Decimal places:</translation>
    </message>
    <message>
        <source>Установить положение точки</source>
        <translation>Set point position</translation>
    </message>
    <message>
        <source>Пароль ЦТО</source>
        <translation>Service centre password</translation>
    </message>
    <message>
        <source>Пароль ЦТО:</source>
        <translation>Service centre password:</translation>
    </message>
    <message>
        <source>Новый пароль ЦТО:</source>
        <translation>New service centre password:</translation>
    </message>
    <message>
        <source>Установка нового пароля ЦТО длиной до 8 символов</source>
        <translation>The new service centre password has up to 8 characters</translation>
    </message>
    <message>
        <source>Установить пароль ЦТО</source>
        <translation>Set service centre password</translation>
    </message>
    <message>
        <source>Прочитать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Значение Т17 П12:</source>
        <translation>Value T17 F12:</translation>
    </message>
    <message>
        <source>(1048) Наименование пользователя</source>
        <translation>(1048) User name</translation>
    </message>
    <message>
        <source>Обязательно. Можно отключить, если печатается в шапке в таблице 4</source>
        <translation>Required. May be switched off when printed in the header of table 4</translation>
    </message>
    <message>
        <source>(1009) Адрес расчетов</source>
        <translation>(1009) Settlement address</translation>
    </message>
    <message>
        <source>(1178) Место расчетов</source>
        <translation>(1178) Settlement place</translation>
    </message>
    <message>
        <source>(1117) Эл. почта отправителя</source>
        <translation>(1117) Sender e-mail</translation>
    </message>
    <message>
        <source>(1008) Тел. или адр. покупателя</source>
        <translation>(1008) Customer phone or e-mail</translation>
    </message>
    <message>
        <source>Не обязателен</source>
        <translation>Not required</translation>
    </message>
    <message>
        <source>(1212) Признак предмета расчета</source>
        <translation>(1212) Item type</translation>
    </message>
    <message>
        <source>(1060) Не печатать сайт ФНС</source>
        <translation>(1060) Do not print the tax service website</translation>
    </message>
    <message>
        <source> (1102, 1103, 1104, 1105, 1106, 1107) Не печатать налог на весь чек целиком</source>
        <translation> (1102, 1103, 1104, 1105, 1106, 1107) Do not print the tax of the whole receipt</translation>
    </message>
    <message>
        <source>Обязателен только при продажам юр лицам и ИП. Не обязателен при продаже физ лицам</source>
        <translation>Required only for sales to companies and sole traders. Not required for sales to individuals</translation>
    </message>
    <message>
        <source> (1199, 1200) Не печатать ставку и сумму НДС за предмет расчета</source>
        <translation> (1199, 1200) Do not print the VAT rate and amount of an item</translation>
    </message>
    <message>
        <source>(1227) Не печатать наименование покупателя</source>
        <translation>(1227) Do not print the customer name</translation>
    </message>
    <message>
        <source>Не обязателен на ФФД 1.05. Обязателен на ФФД 1.2.</source>
        <translation>Not required with FFD 1.05. Required with FFD 1.2.</translation>
    </message>
    <message>
        <source> (1222, 1223, 1005, 1016, 1026, 1044, 1073, 1074, 1075) Не печатать признак и данные агента по предмету расчета</source>
        <translation> (1222, 1223, 1005, 1016, 1026, 1044, 1073, 1074, 1075) Do not print the agent type and data of an item</translation>
    </message>
    <message>
        <source> (1224, 1171, 1225, 1226) Не печатать данные и ИНН поставщика</source>
        <translation> (1224, 1171, 1225, 1226) Do not print the supplier data and INN</translation>
    </message>
    <message>
        <source>(1229) Не печатать акциз</source>
        <translation>(1229) Do not print the excise</translation>
    </message>
    <message>
        <source>(1230) Не печатать код страны происхождения</source>
        <translation>(1230) Do not print the country of origin code</translation>
    </message>
    <message>
        <source>(1038, 1042) Печатать номер смены и номер чека в смене</source>
        <translation>(1038, 1042) Print the shift number and the receipt number in the shift</translation>
    </message>
    <message>
        <source> (2106) Не печатать результат проверки КТ</source>
        <translation> (2106) Do not print the marking code check result</translation>
    </message>
    <message>
        <source>(1055) Печатать СНО на 6, 7 и 9 форматах чека</source>
        <translation>(1055) Print the tax system on receipt formats 6, 7 and 9</translation>
    </message>
    <message>
        <source>(1208) (ФФД 1.2) Не печатать меру количества предмета расчета</source>
        <translation>(1208) (FFD 1.2) Do not print the quantity measure of an item</translation>
    </message>
    <message>
        <source>(1228) (ФФД 1.2) Печатать ИНН покупателя</source>
        <translation>(1228) (FFD 1.2) Print the customer INN</translation>
    </message>
    <message>
        <source>Значение Т17 П28:</source>
        <translation>Value T17 F28:</translation>
    </message>
    <message>
        <source>Не формировать тег 1048  &quot;Наименование пользователя&quot;</source>
        <translation>Do not form tag 1048  &quot;User name&quot;</translation>
    </message>
    <message>
        <source>Необязательный в электронной форме</source>
        <translation>Optional in the electronic form</translation>
    </message>
    <message>
        <source>Не формировать тег 1018 &quot;ИНН пользователя&quot;</source>
        <translation>Do not form tag 1018 &quot;User INN&quot;</translation>
    </message>
    <message>
        <source>Не формировать тег 1009 &quot;Адрес расчетов&quot;</source>
        <translation>Do not form tag 1009 &quot;Settlement address&quot;</translation>
    </message>
    <message>
        <source>Не формировать тег 1187 &quot;Место расчетов&quot;</source>
        <translation>Do not form tag 1187 &quot;Settlement place&quot;</translation>
    </message>
    <message>
        <source>Не формировать тег 1200 &quot;Сумма НДС за предмет расчета&quot;</source>
        <translation>Do not form tag 1200 &quot;VAT amount of an item&quot;</translation>
    </message>
    <message>
        <source>Не формировать автоматически тег 1212 &quot;Признак предмета расчета&quot; (только для ФФД 1.05)</source>
        <translation>Do not form tag 1212 &quot;Item type&quot; automatically (FFD 1.05 only)</translation>
    </message>
    <message>
        <source>Необязательный</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Не формировать тег 1199 &quot;Ставка НДС&quot;</source>
        <translation>Do not form tag 1199 &quot;VAT rate&quot;</translation>
    </message>
    <message>
        <source>Не формировать тег 1060 &quot;Адрес сайта ФНС&quot;</source>
        <translation>Do not form tag 1060 &quot;Tax service website&quot;</translation>
    </message>
    <message>
        <source>Формировать тег 1200 &quot;Сумма НДС за предмет расчета&quot;</source>
        <translation>Form tag 1200 &quot;VAT amount of an item&quot;</translation>
    </message>
    <message>
        <source>Минимизация ЭФ</source>
        <translation>Minimal e-form</translation>
    </message>
    <message>
        <source>Шрифты</source>
        <translation>Fonts</translation>
    </message>
    <message>
        <source>Номер шрифта:</source>
        <translation>Font number:</translation>
    </message>
    <message>
        <source>* Пользовательский шрифт имеет номер 9</source>
        <translation>* The user font is number 9</translation>
    </message>
    <message>
        <source>Параметры шрифта</source>
        <translation>Font parameters</translation>
    </message>
    <message>
        <source>Параметры шрифтов</source>
        <translation>Parameters of all fonts</translation>
    </message>
    <message>
        <source>Пробная печать</source>
        <translation>Test print</translation>
    </message>
    <message>
        <source>Загрузить шрифт...*</source>
        <translation>Load font...*</translation>
    </message>
    <message>
        <source>Файлы шрифтов (*.spf);;Все файлы (*.*)</source>
        <translation>Font files (*.spf);;All files (*.*)</translation>
    </message>
    <message>
        <source>Загрузить мелкий шрифт</source>
        <translation>Load small font</translation>
    </message>
    <message>
        <source>Прочитать хэш шрифта</source>
        <translation>Read font hash</translation>
    </message>
    <message>
        <source>Сбросить шрифт</source>
        <translation>Reset font</translation>
    </message>
    <message>
        <source>Ширина печати в точках</source>
        <translation>Print width, dots</translation>
    </message>
    <message>
        <source>Ширина символа в точках</source>
        <translation>Character width, dots</translation>
    </message>
    <message>
        <source>Высота символа в точках</source>
        <translation>Character height, dots</translation>
    </message>
    <message>
        <source>Количество шрифтов</source>
        <translation>Font count</translation>
    </message>
    <message>
        <source>Символов в строке</source>
        <translation>Characters per line</translation>
    </message>
    <message>
        <source>Номер шрифта</source>
        <translation>Font number</translation>
    </message>
    <message>
        <source>Загрузка шрифта...</source>
        <translation>Loading font...</translation>
    </message>
    <message>
        <source>Шрифт загружен</source>
        <translation>Font loaded</translation>
    </message>
    <message>
        <source>Ошибка загрузки шрифта</source>
        <translation>Font loading failed</translation>
    </message>
    <message>
        <source>Таблицы</source>
        <translation>Tables</translation>
    </message>
    <message>
        <source>Номер таблицы:</source>
        <translation>Table number:</translation>
    </message>
    <message>
        <source>Номер ряда:</source>
        <translation>Row number:</translation>
    </message>
    <message>
        <source>Номер поля:</source>
        <translation>Field number:</translation>
    </message>
    <message>
        <source>Значение:</source>
        <translation>Value:</translation>
    </message>
    <message>
        <source>Имя файла:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Файлы CSV (*.csv);;Все файлы (*.*)</source>
        <translation>CSV files (*.csv);;All files (*.*)</translation>
    </message>
    <message>
        <source>Получить структуру таблицы</source>
        <translation>Get table structure</translation>
    </message>
    <message>
        <source>Название таблицы</source>
        <translation>Table name</translation>
    </message>
    <message>
        <source>Количество рядов: </source>
        <translation>Row count: </translation>
    </message>
    <message>
        <source>Количество полей</source>
        <translation>Field count</translation>
    </message>
    <message>
        <source>Получить структуру поля</source>
        <translation>Get field structure</translation>
    </message>
    <message>
        <source>Прочитать таблицу</source>
        <translation>Read table</translation>
    </message>
    <message>
        <source>Записать таблицу</source>
        <translation>Write table</translation>
    </message>
    <message>
        <source>Структура поля</source>
        <translation>Field structure</translation>
    </message>
    <message>
        <source>Инициализировать таблицы</source>
        <translation>Initialize tables</translation>
    </message>
    <message>
        <source>Редактирование таблиц...</source>
        <translation>Edit tables...</translation>
    </message>
    <message>
        <source>Сохранить таблицы в файл</source>
        <translation>Save tables to file</translation>
    </message>
    <message>
        <source>Загрузить таблицы из файла</source>
        <translation>Load tables from file</translation>
    </message>
    <message>
        <source>Название поля</source>
        <translation>Field name</translation>
    </message>
    <message>
        <source>Тип поля: строка</source>
        <translation>Field type: string</translation>
    </message>
    <message>
        <source>Тип поля: число</source>
        <translation>Field type: number</translation>
    </message>
    <message>
        <source>Размер поля</source>
        <translation>Field size</translation>
    </message>
    <message>
        <source>Мин. значение</source>
        <translation>Min. value</translation>
    </message>
    <message>
        <source>Макс. значение</source>
        <translation>Max. value</translation>
    </message>
    <message>
        <source>Смена не закрыта. Продолжить?</source>
        <translation>The shift is not closed. Continue?</translation>
    </message>
    <message>
        <source>00h Стационарная проверка ФП</source>
        <translation>00h FM stationary check</translation>
    </message>
    <message>
        <source>01h Накопитель ФП1</source>
        <translation>01h FM1 storage</translation>
    </message>
    <message>
        <source>02h Накопитель ФП2</source>
        <translation>02h FM2 storage</translation>
    </message>
    <message>
        <source>03h Часы</source>
        <translation>03h Clock</translation>
    </message>
    <message>
        <source>04h Энергонезависимая память</source>
        <translation>04h Non-volatile memory</translation>
    </message>
    <message>
        <source>05h Процессор ФП / Память программ ФП</source>
        <translation>05h FM processor / FM program memory</translation>
    </message>
    <message>
        <source>06h Память программ</source>
        <translation>06h Program memory</translation>
    </message>
    <message>
        <source>07h Оперативная память</source>
        <translation>07h RAM</translation>
    </message>
    <message>
        <source>08h Образ файловой системы</source>
        <translation>08h File system image</translation>
    </message>
    <message>
        <source>09h Образ uLinux</source>
        <translation>09h uLinux image</translation>
    </message>
    <message>
        <source>0Ah Исполняемый файл ПО</source>
        <translation>0Ah Software executable</translation>
    </message>
    <message>
        <source>86h Память программ КЯ</source>
        <translation>86h Crypto module program memory</translation>
    </message>
    <message>
        <source>Дамп памяти</source>
        <translation>Memory dump</translation>
    </message>
    <message>
        <source>Устройство:</source>
        <translation>Device:</translation>
    </message>
    <message>
        <source>Количество блоков данных:</source>
        <translation>Data block count:</translation>
    </message>
    <message>
        <source>Номер блока данных:</source>
        <translation>Data block number:</translation>
    </message>
    <message>
        <source>Запрос дампа</source>
        <translation>Dump request</translation>
    </message>
    <message>
        <source>Получить данные</source>
        <translation>Get data</translation>
    </message>
    <message>
        <source>Прервать выдачу данных</source>
        <translation>Interrupt data stream</translation>
    </message>
    <message>
        <source>Закачать данные</source>
        <translation>Download data</translation>
    </message>
    <message>
        <source>Посмотреть...</source>
        <translation>View...</translation>
    </message>
    <message>
        <source>Ошибка %1: %2</source>
        <translation>Error %1: %2</translation>
    </message>
    <message>
        <source>Получено блоков: %1</source>
        <translation>Blocks received: %1</translation>
    </message>
    <message>
        <source>Нечётное число шестнадцатеричных цифр в &quot;%1&quot;: байт пишется двумя цифрами.</source>
        <translation>Odd number of hexadecimal digits in &quot;%1&quot;: a byte takes two digits.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; не шестнадцатеричное число.</source>
        <translation>&quot;%1&quot; is not a hexadecimal number.</translation>
    </message>
    <message>
        <source>Команда не задана.</source>
        <translation>No command given.</translation>
    </message>
    <message>
        <source>Команда</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Команда, HEX:</source>
        <translation>Command, HEX:</translation>
    </message>
    <message>
        <source>Ответ, HEX:</source>
        <translation>Answer, HEX:</translation>
    </message>
    <message>
        <source>Передать</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Список неподдерживаемых команд</source>
        <translation>Unsupported commands list</translation>
    </message>
    <message>
        <source>Пинг</source>
        <translation>Ping</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>Результат пинга:</source>
        <translation>Ping result:</translation>
    </message>
    <message>
        <source>Время пинга, мс:</source>
        <translation>Ping time, ms:</translation>
    </message>
    <message>
        <source>Неподдерживаемые команды</source>
        <translation>Unsupported commands</translation>
    </message>
    <message>
        <source>Тест</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Останавливать при ошибке</source>
        <translation>Stop on error</translation>
    </message>
    <message>
        <source>Выполнено:</source>
        <translation>Done:</translation>
    </message>
    <message>
        <source>Кол-во ошибок:</source>
        <translation>Errors:</translation>
    </message>
    <message>
        <source>0x00, ФН поддерживает ОСУ, режим ОСУ не активен</source>
        <translation>0x00, FN supports OSU, OSU mode not active</translation>
    </message>
    <message>
        <source>0x01, ФН поддерживает ОСУ и ОСУ активна</source>
        <translation>0x01, FN supports OSU and OSU is active</translation>
    </message>
    <message>
        <source>0xFF, ФН не поддерживает ОСУ</source>
        <translation>0xFF, FN does not support OSU</translation>
    </message>
    <message>
        <source>, Неизвестное значение</source>
        <translation>, Unknown value</translation>
    </message>
    <message>
        <source>Расширенное</source>
        <translation>Extended</translation>
    </message>
    <message>
        <source>Сервисные команды</source>
        <translation>Service commands</translation>
    </message>
    <message>
        <source>Перейти в режим DFU</source>
        <translation>Enter DFU mode</translation>
    </message>
    <message>
        <source>Отформатировать карту SD</source>
        <translation>Format SD card</translation>
    </message>
    <message>
        <source>Установить дату последнего ФД</source>
        <translation>Set last FD date</translation>
    </message>
    <message>
        <source>Требуется прошивка 23.04.21 и новее</source>
        <translation>Requires firmware 23.04.21 or newer</translation>
    </message>
    <message>
        <source>Включить 100 Мбит</source>
        <translation>Enable 100 Mbit</translation>
    </message>
    <message>
        <source>Требуется прошивка 04.10.22 и новее</source>
        <translation>Requires firmware 04.10.22 or newer</translation>
    </message>
    <message>
        <source>Выключить 100 Мбит</source>
        <translation>Disable 100 Mbit</translation>
    </message>
    <message>
        <source>Запрос версии прошивки платы</source>
        <translation>Board firmware version</translation>
    </message>
    <message>
        <source>Только для аппаратов с Устройством Модернизации</source>
        <translation>Only for registers with an upgrade module</translation>
    </message>
    <message>
        <source>Поддержка ФН-ом ОСУ:</source>
        <translation>FN OSU support:</translation>
    </message>
    <message>
        <source>Сервисные настройки</source>
        <translation>Service settings</translation>
    </message>
    <message>
        <source>Включить обход бага ФН 996044050x</source>
        <translation>Enable FN 996044050x workaround</translation>
    </message>
    <message>
        <source>Выключить обход бага ФН</source>
        <translation>Disable FN workaround</translation>
    </message>
    <message>
        <source>Включить узкую ленту</source>
        <translation>Narrow paper</translation>
    </message>
    <message>
        <source>Включить широкую ленту</source>
        <translation>Wide paper</translation>
    </message>
    <message>
        <source>Установить таймаут ФН 2 сек</source>
        <translation>FN timeout 2 s</translation>
    </message>
    <message>
        <source>Для быстрой работы аппарата без ФН</source>
        <translation>For fast work without an FN</translation>
    </message>
    <message>
        <source>Установить таймаут ФН 30 сек</source>
        <translation>FN timeout 30 s</translation>
    </message>
    <message>
        <source>Понизить чувств. датчика чековой ленты</source>
        <translation>Lower paper sensor sensitivity</translation>
    </message>
    <message>
        <source>Вернуть значение чувств. датчика чеков. ленты</source>
        <translation>Restore paper sensor sensitivity</translation>
    </message>
    <message>
        <source>Логирование:</source>
        <translation>Logging:</translation>
    </message>
    <message>
        <source>0 - Выключено </source>
        <translation>0 - Off </translation>
    </message>
    <message>
        <source>1 - COM порт </source>
        <translation>1 - COM port </translation>
    </message>
    <message>
        <source>2 - По сети </source>
        <translation>2 - Network </translation>
    </message>
    <message>
        <source>3 - На SD</source>
        <translation>3 - To SD</translation>
    </message>
    <message>
        <source>Записать настроойку логирования</source>
        <translation>Write logging setting</translation>
    </message>
    <message>
        <source>Форма печати</source>
        <translation>Print form</translation>
    </message>
    <message>
        <source>Включить классическую форму печати</source>
        <translation>Classic print form</translation>
    </message>
    <message>
        <source>Включить компактную форму печати</source>
        <translation>Compact print form</translation>
    </message>
    <message>
        <source>Поиск отправит ККТ все однобайтовые команды, и часть из них выполнится.&#xd;&#xa;Продолжить?</source>
        <translation>The scan sends every one-byte command to the register, and some of them will execute.&#xd;&#xa;Continue?</translation>
    </message>
    <message>
        <source>При возникновении плавающей ошибки &#xd;&#xa;(48) &quot;ФН не отвечает&quot; на ФН с номерами 996044050x. &#xd;&#xa;Для ФН 7х опция не нужна - достаточно обновить прошивку.&#xd;&#xa;Требуется прошивка 15.06.22 &#xd;&#xa;или новее и подписка на 3 квартал 2022 года</source>
        <translation>For the intermittent error &#xd;&#xa;(48) &quot;FN does not answer&quot; on FN numbers 996044050x. &#xd;&#xa;FN 7x do not need it - update the firmware.&#xd;&#xa;Requires firmware 15.06.22 &#xd;&#xa;or newer and a Q3 2022 subscription</translation>
    </message>
    <message>
        <source>Данный тип подключения не поддерживает прошивку по dfu.&#xd;&#xa;Выберите xmodem или подключите аппарат по USB.&#xd;&#xa;Все равно продолжить?</source>
        <translation>This connection type does not support DFU flashing.&#xd;&#xa;Choose xmodem or connect the device by USB.&#xd;&#xa;Continue anyway?</translation>
    </message>
    <message>
        <source>Данный тип подключения не поддерживает прошивку по dfu.&#xd;&#xa;Следует подключиться к УМ напрямую по MicroUSB&#xd;&#xa;или установите карту памяти&#xd;&#xa;и прошейте через меню &quot;10. Сервис - SD-Карта&quot;.&#xd;&#xa;Все равно продолжить?</source>
        <translation>This connection type does not support DFU flashing.&#xd;&#xa;Connect to the upgrade module directly by MicroUSB&#xd;&#xa;or insert a memory card&#xd;&#xa;and flash through the menu &quot;10. Service - SD card&quot;.&#xd;&#xa;Continue anyway?</translation>
    </message>
    <message>
        <source>Данный тип подключения не поддерживает прошивку по dfu.&#xd;&#xa;Прошейте через меню &quot;10. Сервис - SD-Карта&#xd;&#xa;или подключите напрямую к УМ кабель MicroUSB&#xd;&#xa;Все равно продолжить?</source>
        <translation>This connection type does not support DFU flashing.&#xd;&#xa;Flash through the menu &quot;10. Service - SD card&#xd;&#xa;or connect a MicroUSB cable directly to the upgrade module&#xd;&#xa;Continue anyway?</translation>
    </message>
    <message>
        <source>Установленная в ККТ версия ФН скорее всего&#xd;&#xa;несовместима c прошивкой для ФФД 1.2.&#xd;&#xa;Если вы пытаетесь установить прошивку &#xd;&#xa;для ФФД 1.2, то это может привести к &#xd;&#xa;блокировке ККТ.&#xd;&#xa;Вы уверены, что хотите продолжить?</source>
        <translation>The FN version installed in the register is most likely&#xd;&#xa;incompatible with firmware for FFD 1.2.&#xd;&#xa;If you are installing firmware &#xd;&#xa;for FFD 1.2, this may &#xd;&#xa;lock the register.&#xd;&#xa;Are you sure you want to continue?</translation>
    </message>
    <message>
        <source>В поле &quot;%1&quot; не шестнадцатеричное значение: &quot;%2&quot;</source>
        <translation>The field &quot;%1&quot; holds a value that is not hexadecimal: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>регистрация ФН</source>
        <translation>FN registration</translation>
    </message>
    <message>
        <source>откр. смены</source>
        <translation>shift open</translation>
    </message>
    <message>
        <source>чек</source>
        <translation>receipt</translation>
    </message>
    <message>
        <source>БСО</source>
        <translation>SRF</translation>
    </message>
    <message>
        <source>закр. смены</source>
        <translation>shift close</translation>
    </message>
    <message>
        <source>закр. фн</source>
        <translation>FN close</translation>
    </message>
    <message>
        <source>подтв. оператора</source>
        <translation>operator confirm.</translation>
    </message>
    <message>
        <source>изм. парам. регистрации</source>
        <translation>registration change</translation>
    </message>
    <message>
        <source>отч. о тек. сост. расч.</source>
        <translation>settlement state rep.</translation>
    </message>
    <message>
        <source>чек корр.</source>
        <translation>correction rcpt.</translation>
    </message>
    <message>
        <source>БСО корр.</source>
        <translation>SRF correction</translation>
    </message>
    <message>
        <source> прихода</source>
        <translation> of income</translation>
    </message>
    <message>
        <source> возвр. прихода</source>
        <translation> income return</translation>
    </message>
    <message>
        <source> расхода</source>
        <translation> of expense</translation>
    </message>
    <message>
        <source> возвр. расхода</source>
        <translation> expense return</translation>
    </message>
    <message>
        <source>неизв.</source>
        <translation>unkn.</translation>
    </message>
    <message>
        <source>Выберите диапазон документов</source>
        <translation>Choose a range of documents</translation>
    </message>
    <message>
        <source>В ФН доступно %1 документов</source>
        <translation>The FN holds %1 documents</translation>
    </message>
    <message>
        <source>Выберите диапазон документов:</source>
        <translation>Choose a range of documents:</translation>
    </message>
    <message>
        <source>С:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>По:</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>№Док.</source>
        <translation>Doc. no.</translation>
    </message>
    <message>
        <source>Показ. номера тегов</source>
        <translation>Show tag numbers</translation>
    </message>
    <message>
        <source>Прочитать фиск. документ</source>
        <translation>Read fiscal document</translation>
    </message>
    <message>
        <source>Прочитать и распечатать ФД</source>
        <translation>Read and print FD</translation>
    </message>
    <message>
        <source>Прочитать последний документ</source>
        <translation>Read last document</translation>
    </message>
    <message>
        <source>Распечатать последний документ</source>
        <translation>Print last document</translation>
    </message>
    <message>
        <source>Запросить фиск. документ в TLV </source>
        <translation>Request fiscal document in TLV </translation>
    </message>
    <message>
        <source>Прочитать весь фиск. док. в TLV</source>
        <translation>Read whole fiscal doc. in TLV</translation>
    </message>
    <message>
        <source>Передать данные TLV</source>
        <translation>Send TLV data</translation>
    </message>
    <message>
        <source>ПередатьTLV прив. к операции</source>
        <translation>Send TLV bound to operation</translation>
    </message>
    <message>
        <source>Документы ФН:</source>
        <translation>FN documents:</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>ФП</source>
        <translation>FS</translation>
    </message>
    <message>
        <source>Обновить список</source>
        <translation>Refresh list</translation>
    </message>
    <message>
        <source>Данные TLV (HEX):</source>
        <translation>TLV data (HEX):</translation>
    </message>
    <message>
        <source>Сохранить в файл...</source>
        <translation>Save to file...</translation>
    </message>
    <message>
        <source>Тип документа</source>
        <translation>Document type</translation>
    </message>
    <message>
        <source>Длина док-та</source>
        <translation>Document length</translation>
    </message>
    <message>
        <source>Нет данных TLV для передачи</source>
        <translation>No TLV data to send</translation>
    </message>
    <message>
        <source>Hex files (*.hex);;Все файлы (*)</source>
        <translation>Hex files (*.hex);;All files (*)</translation>
    </message>
    <message>
        <source>В ФН нет документов</source>
        <translation>The FN holds no documents</translation>
    </message>
    <message>
        <source>Чтение </source>
        <translation>Reading </translation>
    </message>
    <message>
        <source>Транспортное соединение установлено</source>
        <translation>Transport connection established</translation>
    </message>
    <message>
        <source>Есть сообщение для передачи в ОФД</source>
        <translation>A message waits to be sent to the OFD</translation>
    </message>
    <message>
        <source>Ожидание ответного сообщения от ОФД</source>
        <translation>Awaiting the answer from the OFD</translation>
    </message>
    <message>
        <source>Есть команда от ОФД</source>
        <translation>A command from the OFD</translation>
    </message>
    <message>
        <source>Изменились настройки соединения с ОФД</source>
        <translation>OFD connection settings changed</translation>
    </message>
    <message>
        <source>Ожидание ответа на команду от ОФД</source>
        <translation>Awaiting the answer to a command from the OFD</translation>
    </message>
    <message>
        <source>Неверный формат квитанции</source>
        <translation>Wrong ticket format</translation>
    </message>
    <message>
        <source>Неверный номер ФД</source>
        <translation>Wrong FD number</translation>
    </message>
    <message>
        <source>Неверный CRC</source>
        <translation>Wrong CRC</translation>
    </message>
    <message>
        <source>Неверный ИНН ОФД</source>
        <translation>Wrong OFD INN</translation>
    </message>
    <message>
        <source>ОФД</source>
        <translation>OFD</translation>
    </message>
    <message>
        <source>№ФД:</source>
        <translation>FD no.:</translation>
    </message>
    <message>
        <source>Получить статус инф. обмена</source>
        <translation>Get exchange status</translation>
    </message>
    <message>
        <source>Получить статус инф. обмена (расш.)</source>
        <translation>Get exchange status (ext.)</translation>
    </message>
    <message>
        <source>Запрос кол-ва неподтвержденных ФД</source>
        <translation>Request unconfirmed FD count</translation>
    </message>
    <message>
        <source>Получить квитанцию ОФД по номеру ФД</source>
        <translation>Get OFD ticket by FD number</translation>
    </message>
    <message>
        <source>Квитанция</source>
        <translation>Ticket</translation>
    </message>
    <message>
        <source>Фискальный признак ОФД</source>
        <translation>OFD fiscal sign</translation>
    </message>
    <message>
        <source>Распечатать подтв. оператора по номеру ФД</source>
        <translation>Print operator confirmation by FD number</translation>
    </message>
    <message>
        <source>Получить сост. передачи уведомлений</source>
        <translation>Get notification transfer state</translation>
    </message>
    <message>
        <source>Статус инф. обмена</source>
        <translation>Exchange status</translation>
    </message>
    <message>
        <source>Состояние чтения сообщения</source>
        <translation>Message reading state</translation>
    </message>
    <message>
        <source>Количество сообщений для ОФД</source>
        <translation>Messages for the OFD</translation>
    </message>
    <message>
        <source>Номер документа для ОФД первого в очереди</source>
        <translation>First queued document number</translation>
    </message>
    <message>
        <source>Дата и время документа для ОФД первого в очереди</source>
        <translation>First queued document date and time</translation>
    </message>
    <message>
        <source> Лог обмена с ОФД</source>
        <translation> OFD exchange log</translation>
    </message>
    <message>
        <source>0, Нет ошибок</source>
        <translation>0, No errors</translation>
    </message>
    <message>
        <source> Код ответа ОФД: </source>
        <translation> OFD answer code: </translation>
    </message>
    <message>
        <source> Параметры обмена с ОФД</source>
        <translation> OFD exchange settings</translation>
    </message>
    <message>
        <source> ИНН ОФД    : </source>
        <translation> OFD INN    : </translation>
    </message>
    <message>
        <source> Сервер ОФД : </source>
        <translation> OFD server : </translation>
    </message>
    <message>
        <source> Порт ОФД   : </source>
        <translation> OFD port   : </translation>
    </message>
    <message>
        <source> IP KKT     : Статический</source>
        <translation> IP KKT     : Static</translation>
    </message>
    <message>
        <source> IP KKT     : Динамический</source>
        <translation> IP KKT     : Dynamic</translation>
    </message>
    <message>
        <source> IP ККТ     : </source>
        <translation> Register IP: </translation>
    </message>
    <message>
        <source> Socks5 клиент: Включен</source>
        <translation> Socks5 client: On</translation>
    </message>
    <message>
        <source> Socks5 клиент: Выключен</source>
        <translation> Socks5 client: Off</translation>
    </message>
    <message>
        <source> IP Socks5  : </source>
        <translation> Socks5 IP  : </translation>
    </message>
    <message>
        <source> Порт Socks5: </source>
        <translation> Socks5 port: </translation>
    </message>
    <message>
        <source>Служба не установлена</source>
        <translation>Service not installed</translation>
    </message>
    <message>
        <source>Служба запущена</source>
        <translation>Service running</translation>
    </message>
    <message>
        <source>Служба остановлена</source>
        <translation>Service stopped</translation>
    </message>
    <message>
        <source>Поиск устройства</source>
        <translation>Device search</translation>
    </message>
    <message>
        <source>Поиск</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Устройство не найдено.</source>
        <translation>Device not found.</translation>
    </message>
    <message>
        <source>Устройство найдено.</source>
        <translation>Device found.</translation>
    </message>
    <message>
        <source>Порт: COM%1, Скорость: %2</source>
        <translation>Port: COM%1, Baud rate: %2</translation>
    </message>
    <message>
        <source>Архив ФН</source>
        <translation>FN archive</translation>
    </message>
    <message>
        <source>Выгрузка архива ФН (для ЦРПТ)</source>
        <translation>FN archive unloading (for CRPT)</translation>
    </message>
    <message>
        <source>Номер первого ФД:</source>
        <translation>First FD number:</translation>
    </message>
    <message>
        <source>Номер последнего ФД:</source>
        <translation>Last FD number:</translation>
    </message>
    <message>
        <source>Прочитать номер последнего ФД</source>
        <translation>Read last FD number</translation>
    </message>
    <message>
        <source>Включать только чеки с тегом 1162</source>
        <translation>Only receipts with tag 1162</translation>
    </message>
    <message>
        <source>Прочитать и сохранить архив ФН в файл...</source>
        <translation>Read and save FN archive to file...</translation>
    </message>
    <message>
        <source>Отчет о реализации маркированного товара (ФФД 1.2)</source>
        <translation>Report on sale of marked goods (FFD 1.2)</translation>
    </message>
    <message>
        <source>Выгрузить все уведомления</source>
        <translation>Unload all notifications</translation>
    </message>
    <message>
        <source>Номер первого увед.:</source>
        <translation>First notification no.:</translation>
    </message>
    <message>
        <source>Кол-во уведомлений:</source>
        <translation>Notification count:</translation>
    </message>
    <message>
        <source>Запросить кол-во уведомлений</source>
        <translation>Request notification count</translation>
    </message>
    <message>
        <source>Выгрузить уведомления в файл...</source>
        <translation>Unload notifications to file...</translation>
    </message>
    <message>
        <source>Поле &quot;%1&quot;: &quot;%2&quot; не число от 0 до 4294967295</source>
        <translation>Field &quot;%1&quot;: &quot;%2&quot; is not a number from 0 to 4294967295</translation>
    </message>
    <message>
        <source>Номер последнего документа не может быть меньше номера первого документа</source>
        <translation>The last document number cannot be less than the first document number</translation>
    </message>
    <message>
        <source>Отчет о считывании ФД (*.crpt);;Отчет о считывании ФД (*.txt)</source>
        <translation>FD reading report (*.crpt);;FD reading report (*.txt)</translation>
    </message>
    <message>
        <source>Файл успешно сохранен</source>
        <translation>File saved successfully</translation>
    </message>
    <message>
        <source>Нет уведомлений для выгрузки: первое уведомление в ФН - %1</source>
        <translation>No notifications to unload: the first notification in the FN is %1</translation>
    </message>
    <message>
        <source>Прервано пользователем</source>
        <translation>Interrupted by user</translation>
    </message>
    <message>
        <source>Уведомление %1: длина %2 байт больше %3, в файл оно не записывается</source>
        <translation>Notification %1: its length of %2 bytes exceeds %3; it is not written to the file</translation>
    </message>
    <message>
        <source>Нет ни одного уведомления</source>
        <translation>No notifications</translation>
    </message>
    <message>
        <source>Протокол:</source>
        <translation>Protocol:</translation>
    </message>
    <message>
        <source>Отображать данные</source>
        <translation>Show data</translation>
    </message>
    <message>
        <source>Кодировка CP866</source>
        <translation>CP866 encoding</translation>
    </message>
    <message>
        <source>Количество пакетов: </source>
        <translation>Packet count: </translation>
    </message>
    <message>
        <source>Открыть порт</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>Закрыть порт</source>
        <translation>Close port</translation>
    </message>
    <message>
        <source>Неверный номер порта: %1</source>
        <translation>Invalid port number: %1</translation>
    </message>
    <message>
        <source>Сервер печати</source>
        <translation>Print server</translation>
    </message>
    <message>
        <source>Имя компьютера:</source>
        <translation>Computer name:</translation>
    </message>
    <message>
        <source>COM порт:</source>
        <translation>COM port:</translation>
    </message>
    <message>
        <source>Подключиться к серверу</source>
        <translation>Connect to server</translation>
    </message>
    <message>
        <source>Отключиться от сервера</source>
        <translation>Disconnect from server</translation>
    </message>
    <message>
        <source>Занять порт</source>
        <translation>Lock port</translation>
    </message>
    <message>
        <source>Освободить порт</source>
        <translation>Unlock port</translation>
    </message>
    <message>
        <source>Освободить порт (администратор)</source>
        <translation>Unlock port (administrator)</translation>
    </message>
    <message>
        <source>Освободить порты (администратор)</source>
        <translation>Unlock ports (administrator)</translation>
    </message>
    <message>
        <source>Создать драйвер</source>
        <translation>Create driver</translation>
    </message>
    <message>
        <source>Удалить драйвер</source>
        <translation>Delete driver</translation>
    </message>
    <message>
        <source>ЗН ФН*:</source>
        <translation>FN serial number*:</translation>
    </message>
    <message>
        <source>Путь к файлам БД*:</source>
        <translation>Database folder*:</translation>
    </message>
    <message>
        <source>* Поля можно не заполнять: заводской номер ФН будет взят из подключенной ККТ, а путь - из настройки БД чеков драйвера.</source>
        <translation>* These fields may stay empty: the FN serial number is then taken from the connected register, and the folder from the driver&apos;s receipt database setting.</translation>
    </message>
    <message>
        <source>Номер ФД:</source>
        <translation>FD number:</translation>
    </message>
    <message>
        <source>ФП документа:</source>
        <translation>Document FS:</translation>
    </message>
    <message>
        <source>Дата и время ФД:</source>
        <translation>FD date and time:</translation>
    </message>
    <message>
        <source>Сумма чека:</source>
        <translation>Receipt total:</translation>
    </message>
    <message>
        <source>Найти документ</source>
        <translation>Find document</translation>
    </message>
    <message>
        <source>Найти и распечатать документ</source>
        <translation>Find and print document</translation>
    </message>
    <message>
        <source>Текст документа:</source>
        <translation>Document text:</translation>
    </message>
    <message>
        <source>Распечатать контрольную ленту</source>
        <translation>Print control tape</translation>
    </message>
    <message>
        <source>Суммы чеков за смену</source>
        <translation>Receipt totals of the shift</translation>
    </message>
    <message>
        <source>Нет найденных документов</source>
        <translation>No documents found</translation>
    </message>
    <message>
        <source>Сумма, руб:</source>
        <translation>Amount, RUB:</translation>
    </message>
    <message>
        <source>ID платежа на сервере:</source>
        <translation>Payment ID on the server:</translation>
    </message>
    <message>
        <source>ID платежа Клиента:</source>
        <translation>Client payment ID:</translation>
    </message>
    <message>
        <source>Кассовая ссылка:</source>
        <translation>Cash register link:</translation>
    </message>
    <message>
        <source>Создать оплату</source>
        <translation>Create payment</translation>
    </message>
    <message>
        <source>Создать оплату по ссылке</source>
        <translation>Create payment by link</translation>
    </message>
    <message>
        <source>Проверить статус</source>
        <translation>Check status</translation>
    </message>
    <message>
        <source>Отмена операции</source>
        <translation>Cancel operation</translation>
    </message>
    <message>
        <source>Возврат</source>
        <translation>Refund</translation>
    </message>
    <message>
        <source>Создать кассовую ссылку</source>
        <translation>Create cash register link</translation>
    </message>
    <message>
        <source>Показать кассовую ссылку</source>
        <translation>Show cash register link</translation>
    </message>
    <message>
        <source>Распечатать QR на ККТ</source>
        <translation>Print QR on the register</translation>
    </message>
</context>
</TS>
