// The wizard's window headless: the start state, the caption, moving forward,
// back along the way taken and home, errors in a page's next and show, Enter,
// the job list by model parameter 73, and every job's path of pages.
#include "KassioTestEnv.h"
#include "WizardTestKit.h"

#include "emulator/EmulatedRegister.h"
#include "wizard/device/WizardDriver.h"
#include "wizard/shell/Controller.h"
#include "wizard/shell/MainForm.h"
#include "wizard/shell/WizardErrors.h"
#include "wizard/shell/WizardMessages.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A small page list for the shell's own rules: start → form → third.
struct TFixtureState {
    bool failNext = false;   // the form's Next raises
    bool stay = false;       // the form's Next names no page
    bool failShow = false;   // the third page's show raises
    // Counts each call of the form's Next, including calls that raise: nextRaisingKeepsThePage
    // expects 2 after two failing presses, enterPressesNext expects 1 after one disabled and one
    // enabled Enter.
    int nextCalls = 0;
};
// One shared instance read by the fixture pages; init() assigns a default-built state before each
// test, so flags and the call count never carry over from one test to the next.
TFixtureState fixture;

// Last fixture page: it names no next page, and its FormShow raises only while fixture.failShow is
// set, so a test can see what the shell leaves behind after a show error.
class TfmTestThird : public TParamPage
{
    Q_OBJECT
public:
    TfmTestThird() : TParamPage(QStringLiteral("Третья")) {}
    void FormShow() override
    {
        if (fixture.failShow)
            throw EWizardError(QStringLiteral("Ошибка показа"));
    }
};

// Middle fixture page: it holds a line edit so Enter can be sent from a focused child, and its
// Next counts calls, raises on failNext and otherwise chooses TfmTestThird unless stay is set.
class TfmTestForm : public TParamPage
{
    Q_OBJECT
public:
    TfmTestForm() : TParamPage(QStringLiteral("Форма"))
    {
        edtValue = new QLineEdit(this);
        // Named so tests reach the edit through findChild on the window.
        edtValue->setObjectName(QStringLiteral("edtValue"));
        (new QVBoxLayout(this))->addWidget(edtValue);
    }
    void Next() override
    {
        ++fixture.nextCalls;
        // Raising before SetNext means no next page is chosen; the shell is expected to show the
        // text as a message and stay on this page.
        if (fixture.failNext)
            throw EWizardError(QStringLiteral("Неверное значение"));
        // With stay set, Next returns without choosing any page, which
        // nextNamingNoPageKeepsTheWayBack uses to check that the shell does not record this page
        // as its own way back.
        if (!fixture.stay)
            Controller().SetNext<TfmTestThird>();
    }
    QLineEdit *edtValue;
};

class TfmTestStart : public TParamPage
{
    Q_OBJECT
public:
    TfmTestStart() : TParamPage(QStringLiteral("Начало")) {}
    // Every Next from the start page leads to the form.
    void Next() override { Controller().SetNext<TfmTestForm>(); }
};

} // namespace

// Drives TfmMain on screen without a user, either over the full page list or over the three
// fixture pages, and checks where it stands through the shared Controller.
class TestWizardShell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startPageAndCaption();
    void x5MarkerMarksTheCaption();
    void windowFitsEachPageItShows();
    void largestPageSizesTheWindowBeforeItShows();
    void pageGrowingDuringAJobKeepsTheWindowSize();
    void nextRaisingKeepsThePage();
    void nextNamingNoPageKeepsTheWayBack();
    void failingShowLeavesBackAndHome();
    void enterPressesNext();
    void backFollowsTheWayTaken();
    void homeFromAnywhere();
    void settingsButtonFreesThePortFirst();
    void jobsByOFDTable_data();
    void jobsByOFDTable();
    void jobListFailureShowsTheDriverError();
    void jobPaths_data();
    void jobPaths();
    void newRegistrationForgetsANewFN();

private:
    std::unique_ptr<TfmMain> makeWindow(bool x5 = false);
    std::unique_ptr<TfmMain> makeFixtureWindow(bool show = true);
    // Class name of the controller's current page, so checks compare against page type names such
    // as TfmSelectWorkType.
    static QString current() { return QString::fromLatin1(Controller().CurrentPage->metaObject()->className()); }
    // Clicks a window button found by object name, so the press goes through the same clicked
    // handler a user's click would.
    static void press(TfmMain &w, const char *button) { w.findChild<QAbstractButton *>(QLatin1String(button))->click(); }
    static bool enabled(TfmMain &w, const char *button)
    {
        return w.findChild<QAbstractButton *>(QLatin1String(button))->isEnabled();
    }
    // What the user sees agrees with the controller.
    static void verifyOnScreen(TfmMain &w)
    {
        TParamPage *page = Controller().CurrentPage;
        QVERIFY(page && page->isVisible());
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("pnlTop"))->text(), page->Caption());
        // The window's page index and the controller's current page must name the same page.
        QCOMPARE(w.Pages().IndexOf(page), w.PageIndex());
        // Only one page is visible: the one at the window's page index.
        for (int i = 0; i < w.Pages().GetCount(); ++i)
            QCOMPARE(w.Pages().GetItem(i)->isVisible(), i == w.PageIndex());
    }
    // The job page is item 2 of the full page list, so this is only meaningful for windows built
    // by makeWindow.
    QListWidget *jobList(TfmMain &w) { return w.Pages().GetItem(2)->findChild<QListWidget *>(QStringLiteral("listBox")); }

    std::unique_ptr<KassioTestEnv> m_env;
    // One emulated register shared with the driver; init factory-resets it before every test.
    std::shared_ptr<emu::EmulatedRegister> m_register;
    // Holds no X5.ini, so windows built over it are not in X5 mode.
    QTemporaryDir m_plainFolder;
    QTemporaryDir m_x5Folder;
    // Text of every message the shell raised, collected by the responder set in initTestCase and
    // cleared in init.
    QStringList m_messages;
};

void TestWizardShell::initTestCase()
{
    m_env = std::make_unique<KassioTestEnv>();
    m_register = emu::EmulatedRegister::shared(emu::EmulatedRegister::defaultStateFile());
    QFile marker(QDir(m_x5Folder.path()).filePath(QStringLiteral("X5.ini")));
    QVERIFY(marker.open(QIODevice::WriteOnly)); // empty: only its existence counts
    // Every message box is answered with Ok without being shown, and its text is kept so tests can
    // compare the exact messages.
    SetMessageResponder([this](const TMessage &m) {
        m_messages << m.text;
        return QMessageBox::Ok;
    });
}

void TestWizardShell::init()
{
    // Each test starts on the default model; jobsByOFDTable resets again to the model of its data
    // row.
    QVERIFY(m_register->factoryReset(emu::defaultModelId()));
    m_messages.clear();
    fixture = {};
}

void TestWizardShell::cleanup()
{
    // Frees the driver instance that the start page created, so each test begins without one.
    FreeWizardDriver();
}

// Builds a window over the full page list from wizardtest::PageList; x5 picks the folder that
// holds the X5.ini marker made in initTestCase, otherwise the empty folder.
std::unique_ptr<TfmMain> TestWizardShell::makeWindow(bool x5)
{
    auto w = std::make_unique<TfmMain>(x5 ? m_x5Folder.path() : m_plainFolder.path(), wizardtest::PageList());
    w->show();
    return w;
}

// Builds a window over only the three fixture pages, in the order start, form, third; with show
// false a test can still change a page before the first show.
std::unique_ptr<TfmMain> TestWizardShell::makeFixtureWindow(bool show)
{
    auto w = std::make_unique<TfmMain>(m_plainFolder.path(),
                                       std::vector<TfmMain::TPageFactory>{[] { return new TfmTestStart; },
                                                                          [] { return new TfmTestForm; },
                                                                          [] { return new TfmTestThird; }});
    if (show)
        w->show();
    return w;
}

void TestWizardShell::startPageAndCaption()
{
    auto w = makeWindow();
    QCOMPARE(w->Pages().GetCount(), 31);
    QCOMPARE(current(), QStringLiteral("TfmConnectDevice"));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("pnlTop"))->text(), QStringLiteral("Подключите устройство"));
    verifyOnScreen(*w);
    QVERIFY(!enabled(*w, "btnPrev"));
    QVERIFY(enabled(*w, "btnNext"));
    QVERIFY(enabled(*w, "btnHome"));
    QVERIFY(enabled(*w, "btnMenu"));
    // The title carries the build version and the pointer width in bits, for example 64 in a
    // 64-bit build.
    QCOMPARE(w->windowTitle(), QStringLiteral("Мастер фискализации %1 (%2-bit)").arg(QStringLiteral(KASSIO_VERSION)).arg(QSysInfo::WordSize));
    QVERIFY(!Controller().X5Mode);
    QVERIFY(WizardDriverExists()); // the start page made the driver instance
}

void TestWizardShell::x5MarkerMarksTheCaption()
{
    auto w = makeWindow(true);
    QVERIFY(w->windowTitle().endsWith(QStringLiteral(" [X5]")));
    QVERIFY(Controller().X5Mode);
}

void TestWizardShell::windowFitsEachPageItShows()
{
    auto w = makeWindow();
    // Window and page sizes are only final once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QWidget *site = w->findChild<QWidget *>(QStringLiteral("pnlSite"));
    const auto fitsShownPage = [&] {
        const TParamPage *page = Controller().CurrentPage;
        // A page needs the larger of its size hint and minimum size hint, measured against the
        // site panel that hosts the pages.
        const QSize need = page->sizeHint().expandedTo(page->minimumSizeHint());
        return need.width() <= site->width() && need.height() <= site->height();
    };
    QVERIFY(fitsShownPage());
    // Along a job each page fits, and the window keeps the size it opened with.
    const QSize size = w->size();
    QVERIFY(wizardtest::ToJobPage(*w));
    QVERIFY2(fitsShownPage(), qPrintable(current()));
    QCOMPARE(w->size(), size);
    // One step past the job page, still at the size the window opened with.
    w->Next();
    QVERIFY2(fitsShownPage(), qPrintable(current()));
    QCOMPARE(w->size(), size);
    w->Prev();
    QCOMPARE(w->size(), size);
}

// Every page is measured before the window first shows: it opens centred at
// the size of its largest page, however late that page comes, and stays so.
void TestWizardShell::largestPageSizesTheWindowBeforeItShows()
{
    // Not shown yet, so the wide label is in place before the window first measures its pages.
    auto w = makeFixtureWindow(false);
    auto *wide = new QLabel(QStringLiteral("Широкая страница"));
    wide->setMinimumSize(1000, 700);
    // Added to item 1, the form, not to the start page that shows first: the window must take its
    // size from a page it has not shown yet.
    w->Pages().GetItem(1)->layout()->addWidget(wide);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QSize size = w->size();
    QVERIFY(size.width() >= 1000);
    // Centred up to the window frame, which the platform adds around it.
    const QPoint offCentre = w->geometry().center() - w->screen()->availableGeometry().center();
    // Up to 16 pixels of Manhattan distance between the window's and the screen's centres are
    // allowed for the frame.
    QVERIFY2(offCentre.manhattanLength() <= 16, qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    press(*w, "btnNext");
    QCOMPARE(current(), QStringLiteral("TfmTestForm"));
    QCOMPARE(w->size(), size);
    // After the switch the shown page fills the site panel exactly.
    QCOMPARE(Controller().CurrentPage->size(), w->findChild<QWidget *>(QStringLiteral("pnlSite"))->size());
}

void TestWizardShell::pageGrowingDuringAJobKeepsTheWindowSize()
{
    auto w = makeFixtureWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QSize size = w->size();
    press(*w, "btnNext");
    QCOMPARE(current(), QStringLiteral("TfmTestForm"));
    // A text that grows while the page is shown, far past the window.
    auto *grown = new QLabel(QString(400, QLatin1Char('W')), Controller().CurrentPage);
    grown->setMinimumSize(1600, 1200);
    Controller().CurrentPage->layout()->addWidget(grown);
    // Lets the pending layout requests run before sizes are compared.
    QCoreApplication::processEvents();
    QCOMPARE(w->size(), size);
    QCOMPARE(Controller().CurrentPage->size(), w->findChild<QWidget *>(QStringLiteral("pnlSite"))->size());
}

void TestWizardShell::nextRaisingKeepsThePage()
{
    auto w = makeFixtureWindow();
    press(*w, "btnNext");
    QCOMPARE(current(), QStringLiteral("TfmTestForm"));
    fixture.failNext = true;
    // Each failing press shows the page's text once, so two presses give two identical messages.
    press(*w, "btnNext");
    press(*w, "btnNext");
    QCOMPARE(fixture.nextCalls, 2); // pressed again, the page's next runs again
    QCOMPARE(m_messages, (QStringList{QStringLiteral("Неверное значение"), QStringLiteral("Неверное значение")}));
    QCOMPARE(current(), QStringLiteral("TfmTestForm"));
    verifyOnScreen(*w);
    // After a failing Next both buttons stay enabled, so the user can correct the value and retry,
    // or go back.
    QVERIFY(enabled(*w, "btnNext") && enabled(*w, "btnPrev"));
    fixture.failNext = false;
    press(*w, "btnNext");
    QCOMPARE(current(), QStringLiteral("TfmTestThird"));
}

void TestWizardShell::nextNamingNoPageKeepsTheWayBack()
{
    auto w = makeFixtureWindow();
    press(*w, "btnNext");
    fixture.stay = true;
    press(*w, "btnNext");
    QCOMPARE(current(), QStringLiteral("TfmTestForm"));
    // Naming no page is not an error, so no message is shown.
    QVERIFY(m_messages.isEmpty());
    // The page did not become its own way back.
    press(*w, "btnPrev");
    QCOMPARE(current(), QStringLiteral("TfmTestStart"));
    verifyOnScreen(*w);
}

void TestWizardShell::failingShowLeavesBackAndHome()
{
    auto w = makeFixtureWindow();
    press(*w, "btnNext");
    // The form's Next succeeds, then the third page's FormShow raises during the switch.
    fixture.failShow = true;
    press(*w, "btnNext");
    QCOMPARE(m_messages, QStringList{QStringLiteral("Ошибка показа")});
    QCOMPARE(current(), QStringLiteral("TfmTestThird"));
    verifyOnScreen(*w); // the switch was completed: title, old page hidden
    QVERIFY(enabled(*w, "btnPrev"));
    QVERIFY(enabled(*w, "btnHome"));
    press(*w, "btnPrev");
    QCOMPARE(current(), QStringLiteral("TfmTestForm"));
    verifyOnScreen(*w);
    // Forward again to the third page while failShow is still set, so Home is pressed right after
    // another failing show.
    press(*w, "btnNext");
    press(*w, "btnHome");
    QCOMPARE(current(), QStringLiteral("TfmTestStart"));
    verifyOnScreen(*w);
}

void TestWizardShell::enterPressesNext()
{
    auto w = makeFixtureWindow();
    press(*w, "btnNext");
    auto *edit = w->findChild<QLineEdit *>(QStringLiteral("edtValue"));
    edit->setFocus();
    // Next is disabled through the controller, not on the button, while Enter is sent to the
    // focused edit rather than to the window.
    Controller().EnableNext(false);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(current(), QStringLiteral("TfmTestForm")); // next is disabled: Enter does nothing
    Controller().EnableNext(true);
    QTest::keyClick(edit, Qt::Key_Return);
    // Only the Enter sent while Next was enabled reached the form's Next.
    QCOMPARE(fixture.nextCalls, 1);
    QCOMPARE(current(), QStringLiteral("TfmTestThird"));
}

void TestWizardShell::backFollowsTheWayTaken()
{
    auto w = makeWindow();
    QVERIFY(wizardtest::ToJobPage(*w));
    jobList(*w)->setCurrentRow(4); // closing the FN archive
    press(*w, "btnNext");
    press(*w, "btnNext");
    QCOMPARE(current(), QStringLiteral("TfmBeforeCloseFN")); // index 21, reached from index 26
    press(*w, "btnPrev");
    QCOMPARE(current(), QStringLiteral("TFmCheckStatusBeforeCloseFN"));
    press(*w, "btnPrev");
    QCOMPARE(current(), QStringLiteral("TfmSelectWorkType"));
    press(*w, "btnPrev"); // the job list goes back to the start, past the connection pages
    QCOMPARE(current(), QStringLiteral("TfmConnectDevice"));
    verifyOnScreen(*w);
    QVERIFY(!enabled(*w, "btnPrev"));
}

void TestWizardShell::homeFromAnywhere()
{
    auto w = makeWindow();
    // Home is pressed after 0, 3 and 8 further presses along the first job (row 0), since the
    // inner loop runs steps − 1 times; each round starts over from the job page.
    for (int steps : {1, 4, 9}) {
        QVERIFY(wizardtest::ToJobPage(*w));
        jobList(*w)->setCurrentRow(0);
        for (int i = 1; i < steps; ++i)
            press(*w, "btnNext");
        // The walk must have left the start page, or Home would prove nothing.
        QVERIFY(current() != QStringLiteral("TfmConnectDevice"));
        press(*w, "btnHome");
        QCOMPARE(current(), QStringLiteral("TfmConnectDevice"));
        verifyOnScreen(*w);
        // Home also clears the way back, so Back is disabled on the start page.
        QVERIFY(!enabled(*w, "btnPrev"));
    }
}

void TestWizardShell::settingsButtonFreesThePortFirst()
{
    auto w = makeWindow();
    // On show the start page has connected the shared driver and read a status of 0.
    QCOMPARE(WizardDriver().GetECRStatus(), 0);
    QVERIFY(WizardDriver().Connected);
    const TKassio *seen = nullptr;
    bool connectedThen = true;
    // Stands in for the driver's properties dialog: it records which driver instance opened it and
    // whether that driver was still connected at the time.
    TKassio::setPropertiesDialogHook([&](TKassio &k) {
        seen = &k;
        connectedThen = k.Connected;
        return 0;
    });
    press(*w, "btnMenu");
    // Cleared right after the press, before any check that could end the test early, so the hook
    // never outlives this test.
    TKassio::setPropertiesDialogHook({});
    QCOMPARE(seen, &WizardDriver());
    // The port was released before the dialog opened.
    QVERIFY(!connectedThen);
    QVERIFY(m_messages.isEmpty());
}

void TestWizardShell::jobsByOFDTable_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("jobs");
    // The model id picks whether the register has the OFD table; with it the list holds a sixth
    // job.
    QTest::newRow("OFD table (150)") << 150 << 6;
    QTest::newRow("no OFD table (151)") << 151 << 5;
}

void TestWizardShell::jobsByOFDTable()
{
    QFETCH(int, model);
    QFETCH(int, jobs);
    // Replaces the default model set by init with this row's model, before the window connects.
    QVERIFY(m_register->factoryReset(model));
    auto w = makeWindow();
    QVERIFY(wizardtest::ToJobPage(*w));
    QListWidget *list = jobList(*w);
    QCOMPARE(list->count(), jobs);
    // The first job is chosen when the list is filled.
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(list->item(jobs - 1)->text(),
             jobs == 6 ? QStringLiteral("Настройка связи с ОФД") : QStringLiteral("Закрытие архива ФН"));
    // The controller's OFDEnabled agrees with whether the sixth job is listed.
    QCOMPARE(Controller().RegParams.OFDEnabled, jobs == 6);
    // The search told the register's name and number.
    QCOMPARE(w->Pages().GetItem(2)->findChild<QLabel *>(QStringLiteral("lblDevice"))->text(),
             emu::findModel(model)->description + QStringLiteral(", зав. номер ") + m_register->snapshot().serialNumber);
    QVERIFY(m_messages.isEmpty());
    QVERIFY(!WizardDriver().Connected); // the page let the port go
}

void TestWizardShell::jobListFailureShowsTheDriverError()
{
    auto w = makeWindow();
    // Stops short of the job page, with a register chosen, so the fault below hits the job page's
    // own reading.
    QVERIFY(wizardtest::ToChosenRegister(*w));
    // A non-empty INN, so that the reset of the record before the reading can be seen.
    Controller().RegParams.INN = QStringLiteral("7712345678");
    // Makes the emulated ReadModelParamValue fail with error 33.
    QVERIFY(m_register->injectFault(QStringLiteral("ReadModelParamValue"), 33, 1));
    press(*w, "btnNext");
    // The message joins the driver's error code with the emulator's description of that code.
    QCOMPARE(m_messages, QStringList{QStringLiteral("Ошибка 33, %1").arg(emu::errorDescription(33))});
    QCOMPARE(current(), QStringLiteral("TfmSelectWorkType"));
    // The job page still opens, listing the five jobs of a register without the OFD table.
    QCOMPARE(jobList(*w)->count(), 5);
    QVERIFY(!Controller().RegParams.OFDEnabled);
    QVERIFY(Controller().RegParams.INN.isEmpty()); // the record was reset before the call
    QVERIFY(!WizardDriver().Connected);
    // Back from the job page skips the connection pages and goes to the start page.
    press(*w, "btnPrev");
    QCOMPARE(current(), QStringLiteral("TfmConnectDevice"));
}

void TestWizardShell::jobPaths_data()
{
    // Where each job leads from the job page, and the flags it sets. The rest
    // of each way is walked with real data by the fiscal step, data page and
    // network page tests.
    QTest::addColumn<bool>("x5");
    QTest::addColumn<int>("job");
    QTest::addColumn<QString>("flags"); // FirstTime, NewFN, IsOFDSettingMode as 0/1
    QTest::addColumn<QString>("first");
    // In the flags column '-' means the flag is not checked for that job.
    QTest::newRow("new registration") << false << 0 << "100" << "TFmCheckStatusBeforeRegistration";
    QTest::newRow("new registration, X5") << true << 0 << "100" << "TFmCheckStatusBeforeRegistration";
    QTest::newRow("re-registration") << false << 1 << "000" << "TFmCheckStatusBeforeReRegistration";
    QTest::newRow("re-registration, new FN") << false << 2 << "010" << "TFmCheckStatusBeforeReRegistration";
    QTest::newRow("re-registration, X5: no status check") << true << 1 << "000" << "TfmKKTParamsX5";
    QTest::newRow("re-registration, new FN, X5") << true << 2 << "010" << "TfmKKTParamsX5";
    QTest::newRow("settlement report") << false << 3 << "---" << "TfmCalculationStateReport";
    QTest::newRow("closing the FN archive") << false << 4 << "---" << "TFmCheckStatusBeforeCloseFN";
    QTest::newRow("OFD setup") << false << 5 << "--1" << "TfmOFDParams";
}

void TestWizardShell::jobPaths()
{
    QFETCH(bool, x5);
    QFETCH(int, job);
    QFETCH(QString, flags);
    QFETCH(QString, first);
    auto w = makeWindow(x5);
    QVERIFY(wizardtest::ToJobPage(*w));
    jobList(*w)->setCurrentRow(job);
    press(*w, "btnNext");
    QCOMPARE(current(), first);
    verifyOnScreen(*w);
    const TController &c = Controller();
    // Same order as the characters of the flags column.
    const bool actual[] = {c.RegParams.FirstTime, c.RegParams.NewFN, c.IsOFDSettingMode};
    // For example "010", re-registration with a new FN, expects FirstTime false, NewFN true and
    // IsOFDSettingMode false.
    for (int i = 0; i < 3; ++i)
        if (flags[i] != u'-')
            QVERIFY2(actual[i] == (flags[i] == u'1'), qPrintable(QStringLiteral("flag %1").arg(i)));
    // Back from each job's first page returns to the job page.
    press(*w, "btnPrev");
    QCOMPARE(current(), QStringLiteral("TfmSelectWorkType"));
}

void TestWizardShell::newRegistrationForgetsANewFN()
{
    auto w = makeWindow();
    QVERIFY(wizardtest::ToJobPage(*w));
    // Row 2 is re-registration with a new FN, which sets NewFN.
    jobList(*w)->setCurrentRow(2);
    press(*w, "btnNext");
    QVERIFY(Controller().RegParams.NewFN);
    // Home and the walk back to the job page leave NewFN as it was, so only the choice of new
    // registration below can clear it.
    press(*w, "btnHome");
    QVERIFY(wizardtest::ToJobPage(*w));
    jobList(*w)->setCurrentRow(0);
    press(*w, "btnNext");
    QVERIFY(Controller().RegParams.FirstTime);
    // Choosing new registration clears the NewFN left by the earlier job.
    QVERIFY(!Controller().RegParams.NewFN);
}

QTEST_MAIN(TestWizardShell)
#include "tst_wizardshell.moc"
