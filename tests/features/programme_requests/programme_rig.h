#pragma once
// The programme and directory administration screens over the screen harness: the demo service,
// the services those screens use pointed at it as one demo account (an administrator unless a
// fixture says otherwise), the application's route table without its guards, and the notices
// read back from the overlay layer. Shots go to shots/programmes/.
#include "app/core/common/kept_alive.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/organisation/institutions/directory_service.h"
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "app/core/organisation/spaces/class_notices_service.h"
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
#include "quillmere_api_client/api/directory_api.h"
#include "quillmere_api_client/api/notices_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"
#include "switches_rig.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

class ProgrammeRigBearer : public qm::api::Transport
{
public:
    ProgrammeRigBearer(std::shared_ptr<qm::api::Transport> inner, QByteArray token)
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

class ProgrammeScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/programmes"));
        screen.fakeClock()->setNowMs(QDateTime::currentMSecsSinceEpoch());
        _box = KeyValueBox::open(_folder.path(), QStringLiteral("default"));
        const auto tokens = demoAccountBook(screen.service())->issue(demoStaffEmail);
        auto network = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        transport = std::make_shared<ProgrammeRigBearer>(
            network, tokens.value(QStringLiteral("accessToken")).toString().toUtf8());
        ServiceRegistry& r = screen.registry();
        auto admin = std::make_shared<qm::api::AdminApi>(transport);
        r.put(std::make_shared<ProgrammesAdminService>(admin));
        r.put(std::make_shared<LibraryAdminService>(admin));
        r.put(std::make_shared<DirectoryService>(std::make_shared<qm::api::DirectoryApi>(transport)));
        r.put(std::make_shared<ClassNoticesService>(std::make_shared<qm::api::NoticesApi>(transport)));
        AuthService::Options authOptions;
        authOptions.registry = &r;
        auth = std::make_shared<AuthService>(std::make_shared<qm::api::AuthApi>(transport),
                                             std::make_shared<qm::api::UsersApi>(transport), _tokens,
                                             std::make_unique<SignOutMarker>(*_box), authOptions);
        r.put(auth);
        if (signedInKnown()) {
            qm::api::UserProfile me;
            me.id = QStringLiteral("demo-staff");
            std::vector<QString> roles;
            for (const QString& role : globalRoles())
                roles.push_back(role);
            me.roles = roles;
            auth->cachedProfile().set(me);
        }
        std::vector<RouteEntry> entries = AppPages::routes();
        for (RouteEntry& entry : entries)
            entry.guards.clear();
        screen.setRoutes(entries, AppPages::unknownLink());
        followThemeForOverlays(screen.navigator().overlays());
    }
    void TearDown() override
    {
        if (auto* layer = screen.navigator().overlays()) {
            layer->dismissAll();
            layer->clearNotices();
        }
        screen.navigator().replaceAll(QStringLiteral("/unknown-for-teardown"));
        screen.settle();
        FeatureFlagService::resetRunAnswerForTests();
        KeptAlive::releaseAll();
    }

    virtual QStringList globalRoles() const { return {QStringLiteral("ADMIN")}; }
    virtual bool signedInKnown() const { return true; }

    void shots(const QString& name)
    {
        // The text fields' labels float up over 150 ms; the pictures show where they end.
        screen.waitUntil([] { return false; }, 300);
        for (const QString& path : screen.shotSet(QStringLiteral("programmes/") + name))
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
    bool overlayOpen()
    {
        return screen.navigator().overlays() && screen.navigator().overlays()->openOverlayCount() > 0;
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

// The same screens as a supervisor (verifies the directory, is no administrator).
class SupervisorProgrammeScreens : public ProgrammeScreens
{
protected:
    QStringList globalRoles() const override { return {QStringLiteral("SUPERVISOR")}; }
};

// A curator: neither supervisor nor administrator.
class CuratorProgrammeScreens : public ProgrammeScreens
{
protected:
    QStringList globalRoles() const override { return {QStringLiteral("CURATOR")}; }
};

} // namespace qm::test
