// The test creation controller over fake calls and a fake clock: the scope preview (what it
// sends with and without the mix switches, the 400 ms count debounce, answers and failures applied
// only while still current, the source fallback), the group rights, the daily options, the two
// creations and their group-aware messages, and the draft handed to the question chooser.
#include "app/core/test_review/daily_tests.h"
#include "app/core/test_review/test_mix.h"
#include "app/features/tests/create/test_create_controller.h"
#include "app/features/tests/create/test_create_pickers.h"
#include "platform/state/clock.h"
#include "qt_printers.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace std::chrono_literals;
using qm::TestCreateController;

qm::api::ApiException coded(int status, const QString& code, const QString& message)
{
    qm::api::RawResponse response;
    response.statusCode = status;
    response.body = QStringLiteral(R"({"code":"%1","message":"%2"})").arg(code, message).toUtf8();
    return qm::api::ApiException(qm::api::ApiExceptionKind::BadResponse, {}, message, response);
}

QCoro::Task<qm::ScopePreview> previewAfter(qm::Clock* clock, std::chrono::milliseconds delay,
                                           qm::ScopePreview answer, bool fail)
{
    if (delay > 0ms) co_await clock->sleep(delay);
    if (fail) throw std::runtime_error("preview down");
    co_return answer;
}
QCoro::Task<QString> idOrFail(QString id, std::exception_ptr failure)
{
    if (failure) std::rethrow_exception(failure);
    co_return id;
}
QCoro::Task<qm::api::GroupDetail> groupTask(qm::api::GroupDetail g) { co_return g; }
QCoro::Task<qm::api::GroupDetail> groupFail()
{
    throw std::runtime_error("group down");
    co_return {};
}

qm::ScopePreview previewOf(qint64 available, std::optional<bool> enough = std::nullopt)
{
    qm::ScopePreview p;
    p.availableQuestions = available;
    p.newForYou = available / 2;
    p.enough = enough;
    p.mix = qm::api::DifficultyMix{};
    p.mix->easy = 1;
    p.mix->medium = 1;
    p.mix->hard = 1;
    return p;
}

qm::api::SourceOption option(const QString& mode, bool offered, std::optional<QString> reason = std::nullopt)
{
    qm::api::SourceOption o;
    o.mode = mode;
    o.offered = offered;
    o.reason = std::move(reason);
    return o;
}

struct CreateRig
{
    qm::FakeClock clock;
    std::map<QString, bool> flags;
    bool flagService = true;
    std::optional<qm::ActiveGroupContext> group;
    qm::api::GroupDetail groupDetail;
    bool groupFails = false;
    std::vector<qm::ScopePreviewQuery> previews;
    // Per call: how long the answer takes and whether it fails.
    std::function<std::chrono::milliseconds(int call)> delay = [](int) { return 0ms; };
    std::function<qm::ScopePreview(const qm::ScopePreviewQuery&)> answer = [](const qm::ScopePreviewQuery&) {
        return previewOf(40);
    };
    std::set<int> failingCalls;
    std::vector<qm::ScopedTestDraft> scoped;
    std::vector<qm::GroupTestDraft> grouped;
    std::exception_ptr createFailure;
    std::vector<QString> opened;
    std::vector<qm::CuratedTestDraft> chooser;
    QDateTime serverNow = QDateTime(QDate(2026, 5, 20), QTime(9, 0), Qt::UTC);
    std::shared_ptr<TestCreateController> c;

    TestCreateController::Deps deps()
    {
        TestCreateController::Deps d;
        d.preview = [this](qm::ScopePreviewQuery q) {
            const int call = int(previews.size());
            previews.push_back(q);
            return previewAfter(&clock, delay(call), answer(q), failingCalls.count(call) > 0);
        };
        d.createScoped = [this](qm::ScopedTestDraft draft) {
            scoped.push_back(draft);
            return idOrFail(QStringLiteral("t-scoped"), createFailure);
        };
        d.createGroup = [this](qm::GroupTestDraft draft) {
            grouped.push_back(draft);
            return idOrFail(QStringLiteral("t-group"), createFailure);
        };
        d.mySpaceId = [] { return idOrFail(QStringLiteral("personal-space"), nullptr); };
        d.getGroup = [this](QString) { return groupFails ? groupFail() : groupTask(groupDetail); };
        d.activeGroup = [this] { return group; };
        if (flagService)
            d.flag = [this](const QString& name) { return flags.count(name) ? flags.at(name) : false; };
        d.serverNow = [this] { return serverNow; };
        d.openTest = [this](const QString& id) { opened.push_back(id); };
        d.openChooser = [this](const qm::CuratedTestDraft& draft) { chooser.push_back(draft); };
        d.clock = &clock;
        return d;
    }

    TestCreateController& open(QVariant arguments = {})
    {
        c = std::make_shared<TestCreateController>(deps(), std::move(arguments));
        c->onInit();
        settle();
        return *c;
    }
    void inGroup(bool canRunDaily = true, bool author = true)
    {
        group = qm::ActiveGroupContext{QStringLiteral("group-space"),
                                                      QStringLiteral("g1"), QStringLiteral("Form 4B")};
        groupDetail.canRunDailyTests = canRunDaily;
        groupDetail.canAuthorQuestions = author;
        groupDetail.courseId = QStringLiteral("course-9");
        groupDetail.courseTitle = QStringLiteral("Physics");
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void scope(const QString& id = QStringLiteral("mod-1"))
    {
        c->setScope(QStringLiteral("MODULE"), id, QStringLiteral("Module: ") + id, QStringLiteral("space-1"));
        settle();
    }
};

TEST(TestCreateController, InitialScopeComesFromTheArgumentsAndRunsOnePreview)
{
    {
        CreateRig rig;
        auto& c =
            rig.open(QVariantMap{{"scopeSpaceId", "space-1"}, {"scopeType", "MODULE"}, {"scopeId", "m1"}});
        EXPECT_EQ(c.scopeLabel.peek(), QStringLiteral("MODULE"));
        EXPECT_EQ(rig.previews.size(), 1u);
        EXPECT_EQ(c.availableQuestions.peek(), 40);
    }
    {
        CreateRig rig;
        auto& c = rig.open(QVariantMap{{"scopeSpaceId", "space-1"}, {"scopeType", "MODULE"}});
        EXPECT_FALSE(c.scopeId.peek());
        EXPECT_TRUE(rig.previews.empty());
    }
}

TEST(TestCreateController, WithBothSwitchesOffTheCountIsNotPreviewedNorSent)
{
    CreateRig rig;
    auto& c = rig.open();
    rig.scope();
    ASSERT_EQ(rig.previews.size(), 1u);
    EXPECT_FALSE(rig.previews[0].count);
    EXPECT_FALSE(rig.previews[0].requested);
    EXPECT_FALSE(rig.previews[0].sourceMode);
    c.count.set(20);
    rig.clock.advance(1s);
    rig.settle();
    EXPECT_EQ(rig.previews.size(), 1u);
    EXPECT_FALSE(c.mix.peek()); // no mix without the mix controls
}

TEST(TestCreateController, WithCountsHiddenTheCountIsPreviewed400msAfterItsLastChange)
{
    CreateRig rig;
    rig.flags[qm::mixswitches::hideQuestionCounts] = true;
    rig.answer = [](const qm::ScopePreviewQuery& q) {
        qm::ScopePreview p;
        p.enough = q.requested.value_or(0) <= 15;
        return p;
    };
    auto& c = rig.open();
    rig.scope();
    ASSERT_EQ(rig.previews.size(), 1u);
    EXPECT_EQ(rig.previews[0].requested, 10);
    EXPECT_EQ(c.enough.peek(), true);
    c.count.set(12);
    rig.clock.advance(300ms);
    c.count.set(20);
    rig.clock.advance(399ms);
    rig.settle();
    EXPECT_EQ(rig.previews.size(), 1u);
    rig.clock.advance(1ms);
    rig.settle();
    ASSERT_EQ(rig.previews.size(), 2u);
    EXPECT_EQ(rig.previews[1].requested, 20);
    EXPECT_EQ(c.enough.peek(), false);
}

TEST(TestCreateController, AnAnswerForAnOlderCountOrScopeIsDropped)
{
    CreateRig rig;
    rig.flags[qm::mixswitches::hideQuestionCounts] = true;
    rig.delay = [](int call) { return call == 1 ? 1000ms : 10ms; };
    rig.answer = [](const qm::ScopePreviewQuery& q) {
        qm::ScopePreview p;
        p.enough = q.requested.value_or(0) == 12; // only the answer for 12 says "enough"
        return p;
    };
    auto& c = rig.open();
    rig.scope();
    rig.clock.advance(10ms);
    rig.settle();
    c.count.set(12);
    rig.clock.advance(400ms); // call 1 (count 12) starts; it takes a second
    rig.settle();
    c.count.set(30);
    rig.clock.advance(400ms); // call 2 (count 30) starts and answers first
    rig.clock.advance(10ms);
    rig.settle();
    ASSERT_EQ(rig.previews.size(), 3u);
    EXPECT_EQ(c.enough.peek(), false);
    rig.clock.advance(1s); // the late answer for 12 arrives: dropped
    rig.settle();
    EXPECT_EQ(c.enough.peek(), false);

    // A late failure for an older scope does not clear the newer scope's preview.
    CreateRig other;
    other.delay = [](int call) { return call == 0 ? 1000ms : 0ms; };
    other.failingCalls = {0};
    auto& c2 = other.open();
    other.scope(QStringLiteral("old"));
    other.scope(QStringLiteral("new"));
    EXPECT_EQ(c2.availableQuestions.peek(), 40);
    other.clock.advance(1s);
    other.settle();
    EXPECT_EQ(c2.availableQuestions.peek(), 40);
}

TEST(TestCreateController, AFailedOrIncompletePreviewClearsItAndTheSources)
{
    CreateRig rig;
    rig.flags[qm::mixswitches::testMixControls] = true;
    rig.answer = [](const qm::ScopePreviewQuery&) {
        qm::ScopePreview p = previewOf(40);
        p.sources = {option(QStringLiteral("TAUGHT"), true)};
        return p;
    };
    auto& c = rig.open();
    rig.scope();
    EXPECT_EQ(c.balancedLine(), QStringLiteral("3 easy, 4 medium, 3 hard"));
    rig.failingCalls = {int(rig.previews.size())};
    c.includeUnvetted.set(true);
    rig.settle();
    EXPECT_FALSE(c.availableQuestions.peek());
    EXPECT_FALSE(c.mix.peek());
    EXPECT_TRUE(c.sources.peek().empty());

    // With a source chosen, the failure also resets it, and that change asks once more.
    c.toggleDifficulty(QStringLiteral("HARD"));
    rig.settle();
    EXPECT_TRUE(c.selectSource(QStringLiteral("TAUGHT")));
    rig.settle();
    const std::size_t before = rig.previews.size();
    rig.failingCalls = {int(before)};
    c.toggleDifficulty(QStringLiteral("HARD"));
    rig.settle();
    EXPECT_EQ(c.sourceMode.peek(), TestCreateController::blend);
    ASSERT_EQ(rig.previews.size(), before + 2);
    EXPECT_EQ(rig.previews.back().sourceMode, TestCreateController::blend);
    EXPECT_EQ(c.availableQuestions.peek(), 40);

    // An incomplete scope clears without asking.
    c.scopeSpaceId.set(std::nullopt);
    c.scopeId.set(QStringLiteral("other"));
    rig.settle();
    EXPECT_EQ(rig.previews.size(), before + 2);
    EXPECT_FALSE(c.availableQuestions.peek());
}

TEST(TestCreateController, SourcesFollowWhatThePreviewOffers)
{
    CreateRig rig;
    rig.flags[qm::mixswitches::testMixControls] = true;
    bool taughtOffered = true;
    rig.answer = [&taughtOffered](const qm::ScopePreviewQuery&) {
        qm::ScopePreview p = previewOf(40);
        p.sources = {
            option(QStringLiteral("TAUGHT"), taughtOffered),
                   option(QStringLiteral("PAST_PAPER"), false, QStringLiteral("Only 3 past questions."))};
        return p;
    };
    auto& c = rig.open();
    rig.scope();
    EXPECT_FALSE(c.selectSource(QStringLiteral("PAST_PAPER")));
    EXPECT_FALSE(c.selectSource(QStringLiteral("SYLLABUS")));
    EXPECT_TRUE(c.selectSource(QStringLiteral("TAUGHT")));
    rig.settle();
    EXPECT_EQ(rig.previews.back().sourceMode, QStringLiteral("TAUGHT"));
    EXPECT_EQ(rig.previews.back().count, 10);
    taughtOffered = false;
    c.toggleDifficulty(QStringLiteral("EASY"));
    rig.settle();
    EXPECT_EQ(c.sourceMode.peek(), TestCreateController::blend); // dropped from the next preview
    EXPECT_TRUE(c.selectSource(QStringLiteral("BLEND")));
}

TEST(TestCreateController, QuestionTypesNeverEmptyAndChooseQuestionsTurnsPerStudentOff)
{
    CreateRig rig;
    auto& c = rig.open();
    c.toggleQuestionType(QStringLiteral("MCQ"));
    EXPECT_EQ(c.questionTypes.peek(), QSet<QString>{QStringLiteral("MCQ")});
    c.toggleQuestionType(QStringLiteral("THEORY"));
    c.toggleQuestionType(QStringLiteral("MCQ"));
    EXPECT_EQ(c.questionTypes.peek(), QSet<QString>{QStringLiteral("THEORY")});
    c.setPerStudent(true);
    c.setChooseQuestions(true);
    EXPECT_FALSE(c.perStudent.peek());
}

TEST(TestCreateController, GroupRightsDailyOptionsAndTheGroupsCourse)
{
    CreateRig rig;
    rig.inGroup();
    rig.flags[qm::dailyTestsFlag] = true;
    rig.flags[QStringLiteral("exam_reserve")] = true;
    auto& c = rig.open();
    c.forGroup.set(true);
    EXPECT_TRUE(c.canRunDailyTests.peek());
    EXPECT_TRUE(c.examRights.peek());
    EXPECT_TRUE(c.dailyAvailable());
    EXPECT_TRUE(c.examAvailable());
    c.exam.set(true);
    c.setPerStudent(true);
    c.setDaily(true);
    EXPECT_TRUE(c.chooseQuestions.peek());
    EXPECT_FALSE(c.perStudent.peek());
    EXPECT_FALSE(c.exam.peek());
    EXPECT_FALSE(c.examAvailable()); // no exam while daily
    EXPECT_TRUE(c.choosesQuestions());
    EXPECT_EQ(c.scopeType.peek(), QStringLiteral("COURSE"));
    EXPECT_EQ(c.scopeId.peek(), QStringLiteral("course-9"));
    EXPECT_EQ(c.scopeLabel.peek(), QStringLiteral("Physics"));
    EXPECT_EQ(c.scopeSpaceId.peek(), QStringLiteral("group-space"));
    c.setDaily(false);
    EXPECT_TRUE(c.chooseQuestions.peek()); // stays as turning it on left it

    CreateRig picked;
    picked.inGroup();
    picked.groupDetail.courseTitle.reset();
    picked.flags[qm::dailyTestsFlag] = true;
    auto& p = picked.open();
    picked.scope();
    p.setDaily(true);
    EXPECT_EQ(p.scopeId.peek(), QStringLiteral("mod-1")); // a picked scope stays
    CreateRig whole;
    whole.inGroup();
    whole.groupDetail.courseTitle.reset();
    whole.flags[qm::dailyTestsFlag] = true;
    auto& w = whole.open();
    w.setDaily(true);
    EXPECT_EQ(w.scopeLabel.peek(), QStringLiteral("Whole course"));
}

TEST(TestCreateController, ASeatForAnotherCourseForcesJustMeAndFailuresWithholdRights)
{
    CreateRig rig;
    rig.inGroup();
    rig.groupDetail.seatForAnotherCourse = true;
    rig.flags[QStringLiteral("exam_reserve")] = true;
    auto& c = rig.open();
    EXPECT_TRUE(c.seatForAnotherCourse.peek());
    EXPECT_FALSE(c.forGroup.peek());

    CreateRig failing;
    failing.inGroup();
    failing.groupFails = true;
    failing.flags[QStringLiteral("exam_reserve")] = true;
    auto& f = failing.open();
    EXPECT_FALSE(f.examRights.peek());
    EXPECT_FALSE(f.canPickSource.peek());
}

TEST(TestCreateController, SharedPercent)
{
    struct Case
    {
        std::optional<qint64> available;
        std::optional<qint64> expected;
    };
    for (const Case& k :
         std::vector<Case>{{40, 25}, {8, 100}, {0, std::nullopt}, {std::nullopt, std::nullopt}, {30, 33}}) {
        CreateRig rig;
        auto& c = rig.open();
        c.perStudent.set(true);
        c.availableQuestions.set(k.available);
        EXPECT_EQ(c.sharedPercent(), k.expected) << k.available.value_or(-1);
    }
}

TEST(TestCreateController, AGroupTestSendsUnseenAsSetWhileThePreviewSendsItOffForPerStudent)
{
    CreateRig rig;
    rig.inGroup();
    rig.flags[QStringLiteral("per_student_papers")] = true;
    auto& c = rig.open();
    c.forGroup.set(true);
    c.excludeAttemptedByMembers.set(true);
    c.setPerStudent(true);
    c.shuffleOptions.set(true);
    c.timeLimitMinutes.set(45);
    rig.scope();
    EXPECT_FALSE(rig.previews.back().excludeAttemptedByMembers);
    c.createTest(std::nullopt, QStringLiteral("Waves"));
    rig.settle();
    ASSERT_EQ(rig.grouped.size(), 1u);
    const auto& g = rig.grouped[0];
    EXPECT_TRUE(g.excludeAttemptedByMembers);
    EXPECT_EQ(g.paperMode, QStringLiteral("PER_STUDENT"));
    EXPECT_TRUE(g.shuffleOptions);
    EXPECT_EQ(g.timeLimitSeconds, 2700);
    EXPECT_EQ(g.spaceId, QStringLiteral("space-1"));
    EXPECT_EQ(rig.opened, std::vector<QString>{QStringLiteral("t-group")});
    EXPECT_TRUE(c.created.peek());
    c.createTest(std::nullopt, QStringLiteral("Waves")); // created once
    rig.settle();
    EXPECT_EQ(rig.grouped.size(), 1u);
}

TEST(TestCreateController, JustMeInAGroupCreatesAScopedTestAndMessagesAreGroupAware)
{
    struct Case
    {
        bool forGroup;
        bool unseen;
        QString code;
        QString message;
        QString expected;
    };
    const QString plain = QStringLiteral("Nobody can set this.");
    const std::vector<Case> cases{
        {true, false, QStringLiteral("NO_COORDINATOR"), plain, TestCreateController::noCoordinatorMessage},
         {false, false, QStringLiteral("NO_COORDINATOR"), plain, plain},
          {true, true,
           QStringLiteral("EMPTY"),
                          QStringLiteral("All ALREADY seen"), TestCreateController::allAttemptedMessage},
           {true, false,
            QStringLiteral("EMPTY"), QStringLiteral("All already seen"), QStringLiteral("All already seen")},
           };
    for (const auto& k : cases) {
        CreateRig rig;
        rig.inGroup();
        rig.createFailure = std::make_exception_ptr(coded(409, k.code, k.message));
        auto& c = rig.open();
        c.forGroup.set(k.forGroup);
        c.excludeAttemptedByMembers.set(k.unseen);
        rig.scope();
        c.createTest(std::nullopt, QStringLiteral("T"));
        rig.settle();
        EXPECT_EQ(rig.grouped.size(), k.forGroup ? 1u : 0u);
        EXPECT_EQ(rig.scoped.size(), k.forGroup ? 0u : 1u);
        EXPECT_EQ(c.error.peek(), k.expected) << k.code.toStdString();
        EXPECT_FALSE(c.creating.peek());
        EXPECT_TRUE(rig.opened.empty());
    }
}

TEST(TestCreateController, CreatingWithoutAScopeAsksForOneAndAPersonalTestTakesMySpace)
{
    CreateRig rig;
    auto& c = rig.open();
    c.createTest(std::nullopt, QString());
    rig.settle();
    EXPECT_EQ(c.error.peek(), TestCreateController::pickScopeMessage);
    EXPECT_TRUE(rig.scoped.empty());
    c.setScope(QStringLiteral("COURSE"), QStringLiteral("c1"), QStringLiteral("Course: Maths"), QString());
    c.createTest(QStringLiteral("notes"), QString()); // the title is sent as typed, even empty
    rig.settle();
    ASSERT_EQ(rig.scoped.size(), 1u);
    EXPECT_EQ(rig.scoped[0].spaceId, QStringLiteral("personal-space"));
    EXPECT_EQ(rig.scoped[0].description, QStringLiteral("notes"));
    EXPECT_FALSE(rig.scoped[0].timeLimitSeconds);
}

TEST(TestCreateController, TheChooserGetsTheDraftAfterTheTitleAndEndTimeChecks)
{
    CreateRig rig;
    rig.inGroup();
    rig.flags[qm::dailyTestsFlag] = true;
    rig.flags[QStringLiteral("per_student_papers")] = true;
    auto& c = rig.open();
    c.forGroup.set(true);
    c.reviewAfterClose.set(true);
    c.shuffleOptions.set(true);
    c.openChooser(std::nullopt, QStringLiteral("x"));
    EXPECT_EQ(c.error.peek(), TestCreateController::pickScopeMessage);
    c.setDaily(true); // scopes the form to the group's course
    c.openChooser(std::nullopt, QStringLiteral("   "));
    EXPECT_EQ(c.error.peek(), TestCreateController::needTitleMessage);
    c.setEndsAt(rig.serverNow); // not later than now on the server
    c.openChooser(std::nullopt, QStringLiteral(" Daily 1 "));
    EXPECT_EQ(c.error.peek(), TestCreateController::endPassedMessage);
    EXPECT_TRUE(rig.chooser.empty());
    c.setEndsAt(std::nullopt);
    EXPECT_EQ(c.error.peek(), TestCreateController::endPassedMessage); // clearing the time keeps it
    c.setEndsAt(rig.serverNow.addDays(2));
    EXPECT_FALSE(c.error.peek());
    c.timeLimitMinutes.set(45);
    c.openChooser(QStringLiteral("d"), QStringLiteral(" Daily 1 "));
    ASSERT_EQ(rig.chooser.size(), 1u);
    const auto& d = rig.chooser[0];
    EXPECT_EQ(d.title, QStringLiteral("Daily 1"));
    EXPECT_TRUE(d.daily);
    EXPECT_EQ(d.timeLimitSeconds, 2700);
    EXPECT_FALSE(d.reviewAfterClose); // never for a daily test
    EXPECT_TRUE(d.shuffleOptions);
    EXPECT_EQ(d.endsAt, qm::api::Instant::fromQDateTime(rig.serverNow.addDays(2)));
    EXPECT_EQ(d.scopeType, QStringLiteral("COURSE"));
    EXPECT_TRUE(d.taughtFirst());
    EXPECT_FALSE(d.testId);
    EXPECT_TRUE(d.chosen.empty());

    c.timeLimitMinutes.set(std::nullopt);
    c.setDaily(false);
    c.openChooser(std::nullopt, QStringLiteral("Plain"));
    ASSERT_EQ(rig.chooser.size(), 2u);
    EXPECT_FALSE(rig.chooser[1].timeLimitSeconds);
    EXPECT_FALSE(rig.chooser[1].daily);
    EXPECT_FALSE(rig.chooser[1].endsAt); // only for a daily test
    EXPECT_TRUE(rig.chooser[1].reviewAfterClose);
}

TEST(TestCreateController, PickingTheScopeAndTheEndTime)
{
    CreateRig rig;
    rig.inGroup();
    auto& c = rig.open();
    c.setScope(QStringLiteral("COURSE"), QStringLiteral("c1"), QStringLiteral("Course: Maths"),
                                                                              QStringLiteral("group-space"));
    std::vector<qm::TestScopePickerInputs> asked;
    c.pickScope([&asked](
                    qm::TestScopePickerInputs inputs) -> QCoro::Task<std::optional<qm::TestScopeSelection>> {
        asked.push_back(inputs);
        return [](qm::TestScopeSelection s) -> QCoro::Task<std::optional<qm::TestScopeSelection>> {
            co_return s;
        }(qm::TestScopeSelection{QStringLiteral("group-space"),
                                                QStringLiteral("SUBTOPIC"),
                                                    QStringLiteral("s1"), QStringLiteral("Subtopic: Vectors"),
                                                                                         std::nullopt});
    });
    rig.settle();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].spaceId, QStringLiteral("personal-space"));
    EXPECT_EQ(asked[0].startIn, QStringLiteral("group-space"));
    EXPECT_EQ(asked[0].startInLabel, QStringLiteral("Form 4B"));
    EXPECT_EQ(asked[0].startInCourseId, QStringLiteral("c1"));
    EXPECT_EQ(c.scopeLabel.peek(), QStringLiteral("Subtopic: Vectors"));

    const QDateTime picked(QDate(2026, 5, 25), QTime(17, 30), Qt::LocalTime);
    c.pickEndsAt([picked](std::optional<QDateTime>) -> QCoro::Task<std::optional<QDateTime>> {
        return [](QDateTime t) -> QCoro::Task<std::optional<QDateTime>> { co_return t; }(picked);
    });
    rig.settle();
    EXPECT_EQ(c.endsAt.peek(), picked);
    c.pickEndsAt([](std::optional<QDateTime>) -> QCoro::Task<std::optional<QDateTime>> {
        return []() -> QCoro::Task<std::optional<QDateTime>> { co_return std::nullopt; }();
    });
    rig.settle();
    EXPECT_EQ(c.endsAt.peek(), picked); // dismissing keeps it
}

TEST(TestCreateController, ThePickersStartAtTodayAtSixOrAtTheInitialTime)
{
    const QDateTime morning(QDate(2026, 5, 20), QTime(9, 0), Qt::LocalTime);
    const QDateTime evening(QDate(2026, 5, 20), QTime(19, 0), Qt::LocalTime);
    EXPECT_EQ(qm::pickDateTimeBase(std::nullopt, morning),
              QDateTime(QDate(2026, 5, 20), QTime(18, 0), Qt::LocalTime));
    EXPECT_EQ(qm::pickDateTimeStartDay(qm::pickDateTimeBase(std::nullopt, evening), evening),
              QDate(2026, 5, 20));
    EXPECT_EQ(qm::pickDateTimeBase(std::nullopt, evening).time(), QTime(18, 0));
    const QDateTime later(QDate(2026, 6, 2), QTime(8, 15), Qt::LocalTime);
    EXPECT_EQ(qm::pickDateTimeStartDay(qm::pickDateTimeBase(later, morning), morning), QDate(2026, 6, 2));
    EXPECT_EQ(qm::pickDateTimeBase(later, morning).time(), QTime(8, 15));
}

} // namespace
