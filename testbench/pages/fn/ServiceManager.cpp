/*
 * Finds out whether a named system service is installed and what state it is in by running the
 * platform tool: sc query on Windows, systemctl show on other systems. The output is parsed into a
 * TServiceQuery. A tool that fails to start, times out or exits with an error gives the default
 * value, which is not installed and stopped. Each public function runs the tool again from the
 * start.
 */
#include "testbench/pages/fn/ServiceManager.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Applied to each wait separately, so one query can take up to three timeouts: start, finish and
// the wait after kill.
constexpr int QueryTimeoutMs = 3000;

// Runs the tool; false when it could not be started or did not finish.
bool RunTool(const QString &Program, const QStringList &Arguments, QString &Output, int &ExitCode)
{
    QProcess process;
    // stderr is merged into the output, so parsers see error text as well.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(Program, Arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(QueryTimeoutMs))
        return false;
    if (!process.waitForFinished(QueryTimeoutMs)) {
        process.kill();
        // Waiting after kill lets the process end before the QProcess object is destroyed.
        process.waitForFinished(QueryTimeoutMs);
        return false;
    }
    Output = QString::fromLocal8Bit(process.readAll());
    // A crashed tool reports -1 instead of an exit code that means nothing.
    ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return true;
}

} // namespace

TServiceQuery ParseSystemdShow(const QString &Output)
{
    QString load;
    QString active;
    for (const QString &line : Output.split(QLatin1Char('\n'))) {
        const QString l = line.trimmed();
        if (l.startsWith(QLatin1String("LoadState=")))
            load = l.mid(10);
        else if (l.startsWith(QLatin1String("ActiveState=")))
            active = l.mid(12);
    }
    TServiceQuery q;
    // An empty LoadState, for example when the tool printed nothing, counts as not installed, the
    // same as "not-found".
    q.Installed = !load.isEmpty() && load != QLatin1String("not-found");
    if (!q.Installed)
        return q;
    // "reloading" counts as running. "inactive", "failed" and any other value keep the default
    // ssStopped.
    if (active == QLatin1String("active") || active == QLatin1String("reloading"))
        q.State = ssRunning;
    else if (active == QLatin1String("activating"))
        q.State = ssStartPending;
    else if (active == QLatin1String("deactivating"))
        q.State = ssStopPending;
    return q;
}

TServiceQuery ParseScQuery(const QString &Output, int ExitCode)
{
    TServiceQuery q;
    // 1060: no such service.
    static const QRegularExpression state(QStringLiteral("STATE\\s*:\\s*(\\d+)"));
    const QRegularExpressionMatch m = state.match(Output);
    // A nonzero exit code, such as 1060, or output with no STATE line means not installed.
    if (ExitCode != 0 || !m.hasMatch())
        return q;
    q.Installed = true;
    const int value = m.captured(1).toInt();
    // "STATE : 4 RUNNING" gives 4. Numbers outside 1..7 become ssStopped.
    q.State = value >= ssStopped && value <= 7 ? value : ssStopped;
    return q;
}

TServiceQuery QueryService(const QString &Name)
{
    QString output;
    int exitCode = 0;
#if defined(Q_OS_WIN)
    if (!RunTool(QStringLiteral("sc"), {QStringLiteral("query"), Name}, output, exitCode))
        return {};
    return ParseScQuery(output, exitCode);
#else
    if (!RunTool(QStringLiteral("systemctl"),
                 {QStringLiteral("show"), QStringLiteral("--property=LoadState,ActiveState"), Name + QStringLiteral(".service")},
                 output, exitCode)
        || exitCode != 0)
        return {};
    return ParseSystemdShow(output);
#endif
}

bool ServiceInstalled(const QString &Name) { return QueryService(Name).Installed; }
int ServiceGetStatus(const QString &Name) { return QueryService(Name).State; }
// Runs a single query, through ServiceGetStatus.
bool ServiceRunning(const QString &Name) { return ServiceGetStatus(Name) == ssRunning; }
