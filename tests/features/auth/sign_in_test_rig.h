// The sign-in and registration pages over the fake service with its demo accounts: the real
// AuthService (with the shared HTTP client and an in-memory secure store, or one the test gives),
// the token store registered as the application registers it, the warm-up, the
// pending invite, the biometric preference, an in-memory response cache that can claim another
// account's data, a scripted Windows Hello and an optional app lock. The pages the account pages
// lead to are placeholders whose key is "placeholder" and whose text is their path.
#pragma once

#include "app/core/app_lock/app_lock_service.h"
#include "app/core/app_lock/biometric_preference_service.h"
#include "app/core/app_lock/biometric_service.h"
#include "app/core/cache/cache_service.h"
#include "app/core/cache/cache_store.h"
#include "app/core/deep_links/pending_invite_service.h"
#include "app/core/deep_links/session_warmup_service.h"
#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "app/core/test_review/review_service.h"
#include "app/features/auth/bindings/auth_binding.h"
#include "app/features/auth/controllers/auth_controller.h"
#include "app/features/auth/views/login_view.h"
#include "app/features/auth/views/register_view.h"
#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "platform/state/navigator.h"
#include "platform/state/overlays.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"
#include "quillmere_api_client/api/review_api.h"
#include "widgets/device_handover.h"
#include "widgets/qm_text_field.h"

#include "demo_data.h"
#include "screen_harness.h"
#include "task_probe.h"
#include "box_settle.h"
#include "overlay_settle.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace qm::authtest {

inline const QString kStudent = QString::fromLatin1(qm::test::demoStudentEmail);
inline const QString kPassword = QString::fromLatin1(qm::test::demoPassword);

// Runs a task to its end on the event loop.
template <class T>
std::shared_ptr<qm::testing::TaskProbe<T>> finishTask(QCoro::Task<T> task)
{
    auto probe = qm::testing::watch(std::move(task));
    qm::testing::spinUntil([probe] { return probe->done; });
    return probe;
}

// Windows Hello as the test scripts it.
class ScriptedBiometrics : public qm::BiometricService
{
public:
    ScriptedBiometrics() : BiometricService(nullptr, qm::AppLockPlatform{}) {}

    bool available = true;
    bool passes = true;
    std::vector<QString> reasons;

    QCoro::Task<bool> isAvailable() override { return answer(available); }
    QCoro::Task<bool> authenticate(QString reason) override
    {
        reasons.push_back(reason);
        return answer(passes);
    }

private:
    static QCoro::Task<bool> answer(bool value) { co_return value; }
};

enum class Handover { yes, no, unanswered };

inline QCoro::Task<bool> answerHandover(std::shared_ptr<Handover> how, std::shared_ptr<int> asked)
{
    ++*asked;
    if (*how == Handover::unanswered) throw qm::DeviceHandoverNotAnswered();
    co_return *how == Handover::yes;
}

inline QCoro::Task<> countOffer(std::shared_ptr<int> offers)
{
    ++*offers;
    co_return;
}

struct RigOptions
{
    // The app lock: none, or its platform support and its switch.
    std::optional<bool> lockSupported{};
    bool lockSwitchOn = false;
    // Registers the review service over the fake service (its demo answers 204 to the check).
    bool review = false;
    // Where the tokens go; none: the rig's memory store.
    std::shared_ptr<qm::SecureStore> secureStore = {};
};

class AuthScreenRig
{
public:
    explicit AuthScreenRig(RigOptions options = {}) : _options(options)
    {
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
        tokens = registry().put(
            std::make_shared<qm::TokenStorageService>(
                options.secureStore ? options.secureStore : std::shared_ptr<qm::SecureStore>(store), &systemClock),
            {}, true);
        qm::ApiHttpClient::Options clientOptions;
        clientOptions.adapter = std::make_shared<qm::NetworkSendAdapter>(QUrl(screen.baseUrl()));
        clientOptions.registry = &registry();
        clientOptions.returnToSignIn = [] {};
        client = std::make_unique<qm::ApiHttpClient>(tokens, clientOptions);

        cacheStore = std::make_shared<qm::MemoryCacheStore>();
        cache = registry().put(std::make_shared<qm::CacheService>(cacheStore, *box, &systemClock), {}, true);

        qm::AuthService::Options authOptions;
        authOptions.registry = &registry();
        authOptions.askHandover = [how = handover, asked = handoverAsked](int) {
            return answerHandover(how, asked);
        };
        auth = registry().put(
            std::make_shared<qm::AuthService>(std::make_shared<qm::api::AuthApi>(client->transport()),
                                              std::make_shared<qm::api::UsersApi>(client->transport()),
                                              tokens, std::make_unique<qm::SignOutMarker>(*box), authOptions),
            {}, true);
        qm::SessionWarmupService::Options warmupOptions;
        warmupOptions.registry = &registry();
        warmupOptions.clock = &systemClock;
        registry().put(std::make_shared<qm::SessionWarmupService>(warmupOptions), {}, true);
        invites = registry().put(std::make_shared<qm::PendingInviteService>(*box, fakeClock), {}, true);
        biometrics = std::make_shared<ScriptedBiometrics>();
        registry().put<qm::BiometricService>(biometrics, {}, true);
        preference = registry().put(std::make_shared<qm::BiometricPreferenceService>(*box), {}, true);
        registry().put(std::make_shared<qm::SignInAppLockOffer>(
                           qm::SignInAppLockOffer{[offers = appLockOffers] { return countOffer(offers); }}),
                       {}, true);
        if (options.review) {
            qm::ReviewService::Options reviewOptions;
            reviewOptions.openBox = [this]() -> qm::KeyValueBox& { return *box; };
            reviewOptions.clock = &systemClock;
            registry().put(std::make_shared<qm::ReviewService>(
                               std::make_shared<qm::api::ReviewApi>(client->transport()), reviewOptions),
                           {}, true);
        }
        if (options.lockSupported) {
            qm::AppLockService::Options lock;
            lock.platform = qm::AppLockPlatform{*options.lockSupported, false};
            lock.flagOn = [on = options.lockSwitchOn] { return on; };
            lock.clock = &fakeClock;
            lock.installKeyHandler = [](std::function<void()>) { return qm::Disposer([] {}); };
            appLock = registry().put(
                std::make_shared<qm::AppLockService>(tokens, biometrics, preference, *box, lock), {}, true);
        }
        screen.setRoutes(routes());
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/auth"));
    }

    ~AuthScreenRig()
    {
        // The fingerprint offer a sign-in brings opens once the box has noted it, and most tests
        // end before anyone answers it: it is dismissed, then the box finishes what follows.
        qm::testing::settleBox(*box);
        qm::test::closeOverlays(screen);
        qm::testing::settleBox(*box);
    }

    qm::ServiceRegistry& registry() { return screen.registry(); }

    // The account pages, and a placeholder for each page they lead to.
    std::vector<qm::RouteEntry> routes()
    {
        std::vector<qm::RouteEntry> entries;
        auto binding = authBinding();
        entries.push_back({qm::Routes::login,
                           binding,
                           [](const qm::RouteContext& route) -> QWidget* { return new qm::LoginView(route); },
                           {}});
        entries.push_back(
            {qm::Routes::register_,
             binding,
             [](const qm::RouteContext& route) -> QWidget* { return new qm::RegisterView(route); },
             {}});
        for (const QString& pattern :
             {qm::Routes::homeFeed, qm::Routes::groupJoin, qm::Routes::verifyEmailCode,
              qm::Routes::verifyEmailNudge, qm::Routes::forgotPassword, qm::Routes::review})
            entries.push_back({pattern, nullptr, placeholder, {}});
        return entries;
    }

    // AuthBinding, or one whose controller sees the switch "app_lock" as the rig sets it.
    std::shared_ptr<qm::Binding> authBinding()
    {
        if (!_options.lockSupported) return std::make_shared<qm::AuthBinding>();
        const bool switchOn = _options.lockSwitchOn;
        return qm::makeBinding([switchOn](const qm::RouteContext& route) {
            qm::ServiceRegistry* registry = &route.services();
            registry->lazyPut<qm::AuthController>([registry, switchOn] {
                auto deps = qm::AuthController::Deps::fromRegistry(*registry);
                deps.appLockFlagOn = [switchOn] { return switchOn; };
                return std::make_shared<qm::AuthController>(deps);
            });
        });
    }

    static QWidget* placeholder(const qm::RouteContext& route)
    {
        auto* page = new QLabel(route.path);
        page->setObjectName(QStringLiteral("placeholder"));
        return page;
    }

    std::shared_ptr<qm::AuthController> controller() { return registry().findOrNull<qm::AuthController>(); }

    QString currentPath() { return screen.navigator().currentPath(); }
    QStringList stackPaths()
    {
        QStringList paths;
        for (const auto& page : screen.navigator().stack())
            paths.append(page.path);
        return paths;
    }

    bool waitForPath(const QString& path)
    {
        return screen.waitUntil([&] { return currentPath() == path; });
    }

    // Types into a kit text field (its line edit).
    void fill(const char* key, const QString& text)
    {
        auto* field = screen.find<qm::QMTextField>(QString::fromLatin1(key));
        ASSERT_NE(field, nullptr) << key;
        field->setText(QString());
        screen.window().activateWindow();
        field->lineEdit()->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(field->lineEdit(), text);
        screen.settle();
    }

    // Enter in a kit text field.
    void enter(const char* key)
    {
        auto* field = screen.find<qm::QMTextField>(QString::fromLatin1(key));
        ASSERT_NE(field, nullptr) << key;
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        screen.settle();
    }

    void signIn(const QString& email, const QString& password)
    {
        fill("login-email", email);
        fill("login-password", password);
        enter("login-password");
    }

    bool signedIn() { return finishTask(auth->hasSession())->value.value_or(false); }

    // Marks the device as holding another account's data with `unsent` unsent items.
    void otherAccountLeftData(int unsent)
    {
        finishTask(cache->setUserScope(QStringLiteral("someone-else")));
        cacheStore->otherRows = 3;
        cacheStore->unsentWork = unsent;
    }

    void shots(const QString& name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("auth/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }

    // Declared before the harness: the services in its registry use them until it goes.
    QTemporaryDir folder;
    qm::SystemClock systemClock;
    // The time of the pending invite and the app lock; the rest runs on the system clock, so the
    // storage writes' pauses pass by themselves.
    qm::FakeClock fakeClock;
    std::unique_ptr<qm::KeyValueBox> box;
    std::shared_ptr<qm::MemorySecureStore> store = std::make_shared<qm::MemorySecureStore>();
    qm::test::ScreenHarness screen{qm::test::ScreenHarnessOptions{.fakeClock = false}};
    std::shared_ptr<qm::TokenStorageService> tokens;
    std::unique_ptr<qm::ApiHttpClient> client;
    std::shared_ptr<qm::MemoryCacheStore> cacheStore;
    std::shared_ptr<qm::CacheService> cache;
    std::shared_ptr<qm::AuthService> auth;
    std::shared_ptr<qm::PendingInviteService> invites;
    std::shared_ptr<ScriptedBiometrics> biometrics;
    std::shared_ptr<qm::BiometricPreferenceService> preference;
    std::shared_ptr<qm::AppLockService> appLock;
    std::shared_ptr<Handover> handover = std::make_shared<Handover>(Handover::yes);
    std::shared_ptr<int> handoverAsked = std::make_shared<int>(0);
    std::shared_ptr<int> appLockOffers = std::make_shared<int>(0);

private:
    RigOptions _options;
};

} // namespace qm::authtest
