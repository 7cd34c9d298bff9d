/*
 * Builds the older registration page: a block of buttons that each copy the relevant fields into
 * the driver and call one register operation, with sheets of item, payment, excise, tax and total
 * fields below them. Item operations run PrepareItem first. Closings run PrepareClosing with their
 * TClosing kind, then ShowChange with the call's result. The extended closing also sends payment
 * sums 5 to 16 from the TfmExPayments2 dialog, which the page owns and opens from "Сумма5 –
 * Сумма16...". UpdatePage renames the storno and cancel buttons after reading a model parameter.
 */
#include "testbench/pages/receipt/Receipt.h"

#include "driver/Driver.h"
#include "testbench/pages/receipt/ExPayments.h"
#include "testbench/pages/receipt/ReceiptInputs.h"
#include "testbench/shell/InputChecks.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmReceipt)

namespace {

// Member pointers let loops set numbered properties. Index i is Summ(i+1), so the dialog's sums 5
// to 16 land at indices 4 to 15.
constexpr qint64 TKassio::*SummProps[16] = {
    &TKassio::Summ1,  &TKassio::Summ2,  &TKassio::Summ3,  &TKassio::Summ4,  &TKassio::Summ5,  &TKassio::Summ6,
    &TKassio::Summ7,  &TKassio::Summ8,  &TKassio::Summ9,  &TKassio::Summ10, &TKassio::Summ11, &TKassio::Summ12,
    &TKassio::Summ13, &TKassio::Summ14, &TKassio::Summ15, &TKassio::Summ16};
// Likewise Tax1 to Tax4; the value sent is each tax combo's row index.
constexpr int TKassio::*TaxProps[4] = {&TKassio::Tax1, &TKassio::Tax2, &TKassio::Tax3, &TKassio::Tax4};

// A combo box whose items carry their codes.
void FillCoded(QComboBox *combo, const QList<std::pair<QString, int>> &items)
{
    combo->clear();
    // The driver gets the item's code, not its row: "Сторно продажи" is row 4 of the operation
    // combo but code 16.
    for (const auto &[text, code] : items)
        combo->addItem(text, code);
    combo->setCurrentIndex(0);
}

// An empty combo has no current data, and toInt then gives 0.
int SelectedCode(const QComboBox *combo) { return combo->currentData().toInt(); }

} // namespace

TfmReceipt::TfmReceipt(QWidget *parent)
    : TPage(parent)
    , FExPayments(std::make_unique<TfmExPayments2>())
{
    setWindowTitle(KassioTest::tr("Регистрация (устаревш.)"));
    TPageForm form(this);
    // The buttons on top, in columns, so that all are in view; the fields
    // below them.
    form.Buttons(7);
    // Wraps a TKassio method so that each item button sends the item fields first. The method's
    // result is not read here.
    const auto item = [this](int (TKassio::*method)()) {
        return [this, method] {
            PrepareItem();
            (Driver()->*method)();
        };
    };
    form.Button("btnSale", KassioTest::tr("Продажа"), QStringLiteral("Sale")).Call(item(&TKassio::Sale));
    form.Button("btnSaleEx", KassioTest::tr("Продажа (Точно)"), QStringLiteral("SaleEx")).Call(item(&TKassio::SaleEx));
    form.Button("btnBuy", KassioTest::tr("Покупка"), QStringLiteral("Buy")).Call(item(&TKassio::Buy));
    form.Button("btnReturnSale", KassioTest::tr("Возврат продажи"), QStringLiteral("ReturnSale")).Call(item(&TKassio::ReturnSale));
    form.Button("btnReturnBuy", KassioTest::tr("Возврат покупки"), QStringLiteral("ReturnBuy")).Call(item(&TKassio::ReturnBuy));
    // The storno and cancel buttons are kept so that UpdatePage can rename them.
    btnStorno = form.Button("btnStorno", KassioTest::tr("Сторно"), QStringLiteral("Storno")).Call(item(&TKassio::Storno));
    form.Button("btnCharge", KassioTest::tr("Надбавка"), QStringLiteral("Charge")).Call(item(&TKassio::Charge));
    btnStornoCharge = form.Button("btnStornoCharge", KassioTest::tr("Сторно надбавки"), QStringLiteral("StornoCharge"))
                          .Call(item(&TKassio::StornoCharge));
    form.Button("btnDiscount", KassioTest::tr("Скидка"), QStringLiteral("Discount")).Call(item(&TKassio::Discount));
    btnStornoDiscount = form.Button("btnStornoDiscount", KassioTest::tr("Сторно скидки"), QStringLiteral("StornoDiscount"))
                            .Call(item(&TKassio::StornoDiscount));
    form.Button("btnCheckSubTotal", KassioTest::tr("Подытог чека"), QStringLiteral("CheckSubTotal")).Call([this] {
        TDriver &d = *Driver();
        // On success the subtotal is read from Summ1. Any other result clears the field instead of
        // leaving an old value.
        if (d.CheckSubTotal() == 0)
            edtCheckSubTotal->setText(d.AmountToStr(d.Summ1));
        else
            edtCheckSubTotal->clear();
    });
    // Cash in and out send only Summ1. The text goes through CheckIntStr, under its caption,
    // before GetSumm converts it.
    const auto cash = [this](int (TKassio::*method)()) {
        return [this, method] {
            CheckIntStr(edtSumm[0]->text(), KassioTest::tr("Сумма 1"));
            TDriver &d = *Driver();
            d.Summ1 = GetSumm(edtSumm[0]->text(), QStringLiteral("Summ1"));
            (d.*method)();
        };
    };
    form.Button("btnCashInCome", KassioTest::tr("Внесение"), QStringLiteral("CashIncome")).Call(cash(&TKassio::CashIncome));
    form.Button("btnCashOutCome", KassioTest::tr("Выплата"), QStringLiteral("CashOutcome")).Call(cash(&TKassio::CashOutcome));
    form.Button("btnOpenCheck", KassioTest::tr("Открыть чек"), QStringLiteral("OpenCheck")).Call([this] {
        TDriver &d = *Driver();
        // The check type goes out as the selected item's code.
        d.CheckType = SelectedCode(cbCheckType);
        d.OpenCheck();
    });
    form.Button("btnCloseCheck", KassioTest::tr("Закрыть чек"), QStringLiteral("CloseCheck")).Call([this] {
        // Each closing button passes its own kind, which decides the fields PrepareClosing sends.
        // Only the KPK closing also shows the KPK string.
        PrepareClosing(TClosing::Plain);
        ShowChange(Driver()->CloseCheck(), false);
    });
    form.Button("btnCloseCheckKPK", KassioTest::tr("Закр. чека c КПК"), QStringLiteral("CloseCheckWithKPK")).Call([this] {
        PrepareClosing(TClosing::KPK);
        ShowChange(Driver()->CloseCheckWithKPK(), true);
    });
    form.Button("btnCloseCheckEx", KassioTest::tr("Закрыть чек расш."), QStringLiteral("CloseCheckEx")).Call([this] {
        PrepareClosing(TClosing::Extended);
        ShowChange(Driver()->CloseCheckEx(), false);
    });
    form.Button("btnCloseCheckBel", KassioTest::tr("Закрыть чек Бел."), QStringLiteral("CloseCheckBel")).Call([this] {
        PrepareClosing(TClosing::Belarusian);
        ShowChange(Driver()->CloseCheckBel(), false);
    });
    form.Button("btnExciseOperation", KassioTest::tr("Подакцизн. операция"), QStringLiteral("ExcisableOperation")).Call([this] {
        // If CheckIntStr raises on the price text, no property has been set yet.
        CheckIntStr(edtPrice->text(), KassioTest::tr("Цена"));
        TDriver &d = *Driver();
        d.OperationType = SelectedCode(cbOperationType);
        d.ExciseCode = seExciseCode->value();
        d.Department = seDepartment->value();
        d.Price = GetSumm(edtPrice->text(), QStringLiteral("Price"));
        for (int i = 0; i < 4; ++i)
            d.*TaxProps[i] = cbTax[i]->currentIndex();
        d.StringForPrinting = edtStringForPrint->text();
        d.BarCode = edtBarcode->text();
        d.ExcisableOperation();
    });
    form.Button("btnRepeatDocument", KassioTest::tr("Печать копии чека"), QStringLiteral("RepeatDocument"))
        .Call([] { Driver()->RepeatDocument(); });
    form.Button("btnSysAdminCancelCheck", KassioTest::tr("Адм. отмена чека"), QStringLiteral("SysAdminCancelCheck")).Call([] {
        TDriver &d = *Driver();
        d.SysAdminCancelCheck();
        // OperationBlockFirstString goes back to 0 after the call, whatever result it returns.
        d.OperationBlockFirstString = 0;
    });
    btnCancelCheck = form.Button("btnCancelCheck", KassioTest::tr("Аннулировать"), QStringLiteral("CancelCheck")).Call([] {
        TDriver &d = *Driver();
        d.CancelCheck();
        d.OperationBlockFirstString = 0;
    });
    form.Button("btnBeep", KassioTest::tr("Гудок"), QStringLiteral("Beep")).Call([] { Driver()->Beep(); });
    form.Button("btnContinuePrint", KassioTest::tr("Продолжить печать"), QStringLiteral("ContinuePrint"))
        .Call([] { Driver()->ContinuePrint(); });
    // Only opens the dialog; its sums are read at the extended closing.
    form.Button("btnSummEx", KassioTest::tr("Сумма5 – Сумма16...")).Click([this] { FExPayments->exec(); });
    // The fields below, folded into two sets of sheets: unfolded, the page
    // is taller than its tab.
    form.Band();
    form.Sheet(KassioTest::tr("Товар"));
    edtName = form.Edit("edtName", KassioTest::tr("Название:"), KassioTest::tr("Булка")).MaxLength(4096);
    edtQuantity = form.Edit("edtQuantity", KassioTest::tr("Кол-во:"), QStringLiteral("1")).MaxLength(25);
    edtPrice = form.Edit("edtPrice", KassioTest::tr("Цена:"), QStringLiteral("100")).MaxLength(16);
    seDepartment = form.Spin("seDepartment", KassioTest::tr("Отдел:"), 0, 255, 1);
    edtStringForPrint = form.Edit("edtStringForPrint", KassioTest::tr("Строка:"), KassioTest::tr("Строка для печати")).MaxLength(4096);
    form.Sheet(KassioTest::tr("Оплата"));
    for (int i = 0; i < 4; ++i) {
        // Names run edtSumm1 to edtSumm4. edtSumm[0] also serves the item and cash buttons as
        // Summ1.
        const QByteArray name = "edtSumm" + QByteArray::number(i + 1);
        edtSumm[i] = form.Edit(name.constData(), KassioTest::tr("Сумма%1:").arg(i + 1), QStringLiteral("0")).MaxLength(16);
    }
    edtDiscountOnCheck = form.Edit("edtDiscountOnCheck", KassioTest::tr("Скидка на чек,%"), QStringLiteral("0")).MaxLength(100);
    form.Sheet(KassioTest::tr("Акциз"));
    cbOperationType = form.Combo("cbOperationType", KassioTest::tr("Операция:"), {});
    // Codes 0 to 3 are the four operations and 16 to 19 their stornos, in the same order.
    FillCoded(cbOperationType, {{KassioTest::tr("Продажа"), 0}, {KassioTest::tr("Покупка"), 1},
                                {KassioTest::tr("Возврат продажи"), 2}, {KassioTest::tr("Возврат покупки"), 3},
                                {KassioTest::tr("Сторно продажи"), 16}, {KassioTest::tr("Сторно покупки"), 17},
                                {KassioTest::tr("Сторно возврата продажи"), 18}, {KassioTest::tr("Сторно возврата покупки"), 19}});
    seExciseCode = form.Spin("seExciseCode", KassioTest::tr("Акциз:"), 0, 255, 1);
    edtBarcode = form.Edit("edtBarcode", KassioTest::tr("Штрихкод:"), QStringLiteral("0"));
    cbUseWareCode = form.Check("cbUseWareCode", KassioTest::tr("Исп. код товара"));
    edtWareCode = form.Edit("edtWareCode", KassioTest::tr("Код товара:"), QStringLiteral("1")).Digits(9);

    form.Sheet(KassioTest::tr("Налоги"), true);
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "cbTax" + QByteArray::number(i + 1);
        cbTax[i] = form.Combo(name.constData(), KassioTest::tr("Налог%1:").arg(i + 1), TaxGroupItems(6));
    }
    cbCheckType = form.Combo("cbCheckType", KassioTest::tr("Тип:"), {});
    FillCoded(cbCheckType, {{KassioTest::tr("Продажа"), 0}, {KassioTest::tr("Покупка"), 1},
                            {KassioTest::tr("Возврат продажи"), 2}, {KassioTest::tr("Возврат покупки"), 3}});
    form.Sheet(KassioTest::tr("Итоги"));
    edtCheckSubTotal = form.Edit("edtCheckSubTotal", KassioTest::tr("Подытог:")).ReadOnly();
    edtChange = form.Edit("edtChange", KassioTest::tr("Сдача")).ReadOnly();
    edtKPKStr = form.Edit("edtKPKStr", KassioTest::tr("КПК:")).ReadOnly();
    form.Sheet(KassioTest::tr("Прочее"));
    edtDiscountValue = form.Edit("edtDiscountValue", KassioTest::tr("Абс. скидка (Бел.):"), QStringLiteral("0")).MaxLength(25);
    edtChargeValue = form.Edit("edtChargeValue", KassioTest::tr("Абс. надбавка (Бел.):"), QStringLiteral("0")).MaxLength(25);
    cbNumber = form.Combo("cbNumber", KassioTest::tr("Номер:"),
                          {KassioTest::tr("без номера"), KassioTest::tr("№ ТРК"), KassioTest::tr("№ счета")});
    seNumber = form.Spin("seNumber", KassioTest::tr("Исп. номер:"), 0, 999999, 0);
    seNumber->setEnabled(false);
    // The number spin is enabled only while a choice other than "без номера" is selected.
    connect(cbNumber, &QComboBox::currentIndexChanged, this, [this](int index) { seNumber->setEnabled(index > 0); });

}

TfmReceipt::~TfmReceipt() = default;

// Item preparation, in the order the register's properties are set.
void TfmReceipt::PrepareItem()
{
    // The quantity text is checked before any property is set. A price that fails in GetSumm
    // raises after Summ1 has already been written.
    CheckIntStr(edtQuantity->text(), KassioTest::tr("Количество"));
    TDriver &d = *Driver();
    d.Summ1 = GetSumm(edtSumm[0]->text(), QStringLiteral("Summ1"));
    d.Price = GetSumm(edtPrice->text(), QStringLiteral("Price"));
    d.Quantity = StrToFloat(edtQuantity->text());
    d.Department = seDepartment->value();
    for (int i = 0; i < 4; ++i)
        d.*TaxProps[i] = cbTax[i]->currentIndex();
    d.UseWareCode = cbUseWareCode->isChecked();
    d.WareCode = StrToInt(edtWareCode->text());
    d.Connect();
    d.StringForPrinting = edtName->text();
}

void TfmReceipt::PrepareClosing(TClosing kind)
{
    // The extra sums are taken over first: a field that holds no amount
    // stops the closing before anything is sent.
    QList<qint64> extra;
    if (kind == TClosing::Extended)
        extra = FExPayments->Sums();
    CheckIntStr(edtDiscountOnCheck->text(), KassioTest::tr("Скидка на чек"));
    // The four payment texts go through CheckIntStr only for the extended and Belarusian closings.
    // Plain and KPK closings pass them straight to GetSumm.
    if (kind == TClosing::Extended || kind == TClosing::Belarusian)
        for (int i = 0; i < 4; ++i)
            CheckIntStr(edtSumm[i]->text(), KassioTest::tr("Сумма %1").arg(i + 1));
    TDriver &d = *Driver();
    for (int i = 0; i < 4; ++i)
        d.*SummProps[i] = GetSumm(edtSumm[i]->text(), QStringLiteral("Summ%1").arg(i + 1));
    // The Belarusian closing sends the absolute discount and charge together with the percent
    // discount, then returns. Taxes, the extra sums and StringForPrinting keep their earlier
    // driver values.
    if (kind == TClosing::Belarusian) {
        d.DiscountValue = GetSumm(edtDiscountValue->text(), QStringLiteral("DiscountValue"));
        d.ChargeValue = GetSumm(edtChargeValue->text(), QStringLiteral("ChargeValue"));
        d.DiscountOnCheck = StrToFloat(edtDiscountOnCheck->text());
        return;
    }
    // extra is empty except for the extended closing, so the other kinds leave Summ5 to Summ16 as
    // they were. With TfmExPayments2 it holds 12 sums, filling indices 4 to 15.
    for (int i = 0; i < extra.size(); ++i)
        d.*SummProps[4 + i] = extra[i];
    for (int i = 0; i < 4; ++i)
        d.*TaxProps[i] = cbTax[i]->currentIndex();
    d.DiscountOnCheck = StrToFloat(edtDiscountOnCheck->text());
    d.StringForPrinting = edtStringForPrint->text();
}

void TfmReceipt::ShowChange(int result, bool kpk)
{
    TDriver &d = *Driver();
    // A nonzero result blanks the change, and the KPK string when asked, so no value from an
    // earlier check stays on screen.
    edtChange->setText(result == 0 ? d.AmountToStr(d.Change) : QString());
    if (kpk)
        edtKPKStr->setText(result == 0 ? d.KPKStr : QString());
}

void TfmReceipt::UpdatePage()
{
    TDriver &d = *Driver();
    // With ModelIndex 0, or when reading parameter 31 returns nonzero, the captions stay as they
    // are.
    if (d.ModelIndex == 0)
        return;
    d.ModelParamNumber = 31;
    if (d.ReadModelParamValue() != 0)
        return;
    // A value of 3 switches all four captions to the correction names. Any other value sets the
    // storno names back, so the captions follow each successful reading.
    const bool correction = d.ModelParamValue.toInt() == 3;
    btnStorno->setText(correction ? KassioTest::tr("Коррекция") : KassioTest::tr("Сторно"));
    btnStornoCharge->setText(correction ? KassioTest::tr("Коррекция надбавки") : KassioTest::tr("Сторно надбавки"));
    btnStornoDiscount->setText(correction ? KassioTest::tr("Коррекция скидки") : KassioTest::tr("Сторно скидки"));
    btnCancelCheck->setText(correction ? KassioTest::tr("Отменить чек") : KassioTest::tr("Аннулировать"));
}
