#pragma once
// TfmPrintHeader "Клише": the document title with the register's running
// number, the cliché, the advertising text and the end of a document.

#include "testbench/shell/Page.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

class TfmPrintHeader : public TPage
{
    Q_OBJECT
public:
    explicit TfmPrintHeader(QWidget *parent = nullptr);

private:
    QLineEdit *edtDocumentName;
    QSpinBox *seDocumentNumber;
    QLineEdit *edtOpenDocumentNumber;
    QCheckBox *chkFinishDocumentMode;
};
