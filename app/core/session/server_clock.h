#pragma once
// ServerClock: the learned offset between the server's clock and the device's, so deadlines
// (a test's end, a daily test's opening) follow the server even when the device clock is off.
//
//     qm::ServerClock serverClock;
//     serverClock.learnFromDateHeader(reply->rawHeader("Date"));   // the response hook, per answer
//     serverClock.learn(attempt.serverNow);                         // any other server time
//     QDateTime deadline = ...;
//     bool over = serverClock.serverNow() >= deadline;              // onServer(device now)
//
// The offset is server time minus device time, zero at start, replaced (not averaged) by every
// lesson, in memory only. Device time comes from the injected Clock (Clock::instance() when none
// is given). An answer without a Date header, or with one in any other form, teaches nothing;
// the response hook calls learnFromDateHeader() for answers from the server only (not for
// answers from the response cache, nor for failures). Use from the UI thread.
#include "platform/state/clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace qm {

// A Date header in the fixed form of HTTP dates, "Sun, 06 Nov 1994 08:49:37 GMT", as a UTC
// time. Surrounding white space is ignored; the day may have one or two digits; the weekday is
// any three letters, digits or '_'; the month is exactly one of "Jan" ... "Dec" (that case).
// Anything else, an impossible date (31 Feb) or time (24:00:00, a leap second) gives nothing.
std::optional<QDateTime> parseHttpDate(const QString& text);
std::optional<QDateTime> parseHttpDate(const std::optional<QString>& text);

class ServerClock
{
public:
    // `clock` must outlive this object; nullptr uses Clock::instance() at each use.
    explicit ServerClock(Clock* clock = nullptr);

    // Sets the offset to serverTime minus `at` (default: the device's present time); gives it.
    std::chrono::milliseconds learn(const QDateTime& serverTime, std::optional<QDateTime> at = std::nullopt);
    // The device time plus the offset.
    QDateTime onServer(const QDateTime& deviceTime) const;
    // The server's present time: onServer of the device's present time.
    QDateTime serverNow() const;
    std::chrono::milliseconds offset() const { return _offset; }

    // The response hook's lesson: learns from a Date header value (at = now) when it parses;
    // gives the new offset, or nothing (offset unchanged).
    std::optional<std::chrono::milliseconds> learnFromDateHeader(const QByteArray& headerValue);

private:
    Clock& clock() const { return _clock ? *_clock : Clock::instance(); }

    Clock* _clock;
    std::chrono::milliseconds _offset{0};
};

} // namespace qm
