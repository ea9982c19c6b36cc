// The provider class service: what each operation sends (the class status in the query, the
// roster's one page of 50, the create body's fields always sent), the 404 of a user without a
// provider profile read as none while other failures pass, answers without a body, and its
// registration on first use.
#include "app/core/organisation/money/provider_class_service.h"

#include "org_fixture.h"

namespace {

using qm::test::dropValue;
using qm::testing::finish;

class ProviderClassServiceTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        providers = std::make_unique<qm::ProviderClassService>(api<qm::api::ProvidersApi>(),
                                                               api<qm::api::EnrolmentsApi>());
    }

    std::unique_ptr<qm::ProviderClassService> providers;
};

TEST_F(ProviderClassServiceTest, EachOperationSendsOneRequestOfItsShape)
{
    auto* p = providers.get();
    expectShapes({
        {"profile", [p] { return dropValue(p->myProfile()); }, "GET", "/api/v1/providers/me",
         "/api/v1/providers/me"},
        {"profile save leaves out what is not given",
         [p] {
             return dropValue(
                 p->saveProfile("Ada Obi", std::nullopt, QStringLiteral("Maths tutor"), std::nullopt));
         },
         "PUT",
         "/api/v1/providers/me",
         "/api/v1/providers/me",
         {},
         {},
         R"({"displayName":"Ada Obi","bio":"Maths tutor"})"},
        {"classes",
         [p] { return dropValue(p->myClasses()); },
         "GET",
         "/api/v1/providers/me/classes",
         "/api/v1/providers/me/classes",
         {},
         {},
         std::nullopt,
         200,
         "[]"},
        {"a free class sends its price, term and approval even when 0 and false",
         [p] { return dropValue(p->createClass("Algebra", std::nullopt, 0, 3, false)); },
         "POST",
         "/api/v1/providers/me/classes",
         "/api/v1/providers/me/classes",
         {},
         {},
         R"({"title":"Algebra","priceCredits":0,"termMonths":3,"approvalRequired":false})"},
        {"a described class",
         [p] { return dropValue(p->createClass("Algebra", QStringLiteral("Weekly"), 1200, 6, true)); },
         "POST",
         "/api/v1/providers/me/classes",
         "/api/v1/providers/me/classes",
         {},
         {},
         R"({"title":"Algebra","description":"Weekly","priceCredits":1200,"termMonths":6,"approvalRequired":true})"},
        {"the roster is one page of 50",
         [p] { return dropValue(p->roster("c1")); },
         "GET",
         "/api/v1/providers/me/classes/:classId/enrolments",
         "/api/v1/providers/me/classes/c1/enrolments",
         {{"page", "0"}, {"size", "50"}},
         {},
         std::nullopt,
         200,
         "[]"},
        {"admit", [p] { return dropValue(p->approve("e1")); }, "POST",
         "/api/v1/providers/me/enrolments/:id/approve", "/api/v1/providers/me/enrolments/e1/approve"},
        {"my enrolments",
         [p] { return dropValue(p->myEnrolments()); },
         "GET",
         "/api/v1/enrolments",
         "/api/v1/enrolments",
         {},
         {},
         std::nullopt,
         200,
         "[]"},
        {"pay", [p] { return dropValue(p->pay("e1")); }, "POST", "/api/v1/enrolments/:id/pay",
         "/api/v1/enrolments/e1/pay"},
        {"withdraw or decline", [p] { return dropValue(p->cancel("e1")); }, "DELETE",
         "/api/v1/enrolments/:id", "/api/v1/enrolments/e1"},
        {"the status goes in the query, not a body (the last row: its request is read again below)",
         [p] { return dropValue(p->setClassStatus("c 1", qm::ProviderClassService::statusOpen)); },
         "PUT",
         "/api/v1/providers/me/classes/:classId/status",
         "/api/v1/providers/me/classes/c 1/status",
         {{"status", "OPEN"}}},
    });
    const auto status = service().requestsTo("PUT", "/api/v1/providers/me/classes/:classId/status");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_TRUE(status.front().body.empty());
}

TEST_F(ProviderClassServiceTest, NoProviderProfileIsNoneAndOtherFailuresPass)
{
    answer("GET", "/api/v1/providers/me", 404, R"({"code":"NOT_FOUND","message":"No provider profile"})");
    const auto none = finish(providers->myProfile());
    ASSERT_TRUE(none->succeeded());
    EXPECT_FALSE(*none->value);

    answer("GET", "/api/v1/providers/me", 403, R"({"code":"FORBIDDEN","message":"No"})");
    EXPECT_TRUE(finish(providers->myProfile())->failed());
    answer("GET", "/api/v1/providers/me/classes", 404, R"({"code":"NOT_FOUND","message":"gone"})");
    EXPECT_TRUE(finish(providers->myClasses())->failed());

    answer("GET", "/api/v1/providers/me", 200, R"({"displayName":"Ada","status":"PENDING_REVIEW"})");
    const auto profile = finish(providers->myProfile());
    ASSERT_TRUE(profile->succeeded());
    ASSERT_TRUE(*profile->value);
    EXPECT_EQ((*profile->value)->status, QStringLiteral("PENDING_REVIEW"));
}

TEST_F(ProviderClassServiceTest, AnswersWithoutABodyGiveEmptyListsOrNone)
{
    answer("GET", "/api/v1/providers/me", 204);
    answer("GET", "/api/v1/providers/me/classes", 204);
    answer("GET", "/api/v1/providers/me/classes/:classId/enrolments", 204);
    answer("GET", "/api/v1/enrolments", 204);
    answer("POST", "/api/v1/enrolments/:id/pay", 204);
    answer("DELETE", "/api/v1/enrolments/:id", 204);
    EXPECT_FALSE(succeeded(providers->myProfile()));
    EXPECT_TRUE(succeeded(providers->myClasses()).empty());
    EXPECT_TRUE(succeeded(providers->roster("c1")).empty());
    EXPECT_TRUE(succeeded(providers->myEnrolments()).empty());
    EXPECT_FALSE(succeeded(providers->pay("e1")));
    EXPECT_FALSE(succeeded(providers->cancel("e1")));
}

TEST_F(ProviderClassServiceTest, RegisteredOnceOnFirstUse)
{
    registry.put<qm::api::ProvidersApi>(api<qm::api::ProvidersApi>());
    registry.put<qm::api::EnrolmentsApi>(api<qm::api::EnrolmentsApi>());
    EXPECT_FALSE(registry.isRegistered<qm::ProviderClassService>());
    qm::ProviderClassService::ensureRegistered(registry);
    ASSERT_TRUE(registry.isRegistered<qm::ProviderClassService>());
    const auto first = registry.find<qm::ProviderClassService>();
    qm::ProviderClassService::ensureRegistered(registry);
    EXPECT_EQ(registry.find<qm::ProviderClassService>(), first);
}

} // namespace
