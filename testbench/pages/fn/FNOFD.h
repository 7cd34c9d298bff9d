#pragma once
// TfmFNOFD "ОФД": the drive's exchange with the OFD: the exchange status and
// its queue, the unconfirmed documents, the OFD's ticket of a document, the
// marking notifications' exchange, and (extended) the register's exchange
// log and network settings and the local relay service.

#include "testbench/shell/Page.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class TFnReport;

class TfmFNOFD : public TPage
{
    Q_OBJECT
public:
    explicit TfmFNOFD(QWidget *parent = nullptr);
    ~TfmFNOFD() override;

private:
    void AddInfoExchangeStatus();
    void AddExtendedStatus();

    QLineEdit *edtDocumentNumber;
    QPlainTextEdit *Memo;
    std::unique_ptr<TFnReport> FReport;
};
