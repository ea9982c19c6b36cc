#pragma once
// Jobs: coroutines bound to an owner, which stop for good when the owner closes.
//
//   class HomeController : public qm::Controller {
//       void onInit() override { launch(load()); }          // one call, bound to the controller
//       [[nodiscard]] qm::Job<> load()
//       {
//           auto feed = co_await _api.homeFeed();          // any awaitable: tasks, replies, jobs
//           _feed.set(feed);                                // never runs after the controller closed
//           auto count = co_await countUnread();            // a child job shares the owner
//           _unread.set(count);
//       }
//       [[nodiscard]] qm::Job<int> countUnread();
//   };
//
// A Job starts when it is launched (`JobScope::launch`, `Controller::launch`) or awaited by
// another job; until then it does nothing, and dropping it unstarted frees it. Every co_await
// inside a job goes through the job: the awaited operation runs in a small holder of its own
// and hands its result to the job when it finishes, if the job is still there. When the scope
// closes, each job waiting at a co_await is destroyed at once (its locals are destroyed, its
// code after the co_await never runs); a job that is running at that moment (it closed its
// own owner, say) runs on to its next co_await and is destroyed there. The operation it was
// waiting for finishes on its own and its result is dropped. A frame is never resumed after it
// was destroyed and never outlives its scope's close.
//
// A failure that escapes a launched job is logged like detach() does (Cancelled quietly); a
// failure of a child job is thrown at the parent's co_await. A Job can be awaited only inside
// another Job; plain tasks (QCoro::Task) cannot await one. Tasks are awaited as temporaries or
// with std::move: `co_await std::move(task)`.
//
// g++ 12 destroys a lambda, or a braced aggregate, made inside a co_await expression twice
// (its captures with it): `co_await load([this] {...})` releases a captured shared_ptr one time
// too many. Make the job or task first, then await it by name:
//   auto run = _feed.run([this] { return _wayfinding->homeFeed(); });
//   co_await std::move(run);
// Plain arguments (`co_await api.get(id)`, `co_await f(Obj(x))`) are fine.
//
// A Job's member coroutines may use `this` after a co_await, because the owner closes its scope
// before it goes; plain QCoro::Task members of a controller must not (they outlive it).
// UI thread only. Coroutine rules hold as everywhere: parameters by value, no capturing lambda
// as a coroutine.
#include "platform/state/async.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QString>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace qm {

template <class T = void>
class Job;

namespace detail {

class JobSet;

// One launched job and the child jobs it awaits: they run and stop together.
struct JobRecord
{
    std::weak_ptr<JobSet> set;
    std::coroutine_handle<> root;
    const QLoggingCategory* log = nullptr;
    QString what;
    bool running = false;   // a frame of the job is on the stack
    bool cancelled = false; // the scope closed; stop at the next co_await
    bool finished = false;
};

// Destroys the job's frames (the root owns its children), unless already gone.
void destroyJob(const std::shared_ptr<JobRecord>& record);
// Removes a finished job from its scope and logs its failure, if any.
void finishJob(const std::shared_ptr<JobRecord>& record, std::exception_ptr failure);

class JobSet
{
public:
    void add(std::shared_ptr<JobRecord> record);
    void remove(const JobRecord* record);
    void close();
    bool closed() const { return _closed; }
    std::size_t size() const { return _records.size(); }

private:
    std::vector<std::shared_ptr<JobRecord>> _records;
    bool _closed = false;
};

// The result of one awaited operation, handed from its holder to the waiting job.
template <class R>
struct JobSlot
{
    std::optional<Stored<R>> value;
    std::exception_ptr error;
    bool done = false;
    std::coroutine_handle<> waiter;
    std::shared_ptr<JobRecord> record;

    void resolve()
    {
        done = true;
        auto waiting = std::exchange(waiter, {});
        auto owner = std::move(record);
        if (!waiting || !owner || owner->finished) return;
        owner->running = true;
        waiting.resume(); // may destroy the job; nothing of it is touched after
    }
    R take()
    {
        if (error) std::rethrow_exception(error);
        if constexpr (!std::is_void_v<R>) return std::move(*value);
    }
};

template <class A>
struct JobAwaitResult;

template <class U>
struct JobAwaitResult<QCoro::Task<U>>
{
    using type = U;
};

template <class A>
requires(!requires { typename A::promise_type; }) struct JobAwaitResult<A>
{
    static auto pick()
    {
        if constexpr (QCoro::Awaitable<A>) {
            return std::type_identity<QCoro::detail::awaitable_return_type_t<A>>{};
        } else {
            return std::type_identity<QCoro::detail::convertible_awaitable_return_type_t<A>>{};
        }
    }
    using type = typename decltype(pick())::type;
};

// Awaits the operation in a frame of its own, so the job can go while it runs.
template <class R, class A>
QCoro::Task<> holdAwait(A awaitable, std::shared_ptr<JobSlot<R>> slot)
{
    try {
        if constexpr (std::is_void_v<R>) {
            co_await std::move(awaitable);
            slot->value.emplace();
        } else {
            slot->value.emplace(co_await std::move(awaitable));
        }
    } catch (...) {
        slot->error = std::current_exception();
    }
    slot->resolve();
}

template <class R>
struct JobSlotAwaiter
{
    std::shared_ptr<JobSlot<R>> slot;
    std::shared_ptr<JobRecord> record;

    JobSlotAwaiter(std::shared_ptr<JobSlot<R>> s, std::shared_ptr<JobRecord> r)
        : slot(std::move(s)), record(std::move(r))
    {}
    JobSlotAwaiter(const JobSlotAwaiter&) = delete;
    JobSlotAwaiter& operator=(const JobSlotAwaiter&) = delete;
    ~JobSlotAwaiter()
    {
        // Destroyed with a cancelled job: the holder finishes on its own, resuming nothing.
        if (slot) {
            slot->waiter = {};
            slot->record.reset();
        }
    }

    bool await_ready() const noexcept { return slot->done && !record->cancelled; }
    void await_suspend(std::coroutine_handle<> job)
    {
        auto owner = record; // this awaiter may be destroyed below
        if (owner->cancelled) {
            destroyJob(owner);
            return;
        }
        owner->running = false;
        slot->waiter = job;
        slot->record = owner;
    }
    R await_resume() { return slot->take(); }
};

class JobPromiseBase
{
public:
    std::shared_ptr<JobRecord> record;
    std::coroutine_handle<> continuation; // the parent job, for a child
    std::exception_ptr failure;
    bool started = false;

    std::suspend_always initial_suspend() const noexcept { return {}; }
    void unhandled_exception() { failure = std::current_exception(); }

    template <class U>
    auto await_transform(Job<U>&& child);

    template <class A>
    auto await_transform(A&& awaitable)
    {
        using Plain = std::remove_cvref_t<A>;
        static_assert(!std::is_lvalue_reference_v<A> || std::is_copy_constructible_v<Plain>,
                      "await a task inside a job as a temporary or with std::move");
        using R = typename JobAwaitResult<Plain>::type;
        auto slot = std::make_shared<JobSlot<R>>();
        holdAwait<R, Plain>(Plain(std::forward<A>(awaitable)), slot);
        return JobSlotAwaiter<R>(std::move(slot), record);
    }
};

template <class Promise>
struct JobFinalAwaiter
{
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept
    {
        auto& promise = self.promise();
        auto record = promise.record;
        if (promise.continuation) {
            // A child: the parent goes on (and destroys the child), unless the scope closed.
            if (!record->cancelled) return promise.continuation;
            destroyJob(record);
            return std::noop_coroutine();
        }
        auto failure = promise.failure;
        record->finished = true;
        record->running = false;
        record->root = {};
        self.destroy();
        finishJob(record, failure);
        return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

template <class T>
class JobPromise : public JobPromiseBase
{
public:
    Job<T> get_return_object();
    JobFinalAwaiter<JobPromise> final_suspend() const noexcept { return {}; }
    template <class V>
    void return_value(V&& value)
    {
        result.emplace(std::forward<V>(value));
    }
    T take()
    {
        if (failure) std::rethrow_exception(failure);
        return std::move(*result);
    }
    std::optional<T> result;
};

template <>
class JobPromise<void> : public JobPromiseBase
{
public:
    Job<void> get_return_object();
    JobFinalAwaiter<JobPromise> final_suspend() const noexcept { return {}; }
    void return_void() {}
    void take()
    {
        if (failure) std::rethrow_exception(failure);
    }
};

// Runs a child job inside its parent's record; owns the child frame.
template <class U>
struct JobChildAwaiter
{
    using Handle = std::coroutine_handle<JobPromise<U>>;
    Handle child;
    std::shared_ptr<JobRecord> record;

    JobChildAwaiter(Handle c, std::shared_ptr<JobRecord> r) : child(c), record(std::move(r)) {}
    JobChildAwaiter(const JobChildAwaiter&) = delete;
    JobChildAwaiter& operator=(const JobChildAwaiter&) = delete;
    ~JobChildAwaiter()
    {
        if (child) child.destroy();
    }

    bool await_ready() const noexcept { return !child; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent)
    {
        auto owner = record;
        if (owner->cancelled) {
            destroyJob(owner);
            return std::noop_coroutine();
        }
        auto& promise = child.promise();
        promise.record = owner;
        promise.continuation = parent;
        promise.started = true;
        return child;
    }
    U await_resume()
    {
        if (!child) throw Cancelled();
        return child.promise().take();
    }
};

template <class U>
auto JobPromiseBase::await_transform(Job<U>&& job)
{
    return JobChildAwaiter<U>(job.release(), record);
}

} // namespace detail

template <class T>
class [[nodiscard]] Job
{
public:
    using promise_type = detail::JobPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Job() = default;
    explicit Job(Handle handle) : _handle(handle) {}
    Job(Job&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Job& operator=(Job&& other) noexcept
    {
        if (this != &other) {
            reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job() { reset(); }

    bool valid() const { return bool(_handle); }
    // Hands the frame over to whoever starts it.
    Handle release() { return std::exchange(_handle, {}); }

private:
    void reset()
    {
        if (_handle) std::exchange(_handle, {}).destroy(); // never started: nothing runs
    }
    Handle _handle;
};

namespace detail {
template <class T>
Job<T> JobPromise<T>::get_return_object()
{
    return Job<T>(std::coroutine_handle<JobPromise<T>>::from_promise(*this));
}
inline Job<void> JobPromise<void>::get_return_object()
{
    return Job<void>(std::coroutine_handle<JobPromise<void>>::from_promise(*this));
}
} // namespace detail

// The jobs of one owner. Closing (or destroying) the scope stops every job started through it;
// launching into a closed scope drops the job without running it.
class JobScope
{
public:
    JobScope();
    ~JobScope();
    JobScope(const JobScope&) = delete;
    JobScope& operator=(const JobScope&) = delete;

    // Starts the job at once; it runs until its first co_await inside this call. A failure that
    // escapes it is logged on `log` with `what`.
    template <class T>
    void launch(Job<T> job, const QLoggingCategory& log, QString what)
    {
        start(job.release(), &log, std::move(what));
    }
    template <class T>
    void launch(Job<T> job, QString what = QStringLiteral("a job"))
    {
        start(job.release(), &asyncLog(), std::move(what));
    }

    // Stops every job: waiting ones are destroyed now, running ones at their next co_await.
    void close();
    bool closed() const;
    // Jobs launched here that have not finished or been stopped.
    std::size_t active() const;

private:
    template <class P>
    void start(std::coroutine_handle<P> handle, const QLoggingCategory* log, QString what)
    {
        if (!handle) return;
        if (closed()) {
            handle.destroy();
            return;
        }
        auto record = std::make_shared<detail::JobRecord>();
        record->set = _set;
        record->root = handle;
        record->log = log;
        record->what = std::move(what);
        handle.promise().record = record;
        handle.promise().started = true;
        _set->add(record);
        record->running = true;
        handle.resume();
    }

    std::shared_ptr<detail::JobSet> _set;
};

} // namespace qm
