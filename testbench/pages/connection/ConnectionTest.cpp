/*
 * Runs a status-request loop on a worker thread while the GUI shows live counters. Start resets
 * the counters, then creates and resumes a TNotifyThread running Execute. Execute loops until
 * FStop is set or, with stop-on-error, until the first failure. It then hands Finished to the GUI
 * thread through Synchronize. The counters are atomics written by the worker and read by a 300 ms
 * timer. A separate button times up to 100 PrintString calls followed by a cut.
 */
#include "testbench/pages/connection/ConnectionTest.h"

#include "driver/Driver.h"
#include "testbench/shell/NotifyThread.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

KASSIO_PAGE_FACTORY(TfmConnectionTest)

TfmConnectionTest::TfmConnectionTest(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Проверка связи"));
    TPageForm form(this);

    form.Group(KassioTest::tr("Запрос состояния"));
    chbFNConnection = form.Check("chbFNConnection", KassioTest::tr("Связь с ФН"));
    chbFNConnection->setToolTip(QStringLiteral("CheckFMConnection"));
    chbShortRequest = form.Check("chbShortRequest", KassioTest::tr("Использовать короткий запрос"));
    chbStopOnError = form.Check("chbStopOnError", KassioTest::tr("Остановка при ошибке"));
    // Every counter field is a read-only edit. The cast keeps a QLineEdit pointer for setText.
    const auto counter = [&](const char *name, const QString &label) { return static_cast<QLineEdit *>(form.Edit(name, label).ReadOnly()); };
    edtRepCount = counter("edtRepCount", KassioTest::tr("Количество повторов:"));
    edtErrCount = counter("edtErrCount", KassioTest::tr("Количество ошибок:"));
    edtSpeed = counter("edtSpeed", KassioTest::tr("Скорость, команд/c:"));
    edtErrPercent = counter("edtErrPercent", KassioTest::tr("Процент ошибок:"));
    edtTestTime = counter("edtTestTime", KassioTest::tr("Время теста, секунд:"));
    edtCommandTime = counter("edtCommandTime", KassioTest::tr("Время команды, мс.:"));
    btnStart = form.RowButton("btnStart", KassioTest::tr("Начать")).Click([this] { Start(); });
    // Only sets the flag, so the worker leaves its loop after the command in progress returns.
    btnStop = form.RowButton("btnStop", KassioTest::tr("Прервать")).Click([this] { FStop = true; });
    btnStop->setEnabled(false);
    btnStop->setProperty("kassioStopButton", true);

    form.Group(KassioTest::tr("Печать"));
    edtPrintTime = counter("edtPrintTime", KassioTest::tr("Время теста, мс:"));
    btnTestConnect = form.RowButton("btnTestConnect", KassioTest::tr("Тест соединения"), QStringLiteral("PrintString"))
                         .Call([this] {
                             TDriver *driver = Driver();
                             driver->StringForPrinting = KassioTest::tr("Строка для печати");
                             QElapsedTimer time;
                             time.start();
                             int failed = 0;
                             // Stops early at the first print that returns nonzero, so "failed"
                             // holds that print's result.
                             for (int i = 0; i < 100 && failed == 0; ++i)
                                 failed = driver->PrintString();
                             // Saved before the cut, whose call replaces the driver's result
                             // fields.
                             const int printResult = driver->ResultCode;
                             const QString printText = driver->ResultCodeDescription;
                             driver->CutType = true;
                             driver->CutCheck();
                             edtPrintTime->setText(QString::number(time.elapsed()));
                             // The print's failure is the result, not the cut's success.
                             if (failed != 0) {
                                 driver->ResultCode = printResult;
                                 driver->ResultCodeDescription = printText;
                             }
                         });

    // Besides the counters, each tick reapplies the running state, as the header explains.
    FTimer = new QTimer(this);
    FTimer->setInterval(300);
    connect(FTimer, &QTimer::timeout, this, [this] {
        ShowCounters();
        ShowRunning();
    });
    // The loop reads FShortRequest before every request, and ShowRunning leaves this box enabled,
    // so toggling it switches requests mid-run.
    connect(chbShortRequest, &QCheckBox::toggled, this, [this](bool on) { FShortRequest = on; });
}

// The stop flag is raised before the thread object is released, so the loop can end.
TfmConnectionTest::~TfmConnectionTest()
{
    FStop = true;
    FThread.reset();
}

void TfmConnectionTest::Start()
{
    // A second Start during a run is ignored.
    if (FRunning)
        return;
    FRepCount = 0;
    FErrCount = 0;
    FElapsed = 0;
    FStop = false;
    FStopOnError = chbStopOnError->isChecked();
    FFNConnection = chbFNConnection->isChecked();
    FShortRequest = chbShortRequest->isChecked();
    // Remembered so that Finished can give the focus back to the start button.
    FStartFocused = HoldFocusAside(btnStart, this);
    FRunning = true;
    ShowRunning();
    TDriver *driver = Driver();
    driver->CheckFMConnection = FFNConnection;
    // Chosen once at start, while the loop itself picks its call from FShortRequest on every pass.
    driver->StatusCommand = FShortRequest ? 1 : 2;
    FStart.start();
    // The previous run's thread is released before a new one replaces it.
    FThread.reset();
    FThread = TNotifyThread::CreateThread([this](TNotifyThread *thread) { Execute(thread); }, this);
    FThread->Resume();
    FTimer->start();
}

void TfmConnectionTest::Execute(TNotifyThread *thread)
{
    TDriver *driver = Driver();
    while (!FStop) {
        ++FRepCount;
        int result;
        // An FN status check takes precedence over the short/long choice.
        if (FFNConnection)
            result = driver->FNGetStatus();
        else if (FShortRequest)
            result = driver->GetShortECRStatus();
        else
            result = driver->GetDeviceMetrics();
        if (result != 0)
            ++FErrCount;
        FElapsed = FStart.elapsed();
        // Stop-on-error stops at the first failure, also in the first millisecond.
        if (result != 0 && FStopOnError)
            break;
    }
    // Finished touches widgets, so it runs through Synchronize instead of on the worker.
    thread->Synchronize([this] { Finished(); });
}

void TfmConnectionTest::Finished()
{
    FTimer->stop();
    // Every run ends by disconnecting the driver.
    Driver()->Disconnect();
    FRunning = false;
    ShowCounters();
    ShowRunning();
    if (FStartFocused)
        btnStart->setFocus(Qt::OtherFocusReason);
}

void TfmConnectionTest::ShowCounters()
{
    // The atomics are read once, so all six figures come from the same values.
    const int reps = FRepCount;
    const int errors = FErrCount;
    const qint64 elapsed = FElapsed;
    edtRepCount->setText(QString::number(reps));
    edtErrCount->setText(QString::number(errors));
    // For example, 500 requests in 2000 ms show 250 commands/s. An elapsed time of 0 shows 0
    // instead of dividing.
    edtSpeed->setText(QString::number(elapsed > 0 ? reps * 1000 / elapsed : 0));
    // For example, 3 errors in 200 requests show "1.50".
    edtErrPercent->setText(QString::asprintf("%.2f", reps > 0 ? errors * 100.0 / reps : 0.0));
    // Whole seconds, truncated: 2999 ms shows 2.
    edtTestTime->setText(QString::number(elapsed / 1000));
    edtCommandTime->setText(QString::number(reps > 0 ? elapsed / reps : 0));
}

void TfmConnectionTest::ShowRunning()
{
    // chbShortRequest is not in this list, so it stays usable during a run.
    btnStop->setEnabled(FRunning);
    btnStart->setEnabled(!FRunning);
    btnTestConnect->setEnabled(!FRunning);
    chbFNConnection->setEnabled(!FRunning);
    chbStopOnError->setEnabled(!FRunning);
}
