#pragma once
// The group pages over the screen harness: the demo service, the group, election, leaderboard,
// space, study-plan and test services pointed at it through a transport that records the cache
// policy of every request, a signed-in demo student ("demo-student") held by AuthService, the
// switches of a box of their own, and the application's route table without its guards. Shots go
// to shots/groups/.
#include "app/core/cache/cache_policy.h"
#include "app/core/common/kept_alive.h"
#include "app/core/organisation/groups/elections_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/groups/leaderboard_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "app/core/study_bank/guided_study_service.h"
#include "app/core/test_review/test_service.h"
#include "app/core/widgets/overlay_theme.h"
#include "app/routes/app_pages.h"
#include "platform/state/overlays.h"
#include "platform/state/router.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/auth_api.h"
#include "quillmere_api_client/api/elections_api.h"
#include "quillmere_api_client/api/groups_api.h"
#include "quillmere_api_client/api/guided_study_api.h"
#include "quillmere_api_client/api/leaderboard_api.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/tests_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace qm::test {

// Passes every request on and keeps the path of each GET with the cache policy it asked for.
class GroupsRecordingTransport : public qm::api::Transport
{
public:
    explicit GroupsRecordingTransport(std::shared_ptr<qm::api::Transport> inner) : _inner(std::move(inner)) {}
    QCoro::Task<qm::api::RawResponse> send(qm::api::ApiRequest request) override
    {
        {
            std::lock_guard guard(_lock);
            if (request.method == QByteArrayLiteral("GET"))
                _sent.push_back({request.path, qm::cachePolicyOf(request.options)});
        }
        return _inner->send(std::move(request));
    }
    std::vector<qm::CachePolicy> policiesFor(const QString& path) const
    {
        std::lock_guard guard(_lock);
        std::vector<qm::CachePolicy> out;
        for (const auto& [sent, policy] : _sent)
            if (sent == path) out.push_back(policy);
        return out;
    }

private:
    std::shared_ptr<qm::api::Transport> _inner;
    mutable std::mutex _lock;
    std::vector<std::pair<QString, qm::CachePolicy>> _sent;
};

template <class T>
void groupsFinish(QCoro::Task<T> task)
{
    bool over = false;
    auto watch = [](QCoro::Task<T> inner, bool* flag) -> QCoro::Task<> {
        co_await std::move(inner);
        *flag = true;
    };
    auto running = watch(std::move(task), &over);
    QElapsedTimer timer;
    timer.start();
    while (!over && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class GroupsScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/groups"));
        screen.fakeClock()->setNowMs(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch());
        box = KeyValueBox::open(folder.path(), QStringLiteral("default"));
        ServiceRegistry& r = screen.registry();
        r.put(std::make_shared<FeatureFlagService>(nullptr, *box));
        setSwitches(switches());
        auto network = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        transport = std::make_shared<GroupsRecordingTransport>(network);
        r.put(std::make_shared<GroupsService>(std::make_shared<qm::api::GroupsApi>(transport)));
        r.put(std::make_shared<ElectionsService>(std::make_shared<qm::api::ElectionsApi>(transport)));
        r.put(std::make_shared<LeaderboardService>(std::make_shared<qm::api::LeaderboardApi>(transport)));
        spaces = std::make_shared<SpaceService>(std::make_shared<qm::api::SpacesApi>(transport));
        r.put(spaces);
        r.put(std::make_shared<GuidedStudyService>(std::make_shared<qm::api::GuidedStudyApi>(transport)));
        KeyValueBox* kept = box.get();
        r.put(std::make_shared<TestService>(
            std::make_shared<qm::api::TestsApi>(transport), transport,
            [kept]() -> KeyValueBox& { return *kept; }, screen.fakeClock()));
        AuthService::Options authOptions;
        authOptions.registry = &r;
        auth = std::make_shared<AuthService>(std::make_shared<qm::api::AuthApi>(transport),
                                             std::make_shared<qm::api::UsersApi>(transport), tokens,
                                             std::make_unique<SignOutMarker>(*box), authOptions);
        r.put(auth);
        qm::api::UserProfile me;
        me.id = QStringLiteral("demo-student");
        auth->cachedProfile().set(me);
        std::vector<RouteEntry> entries = AppPages::routes();
        for (RouteEntry& entry : entries)
            entry.guards.clear();
        screen.setRoutes(entries, AppPages::unknownLink());
        followThemeForOverlays(screen.navigator().overlays());
    }
    void TearDown() override
    {
        if (auto* layer = screen.navigator().overlays()) layer->clearNotices();
        screen.navigator().replaceAll(QStringLiteral("/unknown-for-teardown"));
        screen.settle();
        KeptAlive::releaseAll();
    }

    virtual QJsonObject switches() const { return QJsonObject{{"shareable_invite_links", true}}; }
    void setSwitches(const QJsonObject& values)
    {
        groupsFinish(box->put(FeatureFlagService::storageKey, values));
    }

    void shots(const QString& name)
    {
        QTest::qWait(kSettleForShotsMs);
        screen.settle();
        for (const QString& path : screen.shotSet(QStringLiteral("groups/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }
    static constexpr int kSettleForShotsMs = 250;

    bool onUnknownLink() { return screen.find(QStringLiteral("unknownLinkView")) != nullptr; }
    QString noticeText()
    {
        auto* layer = screen.navigator().overlays();
        return layer ? layer->currentNoticeText() : QString();
    }
    std::size_t requestsTo(const char* method, const char* pattern)
    {
        return screen.service().requestsTo(method, pattern).size();
    }
    QString currentPath() { return screen.navigator().currentPath(); }

    ScreenHarness screen;
    QTemporaryDir folder;
    std::unique_ptr<KeyValueBox> box;
    QNetworkAccessManager _network;
    std::shared_ptr<GroupsRecordingTransport> transport;
    std::shared_ptr<SpaceService> spaces;
    std::shared_ptr<TokenStorageService> tokens =
        std::make_shared<TokenStorageService>(std::make_shared<MemorySecureStore>());
    std::shared_ptr<AuthService> auth;
};

} // namespace qm::test
