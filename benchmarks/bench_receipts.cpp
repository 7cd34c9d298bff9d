// The emulated register's receipts and what they cost.
//
// MultiReceipt: the multi-receipt generator of "Тестовые чеки" against the
// built-in emulator, receipts per second over a 10 000-receipt run (one
// shift, one position a receipt, cash), and the rate of its first 1 000
// receipts against its last 1 000, which shows whether a receipt costs more
// as the drive's archive and the tape grow.
//
// Emulator/<N>docs: the register itself on a new drive and on one with
// 20 000 documents: status, a tag sent into a document, a fiscal-drive
// receipt (three positions and the close), a correction receipt; then
// ReceiptAgainstStatus, which in one run sets the receipt beside the status
// call (CPU time, calls a second), counts the durable syncs a receipt makes
// and sets it beside a bare durable SQLite commit on the same disk. A summary
// at the end compares the worn drive with the new one. Last, status while
// another process writes to the same state file.
#include "BenchKit.h"
#include "FnFixture.h"

#include "driver/Driver.h"
#include "driver/PortMap.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/History.h"
#include "testbench/pages/receipt/ReceiptGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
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

using kassio::MethodId;
using kassio::PropId;

kassio::Reply call(emu::EmulatedRegister &reg, MethodId m, kassio::PropList props = {})
{
    kassio::Request req;
    req.method = m;
    req.props = std::move(props);
    return reg.execute(req);
}

bool ok(benchmark::State &state, const kassio::Reply &reply)
{
    if (reply.resultCode == 0)
        return true;
    state.SkipWithError(reply.description.toStdString().c_str());
    return false;
}

const kassio::PropList Tag{{PropId::TagNumber, 1192, true}, {PropId::TagType, 7, true},
                           {PropId::TagValueStr, QStringLiteral("реквизит"), true}};

// A position of 150.00 at 20%.
const kassio::PropList Position{{PropId::CheckType, 1, true},
                                {PropId::Price, qint64(1500000), true},
                                {PropId::Quantity, 1.0, true},
                                {PropId::Tax1, 1, true},
                                {PropId::StringForPrinting, QStringLiteral("Товар"), true}};

// A fiscal-drive receipt: three positions and the close in cash.
bool fiscalReceipt(benchmark::State &s, emu::EmulatedRegister &reg)
{
    for (int i = 0; i < 3; ++i)
        if (!ok(s, call(reg, MethodId::FNOperation, Position)))
            return false;
    return ok(s, call(reg, MethodId::FNCloseCheckEx, {{PropId::Summ1, qint64(4500000), true}}));
}

// A register on its own state file: fiscalized with an open shift, and
// 'documents' documents in its drive.
std::unique_ptr<emu::EmulatedRegister> makeRegister(const QString &file, int documents)
{
    auto reg = std::make_unique<emu::EmulatedRegister>(file);
    emu::History h;
    h.shifts = std::max(1, documents / 200);
    // Registration, one open per shift and one close per shift but the last.
    h.receipts = std::max(0, documents - 2 * h.shifts);
    h.unsent = 50;
    if (!emu::writeHistory(*reg, h))
        return nullptr;
    return reg;
}

void registerEmulatorCases(const std::string &name, emu::EmulatedRegister &reg)
{
    benchmark::RegisterBenchmark((name + "/GetShortECRStatus").c_str(), [&reg](benchmark::State &s) {
        for (auto _ : s)
            if (!ok(s, call(reg, MethodId::GetShortECRStatus)))
                break;
    })->UseRealTime();
    // A tag sent into an open receipt; the tags of one document stay a
    // handful, as in a real receipt.
    benchmark::RegisterBenchmark((name + "/FNSendTag").c_str(), [&reg](benchmark::State &s) {
        int sent = 0;
        for (auto _ : s) {
            if (sent++ % 20 == 0) {
                s.PauseTiming();
                call(reg, MethodId::CancelCheck);
                const bool opened = ok(s, call(reg, MethodId::FNOperation, Position));
                s.ResumeTiming();
                if (!opened)
                    break;
            }
            if (!ok(s, call(reg, MethodId::FNSendTag, Tag)))
                break;
        }
        call(reg, MethodId::CancelCheck);
    })->UseRealTime();
    // A fiscal-drive receipt: three positions and the close.
    benchmark::RegisterBenchmark((name + "/FiscalReceipt").c_str(), [&reg](benchmark::State &s) {
        for (auto _ : s)
            if (!fiscalReceipt(s, reg))
                break;
        s.counters["calls"] = 4;
    })->UseRealTime();
    // A correction receipt: open, three tags, close.
    benchmark::RegisterBenchmark((name + "/CorrectionReceipt").c_str(), [&reg](benchmark::State &s) {
        for (auto _ : s) {
            if (!ok(s, call(reg, MethodId::FNBeginCorrectionReceipt)))
                break;
            for (int i = 0; i < 3; ++i)
                if (!ok(s, call(reg, MethodId::FNSendTag, Tag)))
                    return;
            if (!ok(s, call(reg, MethodId::FNBuildCorrectionReceipt,
                            {{PropId::CheckType, 1, true}, {PropId::Summ1, 1500000, true}})))
                break;
        }
        s.counters["calls"] = 5;
    })->UseRealTime();
}

// The least a durable commit costs on this disk: one small row, WAL, FULL.
class DurableFloor
{
public:
    explicit DurableFloor(const QString &file)
    {
        if (sqlite3_open(file.toUtf8().constData(), &m_db) != SQLITE_OK
            || sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                                  "CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, v INTEGER)",
                            nullptr, nullptr, nullptr)
                != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~DurableFloor() { sqlite3_close(m_db); }
    DurableFloor(const DurableFloor &) = delete;
    DurableFloor &operator=(const DurableFloor &) = delete;
    bool ok() const { return m_db != nullptr; }
    bool commit()
    {
        return sqlite3_exec(m_db, "BEGIN IMMEDIATE; INSERT INTO t (v) VALUES (1); COMMIT", nullptr, nullptr, nullptr)
            == SQLITE_OK;
    }

private:
    sqlite3 *m_db = nullptr;
};

void durableCommit(benchmark::State &state, const QString &file)
{
    DurableFloor floor(file);
    if (!floor.ok()) {
        state.SkipWithError("cannot open the floor's database");
        return;
    }
    for (auto _ : state)
        floor.commit();
}

// What one run measures on one register, in seconds a call.
struct Costs {
    double statusCpu = 0, statusWall = 0;
    double receiptCpu = 0, receiptWall = 0;
    double syncsPerReceipt = 0;
    double commitWall = 0;
};

// One run, so that the figures compare: the status call, the fiscal-drive
// receipt with the durable syncs it makes, and the bare durable commit.
void receiptAgainstStatus(benchmark::State &state, emu::EmulatedRegister &reg, const QString &floorFile, Costs &out)
{
    constexpr int Statuses = 20000;
    constexpr int Receipts = 300;
    constexpr int Commits = 300;
    DurableFloor floor(floorFile);
    if (!floor.ok()) {
        state.SkipWithError("cannot open the floor's database");
        return;
    }
    const auto timed = [](int times, const auto &step, double &cpu, double &wall) {
        QElapsedTimer clock;
        const double cpuStart = benchkit::processCpuSeconds();
        clock.start();
        for (int i = 0; i < times; ++i)
            if (!step())
                return false;
        wall = double(clock.nsecsElapsed()) * 1e-9 / times;
        cpu = (benchkit::processCpuSeconds() - cpuStart) / times;
        return true;
    };
    for (auto _ : state) {
        double unused = 0;
        if (!timed(Statuses, [&] { return ok(state, call(reg, MethodId::GetShortECRStatus)); }, out.statusCpu, out.statusWall))
            return;
        const quint64 syncsBefore = reg.durableCommits();
        if (!timed(Receipts, [&] { return fiscalReceipt(state, reg); }, out.receiptCpu, out.receiptWall))
            return;
        out.syncsPerReceipt = double(reg.durableCommits() - syncsBefore) / Receipts;
        if (!timed(Commits, [&] { return floor.commit(); }, unused, out.commitWall)) {
            state.SkipWithError("the floor's commit failed");
            return;
        }
    }
    state.counters["status_per_s"] = 1 / out.statusWall;
    state.counters["status_cpu_us"] = out.statusCpu * 1e6;
    state.counters["receipts_per_s"] = 1 / out.receiptWall;
    state.counters["receipt_cpu_us"] = out.receiptCpu * 1e6;
    state.counters["receipt_cpu_in_status_calls"] = out.receiptCpu / out.statusCpu;
    state.counters["durable_syncs_per_receipt"] = out.syncsPerReceipt;
    state.counters["durable_commits_per_s"] = 1 / out.commitWall;
    state.counters["receipt_in_durable_commits"] = out.receiptWall / out.commitWall;
}

// Another process writing to the register's state file the whole time.
void statusBesideWriter(benchmark::State &state, emu::EmulatedRegister &reg, const QString &file)
{
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), file});
    if (!writer.waitForStarted() || !writer.waitForReadyRead(10000)) {
        state.SkipWithError("the writer did not start");
        return;
    }
    for (auto _ : state)
        if (!ok(state, call(reg, MethodId::GetShortECRStatus)))
            break;
    writer.kill();
    writer.waitForFinished();
}

// The second process of statusBesideWriter: prints lines until killed.
int writeForever(const QString &file)
{
    emu::EmulatedRegister reg(file);
    bool told = false;
    for (;;) {
        if (call(reg, MethodId::PrintString, {{PropId::StringForPrinting, QStringLiteral("вторая касса"), true}}).resultCode != 0)
            return 1;
        if (!told) {
            std::puts("writing");
            std::fflush(stdout);
            told = true;
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--writer") {
        QCoreApplication app(argc, argv);
        return writeForever(QString::fromLocal8Bit(argv[2]));
    }
    const benchkit::Home home;
    if (!home.isValid())
        return 1;
    const QString stateFile = home.filePath("builtin.db");
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("MultiReceipt/BuiltIn/10000", [&](benchmark::State &s) { multiReceiptRun(s, stateFile); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();

    const auto fresh = makeRegister(home.filePath("docs0.db"), 0);
    const auto worn = makeRegister(home.filePath("docs20000.db"), 20000);
    if (!fresh || !worn)
        return 1;
    registerEmulatorCases("Emulator/0docs", *fresh);
    registerEmulatorCases("Emulator/20000docs", *worn);
    const QString floorFile = home.filePath("floor.db");
    benchmark::RegisterBenchmark("SQLite/DurableCommit", [&floorFile](benchmark::State &s) {
        durableCommit(s, floorFile);
    })->UseRealTime();
    Costs freshCosts, wornCosts;
    benchmark::RegisterBenchmark("Emulator/0docs/ReceiptAgainstStatus", [&](benchmark::State &s) {
        receiptAgainstStatus(s, *fresh, floorFile, freshCosts);
    })->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark("Emulator/20000docs/ReceiptAgainstStatus", [&](benchmark::State &s) {
        receiptAgainstStatus(s, *worn, floorFile, wornCosts);
    })->Iterations(1)->UseRealTime();
    const QString sharedFile = home.filePath("docs20000.db");
    benchmark::RegisterBenchmark("Emulator/20000docs/GetShortECRStatusBesideWriter", [&](benchmark::State &s) {
        statusBesideWriter(s, *worn, sharedFile);
    })->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (freshCosts.receiptCpu > 0 && wornCosts.receiptCpu > 0)
        std::printf("20000 documents against none (CPU a call): status %.2fx, receipt %.2fx\n",
                    wornCosts.statusCpu / freshCosts.statusCpu, wornCosts.receiptCpu / freshCosts.receiptCpu);
    return 0;
}
