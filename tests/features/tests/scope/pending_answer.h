#pragma once
// PendingAnswers<T>: fake answers a test releases one by one, in any order, so a late answer
// can arrive after a newer one.
//
//   qm::test::PendingAnswers<std::vector<Module>> modules;
//   sources.listModules = [&](QString id, auto) { return modules.ask(id); };
//   ...                                   // two requests are now waiting
//   modules.answer(1, {second});          // the newer one first
//   modules.fail(0);                      // then the older one fails
// A request that was never answered fails when the PendingAnswers goes, so the coroutine that
// awaits it runs to its end instead of staying suspended (and holding its frame) after the test.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qm::test {

template <class T>
class PendingAnswers
{
public:
    struct Slot
    {
        QString asked;
        std::optional<T> value;
        std::exception_ptr failure;
        bool done = false;
        std::coroutine_handle<> waiter;
    };

    struct Awaiter
    {
        std::shared_ptr<Slot> slot;
        bool await_ready() const noexcept { return slot->done; }
        void await_suspend(std::coroutine_handle<> handle) const noexcept { slot->waiter = handle; }
        T await_resume() const
        {
            if (slot->failure) std::rethrow_exception(slot->failure);
            return *slot->value;
        }
    };

    PendingAnswers() = default;
    PendingAnswers(const PendingAnswers&) = delete;
    PendingAnswers& operator=(const PendingAnswers&) = delete;
    ~PendingAnswers()
    {
        // The answers still on their way to their waiters go now, before the timers that carry
        // them would fire in a later test (or never, in a process that ends with this test).
        _resumes.reset();
        // By index: a coroutine that ends with the failure may ask again (a retry); that fails too.
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            const std::shared_ptr<Slot> slot = _slots[i];
            if (!slot->done) {
                slot->failure = std::make_exception_ptr(std::runtime_error("never answered"));
                slot->done = true;
            }
            if (auto waiter = std::exchange(slot->waiter, {})) waiter.resume();
        }
    }

    QCoro::Task<T> ask(QString what)
    {
        auto slot = std::make_shared<Slot>();
        slot->asked = std::move(what);
        _slots.push_back(slot);
        return wait(slot);
    }

    std::size_t count() const { return _slots.size(); }
    QString asked(std::size_t index) const { return _slots.at(index)->asked; }
    bool answered(std::size_t index) const { return _slots.at(index)->done; }

    void answer(std::size_t index, T value) { finish(index, std::move(value), nullptr); }
    void fail(std::size_t index)
    {
        finish(index, std::nullopt, std::make_exception_ptr(std::runtime_error("failed")));
    }

private:
    static QCoro::Task<T> wait(std::shared_ptr<Slot> slot)
    {
        Awaiter awaiter{std::move(slot)};
        co_return co_await awaiter;
    }

    void finish(std::size_t index, std::optional<T> value, std::exception_ptr failure)
    {
        const std::shared_ptr<Slot>& slot = _slots.at(index);
        if (slot->done) return;
        slot->value = std::move(value);
        slot->failure = failure;
        slot->done = true;
        // The waiter goes on from the event loop, as a reply would; the slot keeps it until then.
        if (slot->waiter) {
            QTimer::singleShot(0, _resumes.get(), [slot] {
                if (auto waiter = std::exchange(slot->waiter, {})) waiter.resume();
            });
        }
    }

    std::vector<std::shared_ptr<Slot>> _slots;
    // The context of the timers that resume answered waiters: they stop when it goes.
    std::unique_ptr<QObject> _resumes = std::make_unique<QObject>();
};

} // namespace qm::test
