#include "app/core/http/api_error_mapper.h"

#include "app/core/common/time_labels.h"

#include "platform/state/clock.h"
#include "platform/state/failure_text.h"
#include "quillmere_api_client/model/error_response.h"
#include "quillmere_api_client/src/json_codec.h"

#include <QJsonValue>

#include <cmath>

namespace qm {

namespace {

using qm::api::ApiException;
using qm::api::ApiExceptionKind;

bool mapperIsNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

std::optional<QDateTime> mapperDateTimeOf(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return std::nullopt;
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid()) return std::nullopt;
    return parsed;
}

// "at 3:05 pm", "tomorrow at 3:05 pm" or "on Mon 3 Jun at 3:05 pm", by the calendar days from
// now's local date to the time's.
QString mapperWhenOf(const QDateTime& time, const QDateTime& now)
{
    const QDateTime local = time.toLocalTime();
    const QString clock = TimeLabels::clock(local);
    const qint64 days = now.toLocalTime().date().daysTo(local.date());
    if (days < 1) return QStringLiteral("at ") + clock;
    if (days == 1) return QStringLiteral("tomorrow at ") + clock;
    return QStringLiteral("on ") + TimeLabels::pattern(local, QStringLiteral("EEE d MMM")) +
           QStringLiteral(" at ") + clock;
}

std::optional<qm::api::ErrorResponse> mapperErrorBody(const ApiException& failure)
{
    const auto& response = failure.response();
    if (!response || response->body.isEmpty()) return std::nullopt;
    try {
        return qm::api::fromJson<qm::api::ErrorResponse>(response->body);
    } catch (...) {
        return std::nullopt;
    }
}

QMap<QString, QVariant> mapperDetails(const qm::api::ErrorResponse& body)
{
    QMap<QString, QVariant> details;
    if (!body.details) return details;
    for (const auto& [key, value] : *body.details)
        details.insert(key, value ? value->toQJsonValue().toVariant() : QVariant());
    return details;
}

ApiError mapperFromApi(const ApiException& failure, const QDateTime& now)
{
    if (const auto body = mapperErrorBody(failure)) {
        ApiError error;
        error.details = mapperDetails(*body);
        std::optional<QString> sentence;
        if (body->code) sentence = ApiErrorMapper::sentenceFor(*body->code, error.details, now);
        if (!sentence && body->message) sentence = *body->message;
        error.message = sentence.value_or(ApiError::genericMessage);
        error.code = body->code;
        error.requestId = body->traceId;
        error.status = failure.response()->statusCode;
        if (body->fieldErrors) {
            for (const auto& field : *body->fieldErrors)
                if (field.field && field.message) error.fieldErrors.insert(*field.field, *field.message);
        }
        return error;
    }
    switch (failure.kind()) {
    case ApiExceptionKind::ConnectionTimeout:
    case ApiExceptionKind::SendTimeout:
    case ApiExceptionKind::ReceiveTimeout:
    case ApiExceptionKind::ConnectionError: {
        ApiError error;
        error.message = ApiError::networkMessage;
        return error;
    }
    default:
        return ApiError::generic();
    }
}

} // namespace

ApiError ApiError::generic()
{
    ApiError error;
    error.message = genericMessage;
    return error;
}

std::optional<QDateTime> ApiError::until() const
{
    return mapperDateTimeOf(details.value(QStringLiteral("until")));
}

std::optional<QDateTime> ApiError::retryAt() const
{
    return mapperDateTimeOf(details.value(QStringLiteral("retryAt")));
}

std::optional<qint64> ApiError::retryAfterSeconds() const
{
    const QVariant value = details.value(QStringLiteral("retryAfterSeconds"));
    double seconds = 0;
    if (mapperIsNumber(value)) {
        seconds = value.toDouble();
    } else if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        seconds = value.toString().trimmed().toDouble(&ok);
        if (!ok) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(seconds)) return std::nullopt;
    if (seconds < 1) return 1;
    return qint64(std::ceil(seconds));
}

std::optional<QString>
ApiErrorMapper::sentenceFor(const QString& code, const QMap<QString, QVariant>& details, const QDateTime& now)
{
    ApiError view;
    view.details = details;
    if (code == QLatin1String("AVATAR_DESCRIBE_RATE_LIMITED")) {
        const auto at = mapperDateTimeOf(QVariant(details.value(QStringLiteral("retryAt")).toString()));
        if (!at)
            return QStringLiteral("You've described yourself a few times already. Try again a little later.");
        return QStringLiteral("You've described yourself a few times already. Try again ") +
                              mapperWhenOf(*at, now) + QLatin1Char('.');
    }
    if (code == QLatin1String("AVATAR_DESCRIBE_DAILY_LIMIT"))
        return QStringLiteral("Describe is resting until tomorrow. You can still build your avatar by hand.");
    if (code == QLatin1String("AVATAR_UNKNOWN")) return QStringLiteral("That part isn't available.");
    if (code == QLatin1String("CHAT_PAUSED"))
        return QStringLiteral("Paused by staff. You can read, but no one can post right now.");
    if (code == QLatin1String("CHAT_ANNOUNCEMENTS_ONLY"))
        return QStringLiteral("Announcements only \u2014 only staff and the coordinator can post.");
    if (code == QLatin1String("CHAT_QUIET_HOURS")) {
        const auto until = view.until();
        if (!until) return QStringLiteral("Chat is closed for quiet hours.");
        return QStringLiteral("Chat is closed until ") + TimeLabels::clock(*until) + QLatin1Char('.');
    }
    if (code == QLatin1String("CHAT_MUTED")) {
        const auto until = view.until();
        if (!until) return QStringLiteral("You are muted here until a moderator lifts it.");
        return QStringLiteral("You are muted here until ") + TimeLabels::when(*until, now) + QLatin1Char('.');
    }
    if (code == QLatin1String("CHAT_SUSPENDED")) {
        const auto until = view.until();
        if (!until) return QStringLiteral("You are suspended from chat until it is lifted.");
        return QStringLiteral("You are suspended from chat until ") + TimeLabels::when(*until, now) +
                              QLatin1Char('.');
    }
    if (code == QLatin1String("CHAT_SLOW_MODE")) {
        if (const auto seconds = view.retryAfterSeconds())
            return QStringLiteral("Slow mode: try again in ") + TimeLabels::waitSeconds(*seconds) +
                                  QLatin1Char('.');
        if (const auto at = view.retryAt())
            return QStringLiteral("Slow mode: try again in ") + TimeLabels::wait(*at, now) + QLatin1Char('.');
        return QStringLiteral("Slow mode is on here. Wait a moment before sending again.");
    }
    return std::nullopt;
}

ApiError ApiErrorMapper::map(const std::exception& failure, std::optional<QDateTime> now)
{
    const auto* api = dynamic_cast<const ApiException*>(&failure);
    if (!api) return ApiError::generic();
    try {
        return mapperFromApi(*api, now.value_or(Clock::instance().now()));
    } catch (...) {
        return ApiError::generic();
    }
}

ApiError ApiErrorMapper::map(std::exception_ptr failure, std::optional<QDateTime> now)
{
    if (!failure) return ApiError::generic();
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return map(error, now);
    } catch (...) {
        return ApiError::generic();
    }
}

std::optional<ChatPolicyDemand> ApiErrorMapper::chatPolicyRequired(const std::exception& failure)
{
    const auto* api = dynamic_cast<const ApiException*>(&failure);
    if (!api || !api->response() || api->response()->statusCode != 409) return std::nullopt;
    const auto body = mapperErrorBody(*api);
    if (!body || body->code != QStringLiteral("CHAT_POLICY_REQUIRED")) return std::nullopt;
    ChatPolicyDemand demand;
    const QVariant version = mapperDetails(*body).value(QStringLiteral("policyVersion"));
    if (mapperIsNumber(version)) {
        const double number = std::trunc(version.toDouble());
        if (std::isfinite(number) && std::abs(number) <= 2147483647.0) demand.version = int(number);
    } else if (!version.isNull()) {
        bool ok = false;
        const int parsed = version.toString().toInt(&ok);
        if (ok) demand.version = parsed;
    }
    return demand;
}

QString ApiErrorMapper::logSummary(const qm::api::ApiException& failure)
{
    QString text = QString::fromLatin1(toString(failure.kind()));
    if (const auto status = failure.statusCode()) text += QStringLiteral(" (status %1)").arg(*status);
    return text;
}

QString ApiErrorMapper::logSummary(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const qm::api::ApiException& error) {
        return logSummary(error);
    } catch (...) {
        return failureText(std::current_exception());
    }
}

std::optional<int> ApiErrorMapper::httpStatusOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const qm::api::ApiException& error) {
        return error.statusCode();
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace qm
