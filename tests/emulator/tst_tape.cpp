// The typed paper tape: every kind of record survives the state file, the
// tape keeps only its newest records, a tape table of an older file is taken
// over, and the printed form shows text with short markers for the rest.
#include "KassioTestEnv.h"

#include "emulator/EmulatedRegister.h"
#include "emulator/StateStore.h"
#include "emulator/model/Tape.h"

#include <QFile>
#include <QtTest>

#include <sqlite3.h>

using namespace emu;
using namespace emu::model;

// Lets TapeRecord be used as a column type in records_data and be fetched with QFETCH.
Q_DECLARE_METATYPE(emu::model::TapeRecord)

class TestTape : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }
    void records_data();
    void records();
    void oldestRecordsGo();
    void olderTapeTableIsTakenOver();

private:
    // Each call gives a path with no file left at it, so every test starts with an empty store.
    QString freshFile(const QString &name) const { return m_env->freshPath(name); }
    std::unique_ptr<KassioTestEnv> m_env;
};

void TestTape::records_data()
{
    QTest::addColumn<TapeRecord>("record");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("text") << TapeRecord(TapeText{Station::Receipt, 2, false, QStringLiteral("ИТОГ =100.00")})
                          << QStringList{QStringLiteral("ИТОГ =100.00")};
    QTest::newRow("wide on the journal") << TapeRecord(TapeText{Station::Journal, 1, true, QStringLiteral("КАССА")})
                                         << QStringList{QStringLiteral("КАССА")};
    QTest::newRow("slip check") << TapeRecord(TapeText{Station::SlipCheck, 2, false, QStringLiteral("СЛИП"), 24})
                                << QStringList{QStringLiteral("СЛИП")};
    // Two rows of bytes with width 12 print as one summary line, and the bytes themselves never
    // reach the text.
    QTest::newRow("raster") << TapeRecord(TapeRaster{Station::Receipt, 12, 2, 3, {QByteArray("\xF0\x0F", 2), QByteArray("\x00\xFF", 2)}})
                            << QStringList{QStringLiteral("[raster: 2 lines of 12 dots]")};
    QTest::newRow("barcode") << TapeRecord(TapeBarcode{Station::Slip, 1, 3, QStringLiteral("4601234567893"),
                                                       QJsonObject{{QStringLiteral("height"), 80}}, 0, {}})
                             << QStringList{QStringLiteral("[barcode 3: 4601234567893]")};
    // A barcode carrying its dot rows prints the same way as one without them.
    QTest::newRow("barcode with its dots")
        << TapeRecord(TapeBarcode{Station::Receipt, 4, 3, QStringLiteral("Проверка"), QJsonObject{{QStringLiteral("alignment"), 2}},
                                  12, {QByteArray("\xF0\x0F", 2), QByteArray("\x00\xFF", 2)}})
        << QStringList{QStringLiteral("[barcode 3: Проверка]")};
    // A feed of 3 prints three empty lines.
    QTest::newRow("feed") << TapeRecord(TapeFeed{Station::Slip, 3}) << QStringList{QString(), QString(), QString()};
    QTest::newRow("cut") << TapeRecord(TapeCut{true}) << QStringList{QStringLiteral("[cut: partial]")};
    QTest::newRow("document begins") << TapeRecord(TapeBoundary{true, QStringLiteral("КАССОВЫЙ ЧЕК")})
                                     << QStringList{QStringLiteral("[begin КАССОВЫЙ ЧЕК]")};
    QTest::newRow("document ends") << TapeRecord(TapeBoundary{false, QStringLiteral("КАССОВЫЙ ЧЕК")})
                                   << QStringList{QStringLiteral("[end КАССОВЫЙ ЧЕК]")};
}

// A record goes through the state file and comes back as it was, and prints
// as kassio-emulator --tape shows it.
void TestTape::records()
{
    QFETCH(TapeRecord, record);
    QFETCH(QStringList, printed);
    // The record is written inside a transaction, read back, and compared both as a typed record
    // and as printed text.
    StateStore store(freshFile(QStringLiteral("records.db")));
    QVERIFY2(store.isOpen(), qPrintable(store.lastError()));
    QVERIFY(store.begin());
    QVERIFY(store.appendTape(toLine(record)));
    QVERIFY(store.commit());
    const auto lines = store.tape();
    QCOMPARE(lines.size(), std::size_t(1));
    QVERIFY(toRecord(lines.front()) == record);
    QCOMPARE(printedLines(record), printed);
    // tapeText joins the printed lines of all records with newlines, so a feed of 3 gives two
    // newlines between three empty strings.
    QCOMPARE(tapeText(lines), printed.join(u'\n'));
}

void TestTape::oldestRecordsGo()
{
    StateStore store(freshFile(QStringLiteral("bounded.db")));
    // With a limit of 5, only records 8 to 12 of the 12 written remain.
    store.setTapeLimit(5);
    QVERIFY(store.begin());
    for (int i = 1; i <= 12; ++i)
        QVERIFY(store.appendTape(toLine(TapeText{Station::Receipt, 1, false, QString::number(i)})));
    QVERIFY(store.commit());
    QStringList texts;
    for (const TapeLine &l : store.tape())
        texts << l.text;
    QCOMPARE(texts, (QStringList{"8", "9", "10", "11", "12"}));
    // Reading on from a record gives what came after it.
    QCOMPARE(store.tape(store.tape().at(2).id).size(), std::size_t(2));
    // After a clear the bound still holds for new records.
    QVERIFY(store.begin());
    // The clear happens inside a transaction. After it, 7 cuts are written and only the 5 newest
    // stay, so the limit still applies after clearing.
    QVERIFY(store.clearTape());
    for (int i = 0; i < 7; ++i)
        QVERIFY(store.appendTape(toLine(TapeCut{})));
    QVERIFY(store.commit());
    QCOMPARE(store.tape().size(), std::size_t(5));
}

// A file whose tape table has no column for typed data keeps its lines and
// takes new records.
void TestTape::olderTapeTableIsTakenOver()
{
    // An older tape table is built with raw SQLite. It has station, kind, text and font columns
    // but no column for typed data.
    const QString path = freshFile(QStringLiteral("older.db"));
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db,
                          "CREATE TABLE tape (id INTEGER PRIMARY KEY AUTOINCREMENT, station TEXT NOT NULL,"
                          " kind TEXT NOT NULL, text TEXT NOT NULL, font INTEGER NOT NULL DEFAULT 0);"
                          "INSERT INTO tape (station, kind, text, font) VALUES ('receipt', 'text', 'старая', 1);"
                          "INSERT INTO tape (station, kind, text, font) VALUES ('receipt', 'feed', '2', 0);",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);

    // Opening the file through StateStore must take over the existing table rather than fail or
    // lose its rows.
    StateStore store(path);
    QVERIFY2(store.isOpen(), qPrintable(store.lastError()));
    QVERIFY(store.begin());
    QVERIFY(store.appendTape(toLine(TapeBarcode{Station::Receipt, 0, 1, QStringLiteral("123"), {}, 0, {}})));
    QVERIFY(store.commit());
    const auto lines = store.tape();
    QCOMPARE(lines.size(), std::size_t(3));
    // The row with font 1 comes back as a TapeText with that value, and the feed row's text "2"
    // comes back as a feed of 2.
    QVERIFY(toRecord(lines[0]) == TapeRecord(TapeText{Station::Receipt, 1, false, QStringLiteral("старая")}));
    QVERIFY(toRecord(lines[1]) == TapeRecord(TapeFeed{Station::Receipt, 2}));
    // The old text, the two empty lines from the feed, then the new barcode give "старая", "", ""
    // and the marker, joined with newlines.
    QCOMPARE(tapeText(lines), QStringLiteral("старая\n\n\n[barcode 1: 123]"));
}

QTEST_GUILESS_MAIN(TestTape)
#include "tst_tape.moc"
