// Demo data: the tutor's side of flash practice: the taught outline of Physics SS2 (Mechanics)
// with its ticks, the class's topic tests and their review with figures. The service remembers
// what the tutor does: ticks and unticks, clearing, the All topics switch, approvals and
// redraws, so a reload shows the same state.
//
// The outline is Mechanics' topics and subtopics as its course facts hold them, ticked as the
// class has been taught (kTaughtTopics): Kinematics approved and sat by most of the class
// (results, no more changes), Forces and Newton's laws approved and open, sat by nobody yet
// (review, redraw), Work and energy held for the tutor's check on a thin paper (approve, review,
// redraw) and Momentum and collisions not ticked. Ticking a whole topic draws its test: "COMPOSING" on the
// first read after the tick, held for a check from the next. A paper holds kTopicTestQuestions
// questions of its topic's bank; its review counts them by band and subtopic.
#include "demo_course_facts.h"
#include "demo_data.h"
#include "demo_flash.h"
#include "demo_learning.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace qm::test::flashdemo {

namespace {

// Physics SS2's tutor, who ticks what the class was taught.
const QString kTaughtTutor = QString::fromUtf8(demo::tutorAccount.name);
constexpr int kTaughtQuestions = kTopicTestQuestions;

struct TaughtSubtopic
{
    QString id;
    QString title;
    bool taught = false;
    QString tickedAt;
};

struct TaughtTopic
{
    QString id;
    QString title;
    bool taught = false;
    QString tickedAt;
    std::vector<TaughtSubtopic> subtopics;
};

struct TaughtTest
{
    QString status;      // "NONE", "COMPOSING" or "DRAWN"
    QString checkStatus; // "" for none
    int questionCount = kTaughtQuestions;
    bool editable = true;
    int passed = 0, satNotPassed = 0, notSat = 0;
    QString opensAt;
    QString approvedAt;
    const demo::DemoPerson* approvedBy = nullptr; // who checked it
    int draws = 1;
    bool thin = false;
};

// What the tutor has done, shared by the handlers (which run on the server's threads).
struct TaughtState
{
    std::mutex lock;
    std::vector<TaughtTopic> topics;
    std::map<QString, TaughtTest> tests; // by topic id
    bool allTopics = false;
    QString allTopicsAt;

    TaughtTopic* topic(const QString& id)
    {
        for (auto& t : topics)
            if (t.id == id) return &t;
        return nullptr;
    }
    bool anyTicked() const
    {
        for (const auto& t : topics) {
            if (t.taught) return true;
            for (const auto& s : t.subtopics)
                if (s.taught) return true;
        }
        return false;
    }
};

QString taughtTopicOfTest(const QString& topicTestId)
{
    return QStringLiteral("topic-") + topicTestId.mid(3); // "tt-forces" -> "topic-forces"
}

std::shared_ptr<TaughtState> taughtStart()
{
    auto state = std::make_shared<TaughtState>();
    for (const demo::DemoTopicFacts& facts : demo::physicsCourse(kFlashMechanics)->topics) {
        TaughtTopic topic;
        topic.id = QString::fromLatin1(facts.id);
        topic.title = QString::fromUtf8(facts.title);
        topic.taught = kTaughtTopics.contains(topic.id);
        if (topic.taught) topic.tickedAt = tickedAtOf(topic.id);
        for (const demo::DemoSubtopicFacts& sub : facts.subtopics) {
            TaughtSubtopic subtopic;
            subtopic.id = QString::fromLatin1(sub.id);
            subtopic.title = QString::fromUtf8(sub.title);
            subtopic.taught = kTaughtSubtopics.contains(subtopic.id);
            if (subtopic.taught) subtopic.tickedAt = tickedAtOf(subtopic.id);
            topic.subtopics.push_back(subtopic);
        }
        state->topics.push_back(topic);
    }
    TaughtTest motion;
    motion.status = QStringLiteral("DRAWN");
    motion.checkStatus = QStringLiteral("APPROVED");
    motion.editable = false;
    motion.passed = kMotionPassed;
    motion.satNotPassed = kMotionSatNotPassed;
    motion.notSat = kMotionNotSat;
    motion.approvedAt = motionCheckedAt();
    motion.approvedBy = &demo::tutorAccount;
    state->tests[QStringLiteral("topic-motion")] = motion;
    TaughtTest forces;
    forces.status = QStringLiteral("DRAWN");
    forces.checkStatus = QStringLiteral("APPROVED");
    forces.notSat = demo::physicsClassStudentCount;
    forces.approvedAt = demo::isoAt(-1, 8, 5);
    forces.approvedBy = &demo::staffAccount;
    state->tests[QStringLiteral("topic-forces")] = forces;
    TaughtTest energy;
    energy.status = QStringLiteral("DRAWN");
    energy.checkStatus = QStringLiteral("HELD");
    energy.notSat = demo::physicsClassStudentCount;
    energy.opensAt = heldTestOpensAt();
    state->tests[QStringLiteral("topic-energy")] = energy;
    // Each paper as many questions as its topic gives, few ones thin.
    for (auto& [topicId, test] : state->tests) {
        test.questionCount = topicTestQuestionCount(topicId);
        test.thin = test.questionCount < kTopicTestQuestions;
    }
    return state;
}

QJsonObject taughtTopicJson(const TaughtTopic& topic)
{
    QJsonArray subtopics;
    for (const auto& s : topic.subtopics) {
        QJsonObject sub{{"subtopicId", s.id}, {"title", s.title}, {"taught", s.taught}};
        if (s.taught) {
            sub.insert("tickedBy", kTaughtTutor);
            sub.insert("tickedAt", s.tickedAt);
        }
        subtopics.append(sub);
    }
    QJsonObject json{{"topicId", topic.id},
                     {"title", topic.title},
                     {"courseTitle", demo::mechanics.title},
                     {"taught", topic.taught},
                     {"subtopics", subtopics}};
    if (topic.taught) {
        json.insert("tickedBy", kTaughtTutor);
        json.insert("tickedAt", topic.tickedAt);
    }
    return json;
}

QJsonObject taughtOutline(const TaughtState& state)
{
    QJsonArray topics;
    for (const auto& topic : state.topics)
        topics.append(taughtTopicJson(topic));
    QJsonObject outline{{"courseId", kFlashMechanics},
                        {"courseTitle", demo::mechanics.title},
                        {"anyTicked", state.anyTicked()},
                        {"planActive", false},
                        {"items", topics},
                        {"page", 0},
                        {"size", 50},
                        {"totalElements", topics.size()},
                        {"totalPages", 1},
                        {"taughtOnly", true},
                        {"allTopics", state.allTopics}};
    if (state.allTopics) {
        outline.insert("allTopicsBy", kTaughtTutor);
        outline.insert("allTopicsAt", state.allTopicsAt);
    }
    return outline;
}

// The signed-in reader of the taught pages, as a person of the demo (none for another caller).
const demo::DemoPerson* taughtReader(const FakeService& service, const FakeRequest& request)
{
    switch (demoAccountKindOf(service, request)) {
    case DemoAccount::tutor:
        return &demo::tutorAccount;
    case DemoAccount::staff:
        return &demo::staffAccount;
    case DemoAccount::student:
        return &demo::studentAccount;
    case DemoAccount::nobody:
        break;
    }
    return nullptr;
}

// A topic test as `reader` sees it: a check by the reader is "by you", anyone else's by name.
QJsonObject taughtTestJson(const TaughtTopic& topic, const TaughtTest& test, const demo::DemoPerson* reader)
{
    const QString key = topic.id.mid(6); // "topic-forces" -> "forces"
    QJsonObject json{{"topicId", topic.id},
                     {"title", topic.title},
                     {"status", test.status},
                     {"subtopicsOnly", false},
                     {"tickedAt", topic.tickedAt}};
    if (test.status == QLatin1String("DRAWN")) {
        json.insert("topicTestId", QString(QStringLiteral("tt-") + key));
        json.insert("testId", QString(QStringLiteral("test-tt-") + key));
        json.insert("questionCount", test.questionCount);
        json.insert("thin", test.thin);
        json.insert("editable", test.editable);
        json.insert("canEdit", true);
        json.insert("passed", test.passed);
        json.insert("satNotPassed", test.satNotPassed);
        json.insert("notSat", test.notSat);
        json.insert("canReview", true);
    }
    if (!test.checkStatus.isEmpty()) json.insert("checkStatus", test.checkStatus);
    if (!test.opensAt.isEmpty()) json.insert("opensAt", test.opensAt);
    if (test.checkStatus == QLatin1String("APPROVED")) {
        const demo::DemoPerson& by = test.approvedBy ? *test.approvedBy : demo::tutorAccount;
        json.insert("approvedBy", QString::fromUtf8(by.name));
        json.insert("approvedByYou", reader == &by);
        if (!test.approvedAt.isEmpty()) json.insert("approvedAt", test.approvedAt);
    }
    return json;
}

QJsonObject taughtTests(TaughtState& state, const demo::DemoPerson* reader)
{
    QJsonArray items;
    int held = 0;
    for (const auto& topic : state.topics) {
        auto found = state.tests.find(topic.id);
        if (found == state.tests.end()) continue;
        TaughtTest& test = found->second;
        items.append(taughtTestJson(topic, test, reader));
        if (test.checkStatus == QLatin1String("HELD")) ++held;
        // A test drawn by a tick is ready by the next read.
        if (test.status == QLatin1String("COMPOSING") && test.draws == 0) {
            test.status = QStringLiteral("DRAWN");
            test.checkStatus = QStringLiteral("HELD");
            test.questionCount = topicTestQuestionCount(topic.id);
            test.thin = test.questionCount < kTopicTestQuestions;
            test.notSat = demo::physicsClassStudentCount;
            test.opensAt = demo::isoHoursFromNow(24);
            test.draws = 1;
        }
    }
    return QJsonObject{
        {"statesApply", true},           {"items", items},  {"page", 0},         {"size", 50},
        {"totalElements", items.size()}, {"totalPages", 1}, {"heldCount", held}, {"hasTutor", true}};
}

// Where a question of the paper is filed: at its point, as the course facts put it, in the
// reviewed topic or (when `topicId` is another) outside it.
QJsonArray reviewPlacements(const demo::DemoBankQuestion& q, const QString& topicId)
{
    return QJsonArray{QJsonObject{{"topicId", q.place.topic->id},
                                  {"topicTitle", q.place.topic->title},
                                  {"subtopicId", q.place.subtopic->id},
                                  {"subtopicTitle", q.place.subtopic->title},
                                  {"pointId", q.place.point->id},
                                  {"pointTitle", q.place.point->title},
                                  {"inThisTopic", topicId == QLatin1String(q.place.topic->id)}}};
}

// A question of a paper as its review shows it: the forces paper's three of its own with their
// figures, passage and explanations, the rest as the bank holds them.
QJsonObject reviewQuestion(const demo::DemoBankQuestion& q, const QString& topicId)
{
    QString stem = q.stem;
    QString explanation;
    if (q.id == QLatin1String("q-forces-1")) {
        stem = QStringLiteral("![A block at rest on a slope](asset:%1)\n\n").arg(kFlashFigureForces) + stem;
        explanation = QStringLiteral("Resolve the forces along and across the slope.");
    } else if (q.id == QLatin1String("q-forces-2")) {
        stem = QStringLiteral("![Velocity against time](asset:%1)\n\n").arg(kFlashFigureGraph) + stem;
    } else if (q.id == QLatin1String("q-forces-3")) {
        explanation = QStringLiteral("Newton's second law: divide the resultant force by the mass.");
    }
    QJsonObject question{{"questionId", q.id},
                         {"questionType", q.type},
                         {"difficulty", q.difficulty},
                         {"stem", stem},
                         {"contentFormat", "MARKDOWN"},
                         {"correctAnswer", q.answer},
                         {"explanation", explanation},
                         {"options", demo::physicsOptionsJson(q)},
                         {"placements", reviewPlacements(q, topicId)}};
    if (q.id == QLatin1String("q-forces-3")) question.insert("stimulusId", "passage-trolley");
    return question;
}

// The questions of a topic's paper: the forces paper's own three first, then the topic's vetted
// questions and, when they are too few, its others, up to a paper's size; never one held back
// for exams.
std::vector<demo::DemoBankQuestion> paperOf(const QString& topicId)
{
    const std::vector<demo::DemoBankQuestion> bank = demo::physicsQuestionsUnder(topicId);
    std::vector<demo::DemoBankQuestion> paper;
    const auto take = [&](auto wanted) {
        for (const demo::DemoBankQuestion& q : bank) {
            if (int(paper.size()) == kTopicTestQuestions) return;
            const bool taken = std::any_of(paper.begin(), paper.end(),
                                           [&](const demo::DemoBankQuestion& p) { return p.id == q.id; });
            if (!taken && q.pool != QLatin1String("EXAM") && wanted(q)) paper.push_back(q);
        }
    };
    for (const char* own : {"q-forces-1", "q-forces-2", "q-forces-3"})
        take([own](const demo::DemoBankQuestion& q) { return q.id == QLatin1String(own); });
    take([](const demo::DemoBankQuestion& q) { return q.vetted(); });
    take([](const demo::DemoBankQuestion&) { return true; });
    return paper;
}

QJsonObject flashTopicTestReview(const QString& topicTestId, const TaughtTopic* topic, const TaughtTest* test)
{
    const QString topicId = topic ? topic->id : QStringLiteral("topic-forces");
    const std::vector<demo::DemoBankQuestion> paper = paperOf(topicId);
    QJsonArray questions;
    demo::DemoBands bands;
    int elsewhere = 0;
    for (const demo::DemoBankQuestion& q : paper) {
        questions.append(reviewQuestion(q, topicId));
        (q.difficulty == QLatin1String("EASY")     ? bands.easy
         : q.difficulty == QLatin1String("MEDIUM") ? bands.medium
                                                   : bands.hard) += 1;
        elsewhere += topicId == QLatin1String(q.place.topic->id) ? 0 : 1;
    }
    // Each subtopic of the topic with the paper's questions filed under it, by band.
    QJsonArray subtopics;
    if (const demo::DemoTopicFacts* facts = demo::physicsTopic(topicId).topic) {
        for (const demo::DemoSubtopicFacts& subtopic : facts->subtopics) {
            demo::DemoBands in;
            for (const demo::DemoBankQuestion& q : paper) {
                if (q.place.subtopic != &subtopic) continue;
                (q.difficulty == QLatin1String("EASY")     ? in.easy
                 : q.difficulty == QLatin1String("MEDIUM") ? in.medium
                                                           : in.hard) += 1;
            }
            subtopics.append(QJsonObject{{"subtopicId", subtopic.id},
                                         {"title", subtopic.title},
                                         {"easy", in.easy},
                                         {"medium", in.medium},
                                         {"hard", in.hard},
                                         {"total", in.total()}});
        }
    }
    QJsonObject summary{{"easy", bands.easy},
                        {"medium", bands.medium},
                        {"hard", bands.hard},
                        {"subtopics", subtopics},
                        {"topicOnly", 0}};
    if (elsewhere > 0) summary.insert("elsewhere", elsewhere);
    QJsonObject review{{"topicTestId", topicTestId},
                       {"testId", QString(QStringLiteral("test-") + topicTestId)}, {"topicId", topicId},
                        {"topicTitle", topic ? topic->title : QStringLiteral("Forces and Newton's laws")},
                         {"courseTitle", demo::mechanics.title}, {"courseCode", demo::mechanics.code},
                         {"questionCount", questions.size()}, {"editable", test ? test->editable : true},
                         {"canApprove", test ? test->checkStatus == QLatin1String("HELD") : true},
                         {"summary", summary}, {"questions", questions}};
    if (std::any_of(paper.begin(), paper.end(),
                    [](const demo::DemoBankQuestion& q) { return q.id == QLatin1String("q-forces-3"); }))
        review.insert("passages", QJsonArray{QJsonObject{
                                      {"id", "passage-trolley"},
                                      {"title", "The trolley experiment"},
                                      {"content", "A 2 kg trolley rests on a smooth bench. A spring balance "
                                                  "pulls it with a steady force of 6 N for 3 s."},
                                      {"contentFormat", "MARKDOWN"}}});
    if (test && !test->checkStatus.isEmpty()) review.insert("checkStatus", test->checkStatus);
    if (test && !test->opensAt.isEmpty()) review.insert("opensAt", test->opensAt);
    return review;
}

// The paper of a class topic test as a test (for editing its questions).
QJsonObject taughtPaper(const QString& testId, const QString& title, const QJsonArray& questionIds)
{
    QJsonArray questions;
    int position = 0;
    for (const auto& id : questionIds) {
        const demo::DemoBankQuestion* q = demo::physicsQuestion(id.toString());
        QJsonObject question{
            {"id", id.toString()},
            {"questionType", q ? q->type : QStringLiteral("MCQ")},
             {"difficulty", q ? q->difficulty : QStringLiteral("MEDIUM")},
              {"stem", q ? q->stem : QStringLiteral("Question %1 of the paper.").arg(position + 1)}};
        if (q) question.insert("pool", q->pool);
        questions.append(QJsonObject{{"position", position}, {"points", 1}, {"question", question}});
        ++position;
    }
    return QJsonObject{{"id", testId},
                       {"spaceId", kFlashSpacePhysics},
                       {"title", title},
                       {"questionCount", questions.size()},
                       {"questions", questions}};
}

// The drawn topic test a request's ":topicTestId" names, with its topic; nulls when there is none.
std::pair<TaughtTopic*, TaughtTest*> drawnTestOf(TaughtState& state, const FakeRequest& request)
{
    const QString topicId = taughtTopicOfTest(QString::fromStdString(request.pathParam("topicTestId")));
    TaughtTopic* topic = state.topic(topicId);
    auto test = state.tests.find(topicId);
    if (!topic || test == state.tests.end() || test->second.status != QLatin1String("DRAWN")) return {};
    return {topic, &test->second};
}

} // namespace

QString tickedAtOf(const QString& nodeId)
{
    if (nodeId == QLatin1String("topic-motion")) return demo::isoAt(-6, 7, 30);
    if (nodeId == QLatin1String("topic-forces")) return demo::isoAt(-1, 7);
    // Work and energy was ticked this morning, which drew its topic test.
    if (nodeId == QLatin1String("topic-energy")) return demo::isoHoursFromNow(-4);
    return demo::isoNow();
}

QString heldTestOpensAt() { return demo::isoHoursFromNow(20); }

QString motionCheckedAt() { return demo::isoAt(-6, 8, 15); }

QString motionPassedAt() { return demo::isoAt(-5, 14, 5); }

int topicTestQuestionCount(const QString& topicId) { return int(paperOf(topicId).size()); }

QJsonArray topicTestPaper(const QString& topicId)
{
    QJsonArray ids;
    for (const demo::DemoBankQuestion& q : paperOf(topicId))
        ids.append(q.id);
    return ids;
}

void installTaught(FakeService& service)
{
    auto state = taughtStart();
    service.route("GET", "/api/v1/flash/taught/:spaceId", [state](const FakeRequest&) {
        std::lock_guard hold(state->lock);
        return FakeResponse::json(200, taughtOutline(*state));
    });
    service.route("DELETE", "/api/v1/flash/taught/:spaceId", [state](const FakeRequest&) {
        std::lock_guard hold(state->lock);
        for (auto& topic : state->topics) {
            topic.taught = false;
            for (auto& s : topic.subtopics)
                s.taught = false;
        }
        return FakeResponse::noContent();
    });
    const auto mark = [state](bool taught) {
        return [state, taught](const FakeRequest& request) {
            std::lock_guard hold(state->lock);
            const QString type = QString::fromStdString(request.pathParam("nodeType"));
            const QString id = QString::fromStdString(request.pathParam("nodeId"));
            bool found = false;
            for (auto& topic : state->topics) {
                if (type == QLatin1String("MODULE") && topic.id == id) {
                    found = true;
                    topic.taught = taught;
                    topic.tickedAt = demo::isoNow();
                    if (taught) {
                        for (auto& s : topic.subtopics)
                            s.taught = false;
                        if (!state->tests.count(topic.id)) {
                            TaughtTest drawn;
                            drawn.status = QStringLiteral("COMPOSING");
                            drawn.draws = 0;
                            state->tests[topic.id] = drawn;
                        }
                    }
                }
                for (auto& s : topic.subtopics) {
                    if (type != QLatin1String("SUBTOPIC") || s.id != id) continue;
                    found = true;
                    s.taught = taught;
                    s.tickedAt = demo::isoNow();
                }
            }
            if (!found) return FakeResponse::error(404, "NOT_FOUND", "This topic is not in the outline.");
            QJsonObject answer{{"taught", taught}, {"anyTicked", state->anyTicked()}};
            if (taught) {
                answer.insert("tickedBy", kTaughtTutor);
                answer.insert("tickedAt", demo::isoNow());
            }
            return FakeResponse::json(200, answer);
        };
    };
    service.route("PUT", "/api/v1/flash/taught/:spaceId/nodes/:nodeType/:nodeId", mark(true));
    service.route("DELETE", "/api/v1/flash/taught/:spaceId/nodes/:nodeType/:nodeId", mark(false));
    const auto allTopics = [state](bool on) {
        return [state, on](const FakeRequest&) {
            std::lock_guard hold(state->lock);
            state->allTopics = on;
            state->allTopicsAt = demo::isoNow();
            return FakeResponse::json(200, QJsonObject{{"allTopics", on},
                                                       {"switchedBy", kTaughtTutor},
                                                       {"switchedAt", demo::isoNow()},
                                                       {"anyTicked", state->anyTicked()}});
        };
    };
    service.route("PUT", "/api/v1/flash/taught/:spaceId/all-topics", allTopics(true));
    service.route("DELETE", "/api/v1/flash/taught/:spaceId/all-topics", allTopics(false));
    service.route("GET", "/api/v1/flash/taught/:spaceId/topic-tests",
                  [&service, state](const FakeRequest& request) {
                      std::lock_guard hold(state->lock);
                      return FakeResponse::json(200, taughtTests(*state, taughtReader(service, request)));
                  });
    service.route("POST", "/api/v1/flash/taught/:spaceId/topic-tests/:topicTestId/redraw",
                  [&service, state](const FakeRequest& request) {
                      std::lock_guard hold(state->lock);
                      const auto [topic, test] = drawnTestOf(*state, request);
                      if (!test)
                          return FakeResponse::error(404, "NOT_FOUND", "This topic test does not exist.");
                      if (!test->editable)
                          return FakeResponse::error(409, "TOPIC_TEST_SAT",
                                                     "Students have sat this paper, so it can't be redrawn.");
                      ++test->draws;
                      return FakeResponse::json(
                          200, taughtTestJson(*topic, *test, taughtReader(service, request)));
                  });
    service.route("POST", "/api/v1/flash/taught/:spaceId/topic-tests/:topicTestId/approve",
                  [&service, state](const FakeRequest& request) {
                      std::lock_guard hold(state->lock);
                      const auto [topic, test] = drawnTestOf(*state, request);
                      if (!test)
                          return FakeResponse::error(404, "NOT_FOUND", "This topic test does not exist.");
                      const demo::DemoPerson* reader = taughtReader(service, request);
                      if (test->checkStatus == QLatin1String("HELD")) {
                          test->checkStatus = QStringLiteral("APPROVED");
                          test->approvedAt = demo::isoNow();
                          test->approvedBy = reader ? reader : &demo::tutorAccount;
                      }
                      return FakeResponse::json(200, taughtTestJson(*topic, *test, reader));
                  });
    service.route("GET", "/api/v1/flash/taught/:spaceId/topic-tests/:topicTestId/review",
                  [state](const FakeRequest& request) {
                      std::lock_guard hold(state->lock);
                      const QString topicTestId = QString::fromStdString(pathText(request, "topicTestId"));
                      const QString topicId = taughtTopicOfTest(topicTestId);
                      const TaughtTopic* topic = state->topic(topicId);
                      const auto test = state->tests.find(topicId);
                      return FakeResponse::json(
                          200, flashTopicTestReview(topicTestId, topic,
                                                    test == state->tests.end() ? nullptr : &test->second));
                  });
    // The forces paper as a test, for "Edit questions" and "Change questions".
    const QJsonArray forcesPaper = topicTestPaper(QStringLiteral("topic-forces"));
    service.route("GET", "/api/v1/tests/test-tt-forces", [forcesPaper](const FakeRequest&) {
        return FakeResponse::json(200, taughtPaper(QStringLiteral("test-tt-forces"), QString(), forcesPaper));
    });
    service.route("PUT", "/api/v1/tests/test-tt-forces/questions", [](const FakeRequest& request) {
        const QJsonArray ids = request.json.object().value("questionIds").toArray();
        return FakeResponse::json(200, taughtPaper(QStringLiteral("test-tt-forces"), QString(), ids));
    });
}

} // namespace qm::test::flashdemo
