// The wizard's pictures: its first page, the job list and the registration
// report it shows before registering, reached as a user reaches them, on the
// built-in emulator.
#include "KassioTestEnv.h"
#include "Pictures.h"
#include "WizardTestKit.h"

#include "common/MessageBox.h"
#include "common/RegistrationNumber.h"
#include "emulator/EmulatedRegister.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

// Walks the wizard as a user would and saves three pictures through pictures::Save: the first
// page, the job list and the page reached before registering. A message responder records every
// message box text and answers Ok, so a validation message shows up as a test failure rather than
// blocking the walk. Registration data goes into the controller's RegParams, with the RNM
// generated from the INN and the emulated register's serial number, and Next is then pressed page
// by page.
class TestWizardPictures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void jobListAndReport();

private:
    // QVERIFY2 in a helper returns only from the helper, so the test records the failure and goes
    // on to later pictures.
    static void save(QWidget &window, const QString &name)
    {
        const QString problem = pictures::Save(window, name);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

void TestWizardPictures::jobListAndReport()
{
    KassioTestEnv env;
    auto reg = emu::EmulatedRegister::shared(emu::EmulatedRegister::defaultStateFile());
    QStringList messages;
    SetMessageResponder([&messages](const TMessage &m) {
        messages << m.text;
        return QMessageBox::Ok;
    });
    QTemporaryDir folder;
    TfmMain window(folder.path(), wizardtest::PageList());
    window.show();
    save(window, QStringLiteral("taxomat-start"));

    QVERIFY(wizardtest::ToJobPage(window));
    save(window, QStringLiteral("taxomat-jobs"));

    // A new registration, its data typed in, up to the report of what will
    // be registered.
    auto *jobs = Controller().CurrentPage->findChild<QListWidget *>(QStringLiteral("listBox"));
    QVERIFY(jobs && jobs->count() > 0);
    jobs->setCurrentRow(0);
    TRegParams &r = Controller().RegParams;
    r = wizardtest::ValidOfdData();
    r.INN = QStringLiteral("7707083893");
    r.CashierINN = QStringLiteral("500100732259");
    r.RNM = GenerateRNM(QStringLiteral("0000000001"), r.INN, reg->snapshot().serialNumber);
    window.Next();
    // The loop is capped at 16 presses, so a cycle of pages cannot run forever.
    for (int i = 0; i < 16 && wizardtest::CurrentPageClass() != u"TfmFiscalizationBefore"; ++i) {
        const QString before = wizardtest::CurrentPageClass();
        wizardtest::FillDataPage(r);
        // On the work-mode page one tax and one work mode are ticked beyond what FillDataPage
        // fills in.
        if (before == u"TfmWorkMode") {
            Controller().CurrentPage->findChild<QCheckBox *>(QStringLiteral("chkTax1"))->setChecked(true);
            Controller().CurrentPage->findChild<QCheckBox *>(QStringLiteral("chkWorkMode0"))->setChecked(true);
        }
        window.Next();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'|')));
        // Each press must change the page; staying on the same one means Next was refused.
        QVERIFY2(wizardtest::CurrentPageClass() != before, qPrintable(QStringLiteral("stuck on ") + before));
    }
    QCOMPARE(wizardtest::CurrentPageClass(), QStringLiteral("TfmFiscalizationBefore"));
    save(window, QStringLiteral("taxomat-report"));
}

QTEST_MAIN(TestWizardPictures)
#include "tst_wizardpictures.moc"
