#pragma once
// TfmReadDump "Дамп": a memory area of the register read block by block,
// one at a time or all on a worker, shown in the dump viewer.

#include "testbench/shell/Page.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class TNotifyThread;

class TfmReadDump : public TPage
{
    Q_OBJECT
public:
    explicit TfmReadDump(QWidget *parent = nullptr);
    ~TfmReadDump() override;

    QByteArray Dump() const;
    bool Downloading() const { return FRunning; }

private:
    void StartDownload();
    void Execute(TNotifyThread *thread);
    void Finished();
    void ShowProgress();
    // While the download runs only "Прервать" acts; a frame that ends
    // meanwhile enables every button, this takes that back.
    void ShowRunning();

    QComboBox *cbDeviceCode;
    QLineEdit *edtBlockCount;
    QLineEdit *edtBlockNumber;
    QPlainTextEdit *Memo;
    QPushButton *btnStart;
    QPushButton *btnStop;
    QProgressBar *pbProgress;
    QLabel *lblProgress;
    QTimer *FTimer;

    mutable QMutex FLock;
    QByteArray FDump;         // guarded by FLock while the worker runs
    int FBlockCount = 0;
    std::atomic<int> FReceived = 0;
    std::atomic<bool> FStop = false;
    bool FRunning = false;
    int FResultCode = 0;
    QString FResultText;
    std::unique_ptr<TNotifyThread> FThread;
    // The start button had the focus when the run began: it gets it back.
    bool FStartFocused = false;
};
