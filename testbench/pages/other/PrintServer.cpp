/*
 * Sets the computer name and COM port used for the driver's print-server mode, and calls its
 * connect, port-locking and driver-instance methods. FServerConnected records whether
 * ServerConnect succeeded. WithChosenPort reads it to decide whether to put the driver's own
 * ComNumber back after a port call. Initialize fills the port list, and UpdatePage copies
 * ComNumber and ComputerName back from an existing driver. Creating or deleting the driver
 * instance clears the connected flag.
 */
#include "testbench/pages/other/PrintServer.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>

KASSIO_PAGE_FACTORY(TfmPrintServer)

TfmPrintServer::TfmPrintServer(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Сервер печати"));
    TPageForm form(this);
    form.Fields();
    // The "..." button sits at the end of the computer-name row and opens BrowseComputer.
    auto *btnComputerName = new QPushButton(QStringLiteral("..."), form.Parent());
    btnComputerName->setObjectName(QStringLiteral("btnComputerName"));
    edtComputerName = form.Edit("edtComputerName", KassioTest::tr("Имя компьютера:"), {}, btnComputerName)
                          .MaxLength(4096)
                          .Hint(QStringLiteral("ComputerName"));
    connect(btnComputerName, &QPushButton::clicked, this, &TfmPrintServer::BrowseComputer);
    // The port list starts empty and is filled by Initialize.
    cbCOMNumber = form.Combo("cbCOMNumber", KassioTest::tr("COM порт:"), {});
    cbCOMNumber->setToolTip(QStringLiteral("ComNumber"));

    form.Buttons();
    form.Button("btnServerConnect", KassioTest::tr("Подключиться к серверу"), QStringLiteral("ServerConnect"))
        .Call([this] {
            TDriver *driver = Driver();
            // The name is copied to the driver just before connecting. The flag becomes true only
            // for result 0.
            driver->ComputerName = edtComputerName->text();
            FServerConnected = driver->ServerConnect() == 0;
        });
    form.Button("btnServerDisconnect", KassioTest::tr("Отключиться от сервера"), QStringLiteral("ServerDisconnect"))
        .Call([this] {
            // The flag is cleared only when the disconnect succeeds.
            if (Driver()->ServerDisconnect() == 0)
                FServerConnected = false;
        });
    form.Button("btnLockPort", KassioTest::tr("Занять порт"), QStringLiteral("LockPort")).Call([this] {
        // Locking uses the port chosen in the list, while UnlockPort acts on whatever port the
        // driver holds.
        WithChosenPort(&TKassio::LockPort);
    });
    form.Button("btnUnlockPort", KassioTest::tr("Освободить порт"), QStringLiteral("UnlockPort")).Call([] {
        Driver()->UnlockPort();
    });
    form.Button("btnAdminUnlockPort", KassioTest::tr("Освободить порт (администратор)"),
                QStringLiteral("AdminUnlockPort"))
        .Call([this] { WithChosenPort(&TKassio::AdminUnlockPort); });
    form.Button("btnAdminUnlockPorts", KassioTest::tr("Освободить порты (администратор)"),
                QStringLiteral("AdminUnlockPorts"))
        .Call([] { Driver()->AdminUnlockPorts(); });
    form.Button("btnCreateDriver", KassioTest::tr("Создать драйвер"), QStringLiteral("GetControlInterface"))
        .Call([this] {
            // With no instance yet, the Driver() call below makes a new one that has no server
            // connection, so the flag must not survive.
            if (!DriverExists())
                FServerConnected = false;
            Driver()->GetControlInterface();
        });
    // Outside the call frame: the frame's end reads the result from the
    // driver, which would make a new instance at once and undo the deletion.
    form.Button("btnDeleteDriver", KassioTest::tr("Удалить драйвер")).Click([this] {
        FreeDriver();
        FServerConnected = false;
    });
}

void TfmPrintServer::Initialize()
{
    cbCOMNumber->clear();
    // Items COM1..COM256 carry their number as data, so item index = number - 1.
    for (int number = 1; number <= 256; ++number)
        cbCOMNumber->addItem(QStringLiteral("COM%1").arg(number), number);
    cbCOMNumber->setCurrentIndex(0);
}

void TfmPrintServer::UpdatePage()
{
    // Showing the page makes no driver instance.
    if (!DriverExists())
        return;
    const TDriver *driver = Driver();
    // A ComNumber outside 1..count, for example 0 or 300, leaves the current selection as it is.
    if (driver->ComNumber >= 1 && driver->ComNumber <= cbCOMNumber->count())
        cbCOMNumber->setCurrentIndex(driver->ComNumber - 1);
    edtComputerName->setText(driver->ComputerName);
}

int TfmPrintServer::WithChosenPort(int (TKassio::*call)())
{
    TDriver *driver = Driver();
    const int ownPort = driver->ComNumber;
    // Index 0 means COM1.
    driver->ComNumber = cbCOMNumber->currentIndex() + 1;
    const int result = (driver->*call)();
    // Without a server connection, the chosen port stays in ComNumber after the call.
    if (FServerConnected)
        driver->ComNumber = ownPort;
    return result;
}

void TfmPrintServer::BrowseComputer()
{
    // No network browser here: the computers known to be within reach, and
    // any name typed in.
    QStringList names{QSysInfo::machineHostName(), QStringLiteral("localhost")};
    const QString current = edtComputerName->text();
    // A typed name that is not in the list is put first, so it is the default choice.
    if (!current.isEmpty() && !names.contains(current))
        names.prepend(current);
    bool chosen = false;
    // The list is editable, so any name can be typed. The preselected item is the current name, or
    // the first entry when the edit is empty.
    const QString name = QInputDialog::getItem(this, KassioTest::tr("Сервер печати"),
                                               KassioTest::tr("Укажите имя компьютера"), names,
                                               int(names.indexOf(current.isEmpty() ? names.first() : current)), true,
                                               &chosen);
    // A cancelled dialog leaves the edit unchanged. A chosen name is stored trimmed.
    if (chosen)
        edtComputerName->setText(name.trimmed());
}
