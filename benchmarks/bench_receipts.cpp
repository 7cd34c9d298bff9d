// The multi-receipt generator of "Тестовые чеки" against the built-in
// emulator: receipts per second over a 10 000-receipt run (one shift, one
// position a receipt, cash), and the rate of its first 1 000 receipts
// against its last 1 000, which shows whether a receipt costs more as the
// drive's archive and the tape grow.
#include "FnFixture.h"

#include "driver/Driver.h"
#include "driver/PortMap.h"
#include "emulator/EmulatedRegister.h"
#include "testbench/pages/receipt/ReceiptGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int RunLength = 10000;
constexpr int Window = 1000;

void multiReceiptRun(benchmark::State &state, const QString &stateFile)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(stateFile);
        auto reg = emu::EmulatedRegister::shared(stateFile);
        if (!fnfixture::FiscalizeRegister(*reg)) {
            state.SkipWithError("no fiscal drive");
            return;
        }
        TDriver driver;
        driver.ConnectionType = 0;
        driver.ComNumber = kassio::PortMap::BuiltInEmulatorCom;
        TTestReceiptParams params;
        params.ReceiptCount = RunLength;
        params.PositionName = QStringLiteral("Товар");
        std::vector<qint64> doneAt;   // ns at each receipt
        doneAt.reserve(RunLength);
        QElapsedTimer clock;
        TReceiptGenerator generator(driver, params, {}, [&](const TReceiptTestState &) { doneAt.push_back(clock.nsecsElapsed()); });
        state.ResumeTiming();
        clock.start();
        try {
            generator.Start();
        } catch (const std::exception &) {
            state.SkipWithError(driver.ResultCodeDescription.toStdString().c_str());
            return;
        }
        state.PauseTiming();
        if (static_cast<int>(doneAt.size()) != RunLength) {
            state.SkipWithError("run ended early");
            return;
        }
        const double first = Window / (doneAt[Window - 1] / 1e9);
        const double last = Window / ((doneAt[RunLength - 1] - doneAt[RunLength - Window - 1]) / 1e9);
        state.counters["receipts_per_s"] = RunLength / (doneAt.back() / 1e9);
        state.counters["first1000_per_s"] = first;
        state.counters["last1000_per_s"] = last;
        state.counters["last_vs_first"] = last / first;
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    const QString stateFile = home.filePath("builtin.db");
    qputenv("KASSIO_EMULATOR_STATE", stateFile.toLocal8Bit());
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("MultiReceipt/BuiltIn/10000", [&](benchmark::State &s) { multiReceiptRun(s, stateFile); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
