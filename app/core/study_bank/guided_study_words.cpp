#include "app/core/study_bank/guided_study_words.h"

#include "app/core/common/time_labels.h"
#include "app/core/study_bank/exam_paper_label.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace qm {

QString studyDateText(const qm::api::Date& date)
{
    // Year, month and day joined by hyphens, month and day in two digits (2025-03-07).
    return TimeLabels::pattern(QDate(date.year, date.month, date.day), QStringLiteral("yyyy-MM-dd"));
}

QDate studyQDate(const qm::api::Date& date) { return QDate(date.year, date.month, date.day); }

QString studyNumberText(const qm::api::Number& number)
{
    if (number.isInteger()) return QString::number(number.toInteger());
    const double value = number.toDouble();
    // A fraction to one decimal, as the plan's pages write every percentage: a score worked out
    // as 200/3 reads 66.7, never 66.66666666666667; a whole one keeps its ".0" (80.0).
    if (std::isfinite(value) && std::abs(value) < 1e15)
        return QString::number(std::round(value * 10) / 10, 'f', 1);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString studyFloorPercent(double value)
{
    return QString::number(qint64(std::floor(value))) + QLatin1Char('%');
}

std::optional<qint64> studyDaysLeft(QDate today, const std::optional<qm::api::Date>& end)
{
    if (!end) return std::nullopt;
    const QDate last = studyQDate(*end);
    if (!last.isValid() || !today.isValid()) return std::nullopt;
    return today.daysTo(last);
}

QString studyDaysLeftText(qint64 days)
{
    if (days < 0) return QStringLiteral("End date has passed");
    return QString::number(days) + QStringLiteral(" days left");
}

std::vector<qm::api::StudyPlanItemDto> studyIncludedItems(const qm::api::StudyPlanDto& plan)
{
    std::vector<qm::api::StudyPlanItemDto> shown;
    for (const auto& item : plan.items.value_or(std::vector<qm::api::StudyPlanItemDto>{}))
        if (item.included.value_or(true)) shown.push_back(item);
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return a.position.value_or(0) < b.position.value_or(0);
    });
    return shown;
}

QString studyLockedReason(const qm::api::StudyPlanDto& plan,
                          const std::vector<qm::api::StudyPlanItemDto>& included,
                          const qm::api::StudyPlanItemDto& item)
{
    if (plan.pacing.value_or(QString()) == QStringLiteral("CALENDAR")) {
        if (!item.windowStartDate) return QStringLiteral("Not open yet.");
        return QStringLiteral("Opens ") + studyDateText(*item.windowStartDate) +
                              QStringLiteral(", with the rest of the cohort.");
    }
    std::optional<std::size_t> at;
    for (std::size_t i = 0; i < included.size(); ++i)
        if (included[i].itemId == item.itemId) {
            at = i;
            break;
        }
    if (!at || *at == 0) return QStringLiteral("Locked.");
    const QString before = included[*at - 1].scopeTitle.value_or(QStringLiteral("the previous topic"));
    return QStringLiteral("Locked until \"") + before + QStringLiteral("\" is passed.");
}

bool studyIsOffTrack(const std::vector<qm::api::StudyPlanItemDto>& included, QDate today)
{
    for (const auto& item : included) {
        if (item.progressStatus.value_or(QString()) == QStringLiteral("PASSED")) continue;
        return item.windowEndDate && studyQDate(*item.windowEndDate) < today;
    }
    return false;
}

QSet<QString> studyTopicsWithoutGate(const std::optional<qm::api::PlanReadinessDto>& readiness)
{
    QSet<QString> ids;
    if (!readiness) return ids;
    for (const auto& item : readiness->items.value_or(std::vector<qm::api::ItemReadinessDto>{}))
        if (item.availableQuestions && *item.availableQuestions <= 0 && item.itemId) ids.insert(*item.itemId);
    return ids;
}

std::optional<QString> gateRemarkLine(const qm::api::StudyPlanItemDto& item)
{
    if (!item.remarkChange) return std::nullopt;
    const auto& remark = *item.remarkChange;
    QString score;
    if (remark.newPercent) {
        score = QStringLiteral("best score ") + studyFloorPercent(*remark.newPercent);
        if (remark.previousPercent)
            score += QStringLiteral(" (was ") + studyFloorPercent(*remark.previousPercent) + QLatin1Char(')');
    }
    if (item.progressStatus.value_or(QString()) == QStringLiteral("PASSED")) {
        if (score.isEmpty()) return QStringLiteral("You passed this after a corrected answer.");
        return QStringLiteral("You passed this after a corrected answer: ") + score + QLatin1Char('.');
    }
    QString line = score.isEmpty() ? QStringLiteral("Re-marked") : score.left(1).toUpper() + score.mid(1);
    line += QStringLiteral(" after a corrected answer");
    if (item.effectivePassMarkPct)
        line += QStringLiteral("; the pass is ") + studyFloorPercent(item.effectivePassMarkPct->toDouble());
    return line + QStringLiteral(". Anything it opened stays open.");
}

QString studyCapstoneAvailability(const qm::api::StudyPlanDto& plan)
{
    return plan.capstoneAvailability.value_or(QStringLiteral("AUTO"));
}

QString studyCapstoneBlurb(const qm::api::StudyPlanDto& plan)
{
    QString text;
    if (plan.capstonePaper) {
        const auto& paper = *plan.capstonePaper;
        text = QStringLiteral("Set like ") +
                              examPaperLabel(paper.formatName, paper.paperName, paper.durationMinutes) +
                              QLatin1Char('.');
    } else {
        text = QString::number(plan.capstoneQuestionCount.value_or(50)) +
               QStringLiteral(" questions, covering the whole course.");
    }
    const QString availability = studyCapstoneAvailability(plan);
    const auto& enrolment = plan.myEnrollment;
    if (availability == QStringLiteral("CLOSED"))
        return text + QStringLiteral(" Closed by your tutor for now.");
    if (enrolment && enrolment->capstoneUnlocked.value_or(false))
        return text + (availability == QStringLiteral("OPEN")
                       ? QStringLiteral(" Opened by your tutor. Ready when you are.")
                       : QStringLiteral(" Ready when you are."));
    if (availability == QStringLiteral("OPEN") && !enrolment)
        return text + QStringLiteral(" Open to every member.");
    if (!enrolment || !enrolment->capstoneOpensOn)
        return text + QStringLiteral(" Opens once every topic is passed.");
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto& opens = *enrolment->capstoneOpensOn;
    const QString month =
        opens.month >= 1 && opens.month <= 12 ? QString::fromLatin1(months[opens.month - 1]) : QString();
    return text + QStringLiteral(" Opens once every topic is passed, or on ") + QString::number(opens.day) +
                                 QLatin1Char(' ') + month + QStringLiteral(" \u2014 whichever comes first.");
}

} // namespace qm
