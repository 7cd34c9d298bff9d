/*
 * Builds the "Тестовые чеки" page: a statistics panel, start, resume and stop buttons, and sheets
 * of attribute settings. The settings are read into TTestReceiptParams and handed to a
 * TReceiptGenerator that runs on the window's thread. The generator's turn function processes
 * events, so the stop button's click reaches the generator mid-run. The progress callback calls
 * ShowStatistics after each finished receipt. A generator is kept after a run so Resume can
 * continue it, and Start replaces it with one built from the current settings. The driver's port
 * stays locked for the whole of each run.
 */
#include "testbench/pages/receipt/TestMultiReceipt.h"

#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/pages/receipt/ReceiptInputs.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmTestMultiReceipt)

namespace {

// The order must match TApplyType (exact 0, random 1, cycle 2), because ReadParams stores the rule
// combos' indexes directly as apply types.
QStringList Rules()
{
    return {KassioTest::tr("Точное значение"), KassioTest::tr("Случайное значение"), KassioTest::tr("Перебирать до")};
}

QStringList ItemSignItems()
{
    // The same order as the generator's ItemSigns table. Entry i is shown with the code
    // ItemSignCode(i), and the cycle rule counts over these positions, so an entry added here
    // needs its code added there at the same place.
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("KassioTest", "1. Товар"),
        QT_TRANSLATE_NOOP("KassioTest", "2. Подакцизный товар"),
        QT_TRANSLATE_NOOP("KassioTest", "3. Работа"),
        QT_TRANSLATE_NOOP("KassioTest", "4. Услуга"),
        QT_TRANSLATE_NOOP("KassioTest", "5. Ставка азартной игры"),
        QT_TRANSLATE_NOOP("KassioTest", "6. Выигрыш азартной игры"),
        QT_TRANSLATE_NOOP("KassioTest", "7. Лотерейный билет"),
        QT_TRANSLATE_NOOP("KassioTest", "8. Выигрыш лотереи"),
        QT_TRANSLATE_NOOP("KassioTest", "9. Предоставление РИД"),
        QT_TRANSLATE_NOOP("KassioTest", "10. Платеж"),
        QT_TRANSLATE_NOOP("KassioTest", "11. Агентское вознаграждение"),
        QT_TRANSLATE_NOOP("KassioTest", "12. Выплата"),
        QT_TRANSLATE_NOOP("KassioTest", "13. Иной предмет расчета"),
        QT_TRANSLATE_NOOP("KassioTest", "14. Имущественное право"),
        QT_TRANSLATE_NOOP("KassioTest", "15. Внереализационный доход"),
        QT_TRANSLATE_NOOP("KassioTest", "16. Страховые взносы"),
        QT_TRANSLATE_NOOP("KassioTest", "17. Торговый сбор"),
        QT_TRANSLATE_NOOP("KassioTest", "18. Курортный сбор"),
        QT_TRANSLATE_NOOP("KassioTest", "19. Залог"),
        QT_TRANSLATE_NOOP("KassioTest", "20. Расход"),
        QT_TRANSLATE_NOOP("KassioTest", "21. Взносы на ОПС ИП"),
        QT_TRANSLATE_NOOP("KassioTest", "22. Взносы на ОПС"),
        QT_TRANSLATE_NOOP("KassioTest", "23. Взносы на ОМС ИП"),
        QT_TRANSLATE_NOOP("KassioTest", "24. Взносы на ОМС"),
        QT_TRANSLATE_NOOP("KassioTest", "25. Взносы на ОСС"),
        QT_TRANSLATE_NOOP("KassioTest", "26. Платеж казино"),
        QT_TRANSLATE_NOOP("KassioTest", "27. Выдача ДС"),
        QT_TRANSLATE_NOOP("KassioTest", "30. АТНМ"),
        QT_TRANSLATE_NOOP("KassioTest", "31. АТМ"),
        QT_TRANSLATE_NOOP("KassioTest", "32. ТНМ"),
        QT_TRANSLATE_NOOP("KassioTest", "33. ТМ"),
    };
    QStringList items;
    for (const char *name : names)
        items << KassioTest::tr(name);
    return items;
}

} // namespace

TfmTestMultiReceipt::TfmTestMultiReceipt(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Тестовые чеки"));
    TPageForm form(this);
    // Statistics and buttons on top, the parameters below.
    form.Group(KassioTest::tr("Статистика"));
    // The four statistics fields are read-only; only ShowStatistics fills them.
    edtDayCount = form.Edit("edtDayCount", KassioTest::tr("Количество смен:")).ReadOnly();
    edtRecCount = form.Edit("edtRecCount", KassioTest::tr("Количество чеков:")).ReadOnly();
    edtTimeLeft = form.Edit("edtTimeLeft", KassioTest::tr("Прошло:")).ReadOnly();
    edtSpeed = form.Edit("edtSpeed", KassioTest::tr("Чеков в секунду:")).ReadOnly();
    form.Buttons();
    btnStart = form.Button("btnStart", KassioTest::tr("Начать")).Call([this] { Run(false); });
    btnResume = form.Button("btnResume", KassioTest::tr("Продолжить")).Call([this] { Run(true); });
    // Stop only sets the flag. The generator sees it at its next check, after an item, after a
    // receipt or between busy retries, and returns without error.
    btnStop = form.Button("btnStop", KassioTest::tr("Прервать")).Click([this] {
        if (FGenerator)
            FGenerator->Stop();
    });
    // The parameters below, folded into two sets of sheets: unfolded, the
    // page is taller than its tab.
    form.Band();
    form.Sheet(KassioTest::tr("Чек"));
    // Index + 1 is the receipt type, 1..4, that the generator uses.
    cbReceiptType = form.Combo("cbReceiptType", KassioTest::tr("Тип чека:"),
                               {KassioTest::tr("приход"), KassioTest::tr("возврат прихода"), KassioTest::tr("расход"),
                                KassioTest::tr("возврат расхода")});
    cbReceipTypeApplyType = form.Combo("cbReceipTypeApplyType", {}, Rules());
    QStringList departments;
    // Department i sits at index i, so ReadParams takes the index as the department.
    for (int i = 0; i <= 15; ++i)
        departments << QString::number(i);
    cbDepartment = form.Combo("cbDepartment", KassioTest::tr("Отдел:"), departments);
    cbDepartmentApplyType = form.Combo("cbDepartmentApplyType", {}, Rules());
    form.Sheet(KassioTest::tr("Кол-во и цена"));
    edtQuantity = form.Edit("edtQuantity", KassioTest::tr("Количество:"), QStringLiteral("1"));
    chbRandomQuantity = form.Check("chbRandomQuantity", KassioTest::tr("Случайное количество"));
    edtPrice = form.Edit("edtPrice", KassioTest::tr("Цена:"), QStringLiteral("100"));
    chbRandomPrice = form.Check("chbRandomPrice", KassioTest::tr("Случайная цена"));
    // The upper limit is the largest int.
    seOperationCount = form.Spin("seOperationCount", KassioTest::tr("Операций в чеке:"), 1, 2147483647, 1);
    chbRandomOperationCount = form.Check("chbRandomOperationCount", KassioTest::tr("Случайное количество операций"));
    form.Sheet(KassioTest::tr("Чеки и смены"));
    seReceiptCount = form.Spin("seReceiptCount", KassioTest::tr("Количество чеков:"), 1, 2147483647, 1);
    chbRandomReceiptCount = form.Check("chbRandomReceiptCount", KassioTest::tr("Случайное количество чеков"));
    chbCloseDay = form.Check("chbCloseDay", KassioTest::tr("Закрывать смену"));
    seDayCount = form.Spin("seDayCount", KassioTest::tr("Количество смен:"), 1, 2147483647, 1);
    chbUnlimitedDayCount = form.Check("chbUnlimitedDayCount", KassioTest::tr("Бесконечное количество смен"));
    form.Sheet(KassioTest::tr("Оплата"), true);
    // Index i becomes the tax system mask 1 << i in ReadParams, so the six entries cover masks 1
    // to 32.
    cbSNO = form.Combo("cbSNO", KassioTest::tr("СНО:"),
                       {KassioTest::tr("ОСН"), KassioTest::tr("УСН доход"), KassioTest::tr("УСН доход - расход"),
                        KassioTest::tr("ЕНВД"), KassioTest::tr("ЕСХН"), KassioTest::tr("Патент")});
    cbSNOApplyType = form.Combo("cbSNOApplyType", {}, Rules());
    // Sixteen entries in all: 1, 2, then 3..13, then 14..16, with index + 1 being the payment
    // number.
    QStringList payments{KassioTest::tr("1 - наличные"), KassioTest::tr("2 - безналичные")};
    for (int i = 3; i <= 13; ++i)
        payments << KassioTest::tr("%1 - иной тип оплаты").arg(i);
    payments << KassioTest::tr("14 - аванс") << KassioTest::tr("15 - кредит") << KassioTest::tr("16 - встречн. предост.");
    cbPaymentType = form.Combo("cbPaymentType", KassioTest::tr("Тип оплаты:"), payments);
    cbPaymentApplyType = form.Combo("cbPaymentApplyType", {}, Rules());
    form.Sheet(KassioTest::tr("Позиция"));
    // 128 characters, the same cut ReadParams and RegisterItem make.
    edtPositionName = form.Edit("edtPositionName", KassioTest::tr("Наименов. позиции:"), KassioTest::tr("Товар")).MaxLength(128);
    chkPositionAddNumber = form.Check("chkPositionAddNumber", KassioTest::tr("Добавить номер"), true);
    // Six entries, with index + 1 being the tax number the generator sends.
    cbTax = form.Combo("cbTax", KassioTest::tr("НДС:"),
                       {KassioTest::tr("НДС 20%"), KassioTest::tr("НДС 10%"), KassioTest::tr("НДС 0%"),
                        KassioTest::tr("БЕЗ НДС"), KassioTest::tr("НДС 20/120"), KassioTest::tr("НДС 10/110")});
    cbTaxApplyType = form.Combo("cbTaxApplyType", {}, Rules());
    form.Sheet(KassioTest::tr("Расчет"));
    cbItemType = form.Combo("cbItemType", KassioTest::tr("Способ. расч.:"),
                            {KassioTest::tr("1. Предоплата 100%"), KassioTest::tr("2. Частичная предоплата"),
                             KassioTest::tr("3. Аванс"), KassioTest::tr("4. Полный расчет"),
                             KassioTest::tr("5. Частичный расчет и кредит"), KassioTest::tr("6. Передача в кредит"),
                             KassioTest::tr("7. Оплата кредита")});
    cbItemTypeApplyType = form.Combo("cbItemTypeApplyType", {}, Rules());
    cbItemSign = form.Combo("cbItemSign", KassioTest::tr("Предм. расч.:"), {});
    const QStringList signs = ItemSignItems();
    for (int i = 0; i < signs.size(); ++i)
        cbItemSign->addItem(signs[i], ItemSignCode(i));
    cbItemSignApplyType = form.Combo("cbItemSignApplyType", {}, Rules());
    chkGetExchangeStatus = form.Check("chkGetExchangeStatus", KassioTest::tr("Запрашивать док. и статус обмена"));

    // Nothing runs yet, so there is nothing to stop or resume.
    btnStop->setEnabled(false);
    btnResume->setEnabled(false);

    // Every checkbox or rule change that can disable a value field refreshes the enabled states at
    // once.
    for (QCheckBox *box : {chbRandomQuantity, chbRandomPrice, chbRandomOperationCount, chbRandomReceiptCount,
                           chbCloseDay, chbUnlimitedDayCount})
        connect(box, &QCheckBox::clicked, this, [this] { UpdateEnabled(); });
    for (QComboBox *rule : {cbReceipTypeApplyType, cbDepartmentApplyType, cbSNOApplyType, cbPaymentApplyType,
                            cbTaxApplyType, cbItemTypeApplyType, cbItemSignApplyType})
        connect(rule, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
    UpdateEnabled();
}

TfmTestMultiReceipt::~TfmTestMultiReceipt() = default;

void TfmTestMultiReceipt::UpdatePage() { UpdateEnabled(); }

void TfmTestMultiReceipt::EnableButtons(bool Value)
{
    TPage::EnableButtons(Value);
    // Stop is usable only while the other buttons are disabled, that is during a run. Resume is
    // usable only when a generator exists that stopped before finishing.
    btnStop->setEnabled(!Value);
    btnResume->setEnabled(Value && FGenerator && !FGenerator->Finished());
}

void TfmTestMultiReceipt::UpdateEnabled()
{
    const std::pair<QComboBox *, QComboBox *> lists[] = {
        {cbReceiptType, cbReceipTypeApplyType}, {cbDepartment, cbDepartmentApplyType}, {cbSNO, cbSNOApplyType},
        {cbPaymentType, cbPaymentApplyType},     {cbTax, cbTaxApplyType},               {cbItemType, cbItemTypeApplyType},
        {cbItemSign, cbItemSignApplyType}};
    // Only the random rule disables the value. Under the cycle rule the value stays editable,
    // because it is the upper bound or the last list entry to cycle to.
    for (const auto &[values, rule] : lists)
        values->setEnabled(rule->currentIndex() != atRandom);
    edtQuantity->setEnabled(!chbRandomQuantity->isChecked());
    edtPrice->setEnabled(!chbRandomPrice->isChecked());
    seOperationCount->setEnabled(!chbRandomOperationCount->isChecked());
    seReceiptCount->setEnabled(!chbRandomReceiptCount->isChecked());
    // The day count matters only when shifts are closed and their number is limited.
    seDayCount->setEnabled(chbCloseDay->isChecked() && !chbUnlimitedDayCount->isChecked());
    chbUnlimitedDayCount->setEnabled(chbCloseDay->isChecked());
}

TTestReceiptParams TfmTestMultiReceipt::ReadParams() const
{
    TTestReceiptParams p;
    p.ReceiptType = cbReceiptType->currentIndex() + 1;
    p.Department = cbDepartment->currentIndex();
    p.DepartmentApplyType = cbDepartmentApplyType->currentIndex();
    // StrToFloat and StrToCurr throw on unreadable text. Run then stops before a new generator is
    // made, and any earlier generator is kept.
    p.Quantity = StrToFloat(edtQuantity->text());
    p.RandomQuantity = chbRandomQuantity->isChecked();
    // The field is in units: "100" becomes 1 000 000.
    p.Price = StrToCurr(edtPrice->text());
    p.RandomPrice = chbRandomPrice->isChecked();
    p.OperationCount = seOperationCount->value();
    p.RandomOperationCount = chbRandomOperationCount->isChecked();
    p.ReceiptCount = seReceiptCount->value();
    p.RandomReceiptCount = chbRandomReceiptCount->isChecked();
    p.CloseDay = chbCloseDay->isChecked();
    p.DayCount = seDayCount->value();
    p.UnlimitedDayCount = chbUnlimitedDayCount->isChecked();
    p.PaymentApplyType = cbPaymentApplyType->currentIndex();
    p.PaymentType = cbPaymentType->currentIndex() + 1;
    p.SNOIndex = cbSNO->currentIndex();
    // The mask of the selected system; the index is kept as well for the cycle rule.
    p.SNO = static_cast<quint8>(1 << p.SNOIndex);
    p.SNOApplyType = cbSNOApplyType->currentIndex();
    p.PositionName = edtPositionName->text().left(128);
    p.PositionAddNumber = chkPositionAddNumber->isChecked();
    p.Tax = cbTax->currentIndex() + 1;
    p.TaxApplyType = cbTaxApplyType->currentIndex();
    p.ReceiptTypeApplyType = cbReceipTypeApplyType->currentIndex();
    p.ItemType = cbItemType->currentIndex() + 1;
    p.ItemSignIndex = cbItemSign->currentIndex();
    // The subject code comes from the item data, not from the index.
    p.ItemSign = cbItemSign->currentData().toInt();
    p.ItemTypeApplyType = cbItemTypeApplyType->currentIndex();
    p.ItemSignApplyType = cbItemSignApplyType->currentIndex();
    p.GetExchangeStatus = chkGetExchangeStatus->isChecked();
    return p;
}

void TfmTestMultiReceipt::ShowStatistics()
{
    if (!FGenerator)
        return;
    const TReceiptTestState &s = FGenerator->State();
    edtDayCount->setText(QString::number(s.DayCount));
    edtRecCount->setText(QString::number(s.RecCount));
    // Wall-clock time since Start, pauses between runs included, whereas Rate counts only running
    // time.
    edtTimeLeft->setText(ElapsedText(s.StartTime.secsTo(QDateTime::currentDateTime())));
    // One decimal in the user's locale.
    edtSpeed->setText(QLocale().toString(FGenerator->Rate(), 'f', 1));
}

void TfmTestMultiReceipt::Run(bool resume)
{
    TDriver &d = *Driver();
    // A new generator is made for Start, and for Resume when none exists yet. A resume of an
    // existing generator keeps its parameters even if the fields were edited since.
    if (!resume || !FGenerator) {
        // Unreadable numbers and a cycle over nothing end here, before the
        // port is locked.
        const TTestReceiptParams params = ReadParams();
        if (const QString problem = TReceiptGenerator::CheckParams(params); !problem.isEmpty())
            throw EKassioError(problem);
        FGenerator = std::make_unique<TReceiptGenerator>(
            d, params, [] { QCoreApplication::processEvents(); }, [this](const TReceiptTestState &) { ShowStatistics(); });
        // Clearing the old figures shows that a new run began.
        edtDayCount->clear();
        edtRecCount->clear();
        edtTimeLeft->clear();
        edtSpeed->clear();
    }
    // Enabled before the run, so the stop can be clicked while it goes.
    btnStop->setEnabled(true);
    // The lock lives until Run returns or throws. Its release keeps the run's last result code as
    // the driver's result.
    const TPortLock lock(d);
    if (resume)
        FGenerator->Resume();
    else
        FGenerator->Start();
    // Final figures after Start or Resume returns normally, which also covers the time spent on
    // the Z report and the last wait for printing.
    ShowStatistics();
}
