// The QNetworkAccessManager transport against a local HTTP peer.
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/network_transport.h"

#include "qt_printers.h"
#include "run_task.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>

#include <httplib.h>
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace qm::api {
namespace {

using qm::api::testing::runTask;

class NetworkTransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Get(R"(/api/v1/spaces/(.*)/avatar-settings)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            seenTarget = req.target;
            res.set_content(R"({"picturesShown":true})", "application/json");
        });
        server.Get("/api/v1/users/me", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"code":"NOT_FOUND"})", "application/json");
        });
        server.Post("/api/v1/avatars/describe", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            seenBody = req.body;
            seenContentType = req.get_header_value("Content-Type");
            res.set_content(R"({"status":"PENDING","jobId":"j1"})", "application/json");
        });
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        transport = std::make_shared<NetworkTransport>(&manager, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)),
                                                       std::chrono::seconds(10));
    }
    void TearDown() override
    {
        server.stop();
        thread.join();
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::string seenTarget, seenBody, seenContentType;
    QNetworkAccessManager manager;
    std::shared_ptr<NetworkTransport> transport;
};

TEST_F(NetworkTransportTest, SendsTheEncodedPathAndReadsTheAnswer)
{
    UsersApi users(transport);
    const auto answer = runTask(users.getAvatarSettings(QStringLiteral("a/b c")));
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_EQ(answer.value->picturesShown, true);
    EXPECT_EQ(answer.statusCode(), 200);
    std::lock_guard lock(mutex);
    EXPECT_EQ(seenTarget, "/api/v1/spaces/a%2Fb%20c/avatar-settings");
}

TEST_F(NetworkTransportTest, SendsTheJsonBody)
{
    UsersApi users(transport);
    DescribeAvatarRequest body;
    body.text = QStringLiteral("tall, glasses");
    const auto answer = runTask(users.apiV1AvatarsDescribePost(body));
    EXPECT_EQ(answer.value->jobId, QStringLiteral("j1"));
    std::lock_guard lock(mutex);
    EXPECT_EQ(seenBody, R"({"text":"tall, glasses"})");
    EXPECT_EQ(seenContentType, "application/json");
}

TEST_F(NetworkTransportTest, FailureStatusesCarryTheAnswer)
{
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
