// The session end to end: the authentication service, the shared client and the network
// adapter against the demo accounts of the fake service on loopback.
#include "app/core/session/auth_service.h"

#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"

#include "demo_data.h"
#include "fake_service_fixture.h"
#include "http_test_support.h"
#include "qt_printers.h"

#include "test_client.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using qm::testing::finish;

class AuthServiceNetworkTest : public qm::test::FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        qm::test::installDemoData(service());
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
        client = qm::testing::makeTestClient(
            tokens, std::make_shared<qm::NetworkSendAdapter>(QUrl(baseUrl())), &registry);
        qm::AuthService::Options authOptions;
        authOptions.registry = &registry;
        auth = registry.put(std::make_shared<qm::AuthService>(
            std::make_shared<qm::api::AuthApi>(client->transport()),
            std::make_shared<qm::api::UsersApi>(client->transport()), tokens,
            std::make_unique<qm::SignOutMarker>(*box), authOptions));
    }

    // The box's queued file work finishes while the event loop still runs, not after the test.
    void TearDown() override
    {
        finish(box->flush());
        FakeServiceTest::TearDown();
    }

    QTemporaryDir folder;
    std::unique_ptr<qm::KeyValueBox> box;
    std::shared_ptr<qm::MemorySecureStore> store = std::make_shared<qm::MemorySecureStore>();
    std::shared_ptr<qm::TokenStorageService> tokens = std::make_shared<qm::TokenStorageService>(store);
    qm::ServiceRegistry registry;
    std::unique_ptr<qm::ApiHttpClient> client;
    std::shared_ptr<qm::AuthService> auth;
};

TEST_F(AuthServiceNetworkTest, SignsInReadsTheProfileAndSignsOutForReal)
{
    const QString email = QString::fromLatin1(qm::test::demoStaffEmail);
    const QString password = QString::fromLatin1(qm::test::demoPassword);

    auto wrong = finish(auth->login(email, QStringLiteral("not-it")));
    ASSERT_TRUE(wrong->failed());
    EXPECT_EQ(wrong->errorAs<qm::api::ApiException>()->statusCode(), 401);

    ASSERT_TRUE(finish(auth->login(email, password))->succeeded());
    EXPECT_EQ(finish(auth->takeOverDevice())->value, true);
    EXPECT_EQ(auth->cachedUserId(), QStringLiteral("demo-staff"));
    EXPECT_TRUE(auth->isAdmin());
    EXPECT_TRUE(auth->canVet());
    EXPECT_EQ(finish(auth->emailCodesAvailable())->value, true);

    EXPECT_EQ(finish(auth->logout())->value, true);
    EXPECT_EQ(finish(auth->hasSession())->value, false);
    EXPECT_FALSE(auth->isAdmin());
    // The server revoked the session: its refresh token no longer renews anything.
    const auto revocations = service().requestsTo("POST", "/api/v1/auth/logout");
    ASSERT_EQ(revocations.size(), 1u);
    qm::api::RefreshRequest again;
    again.refreshToken = revocations.front().json.object().value(QStringLiteral("refreshToken")).toString();
    EXPECT_TRUE(again.refreshToken.startsWith(QStringLiteral("demo-refresh-")));
    auto renewed = finish(qm::api::AuthApi(client->transport()).apiV1AuthRefreshPost(again));
    EXPECT_EQ(renewed->errorAs<qm::api::ApiException>()->statusCode(), 401);
}

} // namespace
