// Pages that hold still: pressing any command button of any page, as a
// technician does with the mouse, leaves the page where it was. Nothing
// scrolls, no button moves and the focus never leaves the button for
// another control during the call, so a second click at the same spot runs
// the same command again.

#include "BenchFixture.h"

#include "common/ReasonCodesTestBench.h"

#include "testbench/shell/SaveFileDialog.h"
#include "testbench/shell/TabbedPage.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// What a second click would find: the tab's scroll position, the page's
// place and every visible button's place in the window.
struct TPlaces
{
    QPoint scroll;
    QRect page;
    QMap<QString, QRect> buttons;

    bool operator==(const TPlaces &) const = default;
};

TPlaces PlacesOf(QScrollArea *tab, QWidget *page, QWidget *window)
{
    TPlaces places{{tab->horizontalScrollBar()->value(), tab->verticalScrollBar()->value()}, page->geometry(), {}};
    for (QPushButton *button : page->findChildren<QPushButton *>())
        if (button->isVisible())
            places.buttons.insert(button->objectName(), QRect(button->mapTo(window, QPoint(0, 0)), button->size()));
    return places;
}

QString Moved(const TPlaces &before, const TPlaces &after)
{
    QStringList moved;
    if (before.scroll != after.scroll)
        moved << QStringLiteral("scrolled from %1,%2 to %3,%4")
                     .arg(before.scroll.x())
                     .arg(before.scroll.y())
                     .arg(after.scroll.x())
                     .arg(after.scroll.y());
    if (before.page != after.page)
        moved << QStringLiteral("page moved");
    for (auto it = before.buttons.cbegin(); it != before.buttons.cend(); ++it)
        if (after.buttons.value(it.key()) != it.value())
            moved << it.key() + QStringLiteral(" moved");
    return moved.join(QStringLiteral(", "));
}

} // namespace

class TestHoldStill : public QObject, BenchFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyCommandLeavesItsPageInPlace_data();
    void everyCommandLeavesItsPageInPlace();
};

void TestHoldStill::init()
{
    QVERIFY(StartFresh());
    // Open and save dialogs are cancelled.
    SetFileDialogResponder([](QWidget *, const TFileDialogRequest &) { return QString(); });
}

void TestHoldStill::cleanup()
{
    Finish();
    SetFileDialogResponder({});
}

// One row per group, each on a fresh register; the group's commands run in
// the order of its tabs and buttons, so later ones meet the state earlier
// ones left (a failing command must hold still as well as a working one).
void TestHoldStill::everyCommandLeavesItsPageInPlace_data()
{
    QTest::addColumn<int>("group");
    const TPageTable table = StandardPageTable();
    for (int g = 0; g < static_cast<int>(table.size()); ++g)
        if (!table[g].pages.empty())
            QTest::newRow(table[g].caption) << g;
}

void TestHoldStill::everyCommandLeavesItsPageInPlace()
{
    QFETCH(int, group);
    // The program's one reason codes dialog, as main makes it.
    TReasonCodesInstance reasonCodes(&NewTestBenchReasonCodes);
    FWindow = std::make_unique<TfmMain>(StandardPageTable());
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    // Focus changes are reported only in the active window.
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    FWindow->findChild<QListWidget *>(QStringLiteral("lbGroups"))->setCurrentRow(group);
    TfmTabbedPage *tabs = FWindow->Group(group);

    // A dialog a command opens is closed, and a loop a command starts is
    // stopped as soon as its stop button comes on.
    QTimer janitor;
    connect(&janitor, &QTimer::timeout, this, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *stop = qobject_cast<QPushButton *>(widget);
                stop && stop->property("kassioStopButton").toBool() && stop->isEnabled() && stop->isVisible())
                stop->click();
    });
    janitor.start(0);

    QStringList failures;
    int pressed = 0;
    for (int t = 0; t < tabs->PageControl()->count(); ++t) {
        tabs->PageControl()->setCurrentIndex(t);
        TPage *page = tabs->TabPage(t);
        auto *tab = qobject_cast<QScrollArea *>(tabs->PageControl()->widget(t));
        QVERIFY(page && tab);
        for (QPushButton *button : page->findChildren<QPushButton *>()) {
            if (!button->isVisible() || !button->isEnabled() || button->property("kassioStopButton").toBool())
                continue;
            // A user scrolls a button into view before clicking it.
            tab->ensureWidgetVisible(button, 0, 0);
            QCoreApplication::processEvents();
            const TPlaces before = PlacesOf(tab, page, FWindow.get());
            QStringList focusTakers;
            const auto watch = connect(qApp, &QApplication::focusChanged, this, [&](QWidget *, QWidget *now) {
                // A dialog the command opens takes the focus in its own window.
                if (now && now != button && now != page && now->window() == FWindow.get())
                    focusTakers << now->objectName();
            });
            QTest::mouseClick(button, Qt::LeftButton);
            // A command on a worker gives the buttons back when it ends.
            const bool ended = QTest::qWaitFor([&] { return button->isEnabled(); }, 20000);
            disconnect(watch);
            ++pressed;
            const QString what = page->windowTitle() + QLatin1Char(' ') + button->objectName() + QStringLiteral(": ");
            if (!ended) {
                failures << what + QStringLiteral("did not end");
                continue;
            }
            const QString moved = Moved(before, PlacesOf(tab, page, FWindow.get()));
            if (!moved.isEmpty())
                failures << what + moved;
            if (!focusTakers.isEmpty())
                failures << what + QStringLiteral("focus went to ") + focusTakers.join(QStringLiteral(", "));
            else if (FWindow->focusWidget() != button)
                failures << what + QStringLiteral("focus not back on the button");
        }
    }
    FWindow.reset();
    QVERIFY(pressed > 0);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestHoldStill)
#include "tst_holdstill.moc"
