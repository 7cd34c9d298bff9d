#pragma once
// The register listings of "Денежные регистры" and "Операционные регистры":
// a memo, a "Прервать" button enabled only while a listing runs, and the
// listing frame: a heading, one line a register, the window kept alive after
// each, and an abort ("<Прервано пользователем>", "<Прервано в результате
// ошибки: ...>") written as the listing's last line.

#include "testbench/shell/Page.h"

#include <QString>

#include <functional>

class QPlainTextEdit;
class QPushButton;
class TPageForm;

// The extended registers that hold counts, shown as whole numbers.
bool IsCountRegister(int number);
// The 32-bit total of an operation register pair: the high register signed.
qint64 PairTotal(int low, int high);

class TListingPage : public TPage
{
    Q_OBJECT
public:
    void EnableButtons(bool Value) override;

protected:
    explicit TListingPage(QWidget *parent);
    // The memo beside the buttons, then the button column; call first.
    void AddMemo(TPageForm &form);
    void AddStopButton(TPageForm &form);

    // Clears the memo, writes the heading and runs body; an abort ends it.
    void RunListing(const QString &heading, const std::function<void()> &body);
    void AddLine(const QString &line);
    // After each register: the window works, "Прервать" is honoured.
    void NextRegister();
    // The abort line of a failed call.
    [[noreturn]] void Failed();

    QPlainTextEdit *Memo = nullptr;

private:
    QPushButton *btnStop = nullptr;
    bool FStop = false;
};
