/*
 * Builds a page with a search button and a text box beside it. Each click clears the box and runs
 * the driver's device search, then reports either that nothing was found or the port and rate of
 * the register found.
 */
#include "testbench/pages/connection/FindDevice.h"

#include "driver/DeviceSearch.h"
#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QPlainTextEdit>

KASSIO_PAGE_FACTORY(TfmFindDevice)

TfmFindDevice::TfmFindDevice(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Поиск устройства"));
    TPageForm form(this);
    form.Buttons();
    auto btnRead = form.Button("btnRead", KassioTest::tr("Поиск"), QStringLiteral("FindDevice"));
    QPlainTextEdit *memo = form.Memo(TPageForm::TMemoPlace::Beside);
    btnRead.Call([memo] {
        memo->clear();
        TDriver *driver = Driver();
        // Any nonzero result counts as not found, and no port or rate is shown.
        if (driver->FindDevice() != 0) {
            memo->appendPlainText(KassioTest::tr("Устройство не найдено."));
            return;
        }
        memo->appendPlainText(KassioTest::tr("Устройство найдено."));
        memo->appendPlainText(KassioTest::tr("Порт: COM%1, Скорость: %2")
                                  .arg(driver->ComNumber)
                                  .arg(TKassioBaudrate::CodeToBaudrate(driver->BaudRate)));
    });
}
