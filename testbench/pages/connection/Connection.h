#pragma once
// TfmConnection "Связь": the driver's connection, the register's exchange
// parameters and the driver's waiting operations.

#include "testbench/shell/Page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class TfmConnection : public TPage
{
    Q_OBJECT
public:
    explicit TfmConnection(QWidget *parent = nullptr);

    void Initialize() override;
    void UpdatePage() override;

private:
    void UpdateInterface();
    void ShowTCPPort();
    // The TCP port the code stands for; the driver's own port when the code
    // is the one shown for it (the code cannot name every port).
    int TCPPortToSend() const;

    QComboBox *cbComNumber;
    QComboBox *cbBaudRate;
    QSpinBox *seTimeout;
    QCheckBox *chkConnected;
    QComboBox *cbPortNumber;
    QSpinBox *seTCPPortCode;
    QLineEdit *edtTCPPortReal;
    QSpinBox *seConnectionTimeout;
    int FShownPort = -1; // the TCP port the code was loaded from
};
