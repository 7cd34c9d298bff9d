// kassio-emulator: the emulated register as a device on the wire, with its
// paper tape printed as it grows. Service actions run first, then the
// services: the TCP server, and on request a pseudo-terminal serial line and
// the UDP announcement.

#include "driver/KassioMembers.h"
#include "driver/PortMap.h"
#include "driver/SerialLink.h"
#include "emulator/Announcer.h"
#include "emulator/DeviceCatalog.h"
#include "emulator/DeviceServer.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/History.h"
#include "emulator/PtyDevice.h"
#include "emulator/TapeSender.h"
#include "emulator/Verifier.h"
#include "tape/TapeRenderer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// One fault to inject, parsed from METHOD:CODE:COUNT by parseInjection and handed to injectFault
// in applyActions.
struct Injection {
    QString method; // a method name or "*"
    int code = 0;
    int count = 0;
};

// Everything the command line can set. parseArguments fills it, and main then runs the steps it
// asks for in a fixed order: help, model list, verify, the actions, tape rendering, and last the
// services. An unset optional means the register keeps what its state file already holds.
struct Options {
    QHostAddress bind{QHostAddress::LocalHost};
    // The register's own default TCP port. --help shows the same value.
    int port = kassio::propDefault(kassio::PropId::TCPPort).toInt();
    // Empty means EmulatedRegister::defaultStateFile(); main resolves it.
    QString stateFile;
    QString tape = QStringLiteral("-");
    bool noTape = false;
    std::optional<emu::TapeSender::Target> sendTape;
    // Passed to setTapeLimit only when given, so without it the register keeps its own limit.
    std::optional<int> tapeLimit;
    // Set by --reset. A bare --reset leaves 0 here, while --reset MODEL stores that model's id.
    std::optional<int> resetModel; // 0: keep the current model
    bool newFiscalDrive = false;
    std::optional<emu::History> history;
    std::vector<Injection> injections;
    // In seconds here; applyActions multiplies by 1000 before setClockOffset.
    std::optional<qint64> clockOffsetSeconds;
    // true from --paper-out, false from --paper-in. When both are given, the last one wins.
    std::optional<bool> paperOut;
    // Unset means no setMarkingServer call at all. This is not the same as false.
    std::optional<bool> markingServer;
    std::optional<bool> ofdReachable;
    std::optional<int> ofdDelay;
    QString ptyLink;
    std::optional<int> baudRate; // none: the register's own port setting
    emu::ServerLimits limits;
    bool pacing = true;
    bool announce = false;
    bool announceBroadcast = false;
    int announcePort = emu::Announcer::DefaultPort;
    bool listModels = false;
    QString renderTape;        // draw the tape into this PNG or PDF and exit
    int lastDocuments = 0;     // 0: the whole tape
    bool once = false;
    bool verify = false;
    bool help = false;
};

// Fills placeholders %1 to %8. QString::arg replaces the lowest-numbered marker still left, so the
// chained calls follow the numbers, not the order the markers appear in the text. %3 appears
// before %2 in the text, yet the state file still goes to %2. Adding a marker means adding its arg
// call at the matching place in the chain.
QString helpText(int defaultPort)
{
    return QStringLiteral(
               "Usage: kassio-emulator [options]\n"
               "Serves the emulated fiscal register on a TCP port (and on request on a pseudo-terminal\n"
               "serial line) and prints its paper tape as it grows.\n"
               "\n"
               "Connection:\n"
               "  --port N              TCP port (default %1; 0 takes any free port). The port bound\n"
               "                        is printed as \"listening on ADDRESS:PORT\".\n"
               "  --bind ADDRESS        address to listen on (default 127.0.0.1)\n"
               "  --pty PATH            also be a serial device: a pseudo-terminal whose slave PATH\n"
               "                        links to, registered in the component's port map; its COM\n"
               "                        number is printed as \"serial line COMn at PATH\"\n"
               "  --baud N              the one rate the register answers at on the serial line\n"
               "                        (2400 ... 921600; default: the register's port table,\n"
               "                        115200 from the factory); requests sent at any other rate\n"
               "                        are dropped, as a real register would take them for noise\n"
               "  --no-pacing           answer on the serial line as fast as the pseudo-terminal takes\n"
               "                        it; by default answers leave at the line's baud rate, ten\n"
               "                        bits a byte, as on a real line\n"
               "  --announce            send \"SN:<factory number>;IP:<address>;port:<tcp port>\"\n"
               "                        every second by UDP to 127.0.0.1\n"
               "  --announce-broadcast  the same, to the broadcast address too\n"
               "  --announce-port N     UDP port of the announcement (default %3)\n"
               "\n"
               "Limits of the TCP server (a client over a limit is closed; the others go on):\n"
               "  --max-connections N   open connections (default %4); a new one beyond closes the\n"
               "                        connection idle longest\n"
               "  --frame-timeout MS    a frame left unfinished, or answers left unread, this long\n"
               "                        closes the connection (default %5)\n"
               "  --max-connection-bytes N\n"
               "                        bytes held for one connection: an unfinished frame and\n"
               "                        unsent answers (default %6)\n"
               "  --max-buffered-bytes N  the same for all connections; beyond it the connections\n"
               "                        idle longest that hold bytes are closed (default %7)\n"
               "  When descriptors run out, accepting pauses %8 ms at a time instead of spinning.\n"
               "\n"
               "Register:\n"
               "  --state FILE          state file (default %2)\n"
               "  --tape FILE|-         where the tape goes (default -, standard output)\n"
               "  --no-tape             do not print the tape\n"
               "  --tape-limit N        the tape keeps its last N records (default 10000)\n"
               "  --send-tape [tcp:|udp:]HOST:PORT\n"
               "                        also send each printed line to a listener, in code page 866\n"
               "                        ended by CR LF: over TCP (the default; reconnected when lost)\n"
               "                        or as UDP datagrams, e.g. --send-tape 127.0.0.1:4000\n"
               "\n"
               "Actions, applied at start in this order:\n"
               "  --reset [MODEL]       factory reset (optionally to another model; see --list-models)\n"
               "  --new-fn              install a new fiscal drive\n"
               "  --history RECEIPTS[:SHIFTS[:UNSENT]]\n"
               "                        give a register whose drive is not yet fiscalized a history:\n"
               "                        registered, RECEIPTS receipts over SHIFTS shifts (default 1;\n"
               "                        the last stays open) and the newest UNSENT documents waiting\n"
               "                        for the OFD, e.g. --reset --history 20000:100:50\n"
               "  --inject METHOD:CODE:COUNT\n"
               "                        the next COUNT calls of METHOD (\"*\" for any) answer CODE,\n"
               "                        e.g. PrintString:80:3; repeatable\n"
               "  --clock-offset SECONDS  set the register's clock this far from the computer's\n"
               "  --paper-out           the paper runs out\n"
               "  --paper-in            paper is loaded again\n"
               "  --ofd on|off          the OFD is reachable and confirms the drive's documents\n"
               "                        (on), or is out of reach and they wait (off, as a new\n"
               "                        register has it)\n"
               "  --ofd-delay SECONDS   how long after a document the OFD confirms it (default 60)\n"
               "  --marking-server on|off\n"
               "                        the marking system answers the drive's online checks of\n"
               "                        marking codes (on), or is out of reach (off, as a new\n"
               "                        register has it)\n"
               "\n"
               "  --render-tape FILE    draw the tape as paper into FILE (.png or .pdf) after the\n"
               "                        actions and exit: each print station a strip, text in its\n"
               "                        font's width, cuts as torn edges, document boundaries marked\n"
               "  --last N              with --render-tape: only the last N documents\n"
               "  --verify              check the state file against the register's rules without\n"
               "                        changing it: documents numbered without gaps, every receipt's\n"
               "                        positions, taxes and payments adding up to its total, the\n"
               "                        shift's and the non-clearable counters equal to the sums over\n"
               "                        the documents, the OFD queue in step with the documents; each\n"
               "                        violation on a line, exit 1 when there is any\n"
               "  --list-models         list the models and exit\n"
               "  --once                apply the actions and exit without serving\n"
               "  --help                show this text\n"
               "\n"
               "Exit codes:\n"
               "  0  served until stopped, or the actions and --once done\n"
               "  1  the state file, the tape file, the port or the serial line could not be used,\n"
               "     or an action failed\n"
               "  2  a wrong command line\n"
               "\n"
               "Examples:\n"
               "  kassio-emulator --port 7778\n"
               "  kassio-emulator --reset --history 20000:100:50 --once\n"
               "  kassio-emulator --pty /tmp/ttyKKT --baud 9600 --announce\n")
        .arg(defaultPort)
        .arg(emu::EmulatedRegister::defaultStateFile())
        .arg(emu::Announcer::DefaultPort)
        .arg(emu::ServerLimits{}.maxConnections)
        .arg(emu::ServerLimits{}.frameTimeoutMs)
        .arg(emu::ServerLimits{}.maxConnectionBytes)
        .arg(emu::ServerLimits{}.maxTotalBytes)
        .arg(emu::ServerLimits{}.acceptPauseMs);
}

// Accepts only text that toLongLong reads in full and that lies within min..max, both ends
// included. For example, "80" with 0..255 succeeds, while "" or "0x50" fails. On failure out is
// left as it was.
bool parseInt(const QString &text, qint64 min, qint64 max, qint64 &out)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < min || v > max)
        return false;
    out = v;
    return true;
}

std::optional<Injection> parseInjection(const QString &text)
{
    // Splitting on ':' means a method name cannot itself contain a colon. "PrintString:80:3" gives
    // three parts, and "PrintString:80" is refused.
    const QStringList parts = text.split(u':');
    if (parts.size() != 3)
        return std::nullopt;
    Injection inj{parts[0], 0, 0};
    // "*" is accepted without a lookup. Any other name must be one findMethod knows, so a misspelt
    // method is rejected here rather than when the fault is applied.
    if (inj.method != u"*" && !kassio::findMethod(inj.method.toStdString()))
        return std::nullopt;
    qint64 code = 0, count = 0;
    if (!parseInt(parts[1], 0, 255, code) || !parseInt(parts[2], 1, 1000000, count))
        return std::nullopt;
    inj.code = static_cast<int>(code);
    inj.count = static_cast<int>(count);
    return inj;
}

// "" when the arguments are good, else what is wrong with them.
QString parseArguments(const QStringList &args, Options &o)
{
    // Starts at 1 to skip the program name. Options are read in order, and a later occurrence
    // overwrites an earlier one, except --inject, which adds to a list.
    for (int i = 1; i < args.size(); ++i) {
        QString name = args[i];
        std::optional<QString> inlineValue;
        // Only "--name=value" is split, and only when '=' is not the first character.
        // "--port=7778" gives name "--port" with inline value "7778". A value that itself contains
        // '=' keeps everything after the first one.
        if (const qsizetype eq = name.indexOf(u'='); name.startsWith(u"--") && eq > 0) {
            inlineValue = name.mid(eq + 1);
            name.truncate(eq);
        }
        // Takes the inline value, or else consumes the next argument by advancing i. It does not
        // check whether that argument looks like an option, so "--state --once" uses "--once" as
        // the file name. It returns none only at the end of the list.
        const auto value = [&]() -> std::optional<QString> {
            if (inlineValue)
                return inlineValue;
            if (i + 1 < args.size())
                return args[++i];
            return std::nullopt;
        };
        // Options without a value reject the "=value" form. "--once=1" fails this test, falls
        // through to the final else, and is reported as the unknown option "--once=1".
        const auto flag = [&] { return !inlineValue; };

        if ((name == u"--help" || name == u"-h") && flag()) {
            o.help = true;
        } else if (name == u"--port") {
            qint64 port = 0;
            const auto v = value();
            if (!v || !parseInt(*v, 0, 65535, port))
                return QStringLiteral("--port needs a port number from 0 to 65535");
            o.port = static_cast<int>(port);
        } else if (name == u"--bind") {
            const auto v = value();
            if (!v || !o.bind.setAddress(*v))
                return QStringLiteral("--bind needs an IP address");
        } else if (name == u"--pty") {
            const auto v = value();
            if (!v || v->isEmpty())
                return QStringLiteral("--pty needs a path for the link to the serial line");
            o.ptyLink = *v;
        } else if (name == u"--baud") {
            qint64 baud = 0;
            const auto v = value();
            bool known = false;
            // The known rates are found by asking baudRateOfCode for codes 0, 1, 2, … until it
            // returns none. The baud is accepted only if one of those rates matches exactly. 9600
            // passes, 9601 does not, and so does anything that failed to parse, since known stays
            // false.
            if (v && parseInt(*v, 1, 10000000, baud))
                for (int code = 0; kassio::baudRateOfCode(code); ++code)
                    known = known || *kassio::baudRateOfCode(code) == baud;
            if (!known)
                return QStringLiteral("--baud needs one of 2400, 4800, 9600, 19200, 38400, 57600, 115200, "
                                      "230400, 460800, 921600");
            o.baudRate = static_cast<int>(baud);
        } else if (name == u"--no-pacing" && flag()) {
            o.pacing = false;
        } else if (name == u"--max-connections" || name == u"--frame-timeout" || name == u"--max-connection-bytes"
                   || name == u"--max-buffered-bytes") {
            qint64 n = 0;
            const auto v = value();
            // The three byte limits allow up to 2^40. The count and the timeout allow up to 10^9,
            // which keeps the static_cast to int below in range.
            if (!v || !parseInt(*v, 1, name.endsWith(u"bytes") ? (qint64(1) << 40) : 1000000000, n))
                return QStringLiteral("%1 needs a number from 1").arg(name);
            if (name == u"--max-connections")
                o.limits.maxConnections = static_cast<int>(n);
            else if (name == u"--frame-timeout")
                o.limits.frameTimeoutMs = static_cast<int>(n);
            else if (name == u"--max-connection-bytes")
                o.limits.maxConnectionBytes = n;
            else
                o.limits.maxTotalBytes = n;
        } else if (name == u"--announce" && flag()) {
            o.announce = true;
        } else if (name == u"--announce-broadcast" && flag()) {
            // Broadcasting implies announcing, so --announce-broadcast alone turns on both the
            // loopback and the broadcast datagrams.
            o.announce = o.announceBroadcast = true;
        } else if (name == u"--announce-port") {
            qint64 port = 0;
            const auto v = value();
            if (!v || !parseInt(*v, 1, 65535, port))
                return QStringLiteral("--announce-port needs a port number from 1 to 65535");
            o.announcePort = static_cast<int>(port);
        } else if (name == u"--state") {
            const auto v = value();
            if (!v || v->isEmpty())
                return QStringLiteral("--state needs a file name");
            o.stateFile = *v;
        } else if (name == u"--tape") {
            const auto v = value();
            if (!v || v->isEmpty())
                return QStringLiteral("--tape needs a file name or -");
            o.tape = *v;
        } else if (name == u"--send-tape") {
            const auto v = value();
            // parseTarget decides whether the text is a valid target. A missing value yields none
            // and gets the same message.
            o.sendTape = v ? emu::TapeSender::parseTarget(*v) : std::nullopt;
            if (!o.sendTape)
                return QStringLiteral("--send-tape needs [tcp:|udp:]HOST:PORT");
        } else if (name == u"--no-tape" && flag()) {
            o.noTape = true;
        } else if (name == u"--tape-limit") {
            const auto v = value();
            bool ok = false;
            // Uses toInt rather than parseInt, so the upper bound is the int range. Zero, a
            // negative number or non-numeric text is refused.
            const int n = v ? v->toInt(&ok) : 0;
            if (!ok || n < 1)
                return QStringLiteral("--tape-limit needs a number of records from 1");
            o.tapeLimit = n;
        } else if (name == u"--reset") {
            // The model is optional: take the next argument only when it is not an option.
            std::optional<QString> model = inlineValue;
            // An argument starting with '-' is never taken as a model, so "--reset --history
            // 20000" resets to the current model. A negative model number cannot be given in the
            // separated form.
            if (!model && i + 1 < args.size() && !args[i + 1].startsWith(u'-'))
                model = args[++i];
            qint64 id = 0;
            // The model must both parse within 1..2^30 and be one findModel knows. Without a
            // model, id stays 0, which Options documents as keeping the current model.
            if (model && (!parseInt(*model, 1, 1 << 30, id) || !emu::findModel(static_cast<int>(id))))
                return QStringLiteral("unknown model \"%1\" (see --list-models)").arg(*model);
            o.resetModel = static_cast<int>(id);
        } else if (name == u"--verify" && flag()) {
            o.verify = true;
        } else if (name == u"--new-fn" && flag()) {
            o.newFiscalDrive = true;
        } else if (name == u"--history") {
            const auto v = value();
            o.history = v ? emu::parseHistory(*v) : std::nullopt;
            if (!o.history)
                return QStringLiteral("--history needs RECEIPTS[:SHIFTS[:UNSENT]] with numbers from 0 (got \"%1\")")
                    .arg(v.value_or(QString()));
        } else if (name == u"--inject") {
            const auto v = value();
            const auto inj = v ? parseInjection(*v) : std::nullopt;
            if (!inj)
                return QStringLiteral("--inject needs METHOD:CODE:COUNT with a known method or *, a code "
                                      "0..255 and a count of at least 1 (got \"%1\")")
                    .arg(v.value_or(QString()));
            o.injections.push_back(*inj);
        } else if (name == u"--clock-offset") {
            qint64 seconds = 0;
            const auto v = value();
            // ±100 years of 365 days, about ±3.15·10^9 seconds. That exceeds int, hence the
            // qint64.
            if (!v || !parseInt(*v, -100LL * 365 * 86400, 100LL * 365 * 86400, seconds))
                return QStringLiteral("--clock-offset needs a number of seconds");
            o.clockOffsetSeconds = seconds;
        } else if (name == u"--paper-out" && flag()) {
            o.paperOut = true;
        } else if (name == u"--paper-in" && flag()) {
            o.paperOut = false;
        } else if (name == u"--ofd") {
            const auto v = value();
            if (!v || (*v != u"on" && *v != u"off"))
                return QStringLiteral("--ofd needs on or off");
            o.ofdReachable = *v == u"on";
        } else if (name == u"--ofd-delay") {
            qint64 seconds = 0;
            const auto v = value();
            if (!v || !parseInt(*v, 0, 365LL * 86400, seconds))
                return QStringLiteral("--ofd-delay needs a number of seconds from 0 to a year");
            o.ofdDelay = static_cast<int>(seconds);
        } else if (name == u"--marking-server") {
            const auto v = value();
            if (!v || (*v != u"on" && *v != u"off"))
                return QStringLiteral("--marking-server needs on or off");
            o.markingServer = *v == u"on";
        } else if (name == u"--render-tape") {
            const auto v = value();
            // The suffix check ignores case, so "TAPE.PNG" passes. With no value the suffix is
            // empty and the error is returned before *v is read.
            const QString suffix = v ? QFileInfo(*v).suffix().toLower() : QString();
            if (suffix != u"png" && suffix != u"pdf")
                return QStringLiteral("--render-tape needs a file name ending in .png or .pdf");
            o.renderTape = *v;
        } else if (name == u"--last") {
            qint64 n = 0;
            const auto v = value();
            if (!v || !parseInt(*v, 1, 1000000, n))
                return QStringLiteral("--last needs a number of documents from 1");
            o.lastDocuments = static_cast<int>(n);
        } else if (name == u"--list-models" && flag()) {
            o.listModels = true;
        } else if (name == u"--once" && flag()) {
            o.once = true;
        } else {
            return QStringLiteral("unknown option \"%1\"").arg(args[i]);
        }
    }
    // Checked after the loop so the two options may come in either order.
    if (o.lastDocuments > 0 && o.renderTape.isEmpty())
        return QStringLiteral("--last goes with --render-tape");
    return {};
}

// "" when every action was applied, else the first that failed.
QString applyActions(emu::EmulatedRegister &reg, const Options &o)
{
    // The actions run in the order the help text promises: reset, new drive, history, faults,
    // clock, paper, OFD, marking server. They stop at the first failure. Actions before it have
    // already reached the register and are not undone here.
    if (o.resetModel && !reg.factoryReset(*o.resetModel))
        return QStringLiteral("factory reset failed: ") + reg.lastError();
    if (o.newFiscalDrive && !reg.newFiscalDrive())
        return QStringLiteral("new fiscal drive failed: ") + reg.lastError();
    if (o.history) {
        QString why;
        if (!emu::writeHistory(reg, *o.history, &why))
            return QStringLiteral("history failed: ") + why;
    }
    for (const Injection &inj : o.injections)
        if (!reg.injectFault(inj.method, inj.code, inj.count))
            return QStringLiteral("fault injection failed: ") + reg.lastError();
    // Seconds become milliseconds: --clock-offset 3600 passes 3600000.
    if (o.clockOffsetSeconds && !reg.setClockOffset(*o.clockOffsetSeconds * 1000))
        return QStringLiteral("clock offset failed: ") + reg.lastError();
    // The test is whether the option was given, not its value. --paper-in stores false, the
    // optional is still set, and setPaperOut(false) is called.
    if (o.paperOut && !reg.setPaperOut(*o.paperOut))
        return QStringLiteral("paper change failed: ") + reg.lastError();
    // Either optional being set is enough to call the method. Both are passed as they are, so
    // --ofd-delay alone sends no reachability value and --ofd alone sends no delay.
    if ((o.ofdReachable || o.ofdDelay) && !reg.setOfd(o.ofdReachable, o.ofdDelay))
        return QStringLiteral("OFD setting failed: ") + reg.lastError();
    // As with paper, a stored false still counts as given, so "--marking-server off" reaches
    // setMarkingServer(false).
    if (o.markingServer && !reg.setMarkingServer(*o.markingServer))
        return QStringLiteral("marking server setting failed: ") + reg.lastError();
    return {};
}

// Hands on the lines the tape gains, whoever prints them: this server's
// clients or another process using the same state file.
class TapePrinter : public QObject
{
public:
    // Starts after the newest record already on the tape, so a restart does not reprint what the
    // tape held before. An empty tape starts from id 0.
    TapePrinter(std::shared_ptr<emu::EmulatedRegister> reg, std::function<void(const QString &)> out)
        : m_register(std::move(reg)), m_out(std::move(out))
    {
        const auto existing = m_register->tape();
        m_lastId = existing.empty() ? 0 : existing.back().id;
        connect(&m_timer, &QTimer::timeout, this, &TapePrinter::poll);
        // The tape is polled every 200 ms instead of reacting to this process's own prints.
        // Records written by another process to the same state file only show up on such a poll.
        m_timer.start(200);
    }

private:
    void poll()
    {
        // Asks for the records after the last one handed on. The id then moves to the newest one,
        // so each record reaches m_out once, as one block of text per poll.
        const auto lines = m_register->tape(m_lastId);
        if (lines.empty())
            return;
        m_lastId = lines.back().id;
        m_out(emu::tapeText(lines));
    }

    std::shared_ptr<emu::EmulatedRegister> m_register;
    std::function<void(const QString &)> m_out;
    QTimer m_timer;
    qint64 m_lastId = 0;
};

// The rate the register's first port is set to in its port table.
int registerBaudRate(emu::EmulatedRegister &reg)
{
    // Reads the model's tables from a snapshot. A value changed in the state file takes precedence
    // over the table's factory value.
    const emu::RegisterState state = reg.snapshot();
    const emu::ModelDef *model = emu::findModel(state.modelId);
    constexpr int defaultRate = 115200;
    // A model id the catalog does not know falls back to 115200, the factory rate named in the
    // help text.
    if (!model)
        return defaultRate;
    for (const emu::TableDef &table : model->tables) {
        // Only the table with this exact name counts, and the first one found decides. Row 1,
        // field 1 holds the rate's code for the first port.
        if (table.name != QStringLiteral("Параметры портов"))
            continue;
        const auto changed = state.tableValues.find({table.number, 1, 1});
        const QVariant code = changed != state.tableValues.end() ? changed->second : emu::factoryValue(table, 1, 1);
        // The stored value is a rate code, not a rate. It is mapped through baudRateOfCode, and a
        // code with no rate also gives 115200.
        return kassio::baudRateOfCode(code.toInt()).value_or(defaultRate);
    }
    return defaultRate;
}

// The address announced for the TCP server: the one it is bound to, or for
// "any address" the machine's first outside IPv4 address.
QString announcedAddress(const QHostAddress &bound)
{
    // A specific bound address is announced as it is. Only the three "any" addresses need a real
    // interface address that a listener could connect to.
    if (bound != QHostAddress::Any && bound != QHostAddress::AnyIPv4 && bound != QHostAddress::AnyIPv6)
        return bound.toString();
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    // With no outside IPv4 address on the machine, the loopback address is announced.
    return QHostAddress(QHostAddress::LocalHost).toString();
}

// SIGINT and SIGTERM end the event loop like a normal quit, so the services
// clean up behind them (above all the serial line's link, which would
// otherwise lead to whatever terminal gets its number next). The signals are
// blocked before any thread starts and read from a descriptor on the loop.
class QuitOnSignals
{
public:
    // Must run before the application object or any other thread exists, since threads inherit the
    // blocked mask. A signal delivered to an unblocked thread would bypass the descriptor.
    QuitOnSignals()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        // If blocking fails, m_fd stays -1 and watch does nothing. The signals then keep their
        // default action and end the process without cleanup.
        if (sigprocmask(SIG_BLOCK, &set, nullptr) == 0)
            m_fd = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    }
    ~QuitOnSignals()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    QuitOnSignals(const QuitOnSignals &) = delete;
    QuitOnSignals &operator=(const QuitOnSignals &) = delete;

    // Starts watching; call once the application object exists.
    void watch(QCoreApplication &app)
    {
        if (m_fd < 0)
            return;
        // Signals that arrived between the constructor and this call stay pending while blocked.
        // The descriptor is readable at once, so they still end the loop.
        m_notifier.emplace(m_fd, QSocketNotifier::Read);
        QObject::connect(&*m_notifier, &QSocketNotifier::activated, &app, [this, &app] {
            signalfd_siginfo info;
            // The descriptor is non-blocking, so the loop drains every queued signal and stops
            // when read fails with no data. One notification can thus stand for several signals
            // and still quit once.
            while (::read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            }
            // quit() lets exec() return 0 normally, so main's locals, the serial line included,
            // are destroyed in order.
            app.quit();
        });
    }

private:
    int m_fd = -1;
    std::optional<QSocketNotifier> m_notifier;
};

// Flushes after every line, so a process reading this one's output sees "listening on …" and the
// other lines as soon as they happen.
void writeLine(FILE *stream, const QString &text)
{
    std::fputs((text + u'\n').toUtf8().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char *argv[])
{
    // Constructed first, before the application object, to meet QuitOnSignals' rule that no thread
    // exists yet.
    QuitOnSignals quitOnSignals;
    // Drawing the tape needs fonts, so a GUI application, and no screen.
    const bool rendering = std::any_of(argv, argv + argc, [](const char *a) {
        // Scans raw argv because the application type has to be chosen before
        // QCoreApplication::arguments() exists. Both "--render-tape FILE" and "--render-tape=FILE"
        // are recognised.
        return std::strcmp(a, "--render-tape") == 0 || std::strncmp(a, "--render-tape=", 14) == 0;
    });
    // A platform set by the user is respected. Otherwise the offscreen platform provides fonts
    // without needing a display.
    if (rendering && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> application =
        rendering ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("kassio-emulator"));

    Options o;
    // A bad command line exits with 2 before anything touches the state file.
    if (const QString error = parseArguments(QCoreApplication::arguments(), o); !error.isEmpty()) {
        writeLine(stderr, QStringLiteral("kassio-emulator: ") + error + QStringLiteral("\nTry --help."));
        return 2;
    }
    if (o.help) {
        // The help text already ends in a newline, hence fputs rather than writeLine.
        std::fputs(helpText(kassio::propDefault(kassio::PropId::TCPPort).toInt()).toUtf8().constData(), stdout);
        return 0;
    }
    if (o.listModels) {
        for (const emu::ModelDef &m : emu::models())
            writeLine(stdout, QStringLiteral("%1\t%2%3")
                                  .arg(m.id)
                                  .arg(m.description)
                                  .arg(m.id == emu::defaultModelId() ? QStringLiteral(" (default)") : QString()));
        return 0;
    }

    const QString stateFile = o.stateFile.isEmpty() ? emu::EmulatedRegister::defaultStateFile() : o.stateFile;
    // Runs before the register is opened, so verifying never changes the state file. Exits with 1
    // on a read error or when any violation is found, and with 0 only when there are none.
    if (o.verify) {
        std::vector<emu::Violation> violations;
        QString error;
        if (!emu::verifyStateFile(stateFile, violations, error)) {
            writeLine(stderr, QStringLiteral("kassio-emulator: ") + error);
            return 1;
        }
        for (const emu::Violation &v : violations)
            writeLine(stdout, emu::violationText(v));
        writeLine(stdout, violations.empty() ? QStringLiteral("%1: no violations").arg(stateFile)
                                             : QStringLiteral("%1: %2 violations").arg(stateFile).arg(violations.size()));
        return violations.empty() ? 0 : 1;
    }
    // An empty file is refused as not a state file, unless a new register is
    // asked for anyway.
    if (o.resetModel && QFileInfo(stateFile).isFile() && QFileInfo(stateFile).size() == 0)
        QFile::remove(stateFile);
    // Every later step shares this one register object. The server, the serial line, the tape
    // printer and the announcement lambda each hold the pointer.
    auto reg = emu::EmulatedRegister::shared(stateFile);
    if (!reg->isOpen()) {
        writeLine(stderr, QStringLiteral("kassio-emulator: cannot open the state file %1: %2")
                              .arg(reg->stateFile(), reg->lastError()));
        return 1;
    }
    // Applied before the actions, so records written by --history already count against the new
    // limit.
    if (o.tapeLimit)
        reg->setTapeLimit(*o.tapeLimit);
    if (const QString error = applyActions(*reg, o); !error.isEmpty()) {
        writeLine(stderr, QStringLiteral("kassio-emulator: ") + error);
        return 1;
    }
    if (!o.renderTape.isEmpty()) {
        tape::Options options;
        // The model's fonts are used when its id is known. Otherwise the renderer keeps its
        // default options.
        if (const emu::ModelDef *model = emu::findModel(reg->snapshot().modelId))
            options.fonts = model->fonts;
        // lastDocuments 0 asks for the whole tape, and --last N narrows it to the last N
        // documents.
        const auto lines = tape::lastDocuments(reg->tape(), o.lastDocuments);
        QString error;
        if (!tape::writePaper(tape::Paper(lines, options), o.renderTape, &error)) {
            writeLine(stderr, QStringLiteral("kassio-emulator: ") + error);
            return 1;
        }
        writeLine(stdout, QStringLiteral("%1 tape records drawn into %2").arg(lines.size()).arg(o.renderTape));
        return 0;
    }
    // --once stops after the actions, before any port, file or serial line is opened.
    if (o.once)
        return 0;

    QFile tapeOut;
    std::optional<TapePrinter> tapePrinter;
    if (!o.noTape) {
        // "-" writes the tape to standard output through QFile. Any other name is opened for
        // appending, so earlier tape in the file is kept. The comma expression sets the name
        // before opening.
        const bool opened = o.tape == u"-" ? tapeOut.open(stdout, QIODevice::WriteOnly)
                                           : (tapeOut.setFileName(o.tape), tapeOut.open(QIODevice::Append));
        if (!opened) {
            writeLine(stderr, QStringLiteral("kassio-emulator: cannot write the tape to %1: %2")
                                  .arg(o.tape, tapeOut.errorString()));
            return 1;
        }
    }
    std::optional<emu::TapeSender> tapeSender;
    if (o.sendTape) {
        tapeSender.emplace(*o.sendTape);
        QObject::connect(&*tapeSender, &emu::TapeSender::problem, [](const QString &text) { writeLine(stderr, text); });
    }
    if (tapeOut.isOpen() || tapeSender) {
        // The lambda captures tapeOut and tapeSender by reference. Both are declared before
        // tapePrinter and are destroyed after it, so no poll can reach them once they are gone.
        tapePrinter.emplace(reg, [&tapeOut, &tapeSender](const QString &text) {
            if (tapeOut.isOpen()) {
                tapeOut.write((text + u'\n').toUtf8());
                tapeOut.flush();
            }
            if (tapeSender)
                tapeSender->send(text);
        });
    }

    emu::DeviceServer server(reg, o.limits);
    // Port 0 binds any free port, so the line printed below takes the real port from
    // server.port(), not o.port.
    if (!server.listen(o.bind, static_cast<quint16>(o.port))) {
        writeLine(stderr, QStringLiteral("kassio-emulator: cannot listen on %1:%2: %3")
                              .arg(o.bind.toString())
                              .arg(o.port)
                              .arg(server.errorString()));
        return 1;
    }
    QObject::connect(&server, &emu::DeviceServer::clientDisconnected, [](const QString &peer, const QString &reason) {
        // An empty reason marks an ordinary close, which is not logged. Only connections closed
        // for a reason, such as a limit, reach stderr.
        if (!reason.isEmpty())
            writeLine(stderr, QStringLiteral("closed %1: %2").arg(peer, reason));
    });
    QObject::connect(&server, &emu::DeviceServer::acceptPaused, [](const QString &reason) {
        writeLine(stderr, QStringLiteral("not accepting connections: %1").arg(reason));
    });
    writeLine(stdout, QStringLiteral("listening on %1:%2").arg(server.address().toString()).arg(server.port()));
    writeLine(stderr, QStringLiteral("state file %1").arg(reg->stateFile()));

    std::optional<emu::PtyDevice> pty;
    if (!o.ptyLink.isEmpty()) {
        // --baud wins. Otherwise the rate comes from the register's port table as it stands after
        // the actions.
        pty.emplace(reg, o.baudRate.value_or(registerBaudRate(*reg)));
        pty->setPacing(o.pacing);
        if (!pty->open(o.ptyLink)) {
            writeLine(stderr, QStringLiteral("kassio-emulator: cannot make the serial line %1: %2")
                                  .arg(o.ptyLink, pty->errorString()));
            return 1;
        }
        // 0 means no COM number could be given. The emulator then exits rather than serve a line
        // the component could not find.
        const int com = kassio::PortMap::registerPath(o.ptyLink);
        if (com == 0) {
            writeLine(stderr, QStringLiteral("kassio-emulator: no free COM number for %1").arg(o.ptyLink));
            return 1;
        }
        QObject::connect(&*pty, &emu::PtyDevice::bytesIgnored, [](int count, int lineRate) {
            writeLine(stderr, QStringLiteral("ignored %1 bytes sent at %2 baud").arg(count).arg(lineRate));
        });
        QObject::connect(&*pty, &emu::PtyDevice::staleBytesDropped, [](int count) {
            writeLine(stderr, QStringLiteral("dropped %1 bytes of a frame whose writer fell silent").arg(count));
        });
        writeLine(stdout, QStringLiteral("serial line COM%1 at %2 (%3), %4 baud")
                              .arg(com)
                              .arg(o.ptyLink, pty->slavePath())
                              .arg(pty->baudRate()));
    }

    // Watching starts only now, after the application object exists. Signals that arrived earlier
    // stay pending and are handled as soon as the loop runs.
    quitOnSignals.watch(app);
    std::optional<emu::Announcer> announcer;
    if (o.announce) {
        // Loopback is always a target. The broadcast address is added only with
        // --announce-broadcast.
        std::vector<QHostAddress> targets{QHostAddress(QHostAddress::LocalHost)};
        if (o.announceBroadcast)
            targets.emplace_back(QHostAddress::Broadcast);
        const QString address = announcedAddress(o.bind);
        const quint16 tcpPort = server.port();
        // Takes a fresh snapshot each time it is called, so the factory number is not fixed at
        // start. The address and the TCP port are copied once, since neither changes while
        // serving.
        const auto message = [reg, address, tcpPort] {
            return emu::Announcer::datagram(reg->snapshot().serialNumber, address, tcpPort);
        };
        announcer.emplace(message, std::move(targets), static_cast<quint16>(o.announcePort));
        announcer->start();
        writeLine(stderr, QStringLiteral("announcing on UDP port %1").arg(o.announcePort));
    }
    // Runs until SIGINT or SIGTERM makes QuitOnSignals call quit(). The exit code is then 0, as
    // the help text's exit codes state.
    return app.exec();
}
