#pragma once
// Every message box of both programs goes through ShowMessage, so tests can
// answer a box (SetMessageResponder) instead of running a modal loop.

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

enum class TMessageKind { Information, Warning, Critical, Question };

struct TMessage
{
    TMessageKind kind;
    QString title;
    QString text;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Answers a box in place of the user; none (the default) shows real boxes.
using TMessageResponder = std::function<QMessageBox::StandardButton(const TMessage &)>;
void SetMessageResponder(TMessageResponder responder);

QMessageBox::StandardButton ShowMessage(QWidget *parent, TMessageKind kind, const QString &title,
                                        const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
