#pragma once
// TfmFNTag, "Теги ОФД": one tag of any type sent into the document or bound
// to its last position, and a tag's description read from the driver.

#include "testbench/shell/Page.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

class TfmFNTag : public TPage
{
    Q_OBJECT
public:
    explicit TfmFNTag(QWidget *parent = nullptr);

    void UpdatePage() override;

private:
    // The value fields the chosen type takes.
    void UpdateControls();
    // The tag's properties; raises a clear message for a value that does
    // not fit its type, before anything is sent.
    void UpdateDrvObject();

    QLineEdit *edtTagNumber;
    QComboBox *cbTagType;
    QLineEdit *edtTagValueInt;
    QLineEdit *edtTagValueStr;
    QDateEdit *dtPickerDate;
    QTimeEdit *dtPickerTime;
    QLineEdit *edtTagVAlueFVLN;
    QLineEdit *edtTagValueBin;
    QLineEdit *edtTagValueLength;
    QLineEdit *edtTagDescription;
};
