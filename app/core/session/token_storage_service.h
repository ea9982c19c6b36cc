#pragma once
// TokenStorageService: the only way into the secure credential store. It keeps the session's
// two tokens and the app-lock record there and owns the session epoch.
//
//     qm::TokenStorageService tokens(std::make_shared<qm::ChunkedSecureStore>(...));
//     co_await tokens.saveTokens(access, refresh, /*newSession=*/true);   // a sign-in
//     std::optional<QString> bearer = co_await tokens.readAccessToken();
//     const qint64 epoch = tokens.sessionEpoch();    // stamped on every request
//     co_await tokens.clear();                        // every sign-out
//
// Entries: "auth.accessToken", "auth.refreshToken", "auth.appLock" (the app-lock record).
//
// One at a time. Every operation is a turn on one chain, run strictly in call order, so the
// store never sees two operations at once:
//   - a caller waits at most answerTimeout (10 s); then it fails with TokenStoreTimeout
//     ("The token store did not answer") and its turn is marked unwanted;
//   - the chain waits at most workTimeout (60 s) for one turn; then the turn is marked overdue
//     and the next turn starts (the late work is not stopped, but its remaining steps are
//     skipped at its next overdue check);
//   - reads whose caller already gave up are skipped when their turn comes; writes and
//     deletes run anyway;
//   - a store failure fails only the operation that met it; the chain goes on.
//
// Session epoch: 0 at construction, never stored. It advances by one synchronously at the call
// of saveTokens(newSession = true) (a sign-in) and of clear() (every sign-out), before anything
// is queued, so a request that starts after the call already sees the new epoch. A token
// refresh (newSession = false) leaves it alone.
//
// The refresh token is always written and deleted first: its presence is what hasSession() and
// the sign-in guard test. An empty stored refresh token counts as none.
//
// The desktop's prompt: a secure store whose keyring is locked (or not made yet) waits for the
// person to answer the desktop's own password prompt. waitingForKeyring is true meanwhile, and
// neither limit runs out while it is: a limit that falls due during the prompt starts again. A
// refused or cancelled prompt fails the operation with the store's AccessDenied error. The
// service is the store's only prompt watcher (SecureStore::watchPrompt).
//
// Time comes from the injected Clock (Clock::instance() when none is given), so tests drive the
// 10 s / 60 s / 250 ms rules with a FakeClock. Use from the UI thread. The service may be
// destroyed with turns pending: they finish on shared state of their own. Values are never
// logged.
#include "platform/state/async.h"
#include "platform/state/clock.h"
#include "platform/state/rx.h"
#include "platform/storage/secure_store.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace qm {

// The token store gave no answer within the caller's time limit. A TimeoutError.
class TokenStoreTimeout : public TimeoutError
{
public:
    explicit TokenStoreTimeout(std::chrono::milliseconds duration);
    // How long the caller waited.
    std::chrono::milliseconds duration() const noexcept { return _duration; }

private:
    std::chrono::milliseconds _duration;
};

class TokenStorageService
{
public:
    static inline const QString accessTokenKey = QStringLiteral("auth.accessToken");
    static inline const QString refreshTokenKey = QStringLiteral("auth.refreshToken");
    static inline const QString appLockKey = QStringLiteral("auth.appLock");

    static constexpr std::chrono::milliseconds answerTimeout{10'000};
    static constexpr std::chrono::milliseconds workTimeout{60'000};
    static constexpr std::chrono::milliseconds rereadDelay{250};

    // `clock` must outlive the service and its pending turns; nullptr uses Clock::instance()
    // (looked up at construction).
    explicit TokenStorageService(std::shared_ptr<SecureStore> store, Clock* clock = nullptr);
    ~TokenStorageService();
    TokenStorageService(const TokenStorageService&) = delete;
    TokenStorageService& operator=(const TokenStorageService&) = delete;

    // The access token, or nothing. Skipped when its caller gave up before its turn. The answer
    // is kept in memory (write-through: saveTokens and clear drop it), so only the first read
    // after start, a save or a clear reaches the secure store.
    [[nodiscard]] QCoro::Task<std::optional<QString>> readAccessToken();
    // The refresh token, or nothing (also for an empty stored value). Skipped when unwanted.
    [[nodiscard]] QCoro::Task<std::optional<QString>> readRefreshToken();
    // readRefreshToken(); when it gives nothing, a second read rereadDelay (250 ms) later.
    [[nodiscard]] QCoro::Task<std::optional<QString>> confirmRefreshToken();
    // Whether a refresh token is stored.
    [[nodiscard]] QCoro::Task<bool> hasSession();

    // Stores a pair: the refresh token, then (unless overdue) the access token, then for a new
    // session (unless overdue) deletes the app-lock record. newSession advances the epoch at
    // once.
    [[nodiscard]] QCoro::Task<> saveTokens(QString accessToken, QString refreshToken,
                                           bool newSession = false);
    // Ends the stored session: advances the epoch at once, then deletes the refresh token, the
    // access token and the app-lock record, in this order, each unless the turn is overdue.
    [[nodiscard]] QCoro::Task<> clear();

    [[nodiscard]] QCoro::Task<> writeAppLock(QString record);
    // The app-lock record, or nothing. Skipped when unwanted.
    [[nodiscard]] QCoro::Task<std::optional<QString>> readAppLock();

    // Moves on exactly at sign-in (saveTokens with newSession) and sign-out (clear).
    qint64 sessionEpoch() const { return _epoch; }

    // True while an operation waits for the desktop's prompt for the keyring.
    Rx<bool> waitingForKeyring{false};

private:
    // One queued piece of work.
    struct Turn
    {
        bool unwanted = false; // its caller stopped waiting
        bool overdue = false;  // the chain stopped waiting for it
    };
    struct Gate;
    struct Answer;
    struct Chain;
    class PatientLimit;
    using Work = std::function<QCoro::Task<std::optional<QString>>(std::shared_ptr<Turn>)>;

    [[nodiscard]] static QCoro::Task<std::optional<QString>> oneAtATime(std::shared_ptr<Chain> chain,
                                                                        Work work, bool skipOnceUnwanted);
    [[nodiscard]] static QCoro::Task<std::optional<QString>> readKey(std::shared_ptr<Chain> chain,
                                                                     QString key);
    static QCoro::Task<> runTurn(std::shared_ptr<Chain> chain, std::shared_ptr<Gate> previous,
                                 std::shared_ptr<Gate> finished, std::shared_ptr<Turn> turn, Work work,
                                 std::shared_ptr<Answer> answer, bool skipOnceUnwanted);
    static QCoro::Task<> forwardWork(QCoro::Task<std::optional<QString>> work, std::shared_ptr<Answer> answer,
                                     std::shared_ptr<Gate> workDone);
    [[nodiscard]] static QCoro::Task<std::optional<QString>>
    awaitAnswer(std::shared_ptr<Chain> chain, std::shared_ptr<Turn> turn, std::shared_ptr<Answer> answer);
    [[nodiscard]] static QCoro::Task<std::optional<QString>> readWork(std::shared_ptr<SecureStore> store,
                                                                      QString key);
    [[nodiscard]] static QCoro::Task<std::optional<QString>> saveWork(std::shared_ptr<SecureStore> store,
                                                                      QString accessToken,
                                                                      QString refreshToken, bool newSession,
                                                                      std::shared_ptr<Turn> turn);
    [[nodiscard]] static QCoro::Task<std::optional<QString>> clearWork(std::shared_ptr<SecureStore> store,
                                                                       std::shared_ptr<Turn> turn);
    [[nodiscard]] static QCoro::Task<std::optional<QString>> writeWork(std::shared_ptr<SecureStore> store,
                                                                       QString key, QString value);
    [[nodiscard]] static QCoro::Task<> voidOf(QCoro::Task<std::optional<QString>> task);
    [[nodiscard]] static QCoro::Task<std::optional<QString>> refreshTokenOn(std::shared_ptr<Chain> chain);
    [[nodiscard]] static QCoro::Task<std::optional<QString>> confirmOn(std::shared_ptr<Chain> chain);
    [[nodiscard]] static QCoro::Task<bool> hasSessionOn(std::shared_ptr<Chain> chain);
    [[nodiscard]] static QCoro::Task<std::optional<QString>> accessTokenOn(std::shared_ptr<Chain> chain);
    void forgetAccessCopy();

    std::shared_ptr<Chain> _chain;
    qint64 _epoch = 0;
};

} // namespace qm
