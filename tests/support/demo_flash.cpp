// Demo data: flash practice: today's card, the summary and reminder, courses, daily sessions
// and question figures; the topic and tutor areas live in demo_flash_topics.cpp and
// demo_flash_taught.cpp.
//
// The student practises six courses today, in every state of today's Flash: Mechanics due with
// a topic preparing and one ready, Waves and optics done with a reminder due, Organic chemistry
// due with three topics ready, Electricity with nothing to flash, and two classes without topic
// states (Further mathematics due, Literature with nothing yet). Two more courses sit outside
// today's Flash, one without questions. Four right of five today, a four-day streak and an
// evening reminder.
// Topic states of Mechanics show every state: not taught, preparing, ready for its test (with
// an open topic test) and passed. The staff account sees the taught outline of Physics SS2 and
// its class topic tests, one held for the tutor's check, whose review has questions with
// figures. Figures are served as question assets: the download answer points to a PNG drawn
// here.
#include "demo_flash.h"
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

using namespace flashdemo;

namespace {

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

// Courses of the demo beyond the three practised in Physics and Chemistry.
const QString kFlashSpaceMaths = QStringLiteral("space-mth-ss2");
const QString kFlashSpaceEnglish = QStringLiteral("space-eng-ss2");
const QString kFlashSpaceBiology = QStringLiteral("space-bio-ss2");
const QString kFlashSpaceGeography = QStringLiteral("space-geo-ss2");
const QString kFlashElectricity = QStringLiteral("course-electricity");
const QString kFlashFurtherMaths = QStringLiteral("course-further-maths");
const QString kFlashLiterature = QStringLiteral("course-literature");
const QString kFlashBiology = QStringLiteral("course-biology");
const QString kFlashGeography = QStringLiteral("course-geography");

QJsonObject flashSubject(const QString& space, const QString& course, const char* title, const char* code,
                         const char* spaceName, const char* state, int preparing, int ready, int reminders)
{
    return QJsonObject{
        {"spaceId", space},       {"courseId", course},       {"title", title},      {"code", code},
        {"spaceName", spaceName}, {"state", state},           {"statesApply", true}, {"preparing", preparing},
        {"ready", ready},         {"remindersDue", reminders}};
}

// A subject of a class without topic states: started straight from the flash picker.
QJsonObject flashPlainSubject(const QString& space, const QString& course, const char* title,
                              const char* code, const char* spaceName, const char* state,
                              const char* reason = nullptr)
{
    QJsonObject subject{{"spaceId", space},       {"courseId", course}, {"title", title},      {"code", code},
                        {"spaceName", spaceName}, {"state", state},     {"statesApply", false}};
    if (reason) subject.insert("unavailableReason", reason);
    return subject;
}

// Today's Flash in each state: due with topics preparing and ready, done with a reminder due,
// due with three topics ready, nothing to flash (with topic states and without), and due in a
// class without topic states.
QJsonObject flashToday()
{
    QJsonObject nothing = flashSubject(kFlashSpacePhysics, kFlashElectricity, "Electricity", "PHY203",
                                       "Physics SS2", "NOTHING_TO_FLASH", 0, 0, 0);
    nothing.insert("unavailableReason", "Nothing new was taught this week.");
    const QJsonArray items{
        flashSubject(kFlashSpacePhysics, kFlashMechanics, "Mechanics", "PHY201", "Physics SS2", "DUE", 1, 1,
                     0),
        flashSubject(kFlashSpacePhysics, kFlashWaves, "Waves and optics", "PHY202", "Physics SS2", "DONE", 0,
                     0, 1),
        flashSubject(kFlashSpaceChemistry, kFlashOrganic, "Organic chemistry", "CHM210", "Chemistry SS2",
                     "DUE", 2, 3, 2),
        nothing,
        flashPlainSubject(kFlashSpaceMaths, kFlashFurtherMaths, "Further mathematics", "MTH220", "Maths SS2",
                          "DUE"),
        flashPlainSubject(kFlashSpaceEnglish, kFlashLiterature, "Literature in English", "LIT105",
                          "English SS2", "NOTHING_TO_FLASH", "Your teacher has not added questions yet."),
    };
    return QJsonObject{{"day", "2026-12-17"}, {"subjects", 6}, {"done", 1},          {"items", items},
                       {"page", 0},           {"size", 50},    {"totalElements", 6}, {"totalPages", 1}};
}

QJsonObject flashCourse(const QString& space, const QString& course, const char* title, const char* code,
                        const char* spaceName, const char* unavailable = nullptr)
{
    QJsonObject entry{
        {"spaceId", space}, {"courseId", course}, {"title", title}, {"code", code}, {"spaceName", spaceName}};
    if (unavailable) entry.insert("unavailableReason", unavailable);
    return entry;
}

} // namespace

namespace flashdemo {

QJsonObject session(const QJsonObject& request, int number)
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

std::string pathText(const FakeRequest& request, const char* name) { return request.pathParam(name); }

} // namespace flashdemo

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
        // Today's six subjects, then two courses outside today's Flash, one without questions yet.
        const QJsonArray items{
            flashCourse(kFlashSpacePhysics, kFlashMechanics, "Mechanics", "PHY201", "Physics SS2"),
            flashCourse(kFlashSpacePhysics, kFlashWaves, "Waves and optics", "PHY202", "Physics SS2"),
            flashCourse(kFlashSpaceChemistry, kFlashOrganic, "Organic chemistry", "CHM210", "Chemistry SS2"),
            flashCourse(kFlashSpacePhysics, kFlashElectricity, "Electricity", "PHY203", "Physics SS2"),
            flashCourse(kFlashSpaceMaths, kFlashFurtherMaths, "Further mathematics", "MTH220", "Maths SS2"),
            flashCourse(kFlashSpaceEnglish, kFlashLiterature, "Literature in English", "LIT105",
                        "English SS2"),
            flashCourse(kFlashSpaceBiology, kFlashBiology, "Cell biology", "BIO110", "Biology SS2"),
            flashCourse(kFlashSpaceGeography, kFlashGeography, "Physical geography", "GEO120",
                        "Geography SS2", "No flash questions in this course yet."),
        };
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", 0},
                                                   {"size", 100},
                                                   {"totalElements", items.size()},
                                                   {"totalPages", 1}});
    });
    for (const char* start : {"/api/v1/flash/sessions", "/api/v1/flash/recommended"}) {
        service.route("POST", start, [shared](const FakeRequest& request) {
            int number = 0;
            {
                std::lock_guard<std::mutex> hold(shared->lock);
                number = ++shared->sessions;
            }
            return FakeResponse::json(200, flashdemo::session(request.json.object(), number));
        });
    }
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
    flashdemo::installTopics(service);
    flashdemo::installTaught(service);
}

} // namespace qm::test
