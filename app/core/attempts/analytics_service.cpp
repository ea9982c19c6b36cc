#include "app/core/attempts/analytics_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

AnalyticsService::AnalyticsService(std::shared_ptr<qm::api::AnalyticsApi> api) : _api(std::move(api)) {}

QCoro::Task<qm::api::PerformanceSummaryDto>
AnalyticsService::getPerformanceSummary(bool aggregate, QString spaceId, std::optional<QString> nodeId,
                                        std::optional<QString> nodeType)
{
    auto call = _api->apiV1AnalyticsPerformanceGet(std::move(spaceId), aggregate, std::move(nodeType),
                                                   std::move(nodeId));
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "performance summary");
}

QCoro::Task<std::vector<qm::api::ClassTestPerformanceDto>> AnalyticsService::classTests(QString spaceId)
{
    auto call = _api->apiV1AnalyticsClassTestsGet(std::move(spaceId));
    const auto answer = co_await std::move(call);
    co_return listBody(answer);
}

QCoro::Task<std::vector<qm::api::TestTakerResultDto>>
AnalyticsService::classTestResults(QString testId, std::optional<QString> basis)
{
    auto call =
        _api->apiV1AnalyticsClassTestsTestIdResultsGet(std::move(testId), basis.value_or(latestBasis));
    const auto answer = co_await std::move(call);
    co_return listBody(answer);
}

QCoro::Task<DecodedPage<qm::api::ClassTestQuestionResultDto>>
AnalyticsService::classTestQuestionResults(QString basis, qint64 page, QString testId)
{
    auto call = _api->listClassTestQuestionResults(std::move(testId), std::move(basis), page, pageSize);
    const auto answer = co_await std::move(call);
    co_return envelopePage<qm::api::ClassTestQuestionResultDto>(answer, "question result page");
}

QCoro::Task<DecodedPage<qm::api::QuestionChoiceStudentDto>>
AnalyticsService::questionChoiceStudents(QString basis, std::optional<QString> choice, qint64 page,
                                         QString questionId, QString testId)
{
    auto call = _api->listQuestionChoiceStudents(std::move(testId), std::move(questionId), std::move(basis),
                                                 page, std::move(choice), pageSize);
    const auto answer = co_await std::move(call);
    co_return envelopePage<qm::api::QuestionChoiceStudentDto>(answer, "choice student page");
}

} // namespace qm
