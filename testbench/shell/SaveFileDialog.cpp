/*
 * Puts the save dialog of the memo pages on the shared file-dialog responder. A chooser set by
 * SetSaveFileChooser is wrapped so that it sees only the parent and the filter.
 * ChooseTextFileToSave fills the request for a text file, and SaveLinesToFile turns a write
 * failure into EKassioError.
 */
#include "testbench/shell/SaveFileDialog.h"

#include "driver/Helpers.h"
#include "testbench/shell/Translation.h"

void SetSaveFileChooser(TSaveFileChooser chooser)
{
    // An empty chooser clears the responder, so the real dialogs come back.
    if (!chooser) {
        SetFileDialogResponder({});
        return;
    }
    SetFileDialogResponder([chooser = std::move(chooser)](QWidget *parent, const TFileDialogRequest &request) {
        // Caption, default suffix and the save flag do not reach the chooser.
        return chooser(parent, request.filter);
    });
}

QString ChooseTextFileToSave(QWidget *parent)
{
    TFileDialogRequest request;
    request.save = true;
    request.caption = KassioTest::tr("Сохранить");
    request.filter = KassioTest::tr("Текстовые файлы (*.txt)") + QStringLiteral(";;") + KassioTest::tr("Все файлы (*.*)");
    // A name typed without an extension gets ".txt".
    request.defaultSuffix = QStringLiteral("txt");
    return ChooseFile(parent, request);
}

void SaveLinesToFile(const QString &fileName, const QStringList &lines)
{
    QString error;
    // The message names the file and the reason WriteTextLines gave.
    if (!WriteTextLines(fileName, lines, error))
        throw EKassioError(KassioTest::tr("Ошибка записи файла \"%1\": %2").arg(fileName, error));
}
