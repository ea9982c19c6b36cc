// Demo data: the tutor's side of flash practice: the taught outline of Physics SS2 with its
// ticks, the class's topic tests (one held for the tutor's check) and their review with figures.
#include "demo_flash.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <mutex>

namespace qm::test::flashdemo {

namespace {

QJsonObject flashTaughtOutline()
{
    const QJsonArray topics{
        QJsonObject{{"topicId", "topic-motion"},
                    {"title", "Motion in a straight line"},
                    {"courseTitle", "Mechanics"},
                    {"taught", true},
                    {"tickedBy", "Sam Okafor"},
                    {"tickedAt", "2026-10-01T09:00:00Z"},
                    {"subtopics", QJsonArray{QJsonObject{{"subtopicId", "sub-speed"},
                                                         {"title", "Speed and velocity"},
                                                         {"taught", true},
                                                         {"tickedBy", "Sam Okafor"},
                                                         {"tickedAt", "2026-10-01T09:00:00Z"}},
                                             QJsonObject{{"subtopicId", "sub-accel"},
                                                         {"title", "Acceleration"},
                                                         {"taught", true},
                                                         {"tickedBy", "Sam Okafor"},
                                                         {"tickedAt", "2026-10-01T09:00:00Z"}}}}},
        QJsonObject{{"topicId", "topic-forces"},
                    {"title", "Forces and Newton's laws"},
                    {"courseTitle", "Mechanics"},
                    {"taught", true},
                    {"tickedBy", "Sam Okafor"},
                    {"tickedAt", "2026-11-02T09:00:00Z"},
                    {"subtopics", QJsonArray{}}},
        QJsonObject{
            {"topicId", "topic-energy"},
            {"title", "Work, energy and power"},
            {"courseTitle", "Mechanics"},
            {"taught", false},
            {"subtopics",
             QJsonArray{QJsonObject{{"subtopicId", "sub-work"},
                                    {"title", "Work done by a force"},
                                    {"taught", true},
                                    {"tickedBy", "Sam Okafor"},
                                    {"tickedAt", "2026-12-01T09:00:00Z"}},
                        QJsonObject{{"subtopicId", "sub-power"}, {"title", "Power"}, {"taught", false}}}}},
        QJsonObject{{"topicId", "topic-momentum"},
                    {"title", "Momentum and collisions"},
                    {"courseTitle", "Mechanics"},
                    {"taught", false},
                    {"subtopics", QJsonArray{}}},
    };
    return QJsonObject{{"courseId", kFlashMechanics},
                       {"courseTitle", "Mechanics"},
                       {"anyTicked", true},
                       {"planActive", false},
                       {"items", topics},
                       {"page", 0},
                       {"size", 50},
                       {"totalElements", topics.size()},
                       {"totalPages", 1},
                       {"taughtOnly", true},
                       {"allTopics", false}};
}

QJsonObject flashClassTopicTest(const char* topic, const char* title, const char* status, const char* check)
{
    QJsonObject test{{"topicId", topic},
                     {"title", title},
                     {"status", status},
                     {"subtopicsOnly", false},
                     {"tickedAt", "2026-11-02T09:00:00Z"}};
    if (QString::fromLatin1(status) == QLatin1String("DRAWN")) {
        test.insert("topicTestId", QString(QStringLiteral("tt-") + QString::fromLatin1(topic).mid(6)));
        test.insert("testId", QString(QStringLiteral("test-tt-") + QString::fromLatin1(topic).mid(6)));
        test.insert("questionCount", 10);
        test.insert("thin", false);
        test.insert("editable", true);
        test.insert("canEdit", true);
        test.insert("passed", 3);
        test.insert("satNotPassed", 1);
        test.insert("notSat", 14);
        test.insert("canReview", true);
    }
    if (check) {
        test.insert("checkStatus", check);
        if (QString::fromLatin1(check) == QLatin1String("HELD"))
            test.insert("opensAt", "2026-12-19T07:00:00Z");
    }
    return test;
}

QJsonObject flashClassTopicTests()
{
    const QJsonArray items{
        flashClassTopicTest("topic-motion", "Motion in a straight line", "DRAWN", "APPROVED"),
        flashClassTopicTest("topic-forces", "Forces and Newton's laws", "DRAWN", "HELD"),
        flashClassTopicTest("topic-energy", "Work, energy and power", "COMPOSING", nullptr),
    };
    return QJsonObject{
        {"statesApply", true},           {"items", items},  {"page", 0},      {"size", 50},
        {"totalElements", items.size()}, {"totalPages", 1}, {"heldCount", 1}, {"hasTutor", true}};
}

QJsonObject flashReviewQuestion(const char* id, const char* difficulty, const QString& stem,
                                const char* answer)
{
    return QJsonObject{{"questionId", id},
                       {"questionType", "MCQ"},
                       {"difficulty", difficulty},
                       {"stem", stem},
                       {"contentFormat", "MARKDOWN"},
                       {"correctAnswer", answer},
                       {"explanation", "Resolve the forces along and across the slope."},
                       {"options", QJsonArray{QJsonObject{{"id", QString(QString::fromLatin1(id) + "-a")},
                                                          {"label", "A"},
                                                          {"body", answer},
                                                          {"isCorrect", true},
                                                          {"position", 0}},
                                              QJsonObject{{"id", QString(QString::fromLatin1(id) + "-b")},
                                                          {"label", "B"},
                                                          {"body", "It is zero."},
                                                          {"isCorrect", false},
                                                          {"position", 1}}}},
                       {"placements", QJsonArray{QJsonObject{{"topicId", "topic-forces"},
                                                             {"topicTitle", "Forces and Newton's laws"},
                                                             {"inThisTopic", true}}}}};
}

QJsonObject flashTopicTestReview(const QString& topicTestId)
{
    const QJsonArray questions{
        flashReviewQuestion(
            "q-forces-1", "MEDIUM",
            QStringLiteral("![A block at rest on a slope](asset:%1)\n\nWhich force keeps the block "
                                           "from sliding down the slope?")
                               .arg(kFlashFigureForces),
                           "Friction, up the slope."),
            flashReviewQuestion(
                "q-forces-2", "HARD",
                QStringLiteral("![Velocity against time](asset:%1)\n\nWhat is the resultant force on "
                                           "the trolley after 4 s?")
                                   .arg(kFlashFigureGraph),
                               "Zero: its velocity no longer changes."),
                flashReviewQuestion("q-forces-3", "EASY",
                                    QStringLiteral("Name the unit of force."), "The newton."),
            };
    return QJsonObject{
        {"topicTestId", topicTestId},
        {"testId", "test-tt-forces"},
        {"topicId", "topic-forces"},
        {"topicTitle", "Forces and Newton's laws"},
        {"courseTitle", "Mechanics"},
        {"courseCode", "PHY201"},
        {"questionCount", 10},
        {"checkStatus", "HELD"},
        {"opensAt", "2026-12-19T07:00:00Z"},
        {"editable", true},
        {"canApprove", true},
        {"summary", QJsonObject{{"easy", 3}, {"medium", 5}, {"hard", 2}, {"topicOnly", 8}, {"elsewhere", 2}}},
        {"questions", questions},
        {"passages", QJsonArray{}}};
}

} // namespace

void installTaught(FakeService& service)
{
    service.route("GET", "/api/v1/flash/taught/:spaceId",
                  [](const FakeRequest&) { return FakeResponse::json(200, flashTaughtOutline()); });
    service.route("DELETE", "/api/v1/flash/taught/:spaceId",
                  [](const FakeRequest&) { return FakeResponse::noContent(); });
    const auto mark = [](bool taught) {
        return [taught](const FakeRequest&) {
            QJsonObject answer{{"taught", taught}, {"anyTicked", true}};
            if (taught) {
                answer.insert("tickedBy", "Sam Okafor");
                answer.insert("tickedAt", "2026-12-17T09:00:00Z");
            }
            return FakeResponse::json(200, answer);
        };
    };
    service.route("PUT", "/api/v1/flash/taught/:spaceId/nodes/:nodeType/:nodeId", mark(true));
    service.route("DELETE", "/api/v1/flash/taught/:spaceId/nodes/:nodeType/:nodeId", mark(false));
    const auto allTopics = [](bool on) {
        return [on](const FakeRequest&) {
            return FakeResponse::json(200, QJsonObject{{"allTopics", on},
                                                       {"switchedBy", "Sam Okafor"},
                                                       {"switchedAt", "2026-12-17T09:00:00Z"},
                                                       {"anyTicked", true}});
        };
    };
    service.route("PUT", "/api/v1/flash/taught/:spaceId/all-topics", allTopics(true));
    service.route("DELETE", "/api/v1/flash/taught/:spaceId/all-topics", allTopics(false));
    service.route("GET", "/api/v1/flash/taught/:spaceId/topic-tests",
                  [](const FakeRequest&) { return FakeResponse::json(200, flashClassTopicTests()); });
    service.route(
        "POST", "/api/v1/flash/taught/:spaceId/topic-tests/:topicTestId/redraw", [](const FakeRequest&) {
            return FakeResponse::json(
                200, flashClassTopicTest("topic-forces", "Forces and Newton's laws", "DRAWN", "HELD"));
        });
    service.route(
        "POST", "/api/v1/flash/taught/:spaceId/topic-tests/:topicTestId/approve", [](const FakeRequest&) {
            QJsonObject approved =
                flashClassTopicTest("topic-forces", "Forces and Newton's laws", "DRAWN", "APPROVED");
            approved.insert("approvedBy", "Sam Okafor");
            approved.insert("approvedByYou", true);
            approved.insert("approvedAt", "2026-12-17T09:00:00Z");
            return FakeResponse::json(200, approved);
        });
    service.route("GET", "/api/v1/flash/taught/:spaceId/topic-tests/:topicTestId/review",
                  [](const FakeRequest& request) {
                      return FakeResponse::json(200, flashTopicTestReview(QString::fromStdString(
                                                         pathText(request, "topicTestId"))));
                  });
}

} // namespace qm::test::flashdemo
