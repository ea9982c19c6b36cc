#include "app/features/groups/members/group_members_controller.h"

#include "app/core/chat/chat_engine.h"
#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/core/session/auth_service.h"

#include <QVariantMap>

namespace qm {

namespace {

using MemberStatus = qm::api::GroupMemberDtoStatusEnum;

QCoro::Task<GroupMembersController::Page> membersFetch(std::shared_ptr<GroupsService> groups,
                                                       std::shared_ptr<AuthService> auth, QString groupId,
                                                       bool staff, QString status, CachePolicy policy)
{
    const qm::api::GroupDetail group = co_await groups->getGroup(groupId, policy);
    GroupMembersController::Page page;
    const bool runs = group.myRole == qm::api::GroupDetailMyRoleEnum::OWNER ||
                      group.myRole == qm::api::GroupDetailMyRoleEnum::COORDINATOR;
    page.manages = runs || group.canManageMembers.value_or(false);
    page.admin = auth && auth->isAdmin();
    page.mayAppoint = page.manages || page.admin;
    page.mayRemoveTutors = group.canAppointTutors.value_or(false);
    page.mayStepDown = group.myRole == qm::api::GroupDetailMyRoleEnum::COORDINATOR; // and "class_leave" on
    page.groupName = group.name;
    page.spaceId = group.spaceId;
    GroupMemberQuery query;
    query.staff = staff;
    query.status = staff ? QStringLiteral("ACTIVE") : status;
    DecodedPage<qm::api::GroupMemberDto> listed = co_await groups->listMembers(groupId, query, policy);
    page.members = std::move(listed.items);
    co_return page;
}

QCoro::Task<std::optional<QString>> membersDirect(std::shared_ptr<ChatEngine> chat, QString userId,
                                                  ServiceRegistry* registry)
{
    std::function<QCoro::Task<QString>()> call = [chat, userId] { return chat->openDirect(userId); };
    auto gated = throughChatPolicy<QString>(std::move(call), registry);
    std::optional<QString> channel = co_await std::move(gated);
    co_return channel;
}

} // namespace

GroupMembersController::GroupMembersController(Deps deps, QString id)
    : groupId(std::move(id)),
      classLeaveOn(deps.classLeaveOn),
      page(
          *this, [this](CachePolicy policy) { return fetch(policy); }, deps.clock),
      _deps(std::move(deps))
{}

GroupMembersController::~GroupMembersController() = default;

void GroupMembersController::onInit()
{
    page.watchResumes(_deps.registry);
    launch(loadAll());
}

Job<> GroupMembersController::loadAll()
{
    auto run = page.load();
    co_await std::move(run);
    if (!_deps.names) co_return;
    co_await _deps.names->ensureLoaded();
    const auto& shown = page.peek().value;
    realNamesShown.set(_deps.names->isRealNamesVask(shown ? shown->spaceId : std::nullopt));
}

QCoro::Task<GroupMembersController::Page> GroupMembersController::fetch(CachePolicy policy)
{
    auto task =
        membersFetch(_deps.groups, _deps.auth, groupId, showStaff.peek(), statusFilter.peek(), policy);
    return task;
}

void GroupMembersController::setStatusFilter(const QString& status)
{
    statusFilter.set(status);
    page.startAfresh();
}

void GroupMembersController::setShowStaff(bool staff)
{
    if (showStaff.peek() == staff) return;
    showStaff.set(staff);
    page.startAfresh();
}

std::optional<QString> GroupMembersController::myUserId() const
{
    if (!_deps.auth) return std::nullopt;
    const auto& profile = _deps.auth->cachedProfile()();
    return profile ? profile->id : std::nullopt;
}

bool GroupMembersController::canReportName(const qm::api::GroupMemberDto& member) const
{
    return _deps.names && member.userId && member.userId != myUserId() &&
           member.status == MemberStatus::ACTIVE;
}

bool GroupMembersController::mayRemove(const qm::api::GroupMemberDto& member) const
{
    if (!manages()) return false;
    if (!member.isTutor.value_or(false)) return true;
    return page().value && page().value->mayRemoveTutors;
}

bool GroupMembersController::mayMessage(const qm::api::GroupMemberDto& member) const
{
    return _deps.chatOn && _deps.chat && member.userId && member.userId != myUserId() &&
           member.status == MemberStatus::ACTIVE;
}

void GroupMembersController::failed(std::exception_ptr failure)
{
    const QString message = ApiErrorMapper::map(failure).message;
    actionError.set(message);
    NoticeService::error(message);
}

Job<> GroupMembersController::reloadNow()
{
    auto run = page.load();
    co_await std::move(run);
}

Job<> GroupMembersController::approve(qm::api::GroupMemberDto member)
{
    return rowAction(RowAction::approve, member);
}
Job<> GroupMembersController::remove(qm::api::GroupMemberDto member)
{
    return rowAction(RowAction::remove, member);
}
Job<> GroupMembersController::makeCoordinator(qm::api::GroupMemberDto member)
{
    return rowAction(RowAction::appoint, member);
}

Job<> GroupMembersController::rowAction(RowAction action, qm::api::GroupMemberDto member)
{
    if (!member.userId) co_return;
    const QString userId = *member.userId;
    if (busyRows.peek().contains(userId)) co_return; // this row's action is under way
    busyRows.update([&](QSet<QString>& rows) { rows.insert(userId); });
    actionError.set(std::nullopt);
    bool done = false;
    try {
        switch (action) {
        case RowAction::approve:
            co_await _deps.groups->approveMember(groupId, userId);
            break;
        case RowAction::remove:
            co_await _deps.groups->removeMember(groupId, userId);
            break;
        case RowAction::appoint:
            co_await _deps.groups->appointCoordinator(groupId, userId);
            break;
        }
        done = true;
    } catch (...) {
        failed(std::current_exception());
    }
    if (done) co_await reloadNow();
    busyRows.update([&](QSet<QString>& rows) { rows.remove(userId); });
}

Job<> GroupMembersController::reportName(qm::api::GroupMemberDto member, ReportChoice choice)
{
    if (!_deps.names || !member.userId) co_return;
    try {
        NameVisibilityService::Report report;
        report.reason = choice.reason;
        report.comment = choice.note;
        report.spaceId = page.peek().value ? page.peek().value->spaceId : std::nullopt;
        co_await _deps.names->reportProfile(*member.userId, report);
        NoticeService::success(QStringLiteral("Reported. Staff will look at the name."));
    } catch (...) {
        NoticeService::error(NameVisibilityService::explainReport(std::current_exception()));
    }
}

Job<> GroupMembersController::stepDown()
{
    if (steppingDown.peek()) co_return;
    steppingDown.set(true);
    bool done = false;
    try {
        co_await _deps.groups->stepDownAsCoordinator(groupId);
        done = true;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (done) {
        NoticeService::success(QStringLiteral("You stepped down. You are still a member."));
        co_await reloadNow();
    }
    steppingDown.set(false);
}

Job<> GroupMembersController::leaveGroup()
{
    const QString me = QStringLiteral("\u0001me");
    if (busyRows.peek().contains(me)) co_return;
    busyRows.update([&](QSet<QString>& rows) { rows.insert(me); });
    actionError.set(std::nullopt);
    bool done = false;
    try {
        co_await _deps.groups->leaveGroup(groupId);
        done = true;
    } catch (...) {
        failed(std::current_exception());
    }
    if (done) co_await reloadNow();
    busyRows.update([&](QSet<QString>& rows) { rows.remove(me); });
}

Job<> GroupMembersController::message(qm::api::GroupMemberDto member)
{
    if (!mayMessage(member)) co_return;
    try {
        auto opening = membersDirect(_deps.chat, *member.userId, _deps.registry);
        const std::optional<QString> channel = co_await std::move(opening);
        if (!channel) co_return;
        QVariantMap arguments;
        arguments.insert(QStringLiteral("title"), member.displayName.value_or(QString()));
        if (member.avatar) arguments.insert(QStringLiteral("avatar"), QVariant::fromValue(*member.avatar));
        _deps.navigation.toNamed(Routes::chatConversationPath(*channel), arguments);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
}

Job<> GroupMembersController::openRoles(qm::api::GroupMemberDto member)
{
    if (!member.userId) co_return;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("displayName"), member.displayName.value_or(QString()));
    arguments.insert(QStringLiteral("groupId"), groupId);
    const auto& shown = page.peek().value;
    arguments.insert(QStringLiteral("groupName"), shown && shown->groupName ? *shown->groupName : QString());
    auto opened = _deps.navigation.toNamedForResult(Routes::adminUserRolesPath(*member.userId), arguments);
    co_await std::move(opened);
    co_await reloadNow();
}

} // namespace qm
