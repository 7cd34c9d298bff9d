#pragma once
// TfmPrintBarcode "Штрихкод": barcodes the register builds, printed as
// graphics or line by line, and its plain EAN-13 command.

#include "testbench/shell/Page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class TfmPrintBarcode : public TPage
{
    Q_OBJECT
public:
    explicit TfmPrintBarcode(QWidget *parent = nullptr);

private:
    void SendCommon();
    void Finish(bool byGraphics);

    QLineEdit *edtBarcode;
    QComboBox *cbBarcodeType;
    QSpinBox *seBarWidth;
    QComboBox *cbBarcodeAlignment;
    QComboBox *cbPrintBarcodeText;
    QSpinBox *seLineNumber;
    QSpinBox *seFirstLineNumber;
    QCheckBox *chbLineSwapBytes;
    QCheckBox *chbPrintMaxWidth;
    QCheckBox *chbCutPaper;
};
