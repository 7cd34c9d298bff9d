/*
 * Routes every file dialog through one hook: ChooseFile hands the request to the responder that
 * SetFileDialogResponder installed, or shows a modal QFileDialog when none is set. WriteTextLines
 * writes CR LF lines atomically through QSaveFile.
 */
#include "common/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>

namespace {

TFileDialogResponder &Responder()
{
    // A function-local static is built on first use, so setting a responder works even before any
    // other static of the program is initialised.
    static TFileDialogResponder responder;
    return responder;
}

} // namespace

void SetFileDialogResponder(TFileDialogResponder responder)
{
    Responder() = std::move(responder);
}

QString ChooseFile(QWidget *parent, const TFileDialogRequest &request)
{
    // A set responder always wins, so no dialog is created or shown in that case.
    if (Responder())
        return Responder()(parent, request);
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(QDir(request.folder).filePath(request.fileName));
    // A cancelled dialog, or one accepted with no file, gives the empty string callers take as
    // cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool WriteTextLines(const QString &fileName, const QStringList &lines, QString &error)
{
    QSaveFile file(fileName);
    QByteArray data;
    for (const QString &line : lines)
        data += line.toUtf8() + "\r\n";
    // The write counts only if every byte went out; without commit the uncommitted QSaveFile
    // leaves the old file untouched.
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    error = file.errorString();
    return false;
}
