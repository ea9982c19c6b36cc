#include "app/features/library_admin/controllers/entitlements_admin_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/common/time_labels.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/curation_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/organisation/admin/entitlements_admin_service.h"
#include "format/word_table.h"

namespace qm {

namespace {

QString leaFailure() { return ApiErrorMapper::map(std::current_exception()).message; }

} // namespace

EntitlementsAdminController::EntitlementsAdminController(Deps deps)
    : spaceId(deps.spaceId), _deps(std::move(deps)), _clock(_deps.clock ? _deps.clock : &Clock::instance())
{}

void EntitlementsAdminController::onInit() { reload(); }

QDateTime EntitlementsAdminController::now() const { return _clock->now(); }

Job<> EntitlementsAdminController::load()
{
    // Loads overlap (each action reloads when it ends): the last one begun is the one shown, so an
    // older read that answers late never puts back what a newer action changed.
    const int mine = ++_loads;
    loading.set(true);
    error.set(std::nullopt);
    // The card is built afresh under the load: it starts over.
    cardCatalog.set(std::nullopt);
    cardReason.set(complimentary);
    cardEnd.set(std::nullopt);
    try {
        auto read = _deps.entitlements->listBySpace(spaceId);
        std::vector<Entitlement> answer = co_await std::move(read);
        if (mine != _loads) co_return;
        entitlements.set(std::move(answer));
    } catch (...) {
        if (mine != _loads) co_return;
        error.set(leaFailure());
    }
    loading.set(false);
}

Job<> EntitlementsAdminController::grant(QString catalogSpaceId, std::optional<QDate> endDay, QString reason)
{
    if (granting.peek() || catalogSpaceId.isEmpty()) co_return;
    granting.set(true);
    error.set(std::nullopt);
    EntitlementGrant request;
    request.catalogSpaceId = catalogSpaceId;
    if (endDay) request.expiresAt = startOfDay(*endDay, _deps.zone);
    request.source = reason;
    request.subjectSpaceId = spaceId;
    bool done = false;
    try {
        auto sent = _deps.entitlements->grant(request);
        co_await std::move(sent);
        done = true;
    } catch (...) {
        error.set(leaFailure());
    }
    granting.set(false);
    if (!done) co_return;
    NoticeService::success(QStringLiteral("Access granted."));
    co_await load();
}

void EntitlementsAdminController::setBusy(const QString& id, bool on)
{
    busy.update([&](QSet<QString>& ids) {
        if (on)
            ids.insert(id);
        else
            ids.remove(id);
    });
}

Job<> EntitlementsAdminController::rowAction(Entitlement entitlement,
                                             std::function<QCoro::Task<Entitlement>(QString)> send,
                                             QString success)
{
    if (!entitlement.entitlementId) co_return;
    const QString id = *entitlement.entitlementId;
    if (busy.peek().contains(id)) co_return;
    setBusy(id, true);
    error.set(std::nullopt);
    bool done = false;
    try {
        auto sent = send(id);
        co_await std::move(sent);
        done = true;
    } catch (...) {
        error.set(leaFailure());
    }
    setBusy(id, false);
    if (!done) co_return;
    NoticeService::success(success);
    co_await load();
}

Job<> EntitlementsAdminController::revoke(Entitlement entitlement)
{
    auto service = _deps.entitlements;
    auto run = rowAction(
        std::move(entitlement), [service](QString id) { return service->revoke(std::move(id)); },
        QStringLiteral("Access withdrawn."));
    co_await std::move(run);
}

Job<> EntitlementsAdminController::attachCuration(Entitlement entitlement, QString curationId)
{
    auto service = _deps.entitlements;
    auto run = rowAction(
        std::move(entitlement),
        [service, curationId](QString id) { return service->attachCuration(std::move(id), curationId); },
        QStringLiteral("Scope narrowed to the selected curation."));
    co_await std::move(run);
}

Job<> EntitlementsAdminController::detachCuration(Entitlement entitlement)
{
    auto service = _deps.entitlements;
    auto run = rowAction(
        std::move(entitlement), [service](QString id) { return service->detachCuration(std::move(id)); },
        QStringLiteral("Scope widened to the whole catalog."));
    co_await std::move(run);
}

Job<std::optional<std::vector<qm::api::CurationDto>>>
EntitlementsAdminController::scopeCandidates(Entitlement entitlement)
{
    if (!entitlement.catalogSpaceId) co_return std::vector<qm::api::CurationDto>{};
    std::optional<std::vector<qm::api::CurationDto>> found;
    try {
        auto read = _deps.curations->listOwnedBy(*entitlement.catalogSpaceId);
        found = co_await std::move(read);
    } catch (...) {
        error.set(leaFailure());
    }
    co_return found;
}

LibraryCourseLister EntitlementsAdminController::catalogLister() const
{
    return libraryCourseLister(_deps.library);
}

bool EntitlementsAdminController::isLiveAt(const Entitlement& entitlement, const QDateTime& now)
{
    if (entitlement.status != QStringLiteral("ACTIVE")) return false;
    return !entitlement.expiresAt || entitlement.expiresAt->toQDateTime() > now;
}

QString EntitlementsAdminController::statusLabelAt(const Entitlement& entitlement, const QDateTime& now)
{
    if (entitlement.status == QStringLiteral("REVOKED")) return QStringLiteral("Withdrawn");
    if (!entitlement.expiresAt || entitlement.expiresAt->toQDateTime() > now) return QStringLiteral("Active");
    return QStringLiteral("Expired");
}

QString EntitlementsAdminController::catalogTitle(const Entitlement& entitlement)
{
    const QString title = entitlement.catalogTitle.value_or(QString()).trimmed();
    if (!title.isEmpty()) return title;
    if (entitlement.catalogSpaceId) return QStringLiteral("Catalog ") + *entitlement.catalogSpaceId;
    return QStringLiteral("Unknown catalog");
}

QString EntitlementsAdminController::sourceLabel(const std::optional<QString>& source)
{
    if (!source) return QStringLiteral("Unknown source");
    if (*source == QLatin1String("PURCHASE")) return QStringLiteral("Purchased");
    if (*source == QLatin1String("SUBSCRIPTION")) return QStringLiteral("Subscription");
    if (*source == QLatin1String("COMPLIMENTARY")) return QStringLiteral("Complimentary");
    if (*source == QLatin1String("PLATFORM_COHORT")) return QStringLiteral("Platform cohort");
    if (*source == QLatin1String("PROGRAMME_OFFERING")) return QStringLiteral("Programme offering");
    return WordTable::plainWords(*source); // a source of a newer server in plain words, never its key
}

bool EntitlementsAdminController::isAutomatic(const Entitlement& entitlement)
{
    return entitlement.source_ == QStringLiteral("PLATFORM_COHORT") ||
                                                 entitlement.source_ == QStringLiteral("PROGRAMME_OFFERING");
}

qm::api::Instant EntitlementsAdminController::startOfDay(const QDate& day, const QTimeZone& zone)
{
    return qm::api::Instant::fromQDateTime(QDateTime(day, QTime(0, 0), zone).toUTC());
}

QDate EntitlementsAdminController::dayOf(const qm::api::Instant& instant, const QTimeZone& zone)
{
    return instant.toQDateTime().toTimeZone(zone).date();
}

QString EntitlementsAdminController::dayText(const QDate& day) const
{
    return TimeLabels::pattern(day, QStringLiteral("d/M/yyyy"));
}

} // namespace qm
