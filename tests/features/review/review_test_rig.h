// The review screens over the fake service with its demo review (code K7QM-4TXP): the real
// ReviewService on the shared HTTP client, a default box of the test's own, a FakeClock for the
// review's expiry and the panel's poll (the process clock stays the system clock, so box writes
// run as in the application) and a hand-driven application life cycle. The session check and the leave question are the
// rig's, so a test says whether the device is signed in and what the presenter answers. The
// pages the review pages lead to ("/login", "/home/feed") are placeholders whose key is
// "placeholder".
#pragma once

#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/token_storage_service.h"
#include "app/core/test_review/review_service.h"
#include "app/features/review/controllers/review_code_controller.h"
#include "app/features/review/controllers/review_session_controller.h"
#include "app/features/review/views/review_code_view.h"
#include "app/features/review/views/review_session_view.h"
#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "platform/state/navigator.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"
#include "quillmere_api_client/api/review_api.h"

#include "screen_harness.h"
#include "task_probe.h"
#include "box_settle.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace qm::reviewtest {

inline const QString kDemoCode = QStringLiteral("K7QM4TXP");
inline const std::string kJoin = "/api/v1/review/join";
inline const std::string kQuestion = "/api/v1/review/questions/:position";
inline const std::string kReveal = "/api/v1/review/questions/:position/reveal";

template <class T>
std::shared_ptr<qm::testing::TaskProbe<T>> finishTask(QCoro::Task<T> task)
{
    auto probe = qm::testing::watch(std::move(task));
    qm::testing::spinUntil([probe] { return probe->done; });
    return probe;
}

inline QCoro::Task<bool> answerWith(bool value) { co_return value; }

class ReviewScreenRig
{
public:
    ReviewScreenRig() : screen(qm::test::ScreenHarnessOptions{.fakeClock = false})
    {
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
        tokens = std::make_shared<qm::TokenStorageService>(store, &systemClock);
        qm::ApiHttpClient::Options clientOptions;
        clientOptions.adapter = std::make_shared<qm::NetworkSendAdapter>(QUrl(screen.baseUrl()));
        clientOptions.registry = &registry();
        clientOptions.returnToSignIn = [] {};
        client = std::make_unique<qm::ApiHttpClient>(tokens, clientOptions);
        lifecycleSource = std::make_shared<qm::ManualAppLifecycleSource>();
        lifecycle = registry().put(std::make_shared<qm::AppLifecycleService>(lifecycleSource), {}, true);
        qm::ReviewService::Options reviewOptions;
        reviewOptions.openBox = [this]() -> qm::KeyValueBox& { return *box; };
        reviewOptions.clock = &clock;
        reviewOptions.lifecycle = lifecycle;
        review = registry().put(std::make_shared<qm::ReviewService>(
                                    std::make_shared<qm::api::ReviewApi>(client->transport()), reviewOptions),
                                {}, true);
        screen.setRoutes(routes());
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/review"));
    }

    ~ReviewScreenRig()
    {
        // A request still on its way resumes the review service when its answer lands: let it
        // land while the service, its box and its client still live (a test may end right after
        // a page began to load).
        screen.waitUntil([this] {
            const auto s = session();
            const auto c = code();
            return (!s || (!s->loading.peek() && !s->revealing.peek())) && (!c || !c->joining.peek());
        });
        screen.settle();
        if (box) qm::testing::settleBox(*box);
    }

    qm::ServiceRegistry& registry() { return screen.registry(); }

    std::vector<qm::RouteEntry> routes()
    {
        std::vector<qm::RouteEntry> entries;
        const auto signedInNow = signedIn;
        const auto answer = leaveAnswer;
        entries.push_back(
            {qm::Routes::review,
             qm::makeBinding([signedInNow](const qm::RouteContext& route) {
                 qm::ServiceRegistry* reg = &route.services();
                 qm::Navigator* navigator = route.navigator;
                 reg->lazyPut<qm::ReviewCodeController>([reg, navigator, signedInNow] {
                     auto deps = qm::ReviewCodeController::Deps::fromRegistry(*reg, navigator);
                     deps.hasSession = [signedInNow] { return answerWith(*signedInNow); };
                     return std::make_shared<qm::ReviewCodeController>(deps);
                 });
             }),
             [](const qm::RouteContext& route) -> QWidget* { return new qm::ReviewCodeView(route); },
             {}});
        entries.push_back(
            {qm::Routes::reviewSession,
             qm::makeBinding([signedInNow, answer](const qm::RouteContext& route) {
                 qm::ServiceRegistry* reg = &route.services();
                 qm::Navigator* navigator = route.navigator;
                 reg->lazyPut<qm::ReviewSessionController>([reg, navigator, signedInNow, answer] {
                     auto deps = qm::ReviewSessionController::Deps::fromRegistry(*reg, navigator);
                     deps.hasSession = [signedInNow] { return answerWith(*signedInNow); };
                     deps.confirm = [answer](QString, QString, QString) { return answerWith(*answer); };
                     return std::make_shared<qm::ReviewSessionController>(deps);
                 });
             }),
             [](const qm::RouteContext& route) -> QWidget* { return new qm::ReviewSessionView(route); },
             {}});
        for (const QString& pattern : {qm::Routes::login, qm::Routes::homeFeed})
            entries.push_back({pattern, nullptr, placeholder, {}});
        return entries;
    }

    static QWidget* placeholder(const qm::RouteContext& route)
    {
        auto* page = new QLabel(route.path);
        page->setObjectName(QStringLiteral("placeholder"));
        return page;
    }

    QString currentPath() { return screen.navigator().currentPath(); }
    bool waitForPath(const QString& path)
    {
        return screen.waitUntil([&] { return currentPath() == path; });
    }

    // Stores a joined review as a join would (the demo's token, live for `life`).
    void storeJoined(qint64 position, qint64 questionCount = 5,
                     std::chrono::seconds life = std::chrono::hours(1))
    {
        qm::ReviewDevice device;
        device.token = QStringLiteral("demo-review-token-demo-review-1");
        device.expiresAt = qm::api::Instant::fromQDateTime(clock.now().addSecs(life.count()));
        device.testTitle = QStringLiteral("Photosynthesis check");
        device.questionCount = questionCount;
        device.satCount = 24;
        device.absentCount = 3;
        device.position = position;
        finishTask(box->put(qm::ReviewService::deviceKey, device.toStored()));
    }

    // Joins the demo review through the service, as the code page does.
    void joinDemo()
    {
        auto joined = finishTask(review->join(kDemoCode));
        ASSERT_FALSE(joined->error);
    }

    std::shared_ptr<qm::ReviewSessionController> session()
    {
        return registry().findOrNull<qm::ReviewSessionController>();
    }
    std::shared_ptr<qm::ReviewCodeController> code()
    {
        return registry().findOrNull<qm::ReviewCodeController>();
    }

    std::size_t requestsTo(const std::string& method, const std::string& pattern)
    {
        return screen.service().requestsTo(method, pattern).size();
    }

    qm::FakeClock clock;
    qm::test::ScreenHarness screen;
    QTemporaryDir folder;
    std::unique_ptr<qm::KeyValueBox> box;
    qm::SystemClock systemClock;
    std::shared_ptr<qm::MemorySecureStore> store = std::make_shared<qm::MemorySecureStore>();
    std::shared_ptr<qm::TokenStorageService> tokens;
    std::unique_ptr<qm::ApiHttpClient> client;
    std::shared_ptr<qm::ManualAppLifecycleSource> lifecycleSource;
    std::shared_ptr<qm::AppLifecycleService> lifecycle;
    std::shared_ptr<qm::ReviewService> review;
    std::shared_ptr<bool> signedIn = std::make_shared<bool>(false);
    std::shared_ptr<bool> leaveAnswer = std::make_shared<bool>(true);
};

} // namespace qm::reviewtest
