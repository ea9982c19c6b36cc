#include "app/core/cache/network_status_service.h"

namespace qm {

void NetworkStatusService::markServedFromStaleCache(std::chrono::milliseconds age)
{
    _savedCopyAge.set(age);
    _servingSavedCopy.set(true);
}

void NetworkStatusService::markOnline()
{
    if (!_servingSavedCopy.peek()) return;
    _servingSavedCopy.set(false);
    _savedCopyAge.set(std::nullopt);
}

} // namespace qm
