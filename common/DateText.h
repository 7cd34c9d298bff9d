#pragma once
// The locale dates and times are written in: the program's language,
// whatever the system's. A system set to C or English would otherwise put
// "15 Jun 2023" into a Russian window. The user's own formats are kept when
// the system already speaks the program's language.

#include <QLocale>

// Set with the program's language at start (SetQtLanguage does it).
void SetDateLanguage(bool russian);
QLocale DateLocale();
