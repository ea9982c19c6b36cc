// FakeServiceTest: a GoogleTest fixture with a running FakeService on a free port.
//
//     class VaskApiTest : public qm::test::FakeServiceTest {};
//     TEST_F(VaskApiTest, LoadsOne) {
//         service().json("GET", "/api/v1/vasks/:id", 200, R"({"id":"v1"})");
//         ... a client pointed at baseUrl() ...
//     }
//
// A derived fixture that needs routes before every test overrides SetUp(), calls
// FakeServiceTest::SetUp() first and then adds them (routes may be added while it runs);
// installDemoData(service()) gives the demo routes. The service stops in TearDown().
#pragma once

#include "fake_service.h"

#include <QString>
#include <gtest/gtest.h>

namespace qm::test {

class FakeServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { service_.start(); }
    void TearDown() override { service_.stop(); }

    FakeService& service() { return service_; }
    QString baseUrl() const { return service_.baseUrl(); }

private:
    FakeService service_;
};

} // namespace qm::test
