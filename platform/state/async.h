#pragma once
// Helpers for QCoro tasks: fire-and-forget with logging, single-flight, timeouts, joins and
// the lifetime guard of controller coroutines.
//
//   qm::detach(refresh(), lcChat(), u"refresh chat"_s);     // start, don't wait; a failure is
//                                                          // logged as a warning, Cancelled quietly
//   qm::SharedTask<Profile> _profileLoad;
//   co_await _profileLoad.run([this] { return loadProfile(); });   // one run for all callers
//   auto reply = co_await qm::withTimeout(api.fetch(id), 10s);     // throws qm::TimeoutError
//   auto pages = co_await qm::whenAll(std::move(tasks));           // all at once, first failure
//
// Lifetime guard. A controller's coroutine may resume after the controller closed. Take a token
// before the first suspension and re-check it after EVERY co_await:
//
//   QCoro::Task<> ChatController::load(qm::Lifetime::Token alive)   // parameters by value
//   {
//       auto page = co_await _api.messages(_vaskId);
//       qm::ensureAlive(alive);          // throws qm::Cancelled when the controller is gone
//       _messages.set(page.items);
//       auto more = co_await qm::guarded(alive, _api.more(_vaskId));   // await + check in one
//       ...
//   }
//   qm::detach(load(_lifetime.token()), lcChat(), u"load messages"_s);
//
// Cancelled unwinds the coroutine; detach treats it as a normal end and logs nothing.
//
// QCoro pitfalls these helpers avoid and callers must too: a Task must stay alive while it is
// awaited (keep it in a variable or await it at once); a capturing lambda must not itself be a
// coroutine (its captures die at its first suspension) - let it call a named coroutine function
// with the values; coroutine parameters are taken by value; an exception of a task nobody awaits
// is dropped silently, so fire-and-forget always goes through detach; g++ 12 may destroy a
// braced temporary awaiter in `co_await Awaiter{...}` twice, so name awaiters before awaiting
// them (awaiting a task returned by a call is fine); it also destroys a capturing lambda or a
// braced aggregate made inside a co_await expression twice (see job.h), so a lambda holding
// anything with a destructor (a shared_ptr, a QString) is made and handed over before the
// co_await: `auto run = shared.run(std::move(start)); co_await std::move(run);`. QCoro tasks start at once,
// so a task handed to whenAll or withTimeout is already running.
#include "platform/state/clock.h"
#include "platform/state/lifetime.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QString>

#include <chrono>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace qm {

// The time given to an operation ran out before it finished.
class TimeoutError : public std::runtime_error
{
public:
    TimeoutError();
    explicit TimeoutError(const std::string& what);
};

// The owner of a coroutine has gone; the coroutine stops. Not a failure.
class Cancelled : public std::runtime_error
{
public:
    Cancelled();
};

// Throws Cancelled when the token's owner has ended.
void ensureAlive(const Lifetime::Token& token);

// The category of this layer ("qm.async"), for detach calls without their own.
const QLoggingCategory& asyncLog();

namespace detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// One result (value or exception) with the coroutines waiting for it.
template <class T>
class Outcome
{
public:
    bool done() const { return _done; }
    void succeed(Stored<T> value)
    {
        if (_done) return;
        _value.emplace(std::move(value));
        resolve();
    }
    void fail(std::exception_ptr error)
    {
        if (_done) return;
        _error = std::move(error);
        resolve();
    }
    void addWaiter(std::coroutine_handle<> waiter) { _waiters.push_back(waiter); }
    // For one waiter: moves the value out.
    T take()
    {
        if (_error) std::rethrow_exception(_error);
        if constexpr (!std::is_void_v<T>) return std::move(*_value);
    }
    // For many waiters: each gets a copy.
    T copy() const
    {
        if (_error) std::rethrow_exception(_error);
        if constexpr (!std::is_void_v<T>) return *_value;
    }

private:
    void resolve()
    {
        _done = true;
        auto waiters = std::move(_waiters);
        _waiters.clear();
        for (auto waiter : waiters)
            waiter.resume();
    }

    std::optional<Stored<T>> _value;
    std::exception_ptr _error;
    std::vector<std::coroutine_handle<>> _waiters;
    bool _done = false;
};

template <class T, bool Shared>
struct OutcomeAwaiter
{
    std::shared_ptr<Outcome<T>> outcome;
    bool await_ready() const noexcept { return outcome->done(); }
    void await_suspend(std::coroutine_handle<> waiter) { outcome->addWaiter(waiter); }
    T await_resume()
    {
        if constexpr (Shared)
            return outcome->copy();
        else
            return outcome->take();
    }
};

template <class T, bool Shared>
[[nodiscard]] QCoro::Task<T> awaitOutcome(std::shared_ptr<Outcome<T>> outcome)
{
    // A named awaiter: g++ 12 may destroy a braced temporary in a co_await expression twice.
    OutcomeAwaiter<T, Shared> awaiter{std::move(outcome)};
    if constexpr (std::is_void_v<T>) {
        co_await awaiter;
    } else {
        co_return co_await awaiter;
    }
}

// Awaits the task, runs onSettled, then hands its result to the outcome unless the outcome was
// already decided (then the result, or the failure, is dropped on purpose).
template <class T>
QCoro::Task<> settleInto(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome,
                         std::function<void()> onSettled)
{
    std::optional<Stored<T>> value;
    std::exception_ptr error;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            value.emplace();
        } else {
            value.emplace(co_await task);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (onSettled) onSettled();
    if (error)
        outcome->fail(error);
    else
        outcome->succeed(std::move(*value));
}

void reportDetachedFailure(const QLoggingCategory& log, const QString& what, std::exception_ptr error);

template <class T>
QCoro::Task<> runDetached(QCoro::Task<T> task, const QLoggingCategory* log, QString what)
{
    try {
        co_await task;
    } catch (...) {
        reportDetachedFailure(*log, what, std::current_exception());
    }
}

template <class T>
using JoinResult = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;

template <class T>
struct JoinState
{
    std::vector<std::optional<Stored<T>>> values;
    std::exception_ptr firstError;
    std::size_t remaining = 0;
    std::shared_ptr<Outcome<JoinResult<T>>> outcome = std::make_shared<Outcome<JoinResult<T>>>();

    void finishOne()
    {
        if (--remaining != 0) return;
        if (firstError) {
            outcome->fail(firstError);
        } else if constexpr (std::is_void_v<T>) {
            outcome->succeed({});
        } else {
            std::vector<T> results;
            results.reserve(values.size());
            for (auto& value : values)
                results.push_back(std::move(*value));
            outcome->succeed(std::move(results));
        }
    }
};

template <class T>
QCoro::Task<> joinOne(QCoro::Task<T> task, std::shared_ptr<JoinState<T>> state, std::size_t index)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
        } else {
            state->values[index].emplace(co_await task);
        }
    } catch (...) {
        if (!state->firstError) state->firstError = std::current_exception();
    }
    state->finishOne();
}

} // namespace detail

// Hears every failure of a detached task (Cancelled excepted) after it was logged: the crash
// reporter sends them as unhandled errors. Process-wide; an empty function removes it. A
// failure raised while the listener runs is only logged.
using DetachedFailureListener = std::function<void(std::exception_ptr)>;
void setDetachedFailureListener(DetachedFailureListener listener);

// Starts the task without waiting for it. A failure is logged as a warning on `log` with `what`
// and the error text (and told to the detached-failure listener); Cancelled ends it quietly. The category must outlive the task (categories
// are static objects).
template <class T>
void detach(QCoro::Task<T>&& task, const QLoggingCategory& log, QString what)
{
    detail::runDetached<T>(std::move(task), &log, std::move(what));
}

template <class T>
void detach(QCoro::Task<T>&& task, QString what)
{
    detail::runDetached<T>(std::move(task), &asyncLog(), std::move(what));
}

// Awaits the task, then throws Cancelled if the token's owner has ended meanwhile.
template <class T>
[[nodiscard]] QCoro::Task<T> guarded(Lifetime::Token alive, QCoro::Task<T> task)
{
    if constexpr (std::is_void_v<T>) {
        co_await task;
        ensureAlive(alive);
    } else {
        auto value = co_await task;
        ensureAlive(alive);
        co_return value;
    }
}

// Single flight: the first run() starts the work; calls while it runs wait for the same result
// (value, or the exception rethrown to each); after it ended, the next call starts anew. Every
// waiter gets a copy of the value. Destroying the SharedTask does not stop a run; its waiters
// still get the result.
template <class T>
class SharedTask
{
public:
    using Start = std::function<QCoro::Task<T>()>;

    [[nodiscard]] QCoro::Task<T> run(Start start)
    {
        auto outcome = _slot->current;
        if (!outcome) {
            outcome = std::make_shared<detail::Outcome<T>>();
            _slot->current = outcome;
            QCoro::Task<T> task;
            try {
                task = start();
            } catch (...) {
                _slot->current.reset();
                outcome->fail(std::current_exception());
                return detail::awaitOutcome<T, true>(outcome);
            }
            std::weak_ptr<Slot> slot = _slot;
            detail::settleInto<T>(std::move(task), outcome, [slot, outcome] {
                // Cleared before the waiters resume, so one of them may start the next run.
                if (auto held = slot.lock(); held && held->current == outcome) held->current.reset();
            });
        }
        return detail::awaitOutcome<T, true>(outcome);
    }

    bool running() const { return _slot->current != nullptr; }

private:
    struct Slot
    {
        std::shared_ptr<detail::Outcome<T>> current;
    };
    std::shared_ptr<Slot> _slot = std::make_shared<Slot>();
};

// The task's result, or TimeoutError once `timeout` has passed on `clock` first. Then the task
// is abandoned: it runs on, and its later result or failure is dropped without a log.
template <class T>
[[nodiscard]] QCoro::Task<T> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds timeout,
                                         Clock& clock = Clock::instance())
{
    auto outcome = std::make_shared<detail::Outcome<T>>();
    auto timer = std::make_shared<TimerHandle>();
    detail::settleInto<T>(std::move(task), outcome, [timer] { timer->cancel(); });
    if (!outcome->done()) {
        *timer = clock.start(timeout, [outcome] { outcome->fail(std::make_exception_ptr(TimeoutError())); });
    }
    return detail::awaitOutcome<T, false>(outcome);
}

// Waits for all tasks (they already run side by side). The values come in the order of the
// tasks; if any failed, the first failure (in time) is thrown once all have finished.
template <class T>
[[nodiscard]] QCoro::Task<detail::JoinResult<T>> whenAll(std::vector<QCoro::Task<T>> tasks)
{
    auto state = std::make_shared<detail::JoinState<T>>();
    auto outcome = state->outcome;
    if (tasks.empty()) {
        if constexpr (std::is_void_v<T>)
            outcome->succeed({});
        else
            outcome->succeed(std::vector<T>{});
        return detail::awaitOutcome<detail::JoinResult<T>, false>(outcome);
    }
    state->values.resize(tasks.size());
    // One extra count held until every task has been handed over, so a task that finishes at once
    // cannot complete the join early.
    state->remaining = tasks.size() + 1;
    for (std::size_t i = 0; i < tasks.size(); ++i)
        detail::joinOne<T>(std::move(tasks[i]), state, i);
    state->finishOne();
    return detail::awaitOutcome<detail::JoinResult<T>, false>(outcome);
}

} // namespace qm
