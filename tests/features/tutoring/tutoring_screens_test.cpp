// The tutoring pages over the demo service: my tutoring with its activity summary, the home
// feed's tutoring card and the labels they share.
#include "app/core/organisation/groups/elections_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/shared_ui/my_tutoring_card.h"
#include "app/core/shared_ui/my_tutoring_controller.h"
#include "app/features/home/bindings/home_binding.h"
#include "app/features/tutoring/library_course_label.h"
#include "app/features/tutoring/views/my_tutoring_view.h"
#include "demo_course_facts.h"
#include "demo_time.h"
#include "app/features/tutoring/widgets/activity_summary_card.h"
#include "library_rig.h"
#include "platform/state/binding.h"
#include "quillmere_api_client/api/elections_api.h"
#include "quillmere_api_client/api/groups_api.h"

#include <QVBoxLayout>

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::test::Failure;
using qm::test::FakeRequest;
using qm::test::FakeResponse;

TEST(TutoringLabels, LibraryCourseLabel)
{
    struct Case
    {
        std::optional<qm::api::LibraryCourseReferenceDto> course;
        QString label;
    };
    qm::api::LibraryCourseReferenceDto both;
    both.code = u"PHY-L201"_s;
    both.title = u"Mechanics"_s;
    qm::api::LibraryCourseReferenceDto codeOnly;
    codeOnly.code = u"PHY-L201"_s;
    qm::api::LibraryCourseReferenceDto emptyCode;
    emptyCode.code = QString();
    emptyCode.title = u"Mechanics"_s;
    for (const Case& c :
         {Case{both, u"PHY-L201 · Mechanics"_s}, Case{codeOnly, u"PHY-L201 · Course"_s},
          Case{emptyCode, u"Mechanics"_s}, Case{qm::api::LibraryCourseReferenceDto{}, u"Course"_s},
          Case{std::nullopt, u"Course"_s}})
        EXPECT_EQ(qm::libraryCourseLabel(c.course), c.label);
}

TEST(TutoringLabels, SwitchesAnswerFalseWithoutTheFlagService)
{
    qm::ServiceRegistry empty;
    EXPECT_FALSE(qm::libraryTutorsEnabled(&empty));
    EXPECT_FALSE(qm::tutorActivityEnabled(&empty));
    EXPECT_FALSE(qm::smeDisciplinesEnabled(&empty));
    EXPECT_FALSE(qm::smeVettingByDisciplineEnabled(&empty));
}

TEST(TutoringLabels, ResponseTimesKindsAndWeights)
{
    struct Case
    {
        std::optional<qint64> seconds;
        QString label;
    };
    for (const Case& c :
         {Case{std::nullopt, u"No answers yet"_s}, Case{0, u"0 s"_s}, Case{59, u"59 s"_s},
          Case{60, u"1 min"_s}, Case{3599, u"59 min"_s}, Case{3600, u"1 h"_s}, Case{5400, u"1 h 30 min"_s}})
        EXPECT_EQ(qm::responseTimeLabel(c.seconds), c.label) << c.label.toStdString();
    EXPECT_EQ(qm::activityKindLabel(u"TUTOR_REPLY"_s), u"@tutor answered"_s);
    EXPECT_EQ(qm::activityKindLabel(u"CLASS_LED_DAY"_s), u"Days leading a class"_s);
    EXPECT_EQ(qm::activityKindLabel(u"SOMETHING_NEW"_s), u"Something new"_s) << "a kind not listed, in words";
    EXPECT_EQ(qm::activityKindLabel(std::nullopt), u"Other"_s);
    qm::api::TutorActivityCountDto count;
    count.count = 3;
    EXPECT_EQ(qm::activityWeightNote(count), u"(0 counted)"_s);
    count.weightSum = 3;
    EXPECT_EQ(qm::activityWeightNote(count), QString());
    count.weightSum = 6;
    EXPECT_EQ(qm::activityWeightNote(count), u"(6 counted)"_s);
    EXPECT_EQ(qm::activityMissesLabel(1), u"1 @tutor question waited over a day"_s);
    EXPECT_EQ(qm::activityMissesLabel(std::nullopt), u"0 @tutor questions waited over a day"_s);
}

TEST(TutoringLabels, MyTutoringLines)
{
    qm::api::MyTutoringCourseDto course;
    EXPECT_EQ(qm::MyTutoringController::courseHeading(course), u"Course"_s);
    course.course = qm::api::LibraryCourseReferenceDto{};
    course.course->code = u"PHY-L201"_s;
    EXPECT_EQ(qm::MyTutoringController::courseHeading(course), u"PHY-L201 · "_s);
    course.course->code.reset();
    course.course->title = u"Mechanics"_s;
    EXPECT_EQ(qm::MyTutoringController::courseHeading(course), u"Mechanics"_s);
    EXPECT_EQ(qm::MyTutoringController::roleLine(course), u"Tutor · leads 0 classes · 0 students"_s);
    course.rank = u"PRIMARY"_s;
    course.classesLed = 1;
    course.students = 32;
    EXPECT_EQ(qm::MyTutoringController::roleLine(course), u"Primary tutor · leads 1 class · 32 students"_s);
    course.rank = u"SOMETHING"_s;
    course.classesLed = 2;
    EXPECT_EQ(qm::MyTutoringController::roleLine(course), u"Tutor · leads 2 classes · 32 students"_s);
    EXPECT_EQ(qm::MyTutoringController::waitingLine(course), u"0 to vet · 0 @tutor waiting"_s);
    qm::api::MyTutoringClassDto klass;
    klass.role = u"LEAD"_s;
    klass.students = 20;
    klass.vettingWaiting = 2;
    klass.tutorQuestionsWaiting = 0;
    EXPECT_EQ(qm::MyTutoringController::classLine(klass), u"You lead · 20 students · 2 to vet"_s);
    klass.role.reset();
    klass.tutorQuestionsWaiting = 3;
    EXPECT_EQ(qm::MyTutoringController::classLine(klass),
              u"Backup · 20 students · 2 to vet · 3 @tutor waiting"_s);
}

class TutoringScreens : public qm::test::LibraryScreens
{
protected:
    void SetUp() override
    {
        LibraryScreens::SetUp();
        // A class row opens its course group's page.
        qm::ServiceRegistry& r = screen.registry();
        r.put(std::make_shared<qm::GroupsService>(std::make_shared<qm::api::GroupsApi>(transport)));
        r.put(std::make_shared<qm::ElectionsService>(std::make_shared<qm::api::ElectionsApi>(transport)));
    }
    qm::MyTutoringController& tutoring() { return shownController<qm::MyTutoringView>(); }
};

TEST_F(TutoringScreens, MyTutoringListsTheCoursesWithThisMonth)
{
    ASSERT_TRUE(screen.open(u"/home/tutoring"_s));
    ASSERT_TRUE(screen.waitFor(u"my-tutoring-course-1"_s));
    EXPECT_FALSE(onUnknownLink());
    EXPECT_EQ(screen.text(u"my-tutoring-heading-0"_s), u"PHY-L201 · Mechanics"_s);
    // Sam Staff backs up three classes of Mechanics and leads two; the students are those of the
    // two he leads, as the course's tutor pool counts them. He leads Waves and optics' one class,
    // Physics SS2, where the tutor account backs him up.
    EXPECT_EQ(screen.text(u"my-tutoring-role-0"_s), u"Tutor · leads 2 classes · 75 students"_s);
    EXPECT_EQ(screen.text(u"my-tutoring-role-1"_s), u"Primary tutor · leads 1 class · 19 students"_s);
    ASSERT_TRUE(screen.waitFor(u"my-tutoring-month"_s));
    EXPECT_TRUE(screen.find(u"activity-summary"_s));
    // The period as the server's two days, each year-month-day.
    EXPECT_EQ(screen.text(u"activity-period"_s),
              qm::test::demo::dayFromToday(-30) + u" to "_s + qm::test::demo::dayFromToday(0));
    EXPECT_FALSE(screen.find(u"my-tutoring-empty"_s));
    const auto read = screen.service().requestsTo("GET", "/api/v1/me/tutoring");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].queryValue("size"), "50");
    EXPECT_EQ(read[0].queryValue("page"), "0");
    shots(u"my-tutoring"_s);
    // A class row opens the page of that class's Mechanics group, led by its lead from the pool.
    ASSERT_TRUE(screen.click(u"my-tutoring-class-0-0"_s));
    ASSERT_TRUE(screen.waitFor(u"group-name"_s));
    EXPECT_FALSE(screen.find(u"group-error"_s));
    EXPECT_EQ(screen.text(u"group-name"_s), u"Mechanics"_s);
    EXPECT_EQ(screen.text(u"groupLeadTutor"_s), u"Your tutor: Mr Tunde Bello"_s);
}

TEST_F(TutoringScreens, AFailedActivityReadOnlyHidesTheSummary)
{
    screen.service().failNext("GET", "/api/v1/me/tutoring/activity", Failure::status(500));
    ASSERT_TRUE(screen.open(u"/home/tutoring"_s));
    ASSERT_TRUE(screen.waitFor(u"my-tutoring-course-0"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !tutoring().loading.peek(); }));
    EXPECT_FALSE(screen.find(u"my-tutoring-month"_s));
    EXPECT_FALSE(screen.find(u"my-tutoring-error"_s));
}

TEST_F(TutoringScreens, NoCoursesAndAFailedRead)
{
    screen.service().route("GET", "/api/v1/me/tutoring", [](const FakeRequest&) {
        return FakeResponse::json(200, QJsonObject{{"page", 0}});
    });
    ASSERT_TRUE(screen.open(u"/home/tutoring"_s));
    ASSERT_TRUE(screen.waitFor(u"my-tutoring-empty"_s));
    screen.service().failNext("GET", "/api/v1/me/tutoring",
                              Failure::status(500, "BOOM", "Tutoring is down."));
    tutoring().reload();
    ASSERT_TRUE(screen.waitFor(u"my-tutoring-error"_s));
    EXPECT_EQ(screen.text(u"my-tutoring-error"_s), u"Tutoring is down."_s);
    EXPECT_FALSE(screen.find(u"my-tutoring-empty"_s));
}

class TutoringWithoutActivity : public TutoringScreens
{
protected:
    QJsonObject switches() const override { return QJsonObject{{"library_tutors", false}}; }
};

TEST_F(TutoringWithoutActivity, ThePageNeverAsksForTheActivity)
{
    ASSERT_TRUE(screen.open(u"/home/tutoring"_s));
    ASSERT_TRUE(screen.waitFor(u"my-tutoring-course-0"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !tutoring().loading.peek(); }));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/me/tutoring/activity").size(), 0u);
    EXPECT_FALSE(screen.find(u"my-tutoring-month"_s));
}

TEST_F(TutoringWithoutActivity, TheHomeCardAsksNothingAndDrawsNothing)
{
    auto service = screen.registry().find<qm::LibraryTutorsService>();
    auto card = std::make_shared<qm::MyTutoringCardController>(
        service, [] { return false; }, &screen.navigator());
    card->launch(card->load());
    qm::MyTutoringCard widget(card);
    screen.settle();
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/me/tutoring").size(), 0u);
    EXPECT_FALSE(card->visible.peek());
    EXPECT_TRUE(widget.isHidden());
}

TEST_F(TutoringScreens, TheHomeCardSumsTheCoursesAndHidesOnFailure)
{
    auto service = screen.registry().find<qm::LibraryTutorsService>();
    auto card = std::make_shared<qm::MyTutoringCardController>(
        service, [] { return true; }, &screen.navigator());
    card->launch(card->load());
    ASSERT_TRUE(screen.waitUntil([&] { return card->visible.peek(); }));
    const auto read = screen.service().requestsTo("GET", "/api/v1/me/tutoring");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].queryValue("size"), "20");
    EXPECT_EQ(read[0].queryValue("page"), "0");
    // Two classes of Mechanics and Physics SS2's Waves and optics; the questions waiting for it in
    // the classes it leads: Physics SS2's Waves and optics questions, as the vetters' queue counts
    // them (Physics SS2's Mechanics questions wait for that course's lead), and the "@tutor"
    // questions of every class it is seated in.
    const std::size_t toVet =
        qm::test::demo::physicsWaiting(QString::fromLatin1(qm::test::demo::wavesAndOptics.id)).size();
    EXPECT_EQ(card->summaryLine(), u"You lead 3 classes · %1 to vet · 3 @tutor waiting"_s.arg(toVet));
    // Two courses, one of them leading a class.
    screen.service().route("GET", "/api/v1/me/tutoring", [](const FakeRequest&) {
        return FakeResponse::json(
            200, QJsonObject{{"items", QJsonArray{QJsonObject{{"classesLed", 1}, {"vettingWaiting", 0}},
                                                  QJsonObject{{"classesLed", 0}, {"vettingWaiting", 0}}}}});
    });
    card->launch(card->load());
    ASSERT_TRUE(screen.waitUntil([&] { return card->classesLed.peek() == 1; }));
    EXPECT_EQ(card->summaryLine(), u"You lead 1 class · 0 to vet · 0 @tutor waiting"_s);
    screen.service().failNext("GET", "/api/v1/me/tutoring", Failure::status(500));
    card->launch(card->load());
    ASSERT_TRUE(screen.waitUntil([&] { return !card->visible.peek(); }));
}

// The home feed's binding with a page that shows only the tutoring card it registers.
class TutoringHomeCard : public TutoringScreens
{
protected:
    void openCardPage()
    {
        std::vector<qm::RouteEntry> entries = qm::test::unguardedAppRoutes();
        qm::RouteEntry card;
        card.pattern = u"/test/home-card"_s;
        card.binding = std::make_shared<qm::HomeBinding>();
        card.view = [](const qm::RouteContext& route) -> QWidget* {
            auto* page = new QWidget;
            page->setObjectName(u"home-card-page"_s);
            auto* column = new QVBoxLayout(page);
            column->setContentsMargins(16, 16, 16, 16);
            column->addWidget(new qm::MyTutoringCard(route.findOrNull<qm::MyTutoringCardController>()));
            column->addStretch(1);
            return page;
        };
        entries.push_back(card);
        screen.setRoutes(entries, qm::AppPages::unknownLink());
        ASSERT_TRUE(screen.open(u"/test/home-card"_s));
    }
};

TEST_F(TutoringHomeCard, TheHomeBindingMakesTheCardWhichOpensMyTutoring)
{
    openCardPage();
    ASSERT_TRUE(screen.waitFor(u"home-tutoring"_s));
    shots(u"home-tutoring-card"_s);
    ASSERT_TRUE(screen.click(u"home-tutoring"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return qobject_cast<qm::MyTutoringView*>(screen.page()) != nullptr; }));
}

class TutoringHomeCardOff : public TutoringHomeCard
{
protected:
    QJsonObject switches() const override { return QJsonObject{{"library_tutors", false}}; }
};

TEST_F(TutoringHomeCardOff, NoCardAndNoRequestWithTheSwitchOff)
{
    openCardPage();
    ASSERT_TRUE(screen.waitFor(u"home-card-page"_s));
    screen.settle();
    EXPECT_FALSE(screen.find(u"home-tutoring"_s));
    EXPECT_TRUE(screen.service().requestsTo("GET", "/api/v1/me/tutoring").empty());
}

} // namespace
