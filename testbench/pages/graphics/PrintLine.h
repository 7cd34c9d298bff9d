#pragma once
// TfmPrintLine "Линия": one dot line given in hex printed a number of times,
// and a black line of a given length.

#include "testbench/shell/Page.h"

#include <memory>

class QCheckBox;
class QSpinBox;
class TFieldEdit;
struct TPrintBoxes;

class TfmPrintLine : public TPage
{
    Q_OBJECT
public:
    explicit TfmPrintLine(QWidget *parent = nullptr);
    ~TfmPrintLine() override;

private:
    void PrintLine();
    void PrintBlackLine();

    TFieldEdit *edtLineData;
    QSpinBox *seLineNumber;
    QCheckBox *chbLineSwapBytes;
    std::unique_ptr<TPrintBoxes> FBoxes;
    QSpinBox *seLineCount;
    QSpinBox *seByteCount;
};
