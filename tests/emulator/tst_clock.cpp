// The register's clock: SetDate and SetTime take what the clock can hold
// (2000 to 2099) and refuse the rest with the register's code, leaving the
// clock as it was and still settable.
#include "EmulatorCalls.h"
#include "KassioTestEnv.h"

#include "emulator/EmulatedRegister.h"

#include <QtTest>

#include <limits>

using emutest::output;
using emutest::props;
using emutest::run;
using kassio::MethodId;
using kassio::PropId;

class TestClock : public QObject
{
    Q_OBJECT

private:
    KassioTestEnv m_env;

    static QDate shownDate(emu::EmulatedRegister &reg)
    {
        return output(run(reg, MethodId::GetECRStatus), PropId::Date).toDateTime().date();
    }

private slots:
    void dates_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("result");
        QTest::newRow("first day") << QDateTime(QDate(2000, 1, 1), QTime(0, 0)) << 0;
        QTest::newRow("last day") << QDateTime(QDate(2099, 12, 31), QTime(0, 0)) << 0;
        QTest::newRow("day before") << QDateTime(QDate(1999, 12, 31), QTime(0, 0)) << 51;
        QTest::newRow("day after") << QDateTime(QDate(2100, 1, 1), QTime(0, 0)) << 51;
        QTest::newRow("year 1") << QDateTime(QDate(1, 1, 1), QTime(0, 0)) << 51;
        QTest::newRow("year 9999") << QDateTime(QDate(9999, 12, 31), QTime(0, 0)) << 51;
        QTest::newRow("largest time") << QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::max()) << 51;
    }
    void dates()
    {
        QFETCH(QDateTime, date);
        QFETCH(int, result);
        emu::EmulatedRegister reg(m_env.freshPath(QStringLiteral("clock.db")));
        const QDate before = shownDate(reg);
        QCOMPARE(run(reg, MethodId::SetDate, props({{PropId::Date, date}})).resultCode, result);
        QCOMPARE(shownDate(reg), result == 0 ? date.date() : before);
        // Whatever came before, the clock still takes a date and a time.
        const QDate day(2031, 5, 17);
        QCOMPARE(run(reg, MethodId::SetDate, props({{PropId::Date, QDateTime(day, QTime(0, 0))}})).resultCode, 0);
        QCOMPARE(run(reg, MethodId::SetTime, props({{PropId::Time, QDateTime(day, QTime(23, 59, 0))}})).resultCode, 0);
        const QDateTime shown = output(run(reg, MethodId::GetECRStatus), PropId::Time).toDateTime();
        QVERIFY2(shown.date() == day || shown.date() == day.addDays(1), qPrintable(shown.toString(Qt::ISODate)));
    }

    // A clock an older version let run out of range shows nothing; setting
    // the date brings it back.
    void clockOutOfRangeIsSetAgain()
    {
        emu::EmulatedRegister reg(m_env.freshPath(QStringLiteral("broken.db")));
        QVERIFY(reg.setClockOffset(std::numeric_limits<qint64>::max()));
        const QDate day(2040, 2, 29);
        QCOMPARE(run(reg, MethodId::SetDate, props({{PropId::Date, QDateTime(day, QTime(0, 0))}})).resultCode, 0);
        QCOMPARE(shownDate(reg), day);
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
