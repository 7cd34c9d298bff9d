/*
 * Three driver tests, each run under its own TStopFlag bound to a stop button. The first prints
 * blocks while holding the port lock against other copies of the program, the second measures
 * lines printed per second, and the third prints a label and a digit ruler in every font. While
 * one test runs, EnableOtherTests disables the other two start buttons and enables them again when
 * its run returns. The lock test refreshes six counters after each pass; the speed test refreshes
 * a single rate.
 */
#include "testbench/pages/print/PrintTest.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmPrintTest)

namespace {

// Adds a caption row holding a named label with a starting text, "0" unless another is given, and
// returns the label so a test can update it.
QLabel *ValueLabel(TPageForm &form, const char *name, const QString &caption, const QString &text = QStringLiteral("0"))
{
    auto *label = new QLabel(text, form.Parent());
    label->setObjectName(QLatin1String(name));
    form.Row(caption, label);
    return label;
}

} // namespace

TfmPrintTest::TfmPrintTest(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Тесты"));
    TPageForm form(this);

    form.Group(KassioTest::tr("Печать с блокировкой"));
    lblRepCount = ValueLabel(form, "lblRepCount", KassioTest::tr("Количество повторов:"));
    lblErrCount = ValueLabel(form, "lblErrCount", KassioTest::tr("Количество ошибок:"));
    lblTxSpeed = ValueLabel(form, "lblTxSpeed", KassioTest::tr("Скорость, команд/c:"));
    lblErrRate = ValueLabel(form, "lblErrRate", KassioTest::tr("Процент ошибок:"));
    lblTimeLeft = ValueLabel(form, "lblTimeLeft", KassioTest::tr("Время теста, секунд:"));
    lblCommandTime = ValueLabel(form, "lblCommandTime", KassioTest::tr("Время команды, мс.:"));
    chbStopOnError = form.Check("chbStopOnError", KassioTest::tr("Остановка при ошибке"));
    btnStartPrintWithLock = form.RowButton("btnStartPrintWithLock", KassioTest::tr("Начать"), QStringLiteral("LockPort"));
    // The lock test runs outside the call frame: the other copies of the
    // program share the device, and this one only waits for its turn.
    QObject::connect(btnStartPrintWithLock, &QPushButton::clicked, this, [this] { RunLockTest(); });
    FLockStop = std::make_unique<TStopFlag>(
        this, form.RowButton("btnStopPrintWithLock", KassioTest::tr("Прервать")));

    form.Group(KassioTest::tr("Скорость печати"));
    sePrintCount = form.Spin("sePrintCount", KassioTest::tr("Количество строк:"), 0, 1000000, 1);
    lblSpeedPrinting = ValueLabel(form, "lblSpeedPrinting", KassioTest::tr("Скорость печати, строк/сек:"));
    btnSpeedPrintTest = form.RowButton("btnSpeedPrintTest", KassioTest::tr("Тест скорости печати"), QStringLiteral("PrintString"))
                            .Call([this] { RunSpeedTest(); });
    FSpeedStop = std::make_unique<TStopFlag>(
        this, form.RowButton("btnStopSpeedPrintTest", KassioTest::tr("Прервать")));

    form.Group(KassioTest::tr("Тест печати шрифтов"), true);
    lblFontProgress = ValueLabel(form, "lblFontProgress", KassioTest::tr("Шрифт:"), QString());
    btnFontTest = form.RowButton("btnFontTest", KassioTest::tr("Тест печати шрифтов"), QStringLiteral("PrintStringWithFont"))
                      .Call([this] { RunFontTest(); });
    FFontStop = std::make_unique<TStopFlag>(this, form.RowButton("btnStopFontTest", KassioTest::tr("Прервать")));
}

TfmPrintTest::~TfmPrintTest() = default;

// The running test's own button is left as it is; only the other two change.
void TfmPrintTest::EnableOtherTests(QPushButton *running, bool enable)
{
    for (QPushButton *button : {btnStartPrintWithLock, btnSpeedPrintTest, btnFontTest})
        if (button != running)
            button->setEnabled(enable);
}

// Prints a dashed line and up to ten numbered lines carrying this process's ID, so output from
// different copies can be told apart, then feeds and cuts. It stops at the first failed
// PrintString and returns that result, or 0 when the last line printed; the feed and cut run
// either way.
int TfmPrintTest::PrintLockedBlock()
{
    TDriver *driver = Driver();
    driver->StringForPrinting = QStringLiteral("-------------------------------");
    int result = driver->PrintString();
    driver->WaitForPrinting();
    const qint64 pid = QCoreApplication::applicationPid();
    for (int i = 1; i <= 10; ++i) {
        driver->StringForPrinting = KassioTest::tr("%1: Строка для печати(ID:%2)").arg(i).arg(pid);
        result = driver->PrintString();
        driver->WaitForPrinting();
        if (result != 0)
            break;
    }
    driver->CutType = true;
    driver->FeedDocument();
    driver->CutCheck();
    return result;
}

void TfmPrintTest::RunLockTest()
{
    // Run may return after the page is gone, because waits let the event queue run; the guarded
    // pointer tells whether EnableOtherTests may still touch the buttons.
    const QPointer<TfmPrintTest> self(this);
    EnableOtherTests(btnStartPrintWithLock, false);
    FLockStop->Run(
        [this] {
            int repetitions = 0;
            int errors = 0;
            QElapsedTimer start;
            start.start();
            // This page may go while a wait gives the queue its turns: then
            // only the driver is touched on the way out.
            const auto leave = [] { Driver()->Disconnect(); };
            for (;;) {
                ++repetitions;
                // A lock that raised is a lock not taken: printing without
                // it would mix this copy's lines with another's.
                bool locked = false;
                try {
                    // The lock counts as taken only when LockPort returns 0.
                    locked = Driver()->LockPort() == 0;
                } catch (...) {
                    locked = false;
                }
                int last = 0;
                if (!locked) {
                    // When the lock is refused, the test waits 100 ms and tries again; a false
                    // Wait ends the test.
                    if (!FLockStop->Wait(100))
                        return leave();
                } else {
                    try {
                        last = PrintLockedBlock();
                    } catch (...) {
                        // The port is unlocked before the exception travels on, so other copies
                        // are not left shut out.
                        Driver()->UnlockPort();
                        throw;
                    }
                    Driver()->UnlockPort();
                    // After a printed block the wait is 500 ms, leaving other copies time to take
                    // the lock.
                    if (!FLockStop->Wait(500))
                        return leave();
                }
                // Only failed blocks count as errors; a refused lock counts as a repetition but
                // not as an error.
                if (last != 0)
                    ++errors;
                // Zero elapsed time skips the update, which keeps the divisions off zero. For
                // example, 12 repetitions with 3 errors in 6000 ms give 2 per second, 25.00 %, 6
                // seconds and 500 ms per pass.
                if (const qint64 elapsed = start.elapsed(); elapsed > 0) {
                    lblRepCount->setText(QString::number(repetitions));
                    lblErrCount->setText(QString::number(errors));
                    lblTxSpeed->setText(QString::number(repetitions * 1000 / elapsed));
                    lblErrRate->setText(QLocale().toString(errors * 100.0 / repetitions, 'f', 2));
                    lblTimeLeft->setText(QString::number(elapsed / 1000));
                    lblCommandTime->setText(QString::number(elapsed / repetitions));
                    if (!FLockStop->Turn())
                        return leave();
                }
                // With stop on error checked, the first failed block ends the test.
                if (last != 0 && chbStopOnError->isChecked())
                    break;
                if (FLockStop->Stopped())
                    break;
            }
            leave();
        },
        btnStartPrintWithLock);
    if (self)
        EnableOtherTests(btnStartPrintWithLock, true);
}

void TfmPrintTest::RunSpeedTest()
{
    EnableOtherTests(btnSpeedPrintTest, false);
    FSpeedStop->Run([this] {
        lblSpeedPrinting->clear();
        // A false Turn here ends the test before any line is printed.
        if (!FSpeedStop->Turn())
            return;
        const int count = sePrintCount->value();
        QElapsedTimer start;
        start.start();
        TDriver *driver = Driver();
        driver->FontType = 1;
        driver->UseReceiptRibbon = true;
        driver->UseJournalRibbon = false;
        double speed = 0;
        // A count of 0 prints nothing and leaves the label empty.
        for (int i = 1; i <= count; ++i) {
            driver->StringForPrinting = QStringLiteral("%1 %2").arg(KassioTest::tr("Строка "), QString::number(i));
            // A failed line ends the test, and the label keeps the last speed shown.
            if (driver->PrintString() != 0)
                break;
            if (const qint64 elapsed = start.elapsed(); elapsed > 0)
                speed = i * 1000.0 / elapsed;
            // A fixed-point number as "%.3f" writes it: the locale's decimal
            // separator, no thousands groups ("1250,000", not "1 250,000").
            QLocale locale;
            locale.setNumberOptions(QLocale::OmitGroupSeparator);
            lblSpeedPrinting->setText(locale.toString(speed, 'f', 3));
            if (!FSpeedStop->Turn())
                return;
        }
    });
    EnableOtherTests(btnSpeedPrintTest, true);
}

void TfmPrintTest::RunFontTest()
{
    EnableOtherTests(btnFontTest, false);
    FFontStop->Run([this] {
        TDriver *driver = Driver();
        driver->UseReceiptRibbon = true;
        driver->UseJournalRibbon = false;
        driver->FontType = 1;
        // Font 1's metrics are read first only to learn FontCount; if that read fails, nothing
        // prints.
        if (driver->GetFontMetrics() != 0)
            return;
        // The ruler is 110 repeated digits cut to each font's line width. A width of 32 gives 0 to
        // 9 three times and then "01"; widths over 110 get the full ruler.
        const QString ruler = QStringLiteral("0123456789").repeated(11);
        const int fonts = driver->FontCount;
        for (int f = 1; f <= fonts; ++f) {
            lblFontProgress->setText(KassioTest::tr("%1 из %2").arg(f).arg(fonts));
            driver->FontType = f;
            if (driver->GetFontMetrics() != 0)
                return;
            // This is the number of characters per line for the font, or 40 when CharWidth is 0 or
            // negative.
            const int width = driver->CharWidth > 0 ? driver->PrintWidth / driver->CharWidth : 40;
            driver->StringForPrinting = QStringLiteral("%1 %2").arg(KassioTest::tr("Шрифт")).arg(f);
            // Any failed print or metrics call ends the test at that font.
            if (driver->PrintStringWithFont() != 0)
                return;
            driver->StringForPrinting = ruler.left(width);
            if (driver->PrintStringWithFont() != 0)
                return;
            if (!FFontStop->Turn())
                return;
        }
    });
    EnableOtherTests(btnFontTest, true);
}
