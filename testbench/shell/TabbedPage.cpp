#include "testbench/shell/TabbedPage.h"

#include "testbench/shell/HandlerGuard.h"
#include "testbench/shell/TabRows.h"

#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <utility>

TfmTabbedPage::TfmTabbedPage(QWidget *parent)
    : TPage(parent)
    , FPageControl(new QTabWidget(this))
    , FTabRows(new TTabRows(this))
{
    setWindowTitle(QStringLiteral("TabbedPage"));
    FPageControl->setObjectName(QStringLiteral("PageControl"));
    FPageControl->tabBar()->hide();
    FTabRows->setObjectName(QStringLiteral("TabRows"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FTabRows);
    layout->addWidget(FPageControl);
    connect(FPageControl, &QTabWidget::currentChanged, this, &TfmTabbedPage::TabChanged);
    connect(FPageControl, &QTabWidget::currentChanged, FTabRows, &TTabRows::SetCurrentIndex);
    connect(FTabRows, &TTabRows::currentChanged, FPageControl, &QTabWidget::setCurrentIndex);
}

TfmTabbedPage::~TfmTabbedPage()
{
    // Tabs removed while the tab control is taken apart are no page changes.
    FPageControl->disconnect(this);
    FPageControl->disconnect(FTabRows);
    FTabRows->disconnect(FPageControl);
}

TPage *TfmTabbedPage::TabPage(int Index) const
{
    const auto *tab = qobject_cast<QScrollArea *>(FPageControl->widget(Index));
    return tab ? qobject_cast<TPage *>(tab->widget()) : nullptr;
}

void TfmTabbedPage::AddTab(TPage *Page)
{
    // A page taller or wider than its tab scrolls instead of stretching the
    // whole window to its size.
    auto *tab = new QScrollArea;
    tab->setObjectName(Page->objectName().isEmpty() ? QString() : QStringLiteral("ts") + Page->objectName());
    tab->setFrameShape(QFrame::NoFrame);
    tab->setWidgetResizable(true);
    tab->setWidget(Page);
    Page->show();
    // Adding the first tab makes it current, which would call UpdatePage
    // before the pages are initialized; the window does that when it shows
    // the group.
    const QSignalBlocker blocker(FPageControl);
    FPageControl->addTab(tab, Page->windowTitle());
    FTabRows->AddTab(Page->windowTitle());
    FActiveTab = FPageControl->currentIndex();
}

void TfmTabbedPage::AddPageEntry(const TPageEntry &Entry)
{
    FEntries.push_back(Entry);
}

void TfmTabbedPage::SetPagesSetup(TPagesSetup Setup)
{
    FSetup = std::move(Setup);
}

bool TfmTabbedPage::MayMake(const char *ClassName) const
{
    return std::any_of(FEntries.begin(), FEntries.end(), [&](const TPageEntry &entry) {
        return !entry.className || std::strcmp(entry.className, ClassName) == 0;
    });
}

void TfmTabbedPage::CreatePages()
{
    if (FEntries.empty())
        return;
    // Taken first: a page's constructor that asks for its group's pages
    // must not make them twice.
    const std::vector<TPageEntry> entries = std::exchange(FEntries, {});
    QList<TPage *> made;
    for (const TPageEntry &entry : entries) {
        TPage *page = entry.create();
        if (page->objectName().isEmpty()) {
            // A form's name is its class name without the leading T.
            page->setObjectName(QString::fromLatin1(page->metaObject()->className()).mid(1));
        }
        AddTab(page);
        made << page;
    }
    if (FSetup)
        FSetup(made);
}

void TfmTabbedPage::UpdatePage()
{
    if (TPage *page = TabPage(FPageControl->currentIndex()))
        page->UpdatePage();
}

void TfmTabbedPage::UpdateObject()
{
    if (TPage *page = TabPage(FPageControl->currentIndex()))
        page->UpdateObject();
}

void TfmTabbedPage::TabChanged(int Index)
{
    // The page left gets UpdateObject, the page entered UpdatePage.
    const int previous = FActiveTab;
    FActiveTab = Index;
    Guarded(this, [&] {
        if (TPage *page = TabPage(previous))
            page->UpdateObject();
        if (TPage *page = TabPage(Index))
            page->UpdatePage();
    });
}
