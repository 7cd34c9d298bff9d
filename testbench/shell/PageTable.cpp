/*
 * Builds the window's table of groups and pages by expanding PageTableEntries.h with macros,
 * narrows it to chosen page classes, gives group captions and lists every page. The expansion runs
 * in the entries' order: a group line appends a group, and each tab line appends its factory and
 * class name to the group appended last. So the entries must open with a group line.
 */
#include "testbench/shell/PageTable.h"

#include "testbench/shell/Page.h"
#include "testbench/shell/Translation.h"

#include <memory>

TPageTable StandardPageTable()
{
    TPageTable table;
#define KASSIO_GROUP(caption) table.push_back({caption, false, {}});
#define KASSIO_FIXED_GROUP(caption) table.push_back({caption, true, {}});
#define KASSIO_TAB(Class) table.back().pages.push_back({&CreatePage_##Class, #Class});
#include "testbench/shell/PageTableEntries.h"
#undef KASSIO_GROUP
#undef KASSIO_FIXED_GROUP
#undef KASSIO_TAB
    return table;
}

TPageTable OnlyPages(TPageTable table, const QStringList &classNames)
{
    for (TPageGroup &group : table)
        std::erase_if(group.pages, [&](const TPageEntry &entry) {
            // An entry with no class name (a page a test adds) is always removed, whatever the
            // list holds; the groups themselves stay.
            return !entry.className || !classNames.contains(QLatin1String(entry.className));
        });
    return table;
}

QString GroupCaption(const TPageGroup &group)
{
    // A fixed caption is shown as its UTF-8 source text, untranslated.
    return group.fixedCaption ? QString::fromUtf8(group.caption) : KassioTest::tr(group.caption);
}

QStringList PageListing(const TPageTable &table)
{
    QStringList lines;
    for (const TPageGroup &group : table) {
        for (const TPageEntry &entry : group.pages) {
            // The page exists only for this line: the unique_ptr deletes it once its title and
            // class name are read.
            const std::unique_ptr<TPage> page(entry.create());
            lines << GroupCaption(group) + QLatin1Char('\t') + page->windowTitle() + QLatin1Char('\t')
                         + QLatin1String(page->metaObject()->className());
        }
    }
    return lines;
}
