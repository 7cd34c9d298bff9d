/*
 * Edits and queries one ware in the register's goods database, keyed by the code in edtWareCode.
 * Reading fills department, price, text and the four tax combos from the driver, and updating
 * copies them all back before the call. Deleting sends only the code. The registers button lists
 * eight sums for the code in memOut, each scaled from the driver's integer value to two decimals.
 * TaxProps maps combo i to driver property Tax(i+1), so the read and write loops share one index
 * order.
 */
#include "testbench/pages/registers/Wares.h"

#include "driver/Driver.h"
#include "testbench/pages/receipt/ReceiptInputs.h"
#include "testbench/shell/InputChecks.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/ReportMemo.h"
#include "testbench/shell/Translation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

KASSIO_PAGE_FACTORY(TfmWares)

namespace {

// Member pointers let the read and update loops reach Tax1 to Tax4 by index; the order must match
// cbTax, or taxes land in the wrong combo.
constexpr int TKassio::*TaxProps[4] = {&TKassio::Tax1, &TKassio::Tax2, &TKassio::Tax3, &TKassio::Tax4};

// "%s: %.2f"
QString AmountLine(const QString &label, qint64 value)
{
    // The value is divided by 10000 and rounded to two places, so 1234567 becomes 123.4567 and is
    // printed as "123.46".
    return label + QStringLiteral(": ") + QString::number(value / 10000.0, 'f', 2);
}

} // namespace

TfmWares::TfmWares(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Товары"));
    TPageForm form(this);
    form.Fields();
    edtWareCode = form.Edit("edtWareCode", KassioTest::tr("Код товара:"), QStringLiteral("0")).Digits(9);
    edtDepartment = form.Edit("edtDepartment", KassioTest::tr("Отдел:"), QStringLiteral("0")).Digits(9);
    edtPrice = form.Edit("edtPrice", KassioTest::tr("Цена:"), QStringLiteral("0")).MaxLength(100);
    edtStringForPrinting = form.Edit("edtStringForPrinting", KassioTest::tr("Текст:"));
    // The register keeps the same six tax groups for a ware as for a
    // receipt position, so every group a ware can hold can be shown.
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "cbTax" + QByteArray::number(i + 1);
        cbTax[i] = form.Combo(name.constData(), KassioTest::tr("Налог %1:").arg(i + 1), TaxGroupItems(6));
    }
    form.Buttons();
    form.Button("btnReadWare", KassioTest::tr("Считать товар из базы товаров"), QStringLiteral("ReadWare")).Call([this] {
        TDriver &d = *Driver();
        d.WareCode = StrToInt(edtWareCode->text());
        // A failed read returns before touching any field, so the page keeps what it showed
        // before.
        if (d.ReadWare() != 0)
            return;
        edtDepartment->setText(QString::number(d.Department));
        edtPrice->setText(d.AmountToStr(d.Price));
        edtStringForPrinting->setText(d.StringForPrinting);
        for (int i = 0; i < 4; ++i)
            cbTax[i]->setCurrentIndex(std::clamp(d.*TaxProps[i], 0, cbTax[i]->count() - 1));
    });
    form.Button("btnUpdateWare", KassioTest::tr("Обновить товар в базе товаров"), QStringLiteral("UpdateWare")).Call([this] {
        TDriver &d = *Driver();
        d.WareCode = StrToInt(edtWareCode->text());
        d.Department = StrToInt(edtDepartment->text());
        d.Price = StrToCurr(edtPrice->text());
        d.StringForPrinting = edtStringForPrinting->text();
        for (int i = 0; i < 4; ++i)
            d.*TaxProps[i] = cbTax[i]->currentIndex();
        d.UpdateWare();
    });
    form.Button("btnDeleteWare", KassioTest::tr("Удалить товар"), QStringLiteral("RemoveWare")).Call([this] {
        TDriver &d = *Driver();
        d.WareCode = StrToInt(edtWareCode->text());
        d.RemoveWare();
    });
    form.Button("btnGetWareBaseCashRegs", KassioTest::tr("Прочитать регистры"), QStringLiteral("GetWareBaseCashRegs"))
        .Call([this] {
            // The memo is cleared before the call, so a failed request leaves it empty instead of
            // showing the sums of the previous code.
            memOut->clear();
            TDriver &d = *Driver();
            d.WareCode = StrToInt(edtWareCode->text());
            if (d.GetWareBaseCashRegs() != 0)
                return;
            TReportLines lines(memOut);
            // The heading shows the code as the driver holds it after the call, with a blank line
            // before the sums.
            lines.Add(QStringLiteral("%1: %2").arg(KassioTest::tr("Запрос денежных регистров по коду товара")).arg(d.WareCode));
            lines.Add(QString());
            const std::pair<QString, qint64> regs[] = {
                {KassioTest::tr("Регистр продаж по данному товару в чеке"), d.RegSaleRec},
                {KassioTest::tr("Регистр покупок по данному товару в чеке"), d.RegBuyRec},
                {KassioTest::tr("Регистр возврата продаж по данному товару в чеке"), d.RegSaleReturnRec},
                {KassioTest::tr("Регистр возврата покупок по данному товару в чеке"), d.RegBuyReturnRec},
                {KassioTest::tr("Регистр продаж по данному товару за смену"), d.RegSaleSession},
                {KassioTest::tr("Регистр покупок по данному товару за смену"), d.RegBuySession},
                {KassioTest::tr("Регистр возврата продаж по данному товару за смену"), d.RegSaleReturnSession},
                {KassioTest::tr("Регистр возврата покупок по данному товару за смену"), d.RegBuyReturnSession},
            };
            // Lines come out in the table's order: the four per-receipt sums, then the four
            // per-shift sums.
            for (const auto &[label, value] : regs)
                lines.Add(AmountLine(label, value));
        });
    // memOut is assigned only here, after the buttons, and the registers button uses it only when
    // clicked, so it is set by then.
    memOut = form.Memo(TPageForm::TMemoPlace::Below);
    memOut->setObjectName(QStringLiteral("memOut"));
}
