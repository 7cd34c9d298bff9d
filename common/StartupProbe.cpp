#include "common/StartupProbe.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

// Zero-time timers run once the events already queued are handled: the
// first that finds the window exposed ends the run at the next idle turn.
// The process ends there at once, so what is timed is the start alone, not
// the closing (which saves settings and takes the window apart).
void QuitOnceExposed(QWidget *window)
{
    QTimer::singleShot(0, window, [window] {
        if (window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed())
            QTimer::singleShot(0, qApp, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        else
            QuitOnceExposed(window);
    });
}

} // namespace

void QuitWhenIdleIfAsked(QWidget &window)
{
    if (qEnvironmentVariableIsEmpty("KASSIO_QUIT_WHEN_IDLE"))
        return;
    QuitOnceExposed(&window);
}
