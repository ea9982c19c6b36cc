#include "app/core/chat/chat_policy_keeper.h"

#include "app/core/chat/chat_engine.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/preferences/feature_switches.h"
#include "platform/state/failure_text.h"
#include "platform/state/navigator.h"

#include "quillmere_api_client/src/api_exceptions.h"

#include <QLoggingCategory>
#include <QMetaObject>

#include <coroutine>
#include <vector>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcPolicy, "qm.chat.policy", QtWarningMsg)

const QString kChatRoot = QStringLiteral("/home/chat");
constexpr qint64 kVersionsPageSize = 20;

QString pathOf(const QString& route)
{
    const qsizetype query = route.indexOf(QLatin1Char('?'));
    return query < 0 ? route : route.left(query);
}

ChatPolicyKeeper::Navigation navigatorNavigation()
{
    ChatPolicyKeeper::Navigation nav;
    nav.currentRoute = [] {
        auto* n = Navigator::instance();
        return n ? n->currentPath() : QString();
    };
    nav.stack = [] {
        QStringList out;
        if (auto* n = Navigator::instance())
            for (const auto& page : n->stack())
                out << page.path;
        return out;
    };
    nav.push = [](const QString& route) {
        if (auto* n = Navigator::instance()) n->push(route);
    };
    nav.pop = [] {
        if (auto* n = Navigator::instance()) n->back();
    };
    nav.replaceAll = [](const QString& route) {
        if (auto* n = Navigator::instance()) n->replaceAll(route);
    };
    return nav;
}
} // namespace

ChatPolicyStale::ChatPolicyStale(qm::api::ChatPolicyDto policy)
    : std::runtime_error(
          QStringLiteral("ChatPolicyStale(version %1)").arg(policy.version.value_or(0)).toStdString()),
          _policy(std::move(policy))
{}

struct ChatPolicyKeeper::Prompt
{
    bool done = false;
    bool answer = false;
    std::vector<std::coroutine_handle<>> waiters;

    void complete(bool value)
    {
        if (done) return;
        done = true;
        answer = value;
        auto waiting = std::move(waiters);
        for (auto handle : waiting)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
};

// Not file-local: waitFor holds it in its frame (docs/coroutines.md).
struct PromptAwaiter
{
    bool* done;
    std::vector<std::coroutine_handle<>>* waiters;
    bool await_ready() const noexcept { return *done; }
    void await_suspend(std::coroutine_handle<> handle) { waiters->push_back(handle); }
    void await_resume() const noexcept {}
};

ChatPolicyKeeper::ChatPolicyKeeper(std::shared_ptr<qm::api::AdminApi> admin, VersionReader appVersion,
                                   std::shared_ptr<qm::api::ChatApi> api, std::shared_ptr<ChatEngine> chat)
    : ChatPolicyKeeper(std::move(admin), std::move(appVersion), std::move(api), std::move(chat), Options{})
{}

ChatPolicyKeeper::ChatPolicyKeeper(std::shared_ptr<qm::api::AdminApi> admin, VersionReader appVersion,
                                   std::shared_ptr<qm::api::ChatApi> api, std::shared_ptr<ChatEngine> chat,
                                   Options options)
    : _admin(std::move(admin)),
      _appVersion(std::move(appVersion)),
      _api(std::move(api)),
      _chat(std::move(chat)),
      _navigation(options.navigation ? *options.navigation : navigatorNavigation()),
      _registry(options.registry)
{}

ChatPolicyKeeper::~ChatPolicyKeeper() = default;

void ChatPolicyKeeper::onClose() { promptClosed(false); }

bool ChatPolicyKeeper::policyFlagOn() const { return chatPolicyEnabled(_registry); }

bool ChatPolicyKeeper::isInsideChat(const std::optional<QString>& route)
{
    if (!route) return false;
    const QString path = pathOf(*route);
    if (path == agreementRoute || path == storageRoute) return false;
    return path == kChatRoot || path.startsWith(kChatRoot + QLatin1Char('/'));
}

bool ChatPolicyKeeper::mustAgreeBefore(const QString& route) const
{
    if (_prompt || !isInsideChat(route)) return false;
    if (_required) return true;
    return _policy && _policy->accepted.has_value() && !*_policy->accepted;
}

QCoro::Task<bool> ChatPolicyKeeper::waitFor(std::shared_ptr<Prompt> prompt)
{
    PromptAwaiter awaiter{&prompt->done, &prompt->waiters};
    co_await awaiter;
    co_return prompt->answer;
}

QCoro::Task<bool> ChatPolicyKeeper::ensureAccepted()
{
    if (_prompt) co_return co_await waitFor(_prompt);
    const bool knownRefused = _policy && _policy->accepted.has_value() && !*_policy->accepted;
    if (!policyFlagOn() && !_required && !knownRefused) co_return true;
    std::optional<qm::api::ChatPolicyDto> current;
    try {
        current = co_await status();
    } catch (const std::exception& error) {
        logFailure(lcPolicy(), QtInfoMsg,
                   "The chat policy could not be read; the server will ask when it matters:", error.what());
        co_return true;
    }
    if (current->accepted.value_or(false)) co_return true;
    co_return co_await ask();
}

QCoro::Task<bool> ChatPolicyKeeper::ask()
{
    if (_prompt) co_return co_await waitFor(_prompt);
    auto prompt = std::make_shared<Prompt>();
    _prompt = prompt;
    _navigation.push(agreementRoute);
    co_return co_await waitFor(prompt);
}

QCoro::Task<qm::api::ChatPolicyDto> ChatPolicyKeeper::status(bool refresh)
{
    if (!refresh && !_required && _policy)
        co_return qm::api::ChatPolicyDto(*_policy); // a copy: co_return moves from what it names
    const int generation = _generation;
    auto pending = _inFlight.run([this, generation] { return fetch(generation); });
    auto policy = co_await std::move(pending);
    co_return policy;
}

QCoro::Task<qm::api::ChatPolicyDto> ChatPolicyKeeper::fetch(int generation)
{
    try {
        auto answer = co_await _api->apiV1ChatPolicyGet();
        if (!answer.value) throw ChatStateError(QStringLiteral("The server sent no chat policy."));
        qm::api::ChatPolicyDto policy = *answer.value;
        if (generation == _generation) learn(policy);
        co_return policy;
    } catch (const qm::api::ApiException& error) {
        if (error.statusCode() != 404) throw;
        if (generation == _generation) {
            _policy.reset();
            _required = false;
            if (_chat) _chat->releaseForPolicy();
        }
        throw;
    }
}

void ChatPolicyKeeper::learn(qm::api::ChatPolicyDto policy)
{
    _policy = policy;
    _required = false;
    if (policy.accepted.value_or(false)) {
        _acceptedVersion = policy.version;
        if (_chat) _chat->releaseForPolicy();
    } else if (_chat) {
        _chat->holdForPolicy();
    }
}

void ChatPolicyKeeper::markRequired(std::optional<int> version)
{
    if (_policy && version && _policy->version == qint64(*version)) {
        _policy->accepted = false;
        _policy->acceptedAt.reset();
    } else {
        _policy.reset();
        _required = true;
    }
    if (_chat) _chat->holdForPolicy();
}

QCoro::Task<bool> ChatPolicyKeeper::policyRequired(std::optional<int> version)
{
    if (version && _acceptedVersion && qint64(*version) == *_acceptedVersion) co_return true;
    markRequired(version);
    if (_prompt) co_return co_await waitFor(_prompt);
    if (isInsideChat(_navigation.currentRoute())) co_return co_await ask();
    co_return false;
}

std::optional<std::optional<int>> ChatPolicyKeeper::refusedFor(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        if (auto demand = ApiErrorMapper::chatPolicyRequired(error)) return demand->version;
    } catch (...) {}
    return std::nullopt;
}

QCoro::Task<qm::api::PolicyAcceptanceDto> ChatPolicyKeeper::accept(qint64 version)
{
    const int generation = _generation;
    std::optional<QString> appVersion;
    if (_appVersion) {
        try {
            appVersion = co_await _appVersion();
        } catch (const std::exception&) {}
    }
    qm::api::AcceptPolicyRequest request;
    request.version = version;
    request.appVersion = appVersion;
    std::exception_ptr failure;
    std::optional<qm::api::PolicyAcceptanceDto> answer;
    try {
        auto response = co_await _api->apiV1ChatPolicyAcceptancePost(request);
        if (!response.value) throw ChatStateError(QStringLiteral("The server sent no answer."));
        answer = *response.value;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const ApiError error = ApiErrorMapper::map(failure);
        if (generation == _generation && error.status == 409 &&
            error.code == QStringLiteral("POLICY_VERSION_STALE")) {
            auto current = co_await status(true);
            throw ChatPolicyStale(current);
        }
        std::rethrow_exception(failure);
    }
    if (generation != _generation) co_return *answer;
    _acceptedVersion = version;
    if (_policy && _policy->version == version) {
        qm::api::ChatPolicyDto accepted = *_policy;
        accepted.accepted = true;
        accepted.acceptedAt = answer->acceptedAt;
        learn(accepted);
    } else {
        _policy.reset();
        _required = false;
        if (_chat) _chat->releaseForPolicy();
    }
    co_return *answer;
}

QCoro::Task<bool> ChatPolicyKeeper::promptOpened()
{
    if (!_prompt) _prompt = std::make_shared<Prompt>();
    co_return co_await waitFor(_prompt);
}

void ChatPolicyKeeper::promptClosed(bool answer)
{
    auto prompt = std::move(_prompt);
    _prompt.reset();
    if (prompt) prompt->complete(answer);
}

void ChatPolicyKeeper::agreed()
{
    closeAgreementPage();
    promptClosed(true);
}

void ChatPolicyKeeper::decline()
{
    leaveChatScreens();
    promptClosed(false);
}

void ChatPolicyKeeper::closeAgreementPage()
{
    popWhile([](const QString& route) { return pathOf(route) == agreementRoute; });
}

void ChatPolicyKeeper::leaveChatScreens()
{
    popWhile([](const QString& route) { return pathOf(route) == agreementRoute || isInsideChat(route); });
}

void ChatPolicyKeeper::popWhile(const std::function<bool(const QString&)>& test)
{
    for (;;) {
        const QStringList stack = _navigation.stack();
        if (stack.isEmpty() || !test(stack.back())) return;
        if (stack.size() == 1) {
            _navigation.replaceAll(feedRoute);
            return;
        }
        _navigation.pop();
        if (_navigation.stack().size() >= stack.size()) return; // the page would not go
    }
}

void ChatPolicyKeeper::clear()
{
    ++_generation;
    _inFlight = SharedTask<qm::api::ChatPolicyDto>{};
    _policy.reset();
    _acceptedVersion.reset();
    _required = false;
    promptClosed(false);
}

QCoro::Task<DecodedPage<qm::api::ChatPolicyVersionDto>> ChatPolicyKeeper::versions(qint64 page)
{
    auto answer = co_await _admin->apiV1AdminChatPolicyGet(page, kVersionsPageSize);
    if (!answer.value) throw ChatStateError(QStringLiteral("The server sent no answer."));
    co_return PageResponseDecoder::decode<qm::api::ChatPolicyVersionDto>(*answer.value);
}

QCoro::Task<qm::api::ChatPolicyDto> ChatPolicyKeeper::version(qint64 version)
{
    auto answer = co_await _admin->apiV1AdminChatPolicyVersionGet(version);
    if (!answer.value) throw ChatStateError(QStringLiteral("The server sent no answer."));
    co_return *answer.value;
}

QCoro::Task<qm::api::ChatPolicyDto> ChatPolicyKeeper::publish(QString consequences, QString offLimits,
                                                              QString purpose)
{
    qm::api::PublishPolicyRequest request;
    request.consequences = consequences;
    request.offLimits = offLimits;
    request.purpose = purpose;
    auto answer = co_await _admin->apiV1AdminChatPolicyPost(request);
    if (!answer.value) throw ChatStateError(QStringLiteral("The server sent no answer."));
    _policy.reset();
    _required = false;
    co_return *answer.value;
}

QCoro::Task<bool> passChatPolicy(ServiceRegistry* registry)
{
    auto& services = registry ? *registry : ServiceRegistry::instance();
    const auto gate = services.findOrNull<ChatPolicyService>();
    if (!gate) co_return true;
    co_return co_await gate->ensureAccepted();
}

} // namespace qm
