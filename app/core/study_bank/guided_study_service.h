#pragma once
// GuidedStudyService: the guided study plans of a class space — a plan leads the members
// through a course towards a capstone test, item by item, each item with a gate of questions
// and optional prep tests. A thin layer over GuidedStudyApi that keeps no state.
//
//   auto study = registry.find<qm::GuidedStudyService>();
//   GuidedStudyService::NewPlan plan{spaceId, courseId};
//   plan.startDate = QDateTime::currentDateTime();             // sent as its own calendar day
//   std::optional<qm::api::StudyPlanDto> made = co_await study->createPlan(plan);
//   std::vector<qm::api::StudyPlanSummaryDto> plans = co_await study->plansInSpace(spaceId);
//   auto shown = co_await study->plan(planId, qm::CachePolicy::savedOnly);   // the saved copy only
//
// The reads take the cache policy they are sent under (standard when none is given).
// Failures pass to the caller as the HTTP client's exception, except that plan() reads a 404
// as none and createPrepTest() fails with a ServiceStateError when the answer has no test.
// UI thread only.
#include "app/core/cache/cache_policy.h"
#include "app/core/http/page_decoding.h"

#include "quillmere_api_client/api/guided_study_api.h"
#include "quillmere_api_client/model/prep_test_history_dto.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class GuidedStudyService
{
public:
    static constexpr qint64 kDefaultPlansPageSize = 20;
    static constexpr qint64 kPrepTestsPageSize = 20;
    static inline const QString kNoPrepTestMessage =
        QStringLiteral("Prep test created but the server returned no test");

    // What createPlan sends; unset optionals are left out of the request.
    struct NewPlan
    {
        QString spaceId;
        QString courseId;
        std::optional<QString> title;
        QDateTime startDate; // sent as the calendar day it holds in its own zone
        QDateTime endDate;
        double passMarkPct = 0;
        std::optional<QString> pacing; // none: the space's default, left out of the request
        qint64 capstoneQuestionCount = 0;
        std::optional<QString> capstoneExamFormatId;
        std::optional<qint64> capstonePaperPosition;
    };

    explicit GuidedStudyService(std::shared_ptr<qm::api::GuidedStudyApi> api);

    [[nodiscard]] QCoro::Task<std::optional<qm::api::StudyPlanDto>> createPlan(NewPlan plan);
    // None when the plan is gone (HTTP 404).
    [[nodiscard]] QCoro::Task<std::optional<qm::api::StudyPlanDto>>
    plan(QString planId, CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::PlanReadinessDto>>
    readiness(QString planId, CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::CohortDto>>
    cohort(QString planId, std::optional<QString> view = std::nullopt, CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::StudyPlanDto>> activate(QString planId);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::StudyPlanDto>> withdraw(QString planId);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::StudyPlanDto>> replan(QString planId);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::StudyPlanDto>>
    setCapstoneAvailability(QString planId, QString availability);
    // Sends only what is given: "gateRevealAnswers" and/or "items".
    [[nodiscard]] QCoro::Task<std::optional<qm::api::StudyPlanDto>>
    updatePlan(QString planId, std::optional<bool> gateRevealAnswers,
               std::optional<std::vector<qm::api::ItemEdit>> itemEdits);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::StudyPlanSummaryDto>>
    plansInSpace(QString spaceId, qint64 size = kDefaultPlansPageSize, CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::StudyEnrollmentDto>>
    myEnrollments(CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::GateViewDto>> gate(QString itemId);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::GateViewDto>>
    replaceGateQuestions(QString itemId, std::vector<QString> questionIds);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::PrepTestHistoryDto>> prepTestHistory(QString itemId);
    [[nodiscard]] QCoro::Task<qm::api::TestDetail> createPrepTest(QString itemId);

private:
    std::shared_ptr<qm::api::GuidedStudyApi> _api;
};

} // namespace qm
