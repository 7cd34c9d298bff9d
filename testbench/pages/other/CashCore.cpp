/*
 * Page that asks the driver for the text of one error code. The code from the spin box goes into
 * ErrorCode, and ReadErrorDescription fills ErrorDescription, which the read-only field then
 * shows.
 */
#include "testbench/pages/other/CashCore.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmCashCore)

TfmCashCore::TfmCashCore(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(QStringLiteral("CashCore"));
    TPageForm form(this);
    form.Fields();
    edtErrorCode = form.Spin("edtErrorCode", KassioTest::tr("Код ошибки:"), 0, 255, 0);
    edtErrorCode->setToolTip(QStringLiteral("ErrorCode"));
    edtErrorDescription = form.Edit("edtErrorDescription", KassioTest::tr("Описание:")).ReadOnly();
    edtErrorDescription->setMinimumWidth(300);
    form.Buttons();
    form.Button("btnReadErrorDescription", KassioTest::tr("Получить описание ошибки"),
                QStringLiteral("ReadErrorDescription"))
        .Call([this] {
            TDriver *driver = Driver();
            driver->ErrorCode = edtErrorCode->value();
            // The description is copied only on a zero result; after a failure the field keeps the
            // text of the last code that was read.
            if (driver->ReadErrorDescription() == 0)
                edtErrorDescription->setText(driver->ErrorDescription);
        });
}
