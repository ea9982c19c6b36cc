#pragma once
// The chat engine's test bench: a database in a temporary folder, a fake clock, a registry with
// the session, the "chat" switch and the life cycle, a scripted server behind the real HTTP
// client, and a stream connector driven by hand.
#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/cache/cache_service.h"
#include "app/core/chat/chat_engine.h"
#include "app/core/local_db/app_database.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "box_settle.h"
#include "work_settle.h"
#include "fake_send_adapter.h"
#include "local_db_test_support.h"
#include "test_client.h"

#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"

#include "quillmere_api_client/api/auth_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/src/json_codec.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qm::chattest {

using namespace std::chrono_literals;
using qm::dbtest::finish;
using qm::testing::FakeSendAdapter;

// A stream connector whose streams the test opens, feeds and ends.
class HandStreams : public ChatStreamConnector
{
public:
    struct Open
    {
        QString path;
        ChatStreamCallbacks callbacks;
        bool closed = false;
    };

    std::unique_ptr<ChatByteStream> open(QString path, ChatStreamCallbacks callbacks) override
    {
        auto entry = std::make_shared<Open>(Open{std::move(path), std::move(callbacks)});
        opened.push_back(entry);
        return std::make_unique<Handle>(entry);
    }

    std::shared_ptr<Open> last() const { return opened.empty() ? nullptr : opened.back(); }
    int openCount() const { return int(opened.size()); }
    // The newest stream, still open.
    std::shared_ptr<Open> current() const
    {
        auto l = last();
        return l && !l->closed ? l : nullptr;
    }
    void accept() { current()->callbacks.opened(); }
    void send(const QByteArray& bytes) { current()->callbacks.bytes(bytes); }
    void sendEvent(const QByteArray& json) { send("data: " + json + "\n\n"); }
    void end(std::exception_ptr error = nullptr)
    {
        auto s = current();
        s->closed = true;
        s->callbacks.ended(error);
    }

    std::vector<std::shared_ptr<Open>> opened;

private:
    class Handle : public ChatByteStream
    {
    public:
        explicit Handle(std::shared_ptr<Open> entry) : _entry(std::move(entry)) {}
        ~Handle() override { _entry->closed = true; }

    private:
        std::shared_ptr<Open> _entry;
    };
};

inline std::exception_ptr httpFailure(int status, QByteArray body = {})
{
    qm::api::RawResponse answer;
    answer.statusCode = status;
    answer.body = std::move(body);
    qm::api::ApiRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/api/v1/chat/stream");
    return std::make_exception_ptr(qm::api::ApiException(qm::api::ApiExceptionKind::BadResponse, request,
                                                         QStringLiteral("failed"), answer));
}

inline QByteArray errorBody(const QString& code, const QString& message)
{
    return QJsonDocument(QJsonObject{{"code", code}, {"message", message}}).toJson(QJsonDocument::Compact);
}

template <class T>
QByteArray json(const T& value)
{
    return qm::api::toJson(value);
}

inline qm::api::ChannelSummaryDto channel(const QString& id, qint64 unread = 0,
                                          std::optional<qint64> lastSeq = std::nullopt)
{
    qm::api::ChannelSummaryDto c;
    c.channelId = id;
    c.spaceId = "space-" + id;
    c.title = "Channel " + id;
    c.unread = unread;
    if (lastSeq) {
        qm::api::MessagePreviewDto preview;
        preview.seq = lastSeq;
        c.lastMessage = preview;
    }
    return c;
}

inline qm::api::MessageDto message(const QString& id, const QString& channelId, qint64 seq,
                                   const QString& author = QStringLiteral("other"))
{
    qm::api::MessageDto m;
    m.id = id;
    m.channelId = channelId;
    m.seq = seq;
    m.authorId = author;
    m.body = "text of " + id;
    return m;
}

class ChatBench : public ::testing::Test
{
protected:
    using Route = std::function<qm::api::RawResponse(const qm::api::ApiRequest&)>;

    void SetUp() override
    {
        box = KeyValueBox::open(folder.path(), QStringLiteral("default"));
        finish(box->put(FeatureFlagService::storageKey, QJsonObject{{"chat", true}, {"chat_policy", true}}));
        finish(tokens->saveTokens(QStringLiteral("access"), QStringLiteral("refresh"), true));
        adapter->setHandler([this](const qm::api::ApiRequest& r) { return answer(r); });
        client = qm::testing::makeTestClient(tokens, adapter, &registry);
        AuthService::Options authOptions;
        authOptions.registry = &registry;
        auth = registry.put(
            std::make_shared<AuthService>(std::make_shared<qm::api::AuthApi>(client->transport()),
                                          std::make_shared<qm::api::UsersApi>(client->transport()), tokens,
                                          std::make_unique<SignOutMarker>(*box), authOptions));
        registry.put(std::make_shared<FeatureFlagService>(nullptr, *box));
        lifecycle = registry.put(std::make_shared<AppLifecycleService>(lifecycleSource));
        ChatEngine::Options options;
        options.registry = &registry;
        chat = std::make_shared<ChatEngine>(std::make_shared<qm::api::ChatApi>(client->transport()), temp.db,
                                            streams, options);
        unsubscribe = chat->events([this](const qm::api::ChatStreamEvent& e) { events.push_back(e); });
    }

    void TearDown() override
    {
        unsubscribe();
        settle();
        chat.reset();
        registry.clear();
        qm::testing::settleBox(*box);
    }

    qm::api::RawResponse answer(const qm::api::ApiRequest& r)
    {
        const QString key = QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        if (auto found = routes.find(key); found != routes.end()) return found->second(r);
        return FakeSendAdapter::answer(404, errorBody("NOT_FOUND", "nothing here"));
    }

    void on(const QString& methodAndPath, Route route) { routes[methodAndPath] = std::move(route); }
    void onJson(const QString& methodAndPath, QByteArray body, int status = 200)
    {
        routes[methodAndPath] = [body, status](const qm::api::ApiRequest&) {
            return FakeSendAdapter::answer(status, body);
        };
    }
    int sent(const QString& path) const { return adapter->countTo(path); }

    // Turns the event loop until the database and the engine have nothing left to do.
    void settle() { qm::testing::settleWork(qm::testing::databaseRounds(*temp.db)); }
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        settle();
    }
    // Makes the signed-in profile known (for own-message rules and the outbox's account check).
    void signIn(const QString& id)
    {
        qm::api::UserProfile profile;
        profile.id = id;
        auth->cachedProfile().set(profile);
    }

    QTemporaryDir folder;
    FakeClock clock;
    ScopedClockOverride useClock{clock};
    ServiceRegistry registry;
    std::unique_ptr<KeyValueBox> box;
    std::shared_ptr<MemorySecureStore> secure = std::make_shared<MemorySecureStore>();
    std::shared_ptr<TokenStorageService> tokens = std::make_shared<TokenStorageService>(secure);
    std::shared_ptr<FakeSendAdapter> adapter = std::make_shared<FakeSendAdapter>();
    std::unique_ptr<ApiHttpClient> client;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<ManualAppLifecycleSource> lifecycleSource = std::make_shared<ManualAppLifecycleSource>();
    std::shared_ptr<AppLifecycleService> lifecycle;
    qm::dbtest::TempDatabase temp;
    std::shared_ptr<HandStreams> streams = std::make_shared<HandStreams>();
    std::shared_ptr<ChatEngine> chat;
    std::map<QString, Route> routes;
    std::vector<qm::api::ChatStreamEvent> events;
    Disposer unsubscribe;
};

} // namespace qm::chattest
