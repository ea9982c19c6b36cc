// Demo data: flash practice: today's card, the summary and reminder, courses, daily sessions
// and question figures; the topic and tutor areas live in demo_flash_topics.cpp and
// demo_flash_taught.cpp.
//
// The student practises six courses today, in every state of today's Flash: Mechanics due with
// the topics it is preparing, Waves and optics done with a reminder due, Organic chemistry due
// with three topics ready, Electricity with nothing to flash, and two classes without topic
// states (Further mathematics due, Literature with nothing yet). Each subject's chips count its
// topic states (demo_flash_topics.cpp). Two more courses sit outside today's Flash, one without
// questions. Four right of five today, a four-day streak and an evening reminder. The tutor and
// staff accounts practise nothing; their flash courses are those of the classes they teach.
// The tutor sees the taught outline of Physics SS2 and its class topic tests, one held for the
// tutor's check, whose review has questions with figures. Figures are served as question assets:
// the download answer points to a PNG of demo_pictures.cpp.
#include "demo_flash.h"
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_figures.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <mutex>

namespace qm::test {

using namespace flashdemo;

namespace {

// ---- Flash answers

// Courses of the demo beyond the three practised in Physics and Chemistry.
const QString kFlashSpaceMaths = QString::fromLatin1(demo::furtherMathematics.spaceId);
const QString kFlashSpaceEnglish = QStringLiteral("space-eng-ss2");
const QString kFlashSpaceGeography = QStringLiteral("space-geo-ss2");
const QString kFlashFurtherMaths = QString::fromLatin1(demo::furtherMathematics.id);
const QString kFlashLiterature = QStringLiteral("course-literature");
const QString kFlashGeography = QStringLiteral("course-geography");

// A subject of today's Flash whose topics have states: its chips count the states of its topics
// (a passed topic's reminder is due on its day or after).
QJsonObject flashSubject(const QString& space, const QString& course, const char* title, const char* code,
                         const char* spaceName, const char* state)
{
    int preparing = 0, ready = 0, reminders = 0;
    const QString today = demo::dayFromToday(0);
    for (const QJsonValue& value : topicStates(space, course).value("items").toArray()) {
        const QString topic = value["state"].toString();
        preparing += topic == QLatin1String("PREPARING") ? 1 : 0;
        ready += topic == QLatin1String("READY") ? 1 : 0;
        const QString reminder = value["nextReminderOn"].toString();
        reminders += topic == QLatin1String("PASSED") && !reminder.isEmpty() && reminder <= today ? 1 : 0;
    }
    return QJsonObject{
        {"spaceId", space},       {"courseId", course},       {"title", title},      {"code", code},
        {"spaceName", spaceName}, {"state", state},           {"statesApply", true}, {"preparing", preparing},
        {"ready", ready},         {"remindersDue", reminders}};
}

QJsonObject flashSubject(const demo::DemoCourse& course, const demo::DemoSpace& space, const char* state)
{
    return flashSubject(QString::fromLatin1(space.id), QString::fromLatin1(course.id), course.title,
                        course.code, space.title, state);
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
    QJsonObject nothing = flashSubject(demo::electricity, demo::physicsClass, "NOTHING_TO_FLASH");
    nothing.insert("unavailableReason", "Nothing new was taught this week.");
    const QJsonArray items{
        flashSubject(demo::mechanics, demo::physicsClass, "DUE"),
        flashSubject(demo::wavesAndOptics, demo::physicsClass, "DONE"),
        flashSubject(demo::organicChemistry, demo::chemistryClassSs2, "DUE"),
        nothing,
        flashPlainSubject(kFlashSpaceMaths, kFlashFurtherMaths, demo::furtherMathematics.title,
                          demo::furtherMathematics.code, "Maths SS2", "DUE"),
        flashPlainSubject(kFlashSpaceEnglish, kFlashLiterature, "Literature in English", "LIT 105",
                          "English SS2", "NOTHING_TO_FLASH", "Your teacher has not added questions yet."),
    };
    return QJsonObject{{"day", demo::dayFromToday(0)},
                       {"subjects", 6},
                       {"done", 1},
                       {"items", items},
                       {"page", 0},
                       {"size", 50},
                       {"totalElements", 6},
                       {"totalPages", 1}};
}

QJsonObject flashCourse(const QString& space, const QString& course, const char* title, const char* code,
                        const char* spaceName, const char* unavailable = nullptr)
{
    QJsonObject entry{
        {"spaceId", space}, {"courseId", course}, {"title", title}, {"code", code}, {"spaceName", spaceName}};
    if (unavailable) entry.insert("unavailableReason", unavailable);
    return entry;
}

QJsonObject flashCourse(const demo::DemoCourse& course, const demo::DemoSpace& space)
{
    return flashCourse(QString::fromLatin1(space.id), QString::fromLatin1(course.id), course.title,
                       course.code, space.title);
}

// The student's flash courses: today's six subjects, then two courses outside today's Flash, one
// without questions yet.
QJsonArray studentFlashCourses()
{
    return QJsonArray{
        flashCourse(demo::mechanics, demo::physicsClass),
        flashCourse(demo::wavesAndOptics, demo::physicsClass),
        flashCourse(demo::organicChemistry, demo::chemistryClassSs2),
        flashCourse(demo::electricity, demo::physicsClass),
        flashCourse(kFlashSpaceMaths, kFlashFurtherMaths, demo::furtherMathematics.title,
                    demo::furtherMathematics.code, "Maths SS2"),
        flashCourse(kFlashSpaceEnglish, kFlashLiterature, "Literature in English", "LIT 105", "English SS2"),
        flashCourse(demo::cellBiology, demo::biologyClass),
        flashCourse(kFlashSpaceGeography, kFlashGeography, "Physical geography", "GEO 120", "Geography SS2",
                    "No flash questions in this course yet."),
    };
}

// The courses of the classes the tutor and staff accounts teach.
QJsonArray teacherFlashCourses()
{
    return QJsonArray{
        flashCourse(demo::mechanics, demo::physicsClass),
        flashCourse(demo::wavesAndOptics, demo::physicsClass),
        flashCourse(demo::electricity, demo::physicsClass),
        flashCourse(demo::organicChemistry, demo::chemistryClassSs2),
        flashCourse(demo::cellBiology, demo::biologyClass),
        flashCourse(demo::genetics, demo::biologyClass),
    };
}

// A course's label ("PHY 201 · Mechanics"), as its flash course names it.
QString flashCourseLabel(const QString& courseId)
{
    for (const QJsonArray& list : {studentFlashCourses(), teacherFlashCourses()})
        for (const QJsonValue& course : list)
            if (course["courseId"].toString() == courseId)
                return course["code"].toString() + QStringLiteral(" \u00B7 ") + course["title"].toString();
    return QStringLiteral("Course");
}

} // namespace

namespace flashdemo {

QJsonObject session(const QJsonObject& request, int number)
{
    const QString space = request.value("spaceId").toString(kFlashSpacePhysics);
    const QString course = request.value("courseId").toString(kFlashMechanics);
    QJsonObject session{{"testId", QStringLiteral("flash-test-%1").arg(number)},
                         {"attemptId", QStringLiteral("flash-attempt-%1").arg(number)}, {"spaceId", space},
                          {"courseId", course}, {"courseTitle", flashCourseLabel(course)},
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

    // Flash is the student's practice: the tutor and staff accounts practise nothing today.
    const auto practises = [where](const FakeRequest& request) {
        const std::string account = demoAccountOf(*where, request);
        return account.empty() || account == demoStudentEmail;
    };
    service.route("GET", "/api/v1/flash/summary", [shared, practises](const FakeRequest& request) {
        std::lock_guard<std::mutex> hold(shared->lock);
        if (!practises(request)) {
            QJsonObject none = shared->summary;
            none.insert("todayAnswered", 0);
            none.insert("todayCorrect", 0);
            none.insert("streakDays", 0);
            none.insert("reminderEnabled", false);
            return FakeResponse::json(200, none);
        }
        return FakeResponse::json(200, shared->summary);
    });
    service.route("PUT", "/api/v1/flash/reminder", [shared](const FakeRequest& request) {
        std::lock_guard<std::mutex> hold(shared->lock);
        const QJsonObject body = request.json.object();
        shared->summary.insert("reminderEnabled", body.value("enabled").toBool());
        if (body.value("time").isString()) shared->summary.insert("reminderTime", body.value("time"));
        return FakeResponse::json(200, shared->summary);
    });
    service.route("GET", "/api/v1/flash/today", [practises](const FakeRequest& request) {
        // The tutor and staff accounts have no daily Flash of their own.
        if (!practises(request))
            return FakeResponse::error(404, "NO_DAILY_FLASH", "There is no daily Flash for this account.");
        return FakeResponse::json(200, flashToday());
    });
    service.route("GET", "/api/v1/flash/courses", [practises](const FakeRequest& request) {
        const QJsonArray items = practises(request) ? studentFlashCourses() : teacherFlashCourses();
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
        const auto figure = demoQuestionFigure(id);
        if (!figure) return FakeResponse::error(404, "ASSET_NOT_FOUND", "No such figure.");
        return FakeResponse::json(
            200,
            QJsonObject{{"url", QString(where->baseUrl() + "/demo-files/question-figures/" + id + ".png")},
                        {"expiresAt", demo::isoDaysFromNow(30)},
                        {"credit", figure->credit},
                        {"licence", "CC BY 4.0"}});
    });
    service.route("GET", "/demo-files/question-figures/:file", [](const FakeRequest& request) {
        QString name = QString::fromStdString(pathText(request, "file"));
        name.chop(4); // ".png"
        const auto figure = demoQuestionFigure(name);
        if (!figure) return FakeResponse::error(404, "NOT_FOUND", "No such file.");
        return FakeResponse::text(200, figure->png.toStdString(), "image/png");
    });
    flashdemo::installTopics(service);
    flashdemo::installTaught(service);
}

} // namespace qm::test
