#pragma once
// The staff's library pages over the screen harness: the demo service, the library, discipline,
// curation, entitlement, programme, expert, marketing and question services pointed at it as the
// demo staff account, a session holding the roles a fixture names (an administrator unless it says
// otherwise), the switches of a box of their own, and the application's route table without its
// guards. Shots go to shots/library_admin/.
#include "app/core/library_admin/curation_service.h"
#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/library_admin/sme_disciplines_service.h"
#include "app/core/organisation/admin/admin_insights_service.h"
#include "app/core/organisation/admin/entitlements_admin_service.h"
#include "app/core/organisation/institutions/marketing_site_service.h"
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "question_bank_parts.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/curations_api.h"
#include "quillmere_api_client/api/sme_disciplines_api.h"
#include "staff_screen_rig.h"

#include <QJsonObject>

#include <memory>
#include <vector>

namespace qm::test {

class LibraryAdminScreens : public StaffScreenRig
{
protected:
    void SetUp() override
    {
        startScreens(QStringLiteral("library_admin"));
        keepSwitches(switches());
        signInAs(demoStaffEmail);
        if (signedIn()) startSession(QStringLiteral("demo-staff"), roles());
        ServiceRegistry& r = screen.registry();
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
        r.put(std::make_shared<QuestionBankService>(questionBankParts(transport, &screen.clock())));
        openAppRoutes();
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
};

} // namespace qm::test
