// The page "Фискализация ФН" driven through its widgets against the built-in
// emulator: registration of a new drive and what the status page then shows,
// re-registrations, the read-backs, the input errors and the drive's refusals.
#include "FnFixture.h"
#include "BenchFixture.h"

#include "common/ReasonCodesDialog.h"
#include "common/ReasonCodesTestBench.h"
#include "testbench/pages/fn/FNFiscalization.h"
#include "testbench/pages/fn/FNForm.h"

#include <QComboBox>
#include <QJsonArray>

using namespace emu;

namespace {

// The user INN of a legal entity: 10 digits, which cbINNType index 1 requires.
const QString Inn = QStringLiteral("7701234567");
// A 16-digit registration number; FillRegistration pads it with blanks to show that the drive
// keeps it trimmed.
const QString Rnm = QStringLiteral("0000000001012345");

} // namespace

class TestFnFiscalization : public QObject, BenchPageFixture<TfmFNFiscalization, TfmFN>
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void registrationOnNewDrive();
    void secondRegistrationRefused();
    void reregistration_data();
    void reregistration();
    void reregistrationBeforeRegistration();
    void inputErrors_data();
    void inputErrors();
    void driveRefusesBadData_data();
    void driveRefusesBadData();
    void documentAndTagReadBacks();
    void failedReadShowsNoStaleData();
    void resultLoadsControlsAndKeepsEnvd();
    void ofdInnFromTableWhenResultHasNone();
    void timeoutRaisedAndRestored_data();
    void timeoutRaisedAndRestored();
    void reasonSetNotWrittenBeforeFfd12();
    void osuSupportWarning_data();
    void osuSupportWarning();
    void reasonDialogKeepsBit31();
    void beginReportOpensDocument();
    void replacementDriveReport();
    void sentTagGoesIntoDocument();
    void englishCatalogue();

private:
    // Reads one field of row 1 of the model's FN table. The table number comes from the model's
    // parameter 72, so models that keep this table elsewhere are read correctly. An absent value
    // gives an invalid QVariant, and toLongLong of that is 0.
    QVariant FsTableValue(int field) const
    {
        const RegisterState s = Register()->snapshot();
        const ModelDef *m = findModel(s.modelId);
        int table = 0;
        for (const ModelParamDef &p : m->params)
            if (p.number == 72)
                table = p.value.toInt();
        const auto it = s.tableValues.find({table, 1, field});
        return it == s.tableValues.end() ? QVariant() : it->second;
    }
    // The page's registration data: a legal entity, ОСН, encryption.
    void FillRegistration()
    {
        // Index 1 is the legal entity, whose INN must have 10 digits, as inputErrors shows.
        Control<QComboBox>("cbINNType")->setCurrentIndex(1);
        Edit("edtINN")->setText(Inn);
        // The blanks are trimmed before the number reaches the drive, which registrationOnNewDrive
        // checks.
        Edit("edtKKTRegistrationNumber")->setText(QStringLiteral(" ") + Rnm + QStringLiteral(" "));
        // These set bit 0 of the tax set and bit 0 of the mode, so the result shows tax code 1 and
        // mode 1.
        Box("chbTax0")->setChecked(true);
        Box("chbWorkmode0")->setChecked(true);
    }
    // A failed QCOMPARE here returns only from this helper: the test is already marked as failed,
    // but the caller's following lines still run.
    void Register_()
    {
        FillRegistration();
        Click("btnFNFiscalization");
        QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    }
};

void TestFnFiscalization::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestFnFiscalization::init()
{
    QVERIFY(StartFresh());
    OpenWindow();
}

void TestFnFiscalization::cleanup()
{
    Finish();
}

void TestFnFiscalization::registrationOnNewDrive()
{
    QCOMPARE(FPage->windowTitle(), QStringLiteral("Фискализация ФН"));
    QCOMPARE(Drive().lifeState, fnphase::Ready);
    // Extended-mode bit 2 gives 4 in field 21 of the FN table and "Расширенные признаки работы
    // ККТ: 4" in the result below.
    Box("chkWorkModeEx2")->setChecked(true); // lottery: written to the FN table before the report
    // The extended reason set 5 goes to field 22 of the same table.
    Edit("edtReasonCodeEx")->setText(QStringLiteral("5"));
    Register_();
    const FiscalDrive fn = Drive();
    QCOMPARE(fn.lifeState, fnphase::Fiscal);
    // StartFresh leaves a new drive, so the registration report is its first and only document.
    QCOMPARE(fn.documents.size(), std::size_t(1));
    QCOMPARE(fn.unsentCount(), 1); // the OFD queue has the report
    QCOMPARE(fn.registrationsDone, 1);
    const FnDocument &d = fn.documents.front();
    QCOMPARE(d.type, fdtype::Registration);
    QCOMPARE(d.tag(fntag::RegistrationNumber).toString(), Rnm); // blanks trimmed
    QCOMPARE(FsTableValue(21).toLongLong(), qint64(4));
    QCOMPARE(FsTableValue(22).toLongLong(), qint64(5)); // FFD 1.2 register
    QCOMPARE(MemoText(), QStringLiteral(" Сформировать отчет о регистрации ККТ\n"
                                        " ----------------------------------------\n"
                                        " Номер ФД                : 1\n"
                                        " Фискальный признак      : %1")
                             .arg(d.fiscalSign));

    Click("btnFNGetFiscalizationResult");
    // The date and time come from the report itself, and the OFD INN is blank because the FN table
    // held none.
    const QString expected = QStringLiteral(
        " Запрос итогов фискализации ФН\n"
        " ----------------------------------------\n"
        " ИНН                     : 7701234567\n"
        " ИНН ОФД                 : \n"
        " Рег. номер ККТ          : 0000000001012345\n"
        " Код сист. налогообложения: 1\n"
        "   ОСН                                   : [да]\n"
        "   УСН доход                             : [нет]\n"
        "   УСН доход минус расход                : [нет]\n"
        "   ЕНВД                                  : [нет]\n"
        "   ЕСХН                                  : [нет]\n"
        "   Патент                                : [нет]\n"
        " Режим работы            : 1\n"
        "   Шифрование                            : [да]\n"
        "   Автономный режим                      : [нет]\n"
        "   Автоматический режим                  : [нет]\n"
        "   Применение в сфере услуг              : [нет]\n"
        "   Режим БСО                             : [нет]\n"
        "   Применение в Интернет                 : [нет]\n"
        "   ККТ в общественном питании            : [нет]\n"
        "   Оптовая торговля с организациями и ИП : [нет]\n"
        " Расширенные признаки работы ККТ: 4\n"
        "   Продажа подакцизного товара           : [нет]\n"
        "   Признак проведения азартных игр       : [нет]\n"
        "   Признак проведения лотереи            : [да]\n"
        "   Признак установки принтера в автомате : [нет]\n"
        "   Признак торговли маркиров. товарами (1.2): [нет]\n"
        "   Признак ломбардной деятельности (1.2) : [нет]\n"
        "   Признак страховой деятельности (1.2)  : [нет]\n"
        "   ККТ с торговым автоматом (1.2)        : [нет]\n"
        " Дата                    : %1\n"
        " Время                   : %2\n"
        " Код причины перерегистрации: 0, \n"
        " Код причины изменения сведений о ККТ: 0\n"
        " Номер ФД                : 1\n"
        " Фискальный признак      : %3")
                               .arg(d.time.toString(QStringLiteral("dd.MM.yyyy")), d.time.toString(QStringLiteral("hh:mm:ss")))
                               .arg(d.fiscalSign);
    QCOMPARE(MemoText(), expected);

    // The status page sees the drive in fiscal mode with the report as its last document.
    auto *status = FWindow->Pages().PageByClass<TfmFN>();
    // The status page is opened through the same window, so it queries the same driver and drive.
    FWindow->SetPage(status);
    status->findChild<QPushButton *>(QStringLiteral("btnFNGetStatus"))->click();
    const QString text = status->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText();
    // Phase 3 is the fiscal mode that the registration entered.
    QVERIFY2(text.contains(QStringLiteral(" Состояние фазы жизни    : 03h, 3\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("   Открыт фискальный режим: [да]\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(" Номер последнего ФД     : 1")), qPrintable(text));
    status->findChild<QLineEdit *>(QStringLiteral("edtDocumentNumber"))->setText(QStringLiteral("1"));
    status->findChild<QPushButton *>(QStringLiteral("btnFNFindDocument"))->click();
    const QString found = status->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText();
    // A new report has no OFD ticket yet, in line with the unsent count of 1 above.
    QVERIFY2(found.startsWith(QStringLiteral(" Тип фиск. документа     : 1, Отчет о регистрации\n"
                                             " Получена ли квитанция из ОФД: [нет]\n")),
             qPrintable(found));
    QVERIFY2(found.contains(QStringLiteral(" Рег. номер ККТ          : 0000000001012345\n")), qPrintable(found));
}

void TestFnFiscalization::secondRegistrationRefused()
{
    Register_();
    // Clicking again with the same data: the drive refuses with 2 and adds nothing.
    Click("btnFNFiscalization");
    QCOMPARE(ResultPanel(), QStringLiteral("(2) ФН уже зарегистрирован"));
    QCOMPARE(Drive().documents.size(), std::size_t(1));
    QVERIFY(FMessages.isEmpty()); // a driver error ends the handler silently
}

void TestFnFiscalization::reregistration_data()
{
    // A model of 0 keeps the default register; any other number resets the register to that model
    // first.
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("reasonIndex");
    QTest::addColumn<QString>("reasonLine");
    // The reason code shown is the combo index plus one.
    QTest::newRow("1 replacement of the drive") << 0 << 0 << "1, Замена ФН";
    QTest::newRow("2 replacement of the OFD") << 0 << 1 << "2, Замена ОФД";
    QTest::newRow("3 change of details") << 0 << 2 << "3, Изменение реквизитов";
    QTest::newRow("4 change of settings") << 0 << 3 << "4, Изменение настроек ККТ";
    // Table 18 of this model is another table with 3 fields: the extended
    // mode goes to the FN table that parameter 72 names.
    QTest::newRow("model with the FN table elsewhere") << 254 << 3 << "4, Изменение настроек ККТ";
}

void TestFnFiscalization::reregistration()
{
    QFETCH(int, model);
    QFETCH(int, reasonIndex);
    QFETCH(QString, reasonLine);
    // The reset comes before Register_, so the whole registration runs on the other model.
    if (model)
        QVERIFY(Register()->factoryReset(model));
    Register_();
    Control<QComboBox>("cbReasonCode")->setCurrentIndex(reasonIndex);
    // Extended bit 0 gives 1 in field 21 and the excise line "[да]" in the result.
    Box("chkWorkModeEx0")->setChecked(true);
    Edit("edtReasonCodeEx")->setText(QStringLiteral("2147483649")); // reasons 1 and 32
    Click("btnFNBuildReregistrationReport");
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    const FiscalDrive fn = Drive();
    QCOMPARE(fn.documents.size(), std::size_t(2));
    QCOMPARE(fn.registrationsDone, 2);
    QCOMPARE(fn.documents.back().type, fdtype::Reregistration);
    QVERIFY(MemoText().startsWith(QStringLiteral(" Сформировать отчет о перерегистрации\n")));
    QCOMPARE(FsTableValue(21).toLongLong(), qint64(1));

    // Registration number 2 is the re-registration just made.
    Edit("edtRegistrationNumber")->setText(QStringLiteral("2"));
    Click("btnFNGetFiscalizationResultByNumber");
    const QString text = MemoText();
    QVERIFY2(text.startsWith(QStringLiteral(" Запрос итогов фискализации ФН по номеру\n")), qPrintable(text));
    // The reason line depends on the row; the rest of the result depends on the boxes set above.
    QVERIFY2(text.contains(QStringLiteral(" Код причины перерегистрации: %1\n").arg(reasonLine)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(" Код причины изменения сведений о ККТ: 2147483649\n"
                                          "   Замена фискального накопителя         : [да]\n"
                                          "   Иные причины                          : [да]\n")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("   Продажа подакцизного товара           : [да]\n")), qPrintable(text));

    // The first registration stays readable by its number.
    Edit("edtRegistrationNumber")->setText(QStringLiteral("1"));
    Click("btnFNGetFiscalizationResultByNumber");
    // The first report, a registration, has no reason, shown as 0 with an empty name.
    QVERIFY(MemoText().contains(QStringLiteral(" Код причины перерегистрации: 0, \n")));
}

void TestFnFiscalization::reregistrationBeforeRegistration()
{
    // The data are valid, so the refusals below come from the drive's phase.
    FillRegistration();
    Click("btnFNBuildReregistrationReport");
    // A drive still in its ready phase refuses a re-registration with 2 and writes nothing.
    QCOMPARE(ResultPanel(), QStringLiteral("(2) ФН не в фискальном режиме"));
    QCOMPARE(Drive().documents.size(), std::size_t(0));
    Click("btnFNGetFiscalizationResult");
    // With no registration yet, the result query fails with 8 and the memo stays empty.
    QCOMPARE(ResultPanel(), QStringLiteral("(8) ФН не зарегистрирован"));
    QCOMPARE(MemoText(), QString());
}

// Errors of the page's own checks: a box with the message, nothing sent.
void TestFnFiscalization::inputErrors_data()
{
    // innType is the cbINNType index: 0 requires 12 digits and 1 requires 10.
    QTest::addColumn<int>("innType");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    const QString twelve = QStringLiteral("123456789012");
    QTest::newRow("12 digits for a legal entity") << 1 << twelve << "1" << "btnFNFiscalization"
                                                  << "Длина ИНН должна быть 10 символов";
    QTest::newRow("10 digits for a sole trader") << 0 << Inn << "1" << "btnFNFiscalization"
                                                 << "Длина ИНН должна быть 12 символов";
    // The re-registration button runs the same length check before calling the drive.
    QTest::newRow("re-registration checks it too") << 0 << Inn << "1" << "btnFNBuildReregistrationReport"
                                                   << "Длина ИНН должна быть 12 символов";
    // The tax field is read as an integer before anything is sent; the message quotes the text.
    QTest::newRow("tax set not a number") << 0 << twelve << "1x" << "btnFNFiscalization"
                                          << "\"1x\" не является целым числом";
}

void TestFnFiscalization::inputErrors()
{
    QFETCH(int, innType);
    QFETCH(QString, inn);
    QFETCH(QString, tax);
    QFETCH(QString, button);
    QFETCH(QString, message);
    Control<QComboBox>("cbINNType")->setCurrentIndex(innType);
    Edit("edtINN")->setText(inn);
    Edit("edtKKTRegistrationNumber")->setText(Rnm);
    Edit("edtTaxType")->setText(tax);
    Click(button.toLatin1().constData());
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.at(0).kind, TMessageKind::Critical);
    QCOMPARE(FMessages.at(0).text, message);
    // The box ends the handler before any drive call, so the drive keeps its ready phase and has
    // no documents.
    QCOMPARE(Drive().documents.size(), std::size_t(0));
    QCOMPARE(Drive().lifeState, fnphase::Ready);
}

// Data the page lets through but the drive does not take.
void TestFnFiscalization::driveRefusesBadData_data()
{
    // These pass the page's checks (the text "77012345.7" has 10 characters), but the drive
    // refuses them with 9 and a reason.
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("rnm");
    QTest::addColumn<bool>("tax");
    QTest::addColumn<QString>("panel");
    QTest::newRow("dot in the INN") << "77012345.7" << Rnm << true
                                    << "(9) Некорректный ИНН пользователя: нужно 10 или 12 цифр";
    QTest::newRow("no RNM") << Inn << "" << true << "(9) Некорректный регистрационный номер ККТ: нужно от 1 до 20 цифр";
    QTest::newRow("RNM of 21 digits") << Inn << "000000000101234500000" << true
                                      << "(9) Некорректный регистрационный номер ККТ: нужно от 1 до 20 цифр";
    QTest::newRow("no tax system") << Inn << Rnm << false << "(9) Некорректный код системы налогообложения";
}

void TestFnFiscalization::driveRefusesBadData()
{
    QFETCH(QString, inn);
    QFETCH(QString, rnm);
    QFETCH(bool, tax);
    QFETCH(QString, panel);
    Control<QComboBox>("cbINNType")->setCurrentIndex(1);
    Edit("edtINN")->setText(inn);
    Edit("edtKKTRegistrationNumber")->setText(rnm);
    // When the box is unchecked, no tax system bit is set.
    Box("chbTax0")->setChecked(tax);
    Click("btnFNFiscalization");
    QCOMPARE(ResultPanel(), panel);
    // The refusal shows only on the panel, not in a box.
    QVERIFY(FMessages.isEmpty());
    QCOMPARE(Drive().lifeState, fnphase::Ready);
    QCOMPARE(Drive().documents.size(), std::size_t(0));
}

void TestFnFiscalization::documentAndTagReadBacks()
{
    Register_();
    const FnDocument d = Drive().documents.front();
    Edit("edtRegistrationNumber")->setText(QStringLiteral("1"));
    // The read prints the registration named in edtRegistrationNumber, one line per tag, as "[tag]
    // name: value".
    Click("btnReadRegistrationDoc");
    const QStringList lines = MemoText().split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ"));
    QVERIFY2(lines.contains(QStringLiteral("[1040] ФД: 1")), qPrintable(MemoText()));
    QVERIFY2(lines.contains(QStringLiteral("[1077] ФП: %1").arg(d.fiscalSign)), qPrintable(MemoText()));
    QVERIFY2(lines.contains(QStringLiteral("[1018] ИНН ПОЛЬЗ.: 7701234567")), qPrintable(MemoText()));
    QVERIFY2(lines.contains(QStringLiteral("[1037] РН ККТ: 0000000001012345")), qPrintable(MemoText()));
    QVERIFY2(lines.contains(QStringLiteral("[1062] СНО: 1")), qPrintable(MemoText()));
    QVERIFY2(lines.contains(QStringLiteral("[1056] ПРИЗН. ШИФР.: 1")), qPrintable(MemoText()));

    struct Case {
        int tag;
        QString hex;
    };
    // Each expected text is the tag as the report holds it, printed as spaced upper-case hex
    // bytes. The cases cover a text tag, a byte tag and a 32-bit number tag.
    const Case cases[] = {
        {1018, QStringLiteral("FA 03 0A 00 37 37 30 31 32 33 34 35 36 37")}, // text
        {1062, QStringLiteral("26 04 01 00 01")},                            // byte
        {1040, QStringLiteral("10 04 04 00 01 00 00 00")},                   // 32-bit number
    };
    for (const Case &c : cases) {
        Edit("edtTagNumber")->setText(QString::number(c.tag));
        Click("btnReadRegistrationTag");
        // The memo holds only the tag's bytes, and each click replaces the previous answer.
        QCOMPARE(MemoText(), c.hex);
    }
}

// A failed read leaves the memo empty: the output property still holds the
// previous answer, which must not pass for this one.
void TestFnFiscalization::failedReadShowsNoStaleData()
{
    Register_();
    // With the field's initial number the read succeeds and fills the output property, which the
    // next read must not reuse.
    Click("btnReadRegistrationDoc");
    QVERIFY(!MemoText().isEmpty());
    Edit("edtRegistrationNumber")->setText(QStringLiteral("2"));
    Click("btnReadRegistrationDoc");
    QCOMPARE(ResultPanel(), QStringLiteral("(8) Нет регистрации с номером 2"));
    // The memo is empty rather than showing the previous document, although the driver's output
    // still holds it.
    QCOMPARE(MemoText(), QString());

    Edit("edtRegistrationNumber")->setText(QStringLiteral("1"));
    Edit("edtTagNumber")->setText(QStringLiteral("1018"));
    Click("btnReadRegistrationTag");
    QVERIFY(!MemoText().isEmpty());
    Edit("edtTagNumber")->setText(QStringLiteral("1234"));
    Click("btnReadRegistrationTag");
    // The same holds for a tag the report lacks.
    QCOMPARE(ResultPanel(), QStringLiteral("(8) В документе о регистрации нет тега 1234"));
    QCOMPARE(MemoText(), QString());
}

// Reading a result fills the registration fields; a box changed afterwards
// keeps the ЕНВД bit that has no box, so a re-registration sends it on.
void TestFnFiscalization::resultLoadsControlsAndKeepsEnvd()
{
    QVERIFY(fnfixture::FiscalizeRegister(*Register())); // last registration: tax 3, mode 33, ex 9
    // 0b001001 is 9: bit 0 (chbTax0) and bit 3, which has no box on the page.
    QVERIFY(fnfixture::ChangeDrive(*Register(), [](FiscalDrive &fn) {
        for (FnDocument &d : fn.documents)
            if (d.type == fdtype::Reregistration)
                d.setTag(fntag::TaxSystems, 0b001001); // ОСН and ЕНВД
    }));
    Click("btnFNGetFiscalizationResult");
    QCOMPARE(Edit("edtINN")->text(), Inn);
    QCOMPARE(Edit("edtKKTRegistrationNumber")->text(), Rnm);
    // The tax field shows the whole set, 9, and the box for bit 0 is checked.
    QCOMPARE(Edit("edtTaxType")->text(), QStringLiteral("9"));
    QVERIFY(Box("chbTax0")->isChecked());
    // Mode 33 is bits 0 and 5, so chbWorkMode5 is checked; extended mode 9 is bits 0 and 3, so
    // chkWorkModeEx3 is checked.
    QCOMPARE(Edit("edtWorkMode")->text(), QStringLiteral("33"));
    QVERIFY(Box("chbWorkMode5")->isChecked());
    QCOMPARE(Edit("edtWorkModeEx")->text(), QStringLiteral("9"));
    QVERIFY(Box("chkWorkModeEx3")->isChecked());

    // Checking bit 1 adds 2 to the field, 9 + 2 = 11, and keeps bit 3 from the value read back
    // instead of clearing it.
    Box("chbTax1")->setChecked(true);
    QCOMPARE(Edit("edtTaxType")->text(), QStringLiteral("11"));
    // The INN read back has 10 digits, so the type is set to legal entity before the report is
    // sent.
    Control<QComboBox>("cbINNType")->setCurrentIndex(1);
    Click("btnFNBuildReregistrationReport");
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    // The drive records 11, bit 3 included.
    QCOMPARE(Drive().documents.back().tag(fntag::TaxSystems).toInt(), 11);
}

void TestFnFiscalization::ofdInnFromTableWhenResultHasNone()
{
    Register_(); // the FN table had no OFD INN then
    // The OFD INN goes into table 18, row 1, field 12 only after the registration, so only the
    // table holds it.
    QVERIFY(Register()->modify([](RegisterState &s) { s.tableValues[{18, 1, 12}] = QStringLiteral("7709876543"); }));
    Click("btnFNGetFiscalizationResult");
    // The plain result query takes the OFD INN from the table when the drive's result has none.
    QVERIFY2(MemoText().contains(QStringLiteral(" ИНН ОФД                 : 7709876543\n")), qPrintable(MemoText()));
    // The query by number shows what the drive holds.
    Click("btnFNGetFiscalizationResultByNumber");
    // The query by number does not consult the table.
    QVERIFY2(MemoText().contains(QStringLiteral(" ИНН ОФД                 : \n")), qPrintable(MemoText()));
}

void TestFnFiscalization::timeoutRaisedAndRestored_data()
{
    // timeout is the driver's value before the click; sent is the value the report's request must
    // carry.
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("sent");
    QTest::addColumn<bool>("fails");
    // Below 10000 the page raises the timeout to 10000 for the report; 15000 is kept as it is.
    QTest::newRow("low, raised") << 3000 << 10000 << false;
    QTest::newRow("high, kept") << 15000 << 15000 << false;
    QTest::newRow("low, restored after a failure") << 3000 << 10000 << true;
}

void TestFnFiscalization::timeoutRaisedAndRestored()
{
    QFETCH(int, timeout);
    QFETCH(int, sent);
    QFETCH(bool, fails);
    Driver()->Timeout = timeout;
    // The report fails with 3, to show that the timeout is restored after a failure too.
    if (fails)
        QVERIFY(Register()->injectFault(QStringLiteral("FNBuildRegistrationReport"), 3, 1));
    FillRegistration();
    Click("btnFNFiscalization");
    QCOMPARE(ResultPanel(), fails ? QStringLiteral("(3) Отказ ФН") : QStringLiteral("(0) Ошибок нет"));
    QCOMPARE(Driver()->Timeout, timeout);
    // The report's request carried the raised value.
    QString hex = Driver()->ECRInput;
    const kassio::FrameScan scan = kassio::scanFrame(QByteArray::fromHex(hex.remove(QLatin1Char(' ')).toLatin1()));
    QVERIFY(scan.status == kassio::FrameStatus::Complete);
    const kassio::DecodedRequest request = kassio::decodeRequest(scan.payload);
    QVERIFY(request.ok);
    QVERIFY(request.request.method == kassio::MethodId::FNBuildRegistrationReport);
    // The value stays -1 if the request carried no Timeout, which fails the comparison.
    int carried = -1;
    for (const kassio::PropValue &p : request.request.props)
        if (p.id == kassio::PropId::Timeout)
            carried = p.value.toInt();
    QCOMPARE(carried, sent);
}

void TestFnFiscalization::reasonSetNotWrittenBeforeFfd12()
{
    QVERIFY(Register()->modify([](RegisterState &s) { s.tableValues[{17, 1, 17}] = qint64(2); }));
    Edit("edtReasonCodeEx")->setText(QStringLiteral("7"));
    Box("chkWorkModeEx1")->setChecked(true);
    Register_();
    // Extended bit 1 still reaches field 21 as 2, but with table 17's field 17 at 2 the reason set
    // 7 is not written, so field 22 stays 0.
    QCOMPARE(FsTableValue(21).toLongLong(), qint64(2));
    QCOMPARE(FsTableValue(22).toLongLong(), qint64(0));
}

void TestFnFiscalization::osuSupportWarning_data()
{
    QTest::addColumn<int>("fault");   // answer of the support query, 0: none
    QTest::addColumn<int>("status");  // the drive's support status
    QTest::addColumn<QString>("box"); // the warning's first line; empty: no warning
    // A support query answering 55 gives the firmware warning, and drive status 255 gives the
    // drive's warning; status 0 with no failure lets the registration pass without a box.
    QTest::newRow("old firmware") << 55 << 0 << "Текущая прошивка ККТ ";
    QTest::newRow("drive without support") << 0 << 255 << "ФН не поддерживает ОСУ.";
    QTest::newRow("supported") << 0 << 0 << "";
}

void TestFnFiscalization::osuSupportWarning()
{
    QFETCH(int, fault);
    QFETCH(int, status);
    QFETCH(QString, box);
    // The drive's status is set before the click; when a failure code is given, it replaces the
    // support query's answer.
    QVERIFY(fnfixture::ChangeDrive(*Register(), [status](FiscalDrive &fn) { fn.osuSupportStatus = status; }));
    if (fault)
        QVERIFY(Register()->injectFault(QStringLiteral("FNGetOSUSupportStatus"), fault, 1));
    Box("chbWorkMode6")->setChecked(true); // catering
    // The warning box is answered Cancel, so the first click must send nothing.
    FAnswer = QMessageBox::Cancel;
    FillRegistration();
    Click("btnFNFiscalization");
    if (box.isEmpty()) {
        QVERIFY(FMessages.isEmpty());
        QCOMPARE(Drive().lifeState, fnphase::Fiscal);
        return;
    }
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.at(0).kind, TMessageKind::Warning);
    QCOMPARE(FMessages.at(0).title, QStringLiteral("Внимание"));
    // Cancel is also the box's default button.
    QCOMPARE(FMessages.at(0).defaultButton, QMessageBox::Cancel);
    QCOMPARE(FMessages.at(0).text.split(QStringLiteral("\r\n")).value(0), box);
    QVERIFY(FMessages.at(0).text.endsWith(QStringLiteral(" ККТ с торговым автоматом.\r\nПродолжить в любом случае?")));
    QCOMPARE(Drive().lifeState, fnphase::Ready); // cancelled: nothing sent
    QCOMPARE(MemoText(), QString());

    // Cleared so that the second click's box is counted on its own.
    FMessages.clear();
    FAnswer = QMessageBox::Ok;
    // The failure is given again because the second click runs the support query again.
    if (fault)
        QVERIFY(Register()->injectFault(QStringLiteral("FNGetOSUSupportStatus"), fault, 1));
    Click("btnFNFiscalization");
    // The box shows again, and once it is answered Ok the registration goes ahead.
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(Drive().lifeState, fnphase::Fiscal);
}

void TestFnFiscalization::reasonDialogKeepsBit31()
{
    TReasonCodesInstance dialog(NewTestBenchReasonCodes());
    Edit("edtReasonCodeEx")->setText(QStringLiteral("2147483648"));
    bool checked = false;
    // The dialog runs inside the click on btn1, so its checks run from a zero-delay timer that
    // fires in the dialog's event loop. The timer reads chk22 and presses Ok so the click can
    // return.
    QTimer::singleShot(0, ReasonCodes(), [&checked] {
        checked = ReasonCodes()->findChild<QCheckBox *>(QStringLiteral("chk22"))->isChecked();
        ReasonCodes()->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
    Click("btn1");
    QVERIFY(checked);
    // Pressing Ok writes the value back unchanged, bit 31 included.
    QCOMPARE(Edit("edtReasonCodeEx")->text(), QStringLiteral("2147483648"));
}

void TestFnFiscalization::beginReportOpensDocument()
{
    // A drive that is not fiscal refuses report type index 2 with 2.
    Control<QComboBox>("cbReportTypeInt")->setCurrentIndex(2);
    Click("btnFNBeginFiscalization");
    QCOMPARE(ResultPanel(), QStringLiteral("(2) ФН не в фискальном режиме"));
    Control<QComboBox>("cbReportTypeInt")->setCurrentIndex(0);
    Click("btnFNBeginFiscalization");
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    // Index 0 opens a registration document, which the report then closes.
    QCOMPARE(Drive().currentDocument, fnopen::Registration);
    Register_();
    QCOMPARE(Drive().currentDocument, fnopen::None);
}

// On a replacement drive the registration report begun as "with FN
// replacement" is a change of registration data with the reason 1.
void TestFnFiscalization::replacementDriveReport()
{
    // Index 1 begins the report "with FN replacement".
    Control<QComboBox>("cbReportTypeInt")->setCurrentIndex(1);
    Click("btnFNBeginFiscalization");
    QCOMPARE(Drive().currentDocument, fnopen::ReregistrationNewFn);
    Register_();
    const FiscalDrive fn = Drive();
    QCOMPARE(fn.lifeState, fnphase::Fiscal);
    // The report is stored as a re-registration, and the drive is now in fiscal mode.
    QCOMPARE(fn.documents.back().type, fdtype::Reregistration);
    Click("btnFNGetFiscalizationResult");
    QVERIFY2(MemoText().contains(QStringLiteral(" Код причины перерегистрации: 1, Замена ФН\n")), qPrintable(MemoText()));
    // A drive in fiscal mode takes no such report.
    Click("btnFNBeginFiscalization");
    QCOMPARE(ResultPanel(), QStringLiteral("(2) ФН уже зарегистрирован"));
}

// A tag sent ahead of the report is kept in the registration document.
void TestFnFiscalization::sentTagGoesIntoDocument()
{
    // A tag goes into the document being formed: the report is begun first.
    Driver()->ReportTypeInt = 0;
    // ReportTypeInt 0 begins a plain registration report, which is the document the tag goes into.
    QCOMPARE(Driver()->FNBeginRegistrationReport(), 0);
    Driver()->SendTagStr(1203, QStringLiteral("500100732259"));
    Register_();
    Edit("edtTagNumber")->setText(QStringLiteral("1203"));
    Click("btnReadRegistrationTag");
    // The tag's bytes as the report holds them, in the same hex form as in
    // documentAndTagReadBacks.
    QCOMPARE(MemoText(), QStringLiteral("B3 04 0C 00 35 30 30 31 30 30 37 33 32 32 35 39"));
    QVERIFY(Drive().pendingTags.isEmpty()); // taken by the report, not left for the next document
}

// In English the page, its warnings (multi-line) and its errors come from the catalogue.
void TestFnFiscalization::englishCatalogue()
{
    // The window closes before the language switch, so the reopened pages take their texts from
    // the English catalogue.
    CloseWindow();
    SwitchLanguage(QStringLiteral("EN"));
    OpenWindow();
    QCOMPARE(FPage->windowTitle(), QStringLiteral("FN fiscalization"));
    QCOMPARE(Control<QPushButton>("btnFNFiscalization")->text(), QStringLiteral("Build registration report"));
    // Status 255 makes the support warning appear on the click below.
    QVERIFY(fnfixture::ChangeDrive(*Register(), [](FiscalDrive &fn) { fn.osuSupportStatus = 255; }));
    Box("chkWorkModeEx7")->setChecked(true);
    FAnswer = QMessageBox::Cancel;
    Click("btnFNFiscalization");
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.at(0).text, QStringLiteral("The FN does not support OSU.\r\nThe following parameters are not supported:\r\n"
                                                  " catering,\r\n wholesale to organisations and sole traders,\r\n"
                                                  " register with a vending machine.\r\nContinue anyway?"));
    FAnswer = QMessageBox::Ok;
    Control<QComboBox>("cbINNType")->setCurrentIndex(1); // the default INN has 12 digits
    Click("btnFNFiscalization");
    // The second click shows the warning again, is answered Ok, and then fails the page's INN
    // check, so there are three messages in all and the last is the length error.
    QCOMPARE(FMessages.size(), 3);
    QCOMPARE(FMessages.at(2).text, QStringLiteral("INN must be 10 characters long"));
}

QTEST_MAIN(TestFnFiscalization)
#include "tst_fnfiscalization.moc"
