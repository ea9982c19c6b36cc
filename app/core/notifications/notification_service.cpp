#include "app/core/notifications/notification_service.h"

#include <stdexcept>

namespace qm {

NotificationService::NotificationService(std::shared_ptr<qm::api::NotificationsApi> api)
    : _api(std::move(api))
{}

QCoro::Task<DecodedPage<qm::api::Notification>> NotificationService::list(bool unreadOnly, CachePolicy policy)
{
    const qm::api::ApiResponse<qm::api::PageResponse> answer =
        co_await _api->apiV1NotificationsGet(unreadOnly, qint64(0), pageSize, withCachePolicy(policy));
    DecodedPage<qm::api::Notification> page;
    if (answer.value) page = PageResponseDecoder::decode<qm::api::Notification>(*answer.value);
    co_return page;
}

QCoro::Task<qint64> NotificationService::unreadCount(CachePolicy policy)
{
    const qm::api::ApiResponse<qm::api::UnreadCount> answer =
        co_await _api->apiV1NotificationsUnreadCountGet(withCachePolicy(policy));
    const qint64 count = answer.value ? answer.value->count.value_or(0) : 0;
    co_return count;
}

QCoro::Task<> NotificationService::markRead(QString notificationId)
{
    if (notificationId.isEmpty()) throw std::invalid_argument("markRead needs a notification id");
    co_await _api->apiV1NotificationsNotificationIdReadPost(std::move(notificationId));
}

QCoro::Task<qint64> NotificationService::markAllRead()
{
    const qm::api::ApiResponse<qm::api::UnreadCount> answer = co_await _api->apiV1NotificationsReadAllPost();
    const qint64 count = answer.value ? answer.value->count.value_or(0) : 0;
    co_return count;
}

bool NotificationService::isScoreChange(const std::optional<QString>& type)
{
    return type && (*type == scoreChangedType || *type == classScoresChangedType);
}

} // namespace qm
