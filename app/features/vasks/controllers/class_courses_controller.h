#pragma once
// ClassCoursesController: the courses of one class ("/home/class/:spaceId/courses") and how the
// user stands in each: enrolling, opening a course's group or outline, leaving a course the class
// does not require, asking to rejoin one they were taken out of, switching a course's
// coordinator elections, and the archived courses. "class_outline" and "course_leave" are read
// once, when the page opens.
//
// One enrolment, one leave and one group action (rejoin or elections) at a time; a newer load
// supersedes an older one.
#include "app/core/preferences/feature_switches.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/class_course_dto.h"
#include "quillmere_api_client/model/class_subject_dto.h"
#include "quillmere_api_client/model/left_class_subject_dto.h"
#include "widgets/device_handover.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class Navigator;
class ServiceRegistry;

class ClassCoursesController : public Controller
{
    Q_OBJECT
public:
    using Subjects = QHash<QString, qm::api::ClassSubjectDto>;

    struct Deps
    {
        QString spaceId;
        std::optional<QString> classId;
        bool waiting = false;
        FeatureSwitch outlineEnabled;
        FeatureSwitch leaveEnabled;
        std::function<QCoro::Task<std::vector<qm::api::ClassCourseDto>>(QString spaceId)> courses;
        std::function<QCoro::Task<std::vector<qm::api::ClassSubjectDto>>(QString spaceId)> subjects;
        std::function<QCoro::Task<>(QString spaceId, QString courseId)> enrol;
        std::function<QCoro::Task<std::optional<qm::api::LeftClassSubjectDto>>(QString spaceId,
                                                                               QString courseId)>
            leave;
        std::function<QCoro::Task<>(QString spaceId, QString groupId)> rejoin;
        std::function<QCoro::Task<>(QString classId, QString groupId, bool allowed)> elections;
        std::function<void(const QString& route)> open;
        std::function<QCoro::Task<std::optional<QVariant>>(QString route)> openForResult;

        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator, QString spaceId,
                                 std::optional<QString> classId, bool waiting);
    };

    explicit ClassCoursesController(Deps deps);

    const QString spaceId;
    const std::optional<QString> classId;
    const bool waiting;
    // Read on every ask: the page (drawn in one binding) follows them, and a change loads the
    // stage's subjects that both need.
    const FeatureSwitch outlineEnabled;
    const FeatureSwitch leaveEnabled;

    Rx<std::optional<Subjects>> stageSubjects;
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<std::vector<qm::api::ClassCourseDto>> courses;
    Rx<std::optional<QString>> busyGroupId;
    Rx<std::optional<QString>> leavingCourseId;
    Rx<std::optional<QString>> enrollingCourseId;

    std::vector<qm::api::ClassCourseDto> runningCourses() const;
    qint64 archivedCount() const;
    bool isOnStage(const qm::api::ClassCourseDto& course) const;
    bool isRequired(const qm::api::ClassCourseDto& course) const;
    static std::optional<QString> codeOf(const qm::api::ClassCourseDto& course);
    bool mayLeaveOrSeeWhy(const qm::api::ClassCourseDto& course) const;
    bool canLeave(const qm::api::ClassCourseDto& course) const;
    bool canOpenOutline(const qm::api::ClassCourseDto& course) const;
    bool canOpen(const qm::api::ClassCourseDto& course) const;
    bool showsEnrol(const qm::api::ClassCourseDto& course) const;
    static QString leftMessage(const std::optional<QString>& title,
                               const std::optional<qm::api::LeftClassSubjectDto>& answer);
    static ConfirmDialogRequest enrolQuestion(const qm::api::ClassCourseDto& course);
    static ConfirmDialogRequest leaveQuestion(const qm::api::ClassCourseDto& course);

    void onInit() override;
    void load() { launch(loadJob()); }
    [[nodiscard]] Job<> loadJob();
    void open(const qm::api::ClassCourseDto& course) const;
    void openOutline(const qm::api::ClassCourseDto& course) const;
    [[nodiscard]] Job<> openArchivedJob();
    [[nodiscard]] Job<> enrolJob(qm::api::ClassCourseDto course);
    [[nodiscard]] Job<> leaveJob(qm::api::ClassCourseDto course);
    [[nodiscard]] Job<> askToRejoinJob(qm::api::ClassCourseDto course);
    [[nodiscard]] Job<> setElectionsJob(qm::api::ClassCourseDto course, bool allowed);
    // The card's questions through `ask`; a yes enrols or leaves.
    [[nodiscard]] Job<> confirmEnrolJob(qm::api::ClassCourseDto course, ConfirmDialogRunner ask);
    [[nodiscard]] Job<> confirmLeaveJob(qm::api::ClassCourseDto course, ConfirmDialogRunner ask);

    void openArchived() { launch(openArchivedJob()); }
    void askToRejoin(const qm::api::ClassCourseDto& course) { launch(askToRejoinJob(course)); }
    void setElections(const qm::api::ClassCourseDto& course, bool allowed)
    {
        launch(setElectionsJob(course, allowed));
    }
    void confirmEnrol(const qm::api::ClassCourseDto& course, ConfirmDialogRunner ask)
    {
        launch(confirmEnrolJob(course, std::move(ask)));
    }
    void confirmLeave(const qm::api::ClassCourseDto& course, ConfirmDialogRunner ask)
    {
        launch(confirmLeaveJob(course, std::move(ask)));
    }

private:
    Deps _deps;
    quint64 _loads = 0; // grows with every load
};

} // namespace qm
