// The drive's documents as the page "Данные" reads them, against the
// built-in emulator: the whole list of a drive of 10 000 documents read by
// the page's worker (documents per second, and the longest the window's
// event loop waited meanwhile), and what finding one document costs in a
// drive of 1 000 documents against one of 100 000.
#include "driver/Driver.h"
#include "driver/PortMap.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/History.h"
#include "testbench/pages/fn/FNData.h"
#include "testbench/pages/fn/SelectFNDocumentRange.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

QString g_home;

// A register whose drive holds about 'documents' documents; made once.
QString DriveOf(int documents)
{
    const QString file = g_home + QStringLiteral("/drive%1.db").arg(documents);
    if (QFile::exists(file))
        return file;
    emu::History h;
    h.shifts = std::max(1, documents / 2000);
    // Each shift adds its open and close reports beside its receipts.
    h.receipts = documents - 2 * h.shifts;
    auto reg = emu::EmulatedRegister::shared(file);
    return emu::writeHistory(*reg, h) ? file : QString();
}

// Finds 1 000 documents spread over the drive; nanoseconds a document.
double FindCost(const QString &file, int com)
{
    kassio::PortMap::setUserEntry(com, kassio::PortMap::builtInEmulatorPath() + QLatin1Char(':') + file);
    TDriver driver;
    driver.ConnectionType = 0;
    driver.ComNumber = com;
    if (driver.FNGetStatus() != 0)
        return -1;
    const int last = driver.DocumentNumber;
    constexpr int Count = 1000;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < Count; ++i) {
        driver.DocumentNumber = 1 + static_cast<int>(static_cast<qint64>(i) * (last - 1) / (Count - 1));
        if (driver.FNFindDocument() != 0)
            return -1;
    }
    return static_cast<double>(clock.nsecsElapsed()) / Count;
}

void FindSmallAgainstLarge(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString small = DriveOf(1000);
        const QString large = DriveOf(100000);
        if (small.isEmpty() || large.isEmpty()) {
            state.SkipWithError("no history");
            return;
        }
        state.ResumeTiming();
        // One warm-up pass each, then the measured ones.
        FindCost(small, 201);
        FindCost(large, 202);
        const double atSmall = FindCost(small, 201);
        const double atLarge = FindCost(large, 202);
        state.PauseTiming();
        if (atSmall < 0 || atLarge < 0) {
            state.SkipWithError("FNFindDocument failed");
            return;
        }
        state.counters["us_per_doc_at_1000"] = atSmall / 1000.0;
        state.counters["us_per_doc_at_100000"] = atLarge / 1000.0;
        state.counters["large_vs_small"] = atLarge / atSmall;
        state.ResumeTiming();
    }
}

void ListOnThePage(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString file = DriveOf(10000);
        if (file.isEmpty()) {
            state.SkipWithError("no history");
            return;
        }
        kassio::PortMap::setUserEntry(kassio::PortMap::BuiltInEmulatorCom, kassio::PortMap::builtInEmulatorPath() + QLatin1Char(':') + file);
        FreeDriver();
        TfmFNData page;
        page.resize(745, 510);
        page.show();
        // The whole range, as the dialog offers it.
        QTimer::singleShot(0, [] {
            if (auto *dialog = qobject_cast<TfmSelectFNDocumentRange *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        // The event loop's pulse: the longest gap between two ticks of a
        // 5 ms timer is the longest the window could not answer.
        qint64 longestGap = 0;
        QElapsedTimer pulse;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, pulse.restart());
        });
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        page.findChild<QPushButton *>(QStringLiteral("btnUpdateDocuments"))->click();
        pulse.start();
        ticker.start();
        while (page.Reading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.PauseTiming();
        ticker.stop();
        const auto read = page.Documents().size();
        if (read < 10000) {
            state.SkipWithError("the list ended early");
            return;
        }
        state.counters["documents"] = static_cast<double>(read);
        state.counters["documents_per_s"] = read / seconds;
        state.counters["longest_stall_ms"] = static_cast<double>(longestGap);
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    g_home = home.path();
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("FindDocument/1000vs100000", FindSmallAgainstLarge)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
    benchmark::RegisterBenchmark("FNDataList/10000", ListOnThePage)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
