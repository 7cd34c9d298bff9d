/*
 * Lays the tab strip's tabs out in wrapping rows, then draws them, hit-tests them and sizes the
 * strip from that layout. Arrange computes every tab's rectangle at a given width from the style's
 * tab sizes. TabRect, TabAt, RowCount, heightForWidth and paintEvent each call it afresh, so no
 * layout is cached. A new width, font or style therefore only needs a geometry update and a
 * repaint. Besides the texts, the only state is the current index: SetCurrentIndex changes it and
 * emits currentChanged, and both mouse clicks and arrow keys go through it.
 */
#include "testbench/shell/TabRows.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

#include <algorithm>

TTabRows::TTabRows(QWidget *parent)
    : QWidget(parent)
{
    // Focus comes by the Tab key only, so clicking a tab does not take focus, while tabbing in
    // lets the arrow keys reach keyPressEvent.
    setFocusPolicy(Qt::TabFocus);
    // The height follows the width (the rows the tabs need); layouts ask
    // heightForWidth only when the policy says so.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int TTabRows::AddTab(const QString &text)
{
    FTexts.append(text);
    // The first tab is current from the start, as in a tab widget.
    if (FCurrent < 0)
        FCurrent = 0;
    // Another tab changes the size hints and the height for a width, so the layout must ask again.
    updateGeometry();
    update();
    return Count() - 1;
}

void TTabRows::SetCurrentIndex(int index)
{
    // Returning on the same index keeps the signal from bouncing back and forth when the strip and
    // a tab widget are connected both ways. It also drops the -1 from a click between tabs and
    // arrow keys past either end.
    if (index == FCurrent || index < 0 || index >= Count())
        return;
    FCurrent = index;
    update();
    emit currentChanged(index);
}

QSize TTabRows::TabSize(int index) const
{
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.text = FTexts.at(index);
    // A tab's size is the text plus the style's horizontal and vertical tab spacing, then grown by
    // the style's own tab frame.
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    // The mnemonic flag measures an "&" as an underline marker, not as a visible character.
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, option.text);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option,
                                     QSize(text.width() + hframe, fontMetrics().height() + vframe), this);
}

std::vector<QRect> TTabRows::Arrange(int width) const
{
    std::vector<QSize> sizes;
    int rowHeight = 0;
    for (int i = 0; i < Count(); ++i) {
        sizes.push_back(TabSize(i));
        // Every row takes the tallest tab's height, so row r starts at r times rowHeight.
        rowHeight = std::max(rowHeight, sizes.back().height());
    }
    // Rows as [first, end) index ranges.
    std::vector<std::pair<int, int>> rows;
    int first = 0;
    int x = 0;
    for (int i = 0; i < Count(); ++i) {
        // The x > 0 test keeps the first tab of each row on that row even when it is wider than
        // the strip, so no empty row appears. At width 200 with tabs of 80, 80 and 80, x runs 0,
        // 80, 160; the third tab would end at 240, so rows become [0,2) and [2,3).
        if (x > 0 && x + sizes[i].width() > width) {
            rows.emplace_back(first, i);
            first = i;
            x = 0;
        }
        x += sizes[i].width();
    }
    // This closes the last open row. With no tabs, first equals Count(), so no row is added.
    if (first < Count())
        rows.emplace_back(first, Count());

    std::vector<QRect> places(sizes.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto [begin, end] = rows[r];
        int used = 0;
        for (int i = begin; i < end; ++i)
            used += sizes[i].width();
        // A lone row keeps the tabs' own widths; several rows fill the width
        // so the rows line up as one block.
        const int spare = rows.size() > 1 ? std::max(0, width - used) : 0;
        const int count = end - begin;
        int left = 0;
        for (int i = begin; i < end; ++i) {
            // The spare width is shared evenly, and the last tab of the row takes the remainder.
            // With width 200, two tabs using 159 across several rows: spare 41, so 20 and 21.
            int w = sizes[i].width() + spare / count;
            if (i == end - 1)
                w += spare % count;
            places[i] = QRect(left, static_cast<int>(r) * rowHeight, w, rowHeight);
            left += w;
        }
    }
    return places;
}

QRect TTabRows::TabRect(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return Arrange(width()).at(index);
}

int TTabRows::TabAt(const QPoint &point) const
{
    const std::vector<QRect> places = Arrange(width());
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i].contains(point))
            return static_cast<int>(i);
    return -1;
}

int TTabRows::RowCount() const
{
    const std::vector<QRect> places = Arrange(width());
    // bottom() is top plus height minus one. With rowHeight 24 and the last tab in the third row,
    // bottom is 71, and 71 / 24 + 1 gives 3. The max guards against a zero height.
    return places.empty() ? 0 : places.back().bottom() / std::max(1, places.back().height()) + 1;
}

int TTabRows::heightForWidth(int width) const
{
    const std::vector<QRect> places = Arrange(width);
    // Equal to the row count times rowHeight; an empty strip asks for no height.
    return places.empty() ? 0 : places.back().bottom() + 1;
}

QSize TTabRows::sizeHint() const
{
    // The preferred size puts every tab on one row.
    int width = 0;
    int height = 0;
    for (int i = 0; i < Count(); ++i) {
        const QSize size = TabSize(i);
        width += size.width();
        height = std::max(height, size.height());
    }
    return {width, height};
}

QSize TTabRows::minimumSizeHint() const
{
    // The minimum is the widest tab, the narrowest strip on which each tab still fits whole on its
    // own row.
    int width = 0;
    int height = 0;
    for (int i = 0; i < Count(); ++i) {
        const QSize size = TabSize(i);
        width = std::max(width, size.width());
        height = std::max(height, size.height());
    }
    return {width, height};
}

void TTabRows::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    const std::vector<QRect> places = Arrange(width());
    const auto sameRow = [&](int a, int b) {
        // A neighbour out of range counts as another row, so the first and last tabs get Beginning
        // and End.
        return a >= 0 && b >= 0 && a < Count() && b < Count() && places[a].top() == places[b].top();
    };
    const auto paintTab = [&](int i) {
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.text = FTexts.at(i);
        option.rect = places[i];
        const bool firstInRow = !sameRow(i - 1, i);
        const bool lastInRow = !sameRow(i, i + 1);
        option.position = firstInRow && lastInRow ? QStyleOptionTab::OnlyOneTab
                          : firstInRow            ? QStyleOptionTab::Beginning
                          : lastInRow             ? QStyleOptionTab::End
                                                  : QStyleOptionTab::Middle;
        // The chosen neighbour matters only within a row, so a chosen tab at one row's end does
        // not change how the next row starts.
        if (FCurrent == i - 1 && sameRow(i - 1, i))
            option.selectedPosition = QStyleOptionTab::PreviousIsSelected;
        else if (FCurrent == i + 1 && sameRow(i, i + 1))
            option.selectedPosition = QStyleOptionTab::NextIsSelected;
        // initFrom copies the widget's focus onto every tab; only the chosen tab keeps it.
        if (i == FCurrent)
            option.state |= QStyle::State_Selected;
        else
            option.state &= ~QStyle::State_HasFocus;
        // A style may draw the chosen tab reaching down into the page; in
        // rows above the last that would cover the row below.
        painter.setClipRect(places[i].adjusted(0, 0, 0, places[i].bottom() + 1 >= height() ? 2 : 0));
        painter.drawControl(QStyle::CE_TabBarTab, option);
    };
    // The chosen tab last, so it overlaps its neighbours as in a tab bar.
    for (int i = 0; i < Count(); ++i)
        if (i != FCurrent)
            paintTab(i);
    if (FCurrent >= 0)
        paintTab(FCurrent);
}

void TTabRows::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A click between or below the tabs gives -1, which SetCurrentIndex ignores.
    SetCurrentIndex(TabAt(event->position().toPoint()));
    event->accept();
}

void TTabRows::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        // There is no wrap-around: Left on the first tab and Right on the last do nothing.
        SetCurrentIndex(FCurrent - 1);
        break;
    case Qt::Key_Right:
        SetCurrentIndex(FCurrent + 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TTabRows::changeEvent(QEvent *event)
{
    // Tab sizes come from the font and the style, so either change alters the layout.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}
