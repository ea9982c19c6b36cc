#pragma once
// The administration console's screens over the screen harness: the demo service, the services
// those screens use pointed at it as one demo account (an administrator unless a fixture says
// otherwise), the application's route table without its guards, and the notices read back from
// the overlay layer. Shots go to shots/console/.
#include "app/core/chat/chat_engine.h"
#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/common/kept_alive.h"
#include "app/core/organisation/admin/admin_insights_service.h"
#include "app/core/organisation/admin/app_usage_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "app/core/widgets/overlay_theme.h"
#include "app/routes/app_pages.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "platform/state/overlays.h"
#include "platform/state/router.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/auth_api.h"
#include "quillmere_api_client/api/chat_api.h"
#include "quillmere_api_client/api/feature_flags_api.h"
#include "quillmere_api_client/api/groups_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

class ConsoleBearer : public qm::api::Transport
{
public:
    ConsoleBearer(std::shared_ptr<qm::api::Transport> inner, QByteArray token)
        : _inner(std::move(inner)), _token(std::move(token))
    {}
    QCoro::Task<qm::api::RawResponse> send(qm::api::ApiRequest request) override
    {
        request.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + _token});
        return _inner->send(std::move(request));
    }

private:
    std::shared_ptr<qm::api::Transport> _inner;
    QByteArray _token;
};

template <class T>
void consoleFinish(QCoro::Task<T> task)
{
    bool over = false;
    auto watch = [](QCoro::Task<T> inner, bool* flag) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (...) {}
        *flag = true;
    };
    auto running = watch(std::move(task), &over);
    QElapsedTimer timer;
    timer.start();
    while (!over && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class ConsoleScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/console"));
        screen.fakeClock()->setNowMs(QDateTime::currentMSecsSinceEpoch());
        _box = KeyValueBox::open(_folder.path(), QStringLiteral("default"));
        const auto tokens = demoAccountBook(screen.service())->issue(account());
        auto network = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        transport = std::make_shared<ConsoleBearer>(
            network, tokens.value(QStringLiteral("accessToken")).toString().toUtf8());
        ServiceRegistry& r = screen.registry();
        r.put(std::make_shared<FeatureFlagService>(std::make_shared<qm::api::FeatureFlagsApi>(transport),
                                                   *_box));
        auto admin = std::make_shared<qm::api::AdminApi>(transport);
        r.put(std::make_shared<AdminInsightsService>(admin, transport));
        r.put(std::make_shared<AppUsageService>(admin));
        r.put(std::make_shared<GroupsService>(std::make_shared<qm::api::GroupsApi>(transport)));
        AuthService::Options authOptions;
        authOptions.registry = &r;
        auth = std::make_shared<AuthService>(std::make_shared<qm::api::AuthApi>(transport),
                                             std::make_shared<qm::api::UsersApi>(transport), _tokens,
                                             std::make_unique<SignOutMarker>(*_box), authOptions);
        r.put(auth);
        if (signedInKnown()) {
            qm::api::UserProfile me;
            me.id = QString::fromStdString(userId());
            std::vector<QString> roles;
            for (const QString& role : globalRoles())
                roles.push_back(role);
            me.roles = roles;
            auth->cachedProfile().set(me);
        }
        ChatPolicyKeeper::Options policyOptions;
        policyOptions.registry = &r;
        keeper = std::make_shared<ChatPolicyKeeper>(
            admin, []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("1.4.0"); },
            std::make_shared<qm::api::ChatApi>(transport), nullptr, policyOptions);
        r.put(keeper);
        registerMore(r);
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

    virtual void registerMore(ServiceRegistry&) {}
    // The demo account the services sign in as.
    virtual std::string account() const { return demoStaffEmail; }
    virtual std::string userId() const { return "demo-staff"; }
    virtual QStringList globalRoles() const { return {QStringLiteral("ADMIN"), QStringLiteral("SME")}; }
    // Whether the signed-in profile is known when the page opens.
    virtual bool signedInKnown() const { return true; }

    static QString shotName(const QString& name) { return QStringLiteral("console/") + name; }
    void shots(const QString& name)
    {
        // Charts animate a change for 150 ms; the pictures show where they end.
        screen.waitUntil([] { return false; }, 250);
        for (const QString& path : screen.shotSet(shotName(name)))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }
    QString noticeText()
    {
        auto* layer = screen.navigator().overlays();
        return layer ? layer->currentNoticeText() : QString();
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
    // Scrolls the widget into its scroll area's view, so a click lands on it.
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
    bool clickShown(const QString& key)
    {
        if (!screen.waitFor(key)) return false;
        reveal(key);
        return screen.click(key);
    }
    std::size_t count(const std::string& method, const std::string& pattern)
    {
        return screen.service().requestsTo(method, pattern).size();
    }

    ScreenHarness screen;
    std::shared_ptr<qm::api::Transport> transport;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<ChatPolicyKeeper> keeper;

private:
    QTemporaryDir _folder;
    std::unique_ptr<KeyValueBox> _box;
    QNetworkAccessManager _network;
    std::shared_ptr<TokenStorageService> _tokens =
        std::make_shared<TokenStorageService>(std::make_shared<MemorySecureStore>());
};

// The same screens as Sol Supervisor: may preview, may not change switches or roles.
class SupervisorConsoleScreens : public ConsoleScreens
{
protected:
    std::string account() const override { return "supervisor@quillmere.test"; }
    std::string userId() const override { return "demo-supervisor"; }
    QStringList globalRoles() const override { return {QStringLiteral("SUPERVISOR")}; }
};

} // namespace qm::test
