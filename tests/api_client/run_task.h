#pragma once
// Runs a task to its end in a nested event loop and returns its value or rethrows its exception.
// (QCoro::waitFor loses a task's exception and then never returns.)
#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>

namespace qm::api::testing {

template <class T>
[[nodiscard]] QCoro::Task<> runTaskInto(QCoro::Task<T> task, std::optional<T>* result,
                                        std::exception_ptr* error, bool* done, QEventLoop* loop)
{
    try {
        result->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

template <class T>
T runTask(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    QCoro::Task<> runner = runTaskInto(std::move(task), &result, &error, &done, &loop);
    if (!done) loop.exec();
    if (error) std::rethrow_exception(error);
    return std::move(*result);
}

} // namespace qm::api::testing
