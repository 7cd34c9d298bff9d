#pragma once
// The component's own settings dialog (ShowProperties), and when any of the
// component's windows can be shown at all.

#include "driver/ResultCodes.h"

#include <QString>

class TKassio;

namespace kassio {

// Why no window of the component can be shown now (a console program, a
// worker thread, a platform with no screen such as offscreen or minimal);
// empty when one can. A modal dialog nobody can see would wait for ever.
QString noWindowReason();

// Tests that drive the component's dialogs on the offscreen platform allow
// that platform; nothing else should.
void allowOffscreenDialogs(bool allow);

// Shows the dialog modally over the active window; saves the settings and
// applies them to the instance on OK. Returns 0 (OK or Cancel), or
// rc::NoUserInterface without showing anything (the reason in *description).
int showPropertiesDialog(TKassio &driver, QString *description);

} // namespace kassio
