// The test bench's pictures: its window on the first page of every group,
// and the paper tape window after a document printed in several fonts.
#include "KassioTestEnv.h"
#include "Pictures.h"

#include "driver/Driver.h"
#include "testbench/shell/MainForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/tape/TapeWindow.h"

#include <QAction>
#include <QtTest>

class TestTestBenchPictures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }
    void firstPageOfEveryGroup();
    void tapeWindow();

private:
    std::unique_ptr<KassioTestEnv> m_env;
};

void TestTestBenchPictures::firstPageOfEveryGroup()
{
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

void TestTestBenchPictures::tapeWindow()
{
    // A non-fiscal document on the built-in emulator: a title, lines in
    // three fonts, a wide line, then the trailer and the cut.
    TfmMain window;
    auto &d = *Driver();
    d.UseReceiptRibbon = true;
    d.UseJournalRibbon = false;
    QCOMPARE(d.OpenNonfiscalDocument(), 0);
    const std::pair<int, QString> lines[] = {
        {1, QStringLiteral("ТОВАРНЫЙ ЧЕК № 17")},
        {2, QStringLiteral("Кофе зерновой 1 кг")},
        {2, QStringLiteral("  2 x 950.00 = 1900.00")},
        {3, QStringLiteral("Спасибо за покупку!")},
    };
    for (const auto &[font, text] : lines) {
        d.FontType = font;
        d.StringForPrinting = text;
        QCOMPARE(d.PrintStringWithFont(), 0);
    }
    d.StringForPrinting = QStringLiteral("ИТОГ 1900.00");
    QCOMPARE(d.PrintWideString(), 0);
    QCOMPARE(d.CloseNonFiscalDocument(), 0);

    auto *open = window.findChild<QAction *>(QStringLiteral("miTape"));
    QVERIFY(open);
    open->trigger();
    auto *tape = window.findChild<TfmTape *>(QStringLiteral("fmTape"));
    QVERIFY(tape);
    tape->Poll();
    QVERIFY(tape->Feed());
    QVERIFY(!tape->ShownLines().empty());
    tape->resize(420, 560);
    const QString problem = pictures::Save(*tape, QStringLiteral("kassiotest-tape"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(TestTestBenchPictures)
#include "tst_testbenchpictures.moc"
