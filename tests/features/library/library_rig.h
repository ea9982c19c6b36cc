#pragma once
// The Library, subject-expert and tutoring screens over the screen harness: the demo service,
// the library services pointed at it with a signed-in demo account, a session holding the
// account's roles, the switches of a box of their own, and the application's route table
// without its guards, so a path opens the real screen. Shots go to shots/library/.
#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/library_admin/sme_disciplines_service.h"
#include "app/core/organisation/admin/admin_insights_service.h"
#include "app/core/organisation/institutions/marketing_site_service.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/library_tutors_api.h"
#include "quillmere_api_client/api/programmes_api.h"
#include "quillmere_api_client/api/sme_disciplines_api.h"
#include "quillmere_api_client/api/tutoring_api.h"
#include "staff_screen_rig.h"

#include <QJsonObject>

#include <memory>
#include <string>
#include <vector>

namespace qm::test {

class LibraryScreens : public StaffScreenRig
{
protected:
    void SetUp() override
    {
        startScreens(QStringLiteral("library"));
        keepSwitches(switches());
        signInAs(account());
        startSession(QStringLiteral("demo-user"), roles());
        ServiceRegistry& r = screen.registry();
        auto admin = std::make_shared<qm::api::AdminApi>(transport);
        r.put(
            std::make_shared<SmeDisciplinesService>(std::make_shared<qm::api::SmeDisciplinesApi>(transport)));
        r.put(std::make_shared<DisciplineAdminService>(admin));
        r.put(std::make_shared<LibraryAdminService>(admin));
        r.put(std::make_shared<LibraryTutorsService>(std::make_shared<qm::api::LibraryTutorsApi>(transport),
                                                     std::make_shared<qm::api::TutoringApi>(transport)));
        r.put(std::make_shared<AdminInsightsService>(admin, transport));
        r.put(std::make_shared<ProgrammesService>(std::make_shared<qm::api::ProgrammesApi>(transport)));
        r.put(std::make_shared<MarketingSiteService>(admin));
        openAppRoutes();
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
};

} // namespace qm::test
