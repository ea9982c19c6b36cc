// Corpus browse and coverage over the demo: the corpus line with its "short of" tail, the points
// line, the count line, a question row's tags and the empty list's two texts, drilling in and
// jumping back (the newest load wins), the filters, and the coverage rows shortest first with
// their summary, floor and reserve lines.
#include "app/features/question_bank/controllers/question_bank_list_controller.h"
#include "app/features/question_bank/controllers/question_browse_controller.h"
#include "app/features/question_bank/controllers/question_coverage_controller.h"
#include "question_bank_rig.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QScrollArea>
#include <QScrollBar>

#include <atomic>

namespace qm::test {

namespace {

CorpusNode node(CorpusLevel level, std::optional<qint64> questions, qint64 vetted, qint64 reserved,
                qint64 points, qint64 atFloor, qint64 shortfall = 0)
{
    CorpusNode n;
    n.level = level;
    n.id = QStringLiteral("n");
    n.corpus.questionCount = questions;
    n.corpus.vettedCount = vetted;
    NodeCoverage coverage;
    coverage.knowledgePointCount = points;
    coverage.knowledgePointsAtFloor = atFloor;
    coverage.reservedCount = reserved;
    coverage.shortfall = shortfall;
    n.corpus.coverage = coverage;
    return n;
}

const QString kBrowse = QStringLiteral("/home/space/space-phy-ss2/course/course-mech/questions");

QJsonObject summary(const QString& id, const char* origin, const char* vetting)
{
    return QJsonObject{{"id", id},
                       {"stem", QString(QStringLiteral("Stem of ") + id)}, {"origin", origin},
                        {"vettingStatus", vetting}, {"questionType", "MCQ"}, {"difficulty", "EASY"},
                        {"status", "ACTIVE"}};
}

// The questions of the topic "Kinematics" as the demo's outline counts them: 40, of
// which 30 are vetted, each worded as a real question.
QJsonArray motionQuestions(const QString& topic)
{
    const char* stems[] = {
        "A cyclist covers %1 m in %2 s. What is her average speed?",
        "A car speeds up from rest to %1 m/s in %2 s. What is its acceleration?",
        "A runner goes %1 m east and then %2 m west. What is her displacement?",
        "A ball is dropped from %1 m. How long does it take to fall %2 m?",
        "A train slows from %1 m/s to rest in %2 s. How far does it travel while braking?",
        "Is a speed of %1 m/s for %2 s enough to cross a 100 m bridge?",
        "A lift rises %1 m in %2 s at a steady speed. What is its velocity?",
        "A velocity-time graph is a straight line from %1 m/s to %2 m/s. What does its slope give?",
    };
    QJsonArray items;
    for (int i = 0; i < 40; ++i) {
        const QString stem = QString::fromLatin1(stems[i % 8]).arg(10 + 5 * (i / 8)).arg(2 + i % 5);
        QJsonObject q = summary(topic + QStringLiteral("-%1").arg(i + 1), i % 3 == 0 ? "USER_AUTHORED" : "AI_GENERATED",
                                i < 30 ? "SME_APPROVED" : "UNVETTED");
        q.insert("stem", stem);
        q.insert("difficulty", i % 3 == 0 ? "EASY" : (i % 3 == 1 ? "MEDIUM" : "HARD"));
        items.append(q);
    }
    return items;
}

} // namespace

class QuestionBankBrowse : public QuestionBankScreens
{
protected:
    QuestionBrowseController* controller()
    {
        return screen.registry().find<QuestionBrowseController>().get();
    }
    std::shared_ptr<QuestionBrowseController> bare(std::optional<qint64> minimum)
    {
        QuestionBrowseController::Deps deps;
        auto c = std::make_shared<QuestionBrowseController>(std::move(deps),
                                                            QStringLiteral("s"), QStringLiteral("c"));
        c->minQuestionsPerTopic.set(minimum);
        return c;
    }
};

TEST_F(QuestionBankBrowse, CorpusLinesAsATable)
{
    struct Row
    {
        const char* name;
        CorpusNode node;
        std::optional<qint64> minimum;
        const char* line;
    };
    const std::vector<Row> rows{
        {"the example", node(CorpusLevel::topic, 12, 5, 4, 4, 3), 10,
         "12 questions · 5 vetted (42%) · 3 of 4 points at floor — 2 short of 10"},
        {"one reserved of ten", node(CorpusLevel::topic, 10, 10, 1, 0, 0), 10,
         "10 questions · 10 vetted (100%) — 1 short of 10"},
        {"an empty topic", node(CorpusLevel::topic, 0, 0, 0, 1, 0), 5,
         "No questions filed here yet · 0 of 1 point at floor"},
        {"a subject is never short", node(CorpusLevel::subject, 3, 0, 0, 0, 0), 10,
         "3 questions · 0 vetted (0%)"},
        {"one question", node(CorpusLevel::subtopic, 1, 0, 0, 1, 1), 10,
         "1 question · 0 vetted (0%) · 1 of 1 point at floor"},
        {"a point short", node(CorpusLevel::knowledgePoint, 4, 2, 0, 1, 0, 2), 10,
         "4 questions · 2 vetted (50%) · 2 short of floor"},
        {"a point at floor", node(CorpusLevel::knowledgePoint, 8, 8, 0, 1, 1), 10,
         "8 questions · 8 vetted (100%) · at floor"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto c = bare(row.minimum);
        EXPECT_EQ(c->corpusLine(row.node), QString::fromUtf8(row.line));
    }
    EXPECT_TRUE(bare(5)->isShort(node(CorpusLevel::topic, 0, 0, 0, 1, 0)));
}

TEST_F(QuestionBankBrowse, RowsTagTheirQuestionAndAnEmptyListSaysWhy)
{
    // First an exam question written by hand awaiting its check beside a generated, approved one;
    // then the generated one alone; then none at all.
    auto phase = std::make_shared<std::atomic<int>>(0);
    screen.service().route("GET", "/api/v1/questions", [phase](const FakeRequest&) {
        QJsonArray items;
        if (phase->load() == 0) {
            QJsonObject exam = summary(QStringLiteral("q-exam"), "USER_AUTHORED", "UNVETTED");
            exam.insert("pool", "EXAM");
            exam.insert("difficulty", "HARD");
            items.append(exam);
        }
        if (phase->load() <= 1) items.append(summary(QStringLiteral("q-plain"), "AI_GENERATED", "SME_APPROVED"));
        return FakeResponse::json(200, QJsonObject{{"items", items}, {"page", 0}, {"totalElements", items.size()}});
    });
    ASSERT_TRUE(screen.open(kBrowse));
    ASSERT_TRUE(screen.waitFor("browse-question-q-exam"));
    auto* c = controller();
    const auto tagIcon = [&](const QString& name) {
        QWidget* text = screen.find(name);
        auto* icon = text ? text->parentWidget()->findChild<QMIconView*>() : nullptr;
        return icon ? icon->kind() : QMIconKind::none;
    };
    struct Tag
    {
        const char* name;
        const char* text; // empty: no such tag
        QMIconKind icon;
    };
    for (const Tag& t : std::vector<Tag>{
             {"browse-tag-hand-q-exam", "By hand", QMIconKind::edit},
             {"browse-tag-unvetted-q-exam", "Needs checking", QMIconKind::errorOutline},
             {"browse-tag-exam-q-exam", "Exam only", QMIconKind::lock},
             {"browse-tag-difficulty-q-exam", "HARD", QMIconKind::speedometer},
             {"browse-tag-difficulty-q-plain", "EASY", QMIconKind::speedometer},
             {"browse-tag-hand-q-plain", "", QMIconKind::none},
             {"browse-tag-unvetted-q-plain", "", QMIconKind::none},
             {"browse-tag-exam-q-plain", "", QMIconKind::none},
         }) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(screen.text(QString::fromLatin1(t.name)), QString::fromLatin1(t.text));
        EXPECT_EQ(tagIcon(QString::fromLatin1(t.name)), t.icon);
    }
    EXPECT_FALSE(screen.find("browse-empty"));

    // Questions loaded, every one filtered out.
    phase->store(1);
    c->launch(c->load());
    ASSERT_TRUE(screen.waitUntil([&] { return c->questions.peek().size() == 1u && !c->loading.peek(); }));
    // The body, chips and all, stands in for the loader again on the page's next pass.
    ASSERT_TRUE(screen.waitForEnabled("browse-filter-hand"));
    ASSERT_TRUE(screen.click("browse-filter-hand"));
    auto* empty = screen.waitFor<QMEmptyState>("browse-empty");
    ASSERT_TRUE(empty);
    auto* icon = empty->findChild<QMIconView*>();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->kind(), QMIconKind::quiz);
    EXPECT_EQ(empty->messageLabel()->text(), QStringLiteral("Nothing matches those filters."));
    // None loaded, the filter still on.
    phase->store(2);
    c->launch(c->load());
    ASSERT_TRUE(screen.waitUntil([&] { return c->questions.peek().empty() && !c->loading.peek(); }));
    ASSERT_TRUE(screen.waitUntil([&] {
        empty = screen.find<QMEmptyState>("browse-empty");
        return empty &&
               empty->messageLabel()->text() == QStringLiteral("No questions here yet. Write the first one.");
    })) << screen.text("browse-empty").toStdString();
    bankShots("browse-empty");
}

TEST_F(QuestionBankBrowse, EachNodesLineCountsTheListItOpens)
{
    // The course's list comes after its outline: the list is the course's all the same.
    qm::test::FakeGate list;
    screen.service().failNext("GET", "/api/v1/questions", Failure::held(list));
    ASSERT_TRUE(screen.open(kBrowse));
    ASSERT_TRUE(list.waitForHeld());
    ASSERT_TRUE(screen.waitUntil([&] { return controller() && controller()->treeLoaded.peek(); }));
    auto* c = controller();
    list.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !c->loading.peek() && !c->questions.peek().empty(); }));
    // The course: its line and the list under "All" count the same questions.
    const qint64 course = c->trail.peek().back().corpus.questionCount.value_or(-1);
    const QString counted = QString::number(course) + QStringLiteral(" questions");
    // The page's lines follow the list on the view's next update.
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("browse-count") == counted; }))
        << screen.text("browse-count").toStdString();
    EXPECT_EQ(qint64(c->questions.peek().size()), course);
    EXPECT_TRUE(screen.text("browse-current-line").startsWith(counted));
    // A topic: the same, and its vetted count is the list's approved questions.
    const CorpusNode forces = c->children.peek()[1];
    c->launch(c->drillInto(forces));
    ASSERT_TRUE(screen.waitUntil([&] { return c->trail.peek().size() == 2u && !c->loading.peek(); }));
    EXPECT_EQ(qint64(c->questions.peek().size()), forces.corpus.questionCount.value_or(-1));
    qint64 vetted = 0;
    for (const auto& q : c->questions.peek())
        vetted += q.vettingStatus == qm::api::QuestionSummaryVettingStatusEnum::SME_APPROVED ? 1 : 0;
    EXPECT_EQ(vetted, forces.corpus.vettedCount.value_or(-1));
}

TEST_F(QuestionBankBrowse, DrillingInAndJumpingBackKeepsTheNewestList)
{
    // While `slow` is on, a topic's questions are held until the test opens `topicAnswer`
    // (handlers run on threads of their own).
    auto slow = std::make_shared<std::atomic<bool>>(false);
    auto courseAsked = std::make_shared<std::atomic<bool>>(false);
    qm::test::FakeGate topicAnswer;
    screen.service().route("GET", "/api/v1/questions", [slow, courseAsked, topicAnswer](const FakeRequest& request) {
        const std::string module = request.queryValue("moduleId");
        if (module.empty() && slow->load()) courseAsked->store(true);
        QJsonArray items;
        if (module.empty()) {
            items.append(summary(QStringLiteral("course-1"), "USER_AUTHORED", "UNVETTED"));
            items.append(summary(QStringLiteral("course-2"), "AI_GENERATED", "UNVETTED"));
            items.append(summary(QStringLiteral("course-3"), "USER_AUTHORED", "SME_APPROVED"));
        } else {
            items = motionQuestions(QString::fromStdString(module));
        }
        // The course answers its first page of a larger total; a topic all of its questions.
        const qsizetype total = module.empty() ? items.size() + 200 : items.size();
        auto answer = FakeResponse::json(200, QJsonObject{{"items", items}, {"page", 0}, {"totalElements", total}});
        if (!module.empty() && slow->load()) answer.until(topicAnswer);
        return answer;
    });
    ASSERT_TRUE(screen.open(kBrowse));
    ASSERT_TRUE(screen.waitFor("question-browse-screen"))
        << (screen.page() ? screen.page()->objectName().toStdString() : "none");
    auto* c = controller();
    ASSERT_TRUE(screen.waitFor("browse-child-topic-motion"));
    ASSERT_TRUE(screen.waitFor("browse-question-course-1"));
    EXPECT_EQ(screen.text("browse-count"), QStringLiteral("203 questions"));
    EXPECT_EQ(screen.text("browse-child-line-topic-momentum"),
              QStringLiteral("No questions filed here yet · 0 of 1 point at floor"));
    bankShots("browse-course");
    // "Needs checking" and "Written by hand" together: one question; "All" clears both.
    ASSERT_TRUE(screen.click("browse-filter-unvetted"));
    ASSERT_TRUE(screen.click("browse-filter-hand"));
    ASSERT_TRUE(screen.waitUntil([&] { return c->visible.peek().size() == 1u; }));
    EXPECT_TRUE(screen.waitUntil([&] {
        return screen.text("browse-count") == QStringLiteral("1 of 3 shown");
    })) << screen.text("browse-count").toStdString();
    ASSERT_TRUE(screen.click("browse-filter-all"));
    ASSERT_TRUE(screen.waitUntil([&] { return c->visible.peek().size() == 3u && !c->authoredOnly.peek(); }));

    // The topic's answer comes late; jumping back to the course before it arrives wins.
    slow->store(true);
    bool drilled = false;
    auto drill = [](QuestionBrowseController* c, CorpusNode n, bool* done) -> Job<> {
        co_await c->drillInto(std::move(n));
        *done = true;
    };
    const CorpusNode motion = c->children.peek().front();
    c->launch(drill(c, motion, &drilled));
    // The page shows its loader meanwhile; the jump comes from the controller, as a refresh would.
    ASSERT_TRUE(screen.waitUntil([&] { return c->trail.peek().size() == 2u; }));
    ASSERT_TRUE(topicAnswer.waitForHeld());
    c->launch(c->jumpTo(0));
    ASSERT_TRUE(screen.waitUntil([&] {
        return courseAsked->load() && !c->questions.peek().empty() &&
               c->questions.peek().front().id == QStringLiteral("course-1") && c->trail.peek().size() == 1u;
    }));
    topicAnswer.open(); // the topic's answer comes after the jump back
    ASSERT_TRUE(screen.waitUntil([&] { return drilled && !c->loading.peek(); }));
    screen.settle();
    EXPECT_EQ(c->trail.peek().size(), 1u);
    ASSERT_FALSE(c->questions.peek().empty());
    EXPECT_EQ(c->questions.peek().front().id, QStringLiteral("course-1"));
    slow->store(false);

    // Into a topic for real: its questions, its subtopics, and jumpTo on the current node does nothing.
    c->launch(c->drillInto(motion));
    ASSERT_TRUE(screen.waitFor("browse-question-topic-motion-1"));
    ASSERT_TRUE(screen.waitFor("browse-child-sub-speed"));
    EXPECT_EQ(screen.text("browse-count"), QStringLiteral("40 questions")); // as the topic's own line counts
    bankShots("browse-topic");
    c->launch(c->jumpTo(1));
    EXPECT_EQ(c->trail.peek().size(), 2u);
}

TEST_F(QuestionBankBrowse, TheTrailShowsItsEndAndWriteOneFloatsOverTheList)
{
    ASSERT_TRUE(screen.open(kBrowse));
    ASSERT_TRUE(screen.waitFor("browse-child-topic-motion"));
    auto* c = controller();
    screen.window().resize(ScreenHarness::kNarrowSize.width() * 2 / 3, ScreenHarness::kNarrowSize.height());
    // Down to the deepest node, each step rebuilding the trail.
    for (int depth = 1; depth <= 3; ++depth) {
        const auto children = c->children.peek();
        if (children.empty()) break;
        c->launch(c->drillInto(children.front()));
        ASSERT_TRUE(
            screen.waitUntil([&] { return int(c->trail.peek().size()) == depth + 1 && !c->loading.peek(); }));
    }
    ASSERT_GE(c->trail.peek().size(), 3u);
    screen.settle();
    auto* trail = screen.find<QScrollArea>("browse-trail-scroll");
    ASSERT_TRUE(trail);
    QScrollBar* sideways = trail->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0) << "the trail is wider than the window";
    EXPECT_EQ(sideways->value(), sideways->maximum());
    auto* current = screen.find("browse-trail-current");
    ASSERT_TRUE(current);
    EXPECT_TRUE(trail->viewport()->rect().contains(
        current->mapTo(trail->viewport(), current->rect().topRight()) - QPoint(1, 0)));

    // "Write one" floats at the body's end, out of the scrolled column, which ends with room for it.
    auto* write = screen.find("browse-write");
    ASSERT_TRUE(write);
    auto* list = screen.find<QScrollArea>("browse-content");
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->widget()->isAncestorOf(write));
    const QRect before(write->mapTo(&screen.window(), QPoint()), write->size());
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    screen.settle();
    EXPECT_EQ(QRect(write->mapTo(&screen.window(), QPoint()), write->size()), before);
    EXPECT_TRUE(write->isVisible());
    screen.window().resize(ScreenHarness::kWideSize);
}

TEST_F(QuestionBankBrowse, CoverageListsTheShortestPointsFirst)
{
    HierarchyCourseNode course;
    HierarchyModuleNode module;
    module.title = QStringLiteral("Motion");
    HierarchySubtopicNode subtopic;
    for (const auto& [title, shortfall] : std::vector<std::pair<QString, qint64>>{
             {QStringLiteral("A"), 0}, {QStringLiteral("B"), 3}, {QStringLiteral("C"), 3},
                                                                  {QStringLiteral("D"), 1}}) {
        HierarchyKpNode point;
        point.title = title;
        NodeCoverage coverage;
        coverage.shortfall = shortfall;
        coverage.knowledgePointsAtFloor = shortfall == 0 ? 1 : 0;
        point.corpus.coverage = coverage;
        subtopic.knowledgePoints.push_back(point);
    }
    subtopic.knowledgePoints.push_back(HierarchyKpNode{}); // no coverage: no row
    module.subtopics.push_back(subtopic);
    course.modules.push_back(module);
    const auto rows = QuestionCoverageController::rowsFor(course);
    ASSERT_EQ(rows.size(), 4u);
    QStringList order;
    for (const auto& row : rows)
        order << row.pointTitle;
    EXPECT_EQ(order, (QStringList{"B", "C", "D", "A"}));
    EXPECT_EQ(rows[0].label(), QStringLiteral("Motion › B"));

    ASSERT_TRUE(screen.open(kBrowse + QStringLiteral("/coverage")));
    ASSERT_TRUE(screen.waitFor("coverage-row-0"));
    EXPECT_EQ(screen.text("coverage-floor"),
              QStringLiteral("Floor a point: 3 easy · 3 medium · 2 hard (goal 6 · 6 · 4)"));
    EXPECT_TRUE(screen.text("coverage-summary").contains(QStringLiteral(" of 10 points at floor")));
    EXPECT_TRUE(screen.text("coverage-reserve").endsWith(QStringLiteral(" held back for exams")));
    bankShots("coverage");
    auto* c = screen.registry().find<QuestionCoverageController>().get();
    const auto trees = screen.service().requestsTo("GET", "/api/v1/courses/hierarchy").size();
    ASSERT_TRUE(screen.click("coverage-refresh"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.service().requestsTo("GET", "/api/v1/courses/hierarchy").size() > trees &&
               !c->loading.peek();
    }));
    ASSERT_TRUE(screen.waitFor("coverage-row-0"));
    const auto all = c->rows.peek().size();
    ASSERT_TRUE(screen.click("coverage-filter-short"));
    ASSERT_TRUE(screen.waitUntil([&] { return c->visible.peek().size() < all; }));
    for (const auto& row : c->visible.peek())
        EXPECT_FALSE(row.atFloor);
}

TEST_F(QuestionBankBrowse, AMaterialsQuestionsNarrowByLabels)
{
    qm::api::QuestionSummary figure;
    figure.stem = QStringLiteral("See ![graph](asset:fig-1) then answer.");
    figure.openFlagCount = 1;
    EXPECT_TRUE(questionHasImage(figure));
    EXPECT_EQ(questionLabels(figure), (QSet<QString>{QStringLiteral("IMAGE"), QStringLiteral("FLAGGED")}));

    ASSERT_TRUE(screen.open(QStringLiteral("/home/resource/res-newton-notes/questions")));
    ASSERT_TRUE(screen.waitFor("bank-list-question-q-gen-1"));
    auto* c = screen.registry().find<QuestionBankListController>(QStringLiteral("res-newton-notes")).get();
    EXPECT_EQ(c->availableLabels.peek(),
              (QStringList{"MCQ", "SHORT_ANSWER", "THEORY", "EASY", "MEDIUM", "HARD", "IMAGE", "FLAGGED",
                           "SME_APPROVED", "AUTO_FLAGGED", "UNVETTED", "SME_REJECTED"}));
    EXPECT_EQ(screen.text("bank-list-count"), QStringLiteral("Question Bank (5)"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("bank-list-title") == QStringLiteral("Newton's laws — class notes"); }));
    EXPECT_TRUE(screen.find("bank-list-flags-q-gen-2"));
    // Open flags and the automatic checks' "Flagged for review" are two filters, and read apart.
    EXPECT_EQ(screen.text("bank-list-label-FLAGGED"), QStringLiteral("Has open flags"));
    EXPECT_NE(screen.text("bank-list-label-AUTO_FLAGGED"), screen.text("bank-list-label-FLAGGED"));
    bankShots("bank-list");
    ASSERT_TRUE(screen.click("bank-list-label-MCQ"));
    ASSERT_TRUE(screen.click("bank-list-label-FLAGGED"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("bank-list-count") == QStringLiteral("Question Bank (2 of 5)"); }));
    EXPECT_FALSE(screen.find("bank-list-question-q-gen-1"));
    ASSERT_TRUE(screen.click("bank-list-question-q-gen-5"));
    ASSERT_TRUE(screen.waitFor("question-detail-screen") || onUnknownLink());
}

} // namespace qm::test
