// The verifier: a register that kept its rules passes; each kind of damage to
// a state file (a counter, a receipt, a gap in the documents, the OFD queue)
// is named with the document or register it concerns; "kassio-emulator
// --verify" says so by its exit code and leaves the file as it was.
#include "EmulatorCalls.h"
#include "FnFixture.h"
#include "KassioTestEnv.h"

#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"
#include "emulator/History.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <sqlite3.h>

#include <functional>

using namespace emu;
using kassio::MethodId;
using kassio::PropId;
using emutest::money;
using emutest::props;
using emutest::run;

namespace {

// Changes a state file behind the register's back.
using Damage = std::function<void(const QString &file)>;

void sql(const QString &file, const char *statement)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, statement, nullptr, nullptr, &error);
    const QString why = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(why));
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

Q_DECLARE_METATYPE(Damage)

class TestVerifier : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }
    void init();
    void damageIsNamed_data();
    void damageIsNamed();
    void wornRegisterKeepsItsRules();
    void commandLine();

private:
    std::unique_ptr<KassioTestEnv> m_env;
    QString m_file;
};

// A register with two shifts of receipts of both generations after the
// fixture's six documents: 7-10 the first shift, 11-13 the second.
void TestVerifier::init()
{
    m_file = m_env->freshPath(QStringLiteral("verified.db"));
    EmulatedRegister reg(m_file);
    QVERIFY(fnfixture::FiscalizeRegister(reg));
    for (int shift = 0; shift < 2; ++shift) {
        QCOMPARE(run(reg, MethodId::OpenSession).resultCode, 0);
        QCOMPARE(run(reg, MethodId::Sale, props({{PropId::Price, money(12345)}, {PropId::Quantity, 2.0}, {PropId::Tax1, 1}})).resultCode, 0);
        QCOMPARE(run(reg, MethodId::CloseCheck, props({{PropId::Summ1, money(30000)}, {PropId::DiscountOnCheck, 3.0}})).resultCode, 0);
        QCOMPARE(run(reg, MethodId::FNOperation, props({{PropId::CheckType, 1}, {PropId::Price, money(999)}, {PropId::Quantity, 3.0},
                                                        {PropId::Tax1, 2}}))
                     .resultCode,
                 0);
        QCOMPARE(run(reg, MethodId::FNCloseCheckEx, props({{PropId::Summ2, money(2900)}, {PropId::RoundingSumm, 97}})).resultCode, 0);
        if (shift == 0)
            QCOMPARE(run(reg, MethodId::PrintReportWithCleaning).resultCode, 0);
    }
    QVERIFY2(emutest::violations(m_file).isEmpty(), qPrintable(emutest::violations(m_file)));
}

void TestVerifier::damageIsNamed_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("named");
    QTest::newRow("a shift total") << Damage([](const QString &f) { sql(f, "UPDATE registers SET value = value + 100 WHERE kind = 0 AND number = 4231"); })
                                   << "денежный регистр 4231";
    QTest::newRow("a non-clearable sum") << Damage([](const QString &f) { sql(f, "UPDATE registers SET value = 0 WHERE kind = 0 AND number = 4294"); })
                                         << "денежный регистр 4294";
    QTest::newRow("the shift's receipt count") << Damage([](const QString &f) { sql(f, "UPDATE registers SET value = 7 WHERE kind = 1 AND number = 116"); })
                                               << "операционный регистр 116";
    QTest::newRow("a receipt's total") << Damage([](const QString &f) {
        EmulatedRegister reg(f);
        QVERIFY(reg.modify([](RegisterState &s) {
            FiscalDrive fn = FiscalDrive::load(s, QDateTime::currentDateTime());
            FnDocument d = *fn.find(fn.lastDocumentNumber());
            d.setTag(kassio::tag::Total, QString::number(d.sum + 100));
            s.archive->insertDocument(d, true);
        }));
    }) << "документ 13";
    QTest::newRow("a gap in the documents") << Damage([](const QString &f) { sql(f, "DELETE FROM documents WHERE number = 4"); })
                                            << "документ 4";
    QTest::newRow("the OFD queue past the documents") << Damage([](const QString &f) {
        EmulatedRegister reg(f);
        QVERIFY(reg.modify([](RegisterState &s) {
            QJsonObject drive = s.section(QStringLiteral("fn"));
            drive.insert(QStringLiteral("confirmedUpTo"), 1000);
            s.setSection(QStringLiteral("fn"), drive);
        }));
    }) << "очередь ОФД";
}

void TestVerifier::damageIsNamed()
{
    QFETCH(Damage, damage);
    QFETCH(QString, named);
    damage(m_file);
    const QString found = emutest::violations(m_file);
    QVERIFY2(found.contains(named), qPrintable(found));
}

// A register with a history made in one go is one that made its receipts
// one by one: its counters are those its documents imply.
void TestVerifier::wornRegisterKeepsItsRules()
{
    EmulatedRegister reg(m_env->freshPath(QStringLiteral("worn.db")));
    History h;
    h.receipts = 600;
    h.shifts = 7;
    h.unsent = 25;
    QString why;
    QVERIFY2(writeHistory(reg, h, &why), qPrintable(why));
    QVERIFY2(emutest::violations(reg.stateFile()).isEmpty(), qPrintable(emutest::violations(reg.stateFile())));
    // 600 receipts of 100.00 in all; the last shift, still open, has 86 of them.
    const auto cash = [&](int n) {
        return emutest::output(run(reg, MethodId::GetCashRegEx, props({{PropId::RegisterNumber, n}})), PropId::ContentsOfCashRegister).toLongLong();
    };
    QCOMPARE(cash(4294), qint64(600) * 1000000);
    QCOMPARE(cash(4231), qint64(86) * 1000000);
    const auto sums = run(reg, MethodId::FNGetNonClearableSumm);
    QCOMPARE(emutest::output(sums, PropId::Summ1).toLongLong(), qint64(600) * 1000000);
}

void TestVerifier::commandLine()
{
    const auto verify = [&](QString &out) {
        QProcess p;
        p.start(QStringLiteral(KASSIO_EMULATOR_BIN), {QStringLiteral("--verify"), QStringLiteral("--state"), m_file});
        if (!p.waitForFinished(60000))
            return -1;
        out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    };
    // The file as it stands: its bytes and whether a log lies beside it.
    const auto files = [&] { return fileHash(m_file) + (QFile::exists(m_file + QStringLiteral("-wal")) ? "log" : ""); };
    QString out;
    const QByteArray before = files();
    QCOMPARE(verify(out), 0);
    QVERIFY2(out.contains(QStringLiteral("no violations")), qPrintable(out));
    QCOMPARE(files(), before);
    sql(m_file, "UPDATE registers SET value = value + 100 WHERE kind = 0 AND number = 4294");
    const QByteArray damaged = files();
    QVERIFY(damaged != before);
    QCOMPARE(verify(out), 1);
    QVERIFY2(out.contains(QStringLiteral("денежный регистр 4294")), qPrintable(out));
    QCOMPARE(files(), damaged);
    // A file that is not there is not made.
    m_file = m_env->path(QStringLiteral("missing.db"));
    QCOMPARE(verify(out), 1);
    QVERIFY(!QFile::exists(m_file));
}

QTEST_GUILESS_MAIN(TestVerifier)
#include "tst_verifier.moc"
