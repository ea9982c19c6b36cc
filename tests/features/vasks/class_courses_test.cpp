// The courses of a class: the leave sentence (5 of 6 subjects asks for another), shown codes,
// and over the demo's Biology 101: every course state with its tags and controls, a required
// course, leaving after the question, the waiting student's view, the switches off, elections
// without a class id, and the archived courses card opening the archive. Shots under
// shots/spaces/.
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_switches.h"
#include "app/features/vasks/controllers/class_courses_controller.h"
#include "pending_answer.h"
#include "spaces_rig.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace {

using qm::ClassCoursesController;

TEST(ClassCoursesTexts, TheLeaveSentenceAsksForAnotherSubjectWhenShort)
{
    qm::api::LeftClassSubjectDto answer;
    answer.subjectsTaken = 5;
    answer.subjectsRequired = 6;
    EXPECT_EQ(ClassCoursesController::leftMessage(
        QStringLiteral("Genetics"), answer),
        QStringLiteral("You left Genetics. You'll need to pick another subject to make up your 6."));
    answer.subjectsTaken = 6;
    EXPECT_EQ(ClassCoursesController::leftMessage(QStringLiteral("Genetics"), answer),
                                                  QStringLiteral("You left Genetics."));
    EXPECT_EQ(ClassCoursesController::leftMessage(std::nullopt, std::nullopt),
              QStringLiteral("You left the course."));
}

TEST(ClassCoursesTexts, ACodeLikeTheTitleIsNotShown)
{
    qm::api::ClassCourseDto course;
    course.title = QStringLiteral(" Genetics ");
    course.code = QStringLiteral("GENETICS ");
    EXPECT_EQ(ClassCoursesController::codeOf(course), std::nullopt);
    course.code = QStringLiteral(" BIO 102 ");
    EXPECT_EQ(ClassCoursesController::codeOf(course), QStringLiteral("BIO 102"));
}

TEST(ClassCoursesController, ANewerLoadWins)
{
    qm::test::PendingAnswers<std::vector<qm::api::ClassCourseDto>> lists;
    ClassCoursesController::Deps deps;
    deps.spaceId = QStringLiteral("s-1");
    deps.courses = [&lists](QString) { return lists.ask(QStringLiteral("courses")); };
    auto c = std::make_shared<ClassCoursesController>(std::move(deps));
    c->load();
    c->load();
    qm::api::ClassCourseDto newer;
    newer.courseId = QStringLiteral("new");
    lists.answer(1, {newer});
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(c->loading());
    lists.answer(0, {}); // the older load's late answer
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(c->courses().size(), 1u);
    EXPECT_EQ(c->courses().front().courseId, QStringLiteral("new"));
    EXPECT_FALSE(c->loading());
}

class ClassCoursesScreen : public qm::test::SpacesScreens
{
protected:
    void openCourses(QVariantMap arguments = {{QStringLiteral("classId"), QStringLiteral("demo-vask-1")}},
                                              QStringList switches = {qm::switches::classOutline,
                                                                      qm::switches::courseLeave})
    {
        signIn();
        switchesOn(switches);
        ASSERT_TRUE(screen.open(qm::Routes::classCoursesPath(QStringLiteral("demo-vask-1")), arguments));
        ASSERT_TRUE(screen.waitFor("course-course-cells"));
    }
    // SS1 Chemistry's courses as the tutor who runs the class sees them.
    void openRunClassCourses(QVariantMap arguments)
    {
        signIn(qm::test::demoTutorEmail);
        switchesOn({qm::switches::classOutline, qm::switches::courseLeave});
        ASSERT_TRUE(
            screen.open(qm::Routes::classCoursesPath(QStringLiteral("demo-space-class-1")), arguments));
        ASSERT_TRUE(screen.waitFor("course-course-ss1-chem"));
    }
    std::shared_ptr<ClassCoursesController> controller(const QString& spaceId = QStringLiteral("demo-vask-1"))
    {
        return screen.registry().findOrNull<ClassCoursesController>(spaceId);
    }
};

TEST_F(ClassCoursesScreen, EveryCourseShowsWhereTheUserStands)
{
    openCourses();
    EXPECT_TRUE(screen.find("course-required-course-cells"));
    EXPECT_FALSE(screen.find("course-leave-course-cells"));
    EXPECT_TRUE(screen.find("course-leave-course-genetics"));
    EXPECT_TRUE(screen.find("course-enrol-course-ecology"));
    EXPECT_TRUE(screen.find("course-not-enrolled-course-ecology"));
    EXPECT_TRUE(screen.find("course-rejoin-course-botany"));
    EXPECT_FALSE(screen.find("course-not-enrolled-course-botany"));
    EXPECT_TRUE(screen.find("course-rejoin-asked-course-zoology"));
    EXPECT_TRUE(screen.find("course-not-running-course-micro"));
    EXPECT_TRUE(screen.find("course-enrol-course-lab"));
    EXPECT_FALSE(screen.find("course-elections-course-lab")); // the student runs no course
    EXPECT_FALSE(screen.find("course-outline-course-extra")); // not one of the class's subjects
    EXPECT_FALSE(screen.find("course-leave-course-extra"));
    EXPECT_TRUE(screen.find("course-outline-course-cells"));
    EXPECT_EQ(screen.text("course-coordinator-course-cells"), QStringLiteral("Coordinator: Mrs Okafor"));
    EXPECT_EQ(screen.text("course-coordinator-course-genetics"), QStringLiteral("Coordinator: Mrs Okafor"));
    EXPECT_TRUE(screen.find("courses-archived"));
    EXPECT_FALSE(screen.find("course-course-anatomy-24"));
    shots(QStringLiteral("class-courses"));
}

TEST_F(ClassCoursesScreen, TheTutorRunsItsCourseWithItsElectionsSwitch)
{
    openRunClassCourses({{QStringLiteral("classId"), QStringLiteral("demo-space-class-1")}});
    EXPECT_TRUE(screen.find("course-elections-course-ss1-chem"));
    EXPECT_FALSE(screen.find("course-elections-course-ss1-fmaths"));
    EXPECT_EQ(screen.text("course-coordinator-course-ss1-fmaths"), QStringLiteral("Coordinator: Mr Bassey"));
    // A course that names no coordinator of its own is run by the class's.
    EXPECT_EQ(screen.text("course-coordinator-course-ss1-phy"),
              QStringLiteral("Run by the class coordinator"));
    shots(QStringLiteral("class-courses-run"));
}

TEST_F(ClassCoursesScreen, LeavingAsksFirst)
{
    openCourses();
    ASSERT_TRUE(screen.click("course-leave-course-genetics"));
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
    shots(QStringLiteral("class-courses-leave-dialog"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return asked("DELETE", "/api/v1/class-offerings/:spaceId/subjects/:courseId/enrol") == 1u; }));
}

TEST_F(ClassCoursesScreen, AWaitingStudentOnlySeesTheCourses)
{
    openCourses(
        {{QStringLiteral("classId"), QStringLiteral("demo-vask-1")}, {QStringLiteral("waiting"), true}});
    EXPECT_TRUE(screen.find("courses-waiting-note"));
    EXPECT_FALSE(screen.find("course-coordinator-course-cells"));
    EXPECT_FALSE(screen.find("course-enrol-course-ecology"));
    EXPECT_FALSE(screen.find("course-not-enrolled-course-ecology"));
    EXPECT_FALSE(screen.find("course-outline-course-cells"));
    EXPECT_FALSE(screen.find("course-required-course-cells"));
    EXPECT_TRUE(screen.find("course-enrolled-course-cells"));
    shots(QStringLiteral("class-courses-waiting"));
}

TEST_F(ClassCoursesScreen, WithoutTheSwitchesNothingCanBeLeft)
{
    openCourses({{QStringLiteral("classId"), QStringLiteral("demo-vask-1")}}, {});
    EXPECT_FALSE(screen.find("course-leave-course-genetics"));
    EXPECT_FALSE(screen.find("course-required-course-cells"));
    EXPECT_FALSE(screen.find("course-outline-course-cells"));
    EXPECT_EQ(asked("GET", "/api/v1/class-offerings/:spaceId/subjects"), 0u);
}

TEST_F(ClassCoursesScreen, ElectionsNeedTheClassId)
{
    openRunClassCourses(QVariantMap{});
    auto c = controller(QStringLiteral("demo-space-class-1"));
    ASSERT_TRUE(c);
    bool tried = false;
    for (const auto& course : c->courses())
        if (course.courseId == QStringLiteral("course-ss1-chem")) {
            c->setElections(course, true);
            tried = true;
        }
    ASSERT_TRUE(tried);
    screen.settle();
    EXPECT_EQ(asked("PUT", "/api/v1/classes/:classId/groups/:groupId/elections"), 0u);
}

TEST_F(ClassCoursesScreen, TheArchivedCoursesOpenTheirArchive)
{
    openCourses();
    ASSERT_TRUE(screen.click("courses-archived"));
    ASSERT_TRUE(screen.waitFor("archived-space-anatomy-24"));
    EXPECT_EQ(screen.text("archived-subtitle-space-anatomy-24"), QStringLiteral("BIO 090"));
    EXPECT_FALSE(screen.find("archived-open-space-old-2")); // neither enrolled nor run by the user
    shots(QStringLiteral("class-archived-courses"));
}

} // namespace
