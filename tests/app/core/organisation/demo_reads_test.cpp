// The demo service answers every organisation service's main reads with content the models
// read, so the screens show real data under ./dev run.
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/groups/leaderboard_service.h"
#include "app/core/organisation/institutions/directory_service.h"
#include "app/core/organisation/institutions/institutions_service.h"
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/organisation/money/fx_service.h"
#include "app/core/organisation/money/payments_service.h"
#include "app/core/organisation/money/wallet_service.h"
#include "app/core/organisation/people/privacy_service.h"
#include "app/core/organisation/people/profile_service.h"
#include "app/core/organisation/spaces/class_notices_service.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/organisation/timetable/timetable_service.h"

#include "platform/state/failure_text.h"

#include "demo_data.h"
#include "org_fixture.h"

namespace {

using qm::testing::finish;

class OrganisationDemoTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        qm::test::installDemoData(service());
    }
};

TEST_F(OrganisationDemoTest, EveryMainReadHasContent)
{
    qm::SpaceService spaces(api<qm::api::SpacesApi>());
    EXPECT_EQ(succeeded(spaces.personalSpace()).spaceType, QStringLiteral("PERSONAL"));

    qm::ProgrammesService programmes(api<qm::api::ProgrammesApi>());
    EXPECT_FALSE(succeeded(programmes.myClasses()).items.empty());
    EXPECT_TRUE(succeeded(programmes.classSpaceDetail("space-phy-ss2")).title);
    EXPECT_FALSE(succeeded(programmes.classSubjects("space-phy-ss2")).empty());
    EXPECT_FALSE(succeeded(programmes.classMembers("space-phy-ss2", 20)).items.empty());
    EXPECT_FALSE(succeeded(programmes.disciplines(std::nullopt)).items.empty());
    EXPECT_FALSE(succeeded(programmes.classesForProgramme("prog-waec-sci")).items.empty());

    qm::InstitutionsService institutions(api<qm::api::ClassesApi>(), api<qm::api::DepartmentsApi>(),
                                         api<qm::api::DivisionsApi>(), api<qm::api::InstitutionsApi>());
    EXPECT_FALSE(succeeded(institutions.listMine()).empty());
    EXPECT_FALSE(succeeded(institutions.divisions("inst-northgate")).empty());

    qm::DirectoryService directory(api<qm::api::DirectoryApi>());
    EXPECT_FALSE(succeeded(directory.searchInstitutions(std::nullopt)).empty());
    succeeded(directory.verificationQueue());

    qm::ClassNoticesService notices(api<qm::api::NoticesApi>());
    EXPECT_TRUE(succeeded(notices.spaceNotices("space-phy-ss2", 20)).items);
    EXPECT_TRUE(succeeded(notices.myQuillmereSummary()).exists.value_or(false));
    succeeded(notices.inboxSummary());

    qm::TimetableService timetable(api<qm::api::TimetableApi>(), {});
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_FALSE(succeeded(timetable.occurrences(now.addDays(-1), now.addDays(7))).empty());
    EXPECT_FALSE(succeeded(timetable.options()).targets.empty());

    qm::GroupsService groups(api<qm::api::GroupsApi>());
    EXPECT_FALSE(succeeded(groups.listMyGroups()).items.empty());
    EXPECT_TRUE(succeeded(groups.getGroup("grp-circle")).name);
    qm::LeaderboardService leaderboard(api<qm::api::LeaderboardApi>());
    EXPECT_FALSE(succeeded(leaderboard.getLeaderboard("grp-circle")).items.empty());

    qm::PaymentsService payments(api<qm::api::PaymentsApi>(), client->transport());
    EXPECT_FALSE(succeeded(payments.listSubscriptions()).items.empty());
    EXPECT_GT(succeeded(payments.fetchAiUsage()).totalCostMinor, 0);
    qm::WalletService wallet(api<qm::api::WalletApi>());
    EXPECT_TRUE(succeeded(wallet.balance("space-demo-student")));
    qm::FxService fx(client->transport());
    ASSERT_TRUE(finish(fx.ensureLoaded())->succeeded());
    EXPECT_NE(fx.ngnPerUsd().peek(), qm::FxService::fallbackNgnPerUsd);
    qm::PrivacyService privacy(api<qm::api::PrivacyApi>(), api<qm::api::UsersApi>(), nullptr);
    EXPECT_FALSE(succeeded(privacy.listExports()).empty());
    qm::ProfileService profile(nullptr, api<qm::api::UsersApi>());
    succeeded(profile.catalogue());
    succeeded(profile.parts());
    qm::ProgrammesAdminService admin(api<qm::api::AdminApi>());
    EXPECT_FALSE(succeeded(admin.listAll(std::nullopt)).items.empty());

    qm::NameVisibilityService names(
        api<qm::api::UsersApi>(), api<qm::api::SpacesApi>(), [] { return std::nullopt; },
        [] { return std::optional<QString>(QStringLiteral("demo-student")); },
        []() -> qm::KeyValueBox& { throw std::logic_error("no box in this test"); });
    const auto settings = finish(names.ensureLoaded());
    ASSERT_TRUE(settings->succeeded());
    EXPECT_TRUE(*settings->value);
    EXPECT_TRUE(names.isRealNamesVask(QStringLiteral("space-phy-ss2")));
}

} // namespace
