#pragma once
// The dispute, progress and question-quality screens over the screen harness: the demo service,
// the services those screens use pointed at it with a signed-in demo account, the switches of a
// box of their own, and the application's route table without its guards, so a path opens the
// real screen (or the unknown-link page). Shots go to shots/quality/.
#include "app/core/attempts/dispute_service.h"
#include "app/core/common/kept_alive.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/routes/app_pages.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "platform/state/overlays.h"
#include "platform/state/router.h"
#include "platform/storage/key_value_box.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/disputes_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/api/sm_es_api.h"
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

class QualityBearer : public qm::api::Transport
{
public:
    QualityBearer(std::shared_ptr<qm::api::Transport> inner, QByteArray token)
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
void qualityFinish(QCoro::Task<T> task)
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

class QualityScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/quality"));
        screen.fakeClock()->setNowMs(QDateTime::currentMSecsSinceEpoch());
        _box = KeyValueBox::open(_folder.path(), QStringLiteral("default"));
        screen.registry().put(std::make_shared<FeatureFlagService>(nullptr, *_box));
        setSwitches(QJsonObject{{"tutor_first_disputes", true},
                                {"dispute_messages", true},
                                {"dispute_option_ruling", true},
                                {"key_change_remark", true}});
        const auto tokens = demoAccountBook(screen.service())->issue(account());
        auto network = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        transport = std::make_shared<QualityBearer>(
            network, tokens.value(QStringLiteral("accessToken")).toString().toUtf8());
        ServiceRegistry& r = screen.registry();
        r.put(std::make_shared<DisputeService>(std::make_shared<qm::api::DisputesApi>(transport),
                                               std::make_shared<qm::api::QuestionsApi>(transport),
                                               std::make_shared<qm::api::SMEsApi>(transport)));
        registerMore(r);
        std::vector<RouteEntry> entries = AppPages::routes();
        for (RouteEntry& entry : entries)
            entry.guards.clear();
        screen.setRoutes(entries, AppPages::unknownLink());
    }
    void TearDown() override
    {
        if (auto* layer = screen.navigator().overlays()) layer->clearNotices();
        KeptAlive::releaseAll();
    }

    // The further services a test file needs.
    virtual void registerMore(ServiceRegistry&) {}
    // The demo account the services sign in as.
    virtual std::string account() const { return "tutor@quillmere.test"; }

    void setSwitches(const QJsonObject& switches)
    {
        qualityFinish(_box->put(FeatureFlagService::storageKey, switches));
    }

    static QString shotName(const QString& name) { return QStringLiteral("quality/") + name; }
    void shots(const QString& name)
    {
        for (const QString& path : screen.shotSet(shotName(name)))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }
    QString noticeText()
    {
        auto* layer = screen.navigator().overlays();
        return layer ? layer->currentNoticeText() : QString();
    }
    bool onUnknownLink() { return screen.find("unknownLinkView") != nullptr; }

    ScreenHarness screen;
    std::shared_ptr<qm::api::Transport> transport;

private:
    QTemporaryDir _folder;
    std::unique_ptr<KeyValueBox> _box;
    QNetworkAccessManager _network;
};

} // namespace qm::test
