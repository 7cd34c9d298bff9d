#pragma once
// TfmIBMPrinter "Принтер IBM": the short and the long status of a register
// working as an IBM printer, its eight status bytes decoded bit by bit.

#include "testbench/shell/Page.h"

#include <QStringList>

#include <array>

class QPlainTextEdit;

// The status bytes block and their bit decoding, as the page writes them.
QStringList IbmStatusBytesBlock(const std::array<int, 8> &bytes);
QStringList IbmBitDecoding(const std::array<int, 8> &bytes);

class TfmIBMPrinter : public TPage
{
    Q_OBJECT
public:
    explicit TfmIBMPrinter(QWidget *parent = nullptr);

private:
    void ShortQuery();
    void LongQuery();

    QPlainTextEdit *Memo;
};
