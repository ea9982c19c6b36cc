// The player's route: what its binding reads from the path and the query, and the controller it
// registers for the page.
#include "player_rig.h"

#include "app/features/player/bindings/test_player_binding.h"

namespace qm::playertest {
namespace {

using PlayerBinding = PlayerRig;

RouteContext routeWith(ServiceRegistry* registry, RouteParams params)
{
    RouteContext route;
    route.params = std::move(params);
    route.registry = registry;
    return route;
}

TEST_F(PlayerBinding, NeedsBothIdsAndReadsTheFlashQuery)
{
    registry.put<AttemptService>(attempts);
    registry.put<TestPlayerPreferenceService>(preferences);
    TestPlayerBinding binding;
    EXPECT_THROW(binding.dependencies(routeWith(&registry, {{"testId", "t1"}})), std::exception);
    EXPECT_THROW(binding.dependencies(routeWith(&registry, {{"attemptId", "a1"}})), std::exception);

    const RouteContext flash = routeWith(&registry, {{"testId", "t1"}, {"attemptId", "a1"}, {"flash", "1"}});
    EXPECT_TRUE(TestPlayerBinding::isFlash(flash));
    EXPECT_FALSE(TestPlayerBinding::isGoFlow(flash)); // no feature switches: no mascot
    EXPECT_FALSE(TestPlayerBinding::isFlash(routeWith(&registry, {{"flash", "true"}})));

    binding.dependencies(flash);
    const auto controller = registry.find<TestPlayerController>(QStringLiteral("a1"));
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->testId, QStringLiteral("t1"));
    EXPECT_TRUE(controller->flash);
    EXPECT_FALSE(controller->goFlow);
    EXPECT_EQ(controller->reactions(), nullptr);
    settleUntil([&] { return !controller->loading.peek(); });
    EXPECT_EQ(controller->questions.peek().size(), 3u);
    registry.remove<TestPlayerController>(QStringLiteral("a1"));
}

} // namespace
} // namespace qm::playertest
