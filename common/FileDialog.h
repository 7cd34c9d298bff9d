#pragma once
// Every open and save dialog of both programs goes through ChooseFile, so
// tests choose the file (SetFileDialogResponder) without a modal dialog.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct TFileDialogRequest
{
    bool save = false;     // a save dialog (asks before overwriting)
    QString caption;       // title; empty gives the platform's own
    QString folder;        // where the dialog opens
    QString fileName;      // the name it offers
    QString filter;        // Qt filter text
    QString defaultSuffix; // added to a name typed without extension
};

// Returns the chosen path, empty when cancelled.
using TFileDialogResponder = std::function<QString(QWidget *parent, const TFileDialogRequest &)>;
// None (the default) shows real dialogs.
void SetFileDialogResponder(TFileDialogResponder responder);

QString ChooseFile(QWidget *parent, const TFileDialogRequest &request);

// Writes the lines, each ended by CR LF, in UTF-8. The old file is replaced
// only once the new text is complete. False on failure, with the reason in
// error.
bool WriteTextLines(const QString &fileName, const QStringList &lines, QString &error);
