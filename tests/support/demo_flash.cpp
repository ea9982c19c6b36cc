// Demo data: flash practice, today's card and question figures.
#include "demo_data.h"
#include "fake_service.h"

namespace qm::test {

void installFlashDemo(FakeService& service) { (void)service; }

} // namespace qm::test
