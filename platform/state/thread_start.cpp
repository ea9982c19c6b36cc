#include "platform/state/thread_start.h"

#include <QRunnable>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace qm::ThreadStart {

namespace {

std::atomic<Hook> g_hook{nullptr};

// Holds each job until every one has begun, so that no pool thread takes two of them.
struct StartLatch
{
    std::mutex mutex;
    std::condition_variable allBegun;
    int waiting;
};

} // namespace

void setHook(Hook hook, QThreadPool* pool)
{
    g_hook.store(hook);
    if (!hook) return;
    QThreadPool* threads = pool ? pool : QThreadPool::globalInstance();
    threads->setExpiryTimeout(-1);
    const int count = threads->maxThreadCount();
    auto latch = std::make_shared<StartLatch>();
    latch->waiting = count;
    for (int i = 0; i < count; ++i) {
        threads->start([latch] {
            run();
            std::unique_lock lock(latch->mutex);
            if (--latch->waiting == 0)
                latch->allBegun.notify_all();
            else
                latch->allBegun.wait(lock, [&] { return latch->waiting == 0; });
        });
    }
}

void run()
{
    if (const Hook hook = g_hook.load()) hook();
}

} // namespace qm::ThreadStart
