#pragma once
// What the chat's screen tests share: the real chat engine over a temporary database, the real
// HTTP client to the demo service with the demo student as the cached profile, chat pictures, the
// switches in a box of the rig's own, the application's route table without its guards and the
// overlays following the theme. Shots go to shots/chat/.
//
//   class ChatScreens : public qm::test::ChatRig {
//       QJsonObject switches() const override { return {{"chat", true}, ...}; }
//       void registerMore(qm::ServiceRegistry& registry) override { ... }   // optional
//   };
#include "app/core/chat/chat_attachment_service.h"
#include "app/core/chat/chat_engine.h"
#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/local_db/app_database.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "app/routes/app_pages.h"
#include "box_settle.h"
#include "overlay_settle.h"
#include "screen_harness.h"
#include "task_probe.h"
#include "unguarded_routes.h"
#include "work_settle.h"

#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"

#include "quillmere_api_client/api/auth_api.h"
#include "quillmere_api_client/api/chat_api.h"
#include "quillmere_api_client/api/users_api.h"

#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qm::test {

// No live updates: the tests read what the demo service holds.
class ChatRigStreams : public qm::ChatStreamConnector
{
public:
    std::unique_ptr<qm::ChatByteStream> open(QString, qm::ChatStreamCallbacks) override { return nullptr; }
};

class ChatRig : public ::testing::Test
{
protected:
    // The switches that are on from the start.
    virtual QJsonObject switches() const = 0;
    // The further services of a suite, put after the chat's own and before the routes are set.
    virtual void registerMore(qm::ServiceRegistry&) {}

    void SetUp() override
    {
        auto& registry = screen.registry();
        box = qm::KeyValueBox::open(folder.filePath(QStringLiteral("box")), QStringLiteral("default"));
        setSwitches(switches());
        qm::ApiHttpClient::Options clientOptions;
        clientOptions.adapter = std::make_shared<qm::NetworkSendAdapter>(QUrl(screen.baseUrl()));
        clientOptions.registry = &registry;
        clientOptions.returnToSignIn = [] {};
        client = std::make_unique<qm::ApiHttpClient>(tokens, clientOptions);
        transport = client->transport();
        qm::AuthService::Options authOptions;
        authOptions.registry = &registry;
        auth = std::make_shared<qm::AuthService>(std::make_shared<qm::api::AuthApi>(transport),
                                                 std::make_shared<qm::api::UsersApi>(transport), tokens,
                                                 std::make_unique<qm::SignOutMarker>(*box), authOptions);
        registry.put(auth, {}, true);
        qm::api::UserProfile me;
        me.id = QStringLiteral("demo-student");
        auth->cachedProfile().set(me);
        registry.put(std::make_shared<qm::FeatureFlagService>(nullptr, *box), {}, true);
        qm::AppDatabase::Options dbOptions;
        dbOptions.supportDir = folder.filePath(QStringLiteral("support"));
        dbOptions.documentsDir = folder.filePath(QStringLiteral("documents"));
        database = std::make_shared<qm::AppDatabase>(dbOptions);
        qm::ChatEngine::Options options;
        options.registry = &registry;
        chat = std::make_shared<qm::ChatEngine>(std::make_shared<qm::api::ChatApi>(transport), database,
                                                std::make_shared<ChatRigStreams>(), options);
        registry.put<qm::ChatService>(chat, {}, true);
        registry.put(chat, {}, true);
        qm::ChatAttachmentService::Options pictureOptions;
        pictureOptions.cacheDir = folder.filePath(QStringLiteral("pictures"));
        pictures = std::make_shared<qm::ChatAttachmentService>(std::make_shared<qm::api::ChatApi>(transport),
                                                               pictureOptions);
        registry.put(pictures, {}, true);
        registerMore(registry);
        screen.setRoutes(unguardedAppRoutes(), qm::AppPages::unknownLink());
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/chat"));
    }

    void TearDown() override
    {
        // A sheet left open (a poll, a policy question) ends while its page still lives.
        closeOverlays(screen);
        screen.navigator().replaceAll(QStringLiteral("/unknown-for-teardown"));
        screen.settle();
        // A refresh the last page started may still be saving what it read.
        qm::testing::settleWork(qm::testing::databaseRounds(*database));
        screen.registry().clear();
        qm::testing::settleBox(*box);
    }

    void setSwitches(const QJsonObject& switches)
    {
        auto put = box->put(qm::FeatureFlagService::storageKey, switches);
        auto probe = qm::testing::watch(std::move(put));
        qm::testing::spinUntil([probe] { return probe->done; });
    }

    qm::test::ScreenHarness screen;
    QTemporaryDir folder;
    std::unique_ptr<qm::KeyValueBox> box;
    std::shared_ptr<qm::TokenStorageService> tokens =
        std::make_shared<qm::TokenStorageService>(std::make_shared<qm::MemorySecureStore>());
    std::unique_ptr<qm::ApiHttpClient> client;
    std::shared_ptr<qm::HttpHookChain> transport;
    std::shared_ptr<qm::AuthService> auth;
    std::shared_ptr<qm::AppDatabase> database;
    std::shared_ptr<qm::ChatEngine> chat;
    std::shared_ptr<qm::ChatAttachmentService> pictures;
};

} // namespace qm::test
