#include "app/core/background/glance_background.h"

#include "platform/state/failure_text.h"

#include <QLoggingCategory>

#include <exception>
#include <optional>
#include <utility>

namespace qm {

Q_LOGGING_CATEGORY(lcGlanceBackground, "GlanceBackground")

// A named namespace: this file shares a unity translation unit with others.
namespace glance_background_detail {

const QString kTypeKey = QStringLiteral("type");
const QString kBadgeKey = QStringLiteral("badge");
const QString kAttentionType = QStringLiteral("attention");
const QString kGlanceType = QStringLiteral("glance");

// Logging stays out of coroutine bodies (g++ 12 and the logging macros).
void logFailure(const QString& what, std::exception_ptr failure)
{
    qCDebug(lcGlanceBackground).noquote() << what + failureText(failure);
}

// The badge member written as text and read back as a whole number ("7" and 7 alike).
std::optional<qint64> badgeOf(const QVariantMap& data)
{
    const auto found = data.constFind(kBadgeKey);
    if (found == data.constEnd() || !found->isValid() || found->isNull()) return std::nullopt;
    bool ok = false;
    const qint64 value = found->toString().trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

QCoro::Task<> runRefresh(GlanceBackgroundHooks hooks)
{
    std::exception_ptr failure;
    try {
        if (hooks.refresh) co_await hooks.refresh();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) logFailure(QStringLiteral("Background glance refresh failed: "), failure);
}

QCoro::Task<bool> handleTask(GlanceBackgroundHooks hooks, QString taskName)
{
    if (taskName == GlanceBackground::refreshTaskName) co_await runRefresh(std::move(hooks));
    co_return true;
}

} // namespace glance_background_detail

QCoro::Task<> GlanceBackground::cancel() { co_return; }

QCoro::Task<> glanceBackgroundMessage(QVariantMap data, GlanceBackgroundHooks hooks)
{
    const QString type = data.value(glance_background_detail::kTypeKey).toString();
    std::exception_ptr failure;
    try {
        if (type == glance_background_detail::kAttentionType) {
            const std::optional<qint64> badge = glance_background_detail::badgeOf(data);
            if (badge) {
                if (hooks.ensurePlugins) hooks.ensurePlugins();
                if (hooks.setBadge) co_await hooks.setBadge(*badge);
            }
        } else if (type == glance_background_detail::kGlanceType) {
            if (hooks.startPushCore) co_await hooks.startPushCore();
            co_await glance_background_detail::runRefresh(hooks);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        glance_background_detail::logFailure(QStringLiteral("Background glance message failed: "), failure);
}

QCoro::Task<> glanceBackgroundDispatcher(GlanceBackgroundScheduler scheduler, GlanceBackgroundHooks hooks)
{
    if (!scheduler) co_return;
    GlanceBackgroundTaskHandler handler = [hooks](QString taskName) {
        return glance_background_detail::handleTask(hooks, std::move(taskName));
    };
    std::exception_ptr failure;
    try {
        co_await scheduler(std::move(handler));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        glance_background_detail::logFailure(QStringLiteral("Background task dispatch failed: "), failure);
}

} // namespace qm
