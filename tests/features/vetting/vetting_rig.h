#pragma once
// The vetting queue over the screen harness: the demo service (CHM 101's queue of 132 and the
// others), the services the queue uses pointed at it as the staff account, the switches of a box
// of its own, the app-wide decision sender on the harness's clock, and the application's route
// table without its guards. Shots go to shots/vetting/.
#include "app/core/common/kept_alive.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/core/vetting/question_difficulty_service.h"
#include "app/core/vetting/vetting_decision_sender.h"
#include "app/core/widgets/overlay_theme.h"
#include "app/features/vetting/controllers/vetting_queue_controller.h"
#include "app/routes/app_pages.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "platform/state/overlays.h"
#include "platform/state/router.h"
#include "platform/storage/key_value_box.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/question_assets_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/api/stimuli_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

class VettingBearer : public qm::api::Transport
{
public:
    VettingBearer(std::shared_ptr<qm::api::Transport> inner, QByteArray token)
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
void vettingFinish(QCoro::Task<T> task)
{
    bool over = false;
    auto watch = [](QCoro::Task<T> inner, bool* flag) -> QCoro::Task<> {
        co_await std::move(inner);
        *flag = true;
    };
    auto running = watch(std::move(task), &over);
    QElapsedTimer timer;
    timer.start();
    while (!over && timer.elapsed() < 8000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

inline QCoro::Task<QString> vettingSpaceId() { co_return QStringLiteral("space-phy-ss2"); }

class VettingScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/vetting"));
        screen.fakeClock()->setNowMs(
            QDateTime(QDate(2026, 12, 18), QTime(10, 0), QTimeZone::utc()).toMSecsSinceEpoch());
        _box = KeyValueBox::open(_folder.path(), QStringLiteral("default"));
        screen.registry().put(std::make_shared<FeatureFlagService>(nullptr, *_box));
        setSwitches(switches());
        const auto tokens = demoAccountBook(screen.service())->issue(demoStaffEmail);
        auto network = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        transport = std::make_shared<VettingBearer>(
            network, tokens.value(QStringLiteral("accessToken")).toString().toUtf8());
        ServiceRegistry& r = screen.registry();
        QuestionBankService::Collaborators parts;
        parts.questions = std::make_shared<qm::api::QuestionsApi>(transport);
        parts.stimuli = std::make_shared<qm::api::StimuliApi>(transport);
        parts.assets = std::make_shared<qm::api::QuestionAssetsApi>(transport);
        parts.transport = transport;
        parts.clock = &screen.clock();
        bank = std::make_shared<QuestionBankService>(parts);
        r.put(bank);
        auto admin = std::make_shared<qm::api::AdminApi>(transport);
        r.put(std::make_shared<QuestionDifficultyService>(admin, parts.questions));
        r.put(std::make_shared<LibraryAdminService>(admin));
        sender = std::make_shared<VettingDecisionSender>(bank, &screen.clock());
        r.put(sender);
        auto seam = std::make_shared<VettingSessionSeam>();
        seam->currentSpaceId = [] { return vettingSpaceId(); };
        const bool* adminFlag = &isAdmin;
        seam->fetchRights = [adminFlag] { return rights(*adminFlag); };
        seam->canVerifyDirectory = [adminFlag] { return *adminFlag; };
        r.put(seam);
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
        KeptAlive::releaseAll();
    }

    static QCoro::Task<std::pair<bool, bool>> rights(bool admin) { co_return std::make_pair(admin, true); }

    virtual QJsonObject switches() const
    {
        return QJsonObject{{"vetting_filters", true},
                           {"difficulty_measure", true},
                           {"difficulty_review", true},
                           {"vetting_point_moves", true},
                           {"dispute_option_ruling", true}};
    }
    void setSwitches(const QJsonObject& value)
    {
        vettingFinish(_box->put(FeatureFlagService::storageKey, value));
    }

    static QVariantMap chemArgs()
    {
        return QVariantMap{{QStringLiteral("vettingCourseId"), QStringLiteral("lib-course-chem")},
                            {QStringLiteral("title"), QStringLiteral("Vet \u00b7 CHM 101")},
                             {QStringLiteral("courseLabel"), QStringLiteral("CHM 101")}};
    }
    bool openQueue(const QVariantMap& args)
    {
        if (!screen.open(Routes::adminVettingQueue, args)) return false;
        return screen.waitUntil([&] {
            auto c = controller(args);
            return c && c->phase.peek() != VettingPhase::loading;
        });
    }
    std::shared_ptr<VettingQueueController> controller(const QVariantMap& args)
    {
        const QString tag = args.value(QStringLiteral("vettingCourseId")).toString();
        const RouteContext* route = screen.navigator().currentRoute();
        if (!route) return nullptr;
        return route->services().findOrNull<VettingQueueController>(tag);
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
    std::size_t posts(const std::string& pattern)
    {
        return screen.service().requestsTo("POST", pattern).size();
    }
    void shots(const QString& name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("vetting/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }
    void advance(int ms)
    {
        screen.fakeClock()->advance(std::chrono::milliseconds(ms));
        screen.settle();
    }

    ScreenHarness screen;
    std::shared_ptr<qm::api::Transport> transport;
    std::shared_ptr<QuestionBankService> bank;
    std::shared_ptr<VettingDecisionSender> sender;
    bool isAdmin = true;

private:
    QTemporaryDir _folder;
    std::unique_ptr<KeyValueBox> _box;
    QNetworkAccessManager _network;
};

} // namespace qm::test
