#pragma once
// AuthService: the session as the rest of the application sees it. It signs in, registers,
// verifies e-mail addresses and resets passwords; it holds the signed-in user's profile and
// answers the role questions; it decides right after a sign-in whether the device passes from
// another account; and it signs out in a way that survives a crash half-way (the pending
// sign-out marker), never undoes a newer sign-in, and clears every service's per-user state.
//
//   co_await auth->login(email, password);
//   if (!co_await auth->takeOverDevice()) ...;          // refused: signed out again
//   UserProfile me = co_await auth->fetchMe();           // caches the profile, binds the device
//   if (auth->canVet()) ...;
//   co_await auth->logout();                             // false: a newer sign-in stepped in
//
// Counts that keep stale work out:
//   - the sign-in count moves with every sign-in that received tokens: a logout() or
//     endErasedSession() that finds it moved after its awaited steps clears nothing;
//   - the profile count moves whenever a cached profile must no longer be accepted (sign-in
//     and registration starts, lockSession, every sign-out): a fetchMe() answer is cached only
//     when the count is where it was when the request went out.
//
// The per-user state of other services is reached through the SignOutStep slots and the
// SignedInUserListener registrations (sign_out_steps.h) and the CacheService, each only when
// registered. Saved data (the response cache, chats and unsent work, figure and avatar files)
// stays at sign-out; it is wiped only when another account signs in (takeOverDevice).
//
// The device hand-over question is injected: a routine given the number of unsent items that
// answers true to hand the device over. When it fails (the question could not be shown or
// closed unanswered) the new account is signed out again before the failure is passed on, so
// nothing of the earlier account's unsent work can go out under the new user.
//
// Failures: the account calls pass on the HTTP client's failures (map them with
// ApiErrorMapper::map). Logger "AuthService"; no token, password or code is ever logged.
// UI thread only; the service (permanent, registered at start-up) must outlive its calls.
#include "app/core/session/sign_out_steps.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/api/auth_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/model/user_profile.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class ServiceRegistry;
class SignOutMarker;
class TokenStorageService;

class AuthService
{
public:
    static inline const QString passwordChangedNotice = QStringLiteral(
        "Password changed. Log in with your new password. You've been signed out on your other devices.");

    // Asked with the number of unsent items another account left on the device; true hands
    // the device over. It may fail when the question cannot be answered.
    using HandoverQuestion = std::function<QCoro::Task<bool>(int unsent)>;

    struct Options
    {
        // Where the cache, the sign-out steps and the user listeners are found; none: the
        // process registry.
        ServiceRegistry* registry = nullptr;
        // None: the device is never handed over (counts as a refusal).
        HandoverQuestion askHandover;
    };

    AuthService(std::shared_ptr<qm::api::AuthApi> authApi, std::shared_ptr<qm::api::UsersApi> usersApi,
                std::shared_ptr<TokenStorageService> tokens, std::unique_ptr<SignOutMarker> marker,
                Options options);
    AuthService(std::shared_ptr<qm::api::AuthApi> authApi, std::shared_ptr<qm::api::UsersApi> usersApi,
                std::shared_ptr<TokenStorageService> tokens, std::unique_ptr<SignOutMarker> marker);
    ~AuthService();
    AuthService(const AuthService&) = delete;
    AuthService& operator=(const AuthService&) = delete;

    // --- Session ---
    // Finishes an interrupted sign-out first (then false); otherwise whether a refresh token is
    // stored.
    [[nodiscard]] QCoro::Task<bool> hasSession();
    // Signs in and stores the new session's tokens (the epoch moves, an old app-lock record
    // goes). An answer without both tokens fails with an ApiException of kind Unknown.
    [[nodiscard]] QCoro::Task<> login(QString email, QString password);
    // Right after login(): binds the device's saved data to the signed-in account, asking
    // first when another account left data. False when the user refused and was signed out.
    [[nodiscard]] QCoro::Task<bool> takeOverDevice();
    // Tells the server (failures ignored), clears the tokens and the per-user state. False when
    // a newer sign-in happened meanwhile: then nothing is cleared.
    [[nodiscard]] QCoro::Task<bool> logout();
    // After the account was erased: clears like logout() without telling the server, and the
    // app lock is not offered again.
    [[nodiscard]] QCoro::Task<> endErasedSession();
    // Forgets the cached profile (the lock screen's way back to the password).
    void lockSession();

    // The one-shot texts of the sign-in screen; take* gives the text and clears it.
    Rx<std::optional<QString>>& sessionEndedNotice() { return _sessionEndedNotice; }
    Rx<std::optional<QString>>& signInNotice() { return _signInNotice; }
    void setSessionEndedNotice(std::optional<QString> text) { _sessionEndedNotice.set(std::move(text)); }
    void setSignInNotice(std::optional<QString> text) { _signInNotice.set(std::move(text)); }
    std::optional<QString> takeSessionEndedNotice();
    std::optional<QString> takeSignInNotice();

    // --- Account calls ---
    // Registers a new account (no tokens, no session) and gives its profile.
    [[nodiscard]] QCoro::Task<qm::api::UserProfile> register_(QString displayName, QString email,
                                                              QString password);
    [[nodiscard]] QCoro::Task<> verifyEmail(QString token);
    [[nodiscard]] QCoro::Task<> verifyEmailWithCode(QString email, QString code);
    [[nodiscard]] QCoro::Task<> resendVerification(QString email);
    [[nodiscard]] QCoro::Task<> forgotPassword(QString email);
    [[nodiscard]] QCoro::Task<> resetPasswordWithCode(QString email, QString code, QString newPassword);
    // True only when the server answers 204; never fails.
    [[nodiscard]] QCoro::Task<bool> emailCodesAvailable();

    // --- Profile and roles ---
    // The signed-in user's profile; cached unless a sign-in, lock or sign-out happened since
    // the request went out (a stale one is given but not cached). bindDevice scopes the saved
    // data to the account (started, not awaited).
    [[nodiscard]] QCoro::Task<qm::api::UserProfile> fetchMe(bool bindDevice = true);
    // Replaces the cached profile only when one is cached and the ids are equal.
    void replaceCachedProfile(const qm::api::UserProfile& profile);
    Rx<std::optional<qm::api::UserProfile>>& cachedProfile() { return _profile; }
    std::optional<QString> cachedUserId() const;

    // Roles are the profile's `roles`, compared in upper case; all false (or empty) without a
    // cached profile.
    bool isAdmin() const;
    bool isProviderOrAdmin() const;
    bool canVet() const;
    bool canVerifyDirectory() const;
    bool hasGlobalRole(const QString& role) const;
    // Those of "ADMIN", "SUPERVISOR", "CURATOR", "SME" the user holds, in this order.
    QStringList difficultyReportRoles() const;

    qint64 signInCount() const { return _signInCount; }
    qint64 profileCount() const { return _profileCount; }

private:
    ServiceRegistry& services() const;
    [[nodiscard]] QCoro::Task<> clearTokens();
    [[nodiscard]] QCoro::Task<> removeMarker();
    [[nodiscard]] QCoro::Task<> revokeOnServer(qint64 epoch);
    [[nodiscard]] QCoro::Task<> forgetSession(bool offerAppLock);
    [[nodiscard]] QCoro::Task<> scopeCache(std::optional<QString> userId);
    [[nodiscard]] QCoro::Task<> runStep(SignOutSlot slot, std::optional<QString> userId = std::nullopt);
    // PushService.stop when registered; its failure passes on (the callers log it their way).
    [[nodiscard]] QCoro::Task<> stopPush();
    void tellUser(const std::optional<QString>& userId);

    std::shared_ptr<qm::api::AuthApi> _authApi;
    std::shared_ptr<qm::api::UsersApi> _usersApi;
    std::shared_ptr<TokenStorageService> _tokens;
    std::unique_ptr<SignOutMarker> _marker;
    ServiceRegistry* _registry;
    HandoverQuestion _askHandover;

    Rx<std::optional<qm::api::UserProfile>> _profile{std::nullopt};
    qint64 _signInCount = 0;
    qint64 _profileCount = 0;
    Rx<std::optional<QString>> _sessionEndedNotice{std::nullopt};
    Rx<std::optional<QString>> _signInNotice{std::nullopt};
};

} // namespace qm
