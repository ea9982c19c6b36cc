#include "app/core/flash/today_flash.h"

namespace qm::flash {

namespace {

const QString kTodayFlashDot = QStringLiteral(" \u00B7 ");
constexpr qint64 kTodayFlashStreakFrom = 2;

} // namespace

QString todayFlashHeading(const std::optional<qm::api::FlashTodayDto>& today)
{
    const qint64 done = today ? today->done.value_or(0) : 0;
    const qint64 subjects = today ? today->subjects.value_or(0) : 0;
    return QStringLiteral("Today's Flash: %1 of %2 done").arg(done).arg(subjects);
}

QString flashCourseLabel(const std::optional<QString>& code, const std::optional<QString>& title)
{
    QString name = title ? title->trimmed() : QString();
    if (name.isEmpty()) name = courseFallbackName;
    const QString c = code ? code->trimmed() : QString();
    if (c.isEmpty()) return name;
    return c + kTodayFlashDot + name;
}

QString todayFlashLine(const std::optional<qm::api::FlashTodayDto>& today, std::optional<qint64> streakDays)
{
    const qint64 subjects = today ? today->subjects.value_or(0) : 0;
    const qint64 done = today ? today->done.value_or(0) : 0;
    const qint64 left = subjects - done;
    QString text = left < 1 ? QStringLiteral("All done for today")
                            : QStringLiteral("%1 %2 left").arg(left).arg(
                                  left == 1 ? QStringLiteral("course") : QStringLiteral("courses"));
    const qint64 streak = streakDays.value_or(0);
    if (streak < kTodayFlashStreakFrom) return text;
    return text + kTodayFlashDot + QStringLiteral("%1 days in a row").arg(streak);
}

} // namespace qm::flash
