// How operations build requests and treat answers, beyond what the generated table checks.
#include "quillmere_api_client/api/auth_api.h"
#include "quillmere_api_client/api/enrolments_api.h"
#include "quillmere_api_client/api/payments_api.h"
#include "quillmere_api_client/api/privacy_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/src/api_call.h"
#include "quillmere_api_client/src/fake_transport.h"

#include "qt_printers.h"
#include "run_task.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace qm::api {
namespace {

using qm::api::testing::runTask;

TEST(ApiEncoding, PathValuesStayInOneSegment)
{
    struct Case
    {
        const char* value;
        const char* encoded;
    };
    const Case cases[] = {
        {"abc-1._~", "abc-1._~"},     {"a/b", "a%2Fb"}, {"a?b#c", "a%3Fb%23c"},
        {"a b+c&d", "a%20b%2Bc%26d"}, {"é", "%C3%A9"},  {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encodePathSegment(QString::fromUtf8(c.value)), QLatin1String(c.encoded));
    EXPECT_EQ(encodePathSegment(qint64(-42)), QStringLiteral("-42"));
}

TEST(ApiEncoding, QueryPairsEncodeEachSideAndListsRepeatTheKey)
{
    EXPECT_EQ(encodeQuery({{"q", "a b"}, {"q", "c+d&e=f"}, {"x y", "0"}}),
              QStringLiteral("q=a%20b&q=c%2Bd%26e%3Df&x%20y=0"));
    EXPECT_EQ(encodeQuery({}), QString());
    EXPECT_EQ(queryText(qint64(0)), QStringLiteral("0"));
    EXPECT_EQ(queryText(false), QStringLiteral("false"));
    EXPECT_EQ(queryText(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(queryText(Instant::fromCivil(2024, 3, 5, 9, 0)), QStringLiteral("2024-03-05T09:00:00.000Z"));
    EXPECT_EQ(queryText(Date{2024, 3, 5}), QStringLiteral("2024-03-05"));
}

class ApiCall : public ::testing::Test
{
protected:
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
};

TEST_F(ApiCall, DefaultsAreSentWhenTheCallerLeavesParametersOut)
{
    PaymentsApi payments(fake);
    fake->respondWith(200, R"({"items":[],"page":0})");
    runTask(payments.apiV1SubscriptionsGet());
    fake->respondWith(200, R"({"items":[]})");
    runTask(payments.apiV1SubscriptionsGet(qint64(2)));
    ASSERT_EQ(fake->requests().size(), 2);
    EXPECT_EQ(fake->requests()[0].pathAndQuery(), QStringLiteral("/api/v1/subscriptions?page=0&size=20"));
    EXPECT_EQ(fake->requests()[1].pathAndQuery(), QStringLiteral("/api/v1/subscriptions?page=2&size=20"));
}

TEST_F(ApiCall, BearerAndOpenOperationsDifferOnlyInTheSecurityList)
{
    AuthApi auth(fake);
    RefreshRequest body;
    body.refreshToken = QStringLiteral("r1");
    runTask(auth.apiV1AuthLogoutPost(body));
    runTask(auth.apiV1AuthRefreshPost(body));
    const ApiRequest& logout = fake->requests()[0];
    const ApiRequest& refresh = fake->requests()[1];
    EXPECT_EQ(logout.body, refresh.body);
    EXPECT_EQ(logout.body, QByteArray(R"({"refreshToken":"r1"})"));
    EXPECT_EQ(logout.contentType, refresh.contentType);
    EXPECT_EQ(logout.secure.size(), 1u);
    EXPECT_TRUE(refresh.secure.empty());
}

TEST_F(ApiCall, AnswerFactsComeFromTheRawAnswer)
{
    AuthApi auth(fake);
    RawResponse raw;
    raw.statusCode = 200;
    raw.statusMessage = QStringLiteral("OK");
    raw.headers = {{"X-Trace", "t-1"}};
    raw.body = R"({"accessToken":"a","unknown":{"deep":[1]}})";
    fake->respond(raw);
    const auto answer = runTask(auth.apiV1AuthLoginPost(LoginRequest{}));
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_EQ(answer.value->accessToken, QStringLiteral("a"));
    EXPECT_FALSE(answer.value->refreshToken.has_value());
    EXPECT_EQ(answer.raw.statusMessage, QStringLiteral("OK"));
    EXPECT_EQ(answer.raw.header("x-trace"), QByteArray("t-1"));
    EXPECT_EQ(answer.request.path, QStringLiteral("/api/v1/auth/login"));
}

TEST_F(ApiCall, AnAnswerLackingARequiredKeyFailsWithTheRawAnswer)
{
    // A list answer whose element cannot be read: kind unknown, raw answer and cause kept.
    EnrolmentsApi enrolments(fake);
    fake->respondWith(200, R"([{"expiresAt":"not a time"}])");
    try {
        runTask(enrolments.apiV1EnrolmentsGet());
        FAIL();
    } catch (const ApiException& e) {
        EXPECT_EQ(e.kind(), ApiExceptionKind::Unknown);
        EXPECT_EQ(e.statusCode(), 200);
        EXPECT_TRUE(e.cause().contains(QLatin1String("EnrolmentDto.expiresAt")));
        EXPECT_EQ(e.request().path, QStringLiteral("/api/v1/enrolments"));
    }
    fake->respondWith(200, "[]");
    const auto empty = runTask(enrolments.apiV1EnrolmentsGet());
    ASSERT_TRUE(empty.value.has_value());
    EXPECT_TRUE(empty.value->empty());
}

TEST_F(ApiCall, OperationsWithoutAnswerTypeReturnTheRawAnswerUnread)
{
    UsersApi users(fake);
    fake->respondWith(200, "not even json");
    const RawResponse raw = runTask(users.apiV1UsersMeDelete(QStringLiteral("ERASE")));
    EXPECT_EQ(raw.body, QByteArray("not even json"));
    EXPECT_EQ(fake->requests()[0].pathAndQuery(), QStringLiteral("/api/v1/users/me?confirm=ERASE"));
    EXPECT_FALSE(fake->requests()[0].body.has_value());
}

TEST_F(ApiCall, TransportFailuresReachTheCallerUnchanged)
{
    PrivacyApi privacy(fake);
    fake->setHandler([](const ApiRequest& r) -> RawResponse {
        RawResponse raw;
        raw.statusCode = 503;
        throw ApiException(ApiExceptionKind::BadResponse, r, QStringLiteral("down"), raw);
    });
    try {
        runTask(privacy.apiV1UsersMeExportsPost());
        FAIL();
    } catch (const ApiException& e) {
        EXPECT_EQ(e.kind(), ApiExceptionKind::BadResponse);
        EXPECT_EQ(e.statusCode(), 503);
    }
}

TEST_F(ApiCall, CallOptionsTravelWithTheRequest)
{
    UsersApi users(fake);
    CallOptions options;
    options.extra.insert(QStringLiteral("qmCachePolicy"), QStringLiteral("refresh"));
    options.timeout = std::chrono::milliseconds(1500);
    runTask(users.apiV1UsersMeGet(options));
    const ApiRequest& r = fake->requests()[0];
    EXPECT_EQ(r.options.extra.value(QStringLiteral("qmCachePolicy")).toString(), QStringLiteral("refresh"));
    EXPECT_EQ(r.options.timeout, std::chrono::milliseconds(1500));

    CancelToken cancel;
    cancel.cancel();
    options.cancel = cancel;
    try {
        runTask(users.apiV1UsersMeGet(options));
        FAIL();
    } catch (const ApiException& e) {
        EXPECT_EQ(e.kind(), ApiExceptionKind::Cancel);
    }
}

TEST_F(ApiCall, ArgumentsAreCopiedBeforeTheCallReturns)
{
    UsersApi users(fake);
    QCoro::Task<ApiResponse<ProfileReportDto>> task = [&] {
        QString id = QStringLiteral("u/1");
        ProfileReportRequest body;
        body.reason = QStringLiteral("rude");
        return users.apiV1UsersUserIdProfileReportsPost(id, body);
    }();
    runTask(std::move(task));
    EXPECT_EQ(fake->requests()[0].path, QStringLiteral("/api/v1/users/u%2F1/profile-reports"));
    EXPECT_EQ(fake->requests()[0].body, QByteArray(R"({"reason":"rude"})"));
}

} // namespace
} // namespace qm::api
