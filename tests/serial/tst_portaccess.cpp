// A port the user may not open: the reason names the group that owns the
// device file and how to join it. Run as root, the checks take the ids of
// "nobody" for the moment of the check, since root may open anything.
#include "driver/PortAccess.h"
#include "driver/ResultCodes.h"

#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

// Takes the effective ids of "nobody" (when root) for its lifetime.
class AsUnprivileged
{
public:
    AsUnprivileged()
    {
        if (::geteuid() != 0)
            return;
        m_switched = ::setegid(Nobody) == 0 && ::seteuid(Nobody) == 0;
    }
    ~AsUnprivileged()
    {
        if (m_switched) {
            [[maybe_unused]] const int u = ::seteuid(0);
            [[maybe_unused]] const int g = ::setegid(0);
        }
    }
    AsUnprivileged(const AsUnprivileged &) = delete;
    AsUnprivileged &operator=(const AsUnprivileged &) = delete;

private:
    bool m_switched = false;
};

QString groupName(gid_t gid)
{
    const struct group *g = ::getgrgid(gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(gid);
}

} // namespace

class TestPortAccess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void problemNamesTheGroup_data();
    void problemNamesTheGroup();
    void missingDeviceIsNoPermissionProblem();
    void descriptionOfTheCode();
};

void TestPortAccess::problemNamesTheGroup_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("dialoutGroup");
    QTest::addColumn<QString>("expected"); // part of the reason; empty: no problem
    QTest::newRow("open to all") << 0666 << false << QString();
    QTest::newRow("group dialout only") << 0660 << true << QStringLiteral("usermod -aG %1 $USER");
    QTest::newRow("no one but the owner") << 0600 << false << QStringLiteral("%1");
}

void TestPortAccess::problemNamesTheGroup()
{
    QFETCH(int, mode);
    QFETCH(bool, dialoutGroup);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString device = dir.filePath(QStringLiteral("ttyUSB0"));
    QFile file(device);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    gid_t gid = ::getegid();
    if (dialoutGroup && ::geteuid() == 0) {
        const struct group *dialout = ::getgrnam("dialout");
        if (!dialout)
            QSKIP("no dialout group on this system");
        gid = dialout->gr_gid;
        QVERIFY(::chown(QFile::encodeName(device).constData(), 0, gid) == 0);
    }
    // An unprivileged run owns the file: only mode 0 keeps it out.
    const bool root = ::geteuid() == 0;
    QVERIFY(::chmod(QFile::encodeName(device).constData(), static_cast<mode_t>(root || expected.isEmpty() ? mode : 0)) == 0);

    QString problem;
    {
        AsUnprivileged unprivileged;
        problem = PortAccessProblem(device);
    }
    if (expected.isEmpty()) {
        QCOMPARE(problem, QString());
        return;
    }
    QVERIFY2(problem.contains(device), qPrintable(problem));
    if (groupName(gid) == u"root")
        QVERIFY2(problem.contains(QStringLiteral("администратора")), qPrintable(problem));
    else
        QVERIFY2(problem.contains(expected.arg(groupName(gid))), qPrintable(problem));
}

void TestPortAccess::missingDeviceIsNoPermissionProblem()
{
    // A device that is not there is another failure, reported elsewhere.
    QCOMPARE(PortAccessProblem(QStringLiteral("/nonexistent/ttyGone")), QString());
}

void TestPortAccess::descriptionOfTheCode()
{
    QCOMPARE(kassio::linkErrorDescription(kassio::rc::PortNoPermission),
             QStringLiteral("Нет связи: нет прав на доступ к порту"));
}

QTEST_GUILESS_MAIN(TestPortAccess)
#include "tst_portaccess.moc"
