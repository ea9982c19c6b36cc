// Demo data: sign-in extras, registration, e-mail codes, password reset, the lock's PIN checks.
#include "demo_data.h"
#include "fake_service.h"

namespace qm::test {

void installAccountDemo(FakeService& service) { (void)service; }

} // namespace qm::test
