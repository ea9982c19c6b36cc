#include "app/features/notices/controllers/admin_inbox_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/class_notices_service.h"

#include <QSet>

#include <algorithm>

namespace qm {

namespace {

template <class Item>
QString inboxKeyOf(const Item& item)
{
    if constexpr (std::is_same_v<Item, qm::api::DirectConversationDto>)
        return item.threadId.value_or(QString());
    else
        return item.id.value_or(QString());
}

// The first page of one list into its state; a newer first page makes this one stale.
template <class Item, class Page>
Job<> firstPageInto(InboxList<Item>* list, QCoro::Task<Page> ask)
{
    const quint64 run = ++list->run;
    list->loading.set(true);
    list->error.set(std::nullopt);
    try {
        Page page = co_await std::move(ask);
        if (run != list->run) co_return;
        list->items.set(page.items.value_or(std::vector<Item>{}));
        list->pageCount.set(page.totalPages.value_or(1));
        list->nextPage.set(1);
    } catch (...) {
        if (run != list->run) co_return;
        list->error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    list->loading.set(false);
}

// One further page appended; dropped when a first page was loaded meanwhile.
template <class Item, class Page>
Job<> morePageInto(InboxList<Item>* list, qint64 pageNumber, quint64 run, QCoro::Task<Page> ask)
{
    try {
        Page page = co_await std::move(ask);
        if (run != list->run) co_return;
        QSet<QString> held;
        for (const auto& item : list->items.peek())
            held.insert(inboxKeyOf(item));
        auto items = list->items.peek();
        for (const auto& item : page.items.value_or(std::vector<Item>{}))
            if (!held.contains(inboxKeyOf(item))) items.push_back(item);
        list->items.set(std::move(items));
        if (page.totalPages) list->pageCount.set(*page.totalPages);
        list->nextPage.set(pageNumber + 1);
    } catch (...) {
        // Silent: the list and its paging stay.
    }
    if (run == list->run) list->loading.set(false);
}

} // namespace

AdminInboxController::AdminInboxController(std::shared_ptr<ClassNoticesService> service,
                                           FeatureSwitch alertsOn, FeatureSwitch noticesOn, bool messagesOn)
    : alertsOn(std::move(alertsOn)),
      noticesOn(std::move(noticesOn)),
      messagesOn(messagesOn),
      tab(this->alertsOn ? alertsTab : (this->noticesOn ? noticesTab : messagesTab)),
      _service(std::move(service))
{}

void AdminInboxController::onInit()
{
    launch(load());
    followSwitches(
        lifetime(),
        [this] {
            return std::vector<bool>{bool(alertsOn), bool(noticesOn)};
        },
        [this] { launch(load()); });
}

Job<> AdminInboxController::load()
{
    // The summary (then the messages list), the alerts and the notices run side by side.
    auto summaryFirst = loadSummaryThenMessages();
    std::optional<QCoro::Task<qm::api::AdminAlertPageDto>> alertsAsk;
    std::optional<QCoro::Task<qm::api::AdminNoticePageDto>> noticesAsk;
    if (alertsOn) alertsAsk.emplace(_service->alerts(0));
    if (noticesOn) noticesAsk.emplace(_service->adminNotices(noticeFilter.peek(), 0));
    std::optional<Job<>> a;
    std::optional<Job<>> n;
    if (alertsAsk) a.emplace(firstPageInto(&alerts, std::move(*alertsAsk)));
    if (noticesAsk) n.emplace(firstPageInto(&notices, std::move(*noticesAsk)));
    co_await std::move(summaryFirst);
    if (a) co_await std::move(*a);
    if (n) co_await std::move(*n);
}

Job<> AdminInboxController::loadSummaryThenMessages()
{
    try {
        auto ask = _service->inboxSummary();
        qm::api::AdminInboxSummaryDto answer = co_await std::move(ask);
        // The summary's word on the messages wins over the switch, either way.
        if (answer.messagesOn) messagesOn.set(*answer.messagesOn);
        summary.set(std::move(answer));
    } catch (...) {
        // The previous summary stays; nothing is shown.
    }
    if (messagesOn.peek()) {
        auto list = loadMessages();
        co_await std::move(list);
    }
}

Job<> AdminInboxController::loadAlerts()
{
    auto run = firstPageInto(&alerts, _service->alerts(0));
    co_await std::move(run);
}

Job<> AdminInboxController::loadNotices()
{
    auto run = firstPageInto(&notices, _service->adminNotices(noticeFilter.peek(), 0));
    co_await std::move(run);
}

Job<> AdminInboxController::loadMessages()
{
    auto run = firstPageInto(&conversations, _service->directConversations(messageFilter.peek(), 0));
    co_await std::move(run);
}

Job<> AdminInboxController::moreAlerts()
{
    if (!alerts.more() || alerts.loading.peek()) co_return;
    alerts.loading.set(true);
    const qint64 page = alerts.nextPage.peek();
    auto run = morePageInto(&alerts, page, alerts.run, _service->alerts(page));
    co_await std::move(run);
}

Job<> AdminInboxController::moreNotices()
{
    if (!notices.more() || notices.loading.peek()) co_return;
    notices.loading.set(true);
    const qint64 page = notices.nextPage.peek();
    auto run = morePageInto(&notices, page, notices.run, _service->adminNotices(noticeFilter.peek(), page));
    co_await std::move(run);
}

Job<> AdminInboxController::moreMessages()
{
    if (!conversations.more() || conversations.loading.peek()) co_return;
    conversations.loading.set(true);
    const qint64 page = conversations.nextPage.peek();
    auto run = morePageInto(&conversations, page, conversations.run,
                            _service->directConversations(messageFilter.peek(), page));
    co_await std::move(run);
}

void AdminInboxController::setNoticeFilter(const QString& filter)
{
    if (filter == noticeFilter.peek()) return;
    noticeFilter.set(filter);
    launch(loadNotices());
}

void AdminInboxController::setMessageFilter(const QString& filter)
{
    if (filter == messageFilter.peek()) return;
    messageFilter.set(filter);
    launch(loadMessages());
}

QString AdminInboxController::selectAlert(const qm::api::AdminAlertDto& alert)
{
    selectedAlertId.set(alert.id);
    return alert.id.value_or(QString());
}

QString AdminInboxController::selectNotice(const qm::api::AdminNoticeDto& notice)
{
    selectedNoticeId.set(notice.id);
    return notice.id.value_or(QString());
}

QString AdminInboxController::selectThread(const QString& threadId)
{
    selectedThreadId.set(threadId);
    return threadId;
}

void AdminInboxController::openAlert(const qm::api::AdminAlertDto& alert) const
{
    if (alert.id) NavigationService::instance().toNamed(Routes::adminInboxAlertPath(*alert.id));
}

void AdminInboxController::openNotice(const qm::api::AdminNoticeDto& notice) const
{
    if (notice.id) NavigationService::instance().toNamed(Routes::adminInboxNoticePath(*notice.id));
}

void AdminInboxController::openThread(const QString& threadId) const
{
    NavigationService::instance().toNamed(Routes::adminInboxThreadPath(threadId));
}

void AdminInboxController::newNotice() const
{
    NavigationService::instance().toNamed(Routes::adminInboxNewNotice);
}

qint64 AdminInboxController::newReplies() const
{
    const auto& s = summary();
    return s ? s->unreadNoticeThreads.value_or(0) : 0;
}

qint64 AdminInboxController::newMessages() const
{
    const auto& s = summary();
    return s ? s->unreadDirectThreads.value_or(0) : 0;
}

std::vector<int> AdminInboxController::tabs() const
{
    std::vector<int> ids;
    if (alertsOn) ids.push_back(alertsTab);
    if (noticesOn) ids.push_back(noticesTab);
    if (messagesOn()) ids.push_back(messagesTab);
    return ids;
}

int AdminInboxController::paneTab() const
{
    const auto ids = tabs();
    if (ids.size() == 1) return ids.front();
    // A tab whose switch went off gives way to the first one left.
    if (!ids.empty() && std::find(ids.begin(), ids.end(), tab()) == ids.end()) return ids.front();
    return tab();
}

QString AdminInboxController::tabLabel(int id) const
{
    const auto& s = summary();
    if (id == alertsTab) {
        const qint64 open = s ? s->openAlerts.value_or(0) : 0;
        return open >= 1 ? QStringLiteral("Alerts (") + QString::number(open) +
                                          QStringLiteral(" open)") : QStringLiteral("Alerts");
    }
    if (id == noticesTab) {
        const qint64 n = newReplies();
        return n >= 1 ? QStringLiteral("Notices (") + QString::number(n) +
                                       QStringLiteral(" new)") : QStringLiteral("Notices");
    }
    const qint64 n = newMessages();
    return n >= 1 ? QStringLiteral("Messages (") + QString::number(n) +
                                   QStringLiteral(" new)") : QStringLiteral("Messages");
}

} // namespace qm
