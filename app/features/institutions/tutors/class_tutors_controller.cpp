#include "app/features/institutions/tutors/class_tutors_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/institutions/institutions_service.h"

#include <QStringList>

namespace qm {

namespace {

bool filled(const std::optional<QString>& text) { return text && !text->isEmpty(); }

} // namespace

ClassTutorsController::ClassTutorsController(Deps deps, QString id)
    : classId(std::move(id)), libraryTutorsAvailable(deps.libraryTutors != nullptr), _deps(std::move(deps))
{}

void ClassTutorsController::onInit() { reload(); }

Job<> ClassTutorsController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _deps.institutions->courseGroups(classId);
        const auto page = co_await std::move(read);
        std::vector<CourseGroupTutors> entries;
        entries.reserve(page.items.size());
        // One group after the other, in the class's order.
        for (const qm::api::CourseGroupSummary& group : page.items) {
            CourseGroupTutors entry{group, {}};
            if (group.groupId) {
                auto tutors = _deps.institutions->tutors(classId, *group.groupId);
                entry.tutors = co_await std::move(tutors);
            }
            entries.push_back(std::move(entry));
        }
        courseGroups.set(std::move(entries));
        if (libraryTutorsAvailable && !classSpaceId.peek()) {
            auto detail = _deps.institutions->classDetail(classId);
            const auto klass = co_await std::move(detail);
            if (filled(klass.spaceId)) classSpaceId.set(klass.spaceId);
        }
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

bool ClassTutorsController::isBusy(const qm::api::CourseGroupSummary& group) const
{
    return group.groupId && busyGroups().contains(*group.groupId);
}

bool ClassTutorsController::takesLibraryTutors(const CourseGroupTutors& entry) const
{
    if (entry.group.groupId) {
        const auto& choices = libraryChoices();
        const auto found = choices.constFind(*entry.group.groupId);
        if (found != choices.constEnd()) return *found;
    }
    for (const qm::api::TutorAssignmentDto& tutor : entry.tutors)
        if (fromLibrary(tutor)) return true;
    return false;
}

void ClassTutorsController::markBusy(const QString& groupId, bool busy)
{
    busyGroups.update([&](QSet<QString>& ids) {
        if (busy)
            ids.insert(groupId);
        else
            ids.remove(groupId);
    });
}

Job<> ClassTutorsController::appoint(qm::api::CourseGroupSummary group, QString userId)
{
    if (!group.groupId || busyGroups.peek().contains(*group.groupId)) co_return;
    const QString groupId = *group.groupId;
    markBusy(groupId, true);
    std::optional<QString> failure;
    try {
        auto sent = _deps.institutions->assignTutor(classId, groupId, userId);
        co_await std::move(sent);
        notifySuccess(QStringLiteral("Tutor appointed."));
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    co_await load();
    // After the reload, which clears the error.
    if (failure) error.set(failure);
    markBusy(groupId, false);
}

Job<> ClassTutorsController::standDown(qm::api::CourseGroupSummary group, qm::api::TutorAssignmentDto tutor)
{
    if (!group.groupId || !tutor.assignmentId || busyGroups.peek().contains(*group.groupId)) co_return;
    const QString groupId = *group.groupId;
    markBusy(groupId, true);
    std::optional<QString> failure;
    try {
        auto sent = _deps.institutions->unassignTutor(classId, groupId, *tutor.assignmentId);
        co_await std::move(sent);
        notifySuccess((filled(tutor.tutorName) ? *tutor.tutorName : QStringLiteral("Tutor")) +
                           QStringLiteral(" stood down."));
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    co_await load();
    if (failure) error.set(failure);
    markBusy(groupId, false);
}

QCoro::Task<std::vector<qm::api::GroupMemberDto>>
ClassTutorsController::candidatesFor(qm::api::CourseGroupSummary group)
{
    std::vector<qm::api::GroupMemberDto> found;
    if (!group.groupId) co_return found;
    auto groups = _deps.groups;
    const std::vector<CourseGroupTutors> entries = courseGroups.peek();
    GroupMemberQuery staffOnly;
    staffOnly.size = memberLimit;
    staffOnly.staff = true;
    auto staffRead = groups->listMembers(*group.groupId, staffOnly);
    const auto staff = co_await std::move(staffRead);
    QSet<QString> taken;
    for (const qm::api::GroupMemberDto& member : staff.items)
        if (member.userId) taken.insert(*member.userId);
    GroupMemberQuery members;
    members.size = memberLimit;
    for (const CourseGroupTutors& entry : entries) {
        if (!entry.group.groupId) continue;
        auto read = groups->listMembers(*entry.group.groupId, members);
        const auto page = co_await std::move(read);
        for (const qm::api::GroupMemberDto& member : page.items) {
            if (!member.userId || taken.contains(*member.userId)) continue;
            taken.insert(*member.userId);
            found.push_back(member);
        }
    }
    co_return found;
}

Job<> ClassTutorsController::setLead(qm::api::CourseGroupSummary group,
                                     std::optional<qm::api::TutorAssignmentDto> tutor)
{
    auto library = _deps.libraryTutors;
    std::optional<QString> userId = tutor ? tutor->tutorUserId : std::nullopt;
    CourseCall call = [library, userId](QString spaceId, QString groupId) {
        return library->setLead(std::move(spaceId), std::move(groupId), userId);
    };
    const QString done = tutor
        ? (filled(tutor->tutorName) ? *tutor->tutorName : QStringLiteral("They")) +
               QStringLiteral(" now lead this course.") : QStringLiteral("The lead follows the rule again.");
    // Named first: temporaries inside a co_await expression are not safe with every compiler.
    auto ran = course(std::move(group), std::move(call), done);
    co_await std::move(ran);
}

Job<> ClassTutorsController::setLibraryTutors(qm::api::CourseGroupSummary group, std::optional<bool> choice)
{
    auto library = _deps.libraryTutors;
    CourseCall call = [library, choice](QString spaceId, QString groupId) {
        return library->setLibraryTutors(std::move(spaceId), std::move(groupId), choice);
    };
    const QString done = !choice ? QStringLiteral("This course follows the rule again.")
                                 : *choice
        ? QStringLiteral("This course now takes its tutors from the Library.")
        : QStringLiteral("This course keeps its own tutors only.");
    auto ran = course(std::move(group), std::move(call), done);
    co_await std::move(ran);
}

Job<> ClassTutorsController::course(qm::api::CourseGroupSummary group, CourseCall call, QString done)
{
    if (!_deps.libraryTutors || !group.groupId || !classSpaceId.peek()) co_return;
    const QString groupId = *group.groupId;
    if (busyGroups.peek().contains(groupId)) co_return;
    markBusy(groupId, true);
    std::optional<QString> failure;
    try {
        auto sent = call(*classSpaceId.peek(), groupId);
        const qm::api::CourseTutoringDto answer = co_await std::move(sent);
        if (answer.inherits)
            libraryChoices.update(
                [&](QHash<QString, bool>& choices) { choices.insert(groupId, *answer.inherits); });
        courseGroups.update([&](std::vector<CourseGroupTutors>& entries) {
            for (CourseGroupTutors& entry : entries) {
                if (entry.group.groupId != groupId) continue;
                entry.tutors = answer.tutors.value_or(std::vector<qm::api::TutorAssignmentDto>{});
                break;
            }
        });
        notifySuccess(done);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    if (failure) {
        co_await load();
        error.set(failure);
    }
    markBusy(groupId, false);
}

QString ClassTutorsController::titleOf(const qm::api::CourseGroupSummary& group)
{
    if (filled(group.courseTitle)) return *group.courseTitle;
    if (filled(group.name)) return *group.name;
    return QStringLiteral("Course");
}

bool ClassTutorsController::fromLibrary(const qm::api::TutorAssignmentDto& tutor)
{
    return tutor.source_ == QStringLiteral("LIBRARY");
}

QString ClassTutorsController::badgeLine(const qm::api::TutorAssignmentDto& tutor)
{
    QStringList parts;
    const bool library = fromLibrary(tutor);
    const bool pinned = tutor.pinned.value_or(false);
    if (library) {
        const auto& course = tutor.libraryCourse;
        QString name = QStringLiteral("a course");
        if (course && filled(course->code))
            name = *course->code;
        else if (course && filled(course->title))
            name = *course->title;
        parts << QStringLiteral("From the Library: ") + name;
    }
    if (tutor.role == QStringLiteral("LEAD") && (library || pinned)) parts << QStringLiteral("lead");
    if (tutor.role == QStringLiteral("SUPPORT")) parts << QStringLiteral("backup");
    if (pinned) parts << QStringLiteral("pinned");
    return parts.join(QStringLiteral(" · "));
}

void ClassTutorsController::notifySuccess(const QString& text) const
{
    if (_deps.showSuccess)
        _deps.showSuccess(text);
    else
        NoticeService::success(text);
}

} // namespace qm
