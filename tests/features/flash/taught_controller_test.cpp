// The taught-topics controller over answers the test releases by hand: loading and further
// pages, ticks (one at a time, nothing shown before the server agrees), the All topics switch,
// the class topic tests (ten pages at most, the latest read wins, an approve or redraw is never
// overwritten by an older read, the held count never below zero), editing and reviewing a
// paper, and a page closed while it waits.
#include "app/core/navigation/routes.h"
#include "app/core/test_review/curated_test_draft.h"
#include "app/features/flash/taught/controllers/flash_taught_controller.h"
#include "pending_answer.h"
#include "platform/state/registry.h"
#include "qt_printers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using qm::api::FlashAllTopicsDto;
using qm::api::FlashClassTopicTestDto;
using qm::api::FlashClassTopicTestsDto;
using qm::api::FlashTaughtMarkDto;
using qm::api::FlashTaughtOutlineDto;
using qm::api::FlashTaughtSubtopicDto;
using qm::api::FlashTaughtTopicDto;
using qm::api::TestDetail;
using qm::test::PendingAnswers;

QCoro::Task<> taughtCleared() { co_return; }
QCoro::Task<std::optional<QVariant>> taughtChosen(std::optional<QVariant> result) { co_return result; }

FlashTaughtSubtopicDto subtopic(const QString& id, bool taught)
{
    FlashTaughtSubtopicDto s;
    s.subtopicId = id;
    s.title = u"Sub "_s + id;
    s.taught = taught;
    if (taught) {
        s.tickedBy = u"Sam"_s;
        s.tickedAt = qm::api::Instant{1'000'000};
    }
    return s;
}

FlashTaughtTopicDto topic(const QString& id, bool taught, std::vector<FlashTaughtSubtopicDto> subtopics = {})
{
    FlashTaughtTopicDto t;
    t.topicId = id;
    t.title = u"Topic "_s + id;
    t.taught = taught;
    t.subtopics = std::move(subtopics);
    return t;
}

FlashTaughtOutlineDto outline(std::vector<FlashTaughtTopicDto> topics, qint64 totalPages = 1,
                              bool taughtOnly = false)
{
    FlashTaughtOutlineDto o;
    o.items = std::move(topics);
    o.totalPages = totalPages;
    o.taughtOnly = taughtOnly;
    o.anyTicked = true;
    return o;
}

FlashClassTopicTestDto classTest(const QString& topicId, const QString& check)
{
    FlashClassTopicTestDto t;
    t.topicId = topicId;
    t.title = u"Topic "_s + topicId;
    t.status = u"DRAWN"_s;
    t.topicTestId = u"tt-"_s + topicId;
    t.testId = u"test-tt-"_s + topicId;
    t.questionCount = 20;
    t.editable = true;
    t.canEdit = true;
    t.canReview = true;
    if (!check.isEmpty()) t.checkStatus = check;
    return t;
}

FlashClassTopicTestsDto testsPage(std::vector<FlashClassTopicTestDto> items, qint64 held,
                                  qint64 totalPages = 1)
{
    FlashClassTopicTestsDto page;
    page.items = std::move(items);
    page.heldCount = held;
    page.totalPages = totalPages;
    page.statesApply = true;
    page.hasTutor = true;
    return page;
}

FlashTaughtMarkDto mark(bool taught)
{
    FlashTaughtMarkDto m;
    m.taught = taught;
    m.anyTicked = true;
    if (taught) {
        m.tickedBy = u"Sam"_s;
        m.tickedAt = qm::api::Instant{2'000'000};
    }
    return m;
}

struct TaughtOptions
{
    bool states = true;
    bool review = true;
    bool testService = true;
};

// The controller over hand-released answers, in a registry of its own (put starts its load).
class TaughtRig
{
public:
    PendingAnswers<FlashTaughtOutlineDto> outlines;
    PendingAnswers<FlashTaughtMarkDto> marks; // asked as "tick MODULE t1"
    PendingAnswers<FlashAllTopicsDto> switches;
    PendingAnswers<FlashClassTopicTestsDto> tests; // asked as the page number
    PendingAnswers<FlashClassTopicTestDto> redraws, approvals;
    PendingAnswers<TestDetail> papers;
    int clears = 0;
    std::vector<QString> successes, errors;
    std::vector<std::pair<QString, QVariant>> opened;
    std::optional<QVariant> chooserResult;
    ServiceRegistry registry;
    std::shared_ptr<FlashTaughtController> c;

    explicit TaughtRig(TaughtOptions options = {})
    {
        FlashTaughtController::Deps deps;
        deps.spaceId = u"s1"_s;
        deps.title = u"Mechanics"_s;
        deps.statesEnabled = options.states;
        deps.reviewEnabled = options.review;
        auto& calls = deps.calls;
        calls.outline = [this](QString, qint64 page) { return outlines.ask(QString::number(page)); };
        calls.tick = [this](QString, QString type, QString id) {
            return marks.ask(u"tick "_s + type + u" "_s + id);
        };
        calls.untick = [this](QString, QString type, QString id) {
            return marks.ask(u"untick "_s + type + u" "_s + id);
        };
        calls.clear = [this](QString) {
            ++clears;
            return taughtCleared();
        };
        calls.allTopics = [this](QString, bool on) { return switches.ask(on ? u"on"_s : u"off"_s); };
        calls.topicTests = [this](QString, qint64 page) { return tests.ask(QString::number(page)); };
        calls.redraw = [this](QString, QString id) { return redraws.ask(id); };
        calls.approve = [this](QString, QString id) { return approvals.ask(id); };
        if (options.testService) calls.getTest = [this](QString id) { return papers.ask(id); };
        deps.noticeSuccess = [this](const QString& m) { successes.push_back(m); };
        deps.noticeError = [this](const QString& m) { errors.push_back(m); };
        deps.toNamed = [this](const QString& route, const QVariant& arguments) {
            opened.emplace_back(route, arguments);
        };
        deps.toNamedForResult = [this](QString route, QVariant arguments) {
            opened.emplace_back(route, arguments);
            return taughtChosen(chooserResult);
        };
        c = std::make_shared<FlashTaughtController>(std::move(deps));
        registry.put(c);
        settle();
    }
    ~TaughtRig()
    {
        registry.clear();
        c.reset();
        settle(); // a closed controller tells the callers of its actions on the next turn
    }

    void settle()
    {
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Answers the first load: the outline and one page of topic tests.
    void loaded(FlashTaughtOutlineDto o, FlashClassTopicTestsDto t)
    {
        outlines.answer(0, std::move(o));
        settle();
        if (c->statesEnabled) {
            tests.answer(0, std::move(t));
            settle();
        }
    }
    void close() { registry.remove<FlashTaughtController>({}, true); }
};

TEST(FlashTaughtController, LoadsTheOutlineAndTheTopicTestsSideBySide)
{
    TaughtRig rig;
    EXPECT_TRUE(rig.c->loading.peek());
    // Both reads are under way before either answers.
    ASSERT_EQ(rig.outlines.count(), 1u);
    ASSERT_EQ(rig.tests.count(), 1u);
    rig.loaded(outline({topic(u"t1"_s, true), topic(u"t2"_s, false)}),
               testsPage({classTest(u"t1"_s, u"HELD"_s)}, 1));
    EXPECT_FALSE(rig.c->loading.peek());
    EXPECT_EQ(rig.c->topics.peek().size(), 2u);
    EXPECT_EQ(rig.c->heldCount.peek(), 1);
    EXPECT_TRUE(rig.c->topicTestFor(u"t1"_s).has_value());
    EXPECT_FALSE(rig.c->topicTestFor(std::nullopt).has_value());
    EXPECT_TRUE(rig.c->mayCheck());
}

TEST(FlashTaughtController, AFailedLoadKeepsWhatWasShownAndSaysWhy)
{
    TaughtRig rig({.states = false});
    rig.outlines.answer(0, outline({topic(u"t1"_s, true)}));
    rig.settle();
    rig.c->launch(rig.c->load());
    rig.settle();
    rig.outlines.fail(1);
    rig.settle();
    EXPECT_FALSE(rig.c->loading.peek());
    EXPECT_TRUE(rig.c->error.peek().has_value());
    EXPECT_EQ(rig.c->topics.peek().size(), 1u);
    EXPECT_EQ(rig.tests.count(), 0u); // topic states off: no topic tests are read
}

TEST(FlashTaughtController, CountsTickedTopicsOnlyOnceEveryPageIsLoaded)
{
    TaughtRig rig({.states = false});
    rig.outlines.answer(0,
                        outline({topic(u"t1"_s, true), topic(u"t2"_s, false, {subtopic(u"s1"_s, true)})}, 2));
    rig.settle();
    EXPECT_FALSE(rig.c->tickedTopicCount().has_value());
    rig.c->launch(rig.c->loadMore());
    rig.c->launch(rig.c->loadMore()); // a second press while the first runs asks nothing
    rig.settle();
    ASSERT_EQ(rig.outlines.count(), 2u);
    EXPECT_EQ(rig.outlines.asked(1), u"1"_s);
    rig.outlines.answer(1, outline({topic(u"t3"_s, false), topic(u"t4"_s, true)}, 2));
    rig.settle();
    EXPECT_EQ(rig.c->topics.peek().size(), 4u);
    EXPECT_EQ(rig.c->tickedTopicCount(), 3);
    rig.c->launch(rig.c->loadMore()); // the last page is in
    rig.settle();
    EXPECT_EQ(rig.outlines.count(), 2u);
}

TEST(FlashTaughtController, AWholeTopicTickTakesThePlaceOfItsSubtopicTicks)
{
    TaughtRig rig;
    rig.loaded(outline({topic(u"t1"_s, false, {subtopic(u"s1"_s, true), subtopic(u"s2"_s, false)})}),
               testsPage({}, 0));
    rig.c->launch(rig.c->setTopic(rig.c->topics.peek()[0], true));
    rig.settle();
    EXPECT_EQ(rig.c->savingId.peek(), u"t1"_s);
    EXPECT_FALSE(rig.c->topics.peek()[0].taught.value_or(false)); // nothing shows before the answer
    rig.marks.answer(0, mark(true));
    rig.settle();
    EXPECT_EQ(rig.marks.asked(0), u"tick MODULE t1"_s);
    const auto& ticked = rig.c->topics.peek()[0];
    EXPECT_TRUE(ticked.taught.value_or(false));
    EXPECT_EQ(ticked.tickedBy, u"Sam"_s);
    for (const auto& s : *ticked.subtopics) {
        EXPECT_FALSE(s.taught.value_or(true));
        EXPECT_FALSE(s.tickedBy.has_value());
        EXPECT_FALSE(s.tickedAt.has_value());
    }
    EXPECT_EQ(rig.successes, (std::vector<QString>{u"Topic t1 ticked. Its topic test is being drawn."_s}));
    EXPECT_EQ(rig.tests.count(), 2u); // the topic tests are read again
    EXPECT_FALSE(rig.c->savingId.peek().has_value());
}

TEST(FlashTaughtController, UntickingATopicLeavesItsSubtopicsAsTheyWere)
{
    TaughtRig rig;
    rig.loaded(outline({topic(u"t1"_s, true, {subtopic(u"s1"_s, true)})}), testsPage({}, 0));
    rig.c->launch(rig.c->setTopic(rig.c->topics.peek()[0], false));
    rig.settle();
    rig.marks.answer(0, mark(false));
    rig.settle();
    const auto& topicNow = rig.c->topics.peek()[0];
    EXPECT_FALSE(topicNow.taught.value_or(true));
    EXPECT_TRUE((*topicNow.subtopics)[0].taught.value_or(false));
    EXPECT_TRUE(rig.successes.empty()); // no notice for an untick
}

TEST(FlashTaughtController, OneSaveAtATimeAndAFailureChangesNothing)
{
    TaughtRig rig;
    rig.loaded(outline({topic(u"t1"_s, false, {subtopic(u"s1"_s, false)}), topic(u"t2"_s, false)}, 1, true),
               testsPage({}, 0));
    const auto topics = rig.c->topics.peek();
    rig.c->launch(rig.c->setTopic(topics[0], true));
    rig.settle();
    // While the first runs: another tick, a subtopic, clearing and the switch send nothing.
    rig.c->launch(rig.c->setTopic(topics[1], true));
    rig.c->launch(rig.c->setSubtopic(topics[0], (*topics[0].subtopics)[0], true));
    rig.c->launch(rig.c->clearAll());
    rig.c->launch(rig.c->setAllTopics(true));
    rig.settle();
    EXPECT_EQ(rig.marks.count(), 1u);
    EXPECT_EQ(rig.clears, 0);
    EXPECT_EQ(rig.switches.count(), 0u);
    rig.marks.fail(0);
    rig.settle();
    EXPECT_EQ(rig.c->topics.peek(), topics);
    EXPECT_EQ(rig.errors.size(), 1u);
    EXPECT_FALSE(rig.c->savingId.peek().has_value());
}

TEST(FlashTaughtController, ASubtopicTickChangesOnlyThatSubtopicAndDrawsNoTest)
{
    TaughtRig rig;
    rig.loaded(outline({topic(u"t1"_s, false, {subtopic(u"s1"_s, false), subtopic(u"s2"_s, false)})}),
               testsPage({}, 0));
    const auto t = rig.c->topics.peek()[0];
    rig.c->launch(rig.c->setSubtopic(t, (*t.subtopics)[1], true));
    rig.settle();
    rig.marks.answer(0, mark(true));
    rig.settle();
    EXPECT_EQ(rig.marks.asked(0), u"tick SUBTOPIC s2"_s);
    const auto& now = rig.c->topics.peek()[0];
    EXPECT_FALSE(now.taught.value_or(false));
    EXPECT_FALSE((*now.subtopics)[0].taught.value_or(false));
    EXPECT_TRUE((*now.subtopics)[1].taught.value_or(false));
    EXPECT_TRUE(rig.successes.empty());
}

TEST(FlashTaughtController, TheAllTopicsSwitchOnlyForTaughtOnlyClasses)
{
    TaughtRig open({.states = false});
    open.outlines.answer(0, outline({topic(u"t1"_s, false)}, 1, false));
    open.settle();
    open.c->launch(open.c->setAllTopics(true));
    open.settle();
    EXPECT_EQ(open.switches.count(), 0u);

    TaughtRig taughtOnly({.states = false});
    taughtOnly.outlines.answer(0, outline({topic(u"t1"_s, false)}, 1, true));
    taughtOnly.settle();
    taughtOnly.c->launch(taughtOnly.c->setAllTopics(true));
    taughtOnly.settle();
    EXPECT_EQ(taughtOnly.c->savingId.peek(), FlashTaughtController::switchingAllTopics);
    FlashAllTopicsDto answer; // the server names no value: the asked one stands
    answer.switchedBy = u"Sam"_s;
    taughtOnly.switches.answer(0, answer);
    taughtOnly.settle();
    EXPECT_TRUE(taughtOnly.c->allTopics.peek());
    EXPECT_EQ(taughtOnly.c->allTopicsBy.peek(), u"Sam"_s);
    EXPECT_EQ(taughtOnly.successes, (std::vector<QString>{u"All topics are open."_s}));
}

TEST(FlashTaughtController, ReadsAtMostTenPagesOfTopicTestsAndSkipsThoseWithoutATopic)
{
    TaughtRig rig;
    rig.outlines.answer(0, outline({topic(u"t1"_s, true)}));
    rig.settle();
    for (int page = 0; page < 10; ++page) {
        ASSERT_EQ(rig.tests.count(), std::size_t(page + 1));
        FlashClassTopicTestDto loose = classTest(u"x"_s, u"HELD"_s);
        loose.topicId.reset();
        rig.tests.answer(std::size_t(page),
                         testsPage({classTest(u"p"_s + QString::number(page), u"APPROVED"_s), loose}, 2, 12));
        rig.settle();
    }
    EXPECT_EQ(rig.tests.count(), 10u); // the 11th and 12th pages are never asked for
    EXPECT_EQ(rig.c->topicTests.peek().size(), 10);
    EXPECT_FALSE(rig.c->loading.peek());
}

TEST(FlashTaughtController, AFailedTopicTestReadIsQuietAndKeepsWhatWasShown)
{
    TaughtRig rig;
    rig.loaded(outline({topic(u"t1"_s, true)}), testsPage({classTest(u"t1"_s, u"HELD"_s)}, 1));
    rig.c->launch(rig.c->loadTopicTests());
    rig.settle();
    rig.tests.fail(1);
    rig.settle();
    EXPECT_EQ(rig.c->heldCount.peek(), 1);
    EXPECT_EQ(rig.c->topicTests.peek().size(), 1);
    EXPECT_TRUE(rig.errors.empty());
}

TEST(FlashTaughtController, OnlyTheLatestStartedTopicTestReadApplies)
{
    TaughtRig rig;
    rig.loaded(outline({topic(u"t1"_s, true)}), testsPage({classTest(u"t1"_s, u"HELD"_s)}, 1));
    rig.c->launch(rig.c->loadTopicTests()); // read 1
    rig.c->launch(rig.c->loadTopicTests()); // read 2
    rig.settle();
    rig.tests.answer(2, testsPage({classTest(u"t1"_s, u"APPROVED"_s)}, 0));
    rig.settle();
    rig.tests.answer(1, testsPage({classTest(u"t1"_s, u"HELD"_s)}, 1)); // older, later
    rig.settle();
    EXPECT_EQ(rig.c->topicTestFor(u"t1"_s)->checkStatus, u"APPROVED"_s);
    EXPECT_EQ(rig.c->heldCount.peek(), 0);
}

TEST(FlashTaughtController, AnOlderReadNeverOverwritesAnApproveOrARedraw)
{
    for (const bool approve : {true, false}) {
        SCOPED_TRACE(approve ? "approve" : "redraw");
        TaughtRig rig;
        rig.loaded(outline({topic(u"t1"_s, true)}), testsPage({classTest(u"t1"_s, u"HELD"_s)}, 1));
        rig.c->launch(rig.c->loadTopicTests()); // started before the action's answer
        rig.settle();
        const auto held = *rig.c->topicTestFor(u"t1"_s);
        FlashClassTopicTestDto fresh = classTest(u"t1"_s, approve ? u"APPROVED"_s : u"HELD"_s);
        fresh.questionCount = 18;
        if (approve) {
            rig.c->launch(rig.c->approve(held));
            rig.settle();
            rig.approvals.answer(0, fresh);
        } else {
            rig.c->launch(rig.c->redraw(held));
            rig.settle();
            rig.redraws.answer(0, fresh);
        }
        rig.settle();
        ASSERT_EQ(rig.c->topicTestFor(u"t1"_s)->questionCount, 18);
        // The older read answers with the paper as it was: it is dropped, and a fresh read follows.
        rig.tests.answer(1, testsPage({classTest(u"t1"_s, u"HELD"_s)}, 1));
        rig.settle();
        EXPECT_EQ(rig.c->topicTestFor(u"t1"_s)->questionCount, 18);
        EXPECT_EQ(rig.c->heldCount.peek(), approve ? 0 : 1);
        ASSERT_EQ(rig.tests.count(), 3u);
        rig.tests.answer(2, testsPage({fresh}, approve ? 0 : 1));
        rig.settle();
        EXPECT_EQ(rig.c->topicTestFor(u"t1"_s), fresh);
    }
}

TEST(FlashTaughtController, ApprovingLowersTheHeldCountButNeverBelowZero)
{
    struct Case
    {
        const char* name;
        QString before;   // the check status held before
        qint64 held;      // the held count before
        QString answer;   // the server's check status after
        qint64 heldAfter; // the held count after
        QString notice;
    };
    const Case cases[] = {
        {"held to approved", u"HELD"_s, 2, u"APPROVED"_s, 1,
         u"Topic t1's topic test is open to students now."_s},
        {"held but the count says none", u"HELD"_s, 0, u"APPROVED"_s, 0,
         u"Topic t1's topic test is open to students now."_s},
        {"already approved", u"APPROVED"_s, 1, u"APPROVED"_s, 1,
         u"Topic t1's topic test is already open to students."_s},
        {"opened by itself", u"OPENED_UNCHECKED"_s, 1, u"OPENED_UNCHECKED"_s, 1,
         u"Topic t1's topic test is already open to students."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaughtRig rig;
        rig.loaded(outline({topic(u"t1"_s, true)}), testsPage({classTest(u"t1"_s, c.before)}, c.held));
        rig.c->launch(rig.c->approve(*rig.c->topicTestFor(u"t1"_s)));
        rig.settle();
        EXPECT_TRUE(rig.c->busyWithTopicTests());
        rig.approvals.answer(0, classTest(u"t1"_s, c.answer));
        rig.settle();
        EXPECT_EQ(rig.c->heldCount.peek(), c.heldAfter);
        EXPECT_EQ(rig.successes, (std::vector<QString>{c.notice}));
        EXPECT_FALSE(rig.c->approvingId.peek().has_value());
    }
}

TEST(FlashTaughtController, TheServerHeldCountIsNeverShownBelowZero)
{
    TaughtRig rig;
    rig.loaded(outline({topic(u"t1"_s, true)}), testsPage({classTest(u"t1"_s, u"HELD"_s)}, -3));
    EXPECT_EQ(rig.c->heldCount.peek(), 0);
}

TEST(FlashTaughtController, OneTopicTestActionAtATime)
{
    TaughtRig rig;
    rig.loaded(outline({topic(u"t1"_s, true), topic(u"t2"_s, true)}),
               testsPage({classTest(u"t1"_s, u"HELD"_s), classTest(u"t2"_s, u"HELD"_s)}, 2));
    rig.c->launch(rig.c->redraw(*rig.c->topicTestFor(u"t1"_s)));
    rig.settle();
    rig.c->launch(rig.c->approve(*rig.c->topicTestFor(u"t2"_s)));
    rig.c->launch(rig.c->editQuestions(*rig.c->topicTestFor(u"t2"_s)));
    rig.c->launch(rig.c->openReview(*rig.c->topicTestFor(u"t2"_s)));
    rig.settle();
    EXPECT_EQ(rig.approvals.count(), 0u);
    EXPECT_EQ(rig.papers.count(), 0u);
    EXPECT_TRUE(rig.opened.empty());
    // A failed redraw says why and reads the tests again.
    rig.redraws.fail(0);
    rig.settle();
    EXPECT_EQ(rig.errors.size(), 1u);
    EXPECT_EQ(rig.tests.count(), 2u);
    EXPECT_TRUE(rig.c->redrawingId.peek().has_value()); // until that read ends
    rig.tests.answer(1, testsPage({classTest(u"t1"_s, u"HELD"_s), classTest(u"t2"_s, u"HELD"_s)}, 2));
    rig.settle();
    EXPECT_FALSE(rig.c->busyWithTopicTests());
}

TEST(FlashTaughtController, EditingOpensTheChooserOnThePapersQuestions)
{
    TaughtRig rig;
    rig.loaded(outline({topic(u"t1"_s, true)}), testsPage({classTest(u"t1"_s, u"HELD"_s)}, 1));
    TestDetail saved;
    saved.questionCount = 2;
    rig.chooserResult = QVariant::fromValue(saved);
    rig.c->launch(rig.c->editQuestions(*rig.c->topicTestFor(u"t1"_s)));
    rig.settle();
    EXPECT_EQ(rig.c->editingTestId.peek(), u"test-tt-t1"_s);
    TestDetail paper;
    paper.title = u""_s;
    paper.questions.emplace();
    for (const char* id : {"q1", "", "q2"}) {
        qm::api::TestQuestionDto entry;
        if (*id) {
            qm::api::QuestionDetail question;
            question.id = QString::fromLatin1(id);
            question.stem = u"Stem "_s + QString::fromLatin1(id);
            question.difficulty = qm::api::QuestionDetailDifficultyEnum::HARD;
            entry.question = question;
        }
        paper.questions->push_back(entry);
    }
    rig.papers.answer(0, paper);
    rig.settle();
    ASSERT_EQ(rig.opened.size(), 1u);
    EXPECT_EQ(rig.opened[0].first, Routes::chooseTestQuestions);
    const auto draft = rig.opened[0].second.value<CuratedTestDraft>();
    EXPECT_EQ(draft.spaceId, u"s1"_s);
    EXPECT_EQ(draft.scopeType, u"MODULE"_s);
    EXPECT_EQ(draft.scopeId, u"t1"_s);
    EXPECT_EQ(draft.title, u"Topic t1 topic test"_s);
    EXPECT_EQ(draft.testId, u"test-tt-t1"_s);
    EXPECT_EQ(draft.count, 1);
    EXPECT_TRUE(draft.revealAnswers);
    EXPECT_FALSE(draft.daily);
    EXPECT_EQ(draft.questionTypes, (std::vector<QString>{u"MCQ"_s}));
    ASSERT_EQ(draft.chosen.size(), 2u);
    EXPECT_EQ(draft.chosen[1].id, u"q2"_s);
    EXPECT_EQ(draft.chosen[1].difficulty, u"HARD"_s);
    EXPECT_EQ(rig.successes, (std::vector<QString>{u"The topic test is saved: 2 questions."_s}));
    EXPECT_EQ(rig.tests.count(), 2u);
}

TEST(FlashTaughtController, EditingIsOfferedOnlyForAPaperNobodyHasSat)
{
    struct Case
    {
        const char* name;
        bool editable, canEdit, states, testService;
        bool offered;
    };
    const Case cases[] = {
        {"open to change", true, true, true, true, true},
        {"students have sat it", false, true, true, true, false},
        {"not the tutor", true, false, true, true, false},
        {"topic states off", true, true, false, true, false},
        {"no test service", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaughtRig rig({.states = c.states, .testService = c.testService});
        FlashClassTopicTestDto test = classTest(u"t1"_s, u"APPROVED"_s);
        test.editable = c.editable;
        test.canEdit = c.canEdit;
        EXPECT_EQ(rig.c->canEditQuestions(test), c.offered);
        rig.c->launch(rig.c->editQuestions(test));
        rig.settle();
        EXPECT_EQ(rig.papers.count(), c.offered ? 1u : 0u);
    }
}

TEST(FlashTaughtController, APageClosedWhileItWaitsDoesNothingMore)
{
    {
        SCOPED_TRACE("the paper is being fetched");
        TaughtRig rig;
        rig.loaded(outline({topic(u"t1"_s, true)}), testsPage({classTest(u"t1"_s, u"HELD"_s)}, 1));
        rig.c->launch(rig.c->editQuestions(*rig.c->topicTestFor(u"t1"_s)));
        rig.settle();
        rig.close();
        rig.papers.fail(0);
        rig.settle();
        EXPECT_TRUE(rig.errors.empty());
        EXPECT_TRUE(rig.opened.empty());
        EXPECT_EQ(rig.tests.count(), 1u);
    }
    {
        SCOPED_TRACE("a tick is being saved");
        TaughtRig rig;
        rig.loaded(outline({topic(u"t1"_s, false)}), testsPage({}, 0));
        rig.c->launch(rig.c->setTopic(rig.c->topics.peek()[0], true));
        rig.settle();
        rig.close();
        rig.marks.answer(0, mark(true));
        rig.settle();
        EXPECT_TRUE(rig.successes.empty());
        EXPECT_FALSE(rig.c->topics.peek()[0].taught.value_or(false));
    }
}

TEST(FlashTaughtController, TheReviewOpensWithTheTestAndTheCourseTitleThenReloads)
{
    TaughtRig rig;
    rig.loaded(outline({topic(u"t1"_s, true)}), testsPage({classTest(u"t1"_s, u"HELD"_s)}, 1));
    const auto test = *rig.c->topicTestFor(u"t1"_s);
    rig.c->launch(rig.c->openReview(test));
    rig.settle();
    ASSERT_EQ(rig.opened.size(), 1u);
    EXPECT_EQ(rig.opened[0].first, Routes::topicTestReviewPath(u"s1"_s, u"tt-t1"_s));
    const QVariantMap arguments = rig.opened[0].second.toMap();
    EXPECT_EQ(arguments.value(u"test"_s).value<FlashClassTopicTestDto>(), test);
    EXPECT_EQ(arguments.value(u"courseTitle"_s).toString(), u"Mechanics"_s);
    EXPECT_EQ(rig.tests.count(), 2u);

    TaughtRig off({.review = false});
    off.loaded(outline({topic(u"t1"_s, true)}), testsPage({classTest(u"t1"_s, u"HELD"_s)}, 1));
    EXPECT_FALSE(off.c->canOpenReview(*off.c->topicTestFor(u"t1"_s)));
}

TEST(FlashTaughtController, ResultsOpenTheClassTestResultsOfThePaper)
{
    TaughtRig rig;
    rig.c->openResults(classTest(u"t1"_s, u"APPROVED"_s));
    ASSERT_EQ(rig.opened.size(), 1u);
    EXPECT_EQ(rig.opened[0].first, u"/home/analytics/class-test/test-tt-t1"_s);
    const QVariantMap arguments = rig.opened[0].second.toMap();
    EXPECT_EQ(arguments.value(u"title"_s).toString(), u"Topic t1 topic test"_s);
    EXPECT_EQ(arguments.value(u"spaceLabel"_s).toString(), u"Mechanics"_s);
}

TEST(FlashTaughtController, AnActionFromAbovePagesRunsToItsEndInThisControllersJobs)
{
    TaughtRig rig;
    rig.loaded(outline({topic(u"t1"_s, true)}), testsPage({classTest(u"t1"_s, u"HELD"_s)}, 1));
    bool done = false;
    auto run = [](std::shared_ptr<FlashTaughtController> c, FlashClassTopicTestDto test,
                  bool* flag) -> QCoro::Task<> {
        co_await c->approveFromAbove(std::move(test));
        *flag = true;
    };
    auto waiting = run(rig.c, *rig.c->topicTestFor(u"t1"_s), &done);
    rig.settle();
    EXPECT_FALSE(done);
    rig.approvals.answer(0, classTest(u"t1"_s, u"APPROVED"_s));
    rig.settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(rig.c->heldCount.peek(), 0);

    // Once this controller has closed, the wait ends at once.
    bool after = false;
    rig.close();
    auto closed = run(rig.c, *rig.c->topicTestFor(u"t1"_s), &after);
    rig.settle();
    EXPECT_TRUE(after);
    EXPECT_EQ(rig.approvals.count(), 1u);
}

} // namespace
} // namespace qm
