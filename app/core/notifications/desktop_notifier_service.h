#pragma once
// DesktopNotifierService: a desktop toast for each new chat message that arrives while the
// application is not in the foreground; a click on the toast opens the conversation.
//
//   auto notifier = std::make_shared<qm::DesktopNotifierService>(chat, lifecycle);
//   registry.put(notifier, {}, /*permanent=*/true);
//   qm::detach(notifier->start(), log, u"start the desktop notifier"_s);   // every warm-up
//
// `chat` may be null: ChatService is then looked up in the registry at each start until found.
// start() sets up the toasts (DesktopToasts::forPlatform unless Options::toasts is given; the
// set-up's answer is not examined) and listens to ChatService::events; it does nothing when
// already set up or while a start is under way, and after a failure it forgets the notifier so
// the next warm-up tries again. It never fails.
//
// For each event of type "message" that carries a message:
//   - nothing while AppLifecycleService reports the application in the foreground;
//   - nothing when the author is the signed-in user. The id is read for every message (from
//     AuthService's profile, else ChatService::myUserId), never a copy from the start, so the
//     rule follows the account that is signed in now;
//   - otherwise a toast: id the hash of the message id, title "New message in <conversation's
//     title>" ("New message" when the conversation is unknown or has no title), body "Open
//     Quillmere to read it." (the message text is never shown), payload the conversation's route
//     "/home/chat/c/<channelId>" (none without a usable channel id). Display failures are silent.
// A click opens the payload with NavigationService::toNamed, and only when it is a conversation
// route (isConversationRoute); anything else is ignored.
//
// stop() cancels the subscription and forgets the notifier (the close hook runs it). The
// service is permanent and stays across sign-outs. Logger "DesktopNotifierService" (debug only;
// no message text is ever logged). UI thread only.
#include "app/core/platform/desktop_toasts.h"
#include "platform/state/lifetime.h"
#include "platform/state/registry.h"
#include "quillmere_api_client/model/chat_stream_event.h"
#include "quillmere_api_client/model/message_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class AppLifecycleService;
class ChatService;

class DesktopNotifierService : public Lifecycle
{
public:
    static inline const QString messageEventType = QStringLiteral("message");
    static inline const QString titlePrefix = QStringLiteral("New message in ");
    static inline const QString untitled = QStringLiteral("New message");
    static inline const QString body = QStringLiteral("Open Quillmere to read it.");

    struct Options
    {
        // The toasts to use; none: DesktopToasts::forPlatform() at the first start.
        std::shared_ptr<DesktopToasts> toasts;
        // Where AuthService (and ChatService, when none was given) is found; none: the process
        // registry.
        ServiceRegistry* registry = nullptr;
        // Opens a clicked conversation; none: NavigationService::instance().toNamed.
        std::function<void(const QString& route)> openRoute;
    };

    DesktopNotifierService(std::shared_ptr<ChatService> chat, std::shared_ptr<AppLifecycleService> lifecycle,
                           Options options);
    DesktopNotifierService(std::shared_ptr<ChatService> chat, std::shared_ptr<AppLifecycleService> lifecycle);
    ~DesktopNotifierService() override;
    DesktopNotifierService(const DesktopNotifierService&) = delete;
    DesktopNotifierService& operator=(const DesktopNotifierService&) = delete;

    [[nodiscard]] QCoro::Task<> start();
    [[nodiscard]] QCoro::Task<> stop();
    void onClose() override;

    bool isSetUp() const { return bool(_notifier); }

    // The toast for a message in a conversation of this title (none or empty: untitled).
    static Toast toastFor(const qm::api::MessageDto& message,
                          const std::optional<QString>& conversationTitle);
    // A stable number for a message id: equal ids give equal numbers, on every run.
    static quint32 toastId(const QString& messageId);
    // "/home/chat/c/<id>" with a non-empty id free of "/", "?", "#", "\" and spaces or control
    // characters.
    static bool isConversationRoute(const QString& route);

private:
    void handle(const qm::api::ChatStreamEvent& event);
    [[nodiscard]] QCoro::Task<> announce(qm::api::MessageDto message, Lifetime::Token alive);
    [[nodiscard]] QCoro::Task<std::optional<QString>> signedInUserId();
    std::optional<QString> conversationTitle(const std::optional<QString>& channelId) const;
    bool inForeground() const;
    DesktopToasts::ClickHandler clickHandler(Lifetime::Token alive);
    void clicked(const QString& payload) const;
    ServiceRegistry& services() const;

    std::shared_ptr<ChatService> _chat;
    std::shared_ptr<AppLifecycleService> _lifecycle;
    Options _options;
    std::shared_ptr<DesktopToasts> _notifier;
    Disposer _subscription;
    bool _starting = false;
    Lifetime _lifetime;
};

} // namespace qm
