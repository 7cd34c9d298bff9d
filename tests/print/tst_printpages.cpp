// The ten pages of "Печать текста" and "Прочее" driven through their widgets
// against the built-in emulator: what each button puts on the tape (station,
// font, wide flag, wrap, feed, cut, documents), what the pages show, the
// long loops and their stop buttons, and the lock test beside a second
// process printing under the same port lock.
#include "BenchFixture.h"
#include "EmulatorCalls.h"
#include "SeamAnswers.h"

#include "emulator/History.h"
#include "emulator/model/Tape.h"
#include "testbench/pages/other/CashCore.h"
#include "testbench/pages/other/IBMPrinter.h"
#include "testbench/pages/other/Presenter.h"
#include "testbench/pages/print/PrintAttribute.h"
#include "testbench/pages/print/PrintBuffer.h"
#include "testbench/pages/print/PrintHeader.h"
#include "testbench/pages/print/PrintOperations.h"
#include "testbench/pages/print/PrintTest.h"
#include "testbench/pages/print/PrintText.h"
#include "testbench/pages/print/TestEncoding.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>

using namespace emu;
using namespace emu::model;

// Each test slot starts from a fresh emulator and window in init, shows one page through the
// fixture's Show, sets its widgets by object name, presses a button and then reads what reached
// the tape. NewRecords walks the register's tape from the id held in FSeen and moves FSeen past
// every line it returns, so each check sees only the output of the steps since the previous look.
// NewTexts narrows that to text records. Failures, paper-out and register state are set directly
// on the register or driver between presses to steer the pages into their error paths. Declaring
// Station as a metatype lets lists of it be data-driven columns.
Q_DECLARE_METATYPE(emu::model::Station)

class TestPrintPages : public QObject,
                       BenchPageFixture<TfmPrintText, TfmPrintHeader, TfmPrintAttribute, TfmPrintBuffer,
                                        TfmPrintOperations, TfmPrintTest, TfmTestEncoding, TfmPresenter,
                                        TfmIBMPrinter, TfmCashCore>
{
    Q_OBJECT
private slots:
    // The default locale is Russian for the whole run: the speed label check expects a comma
    // before three decimals, and the cash line in ibmPage accepts either separator.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init();
    void cleanup() { Finish(); }

    void stringButtons_data();
    void stringButtons();
    void delayedPrintWaitsForTheNextLine();
    void memoPrintsLineByLineAndStops();
    void emptyMemoPrintsNothing();
    void memoFileRoundTrip();
    void nonFiscalDocumentButtons();
    void headerPage();
    void attributesAllNumbersEvenWhenFailing();
    void bufferPage();
    void operationsPage_data();
    void operationsPage();
    void continueAfterPaperOut();
    void testRunAndJournal();
    void speedTest_data();
    void speedTest();
    void fontTest();
    void lockTestBesideSecondProcess();
    void lockTestPageClosedWhileWaiting();
    void encodingTables_data();
    void encodingTables();
    void presenterPage();
    void ibmPage();
    void cashCorePage();

private:
    // Tape records since the last look.
    std::vector<TapeRecord> NewRecords();
    // Text of the text records among the new ones; feeds, cuts and boundaries are dropped from the
    // result but still consumed, so a later NewRecords will not see them either.
    QStringList NewTexts();
    // Id of the last tape line already handed out, reset to zero in init before the first drain.
    qint64 FSeen = 0;
};

// StartFresh must succeed before the window opens; the trailing NewRecords drains whatever the
// fresh start and opening put on the tape, so every test begins with nothing pending.
void TestPrintPages::init()
{
    QVERIFY(StartFresh());
    OpenWindow();
    FSeen = 0;
    NewRecords();
}

// Converts each tape line after FSeen to a record and advances FSeen to its id as it goes, so a
// second call with no printing in between returns an empty vector; calling it and ignoring the
// result is how tests skip earlier output.
std::vector<TapeRecord> TestPrintPages::NewRecords()
{
    std::vector<TapeRecord> out;
    for (const TapeLine &l : Register()->tape(FSeen)) {
        out.push_back(toRecord(l));
        FSeen = l.id;
    }
    return out;
}

QStringList TestPrintPages::NewTexts()
{
    QStringList out;
    for (const TapeRecord &r : NewRecords())
        if (const auto *t = std::get_if<TapeText>(&r))
            out << t->text;
    return out;
}

void TestPrintPages::stringButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("font");
    QTest::addColumn<bool>("carry");
    QTest::addColumn<bool>("slipCheckOnly");
    QTest::addColumn<QList<Station>>("stations");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("printedFont");
    QTest::addColumn<bool>("wide");
    // With the page's default boxes a string goes to these three stations in this order; the slip
    // check is not among them, so its row has to clear the other boxes and tick chkUseSlipCheck.
    const QList<Station> three{Station::Receipt, Station::Journal, Station::Slip};
    // Sixty characters expose the line width: at font 1 the tape holds 48, so without carrying
    // only the first 48 appear, while carrying or the wrap button adds the other 12 as a second
    // line; font 9 splits at 32, giving 32 and 28.
    const QString long60 = QStringLiteral("0123456789").repeated(6);
    QTest::newRow("string, three stations") << "btnPrintString" << "Строка" << 1 << false << false << three
                                            << QStringList{"Строка"} << 1 << false;
    QTest::newRow("string on the slip check") << "btnPrintString" << "Слип" << 1 << false << true
                                              << QList<Station>{Station::SlipCheck} << QStringList{"Слип"} << 1 << false;
    QTest::newRow("string cut to the line") << "btnPrintString" << long60 << 1 << false << false << three
                                            << QStringList{long60.left(48)} << 1 << false;
    QTest::newRow("string carried") << "btnPrintString" << long60 << 1 << true << false << three
                                    << QStringList{long60.left(48), long60.mid(48)} << 1 << false;
    QTest::newRow("wrap button") << "btnPrintStringWithWrap" << long60 << 1 << false << false << three
                                 << QStringList{long60.left(48), long60.mid(48)} << 1 << false;
    QTest::newRow("wide") << "btnPrintWideString" << "Привет" << 1 << false << false << three
                          << QStringList{"Привет"} << 1 << true;
    QTest::newRow("font 2") << "btnPrintStringWithFont" << "Привет" << 2 << true << false << three
                            << QStringList{"Привет"} << 2 << false;
    QTest::newRow("font 9 carried at 32") << "btnPrintStringWithFont" << long60 << 9 << true << false << three
                                          << QStringList{long60.left(32), long60.mid(32)} << 9 << false;
}

void TestPrintPages::stringButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(int, font);
    QFETCH(bool, carry);
    QFETCH(bool, slipCheckOnly);
    QFETCH(QList<Station>, stations);
    QFETCH(QStringList, lines);
    QFETCH(int, printedFont);
    QFETCH(bool, wide);
    auto *page = Show<TfmPrintText>();
    On<QLineEdit>(page, "edtStringForPrinting")->setText(text);
    On<QSpinBox>(page, "seFontType")->setValue(font);
    On<QCheckBox>(page, "chbCarryStrings")->setChecked(carry);
    if (slipCheckOnly) {
        for (const char *box : {"chbUseReceiptRibbon", "chbUseJournalRibbon", "chbUseSlipDocument"})
            On<QCheckBox>(page, box)->setChecked(false);
        On<QCheckBox>(page, "chkUseSlipCheck")->setChecked(true);
    }
    Press(page, qPrintable(button));
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(0)")), qPrintable(ResultPanel()));
    const auto records = NewRecords();
    // Records come line-major: each line goes to every station before the next line starts, so the
    // carried row gives 2 lines × 3 stations = 6 records, read back by i in the same nested order.
    QCOMPARE(records.size(), static_cast<std::size_t>(lines.size() * stations.size()));
    std::size_t i = 0;
    for (const QString &line : lines)
        for (Station s : stations) {
            // std::get throws bad_variant_access if a feed, cut or boundary turns up among them,
            // which fails the row.
            const auto &t = std::get<TapeText>(records[i++]);
            QCOMPARE(t.station, s);
            QCOMPARE(t.text, line);
            QCOMPARE(t.font, printedFont);
            QCOMPARE(t.wide, wide);
        }
}

// Only the receipt is left on, so each printed line is one record: the delayed string is held
// back, and the next undelayed print brings it out first, ahead of its own line.
void TestPrintPages::delayedPrintWaitsForTheNextLine()
{
    auto *page = Show<TfmPrintText>();
    On<QCheckBox>(page, "chbUseJournalRibbon")->setChecked(false);
    On<QCheckBox>(page, "chbUseSlipDocument")->setChecked(false);
    On<QCheckBox>(page, "chbDelayedPrint")->setChecked(true);
    On<QLineEdit>(page, "edtStringForPrinting")->setText(QStringLiteral("отложена"));
    Press(page, "btnPrintString");
    QCOMPARE(NewTexts(), QStringList());
    On<QCheckBox>(page, "chbDelayedPrint")->setChecked(false);
    On<QLineEdit>(page, "edtStringForPrinting")->setText(QStringLiteral("сразу"));
    Press(page, "btnPrintString");
    QCOMPARE(NewTexts(), (QStringList{QStringLiteral("отложена"), QStringLiteral("сразу")}));
}

void TestPrintPages::memoPrintsLineByLineAndStops()
{
    auto *page = Show<TfmPrintText>();
    // The page's memo starts out holding 14 lines, and the whole memo prints one record per line
    // on the receipt.
    QCOMPARE(On<QLabel>(page, "lblStrCount")->text(), QStringLiteral("14"));
    On<QSpinBox>(page, "seFontType")->setValue(3);
    On<QCheckBox>(page, "chbUseJournalRibbon")->setChecked(false);
    On<QCheckBox>(page, "chbUseSlipDocument")->setChecked(false);
    auto *stop = On<QPushButton>(page, "btnStop");
    QVERIFY(!stop->isEnabled());
    Press(page, "btnPrint");
    const auto records = NewRecords();
    QCOMPARE(records.size(), std::size_t(14));
    QCOMPARE(std::get<TapeText>(records.front()).font, 3);
    // Font 3 is 36 columns wide, checked on the first record only.
    QCOMPARE(std::get<TapeText>(records.front()).columns, 36);
    QVERIFY(!stop->isEnabled());

    // "Прервать" pressed during the first line's turn of the queue.
    PressWhenEnabled(stop);
    // Press returns once the loop has ended; with the stop queued for when it is enabled, only the
    // first line reaches the tape.
    Press(page, "btnPrint");
    QCOMPARE(NewRecords().size(), std::size_t(1));
    QVERIFY(!stop->isEnabled());
}

void TestPrintPages::emptyMemoPrintsNothing()
{
    auto *page = Show<TfmTestEncoding>();
    // This uses the encoding page's memo: clearing it drops the count label to 0, and printing
    // then puts nothing on the tape.
    On<QPlainTextEdit>(page, "Memo")->clear();
    QCOMPARE(On<QLabel>(page, "lblStrCount")->text(), QStringLiteral("0"));
    Press(page, "btnPrint");
    QVERIFY(NewRecords().empty());
}

void TestPrintPages::memoFileRoundTrip()
{
    auto *page = Show<TfmPrintText>();
    auto *memo = On<QPlainTextEdit>(page, "Memo");
    const QString path = FHome->filePath(QStringLiteral("text.txt"));
    // FileAnswers answers the page's file dialogs with the name set next; the same path serves the
    // save and the open, and an empty name stands for a cancelled dialog.
    FileAnswers files;
    files.setNextFileName(path);
    memo->setPlainText(QStringLiteral("раз\nдва"));
    Press(page, "btnSave");
    memo->clear();
    files.setNextFileName(path);
    Press(page, "btnOpen");
    QCOMPARE(memo->toPlainText(), QStringLiteral("раз\nдва"));
    QCOMPARE(On<QLabel>(page, "lblStrCount")->text(), QStringLiteral("2"));
    // Cancelled: the memo stays.
    files.setNextFileName(QString());
    Press(page, "btnOpen");
    QCOMPARE(memo->toPlainText(), QStringLiteral("раз\nдва"));
    // Neither the save, the open nor the cancelled open put up a message.
    QVERIFY(FMessages.isEmpty());
}

void TestPrintPages::nonFiscalDocumentButtons()
{
    auto *page = Show<TfmPrintText>();
    Press(page, "btnOpenNonfiscalDocument");
    // The second open, with a document already open, is refused with its own code on the result
    // panel, yet the close below still ends the first document.
    Press(page, "btnOpenNonfiscalDocument");
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(115)")), qPrintable(ResultPanel()));
    Press(page, "btnCloseNonFiscalDocument");
    const auto records = NewRecords();
    // The document runs from an opening boundary with its title to a cut whose flag is false, and
    // holds a receipt line "№ 1" at font 1 over 48 columns.
    QCOMPARE(records.front(), TapeRecord(TapeBoundary{true, QStringLiteral("НЕФИСКАЛЬНЫЙ ДОКУМЕНТ")}));
    QCOMPARE(records.back(), TapeRecord(TapeCut{false}));
    QVERIFY(std::find(records.begin(), records.end(), TapeRecord(TapeText{Station::Receipt, 1, false, QStringLiteral("№ 1"), 48}))
            != records.end());
}

void TestPrintPages::headerPage()
{
    auto *page = Show<TfmPrintHeader>();
    On<QSpinBox>(page, "seDocumentNumber")->setValue(42);
    Press(page, "btnPrintDocumentTitle");
    // The field shows the number of the opened document, which rises with each title (1, then 2);
    // the spin's 42 only goes into the printed text.
    QCOMPARE(On<QLineEdit>(page, "edtOpenDocumentNumber")->text(), QStringLiteral("1"));
    Press(page, "btnPrintDocumentTitle");
    QCOMPARE(On<QLineEdit>(page, "edtOpenDocumentNumber")->text(), QStringLiteral("2"));
    QCOMPARE(NewTexts(), QStringList(2, QStringLiteral("Заголовок документа № 42")));
    // One queued failure makes the next title call fail, and the field is emptied rather than left
    // at 2.
    QVERIFY(Register()->injectFault(QStringLiteral("PrintDocumentTitle"), 107, 1));
    Press(page, "btnPrintDocumentTitle");
    QCOMPARE(On<QLineEdit>(page, "edtOpenDocumentNumber")->text(), QString());

    Press(page, "btnPrintCliche");
    QCOMPARE(NewTexts(), (QStringList{QStringLiteral("КАССИО"), QStringLiteral("ДОБРО ПОЖАЛОВАТЬ!")}));
    Press(page, "btnPrintTrailer");
    QCOMPARE(NewTexts(), QStringList{QStringLiteral("СПАСИБО ЗА ПОКУПКУ!")});
    // With the finish mode ticked the finish gives two records ending in a cut; with it cleared,
    // the cut alone.
    Press(page, "btnFinishDocument");
    auto records = NewRecords();
    QCOMPARE(records.size(), std::size_t(2));
    QCOMPARE(records.back(), TapeRecord(TapeCut{false}));
    On<QCheckBox>(page, "chkFinishDocumentMode")->setChecked(false);
    Press(page, "btnFinishDocument");
    records = NewRecords();
    QCOMPARE(records.size(), std::size_t(1));
    QCOMPARE(records.back(), TapeRecord(TapeCut{false}));

    // The hidden button: ten titles, each waited for.
    auto *title2 = On<QPushButton>(page, "btnPrintDocumentTitle2");
    QVERIFY(title2->isHidden());
    // click() fires the hidden button directly; its ten titles carry the fixed text "Doc № 123",
    // not the spin's number.
    title2->click();
    QCOMPARE(NewTexts(), QStringList(10, QStringLiteral("Doc № 123")));
}

void TestPrintPages::attributesAllNumbersEvenWhenFailing()
{
    auto *page = Show<TfmPrintAttribute>();
    On<QSpinBox>(page, "seAttributeNumber")->setValue(3);
    On<QPlainTextEdit>(page, "memAttribute")->setPlainText(QStringLiteral("Москва\nул. Тверская"));
    // Attribute 3 prints its caption before the first memo line, and each further memo line prints
    // alone.
    Press(page, "btnPrintAttribute");
    QCOMPARE(NewTexts(), (QStringList{QStringLiteral("АДРЕС: Москва"), QStringLiteral("ул. Тверская")}));
    // The all-attributes button goes over numbers 0 to 255, one line each with an empty value: 256
    // lines, from the organisation caption to "РЕКВИЗИТ 255".
    Press(page, "btnPrintAttributes");
    const QStringList all = NewTexts();
    QCOMPARE(all.size(), 256);
    QCOMPARE(all.first(), QStringLiteral("ОРГАНИЗАЦИЯ:  "));
    QCOMPARE(all.last(), QStringLiteral("РЕКВИЗИТ 255:  "));
    // Every call is made whatever the answers: 300 failures queued, 44 left.
    QVERIFY(Register()->injectFault(QStringLiteral("PrintAttribute"), 33, 300));
    Press(page, "btnPrintAttributes");
    QVERIFY(NewTexts().isEmpty());
    const auto faults = Register()->snapshot().faults;
    QCOMPARE(faults.size(), std::size_t(1));
    // The 256 calls used up 256 of the 300 queued failures: 300 − 256 = 44 remain, and only that
    // one queued entry exists.
    QCOMPARE(faults.front().remaining, 44);
    // The result panel shows the failing code after the run.
    QVERIFY(ResultPanel().startsWith(QStringLiteral("(33)")));
}

void TestPrintPages::bufferPage()
{
    auto *page = Show<TfmPrintBuffer>();
    auto *memo = On<QPlainTextEdit>(page, "Memo");
    Press(page, "btnReadPrintBuffer");
    // An empty buffer reads back as an empty memo.
    QCOMPARE(memo->toPlainText(), QString());

    // Past a thousand lines, the last two held back by delayed printing.
    TDriver *driver = Driver();
    driver->UseReceiptRibbon = true;
    driver->UseJournalRibbon = false;
    driver->UseSlipDocument = false;
    driver->UseSlipCheck = false;
    driver->CarryStrings = false;
    for (int i = 0; i < 1003; ++i) {
        // i ≥ 1001 sets DelayedPrint for only the last two strings, 1001 and 1002, so 1003 lines
        // sit in the buffer but 1001 are printed.
        driver->DelayedPrint = i >= 1001;
        driver->StringForPrinting = QStringLiteral("стр %1 ").arg(i);
        QCOMPARE(driver->PrintString(), 0);
    }
    Press(page, "btnReadPrintBufferLineNumber");
    QCOMPARE(memo->toPlainText(), QStringLiteral("Количество строк в буфере печати : 1003\n"
                                                 "Количество напечатаных строк : 1001"));
    // Format 1 numbers each line with at least three digits ("000:" up to "1002:"), and the
    // trailing space each string was printed with is gone in this view.
    On<QComboBox>(page, "cbPrintBufferFormat")->setCurrentIndex(1);
    Press(page, "btnReadPrintBuffer");
    const QStringList lines = memo->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 1003);
    QCOMPARE(lines.first(), QStringLiteral("000: стр 0"));
    QCOMPARE(lines[999], QStringLiteral("999: стр 999"));
    QCOMPARE(lines.last(), QStringLiteral("1002: стр 1002"));

    On<QSpinBox>(page, "seLineNumber")->setValue(1000);
    // Format 2 returns the single line padded with spaces to 48 characters.
    On<QComboBox>(page, "cbPrintBufferFormat")->setCurrentIndex(2);
    Press(page, "btnReadPrintBufferLine");
    QCOMPARE(memo->toPlainText(), QStringLiteral("стр 1000").leftJustified(48, u' '));
    On<QSpinBox>(page, "seLineNumber")->setValue(5000);
    Press(page, "btnReadPrintBufferLine");
    QVERIFY(ResultPanel().startsWith(QStringLiteral("(51)")));

    // btnClear empties only the memo; the buffer itself is emptied by btnClearPrintBuffer, after
    // which the count reads 0.
    Press(page, "btnClear");
    QCOMPARE(memo->toPlainText(), QString());
    Press(page, "btnClearPrintBuffer");
    Press(page, "btnReadPrintBufferLineNumber");
    QVERIFY(memo->toPlainText().startsWith(QStringLiteral("Количество строк в буфере печати : 0")));
}

void TestPrintPages::operationsPage_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<bool>("journal");
    QTest::addColumn<bool>("slip");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<Station>>("stations");
    // Rows: receipt and journal with 15 lines, the slip alone, no station ticked (no feed at all),
    // and a zero count, which gives no record even with the receipt ticked.
    QTest::newRow("defaults") << true << true << false << 15 << QList<Station>{Station::Receipt, Station::Journal};
    QTest::newRow("slip only") << false << false << true << 3 << QList<Station>{Station::Slip};
    QTest::newRow("no station") << false << false << false << 3 << QList<Station>{};
    QTest::newRow("no lines") << true << false << false << 0 << QList<Station>{};
}

void TestPrintPages::operationsPage()
{
    QFETCH(bool, receipt);
    QFETCH(bool, journal);
    QFETCH(bool, slip);
    QFETCH(int, lines);
    QFETCH(QList<Station>, stations);
    auto *page = Show<TfmPrintOperations>();
    On<QCheckBox>(page, "chbUseReceiptRibbon2")->setChecked(receipt);
    On<QCheckBox>(page, "chbUseJournalRibbon2")->setChecked(journal);
    On<QCheckBox>(page, "chkUseSlipDocument")->setChecked(slip);
    On<QSpinBox>(page, "seStringQuantity")->setValue(lines);
    Press(page, "btnFeedDocument");
    std::vector<TapeRecord> expected;
    for (Station s : stations)
        expected.push_back(TapeFeed{s, lines});
    QCOMPARE(NewRecords(), expected);
    // The panel reads success exactly when some station was fed; the empty rows leave another
    // result.
    QCOMPARE(ResultPanel().startsWith(QStringLiteral("(0)")), !stations.isEmpty());

    for (int type : {0, 1}) {
        On<QComboBox>(page, "cbCutType")->setCurrentIndex(type);
        Press(page, "btnCutCheck");
        // Cut type index 0 gives a cut record with its flag false, index 1 with it true.
        QCOMPARE(NewRecords(), std::vector<TapeRecord>{TapeCut{type == 1}});
    }
}

void TestPrintPages::continueAfterPaperOut()
{
    auto *text = Show<TfmPrintText>();
    On<QCheckBox>(text, "chbUseJournalRibbon")->setChecked(false);
    On<QCheckBox>(text, "chbUseSlipDocument")->setChecked(false);
    // With paper out the print fails; once paper is back the next print is refused with another
    // code and nothing is printed.
    QVERIFY(Register()->setPaperOut(true));
    Press(text, "btnPrintString");
    QVERIFY(ResultPanel().startsWith(QStringLiteral("(107)")));
    QVERIFY(Register()->setPaperOut(false));
    Press(text, "btnPrintString");
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(88)")), qPrintable(ResultPanel()));
    QVERIFY(NewRecords().empty());
    auto *page = Show<TfmPrintOperations>();
    // Continuing from the operations page prints the default string once, on the receipt only.
    Press(page, "btnContinuePrint");
    QCOMPARE(NewTexts(), QStringList{QStringLiteral("Строка для печати")});
}

void TestPrintPages::testRunAndJournal()
{
    auto *page = Show<TfmPrintOperations>();
    On<QSpinBox>(page, "sePeriod")->setValue(5);
    Press(page, "btnTest");
    auto records = NewRecords();
    QCOMPARE(records.front(), TapeRecord(TapeBoundary{true, QStringLiteral("ТЕСТОВЫЙ ПРОГОН")}));
    // A second start while the test run is going is refused with its code on the panel.
    Press(page, "btnTest");
    QVERIFY(ResultPanel().startsWith(QStringLiteral("(115)")));
    Press(page, "btnInterruptTest");
    records = NewRecords();
    // Interrupting closes the run with a closing boundary of the same title.
    QCOMPARE(records.back(), TapeRecord(TapeBoundary{false, QStringLiteral("ТЕСТОВЫЙ ПРОГОН")}));

    // The journal: what the journal station got, copied onto the receipt.
    auto *text = Show<TfmPrintText>();
    On<QCheckBox>(text, "chbUseReceiptRibbon")->setChecked(false);
    On<QCheckBox>(text, "chbUseSlipDocument")->setChecked(false);
    // This line goes to the journal alone and is drained, so the journal operation below is the
    // only source of new records.
    Press(text, "btnPrintString");
    NewRecords();
    // The page pointer from the start of the test is used again for the journal presses.
    Show<TfmPrintOperations>();
    Press(page, "btnJournalOperation");
    records = NewRecords();
    QCOMPARE(records.front(), TapeRecord(TapeBoundary{true, QStringLiteral("КОНТРОЛЬНАЯ ЛЕНТА")}));
    QVERIFY(std::find(records.begin(), records.end(),
                      TapeRecord(TapeText{Station::Receipt, 1, false, QStringLiteral("Строка для печати"), 48}))
            != records.end());
    // Across the type 1 press and the following type 0 press, one text line in all reaches the
    // tape, the journal's title; the journal line printed earlier is not repeated.
    On<QComboBox>(page, "cbJrnOperationType")->setCurrentIndex(1);
    Press(page, "btnJournalOperation");
    On<QComboBox>(page, "cbJrnOperationType")->setCurrentIndex(0);
    Press(page, "btnJournalOperation");
    QCOMPARE(NewTexts(), QStringList{QStringLiteral("КОНТРОЛЬНАЯ ЛЕНТА")});
}

void TestPrintPages::speedTest_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("five lines") << 5;
    QTest::newRow("none") << 0;
}

void TestPrintPages::speedTest()
{
    QFETCH(int, count);
    auto *page = Show<TfmPrintTest>();
    On<QSpinBox>(page, "sePrintCount")->setValue(count);
    Press(page, "btnSpeedPrintTest");
    QStringList expected;
    for (int i = 1; i <= count; ++i)
        expected << QStringLiteral("Строка  %1").arg(i);
    QCOMPARE(NewTexts(), expected);
    const QString speed = On<QLabel>(page, "lblSpeedPrinting")->text();
    // With no lines the speed label stays empty; otherwise it must be digits, a comma and exactly
    // three decimals.
    if (count == 0)
        QCOMPARE(speed, QString());
    else
        QVERIFY2(speed.contains(QRegularExpression(QStringLiteral("^\\d+,\\d{3}$"))), qPrintable(speed));
}

void TestPrintPages::fontTest()
{
    auto *page = Show<TfmPrintTest>();
    Press(page, "btnFontTest");
    const auto records = NewRecords();
    QCOMPARE(records.size(), std::size_t(20));
    // Width of each font, fonts 1 to 10 in order.
    const QList<int> widths{48, 24, 36, 24, 64, 72, 40, 36, 32, 18};
    for (int f = 1; f <= 10; ++f) {
        // Each font gives two records, a title then a ruler in that font, so font f sits at
        // indexes 2f−2 and 2f−1: font 3 at 4 and 5, with a 36-character ruler.
        const auto &title = std::get<TapeText>(records[static_cast<std::size_t>(2 * f - 2)]);
        const auto &ruler = std::get<TapeText>(records[static_cast<std::size_t>(2 * f - 1)]);
        QCOMPARE(title.text, QStringLiteral("Шрифт %1").arg(f));
        QCOMPARE(ruler.font, f);
        QCOMPARE(ruler.text.size(), widths[f - 1]);
        QVERIFY(ruler.text.startsWith(QStringLiteral("0123456789")));
    }
    QCOMPARE(On<QLabel>(page, "lblFontProgress")->text(), QStringLiteral("10 из 10"));

    // Stopped after the first font.
    PressWhenEnabled(On<QPushButton>(page, "btnStopFontTest"));
    Press(page, "btnFontTest");
    // Only the first font's title and ruler are printed.
    QCOMPARE(NewRecords().size(), std::size_t(2));
}

// The page's lock test and a second process print blocks only while they
// hold the port lock: on the tape no block is broken by the other's lines.
void TestPrintPages::lockTestBesideSecondProcess()
{
    auto *page = Show<TfmPrintTest>();
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    // The helper process prints three blocks under the lock, checked against its pid below.
    other.start(QStringLiteral(LOCKHOLDER), {QStringLiteral("3")});
    QVERIFY(other.waitForStarted());
    const QString otherPid = QString::number(other.processId());
    auto *start = On<QPushButton>(page, "btnStartPrintWithLock");
    auto *stop = On<QPushButton>(page, "btnStopPrintWithLock");
    // Stops once the other process is done and this one has two whole blocks
    // on the tape (or met an error). The repetition count on the page is no
    // measure: an attempt that found the port locked counts as one, and on a
    // loaded machine most of the first attempts do.
    const QString lastLine = QStringLiteral("10: Строка для печати(ID:%1)").arg(QCoreApplication::applicationPid());
    const auto ownBlocks = [&] {
        int blocks = 0;
        // This reads the tape from FSeen without moving FSeen, so the full check below still sees
        // every record.
        for (const TapeLine &l : Register()->tape(FSeen))
            blocks += l.text == lastLine ? 1 : 0;
        return blocks;
    };
    QTimer poll;
    // start->click() returns only when the loop stops, so the timer is started before it and fires
    // from inside that loop every 50 ms.
    connect(&poll, &QTimer::timeout, page, [&] {
        if (other.state() == QProcess::NotRunning
            && (ownBlocks() >= 2 || On<QLabel>(page, "lblErrCount")->text().toInt() > 0))
            stop->click();
    });
    poll.start(50);
    start->click();
    poll.stop();
    // After the stop the helper may still be running; it gets up to ten seconds to finish.
    QVERIFY(other.state() == QProcess::NotRunning || other.waitForFinished(10000));
    QCOMPARE(other.exitCode(), 0);
    // The buttons are back in their idle state and no error was counted.
    QVERIFY(start->isEnabled());
    QVERIFY(!stop->isEnabled());
    QVERIFY(On<QPushButton>(page, "btnSpeedPrintTest")->isEnabled());
    QCOMPARE(On<QLabel>(page, "lblErrCount")->text(), QStringLiteral("0"));

    // Blocks: a rule, ten lines of one process; then feed and cut.
    const QRegularExpression line(QStringLiteral("^(\\d+): Строка для печати\\(ID:(\\d+)\\)$"));
    QMap<QString, int> blocks;
    QString owner;
    int expectedLine = 0;
    for (const TapeRecord &r : NewRecords()) {
        const auto *t = std::get_if<TapeText>(&r);
        if (!t)
            continue;
        // A rule starts a block and is only allowed between blocks; the ten numbered lines must
        // follow.
        if (t->text == QStringLiteral("-------------------------------")) {
            QCOMPARE(expectedLine, 0);
            expectedLine = 1;
            continue;
        }
        const auto m = line.match(t->text);
        QVERIFY2(m.hasMatch(), qPrintable(t->text));
        QCOMPARE(m.captured(1).toInt(), expectedLine);
        // The first numbered line fixes the block's owner, and every other line of the block must
        // carry the same pid.
        if (expectedLine == 1)
            owner = m.captured(2);
        QCOMPARE(m.captured(2), owner);
        if (++expectedLine > 10) {
            ++blocks[owner];
            expectedLine = 0;
        }
    }
    // The tape must end on a block boundary, with exactly two owners: the helper with three blocks
    // and this process with at least two.
    QCOMPARE(expectedLine, 0);
    QCOMPARE(blocks.size(), 2);
    QCOMPARE(blocks.value(otherPid), 3);
    QVERIFY(blocks.value(QString::number(QCoreApplication::applicationPid())) >= 2);
}

// The window goes while the lock test waits between blocks: the loop ends
// without touching the page it belonged to (a sanitizer build would stop on it).
void TestPrintPages::lockTestPageClosedWhileWaiting()
{
    auto *page = Show<TfmPrintTest>();
    // QPointer turns null when the button is destroyed along with the window.
    QPointer<QPushButton> start = On<QPushButton>(page, "btnStartPrintWithLock");
    // After 200 ms the fixture's page pointer is cleared and the window reset, destroying the page
    // while the click's loop is still waiting.
    QTimer::singleShot(200, this, [this] {
        FPage = nullptr;
        FWindow.reset();
    });
    start->click();
    QVERIFY(!start);
    QVERIFY(!FWindow);
    // The lock is free again: a second copy takes it at once.
    QProcess other;
    other.start(QStringLiteral(LOCKHOLDER), {QStringLiteral("1")});
    // A one-block copy of the helper must take the lock, finish within ten seconds and exit with
    // 0.
    QVERIFY(other.waitForFinished(10000));
    QCOMPARE(other.exitCode(), 0);
}

void TestPrintPages::encodingTables_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("printedLine");
    QTest::addColumn<QString>("printed");
    // Each row names the button, the memo's line count, its first and last lines, a line to print
    // back and the text the tape should then hold.
    QTest::newRow("code page") << "edtFontCodepage" << 16 << QStringLiteral("0x00 ") + QString(16, u'.')
                               << QStringLiteral("0xF0 ðñòóôõö÷øùúûüýþÿ") << "0x40 @ABCDEFGHIJKLMNO"
                               << "0x40 @ABCDEFGHIJKLMNO";
    // For the register code page the printed text differs from what was typed into the memo.
    QTest::newRow("register code page") << "edtEcrCodePage" << 32 << "0x00 &#0;&#1;&#2;&#3;&#4;&#5;&#6;&#7;"
                                        << "0xF8 &#248;&#249;&#250;&#251;&#252;&#253;&#254;&#255;"
                                        << "0xC0 &#192;&#193;&#194;&#195;&#196;&#197;&#198;&#199;"
                                        << "0xC0 АБВГДЕЖЗ";
    QTest::newRow("armenian") << "btnArmenianText" << 12 << QStringLiteral("0x0530: ") + QString::fromUtf8("\u0530ԱԲԳԴԵԶԷ")
                              << QStringLiteral("0x0588: ") + QString::fromUtf8("ֈ։֊\u058B\u058C֍֎֏")
                              << QStringLiteral("0x0538: ") + QString::fromUtf8("ԸԹԺԻԼԽԾԿ") << "0x0538: ????????";
}

void TestPrintPages::encodingTables()
{
    QFETCH(QString, button);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, printedLine);
    QFETCH(QString, printed);
    auto *page = Show<TfmTestEncoding>();
    Press(page, qPrintable(button));
    auto *memo = On<QPlainTextEdit>(page, "Memo");
    const QStringList lines = memo->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), count);
    QCOMPARE(On<QLabel>(page, "lblStrCount")->text(), QString::number(count));
    QCOMPARE(lines.first(), first);
    QCOMPARE(lines.last(), last);
    // One line replaces the table before it is printed in font 5.
    memo->setPlainText(printedLine);
    On<QSpinBox>(page, "seFontType")->setValue(5);
    Press(page, "btnPrint");
    const auto records = NewRecords();
    // Receipt, journal and slip document, never the slip check.
    QCOMPARE(records.size(), std::size_t(3));
    for (const TapeRecord &r : records) {
        const auto &t = std::get<TapeText>(r);
        QVERIFY(t.station != Station::SlipCheck);
        QCOMPARE(t.font, 5);
        // Every station gets the same converted text.
        QCOMPARE(t.text, printed);
    }
}

void TestPrintPages::presenterPage()
{
    auto *page = Show<TfmPresenter>();
    // The status shows two lines, paper at the presenter's entrance and at its exit, each marked
    // [да] or [нет].
    const QString none = QStringLiteral("Бумага на входе в накопитель [нет]\nБумага на выходе из накопителя [нет]");
    const auto memo = [&] { return On<QPlainTextEdit>(page, "Memo")->toPlainText(); };
    Press(page, "btnGetECRStatus");
    QCOMPARE(memo(), none);
    Driver()->CutType = false;
    // A cut made through the driver comes before the output buttons; mode 1 then shows paper at
    // the entrance and mode 2 at the exit.
    QCOMPARE(Driver()->CutCheck(), 0);
    Press(page, "btnOutputReceipt1");
    Press(page, "btnGetECRStatus");
    QCOMPARE(memo(), QStringLiteral("Бумага на входе в накопитель [да]\nБумага на выходе из накопителя [нет]"));
    Press(page, "btnOutputReceipt2");
    Press(page, "btnGetECRStatus");
    QCOMPARE(memo(), QStringLiteral("Бумага на входе в накопитель [нет]\nБумага на выходе из накопителя [да]"));
    // After mode 0 the screen buttons flip shutterOpen in the register's presenter section, and
    // nothing is left held.
    Press(page, "btnOutputReceipt0");
    Press(page, "btnOpenScreen");
    QVERIFY(Register()->snapshot().section(QStringLiteral("presenter")).value(u"shutterOpen").toBool());
    Press(page, "btnCloseScreen");
    QVERIFY(!Register()->snapshot().section(QStringLiteral("presenter")).value(u"shutterOpen").toBool());
    QVERIFY(!Register()->snapshot().section(QStringLiteral("presenter")).value(u"held").toBool());
    // A failed query leaves the memo empty.
    QVERIFY(Register()->injectFault(QStringLiteral("GetECRStatus"), 107, 1));
    Press(page, "btnGetECRStatus");
    QCOMPARE(memo(), QString());
}

void TestPrintPages::ibmPage()
{
    auto *page = Show<TfmIBMPrinter>();
    const auto memo = [&] { return On<QPlainTextEdit>(page, "Memo")->toPlainText().split(u'\n'); };
    // The lid set open in the register state shows as the marked ribbon cover bit in the short
    // request.
    QVERIFY(Register()->modify([](RegisterState &s) { s.lidOpen = true; }));
    Press(page, "btnShortRequest");
    QStringList lines = memo();
    QCOMPARE(lines.first(), QStringLiteral("Номер оператора: 30"));
    QCOMPARE(lines[1], QStringLiteral("-------------------------------------"));
    QVERIFY(lines.contains(QStringLiteral("[x] Буфер печати пуст")));
    QVERIFY(lines.contains(QStringLiteral("1.5 [x] Ribbon cover open")));
    QVERIFY(lines.contains(QStringLiteral("    Contains the current line count")));
    // The short request has eleven separator lines in all.
    QCOMPARE(lines.count(QStringLiteral("-------------------------------------")), 11);

    History history;
    history.shiftOpen = false;
    // A history with the shift closed is written, then the driver opens a shift, so the long
    // request shows today's date as the shift start and the shift as open.
    QVERIFY(writeHistory(*Register(), history));
    QCOMPARE(Driver()->OpenSession(), 0);
    Press(page, "btnLongRequest");
    lines = memo();
    QVERIFY2(lines.first().startsWith(QStringLiteral("30         Номер оператора")), qPrintable(lines.first()));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
    QVERIFY2(lines.contains(QStringLiteral("%1   Дата начала открытой смены").arg(today)), qPrintable(lines.join(u'\n')));
    QVERIFY(lines.contains(QStringLiteral("0,00       Наличные в кассе")) || lines.contains(QStringLiteral("0.00       Наличные в кассе")));
    QVERIFY(lines.contains(QStringLiteral("[x] Смена открыта")));
    Press(page, "btnClear");
    // A cleared memo splits to a single empty string.
    QCOMPARE(memo(), QStringList{QString()});

    // Every bit of a byte of 255 marked.
    const QStringList decoded = IbmBitDecoding({255, 255, 255, 255, 255, 255, 255, 255});
    // The byte headline gives the value in decimal and in hex with a trailing h.
    QVERIFY(decoded.contains(QStringLiteral("Байт состояния 3: 255 = 0xFFh")));
    QCOMPARE(decoded.filter(QRegularExpression(QStringLiteral("^\\d\\.\\d \\[x\\]"))).size(), 48);
}

void TestPrintPages::cashCorePage()
{
    auto *page = Show<TfmCashCore>();
    On<QSpinBox>(page, "edtErrorCode")->setValue(107);
    Press(page, "btnReadErrorDescription");
    const QString description = On<QLineEdit>(page, "edtErrorDescription")->text();
    // Code 107 has a non-empty description.
    QVERIFY(!description.isEmpty());
    // The same words the result panel gives a call that fails with the code.
    QVERIFY(Register()->injectFault(QStringLiteral("Beep"), 107, 1));
    QCOMPARE(Driver()->Beep(), 107);
    QCOMPARE(Driver()->ResultCodeDescription, description);
    // With the description call failing, the field keeps the text for 107 rather than showing one
    // for code 1.
    QVERIFY(Register()->injectFault(QStringLiteral("ReadErrorDescription"), 33, 1));
    On<QSpinBox>(page, "edtErrorCode")->setValue(1);
    Press(page, "btnReadErrorDescription");
    QCOMPARE(On<QLineEdit>(page, "edtErrorDescription")->text(), description);
}

// QTEST_MAIN supplies main for the class; the moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestPrintPages)
#include "tst_printpages.moc"
