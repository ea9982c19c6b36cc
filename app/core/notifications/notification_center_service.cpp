#include "app/core/notifications/notification_center_service.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/notifications/notification_service.h"
#include "app/core/seams/score_change_hook.h"

#include <QLoggingCategory>

#include <exception>

namespace qm {

Q_LOGGING_CATEGORY(lcNotificationCenter, "NotificationCenterService")

// Named (not anonymous) so coroutine frames that hold these types keep external linkage.
namespace notification_center_internal {

void centreLogDebug(const QString& text, std::exception_ptr error)
{
    qCDebug(lcNotificationCenter).noquote() << text << ApiErrorMapper::logSummary(error);
}

QCoro::Task<> clearCentre(std::weak_ptr<NotificationCenterService> centre)
{
    if (const auto alive = centre.lock()) alive->clear();
    co_return;
}

} // namespace notification_center_internal

using namespace notification_center_internal;

NotificationCenterService::NotificationCenterService(std::shared_ptr<NotificationService> notifications,
                                                     std::shared_ptr<ScoreChangeHook> scores,
                                                     ServiceRegistry* registry)
    : _notifications(std::move(notifications)), _scores(std::move(scores)), _registry(registry)
{}

NotificationCenterService::~NotificationCenterService() = default;

QCoro::Task<> NotificationCenterService::refresh(CachePolicy policy)
{
    const Lifetime::Token alive = _lifetime.token();
    const qint64 generation = _generation;
    const qint64 before = unread.peek();

    qint64 count = 0;
    std::exception_ptr failure;
    try {
        count = co_await _notifications->unreadCount(policy);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) co_return;
    if (failure) {
        centreLogDebug(QStringLiteral("Unread count refresh failed:"), failure);
        co_return;
    }
    if (generation != _generation) co_return; // cleared meanwhile: the answer is stale
    unread.set(count);
    if (count <= before) co_return;

    try {
        co_await actOnScoreChanges(generation, alive, policy);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && alive) centreLogDebug(QStringLiteral("Score-change handling failed:"), failure);
}

QCoro::Task<> NotificationCenterService::actOnScoreChanges(qint64 generation, Lifetime::Token alive,
                                                           CachePolicy policy)
{
    const DecodedPage<qm::api::Notification> page =
        co_await _notifications->list(/*unreadOnly=*/true, policy);
    if (!alive || generation != _generation) co_return;

    QSet<QString> fresh;
    for (const qm::api::Notification& notification : page.items) {
        if (!notification.id || !NotificationService::isScoreChange(notification.type)) continue;
        if (_handledScoreNotices.contains(*notification.id)) continue;
        fresh.insert(*notification.id);
    }
    if (fresh.isEmpty()) co_return;
    _handledScoreNotices.unite(fresh);

    const std::shared_ptr<ScoreChangeHook> scores = scoreChanges();
    if (!scores) co_return;
    co_await scores->forgetRemarkedScores();
}

std::shared_ptr<ScoreChangeHook> NotificationCenterService::scoreChanges() const
{
    if (_scores) return _scores;
    ServiceRegistry& registry = _registry ? *_registry : ServiceRegistry::instance();
    return registry.findOrNull<ScoreChangeHook>();
}

void NotificationCenterService::markOneRead()
{
    if (unread.peek() > 0) unread.set(unread.peek() - 1);
}

void NotificationCenterService::clear()
{
    ++_generation;
    unread.set(0);
}

void NotificationCenterService::onClose()
{
    ++_generation;
    _lifetime.end();
}

std::shared_ptr<SignOutStep>
NotificationCenterService::signOutStep(std::shared_ptr<NotificationCenterService> centre)
{
    std::weak_ptr<NotificationCenterService> weak = centre;
    return std::make_shared<SignOutCall>([weak](std::optional<QString>) { return clearCentre(weak); });
}

} // namespace qm
