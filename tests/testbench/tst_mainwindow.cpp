// The test bench window headless: start-up state, the handler frame and the
// result panel, the password field, settings and language. Each test gets
// fresh settings and data folders (so a fresh emulated register) and a
// window whose first group carries two small test pages.

#include "BenchFixture.h"

#include "driver/Driver.h"
#include "testbench/pages/status/DeviceStatusPage.h"
#include "testbench/shell/AboutForm.h"
#include "emulator/EmulatedRegister.h"
#include "testbench/shell/Language.h"
#include "testbench/shell/MainForm.h"
#include "testbench/shell/MessageBoxes.h"
#include "testbench/shell/NotifyThread.h"
#include "testbench/shell/Page.h"
#include "testbench/shell/RadioGroup.h"
#include "testbench/shell/SettingsWalker.h"
#include "testbench/shell/TabRows.h"
#include "testbench/shell/TabbedPage.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStyle>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A page with one control of every storable kind, a tag-1000 panel and
// field, and a button whose handler runs FBody in the handler frame.
class TTestPage : public TPage
{
    Q_OBJECT
public:
    // Builds the controls in one column. Each control gets the object name under which the
    // settings walker stores it, keyed as shown by ValueName.
    TTestPage()
    {
        setWindowTitle(QStringLiteral("Тест"));
        auto *layout = new QVBoxLayout(this);
        // Names the control, adds it to the column and returns it with its own type, so each field
        // keeps a typed pointer.
        const auto add = [&](auto *control, const char *name) {
            control->setObjectName(QLatin1String(name));
            layout->addWidget(control);
            return control;
        };
        btnRun = add(new QPushButton(QStringLiteral("Выполнить")), "btnRun");
        btnOther = add(new QPushButton(QStringLiteral("Другая")), "btnOther");
        edtValue = add(new QLineEdit, "edtValue");
        memValue = add(new QPlainTextEdit, "memValue");
        chbFlag = add(new QCheckBox(QStringLiteral("Флаг")), "chbFlag");
        cbChoice = add(new QComboBox, "cbChoice");
        cbChoice->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        seCount = add(new QSpinBox, "seCount");
        seCount->setRange(0, 1000);
        dtpWhen = add(new QDateTimeEdit, "dtpWhen");
        rgMode = add(new TRadioGroup(QStringLiteral("Режим")), "rgMode");
        rgMode->SetItems({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
        // The radio group starts at its first item, so a stored index visibly replaces it.
        rgMode->SetItemIndex(0);
        auto *pnlPrivate = add(new QWidget, "pnlPrivate");
        pnlPrivate->setProperty("tag", 1000);
        // This field has no tag of its own. It is left out of the settings because its parent
        // panel has tag 1000, as tag1000ControlsAreNeitherStoredNorRestored checks.
        edtInsidePrivate = new QLineEdit(pnlPrivate);
        edtInsidePrivate->setObjectName(QStringLiteral("edtInsidePrivate"));
        edtPrivate = add(new QLineEdit, "edtPrivate");
        edtPrivate->setProperty("tag", 1000);

        // The default body makes one driver Beep through Check; tests replace FBody with their
        // own.
        FBody = [] { Check(Driver()->Beep()); };
        // OnClick runs this inside the window's handler frame. FRuns counts entries, and
        // FButtonsDuringCall records whether either button was enabled while the body runs.
        OnClick(btnRun, [this] {
            ++FRuns;
            FButtonsDuringCall = btnRun->isEnabled() || btnOther->isEnabled() ? QStringLiteral("enabled")
                                                                              : QStringLiteral("disabled");
            FBody();
        });
    }

    // Each hook only counts its calls; navigationCallsPageHooks and
    // pageNeverOpenedKeepsItsSettings compare the counts.
    void Initialize() override { ++FInitialized; }
    void UpdatePage() override { ++FUpdatePage; }
    void UpdateObject() override { ++FUpdateObject; }

    QPushButton *btnRun;
    QPushButton *btnOther;
    QLineEdit *edtValue;
    QPlainTextEdit *memValue;
    QCheckBox *chbFlag;
    QComboBox *cbChoice;
    QSpinBox *seCount;
    QDateTimeEdit *dtpWhen;
    TRadioGroup *rgMode;
    QLineEdit *edtInsidePrivate;
    QLineEdit *edtPrivate;

    std::function<void()> FBody;
    int FRuns = 0;
    QString FButtonsDuringCall;
    int FInitialized = 0;
    int FUpdatePage = 0;
    int FUpdateObject = 0;
};

// The same controls under another class name. Its values are stored under a separate prefix, and
// PageByClass can tell the two pages apart.
class TSecondTestPage : public TTestPage
{
    Q_OBJECT
};

// The name under which the walker stores a control of a page: the page's
// class and the control's object name.
QString ValueName(const QWidget *control)
{
    // Walks up the parents to the nearest TPage, so the control passed in must sit on a page. For
    // example, edtValue on the second page gives "TSecondTestPage.edtValue".
    const QWidget *page = control;
    while (page && !qobject_cast<const TPage *>(page))
        page = page->parentWidget();
    return QString::fromLatin1(page->metaObject()->className()) + QLatin1Char('.') + control->objectName();
}

QAction *FindAction(QWidget *window, const QString &name)
{
    return window->findChild<QAction *>(name);
}

// Texts of the menu bar's top-level actions, in order; for example "Файл", "Язык", "Справка" in
// Russian.
QStringList MenuTitles(QWidget *window)
{
    QStringList titles;
    for (QAction *action : window->findChild<QMenuBar *>()->actions())
        titles << action->text();
    return titles;
}

} // namespace

// A page captioned from a list, so a group can hold as many tabs as a
// later version of the window gives it.
class TCaptionPage : public TPage
{
    Q_OBJECT
public:
    // Captions are used one per page, in the order the pages are made; set the list before the
    // window is built.
    static inline QStringList Captions;

    // Takes the next caption, or "?" once the list is used up.
    TCaptionPage() { setWindowTitle(Captions.isEmpty() ? QStringLiteral("?") : Captions.takeFirst()); }
};

// The fixture gives each test fresh folders, the shared driver and FMessages, the list of messages
// shown to the user.
class TestMainWindow : public QObject, BenchFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstStartShowsFirstGroupAtDesignSize();
    void storedGroupIndexOutOfRangeShowsFirstGroup_data();
    void storedGroupIndexOutOfRangeShowsFirstGroup();
    void restoresGroupTabAndGeometry();
    void navigationCallsPageHooks();

    void handlerFrame_data();
    void handlerFrame();
    void failingCallStillFillsPanel();
    void queuedSecondClickDoesNotReenterHandler();
    void formGatingRestoresOnlyButtonsItDisabled();
    void workerThreadRunsBodyAndSynchronizes();

    void caption_data();
    void caption();

    void passwordTypingKeepsDigitsOnly();
    void passwordPaste_data();
    void passwordPaste();

    void controlValuesRoundTrip();
    void pageNeverOpenedKeepsItsSettings();
    void longTextIsStoredCut_data();
    void longTextIsStoredCut();
    void outOfRangeComboIndexLoadsFirstItem();
    void tag1000ControlsAreNeitherStoredNorRestored();

    void englishTakesEffectAtNextStart();
    void aboutShowsDriverAndProgramVersions();

    void groupCaptionsShowWholeAtDesignSize();
    void wrappedGroupCaptionKeepsItsIndent();
    void everyTabInViewAtDesignSize_data();
    void everyTabInViewAtDesignSize();
    void datesSpeakTheProgramsLanguage_data();
    void datesSpeakTheProgramsLanguage();
    void qtStandardTextsSpeakTheProgramsLanguage_data();
    void qtStandardTextsSpeakTheProgramsLanguage();
    void listPagesPrintsEveryPageWithoutADisplay();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void pageOptionFindsPageByClassOrCaption_data();
    void pageOptionFindsPageByClassOrCaption();
    void pageOptionRefusesAnUnknownPage();

private:
    void OpenWindow();
    void ReopenWindow();
    TTestPage *TestPage() const { return FWindow->Pages().PageByClass<TTestPage>(); }
    TSecondTestPage *SecondPage() const { return FWindow->Pages().PageByClass<TSecondTestPage>(); }
    QLineEdit *Field(const char *name) const { return FWindow->findChild<QLineEdit *>(QLatin1String(name)); }
};

void TestMainWindow::init()
{
    QVERIFY(StartFresh());
}

void TestMainWindow::cleanup()
{
    // Finish runs first, then BindCatalogue, at the end of every test, including those that
    // switched language.
    Finish();
    BindCatalogue();
}

void TestMainWindow::OpenWindow()
{
    // The twelve groups, none of their pages but two small test pages.
    TPageTable table = OnlyPages(StandardPageTable(), {});
    // Group 0 holds only the two test pages: TTestPage is tab 0 and TSecondTestPage tab 1.
    table.at(0).pages = {&CreatePage<TTestPage>, &CreatePage<TSecondTestPage>};
    FWindow = std::make_unique<TfmMain>(table);
    FWindow->show();
    // Tests that check visibility or geometry need the window exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
}

// Closing saves the settings; the next window is a next start.
void TestMainWindow::ReopenWindow()
{
    // Destroying the window is what saves the settings. Without the reset, the new window would
    // read values from before this run's changes.
    FWindow.reset();
    OpenWindow();
}

void TestMainWindow::firstStartShowsFirstGroupAtDesignSize()
{
    OpenWindow();
    // Nothing is stored yet, so the window opens at the design size.
    QCOMPARE(FWindow->size(), QSize(TfmMain::DesignWidth, TfmMain::DesignHeight));
    const QRect screen = FWindow->screen()->availableGeometry();
    // Centred (give or take the window frame).
    const QPoint offset = FWindow->geometry().center() - screen.center();
    // An offset of up to 4 pixels each way passes.
    QVERIFY2(qAbs(offset.x()) <= 4 && qAbs(offset.y()) <= 4, qPrintable(QStringLiteral("off centre by %1, %2")
                                                                             .arg(offset.x())
                                                                             .arg(offset.y())));

    QCOMPARE(FWindow->ShownGroup(), FWindow->Group(0));
    QCOMPARE(FWindow->GetTabIndex(), 0);
    QVERIFY(FWindow->Group(0)->isVisible());
    // Only group 0 is visible; every other group is hidden.
    for (int i = 1; i < FWindow->GroupCount(); ++i)
        QVERIFY(!FWindow->Group(i)->isVisible());

    const auto *list = FWindow->findChild<QListWidget *>(QStringLiteral("lbGroups"));
    // Twelve captions, each numbered with two digits and indented by two spaces.
    const QStringList expected = {
        "  01. Состояние", "  02. ФН сервис", "  03. ФН чеки (ФФД 1.05-1.2)", "  04. Чеки (ФФД 1.0)",
        "  05. Отчеты", "  06. Печать текста", "  07. Печать графики", "  08. Параметры устройства",
        "  09. Сервис", "  10. БД чеков", "  11. Прочее", "  12. Dorvex"};
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    QCOMPARE(entries, expected);
    QCOMPARE(list->currentRow(), 0);

    // The group list's width limits: 14 at least, and never beyond 200 by a drag.
    QCOMPARE(list->minimumWidth(), 14);
    // Only the upper limit is checked, not its exact value.
    QVERIFY(list->maximumWidth() <= 200);
    // Russian is the checked language on a fresh start.
    QVERIFY(FWindow->findChild<QAction *>(QStringLiteral("miRussian"))->isChecked());
    QVERIFY(!FWindow->findChild<QAction *>(QStringLiteral("miEnglish"))->isChecked());
    // Starting shows no message.
    QVERIFY(FMessages.isEmpty());
}

void TestMainWindow::storedGroupIndexOutOfRangeShowsFirstGroup_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    // Indexes 0 to 11 are valid for the twelve groups. 12, 99 and −1 fall back to group 0, while
    // 11, the last group, is kept.
    QTest::newRow("12") << 12 << 0;
    QTest::newRow("99") << 99 << 0;
    QTest::newRow("-1") << -1 << 0;
    QTest::newRow("11 is the last group") << 11 << 11;
}

void TestMainWindow::storedGroupIndexOutOfRangeShowsFirstGroup()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    {
        // Scoped, so the key object is released before the window reads the settings.
        const auto key = OpenParamKey();
        key->setValue(QStringLiteral("PageIndex"), stored);
        key->setValue(QStringLiteral("TabIndex"), 5); // beyond every group's tabs: ignored
    }
    OpenWindow();
    QCOMPARE(FWindow->ShownGroup(), FWindow->Group(shown));
    // The stored tab index of 5 is ignored, so the first tab shows.
    QCOMPARE(FWindow->GetTabIndex(), 0);
    // Nothing else was stored, so the design size stays.
    QCOMPARE(FWindow->size(), QSize(TfmMain::DesignWidth, TfmMain::DesignHeight));
}

void TestMainWindow::restoresGroupTabAndGeometry()
{
    OpenWindow();
    // SetPage selects the second test page, which is tab 1 of group 0.
    FWindow->SetPage(SecondPage());
    QCOMPARE(FWindow->GetTabIndex(), 1);
    FWindow->resize(700, 480);
    FWindow->move(40, 30);
    // The expected position is the one the window reports after the move, not the requested 40,
    // 30.
    const QPoint position = FWindow->pos();
    ReopenWindow();
    QCOMPARE(FWindow->ShownGroup(), FWindow->Group(0));
    QCOMPARE(FWindow->GetTabIndex(), 1);
    QCOMPARE(FWindow->size(), QSize(700, 480));
    QCOMPARE(FWindow->pos(), position);

    // Another group is remembered the same way.
    FWindow->findChild<QListWidget *>(QStringLiteral("lbGroups"))->setCurrentRow(4);
    QCOMPARE(FWindow->ShownGroup(), FWindow->Group(4));
    ReopenWindow();
    // Group 4 is restored, and only it is visible.
    QCOMPARE(FWindow->ShownGroup(), FWindow->Group(4));
    QVERIFY(FWindow->Group(4)->isVisible());
    QVERIFY(!FWindow->Group(0)->isVisible());
}

void TestMainWindow::navigationCallsPageHooks()
{
    OpenWindow();
    TTestPage *first = TestPage();
    TSecondTestPage *second = SecondPage();
    // Both pages are initialized once when the window is built; only the shown page gets
    // UpdatePage.
    QCOMPARE(first->FInitialized, 1);
    QCOMPARE(second->FInitialized, 1);
    QCOMPARE(first->FUpdatePage, 1); // its group was shown at start
    QCOMPARE(second->FUpdatePage, 0);

    // Changing tab: the page left gets UpdateObject and the page entered gets UpdatePage.
    FWindow->Group(0)->PageControl()->setCurrentIndex(1);
    QCOMPARE(first->FUpdateObject, 1);
    QCOMPARE(second->FUpdatePage, 1);

    // Changing group: the current page, now the second, gets UpdateObject; the first page's count
    // stays at 1.
    FWindow->findChild<QListWidget *>(QStringLiteral("lbGroups"))->setCurrentRow(2);
    QCOMPARE(second->FUpdateObject, 1);
    QCOMPARE(first->FUpdateObject, 1);

    // SetPage finds the group and the tab of a page.
    FWindow->SetPage(first);
    QCOMPARE(FWindow->ShownGroup(), FWindow->Group(0));
    QCOMPARE(FWindow->GetTabIndex(), 0);
    // Shown again, the first page's UpdatePage count goes from 1 to 2.
    QCOMPARE(first->FUpdatePage, 2);
}

void TestMainWindow::handlerFrame_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("shownErrors");
    // The body either succeeds, aborts through Check with a nonzero code, throws an input error,
    // or throws a std exception. Only the two thrown errors reach the user, each as one critical
    // message with its text.
    QTest::newRow("success") << "success" << QStringList();
    QTest::newRow("Check abort is silent") << "abort" << QStringList();
    QTest::newRow("input error is shown") << "error" << QStringList{"Некорректное значение в поле \"Сумма\""};
    QTest::newRow("other exception is shown") << "std" << QStringList{"сбой"};
}

void TestMainWindow::handlerFrame()
{
    QFETCH(QString, outcome);
    QFETCH(QStringList, shownErrors);
    OpenWindow();
    TTestPage *page = TestPage();
    QString panelDuringCall;
    bool navigationDuringCall = true;
    // The body records the state the frame set up before it ran: the result panel's text and
    // whether navigation was enabled.
    page->FBody = [&] {
        panelDuringCall = Field("edtResult")->text();
        // Nothing else may reach the driver while the call runs.
        navigationDuringCall = FWindow->findChild<QListWidget *>(QStringLiteral("lbGroups"))->isEnabled() || FWindow->findChild<QMenuBar *>(QStringLiteral("MainMenu"))->isEnabled();
        // The Beep succeeds first in every case, so the panel shows a 0 result even when the body
        // then fails.
        TPage::Check(Driver()->Beep());
        if (outcome == QLatin1String("abort"))
            TPage::Check(1);
        if (outcome == QLatin1String("error"))
            throw EKassioError(QStringLiteral("Некорректное значение в поле \"Сумма\""));
        if (outcome == QLatin1String("std"))
            throw std::runtime_error("сбой");
    };
    // "old" is placed in the panel before the click, to show the frame clears it before the body
    // runs.
    Field("edtResult")->setText(QStringLiteral("old"));
    QTest::mouseClick(page->btnRun, Qt::LeftButton);

    QCOMPARE(page->FRuns, 1);
    // The page's buttons, the group list and the menu are disabled while the body runs, and all of
    // them are enabled again afterwards, whatever the outcome.
    QCOMPARE(page->FButtonsDuringCall, QStringLiteral("disabled"));
    QVERIFY(panelDuringCall.isEmpty());
    QVERIFY(!navigationDuringCall);
    QVERIFY(FWindow->findChild<QListWidget *>(QStringLiteral("lbGroups"))->isEnabled() && FWindow->findChild<QMenuBar *>(QStringLiteral("MainMenu"))->isEnabled());
    QVERIFY(page->btnRun->isEnabled());
    QVERIFY(page->btnOther->isEnabled());
    QStringList errors;
    for (const TMessage &message : FMessages) {
        QCOMPARE(message.kind, TMessageKind::Critical);
        errors << message.text;
    }
    QCOMPARE(errors, shownErrors);
    // The panel shows the last driver call in every case.
    QVERIFY2(Field("edtResult")->text().startsWith(QStringLiteral("(0) ")), qPrintable(Field("edtResult")->text()));
}

void TestMainWindow::failingCallStillFillsPanel()
{
    OpenWindow();
    const auto device = emu::EmulatedRegister::shared(emu::EmulatedRegister::defaultStateFile());
    // Makes Beep on the shared emulated register fail with result 80.
    QVERIFY(device->injectFault(QStringLiteral("Beep"), 80, 1));
    // Password 30, which the operator field must then show.
    Driver()->Password = 30;
    TTestPage *page = TestPage();
    QTest::mouseClick(page->btnRun, Qt::LeftButton);

    QCOMPARE(page->FRuns, 1);
    QVERIFY(FMessages.isEmpty()); // the abort is silent
    QCOMPARE(Driver()->ResultCode, 80);
    QVERIFY(!Driver()->ResultCodeDescription.isEmpty());
    // Result "(80) " plus the driver's description; the input and output fields show the bytes the
    // driver exchanged.
    QCOMPARE(Field("edtResult")->text(), QStringLiteral("(80) ") + Driver()->ResultCodeDescription);
    QVERIFY(!Field("edtInput")->text().isEmpty());
    QCOMPARE(Field("edtInput")->text(), Driver()->ECRInput);
    QVERIFY(!Field("edtOutput")->text().isEmpty());
    QCOMPARE(Field("edtOutput")->text(), Driver()->ECROutput);
    // The time field is whole milliseconds followed by "мс".
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ мс$")).match(Field("edtTime")->text()).hasMatch(),
             qPrintable(Field("edtTime")->text()));
    QCOMPARE(Field("edtOperator")->text(), QStringLiteral("30"));
    QVERIFY(page->btnRun->isEnabled());

    // The next call succeeds and replaces the panel.
    QTest::mouseClick(page->btnRun, Qt::LeftButton);
    QVERIFY(Field("edtResult")->text().startsWith(QStringLiteral("(0) ")));
}

void TestMainWindow::queuedSecondClickDoesNotReenterHandler()
{
    OpenWindow();
    TTestPage *page = TestPage();
    QPushButton *button = page->btnRun;
    // A second click already waiting in the queue when the first one is
    // handled: the window processes pending events while the call starts.
    const QPointF local = button->rect().center();
    const QPointF global = button->mapToGlobal(local);
    // The press and release are posted rather than sent, so they wait in the queue until the frame
    // processes events.
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
    // The click runs the handler immediately. While the frame has the button disabled, the queued
    // press and release reach a disabled button.
    button->click();
    // Delivers whatever is still pending after the first run; none of it may start a second run.
    QCoreApplication::processEvents();
    // A nested run would have started inside the first one's frame.
    QCOMPARE(page->FRuns, 1);
    QVERIFY(button->isEnabled());
}

void TestMainWindow::formGatingRestoresOnlyButtonsItDisabled()
{
    // A plain form with three buttons: one in a child panel, one directly on the form, and one
    // disabled from the start.
    TBaseForm form;
    auto *layout = new QVBoxLayout(&form);
    auto *panel = new QWidget(&form);
    layout->addWidget(panel);
    auto *ok = new QPushButton(QStringLiteral("OK"), panel);
    auto *apply = new QPushButton(QStringLiteral("Применить"), &form);
    auto *designOff = new QPushButton(QStringLiteral("Прервать"), &form);
    designOff->setEnabled(false);
    for (QPushButton *button : {ok, apply, designOff})
        layout->addWidget(button);

    // Disabling reaches nested buttons too.
    form.EnableButtons(false);
    QVERIFY(!ok->isEnabled() && !apply->isEnabled() && !designOff->isEnabled());
    // Enabling restores only the buttons this form disabled; designOff was off before and stays
    // off.
    form.EnableButtons(true);
    QVERIFY(ok->isEnabled() && apply->isEnabled());
    QVERIFY(!designOff->isEnabled());
    // A second round starts from a clean slate.
    form.EnableButtons(true);
    // A second enable still leaves designOff off.
    QVERIFY(!designOff->isEnabled());
}

void TestMainWindow::workerThreadRunsBodyAndSynchronizes()
{
    OpenWindow();
    TTestPage *page = TestPage();
    QThread *bodyThread = nullptr;
    QThread *syncThread = nullptr;
    // The body runs on a new thread, hands one lambda to Synchronize, and then throws.
    auto thread = TNotifyThread::CreateThread(
        [&](TNotifyThread *self) {
            bodyThread = QThread::currentThread();
            self->Synchronize([&] { syncThread = QThread::currentThread(); });
            throw EKassioError(QStringLiteral("ошибка потока"));
        },
        page);
    // The thread does not run until Resume is called.
    QVERIFY(!thread->isRunning());
    thread->Resume();
    // QTRY waits while processing events on this thread, which the synchronized lambda needs to
    // run here.
    QTRY_VERIFY(thread->isFinished());
    QVERIFY(bodyThread && bodyThread != QThread::currentThread());
    QCOMPARE(syncThread, QThread::currentThread());
    // The body's error reaches the user on the user interface thread.
    QTRY_COMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.first().text, QStringLiteral("ошибка потока"));
}

void TestMainWindow::caption_data()
{
    QTest::addColumn<int>("connectionType");
    QTest::addColumn<QString>("suffix");
    // Expected suffix for each connection type, built from the fields caption() sets: COM 3,
    // BaudRate 6 shown as 115200, the computer name, the address and the port. Type 5 gets no
    // suffix.
    QTest::newRow("serial") << 0 << " [Serial: COM3 Baudrate 115200]";
    QTest::newRow("DCOM 1") << 1 << " [DCOM:HOST COM3 Baudrate 115200]";
    QTest::newRow("DCOM 2") << 2 << " [DCOM:HOST COM3 Baudrate 115200]";
    QTest::newRow("TCP") << 6 << " [TCP: 10.0.0.5: 7778]";
    QTest::newRow("other") << 5 << "";
}

void TestMainWindow::caption()
{
    QFETCH(int, connectionType);
    QFETCH(QString, suffix);
    OpenWindow();
    TDriver *driver = Driver();
    driver->ConnectionType = connectionType;
    driver->ComNumber = 3;
    driver->BaudRate = 6;
    driver->ComputerName = QStringLiteral("HOST");
    driver->IPAddress = QStringLiteral("10.0.0.5");
    driver->TCPPort = 7778;
    // UpdateCaption is called by hand after the driver fields change.
    FWindow->UpdateCaption();
    QCOMPARE(FWindow->windowTitle(), TfmMain::GetDefCaption() + suffix);
    // The default caption carries the program's version.
    QVERIFY(TfmMain::GetDefCaption().startsWith(QStringLiteral("Тест драйвера кассовой техники 4.13.0.600 (")));
}

void TestMainWindow::passwordTypingKeepsDigitsOnly()
{
    OpenWindow();
    auto *password = Field("edtPassword");
    // The field starts with the driver's current password.
    QCOMPARE(password->text(), QString::number(Driver()->Password));
    QCOMPARE(password->maxLength(), 100);
    password->setFocus();
    password->selectAll();
    // "1x2 " typed over the selection: the letter and the space are dropped, leaving "12".
    QTest::keyClicks(password, QStringLiteral("1x2 "));
    // A Cyrillic letter sent as text with no key code, so filtering goes by the character itself.
    for (const QChar ch : QStringLiteral("й"))
        QTest::sendKeyEvent(QTest::Click, password, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QCOMPARE(password->text(), QStringLiteral("12"));
    // The kept digits go straight into Driver()->Password.
    QCOMPARE(Driver()->Password, 12);
    QVERIFY(FMessages.isEmpty());
}

void TestMainWindow::passwordPaste_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("error");
    // Pasting plain digits is accepted as they are. A string with a letter gets the not-an-integer
    // message, and 1025 digits get the field-value message.
    QTest::newRow("integer") << "45" << QString();
    QTest::newRow("letter") << "4a" << "\"4a\" не является целым числом";
    QTest::newRow("1025 characters") << QString(1025, QLatin1Char('7')) << "Некорректное значение в поле \"Password\"";
}

void TestMainWindow::passwordPaste()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, error);
    OpenWindow();
    auto *password = Field("edtPassword");
    password->setFocus();
    password->selectAll();
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keySequence(password, QKeySequence::Paste);

    if (error.isEmpty()) {
        QVERIFY(FMessages.isEmpty());
        QCOMPARE(password->text(), clipboard);
        QCOMPARE(Driver()->Password, clipboard.toInt());
        return;
    }
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.first().kind, TMessageKind::Critical);
    QCOMPARE(FMessages.first().text, error);
    // After a refused paste, the field and the password keep the starting value 30.
    QCOMPARE(password->text(), QStringLiteral("30"));
    QCOMPARE(Driver()->Password, 30);
}

void TestMainWindow::controlValuesRoundTrip()
{
    OpenWindow();
    TTestPage *page = TestPage();
    // One value of each storable kind, each changed from its default, on both pages.
    const QDateTime when(QDate(2024, 3, 15), QTime(10, 20, 30));
    page->edtValue->setText(QStringLiteral("текст"));
    page->memValue->setPlainText(QStringLiteral("строка 1\nстрока 2"));
    page->chbFlag->setChecked(true);
    page->cbChoice->setCurrentIndex(2);
    page->seCount->setValue(77);
    page->dtpWhen->setDateTime(when);
    page->rgMode->SetItemIndex(2);
    SecondPage()->edtValue->setText(QStringLiteral("второй"));
    // Closing saves the values and the new window's pages load them.
    ReopenWindow();

    // The old page pointer went with the old window, so the new one is fetched.
    page = TestPage();
    QCOMPARE(page->edtValue->text(), QStringLiteral("текст"));
    QCOMPARE(page->memValue->toPlainText(), QStringLiteral("строка 1\nстрока 2"));
    QVERIFY(page->chbFlag->isChecked());
    QCOMPARE(page->cbChoice->currentIndex(), 2);
    QCOMPARE(page->seCount->value(), 77);
    QCOMPARE(page->dtpWhen->dateTime(), when);
    QCOMPARE(page->rgMode->ItemIndex(), 2);
    QCOMPARE(SecondPage()->edtValue->text(), QStringLiteral("второй"));
}

// Pages are made when their group is first shown. One never opened has
// nothing to save, and what it stored before stays; once opened it loads it.
void TestMainWindow::pageNeverOpenedKeepsItsSettings()
{
    // Test pages in groups 0 and 2, so group 2's page is not made until that group is shown.
    const auto open = [this] {
        TPageTable table = OnlyPages(StandardPageTable(), {});
        table.at(0).pages = {&CreatePage<TTestPage>};
        table.at(2).pages = {&CreatePage<TSecondTestPage>};
        FWindow = std::make_unique<TfmMain>(table);
        FWindow->show();
    };
    // Reads one stored value, opening the key afresh on each call.
    const auto stored = [](const char *name) { return OpenParamKey()->value(QLatin1String(name)); };
    {
        // Values stored for the second page before any window exists.
        const auto key = OpenParamKey();
        key->setValue(QStringLiteral("TSecondTestPage.edtValue"), QStringLiteral("сохранено"));
        key->setValue(QStringLiteral("TSecondTestPage.seCount"), 42);
    }
    open();
    QVERIFY(FWindow->Group(0)->PagesCreated());
    QVERIFY(!FWindow->Group(2)->PagesCreated());
    // Group 2 has no tabs yet.
    QCOMPARE(FWindow->Group(2)->PageControl()->count(), 0);
    TestPage()->edtValue->setText(QStringLiteral("первый"));
    FWindow.reset();
    QCOMPARE(stored("TTestPage.edtValue"), QVariant(QStringLiteral("первый")));
    // Closing leaves the stored values of the page that was never made untouched.
    QCOMPARE(stored("TSecondTestPage.edtValue"), QVariant(QStringLiteral("сохранено")));
    QCOMPARE(stored("TSecondTestPage.seCount").toInt(), 42);

    // Shown: made, initialized once, its stored values loaded.
    open();
    FWindow->findChild<QListWidget *>(QStringLiteral("lbGroups"))->setCurrentRow(2);
    QVERIFY(FWindow->Group(2)->PagesCreated());
    TSecondTestPage *second = SecondPage();
    QVERIFY(second);
    QCOMPARE(FWindow->Group(2)->TabPage(0), second);
    QVERIFY(second->isVisible());
    QCOMPARE(second->FInitialized, 1);
    QCOMPARE(second->FUpdatePage, 1);
    QCOMPARE(second->edtValue->text(), QStringLiteral("сохранено"));
    QCOMPARE(second->seCount->value(), 42);
    second->edtValue->setText(QStringLiteral("изменено"));
    // Group 2 is left before closing, and the changed value is still saved when the window closes.
    FWindow->findChild<QListWidget *>(QStringLiteral("lbGroups"))->setCurrentRow(0);
    FWindow.reset();
    QCOMPARE(stored("TSecondTestPage.edtValue"), QVariant(QStringLiteral("изменено")));

    // A test (or --page) asking for a page makes it without showing its group.
    open();
    // Fetching the second page makes it, but group 2 still reports its pages as not created, and
    // group 0 stays shown.
    QVERIFY(!FWindow->Group(2)->PagesCreated());
    second = SecondPage();
    QVERIFY(second);
    QCOMPARE(second->edtValue->text(), QStringLiteral("изменено"));
    QCOMPARE(FWindow->ShownGroup(), FWindow->Group(0));
}

void TestMainWindow::longTextIsStoredCut_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("edit") << "edtValue";
    QTest::newRow("memo") << "memValue";
}

void TestMainWindow::longTextIsStoredCut()
{
    QFETCH(QString, control);
    OpenWindow();
    auto *widget = TestPage()->findChild<QWidget *>(control);
    const QString name = ValueName(widget);
    // Worked numbers: 4000 "a" then 1000 "b", 5000 characters in all. The first 4096 are stored:
    // all 4000 "a" and 96 "b".
    const QString text = QString(4000, QLatin1Char('a')) + QString(1000, QLatin1Char('b'));
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        // Max length raised above the text's 5000 characters.
        edit->setMaxLength(10000);
        edit->setText(text);
    } else {
        qobject_cast<QPlainTextEdit *>(widget)->setPlainText(text);
    }
    // Closing stores the values.
    FWindow.reset();

    const auto key = OpenParamKey();
    QCOMPARE(key->value(name).toString(), text.left(4096));
}

void TestMainWindow::outOfRangeComboIndexLoadsFirstItem()
{
    OpenWindow();
    // The name is taken from the live page, then the window is closed before 7 is planted, so the
    // close does not overwrite it.
    const QString name = ValueName(TestPage()->cbChoice);
    FWindow.reset();
    OpenParamKey()->setValue(name, 7);
    OpenWindow();
    // Index 7 is beyond the three items, so the combo loads item 0.
    QCOMPARE(TestPage()->cbChoice->currentIndex(), 0);
}

void TestMainWindow::tag1000ControlsAreNeitherStoredNorRestored()
{
    OpenWindow();
    TTestPage *page = TestPage();
    const QString privateName = ValueName(page->edtPrivate);
    const QString insideName = ValueName(page->edtInsidePrivate);
    const QString plainName = ValueName(page->edtValue);
    page->edtPrivate->setText(QStringLiteral("секрет"));
    page->edtInsidePrivate->setText(QStringLiteral("внутри"));
    page->edtValue->setText(QStringLiteral("обычное"));
    FWindow.reset();

    {
        const auto key = OpenParamKey();
        QCOMPARE(key->value(plainName).toString(), QStringLiteral("обычное"));
        // No stored key mentions "Private": neither the tagged field nor the field inside the
        // tagged panel was written.
        for (const QString &stored : key->allKeys())
            QVERIFY2(!stored.contains(QLatin1String("Private")), qPrintable(stored));
        // Values planted under their names are not read back either.
        key->setValue(privateName, QStringLiteral("подброшено"));
        key->setValue(insideName, QStringLiteral("подброшено"));
        key->setValue(plainName, QStringLiteral("прочитано"));
    }
    OpenWindow();
    page = TestPage();
    // Only the untagged field reads back its planted value; the tagged ones stay empty.
    QCOMPARE(page->edtValue->text(), QStringLiteral("прочитано"));
    QCOMPARE(page->edtPrivate->text(), QString());
    QCOMPARE(page->edtInsidePrivate->text(), QString());
}

void TestMainWindow::englishTakesEffectAtNextStart()
{
    OpenWindow();
    const QStringList russianMenus = {"Файл", "Язык", "Справка"};
    QCOMPARE(MenuTitles(FWindow.get()), russianMenus);
    const QString russianTitle = FWindow->windowTitle();

    // Choosing English gives one information message and changes nothing else in this run.
    FindAction(FWindow.get(), QStringLiteral("miEnglish"))->trigger();
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.first().kind, TMessageKind::Information);
    QCOMPARE(FMessages.first().title, QStringLiteral("Внимание"));
    QCOMPARE(FMessages.first().text, QStringLiteral("Для измения языка необходимо перезапустить приложение"));
    QVERIFY(FindAction(FWindow.get(), QStringLiteral("miEnglish"))->isChecked());
    QVERIFY(!FindAction(FWindow.get(), QStringLiteral("miRussian"))->isChecked());
    // Nothing else changes in this run.
    QCOMPARE(MenuTitles(FWindow.get()), russianMenus);
    QCOMPARE(FWindow->windowTitle(), russianTitle);
    QCOMPARE(GetLanguage(), QStringLiteral("RU"));
    // The choice is written to locale.ini in the user folder, under Locale/Lang.
    QCOMPARE(QSettings(GetUserVeltraPath() + QStringLiteral("/locale.ini"), QSettings::IniFormat)
                 .value(QStringLiteral("Locale/Lang"))
                 .toString(),
             QStringLiteral("EN"));

    // The next start.
    FWindow.reset();
    // The cached language is forgotten, so the next window is built as it would be at a real next
    // start.
    ForgetCachedLanguage();
    OpenWindow();
    QCOMPARE(MenuTitles(FWindow.get()), (QStringList{"File", "Language", "Help"}));
    QVERIFY2(FWindow->windowTitle().startsWith(QStringLiteral("Driver test")), qPrintable(FWindow->windowTitle()));
    const auto *list = FWindow->findChild<QListWidget *>(QStringLiteral("lbGroups"));
    QCOMPARE(list->item(0)->text(), QStringLiteral("  01. Status"));
    // The last group keeps the same caption in both languages.
    QCOMPARE(list->item(11)->text(), QStringLiteral("  12. Dorvex"));
    QVERIFY(FindAction(FWindow.get(), QStringLiteral("miEnglish"))->isChecked());
    QCOMPARE(FWindow->findChild<QPushButton *>(QStringLiteral("btnClose"))->text(), QStringLiteral("Close"));
}

void TestMainWindow::aboutShowsDriverAndProgramVersions()
{
    OpenWindow();
    TDriver *driver = Driver();
    // The version parts set on the driver appear joined by dots: 5.1.2.3.
    driver->DriverMajorVersion = 5;
    driver->DriverMinorVersion = 1;
    driver->DriverRelease = 2;
    driver->DriverBuild = 3;
    TfmAbout about(FWindow.get());
    QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("lblDriverVersion"))->text(), QStringLiteral("5.1.2.3"));
    // The test program's own version, the same one the caption carries.
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("lblTestVersion"))->text(), QStringLiteral("4.13.0.600"));
}

void TestMainWindow::groupCaptionsShowWholeAtDesignSize()
{
    OpenWindow();
    QCOMPARE(FWindow->size(), QSize(TfmMain::DesignWidth, TfmMain::DesignHeight));
    const auto *list = FWindow->findChild<QListWidget *>(QStringLiteral("lbGroups"));
    const QFontMetrics metrics(list->font());
    // The item view keeps this much room on either side of the text.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // For each entry: the wrapped text fits the entry's height, no single word is wider than the
    // room for text, and the entry lies inside the viewport.
    for (int row = 0; row < list->count(); ++row) {
        const QString text = list->item(row)->text();
        const QRect entry = list->visualItemRect(list->item(row));
        const QRect textRect = entry.adjusted(margin, 0, -margin, 0);
        // With word wrap, boundingRect gives the height the text needs at the room's width.
        const QRect needed = metrics.boundingRect(textRect, Qt::TextWordWrap, text);
        QVERIFY2(needed.height() <= entry.height(), qPrintable(text));
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(metrics.horizontalAdvance(word) <= textRect.width(), qPrintable(word));
        // Every entry is on screen without scrolling.
        QVERIFY2(list->viewport()->rect().contains(entry), qPrintable(text));
    }
}

// Every tab of every group in view and whole at 745 by 510, in both
// languages: the groups as they are, and "Сервис" and "Прочее" with the
// eleven and twelve tabs they are meant to hold. A click at a tab's middle
// chooses that tab.
// "03. ФН чеки (ФФД 1.05-1.2)" takes two lines at the design size; the
// second goes on below the first one's start, indented like it.
void TestMainWindow::wrappedGroupCaptionKeepsItsIndent()
{
    OpenWindow();
    auto *list = FWindow->findChild<QListWidget *>(QStringLiteral("lbGroups"));
    const QRect entry = list->visualItemRect(list->item(2));
    QVERIFY(entry.height() > 30); // two lines
    const QImage image = list->viewport()->grab(entry).toImage();
    // The leftmost dark pixel of the upper and of the lower half: the start of each line.
    const auto lineStart = [&](int top, int bottom) {
        // Scans only the columns left of the best found so far, so left ends as the smallest x of
        // any pixel with gray below 100, or the width if none is found.
        int left = image.width();
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < left; ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    left = x;
        return left;
    };
    const int first = lineStart(0, image.height() / 2);
    const int second = lineStart(image.height() / 2, image.height());
    // The first line starts past the first 6 pixels, and the second starts within 2 pixels of it.
    QVERIFY2(first > 6 && first < image.width(), qPrintable(QString::number(first)));
    QVERIFY2(qAbs(second - first) <= 2, qPrintable(QStringLiteral("%1 against %2").arg(second).arg(first)));
}

void TestMainWindow::everyTabInViewAtDesignSize_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Russian") << "RU";
    QTest::newRow("English") << "EN";
}

void TestMainWindow::everyTabInViewAtDesignSize()
{
    QFETCH(QString, language);
    // The language is set before the window is built.
    SwitchLanguage(language);
    TPageTable table = StandardPageTable();
    const QStringList service{"Прошивка", "Дата и время", "Программирование", "Обнуление", "Дамп", "Денежный ящик",
                              "SD-карта", "НИ", "НИ 2", "Авторизация", "Перезагрузка"};
    const QStringList other{"Расширенное", "Проверка связи", "ЛУ", "Поиск устройства", "Сервер печати",
                            "CashControl", "Презентер", "Принтер IBM", "Команда", "CashCore", "Тест", "Связь"};
    // One list serves both groups: the first eleven captions go to group 8's pages and the rest to
    // group 10's. Pages are made when a group is first shown, and the loop below shows the groups
    // in order.
    TCaptionPage::Captions = service + other;
    table.at(8).pages.assign(service.size(), TPageEntry(&CreatePage<TCaptionPage>));
    table.at(10).pages.assign(other.size(), TPageEntry(&CreatePage<TCaptionPage>));
    FWindow = std::make_unique<TfmMain>(table);
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    QCOMPARE(FWindow->size(), QSize(TfmMain::DesignWidth, TfmMain::DesignHeight));
    auto *groups = FWindow->findChild<QListWidget *>(QStringLiteral("lbGroups"));
    QStringList failures;
    for (int g = 0; g < FWindow->GroupCount(); ++g) {
        groups->setCurrentRow(g);
        TfmTabbedPage *group = FWindow->Group(g);
        TTabRows *rows = group->TabRows();
        // Lets the tab rows lay out before their rectangles are read.
        QCoreApplication::processEvents();
        QCOMPARE(rows->Count(), group->PageControl()->count());
        if (rows->Count() > 0)
            QVERIFY(rows->isVisible());
        const QRect site = group->rect();
        for (int t = 0; t < rows->Count(); ++t) {
            const QRect tab = rows->TabRect(t);
            const QString text = rows->TabText(t);
            const QRect onGroup(rows->mapTo(group, tab.topLeft()), tab.size());
            // A tab fails if it leaves its rows widget, leaves the group, or is narrower than its
            // text. Failures are collected so all of them are reported at once.
            if (!rows->rect().contains(tab) || !site.contains(onGroup)
                || tab.width() < rows->fontMetrics().horizontalAdvance(text))
                failures << QStringLiteral("%1 / %2: %3,%4 %5x%6 in %7x%8")
                                .arg(groups->item(g)->text().trimmed(), text)
                                .arg(onGroup.x())
                                .arg(onGroup.y())
                                .arg(tab.width())
                                .arg(tab.height())
                                .arg(rows->width())
                                .arg(rows->height());
            // A click at the tab's centre must select that tab in both the tab widget and the
            // rows.
            QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, tab.center());
            QCOMPARE(group->PageControl()->currentIndex(), t);
            QCOMPARE(rows->CurrentIndex(), t);
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    // The groups of eleven and twelve tabs need more than one row.
    QVERIFY(FWindow->Group(8)->TabRows()->RowCount() > 1);
    QVERIFY(FWindow->Group(10)->TabRows()->RowCount() > 1);
}

// A date in the program's language whatever the system's locale: under C
// (as a bare server or a container has it) the Russian window writes
// 15.06.2023 and the English one 15/06/2023, never "15 Jun 2023".
void TestMainWindow::datesSpeakTheProgramsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("format");
    QTest::newRow("RU") << "RU" << "dd.MM.yyyy";
    QTest::newRow("EN") << "EN" << "dd/MM/yyyy";
}

void TestMainWindow::datesSpeakTheProgramsLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, format);
    // The C locale becomes the default; the guard puts the system locale back when the test ends,
    // pass or fail.
    QLocale::setDefault(QLocale::c());
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    SwitchLanguage(language);
    FWindow = std::make_unique<TfmMain>(OnlyPages(StandardPageTable(), {QStringLiteral("TfmDeviceStatus")}));
    auto *page = FWindow->Pages().PageByClass<TfmDeviceStatus>();
    QVERIFY(page);
    FWindow->SetPage(page);
    FWindow->show();
    // The status query fills the memo, including the firmware date.
    page->findChild<QPushButton *>(QStringLiteral("btnEcrStatus"))->click();
    const QString memo = page->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText();
    const QDate date = Driver()->ECRSoftDate.date();
    QVERIFY(date.isValid());
    QVERIFY2(memo.contains(date.toString(format)), qPrintable(memo));
    // The C locale's short date must not appear.
    QVERIFY2(!memo.contains(QLocale::c().toString(date, QLocale::ShortFormat)), qPrintable(memo));
}

void TestMainWindow::qtStandardTextsSpeakTheProgramsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("save");
    QTest::newRow("RU") << "RU" << "Отмена" << "Сохранить";
    QTest::newRow("EN") << "EN" << "Cancel" << "Save";
}

void TestMainWindow::qtStandardTextsSpeakTheProgramsLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, cancel);
    QFETCH(QString, save);
    SwitchLanguage(language);
    // Standard buttons built after the language switch must show that language's texts.
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), save);
}

namespace {

// Starts the program as from a shell with no display at all.
void StartWithoutDisplay(QProcess &program, const QString &path, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removes the variables a Qt GUI program uses to pick its platform and find a display, so the
    // child sees none of them.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    program.setProcessEnvironment(env);
    program.start(path, arguments);
}

} // namespace

void TestMainWindow::listPagesPrintsEveryPageWithoutADisplay()
{
    QProcess program;
    StartWithoutDisplay(program, QStringLiteral(KASSIO_TEST_BIN), {QStringLiteral("--list-pages")});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // One line per page: group caption, tab caption and class, separated by tabs.
    const QStringList printed = QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    // What the whole window shows: each group's tabs, in order.
    FWindow = std::make_unique<TfmMain>(StandardPageTable());
    const auto *list = FWindow->findChild<QListWidget *>(QStringLiteral("lbGroups"));
    // Strips the number prefix, such as "  01. ", from a group caption.
    const QRegularExpression number(QStringLiteral("^\\s*\\d+\\. "));
    QStringList shown;
    for (int group = 0; group < FWindow->GroupCount(); ++group) {
        const QString caption = list->item(group)->text().remove(number);
        // Pages are made when their group is first shown; here all of them.
        FWindow->Group(group)->CreatePages();
        QTabWidget *tabs = FWindow->Group(group)->PageControl();
        for (int tab = 0; tab < tabs->count(); ++tab)
            shown << caption + QLatin1Char('\t') + tabs->tabText(tab) + QLatin1Char('\t')
                         + QLatin1String(FWindow->Group(group)->TabPage(tab)->metaObject()->className());
    }
    QVERIFY(!shown.isEmpty());
    // The printed list matches the window's pages line for line, in order.
    QCOMPARE(printed, shown);
    QVERIFY(printed.contains(QStringLiteral("ФН сервис\tРНМ\tTfmRNM")));
    for (const char *page : {"Изображение\tTfmPrintImage", "Изображение из файла\tTfmPrintImage2", "Линия\tTfmPrintLine"})
        QVERIFY2(printed.contains(QStringLiteral("Печать графики\t") + QString::fromUtf8(page)), page);
}

// Both programs answer --help and --version on a machine without a display.
void TestMainWindow::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("printed");
    // For each program, --help must mention --version, and --version must print the program's name
    // followed by the version.
    for (const auto &[path, name] : {std::pair{KASSIO_TEST_BIN, "KassioTest"}, std::pair{KASSIO_WIZARD_BIN, "Taxomat"}}) {
        QTest::addRow("%s --help", name) << path << "--help" << "--version";
        QTest::addRow("%s --version", name) << path << "--version" << QStringLiteral("%1 %2").arg(name, KASSIO_VERSION);
    }
}

void TestMainWindow::helpAndVersionNeedNoDisplay()
{
    QFETCH(QString, program);
    QFETCH(QString, option);
    QFETCH(QString, printed);
    QProcess run;
    StartWithoutDisplay(run, program, {option});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    QVERIFY2(out.contains(printed), qPrintable(out));
}

void TestMainWindow::pageOptionFindsPageByClassOrCaption_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<int>("group");
    // A name matches a page's class or its tab caption. A group caption or an unknown name finds
    // nothing, written as an empty class and group −1.
    QTest::newRow("class") << "TfmRNM" << "TfmRNM" << 1;
    QTest::newRow("caption") << "РНМ" << "TfmRNM" << 1;
    QTest::newRow("caption of a first tab") << "Полное состояние" << "TfmFullStatus" << 0;
    QTest::newRow("class in another group") << "TfmFNAgent" << "TfmFNAgent" << 2;
    QTest::newRow("unknown") << "TfmNothing" << "" << -1;
    QTest::newRow("group caption is no page") << "ФН сервис" << "" << -1;
}

void TestMainWindow::pageOptionFindsPageByClassOrCaption()
{
    QFETCH(QString, name);
    QFETCH(QString, pageClass);
    QFETCH(int, group);
    // Only these five pages are built, enough for every row.
    FWindow = std::make_unique<TfmMain>(
        OnlyPages(StandardPageTable(), {"TfmDeviceStatus", "TfmFullStatus", "TfmFN", "TfmRNM", "TfmFNAgent"}));
    FWindow->show();
    TPage *page = FWindow->FindPage(name);
    if (pageClass.isEmpty()) {
        QVERIFY(!page);
        return;
    }
    QVERIFY(page);
    QCOMPARE(QLatin1String(page->metaObject()->className()), pageClass);
    // SetPage shows the page's group and selects it in the group list.
    FWindow->SetPage(page);
    QCOMPARE(FWindow->ShownGroup(), FWindow->Group(group));
    QCOMPARE(FWindow->findChild<QListWidget *>(QStringLiteral("lbGroups"))->currentRow(), group);
    QVERIFY(page->isVisible());
}

void TestMainWindow::pageOptionRefusesAnUnknownPage()
{
    QProcess program;
    // An unknown --page name makes the program exit with code 2 and quote the name on stderr.
    program.start(QStringLiteral(KASSIO_TEST_BIN), {QStringLiteral("--page"), QStringLiteral("TfmNothing")});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 2);
    QVERIFY2(QString::fromUtf8(program.readAllStandardError()).contains(QStringLiteral("\"TfmNothing\"")),
             "the message names the page");
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
