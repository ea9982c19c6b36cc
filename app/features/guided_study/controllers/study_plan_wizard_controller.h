#pragma once
// StudyPlanWizardController: "/home/study-plan/create", which lays one course out as a study
// plan (create mode, "spaceId" and "courseId"), finishes a draft or adjusts a live plan (edit
// mode, "planId"). Steps: 0 course and dates, 1 curate the topics, 2 review readiness and
// activate. The course's existing plan is found first: a live one replaces the wizard with its
// page, a draft is taken over. Leaving always replaces the wizard's route with the plan's page.
// Typed values are committed by the page before every step action, so nothing typed is lost.
//
//   StudyPlanWizardController::Deps deps;
//   deps.study = registry.find<GuidedStudyService>();
//   deps.spaceId = u"space-1"_s;  deps.courseId = u"course-1"_s;
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/item_edit.h"
#include "quillmere_api_client/model/plan_readiness_dto.h"
#include "quillmere_api_client/model/study_plan_dto.h"

#include <QDateTime>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ExamFormatService;
class GuidedStudyService;

struct StudyPlanItemDraft
{
    QString itemId;
    qint64 position = 0;
    QString title;
    bool included = true;
    std::optional<QDateTime> windowStart;
    std::optional<QDateTime> windowEnd;
    bool pinned = false;
    std::optional<double> passMarkPct;
    std::optional<qint64> gateQuestionCount;
    bool operator==(const StudyPlanItemDraft&) const = default;

    static StudyPlanItemDraft fromDto(const qm::api::StudyPlanItemDto& item);
    qm::api::ItemEdit toItemEdit() const;
};

struct FinalTestPaperOption
{
    QString examFormatId;
    qint64 paperPosition = 0;
    QString label;
    bool operator==(const FinalTestPaperOption&) const = default;
};

class StudyPlanWizardController : public Controller
{
    Q_OBJECT
public:
    static constexpr double defaultPassMark = 80;
    static constexpr qint64 finalTestQuestionCount = 50;
    static constexpr qint64 plansPageSize = 100;

    struct Deps
    {
        std::shared_ptr<GuidedStudyService> study;
        std::shared_ptr<ExamFormatService> examFormats; // optional
        std::optional<QString> spaceId;
        std::optional<QString> courseId;
        std::optional<QString> planId;
        // Replaces the wizard's page with another route.
        std::function<void(const QString&)> replaceWith;
        std::function<QDateTime()> now;
    };

    explicit StudyPlanWizardController(Deps deps);

private:
    Deps _deps; // first: the computed values below read it

public:
    Rx<std::optional<QString>> adoptedPlanId;
    Rx<bool> checkingExisting{false};
    Rx<bool> isDraft{false};
    Rx<int> step{0};
    Rx<bool> busy{false};
    Rx<bool> loadingReadiness{false};
    Rx<std::optional<QString>> error;
    Rx<std::optional<qm::api::StudyPlanDto>> plan;
    Rx<std::vector<StudyPlanItemDraft>> items;
    Rx<std::optional<qm::api::PlanReadinessDto>> readiness;
    Rx<std::optional<QString>> title;
    Rx<QDateTime> startDate;
    Rx<std::optional<QDateTime>> endDate;
    Rx<double> passMarkPct{defaultPassMark};
    Rx<std::optional<QString>> pacing;
    Rx<std::vector<FinalTestPaperOption>> finalTestPapers;
    Rx<std::optional<FinalTestPaperOption>> chosenFinalTestPaper;
    Rx<std::optional<QString>> existingPlanId;
    Rx<bool> existingPlanIsDraft{false};

    Computed<QString> planUnderEdit;
    Computed<bool> isEditing;
    Computed<bool> hasValidArguments;
    Computed<int> firstStep;
    Computed<bool> isAdjustingLivePlan;
    Computed<QString> conflictActionLabel;

    void onInit() override;

    void setTitle(const QString& text);
    void setPacing(std::optional<QString> value);
    void setStartDate(const QDateTime& date);
    void setEndDate(const QDateTime& date);
    void setPassMark(double value) { passMarkPct.set(value); }
    void chooseFinalTestPaper(std::optional<FinalTestPaperOption> option);
    void togglePinned(const QString& itemId);
    void toggleIncluded(const QString& itemId);
    void setItemPassMark(const QString& itemId, std::optional<double> value);
    void setItemGateQuestionCount(const QString& itemId, std::optional<qint64> value);
    void moveItem(int index, int distance);

    void createPlan();
    void continueToReview();
    void saveAdjustments();
    void activate();
    void backToDetails() { step.set(0); }
    void backToCurate() { step.set(1); }
    void loadReadiness();
    void openExistingPlan();

private:
    template <class Fn>
    void changeItem(const QString& itemId, Fn change);
    void loadItemsFrom(const qm::api::StudyPlanDto& answer);
    Job<> adoptExistingJob();
    Job<> findExistingJob();
    Job<> loadPapersJob();
    Job<> loadExistingJob();
    Job<> createJob();
    Job<bool> saveCurationJob();
    Job<> continueJob();
    Job<> adjustJob();
    Job<> readinessJob(int generation);
    Job<> activateJob();
    void leaveFor(const QString& planId);
    int _readinessGeneration = 0;
};

} // namespace qm
