// Demo data: flash practice, today's card and question figures.
//
// The student practises three courses of the demo classes (Mechanics, Waves and optics, and
// Organic chemistry), one of them done today, with a four-day streak and an evening reminder.
// Topic states of Mechanics show every state: not taught, preparing, ready for its test (with
// an open topic test) and passed. The staff account sees the taught outline of Physics SS2 and
// its class topic tests, one held for the tutor's check, whose review has questions with
// figures. Figures are served as question assets: the download answer points to a PNG drawn
// here.
#include "demo_data.h"
#include "fake_service.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QtEndian>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace qm::test {

namespace {

const QString kFlashSpacePhysics = QStringLiteral("space-phy-ss2");
const QString kFlashSpaceChemistry = QStringLiteral("space-chm-ss2");
const QString kFlashMechanics = QStringLiteral("course-mech");
const QString kFlashWaves = QStringLiteral("course-waves");
const QString kFlashOrganic = QStringLiteral("course-organic");

// The figures of the topic test review, and what each shows.
const QString kFlashFigureForces = QStringLiteral("7c1e4b2a-9d3f-4a58-b6e1-2f0a9c8d7e61");
const QString kFlashFigureGraph = QStringLiteral("8d2f5c3b-0e4a-4b69-a7f2-3a1b0d9e8f72");

constexpr int kFlashFigureWidth = 320;
constexpr int kFlashFigureHeight = 200;

// ---- PNG figures drawn pixel by pixel (RGB, no filter, zlib through qCompress)

quint32 flashCrc(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

void flashChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    char number[4];
    qToBigEndian(quint32(data.size()), number);
    png.append(number, 4);
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    qToBigEndian(flashCrc(typed), number);
    png.append(number, 4);
}

struct Rgb
{
    quint8 r, g, b;
};

// A PNG of `paint(x, y)` over the whole picture.
template <class Paint>
QByteArray flashPng(int width, int height, Paint paint)
{
    QByteArray raw;
    raw.reserve((width * 3 + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.append('\0');
        for (int x = 0; x < width; ++x) {
            const Rgb c = paint(x, y);
            raw.append(char(c.r));
            raw.append(char(c.g));
            raw.append(char(c.b));
        }
    }
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 2; // truecolour
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    flashChunk(png, "IHDR", header);
    flashChunk(png, "IDAT", qCompress(raw).mid(4)); // without Qt's length prefix: a zlib stream
    flashChunk(png, "IEND", {});
    return png;
}

bool nearLine(double x, double y, double x0, double y0, double x1, double y1, double width)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double px = x0 + t * dx - x, py = y0 + t * dy - y;
    return px * px + py * py <= width * width;
}

// A block on a slope with the forces on it: weight down, the normal force, friction up the slope.
QByteArray flashForcesPng()
{
    return flashPng(kFlashFigureWidth, kFlashFigureHeight, [](int x, int y) -> Rgb {
        const double fx = x, fy = y;
        // Weight (down), normal (out of the slope), friction (up the slope), over everything.
        if (nearLine(fx, fy, 152, 100, 152, 170, 1.8)) return {214, 69, 69};
        if (nearLine(fx, fy, 152, 100, 127, 42, 1.8)) return {30, 158, 90};
        if (nearLine(fx, fy, 152, 100, 212, 74, 1.8)) return {224, 161, 0};
        // The slope from (20, 180) to (300, 60).
        if (nearLine(fx, fy, 20, 180, 300, 60, 1.6)) return {60, 64, 80};
        if (fy > 180 - (fx - 20) * 120.0 / 280.0 && fy < 182 && fx > 20 && fx < 300) return {226, 230, 238};
        // The block: a square on the slope around (160, 120).
        const double u = ((fx - 160) * 280 + (fy - 120) * -120) / 304.6;
        const double v = ((fx - 160) * 120 + (fy - 120) * 280) / 304.6;
        if (u > -22 && u < 22 && v > -44 && v < 0) return {47, 111, 237};
        return {250, 251, 253};
    });
}

// A velocity-time graph: axes, a grid and a line rising, then level.
QByteArray flashGraphPng()
{
    return flashPng(kFlashFigureWidth, kFlashFigureHeight, [](int x, int y) -> Rgb {
        const double fx = x, fy = y;
        if (nearLine(fx, fy, 30, 20, 30, 180, 1.4) || nearLine(fx, fy, 30, 180, 300, 180, 1.4))
            return {40, 44, 56};
        if (nearLine(fx, fy, 30, 180, 140, 60, 2.0) || nearLine(fx, fy, 140, 60, 290, 60, 2.0))
            return {47, 111, 237};
        if (x > 30 && y < 180 && (x % 30 == 0 || y % 30 == 0)) return {226, 231, 240};
        return {255, 255, 255};
    });
}

struct FlashFigure
{
    QByteArray png;
    QString credit;
};

const std::map<QString, FlashFigure>& flashFigures()
{
    static const std::map<QString, FlashFigure> figures{
        {kFlashFigureForces, {flashForcesPng(), QStringLiteral("Diagram: Quillmere physics team")}},
         {kFlashFigureGraph,
          {flashGraphPng(), QStringLiteral("Graph: Northgate College science department")}},
        };
    return figures;
}

// ---- Flash answers

QJsonObject flashSubject(const QString& space, const QString& course, const char* title, const char* code,
                         const char* spaceName, const char* state, int preparing, int ready, int reminders)
{
    return QJsonObject{
        {"spaceId", space},       {"courseId", course},       {"title", title},      {"code", code},
        {"spaceName", spaceName}, {"state", state},           {"statesApply", true}, {"preparing", preparing},
        {"ready", ready},         {"remindersDue", reminders}};
}

QJsonObject flashToday()
{
    const QJsonArray items{
        flashSubject(kFlashSpacePhysics, kFlashMechanics, "Mechanics", "PHY201", "Physics SS2", "DUE", 1, 1,
                     0),
        flashSubject(kFlashSpacePhysics, kFlashWaves, "Waves and optics", "PHY202", "Physics SS2", "DONE", 0,
                     0, 1),
        flashSubject(kFlashSpaceChemistry, kFlashOrganic, "Organic chemistry", "CHM210", "Chemistry SS2",
                     "DUE", 2, 1, 0),
    };
    return QJsonObject{{"day", "2026-12-17"}, {"subjects", 3}, {"done", 1},          {"items", items},
                       {"page", 0},           {"size", 50},    {"totalElements", 3}, {"totalPages", 1}};
}

QJsonObject flashCourse(const QString& space, const QString& course, const char* title, const char* code,
                        const char* spaceName)
{
    return QJsonObject{
        {"spaceId", space}, {"courseId", course}, {"title", title}, {"code", code}, {"spaceName", spaceName}};
}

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

// Mechanics' topics in every state; the other courses have a shorter list.
QJsonObject flashTopicStates(const QString& space, const QString& course)
{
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
                        {"nextReminderOn", "2026-12-21"},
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
    return QJsonObject{{"spaceId", space},
                       {"courseId", course},
                       {"courseTitle", title},
                       {"statesApply", true},
                       {"recommendedDone", false},
                       {"items", items},
                       {"page", 0},
                       {"size", 50},
                       {"totalElements", items.size()},
                       {"totalPages", 1}};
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
    return QJsonObject{
        {"wholeCourseQuestions", 62},    {"restricted", false}, {"items", items}, {"page", 0}, {"size", 50},
        {"totalElements", items.size()}, {"totalPages", 1}};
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

QJsonObject flashSession(const QJsonObject& request, int number)
{
    const QString space = request.value("spaceId").toString(kFlashSpacePhysics);
    const QString course = request.value("courseId").toString(kFlashMechanics);
    QJsonObject session{{"testId", QStringLiteral("flash-test-%1").arg(number)},
                         {"attemptId", QStringLiteral("flash-attempt-%1").arg(number)}, {"spaceId", space},
                          {"courseId", course}, {"courseTitle", "PHY201 · Mechanics"},
                          {"questionCount", request.value("count").toInt(5)},
                          {"sourceMode", request.value("sourceMode").toString("BLEND")},
                          {"flashMode", "DAILY"}, {"resumed", false}, {"reminderCount", 1}};
    if (number == 1) session.insert("note", "One reminder question from a passed topic is mixed in.");
    return session;
}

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

std::string pathText(const FakeRequest& request, const char* name) { return request.pathParam(name); }

} // namespace

void installFlashDemo(FakeService& service)
{
    struct Shared
    {
        std::mutex lock;
        QJsonObject summary{{"todayAnswered", 5},
                            {"todayCorrect", 4},
                            {"streakDays", 4},
                            {"reminderEnabled", true},
                            {"reminderTime", "18:30"}};
        int sessions = 0;
    };
    auto shared = std::make_shared<Shared>();
    FakeService* where = &service;

    service.route("GET", "/api/v1/flash/summary", [shared](const FakeRequest&) {
        std::lock_guard<std::mutex> hold(shared->lock);
        return FakeResponse::json(200, shared->summary);
    });
    service.route("PUT", "/api/v1/flash/reminder", [shared](const FakeRequest& request) {
        std::lock_guard<std::mutex> hold(shared->lock);
        const QJsonObject body = request.json.object();
        shared->summary.insert("reminderEnabled", body.value("enabled").toBool());
        if (body.value("time").isString()) shared->summary.insert("reminderTime", body.value("time"));
        return FakeResponse::json(200, shared->summary);
    });
    service.route("GET", "/api/v1/flash/today",
                  [](const FakeRequest&) { return FakeResponse::json(200, flashToday()); });
    service.route("GET", "/api/v1/flash/courses", [](const FakeRequest&) {
        const QJsonArray items{
            flashCourse(kFlashSpacePhysics, kFlashMechanics, "Mechanics", "PHY201", "Physics SS2"),
            flashCourse(kFlashSpacePhysics, kFlashWaves, "Waves and optics", "PHY202", "Physics SS2"),
            flashCourse(kFlashSpaceChemistry, kFlashOrganic, "Organic chemistry", "CHM210", "Chemistry SS2"),
        };
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", 0},
                                                   {"size", 100},
                                                   {"totalElements", items.size()},
                                                   {"totalPages", 1}});
    });
    service.route("GET", "/api/v1/flash/topic-states", [](const FakeRequest& request) {
        return FakeResponse::json(200,
                                  flashTopicStates(QString::fromStdString(request.queryValue("spaceId")),
                                                   QString::fromStdString(request.queryValue("courseId"))));
    });
    service.route("GET", "/api/v1/flash/topics", [](const FakeRequest& request) {
        return FakeResponse::json(200, flashTopics(QString::fromStdString(request.queryValue("courseId"))));
    });
    service.route("GET", "/api/v1/flash/sources",
                  [](const FakeRequest&) { return FakeResponse::json(200, flashSources()); });
    for (const char* start :
         {"/api/v1/flash/sessions", "/api/v1/flash/custom", "/api/v1/flash/recommended"}) {
        service.route("POST", start, [shared](const FakeRequest& request) {
            int number = 0;
            {
                std::lock_guard<std::mutex> hold(shared->lock);
                number = ++shared->sessions;
            }
            return FakeResponse::json(200, flashSession(request.json.object(), number));
        });
    }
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

    // The tutor's side.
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

    // Question figures: the download address, then the PNG itself.
    service.route("GET", "/api/v1/question-assets/:assetId/download", [where](const FakeRequest& request) {
        const QString id = QString::fromStdString(pathText(request, "assetId"));
        const auto found = flashFigures().find(id);
        if (found == flashFigures().end())
            return FakeResponse::error(404, "ASSET_NOT_FOUND", "No such figure.");
        return FakeResponse::json(
            200,
            QJsonObject{{"url", QString(where->baseUrl() + "/demo-files/question-figures/" + id + ".png")},
                        {"expiresAt", "2030-01-01T00:00:00Z"},
                        {"credit", found->second.credit},
                        {"licence", "CC BY 4.0"}});
    });
    service.route("GET", "/demo-files/question-figures/:file", [](const FakeRequest& request) {
        QString name = QString::fromStdString(pathText(request, "file"));
        name.chop(4); // ".png"
        const auto found = flashFigures().find(name);
        if (found == flashFigures().end()) return FakeResponse::error(404, "NOT_FOUND", "No such file.");
        return FakeResponse::text(200, found->second.png.toStdString(), "image/png");
    });
}

} // namespace qm::test
