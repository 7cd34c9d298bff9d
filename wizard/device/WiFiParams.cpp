/*
 * Page for the register's WiFi settings. FormShow reads the access point and password from table
 * 21, and the DHCP flag, addresses and port from table 22. Next writes a plan that selects the
 * network interface and sets field 6 of table 21 to 1 for WiFi. The plan also carries the access
 * point, password, DHCP flag, the addresses only without DHCP, RNDIS mode 0 and the port. It then
 * leads on to the OFD exchange state page.
 */
#include "wizard/device/WiFiParams.h"
#include "wizard/device/WizardDriver.h"
#include "wizard/registration/OFDExchangeState.h"
#include "wizard/shell/Controller.h"
#include "wizard/shell/WizardMessages.h"

#include <QCheckBox>
#include <QFormLayout>

TfmWiFiParams::TfmWiFiParams() : TNetParamsPage(QStringLiteral("Настройки подключения WiFi"))
{
    edtWiFiSSID = new QLineEdit(this);
    edtWiFiSSID->setObjectName(QStringLiteral("edtWiFiSSID"));
    edtWiFiPass = new QLineEdit(this);
    edtWiFiPass->setObjectName(QStringLiteral("edtWiFiPass"));
    Form()->addRow(QStringLiteral("Точка доступа WiFI:"), edtWiFiSSID);
    Form()->addRow(QStringLiteral("Пароль WiFi:"), edtWiFiPass);
    AddDHCPBox();
    AddAddressRows();
    AddPortRow();
    AddHint("lbl6", QStringLiteral("Введите настройки сети и нажмите \"Далее\""));
    UpdateDHCPEnabling();
}

void TfmWiFiParams::FormShow()
{
    TDisconnectOnExit disconnect;
    edtWiFiSSID->setText(TableReadStr(21, 1, 7));
    edtWiFiPass->setText(TableReadStr(21, 1, 8));
    // Field 1 of table 22 holds 0 for DHCP, the value Next writes when the box is ticked.
    chkDHCP->setChecked(TableReadInt(22, 1, 1) == 0);
    UpdateDHCPEnabling();
    ipStatic->setText(TableReadStr(22, 1, 2));
    ipMask->setText(TableReadStr(22, 1, 3));
    ipGateway->setText(TableReadStr(22, 1, 4));
    ipDNS->setText(TableReadStr(22, 1, 5));
    ReadPort();
}

void TfmWiFiParams::Next()
{
    const bool dhcp = chkDHCP->isChecked();
    const int port = Port();
    TNetWritePlan plan{{21, 3, 1, QStringLiteral("Сетевой интерфейс")},
                       {21, 6, 1, QStringLiteral("Интерфейс WiFi")},
                       {21, 7, edtWiFiSSID->text(), QStringLiteral("Точка доступа WiFI")},
                       {21, 8, edtWiFiPass->text(), QStringLiteral("Пароль WiFi")},
                       {22, 1, dhcp ? 0 : 1, QStringLiteral("Использовать DHCP")}};
    if (!dhcp) {
        // Table 22 keeps the addresses as dotted texts, IP first, then mask,
        // gateway and DNS.
        int field = 2;
        for (const TIPAddressEdit *edit : {ipStatic, ipMask, ipGateway, ipDNS}) {
            // field++ runs 2, 3, 4, 5 over the four edits, the same fields FormShow reads back.
            plan.push_back({22, field++, TIPAddressEdit::FormatAddress(AddressOf(edit)), EditName(edit)});
        }
    }
    plan.push_back({21, 9, 0, QStringLiteral("Режим RNDIS")});
    plan.push_back({21, 4, port, QStringLiteral("Порт")});
    WritePlan(plan);

    // There is no WiFi check from the computer: like the Ethernet path after
    // its check, the OFD exchange state shows whether the register gets out.
    Controller().SetNext<TfmOFDExchangeState>();
    WizardMessage(this, TMessageKind::Information,
                  QStringLiteral("Настройки WiFi успешно записаны.\r\nПерезагрузите устройство и нажмите \"ОК\""));
}
