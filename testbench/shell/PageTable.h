#pragma once
// The window's groups and their pages, declared in one table
// (PageTableEntries.h). To add a page: define its class, put
// KASSIO_PAGE_FACTORY(TfmSomething) in its .cpp, and enable its
// KASSIO_TAB line in PageTableEntries.h.

#include <QStringList>

#include <vector>

class TPage;

using TPageFactory = TPage *(*)();

struct TPageEntry
{
    TPageEntry(TPageFactory factory, const char *className = nullptr) : create(factory), className(className) {}
    TPageFactory create;
    // The page's class, known without making it (null for a page a test adds).
    const char *className;
};

struct TPageGroup
{
    // Source text of the caption; translated unless fixed.
    const char *caption;
    bool fixedCaption;
    std::vector<TPageEntry> pages;
};

using TPageTable = std::vector<TPageGroup>;

// The twelve groups of the test bench, in the order the window lists them.
TPageTable StandardPageTable();

// The table with only the pages of these classes; every group stays (empty
// ones too), so group numbers and captions are those of the whole window.
TPageTable OnlyPages(TPageTable table, const QStringList &classNames);

// The group's caption as the window lists it (translated unless fixed).
QString GroupCaption(const TPageGroup &group);

// One line per page of the table: group caption, page caption and page
// class, separated by tabs. Makes each page for a moment to read its caption.
QStringList PageListing(const TPageTable &table);

template<class T>
TPage *CreatePage()
{
    return new T;
}

#define KASSIO_PAGE_FACTORY(Class) \
    TPage *CreatePage_##Class() { return CreatePage<Class>(); }

#define KASSIO_GROUP(caption)
#define KASSIO_FIXED_GROUP(caption)
#define KASSIO_TAB(Class) TPage *CreatePage_##Class();
#include "testbench/shell/PageTableEntries.h"
#undef KASSIO_GROUP
#undef KASSIO_FIXED_GROUP
#undef KASSIO_TAB
