#include "app/core/chat/chat_control.h"

#include "app/core/common/time_labels.h"

#include <QRegularExpression>
#include <QStringList>

#include <limits>

namespace qm {

namespace {

bool isSet(const std::optional<bool>& flag) { return flag.value_or(false); }

const QRegularExpression& wordUnit()
{
    static const QRegularExpression pattern(QStringLiteral("^[\\p{L}\\p{Nd}_]$"),
                                                           QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool zonesLoaded = false;

} // namespace

bool ComposerState::closed() const
{
    switch (mode) {
    case ComposerMode::suspended:
    case ComposerMode::paused:
    case ComposerMode::announcements:
    case ComposerMode::quietHours:
    case ComposerMode::muted:
        return true;
    default:
        return false;
    }
}

bool ComposerState::mayPost() const
{
    return !closed() && mode != ComposerMode::slowMode && mode != ComposerMode::archived;
}

ComposerState ComposerState::derive(bool archived, const std::optional<qm::api::ChatControlDto>& control,
                                    const QDateTime& now, const std::optional<QDateTime>& slowUntil,
                                    const std::optional<qm::api::ViewerStandingDto>& standing)
{
    ComposerState state;
    if (archived) {
        state.mode = ComposerMode::archived;
        return state;
    }
    const QString posting = control ? control->posting.value_or(QString()) : QString();
    const bool known = standing.has_value();
    const bool moderator = known && isSet(standing->moderator);
    const bool staff = known && isSet(standing->staff);
    if (known && isSet(standing->suspended)) {
        const auto until =
            standing->suspendedUntil ? std::optional(standing->suspendedUntil->toQDateTime()) : std::nullopt;
        if (!until || *until > now) {
            state.mode = ComposerMode::suspended;
            state.message =
                until ? QStringLiteral("You are suspended from chat until ") + TimeLabels::when(*until, now) +
                                       QStringLiteral(".")
                                       : QStringLiteral("You are suspended from chat until it is lifted.");
            state.actionId = standing->suspensionActionId;
            return state;
        }
    }
    if (posting == QLatin1String("NOBODY")) {
        state.mode = ComposerMode::paused;
        state.message = QStringLiteral("Paused by staff. You can read, but no one can post right now.");
        return state;
    }
    if (posting == QLatin1String("MODERATORS_ONLY") && known && !moderator) {
        state.mode = ComposerMode::announcements;
        state.message = QStringLiteral("Announcements only — only staff and the coordinator can post.");
        return state;
    }
    const auto quietEnd = ChatControl::quietUntil(control, now);
    if (quietEnd && known && !staff) {
        state.mode = ComposerMode::quietHours;
        state.message = QStringLiteral("Chat is closed until ") + ChatControl::quietEndLabel(*quietEnd) +
                                       QStringLiteral(".");
        return state;
    }
    if (known && isSet(standing->muted)) {
        const auto until =
            standing->mutedUntil ? std::optional(standing->mutedUntil->toQDateTime()) : std::nullopt;
        if (!until || *until > now) {
            state.mode = ComposerMode::muted;
            state.message =
                until ? QStringLiteral("You are muted here until ") + TimeLabels::when(*until, now) +
                                       QStringLiteral(".")
                                       : QStringLiteral("You are muted here until a moderator lifts it.");
            state.actionId = standing->muteActionId;
            return state;
        }
    }
    if (slowUntil && *slowUntil > now && !moderator) {
        state.mode = ComposerMode::slowMode;
        state.until = slowUntil;
        return state;
    }
    if (posting == QLatin1String("MODERATORS_ONLY") && moderator) {
        state.note = QStringLiteral("Announcements only. You can still post here.");
        return state;
    }
    if (quietEnd && staff) {
        state.note = QStringLiteral("Quiet hours until ") + ChatControl::quietEndLabel(*quietEnd) +
                                    QStringLiteral(": students can't post, and no one's phone will buzz.");
        return state;
    }
    return state;
}

bool ComposerState::dependsOnTime(const std::optional<qm::api::ChatControlDto>& control,
                                  const std::optional<qm::api::ViewerStandingDto>& standing)
{
    if (control && control->quietStart && !control->quietStart->isEmpty()) return true;
    return standing && (standing->mutedUntil || standing->suspendedUntil);
}

std::optional<int> ChatControl::secondsOfDay(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) return std::nullopt;
    const QStringList parts = text->split(QLatin1Char(':'));
    if (parts.size() < 2) return std::nullopt;
    bool okHour = false;
    bool okMinute = false;
    bool okSecond = true;
    const int hour = parts[0].toInt(&okHour);
    const int minute = parts[1].toInt(&okMinute);
    int second = 0;
    if (parts.size() > 2) second = parts[2].section(QLatin1Char('.'), 0, 0).toInt(&okSecond);
    if (!okHour || !okMinute || !okSecond) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
    // The second counts as written, past 59 too: "07:00:75" is 07:01:15.
    const qint64 total = qint64(hour) * 3600 + minute * 60 + second;
    if (total < std::numeric_limits<int>::min() || total > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(total);
}

std::function<bool()>& ChatControl::loadZones()
{
    static std::function<bool()> loader = [] { return !QTimeZone::availableTimeZoneIds().isEmpty(); };
    return loader;
}

std::optional<QTimeZone> ChatControl::zone(const std::optional<QString>& name)
{
    try {
        if (!zonesLoaded) {
            if (!loadZones()()) return std::nullopt;
            zonesLoaded = true;
        }
    } catch (...) {
        return std::nullopt;
    }
    const QString id = name && !name->isEmpty() ? *name : defaultZone;
    QTimeZone zone(id.toUtf8());
    if (!zone.isValid()) return std::nullopt;
    return zone;
}

QString ChatControl::zoneCity(const QString& name)
{
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    QString city = slash < 0 ? name : name.mid(slash + 1);
    return city.replace(QLatin1Char('_'), QLatin1Char(' '));
}

std::optional<QDateTime> ChatControl::quietUntil(const std::optional<qm::api::ChatControlDto>& control,
                                                 const QDateTime& now)
{
    if (!control) return std::nullopt;
    const auto start = secondsOfDay(control->quietStart);
    const auto end = secondsOfDay(control->quietEnd);
    if (!start || !end || *start == *end) return std::nullopt;
    const auto tz = zone(control->quietTimezone);
    const QDateTime local = tz ? now.toTimeZone(*tz) : now.toLocalTime();
    const QTime time = local.time();
    const int t = time.hour() * 3600 + time.minute() * 60 + time.second();
    bool quiet = false;
    bool nextDay = false;
    if (*start < *end) {
        quiet = *start <= t && t < *end;
    } else {
        quiet = t >= *start || t < *end;
        nextDay = t >= *start;
    }
    if (!quiet) return std::nullopt;
    // An end whose seconds carry it past midnight (or before it) falls on that other day.
    constexpr int daySeconds = 24 * 3600;
    const int dayShift = *end >= 0 ? *end / daySeconds : -((-*end + daySeconds - 1) / daySeconds);
    const int endOfDay = *end - dayShift * daySeconds;
    const QDate day = local.date().addDays((nextDay ? 1 : 0) + dayShift);
    const QTime at(endOfDay / 3600, endOfDay % 3600 / 60, endOfDay % 60);
    return tz ? QDateTime(day, at, *tz) : QDateTime(day, at);
}

QString ChatControl::quietEndLabel(const QDateTime& time)
{
    // The zone's own wall clock: the label names the zone's time, not the device's.
    const QDateTime wall = time.timeSpec() == Qt::TimeZone ? QDateTime(time.date(), time.time()) : time;
    QString label = TimeLabels::clock(wall);
    if (time.timeSpec() == Qt::TimeZone) {
        const QTimeZone tz = time.timeZone();
        const int deviceOffset = time.toLocalTime().offsetFromUtc();
        if (deviceOffset != tz.offsetFromUtc(time))
            label += QStringLiteral(" (") + zoneCity(QString::fromUtf8(tz.id())) + QStringLiteral(" time)");
    }
    return label;
}

bool tagsAdmin(const QString& text)
{
    int from = 0;
    while (from < text.size() && text.at(from).unicode() <= 32)
        ++from;
    const QString rest = text.mid(from).toLower();
    static const QString tag = QStringLiteral("@admin");
    if (!rest.startsWith(tag)) return false;
    if (rest.size() == tag.size()) return true;
    return !wordUnit().match(rest.mid(tag.size(), 1)).hasMatch();
}

QString ChatControl::wireTime(int hour, int minute)
{
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QString ChatControl::slowModeLabel(std::optional<qint64> seconds)
{
    if (!seconds || *seconds == 0) return QStringLiteral("Off");
    if (*seconds % 60 == 0) return QString::number(*seconds / 60) + QStringLiteral(" min");
    return QString::number(*seconds) + QStringLiteral(" s");
}

std::optional<QString> ChatControl::timeLabel(const std::optional<QString>& text)
{
    const auto seconds = secondsOfDay(text);
    if (!seconds) return std::nullopt;
    const QTime time(*seconds / 3600, (*seconds % 3600) / 60);
    return TimeLabels::clock(QDateTime(QDate(2000, 1, 1), time, Qt::LocalTime));
}

QString ChatControl::describeChange(const qm::api::ChatControlChangeDto& change)
{
    QString actor = change.byName.value_or(QString()).trimmed();
    if (actor.isEmpty()) actor = QStringLiteral("Someone");
    const QString field = change.field.value_or(QString());
    QString label;
    if (!change.field) {
        label = QStringLiteral("a setting");
    } else if (field == QLatin1String("posting")) {
        label = QStringLiteral("Who may post");
    } else if (field == QLatin1String("slowModeSeconds")) {
        label = QStringLiteral("Slow mode");
    } else if (field == QLatin1String("quietStart")) {
        label = QStringLiteral("Quiet hours start");
    } else if (field == QLatin1String("quietEnd")) {
        label = QStringLiteral("Quiet hours end");
    } else if (field == QLatin1String("quietTimezone")) {
        label = QStringLiteral("Quiet hours time zone");
    } else {
        label = field;
    }
    const QString value = change.newValue.value_or(QString());
    if (value.isEmpty()) return actor + QStringLiteral(" cleared ") + label;
    QString worded = value;
    if (field == QLatin1String("posting")) {
        if (value == QLatin1String("MODERATORS_ONLY")) {
            worded = QStringLiteral("Announcements only");
        } else if (value == QLatin1String("NOBODY")) {
            worded = QStringLiteral("Paused");
        } else {
            worded = QStringLiteral("Everyone");
        }
    } else if (field == QLatin1String("slowModeSeconds")) {
        bool whole = false;
        const qint64 seconds = value.toLongLong(&whole);
        worded = whole ? slowModeLabel(seconds) : QStringLiteral("Off");
    } else if (field == QLatin1String("quietStart") || field == QLatin1String("quietEnd")) {
        worded = timeLabel(value).value_or(value);
    }
    return actor + QStringLiteral(" set ") + label + QStringLiteral(" to ") + worded;
}

} // namespace qm
