// Demo data of the self-updater: the demo service has no newer build, so the update manifest
// answers 204 (up to date).
#include "fake_service.h"

namespace qm::test {

void installUpdaterDemo(FakeService& service)
{
    service.route("GET", "/api/v1/app/update-manifest",
                  [](const FakeRequest&) { return FakeResponse::noContent(); });
}

} // namespace qm::test
