#include "testbench/shell/NotifyThread.h"

#include "driver/Driver.h"
#include "testbench/shell/HandlerGuard.h"
#include "testbench/shell/Page.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <condition_variable>
#include <mutex>

// One Synchronize at a time: the body runs on one thread.
struct TNotifyThread::SyncState {
    std::mutex mutex;
    std::condition_variable changed;
    bool freeing = false; // the owner frees the thread: drop what waits
    bool running = false; // the user interface thread runs the call now
    bool done = false;
};

std::unique_ptr<TNotifyThread> TNotifyThread::CreateThread(TExecuteEvent OnExecute, TPage *Page)
{
    return std::unique_ptr<TNotifyThread>(new TNotifyThread(std::move(OnExecute), Page));
}

TNotifyThread::TNotifyThread(TExecuteEvent OnExecute, TPage *Page)
    : FOnExecute(std::move(OnExecute))
    , FPage(Page)
    , FSync(std::make_shared<SyncState>())
{
}

TNotifyThread::~TNotifyThread()
{
    {
        // A call the user interface thread runs right now (the owner frees
        // from elsewhere) finishes first; one still queued never runs.
        std::unique_lock lock(FSync->mutex);
        FSync->freeing = true;
        FSync->changed.notify_all();
        FSync->changed.wait(lock, [this] { return !FSync->running; });
    }
    wait();
}

void TNotifyThread::Synchronize(const std::function<void()> &call)
{
    QObject *context = QCoreApplication::instance();
    if (QThread::currentThread() == context->thread()) {
        Guarded(FPage, call);
        return;
    }
    const std::shared_ptr<SyncState> sync = FSync;
    {
        std::lock_guard lock(sync->mutex);
        if (sync->freeing)
            throw EAbort();
        sync->done = false;
    }
    QMetaObject::invokeMethod(
        context,
        [sync, call, page = FPage] {
            {
                std::lock_guard lock(sync->mutex);
                if (sync->freeing)
                    return;
                sync->running = true;
            }
            Guarded(page, call);
            std::lock_guard lock(sync->mutex);
            sync->running = false;
            sync->done = true;
            sync->changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(sync->mutex);
    sync->changed.wait(lock, [&] { return sync->done || (sync->freeing && !sync->running); });
    if (!sync->done)
        throw EAbort();
}

void TNotifyThread::run()
{
    // An error of the body is shown on the user interface thread without
    // waiting for it there: the page may be waiting for this thread. A body
    // ended because its thread is being freed has nobody left to tell.
    try {
        if (FOnExecute)
            FOnExecute(this);
    } catch (...) {
        {
            std::lock_guard lock(FSync->mutex);
            if (FSync->freeing)
                return;
        }
        auto failure = std::current_exception();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [page = FPage, failure] { Guarded(page, [&] { std::rethrow_exception(failure); }); },
            Qt::QueuedConnection);
    }
}
