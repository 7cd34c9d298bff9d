#pragma once
// TfmPrintBarcodePrinter "Штрихкод 2": barcodes drawn by the printer's own
// barcode command, one or all of its types in a row.

#include "testbench/shell/Page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class TfmPrintBarcodePrinter : public TPage
{
    Q_OBJECT
public:
    explicit TfmPrintBarcodePrinter(QWidget *parent = nullptr);

private:
    void SendSizes();
    void Finish();

    QLineEdit *edtBarcode;
    QSpinBox *seBarWidth;
    QSpinBox *seLineNumber;
    QSpinBox *seFontType;
    QSpinBox *seHRIPosition;
    QComboBox *cbBarcodeType;
    QCheckBox *chbCutPaper;
    QCheckBox *chbPrintMaxWidth;
};
