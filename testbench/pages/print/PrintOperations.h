#pragma once
// TfmPrintOperations "Операции": paper feed, continuing an interrupted
// print, the test run, the cut and the journal.

#include "testbench/shell/Page.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

class TfmPrintOperations : public TPage
{
    Q_OBJECT
public:
    explicit TfmPrintOperations(QWidget *parent = nullptr);

private:
    QCheckBox *chbUseReceiptRibbon2;
    QCheckBox *chbUseJournalRibbon2;
    QCheckBox *chkUseSlipDocument;
    QSpinBox *seStringQuantity;
    QSpinBox *sePeriod;
    QComboBox *cbCutType;
    QComboBox *cbJrnOperationType;
};
