// Demo data: attempts and their answers, disputes, score changes and analytics.
#include "demo_data.h"
#include "fake_service.h"

namespace qm::test {

void installAttemptsDemo(FakeService& service) { (void)service; }

} // namespace qm::test
