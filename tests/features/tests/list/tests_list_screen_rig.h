#pragma once
// The tests list screen over the screen harness: the demo service, the services a signed-in
// demo account uses (test, space, disputes, groups, content hierarchy), the list's route with
// daily tests switched on, and stand-in pages for where the list leads (test detail, creation,
// disputes). Shots go to shots/tests/.
#include "account_transport.h"
#include "app/core/attempts/dispute_service.h"
#include "app/core/cache/network_status_service.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/frame/offline_banner.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/test_review/daily_tests.h"
#include "app/core/test_review/test_service.h"
#include "app/features/tests/list/tests_list_controller.h"
#include "app/features/tests/list/tests_list_view.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "platform/state/binding.h"
#include "platform/state/router.h"
#include "platform/storage/key_value_box.h"
#include "qt_printers.h"
#include "overlay_settle.h"
#include "request_settle.h"
#include "quillmere_api_client/api/courses_api.h"
#include "quillmere_api_client/api/disputes_api.h"
#include "quillmere_api_client/api/groups_api.h"
#include "quillmere_api_client/api/knowledge_points_api.h"
#include "quillmere_api_client/api/modules_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/api/sm_es_api.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/subtopics_api.h"
#include "quillmere_api_client/api/tests_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace qm::test {

// Keeps a banner along the bottom edge of its window, at its preferred height.
class BottomEdgeKeeper : public QObject
{
public:
    BottomEdgeKeeper(QWidget* window, QWidget* banner) : QObject(banner), _window(window), _banner(banner)
    {
        window->installEventFilter(this);
        place();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _window && event->type() == QEvent::Resize) place();
        return false;
    }

private:
    void place()
    {
        const int h = _banner->sizeHint().height();
        _banner->setGeometry(0, _window->height() - h, _window->width(), h);
        _banner->raise();
    }
    QWidget* _window;
    QWidget* _banner;
};

class TestsListScreen : public ::testing::Test
{
protected:
    static constexpr int kUkOffsetSeconds = 3600; // no zone suffix on daily lines

    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/tests"));
        // The demo's times are on the real clock.
        screen.fakeClock()->setNowMs(QDateTime::currentMSecsSinceEpoch());
        qm::setDeviceZoneOffsetForTests([] { return kUkOffsetSeconds; });
        _box = KeyValueBox::open(_folder.path(), QStringLiteral("default"));
    }
    void TearDown() override
    {
        closeOverlays(screen); // a sheet left open (the scope picker) ends before its page
        endRequests(screen, _network);
        qm::setDeviceZoneOffsetForTests({});
    }

    void signIn(const char* email)
    {
        _transport = demoAccountTransport(screen, _network, email);
        ServiceRegistry& r = screen.registry();
        KeyValueBox* box = _box.get();
        r.put(std::make_shared<TestService>(
            std::make_shared<qm::api::TestsApi>(_transport), _transport,
            [box]() -> KeyValueBox& { return *box; }, &screen.clock()));
        r.put(std::make_shared<SpaceService>(std::make_shared<qm::api::SpacesApi>(_transport)));
        r.put(std::make_shared<DisputeService>(std::make_shared<qm::api::DisputesApi>(_transport),
                                               std::make_shared<qm::api::QuestionsApi>(_transport),
                                               std::make_shared<qm::api::SMEsApi>(_transport)));
        r.put(std::make_shared<GroupsService>(std::make_shared<qm::api::GroupsApi>(_transport)));
        r.put(std::make_shared<ContentHierarchyService>(
            std::make_shared<qm::api::CoursesApi>(_transport),
            std::make_shared<qm::api::ModulesApi>(_transport),
            std::make_shared<qm::api::SubtopicsApi>(_transport),
            std::make_shared<qm::api::KnowledgePointsApi>(_transport), _transport));
    }

    static RouteEntry standIn(const QString& pattern, const QString& name,
                              std::function<QString(const RouteContext&)> text)
    {
        RouteEntry entry;
        entry.pattern = pattern;
        entry.view = [name, text](const RouteContext& route) -> QWidget* {
            auto* label = new QLabel(text(route));
            label->setObjectName(name);
            return label;
        };
        return entry;
    }

    void open(QVariant arguments = {})
    {
        RouteEntry list;
        list.pattern = Routes::tests;
        list.binding = makeBinding([](const RouteContext& route) {
            ServiceRegistry* registry = &route.services();
            Navigator* navigator = route.navigator;
            Clock* clock = &route.clock();
            const QVariant args = route.arguments;
            registry->lazyPut<TestsListController>([registry, navigator, clock, args] {
                auto deps = TestsListController::Deps::fromRegistry(*registry, navigator, clock);
                deps.dailyTests = [] { return true; };
                return std::make_shared<TestsListController>(std::move(deps), args);
            });
        });
        list.view = [](const RouteContext& route) -> QWidget* { return new TestsListView(route); };
        const auto create =
            standIn(Routes::testCreate, QStringLiteral("stand-in-create"), [](const RouteContext& route) {
                        const QVariantMap map = route.arguments.toMap();
                        if (map.isEmpty()) return QStringLiteral("no arguments");
                        QStringList parts;
                        for (auto it = map.cbegin(); it != map.cend(); ++it)
                            parts << it.key() + QLatin1Char('=') + it.value().toString();
                        return parts.join(QLatin1Char(' '));
                    });
        const auto detail =
            standIn(Routes::testDetail, QStringLiteral("stand-in-detail"), [](const RouteContext& route) {
                        return route.param(QStringLiteral("testId"));
                    });
        const auto disputes =
            standIn(Routes::disputes, QStringLiteral("stand-in-disputes"), [](const RouteContext&) {
                        return QStringLiteral("Disputes");
                    });
        screen.setRoutes({list, create, detail, disputes});
        ASSERT_TRUE(screen.open(Routes::tests, arguments));
    }

    std::shared_ptr<TestsListController> controller()
    {
        return screen.registry().findOrNull<TestsListController>();
    }

    // The list's own reads. The page also refreshes the count of tests still to sit (a page of
    // one), whenever its answer comes: those are left out.
    std::vector<FakeRequest> listRequests()
    {
        std::vector<FakeRequest> list = screen.service().requestsTo("GET", "/api/v1/tests");
        std::erase_if(list, [](const FakeRequest& r) { return r.queryValue("size") == "1"; });
        return list;
    }
    std::size_t requestCount() { return listRequests().size(); }
    FakeRequest lastRequest()
    {
        const std::vector<FakeRequest> list = listRequests();
        return list.empty() ? FakeRequest{} : list.back();
    }

    // The text of a label (or of a badge's) named `name` inside `parent`.
    static QString textOf(QWidget* parent, const QString& name)
    {
        if (!parent) return {};
        if (auto* label = parent->findChild<QLabel*>(name)) return label->text();
        return {};
    }
    // Opens every test the account can see and picks the archived status, as a person would.
    void openArchived()
    {
        open(QVariantMap{{QStringLiteral("progressFilter"), QStringLiteral("ALL")}});
        ASSERT_TRUE(screen.waitFor(QStringLiteral("tests-list")));
        auto* status = screen.find<QComboBox>(QStringLiteral("tests-status"));
        ASSERT_TRUE(status);
        status->setCurrentIndex(1);
        Q_EMIT status->activated(1);
    }
    static QString badgeText(QWidget* parent, const QString& name);

    // The frame's offline banner at the bottom of the window, for a shot of the offline state.
    void markOffline()
    {
        auto status = std::make_shared<NetworkStatusService>();
        screen.registry().put(status);
        status->markServedFromStaleCache(std::chrono::minutes(12));
        auto* banner = new OfflineBanner(&screen.window(), &screen.registry());
        new BottomEdgeKeeper(&screen.window(), banner);
        banner->show();
        screen.settle();
    }

    void shots(const char* name)
    {
        // As a person sees it once the list has settled (no refresh strip running).
        if (auto list = controller()) screen.waitUntil([&] { return !list->list.running(); });
        screen.settle();
        for (const QString& path : screen.shotSet(QStringLiteral("tests/") + QLatin1String(name)))
            EXPECT_FALSE(path.isEmpty()) << name;
    }

    QNetworkAccessManager _network;
    ScreenHarness screen;
    QTemporaryDir _folder;
    std::unique_ptr<KeyValueBox> _box;
    std::shared_ptr<qm::api::Transport> _transport;
};

} // namespace qm::test

#include "app/features/tests/list/tests_list_widgets.h"

inline QString qm::test::TestsListScreen::badgeText(QWidget* parent, const QString& name)
{
    if (!parent) return {};
    if (auto* badge = parent->findChild<qm::TestsBadge*>(name)) return badge->text();
    return {};
}
