// Demo data: guided study and the question bank.
#include "demo_data.h"
#include "fake_service.h"

namespace qm::test {

void installStudyBankDemo(FakeService& service) { (void)service; }

} // namespace qm::test
