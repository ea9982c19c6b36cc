#include "app/core/test_review/review_device.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

qint64 reviewdWhole(const QJsonValue& value, qint64 fallback)
{
    if (!value.isDouble()) return fallback;
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || std::abs(number) >= 9.2e18) return fallback;
    return qint64(number);
}

std::optional<QString> reviewdText(const QJsonValue& value)
{
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

// A stored value of any kind as text, for the expiry.
QString reviewdAsText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return QString::number(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
    case QJsonValue::Object:
        return QString::fromUtf8(
            QJsonDocument::fromVariant(value.toVariant()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

bool reviewdKept(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

std::optional<ReviewDevice> ReviewDevice::fromStored(const QJsonValue& stored)
{
    if (!stored.isObject()) return std::nullopt;
    const QJsonObject record = stored.toObject();
    const QJsonValue token = record.value(QLatin1String("token"));
    if (!token.isString() || token.toString().isEmpty()) return std::nullopt;
    const std::optional<qm::api::Instant> expiresAt =
        qm::api::Instant::tryParseIso(reviewdAsText(record.value(QLatin1String("expiresAt"))));
    if (!expiresAt) return std::nullopt;
    ReviewDevice device;
    device.token = token.toString();
    device.expiresAt = *expiresAt;
    device.testTitle = reviewdText(record.value(QLatin1String("testTitle")));
    device.courseTitle = reviewdText(record.value(QLatin1String("courseTitle")));
    device.questionCount = reviewdWhole(record.value(QLatin1String("questionCount")), 0);
    device.satCount = reviewdWhole(record.value(QLatin1String("satCount")), 0);
    device.absentCount = reviewdWhole(record.value(QLatin1String("absentCount")), 0);
    device.position = reviewdWhole(record.value(QLatin1String("position")), 1);
    return device;
}

QJsonValue ReviewDevice::toStored() const
{
    QJsonObject record;
    record.insert(QStringLiteral("token"), token);
    record.insert(QStringLiteral("expiresAt"), expiresAt.toIso());
    record.insert(QStringLiteral("testTitle"), testTitle ? QJsonValue(*testTitle) : QJsonValue());
    record.insert(QStringLiteral("courseTitle"), courseTitle ? QJsonValue(*courseTitle) : QJsonValue());
    record.insert(QStringLiteral("questionCount"), double(questionCount));
    record.insert(QStringLiteral("satCount"), double(satCount));
    record.insert(QStringLiteral("absentCount"), double(absentCount));
    record.insert(QStringLiteral("position"), double(position));
    return record;
}

QString ReviewCode::normalise(const QString& text)
{
    const QString upper = text.toUpper();
    QString kept;
    kept.reserve(upper.size());
    for (const QChar c : upper) {
        if (reviewdKept(c)) kept.append(c);
    }
    return kept;
}

QString ReviewCode::format(const QString& text)
{
    const QString code = normalise(text).left(length);
    if (code.size() <= groupLength) return code;
    return code.left(groupLength) + QLatin1Char('-') + code.mid(groupLength);
}

ReviewCodeFormatter::Edit ReviewCodeFormatter::apply(const QString& raw, int selectionBase,
                                                     int selectionExtent)
{
    Edit edit;
    edit.text = ReviewCode::format(raw);
    const int rawLength = int(raw.size());
    const int caretInRaw =
        (selectionBase < 0 || selectionExtent < 0) ? rawLength : std::clamp(selectionExtent, 0, rawLength);
    const int before = std::min(int(ReviewCode::normalise(raw.left(caretInRaw)).size()), ReviewCode::length);
    const int caret = before + (before > ReviewCode::groupLength ? 1 : 0);
    edit.caret = std::min(caret, int(edit.text.size()));
    return edit;
}

} // namespace qm
