/*
 * Lists every operation register from number 0 up, inside the listing frame of TListingPage. A
 * register that ends a pair also prints the 32-bit total of the pair, built from its low register
 * read earlier in the same pass. Which pairs apply depends on whether the register has a fiscal
 * drive.
 */
#include "testbench/pages/registers/WorkTotalizer.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <map>

KASSIO_PAGE_FACTORY(TfmWorkTotalizer)

namespace {

// This result code ends the listing as a normal end, not an abort.
constexpr int NoMoreRegisters = 51;

// The pairs (high register -> low register) with and without a fiscal drive.
std::map<int, int> Pairs(bool fn)
{
    if (fn)
        return {{186, 185}, {197, 196}, {199, 198}};
    return {{186, 185}, {196, 195}, {198, 197}};
}

// " %3d.%-50s : %d"
QString WorkLine(int number, const QString &name) { return QStringLiteral(" %1.").arg(number, 3) + name.leftJustified(50); }

} // namespace

TfmWorkTotalizer::TfmWorkTotalizer(QWidget *parent)
    : TListingPage(parent)
{
    setWindowTitle(KassioTest::tr("Операционные регистры"));
    TPageForm form(this);
    AddMemo(form);
    form.Buttons();
    form.Button("btnReadAll", KassioTest::tr("Прочитать все"), QStringLiteral("GetOperationReg")).Call([this] { ListAll(); });
    AddStopButton(form);
}

void TfmWorkTotalizer::ListAll()
{
    TDriver &d = *Driver();
    const std::map<int, int> pairs = Pairs(d.CapFN());
    RunListing(KassioTest::tr(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"), [&] {
        // lows keeps every value read so far. In each pair the low register has the smaller
        // number, so it is already stored when the high one arrives: 186 finds 185.
        std::map<int, int> lows;
        for (int n = 0; n <= 255; ++n) {
            d.RegisterNumber = n;
            if (d.GetOperationReg() != 0) {
                // Running past the last register gives this code and ends the listing quietly; any
                // other failure becomes the abort line through Failed.
                if (d.ResultCode == NoMoreRegisters)
                    return;
                Failed();
            }
            const int value = d.ContentsOfOperationRegister;
            lows[n] = value;
            const auto pair = pairs.find(n);
            if (pair != pairs.end())
                AddLine(WorkLine(n, d.NameOperationReg)
                        + QStringLiteral(" : %1 (Total: %2)").arg(value).arg(PairTotal(lows[pair->second], value)));
            else
                AddLine(WorkLine(n, d.NameOperationReg) + QStringLiteral(" : %1").arg(value));
            // Called after each register, so the window stays responsive and "Прервать" can stop a
            // long pass.
            NextRegister();
        }
    });
}
