#include "app/core/organisation/spaces/class_notices_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

namespace {

// A required text that was never set fails the body before anything is sent.
const QString& noticesRequired(const QString& text, const char* field)
{
    if (text.isNull())
        throw ServiceArgumentError(
            QStringLiteral("The notice request needs its %1.").arg(QLatin1String(field)));
    return text;
}

qm::api::InboxMessageRequest noticesMessage(QString text)
{
    qm::api::InboxMessageRequest body;
    body.body = noticesRequired(text, "body");
    return body;
}

} // namespace

ClassNoticesService::ClassNoticesService(std::shared_ptr<qm::api::NoticesApi> api) : _api(std::move(api)) {}

QCoro::Task<qm::api::AdminAlertPageDto> ClassNoticesService::alerts(qint64 page)
{
    const auto answer = co_await _api->listAdminAlerts(page, allAlerts, staffPageSize);
    co_return requiredBody(answer, "alert page");
}

QCoro::Task<qm::api::AdminAlertDto> ClassNoticesService::alert(QString alertId)
{
    const auto answer = co_await _api->getAdminAlert(std::move(alertId));
    co_return requiredBody(answer, "alert");
}

QCoro::Task<qm::api::AdminAlertDto> ClassNoticesService::setAlertStatus(QString alertId, QString status)
{
    qm::api::AdminAlertStatusRequest body;
    body.status = noticesRequired(status, "status");
    const auto answer = co_await _api->setAdminAlertStatus(std::move(alertId), std::move(body));
    co_return requiredBody(answer, "alert");
}

QCoro::Task<qm::api::AdminNoticePageDto> ClassNoticesService::adminNotices(QString filter, qint64 page)
{
    const auto answer = co_await _api->listAdminNotices(std::move(filter), page, staffPageSize);
    co_return requiredBody(answer, "notice page");
}

QCoro::Task<qm::api::AdminNoticeDto> ClassNoticesService::adminNotice(QString noticeId)
{
    const auto answer = co_await _api->getAdminNotice(std::move(noticeId));
    co_return requiredBody(answer, "notice");
}

QCoro::Task<qm::api::InboxThreadPageDto> ClassNoticesService::noticeThreads(QString noticeId, qint64 page)
{
    const auto answer = co_await _api->listNoticeThreads(std::move(noticeId), page, staffPageSize);
    co_return requiredBody(answer, "thread page");
}

QCoro::Task<qm::api::NoticeTargetPageDto> ClassNoticesService::targets(NoticeTargetQuery query)
{
    const auto answer =
        co_await _api->searchNoticeTargets(query.size, std::move(query.q), std::move(query.spaceIds), 0);
    co_return requiredBody(answer, "target page");
}

QCoro::Task<qm::api::AdminNoticeDto> ClassNoticesService::send(NewNotice notice)
{
    qm::api::SendNoticeRequest body;
    body.title = noticesRequired(notice.title, "title");
    body.body = noticesRequired(notice.body, "body");
    body.targetSpaceIds = std::move(notice.targetSpaceIds);
    body.clientRequestId = std::move(notice.clientRequestId);
    const auto answer = co_await _api->sendNotice(std::move(body));
    co_return requiredBody(answer, "notice");
}

QCoro::Task<qm::api::AdminNoticeDto> ClassNoticesService::edit(QString noticeId, NoticeEdit edit)
{
    qm::api::EditNoticeRequest body;
    body.title = noticesRequired(edit.title, "title");
    body.body = noticesRequired(edit.body, "body");
    const auto answer = co_await _api->editNotice(std::move(noticeId), std::move(body));
    co_return requiredBody(answer, "notice");
}

QCoro::Task<qm::api::AdminNoticeDto> ClassNoticesService::withdraw(QString noticeId)
{
    const auto answer = co_await _api->withdrawNotice(std::move(noticeId));
    co_return requiredBody(answer, "notice");
}

QCoro::Task<qm::api::AdminInboxSummaryDto> ClassNoticesService::inboxSummary()
{
    const auto answer = co_await _api->getAdminInboxSummary();
    co_return requiredBody(answer, "inbox summary");
}

QCoro::Task<qm::api::DirectConversationPageDto> ClassNoticesService::directConversations(QString filter,
                                                                                         qint64 page)
{
    const auto answer = co_await _api->listDirectConversations(std::move(filter), page, staffPageSize);
    co_return requiredBody(answer, "conversation page");
}

QCoro::Task<qm::api::MessagePersonResultDto> ClassNoticesService::messagePerson(PersonMessage message)
{
    qm::api::MessagePersonRequest body;
    body.userId = noticesRequired(message.userId, "userId");
    body.body = noticesRequired(message.body, "body");
    body.about = message.about;
    body.clientRequestId = std::move(message.clientRequestId);
    const auto answer = co_await _api->messagePerson(std::move(body));
    co_return requiredBody(answer, "message result");
}

QCoro::Task<qm::api::MessagePersonPageDto> ClassNoticesService::searchPeople(QString query, qint64 page)
{
    const auto answer = co_await _api->searchMessagePeople(std::move(query), page, staffPageSize);
    co_return requiredBody(answer, "people page");
}

QCoro::Task<qm::api::RequestPersonPageDto> ClassNoticesService::requestPeople(QString targetType,
                                                                              QString targetId)
{
    const auto answer = co_await _api->listRequestPeople(std::move(targetType), std::move(targetId), 0,
                                                         requestPeoplePageSize);
    co_return requiredBody(answer, "people page");
}

QCoro::Task<qm::api::InboxMessagePageDto> ClassNoticesService::teamConversation(QString threadId, qint64 page)
{
    const auto answer = co_await _api->listInboxThreadMessages(std::move(threadId), page, messagePageSize);
    co_return requiredBody(answer, "message page");
}

QCoro::Task<qm::api::InboxMessageDto> ClassNoticesService::answer(QString threadId, QString text)
{
    const auto answer =
        co_await _api->answerInboxThread(std::move(threadId), noticesMessage(std::move(text)));
    co_return requiredBody(answer, "message");
}

QCoro::Task<qm::api::NoticePageDto> ClassNoticesService::spaceNotices(QString spaceId, qint64 pageSize,
                                                                      qint64 page)
{
    const auto answer = co_await _api->listNotices(std::move(spaceId), page, pageSize);
    co_return requiredBody(answer, "notice page");
}

QCoro::Task<qm::api::NoticeDto> ClassNoticesService::notice(QString noticeId)
{
    const auto answer = co_await _api->getNotice(std::move(noticeId));
    co_return requiredBody(answer, "notice");
}

QCoro::Task<qm::api::InboxMessagePageDto> ClassNoticesService::myNoticeConversation(QString noticeId,
                                                                                    qint64 page)
{
    const auto answer = co_await _api->listMyNoticeReplies(std::move(noticeId), page, messagePageSize);
    co_return requiredBody(answer, "message page");
}

QCoro::Task<qm::api::InboxMessageDto> ClassNoticesService::replyToNotice(QString noticeId, QString text)
{
    const auto answer = co_await _api->replyToNotice(std::move(noticeId), noticesMessage(std::move(text)));
    co_return requiredBody(answer, "message");
}

QCoro::Task<qm::api::MyAdminAlertPageDto> ClassNoticesService::myAlerts(QString spaceId)
{
    const auto answer = co_await _api->listMyAdminAlerts(std::move(spaceId), 0, myAlertsPageSize);
    co_return requiredBody(answer, "alert page");
}

QCoro::Task<qm::api::MyAdminAlertDto> ClassNoticesService::myAlert(QString alertId)
{
    const auto answer = co_await _api->getMyAdminAlert(std::move(alertId));
    co_return requiredBody(answer, "alert");
}

QCoro::Task<qm::api::InboxMessagePageDto> ClassNoticesService::myAlertConversation(QString alertId,
                                                                                   qint64 page)
{
    const auto answer = co_await _api->listMyAdminAlertMessages(std::move(alertId), page, messagePageSize);
    co_return requiredBody(answer, "message page");
}

QCoro::Task<qm::api::InboxMessageDto> ClassNoticesService::writeOnMyAlert(QString alertId, QString text)
{
    const auto answer =
        co_await _api->writeOnMyAdminAlert(std::move(alertId), noticesMessage(std::move(text)));
    co_return requiredBody(answer, "message");
}

QCoro::Task<qm::api::InboxMessagePageDto> ClassNoticesService::myQuillmereMessages(qint64 page)
{
    const auto answer = co_await _api->listMyQuillmereMessages(page, messagePageSize);
    co_return requiredBody(answer, "message page");
}

QCoro::Task<qm::api::InboxMessageDto> ClassNoticesService::replyToQuillmere(QString text)
{
    const auto answer = co_await _api->replyToQuillmere(noticesMessage(std::move(text)));
    co_return requiredBody(answer, "message");
}

QCoro::Task<qm::api::MyQuillmereConversationDto> ClassNoticesService::myQuillmereSummary()
{
    const auto answer = co_await _api->getMyQuillmereConversation();
    co_return requiredBody(answer, "conversation summary");
}

} // namespace qm
