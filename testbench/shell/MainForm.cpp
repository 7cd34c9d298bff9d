/*
 * Builds the driver test window: a menu, a coloured header, a splitter with a numbered list of
 * page groups beside the site where the chosen group shows, and a result panel below. Each table
 * entry becomes a hidden TfmTabbedPage whose pages are made only when they are first needed;
 * SetUpPages then gives them their owner, defaults and stored values. PageNotifier's OnChange
 * brackets each driver call: PagesChanged disables navigation and clears the panel at the start,
 * then fills the panel from the driver's result. The window's place, group and tab are loaded once
 * the groups exist, and saved in the destructor before the pages go.
 */
#include "testbench/shell/MainForm.h"

#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/shell/AboutForm.h"
#include "testbench/shell/HandlerGuard.h"
#include "testbench/shell/InputChecks.h"
#include "testbench/shell/Language.h"
#include "testbench/shell/MessageBoxes.h"
#include "testbench/shell/PageNotifier.h"
#include "testbench/shell/PasswordEdit.h"
#include "testbench/shell/SettingsWalker.h"
#include "testbench/shell/TabRows.h"
#include "testbench/shell/TabbedPage.h"
#include "testbench/shell/Translation.h"
#include "testbench/tape/TapeWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Names the window object and prefixes the control and page values kept in the settings key.
const QString ParamPrefix = QStringLiteral("fmMain");
constexpr int HeaderHeight = 41;
const QColor HeaderColor(0, 124, 176);
constexpr int ResultPanelHeight = 86;
constexpr int GroupListWidth = 165;
// With collapsing turned off, the splitter keeps at least this sliver of the list, which the user
// can drag back out.
constexpr int GroupListMinWidth = 14;
constexpr int GroupListMaxDragWidth = 200;
constexpr int PageSiteMinWidth = 60;
constexpr int GroupEntryHeight = 22;
// Room the item view leaves on either side of an entry's text.
constexpr int GroupEntryTextMargin = 4;

// Where an entry's caption goes: after the margin and the entry's leading
// blanks, so a caption that wraps goes on below its own start ("1.2)"
// under "03."), not at the entry's left edge.
QRect GroupEntryTextRect(const QRect &entry, const QFontMetrics &metrics, const QString &text)
{
    // Only leading spaces count; AddTabbedPage writes two of them, so for "  03. Caption" the
    // indent is the width of two spaces.
    qsizetype blanks = 0;
    while (blanks < text.size() && text.at(blanks) == QLatin1Char(' '))
        ++blanks;
    const int indent = metrics.horizontalAdvance(text.left(blanks));
    // The painter and the height measure both use this rectangle, so they agree on the width the
    // caption wraps at.
    return entry.adjusted(GroupEntryTextMargin + indent, 0, -GroupEntryTextMargin, 0);
}

// Lets the style paint the entry's background and selection without text, then draws the caption
// itself, indented and word-wrapped.
class TGroupEntryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem entry(option);
        initStyleOption(&entry, index);
        const QString text = entry.text;
        // Without clearing, the style would also draw the text at the entry's left edge, on one
        // line, under the wrapped caption.
        entry.text.clear();
        QStyle *style = entry.widget ? entry.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &entry, painter, entry.widget);
        // A disabled list, as during a driver call, draws its captions in the disabled colours.
        const QPalette::ColorGroup group = entry.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        painter->save();
        painter->setFont(entry.font);
        painter->setPen(entry.palette.color(
            group, entry.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(GroupEntryTextRect(entry.rect, entry.fontMetrics, text),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text.trimmed());
        painter->restore();
    }
};

QPixmap MakeLogo()
{
    // The same 129 by 39 size as the label that shows the pixmap in CreateHeader.
    QPixmap logo(129, 39);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(4, 6, 27, 27), 6, 6);
    painter.setBrush(HeaderColor);
    for (int line = 0; line < 3; ++line)
        painter.drawRect(QRectF(10, 12 + line * 6, 15, 3));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(37, 0, 92, 39), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("ORVAN"));
    return logo;
}

QLineEdit *MakeResultField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    QPalette palette = field->palette();
    // The base takes the window colour so the read-only fields read as a display, not as input.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    field->setPalette(palette);
    return field;
}

QString ProgramVersion()
{
    // "%d.%d.%d.%d" of the program's version.
    return QStringLiteral(KASSIO_VERSION);
}

} // namespace

TfmMain::TfmMain(const TPageTable &table, QWidget *parent)
    : TBaseForm(parent)
    , FPages(std::make_unique<TPages>())
{
    setObjectName(ParamPrefix);
    setWindowTitle(KassioTest::tr("Тест драйвера"));
    resize(DesignWidth, DesignHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The menu bar goes onto the layout made just above, so the layout must exist first.
    CreateMenu();
    layout->addWidget(CreateHeader());

    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("Splitter"));
    FSplitter->setChildrenCollapsible(false);
    FGroupList = new QListWidget(FSplitter);
    FGroupList->setObjectName(QStringLiteral("lbGroups"));
    FGroupList->setMinimumWidth(GroupListMinWidth);
    FGroupList->setMaximumWidth(GroupListWidth);
    // Long captions wrap onto a second line rather than lose their end.
    FGroupList->setWordWrap(true);
    FGroupList->setTextElideMode(Qt::ElideNone);
    FGroupList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list's entries are measured again whenever its viewport is resized.
    FGroupList->viewport()->installEventFilter(this);
    FGroupList->setItemDelegate(new TGroupEntryDelegate(FGroupList));
    FPageSite = new QWidget(FSplitter);
    FPageSite->setObjectName(QStringLiteral("pnlPages"));
    FPageSite->setMinimumWidth(PageSiteMinWidth);
    auto *siteLayout = new QVBoxLayout(FPageSite);
    siteLayout->setContentsMargins(0, 0, 0, 0);
    FSplitter->addWidget(FGroupList);
    FSplitter->addWidget(FPageSite);
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setSizes({GroupListWidth, DesignWidth - GroupListWidth});
    layout->addWidget(FSplitter, 1);
    layout->addWidget(CreateResultPanel());

    // Centred at first start; LoadParams moves it where it was left.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    // The sender is ignored; only the start or end flag matters.
    PageNotifier().OnChange = [this](QObject *, bool Value) { PagesChanged(Value); };
    FPages->SetPageMaker([this](const char *className) { MakePagesOf(className); });
    // The notifier and the page maker are set before any group is made, so pages made later
    // already reach this window.
    CreatePages(table);
    connect(FGroupList, &QListWidget::currentRowChanged, this, &TfmMain::GroupSelected);
    // Each step is guarded on its own, so a failure while loading settings still lets the caption
    // and password be shown.
    Guarded(this, [this] { LoadParams(); });
    Guarded(this, [this] { UpdateCaption(); });
    UpdateLanguage();
    Guarded(this, [this] { ShowPassword(); });
    // This is connected only after the first ShowPassword, so that text is not written back to the
    // driver.
    connect(edtPassword, &QLineEdit::textChanged, this, &TfmMain::PasswordChanged);
    // A text the driver refused is replaced by the Password the driver holds once the field loses
    // focus.
    connect(edtPassword, &TPasswordEdit::FocusLost, this, [this] { Guarded(this, [this] { ShowPassword(); }); });
}

TfmMain::~TfmMain()
{
    // Widgets taken apart below still signal (focus lost, row changed);
    // this window is no longer there to hear it.
    FGroupList->disconnect(this);
    FGroupList->viewport()->removeEventFilter(this);
    edtPassword->disconnect(this);
    try {
        // Saved while the list and the groups still answer the current row and tab.
        SaveParams();
    } catch (...) {
        // Losing the settings must not stop the program from closing.
    }
    // A driver call during teardown no longer reaches this window.
    PageNotifier().OnChange = nullptr;
    FShownGroup = nullptr;
    FPages.reset();
    // The driver is freed after the pages have been released.
    FreeDriver();
}

void TfmMain::CreateMenu()
{
    auto *menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu"));
    layout()->setMenuBar(menuBar);

    QMenu *file = menuBar->addMenu(KassioTest::tr("Файл"));
    connect(file->addAction(KassioTest::tr("Свойства драйвера...")), &QAction::triggered, this,
            [this] { Guarded(this, [] { Driver()->ShowProperties(); }); });
    QAction *tape = file->addAction(KassioTest::tr("Лента..."));
    tape->setObjectName(QStringLiteral("miTape"));
    connect(tape, &QAction::triggered, this, [this] { Guarded(this, [this] { ShowTapeWindow(this); }); });
    file->addSeparator();
    connect(file->addAction(KassioTest::tr("В&ыход")), &QAction::triggered, this, &QWidget::close);

    QMenu *language = menuBar->addMenu(KassioTest::tr("Язык"));
    // The language names are not translated, so each one reads in its own language.
    FRussian = language->addAction(QStringLiteral("Русский"));
    FRussian->setObjectName(QStringLiteral("miRussian"));
    FRussian->setCheckable(true);
    // Russian is checked until UpdateLanguage sets the stored choice.
    FRussian->setChecked(true);
    FEnglish = language->addAction(QStringLiteral("English"));
    FEnglish->setObjectName(QStringLiteral("miEnglish"));
    FEnglish->setCheckable(true);
    // The two actions are not in a group; ChooseLanguage sets both checks, so clicking the checked
    // one, which unchecks it, leaves it checked again.
    connect(FRussian, &QAction::triggered, this, [this] { ChooseLanguage(QStringLiteral("RU")); });
    connect(FEnglish, &QAction::triggered, this, [this] { ChooseLanguage(QStringLiteral("EN")); });

    QMenu *help = menuBar->addMenu(KassioTest::tr("Справка"));
    connect(help->addAction(KassioTest::tr("О программе...")), &QAction::triggered, this, [this] {
        Guarded(this, [this] {
            // A modal dialog on the stack, destroyed when exec returns.
            TfmAbout about(this);
            about.exec();
        });
    });
}

QWidget *TfmMain::CreateHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("pnlHeader"));
    // 41 pixels: the 39-pixel logo plus the 1-pixel top and bottom margins set below.
    header->setFixedHeight(HeaderHeight);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, HeaderColor);
    header->setPalette(palette);
    auto *logo = new QLabel(header);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setFixedSize(129, 39);
    logo->setPixmap(MakeLogo());
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 1, 0, 1);
    // The stretch pushes the logo to the right edge.
    layout->addStretch(1);
    layout->addWidget(logo);
    return header;
}

QWidget *TfmMain::CreateResultPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlResult"));
    panel->setFixedHeight(ResultPanelHeight);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(3);

    edtResult = MakeResultField(QStringLiteral("edtResult"), panel);
    edtInput = MakeResultField(QStringLiteral("edtInput"), panel);
    edtOutput = MakeResultField(QStringLiteral("edtOutput"), panel);
    edtTime = MakeResultField(QStringLiteral("edtTime"), panel);
    edtOperator = MakeResultField(QStringLiteral("edtOperator"), panel);
    edtPassword = new TPasswordEdit(panel);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    // The field mirrors the driver's Password, which the component stores
    // itself; restoring an old text here would overwrite it.
    edtPassword->setProperty("tag", NoStoreTag);
    // The cast gives the initializer list a single element type.
    for (QLineEdit *narrow : {static_cast<QLineEdit *>(edtPassword), edtTime, edtOperator})
        narrow->setFixedWidth(80);

    // Columns 0 to 3 hold two label and field pairs per row; column 4 holds the buttons.
    const auto addRow = [&](int row, const QString &leftLabel, QLineEdit *left, const QString &rightLabel,
                            QLineEdit *right) {
        grid->addWidget(new QLabel(leftLabel, panel), row, 0);
        grid->addWidget(left, row, 1);
        grid->addWidget(new QLabel(rightLabel, panel), row, 2);
        grid->addWidget(right, row, 3);
    };
    addRow(0, KassioTest::tr("Результат:"), edtResult, KassioTest::tr("Пароль:"), edtPassword);
    addRow(1, KassioTest::tr("Передано:"), edtInput, KassioTest::tr("Время:"), edtTime);
    addRow(2, KassioTest::tr("Принято:"), edtOutput, KassioTest::tr("Оператор:"), edtOperator);
    // Only column 1 stretches, so the wide fields take the extra width.
    grid->setColumnStretch(1, 1);

    auto *btnProperties = new QPushButton(KassioTest::tr("Настройка свойств"), panel);
    btnProperties->setObjectName(QStringLiteral("btnProperties"));
    auto *btnClose = new QPushButton(KassioTest::tr("Закрыть"), panel);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *button : {btnProperties, btnClose})
        button->setMinimumWidth(120);
    grid->addWidget(btnProperties, 0, 4);
    grid->addWidget(btnClose, 1, 4);
    connect(btnProperties, &QPushButton::clicked, this, [this] { Guarded(this, [this] { ShowDriverProperties(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    return panel;
}

void TfmMain::CreatePages(const TPageTable &table)
{
    // A group's pages are made when it is first shown: the window opens as
    // fast with every page as with one.
    for (const TPageGroup &entry : table) {
        TfmTabbedPage *group = AddTabbedPage(GroupCaption(entry));
        for (const TPageEntry &page : entry.pages)
            group->AddPageEntry(page);
        // Runs when the group makes its pages, which happens when it is first shown or searched.
        group->SetPagesSetup([this](const QList<TPage *> &pages) { SetUpPages(pages); });
    }
    // Once for all entries (each wraps its caption to the list's width).
    UpdateGroupEntryHeights();
}

void TfmMain::SetUpPages(const QList<TPage *> &pages)
{
    // Every page has its owner before any page is initialized.
    for (TPage *page : pages)
        page->SetOwner(FPages.get());
    for (TPage *page : pages)
        Guarded(this, [&] { page->Initialize(); });
    Guarded(this, [&] {
        const auto key = OpenParamKey();
        for (TPage *page : pages) {
            // Defaults first, so stored values override them and anything missing keeps its
            // default; one key serves all the pages.
            SetDefaults(page);
            LoadPageParams(ParamPrefix, page, *key);
        }
    });
}

void TfmMain::MakePagesOf(const char *className)
{
    bool named = false;
    // Only the groups whose entries may make the class are made, which keeps the other groups
    // unmade.
    for (TfmTabbedPage *group : std::as_const(FGroups))
        if (group->MayMake(className)) {
            named = true;
            group->CreatePages();
        }
    // A class no entry names may still be a base of one.
    if (!named)
        for (TfmTabbedPage *group : std::as_const(FGroups))
            group->CreatePages();
}

TfmTabbedPage *TfmMain::AddTabbedPage(const QString &caption)
{
    auto *group = new TfmTabbedPage(FPageSite);
    group->setObjectName(QStringLiteral("fmTabbedPage%1").arg(FGroups.size() + 1));
    group->SetOwner(FPages.get());
    group->hide();
    FPageSite->layout()->addWidget(group);
    FGroups.append(group);
    // Numbered after the append, so the first group reads "  01. caption"; the number is padded to
    // two digits with a zero.
    FGroupList->addItem(QStringLiteral("  %1. %2").arg(FGroups.size(), 2, 10, QLatin1Char('0')).arg(caption));
    return group;
}

void TfmMain::UpdateGroupEntryHeights()
{
    // An entry is 22 pixels high, or as high as its caption wrapped to the
    // list's width needs.
    const QFontMetrics metrics(FGroupList->font());
    for (int row = 0; row < FGroupList->count(); ++row) {
        QListWidgetItem *item = FGroupList->item(row);
        // The 10000-pixel height leaves wrapping to the width alone.
        QRect text = GroupEntryTextRect(QRect(0, 0, FGroupList->viewport()->width(), 10000), metrics, item->text());
        // A viewport narrower than the margins would give a width of zero or less.
        text.setWidth(qMax(1, text.width()));
        const int textHeight = metrics.boundingRect(text, Qt::TextWordWrap, item->text().trimmed()).height();
        // Example: a caption wrapping to two 16-pixel lines needs 32 + 6 = 38, which is taller
        // than the 22-pixel minimum.
        item->setSizeHint(QSize(0, qMax(GroupEntryHeight, textHeight + 6)));
    }
}

bool TfmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FGroupList->viewport() && event->type() == QEvent::Resize)
        UpdateGroupEntryHeights();
    return TBaseForm::eventFilter(watched, event);
}

void TfmMain::LoadParams()
{
    // Defaults first; stored values, when a key exists, then replace them.
    SetDefaults(this);
    int pageIndex = 0;
    int tabIndex = 0;
    const auto key = OpenParamKey();
    if (ParamKeyExists(*key)) {
        LoadControlParams(ParamPrefix, this, *key);
        // Applies only values that are present, so a missing name keeps the default size or place.
        const auto readInt = [&](const char *name, auto apply) {
            if (key->contains(QLatin1String(name)))
                apply(key->value(QLatin1String(name)).toInt());
        };
        // A group number that is out of range falls back to the first group.
        readInt("PageIndex", [&](int value) { pageIndex = value >= 0 && value < FGroups.size() ? value : 0; });
        readInt("TabIndex", [&](int value) { tabIndex = value; });
        readInt("MPWidth", [&](int value) { resize(value, height()); });
        // These key names must match the ones SaveParams writes.
        readInt("MPHeigth", [&](int value) { resize(width(), value); });
        readInt("MPTop", [&](int value) { move(x(), value); });
        readInt("MPLeft", [&](int value) { move(value, y()); });
    }
    // With no groups there is nothing to select or show.
    if (FGroups.isEmpty())
        return;
    // If the row change has already shown the group through GroupSelected, the ShowPage call that
    // follows returns at once.
    FGroupList->setCurrentRow(pageIndex);
    ShowPage(FGroups.at(pageIndex));
    // Set after ShowPage, so the group's pages and tabs exist; an index out of range is ignored.
    SetTab(tabIndex);
}

void TfmMain::SaveParams()
{
    const auto key = OpenParamKey();
    // A settings key that cannot be written is skipped silently.
    if (!key->isWritable())
        return;
    SaveControlParams(ParamPrefix, this, *key);
    key->setValue(QStringLiteral("PageIndex"), FGroupList->currentRow());
    key->setValue(QStringLiteral("TabIndex"), GetTabIndex());
    key->setValue(QStringLiteral("MPWidth"), width());
    key->setValue(QStringLiteral("MPHeigth"), height());
    key->setValue(QStringLiteral("MPTop"), y());
    key->setValue(QStringLiteral("MPLeft"), x());
    key->sync();
}

void TfmMain::GroupSelected(int row)
{
    // The row is -1 when the list has no current entry.
    if (row >= 0 && row < FGroups.size())
        Guarded(this, [&] { ShowPage(FGroups.at(row)); });
}

void TfmMain::ShowPage(TfmTabbedPage *page)
{
    // Showing the group already shown does nothing, so the page is not updated twice.
    if (!page || page == FShownGroup)
        return;
    TfmTabbedPage *previous = FShownGroup;
    // The group being left writes its fields to the object before it hides.
    if (previous)
        previous->UpdateObject();
    // The new group is made and shown before the old one is hidden.
    page->CreatePages();
    page->show();
    if (previous)
        previous->hide();
    FShownGroup = page;
    // UpdateListBox reads the new group's size, so FShownGroup must be set first.
    UpdateListBox();
    page->UpdatePage();
}

void TfmMain::SetPage(TPage *page)
{
    for (int row = 0; row < FGroups.size(); ++row) {
        TfmTabbedPage *group = FGroups.at(row);
        int tab = -1;
        for (int i = 0; i < group->PageControl()->count() && tab < 0; ++i)
            if (group->TabPage(i) == page)
                tab = i;
        // A match is either one of the group's tabs or the group itself.
        if (group != page && tab < 0)
            continue;
        FGroupList->setCurrentRow(row);
        ShowPage(group);
        if (tab >= 0)
            group->PageControl()->setCurrentIndex(tab);
        return;
    }
}

TPage *TfmMain::FindPage(const QString &name) const
{
    const auto findIn = [&](TfmTabbedPage *group) -> TPage * {
        for (int i = 0; i < group->PageControl()->count(); ++i) {
            TPage *page = group->TabPage(i);
            if (page && (QLatin1String(page->metaObject()->className()) == name || page->windowTitle() == name))
                return page;
        }
        return nullptr;
    };
    // A class name is known without making the page; a caption only from
    // the page itself, so groups are made in order until one shows it.
    const QByteArray className = name.toLatin1();
    for (TfmTabbedPage *group : FGroups)
        if (!group->PagesCreated() && group->MayMake(className.constData())) {
            group->CreatePages();
            if (TPage *page = findIn(group))
                return page;
        }
    // Second pass: every group is made in order, which the caption search needs.
    for (TfmTabbedPage *group : FGroups) {
        group->CreatePages();
        if (TPage *page = findIn(group))
            return page;
    }
    return nullptr;
}

int TfmMain::GetTabIndex() const
{
    const int row = FGroupList->currentRow();
    if (row < 0 || row >= FGroups.size())
        return 0;
    // currentIndex is -1 when a group has no tabs, so the result is clamped to 0.
    return qMax(0, FGroups.at(row)->PageControl()->currentIndex());
}

void TfmMain::SetTab(int index)
{
    const int row = FGroupList->currentRow();
    if (row < 0 || row >= FGroups.size())
        return;
    QTabWidget *tabs = FGroups.at(row)->PageControl();
    if (index >= 0 && index < tabs->count())
        tabs->setCurrentIndex(index);
}

void TfmMain::UpdateListBox()
{
    if (!FShownGroup)
        return;
    // Room for the shown group; a drag never makes the list wider than 200.
    const int room = width() - FShownGroup->minimumSizeHint().width() - 20;
    FGroupList->setMaximumWidth(qMax(FGroupList->minimumWidth(), qMin(room, GroupListMaxDragWidth)));
}

void TfmMain::resizeEvent(QResizeEvent *event)
{
    TBaseForm::resizeEvent(event);
    UpdateListBox();
}

QString TfmMain::GetDefCaption()
{
    return KassioTest::tr("Тест драйвера") + QLatin1Char(' ') + KassioTest::tr("кассовой техники")
           + QLatin1Char(' ') + ProgramVersion()
           + QStringLiteral(" (%1-bit)").arg(QT_POINTER_SIZE * 8);
}

void TfmMain::UpdateCaption()
{
    QString caption = GetDefCaption();
    const TDriver *driver = Driver();
    // Only connection types 0, 1, 2 and 6 add their connection details to the caption; any other
    // type leaves the default caption.
    switch (driver->ConnectionType) {
    case 0:
        caption += QStringLiteral(" [Serial: COM%1 Baudrate %2]")
                       .arg(driver->ComNumber)
                       .arg(IntToBaudRate(driver->BaudRate));
        break;
    case 1:
    case 2:
        caption += QStringLiteral(" [DCOM:%1 COM%2 Baudrate %3]")
                       .arg(driver->ComputerName)
                       .arg(driver->ComNumber)
                       .arg(IntToBaudRate(driver->BaudRate));
        break;
    case 6:
        caption += QStringLiteral(" [TCP: %1: %2]").arg(driver->IPAddress).arg(driver->TCPPort);
        break;
    default:
        break;
    }
    setWindowTitle(caption);
}

void TfmMain::UpdateLanguage()
{
    const bool english = GetLanguage() == QLatin1String("EN");
    FEnglish->setChecked(english);
    FRussian->setChecked(!english);
}

void TfmMain::ChooseLanguage(const QString &code)
{
    Guarded(this, [&] {
        // Only the file changes; the cached language stays as it was until restart, which the
        // message asks for.
        SetLanguage(code);
        FEnglish->setChecked(code == QLatin1String("EN"));
        FRussian->setChecked(code != QLatin1String("EN"));
        ShowMessage(this, TMessageKind::Information, KassioTest::tr("Внимание"),
                    KassioTest::tr("Для измения языка необходимо перезапустить приложение"));
    });
}

void TfmMain::SetNavigationEnabled(bool Value)
{
    FGroupList->setEnabled(Value);
    if (FShownGroup)
        FShownGroup->TabRows()->setEnabled(Value);
    // Found through the object name that CreateMenu gives the menu bar.
    if (auto *menu = findChild<QMenuBar *>(QStringLiteral("MainMenu")))
        menu->setEnabled(Value);
}

void TfmMain::PagesChanged(bool Value)
{
    try {
        // While a page's call runs (also while it lets events through, as
        // the long listings do) no other page or menu may reach the driver.
        SetNavigationEnabled(Value);
        if (!Value) {
            // Started when the call begins and read when it ends, to fill the time field.
            FCallTimer.start();
            for (QLineEdit *field : {edtInput, edtOutput, edtResult, edtTime, edtOperator})
                field->clear();
            // Paint the cleared panel; user input waits until the call is over.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return;
        }
        const TDriver *driver = Driver();
        const int code = driver->ResultCode;
        const QString description = driver->ResultCodeDescription;
        edtInput->setText(driver->ECRInput);
        edtOutput->setText(driver->ECROutput);
        edtResult->setText(QStringLiteral("(%1) %2").arg(code).arg(description));
        // Long frames read from their start.
        for (QLineEdit *field : {edtInput, edtOutput, edtResult})
            field->setCursorPosition(0);
        // An end without a start shows 0 ms.
        const qint64 elapsed = FCallTimer.isValid() ? FCallTimer.elapsed() : 0;
        edtTime->setText(QString::number(elapsed) + QLatin1Char(' ') + KassioTest::tr("мс"));
        edtOperator->setText(QString::number(driver->OperatorNumber));
        UpdateCaption();
    } catch (...) {
        // The panel is a display; a failure to fill it must not end the handler.
    }
}

void TfmMain::ShowPassword()
{
    edtPassword->setText(QString::number(Driver()->Password));
}

void TfmMain::PasswordChanged(const QString &text)
{
    // StrToInt throws for a text that is not an integer; Guarded shows the error and leaves the
    // driver's Password unchanged.
    Guarded(this, [&] { Driver()->Password = StrToInt(text); });
}

void TfmMain::ShowDriverProperties()
{
    Driver()->ShowProperties();
    // The properties dialog can change the Password and the page data, so both are shown again.
    ShowPassword();
    if (FShownGroup)
        FShownGroup->UpdatePage();
}
