/*
 * Turns the numeric codes that the fiscal drive and driver report into readable, translated text
 * for the FN, status and report pages. Each kind of code has its own constant table of code and
 * source-text pairs. Lookup scans a table linearly and translates the first match, or a fallback
 * text, through KassioTest::tr at call time, so every call uses the current language. The TFnBit
 * tables are not searched; they are handed out whole as spans, so report code can walk each named
 * bit. Small formatters build the hex, unsigned and key-update result strings around these
 * lookups.
 */
#include "testbench/pages/fn/FnCodes.h"

#include "testbench/shell/Translation.h"

#include <algorithm>

namespace {

// One row of a lookup table: a code as the drive reports it, and the untranslated source text
// shown for it.
struct TCodeName
{
    int code;
    // Marked with QT_TRANSLATE_NOOP so the translation tools collect it; it is translated only
    // when Lookup returns it.
    const char *text;
};

// Finds code in table and returns its translated text, or the translated other when no row
// matches. The search is linear and stops at the first equal code, so a duplicated code would
// always show its first text. A table array binds to the span parameter directly.
QString Lookup(std::span<const TCodeName> table, int code, const char *other)
{
    const auto it = std::find_if(table.begin(), table.end(), [code](const TCodeName &e) { return e.code == code; });
    // other is also a source text, so a fallback such as UnknownValue is translated the same way
    // as a table entry.
    return KassioTest::tr(it != table.end() ? it->text : other);
}

// Fallbacks shared by several lookups; they are kept as source texts so each call translates them
// in the language current at that moment.
const char *const UnknownDocumentType = QT_TRANSLATE_NOOP("KassioTest", "Неизвестный тип документа");
const char *const UnknownValue = QT_TRANSLATE_NOOP("KassioTest", "Неизвестное значение");

// Document types as the drive's status reports its open document. The numbering differs from
// FindDocumentTypes: here a receipt is 0x04 and a shift-close report 0x08, while the find table
// uses 3 and 5. A code must therefore go to the function that matches where it was read.
constexpr TCodeName StatusDocumentTypes[] = {
    {0x00, QT_TRANSLATE_NOOP("KassioTest", "Нет открытого документа")},
    {0x01, QT_TRANSLATE_NOOP("KassioTest", "Отчет о регистрации")},
    {0x02, QT_TRANSLATE_NOOP("KassioTest", "Отчет об открытии смены")},
    {0x04, QT_TRANSLATE_NOOP("KassioTest", "Кассовый чек")},
    {0x08, QT_TRANSLATE_NOOP("KassioTest", "Отчет о закрытии смены")},
    {0x10, QT_TRANSLATE_NOOP("KassioTest", "Отчет о закрытии фискального накопителя")},
    {0x11, QT_TRANSLATE_NOOP("KassioTest", "Бланк строгой отчетности")},
    {0x12, QT_TRANSLATE_NOOP("KassioTest", "Отчет об изменении параметров регистрации в связи с заменой ФН")},
    {0x13, QT_TRANSLATE_NOOP("KassioTest", "Отчет об изменении параметров регистрации")},
    {0x14, QT_TRANSLATE_NOOP("KassioTest", "Кассовый чек коррекции")},
    {0x15, QT_TRANSLATE_NOOP("KassioTest", "Бланк строгой отчетности коррекции")},
    {0x17, QT_TRANSLATE_NOOP("KassioTest", "Отчет о текущем состоянии расчетов")},
};

// Document types by their number in the fiscal archive; FNFindDocumentTypeToStr reads this table.
constexpr TCodeName FindDocumentTypes[] = {
    {0, QT_TRANSLATE_NOOP("KassioTest", "Нет открытого документа")},
    {1, QT_TRANSLATE_NOOP("KassioTest", "Отчет о регистрации")},
    {2, QT_TRANSLATE_NOOP("KassioTest", "Отчет об открытии смены")},
    {3, QT_TRANSLATE_NOOP("KassioTest", "Кассовый чек")},
    {4, QT_TRANSLATE_NOOP("KassioTest", "Бланк строгой отчетности")},
    {5, QT_TRANSLATE_NOOP("KassioTest", "Отчет о закрытии смены")},
    {6, QT_TRANSLATE_NOOP("KassioTest", "Отчет о закрытии фискального накопителя")},
    {7, QT_TRANSLATE_NOOP("KassioTest", "Подтверждение оператора")},
    {11, QT_TRANSLATE_NOOP("KassioTest", "Отчет об изменении параметров регистрации")},
    {21, QT_TRANSLATE_NOOP("KassioTest", "Отчет о текущем состоянии расчетов")},
    {31, QT_TRANSLATE_NOOP("KassioTest", "Кассовый чек коррекции")},
    {41, QT_TRANSLATE_NOOP("KassioTest", "Бланк строгой отчетности")},
};

// Drive error codes for GetFNErrorDescription. The codes are not contiguous: 15, 19 and others
// have no row, and any missing code gets the generic unknown-error text.
constexpr TCodeName FNErrors[] = {
    {1, QT_TRANSLATE_NOOP("KassioTest", "Неизвестная команда, неверный формат посылки или неизвестные параметры")},
    {2, QT_TRANSLATE_NOOP("KassioTest", "Другое состояние ФН")},
    {3, QT_TRANSLATE_NOOP("KassioTest", "Отказ ФН")},
    {4, QT_TRANSLATE_NOOP("KassioTest", "Отказ КС")},
    {5, QT_TRANSLATE_NOOP("KassioTest", "Параметры команды не соответствуют сроку жизни ФН")},
    {6, QT_TRANSLATE_NOOP("KassioTest", "Архив ФН переполнен")},
    {7, QT_TRANSLATE_NOOP("KassioTest", "Неверные дата и/или время")},
    {8, QT_TRANSLATE_NOOP("KassioTest", "Нет запрошенных данных")},
    {9, QT_TRANSLATE_NOOP("KassioTest", "Некорректное значение параметров команды")},
    {10, QT_TRANSLATE_NOOP("KassioTest", "Некорректная команда")},
    {11, QT_TRANSLATE_NOOP("KassioTest", "Неразрешенные реквизиты")},
    {12, QT_TRANSLATE_NOOP("KassioTest", "Дублирование данных")},
    {13, QT_TRANSLATE_NOOP("KassioTest", "Отсутствуют данные, необходимые для корректного учета в ФН")},
    {14, QT_TRANSLATE_NOOP("KassioTest", "Количество позиций в документе превысило допустимый предел")},
    {16, QT_TRANSLATE_NOOP("KassioTest", "Превышение размеров TLV данных")},
    {17, QT_TRANSLATE_NOOP("KassioTest", "Нет транспортного соединения")},
    {18, QT_TRANSLATE_NOOP("KassioTest", "Исчерпан ресурс ФН")},
    {20, QT_TRANSLATE_NOOP("KassioTest", "Ограничение ресурса ФН")},
    {21, QT_TRANSLATE_NOOP("KassioTest", "Исчерпан ресурс Ожидания передачи сообщения")},
    {22, QT_TRANSLATE_NOOP("KassioTest", "Продолжительность смены более 24 часов")},
    {23, QT_TRANSLATE_NOOP("KassioTest", "Некорректные данные о промежутке времени между фискальными документами")},
    {24, QT_TRANSLATE_NOOP("KassioTest", "Некорректный реквизит, переданный ККТ в ФН")},
    {25, QT_TRANSLATE_NOOP("KassioTest", "Реквизит не соответствует установкам при регистрации")},
    {32, QT_TRANSLATE_NOOP("KassioTest", "Ошибка при обработке ответа в ФН")},
    {33, QT_TRANSLATE_NOOP("KassioTest", "Нет связи с ФН. Фатальная ошибка !!!")},
    {35, QT_TRANSLATE_NOOP("KassioTest", "Ошибка сервиса обновления ключей проверки кодов маркировки")},
    {36, QT_TRANSLATE_NOOP("KassioTest", "Неизвестный ответ сервиса обновления ключей проверки")},
    {48, QT_TRANSLATE_NOOP("KassioTest", "ФН не отвечает")},
    {121, QT_TRANSLATE_NOOP("KassioTest", "Ошибка часов")},
    {160, QT_TRANSLATE_NOOP("KassioTest", "Запрещена работа с маркированным товарами")},
    {161, QT_TRANSLATE_NOOP("KassioTest", "Неверная последовательность команд группы Bxh")},
    {162, QT_TRANSLATE_NOOP("KassioTest", "Работа с маркированными товарами временно заблокирована")},
    {163, QT_TRANSLATE_NOOP("KassioTest", "Переполнена таблица хранения КМ")},
    {170, QT_TRANSLATE_NOOP("KassioTest", "В блоке TLV отсутствуют необходимые реквизиты")},
    {172, QT_TRANSLATE_NOOP("KassioTest", "В реквизите 2007 содержится КМ, который ранее не проверялся в ФН")},
};

// Two-state values, like the two tables after it; any other number yields UnknownValue.
constexpr TCodeName DocumentData[] = {
    {0, QT_TRANSLATE_NOOP("KassioTest", "Нет данных документа")},
    {1, QT_TRANSLATE_NOOP("KassioTest", "Получены данные документа")},
};

constexpr TCodeName SessionStates[] = {
    {0, QT_TRANSLATE_NOOP("KassioTest", "Смена закрыта")},
    {1, QT_TRANSLATE_NOOP("KassioTest", "Смена открыта")},
};

constexpr TCodeName VersionTypes[] = {
    {0, QT_TRANSLATE_NOOP("KassioTest", "Отладочная версия")},
    {1, QT_TRANSLATE_NOOP("KassioTest", "Серийная версия")},
};

// ОСУ states as OSUSupportStatusToStr prints them; 255 is a real row here, not the fallback.
constexpr TCodeName OSUStates[] = {
    {0, QT_TRANSLATE_NOOP("KassioTest", "ФН поддерживает ОСУ, функция не активна")},
    {1, QT_TRANSLATE_NOOP("KassioTest", "ФН поддерживает ОСУ, функция активна")},
    {255, QT_TRANSLATE_NOOP("KassioTest", "ФН не поддерживает ОСУ")},
};

// Texts for the first result byte of the key-update command. Rows 0 to 2 name the number of
// updated keys, and 0xFE and 0xFF are the two failure rows.
constexpr TCodeName OKPKeyResults[] = {
    {0, QT_TRANSLATE_NOOP("KassioTest", "Успешно. 0 ключей обновлено")},
    {1, QT_TRANSLATE_NOOP("KassioTest", "Успешно. 1 ключ обновлен")},
    {2, QT_TRANSLATE_NOOP("KassioTest", "Успешно. 2 ключа обновлено")},
    {0xFE, QT_TRANSLATE_NOOP("KassioTest", "Ошибка. См. напечатанное.\r\n Либо не поддерживается данной прошивкой,\r\n либо ключи уже обновлены")},
    {0xFF, QT_TRANSLATE_NOOP("KassioTest", "Нет связи с сервером ОКП")},
};

// In the bit tables, bit is a bit index (0 is the lowest bit), not a mask; callers test each
// entry's index against a value, as TFnReport does.
constexpr TFnBit LifeState[] = {
    {0, QT_TRANSLATE_NOOP("KassioTest", "Проведена настройка ФН")},
    {1, QT_TRANSLATE_NOOP("KassioTest", "Открыт фискальный режим")},
    {2, QT_TRANSLATE_NOOP("KassioTest", "Закрыт фискальный режим")},
    {3, QT_TRANSLATE_NOOP("KassioTest", "Закончена передача фискальных данных в ОФД")},
};

constexpr TFnBit TaxSystems[] = {
    {0, QT_TRANSLATE_NOOP("KassioTest", "ОСН")},
    {1, QT_TRANSLATE_NOOP("KassioTest", "УСН доход")},
    {2, QT_TRANSLATE_NOOP("KassioTest", "УСН доход минус расход")},
    {3, QT_TRANSLATE_NOOP("KassioTest", "ЕНВД")},
    {4, QT_TRANSLATE_NOOP("KassioTest", "ЕСХН")},
    {5, QT_TRANSLATE_NOOP("KassioTest", "Патент")},
};

constexpr TFnBit WorkModes[] = {
    {0, QT_TRANSLATE_NOOP("KassioTest", "Шифрование")},
    {1, QT_TRANSLATE_NOOP("KassioTest", "Автономный режим")},
    {2, QT_TRANSLATE_NOOP("KassioTest", "Автоматический режим")},
    {3, QT_TRANSLATE_NOOP("KassioTest", "Применение в сфере услуг")},
    {4, QT_TRANSLATE_NOOP("KassioTest", "Режим БСО")},
    {5, QT_TRANSLATE_NOOP("KassioTest", "Применение в Интернет")},
    {6, QT_TRANSLATE_NOOP("KassioTest", "ККТ в общественном питании")},
    {7, QT_TRANSLATE_NOOP("KassioTest", "Оптовая торговля с организациями и ИП")},
};

constexpr TFnBit WorkModesEx[] = {
    {0, QT_TRANSLATE_NOOP("KassioTest", "Продажа подакцизного товара")},
    {1, QT_TRANSLATE_NOOP("KassioTest", "Признак проведения азартных игр")},
    {2, QT_TRANSLATE_NOOP("KassioTest", "Признак проведения лотереи")},
    {3, QT_TRANSLATE_NOOP("KassioTest", "Признак установки принтера в автомате")},
    {4, QT_TRANSLATE_NOOP("KassioTest", "Признак торговли маркиров. товарами (1.2)")},
    {5, QT_TRANSLATE_NOOP("KassioTest", "Признак ломбардной деятельности (1.2)")},
    {6, QT_TRANSLATE_NOOP("KassioTest", "Признак страховой деятельности (1.2)")},
    {7, QT_TRANSLATE_NOOP("KassioTest", "ККТ с торговым автоматом (1.2)")},
};

// Short names for the document list, numbered like FindDocumentTypes; there is no row 0, so 0
// falls back to the unknown text.
constexpr TCodeName ShortDocumentTypes[] = {
    {1, QT_TRANSLATE_NOOP("KassioTest", "регистрация ФН")},
    {2, QT_TRANSLATE_NOOP("KassioTest", "откр. смены")},
    {3, QT_TRANSLATE_NOOP("KassioTest", "чек")},
    {4, QT_TRANSLATE_NOOP("KassioTest", "БСО")},
    {5, QT_TRANSLATE_NOOP("KassioTest", "закр. смены")},
    {6, QT_TRANSLATE_NOOP("KassioTest", "закр. фн")},
    {7, QT_TRANSLATE_NOOP("KassioTest", "подтв. оператора")},
    {11, QT_TRANSLATE_NOOP("KassioTest", "изм. парам. регистрации")},
    {21, QT_TRANSLATE_NOOP("KassioTest", "отч. о тек. сост. расч.")},
    {31, QT_TRANSLATE_NOOP("KassioTest", "чек корр.")},
    {41, QT_TRANSLATE_NOOP("KassioTest", "БСО корр.")},
};

// Operation suffixes appended to a receipt's short name; each starts with a space so it can follow
// the type directly.
constexpr TCodeName ShortOperations[] = {
    {1, QT_TRANSLATE_NOOP("KassioTest", " прихода")},
    {2, QT_TRANSLATE_NOOP("KassioTest", " возвр. прихода")},
    {3, QT_TRANSLATE_NOOP("KassioTest", " расхода")},
    {4, QT_TRANSLATE_NOOP("KassioTest", " возвр. расхода")},
};

} // namespace

// Status codes and find codes share the unknown-document fallback but read different tables.
QString FNStatusDocumentTypeToStr(int Code) { return Lookup(StatusDocumentTypes, Code, UnknownDocumentType); }
QString FNFindDocumentTypeToStr(int Code) { return Lookup(FindDocumentTypes, Code, UnknownDocumentType); }

// Builds the short list name: the type's name, then a suffix chosen by type. For example, DocType
// 3 with CheckType 1 gives the receipt name followed by the income suffix, and DocType 5 with
// SessionNumber 12 gives the shift-close name followed by " №12".
QString FNDocumentTypeToStr(int DocType, int CheckType, int SessionNumber)
{
    QString text = Lookup(ShortDocumentTypes, DocType, QT_TRANSLATE_NOOP("KassioTest", "неизв."));
    switch (DocType) {
    case 3:
    case 4:
    case 31:
    case 41:
        // A CheckType outside 1..4 falls back to the empty source text, so the name stays without
        // an operation.
        text += Lookup(ShortOperations, CheckType, "");
        break;
    case 2:
    case 5:
        // SessionNumber is used only for the two shift reports and is ignored for every other
        // type.
        text += QStringLiteral(" №") + QString::number(SessionNumber);
        break;
    // Unknown types and the remaining known ones keep the bare name from the lookup.
    default:
        break;
    }
    return text;
}

QString GetFNErrorDescription(int Code)
{
    return Lookup(FNErrors, Code, QT_TRANSLATE_NOOP("KassioTest", "Неизвестный код ошибки"));
}

QString FNDocumentDataToStr(int Value) { return Lookup(DocumentData, Value, UnknownValue); }
QString FNSessionStateToStr(int Value) { return Lookup(SessionStates, Value, UnknownValue); }
QString FNVersionTypeToStr(int Value) { return Lookup(VersionTypes, Value, UnknownValue); }

// Puts the raw value before its text: 255 gives "255, " and the not-supported text, and an
// unlisted 7 gives "7, " and the unknown-answer text.
QString OSUSupportStatusToStr(int Value)
{
    return QStringLiteral("%1, %2").arg(Value).arg(
        Lookup(OSUStates, Value, QT_TRANSLATE_NOOP("KassioTest", "Неизвестный код ответа")));
}

// The one-argument form names the code by its own decimal, so HexCode(10) gives "0Ah, 10".
QString HexCode(int Code)
{
    return HexCode(Code, QString::number(Code));
}

QString HexCode(int Code, const QString &Name)
{
    // The cast to quint32 keeps a negative code from getting a minus sign: -1 prints as FFFFFFFF.
    const QString hex = QString::number(static_cast<quint32>(Code), 16).toUpper();
    // rightJustified pads to two digits without truncating, so 5 becomes 05h while 0x1234 stays
    // 1234h.
    return QStringLiteral("%1h, %2").arg(hex.rightJustified(2, QLatin1Char('0')), Name);
}

// Reads the 32-bit value as unsigned, so a driver int of -1 prints as 4294967295 instead of a
// negative number.
QString UIntStr(int Value) { return QString::number(static_cast<quint32>(Value)); }

// These spans view static arrays, so they stay valid for the whole run and callers may keep them.
std::span<const TFnBit> LifeStateBits() { return LifeState; }
std::span<const TFnBit> TaxSystemBits() { return TaxSystems; }
std::span<const TFnBit> WorkModeBits() { return WorkModes; }
std::span<const TFnBit> WorkModeExBits() { return WorkModesEx; }
// Translates at call time, like Lookup.
QString BitName(const TFnBit &Bit) { return KassioTest::tr(Bit.name); }

// The key count sits above the two low status bits; for example, Status 0x0B (binary 1011) gives 2
// keys.
int GetKeysCount(int Status) { return Status >> 2; }

// Builds the key-update text from two bytes: ResultCode picks the first line, and Status may add a
// second line.
QString GetUpdateKeysResult(int ResultCode, int Status)
{
    QString text;
    switch (ResultCode) {
    case 0:
        // Only a zero result reports the key count taken from Status.
        text = KassioTest::tr("ОБНОВЛЕНО КЛЮЧЕЙ: %1, ОШИБОК НЕТ").arg(GetKeysCount(Status));
        break;
    case 254:
        text = KassioTest::tr("Обновление не требуется");
        break;
    case 255:
        text = KassioTest::tr("НЕТ СВЯЗИ");
        break;
    // Any other result code is read as a drive error code.
    default:
        text = GetFNErrorDescription(ResultCode);
        break;
    }
    // Either of the two low bits marks a failed update, and bit 1 picks the longer text that sends
    // the user to technical support. Status 0x06 gives 1 key and the support text; 0x05 gives 1
    // key and the short text.
    if (Status & 0x03) {
        // Because of this \r\n break, callers must allow for a two-line result.
        text += QStringLiteral("\r\n");
        text += (Status & 0x02)
            ? KassioTest::tr("Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки")
            : KassioTest::tr("Обновление ключей проверки не выполнено.");
    }
    return text;
}

// quint8 limits the value to 0..255, so the fallback covers 3 through 0xFD.
QString UpdateOKPKeysResultToStr(quint8 Value)
{
    return Lookup(OKPKeyResults, Value, QT_TRANSLATE_NOOP("KassioTest", "Неизвестный ответ"));
}
