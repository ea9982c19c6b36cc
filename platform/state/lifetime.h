#pragma once
// A lifetime an owner holds and hands out as tokens. A token outlives its owner safely and
// answers whether the owner is still there: coroutines of controllers and subscriptions check
// it after every suspension, so nothing runs for an owner that has gone.
#include <functional>
#include <memory>
#include <vector>

namespace qm {

// Runs a clean-up when called; returned by subscriptions and workers.
using Disposer = std::function<void()>;

class Lifetime
{
public:
    class Token
    {
    public:
        Token() = default;
        bool alive() const { return _alive && *_alive; }
        explicit operator bool() const { return alive(); }

    private:
        friend class Lifetime;
        explicit Token(std::shared_ptr<const bool> alive) : _alive(std::move(alive)) {}
        std::shared_ptr<const bool> _alive;
    };

    Lifetime();
    ~Lifetime();
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    Token token() const { return Token(_alive); }
    bool alive() const { return *_alive; }

    // Runs on end(), in reverse order of adding. Adding after end() runs the disposer at once.
    void add(Disposer disposer);
    // Ends the lifetime: tokens turn dead, disposers run. Safe to call more than once.
    void end();

private:
    std::shared_ptr<bool> _alive;
    std::vector<Disposer> _disposers;
};

} // namespace qm
