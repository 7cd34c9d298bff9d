/*
 * Wizard page choosing the FFD version the register will be registered with. The combo items carry
 * 2 for FFD 1.05 and 4 for FFD 1.2. FormShow selects the register's current value. Next may warn
 * about the firmware, then stores the value in RegParams.FFD and names the OFD settings page.
 */
#include "wizard/registration/FFD.h"
#include "wizard/device/WizardDriver.h"
#include "wizard/registration/OFDParams.h"
#include "wizard/registration/PageControls.h"
#include "wizard/shell/Controller.h"
#include "wizard/shell/WizardErrors.h"
#include "wizard/shell/WizardMessages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {

// Firmware that takes FFD 1.2 although its version does not begin with "D".
bool knownFFD12Firmware(const QString &version)
{
    // Example: "D.2" and "C.4" pass; "C.5" does not.
    return version.startsWith(u'D') || version == u"C.4" || version == u"C.3" || version == u"E.3";
}

// Model number for which the firmware check is skipped.
constexpr int ModelWithoutFFDCheck = 152;

} // namespace

TfmFFD::TfmFFD() : TParamPage(QStringLiteral("Версия ФФД"))
{
    lblFFD = NamedLabel(this, "lblFFD", QStringLiteral("Версия ФФД:"));
    cbbFFD = new QComboBox(this);
    cbbFFD->setObjectName(QStringLiteral("cbbFFD"));
    // The item data is what Next stores in RegParams.FFD; the OFD page compares it with 4.
    cbbFFD->addItem(QStringLiteral("ФФД 1.05"), 2);
    cbbFFD->addItem(QStringLiteral("ФФД 1.2"), 4);
    lbl2 = NamedLabel(this, "lbl2", QStringLiteral("Укажите нужные параметры и нажмите \"Далее\""));
    auto *form = new QFormLayout;
    form->addRow(lblFFD, cbbFFD);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(lbl2);
}

void TfmFFD::FormShow()
{
    TDisconnectOnExit disconnect;
    cbbFFD->setCurrentIndex(0);
    const int index = cbbFFD->findData(ReadDeviceFFD());
    // A device value that matches no item falls back to the first item, FFD 1.05.
    cbbFFD->setCurrentIndex(index >= 0 ? index : 0);
}

void TfmFFD::Next()
{
    TDisconnectOnExit disconnect;
    TKassio &d = WizardDriver();
    const int value = cbbFFD->currentData().toInt();
    CheckResult(d.GetDeviceMetrics());
    // The firmware check runs only when the model is not 152 and ModelParam28NotTrue returns
    // false.
    if (d.UModel != ModelWithoutFFDCheck && !ModelParam28NotTrue()) {
        CheckResult(d.GetECRStatus());
        if (value == 4 && !knownFFD12Firmware(d.ECRSoftVersion)) {
            const auto answer = WizardMessage(this, TMessageKind::Warning,
                                              QStringLiteral("Установленная в ККТ версия прошивки\r\nскорее всего "
                                                             "несовместима ФФД 1.2\r\nВы уверены, что хотите продолжить?"),
                                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
                                              WarningTitle());
            // Any answer but Ok aborts, leaving RegParams.FFD unchanged.
            if (answer != QMessageBox::Ok)
                throw EWizardAbort();
        }
    }
    Controller().RegParams.FFD = value;
    Controller().SetNext<TfmOFDParams>();
}
