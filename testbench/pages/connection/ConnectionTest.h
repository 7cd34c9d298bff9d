#pragma once
// TfmConnectionTest "Проверка связи": the endless status loop on a worker
// with live counters, and the 100-line print timing.

#include "testbench/shell/Page.h"

#include <QElapsedTimer>

#include <atomic>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;
class TNotifyThread;

class TfmConnectionTest : public TPage
{
    Q_OBJECT
public:
    explicit TfmConnectionTest(QWidget *parent = nullptr);
    ~TfmConnectionTest() override;

    bool Running() const { return FRunning; }

private:
    void Start();
    void Execute(TNotifyThread *thread);
    void Finished();
    void ShowCounters();
    // While the loop runs only "Прервать" and the short-request box act:
    // a frame that ends meanwhile enables every button, this takes that back.
    void ShowRunning();

    QCheckBox *chbFNConnection;
    QCheckBox *chbShortRequest;
    QCheckBox *chbStopOnError;
    QPushButton *btnStart;
    QPushButton *btnStop;
    QPushButton *btnTestConnect;
    QLineEdit *edtRepCount, *edtErrCount, *edtSpeed, *edtErrPercent, *edtTestTime, *edtCommandTime, *edtPrintTime;
    QTimer *FTimer;

    // Shared with the worker.
    std::atomic<int> FRepCount = 0;
    std::atomic<int> FErrCount = 0;
    std::atomic<qint64> FElapsed = 0;
    std::atomic<bool> FStop = false;
    std::atomic<bool> FShortRequest = false;
    bool FFNConnection = false;
    bool FStopOnError = false;
    bool FRunning = false;
    QElapsedTimer FStart;
    std::unique_ptr<TNotifyThread> FThread;
    // The start button had the focus when the run began: it gets it back.
    bool FStartFocused = false;
};
