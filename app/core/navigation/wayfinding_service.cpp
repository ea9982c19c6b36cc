#include "app/core/navigation/wayfinding_service.h"

#include "quillmere_api_client/src/api_exceptions.h"

#include <utility>

namespace qm {

namespace {

using qm::api::ApiException;
using qm::api::ApiExceptionKind;

template <class T>
T wayfindingBody(const qm::api::ApiResponse<T>& answer, const char* what)
{
    if (!answer.value) {
        throw ApiException(ApiExceptionKind::Unknown, answer.request,
                           QStringLiteral("The answer holds no %1.").arg(QLatin1String(what)), answer.raw);
    }
    return *answer.value;
}

qint64 wayfindingWaiting(const qm::api::NavTab& tab)
{
    qint64 waiting = 0;
    if (!tab.destinations) return waiting;
    for (const qm::api::NavDestination& destination : *tab.destinations)
        waiting += destination.pending.value_or(0);
    return waiting;
}

} // namespace

WayfindingService::WayfindingService(std::shared_ptr<qm::api::NavigationApi> api) : _api(std::move(api)) {}

QCoro::Task<qm::api::NavigationManifest> WayfindingService::refresh(CachePolicy policy)
{
    const quint64 generation = _generation;
    const quint64 request = ++_nextRequest;
    const qm::api::ApiResponse<qm::api::NavigationManifest> answer =
        co_await _api->apiV1MeNavigationGet(withCachePolicy(policy));
    qm::api::NavigationManifest manifest = wayfindingBody(answer, "navigation manifest");
    if (generation == _generation && request > _keptRequest) {
        _keptRequest = request;
        keep(manifest);
    }
    co_return manifest;
}

void WayfindingService::keep(const qm::api::NavigationManifest& manifest)
{
    _manifest = manifest;
    const qm::api::NavTab* manage = nullptr;
    if (manifest.tabs) {
        for (const qm::api::NavTab& tab : *manifest.tabs) {
            if (tab.key == manageTabKey) {
                manage = &tab;
                break;
            }
        }
    }
    _hasManage.set(manage != nullptr);
    _manageWaiting.set(manage ? wayfindingWaiting(*manage) : 0);
}

QCoro::Task<qm::api::HomeFeed> WayfindingService::home(CachePolicy policy)
{
    const qm::api::ApiResponse<qm::api::HomeFeed> answer =
        co_await _api->apiV1MeHomeGet(withCachePolicy(policy));
    qm::api::HomeFeed feed = wayfindingBody(answer, "home feed");
    co_return feed;
}

QCoro::Task<qm::api::VaskFeed> WayfindingService::vasks(qint64 page, CachePolicy policy)
{
    const qm::api::ApiResponse<qm::api::VaskFeed> answer =
        co_await _api->myVasks(page, vaskPageSize, false, withCachePolicy(policy));
    qm::api::VaskFeed feed = wayfindingBody(answer, "Vask page");
    co_return feed;
}

QCoro::Task<std::vector<qm::api::VaskSummary>> WayfindingService::archivedVasks(CachePolicy policy)
{
    std::vector<qm::api::VaskSummary> collected;
    for (int page = 0; page < maxArchivedPages; ++page) {
        const qm::api::ApiResponse<qm::api::VaskFeed> answer =
            co_await _api->myVasks(page, vaskPageSize, true, withCachePolicy(policy));
        const qm::api::VaskFeed feed = wayfindingBody(answer, "Vask page");
        const bool empty = !feed.items || feed.items->empty();
        if (feed.items) collected.insert(collected.end(), feed.items->begin(), feed.items->end());
        if (empty || qint64(collected.size()) >= feed.total.value_or(0)) break;
    }
    co_return collected;
}

void WayfindingService::clearCache()
{
    ++_generation;
    _manifest.reset();
    _hasManage.set(false);
    _manageWaiting.set(0);
}

QCoro::Task<> WayfindingSignOutStep::run(std::optional<QString> userId)
{
    Q_UNUSED(userId);
    if (const auto service = _service.lock()) service->clearCache();
    co_return;
}

} // namespace qm
