// The current space: the personal-space rule and its cache, the entered group space, archiving,
// and the sign-out step that forgets both.
#include "app/core/organisation/service_answers.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/session/sign_out_steps.h"

#include "org_fixture.h"

namespace {

using qm::testing::finish;

class SpaceServiceTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        spaces = std::make_shared<qm::SpaceService>(api<qm::api::SpacesApi>());
    }

    std::shared_ptr<qm::SpaceService> spaces;
};

TEST_F(SpaceServiceTest, ThePersonalSpaceIsTheFirstPersonalOneElseTheFirstOne)
{
    struct Case
    {
        const char* name;
        std::string page;
        QString expected;
    };
    const std::vector<Case> cases{
        {"a personal space after others",
         R"({"items":[{"id":"g1","spaceType":"GROUP"},{"id":"p1","spaceType":"PERSONAL"},{"id":"p2","spaceType":"PERSONAL"}]})",
         "p1"},
        {"none personal: the first",
         R"({"items":[{"id":"c1","spaceType":"CLASS"},{"id":"g1","spaceType":"GROUP"}]})", "c1"},
        {"null items are skipped", R"({"items":[null,{"id":"x1"}]})", "x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spaces->clearCache();
        service().clearRequests();
        answer("GET", "/api/v1/spaces", 200, c.page);
        const auto found = finish(spaces->personalSpace());
        ASSERT_TRUE(found->succeeded());
        EXPECT_EQ(found->value->id, c.expected);
        const auto asked = service().requestsTo("GET", "/api/v1/spaces");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].queryValue("page"), "0");
        EXPECT_EQ(asked[0].queryValue("size"), "20");
    }
}

TEST_F(SpaceServiceTest, AnEmptyFirstPageFailsAndCachesNothing)
{
    for (const std::string& page : {std::string(R"({"items":[]})"), std::string(R"({})")}) {
        answer("GET", "/api/v1/spaces", 200, page);
        const auto found = finish(spaces->personalSpace());
        const auto failure = found->errorAs<qm::ServiceStateError>();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message(), QStringLiteral("No space found for the current user."));
        EXPECT_FALSE(spaces->cachedPersonalSpace());
    }
    answer("GET", "/api/v1/spaces", 204);
    EXPECT_TRUE(finish(spaces->personalSpace())->failed());
    EXPECT_FALSE(spaces->cachedPersonalSpace());
}

TEST_F(SpaceServiceTest, CachesThePersonalSpaceUntilSignOut)
{
    registry.put<qm::SignOutStep>(std::make_shared<qm::SpaceSignOutStep>(spaces),
                                  qm::signOutTag(qm::SignOutSlot::SpaceCache), true);
    answer("GET", "/api/v1/spaces", 200, R"({"items":[{"id":"p1","spaceType":"PERSONAL"}]})");
    ASSERT_TRUE(finish(spaces->mySpace())->succeeded());
    // Every read from the cache gives the whole space, not only the first.
    for (int read = 0; read < 2; ++read) {
        const auto cached = finish(spaces->personalSpace());
        ASSERT_TRUE(cached->succeeded());
        EXPECT_EQ(cached->value->id, QStringLiteral("p1"));
        EXPECT_EQ(cached->value->spaceType, QStringLiteral("PERSONAL"));
    }
    EXPECT_EQ(service().requestsTo("GET", "/api/v1/spaces").size(), 1u);

    spaces->enterGroupSpace("grp1", "Chemistry circle", "gs1");
    ASSERT_TRUE(finish(qm::runSignOutStep(&registry, qm::SignOutSlot::SpaceCache, std::nullopt, nullptr))
                    ->succeeded());
    EXPECT_FALSE(spaces->inGroupSpace());
    EXPECT_FALSE(spaces->cachedPersonalSpace());
    ASSERT_TRUE(finish(spaces->personalSpace())->succeeded());
    EXPECT_EQ(service().requestsTo("GET", "/api/v1/spaces").size(), 2u);
}

TEST_F(SpaceServiceTest, AnEnteredGroupIsTheCurrentSpaceWithoutARequest)
{
    EXPECT_FALSE(spaces->activeGroupId());
    EXPECT_FALSE(spaces->activeGroupSpaceId());
    spaces->enterGroupSpace("grp1", "Chemistry circle", "gs1");
    const auto current = finish(spaces->mySpace());
    ASSERT_TRUE(current->succeeded());
    EXPECT_EQ(current->value->id, QStringLiteral("gs1"));
    EXPECT_EQ(current->value->name, QStringLiteral("Chemistry circle"));
    EXPECT_EQ(current->value->spaceType, QStringLiteral("GROUP"));
    EXPECT_FALSE(current->value->spaceRole);
    EXPECT_EQ(service().requestCount(), 0u);
    EXPECT_EQ(spaces->activeGroupId(), QStringLiteral("grp1"));
    EXPECT_EQ(spaces->activeGroupSpaceId(), QStringLiteral("gs1"));
    spaces->exitGroupSpace();
    EXPECT_FALSE(spaces->inGroupSpace());
}

TEST_F(SpaceServiceTest, ArchivingPostsAndReopeningDeletes)
{
    auto* s = spaces.get();
    expectShapes({
        {"archive",
         [s] { return qm::test::dropValue(s->setArchived("s1", true)); },
         "POST",
         "/api/v1/spaces/:id/archive",
         "/api/v1/spaces/s1/archive",
         {},
         {},
         {},
         200,
         R"({"id":"s1"})"},
        {"reopen",
         [s] { return qm::test::dropValue(s->setArchived("s1", false)); },
         "DELETE",
         "/api/v1/spaces/:id/archive",
         "/api/v1/spaces/s1/archive",
         {},
         {},
         {},
         200,
         R"({"id":"s1"})"},
    });
    answer("GET", "/api/v1/spaces/:id", 204);
    EXPECT_TRUE(finish(spaces->space("s1"))->failed());
}

} // namespace
