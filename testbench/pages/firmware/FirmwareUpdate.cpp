/*
 * Starts a firmware update through the driver and follows its status. The start button first
 * checks the file's size, then asks the questions in CheckBeforeUpdate. It then copies method and
 * file name to the driver and starts the update. A 300 ms timer polls the driver and shows the
 * status until the status is no longer 1 or a poll fails. The cancel button shows the status once
 * after cancelling.
 */
#include "testbench/pages/firmware/FirmwareUpdate.h"

#include "common/FileDialog.h"
#include "driver/Driver.h"
#include "testbench/pages/firmware/SDCard.h"
#include "testbench/shell/MessageBoxes.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

KASSIO_PAGE_FACTORY(TfmFirmwareUpdate)

namespace {
// Index of the DFU entry in the method combo, which lists DFU first.
constexpr int DfuMethod = 0;
} // namespace

TfmFirmwareUpdate::TfmFirmwareUpdate(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Прошивка"));
    TPageForm form(this);
    form.Group(KassioTest::tr("Обновление прошивки"));
    auto *browse = new QPushButton(QStringLiteral("..."), form.Parent());
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setMaximumWidth(30);
    edtFileName = form.Edit("edtFileName", KassioTest::tr("Файл прошивки:"), {}, browse).Hint(QStringLiteral("FileName"));
    cbUpdateMethod = form.Combo("cbUpdateMethod", KassioTest::tr("Метод обновления прошивки:"),
                                {KassioTest::tr("DFU (подключение по USB)"), KassioTest::tr("XMODEM (подключение по RS-232)")});
    cbUpdateMethod->setToolTip(QStringLiteral("UpdateFirmwareMethod"));
    edtStatus = form.Edit("edtStatus", KassioTest::tr("Состояние обновления:")).ReadOnly();
    form.RowButton("btnUpdateFirmware", KassioTest::tr("Начать обновление прошивки"), QStringLiteral("UpdateFirmware"))
        .Call([this] {
            // A file that cannot be a firmware image is refused before any question.
            ReadCardFile(edtFileName->text(), FirmwareFileType);
            // A cancelled question ends the handler before the update is started.
            if (!CheckBeforeUpdate())
                return;
            TDriver *driver = Driver();
            // The method is the combo index: 0 for DFU, 1 for XMODEM.
            driver->UpdateFirmwareMethod = cbUpdateMethod->currentIndex();
            driver->FileName = edtFileName->text();
            // The status is followed only for an update that started.
            Check(driver->UpdateFirmware());
            ShowStatus();
            FTimer->start();
        });
    form.RowButton("btnCancelFirmwareUpdate", KassioTest::tr("Прервать обновление прошивки"),
                   QStringLiteral("CancelFirmwareUpdate"))
        .Call([this] {
            Check(Driver()->CancelFirmwareUpdate());
            ShowStatus();
        });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString name = ChooseFile(this, {false, {}, QFileInfo(edtFileName->text()).path(), edtFileName->text(),
                                               KassioTest::tr("Файлы прошивки (*.bin);;Все файлы (*)"), {}});
        if (!name.isEmpty())
            edtFileName->setText(name);
    });
    FTimer = new QTimer(this);
    FTimer->setInterval(300);
    // Each tick polls the driver. A failing poll stops following without touching the status
    // field.
    connect(FTimer, &QTimer::timeout, this, [this] {
        if (Driver()->GetFirmwareUpdateStatus() != 0) {
            FTimer->stop();
            return;
        }
        ShowStatus();
    });
}

// True while the timer runs, that is, from a started update until its status ends the following.
bool TfmFirmwareUpdate::Following() const { return FTimer->isActive(); }

void TfmFirmwareUpdate::ShowStatus()
{
    TDriver *driver = Driver();
    edtStatus->setText(QString::number(driver->UpdateFirmwareStatus) + QStringLiteral(", ")
                       + driver->UpdateFirmwareStatusMessage);
    // Only status 1 keeps the timer going; any other value is shown once and ends the following.
    if (driver->UpdateFirmwareStatus != 1)
        FTimer->stop();
}

bool TfmFirmwareUpdate::Ask(const QString &text)
{
    // Cancel is the default button, so only an explicit OK returns true.
    return ShowMessage(this, TMessageKind::Warning, KassioTest::tr("Внимание!"), text,
                       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
           == QMessageBox::Ok;
}

bool TfmFirmwareUpdate::CheckBeforeUpdate()
{
    TDriver *driver = Driver();
    // Any failure ends the checks: a device error must not pass for a
    // register that is ready.
    Check(driver->GetECRStatus());
    // The connection questions are asked only for DFU; XMODEM goes straight to the version check.
    if (cbUpdateMethod->currentIndex() == DfuMethod) {
        if (driver->PortNumber == 0
            && !Ask(KassioTest::tr("Данный тип подключения не поддерживает прошивку по dfu.\r\n"
                                   "Выберите xmodem или подключите аппарат по USB.\r\nВсе равно продолжить?")))
            return false;
        // With port number 3 a table field is read first, and its value only chooses which of two
        // warnings is asked. Answering Cancel to either one ends the checks.
        if (driver->PortNumber == 3) {
            driver->TableNumber = 14;
            driver->RowNumber = 1;
            driver->FieldNumber = 1;
            Check(driver->ReadTable());
            if (driver->ValueOfFieldInteger != 0) {
                if (!Ask(KassioTest::tr("Данный тип подключения не поддерживает прошивку по dfu.\r\n"
                                        "Следует подключиться к УМ напрямую по MicroUSB\r\nили установите карту памяти\r\n"
                                        "и прошейте через меню \"10. Сервис - SD-Карта\".\r\nВсе равно продолжить?")))
                    return false;
            } else if (!Ask(KassioTest::tr("Данный тип подключения не поддерживает прошивку по dfu.\r\n"
                                           "Прошейте через меню \"10. Сервис - SD-Карта\r\n"
                                           "или подключите напрямую к УМ кабель MicroUSB\r\nВсе равно продолжить?")))
                return false;
        }
    }
    Check(driver->FNGetVersion());
    // FNSoftVersion passes when it contains either spelling, fn 1.2 or fn_v_1_2; otherwise the
    // user must confirm.
    if (!driver->FNSoftVersion.contains(QStringLiteral("fn 1.2")) && !driver->FNSoftVersion.contains(QStringLiteral("fn_v_1_2"))
        && !Ask(KassioTest::tr("Установленная в ККТ версия ФН скорее всего\r\nнесовместима c прошивкой для ФФД 1.2.\r\n"
                               "Если вы пытаетесь установить прошивку \r\nдля ФФД 1.2, то это может привести к \r\n"
                               "блокировке ККТ.\r\nВы уверены, что хотите продолжить?")))
        return false;
    // Status is read again before the mode test; any ECRMode other than 4 asks whether to go on.
    Check(driver->GetECRStatus());
    if (driver->ECRMode != 4 && !Ask(KassioTest::tr("Смена не закрыта. Продолжить?")))
        return false;
    return true;
}
