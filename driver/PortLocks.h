#pragma once
// Port locks every process on the computer sees: one file a port in the
// temporary folder, holding the owner's process id, host and a token of its
// own. A lock whose owner died is taken over. An administrator may take a
// lock away from a living owner (AdminUnlockPort); the owner then finds the
// file gone or another's and leaves it alone when it lets go, so the port's
// next owner keeps its lock.
//
// The print server of the remote mode is the computer whose port locks a
// driver takes on behalf of its programs: ServerConnect names it, LockPort
// then locks its port ComNumber, UnlockPort and the administrator's calls
// release them. Only this computer's print server can be reached; the locks
// are the same files a local LockPort takes, so both contend.

#include <QByteArray>
#include <QString>

#include <memory>

namespace kassio {

class PortLock
{
public:
    // The lock of the port named key, or none with the reason in description.
    static std::unique_ptr<PortLock> take(const QString &key, QString *description);
    // Lets go, unless the lock was taken away meanwhile.
    ~PortLock();
    PortLock(const PortLock &) = delete;
    PortLock &operator=(const PortLock &) = delete;

    // False once an administrator took the lock away.
    bool held() const;
    const QString &key() const { return m_key; }

    // Removes the port's lock whoever holds it; false when there was none.
    static bool adminUnlock(const QString &key);
    // Removes every port lock; the number removed.
    static int adminUnlockAll();

    // The key of a COM port's lock, the same in every process: the device
    // (or built-in emulator's state file) the number leads to.
    static QString comKey(int comNumber);
    // The lock file of a key.
    static QString filePath(const QString &key);

private:
    PortLock(QString key, QString path, QByteArray contents);

    QString m_key;
    QString m_path;
    QByteArray m_contents;
};

struct PrintServer {
    QString computer;
    int lockedCom = 0;
    std::unique_ptr<PortLock> lock;
};

// True when name is this computer (its host name, "localhost", ".", or a
// loopback address): the one print server that can be reached.
bool isThisComputer(const QString &name);

} // namespace kassio
