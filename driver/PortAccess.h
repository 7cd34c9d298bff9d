#pragma once
// Whether this user may open a serial device, and if not, what to do.

#include <QString>

// Why the current user cannot open the device file PATH, with the usual
// remedy: membership of the group that owns it, named from the file itself.
// Empty when the port can be opened, when it is not there (another failure)
// or on a system without such permissions.
QString PortAccessProblem(const QString &Path);
