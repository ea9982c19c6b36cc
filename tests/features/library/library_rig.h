#pragma once
// The Library, subject-expert and tutoring screens over the screen harness: the demo service,
// the library services pointed at it with a signed-in demo account, a session holding the
// account's roles, the switches of a box of their own, and the application's route table
// without its guards, so a path opens the real screen. Shots go to shots/library/.
#include "app/core/common/kept_alive.h"
#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/library_admin/sme_disciplines_service.h"
#include "app/core/organisation/admin/admin_insights_service.h"
#include "app/core/organisation/institutions/marketing_site_service.h"
#include "app/core/organisation/institutions/programmes_service.h"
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
#include "quillmere_api_client/api/library_tutors_api.h"
#include "quillmere_api_client/api/programmes_api.h"
#include "quillmere_api_client/api/sme_disciplines_api.h"
#include "quillmere_api_client/api/tutoring_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

class LibraryBearer : public qm::api::Transport
{
public:
    LibraryBearer(std::shared_ptr<qm::api::Transport> inner, QByteArray token)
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
void libraryFinish(QCoro::Task<T> task)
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

class LibraryScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/library"));
        screen.fakeClock()->setNowMs(QDateTime::currentMSecsSinceEpoch());
        _box = KeyValueBox::open(_folder.path(), QStringLiteral("default"));
        ServiceRegistry& r = screen.registry();
        r.put(std::make_shared<FeatureFlagService>(nullptr, *_box));
        setSwitches(switches());
        const auto tokens = demoAccountBook(screen.service())->issue(account());
        auto network = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        transport = std::make_shared<LibraryBearer>(
            network, tokens.value(QStringLiteral("accessToken")).toString().toUtf8());
        AuthService::Options authOptions;
        authOptions.registry = &r;
        auth = std::make_shared<AuthService>(std::make_shared<qm::api::AuthApi>(transport),
                                             std::make_shared<qm::api::UsersApi>(transport), _tokens,
                                             std::make_unique<SignOutMarker>(*_box), authOptions);
        r.put(auth);
        qm::api::UserProfile me;
        me.id = QStringLiteral("demo-user");
        me.roles = roles();
        auth->cachedProfile().set(me);
        r.put(
            std::make_shared<SmeDisciplinesService>(std::make_shared<qm::api::SmeDisciplinesApi>(transport)));
        r.put(std::make_shared<DisciplineAdminService>(std::make_shared<qm::api::AdminApi>(transport)));
        r.put(std::make_shared<LibraryAdminService>(std::make_shared<qm::api::AdminApi>(transport)));
        r.put(std::make_shared<LibraryTutorsService>(std::make_shared<qm::api::LibraryTutorsApi>(transport),
                                                     std::make_shared<qm::api::TutoringApi>(transport)));
        r.put(std::make_shared<AdminInsightsService>(std::make_shared<qm::api::AdminApi>(transport),
                                                     transport));
        r.put(std::make_shared<ProgrammesService>(std::make_shared<qm::api::ProgrammesApi>(transport)));
        r.put(std::make_shared<MarketingSiteService>(std::make_shared<qm::api::AdminApi>(transport)));
        std::vector<RouteEntry> entries = AppPages::routes();
        for (RouteEntry& entry : entries)
            entry.guards.clear();
        screen.setRoutes(entries, AppPages::unknownLink());
        followThemeForOverlays(screen.navigator().overlays());
    }
    void TearDown() override
    {
        if (auto* layer = screen.navigator().overlays()) layer->dismissAll();
        if (auto* layer = screen.navigator().overlays()) layer->clearNotices();
        KeptAlive::releaseAll();
    }

    // The demo account the services sign in as, and the roles its session holds.
    virtual std::string account() const { return demoStaffEmail; }
    virtual std::vector<QString> roles() const { return {QStringLiteral("ADMIN")}; }
    virtual QJsonObject switches() const
    {
        return QJsonObject{{"library_tutors", true},
                           {"tutor_activity", true},
                           {"outline_merge", true},
                           {"marketing_site", true}};
    }

    void setSwitches(const QJsonObject& values)
    {
        libraryFinish(_box->put(FeatureFlagService::storageKey, values));
    }

    void shots(const QString& name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("library/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }
    QString noticeText()
    {
        auto* layer = screen.navigator().overlays();
        return layer ? layer->currentNoticeText() : QString();
    }
    bool onUnknownLink() { return screen.find(QStringLiteral("unknownLinkView")) != nullptr; }
    std::size_t requestsTo(const char* method, const char* path)
    {
        return screen.service().requestsTo(method, path).size();
    }

    ScreenHarness screen;
    std::shared_ptr<qm::api::Transport> transport;
    std::shared_ptr<AuthService> auth;

private:
    QTemporaryDir _folder;
    std::unique_ptr<KeyValueBox> _box;
    QNetworkAccessManager _network;
    std::shared_ptr<TokenStorageService> _tokens =
        std::make_shared<TokenStorageService>(std::make_shared<MemorySecureStore>());
};

} // namespace qm::test
