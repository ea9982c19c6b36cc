#include "app/features/question_sufficiency/sufficiency_text.h"

#include "app/core/common/time_labels.h"
#include "app/core/vetting/course_label.h"
#include "format/qm_format.h"

#include <QStringList>

#include <algorithm>

namespace qm {

QString SufficiencyText::count(qint64 n) { return formatNumber(n); }

QString SufficiencyText::plural(qint64 n, const QString& word)
{
    return count(n) + QStringLiteral(" ") + word + (n == 1 ? QString() : QStringLiteral("s"));
}

QString SufficiencyText::workedOut(const std::optional<qm::api::Instant>& at, const QDateTime& now)
{
    if (!at) return QStringLiteral("not worked out yet: the first count runs within the hour");
    const QDateTime when = at->toQDateTime().toLocalTime();
    const qint64 seconds = when.secsTo(now);
    const qint64 minutes = seconds / 60;
    if (seconds < 60) return QStringLiteral("worked out just now");
    if (minutes < 60)
        return QStringLiteral("worked out ") + plural(minutes, QStringLiteral("minute")) +
                                                      QStringLiteral(" ago");
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QStringLiteral("worked out ") + plural(hours, QStringLiteral("hour")) + QStringLiteral(" ago");
    return QStringLiteral("worked out on ") + TimeLabels::pattern(when, QStringLiteral("d MMM"));
}

QString SufficiencyText::courseLabel(const std::optional<QString>& code, const std::optional<QString>& title)
{
    // The same one-line label as the quality queues give a course.
    return vettingCourseLabel(code, title);
}

QString SufficiencyText::stillNeeded(qint64 easy, qint64 medium, qint64 hard)
{
    QStringList parts;
    if (easy > 0) parts << count(easy) + QStringLiteral(" easy");
    if (medium > 0) parts << count(medium) + QStringLiteral(" medium");
    if (hard > 0) parts << count(hard) + QStringLiteral(" hard");
    return parts.join(QStringLiteral(", "));
}

QString SufficiencyText::readiness(std::optional<bool> ready, const std::optional<QString>& weakest)
{
    if (ready.value_or(false) || !weakest) return QStringLiteral("Ready");
    if (*weakest == QLatin1String("QUANTITY")) return QStringLiteral("Short on questions");
    if (*weakest == QLatin1String("DIFFICULTY")) return QStringLiteral("Short on difficulty mix");
    if (*weakest == QLatin1String("VETTING")) return QStringLiteral("Short on vetting");
    return QStringLiteral("Short");
}

int SufficiencyText::towards(qint64 pct, qint64 target)
{
    if (target <= 0) return 100;
    return int(std::clamp<qint64>(pct * 100 / target, 0, 100));
}

QMScoreTone SufficiencyText::weakestTone(qint64 quantityPct, qint64 difficultyPct, qint64 vettedPct,
                                         std::optional<bool> ready, const std::optional<QString>& weakest)
{
    if (ready.value_or(false) || !weakest) return QMScoreTone::good;
    qint64 measure = 0;
    if (*weakest == QLatin1String("QUANTITY"))
        measure = quantityPct;
    else if (*weakest == QLatin1String("DIFFICULTY"))
        measure = difficultyPct;
    else
        measure = towards(vettedPct, 80); // the list's target is always 80 %
    return measure >= 60 ? QMScoreTone::fair : QMScoreTone::poor;
}

QColor SufficiencyText::toneText(QMScoreTone tone, Brightness brightness)
{
    return QMScoreToneColors::text(tone, brightness);
}

QMScoreTone SufficiencyText::toneOf(qint64 score)
{
    if (score < 60) return QMScoreTone::poor;
    if (score < 90) return QMScoreTone::fair;
    return QMScoreTone::good;
}

} // namespace qm
