#include "demo_data.h"

namespace qm::test {

void installTestCreationDemo(FakeService& service) { (void)service; }
} // namespace qm::test
