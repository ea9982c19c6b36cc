#pragma once
// Small helpers of the avatar page tests: tasks that are ready at once or fail, and a settle
// loop for jobs that finish on the event loop.
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <stdexcept>
#include <string>

namespace qm::test::avatars {

template <class T>
QCoro::Task<T> readyTask(T value)
{
    co_return value;
}

inline QCoro::Task<> readyVoid() { co_return; }

template <class T>
QCoro::Task<T> failingTask(std::string message)
{
    throw std::runtime_error(message);
    co_return T{};
}

// Lets queued work run (posted calls, zero-delay timers, autorun re-runs).
inline void settle(int turns = 5)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace qm::test::avatars
