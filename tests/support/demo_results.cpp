#include "demo_data.h"

namespace qm::test {

void installResultsDemo(FakeService& service) { (void)service; }
} // namespace qm::test
