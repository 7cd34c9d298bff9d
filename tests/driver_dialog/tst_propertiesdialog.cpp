// The component's settings dialog driven headless: OK and Cancel, the port
// map editor, the connection check and the emulator's service actions.
#include "KassioTestEnv.h"

#include "driver/ComponentSettings.h"
#include "driver/Kassio.h"
#include "driver/PortMap.h"
#include "driver/PropertiesDialog.h"
#include "driver/PropertiesDialogForm.h"
#include "emulator/EmulatedRegister.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using kassio::PortMap;

namespace {

// Finds a child widget by object name with the recursive default of findChild. A missing or
// renamed control stops the whole run with qFatal, so no test goes on to dereference a null
// pointer.
template <class W>
W *control(QWidget *dialog, const char *name)
{
    auto *w = dialog->findChild<W *>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Chooses a combo entry by its item data, not by its position, so the test does not depend on the
// order of the list. When the value is absent, QVERIFY2 only returns from this helper; the calling
// test goes on and the failure is still recorded.
void selectData(QWidget *dialog, const char *combo, int value)
{
    auto *cb = control<QComboBox>(dialog, combo);
    const int index = cb->findData(value);
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("%1 has no %2").arg(QLatin1String(combo)).arg(value)));
    cb->setCurrentIndex(index);
}

// Gives the path of the first entry for that COM number that is marked as user-made. Entries
// without the user flag are skipped, so a built-in mapping of the same number still yields
// nullopt.
std::optional<QString> userEntry(int com)
{
    for (const auto &e : PortMap::entries())
        if (e.comNumber == com && e.user)
            return e.path;
    return std::nullopt;
}

// Holds the connection fields of a TKassio, so a whole before-and-after state is compared with one
// QCOMPARE and printed readably through toString when it differs.
struct Connection {
    int type, com, baud, tcpPort, timeout, password;
    QString ip;
};

// The fields are taken in the struct's order: the six ints first, then the address.
Connection connectionOf(const TKassio &k)
{
    return {k.ConnectionType, k.ComNumber, k.BaudRate, k.TCPPort, k.Timeout, k.Password, k.IPAddress};
}

// Field-by-field equality through std::tie, which QCOMPARE uses on Connection values.
bool operator==(const Connection &a, const Connection &b)
{
    return std::tie(a.type, a.com, a.baud, a.tcpPort, a.timeout, a.password, a.ip)
        == std::tie(b.type, b.com, b.baud, b.tcpPort, b.timeout, b.password, b.ip);
}

// QCOMPARE finds this overload by argument-dependent lookup and prints its text when two
// Connections differ. The buffer comes from QTest::toString, as QtTest expects.
char *toString(const Connection &c)
{
    return QTest::toString(QStringLiteral("type %1 COM%2 baud %3 %4:%5 timeout %6 password %7")
                               .arg(c.type).arg(c.com).arg(c.baud).arg(c.ip).arg(c.tcpPort).arg(c.timeout)
                               .arg(c.password));
}

// Returns the first emulator model id that differs from the given one. It returns 0 only when
// every model has that id; initTestCase checks that at least two models exist.
int otherModelId(int than)
{
    for (const auto &m : emu::models())
        if (m.id != than)
            return m.id;
    return 0;
}

} // namespace

// Drives the properties dialog without a display, both through ShowProperties with its modal loop
// and by building TfmProperties directly.
class TestPropertiesDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void okAndCancel_data();
    void okAndCancel();
    void okNeedsPasswordAndAddress_data();
    void okNeedsPasswordAndAddress();
    void connectionCheck_data();
    void connectionCheck();
    void emulatorActionsFollowSelection_data();
    void emulatorActionsFollowSelection();
    void factoryResetChangesModel();

private:
    // Made once in initTestCase, before any TKassio exists, and kept for the whole run.
    std::unique_ptr<KassioTestEnv> m_env;
    // The shared register behind the default state file, reset to the default model before every
    // test.
    std::shared_ptr<emu::EmulatedRegister> m_register;
};

void TestPropertiesDialog::initTestCase()
{
    // The environment is created before any driver or register is touched.
    m_env = std::make_unique<KassioTestEnv>();
    // factoryResetChangesModel needs a second model to switch to.
    QVERIFY(emu::models().size() >= 2);
    // These tests drive the dialog's modal loop themselves.
    kassio::allowOffscreenDialogs(true);
}

void TestPropertiesDialog::init()
{
    // Clearing the stored settings makes each new TKassio start from defaults, so values saved by
    // one row do not leak into the next.
    kassio::componentSettings()->clear();
    m_register = emu::EmulatedRegister::shared(emu::EmulatedRegister::defaultStateFile());
    // Undoes a model change made by factoryResetChangesModel, so later tests see the default model
    // again.
    QVERIFY(m_register->factoryReset(emu::defaultModelId()));
}

void TestPropertiesDialog::okAndCancel_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

// Through ShowProperties and a real modal loop: the values reach the instance
// and the stored settings only on OK; port map edits are undone on Cancel.
void TestPropertiesDialog::okAndCancel()
{
    QFETCH(bool, ok);
    // COM201 is mapped before the dialog opens; on Cancel it must come back to this path even
    // though the session removes it and maps it again.
    PortMap::setUserEntry(201, QStringLiteral("/dev/pts/1"));
    // The dialog's parent is checked to be this active window, so the window must be shown and
    // active first.
    QWidget mainWindow;
    mainWindow.show();
    QApplication::setActiveWindow(&mainWindow);
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));

    TKassio driver;
    const Connection before = connectionOf(driver);
    // Type 6, which the rows of okNeedsPasswordAndAddress name TCP, with COM201 and baud index 9.
    // Index 9 shows as 921600, as checked below.
    const Connection edited{6, 201, 9, 7001, 3500, 12345, QStringLiteral("192.168.7.5")};

    bool seen = false;
    // A zero timer fires only once ShowProperties has entered its modal loop, so every check on
    // the open dialog runs in here. seen proves afterwards that it ran.
    QTimer::singleShot(0, this, [&] {
        // A failed check returns early: close the dialog so the test goes on.
        const auto closeLeftOpen = qScopeGuard([] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
        });
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        seen = true;
        QCOMPARE(dialog->parentWidget(), &mainWindow);
        // Shows the instance's values.
        QCOMPARE(control<QComboBox>(dialog, "cbConnectionType")->currentData().toInt(), before.type);
        QCOMPARE(control<QComboBox>(dialog, "cbComNumber")->currentText(),
                 QStringLiteral("COM1 — встроенный эмулятор ККТ"));
        QCOMPARE(control<QLineEdit>(dialog, "edtPassword")->text(), QString::number(before.password));

        // Port map: add COM200, remove COM201.
        control<QSpinBox>(dialog, "sePortMapCom")->setValue(200);
        control<QLineEdit>(dialog, "edtPortMapPath")->setText(QStringLiteral("/dev/pts/77"));
        control<QPushButton>(dialog, "btnPortMapAssign")->click();
        // Assigning a port also makes it the selected entry of the COM combo.
        QCOMPARE(control<QComboBox>(dialog, "cbComNumber")->currentText(), QStringLiteral("COM200 — /dev/pts/77"));
        // The edit reaches PortMap at once, before OK, which is why Cancel has to undo it.
        QCOMPARE(userEntry(200), std::optional<QString>(QStringLiteral("/dev/pts/77")));
        control<QSpinBox>(dialog, "sePortMapCom")->setValue(201);
        control<QPushButton>(dialog, "btnPortMapRemove")->click();
        QCOMPARE(userEntry(201), std::nullopt);
        // Reassigning COM201 in the same session still undoes to the first path.
        control<QLineEdit>(dialog, "edtPortMapPath")->setText(QStringLiteral("/dev/pts/2"));
        control<QPushButton>(dialog, "btnPortMapAssign")->click();
        QCOMPARE(userEntry(201), std::optional<QString>(QStringLiteral("/dev/pts/2")));

        selectData(dialog, "cbConnectionType", edited.type);
        selectData(dialog, "cbComNumber", edited.com);
        control<QComboBox>(dialog, "cbBaudRate")->setCurrentIndex(edited.baud);
        QCOMPARE(control<QComboBox>(dialog, "cbBaudRate")->currentText(), QStringLiteral("921600"));
        control<QLineEdit>(dialog, "edtIPAddress")->setText(edited.ip);
        control<QSpinBox>(dialog, "seTCPPort")->setValue(edited.tcpPort);
        control<QSpinBox>(dialog, "seTimeout")->setValue(edited.timeout);
        control<QLineEdit>(dialog, "edtPassword")->setText(QString::number(edited.password));
        control<QPushButton>(dialog, ok ? "btnOK" : "btnCancel")->click();
    });
    QCOMPARE(driver.ShowProperties(), 0);
    QVERIFY(seen);
    QVERIFY(!QApplication::activeModalWidget());

    // OK keeps every edited value; Cancel leaves the instance exactly as it was.
    const Connection expected = ok ? edited : before;
    QCOMPARE(connectionOf(driver), expected);
    // A new instance reads the stored settings, so this check shows whether the values were saved,
    // not just kept in memory.
    TKassio fresh;
    QCOMPARE(connectionOf(fresh), expected);
    if (ok) {
        QCOMPARE(userEntry(200), std::optional<QString>(QStringLiteral("/dev/pts/77")));
        QCOMPARE(userEntry(201), std::optional<QString>(QStringLiteral("/dev/pts/2")));
    } else {
        // On Cancel the added COM200 is gone and COM201 returns to its first path, not to the
        // /dev/pts/2 given later.
        QCOMPARE(userEntry(200), std::nullopt);
        QCOMPARE(userEntry(201), std::optional<QString>(QStringLiteral("/dev/pts/1")));
    }
}

void TestPropertiesDialog::okNeedsPasswordAndAddress_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("enabled");
    // In the type 0 rows only the password decides; in the type 6 rows the address decides, and an
    // address of blanks counts as empty.
    QTest::newRow("COM, password") << 0 << QString() << QStringLiteral("30") << true;
    QTest::newRow("COM, no password") << 0 << QStringLiteral("10.0.0.1") << QString() << false;
    QTest::newRow("TCP, address") << 6 << QStringLiteral("10.0.0.1") << QStringLiteral("30") << true;
    QTest::newRow("TCP, no address") << 6 << QStringLiteral("  ") << QStringLiteral("30") << false;
}

void TestPropertiesDialog::okNeedsPasswordAndAddress()
{
    QFETCH(int, type);
    QFETCH(QString, ip);
    QFETCH(QString, password);
    QFETCH(bool, enabled);
    TKassio driver;
    const Connection before = connectionOf(driver);
    TfmProperties dialog(driver);
    selectData(&dialog, "cbConnectionType", type);
    control<QLineEdit>(&dialog, "edtIPAddress")->setText(ip);
    control<QLineEdit>(&dialog, "edtPassword")->setText(password);
    QCOMPARE(control<QPushButton>(&dialog, "btnOK")->isEnabled(), enabled);
    // Calls accept directly, as the Enter key would on the default button, without going through
    // the button.
    dialog.accept(); // Enter on a default button that is off must not save either
    // The driver changes exactly when OK was enabled; a refused accept leaves it equal to before.
    QCOMPARE(connectionOf(driver) == before, !enabled);
}

void TestPropertiesDialog::connectionCheck_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("com");
    // Each result begins with its code in parentheses and a space, e.g. "(-2) ".
    QTest::addColumn<QString>("expected"); // the result line's start
    QTest::newRow("built-in emulator") << 0 << 1 << QStringLiteral("(0) ");
    QTest::newRow("unmapped COM") << 0 << 250 << QStringLiteral("(-2) ");
    QTest::newRow("remote computer") << 1 << 1 << QStringLiteral("(-5) Тип подключения не поддерживается");
}

// The check uses the dialog's values on its own instance; the caller's stays as it was.
void TestPropertiesDialog::connectionCheck()
{
    QFETCH(int, type);
    QFETCH(int, com);
    QFETCH(QString, expected);
    // COM250 is mapped only while the dialog is built, so the combo lists it, and is then removed,
    // so the check meets a port missing from the map.
    PortMap::setUserEntry(250, QStringLiteral("/dev/pts/250"));
    TKassio driver;
    TfmProperties dialog(driver);
    PortMap::removeUserEntry(250); // listed in the dialog, gone from the map
    const Connection before = connectionOf(driver);
    selectData(&dialog, "cbConnectionType", type);
    selectData(&dialog, "cbComNumber", com);
    control<QPushButton>(&dialog, "btnCheckConnection")->click();

    const QString result = control<QLabel>(&dialog, "lblCheckResult")->text();
    QVERIFY2(result.startsWith(expected), qPrintable(result));
    if (expected == QStringLiteral("(0) ")) {
        const auto *model = emu::findModel(emu::defaultModelId());
        QVERIFY(model);
        // A successful check ends its text with a newline and the default model's description.
        QVERIFY2(result.endsWith(u'\n' + model->description), qPrintable(result));
    }
    // The check works on a separate instance: the caller's driver keeps its values and stays
    // disconnected.
    QCOMPARE(connectionOf(driver), before);
    QVERIFY(!driver.Connected);
}

void TestPropertiesDialog::emulatorActionsFollowSelection_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("com");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("COM1, built-in") << 0 << 1 << true;
    QTest::newRow("emulator with own state file") << 0 << 202 << true;
    QTest::newRow("device path") << 0 << 203 << false;
    QTest::newRow("TCP") << 6 << 1 << false;
    QTest::newRow("remote computer") << 1 << 1 << false;
}

void TestPropertiesDialog::emulatorActionsFollowSelection()
{
    QFETCH(int, type);
    QFETCH(int, com);
    QFETCH(bool, enabled);
    // COM202 points to an emulator with its own state file, and COM203 to a plain device path.
    PortMap::setUserEntry(202, QStringLiteral("emulator:") + m_env->path(QStringLiteral("own.db")));
    PortMap::setUserEntry(203, QStringLiteral("/dev/pts/203"));
    TKassio driver;
    TfmProperties dialog(driver);
    selectData(&dialog, "cbConnectionType", type);
    selectData(&dialog, "cbComNumber", com);
    // The emulator group and both service buttons are enabled only for an emulator on a COM
    // connection, whether built-in or mapped.
    QCOMPARE(control<QGroupBox>(&dialog, "grpEmulator")->isEnabled(), enabled);
    for (const char *name : {"btnFactoryReset", "btnNewFN"})
        QCOMPARE(control<QPushButton>(&dialog, name)->isEnabled(), enabled);
}

// The model choice takes effect through a confirmed factory reset, seen by an
// instance that was already connected.
void TestPropertiesDialog::factoryResetChangesModel()
{
    TKassio driver;
    // Connects the driver to the default emulator and reads the model it reports.
    QCOMPARE(driver.GetDeviceMetrics(), 0);
    const int initial = driver.UModel;
    QCOMPARE(initial, emu::defaultModelId());
    const int chosen = otherModelId(initial);

    TfmProperties dialog(driver);
    QStringList questions;
    bool answer = false;
    // Replaces the question box: it records each question and gives the current value of answer.
    dialog.setConfirmer([&](const QString &q) {
        questions << q;
        return answer;
    });
    QCOMPARE(control<QComboBox>(&dialog, "cbModel")->currentData().toInt(), initial);
    selectData(&dialog, "cbModel", chosen);

    control<QPushButton>(&dialog, "btnFactoryReset")->click();
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions.first().contains(QStringLiteral("Смена модели")), qPrintable(questions.first()));
    // The confirmation was declined, so the shared register keeps its model.
    QCOMPARE(m_register->snapshot().modelId, initial); // declined

    answer = true;
    control<QPushButton>(&dialog, "btnFactoryReset")->click();
    QCOMPARE(questions.size(), 2);
    // The already connected driver reads the new model without reconnecting.
    QCOMPARE(driver.GetDeviceMetrics(), 0);
    QCOMPARE(driver.UModel, chosen);
    // Model parameter 32 is read here, and its value is expected to equal the chosen model id.
    driver.ModelParamNumber = 32;
    QCOMPARE(driver.ReadModelParamValue(), 0);
    QCOMPARE(driver.ModelParamValue.toInt(), chosen);
    // A successful reset leaves the service result label without the error prefix.
    QVERIFY(!control<QLabel>(&dialog, "lblServiceResult")->text().startsWith(QStringLiteral("Ошибка")));
}

QTEST_MAIN(TestPropertiesDialog)
#include "tst_propertiesdialog.moc"
