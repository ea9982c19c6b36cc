#include "app/features/admin_console/controllers/user_roles_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/admin/admin_insights_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/session/auth_service.h"
#include "platform/state/registry.h"
#include "quillmere_api_client/model/group_detail_my_role_enum.h"
#include "quillmere_api_client/model/group_member_dto_space_role_enum.h"

#include <QLoggingCategory>

#include <algorithm>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcUserRoles, "UserRolesController")

constexpr qint64 kRolesMemberPage = 100;

QCoro::Task<std::vector<qm::api::GroupMemberDto>> rolesMembers(std::shared_ptr<GroupsService> groups,
                                                               QString id, bool staff)
{
    GroupMemberQuery query;
    query.size = kRolesMemberPage;
    query.staff = staff;
    auto page = co_await groups->listMembers(std::move(id), query);
    co_return std::move(page.items);
}

bool rolesRunsAs(const QString& role)
{
    return role == QLatin1String("OWNER") || role == QLatin1String("COORDINATOR");
}

} // namespace

const QStringList& UserRolesController::changeableRoles()
{
    static const QStringList roles{QStringLiteral("SME"), QStringLiteral("CURATOR"),
                                                                         QStringLiteral("SUPERVISOR")};
    return roles;
}

QString UserRolesController::roleSubtitle(const QString& role)
{
    if (role == QLatin1String("SME"))
        return QStringLiteral("Can approve or reject questions — decides what is correct.");
    if (role == QLatin1String("CURATOR"))
        return QStringLiteral("Can file questions into the course hierarchy. Cannot judge correctness.");
    if (role == QLatin1String("SUPERVISOR"))
        return QStringLiteral("Runs the platform with you: our programmes, the library, the disciplines, institutions, "
                              "and verifying what schools submit. Cannot change feature flags, subscriptions or "
                              "anybody's roles.");
    return {};
}

UserRolesController::Deps UserRolesController::Deps::fromRegistry(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto insights = where.find<AdminInsightsService>();
    auto auth = where.findOrNull<AuthService>();
    auto groups = where.findOrNull<GroupsService>();
    Deps deps;
    deps.isAdmin = [auth] { return auth && auth->isAdmin(); };
    deps.userRoles = [insights](QString id) { return insights->userRoles(std::move(id)); };
    deps.grantRole = [insights](QString id, QString role) {
        return insights->grantRole(std::move(id), std::move(role));
    };
    deps.revokeRole = [insights](QString id, QString role) {
        return insights->revokeRole(std::move(id), std::move(role));
    };
    if (groups) {
        deps.group = [groups](QString id) { return groups->getGroup(std::move(id)); };
        deps.members = [groups](QString id, bool staff) {
            return rolesMembers(groups, std::move(id), staff);
        };
        deps.setStanding = [groups](QString g, QString u, bool on) {
            return groups->setMemberStanding(std::move(g), std::move(u), on);
        };
        deps.setTutor = [groups](QString g, QString u, bool on) {
            return groups->setTutor(std::move(g), std::move(u), on);
        };
    }
    deps.success = [](const QString& text) { NoticeService::success(text); };
    deps.failure = [](const QString& text) { NoticeService::error(text); };
    return deps;
}

UserRolesController::UserRolesController(Inputs inputs, Deps deps)
    : _inputs(std::move(inputs)), _deps(std::move(deps))
{}

void UserRolesController::load()
{
    const quint64 number = ++_loadNumber;
    loading.set(true);
    error.set(QString());
    isAdmin.set(_deps.isAdmin && _deps.isAdmin());
    launch(loadJob(number), lcUserRoles(), QStringLiteral("loading a user's roles"));
}

Job<> UserRolesController::loadJob(quint64 number)
{
    try {
        if (isAdmin.peek()) {
            auto reading = _deps.userRoles(_inputs.userId);
            UserRoles roles = co_await std::move(reading);
            if (number != _loadNumber) co_return;
            userRoles.set(std::move(roles));
        }
        if (!_inputs.groupId.isEmpty() && _deps.group) {
            auto readingGroup = _deps.group(_inputs.groupId);
            const qm::api::GroupDetail group = co_await std::move(readingGroup);
            auto readingStaff = _deps.members(_inputs.groupId, true);
            std::vector<qm::api::GroupMemberDto> everyone = co_await std::move(readingStaff);
            auto readingOthers = _deps.members(_inputs.groupId, false);
            std::vector<qm::api::GroupMemberDto> others = co_await std::move(readingOthers);
            if (number != _loadNumber) co_return;
            everyone.insert(everyone.end(), others.begin(), others.end());
            const auto entry = std::find_if(everyone.begin(), everyone.end(), [this](const auto& member) {
                return member.userId == _inputs.userId;
            });
            const bool found = entry != everyone.end();
            const bool tutor = found && entry->isTutor.value_or(false);
            canAppointTutors.set(group.canAppointTutors.value_or(false));
            runsGroup.set((group.myRole && rolesRunsAs(qm::api::wireName(*group.myRole))) ||
                          (_deps.isAdmin && _deps.isAdmin()));
            isTutor.set(tutor);
            countsAsMember.set(found && entry->countsAsMember.value_or(false));
            bool applies = false;
            if (found) {
                const std::vector<QString> roles = entry->roles.value_or(std::vector<QString>{});
                const bool expert = std::any_of(roles.begin(), roles.end(), [](const QString& r) {
                    return r == QLatin1String("SME") || r == QLatin1String("CURATOR");
                });
                const bool runs = entry->spaceRole && rolesRunsAs(qm::api::wireName(*entry->spaceRole));
                applies = expert && !tutor && !runs;
            }
            standingApplies.set(applies);
        }
    } catch (...) {
        if (number != _loadNumber) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

bool UserRolesController::has(const QString& role) const
{
    const std::optional<UserRoles>& roles = userRoles();
    if (!roles) return false;
    return std::find(roles->roles.begin(), roles->roles.end(), role) != roles->roles.end();
}

QString UserRolesController::shownName() const
{
    if (!_inputs.displayName.isEmpty()) return _inputs.displayName;
    const std::optional<UserRoles>& roles = userRoles();
    if (roles && roles->displayName && !roles->displayName->isEmpty()) return *roles->displayName;
    return QStringLiteral("User");
}

bool UserRolesController::showsGroupSection() const
{
    return !_inputs.groupId.isEmpty() && (canAppointTutors() || showsMemberSwitch());
}

bool UserRolesController::showsMemberSwitch() const { return runsGroup() && standingApplies(); }

QStringList UserRolesController::otherRoles() const
{
    QStringList others;
    const std::optional<UserRoles>& roles = userRoles();
    if (!roles) return others;
    for (const QString& role : roles->roles)
        if (!changeableRoles().contains(role)) others.append(role);
    return others;
}

QString UserRolesController::groupLabel() const
{
    return _inputs.groupName.isEmpty() ? QStringLiteral("this group") : _inputs.groupName;
}

void UserRolesController::toggle(const QString& role, bool on)
{
    // Only an administrator changes platform roles, and only these three.
    if (!isAdmin.peek() || !changeableRoles().contains(role)) return;
    if (busy.peek().contains(role)) return;
    busy.update([&role](QSet<QString>& names) { names.insert(role); });
    launch(roleJob(role, on), lcUserRoles(), QStringLiteral("changing a platform role"));
}

Job<> UserRolesController::roleJob(QString role, bool on)
{
    try {
        auto changing = on ? _deps.grantRole(_inputs.userId, role) : _deps.revokeRole(_inputs.userId, role);
        UserRoles answer = co_await std::move(changing);
        if (answer == UserRoles{}) {
            // No body is not "no roles": read what the server now holds.
            auto reading = _deps.userRoles(_inputs.userId);
            answer = co_await std::move(reading);
        }
        userRoles.set(answer);
        const bool holds = std::find(answer.roles.begin(), answer.roles.end(), role) != answer.roles.end();
        // The notice names the role as the server does: "SME granted".
        if (holds == on) {
            if (_deps.success)
                _deps.success(role + (on ? QStringLiteral(" granted") : QStringLiteral(" revoked")));
        } else if (_deps.failure) {
            _deps.failure(role + QStringLiteral(" was not changed."));
        }
    } catch (...) {
        if (_deps.failure) _deps.failure(ApiErrorMapper::map(std::current_exception()).message);
        load();
    }
    busy.update([&role](QSet<QString>& names) { names.remove(role); });
}

void UserRolesController::toggleMember(bool on)
{
    if (_inputs.groupId.isEmpty() || !_deps.setStanding || busy.peek().contains(memberSwitch)) return;
    if (!showsMemberSwitch()) return;
    busy.update([](QSet<QString>& names) { names.insert(memberSwitch); });
    launch(standingJob(on), lcUserRoles(), QStringLiteral("changing a member's standing"));
}

Job<> UserRolesController::standingJob(bool on)
{
    try {
        auto changing = _deps.setStanding(_inputs.groupId, _inputs.userId, on);
        const qm::api::GroupMemberDto answer = co_await std::move(changing);
        countsAsMember.set(answer.countsAsMember.value_or(on));
        if (_deps.success)
            _deps.success(on ? QStringLiteral("Counted as a student of ") + groupLabel()
                             : QStringLiteral("Listed as staff of ") + groupLabel());
    } catch (...) {
        if (_deps.failure) _deps.failure(ApiErrorMapper::map(std::current_exception()).message);
        load();
    }
    busy.update([](QSet<QString>& names) { names.remove(memberSwitch); });
}

void UserRolesController::toggleTutor(bool on)
{
    if (_inputs.groupId.isEmpty() || !_deps.setTutor || busy.peek().contains(tutorSwitch)) return;
    if (!canAppointTutors.peek()) return;
    busy.update([](QSet<QString>& names) { names.insert(tutorSwitch); });
    launch(tutorJob(on), lcUserRoles(), QStringLiteral("changing a tutor"));
}

Job<> UserRolesController::tutorJob(bool on)
{
    try {
        auto changing = _deps.setTutor(_inputs.groupId, _inputs.userId, on);
        const qm::api::GroupMemberDto answer = co_await std::move(changing);
        isTutor.set(answer.isTutor.value_or(on));
        if (_deps.success)
            _deps.success(on ? QStringLiteral("Now a tutor of ") + groupLabel()
                             : QStringLiteral("No longer a tutor of ") + groupLabel());
    } catch (...) {
        if (_deps.failure) _deps.failure(ApiErrorMapper::map(std::current_exception()).message);
        load();
    }
    busy.update([](QSet<QString>& names) { names.remove(tutorSwitch); });
}

} // namespace qm
