#pragma once
// The programme and directory administration screens over the screen harness: the demo service,
// the services those screens use pointed at it as one demo account (an administrator unless a
// fixture says otherwise), the application's route table without its guards, and the notices
// read back from the overlay layer. Shots go to shots/programmes/.
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/organisation/institutions/directory_service.h"
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "app/core/organisation/spaces/class_notices_service.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/directory_api.h"
#include "quillmere_api_client/api/notices_api.h"
#include "staff_screen_rig.h"
#include "switches_rig.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>

#include <memory>

namespace qm::test {

class ProgrammeScreens : public StaffScreenRig
{
protected:
    void SetUp() override
    {
        startScreens(QStringLiteral("programmes"), QDateTime::currentMSecsSinceEpoch());
        signInAs(demoStaffEmail);
        ServiceRegistry& r = screen.registry();
        auto admin = std::make_shared<qm::api::AdminApi>(transport);
        r.put(std::make_shared<ProgrammesAdminService>(admin));
        r.put(std::make_shared<LibraryAdminService>(admin));
        r.put(std::make_shared<DirectoryService>(std::make_shared<qm::api::DirectoryApi>(transport)));
        r.put(std::make_shared<ClassNoticesService>(std::make_shared<qm::api::NoticesApi>(transport)));
        if (signedInKnown())
            startSession(QStringLiteral("demo-staff"), rolesOf(globalRoles()));
        else
            startSession();
        openAppRoutes();
    }
    void TearDown() override
    {
        StaffScreenRig::TearDown();
        FeatureFlagService::resetRunAnswerForTests();
    }

    virtual QStringList globalRoles() const { return {QStringLiteral("ADMIN")}; }
    virtual bool signedInKnown() const { return true; }

    std::size_t count(const std::string& method, const std::string& pattern)
    {
        return requestsTo(method, pattern);
    }
    bool overlayOpen()
    {
        return screen.navigator().overlays() && screen.navigator().overlays()->openOverlayCount() > 0;
    }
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
