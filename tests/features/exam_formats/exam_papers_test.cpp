// The practice papers of a class course: published formats only, question counts and shortage
// warnings, one paper or a full mock, one generation at a time, and who is offered the screen.
#include "app/core/navigation/routes.h"
#include "app/features/exam_formats/controllers/exam_papers_controller.h"
#include "staff_screens_rig.h"

namespace qm::test {

namespace {

class ExamPapers : public StaffScreens
{
protected:
    bool openClass()
    {
        QVariantMap args{{QStringLiteral("spaceId"), QStringLiteral("space-ss3")},
                          {QStringLiteral("courseTitle"), QStringLiteral("Mathematics")}};
        if (!screen.open(Routes::examPapersPath(QStringLiteral("course-class-maths")), args)) return false;
        return screen.waitFor(QStringLiteral("format-fmt-class-senior")) != nullptr;
    }
    std::shared_ptr<ExamPapersController> papers() { return controller<ExamPapersController>(); }
};

TEST_F(ExamPapers, PublishedFormatsAreListedWithTheirPapers)
{
    ASSERT_TRUE(openClass());
    auto c = papers();
    ASSERT_TRUE(screen.waitUntil([&] { return !c->loading.peek(); }));
    EXPECT_EQ(c->formats.peek().size(), 2u) << "the draft is never listed";
    EXPECT_EQ(screen.find(QStringLiteral("format-fmt-class-draft")), nullptr);
    EXPECT_EQ(screen.text(QStringLiteral("format-fmt-class-senior-paper-0-count")),
                          QStringLiteral("46–50 questions · 90 min"));
    EXPECT_EQ(screen.find(QStringLiteral("format-fmt-class-quiz-mock")), nullptr)
              << "one paper: no full mock";
    EXPECT_EQ(screen.text(QStringLiteral("format-fmt-class-senior-mock")),
                          QStringLiteral("Full mock (all 3 papers)"));
    EXPECT_TRUE(screen.find(QStringLiteral("format-fmt-class-senior-paper-2-short")));
    EXPECT_EQ(screen.find(QStringLiteral("format-fmt-class-senior-paper-0-short")), nullptr);
    for (const auto& request :
         screen.service().requestsTo("GET", "/api/v1/exam-formats/:formatId/feasibility"))
        EXPECT_EQ(request.queryValue("spaceId"), "space-ss3");
    EXPECT_FALSE(screen.service().requestsTo("GET", "/api/v1/exam-formats").back().hasQuery("programmeId"));
    shots(QStringLiteral("exam-papers"));
}

TEST_F(ExamPapers, OnePaperOpensItsTestAndAFullMockTellsHowManyWereMade)
{
    ASSERT_TRUE(openClass());
    auto c = papers();
    qm::test::FakeGate generated;
    // Every send is held, a second one too (a connection the client opens again sends it anew),
    // so the shots below always show the generating state.
    screen.service().failAlways("POST", "/api/v1/tests/from-format", Failure::held(generated));
    ASSERT_TRUE(clickEnabled(QStringLiteral("format-fmt-class-quiz-paper-0-practise")));
    ASSERT_TRUE(screen.waitUntil([&] { return c->generating.peek().has_value(); }));
    EXPECT_FALSE(screen.find(QStringLiteral("format-fmt-class-senior-mock"))->isEnabled());
    shots(QStringLiteral("exam-papers-generating"));
    c->launch(c->generate(c->formats.peek().at(1), 1)); // one generation at a time: refused
    generated.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !c->generating.peek().has_value(); }));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentRoute()->path ==
               Routes::testDetailPath(QStringLiteral("test-fmt-class-quiz-p1"));
    }));
    auto made = screen.service().requestsTo("POST", "/api/v1/tests/from-format");
    ASSERT_EQ(made.size(), 1u) << "one generation at a time";
    EXPECT_EQ(made[0].json.object().value("papers").toArray(), (QJsonArray{0}));
    EXPECT_EQ(made[0].json.object().value("mode").toString(), QStringLiteral("BEST_EFFORT"));
    EXPECT_TRUE(noticeText().isEmpty());

    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor(QStringLiteral("format-fmt-class-senior-mock")));
    ASSERT_TRUE(clickEnabled(QStringLiteral("format-fmt-class-senior-mock")));
    ASSERT_TRUE(waitForNotice(QStringLiteral("3 papers made. You'll find them all in your tests.")));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentRoute()->path ==
               Routes::testDetailPath(QStringLiteral("test-fmt-class-senior-p1"));
    }));
    made = screen.service().requestsTo("POST", "/api/v1/tests/from-format");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].json.object().value("papers").toArray(), QJsonArray{});
}

TEST_F(ExamPapers, AFailedListShowsRetry)
{
    screen.service().failNext("GET", "/api/v1/exam-formats",
                              Failure::status(500, "BOOM", "Formats are down."));
    ASSERT_TRUE(screen.open(Routes::examPapersPath(QStringLiteral("course-class-maths"))));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("exam-papers-error")));
    ASSERT_TRUE(clickEnabled(QStringLiteral("action")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("format-fmt-class-senior")));
}

TEST_F(ExamPapers, ASubjectWithoutFormatsSaysSo)
{
    ASSERT_TRUE(screen.open(Routes::examPapersPath(QStringLiteral("course-english"))));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("exam-papers-empty")));
}

} // namespace

} // namespace qm::test
