#pragma once
// Running QCoro tasks to their end from a test: the event loop turns until the task is done
// (or the limit passes, which fails the test's expectation on done).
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

template<class T>
struct HttpProbe
{
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    bool done = false;
    std::optional<Value> value;
    std::exception_ptr error;

    template<class E>
    std::optional<E> errorAs() const
    {
        if (!error) return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E& e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

template<class T>
QCoro::Task<> feedHttpProbe(QCoro::Task<T> task, std::shared_ptr<HttpProbe<T>> probe)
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

// Starts watching a task (it runs at once up to its first suspension).
template<class T>
std::shared_ptr<HttpProbe<T>> startTask(QCoro::Task<T> task)
{
    auto probe = std::make_shared<HttpProbe<T>>();
    feedHttpProbe<T>(std::move(task), probe);
    return probe;
}

// Turns the event loop until `ready` holds or `limitMs` passes; gives `ready()`.
inline bool spinUntil(const std::function<bool()>& ready, int limitMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!ready() && timer.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return ready();
}

// Runs the task to its end.
template<class T>
std::shared_ptr<HttpProbe<T>> finish(QCoro::Task<T> task, int limitMs = 5000)
{
    auto probe = startTask(std::move(task));
    spinUntil([probe] { return probe->done; }, limitMs);
    return probe;
}

} // namespace qm::testing
