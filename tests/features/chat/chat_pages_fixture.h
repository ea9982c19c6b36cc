#pragma once
// The rig of the chat's quieter pages: the real chat engine over a temporary database, the
// policy keeper, storage, pictures and name visibility over the demo service, the application's
// route table without its guards, and notices recorded instead of shown.
#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/chat/chat_attachment_service.h"
#include "app/core/chat/chat_engine.h"
#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/chat/chat_storage_service.h"
#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/local_db/app_database.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "app/core/widgets/overlay_theme.h"
#include "app/features/chat/chat_notices.h"
#include "app/routes/app_pages.h"
#include "box_settle.h"
#include "screen_harness.h"
#include "task_probe.h"

#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"

#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/auth_api.h"
#include "quillmere_api_client/api/chat_api.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/users_api.h"

#include <QDir>
#include <QJsonObject>
#include <QScrollArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace qm::test {

class ChatPagesStreams : public qm::ChatStreamConnector
{
public:
    std::unique_ptr<qm::ChatByteStream> open(QString, qm::ChatStreamCallbacks) override { return nullptr; }
};

class ChatPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& registry = screen.registry();
        box = qm::KeyValueBox::open(folder.filePath(QStringLiteral("box")), QStringLiteral("default"));
        setSwitches(QJsonObject{{"chat", true},
                                {"chat_policy", true},
                                {"chat_control", true},
                                {"chat_search", true},
                                {"name_visibility", true},
                                {"avatar_pictures", true},
                                {"avatars", true}});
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
                                                std::make_shared<ChatPagesStreams>(), options);
        registry.put<qm::ChatService>(chat, {}, true);
        registry.put(chat, {}, true);
        qm::ChatAttachmentService::Options pictureOptions;
        pictureOptions.cacheDir = folder.filePath(QStringLiteral("pictures"));
        pictures = std::make_shared<qm::ChatAttachmentService>(std::make_shared<qm::api::ChatApi>(transport),
                                                               pictureOptions);
        registry.put(pictures, {}, true);
        qm::ChatPolicyKeeper::Options policyOptions;
        policyOptions.registry = &registry;
        keeper = std::make_shared<qm::ChatPolicyKeeper>(
            std::make_shared<qm::api::AdminApi>(transport),
            []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("1.4.0"); },
            std::make_shared<qm::api::ChatApi>(transport), chat, policyOptions);
        registry.put<qm::ChatPolicyService>(keeper, {}, true);
        registry.put(keeper, {}, true);
        names = std::make_shared<qm::NameVisibilityService>(
            std::make_shared<qm::api::UsersApi>(transport), std::make_shared<qm::api::SpacesApi>(transport),
            [] { return std::optional<QString>(QStringLiteral("Ada Student")); },
            [] { return std::optional<QString>(QStringLiteral("demo-student")); },
            [this]() -> qm::KeyValueBox& { return *box; });
        registry.put(names, {}, true);
        std::vector<qm::RouteEntry> entries = qm::AppPages::routes();
        for (qm::RouteEntry& entry : entries)
            entry.guards.clear();
        screen.setRoutes(entries, qm::AppPages::unknownLink());
        qm::followThemeForOverlays(screen.navigator().overlays());
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/chat"));
    }

    void TearDown() override
    {
        screen.navigator().replaceAll(QStringLiteral("/unknown-for-teardown"));
        screen.settle();
        screen.registry().clear();
        qm::testing::settleBox(*box);
    }

    void setSwitches(const QJsonObject& switches)
    {
        auto put = box->put(qm::FeatureFlagService::storageKey, switches);
        auto probe = qm::testing::watch(std::move(put));
        qm::testing::spinUntil([probe] { return probe->done; });
    }

    // The controller of the page on top, found through its view.
    template <class View>
    View* view()
    {
        auto* page = screen.page();
        if (!page) return nullptr;
        if (auto* v = qobject_cast<View*>(page)) return v;
        return page->findChild<View*>();
    }

    // Notices of a controller, recorded here.
    qm::chat::Notices recordNotices()
    {
        qm::chat::Notices n;
        n.onSuccess = [this](const QString& text) { successes.push_back(text); };
        n.onError = [this](const QString& text) { errors.push_back(text); };
        return n;
    }

    // Scrolls the first widget named `key` into its scroll area's view, so a click lands on it.
    void reveal(const QString& key)
    {
        QWidget* widget = screen.find(key);
        if (!widget) return;
        for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(widget);
                break;
            }
        screen.settle();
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
    std::shared_ptr<qm::ChatPolicyKeeper> keeper;
    std::shared_ptr<qm::NameVisibilityService> names;
    std::vector<QString> successes, errors;
};

} // namespace qm::test
