/*
 * Runs a stress cycle against the register on a worker thread: print ten random lines, cut, read
 * registers 193..208, then open and cancel a receipt. The cycle repeats until the count is
 * reached, "Прервать" is pressed, or (when enabled) an error occurs. Start resets the state and
 * starts the worker, and Execute loops over Cycle. Finished runs on the GUI thread through
 * Synchronize. A 300 ms timer shows the counters while the worker runs, which is why the counters
 * and the stop flag are atomic.
 */
#include "testbench/pages/other/Test.h"

#include "driver/Driver.h"
#include "testbench/shell/NotifyThread.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

KASSIO_PAGE_FACTORY(TfmTest)

TfmTest::TfmTest(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Тест"));
    TPageForm form(this);
    form.Group(KassioTest::tr("Тест"));
    // A count of zero or less means the test runs until it is stopped (see the end of Cycle).
    edtCount = form.Edit("edtCount", KassioTest::tr("Количество повторов:"), QStringLiteral("10")).Range(-999999, 999999);
    chbStopOnError = form.Check("chbStopOnError", KassioTest::tr("Останавливать при ошибке"));
    lblRepCount = new QLabel(QStringLiteral("0"), form.Parent());
    lblRepCount->setObjectName(QStringLiteral("lblRepCount"));
    form.Row(KassioTest::tr("Выполнено:"), lblRepCount);
    lblErrCount = new QLabel(QStringLiteral("0"), form.Parent());
    lblErrCount->setObjectName(QStringLiteral("lblErrCount"));
    form.Row(KassioTest::tr("Кол-во ошибок:"), lblErrCount);
    lblError = new QLabel(form.Parent());
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setWordWrap(true);
    form.Add(lblError);
    btnStart = form.RowButton("btnStart", KassioTest::tr("Начать")).Click([this] { Start(); });
    btnStop = form.RowButton("btnStop", KassioTest::tr("Прервать")).Click([this] { FStop = true; });
    btnStop->setEnabled(false);
    btnStop->setProperty("kassioStopButton", true);

    FTimer = new QTimer(this);
    FTimer->setInterval(300);
    connect(FTimer, &QTimer::timeout, this, [this] { ShowCounters(); });
}

TfmTest::~TfmTest()
{
    // Sets the stop flag before the thread object is released, so a running worker leaves its
    // loop.
    FStop = true;
    FThread.reset();
}

void TfmTest::Start()
{
    // Start is ignored while a run is in progress.
    if (FRunning)
        return;
    FRepCount = 0;
    FErrCount = 0;
    FErrorCode = 0;
    FErrorText.clear();
    lblError->clear();
    FStop = false;
    FCount = edtCount->text().toInt();
    FStopOnError = chbStopOnError->isChecked();
    FStartFocused = HoldFocusAside(btnStart, this);
    FRunning = true;
    ShowCounters();
    // The previous run's thread object is released before a new one is made.
    FThread.reset();
    FThread = TNotifyThread::CreateThread([this](TNotifyThread *thread) { Execute(thread); }, this);
    FThread->Resume();
    FTimer->start();
}

bool TfmTest::Failed(int result)
{
    // A result of 0 is success and counts nothing.
    if (result == 0)
        return false;
    ++FErrCount;
    // The failure that stops the test is the one shown, whatever follows.
    if (FErrorCode == 0 || !FStopOnError) {
        FErrorCode = result;
        FErrorText = Driver()->ResultCodeDescription;
    }
    return FStopOnError;
}

bool TfmTest::Cycle()
{
    TDriver *driver = Driver();
    ++FRepCount;
    // Each cycle prints ten lines, each of random length 0..39, with character codes 0xC0..0xD3.
    // The stop flag is checked before every line.
    for (int line = 0; line < 10 && !FStop; ++line) {
        QString text;
        const int length = QRandomGenerator::global()->bounded(40);
        for (int i = 0; i < length; ++i)
            text += QChar(0xC0 + QRandomGenerator::global()->bounded(20));
        driver->StringForPrinting = text;
        if (Failed(driver->PrintString()))
            return false;
        driver->WaitForPrinting();
    }
    driver->CutType = true;
    if (Failed(driver->CutCheck()))
        return false;
    driver->WaitForPrinting();
    // Reads sixteen registers, 193 to 208 inclusive.
    for (int reg = 193; reg <= 208 && !FStop; ++reg) {
        driver->RegisterNumber = reg;
        if (Failed(driver->GetCashReg()))
            return false;
    }
    driver->CheckType = 0;
    const int opened = driver->OpenCheck();
    if (Failed(opened))
        return false;
    // A receipt opened is cancelled, also when "Прервать" came meanwhile.
    if (Failed(driver->CancelCheck()))
        return false;
    // A stop that arrived during the cycle ends the run after the cancel, and the cycle still
    // counts.
    if (FStop)
        return false;
    // With FCount 10, the tenth cycle leaves FRepCount at 10 and ends the run. With FCount 0 the
    // run never ends by count.
    return FCount <= 0 || FRepCount < FCount;
}

void TfmTest::Execute(TNotifyThread *thread)
{
    while (!FStop && Cycle()) {
    }
    // Finished touches widgets, so it is run on the GUI thread.
    thread->Synchronize([this] { Finished(); });
}

void TfmTest::Finished()
{
    FTimer->stop();
    // The driver is disconnected once the run ends.
    Driver()->Disconnect();
    FRunning = false;
    ShowCounters();
    if (FStartFocused)
        btnStart->setFocus(Qt::OtherFocusReason);
    // The error is shown only in stop-on-error mode. Otherwise only the count is shown.
    if (FErrorCode != 0 && FStopOnError)
        lblError->setText(KassioTest::tr("Ошибка: ") + QString::number(FErrorCode) + QStringLiteral(", ") + FErrorText);
}

void TfmTest::ShowCounters()
{
    lblRepCount->setText(QString::number(FRepCount));
    lblErrCount->setText(QString::number(FErrCount));
    // The two buttons follow FRunning, so only one of them is enabled at a time.
    btnStop->setEnabled(FRunning);
    btnStart->setEnabled(!FRunning);
}
