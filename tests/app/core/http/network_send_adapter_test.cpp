// The real send adapter on loopback: its three time-outs come out as their own kinds (never as
// a cancel), each maps to the network sentence, a cancel maps to the generic one; 204 has no
// data; failure statuses come back as answers for the chain to judge.
#include "app/core/http/network_send_adapter.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/http/api_http_client.h"
#include "app/core/http/http_hook_chain.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/memory_secure_store.h"

#include "fake_service_fixture.h"
#include "http_test_support.h"
#include "qt_printers.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;

namespace {

using qm::NetworkSendAdapter;
using qm::SendTimeouts;
using qm::api::ApiException;
using qm::api::ApiExceptionKind;
using qm::api::ApiRequest;
using qm::testing::finish;

constexpr SendTimeouts kQuick{300ms, 300ms, 300ms};

ApiRequest adapterRequest(const char* method, const QString& path,
                          std::optional<QByteArray> body = std::nullopt)
{
    ApiRequest r;
    r.method = method;
    r.path = path;
    r.body = std::move(body);
    if (r.body) r.contentType = "application/octet-stream";
    return r;
}

// A loopback listener that never accepts. With `fillBacklog`, its accept queue is filled by
// connections of our own first, so the kernel drops the next handshakes: a connect that never
// completes. Without, connections complete in the kernel and are never read.
class SilentListener
{
public:
    explicit SilentListener(bool fillBacklog)
    {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_fd, 0);
        socklen_t length = sizeof address;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        if (!fillBacklog) return;
        for (int i = 0; i < 4; ++i) {
            const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(filler, F_SETFL, O_NONBLOCK);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            _fillers.push_back(filler);
        }
        // The queue is full once a filler's handshake has completed (writable): wait for that,
        // not for a while.
        std::vector<pollfd> waiting;
        for (int filler : _fillers)
            waiting.push_back(pollfd{filler, POLLOUT, 0});
        ::poll(waiting.data(), waiting.size(), 5000);
    }
    ~SilentListener()
    {
        for (int filler : _fillers)
            ::close(filler);
        ::close(_fd);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_port)); }

private:
    int _fd = -1;
    quint16 _port = 0;
    std::vector<int> _fillers;
};

class NetworkSendAdapterTest : public qm::test::FakeServiceTest
{};

TEST_F(NetworkSendAdapterTest, TimeOutsHaveTheirOwnKindsAndMapToTheNetworkSentence)
{
    struct Outcome
    {
        const char* what;
        ApiExceptionKind kind;
        std::optional<ApiException> error;
    };
    std::vector<Outcome> outcomes;

    {
        SilentListener full(true);
        NetworkSendAdapter adapter(full.url(), kQuick);
        auto probe = finish(adapter.send(adapterRequest("GET", QStringLiteral("/api/v1/users/me"))));
        outcomes.push_back({"connect", ApiExceptionKind::ConnectionTimeout, probe->errorAs<ApiException>()});
    }
    {
        service().json("GET", "/api/v1/slow", 200, R"({"ok":true})");
        qm::test::FakeGate never; // the answer never comes: the adapter's own time-out ends it
        service().failNext("GET", "/api/v1/slow", qm::test::Failure::held(never));
        NetworkSendAdapter adapter(QUrl(baseUrl()), kQuick);
        auto probe = finish(adapter.send(adapterRequest("GET", QStringLiteral("/api/v1/slow"))));
        outcomes.push_back({"receive", ApiExceptionKind::ReceiveTimeout, probe->errorAs<ApiException>()});
    }
    {
        SilentListener unread(false);
        NetworkSendAdapter adapter(unread.url(), kQuick);
        QByteArray big(32 * 1024 * 1024, 'x');
        auto probe = finish(adapter.send(adapterRequest("POST", QStringLiteral("/api/v1/upload"), big)));
        outcomes.push_back({"send", ApiExceptionKind::SendTimeout, probe->errorAs<ApiException>()});
    }

    for (const Outcome& o : outcomes) {
        ASSERT_TRUE(o.error) << o.what;
        EXPECT_EQ(o.error->kind(), o.kind) << o.what << ": " << o.error->what();
        EXPECT_EQ(qm::ApiErrorMapper::map(*o.error).message, qm::ApiError::networkMessage) << o.what;
    }
}

TEST_F(NetworkSendAdapterTest, ACancelIsNoTimeOutAndMapsToTheGenericSentence)
{
    service().json("GET", "/api/v1/slow", 200, R"({"ok":true})");
    qm::test::FakeGate never;
    service().failNext("GET", "/api/v1/slow", qm::test::Failure::held(never));
    NetworkSendAdapter adapter(QUrl(baseUrl()), kQuick);
    ApiRequest request = adapterRequest("GET", QStringLiteral("/api/v1/slow"));
    qm::api::CancelToken cancel;
    request.options.cancel = cancel;
    auto probe = qm::testing::startTask(adapter.send(request));
    ASSERT_TRUE(never.waitForHeld()); // cancelled while the server holds the answer
    cancel.cancel();
    ASSERT_TRUE(qm::testing::spinUntil([probe] { return probe->done; }));
    const auto error = probe->errorAs<ApiException>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ApiExceptionKind::Cancel);
    EXPECT_EQ(qm::ApiErrorMapper::map(*error).message, qm::ApiError::genericMessage);
}

TEST_F(NetworkSendAdapterTest, AnswersEveryStatusAnd204WithoutData)
{
    service().route("DELETE", "/api/v1/things/:id",
                    [](const qm::test::FakeRequest&) { return qm::test::FakeResponse::noContent(); });
    service().route("GET", "/api/v1/missing", [](const qm::test::FakeRequest&) {
        return qm::test::FakeResponse::error(404, "NOT_FOUND", "No such thing");
    });
    auto adapter = std::make_shared<NetworkSendAdapter>(QUrl(baseUrl()), kQuick);

    auto deleted = finish(adapter->send(adapterRequest("DELETE", QStringLiteral("/api/v1/things/t1"))));
    ASSERT_TRUE(deleted->value);
    EXPECT_EQ(deleted->value->statusCode, 204);
    EXPECT_TRUE(deleted->value->body.isEmpty());

    auto missing = finish(adapter->send(adapterRequest("GET", QStringLiteral("/api/v1/missing"))));
    ASSERT_TRUE(missing->value);
    EXPECT_EQ(missing->value->statusCode, 404);

    // Through the chain the 404 becomes a failure whose error body the mapper reads.
    qm::HttpHookChain chain(adapter);
    auto failed = finish(chain.send(adapterRequest("GET", QStringLiteral("/api/v1/missing"))));
    const auto error = failed->errorAs<ApiException>();
    ASSERT_TRUE(error);
    const qm::ApiError mapped = qm::ApiErrorMapper::map(*error);
    EXPECT_EQ(mapped.message, QStringLiteral("No such thing"));
    EXPECT_EQ(mapped.status, 404);
}

TEST_F(NetworkSendAdapterTest, AClosedPortIsAConnectionError)
{
    quint16 port = 0;
    {
        SilentListener gone(false);
        port = quint16(gone.url().port());
    }
    NetworkSendAdapter adapter(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), kQuick);
    auto probe = finish(adapter.send(adapterRequest("GET", QStringLiteral("/api/v1/users/me"))));
    const auto error = probe->errorAs<ApiException>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ApiExceptionKind::ConnectionError);
}

} // namespace

namespace {

TEST_F(NetworkSendAdapterTest, TheClientRefreshesAndRepeatsAgainstARealPeer)
{
    service().route("GET", "/api/v1/users/me", [](const qm::test::FakeRequest& r) {
        if (r.header("Authorization") == "Bearer new-access")
            return qm::test::FakeResponse::json(200, R"({"id":"u1"})");
        return qm::test::FakeResponse::error(401, "UNAUTHORIZED", "expired");
    });
    service().json("POST", "/api/v1/auth/refresh", 200,
                   R"({"accessToken":"new-access","refreshToken":"refresh-2"})");
    auto tokens = std::make_shared<qm::TokenStorageService>(std::make_shared<qm::MemorySecureStore>());
    ASSERT_TRUE(
        finish(tokens->saveTokens(QStringLiteral("old-access"), QStringLiteral("refresh-1"), true))->done);
    qm::ServiceRegistry registry;
    qm::ApiHttpClient::Options options;
    options.adapter = std::make_shared<NetworkSendAdapter>(QUrl(baseUrl()), kQuick);
    options.registry = &registry;
    qm::ApiHttpClient client(tokens, options);

    auto probe = finish(client.transport()->send(adapterRequest("GET", QStringLiteral("/api/v1/users/me"))));
    ASSERT_TRUE(probe->value);
    EXPECT_EQ(probe->value->body, QByteArray(R"({"id":"u1"})"));
    const auto refreshes = service().requestsTo("POST", "/api/v1/auth/refresh");
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_FALSE(refreshes[0].hasHeader("Authorization"));
    EXPECT_EQ(service().requestsTo("GET", "/api/v1/users/me").size(), 2u);
}

} // namespace
