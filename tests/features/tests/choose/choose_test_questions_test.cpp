// The question chooser's controller over fake calls: suggesting a paper, one more and a swap
// (what is sent, what comes back), browsing 50 candidates a page (id-less ones dropped), the
// edits of the paper, the short-paper rules, and creating or saving: what reaches the server's
// body, that a test is created once, and that a failure keeps the page for a retry.
#include "app/core/test_review/test_models.h"
#include "app/features/tests/choose/choose_test_questions_controller.h"
#include "platform/state/clock.h"
#include "qt_printers.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using qm::ChooseTestQuestionsController;
using qm::ChosenQuestion;
using qm::CuratedTestDraft;

qm::api::SuggestedQuestionDto dto(std::optional<QString> id, QString stem = QStringLiteral("Stem"))
{
    qm::api::SuggestedQuestionDto q;
    q.id = std::move(id);
    q.stem = std::move(stem);
    q.questionType = QStringLiteral("MCQ");
    return q;
}

ChosenQuestion chosen(const QString& id) { return *ChosenQuestion::from(dto(id)); }

QCoro::Task<qm::api::QuestionSuggestionsDto> suggestionsTask(qm::api::QuestionSuggestionsDto answer)
{
    co_return answer;
}
QCoro::Task<qm::api::QuestionSuggestionsDto> suggestionsFail()
{
    throw std::runtime_error("offline");
    co_return {};
}
QCoro::Task<qm::DecodedPage<qm::api::SuggestedQuestionDto>>
pageTask(qm::DecodedPage<qm::api::SuggestedQuestionDto> p)
{
    co_return p;
}
QCoro::Task<qm::DecodedPage<qm::api::SuggestedQuestionDto>> pageFail()
{
    throw std::runtime_error("offline");
    co_return {};
}
QCoro::Task<QString> idTask(QString id) { co_return id; }
QCoro::Task<QString> idFail()
{
    throw std::runtime_error("offline");
    co_return {};
}
QCoro::Task<qm::api::TestDetail> detailTask(qm::api::TestDetail d) { co_return d; }

CuratedTestDraft scopedDraft()
{
    CuratedTestDraft d;
    d.spaceId = QStringLiteral("space-1");
    d.scopeType = QStringLiteral("MODULE");
    d.scopeId = QStringLiteral("mod-1");
    d.scopeLabel = QStringLiteral("Module: Algebra");
    d.count = 10;
    d.title = QStringLiteral("Algebra check");
    d.questionTypes = {QStringLiteral("MCQ")};
    d.revealAnswers = true;
    return d;
}

struct ChooserRig
{
    qm::FakeClock clock;
    std::vector<qm::SuggestQuery> suggested;
    std::vector<qm::CandidatesQuery> browsed;
    std::vector<qm::CuratedGroupTestDraft> createdBodies;
    std::vector<std::pair<QString, std::vector<QString>>> replaced;
    std::vector<QString> notices, errors, opened;
    std::vector<qm::api::TestDetail> closedWith;
    std::function<qm::api::QuestionSuggestionsDto(const qm::SuggestQuery&)> answer =
        [](const qm::SuggestQuery& q) {
            qm::api::QuestionSuggestionsDto a;
            std::vector<qm::api::SuggestedQuestionDto> list;
            for (int i = 0; i < q.count; ++i)
                list.push_back(dto(QStringLiteral("q") + QString::number(i + 1)));
            a.questions = list;
            a.available = 40;
            return a;
        };
    bool suggestFails = false;
    std::function<qm::DecodedPage<qm::api::SuggestedQuestionDto>(const qm::CandidatesQuery&)> page;
    bool browseFails = false;
    bool createFails = false;
    std::shared_ptr<ChooseTestQuestionsController> c;

    ChooseTestQuestionsController::Deps deps()
    {
        ChooseTestQuestionsController::Deps d;
        d.suggest = [this](qm::SuggestQuery q) {
            suggested.push_back(q);
            if (suggestFails) return suggestionsFail();
            return suggestionsTask(answer(q));
        };
        d.candidates = [this](qm::CandidatesQuery q) {
            browsed.push_back(q);
            if (browseFails) return pageFail();
            return pageTask(page ? page(q) : qm::DecodedPage<qm::api::SuggestedQuestionDto>{});
        };
        d.createCurated = [this](qm::CuratedGroupTestDraft body) {
            createdBodies.push_back(body);
            if (createFails) return idFail();
            return idTask(QStringLiteral("t-new"));
        };
        d.replaceQuestions = [this](QString id, std::vector<QString> ids) {
            replaced.emplace_back(id, ids);
            qm::api::TestDetail detail;
            detail.id = id;
            return detailTask(detail);
        };
        d.success = [this](const QString& t) { notices.push_back(t); };
        d.error = [this](const QString& t) { errors.push_back(t); };
        d.openCreated = [this](const QString& id) { opened.push_back(id); };
        d.closeWith = [this](const qm::api::TestDetail& detail) { closedWith.push_back(detail); };
        d.clock = &clock;
        return d;
    }

    ChooseTestQuestionsController& open(CuratedTestDraft draft)
    {
        c = std::make_shared<ChooseTestQuestionsController>(std::move(draft), deps());
        c->onInit();
        settle();
        return *c;
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    std::vector<QString> ids() const
    {
        std::vector<QString> out;
        for (const auto& q : c->chosen.peek())
            out.push_back(q.id);
        return out;
    }
};

TEST(ChooseTestQuestions, ANewPaperIsSuggestedWithTheDraftsFilters)
{
    ChooserRig rig;
    CuratedTestDraft draft = scopedDraft();
    draft.exam = true;
    draft.examAlso = true;
    draft.daily = true;
    draft.scopeType = QStringLiteral("COURSE");
    draft.difficulties = {QStringLiteral("HARD")};
    draft.excludeAttemptedByMembers = true;
    auto& c = rig.open(draft);
    ASSERT_EQ(rig.suggested.size(), 1u);
    const auto& q = rig.suggested.front();
    EXPECT_EQ(q.count, 10);
    EXPECT_EQ(q.kind, QStringLiteral("EXAM"));
    EXPECT_EQ(q.examPool, QStringLiteral("ALSO"));
    EXPECT_TRUE(q.taughtFirst); // daily and a whole course
    EXPECT_TRUE(q.leaveOut.empty());
    EXPECT_TRUE(q.excludeAttemptedByMembers);
    EXPECT_EQ(q.difficulties, std::vector<QString>{QStringLiteral("HARD")});
    EXPECT_EQ(c.chosen.peek().size(), 10u);
    EXPECT_EQ(c.available.peek(), 40);
    EXPECT_FALSE(c.suggesting.peek());
}

TEST(ChooseTestQuestions, SuggestionsWithoutAnIdAreDroppedAndAnEmptyAnswerEmptiesThePaper)
{
    ChooserRig rig;
    rig.answer = [](const qm::SuggestQuery&) {
        qm::api::QuestionSuggestionsDto a;
        a.questions = std::vector<qm::api::SuggestedQuestionDto>{dto(QStringLiteral("a")), dto(std::nullopt),
                                                                     dto(QStringLiteral("b"))};
        return a;
    };
    auto& c = rig.open(scopedDraft());
    EXPECT_EQ(rig.ids(), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    rig.answer = [](const qm::SuggestQuery&) { return qm::api::QuestionSuggestionsDto{}; };
    c.suggestAll();
    rig.settle();
    EXPECT_TRUE(c.chosen.peek().empty());
}

TEST(ChooseTestQuestions, AFailedSuggestionShowsItsMessageAndKeepsThePaper)
{
    ChooserRig rig;
    auto& c = rig.open(scopedDraft());
    rig.suggestFails = true;
    c.suggestAll();
    rig.settle();
    EXPECT_EQ(c.chosen.peek().size(), 10u);
    ASSERT_TRUE(c.error.peek());
    EXPECT_FALSE(c.error.peek()->isEmpty());
    EXPECT_FALSE(c.suggesting.peek());
}

TEST(ChooseTestQuestions, OneMoreAndSwapLeaveOutThePaperAndSayWhenNothingIsLeft)
{
    ChooserRig rig;
    rig.answer = [](const qm::SuggestQuery& q) {
        qm::api::QuestionSuggestionsDto a;
        std::vector<qm::api::SuggestedQuestionDto> list;
        if (q.leaveOut.empty())
            list = {dto(QStringLiteral("a")), dto(QStringLiteral("b"))};
        else if (q.leaveOut.size() == 2)
            list = {dto(QStringLiteral("c"))};
        a.questions = list;
        return a;
    };
    auto& c = rig.open(scopedDraft());
    c.swap(1);
    rig.settle();
    EXPECT_EQ(rig.suggested.back().count, 1);
    EXPECT_EQ(rig.suggested.back().leaveOut,
              (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(rig.ids(), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("c")}));

    // The fake offers "c" again: a question already chosen is not added twice.
    c.suggestOneMore();
    rig.settle();
    EXPECT_EQ(rig.suggested.back().leaveOut,
              (std::vector<QString>{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(rig.ids(), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("c")}));
    const auto before = rig.suggested.size();
    c.swap(7); // outside the paper: nothing is asked
    rig.settle();
    EXPECT_EQ(rig.suggested.size(), before);
}

TEST(ChooseTestQuestions, NothingLeftToSuggestIsASuccessNoticeAndChangesNothing)
{
    ChooserRig rig;
    rig.answer = [](const qm::SuggestQuery& q) {
        qm::api::QuestionSuggestionsDto a;
        if (q.leaveOut.empty())
            a.questions = std::vector<qm::api::SuggestedQuestionDto>{dto(QStringLiteral("only"))};
        return a;
    };
    auto& c = rig.open(scopedDraft());
    c.swap(0);
    rig.settle();
    c.suggestOneMore();
    rig.settle();
    EXPECT_EQ(rig.ids(), std::vector<QString>{QStringLiteral("only")});
    EXPECT_EQ(rig.notices, (std::vector<QString>{ChooseTestQuestionsController::nothingToSwap,
                                                 ChooseTestQuestionsController::everyQuestionListed}));
}

TEST(ChooseTestQuestions, BrowsingKeeps49OfAFullPageWithOneIdlessAndOffersNoMore)
{
    ChooserRig rig;
    rig.page = [](const qm::CandidatesQuery& q) {
        qm::DecodedPage<qm::api::SuggestedQuestionDto> page;
        for (int i = 0; i < 50; ++i)
            page.items.push_back(dto(QStringLiteral("p") + QString::number(q.page) +
                                                    QStringLiteral("-") + QString::number(i)));
        if (q.page == 1) page.items[7].id.reset();
        return page;
    };
    CuratedTestDraft draft = scopedDraft();
    draft.exam = true;
    draft.difficulties = {QStringLiteral("EASY")};
    auto& c = rig.open(draft);
    c.loadBrowse();
    rig.settle();
    ASSERT_EQ(rig.browsed.size(), 1u);
    EXPECT_EQ(rig.browsed[0].page, 0);
    EXPECT_EQ(rig.browsed[0].kind, QStringLiteral("EXAM"));
    EXPECT_EQ(rig.browsed[0].examPool, QStringLiteral("ONLY"));
    EXPECT_EQ(c.candidates.peek().size(), 50u);
    EXPECT_TRUE(c.moreCandidates.peek());

    c.loadBrowse(true);
    rig.settle();
    EXPECT_EQ(rig.browsed[1].page, 1);
    EXPECT_EQ(c.candidates.peek().size(), 99u);
    EXPECT_FALSE(c.moreCandidates.peek());

    rig.browseFails = true;
    c.loadBrowse(true);
    rig.settle();
    EXPECT_EQ(c.candidates.peek().size(), 99u);
    EXPECT_EQ(rig.errors.size(), 1u);
    EXPECT_FALSE(c.browsing.peek());
}

TEST(ChooseTestQuestions, EditsOfThePaperIgnoreOutOfRangeIndexesAndDuplicates)
{
    ChooserRig rig;
    CuratedTestDraft draft;
    draft.spaceId = QStringLiteral("space-1");
    draft.testId = QStringLiteral("t1");
    draft.chosen = {chosen(QStringLiteral("a")), chosen(QStringLiteral("b")), chosen(QStringLiteral("c"))};
    auto& c = rig.open(draft);
    EXPECT_TRUE(rig.suggested.empty()); // editing without a scope never suggests
    c.moveUp(0);
    c.moveDown(2);
    c.moveUp(9);
    c.remove(-1);
    c.add(chosen(QStringLiteral("b")));
    EXPECT_EQ(rig.ids(),
              (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    c.moveDown(0);
    EXPECT_EQ(rig.ids(),
              (std::vector<QString>{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    c.moveUp(2);
    c.remove(0);
    EXPECT_EQ(rig.ids(), (std::vector<QString>{QStringLiteral("c"), QStringLiteral("a")}));
    c.removeId(QStringLiteral("a"));
    EXPECT_EQ(rig.ids(), std::vector<QString>{QStringLiteral("c")});
    c.loadBrowse();
    c.suggestOneMore();
    rig.settle();
    EXPECT_TRUE(rig.browsed.empty());
    EXPECT_TRUE(rig.suggested.empty());
    c.clear();
    EXPECT_FALSE(c.canCreate.peek());
}

TEST(ChooseTestQuestions, ShortPaperAndNothingTaught)
{
    struct Case
    {
        bool taughtOnly;
        std::optional<qint64> available;
        std::optional<qint64> shortSize;
        bool nothing;
    };
    const std::vector<Case> cases{
        {true, 0, std::nullopt, true},   {true, 7, 7, false},
        {true, 12, std::nullopt, false}, {true, 10, std::nullopt, false},
        {false, 7, std::nullopt, false}, {true, std::nullopt, std::nullopt, false},
    };
    for (const auto& k : cases) {
        ChooserRig rig;
        rig.answer = [k](const qm::SuggestQuery&) {
            qm::api::QuestionSuggestionsDto a;
            a.available = k.available;
            a.taughtOnly = k.taughtOnly;
            return a;
        };
        auto& c = rig.open(scopedDraft());
        EXPECT_EQ(c.shortPaperSize.peek(), k.shortSize) << k.available.value_or(-1);
        EXPECT_EQ(c.nothingTaught.peek(), k.nothing) << k.available.value_or(-1);
    }
}

TEST(ChooseTestQuestions, StatsLineJoinsTheHistoryThatIsKnown)
{
    ChooserRig rig;
    rig.clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::LocalTime));
    auto& c = rig.open(scopedDraft());
    ChosenQuestion q = chosen(QStringLiteral("x"));
    EXPECT_EQ(c.statsLine(q), std::nullopt);
    q.usedInTests = 1;
    q.firstAttemptCount = 5;
    q.firstAttemptRight = 3;
    EXPECT_EQ(c.statsLine(q), QStringLiteral("Used in 1 test here \u00B7 60% right first time (5 students)"));
    q.taughtOn = qm::api::Date{2026, 3, 9};
    EXPECT_EQ(c.statsLine(q),
              QStringLiteral("Taught yesterday \u00B7 Used in 1 test here \u00B7 60% right first time (5 students)"));
}

// The body the server gets, written the way the test service writes it.
QJsonObject bodyOf(const qm::CuratedGroupTestDraft& draft)
{
    return QJsonDocument::fromJson(qm::curatedGroupTestBody(draft).toJson()).object();
}

TEST(ChooseTestQuestions, CreatingSendsOnlyTheKeysThatApply)
{
    {
        ChooserRig rig;
        CuratedTestDraft draft = scopedDraft();
        draft.examAlso = true; // not an exam: no kind, no pool
        draft.endsAt = qm::api::Instant::fromCivil(2026, 5, 25, 16, 30);
        draft.description = QString();
        auto& c = rig.open(draft);
        c.create();
        rig.settle();
        ASSERT_EQ(rig.createdBodies.size(), 1u);
        const QJsonObject body = bodyOf(rig.createdBodies[0]);
        for (const char* absent : {"kind", "examPool", "daily", "shuffleOptions", "endsAt", "description",
                                   "timeLimitSeconds", "reviewPolicy"})
            EXPECT_FALSE(body.contains(QLatin1String(absent))) << absent;
        EXPECT_EQ(body.value("audience").toString(), QStringLiteral("SPACE"));
        EXPECT_EQ(body.value("questionIds").toArray().size(), 10);
        EXPECT_EQ(body.value("questionIds").toArray().first().toString(), QStringLiteral("q1"));
        EXPECT_EQ(body.value("revealAnswers").toBool(), true);
        EXPECT_EQ(rig.opened, std::vector<QString>{QStringLiteral("t-new")});
    }
    {
        ChooserRig rig;
        CuratedTestDraft draft = scopedDraft();
        draft.exam = true;
        draft.daily = true;
        draft.shuffleOptions = true;
        draft.reviewAfterClose = true;
        draft.timeLimitSeconds = 2700;
        draft.description = QStringLiteral("Week 3");
        draft.endsAt = qm::api::Instant::fromCivil(2026, 5, 25, 16, 30);
        auto& c = rig.open(draft);
        c.create();
        rig.settle();
        ASSERT_EQ(rig.createdBodies.size(), 1u);
        const QJsonObject body = bodyOf(rig.createdBodies[0]);
        EXPECT_EQ(body.value("kind").toString(), QStringLiteral("EXAM"));
        EXPECT_EQ(body.value("examPool").toString(), QStringLiteral("ONLY"));
        EXPECT_EQ(body.value("daily").toBool(), true);
        EXPECT_EQ(body.value("shuffleOptions").toBool(), true);
        EXPECT_EQ(body.value("reviewPolicy").toString(), QStringLiteral("AFTER_CLOSE"));
        EXPECT_EQ(body.value("timeLimitSeconds").toInt(), 2700);
        EXPECT_EQ(body.value("description").toString(), QStringLiteral("Week 3"));
        EXPECT_EQ(QDateTime::fromString(body.value("endsAt").toString(), Qt::ISODateWithMs),
                  QDateTime(QDate(2026, 5, 25), QTime(16, 30), Qt::UTC));
    }
}

TEST(ChooseTestQuestions, ATestIsCreatedOnceAndAFailureCanBeRetried)
{
    ChooserRig rig;
    auto& c = rig.open(scopedDraft());
    rig.createFails = true;
    c.create();
    rig.settle();
    EXPECT_TRUE(c.error.peek());
    EXPECT_TRUE(rig.opened.empty());
    EXPECT_TRUE(c.canCreate.peek());

    rig.createFails = false;
    c.create();
    rig.settle();
    EXPECT_EQ(rig.opened.size(), 1u);
    EXPECT_FALSE(c.error.peek());
    EXPECT_FALSE(c.canCreate.peek()); // the page may still be shown: it cannot create again
    c.create();
    rig.settle();
    EXPECT_EQ(rig.createdBodies.size(), 2u);
    EXPECT_EQ(rig.opened.size(), 1u);
}

TEST(ChooseTestQuestions, EditingSendsOnlyTheChosenIdsAndHandsTheTestBack)
{
    ChooserRig rig;
    CuratedTestDraft draft = scopedDraft();
    draft.testId = QStringLiteral("t1");
    draft.chosen = {chosen(QStringLiteral("a")), chosen(QStringLiteral("b"))};
    auto& c = rig.open(draft);
    EXPECT_TRUE(rig.suggested.empty());
    c.moveDown(0);
    c.create();
    rig.settle();
    ASSERT_EQ(rig.replaced.size(), 1u);
    EXPECT_EQ(rig.replaced[0].first, QStringLiteral("t1"));
    EXPECT_EQ(rig.replaced[0].second, (std::vector<QString>{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_TRUE(rig.createdBodies.empty());
    ASSERT_EQ(rig.closedWith.size(), 1u);
    EXPECT_EQ(rig.closedWith[0].id, QStringLiteral("t1"));
}

} // namespace
