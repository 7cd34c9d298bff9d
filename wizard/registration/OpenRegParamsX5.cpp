/*
 * Lets the user pick a text file of registration parameters and reads it into a copy of the
 * controller's record. Next then adds the FN and KKT serial numbers read from the device, and only
 * after that stores the copy and names TfmRegParamsX5 as the next page.
 */
#include "wizard/registration/OpenRegParamsX5.h"
#include "wizard/device/WizardDriver.h"
#include "wizard/registration/DataPageForm.h"
#include "wizard/registration/RegParamsX5.h"
#include "wizard/registration/WizardFileDialogs.h"
#include "wizard/registration/X5Files.h"
#include "wizard/shell/Controller.h"

#include <QFormLayout>

TfmOpenRegParamsX5::TfmOpenRegParamsX5() : TParamPage(QStringLiteral("Открыть файл с парметрами (X5)"))
{
    auto *form = new QFormLayout(this);
    AddFormLabel(form, "lbl2", QStringLiteral("Нажмите \"Далее\", чтобы выбрать файл с параметрами регистрации"));
}

void TfmOpenRegParamsX5::Next()
{
    TController &c = Controller();
    TFileDialogRequest request;
    request.filter = WizardFileFilter(QStringLiteral("txt"));
    request.defaultSuffix = QStringLiteral("txt");
    const QString file = ChooseFile(this, request);
    // An empty name means no file was chosen: the page stays where it is and the record is
    // untouched.
    if (file.isEmpty())
        return;
    // Filled into a copy: a bad file or a failing register leaves the
    // record as it was, never half filled.
    TRegParams params = c.RegParams;
    ReadX5RegParams(file, params);
    {
        // The block scope ends the TDisconnectOnExit guard right after the two device reads,
        // before the record is replaced.
        TDisconnectOnExit disconnect;
        TKassio &d = WizardDriver();
        // Both serials arrive through the same SerialNumber property, so each one is copied out
        // right after its own read, before the next read overwrites it.
        CheckResult(d.FNGetSerial());
        params.FNSerial = d.SerialNumber;
        CheckResult(d.ReadSerialNumber());
        params.KKTSerial = d.SerialNumber;
    }
    c.RegParams = params;
    c.SetNext<TfmRegParamsX5>();
}
