#pragma once
// TfmFNKTN, "КТ": the product code of the drive's 1.05 format, sent with its
// marking type for the position just registered.

#include "testbench/shell/Page.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class TfmFNKTN : public TPage
{
    Q_OBJECT
public:
    explicit TfmFNKTN(QWidget *parent = nullptr);

    void UpdatePage() override;

private:
    void UpdateType();

    QComboBox *cbMarkingType;
    QLineEdit *edtGTIN;
    QLabel *lblDataInfo;
    QPlainTextEdit *memBarcode;
    QRadioButton *rbASCII;
    QRadioButton *rbHEX;
};
