#pragma once
// Answers the message boxes and file dialogs of either program in place of
// the user (through the seams in common/) and keeps what they showed. One
// of each at a time; the destructor gives the real dialogs back.

#include "common/FileDialog.h"
#include "common/MessageBox.h"

#include <QList>
#include <QStringList>

class MessageAnswers
{
public:
    MessageAnswers()
    {
        SetMessageResponder([this](const TMessage &message) {
            FShown.append(message);
            return FNext.isEmpty() ? FDefault : FNext.takeFirst();
        });
    }
    ~MessageAnswers() { SetMessageResponder({}); }
    MessageAnswers(const MessageAnswers &) = delete;
    MessageAnswers &operator=(const MessageAnswers &) = delete;

    // The answer to the next box; later boxes get the default answer.
    void setNextAnswer(QMessageBox::StandardButton button) { FNext.append(button); }
    void setDefaultAnswer(QMessageBox::StandardButton button) { FDefault = button; }
    const QList<TMessage> &shown() const { return FShown; }
    QStringList texts() const
    {
        QStringList texts;
        for (const TMessage &message : FShown)
            texts << message.text;
        return texts;
    }
    void clear()
    {
        FShown.clear();
        FNext.clear();
    }

private:
    QList<TMessage> FShown;
    QList<QMessageBox::StandardButton> FNext;
    QMessageBox::StandardButton FDefault = QMessageBox::Ok;
};

class FileAnswers
{
public:
    FileAnswers()
    {
        SetFileDialogResponder([this](QWidget *, const TFileDialogRequest &request) {
            FRequests.append(request);
            return FNext.isEmpty() ? FDefault : FNext.takeFirst();
        });
    }
    ~FileAnswers() { SetFileDialogResponder({}); }
    FileAnswers(const FileAnswers &) = delete;
    FileAnswers &operator=(const FileAnswers &) = delete;

    // The file the next dialog chooses ("" cancels it); later dialogs get
    // the default ("" unless set).
    void setNextFileName(const QString &path) { FNext.append(path); }
    void setDefaultFileName(const QString &path) { FDefault = path; }
    const QList<TFileDialogRequest> &requests() const { return FRequests; }

private:
    QList<TFileDialogRequest> FRequests;
    QStringList FNext;
    QString FDefault;
};
