#include "app/features/vasks/controllers/class_members_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/session/auth_service.h"
#include "app/features/vasks/widgets/leave_class_dialog.h"
#include "platform/state/registry.h"

namespace qm {

namespace {

bool membersTrue(const std::optional<bool>& flag) { return flag.value_or(false); }

QCoro::Task<> membersRemove(std::shared_ptr<ProgrammesService> programmes, QString spaceId, QString userId)
{
    co_await programmes->removeClassMember(std::move(spaceId), std::move(userId));
}

QCoro::Task<bool> membersRealNames(std::shared_ptr<NameVisibilityService> names, QString spaceId)
{
    co_await names->ensureLoaded();
    co_return names->isRealNamesVask(spaceId);
}

QCoro::Task<> membersReport(std::shared_ptr<NameVisibilityService> names, QString userId, ReportChoice choice,
                            QString spaceId)
{
    NameVisibilityService::Report report;
    report.reason = choice.reason;
    report.comment = choice.note;
    report.spaceId = std::move(spaceId);
    co_await names->reportProfile(std::move(userId), std::move(report));
}

} // namespace

// --- ClassMembersController

ClassMembersController::Deps ClassMembersController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                        QString spaceId)
{
    Deps deps;
    deps.spaceId = std::move(spaceId);
    deps.creditsOn = FeatureSwitch(creditsEnabled, &registry);
    const auto programmes = registry.find<ProgrammesService>();
    deps.page = [programmes](QString space, qint64 page) {
        return programmes->classMembers(std::move(space), pageSize, ClassMemberQuery{.page = page});
    };
    deps.removal.preview = [programmes](QString space, QString user) {
        return programmes->previewClassMemberRemoval(std::move(space), std::move(user));
    };
    deps.removal.remove = [programmes](QString space, QString user) {
        return membersRemove(programmes, std::move(space), std::move(user));
    };
    if (const auto auth = registry.findOrNull<AuthService>()) {
        const auto& profile = auth->cachedProfile().peek();
        if (profile && profile->id) deps.myUserId = *profile->id;
    }
    const auto names = registry.findOrNull<NameVisibilityService>();
    if (names && nameVisibilityEnabled(&registry)) {
        deps.realNames = [names](QString space) { return membersRealNames(names, std::move(space)); };
        deps.report = [names](QString user, ReportChoice choice, QString space) {
            return membersReport(names, std::move(user), std::move(choice), std::move(space));
        };
        deps.explainReport = [](std::exception_ptr failure) {
            return NameVisibilityService::explainReport(std::move(failure));
        };
    }
    return deps;
}

ClassMembersController::ClassMembersController(Deps deps)
    : spaceId(deps.spaceId),
      myUserId(deps.myUserId),
      creditsOn(deps.creditsOn),
      removal(deps.removal),
      _deps(std::move(deps))
{}

void ClassMembersController::onInit()
{
    load();
    launch(loadRealNamesJob());
}

bool ClassMembersController::isTutor(const qm::api::ClassMemberDto& member)
{
    return member.role == QStringLiteral("TUTOR");
}

bool ClassMembersController::canReportName(const qm::api::ClassMemberDto& member) const
{
    return _deps.report && member.userId && member.userId != myUserId;
}

bool ClassMembersController::canRemove(const qm::api::ClassMemberDto& member)
{
    return membersTrue(member.removable) && member.userId.has_value();
}

qint64 ClassMembersController::notShown() const
{
    return std::max<qint64>(0, total() - qint64(students().size()) - qint64(tutors().size()));
}

QString ClassMembersController::showMoreLabel() const
{
    return QStringLiteral("Show more (%1 more)").arg(notShown());
}

Job<bool> ClassMembersController::fetchNextJob(quint64 generation)
{
    auto asking = _deps.page(spaceId, _nextPage);
    const DecodedPage<qm::api::ClassMemberDto> page = co_await std::move(asking);
    if (generation != _generation) co_return false; // a reload took over
    std::vector<qm::api::ClassMemberDto> moreStudents = students.peek();
    std::vector<qm::api::ClassMemberDto> moreTutors = tutors.peek();
    for (const auto& member : page.items)
        (isTutor(member) ? moreTutors : moreStudents).push_back(member);
    students.set(std::move(moreStudents));
    tutors.set(std::move(moreTutors));
    total.set(page.total);
    _nextPage = page.page + 1;
    hasMore.set(_nextPage < page.totalPages);
    co_return true;
}

Job<bool> ClassMembersController::readNextJob(quint64 generation)
{
    try {
        auto fetching = fetchNextJob(generation);
        if (!co_await std::move(fetching)) co_return false;
    } catch (...) {
        if (generation != _generation) co_return false;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    co_return true;
}

Job<> ClassMembersController::loadJob()
{
    const quint64 mine = ++_generation;
    loading.set(true);
    loadingMore.set(false);
    error.set(std::nullopt);
    _nextPage = 0;
    students.set({});
    tutors.set({});
    hasMore.set(false);
    auto reading = readNextJob(mine);
    if (!co_await std::move(reading)) co_return;
    loading.set(false);
}

Job<> ClassMembersController::loadMoreJob()
{
    if (!hasMore.peek() || loadingMore.peek() || loading.peek()) co_return;
    const quint64 mine = _generation;
    loadingMore.set(true);
    auto reading = readNextJob(mine);
    if (!co_await std::move(reading)) co_return;
    loadingMore.set(false);
}

Job<> ClassMembersController::loadRealNamesJob()
{
    if (!_deps.realNames) co_return;
    try {
        auto reading = _deps.realNames(spaceId);
        realNames.set(co_await std::move(reading));
    } catch (...) {
        realNames.set(false);
    }
}

Job<> ClassMembersController::reportNameJob(qm::api::ClassMemberDto member, ReportChoice choice)
{
    if (!_deps.report || !member.userId) co_return;
    try {
        auto sending = _deps.report(*member.userId, std::move(choice), spaceId);
        co_await std::move(sending);
        NoticeService::success(reportedNotice);
    } catch (...) {
        NoticeService::error(_deps.explainReport ? _deps.explainReport(std::current_exception())
                                                 : ApiErrorMapper::map(std::current_exception()).message);
    }
}

Job<> ClassMembersController::confirmRemovalJob(qm::api::ClassMemberDto member, RemovalDialog dialog)
{
    if (!canRemove(member) || !dialog) co_return;
    const quint64 which = removal.open(*member.userId);
    launch(removal.loadJob(spaceId, *member.userId, which));
    auto asking = dialog(which, member.displayName);
    const std::optional<bool> yes = co_await std::move(asking);
    if (yes != true || which != removal.opening.peek()) co_return;
    auto removing = removeMemberJob(std::move(member));
    co_await std::move(removing);
}

Job<bool> ClassMembersController::removeMemberJob(qm::api::ClassMemberDto member)
{
    if (!member.userId) co_return false;
    auto removing = removal.removeJob(spaceId, *member.userId, member.displayName);
    const bool done = co_await std::move(removing);
    if (done) {
        auto reloading = loadJob();
        co_await std::move(reloading);
    }
    co_return done;
}

} // namespace qm
