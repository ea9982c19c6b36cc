#include "app/core/study_bank/exam_format_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

ExamFormatService::ExamFormatService(std::shared_ptr<qm::api::ExamFormatsApi> api) : _api(std::move(api)) {}

QCoro::Task<std::vector<qm::api::ExamFormatDto>> ExamFormatService::list(QString courseId,
                                                                         std::optional<QString> programmeId)
{
    const auto answer = co_await _api->listExamFormats(std::move(courseId), std::move(programmeId), qint64(0),
                                                       kFormatsPageSize);
    co_return pageItems(answer.value);
}

QCoro::Task<qm::api::ExamFormatFeasibilityDto> ExamFormatService::feasibility(QString formatId,
                                                                              std::optional<QString> spaceId)
{
    const auto answer = co_await _api->examFormatFeasibility(std::move(formatId), std::move(spaceId));
    co_return requiredBody(answer, "format feasibility");
}

QCoro::Task<qm::api::ExamFormatDto> ExamFormatService::create(QString courseId, QString programmeId,
                                                              qm::api::ExamFormatSpec spec)
{
    qm::api::CreateExamFormatRequest body;
    body.programmeId = std::move(programmeId);
    body.courseId = std::move(courseId);
    body.spec = std::move(spec);
    const auto answer = co_await _api->createExamFormat(std::move(body));
    co_return requiredBody(answer, "exam format");
}

QCoro::Task<qm::api::ExamFormatDto> ExamFormatService::update(QString formatId, qm::api::ExamFormatSpec spec)
{
    qm::api::UpdateExamFormatRequest body;
    body.spec = std::move(spec);
    const auto answer = co_await _api->updateExamFormat(std::move(formatId), std::move(body));
    co_return requiredBody(answer, "exam format");
}

QCoro::Task<qm::api::ExamFormatDto> ExamFormatService::publish(QString formatId)
{
    const auto answer = co_await _api->publishExamFormat(std::move(formatId));
    co_return requiredBody(answer, "exam format");
}

QCoro::Task<qm::api::ExamFormatDto> ExamFormatService::newVersion(QString formatId)
{
    const auto answer = co_await _api->newExamFormatVersion(std::move(formatId));
    co_return requiredBody(answer, "exam format");
}

QCoro::Task<> ExamFormatService::discard(QString formatId)
{
    co_await _api->discardExamFormat(std::move(formatId));
}

QCoro::Task<qm::api::ExamFormatDto> ExamFormatService::copy(QString formatId, QString programmeId)
{
    qm::api::CopyExamFormatRequest body;
    body.programmeId = std::move(programmeId);
    const auto answer = co_await _api->copyExamFormat(std::move(formatId), std::move(body));
    co_return requiredBody(answer, "exam format");
}

QCoro::Task<qm::api::ExamCopyTargetPage> ExamFormatService::copyTargets(QString formatId,
                                                                        std::optional<QString> q)
{
    const auto answer = co_await _api->listExamFormatCopyTargets(std::move(formatId), std::move(q), qint64(0),
                                                                 kCopyTargetsPageSize);
    co_return answer.value.value_or(qm::api::ExamCopyTargetPage{});
}

QCoro::Task<std::vector<qm::api::TestDetail>>
ExamFormatService::generate(QString formatId, std::vector<qint64> papers, QString spaceId)
{
    qm::api::GenerateFromFormatRequest body;
    body.spaceId = std::move(spaceId);
    body.formatId = std::move(formatId);
    body.papers = std::move(papers);
    body.mode = kGenerateMode;
    const auto answer = co_await _api->generateFromExamFormat(std::move(body));
    co_return listBody(answer);
}

} // namespace qm
