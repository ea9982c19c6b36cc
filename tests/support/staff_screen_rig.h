#pragma once
// The common part of a feature's screen rig: a screen harness over the demo service, a transport
// signed in as one demo account, an optional AuthService whose profile is known, the feature
// switches of a box of the rig's own, the application's route table without its guards, and the
// helpers the screen tests share (shots, notices, clicks that scroll first, request counts).
//
// A rig derives from it, calls the pieces it needs from its SetUp and adds its own services:
//
//   class LibraryScreens : public StaffScreenRig
//   {
//   protected:
//       void SetUp() override
//       {
//           startScreens(QStringLiteral("library"));       // shots/library/, the clock at now
//           keepSwitches(QJsonObject{{"library_tutors", true}});
//           signInAs(demoStaffEmail);                      // sets `transport`
//           startSession(QStringLiteral("demo-staff"), rolesOf({QStringLiteral("ADMIN")}));
//           screen.registry().put(std::make_shared<LibraryAdminService>(...(transport)));
//           openAppRoutes();
//       }
//   };
//
// TearDown dismisses the overlays, leaves the page, ends the requests still on their way, lets the
// box finish and releases what pages kept alive.
#include "account_transport.h"
#include "box_settle.h"
#include "request_settle.h"
#include "app/core/common/kept_alive.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "app/routes/app_pages.h"
#include "platform/state/overlays.h"
#include "platform/state/router.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/auth_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"
#include "task_probe.h"
#include "unguarded_routes.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

class StaffScreenRig : public ::testing::Test
{
protected:
    // ---- Setting up (from the rig's SetUp) ----

    // The time of day the tests read: now, or a fixed UTC moment.
    static qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }
    static qint64 utcMs(int year, int month, int day, int hour, int minute = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc()).toMSecsSinceEpoch();
    }

    // Shots go to shots/<folder>/; the harness's clock is set to `clockMs` (left as it is when none).
    void startScreens(const QString& folder, std::optional<qint64> clockMs = nowMs())
    {
        _shotFolder = folder;
        QDir().mkpath(ScreenHarness::shotsDir() + QLatin1Char('/') + folder);
        if (clockMs) screen.fakeClock()->setNowMs(*clockMs);
    }

    // The switches are read from the rig's box (a FeatureFlagService without a server) and hold `values`.
    void keepSwitches(const QJsonObject& values)
    {
        screen.registry().put(std::make_shared<FeatureFlagService>(nullptr, box()));
        setSwitches(values);
    }
    // Stores another switch set in the box and waits until it is written.
    void setSwitches(const QJsonObject& values) { finish(box().put(FeatureFlagService::storageKey, values)); }

    // A transport straight to the demo service, without a token.
    std::shared_ptr<qm::api::Transport> demoServiceTransport()
    {
        return std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
    }
    // `transport` sends every request as the demo account `email`.
    void signInAs(const std::string& email) { transport = demoAccountTransport(screen, _network, email); }

    // An AuthService over `transport`, registered, whose profile is not known yet.
    void startSession()
    {
        AuthService::Options options;
        options.registry = &screen.registry();
        auth = std::make_shared<AuthService>(std::make_shared<qm::api::AuthApi>(transport),
                                             std::make_shared<qm::api::UsersApi>(transport), _tokens,
                                             std::make_unique<SignOutMarker>(box()), options);
        screen.registry().put(auth);
    }
    // The same, with the profile known already: `userId`, holding `roles` when they are given.
    void startSession(const QString& userId, std::optional<std::vector<QString>> roles = std::nullopt)
    {
        startSession();
        qm::api::UserProfile me;
        me.id = userId;
        me.roles = std::move(roles);
        auth->cachedProfile().set(me);
    }
    static std::vector<QString> rolesOf(const QStringList& roles) { return {roles.begin(), roles.end()}; }

    // The application's routes without their guards (`adjust` may stand in pages of its own),
    // overlays following the theme.
    void openAppRoutes(const std::function<void(std::vector<RouteEntry>&)>& adjust = {})
    {
        std::vector<RouteEntry> entries = unguardedAppRoutes();
        if (adjust) adjust(entries);
        screen.setRoutes(entries, AppPages::unknownLink());
    }

    void TearDown() override
    {
        if (auto* layer = screen.navigator().overlays()) {
            layer->dismissAll();
            layer->clearNotices();
        }
        screen.navigator().replaceAll(QStringLiteral("/unknown-for-teardown"));
        screen.settle();
        endRequests(screen, _network);
        if (_box) qm::testing::settleBox(*_box);
        KeptAlive::releaseAll();
    }

    KeyValueBox& box()
    {
        if (!_box) _box = KeyValueBox::open(_folder.path(), QStringLiteral("default"));
        return *_box;
    }

    // ---- Driving and reading the screens ----

    // Runs the event loop until the task is over (or `limitMs` of real time pass); a failure ends it too.
    template <class T>
    static void finish(QCoro::Task<T> task, int limitMs = 8000)
    {
        auto probe = qm::testing::watch(std::move(task));
        qm::testing::spinUntil([probe] { return probe->done; }, limitMs);
    }

    // The page in light and dark at both sizes, as shots/<folder>/<name>-….png, once what
    // animates a change has ended.
    void shots(const QString& name)
    {
        screen.waitForAnimations();
        screen.settle();
        for (const QString& path : screen.shotSet(_shotFolder + QLatin1Char('/') + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }

    QString noticeText()
    {
        auto* layer = screen.navigator().overlays();
        return layer ? layer->currentNoticeText() : QString();
    }
    std::optional<Notice> notice()
    {
        auto* layer = screen.navigator().overlays();
        return layer ? layer->currentNotice() : std::nullopt;
    }
    // Waits until a notice holding `part` shows; notices before it are passed over.
    bool waitForNotice(const QString& part)
    {
        return screen.waitUntil([&] {
            const QString shown = noticeText();
            if (shown.contains(part)) return true;
            auto* layer = screen.navigator().overlays();
            if (layer && !shown.isEmpty()) layer->dismissNotice();
            return false;
        });
    }
    void clearNotices()
    {
        if (auto* layer = screen.navigator().overlays()) layer->clearNotices();
    }

    bool onUnknownLink() { return screen.find(QStringLiteral("unknownLinkView")) != nullptr; }
    QString currentPath() { return screen.navigator().currentPath(); }
    QString textOf(const QString& key)
    {
        auto* label = screen.find<QLabel>(key);
        return label ? label->text() : QString();
    }

    // Scrolls the widget into its scroll area's view, so a click lands on it.
    void reveal(const QString& key) { screen.reveal(key); }
    // Waits until the widget shows and takes input, scrolls to it and clicks it.
    bool clickShown(const QString& key)
    {
        if (!screen.waitForEnabled(key)) return false;
        reveal(key);
        return screen.click(key);
    }
    // Waits until the widget shows and takes input, then clicks it.
    bool clickEnabled(const QString& key) { return screen.waitForEnabled(key) && screen.click(key); }
    // Runs the entry `action` of the menu named `menu` on the page.
    bool trigger(const QString& menu, const QString& action)
    {
        QWidget* page = screen.page();
        auto* found = page ? page->findChild<QMenu*>(menu) : nullptr;
        if (!found) return false;
        for (QAction* entry : found->actions())
            if (entry->objectName() == action && entry->isEnabled()) {
                entry->trigger();
                screen.settle();
                return true;
            }
        return false;
    }

    // The entry `entry` of the menu that the widget `button` owns, or null.
    QAction* menuEntry(const QString& button, const QString& entry)
    {
        QWidget* owner = screen.find(button);
        return owner ? owner->findChild<QAction*>(entry) : nullptr;
    }

    // The requests the demo service has had that match `method` and `pattern`.
    std::vector<FakeRequest> sent(const std::string& method, const std::string& pattern)
    {
        return screen.service().requestsTo(method, pattern);
    }
    std::size_t requestsTo(const std::string& method, const std::string& pattern)
    {
        return sent(method, pattern).size();
    }

    // Lets queued work run for `ms` of real time (for what only passes on the event loop's timers).
    void settleFor(int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms)
            screen.settle();
    }
    void advance(int ms)
    {
        screen.fakeClock()->advance(std::chrono::milliseconds(ms));
        screen.settle();
    }
    // The controller of the page shown, which is a V (a view with controller()).
    template <class V>
    auto& shownController()
    {
        auto* view = qobject_cast<V*>(screen.page());
        EXPECT_TRUE(view) << "the page shown is not a " << V::staticMetaObject.className();
        return *view->controller();
    }
    // The current page's controller of type C (with that tag).
    template <class C>
    std::shared_ptr<C> controller(const QString& tag = {})
    {
        const RouteContext* route = screen.navigator().currentRoute();
        return route ? route->services().findOrNull<C>(tag) : nullptr;
    }

    ScreenHarness screen;
    std::shared_ptr<qm::api::Transport> transport;
    std::shared_ptr<AuthService> auth;

private:
    QString _shotFolder;
    QTemporaryDir _folder;
    std::unique_ptr<KeyValueBox> _box;
    QNetworkAccessManager _network;
    std::shared_ptr<TokenStorageService> _tokens =
        std::make_shared<TokenStorageService>(std::make_shared<MemorySecureStore>());
};

} // namespace qm::test
