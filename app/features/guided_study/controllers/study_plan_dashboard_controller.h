#pragma once
// StudyPlanDashboardController: "/home/study-plan/:planId", one study plan for the students who
// follow it and the tutors who curate it: its topics in order with their state and lock
// reasons, draft and off-track notices, the server's warnings, the gate-answers switch, the
// capstone with who may sit it, replanning and cancelling. An action's answer replaces the plan
// and supersedes any load that was under way, so an older answer never overwrites it.
//
//   StudyPlanDashboardController::Deps deps;
//   deps.service = registry.find<GuidedStudyService>();
//   deps.planId = u"plan-1"_s;
//   deps.today = [] { return QDate::currentDate(); };
#include "app/core/screen/saved_first.h"
#include "platform/state/controller.h"
#include "quillmere_api_client/model/plan_readiness_dto.h"
#include "quillmere_api_client/model/study_plan_dto.h"

#include <QDate>
#include <QSet>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class GuidedStudyService;

struct StudyPlanPage
{
    std::optional<qm::api::StudyPlanDto> plan;
    bool gone = false; // the server does not know the plan
    std::optional<qm::api::PlanReadinessDto> readiness;
    bool operator==(const StudyPlanPage&) const = default;
};

class StudyPlanDashboardController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::shared_ptr<GuidedStudyService> service;
        QString planId;
        std::function<QDate()> today;
        std::function<void(const QString&, const QVariant&)> toNamed;
        std::function<void()> back;
        std::function<void(const QString&)> success;
        std::function<void(const QString&)> failure;
        Clock* clock = nullptr;
    };

    explicit StudyPlanDashboardController(Deps deps);

private:
    Deps _deps; // first: the computed values below read it

public:
    SavedFirst<StudyPlanPage> page;
    Rx<bool> replanning{false};
    Rx<std::optional<QString>> replanError;
    Rx<bool> savingReveal{false};
    Rx<bool> savingAvailability{false};
    Rx<bool> cancelling{false};

    Computed<std::optional<qm::api::StudyPlanDto>> plan;
    Computed<bool> gone;
    Computed<std::vector<qm::api::StudyPlanItemDto>> includedItems;
    Computed<qint64> totalCount;
    Computed<qint64> passedCount;
    Computed<double> completionFraction;
    Computed<std::optional<qint64>> daysLeft;
    Computed<bool> isOffTrack;
    Computed<bool> isDraft;
    Computed<bool> canSetGateReveal;
    Computed<bool> gateRevealAnswers;
    Computed<bool> canManageFinalTest;
    Computed<QString> capstoneAvailability;
    Computed<QSet<QString>> topicsWithoutGate;

    const QString& planId() const { return _deps.planId; }
    void onInit() override;
    // A reload when the shown plan is stale and no load runs (at a resume too).
    void onShown();
    // The saved plan first, then the server's. A refusal (403) over a shown plan keeps it.
    void load();
    QString lockedReason(const qm::api::StudyPlanItemDto& item) const;

    void setGateRevealAnswers(bool value);
    void setCapstoneAvailability(const QString& value);
    void replan();
    void cancelPlan();
    void adjustSchedule();
    void openItem(const qm::api::StudyPlanItemDto& item);
    void openCohort();

private:
    [[nodiscard]] QCoro::Task<StudyPlanPage> fetch(CachePolicy policy);
    // An action's answer: the plan shown from now on, whatever load is still under way.
    void showPlan(qm::api::StudyPlanDto answer);
    Job<> revealJob(bool value);
    Job<> availabilityJob(QString value);
    Job<> replanJob();
    Job<> cancelJob();
    QDate today() const;
};

} // namespace qm
