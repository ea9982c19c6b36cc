#include "app/core/deep_links/pending_invite_service.h"

#include "app/core/deep_links/deep_link_service.h"
#include "app/core/session/storage_writes.h"
#include "platform/state/async.h"

#include <QDateTime>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrl>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcPendingInvites, "PendingInviteService")

const QString kToken = QStringLiteral("token");
const QString kSavedAt = QStringLiteral("savedAt");

} // namespace

PendingInviteService::PendingInviteService(KeyValueBox& defaultBox, Clock& clock)
    : _box(defaultBox), _clock(clock)
{}

std::optional<QString> PendingInviteService::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    if (!trimmed.contains(QLatin1Char('/'))) {
        if (DeepLinkService::isValidInviteToken(trimmed)) return trimmed;
        return std::nullopt;
    }
    const QString withScheme =
        trimmed.contains(QStringLiteral("://")) ? trimmed : QStringLiteral("https://") + trimmed;
    const QUrl link(withScheme, QUrl::StrictMode);
    if (!link.isValid()) return std::nullopt;
    std::optional<QString> token = DeepLinkService::extractInviteToken(link);
    if (!token || token->isEmpty()) return std::nullopt;
    return token;
}

QCoro::Task<> PendingInviteService::remember(QString token)
{
    const QString trimmed = token.trimmed();
    // A token that could not have come from an invite is not kept: it would later become part of
    // the path "/invite/<token>".
    if (!DeepLinkService::isValidInviteToken(trimmed)) co_return;
    QJsonObject value;
    value.insert(kToken, trimmed);
    value.insert(kSavedAt, _clock.now().toLocalTime().toString(Qt::ISODateWithMs));
    co_await StorageWrites::write(_box, storageKey, value);
}

std::optional<QString> PendingInviteService::take()
{
    const QJsonValue stored = _box.get(storageKey);
    if (_box.contains(storageKey))
        detach(StorageWrites::remove(_box, storageKey), lcPendingInvites(),
               QStringLiteral("remove the pending invite"));
    if (!stored.isObject()) return std::nullopt;
    const QJsonObject value = stored.toObject();
    const QJsonValue token = value.value(kToken);
    if (!token.isString() || !DeepLinkService::isValidInviteToken(token.toString())) return std::nullopt;
    const QJsonValue savedAtValue = value.value(kSavedAt);
    // "Taken as text": a value that is not a string has no date-time form.
    if (!savedAtValue.isString()) return std::nullopt;
    const QDateTime savedAt = QDateTime::fromString(savedAtValue.toString(), Qt::ISODateWithMs);
    if (!savedAt.isValid()) return std::nullopt;
    const qint64 ageMs = _clock.nowMs() - savedAt.toMSecsSinceEpoch();
    if (ageMs > qint64(maxAge.count()) * 1000) return std::nullopt;
    return token.toString();
}

QCoro::Task<> PendingInviteService::clear() { co_await StorageWrites::remove(_box, storageKey); }

} // namespace qm
