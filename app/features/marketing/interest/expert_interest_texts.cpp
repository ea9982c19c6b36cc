#include "app/features/marketing/interest/expert_interest_texts.h"

#include "app/core/common/time_labels.h"

#include <QLocale>

namespace qm {

QString interestStatusLabel(const QString& status)
{
    if (status == QLatin1String("NEW")) return QStringLiteral("New");
    if (status == QLatin1String("CONTACTED")) return QStringLiteral("Contacted");
    if (status == QLatin1String("ACCEPTED")) return QStringLiteral("Accepted");
    if (status == QLatin1String("DECLINED")) return QStringLiteral("Declined");
    if (status == QLatin1String("SPAM")) return QStringLiteral("Spam");
    return status;
}

const QStringList& interestStatuses()
{
    static const QStringList statuses{QStringLiteral("NEW"),
        QStringLiteral("CONTACTED"), QStringLiteral("ACCEPTED"), QStringLiteral("DECLINED"),
                                                                                QStringLiteral("SPAM")};
    return statuses;
}

QString interestRoleWording(const ExpertInterest& entry)
{
    if (entry.wantsTutor && entry.wantsSme) return QStringLiteral("Either");
    if (entry.wantsSme) return QStringLiteral("SME");
    return QStringLiteral("Tutor");
}

QString relativeTime(const QDateTime& moment, const QDateTime& now)
{
    const qint64 seconds = moment.secsTo(now);
    if (seconds < 60) return QStringLiteral("just now");
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return minutes == 1 ? QStringLiteral("1 minute ago") : QStringLiteral("%1 minutes ago").arg(minutes);
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return hours == 1 ? QStringLiteral("1 hour ago") : QStringLiteral("%1 hours ago").arg(hours);
    const QDate today = now.toLocalTime().date();
    const QDate day = moment.toLocalTime().date();
    const qint64 days = day.daysTo(today);
    if (days <= 1) return QStringLiteral("yesterday");
    if (days < 7) return QStringLiteral("%1 days ago").arg(days);
    return TimeLabels::pattern(moment, QStringLiteral("d MMM y"));
}

QString pagerLine(qint64 first, qint64 last, qint64 total, bool hasPrevious, bool hasNext)
{
    const QLocale locale;
    const QString of = QStringLiteral(" of ") + locale.toString(total);
    if (hasPrevious || hasNext)
        return locale.toString(first) + QStringLiteral("–") + locale.toString(last) + of;
    return locale.toString(total) + of;
}

QStringList interestListTags(const ExpertInterest& entry)
{
    QStringList tags;
    for (const InterestNamed& course : entry.courses) {
        QString tag = course.code && !course.code->isEmpty() ? *course.code : course.name;
        if (!course.open) tag += QStringLiteral(" · closed");
        tags << tag;
    }
    for (const InterestNamed& discipline : entry.disciplines)
        tags << discipline.name + (discipline.open ? QStringLiteral(" (SME)") : QStringLiteral(" · closed"));
    return tags;
}

} // namespace qm
