#pragma once
// A page's edit field whose pastes are vetted: keys, the context menu and
// the middle button hand the clipboard text to PasteCheck first; a text it
// refuses (by raising an error) is not pasted and its error is shown in the
// standard error box. Typed characters go through the validator as usual.
// A text the program sets shows from its start.

#include <QLineEdit>

#include <functional>

class TFieldEdit : public QLineEdit
{
    Q_OBJECT
public:
    using TPasteCheck = std::function<void(const QString &text)>;

    explicit TFieldEdit(QWidget *parent = nullptr);

    void SetPasteCheck(TPasteCheck check) { FPasteCheck = std::move(check); }
    // Pastes the clipboard text when it passes the check.
    void Paste();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // False (after showing the error) when the check refuses the text.
    bool Passes(const QString &text);

    // Runs what the user's key, paste or mouse does to the text.
    void AsUserInput(const std::function<void()> &input);

    TPasteCheck FPasteCheck;
    bool FUserInput = false;
};
