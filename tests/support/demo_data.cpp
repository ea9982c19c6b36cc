#include "demo_data.h"

#include "fake_service.h"

namespace qm::test {

void installDemoData(FakeService& service)
{
    installHealthDemo(service);
}

void installHealthDemo(FakeService& service)
{
    service.json("GET", "/api/v1/health", 200, R"({"status":"UP"})");
}

} // namespace qm::test
