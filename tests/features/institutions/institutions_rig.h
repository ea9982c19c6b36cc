#pragma once
// The institution and class staff screens over the screen harness: the demo service, the
// directory, institution, programme and public-site services on the harness's registry, the
// pages under test with their real bindings and views, and labelled stand-in pages for where
// they lead. Shots go to shots/institutions/.
#include "app/core/organisation/institutions/directory_service.h"
#include "app/core/organisation/institutions/institutions_service.h"
#include "app/core/organisation/institutions/marketing_site_service.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "platform/state/binding.h"
#include "platform/state/router.h"
#include "qt_printers.h"
#include "request_settle.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/classes_api.h"
#include "quillmere_api_client/api/departments_api.h"
#include "quillmere_api_client/api/directory_api.h"
#include "quillmere_api_client/api/divisions_api.h"
#include "quillmere_api_client/api/institutions_api.h"
#include "quillmere_api_client/api/programmes_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"
#include "switches_rig.h"
#include "widgets/qm_button.h"

#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qm::test {

template <class B, class V>
RouteEntry institutionsPage(const QString& pattern)
{
    RouteEntry entry;
    entry.pattern = pattern;
    entry.binding = std::make_shared<B>();
    entry.view = [](const RouteContext& route) -> QWidget* { return new V(route); };
    return entry;
}

// A labelled page ("stand-in:<pattern>") for a destination that is not under test.
inline RouteEntry institutionsStandIn(const QString& pattern)
{
    RouteEntry entry;
    entry.pattern = pattern;
    entry.view = [pattern](const RouteContext& route) -> QWidget* {
        auto* label = new QLabel(route.path);
        label->setObjectName(QStringLiteral("stand-in:") + pattern);
        return label;
    };
    return entry;
}

class InstitutionsScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/institutions"));
        _transport = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        ServiceRegistry& r = screen.registry();
        r.put(std::make_shared<DirectoryService>(std::make_shared<qm::api::DirectoryApi>(_transport)));
        r.put(std::make_shared<InstitutionsService>(std::make_shared<qm::api::ClassesApi>(_transport),
                                                    std::make_shared<qm::api::DepartmentsApi>(_transport),
                                                    std::make_shared<qm::api::DivisionsApi>(_transport),
                                                    std::make_shared<qm::api::InstitutionsApi>(_transport)));
        r.put(std::make_shared<ProgrammesService>(std::make_shared<qm::api::ProgrammesApi>(_transport)));
        r.put(std::make_shared<MarketingSiteService>(std::make_shared<qm::api::AdminApi>(_transport)));
    }

    void routes(std::vector<RouteEntry> entries)
    {
        RouteEntry unknown;
        unknown.view = [](const RouteContext& route) -> QWidget* {
            auto* label = new QLabel(route.path);
            label->setObjectName(QStringLiteral("unknown-page"));
            return label;
        };
        screen.setRoutes(std::move(entries), unknown);
    }

    void shots(const QString& name)
    {
        // Field labels float and overlays fade in: the pictures show where they end.
        screen.waitForAnimations();
        screen.settle();
        screen.shotSet(QStringLiteral("institutions/") + name);
    }

    std::size_t requestsTo(const char* method, const char* pattern)
    {
        return screen.service().requestsTo(method, pattern).size();
    }

    // The server's switch list of this run holds exactly `on`.
    void switchesOn(const QStringList& on)
    {
        if (!_switches) _switches = std::make_unique<SwitchesRig>(screen, _transport);
        _switches->on(on);
    }
    void TearDown() override
    {
        endRequests(screen, _network);
        FeatureFlagService::resetRunAnswerForTests();
    }

    QString noticeText() { return screen.text(QStringLiteral("qmNoticeText")); }

    ScreenHarness screen;
    QNetworkAccessManager _network;
    std::shared_ptr<qm::api::Transport> _transport;
    std::unique_ptr<SwitchesRig> _switches;
};

} // namespace qm::test
