/*
 * Paper and printer operations. Each button copies its own group's controls into the driver and
 * calls one method, to feed paper, start or interrupt the test run, continue a print, cut a
 * receipt or work on the journal. The page keeps no state beyond its controls, so each click sends
 * the form as it stands at that moment.
 */
#include "testbench/pages/print/PrintOperations.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmPrintOperations)

TfmPrintOperations::TfmPrintOperations(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Операции"));
    TPageForm form(this);

    form.Group(KassioTest::tr("Продвижение"));
    // Both ribbons start checked and the slip starts unchecked; the feed defaults to 15 lines
    // within 0 to 255.
    chbUseReceiptRibbon2 = form.Check("chbUseReceiptRibbon2", KassioTest::tr("Чековая лента"), true);
    chbUseJournalRibbon2 = form.Check("chbUseJournalRibbon2", KassioTest::tr("Контрольная лента"), true);
    chkUseSlipDocument = form.Check("chkUseSlipDocument", KassioTest::tr("Подкладной документ"));
    seStringQuantity = form.Spin("seStringQuantity", KassioTest::tr("Количество строк:"), 0, 255, 15);
    form.RowButton("btnFeedDocument", KassioTest::tr("Продвинуть документ"), QStringLiteral("FeedDocument")).Call([this] {
        TDriver *driver = Driver();
        // All four values are copied on each click, so each feed follows the current form.
        driver->UseReceiptRibbon = chbUseReceiptRibbon2->isChecked();
        driver->UseJournalRibbon = chbUseJournalRibbon2->isChecked();
        driver->UseSlipDocument = chkUseSlipDocument->isChecked();
        driver->StringQuantity = seStringQuantity->value();
        Check(driver->FeedDocument());
    });

    form.Group(KassioTest::tr("Тестовый прогон"), true);
    // The period is in minutes, from 0 to 99, starting at 1.
    sePeriod = form.Spin("sePeriod", KassioTest::tr("Период прогона в минутах:"), 0, 99, 1);
    form.RowButton("btnTest", KassioTest::tr("Начать"), QStringLiteral("Test")).Call([this] {
        Driver()->RunningPeriod = sePeriod->value();
        Check(Driver()->Test());
    });
    form.RowButton("btnInterruptTest", KassioTest::tr("Прервать"), QStringLiteral("InterruptTest")).Call([] {
        Check(Driver()->InterruptTest());
    });

    form.Group(KassioTest::tr("Операции"));
    form.RowButton("btnContinuePrint", KassioTest::tr("Продолжить печать"), QStringLiteral("ContinuePrint")).Call([] {
        Check(Driver()->ContinuePrint());
    });
    cbCutType = form.Combo("cbCutType", KassioTest::tr("Тип отрезки:"), {KassioTest::tr("полная"), KassioTest::tr("неполная")});
    form.RowButton("btnCutCheck", KassioTest::tr("Отрезать чек"), QStringLiteral("CutCheck")).Call([this] {
        // CutType is true only for the second entry, "неполная"; "полная" at index 0 gives false.
        Driver()->CutType = cbCutType->currentIndex() == 1;
        Check(Driver()->CutCheck());
    });
    cbJrnOperationType = form.Combo("cbJrnOperationType", KassioTest::tr("Тип операции:"),
                                    {KassioTest::tr("Печать"), KassioTest::tr("Очистка")});
    form.RowButton("btnJournalOperation", KassioTest::tr("Операция с контрольной лентой"),
                   QStringLiteral("JournalOperation"))
        .Call([this] {
            // The index becomes OperationType: 0 for "Печать" and 1 for "Очистка".
            Driver()->OperationType = cbJrnOperationType->currentIndex();
            Check(Driver()->JournalOperation());
        });
}
