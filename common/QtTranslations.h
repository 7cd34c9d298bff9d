#pragma once
// Qt's own texts (standard buttons, file dialogs) in the program's language:
// the Russian catalogue of the system's Qt translations, or Qt's built-in
// English. Dates follow the same language (DateText.h).

#include <QString>

// Loads qtbase_ru.qm from Qt's translations folder for Russian, removes it
// for English. False when the Russian catalogue is not installed.
bool SetQtLanguage(bool russian);
