#include "app/core/common/time_labels.h"

#include <QDate>
#include <QTime>

namespace qm {

namespace {

constexpr qint64 kSecondsPerMinute = 60;
constexpr qint64 kMillisPerSecond = 1000;
constexpr qint64 kLastWeekdayOffset = 6; // days ahead still worded by their weekday
constexpr qsizetype kIsoDayLength = 10;   // "2026-12-17"

QString dayAndMonth(const QDate& date)
{
    return QString::number(date.day()) + QLatin1Char(' ') +
           TimeLabels::locale().monthName(date.month(), QLocale::ShortFormat);
}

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

QString TimeLabels::clock(const QDateTime& time) { return clock(time.toLocalTime().time()); }

QString TimeLabels::clock(const QTime& t)
{
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QString::number(hour) + QLatin1Char(':') +
           QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0')) +
                          (t.hour() < 12 ? QStringLiteral(" am") : QStringLiteral(" pm"));
}

QString TimeLabels::hour(int hour)
{
    const int onDial = hour % 12 == 0 ? 12 : hour % 12;
    return QString::number(onDial) + (hour % 24 < 12 ? QStringLiteral(" am") : QStringLiteral(" pm"));
}

QString TimeLabels::day(const QDate& date, const QDateTime& now)
{
    if (!date.isValid()) return {};
    QString text = dayAndMonth(date);
    if (date.year() != now.toLocalTime().date().year()) text += QLatin1Char(' ') + QString::number(date.year());
    return text;
}

QString TimeLabels::day(const QDateTime& time, const QDateTime& now)
{
    if (!time.isValid()) return {};
    return day(time.toLocalTime().date(), now);
}

QString TimeLabels::day(const QString& isoDay, const QDateTime& now)
{
    const QString text = isoDay.trimmed();
    if (text.size() == kIsoDayLength) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid()) return day(date, now);
    }
    QDateTime instant = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!instant.isValid()) instant = QDateTime::fromString(text, Qt::ISODate);
    if (instant.isValid()) return day(instant, now);
    return isoDay;
}

QString TimeLabels::dayRange(const QDate& first, const QDate& last, const QDateTime& now)
{
    if (!first.isValid() || !last.isValid()) return day(first.isValid() ? first : last, now);
    if (first == last) return day(first, now);
    const int thisYear = now.toLocalTime().date().year();
    const QString dash = QStringLiteral("\u2013");
    if (first.year() != last.year())
        return dayAndMonth(first) + QLatin1Char(' ') + QString::number(first.year()) + QLatin1Char(' ') + dash +
               QLatin1Char(' ') + dayAndMonth(last) + QLatin1Char(' ') + QString::number(last.year());
    const QString year = last.year() == thisYear ? QString() : QLatin1Char(' ') + QString::number(last.year());
    if (first.month() == last.month())
        return QString::number(first.day()) + dash + dayAndMonth(last) + year;
    return dayAndMonth(first) + QLatin1Char(' ') + dash + QLatin1Char(' ') + dayAndMonth(last) + year;
}

QString TimeLabels::dateTime(const QDateTime& time, const QDateTime& now)
{
    return day(time, now) + QStringLiteral(", ") + clock(time);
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

namespace {

// The common date-pattern letters in QLocale's: a weekday is E (EEE short, EEEE long) there
// and d (ddd, dddd) here, a lone y is the whole year, and a is the AM/PM marker; the other
// letters and quoted text read the same in both.
QString qtPattern(const QString& format)
{
    QString out;
    out.reserve(format.size() + 4);
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? format.size() : end + 1;
            out += format.mid(i, stop - i);
            i = stop;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('E')) {
            out += run >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
        } else if (c == QLatin1Char('y')) {
            out += run == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else if (c == QLatin1Char('a')) {
            out += QStringLiteral("AP");
        } else {
            out += format.mid(i, run);
        }
        i += run;
    }
    return out;
}

} // namespace

QString TimeLabels::pattern(const QDateTime& time, const QString& format)
{
    if (!time.isValid()) return {};
    return locale().toString(time.toLocalTime(), qtPattern(format));
}

QString TimeLabels::pattern(const QDate& day, const QString& format)
{
    if (!day.isValid()) return {};
    return locale().toString(day, qtPattern(format));
}

} // namespace qm
