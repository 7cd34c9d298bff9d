#pragma once
// TfmPrintServer "Сервер печати": the driver's remote mode (connecting to a
// print server and locking, unlocking and force-unlocking its COM ports) and
// the test bench's driver instance (created, deleted).

#include "testbench/shell/Page.h"

class QComboBox;
class TKassio;
class QLineEdit;

class TfmPrintServer : public TPage
{
    Q_OBJECT
public:
    explicit TfmPrintServer(QWidget *parent = nullptr);

    void Initialize() override;
    void UpdatePage() override;

private:
    void BrowseComputer();
    // Runs call with ComNumber set to the chosen port. Connected to a print
    // server, that port is the server's, so the driver's own port is put back.
    int WithChosenPort(int (TKassio::*call)());

    QLineEdit *edtComputerName;
    QComboBox *cbCOMNumber;
    // ServerConnect succeeded and no disconnect or new driver instance followed.
    bool FServerConnected = false;
};
