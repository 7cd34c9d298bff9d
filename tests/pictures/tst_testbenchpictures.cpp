// The test bench's pictures: its window on the first page of every group.
#include "KassioTestEnv.h"
#include "Pictures.h"

#include "testbench/shell/MainForm.h"
#include "testbench/shell/PageTable.h"

#include <QtTest>

class TestTestBenchPictures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstPageOfEveryGroup();
};

void TestTestBenchPictures::firstPageOfEveryGroup()
{
    KassioTestEnv env;
    TfmMain window;
    window.resize(TfmMain::DesignWidth, TfmMain::DesignHeight);
    QStringList groups;
    for (const QString &line : PageListing(StandardPageTable())) {
        const QStringList fields = line.split(u'\t'); // group, caption, class
        QCOMPARE(fields.size(), 3);
        if (groups.contains(fields[0]))
            continue;
        groups << fields[0];
        TPage *page = window.FindPage(fields[2]);
        QVERIFY2(page, qPrintable(fields[2]));
        window.SetPage(page);
        const QString problem = pictures::Save(window, QStringLiteral("kassiotest-") + fields[2]);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    QVERIFY(!groups.isEmpty());
}

QTEST_MAIN(TestTestBenchPictures)
#include "tst_testbenchpictures.moc"
