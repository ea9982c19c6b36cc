#pragma once
// The organisation services against the fake service over the real HTTP client, and a table
// runner for request shapes: each row calls one operation and names the request it must send
// (method, path, query values, query keys that must be absent, the JSON body).
#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/failure_text.h"
#include "platform/state/registry.h"
#include "platform/storage/memory_secure_store.h"

#include "fake_service_fixture.h"
#include "http_test_support.h"
#include "qt_printers.h"
#include "test_client.h"

#include <QJsonDocument>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

struct RequestShape
{
    std::string name;
    std::function<QCoro::Task<>()> call;
    std::string method;
    std::string route; // the fake service's pattern that answers
    std::string path;  // the path the request must have
    std::map<std::string, std::string> query = {};
    std::vector<std::string> absent = {};
    std::optional<std::string> body = std::nullopt; // JSON; compared as parsed values
    int status = 200;
    std::string answer = "{}";
};

class OrgServiceTest : public FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        client = qm::testing::makeTestClient(
            tokens, std::make_shared<qm::NetworkSendAdapter>(QUrl(baseUrl())), &registry);
        ASSERT_TRUE(qm::testing::finish(
            tokens->saveTokens(QStringLiteral("acc-1"), QStringLiteral("ref-1"), true))->succeeded());
    }

    template <class Api>
    std::shared_ptr<Api> api()
    {
        return std::make_shared<Api>(client->transport());
    }

    // Answers `route` with `status` and `body` (204: no content).
    void answer(const std::string& method, const std::string& route, int status,
                const std::string& body = "{}")
    {
        if (status == 204) {
            service().route(method, route, [](const FakeRequest&) { return FakeResponse::noContent(); });
        } else {
            service().json(method, route, status, body);
        }
    }

    // Runs every row and checks the request it sent.
    void expectShapes(const std::vector<RequestShape>& shapes)
    {
        for (const RequestShape& shape : shapes) {
            SCOPED_TRACE(shape.name);
            service().clearRequests();
            answer(shape.method, shape.route, shape.status, shape.answer);
            const auto probe = qm::testing::finish(shape.call());
            ASSERT_TRUE(probe->done);
            if (probe->error) {
                try {
                    std::rethrow_exception(probe->error);
                } catch (const std::exception& error) {
                    FAIL() << "the call failed: " << error.what();
                }
            }
            const auto sent = service().requestsTo(shape.method, shape.route);
            ASSERT_EQ(sent.size(), 1u);
            const FakeRequest& request = sent.front();
            EXPECT_EQ(request.path, shape.path);
            EXPECT_EQ(request.header("Authorization"), "Bearer acc-1");
            for (const auto& [key, value] : shape.query) {
                EXPECT_TRUE(request.hasQuery(key)) << key;
                EXPECT_EQ(request.queryValue(key), value) << key;
            }
            for (const std::string& key : shape.absent)
                EXPECT_FALSE(request.hasQuery(key)) << key;
            if (shape.body) {
                const QJsonDocument expected =
                    QJsonDocument::fromJson(QByteArray::fromStdString(*shape.body));
                ASSERT_FALSE(expected.isNull()) << "bad expected JSON";
                EXPECT_EQ(request.json, expected) << request.body;
            }
        }
    }

    // The value of a call that must succeed (a failure fails the test with its text).
    template <class T>
    T succeeded(QCoro::Task<T> task)
    {
        const auto probe = qm::testing::finish(std::move(task));
        EXPECT_TRUE(probe->succeeded())
            << (probe->error ? qm::failureText(probe->error).toStdString() : "not done");
        return probe->value.value_or(T{});
    }

    std::shared_ptr<qm::MemorySecureStore> store = std::make_shared<qm::MemorySecureStore>();
    std::shared_ptr<qm::TokenStorageService> tokens = std::make_shared<qm::TokenStorageService>(store);
    qm::ServiceRegistry registry;
    std::unique_ptr<qm::ApiHttpClient> client;
};

// Wraps a task of any value as a task of nothing, for the table rows.
template <class T>
[[nodiscard]] QCoro::Task<> dropValue(QCoro::Task<T> task)
{
    co_await std::move(task);
}

} // namespace qm::test
