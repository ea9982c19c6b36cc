// Demo data: flash topic states (Mechanics shows every state over two pages: the first holds a
// topic in each of the four states, the second one topic at each further step of its topic
// test), topics, practice sources, custom sessions and topic-test sittings.
#include "demo_flash.h"
#include "demo_learning.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace qm::test::flashdemo {

namespace {

QJsonObject flashTopicTest(const char* id, int lastPercentage, bool canStart, bool retake)
{
    QJsonObject test{{"topicTestId", id},    {"questionCount", 10},    {"passMark", 80},
                     {"canStart", canStart}, {"nextIsRetake", retake}, {"tutorChecking", false}};
    if (lastPercentage >= 0) {
        test.insert("lastPercentage", lastPercentage);
        test.insert("lastSatAt", demo::isoAt(-7, 15, 20));
    }
    return test;
}

QString demoDay(qint64 fromToday) { return demo::dayFromToday(fromToday); }
QString demoInstant(qint64 fromNowSeconds) { return demo::isoFromNow(fromNowSeconds); }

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
                    {"tickedAt", demo::isoAt(-58, 9)},
                    {"recentAnswered", 10},
                    {"recentRight", 9},
                    {"recentSittings", 4},
                    {"topicTest", resume}},
        QJsonObject{{"topicId", "topic-projectiles"},
                    {"title", "Projectile motion"},
                    {"state", "PREPARING"},
                    {"tickedAt", demo::isoAt(-23, 9)},
                    {"recentAnswered", 10},
                    {"recentRight", 6},
                    {"recentSittings", 3},
                    {"topicTest", flashTopicTest("tt-projectiles", -1, true, false)}},
        QJsonObject{{"topicId", "topic-circular"},
                    {"title", "Circular motion"},
                    {"state", "READY"},
                    {"tickedAt", demo::isoAt(-37, 9)},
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
                    {"tickedAt", demo::isoAt(-35, 9)},
                    {"recentAnswered", 10},
                    {"recentRight", 5},
                    {"recentSittings", 4},
                    {"topicTest", closed}},
        QJsonObject{{"topicId", "topic-statics"},
                    {"title", "Statics and moments"},
                    {"state", "READY"},
                    {"tickedAt", demo::isoAt(-9, 9)},
                    {"recentAnswered", 10},
                    {"recentRight", 8},
                    {"recentSittings", 3},
                    {"topicTest", held}},
        QJsonObject{{"topicId", "topic-fluids"},
                    {"title", "Fluids and pressure"},
                    {"state", "PREPARING"},
                    {"tickedAt", demo::isoAt(-6, 9)},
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
                    {"tickedAt", demo::isoAt(-93, 9)},
                    {"recentAnswered", 10},
                    {"recentRight", 10},
                    {"recentSittings", 6},
                    {"passedAt", demo::isoAt(-48, 11, 40)},
                    {"nextReminderOn", demoDay(-1)},
                    {"reminderGapDays", 14},
                    {"topicTest", flashTopicTest("tt-heat", 82, false, false)},
                    {"remarkChange", QJsonObject{{"previousState", "PASSED"},
                                                 {"previousPercent", 76},
                                                 {"newPercent", 82},
                                                 {"questionNumber", 3}}}},
    };
}

// The topics of a course other than Mechanics, in the states today's Flash counts for it
// (Waves and optics: a passed topic with its reminder due; Organic chemistry: two preparing,
// three ready, two reminders due); a state of nullptr is a topic not taught yet.
struct FlashTopicRow
{
    const char* title;
    const char* state;
};

std::vector<FlashTopicRow> flashCourseTopics(const QString& course)
{
    if (course == kFlashWaves)
        return {{"Wave properties", "PASSED"}, {"Reflection and refraction", nullptr}, {"Lenses", nullptr}};
    if (course == kFlashOrganic)
        return {{"Alkanes", "READY"},           {"Alkenes", "READY"},
                {"Alcohols", "READY"},          {"Functional groups", "PREPARING"},
                {"Isomers", "PREPARING"},       {"Hydrocarbons", "PASSED"},
                {"Naming compounds", "PASSED"}, {"Polymers", nullptr}};
    if (course == QLatin1String("course-electricity"))
        return {{"Current and charge", nullptr}, {"Resistance and Ohm's law", nullptr}};
    return {{"Key ideas", "PREPARING"}, {"Working with the ideas", nullptr}};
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
                        {"tickedAt", demo::isoAt(-77, 9)},
                        {"recentAnswered", 10},
                        {"recentRight", 9},
                        {"recentSittings", 4},
                        {"passedAt", demo::isoAt(-27, 14, 5)},
                        {"nextReminderOn", demoDay(2)},
                        {"reminderGapDays", 7},
                        {"topicTest", flashTopicTest("tt-motion", 90, false, false)}},
            QJsonObject{{"topicId", "topic-forces"},
                        {"title", "Forces and Newton's laws"},
                        {"state", "READY"},
                        {"tickedAt", demo::isoAt(-45, 9)},
                        {"recentAnswered", 10},
                        {"recentRight", 8},
                        {"recentSittings", 3},
                        {"topicTest", flashTopicTest("tt-forces", -1, true, false)}},
            QJsonObject{{"topicId", "topic-energy"},
                        {"title", "Work, energy and power"},
                        {"state", "PREPARING"},
                        {"tickedAt", demo::isoAt(-16, 9)},
                        {"recentAnswered", 7},
                        {"recentRight", 5},
                        {"recentSittings", 2}},
            QJsonObject{{"topicId", "topic-momentum"}, {"title", "Momentum and collisions"}},
        };
    } else {
        int n = 0;
        for (const FlashTopicRow& row : flashCourseTopics(course)) {
            QJsonObject topic{{"topicId", QStringLiteral("topic-%1-%2").arg(course).arg(++n)},
                               {"title", row.title}};
            if (row.state) {
                const QString state = QString::fromLatin1(row.state);
                topic.insert("state", state);
                topic.insert("tickedAt", demo::isoAt(-30 - 7 * n, 9));
                topic.insert("recentAnswered", 10);
                topic.insert("recentRight", state == "PREPARING" ? 6 : 9);
                topic.insert("recentSittings", 3);
                if (state == "READY")
                    topic.insert("topicTest",
                                 flashTopicTest(qPrintable(QStringLiteral("tt-%1-%2").arg(course).arg(n)), -1,
                                                           true, false));
                if (state == "PASSED") {
                    topic.insert("passedAt", demo::isoAt(-20 - n, 11));
                    topic.insert("nextReminderOn", demoDay(0));
                    topic.insert("reminderGapDays", 14);
                }
            }
            items.append(topic);
        }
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
                                                   {"startedAt", demo::isoNow()},
                                                   {"questions", QJsonArray{}}});
    });
}

} // namespace qm::test::flashdemo
