/*
 * Buttons drive the register's receipt presenter. Three of them call OutputReceipt and differ only
 * in the ReceiptOutputType they set (0, 1 or 2). Two more open and close the shutter. A status
 * button calls GetECRStatus and writes the presenter's input and output paper sensors into a memo
 * as yes or no.
 */
#include "testbench/pages/other/Presenter.h"

#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QPlainTextEdit>
#include <QPushButton>

KASSIO_PAGE_FACTORY(TfmPresenter)

TfmPresenter::TfmPresenter(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Презентер"));
    TPageForm form(this);
    form.Buttons();
    // Each button gets its own closure with the type captured by value. The type is set on the
    // driver just before OutputReceipt reads it.
    const auto output = [](int type) {
        return [type] {
            Driver()->ReceiptOutputType = type;
            Driver()->OutputReceipt();
        };
    };
    form.Button("btnOutputReceipt0", KassioTest::tr("Выдать чек"), QStringLiteral("OutputReceipt")).Call(output(0));
    form.Button("btnOutputReceipt1", KassioTest::tr("Фиксировать чек"), QStringLiteral("OutputReceipt")).Call(output(1));
    form.Button("btnOutputReceipt2", KassioTest::tr("Выдать чек с фиксацией"), QStringLiteral("OutputReceipt"))
        .Call(output(2));
    form.Button("btnOpenScreen", KassioTest::tr("Открыть заслонку"), QStringLiteral("OpenScreen")).Call([] {
        Driver()->OpenScreen();
    });
    form.Button("btnCloseScreen", KassioTest::tr("Закрыть заслонку"), QStringLiteral("CloseScreen")).Call([] {
        Driver()->CloseScreen();
    });
    // The memo is made before the status button so that button's lambda can capture its pointer.
    QPlainTextEdit *memo = form.Memo(TPageForm::TMemoPlace::Beside);
    form.Button("btnGetECRStatus", KassioTest::tr("Получить состояние"), QStringLiteral("GetECRStatus")).Call([memo] {
        memo->clear();
        TDriver *driver = Driver();
        // The memo is cleared first, so a failed status call leaves it empty.
        if (driver->GetECRStatus() != 0)
            return;
        memo->appendPlainText(KassioTest::tr("Бумага на входе в накопитель") + u' ' + BoolToYesNo(driver->PresenterIn));
        memo->appendPlainText(KassioTest::tr("Бумага на выходе из накопителя") + u' ' + BoolToYesNo(driver->PresenterOut));
    });
}
