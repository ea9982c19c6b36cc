#include "app/features/vasks/controllers/class_courses_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/institutions_service.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/preferences/feature_switches.h"
#include "platform/state/registry.h"

namespace qm {

namespace {

bool coursesTrue(const std::optional<bool>& flag) { return flag.value_or(false); }

QCoro::Task<> coursesEnrol(std::shared_ptr<ProgrammesService> programmes, QString spaceId, QString courseId)
{
    co_await programmes->enrolInClassSubject(std::move(spaceId), std::move(courseId));
}

QCoro::Task<ClassCoursesController::Subjects>
coursesSubjects(std::function<QCoro::Task<std::vector<qm::api::ClassSubjectDto>>(QString)> read,
                QString spaceId)
{
    const std::vector<qm::api::ClassSubjectDto> list = co_await read(std::move(spaceId));
    ClassCoursesController::Subjects map;
    for (const auto& subject : list)
        if (subject.courseId) map.insert(*subject.courseId, subject);
    co_return map;
}

} // namespace

ClassCoursesController::Deps ClassCoursesController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                        Navigator* navigator, QString spaceId,
                                                                        std::optional<QString> classId,
                                                                        bool waiting)
{
    Deps deps;
    deps.spaceId = std::move(spaceId);
    deps.classId = std::move(classId);
    deps.waiting = waiting;
    deps.outlineEnabled = FeatureSwitch(classOutlineEnabled, &registry);
    deps.leaveEnabled = FeatureSwitch(courseLeaveEnabled, &registry);
    const auto programmes = registry.find<ProgrammesService>();
    const auto institutions = registry.find<InstitutionsService>();
    deps.courses = [programmes](QString id) { return programmes->classCourses(std::move(id)); };
    deps.subjects = [programmes](QString id) { return programmes->classSubjects(std::move(id)); };
    deps.enrol = [programmes](QString id, QString course) {
        return coursesEnrol(programmes, std::move(id), std::move(course));
    };
    deps.leave = [programmes](QString id, QString course) {
        return programmes->leaveClassSubject(std::move(id), std::move(course));
    };
    deps.rejoin = [programmes](QString id, QString group) {
        return programmes->askToRejoinCourse(std::move(id), std::move(group));
    };
    deps.elections = [institutions](QString klass, QString group, bool allowed) {
        return institutions->setCourseElections(std::move(klass), std::move(group), allowed);
    };
    deps.open = [navigator](const QString& route) { NavigationService(navigator).toNamed(route); };
    deps.openForResult = [navigator](QString route) {
        return NavigationService(navigator).toNamedForResult(route);
    };
    return deps;
}

ClassCoursesController::ClassCoursesController(Deps deps)
    : spaceId(deps.spaceId),
      classId(deps.classId),
      waiting(deps.waiting),
      outlineEnabled(deps.outlineEnabled),
      leaveEnabled(deps.leaveEnabled),
      _deps(std::move(deps))
{}

void ClassCoursesController::onInit()
{
    load();
    followSwitches(
        lifetime(),
        [this] {
            return std::vector<bool>{bool(outlineEnabled), bool(leaveEnabled)};
        },
        [this] { load(); });
}

std::vector<qm::api::ClassCourseDto> ClassCoursesController::runningCourses() const
{
    std::vector<qm::api::ClassCourseDto> out;
    for (const auto& course : courses())
        if (!coursesTrue(course.archived)) out.push_back(course);
    return out;
}

qint64 ClassCoursesController::archivedCount() const
{
    qint64 n = 0;
    for (const auto& course : courses())
        if (coursesTrue(course.archived)) ++n;
    return n;
}

bool ClassCoursesController::isOnStage(const qm::api::ClassCourseDto& course) const
{
    const auto& subjects = stageSubjects();
    if (!subjects) return true;
    return course.courseId && subjects->contains(*course.courseId);
}

bool ClassCoursesController::isRequired(const qm::api::ClassCourseDto& course) const
{
    const auto& subjects = stageSubjects();
    if (!subjects || !course.courseId) return false;
    const auto found = subjects->constFind(*course.courseId);
    return found != subjects->constEnd() && coursesTrue(found->required_);
}

std::optional<QString> ClassCoursesController::codeOf(const qm::api::ClassCourseDto& course)
{
    const QString code = course.code ? course.code->trimmed() : QString();
    if (code.isEmpty()) return std::nullopt;
    const QString title = course.title ? course.title->trimmed() : QString();
    if (code.compare(title, Qt::CaseInsensitive) == 0) return std::nullopt;
    return code;
}

bool ClassCoursesController::mayLeaveOrSeeWhy(const qm::api::ClassCourseDto& course) const
{
    if (!leaveEnabled || waiting) return false;
    const auto& subjects = stageSubjects();
    if (!subjects || !course.courseId) return false;
    const auto found = subjects->constFind(*course.courseId);
    if (found == subjects->constEnd()) return false;
    if (found->active && !*found->active) return false;
    if (!course.groupId) return false;
    return coursesTrue(course.enrolled);
}

bool ClassCoursesController::canLeave(const qm::api::ClassCourseDto& course) const
{
    return mayLeaveOrSeeWhy(course) && !isRequired(course);
}

bool ClassCoursesController::canOpenOutline(const qm::api::ClassCourseDto& course) const
{
    return outlineEnabled && !waiting && course.courseId && isOnStage(course);
}

bool ClassCoursesController::canOpen(const qm::api::ClassCourseDto& course) const
{
    return !waiting && course.groupId && (coursesTrue(course.enrolled) || coursesTrue(course.canRun));
}

bool ClassCoursesController::showsEnrol(const qm::api::ClassCourseDto& course) const
{
    return !waiting && course.courseId && coursesTrue(course.canEnrol);
}

QString ClassCoursesController::leftMessage(const std::optional<QString>& title,
                                            const std::optional<qm::api::LeftClassSubjectDto>& answer)
{
    QString text = QStringLiteral("You left ") + title.value_or(QStringLiteral("the course")) + u'.';
    if (answer && answer->subjectsTaken && answer->subjectsRequired &&
        *answer->subjectsTaken < *answer->subjectsRequired)
        text += QStringLiteral(" You'll need to pick another subject to make up your %1.").arg(
            *answer->subjectsRequired);
    return text;
}

ConfirmDialogRequest ClassCoursesController::enrolQuestion(const qm::api::ClassCourseDto& course)
{
    return {.title = QStringLiteral("Enrol in ") +
                course.title.value_or(
                    QStringLiteral("this course")) + u'?',
                    .text = QStringLiteral("You join its course group and see its tests and materials."),
                                           .cancelLabel = QStringLiteral("Cancel"), .confirmLabel = QStringLiteral("Yes, enrol")};
}

ConfirmDialogRequest ClassCoursesController::leaveQuestion(const qm::api::ClassCourseDto& course)
{
    return {.title = QStringLiteral("Leave ") +
                course.title.value_or(
                    QStringLiteral("this course")) + u'?',
                    .text = QStringLiteral("It leaves your home and its tests stop coming to you. Your scores so far are kept, "
                                   "and you can enrol again here."),
                        .cancelLabel = QStringLiteral("Cancel"), .confirmLabel = QStringLiteral("Leave"), .destructive = true, .confirmIcon = QMIconKind::logout};
}

Job<> ClassCoursesController::loadJob()
{
    // A newer load supersedes this one: its answers are then dropped.
    const quint64 mine = ++_loads;
    loading.set(true);
    error.set(std::nullopt);
    const bool wantSubjects = !waiting && (outlineEnabled || leaveEnabled) && _deps.subjects;
    std::optional<QCoro::Task<Subjects>> subjectsTask;
    if (wantSubjects) subjectsTask.emplace(coursesSubjects(_deps.subjects, spaceId));
    std::optional<Subjects> subjects;
    bool coursesFailed = false;
    try {
        auto reading = _deps.courses(spaceId);
        std::vector<qm::api::ClassCourseDto> list = co_await std::move(reading);
        if (mine != _loads) co_return;
        courses.set(std::move(list));
    } catch (...) {
        if (mine != _loads) co_return;
        coursesFailed = true;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (subjectsTask) {
        try {
            subjects = co_await std::move(*subjectsTask);
        } catch (...) {
            subjects.reset();
        }
        if (mine != _loads) co_return;
    }
    if (!coursesFailed) stageSubjects.set(subjects);
    loading.set(false);
}

void ClassCoursesController::open(const qm::api::ClassCourseDto& course) const
{
    if (!canOpen(course) || !_deps.open) return;
    _deps.open(Routes::groupDetailPath(*course.groupId));
}

void ClassCoursesController::openOutline(const qm::api::ClassCourseDto& course) const
{
    if (!canOpenOutline(course) || !_deps.open) return;
    _deps.open(Routes::classOutlinePath(spaceId, *course.courseId));
}

Job<> ClassCoursesController::openArchivedJob()
{
    if (!_deps.openForResult) co_return;
    auto shown = _deps.openForResult(Routes::classArchivedCoursesPath(spaceId));
    co_await std::move(shown);
    co_await loadJob();
}

Job<> ClassCoursesController::enrolJob(qm::api::ClassCourseDto course)
{
    if (!showsEnrol(course) || enrollingCourseId.peek()) co_return;
    enrollingCourseId.set(course.courseId);
    bool done = false;
    try {
        auto asking = _deps.enrol(spaceId, *course.courseId);
        co_await std::move(asking);
        done = true;
        NoticeService::success(QStringLiteral("Enrolled in ") +
                                              course.title.value_or(QStringLiteral("the course")) + u'.');
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (done) co_await loadJob();
    enrollingCourseId.set(std::nullopt);
}

Job<> ClassCoursesController::leaveJob(qm::api::ClassCourseDto course)
{
    if (!canLeave(course) || !course.courseId || leavingCourseId.peek()) co_return;
    leavingCourseId.set(course.courseId);
    bool done = false;
    try {
        auto asking = _deps.leave(spaceId, *course.courseId);
        const std::optional<qm::api::LeftClassSubjectDto> answer = co_await std::move(asking);
        done = true;
        NoticeService::success(leftMessage(course.title, answer));
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (done) co_await loadJob();
    leavingCourseId.set(std::nullopt);
}

Job<> ClassCoursesController::askToRejoinJob(qm::api::ClassCourseDto course)
{
    if (!course.groupId || busyGroupId.peek()) co_return;
    busyGroupId.set(course.groupId);
    bool done = false;
    try {
        auto asking = _deps.rejoin(spaceId, *course.groupId);
        co_await std::move(asking);
        done = true;
        NoticeService::success(QStringLiteral("Asked. You will be told when they decide."));
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (done) co_await loadJob();
    busyGroupId.set(std::nullopt);
}

Job<> ClassCoursesController::setElectionsJob(qm::api::ClassCourseDto course, bool allowed)
{
    if (!course.groupId || !classId || busyGroupId.peek()) co_return;
    busyGroupId.set(course.groupId);
    bool done = false;
    try {
        auto asking = _deps.elections(*classId, *course.groupId, allowed);
        co_await std::move(asking);
        done = true;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (done) co_await loadJob();
    busyGroupId.set(std::nullopt);
}

Job<> ClassCoursesController::confirmEnrolJob(qm::api::ClassCourseDto course, ConfirmDialogRunner ask)
{
    if (!ask) co_return;
    auto asking = ask(enrolQuestion(course));
    const std::optional<bool> yes = co_await std::move(asking);
    if (yes == true) co_await enrolJob(std::move(course));
}

Job<> ClassCoursesController::confirmLeaveJob(qm::api::ClassCourseDto course, ConfirmDialogRunner ask)
{
    if (!ask) co_return;
    auto asking = ask(leaveQuestion(course));
    const std::optional<bool> yes = co_await std::move(asking);
    if (yes == true) co_await leaveJob(std::move(course));
}

} // namespace qm
