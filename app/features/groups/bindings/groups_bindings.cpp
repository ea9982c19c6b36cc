#include "app/features/groups/bindings/groups_bindings.h"

#include "app/core/chat/chat_engine.h"
#include "app/core/deep_links/pending_invite_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/organisation/groups/elections_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/groups/leaderboard_service.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/session/auth_service.h"
#include "app/core/shared_ui/chat_switches.h"
#include "app/features/groups/create/group_create_controller.h"
#include "app/features/groups/elections/election_ballot_controller.h"
#include "app/features/groups/elections/group_seat_controllers.h"
#include "app/features/groups/hub/group_detail_controller.h"
#include "app/features/groups/invites/group_invites_controller.h"
#include "app/features/groups/join/group_join_controller.h"
#include "app/features/groups/leaderboard/group_leaderboard_controller.h"
#include "app/features/groups/members/group_members_controller.h"
#include "app/features/groups/settings/group_settings_controller.h"
#include "platform/state/registry.h"

namespace qm {

void GroupDetailBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    const QString groupId = route.param(QStringLiteral("groupId"));
    registry->lazyPut<GroupDetailController>(
        [registry, navigator, clock, groupId] {
            auto deps = GroupDetailController::Deps::fromRegistry(*registry, navigator);
            deps.clock = clock;
            deps.now = [clock] { return QDateTime::fromMSecsSinceEpoch(clock->nowMs()); };
            return std::make_shared<GroupDetailController>(std::move(deps), groupId);
        },
        groupId);
}

void ElectionBallotBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString electionId = route.param(QStringLiteral("electionId"));
    const QString groupId = route.param(QStringLiteral("groupId"));
    registry->lazyPut<ElectionBallotController>(
        [registry, electionId, groupId] {
            return std::make_shared<ElectionBallotController>(
                registry->find<ElectionsService>(), registry->findOrNull<AuthService>(), electionId,
                registry->findOrNull<GroupsService>(),
                groupId.isEmpty() ? std::nullopt : std::optional<QString>(groupId));
        },
        electionId);
}

void GroupElectionBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString groupId = route.param(QStringLiteral("groupId"));
    registry->lazyPut<GroupElectionController>(
        [registry, navigator, groupId] {
            return std::make_shared<GroupElectionController>(registry->find<GroupsService>(),
                                                             registry->find<ElectionsService>(),
                                                             NavigationService(navigator), groupId);
        },
        groupId);
}

void GroupRecallBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString groupId = route.param(QStringLiteral("groupId"));
    registry->lazyPut<GroupRecallController>(
        [registry, navigator, groupId] {
            return std::make_shared<GroupRecallController>(registry->find<ElectionsService>(),
                                                           NavigationService(navigator), groupId);
        },
        groupId);
}

void GroupCreateBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<GroupCreateController>([registry, navigator] {
        return std::make_shared<GroupCreateController>(registry->find<GroupsService>(),
                                                       NavigationService(navigator));
    });
}

void GroupInvitesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString groupId = route.param(QStringLiteral("groupId"));
    registry->lazyPut<GroupInvitesController>(
        [registry, groupId] {
            GroupInvitesController::Deps deps;
            deps.groups = registry->find<GroupsService>();
            deps.shareableLinks = shareableInviteLinksEnabled(registry); // read once for the page
            return std::make_shared<GroupInvitesController>(std::move(deps), groupId);
        },
        groupId);
}

void GroupJoinBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString token = route.param(QStringLiteral("token"));
    registry->lazyPut<GroupJoinController>(
        [registry, navigator, token] {
            GroupJoinController::Deps deps;
            deps.auth = registry->find<AuthService>();
            deps.groups = registry->find<GroupsService>();
            deps.pending = registry->findOrNull<PendingInviteService>();
            deps.navigation = NavigationService(navigator);
            return std::make_shared<GroupJoinController>(std::move(deps), token);
        },
        token);
}

void GroupLeaderboardBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Clock* clock = &route.clock();
    const QString groupId = route.param(QStringLiteral("groupId"));
    registry->lazyPut<GroupLeaderboardController>(
        [registry, clock, groupId] {
            return std::make_shared<GroupLeaderboardController>(registry->find<LeaderboardService>(), groupId,
                                                                registry, clock);
        },
        groupId);
}

void GroupMembersBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    const QString groupId = route.param(QStringLiteral("groupId"));
    registry->lazyPut<GroupMembersController>(
        [registry, navigator, clock, groupId] {
            GroupMembersController::Deps deps;
            deps.groups = registry->find<GroupsService>();
            deps.auth = registry->findOrNull<AuthService>();
            if (nameVisibilityEnabled(registry)) deps.names = registry->findOrNull<NameVisibilityService>();
            deps.chat = registry->findOrNull<ChatEngine>();
            deps.chatOn = FeatureSwitch(chatEnabled, registry);
            deps.classLeaveOn = FeatureSwitch(classLeaveEnabled, registry);
            deps.registry = registry;
            deps.navigation = NavigationService(navigator);
            deps.clock = clock;
            return std::make_shared<GroupMembersController>(std::move(deps), groupId);
        },
        groupId);
}

void GroupSettingsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString groupId = route.param(QStringLiteral("groupId"));
    registry->lazyPut<GroupSettingsController>(
        [registry, navigator, groupId] {
            GroupSettingsController::Deps deps;
            deps.groups = registry->find<GroupsService>();
            deps.spaces = registry->findOrNull<SpaceService>();
            deps.pictures = AvatarSwitch::Deps::fromRegistry(registry);
            deps.chatSwitches = std::make_shared<ChatSwitches>(registry);
            deps.names = NamePolicySwitch::Deps::fromRegistry(*registry);
            deps.navigation = NavigationService(navigator);
            return std::make_shared<GroupSettingsController>(std::move(deps), groupId);
        },
        groupId);
}

} // namespace qm
