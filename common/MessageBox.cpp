/*
 * Routes every message box through one hook: ShowMessage hands a TMessage to the responder that
 * SetMessageResponder installed, or else builds a modal QMessageBox with the icon IconOf picks for
 * the kind.
 */
#include "common/MessageBox.h"

namespace {

TMessageResponder &Responder()
{
    // A function-local static is built on first use, so a test can set it at any time.
    static TMessageResponder responder;
    return responder;
}

QMessageBox::Icon IconOf(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Information: return QMessageBox::Information;
    case TMessageKind::Warning: return QMessageBox::Warning;
    case TMessageKind::Critical: return QMessageBox::Critical;
    case TMessageKind::Question: return QMessageBox::Question;
    }
    // This is reached only for a value outside the enum, which gets a box with no icon.
    return QMessageBox::NoIcon;
}

} // namespace

void SetMessageResponder(TMessageResponder responder)
{
    Responder() = std::move(responder);
}

QMessageBox::StandardButton ShowMessage(QWidget *parent, TMessageKind kind, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    // The braces fill TMessage in its field order: kind, title, text, defaultButton, buttons.
    if (Responder())
        return Responder()({kind, title, text, defaultButton, buttons});
    QMessageBox dialog(IconOf(kind), title, text, buttons, parent);
    // NoButton leaves the choice of default to QMessageBox.
    if (defaultButton != QMessageBox::NoButton)
        dialog.setDefaultButton(defaultButton);
    // With standard buttons, exec returns the button that was clicked, so the cast gives it back
    // as a StandardButton.
    return static_cast<QMessageBox::StandardButton>(dialog.exec());
}
