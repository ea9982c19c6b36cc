#pragma once
// ChatPolicyKeeper: the chat-policy gate. It knows whether the current community chat policy
// is accepted, asks on the agreement page "/home/chat/policy" when it is not, sends the
// acceptance, and holds the chat engine (no live stream, no refreshes) while the policy stands
// unaccepted. Registered under ChatPolicyService (the seam) and ChatPolicyGate (the HTTP
// client's 409 "CHAT_POLICY_REQUIRED" question) and under its own type.
//
//   if (!co_await qm::passChatPolicy()) co_return;                 // before opening a chat
//   auto result = co_await qm::throughChatPolicy<T>([=] { return call(); });
//
// Nothing is stored on the device; answers from before a sign-out (clear) change nothing.
// UI thread only. Logger: "qm.chat.policy".
#include "app/core/http/chat_policy_gate.h"
#include "app/core/http/page_decoding.h"
#include "app/core/seams/chat_policy_service.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"

#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/chat_api.h"
#include "quillmere_api_client/model/chat_policy_version_dto.h"
#include "quillmere_api_client/model/policy_acceptance_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace qm {

class ChatEngine;

// An acceptance came too late: a newer version was published meanwhile.
class ChatPolicyStale : public std::runtime_error
{
public:
    explicit ChatPolicyStale(qm::api::ChatPolicyDto policy);
    const qm::api::ChatPolicyDto& policy() const { return _policy; }

private:
    qm::api::ChatPolicyDto _policy;
};

class ChatPolicyKeeper : public ChatPolicyService, public ChatPolicyGate, public Lifecycle
{
public:
    static inline const QString agreementRoute = QStringLiteral("/home/chat/policy");
    static inline const QString storageRoute = QStringLiteral("/home/chat/storage");
    static inline const QString feedRoute = QStringLiteral("/home/feed");

    using VersionReader = std::function<QCoro::Task<std::optional<QString>>()>;
    // How the gate moves between pages; the default works on the installed navigator.
    struct Navigation
    {
        std::function<QString()> currentRoute;
        std::function<QStringList()> stack; // bottom first
        std::function<void(const QString&)> push;
        std::function<void()> pop;
        std::function<void(const QString&)> replaceAll;
    };
    struct Options
    {
        std::optional<Navigation> navigation;
        ServiceRegistry* registry = nullptr; // where the feature switches are found
    };

    ChatPolicyKeeper(std::shared_ptr<qm::api::AdminApi> admin, VersionReader appVersion,
                     std::shared_ptr<qm::api::ChatApi> api, std::shared_ptr<ChatEngine> chat);
    ChatPolicyKeeper(std::shared_ptr<qm::api::AdminApi> admin, VersionReader appVersion,
                     std::shared_ptr<qm::api::ChatApi> api, std::shared_ptr<ChatEngine> chat,
                     Options options);
    ~ChatPolicyKeeper() override;

    void onClose() override;

    static bool isInsideChat(const std::optional<QString>& route);
    bool mustAgreeBefore(const QString& route) const override;
    [[nodiscard]] QCoro::Task<bool> ensureAccepted() override;
    [[nodiscard]] QCoro::Task<qm::api::ChatPolicyDto> status(bool refresh = false) override;
    [[nodiscard]] QCoro::Task<bool> policyRequired(std::optional<int> version) override;
    [[nodiscard]] QCoro::Task<qm::api::PolicyAcceptanceDto> accept(qint64 version);

    // The agreement page's side.
    [[nodiscard]] QCoro::Task<bool> promptOpened();
    void promptClosed(bool answer);
    void agreed();
    void decline();
    void closeAgreementPage();
    void leaveChatScreens();
    void clear();

    // Runs `call` once the policy is accepted; none when the user did not agree. A 409
    // "CHAT_POLICY_REQUIRED" of the call asks again and runs it once more.
    template <class T>
    [[nodiscard]] QCoro::Task<std::optional<T>> door(std::function<QCoro::Task<T>()> call);

    // Staff operations.
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::ChatPolicyVersionDto>> versions(qint64 page);
    [[nodiscard]] QCoro::Task<qm::api::ChatPolicyDto> version(qint64 version);
    [[nodiscard]] QCoro::Task<qm::api::ChatPolicyDto> publish(QString consequences, QString offLimits,
                                                              QString purpose);

    const std::optional<qm::api::ChatPolicyDto>& policy() const { return _policy; }
    bool required() const { return _required; }
    std::optional<qint64> acceptedVersion() const { return _acceptedVersion; }
    bool promptPending() const { return _prompt != nullptr; }

private:
    struct Prompt;
    [[nodiscard]] QCoro::Task<bool> ask();
    [[nodiscard]] QCoro::Task<bool> waitFor(std::shared_ptr<Prompt> prompt);
    [[nodiscard]] QCoro::Task<qm::api::ChatPolicyDto> fetch(int generation);
    void learn(qm::api::ChatPolicyDto policy);
    void markRequired(std::optional<int> version);
    void popWhile(const std::function<bool(const QString&)>& test);
    bool policyFlagOn() const;
    // The version a failure asks for, when it is a 409 "CHAT_POLICY_REQUIRED".
    static std::optional<std::optional<int>> refusedFor(std::exception_ptr failure);

    std::shared_ptr<qm::api::AdminApi> _admin;
    VersionReader _appVersion;
    std::shared_ptr<qm::api::ChatApi> _api;
    std::shared_ptr<ChatEngine> _chat;
    Navigation _navigation;
    ServiceRegistry* _registry;

    std::optional<qm::api::ChatPolicyDto> _policy;
    bool _required = false;
    SharedTask<qm::api::ChatPolicyDto> _inFlight;
    int _generation = 0;
    std::optional<qint64> _acceptedVersion;
    std::shared_ptr<Prompt> _prompt;
};

// ensureAccepted of the registered gate; true when none is registered.
[[nodiscard]] QCoro::Task<bool> passChatPolicy(ServiceRegistry* registry = nullptr);

template <class T>
[[nodiscard]] QCoro::Task<std::optional<T>> ChatPolicyKeeper::door(std::function<QCoro::Task<T>()> call)
{
    const int generation = _generation;
    if (!co_await ensureAccepted()) co_return std::nullopt;
    std::exception_ptr failure;
    try {
        T value = co_await call();
        co_return value;
    } catch (...) {
        failure = std::current_exception();
    }
    const auto refused = refusedFor(failure);
    if (!refused || generation != _generation) std::rethrow_exception(failure);
    if (*refused && _acceptedVersion && qint64(**refused) == *_acceptedVersion) {
        T value = co_await call();
        co_return value;
    }
    markRequired(*refused);
    if (!co_await ensureAccepted()) co_return std::nullopt;
    T value = co_await call();
    co_return value;
}

// Runs `call` through the registered gate's door, or directly when none is registered.
template <class T>
[[nodiscard]] QCoro::Task<std::optional<T>> throughChatPolicy(std::function<QCoro::Task<T>()> call,
                                                              ServiceRegistry* registry = nullptr)
{
    auto& services = registry ? *registry : ServiceRegistry::instance();
    if (auto keeper = services.findOrNull<ChatPolicyKeeper>()) {
        auto pending = keeper->door<T>(std::move(call));
        auto result = co_await std::move(pending);
        co_return result;
    }
    T value = co_await call();
    co_return value;
}

} // namespace qm
