/*
 * Builds the list of serial ports from the port map, one record for each entry that is present
 * now. Emulator entries get a fixed record. Device paths are matched by canonical path against the
 * ports the system lists, and take their description and USB identifiers from there. User entries
 * the system does not list are taken as they stand, and any other entry is dropped. The free
 * functions read the COM number back out of a friendly name, and the vendor and product out of a
 * hardware identifier; IsSkippedBySearch uses these to filter ports for the search.
 */
#include "driver/ComportUtils.h"

#include "driver/LogFile.h"
#include "driver/PortAccess.h"
#include "driver/PortMap.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <map>

namespace {

// Blanks and control characters off the end, as a device's own texts come.
QString trimmedEnd(const QString &text)
{
    // Counts back from the end over blanks and control characters, so "Port \r\n" becomes "Port"
    // while leading blanks stay.
    qsizetype n = text.size();
    while (n > 0 && (text[n - 1].isSpace() || text[n - 1].category() == QChar::Other_Control))
        --n;
    return text.left(n);
}

// Gives at least four upper-case hex digits, zero-padded: 0x403 gives "0403".
QString hex4(int value) { return QStringLiteral("%1").arg(value, 4, 16, QChar(u'0')).toUpper(); }

// Lower-cases first, so "VID_" and "vid_" both match, and only the first occurrence is read:
// "USB\VID_12ab&PID_0001" with "vid_" gives 0x12AB.
int hexTagValue(const QString &HWStr, QLatin1String tag)
{
    const QString lower = HWStr.toLower();
    const qsizetype at = lower.indexOf(tag);
    if (at < 0)
        return 0;
    // mid returns fewer than four characters near the end, so "...vid_12" fails the size check and
    // gives 0.
    const QString digits = lower.mid(at + tag.size(), 4);
    const bool hex = digits.size() == 4 && std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
    return hex ? digits.toInt(nullptr, 16) : 0;
}

// The friendly name is built as "<description> (COMn)" so ComNumberOfFriendlyName reads n back: 3
// and "Port  " give "Port (COM3)".
TSerialPortRec makeRec(int comNumber, const QString &description, const QString &hardwareId)
{
    TSerialPortRec rec;
    rec.ComNumber = comNumber;
    rec.Name = QStringLiteral("COM%1").arg(comNumber);
    rec.FriendlyName = QStringLiteral("%1 (COM%2)").arg(trimmedEnd(description)).arg(comNumber);
    rec.HWStr = trimmedEnd(hardwareId);
    return rec;
}

TSerialPortRec deviceRec(int comNumber, const QSerialPortInfo &info)
{
    // An empty system description is replaced by a fixed Russian label, so the friendly name never
    // starts with a bare space.
    const QString description =
        info.description().isEmpty() ? QStringLiteral("Последовательный порт") : trimmedEnd(info.description());
    // Only with both USB identifiers is the id in the "USB\VID_xxxx&PID_xxxx" form that
    // HardwareVid and HardwarePid parse; a "SERIAL\" id yields 0 for both.
    const QString hardwareId = info.hasVendorIdentifier() && info.hasProductIdentifier()
        ? QStringLiteral("USB\\VID_%1&PID_%2").arg(hex4(info.vendorIdentifier()), hex4(info.productIdentifier()))
        : QStringLiteral("SERIAL\\") + info.portName();
    TSerialPortRec rec = makeRec(comNumber, description + u' ' + info.portName(), hardwareId);
    rec.Problem = PortAccessProblem(info.systemLocation());
    return rec;
}

} // namespace

// Traced: "Adapter (COM12)" gives digits from just after "(COM" up to ")", so "12" becomes 12;
// "(COM)" gives an empty number and -1. Any "(LPT" name gives -1 even if it also holds "(COM".
int ComNumberOfFriendlyName(const QString &FriendlyName)
{
    if (FriendlyName.contains(QLatin1String("(LPT")))
        return -1;
    const qsizetype start = FriendlyName.indexOf(QLatin1String("(COM"));
    if (start < 0)
        return -1;
    const qsizetype digits = start + 4;
    const qsizetype end = FriendlyName.indexOf(u')', digits);
    if (end < 0)
        return -1;
    const QString number = FriendlyName.mid(digits, end - digits);
    bool ok = false;
    const int value = number.toInt(&ok);
    // Only plain decimal digits: "+5" or " 5" are no COM number.
    const bool plain = !number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    return ok && plain ? value : -1;
}

int HardwareVid(const QString &HWStr) { return hexTagValue(HWStr, QLatin1String("vid_")); }
int HardwarePid(const QString &HWStr) { return hexTagValue(HWStr, QLatin1String("pid_")); }

bool IsSkippedBySearch(const TSerialPortRec &Rec)
{
    // A record is skipped when it has no COM number, or when the vendor or product matches the
    // fixed values; a non-USB id parses to 0 and passes both checks.
    return Rec.ComNumber < 0 || HardwareVid(Rec.HWStr) == 0x0E8D || HardwarePid(Rec.HWStr) == 0x2012;
}

int TSerialPorts::IndexOfComNumber(int AComNumber) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].ComNumber == AComNumber)
            return static_cast<int>(i);
    return -1;
}

void TSerialPorts::EnumPorts()
{
    GlobalLogger()->Debug(QStringLiteral("EnumPorts"));
    FItems.clear();

    // Keyed by canonical path so a map entry that is a symlink still meets its device; emplace
    // keeps the first port when two resolve alike.
    std::map<QString, QSerialPortInfo> devices; // by the device's real path
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        // canonicalFilePath is empty for a path that does not exist, and such ports are left out.
        const QString path = QFileInfo(info.systemLocation()).canonicalFilePath();
        if (!path.isEmpty())
            devices.emplace(path, info);
    }

    // Records follow the port map's order, and only ports the map numbers appear at all.
    for (const kassio::PortEntry &entry : kassio::PortMap::entries()) {
        if (kassio::PortMap::isEmulatorPath(entry.path)) {
            FItems.push_back(makeRec(entry.comNumber, QStringLiteral("Встроенный эмулятор ККТ"),
                                     QStringLiteral("KASSIO\\EMULATOR")));
            continue;
        }
        // A registered pseudo-terminal whose emulator has gone leaves a
        // dangling link behind: that port is not present.
        const QString path = QFileInfo(entry.path).canonicalFilePath();
        if (path.isEmpty())
            continue;
        if (const auto it = devices.find(path); it != devices.end()) {
            FItems.push_back(deviceRec(entry.comNumber, it->second));
        } else if (entry.user) {
            // The system does not list pseudo-terminals; a user's entry is
            // taken as it stands. Default entries the system does not list
            // are device nodes without hardware behind them.
            const bool pty = path.startsWith(QLatin1String("/dev/pts/"));
            FItems.push_back(makeRec(entry.comNumber,
                                     (pty ? QStringLiteral("Псевдотерминал ") : QStringLiteral("Последовательный порт "))
                                         + entry.path,
                                     (pty ? QStringLiteral("PTY\\") : QStringLiteral("SERIAL\\")) + path));
            // Set on the record just pushed, after makeRec, which leaves Problem empty.
            FItems.back().Problem = PortAccessProblem(entry.path);
        }
    }

    for (const TSerialPortRec &rec : FItems) {
        GlobalLogger()->Debug(QStringLiteral("  ") + rec.Name);
        GlobalLogger()->Debug(QStringLiteral("  ") + rec.FriendlyName);
        GlobalLogger()->Debug(QStringLiteral("  ") + rec.HWStr);
        GlobalLogger()->Debug(
            QStringLiteral("  vid=%1 pid=%2").arg(hex4(HardwareVid(rec.HWStr)), hex4(HardwarePid(rec.HWStr))));
        GlobalLogger()->Debug(QStringLiteral("----------------"));
    }
}
