// kassio-call: one driver call from the command line. Sets properties, calls a
// method, prints the result, the frames and the outputs asked for.
// Exit code: 0 when the method returned 0, 1 for any other result, 2 when the
// command line itself is wrong.

#include "driver/FrameCodec.h"
#include "driver/Kassio.h"
#include "driver/PortMap.h"
#include "tools/ValueText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace kassio;

namespace {

// Kept apart from 0 and 1, which report the method's result.
constexpr int kUsageError = 2;

// The value is already converted by coerce, so a bad value stops the program before any driver is
// made.
struct Assignment {
    PropId id;
    QVariant value;
};

// parse allows at most one of tcpHost, comNumber and stateFile; with none, the driver's own
// settings are used. tcpPort is read only with tcpHost.
struct CommandLine {
    std::optional<QString> tcpHost;
    int tcpPort = 0;
    std::optional<int> comNumber;
    std::optional<int> timeout;
    std::optional<QString> stateFile;
    std::vector<Assignment> assignments;
    std::optional<MethodId> method;
    std::vector<PropId> outputs;
    bool help = false;
};

const char *const kHelp =
    "Usage: kassio-call [connection options] [Name=value ...] Method [Name ...]\n"
    "Sets the driver's properties, calls Method and prints the result code and its\n"
    "description, the frames, the operator number and the named output properties.\n"
    "Without connection options the driver's own settings are used.\n"
    "\n"
    "  --tcp HOST:PORT   a register on TCP (ConnectionType 6)\n"
    "  --com N           the port mapped to COM N (ConnectionType 0)\n"
    "  --state FILE      the built-in emulator with this state file\n"
    "  --timeout MS      the answer timeout (Timeout)\n"
    "  --help            show this text\n"
    "\n"
    "Values: numbers, text, amounts as 12.34, dates as 2024-05-31 or 31.05.2024\n"
    "(with hh:mm:ss if needed), booleans as 1/0/true/false.\n"
    "Amounts hold at most four decimals within +-922337203685477.5807; Integer\n"
    "properties take whole numbers from -2147483648 to 4294967295.\n"
    "ShowProperties and ShowTablesDlg need a screen; without one (or with a\n"
    "display that cannot be reached) they answer NoUserInterface (-8) with the reason.\n"
    "Texts are printed with control characters written out: \\n, \\r, \\t, \\xHH,\n"
    "\\uHHHH, and a backslash as \\\\.\n"
    "Exit code: 0 when the method returned 0, 1 for another result, 2 for a wrong command line.\n"
    "Example: kassio-call StringForPrinting=Hello PrintString\n";

// Same rule as kassio-http's number: a whole int within min..max inclusive, otherwise nullopt.
std::optional<int> parseNumber(const QString &text, int min, int max)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok && v >= min && v <= max ? std::optional<int>(v) : std::nullopt;
}

// Uses the table name's size, not a terminator, for the Latin-1 text.
QString nameOf(PropId id)
{
    const auto name = propInfo(id).name;
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// "" when the arguments are good, else what is wrong with them.
QString parse(const QStringList &args, CommandLine &c)
{
    // Options may come anywhere, Name=value only before the method, and the first bare word is the
    // method; later bare words are outputs. "StringForPrinting=Hello PrintString ResultCode" gives
    // one assignment, PrintString and one output.
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg.startsWith(u"--")) {
            QString name = arg;
            std::optional<QString> value;
            // Unlike kassio-http, the name is compared after the split, so "--help=x" still means
            // help.
            if (const qsizetype eq = arg.indexOf(u'='); eq > 0) {
                value = arg.mid(eq + 1);
                name.truncate(eq);
            }
            if (name == u"--help") {
                c.help = true;
                continue;
            }
            if (!value) {
                if (i + 1 >= args.size())
                    return QStringLiteral("option %1 needs a value").arg(name);
                value = args[++i];
            }
            if (name == u"--tcp") {
                const qsizetype colon = value->lastIndexOf(u':');
                const auto port = colon > 0 ? parseNumber(value->mid(colon + 1), 1, 65535) : std::nullopt;
                if (!port)
                    return QStringLiteral("--tcp needs HOST:PORT, got \"%1\"").arg(*value);
                c.tcpHost = value->left(colon);
                c.tcpPort = *port;
            } else if (name == u"--com") {
                // The range ends at PortMap::MaxComNumber; an out-of-range value leaves comNumber
                // empty, which is the error.
                c.comNumber = parseNumber(*value, 1, PortMap::MaxComNumber);
                if (!c.comNumber)
                    return QStringLiteral("--com needs a COM number from 1 to %1, got \"%2\"")
                        .arg(PortMap::MaxComNumber)
                        .arg(*value);
            } else if (name == u"--timeout") {
                c.timeout = parseNumber(*value, 1, 3600000);
                if (!c.timeout)
                    return QStringLiteral("--timeout needs milliseconds, got \"%1\"").arg(*value);
            } else if (name == u"--state") {
                if (value->isEmpty())
                    return QStringLiteral("--state needs a file name");
                c.stateFile = QFileInfo(*value).absoluteFilePath();
            } else {
                return QStringLiteral("unknown option \"%1\"").arg(name);
            }
            continue;
        }
        // Any '=' makes a property assignment; "=5" gives an empty name and so an unknown
        // property.
        if (const qsizetype eq = arg.indexOf(u'='); eq >= 0) {
            if (c.method)
                return QStringLiteral("\"%1\": properties are set before the method").arg(arg);
            const QString name = arg.left(eq);
            const auto id = findProp(name.toStdString());
            if (!id)
                return QStringLiteral("unknown property \"%1\"").arg(name);
            ConversionError why{};
            // The text is converted to the property's type; on failure, 'why' selects the message
            // from conversionErrorText.
            const auto value = coerce(*id, arg.mid(eq + 1), &why);
            if (!value)
                return QStringLiteral("bad value \"%1\" for property %2: %3")
                    .arg(arg.mid(eq + 1), name, conversionErrorText(*id, why));
            c.assignments.push_back({*id, *value});
            continue;
        }
        if (!c.method) {
            c.method = findMethod(arg.toStdString());
            if (!c.method)
                return QStringLiteral("unknown method \"%1\"").arg(arg);
            continue;
        }
        // An output name given twice is printed twice.
        const auto id = findProp(arg.toStdString());
        if (!id)
            return QStringLiteral("unknown property \"%1\"").arg(arg);
        c.outputs.push_back(*id);
    }
    // --help alone needs no method; main returns before it reads the method.
    if (!c.method && !c.help)
        return QStringLiteral("no method given");
    // Each connection option counts once, however often it was given; the last one given holds.
    const int connections = (c.tcpHost ? 1 : 0) + (c.comNumber ? 1 : 0) + (c.stateFile ? 1 : 0);
    if (connections > 1)
        return QStringLiteral("give only one of --tcp, --com and --state");
    return {};
}

// Points the driver at the built-in emulator with another state file. The
// emulator entry of the port map uses the default state file, which the
// environment can name for this process alone; if the user has remapped that
// entry, the file gets a port map entry of its own.
void useStateFile(TKassio &k, const QString &stateFile)
{
    // Only the entry whose path is the built-in emulator's is used; the variable names the state
    // file for this process alone.
    for (const PortEntry &e : PortMap::entries()) {
        if (e.path == PortMap::builtInEmulatorPath()) {
            qputenv("KASSIO_EMULATOR_STATE", stateFile.toLocal8Bit());
            k.ConnectionType = 0;
            k.ComNumber = e.comNumber;
            return;
        }
    }
    k.ConnectionType = 0;
    // The COM number that registerPath returns for the new "emulator path:state file" entry
    // becomes ComNumber.
    k.ComNumber = PortMap::registerPath(PortMap::builtInEmulatorPath() + u':' + stateFile);
}

QString formatValue(PropId id, const QVariant &v)
{
    // The fiscal sign is a 32-bit unsigned number carried in an Integer
    // property; shown as the document shows it, never negative.
    if (id == PropId::FiscalSign)
        return QString::number(static_cast<quint32>(v.toInt()));
    // The remaining values are formatted by type: Curr from a 64-bit integer through
    // formatCurrency, Date as ISO, Bytes as hex through framesToHex, the rest through toString.
    switch (propInfo(id).type) {
    case ValueType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case ValueType::Curr:
        return formatCurrency(v.toLongLong());
    case ValueType::Date:
        return v.toDateTime().toString(Qt::ISODate);
    case ValueType::Bytes:
        return framesToHex(v.toByteArray());
    default:
        return v.toString();
    }
}

// Why no window can be shown here, empty when one can. A platform chosen by
// name (offscreen too) is the caller's word; for X11 and Wayland the display
// must take a connection, since the platform plugin aborts the program when
// it cannot reach one, before any window is made.
QString noDisplayReason()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Connects within one second; with 'abstract' set, the same name is tried in the Linux
    // abstract socket namespace.
    const auto reachable = [](const QString &path, bool abstract) {
        QLocalSocket socket;
        if (abstract)
            socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        socket.connectToServer(path);
        return socket.waitForConnected(1000);
    };
    const auto x11 = [&]() -> QString {
        const QString display = qEnvironmentVariable("DISPLAY");
        if (display.isEmpty())
            return QStringLiteral("no display is named (DISPLAY)");
        // DISPLAY is "host:N.S": ":0.0" gives an empty host and display 0, and "remote:1" gives
        // host remote and TCP port 6001.
        const qsizetype colon = display.lastIndexOf(u':');
        // max keeps left() from a negative length when there is no colon; that case is rejected
        // just below.
        const QString host = display.left(std::max<qsizetype>(0, colon));
        const QString number = display.mid(colon + 1).section(u'.', 0, 0);
        bool numeric = false;
        const int n = number.toInt(&numeric);
        if (colon < 0 || !numeric)
            return QStringLiteral("display %1 is not a display name").arg(display);
        if (host.isEmpty() || host == u"unix") {
            const QString path = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            // The socket file path is tried first, then the same name as an abstract socket.
            if (reachable(path, false) || reachable(path, true))
                return {};
        } else {
            QTcpSocket socket;
            socket.connectToHost(host, static_cast<quint16>(6000 + n));
            if (socket.waitForConnected(2000))
                return {};
        }
        return QStringLiteral("display %1 cannot be reached").arg(display);
    };
    const auto wayland = [&]() -> QString {
        const QString name = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
        // An absolute name is used as it is; otherwise it is joined to XDG_RUNTIME_DIR, e.g.
        // wayland-0 under that directory.
        const QString path = name.startsWith(u'/') ? name : qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/' + name;
        return reachable(path, false) ? QString() : QStringLiteral("Wayland display %1 cannot be reached").arg(name);
    };
    // Only the first platform of the list, without its ":options", is used: "wayland;xcb" gives
    // "wayland", and "xcb:foo" gives "xcb".
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(u';', 0, 0).section(u':', 0, 0);
    if (platform == u"xcb")
        return x11();
    if (platform.startsWith(u"wayland"))
        return wayland();
    if (!platform.isEmpty())
        return {};
    // With no platform named, Wayland wins only when WAYLAND_DISPLAY is set and reachable;
    // otherwise the X11 reason is returned.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && wayland().isEmpty())
        return {};
    return x11();
#else
    return {};
#endif
}

// Control characters a register's text may hold, written out, so that each
// printed line is one property and nothing in a text cuts or forges a line.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        // The backslash is doubled so that a literal backslash cannot be read as one of the
        // escapes below.
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            if (u < 0x20 || u == 0x7F)
                out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
            else if ((u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029)
                out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// Unlike kassio-http's print, this one does not flush.
void print(FILE *stream, const QString &text) { std::fputs((text + u'\n').toUtf8().constData(), stream); }

} // namespace

int main(int argc, char *argv[])
{
    // The arguments are decoded here with the local 8-bit codec, before any application object
    // exists, since the method picks which one to make.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    CommandLine c;
    if (const QString error = parse(args, c); !error.isEmpty()) {
        print(stderr, QStringLiteral("kassio-call: ") + error + QStringLiteral("\nTry kassio-call --help."));
        return kUsageError;
    }
    if (c.help) {
        std::fputs(kHelp, stdout);
        return 0;
    }

    // Only the dialogs need widgets, and widgets need a screen: without one
    // the driver answers that no window can be shown.
    const bool dialog = *c.method == MethodId::ShowProperties || *c.method == MethodId::ShowTablesDlg;
    // Only a dialog call probes the display; when the display is missing, the reason goes to
    // stderr and the call still runs.
    const QString noDisplay = dialog ? noDisplayReason() : QString();
    if (dialog && !noDisplay.isEmpty())
        print(stderr, QStringLiteral("kassio-call: ") + noDisplay);
    // QApplication only when a dialog can be shown; every other call runs with a QCoreApplication
    // made before the driver.
    const std::unique_ptr<QCoreApplication> app = dialog && noDisplay.isEmpty()
        ? std::make_unique<QApplication>(argc, argv)
        : std::make_unique<QCoreApplication>(argc, argv);

    TKassio k;
    // parse lets at most one of these through; with none, the driver keeps its own connection
    // settings.
    if (c.tcpHost) {
        k.ConnectionType = 6;
        k.IPAddress = *c.tcpHost;
        k.TCPPort = c.tcpPort;
    } else if (c.comNumber) {
        k.ConnectionType = 0;
        k.ComNumber = *c.comNumber;
    } else if (c.stateFile) {
        useStateFile(k, *c.stateFile);
    }
    if (c.timeout)
        k.Timeout = *c.timeout;
    // Assignments run in command-line order after the connection options, so "--com 3 ComNumber=5"
    // uses COM 5.
    for (const Assignment &a : c.assignments)
        k.setProperty(a.id, a.value);

    const int result = k.call(*c.method);
    // These five properties are always printed, before the outputs asked for, each on one escaped
    // line.
    for (const PropId id : {PropId::ResultCode, PropId::ResultCodeDescription, PropId::ECRInput, PropId::ECROutput,
                            PropId::OperatorNumber})
        print(stdout, nameOf(id) + QStringLiteral(": ") + escaped(formatValue(id, k.property(id))));
    for (const PropId id : c.outputs)
        print(stdout, nameOf(id) + QStringLiteral(": ") + escaped(formatValue(id, k.property(id))));
    // Any non-zero result, negative ones such as -8 too, gives exit code 1.
    return result == 0 ? 0 : 1;
}
