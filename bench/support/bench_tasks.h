// Running a coroutine task to its end from a benchmark's plain code, on this thread's event loop.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace qm::bench {

namespace detail {

template <class T>
struct Outcome
{
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
};

template <class T>
QCoro::Task<> feed(QCoro::Task<T> task, Outcome<T>* out)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            out->value.emplace(true);
        } else {
            out->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

} // namespace detail

// The task's value once it has ended; its exception is thrown here. The thread sleeps in the
// event loop meanwhile, as the UI thread does (a busy loop would take the processor from the
// database's worker thread).
template <class T>
T finish(QCoro::Task<T> task)
{
    detail::Outcome<T> outcome;
    auto running = detail::feed<T>(std::move(task), &outcome);
    while (!outcome.done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (outcome.error) std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome.value);
}

} // namespace qm::bench
