#include "app/core/vetting/question_removal_admin_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

namespace {

const QString kPendingStatus = QStringLiteral("PENDING");

qm::api::DecideQuestionRemovalRequest decision(const QString& note)
{
    qm::api::DecideQuestionRemovalRequest body;
    body.note = QuestionRemovalAdminService::_blankToNull(note);
    return body;
}

} // namespace

QuestionRemovalAdminService::QuestionRemovalAdminService(std::shared_ptr<qm::api::AdminApi> admin)
    : _admin(std::move(admin))
{}

std::optional<QString> QuestionRemovalAdminService::_blankToNull(const QString& text)
{
    return trimmedOrNothing(text);
}

QCoro::Task<DecodedPage<qm::api::QuestionRemovalRequestDto>> QuestionRemovalAdminService::list()
{
    auto call = _admin->listQuestionRemovalRequests(kPendingStatus, qint64(0), kPageSize);
    const auto answer = co_await std::move(call);
    co_return typedPage(answer.value);
}

QCoro::Task<qm::api::QuestionRemovalRequestDto> QuestionRemovalAdminService::approve(QString requestId,
                                                                                     QString note)
{
    auto call = _admin->approveQuestionRemovalRequest(std::move(requestId), decision(note));
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "removal request");
}

QCoro::Task<qm::api::QuestionRemovalRequestDto> QuestionRemovalAdminService::reject(QString requestId,
                                                                                    QString note)
{
    auto call = _admin->rejectQuestionRemovalRequest(std::move(requestId), decision(note));
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "removal request");
}

} // namespace qm
