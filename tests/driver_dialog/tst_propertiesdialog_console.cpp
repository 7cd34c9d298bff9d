// ShowProperties in a program without widgets shows nothing and says so.
#include "KassioTestEnv.h"

#include "driver/Kassio.h"
#include "driver/PropertiesDialog.h"

#include <QCoreApplication>
#include <QtTest>

// Calls the properties dialog in a process with no widget support, where it must refuse and leave
// the driver unchanged.
class TestPropertiesDialogConsole : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }
    void refusesWithoutWidgets_data();
    void refusesWithoutWidgets();

private:
    std::unique_ptr<KassioTestEnv> m_env;
};

void TestPropertiesDialogConsole::refusesWithoutWidgets_data()
{
    QTest::addColumn<bool>("coreApplication");
    QTest::newRow("no application") << false;
    QTest::newRow("QCoreApplication") << true;
}

void TestPropertiesDialogConsole::refusesWithoutWidgets()
{
    QFETCH(bool, coreApplication);
    // argc and argv must live as long as the application object made from them.
    int argc = 1;
    char name[] = "tst";
    char *argv[] = {name, nullptr};
    // In the "no application" row no application object exists, and QTEST_APPLESS_MAIN creates
    // none either.
    std::unique_ptr<QCoreApplication> app;
    if (coreApplication)
        app = std::make_unique<QCoreApplication>(argc, argv);

    TKassio driver;
    // A distinct port, so the last check shows that the refusal did not reset the settings.
    driver.TCPPort = 4321;
    QString why;
    QCOMPARE(kassio::showPropertiesDialog(driver, &why), kassio::rc::NoUserInterface);
    QCOMPARE(why, QStringLiteral("Диалог свойств недоступен: нет графического интерфейса"));
    QCOMPARE(driver.ShowProperties(), kassio::rc::NoUserInterface);
    // ShowProperties also stores the refusal code in ResultCode.
    QCOMPARE(driver.ResultCode, kassio::rc::NoUserInterface);
    QCOMPARE(driver.TCPPort, 4321);
}

QTEST_APPLESS_MAIN(TestPropertiesDialogConsole)
#include "tst_propertiesdialog_console.moc"
