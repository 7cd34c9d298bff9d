#pragma once
// TfmTest "Тест": a repeated print, cut, register-read and receipt
// open/cancel cycle on a worker.

#include "testbench/shell/Page.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TNotifyThread;

class TfmTest : public TPage
{
    Q_OBJECT
public:
    explicit TfmTest(QWidget *parent = nullptr);
    ~TfmTest() override;

private:
    void Start();
    void Execute(TNotifyThread *thread);
    // One cycle; false when the test must end.
    bool Cycle();
    // Counts a failed call; true when the test must stop for it.
    bool Failed(int result);
    void Finished();
    void ShowCounters();

    QLineEdit *edtCount;
    QCheckBox *chbStopOnError;
    QPushButton *btnStart;
    QPushButton *btnStop;
    QLabel *lblRepCount, *lblErrCount, *lblError;
    QTimer *FTimer;

    std::atomic<int> FRepCount = 0;
    std::atomic<int> FErrCount = 0;
    std::atomic<bool> FStop = false;
    int FCount = 0;
    bool FStopOnError = false;
    bool FRunning = false;
    // The failure that stopped the test (stop-on-error), or the last one.
    int FErrorCode = 0;
    QString FErrorText;
    std::unique_ptr<TNotifyThread> FThread;
    // The start button had the focus when the run began: it gets it back.
    bool FStartFocused = false;
};
