// The search over a real serial line: kassio-emulator on a pseudo-terminal
// answering at one baud rate only, found after the rates before it in the
// search's order, stopped in the middle, taken on by the search page, and
// registered by the wizard over that line.
#include "EmulatorProcess.h"
#include "KassioTestEnv.h"
#include "WizardTestKit.h"

#include "emulator/DeviceCatalog.h"
#include "common/RegistrationNumber.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"
#include "wizard/device/ConnectDevice.h"
#include "driver/DeviceSearch.h"
#include "wizard/device/SearchDevice.h"
#include "wizard/device/SelectPortType.h"
#include "wizard/device/WizardDriver.h"
#include "wizard/shell/Controller.h"
#include "wizard/shell/MainForm.h"
#include "wizard/shell/SelectWorkType.h"
#include "wizard/shell/WizardMessages.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

class TestSerialSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void foundOnTheEighthAttempt();
    void stopDuringTheAttemptAt4800();
    void pageTakesTheRegisterOnAtItsRate();
    void registrationOverTheLine();

private:
    // Runs the search to its end and returns the progress lines seen.
    QStringList follow(TKassioSearchDevice &search, const QString &stopAt = {});
    // The line both the search's final state and the page's device list show for the emulator: the
    // model's description, its COM number, the fixed rate 9600 the emulator was started with, and
    // the serial number read from its state.
    QString expectedLine() const
    {
        return QStringLiteral("%1, COM%2, 9600, ЗН: %3")
            .arg(emu::findModel(emu::defaultModelId())->description)
            .arg(m_emulator->com())
            .arg(m_serial);
    }

    // Stands in for the page's port enumeration so the search page offers the emulator's
    // pseudo-terminal port and nothing else; the COM number is copied into the lambda, so the
    // lister does not refer back to the fixture.
    TfmSearchDevice::TPortLister ptyPortOnly() const
    {
        const int com = m_emulator->com();
        return [com] {
            TSerialPorts ports;
            ports.Add(TSerialPortRec{QStringLiteral("COM%1").arg(com), QStringLiteral("Псевдотерминал (COM%1)").arg(com),
                                     QStringLiteral("PTY\\tty"), com, {}});
            return ports;
        };
    }

    // Created first because the state database and the pseudo-terminal path are both placed under
    // its folder.
    std::unique_ptr<KassioTestEnv> m_env;
    // Path of the emulator's state database, kept so the last test can read the register's fiscal
    // drive straight from it.
    QString m_state;
    // One emulator process serves every test in the class; it answers on its pseudo-terminal at
    // 9600 only.
    std::unique_ptr<EmulatorProcess> m_emulator;
    QString m_serial;
    // Folder handed to each wizard window the tests build.
    QTemporaryDir m_folder;
    // Every message text the wizard raises; nothing clears it, so texts pile up across the tests
    // in the class.
    QStringList m_messages;
};

void TestSerialSearch::initTestCase()
{
    m_env = std::make_unique<KassioTestEnv>();
    const QString state = m_env->path(QStringLiteral("serial.db"));
    m_state = state;
    m_emulator = std::make_unique<EmulatorProcess>();
    // The emulator is started on a pseudo-terminal under the test folder and answers at 9600 only;
    // if it fails to start, its own error output is shown.
    QVERIFY2(m_emulator->start(state, {"--pty", m_env->path(QStringLiteral("tty")), "--baud", "9600"}),
             qPrintable(m_emulator->errors()));
    // The serial number is read from the same state file the emulator uses, so later checks match
    // what the register reports over the line.
    m_serial = emu::EmulatedRegister(state).snapshot().serialNumber;
    QVERIFY(!m_serial.isEmpty());
    // Each wizard message is answered Ok at once and its text recorded, so no dialog blocks the
    // headless run.
    SetMessageResponder([this](const TMessage &m) {
        m_messages << m.text;
        return QMessageBox::Ok;
    });
}

void TestSerialSearch::cleanup()
{
    // Runs after each test, so the next test's wizard starts without the driver the previous test
    // left behind.
    FreeWizardDriver();
}

// Polls the search every 5 ms, for 30 s at most. It records a text only when it differs from the
// last one recorded, so each attempt's progress line appears once however often it is polled. When
// a newly seen text equals stopAt, Stop is requested. If the 30 s run out first, the lines seen so
// far are returned and the caller's comparison fails.
QStringList TestSerialSearch::follow(TKassioSearchDevice &search, const QString &stopAt)
{
    QStringList seen;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
        const TSearchState state = search.GetState();
        if (state.Finished)
            break;
        // An empty text or a repeat of the last line adds nothing; two attempts at different rates
        // always differ in text.
        if (!state.Text.isEmpty() && (seen.isEmpty() || seen.last() != state.Text)) {
            seen << state.Text;
            if (state.Text == stopAt)
                search.Stop();
        }
        QThread::msleep(5);
    }
    return seen;
}

void TestSerialSearch::foundOnTheEighthAttempt()
{
    TKassioSearchDevice search;
    search.SetParams({m_emulator->com(), 0, 300});
    search.Search();
    const QStringList seen = follow(search);
    // 9600 comes eighth in the search's order, so seven rates are tried and fail before the
    // emulator answers.
    QCOMPARE(seen, (QStringList{"Поиск: 115200", "Поиск: 4800", "Поиск: 230400", "Поиск: 460800", "Поиск: 921600",
                                "Поиск: 57600", "Поиск: 19200", "Поиск: 9600"}));
    const TSearchState state = search.GetState();
    QVERIFY(state.Finished && state.Succeded);
    QCOMPARE(state.Text, expectedLine());
    QCOMPARE(state.DeviceID, emu::defaultModelId());
    // The rate that answered is written back into the search's parameters.
    QCOMPARE(search.GetParams().Baudrate, 9600);
    QCOMPARE(search.GetSerial(), m_serial);
}

void TestSerialSearch::stopDuringTheAttemptAt4800()
{
    TKassioSearchDevice search;
    search.SetParams({m_emulator->com(), 0, 300});
    search.Search();
    QElapsedTimer t;
    // Started before the search is followed, so the check below covers the whole run up to the
    // stop.
    t.start();
    // Stop is requested as soon as the 4800 line first appears, that is, during the second
    // attempt.
    const QStringList seen = follow(search, QStringLiteral("Поиск: 4800"));
    // The attempt at 4800 ran out and no further rate was tried.
    QCOMPARE(seen, (QStringList{"Поиск: 115200", "Поиск: 4800"}));
    const TSearchState state = search.GetState();
    QVERIFY(state.Finished);
    QVERIFY(!state.Succeded);
    QCOMPARE(state.Text, QStringLiteral("Поиск отменен"));
    // A cancelled search leaves no rate in its parameters.
    QCOMPARE(search.GetParams().Baudrate, 0);
    // Finishing well under 5 s shows the six rates after 4800 were never tried.
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
}

void TestSerialSearch::pageTakesTheRegisterOnAtItsRate()
{
    const int com = m_emulator->com();
    const TfmSearchDevice::TPortLister lister = ptyPortOnly();
    // Four pages: connecting, port type, the search page using the pseudo-terminal lister, and the
    // job page.
    auto w = std::make_unique<TfmMain>(m_folder.path(),
                                       std::vector<TfmMain::TPageFactory>{
                                           [] { return new TfmConnectDevice; },
                                           [] { return new TfmSelectPortType; },
                                           [lister] { return new TfmSearchDevice(lister); },
                                           [] { return new TfmSelectWorkType; },
                                       });
    w->show();
    auto *next = w->findChild<QPushButton *>(QStringLiteral("btnNext"));
    // Two presses of next lead from the first page through the port type page to the search page,
    // which starts searching when shown.
    next->click();
    next->click();
    auto *list = Controller().CurrentPage->findChild<QTreeWidget *>(QStringLiteral("lvDevices"));
    QVERIFY(list);
    // The search may run through all seven failing rates first, so up to 20 s are allowed for the
    // one device to appear.
    QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 1, 20000);
    QCOMPARE(list->topLevelItem(0)->text(0), expectedLine());
    QVERIFY(next->isEnabled());
    next->click();
    // Moving on raised no message, so the job page reached the register at the rate found.
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'\n')));
    QCOMPARE(QString::fromLatin1(Controller().CurrentPage->metaObject()->className()), QStringLiteral("TfmSelectWorkType"));
    // The job page spoke to the register over the line at 9600.
    QCOMPARE(Controller().CurrentPage->findChild<QLabel *>(QStringLiteral("lblDevice"))->text(),
             emu::findModel(emu::defaultModelId())->description + QStringLiteral(", зав. номер ") + m_serial);
    // The driver keeps the port and the rate code of 9600 that the search page handed on, yet it
    // is no longer connected once the job page is shown.
    QCOMPARE(WizardDriver().ComNumber, com);
    QCOMPARE(WizardDriver().BaudRate, TKassioBaudrate::BaudrateToCode(9600));
    QVERIFY(!WizardDriver().Connected);
}

// A new registration from the job page to its result, every call over the
// line at 9600: the register on the pseudo-terminal ends in fiscal mode.
void TestSerialSearch::registrationOverTheLine()
{
    std::vector<TfmMain::TPageFactory> pages = TfmMain::DefaultPageList();
    // The page at index 1 of the default list is replaced by a search page that sees only the
    // pseudo-terminal port; the others stay as they are.
    pages.at(1) = [lister = ptyPortOnly()] { return new TfmSearchDevice(lister); };
    TfmMain w(m_folder.path(), pages);
    w.show();
    w.Next();
    w.Next();
    auto *list = Controller().CurrentPage->findChild<QTreeWidget *>(QStringLiteral("lvDevices"));
    QVERIFY(list);
    QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 1, 20000);
    // The one found register is selected explicitly before moving on.
    list->setCurrentItem(list->topLevelItem(0));
    w.Next();
    QCOMPARE(wizardtest::CurrentPageClass(), QStringLiteral("TfmSelectWorkType"));
    // Row 0 of the job list is chosen before moving on.
    Controller().CurrentPage->findChild<QListWidget *>(QStringLiteral("listBox"))->setCurrentRow(0);
    w.Next();

    TRegParams data = wizardtest::ValidOfdData();
    data.INN = QStringLiteral("7707083893");
    // The registration number is built from the serial number read at start, so it belongs to this
    // register.
    data.RNM = GenerateRNM(QStringLiteral("0000000001"), data.INN, m_serial);
    data.CashierINN = QStringLiteral("500100732259");
    // Presses next up to 12 times, filling whatever data page is shown before each press, and
    // stops early on any message. It reports true only when the wanted page was reached with no
    // message raised.
    const auto nextUntil = [&](const QString &page) {
        for (int i = 0; i < 12 && wizardtest::CurrentPageClass() != page; ++i) {
            wizardtest::FillDataPage(data);
            w.Next();
            if (!m_messages.isEmpty())
                break;
        }
        return wizardtest::CurrentPageClass() == page && m_messages.isEmpty();
    };
    QVERIFY2(nextUntil(QStringLiteral("TfmWorkMode")), qPrintable(m_messages.join(u'|')));
    // A tax system is checked here; without one the work mode page does not move on.
    Controller().CurrentPage->findChild<QCheckBox *>(QStringLiteral("chkTax1"))->setChecked(true);
    QVERIFY2(nextUntil(QStringLiteral("TfmFiscalizationInfo")), qPrintable(m_messages.join(u'|')));

    QCOMPARE(WizardDriver().ComNumber, m_emulator->com());
    // The state is read from the emulator's own database, so the checks see what the register
    // stored, not what the wizard recorded.
    const emu::RegisterState state = emu::EmulatedRegister(m_state).snapshot();
    const emu::FiscalDrive fn = emu::FiscalDrive::load(state, QDateTime::currentDateTime());
    QVERIFY(fn.inFiscalMode());
    QCOMPARE(fn.documents.back().type, emu::fdtype::Registration);
    QCOMPARE(fn.documents.back().tag(emu::fntag::RegistrationNumber).toString(), data.RNM);
    // The document number the wizard recorded is the one the drive gave its last document.
    QCOMPARE(Controller().RegParams.DocNumber, static_cast<int>(fn.documents.back().number));
}

QTEST_MAIN(TestSerialSearch)
#include "tst_serialsearch.moc"
