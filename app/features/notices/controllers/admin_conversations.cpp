#include "app/features/notices/controllers/admin_conversations.h"

#include "app/core/common/notice_service.h"
#include "app/core/common/time_labels.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/class_notices_service.h"
#include "app/features/notices/notice_labels.h"
#include "platform/state/clock.h"

#include <QSet>

#include <stdexcept>

namespace qm {

namespace {

const QString kAlertHandled = QStringLiteral("HANDLED");

std::runtime_error noAdminConversation() { return std::runtime_error("no conversation to page"); }

} // namespace

// --- notice

AdminNoticeController::AdminNoticeController(std::shared_ptr<ClassNoticesService> service,
                                             std::optional<QString> noticeId)
    : _service(std::move(service)), _noticeId(std::move(noticeId))
{}

void AdminNoticeController::onInit()
{
    if (_noticeId) launch(load());
}

QString AdminNoticeController::repliesHeading(std::optional<qint64> replyCount)
{
    const qint64 n = replyCount.value_or(0);
    if (n == 0) return QStringLiteral("No replies. You’ll be told when somebody replies.");
    return QStringLiteral("Replies from ") + NoticeLabels::people(n);
}

bool AdminNoticeController::showsMenu() const
{
    const auto& n = notice();
    return n && n->canEdit.value_or(false) && !n->withdrawnAt;
}

Job<> AdminNoticeController::load()
{
    if (!_noticeId) co_return;
    const QString id = *_noticeId;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto ask = _service->adminNotice(id);
        qm::api::AdminNoticeDto answer = co_await std::move(ask);
        if (_noticeId != id) co_return; // another notice is shown now
        notice.set(std::move(answer));
    } catch (...) {
        if (_noticeId != id) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
        loading.set(false);
        co_return;
    }
    loading.set(false);
    auto list = loadThreads();
    co_await std::move(list);
}

Job<> AdminNoticeController::loadThreads()
{
    if (!_noticeId) co_return;
    const QString id = *_noticeId;
    const quint64 run = ++_threadsRun; // supersedes a first page or "Show more" in flight
    threadsLoading.set(true);
    try {
        auto ask = _service->noticeThreads(id, 0);
        qm::api::InboxThreadPageDto page = co_await std::move(ask);
        if (run != _threadsRun) co_return;
        threads.set(page.items.value_or(std::vector<qm::api::InboxThreadDto>{}));
        threadsPages.set(page.totalPages.value_or(1));
        threadsNextPage.set(1);
    } catch (...) {
        if (run != _threadsRun) co_return;
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    threadsLoading.set(false);
}

Job<> AdminNoticeController::moreThreads()
{
    if (!_noticeId || threadsNextPage.peek() >= threadsPages.peek() || threadsLoading.peek()) co_return;
    const QString id = *_noticeId;
    const quint64 run = _threadsRun;
    const qint64 pageNumber = threadsNextPage.peek();
    threadsLoading.set(true);
    try {
        auto ask = _service->noticeThreads(id, pageNumber);
        qm::api::InboxThreadPageDto page = co_await std::move(ask);
        if (run != _threadsRun) co_return; // a late page of a list loaded afresh meanwhile
        QSet<QString> held;
        for (const auto& t : threads.peek())
            if (t.id) held.insert(*t.id);
        auto list = threads.peek();
        for (const auto& t : page.items.value_or(std::vector<qm::api::InboxThreadDto>{}))
            if (!t.id || !held.contains(*t.id)) list.push_back(t);
        threads.set(std::move(list));
        if (page.totalPages) threadsPages.set(*page.totalPages);
        threadsNextPage.set(pageNumber + 1);
    } catch (...) {
        // Silent: "Show more" stays.
    }
    if (run == _threadsRun) threadsLoading.set(false);
}

Job<> AdminNoticeController::open(QString id)
{
    if (_noticeId == id && notice.peek()) co_return;
    invalidateConversation();
    ++_threadsRun;
    _noticeId = id;
    notice.set(std::nullopt);
    error.set(std::nullopt);
    openThread.set(std::nullopt);
    messages.set({});
    canWrite.set(false);
    threads.set({});
    threadsLoading.set(false);
    threadsNextPage.set(0);
    threadsPages.set(1);
    withdrawing.set(false);
    auto run = load();
    co_await std::move(run);
}

Job<> AdminNoticeController::openThreadRow(qm::api::InboxThreadDto thread)
{
    invalidateConversation(); // the previous thread's answers no longer count
    const quint64 g = generation();
    const bool wasUnread = thread.unread.value_or(false);
    openThread.set(thread);
    messages.set({});
    draft.set(QString());
    canWrite.set(false);
    conversationError.set(std::nullopt);
    auto run = loadConversation();
    co_await std::move(run);
    if (g != generation()) co_return;
    auto list = threads.peek();
    for (auto& t : list)
        if (t.id == thread.id) t.unread = false;
    threads.set(std::move(list));
    auto shown = notice.peek();
    if (shown && wasUnread) {
        shown->unreadReplyCount = std::max<qint64>(0, shown->unreadReplyCount.value_or(1) - 1);
        notice.set(std::move(shown));
    }
}

Job<> AdminNoticeController::closeThread()
{
    invalidateConversation();
    openThread.set(std::nullopt);
    auto run = loadThreads();
    co_await std::move(run);
}

Job<> AdminNoticeController::withdraw()
{
    if (!_noticeId || withdrawing.peek()) co_return;
    const QString id = *_noticeId;
    withdrawing.set(true);
    try {
        auto ask = _service->withdraw(id);
        qm::api::AdminNoticeDto answer = co_await std::move(ask);
        if (_noticeId != id) co_return;
        notice.set(std::move(answer));
        canWrite.set(false);
        NoticeService::success(QStringLiteral("Notice withdrawn."));
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (_noticeId == id) withdrawing.set(false);
}

void AdminNoticeController::edit() const
{
    if (_noticeId) NavigationService::instance().toNamed(Routes::adminInboxEditNoticePath(*_noticeId));
}

Job<qm::api::InboxMessagePageDto> AdminNoticeController::fetchConversation(qint64 page, qint64)
{
    const auto& thread = openThread.peek();
    if (!thread || !thread->id) throw noAdminConversation();
    co_return co_await _service->teamConversation(*thread->id, page);
}

Job<qm::api::InboxMessageDto> AdminNoticeController::postToConversation(QString text)
{
    const auto& thread = openThread.peek();
    if (!thread || !thread->id) throw noAdminConversation();
    co_return co_await _service->answer(*thread->id, text);
}

// --- alert

AdminAlertController::AdminAlertController(std::shared_ptr<ClassNoticesService> service,
                                           std::optional<QString> alertId)
    : _service(std::move(service)), _alertId(std::move(alertId))
{}

void AdminAlertController::onInit()
{
    if (_alertId) launch(load());
}

bool AdminAlertController::handled() const
{
    const auto& a = alert();
    return a && a->status == kAlertHandled;
}

QString AdminAlertController::statusText(const qm::api::AdminAlertDto& a)
{
    if (a.status != kAlertHandled) return QStringLiteral("Open");
    QString text = QStringLiteral("Handled");
    if (a.handledAt)
        text +=
            QStringLiteral(" ") + TimeLabels::dateTime(a.handledAt->toQDateTime(), Clock::instance().now());
    if (a.handledBy && a.handledBy->displayName) text += QStringLiteral(" by ") + *a.handledBy->displayName;
    return text;
}

QString AdminAlertController::coordinatorName(const qm::api::AdminAlertDto& a)
{
    if (a.raisedBy && a.raisedBy->displayName) return *a.raisedBy->displayName;
    return QStringLiteral("the coordinator");
}

Job<> AdminAlertController::load()
{
    if (!_alertId) co_return;
    const QString id = *_alertId;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto ask = _service->alert(id);
        qm::api::AdminAlertDto answer = co_await std::move(ask);
        if (_alertId != id) co_return;
        alert.set(std::move(answer));
    } catch (...) {
        if (_alertId != id) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
        loading.set(false);
        co_return;
    }
    loading.set(false);
    auto run = loadConversation();
    co_await std::move(run);
}

Job<> AdminAlertController::open(QString id)
{
    if (_alertId == id && alert.peek()) co_return;
    invalidateConversation(); // the draft stays; the earlier alert's answers no longer count
    _alertId = id;
    alert.set(std::nullopt);
    error.set(std::nullopt);
    messages.set({});
    canWrite.set(false);
    conversationError.set(std::nullopt);
    saving.set(false);
    auto run = load();
    co_await std::move(run);
}

Job<> AdminAlertController::setHandled(bool value)
{
    if (!_alertId || saving.peek()) co_return;
    const QString id = *_alertId;
    saving.set(true);
    try {
        auto ask = _service->setAlertStatus(id, value ? kAlertHandled : QStringLiteral("OPEN"));
        qm::api::AdminAlertDto answer = co_await std::move(ask);
        if (_alertId != id) co_return;
        alert.set(std::move(answer));
    } catch (...) {
        if (_alertId != id) co_return;
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    saving.set(false);
}

Job<qm::api::InboxMessagePageDto> AdminAlertController::fetchConversation(qint64 page, qint64)
{
    const auto& a = alert.peek();
    if (!a || !a->threadId) throw noAdminConversation();
    co_return co_await _service->teamConversation(*a->threadId, page);
}

Job<qm::api::InboxMessageDto> AdminAlertController::postToConversation(QString text)
{
    const auto& a = alert.peek();
    if (!a || !a->threadId) throw noAdminConversation();
    co_return co_await _service->answer(*a->threadId, text);
}

// --- thread

AdminThreadController::AdminThreadController(std::shared_ptr<ClassNoticesService> service,
                                             std::optional<QString> id)
    : _service(std::move(service))
{
    threadId.set(std::move(id));
}

void AdminThreadController::onInit()
{
    if (threadId.peek()) launch(loadConversation());
}

QString AdminThreadController::reasonText(const QString& reason, const QString& firstName)
{
    if (reason == QStringLiteral("SUSPENDED"))
        return firstName + QStringLiteral(" is suspended and can’t sign in, so they can’t be written to.");
    if (reason == QStringLiteral("ERASED"))
        return firstName + QStringLiteral("’s account was deleted, so they can’t be written to.");
    return QStringLiteral("This conversation can’t be written to.");
}

Job<> AdminThreadController::open(QString id)
{
    invalidateConversation();
    threadId.set(id);
    messages.set({});
    canWrite.set(false);
    about.set(std::nullopt);
    withName.set(std::nullopt);
    noticeId.set(std::nullopt);
    direct.set(false);
    withEmail.set(std::nullopt);
    cannotWriteReason.set(std::nullopt);
    conversationError.set(std::nullopt);
    draft.set(QString());
    auto run = loadConversation();
    co_await std::move(run);
}

void AdminThreadController::openNotice() const
{
    if (noticeId.peek())
        NavigationService::instance().toNamed(Routes::adminInboxNoticePath(*noticeId.peek()));
}

Job<qm::api::InboxMessagePageDto> AdminThreadController::fetchConversation(qint64 page, qint64)
{
    const std::optional<QString> asked = threadId.peek();
    if (!asked) throw noAdminConversation();
    qm::api::InboxMessagePageDto answer = co_await _service->teamConversation(*asked, page);
    if (threadId.peek() == asked) {
        noticeId.set(answer.noticeId);
        direct.set(answer.direct.value_or(false));
        withEmail.set(answer.withEmail);
        cannotWriteReason.set(answer.cannotWriteReason ? std::optional<QString>(QString::fromLatin1(
                                                             qm::api::wireName(*answer.cannotWriteReason)))
                                                       : std::nullopt);
    }
    co_return answer;
}

Job<qm::api::InboxMessageDto> AdminThreadController::postToConversation(QString text)
{
    const std::optional<QString> asked = threadId.peek();
    if (!asked) throw noAdminConversation();
    co_return co_await _service->answer(*asked, text);
}

} // namespace qm
