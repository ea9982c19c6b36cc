#pragma once
// WayfindingService: what the signed-in user's navigation looks like. It fetches the navigation
// manifest (the tabs and what waits under Manage), the home feed and the user's Vasks, and keeps
// the manifest for the page frame (hasManage, manageWaiting: the Manage tab and its badge) and
// the Manage hub (manifest()).
//
//   auto wayfinding = registry.find<qm::WayfindingService>();
//   co_await wayfinding->refresh();                           // keeps the manifest
//   co_await wayfinding->refresh(qm::CachePolicy::savedOnly); // the warm-up's first, saved look
//   qm::autorun(lifetime, [&] { manageTab->setVisible(wayfinding->hasManage().value()); });
//   qm::api::HomeFeed feed = co_await wayfinding->home();     // nothing of it is kept
//   qm::api::VaskFeed page = co_await wayfinding->vasks(2);   // current Vasks, 50 to a page
//   std::vector<qm::api::VaskSummary> old = co_await wayfinding->archivedVasks();
//   wayfinding->clearCache();                                 // at sign-out
//
// Failures are the HTTP client's (map them with ApiErrorMapper::map); an answer without a body
// fails with an ApiException of kind Unknown. A failed refresh leaves the kept state as it was.
// A refresh that was under way when clearCache ran (a sign-out) still answers its caller but
// keeps nothing, and an answer older than the one already kept never replaces it.
//
// Registered permanently at start-up; joins both sign-outs in the SignOutSlot::Wayfinding step:
//
//   registry.put<qm::SignOutStep>(std::make_shared<qm::WayfindingSignOutStep>(wayfinding),
//                                 qm::signOutTag(qm::SignOutSlot::Wayfinding), /*permanent=*/true);
//
// UI thread only; the service must outlive its calls.
#include "app/core/cache/cache_policy.h"
#include "app/core/session/sign_out_steps.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/api/navigation_api.h"
#include "quillmere_api_client/model/home_feed.h"
#include "quillmere_api_client/model/navigation_manifest.h"
#include "quillmere_api_client/model/vask_feed.h"
#include "quillmere_api_client/model/vask_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class WayfindingService
{
public:
    static inline const QString manageTabKey = QStringLiteral("manage");
    static constexpr qint64 vaskPageSize = 50;
    static constexpr int maxArchivedPages = 40;

    explicit WayfindingService(std::shared_ptr<qm::api::NavigationApi> api);
    WayfindingService(const WayfindingService&) = delete;
    WayfindingService& operator=(const WayfindingService&) = delete;

    // Fetches the manifest and keeps it: hasManage is whether a tab is keyed "manage",
    // manageWaiting the sum of `pending` over the first such tab's destinations.
    [[nodiscard]] QCoro::Task<qm::api::NavigationManifest>
    refresh(CachePolicy policy = CachePolicy::standard);
    // The home feed for the home page.
    [[nodiscard]] QCoro::Task<qm::api::HomeFeed> home(CachePolicy policy = CachePolicy::standard);
    // One page (from 0) of the user's current, not archived, Vasks, 50 to a page.
    [[nodiscard]] QCoro::Task<qm::api::VaskFeed> vasks(qint64 page = 0,
                                                       CachePolicy policy = CachePolicy::standard);
    // Every archived Vask, read page by page: at most 40 pages; stops at an empty page or once
    // the answer's `total` is reached (an absent total ends the walk after the first page).
    // Fails as a whole when any page fails.
    [[nodiscard]] QCoro::Task<std::vector<qm::api::VaskSummary>>
    archivedVasks(CachePolicy policy = CachePolicy::standard);

    // Forgets the manifest; hasManage false, manageWaiting 0.
    void clearCache();

    // The manifest of the last successful refresh; none at start and after clearCache.
    const std::optional<qm::api::NavigationManifest>& manifest() const { return _manifest; }
    Rx<bool>& hasManage() { return _hasManage; }
    Rx<qint64>& manageWaiting() { return _manageWaiting; }

private:
    void keep(const qm::api::NavigationManifest& manifest);

    std::shared_ptr<qm::api::NavigationApi> _api;
    std::optional<qm::api::NavigationManifest> _manifest;
    Rx<bool> _hasManage{false};
    Rx<qint64> _manageWaiting{0};
    quint64 _generation = 0;  // moves at clearCache
    quint64 _nextRequest = 0; // numbers refreshes in the order they start
    quint64 _keptRequest = 0; // the number of the refresh whose answer is kept
};

// The sign-out step of the service: clearCache (nothing once the service is gone).
class WayfindingSignOutStep : public SignOutStep
{
public:
    explicit WayfindingSignOutStep(std::weak_ptr<WayfindingService> service) : _service(std::move(service)) {}
    [[nodiscard]] QCoro::Task<> run(std::optional<QString> userId) override;

private:
    std::weak_ptr<WayfindingService> _service;
};

} // namespace qm
