#include "app/core/organisation/groups/groups_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

namespace {

qint64 groupsStudents(const qm::api::ApiResponse<qm::api::ArchivedCourseStudentsDto>& answer)
{
    return answer.value && answer.value->students ? *answer.value->students : 0;
}

} // namespace

GroupsService::GroupsService(std::shared_ptr<qm::api::GroupsApi> api) : _api(std::move(api)) {}

QCoro::Task<DecodedPage<qm::api::GroupSummary>> GroupsService::listMyGroups()
{
    const auto answer = co_await _api->apiV1GroupsGet(0, groupPageSize);
    co_return envelopePage<qm::api::GroupSummary>(answer, "group page");
}

QCoro::Task<qm::api::GroupDetail> GroupsService::getGroup(QString groupId, CachePolicy policy)
{
    const auto answer = co_await _api->apiV1GroupsGroupIdGet(std::move(groupId), withCachePolicy(policy));
    co_return requiredBody(answer, "group");
}

QCoro::Task<qm::api::GroupDetail> GroupsService::createGroup(NewGroup group)
{
    qm::api::CreateGroupRequest body;
    body.visibility =
        wireValue<qm::api::CreateGroupRequestVisibilityEnum>(group.visibility, "group visibility");
    body.name = std::move(group.name);
    body.courseTitle = std::move(group.courseTitle);
    if (group.memberUploadAllowed) body.memberUploadAllowed = group.memberUploadAllowed;
    if (group.memberTestCreateAllowed) body.memberTestCreateAllowed = group.memberTestCreateAllowed;
    if (group.requireJoinApproval) body.requireJoinApproval = group.requireJoinApproval;
    const auto answer = co_await _api->apiV1GroupsPost(std::move(body));
    co_return requiredBody(answer, "group");
}

QCoro::Task<qm::api::GroupDetail> GroupsService::updateGroup(QString groupId, GroupChange change)
{
    qm::api::UpdateGroupRequest body;
    body.visibility =
        wireValue<qm::api::UpdateGroupRequestVisibilityEnum>(change.visibility, "group visibility");
    body.leaderboardVisibility = wireValue<qm::api::UpdateGroupRequestLeaderboardVisibilityEnum>(
        change.leaderboardVisibility, "leaderboard visibility");
    body.name = std::move(change.name);
    body.memberUploadAllowed = change.memberUploadAllowed;
    body.memberTestCreateAllowed = change.memberTestCreateAllowed;
    body.requireJoinApproval = change.requireJoinApproval;
    body.coordinatorAnalyticsVisible = change.coordinatorAnalyticsVisible;
    body.coordinatorCancelAllowed = change.coordinatorCancelAllowed;
    const auto answer = co_await _api->apiV1GroupsGroupIdPatch(std::move(groupId), std::move(body));
    co_return requiredBody(answer, "group");
}

QCoro::Task<> GroupsService::archiveGroup(QString groupId)
{
    co_await _api->apiV1GroupsGroupIdDelete(std::move(groupId));
}

QCoro::Task<DecodedPage<qm::api::GroupMemberDto>>
GroupsService::listMembers(QString groupId, GroupMemberQuery query, CachePolicy policy)
{
    const auto answer = co_await _api->apiV1GroupsGroupIdMembersGet(
        std::move(groupId), query.status, query.staff, query.size, query.page, withCachePolicy(policy));
    co_return envelopePage<qm::api::GroupMemberDto>(answer, "member page");
}

QCoro::Task<qm::api::GroupMemberDto> GroupsService::approveMember(QString groupId, QString userId)
{
    const auto answer =
        co_await _api->apiV1GroupsGroupIdMembersUserIdApprovePost(std::move(groupId), std::move(userId));
    co_return requiredBody(answer, "group member");
}

QCoro::Task<> GroupsService::removeMember(QString groupId, QString userId)
{
    co_await _api->apiV1GroupsGroupIdMembersUserIdDelete(std::move(groupId), std::move(userId));
}

QCoro::Task<> GroupsService::leaveGroup(QString groupId)
{
    co_await _api->apiV1GroupsGroupIdMembersMeDelete(std::move(groupId));
}

QCoro::Task<qm::api::GroupMemberDto> GroupsService::setMemberStanding(QString groupId, QString userId,
                                                                      bool countsAsMember)
{
    qm::api::SetMemberStandingRequest body;
    body.countsAsMember = countsAsMember;
    const auto answer = co_await _api->apiV1GroupsGroupIdMembersUserIdStandingPut(std::move(groupId),
                                                                                  std::move(userId), body);
    co_return requiredBody(answer, "group member");
}

QCoro::Task<qm::api::GroupMemberDto> GroupsService::setTutor(QString groupId, QString userId, bool tutor)
{
    qm::api::SetTutorRequest body;
    body.tutor = tutor;
    const auto answer =
        co_await _api->apiV1GroupsGroupIdMembersUserIdTutorPut(std::move(groupId), std::move(userId), body);
    co_return requiredBody(answer, "group member");
}

QCoro::Task<qm::api::GroupDetail> GroupsService::appointCoordinator(QString groupId, QString userId)
{
    qm::api::AppointCoordinatorRequest body;
    body.userId = std::move(userId);
    body.demotePrevious = true;
    const auto answer = co_await _api->apiV1GroupsGroupIdCoordinatorPost(std::move(groupId), std::move(body));
    co_return requiredBody(answer, "group");
}

QCoro::Task<> GroupsService::stepDownAsCoordinator(QString groupId)
{
    co_await _api->stepDownAsGroupCoordinator(std::move(groupId));
}

QCoro::Task<DecodedPage<qm::api::GroupInviteDto>> GroupsService::listInvites(QString groupId)
{
    const auto answer = co_await _api->apiV1GroupsGroupIdInvitesGet(std::move(groupId), 0, invitePageSize);
    co_return envelopePage<qm::api::GroupInviteDto>(answer, "invite page");
}

QCoro::Task<qm::api::GroupInviteDto> GroupsService::createInvite(QString groupId, GroupInviteOptions options)
{
    qm::api::CreateInviteRequest body;
    body.roleOnJoin =
        wireValue<qm::api::CreateInviteRequestRoleOnJoinEnum>(options.roleOnJoin, "invite role");
    body.maxUses = options.maxUses;
    body.expiresAt = options.expiresAt;
    const auto answer = co_await _api->apiV1GroupsGroupIdInvitesPost(std::move(groupId), std::move(body));
    co_return requiredBody(answer, "invite");
}

QCoro::Task<> GroupsService::revokeInvite(QString groupId, QString inviteId)
{
    co_await _api->apiV1GroupsGroupIdInvitesInviteIdDelete(std::move(groupId), std::move(inviteId));
}

QCoro::Task<qm::api::ShareableInviteDto> GroupsService::shareableInvite(QString groupId)
{
    const auto answer = co_await _api->groupShareableInvite(std::move(groupId));
    co_return requiredBody(answer, "shareable invite");
}

QCoro::Task<qm::api::InvitePreviewDto> GroupsService::previewInvite(QString token)
{
    const auto answer = co_await _api->apiV1GroupsInvitesTokenPreviewGet(std::move(token));
    co_return requiredBody(answer, "invite preview");
}

QCoro::Task<JoinResult> GroupsService::joinByToken(QString token)
{
    qm::api::JoinGroupRequest body;
    body.token = std::move(token);
    const auto answer = co_await _api->apiV1GroupsJoinPost(std::move(body));
    JoinResult result;
    result.group = requiredBody(answer, "group");
    result.awaitingApproval = answer.statusCode() == acceptedStatus;
    co_return result;
}

QCoro::Task<qint64> GroupsService::archivedCourseStudents(QString groupId)
{
    const auto answer = co_await _api->archivedCourseStudents(std::move(groupId));
    co_return groupsStudents(answer);
}

QCoro::Task<qint64> GroupsService::takeArchivedCourseFromStudents(QString groupId)
{
    const auto answer = co_await _api->takeArchivedCourseFromStudents(std::move(groupId));
    co_return groupsStudents(answer);
}

} // namespace qm
