/*
 * Builds the page for 1.05 correction receipts. The constructor binds sixteen sum fields, the
 * add-taxes check box and three combos to driver properties, each combo with an optional
 * conversion from index to value. The v2 build sends all of them through SendToDriver, calls the
 * driver and writes the receipt number, document number and fiscal sign to the report beside. The
 * basis variant first opens the correction and sends the basis document's number and date as tags,
 * then builds as v2 does. The v1 build sends only Summ1 and a check type.
 */
#include "testbench/pages/fn/FNOperation2.h"

#include "common/Tlv.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

KASSIO_PAGE_FACTORY(TfmFNOperation2)

namespace {

// Tags of the correction's basis document.
constexpr int BasisDocNumberTag = kassio::tag::BasisNumber;
constexpr int BasisDateTag = kassio::tag::BasisDate;

// A fixed starting basis date, used instead of the current date.
const QDate DefaultBasisDate(2018, 4, 4);

// The int's bits are printed as unsigned, so -1 shows as 4294967295.
QString Unsigned(int Value) { return QString::number(static_cast<quint32>(Value)); }

} // namespace

TfmFNOperation2::TfmFNOperation2(QWidget *parent) : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Чек коррекции (ФФД 1.05)"));
    TPageForm form(this);

    // The commands on top; below them the basis document and the sums fold
    // into sheets beside the memo: unfolded, the page is wider and taller
    // than its tab.
    form.Buttons();
    auto btnFNBeginCorrectionReceipt = form.Button("btnFNBeginCorrectionReceipt",
                                                   KassioTest::tr("Начать форм. чека коррекции (ФФД 1.05)"),
                                                   QStringLiteral("FNBeginCorrectionReceipt"));
    auto btnFNBuildCorrectionReceipt2 = form.Button("btnFNBuildCorrectionReceipt2",
                                                    KassioTest::tr("Сформировать чек коррекции v2 (ФФД 1.05)"),
                                                    QStringLiteral("FNBuildCorrectionReceipt2"));
    auto btnCorrectionReceiptWithTags = form.Button("btnCorrectionReceiptWithTags",
                                                    KassioTest::tr("Сформировать чек коррекции с основанием (ФФД 1.05)"));
    auto btnFNBuildCorrectionReceipt = form.Button("btnFNBuildCorrectionReceipt",
                                                   KassioTest::tr("Сформировать чек коррекции v1 (устаревш.)"),
                                                   QStringLiteral("FNBuildCorrectionReceipt"));
    form.Band();
    form.Sheet(KassioTest::tr("Основание"));
    // The basis number is text of up to 32 characters and is sent as a string tag.
    edtDocNumber = form.Edit("edtDocNumber", KassioTest::tr("Номер док-та основания:"), QStringLiteral("0")).MaxLength(32);
    dtpDate = form.Date("dtpDate", KassioTest::tr("Дата док-та основания корр.:"), DefaultBasisDate);
    chkAddTaxes = form.Check("chkAddTaxes", KassioTest::tr("Передавать суммы НДС: 5%, 7%, 5/105, 7/107  "));
    chkAddTaxes->setToolTip(QStringLiteral("AddTaxesEnabled"));
    BindChecked(chkAddTaxes, &TKassio::AddTaxesEnabled);

    // Creates a combo, shows the driver property's name as its tooltip and binds its index to the
    // property through the given conversion. cbCorrectionType passes an empty function, and the
    // other two pass a mapping.
    const auto combo = [&](const char *name, const QString &label, const char *hint, const QStringList &items,
                           TProperty<int> property, std::function<int(int)> value) {
        QComboBox *box = form.Combo(name, label, items);
        box->setToolTip(QLatin1String(hint));
        BindIndex(box, property, std::move(value));
        return box;
    };
    cbCorrectionType = combo("cbCorrectionType", KassioTest::tr("Тип коррекции:"), "CorrectionType",
                             {KassioTest::tr("0. Cамостоятельно "), KassioTest::tr("1. По предписанию")},
                             &TKassio::CorrectionType, {});
    // Income correction is 1, expense correction 3: the calculation sign of
    // the full form, the check type of the one-sum form.
    const auto calculationSign = [](int index) { return index == 1 ? 3 : 1; };
    // Index 0 gives 1 and index 1 gives 3, so "3. Коррекция расхода" sends 3.
    cbCalculationSign = combo("cbCalculationSign", KassioTest::tr("Признак расчета:"), "CalculationSign",
                              {KassioTest::tr("1. Коррекция прихода"), KassioTest::tr("3. Коррекция расхода")},
                              &TKassio::CalculationSign, calculationSign);
    // The tax system is sent as a bit flag: index i becomes 1 << i, so "УСН доход" (index 1) sends
    // 2 and "ПСН" (index 5) sends 32.
    cbTaxSystem = combo("cbTaxSystem", KassioTest::tr("Сист. налогообл.:"), "TaxType",
                        {KassioTest::tr("Общая"), KassioTest::tr("УСН доход"), KassioTest::tr("УСН доход - расход"),
                         KassioTest::tr("ЕНВД"), KassioTest::tr("ЕСН"), KassioTest::tr("ПСН")},
                        &TKassio::TaxType, [](int index) { return 1 << index; });

    struct TSumDef
    {
        const char *Property;
        const char *Caption;
        qint64 TKassio::*Member;
    };
    // This order fixes FSums: its first element is Summ1, the only sum the v1 build sends. The
    // sheet breaks in the loop fall at the 7th and 13th entries.
    static const TSumDef SumDefs[] = {
        {"Summ1", QT_TRANSLATE_NOOP("KassioTest", "Сумма расчета:"), &TKassio::Summ1},
        {"Summ2", QT_TRANSLATE_NOOP("KassioTest", "Сумма по чеку нал:"), &TKassio::Summ2},
        {"Summ3", QT_TRANSLATE_NOOP("KassioTest", "Сумма по чеку безналичн.:"), &TKassio::Summ3},
        {"Summ4", QT_TRANSLATE_NOOP("KassioTest", "Сумма по чеку предопл:"), &TKassio::Summ4},
        {"Summ5", QT_TRANSLATE_NOOP("KassioTest", "Сумма по чеку постопл.:"), &TKassio::Summ5},
        {"Summ6", QT_TRANSLATE_NOOP("KassioTest", "Сумма по чеку встречн. предост.:"), &TKassio::Summ6},
        {"Summ7", QT_TRANSLATE_NOOP("KassioTest", "Сумма НДС 20%:"), &TKassio::Summ7},
        {"Summ8", QT_TRANSLATE_NOOP("KassioTest", "Сумма НДС 10%:"), &TKassio::Summ8},
        {"Summ9", QT_TRANSLATE_NOOP("KassioTest", "Сумма расч. по ставке 0%:"), &TKassio::Summ9},
        {"Summ10", QT_TRANSLATE_NOOP("KassioTest", "Сумма расч. по чеку без НДС:"), &TKassio::Summ10},
        {"Summ11", QT_TRANSLATE_NOOP("KassioTest", "Сумма расч. по расч. ст.20/120:"), &TKassio::Summ11},
        {"Summ12", QT_TRANSLATE_NOOP("KassioTest", "Сумма расч. по расч. ст.10/110:"), &TKassio::Summ12},
        {"Summ17", QT_TRANSLATE_NOOP("KassioTest", "Сумма НДС 5%"), &TKassio::Summ17},
        {"Summ18", QT_TRANSLATE_NOOP("KassioTest", "Сумма НДС 7%"), &TKassio::Summ18},
        {"Summ19", QT_TRANSLATE_NOOP("KassioTest", "Сумма  рас. рпл расч. ст. 5/105"), &TKassio::Summ19},
        {"Summ20", QT_TRANSLATE_NOOP("KassioTest", "Сумма  рас. рпл расч. ст. 7/107"), &TKassio::Summ20},
    };
    for (const TSumDef &def : SumDefs) {
        // The payment sums, the VAT of 20% and 10% with the other rates, the
        // VAT of 5% and 7%.
        if (FSums.size() == 0)
            form.Sheet(KassioTest::tr("Суммы"));
        else if (FSums.size() == 6)
            form.Sheet(KassioTest::tr("НДС 20%, 10%, 0%"));
        else if (FSums.size() == 12)
            form.Sheet(KassioTest::tr("НДС 5%, 7%"));
        const QByteArray name = QByteArray("edt") + def.Property;
        FSums << form.Edit(name.constData(), KassioTest::tr(def.Caption), QStringLiteral("0"))
                     .BindsAmount(def.Member, def.Property);
    }
    // The report writes its lines into the memo placed beside the sheets.
    FReport = TFnReport(form.Memo(TPageForm::TMemoPlace::Beside));

    // Only starts the correction; nothing is sent and the report is not cleared.
    btnFNBeginCorrectionReceipt.Command(TCommand(&TKassio::FNBeginCorrectionReceipt));
    btnFNBuildCorrectionReceipt2.Call([this] {
        FReport.Clear();
        BuildCorrection2();
    });
    // Unlike the other build buttons, it does not clear the report first. The basis number is sent
    // as a type-7 tag with a string value and the date as a type-6 tag at midnight. Each send
    // passes through Check, so a rejected tag stops the action before the build.
    btnCorrectionReceiptWithTags.Call([this] {
        RunCommand(this, TCommand(&TKassio::FNBeginCorrectionReceipt));
        TDriver *d = Driver();
        d->TagNumber = BasisDocNumberTag;
        d->TagType = 7;
        d->TagValueStr = edtDocNumber->text();
        Check(d->FNSendTag());
        d->TagNumber = BasisDateTag;
        d->TagType = 6;
        d->TagValueDateTime = QDateTime(dtpDate->date(), QTime(0, 0));
        Check(d->FNSendTag());
        BuildCorrection2();
    });
    // Captures the same index-to-sign mapping the combo uses, so CheckType is 1 or 3. Only Summ1
    // is sent, and none of the other bound controls are.
    btnFNBuildCorrectionReceipt.Call([this, calculationSign] {
        FReport.Clear();
        SendToDriver({FSums.first()});
        Driver()->CheckType = calculationSign(cbCalculationSign->currentIndex());
        Check(Driver()->FNBuildCorrectionReceipt());
        AddResultLines();
    });
}

// Shared by the v2 button and the basis button: it sends all sixteen sums with the add-taxes box
// and the three combos, builds, and reports only if Check passes.
void TfmFNOperation2::BuildCorrection2()
{
    SendToDriver(FSums + QList<QWidget *>{chkAddTaxes, cbCorrectionType, cbCalculationSign, cbTaxSystem});
    Check(Driver()->FNBuildCorrectionReceipt2());
    AddResultLines();
}

// Reads the numbers the last build left in the driver and prints them as unsigned.
void TfmFNOperation2::AddResultLines()
{
    TDriver *d = Driver();
    FReport.AddLine(KassioTest::tr("Номер чека"), Unsigned(d->ReceiptNumber));
    FReport.AddLine(KassioTest::tr("Номер ФД"), Unsigned(d->DocumentNumber));
    FReport.AddLine(KassioTest::tr("Фискальный признак"), Unsigned(d->FiscalSign));
}
