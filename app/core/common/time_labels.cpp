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

// A run of one pattern letter: the number, padded with zeros to the run's length when the run
// is two letters or more.
QString patternNumber(int value, qsizetype run)
{
    return QStringLiteral("%1").arg(value, run >= 2 ? int(run) : 1, 10, QLatin1Char('0'));
}

// The common date-pattern letters, worded in English: E (1 to 3) a short weekday and EEEE a
// long one; d and dd the day; M and MM the month's number, MMM its short name and MMMM its long
// one; yy the year's last two digits and any other run the whole year; H and HH the hour on a
// 24-hour clock, h and hh on a 12-hour one; m and mm the minute; s and ss the second; a AM or
// PM. Text between single quotes is copied as it stands, two single quotes are one, and any
// other character is copied too. "j" and "jm" alone are the locale's hour and hour-and-minute.
QString patternText(const QDate& date, const QTime& time, const QString& given)
{
    const QString format =
        given == u"j" ? QStringLiteral("h a") : given == u"jm" ? QStringLiteral("h:mm a") : given;
    const QLocale english = TimeLabels::locale();
    const QString marker = time.hour() >= 12 ? QStringLiteral("PM") : QStringLiteral("AM");
    const int twelve = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            if (j < format.size() && format.at(j) == c) {
                out += c;
                i = j + 1;
                continue;
            }
            for (; j < format.size(); ++j) {
                if (format.at(j) != c) {
                    out += format.at(j);
                } else if (j + 1 < format.size() && format.at(j + 1) == c) {
                    out += c;
                    ++j;
                } else {
                    break;
                }
            }
            i = j + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        switch (c.unicode()) {
        case 'E':
            out += english.dayName(date.dayOfWeek(), run >= 4 ? QLocale::LongFormat : QLocale::ShortFormat);
            break;
        case 'd':
            out += patternNumber(date.day(), run);
            break;
        case 'M':
        case 'L':
            if (run >= 3)
                out += english.monthName(date.month(), run >= 4 ? QLocale::LongFormat : QLocale::ShortFormat);
            else
                out += patternNumber(date.month(), run);
            break;
        case 'y':
            out += run == 2 ? patternNumber(date.year() % 100, 2) : patternNumber(date.year(), run);
            break;
        case 'H':
            out += patternNumber(time.hour(), run);
            break;
        case 'h':
            out += patternNumber(twelve, run);
            break;
        case 'm':
            out += patternNumber(time.minute(), run);
            break;
        case 's':
            out += patternNumber(time.second(), run);
            break;
        case 'a':
            out += marker;
            break;
        default:
            out += format.mid(i, run);
            break;
        }
        i += run;
    }
    return out;
}

} // namespace

QString TimeLabels::pattern(const QDateTime& time, const QString& format)
{
    if (!time.isValid()) return {};
    const QDateTime local = time.toLocalTime();
    return patternText(local.date(), local.time(), format);
}

QString TimeLabels::pattern(const QDate& day, const QString& format)
{
    if (!day.isValid()) return {};
    return patternText(day, QTime(0, 0), format);
}

QString TimeLabels::pattern(const QDate& day, const QTime& time, const QString& format)
{
    if (!day.isValid() || !time.isValid()) return {};
    return patternText(day, time, format);
}

QString TimeLabels::pattern(const QTime& time, const QString& format)
{
    if (!time.isValid()) return {};
    return patternText(QDate(2000, 1, 1), time, format);
}

} // namespace qm
