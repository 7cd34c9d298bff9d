// The page "Состояние ФН" driven through its widgets against the built-in
// emulator: each report's lines for a known drive, the drive's errors in the
// result panel, the number fields, the confirmation before closing the fiscal
// mode and saving the memo.
#include "FnFixture.h"
#include "BenchFixture.h"

#include "testbench/pages/fn/FNForm.h"
#include "testbench/shell/SaveFileDialog.h"

#include <QProcess>

using namespace emu;

// Drives the fiscal drive status page as a Qt Test case: QObject makes its private slots the
// runner's test functions, and BenchPageFixture<TfmFN> supplies the register, window and widget
// helpers. Qt Test calls initTestCase once, then init before and cleanup after each test function
// and each data row, so every case starts from StartFresh with the window open and ends with
// Finish. A typical case first fiscalizes the register through fnfixture, then fills fields and
// clicks buttons by object name. It then compares the memo, the result panel and the message boxes
// the fixture recorded. Each function ending in _data declares columns and rows that its namesake
// reads back with QFETCH.
class TestFnPage : public QObject, BenchPageFixture<TfmFN>
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void findDocument_data();
    void findDocument();
    void statusOfFiscalizedDrive();
    void driveErrorsEndSilently_data();
    void driveErrorsEndSilently();
    void numberFields_data();
    void numberFields();
    void sessionAndReportButtons();
    void keyUpdateWithoutLink();
    void closeFiscalMode_data();
    void closeFiscalMode();
    void freeMemoryResource_data();
    void freeMemoryResource();
    void updateOKPKeys();
    void versionExpiryAndQrCode();
    void countersSyncKeepsMemo();
    void saveAsWritesLines();
    void englishCatalogue();
    void kassioCallPrintsTheSignUnsigned();
};

void TestFnPage::initTestCase()
{
    // Set once, before any test, and kept for the whole run; the Russian expectations below are
    // written against this default, e.g. the sum 1234,50 with a comma.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestFnPage::init()
{
    // A failing QVERIFY here fails the current test and skips its body, so no case runs on a state
    // that StartFresh rejected.
    QVERIFY(StartFresh());
    OpenWindow();
}

void TestFnPage::cleanup()
{
    // Runs after every row, failed ones included, so a test that returns early still leaves
    // nothing behind.
    Finish();
}

void TestFnPage::findDocument_data()
{
    // The number is typed into the document field; expected is the whole memo with one trailing
    // newline, which the test supplies because the memo text lacks it.
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    // Each bit-field value expands into one line per bit, in the listed order. For example, tax
    // code 3 = 1 + 2 marks the first two tax lines [да], and mode 33 = 32 + 1 marks the first and
    // sixth mode lines. Extended flags 9 = 8 + 1 mark the first and fourth lines.
    QTest::newRow("registration") << 1 << QString::fromUtf8(
               " Тип фиск. документа     : 1, Отчет о регистрации\n"
               " Получена ли квитанция из ОФД: [да]\n"
               " Дата                    : 14.03.2026 09:00:00\n"
               " Номер ФД                : 1\n"
               " Фискальный признак      : 111111111\n"
               " ИНН                     : 7701234567\n"
               " ИНН ОФД                 : 7709876543\n"
               " Рег. номер ККТ          : 0000000001012345\n"
               " Код сист. налогообложения: 3\n"
               "   ОСН                                   : [да]\n"
               "   УСН доход                             : [да]\n"
               "   УСН доход минус расход                : [нет]\n"
               "   ЕНВД                                  : [нет]\n"
               "   ЕСХН                                  : [нет]\n"
               "   Патент                                : [нет]\n"
               " Режим работы            : 33\n"
               "   Шифрование                            : [да]\n"
               "   Автономный режим                      : [нет]\n"
               "   Автоматический режим                  : [нет]\n"
               "   Применение в сфере услуг              : [нет]\n"
               "   Режим БСО                             : [нет]\n"
               "   Применение в Интернет                 : [да]\n"
               " Расширенные признаки работы ККТ: 9\n"
               "   Продажа подакцизного товара           : [да]\n"
               "   Признак проведения азартных игр       : [нет]\n"
               "   Признак проведения лотереи            : [нет]\n"
               "   Признак установки принтера в автомате : [да]\n");
    QTest::newRow("session open") << 2 << QString::fromUtf8(
               " Тип фиск. документа     : 2, Отчет об открытии смены\n"
               " Получена ли квитанция из ОФД: [да]\n"
               " Дата                    : 14.03.2026 09:01:00\n"
               " Номер ФД                : 2\n"
               " Фискальный признак      : 222222222\n"
               " Номер смены             : 1\n");
    // 3000000000 is above 2^31 - 1 = 2147483647, so the sign is expected in unsigned form, not as
    // a negative number.
    QTest::newRow("receipt, sign with the top bit") << 3 << QString::fromUtf8(
               " Тип фиск. документа     : 3, Кассовый чек\n"
               " Получена ли квитанция из ОФД: [нет]\n"
               " Дата                    : 14.03.2026 10:30:00\n"
               " Номер ФД                : 3\n"
               " Фискальный признак      : 3000000000\n"
               " Тип операции            : 1\n"
               " Сумма операции          : 1234,50\n");
    // Only the five common lines: this document type adds no block of its own.
    QTest::newRow("operator confirmation: no block") << 4 << QString::fromUtf8(
               " Тип фиск. документа     : 7, Подтверждение оператора\n"
               " Получена ли квитанция из ОФД: [нет]\n"
               " Дата                    : 14.03.2026 10:31:00\n"
               " Номер ФД                : 4\n"
               " Фискальный признак      : 444444444\n");
    // The reason mask 2147483649 is 2^31 + 1, so exactly two flag lines read [да], and the highest
    // bit also tests the unsigned range.
    QTest::newRow("re-registration with reasons") << 5 << QString::fromUtf8(
               " Тип фиск. документа     : 11, Отчет об изменении параметров регистрации\n"
               " Получена ли квитанция из ОФД: [нет]\n"
               " Дата                    : 14.03.2026 11:00:00\n"
               " Номер ФД                : 5\n"
               " Фискальный признак      : 555555555\n"
               " ИНН                     : 7701234567\n"
               " ИНН ОФД                 : 7709876543\n"
               " Рег. номер ККТ          : 0000000001012345\n"
               " Код сист. налогообложения: 3\n"
               "   ОСН                                   : [да]\n"
               "   УСН доход                             : [да]\n"
               "   УСН доход минус расход                : [нет]\n"
               "   ЕНВД                                  : [нет]\n"
               "   ЕСХН                                  : [нет]\n"
               "   Патент                                : [нет]\n"
               " Режим работы            : 33\n"
               "   Шифрование                            : [да]\n"
               "   Автономный режим                      : [нет]\n"
               "   Автоматический режим                  : [нет]\n"
               "   Применение в сфере услуг              : [нет]\n"
               "   Режим БСО                             : [нет]\n"
               "   Применение в Интернет                 : [да]\n"
               " Расширенные признаки работы ККТ: 9\n"
               "   Продажа подакцизного товара           : [да]\n"
               "   Признак проведения азартных игр       : [нет]\n"
               "   Признак проведения лотереи            : [нет]\n"
               "   Признак установки принтера в автомате : [да]\n"
               " Код причины перерегистрации: 4\n"
               " Код причины изменения сведений о ККТ: 2147483649\n"
               "   Замена фискального накопителя         : [да]\n"
               "   Иные причины                          : [да]\n");
    // The date of the first unconfirmed document is that of the receipt, document 3, the first one
    // with [нет] for the OFD ticket.
    QTest::newRow("calculation state report") << 6 << QString::fromUtf8(
               " Тип фиск. документа     : 21, Отчет о текущем состоянии расчетов\n"
               " Получена ли квитанция из ОФД: [нет]\n"
               " Дата                    : 14.03.2026 11:01:00\n"
               " Номер ФД                : 6\n"
               " Фискальный признак      : 666666666\n"
               " Кол-во неподтвержд. документов: 3\n"
               " Дата 1-го неподтвержд. документа: 14.03.2026 10:30:00\n");
}

void TestFnPage::findDocument()
{
    QFETCH(int, number);
    QFETCH(QString, expected);
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    Edit("edtDocumentNumber")->setText(QString::number(number));
    Click("btnFNFindDocument");
    QCOMPARE(MemoText() + QLatin1Char('\n'), expected);
    // A panel starting with "(0) " means the drive returned result code 0.
    QVERIFY(ResultPanel().startsWith(QStringLiteral("(0) ")));
}

void TestFnPage::statusOfFiscalizedDrive()
{
    // Checked before fiscalizing: the title comes from the page alone.
    QCOMPARE(FPage->windowTitle(), QStringLiteral("Состояние ФН"));
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    Click("btnFNGetStatus");
    QStringList lines = MemoText().split(QLatin1Char('\n'));
    // Index 12 sits between the warning flags and the drive number. After it is taken out, the 14
    // remaining lines, joined and given a trailing newline, must equal the expected text.
    QCOMPARE(lines.size(), 15);
    // The drive's clock runs: its line is checked for its form only.
    const QString clock = lines.takeAt(12);
    QVERIFY2(QRegularExpression(QStringLiteral("^ Дата и время ФН         : \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                 .match(clock)
                 .hasMatch(),
             qPrintable(clock));
    const QString expected = QString::fromUtf8(
        " ----------------------------------------\n"
        " Состояние фазы жизни    : 03h, 3\n"
        " ----------------------------------------\n"
        "   Проведена настройка ФН: [да]\n"
        "   Открыт фискальный режим: [да]\n"
        "   Закрыт фискальный режим: [нет]\n"
        "   Закончена передача фискальных данных в ОФД: [нет]\n"
        " ----------------------------------------\n"
        " Текущий документ        : 00h, Нет открытого документа\n"
        " Данные документа        : 00h, Нет данных документа\n"
        " Состояние смены         : 00h, Смена закрыта\n"
        // The fixture's documents wait for the OFD since March: overdue.
        " Флаги предупреждения    : 08h, 8\n"
        " Номер ФН                : 9999000000000001\n"
        " Номер последнего ФД     : 6\n");
    QCOMPARE(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), expected);
}

// A non-zero result ends the handler without a box; the panel shows it and
// the memo stays empty.
void TestFnPage::driveErrorsEndSilently_data()
{
    // A model of 0 keeps the register as StartFresh left it, and a non-zero model factory-resets
    // it first. Fiscal says whether the fixture fiscalizes the drive, number goes into the
    // document field, and panel is the exact expected result text.
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("fiscal");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("panel");
    QTest::newRow("document not found") << 0 << true << "99" << "btnFNFindDocument" << "(8) Нет запрошенных данных";
    // The drive is not fiscalized here, so opening a session gets code 2.
    QTest::newRow("session before fiscalization") << 0 << false << "0" << "btnFNOpenSession" << "(2) Другое состояние ФН";
    // Document 2 is the session-open report; asking for its QR code gets code 9.
    QTest::newRow("QR code of a report") << 0 << true << "2" << "btnFNReadFiscalBarcode"
                                        << "(9) Некорректное значение параметров команды";
    QTest::newRow("success-only without a drive") << 110 << false << "0" << "btnFNGetImplementation"
                                                  << "(55) Команда не поддерживается в данной реализации ККТ";
    QTest::newRow("status without a drive") << 110 << false << "0" << "btnFNGetStatus"
                                            << "(55) Команда не поддерживается в данной реализации ККТ";
}

void TestFnPage::driveErrorsEndSilently()
{
    QFETCH(int, model);
    QFETCH(bool, fiscal);
    QFETCH(QString, number);
    QFETCH(QString, button);
    QFETCH(QString, panel);
    if (model)
        QVERIFY(Register()->factoryReset(model));
    if (fiscal)
        QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    Edit("edtDocumentNumber")->setText(number);
    // Click takes a C string: the QByteArray from toLatin1 lives until the end of this statement,
    // long enough for the call.
    Click(button.toLatin1().constData());
    QCOMPARE(ResultPanel(), panel);
    QCOMPARE(MemoText(), QString());
    // All three checks together make up "silent": the error shows only in the panel, with an empty
    // memo and no box.
    QVERIFY(FMessages.isEmpty());
}

void TestFnPage::numberFields_data()
{
    // With conversionError set, the text must raise one critical box quoting it and send nothing.
    // Otherwise the drive's answer must appear in the panel.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("conversionError");
    QTest::addColumn<QString>("panel");
    // The dot gets past the typing filter, so the conversion itself rejects 1.5.
    QTest::newRow("dot") << "1.5" << true << "";
    QTest::newRow("empty") << "" << true << "";
    // A document number is unsigned 32-bit: above 2^31 it still reaches the drive.
    QTest::newRow("above 2^31") << "3000000000" << false << "(8) Нет запрошенных данных";
    // 4294967296 = 2^32 is one past the unsigned 32-bit maximum 4294967295, so it fails in
    // conversion and never reaches the drive.
    QTest::newRow("above 2^32") << "4294967296" << true << "";
}

void TestFnPage::numberFields()
{
    QFETCH(QString, text);
    QFETCH(bool, conversionError);
    QFETCH(QString, panel);
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    // Typing is limited to digits and '.'.
    Edit("edtDocumentNumber")->clear();
    QTest::keyClicks(Edit("edtDocumentNumber"), QStringLiteral("1a-2"));
    // The letter and the minus are dropped, leaving "12".
    QCOMPARE(Edit("edtDocumentNumber")->text(), QStringLiteral("12"));

    FWindow->findChild<QLineEdit *>(QStringLiteral("edtResult"))->setText(QStringLiteral("untouched"));
    Edit("edtDocumentNumber")->setText(text);
    Click("btnFNFindDocument");
    if (conversionError) {
        QCOMPARE(FMessages.size(), 1);
        QCOMPARE(FMessages.at(0).kind, TMessageKind::Critical);
        // The box text must hold the rejected input in double quotes, e.g. "1.5".
        QVERIFY2(FMessages.at(0).text.contains(QStringLiteral("\"%1\"").arg(text)), qPrintable(FMessages.at(0).text));
        QCOMPARE(Driver()->ResultCode, 0); // nothing was sent
    } else {
        QVERIFY(FMessages.isEmpty());
        QCOMPARE(ResultPanel(), panel);
    }
}

void TestFnPage::sessionAndReportButtons()
{
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    // Each operation takes two clicks, a begin step and then the operation itself.
    Click("btnFNBeginOpenSessioin");
    Click("btnFNOpenSession");
    QCOMPARE(MemoText(), QStringLiteral("Состояние обновления ключей:\nОБНОВЛЕНО КЛЮЧЕЙ: 2, ОШИБОК НЕТ"));
    Click("btnFNGetCurrentSessionParams");
    // The fixture's drive has already had session 1, so this one is 2; state 1 with receipt 0 is
    // the freshly opened session.
    QCOMPARE(MemoText(), QStringLiteral(" Номер смены             : 2\n"
                                        " Состояние смены         : 1\n"
                                        " Номер чека              : 0"));
    Click("btnFNBeginCloseSession");
    Click("btnFNCloseSession");
    QCOMPARE(Register()->snapshot().ecrMode, 4);

    Click("btnBeginCalculationStateReport");
    Click("btnBuildCalculationStateReport");
    const FiscalDrive fn = FiscalDrive::load(Register()->snapshot(), QDateTime::currentDateTime());
    // The fixture ends at document 6; the session open makes 7, the close 8 and this report 9.
    QCOMPARE(fn.lastDocumentNumber(), 9u);
    // The six unconfirmed documents are 3 to 8, the first dated at the receipt's 10:30. The
    // report's sign is read back from the drive's last document, as the test does not fix it.
    QCOMPARE(MemoText(), QStringLiteral(" Номер ФД                : 9\n"
                                        " Фискальный признак      : %1\n"
                                        " Кол-во неподтвержденных документов: 6\n"
                                        " Дата первого неподтвержденного документа: 14.03.2026 10:30:00")
                             .arg(fn.documents.back().fiscalSign));

    // The next session has nothing to update.
    Click("btnFNOpenSession");
    QCOMPARE(MemoText(), QStringLiteral("Состояние обновления ключей:\nОбновление не требуется"));
}

void TestFnPage::keyUpdateWithoutLink()
{
    // ChangeDrive hands the drive to the lambda for editing; here it is fiscalized and its OKP
    // link is turned off, so the key update at session open reports no connection.
    QVERIFY(fnfixture::ChangeDrive(*Register(), [](FiscalDrive &fn) {
        fnfixture::Fiscalize(fn);
        fn.okpLink = false;
    }));
    Click("btnFNOpenSession");
    QCOMPARE(MemoText(), QStringLiteral("Состояние обновления ключей:\nНЕТ СВЯЗИ"));
}

void TestFnPage::closeFiscalMode_data()
{
    // Confirm sets FAnswer, the button the fixture returns for the confirmation box.
    QTest::addColumn<bool>("confirm");
    QTest::newRow("declined") << false;
    QTest::newRow("confirmed") << true;
}

void TestFnPage::closeFiscalMode()
{
    QFETCH(bool, confirm);
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    // Reading the serial first puts known text in the memo, so a declined close can be shown to
    // leave it as it was.
    Click("btnFNGetSerial");
    const QString memoBefore = MemoText();
    FAnswer = confirm ? QMessageBox::Ok : QMessageBox::Cancel;

    Click("btnFNCloseFiscalMode");
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.at(0).kind, TMessageKind::Warning);
    QCOMPARE(FMessages.at(0).title, QStringLiteral("Закрытие фискального режима?"));
    // The two sentences are joined by \r\n, and the comparison keeps that pair.
    QCOMPARE(FMessages.at(0).text, QStringLiteral("Вы уверены, что хотите произвести закрытие фискального режима?\r\n"
                                                  "Данное действие необратимо."));
    const FiscalDrive fn = FiscalDrive::load(Register()->snapshot(), QDateTime::currentDateTime());
    if (!confirm) {
        // Declined: no document is added past 6 and the drive stays in the fiscal phase.
        QCOMPARE(fn.lastDocumentNumber(), 6u);
        QCOMPARE(fn.lifeState, fnphase::Fiscal);
        QCOMPARE(MemoText(), memoBefore);
        return;
    }
    QCOMPARE(fn.lifeState, fnphase::Closed);
    // Confirmed: the close writes document 7, and its sign is taken from the drive after the fact.
    QCOMPARE(MemoText(), QStringLiteral(" Номер ФД                : 7\n"
                                        " Фискальный признак      : %1")
                             .arg(fn.documents.back().fiscalSign));
}

void TestFnPage::freeMemoryResource_data()
{
    // A negative fill means no notification storage, and then the percentage line is absent. A
    // positive one is a byte count in a 100-byte store, so 37 bytes give 37 %.
    QTest::addColumn<int>("fill");
    QTest::addColumn<QString>("expected");
    const QString resources = QStringLiteral(" Ресурс данных 5 летнего хранения: 249994 документов\n"
                                             " Ресурс данных 30 дневного хранения: 511 Кб");
    QTest::newRow("no notification storage") << -1 << resources;
    QTest::newRow("37 %") << 37
                          << resources
            + QStringLiteral("\n Процент заполнения оласти хранения увед. о реализации маркир. товара: 37 %");
}

void TestFnPage::freeMemoryResource()
{
    QFETCH(int, fill);
    QFETCH(QString, expected);
    QVERIFY(fnfixture::ChangeDrive(*Register(), [fill](FiscalDrive &fn) {
        fnfixture::Fiscalize(fn);
        // A store of 100 bytes holding 'fill' of them, or none at all.
        fn.marking.capacity = fill < 0 ? 0 : 100;
        // With fill 0 the store exists but stays empty; no row here uses that case.
        if (fill > 0)
            fn.marking.notifications.push_back({1, QDateTime(), QByteArray(fill, '\x01')});
    }));
    Click("btnFNGetFreeMemoryResource");
    QCOMPARE(MemoText(), expected);
}

void TestFnPage::updateOKPKeys()
{
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    Click("btnFNUpdateOKPKeys");
    // The first update succeeds with two keys; the second, right after it, gets the error text.
    QCOMPARE(MemoText(), QStringLiteral("Результат обновления ключей ОКП: \nУспешно. 2 ключа обновлено"));
    Click("btnFNUpdateOKPKeys");
    QCOMPARE(MemoText(), QStringLiteral("Результат обновления ключей ОКП: \n"
                                        "Ошибка. См. напечатанное.\n"
                                        " Либо не поддерживается данной прошивкой,\n"
                                        " либо ключи уже обновлены"));
    QVERIFY(fnfixture::ChangeDrive(*Register(), [](FiscalDrive &fn) { fn.okpLink = false; }));
    Click("btnFNUpdateOKPKeys");
    QCOMPARE(MemoText(), QStringLiteral("Результат обновления ключей ОКП: \nНет связи с сервером ОКП"));
}

void TestFnPage::versionExpiryAndQrCode()
{
    QVERIFY(fnfixture::ChangeDrive(*Register(), [](FiscalDrive &fn) {
        fnfixture::Fiscalize(fn);
        // Software type 2 has no name of its own, so it prints as 02h with the unknown-value text.
        fn.softVersion = QStringLiteral("fn test 1");
        fn.softType = 2;
        fn.expiry = QDateTime(QDate(2029, 3, 14), QTime(0, 0));
        fn.registrationsDone = 2;
    }));
    Click("btnFNGetVersion");
    QCOMPARE(MemoText(), QStringLiteral(" Версия ПО ФН            : fn test 1\n"
                                        " Тип ПО ФН               : 02h, Неизвестное значение"));
    Click("btnFNGetExpirationTime");
    // Remaining plus done makes 30: 28 left after the 2 set here.
    QCOMPARE(MemoText(), QStringLiteral(" Срок действия ФН        : 14.03.2029 00:00:00\n"
                                        " Кол-во оставшихся отчетов о перерегистрации: 28\n"
                                        " Выполнено отчетов о перерегистрации: 2"));
    Click("btnFNGetImplementation");
    QCOMPARE(MemoText(), QStringLiteral(" Исполнение ФН:          : ФН-1.2 эмулятор"));
    Edit("edtDocumentNumber")->setText(QStringLiteral("3"));
    Click("btnFNReadFiscalBarcode");
    // The QR string is built from document 3. The time is 14.03.2026 10:30 as 20260314T1030, and
    // the sum is 1234.50 with a dot, not the memo's comma. Then come the drive number, i=3 for the
    // document, the unsigned sign and n=1, the receipt's operation type.
    QCOMPARE(MemoText(), QStringLiteral("t=20260314T1030&s=1234.50&fn=9999000000000001&i=3&fp=3000000000&n=1"));
}

void TestFnPage::countersSyncKeepsMemo()
{
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    Click("btnFNGetSerial");
    Click("btnFNCountersSync");
    // The sync leaves the serial-number text from the previous click in the memo.
    QCOMPARE(MemoText(), QStringLiteral(" Номер ФН                : 9999000000000001"));
    // Neither does a failing call clear it or raise anything.
    QVERIFY(Register()->injectFault(QStringLiteral("FNCountersSync"), 3, 1));
    Click("btnFNCountersSync");
    QCOMPARE(MemoText(), QStringLiteral(" Номер ФН                : 9999000000000001"));
    QCOMPARE(ResultPanel(), QStringLiteral("(3) Отказ ФН"));
    QVERIFY(FMessages.isEmpty());
}

void TestFnPage::saveAsWritesLines()
{
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    Click("btnFNGetVersion");
    const QString path = FHome->filePath(QStringLiteral("report.txt"));
    QString offered;
    // The chooser records the filter the page offers and returns a fixed path in the test's home
    // folder.
    SetSaveFileChooser([&](QWidget *, const QString &filter) {
        offered = filter;
        return path;
    });
    Click("btnSaveAs");
    // Resetting the chooser keeps a capturing lambda from outliving the locals it refers to.
    SetSaveFileChooser({});
    QVERIFY2(offered.startsWith(QStringLiteral("Текстовые файлы (*.txt)")), qPrintable(offered));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // This is the emulator's own version, as this test does not change the drive. Every line, the
    // last included, ends in \r\n in the written file.
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral(" Версия ПО ФН            : fn v.2.41 emul\r\n"
                                                               " Тип ПО ФН               : 00h, Отладочная версия\r\n"));
    file.close();

    // Cancelling writes nothing.
    QFile::remove(path);
    // An empty path stands for a cancelled dialog.
    SetSaveFileChooser([](QWidget *, const QString &) { return QString(); });
    Click("btnSaveAs");
    SetSaveFileChooser({});
    QVERIFY(!QFile::exists(path));
}

// In English the page and its report come from the catalogue, the
// multi-line texts included.
void TestFnPage::englishCatalogue()
{
    // The window is closed before the switch and reopened after it, so the page is built with the
    // English texts.
    CloseWindow();
    SwitchLanguage(QStringLiteral("EN"));
    OpenWindow();
    QCOMPARE(FPage->windowTitle(), QStringLiteral("FN status"));
    QCOMPARE(Button("btnFNCloseFiscalMode")->text(), QStringLiteral("Close fiscal mode"));
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));

    Edit("edtDocumentNumber")->setText(QStringLiteral("4"));
    Click("btnFNFindDocument");
    // Only the first two lines are compared: the document type and the ticket line.
    QCOMPARE(MemoText().section(QLatin1Char('\n'), 0, 1),
             QStringLiteral(" Fiscal document type    : 7, Operator confirmation\n"
                            " OFD ticket received     : [no]"));
    FAnswer = QMessageBox::Cancel;
    Click("btnFNCloseFiscalMode");
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.at(0).text, QStringLiteral("Are you sure you want to close the fiscal mode?\r\nThis cannot be undone."));
    FAnswer = QMessageBox::Ok;
    // Marking the keys as updated just now makes the update take the error path, so its multi-line
    // English text is checked.
    QVERIFY(fnfixture::ChangeDrive(*Register(), [](FiscalDrive &fn) { fn.keysUpdated = QDateTime::currentDateTime(); }));
    Click("btnFNUpdateOKPKeys");
    QCOMPARE(MemoText(), QStringLiteral("OKP key update result: \n"
                                        "Error. See the printout.\n"
                                        " Either not supported by this firmware,\n"
                                        " or the keys are already updated"));
}

// kassio-call shows a fiscal sign as the document does: 3000000000 has the
// top bit set and is no negative number.
void TestFnPage::kassioCallPrintsTheSignUnsigned()
{
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    QProcess call;
    // The tool gets the emulator's default state file with --state, then a property assignment, a
    // method name and the property to print.
    call.start(QStringLiteral(KASSIO_CALL_BIN), {"--state", emu::EmulatedRegister::defaultStateFile(),
                                                 "DocumentNumber=3", "FNFindDocument", "FiscalSign"});
    // waitForFinished returns false if the process does not finish within 60 seconds or fails to
    // start.
    QVERIFY(call.waitForFinished(60000));
    QCOMPARE(call.exitCode(), 0);
    const QString printed = QString::fromUtf8(call.readAllStandardOutput());
    QVERIFY2(printed.contains(QStringLiteral("FiscalSign: 3000000000\n")), qPrintable(printed));
}

// Generates a main that creates the application object and runs the private slots in declaration
// order.
QTEST_MAIN(TestFnPage)
#include "tst_fnpage.moc"
