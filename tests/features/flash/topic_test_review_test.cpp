// The topic test review: its wording, its controller's rules and actions over hand-released
// answers (the taught-topics page beneath acts; without it the review only reads), and the page
// over the demo service opened from the taught-topics page (shots under shots/flash/).
#include "taught_screen_rig.h"

#include "app/core/markdown/markdown_asset_image.h"
#include "app/features/flash/taught/controllers/flash_taught_controller.h"
#include "app/features/flash/taught/controllers/topic_test_review_controller.h"
#include "app/features/flash/taught/topic_test_review_text.h"
#include "app/features/flash/taught/widgets/taught_widgets.h"
#include "pending_answer.h"
#include "widgets/qm_button.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using qm::api::FlashClassTopicTestDto;
using qm::api::FlashClassTopicTestsDto;
using qm::api::FlashTopicTestReviewDto;
using qm::api::FlashTopicTestReviewPlacementDto;
using qm::api::FlashTopicTestReviewSubtopicDto;
using qm::api::FlashTopicTestReviewSummaryDto;
using qm::test::PendingAnswers;

// --- Wording ------------------------------------------------------------------------------------

TEST(TopicTestReviewText, TheStateLine)
{
    struct Case
    {
        const char* name;
        std::optional<qint64> count;
        int questions; // -1: no list
        std::optional<QString> check;
        std::optional<bool> editable;
        QString line;
    };
    const Case cases[] = {
        {"counted by the server", 10, 3, u"HELD"_s, true, u"10 questions · waiting for your approval"_s},
        {"held wins over sat", 1, -1, u"HELD"_s, false, u"1 question · waiting for your approval"_s},
        {"counts its questions", std::nullopt, 3, u"APPROVED"_s, false,
         u"3 questions · students have sat it"_s},
        {"neither: zero", std::nullopt, -1, std::nullopt, std::nullopt, u"0 questions · open to students"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlashTopicTestReviewDto review;
        review.questionCount = c.count;
        if (c.questions >= 0) review.questions.emplace(std::size_t(c.questions));
        review.checkStatus = c.check;
        review.editable = c.editable;
        EXPECT_EQ(reviewStateLine(review), c.line);
    }
}

TEST(TopicTestReviewText, TheHeaderLine)
{
    FlashTopicTestReviewDto review;
    review.courseCode = u"   "_s; // spaces fall back to the course title
    review.courseTitle = u"Mechanics"_s;
    review.topicTitle = u"Forces"_s;
    EXPECT_EQ(reviewHeaderLine(review, std::nullopt, u"Given"_s), u"Mechanics · Forces"_s);
    review.courseCode = u" PHY 201 "_s;
    EXPECT_EQ(reviewHeaderLine(review, std::nullopt, std::nullopt), u"PHY 201 · Forces"_s);
    FlashClassTopicTestDto handed;
    handed.title = u"Handed topic"_s;
    EXPECT_EQ(reviewHeaderLine(std::nullopt, handed, u"Given course"_s), u"Given course · Handed topic"_s);
    EXPECT_EQ(reviewHeaderLine(std::nullopt, std::nullopt, std::nullopt), QString());
}

TEST(TopicTestReviewText, TheSummaryLines)
{
    FlashTopicTestReviewDto review;
    review.summary.emplace();
    EXPECT_FALSE(reviewElsewhereLine(review).has_value());
    review.summary->elsewhere = 1;
    review.summary->topicOnly = 4;
    EXPECT_EQ(reviewElsewhereLine(review), u"1 question is filed outside this topic."_s);
    EXPECT_EQ(reviewTopicOnlyLine(review),
              u"4 questions are filed on the topic itself, under no subtopic."_s);

    const auto empty = [](const char* title, std::optional<qint64> total) {
        FlashTopicTestReviewSubtopicDto s;
        s.title = QString::fromLatin1(title);
        s.total = total;
        return s;
    };
    review.summary->subtopics = std::vector<FlashTopicTestReviewSubtopicDto>{
        empty(" A ", 0), empty("Full", 3), empty("B", std::nullopt), empty("  ", 0), empty("C", 0)};
    EXPECT_EQ(reviewEmptySubtopics(review), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(reviewEmptyLine(review, false), u"No question on A, B or C."_s);
    EXPECT_EQ(reviewEmptyLine(review, true), u"No question on A, B or C. Change questions to add some."_s);
    review.summary->subtopics = std::vector<FlashTopicTestReviewSubtopicDto>{empty("Friction", 0)};
    EXPECT_EQ(reviewEmptyLine(review, false), u"No question on Friction."_s);
    review.summary->subtopics = std::vector<FlashTopicTestReviewSubtopicDto>{empty("Full", 2)};
    EXPECT_FALSE(reviewEmptyLine(review, true).has_value());
}

TEST(TopicTestReviewText, ThePlacementLabel)
{
    FlashTopicTestReviewPlacementDto here;
    here.topicTitle = u" Forces "_s;
    here.inThisTopic = true;
    EXPECT_EQ(reviewPlacementLabel(here), u"Forces"_s); // nothing else: the topic's own title
    here.subtopicTitle = u"Friction"_s;
    here.pointTitle = u" Static "_s;
    EXPECT_EQ(reviewPlacementLabel(here), u"Friction › Static"_s);
    FlashTopicTestReviewPlacementDto elsewhere;
    elsewhere.topicTitle = u"Motion"_s;
    elsewhere.subtopicTitle = u"Acceleration"_s;
    EXPECT_EQ(reviewPlacementLabel(elsewhere), u"Motion › Acceleration"_s);
    EXPECT_EQ(reviewPlacementLabel({}), QString());
    EXPECT_EQ(reviewDifficultyLabel(u"EASY"_s), u"Easy"_s);
    EXPECT_EQ(reviewDifficultyLabel(u"HARD"_s), u"Hard"_s);
    EXPECT_EQ(reviewDifficultyLabel(std::nullopt), u"Medium"_s);
}

// --- The controller -----------------------------------------------------------------------------

QCoro::Task<qm::api::FlashTaughtOutlineDto> reviewOutline() { co_return qm::api::FlashTaughtOutlineDto{}; }
QCoro::Task<qm::api::FlashTaughtMarkDto> reviewMark() { co_return qm::api::FlashTaughtMarkDto{}; }
QCoro::Task<> reviewNothing() { co_return; }
QCoro::Task<qm::api::FlashAllTopicsDto> reviewSwitch() { co_return qm::api::FlashAllTopicsDto{}; }
QCoro::Task<qm::api::TestDetail> reviewPaper() { co_return qm::api::TestDetail{}; }
QCoro::Task<std::optional<QVariant>> reviewNoResult() { co_return std::nullopt; }

FlashClassTopicTestDto reviewHeld()
{
    FlashClassTopicTestDto t;
    t.topicId = u"t1"_s;
    t.title = u"Forces"_s;
    t.status = u"DRAWN"_s;
    t.topicTestId = u"tt-t1"_s;
    t.testId = u"test-tt-t1"_s;
    t.checkStatus = u"HELD"_s;
    t.editable = true;
    t.canEdit = true;
    return t;
}

FlashTopicTestReviewDto reviewOf(const QString& check, bool editable = true)
{
    FlashTopicTestReviewDto r;
    r.topicTestId = u"tt-t1"_s;
    r.checkStatus = check;
    r.canApprove = check == u"HELD"_s;
    r.editable = editable;
    r.questionCount = 10;
    return r;
}

// The review with (or without) a taught-topics controller beneath it, over hand-released answers.
class ReviewRig
{
public:
    PendingAnswers<FlashTopicTestReviewDto> reviews;
    PendingAnswers<FlashClassTopicTestsDto> tests;
    PendingAnswers<FlashClassTopicTestDto> approvals;
    std::vector<QString> errors, taughtNotices;
    int chooserOpened = 0;
    ServiceRegistry registry;
    std::shared_ptr<FlashTaughtController> taught;
    std::shared_ptr<TopicTestReviewController> c;

    explicit ReviewRig(bool withTaught, bool testService = true)
    {
        if (withTaught) {
            FlashTaughtController::Deps deps;
            deps.spaceId = u"s1"_s;
            deps.statesEnabled = true;
            deps.reviewEnabled = true;
            deps.calls.outline = [](QString, qint64) { return reviewOutline(); };
            deps.calls.tick = deps.calls.untick = [](QString, QString, QString) { return reviewMark(); };
            deps.calls.clear = [](QString) { return reviewNothing(); };
            deps.calls.allTopics = [](QString, bool) { return reviewSwitch(); };
            deps.calls.topicTests = [this](QString, qint64 page) { return tests.ask(QString::number(page)); };
            deps.calls.redraw =
                deps.calls.approve = [this](QString, QString id) { return approvals.ask(id); };
            if (testService) deps.calls.getTest = [](QString) { return reviewPaper(); };
            deps.noticeSuccess = deps.noticeError = [this](const QString& m) { taughtNotices.push_back(m); };
            deps.toNamedForResult = [this](QString, QVariant) {
                ++chooserOpened;
                return reviewNoResult();
            };
            taught = std::make_shared<FlashTaughtController>(std::move(deps));
            registry.put(taught, u"s1"_s);
            settle();
            FlashClassTopicTestsDto page;
            page.items = std::vector<FlashClassTopicTestDto>{reviewHeld()};
            page.heldCount = 1;
            tests.answer(0, page);
            settle();
        }
        TopicTestReviewController::Deps deps;
        deps.spaceId = u"s1"_s;
        deps.topicTestId = u"tt-t1"_s;
        deps.test = reviewHeld();
        deps.courseTitle = u"Mechanics"_s;
        deps.taught = taught;
        deps.fetch = [this](QString, QString id) { return reviews.ask(id); };
        deps.noticeError = [this](const QString& m) { errors.push_back(m); };
        c = std::make_shared<TopicTestReviewController>(std::move(deps));
        registry.put(c, u"tt-t1"_s);
        settle();
    }
    ~ReviewRig() { registry.clear(); }

    void settle()
    {
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
};

TEST(TopicTestReviewController, AFailedFirstLoadShowsItsMessageAndALaterOneANotice)
{
    ReviewRig rig(false);
    EXPECT_TRUE(rig.c->loading.peek());
    rig.reviews.fail(0);
    rig.settle();
    EXPECT_FALSE(rig.c->loading.peek());
    EXPECT_TRUE(rig.c->error.peek().has_value());
    rig.c->launch(rig.c->load());
    rig.settle();
    EXPECT_TRUE(rig.c->loading.peek());
    EXPECT_FALSE(rig.c->error.peek().has_value());
    rig.reviews.answer(1, reviewOf(u"HELD"_s));
    rig.settle();
    ASSERT_TRUE(rig.c->review.peek().has_value());
    rig.c->launch(rig.c->load());
    rig.settle();
    EXPECT_FALSE(rig.c->loading.peek()); // a shown review stays on screen while it reloads
    rig.reviews.fail(2);
    rig.settle();
    EXPECT_TRUE(rig.c->review.peek().has_value());
    EXPECT_FALSE(rig.c->error.peek().has_value());
    EXPECT_EQ(rig.errors.size(), 1u);
}

TEST(TopicTestReviewController, WithoutTheTaughtPageTheReviewOnlyReads)
{
    ReviewRig rig(false);
    rig.reviews.answer(0, reviewOf(u"HELD"_s));
    rig.settle();
    EXPECT_FALSE(rig.c->canApprove());
    EXPECT_FALSE(rig.c->canChangeQuestions());
    rig.c->launch(rig.c->approve());
    rig.settle();
    EXPECT_FALSE(rig.c->acting.peek().has_value());
    EXPECT_EQ(rig.reviews.count(), 1u);
}

TEST(TopicTestReviewController, TheRulesFollowTheReviewAndTheTaughtPage)
{
    struct Case
    {
        const char* what;
        bool testService;
        QString check;
        bool editable;
        bool canApprove;
        bool canChangeQuestions;
    };
    const Case cases[] = {
        {"a held paper", true, u"HELD"_s, true, true, true},
        {"a sat, approved paper", true, u"APPROVED"_s, false, false, false},
        {"no test service", false, u"HELD"_s, true, true, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        ReviewRig rig(true, each.testService);
        rig.reviews.answer(0, reviewOf(each.check, each.editable));
        rig.settle();
        EXPECT_EQ(rig.c->canApprove(), each.canApprove);
        EXPECT_EQ(rig.c->canChangeQuestions(), each.canChangeQuestions);
    }

    ReviewRig rig(true);
    rig.reviews.answer(0, reviewOf(u"HELD"_s));
    rig.settle();
    EXPECT_EQ(rig.c->test(), reviewHeld());
}

TEST(TopicTestReviewController, ApprovingGoesThroughTheTaughtPageThenReloads)
{
    ReviewRig rig(true);
    rig.reviews.answer(0, reviewOf(u"HELD"_s));
    rig.settle();
    rig.c->launch(rig.c->approve());
    rig.c->launch(rig.c->changeQuestions()); // one action at a time
    rig.settle();
    EXPECT_EQ(rig.c->acting.peek(), TopicTestReviewController::approving);
    EXPECT_EQ(rig.chooserOpened, 0);
    ASSERT_EQ(rig.approvals.count(), 1u);
    FlashClassTopicTestDto approved = reviewHeld();
    approved.checkStatus = u"APPROVED"_s;
    rig.approvals.answer(0, approved);
    rig.settle();
    EXPECT_FALSE(rig.c->acting.peek().has_value());
    EXPECT_EQ(rig.taught->heldCount.peek(), 0);
    EXPECT_EQ(rig.taughtNotices, (std::vector<QString>{u"Forces's topic test is open to students now."_s}));
    // The review reads the paper again; it now holds the taught page's copy of the test.
    ASSERT_EQ(rig.reviews.count(), 2u);
    EXPECT_EQ(rig.c->test()->checkStatus, u"APPROVED"_s);
    rig.reviews.answer(1, reviewOf(u"APPROVED"_s));
    rig.settle();
    EXPECT_FALSE(rig.c->canApprove());
}

TEST(TopicTestReviewController, ClosingTheReviewMidwayNeverLeavesTheTaughtPageBusy)
{
    ReviewRig rig(true);
    rig.reviews.answer(0, reviewOf(u"HELD"_s));
    rig.settle();
    rig.c->launch(rig.c->approve());
    rig.settle();
    ASSERT_TRUE(rig.taught->busyWithTopicTests());
    rig.registry.remove<TopicTestReviewController>(u"tt-t1"_s, true);
    FlashClassTopicTestDto approved = reviewHeld();
    approved.checkStatus = u"APPROVED"_s;
    rig.approvals.answer(0, approved);
    rig.settle();
    EXPECT_FALSE(rig.taught->busyWithTopicTests());
    EXPECT_EQ(rig.taught->topicTestFor(u"t1"_s)->checkStatus, u"APPROVED"_s);
    EXPECT_EQ(rig.reviews.count(), 1u); // the closed review reads nothing more
}

// --- The page -----------------------------------------------------------------------------------

class TopicTestReviewScreen : public ::testing::Test
{
protected:
    void scrollToEnd(taughttest::TaughtScreenRig& rig)
    {
        auto* body = rig.screen.find<QScrollArea>(u"review-body"_s);
        ASSERT_TRUE(body);
        rig.screen.settle();
        body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
        rig.screen.settle();
    }
};

TEST_F(TopicTestReviewScreen, OpenedFromTheTaughtPageItShowsThePaper)
{
    taughttest::TaughtScreenRig rig;
    ASSERT_TRUE(rig.openTaught());
    auto& s = rig.screen;
    ASSERT_TRUE(s.waitFor(u"taught-review-topic-forces"_s));
    ASSERT_TRUE(s.click(u"taught-review-topic-forces"_s));
    ASSERT_TRUE(s.waitFor(u"review-summary"_s));
    auto* header = s.find<TaughtElidedLabel>(u"review-header-line"_s);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->fullText(), u"PHY 201 · Forces and Newton's laws"_s);
    // Checked and open, nobody has sat it: it may still change, and there is nothing to approve.
    EXPECT_EQ(s.text(u"review-state-line"_s), u"20 questions · open to students"_s);
    EXPECT_TRUE(s.find(u"review-difficulty-counts"_s));
    // Every subtopic has questions on the paper (the friction question among them).
    EXPECT_TRUE(s.find(u"review-subtopic-sub-friction"_s));
    EXPECT_FALSE(s.find(u"review-empty-line"_s));
    EXPECT_TRUE(s.find(u"review-question-0"_s));
    EXPECT_TRUE(s.find(u"review-correct-q-forces-1-a"_s));
    EXPECT_TRUE(s.find(u"review-explanation-1"_s));
    EXPECT_FALSE(s.find(u"review-explanation-2"_s)); // the second question has no explanation
    EXPECT_TRUE(s.find(u"review-change"_s));
    EXPECT_FALSE(s.find(u"review-approve"_s));
    // The shots show the two figures drawn.
    ASSERT_TRUE(s.waitUntil([&] {
        const auto figures = s.page()->findChildren<qm::MarkdownAssetImage*>();
        const auto drawn = [](const qm::MarkdownAssetImage* f) {
            return f->state() == qm::MarkdownAssetImage::State::shown;
        };
        return figures.size() >= 2 && std::all_of(figures.begin(), figures.end(), drawn);
    }));
    rig.screen.shotSet(u"flash/topic-test-review"_s);
    ASSERT_TRUE(s.click(u"review-explanation-3"_s));
    scrollToEnd(rig);
    rig.screen.shotSet(u"flash/topic-test-review-end"_s);
    // Closing the review takes the taught page back, which reads its topic tests again.
    const auto listed = [&] { return s.service().requestsTo("GET", "/api/v1/flash/taught/:spaceId/topic-tests").size(); };
    const std::size_t before = listed();
    s.navigator().back();
    ASSERT_TRUE(s.waitUntil([&] { return listed() > before; }));
    ASSERT_TRUE(s.waitFor(u"taught-review-topic-forces"_s));
}

TEST_F(TopicTestReviewScreen, AHeldPaperIsApprovedFromItsReview)
{
    taughttest::TaughtScreenRig rig;
    ASSERT_TRUE(rig.openTaught());
    auto& s = rig.screen;
    ASSERT_TRUE(s.waitFor(u"taught-review-topic-energy"_s));
    ASSERT_TRUE(s.click(u"taught-review-topic-energy"_s));
    ASSERT_TRUE(s.waitFor(u"review-summary"_s));
    // A thin topic's paper holds every question the topic has in practice: Work and energy's 9 but
    // the one held back for exams.
    EXPECT_EQ(s.text(u"review-state-line"_s), u"8 questions · waiting for your approval"_s);
    EXPECT_TRUE(s.find(u"review-change"_s));
    ASSERT_TRUE(s.find(u"review-approve"_s));
    rig.screen.shotSet(u"flash/topic-test-review-held"_s);

    ASSERT_TRUE(s.click(u"review-approve"_s));
    ASSERT_TRUE(
        s.waitUntil([&] { return s.text(u"review-state-line"_s) == u"8 questions · open to students"_s; }));
    EXPECT_TRUE(s.waitUntil([&] { return !s.find(u"review-approve"_s); }));
    // Back on the taught page, the same state shows.
    s.navigator().back();
    ASSERT_TRUE(s.waitFor(u"taught-counts-topic-energy"_s));
    EXPECT_FALSE(s.find(u"taught-approve-topic-energy"_s));
    EXPECT_FALSE(s.find(u"taught-held-summary"_s));
}

TEST_F(TopicTestReviewScreen, OpenedOnItsOwnItOnlyReads)
{
    taughttest::TaughtScreenRig rig;
    auto& s = rig.screen;
    ASSERT_TRUE(s.open(Routes::topicTestReviewPath(test::flashdemo::kFlashSpacePhysics, u"tt-forces"_s)));
    ASSERT_TRUE(s.waitFor(u"review-summary"_s));
    EXPECT_FALSE(s.find(u"review-approve"_s));
    EXPECT_FALSE(s.find(u"review-change"_s));
    EXPECT_FALSE(s.find(u"review-bottom-bar"_s));
}

TEST_F(TopicTestReviewScreen, AFailedLoadShowsRetry)
{
    taughttest::TaughtScreenRig rig;
    auto& s = rig.screen;
    s.service().failNext("GET", "/api/v1/flash/taught/:spaceId/topic-tests/:topicTestId/review",
                         test::Failure::status(500, "BOOM", "The paper is not here."));
    ASSERT_TRUE(s.open(Routes::topicTestReviewPath(test::flashdemo::kFlashSpacePhysics, u"tt-forces"_s)));
    ASSERT_TRUE(s.waitFor(u"review-error"_s));
    rig.screen.shotSet(u"flash/topic-test-review-error"_s);
}

} // namespace
} // namespace qm
