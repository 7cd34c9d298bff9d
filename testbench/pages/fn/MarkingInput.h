#pragma once
// The code fields of the marking pages: a code as typed or pasted, read as
// text (group separators as the byte 1Dh, whichever way they were written)
// or as hexadecimal digits. A code that is empty or is no hexadecimal text
// is refused with a message before anything is sent.

#include <QByteArray>
#include <QPlainTextEdit>
#include <QString>

class QMimeData;

// The code's bytes as the field holds them; raises the message.
QByteArray MarkingCodeText(const QString &Text);
QByteArray MarkingCodeHex(const QString &Text);

// A code field that shows the group separator as "<0x1D>": typed (Ctrl+])
// or pasted, the character 1Dh becomes those six characters.
class TMarkingCodeEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void insertFromMimeData(const QMimeData *Source) override;
};
