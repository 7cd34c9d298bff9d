// The "Лента" window against the built-in emulator: what a print puts on
// the register's tape shows without reopening the window, the window keeps
// up with clears and the tape's bound, saves what it shows, clears the
// register's tape, and says so plainly when the connection has no tape.
#include "BenchFixture.h"
#include "EmulatorProcess.h"
#include "FixedTapeSource.h"
#include "SeamAnswers.h"
#include "TapePictures.h"

#include "driver/PortMap.h"
#include "testbench/tape/TapeWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

using namespace emu::model;
using namespace tapetest;

namespace {

// Reduces tape lines to their text alone, in order, so a whole feed can be compared with one
// QStringList; an empty vector gives an empty list.
QStringList Texts(const std::vector<emu::TapeLine> &lines)
{
    QStringList texts;
    for (const auto &l : lines)
        texts << l.text;
    return texts;
}

} // namespace

// Each test starts from a fresh bench through StartFresh in init, and the window under test lives
// in FTape. Tests that need a window of their own, such as noTape and english, build it on the
// stack instead.
class TestTapeWindow : public QObject, public BenchFixture
{
    Q_OBJECT
private Q_SLOTS:
    // If StartFresh fails, QtTest fails the test here and skips its body.
    void init() { QVERIFY(StartFresh()); }
    void cleanup()
    {
        // The tape window is destroyed first, so it is gone before the fixture's Finish runs.
        FTape.reset();
        Finish();
    }
    void showsWhatIsPrinted();
    void followsTheTape();
    void opensAtTheEnd();
    void kassioEmulatorOnTheSameFile();
    void stationAndDocuments();
    void save_data();
    void save();
    void clear_data();
    void clear();
    void connections_data();
    void connections();
    void noTape();
    void english();
    void openedFromTheMainWindow();

private:
    // The driver's built-in emulator, every StateStore opened here and Register() all work on this
    // one file. That shared file is how records written outside the window reach it.
    QString StateFile() const { return emu::EmulatedRegister::defaultStateFile(); }
    // The shared register for the state file, so clearTape and setTapeLimit act on the same tape
    // the driver prints to.
    std::shared_ptr<emu::EmulatedRegister> Register() const { return emu::EmulatedRegister::shared(StateFile()); }
    // Prints one line through the driver, and a nonzero result is recorded as a failure. QCOMPARE
    // returns only from Print, so the calling test goes on after that failure.
    void Print(const QString &text)
    {
        Driver()->StringForPrinting = text;
        QCOMPARE(Driver()->PrintString(), 0);
    }
    void OpenTape()
    {
        // Replaces any window already open with a new one that reads through the driver's tape
        // source. Opening twice gives a fresh window, not a second one beside it.
        FTape = std::make_unique<TfmTape>(std::make_unique<TDriverTapeSource>());
        FTape->show();
    }
    // Grabs the tape view as it is drawn at this moment, for pixel checks against the paper's
    // record rectangles.
    QImage Shown() const { return FTape->findChild<TTapeView *>()->grab().toImage(); }
    // The vertical bar of the window's scroll area; its value against its maximum tells whether
    // the view sits on the newest line.
    QScrollBar *Scroll() const { return FTape->findChild<QScrollArea *>()->verticalScrollBar(); }

    // Null between tests.
    std::unique_ptr<TfmTape> FTape;
};

// "Привет" in font 2, wide, on the receipt station (as another process on
// the same state file prints it) and in font 2 through the driver reach the
// open window.
void TestTapeWindow::showsWhatIsPrinted()
{
    // Printed before the window opens, so the window's first load must pick it up without a Poll.
    Print(QStringLiteral("до"));
    OpenTape();
    QCOMPARE(Texts(FTape->Feed()->Lines()), QStringList{QStringLiteral("до")});

    emu::StateStore other(StateFile());
    // Written straight into the state file, not through the driver: wide text in font 2 on the
    // receipt station.
    QVERIFY(Append(other, {TapeText{Station::Receipt, 2, true, QStringLiteral("Привет"), 24}}));
    Driver()->FontType = 2;
    Driver()->UseReceiptRibbon = true;
    Driver()->StringForPrinting = QStringLiteral("Привет");
    QCOMPARE(Driver()->PrintStringWithFont(), 0);
    // Poll brings new records into the feed; until it runs, the second and third lines are not
    // there.
    FTape->Poll();

    const auto &lines = FTape->Feed()->Lines();
    QCOMPARE(Texts(lines), (QStringList{QStringLiteral("до"), QStringLiteral("Привет"), QStringLiteral("Привет")}));
    // The appended record comes back field for field, including the wide flag.
    QVERIFY(toRecord(lines[1]) == TapeRecord(TapeText{Station::Receipt, 2, true, QStringLiteral("Привет"), 24}));
    const auto printed = toRecord(lines[2]);
    QCOMPARE(std::get<TapeText>(printed).font, 2);
    QCOMPARE(std::get<TapeText>(printed).station, Station::Receipt);
    // Drawn in font 2 (24 characters a line): the wide one twice as wide.
    const QImage shown = Shown();
    QCOMPARE(shown.size(), FTape->Paper().size());
    // First and last inked columns inside each record's rectangle, so their difference is the
    // drawn width of the text.
    const auto [wideFirst, wideLast] = InkColumns(shown, *FTape->Paper().recordRect(lines[1].id));
    const auto [first, last] = InkColumns(shown, *FTape->Paper().recordRect(lines[2].id));
    // Worked numbers: the wide line must span more than 240 pixels (10 × 24), and the plain
    // six-letter line must lie strictly between 96 (5 × 24 − 24) and 144 (6 × 24) pixels.
    QVERIFY2(wideLast - wideFirst > 10 * 24, qPrintable(QString::number(wideLast - wideFirst)));
    QVERIFY2(last - first > 5 * 24 - 24 && last - first < 6 * 24, qPrintable(QString::number(last - first)));
    // The status label names the state file being shown.
    QVERIFY(FTape->findChild<QLabel *>(QStringLiteral("lblState"))->text().contains(StateFile()));
}

// New prints show on the next look, the view stays at the newest line
// unless scrolled back, and a clear or the tape's bound dropping old records
// are followed too.
void TestTapeWindow::followsTheTape()
{
    OpenTape();
    QVERIFY(FTape->Feed()->Lines().empty());
    for (const QString &text : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
        Print(text);
    FTape->Poll();
    QCOMPARE(Texts(FTape->Feed()->Lines()), (QStringList{"1", "2", "3"}));
    // The paper's height with three lines, kept to show the paper grows as more lines arrive.
    const int height = FTape->Paper().size().height();
    for (int i = 4; i <= 40; ++i)
        Print(QString::number(i));
    FTape->Poll();
    // All forty lines are kept, so the default bound is at least 40.
    QCOMPARE(FTape->Feed()->Lines().size(), std::size_t(40));
    QVERIFY(FTape->Paper().size().height() > height);
    QVERIFY(Scroll()->maximum() > 0);
    // While the view follows the tape, growth leaves it at the maximum, which is the newest line.
    QCOMPARE(Scroll()->value(), Scroll()->maximum());
    // Scrolled back, the view stays put when more is printed.
    Scroll()->setValue(0);
    Print(QStringLiteral("41"));
    FTape->Poll();
    QCOMPARE(FTape->Feed()->Lines().back().text, QStringLiteral("41"));
    QCOMPARE(Scroll()->value(), 0);

    // Cleared through the register, not through the window; the next Poll must empty the feed.
    QVERIFY(Register()->clearTape());
    FTape->Poll();
    QVERIFY(FTape->Feed()->Lines().empty());
    Print(QStringLiteral("снова"));
    FTape->Poll();
    QCOMPARE(Texts(FTape->Feed()->Lines()), QStringList{QStringLiteral("снова")});

    // The bound drops the oldest records while newer ones come.
    Register()->setTapeLimit(3);
    // Worked numbers with a bound of 3: "снова" plus "a" makes two records, so nothing is dropped
    // yet.
    Print(QStringLiteral("a"));
    FTape->Poll();
    QCOMPARE(Texts(FTape->Feed()->Lines()), (QStringList{QStringLiteral("снова"), "a"}));
    // "b" and "c" would make four records; the oldest, "снова", goes and "a", "b", "c" remain.
    Print(QStringLiteral("b"));
    Print(QStringLiteral("c"));
    FTape->Poll();
    QCOMPARE(Texts(FTape->Feed()->Lines()), (QStringList{"a", "b", "c"}));
    // Puts the shared register's bound back to the default.
    Register()->setTapeLimit(emu::StateStore::DefaultTapeLimit);
}

// Connected over TCP to a kassio-emulator serving the built-in emulator's
// state file: its prints show as they come.
// A long tape opens at its newest line while the print is followed, and
// at its start when it is not.
void TestTapeWindow::opensAtTheEnd()
{
    emu::StateStore other(StateFile());
    // 200 records, so the paper is taller than the view and the scroll bar has a range.
    QVERIFY(Append(other, std::vector<TapeRecord>(200, TapeText{Station::Receipt, 1, false, QStringLiteral("строка")})));
    OpenTape();
    // The scroll position is checked only after the window is exposed, once the scroll bar has its
    // range.
    QVERIFY(QTest::qWaitForWindowExposed(FTape.get()));
    QVERIFY(Scroll()->maximum() > 0);
    QCOMPARE(Scroll()->value(), Scroll()->maximum());

    // A second window over the same 200 records.
    FTape = std::make_unique<TfmTape>(std::make_unique<TDriverTapeSource>());
    // Following is switched off before show, so the window opens with following already off and
    // stays at the top.
    FTape->findChild<QCheckBox *>(QStringLiteral("chbFollow"))->setChecked(false);
    FTape->show();
    QVERIFY(QTest::qWaitForWindowExposed(FTape.get()));
    QVERIFY(Scroll()->maximum() > 0);
    QCOMPARE(Scroll()->value(), 0);
}

void TestTapeWindow::kassioEmulatorOnTheSameFile()
{
    // A separate emulator server process working on the same state file that the window reads.
    EmulatorProcess server;
    QVERIFY(server.start(StateFile()));
    // Connection type 6 with an address and the server's port: the driver prints over TCP to that
    // server. caption_data also maps type 6 to the TCP caption.
    Driver()->ConnectionType = 6;
    Driver()->UseIPAddress = true;
    Driver()->IPAddress = QStringLiteral("127.0.0.1");
    Driver()->TCPPort = server.port();
    OpenTape();
    // The window has a feed only when the connection has a tape it can read; connections_data
    // lists which connections do.
    QVERIFY(FTape->Feed());
    Print(QStringLiteral("по сети"));
    FTape->Poll();
    QCOMPARE(Texts(FTape->Feed()->Lines()), QStringList{QStringLiteral("по сети")});
    // The record's rectangle must carry ink, so the line was drawn and not only listed.
    QVERIFY(HasInk(Shown(), *FTape->Paper().recordRect(FTape->Feed()->Lines().back().id)));
    // Disconnects before the server object goes out of scope.
    Driver()->Disconnect();
}

void TestTapeWindow::stationAndDocuments()
{
    emu::StateStore other(StateFile());
    // Two documents, A and B. Each is bracketed by two TapeBoundary records that carry its name; A
    // holds a journal line and B a receipt line.
    QVERIFY(Append(other, {TapeBoundary{true, QStringLiteral("A")}, TapeText{Station::Journal, 1, false, QStringLiteral("ж")},
                           TapeBoundary{false, QStringLiteral("A")}, TapeBoundary{true, QStringLiteral("B")},
                           TapeText{Station::Receipt, 1, false, QStringLiteral("ч")}, TapeBoundary{false, QStringLiteral("B")}}));
    OpenTape();
    // With records on both stations, the paper shows the receipt station first, then the journal.
    QCOMPARE(FTape->Paper().stations(), (std::vector<Station>{Station::Receipt, Station::Journal}));
    auto *station = FTape->findChild<QComboBox *>(QStringLiteral("cbStation"));
    // The combo's items carry the station as int data, so findData selects the journal.
    station->setCurrentIndex(station->findData(static_cast<int>(Station::Journal)));
    QCOMPARE(FTape->Paper().stations(), std::vector<Station>{Station::Journal});
    // A document count of 1 keeps only the last document, B: its two boundaries and the line "ч".
    FTape->findChild<QSpinBox *>(QStringLiteral("seDocuments"))->setValue(1);
    QCOMPARE(Texts(FTape->ShownLines()), (QStringList{"B", "ч", "B"}));
}

void TestTapeWindow::save_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("saved");
    // Each row gives the file name, how many records to append, and whether a file must come out.
    // At 8000 lines the PNG is refused, while the same tape saves as PDF.
    QTest::newRow("png") << "tape.png" << 1 << true;
    QTest::newRow("pdf") << "tape.pdf" << 1 << true;
    QTest::newRow("too long for a picture") << "tape.png" << 8000 << false;
    QTest::newRow("too long is fine as pdf") << "tape.pdf" << 8000 << true;
}

// What the window shows goes into the file; a picture too long for memory
// is refused before a file is asked for.
void TestTapeWindow::save()
{
    QFETCH(QString, name);
    QFETCH(int, records);
    QFETCH(bool, saved);
    emu::StateStore other(StateFile());
    // Font-2 lines, as many as the row asks for.
    QVERIFY(Append(other, std::vector<TapeRecord>(std::size_t(records), TapeText{Station::Receipt, 2, false, QStringLiteral("строка")})));
    OpenTape();
    // FileAnswers answers the next file dialog with the given path and records each request it
    // receives.
    FileAnswers files;
    const QString file = FHome->filePath(name);
    files.setNextFileName(file);
    // The button is chosen by the file's extension.
    auto *button = FTape->findChild<QPushButton *>(name.endsWith(u"png") ? QStringLiteral("btnSavePng")
                                                                           : QStringLiteral("btnSavePdf"));
    button->click();
    // The file is written on a thread of its own; meanwhile the window shows
    // a busy bar and takes no second save.
    QCOMPARE(FTape->Saving(), saved);
    QCOMPARE(FTape->findChild<QProgressBar *>(QStringLiteral("pbSaving"))->isVisible(), saved);
    QCOMPARE(button->isEnabled(), !saved);
    // When refused, Saving is already false, no busy bar shows and the button was never disabled.
    // Either way, the test waits up to a minute for the writer thread.
    QVERIFY(QTest::qWaitFor([&] { return !FTape->Saving(); }, 60000));
    QVERIFY(!FTape->findChild<QProgressBar *>(QStringLiteral("pbSaving"))->isVisible());
    QVERIFY(button->isEnabled());
    // Refused: no file dialog was shown and one message was shown instead. Saved: exactly one
    // dialog and no message.
    QCOMPARE(files.requests().size(), saved ? 1 : 0);
    QCOMPARE(FMessages.size(), saved ? 0 : 1);
    QCOMPARE(QFile::exists(file), saved);
    if (!saved)
        return;
    // The dialog that was asked for was a save dialog.
    QVERIFY(files.requests().front().save);
    if (name.endsWith(u"png")) {
        const QImage image(file);
        // The PNG is exactly the size of the paper as shown, with ink somewhere in it.
        QCOMPARE(image.size(), FTape->Paper().size());
        QVERIFY(HasInk(image, image.rect()));
    } else {
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file begins with the %PDF header.
        QVERIFY(pdf.readAll().startsWith("%PDF"));
    }
}

void TestTapeWindow::clear_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("left");
    // "left" is how many of the two printed lines remain after the answer.
    QTest::newRow("yes") << QMessageBox::Yes << 0;
    QTest::newRow("no") << QMessageBox::No << 2;
}

// "Очистить" asks, then clears the register's tape itself.
void TestTapeWindow::clear()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, left);
    Print(QStringLiteral("1"));
    Print(QStringLiteral("2"));
    OpenTape();
    // The reply the fixture gives to the confirmation box.
    FAnswer = answer;
    FTape->findChild<QPushButton *>(QStringLiteral("btnClear"))->click();
    // Exactly one confirmation is asked, whatever the answer.
    QCOMPARE(FMessages.size(), 1);
    // The register's tape and the window's feed agree right after the click, with no Poll in
    // between.
    QCOMPARE(int(Register()->tape().size()), left);
    QCOMPARE(int(FTape->Feed()->Lines().size()), left);
    // Printing still reaches the window after the answer: 0 + 1 lines after "yes", 2 + 1 after
    // "no".
    Print(QStringLiteral("3"));
    FTape->Poll();
    QCOMPARE(int(FTape->Feed()->Lines().size()), left + 1);
}

void TestTapeWindow::connections_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("com");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("hasTape");
    // A connection has a tape only when it reaches the bench's state file: the built-in emulator
    // on a port number that exists, or TCP to this computer by address or by name. A port number
    // with no device, a remote host, or another connection type has no tape.
    QTest::newRow("built-in emulator on COM1") << 0 << 1 << "" << true;
    QTest::newRow("COM port without a device") << 0 << 250 << "" << false;
    QTest::newRow("kassio-emulator on this computer") << 6 << 1 << "127.0.0.1" << true;
    QTest::newRow("localhost by name") << 6 << 1 << "localhost" << true;
    QTest::newRow("register on the network") << 6 << 1 << "192.0.2.10" << false;
    QTest::newRow("another connection type") << 2 << 1 << "" << false;
}

void TestTapeWindow::connections()
{
    QFETCH(int, type);
    QFETCH(int, com);
    QFETCH(QString, host);
    QFETCH(bool, hasTape);
    // A print first, so the state file exists when the cases that expect it are checked.
    Print(QStringLiteral("файл есть"));
    // A separate driver object, set only as far as StateFileOfConnection reads it.
    TKassio driver;
    driver.ConnectionType = type;
    driver.ComNumber = com;
    driver.IPAddress = host;
    driver.UseIPAddress = true;
    // Compares the state-file path found for this connection with the bench's file when the row
    // expects a tape; otherwise it expects no path.
    QCOMPARE(StateFileOfConnection(driver), hasTape ? StateFile() : QString());
}

// Another connection: the plain message, and nothing to save or clear.
void TestTapeWindow::noTape()
{
    // Built directly on a fixed source, with no driver connection involved.
    TfmTape tape(std::make_unique<FixedTapeSource>(QString()));
    // No feed at all, as opposed to an empty one.
    QVERIFY(!tape.Feed());
    QVERIFY(tape.findChild<QLabel *>(QStringLiteral("lblState"))->text().startsWith(QStringLiteral("Ленту показать нельзя")));
    for (const char *name : {"btnSavePng", "btnSavePdf", "btnClear"})
        QVERIFY2(!tape.findChild<QPushButton *>(QLatin1String(name))->isEnabled(), name);
    QVERIFY(tape.ShownLines().empty());
}

void TestTapeWindow::english()
{
    // The language is switched before the window is built, so its texts come out in English.
    SwitchLanguage(QStringLiteral("EN"));
    TfmTape tape(std::make_unique<FixedTapeSource>(QString()));
    QCOMPARE(tape.windowTitle(), QStringLiteral("Tape"));
    QVERIFY(tape.findChild<QLabel *>(QStringLiteral("lblState"))->text().startsWith(QStringLiteral("No tape can be shown")));
    QCOMPARE(tape.findChild<QPushButton *>(QStringLiteral("btnClear"))->text(), QStringLiteral("Clear"));
}

void TestTapeWindow::openedFromTheMainWindow()
{
    // All groups but no pages; enough for the menu action.
    FWindow = std::make_unique<TfmMain>(OnlyPages(StandardPageTable(), {}));
    auto *action = FWindow->findChild<QAction *>(QStringLiteral("miTape"));
    QVERIFY(action);
    action->trigger();
    // Triggered twice: the second trigger reuses the window, so exactly one TfmTape child exists,
    // and it is visible.
    action->trigger();
    const auto windows = FWindow->findChildren<TfmTape *>();
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.front()->isVisible());
    QVERIFY(windows.front()->Feed());
}

QTEST_MAIN(TestTapeWindow)
#include "tst_tapewindow.moc"
