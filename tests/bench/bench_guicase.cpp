// What one GUI test case pays for its window: build, show and destroy the
// test bench window with every page (as the fixtures did), with only the
// page under test (as they do now), and with 69 pages (today's 7 classes
// repeated to the full table's group sizes) for projecting the whole suite.
// Run by hand: bench_guicase [-iterations N]; not part of ctest.

#include "KassioTestEnv.h"

#include "driver/Driver.h"
#include "testbench/shell/Language.h"
#include "testbench/shell/MainForm.h"

#include <QtTest>

namespace {

// Pages per group of the full window.
constexpr int FullGroupSizes[] = {2, 6, 7, 3, 1, 7, 7, 10, 11, 2, 12, 1};

TPageTable SixtyNinePages()
{
    TPageTable table = StandardPageTable();
    std::vector<TPageEntry> existing;
    for (const TPageGroup &group : table)
        existing.insert(existing.end(), group.pages.begin(), group.pages.end());
    std::size_t next = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i].pages.clear();
        for (int n = 0; n < FullGroupSizes[i]; ++n)
            table[i].pages.push_back(existing.at(next++ % existing.size()));
    }
    return table;
}

void OneCase(const TPageTable &table)
{
    TfmMain window(table);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

} // namespace

class BenchGuiCase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        BindCatalogue();
        // The driver instance outlives the windows, as within one test.
        OneCase(StandardPageTable());
    }
    void cleanupTestCase() { FreeDriver(); }

    void wholeWindow() { QBENCHMARK { OneCase(StandardPageTable()); } }
    void onePage() { QBENCHMARK { OneCase(OnlyPages(StandardPageTable(), {QStringLiteral("TfmFN")})); } }
    void sixtyNinePages()
    {
        const TPageTable table = SixtyNinePages();
        int pages = 0;
        for (const TPageGroup &group : table)
            pages += static_cast<int>(group.pages.size());
        QCOMPARE(pages, 69);
        QBENCHMARK { OneCase(table); }
    }

private:
    KassioTestEnv FEnv;
};

QTEST_MAIN(BenchGuiCase)
#include "bench_guicase.moc"
