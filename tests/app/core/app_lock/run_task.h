#pragma once
// Runs a task to its end on the event loop (derivations finish on worker threads) and gives
// its value or throws its failure.
#include "task_probe.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qm::testing {

template <class T>
T finishTask(QCoro::Task<T> task, int limitMs = 10'000)
{
    auto probe = watch(std::move(task));
    if (!spinUntil([&] { return probe->done; }, limitMs)) throw std::runtime_error("the task did not finish");
    if (probe->error) std::rethrow_exception(probe->error);
    if constexpr (!std::is_void_v<T>) return std::move(*probe->value);
}

} // namespace qm::testing
