/*
 * Links the "Связь" page's widgets to the driver. "Установить связь" copies the port, rate,
 * timeout and TCP port from the widgets into the driver and connects. "Получить параметры" and
 * "Установить параметры" read or write the register's exchange parameters through the same
 * widgets. The waiting buttons run a driver wait with the chosen timeout. After each action
 * UpdatePage reloads the widgets from the driver. The TCP port is edited as a one-byte code.
 * FShownPort keeps the exact port the code was loaded from, so an unchanged code sends that port
 * back instead of a decoded one.
 */
#include "testbench/pages/connection/Connection.h"

#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/pages/connection/ConnectionCombos.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/SettingsWalker.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmConnection)

namespace {
constexpr int TcpSocket = 128;
// The fastest rate the register's RS-232 interface takes (index of 115200).
constexpr int MaxRs232BaudIndex = 6;
} // namespace

TfmConnection::TfmConnection(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Связь"));
    TPageForm form(this);

    form.Group(KassioTest::tr("Связь драйвера"));
    cbComNumber = form.Combo("cbComNumber", KassioTest::tr("Порт:"), ComPortItems());
    cbComNumber->setToolTip(QStringLiteral("ComNumber"));
    // The default index 6 is "115200" in BaudRateItems.
    cbBaudRate = form.Combo("cbBaudRate", KassioTest::tr("Скорость:"), BaudRateItems(), 6);
    cbBaudRate->setToolTip(QStringLiteral("BaudRate"));
    seTimeout = form.Spin("seTimeout", KassioTest::tr("Таймаут:"), 0, 100000, 2000);
    seTimeout->setToolTip(QStringLiteral("Timeout"));
    chkConnected = form.Check("chkConnected", KassioTest::tr("Устройство подключено"));
    chkConnected->setProperty("tag", NoStoreTag);
    form.RowButton("btnConnect", KassioTest::tr("Установить связь"), QStringLiteral("Connect")).Call([this] {
        TDriver *driver = Driver();
        // Combo index 0 is "COM1", so it sends ComNumber 1.
        driver->ComNumber = cbComNumber->currentIndex() + 1;
        driver->BaudRate = cbBaudRate->currentIndex();
        driver->Timeout = seTimeout->value();
        driver->TCPPort = TCPPortToSend();
        driver->Connect();
        UpdatePage();
    });
    form.RowButton("btnDisconnect", KassioTest::tr("Разорвать связь"), QStringLiteral("Disconnect")).Call([this] {
        Driver()->Disconnect();
        UpdatePage();
    });

    form.Group(KassioTest::tr("Параметры обмена ККТ"));
    cbPortNumber = form.Combo("cbPortNumber", KassioTest::tr("Интерфейс:"),
                              {QStringLiteral("RS-232"), QStringLiteral("Bluetooth"), QStringLiteral("USB"),
                               QStringLiteral("WiFi"), QStringLiteral("TCP socket")});
    // The driver gets each item's data, not its index: "TCP socket" at index 4 sends PortNumber
    // 128, while the other four send their index.
    const int objects[] = {0, 1, 2, 3, TcpSocket};
    for (int i = 0; i < 5; ++i)
        cbPortNumber->setItemData(i, objects[i]);
    cbPortNumber->setToolTip(QStringLiteral("PortNumber"));
    seTCPPortCode = form.Spin("seTCPPortCode", KassioTest::tr("TCP порт (код):"), 0, 255, 0x70);
    seTCPPortCode->setDisplayIntegerBase(16);
    seTCPPortCode->setPrefix(QStringLiteral("0x"));
    edtTCPPortReal = form.Edit("edtTCPPortReal", KassioTest::tr("TCP порт:")).ReadOnly();
    form.RowButton("btnGetExchangeParam", KassioTest::tr("Получить параметры"), QStringLiteral("GetExchangeParam"))
        .Call([this] {
            TDriver *driver = Driver();
            driver->PortNumber = cbPortNumber->currentData().toInt();
            // The widgets take the register's values only when the read returns 0; on failure they
            // keep what they showed.
            if (driver->GetExchangeParam() == 0) {
                seTimeout->setValue(driver->Timeout);
                cbBaudRate->setCurrentIndex(driver->BaudRate);
                // FShownPort is set before the code changes, because the valueChanged handler
                // ShowTCPPort must already find the matching port and show it instead of a decoded
                // one.
                FShownPort = driver->TCPPort;
                seTCPPortCode->setValue(EncodeTCPPort(static_cast<quint16>(driver->TCPPort)));
            }
            UpdatePage();
        });
    form.RowButton("btnSetExchangeParam", KassioTest::tr("Установить параметры"), QStringLiteral("SetExchangeParam"))
        .Call([this] {
            const int port = cbPortNumber->currentData().toInt();
            // Item data 0 is RS-232. A rate index above 6 (230400 and faster) is refused before
            // any driver field is touched.
            if (port == 0 && cbBaudRate->currentIndex() > MaxRs232BaudIndex)
                throw EKassioError(KassioTest::tr("Порт RS-232 ККТ не работает на скорости %1 бод; наибольшая скорость 115200.")
                                       .arg(cbBaudRate->currentText()));
            TDriver *driver = Driver();
            driver->Timeout = seTimeout->value();
            driver->BaudRate = cbBaudRate->currentIndex();
            // This button sends the port decoded from the code, not TCPPortToSend.
            driver->TCPPort = DecodeTCPPort(static_cast<quint8>(seTCPPortCode->value()));
            driver->PortNumber = port;
            driver->SetExchangeParam();
            UpdatePage();
        });

    form.Group(KassioTest::tr("Ожидание"), true);
    seConnectionTimeout = form.Spin("seConnectionTimeout", KassioTest::tr("Таймаут ожидания:"), 0, 600000, 5000);
    seConnectionTimeout->setToolTip(QStringLiteral("ConnectionTimeout"));
    // Builds a click handler for any TKassio wait method taking no arguments. It copies the
    // waiting timeout into the driver before each call.
    const auto wait = [this](int (TKassio::*method)()) {
        return [this, method] {
            Driver()->ConnectionTimeout = seConnectionTimeout->value();
            (Driver()->*method)();
            UpdatePage();
        };
    };
    form.RowButton("btnWaitConnection", KassioTest::tr("Ожидать подключения"), QStringLiteral("WaitConnection"))
        .Call(wait(&TKassio::WaitConnection));
    form.RowButton("btnWaitForPrinting", KassioTest::tr("Ожидать завершения печати"), QStringLiteral("WaitForPrinting"))
        .Call(wait(&TKassio::WaitForPrinting));
    form.RowButton("btnWaitForCheckClose", KassioTest::tr("Ожидать закрытия чека"), QStringLiteral("WaitForCheckClose"))
        .Call(wait(&TKassio::WaitForCheckClose));

    // clicked fires only on user clicks, so UpdatePage's setChecked does not loop back into
    // setting Connected.
    connect(chkConnected, &QCheckBox::clicked, this, [this](bool checked) {
        RunFrame([this, checked] {
            Driver()->Connected = checked;
            UpdatePage();
        });
    });
    connect(cbPortNumber, &QComboBox::currentIndexChanged, this, [this] { UpdateInterface(); });
    connect(seTCPPortCode, &QSpinBox::valueChanged, this, [this] { ShowTCPPort(); });
    // The combo starts at RS-232, so the TCP fields start disabled. With FShownPort still -1, the
    // field shows the decoded default code 0x70.
    UpdateInterface();
    ShowTCPPort();
}

// If the index changes, the currentIndexChanged handler refreshes the enabled state of the TCP
// fields.
void TfmConnection::Initialize() { cbPortNumber->setCurrentIndex(0); }

void TfmConnection::UpdateInterface()
{
    const bool tcp = cbPortNumber->currentData().toInt() == TcpSocket;
    seTCPPortCode->setEnabled(tcp);
    edtTCPPortReal->setEnabled(tcp);
    // The labels are found through their buddy, so each label dims together with its field.
    for (QLabel *label : findChildren<QLabel *>())
        if (label->buddy() == seTCPPortCode || label->buddy() == edtTCPPortReal)
            label->setEnabled(tcp);
}

void TfmConnection::ShowTCPPort()
{
    const int code = seTCPPortCode->value();
    // The driver's exact port is shown only while the code still equals its encoding. After the
    // user picks another code the decoded port appears, and going back to the original code shows
    // the loaded port again.
    const bool shown = FShownPort >= 0 && EncodeTCPPort(static_cast<quint16>(FShownPort)) == code;
    edtTCPPortReal->setText(QString::number(shown ? FShownPort : DecodeTCPPort(static_cast<quint8>(code))));
}

// Same choice as ShowTCPPort, so Connect sends the port the read-only field displays.
int TfmConnection::TCPPortToSend() const
{
    const int code = seTCPPortCode->value();
    if (FShownPort >= 0 && EncodeTCPPort(static_cast<quint16>(FShownPort)) == code)
        return FShownPort;
    return DecodeTCPPort(static_cast<quint8>(code));
}

void TfmConnection::UpdatePage()
{
    // Without a driver nothing is read, and the widgets keep their values.
    if (!DriverExists())
        return;
    TDriver *driver = Driver();
    chkConnected->setChecked(driver->Connected);
    // A hidden page refreshes only the connected box. The other widgets are reloaded when it is
    // shown.
    if (!isVisible())
        return;
    seTimeout->setValue(driver->Timeout);
    cbBaudRate->setCurrentIndex(driver->BaudRate);
    // ComNumber 1 selects index 0, "COM1".
    cbComNumber->setCurrentIndex(driver->ComNumber - 1);
    // Set before the code for the same reason as in the read-parameters handler.
    FShownPort = driver->TCPPort;
    seTCPPortCode->setValue(EncodeTCPPort(static_cast<quint16>(driver->TCPPort)));
    ShowTCPPort();
    seConnectionTimeout->setValue(driver->ConnectionTimeout);
}
