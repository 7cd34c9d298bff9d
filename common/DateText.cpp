#include "common/DateText.h"

namespace {

bool DatesInRussian = true;

} // namespace

void SetDateLanguage(bool russian)
{
    DatesInRussian = russian;
}

QLocale DateLocale()
{
    // The default locale, so a program or a test that sets one is heard.
    const QLocale own;
    if (DatesInRussian)
        return own.language() == QLocale::Russian ? own : QLocale(QLocale::Russian, QLocale::Russia);
    return own.language() == QLocale::English ? own : QLocale(QLocale::English, QLocale::UnitedKingdom);
}
