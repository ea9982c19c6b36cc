// The request analytics hook: which successful requests become which events, on a real hook
// chain over a fake send adapter.
#include "app/core/preferences/analytics_interceptor.h"

#include "app/core/http/http_hook_chain.h"
#include "app/core/preferences/product_analytics_service.h"

#include "fake_send_adapter.h"
#include "http_test_support.h"
#include "qt_printers.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using qm::testing::finish;

class RecordingAnalytics : public qm::ProductAnalyticsService
{
public:
    void capture(QString event) override { events.append(event); }
    QStringList events;
};

class AnalyticsInterceptorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        chain = std::make_shared<qm::HttpHookChain>(adapter);
        chain->addHook(std::make_shared<qm::AnalyticsInterceptor>(analytics));
        adapter->setHandler([this](const qm::api::ApiRequest&) {
            qm::api::RawResponse answer;
            answer.statusCode = status;
            answer.body = R"({"id":"x1"})";
            return answer;
        });
    }

    // Sends one request through the chain and gives the events it produced.
    QStringList eventsOf(const char* method, const QString& path)
    {
        analytics->events.clear();
        qm::api::ApiRequest request;
        request.method = method;
        request.path = path;
        lastAnswer = finish(chain->send(request));
        return analytics->events;
    }

    std::shared_ptr<qm::testing::FakeSendAdapter> adapter = std::make_shared<qm::testing::FakeSendAdapter>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<qm::HttpHookChain> chain;
    std::shared_ptr<qm::testing::TaskProbe<qm::api::RawResponse>> lastAnswer;
    int status = 200;
};

TEST_F(AnalyticsInterceptorTest, SuccessfulRequestsMatchTheFirstRuleInOrder)
{
    struct Case
    {
        const char* method;
        const char* path;
        const char* event; // nullptr: no event
    };
    const Case cases[] = {
        {"POST", "/api/v1/auth/register", "signup_completed"},
        {"post", "/api/v1/auth/register", "signup_completed"},
        {"POST", "/api/v1/resources/r1/complete-upload", "resource_uploaded"},
        {"POST", "/api/v1/topics/t1/bank/generate", "generation_requested"},
        // Contains "/bank" and ends with "/submit": the earlier rule wins.
        {"POST", "/api/v1/bank/jobs/submit", "generation_requested"},
        {"POST", "/api/v1/tests/t1/attempts/a1/submit", "test_submitted"},
        {"POST", "/api/v1/tests/t1/attempts", "test_started"},
        {"POST", "/api/v1/groups/join", "invite_accepted"},
        {"POST", "/api/v1/groups", "group_created"},
        {"GET", "/api/v1/groups", nullptr},
        {"GET", "/api/v1/auth/register", nullptr},
        {"PUT", "/api/v1/tests/t1/attempts/a1/submit", nullptr},
        {"POST", "/api/v1/groups/g1/members", nullptr},
        {"POST", "/api/v1/auth/register/again", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        const QStringList events = eventsOf(c.method, QString::fromLatin1(c.path));
        EXPECT_EQ(events, c.event ? QStringList{QString::fromLatin1(c.event)} : QStringList{});
        // The answer passes on unchanged.
        ASSERT_TRUE(lastAnswer->succeeded());
        EXPECT_EQ(lastAnswer->value->body, QByteArray(R"({"id":"x1"})"));
    }
}

TEST_F(AnalyticsInterceptorTest, AnswersOutsideTwoHundredsGiveNoEvent)
{
    for (int failing : {400, 401, 409, 500}) {
        SCOPED_TRACE(failing);
        status = failing;
        EXPECT_TRUE(eventsOf("POST", QStringLiteral("/api/v1/auth/register")).isEmpty());
        // The failure reaches the caller as it would without the hook.
        ASSERT_TRUE(lastAnswer->failed());
        EXPECT_EQ(lastAnswer->errorAs<qm::api::ApiException>()->statusCode(), failing);
    }
    status = 201;
    EXPECT_EQ(eventsOf("POST", QStringLiteral("/api/v1/groups")),
                       QStringList{QStringLiteral("group_created")});
}

} // namespace
