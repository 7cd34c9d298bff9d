/*
 * Builds the wizard's file-dialog filters and the text-report save dialog, and writes report
 * lines, turning a write failure into an EWizardError.
 */
#include "wizard/registration/WizardFileDialogs.h"

#include "wizard/shell/WizardErrors.h"

QString WizardFileFilter(const QString &extension)
{
    // For "txt" this gives "*.txt (*.txt);;*.* (*)": the given extension first, then all files.
    return QStringLiteral("*.%1 (*.%1);;*.* (*)").arg(extension);
}

QString WizardSaveFileName(QWidget *parent, const QString &offered)
{
    TFileDialogRequest request;
    request.save = true;
    request.fileName = offered;
    request.filter = WizardFileFilter(QStringLiteral("txt"));
    request.defaultSuffix = QStringLiteral("txt");
    return ChooseFile(parent, request);
}

void WizardSaveLines(const QString &fileName, const QStringList &lines)
{
    QString error;
    // The file name and WriteTextLines' error text both go into the message.
    if (!WriteTextLines(fileName, lines, error))
        throw EWizardError(QStringLiteral("Не удалось сохранить файл %1: %2").arg(fileName, error));
}
