#pragma once
// TfmCashControl "CashControl": listens on a TCP or UDP port for the text a
// register or another program sends, shows it line by line as it arrives,
// counts its lines and can save it.

#include "testbench/shell/Page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TTCPServer;
class TUDPServer;

class TfmCashControl : public TPage
{
    Q_OBJECT
public:
    explicit TfmCashControl(QWidget *parent = nullptr);
    ~TfmCashControl() override;

private:
    void OpenPort();
    void ClosePort();
    void ServerData(const QByteArray &data);

    TTCPServer *FTCPServer;
    TUDPServer *FUDPServer;
    qint64 FLineCount = 0;
    // "Открыть порт" had the focus when it went off.
    bool FOpenHadFocus = false;
    QRadioButton *rbTCP;
    QRadioButton *rbUDP;
    QLineEdit *edtPort;
    QPushButton *btnOpenPort;
    QPushButton *btnClosePort;
    QCheckBox *chbShowData;
    QCheckBox *chbCP866;
    QLabel *lblLineCount;
    QPlainTextEdit *Memo;
};
