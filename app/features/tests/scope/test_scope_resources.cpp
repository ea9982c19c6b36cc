// The picker's resource lister: the first page of the node's resources, through the resource
// service (none registered: resource mode lists nothing, as a failed load).
#include "app/features/tests/scope/test_scope_picker_model.h"

#include "app/core/resources/resource_service.h"
#include "platform/state/registry.h"

namespace qm {

namespace {

QCoro::Task<std::vector<qm::api::ResourceDetail>> scopeResources(std::shared_ptr<ResourceService> resources,
                                                                 QString space, QString type, QString id)
{
    auto listing = resources->listResources(std::move(space), std::move(type), std::move(id));
    auto page = co_await std::move(listing);
    co_return std::move(page.items);
}

} // namespace

std::function<QCoro::Task<std::vector<qm::api::ResourceDetail>>(QString, QString, QString)>
scopeResourceLister(ServiceRegistry* registry)
{
    if (!registry) return {};
    if (auto resources = registry->findOrNull<ResourceService>())
        return [resources](QString space, QString type, QString id) {
            return scopeResources(resources, std::move(space), std::move(type), std::move(id));
        };
    return {};
}

} // namespace qm
