/*
 * Password field that drops typed characters other than digits and the full stop, vets every paste
 * with CheckPasswordText and emits FocusLost when focus leaves.
 */
#include "testbench/shell/PasswordEdit.h"

#include "testbench/shell/InputChecks.h"

#include <QKeyEvent>

void CheckPasswordText(const QString &text)
{
    CheckIntStr(text, QStringLiteral("Password"));
    StrToInt(text);
}

TPasswordEdit::TPasswordEdit(QWidget *parent)
    : TFieldEdit(parent)
{
    setMaxLength(100);
    SetPasteCheck(CheckPasswordText);
}

void TPasswordEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Keys with empty or non-printable text (Backspace, arrows) pass, and so does the paste
    // shortcut, which goes to the paste check.
    if (event != QKeySequence::Paste && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit()
        && text.at(0) != QLatin1Char('.')) {
        event->accept();
        return;
    }
    TFieldEdit::keyPressEvent(event);
}

void TPasswordEdit::focusOutEvent(QFocusEvent *event)
{
    // The base handler runs first, so FocusLost comes after the field has lost focus.
    TFieldEdit::focusOutEvent(event);
    emit FocusLost();
}
