#include "app/features/vasks/controllers/my_class_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/deep_links/invite_link_actions.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/groups/invite_wording.h"
#include "app/core/organisation/institutions/institution_texts.h"
#include "app/core/organisation/institutions/institutions_service.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/platform/clipboard_adapter.h"
#include "app/core/platform/url_launcher_adapter.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/shared_ui/notice_strip.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"

namespace qm {

namespace {

bool myClassTrue(const std::optional<bool>& flag) { return flag.value_or(false); }
bool myClassFilled(const std::optional<QString>& text) { return text && !text->isEmpty(); }

QCoro::Task<std::optional<QString>> myClassSpaceOf(std::shared_ptr<InstitutionsService> institutions,
                                                   QString classId)
{
    const qm::api::ClassDetailDto klass = co_await institutions->classDetail(std::move(classId));
    if (!myClassFilled(klass.spaceId)) co_return std::nullopt;
    co_return klass.spaceId;
}

QCoro::Task<std::vector<qm::api::GroupInviteDto>>
myClassInvites(std::shared_ptr<ProgrammesService> programmes, QString spaceId)
{
    DecodedPage<qm::api::GroupInviteDto> page = co_await programmes->listClassInvites(std::move(spaceId));
    co_return std::move(page.items);
}

QCoro::Task<> myClassLeave(std::shared_ptr<ProgrammesService> programmes, QString spaceId)
{
    co_await programmes->leaveClass(std::move(spaceId));
}

QCoro::Task<qm::api::GroupInviteDto> myClassNewInvite(std::shared_ptr<ProgrammesService> programmes,
                                                      QString spaceId)
{
    const auto invite = co_await programmes->createClassInvite(std::move(spaceId));
    co_return invite;
}

QCoro::Task<> myClassAppoint(std::shared_ptr<InstitutionsService> institutions, QString classId,
                             QString userId)
{
    co_await institutions->appointClassCoordinator(std::move(classId), std::move(userId));
}

QCoro::Task<std::vector<qm::api::ClassMemberDto>>
myClassStudents(std::shared_ptr<ProgrammesService> programmes, QString spaceId, QString q)
{
    const ClassMemberQuery query{.page = 0, .q = std::move(q), .role = QStringLiteral("STUDENT")};
    auto asking = programmes->classMembers(std::move(spaceId), 20, query);
    DecodedPage<qm::api::ClassMemberDto> page = co_await std::move(asking);
    co_return std::move(page.items);
}

QCoro::Task<> myClassShare(std::shared_ptr<InviteLinkActions> actions, QString link, QString spaceName)
{
    co_await actions->share(std::move(link), std::move(spaceName));
}

QCoro::Task<> myClassCopy(std::shared_ptr<InviteLinkActions> actions, QString link)
{
    co_await actions->copyLink(std::move(link));
}

} // namespace

MyClassController::Deps MyClassController::Deps::fromRegistry(ServiceRegistry& registry, Navigator* navigator,
                                                              Clock* clock, QString classId,
                                                              std::optional<QString> title)
{
    Deps deps;
    deps.classId = std::move(classId);
    deps.title = std::move(title);
    deps.leaveEnabled = FeatureSwitch(classLeaveEnabled, &registry);
    deps.shareableLinksEnabled = FeatureSwitch(shareableInviteLinksEnabled, &registry);
    deps.creditsOn = FeatureSwitch(creditsEnabled, &registry);
    deps.noticeStrip = NoticeStrip::forPage(&registry);
    const auto institutions = registry.find<InstitutionsService>();
    const auto programmes = registry.find<ProgrammesService>();
    deps.classSpaceId = [institutions](QString id) { return myClassSpaceOf(institutions, std::move(id)); };
    deps.detail = [programmes](QString id) { return programmes->classSpaceDetail(std::move(id)); };
    deps.invites = [programmes](QString id) { return myClassInvites(programmes, std::move(id)); };
    deps.shareableInvite = [programmes](QString id) {
        return programmes->classShareableInvite(std::move(id));
    };
    deps.deleteClass = [institutions](QString id) { return institutions->deleteClass(std::move(id)); };
    deps.leave = [programmes](QString id) { return myClassLeave(programmes, std::move(id)); };
    deps.leavePreview = [programmes](QString id) { return programmes->previewLeaveClass(std::move(id)); };
    deps.setApproval = [programmes](QString id, bool required) {
        return programmes->setClassApproval(std::move(id), required);
    };
    deps.createInvite = [programmes](QString id) { return myClassNewInvite(programmes, std::move(id)); };
    deps.revokeInvite = [programmes](QString id, QString invite) {
        return programmes->revokeClassInvite(std::move(id), std::move(invite));
    };
    deps.stepDown = [institutions](QString id) {
        return institutions->stepDownAsClassCoordinator(std::move(id));
    };
    deps.setElections = [institutions](QString id, bool allowed) {
        return institutions->setClassElections(std::move(id), allowed);
    };
    deps.removeCoordinator = [institutions](QString id) {
        return institutions->removeClassCoordinator(std::move(id));
    };
    deps.appointCoordinator = [institutions](QString id, QString userId) {
        return myClassAppoint(institutions, std::move(id), std::move(userId));
    };
    deps.students = [programmes](QString id, QString q) {
        return myClassStudents(programmes, std::move(id), std::move(q));
    };
    auto actions = std::make_shared<InviteLinkActions>();
    deps.share = [actions](QString link, QString name) {
        return myClassShare(actions, std::move(link), std::move(name));
    };
    deps.copy = [actions](QString link) { return myClassCopy(actions, std::move(link)); };
    const auto launcher = registry.findOrNull<UrlLauncherAdapter>();
    const auto opener = launcher ? launcher : std::make_shared<UrlLauncherAdapter>();
    deps.openExternal = [opener](QString link) { return opener->openExternal(std::move(link)); };
    deps.open = [navigator](const QString& route, const QVariant& arguments) {
        NavigationService(navigator).toNamed(route, arguments);
    };
    deps.openForResult = [navigator](QString route) {
        return NavigationService(navigator).toNamedForResult(route);
    };
    deps.close = [navigator](const QVariant& result) { NavigationService(navigator).backWithResult(result); };
    deps.clock = clock;
    return deps;
}

MyClassController::MyClassController(Deps deps)
    : classId(deps.classId),
      title(deps.title),
      leaveEnabled(deps.leaveEnabled),
      shareableLinksEnabled(deps.shareableLinksEnabled),
      creditsOn(deps.creditsOn),
      _deps(std::move(deps))
{}

void MyClassController::onInit()
{
    load();
    // The friends' invite and the notice strip are read with the class: load again when their
    // switches change.
    followSwitches(
        lifetime(),
        [this] {
            std::vector<bool> on{bool(shareableLinksEnabled)};
            if (_deps.noticeStrip) {
                on.push_back(bool(_deps.noticeStrip->noticesOn));
                on.push_back(bool(_deps.noticeStrip->alertsOn));
            }
            return on;
        },
        [this] { load(); });
}

// --- What the page shows -------------------------------------------------------------------

QString MyClassController::displayTitle() const
{
    const auto& d = detail();
    if (d && d->title) return *d->title;
    if (title) return *title;
    return QStringLiteral("Class");
}

std::optional<QString> MyClassController::schoolName() const
{
    const auto& d = detail();
    return d ? d->institutionName : std::nullopt;
}

std::optional<QString> MyClassController::programmeLabel() const
{
    const auto& d = detail();
    if (!d) return std::nullopt;
    if (!myClassFilled(d->programmeCode)) return d->programmeTitle;
    if (myClassFilled(d->programmeEdition)) return *d->programmeCode + u' ' + *d->programmeEdition;
    return d->programmeCode;
}

std::optional<QString> MyClassController::stageLabel() const
{
    const auto& d = detail();
    if (!d) return std::nullopt;
    if (!myClassFilled(d->stageTitle)) return d->stageLevelLabel;
    if (myClassFilled(d->stageLevelLabel) && *d->stageLevelLabel != *d->stageTitle)
        return *d->stageTitle + QStringLiteral(" \u00B7 ") + *d->stageLevelLabel;
    return d->stageTitle;
}

qint64 MyClassController::studentCount() const { return detail() ? detail()->studentCount.value_or(0) : 0; }
qint64 MyClassController::tutorCount() const { return detail() ? detail()->tutorCount.value_or(0) : 0; }
qint64 MyClassController::courseCount() const { return detail() ? detail()->courseCount.value_or(0) : 0; }
qint64 MyClassController::pendingRequests() const
{
    return detail() ? detail()->pendingRequests.value_or(0) : 0;
}

bool MyClassController::isWaiting() const
{
    return detail() && detail()->myEnrolmentStatus == QStringLiteral("REQUESTED");
}

std::optional<qm::api::ClassCoordinatorDto> MyClassController::coordinator() const
{
    return detail() ? detail()->coordinator : std::nullopt;
}

#define QM_MY_CLASS_FLAG(getter, field)                                                                      \
    bool MyClassController::getter() const { return detail() && myClassTrue(detail()->field); }
QM_MY_CLASS_FLAG(canInvite, canInvite)
QM_MY_CLASS_FLAG(canApprove, canApprove)
QM_MY_CLASS_FLAG(canSetApproval, canSetApproval)
QM_MY_CLASS_FLAG(approvalRequired, approvalRequired)
QM_MY_CLASS_FLAG(canDelete, canDelete)
QM_MY_CLASS_FLAG(canManageCoordinator, canManageCoordinator)
QM_MY_CLASS_FLAG(canOpenSettings, canOpenSettings)
QM_MY_CLASS_FLAG(repElectionsAllowed, repElectionsAllowed)
#undef QM_MY_CLASS_FLAG

bool MyClassController::canLeave() const
{
    return leaveEnabled && detail() && myClassTrue(detail()->canLeave);
}
bool MyClassController::canStepDown() const
{
    return leaveEnabled && detail() && myClassTrue(detail()->canStepDown);
}
bool MyClassController::stepDownLeavesClass() const
{
    return canStepDown() && !myClassTrue(detail()->canLeave);
}

bool MyClassController::showsInviteFriends() const
{
    const auto& invite = shareableInvite();
    return shareableLinksEnabled && invite && myClassTrue(invite->available) &&
           myClassFilled(invite->shareUrl);
}

std::optional<qm::api::GroupInviteDto> MyClassController::activeInvite() const
{
    for (const auto& invite : invites()) {
        if (shareableLinksEnabled) {
            if (myClassFilled(invite.invitedEmail) || myClassFilled(invite.invitedUserId)) continue;
            if (inviteLinkState(invite) == InviteLinkState::ended) continue;
            return invite;
        }
        if (invite.revokedAt) continue;
        if (invite.maxUses && invite.useCount.value_or(0) >= *invite.maxUses) continue;
        return invite;
    }
    return std::nullopt;
}

bool MyClassController::activeInviteShareable() const
{
    if (!shareableLinksEnabled) return false;
    const auto invite = activeInvite();
    return invite && inviteLinkState(*invite) == InviteLinkState::shareable;
}

// --- Loading -------------------------------------------------------------------------------

Job<> MyClassController::loadJob()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        std::optional<QString> space = spaceId.peek();
        if (!space) {
            auto resolving = _deps.classSpaceId(classId);
            space = co_await std::move(resolving);
        }
        if (!space) {
            error.set(QStringLiteral("This class could not be opened."));
        } else {
            spaceId.set(space);
            // The strip fills beside the page, not waited for.
            if (_deps.noticeStrip) launch(_deps.noticeStrip->load(*space), QStringLiteral("notice strip"));
            auto reading = _deps.detail(*space);
            qm::api::ClassSpaceDetailDto answer = co_await std::move(reading);
            detail.set(answer);
            if (myClassTrue(answer.canInvite)) {
                co_await loadInvites();
            } else if (shareableLinksEnabled && myClassTrue(answer.canShareInvite)) {
                try {
                    auto link = _deps.shareableInvite(*space);
                    qm::api::ShareableInviteDto friends = co_await std::move(link);
                    shareableInvite.set(friends);
                } catch (...) {
                    shareableInvite.set(std::nullopt);
                }
            }
        }
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> MyClassController::loadInvites()
{
    if (!spaceId.peek()) co_return;
    try {
        auto listing = _deps.invites(*spaceId.peek());
        std::vector<qm::api::GroupInviteDto> list = co_await std::move(listing);
        invites.set(std::move(list));
    } catch (...) {
        invites.set({});
    }
}

Job<> MyClassController::reloadDetail()
{
    if (!spaceId.peek()) co_return;
    auto reading = _deps.detail(*spaceId.peek());
    qm::api::ClassSpaceDetailDto answer = co_await std::move(reading);
    detail.set(answer);
}

// --- Actions -------------------------------------------------------------------------------

Job<> MyClassController::deleteClassJob()
{
    if (deleting.peek()) co_return;
    deleting.set(true);
    bool done = false;
    try {
        auto asking = _deps.deleteClass(classId);
        co_await std::move(asking);
        done = true;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    deleting.set(false);
    if (done) {
        NoticeService::success(QStringLiteral("Class deleted."));
        if (_deps.close) _deps.close(QStringLiteral("deleted"));
    } else {
        load();
    }
}

Job<> MyClassController::leaveClassJob()
{
    if (!spaceId.peek() || leaving.peek()) co_return;
    leaving.set(true);
    const bool keepsOwnership = leavePreview.peek() && leavePreviewOf.peek() == leavePreviewLoad.peek() &&
                                myClassTrue(leavePreview.peek()->keepsOwnership);
    const QString name = displayTitle();
    try {
        auto asking = _deps.leave(*spaceId.peek());
        co_await std::move(asking);
        if (keepsOwnership) {
            NoticeService::success(QStringLiteral("You are no longer a student in ") + name +
                                                  QStringLiteral(". You still own it and can manage it."));
            co_await reloadDetail();
        } else {
            NoticeService::success(QStringLiteral("You left ") + name +
                                                  QStringLiteral(". Your scores are kept."));
            leaving.set(false);
            if (_deps.close) _deps.close(QStringLiteral("left"));
            co_return;
        }
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    leaving.set(false);
}

Job<> MyClassController::loadLeavePreviewJob()
{
    if (!spaceId.peek()) co_return;
    const quint64 mine = leavePreviewLoad.peek() + 1;
    leavePreviewLoad.set(mine);
    loadingLeavePreview.set(true);
    try {
        auto reading = _deps.leavePreview(*spaceId.peek());
        qm::api::LeaveClassPreviewDto answer = co_await std::move(reading);
        if (mine != leavePreviewLoad.peek()) co_return; // a newer opening asked again
        leavePreview.set(answer);
        leavePreviewOf.set(mine);
        leavePreviewError.set(std::nullopt);
    } catch (...) {
        if (mine != leavePreviewLoad.peek()) co_return;
        leavePreview.set(std::nullopt);
        leavePreviewError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loadingLeavePreview.set(false);
}

Job<> MyClassController::setApprovalRequiredJob(bool required)
{
    if (!spaceId.peek() || savingApproval.peek()) co_return;
    savingApproval.set(true);
    try {
        auto asking = _deps.setApproval(*spaceId.peek(), required);
        co_await std::move(asking);
        co_await reloadDetail();
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    savingApproval.set(false);
}

Job<> MyClassController::openSettingsJob()
{
    if (!spaceId.peek() || !_deps.openForResult) co_return;
    auto shown = _deps.openForResult(Routes::classSubjectRequirementsPath(*spaceId.peek()));
    co_await std::move(shown);
    try {
        co_await reloadDetail();
    } catch (...) {
        // The page stays as it was.
    }
}

Job<> MyClassController::generateInviteJob()
{
    if (!spaceId.peek() || generatingInvite.peek()) co_return;
    error.set(std::nullopt);
    generatingInvite.set(true);
    try {
        auto asking = _deps.createInvite(*spaceId.peek());
        qm::api::GroupInviteDto invite = co_await std::move(asking);
        freshInvite.set(invite);
        co_await loadInvites();
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    generatingInvite.set(false);
}

Job<> MyClassController::revokeInviteJob(qm::api::GroupInviteDto invite)
{
    if (!spaceId.peek() || !invite.id || revokingInvite.peek()) co_return;
    revokingInvite.set(true);
    try {
        auto asking = _deps.revokeInvite(*spaceId.peek(), *invite.id);
        co_await std::move(asking);
        if (freshInvite.peek() && freshInvite.peek()->id == invite.id) freshInvite.set(std::nullopt);
        co_await loadInvites();
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    revokingInvite.set(false);
}

Job<> MyClassController::stepDownJob()
{
    if (coordinatorBusy.peek()) co_return;
    coordinatorBusy.set(true);
    const bool leavesClass = stepDownLeavesClass();
    try {
        auto asking = _deps.stepDown(classId);
        co_await std::move(asking);
        NoticeService::success(
            QStringLiteral("You stepped down. Requests to join now go to whoever appoints the coordinator."));
        if (leavesClass) {
            coordinatorBusy.set(false);
            if (_deps.close) _deps.close(QStringLiteral("left"));
            co_return;
        }
        co_await reloadDetail();
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    coordinatorBusy.set(false);
}

Job<> MyClassController::setRepElectionsJob(bool allowed)
{
    if (coordinatorBusy.peek()) co_return;
    coordinatorBusy.set(true);
    try {
        auto asking = _deps.setElections(classId, allowed);
        co_await std::move(asking);
        co_await reloadDetail();
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    coordinatorBusy.set(false);
}

Job<> MyClassController::removeCoordinatorJob()
{
    if (coordinatorBusy.peek()) co_return;
    coordinatorBusy.set(true);
    try {
        auto asking = _deps.removeCoordinator(classId);
        co_await std::move(asking);
        NoticeService::success(QStringLiteral("Coordinator removed. The class still asks before people join; requests come to you."));
        co_await reloadDetail();
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    coordinatorBusy.set(false);
}

Job<std::optional<QString>> MyClassController::appointCoordinatorJob(qm::api::ClassMemberDto member)
{
    if (!member.userId) co_return QStringLiteral("Pick a student from the list.");
    // One appointment at a time: a second press while one runs sends nothing.
    if (coordinatorBusy.peek()) co_return std::nullopt;
    coordinatorBusy.set(true);
    std::optional<QString> failure;
    try {
        auto asking = _deps.appointCoordinator(classId, *member.userId);
        co_await std::move(asking);
        NoticeService::success(
            QStringLiteral("Coordinator appointed. The class now asks before people join."));
        co_await reloadDetail();
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    coordinatorBusy.set(false);
    co_return failure;
}

Job<> MyClassController::searchStudentsJob(QString text)
{
    studentQuery.set(text);
    const quint64 mine = ++_searchSeq;
    if (!spaceId.peek()) co_return;
    searchingStudents.set(true);
    const QString q = text.trimmed();
    if (!q.isEmpty()) {
        Clock& clock = _deps.clock ? *_deps.clock : Clock::instance();
        co_await clock.sleep(searchDelay);
        if (mine != _searchSeq) co_return;
    }
    try {
        auto asking = _deps.students(*spaceId.peek(), q);
        std::vector<qm::api::ClassMemberDto> found = co_await std::move(asking);
        if (mine != _searchSeq) co_return;
        studentMatches.set(std::move(found));
        studentSearchError.set(std::nullopt);
    } catch (...) {
        if (mine != _searchSeq) co_return;
        studentMatches.set({});
        studentSearchError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    searchingStudents.set(false);
}

Job<> MyClassController::copyLinkJob(QString link)
{
    try {
        auto copying = _deps.copy(std::move(link));
        co_await std::move(copying);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
}

Job<> MyClassController::shareLinkJob(QString link)
{
    try {
        if (shareableLinksEnabled) {
            auto sharing = _deps.share(std::move(link), displayTitle());
            co_await std::move(sharing);
        } else {
            auto opening = _deps.openExternal(std::move(link));
            co_await std::move(opening);
        }
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
}

Job<> MyClassController::shareFriendsLinkJob()
{
    const auto& invite = shareableInvite.peek();
    if (!invite || !invite->shareUrl) co_return;
    const QString name = invite->spaceName.value_or(displayTitle());
    try {
        auto sharing = _deps.share(*invite->shareUrl, name);
        co_await std::move(sharing);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
}

Job<> MyClassController::copyFriendsLinkJob()
{
    const auto& invite = shareableInvite.peek();
    if (!invite || !invite->shareUrl) co_return;
    co_await copyLinkJob(*invite->shareUrl);
}

void MyClassController::openHeldRole(const qm::api::HeldClassRoleDto& role) const
{
    if (role.groupId && _deps.open) _deps.open(Routes::groupMembersPath(*role.groupId), {});
}

void MyClassController::openAdmitDesk() const
{
    if (spaceId() && _deps.open) _deps.open(Routes::classRequestsPath(*spaceId()), {});
}

void MyClassController::openCourses() const
{
    if (!spaceId() || !_deps.open) return;
    _deps.open(Routes::classCoursesPath(*spaceId()),
               QVariantMap{{QStringLiteral("classId"), classId}, {QStringLiteral("waiting"), isWaiting()}});
}

void MyClassController::openMembers() const
{
    if (spaceId() && _deps.open) _deps.open(Routes::classMembersPath(*spaceId()), {});
}

Job<> MyClassController::askJob(ConfirmDialogRunner ask, ConfirmDialogRequest request,
                                std::function<void()> onYes)
{
    if (!ask) co_return;
    auto asking = ask(std::move(request));
    const std::optional<bool> yes = co_await std::move(asking);
    if (yes == true && onYes) onYes();
}

Job<> MyClassController::askToLeaveJob(LeaveQuestion show)
{
    if (!show) co_return;
    loadLeavePreview();
    auto asking = show();
    const std::optional<bool> yes = co_await std::move(asking);
    if (yes != true) co_return;
    co_await leaveClassJob();
}

Job<> MyClassController::askToAppointJob(qm::api::ClassMemberDto member, ConfirmDialogRunner ask,
                                         std::function<void(std::optional<QString>)> done)
{
    if (!ask) co_return;
    auto asking = ask(appointQuestion(member));
    const std::optional<bool> yes = co_await std::move(asking);
    if (yes != true) co_return;
    const std::optional<QString> failure = co_await appointCoordinatorJob(std::move(member));
    if (done) done(failure);
}

ConfirmDialogRequest MyClassController::deleteQuestion(const QString& name, qint64 waiting)
{
    return {.title = QStringLiteral("Delete ") + name + u'?', .text = deleteClassWarning(waiting),
                                    .cancelLabel = QStringLiteral("Cancel"),
                                                                  .confirmLabel = QStringLiteral("Delete"), .destructive = true, .confirmIcon = QMIconKind::deleteOutline};
}

ConfirmDialogRequest MyClassController::stepDownQuestion() const
{
    return {.title = QStringLiteral("Step down as class coordinator?"),
                .text = stepDownLeavesClass()
                ? QStringLiteral("You are not a student of this class, so stepping down also takes you out "
                                         "of it. The class keeps asking before people join, and requests go to "
                                         "whoever appoints the coordinator.")
                : QStringLiteral("You stay a student of the class. It keeps asking before people join, and "
                                         "requests go to whoever appoints the coordinator until someone else is "
                                         "appointed."),
                                 .cancelLabel = QStringLiteral("Cancel"),
                                                               .confirmLabel = QStringLiteral("Step down"), .destructive = true, .confirmIcon = QMIconKind::logout};
}

ConfirmDialogRequest MyClassController::removeQuestion() const
{
    const auto who = coordinator();
    const QString name = who && who->name ? *who->name : QStringLiteral("the coordinator");
    return {.title = QStringLiteral("Remove ") + name + u'?',
                .text = QStringLiteral("The class keeps asking before people join, and their requests come to you until "
                                   "you appoint someone else."),
                    .cancelLabel = QStringLiteral("Cancel"), .confirmLabel = QStringLiteral("Remove"), .destructive = true, .confirmIcon = QMIconKind::close};
}

ConfirmDialogRequest MyClassController::appointQuestion(const qm::api::ClassMemberDto& member)
{
    return {.title = QStringLiteral("Make ") +
                member.displayName.value_or(
                    QStringLiteral("this student")) +
                    QStringLiteral(" the class coordinator?"),
                        .text = QStringLiteral("They will approve who joins, and run each course until it has a coordinator of "
                                   "its own."),
                            .cancelLabel = QStringLiteral("Cancel"),
                                                          .confirmLabel = QStringLiteral("Appoint")};
}

} // namespace qm
