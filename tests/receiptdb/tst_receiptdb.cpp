// "БД чеков" and "Контрольная лента" through their widgets: the driver's
// SQLite file follows the register's drive, receipts made on the receipt
// pages are found, shown and printed from it, and the shift walks end as
// they should, a failure included.
#include "BenchFixture.h"
#include "FnFixture.h"
#include "driver/ResultCodes.h"
#include "testbench/pages/receipt/TestReceipt.h"
#include "testbench/pages/receiptdb/DB.h"
#include "testbench/pages/receiptdb/DBSession.h"

#include <sqlite3.h>

using namespace emu;

class TestReceiptDB : public QObject, BenchPageFixture<TfmDB, TfmDBSession, TfmTestReceipt>
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init();
    void cleanup() { Finish(); }
    void findsAndPrintsAReceiptOfTheReceiptPage();
    void fileFollowsTheDrive();
    void refusedInputs_data();
    void refusedInputs();
    void sumsOfAShift();
    void controlTape();
    void emptyShift();
    void failedWalks_data();
    void failedWalks();
    void stopBetweenDocuments();

private:
    // Two test receipts in the shift opened after the fixture's documents.
    void MakeReceipts();
    QString Folder() const { return FHome->filePath(QStringLiteral("receipts")); }
    // The drive's documents of the type.
    std::vector<FnDocument> Documents(int type) const
    {
        std::vector<FnDocument> found;
        for (const FnDocument &d : Drive().documents)
            if (type == 0 || d.type == type)
                found.push_back(d);
        return found;
    }
    int TapeSize() const { return int(Register()->tape().size()); }
    // The tape was cut since record from: the walk finished its document.
    bool CutSince(int from) const
    {
        const auto tape = Register()->tape();
        return std::any_of(tape.begin() + from, tape.end(), [](const TapeLine &l) { return l.kind == u"cut"; });
    }
    QStringList TapeSince(int from) const
    {
        QStringList texts;
        const auto tape = Register()->tape();
        for (std::size_t i = std::size_t(from); i < tape.size(); ++i)
            texts << tape[i].text;
        return texts;
    }
    TfmDBSession *Session()
    {
        auto *page = Show<TfmDBSession>();
        On<QLineEdit>(page, "edtDBFilePath")->setText(Folder());
        return page;
    }
    int FSession = 0;
};

void TestReceiptDB::init()
{
    QVERIFY(StartFresh());
    OpenWindow();
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    Edit("edtDBFilePath")->setText(Folder());
}

void TestReceiptDB::MakeReceipts()
{
    QCOMPARE(Driver()->OpenSession(), 0);
    auto *page = Show<TfmTestReceipt>();
    for (int i = 0; i < 2; ++i) {
        Press(page, "btnTestReceipt");
        QCOMPARE(Driver()->ResultCode, 0);
    }
    FSession = Drive().documents.back().shift;
    Show<TfmDB>();
}

void TestReceiptDB::findsAndPrintsAReceiptOfTheReceiptPage()
{
    MakeReceipts();
    const FnDocument receipt = Documents(fdtype::Receipt).back();
    Edit("edtDocumentNumber")->setText(QString::number(receipt.number));
    Click("btnDBFindDocument");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(Edit("edtFiscalSign")->text(), QString::number(receipt.fiscalSign));
    QCOMPARE(Edit("edtSessionNumber")->text(), QString::number(receipt.shift));
    QCOMPARE(Edit("edtSumm")->text(), QString::number(double(receipt.sum) / 10000.0, 'f', 2).replace(u'.', u','));
    QVERIFY(!Edit("edtDateTime")->text().isEmpty());
    const QString text = MemoText();
    QVERIFY2(text.startsWith(QStringLiteral("КАССОВЫЙ ЧЕК")), qPrintable(text));
    QVERIFY2(text.contains(QString::number(receipt.fiscalSign)), qPrintable(text));

    const int before = TapeSize();
    Click("btnDBPrintDocument");
    QCOMPARE(Driver()->ResultCode, 0);
    const QStringList printed = TapeSince(before);
    QCOMPARE(printed, text.split(u'\n'));
    // Printing fills only the sign and the time.
    QCOMPARE(Edit("edtFiscalSign")->text(), QString::number(receipt.fiscalSign));
    QVERIFY(!Edit("edtDateTime")->text().isEmpty());
    QCOMPARE(Edit("edtSessionNumber")->text(), QString());
    QCOMPARE(Edit("edtSumm")->text(), QString());
    QCOMPARE(MemoText(), QString());
}

// One file a drive, named by its serial number, holding every document the
// drive made, and catching up with the ones made since.
void TestReceiptDB::fileFollowsTheDrive()
{
    Edit("edtDocumentNumber")->setText(QStringLiteral("1"));
    Click("btnDBFindDocument");
    QCOMPARE(Driver()->ResultCode, 0);
    const QString file = QDir(Folder()).filePath(fnfixture::Serial + QStringLiteral(".sqlite"));
    QVERIFY(QFile::exists(file));
    const auto rows = [&] {
        sqlite3 *db = nullptr;
        int count = -1;
        if (sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK) {
            sqlite3_stmt *s = nullptr;
            sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM documents", -1, &s, nullptr);
            if (s && sqlite3_step(s) == SQLITE_ROW)
                count = sqlite3_column_int(s, 0);
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return count;
    };
    QCOMPARE(rows(), int(Documents(0).size()));
    MakeReceipts();
    Click("btnDBFindDocument");
    QCOMPARE(rows(), int(Documents(0).size()));

    // Given by its number, the drive's file is read without asking the drive:
    // another drive's documents are not mixed in.
    Edit("edtSerialNumber")->setText(QStringLiteral("9999000000000002"));
    Click("btnDBFindDocument");
    QCOMPARE(Driver()->ResultCode, kassio::rc::DocumentNotInDatabase);
    QCOMPARE(rows(), int(Documents(0).size()));
}

void TestReceiptDB::refusedInputs_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("called");
    QTest::newRow("no such document") << QString() << QStringLiteral("9999") << kassio::rc::DocumentNotInDatabase << true;
    QTest::newRow("serial naming another folder") << QStringLiteral("../outside") << QStringLiteral("1")
                                                  << kassio::rc::BadParameter << true;
    QTest::newRow("number not a number") << QString() << QStringLiteral("12x") << 0 << false;
}

void TestReceiptDB::refusedInputs()
{
    QFETCH(QString, serial);
    QFETCH(QString, number);
    QFETCH(int, code);
    QFETCH(bool, called);
    Edit("edtFiscalSign")->setText(QStringLiteral("old"));
    Edit("edtSerialNumber")->setText(serial);
    Edit("edtDocumentNumber")->setText(number);
    Click("btnDBFindDocument");
    if (called) {
        QCOMPARE(Driver()->ResultCode, code);
        QVERIFY(FMessages.isEmpty());
        QCOMPARE(Edit("edtFiscalSign")->text(), QString());
    } else {
        QCOMPARE(FMessages.size(), 1); // the conversion error, before any call
    }
    QCOMPARE(MemoText(), QString());
    QVERIFY(!QFile::exists(FHome->filePath(QStringLiteral("outside.sqlite"))));
}

void TestReceiptDB::sumsOfAShift()
{
    MakeReceipts();
    auto *page = Session();
    On<QLineEdit>(page, "edtSessionNumber")->setText(QString::number(FSession));
    Press(page, "btnSessionSums");
    QCOMPARE(Driver()->ResultCode, 0);
    QVERIFY(FMessages.isEmpty());
    const QString memo = On<QPlainTextEdit>(page, "Memo")->toPlainText();
    int receipts = 0;
    for (const FnDocument &d : Documents(fdtype::Receipt)) {
        if (d.shift != FSession)
            continue;
        ++receipts;
        const QString head = QStringLiteral("СМЕНА %1/ФД %2\n").arg(FSession).arg(d.number);
        QVERIFY2(memo.contains(head), qPrintable(memo));
        const QString total = QStringLiteral("ИТОГ =%1\n").arg(QString::number(double(d.sum) / 10000.0, 'f', 2).replace(u'.', u','));
        QVERIFY2(memo.contains(head + memo.section(head, 1).section(u'\n', 0, 0) + u'\n' + total), qPrintable(memo));
    }
    QVERIFY(receipts > 0);
    QCOMPARE(memo.count(QStringLiteral("КАССОВЫЙ ЧЕК/ПРИХОД")), receipts);
    // The shift's other documents (its opening) add no lines.
    QCOMPARE(memo.count(QStringLiteral("СМЕНА ")), receipts);
}

void TestReceiptDB::controlTape()
{
    MakeReceipts();
    auto *page = Session();
    On<QLineEdit>(page, "edtSessionNumber")->setText(QString::number(FSession));
    const int before = TapeSize();
    Press(page, "btnPrintSession");
    QCOMPARE(Driver()->ResultCode, 0);
    QVERIFY(FMessages.isEmpty());
    const QStringList printed = TapeSince(before);
    int receipts = 0;
    int openings = 0;
    for (const FnDocument &d : Documents(0)) {
        receipts += d.type == fdtype::Receipt && d.shift == FSession ? 1 : 0;
        // A shift's opening names its shift in a tag.
        openings += d.type == fdtype::OpenSession && d.tag(fntag::SessionNumber).toInt() == FSession ? 1 : 0;
    }
    QVERIFY(receipts > 0);
    QCOMPARE(printed.count(QStringLiteral("КАССОВЫЙ ЧЕК")), receipts);
    QCOMPARE(printed.count(QStringLiteral("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ")), openings);
    QCOMPARE(Register()->tape().back().kind, QStringLiteral("cut"));

    // Stopped after the first document, the tape is still finished.
    const int second = TapeSize();
    PressWhenEnabled(On<QPushButton>(page, "btnStop"));
    Press(page, "btnPrintSession");
    QCOMPARE(Driver()->ResultCode, 0);
    const QStringList stopped = TapeSince(second);
    QCOMPARE(stopped.count(QStringLiteral("ФП: ") + printed.filter(QStringLiteral("ФП: ")).first().mid(4)), 1);
    QCOMPARE(stopped.filter(QStringLiteral("ФП: ")).size(), 1);
    QCOMPARE(Register()->tape().back().kind, QStringLiteral("cut"));
}

void TestReceiptDB::emptyShift()
{
    auto *page = Session();
    On<QLineEdit>(page, "edtSessionNumber")->setText(QStringLiteral("999"));
    for (const char *button : {"btnSessionSums", "btnPrintSession"}) {
        FMessages.clear();
        const int before = TapeSize();
        Press(page, button);
        QVERIFY(!CutSince(before)); // nothing printed, nothing to finish
        // The end of the walk is no failure.
        QCOMPARE(Driver()->ResultCode, 0);
        QCOMPARE(FMessages.size(), 1);
        QCOMPARE(FMessages[0].text, QStringLiteral("Нет найденных документов"));
    }
}

// A walk ended by a real failure shows it, not the success of the tape's
// finishing, and no "nothing found".
void TestReceiptDB::failedWalks_data()
{
    QTest::addColumn<QString>("method");
    // The first document fails to print: nothing was printed, yet nothing
    // was "not found" either.
    QTest::newRow("first document") << QStringLiteral("PrintString");
    // The first document's feed fails: the tape is finished, the failure stays.
    QTest::newRow("feed after a document") << QStringLiteral("FeedDocument");
}

void TestReceiptDB::failedWalks()
{
    QFETCH(QString, method);
    MakeReceipts();
    auto *page = Session();
    On<QLineEdit>(page, "edtSessionNumber")->setText(QString::number(FSession));
    // The database is filled first, so the failure hits the walk.
    Press(page, "btnSessionSums");
    QCOMPARE(Driver()->ResultCode, 0);
    QVERIFY(Register()->injectFault(method, 0x6B, 1));
    const int before = TapeSize();
    Press(page, "btnPrintSession");
    QCOMPARE(Driver()->ResultCode, 0x6B);
    // The tape is finished only when something was printed.
    QCOMPARE(CutSince(before), method == u"FeedDocument");
    QVERIFY(ResultPanel().startsWith(QStringLiteral("(107)")));
    QVERIFY(FMessages.isEmpty());
}

void TestReceiptDB::stopBetweenDocuments()
{
    MakeReceipts();
    auto *page = Session();
    On<QLineEdit>(page, "edtSessionNumber")->setText(QString::number(FSession));
    auto *memo = On<QPlainTextEdit>(page, "Memo");
    Press(page, "btnSessionSums");
    const QString whole = memo->toPlainText();
    QVERIFY(whole.count(QStringLiteral("СМЕНА ")) > 1);
    PressWhenEnabled(On<QPushButton>(page, "btnStop"));
    Press(page, "btnSessionSums");
    // Stopped after the document in hand: at most its four lines.
    QVERIFY2(memo->toPlainText().count(QStringLiteral("СМЕНА ")) <= 1, qPrintable(memo->toPlainText()));
    QVERIFY(FMessages.isEmpty());
    // A later walk starts from the query again.
    Press(page, "btnSessionSums");
    QCOMPARE(memo->toPlainText(), whole);
}

QTEST_MAIN(TestReceiptDB)
#include "tst_receiptdb.moc"
