#include "app/core/session/auth_service.h"
#include "platform/storage/secure_store.h"

#include "app/core/cache/cache_service.h"
#include "app/core/common/kept_alive.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

#include <array>
#include <exception>

namespace qm {

Q_LOGGING_CATEGORY(lcAuthService, "AuthService")

// Named (not anonymous) so coroutine frames that hold these types keep external linkage.
namespace auth_service_internal {

using qm::api::ApiException;
using qm::api::ApiExceptionKind;

// Log records are made outside coroutines (the logging macros' holder has internal linkage).
void authLogInfo(const QString& text, const QString& error)
{
    qCInfo(lcAuthService).noquote() << text << error;
}

void authLogWarning(const QString& text, const QString& error)
{
    qCWarning(lcAuthService).noquote() << text << error;
}

bool authHasBothTokens(const std::optional<qm::api::TokenPair>& pair)
{
    return pair && pair->accessToken && pair->refreshToken;
}

} // namespace auth_service_internal

using namespace auth_service_internal;

AuthService::AuthService(std::shared_ptr<qm::api::AuthApi> authApi,
                         std::shared_ptr<qm::api::UsersApi> usersApi,
                         std::shared_ptr<TokenStorageService> tokens, std::unique_ptr<SignOutMarker> marker,
                         Options options)
    : _authApi(std::move(authApi)),
      _usersApi(std::move(usersApi)),
      _tokens(std::move(tokens)),
      _marker(std::move(marker)),
      _registry(options.registry),
      _askHandover(std::move(options.askHandover))
{}

AuthService::AuthService(std::shared_ptr<qm::api::AuthApi> authApi,
                         std::shared_ptr<qm::api::UsersApi> usersApi,
                         std::shared_ptr<TokenStorageService> tokens, std::unique_ptr<SignOutMarker> marker)
    : AuthService(std::move(authApi), std::move(usersApi), std::move(tokens), std::move(marker), Options{})
{}

AuthService::~AuthService() = default;

ServiceRegistry& AuthService::services() const
{
    return _registry ? *_registry : ServiceRegistry::instance();
}

// --- Session ---

QCoro::Task<bool> AuthService::hasSession()
{
    if (_marker->isPending()) {
        co_await clearTokens();
        co_return false;
    }
    co_return co_await _tokens->hasSession();
}

namespace {

// The secure store's keyring stayed locked: its prompt was refused or cancelled.
bool authKeyringRefused(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SecureStoreError& error) {
        return error.kind() == SecureStoreError::Kind::AccessDenied;
    } catch (...) {
        return false;
    }
}

} // namespace

QCoro::Task<> AuthService::login(QString email, QString password)
{
    ++_profileCount;
    qm::api::LoginRequest body;
    body.email = std::move(email);
    body.password = std::move(password);
    const qm::api::ApiResponse<qm::api::TokenPair> answer =
        co_await _authApi->apiV1AuthLoginPost(std::move(body));
    if (!authHasBothTokens(answer.value)) {
        throw ApiException(ApiExceptionKind::Unknown, answer.request,
                           QStringLiteral("The sign-in answer holds no token pair."), answer.raw);
    }
    ++_signInCount;
    std::exception_ptr saveFailure;
    try {
        co_await _tokens->saveTokens(*answer.value->accessToken, *answer.value->refreshToken,
                                     /*newSession=*/true);
    } catch (...) {
        saveFailure = std::current_exception();
    }
    if (saveFailure) {
        // A keyring that stayed locked (its prompt refused) stored nothing, and clearing would
        // only ask again at once; any other failure may have stored half the pair.
        if (!authKeyringRefused(saveFailure))
            detach(clearTokens(), lcAuthService(), QStringLiteral("clear the tokens of a failed sign-in"));
        std::rethrow_exception(saveFailure);
    }
    co_await removeMarker();
}

QCoro::Task<bool> AuthService::takeOverDevice()
{
    const qm::api::UserProfile profile = co_await fetchMe(/*bindDevice=*/false);
    const QString userId = profile.id.value_or(QString());

    std::optional<int> unsent;
    if (const std::shared_ptr<CacheService> cache = services().findOrNull<CacheService>()) {
        try {
            unsent = co_await cache->otherAccountData(userId);
        } catch (...) {
            unsent.reset(); // a failed check counts as no other account
        }
    }

    if (unsent) {
        bool handOver = false;
        std::exception_ptr unanswered;
        if (_askHandover) {
            try {
                handOver = co_await _askHandover(*unsent);
            } catch (...) {
                unanswered = std::current_exception();
            }
        }
        if (unanswered) {
            // Nothing of the other account's unsent work may go out under this user: the new
            // session ends before the failure reaches the sign-in screen.
            co_await logout();
            std::rethrow_exception(unanswered);
        }
        if (!handOver) {
            co_await logout();
            co_return false;
        }
    }

    co_await scopeCache(profile.id);

    if (unsent) {
        co_await runSignOutRows(&services(), takeOverRows, &lcAuthService());
    }
    co_return true;
}

QCoro::Task<bool> AuthService::logout()
{
    const qint64 epoch = _tokens->sessionEpoch();
    const qint64 signIns = _signInCount;

    // Held vetting decisions still go out while the session is valid.
    co_await runStep(SignOutSlot::VettingDecisions, std::nullopt);

    std::exception_ptr told;
    try {
        co_await stopPush();
        co_await revokeOnServer(epoch);
    } catch (...) {
        told = std::current_exception();
    }
    if (told)
        authLogInfo(QStringLiteral("Could not tell the server about the sign-out"),
                                   ApiErrorMapper::logSummary(told));

    if (_signInCount != signIns) co_return false;
    if (_tokens->sessionEpoch() == epoch) co_await clearTokens();
    co_await forgetSession(/*offerAppLock=*/true);
    co_return true;
}

QCoro::Task<> AuthService::revokeOnServer(qint64 epoch)
{
    const std::optional<QString> sent = co_await _tokens->readRefreshToken();
    if (!sent || _tokens->sessionEpoch() != epoch) co_return;

    std::optional<ApiException> refused;
    try {
        qm::api::RefreshRequest body;
        body.refreshToken = *sent;
        co_await _authApi->apiV1AuthLogoutPost(std::move(body));
        co_return;
    } catch (const ApiException& error) {
        refused.emplace(error);
    }
    if (refused->statusCode() == 401 && _tokens->sessionEpoch() == epoch) {
        // A refresh may have replaced the token while the first revocation was on its way.
        const std::optional<QString> again = co_await _tokens->readRefreshToken();
        if (again && *again != *sent && _tokens->sessionEpoch() == epoch) {
            qm::api::RefreshRequest body;
            body.refreshToken = *again;
            co_await _authApi->apiV1AuthLogoutPost(std::move(body));
            co_return;
        }
    }
    throw *refused;
}

QCoro::Task<> AuthService::endErasedSession()
{
    const qint64 signIns = _signInCount;
    std::exception_ptr stopFailure;
    try {
        co_await stopPush();
    } catch (...) {
        stopFailure = std::current_exception();
    }
    if (stopFailure)
        authLogInfo(QStringLiteral("Could not stop push after the erasure"),
                                   ApiErrorMapper::logSummary(stopFailure));

    if (_signInCount != signIns) co_return;
    co_await clearTokens();
    co_await forgetSession(/*offerAppLock=*/false);
}

void AuthService::lockSession()
{
    _profile.set(std::nullopt);
    ++_profileCount;
}

QCoro::Task<> AuthService::clearTokens()
{
    // Both start at once; the marker stays when the tokens could not be deleted, so the next
    // hasSession() finishes the job.
    QCoro::Task<> marking = _marker->set();
    QCoro::Task<> clearing = _tokens->clear();

    std::exception_ptr markFailure;
    try {
        co_await marking;
    } catch (...) {
        markFailure = std::current_exception();
    }
    if (markFailure)
        authLogWarning(QStringLiteral("Could not note the pending sign-out"),
                                      ApiErrorMapper::logSummary(markFailure));

    std::exception_ptr clearFailure;
    try {
        co_await clearing;
    } catch (...) {
        clearFailure = std::current_exception();
    }
    if (clearFailure) {
        authLogWarning(QStringLiteral("Could not clear the saved tokens yet"),
                                      ApiErrorMapper::logSummary(clearFailure));
        co_return;
    }
    co_await removeMarker();
}

QCoro::Task<> AuthService::removeMarker()
{
    std::exception_ptr failure;
    try {
        co_await _marker->clear();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        authLogWarning(QStringLiteral("Could not remove the pending sign-out note"),
                                      ApiErrorMapper::logSummary(failure));
}

QCoro::Task<> AuthService::forgetSession(bool offerAppLock)
{
    std::optional<QString> lockUser;
    if (offerAppLock) lockUser = cachedUserId();
    co_await runStep(SignOutSlot::AppLockForget, lockUser);

    _profile.set(std::nullopt);
    ++_profileCount;
    tellUser(std::nullopt);
    _sessionEndedNotice.set(std::nullopt);
    KeptAlive::releaseAll();

    co_await runSignOutRows(&services(), userSignOutRows, &lcAuthService());
}

QCoro::Task<> AuthService::runStep(SignOutSlot slot, std::optional<QString> userId)
{
    return runSignOutStep(&services(), slot, std::move(userId), &lcAuthService());
}

QCoro::Task<> AuthService::stopPush()
{
    if (const auto push = services().findOrNull<SignOutStep>(signOutTag(SignOutSlot::PushStop)))
        co_await push->run(std::nullopt);
}

void AuthService::tellUser(const std::optional<QString>& userId)
{
    for (const QString& tag :
         {SignedInUserListener::productAnalyticsTag, SignedInUserListener::crashReportingTag}) {
        if (const auto listener = services().findOrNull<SignedInUserListener>(tag)) listener->setUser(userId);
    }
}

std::optional<QString> AuthService::takeSessionEndedNotice()
{
    std::optional<QString> text = _sessionEndedNotice.peek();
    _sessionEndedNotice.set(std::nullopt);
    return text;
}

std::optional<QString> AuthService::takeSignInNotice()
{
    std::optional<QString> text = _signInNotice.peek();
    _signInNotice.set(std::nullopt);
    return text;
}

// --- Account calls ---

QCoro::Task<qm::api::UserProfile> AuthService::register_(QString displayName, QString email, QString password)
{
    ++_profileCount;
    qm::api::RegisterRequest body;
    body.email = std::move(email);
    body.password = std::move(password);
    body.displayName = std::move(displayName);
    const qm::api::ApiResponse<qm::api::UserProfile> answer =
        co_await _authApi->apiV1AuthRegisterPost(std::move(body));
    if (!answer.value) {
        throw ApiException(ApiExceptionKind::Unknown, answer.request,
                           QStringLiteral("The registration answer holds no profile."), answer.raw);
    }
    qm::api::UserProfile profile = *answer.value;
    co_return profile;
}

QCoro::Task<> AuthService::verifyEmail(QString token)
{
    qm::api::TokenRequest body;
    body.token = std::move(token);
    co_await _authApi->apiV1AuthVerifyEmailPost(std::move(body));
}

QCoro::Task<> AuthService::verifyEmailWithCode(QString email, QString code)
{
    qm::api::EmailCodeRequest body;
    body.email = std::move(email);
    body.code = std::move(code);
    co_await _authApi->apiV1AuthVerifyEmailCodePost(std::move(body));
}

QCoro::Task<> AuthService::resendVerification(QString email)
{
    qm::api::EmailRequest body;
    body.email = std::move(email);
    co_await _authApi->apiV1AuthVerifyEmailResendPost(std::move(body));
}

QCoro::Task<> AuthService::forgotPassword(QString email)
{
    qm::api::EmailRequest body;
    body.email = std::move(email);
    co_await _authApi->apiV1AuthPasswordForgotPost(std::move(body));
}

QCoro::Task<> AuthService::resetPasswordWithCode(QString email, QString code, QString newPassword)
{
    qm::api::PasswordResetCodeRequest body;
    body.email = std::move(email);
    body.code = std::move(code);
    body.newPassword = std::move(newPassword);
    co_await _authApi->apiV1AuthPasswordResetCodePost(std::move(body));
}

QCoro::Task<bool> AuthService::emailCodesAvailable()
{
    int status = 0;
    try {
        const qm::api::RawResponse answer = co_await _authApi->apiV1AuthEmailCodesAvailableGet();
        status = answer.statusCode;
    } catch (...) {
        status = 0;
    }
    co_return status == 204;
}

// --- Profile and roles ---

QCoro::Task<qm::api::UserProfile> AuthService::fetchMe(bool bindDevice)
{
    const qint64 noted = _profileCount;
    const qm::api::ApiResponse<qm::api::UserProfile> answer = co_await _usersApi->apiV1UsersMeGet();
    if (!answer.value) {
        throw ApiException(ApiExceptionKind::Unknown, answer.request,
                           QStringLiteral("The answer holds no profile."), answer.raw);
    }
    qm::api::UserProfile profile = *answer.value;
    if (_profileCount == noted) {
        _profile.set(profile);
        if (bindDevice) detach(scopeCache(profile.id), lcAuthService(), QStringLiteral("cache scoping"));
        if (profile.id) tellUser(profile.id);
    }
    co_return profile;
}

QCoro::Task<> AuthService::scopeCache(std::optional<QString> userId)
{
    const std::shared_ptr<CacheService> cache = services().findOrNull<CacheService>();
    if (!cache) co_return;
    try {
        co_await cache->setUserScope(std::move(userId));
    } catch (...) {
        // Never fails a sign-in: the scope stays as it was and the next sign-in tries again.
    }
}

void AuthService::replaceCachedProfile(const qm::api::UserProfile& profile)
{
    const std::optional<qm::api::UserProfile>& cached = _profile.peek();
    if (cached && cached->id == profile.id) _profile.set(profile);
}

std::optional<QString> AuthService::cachedUserId() const
{
    const std::optional<qm::api::UserProfile>& cached = _profile.value();
    return cached ? cached->id : std::nullopt;
}

bool AuthService::hasGlobalRole(const QString& role) const
{
    const std::optional<qm::api::UserProfile>& cached = _profile.value();
    if (!cached || !cached->roles) return false;
    const QString wanted = role.toUpper();
    for (const QString& held : *cached->roles)
        if (held.toUpper() == wanted) return true;
    return false;
}

bool AuthService::isAdmin() const { return hasGlobalRole(QStringLiteral("ADMIN")); }

bool AuthService::isProviderOrAdmin() const { return hasGlobalRole(QStringLiteral("PROVIDER")) || isAdmin(); }

bool AuthService::canVet() const { return hasGlobalRole(QStringLiteral("SME")) || isAdmin(); }

bool AuthService::canVerifyDirectory() const
{
    return hasGlobalRole(QStringLiteral("SUPERVISOR")) || isAdmin();
}

QStringList AuthService::difficultyReportRoles() const
{
    static const std::array<QString, 4> order{QStringLiteral("ADMIN"), QStringLiteral("SUPERVISOR"), QStringLiteral("CURATOR"), QStringLiteral("SME")};
    QStringList held;
    for (const QString& role : order)
        if (hasGlobalRole(role)) held.append(role);
    return held;
}

} // namespace qm
