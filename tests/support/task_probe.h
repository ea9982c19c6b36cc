#pragma once
// Watches a task without blocking: whether it finished, its value or its failure. Tasks that
// wait on a FakeClock finish inside FakeClock::advance(); tasks that wait on the event loop
// finish inside spinUntil().
#include "wait_limit.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace qm::testing {

template <class T>
struct TaskProbe
{
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    bool done = false;
    std::optional<Value> value;
    std::exception_ptr error;

    bool succeeded() const { return done && !error; }
    bool failed() const { return done && error; }

    // The failure as E, when it is one.
    template <class E>
    std::optional<E> errorAs() const
    {
        if (!error) return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E& e) {
            return e;
        } catch (...) {}
        return std::nullopt;
    }
};

template <class T>
QCoro::Task<> feedTaskProbe(QCoro::Task<T> task, std::shared_ptr<TaskProbe<T>> probe)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            probe->value.emplace();
        } else {
            probe->value.emplace(co_await task);
        }
    } catch (...) {
        probe->error = std::current_exception();
    }
    probe->done = true;
}

template <class T>
std::shared_ptr<TaskProbe<T>> watch(QCoro::Task<T> task)
{
    auto probe = std::make_shared<TaskProbe<T>>();
    feedTaskProbe<T>(std::move(task), probe);
    return probe;
}

// A task that is already done: a fake's answer that needs no wait, handed out by a plain lambda
// (a capturing lambda must not itself be a coroutine).
template <class T>
QCoro::Task<T> readyTask(T value)
{
    co_return value;
}
inline QCoro::Task<> readyTask() { co_return; }

// Runs the event loop until `condition` holds or `limitMs` of real time pass (scaled by
// QM_TEST_WAIT_SCALE, wait_limit.h); gives the condition.
inline bool spinUntil(const std::function<bool()>& condition, int limitMs = 5000)
{
    const int limit = scaledWaitMs(limitMs);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > limit) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Delivers every event already posted (and what those post in turn, a few rounds deep) without
// waiting for any time to pass: for a check that nothing follows from a call whose work would
// have been queued at once.
inline void drainEvents()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace qm::testing
