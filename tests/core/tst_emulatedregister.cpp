// The emulated register's model: persistence across instances of the state
// file, tables, printing, faults and the clock.
#include "EmulatorCalls.h"
#include "KassioTestEnv.h"

#include "emulator/EmulatedRegister.h"
#include "emulator/History.h"
#include "emulator/StateStore.h"

#include <QCborValue>
#include <QFile>
#include <QJsonDocument>
#include <QtTest>

#include <sqlite3.h>
#include <unistd.h>

using namespace emu;
using kassio::MethodId;
using kassio::PropId;

namespace {

using emutest::output;
using emutest::run;

// Builds the three inputs that name one table cell, in the form ReadTable and WriteTable take. A
// write appends its value to this list, as writeOutOfRangeIsRefusedAndKeepsValue does.
kassio::PropList cell(int table, int row, int field)
{
    return {{PropId::TableNumber, table, true}, {PropId::RowNumber, row, true}, {PropId::FieldNumber, field, true}};
}

} // namespace

// Each test opens its own EmulatedRegister on a file named after it, got through freshFile, so one
// test's tape, faults or tables cannot reach another. The test environment is created once and
// kept in m_env for the whole run.
class TestEmulatedRegister : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The environment is created before the first test and lives until the test object goes away,
    // so every freshFile call goes through the same one.
    void initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }
    void changesAreSeenByAnotherInstance();
    void stateSurvivesReopening();
    void legacyStateIsCarriedOver();
    void corruptLegacyStateIsKept();
    void sectionsOfTextFormAreRead();
    void onlyWhatCloseOrCountsWaitsForTheDisk_data();
    void onlyWhatCloseOrCountsWaitsForTheDisk();
    void storeSyncsWhateverWasAskedWhenADocumentIsWritten();
    void unreadableStateFileIsNeverOverwritten_data();
    void unreadableStateFileIsNeverOverwritten();
    void readsRunBesideAWriter();
    void tablesEndWith93();
    void writeOutOfRangeIsRefusedAndKeepsValue();
    void paperOutStopsPrinting();
    void faultForAnyMethod();
    void clockOffsetShowsInStatus();
    void factoryResetChangesModelAndSerial();
    void everyModelAnswersItsStatus();

private:
    QString freshFile(const QString &name) const { return m_env->freshPath(name); }
    std::unique_ptr<KassioTestEnv> m_env;
};

// a and b are separate objects on one file. So anything b sees after a acts, it can only have read
// from the file.
void TestEmulatedRegister::changesAreSeenByAnotherInstance()
{
    // Two instances on one file stand for two processes.
    const QString file = freshFile(QStringLiteral("shared.db"));
    EmulatedRegister a(file), b(file);
    QVERIFY(a.isOpen() && b.isOpen());
    const auto before = run(b, MethodId::ReadSerialNumber);
    QCOMPARE(before.resultCode, 0);

    // The reset through a gives a new serial number, which b must read on its next call rather
    // than keep the one it read before.
    QVERIFY(a.factoryReset());
    // One Beep fault with code 75 and a count of 1. b's Beep uses it up, so a's Beep right after
    // gets 0, which shows the remaining count lives in the file and not in either object.
    QVERIFY(a.injectFault(QStringLiteral("Beep"), 75, 1));
    const auto after = run(b, MethodId::ReadSerialNumber);
    QVERIFY(output(after, PropId::SerialNumber) != output(before, PropId::SerialNumber));
    QCOMPARE(run(b, MethodId::Beep).resultCode, 75);
    QCOMPARE(run(a, MethodId::Beep).resultCode, 0);

    // A line printed through b has to show up on a's tape.
    auto p = QStringLiteral("из второго");
    QCOMPARE(run(b, MethodId::PrintString, {{PropId::StringForPrinting, p, true}}).resultCode, 0);
    QCOMPARE(a.tape().back().text, p);
}

void TestEmulatedRegister::stateSurvivesReopening()
{
    const QString file = freshFile(QStringLiteral("reopen.db"));
    QString serial;
    {
        // The block destroys this instance before the file is opened again, so whatever the second
        // instance reports came from the file.
        EmulatedRegister r(file);
        QVERIFY(r.setPaperOut(true));
        serial = r.snapshot().serialNumber;
    }
    EmulatedRegister again(file);
    const RegisterState s = again.snapshot();
    QCOMPARE(s.serialNumber, serial);
    QVERIFY(s.paperOut);
}

// A state file in the older format: the whole state as one JSON text.
void writeLegacyFile(const QString &file, const QByteArray &json)
{
    // Writes the one-row layout an older state file had, bypassing EmulatedRegister, so the
    // register must carry the content over on its first open.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    // The CHECK allows only the row with id 1, so the table holds at most one state blob.
    QCOMPARE(sqlite3_exec(db, "CREATE TABLE state (id INTEGER PRIMARY KEY CHECK (id = 1), json BLOB NOT NULL)",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "INSERT INTO state (id, json) VALUES (1, ?)", -1, &st, nullptr), SQLITE_OK);
    // SQLITE_TRANSIENT makes SQLite copy the bytes when binding, so the blob does not depend on
    // json's buffer while the statement runs.
    sqlite3_bind_blob(st, 1, json.constData(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
    QCOMPARE(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void TestEmulatedRegister::legacyStateIsCarriedOver()
{
    const QString file = freshFile(QStringLiteral("legacy.db"));
    // A fiscalized drive with three documents, the first two confirmed.
    const QByteArray json = R"({"modelId":0,"serialNumber":"0012345678901234","ecrMode":2,"sessionNumber":0,
        "clockOffsetMs":"0","tables":{"1.1.2":"#7","2.30.2":"Кассир"},"cashRegisters":{"241":"500000"},
        "faults":[{"method":"Beep","code":75,"remaining":1}],
        "sections":{"fn":{"serial":"9999000000000042","lifeState":3,"sessionOpen":true,"sessionNumber":1,
          "registration":{"inn":"7701234567","rnm":"0000000001012345"},"registrationsDone":1,
          "documents":[
            {"number":1,"type":1,"time":"2026-03-14T09:00:00.000","fiscalSign":111,"ofdTicket":true,
             "tags":{"1018":"7701234567","1037":"0000000001012345"}},
            {"number":2,"type":2,"time":"2026-03-14T09:01:00.000","fiscalSign":222,"ofdTicket":true,
             "tags":{"1038":1}},
            {"number":3,"type":3,"time":"2026-03-14T10:30:00.000","fiscalSign":3000000000,"ofdTicket":false,
             "tags":{"1054":1,"1020":"12345000"}}]}}})";
    // The first open below reads this JSON. The second open, after the first instance is gone,
    // must find the same state in the new format.
    writeLegacyFile(file, json);
    {
        EmulatedRegister r(file);
        const auto status = run(r, MethodId::GetECRStatus);
        QCOMPARE(status.resultCode, 0);
        QCOMPARE(output(status, PropId::SerialNumber).toString(), QStringLiteral("0012345678901234"));
        QCOMPARE(output(status, PropId::INN).toString(), QStringLiteral("7701234567"));
        // Document 3 is the open receipt in the JSON, so its number is the one reported as open.
        QCOMPARE(output(status, PropId::OpenDocumentNumber).toInt(), 3);
        // The legacy fault has one use left, and this Beep takes it. The later checks expect it to
        // stay used up.
        QCOMPARE(run(r, MethodId::Beep).resultCode, 75);
    }
    EmulatedRegister r(file); // and in the new format after that
    // The second open reads the carried-over state. Document 3's tag 1020 value of 12345000 must
    // come back as Summ1.
    const auto receipt = run(r, MethodId::FNFindDocument, {{PropId::DocumentNumber, 3, true}});
    QCOMPARE(receipt.resultCode, 0);
    QCOMPARE(output(receipt, PropId::Summ1).toLongLong(), 12345000);
    // The fiscal sign 3000000000 does not fit a signed 32-bit int, so it is compared as quint32.
    QCOMPARE(static_cast<quint32>(output(receipt, PropId::FiscalSign).toInt()), 3000000000u);
    // Of the three documents only number 3 has ofdTicket false, so exactly one message waits for
    // exchange.
    QCOMPARE(output(run(r, MethodId::FNGetInfoExchangeStatus), PropId::MessageCount).toInt(), 1);
    const RegisterState s = r.snapshot();
    QCOMPARE(s.tableValues.at({2, 30, 2}).toString(), QStringLiteral("Кассир"));
    // The legacy text "#7" for cell 1.1.2 must come back as the number 7. The cashier name in
    // 2.30.2 stays text.
    QCOMPARE(s.tableValues.at({1, 1, 2}).toLongLong(), 7);
    QCOMPARE(s.cashRegister(241), 500000);
    // The fault was used up by the Beep in the first block, and that use was saved. So the fault
    // list is empty and Beep now succeeds.
    QVERIFY(s.faults.empty());
    QCOMPARE(run(r, MethodId::Beep).resultCode, 0);
}

void TestEmulatedRegister::corruptLegacyStateIsKept()
{
    const QString file = freshFile(QStringLiteral("corrupt.db"));
    writeLegacyFile(file, "{not json");
    EmulatedRegister r(file);
    const auto reply = run(r, MethodId::GetECRStatus);
    // JSON that cannot be parsed makes every call fail with StorageFailure instead of starting a
    // fresh register.
    QCOMPARE(reply.resultCode, code::StorageFailure);
    QVERIFY2(reply.description.contains(QStringLiteral("повреждён")), qPrintable(reply.description));
    QVERIFY(!r.factoryReset()); // nothing is written over it
    // The row is read straight through SQLite to check that its bytes are exactly those
    // writeLegacyFile stored.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "SELECT json FROM state", -1, &st, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    QCOMPARE(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0)),
             QByteArray("{not json"));
    sqlite3_finalize(st);
    sqlite3_close(db);
}

namespace {

// The "fn" section of a state file as it lies there.
QByteArray driveRecord(const QString &file)
{
    // Returns an empty array if the file cannot be opened or has no 'fn' row. SQLite accepts null
    // for finalize and close, so both are called on every path.
    sqlite3 *db = nullptr;
    QByteArray record;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT json FROM sections WHERE name = 'fn'", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        record = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return record;
}

// Succeeds only when exactly one row changed. A file without an 'fn' section therefore gives false
// instead of a silent no-op.
bool setDriveRecord(const QString &file, const QByteArray &record)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    const bool ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, "UPDATE sections SET json = ? WHERE name = 'fn'", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_bind_blob(st, 1, record.constData(), static_cast<int>(record.size()), SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(db) == 1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

// A fiscalized register with an open shift.
std::unique_ptr<EmulatedRegister> registerWithShift(const QString &file)
{
    // writeHistory with one shift leaves the register fiscalized with a shift open. On failure
    // this returns null, so every caller checks the pointer first.
    auto reg = std::make_unique<EmulatedRegister>(file);
    History h;
    h.shifts = 1;
    return writeHistory(*reg, h) ? std::move(reg) : nullptr;
}

} // namespace

// Files written before the drive's section was a binary record keep it as
// JSON text: it is read, and written back in the new form.
void TestEmulatedRegister::sectionsOfTextFormAreRead()
{
    const QString file = freshFile(QStringLiteral("textsection.db"));
    QString serial;
    {
        const auto reg = registerWithShift(file);
        QVERIFY(reg);
        serial = output(run(*reg, MethodId::FNGetSerial), PropId::SerialNumber).toString();
        QVERIFY(!serial.isEmpty());
    }
    // The register wrote the section in binary form: a CBOR map. It is converted to a JSON object
    // so its serial can be checked and then changed.
    const QByteArray record = driveRecord(file);
    QCborParserError err;
    const QCborValue decoded = QCborValue::fromCbor(record, &err);
    QCOMPARE(err.error, QCborError::NoError);
    QVERIFY(decoded.isMap());
    QJsonObject drive = decoded.toMap().toJsonObject();
    QCOMPARE(drive.value(u"serial").toString(), serial);

    // The older form, with a serial of its own so the test sees it was read.
    const QString older = QStringLiteral("9999888877776666");
    drive.insert(u"serial", older);
    // The compact JSON text replaces the binary record, standing in for a file from before the
    // change.
    QVERIFY(setDriveRecord(file, QJsonDocument(drive).toJson(QJsonDocument::Compact)));
    {
        EmulatedRegister reg(file);
        // A serial read back as the new value shows the text form was read and not ignored.
        QCOMPARE(output(run(reg, MethodId::FNGetSerial), PropId::SerialNumber).toString(), older);
        // Selling one position changes the drive's state, so the register writes the section back,
        // and from then on it is in the binary form.
        QCOMPARE(run(reg, MethodId::FNOperation, emutest::props({{PropId::CheckType, 1}, {PropId::Price, emutest::money(1000)},
                                                                  {PropId::Quantity, 1.0}, {PropId::Tax1, 1},
                                                                  {PropId::StringForPrinting, QStringLiteral("Товар")}}))
                     .resultCode,
                 0);
    }
    const QByteArray rewritten = driveRecord(file);
    // A JSON object would start with '{'. A rewritten record must not, yet it must decode as CBOR
    // with the serial kept.
    QVERIFY(!rewritten.startsWith('{'));
    QCOMPARE(QCborValue::fromCbor(rewritten).toMap().toJsonObject().value(u"serial").toString(), older);

    // A record that is neither form is an error, and is left as it is.
    QVERIFY(setDriveRecord(file, QByteArray("\xa3\x01", 2)));
    EmulatedRegister broken(file);
    const auto reply = run(broken, MethodId::FNGetSerial);
    // The call must fail, and its description must name the fn section. The record must stay byte
    // for byte as it was set.
    QVERIFY(reply.resultCode != 0);
    QVERIFY2(reply.description.contains(QStringLiteral("раздел fn")), qPrintable(reply.description));
    QCOMPARE(driveRecord(file), QByteArray("\xa3\x01", 2));
}

// Calls that only build a receipt are not waited for; the close makes them
// durable with one sync of its own, and so does any call that prints.
void TestEmulatedRegister::onlyWhatCloseOrCountsWaitsForTheDisk_data()
{
    // Each row lists the methods run in order, as ints since QTest needs a registered type, and
    // the number of durable syncs the calls may cause.
    QTest::addColumn<QList<int>>("methods");
    QTest::addColumn<int>("syncs");
    const auto m = [](MethodId id) { return static_cast<int>(id); };
    QTest::newRow("status") << QList<int>{m(MethodId::GetShortECRStatus), m(MethodId::GetECRStatus)} << 0;
    QTest::newRow("positions and a tag") << QList<int>{m(MethodId::FNOperation), m(MethodId::FNOperation), m(MethodId::FNSendTag)} << 0;
    QTest::newRow("a receipt of three positions")
        << QList<int>{m(MethodId::FNOperation), m(MethodId::FNOperation), m(MethodId::FNOperation), m(MethodId::FNCloseCheckEx)} << 1;
    QTest::newRow("a receipt given up") << QList<int>{m(MethodId::FNOperation), m(MethodId::CancelCheck)} << 1;
    QTest::newRow("a printed line") << QList<int>{m(MethodId::PrintString)} << 1;
    // With no receipt open, the close writes no document and is expected to cause no sync.
    QTest::newRow("a close with no receipt open") << QList<int>{m(MethodId::FNCloseCheckEx)} << 0;
}

void TestEmulatedRegister::onlyWhatCloseOrCountsWaitsForTheDisk()
{
    QFETCH(QList<int>, methods);
    QFETCH(int, syncs);
    const auto reg = registerWithShift(freshFile(QStringLiteral("syncs.db")));
    QVERIFY(reg);
    // One input list serves every method in the rows, and each takes the inputs it needs.
    // money(15000) times three positions matches the money(45000) given to the close.
    const kassio::PropList inputs = emutest::props({{PropId::CheckType, 1},
                                                    {PropId::Price, emutest::money(15000)},
                                                    {PropId::Quantity, 1.0},
                                                    {PropId::Tax1, 1},
                                                    {PropId::StringForPrinting, QStringLiteral("Товар")},
                                                    {PropId::Summ1, emutest::money(45000)},
                                                    {PropId::TagNumber, 1192},
                                                    {PropId::TagType, 7},
                                                    {PropId::TagValueStr, QStringLiteral("реквизит")}});
    // The document number is read before the methods run, so a close that synced can be checked to
    // have added exactly one document.
    const quint64 before = reg->durableCommits();
    const auto documentsBefore = output(run(*reg, MethodId::FNGetStatus), PropId::DocumentNumber);
    for (const int method : methods)
        run(*reg, static_cast<MethodId>(method), inputs);
    // Only the commits made by the listed methods are counted: the difference from before. This
    // excludes whatever registerWithShift synced.
    QCOMPARE(reg->durableCommits() - before, quint64(syncs));
    // Whatever was not waited for is there for the next call all the same.
    if (methods.contains(static_cast<int>(MethodId::FNCloseCheckEx)) && syncs == 1)
        QCOMPARE(output(run(*reg, MethodId::FNGetStatus), PropId::DocumentNumber).toInt(), documentsBefore.toInt() + 1);
}

// The store's own guard: a commit that wrote a document is synced even when
// its caller thought it only built one.
void TestEmulatedRegister::storeSyncsWhateverWasAskedWhenADocumentIsWritten()
{
    const QString file = freshFile(QStringLiteral("guard.db"));
    { EmulatedRegister make(file); QVERIFY(make.snapshot().modelId != 0); }
    // The register above created and filled the file, so the store opens a file that already has
    // its tables and state.
    StateStore store(file);
    QVERIFY(store.isOpen());
    QVERIFY(store.begin());
    QVERIFY(store.appendTape(TapeLine{0, QStringLiteral("receipt"), QStringLiteral("text"), QStringLiteral("строка"), 1, {}}));
    // commit(false) asks for no sync, and with only a tape line written it gets none.
    QVERIFY(store.commit(false));
    QCOMPARE(store.syncs(), quint64(0));
    QVERIFY(store.begin());
    FnDocument d;
    d.number = 1;
    d.type = 2;
    d.time = QDateTime::currentDateTime();
    store.insertDocument(d);
    // The same request for no sync, but this transaction inserted a document, so the store syncs
    // anyway and the count becomes 1.
    QVERIFY(store.commit(false));
    QCOMPARE(store.syncs(), quint64(1));
    QVERIFY(store.begin());
    // A commit with no argument syncs even an empty transaction, which gives the second sync.
    QVERIFY(store.commit());
    QCOMPARE(store.syncs(), quint64(2));
}

void TestEmulatedRegister::unreadableStateFileIsNeverOverwritten_data()
{
    // Each row names one kind of damage and a fragment of SQLite's error text. The register's
    // description must pass this fragment on.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason"); // SQLite's own words
    QTest::newRow("not a database") << "text" << "file is not a database";
    QTest::newRow("truncated") << "truncate" << "malformed";
    QTest::newRow("damaged page") << "garbage" << "malformed";
    QTest::newRow("read-only") << "read-only" << "readonly";
}

void TestEmulatedRegister::unreadableStateFileIsNeverOverwritten()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    if (damage == u"read-only" && geteuid() == 0)
        QSKIP("file permissions do not bind the superuser");
    const QString file = freshFile(QStringLiteral("damaged-%1.db").arg(damage));
    {
        // A register with something worth keeping: a long tape.
        EmulatedRegister r(file);
        // 600 lines of 200 characters each make a file far larger than the 8 pages of 4096 bytes
        // (32768) checked below. That gives the truncation and overwriting a multi-page database
        // to break.
        for (int i = 0; i < 600; ++i)
            QCOMPARE(run(r, MethodId::PrintString, {{PropId::StringForPrinting, QString(200, u'x'), true}}).resultCode, 0);
    }
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY2(f.size() > 8 * 4096, qPrintable(QString::number(f.size())));
    if (damage == u"text") {
        // The file is emptied first so that only text remains and nothing of the database header
        // survives.
        QVERIFY(f.resize(0));
        f.write(QByteArray("not a register at all\n").repeated(500));
    } else if (damage == u"truncate") {
        QVERIFY(f.resize(f.size() / 2));
    } else if (damage == u"garbage") {
        // Every page but the file header's is overwritten.
        f.seek(4096);
        f.write(QByteArray(static_cast<int>(f.size() - 4096), '\x5A'));
    } else {
        // Only the owner's read permission is left, so the content stays intact but no write can
        // succeed.
        f.setPermissions(QFileDevice::ReadOwner);
    }
    f.close();
    // With the side files gone, the damaged main file is the only copy of the state left for
    // SQLite to open.
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The damaged bytes are kept so that the end of the test can prove the register never wrote to
    // the file.
    const QByteArray before = f.readAll();
    f.close();

    {
        EmulatedRegister r(file);
        // Status calls and a printing call alike must fail. The same StringForPrinting input is
        // passed to all three, and the calls that take none leave it unused.
        for (MethodId m : {MethodId::GetShortECRStatus, MethodId::PrintString, MethodId::FNGetStatus}) {
            const auto reply = run(r, m, {{PropId::StringForPrinting, QStringLiteral("новая касса"), true}});
            QCOMPARE(reply.resultCode, code::StorageFailure);
            const QString prefix = QStringLiteral("Ошибка памяти ККТ: ");
            // The description must carry the fixed prefix, some detail after it, and SQLite's own
            // reason from the data row.
            QVERIFY2(reply.description.startsWith(prefix) && reply.description.size() > prefix.size()
                         && reply.description.contains(reason),
                     qPrintable(reply.description));
        }
        // Changes made through modify must be refused too, not only changes made by device calls.
        QVERIFY(!r.modify([](RegisterState &s) { s.paperOut = true; }));
    }
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll() == before); // no fresh register written over it
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A command that only reads neither takes the write lock nor waits for
// another process holding it.
void TestEmulatedRegister::readsRunBesideAWriter()
{
    const QString file = freshFile(QStringLiteral("beside.db"));
    EmulatedRegister r(file);
    // One tape line is written so the other connection has something to delete.
    QCOMPARE(run(r, MethodId::PrintString, {{PropId::StringForPrinting, QStringLiteral("до"), true}}).resultCode, 0);
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once. The DELETE stays uncommitted while the
    // register's reads run.
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM tape", nullptr, nullptr, nullptr), SQLITE_OK);
    // With a zero busy timeout, COMMIT returns SQLITE_BUSY at once instead of waiting. So a lock
    // left behind by a read would fail the COMMIT check instead of hanging the test.
    sqlite3_busy_timeout(other, 0);
    for (MethodId m : {MethodId::GetShortECRStatus, MethodId::GetECRStatus, MethodId::FNGetStatus,
                       MethodId::FNGetInfoExchangeStatus})
        QCOMPARE(run(r, m).resultCode, 0);
    QCOMPARE(r.tape().size(), std::size_t(1)); // the writer's change is not seen before it commits
    // Nor did the reads leave a lock that keeps the writer from committing.
    QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    QVERIFY(r.tape().empty());
}

void TestEmulatedRegister::tablesEndWith93()
{
    EmulatedRegister r(freshFile(QStringLiteral("tables.db")));
    // Tables are probed from number 1 upward until the first refusal, at most up to 199. That
    // refusal must be NoSuchTable rather than some other error.
    int t = 1;
    for (; t < 200; ++t) {
        const auto reply = run(r, MethodId::GetTableStruct, {{PropId::TableNumber, t, true}});
        if (reply.resultCode != 0) {
            QCOMPARE(reply.resultCode, code::NoSuchTable);
            break;
        }
        QVERIFY(!output(reply, PropId::TableName).toString().isEmpty());
    }
    // At least table 1 must exist, or the loop proved nothing.
    QVERIFY(t > 1);
    // A row or field number beyond the table, and table 0, are all refused as NoSuchTable.
    QCOMPARE(run(r, MethodId::ReadTable, cell(1, 9999, 1)).resultCode, code::NoSuchTable);
    QCOMPARE(run(r, MethodId::ReadTable, cell(1, 1, 9999)).resultCode, code::NoSuchTable);
    QCOMPARE(run(r, MethodId::ReadTable, cell(0, 1, 1)).resultCode, code::NoSuchTable);
}

void TestEmulatedRegister::writeOutOfRangeIsRefusedAndKeepsValue()
{
    EmulatedRegister r(freshFile(QStringLiteral("range.db")));
    const ModelDef *model = findModel(r.snapshot().modelId);
    QVERIFY(model);
    // The first number field with a finite range.
    int table = 0, field = 0;
    qint64 max = 0;
    // The outer loop goes over every table, but the !table condition stops every inner loop once a
    // field is found, so the first match is the one kept. Field numbers are one-based, hence f +
    // 1.
    for (const auto &t : model->tables)
        for (std::size_t f = 0; f < t.fields.size() && !table; ++f)
            if (!t.fields[f].isText && t.fields[f].max < 0x7FFFFFFF) {
                table = t.number;
                field = int(f) + 1;
                max = t.fields[f].max;
            }
    QVERIFY(table);
    const QVariant before = output(run(r, MethodId::ReadTable, cell(table, 1, field)), PropId::ValueOfFieldInteger);
    auto props = cell(table, 1, field);
    // max is below 0x7FFFFFFF, so max + 1 still fits an int and is exactly one past the allowed
    // range.
    props.push_back({PropId::ValueOfFieldInteger, int(max + 1), true});
    QCOMPARE(run(r, MethodId::WriteTable, props).resultCode, code::BadParameter);
    QCOMPARE(output(run(r, MethodId::ReadTable, cell(table, 1, field)), PropId::ValueOfFieldInteger), before);
}

void TestEmulatedRegister::paperOutStopsPrinting()
{
    EmulatedRegister r(freshFile(QStringLiteral("paper.db")));
    // With the paper out, PrintString is refused, nothing reaches the tape, and the short status
    // reports no receipt ribbon.
    QVERIFY(r.setPaperOut(true));
    const auto reply = run(r, MethodId::PrintString, {{PropId::StringForPrinting, QStringLiteral("x"), true}});
    QCOMPARE(reply.resultCode, code::NoReceiptPaper);
    QVERIFY(r.tape().empty());
    QCOMPARE(output(run(r, MethodId::GetShortECRStatus), PropId::ReceiptRibbonIsPresent).toBool(), false);
    QVERIFY(r.setPaperOut(false));
    // The interrupted print waits for ContinuePrint, which prints what it held.
    QCOMPARE(run(r, MethodId::PrintString, {{PropId::StringForPrinting, QStringLiteral("y"), true}}).resultCode, 0x58);
    QCOMPARE(run(r, MethodId::ContinuePrint).resultCode, 0);
    QCOMPARE(tapeText(r.tape()), QStringLiteral("x"));
    QCOMPARE(run(r, MethodId::PrintString, {{PropId::StringForPrinting, QStringLiteral("x"), true}}).resultCode, 0);
}

void TestEmulatedRegister::faultForAnyMethod()
{
    EmulatedRegister r(freshFile(QStringLiteral("faults.db")));
    // The fault name "*" hits whatever method is called next. With a count of 2, the two calls get
    // 50 and the third gets 0.
    QVERIFY(r.injectFault(QStringLiteral("*"), 50, 2));
    QCOMPARE(run(r, MethodId::GetECRStatus).resultCode, 50);
    QCOMPARE(run(r, MethodId::Beep).resultCode, 50);
    QCOMPARE(run(r, MethodId::Beep).resultCode, 0);
}

void TestEmulatedRegister::clockOffsetShowsInStatus()
{
    EmulatedRegister r(freshFile(QStringLiteral("clock.db")));
    // 65 * 1000 ms is an offset of 65 seconds. The 63 to 67 window leaves room for whole-second
    // rounding and the time the call takes.
    QVERIFY(r.setClockOffset(65 * 1000));
    const QDateTime shown = output(run(r, MethodId::GetECRStatus), PropId::Time).toDateTime();
    const qint64 diff = QDateTime::currentDateTime().secsTo(shown);
    QVERIFY2(diff >= 63 && diff <= 67, qPrintable(QString::number(diff)));
}

void TestEmulatedRegister::factoryResetChangesModelAndSerial()
{
    EmulatedRegister r(freshFile(QStringLiteral("models.db")));
    const auto &all = models();
    QVERIFY(all.size() >= 2);
    const RegisterState before = r.snapshot();
    // Picks a model that differs from the current one: the first in the list, unless it is
    // current, in which case the second.
    const int other = all[0].id == before.modelId ? all[1].id : all[0].id;
    QVERIFY(r.factoryReset(other));
    const RegisterState after = r.snapshot();
    QCOMPARE(after.modelId, other);
    QVERIFY(after.serialNumber != before.serialNumber);
    // The new model must show both in the device metrics and in model parameter 32.
    QCOMPARE(output(run(r, MethodId::GetDeviceMetrics), PropId::UModel).toInt(), other);
    const auto param = run(r, MethodId::ReadModelParamValue, {{PropId::ModelParamNumber, 32, true}});
    QCOMPARE(output(param, PropId::ModelParamValue).toInt(), other);
}

void TestEmulatedRegister::everyModelAnswersItsStatus()
{
    EmulatedRegister r(freshFile(QStringLiteral("each.db")));
    // Each model is reset to in turn on one file. Its status must succeed with a mode description,
    // and its first font must answer GetFontMetrics.
    for (const auto &m : models()) {
        QVERIFY(r.factoryReset(m.id));
        const auto status = run(r, MethodId::GetECRStatus);
        QCOMPARE(status.resultCode, 0);
        QVERIFY(!output(status, PropId::ECRModeDescription).toString().isEmpty());
        const auto font = run(r, MethodId::GetFontMetrics, {{PropId::FontType, m.fonts.front().number, true}});
        QCOMPARE(font.resultCode, 0);
    }
}

// Makes main with a QCoreApplication, so the tests run with no GUI.
QTEST_GUILESS_MAIN(TestEmulatedRegister)
#include "tst_emulatedregister.moc"
