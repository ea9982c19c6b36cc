#pragma once
// MyTutoringController: "My tutoring" ("/home/tutoring"), the Library courses whose tutor pools
// hold the signed-in user, each with their rank, the classes they lead, their students and
// the work waiting, and the classes that seat them; with "tutor_activity" on, the user's own
// activity summary too. MyTutoringCardController: the home feed's card that sums the same
// figures and opens the page, shown only with "library_tutors" on and at least one course.
//
// A failed course read keeps what was held and shows its sentence; a failed activity read only
// hides the summary. The card hides on any failure.
#include "app/core/preferences/feature_switches.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/my_tutoring_class_dto.h"
#include "quillmere_api_client/model/my_tutoring_course_dto.h"
#include "quillmere_api_client/model/tutor_activity_summary_dto.h"

#include <QString>

#include <functional>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class LibraryTutorsService;
class Navigator;

class MyTutoringController : public Controller
{
    Q_OBJECT
public:
    // `activityOn`: "tutor_activity", read on every ask; a change loads the page again.
    MyTutoringController(std::shared_ptr<LibraryTutorsService> tutors, FeatureSwitch activityOn,
                         Navigator* navigator);

    const FeatureSwitch activityOn;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::MyTutoringCourseDto>> courses{{}};
    Rx<std::optional<qm::api::TutorActivitySummaryDto>> activity{std::nullopt};

    void onInit() override;
    [[nodiscard]] Job<> load();
    void reload() { launch(load()); }
    void openClass(const qm::api::MyTutoringClassDto& klass) const;

    // "PHY-L201 · Mechanics"; the title alone without a code; "Course" without either.
    static QString courseHeading(const qm::api::MyTutoringCourseDto& course);
    // "Primary tutor · leads 1 class · 32 students".
    static QString roleLine(const qm::api::MyTutoringCourseDto& course);
    // "3 to vet · 2 @tutor waiting".
    static QString waitingLine(const qm::api::MyTutoringCourseDto& course);
    // "You lead · 32 students · 3 to vet · 2 @tutor waiting".
    static QString classLine(const qm::api::MyTutoringClassDto& klass);

private:
    std::shared_ptr<LibraryTutorsService> _tutors;
    Navigator* _navigator;
    quint64 _generation = 0;
};

class MyTutoringCardController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 cardPageSize = 20;

    // `tutorsOn`: reads the "library_tutors" switch; read inside the card's bindings, so the
    // card comes (and loads) when the switch turns on and goes when it turns off.
    MyTutoringCardController(std::shared_ptr<LibraryTutorsService> tutors, std::function<bool()> tutorsOn,
                             Navigator* navigator);

    Computed<bool> tutorsOn;

    Rx<std::vector<qm::api::MyTutoringCourseDto>> courses{{}};
    Computed<qint64> classesLed;
    Computed<qint64> vettingWaiting;
    Computed<qint64> tutorQuestionsWaiting;
    Computed<bool> visible;

    void onInit() override;
    [[nodiscard]] Job<> load();
    void open() const;
    // "You lead 1 class · 3 to vet · 2 @tutor waiting".
    QString summaryLine() const;

private:
    std::shared_ptr<LibraryTutorsService> _tutors;
    Navigator* _navigator;
};

} // namespace qm
