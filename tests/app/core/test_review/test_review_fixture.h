#pragma once
// The test and review services against the fake service over the real HTTP client: a signed-in
// client (bearer "acc-1"), the default box in a folder of its own, and a FakeClock handed to the
// services (the process clock stays the system clock, so box writes run as in the application).
#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"

#include "box_settle.h"
#include "fake_service_fixture.h"
#include "http_test_support.h"
#include "qt_printers.h"
#include "test_client.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>

namespace qm::test {

class TestReviewTest : public FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        client = qm::testing::makeTestClient(
            tokens, std::make_shared<qm::NetworkSendAdapter>(QUrl(baseUrl())), &registry);
        ASSERT_TRUE(qm::testing::finish(
            tokens->saveTokens(QStringLiteral("acc-1"), QStringLiteral("ref-1"), true))->succeeded());
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
    }
    void TearDown() override
    {
        if (box) qm::testing::settleBox(*box);
        FakeServiceTest::TearDown();
    }

    template <class Api>
    std::shared_ptr<Api> api()
    {
        return std::make_shared<Api>(client->transport());
    }

    std::function<qm::KeyValueBox&()> boxOpener()
    {
        return [this]() -> qm::KeyValueBox& { return *box; };
    }

    // The box as the next start of the application reads it.
    std::unique_ptr<qm::KeyValueBox> reopen()
    {
        qm::testing::finish(box->flush());
        return qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
    }

    // The failure's text, or "" when there is none.
    template <class Probe>
    static std::string failureText(const Probe& probe)
    {
        if (!probe->error) return {};
        try {
            std::rethrow_exception(probe->error);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "?";
    }

    // A task of any value as a task of nothing, so probes of different calls share a type.
    template <class T>
    [[nodiscard]] static QCoro::Task<> dropped(QCoro::Task<T> task)
    {
        co_await std::move(task);
    }

    static QJsonDocument parse(const std::string& json)
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(json));
    }

    std::shared_ptr<qm::MemorySecureStore> store = std::make_shared<qm::MemorySecureStore>();
    std::shared_ptr<qm::TokenStorageService> tokens = std::make_shared<qm::TokenStorageService>(store);
    qm::ServiceRegistry registry;
    std::unique_ptr<qm::ApiHttpClient> client;
    QTemporaryDir folder;
    std::unique_ptr<qm::KeyValueBox> box;
    qm::FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)};
};

} // namespace qm::test
