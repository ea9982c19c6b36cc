#pragma once
// SqlWorker: the database's one background thread, started by the first job. It owns the SqlConnection and runs the
// jobs handed to it one at a time, in the order given; the caller awaits each result on its own
// thread (the UI thread), where the coroutine resumes through that thread's event loop.
//
//   SqlWorker worker([](SqlConnection& c) { c.open(path); });      // the opener runs lazily
//   int n = co_await worker.run<int>([](SqlConnection& c) { return c.execute(sql); });
//
// The opener runs before the first job and again before the next job while it fails; its
// failure fails that job. The destructor finishes the queued jobs and joins the thread.
#include "app/core/local_db/sql_connection.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace qm {

class SqlWorker
{
public:
    using Opener = std::function<void(SqlConnection&)>;

    explicit SqlWorker(Opener opener);
    ~SqlWorker();
    SqlWorker(const SqlWorker&) = delete;
    SqlWorker& operator=(const SqlWorker&) = delete;

    // Queues a job that runs on the worker thread with the open connection; `done` then runs
    // on the caller's thread (nothing when the caller's context is gone).
    // `openFailure` is set (and the connection closed) when the opener failed for this job.
    using Job = std::function<void(SqlConnection&, std::exception_ptr openFailure)>;
    void post(Job job, std::function<void()> done);

    template <class T>
    [[nodiscard]] QCoro::Task<T> run(std::function<T(SqlConnection&)> job);

private:
    template <class T>
    struct Outcome
    {
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
        std::exception_ptr error;
    };

    // Never copied, only moved: g++ 12 copies an awaiter awaited as a named local (even one the
    // promise hands back by reference), which copied each job with all it holds (a page of
    // 10,000 messages took 13 ms to copy and 5 ms to free, on the caller's thread).
    template <class T>
    struct Awaiter
    {
        Awaiter(SqlWorker* w, std::function<T(SqlConnection&)> j, std::shared_ptr<Outcome<T>> o)
            : worker(w), job(std::move(j)), outcome(std::move(o))
        {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        Awaiter(Awaiter&&) noexcept = default;
        Awaiter& operator=(Awaiter&&) noexcept = default;

        SqlWorker* worker;
        std::function<T(SqlConnection&)> job;
        std::shared_ptr<Outcome<T>> outcome;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            auto out = outcome;
            // The job moves into the posted work: what it holds (a page of rows, say) is not copied.
            worker->post(
                [out, work = std::move(job)](SqlConnection& connection, std::exception_ptr openFailure) {
                    if (openFailure) {
                        out->error = openFailure;
                        return;
                    }
                    try {
                        if constexpr (std::is_void_v<T>) {
                            work(connection);
                            out->value.emplace(true);
                        } else {
                            out->value.emplace(work(connection));
                        }
                    } catch (...) {
                        out->error = std::current_exception();
                    }
                },
                [handle] { handle.resume(); });
        }
        void await_resume() const noexcept {}
    };

    void loop();

    Opener _opener;
    std::unique_ptr<QObject> _context; // lives on the creating thread; resumes callers there
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::pair<Job, std::function<void()>>> _jobs;
    bool _stopping = false;
    bool _opened = false;
    SqlConnection _connection;
    std::thread _thread;
};

template <class T>
[[nodiscard]] QCoro::Task<T> SqlWorker::run(std::function<T(SqlConnection&)> job)
{
    auto outcome = std::make_shared<Outcome<T>>();
    Awaiter<T> awaiter(this, std::move(job), outcome);
    co_await std::move(awaiter);
    if (outcome->error) std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>) {
        T value = std::move(*outcome->value);
        co_return value;
    }
}

} // namespace qm
