#pragma once
// TfmCommand "Команда": a command typed as hexadecimal bytes, the scan for
// unsupported one-byte commands and the driver's ping.

#include "testbench/shell/Page.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class TStopFlag;

class TfmCommand : public TPage
{
    Q_OBJECT
public:
    explicit TfmCommand(QWidget *parent = nullptr);
    ~TfmCommand() override;

private:
    void Scan();

    QLineEdit *edtTxData;
    QLineEdit *edtRxData;
    QLineEdit *edtURL;
    QLineEdit *edtPingResult;
    QLineEdit *edtPingTime;
    QPlainTextEdit *Memo;
    std::unique_ptr<TStopFlag> FStop;
};

// The bytes of a command typed as hexadecimal text: pairs of digits, blanks
// between the bytes allowed. A text that is not that (an odd count of digits
// in a group, a character that is no digit) raises EKassioError.
QByteArray ParseHexCommand(const QString &text);
// True when the driver's connection is the built-in emulator.
bool ConnectedToEmulator();
