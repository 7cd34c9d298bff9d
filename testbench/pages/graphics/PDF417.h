#pragma once
// TfmPDF417 "PDF417": a PDF417 symbol of a file's bytes, printed by the
// register in one call.

#include "testbench/shell/Page.h"

#include <QByteArray>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class TfmPDF417 : public TPage
{
    Q_OBJECT
public:
    explicit TfmPDF417(QWidget *parent = nullptr);

private:
    QComboBox *cbColumnCount;
    QSpinBox *seRowCount;
    QComboBox *cbModuleWidth;
    QComboBox *cbSymbolHeight;
    QSpinBox *seErrorCorrectionLevel;
    QComboBox *cbBarcodeAlignment;
    QCheckBox *chbCutPaper;
    QLineEdit *edtStatus;
    QByteArray FData;
};
