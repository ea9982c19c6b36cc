#include "app/core/http/api_http_client.h"

#include "app/app_config.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/http/chat_policy_gate.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_steps.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"
#include "quillmere_api_client/api/auth_api.h"

#include <QLoggingCategory>
#include <QUrl>

#include <array>

namespace qm {

Q_LOGGING_CATEGORY(lcApiHttpClient, "ApiHttpClient")

// Named (not anonymous) so coroutine frames that hold these types keep external linkage.
namespace http_client_internal {

using qm::api::ApiException;
using qm::api::ApiExceptionKind;
using qm::api::ApiRequest;
using qm::api::RawResponse;

// Log records, made outside coroutines (the logging macros' holder type has internal linkage).
void clientLogInfo(const QString& text) { qCInfo(lcApiHttpClient).noquote() << text; }

void clientLogWarning(const QString& text) { qCWarning(lcApiHttpClient).noquote() << text; }

const QByteArray kAuthorizationHeader = QByteArrayLiteral("Authorization");

std::optional<qint64> clientStampedEpoch(const ApiRequest& request)
{
    const QVariant value = request.options.extra.value(HttpExtra::sessionEpoch);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

bool clientFlag(const ApiRequest& request, const QString& key)
{
    const QVariant value = request.options.extra.value(key);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

QByteArray bearerValue(const QString& token) { return "Bearer " + token.toUtf8(); }

// The Authorization header a request was sent with (empty when none).
QByteArray clientBearer(const ApiRequest& request)
{
    for (const auto& [name, value] : request.headers)
        if (name.compare(kAuthorizationHeader, Qt::CaseInsensitive) == 0) return value;
    return {};
}

void clientSetBearer(ApiRequest& request, const std::optional<QString>& token)
{
    request.headers.removeIf([](const QPair<QByteArray, QByteArray>& header) {
        return header.first.compare(kAuthorizationHeader, Qt::CaseInsensitive) == 0;
    });
    if (token && !token->isEmpty()) request.headers.append({kAuthorizationHeader, bearerValue(*token)});
}

enum class RefreshOutcome { Refreshed, SessionOver, Superseded, Unknown };

struct RefreshResult
{
    RefreshOutcome outcome = RefreshOutcome::Unknown;
    std::optional<ApiException> apiFailure; // an HTTP failure
    QString otherFailure;                   // the text of any other failure
};

class NoContentHook : public HttpHook
{
public:
    QCoro::Task<HttpHookStep> onResponse(RawResponse response, ApiRequest, HttpHookChain*) override
    {
        if (response.statusCode != 204) co_return HttpHookStep::next();
        response.body.clear();
        co_return HttpHookStep::next(std::move(response));
    }
};

} // namespace http_client_internal

using namespace http_client_internal;

struct ApiHttpClient::Core
{
    std::shared_ptr<TokenStorageService> tokens;
    bool background = false;
    ServiceRegistry* registry = nullptr;
    std::function<void()> returnToSignIn;
    std::weak_ptr<HttpHookChain> chain;
    SharedTask<RefreshResult> refresh;

    ServiceRegistry& services() const { return registry ? *registry : ServiceRegistry::instance(); }

    static QCoro::Task<HttpHookStep> onRequest(std::shared_ptr<Core> core, ApiRequest request);
    static QCoro::Task<HttpHookStep> onError(std::shared_ptr<Core> core, ApiException error);
    static QCoro::Task<std::optional<HttpHookStep>> agreedToChatPolicy(std::shared_ptr<Core> core,
                                                                       ApiException error);
    static QCoro::Task<HttpHookStep> onUnauthorized(std::shared_ptr<Core> core, ApiException error);
    static QCoro::Task<std::optional<QString>> movedOnAccessToken(std::shared_ptr<Core> core,
                                                                  ApiRequest request);
    static QCoro::Task<HttpHookStep> repeatWithStoredToken(std::shared_ptr<Core> core, ApiRequest request,
                                                           std::optional<QString> token);
    static QCoro::Task<RefreshResult> refreshTokenSingleFlight(std::shared_ptr<Core> core);
    static QCoro::Task<RefreshResult> refreshTokens(std::shared_ptr<Core> core);
    static QCoro::Task<> forceLogout(std::shared_ptr<Core> core);
    static QCoro::Task<> runStep(std::shared_ptr<Core> core, SignOutSlot slot,
                                 std::optional<QString> userId = std::nullopt)
    {
        return runSignOutStep(&core->services(), slot, std::move(userId), &lcApiHttpClient());
    }
};

namespace http_client_internal {

class ClientHook : public HttpHook
{
public:
    explicit ClientHook(std::shared_ptr<ApiHttpClient::Core> core) : _core(std::move(core)) {}

    QCoro::Task<HttpHookStep> onRequest(ApiRequest request, HttpHookChain*) override
    {
        return ApiHttpClient::Core::onRequest(_core, std::move(request));
    }
    QCoro::Task<HttpHookStep> onResponse(RawResponse response, ApiRequest request,
                                         HttpHookChain* chain) override
    {
        return _noContent.onResponse(std::move(response), std::move(request), chain);
    }
    QCoro::Task<HttpHookStep> onError(ApiException error, HttpHookChain*) override
    {
        return ApiHttpClient::Core::onError(_core, std::move(error));
    }

private:
    std::shared_ptr<ApiHttpClient::Core> _core;
    NoContentHook _noContent;
};

} // namespace http_client_internal

bool isMisconfiguredReleaseBaseUrl()
{
    return isMisconfiguredReleaseBaseUrl(QString::fromUtf8(config::apiBaseUrl));
}

bool isDevelopmentBuild() { return config::developmentBuild; }

void reportBuiltInBaseUrl(const QString& baseUrl, bool developmentBuild)
{
    if (!isMisconfiguredReleaseBaseUrl(baseUrl)) return;
    if (developmentBuild) {
        qCInfo(lcApiHttpClient).noquote()
            << "Development build: the service is the local demo service at" << baseUrl;
        return;
    }
    qCCritical(lcApiHttpClient).noquote()
        << "API_BASE_URL points at the local machine in a release build:" << baseUrl
        << "- supply the deployed service address (API_BASE_URL) when building the application.";
}

bool isMisconfiguredReleaseBaseUrl(const QString& baseUrl)
{
    const QUrl url(baseUrl, QUrl::StrictMode);
    const QString host = url.isValid() ? url.host() : QString();
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") ||
           host == QLatin1String("::1") || host == QLatin1String("0.0.0.0");
}

ApiHttpClient::ApiHttpClient(std::shared_ptr<TokenStorageService> tokens, bool background)
    : ApiHttpClient(std::move(tokens), Options{background, nullptr, nullptr, {}})
{}

ApiHttpClient::ApiHttpClient(std::shared_ptr<TokenStorageService> tokens, Options options)
    : _core(std::make_shared<Core>())
{
    _core->tokens = std::move(tokens);
    _core->background = options.background;
    _core->registry = options.registry;
    _core->returnToSignIn = std::move(options.returnToSignIn);

    std::shared_ptr<qm::api::Transport> adapter = std::move(options.adapter);
    if (!adapter) {
        const QString base = QString::fromUtf8(config::apiBaseUrl);
        reportBuiltInBaseUrl(base, isDevelopmentBuild());
        adapter = std::make_shared<NetworkSendAdapter>(QUrl(base), SendTimeouts{});
    }
    _transport = std::make_shared<HttpHookChain>(std::move(adapter));
    _core->chain = _transport;
    _transport->addHook(std::make_shared<ClientHook>(_core));
}

ApiHttpClient::~ApiHttpClient() = default;

bool ApiHttpClient::background() const { return _core->background; }

bool ApiHttpClient::refreshing() const { return _core->refresh.running(); }

bool ApiHttpClient::isPublicAuthPath(const QString& path)
{
    static const std::array<QString, 11> publicPaths{
        QStringLiteral("/api/v1/auth/register"),
            QStringLiteral("/api/v1/auth/login"),
                QStringLiteral("/api/v1/auth/refresh"),
                    QStringLiteral("/api/v1/auth/verify-email"),
                        QStringLiteral("/api/v1/auth/verify-email/resend"),
                            QStringLiteral("/api/v1/auth/password/forgot"),
                                QStringLiteral("/api/v1/auth/password/reset"),
                                    QStringLiteral("/api/v1/auth/google"),
                                        QStringLiteral("/api/v1/auth/email-codes/available"),
                                            QStringLiteral("/api/v1/auth/verify-email/code"),
                                                           QStringLiteral("/api/v1/auth/password/reset/code"),
                                            };
    if (path.contains(QLatin1String("/api/v1/review/"))) return true;
    for (const QString& ending : publicPaths)
        if (path.endsWith(ending)) return true;
    return false;
}

std::shared_ptr<HttpHook> ApiHttpClient::noContentAsNull() { return std::make_shared<NoContentHook>(); }

QCoro::Task<HttpHookStep> ApiHttpClient::Core::onRequest(std::shared_ptr<Core> core, ApiRequest request)
{
    const qint64 epoch = core->tokens->sessionEpoch(); // before anything is awaited
    if (!isPublicAuthPath(request.path)) {
        std::optional<QString> token;
        std::optional<QString> storeFailure;
        try {
            token = co_await core->tokens->readAccessToken();
        } catch (const std::exception& error) {
            storeFailure = QString::fromUtf8(error.what());
        }
        if (storeFailure) {
            request.options.extra.insert(HttpExtra::sessionEpoch, epoch);
            co_return HttpHookStep::reject(ApiException(
                ApiExceptionKind::Unknown, request,
                QStringLiteral("The saved sign-in could not be read."), std::nullopt, *storeFailure));
        }
        clientSetBearer(request, token);
    }
    request.options.extra.insert(HttpExtra::sessionEpoch, epoch);
    co_return HttpHookStep::next(std::move(request));
}

QCoro::Task<HttpHookStep> ApiHttpClient::Core::onError(std::shared_ptr<Core> core, ApiException error)
{
    if (error.statusCode() == 409) {
        std::optional<HttpHookStep> handled = co_await agreedToChatPolicy(core, error);
        if (handled) co_return std::move(*handled);
    }
    co_return co_await onUnauthorized(std::move(core), std::move(error));
}

QCoro::Task<std::optional<HttpHookStep>> ApiHttpClient::Core::agreedToChatPolicy(std::shared_ptr<Core> core,
                                                                                 ApiException error)
{
    const ApiRequest& request = error.request();
    if (core->background) co_return std::nullopt;
    if (clientFlag(request, HttpExtra::chatPolicyRetried)) co_return std::nullopt;
    const auto stamped = clientStampedEpoch(request);
    if (stamped && *stamped != core->tokens->sessionEpoch()) co_return std::nullopt;
    const auto demand = ApiErrorMapper::chatPolicyRequired(error);
    if (!demand) co_return std::nullopt;
    const std::shared_ptr<ChatPolicyGate> gate = core->services().findOrNull<ChatPolicyGate>();
    if (!gate) co_return std::nullopt;

    const bool agreed = co_await gate->policyRequired(demand->version);
    if (!agreed) co_return HttpHookStep::next();

    const std::shared_ptr<HttpHookChain> chain = core->chain.lock();
    if (!chain) co_return HttpHookStep::next();
    ApiRequest again = request;
    again.options.extra.insert(HttpExtra::chatPolicyRetried, true);
    std::optional<RawResponse> answer;
    std::optional<ApiException> repeatFailure;
    try {
        answer.emplace(co_await chain->send(std::move(again)));
    } catch (const ApiException& failure) {
        repeatFailure.emplace(failure);
    }
    if (repeatFailure) co_return HttpHookStep::next(std::move(*repeatFailure));
    co_return HttpHookStep::resolve(std::move(*answer));
}

QCoro::Task<HttpHookStep> ApiHttpClient::Core::onUnauthorized(std::shared_ptr<Core> core, ApiException error)
{
    const ApiRequest& request = error.request();
    if (error.statusCode() != 401 || isPublicAuthPath(request.path) ||
        clientFlag(request, HttpExtra::retried))
        co_return HttpHookStep::next();

    const auto stamped = clientStampedEpoch(request);
    if (stamped && *stamped != core->tokens->sessionEpoch()) {
        clientLogInfo(
            QStringLiteral("Ignoring 401 from a superseded session for %1 (request epoch %2, current %3)")
                               .arg(request.path)
                               .arg(*stamped)
                               .arg(core->tokens->sessionEpoch()));
        co_return HttpHookStep::next();
    }

    // A 401 for a token that a finished refresh has already replaced is repeated with the
    // stored token; a second refresh would only rotate the pair again.
    if (!core->refresh.running()) {
        const std::optional<QString> moved = co_await movedOnAccessToken(core, request);
        if (moved && !core->refresh.running()) {
            if (stamped && *stamped != core->tokens->sessionEpoch()) co_return HttpHookStep::next();
            co_return co_await repeatWithStoredToken(core, request, moved);
        }
    }

    const RefreshResult result = co_await refreshTokenSingleFlight(core);

    if ((stamped && *stamped != core->tokens->sessionEpoch()) ||
        result.outcome == RefreshOutcome::Superseded) {
        clientLogInfo(QStringLiteral("Dropping %1: its session ended during the refresh").arg(request.path));
        co_return HttpHookStep::next();
    }

    switch (result.outcome) {
    case RefreshOutcome::Superseded:
        co_return HttpHookStep::next();
    case RefreshOutcome::SessionOver:
        if (!core->background) co_await forceLogout(core);
        co_return HttpHookStep::next();
    case RefreshOutcome::Unknown:
        if (result.apiFailure) {
            const ApiException& cause = *result.apiFailure;
            co_return HttpHookStep::next(
                ApiException(cause.kind(), request, cause.message(), cause.response(), cause.cause()));
        }
        co_return HttpHookStep::next(ApiException(ApiExceptionKind::Unknown, request,
                                                  QStringLiteral("The session could not be renewed."),
                                                                 std::nullopt, result.otherFailure));
    case RefreshOutcome::Refreshed:
        break;
    }

    std::optional<QString> token;
    try {
        token = co_await core->tokens->readAccessToken();
    } catch (...) {
        co_return HttpHookStep::next(); // the caller gets the first 401
    }
    co_return co_await repeatWithStoredToken(core, request, token);
}

// The stored access token when it is not the one `request` was sent with (nothing when they
// are the same, when none is stored, or when the store cannot be read).
QCoro::Task<std::optional<QString>> ApiHttpClient::Core::movedOnAccessToken(std::shared_ptr<Core> core,
                                                                            ApiRequest request)
{
    std::optional<QString> stored;
    try {
        stored = co_await core->tokens->readAccessToken();
    } catch (...) {
        co_return std::nullopt;
    }
    if (!stored || stored->isEmpty() || clientBearer(request) == bearerValue(*stored)) co_return std::nullopt;
    co_return stored;
}

// Sends `request` once more through the whole chain with `token`, marked as repeated. A repeat
// that fails gives the caller the first 401.
QCoro::Task<HttpHookStep> ApiHttpClient::Core::repeatWithStoredToken(std::shared_ptr<Core> core,
                                                                     ApiRequest request,
                                                                     std::optional<QString> token)
{
    std::optional<RawResponse> answer;
    try {
        const std::shared_ptr<HttpHookChain> chain = core->chain.lock();
        if (chain) {
            ApiRequest again = request;
            clientSetBearer(again, token);
            again.options.extra.insert(HttpExtra::retried, true);
            answer.emplace(co_await chain->send(std::move(again)));
        }
    } catch (...) {
        answer.reset();
    }
    if (!answer) co_return HttpHookStep::next();
    co_return HttpHookStep::resolve(std::move(*answer));
}

QCoro::Task<RefreshResult> ApiHttpClient::Core::refreshTokenSingleFlight(std::shared_ptr<Core> core)
{
    // Not a coroutine: the shared run holds what its waiters need.
    Core* self = core.get();
    return self->refresh.run([core] { return refreshTokens(core); });
}

QCoro::Task<RefreshResult> ApiHttpClient::Core::refreshTokens(std::shared_ptr<Core> core)
{
    const qint64 epoch = core->tokens->sessionEpoch();
    RefreshResult result;
    std::optional<ApiException> apiFailure;
    std::optional<QString> otherFailure;
    try {
        const std::optional<QString> refreshToken = co_await core->tokens->confirmRefreshToken();
        if (core->tokens->sessionEpoch() != epoch) {
            result.outcome = RefreshOutcome::Superseded;
            co_return result;
        }
        if (!refreshToken) {
            result.outcome = RefreshOutcome::SessionOver;
            co_return result;
        }
        const std::shared_ptr<HttpHookChain> chain = core->chain.lock();
        if (!chain) throw std::runtime_error("the HTTP client is gone");
        qm::api::AuthApi auth(chain);
        qm::api::RefreshRequest body;
        body.refreshToken = *refreshToken;
        const qm::api::ApiResponse<qm::api::TokenPair> answer =
            co_await auth.apiV1AuthRefreshPost(std::move(body));
        if (core->tokens->sessionEpoch() != epoch) {
            result.outcome = RefreshOutcome::Superseded;
            co_return result;
        }
        if (answer.value && answer.value->accessToken && answer.value->refreshToken) {
            co_await core->tokens->saveTokens(*answer.value->accessToken, *answer.value->refreshToken, false);
            result.outcome = RefreshOutcome::Refreshed;
            co_return result;
        }
        result.outcome = RefreshOutcome::Unknown;
        result.apiFailure.emplace(ApiExceptionKind::Unknown, answer.request,
                                  QStringLiteral("The refresh answer holds no token pair."), answer.raw);
        co_return result;
    } catch (const ApiException& error) {
        apiFailure.emplace(error);
    } catch (const std::exception& error) {
        otherFailure = QString::fromUtf8(error.what());
    } catch (...) {
        otherFailure = QStringLiteral("unknown failure");
    }

    clientLogWarning(QStringLiteral("Token refresh failed: ") +
                                    (apiFailure ? ApiErrorMapper::logSummary(*apiFailure) : *otherFailure));
    if (core->tokens->sessionEpoch() != epoch) {
        result.outcome = RefreshOutcome::Superseded;
    } else if (apiFailure && apiFailure->statusCode() == 401) {
        result.outcome = RefreshOutcome::SessionOver;
        result.apiFailure = std::move(apiFailure);
    } else {
        result.outcome = RefreshOutcome::Unknown;
        result.apiFailure = std::move(apiFailure);
        if (otherFailure) result.otherFailure = *otherFailure;
    }
    co_return result;
}

QCoro::Task<> ApiHttpClient::Core::forceLogout(std::shared_ptr<Core> core)
{
    clientLogWarning(QStringLiteral("Refresh failed \u2014 ending the session and returning to login"));
    std::optional<QString> clearFailure;
    try {
        co_await core->tokens->clear();
    } catch (const std::exception& error) {
        clearFailure = QString::fromUtf8(error.what());
    }
    if (clearFailure)
        clientLogWarning(QStringLiteral("Could not clear the saved tokens yet: ") + *clearFailure);

    // The app lock of the user whose profile the authentication service still holds.
    std::optional<QString> lockUser;
    if (const std::shared_ptr<AuthService> auth = core->services().findOrNull<AuthService>())
        lockUser = auth->cachedUserId();
    co_await runStep(core, SignOutSlot::AppLockForget, std::move(lockUser));
    co_await runSignOutRows(&core->services(), forcedSignOutRows, &lcApiHttpClient());
    if (const std::shared_ptr<AuthService> signIn = core->services().findOrNull<AuthService>())
        signIn->setSessionEndedNotice(sessionExpiredNotice);

    if (core->returnToSignIn) core->returnToSignIn();
}

} // namespace qm
