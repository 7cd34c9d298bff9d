/*
 * Registers the cash register with its fiscal drive and reads the registration back. The read-only
 * bit-set fields follow their check boxes through TaxSystemClick and WorkModeClick. UpdateForm
 * fits the automat number field to the automatic mode box and the INN rule to the INN type. The
 * build buttons first check the boxes marked with an asterisk and the INN length. Then, inside a
 * frame, they send the fields, write the table values the report needs, and build the report with
 * a raised timeout, adding its document number and fiscal sign to the memo. The result queries
 * fill the memo through ShowResult, which also loads the answer back into the fields and boxes.
 */
#include "testbench/pages/fn/FNFiscalization.h"

#include "common/DateText.h"
#include "common/ReasonCodesDialog.h"
#include "driver/Driver.h"
#include "testbench/pages/fn/FnCodes.h"
#include "testbench/shell/HandlerGuard.h"
#include "testbench/shell/InputChecks.h"
#include "testbench/shell/MessageBoxes.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>


KASSIO_PAGE_FACTORY(TfmFNFiscalization)

namespace {

// This model parameter's value is the number of the table whose row 1, field 1 gets the automat
// number.
constexpr int ModelParamAutomatTable = 75;
// Fields of row 1 of the FN settings table: the OFD INN, read back when the result lacks it, and
// the extended work mode and reason codes, written before a report.
constexpr int FsFieldOfdInn = 12;
constexpr int FsFieldWorkModeEx = 21;
constexpr int FsFieldReasonCodeEx = 22;
// Table and field read before a report; the reason codes are written only when this value is above
// 2.
constexpr int FfdTable = 17;
constexpr int FfdField = 17;
// The least Timeout the driver has while a report is built; a higher setting is kept.
constexpr int ReportTimeout = 10000;
// Index in chbWorkMode of the automatic mode box, which decides whether the automat number is
// used.
constexpr int WorkModeAutomatic = 2;
const QString Indent = QStringLiteral("  ");

// Bits of the tax-system set that have a box on the page (bit 3 has none).
constexpr int TaxBoxBits[] = {0, 1, 2, 4, 5};

// 0 gives an empty name, 1 to 4 give the four reasons offered in cbReasonCode, and any other code
// gives the unknown-code label.
QString ReasonCodeToStr(int Code)
{
    switch (Code) {
    case 0: return {};
    case 1: return KassioTest::tr("Замена ФН");
    case 2: return KassioTest::tr("Замена ОФД");
    case 3: return KassioTest::tr("Изменение реквизитов");
    case 4: return KassioTest::tr("Изменение настроек ККТ");
    default: return KassioTest::tr("Неизвестный код");
    }
}

// A 64-bit number field; a text that is not one raises the standard
// conversion error.
qint64 StrToInt64(const QString &Text)
{
    // toLongLong fails on empty or non-numeric text. In that case StrToInt on the same text is
    // called only for its error, so the value is returned only when the parse succeeded.
    bool ok = false;
    const qint64 value = Text.toLongLong(&ok);
    if (!ok)
        StrToInt(Text); // raises the conversion error
    return value;
}

// The low 32 bits of the reason-set field.
quint32 ReasonSet(const QLineEdit *Edit) { return static_cast<quint32>(StrToInt64(Edit->text())); }

// Bit i is set when box i exists and is checked; a null entry, such as tax bit 3, adds nothing.
// For example, boxes 0 and 2 checked give 5.
template<std::size_t N>
int BitsOf(const std::array<QCheckBox *, N> &Boxes)
{
    int value = 0;
    for (std::size_t bit = 0; bit < N; ++bit)
        if (Boxes[bit] && Boxes[bit]->isChecked())
            value |= 1 << bit;
    return value;
}

// Sets box i from bit i of Value and skips null entries; bits at N and above are not looked at.
template<std::size_t N>
void LoadBits(const std::array<QCheckBox *, N> &Boxes, int Value)
{
    for (std::size_t bit = 0; bit < N; ++bit)
        if (Boxes[bit])
            Boxes[bit]->setChecked(Value & (1 << bit));
}

// Restores the driver's Timeout when the report is over, however it ends.
class TTimeoutAtLeast
{
public:
    // Raises Timeout only when it is lower than Minimum: 3000 becomes 10000, while 15000 stays.
    // The saved value is put back by the destructor.
    TTimeoutAtLeast(TDriver &Driver, int Minimum) : FDriver(Driver), FSaved(Driver.Timeout)
    {
        if (FDriver.Timeout < Minimum)
            FDriver.Timeout = Minimum;
    }
    ~TTimeoutAtLeast() { FDriver.Timeout = FSaved; }
    TTimeoutAtLeast(const TTimeoutAtLeast &) = delete;
    TTimeoutAtLeast &operator=(const TTimeoutAtLeast &) = delete;

private:
    TDriver &FDriver;
    int FSaved;
};

} // namespace

// Builds four folding sheets of fields and boxes, then the report and query buttons and the report
// memo. It then connects the INN type and the reason-code chooser.
TfmFNFiscalization::TfmFNFiscalization(QWidget *parent) : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Фискализация ФН"));
    TPageForm form(this);

    // The registration data and the three bit sets with their boxes fold
    // into sheets beside the commands and the memo: unfolded, the page is
    // taller than its tab.
    const QString osuHint = KassioTest::tr("Требуется ФФД 1.2 и ФН с поддержкой ОСУ");
    form.Sheet(KassioTest::tr("Регистрация"));
    // Its index is bound to ReportTypeInt, which BeginRegistrationReport sends.
    cbReportTypeInt = form.Combo("cbReportTypeInt", KassioTest::tr("Тип отчета:"),
                                 {KassioTest::tr("Отчет о регистрации ККТ"),
                                  KassioTest::tr("Отчет об изменении параметров регистрации ККТ в связи с заменой ФН"),
                                  KassioTest::tr("Отчет об изменении параметров регистрации ККТ без замены ФН")});
    cbReportTypeInt->setToolTip(QStringLiteral("ReportTypeInt"));
    BindIndex(cbReportTypeInt, &TKassio::ReportTypeInt);
    edtINN = form.Edit("edtINN", KassioTest::tr("ИНН:"), QStringLiteral("123456789012")).Binds(&TKassio::INN, "INN");
    cbINNType = form.Combo("cbINNType", KassioTest::tr("Тип ИНН:"),
                           {KassioTest::tr("ИП (12 цифр)"), KassioTest::tr("ЮР. лицо (10 цифр)")});
    edtKKTRegistrationNumber = form.Edit("edtKKTRegistrationNumber", KassioTest::tr("РНМ ККТ:"))
                                   .Binds(&TKassio::KKTRegistrationNumber, "KKTRegistrationNumber", true);
    cbReasonCode = form.Combo("cbReasonCode", KassioTest::tr("Код причины перерегистрации:"),
                              {KassioTest::tr("1. Замена ФН"), KassioTest::tr("2. Замена ОФД"),
                               KassioTest::tr("3. Изменение реквизитов"), KassioTest::tr("4. Изменение настроек ККТ")},
                              1);
    cbReasonCode->setToolTip(QStringLiteral("RegistrationReasonCode"));
    // The combo's index is stored as the code plus one; for example, the second entry at index 1
    // sends 2.
    BindIndex(cbReasonCode, &TKassio::RegistrationReasonCode, [](int index) { return index + 1; });
    auto *btn1 = new QPushButton(QStringLiteral("..."));
    btn1->setObjectName(QStringLiteral("btn1"));
    // Just wide enough for its three dots plus 16 pixels.
    btn1->setFixedWidth(btn1->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    edtReasonCodeEx = form.Edit("edtReasonCodeEx", KassioTest::tr("Коды причин изм. сведений о ККТ (ФФД 1.2):"),
                                QStringLiteral("0"), btn1)
                          .Hint(QStringLiteral("RegistrationReasonCodeEx"));
    edtRegistrationNumber = form.Edit("edtRegistrationNumber", KassioTest::tr("Номер фискализации:"), QStringLiteral("1"))
                                .Binds(&TKassio::RegistrationNumber, "RegistrationNumber");
    edtTagNumber = form.Edit("edtTagNumber", KassioTest::tr("Номер тега:"), QStringLiteral("0"))
                       .Binds(&TKassio::TagNumber, "TagNumber");

    // Each bit set is filled by its check boxes.
    form.Sheet(KassioTest::tr("Налогообложение"));
    // Read-only: the tax boxes set it through TaxSystemClick, and ShowResult fills it from the
    // driver.
    edtTaxType = form.Edit("edtTaxType", KassioTest::tr("Код налогообложения:"), QStringLiteral("0"))
                     .Number()
                     .ReadOnly()
                     .Binds(&TKassio::TaxType, "TaxType");
    // The arrays are indexed by bit number, so bit 3 holds a null name. The loop visits only the
    // bits in TaxBoxBits, so no box is made for bit 3 and chbTax[3] is not assigned here.
    const char *TaxNames[] = {"chbTax0", "chbTax1", "chbTax2", nullptr, "chbTax4", "chbTax5"};
    const QString TaxCaptions[] = {KassioTest::tr("ОСН"), KassioTest::tr("УСН доход"),
                                   KassioTest::tr("УСН доход минус расход"), QString(),
                                   KassioTest::tr("ЕСХН"), KassioTest::tr("ПСН")};
    for (const int bit : TaxBoxBits) {
        chbTax[bit] = form.Check(TaxNames[bit], TaxCaptions[bit]);
        connect(chbTax[bit], &QCheckBox::toggled, this, [this] { TaxSystemClick(); });
    }

    form.Sheet(KassioTest::tr("Режим работы"));
    edtWorkMode = form.Edit("edtWorkMode", KassioTest::tr("Режим работы:"), QStringLiteral("0"))
                      .Number()
                      .ReadOnly()
                      .Binds(&TKassio::WorkMode, "WorkMode");
    edtAutomatNumber = form.Edit("edtAutomatNumber", KassioTest::tr("Номер автомата:"));
    const char *ModeNames[] = {"chbWorkmode0", "chbWorkMode1", "chbWorkMode2", "chbWorkMode3",
                               "chbWorkMode4", "chbWorkMode5", "chbWorkMode6", "chbWorkMode7"};
    const QString ModeCaptions[] = {KassioTest::tr("Шифрование"), KassioTest::tr("Автономный режим"),
                                    KassioTest::tr("Автоматический режим"), KassioTest::tr("Применение в сфере услуг"),
                                    KassioTest::tr("Режим БСО"), KassioTest::tr("Применение в Интернет "),
                                    KassioTest::tr("ККТ в обществ. питании*"),
                                    KassioTest::tr("Опт. торговля с организациями и ИП*")};
    // Box i stands for bit i of WorkMode.
    for (int bit = 0; bit < 8; ++bit)
        chbWorkMode[bit] = form.Check(ModeNames[bit], ModeCaptions[bit]);
    chbWorkMode[6]->setToolTip(osuHint);
    chbWorkMode[7]->setToolTip(osuHint);

    form.Sheet(KassioTest::tr("Расш. режим работы"));
    edtWorkModeEx = form.Edit("edtWorkModeEx", KassioTest::tr("Расш. режим работы:"), QStringLiteral("0"))
                        .Number()
                        .ReadOnly()
                        .Hint(QStringLiteral("WorkModeEx"));
    const QString ExCaptions[] = {KassioTest::tr("Продажа подакцизн. товара"), KassioTest::tr("Проведение азартных игр"),
                                  KassioTest::tr("Проведение лотереи"), KassioTest::tr("Призн. устан. принтера в автомате"),
                                  KassioTest::tr("Торговля маркиров. товарами (1.2)"),
                                  KassioTest::tr("Ломбардная деятельность (1.2)"),
                                  KassioTest::tr("Страховая деятельность (1.2)"),
                                  KassioTest::tr("ККТ с торговым автоматом (1.2) *")};
    // Names are built from the bit number, chkWorkModeEx0 to chkWorkModeEx7, with box i standing
    // for bit i.
    for (int bit = 0; bit < 8; ++bit)
        chkWorkModeEx[bit] = form.Check(("chkWorkModeEx" + QByteArray::number(bit)).constData(), ExCaptions[bit]);
    chkWorkModeEx[7]->setToolTip(osuHint);
    form.Note(KassioTest::tr("* Требуется ФФД 1.2 и ФН с поддержкой ОСУ"))->setObjectName(QStringLiteral("lblInfosupport"));
    // Both sets call WorkModeClick, which rewrites both fields, so a change in either set
    // refreshes both.
    for (QCheckBox *box : chbWorkMode)
        connect(box, &QCheckBox::toggled, this, [this] { WorkModeClick(); });
    for (QCheckBox *box : chkWorkModeEx)
        connect(box, &QCheckBox::toggled, this, [this] { WorkModeClick(); });

    // The reports ask first (FFD 1.2 support, INN) and open the frame themselves.
    form.Buttons();
    form.Button("btnFNBeginFiscalization", KassioTest::tr("Начать отчет о регистрации ККТ"),
                QStringLiteral("FNBeginRegistrationReport"))
        .Click([this] { BeginRegistrationReport(); });
    form.Button("btnFNFiscalization", KassioTest::tr("Сформировать отчет о регистрации ККТ"),
                QStringLiteral("FNBuildRegistrationReport"))
        .Click([this] { BuildReport(false); });
    form.Button("btnFNBuildReregistrationReport", KassioTest::tr("Сформ. отчет о перерегистрации ККТ"),
                QStringLiteral("FNBuildReregistrationReport"))
        .Click([this] { BuildReport(true); });
    form.Button("btnFNGetFiscalizationResult", KassioTest::tr("Запрос итогов фискализации"),
                QStringLiteral("FNGetFiscalizationResult"))
        .Call([this] { GetFiscalizationResult(); });
    form.Button("btnFNGetFiscalizationResultByNumber", KassioTest::tr("Запрос итогов фискализ. по номеру"),
                QStringLiteral("FNGetFiscalizationResultByNumber"))
        .Command(TCommand(&TKassio::FNGetFiscalizationResultByNumber).Sends({edtRegistrationNumber}).Then([this] {
                      ShowResult(KassioTest::tr("Запрос итогов фискализации ФН по номеру"), Driver()->INNOFD,
                                 Driver()->WorkModeEx);
                  }));
    // The document and the tag show the answer only when there is one: on a
    // failure the output property still holds an earlier call's data.
    form.Button("btnReadRegistrationDoc", KassioTest::tr("Запрос документа о регистрации"),
                QStringLiteral("FNRequestRegistrationTLV"))
        .Call([this] {
            // Set on the driver before the call: type 1 asks for the registration document, and
            // its text includes tag numbers.
            Driver()->RequestDocumentType = 1;
            Driver()->ShowTagNumber = true;
            RunCommand(this, TCommand(&TKassio::FNGetDocumentAsString)
                                 .Sends({edtRegistrationNumber})
                                 .Then([this] { FReport.Add(Driver()->StringForPrinting); })
                                 .OnSuccessOnly());
        });
    form.Button("btnReadRegistrationTag", KassioTest::tr("Запрос тега документа о регистрации"),
                QStringLiteral("FNRequestRegistrationTLV"))
        .Command(TCommand(&TKassio::FNRequestRegistrationTLV)
                     .Sends({edtTagNumber, edtRegistrationNumber})
                     .Then([this] { FReport.Add(StrToHex(Driver()->TLVData)); })
                     .OnSuccessOnly());

    // FReport writes every report and result into the memo placed under the sheets.
    FReport = TFnReport(form.Memo(TPageForm::TMemoPlace::Under));

    connect(cbINNType, &QComboBox::currentIndexChanged, this, [this] { UpdateForm(); });
    connect(btn1, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SelectReasonCodes(); }); });
    // Run once so the automat field and the INN rule match the starting boxes and INN type.
    UpdateForm();
}

// Keeps every bit outside the boxes and takes the box bits from the boxes. For example, field 8
// (bit 3 only) with boxes 0 and 4 checked gives 8 | 1 | 16 = 25. Text that is not a number counts
// as 0.
void TfmFNFiscalization::TaxSystemClick()
{
    // Bits without a box (ЕНВД) stay as they are: a set read from the drive
    // must not lose them when a box changes.
    int boxMask = 0;
    for (const int bit : TaxBoxBits)
        boxMask |= 1 << bit;
    bool ok = false;
    const int current = edtTaxType->text().toInt(&ok);
    edtTaxType->setText(QString::number(((ok ? current : 0) & ~boxMask) | BitsOf(chbTax)));
}

void TfmFNFiscalization::WorkModeClick()
{
    // Both fields are rebuilt from the boxes alone. UpdateForm follows because the automatic mode
    // box may have changed.
    edtWorkMode->setText(QString::number(BitsOf(chbWorkMode)));
    edtWorkModeEx->setText(QString::number(WorkModeExByte()));
    UpdateForm();
}

void TfmFNFiscalization::UpdateForm()
{
    // The automat number field is enabled only in automatic mode; otherwise its background takes
    // the application's button color.
    const bool automatic = AutomaticMode();
    edtAutomatNumber->setEnabled(automatic);
    QPalette palette = edtAutomatNumber->palette();
    const QPalette standard = QApplication::palette();
    palette.setColor(QPalette::Base, standard.color(automatic ? QPalette::Base : QPalette::Button));
    edtAutomatNumber->setPalette(palette);
    // The INN allows digits and a point, with length 10 for the second INN type and 12 otherwise.
    SetFieldRule(edtINN, KassioTest::tr("ИНН"), TFieldRule::DigitsAndPoint, cbINNType->currentIndex() == 1 ? 10 : 12);
}

void TfmFNFiscalization::SelectReasonCodes()
{
    // Offers the current set to the chooser; an empty optional leaves the field as it is.
    const std::optional<quint32> code = ReasonCodes()->Choose(ReasonSet(edtReasonCodeEx));
    if (code)
        edtReasonCodeEx->setText(QString::number(*code));
}

int TfmFNFiscalization::WorkModeExByte() const { return BitsOf(chkWorkModeEx); }
bool TfmFNFiscalization::AutomaticMode() const { return chbWorkMode[WorkModeAutomatic]->isChecked(); }

// Asks only when one of the three boxes marked with an asterisk is on. Result 55 or 51 from
// FNGetOSUSupportStatus gives the firmware warning, and a support status of 255 gives the drive
// warning. Any other answer goes on without asking. It returns true only when the user picks OK,
// since Cancel is the default button.
bool TfmFNFiscalization::CheckAndQueryforOSU()
{
    if (!chkWorkModeEx[7]->isChecked() && !chbWorkMode[6]->isChecked() && !chbWorkMode[7]->isChecked())
        return true;
    TDriver *d = Driver();
    const int result = d->FNGetOSUSupportStatus();
    QString text;
    if (result == 55 || result == 51) {
        text = KassioTest::tr("Текущая прошивка ККТ \r\nне поддерживает следующие параметры: \r\n ККТ в обществ. питании,\r\n"
                              " Опт. торговля с организациями и ИП,\r\n ККТ с торговым автоматом.\r\n"
                              "Продолжить в любом случае?");
    } else if (d->FNOSUSupportStatus == 255) {
        text = KassioTest::tr("ФН не поддерживает ОСУ.\r\nСледующие параметры не поддерживаются:\r\n ККТ в обществ. питании,\r\n"
                              " Опт. торговля с организациями и ИП,\r\n ККТ с торговым автоматом.\r\n"
                              "Продолжить в любом случае?");
    } else {
        return true;
    }
    return ShowMessage(this, TMessageKind::Warning, KassioTest::tr("Внимание"), text,
                       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Ok;
}

// A point passes the character test but counts toward the length. For example, the second INN type
// needs exactly 10 characters, so "123456789.0" is refused as a wrong length.
void TfmFNFiscalization::CheckINNLength() const
{
    // A letter (from a stored value, say) is named as such, not as a wrong length.
    static const QRegularExpression notNumber(QStringLiteral("[^0-9.]"));
    if (edtINN->text().contains(notNumber))
        throw EKassioError(KassioTest::tr("ИНН должен состоять из цифр"));
    if (cbINNType->currentIndex() == 1) {
        if (edtINN->text().size() != 10)
            throw EKassioError(KassioTest::tr("Длина ИНН должна быть 10 символов"));
    } else if (edtINN->text().size() != 12) {
        throw EKassioError(KassioTest::tr("Длина ИНН должна быть 12 символов"));
    }
}

// Only the OSU question comes before this report; the INN is not checked here. The frame sends the
// report type and runs the command.
void TfmFNFiscalization::BeginRegistrationReport()
{
    if (!CheckAndQueryforOSU())
        return;
    RunFrame([this] { RunCommand(this, TCommand(&TKassio::FNBeginRegistrationReport).Sends({cbReportTypeInt})); });
}

// The OSU question and the INN check come before the frame, so a refusal or a wrong INN stops the
// report before anything is sent to the driver.
void TfmFNFiscalization::BuildReport(bool Reregistration)
{
    if (!CheckAndQueryforOSU())
        return;
    CheckINNLength();
    RunFrame([this, Reregistration] {
        FReport.Clear();
        FReport.AddMemoLine(Reregistration ? KassioTest::tr("Сформировать отчет о перерегистрации")
                                           : KassioTest::tr("Сформировать отчет о регистрации ККТ"));
        FReport.AddSeparator();
        TDriver *d = Driver();
        // Only a reregistration sends the reason code.
        if (Reregistration)
            SendToDriver({cbReasonCode});
        SendToDriver({edtINN, edtKKTRegistrationNumber, edtTaxType, edtWorkMode});
        // In automatic mode, model parameter 75 gives the table, and the automat number is written
        // to its row 1, field 1.
        if (AutomaticMode()) {
            d->ModelParamNumber = ModelParamAutomatTable;
            Check(d->ReadModelParamValue());
            d->TableNumber = d->ModelParamValue.toInt();
            d->RowNumber = 1;
            d->FieldNumber = 1;
            d->ValueOfFieldString = edtAutomatNumber->text();
            Check(d->WriteTable());
        }
        // The FN settings table of the model (parameter 72) for both reports:
        // the fixed number 18 is another table on some models.
        const int fsTable = d->FSTableNumber();
        // Models of type 2 skip both writes to the FN settings table.
        if (!d->IsModelType2()) {
            d->WriteTableInt(fsTable, 1, FsFieldWorkModeEx, WorkModeExByte());
            if (d->ReadTableInt(FfdTable, 1, FfdField) > 2)
                d->WriteTableInt(fsTable, 1, FsFieldReasonCodeEx, static_cast<int>(ReasonSet(edtReasonCodeEx)));
        }
        int result = 0;
        {
            const TTimeoutAtLeast timeout(*d, ReportTimeout);
            result = Reregistration ? d->FNBuildReregistrationReport() : d->FNBuildRegistrationReport();
        }
        Check(result);
        // Both values are taken from the driver's outputs after the build succeeded.
        FReport.AddLine(KassioTest::tr("Номер ФД"), UIntStr(d->DocumentNumber));
        FReport.AddLine(KassioTest::tr("Фискальный признак"), UIntStr(d->FiscalSign));
    });
}

// Takes the OFD INN and the extended mode from the result. When one of them is empty or 0 and the
// model is not type 2, it is read from the FN settings table instead; for example, an empty INNOFD
// is replaced by field 12 of row 1. The model type is asked only when one value is missing.
void TfmFNFiscalization::GetFiscalizationResult()
{
    FReport.Clear();
    TDriver *d = Driver();
    const int fsTable = d->FSTableNumber();
    Check(d->FNGetFiscalizationResult());
    // Table reads leave the result's outputs as they are.
    QString ofdInn = d->INNOFD;
    int workModeEx = d->WorkModeEx;
    const bool type2 = (ofdInn.isEmpty() || workModeEx == 0) && d->IsModelType2();
    if (ofdInn.isEmpty() && !type2)
        ofdInn = d->ReadTableStr(fsTable, 1, FsFieldOfdInn);
    if (workModeEx == 0 && !type2)
        workModeEx = d->ReadTableDef(fsTable, 1, FsFieldWorkModeEx, 0);
    ShowResult(KassioTest::tr("Запрос итогов фискализации ФН"), ofdInn, workModeEx);
}

// Writes each value to the memo and loads the same values into the fields and boxes. Loading the
// boxes fires their toggled handlers, which rebuild the read-only fields. The extended mode boxes
// are loaded last, so the last rebuild sees all three sets. Each bit set is listed bit by bit; for
// example, TaxType 5 shows bits 0 and 2 on.
void TfmFNFiscalization::ShowResult(const QString &Heading, const QString &OfdInn, int WorkModeEx)
{
    const TDriver *d = Driver();
    FReport.AddMemoLine(Heading);
    FReport.AddSeparator();
    FReport.AddLine(KassioTest::tr("ИНН"), d->INN);
    FReport.AddLine(KassioTest::tr("ИНН ОФД"), OfdInn);
    FReport.AddLine(KassioTest::tr("Рег. номер ККТ"), d->KKTRegistrationNumber);
    ShowFromDriver({edtINN, edtKKTRegistrationNumber});

    FReport.AddLine(KassioTest::tr("Код сист. налогообложения"), QString::number(d->TaxType));
    for (const TFnBit &bit : TaxSystemBits())
        FReport.AddBool(Indent + BitName(bit), d->TaxType & (1 << bit.bit));
    ShowFromDriver({edtTaxType});
    LoadBits(chbTax, d->TaxType);

    FReport.AddLine(KassioTest::tr("Режим работы"), QString::number(d->WorkMode));
    for (const TFnBit &bit : WorkModeBits())
        FReport.AddBool(Indent + BitName(bit), d->WorkMode & (1 << bit.bit));
    ShowFromDriver({edtWorkMode});
    LoadBits(chbWorkMode, d->WorkMode);

    FReport.AddLine(KassioTest::tr("Расширенные признаки работы ККТ"), QString::number(WorkModeEx));
    for (const TFnBit &bit : WorkModeExBits())
        FReport.AddBool(Indent + BitName(bit), WorkModeEx & (1 << bit.bit));
    LoadBits(chkWorkModeEx, WorkModeEx);

    FReport.AddLine(KassioTest::tr("Дата"), DateLocale().toString(d->Date.date(), QLocale::ShortFormat));
    FReport.AddLine(KassioTest::tr("Время"), d->Time.time().toString(QStringLiteral("hh:mm:ss")));
    // Shown as the code and its name, for example "2, Замена ОФД"; code 0 shows only "0, ".
    FReport.AddLine(KassioTest::tr("Код причины перерегистрации"),
                    QStringLiteral("%1, %2").arg(d->RegistrationReasonCode).arg(ReasonCodeToStr(d->RegistrationReasonCode)));
    FReport.AddRegistrationReasonCodeEx(d->RegistrationReasonCodeEx);
    FReport.AddLine(KassioTest::tr("Номер ФД"), UIntStr(d->DocumentNumber));
    FReport.AddLine(KassioTest::tr("Фискальный признак"), UIntStr(d->FiscalSign));
}
