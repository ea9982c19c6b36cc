#pragma once
// MyClassController: the class page ("/home/my-class/:classId"): one class as the signed-in user
// sees it, and every action of those who run it: approval, invites, coordinator, delete, leave.
// The class id addresses the class record, coordinator and delete; everything else goes by the
// class's space id, resolved on the first load and kept.
//
// The page closes itself with "deleted" after a delete, with "left" after leaving (unless the
// user keeps owning the class) and after a step-down that also takes the user out of the class.
// The switches "class_leave" and "shareable_invite_links" are read once, when the page opens.
//
//   c->load();                 // the class record (first time), the detail, then invites or the
//                              // friends' link
//   c->generateInvite();       // one request per double press (so are appointing and revoking)
#include "app/core/preferences/feature_switches.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/class_member_dto.h"
#include "quillmere_api_client/model/class_space_detail_dto.h"
#include "quillmere_api_client/model/group_invite_dto.h"
#include "quillmere_api_client/model/held_class_role_dto.h"
#include "quillmere_api_client/model/leave_class_preview_dto.h"
#include "quillmere_api_client/model/shareable_invite_dto.h"
#include "widgets/device_handover.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace qm {

class Clock;
class Navigator;
class NoticeStrip;
class ServiceRegistry;

class MyClassController : public Controller
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds searchDelay{300};

    struct Deps
    {
        QString classId;
        std::optional<QString> title;
        FeatureSwitch leaveEnabled;
        FeatureSwitch shareableLinksEnabled;
        FeatureSwitch creditsOn;
        std::function<QCoro::Task<std::optional<QString>>(QString classId)> classSpaceId;
        std::function<QCoro::Task<qm::api::ClassSpaceDetailDto>(QString spaceId)> detail;
        std::function<QCoro::Task<std::vector<qm::api::GroupInviteDto>>(QString spaceId)> invites;
        std::function<QCoro::Task<qm::api::ShareableInviteDto>(QString spaceId)> shareableInvite;
        std::function<QCoro::Task<>(QString classId)> deleteClass;
        std::function<QCoro::Task<>(QString spaceId)> leave;
        std::function<QCoro::Task<qm::api::LeaveClassPreviewDto>(QString spaceId)> leavePreview;
        std::function<QCoro::Task<>(QString spaceId, bool required)> setApproval;
        std::function<QCoro::Task<qm::api::GroupInviteDto>(QString spaceId)> createInvite;
        std::function<QCoro::Task<>(QString spaceId, QString inviteId)> revokeInvite;
        std::function<QCoro::Task<>(QString classId)> stepDown;
        std::function<QCoro::Task<>(QString classId, bool allowed)> setElections;
        std::function<QCoro::Task<>(QString classId)> removeCoordinator;
        std::function<QCoro::Task<>(QString classId, QString userId)> appointCoordinator;
        std::function<QCoro::Task<std::vector<qm::api::ClassMemberDto>>(QString spaceId, QString q)> students;
        std::function<QCoro::Task<>(QString link, QString spaceName)> share;
        std::function<QCoro::Task<>(QString link)> copy;
        std::function<QCoro::Task<bool>(QString link)> openExternal;
        std::function<void(const QString& route, const QVariant& arguments)> open;
        std::function<QCoro::Task<std::optional<QVariant>>(QString route)> openForResult;
        std::function<void(const QVariant& result)> close;
        Clock* clock = nullptr;
        std::shared_ptr<NoticeStrip> noticeStrip; // null: no class notices or @admin alerts

        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator, Clock* clock,
                                 QString classId, std::optional<QString> title);
    };

    explicit MyClassController(Deps deps);

    const QString classId;
    const std::optional<QString> title;
    // Read on every ask: the page (drawn in one binding) follows them while it stands, and a
    // change of the invite switch loads the page again.
    const FeatureSwitch leaveEnabled;
    const FeatureSwitch shareableLinksEnabled;
    const FeatureSwitch creditsOn;
    // The class's notices and the user's own @admin alerts, loaded once the space is known.
    const std::shared_ptr<NoticeStrip>& noticeStrip() const { return _deps.noticeStrip; }

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<std::optional<QString>> spaceId;
    Rx<std::optional<qm::api::ClassSpaceDetailDto>> detail;
    Rx<std::optional<qm::api::ShareableInviteDto>> shareableInvite;
    Rx<std::vector<qm::api::GroupInviteDto>> invites;
    Rx<std::optional<qm::api::GroupInviteDto>> freshInvite;
    Rx<bool> generatingInvite{false};
    Rx<bool> savingApproval{false};
    Rx<bool> deleting{false};
    Rx<bool> coordinatorBusy{false};
    Rx<QString> studentQuery;
    Rx<std::vector<qm::api::ClassMemberDto>> studentMatches;
    Rx<bool> searchingStudents{false};
    Rx<std::optional<QString>> studentSearchError;
    Rx<std::optional<qm::api::LeaveClassPreviewDto>> leavePreview;
    Rx<std::optional<QString>> leavePreviewError;
    Rx<bool> loadingLeavePreview{false};
    // Each preview load is numbered; `leavePreviewOf` is the number of the load that gave the held
    // preview, so the leave question acts only on this opening's answer (an older, late answer is
    // dropped).
    Rx<quint64> leavePreviewLoad{0};
    Rx<quint64> leavePreviewOf{0};
    bool leavePreviewIsCurrent() const { return leavePreview() && leavePreviewOf() == leavePreviewLoad(); }
    Rx<bool> revokingInvite{false};
    Rx<bool> leaving{false};

    QString displayTitle() const;
    std::optional<QString> schoolName() const;
    std::optional<QString> programmeLabel() const;
    std::optional<QString> stageLabel() const;
    qint64 studentCount() const;
    qint64 tutorCount() const;
    qint64 courseCount() const;
    qint64 pendingRequests() const;
    bool isWaiting() const;
    std::optional<qm::api::ClassCoordinatorDto> coordinator() const;
    bool canInvite() const;
    bool canApprove() const;
    bool canSetApproval() const;
    bool approvalRequired() const;
    bool canDelete() const;
    bool canManageCoordinator() const;
    bool canOpenSettings() const;
    bool repElectionsAllowed() const;
    bool canLeave() const;
    bool canStepDown() const;
    bool stepDownLeavesClass() const;
    bool showsInviteFriends() const;
    std::optional<qm::api::GroupInviteDto> activeInvite() const;
    bool activeInviteShareable() const;

    void onInit() override;
    void load() { launch(loadJob()); }
    [[nodiscard]] Job<> loadJob();
    [[nodiscard]] Job<> deleteClassJob();
    [[nodiscard]] Job<> leaveClassJob();
    [[nodiscard]] Job<> loadLeavePreviewJob();
    [[nodiscard]] Job<> setApprovalRequiredJob(bool required);
    [[nodiscard]] Job<> openSettingsJob();
    [[nodiscard]] Job<> generateInviteJob();
    [[nodiscard]] Job<> revokeInviteJob(qm::api::GroupInviteDto invite);
    [[nodiscard]] Job<> stepDownJob();
    [[nodiscard]] Job<> setRepElectionsJob(bool allowed);
    [[nodiscard]] Job<> removeCoordinatorJob();
    // Gives the failure's message, or nothing when the coordinator was appointed.
    [[nodiscard]] Job<std::optional<QString>> appointCoordinatorJob(qm::api::ClassMemberDto member);
    [[nodiscard]] Job<> searchStudentsJob(QString text);
    [[nodiscard]] Job<> copyLinkJob(QString link);
    [[nodiscard]] Job<> shareLinkJob(QString link);
    [[nodiscard]] Job<> shareFriendsLinkJob();
    [[nodiscard]] Job<> copyFriendsLinkJob();

    void deleteClass() { launch(deleteClassJob()); }
    void leaveClass() { launch(leaveClassJob()); }
    void loadLeavePreview() { launch(loadLeavePreviewJob()); }
    void setApprovalRequired(bool required) { launch(setApprovalRequiredJob(required)); }
    void openSettings() { launch(openSettingsJob()); }
    void generateInvite() { launch(generateInviteJob()); }
    void revokeInvite(const qm::api::GroupInviteDto& invite) { launch(revokeInviteJob(invite)); }
    void stepDown() { launch(stepDownJob()); }
    void setRepElections(bool allowed) { launch(setRepElectionsJob(allowed)); }
    void removeCoordinator() { launch(removeCoordinatorJob()); }
    void searchStudents(const QString& text) { launch(searchStudentsJob(text)); }
    void copyLink(const QString& link) { launch(copyLinkJob(link)); }
    void shareLink(const QString& link) { launch(shareLinkJob(link)); }
    void shareFriendsLink() { launch(shareFriendsLinkJob()); }
    void copyFriendsLink() { launch(copyFriendsLinkJob()); }
    // The page's questions: `request` through `ask`, then `onYes` only on a yes.
    [[nodiscard]] Job<> askJob(ConfirmDialogRunner ask, ConfirmDialogRequest request,
                               std::function<void()> onYes);
    void askThen(ConfirmDialogRunner ask, ConfirmDialogRequest request, std::function<void()> onYes)
    {
        launch(askJob(std::move(ask), std::move(request), std::move(onYes)));
    }
    // Leaving: a fresh preview starts loading, `show` asks, and a yes leaves.
    using LeaveQuestion = std::function<QCoro::Task<std::optional<bool>>()>;
    [[nodiscard]] Job<> askToLeaveJob(LeaveQuestion show);
    void askToLeave(LeaveQuestion show) { launch(askToLeaveJob(std::move(show))); }
    // Appointing from the appoint dialog: asks through `ask`; on a yes appoints and hands
    // `done` nothing (appointed) or the failure's message.
    [[nodiscard]] Job<> askToAppointJob(qm::api::ClassMemberDto member, ConfirmDialogRunner ask,
                                        std::function<void(std::optional<QString>)> done);
    void askToAppoint(const qm::api::ClassMemberDto& member, ConfirmDialogRunner ask,
                      std::function<void(std::optional<QString>)> done)
    {
        launch(askToAppointJob(member, std::move(ask), std::move(done)));
    }
    static ConfirmDialogRequest deleteQuestion(const QString& name, qint64 waiting);
    ConfirmDialogRequest stepDownQuestion() const;
    ConfirmDialogRequest removeQuestion() const;
    static ConfirmDialogRequest appointQuestion(const qm::api::ClassMemberDto& member);

    void openHeldRole(const qm::api::HeldClassRoleDto& role) const;
    void openAdmitDesk() const;
    void openCourses() const;
    void openMembers() const;

private:
    [[nodiscard]] Job<> reloadDetail();
    [[nodiscard]] Job<> loadInvites();
    Deps _deps;
    quint64 _searchSeq = 0;
};

} // namespace qm
