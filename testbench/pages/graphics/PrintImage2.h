#pragma once
// TfmPrintImage2 "Изображение из файла": the driver reads the picture file
// itself and loads it (LoadImage); then graphics lines are printed.

#include "testbench/shell/Page.h"

#include <memory>

class QCheckBox;
class QLabel;
class QSpinBox;
class TFieldEdit;
struct TPrintBoxes;

class TfmPrintImage2 : public TPage
{
    Q_OBJECT
public:
    explicit TfmPrintImage2(QWidget *parent = nullptr);
    ~TfmPrintImage2() override;

private:
    void OpenPicture();
    void LoadFromFile();

    TFieldEdit *edtFileName;
    QLabel *pnlImage;
    QCheckBox *chbCenterImage;
    QCheckBox *chbShowProgress;
    QSpinBox *seFirstLineNumber;
    QSpinBox *seLastLineNumber;
    std::unique_ptr<TPrintBoxes> FBoxes;
};
