#pragma once
// TfmPrintBuffer "Буфер": the register's print buffer: its counts, one line
// by number in one of three forms, the whole buffer, and clearing it.

#include "testbench/shell/Page.h"

#include <memory>

class QComboBox;
class QPlainTextEdit;
class QSpinBox;
class TStopFlag;

class TfmPrintBuffer : public TPage
{
    Q_OBJECT
public:
    explicit TfmPrintBuffer(QWidget *parent = nullptr);
    ~TfmPrintBuffer() override;

private:
    void ReadWholeBuffer();

    QSpinBox *seLineNumber;
    QComboBox *cbPrintBufferFormat;
    QPlainTextEdit *Memo;
    std::unique_ptr<TStopFlag> FStop;
};
