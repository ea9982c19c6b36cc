#include "demo_data.h"
#include "fake_service.h"

namespace qm::test {

void installChatDemo(FakeService& service)
{
    (void)service;
}

} // namespace qm::test
