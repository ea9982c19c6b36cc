#include "app/core/screen/saved_first.h"

#include "app/core/app_lock/app_lifecycle_service.h"
#include "platform/state/registry.h"

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcSavedFirst, "SavedFirst")
} // namespace

namespace detail {

const QLoggingCategory& savedFirstLog() { return lcSavedFirst(); }

Disposer watchAppResumes(ServiceRegistry* registry, std::function<void()> onResume)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto lifecycle = where.findOrNull<AppLifecycleService>();
    if (!lifecycle) return [] {};
    return lifecycle->resumes.subscribe([onResume = std::move(onResume)](const int&) { onResume(); });
}

} // namespace detail

} // namespace qm
