// The vetting courses page over the demo service.
#include "app/core/navigation/routes.h"
#include "app/features/vetting_courses/controllers/vetting_courses_controller.h"
#include "platform/state/binding.h"
#include "demo_learning.h"
#include "staff_screens_rig.h"
#include "widgets/qm_button.h"
#include "widgets/qm_status_chip.h"

#include <QLabel>
#include <QLineEdit>

namespace qm::test {

namespace {

const std::string kVctCourses = "/api/v1/questions/vetting-courses";

class VctQueueStandIn : public Binding
{
public:
    void dependencies(const RouteContext&) override {}
};

class VettingCourses : public StaffScreens
{
protected:
    // The vetting queue is a page of its own; here a plain page stands in for it.
    void adjustRoutes(std::vector<RouteEntry>& entries) override
    {
        for (RouteEntry& entry : entries)
            if (entry.pattern == Routes::adminVettingQueue) {
                entry.binding = std::make_shared<VctQueueStandIn>();
                entry.view = [](const RouteContext&) -> QWidget* {
                    auto* page = new QWidget;
                    page->setObjectName(QStringLiteral("queue-stand-in"));
                    return page;
                };
            }
    }
    bool openList()
    {
        if (!screen.open(Routes::vettingCourses)) return false;
        return screen.waitUntil([&] {
            auto c = courses();
            return c && !c->loading.peek() && screen.find(QStringLiteral("vetting-courses-summary"));
        });
    }
    std::shared_ptr<VettingCoursesController> courses() { return controller<VettingCoursesController>(); }
    std::vector<FakeRequest> reads() { return screen.service().requestsTo("GET", kVctCourses); }
    QString chipText(const QString& courseId)
    {
        QWidget* button =
            screen.find(QStringLiteral("vetting-course-") + courseId + QStringLiteral("-checks"));
        auto* chip =
            button ? button->findChild<QMStatusChip*>(QStringLiteral("vetting-course-checks")) : nullptr;
        return chip ? chip->label() : QString();
    }
    static FakeResponse page(int shown, int total, int courses)
    {
        QJsonArray items;
        for (int i = 0; i < shown; ++i)
            items.append(QJsonObject{{"courseId", QStringLiteral("course-p%1").arg(i)},
                                      {"code", QStringLiteral("P %1").arg(i)}, {"title", "Paged"},
                                       {"waiting", 2}, {"classes", 1}});
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"totalElements", total},
                                                   {"totalQuestions", 2 * total},
                                                   {"totalCourses", courses}});
    }
};

class VettingCoursesWithoutChecks : public VettingCourses
{
protected:
    QJsonObject switches() const override { return QJsonObject{{"difficulty_measure", true}}; }
};

TEST_F(VettingCourses, CoursesShowTheirWaitingQuestionsAndDifficultyChecks)
{
    ASSERT_TRUE(openList());
    auto c = courses();
    EXPECT_TRUE(c->checksEnabled);
    EXPECT_EQ(reads().back().queryValue("difficultyChecks"), "INCLUDE");
    // The summary counts the rows it heads (Physics SS2's as many as its queues hold).
    const auto summary = qm::test::demo::demoVettingSummary();
    EXPECT_EQ(screen.text(QStringLiteral("vetting-courses-summary")),
              QStringLiteral("%1 questions in %2 courses").arg(summary.questions).arg(summary.courses));
    EXPECT_EQ(screen.text(QStringLiteral("vetting-courses-checks")),
                          QStringLiteral("12 difficulty checks, counted apart"));
    EXPECT_EQ(chipText(QStringLiteral("course-vc-org")), QStringLiteral("2 difficulty checks"));
    EXPECT_EQ(screen.find(QStringLiteral("vetting-course-course-vc-org-waiting")), nullptr)
              << "0 waiting, 2 checks: no badge";
    EXPECT_EQ(screen.text(QStringLiteral("vetting-course-lib-course-chem-detail")),
                          QStringLiteral("Across 3 classes"));
    EXPECT_EQ(screen.find(QStringLiteral("vetting-course-course-waves-detail")), nullptr);
    EXPECT_EQ(screen.text(QStringLiteral("vetting-course-lib-course-chem-label")),
                          QStringLiteral("CHM 101 · General chemistry"));
    EXPECT_TRUE(screen.find(QStringLiteral("vetting-courses-search")));
    EXPECT_EQ(screen.find(QStringLiteral("vetting-courses-more")), nullptr);
    shots(QStringLiteral("vetting-courses"));
}

TEST_F(VettingCoursesWithoutChecks, NoChecksAreAskedForOrShown)
{
    ASSERT_TRUE(openList());
    auto c = courses();
    EXPECT_FALSE(c->checksEnabled);
    EXPECT_FALSE(reads().back().hasQuery("difficultyChecks"));
    EXPECT_EQ(screen.find(QStringLiteral("vetting-courses-checks")), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("vetting-course-course-vc-alg-checks")), nullptr);
    EXPECT_TRUE(screen.find(QStringLiteral("vetting-course-course-mech-waiting")));
    EXPECT_EQ(screen.find(QStringLiteral("vetting-course-course-vc-org")), nullptr);
}

TEST_F(VettingCourses, TheSearchFieldShowsFromNineCoursesAndWhileItHoldsText)
{
    screen.service().failNext("GET", kVctCourses, Failure::answer(page(8, 8, 8)));
    ASSERT_TRUE(openList());
    auto c = courses();
    EXPECT_EQ(screen.find(QStringLiteral("vetting-courses-search")), nullptr) << "8 courses: no search";
    screen.service().failNext("GET", kVctCourses, Failure::answer(page(9, 9, 9)));
    c->reload();
    ASSERT_TRUE(screen.waitFor(QStringLiteral("vetting-courses-search")));
    screen.service().clearRequests();
    ASSERT_TRUE(screen.type(QStringLiteral("vetting-courses-search"), QStringLiteral(" mth ")));
    advance(350);
    ASSERT_TRUE(screen.waitUntil([&] { return !c->searching.peek(); }));
    ASSERT_EQ(reads().size(), 1u);
    EXPECT_EQ(reads()[0].queryValue("q"), "mth");
    EXPECT_EQ(c->items.peek().size(), 2u);
    EXPECT_TRUE(screen.find(QStringLiteral("vetting-courses-search"))) << "kept while it holds text";
    screen.find<QLineEdit>(QStringLiteral("vetting-courses-search"))->clear();
    screen.settle();
    EXPECT_EQ(screen.find(QStringLiteral("vetting-courses-search")), nullptr) << "the last answer counted 2";
    advance(350);
    ASSERT_TRUE(screen.waitFor(QStringLiteral("vetting-courses-search")));
    EXPECT_FALSE(reads().back().hasQuery("q"));
}

TEST_F(VettingCourses, TheQueueOpensWithItsArgumentsAndComingBackReadsOnceQuietly)
{
    ASSERT_TRUE(openList());
    auto c = courses();
    const auto before = reads().size();
    ASSERT_TRUE(clickEnabled(QStringLiteral("vetting-course-course-vc-org-checks")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("queue-stand-in")));
    QVariantMap args = screen.navigator().currentRoute()->arguments.toMap();
    EXPECT_EQ(args.value(QStringLiteral("vettingCourseId")).toString(), QStringLiteral("course-vc-org"));
    EXPECT_EQ(args.value(QStringLiteral("title")).toString(), QStringLiteral("Vet · CHM 201"));
    EXPECT_EQ(args.value(QStringLiteral("courseLabel")).toString(), QStringLiteral("CHM 201"));
    EXPECT_EQ(args.value(QStringLiteral("difficultyChecks")).toString(), QStringLiteral("ONLY"));
    screen.navigator().back();
    ASSERT_TRUE(screen.waitUntil([&] { return reads().size() == before + 1 && !c->loading.peek(); }));
    EXPECT_TRUE(screen.find(QStringLiteral("vetting-course-course-vc-org"))) << "the rows stay on screen";
    screen.settle();
    EXPECT_EQ(reads().size(), before + 1);

    ASSERT_TRUE(clickEnabled(QStringLiteral("vetting-course-lib-course-chem")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("queue-stand-in")));
    args = screen.navigator().currentRoute()->arguments.toMap();
    EXPECT_FALSE(args.contains(QStringLiteral("difficultyChecks"))) << "the row passes no checks filter";
    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor(QStringLiteral("vetting-course-lib-course-chem")));
}

TEST(VettingCoursesArguments, ABlankCodeAndNoTitleOpenVetCourse)
{
    qm::api::VettingCourseDto course;
    course.courseId = QStringLiteral("c1");
    course.code = QStringLiteral("  ");
    const QVariantMap args = VettingCoursesController::queueArguments(course, true, false);
    EXPECT_EQ(args.value(QStringLiteral("title")).toString(), QStringLiteral("Vet · course"));
    EXPECT_FALSE(args.contains(QStringLiteral("courseLabel")));
    EXPECT_FALSE(args.contains(QStringLiteral("difficultyChecks"))) << "checks off: never ONLY";
    course.title = QStringLiteral("Government");
    EXPECT_EQ(VettingCoursesController::queueArguments(course, false, true)
                  .value(QStringLiteral("title")).toString(), QStringLiteral("Vet · Government"));
    course.classes = 1;
    EXPECT_FALSE(VettingCoursesController::detailOf(course));
    course.classes = 3;
    EXPECT_EQ(VettingCoursesController::detailOf(course), QStringLiteral("Across 3 classes"));
}

TEST_F(VettingCourses, ShowMoreCoursesWaitsWhileATypedSearchIsPending)
{
    screen.service().failNext("GET", kVctCourses, Failure::answer(page(2, 40, 40)));
    ASSERT_TRUE(openList());
    auto c = courses();
    ASSERT_TRUE(screen.waitForEnabled(QStringLiteral("vetting-courses-more")));
    EXPECT_EQ(screen.text(QStringLiteral("vetting-courses-more")), QStringLiteral("Show more courses"));
    ASSERT_TRUE(screen.type(QStringLiteral("vetting-courses-search"), QStringLiteral("p 1")));
    ASSERT_TRUE(c->searching.peek());
    screen.settle();
    auto* more = screen.find<QMButton>(QStringLiteral("vetting-courses-more"));
    ASSERT_TRUE(more);
    EXPECT_FALSE(more->isEnabled()) << "the next page would belong to the list the search replaces";
}

TEST_F(VettingCourses, AFurtherPageThatASearchOvertookIsDroppedWithItsFailure)
{
    screen.service().failNext("GET", kVctCourses, Failure::answer(page(2, 40, 40)));
    ASSERT_TRUE(openList());
    auto c = courses();
    ASSERT_TRUE(screen.waitFor(QStringLiteral("vetting-courses-more")));
    qm::test::FakeGate pageTwo; // the page's failure comes after the search's first page
    screen.service().failNext("GET", kVctCourses, Failure::status(500, "BOOM", "Page two is down.").until(pageTwo));
    ASSERT_TRUE(clickEnabled(QStringLiteral("vetting-courses-more")));
    ASSERT_TRUE(screen.waitUntil([&] { return c->loadingMore.peek(); }));
    ASSERT_TRUE(pageTwo.waitForHeld());
    ASSERT_TRUE(screen.type(QStringLiteral("vetting-courses-search"), QStringLiteral("zzz")));
    EXPECT_TRUE(c->searching.peek());
    advance(350);
    ASSERT_TRUE(screen.waitUntil([&] { return c->items.peek().empty() && !c->searching.peek(); }));
    EXPECT_TRUE(c->loadingMore.peek()) << "the page is still on its way";
    pageTwo.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !c->loadingMore.peek(); }));
    EXPECT_FALSE(c->error.peek()) << "the page belonged to the list before the search";
    ASSERT_TRUE(screen.waitFor(QStringLiteral("vetting-courses-empty")));
    bool found = false;
    for (auto* label : screen.page()->findChildren<QLabel*>())
        if (label->isVisible() &&
            label->text() == QStringLiteral("No course with questions waiting matches that."))
            found = true;
    EXPECT_TRUE(found);
}

TEST_F(VettingCourses, SwitchedOffLeavesAndAFailureWithNothingShownOffersRetry)
{
    screen.service().failNext("GET", kVctCourses, Failure::status(500, "BOOM", "The queue is down."));
    ASSERT_TRUE(screen.open(Routes::vettingCourses));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("vetting-courses-error")));
    ASSERT_TRUE(clickEnabled(QStringLiteral("action")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("vetting-courses-summary")));
    auto c = courses();
    c->search(QStringLiteral("switched off"));
    advance(350);
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.navigator().currentRoute()->path != Routes::vettingCourses; }));
    EXPECT_EQ(noticeText(), QString());
}

} // namespace

} // namespace qm::test
