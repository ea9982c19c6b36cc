#pragma once
// Programme administration over the screen harness: the demo service, the services these pages
// use pointed at it as one demo account (Sam Staff, an administrator, unless a fixture says
// otherwise), the switches the pages read, the application's route table without its guards,
// and the notices read back from the overlay layer. Shots go to shots/programme_admin/.
#include "app/core/common/kept_alive.h"
#include "app/core/library_admin/curation_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/organisation/institutions/institutions_service.h"
#include "app/core/organisation/institutions/programmes_admin_service.h"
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
#include "quillmere_api_client/api/classes_api.h"
#include "quillmere_api_client/api/curations_api.h"
#include "quillmere_api_client/api/departments_api.h"
#include "quillmere_api_client/api/divisions_api.h"
#include "quillmere_api_client/api/institutions_api.h"
#include "quillmere_api_client/api/programmes_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"
#include "switches_rig.h"

#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

class PadBearer : public qm::api::Transport
{
public:
    PadBearer(std::shared_ptr<qm::api::Transport> inner, QByteArray token)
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

class ProgrammeAdminScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/programme_admin"));
        screen.fakeClock()->setNowMs(QDateTime::currentMSecsSinceEpoch());
        _box = KeyValueBox::open(_folder.path(), QStringLiteral("default"));
        const auto tokens = demoAccountBook(screen.service())->issue(demoStaffEmail);
        auto network = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        transport = std::make_shared<PadBearer>(
            network, tokens.value(QStringLiteral("accessToken")).toString().toUtf8());
        ServiceRegistry& r = screen.registry();
        auto admin = std::make_shared<qm::api::AdminApi>(transport);
        r.put(std::make_shared<ProgrammesAdminService>(admin));
        r.put(std::make_shared<ProgrammesService>(std::make_shared<qm::api::ProgrammesApi>(transport)));
        r.put(std::make_shared<InstitutionsService>(std::make_shared<qm::api::ClassesApi>(transport),
                                                    std::make_shared<qm::api::DepartmentsApi>(transport),
                                                    std::make_shared<qm::api::DivisionsApi>(transport),
                                                    std::make_shared<qm::api::InstitutionsApi>(transport)));
        r.put(std::make_shared<CurationService>(std::make_shared<qm::api::CurationsApi>(transport)));
        r.put(std::make_shared<LibraryAdminService>(admin));
        AuthService::Options authOptions;
        authOptions.registry = &r;
        auth = std::make_shared<AuthService>(std::make_shared<qm::api::AuthApi>(transport),
                                             std::make_shared<qm::api::UsersApi>(transport), _tokens,
                                             std::make_unique<SignOutMarker>(*_box), authOptions);
        r.put(auth);
        qm::api::UserProfile me;
        me.id = QStringLiteral("demo-staff");
        std::vector<QString> roles;
        for (const QString& role : globalRoles())
            roles.push_back(role);
        me.roles = roles;
        auth->cachedProfile().set(me);
        switches = std::make_unique<SwitchesRig>(screen, transport);
        switches->on(switchesOn());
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
        FeatureFlagService::resetRunAnswerForTests();
    }

    virtual QStringList globalRoles() const { return {QStringLiteral("ADMIN")}; }
    virtual QStringList switchesOn() const
    {
        return {QStringLiteral("multi_reference"),
                               QStringLiteral("subject_main_course"),
                                              QStringLiteral("stage_remove_students"),
                                                             QStringLiteral("class_notices")};
    }

    void shots(const QString& name)
    {
        screen.settle();
        for (const QString& path : screen.shotSet(QStringLiteral("programme_admin/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }
    QString noticeText()
    {
        auto* layer = screen.navigator().overlays();
        return layer ? layer->currentNoticeText() : QString();
    }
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
    QString textOf(const QString& key)
    {
        auto* label = screen.find<QLabel>(key);
        return label ? label->text() : QString();
    }
    std::vector<FakeRequest> sent(const std::string& method, const std::string& pattern)
    {
        return screen.service().requestsTo(method, pattern);
    }

    ScreenHarness screen;
    std::shared_ptr<qm::api::Transport> transport;
    std::shared_ptr<AuthService> auth;
    std::unique_ptr<SwitchesRig> switches;

private:
    QTemporaryDir _folder;
    std::unique_ptr<KeyValueBox> _box;
    QNetworkAccessManager _network;
    std::shared_ptr<TokenStorageService> _tokens =
        std::make_shared<TokenStorageService>(std::make_shared<MemorySecureStore>());
};

} // namespace qm::test
