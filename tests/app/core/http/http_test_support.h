#pragma once
// Running QCoro tasks to their end from a test: the event loop turns until the task is done
// (or the limit passes, which fails the test's expectation on done).
#include "task_probe.h"

#include <memory>

namespace qm::testing {

template <class T>
using HttpProbe = TaskProbe<T>;

// Starts watching a task (it runs at once up to its first suspension).
template <class T>
std::shared_ptr<HttpProbe<T>> startTask(QCoro::Task<T> task)
{
    return watch(std::move(task));
}

// Runs the task to its end.
template <class T>
std::shared_ptr<HttpProbe<T>> finish(QCoro::Task<T> task, int limitMs = 5000)
{
    auto probe = watch(std::move(task));
    spinUntil([probe] { return probe->done; }, limitMs);
    return probe;
}

} // namespace qm::testing
