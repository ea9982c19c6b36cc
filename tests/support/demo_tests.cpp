// Demo data: tests, pending tests and review sessions.
//
// The Biology 101 class (Vask "demo-vask-1") has four tests, the same ones the attempts demo
// plays: "demo-test-1" (in progress, still to sit), "demo-test-2" and "demo-test-3" (handed in)
// and "demo-test-4" (a daily test, still to sit). Their questions cover every kind: a choice
// question, a short answer, a theory question, a cloze question on a passage and a choice
// question with a figure. The staff account runs the class: it manages the tests and has a
// live review session on "demo-test-2" with the code "K7QM-4TXP" (about 95 minutes left). On the
// sign-in page "Review a test" joins it with that code; the projector then walks through the
// test's questions and reveals who got each right (the reveals are demo_review.cpp's). Opening,
// ending and re-coding sessions change the demo state (guarded by a mutex). Re-tests are
// demo_test_detail.cpp's and choosing the questions of a new test demo_test_creation.cpp's.
//
// Beside those four, the tutor account and the student see a test in every other state:
// "demo-test-5" a daily draft ("NEW", the tutor only), "demo-test-6" and "demo-test-7" daily
// tests completed and closed (sat, and archived since they ended), "demo-test-8" a completed
// daily test with a re-test open for the student, "demo-test-9" a closed class test (archived;
// a closed test is hidden from the students), "demo-test-10" an archived one, "demo-test-11" a
// test of the Chemistry SS2 class and "demo-test-12" a practice test in the student's own space
// (audience "SELF", scoped to the Mechanics course), and "demo-class-test-1" the Cells quiz, the
// closed class test whose results the progress pages read. Progress's class tests of SS1
// Chemistry and Physics SS2 are on their lists too: "demo-class-test-chem" (the tutor account's
// class, not the student's) and "demo-class-test-phy" (open, still to sit). The staff account lists
// the first four, the Cells quiz and Physics SS2's.
// Every test holds the questions an attempt at it holds, and its mix counts them. GET
// "/api/v1/tests" filters by status, "attempted", "spaceId" and "scopeId".
#include "demo_data.h"
#include "demo_figures.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

namespace {

const QString kDemoClass = QStringLiteral("demo-vask-1");
const QString kDemoClassName = QStringLiteral("Biology 101");
const QString kDemoFigureAsset = kDemoFigureLeaf;
const QString kDemoReviewedTest = QStringLiteral("demo-test-2");
constexpr int kDemoReviewMinutesLeft = 95;
constexpr int kDemoReviewHours = 2;

struct DemoTest
{
    const char* id;
    const char* title;
    const char* scopeType;
    const char* scopeTitle;
    bool attempted; // by the demo student
    int timeLimitMinutes;
    const char* lifecycle; // nullptr: not a daily test
    const char* spaceId = "demo-vask-1";
    const char* spaceLabel = "Biology 101";
    const char* spaceType = "CLASS";
    const char* status = "ACTIVE";
    const char* availability = "OPEN";
    const char* audience = "SPACE";
    int endsInHours = 48;          // a daily test's end time from now (negative: already passed)
    int sittingsLeft = 1;          // the student's sittings left of a daily test
    int retakeHours = 0;           // the student's re-test window closes this many hours from now (0: none)
    bool draft = false;            // a daily test still "NEW": only the class's tutors see it
    bool everyTeacher = true;      // false: the tutor account lists it, the staff account does not
    const char* scopeId = nullptr; // nullptr: the test's id followed by "-scope"
    bool theStudents = true;       // false: a test of a class the demo student is not in
};

// The class's four tests, which every demo area uses, then one test in every other state for
// the tutor and the student: a daily draft, daily tests completed and closed, a completed daily
// test with an open re-test, a closed class test, an archived one, a second class's test and a
// practice test of the student's own.
const std::vector<DemoTest>& demoTests()
{
    static const std::vector<DemoTest> tests{
        {"demo-test-1", "Cells and energy", "COURSE", "Cell biology", false, 45, nullptr},
        {"demo-test-2", "Photosynthesis check", "SUBTOPIC", "Photosynthesis", true, 30, nullptr},
        {"demo-test-3", "Cell structure quiz", "SUBTOPIC", "Cell structure", true, 20, nullptr},
        {"demo-test-4", "Genetics warm-up", "COURSE", "Genetics", false, 15, "ENABLED"},
        {.id = "demo-test-5",
         .title = "Enzymes daily check",
         .scopeType = "SUBTOPIC",
         .scopeTitle = "Enzymes",
         .attempted = false,
         .timeLimitMinutes = 10,
         .lifecycle = "NEW",
         .endsInHours = 72,
         .draft = true,
         .everyTeacher = false},
        {.id = "demo-test-6",
         .title = "Respiration daily",
         .scopeType = "SUBTOPIC",
         .scopeTitle = "Respiration",
         .attempted = true,
         .timeLimitMinutes = 15,
         .lifecycle = "COMPLETED",
         .status = "ARCHIVED",
         .endsInHours = -20,
         .sittingsLeft = 0,
         .everyTeacher = false},
        {.id = "demo-test-7",
         .title = "Osmosis daily",
         .scopeType = "KNOWLEDGE_POINT",
         .scopeTitle = "Osmosis",
         .attempted = true,
         .timeLimitMinutes = 10,
         .lifecycle = "CLOSED",
         .status = "ARCHIVED",
         .endsInHours = -50,
         .sittingsLeft = 0,
         .everyTeacher = false},
        {.id = "demo-test-8",
         .title = "Diffusion daily",
         .scopeType = "KNOWLEDGE_POINT",
         .scopeTitle = "Diffusion",
         .attempted = true,
         .timeLimitMinutes = 10,
         .lifecycle = "COMPLETED",
         .endsInHours = -30,
         .sittingsLeft = 1,
         .retakeHours = 30,
         .everyTeacher = false},
        {.id = "demo-test-9",
         .title = "Cell division quiz",
         .scopeType = "MODULE",
         .scopeTitle = "Cell division",
         .attempted = false,
         .timeLimitMinutes = 20,
         .lifecycle = nullptr,
         .status = "ARCHIVED",
         .availability = "CLOSED",
         .everyTeacher = false},
        {.id = "demo-test-10",
         .title = "Term 1 review",
         .scopeType = "COURSE",
         .scopeTitle = "Cell biology",
         .attempted = true,
         .timeLimitMinutes = 40,
         .lifecycle = nullptr,
         .status = "ARCHIVED",
         .everyTeacher = false},
        {.id = "demo-test-11",
         .title = "Acids and bases",
         .scopeType = "MODULE",
         .scopeTitle = "Acids and bases",
         .attempted = false,
         .timeLimitMinutes = 25,
         .lifecycle = nullptr,
         .spaceId = "space-chm-ss2",
         .spaceLabel = "Chemistry SS2",
         .everyTeacher = false},
        {.id = "demo-test-12",
         .title = "Forces practice",
         .scopeType = "COURSE",
         .scopeTitle = "Mechanics",
         .attempted = true,
         .timeLimitMinutes = 0,
         .lifecycle = nullptr,
         .spaceId = "space-demo-student",
         .spaceLabel = "Ada's space",
         .spaceType = "PERSONAL",
         .audience = "SELF",
         .everyTeacher = false,
         .scopeId = "course-mech"},
        // The class test Biology 101 sat while the student was away (demo_entities.h), closed
        // since: the lists of the class's tutors (the tutor and the staff account, whose Progress
        // both name it) hold it among the tests done, the student's does not.
        {.id = demo::cellsQuiz.id,
         .title = demo::cellsQuiz.title,
         .scopeType = "COURSE",
         .scopeTitle = "Cell biology",
         .attempted = false,
         .timeLimitMinutes = 20,
         .lifecycle = nullptr,
         .availability = "CLOSED"},
        // The class tests Progress names for the classes of their own (demo_entities.h), which
        // nobody has handed in yet: SS1 Chemistry's, the tutor account's class (the student is
        // not in it), and Physics SS2's, which the student has still to sit and both accounts
        // teach.
        {.id = demo::atomicStructureCheck.id,
         .title = demo::atomicStructureCheck.title,
         .scopeType = "MODULE",
         .scopeTitle = "Atomic structure",
         .attempted = false,
         .timeLimitMinutes = 20,
         .lifecycle = nullptr,
         .spaceId = demo::atomicStructureCheck.spaceId,
         .spaceLabel = demo::atomicStructureCheck.spaceTitle,
         .everyTeacher = false,
         .theStudents = false},
        {.id = demo::kinematicsCheck.id,
         .title = demo::kinematicsCheck.title,
         .scopeType = "MODULE",
         .scopeTitle = "Kinematics",
         .attempted = false,
         .timeLimitMinutes = 20,
         .lifecycle = nullptr,
         .spaceId = demo::kinematicsCheck.spaceId,
         .spaceLabel = demo::kinematicsCheck.spaceTitle},
    };
    return tests;
}

const DemoTest* demoTestById(const std::string& id)
{
    for (const DemoTest& test : demoTests()) {
        if (id == test.id) return &test;
    }
    return nullptr;
}

QString testsDemoAt(qint64 secondsFromNow) { return demo::isoFromNow(secondsFromNow); }

QString demoScopeId(const DemoTest& test)
{
    return test.scopeId ? QString::fromLatin1(test.scopeId)
                        : QString::fromLatin1(test.id) + QStringLiteral("-scope");
}

// A test as the list shows it: to a tutor (`teacher`), or to the demo student, who carries the
// sittings left and any re-test window of a daily test.
QJsonObject demoTestSummary(const DemoTest& test, bool teacher = false)
{
    QJsonObject summary{{"id", test.id},
                        {"spaceId", test.spaceId},
                        {"spaceLabel", test.spaceLabel},
                        {"spaceType", test.spaceType},
                        {"attempted", test.attempted},
                        {"title", test.title},
                        {"questionCount", demoAttemptQuestionCount(QString::fromLatin1(test.id))},
                        {"timeLimitSeconds", test.timeLimitMinutes * 60},
                        {"audience", test.audience},
                        {"status", test.status},
                        {"scopeNodeType", test.scopeType},
                        {"scopeNodeId", demoScopeId(test)},
                        {"scopeNodeTitle", test.scopeTitle},
                        {"availability", test.availability},
                        {"createdAt", testsDemoAt(-14 * 24 * 3600)}};
    if (test.lifecycle) {
        summary.insert("lifecycle", test.lifecycle);
        summary.insert("endsAt", testsDemoAt(qint64(test.endsInHours) * 3600));
        if (!teacher) {
            summary.insert("sittingsLeft", test.sittingsLeft);
            if (test.retakeHours > 0)
                summary.insert("retakeUntil", testsDemoAt(qint64(test.retakeHours) * 3600));
        }
    }
    return summary;
}

// The test's questions: the ones an attempt at it holds.
QJsonArray demoQuestions(const QString& testId)
{
    const DemoTest* test = demoTestById(testId.toStdString());
    return demoTestQuestions(testId, QString::fromLatin1(test ? test->spaceId : "demo-vask-1"));
}

// How many of the questions are easy, medium and hard.
QJsonObject demoMixOf(const QJsonArray& questions)
{
    int easy = 0, medium = 0, hard = 0;
    for (const QJsonValue& q : questions) {
        const QString difficulty = q["question"]["difficulty"].toString();
        (difficulty == "EASY" ? easy : difficulty == "HARD" ? hard : medium)++;
    }
    return QJsonObject{{"easy", easy}, {"medium", medium}, {"hard", hard}};
}

QJsonObject demoTestDetail(const DemoTest& test, bool staff)
{
    const QJsonArray questions = demoQuestions(QString::fromLatin1(test.id));
    QJsonObject detail{{"kind", "TEST"},
                       {"id", test.id},
                       {"spaceId", test.spaceId},
                       {"title", test.title},
                       {"description", "Answer every question. We go through the answers in class."},
                       {"questionCount", questions.size()},
                       {"timeLimitSeconds", test.timeLimitMinutes * 60},
                       {"revealAnswers", false},
                       {"shuffleQuestions", false},
                       {"audience", test.audience},
                       {"status", test.status},
                       {"scopeNodeType", test.scopeType},
                       {"scopeNodeId", demoScopeId(test)},
                       {"scopeNodeTitle", test.scopeTitle},
                       {"questions", questions},
                       {"createdAt", testsDemoAt(-14 * 24 * 3600)},
                       {"updatedAt", testsDemoAt(-2 * 24 * 3600)},
                       {"availability", test.availability},
                       {"canManage", staff},
                       {"canArchive", staff},
                       {"paperMode", "SHARED"},
                       {"shuffleOptions", true},
                       {"difficultyMix", demoMixOf(questions)},
                       {"sourceMode", "BLEND"},
                       {"poolBands", QJsonObject{{"easy", 14}, {"medium", 19}, {"hard", 7}}},
                       {"attemptLimit", 1},
                       {"canRunDaily", staff},
                       {"canReadPapers", staff}};
    if (test.lifecycle) {
        detail.insert("lifecycle", test.lifecycle);
        detail.insert("endsAt", testsDemoAt(qint64(test.endsInHours) * 3600));
        if (QString::fromLatin1(test.lifecycle) != QStringLiteral("NEW"))
            detail.insert("enabledAt", testsDemoAt(-3600));
        // Sittings are the student's own: the class's tutors get none.
        if (!staff) {
            detail.insert("sittingsLeft", test.sittingsLeft);
            if (test.retakeHours > 0)
                detail.insert("retakeUntil", testsDemoAt(qint64(test.retakeHours) * 3600));
        }
    }
    return detail;
}

// ---- Review sessions

struct DemoSession
{
    QString id;
    QString testId;
    QString code;
    QString basis;
    QDateTime createdAt;
    QDateTime expiresAt;
    std::optional<QDateTime> endedAt;
    std::vector<QDateTime> joined;

    bool live() const { return !endedAt && QDateTime::currentDateTimeUtc() < expiresAt; }
};

struct DemoReviews
{
    std::mutex mutex;
    std::vector<DemoSession> sessions;
    int opened = 0;

    DemoSession* byCode(const QString& code)
    {
        for (DemoSession& session : sessions) {
            if (session.code == code && session.live()) return &session;
        }
        return nullptr;
    }
    DemoSession* byToken(const std::string& token)
    {
        for (DemoSession& session : sessions) {
            if (QString("demo-review-token-" + session.id).toStdString() == token && session.live())
                return &session;
        }
        return nullptr;
    }
};

const char* const kDemoCodes[] = {"R2VW8HQ3", "M4TN7PXK", "B9QF2LZD", "H6JC3WRY"};

QJsonObject demoSessionJson(const DemoSession& session)
{
    QJsonArray devices;
    for (const QDateTime& at : session.joined)
        devices.append(
            QJsonObject{{"joinedAt", at.toString(Qt::ISODate)},
                        {"lastSeenAt", QDateTime::currentDateTimeUtc().addSecs(-40).toString(Qt::ISODate)}});
    QJsonObject json{{"sessionId", session.id},
                     {"basis", session.basis},
                     {"createdAt", session.createdAt.toString(Qt::ISODate)},
                     {"expiresAt", session.expiresAt.toString(Qt::ISODate)},
                     {"live", session.live()},
                     {"openedBy", "demo-staff"},
                     {"devices", devices}};
    if (session.endedAt) json.insert("endedAt", session.endedAt->toString(Qt::ISODate));
    return json;
}

// The projector's view of question `position` (1-based) of the reviewed test.
std::optional<QJsonObject> demoReviewQuestion(qint64 position, const std::string& baseUrl)
{
    const QJsonArray questions = demoQuestions(kDemoReviewedTest);
    if (position < 1 || position > questions.size()) return std::nullopt;
    const QJsonObject detail = questions.at(int(position - 1)).toObject().value("question").toObject();
    QJsonArray options;
    for (const QJsonValue& option : detail.value("options").toArray()) {
        const QJsonObject o = option.toObject();
        options.append(QJsonObject{
            {"optionId", o.value("id")}, {"letter", o.value("label")}, {"text", o.value("body")}});
    }
    QJsonObject question{{"position", position},
                         {"questionCount", questions.size()},
                         {"questionType", detail.value("questionType")},
                         {"stem", detail.value("stem")},
                         {"contentFormat", "MARKDOWN_V1"},
                         {"options", options},
                         {"answeredCount", 22},
                         {"skippedCount", 2}};
    if (position == 4) {
        question.insert("stimulusTitle", "Photosynthesis");
        question.insert(
            "stimulusContent",
            "Plants make their own food by **photosynthesis**. In the leaves, chlorophyll absorbs light "
            "and the plant turns carbon dioxide and water into glucose, giving off **(1)** ____ as a "
            "by-product.");
        question.insert("clozeGap", 1);
    }
    if (position == 5) {
        question.insert("figures", QJsonArray{QJsonObject{
                                       {"assetId", kDemoFigureAsset},
                                       {"credit", "Drawing: Quillmere demo"},
                                       {"url", QString::fromStdString(baseUrl + "/demo-files/leaf.png")},
                                       {"urlExpiresAt", testsDemoAt(15 * 60)}}});
    }
    return question;
}

// Who asks for tests: a tutor of the class (the staff account lists Biology 101's first four tests
// and Physics SS2's; the tutor account lists every test), who sits none of them, or the demo
// student.
enum class DemoViewer { student, staff, tutor };

DemoViewer demoViewerOf(const FakeService& service, const FakeRequest& request)
{
    const std::string account = demoAccountOf(service, request);
    if (account == demoStaffEmail) return DemoViewer::staff;
    if (account == demoTutorEmail) return DemoViewer::tutor;
    return DemoViewer::student;
}

// What a GET "/api/v1/tests" asks for.
struct DemoTestsQuery
{
    std::string status = "ACTIVE";
    bool toDoOnly = false;
    bool doneOnly = false;
    std::string space;
    std::string scopeId;
};

// The tests the viewer's list holds for the query, as the list shows them.
QJsonArray demoMatchingTests(DemoViewer viewer, const DemoTestsQuery& query)
{
    const bool teacher = viewer != DemoViewer::student;
    QJsonArray matching;
    for (const DemoTest& test : demoTests()) {
        if (query.status != test.status) continue;
        if (viewer == DemoViewer::staff && !test.everyTeacher) continue;
        if (!teacher && (test.draft || !test.theStudents)) continue;
        // A closed test is hidden from the class's students.
        if (!teacher && QString::fromLatin1(test.availability) == QStringLiteral("CLOSED")) continue;
        if (teacher && QString::fromLatin1(test.audience) == QStringLiteral("SELF")) continue;
        if (!query.space.empty() && query.space != test.spaceId) continue;
        if (!query.scopeId.empty() && QString::fromStdString(query.scopeId) != demoScopeId(test)) continue;
        // Tutors sit none of the tests of the classes they teach: none of them is a test to do,
        // and a test is done once it has ended.
        if (teacher && query.toDoOnly) continue;
        const bool ended =
            (test.lifecycle && (QString::fromLatin1(test.lifecycle) ==
                                    QStringLiteral("COMPLETED") || QString::fromLatin1(test.lifecycle) ==
                                                                       QStringLiteral("CLOSED"))) ||
             QString::fromLatin1(test.availability) == QStringLiteral("CLOSED");
        const bool attempted = teacher ? ended : test.attempted;
        // A sat daily test with an open re-test is still to do.
        const bool openRetest = !teacher && test.lifecycle && test.sittingsLeft > 0 && test.retakeHours > 0;
        if ((query.toDoOnly && attempted && !openRetest) || (query.doneOnly && !attempted)) continue;
        QJsonObject summary = demoTestSummary(test, teacher);
        summary.insert("attempted", attempted);
        matching.append(summary);
    }
    return matching;
}

FakeResponse demoTestsPage(const FakeService& service, const FakeRequest& request)
{
    DemoTestsQuery query;
    if (request.hasQuery("status")) query.status = request.queryValue("status");
    query.toDoOnly = request.queryValue("attempted") == "false";
    query.doneOnly = request.queryValue("attempted") == "true";
    query.space = request.queryValue("spaceId");
    query.scopeId = request.queryValue("scopeId");
    int size = 20;
    try {
        if (request.hasQuery("size")) size = std::max(1, std::stoi(request.queryValue("size")));
    } catch (...) {
        return FakeResponse::error(400, "BAD_REQUEST", "size must be a number");
    }
    const QJsonArray matching = demoMatchingTests(demoViewerOf(service, request), query);
    QJsonArray items;
    for (qsizetype i = 0; i < matching.size() && i < size; ++i)
        items.append(matching.at(i));
    const int total = int(matching.size());
    return FakeResponse::json(200, QJsonObject{{"items", items},
                                               {"page", 0},
                                               {"size", size},
                                               {"totalElements", total},
                                               {"totalPages", total == 0 ? 0 : (total + size - 1) / size}});
}

} // namespace

namespace demo {

QJsonArray demoTestsToSit(const std::string& account)
{
    const DemoViewer viewer = account == demoStaffEmail   ? DemoViewer::staff
                              : account == demoTutorEmail ? DemoViewer::tutor
                                                          : DemoViewer::student;
    DemoTestsQuery query;
    query.toDoOnly = true;
    return demoMatchingTests(viewer, query);
}

bool demoIsClassTest(const std::string& testId)
{
    const DemoTest* test = demoTestById(testId);
    return test && QString::fromLatin1(test->audience) == QStringLiteral("SPACE");
}

} // namespace demo

void installTestsDemo(FakeService& service)
{
    FakeService* where = &service;
    auto reviews = std::make_shared<DemoReviews>();
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        DemoSession live;
        live.id = QStringLiteral("demo-review-1");
        live.testId = kDemoReviewedTest;
        live.code = QStringLiteral("K7QM4TXP");
        live.basis = QStringLiteral("FIRST");
        live.expiresAt = now.addSecs(kDemoReviewMinutesLeft * 60);
        live.createdAt = live.expiresAt.addSecs(-kDemoReviewHours * 3600);
        live.joined.push_back(now.addSecs(-12 * 60));
        reviews->sessions.push_back(live);
    }

    // ---- Tests
    service.route("GET", "/api/v1/tests",
                  [where](const FakeRequest& request) { return demoTestsPage(*where, request); });
    service.route("GET", "/api/v1/tests/:testId", [where](const FakeRequest& request) {
        const DemoTest* test = demoTestById(request.pathParam("testId"));
        if (!test) return FakeResponse::error(404, "TEST_NOT_FOUND", "This test does not exist.");
        return FakeResponse::json(
            200, demoTestDetail(*test, demoViewerOf(*where, request) != DemoViewer::student));
    });
    const auto changed = [where](const FakeRequest& request, const char* availability,
                                 const char* lifecycle) {
        const DemoTest* test = demoTestById(request.pathParam("testId"));
        if (!test) return FakeResponse::error(404, "TEST_NOT_FOUND", "This test does not exist.");
        if (demoViewerOf(*where, request) == DemoViewer::student)
            return FakeResponse::error(403, "FORBIDDEN", "Only the class's tutors can change this test.");
        QJsonObject detail = demoTestDetail(*test, true);
        if (availability) detail.insert("availability", availability);
        if (lifecycle) detail.insert("lifecycle", lifecycle);
        return FakeResponse::json(200, detail);
    };
    service.route("PUT", "/api/v1/tests/:testId/availability", [changed](const FakeRequest& request) {
        const QString wanted = request.json.object().value("availability").toString();
        if (wanted != "OPEN" && wanted != "CLOSED")
            return FakeResponse::error(400, "VALIDATION_FAILED", "Availability is OPEN or CLOSED.");
        return changed(request, wanted == "OPEN" ? "OPEN" : "CLOSED", nullptr);
    });
    service.route("POST", "/api/v1/tests/:testId/enable",
                  [changed](const FakeRequest& request) { return changed(request, nullptr, "ENABLED"); });
    service.route("POST", "/api/v1/tests/:testId/complete",
                  [changed](const FakeRequest& request) { return changed(request, nullptr, "COMPLETED"); });
    service.route("POST", "/api/v1/tests/:testId/close-early",
                  [changed](const FakeRequest& request) { return changed(request, nullptr, "CLOSED"); });
    service.route("PUT", "/api/v1/tests/:testId/settings", [changed](const FakeRequest& request) {
        if (request.json.object().value("title").toString().trimmed().isEmpty())
            return FakeResponse::error(400, "VALIDATION_FAILED", "A daily test needs a title.");
        return changed(request, nullptr, nullptr);
    });
    service.route("PUT", "/api/v1/tests/:testId/questions",
                  [changed](const FakeRequest& request) { return changed(request, nullptr, nullptr); });
    service.route("DELETE", "/api/v1/tests/:testId", [](const FakeRequest& request) {
        if (!demoTestById(request.pathParam("testId")))
            return FakeResponse::error(404, "TEST_NOT_FOUND", "This test does not exist.");
        return FakeResponse::noContent();
    });

    // ---- Review sessions: the tutor's side
    service.route("GET", "/api/v1/tests/:testId/review-sessions", [reviews](const FakeRequest& request) {
        std::lock_guard lock(reviews->mutex);
        QJsonArray items;
        for (auto it = reviews->sessions.rbegin(); it != reviews->sessions.rend(); ++it) {
            if (it->testId.toStdString() == request.pathParam("testId")) items.append(demoSessionJson(*it));
        }
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", 0},
                                                   {"size", 20},
                                                   {"totalElements", int(items.size())},
                                                   {"totalPages", items.isEmpty() ? 0 : 1}});
    });
    service.route("POST", "/api/v1/tests/:testId/review-sessions", [reviews](const FakeRequest& request) {
        if (!demoTestById(request.pathParam("testId")))
            return FakeResponse::error(404, "TEST_NOT_FOUND", "This test does not exist.");
        const QString basis = request.json.object().value("basis").toString(QStringLiteral("FIRST"));
        std::lock_guard lock(reviews->mutex);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // A new code ends the live session of the same test.
        for (DemoSession& session : reviews->sessions) {
            if (session.testId.toStdString() == request.pathParam("testId") && session.live())
                session.endedAt = now;
        }
        DemoSession session;
        session.id = QStringLiteral("demo-review-%1").arg(reviews->sessions.size() + 1);
        session.testId = QString::fromStdString(request.pathParam("testId"));
        session.code = QString::fromLatin1(kDemoCodes[reviews->opened++ % 4]);
        session.basis = basis;
        session.createdAt = now;
        session.expiresAt = now.addSecs(kDemoReviewHours * 3600);
        reviews->sessions.push_back(session);
        QJsonObject created{{"sessionId", session.id}, {"code", session.code},
                            {"basis", basis},          {"expiresAt", session.expiresAt.toString(Qt::ISODate)},
                            {"satCount", 24},          {"absentCount", 3}};
        if (basis == "LATEST")
            created.insert("warning", "Two students are re-sitting this test; their latest try may change.");
        return FakeResponse::json(201, created);
    });
    service.route("DELETE", "/api/v1/review-sessions/:sessionId", [reviews](const FakeRequest& request) {
        std::lock_guard lock(reviews->mutex);
        for (DemoSession& session : reviews->sessions) {
            if (session.id.toStdString() == request.pathParam("sessionId")) {
                if (!session.endedAt) session.endedAt = QDateTime::currentDateTimeUtc();
                return FakeResponse::noContent();
            }
        }
        return FakeResponse::error(404, "REVIEW_NOT_FOUND", "This review session does not exist.");
    });

    // ---- Review sessions: the shared screen's side (no account; the review token)
    service.route("GET", "/api/v1/review/available",
                  [](const FakeRequest&) { return FakeResponse::noContent(); });
    service.route("POST", "/api/v1/review/join", [reviews](const FakeRequest& request) {
        const QString code = request.json.object().value("code").toString();
        std::lock_guard lock(reviews->mutex);
        DemoSession* session = reviews->byCode(code);
        if (!session)
            return FakeResponse::error(404, "REVIEW_CODE_UNKNOWN", "That code does not match a live review.");
        if (session->joined.size() >= 3)
            return FakeResponse::error(409, "REVIEW_FULL",
                                       "Three screens have joined with this code already.");
        session->joined.push_back(QDateTime::currentDateTimeUtc());
        const DemoTest* test = demoTestById(session->testId.toStdString());
        return FakeResponse::json(200, QJsonObject{{"token", QString("demo-review-token-" + session->id)},
                                                   {"testTitle", test ? test->title : "Test"},
                                                   {"courseTitle", kDemoClassName},
                                                   {"questionCount", 5},
                                                   {"satCount", 24},
                                                   {"absentCount", 3},
                                                   {"expiresAt", session->expiresAt.toString(Qt::ISODate)}});
    });
    service.route("GET", "/api/v1/review/questions/:position", [reviews, where](const FakeRequest& request) {
        {
            std::lock_guard lock(reviews->mutex);
            if (!reviews->byToken(request.header("X-Review-Token")))
                return FakeResponse::error(404, "REVIEW_ENDED", "This review has ended.");
        }
        const auto question = demoReviewQuestion(std::atoll(request.pathParam("position").c_str()),
                                                 where->baseUrl().toStdString());
        if (!question) return FakeResponse::error(404, "NO_SUCH_QUESTION", "The test has no question there.");
        return FakeResponse::json(200, *question);
    });
    service.route("GET", "/api/v1/review/assets/:assetId", [reviews, where](const FakeRequest& request) {
        {
            std::lock_guard lock(reviews->mutex);
            if (!reviews->byToken(request.header("X-Review-Token")))
                return FakeResponse::error(404, "REVIEW_ENDED", "This review has ended.");
        }
        if (QString::fromStdString(request.pathParam("assetId")) != kDemoFigureAsset)
            return FakeResponse::error(404, "ASSET_NOT_FOUND", "No such figure.");
        return FakeResponse::json(
            200, QJsonObject{
                     {"url", QString::fromStdString(where->baseUrl().toStdString() + "/demo-files/leaf.png")},
                     {"expiresAt", testsDemoAt(15 * 60)},
                     {"credit", "Drawing: Quillmere demo"}});
    });
    service.route("GET", "/demo-files/leaf.png", [](const FakeRequest&) {
        return FakeResponse::text(200, demoQuestionFigure(kDemoFigureLeaf)->png.toStdString(), "image/png");
    });
}

} // namespace qm::test
