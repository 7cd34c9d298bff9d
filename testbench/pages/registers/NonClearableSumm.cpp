/*
 * Shows the fiscal drive's non-clearable sums in a memo beside the form. The plain request lists
 * the first four driver sums under the four receipt kinds. The extended request sets CheckType
 * from the combo and lists either four correction sums or all sixteen sums with their total. The
 * third button runs the extended request for types 1 to 4 in turn, each followed by a dashed line.
 */
#include "testbench/pages/registers/NonClearableSumm.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/ReportMemo.h"
#include "testbench/shell/Translation.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextCursor>

KASSIO_PAGE_FACTORY(TfmNonClearableSumm)

namespace {

// Pointers to members let the loops read Summ1 to Summ16 by index: d.*Summs[3] is d.Summ4.
constexpr qint64 TKassio::*Summs[16] = {
    &TKassio::Summ1,  &TKassio::Summ2,  &TKassio::Summ3,  &TKassio::Summ4,  &TKassio::Summ5,  &TKassio::Summ6,
    &TKassio::Summ7,  &TKassio::Summ8,  &TKassio::Summ9,  &TKassio::Summ10, &TKassio::Summ11, &TKassio::Summ12,
    &TKassio::Summ13, &TKassio::Summ14, &TKassio::Summ15, &TKassio::Summ16};

// "%s: %.2f"
QString SummLine(const QString &label, qint64 value)
{
    // Values are in ten-thousandths: 1234500 prints as "123.45", always with a point whatever the
    // locale.
    return label + QStringLiteral(": ") + QString::number(value / 10000.0, 'f', 2);
}

const QString Dashes = QString(25, QLatin1Char('-'));

} // namespace

QString CheckTypeToStr(int type)
{
    // The numbering follows the combo's order, so the combo index plus one gives the type.
    switch (type) {
    case 1: return KassioTest::tr("прихода");
    case 2: return KassioTest::tr("возврата прихода");
    case 3: return KassioTest::tr("расхода");
    case 4: return KassioTest::tr("возврата расхода");
    case 5: return KassioTest::tr("коррекции");
    default: return {};
    }
}

TfmNonClearableSumm::TfmNonClearableSumm(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Необнуляемые суммы"));
    TPageForm form(this);
    form.Fields();
    cbCheckType = form.Combo("cbCheckType", KassioTest::tr("Тип:"),
                             {KassioTest::tr("Приход"), KassioTest::tr("Возврат прихода"), KassioTest::tr("Расход"),
                              KassioTest::tr("Возврат расхода"), KassioTest::tr("Коррекция")});
    Memo = form.Memo(TPageForm::TMemoPlace::Beside);
    form.Buttons();
    form.Button("btnGetNonClearableSumm", KassioTest::tr("Запрос необнуляемых сумм"), QStringLiteral("FNGetNonClearableSumm"))
        .Call([this] {
            Memo->clear();
            TDriver &d = *Driver();
            Check(d.FNGetNonClearableSumm());
            TReportLines lines(Memo);
            const QString labels[4] = {KassioTest::tr("Приход"), KassioTest::tr("Возврат прихода"), KassioTest::tr("Расход"),
                                       KassioTest::tr("Возврат расхода")};
            // Only Summ1 to Summ4 are shown for the plain request.
            for (int i = 0; i < 4; ++i)
                lines.Add(SummLine(labels[i], d.*Summs[i]));
        });
    form.Button("btnGetNonClearableSummEx", KassioTest::tr("Запрос необнуляемых сумм (расш.)"),
                QStringLiteral("FNGetNonClearableSummEx"))
        .Call([this] {
            Memo->clear();
            // Combo index 0 gives type 1, and index 4 gives the correction type 5.
            ReadNonClearableSummEx(cbCheckType->currentIndex() + 1);
        });
    form.Button("btnGetAllNonClearableSummEx", KassioTest::tr("Запрос всех необн. сумм (расш.)"),
                QStringLiteral("FNGetNonClearableSummEx"))
        .Call([this] {
            Memo->clear();
            // The correction type 5 is not part of this loop.
            for (int type = 1; type <= 4; ++type) {
                ReadNonClearableSummEx(type);
                TReportLines(Memo).Add(Dashes);
            }
            // The memo is scrolled back to the first type after all four are appended.
            Memo->moveCursor(QTextCursor::Start);
        });
}

void TfmNonClearableSumm::ReadNonClearableSummEx(int type)
{
    TDriver &d = *Driver();
    d.CheckType = type;
    Check(d.FNGetNonClearableSummEx());
    TReportLines lines(Memo);
    // The heading uses the type the driver holds after the call, for example "Необн. суммы
    // прихода" for type 1.
    lines.Add(QStringLiteral("%1 %2:").arg(KassioTest::tr("Необн. суммы"), CheckTypeToStr(d.CheckType)));
    // Type 5 shows four labelled sums and no total, then returns.
    if (type == 5) {
        const QString labels[4] = {KassioTest::tr("Коррекция прихода"), KassioTest::tr("Коррекция возврата прихода"),
                                   KassioTest::tr("Коррекция расхода"), KassioTest::tr("Коррекция возврата расхода")};
        for (int i = 0; i < 4; ++i)
            lines.Add(SummLine(labels[i].leftJustified(26), d.*Summs[i]));
        return;
    }
    qint64 total = 0;
    for (int i = 0; i < 16; ++i) {
        // Labels are padded to six characters so Summ1 and Summ16 line up; the total adds all
        // sixteen values.
        lines.Add(SummLine(QStringLiteral("Summ%1").arg(i + 1).leftJustified(6), d.*Summs[i]));
        total += d.*Summs[i];
    }
    lines.Add(Dashes);
    lines.Add(SummLine(QStringLiteral("Total "), total));
}
