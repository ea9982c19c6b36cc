#include "app/core/common/kept_alive.h"

#include <vector>

namespace qm {

namespace {
std::vector<std::function<void()>>& keptAliveReleases()
{
    static std::vector<std::function<void()>> releases;
    return releases;
}
} // namespace

void KeptAlive::addRelease(std::function<void()> release)
{
    keptAliveReleases().push_back(std::move(release));
}

void KeptAlive::releaseAll()
{
    const std::vector<std::function<void()>> copy = keptAliveReleases();
    for (const auto& release : copy)
        release();
    keptAliveReleases().clear();
}

int KeptAlive::count() { return int(keptAliveReleases().size()); }

} // namespace qm
