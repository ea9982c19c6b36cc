// Programme administration, the public site, insights, entitlements and app usage: request
// shapes (defaults always sent, keys only when given), the summaries and pages they make, the
// direct requests' JSON rules, and the public site's wording.
#include "app/core/organisation/admin/admin_insights_service.h"
#include "app/core/organisation/admin/app_usage_service.h"
#include "app/core/organisation/admin/entitlements_admin_service.h"
#include "app/core/organisation/institutions/marketing_site_service.h"
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "app/core/organisation/service_answers.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include "org_fixture.h"

namespace {

using qm::test::dropValue;
using qm::testing::finish;

class AdministrationTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        const auto admin = api<qm::api::AdminApi>();
        programmes = std::make_unique<qm::ProgrammesAdminService>(admin);
        site = std::make_unique<qm::MarketingSiteService>(admin);
        insights = std::make_unique<qm::AdminInsightsService>(admin, client->transport());
        entitlements = std::make_unique<qm::EntitlementsAdminService>(admin);
        usage = std::make_unique<qm::AppUsageService>(admin);
    }

    std::unique_ptr<qm::ProgrammesAdminService> programmes;
    std::unique_ptr<qm::MarketingSiteService> site;
    std::unique_ptr<qm::AdminInsightsService> insights;
    std::unique_ptr<qm::EntitlementsAdminService> entitlements;
    std::unique_ptr<qm::AppUsageService> usage;
};

TEST_F(AdministrationTest, ProgrammeRequestsSendTheirDefaults)
{
    auto* p = programmes.get();
    expectShapes({
        {"the list without a search",
         [p] { return dropValue(p->listAll(std::nullopt)); },
         "GET",
         "/api/v1/admin/programmes",
         "/api/v1/admin/programmes",
         {{"page", "0"}, {"size", "50"}, {"platformOnly", "false"}},
         {"q"}},
        {"the discipline page's search",
         [p] { return dropValue(p->listAll(QStringLiteral("phy"), {.page = 1, .platformOnly = true})); },
         "GET",
         "/api/v1/admin/programmes",
         "/api/v1/admin/programmes",
         {{"page", "1"}, {"q", "phy"}, {"platformOnly", "true"}}},
        {"a programme-level main-course preview",
         [p] { return dropValue(p->previewMainCourseChange("g1", "c1", false, std::nullopt, "lc2")); },
         "GET",
         "/api/v1/admin/programmes/:id/subjects/:course/main-course-change",
         "/api/v1/admin/programmes/g1/subjects/c1/main-course-change",
         {{"to", "lc2"}, {"keepOld", "false"}}},
        {"a stage main-course preview",
         [p] {
             return dropValue(p->previewMainCourseChange("g1", "c1", true, QStringLiteral("st1"), "lc2"));
         },
         "GET",
         "/api/v1/admin/programmes/:id/stages/:stage/subjects/:course/main-course-change",
         "/api/v1/admin/programmes/g1/stages/st1/subjects/c1/main-course-change",
         {{"to", "lc2"}, {"keepOld", "true"}}},
        {"removing a stage subject but keeping students",
         [p] { return dropValue(p->removeStageSubject("g1", "st1", "c1", false)); },
         "DELETE",
         "/api/v1/admin/programmes/:id/stages/:stage/subjects/:course",
         "/api/v1/admin/programmes/g1/stages/st1/subjects/c1",
         {{"students", "KEEP"}}},
        {"a subject change of one flag",
         [p] { return dropValue(p->updateSubject("g1", "c1", {.compulsory = true})); },
         "PATCH",
         "/api/v1/admin/programmes/:id/subjects/:course",
         "/api/v1/admin/programmes/g1/subjects/c1",
         {},
         {},
         R"({"compulsory":true})"},
        {"an empty course list is sent as one",
         [p] {
             return dropValue(p->updateSubject("g1", "c1", {.libraryCourseIds = std::vector<QString>{}}));
         },
         "PATCH",
         "/api/v1/admin/programmes/:id/subjects/:course",
         "/api/v1/admin/programmes/g1/subjects/c1",
         {},
         {},
         R"({"libraryCourseIds":[]})"},
        {"a stage without an ordinal",
         [p] {
             return dropValue(
                 p->addStage("g1", QStringLiteral("100L"), std::nullopt, QStringLiteral("Year 1")));
         },
         "POST",
         "/api/v1/admin/programmes/:id/stages",
         "/api/v1/admin/programmes/g1/stages",
         {},
         {},
         R"({"title":"Year 1","levelLabel":"100L"})"},
    });
}

TEST_F(AdministrationTest, ProgrammeSummariesFallBack)
{
    answer("GET", "/api/v1/admin/programmes", 200,
           R"({"items":[{"programmeId":"g1","title":"Physics"},{"code":"CHM"}]})");
    const auto page = finish(programmes->listAll(std::nullopt, {.page = 2}));
    ASSERT_TRUE(page->succeeded());
    EXPECT_EQ(page->value->page, 2);
    EXPECT_EQ(page->value->total, 2);
    EXPECT_EQ(page->value->totalPages, 1);
    ASSERT_EQ(page->value->items.size(), 2u);
    EXPECT_EQ(page->value->items[0].title, QStringLiteral("Physics"));
    EXPECT_EQ(page->value->items[1].programmeId, QString());
    // A programme the answer does not call unoffered is offered; the other flags default off.
    EXPECT_TRUE(page->value->items[1].offered);
    EXPECT_FALSE(page->value->items[1].licenceActive);

    answer("GET", "/api/v1/admin/programmes/:id", 204);
    const auto setup = finish(programmes->getSetupState("g1"));
    ASSERT_TRUE(setup->succeeded());
    EXPECT_TRUE(setup->value->programmeId.isEmpty());
    EXPECT_TRUE(setup->value->offered);
    EXPECT_FALSE(setup->value->subjectsRequiredCount.has_value());
    EXPECT_FALSE(setup->value->owningInstitutionId.has_value());
}

TEST(ProgrammeAdminSummaryTest, DefaultsLabelAndStatus)
{
    using qm::api::ProgrammeAdminSummaryDto;
    const auto bare = qm::ProgrammeAdminSummary::fromDto(ProgrammeAdminSummaryDto{});
    EXPECT_TRUE(bare.offered);
    EXPECT_FALSE(bare.licenceActive || bare.visibleToStudents || bare.platformCohortPublished);
    // Absent is not zero: an exam programme without a count and a degree programme look alike.
    EXPECT_FALSE(bare.subjectsRequiredCount.has_value());
    EXPECT_FALSE(bare.licenceRef.has_value());
    const auto bareStatus = qm::ProgrammeAdminStatus::fromSummary(bare);
    EXPECT_TRUE(bareStatus.offered);
    EXPECT_FALSE(bareStatus.ownedByInstitution);

    EXPECT_FALSE(qm::ProgrammeAdminSummary::fromDto(std::nullopt).subjectsRequiredCount.has_value());

    struct Case
    {
        QString code, edition, label;
    };
    for (const Case& c : {Case{"JAMB", "2027", "JAMB · 2027"}, Case{"WAEC", "   ", "WAEC"},
                          Case{"NECO", "", "NECO"}, Case{"BSC", " 2026", "BSC ·  2026"}}) {
        ProgrammeAdminSummaryDto dto;
        dto.code = c.code;
        dto.edition = c.edition;
        EXPECT_EQ(qm::ProgrammeAdminSummary::fromDto(dto).label(), c.label) << c.code.toStdString();
    }

    ProgrammeAdminSummaryDto owned;
    owned.owningInstitutionId = QString();
    owned.subjectsRequiredCount = 0;
    owned.offered = false;
    const auto ownedSummary = qm::ProgrammeAdminSummary::fromDto(owned);
    // An empty owner id still names an owner; only an absent one means the service's own programme.
    EXPECT_TRUE(qm::ProgrammeAdminStatus::fromSummary(ownedSummary).ownedByInstitution);
    EXPECT_FALSE(qm::ProgrammeAdminStatus::fromSummary(ownedSummary).offered);
    EXPECT_EQ(ownedSummary.subjectsRequiredCount, std::optional<qint64>(0));
}

TEST_F(AdministrationTest, SiteAndInterestRequests)
{
    auto* s = site.get();
    expectShapes({
        {"interests always name their status",
         [s] { return dropValue(s->interests(1, "NEW")); },
         "GET",
         "/api/v1/admin/expert-interest",
         "/api/v1/admin/expert-interest",
         {{"status", "NEW"}, {"page", "1"}, {"size", "20"}}},
        {"an update with neither is an empty object",
         [s] { return dropValue(s->updateInterest("i1", std::nullopt)); },
         "PATCH",
         "/api/v1/admin/expert-interest/:id",
         "/api/v1/admin/expert-interest/i1",
         {},
         {},
         R"({})",
         200,
         R"({"id":"i1","status":"NEW","wantsTutor":true,"wantsSme":false,"fullName":"Ada","highestQualification":"MSc","qualifications":"","courses":[],"disciplines":[],"createdAt":"2026-01-01T00:00:00Z"})"},
        {"a status and a note",
         [s] {
             return dropValue(s->updateInterest("i1", QStringLiteral("called"), QStringLiteral("CONTACTED")));
         },
         "PATCH",
         "/api/v1/admin/expert-interest/:id",
         "/api/v1/admin/expert-interest/i1",
         {},
         {},
         R"({"status":"CONTACTED","note":"called"})",
         200,
         R"({"id":"i1","status":"CONTACTED","wantsTutor":true,"wantsSme":false,"fullName":"Ada","highestQualification":"MSc","qualifications":"","courses":[],"disciplines":[],"createdAt":"2026-01-01T00:00:00Z"})"},
    });
    service().clearRequests();
    EXPECT_TRUE(finish(site->updateInterest("i1", std::nullopt, QStringLiteral("contacted")))
                           ->errorAs<qm::ServiceArgumentError>());
    EXPECT_EQ(service().requestCount(), 0u);

    answer("GET", "/api/v1/admin/expert-interest", 200, R"({"items":[]})");
    const auto page = finish(site->interests(0, "NEW"));
    ASSERT_TRUE(page->succeeded());
    EXPECT_EQ(page->value->total, 0);
    EXPECT_EQ(page->value->counts, qm::ExpertInterestCounts{});
}

TEST(PublicSiteWording, SwitchLinesAndLabels)
{
    qm::SiteClassSwitch sw;
    sw.title = QStringLiteral("Physics SS2");
    sw.levelLabel = QStringLiteral("SS2");
    sw.schoolName = QStringLiteral("North");
    sw.reason = QStringLiteral("CLOSED");
    sw.schoolShownClasses = 2;
    sw.schoolListableClasses = 5;

    struct Case
    {
        const char* name;
        bool switchedOn, shown, listable;
        QString reason;
        QString line;
    };
    const std::vector<Case> cases{
        {"on and shown", true, true, true,
         QStringLiteral("CLOSED"), QStringLiteral("Shown: visitors can find it and join.")},
         {"off and listable", false, false, true, QStringLiteral("CLOSED"), QStringLiteral("Not shown.")},
          {"off and archived", false, false, false,
           QStringLiteral("ARCHIVED"), QStringLiteral("Can't be shown: archived.")},
           {"on but closed", true, false, false,
            QStringLiteral("CLOSED"),
                           QStringLiteral("On, but can't be shown: closed to new members. It comes back on the site when that changes; switch "
                        "off to keep it off.")},
            {"on but unlicensed", true, false, false,
             QStringLiteral("NO_LICENCE"),
                            QStringLiteral("On, but can't be shown: no content licence. It comes back on the site when that changes; switch off "
                        "to keep it off.")},
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qm::SiteClassSwitch s = sw;
        s.switchedOn = c.switchedOn;
        s.shown = c.shown;
        s.listable = c.listable;
        s.reason = c.reason;
        EXPECT_EQ(s.reasonLine(), c.line);
    }
    EXPECT_EQ(sw.schoolLine(), QStringLiteral("North shows on the site with 2 of 5 open classes."));
    EXPECT_EQ(sw.classLine(), QStringLiteral("Physics SS2 \u00B7 North"));
    qm::SiteClassSwitch other = sw;
    other.title = QStringLiteral("Physics");
    other.academicPeriod = QStringLiteral("2026/27");
    EXPECT_EQ(other.classLine(), QStringLiteral("Physics \u00B7 SS2 \u00B7 North \u00B7 2026/27"));

    qm::SiteClassSwitch unlisted = sw;
    unlisted.listable = false;
    EXPECT_FALSE(unlisted.withSwitchedOn(true).shown);
    EXPECT_TRUE(unlisted.withSwitchedOn(true).switchedOn);
    qm::SiteClassSwitch listed = sw;
    listed.listable = true;
    listed.shown = true;
    EXPECT_TRUE(listed.withSwitchedOn(true).shown);
    EXPECT_FALSE(listed.withSwitchedOn(false).shown);

    qm::InstitutionSiteClass klass{QStringLiteral("s1"),
        QStringLiteral("Chemistry"),
                       QStringLiteral(""), QStringLiteral(""), false, QStringLiteral("CLOSED"), false, true};
    EXPECT_EQ(klass.heading(), QStringLiteral("Chemistry"));
    const auto switched = klass.withSwitch(true, true);
    EXPECT_TRUE(switched.shown && switched.switchedOn && switched.listable);
    EXPECT_EQ(switched.reason, QStringLiteral("CLOSED"));

    EXPECT_EQ((qm::InterestNamed{QStringLiteral("PHY101"), QStringLiteral("Physics"), true}).fullLabel(),
               QStringLiteral("PHY101 \u00B7 Physics"));
    EXPECT_EQ((qm::InterestNamed{QStringLiteral(""), QStringLiteral("Physics"), true}).fullLabel(),
               QStringLiteral("Physics"));
    qm::ExpertInterestCounts counts{1, 2, 3, 4, 5};
    EXPECT_EQ(qm::ExpertInterestCounts::of(counts, QStringLiteral("SPAM")), 5);
    EXPECT_EQ(qm::ExpertInterestCounts::of(counts, QStringLiteral("new")), 0);
}

TEST_F(AdministrationTest, DirectRequestsReadTheirJson)
{
    answer("PUT", "/api/v1/admin/users/:id/roles/:role", 204);
    const auto granted = finish(insights->grantRole("u 1", "CURATOR"));
    ASSERT_TRUE(granted->succeeded());
    EXPECT_TRUE(granted->value->roles.empty());
    EXPECT_FALSE(granted->value->email);
    const auto sent = service().requestsTo("PUT", "/api/v1/admin/users/:id/roles/:role");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/api/v1/admin/users/u 1/roles/CURATOR");
    EXPECT_NE(sent[0].header("Authorization"), "");

    answer("GET", "/api/v1/admin/users/:id/roles", 200, R"({"email":"a@b.c","roles":["ADMIN","SME"]})");
    const auto roles = finish(insights->userRoles("u1"));
    ASSERT_TRUE(roles->succeeded());
    EXPECT_EQ(roles->value->roles, (std::vector<QString>{"ADMIN", "SME"}));

    struct Case
    {
        const char* name;
        std::string body;
        bool ok;
        size_t items;
    };
    const std::vector<Case> cases{
        {"no items", R"({"page":0})", true, 0},
        {"two items", R"({"items":[{"sessionId":"g1"},{"sessionId":"g2"}]})", true, 2},
        {"items not a list", R"({"items":{}})", false, 0},
        {"an item not an object", R"({"items":[1]})", false, 0},
        {"an item without its session", R"({"items":[{}]})", false, 0},
        {"not an object", R"([])", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer("GET", "/api/v1/admin/generation-requests", 200, c.body);
        const auto pending = finish(insights->listPendingGenerations());
        EXPECT_EQ(pending->succeeded(), c.ok);
        if (c.ok) {
            EXPECT_EQ(pending->value->size(), c.items);
        }
    }
    const auto asked = service().requestsTo("GET", "/api/v1/admin/generation-requests");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().queryValue("page"), "0");
    EXPECT_EQ(asked.back().queryValue("size"), "50");

    for (int status : {200, 204}) {
        answer("POST", "/api/v1/admin/generation-requests/:id/approve", status, "{}");
        EXPECT_TRUE(finish(insights->approveGeneration("g1"))->succeeded());
    }
}

TEST_F(AdministrationTest, EntitlementsAndUsageSendKeysOnlyWhenGiven)
{
    auto* e = entitlements.get();
    auto* u = usage.get();
    const std::string entitlement = R"({"id":"e1"})";
    expectShapes({
        {"a grant without an expiry",
         [e] {
             return dropValue(
                 e->grant({.catalogSpaceId = "cat", .source = "PURCHASE", .subjectSpaceId = "sub"}));
         },
         "POST",
         "/api/v1/admin/entitlements",
         "/api/v1/admin/entitlements",
         {},
         {},
         R"({"subjectSpaceId":"sub","catalogSpaceId":"cat","source":"PURCHASE"})",
         200,
         entitlement},
        {"entitlements of a space",
         [e] { return dropValue(e->listBySpace("sub")); },
         "GET",
         "/api/v1/admin/entitlements",
         "/api/v1/admin/entitlements",
         {{"spaceId", "sub"}, {"page", "0"}, {"size", "50"}}},
        {"the platform report",
         [u] { return dropValue(u->report(std::nullopt)); },
         "GET",
         "/api/v1/admin/usage",
         "/api/v1/admin/usage",
         {},
         {"classId"}},
        {"a blank class search",
         [u] { return dropValue(u->classes(0, QStringLiteral("   "))); },
         "GET",
         "/api/v1/admin/usage/classes",
         "/api/v1/admin/usage/classes",
         {{"page", "0"}, {"size", "20"}},
         {"q"}},
        {"a class search is trimmed",
         [u] { return dropValue(u->classes(1, QStringLiteral(" phy "))); },
         "GET",
         "/api/v1/admin/usage/classes",
         "/api/v1/admin/usage/classes",
         {{"page", "1"}, {"q", "phy"}}},
    });
    EXPECT_TRUE(finish(entitlements->grant({.catalogSpaceId = "c", .source = "GIFT", .subjectSpaceId = "s"}))
                    ->errorAs<qm::ServiceArgumentError>());
}

} // namespace
