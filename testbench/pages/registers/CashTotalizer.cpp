/*
 * Lists registers in the shared listing memo: cash registers 0 to 255 and extended registers 4096
 * to 4490, one line each. The stop button ends a listing after the current register, and a driver
 * failure ends it with the error. A third button synchronises the registers with the fiscal
 * drive's counters.
 */
#include "testbench/pages/registers/CashTotalizer.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <cmath>

KASSIO_PAGE_FACTORY(TfmCashTotalizer)

namespace {

// " %3d.%-56s : %s"
QString CashLine(int number, const QString &name, const QString &value)
{
    // Register 7 named "X" with value "1.00" gives "   7.X", 55 spaces, then " : 1.00"; longer
    // names are not cut.
    return QStringLiteral(" %1.").arg(number, 3) + name.leftJustified(56) + QStringLiteral(" : ") + value;
}

} // namespace

TfmCashTotalizer::TfmCashTotalizer(QWidget *parent)
    : TListingPage(parent)
{
    setWindowTitle(KassioTest::tr("Денежные регистры"));
    TPageForm form(this);
    AddMemo(form);
    form.Buttons();
    form.Button("btnReadCashRegs", KassioTest::tr("Прочитать денежные регистры"), QStringLiteral("GetCashReg"))
        .Call([this] { ListCash(); });
    form.Button("btnReadCashRegsEx", KassioTest::tr("Прочитать расширенные регистры (К)"), QStringLiteral("GetCashRegEx"))
        .Call([this] { ListExtended(); });
    form.Button("btnFNCountersSync", KassioTest::tr("Синхронизировать регистры с счетчиками ФН"),
                QStringLiteral("FNCountersSync"))
        .Call([] { Check(Driver()->FNCountersSync()); });
    AddStopButton(form);
}

void TfmCashTotalizer::ListCash()
{
    RunListing(KassioTest::tr(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"), [this] {
        TDriver &d = *Driver();
        for (int n = 0; n <= 255; ++n) {
            d.RegisterNumber = n;
            // Failed throws, so a failed read ends the listing without writing that register's
            // line.
            if (d.GetCashReg() != 0)
                Failed();
            AddLine(CashLine(n, d.NameCashReg, d.AmountToStr(d.ContentsOfCashRegister)));
            // NextRegister processes events and ends the listing here if Stop was pressed.
            NextRegister();
        }
    });
}

void TfmCashTotalizer::ListExtended()
{
    RunListing(KassioTest::tr(" ДЕНЕЖНЫЕ РЕГИСТРЫ (К):"), [this] {
        TDriver &d = *Driver();
        for (int n = 4096; n <= 4490; ++n) {
            d.RegisterNumber = n;
            if (d.GetCashRegEx() != 0)
                Failed();
            // Registers in IsCountRegister's list are shown as whole numbers: the contents divided
            // by 10000 and rounded half away from zero, so 30000 gives 3 and 25000 also gives 3.
            // Other registers go through the driver's AmountToStr.
            const QString value = IsCountRegister(n)
                                      ? QString::number(std::llround(d.ContentsOfCashRegister / 10000.0))
                                      : d.AmountToStr(d.ContentsOfCashRegister);
            AddLine(CashLine(n, d.NameCashRegEx, value));
            NextRegister();
        }
    });
}
