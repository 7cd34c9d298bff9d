#pragma once
// A group page: one tab control filling the form, one page form per tab
// (inside a scroll area, so a large page scrolls within its tab). The tabs
// are shown in rows (TTabRows) above the tab widget's pages, so a group of
// a dozen tabs keeps them all in view.

#include "testbench/shell/Page.h"
#include "testbench/shell/PageTable.h"

#include <functional>
#include <vector>

class QTabWidget;
class TTabRows;

class TfmTabbedPage : public TPage
{
    Q_OBJECT
public:
    explicit TfmTabbedPage(QWidget *parent = nullptr);
    ~TfmTabbedPage() override;

    // The pages, one per tab; its own tab bar stays hidden.
    QTabWidget *PageControl() const { return FPageControl; }
    // The tabs the user sees and clicks.
    TTabRows *TabRows() const { return FTabRows; }
    // The page on tab Index, or none.
    TPage *TabPage(int Index) const;
    // Puts the page on a new last tab captioned with the page's caption.
    void AddTab(TPage *Page);

    // Pages made when the group is first shown (or asked for): entries
    // remembered now, made by CreatePages, which puts each on its tab and
    // then hands the new pages to the setup (the window's naming, owner,
    // Initialize and stored settings).
    using TPagesSetup = std::function<void(const QList<TPage *> &)>;
    void AddPageEntry(const TPageEntry &Entry);
    void SetPagesSetup(TPagesSetup Setup);
    void CreatePages();
    bool PagesCreated() const { return FEntries.empty(); }
    // True when a page not yet made may be of this class (its entry names
    // it, or names no class at all).
    bool MayMake(const char *ClassName) const;

    // Both pass on to the page on the active tab.
    void UpdatePage() override;
    void UpdateObject() override;

private:
    void TabChanged(int Index);

    QTabWidget *FPageControl;
    TTabRows *FTabRows;
    int FActiveTab = -1;
    std::vector<TPageEntry> FEntries;
    TPagesSetup FSetup;
};
