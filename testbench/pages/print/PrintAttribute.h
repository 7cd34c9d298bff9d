#pragma once
// TfmPrintAttribute "Реквизиты": prints one numbered attribute, or every
// attribute 0..255 with a blank value.

#include "testbench/shell/Page.h"

class QPlainTextEdit;
class QSpinBox;

class TfmPrintAttribute : public TPage
{
    Q_OBJECT
public:
    explicit TfmPrintAttribute(QWidget *parent = nullptr);

private:
    QSpinBox *seAttributeNumber;
    QPlainTextEdit *memAttribute;
};
