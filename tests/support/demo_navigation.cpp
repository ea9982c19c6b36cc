// Demo answers of the wayfinding endpoints: the navigation manifest (the tabs; the staff account
// has a Manage tab whose destinations have work waiting, the tutor account one with the classes
// and schools it runs), the home feed, the tests still to sit
// and the user's Vasks, current and archived, one page at a time.
#include "demo_navigation.h"
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_learning.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <string>

namespace qm::test {

void installNavigationDemo(FakeService& service);

namespace {

QJsonObject demoNavDestination(const char* key, const char* label, const char* group, const char* groupLabel,
                               int pending, const char* because = "STAFF")
{
    QJsonObject destination{{"key", key},
                            {"label", label},
                            {"because", QJsonArray{because}},
                            {"group", group},
                            {"groupLabel", groupLabel}};
    if (pending > 0) destination.insert("pending", pending);
    return destination;
}

QJsonObject demoTab(const char* key, const char* label, QJsonArray destinations = {})
{
    return QJsonObject{{"key", key}, {"label", label}, {"destinations", destinations}};
}

bool isTutor(DemoHome home) { return home == DemoHome::tutorFull || home == DemoHome::tutorEmpty; }

bool isFull(DemoHome home) { return home == DemoHome::studentFull || home == DemoHome::tutorFull; }

QJsonObject demoItem(const char* kind, const char* title, const char* subtitle, const char* targetKey,
                     const char* targetId)
{
    QJsonObject item{{"kind", kind}, {"title", title}};
    if (subtitle) item.insert("subtitle", subtitle);
    if (targetKey) item.insert("targetKey", targetKey);
    if (targetId) item.insert("targetId", targetId);
    return item;
}

// The decision over the question fixes page: the Mechanics fixes waiting there, counted as it lists them.
QJsonObject mechanicsFixesItem()
{
    const int fixes = demo::mechanicsQuestionFixesToDecide;
    const QString title = fixes == 1 ? QStringLiteral("1 fix proposed for a Mechanics question")
                                     : QStringLiteral("%1 fixes proposed for Mechanics questions").arg(fixes);
    return QJsonObject{{"kind", "QUESTION_FIX"},
                       {"title", title},
                       {"subtitle", QString::fromUtf8(demo::physicsClass.title)},
                       {"targetKey", "questionFixes"}};
}

QJsonObject demoTest(const demo::DemoTestEntity& test)
{
    return QJsonObject{{"id", test.id},      {"title", test.title}, {"spaceLabel", test.spaceTitle},
                       {"attempted", false}, {"status", "ACTIVE"},  {"questionCount", 20}};
}

DemoHome demoHomeOf(const FakeService& service, const FakeRequest& request)
{
    return demoAccountOf(service, request) == demoStaffEmail ? DemoHome::tutorFull : DemoHome::studentFull;
}

} // namespace

QJsonObject demoNavManifest(DemoHome home)
{
    QJsonArray tabs{demoTab("home", "Home"), demoTab("vasks", "Vasks"), demoTab("progress", "Progress")};
    if (!isTutor(home)) return QJsonObject{{"tabs", tabs}};
    QJsonArray manage;
    if (isFull(home)) {
        manage = QJsonArray{
            demoNavDestination("providerClasses", "Classes I run", "schools", "Schools & classes", 0),
            demoNavDestination("institutions", "Institutions", "schools", "Schools & classes", 0),
            demoNavDestination("libraries", "Libraries", "library", "Library & questions", 0),
            demoNavDestination("questionSufficiency", "Question sufficiency", "library",
                               "Library & questions", 0),
            // As the vetting page and the difficulty report count the checks waiting, and the
            // experts' dispute queue holds its 4 disputes.
            demoNavDestination("difficultyReport", "Difficulty check", "library", "Library & questions",
                               demo::demoVettingSummary().difficultyChecks),
            demoNavDestination("smeDisputes", "Disputes to rule on", "library", "Library & questions", 4),
            demoNavDestination("verificationQueue", "Verification queue", "requests", "Requests to review",
                               demoVerificationWaiting()),
            demoNavDestination("classRequests", "Class requests", "requests", "Requests to review",
                               demoClassRequestsWaiting()),
            demoNavDestination("adminInbox", "Admin inbox", "requests", "Requests to review", 2),
            demoNavDestination("people", "People & roles", "people", "People", 0),
            demoNavDestination("featureFlags", "Features", "platform", "Platform", 0),
            demoNavDestination("appUsage", "App usage", "platform", "Platform", 0),
            demoNavDestination("holoDeck", "Holodeck", "platform", "Platform", 0),
        };
    }
    tabs.append(demoTab("manage", "Manage", manage));
    return QJsonObject{{"tabs", tabs}};
}

// The tutor account's tabs: the student's, and a Manage tab with what a tutor runs (the classes
// of the Vasks tab, its schools), none of them with work waiting.
QJsonObject demoTutorNavManifest()
{
    QJsonObject manifest = demoNavManifest(DemoHome::studentFull);
    QJsonArray tabs = manifest.value("tabs").toArray();
    tabs.append(demoTab(
        "manage", "Manage",
        QJsonArray{
            demoNavDestination("providerClasses", "Classes I run", "schools", "Schools & classes", 0,
                               "TUTOR"),
            demoNavDestination("institutions", "Institutions", "schools", "Schools & classes", 0, "TUTOR"),
        }));
    manifest.insert("tabs", tabs);
    return manifest;
}

QJsonObject demoHomeFeed(DemoHome home)
{
    if (!isFull(home)) return QJsonObject{{"items", QJsonArray{}}};
    if (!isTutor(home)) {
        // The student's own: a topic opened and a question she reported fixed (the ruling she
        // must answer waits among her disputes, which Home's attention list counts).
        const QJsonArray items{
            demoItem("TOPIC_OPEN", "Cell biology is open", "Biology 101", "course", "demo-course-1"),
            demoItem("QUESTION_FIX", "A question you reported was fixed", "Biology 101", "questionFixes",
                     nullptr),
        };
        return QJsonObject{{"items", items}};
    }
    QJsonObject vetting = demoItem("VETTING", "Questions to vet", "Genetics", "vetting", nullptr);
    vetting.insert("spaceId", "demo-vask-1");
    vetting.insert("count", 6);
    QJsonObject counted = demoItem("VETTING", "Questions to vet", "Biology 101", "vetting", nullptr);
    counted.insert("count", 12);
    counted.insert("inVettingCard", true);
    const QJsonArray items{
        // The two disputes of the expert queue the staff account holds, which it rules on as the
        // subject expert (its disputes as a class's tutor are Home's attention item).
        demoItem("DISPUTE_RULING", "Expert ruling on a Cell biology dispute", "Biology 101", "smeDisputes",
                 nullptr),
        demoItem("DISPUTE_RULING", "Expert ruling on a Genetics dispute", "Biology 101", "smeDisputes",
                 nullptr),
        // The question fixes page's: Physics SS2's Mechanics questions.
        mechanicsFixesItem(),
        demoItem("LIBRARY_OFFER", "A library offers 40 genetics questions", "Genetics", "promotions",
                 "demo-course-3"),
        vetting,
        counted,
    };
    // The vetting card counts what the vetting page lists.
    const demo::DemoVettingSummary vet = demo::demoVettingSummary();
    return QJsonObject{{"items", items},
                       {"vettingSummary", QJsonObject{{"questions", vet.questions},
                                                      {"courses", vet.courses},
                                                      {"difficultyChecks", vet.difficultyChecks}}}};
}

QJsonObject demoTutorHomeFeed() { return QJsonObject{{"items", QJsonArray{mechanicsFixesItem()}}}; }

QJsonObject demoPendingTests(DemoHome home)
{
    QJsonArray items;
    int total = 0;
    if (home == DemoHome::studentFull) {
        items = QJsonArray{demoTest(demo::cellsTest), demoTest(demo::photosynthesisTest),
                           demoTest(demo::cellStructureTest)};
        total = 5;
    }
    return QJsonObject{{"items", items},
                       {"page", 0},
                       {"size", 3},
                       {"totalElements", total},
                       {"totalPages", total > 0 ? 2 : 0}};
}

namespace {

QJsonObject demoVask(const demo::DemoSpace& space, bool archived)
{
    return QJsonObject{
        {"id", space.id},    {"kind", space.kind}, {"title", space.title},    {"subtitle", space.subtitle},
        {"role", "STUDENT"}, {"isStaff", false},   {"archived", archived},    {"questionCount", 120},
        {"vettedCount", 96}, {"topicCount", 12},   {"topicsBelowMinimum", 1}, {"waiting", false}};
}

FakeResponse demoVaskPage(const FakeRequest& request)
{
    const bool archived = request.queryValue("archived") == "true";
    const QJsonArray all =
        archived ? QJsonArray{demoVask(demo::chemistryArchive, true)}
                 : QJsonArray{demoVask(demo::biologyClass, false), demoVask(demo::mathsGroup, false)};
    const std::optional<DemoPageQuery> query = demoPageQuery(request, 50, 1000);
    if (!query) return FakeResponse::error(400, "BAD_REQUEST", "page and size must be numbers");
    return FakeResponse::json(200, QJsonObject{{"items", demoPageOf(all, *query)},
                                               {"page", query->page},
                                               {"size", query->size},
                                               {"total", int(all.size())},
                                               {"minQuestionsPerTopic", 5},
                                               {"archivedCount", 1}});
}

} // namespace

void installNavigationDemo(FakeService& service, DemoHome home)
{
    service.route("GET", "/api/v1/me/navigation",
                  [home](const FakeRequest&) { return FakeResponse::json(200, demoNavManifest(home)); });
    service.route("GET", "/api/v1/me/home",
                  [home](const FakeRequest&) { return FakeResponse::json(200, demoHomeFeed(home)); });
    service.route("GET", "/api/v1/tests",
                  [home](const FakeRequest&) { return FakeResponse::json(200, demoPendingTests(home)); });
    service.route("GET", "/api/v1/me/vasks",
                  [](const FakeRequest& request) { return demoVaskPage(request); });
}

void installNavigationDemo(FakeService& service)
{
    FakeService* where = &service;
    service.route("GET", "/api/v1/me/navigation", [where](const FakeRequest& request) {
        if (demoAccountOf(*where, request) == demoTutorEmail)
            return FakeResponse::json(200, demoTutorNavManifest());
        return FakeResponse::json(200, demoNavManifest(demoHomeOf(*where, request)));
    });
    service.route("GET", "/api/v1/me/home", [where](const FakeRequest& request) {
        if (demoAccountOf(*where, request) == demoTutorEmail)
            return FakeResponse::json(200, demoTutorHomeFeed());
        return FakeResponse::json(200, demoHomeFeed(demoHomeOf(*where, request)));
    });
}

} // namespace qm::test
