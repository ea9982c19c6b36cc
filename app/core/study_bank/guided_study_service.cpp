#include "app/core/study_bank/guided_study_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

namespace {

constexpr int kNotFound = 404;

// The calendar day a time holds in its own zone; nothing is converted.
qm::api::Date dateOnly(const QDateTime& time) { return qm::api::Date::fromDateTime(time); }

} // namespace

GuidedStudyService::GuidedStudyService(std::shared_ptr<qm::api::GuidedStudyApi> api) : _api(std::move(api)) {}

QCoro::Task<std::optional<qm::api::StudyPlanDto>> GuidedStudyService::createPlan(NewPlan plan)
{
    qm::api::CreateStudyPlanRequest body;
    body.spaceId = std::move(plan.spaceId);
    body.courseId = std::move(plan.courseId);
    body.title = std::move(plan.title);
    body.startDate = dateOnly(plan.startDate);
    body.endDate = dateOnly(plan.endDate);
    body.passMarkPct = qm::api::Number(plan.passMarkPct);
    body.pacing = std::move(plan.pacing);
    body.capstoneQuestionCount = plan.capstoneQuestionCount;
    body.capstoneExamFormatId = std::move(plan.capstoneExamFormatId);
    body.capstonePaperPosition = plan.capstonePaperPosition;
    const auto answer = co_await _api->apiV1StudyPlansPost(std::move(body));
    co_return answer.value;
}

QCoro::Task<std::optional<qm::api::StudyPlanDto>> GuidedStudyService::plan(QString planId, CachePolicy policy)
{
    try {
        const auto answer = co_await _api->apiV1StudyPlansPlanIdGet(std::move(planId), withCachePolicy(policy));
        co_return answer.value;
    } catch (const qm::api::ApiException& failure) {
        if (failure.statusCode() != kNotFound) throw;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<qm::api::PlanReadinessDto>> GuidedStudyService::readiness(QString planId, CachePolicy policy)
{
    const auto answer =
        co_await _api->apiV1StudyPlansPlanIdReadinessGet(std::move(planId), withCachePolicy(policy));
    co_return answer.value;
}

QCoro::Task<std::optional<qm::api::CohortDto>> GuidedStudyService::cohort(QString planId,
                                                                          std::optional<QString> view,
                                                                          CachePolicy policy)
{
    const auto answer = co_await _api->apiV1StudyPlansPlanIdCohortGet(std::move(planId), view.value_or(QString()),
                                                                      withCachePolicy(policy));
    co_return answer.value;
}

QCoro::Task<std::optional<qm::api::StudyPlanDto>> GuidedStudyService::activate(QString planId)
{
    const auto answer = co_await _api->apiV1StudyPlansPlanIdActivatePost(std::move(planId));
    co_return answer.value;
}

QCoro::Task<std::optional<qm::api::StudyPlanDto>> GuidedStudyService::withdraw(QString planId)
{
    const auto answer = co_await _api->apiV1StudyPlansPlanIdWithdrawPost(std::move(planId));
    co_return answer.value;
}

QCoro::Task<std::optional<qm::api::StudyPlanDto>> GuidedStudyService::replan(QString planId)
{
    const auto answer = co_await _api->apiV1StudyPlansPlanIdReplanPost(std::move(planId));
    co_return answer.value;
}

QCoro::Task<std::optional<qm::api::StudyPlanDto>>
GuidedStudyService::setCapstoneAvailability(QString planId, QString availability)
{
    qm::api::SetCapstoneAvailabilityRequest body;
    body.availability = std::move(availability);
    const auto answer =
        co_await _api->apiV1StudyPlansPlanIdCapstoneAvailabilityPut(std::move(planId), std::move(body));
    co_return answer.value;
}

QCoro::Task<std::optional<qm::api::StudyPlanDto>>
GuidedStudyService::updatePlan(QString planId, std::optional<bool> gateRevealAnswers,
                               std::optional<std::vector<qm::api::ItemEdit>> itemEdits)
{
    qm::api::UpdateStudyPlanRequest body;
    body.gateRevealAnswers = gateRevealAnswers;
    body.items = std::move(itemEdits);
    const auto answer = co_await _api->apiV1StudyPlansPlanIdPatch(std::move(planId), std::move(body));
    co_return answer.value;
}

QCoro::Task<std::vector<qm::api::StudyPlanSummaryDto>> GuidedStudyService::plansInSpace(QString spaceId,
                                                                                        qint64 size,
                                                                                        CachePolicy policy)
{
    const auto answer =
        co_await _api->apiV1StudyPlansGet(size, std::move(spaceId), qint64(0), withCachePolicy(policy));
    co_return listBody(answer);
}

QCoro::Task<std::vector<qm::api::StudyEnrollmentDto>> GuidedStudyService::myEnrollments(CachePolicy policy)
{
    const auto answer = co_await _api->apiV1StudyPlansEnrollmentsMineGet(withCachePolicy(policy));
    co_return listBody(answer);
}

QCoro::Task<std::optional<qm::api::GateViewDto>> GuidedStudyService::gate(QString itemId)
{
    const auto answer = co_await _api->getStudyGate(std::move(itemId));
    co_return answer.value;
}

QCoro::Task<std::optional<qm::api::GateViewDto>>
GuidedStudyService::replaceGateQuestions(QString itemId, std::vector<QString> questionIds)
{
    qm::api::ReplaceGateQuestionsRequest body;
    body.questionIds = std::move(questionIds);
    const auto answer = co_await _api->replaceStudyGateQuestions(std::move(itemId), std::move(body));
    co_return answer.value;
}

QCoro::Task<DecodedPage<qm::api::PrepTestHistoryDto>> GuidedStudyService::prepTestHistory(QString itemId)
{
    const auto answer = co_await _api->apiV1StudyPlansItemsItemIdPrepTestsGet(std::move(itemId), qint64(0),
                                                                              kPrepTestsPageSize);
    co_return envelopePage<qm::api::PrepTestHistoryDto>(answer, "prep test page");
}

QCoro::Task<qm::api::TestDetail> GuidedStudyService::createPrepTest(QString itemId)
{
    qm::api::CreatePrepTestRequest request;
    const auto answer = co_await _api->apiV1StudyPlansItemsItemIdPrepTestsPost(std::move(itemId), std::move(request));
    if (!answer.value) throw ServiceStateError(kNoPrepTestMessage);
    co_return *answer.value;
}

} // namespace qm
