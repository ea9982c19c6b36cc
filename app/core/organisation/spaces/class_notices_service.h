#pragma once
// ClassNoticesService: every request of the notices feature: staff notices to classes and their
// reply threads, alerts raised with the service team, staff's direct conversations with one
// person, and the user's own conversation with the service team. A thin layer over NoticesApi:
// page sizes are fixed here (staff lists 20, message pages 50), texts go out as given (the
// screens trim and check), every answer needs a body, nothing is kept or caught.
//
//   auto notices = registry.find<qm::ClassNoticesService>();
//   qm::api::AdminAlertPageDto alerts = co_await notices->alerts(0);      // status "ALL"
//   co_await notices->send({.title = t, .body = b, .targetSpaceIds = ids, .clientRequestId = uuid});
//   qm::api::InboxMessageDto sent = co_await notices->replyToNotice(noticeId, text);
//
// A required text left unset (a null QString) fails with a ServiceArgumentError before the
// request. UI thread only.
#include "quillmere_api_client/api/notices_api.h"
#include "quillmere_api_client/model/inbox_about_request.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

struct NoticeTargetQuery
{
    std::optional<QString> q{};
    qint64 size = 20;
    std::optional<std::vector<QString>> spaceIds{};
};

struct NewNotice
{
    QString title{};
    QString body{};
    std::vector<QString> targetSpaceIds{};
    std::optional<QString> clientRequestId{};
};

struct NoticeEdit
{
    QString title{};
    QString body{};
};

struct PersonMessage
{
    QString userId{};
    QString body{};
    std::optional<qm::api::InboxAboutRequest> about{};
    std::optional<QString> clientRequestId{};
};

class ClassNoticesService
{
public:
    static constexpr qint64 staffPageSize = 20;
    static constexpr qint64 messagePageSize = 50;
    static constexpr qint64 requestPeoplePageSize = 50;
    static constexpr qint64 myAlertsPageSize = 3;
    static inline const QString allAlerts = QStringLiteral("ALL");

    explicit ClassNoticesService(std::shared_ptr<qm::api::NoticesApi> api);

    // --- Staff: alerts, notices, the inbox
    [[nodiscard]] QCoro::Task<qm::api::AdminAlertPageDto> alerts(qint64 page);
    [[nodiscard]] QCoro::Task<qm::api::AdminAlertDto> alert(QString alertId);
    [[nodiscard]] QCoro::Task<qm::api::AdminAlertDto> setAlertStatus(QString alertId, QString status);
    [[nodiscard]] QCoro::Task<qm::api::AdminNoticePageDto> adminNotices(QString filter, qint64 page);
    [[nodiscard]] QCoro::Task<qm::api::AdminNoticeDto> adminNotice(QString noticeId);
    [[nodiscard]] QCoro::Task<qm::api::InboxThreadPageDto> noticeThreads(QString noticeId, qint64 page);
    [[nodiscard]] QCoro::Task<qm::api::NoticeTargetPageDto> targets(NoticeTargetQuery query = {});
    [[nodiscard]] QCoro::Task<qm::api::AdminNoticeDto> send(NewNotice notice);
    [[nodiscard]] QCoro::Task<qm::api::AdminNoticeDto> edit(QString noticeId, NoticeEdit edit);
    [[nodiscard]] QCoro::Task<qm::api::AdminNoticeDto> withdraw(QString noticeId);
    [[nodiscard]] QCoro::Task<qm::api::AdminInboxSummaryDto> inboxSummary();
    [[nodiscard]] QCoro::Task<qm::api::DirectConversationPageDto> directConversations(QString filter,
                                                                                      qint64 page);
    [[nodiscard]] QCoro::Task<qm::api::MessagePersonResultDto> messagePerson(PersonMessage message);
    [[nodiscard]] QCoro::Task<qm::api::MessagePersonPageDto> searchPeople(QString query, qint64 page);
    [[nodiscard]] QCoro::Task<qm::api::RequestPersonPageDto> requestPeople(QString targetType,
                                                                           QString targetId);
    [[nodiscard]] QCoro::Task<qm::api::InboxMessagePageDto> teamConversation(QString threadId, qint64 page);
    [[nodiscard]] QCoro::Task<qm::api::InboxMessageDto> answer(QString threadId, QString text);

    // --- Members: notices of a space, own alerts, the conversation with the service team
    [[nodiscard]] QCoro::Task<qm::api::NoticePageDto> spaceNotices(QString spaceId, qint64 pageSize,
                                                                   qint64 page = 0);
    [[nodiscard]] QCoro::Task<qm::api::NoticeDto> notice(QString noticeId);
    [[nodiscard]] QCoro::Task<qm::api::InboxMessagePageDto> myNoticeConversation(QString noticeId,
                                                                                 qint64 page);
    [[nodiscard]] QCoro::Task<qm::api::InboxMessageDto> replyToNotice(QString noticeId, QString text);
    [[nodiscard]] QCoro::Task<qm::api::MyAdminAlertPageDto> myAlerts(QString spaceId);
    [[nodiscard]] QCoro::Task<qm::api::MyAdminAlertDto> myAlert(QString alertId);
    [[nodiscard]] QCoro::Task<qm::api::InboxMessagePageDto> myAlertConversation(QString alertId, qint64 page);
    [[nodiscard]] QCoro::Task<qm::api::InboxMessageDto> writeOnMyAlert(QString alertId, QString text);
    [[nodiscard]] QCoro::Task<qm::api::InboxMessagePageDto> myQuillmereMessages(qint64 page);
    [[nodiscard]] QCoro::Task<qm::api::InboxMessageDto> replyToQuillmere(QString text);
    [[nodiscard]] QCoro::Task<qm::api::MyQuillmereConversationDto> myQuillmereSummary();

private:
    std::shared_ptr<qm::api::NoticesApi> _api;
};

} // namespace qm
