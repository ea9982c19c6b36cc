#pragma once
// The administration console's screens over the screen harness: the demo service, the services
// those screens use pointed at it as one demo account (an administrator unless a fixture says
// otherwise), the application's route table without its guards, and the notices read back from
// the overlay layer. Shots go to shots/console/.
#include "app/core/chat/chat_engine.h"
#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/organisation/admin/admin_insights_service.h"
#include "app/core/organisation/admin/app_usage_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/chat_api.h"
#include "quillmere_api_client/api/feature_flags_api.h"
#include "quillmere_api_client/api/groups_api.h"
#include "staff_screen_rig.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <string>

namespace qm::test {

class ConsoleScreens : public StaffScreenRig
{
protected:
    void SetUp() override
    {
        startScreens(QStringLiteral("console"));
        signInAs(account());
        ServiceRegistry& r = screen.registry();
        r.put(std::make_shared<FeatureFlagService>(std::make_shared<qm::api::FeatureFlagsApi>(transport),
                                                   box()));
        auto admin = std::make_shared<qm::api::AdminApi>(transport);
        r.put(std::make_shared<AdminInsightsService>(admin, transport));
        r.put(std::make_shared<AppUsageService>(admin));
        r.put(std::make_shared<GroupsService>(std::make_shared<qm::api::GroupsApi>(transport)));
        if (signedInKnown())
            startSession(QString::fromStdString(userId()), rolesOf(globalRoles()));
        else
            startSession();
        ChatPolicyKeeper::Options policyOptions;
        policyOptions.registry = &r;
        keeper = std::make_shared<ChatPolicyKeeper>(
            admin, []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("1.4.0"); },
            std::make_shared<qm::api::ChatApi>(transport), nullptr, policyOptions);
        r.put(keeper);
        registerMore(r);
        openAppRoutes();
    }

    virtual void registerMore(ServiceRegistry&) {}
    // The demo account the services sign in as.
    virtual std::string account() const { return demoStaffEmail; }
    virtual std::string userId() const { return "demo-staff"; }
    virtual QStringList globalRoles() const { return {QStringLiteral("ADMIN"), QStringLiteral("SME")}; }
    // Whether the signed-in profile is known when the page opens.
    virtual bool signedInKnown() const { return true; }

    std::shared_ptr<ChatPolicyKeeper> keeper;
};

// The same screens as Sol Supervisor: may preview, may not change switches or roles.
class SupervisorConsoleScreens : public ConsoleScreens
{
protected:
    std::string account() const override { return "supervisor@quillmere.test"; }
    std::string userId() const override { return "demo-supervisor"; }
    QStringList globalRoles() const override { return {QStringLiteral("SUPERVISOR")}; }
};

} // namespace qm::test
