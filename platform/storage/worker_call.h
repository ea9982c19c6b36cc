#pragma once
// onWorker: runs a blocking call (a file read, a file opened on a slow disk) on a worker thread of
// the global pool and gives its result to the awaiting coroutine; an exception of the call is
// thrown there as it was (QtConcurrent alone would hand it back wrapped, or not at all).
//
//   auto reading = qm::onWorker<QByteArray>([path] { return readWhole(path); });
//   QByteArray bytes = co_await std::move(reading);
//
// The call must not touch widgets. It comes as a std::function, so the coroutine's frame holds no
// lambda type (which would have no linkage). Its result type needs a move constructor.
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QtConcurrentRun>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace qm {

// What the worker answered: the value, or the failure.
template <class T>
struct WorkerOutcome
{
    std::optional<T> value;
    std::exception_ptr failure;
};

template <class T>
QCoro::Task<T> onWorker(std::function<T()> call)
{
    QFuture<WorkerOutcome<T>> running = QtConcurrent::run([call = std::move(call)] {
        WorkerOutcome<T> outcome;
        try {
            outcome.value.emplace(call());
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    });
    WorkerOutcome<T> outcome = co_await std::move(running);
    if (outcome.failure) std::rethrow_exception(outcome.failure);
    T value = std::move(*outcome.value);
    co_return value;
}

} // namespace qm
