#include "app/core/session/server_clock.h"

#include <QDate>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QTime>

#include <array>

namespace qm {

namespace {

const std::array<QStringView, 12> kHttpDateMonths = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                     u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

const QRegularExpression& httpDatePattern()
{
    // Weekday, ", ", day (1-2 digits), month, 4-digit year, hh:mm:ss, "GMT"; ASCII classes only.
    static const QRegularExpression pattern(QStringLiteral(
        "^[A-Za-z0-9_]{3}, ([0-9]{1,2}) ([A-Za-z0-9_]{3}) ([0-9]{4}) ([0-9]{2}):([0-9]{2}):([0-9]{2}) GMT$"));
    return pattern;
}

} // namespace

std::optional<QDateTime> parseHttpDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = httpDatePattern().match(trimmed);
    if (!match.hasMatch()) return std::nullopt;
    int month = 0;
    for (std::size_t i = 0; i < kHttpDateMonths.size(); ++i) {
        if (match.capturedView(2) == kHttpDateMonths[i]) month = static_cast<int>(i) + 1;
    }
    if (month == 0) return std::nullopt;
    const QDate date(match.capturedView(3).toInt(), month, match.capturedView(1).toInt());
    const QTime time(match.capturedView(4).toInt(), match.capturedView(5).toInt(),
                     match.capturedView(6).toInt());
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

std::optional<QDateTime> parseHttpDate(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    return parseHttpDate(*text);
}

ServerClock::ServerClock(Clock* clock) : _clock(clock) {}

std::chrono::milliseconds ServerClock::learn(const QDateTime& serverTime, std::optional<QDateTime> at)
{
    const QDateTime deviceTime = at ? *at : clock().now();
    _offset = std::chrono::milliseconds(deviceTime.msecsTo(serverTime));
    return _offset;
}

QDateTime ServerClock::onServer(const QDateTime& deviceTime) const
{
    return deviceTime.addMSecs(_offset.count());
}

QDateTime ServerClock::serverNow() const { return onServer(clock().now()); }

std::optional<std::chrono::milliseconds> ServerClock::learnFromDateHeader(const QByteArray& headerValue)
{
    if (headerValue.isEmpty()) return std::nullopt;
    // Header bytes outside ASCII cannot form a valid date; Latin-1 keeps them from matching.
    const std::optional<QDateTime> serverTime = parseHttpDate(QString::fromLatin1(headerValue));
    if (!serverTime) return std::nullopt;
    return learn(*serverTime);
}

} // namespace qm
