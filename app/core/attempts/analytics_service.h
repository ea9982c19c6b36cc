#pragma once
// AnalyticsService: a performance summary by course node, a class's tests, per-test results,
// per-question results and the students behind one answer choice. A thin layer over
// AnalyticsApi; failures of the HTTP client pass to the caller unchanged. UI thread only.
//
//   auto analytics = registry.find<qm::AnalyticsService>();
//   std::vector<qm::api::TestTakerResultDto> rows = co_await analytics->classTestResults(testId);
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/api/analytics_api.h"
#include "quillmere_api_client/model/class_test_question_result_dto.h"
#include "quillmere_api_client/model/question_choice_student_dto.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AnalyticsService
{
public:
    static constexpr qint64 pageSize = 50;
    static inline const QString latestBasis = QStringLiteral("LATEST");

    explicit AnalyticsService(std::shared_ptr<qm::api::AnalyticsApi> api);

    [[nodiscard]] QCoro::Task<qm::api::PerformanceSummaryDto>
    getPerformanceSummary(bool aggregate, QString spaceId, std::optional<QString> nodeId = std::nullopt,
                          std::optional<QString> nodeType = std::nullopt);
    // Empty when the answer has no body.
    [[nodiscard]] QCoro::Task<std::vector<qm::api::ClassTestPerformanceDto>> classTests(QString spaceId);
    // Basis "LATEST" when none is given; empty when the answer has no body.
    [[nodiscard]] QCoro::Task<std::vector<qm::api::TestTakerResultDto>>
    classTestResults(QString testId, std::optional<QString> basis = std::nullopt);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::ClassTestQuestionResultDto>>
    classTestQuestionResults(QString basis, qint64 page, QString testId);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::QuestionChoiceStudentDto>>
    questionChoiceStudents(QString basis, std::optional<QString> choice, qint64 page, QString questionId,
                           QString testId);

private:
    std::shared_ptr<qm::api::AnalyticsApi> _api;
};

} // namespace qm
