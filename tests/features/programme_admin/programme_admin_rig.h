#pragma once
// Programme administration over the screen harness: the demo service, the services these pages
// use pointed at it as one demo account (Sam Staff, an administrator, unless a fixture says
// otherwise), the switches the pages read, the application's route table without its guards,
// and the notices read back from the overlay layer. Shots go to shots/programme_admin/.
#include "app/core/library_admin/curation_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/organisation/institutions/institutions_service.h"
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/classes_api.h"
#include "quillmere_api_client/api/curations_api.h"
#include "quillmere_api_client/api/departments_api.h"
#include "quillmere_api_client/api/divisions_api.h"
#include "quillmere_api_client/api/institutions_api.h"
#include "quillmere_api_client/api/programmes_api.h"
#include "staff_screen_rig.h"
#include "switches_rig.h"

#include <memory>

namespace qm::test {

class ProgrammeAdminScreens : public StaffScreenRig
{
protected:
    void SetUp() override
    {
        startScreens(QStringLiteral("programme_admin"));
        signInAs(demoStaffEmail);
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
        startSession(QStringLiteral("demo-staff"), rolesOf(globalRoles()));
        switches = std::make_unique<SwitchesRig>(screen, transport);
        switches->on(switchesOn());
        openAppRoutes();
    }
    void TearDown() override
    {
        StaffScreenRig::TearDown();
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

    std::unique_ptr<SwitchesRig> switches;
};

} // namespace qm::test
