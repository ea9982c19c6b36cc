// The privacy page: export statuses and their labels, which download addresses open, a failed
// first load (the error with "Retry", never "No requests yet."), an empty list, one request
// for a double press, a refused request, and the erasure: cancelled, refused by the server,
// done, and done while ending the session failed (still signed out here and on "/login").
// Shots under shots/privacy/.
#include "app/core/app_lock/app_lock_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/people/privacy_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "app/features/privacy/controllers/privacy_controller.h"
#include "app/features/privacy/views/privacy_view.h"
#include "platform/state/binding.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"
#include "qt_printers.h"
#include "request_settle.h"
#include "quillmere_api_client/api/auth_api.h"
#include "quillmere_api_client/api/privacy_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "box_settle.h"
#include "screen_harness.h"
#include "widgets/qm_destructive.h"

#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qm::PrivacyController;

constexpr const char* kExportsPath = "/api/v1/users/me/exports";

QCoro::Task<> done() { co_return; }

// Runs a task to its end on the event loop.
template <class T>
bool finish(qm::test::ScreenHarness& screen, QCoro::Task<T> task)
{
    bool over = false;
    auto watch = [](QCoro::Task<T> inner, bool* flag) -> QCoro::Task<> {
        co_await std::move(inner);
        *flag = true;
    };
    auto running = watch(std::move(task), &over);
    return screen.waitUntil([&] { return over; });
}
QCoro::Task<> failing(QString what)
{
    throw std::runtime_error(what.toStdString());
    co_return;
}
QCoro::Task<bool> opened() { co_return true; }
QCoro::Task<std::optional<bool>> answer(std::optional<bool> value) { co_return value; }

class PrivacyScreen : public ::testing::Test
{
protected:
    void TearDown() override { qm::test::endRequests(screen, _network); }

    void SetUp() override
    {
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/privacy"));
        _transport = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        _service =
            std::make_shared<qm::PrivacyService>(std::make_shared<qm::api::PrivacyApi>(_transport),
                                                 std::make_shared<qm::api::UsersApi>(_transport), nullptr);
    }

    PrivacyController::Deps deps()
    {
        PrivacyController::Deps d;
        auto service = _service;
        d.listExports = [service] { return service->listExports(); };
        d.requestExport = [service] { return service->requestExport(); };
        d.eraseOnServer = [service] { return service->eraseAccount(); };
        d.endSession = [this] {
            ++sessionEnds;
            return endFails ? failing(QStringLiteral("keyring locked")) : done();
        };
        d.forgetLocally = [this] {
            ++localForgets;
            return done();
        };
        d.openExternal = [this](QString address) {
            openedAddresses.push_back(address);
            return opened();
        };
        d.confirmErase = [this] { return answer(confirmAnswer); };
        return d;
    }

    void open()
    {
        qm::RouteEntry page;
        page.pattern = qm::Routes::settingsPrivacy;
        page.binding = qm::makeBinding([this](const qm::RouteContext& route) {
            route.services().lazyPut<PrivacyController>(
                [this] { return std::make_shared<PrivacyController>(deps()); });
        });
        page.view = [](const qm::RouteContext& route) -> QWidget* { return new qm::PrivacyView(route); };
        qm::RouteEntry login;
        login.pattern = qm::Routes::login;
        login.view = [](const qm::RouteContext&) -> QWidget* {
            auto* label = new QLabel(QStringLiteral("Sign in"));
            label->setObjectName(QStringLiteral("login-page"));
            return label;
        };
        screen.setRoutes({page, login});
        ASSERT_TRUE(screen.open(qm::Routes::settingsPrivacy));
    }

    std::shared_ptr<PrivacyController> controller()
    {
        return screen.registry().findOrNull<PrivacyController>();
    }

    void shots(const char* name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("privacy/") + QLatin1String(name)))
            EXPECT_FALSE(path.isEmpty()) << name;
    }

    QNetworkAccessManager _network;
    qm::test::ScreenHarness screen;
    std::shared_ptr<qm::api::Transport> _transport;
    std::shared_ptr<qm::PrivacyService> _service;
    int sessionEnds = 0;
    int localForgets = 0;
    bool endFails = false;
    std::optional<bool> confirmAnswer = true;
    std::vector<QString> openedAddresses;
};

} // namespace

TEST(PrivacyLabels, EachStatusHasItsLabel)
{
    const std::vector<std::pair<std::optional<QString>, QString>> cases = {
        {QStringLiteral("PENDING"), QStringLiteral("Preparing your copy…")},
         {QStringLiteral("RUNNING"), QStringLiteral("Preparing your copy…")},
          {QStringLiteral("READY"), QStringLiteral("Ready to download")},
           {QStringLiteral("EXPIRED"), QStringLiteral("Expired — request a new copy")},
            {QStringLiteral("FAILED"), QStringLiteral("Could not be prepared")},
             {std::nullopt, QStringLiteral("—")},
              {QStringLiteral("ARCHIVED"), QStringLiteral("Archived")},
             };
    for (const auto& [status, label] : cases)
        EXPECT_EQ(PrivacyController::statusLabel(status), label)
            << status.value_or(QStringLiteral("(none)")).toStdString();
}

TEST(PrivacyLabels, OnlyHttpsDownloadsOpenAndLoopbackOnlyWhenAllowed)
{
    struct Case
    {
        const char* address;
        bool strict, loopbackAllowed;
    };
    const Case cases[] = {
        {"https://exports.quillmere.test/exp-1.zip", true, true},
        {"http://exports.quillmere.test/exp-1.zip", false, false},
        {"http://127.0.0.1:18480/exports/exp-1.zip", false, true},
        {"http://localhost/exp-1.zip", false, true},
        {"javascript:alert(1)", false, false},
        {"file:///etc/passwd", false, false},
        {"https://", false, false},
        {"not a link", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrivacyController::isOpenableDownload(QString::fromUtf8(c.address), false), c.strict)
            << c.address;
        EXPECT_EQ(PrivacyController::isOpenableDownload(QString::fromUtf8(c.address), true),
                  c.loopbackAllowed)
            << c.address;
    }
}

TEST_F(PrivacyScreen, ExportsShowTheirStatusesAndOnlyLinksGetDownload)
{
    open();
    ASSERT_TRUE(screen.waitFor("privacy-export-3"));
    EXPECT_EQ(screen.text("privacy-export-status-0"), QStringLiteral("Ready to download"));
    EXPECT_EQ(screen.text("privacy-export-status-1"), QStringLiteral("Preparing your copy…"));
    EXPECT_EQ(screen.text("privacy-export-status-2"), QStringLiteral("Could not be prepared"));
    EXPECT_EQ(screen.text("privacy-export-status-3"), QStringLiteral("Expired — request a new copy"));
    EXPECT_TRUE(screen.find("privacy-download-0"));
    EXPECT_FALSE(screen.find("privacy-download-1"));
    EXPECT_FALSE(screen.find("privacy-empty"));
    EXPECT_FALSE(screen.find("privacy-load-error"));
    ASSERT_TRUE(screen.click("privacy-download-0"));
    ASSERT_TRUE(screen.waitUntil([&] { return !openedAddresses.empty(); }));
    EXPECT_EQ(openedAddresses[0], QStringLiteral("https://exports.quillmere.test/exp-4.zip"));
    shots("privacy-exports");
    auto* list = screen.find<QScrollArea>("privacy-list");
    ASSERT_TRUE(list);
    screen.shot(QStringLiteral("privacy/privacy-middle"), {.size = qm::test::ScreenHarness::kNarrowSize});
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    screen.settle();
    screen.shot(QStringLiteral("privacy/privacy-middle"));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    screen.settle();
    screen.shot(QStringLiteral("privacy/privacy-end"), {.brightness = qm::Brightness::dark});
}

TEST_F(PrivacyScreen, ALinkThatIsNotHttpsOpensNothingWhateverItsStatus)
{
    screen.service().json(
        "GET", kExportsPath, 200,
        R"([{"exportId":"exp-9","status":"PENDING","downloadUrl":"http://exports.quillmere.test/exp-9.zip"}])");
    open();
    ASSERT_TRUE(screen.waitFor("privacy-download-0")) << "a link shows Download even when not READY";
    ASSERT_TRUE(screen.click("privacy-download-0"));
    screen.settle();
    EXPECT_TRUE(openedAddresses.empty());
}

TEST_F(PrivacyScreen, AFailedFirstLoadShowsTheErrorWithRetryAndNeverNoRequests)
{
    screen.service().failNext("GET", kExportsPath,
                              qm::test::Failure::status(500, "BOOM", "Exports are down."));
    open();
    ASSERT_TRUE(screen.waitFor("privacy-load-error"));
    EXPECT_FALSE(screen.find("privacy-empty"));
    EXPECT_TRUE(screen.find("privacy-retry"));
    shots("privacy-load-failed");
    ASSERT_TRUE(screen.click("privacy-retry"));
    ASSERT_TRUE(screen.waitFor("privacy-export-0"));
    EXPECT_FALSE(screen.find("privacy-load-error"));
}

TEST_F(PrivacyScreen, AnEmptyListSaysNoRequestsYet)
{
    screen.service().json("GET", kExportsPath, 200, "[]");
    open();
    ASSERT_TRUE(screen.waitFor("privacy-empty"));
    EXPECT_EQ(screen.text("privacy-empty"), QStringLiteral("No requests yet."));
    EXPECT_FALSE(screen.find("privacy-load-error"));
}

TEST_F(PrivacyScreen, PressingRequestTwiceQuicklySendsOneRequestAndReloads)
{
    open();
    ASSERT_TRUE(screen.waitFor("privacy-export-3"));
    qm::test::FakeGate requested;
    screen.service().failNext("POST", kExportsPath, qm::test::Failure::held(requested));
    screen.service().clearRequests();
    controller()->startRequest();
    controller()->startRequest();
    EXPECT_TRUE(controller()->requesting.peek());
    EXPECT_TRUE(
        screen.waitUntil([&] { return screen.text("privacy-request") == QStringLiteral("Requesting…"); }));
    EXPECT_FALSE(screen.find<QWidget>("privacy-request")->isEnabled());
    requested.open();
    ASSERT_TRUE(screen.waitFor("privacy-export-4"));
    EXPECT_EQ(screen.service().requestsTo("POST", kExportsPath).size(), 1u);
    // The reloaded list puts the new request first once its rows are laid out again.
    EXPECT_TRUE(screen.waitUntil(
        [&] { return screen.text("privacy-export-status-0") == QStringLiteral("Preparing your copy…"); }));
    EXPECT_TRUE(screen.waitUntil(
        [&] { return screen.text("privacy-request") == QStringLiteral("Request a copy of my data"); }));
}

TEST_F(PrivacyScreen, ARefusedRequestShowsItsSentenceAndDoesNotReload)
{
    open();
    ASSERT_TRUE(screen.waitFor("privacy-export-3"));
    screen.service().failNext(
        "POST", kExportsPath,
        qm::test::Failure::status(429, "TOO_MANY", "You asked for a copy a moment ago."));
    screen.service().clearRequests();
    ASSERT_TRUE(screen.click("privacy-request"));
    ASSERT_TRUE(screen.waitFor("privacy-request-error"));
    EXPECT_FALSE(screen.text("privacy-request-error").isEmpty());
    EXPECT_TRUE(screen.service().requestsTo("GET", kExportsPath).empty());
    shots("privacy-request-refused");
}

TEST_F(PrivacyScreen, CancellingTheEraseQuestionErasesNothing)
{
    for (const std::optional<bool> reply : {std::optional<bool>(false), std::optional<bool>()}) {
        confirmAnswer = reply;
        open();
        ASSERT_TRUE(screen.waitFor("privacy-erase"));
        screen.service().clearRequests();
        ASSERT_TRUE(screen.click("privacy-erase"));
        screen.settle();
        EXPECT_TRUE(screen.service().requestsTo("DELETE", "/api/v1/users/me").empty());
        EXPECT_EQ(sessionEnds, 0);
        EXPECT_EQ(screen.navigator().currentPath(), qm::Routes::settingsPrivacy);
    }
}

TEST_F(PrivacyScreen, TheEraseQuestionAsksWithItsOwnWords)
{
    open();
    auto ask = qm::showEraseConfirmation();
    ASSERT_TRUE(screen.waitFor("privacy-erase-dialog"));
    screen.shot(QStringLiteral("privacy/privacy-erase-question"));
    // Both erase buttons, on the page and in the question, take the destructive role.
    EXPECT_TRUE(qm::isDestructive(screen.find("privacy-erase-confirm")));
    EXPECT_TRUE(qm::isDestructive(screen.navigator().currentPage()->findChild<QWidget*>("privacy-erase")));
    ASSERT_TRUE(screen.click("privacy-erase-confirm"));
    EXPECT_TRUE(screen.waitUntil([&] { return !screen.find("privacy-erase-dialog"); }));
}

TEST_F(PrivacyScreen, AnErasureTheServerRefusedLeavesTheUserSignedInOnThePage)
{
    screen.service().failNext(
        "DELETE", "/api/v1/users/me",
        qm::test::Failure::status(409, "OPEN_PAYMENT", "Settle the open payment first."));
    open();
    ASSERT_TRUE(screen.waitFor("privacy-erase"));
    ASSERT_TRUE(screen.click("privacy-erase"));
    ASSERT_TRUE(screen.waitFor("privacy-erase-error"));
    EXPECT_EQ(sessionEnds, 0);
    EXPECT_EQ(localForgets, 0);
    EXPECT_FALSE(controller()->erased.peek());
    EXPECT_EQ(screen.navigator().currentPath(), qm::Routes::settingsPrivacy);
    shots("privacy-erase-refused");
}

TEST_F(PrivacyScreen, AnErasureEndsTheSessionAndLeavesForTheSignInPage)
{
    for (const bool endingFails : {false, true}) {
        SCOPED_TRACE(endingFails ? "ending the session failed" : "clean end");
        endFails = endingFails;
        sessionEnds = localForgets = 0;
        open();
        ASSERT_TRUE(screen.waitFor("privacy-erase"));
        screen.service().clearRequests();
        ASSERT_TRUE(screen.click("privacy-erase"));
        ASSERT_TRUE(screen.waitFor("login-page"));
        const auto deletes = screen.service().requestsTo("DELETE", "/api/v1/users/me");
        ASSERT_EQ(deletes.size(), 1u);
        EXPECT_EQ(deletes[0].queryValue("confirm"), "ERASE");
        EXPECT_EQ(sessionEnds, 1);
        EXPECT_EQ(localForgets, 1) << "tokens, lock record and offer are dropped here as well";
        EXPECT_EQ(screen.navigator().depth(), 1) << "the whole stack was replaced";
        EXPECT_EQ(screen.navigator().currentPath(), qm::Routes::login);
    }
}

TEST_F(PrivacyScreen, TheRegisteredServicesDropTokensLockRecordAndOfferAfterAnErasure)
{
    QTemporaryDir folder;
    const std::unique_ptr<qm::KeyValueBox> box =
        qm::KeyValueBox::open(folder.path(), QStringLiteral("privacy"));
    qm::ServiceRegistry& registry = screen.registry();
    auto tokens =
        std::make_shared<qm::TokenStorageService>(std::make_shared<qm::MemorySecureStore>(), &screen.clock());
    registry.put<qm::TokenStorageService>(tokens);
    auto lock = std::make_shared<qm::AppLockService>(tokens, nullptr, nullptr, *box);
    registry.put<qm::AppLockService>(lock);
    registry.put<qm::api::PrivacyApi>(std::make_shared<qm::api::PrivacyApi>(_transport));
    registry.put<qm::api::UsersApi>(std::make_shared<qm::api::UsersApi>(_transport));
    qm::AuthService::Options options;
    options.registry = &registry;
    registry.put<qm::AuthService>(std::make_shared<qm::AuthService>(
        std::make_shared<qm::api::AuthApi>(_transport), registry.find<qm::api::UsersApi>(), tokens,
        std::make_unique<qm::SignOutMarker>(*box), std::move(options)));
    registry.put<qm::PrivacyService>(qm::makePrivacyService(registry));

    ASSERT_TRUE(
        finish(screen, tokens->saveTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), true)));
    ASSERT_TRUE(finish(screen, tokens->writeAppLock(QStringLiteral("{\"enabled\":true,\"waitMinutes\":5}"))));
    ASSERT_TRUE(finish(screen, box->put(qm::AppLockService::offerKey, QStringLiteral("user-ada"))));

    PrivacyController::Deps wired = PrivacyController::Deps::fromRegistry(registry);
    wired.confirmErase = [] { return answer(true); };
    auto privacy = std::make_shared<PrivacyController>(std::move(wired));
    privacy->confirmAndErase();
    // The secure store's turns run on the page clock: let it move on while waiting.
    ASSERT_TRUE(screen.waitUntil([&] {
        screen.fakeClock()->advance(std::chrono::milliseconds(100));
        return privacy->erased.peek();
    })) << "DELETE requests: "
        << screen.service().requestsTo("DELETE", "/api/v1/users/me").size();
    EXPECT_EQ(screen.service().requestsTo("DELETE", "/api/v1/users/me").size(), 1u);

    std::optional<QString> refresh = QStringLiteral("?");
    std::optional<QString> record = QStringLiteral("?");
    auto readRefresh = [](std::shared_ptr<qm::TokenStorageService> t,
                          std::optional<QString>* into) -> QCoro::Task<> {
        *into = co_await t->readRefreshToken();
    };
    auto readRecord = [](std::shared_ptr<qm::TokenStorageService> t,
                         std::optional<QString>* into) -> QCoro::Task<> {
        *into = co_await t->readAppLock();
    };
    ASSERT_TRUE(finish(screen, readRefresh(tokens, &refresh)));
    ASSERT_TRUE(finish(screen, readRecord(tokens, &record)));
    EXPECT_FALSE(refresh.has_value()) << "no tokens stay";
    EXPECT_FALSE(record.has_value()) << "no lock record stays";
    EXPECT_FALSE(lock->record.peek().has_value());
    EXPECT_TRUE(box->get(qm::AppLockService::offerKey).isUndefined()) << "no app-lock offer is remembered";
    // The erasure's writes finish while the box and the page clock they wait on live.
    qm::testing::settleBox(*box);
}
