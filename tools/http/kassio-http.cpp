// kassio-http: the fiscal register driver as a local HTTP service with a
// JSON API, for cash-register programs in any language. It serves the
// registers of the component's port map (the built-in emulator first) and
// those given or heard announcing themselves.

#include "driver/PortMap.h"
#include "tools/http/HttpService.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>

#include <cstdio>
#include <optional>

using namespace kassio;

namespace {

// parse sets this before it reads the options, so a later --port overrides it.
constexpr quint16 kDefaultPort = 8180;

const char *const kHelp =
    "Usage: kassio-http [options]\n"
    "Serves the fiscal registers the driver component knows over HTTP with a JSON API:\n"
    "the port map's registers (the built-in emulator first), the ones given with --tcp\n"
    "and, with --search, those that announce themselves on the network.\n"
    "\n"
    "  --port N            TCP port (default 8180; 0 takes any free port). The port bound\n"
    "                      is printed as \"listening on ADDRESS:PORT\".\n"
    "  --bind ADDRESS      address to listen on (default 127.0.0.1). Any address but the\n"
    "                      loopback needs a token: without one kassio-http does not start.\n"
    "  --token TOKEN       every request must carry \"Authorization: Bearer TOKEN\"\n"
    "  --token-file FILE   the same, the token read from the file's first line\n"
    "  --tcp HOST:PORT[,STATEFILE]\n"
    "                      also serve the register on TCP there (repeatable); with the\n"
    "                      state file of a kassio-emulator its tape can be fetched too\n"
    "  --state FILE        the built-in emulator keeps its register in FILE\n"
    "  --search            listen for network registers' announcements (UDP port 16327)\n"
    "                      and serve each register heard\n"
    "  --search-port N     the same on another UDP port\n"
    "  --timeout MS        a request not answered within MS (waiting for its register\n"
    "                      included) gets 504 (default 10000)\n"
    "  --driver-timeout MS\n"
    "                      the driver's answer timeout (Timeout) for every register\n"
    "  --help              show this text\n"
    "\n"
    "Routes:\n"
    "  GET  /registers                       the registers, each with its id\n"
    "  GET  /registers/ID/status             mode, shift, receipt, drive, OFD queue\n"
    "  POST /registers/ID/receipt            print a receipt, once per uniqueSaleNumber\n"
    "  POST /registers/ID/reports/x          also reports/z, shift/open, copy\n"
    "  POST /registers/ID/cash/in            also cash/out; {\"amount\": 100.00}\n"
    "  GET  /registers/ID/documents/N        a drive's document, its tags decoded\n"
    "  GET  /registers/ID/tape?last=N        the paper tape as PNG (format=pdf: PDF)\n"
    "  POST /registers/ID/call/METHOD        any driver method, its declared inputs\n"
    "  GET  /openapi.json                    the OpenAPI 3 description\n"
    "  Answers are JSON but the tape's; /openapi.json and docs/http.md describe them.\n"
    "\n"
    "Safety:\n"
    "  A receipt whose uniqueSaleNumber (or Idempotency-Key header) was seen before\n"
    "  is answered with the first result and not printed again. Bodies over 256 KiB,\n"
    "  malformed JSON, unknown fields and values out of range get 400 and reach no\n"
    "  register. Calls to one register run one at a time, registers side by side.\n"
    "\n"
    "Exit codes: 0 stopped, 1 the port could not be listened on, 2 a wrong command line.\n"
    "Example: kassio-http --port 8180\n";

// parse fills this: the service's options, plus the emulator state file that main passes on
// through the environment.
struct CommandLine {
    http::ServiceOptions service;
    QString stateFile;
    bool help = false;
};

// Accepts only a whole int within min..max inclusive: "8180" with 0..65535 gives 8180, while "80x"
// and "70000" give nullopt.
std::optional<int> number(const QString &text, int min, int max)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok && v >= min && v <= max ? std::optional<int>(v) : std::nullopt;
}

// "" when the arguments are good, else what is wrong with them.
QString parse(const QStringList &args, CommandLine &c)
{
    c.service.port = kDefaultPort;
    for (int i = 1; i < args.size(); ++i) {
        QString name = args[i];
        std::optional<QString> inlineValue;
        // The split only happens for a "--" argument with '=' after its first character:
        // "--port=9000" gives the name "--port" and the value "9000".
        if (const qsizetype eq = name.indexOf(u'='); name.startsWith(u"--") && eq > 0) {
            inlineValue = name.mid(eq + 1);
            name.truncate(eq);
        }
        // --help and --search take no value; written as "--help=1" they match no branch and end up
        // as an unknown option.
        if (name == u"--help" && !inlineValue) {
            c.help = true;
            continue;
        }
        if (name == u"--search" && !inlineValue) {
            // value_or keeps a port that an earlier --search-port set, so "--search-port 5000
            // --search" listens on 5000.
            c.service.searchPort = c.service.searchPort.value_or(16327);
            continue;
        }
        // A value-taking option given last without '=' is an error and is not read past the end.
        if (!inlineValue && i + 1 >= args.size())
            return QStringLiteral("option %1 needs a value").arg(name);
        const QString value = inlineValue ? *inlineValue : args[++i];
        if (name == u"--port") {
            const auto port = number(value, 0, 65535);
            if (!port)
                return QStringLiteral("--port needs a port number from 0 to 65535");
            c.service.port = static_cast<quint16>(*port);
        } else if (name == u"--bind") {
            if (!c.service.address.setAddress(value))
                return QStringLiteral("--bind needs an IP address");
        } else if (name == u"--token") {
            c.service.token = value.trimmed().toUtf8();
            if (c.service.token.isEmpty())
                return QStringLiteral("--token needs a token");
        } else if (name == u"--token-file") {
            QFile file(value);
            if (!file.open(QIODevice::ReadOnly))
                return QStringLiteral("cannot read the token file %1: %2").arg(value, file.errorString());
            // Only the first line is read; trimming removes its newline, and a file holding only
            // whitespace is an error.
            c.service.token = file.readLine().trimmed();
            if (c.service.token.isEmpty())
                return QStringLiteral("the token file %1 holds no token").arg(value);
        } else if (name == u"--tcp") {
            const QString address = value.section(u',', 0, 0);
            const QString stateFile = value.section(u',', 1);
            const qsizetype colon = address.lastIndexOf(u':');
            // colon > 0 rejects an empty host such as ":7778"; the port must be 1..65535.
            const auto port = colon > 0 ? number(address.mid(colon + 1), 1, 65535) : std::nullopt;
            if (!port)
                return QStringLiteral("--tcp needs HOST:PORT[,STATEFILE], got \"%1\"").arg(value);
            const QString host = address.left(colon);
            c.service.extraRegisters.push_back(http::HttpService::tcpRegister(
                host, *port, stateFile.isEmpty() ? QString() : QFileInfo(stateFile).absoluteFilePath()));
        } else if (name == u"--state") {
            if (value.isEmpty())
                return QStringLiteral("--state needs a file name");
            // The path is made absolute against the current directory now, so it names the same
            // file wherever it is opened later.
            c.stateFile = QFileInfo(value).absoluteFilePath();
        } else if (name == u"--search-port") {
            const auto port = number(value, 0, 65535);
            if (!port)
                return QStringLiteral("--search-port needs a port number from 0 to 65535");
            c.service.searchPort = static_cast<quint16>(*port);
        } else if (name == u"--timeout" || name == u"--driver-timeout") {
            // 0 cannot be given, so driverTimeoutMs stays 0 (the driver keeps its own) only when
            // --driver-timeout is absent.
            const auto ms = number(value, 1, 3600000);
            if (!ms)
                return QStringLiteral("%1 needs milliseconds from 1 to 3600000").arg(name);
            (name == u"--timeout" ? c.service.timeoutMs : c.service.driverTimeoutMs) = *ms;
        } else {
            // args[i] reports the argument as written, with any "=value".
            return QStringLiteral("unknown option \"%1\"").arg(args[i]);
        }
    }
    // This is checked after every option, so the order of --bind and --token does not matter; the
    // default loopback address passes without a token.
    if (!c.service.address.isLoopback() && c.service.token.isEmpty())
        return QStringLiteral("listening on %1 needs a token (--token or --token-file)").arg(c.service.address.toString());
    return {};
}

void print(FILE *stream, const QString &text)
{
    // Flushed so that a program reading the pipe gets the "listening on" line at once, even when
    // stdout is not a terminal.
    std::fputs((text + u'\n').toUtf8().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing the tape needs fonts, so a GUI application, and no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kassio-http"));
    CommandLine c;
    if (const QString error = parse(QCoreApplication::arguments(), c); !error.isEmpty()) {
        print(stderr, QStringLiteral("kassio-http: ") + error + QStringLiteral("\nTry kassio-http --help."));
        // Exit code 2 means a wrong command line, as the help text says.
        return 2;
    }
    // Help is honoured only once the whole command line has parsed.
    if (c.help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    // The port map's emulator entry uses the default state file, which the
    // environment names for this process alone.
    if (!c.stateFile.isEmpty())
        qputenv("KASSIO_EMULATOR_STATE", c.stateFile.toLocal8Bit());

    // The address is copied before c.service is moved into the service.
    const QHostAddress address = c.service.address;
    http::HttpService service(std::move(c.service));
    // listen returns 0 on failure, which gives exit code 1.
    const quint16 port = service.listen();
    if (port == 0) {
        print(stderr, QStringLiteral("kassio-http: cannot listen (the port is taken, or the search port is)"));
        return 1;
    }
    // The printed port is the one bound, which matters with --port 0.
    print(stdout, QStringLiteral("listening on %1:%2").arg(address.toString()).arg(port));
    return app.exec();
}
