#pragma once
// TfmDB "БД чеков": finds one document of the driver's receipt database by
// its number, shows it and can print it.

#include "testbench/pages/receiptdb/DBInputs.h"
#include "testbench/shell/Page.h"

class QLineEdit;
class TKassio;
class QPlainTextEdit;

class TfmDB : public TPage
{
    Q_OBJECT
public:
    explicit TfmDB(QWidget *parent = nullptr);

private:
    // Empties the outputs, sends the inputs and calls the method; false when it failed.
    bool Find(int (TKassio::*method)());

    TDBInputs FInputs;
    QLineEdit *edtDocumentNumber;
    QLineEdit *edtFiscalSign;
    QLineEdit *edtDateTime;
    QLineEdit *edtSessionNumber;
    QLineEdit *edtSumm;
    QPlainTextEdit *memDocument;
};
