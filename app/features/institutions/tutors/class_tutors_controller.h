#pragma once
// ClassTutorsController: "Teaching staff" ("/home/institution-class/:classId/tutors"), the course
// groups of one institution class with the tutors appointed to each. The class's manager
// appoints a tutor per course from people who already belong to the class's course groups,
// stands one down, and, with the Library's tutor pools on, chooses per course whether it takes
// its tutors from the Library and which tutor leads it.
//
// At most one action runs per course group; a refused action reloads the list first and then
// shows its sentence at the top. Library choices answer with the course's tutors, which replace
// the card in place without a reload; the choice recorded survives later reloads.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/course_group_summary.h"
#include "quillmere_api_client/model/course_tutoring_dto.h"
#include "quillmere_api_client/model/group_member_dto.h"
#include "quillmere_api_client/model/tutor_assignment_dto.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class GroupsService;
class InstitutionsService;
class LibraryTutorsService;

// One course group of the class with its tutors.
struct CourseGroupTutors
{
    qm::api::CourseGroupSummary group;
    std::vector<qm::api::TutorAssignmentDto> tutors;

    bool operator==(const CourseGroupTutors& other) const = default;
};

class ClassTutorsController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 memberLimit = 100;

    struct Deps
    {
        std::shared_ptr<InstitutionsService> institutions;
        std::shared_ptr<GroupsService> groups;
        // Only when the Library's tutor pools are on and the service is there.
        std::shared_ptr<LibraryTutorsService> libraryTutors;
        // Notices; NoticeService when not set.
        std::function<void(QString)> showSuccess;
    };

    ClassTutorsController(Deps deps, QString classId);

    const QString classId;
    const bool libraryTutorsAvailable;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<CourseGroupTutors>> courseGroups{{}};
    Rx<std::optional<QString>> classSpaceId{std::nullopt};
    Rx<QHash<QString, bool>> libraryChoices{{}};
    Rx<QSet<QString>> busyGroups{{}};
    // Groups whose appointable people are being collected (one look-up per press).
    Rx<QSet<QString>> collecting{{}};

    void onInit() override;
    [[nodiscard]] Job<> load();
    void reload() { launch(load()); }

    bool isBusy(const qm::api::CourseGroupSummary& group) const;
    bool takesLibraryTutors(const CourseGroupTutors& entry) const;

    [[nodiscard]] Job<> appoint(qm::api::CourseGroupSummary group, QString userId);
    [[nodiscard]] Job<> standDown(qm::api::CourseGroupSummary group, qm::api::TutorAssignmentDto tutor);
    // The people who may be appointed to the group: members of the class's course groups who are
    // not already staff of this one, each once, in the order found. Fails as the look-ups fail.
    [[nodiscard]] QCoro::Task<std::vector<qm::api::GroupMemberDto>>
    candidatesFor(qm::api::CourseGroupSummary group);
    // With a tutor: that tutor leads the course; without: the lead follows the rule again.
    [[nodiscard]] Job<> setLead(qm::api::CourseGroupSummary group,
                                std::optional<qm::api::TutorAssignmentDto> tutor);
    // true: Library tutors; false: own tutors only; none: follow the rule.
    [[nodiscard]] Job<> setLibraryTutors(qm::api::CourseGroupSummary group, std::optional<bool> choice);

    // The card title: the course title, else the group's name, else "Course".
    static QString titleOf(const qm::api::CourseGroupSummary& group);
    // "From the Library: BIO101 · lead · pinned", shown only with Library tutors; empty when
    // nothing applies.
    static QString badgeLine(const qm::api::TutorAssignmentDto& tutor);
    static bool fromLibrary(const qm::api::TutorAssignmentDto& tutor);

private:
    using CourseCall =
        std::function<QCoro::Task<qm::api::CourseTutoringDto>(QString spaceId, QString groupId)>;
    [[nodiscard]] Job<> course(qm::api::CourseGroupSummary group, CourseCall call, QString done);
    void markBusy(const QString& groupId, bool busy);
    void notifySuccess(const QString& text) const;

    Deps _deps;
};

} // namespace qm
