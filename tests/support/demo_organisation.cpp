#include "demo_data.h"
#include "fake_service.h"

namespace qm::test {

void installOrganisationDemo(FakeService& service)
{
    (void)service;
}

} // namespace qm::test
