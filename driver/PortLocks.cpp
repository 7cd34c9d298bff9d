#include "driver/PortLocks.h"

#include "driver/PortMap.h"
#include "driver/ResultCodes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace kassio {

namespace {

const QString &filePrefix()
{
    static const QString prefix = QStringLiteral("kassio-port-");
    return prefix;
}

QString lockFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

qint64 ownProcessId()
{
    return QCoreApplication::applicationPid();
}

// The one place that asks the system whether a process lives.
bool processAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Owner {
    qint64 pid = 0;
    QString host;
};

// "pid\nhost\ntoken\n"; an unreadable file names no owner.
Owner ownerOf(const QByteArray &contents)
{
    const QList<QByteArray> parts = contents.split('\n');
    Owner owner;
    if (parts.size() >= 2) {
        owner.pid = parts[0].toLongLong();
        owner.host = QString::fromUtf8(parts[1]);
    }
    return owner;
}

// A lock left by a dead process of this computer. A file still being written
// (no owner yet) is not stale.
bool isStale(const QByteArray &contents)
{
    const Owner owner = ownerOf(contents);
    return owner.pid > 0 && owner.host == QSysInfo::machineHostName() && !processAlive(owner.pid);
}

// Removes the file only while it still holds contents: moved aside first, so
// a lock another process made meanwhile is put back rather than lost.
bool removeIfStill(const QString &path, const QByteArray &contents)
{
    const QString aside = path + u'.' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QFile::rename(path, aside))
        return false;
    if (readAll(aside) != contents) {
        QFile::rename(aside, path);
        return false;
    }
    QFile::remove(aside);
    return true;
}

} // namespace

QString PortLock::comKey(int comNumber)
{
    // Named by what the COM number leads to, as its link is: two programs
    // with emulators of their own on COM1 do not share a port.
    const QString path = PortMap::pathFor(comNumber);
    if (path.isEmpty())
        return QStringLiteral("com:%1").arg(comNumber);
    if (PortMap::isEmulatorPath(path))
        return QStringLiteral("emulator:") + PortMap::emulatorStateFile(path);
    return QStringLiteral("serial:") + path;
}

QString PortLock::filePath(const QString &key)
{
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(lockFolder()).filePath(filePrefix() + QLatin1String(name) + QStringLiteral(".lock"));
}

PortLock::PortLock(QString key, QString path, QByteArray contents)
    : m_key(std::move(key)), m_path(std::move(path)), m_contents(std::move(contents))
{
}

std::unique_ptr<PortLock> PortLock::take(const QString &key, QString *description)
{
    const QString path = filePath(key);
    const QByteArray contents = QByteArray::number(ownProcessId()) + '\n' + QSysInfo::machineHostName().toUtf8()
                                + '\n' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '\n';
    // Twice: once more after a dead owner's lock was cleared away.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const bool written = file.write(contents) == contents.size() && file.flush();
            file.close();
            if (!written) {
                QFile::remove(path);
                break;
            }
            return std::unique_ptr<PortLock>(new PortLock(key, path, contents));
        }
        if (!QFile::exists(path))
            break; // the folder cannot be written
        const QByteArray existing = readAll(path);
        if (!isStale(existing) || !removeIfStill(path, existing)) {
            const Owner owner = ownerOf(existing);
            *description = linkErrorDescription(rc::PortBusy) + QStringLiteral(": процесс %1").arg(owner.pid);
            if (!owner.host.isEmpty() && owner.host != QSysInfo::machineHostName())
                *description += QStringLiteral(" на %1").arg(owner.host);
            return nullptr;
        }
    }
    *description = QStringLiteral("Не удается создать файл блокировки порта: %1").arg(path);
    return nullptr;
}

PortLock::~PortLock()
{
    if (held())
        removeIfStill(m_path, m_contents);
}

bool PortLock::held() const
{
    return readAll(m_path) == m_contents;
}

bool PortLock::adminUnlock(const QString &key)
{
    return QFile::remove(filePath(key));
}

int PortLock::adminUnlockAll()
{
    QDir folder(lockFolder());
    int removed = 0;
    const QStringList files = folder.entryList({filePrefix() + QStringLiteral("*.lock")}, QDir::Files);
    for (const QString &name : files)
        removed += QFile::remove(folder.filePath(name)) ? 1 : 0;
    return removed;
}

bool isThisComputer(const QString &name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return false;
    if (n == u"." || n.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0
        || n.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(n);
    return !address.isNull() && address.isLoopback();
}

} // namespace kassio
