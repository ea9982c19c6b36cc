#pragma once
// NotificationService: the in-app notification centre's calls to the server (the notifications
// API group), shared by NotificationCenterService and the notification screen.
//
//   qm::DecodedPage<qm::api::Notification> page = co_await notifications->list(/*unreadOnly=*/true);
//   qint64 unread = co_await notifications->unreadCount();      // 0 when the answer has none
//   co_await notifications->markRead(id);
//   qint64 left = co_await notifications->markAllRead();
//
// Wire forms (bearer token): GET /api/v1/notifications?unreadOnly=&page=0&size=20 (a page of
// Notification), GET /api/v1/notifications/unread-count (UnreadCount), POST
// /api/v1/notifications/{id}/read (no body), POST /api/v1/notifications/read-all (UnreadCount).
// The types "SCORE_CHANGED" and "CLASS_SCORES_CHANGED" mark score changes.
//
// Failures: the HTTP client's (map them with ApiErrorMapper::map); an unreadable page fails
// with the reader's failure. Stateless apart from the API group; registered permanently.
#include "app/core/cache/cache_policy.h"
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/api/notifications_api.h"
#include "quillmere_api_client/model/notification.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace qm {

class NotificationService
{
public:
    static constexpr qint64 pageSize = 20;
    static inline const QString scoreChangedType = QStringLiteral("SCORE_CHANGED");
    static inline const QString classScoresChangedType = QStringLiteral("CLASS_SCORES_CHANGED");

    explicit NotificationService(std::shared_ptr<qm::api::NotificationsApi> api);

    // The first page (at most 20) of all or only the unread notifications; an answer without a
    // body is an empty page.
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::Notification>>
    list(bool unreadOnly, CachePolicy policy = CachePolicy::standard);
    // The server's unread count, 0 when the answer has none.
    [[nodiscard]] QCoro::Task<qint64> unreadCount(CachePolicy policy = CachePolicy::standard);
    // An empty id fails with std::invalid_argument before anything is sent.
    [[nodiscard]] QCoro::Task<> markRead(QString notificationId);
    // Marks everything read; the count left (0 when the answer has none).
    [[nodiscard]] QCoro::Task<qint64> markAllRead();

    // Whether a notification of this type means a score change.
    static bool isScoreChange(const std::optional<QString>& type);

private:
    std::shared_ptr<qm::api::NotificationsApi> _api;
};

} // namespace qm
