#pragma once
// Helpers of the curation tests: a gate that holds fake answers until the test lets them go (so
// the order in which answers arrive is the test's, not the network's), and an event-loop wait.
#include "task_probe.h"

#include <QCoreApplication>

#include <coroutine>
#include <functional>
#include <vector>

namespace qm::test {

// Fake answers wait on it while it is shut; release() lets every waiting one go, in order.
class CurationGate
{
public:
    struct Awaiter
    {
        CurationGate* gate;
        bool await_ready() const noexcept { return gate->_open; }
        void await_suspend(std::coroutine_handle<> handle) { gate->_waiting.push_back(handle); }
        void await_resume() const noexcept {}
    };

    Awaiter wait() { return Awaiter{this}; }
    bool holding() const { return !_waiting.empty(); }
    void shut() { _open = false; }
    void release()
    {
        _open = true;
        std::vector<std::coroutine_handle<>> waiting;
        waiting.swap(_waiting);
        for (auto handle : waiting)
            handle.resume();
    }

private:
    bool _open = true;
    std::vector<std::coroutine_handle<>> _waiting;
};

inline bool curationWait(const std::function<bool()>& done, int limitMs = 5000)
{
    return qm::testing::spinUntil(done, limitMs);
}

} // namespace qm::test
