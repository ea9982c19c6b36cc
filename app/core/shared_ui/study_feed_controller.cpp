#include "app/core/shared_ui/study_feed_controller.h"

#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/study_bank/guided_study_service.h"
#include "app/core/study_bank/guided_study_words.h"

#include <QLoggingCategory>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcStudyFeed, "StudyFeedController")
}

std::optional<StudyFeedEntry> StudyFeedEntry::from(const qm::api::StudyEnrollmentDto& enrolment)
{
    if (!enrolment.planId) return std::nullopt;
    StudyFeedEntry entry;
    entry.planId = *enrolment.planId;
    entry.title = enrolment.courseTitle.value_or(QStringLiteral("Course"));
    entry.topicCount = enrolment.topicCount.value_or(0);
    entry.passedCount = enrolment.passedCount.value_or(0);
    entry.onTrack = enrolment.onTrack.value_or(true);
    entry.nextDueDate = enrolment.nextDueDate;
    entry.nextTopicTitle = enrolment.nextTopicTitle;
    return entry;
}

QString StudyFeedEntry::progressLabel() const
{
    return QStringLiteral("Topic ") + QString::number(passedCount) +
                          QStringLiteral(" of ") + QString::number(topicCount);
}

QString StudyFeedEntry::dueLine() const
{
    if (!nextDueDate) return {};
    const QString date = studyDateText(*nextDueDate);
    if (nextTopicTitle) return *nextTopicTitle + QStringLiteral(" due ") + date;
    return QStringLiteral("Due ") + date;
}

QString StudyFeedEntry::spokenSummary() const
{
    return title + QStringLiteral(", ") + QString::number(passedCount) +
                                  QStringLiteral(" of ") + QString::number(topicCount) +
                                                 QStringLiteral(" topics passed, ") +
                                                                (onTrack ? QStringLiteral("On track")
                                                                         : QStringLiteral("Behind schedule"));
}

StudyFeedController::StudyFeedController(Deps deps)
    : feed(
          *this, [this](CachePolicy policy) { return fetch(policy); }, deps.clock),
      error([this]() -> std::optional<QString> {
          if (feed().error) return failureSentence;
          return std::nullopt;
      }),
      _deps(std::move(deps))
{}

void StudyFeedController::onInit()
{
    feed.watchResumes(nullptr, [this] { onShown(); });
    // Follows the stored switches: the section comes (and loads) when the switch turns on.
    autorun(lifetime(), [this] {
        const bool nowOn = _deps.flags && _deps.flags->isEnabled(switches::guidedStudy);
        untracked([this, nowOn] { applySwitch(nowOn); });
    });
}

bool StudyFeedController::readSwitch()
{
    const bool nowOn = _deps.flags && _deps.flags->isEnabled(switches::guidedStudy);
    applySwitch(nowOn);
    return nowOn;
}

void StudyFeedController::applySwitch(bool nowOn)
{
    const bool wasOn = on.peek();
    on.set(nowOn);
    if (nowOn && !wasOn) load();
}

void StudyFeedController::onShown()
{
    if (readSwitch()) feed.onShown();
}

void StudyFeedController::load()
{
    if (!on.peek()) return;
    launch(loadJob(), QStringLiteral("study feed"));
}

Job<> StudyFeedController::loadJob()
{
    auto running = feed.load();
    co_await std::move(running);
    if (const auto& failure = feed.peek().error)
        qCWarning(lcStudyFeed).noquote() << "Failed to load study feed:" << failure->message;
}

QCoro::Task<std::vector<StudyFeedEntry>> StudyFeedController::fetch(CachePolicy policy)
{
    auto service = _deps.service;
    auto enrolments = co_await service->myEnrollments(policy);
    std::vector<StudyFeedEntry> entries;
    for (const auto& enrolment : enrolments) {
        if (enrolment.status.value_or(QString()) != QStringLiteral("ACTIVE")) continue;
        if (auto entry = StudyFeedEntry::from(enrolment)) entries.push_back(*entry);
    }
    co_return entries;
}

void StudyFeedController::openPlan(const QString& planId)
{
    if (planId.isEmpty() || !_deps.toNamed) return;
    QString path = Routes::studyPlanDashboard;
    path.replace(QStringLiteral(":planId"), planId);
    _deps.toNamed(path, QVariant());
}

} // namespace qm
