// Demo data: flash topic states (Mechanics shows every state over two pages: the first holds a
// topic in each of the four states, the second one topic at each further step of its topic
// test), topics, practice sources, custom sessions and topic-test sittings.
#include "demo_flash.h"
#include "fake_service.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <memory>
#include <mutex>

namespace qm::test::flashdemo {

namespace {

QJsonObject flashTopicTest(const char* id, int lastPercentage, bool canStart, bool retake)
{
    QJsonObject test{{"topicTestId", id},    {"questionCount", 10},    {"passMark", 80},
                     {"canStart", canStart}, {"nextIsRetake", retake}, {"tutorChecking", false}};
    if (lastPercentage >= 0) {
        test.insert("lastPercentage", lastPercentage);
        test.insert("lastSatAt", "2026-12-10T15:20:00Z");
    }
    return test;
}

QString demoDay(qint64 fromToday) { return QDate::currentDate().addDays(fromToday).toString(Qt::ISODate); }
QString demoInstant(qint64 fromNowSeconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(fromNowSeconds).toString(Qt::ISODate);
}

// A moment earlier today as Lagos counts days (UTC+1): a minute ago, or the day's first second
// when the day is younger than that.
QString demoEarlierToday()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime lagosMidnight(now.addSecs(3600).date(), QTime(0, 0), Qt::UTC);
    return std::max(now.addSecs(-60), lagosMidnight.addSecs(-3600)).toString(Qt::ISODate);
}

// The second page of Mechanics: one topic at each further step of its topic test, dated from
// today so the steps read the same whenever the demo runs.
QJsonArray mechanicsSecondPage()
{
    constexpr qint64 day = 24 * 3600;
    QJsonObject resume = flashTopicTest("tt-vectors", -1, true, false);
    resume.insert("openAttemptId", "attempt-tt-vectors");
    QJsonObject retake = flashTopicTest("tt-circular", 65, true, true);
    QJsonObject closed = flashTopicTest("tt-gravity", 60, false, true);
    closed.insert("retakeOpensAt", demoInstant(2 * day));
    QJsonObject held = flashTopicTest("tt-statics", -1, false, false);
    held.insert("heldUntil", demoInstant(day));
    held.insert("tutorChecking", true);
    return QJsonArray{
        QJsonObject{{"topicId", "topic-vectors"},
                    {"title", "Vectors and scalars"},
                    {"state", "READY"},
                    {"tickedAt", "2026-10-20T09:00:00Z"},
                    {"recentAnswered", 10},
                    {"recentRight", 9},
                    {"recentSittings", 4},
                    {"topicTest", resume}},
        QJsonObject{{"topicId", "topic-projectiles"},
                    {"title", "Projectile motion"},
                    {"state", "PREPARING"},
                    {"tickedAt", "2026-11-24T09:00:00Z"},
                    {"recentAnswered", 10},
                    {"recentRight", 6},
                    {"recentSittings", 3},
                    {"topicTest", flashTopicTest("tt-projectiles", -1, true, false)}},
        QJsonObject{{"topicId", "topic-circular"},
                    {"title", "Circular motion"},
                    {"state", "READY"},
                    {"tickedAt", "2026-11-10T09:00:00Z"},
                    {"recentAnswered", 10},
                    {"recentRight", 8},
                    {"recentSittings", 5},
                    {"topicTest", retake},
                    {"remarkChange", QJsonObject{{"previousState", "PASSED"},
                                                 {"previousPercent", 84},
                                                 {"newPercent", 76},
                                                 {"questionNumber", 7}}}},
        QJsonObject{{"topicId", "topic-gravity"},
                    {"title", "Gravitation"},
                    {"state", "PREPARING"},
                    {"tickedAt", "2026-11-12T09:00:00Z"},
                    {"recentAnswered", 10},
                    {"recentRight", 5},
                    {"recentSittings", 4},
                    {"topicTest", closed}},
        QJsonObject{{"topicId", "topic-statics"},
                    {"title", "Statics and moments"},
                    {"state", "READY"},
                    {"tickedAt", "2026-12-08T09:00:00Z"},
                    {"recentAnswered", 10},
                    {"recentRight", 8},
                    {"recentSittings", 3},
                    {"topicTest", held}},
        QJsonObject{{"topicId", "topic-fluids"},
                    {"title", "Fluids and pressure"},
                    {"state", "PREPARING"},
                    {"tickedAt", "2026-12-11T09:00:00Z"},
                    {"subtopicsOnly", true},
                    {"recentAnswered", 3},
                    {"recentRight", 2},
                    {"recentSittings", 1}},
        QJsonObject{{"topicId", "topic-elasticity"},
                    {"title", "Elasticity"},
                    {"state", "PREPARING"},
                    {"tickedAt", demoEarlierToday()},
                    {"recentAnswered", 0},
                    {"recentRight", 0},
                    {"recentSittings", 0}},
        QJsonObject{{"topicId", "topic-heat"},
                    {"title", "Thermal physics"},
                    {"state", "PASSED"},
                    {"tickedAt", "2026-09-15T09:00:00Z"},
                    {"recentAnswered", 10},
                    {"recentRight", 10},
                    {"recentSittings", 6},
                    {"passedAt", "2026-10-30T11:40:00Z"},
                    {"nextReminderOn", demoDay(-1)},
                    {"reminderGapDays", 14},
                    {"topicTest", flashTopicTest("tt-heat", 82, false, false)},
                    {"remarkChange", QJsonObject{{"previousState", "PASSED"},
                                                 {"previousPercent", 76},
                                                 {"newPercent", 82},
                                                 {"questionNumber", 3}}}},
    };
}

// Mechanics' topics in every state; the other courses have a shorter list.
QJsonObject flashTopicStates(const QString& space, const QString& course, int page = 0)
{
    const bool mechanics = course == kFlashMechanics;
    if (mechanics && page == 1) {
        const QJsonArray items = mechanicsSecondPage();
        return QJsonObject{{"spaceId", space},
                           {"courseId", course},
                           {"courseTitle", "PHY201 · Mechanics"},
                           {"statesApply", true},
                           {"recommendedDone", false},
                           {"items", items},
                           {"page", 1},
                           {"size", 50},
                           {"totalElements", 4 + items.size()},
                           {"totalPages", 2}};
    }
    QJsonArray items;
    if (course == kFlashMechanics) {
        items = QJsonArray{
            QJsonObject{{"topicId", "topic-motion"},
                        {"title", "Motion in a straight line"},
                        {"state", "PASSED"},
                        {"tickedAt", "2026-10-01T09:00:00Z"},
                        {"recentAnswered", 10},
                        {"recentRight", 9},
                        {"recentSittings", 4},
                        {"passedAt", "2026-11-20T14:05:00Z"},
                        {"nextReminderOn", demoDay(2)},
                        {"reminderGapDays", 7},
                        {"topicTest", flashTopicTest("tt-motion", 90, false, false)}},
            QJsonObject{{"topicId", "topic-forces"},
                        {"title", "Forces and Newton's laws"},
                        {"state", "READY"},
                        {"tickedAt", "2026-11-02T09:00:00Z"},
                        {"recentAnswered", 10},
                        {"recentRight", 8},
                        {"recentSittings", 3},
                        {"topicTest", flashTopicTest("tt-forces", -1, true, false)}},
            QJsonObject{{"topicId", "topic-energy"},
                        {"title", "Work, energy and power"},
                        {"state", "PREPARING"},
                        {"tickedAt", "2026-12-01T09:00:00Z"},
                        {"recentAnswered", 7},
                        {"recentRight", 5},
                        {"recentSittings", 2}},
            QJsonObject{{"topicId", "topic-momentum"}, {"title", "Momentum and collisions"}},
        };
    } else {
        items = QJsonArray{
            QJsonObject{{"topicId", QString("topic-" + course + "-1")},
                        {"title", "First topic"},
                        {"state", "PREPARING"},
                        {"recentAnswered", 4},
                        {"recentRight", 3},
                        {"recentSittings", 1}},
            QJsonObject{{"topicId", QString("topic-" + course + "-2")}, {"title", "Second topic"}},
        };
    }
    const char* title = course == kFlashMechanics ? "PHY201 · Mechanics"
                        : course == kFlashWaves   ? "PHY202 · Waves and optics"
                                                  : "CHM210 · Organic chemistry";
    return QJsonObject{
        {"spaceId", space},
        {"courseId", course},
        {"courseTitle", title},
        {"statesApply", true},
        {"recommendedDone", false},
        {"items", items},
        {"page", 0},
        {"size", 50},
        {"totalElements", mechanics ? items.size() + mechanicsSecondPage().size() : items.size()},
        {"totalPages", mechanics ? 2 : 1}};
}

QJsonObject flashTopics(const QString& course)
{
    const QJsonObject states = flashTopicStates(kFlashSpacePhysics, course);
    QJsonArray items;
    int questions = 24;
    for (const QJsonValue& state : states.value("items").toArray()) {
        items.append(QJsonObject{{"topicId", state["topicId"]},
                                 {"title", state["title"]},
                                 {"courseTitle", states["courseTitle"]},
                                 {"questions", questions}});
        questions -= 5;
    }
    // Mechanics' flash is limited to what has been taught.
    return QJsonObject{{"wholeCourseQuestions", 62},
                       {"restricted", course == kFlashMechanics},
                       {"items", items},
                       {"page", 0},
                       {"size", 50},
                       {"totalElements", items.size()},
                       {"totalPages", 1}};
}

QJsonObject flashSources()
{
    return QJsonObject{
        {"sources", QJsonArray{
                        QJsonObject{{"mode", "BLEND"}, {"questions", 62}, {"offered", true}},
                        QJsonObject{{"mode", "TAUGHT"}, {"questions", 41}, {"offered", true}},
                        QJsonObject{{"mode", "PAST_PAPER"},
                                    {"questions", 18},
                                    {"needed", 20},
                                    {"offered", false},
                                    {"reason", "Not enough past-paper questions yet."}},
                        QJsonObject{{"mode", "SYLLABUS"}, {"questions", 55}, {"offered", true}},
                    }}};
}

} // namespace

void installTopics(FakeService& service)
{
    auto sessions = std::make_shared<std::mutex>();
    auto count = std::make_shared<int>(100);
    service.route("GET", "/api/v1/flash/topic-states", [](const FakeRequest& request) {
        return FakeResponse::json(
            200, flashTopicStates(QString::fromStdString(request.queryValue("spaceId")),
                                  QString::fromStdString(request.queryValue("courseId")),
                                  QString::fromStdString(request.queryValue("page")).toInt()));
    });
    service.route("GET", "/api/v1/flash/topics", [](const FakeRequest& request) {
        return FakeResponse::json(200, flashTopics(QString::fromStdString(request.queryValue("courseId"))));
    });
    service.route("GET", "/api/v1/flash/sources",
                  [](const FakeRequest&) { return FakeResponse::json(200, flashSources()); });
    service.route("POST", "/api/v1/flash/custom", [sessions, count](const FakeRequest& request) {
        int number = 0;
        {
            std::lock_guard<std::mutex> hold(*sessions);
            number = ++*count;
        }
        return FakeResponse::json(200, session(request.json.object(), number));
    });
    service.route("POST", "/api/v1/flash/topic-tests/:topicTestId/start", [](const FakeRequest& request) {
        const QString id = QString::fromStdString(pathText(request, "topicTestId"));
        return FakeResponse::json(200, QJsonObject{{"id", QString("attempt-" + id)},
                                                   {"testId", QString("test-" + id)},
                                                   {"spaceId", kFlashSpacePhysics},
                                                   {"status", "IN_PROGRESS"},
                                                   {"timeLimitSeconds", 900},
                                                   {"startedAt", "2026-12-17T09:00:00Z"},
                                                   {"questions", QJsonArray{}}});
    });
}

} // namespace qm::test::flashdemo
