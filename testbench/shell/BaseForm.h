#pragma once
// Base of the main window, the pages and the modal dialogs of the test bench.

#include <QPointer>
#include <QWidget>

class QPushButton;

// A focused control that goes off passes the focus down the tab chain, and
// a scroll area then scrolls to wherever it lands: the page would move under
// the mouse between two clicks. Called before the control goes off, this
// hands its window's focus to holder instead (which does not scroll) and
// says whether the control had it.
bool HoldFocusAside(QWidget *control, QWidget *holder);

class TBaseForm : public QWidget
{
    Q_OBJECT
public:
    explicit TBaseForm(QWidget *parent = nullptr);

    // False disables every enabled push button of the form (marking it) and
    // remembers the focused one; True re-enables only the marked buttons and
    // gives the remembered one its focus back.
    virtual void EnableButtons(bool Value);

protected:
    // Every push button of the form, children before their parents.
    QList<QPushButton *> Buttons() const;
    void RememberFocusedButton();
    void RestoreFocusedButton();

private:
    QPointer<QPushButton> FFocusedButton;
};
