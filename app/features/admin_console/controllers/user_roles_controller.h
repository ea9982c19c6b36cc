#pragma once
// UserRolesController: one user's platform roles and, opened from a group, their standing in
// that group ("/home/admin/users/:userId/roles"). Administrators grant and revoke "SME",
// "CURATOR" and "SUPERVISOR"; whoever may appoint the group's tutors makes the user a tutor or
// not; whoever runs the group says whether an expert still counts as one of its students.
//
//   UserRolesController::Inputs in{.userId = id, .displayName = name, .groupId = g, .groupName = n};
//   auto roles = std::make_shared<UserRolesController>(in, UserRolesController::Deps::fromRegistry(registry));
//   roles->toggle(u"SME"_s, true);    // only for an administrator, one change per switch at a time
//
// A switch shows a change only once the server confirmed it: a role answer without a body reads
// the roles again, and the notice tells what the server now holds. A failed change shows the
// mapped message and reloads the page. A non-administrator's roles are never read. UI thread only.
#include "app/core/organisation/admin/admin_people_models.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/group_detail.h"
#include "quillmere_api_client/model/group_member_dto.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

class UserRolesController : public Controller
{
    Q_OBJECT
public:
    static inline const QString memberSwitch = QStringLiteral("MEMBER");
    static inline const QString tutorSwitch = QStringLiteral("TUTOR");
    // The roles this page changes, in the order it shows them.
    static const QStringList& changeableRoles();
    static QString roleSubtitle(const QString& role);

    struct Inputs
    {
        QString userId;
        QString displayName;
        QString groupId;
        QString groupName;
    };

    struct Deps
    {
        std::function<bool()> isAdmin;
        std::function<QCoro::Task<UserRoles>(QString)> userRoles;
        std::function<QCoro::Task<UserRoles>(QString, QString)> grantRole;
        std::function<QCoro::Task<UserRoles>(QString, QString)> revokeRole;
        std::function<QCoro::Task<qm::api::GroupDetail>(QString)> group;
        // group id, staff: the first 100 active members of that kind.
        std::function<QCoro::Task<std::vector<qm::api::GroupMemberDto>>(QString, bool)> members;
        std::function<QCoro::Task<qm::api::GroupMemberDto>(QString, QString, bool)> setStanding;
        std::function<QCoro::Task<qm::api::GroupMemberDto>(QString, QString, bool)> setTutor;
        std::function<void(const QString&)> success;
        std::function<void(const QString&)> failure;

        static Deps fromRegistry(ServiceRegistry* registry);
    };

    UserRolesController(Inputs inputs, Deps deps);

    Rx<bool> loading{true};
    Rx<QString> error;
    Rx<std::optional<UserRoles>> userRoles;
    Rx<bool> isAdmin{false};
    Rx<bool> canAppointTutors{false};
    Rx<bool> runsGroup{false};
    Rx<bool> isTutor{false};
    Rx<bool> standingApplies{false};
    Rx<bool> countsAsMember{false};
    Rx<QSet<QString>> busy;

    void onInit() override { load(); }
    void load();
    bool has(const QString& role) const;
    void toggle(const QString& role, bool on);
    void toggleMember(bool on);
    void toggleTutor(bool on);

    const Inputs& inputs() const { return _inputs; }
    QString shownName() const;
    bool showsGroupSection() const;
    bool showsMemberSwitch() const;
    // The roles held beyond the three changed here.
    QStringList otherRoles() const;

private:
    [[nodiscard]] Job<> loadJob(quint64 number);
    [[nodiscard]] Job<> roleJob(QString role, bool on);
    [[nodiscard]] Job<> standingJob(bool on);
    [[nodiscard]] Job<> tutorJob(bool on);
    QString groupLabel() const;

    Inputs _inputs;
    Deps _deps;
    quint64 _loadNumber = 0;
};

} // namespace qm
