#include "app/core/session/token_storage_service.h"

#include <coroutine>
#include <exception>
#include <utility>
#include <vector>

namespace qm {

TokenStoreTimeout::TokenStoreTimeout(std::chrono::milliseconds duration)
    : TimeoutError("The token store did not answer"), _duration(duration)
{}

// Opens once; every coroutine waiting on it resumes then (in the order they began waiting).
struct TokenStorageService::Gate
{
    bool open = false;
    std::vector<std::coroutine_handle<>> waiters;

    void release()
    {
        if (open) return;
        open = true;
        auto resumeNow = std::move(waiters);
        waiters.clear();
        for (auto waiter : resumeNow)
            waiter.resume();
    }
};

// The caller's pending result: settled once, by the work's result or failure or by the time-out.
struct TokenStorageService::Answer
{
    bool settled = false;
    bool timedOut = false;
    std::optional<QString> value;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;

    void settle()
    {
        settled = true;
        if (auto resumeNow = std::exchange(waiter, {})) resumeNow.resume();
    }
    void succeed(std::optional<QString> result)
    {
        if (settled) return;
        value = std::move(result);
        settle();
    }
    void fail(std::exception_ptr failure)
    {
        if (settled) return;
        error = std::move(failure);
        settle();
    }
    void timeOut()
    {
        if (settled) return;
        timedOut = true;
        settle();
    }
};

// What the turns share with the service; kept alive by every pending turn.
struct TokenStorageService::Chain
{
    std::shared_ptr<SecureStore> store;
    Clock* clock = nullptr;
    // The completion of the last queued turn.
    std::shared_ptr<Gate> tail;
    // Write-through copy of the access token, read on every request: a keyring read costs about
    // as much as a loopback round trip. Valid while `accessKnown`; every save and clear moves
    // `accessGeneration` on, so a read that was under way meanwhile does not fill it.
    std::optional<QString> accessCopy;
    bool accessKnown = false;
    quint64 accessGeneration = 0;
};

// Awaiters live in a named namespace: coroutine frames of class members hold them.
namespace token_storage_detail {

struct TokenGateAwaiter
{
    std::shared_ptr<void> keep;
    bool* open;
    std::vector<std::coroutine_handle<>>* waiters;
    bool await_ready() const noexcept { return *open; }
    void await_suspend(std::coroutine_handle<> handle) { waiters->push_back(handle); }
    void await_resume() const noexcept {}
};

struct TokenAnswerAwaiter
{
    std::shared_ptr<void> keep;
    bool* settled;
    std::coroutine_handle<>* waiter;
    bool await_ready() const noexcept { return *settled; }
    void await_suspend(std::coroutine_handle<> handle) { *waiter = handle; }
    void await_resume() const noexcept {}
};

} // namespace token_storage_detail

using token_storage_detail::TokenAnswerAwaiter;
using token_storage_detail::TokenGateAwaiter;

// A time limit that does not run out while the secure store waits for the desktop's own prompt
// (a keyring being unlocked or made): falling due during the prompt, it starts again.
class TokenStorageService::PatientLimit : public std::enable_shared_from_this<PatientLimit>
{
public:
    static std::shared_ptr<PatientLimit> start(std::shared_ptr<Chain> chain, std::chrono::milliseconds duration,
                                               std::function<void()> runOut)
    {
        auto limit = std::make_shared<PatientLimit>();
        limit->arm(std::move(chain), duration, std::move(runOut));
        return limit;
    }

    void cancel() { _handle.cancel(); }

private:
    void arm(std::shared_ptr<Chain> chain, std::chrono::milliseconds duration, std::function<void()> runOut)
    {
        Clock* clock = chain->clock;
        std::weak_ptr<PatientLimit> self = weak_from_this();
        _handle = clock->start(duration, [self, chain, duration, runOut]() mutable {
            const std::shared_ptr<PatientLimit> limit = self.lock();
            if (!limit) return;
            if (chain->store->waitingForPrompt()) {
                limit->arm(std::move(chain), duration, std::move(runOut));
                return;
            }
            runOut();
        });
    }

    TimerHandle _handle;
};

namespace {

std::optional<QString> nonEmptyToken(std::optional<QString> token)
{
    if (token && token->isEmpty()) return std::nullopt;
    return token;
}

} // namespace

TokenStorageService::TokenStorageService(std::shared_ptr<SecureStore> store, Clock* clock)
    : _chain(std::make_shared<Chain>())
{
    _chain->store = std::move(store);
    _chain->clock = clock ? clock : &Clock::instance();
    _chain->tail = std::make_shared<Gate>();
    _chain->tail->open = true;
    waitingForKeyring.set(_chain->store->waitingForPrompt());
    _chain->store->watchPrompt([this](bool waiting) { waitingForKeyring.set(waiting); });
}

TokenStorageService::~TokenStorageService() { _chain->store->watchPrompt({}); }

// --- the queue ---

QCoro::Task<std::optional<QString>> TokenStorageService::oneAtATime(std::shared_ptr<Chain> chain, Work work,
                                                                    bool skipOnceUnwanted)
{
    auto turn = std::make_shared<Turn>();
    auto answer = std::make_shared<Answer>();
    auto previous = chain->tail;
    auto finished = std::make_shared<Gate>();
    chain->tail = finished;
    // Appended before the caller starts waiting, so the turn order is the call order.
    runTurn(chain, std::move(previous), std::move(finished), turn, std::move(work), answer, skipOnceUnwanted);
    return awaitAnswer(std::move(chain), std::move(turn), std::move(answer));
}

QCoro::Task<> TokenStorageService::runTurn(std::shared_ptr<Chain> chain, std::shared_ptr<Gate> previous,
                                           std::shared_ptr<Gate> finished, std::shared_ptr<Turn> turn,
                                           Work work, std::shared_ptr<Answer> answer, bool skipOnceUnwanted)
{
    TokenGateAwaiter afterPrevious{previous, &previous->open, &previous->waiters};
    co_await afterPrevious;
    if (!(skipOnceUnwanted && turn->unwanted)) {
        auto workDone = std::make_shared<Gate>();
        QCoro::Task<std::optional<QString>> task;
        bool started = true;
        try {
            task = work(turn);
        } catch (...) {
            answer->fail(std::current_exception());
            started = false;
        }
        if (started) {
            forwardWork(std::move(task), answer, workDone);
            if (!workDone->open) {
                // The chain waits for this turn at most workTimeout (not counting the desktop's
                // prompt); the work itself runs on.
                const auto limit = PatientLimit::start(chain, workTimeout, [turn, workDone] {
                    turn->overdue = true;
                    workDone->release();
                });
                TokenGateAwaiter afterWork{workDone, &workDone->open, &workDone->waiters};
                co_await afterWork;
                limit->cancel();
            }
        }
    }
    // The chain never fails: the next turn starts whatever this one did.
    finished->release();
}

QCoro::Task<> TokenStorageService::forwardWork(QCoro::Task<std::optional<QString>> work,
                                               std::shared_ptr<Answer> answer, std::shared_ptr<Gate> workDone)
{
    try {
        std::optional<QString> value = co_await work;
        answer->succeed(std::move(value));
    } catch (...) {
        answer->fail(std::current_exception());
    }
    workDone->release();
}

QCoro::Task<std::optional<QString>> TokenStorageService::awaitAnswer(std::shared_ptr<Chain> chain,
                                                                     std::shared_ptr<Turn> turn,
                                                                     std::shared_ptr<Answer> answer)
{
    if (!answer->settled) {
        // Not counting the time the desktop's prompt for the keyring is open.
        const auto limit = PatientLimit::start(chain, answerTimeout, [answer] { answer->timeOut(); });
        TokenAnswerAwaiter settledAnswer{answer, &answer->settled, &answer->waiter};
        co_await settledAnswer;
        limit->cancel();
    }
    if (answer->timedOut) {
        turn->unwanted = true;
        throw TokenStoreTimeout(answerTimeout);
    }
    if (answer->error) std::rethrow_exception(answer->error);
    co_return std::move(answer->value);
}

// --- the work of each operation (named coroutines: the queued lambdas only call them) ---

QCoro::Task<std::optional<QString>> TokenStorageService::readWork(std::shared_ptr<SecureStore> store,
                                                                  QString key)
{
    co_return co_await store->read(key);
}

QCoro::Task<std::optional<QString>> TokenStorageService::writeWork(std::shared_ptr<SecureStore> store,
                                                                   QString key, QString value)
{
    co_await store->write(key, value);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> TokenStorageService::saveWork(std::shared_ptr<SecureStore> store,
                                                                  QString accessToken, QString refreshToken,
                                                                  bool newSession, std::shared_ptr<Turn> turn)
{
    co_await store->write(refreshTokenKey, refreshToken);
    if (turn->overdue) co_return std::nullopt;
    co_await store->write(accessTokenKey, accessToken);
    if (newSession && !turn->overdue) co_await store->remove(appLockKey);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> TokenStorageService::clearWork(std::shared_ptr<SecureStore> store,
                                                                   std::shared_ptr<Turn> turn)
{
    co_await store->remove(refreshTokenKey);
    if (turn->overdue) co_return std::nullopt;
    co_await store->remove(accessTokenKey);
    if (turn->overdue) co_return std::nullopt;
    co_await store->remove(appLockKey);
    co_return std::nullopt;
}

QCoro::Task<> TokenStorageService::voidOf(QCoro::Task<std::optional<QString>> task) { co_await task; }

QCoro::Task<std::optional<QString>> TokenStorageService::readKey(std::shared_ptr<Chain> chain, QString key)
{
    auto store = chain->store;
    return oneAtATime(
        std::move(chain), [store, key](std::shared_ptr<Turn>) { return readWork(store, key); },
        /*skipOnceUnwanted=*/true);
}

QCoro::Task<std::optional<QString>> TokenStorageService::refreshTokenOn(std::shared_ptr<Chain> chain)
{
    co_return nonEmptyToken(co_await readKey(std::move(chain), refreshTokenKey));
}

QCoro::Task<std::optional<QString>> TokenStorageService::confirmOn(std::shared_ptr<Chain> chain)
{
    std::optional<QString> first = co_await refreshTokenOn(chain);
    if (first) co_return first;
    co_await chain->clock->sleep(rereadDelay);
    co_return co_await refreshTokenOn(chain);
}

QCoro::Task<bool> TokenStorageService::hasSessionOn(std::shared_ptr<Chain> chain)
{
    const std::optional<QString> token = co_await refreshTokenOn(std::move(chain));
    co_return token.has_value();
}

// --- public operations ---

QCoro::Task<std::optional<QString>> TokenStorageService::accessTokenOn(std::shared_ptr<Chain> chain)
{
    if (chain->accessKnown) {
        std::optional<QString> copy = chain->accessCopy; // QCoro moves from what co_return names
        co_return copy;
    }
    const quint64 generation = chain->accessGeneration;
    std::optional<QString> token = co_await readKey(chain, accessTokenKey);
    if (chain->accessGeneration == generation) {
        chain->accessCopy = token;
        chain->accessKnown = true;
    }
    co_return token;
}

void TokenStorageService::forgetAccessCopy()
{
    ++_chain->accessGeneration;
    _chain->accessKnown = false;
    _chain->accessCopy.reset();
}

QCoro::Task<std::optional<QString>> TokenStorageService::readAccessToken() { return accessTokenOn(_chain); }

QCoro::Task<std::optional<QString>> TokenStorageService::readRefreshToken() { return refreshTokenOn(_chain); }

QCoro::Task<std::optional<QString>> TokenStorageService::confirmRefreshToken() { return confirmOn(_chain); }

QCoro::Task<bool> TokenStorageService::hasSession() { return hasSessionOn(_chain); }

QCoro::Task<> TokenStorageService::saveTokens(QString accessToken, QString refreshToken, bool newSession)
{
    if (newSession) ++_epoch;
    forgetAccessCopy();
    auto store = _chain->store;
    return voidOf(oneAtATime(
        _chain,
        [store, accessToken = std::move(accessToken), refreshToken = std::move(refreshToken),
         newSession](std::shared_ptr<Turn> turn) {
            return saveWork(store, accessToken, refreshToken, newSession, std::move(turn));
        },
        /*skipOnceUnwanted=*/false));
}

QCoro::Task<> TokenStorageService::clear()
{
    ++_epoch;
    forgetAccessCopy();
    auto store = _chain->store;
    return voidOf(oneAtATime(
        _chain, [store](std::shared_ptr<Turn> turn) { return clearWork(store, std::move(turn)); },
        /*skipOnceUnwanted=*/false));
}

QCoro::Task<> TokenStorageService::writeAppLock(QString record)
{
    auto store = _chain->store;
    return voidOf(oneAtATime(
        _chain,
        [store, record = std::move(record)](std::shared_ptr<Turn>) {
            return writeWork(store, appLockKey, record);
        },
        /*skipOnceUnwanted=*/false));
}

QCoro::Task<std::optional<QString>> TokenStorageService::readAppLock() { return readKey(_chain, appLockKey); }

} // namespace qm
