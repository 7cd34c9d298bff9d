// The page worker thread: freeing it never waits on itself.

#include "testbench/shell/NotifyThread.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TestNotifyThread : public QObject
{
    Q_OBJECT
private slots:
    void freedWhileSynchronizeWaits();
};

void TestNotifyThread::freedWhileSynchronizeWaits()
{
    std::atomic<bool> waiting = false;
    std::atomic<bool> synchronized = false;
    std::atomic<bool> bodyGoesOn = false;
    auto thread = TNotifyThread::CreateThread(
        [&](TNotifyThread *self) {
            waiting = true;
            self->Synchronize([&] { synchronized = true; });
            bodyGoesOn = true;
        },
        nullptr);
    thread->Resume();
    // The user interface thread does not take its events here, so the
    // worker is still waiting in Synchronize when the thread is freed.
    QDeadlineTimer deadline(5000);
    while (!waiting && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QVERIFY(waiting);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // Freeing must come back; a watchdog turns a hang into a failure.
    std::mutex m;
    std::condition_variable cv;
    bool freed = false;
    std::thread watchdog([&] {
        std::unique_lock lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(10), [&] { return freed; }))
            qFatal("TNotifyThread deadlocked: freed while its Synchronize call waited");
    });
    thread.reset();
    {
        std::lock_guard lock(m);
        freed = true;
    }
    cv.notify_one();
    watchdog.join();

    // The call it waited for is dropped with it, and the body did not go on
    // as if it had run.
    QCoreApplication::processEvents();
    QVERIFY(!synchronized);
    QVERIFY(!bodyGoesOn);
}

QTEST_MAIN(TestNotifyThread)
#include "tst_notifythread.moc"
