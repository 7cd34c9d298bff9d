/*
 * Page for the register's Ethernet settings. FormShow fills the DHCP box, the table-16 addresses
 * and the port from the register. Next writes them back in one plan that selects the network
 * interface and sets field 6 of table 21 to 0 for Ethernet. The same plan carries the DHCP flag,
 * the static addresses only when DHCP is off, the port and RNDIS mode 0. It then hands the choice
 * to the controller and leads on to the Ethernet check.
 */
#include "wizard/device/EthernetParams.h"
#include "wizard/device/CheckEthernet.h"
#include "wizard/device/WizardDriver.h"
#include "wizard/shell/Controller.h"
#include "wizard/shell/WizardMessages.h"

#include <QCheckBox>

TfmEthernetParams::TfmEthernetParams() : TNetParamsPage(QStringLiteral("Параметры Ethernet"))
{
    AddDHCPBox();
    AddAddressRows();
    AddPortRow();
    AddHint("lbl5", QStringLiteral("Введите настройки сети и нажмите \"Далее\""));
    UpdateDHCPEnabling();
}

void TfmEthernetParams::FormShow()
{
    TDisconnectOnExit disconnect;
    // Field 1 of table 16 holds 0 for DHCP, the same value Next writes when the box is ticked.
    chkDHCP->setChecked(TableReadInt(16, 1, 1) == 0);
    UpdateDHCPEnabling();
    ReadTable16Addresses();
    ReadPort();
}

void TfmEthernetParams::Next()
{
    // Every typed value is checked before the first write.
    const bool dhcp = chkDHCP->isChecked();
    const int port = Port();
    TNetWritePlan plan{{21, 3, 1, QStringLiteral("Сетевой интерфейс")},
                       {21, 6, 0, QStringLiteral("Интерфейс Ethernet")},
                       {16, 1, dhcp ? 0 : 1, QStringLiteral("Использовать DHCP")}};
    if (!dhcp)
        PlanTable16Addresses(plan);
    plan.push_back({21, 4, port, QStringLiteral("Порт")});
    plan.push_back({21, 9, 0, QStringLiteral("Режим RNDIS")});
    WritePlan(plan);

    TController &c = Controller();
    c.DHCP = dhcp;
    // With DHCP the address is not known here, so the controller keeps its previous IP and port.
    if (!dhcp) {
        c.IP = TIPAddressEdit::FormatAddress(AddressOf(ipStatic));
        c.TCPPort = port;
    }
    c.SetNext<TfmCheckEthernet>();
    WizardMessage(this, TMessageKind::Information,
                  QStringLiteral("Настройки Ethernet успешно записаны.\r\nПерезагрузите устройство и нажмите \"ОК\""));
}
