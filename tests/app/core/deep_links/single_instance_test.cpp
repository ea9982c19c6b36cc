// The single-instance hand-over: which command-line argument is the start link, a second start
// handing its link to the running copy over the local socket, and what the socket refuses.
#include "app/core/platform/single_instance.h"

#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"
#include "qt_printers.h"
#include "task_probe.h"

#include <QLabel>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <memory>

namespace {

using qm::SingleInstance;
using qm::testing::spinUntil;
using qm::testing::watch;

QString uniqueName() { return QStringLiteral("qm-test-links-") + QUuid::createUuid().toString(QUuid::Id128); }

QStringList argsWith(const QString& link) { return {QStringLiteral("quillmere"), link}; }

TEST(SingleInstanceArguments, TheFirstLinkTheApplicationOpensIsTheStartLink)
{
    const QString longLink =
        QStringLiteral("quillmere://open/") + QString(SingleInstance::maxLinkBytes, QLatin1Char('a'));
    const struct
    {
        QStringList arguments;
        std::optional<QUrl> link;
    } cases[] = {
        {{QStringLiteral("quillmere://open/manage")}, std::nullopt}, // the program itself
         {{QStringLiteral("app"), QStringLiteral("quillmere://open/manage")},
           QUrl(QStringLiteral("quillmere://open/manage"))},
          {{QStringLiteral("app"), QStringLiteral("--minimised"),
                                                  QStringLiteral("https://quillmere.app/invite/Ab3_x-9Zq")},
                           QUrl(QStringLiteral("https://quillmere.app/invite/Ab3_x-9Zq"))},
            {{QStringLiteral("app"), QStringLiteral("file:///etc/passwd"),
                                                    QStringLiteral("quillmere://invite/Ab3_x-9Zq")},
                             QUrl(QStringLiteral("quillmere://invite/Ab3_x-9Zq"))},
              {{QStringLiteral("app"), QStringLiteral("javascript:alert(1)")}, std::nullopt},
               {{QStringLiteral("app"), QStringLiteral("/home/feed")}, std::nullopt},
                {{QStringLiteral("app"), longLink}, std::nullopt},
                 {{QStringLiteral("app")}, std::nullopt},
                };
    for (const auto& c : cases)
        EXPECT_EQ(SingleInstance::linkFromArguments(c.arguments), c.link)
            << c.arguments.join(u' ').left(80).toStdString();
}

TEST(SingleInstanceArguments, TheSocketLivesInTheUsersOwnRuntimeFolder)
{
    QTemporaryDir runtime;
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString inRuntime = SingleInstance::defaultServerName();
    qunsetenv("XDG_RUNTIME_DIR");
    const QString hashed = SingleInstance::defaultServerName();
    const QString again = SingleInstance::defaultServerName();
    if (previous.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", previous);

    EXPECT_TRUE(inRuntime.startsWith(runtime.path() + QLatin1Char('/'))) << inRuntime.toStdString();
    EXPECT_FALSE(hashed.contains(QLatin1Char('/')));
    EXPECT_TRUE(hashed.startsWith(QStringLiteral("quillmere-links-")));
    EXPECT_EQ(hashed, again); // the same name on every start
}

class SingleInstanceTest : public ::testing::Test
{
protected:
    void listenOn(SingleInstance& instance)
    {
        stop = instance.listen([this](const QUrl& link) { received.append(link); }, {});
    }
    void TearDown() override
    {
        if (stop) stop();
    }

    QString name = uniqueName();
    QList<QUrl> received;
    qm::Disposer stop;
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsLinkToTheRunningCopyAndEnds)
{
    auto running = SingleInstance::start({QStringLiteral("quillmere")}, name);
    ASSERT_TRUE(running->listening());
    EXPECT_FALSE(running->forwarded());
    listenOn(*running);

    auto second = SingleInstance::start(argsWith(QStringLiteral("quillmere://invite/Ab3_x-9Zq")), name);
    EXPECT_TRUE(second->forwarded());
    EXPECT_FALSE(second->listening());
    auto initial = watch(second->initialLink());
    EXPECT_EQ(*initial->value, std::nullopt); // the link went away with it

    ASSERT_TRUE(spinUntil([this] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QList<QUrl>{QUrl(QStringLiteral("quillmere://invite/Ab3_x-9Zq"))});
}

TEST_F(SingleInstanceTest, LinksHandedOverBeforeAnyoneListensAreKeptForTheFirstListener)
{
    auto running = SingleInstance::start({QStringLiteral("quillmere")}, name);
    bool arrived = false;
    QObject::connect(running.get(), &SingleInstance::linkReceived, [&arrived] { arrived = true; });
    SingleInstance::start(argsWith(QStringLiteral("quillmere://open/manage")), name);
    ASSERT_TRUE(spinUntil([&arrived] { return arrived; }));
    listenOn(*running);
    EXPECT_EQ(received, QList<QUrl>{QUrl(QStringLiteral("quillmere://open/manage"))});
}

TEST_F(SingleInstanceTest, WithNobodyRunningTheStartKeepsItsLinkAndListens)
{
    auto first = SingleInstance::start(argsWith(QStringLiteral("quillmere://open/manage")), name);
    EXPECT_FALSE(first->forwarded());
    EXPECT_TRUE(first->listening());
    auto initial = watch(first->initialLink());
    EXPECT_EQ(*initial->value, std::optional<QUrl>(QUrl(QStringLiteral("quillmere://open/manage"))));

    // A copy started without a link runs on its own and leaves the socket to the first.
    auto plain = SingleInstance::start({QStringLiteral("quillmere")}, name);
    EXPECT_FALSE(plain->forwarded());
    EXPECT_FALSE(plain->listening());
    EXPECT_TRUE(first->listening());
}

TEST_F(SingleInstanceTest, WhatIsNotALinkTheApplicationOpensIsDropped)
{
    auto running = SingleInstance::start({QStringLiteral("quillmere")}, name);
    listenOn(*running);
    const QByteArray sent[] = {
        QByteArray("file:///etc/passwd\n"),
        QByteArray("not a link at all\n"),
        QByteArray("\n"),
        QByteArray(SingleInstance::maxLinkBytes + 10, 'a'),
        QByteArray("quillmere://open/manage\n"),
    };
    for (const QByteArray& bytes : sent) {
        QLocalSocket socket;
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(bytes);
        socket.waitForBytesWritten(1000);
        // The running copy ends each connection once it has judged what came (a line, or more
        // than a link may be), so every one is read before the next is sent.
        ASSERT_TRUE(spinUntil([&socket] { return socket.state() == QLocalSocket::UnconnectedState; }))
            << bytes.left(30).toStdString();
    }
    EXPECT_EQ(received, QList<QUrl>{QUrl(QStringLiteral("quillmere://open/manage"))});
}

TEST_F(SingleInstanceTest, TheRunningCopyFeedsTheDeepLinkService)
{
    auto running = SingleInstance::start(argsWith(QStringLiteral("quillmere://open/notifications")), name);
    QStringList opened;
    qm::DeepLinkService::Options options;
    options.source = running;
    options.currentRoute = [] { return QStringLiteral("/home/feed"); };
    options.open = [&opened](const QString& route) { opened.append(route); };
    qm::DeepLinkService links(options);
    watch(links.start());
    auto route = watch(links.takePendingOpenRoute());
    EXPECT_EQ(*route->value, std::optional<QString>(QStringLiteral("/home/notifications")));

    SingleInstance::start(argsWith(QStringLiteral("quillmere://invite/Ab3_x-9Zq")), name);
    ASSERT_TRUE(spinUntil([&opened] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{QStringLiteral("/invite/Ab3_x-9Zq")});
}

// Start-up hands over first and listens only once it has landed: a navigator whose pages are
// plain labels, the start page "/splash" and the landing page "/home".
class SingleInstanceLandingTest : public SingleInstanceTest
{
protected:
    SingleInstanceLandingTest()
    {
        std::vector<qm::RouteEntry> entries;
        for (const char* pattern : {"/splash", "/home"}) {
            qm::RouteEntry entry;
            entry.pattern = QString::fromLatin1(pattern);
            entry.view = [](const qm::RouteContext& route) -> QWidget* { return new QLabel(route.path); };
            entries.push_back(std::move(entry));
        }
        nav = std::make_unique<qm::Navigator>(
            std::make_shared<qm::RouteTable>(std::move(entries), qm::RouteEntry{}), registry);
        QObject::connect(nav.get(), &qm::Navigator::pageReady, nav.get(),
                         [this](QWidget*, const QString& path) { ready.append(path); });
        nav->resize(320, 240);
        nav->show();
    }

    qm::ServiceRegistry registry;
    std::unique_ptr<qm::Navigator> nav;
    QStringList ready;
};

TEST_F(SingleInstanceLandingTest, TheStartListensOnlyAfterThePageItLandsOnIsPainted)
{
    auto first = SingleInstance::handOver({QStringLiteral("quillmere")}, name);
    EXPECT_FALSE(first->forwarded());
    EXPECT_FALSE(first->listening());
    qm::listenForLaterStartsOnceLanded(first, nav.get(), QStringLiteral("/splash"), std::chrono::hours(1));

    nav->replaceAll(QStringLiteral("/splash"));
    ASSERT_TRUE(spinUntil([this] { return ready.contains(QStringLiteral("/splash")); }));
    EXPECT_FALSE(first->listening()); // the splash is not where the start lands

    nav->replaceAll(QStringLiteral("/home"));
    ASSERT_TRUE(spinUntil([&first] { return first->listening(); }));
    listenOn(*first);

    // From then on a start with a link hands it over and does nothing more, listening included.
    auto second = SingleInstance::handOver(argsWith(QStringLiteral("quillmere://open/manage")), name);
    EXPECT_TRUE(second->forwarded());
    second->listenForLaterStarts();
    EXPECT_FALSE(second->listening());
    ASSERT_TRUE(spinUntil([this] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QList<QUrl>{QUrl(QStringLiteral("quillmere://open/manage"))});
}

TEST_F(SingleInstanceLandingTest, AStartThatWaitsAtItsSplashListensAfterTheLimit)
{
    auto waiting = SingleInstance::handOver(argsWith(QStringLiteral("quillmere://open/manage")), name);
    EXPECT_FALSE(waiting->forwarded()); // nobody runs: it keeps its link
    qm::listenForLaterStartsOnceLanded(waiting, nav.get(),
                                       QStringLiteral("/splash"), std::chrono::milliseconds(20));
    nav->replaceAll(QStringLiteral("/splash"));
    ASSERT_TRUE(spinUntil([&waiting] { return waiting->listening(); }));
    EXPECT_FALSE(ready.contains(QStringLiteral("/home")));
    auto initial = watch(waiting->initialLink());
    EXPECT_EQ(*initial->value, std::optional<QUrl>(QUrl(QStringLiteral("quillmere://open/manage"))));

    // Landing afterwards changes nothing (it listens once).
    nav->replaceAll(QStringLiteral("/home"));
    ASSERT_TRUE(spinUntil([this] { return ready.contains(QStringLiteral("/home")); }));
    EXPECT_TRUE(waiting->listening());
}

} // namespace
