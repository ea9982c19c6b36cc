#pragma once
// PIN hashing for the app lock: PBKDF2-HMAC-SHA256 on a worker thread, a constant-time
// comparison, and the rules that refuse easy PINs.
//
//   qm::PinHasher hasher;                                  // 100,000 rounds, system random source
//   qm::PinHash h = co_await hasher.hash(pin);             // new 16-byte salt every time
//   bool ok = co_await hasher.matches(pin, h);             // uses h.rounds
//   if (auto problem = qm::pinProblem(pin)) showError(*problem);
//
// Only the PIN bytes, the salt and the round count cross to the worker; nothing is shared
// between derivations. The PIN is never logged, and never kept after the derivation.
#include "app/core/app_lock/app_lock_record.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <coroutine>
#include <functional>
#include <optional>

namespace qm {

// Awaits `work` run on a pooled worker thread; the coroutine resumes on the thread of the
// application object. Name it before awaiting: `WorkerCall<int> call{fn}; co_await call;`.
template <class T>
struct WorkerCall
{
    std::function<T()> work;
    T result{};

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        QPointer<QCoreApplication> app = QCoreApplication::instance();
        QThreadPool::globalInstance()->start([this, handle, app] {
            result = work();
            if (app)
                QMetaObject::invokeMethod(
                    app.data(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        });
    }
    T await_resume() { return std::move(result); }
};

// PBKDF2 (RFC 8018) with HMAC-SHA-256, 32 bytes of output. Runs on the calling thread.
// rounds below 1 give an empty result.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int rounds);

// Equal length and equal bytes; visits every byte whatever it finds.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

// The refusal text for an easy or malformed PIN, or none when the PIN is accepted.
std::optional<QString> pinProblem(const QString& pin);

// The outcome of one PIN try.
enum class PinCheck { right, wrong, tooManyTries, couldNotCheck };
// "PinCheck.right", "PinCheck.wrong", ...
QString toString(PinCheck check);

struct PinCheckResult
{
    PinCheck check = PinCheck::couldNotCheck;
    // Further wrong tries before tooManyTries: 4 to 1 with `wrong`, 0 otherwise.
    int triesLeft = 0;

    bool operator==(const PinCheckResult&) const = default;
};

class PinHasher
{
public:
    static constexpr int saltLength = 16;

    // Gives `count` bytes from a cryptographically secure source.
    using RandomBytes = std::function<QByteArray(int count)>;

    // 100,000 rounds and QRandomGenerator::system().
    PinHasher();
    PinHasher(int rounds, RandomBytes random);
    virtual ~PinHasher() = default;

    int rounds() const { return _rounds; }

    // A new salt, then the derivation on a worker.
    [[nodiscard]] virtual QCoro::Task<PinHash> hash(QString pin) const;
    // Derives with the stored salt and rounds on a worker and compares in constant time. A
    // stored round count outside 1..PinHash::maxRounds never matches (nothing is derived).
    [[nodiscard]] virtual QCoro::Task<bool> matches(QString pin, PinHash stored) const;

    // The secure system source.
    static QByteArray systemRandomBytes(int count);

private:
    [[nodiscard]] static QCoro::Task<QByteArray> deriveOnWorker(QByteArray pin, QByteArray salt, int rounds);

    int _rounds;
    RandomBytes _random;
};

} // namespace qm
