#pragma once
// Tfm2DBarcode "2D штрихкод": two-dimensional codes printed by the register,
// from a file loaded into its 2D block memory or from a string.

#include "testbench/shell/Page.h"

#include <QByteArray>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class Tfm2DBarcode : public TPage
{
    Q_OBJECT
public:
    explicit Tfm2DBarcode(QWidget *parent = nullptr);

    void UpdatePage() override;

private:
    void ShowParameterLabels();
    void SendCommon();
    void LoadData();

    QComboBox *cbBarcodeType;
    QSpinBox *seBarcodeDataLength;
    QSpinBox *seStartBlockNumber;
    std::array<QSpinBox *, 5> seBarcodeParameter{};
    std::array<QLabel *, 5> lblBarcodeParameter{};
    QComboBox *cbBarcodeAlignment;
    QCheckBox *chbCutPaper;
    QCheckBox *chkDelayedPrint;
    QLineEdit *edtStatus;
    QLineEdit *edtBarcode;
    QByteArray FData;
};
