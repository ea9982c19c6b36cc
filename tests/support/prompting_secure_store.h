#pragma once
// A secure store whose keyring is locked, as on a desktop whose keyring is new: the first
// operation opens the desktop's prompt (waitingForPrompt() turns true) and waits until the test
// answers it. unlock() lets every waiting operation go on against the memory store (and the
// keyring stays unlocked); refuse() fails them with AccessDenied, as a cancelled prompt does, and
// the next operation asks again.
//
//   auto store = std::make_shared<qm::testing::PromptingSecureStore>();
//   auto saved = watch(tokens.saveTokens(a, r, true));   // waits on the prompt
//   EXPECT_TRUE(store->waitingForPrompt());
//   store->unlock();                                       // the person typed the password
#include "platform/storage/memory_secure_store.h"
#include "platform/storage/secure_store.h"

#include <QCoro/QCoroTask>

#include <coroutine>
#include <memory>
#include <vector>

namespace qm::testing {

class PromptingSecureStore : public SecureStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await unlocked();
        co_return co_await memory.read(key);
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        co_await unlocked();
        co_await memory.write(key, value);
    }
    QCoro::Task<> remove(QString key) override
    {
        co_await unlocked();
        co_await memory.remove(key);
    }

    void unlock() { answer(true); }
    void refuse() { answer(false); }
    // How many times the prompt opened.
    int prompts() const { return _prompts; }

    MemorySecureStore memory;

private:
    struct Waiter
    {
        std::coroutine_handle<> handle;
        std::shared_ptr<bool> unlocked;
    };

    struct PromptAwaiter
    {
        PromptingSecureStore* store;
        std::shared_ptr<bool> unlocked;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { store->_waiters.push_back({handle, unlocked}); }
        void await_resume() const noexcept {}
    };

    QCoro::Task<> unlocked()
    {
        if (_unlocked) co_return;
        if (_waiters.empty()) ++_prompts;
        setPrompting(true);
        auto decision = std::make_shared<bool>(false);
        PromptAwaiter awaiter{this, decision};
        co_await awaiter;
        if (!*decision)
            throw SecureStoreError(SecureStoreError::Kind::AccessDenied,
                                   QStringLiteral("The secure store could not unlock (access denied)"));
    }

    void answer(bool unlock)
    {
        _unlocked = unlock;
        auto waiting = std::move(_waiters);
        _waiters.clear();
        setPrompting(false);
        for (Waiter& waiter : waiting) {
            *waiter.unlocked = unlock;
            waiter.handle.resume();
        }
    }

    bool _unlocked = false;
    int _prompts = 0;
    std::vector<Waiter> _waiters;
};

} // namespace qm::testing
