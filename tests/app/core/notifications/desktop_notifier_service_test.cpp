// The desktop notifier over a fake chat engine, fake toasts and a hand-driven life cycle: when
// a message raises a toast (not in the foreground, not the signed-in user's own, also after an
// account change), what the toast carries, what a click may open, and its start and stop.
#include "app/core/notifications/desktop_notifier_service.h"

#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"

#include "http_test_support.h"
#include "notification_fakes.h"
#include "qt_printers.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using qm::AppLifecycleEvent;
using qm::DesktopNotifierService;
using qm::api::ChannelSummaryDto;
using qm::api::ChatStreamEvent;
using qm::api::MessageDto;
using qm::testing::FakeChatService;
using qm::testing::FakeDesktopToasts;
using qm::testing::finish;

MessageDto notifierMessage(const QString& id, const QString& author, std::optional<QString> channel,
                           const QString& text = QStringLiteral("secret exam answers"))
{
    MessageDto m;
    m.id = id;
    m.authorId = author;
    m.channelId = std::move(channel);
    m.body = text;
    return m;
}

ChatStreamEvent event(const QString& type, std::optional<MessageDto> m)
{
    ChatStreamEvent e;
    e.type = type;
    e.message = std::move(m);
    return e;
}

ChannelSummaryDto conversation(const QString& id, std::optional<QString> title)
{
    ChannelSummaryDto c;
    c.channelId = id;
    c.title = std::move(title);
    return c;
}

class DesktopNotifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
        qm::AuthService::Options authOptions;
        authOptions.registry = &registry;
        auth = registry.put(std::make_shared<qm::AuthService>(
            std::make_shared<qm::api::AuthApi>(nullptr), std::make_shared<qm::api::UsersApi>(nullptr),
            std::make_shared<qm::TokenStorageService>(std::make_shared<qm::MemorySecureStore>()),
            std::make_unique<qm::SignOutMarker>(*box), authOptions));
        life->onInit();

        DesktopNotifierService::Options options;
        options.toasts = toasts;
        options.registry = &registry;
        options.openRoute = [this](const QString& route) { opened.append(route); };
        notifier = std::make_shared<DesktopNotifierService>(chat, life, options);
        chat->conversations.set({conversation(QStringLiteral("c1"), QStringLiteral("Physics 101")),
                                              conversation(QStringLiteral("c2"), QStringLiteral("")),
                                                           conversation(QStringLiteral("c3"), std::nullopt)});
    }

    void TearDown() override { life->onClose(); }

    void signInAs(const QString& userId)
    {
        qm::api::UserProfile profile;
        profile.id = userId;
        auth->cachedProfile().set(profile);
    }

    void goToBackground() { source->post(AppLifecycleEvent::hide); }

    void started()
    {
        ASSERT_TRUE(finish(notifier->start())->succeeded());
        ASSERT_TRUE(notifier->isSetUp());
    }

    QStringList shownTitles() const
    {
        QStringList titles;
        for (const auto& t : toasts->shown)
            titles.append(t.title);
        return titles;
    }

    QTemporaryDir folder;
    std::unique_ptr<qm::KeyValueBox> box;
    qm::ServiceRegistry registry;
    std::shared_ptr<qm::AuthService> auth;
    std::shared_ptr<qm::ManualAppLifecycleSource> source = std::make_shared<qm::ManualAppLifecycleSource>();
    std::shared_ptr<qm::AppLifecycleService> life = std::make_shared<qm::AppLifecycleService>(source);
    std::shared_ptr<FakeChatService> chat = std::make_shared<FakeChatService>();
    std::shared_ptr<FakeDesktopToasts> toasts = std::make_shared<FakeDesktopToasts>();
    std::shared_ptr<DesktopNotifierService> notifier;
    QStringList opened;
};

TEST_F(DesktopNotifierTest, ToastsOnlyWhileTheApplicationIsNotInTheForeground)
{
    signInAs(QStringLiteral("me"));
    started();

    chat->emit(event(QStringLiteral("message"), notifierMessage(QStringLiteral("m1"), QStringLiteral("ada"), QStringLiteral("c1"))));
    EXPECT_TRUE(toasts->shown.isEmpty());

    for (const AppLifecycleEvent away :
         {AppLifecycleEvent::hide, AppLifecycleEvent::inactive, AppLifecycleEvent::pause}) {
        source->post(AppLifecycleEvent::show);
        source->post(away);
        chat->emit(event(QStringLiteral("message"), notifierMessage(QStringLiteral("m2"), QStringLiteral("ada"), QStringLiteral("c1"))));
    }
    EXPECT_EQ(toasts->shown.size(), 3);

    source->post(AppLifecycleEvent::resume);
    chat->emit(event(QStringLiteral("message"), notifierMessage(QStringLiteral("m3"), QStringLiteral("ada"), QStringLiteral("c1"))));
    EXPECT_EQ(toasts->shown.size(), 3);
}

TEST_F(DesktopNotifierTest, OwnMessagesRaiseNoToastAlsoAfterAnAccountChange)
{
    signInAs(QStringLiteral("u1"));
    started();
    goToBackground();

    chat->emit(event(QStringLiteral("message"), notifierMessage(QStringLiteral("m1"), QStringLiteral("u1"), QStringLiteral("c1"))));
    chat->emit(event(QStringLiteral("message"), notifierMessage(QStringLiteral("m2"), QStringLiteral("u2"), QStringLiteral("c1"))));
    ASSERT_EQ(toasts->shown.size(), 1);
    EXPECT_EQ(toasts->shown[0].id, DesktopNotifierService::toastId(QStringLiteral("m2")));

    // Another account signs in during the same run; the notifier is not started again.
    signInAs(QStringLiteral("u2"));
    chat->emit(event(QStringLiteral("message"), notifierMessage(QStringLiteral("m3"), QStringLiteral("u2"), QStringLiteral("c1"))));
    chat->emit(event(QStringLiteral("message"), notifierMessage(QStringLiteral("m4"), QStringLiteral("u1"), QStringLiteral("c1"))));
    ASSERT_EQ(toasts->shown.size(), 2);
    EXPECT_EQ(toasts->shown[1].id, DesktopNotifierService::toastId(QStringLiteral("m4")));
    EXPECT_EQ(chat->userIdAsked, 0);
}

TEST_F(DesktopNotifierTest, WithoutAProfileTheChatEngineTellsTheUser)
{
    chat->userId = QStringLiteral("u9");
    started();
    goToBackground();

    chat->emit(event(QStringLiteral("message"), notifierMessage(QStringLiteral("m1"), QStringLiteral("u9"), QStringLiteral("c1"))));
    EXPECT_TRUE(toasts->shown.isEmpty());
    EXPECT_EQ(chat->userIdAsked, 1);

    // When nobody can tell, the message is not the user's own.
    chat->userIdFails = true;
    chat->emit(event(QStringLiteral("message"), notifierMessage(QStringLiteral("m2"), QStringLiteral("u9"), QStringLiteral("c1"))));
    EXPECT_EQ(toasts->shown.size(), 1);
}

TEST_F(DesktopNotifierTest, OnlyNewMessagesRaiseToasts)
{
    signInAs(QStringLiteral("me"));
    started();
    goToBackground();

    const auto m = notifierMessage(QStringLiteral("m1"), QStringLiteral("ada"), QStringLiteral("c1"));
    const QStringList others = {
        QStringLiteral("edited"), QStringLiteral("removed"), QStringLiteral("receipts"),
                                                                            QStringLiteral("poll"),   QStringLiteral("read"),    QStringLiteral("open")};
    for (const QString& type : others)
        chat->emit(event(type, m));
    chat->emit(event(QStringLiteral("message"), std::nullopt));
    EXPECT_TRUE(toasts->shown.isEmpty());

    chat->emit(event(QStringLiteral("message"), m));
    EXPECT_EQ(toasts->shown.size(), 1);
}

TEST_F(DesktopNotifierTest, AToastCarriesTheConversationTitleButNeverTheMessageText)
{
    signInAs(QStringLiteral("me"));
    started();
    goToBackground();

    struct Case
    {
        std::optional<QString> channel;
        QString title;
        std::optional<QString> payload;
    };
    const Case cases[] = {
        {QStringLiteral("c1"), QStringLiteral("New message in Physics 101"), QStringLiteral("/home/chat/c/c1")},
            {QStringLiteral("c2"), QStringLiteral("New message"), QStringLiteral("/home/chat/c/c2")},     // empty title
                {QStringLiteral("c3"), QStringLiteral("New message"), QStringLiteral("/home/chat/c/c3")}, // no title
                    {QStringLiteral("c-new"), QStringLiteral("New message"),
                                                 QStringLiteral("/home/chat/c/c-new")}, // not listed yet
                        {std::nullopt, QStringLiteral("New message"), std::nullopt},
                         {QStringLiteral("a/b"),
                                         QStringLiteral("New message"), std::nullopt}, // no usable route
                        };
    for (const Case& c : cases) {
        toasts->shown.clear();
        chat->emit(event(QStringLiteral("message"), notifierMessage(QStringLiteral("m"), QStringLiteral("ada"), c.channel)));
        ASSERT_EQ(toasts->shown.size(), 1) << c.title.toStdString();
        const qm::Toast& toast = toasts->shown[0];
        EXPECT_EQ(toast.title, c.title);
        EXPECT_EQ(toast.body, QStringLiteral("Open Quillmere to read it."));
        EXPECT_FALSE(toast.title.contains(QStringLiteral("secret")));
        EXPECT_EQ(toast.payload, c.payload);
    }
}

TEST_F(DesktopNotifierTest, ToastIdsFollowTheMessageId)
{
    EXPECT_EQ(DesktopNotifierService::toastId(QStringLiteral("m-1")),
                                              DesktopNotifierService::toastId(QStringLiteral("m-1")));
    EXPECT_NE(DesktopNotifierService::toastId(QStringLiteral("m-1")),
                                              DesktopNotifierService::toastId(QStringLiteral("m-2")));
    // The number does not depend on the run (no per-process hash seed).
    EXPECT_EQ(DesktopNotifierService::toastId(QString()), 2166136261u);
    EXPECT_EQ(DesktopNotifierService::toastId(QStringLiteral("a")), 0x2B24D044u);
}

TEST_F(DesktopNotifierTest, AClickOpensOnlyAConversationRoute)
{
    started();
    EXPECT_EQ(toasts->setup.appName, QStringLiteral("Quillmere"));
    EXPECT_EQ(toasts->setup.appUserModelId, QStringLiteral("Quillmere.Desktop"));
    EXPECT_FALSE(toasts->setup.activatorGuid.isEmpty());

    const QStringList refused = {
        QString(),
        QStringLiteral("/home/feed"),
            QStringLiteral("/home/chat/c/"),
                QStringLiteral("/home/chat/c/a/b"),
                    QStringLiteral("/home/chat/c/a?x=1"),
                        QStringLiteral("/home/chat/c/a#top"),
                            QStringLiteral("/home/chat/c/a b"),
                                QStringLiteral("/home/chat/c/a\nb"),
                                    QStringLiteral("/home/chat/c/..\\x"),
                                        QStringLiteral("https://example.org/home/chat/c/a"),
                                            QStringLiteral("/home/chat/cx/a"),
                                                           QStringLiteral("/home/admin/chat-policy"),
                                            };
    for (const QString& payload : refused)
        toasts->click(payload);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(QLatin1Char(',')).toStdString();

    toasts->click(QStringLiteral("/home/chat/c/c1"));
    toasts->click(QStringLiteral("/home/chat/c/5f0c-9a:b_c.d"));
    EXPECT_EQ(opened,
              (QStringList{QStringLiteral("/home/chat/c/c1"), QStringLiteral("/home/chat/c/5f0c-9a:b_c.d")}));
}

TEST_F(DesktopNotifierTest, StartsOnceAndRetriesAfterAFailedSetUp)
{
    toasts->setUpThrows = true;
    ASSERT_TRUE(finish(notifier->start())->succeeded());
    EXPECT_FALSE(notifier->isSetUp());
    EXPECT_EQ(chat->listenerCount(), 0u);

    toasts->setUpThrows = false;
    started();
    ASSERT_TRUE(finish(notifier->start())->succeeded());
    EXPECT_EQ(toasts->setUps, 2);
    EXPECT_EQ(chat->listenerCount(), 1u);

    // A toast that cannot be shown is silent.
    goToBackground();
    toasts->showThrows = true;
    chat->emit(event(QStringLiteral("message"), notifierMessage(QStringLiteral("m1"), QStringLiteral("ada"), QStringLiteral("c1"))));
    EXPECT_TRUE(notifier->isSetUp());

    ASSERT_TRUE(finish(notifier->stop())->succeeded());
    EXPECT_FALSE(notifier->isSetUp());
    EXPECT_EQ(chat->listenerCount(), 0u);
}

TEST_F(DesktopNotifierTest, WithoutAChatEngineNothingIsSetUpUntilOneIsRegistered)
{
    DesktopNotifierService::Options options;
    options.toasts = toasts;
    options.registry = &registry;
    auto lonely = std::make_shared<DesktopNotifierService>(nullptr, life, options);
    ASSERT_TRUE(finish(lonely->start())->succeeded());
    EXPECT_FALSE(lonely->isSetUp());

    // The chat engine registered later is found by the next start.
    registry.put<qm::ChatService>(chat);
    ASSERT_TRUE(finish(lonely->start())->succeeded());
    EXPECT_TRUE(lonely->isSetUp());
    EXPECT_EQ(chat->listenerCount(), 1u);
}

} // namespace
