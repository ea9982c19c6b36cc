#include "app/core/shared_ui/my_tutoring_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"

namespace qm {

namespace {

QString mtcNumber(const std::optional<qint64>& value) { return QString::number(value.value_or(0)); }

template <class Field>
qint64 mtcSum(const std::vector<qm::api::MyTutoringCourseDto>& courses, Field field)
{
    qint64 total = 0;
    for (const auto& course : courses)
        total += (course.*field).value_or(0);
    return total;
}

} // namespace

MyTutoringController::MyTutoringController(std::shared_ptr<LibraryTutorsService> tutors,
                                           FeatureSwitch activityOn, Navigator* navigator)
    : activityOn(std::move(activityOn)), _tutors(std::move(tutors)), _navigator(navigator)
{}

void MyTutoringController::onInit()
{
    reload();
    followSwitches(
        lifetime(), [this] { return std::vector<bool>{bool(activityOn)}; }, [this] { reload(); });
}

Job<> MyTutoringController::load()
{
    const quint64 mine = ++_generation;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _tutors->myTutoring();
        auto answer = co_await std::move(read);
        if (mine != _generation) co_return;
        courses.set(std::move(answer));
    } catch (...) {
        if (mine != _generation) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
        loading.set(false);
        co_return;
    }
    if (!activityOn) {
        activity.set(std::nullopt); // the summary shows only while the switch is on
    } else {
        std::optional<qm::api::TutorActivitySummaryDto> summary;
        try {
            auto read = _tutors->myActivity();
            summary = co_await std::move(read);
        } catch (...) {
            // Only the summary goes.
        }
        if (mine != _generation) co_return;
        activity.set(std::move(summary));
    }
    loading.set(false);
}

void MyTutoringController::openClass(const qm::api::MyTutoringClassDto& klass) const
{
    if (klass.groupId) NavigationService(_navigator).toNamed(Routes::groupDetailPath(*klass.groupId));
}

QString MyTutoringController::courseHeading(const qm::api::MyTutoringCourseDto& course)
{
    const auto& reference = course.course;
    if (reference && reference->code)
        return *reference->code + QStringLiteral(" · ") + reference->title.value_or(QString());
    if (reference && reference->title) return *reference->title;
    return QStringLiteral("Course");
}

QString MyTutoringController::roleLine(const qm::api::MyTutoringCourseDto& course)
{
    const qint64 led = course.classesLed.value_or(0);
    return (course.rank == QStringLiteral("PRIMARY") ? QStringLiteral("Primary tutor")
                                                     : QStringLiteral("Tutor")) +
            QStringLiteral(" · leads ") + QString::number(led) +
                           QStringLiteral(" ") + (led == 1 ? QStringLiteral("class")
                                                           : QStringLiteral("classes")) +
                                                  QStringLiteral(" · ") + mtcNumber(course.students) +
                                                                 QStringLiteral(" students");
}

QString MyTutoringController::waitingLine(const qm::api::MyTutoringCourseDto& course)
{
    return mtcNumber(course.vettingWaiting) + QStringLiteral(" to vet · ") +
                                                             mtcNumber(course.tutorQuestionsWaiting) +
                                                             QStringLiteral(" @tutor waiting");
}

QString MyTutoringController::classLine(const qm::api::MyTutoringClassDto& klass)
{
    QString line =
        (klass.role == QStringLiteral("LEAD") ? QStringLiteral("You lead") : QStringLiteral("Backup")) +
         QStringLiteral(" · ") + mtcNumber(klass.students) +
                        QStringLiteral(" students · ") + mtcNumber(klass.vettingWaiting) +
                                       QStringLiteral(" to vet");
    const qint64 asked = klass.tutorQuestionsWaiting.value_or(0);
    if (asked >= 1)
        line += QStringLiteral(" · ") + QString::number(asked) + QStringLiteral(" @tutor waiting");
    return line;
}

MyTutoringCardController::MyTutoringCardController(std::shared_ptr<LibraryTutorsService> tutors,
                                                   std::function<bool()> tutorsOn, Navigator* navigator)
    : tutorsOn([read = std::move(tutorsOn)] { return read && read(); }),
      classesLed([this] { return mtcSum(courses(), &qm::api::MyTutoringCourseDto::classesLed); }),
      vettingWaiting([this] { return mtcSum(courses(), &qm::api::MyTutoringCourseDto::vettingWaiting); }),
      tutorQuestionsWaiting(
          [this] { return mtcSum(courses(), &qm::api::MyTutoringCourseDto::tutorQuestionsWaiting); }),
      visible([this] { return this->tutorsOn() && !courses().empty(); }),
      _tutors(std::move(tutors)),
      _navigator(navigator)
{}

void MyTutoringCardController::onInit()
{
    // Loads now with the switch on, and again each time it turns on.
    tutorsOn.value(lifetime(), [this](const bool& on) {
        if (on) launch(load());
    });
}

Job<> MyTutoringCardController::load()
{
    if (!tutorsOn.peek()) co_return;
    try {
        auto read = _tutors->myTutoring(cardPageSize);
        courses.set(co_await std::move(read));
    } catch (...) {
        courses.set({}); // the card hides
    }
}

void MyTutoringCardController::open() const { NavigationService(_navigator).toNamed(Routes::tutoring); }

QString MyTutoringCardController::summaryLine() const
{
    const qint64 led = classesLed();
    return QStringLiteral("You lead ") + QString::number(led) +
        QStringLiteral(" ") + (led == 1 ? QStringLiteral("class") : QStringLiteral("classes")) +
                               QStringLiteral(" · ") + QString::number(vettingWaiting()) +
                                              QStringLiteral(" to vet · ") +
                                                             QString::number(tutorQuestionsWaiting()) +
                                                             QStringLiteral(" @tutor waiting");
}

} // namespace qm
