// Demo data: tests, pending tests and review sessions.
#include "demo_data.h"
#include "fake_service.h"

namespace qm::test {

void installTestsDemo(FakeService& service) { (void)service; }

} // namespace qm::test
