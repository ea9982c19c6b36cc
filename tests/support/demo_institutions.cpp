// Demo answers of the institution directory: Northgate College with faculties, a department
// directly under it and one inside a faculty, programmes (EXAM and DEGREE, one filed under no
// department), classes of several programmes and of none (approval required, not joinable),
// verification requests that count (a request adds one supporter), a school list that only its
// own staff may change (adding a department under a faculty answers 403, so it becomes a
// request) and ids that answer 403, 404 and 410. State lives for the service's run.
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_org_facts.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qm::test {

namespace {

struct DirectoryNode
{
    std::string type; // INSTITUTION, DIVISION, DEPARTMENT
    QString name;
    QString status; // VERIFIED, PENDING
    qint64 supporters = 0;
    qint64 threshold = 10;
    QString locationState{};
    QString centreType{};
    // The demo accounts that asked for it to be verified (a caller of no demo account counts as one).
    std::set<DemoAccount> askedBy{};
};

struct DirectoryDemo
{
    std::mutex lock;
    std::map<std::string, DirectoryNode> nodes;
    std::map<std::string, std::vector<std::string>> children; // parent id -> child ids, in order
    int divisionsMade = 0;
};

QJsonObject dirVerification(const std::string& id, const DirectoryNode& node)
{
    return QJsonObject{{"targetId", QString::fromStdString(id)},
                       {"targetType", QString::fromStdString(node.type)},
                       {"name", node.name},
                       {"verificationStatus", node.status},
                       {"supporters", node.supporters},
                       {"threshold", node.threshold},
                       {"thresholdMet", node.supporters >= node.threshold}};
}

QJsonObject dirBrowseNode(const std::string& id, const DirectoryNode& node)
{
    return QJsonObject{{"nodeId", QString::fromStdString(id)},
                       {"nodeType", QString::fromStdString(node.type)},
                       {"name", node.name},
                       {"verificationStatus", node.status},
                       {"supporters", node.supporters},
                       {"threshold", node.threshold}};
}

QJsonObject dirBrowseInstitution(const std::string& id, const DirectoryNode& node, DemoAccount who)
{
    return QJsonObject{{"institutionId", QString::fromStdString(id)},
                       {"name", node.name},
                       {"centreType", node.centreType},
                       {"locationState", node.locationState},
                       {"locationCountry", "NG"},
                       {"verificationStatus", node.status},
                       {"supporters", node.supporters},
                       {"threshold", node.threshold},
                       {"requestedByMe", node.askedBy.count(who) > 0}};
}

// The level of a class of a programme's stage: "Year N" of a degree is the "N00 Level".
QString dirLevelOf(const char* stage)
{
    const QString title = QLatin1String(stage ? stage : "");
    if (!title.startsWith(QLatin1String("Year "))) return QStringLiteral("100 Level");
    return title.mid(5) + QStringLiteral("00 Level");
}

QJsonObject dirClass(const char* id, const char* title, const char* programme, const char* stage,
                     bool approval, bool joinable, bool canAdmit, int pending)
{
    QJsonObject klass{
        {"classId", QString(QStringLiteral("class-") + QLatin1String(id))},
         {"spaceId", QString(QStringLiteral("space-") + QLatin1String(id))}, {"title", QLatin1String(title)},
          {"levelLabel", dirLevelOf(stage)}, {"academicPeriod", "2026/2027"}, {"approvalRequired", approval},
          {"joinable", joinable}, {"canAdmit", canAdmit}, {"pendingRequests", pending}, {"status", "ACTIVE"}};
    if (programme) {
        klass.insert("programmeTitle", QLatin1String(programme));
        klass.insert("programmeId",
                     QString(QStringLiteral("prog-") + QString::fromLatin1(programme).toLower()));
    }
    if (stage) {
        klass.insert("stageTitle", QLatin1String(stage));
        klass.insert("stageId", QString(QStringLiteral("stage-") + QString::fromLatin1(stage).toLower().replace(' ', '-')));
    }
    return klass;
}

QJsonObject dirProgramme(const char* id, const char* title, const char* kind, int stages, bool verified)
{
    return QJsonObject{
        {"programmeId", QLatin1String(id)},
        {"title", QLatin1String(title)},
        {"kind", QLatin1String(kind)},
        {"stageCount", stages},
        {"verificationStatus", verified ? QStringLiteral("VERIFIED") : QStringLiteral("PENDING")}};
}

// B.Sc Biology: four years, one level each (Year 1 the 100 Level ... Year 4 the 400 Level), the
// last without a class yet.
QJsonObject dirBiology()
{
    QJsonObject programme = dirProgramme("prog-biology", "B.Sc Biology", "DEGREE", 4, true);
    programme.insert("code", "BIO");
    programme.insert("edition", "2026");
    QJsonArray stages;
    for (const char* year : {"Year 1", "Year 2", "Year 3", "Year 4"})
        stages.append(QJsonObject{
            {"stageId",
             QString(QStringLiteral("stage-") + QString::fromLatin1(year).toLower().replace(' ', '-'))},
             {"title", QLatin1String(year)}, {"levelLabel", dirLevelOf(year)}});
    programme.insert("stages", stages);
    return programme;
}

std::shared_ptr<DirectoryDemo> dirSeed()
{
    auto demo = std::make_shared<DirectoryDemo>();
    auto& n = demo->nodes;
    for (const demo::DemoDirectoryInstitution& i : demo::directoryInstitutions)
        n[i.id] = {
            "INSTITUTION", QString::fromUtf8(i.name),  i.verified ? "VERIFIED" : "PENDING", i.supporters,
            i.threshold,   QString::fromUtf8(i.state), QString::fromUtf8(i.centreType)};
    // Among those who asked: the tutor account for Harbour Tutorial Centre, which it coordinates,
    // and the student for Lagos State University, which reached its mark and waits for the staff.
    n[demo::harbourCentre.id].askedBy = {DemoAccount::tutor};
    n[demo::lagosStateUniversity.id].askedBy = {DemoAccount::student};
    n["div-science"] = {"DIVISION", "Faculty of Science", "VERIFIED", 9, 10};
    n["div-arts"] = {"DIVISION", "Faculty of Arts", "PENDING", 2, 10};
    n["dept-law"] = {"DEPARTMENT", "Department of Law", "VERIFIED", 10, 10};
    n["dept-biology"] = {"DEPARTMENT", "Department of Biology", "VERIFIED", 11, 10};
    n["dept-physics"] = {"DEPARTMENT", "Department of Physics", "PENDING", 0, 10};
    n["div-riverside-main"] = {"DIVISION", "Main School", "PENDING", 1, 10};
    demo->children["inst-northgate"] = {"div-science", "div-arts", "dept-law"};
    demo->children["div-science"] = {"dept-biology", "dept-physics"};
    demo->children["inst-riverside"] = {"div-riverside-main"};
    return demo;
}

QJsonObject dirSiteClass(const char* id, const char* title, const char* level, bool shown, bool on,
                         bool listable, const char* reason)
{
    return QJsonObject{{"spaceId", QLatin1String(id)},
                       {"title", QLatin1String(title)},
                       {"levelLabel", QLatin1String(level)},
                       {"academicPeriod", "2026/2027"},
                       {"shown", shown},
                       {"switchedOn", on},
                       {"listable", listable},
                       {"reason", QLatin1String(reason)}};
}

// The classes of Northgate's public-site listing: listable and unlistable ones.
QJsonArray northgateSiteClasses()
{
    return {dirSiteClass("space-acc-1", "Accounting Foundation", "100 Level", true, true, true, "SHOWN"),
            dirSiteClass("space-bio-1", "Biology", "100 Level", false, false, true, "SHOWN"),
            dirSiteClass("space-zoo-1", "Zoology", "100 Level", false, false, false, "NO_PROGRAMME"),
            dirSiteClass("space-old", "Chemistry 2024", "200 Level", false, false, false, "ARCHIVED")};
}

// The user's institutions, Northgate's page (administrators, faculties, a direct department,
// classes with and without admission rights) and its public-site listing.
void installInstitutionPagesDemo(FakeService& service)
{
    // The two the tutor account runs are the directory's own entries.
    const auto runs = [](const demo::DemoDirectoryInstitution& i) {
        return QJsonObject{{"institutionId", i.id},
                           {"name", QString::fromUtf8(i.name)},
                           {"centreType", i.centreType},
                           {"locationState", i.state},
                           {"verificationStatus", i.verified ? "VERIFIED" : "PENDING"},
                           {"status", "ACTIVE"}};
    };
    QJsonObject northgate = runs(demo::northgateCollege);
    northgate.insert("spaceId", "space-inst-northgate");
    const QJsonObject harbour = runs(demo::harbourCentre);
    const QJsonObject quiet{{"institutionId", "inst-quiet"},
                            {"name", "Quiet Hills School"},
                            {"centreType", "SECONDARY"},
                            {"verificationStatus", "EXPIRED"},
                            {"status", "ACTIVE"}};
    const auto page = [](const QJsonArray& items) {
        return QJsonObject{
            {"items", items}, {"page", 0}, {"size", 20}, {"totalElements", items.size()}, {"totalPages", 1}};
    };
    service.json("GET", "/api/v1/institutions", 200,
                 QJsonDocument(page(QJsonArray{northgate, harbour, quiet})));
    service.route("GET", "/api/v1/institutions/:institutionId", [=](const FakeRequest& request) {
        const std::string id = request.pathParam("institutionId");
        if (id == "inst-northgate") return FakeResponse::json(200, northgate);
        if (id == "inst-harbour") return FakeResponse::json(200, harbour);
        if (id == "inst-quiet") return FakeResponse::json(200, quiet);
        if (id == "inst-locked")
            return FakeResponse::error(403, "FORBIDDEN", "You do not run this institution.");
        if (id == "inst-gone") return FakeResponse::error(410, "GONE", "This institution was closed.");
        return FakeResponse::error(404, "NOT_FOUND", "There is no such institution.");
    });
    service.route("GET", "/api/v1/institutions/:institutionId/divisions", [page](const FakeRequest& request) {
        if (request.pathParam("institutionId") != "inst-northgate") return FakeResponse::json(200, page({}));
        return FakeResponse::json(
            200, page(QJsonArray{QJsonObject{{"divisionId", "div-science"}, {"name", "Faculty of Science"}},
                                 QJsonObject{{"divisionId", "div-arts"}, {"name", "Faculty of Arts"}}}));
    });
    service.route(
        "GET", "/api/v1/institutions/:institutionId/departments", [page](const FakeRequest& request) {
            if (request.pathParam("institutionId") != "inst-northgate")
                return FakeResponse::json(200, page({}));
            return FakeResponse::json(200, page(QJsonArray{QJsonObject{{"departmentId", "dept-law"},
                                                                       {"name", "Department of Law"}}}));
        });
    service.route("GET", "/api/v1/institutions/:institutionId/classes", [page](const FakeRequest& request) {
        if (request.pathParam("institutionId") != "inst-northgate") return FakeResponse::json(200, page({}));
        return FakeResponse::json(200, page(QJsonArray{QJsonObject{{"classId", "class-acc-1"},
                                                                   {"spaceId", "space-acc-1"},
                                                                   {"title", "Accounting Foundation"},
                                                                   {"levelLabel", "100 Level"},
                                                                   {"canAdmit", true},
                                                                   {"pendingRequests", 3}},
                                                       QJsonObject{{"classId", "class-bio-1"},
                                                                   {"spaceId", "space-bio-1"},
                                                                   {"title", "Biology"},
                                                                   {"levelLabel", "100 Level"},
                                                                   {"canAdmit", true},
                                                                   {"pendingRequests", 0}},
                                                       QJsonObject{{"classId", "class-zoo-1"},
                                                                   {"spaceId", "space-zoo-1"},
                                                                   {"title", "Zoology"},
                                                                   {"levelLabel", "100 Level"}}}));
    });

    // Administrators: the owner (the tutor account) and a coordinator; removing answers the
    // remaining list. The student, who runs no institution, may only read them.
    struct Admins
    {
        std::mutex lock;
        QJsonArray people{QJsonObject{{"userId", demo::tutorAccount.id},
                                      {"name", demo::tutorAccount.name},
                                      {"email", demo::tutorAccount.email},
                                      {"role", "OWNER"}},
                          QJsonObject{{"userId", "user-coord"},
                                      {"name", "Adaeze Obi"},
                                      {"email", "adaeze@northgate.test"},
                                      {"role", "COORDINATOR"}}};
    };
    auto admins = std::make_shared<Admins>();
    const auto adminsBody = [admins](bool mayManage = true) {
        return QJsonObject{{"canManage", mayManage}, {"administrators", admins->people}};
    };
    FakeService* caller = &service;
    service.route("GET", "/api/v1/institutions/:institutionId/administrators",
                  [admins, adminsBody, caller](const FakeRequest& request) {
                      const bool student = demoAccountKindOf(*caller, request) == DemoAccount::student;
                      std::lock_guard guard(admins->lock);
                      return FakeResponse::json(200, adminsBody(!student));
                  });
    service.route("POST", "/api/v1/institutions/:institutionId/admin", [admins](const FakeRequest& request) {
        const QString email = request.json.object().value("email").toString();
        if (!email.endsWith(QLatin1String(".test")))
            return FakeResponse::error(404, "USER_NOT_FOUND", "Nobody signs in with that address.");
        std::lock_guard guard(admins->lock);
        admins->people.append(
            QJsonObject{{"userId", QString(QStringLiteral("user-") + email.section('@', 0, 0))},
                         {"name", email.section('@', 0, 0)}, {"email", email}, {"role", "COORDINATOR"}});
        return FakeResponse::noContent();
    });
    service.route("DELETE", "/api/v1/institutions/:institutionId/administrators/:userId",
                  [admins, adminsBody](const FakeRequest& request) {
                      const QString userId = QString::fromStdString(request.pathParam("userId"));
                      std::lock_guard guard(admins->lock);
                      QJsonArray kept;
                      for (const auto& person : admins->people)
                          if (person.toObject().value("userId").toString() != userId) kept.append(person);
                      admins->people = kept;
                      return FakeResponse::json(200, adminsBody());
                  });
    refuseDemoAccountsWithout(service,
                              {{"POST", "/api/v1/institutions/:institutionId/admin"},
                               {"DELETE", "/api/v1/institutions/:institutionId/administrators/:userId"}},
                              {"TUTOR", "ADMIN"});

    // The public-site listing: listable and unlistable classes; a switch answers what the site
    // shows now (the unlistable ones stay hidden).
    service.route("GET", "/api/v1/admin/institutions/:institutionId/site", [](const FakeRequest& request) {
        if (request.pathParam("institutionId") != "inst-northgate")
            return FakeResponse::json(
                200,
                QJsonObject{{"institutionId", QString::fromStdString(request.pathParam("institutionId"))},
                            {"name", "School"},
                            {"shown", false},
                            {"classes", QJsonArray{}}});
        return FakeResponse::json(200, QJsonObject{{"institutionId", "inst-northgate"},
                                                   {"name", "Northgate College"},
                                                   {"shown", true},
                                                   {"classes", northgateSiteClasses()}});
    });
    service.route("PUT", "/api/v1/admin/site/classes/:spaceId", [](const FakeRequest& request) {
        const QString id = QString::fromStdString(request.pathParam("spaceId"));
        QJsonObject listed;
        for (const QJsonValue& c : northgateSiteClasses())
            if (c.toObject().value("spaceId").toString() == id) listed = c.toObject();
        if (listed.isEmpty())
            return FakeResponse::error(404, "NOT_FOUND", "This school lists no such class.");
        const bool on = request.json.object().value("shown").toBool();
        const bool listable = listed.value("listable").toBool();
        return FakeResponse::json(
            200,
            QJsonObject{{"spaceId", id},
                        {"title", listed.value("title")},
                        {"schoolName", "Northgate College"},
                        {"shown", on && listable},
                        {"switchedOn", on},
                        {"listable", listable},
                        {"reason", listable ? QStringLiteral("CAN_SHOW") : QStringLiteral("NO_PROGRAMME")},
                         {"schoolShownClasses", 1}, {"schoolListableClasses", 2}});
    });
}

QJsonObject dirSubject(const char* id, const char* title, std::optional<bool> required,
                       std::optional<bool> compulsory, std::optional<bool> active,
                       std::optional<bool> preselected)
{
    QJsonObject subject{{"courseId", QLatin1String(id)}, {"courseTitle", QLatin1String(title)}};
    if (required) subject.insert("required", *required);
    if (compulsory) subject.insert("compulsoryInProgramme", *compulsory);
    if (active) subject.insert("active", *active);
    if (preselected) subject.insert("preselected", *preselected);
    return subject;
}

// The directory's classes to join (subjects required, preselected and not running; approval
// or not) and their join requests, admitted or declined for the rest of the run.
void installClassPagesDemo(FakeService& service)
{
    // The Physics class of the other demo areas keeps its two subjects.
    const QJsonArray physics{
        dirSubject("course-mech", "Mechanics", true, std::nullopt, true, std::nullopt),
        dirSubject("course-waves", "Waves and optics", false, std::nullopt, true, std::nullopt)};
    QJsonObject taxation = dirSubject("course-tax", "Taxation", false, true, true, true);
    taxation.insert("waivableInProgramme", true);
    QJsonObject law =
        dirSubject("course-law", "Business Law", false, std::nullopt, std::nullopt, std::nullopt);
    law.insert("courseCode", "ACC 104");
    QJsonObject financial =
        dirSubject("course-fin-acc", "Financial Accounting", true, true, true, std::nullopt);
    financial.insert("courseCode", "ACC 101");
    // The accounting class's subjects change with the class settings page for the rest of the run.
    struct Subjects
    {
        std::mutex lock;
        QJsonArray accounting;
    };
    auto state = std::make_shared<Subjects>();
    state->accounting =
        QJsonArray{financial, dirSubject("course-cost", "Cost Accounting", true, false, true, false),
                   taxation, dirSubject("course-audit", "Auditing", false, std::nullopt, false, true), law};
    const QJsonArray biology{
        dirSubject("course-cell", demo::cellBiology.title, true, true, true, std::nullopt),
        dirSubject("course-eco", "Ecology", false, std::nullopt, true, false),
        dirSubject("course-gen", "Genetics", false, std::nullopt, true, false)};
    service.route("GET", "/api/v1/class-offerings/:spaceId/subjects", [=](const FakeRequest& request) {
        const std::string id = request.pathParam("spaceId");
        if (id == "space-acc-1") {
            std::lock_guard guard(state->lock);
            return FakeResponse::json(200, state->accounting);
        }
        // The biology classes of the directory and of the WAEC and NECO Biology programmes.
        if (id.starts_with("space-bio-") || id == "space-neco-1" || id == "space-zoo-1" ||
            id == "space-lab-skills")
            return FakeResponse::json(200, biology);
        if (id == "space-empty") return FakeResponse::json(200, QJsonArray{});
        if (id == "space-locked")
            return FakeResponse::error(403, "FORBIDDEN", "This class is not open to you.");
        if (id == "space-gone") return FakeResponse::error(410, "GONE", "This class has closed.");
        if (id == "space-no-courses")
            return FakeResponse::error(404, "NOT_FOUND", "This class has no course list.");
        return FakeResponse::json(200, physics);
    });
    // Requiring a course and pausing it, on the accounting class.
    const auto setSubject = [state](const char* field, const char* bodyField) {
        return [state, field, bodyField](const FakeRequest& request) {
            if (request.pathParam("spaceId") != "space-acc-1")
                return FakeResponse::error(403, "FORBIDDEN",
                                           "Only this class's staff can change its subjects.");
            const QJsonValue value = request.json.object().value(QLatin1String(bodyField));
            if (!value.isBool()) return FakeResponse::error(400, "BAD_REQUEST", "Say yes or no.");
            std::lock_guard guard(state->lock);
            for (qsizetype i = 0; i < state->accounting.size(); ++i) {
                QJsonObject subject = state->accounting[i].toObject();
                if (subject.value("courseId").toString().toStdString() != request.pathParam("courseId"))
                    continue;
                if (std::string(field) == "required" && !value.toBool() &&
                    subject.value("compulsoryInProgramme").toBool() &&
                    !subject.value("waivableInProgramme").toBool())
                    return FakeResponse::error(409, "COMPULSORY",
                                               "The programme makes this course compulsory.");
                subject.insert(QLatin1String(field), value);
                state->accounting[i] = subject;
                return FakeResponse::json(200, subject);
            }
            return FakeResponse::error(404, "NOT_FOUND", "This class does not offer that course.");
        };
    };
    service.route("PUT", "/api/v1/class-offerings/:spaceId/subjects/:courseId",
                  setSubject("required", "required"));
    service.route("PUT", "/api/v1/class-offerings/:spaceId/subjects/:courseId/active",
                  setSubject("active", "active"));
    // The settings pages' view of a few classes, one path each (so "mine" and the rest keep
    // their own answers).
    service.json(
        "GET", "/api/v1/class-offerings/space-acc-1", 200,
        R"({"spaceId":"space-acc-1","kind":"SCHOOL","title":"Accounting Foundation","canEditClass":true})");
    service.json("GET", "/api/v1/class-offerings/space-no-courses", 200,
                 R"({"spaceId":"space-no-courses","title":"Evening Accounting","canEditClass":true})");
    service.json("GET", "/api/v1/class-offerings/space-view-only", 200,
                 R"({"spaceId":"space-view-only","title":"Accounting Foundation B","canEditClass":false})");
    service.json("GET", "/api/v1/class-offerings/space-locked", 403,
                 fakeErrorBody("FORBIDDEN", "This class is not open to you."));
    service.route("PATCH", "/api/v1/class-offerings/:spaceId", [](const FakeRequest& request) {
        const QString title = request.json.object().value("title").toString().trimmed();
        if (title.isEmpty()) return FakeResponse::error(400, "BAD_REQUEST", "A class needs a name.");
        return FakeResponse::json(
            200,
            QJsonObject{{"spaceId", QString::fromStdString(request.pathParam("spaceId"))}, {"title", title}});
    });
    service.route("POST", "/api/v1/class-offerings/:spaceId/enrol", [](const FakeRequest& request) {
        const std::string id = request.pathParam("spaceId");
        const QJsonObject body = request.json.object();
        const bool approval = id == "space-acc-1" || id == "space-lab-skills";
        return FakeResponse::json(
            200, QJsonObject{{"enrolmentId", QString(QStringLiteral("enr-") + QString::fromStdString(id))},
                              {"platformClassSpaceId", QString::fromStdString(id)},
                              {"status", approval ? QStringLiteral("REQUESTED") : QStringLiteral("ACTIVE")},
                               {"subjectCourseIds", body.value("subjectCourseIds")}});
    });

    // The join requests waiting, by class: three for Accounting Foundation, and the two students
    // who asked to join the tutor's SS1 Chemistry.
    struct Requests
    {
        std::mutex lock;
        std::map<std::string, QJsonArray> waiting;
    };
    auto requests = std::make_shared<Requests>();
    requests->waiting["space-acc-1"] = QJsonArray{
        QJsonObject{{"enrolmentId", "enr-1"},
                    {"studentUserId", "user-chioma"},
                    {"studentName", "Chioma Eze"},
                    {"subjectTitles", QJsonArray{"Financial Accounting", "Taxation", "Business Law"}},
                    {"requestedAt", demo::isoAt(-3, 9, 30)}},
        QJsonObject{{"enrolmentId", "enr-2"},
                    {"studentUserId", "user-femi"},
                    {"studentName", "Femi Ade"},
                    {"alias", "femi_a"},
                    {"subjectTitles", QJsonArray{"Taxation"}},
                    {"requestedAt", demo::isoAt(-2, 14)}},
        QJsonObject{{"enrolmentId", "enr-3"},
                    {"studentUserId", "user-kunle"},
                    {"studentName", "Kunle Bade"},
                    {"subjectTitles", QJsonArray{}},
                    {"requestedAt", demo::isoAt(-1, 8, 15)}}};
    {
        QJsonArray chemistry;
        const QJsonArray subjects[] = {QJsonArray{"Chemistry", "Physics"}, QJsonArray{"Chemistry"}};
        for (int i = 0; i < demo::chemistryJoinRequestCount; ++i) {
            const demo::DemoPerson& who = demo::chemistryJoinRequests[i];
            chemistry.append(QJsonObject{{"enrolmentId", QStringLiteral("enr-chem-%1").arg(i + 1)},
                                          {"studentUserId", who.id}, {"studentName", who.name},
                                          {"subjectTitles", subjects[i % 2]},
                                          {"requestedAt", demo::isoAt(-2 + i, 10 + i)}});
        }
        requests->waiting[demo::chemistryClass.id] = chemistry;
    }
    requests->waiting["demo-space-class-5"] =
        QJsonArray{QJsonObject{{"enrolmentId", "enr-basic-1"},
                               {"studentUserId", demo::amaka.id},
                               {"studentName", demo::amaka.name},
                               {"subjectTitles", QJsonArray{"Basic science"}},
                               {"requestedAt", demo::isoAt(-1, 16)}}};
    FakeService* where = &service;
    service.route(
        "GET", "/api/v1/class-offerings/:spaceId/requests", [requests, where](const FakeRequest& request) {
            const std::string space = request.pathParam("spaceId");
            if (space == demo::chemistryClass.id &&
                demoAccountKindOf(*where, request) == DemoAccount::student)
                return FakeResponse::error(403, "FORBIDDEN", "Only the class's staff see its join requests.");
            std::lock_guard guard(requests->lock);
            const auto found = requests->waiting.find(space);
            return FakeResponse::json(200, found == requests->waiting.end() ? QJsonArray{} : found->second);
        });
    const auto decide = [requests](const FakeRequest& request) {
        const QString id = QString::fromStdString(request.pathParam("enrolmentId"));
        std::lock_guard guard(requests->lock);
        QJsonArray& waiting = requests->waiting[request.pathParam("spaceId")];
        QJsonArray kept;
        bool found = false;
        for (const auto& entry : waiting) {
            if (entry.toObject().value("enrolmentId").toString() == id)
                found = true;
            else
                kept.append(entry);
        }
        if (!found) return FakeResponse::error(404, "NOT_FOUND", "This request was already decided.");
        waiting = kept;
        return FakeResponse::noContent();
    };
    service.route("POST", "/api/v1/class-offerings/:spaceId/requests/:enrolmentId/admit", decide);
    service.route("POST", "/api/v1/class-offerings/:spaceId/requests/:enrolmentId/decline", decide);
}

// Expert-interest entries from the public site: 45 new, 12 contacted, 1 accepted, none
// declined or marked spam; a status change or a note is kept for the run.
void installExpertInterestDemo(FakeService& service)
{
    struct Interests
    {
        std::mutex lock;
        std::vector<QJsonObject> entries;
    };
    auto interests = std::make_shared<Interests>();
    // The applicants are people from outside: no demo account or student goes by their names.
    // Each has a name of their own, a given name with a family name (entry i takes given name
    // i mod 10 and, ten entries on, the next family name), and writes from an address made of it.
    const char* const given[] = {"Adaeze", "Bashir", "Chinwe", "Dapo",   "Efosa",
                                 "Folake", "Garba",  "Zainab", "Ikenna", "Jumoke"};
    const char* const family[] = {"Umeh",  "Lawan", "Ibeh",  "Fashola", "Igbinedion",
                                  "Ayeni", "Tanko", "Tsoho", "Ezeh",    "Alade"};
    const auto nameOf = [&](int i) -> QString {
        return QString::fromLatin1(given[i % 10]) + QLatin1Char(' ') +
               QString::fromLatin1(family[(i % 10 + i / 10) % 10]);
    };
    const auto addressOf = [&](int i) -> QString {
        return nameOf(i).toLower().replace(QLatin1Char(' '), QLatin1Char('.')) + QStringLiteral("@mail.test");
    };
    const QDateTime base = demo::demoStart();
    // Each entry's text fits its own fields: a lecturer holds the PhD the entry names as the
    // highest, and an applicant lists courses to tutor only when asking to tutor and disciplines
    // only when asking to be a subject expert.
    const auto make = [&](int i, const char* status) {
        const bool wantsTutor = i % 3 != 1;
        const bool wantsSme = i % 3 != 0;
        const bool doctor = i % 2 == 1;
        QJsonObject entry{
            {"id", QStringLiteral("interest-%1").arg(i)}, {"status", QLatin1String(status)},
             {"wantsTutor", wantsTutor}, {"wantsSme", wantsSme},
             {"fullName", nameOf(i)},
              {"email", addressOf(i)},
               {"currentRole",
                i % 2 ? QStringLiteral("Lecturer") : QStringLiteral("Secondary school teacher")},
                {"highestQualification", doctor ? QStringLiteral("PhD") : QStringLiteral("MSc")},
                 {"yearsExperience", 3 + i % 12},
                 {"qualifications", doctor ? QStringLiteral("B.Sc Biochemistry (Ibadan), M.Sc Biology (Lagos), "
                                                            "PhD Genetics (Ibadan).")
                                           : QStringLiteral("B.Sc Biochemistry (Ibadan), M.Sc Biology (Lagos).")},
                 {"createdAt", base.addSecs(-qint64(i) * 5 * 3600).toString(Qt::ISODate)}};
        if (wantsTutor)
            entry.insert("courses",
                         QJsonArray{QJsonObject{{"id", "c-bio"},
                                                {"code", demo::cellBiology.code},
                                                {"name", demo::cellBiology.title},
                                                {"open", true}},
                                    QJsonObject{{"id", "c-chem"}, {"name", "Chemistry"}, {"open", i % 4 != 0}}});
        if (wantsSme)
            entry.insert("disciplines", QJsonArray{QJsonObject{
                                            {"id", "d-life"}, {"name", "Life sciences"}, {"open", i % 5 != 0}}});
        if (i % 7 == 0) entry.insert("phone", "+234 800 000 0000");
        return entry;
    };
    for (int i = 0; i < 45; ++i)
        interests->entries.push_back(make(i, "NEW"));
    for (int i = 45; i < 57; ++i)
        interests->entries.push_back(make(i, "CONTACTED"));
    QJsonObject accepted = make(57, "ACCEPTED");
    accepted.insert("adminNote", "Called on Monday; sending the tutor pack.");
    accepted.insert("reviewedByName", "Staff Reviewer");
    accepted.insert("reviewedAt", base.addDays(-1).toString(Qt::ISODate));
    interests->entries.push_back(accepted);

    service.route("GET", "/api/v1/admin/expert-interest", [interests](const FakeRequest& request) {
        const QString status = QString::fromStdString(request.queryValue("status"));
        const int page = std::stoi(request.hasQuery("page") ? request.queryValue("page") : "0");
        const int size = std::stoi(request.hasQuery("size") ? request.queryValue("size") : "20");
        std::lock_guard guard(interests->lock);
        QJsonArray items;
        int total = 0;
        std::map<QString, int> counts;
        for (const QJsonObject& entry : interests->entries) {
            const QString entryStatus = entry.value("status").toString();
            ++counts[entryStatus];
            if (entryStatus != status) continue;
            if (total >= page * size && total < (page + 1) * size) items.append(entry);
            ++total;
        }
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", page},
                                                   {"size", size},
                                                   {"totalElements", total},
                                                   {"totalPages", (total + size - 1) / size},
                                                   {"counts", QJsonObject{{"newCount", counts["NEW"]},
                                                                          {"contacted", counts["CONTACTED"]},
                                                                          {"accepted", counts["ACCEPTED"]},
                                                                          {"declined", counts["DECLINED"]},
                                                                          {"spam", counts["SPAM"]}}}});
    });
    service.route("PATCH", "/api/v1/admin/expert-interest/:interestId",
                  [interests](const FakeRequest& request) {
                      const QString id = QString::fromStdString(request.pathParam("interestId"));
                      const QJsonObject body = request.json.object();
                      std::lock_guard guard(interests->lock);
                      for (QJsonObject& entry : interests->entries) {
                          if (entry.value("id").toString() != id) continue;
                          if (body.contains("status")) entry.insert("status", body.value("status"));
                          if (body.contains("note")) entry.insert("adminNote", body.value("note"));
                          entry.insert("reviewedByName", "Staff Reviewer");
                          entry.insert("reviewedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
                          return FakeResponse::json(200, entry);
                      }
                      return FakeResponse::error(404, "NOT_FOUND", "There is no such entry.");
                  });
}

} // namespace

void installDirectoryDemo(FakeService& service)
{
    auto demo = dirSeed();

    FakeService* where = &service;
    service.route("GET", "/api/v1/browse/institutions", [demo, where](const FakeRequest& request) {
        const QString q = QString::fromStdString(request.queryValue("q")).trimmed();
        const DemoAccount who = demoAccountKindOf(*where, request);
        std::lock_guard guard(demo->lock);
        // By name, as a directory reads.
        std::vector<std::pair<QString, QJsonObject>> found;
        for (const auto& [id, node] : demo->nodes) {
            if (node.type != "INSTITUTION") continue;
            if (!q.isEmpty() && !node.name.contains(q, Qt::CaseInsensitive) &&
                !node.locationState.contains(q, Qt::CaseInsensitive))
                continue;
            found.emplace_back(node.name, dirBrowseInstitution(id, node, who));
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QJsonArray items;
        for (const auto& [name, row] : found)
            items.append(row);
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", 0},
                                                   {"size", 30},
                                                   {"totalElements", items.size()},
                                                   {"totalPages", 1}});
    });

    // Children: the institution's faculties and direct departments, a faculty's departments.
    const auto children = [demo](const FakeRequest& request, const std::string& param) {
        std::lock_guard guard(demo->lock);
        QJsonArray items;
        for (const std::string& id : demo->children[request.pathParam(param)])
            items.append(dirBrowseNode(id, demo->nodes[id]));
        return FakeResponse::json(200, items);
    };
    service.route("GET", "/api/v1/browse/institutions/:institutionId/children",
                  [children](const FakeRequest& r) { return children(r, "institutionId"); });
    service.route("GET", "/api/v1/browse/divisions/:divisionId/children",
                  [children](const FakeRequest& r) { return children(r, "divisionId"); });

    // Classes: Northgate's under three programmes and none; a faculty's; a department's.
    service.route(
        "GET", "/api/v1/browse/institutions/:institutionId/classes", [](const FakeRequest& request) {
            if (request.pathParam("institutionId") != "inst-northgate") return FakeResponse::json(200, "[]");
            return FakeResponse::json(
                200,
                QJsonArray{
                    dirClass("zoo-1", "Zoology 100 Level", "Zoology", "Year 1", false, true, false, 0),
                    dirClass("acc-1", "Accounting Foundation", "Accounting", "Year 1", true, true, true, 3),
                    dirClass("bio-1", "Biology 100 Level", "Biology", "Year 1", false, true, true, 0),
                    dirClass("bio-2", "Biology 200 Level", "Biology", "Year 2", false, false, false, 0),
                    dirClass("open-day", "Open Day Revision", nullptr, nullptr, false, true, false, 0)});
        });
    service.route("GET", "/api/v1/browse/divisions/:divisionId/classes", [](const FakeRequest& request) {
        if (request.pathParam("divisionId") != "div-science") return FakeResponse::json(200, "[]");
        return FakeResponse::json(
            200,
            QJsonArray{dirClass("bio-1", "Biology 100 Level", "Biology", "Year 1", false, true, true, 0),
                       dirClass("zoo-1", "Zoology 100 Level", "Zoology", "Year 1", false, true, false, 0)});
    });
    service.route("GET", "/api/v1/browse/departments/:departmentId/classes", [](const FakeRequest& request) {
        if (request.pathParam("departmentId") != "dept-biology") return FakeResponse::json(200, "[]");
        return FakeResponse::json(
            200,
            QJsonArray{dirClass("bio-1", "Biology 100 Level", "Biology", "Year 1", false, true, true, 0),
                       dirClass("bio-2", "Biology 200 Level", "Biology", "Year 2", true, true, false, 0),
                       dirClass("bio-3", "Biology 300 Level", "Biology", "Year 3", false, false, false, 0),
                       dirClass("lab-skills", "Lab Skills Clinic", nullptr, nullptr, true, true, false, 0)});
    });

    // Programmes.
    service.route("GET", "/api/v1/browse/institutions/:institutionId/programmes",
                  [](const FakeRequest& request) {
                      if (request.pathParam("institutionId") != "inst-northgate")
                          return FakeResponse::json(200, "[]");
                      QJsonArray own{dirProgramme("prog-waec", "WAEC Senior Certificate", "EXAM", 3, true)};
                      if (request.queryValue("ownOnly") != "true") own.append(dirBiology());
                      return FakeResponse::json(200, own);
                  });
    service.route("GET", "/api/v1/browse/divisions/:divisionId/programmes", [](const FakeRequest& request) {
        if (request.pathParam("divisionId") != "div-science") return FakeResponse::json(200, "[]");
        return FakeResponse::json(
            200, QJsonArray{dirBiology(), dirProgramme("prog-zoology", "B.Sc Zoology", "DEGREE", 1, false)});
    });
    service.route(
        "GET", "/api/v1/browse/departments/:departmentId/programmes", [](const FakeRequest& request) {
            if (request.pathParam("departmentId") != "dept-biology")
                return FakeResponse::json(
                    200, QJsonObject{{"department", QJsonArray{}}, {"unfiled", QJsonArray{}}});
            return FakeResponse::json(
                200, QJsonObject{{"department", QJsonArray{dirBiology()}},
                                 {"unfiled", QJsonArray{dirProgramme("prog-accounting", "B.Sc Accounting",
                                                                     "DEGREE", 0, false)}}});
        });

    // Verification: read, and a request that adds one supporter.
    service.route("GET", "/api/v1/directory/:targetType/:targetId", [demo](const FakeRequest& request) {
        const std::string id = request.pathParam("targetId");
        std::lock_guard guard(demo->lock);
        const auto found = demo->nodes.find(id);
        if (found == demo->nodes.end())
            return FakeResponse::error(404, "NOT_FOUND", "This entry is not in the directory.");
        return FakeResponse::json(200, dirVerification(id, found->second));
    });
    service.route("POST", "/api/v1/directory/:targetType/:targetId/request",
                  [demo, where](const FakeRequest& request) {
                      const std::string id = request.pathParam("targetId");
                      const DemoAccount who = demoAccountKindOf(*where, request);
                      std::lock_guard guard(demo->lock);
                      const auto found = demo->nodes.find(id);
                      if (found == demo->nodes.end())
                          return FakeResponse::error(404, "NOT_FOUND", "This entry is not in the directory.");
                      if (found->second.askedBy.insert(who).second) ++found->second.supporters;
                      return FakeResponse::json(200, dirVerification(id, found->second));
                  });

    // Adding: a faculty under Northgate is made; a department under a faculty is the school's own
    // list (403), so the page files a node request instead.
    service.route(
        "POST", "/api/v1/institutions/:institutionId/divisions", [demo](const FakeRequest& request) {
            const std::string parent = request.pathParam("institutionId");
            const QString name = request.json.object().value("name").toString();
            std::lock_guard guard(demo->lock);
            const std::string id = "div-made-" + std::to_string(++demo->divisionsMade);
            demo->nodes[id] = {"DIVISION", name, "PENDING", 0, 10};
            demo->children[parent].push_back(id);
            return FakeResponse::json(201, QJsonObject{{"divisionId", QString::fromStdString(id)},
                                                       {"institutionId", QString::fromStdString(parent)},
                                                       {"name", name},
                                                       {"status", "ACTIVE"}});
        });
    service.route("POST", "/api/v1/divisions/:divisionId/departments", [](const FakeRequest&) {
        return FakeResponse::error(403, "FORBIDDEN", "This school manages its own list.");
    });
    service.route("POST", "/api/v1/node-requests", [](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        return FakeResponse::json(
            200,
            QJsonObject{{"nodeType", body.value("nodeType")}, {"name", body.value("name")}, {"askers", 1}});
    });
    service.route("POST", "/api/v1/programme-requests", [](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        return FakeResponse::json(200, QJsonObject{{"title", body.value("title")},
                                                   {"code", body.value("code")},
                                                   {"supporters", 4},
                                                   {"threshold", 10}});
    });

    installInstitutionPagesDemo(service);
    installClassPagesDemo(service);
    installExpertInterestDemo(service);

    // Asking for a class: two have asked for a stage's class (a level of B.Sc Biology names its
    // stage); three for a level that has no stage yet.
    service.route("POST", "/api/v1/class-requests", [](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        QJsonValue stageId = body.value("programmeStageId");
        if (stageId.isUndefined() && body.value("programmeId").toString() == QLatin1String("prog-biology")) {
            const QString level = body.value("levelLabel").toString().trimmed();
            for (const QJsonValue stage : dirBiology().value("stages").toArray())
                if (stage.toObject().value("levelLabel").toString().compare(level, Qt::CaseInsensitive) == 0)
                    stageId = stage.toObject().value("stageId");
        }
        if (stageId.isUndefined())
            return FakeResponse::json(200, QJsonObject{{"programmeId", body.value("programmeId")},
                                                       {"supporters", 3},
                                                       {"threshold", 5},
                                                       {"stageMissing", true}});
        return FakeResponse::json(200, QJsonObject{{"programmeId", body.value("programmeId")},
                                                   {"stageId", stageId},
                                                   {"supporters", 2},
                                                   {"threshold", 5},
                                                   {"formed", false}});
    });
    service.route("GET", "/api/v1/admin/site/classes/:spaceId", [](const FakeRequest& request) {
        const std::string id = request.pathParam("spaceId");
        const bool listable = id != "space-bio-3";
        return FakeResponse::json(
            200, QJsonObject{{"spaceId", QString::fromStdString(id)},
                             {"title", "Biology"},
                             {"schoolName", "Northgate College"},
                             {"levelLabel", "100 Level"},
                             {"academicPeriod", "2026/2027"},
                             {"shown", false},
                             {"switchedOn", false},
                             {"listable", listable},
                             {"reason", listable ? QStringLiteral("CAN_SHOW") : QStringLiteral("CLOSED")},
                              {"schoolShownClasses", 1}, {"schoolListableClasses", 3}});
    });

    // Ids that answer a refusal, a missing entry and a gone one.
    service.json("GET", "/api/v1/directory/INSTITUTION/inst-locked", 403,
                 fakeErrorBody("FORBIDDEN", "You cannot see this institution."));
    service.json("GET", "/api/v1/directory/INSTITUTION/inst-gone", 410,
                 fakeErrorBody("GONE", "This institution was removed from the directory."));
    installClassInvitesDemo(service);
    installDisciplineBrowseDemo(service);
    installClassCandidatesDemo(service);
    installClassTutorsDemo(service);
}

} // namespace qm::test
