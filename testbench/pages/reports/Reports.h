#pragma once
// TfmReports "Отчеты": the register's shift reports, opening the shift (with
// the marking-code key update on registers that report it) and the report
// on the current state of settlements.

#include "testbench/shell/Page.h"

#include <QString>

class QPlainTextEdit;

// The key-update outcome of the shift opening, as the memo shows it.
QString UpdateKeysText(int resultCode, int status);

class TfmReports : public TPage
{
    Q_OBJECT
public:
    explicit TfmReports(QWidget *parent = nullptr);

private:
    QPlainTextEdit *memResult;
};
