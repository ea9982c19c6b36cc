#pragma once
// The staff's library pages over the screen harness: the demo service, the library, discipline,
// curation, entitlement, programme, expert, marketing and question services pointed at it as the
// demo staff account, a session holding the roles a fixture names (an administrator unless it says
// otherwise), the switches of a box of their own, and the application's route table without its
// guards. Shots go to shots/library_admin/.
#include "app/core/common/kept_alive.h"
#include "app/core/library_admin/curation_service.h"
#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/library_admin/sme_disciplines_service.h"
#include "app/core/organisation/admin/admin_insights_service.h"
#include "app/core/organisation/admin/entitlements_admin_service.h"
#include "app/core/organisation/institutions/marketing_site_service.h"
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "app/core/study_bank/question_bank_service.h"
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
#include "quillmere_api_client/api/curations_api.h"
#include "quillmere_api_client/api/question_assets_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/api/sme_disciplines_api.h"
#include "quillmere_api_client/api/stimuli_api.h"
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
#include <vector>

namespace qm::test {

class LibraryAdminBearer : public qm::api::Transport
{
public:
    LibraryAdminBearer(std::shared_ptr<qm::api::Transport> inner, QByteArray token)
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
void libraryAdminFinish(QCoro::Task<T> task)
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

class LibraryAdminScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/library_admin"));
        screen.fakeClock()->setNowMs(QDateTime::currentMSecsSinceEpoch());
        _box = KeyValueBox::open(_folder.path(), QStringLiteral("default"));
        ServiceRegistry& r = screen.registry();
        r.put(std::make_shared<FeatureFlagService>(nullptr, *_box));
        setSwitches(switches());
        const auto tokens = demoAccountBook(screen.service())->issue(demoStaffEmail);
        auto network = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        transport = std::make_shared<LibraryAdminBearer>(
            network, tokens.value(QStringLiteral("accessToken")).toString().toUtf8());
        if (signedIn()) {
            AuthService::Options authOptions;
            authOptions.registry = &r;
            auth = std::make_shared<AuthService>(std::make_shared<qm::api::AuthApi>(transport),
                                                 std::make_shared<qm::api::UsersApi>(transport), _tokens,
                                                 std::make_unique<SignOutMarker>(*_box), authOptions);
            r.put(auth);
            qm::api::UserProfile me;
            me.id = QStringLiteral("demo-staff");
            me.roles = roles();
            auth->cachedProfile().set(me);
        }
        auto admin = std::make_shared<qm::api::AdminApi>(transport);
        r.put(std::make_shared<DisciplineAdminService>(admin));
        r.put(std::make_shared<LibraryAdminService>(admin));
        r.put(std::make_shared<AdminInsightsService>(admin, transport));
        r.put(std::make_shared<EntitlementsAdminService>(admin));
        r.put(std::make_shared<ProgrammesAdminService>(admin));
        r.put(std::make_shared<MarketingSiteService>(admin));
        r.put(std::make_shared<CurationService>(std::make_shared<qm::api::CurationsApi>(transport)));
        r.put(
            std::make_shared<SmeDisciplinesService>(std::make_shared<qm::api::SmeDisciplinesApi>(transport)));
        QuestionBankService::Collaborators parts;
        parts.questions = std::make_shared<qm::api::QuestionsApi>(transport);
        parts.stimuli = std::make_shared<qm::api::StimuliApi>(transport);
        parts.assets = std::make_shared<qm::api::QuestionAssetsApi>(transport);
        parts.transport = transport;
        parts.clock = &screen.clock();
        r.put(std::make_shared<QuestionBankService>(parts));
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

    virtual std::vector<QString> roles() const { return {QStringLiteral("ADMIN")}; }
    virtual bool signedIn() const { return true; }
    virtual QJsonObject switches() const
    {
        return QJsonObject{{"library_tutors", true},
                           {"outline_merge", true},
                           {"marketing_site", true},
                           {"sme_disciplines", true},
                           {"sme_vetting_by_discipline", true}};
    }

    void setSwitches(const QJsonObject& values)
    {
        libraryAdminFinish(_box->put(FeatureFlagService::storageKey, values));
    }

    void shots(const QString& name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("library_admin/") + name))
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
