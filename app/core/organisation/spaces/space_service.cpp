#include "app/core/organisation/spaces/space_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

SpaceService::SpaceService(std::shared_ptr<qm::api::SpacesApi> spaces) : _spaces(std::move(spaces)) {}

QCoro::Task<qm::api::SpaceDetail> SpaceService::mySpace(CachePolicy policy)
{
    if (const auto& group = _activeGroup.peek()) {
        qm::api::SpaceDetail detail;
        detail.id = group->spaceId;
        detail.name = group->title;
        detail.spaceType = groupType;
        co_return detail;
    }
    qm::api::SpaceDetail personal = co_await personalSpace(policy);
    co_return personal;
}

QCoro::Task<qm::api::SpaceDetail> SpaceService::personalSpace(CachePolicy policy)
{
    if (_personal) co_return qm::api::SpaceDetail(*_personal); // a copy: co_return moves from what it names
    const auto answer = co_await _spaces->apiV1SpacesGet(0, spacePageSize, withCachePolicy(policy));
    const DecodedPage<qm::api::SpaceDetail> page = envelopePage<qm::api::SpaceDetail>(answer, "space page");
    if (page.items.empty()) throw ServiceStateError(noSpaceMessage);
    const qm::api::SpaceDetail* chosen = &page.items.front();
    for (const auto& space : page.items) {
        if (space.spaceType && *space.spaceType == personalType) {
            chosen = &space;
            break;
        }
    }
    // A saved copy stands in for this one read only: the next read asks again.
    if (policy != CachePolicy::savedOnly) _personal = *chosen;
    co_return *chosen;
}

QCoro::Task<qm::api::SpaceDetail> SpaceService::space(QString spaceId)
{
    const auto answer = co_await _spaces->apiV1SpacesSpaceIdGet(std::move(spaceId));
    co_return requiredBody(answer, "space");
}

QCoro::Task<qm::api::SpaceDetail> SpaceService::setArchived(QString spaceId, bool archived)
{
    if (archived) {
        const auto answer = co_await _spaces->apiV1SpacesSpaceIdArchivePost(std::move(spaceId));
        co_return requiredBody(answer, "space");
    }
    const auto answer = co_await _spaces->apiV1SpacesSpaceIdArchiveDelete(std::move(spaceId));
    co_return requiredBody(answer, "space");
}

void SpaceService::enterGroupSpace(const QString& groupId, const QString& title, const QString& spaceId)
{
    _activeGroup.set(ActiveGroupContext{spaceId, groupId, title});
}

void SpaceService::exitGroupSpace() { _activeGroup.set(std::nullopt); }

std::optional<QString> SpaceService::activeGroupId() const
{
    if (const auto& group = _activeGroup.peek()) return group->groupId;
    return std::nullopt;
}

std::optional<QString> SpaceService::activeGroupSpaceId() const
{
    if (const auto& group = _activeGroup.peek()) return group->spaceId;
    return std::nullopt;
}

void SpaceService::clearCache()
{
    _personal.reset();
    _activeGroup.set(std::nullopt);
}

QCoro::Task<> SpaceSignOutStep::run(std::optional<QString> userId)
{
    Q_UNUSED(userId);
    if (const auto service = _service.lock()) service->clearCache();
    co_return;
}

} // namespace qm
