#include "app/features/notices/notice_flags.h"

#include "app/core/organisation/spaces/class_notices_service.h"
#include "platform/state/registry.h"

namespace qm {

std::shared_ptr<ClassNoticesService> noticesService(ServiceRegistry& registry)
{
    return registry.find<ClassNoticesService>();
}

} // namespace qm
