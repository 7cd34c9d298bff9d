#pragma once
// TfmTestEncoding "Кодировки": prints a text line by line in a chosen font,
// and fills the memo with code-page tables to print.

#include "testbench/shell/Page.h"

#include <QStringList>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QSpinBox;
class TStopFlag;

// The tables the page's buttons put into the memo.
// 16 lines of 16 characters, codes 0..255; a control character (which a
// line of text cannot hold) stands as ".".
QStringList CodePageLines();
// 32 lines of eight references "&#N;", codes 0..255 of the register's code page.
QStringList EcrCodePageLines();
// 12 lines of eight characters, U+0530..U+058F.
QStringList ArmenianLines();

class TfmTestEncoding : public TPage
{
    Q_OBJECT
public:
    explicit TfmTestEncoding(QWidget *parent = nullptr);
    ~TfmTestEncoding() override;

private:
    QPlainTextEdit *Memo;
    QLabel *lblStrCount;
    QSpinBox *seFontType;
    std::unique_ptr<TStopFlag> FStop;
};
