// Demo data: the tutor's side of flash practice: the taught outline of Physics SS2 (Mechanics)
// with its ticks, the class's topic tests and their review with figures. The service remembers
// what the tutor does: ticks and unticks, clearing, the All topics switch, approvals and
// redraws, so a reload shows the same state.
//
// The class topic tests show each state the page words: Motion approved and sat by most of the
// class (results, no more changes), Forces held for the tutor's check (approve, review, redraw),
// Momentum still being drawn, Gravitation opened by itself without a check, and Work and energy
// partly ticked (its test waits for the whole topic). Ticking a whole topic draws its test:
// "COMPOSING" on the first read after the tick, held for a check from the next.
#include "demo_flash.h"
#include "demo_learning.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace qm::test::flashdemo {

namespace {

// Physics SS2's tutor, who ticks what the class was taught.
const QString kTaughtTutor = QString::fromUtf8(demo::tutorAccount.name);
constexpr int kTaughtQuestions = 20;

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
    bool approvedByYou = false;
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
    state->topics = {
        {QStringLiteral("topic-motion"),
            QStringLiteral("Motion in a straight line"), true, demo::isoAt(-77, 9),
                {{QStringLiteral("sub-speed"), QStringLiteral("Speed and velocity"), false, {}},
                  {QStringLiteral("sub-accel"), QStringLiteral("Acceleration"), false, {}}}},
                {QStringLiteral("topic-forces"),
                    QStringLiteral("Forces and Newton's laws"), true, demo::isoAt(-1, 7),
                        {{QStringLiteral("sub-first-law"), QStringLiteral("Newton's first law"), false, {}},
                          {QStringLiteral("sub-second-law"),
                                          QStringLiteral("Newton's second law"), false, {}},
                           {QStringLiteral("sub-friction"), QStringLiteral("Friction"), false, {}}}},
                         {QStringLiteral("topic-energy"),
                             QStringLiteral("Work, energy and power"), false, {},
                                 {{QStringLiteral("sub-work"),
                                                  QStringLiteral("Work done by a force"), true,
                                                                 demo::isoAt(-16, 9)},
                                   {QStringLiteral("sub-power"), QStringLiteral("Power"), false, {}}}},
                                 {QStringLiteral("topic-momentum"),
                                                 QStringLiteral("Momentum and collisions"), true,
                                                                demo::isoHoursFromNow(-4), {}},
                                  {QStringLiteral("topic-gravitation"),
                                      QStringLiteral("Gravitation"), true, demo::isoAt(-27, 9),
                                                     {{QStringLiteral("sub-orbits"),
                                                                      QStringLiteral("Orbits"), false, {}}}},
                                                     {QStringLiteral("topic-circular"),
                                                                     QStringLiteral("Circular motion"), false,
                                                                                    {}, {}},
                                      };
    TaughtTest motion;
    motion.status = QStringLiteral("DRAWN");
    motion.checkStatus = QStringLiteral("APPROVED");
    motion.editable = false;
    motion.passed = 12;
    motion.satNotPassed = 3;
    motion.notSat = 4;
    motion.approvedAt = demo::isoAt(-76, 8, 15);
    motion.approvedByYou = true;
    state->tests[QStringLiteral("topic-motion")] = motion;
    TaughtTest forces;
    forces.status = QStringLiteral("DRAWN");
    forces.checkStatus = QStringLiteral("HELD");
    forces.questionCount = 3;
    forces.notSat = 19;
    forces.opensAt = demo::isoAt(2, 7);
    state->tests[QStringLiteral("topic-forces")] = forces;
    TaughtTest momentum;
    momentum.status = QStringLiteral("COMPOSING");
    state->tests[QStringLiteral("topic-momentum")] = momentum;
    TaughtTest gravitation;
    gravitation.status = QStringLiteral("DRAWN");
    gravitation.checkStatus = QStringLiteral("OPENED_UNCHECKED");
    gravitation.questionCount = 8;
    gravitation.thin = true;
    gravitation.passed = 2;
    gravitation.satNotPassed = 0;
    gravitation.notSat = 17;
    gravitation.opensAt = demo::isoAt(-26, 9);
    state->tests[QStringLiteral("topic-gravitation")] = gravitation;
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
                     {"courseTitle", "Mechanics"},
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
                        {"courseTitle", "Mechanics"},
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

QJsonObject taughtTestJson(const TaughtTopic& topic, const TaughtTest& test)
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
        json.insert("approvedBy", kTaughtTutor);
        json.insert("approvedByYou", test.approvedByYou);
        if (!test.approvedAt.isEmpty()) json.insert("approvedAt", test.approvedAt);
    }
    return json;
}

QJsonObject taughtTests(TaughtState& state)
{
    QJsonArray items;
    int held = 0;
    for (const auto& topic : state.topics) {
        auto found = state.tests.find(topic.id);
        if (found == state.tests.end()) continue;
        TaughtTest& test = found->second;
        items.append(taughtTestJson(topic, test));
        if (test.checkStatus == QLatin1String("HELD")) ++held;
        // A test drawn by a tick is ready by the next read.
        if (test.status == QLatin1String("COMPOSING") && test.draws == 0) {
            test.status = QStringLiteral("DRAWN");
            test.checkStatus = QStringLiteral("HELD");
            test.notSat = 19;
            test.opensAt = demo::isoAt(1, 9);
            test.draws = 1;
        }
    }
    return QJsonObject{
        {"statesApply", true},           {"items", items},  {"page", 0},         {"size", 50},
        {"totalElements", items.size()}, {"totalPages", 1}, {"heldCount", held}, {"hasTutor", true}};
}

QJsonObject flashReviewQuestion(const char* id, const char* difficulty, const QString& stem,
                                const char* answer, const char* subtopic, const char* explanation)
{
    QJsonObject placement{
        {"topicId", "topic-forces"}, {"topicTitle", "Forces and Newton's laws"}, {"inThisTopic", true}};
    if (subtopic) placement.insert("subtopicTitle", subtopic);
    return QJsonObject{{"questionId", id},
                       {"questionType", "MCQ"},
                       {"difficulty", difficulty},
                       {"stem", stem},
                       {"contentFormat", "MARKDOWN"},
                       {"correctAnswer", answer},
                       {"explanation", explanation},
                       {"options", QJsonArray{QJsonObject{{"id", QString(QString::fromLatin1(id) + "-a")},
                                                          {"label", "A"},
                                                          {"body", answer},
                                                          {"isCorrect", true},
                                                          {"position", 0}},
                                              QJsonObject{{"id", QString(QString::fromLatin1(id) + "-b")},
                                                          {"label", "B"},
                                                          {"body", "It is zero."},
                                                          {"isCorrect", false},
                                                          {"position", 1}},
                                              QJsonObject{{"id", QString(QString::fromLatin1(id) + "-c")},
                                                          {"label", " "},
                                                          {"body", "It points down the slope."},
                                                          {"isCorrect", false},
                                                          {"position", 2}}}},
                       {"placements", QJsonArray{placement}}};
}

QJsonObject flashTopicTestReview(const QString& topicTestId, const TaughtTopic* topic, const TaughtTest* test)
{
    const QJsonArray questions{
        flashReviewQuestion(
            "q-forces-1", "EASY",
            QStringLiteral("![A block at rest on a slope](asset:%1)\n\nWhich force keeps the block "
                           "from sliding down the slope?")
                               .arg(kFlashFigureForces),
                           "Friction, up the slope.", nullptr,
                           "Resolve the forces along and across the slope."),
            flashReviewQuestion(
                "q-forces-2", "HARD",
                QStringLiteral("![Velocity against time](asset:%1)\n\nWhat is the resultant force on "
                                           "the trolley after 4 s?")
                                   .arg(kFlashFigureGraph),
                               "Zero: its velocity no longer changes.", "Newton's first law", ""),
                QJsonObject{
                    {"questionId", "q-forces-3"},
                    {"questionType", "SHORT_ANSWER"},
                    {"difficulty", "MEDIUM"},
                    {"stem", "Using the passage, work out the acceleration of the 2 kg trolley in m/s²."},
                    {"contentFormat", "MARKDOWN"},
                    {"correctAnswer", "  $a = F/m = 6/2 = 3$ m/s²  "},
                    {"explanation", "Newton's second law: divide the resultant force by the mass."},
                    {"stimulusId", "passage-trolley"},
                    {"options", QJsonArray{}},
                    {"placements", QJsonArray{QJsonObject{{"topicId", "topic-forces"},
                                                          {"topicTitle", "Forces and Newton's laws"},
                                                          {"subtopicTitle", "Newton's second law"},
                                                          {"pointTitle", "F = ma"},
                                                          {"inThisTopic", true}},
                                              QJsonObject{{"topicId", "topic-motion"},
                                                          {"topicTitle", "Motion in a straight line"},
                                                          {"subtopicTitle", "Acceleration"},
                                                          {"inThisTopic", false}}}}},
        };
    const QJsonArray subtopics{
        QJsonObject{{"subtopicId", "sub-first-law"},
                    {"title", "Newton's first law"},
                    {"easy", 0},
                    {"medium", 0},
                    {"hard", 1},
                    {"total", 1}},
        QJsonObject{{"subtopicId", "sub-second-law"},
                    {"title", "Newton's second law"},
                    {"easy", 0},
                    {"medium", 1},
                    {"hard", 0},
                    {"total", 1}},
        QJsonObject{{"subtopicId", "sub-friction"},
                    {"title", "Friction"},
                    {"easy", 0},
                    {"medium", 0},
                    {"hard", 0},
                    {"total", 0}},
    };
    QJsonObject review{
        {"topicTestId", topicTestId},
        {"testId", QString(QStringLiteral("test-") + topicTestId)},
         {"topicId", topic ? topic->id : QStringLiteral("topic-forces")},
          {"topicTitle", topic ? topic->title : QStringLiteral("Forces and Newton's laws")},
           {"courseTitle", "Mechanics"}, {"courseCode", "PHY201"},
           {"questionCount", test ? test->questionCount : 3}, {"editable", test ? test->editable : true},
           {"canApprove", test ? test->checkStatus == QLatin1String("HELD") : true},
           {"summary", QJsonObject{{"easy", 1},
                                   {"medium", 1},
                                   {"hard", 1},
                                   {"subtopics", subtopics},
                                   {"topicOnly", 1},
                                   {"elsewhere", 1}}},
           {"questions", questions},
           {"passages",
            QJsonArray{QJsonObject{{"id", "passage-trolley"},
                                   {"title", "The trolley experiment"},
                                   {"content", "A 2 kg trolley rests on a smooth bench. A spring balance "
                                               "pulls it with a steady force of 6 N for 3 s."},
                                   {"contentFormat", "MARKDOWN"}}}}};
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
        questions.append(QJsonObject{
            {"position", position},
            {"points", 1},
            {"question",
             QJsonObject{{"id", id.toString()},
                         {"questionType", "MCQ"},
                         {"difficulty", position % 3 == 0 ? "EASY" : "MEDIUM"},
                         {"stem", QStringLiteral("Question %1 of the paper.").arg(position + 1)}}}});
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
    service.route("GET", "/api/v1/flash/taught/:spaceId/topic-tests", [state](const FakeRequest&) {
        std::lock_guard hold(state->lock);
        return FakeResponse::json(200, taughtTests(*state));
    });
    service.route("POST", "/api/v1/flash/taught/:spaceId/topic-tests/:topicTestId/redraw",
                  [state](const FakeRequest& request) {
                      std::lock_guard hold(state->lock);
                      const auto [topic, test] = drawnTestOf(*state, request);
                      if (!test)
                          return FakeResponse::error(404, "NOT_FOUND", "This topic test does not exist.");
                      if (!test->editable)
                          return FakeResponse::error(409, "TOPIC_TEST_SAT",
                                                     "Students have sat this paper, so it can't be redrawn.");
                      ++test->draws;
                      return FakeResponse::json(200, taughtTestJson(*topic, *test));
                  });
    service.route("POST", "/api/v1/flash/taught/:spaceId/topic-tests/:topicTestId/approve",
                  [state](const FakeRequest& request) {
                      std::lock_guard hold(state->lock);
                      const auto [topic, test] = drawnTestOf(*state, request);
                      if (!test)
                          return FakeResponse::error(404, "NOT_FOUND", "This topic test does not exist.");
                      if (test->checkStatus == QLatin1String("HELD")) {
                          test->checkStatus = QStringLiteral("APPROVED");
                          test->approvedAt = demo::isoNow();
                          test->approvedByYou = true;
                      }
                      return FakeResponse::json(200, taughtTestJson(*topic, *test));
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
    const QJsonArray forcesPaper{"q-forces-1", "q-forces-2", "q-forces-3"};
    service.route("GET", "/api/v1/tests/test-tt-forces", [forcesPaper](const FakeRequest&) {
        return FakeResponse::json(200, taughtPaper(QStringLiteral("test-tt-forces"), QString(), forcesPaper));
    });
    service.route("PUT", "/api/v1/tests/test-tt-forces/questions", [](const FakeRequest& request) {
        const QJsonArray ids = request.json.object().value("questionIds").toArray();
        return FakeResponse::json(200, taughtPaper(QStringLiteral("test-tt-forces"), QString(), ids));
    });
}

} // namespace qm::test::flashdemo
