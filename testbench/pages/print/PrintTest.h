#pragma once
// TfmPrintTest "Тесты": the load test of several copies of the program
// printing under the port lock, the print speed test and the font test.

#include "testbench/shell/Page.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TStopFlag;

class TfmPrintTest : public TPage
{
    Q_OBJECT
public:
    explicit TfmPrintTest(QWidget *parent = nullptr);
    ~TfmPrintTest() override;

private:
    void RunLockTest();
    // One block under the lock: a rule and ten numbered lines, then feed and
    // cut. The result of the last PrintString.
    int PrintLockedBlock();
    void RunSpeedTest();
    void RunFontTest();
    // The other tests' start buttons, off while one test runs (their turns
    // of the message queue would start a second test inside the first).
    void EnableOtherTests(QPushButton *running, bool enable);

    QLabel *lblRepCount;
    QLabel *lblErrCount;
    QLabel *lblTxSpeed;
    QLabel *lblErrRate;
    QLabel *lblTimeLeft;
    QLabel *lblCommandTime;
    QCheckBox *chbStopOnError;
    QPushButton *btnStartPrintWithLock;
    QSpinBox *sePrintCount;
    QLabel *lblSpeedPrinting;
    QPushButton *btnSpeedPrintTest;
    QLabel *lblFontProgress;
    QPushButton *btnFontTest;
    std::unique_ptr<TStopFlag> FLockStop;
    std::unique_ptr<TStopFlag> FSpeedStop;
    std::unique_ptr<TStopFlag> FFontStop;
};
