/*
 * Shows the driver's logical-device fields in a form, with one button per driver call on them.
 * Each handler copies what its call needs from the form into the driver and makes the call. Most
 * handlers then redraw the form from the driver through ReadProfile. WriteProfile and ReadProfile
 * are the two directions of that copy. The number and index travel separately, set by the handlers
 * that use them.
 */
#include "testbench/pages/connection/LogicDevice.h"

#include "driver/Driver.h"
#include "testbench/pages/connection/ConnectionCombos.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

KASSIO_PAGE_FACTORY(TfmLogicDevice)

TfmLogicDevice::TfmLogicDevice(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("ЛУ"));
    TPageForm form(this);
    form.Fields();
    edtLDName = form.Edit("edtLDName", KassioTest::tr("Название:")).Hint(QStringLiteral("LDName"));
    // Number and index accept 0 to 9999 and start at 1 and 0. The count is read-only, since only
    // the driver fills it.
    edtLDNumber = form.Edit("edtLDNumber", KassioTest::tr("Номер:"), QStringLiteral("1")).Range(0, 9999).Hint(QStringLiteral("LDNumber"));
    cbLDComNumber = form.Combo("cbLDComNumber", KassioTest::tr("Порт:"), ComPortItems());
    cbLDComNumber->setToolTip(QStringLiteral("LDComNumber"));
    cbLDBaudrate = form.Combo("cbLDBaudrate", KassioTest::tr("Скорость:"), BaudRateItems(), 6);
    cbLDBaudrate->setToolTip(QStringLiteral("LDBaudrate"));
    edtLDCount = form.Edit("edtLDCount", KassioTest::tr("Количество:")).ReadOnly();
    edtLDIndex = form.Edit("edtLDIndex", KassioTest::tr("Индекс:"), QStringLiteral("0")).Range(0, 9999).Hint(QStringLiteral("LDIndex"));
    auto *browse = new QPushButton(QStringLiteral("..."), form.Parent());
    browse->setObjectName(QStringLiteral("btnBrowseComputer"));
    browse->setMaximumWidth(30);
    // The small browse button is handed to Edit as the extra widget of the computer name row.
    edtLDComputerName = form.Edit("edtLDComputerName", KassioTest::tr("Компьютер:"), {}, browse).Hint(QStringLiteral("LDComputerName"));
    edtLDTimeout = form.Edit("edtLDTimeout", KassioTest::tr("Таймаут:"), QStringLiteral("1")).Range(0, 99999).Hint(QStringLiteral("LDTimeout"));
    connect(browse, &QPushButton::clicked, this, [this] {
        // The shell's computer browser has no counterpart here: the name is typed.
        bool ok = false;
        const QString name = QInputDialog::getText(this, KassioTest::tr("Укажите имя компьютера"),
                                                   KassioTest::tr("Укажите имя компьютера"), QLineEdit::Normal,
                                                   edtLDComputerName->text(), &ok);
        if (ok)
            edtLDComputerName->setText(name);
    });

    form.Buttons();
    // The profile is written before AddLD so the new device takes the form's values. It is read
    // back after so the form shows what the driver then holds.
    form.Button("btnAddLD", KassioTest::tr("Добавить ЛУ"), QStringLiteral("AddLD")).Call([this] {
        WriteProfile();
        Driver()->AddLD();
        ReadProfile();
    });
    // Only the number goes to the driver here; the other fields stay as they are in the driver.
    form.Button("btnDeleteLD", KassioTest::tr("Удалить ЛУ"), QStringLiteral("DeleteLD")).Call([this] {
        Driver()->LDNumber = edtLDNumber->text().toInt();
        Driver()->DeleteLD();
        ReadProfile();
    });
    form.Button("btnGetCountLD", KassioTest::tr("Количество ЛУ"), QStringLiteral("GetCountLD")).Call([this] {
        Driver()->GetCountLD();
        ReadProfile();
    });
    form.Button("btnEnumLD", KassioTest::tr("Перечислить ЛУ"), QStringLiteral("EnumLD")).Call([this] {
        Driver()->LDIndex = edtLDIndex->text().toInt();
        Driver()->EnumLD();
        ReadProfile();
    });
    // There is no ReadProfile afterwards, so the form keeps what was typed, which is what was just
    // sent.
    form.Button("btnSetParamLD", KassioTest::tr("Установить параметры ЛУ"), QStringLiteral("SetParamLD")).Call([this] {
        Driver()->LDNumber = edtLDNumber->text().toInt();
        WriteProfile();
        Driver()->SetParamLD();
    });
    form.Button("btnGetParamLD", KassioTest::tr("Получить параметры ЛУ"), QStringLiteral("GetParamLD")).Call([this] {
        Driver()->LDNumber = edtLDNumber->text().toInt();
        Driver()->GetParamLD();
        ReadProfile();
    });
    form.Button("btnSetActiveLD", KassioTest::tr("Установить активное ЛУ"), QStringLiteral("SetActiveLD")).Call([this] {
        Driver()->LDNumber = edtLDNumber->text().toInt();
        Driver()->SetActiveLD();
        ReadProfile();
    });
    form.Button("btnGetActiveLD", KassioTest::tr("Получить активное ЛУ"), QStringLiteral("GetActiveLD")).Call([this] {
        Driver()->GetActiveLD();
        ReadProfile();
    });
}

// Copies name, rate, port, computer and timeout to the driver. The rate is the combo index itself,
// while ports count from 1, so the first combo entry becomes port 1.
void TfmLogicDevice::WriteProfile()
{
    TDriver *driver = Driver();
    driver->LDName = edtLDName->text();
    driver->LDBaudrate = cbLDBaudrate->currentIndex();
    driver->LDComNumber = cbLDComNumber->currentIndex() + 1;
    driver->LDComputerName = edtLDComputerName->text();
    driver->LDTimeout = edtLDTimeout->text().toInt();
}

// Refills every field from the driver and clamps the combo indexes. Port 0 gives index -1 and is
// held at 0; port 300 gives 299 and is held at 255; a rate above 9 is held at 9.
void TfmLogicDevice::ReadProfile()
{
    TDriver *driver = Driver();
    edtLDName->setText(driver->LDName);
    edtLDNumber->setText(QString::number(driver->LDNumber));
    cbLDComNumber->setCurrentIndex(qBound(0, driver->LDComNumber - 1, 255));
    cbLDBaudrate->setCurrentIndex(qBound(0, driver->LDBaudrate, 9));
    edtLDCount->setText(QString::number(driver->LDCount));
    edtLDIndex->setText(QString::number(driver->LDIndex));
    edtLDComputerName->setText(driver->LDComputerName);
    edtLDTimeout->setText(QString::number(driver->LDTimeout));
}
