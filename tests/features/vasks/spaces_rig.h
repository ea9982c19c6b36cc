#pragma once
// The class-space, provider and money pages over the screen harness: the demo service, a demo
// account signed in through a bearer transport, the services those pages find by type, a fake
// link opener (nothing leaves the test) and the application's own route table without guards.
// Shots go to shots/spaces/.
#include "account_transport.h"
#include "answer_count.h"
#include "overlay_settle.h"
#include "request_settle.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/institutions/institutions_service.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/organisation/money/payments_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/platform/url_launcher_adapter.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/routes/app_pages.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "platform/state/overlays.h"
#include "platform/state/router.h"
#include "platform/storage/key_value_box.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/classes_api.h"
#include "quillmere_api_client/api/courses_api.h"
#include "quillmere_api_client/api/departments_api.h"
#include "quillmere_api_client/api/divisions_api.h"
#include "quillmere_api_client/api/enrolments_api.h"
#include "quillmere_api_client/api/feature_flags_api.h"
#include "quillmere_api_client/api/groups_api.h"
#include "quillmere_api_client/api/institutions_api.h"
#include "quillmere_api_client/api/knowledge_points_api.h"
#include "quillmere_api_client/api/modules_api.h"
#include "quillmere_api_client/api/navigation_api.h"
#include "quillmere_api_client/api/payments_api.h"
#include "quillmere_api_client/api/programmes_api.h"
#include "quillmere_api_client/api/providers_api.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/subtopics_api.h"
#include "quillmere_api_client/api/wallet_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"
#include "switches_rig.h"
#include "unguarded_routes.h"
#include "widgets/qm_card.h"

#include <QDateTime>
#include <QDir>
#include <QNetworkAccessManager>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qm::test {

// Records what the pages ask to open and answers `opens`.
class FakeLinkOpener : public UrlLauncherAdapter
{
public:
    std::vector<QString> opened;
    bool opens = true;

protected:
    bool launch(const QUrl& url) override
    {
        opened.push_back(url.toString());
        return opens;
    }
};

class SpacesScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/spaces"));
        screen.fakeClock()->setNowMs(QDateTime::currentMSecsSinceEpoch());
    }

    void signIn(const char* email = demoStudentEmail)
    {
        transport = wrapTransport(demoAccountTransport(screen, _network, email));
        ServiceRegistry& r = screen.registry();
        r.put<UrlLauncherAdapter>(opener, {}, true);
        r.put(std::make_shared<qm::api::WalletApi>(transport));
        r.put(std::make_shared<qm::api::ProvidersApi>(transport));
        r.put(std::make_shared<qm::api::EnrolmentsApi>(transport));
        r.put(
            std::make_shared<PaymentsService>(std::make_shared<qm::api::PaymentsApi>(transport), transport));
        r.put(std::make_shared<SpaceService>(std::make_shared<qm::api::SpacesApi>(transport)));
        r.put(std::make_shared<ProgrammesService>(std::make_shared<qm::api::ProgrammesApi>(transport)));
        r.put(std::make_shared<InstitutionsService>(std::make_shared<qm::api::ClassesApi>(transport),
                                                    std::make_shared<qm::api::DepartmentsApi>(transport),
                                                    std::make_shared<qm::api::DivisionsApi>(transport),
                                                    std::make_shared<qm::api::InstitutionsApi>(transport)));
        r.put(std::make_shared<GroupsService>(std::make_shared<qm::api::GroupsApi>(transport)));
        r.put(std::make_shared<WayfindingService>(std::make_shared<qm::api::NavigationApi>(transport)));
        r.put(std::make_shared<ContentHierarchyService>(
            std::make_shared<qm::api::CoursesApi>(transport),
            std::make_shared<qm::api::ModulesApi>(transport),
            std::make_shared<qm::api::SubtopicsApi>(transport),
            std::make_shared<qm::api::KnowledgePointsApi>(transport), transport));
        // The application's routes without guards (the guards have tests of their own).
        screen.setRoutes(unguardedAppRoutes(), AppPages::unknownLink());
    }

    // What the services of signIn send through: the account's transport as it is, unless a rig
    // puts hooks in front of it (a response cache).
    virtual std::shared_ptr<qm::api::Transport> wrapTransport(std::shared_ptr<qm::api::Transport> inner)
    {
        return inner;
    }

    // The server's switch list of this run holds exactly `on` (after signIn).
    void switchesOn(const QStringList& on)
    {
        if (!_switches) _switches = std::make_unique<SwitchesRig>(screen, transport);
        _switches->on(on);
    }

    void TearDown() override
    {
        closeOverlays(screen); // a sheet left open (the upload sheet) ends before its page
        endRequests(screen, _network);
        FeatureFlagService::resetRunAnswerForTests();
    }

    void shots(const QString& name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("spaces/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }

    // The cards in sight that have no height (rows squeezed while their layout catches up).
    QStringList cardsWithoutHeight()
    {
        QStringList flat;
        for (QMCard* card : screen.window().findChildren<QMCard*>())
            if (card->isVisible() && card->height() <= 0)
                flat << (card->objectName().isEmpty() ? QStringLiteral("(a card)") : card->objectName());
        return flat;
    }
    // Waits for the widget, then finds every card in sight already laid out (no extra turn).
    QWidget* waitForLaidOut(const char* objectName)
    {
        QWidget* found = screen.waitFor(QString::fromLatin1(objectName));
        EXPECT_TRUE(found) << objectName;
        EXPECT_EQ(cardsWithoutHeight(), QStringList{}) << objectName;
        return found;
    }

    // The requests recorded for a route pattern of the fake service.
    std::size_t asked(const std::string& method, const std::string& pattern)
    {
        return screen.service().requestsTo(method, pattern).size();
    }

    QNetworkAccessManager _network;
    qm::testing::AnswerCount answers{_network}; // for answers that come late on purpose
    ScreenHarness screen;
    std::shared_ptr<qm::api::Transport> transport;
    std::shared_ptr<FakeLinkOpener> opener = std::make_shared<FakeLinkOpener>();
    std::unique_ptr<SwitchesRig> _switches;
};

} // namespace qm::test
