#include "app/features/notices/controllers/member_conversations.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/spaces/class_notices_service.h"

namespace qm {

// --- my alert

MyAdminAlertController::MyAdminAlertController(QString alertId, std::shared_ptr<ClassNoticesService> service)
    : alertId(std::move(alertId)), _service(std::move(service))
{}

void MyAdminAlertController::onInit() { launch(load()); }

bool MyAdminAlertController::handled() const
{
    const auto& a = alert();
    return a && a->status == QStringLiteral("HANDLED");
}

Job<> MyAdminAlertController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto ask = _service->myAlert(alertId);
        alert.set(co_await std::move(ask));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
        loading.set(false);
        co_return;
    }
    loading.set(false);
    auto conversation = loadConversation();
    co_await std::move(conversation);
}

Job<> MyAdminAlertController::refreshAll()
{
    try {
        auto ask = _service->myAlert(alertId);
        alert.set(co_await std::move(ask));
    } catch (...) {
        // The alert shown stays.
    }
    auto refresh = refreshConversation();
    co_await std::move(refresh);
}

Job<qm::api::InboxMessagePageDto> MyAdminAlertController::fetchConversation(qint64 page, qint64)
{
    co_return co_await _service->myAlertConversation(alertId, page);
}

Job<qm::api::InboxMessageDto> MyAdminAlertController::postToConversation(QString text)
{
    co_return co_await _service->writeOnMyAlert(alertId, text);
}

void MyAdminAlertController::onConversationWritten()
{
    // The server opens a handled alert again when the member writes on it.
    auto shown = alert.peek();
    if (!shown || shown->status != QStringLiteral("HANDLED")) return;
    shown->status = QStringLiteral("OPEN");
    shown->handledAt.reset();
    alert.set(std::move(shown));
}

// --- notice detail

NoticeDetailController::NoticeDetailController(QString noticeId, std::shared_ptr<ClassNoticesService> service)
    : noticeId(std::move(noticeId)), _service(std::move(service))
{}

void NoticeDetailController::onInit() { launch(load()); }

bool NoticeDetailController::withdrawn() const
{
    const auto& n = notice();
    return n && n->withdrawn.value_or(false);
}

Job<> NoticeDetailController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto ask = _service->notice(noticeId);
        notice.set(co_await std::move(ask));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
        loading.set(false);
        co_return;
    }
    loading.set(false);
    auto conversation = loadConversation();
    co_await std::move(conversation);
}

Job<> NoticeDetailController::refreshAll()
{
    try {
        auto ask = _service->notice(noticeId);
        notice.set(co_await std::move(ask));
    } catch (...) {
        // The notice shown stays.
    }
    auto refresh = refreshConversation();
    co_await std::move(refresh);
}

Job<qm::api::InboxMessagePageDto> NoticeDetailController::fetchConversation(qint64 page, qint64)
{
    co_return co_await _service->myNoticeConversation(noticeId, page);
}

Job<qm::api::InboxMessageDto> NoticeDetailController::postToConversation(QString text)
{
    co_return co_await _service->replyToNotice(noticeId, text);
}

// --- the member's conversation with the service team

QuillmereConversationController::QuillmereConversationController(std::shared_ptr<ClassNoticesService> service)
    : _service(std::move(service))
{}

void QuillmereConversationController::onInit() { launch(loadConversation()); }

Job<qm::api::InboxMessagePageDto> QuillmereConversationController::fetchConversation(qint64 page, qint64)
{
    qm::api::InboxMessagePageDto answer = co_await _service->myQuillmereMessages(page);
    notYet.set(answer.cannotWriteReason == qm::api::InboxMessagePageDtoCannotWriteReasonEnum::NOT_YET);
    co_return answer;
}

Job<qm::api::InboxMessageDto> QuillmereConversationController::postToConversation(QString text)
{
    co_return co_await _service->replyToQuillmere(text);
}

} // namespace qm
