#pragma once
// The dispute, progress and question-quality screens over the screen harness: the demo service,
// the services those screens use pointed at it with a signed-in demo account, the switches of a
// box of their own, and the application's route table without its guards, so a path opens the
// real screen (or the unknown-link page). Shots go to shots/quality/.
#include "account_transport.h"
#include "overlay_settle.h"
#include "request_settle.h"
#include "app/core/attempts/dispute_service.h"
#include "app/core/common/kept_alive.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/routes/app_pages.h"
#include "box_switches.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "platform/state/overlays.h"
#include "platform/state/router.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/disputes_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/api/sm_es_api.h"
#include "screen_harness.h"
#include "unguarded_routes.h"

#include <QDir>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

// Twenty-eight real-looking option bodies (the first elements), for questions with more options
// than the alphabet has letters.
inline QStringList firstElements()
{
    return QStringLiteral("Hydrogen Helium Lithium Beryllium Boron Carbon Nitrogen "
                          "Oxygen Fluorine Neon Sodium Magnesium Aluminium Silicon "
                          "Phosphorus Sulfur Chlorine Argon Potassium Calcium Scandium "
                          "Titanium Vanadium Chromium Manganese Iron Cobalt Nickel")
        .split(u' ');
}

class QualityScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/quality"));
        screen.fakeClock()->setNowMs(QDateTime::currentMSecsSinceEpoch());
        _switches = std::make_unique<BoxSwitches>(screen.registry());
        setSwitches(QJsonObject{{"tutor_first_disputes", true},
                                {"dispute_messages", true},
                                {"dispute_option_ruling", true},
                                {"key_change_remark", true}});
        transport = demoAccountTransport(screen, _network, account());
        ServiceRegistry& r = screen.registry();
        r.put(std::make_shared<DisputeService>(std::make_shared<qm::api::DisputesApi>(transport),
                                               std::make_shared<qm::api::QuestionsApi>(transport),
                                               std::make_shared<qm::api::SMEsApi>(transport)));
        registerMore(r);
        screen.setRoutes(unguardedAppRoutes(), AppPages::unknownLink());
    }
    void TearDown() override
    {
        closeOverlays(screen); // a sheet left open (a question's edit or flag sheet) ends before its page
        endRequests(screen, _network);
        if (auto* layer = screen.navigator().overlays()) layer->clearNotices();
        KeptAlive::releaseAll();
    }

    // The further services a test file needs.
    virtual void registerMore(ServiceRegistry&) {}
    // The demo account the services sign in as.
    virtual std::string account() const { return "tutor@quillmere.test"; }

    void setSwitches(const QJsonObject& switches) { _switches->set(switches); }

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
    std::unique_ptr<BoxSwitches> _switches;
    QNetworkAccessManager _network;
};

} // namespace qm::test
