#include "demo_data.h"

namespace qm::test {

void installTestDetailDemo(FakeService& service) { (void)service; }
} // namespace qm::test
