/*
 * Builds the page that drives a receipt through the driver: open, add positions, take the subtotal
 * and close it, with cash in and out and a few single commands beside. The constructor lays the
 * fields out on sheets beside a result memo and then gives each button its action. Most actions
 * clear the memo, copy the needed fields into the driver's properties, call one driver method and
 * print chosen results. SendPosition fills the position's properties by hand. SendClosing hands
 * the bound widgets to SendToDriver, and the extra sums Summ3..Summ13 come from the TfmExPayments
 * dialog that the page owns.
 */
#include "testbench/pages/fn/FNOperation.h"

#include "driver/Driver.h"
#include "testbench/pages/fn/FNAgent.h"
#include "testbench/pages/fn/FnLists.h"
#include "testbench/pages/receipt/ExPayments.h"
#include "testbench/pages/receipt/ReceiptInputs.h"
#include "testbench/shell/InputChecks.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

KASSIO_PAGE_FACTORY(TfmFNOperation)

namespace {

// Driver members by tax slot: index i binds the field edtTaxValue(i+1) to TaxValue(i+1), so the
// order must match TaxValueCaptions and the items of cbTax1.
constexpr qint64 TKassio::*TaxValueProps[10] = {
    &TKassio::TaxValue1, &TKassio::TaxValue2, &TKassio::TaxValue3, &TKassio::TaxValue4, &TKassio::TaxValue5,
    &TKassio::TaxValue6, &TKassio::TaxValue7, &TKassio::TaxValue8, &TKassio::TaxValue9, &TKassio::TaxValue10,
};
// The eleven driver sums Summ3..Summ13, filled in this order from the extra payments dialog in
// SendClosing; Summ1, Summ2 and Summ14..Summ16 come from the page's own fields instead.
constexpr qint64 TKassio::*ExtraSummProps[11] = {
    &TKassio::Summ3, &TKassio::Summ4,  &TKassio::Summ5,  &TKassio::Summ6,  &TKassio::Summ7,  &TKassio::Summ8,
    &TKassio::Summ9, &TKassio::Summ10, &TKassio::Summ11, &TKassio::Summ12, &TKassio::Summ13,
};

// One payment field: the property name, which also builds the object name "edt" + Name, the
// untranslated caption, and the driver member it binds to.
struct TSumDef
{
    const char *Name;
    const char *Caption;
    qint64 TKassio::*Member;
};
// This order fixes the indices of FSums: 0 is Summ1 (cash), 1 is Summ2, and 2-4 are
// Summ14..Summ16. The cash buttons read FSums[0], SendClosing sends 0-1 before and 2-4 after the
// extra sums, and the constructor opens a new sheet at the fifth.
const TSumDef SumDefs[] = {
    {"Summ1", QT_TRANSLATE_NOOP("KassioTest", "Наличн.:"), &TKassio::Summ1},
    {"Summ2", QT_TRANSLATE_NOOP("KassioTest", "Безнал.:"), &TKassio::Summ2},
    {"Summ14", QT_TRANSLATE_NOOP("KassioTest", "Аванс:"), &TKassio::Summ14},
    {"Summ15", QT_TRANSLATE_NOOP("KassioTest", "Кредит:"), &TKassio::Summ15},
    {"Summ16", QT_TRANSLATE_NOOP("KassioTest", "ВП:"), &TKassio::Summ16},
};

// Marked for translation but kept untranslated here; each caption is translated when its field is
// created in the tax loop.
const char *const TaxValueCaptions[10] = {
    QT_TRANSLATE_NOOP("KassioTest", "НДС 20%, сумма:"),    QT_TRANSLATE_NOOP("KassioTest", "НДС 10%, сумма:"),
    QT_TRANSLATE_NOOP("KassioTest", "НДС 0%, сумма:"),     QT_TRANSLATE_NOOP("KassioTest", "БЕЗ НДС, сумма:"),
    QT_TRANSLATE_NOOP("KassioTest", "НДС 20/120, сумма:"), QT_TRANSLATE_NOOP("KassioTest", "НДС 10/110, сумма:"),
    QT_TRANSLATE_NOOP("KassioTest", "НДС 5%, сумма:"),     QT_TRANSLATE_NOOP("KassioTest", "НДС 7%, сумма:"),
    QT_TRANSLATE_NOOP("KassioTest", "НДС 5/105, сумма:"),  QT_TRANSLATE_NOOP("KassioTest", "НДС 7/107, сумма:"),
};

// Translates each marked text in order, so the item at index i of a combo is always the i-th text
// given. The code relies on this when it turns an index into a value, as in Tax1 = index + 1.
QStringList Translated(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts)
        out << KassioTest::tr(text);
    return out;
}

// Reads the int's bits as unsigned before formatting, so a document number or fiscal sign above
// 2^31-1, which arrives negative, prints correctly: -1 shows as 4294967295.
QString Unsigned(int Value) { return QString::number(static_cast<quint32>(Value)); }

} // namespace

// The extra payments dialog is created once and lives as long as the page, so SendClosing can read
// its sums at any closing without opening it.
TfmFNOperation::TfmFNOperation(QWidget *parent)
    : TPage(parent)
    , FExPayments(std::make_unique<TfmExPayments>())
{
    setWindowTitle(KassioTest::tr("Операции ФН"));
    TPageForm form(this);

    // The commands on top; below them the position and the closing fold into
    // sheets beside the memo: unfolded, the page is taller than its tab.
    form.Buttons(5);
    auto btnOpenCheck = form.Button("btnOpenCheck", KassioTest::tr("Открыть чек"), QStringLiteral("OpenCheck"));
    auto btnFNOpenCorrectionReceipt = form.Button("btnFNOpenCorrectionReceipt", KassioTest::tr("Открыть чек коррекции"),
                                                  QStringLiteral("FNOpenCheckCorrection"));
    auto btnFNOperation = form.Button("btnFNOperation", KassioTest::tr("Добавить позицию v2"), QStringLiteral("FNOperation"));
    auto btnSubtotal = form.Button("btnSubtotal", KassioTest::tr("Подытог чека"), QStringLiteral("CheckSubTotal"));
    auto btnCancelCheck = form.Button("btnCancelCheck", KassioTest::tr("Адм. отмена чека"), QStringLiteral("SysAdminCancelCheck"));
    auto btnFNOperationAgent = form.Button("btnFNOperationAgent", KassioTest::tr("Добавить позицию v2 + Агент*"));
    // This button only shows the dialog; its sums are read later, by SendClosing, when the receipt
    // is closed.
    form.Button("btnSummEx", KassioTest::tr("Расширен. типы оплат...")).Click([this] { FExPayments->exec(); });
    auto btnFNCloseCheckEx = form.Button("btnFNCloseCheckEx", KassioTest::tr("Закрытие чека расширенное v2"),
                                         QStringLiteral("FNCloseCheckEx"));
    auto btnFNGetClearableSumm = form.Button("btnFNGetClearableSumm", KassioTest::tr("Запрос необнуляемых сумм"),
                                             QStringLiteral("FNGetNonClearableSumm"));
    auto btnRepeatDocument = form.Button("btnRepeatDocument", KassioTest::tr("Печать копии последнего документа"),
                                         QStringLiteral("RepeatDocument"));
    auto btnCashIncome = form.Button("btnCashIncome", KassioTest::tr("Внесение"), QStringLiteral("CashIncome"));
    auto btnCashOutcome = form.Button("btnCashOutcome", KassioTest::tr("Выплата"), QStringLiteral("CashOutcome"));
    auto btnContinuePrint = form.Button("btnContinuePrint", KassioTest::tr("Продолжить печать"), QStringLiteral("ContinuePrint"));

    form.Band();
    // Wide enough for the sheets' captions in two rows.
    form.Sheet(KassioTest::tr("Позиция"))->parentWidget()->parentWidget()->setMinimumWidth(330);
    edtName = form.Edit("edtName", KassioTest::tr("Наименов.:"), KassioTest::tr("Товар")).MaxLength(4096);
    edtPrice = form.Edit("edtPrice", KassioTest::tr("Цена:"), QStringLiteral("100")).MaxLength(25);
    edtQuantity = form.Edit("edtQuantity", KassioTest::tr("Кол-во:"), QStringLiteral("1"));
    // Item index i is sent as Tax1 = i + 1, so "1. НДС 20%" sends 1 and "10.НДС 7/107" sends 10.
    cbTax1 = form.Combo("cbTax1", KassioTest::tr("Налог:"),
                        Translated({QT_TRANSLATE_NOOP("KassioTest", "1. НДС 20%"), QT_TRANSLATE_NOOP("KassioTest", "2. НДС 10%"),
                                    QT_TRANSLATE_NOOP("KassioTest", "3. НДС 0%"), QT_TRANSLATE_NOOP("KassioTest", "4. БЕЗ НДС"),
                                    QT_TRANSLATE_NOOP("KassioTest", "5. НДС 20/120"), QT_TRANSLATE_NOOP("KassioTest", "6. НДС 10/110"),
                                    QT_TRANSLATE_NOOP("KassioTest", "7. НДС 5%"), QT_TRANSLATE_NOOP("KassioTest", "8. НДС 7%"),
                                    QT_TRANSLATE_NOOP("KassioTest", "9. НДС 5/105"), QT_TRANSLATE_NOOP("KassioTest", "10.НДС 7/107")}));
    form.Sheet(KassioTest::tr("Сумма"));
    // The check box sits beside the sum field, and SendPosition sends its state as Summ1Enabled
    // together with the sum.
    chkSumm1EnabledPosition = new QCheckBox;
    chkSumm1EnabledPosition->setObjectName(QStringLiteral("chkSumm1EnabledPosition"));
    edtSumm1Position = form.Edit("edtSumm1Position", KassioTest::tr("Сумма:"), QStringLiteral("0"), chkSumm1EnabledPosition);
    chbTaxValue = new QCheckBox;
    chbTaxValue->setObjectName(QStringLiteral("chbTaxValue"));
    edtTaxValue = form.Edit("edtTaxValue", KassioTest::tr("Налог:"), QStringLiteral("0"), chbTaxValue);
    QStringList departments;
    // Seventeen items, 0 to 16; the index itself is sent as Department.
    for (int n = 0; n <= 16; ++n)
        departments << KassioTest::tr("%1 отдел").arg(n);
    cbDepartment = form.Combo("cbDepartment", KassioTest::tr("Отдел:"), departments);
    // Index 0-3; a position sends it as 1-4 (PositionCheckType), while opening maps it through
    // OpenCheckType.
    cbCheckType = form.Combo("cbCheckType", KassioTest::tr("Тип:"),
                             Translated({QT_TRANSLATE_NOOP("KassioTest", "Приход"), QT_TRANSLATE_NOOP("KassioTest", "Возврат прихода"),
                                         QT_TRANSLATE_NOOP("KassioTest", "Расход"), QT_TRANSLATE_NOOP("KassioTest", "Возврат расхода")}));
    form.Sheet(KassioTest::tr("Признаки"));
    cbPaymentTypeSign = form.Combo(
        "cbPaymentTypeSign", KassioTest::tr("Призн. способа расч.:"),
        Translated({QT_TRANSLATE_NOOP("KassioTest", "1. Предоплата 100%"), QT_TRANSLATE_NOOP("KassioTest", "2. Частичная предоплата"),
                    QT_TRANSLATE_NOOP("KassioTest", "3. Аванс"), QT_TRANSLATE_NOOP("KassioTest", "4. Полный расчет"),
                    QT_TRANSLATE_NOOP("KassioTest", "5. Частичный расчет и кредит"),
                    QT_TRANSLATE_NOOP("KassioTest", "6. Передача в кредит"), QT_TRANSLATE_NOOP("KassioTest", "7. Оплата кредита")}));
    // Filled from a code list; SendPosition reads the selected item's code through CodeOf, not its
    // index.
    cbPaymentItemSign = form.Combo("cbPaymentItemSign", KassioTest::tr("Призн. предм. расч.:"), {});
    FillCodes(cbPaymentItemSign, PaymentItemSigns());
    cbMeasureUnit = form.Combo("cbMeasureUnit", KassioTest::tr("Мера кол-ва (ФФД 1.2):"), {});
    FillCodes(cbMeasureUnit, MeasureUnits());
    form.Sheet(KassioTest::tr("Дробное"));
    chkDivisionalQuantity = form.Check("chkDivisionalQuantity", KassioTest::tr("Дробное кол-во (ФФД 1.2):"));
    // Up to 19 digits each, sent to the driver as text without conversion.
    edtNumerator = form.Edit("edtNumerator", KassioTest::tr("Числитель:"), QStringLiteral("1")).Digits(19);
    edtDenominator = form.Edit("edtDenominator", KassioTest::tr("Знаменатель:"), QStringLiteral("1")).Digits(19);
    form.Note(KassioTest::tr("*Данные агента указываются на закладке \"Агент\""));

    form.Sheet(KassioTest::tr("Оплата"));
    // When FSums already holds four fields, the fifth (Summ16) starts the sheet "Закрытие", so
    // Summ1, Summ2, Summ14 and Summ15 share "Оплата" and Summ16 goes with the rounding, the tax
    // system and the text.
    for (const TSumDef &def : SumDefs) {
        if (FSums.size() == 4)
            form.Sheet(KassioTest::tr("Закрытие"));
        const QByteArray name = QByteArray("edt") + def.Name;
        FSums << form.Edit(name.constData(), KassioTest::tr(def.Caption), QStringLiteral("0")).BindsAmount(def.Member, def.Name);
    }
    // Rounding in kopecks, limited to 0-99.
    edtRoundingSumm = form.Edit("edtRoundingSumm", KassioTest::tr("Округление до рубля, коп.:"), QStringLiteral("0"))
                          .Range(0, 99)
                          .Binds(&TKassio::RoundingSumm, "RoundingSumm");
    cbTaxSystem = form.Combo("cbTaxSystem", KassioTest::tr("СНО:"), {});
    FillCodes(cbTaxSystem, TaxSystems());
    edtStringForPrint = form.Edit("edtStringForPrint", KassioTest::tr("Текст:"), KassioTest::tr("Строка для печати")).MaxLength(4096);
    // Ten tax fields, four to a sheet. At i = 0 the sheet "НДС" opens, at i = 4 "НДС 2" and at i =
    // 8 "НДС 3" (8 / 4 + 1). On the third sheet the check box chkAddTaxes comes before TaxValue9.
    for (int i = 0; i < 10; ++i) {
        if (i % 4 == 0)
            form.Sheet(i == 0 ? KassioTest::tr("НДС") : KassioTest::tr("НДС %1").arg(i / 4 + 1));
        if (i == 8) {
            chkAddTaxes = form.Check("chkAddTaxes", KassioTest::tr("Передавать НДС: 5%, 7%, 5/105, 7/107  "));
            BindChecked(chkAddTaxes, &TKassio::AddTaxesEnabled);
        }
        const QByteArray name = "edtTaxValue" + QByteArray::number(i + 1);
        const QByteArray property = "TaxValue" + QByteArray::number(i + 1);
        FTaxValues << form.Edit(name.constData(), KassioTest::tr(TaxValueCaptions[i]), QStringLiteral("0"))
                          .BindsAmount(TaxValueProps[i], property.constData());
    }
    // Placed beside the sheets rather than below them.
    memResult = form.Memo(TPageForm::TMemoPlace::Beside);
    // As tall as the sheets beside it, no taller: its own preferred height
    // would make the page scroll.
    memResult->setSizePolicy(memResult->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);

    // Toggling the fraction switches which quantity fields are enabled; the direct call makes the
    // first state match the unchecked box.
    connect(chkDivisionalQuantity, &QCheckBox::toggled, this, [this] { UpdateQuantity(); });
    UpdateQuantity();

    // Opening uses the 0-3 numbering of OpenCheckType, not the 1-4 numbering a position sends.
    btnOpenCheck.Call([this] {
        memResult->clear();
        Driver()->CheckType = OpenCheckType();
        Driver()->OpenCheck();
    });
    btnFNOpenCorrectionReceipt.Call([this] {
        memResult->clear();
        Driver()->CheckType = OpenCheckType();
        Driver()->FNOpenCheckCorrection();
    });
    // The position's properties must be set before FNOperation is called, since the driver takes
    // them from its properties.
    btnFNOperation.Call([this] {
        memResult->clear();
        SendPosition();
        Driver()->FNOperation();
    });
    // The agent page is looked up through the owner, and if it is missing the action throws before
    // anything is sent. The position goes first, its result passes through Check, and only then
    // are the agent page's tags sent.
    btnFNOperationAgent.Call([this] {
        memResult->clear();
        // The agent's data come from the page "Агент".
        TfmFNAgent *agent = Owner() ? Owner()->PageByClass<TfmFNAgent>() : nullptr;
        if (!agent)
            throw EKassioError(QStringLiteral("Cannot find Agent page"));
        SendPosition();
        Check(Driver()->FNOperation());
        SendPositionAgentTags(agent->AgentTags());
    });
    // On a nonzero result the memo stays empty. On 0 it shows the change, then the document number
    // and fiscal sign as unsigned.
    btnFNCloseCheckEx.Call([this] {
        memResult->clear();
        SendClosing();
        TDriver &d = *Driver();
        if (d.FNCloseCheckEx() != 0)
            return;
        memResult->appendPlainText(KassioTest::tr("Сдача: ") + d.AmountToStr(d.Change));
        memResult->appendPlainText(KassioTest::tr("№ ФД : ") + Unsigned(d.DocumentNumber));
        memResult->appendPlainText(KassioTest::tr("ФП   : ") + Unsigned(d.FiscalSign));
    });
    btnFNGetClearableSumm.Call([this] {
        memResult->clear();
        TDriver &d = *Driver();
        d.FNGetNonClearableSumm();
        // FNGetNonClearableSumm leaves its answer in Summ1..Summ4; they are gathered here so the
        // loop can print them as "Сумма 1".."Сумма 4".
        const qint64 sums[4] = {d.Summ1, d.Summ2, d.Summ3, d.Summ4};
        for (int i = 0; i < 4; ++i)
            memResult->appendPlainText(KassioTest::tr("Сумма %1: ").arg(i + 1) + d.AmountToStr(sums[i]));
    });
    btnSubtotal.Call([this] {
        memResult->clear();
        TDriver &d = *Driver();
        Check(d.CheckSubTotal());
        memResult->appendPlainText(KassioTest::tr("Подытог чека: ") + d.AmountToStr(d.Summ1));
    });
    // Shared by cash income and outcome: it validates the cash field FSums[0] (Summ1) as an
    // integer string, sends only that field, and then calls the given driver method through its
    // member pointer.
    const auto cash = [this](int (TKassio::*method)()) {
        CheckIntStr(FSums[0]->text(), KassioTest::tr("Сумма 1"));
        SendToDriver({FSums[0]});
        (Driver()->*method)();
    };
    btnCashIncome.Call([cash] { cash(&TKassio::CashIncome); });
    btnCashOutcome.Call([cash] { cash(&TKassio::CashOutcome); });
    // These two need no fields and leave the memo as it is.
    btnContinuePrint.Call([] { Check(Driver()->ContinuePrint()); });
    btnRepeatDocument.Call([] { Check(Driver()->RepeatDocument()); });
    // OperationBlockFirstString is reset only after Check has passed on the cancel.
    btnCancelCheck.Call([this] {
        memResult->clear();
        TDriver &d = *Driver();
        Check(d.SysAdminCancelCheck());
        d.OperationBlockFirstString = 0;
    });
}

TfmFNOperation::~TfmFNOperation() = default;

// Each time the page is updated, the quantity fields' enabling is brought back in line with the
// fraction check box.
void TfmFNOperation::UpdatePage() { UpdateQuantity(); }

// The plain quantity and the numerator/denominator pair are never enabled together.
void TfmFNOperation::UpdateQuantity()
{
    const bool fraction = chkDivisionalQuantity->isChecked();
    edtQuantity->setEnabled(!fraction);
    edtNumerator->setEnabled(fraction);
    edtDenominator->setEnabled(fraction);
}

// Combo index 0-3 becomes 1-4, for example "Расход" at index 2 sends 3.
int TfmFNOperation::PositionCheckType() const { return cbCheckType->currentIndex() + 1; }

int TfmFNOperation::OpenCheckType() const
{
    // Приход 0, Возврат прихода 2, Расход 1, Возврат расхода 3.
    static const int Mapped[4] = {0, 2, 1, 3};
    // The clamp keeps an index of -1 (no selection) inside the table, which gives Mapped[0] = 0.
    // "Возврат прихода", index 1, maps to 2.
    return Mapped[std::clamp(cbCheckType->currentIndex(), 0, 3)];
}

// The position's properties, in the order the driver takes them.
void TfmFNOperation::SendPosition()
{
    // The first three properties are set before the quantity is checked, so if CheckIntStr rejects
    // the quantity, they have already changed in the driver.
    TDriver &d = *Driver();
    d.TaxValueEnabled = chbTaxValue->isChecked();
    d.Summ1Enabled = chkSumm1EnabledPosition->isChecked();
    d.CheckType = PositionCheckType();
    CheckIntStr(edtQuantity->text(), KassioTest::tr("Количество"));
    // Each sum is converted by GetSumm together with the name of its property.
    d.TaxValue = GetSumm(edtTaxValue->text(), QStringLiteral("TaxValue"));
    d.Tax1 = cbTax1->currentIndex() + 1;
    d.Summ1 = GetSumm(edtSumm1Position->text(), QStringLiteral("Summ1"));
    d.PaymentTypeSign = cbPaymentTypeSign->currentIndex() + 1;
    d.PaymentItemSign = CodeOf(cbPaymentItemSign);
    d.Department = cbDepartment->currentIndex();
    d.Price = GetSumm(edtPrice->text(), QStringLiteral("Price"));
    // The quantity and the fraction are both sent whatever the check box says, and disabled fields
    // still pass their text.
    d.Quantity = StrToFloat(edtQuantity->text());
    d.StringForPrinting = edtName->text();
    d.MeasureUnit = CodeOf(cbMeasureUnit);
    d.DivisionalQuantity = chkDivisionalQuantity->isChecked();
    d.Numerator = edtNumerator->text();
    d.Denominator = edtDenominator->text();
}

// The closing's properties, in the order the driver takes them; the extra
// sums are taken over from their dialog first.
void TfmFNOperation::SendClosing()
{
    // The dialog's sums are read before anything is sent, so the driver receives them in their
    // place between Summ2 and Summ14.
    const QList<qint64> extra = FExPayments->Sums();
    TDriver &d = *Driver();
    SendToDriver({FSums[0], FSums[1]});
    // If the dialog yields fewer than eleven sums, the remaining Summ members keep the values
    // already in the driver; any beyond eleven are ignored.
    for (int i = 0; i < extra.size() && i < 11; ++i)
        d.*ExtraSummProps[i] = extra[i];
    SendToDriver({FSums[2], FSums[3], FSums[4]});
    // SendToDriver takes widgets, so the line edits are copied into a QWidget list, and the
    // add-taxes box and the rounding are appended after TaxValue10.
    QList<QWidget *> taxes(FTaxValues.begin(), FTaxValues.end());
    SendToDriver(taxes + QList<QWidget *>{chkAddTaxes, edtRoundingSumm});
    // The tax system is sent as the selected item's code.
    d.TaxType = CodeOf(cbTaxSystem);
    d.StringForPrinting = edtStringForPrint->text();
}
