#pragma once
// StudyItemDetailController: "/home/study-plan/:planId/topic/:itemId", one topic of a study
// plan: its state and pass mark, the gate test to start or retake, the topic's one prep test,
// and the history of both. A curator also reaches the gate question editor from here. Lock
// reasons count every item of the plan, included or not.
//
//   StudyItemDetailController::Deps deps;
//   deps.study = registry.find<GuidedStudyService>();
//   deps.attempts = registry.find<AttemptService>();
//   deps.planId = u"plan-1"_s;  deps.itemId = u"item-2"_s;
#include "app/core/http/page_decoding.h"
#include "app/core/screen/saved_first.h"
#include "platform/state/controller.h"
#include "quillmere_api_client/model/attempt_summary.h"
#include "quillmere_api_client/model/prep_test_history_dto.h"
#include "quillmere_api_client/model/study_plan_dto.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AttemptService;
class GuidedStudyService;

struct StudyTopicPage
{
    std::optional<qm::api::StudyPlanDto> plan;
    bool gone = false; // no such plan, or it no longer holds the topic
    bool operator==(const StudyTopicPage&) const = default;
};

class StudyItemDetailController : public Controller
{
    Q_OBJECT
public:
    static inline const QString notPreparedSentence =
        QStringLiteral("This topic's test is still being prepared. Try again shortly.");
    static inline const QString noScopeSentence =
        QStringLiteral("This topic has no content scope to build a prep test from.");
    static inline const QString noIdSentence =
        QStringLiteral("Prep test created but the server returned no id");

    struct Deps
    {
        std::shared_ptr<GuidedStudyService> study;
        std::shared_ptr<AttemptService> attempts;
        QString planId;
        QString itemId;
        std::function<void(const QString&, const QVariant&)> toNamed;
        Clock* clock = nullptr;
    };

    explicit StudyItemDetailController(Deps deps);

private:
    Deps _deps; // first: the computed values below read it

public:
    SavedFirst<StudyTopicPage> page;
    // The sentence of a failed gate launch or prep-test creation (shown under the gate card).
    Rx<std::optional<QString>> actionError;
    Rx<bool> launching{false};
    Rx<bool> creatingPrep{false};
    Rx<bool> attemptsLoading{false};
    Rx<std::optional<QString>> attemptsError;
    Rx<std::vector<qm::api::AttemptSummary>> attempts;
    Rx<bool> prepLoading{false};
    Rx<std::optional<QString>> prepError;
    Rx<std::vector<qm::api::PrepTestHistoryDto>> prepTests;

    Computed<std::optional<qm::api::StudyPlanDto>> plan;
    Computed<bool> gone;
    Computed<std::optional<qm::api::StudyPlanItemDto>> item;
    Computed<bool> isPassed;
    Computed<bool> isLocked;
    Computed<bool> canCurateGate;
    Computed<bool> hasUsedPrepTest;
    Computed<QString> lockedReason;

    void onInit() override;
    void load();
    void launchGate();
    void createPrepTest();
    void loadPrepTests();
    void loadAttempts();
    void openGateCuration();
    void openAttemptResult(const qm::api::AttemptSummary& summary);

private:
    [[nodiscard]] QCoro::Task<StudyTopicPage> fetch(CachePolicy policy);
    Job<> launchJob(QString testId);
    Job<> prepJob();
    Job<> prepHistoryJob(int generation);
    Job<> attemptsJob(QString testId, int generation);
    std::vector<qm::api::StudyPlanItemDto> orderedItems() const;
    int _prepGeneration = 0;
    int _attemptsGeneration = 0;
};

} // namespace qm
