#pragma once
// TfmDBSession "Контрольная лента": walks the documents of one shift in the
// driver's receipt database, printing them as a control tape or listing the
// receipts' totals.

#include "testbench/pages/receiptdb/DBInputs.h"
#include "testbench/shell/Page.h"

#include <functional>
#include <memory>

class QLineEdit;
class TKassio;
class QPlainTextEdit;
class QPushButton;
class TStopFlag;

class TfmDBSession : public TPage
{
    Q_OBJECT
public:
    explicit TfmDBSession(QWidget *parent = nullptr);
    ~TfmDBSession() override;

private:
    // The walk: the query, then the per-document method until it fails or
    // the user stops; handle gets each document and may end the walk by
    // returning a failed result.
    void Walk(QPushButton *start, int (TKassio::*next)(), const std::function<int()> &handle, bool print);
    // The memo lines of the document the driver handed out (receipts only).
    void AddSums();

    TDBInputs FInputs;
    QLineEdit *edtSessionNumber;
    QPlainTextEdit *memReport;
    QPushButton *btnPrintSession;
    QPushButton *btnSessionSums;
    std::unique_ptr<TStopFlag> FStop;
};
