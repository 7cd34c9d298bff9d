#include "testbench/shell/FieldEdit.h"

#include "testbench/shell/HandlerGuard.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include <utility>

TFieldEdit::TFieldEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // A drop would bypass the check.
    setAcceptDrops(false);
    // A text the program puts in (a default, a stored value, a device's
    // answer) reads from its start, as a label does; setText leaves the
    // cursor at the end (also when the text stays the same), which shows
    // only the tail of a text longer than the field. The cursor the user
    // moves, typing or pasting, stays where they put it.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!FUserInput && !hasFocus() && cursorPosition() != 0)
            setCursorPosition(0);
    });
}

void TFieldEdit::AsUserInput(const std::function<void()> &input)
{
    const bool outer = std::exchange(FUserInput, true);
    input();
    FUserInput = outer;
}

bool TFieldEdit::Passes(const QString &text)
{
    if (!FPasteCheck)
        return true;
    bool passed = false;
    Guarded(this, [&] {
        FPasteCheck(text);
        passed = true;
    });
    return passed;
}

void TFieldEdit::Paste()
{
    if (Passes(QGuiApplication::clipboard()->text(QClipboard::Clipboard)))
        AsUserInput([this] { paste(); });
}

void TFieldEdit::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Paste) {
        Paste();
        event->accept();
        return;
    }
    AsUserInput([&] { QLineEdit::keyPressEvent(event); });
}

void TFieldEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TFieldEdit::Paste);
        }
    }
    menu->popup(event->globalPos());
}

void TFieldEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the X11 selection.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()
        && !Passes(clipboard->text(QClipboard::Selection))) {
        event->accept();
        return;
    }
    AsUserInput([&] { QLineEdit::mouseReleaseEvent(event); });
}
