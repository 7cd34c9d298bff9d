/*
 * Builds a page that reads one register by its number into two read-only fields. Each of the three
 * buttons pairs a driver getter with a display step through the shared read lambda. At click time
 * the spin box value goes to the driver's RegisterNumber and the getter runs. On a zero result the
 * display step copies the name and contents from the driver; on any other result both fields are
 * cleared.
 */
#include "testbench/pages/registers/Totalizers.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QLineEdit>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmTotalizers)

TfmTotalizers::TfmTotalizers(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Регистры"));
    TPageForm form(this);
    form.Fields();
    seRegisterNumber = form.Spin("seRegisterNumber", KassioTest::tr("Номер регистра:"), 0, 65535, 0);
    edtRegisterName = form.Edit("edtRegisterName", KassioTest::tr("Название регистра:")).ReadOnly();
    edtRegisterContents = form.Edit("edtRegisterContents", KassioTest::tr("Содержимое регистра:")).ReadOnly();
    form.Buttons();
    // A failed read leaves no stale name or value.
    const auto read = [this](int (TKassio::*method)(), std::function<void(TDriver &)> show) {
        // The outer lambda only builds this one, and the button calls this one, so the register
        // number is read at each click, not once when the page is built.
        return [this, method, show] {
            TDriver &d = *Driver();
            d.RegisterNumber = seRegisterNumber->value();
            // Only a zero result reaches the display step; every other value takes the clearing
            // branch.
            if ((d.*method)() == 0) {
                show(d);
            } else {
                edtRegisterName->clear();
                edtRegisterContents->clear();
            }
        };
    };
    // An operation register holds a count: shown as a whole number, not as
    // an amount with decimals.
    form.Button("btnGetOperationReg", KassioTest::tr("Операционный регистр"), QStringLiteral("GetOperationReg"))
        .Call(read(&TKassio::GetOperationReg, [this](TDriver &d) {
            edtRegisterName->setText(d.NameOperationReg);
            edtRegisterContents->setText(QString::number(d.ContentsOfOperationRegister));
        }));
    form.Button("btnGetCashReg", KassioTest::tr("Денежный регистр"), QStringLiteral("GetCashReg"))
        .Call(read(&TKassio::GetCashReg, [this](TDriver &d) {
            edtRegisterName->setText(d.NameCashReg);
            // Cash contents go through AmountToStr, unlike the operation count, and this button
            // and the extended one below read the same ContentsOfCashRegister field.
            edtRegisterContents->setText(d.AmountToStr(d.ContentsOfCashRegister));
        }));
    form.Button("btnGetCashRegEx", KassioTest::tr("Денежный регистр (K)"), QStringLiteral("GetCashRegEx"))
        .Call(read(&TKassio::GetCashRegEx, [this](TDriver &d) {
            edtRegisterName->setText(d.NameCashRegEx);
            edtRegisterContents->setText(d.AmountToStr(d.ContentsOfCashRegister));
        }));
}
