/*
 * Maps COM numbers to device paths in three layers. Serial devices found under /dev get numbers
 * from fixed blocks by their names, and the built-in emulator has its own number. Entries the user
 * stored in the component settings override both. Every lookup rebuilds the whole map from /dev
 * and the settings, so newly plugged devices and edits made by other calls show at once.
 */
#include "driver/PortMap.h"

#include "driver/ComponentSettings.h"
#include "driver/BuiltInEmulator.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>

namespace kassio {
namespace {

// Fixed blocks, so a device keeps its number whatever else is plugged in.
struct Block {
    const char *prefix;
    int firstCom;
    int count;
};
// ttyACM0 to ttyACM15 become COM2 to COM17, ttyUSB0 to ttyUSB15 become COM18 to COM33, and ttyS0
// to ttyS31 become COM34 to COM65. A higher device number gets no COM number.
constexpr Block kBlocks[] = {{"ttyACM", 2, 16}, {"ttyUSB", 18, 16}, {"ttyS", 34, 32}};

std::map<int, QString> userEntries()
{
    std::map<int, QString> m;
    auto s = componentSettings();
    s->beginGroup(QStringLiteral("PortMap"));
    for (const QString &key : s->childKeys()) {
        bool ok = false;
        // Keys look like COM5. A key that is not a number once COM is removed, or that lies
        // outside 1 to MaxComNumber, is skipped.
        const int com = QString(key).remove(QStringLiteral("COM")).toInt(&ok);
        if (ok && com >= 1 && com <= PortMap::MaxComNumber)
            m[com] = s->value(key).toString();
    }
    return m;
}

std::map<int, PortEntry> allEntries()
{
    std::map<int, PortEntry> m;
    const QDir dev(QStringLiteral("/dev"));
    for (const Block &b : kBlocks) {
        const QString prefix = QString::fromLatin1(b.prefix);
        for (const QString &name : dev.entryList({prefix + u'*'}, QDir::System | QDir::Files)) {
            const int com = PortMap::defaultComNumber(dev.filePath(name));
            if (com > 0)
                m[com] = {com, dev.filePath(name), false};
        }
    }
    // Assignment order sets precedence: /dev devices first, then the emulator, then user entries.
    // Each layer overwrites the same number in the one before.
    m[PortMap::BuiltInEmulatorCom] = {PortMap::BuiltInEmulatorCom, PortMap::builtInEmulatorPath(), false};
    for (const auto &[com, path] : userEntries())
        m[com] = {com, path, true};
    return m;
}

} // namespace

int PortMap::defaultComNumber(const QString &devicePath)
{
    const QString name = QFileInfo(devicePath).fileName();
    for (const Block &b : kBlocks) {
        const QRegularExpression re(QStringLiteral("^%1(\\d+)$").arg(QLatin1String(b.prefix)));
        const auto match = re.match(name);
        if (match.hasMatch()) {
            const int n = match.captured(1).toInt();
            // ttyUSB3 matches the second block and gives 18 + 3 = COM21. ttyUSB16 lies past the
            // block's 16 devices and gives 0.
            return n < b.count ? b.firstCom + n : 0;
        }
    }
    return 0;
}

QString PortMap::pathFor(int comNumber)
{
    const auto m = allEntries();
    const auto it = m.find(comNumber);
    return it == m.end() ? QString() : it->second.path;
}

std::vector<PortEntry> PortMap::entries()
{
    std::vector<PortEntry> out;
    for (const auto &[com, e] : allEntries())
        out.push_back(e);
    return out;
}

void PortMap::setUserEntry(int comNumber, const QString &path)
{
    auto s = componentSettings();
    s->setValue(QStringLiteral("PortMap/COM%1").arg(comNumber), path);
}

void PortMap::removeUserEntry(int comNumber)
{
    auto s = componentSettings();
    s->remove(QStringLiteral("PortMap/COM%1").arg(comNumber));
}

int PortMap::registerPath(const QString &path, int from)
{
    const auto m = allEntries();
    // A path the user has already mapped keeps its number, so registering it again adds no
    // duplicate.
    for (const auto &[com, e] : m)
        if (e.user && e.path == path)
            return com;
    // Otherwise the first free number from from (at least 1) is stored as a user entry. The result
    // is 0 when no number up to MaxComNumber is free.
    for (int com = std::max(1, from); com <= MaxComNumber; ++com) {
        const auto it = m.find(com);
        if (it == m.end()) {
            setUserEntry(com, path);
            return com;
        }
    }
    return 0;
}

bool PortMap::isEmulatorPath(const QString &path)
{
    return path == builtInEmulatorPath() || path.startsWith(builtInEmulatorPath() + u':');
}

QString PortMap::emulatorStateFile(const QString &path)
{
    const qsizetype colon = path.indexOf(u':');
    // A path with a colon names its state file after the colon. The bare emulator path uses the
    // emulator's default state file.
    return colon < 0 ? builtInEmulator().defaultStateFile() : path.mid(colon + 1);
}

} // namespace kassio
