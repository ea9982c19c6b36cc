// The QNetworkAccessManager transport against the fake service.
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include "api_round_trip.h"
#include "qt_printers.h"
#include "run_task.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace qm::api {
namespace {

using qm::api::testing::ApiRoundTripTest;
using qm::api::testing::runTask;

class NetworkTransportTest : public ApiRoundTripTest
{};

TEST_F(NetworkTransportTest, SendsTheEncodedPathAndReadsTheAnswer)
{
    service().json("GET", "/api/v1/spaces/:spaceId/avatar-settings", 200, R"({"picturesShown":true})");
    UsersApi users(transport);
    const auto answer = runTask(users.getAvatarSettings(QStringLiteral("a/b c")));
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_EQ(answer.value->picturesShown, true);
    EXPECT_EQ(answer.statusCode(), 200);
    // The '/' inside the id stays encoded: the request is answered by the one-segment route.
    const auto seen = onlyRequestTo("GET", "/api/v1/spaces/:spaceId/avatar-settings");
    EXPECT_EQ(seen.pathParam("spaceId"), "a/b c");
    EXPECT_EQ(seen.rawQuery, "");
}

TEST_F(NetworkTransportTest, SendsTheJsonBody)
{
    service().json("POST", "/api/v1/avatars/describe", 200, R"({"status":"PENDING","jobId":"j1"})");
    UsersApi users(transport);
    DescribeAvatarRequest body;
    body.text = QStringLiteral("tall, glasses");
    const auto answer = runTask(users.apiV1AvatarsDescribePost(body));
    EXPECT_EQ(answer.value->jobId, QStringLiteral("j1"));
    const auto seen = onlyRequestTo("POST", "/api/v1/avatars/describe");
    EXPECT_EQ(seen.body, R"({"text":"tall, glasses"})");
    EXPECT_EQ(seen.header("Content-Type"), "application/json");
}

TEST_F(NetworkTransportTest, FailureStatusesCarryTheAnswer)
{
    service().json("GET", "/api/v1/users/me", 404, R"({"code":"NOT_FOUND"})");
    UsersApi users(transport);
    try {
        runTask(users.apiV1UsersMeGet());
        FAIL();
    } catch (const ApiException& e) {
        EXPECT_EQ(e.kind(), ApiExceptionKind::BadResponse);
        EXPECT_EQ(e.statusCode(), 404);
        EXPECT_EQ(e.response()->body, QByteArray(R"({"code":"NOT_FOUND"})"));
    }
}

} // namespace
} // namespace qm::api
