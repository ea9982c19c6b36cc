// Demo data: the account hub, privacy requests, profile and name visibility.
#include "demo_data.h"
#include "fake_service.h"

namespace qm::test {

void installProfileDemo(FakeService& service) { (void)service; }

} // namespace qm::test
