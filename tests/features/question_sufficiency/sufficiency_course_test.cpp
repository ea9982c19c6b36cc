// One course's question sufficiency over the demo service: its key figures and still-needed
// line, the demo's Physics courses' reasons, topics read once, points a page at a time, reads
// that a refresh overtook, the title and the switched-off answer.
#include "app/core/navigation/routes.h"
#include "app/features/question_sufficiency/controllers/sufficiency_course_controller.h"
#include "demo_course_facts.h"
#include "staff_screens_rig.h"

#include <QLabel>

#include <algorithm>

namespace qm::test {

namespace {

const QString kSctCourse = QStringLiteral("course-sf-01"); // PHY 101 Classical mechanics
const QString kSctTopic = QStringLiteral("course-sf-01-kin");
const QString kSctSubtopic = QStringLiteral("course-sf-01-kin-st1");

class SufficiencyCourse : public StaffScreens
{
protected:
    bool openCourse(const QString& title = QStringLiteral("PHY 101"))
    {
        if (!screen.open(Routes::adminSufficiencyCoursePath(kSctCourse),
                         QVariantMap{{QStringLiteral("title"), title}}))
            return false;
        return screen.waitFor(QStringLiteral("sufficiency-kpis")) != nullptr;
    }
    std::shared_ptr<SufficiencyCourseController> course()
    {
        return controller<SufficiencyCourseController>();
    }
    std::size_t topicReads()
    {
        return screen.service()
            .requestsTo("GET", "/api/v1/admin/sufficiency/courses/:courseId/topics/:moduleId")
            .size();
    }
    std::vector<FakeRequest> pointReads()
    {
        return screen.service().requestsTo(
            "GET", "/api/v1/admin/sufficiency/courses/:courseId/subtopics/:subtopicId/points");
    }
};

TEST_F(SufficiencyCourse, KeyFiguresTopicsAndPointsAPageAtATime)
{
    ASSERT_TRUE(openCourse());
    auto c = course();
    EXPECT_EQ(c->title(), QStringLiteral("PHY 101 · Classical mechanics"));
    EXPECT_EQ(c->perPoint(), 12);
    EXPECT_TRUE(screen.text(
        QStringLiteral("sufficiency-still-needed")).startsWith(QStringLiteral("Still needed: 13 easy")));
    EXPECT_TRUE(screen.text(QStringLiteral("sufficiency-still-needed"))
                                .endsWith(QStringLiteral(". Tap a topic to see its subtopics.")));
    EXPECT_TRUE(screen.find(QStringLiteral("sufficiency-kpi-vetted")));

    ASSERT_TRUE(clickShown(QStringLiteral("sufficiency-topic-") + kSctTopic + QStringLiteral("-header")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("sufficiency-subtopic-") + kSctSubtopic));
    ASSERT_TRUE(clickShown(QStringLiteral("sufficiency-subtopic-") + kSctSubtopic));
    const QString more = QStringLiteral("sufficiency-more-points-") + kSctSubtopic;
    ASSERT_TRUE(screen.waitFor(more));
    EXPECT_EQ(screen.text(more), QStringLiteral("Show more points (20 of 45)"));
    EXPECT_EQ(pointReads().back().queryValue("page"), "0");
    shots(QStringLiteral("sufficiency-course-points"));
    ASSERT_TRUE(clickShown(more));
    ASSERT_TRUE(screen.waitUntil([&] { return c->points.peek().value(kSctSubtopic).size() == 40u; }));
    EXPECT_EQ(pointReads().back().queryValue("page"), "1");
    ASSERT_TRUE(clickShown(more));
    ASSERT_TRUE(screen.waitUntil([&] { return c->points.peek().value(kSctSubtopic).size() == 45u; }));
    EXPECT_EQ(pointReads().back().queryValue("page"), "2");
    screen.settle();
    EXPECT_EQ(screen.find(more), nullptr);

    // Closing and opening the topic again reads nothing more.
    c->toggleTopic(c->detail.peek()->topics->front());
    c->toggleTopic(c->detail.peek()->topics->front());
    screen.settle();
    EXPECT_EQ(topicReads(), 1u);
}

TEST_F(SufficiencyCourse, ATopicReadThatARefreshOvertookChangesNothing)
{
    ASSERT_TRUE(openCourse());
    auto c = course();
    qm::test::FakeGate topic;
    screen.service().failNext("GET", "/api/v1/admin/sufficiency/courses/:courseId/topics/:moduleId",
                              Failure::held(topic));
    c->toggleTopic(c->detail.peek()->topics->front());
    ASSERT_TRUE(topic.waitForHeld());
    screen.service().clearRequests();
    c->reload();
    ASSERT_TRUE(screen.service().waitForRequestTo("GET", "/api/v1/admin/sufficiency/courses/:courseId"));
    ASSERT_TRUE(screen.waitUntil([&] { return !c->loading.peek(); }));
    EXPECT_TRUE(c->openTopics.peek().isEmpty()) << "a good refresh closes every tile";
    topic.open(); // the topic's answer comes in after the refresh
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; }));
    EXPECT_TRUE(c->topicDetails.peek().isEmpty());
    EXPECT_TRUE(c->topicsLoading.peek().isEmpty());
    // Opening it again starts a read of its own.
    c->toggleTopic(c->detail.peek()->topics->front());
    ASSERT_TRUE(screen.waitUntil([&] { return c->topicDetails.peek().contains(kSctTopic); }));
}

TEST_F(SufficiencyCourse, AFailedRefreshKeepsTheFiguresAndSaysSo)
{
    ASSERT_TRUE(openCourse());
    auto c = course();
    screen.service().failNext("GET", "/api/v1/admin/sufficiency/courses/:courseId",
                              Failure::status(500, "BOOM", "The figures are down."));
    c->reload();
    ASSERT_TRUE(screen.waitFor(QStringLiteral("sufficiency-refresh-error")));
    EXPECT_EQ(screen.text(QStringLiteral("sufficiency-refresh-error")),
                          QStringLiteral("Could not work it out again: The figures are down."));
    EXPECT_TRUE(screen.find(QStringLiteral("sufficiency-kpis")));
}

// The demo's Physics SS2 courses, measured from their points: each gives as its reason the
// lowest of its three figures, and its "Questions" figure counts its bank.
TEST_F(SufficiencyCourse, APhysicsCourseGivesItsLowestFigureAsItsReason)
{
    for (const char* id : {demo::mechanics.id, demo::wavesAndOptics.id}) {
        SCOPED_TRACE(id);
        const QString courseId = QString::fromLatin1(id);
        ASSERT_TRUE(screen.open(Routes::adminSufficiencyCoursePath(courseId)));
        std::shared_ptr<SufficiencyCourseController> c;
        ASSERT_TRUE(screen.waitUntil([&] {
            c = course();
            if (!c || !c->detail.peek() || !c->detail.peek()->course) return false;
            return c->detail.peek()->course->courseId == courseId &&
                   screen.find(QStringLiteral("sufficiency-kpi-score")) != nullptr;
        }));
        const qm::api::CourseSufficiencyDto figures = *c->detail.peek()->course;
        const qint64 q = figures.quantityPct.value_or(0);
        const qint64 d = figures.difficultyPct.value_or(0);
        const qint64 v = figures.vettedPct.value_or(0);
        QString reason = QStringLiteral("Short on vetting");
        if (q <= std::min(d, v))
            reason = QStringLiteral("Short on questions");
        else if (d <= v)
            reason = QStringLiteral("Short on difficulty mix");
        QStringList said;
        for (auto* label : screen.find(QStringLiteral("sufficiency-kpi-score"))->findChildren<QLabel*>())
            said << label->text();
        EXPECT_TRUE(said.contains(reason))
            << said.join(u" | ").toStdString() << " against " << q << "/" << d << "/" << v;
        EXPECT_EQ(figures.counted.value_or(0), demo::corpusOf(*demo::physicsCourse(courseId)).questions);
    }
}

TEST_F(SufficiencyCourse, TheTitleArgumentShowsUntilTheCourseIsRead)
{
    screen.service().failNext("GET", "/api/v1/admin/sufficiency/courses/:courseId",
                              Failure::status(500, "BOOM", "The figures are down."));
    ASSERT_TRUE(screen.open(Routes::adminSufficiencyCoursePath(kSctCourse),
                            QVariantMap{{QStringLiteral("title"), QStringLiteral(" PHY 101 ")}}));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("sufficiency-course-error")));
    EXPECT_EQ(course()->title(), QStringLiteral("PHY 101"));
    screen.navigator().replaceAll(Routes::adminSufficiencyCoursePath(QStringLiteral("course-switched-off")));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentRoute()->path !=
               Routes::adminSufficiencyCoursePath(QStringLiteral("course-switched-off"));
    }));
}

} // namespace

} // namespace qm::test
