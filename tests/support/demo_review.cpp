#include "demo_data.h"

namespace qm::test {

void installReviewDemo(FakeService& service) { (void)service; }
} // namespace qm::test
