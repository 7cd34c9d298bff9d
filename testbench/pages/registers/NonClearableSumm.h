#pragma once
// TfmNonClearableSumm "Необнуляемые суммы": the fiscal drive's
// non-clearable sums, plain and by kind of receipt.

#include "testbench/shell/Page.h"

#include <QString>

class QComboBox;
class QPlainTextEdit;

// The genitive of a receipt type 1-5 ("прихода" ...); empty for others.
QString CheckTypeToStr(int type);

class TfmNonClearableSumm : public TPage
{
    Q_OBJECT
public:
    explicit TfmNonClearableSumm(QWidget *parent = nullptr);

private:
    void ReadNonClearableSummEx(int type);

    QComboBox *cbCheckType;
    QPlainTextEdit *Memo;
};
