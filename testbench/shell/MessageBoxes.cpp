/*
 * Shows the standard error box under the program's title, which is built from two phrases
 * translated separately.
 */
#include "testbench/shell/MessageBoxes.h"

#include "testbench/shell/Translation.h"

void ShowErrorMessage(QWidget *parent, const QString &text)
{
    ShowMessage(parent, TMessageKind::Critical, ApplicationTitle(), text);
}

QString ApplicationTitle()
{
    return KassioTest::tr("Тест драйвера") + QLatin1Char(' ') + KassioTest::tr("кассовой техники");
}
