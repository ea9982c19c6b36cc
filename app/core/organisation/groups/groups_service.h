#pragma once
// GroupsService: study groups (hub, members, settings, invites, creation, joining by invite
// token, the archived course its students keep), a thin layer over GroupsApi.
//
//   auto groups = registry.find<qm::GroupsService>();
//   qm::DecodedPage<qm::api::GroupSummary> mine = co_await groups->listMyGroups();
//   qm::JoinResult joined = co_await groups->joinByToken(token);   // awaitingApproval on 202
//   co_await groups->updateGroup(groupId, {.visibility = "PRIVATE", .leaderboardVisibility = "OFF"});
//
// Enum texts (visibility "PRIVATE"/"UNLISTED", leaderboard "OFF"/"COORDINATOR"/"MEMBERS",
// invite role "MEMBER"/"VIEWER") are matched exactly; anything else, an absent one included,
// fails with a ServiceArgumentError before the request. Nothing is kept. UI thread only.
#include "app/core/cache/cache_policy.h"
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/api/groups_api.h"
#include "quillmere_api_client/model/group_member_dto.h"
#include "quillmere_api_client/model/group_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qm {

struct JoinResult
{
    qm::api::GroupDetail group;
    bool awaitingApproval = false; // the server answered 202: the coordinator must approve
};

struct NewGroup
{
    QString name{};
    std::optional<QString> courseTitle{};
    std::optional<QString> visibility{};
    std::optional<bool> memberUploadAllowed{};
    std::optional<bool> memberTestCreateAllowed{};
    std::optional<bool> requireJoinApproval{};
};

struct GroupChange
{
    std::optional<QString> name{};
    std::optional<QString> visibility{};
    std::optional<bool> memberUploadAllowed{};
    std::optional<bool> memberTestCreateAllowed{};
    std::optional<bool> requireJoinApproval{};
    std::optional<bool> coordinatorAnalyticsVisible{};
    std::optional<bool> coordinatorCancelAllowed{};
    std::optional<QString> leaderboardVisibility{};
};

struct GroupMemberQuery
{
    qint64 size = 20;
    qint64 page = 0;
    bool staff = false;
    QString status = QStringLiteral("ACTIVE");
};

struct GroupInviteOptions
{
    std::optional<qm::api::Instant> expiresAt{};
    std::optional<qint64> maxUses{};
    QString roleOnJoin = QStringLiteral("MEMBER");
};

class GroupsService
{
public:
    static constexpr qint64 groupPageSize = 50;
    static constexpr qint64 invitePageSize = 20;
    static constexpr int acceptedStatus = 202;

    explicit GroupsService(std::shared_ptr<qm::api::GroupsApi> api);

    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::GroupSummary>> listMyGroups();
    [[nodiscard]] QCoro::Task<qm::api::GroupDetail> getGroup(QString groupId,
                                                             CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<qm::api::GroupDetail> createGroup(NewGroup group);
    [[nodiscard]] QCoro::Task<qm::api::GroupDetail> updateGroup(QString groupId, GroupChange change);
    [[nodiscard]] QCoro::Task<> archiveGroup(QString groupId);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::GroupMemberDto>>
    listMembers(QString groupId, GroupMemberQuery query = {}, CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<qm::api::GroupMemberDto> approveMember(QString groupId, QString userId);
    [[nodiscard]] QCoro::Task<> removeMember(QString groupId, QString userId);
    [[nodiscard]] QCoro::Task<> leaveGroup(QString groupId);
    [[nodiscard]] QCoro::Task<qm::api::GroupMemberDto> setMemberStanding(QString groupId, QString userId,
                                                                         bool countsAsMember);
    [[nodiscard]] QCoro::Task<qm::api::GroupMemberDto> setTutor(QString groupId, QString userId, bool tutor);
    // Always demotes the previous coordinator.
    [[nodiscard]] QCoro::Task<qm::api::GroupDetail> appointCoordinator(QString groupId, QString userId);
    [[nodiscard]] QCoro::Task<> stepDownAsCoordinator(QString groupId);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::GroupInviteDto>> listInvites(QString groupId);
    [[nodiscard]] QCoro::Task<qm::api::GroupInviteDto> createInvite(QString groupId,
                                                                    GroupInviteOptions options = {});
    [[nodiscard]] QCoro::Task<> revokeInvite(QString groupId, QString inviteId);
    [[nodiscard]] QCoro::Task<qm::api::ShareableInviteDto> shareableInvite(QString groupId);
    [[nodiscard]] QCoro::Task<qm::api::InvitePreviewDto> previewInvite(QString token);
    [[nodiscard]] QCoro::Task<JoinResult> joinByToken(QString token);
    // The number of students holding the archived course (0 when the answer says nothing).
    [[nodiscard]] QCoro::Task<qint64> archivedCourseStudents(QString groupId);
    [[nodiscard]] QCoro::Task<qint64> takeArchivedCourseFromStudents(QString groupId);

private:
    std::shared_ptr<qm::api::GroupsApi> _api;
};

} // namespace qm
