#pragma once
// NotificationsController: "/home/notifications": the notifications the server keeps for the
// user (the first page of 20, all or only the unread ones), opening one (marked read at once,
// then its link), "Mark all read", and the card of the user's conversation with the service team.
//
// The list shows the saved copy first, then asks afresh (SavedFirst); every resume reloads data
// older than 30 s. A fresh page with an unread score change makes the device forget its saved
// scores; opening a score change does so too, read or not.
//
// Links: a notification opens its linkRoute only when it is an in-app "/home/…" path that the
// route table knows; anything else (a web address, "quillmere://…", "/login", "/review/…") is
// only marked read. Navigation happens after the read request has finished (a failed read mark is
// ignored: the item stays read here and the bell stays lowered until the next load).
//
// The service-team card loads at start, after the conversation screen closes and on every
// refresh; only while the "admin_messages" switch is on and ClassNoticesService is there. A
// later card load supersedes an earlier one.
#include "app/core/screen/load_state.h"
#include "app/core/screen/saved_first.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/my_quillmere_conversation_dto.h"
#include "quillmere_api_client/model/notification.h"
#include "widgets/qm_icon.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ClassNoticesService;
class NotificationCenterService;
class NotificationService;
class ScoreChangeHook;
class ServiceRegistry;

enum class NotificationTone { success, error, attention, information };

struct NotificationLook
{
    QMIconKind icon;
    NotificationTone tone;
};

class NotificationsController : public Controller
{
    Q_OBJECT
public:
    static inline const QString allFilter = QStringLiteral("ALL");
    static inline const QString unreadFilter = QStringLiteral("UNREAD");
    using Items = std::vector<qm::api::Notification>;

    struct Options
    {
        std::shared_ptr<NotificationService> notifications;
        std::shared_ptr<ScoreChangeHook> scoreChanges;  // none: nothing is forgotten
        std::shared_ptr<ClassNoticesService> notices;   // none: no service-team card
        std::function<bool()> messagesSwitch;           // none: adminMessagesEnabled
        std::function<bool(const QString&)> knownRoute; // none: the navigator's route table
        std::function<void(const QString&)> openRoute;  // none: NavigationService::toNamed
        ServiceRegistry* registry = nullptr;            // where NotificationCenterService is looked up
        Clock* clock = nullptr;
    };

    explicit NotificationsController(Options options);

    SavedFirst<Items> list;
    Rx<QString> filter{allFilter};
    Rx<std::optional<QString>> actionError{std::nullopt}; // a failed "Mark all read"
    Rx<std::optional<qm::api::MyQuillmereConversationDto>> quillmereCard{std::nullopt};
    Rx<bool> markingAll{false};

    void onInit() override;
    void onClose() override;

    // The items shown (empty while nothing is).
    Items items() const;
    std::optional<QString> error() const;
    bool loading() const { return list().loading; }
    bool isEmpty() const;
    bool canMarkAllRead() const;
    bool showQuillmereCard() const;

    void setFilter(const QString& value);
    [[nodiscard]] Job<> open(qm::api::Notification notification);
    [[nodiscard]] Job<> markAllRead();
    [[nodiscard]] Job<> loadQuillmereCard();
    [[nodiscard]] Job<> openQuillmere();
    [[nodiscard]] Job<> refresh();

    void openAt(std::size_t index);
    void reload() { launch(refresh()); }

    // Whether `link` opens: an in-app "/home/…" path that `knownRoute` accepts.
    static bool linkOpens(const QString& link, const std::function<bool(const QString&)>& knownRoute);
    // "Just now", "5m ago", "23h ago", "6d ago", then the local date "5/3/2025".
    static QString relative(const std::optional<QDateTime>& at, const QDateTime& now);
    // The icon and tone of a notification type.
    static NotificationLook lookOf(const std::optional<QString>& type);
    QDateTime now() const { return _clock->now(); }

private:
    [[nodiscard]] QCoro::Task<Items> fetch(CachePolicy policy);
    void markLocallyRead(const QString& id);
    std::shared_ptr<NotificationCenterService> center() const;
    bool hasUnreadScoreChange(const Items& items) const;

    Options _options;
    Clock* _clock;
    quint64 _cardRun = 0;
};

} // namespace qm
