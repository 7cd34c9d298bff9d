// Start-up of both programs against a bare Qt Widgets window: each is started
// as a process on the offscreen platform and ends at its first idle moment
// after its window is shown (KASSIO_QUIT_WHEN_IDLE), before any closing. The three are started in
// turn, round after round, so a busy moment of the machine falls on all of
// them alike; the counters are the medians in milliseconds and each
// program's median over the bare window's (target: within 2).
//   bench_startup --bare-window   the bare window itself (used by the rounds)
#include "common/StartupProbe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A window with a few standard controls, as little as a Qt program shows.
int bareWindow(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Окно")));
    layout->addWidget(new QLineEdit);
    layout->addWidget(new QPushButton(QStringLiteral("Закрыть")));
    window.resize(745, 510);
    window.show();
    QuitWhenIdleIfAsked(window);
    return app.exec();
}

struct Program {
    const char *name;
    QString path;
    QStringList arguments;
    std::vector<double> ms;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Milliseconds from the start to the exit; negative when the run failed.
double runOnce(const Program &p, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(p.path, p.arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

void startupRounds(benchmark::State &state, const QString &self)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KASSIO_QUIT_WHEN_IDLE"), QStringLiteral("1"));
    // Settings and state of their own (the probe ends each run before it
    // saves anything, so every start is a first start).
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("HOME"), home.path());

    std::vector<Program> programs = {
        {"BareQt", self, {QStringLiteral("--bare-window")}, {}},
        {"KassioTest", QStringLiteral(KASSIOTEST_BIN), {}, {}},
        {"Taxomat", QStringLiteral(TAXOMAT_BIN), {}, {}},
    };
    // One start of each first: files the loader and the programs touch are
    // in the cache for every measured round alike.
    for (const Program &p : programs)
        runOnce(p, env);
    for (auto _ : state) {
        for (Program &p : programs) {
            const double ms = runOnce(p, env);
            if (ms < 0) {
                state.SkipWithError((std::string(p.name) + " did not start and quit").c_str());
                return;
            }
            p.ms.push_back(ms);
        }
    }
    const double bare = median(programs[0].ms);
    for (const Program &p : programs) {
        state.counters[std::string(p.name) + "_ms"] = median(p.ms);
        if (&p != &programs[0])
            state.counters[std::string(p.name) + "_x"] = median(p.ms) / bare;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "--bare-window") == 0)
        return bareWindow(argc, argv);
    const QString self = QString::fromLocal8Bit(argv[0]);
    benchmark::RegisterBenchmark("Startup/Interleaved", [&self](benchmark::State &s) {
        startupRounds(s, self);
    })->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
