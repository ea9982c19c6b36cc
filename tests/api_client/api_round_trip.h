#pragma once
// ApiRoundTripTest: the fake service on a free port and a NetworkTransport pointed at it, for
// tests that send real requests through the generated groups and read the typed answers back.
//
//     class TestsGroupRoundTrip : public qm::api::testing::ApiRoundTripTest {};
//     TEST_F(TestsGroupRoundTrip, SavesAnAnswer) {
//         service().json("PUT", "/api/v1/attempts/:attemptId/answers", 200, R"({"correct":true})");
//         AttemptsApi attempts(transport);
//         ... runTask(attempts....) ...
//         const auto seen = onlyRequestTo("PUT", "/api/v1/attempts/:attemptId/answers");
//         EXPECT_EQ(seen.pathParam("attemptId"), "a 1");
//     }
#include "fake_service_fixture.h"

#include "quillmere_api_client/src/network_transport.h"

#include <QNetworkAccessManager>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace qm::api::testing {

class ApiRoundTripTest : public qm::test::FakeServiceTest
{
protected:
    void SetUp() override
    {
        qm::test::FakeServiceTest::SetUp();
        transport = std::make_shared<NetworkTransport>(&manager, QUrl(baseUrl()), std::chrono::seconds(10));
    }

    // The one recorded request that was answered by the route `method pattern` (the pattern as
    // given to route()/json()). Matching by the answering route keeps a placeholder value with
    // an encoded '/' in one segment. Fails the test and returns an empty request unless exactly
    // one such request arrived.
    qm::test::FakeRequest onlyRequestTo(const std::string& method, const std::string& pattern)
    {
        qm::test::FakeRequest found;
        int count = 0;
        for (const qm::test::FakeRequest& request : service().requests()) {
            if (request.method == method && request.routePattern == pattern) {
                found = request;
                ++count;
            }
        }
        EXPECT_EQ(count, 1) << "requests answered by " << method << ' ' << pattern;
        return count == 1 ? found : qm::test::FakeRequest{};
    }

    QNetworkAccessManager manager;
    std::shared_ptr<NetworkTransport> transport;
};

} // namespace qm::api::testing
