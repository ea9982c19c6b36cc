#include "app/features/notices/controllers/space_notices_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/class_notices_service.h"

#include <QSet>

namespace qm {

SpaceNoticesController::SpaceNoticesController(std::shared_ptr<ClassNoticesService> service, QString spaceId)
    : spaceId(std::move(spaceId)), _service(std::move(service))
{}

void SpaceNoticesController::onInit() { launch(load()); }

Job<> SpaceNoticesController::load()
{
    const quint64 run = ++_run;
    loading.set(true);
    loadingMore.set(false); // a further page of the old list no longer counts
    error.set(std::nullopt);
    try {
        auto ask = _service->spaceNotices(spaceId, pageSize, 0);
        qm::api::NoticePageDto page = co_await std::move(ask);
        if (run != _run) co_return;
        notices.set(page.items.value_or(std::vector<qm::api::NoticeDto>{}));
        pageCount.set(page.totalPages.value_or(1));
        nextPage.set(1);
    } catch (...) {
        if (run != _run) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> SpaceNoticesController::loadMore()
{
    if (nextPage.peek() >= pageCount.peek() || loadingMore.peek() || loading.peek()) co_return;
    const quint64 run = _run;
    const qint64 page = nextPage.peek();
    loadingMore.set(true);
    try {
        auto ask = _service->spaceNotices(spaceId, pageSize, page);
        qm::api::NoticePageDto answer = co_await std::move(ask);
        if (run != _run) co_return; // the list was loaded afresh meanwhile
        QSet<QString> held;
        for (const auto& n : notices.peek())
            if (n.id) held.insert(*n.id);
        std::vector<qm::api::NoticeDto> list = notices.peek();
        for (const auto& n : answer.items.value_or(std::vector<qm::api::NoticeDto>{}))
            if (!n.id || !held.contains(*n.id)) list.push_back(n);
        notices.set(std::move(list));
        if (answer.totalPages) pageCount.set(*answer.totalPages);
        nextPage.set(page + 1);
    } catch (...) {
        // Silent: the next scroll near the end asks for the same page again.
    }
    if (run == _run) loadingMore.set(false);
}

void SpaceNoticesController::open(const qm::api::NoticeDto& notice) const
{
    if (notice.id) NavigationService::instance().toNamed(Routes::noticePath(*notice.id));
}

} // namespace qm
