/*
 * Wizard page that prints the report on the current state of settlements. Next asks the driver for
 * the report, passes the driver's result to CheckResult, shows a success message and names the
 * work-type selection as the next step.
 */
#include "wizard/registration/CalculationStateReport.h"
#include "wizard/device/WizardDriver.h"
#include "wizard/registration/PageControls.h"
#include "wizard/shell/Controller.h"
#include "wizard/shell/SelectWorkType.h"
#include "wizard/shell/WizardMessages.h"

#include <QVBoxLayout>

TfmCalculationStateReport::TfmCalculationStateReport()
    : TParamPage(QStringLiteral("Отчет о текущем состоянии расчетов"))
{
    lblSerialEntered =
        NamedLabel(this, "lblSerialEntered", QStringLiteral("Нажмите \"Далее\" чтобы распечатать отчет о состоянии расчетов"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSerialEntered);
    layout->addStretch();
}

void TfmCalculationStateReport::Next()
{
    TDisconnectOnExit disconnect;
    // The next page is named before the device is asked for the report.
    Controller().SetNext<TfmSelectWorkType>();
    CheckResult(WizardDriver().FNBuildCalculationStateReport());
    WizardMessage(this, TMessageKind::Information, QStringLiteral("Отчет успешно распечатан"));
}
