#include "app/core/common/time_labels.h"

#include <QDate>
#include <QTime>

namespace qm {

namespace {

constexpr qint64 kSecondsPerMinute = 60;
constexpr qint64 kMillisPerSecond = 1000;
constexpr qint64 kLastWeekdayOffset = 6; // days ahead still worded by their weekday

} // namespace

void installDefaultLocale() { QLocale::setDefault(TimeLabels::locale()); }

QLocale TimeLabels::locale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

QString TimeLabels::waitSeconds(qint64 seconds)
{
    if (seconds >= kSecondsPerMinute) {
        const qint64 minutes = (seconds + kSecondsPerMinute - 1) / kSecondsPerMinute;
        return QString::number(minutes) + QStringLiteral(" min");
    }
    return QString::number(seconds < 1 ? 1 : seconds) + QStringLiteral(" s");
}

QString TimeLabels::wait(const QDateTime& until, const QDateTime& now)
{
    const qint64 ms = now.msecsTo(until);
    const qint64 seconds = ms <= kMillisPerSecond ? 1 : (ms + kMillisPerSecond - 1) / kMillisPerSecond;
    return waitSeconds(seconds);
}

QString TimeLabels::clock(const QDateTime& time)
{
    const QTime t = time.toLocalTime().time();
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QString::number(hour) + QLatin1Char(':') +
           QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0')) +
                          (t.hour() < 12 ? QStringLiteral(" am") : QStringLiteral(" pm"));
}

QString TimeLabels::dateTime(const QDateTime& time, const QDateTime& now)
{
    const QDate day = time.toLocalTime().date();
    QString text =
        QString::number(day.day()) + QLatin1Char(' ') + locale().monthName(day.month(), QLocale::ShortFormat);
    if (day.year() != now.toLocalTime().date().year()) text += QLatin1Char(' ') + QString::number(day.year());
    return text + QStringLiteral(", ") + clock(time);
}

QString TimeLabels::when(const QDateTime& time, const QDateTime& now)
{
    const QDate day = time.toLocalTime().date();
    const qint64 days = now.toLocalTime().date().daysTo(day);
    if (days == 0) return clock(time);
    if (days == 1) return QStringLiteral("tomorrow ") + clock(time);
    if (days >= 2 && days <= kLastWeekdayOffset)
        return locale().dayName(day.dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ') + clock(time);
    return dateTime(time, now);
}

} // namespace qm
