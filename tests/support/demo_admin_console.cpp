// Demo data of the administration console as Sam Staff (an administrator) sees it, and as Sol
// Supervisor (a supervisor, supervisor@quillmere.test) is refused it: 25 people with their
// platform roles, whose roles can be granted and revoked; the group "Thursday physics circle"
// (grp-roles-demo) with a tutor and a subject expert who can be counted as a student. Changes are
// kept for the life of the service. Also the app usage report (all students over 30 days, a
// school, 45 classes to page, a class too small to show detail), AI generation (3 requests
// waiting, one of them bare; insights with 30 trend snapshots with gaps and 4 spaces; sessions
// of every status; materials) and the 45 published versions of the chat policy, the newest the one
// everyone reads.
#include "demo_accounts.h"
#include "demo_data.h"
#include "demo_org_facts.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTimeZone>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

namespace {

const char* const kConsoleGroup = "grp-roles-demo";

struct ConsolePerson
{
    std::string id;
    std::string name;
    std::string email;
    std::vector<std::string> roles;
};

struct ConsoleMember
{
    std::string userId;
    std::string name;
    std::string spaceRole;
    bool tutor = false;
    bool counts = false;
    std::vector<std::string> roles;
};

struct ConsoleState
{
    std::mutex mutex;
    std::vector<ConsolePerson> people;
    std::vector<ConsoleMember> members;

    ConsolePerson* person(const std::string& id)
    {
        for (auto& p : people)
            if (p.id == id) return &p;
        return nullptr;
    }
    ConsoleMember* member(const std::string& id)
    {
        for (auto& m : members)
            if (m.userId == id) return &m;
        return nullptr;
    }
};

QJsonArray consoleRoles(const std::vector<std::string>& roles)
{
    QJsonArray list;
    for (const auto& role : roles)
        list.append(QString::fromStdString(role));
    return list;
}

QJsonObject consolePersonJson(const ConsolePerson& p)
{
    QJsonObject o{{"userId", QString::fromStdString(p.id)},
                  {"email", QString::fromStdString(p.email)},
                  {"roles", consoleRoles(p.roles)}};
    if (!p.name.empty()) o.insert("displayName", QString::fromStdString(p.name));
    return o;
}

QJsonObject consoleMemberJson(const ConsoleMember& m)
{
    return QJsonObject{{"userId", QString::fromStdString(m.userId)},
                       {"displayName", QString::fromStdString(m.name)},
                       {"spaceRole", QString::fromStdString(m.spaceRole)},
                       {"status", "ACTIVE"},
                       {"isTutor", m.tutor},
                       {"countsAsMember", m.counts},
                       {"roles", consoleRoles(m.roles)}};
}

QJsonObject consolePage(const QJsonArray& items, qint64 total, qint64 page, qint64 size)
{
    const qint64 pages = size > 0 ? (total + size - 1) / size : 0;
    return QJsonObject{
        {"items", items}, {"page", page}, {"size", size}, {"totalElements", total}, {"totalPages", pages}};
}

std::string consoleLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return char(std::tolower(ch)); });
    return text;
}

std::shared_ptr<ConsoleState> makeConsoleState()
{
    auto state = std::make_shared<ConsoleState>();
    state->people = {
        {"demo-staff", "Sam Staff", "staff@quillmere.test", {"ADMIN", "SME"}},
        {"demo-student", "Ada Student", "student@quillmere.test", {}},
        // The tutor sells classes as a provider.
        {"demo-tutor", "Mr Tunde Bello", "tutor@quillmere.test", {"PROVIDER"}},
        {"demo-supervisor", "Sol Supervisor", "supervisor@quillmere.test", {"SUPERVISOR"}},
        {"user-bola", "Bola Ade", "bola.ade@quillmere.test", {}},
        {"user-chidi", "Chidi Okafor", "chidi.okafor@quillmere.test", {"SME"}},
        {"user-dami", "Dami Bello", "dami.bello@quillmere.test", {"CURATOR"}},
        {"user-efe", "Efe Ogun", "efe.ogun@quillmere.test", {"SME", "CURATOR"}},
        {"user-femi", "Femi Lawal", "femi@quillmere.test", {}},
        {"user-grace", "Grace Eze", "grace.eze@quillmere.test", {"PROVIDER"}},
        {"user-hauwa", "Hauwa Musa", "hauwa.musa@quillmere.test", {}},
        {"user-ife", "Ife Balogun", "ife.balogun@quillmere.test", {"SUPERVISOR"}},
        {"user-jide", "Jide Akin", "jide.akin@quillmere.test", {}},
        {"user-kemi", "Kemi Ojo", "kemi.ojo@quillmere.test", {"SME"}},
        {"user-lola", "Lola Ade", "lola.ade@quillmere.test", {}},
        {"user-musa", "Musa Bala", "musa.bala@quillmere.test", {"CURATOR"}},
        {"user-ngozi", "Ngozi Eze", "ngozi.eze@quillmere.test", {}},
        {"user-ola", "Ola Ade", "ola.ade@quillmere.test", {}},
        {"user-peju", "Peju Afolabi", "peju.afolabi@quillmere.test", {"PROVIDER", "SME"}},
        {"user-quadri", "Quadri Lawal", "quadri.lawal@quillmere.test", {}},
        {"user-rita", "Rita Nwosu", "rita.nwosu@quillmere.test", {}},
        {"user-segun", "Segun Ade", "segun.ade@quillmere.test", {"ADMIN"}},
        {"user-tolu", "Tolu Ade", "tolu.ade@quillmere.test", {}},
        {"user-uche", "", "uche@quillmere.test", {}},
        {"user-vivian", "Vivian Ade", "vivian.ade@quillmere.test", {"SME"}},
        // The people the Library's tutor pools search for, as that demo names them.
        {"user-ada", "Ada Obi", "ada.obi@quillmere.test", {}},
        {"user-eze", "Dr Chioma Eze", "chioma.eze@quillmere.test", {}},
        {"user-adeyemi", "Tunde Adeyemi", "adeyemi@quillmere.test", {}},
        {"user-tutor", "Mrs Okafor", "okafor@quillmere.test", {}},
        {"user-bello", "Mr Musa Bello", "musa.bello@quillmere.test", {}},
    };
    state->members = {
        {"demo-staff", "Sam Staff", "OWNER", false, false, {"ADMIN", "SME"}},
        {"demo-tutor", "Mr Tunde Bello", "MEMBER", true, false, {}},
        {"user-chidi", "Chidi Okafor", "MEMBER", false, false, {"SME"}},
        {"user-bola", "Bola Ade", "MEMBER", false, true, {}},
    };
    return state;
}

// --- The usage report ---

struct UsageClass
{
    std::string id;
    std::string name;
    std::string kind;
    std::string parent;
    int members = 0;
    bool tooSmall = false;
};

std::vector<UsageClass> usageClasses()
{
    std::vector<UsageClass> list{
        {"inst-hillside", "Hill Side College", "INSTITUTION", "", 1204, false},
        {"class-phy-ss2", "Physics SS2", "CLASS", "Hill Side College", 212, false},
        {"class-chem-club", "Chemistry club", "CLASS", "Hill Side College", 3, true},
        {"prov-lekki", "Lekki exam prep", "PROVIDER_CLASS", "Lekki Tutors", 48, false},
    };
    const char* subjects[] = {"Biology", "Mathematics", "English", "Geography", "Economics"};
    for (int i = 0; int(list.size()) < 45; ++i)
        list.push_back({"class-" + std::to_string(i),
                        std::string(subjects[i % 5]) + " SS" + std::to_string(1 + i % 3) + " " +
                            std::string(1, char('A' + i / 5)),
                        "CLASS", i % 2 ? "Riverside Academy" : "Hill Side College", 20 + (i * 7) % 60,
                        false});
    return list;
}

QJsonArray usageDays(int scale, int seed)
{
    QJsonArray days;
    const QDate today = QDate::currentDate();
    for (int i = 29; i >= 0; --i) {
        const QDate day = today.addDays(-i);
        const bool weekend = day.dayOfWeek() >= 6;
        int students = scale * (weekend ? 5 : 8) + ((29 - i) * 3 + seed * 11) % (scale * 3 + 1);
        if (i == 0) students /= 3; // today, still counting
        days.append(QJsonObject{{"day", day.toString(Qt::ISODate)}, {"students", students}});
    }
    return days;
}

QJsonObject usageFeature(const char* key, const char* label, const char* note, int students, int times,
                         int seed)
{
    QJsonObject f{{"key", key}, {"students", students}, {"times", times}};
    if (label) f.insert("label", label);
    if (note) f.insert("note", note);
    QJsonArray days;
    if (students > 0) {
        const QJsonArray all = usageDays(std::max(1, students / 40), seed);
        for (const auto& d : all) {
            QJsonObject day = d.toObject();
            day.insert("times", day.value("students").toInt() * 2);
            days.append(day);
        }
    }
    f.insert("days", days);
    return f;
}

QJsonObject usageReport(const UsageClass* scope)
{
    const QDate today = QDate::currentDate();
    QJsonObject r{{"timeZone", "Africa/Lagos"},
                  {"from", today.addDays(-29).toString(Qt::ISODate)},
                  {"to", today.toString(Qt::ISODate)},
                  {"detailHiddenBelow", 5}};
    const int scale = scope ? std::max(1, scope->members / 30) : 40;
    if (scope) {
        r.insert("classId", QString::fromStdString(scope->id));
        r.insert("className", QString::fromStdString(scope->name));
        r.insert("studentsInScope", scope->members);
    }
    if (scope && scope->tooSmall) {
        r.insert("tooSmall", true);
        r.insert("averageLast7Days", 2);
        r.insert("distinctStudents", 3);
        r.insert("newSignUps", 1);
        return r;
    }
    const QJsonArray days = usageDays(scale, scope ? int(scope->id.size()) : 3);
    r.insert("days", days);
    r.insert("activeToday", days.last().toObject().value("students"));
    r.insert("activeYesterday", days.at(days.size() - 2).toObject().value("students"));
    r.insert("activeSameDayLastWeek", days.at(days.size() - 9).toObject().value("students"));
    // The seven days before today, as the chart's bars show them.
    int lastWeek = 0;
    for (qsizetype i = days.size() - 8; i < days.size() - 1; ++i)
        lastWeek += days.at(i).toObject().value("students").toInt();
    r.insert("averageLast7Days", (lastWeek + 3) / 7);
    r.insert("distinctStudents", scope ? std::min(scale * 31, scope->members - 9) : scale * 31); // never above the class
    r.insert("newSignUps", scale * 2);
    r.insert("features",
             QJsonArray{
                 usageFeature("practice", "Practice questions", "Flash and topic practice", scale * 20,
                              scale * 160, 1),
                 usageFeature("tests", "Tests", "Started or finished a test", scale * 12, scale * 30, 2),
                 usageFeature("chat", "Class chat", nullptr, scale * 9, scale * 95, 3),
                 usageFeature("study_plan", "Study plans", "A study plan's step", scale * 3, scale * 7, 4),
                 usageFeature("review", "Review sessions", "Joined a live review", 0, 0, 5),
             });
    return r;
}

// --- AI generation ---

// The scanned Physics SS2 notes on waves: twelve pages of images.
constexpr qint64 kPhysicsNotesBytes = 3250586;

QJsonArray generationPending()
{
    return QJsonArray{
        QJsonObject{{"sessionId", "gen-waec-bio"},
                    {"resourceId", "res-bio"},
                    {"resourceTitle", "WAEC Biology past questions 2019–2023"},
                    {"requestedCount", 40},
                    {"noveltyRound", 2},
                    {"materialSizeBytes", 2621440},
                    {"parseable", true},
                    {"sourceType", "PDF"},
                    {"pageCount", 48},
                    {"extractedTokensEst", 12000},
                    {"estimatedOutputTokens", 9000},
                    {"estimatedCostMinor", 187500},
                    {"estimatedCostCurrency", "NGN"},
                    {"createdAt", demo::isoAt(-2, 8, 15)}},
        // The scanned notes whose first run failed (its session below), asked for again.
        QJsonObject{{"sessionId", "gen-phy-notes"},
                    {"resourceTitle", "Physics SS2 notes: waves"},
                    {"requestedCount", 25},
                    {"materialSizeBytes", kPhysicsNotesBytes},
                    {"parseable", false},
                    {"sourceType", "SCANNED_PDF"},
                    {"pageCount", 12},
                    {"estimatedCostMinor", 52500},
                    {"createdAt", demo::isoAt(-3, 16, 40)}},
        // A request that says nothing of its material beyond its title.
        QJsonObject{{"sessionId", "gen-lab-sheet"},
                    {"resourceTitle", "Chemistry SS2 lab sheet"},
                    {"createdAt", demo::isoAt(-4, 10, 20)}},
    };
}

// One snapshot of the bank: of its active questions, `vetted` are vetted, so its coverage is the
// one over the other (1840 of 4380 reads "42%" beside the two counts it comes from).
QJsonObject generationSnapshot(const char* scope, const char* space, std::optional<double> rate, int vetted,
                               int active, int seed)
{
    QJsonObject s{{"scopeType", scope},
                  {"questionsVetted", vetted},
                  {"questionsActive", active},
                  {"vettingCoverage", active > 0 ? double(vetted) / active : 0.0},
                  {"cohortMembers", 30 + seed * 9},
                  {"cohortActiveUsers", 12 + seed * 4},
                  {"windowDays", 30}};
    if (space) s.insert("scopeSpaceId", space);
    if (rate) s.insert("bankReuseRate", *rate);
    return s;
}

QJsonObject generationInsights()
{
    QJsonArray resources{
        QJsonObject{{"resourceId", "res-bio"},
                    {"resourceTitle", "WAEC Biology past questions 2019–2023"},
                    {"sessions", 6},
                    {"warmHits", 3},
                    {"coldSuccess", 2},
                    {"coldFailed", 1},
                    {"questionsGenerated", 120},
                    {"inputTokens", 36000},
                    {"outputTokens", 15000},
                    {"claudeCalls", 9},
                    {"costMinor", 412500}},
        QJsonObject{{"resourceId", "res-chem"},
                    {"resourceTitle", "Organic chemistry summary"},
                    {"sessions", 2},
                    {"warmHits", 1},
                    {"coldSuccess", 1},
                    {"questionsGenerated", 30},
                    {"inputTokens", 8000},
                    {"outputTokens", 4100},
                    {"claudeCalls", 2},
                    {"costMinor", 92000}},
        QJsonObject{{"resourceId", "res-geo-notes"},
                    {"resourceTitle", "Geography field notes"},
                    {"sessions", 1},
                    {"coldSuccess", 1},
                    {"questionsGenerated", 12},
                    {"inputTokens", 2500},
                    {"outputTokens", 1900},
                    {"claudeCalls", 1},
                    {"costMinor", 30000}},
        // Its one session is still running: nothing generated or priced yet.
        QJsonObject{{"resourceId", "res-maths-quadratics"},
                    {"resourceTitle", "Mathematics: quadratic equations"},
                    {"sessions", 1}},
        // The scanned notes: the run that could not read them, and the request asked again, which
        // waits for approval (the sessions' ses-3 and gen-phy-notes).
        QJsonObject{{"resourceTitle", "Physics SS2 notes: waves"},
                    {"sessions", 2},
                    {"coldFailed", 1},
                    {"inputTokens", 800},
                    {"claudeCalls", 1}},
        // Requests that never ran: one waiting for approval, one denied.
        QJsonObject{{"resourceTitle", "Chemistry SS2 lab sheet"}, {"sessions", 1}},
        QJsonObject{{"resourceTitle", "Economics revision pack"}, {"sessions", 1}},
    };
    return QJsonObject{{"totalSessions", 14},
                       {"totalWarmHits", 4},
                       {"totalColdSuccess", 4},
                       {"totalColdFailed", 2},
                       {"totalQuestionsGenerated", 162},
                       {"totalInputTokens", 47300},
                       {"totalOutputTokens", 21000},
                       {"totalCostMinor", 534500},
                       {"bankReuseRate", 0.4567},
                       {"resources", resources}};
}

QJsonArray generationSessions()
{
    auto session = [](const char* id, const char* title, const char* status) {
        QJsonObject s{{"sessionId", id}};
        if (title) s.insert("resourceTitle", title);
        if (status) s.insert("status", status);
        return s;
    };
    QJsonObject ok = session("ses-1", "WAEC Biology past questions 2019–2023", "SUCCEEDED");
    ok.insert("materialSizeBytes", 2621440);
    ok.insert("pageCount", 48);
    ok.insert("imageCount", 6);
    ok.insert("extractedChars", 48250);
    ok.insert("inputTokens", 12000);
    ok.insert("outputTokens", 9100);
    ok.insert("claudeCalls", 4);
    ok.insert("questionsPersisted", 38);
    ok.insert("duplicatesDropped", 2);
    ok.insert("comprehensionSetsRequested", 3);
    ok.insert("comprehensionSetsReturned", 2);
    ok.insert("requestedCount", 40);
    ok.insert("actualCostMinor", 187500);
    ok.insert("createdAt", demo::isoAt(-9, 9, 5));
    QJsonObject warm = session("ses-2", "Organic chemistry summary", "WARM_HIT");
    warm.insert("questionsPersisted", 30);
    warm.insert("requestedCount", 30);
    warm.insert("actualCostMinor", 0);
    warm.insert("createdAt", demo::isoAt(-10, 14, 30));
    QJsonObject failed = session("ses-3", "Physics SS2 notes: waves", "FAILED");
    failed.insert("materialSizeBytes", kPhysicsNotesBytes);
    failed.insert("pageCount", 12);
    failed.insert("requestedCount", 25);
    failed.insert("claudeCalls", 1);
    failed.insert("inputTokens", 800);
    failed.insert("failureReason", "The material could not be read: the scanned pages carry no text layer "
                                   "and the figures hide the questions.");
    failed.insert("createdAt", demo::isoAt(-12, 11));
    QJsonObject running = session("ses-4", "Mathematics: quadratic equations", "RUNNING");
    running.insert("materialSizeBytes", 1536);
    running.insert("requestedCount", 20);
    running.insert("createdAt", demo::isoHoursFromNow(-1));
    // The requests waiting for approval, each the session of its approval card.
    QJsonArray waiting;
    for (const QJsonValue& value : generationPending()) {
        const QJsonObject request = value.toObject();
        QJsonObject pending =
            session(request.value("sessionId").toString().toUtf8().constData(),
                    request.value("resourceTitle").toString().toUtf8().constData(), "PENDING_APPROVAL");
        for (const char* key : {"requestedCount", "materialSizeBytes", "pageCount", "createdAt"})
            if (request.contains(key)) pending.insert(key, request.value(key));
        waiting.append(pending);
    }
    QJsonObject denied = session("ses-6", "Economics revision pack", "DENIED");
    denied.insert("createdAt", demo::isoAt(-20, 10));
    QJsonObject unknown = session("ses-7", "Geography field notes", nullptr);
    unknown.insert("createdAt", demo::isoAt(-31, 16, 40));
    // Newest first, as the service lists them.
    QJsonArray all{running};
    for (const QJsonValue& pending : waiting)
        all.append(pending);
    for (const QJsonObject& done : {ok, warm, failed, denied, unknown})
        all.append(done);
    return all;
}

// --- The chat policy's versions ---

struct PolicyVersion
{
    int version = 0;
    std::string publishedAt;
    std::string by;
    int acceptances = 0;
    QString purpose, offLimits, consequences;
};

struct PolicyBook
{
    std::mutex mutex;
    std::vector<PolicyVersion> versions; // oldest first
};

QJsonObject policyVersionJson(const PolicyVersion& v)
{
    QJsonObject o{{"version", v.version}, {"acceptances", v.acceptances}};
    if (!v.publishedAt.empty()) o.insert("publishedAt", QString::fromStdString(v.publishedAt));
    if (!v.by.empty()) o.insert("publishedByName", QString::fromStdString(v.by));
    return o;
}

// Every version published so far: the newest is the policy everyone reads (demo_org_facts.h), the
// older ones had one rule fewer.
std::shared_ptr<PolicyBook> makePolicyBook()
{
    auto book = std::make_shared<PolicyBook>();
    for (int v = 1; v <= demo::chatPolicyVersion; ++v) {
        PolicyVersion p;
        p.version = v;
        p.publishedAt = demo::chatPolicyPublishedAt(v).toString(Qt::ISODate).toStdString();
        p.by = v == 1 ? "" : (v % 2 ? "Sam Staff" : "Segun Ade");
        p.acceptances =
            v == demo::chatPolicyVersion ? 1234 : (v == demo::chatPolicyVersion - 1 ? 1 : 40 * v + 7);
        p.purpose = demo::chatPolicyPurpose();
        p.offLimits = demo::chatPolicyOffLimits(v);
        p.consequences = demo::chatPolicyConsequences();
        book->versions.push_back(p);
    }
    return book;
}

} // namespace

void installAdminConsoleDemo(FakeService& service)
{
    if (auto book = demoAccountBook(service))
        book->add({"demo-supervisor",
                   "supervisor@quillmere.test",
                   "Sol Supervisor",
                   demoPassword,
                   "ACTIVE",
                   QJsonArray{"SUPERVISOR"},
                   {}});
    auto state = makeConsoleState();

    // People and their platform roles.
    service.route("GET", "/api/v1/admin/users", [state](const FakeRequest& request) {
        const std::string q = consoleLower(request.queryValue("q"));
        const qint64 page = std::max(0, std::atoi(request.queryValue("page").c_str()));
        const qint64 size = std::max(1, std::atoi(request.queryValue("size").c_str()));
        std::lock_guard lock(state->mutex);
        std::vector<const ConsolePerson*> found;
        for (const auto& p : state->people)
            if (q.empty() || consoleLower(p.name).find(q) != std::string::npos ||
                consoleLower(p.email).find(q) != std::string::npos)
                found.push_back(&p);
        QJsonArray items;
        for (qint64 i = page * size; i < qint64(found.size()) && i < (page + 1) * size; ++i)
            items.append(consolePersonJson(*found[size_t(i)]));
        return FakeResponse::json(200, consolePage(items, qint64(found.size()), page, size));
    });
    service.route("GET", "/api/v1/admin/users/:userId/roles", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        const ConsolePerson* p = state->person(request.pathParam("userId"));
        if (!p) return FakeResponse::error(404, "NOT_FOUND", "No such user");
        return FakeResponse::json(200, consolePersonJson(*p));
    });
    for (const char* method : {"PUT", "DELETE"}) {
        const bool grant = std::string(method) == "PUT";
        service.route(method, "/api/v1/admin/users/:userId/roles/:role",
                      [state, grant](const FakeRequest& request) {
                          const std::string role = request.pathParam("role");
                          if (role != "SME" && role != "CURATOR" && role != "SUPERVISOR")
                              return FakeResponse::error(400, "ROLE_NOT_CHANGEABLE",
                                                         "That role cannot be changed here.");
                          std::lock_guard lock(state->mutex);
                          ConsolePerson* p = state->person(request.pathParam("userId"));
                          if (!p) return FakeResponse::error(404, "NOT_FOUND", "No such user");
                          auto at = std::find(p->roles.begin(), p->roles.end(), role);
                          if (grant && at == p->roles.end()) p->roles.push_back(role);
                          if (!grant && at != p->roles.end()) p->roles.erase(at);
                          return FakeResponse::json(200, consolePersonJson(*p));
                      });
    }

    // The group of the roles page: a tutor and a subject expert among its members.
    service.route("GET", std::string("/api/v1/groups/") + kConsoleGroup, [](const FakeRequest&) {
        return FakeResponse::json(200, QJsonObject{{"id", kConsoleGroup},
                                                   {"spaceId", "space-grp-roles"},
                                                   {"name", "Thursday physics circle"},
                                                   {"courseTitle", "Mechanics"},
                                                   {"myRole", "OWNER"},
                                                   {"origin", "PEER"},
                                                   {"memberCount", 4},
                                                   {"status", "ACTIVE"},
                                                   {"canAppointTutors", true}});
    });
    service.route("GET", std::string("/api/v1/groups/") + kConsoleGroup + "/members",
                  [state](const FakeRequest& request) {
                      const bool staff = request.queryValue("staff") == "true";
                      std::lock_guard lock(state->mutex);
                      QJsonArray items;
                      for (const auto& m : state->members) {
                          const bool isStaff = m.tutor || m.spaceRole == "OWNER" ||
                                               m.spaceRole == "COORDINATOR" ||
                                               (!m.roles.empty() && !m.counts);
                          if (isStaff == staff) items.append(consoleMemberJson(m));
                      }
                      return FakeResponse::json(200, consolePage(items, items.size(), 0, 100));
                  });
    service.route("PUT", std::string("/api/v1/groups/") + kConsoleGroup + "/members/:userId/standing",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      ConsoleMember* m = state->member(request.pathParam("userId"));
                      if (!m) return FakeResponse::error(404, "NOT_FOUND", "Not a member of this group");
                      m->counts = request.json.object().value("countsAsMember").toBool();
                      return FakeResponse::json(200, consoleMemberJson(*m));
                  });
    service.route("PUT", std::string("/api/v1/groups/") + kConsoleGroup + "/members/:userId/tutor",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      ConsoleMember* m = state->member(request.pathParam("userId"));
                      if (!m) return FakeResponse::error(404, "NOT_FOUND", "Not a member of this group");
                      m->tutor = request.json.object().value("tutor").toBool();
                      return FakeResponse::json(200, consoleMemberJson(*m));
                  });

    // The usage report and its classes.
    auto classes = std::make_shared<const std::vector<UsageClass>>(usageClasses());
    service.route("GET", "/api/v1/admin/usage", [classes](const FakeRequest& request) {
        const std::string id = request.queryValue("classId");
        if (id.empty()) return FakeResponse::json(200, usageReport(nullptr));
        for (const auto& k : *classes)
            if (k.id == id) return FakeResponse::json(200, usageReport(&k));
        return FakeResponse::error(404, "NOT_FOUND", "No such class or school");
    });
    service.route("GET", "/api/v1/admin/usage/classes", [classes](const FakeRequest& request) {
        const std::string q = consoleLower(request.queryValue("q"));
        const qint64 page = std::max(0, std::atoi(request.queryValue("page").c_str()));
        const qint64 size = std::max(1, std::atoi(request.queryValue("size").c_str()));
        std::vector<const UsageClass*> found;
        for (const auto& k : *classes)
            if (q.empty() || consoleLower(k.name).find(q) != std::string::npos ||
                consoleLower(k.parent).find(q) != std::string::npos)
                found.push_back(&k);
        QJsonArray items;
        for (qint64 i = page * size; i < qint64(found.size()) && i < (page + 1) * size; ++i) {
            const UsageClass& k = *found[size_t(i)];
            QJsonObject o{{"id", QString::fromStdString(k.id)},
                          {"name", QString::fromStdString(k.name)},
                          {"kind", QString::fromStdString(k.kind)},
                          {"members", k.members},
                          {"tooSmall", k.tooSmall}};
            if (!k.parent.empty()) o.insert("parentName", QString::fromStdString(k.parent));
            items.append(o);
        }
        return FakeResponse::json(200, consolePage(items, qint64(found.size()), page, size));
    });

    // AI generation: the queue, the insights, the sessions.
    auto pending = std::make_shared<std::pair<std::mutex, QJsonArray>>();
    pending->second = generationPending();
    service.route("GET", "/api/v1/admin/generation-requests", [pending](const FakeRequest&) {
        std::lock_guard lock(pending->first);
        return FakeResponse::json(200, QJsonObject{{"items", pending->second}});
    });
    for (const char* action : {"approve", "deny"})
        service.route("POST", std::string("/api/v1/admin/generation-requests/:sessionId/") + action,
                      [pending](const FakeRequest& request) {
                          const QString id = QString::fromStdString(request.pathParam("sessionId"));
                          std::lock_guard lock(pending->first);
                          for (qsizetype i = 0; i < pending->second.size(); ++i)
                              if (pending->second.at(i).toObject().value("sessionId").toString() == id) {
                                  pending->second.removeAt(i);
                                  return FakeResponse::noContent();
                              }
                          return FakeResponse::error(404, "NOT_FOUND", "No such generation request");
                      });
    service.route("GET", "/api/v1/admin/generation-insights",
                  [](const FakeRequest&) { return FakeResponse::json(200, generationInsights()); });
    service.route("GET", "/api/v1/admin/generation-insights/sessions", [](const FakeRequest&) {
        return FakeResponse::json(200, QJsonObject{{"items", generationSessions()}});
    });
    service.route("GET", "/api/v1/admin/moat-metrics/latest", [](const FakeRequest&) {
        return FakeResponse::json(
            200,
            QJsonObject{
                {"items",
                 QJsonArray{generationSnapshot("GLOBAL", nullptr, 0.46, 1840, 4380, 0),
                            generationSnapshot("SPACE", "space-physics-ss2-0001", 0.52, 420, 800, 1),
                            generationSnapshot("SPACE", "space-bio-waec-0002", 0.31, 610, 1020, 2),
                            generationSnapshot("SPACE", "space-chem-ss3-0003", 0.18, 95, 310, 3),
                            generationSnapshot("SPACE", "space-maths-jss-0004", std::nullopt, 260, 540, 4),
                            generationSnapshot("SPACE", nullptr, 0.5, 999, 1200, 5)}}});
    });
    service.route("GET", "/api/v1/admin/moat-metrics/trend", [](const FakeRequest&) {
        QJsonArray items; // newest first
        for (int i = 0; i < 30; ++i) {
            const bool gap = i == 4 || i == 5 || i == 17;
            const double rate = 0.48 - i * 0.009 + ((i * 7) % 5) * 0.01;
            items.append(generationSnapshot("GLOBAL", nullptr,
                                            gap ? std::nullopt : std::optional<double>(rate), 1840 - i * 9,
                                            4380 - i * 12, 0));
        }
        return FakeResponse::json(
            200, QJsonObject{{"items", items}, {"page", 0}, {"size", 30}, {"totalElements", 30}});
    });

    // The chat policy's versions, newest first.
    auto policies = makePolicyBook();
    service.route("GET", "/api/v1/admin/chat-policy", [policies](const FakeRequest& request) {
        const qint64 page = std::max(0, std::atoi(request.queryValue("page").c_str()));
        const qint64 size = std::max(1, std::atoi(request.queryValue("size").c_str()));
        std::lock_guard lock(policies->mutex);
        QJsonArray items;
        const qint64 total = qint64(policies->versions.size());
        for (qint64 i = page * size; i < total && i < (page + 1) * size; ++i)
            items.append(policyVersionJson(policies->versions[size_t(total - 1 - i)]));
        return FakeResponse::json(200, consolePage(items, total, page, size));
    });
    service.route("GET", "/api/v1/admin/chat-policy/:version", [policies](const FakeRequest& request) {
        const int version = std::atoi(request.pathParam("version").c_str());
        std::lock_guard lock(policies->mutex);
        for (const auto& p : policies->versions)
            if (p.version == version)
                return FakeResponse::json(
                    200, QJsonObject{{"version", p.version},
                                     {"purpose", p.purpose},
                                     {"offLimits", p.offLimits},
                                     {"consequences", p.consequences},
                                     {"publishedAt", QString::fromStdString(p.publishedAt)}});
        return FakeResponse::error(404, "NOT_FOUND", "No such version");
    });
    service.route("POST", "/api/v1/admin/chat-policy", [policies](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        PolicyVersion p;
        p.purpose = body.value("purpose").toString();
        p.offLimits = body.value("offLimits").toString();
        p.consequences = body.value("consequences").toString();
        std::vector<FakeFieldError> problems;
        for (const auto& [key, text] : {std::pair{"purpose", p.purpose}, std::pair{"offLimits", p.offLimits},
                                        std::pair{"consequences", p.consequences}})
            if (text.trimmed().isEmpty()) problems.push_back({key, "must not be blank"});
        if (!problems.empty())
            return FakeResponse::error(400, "VALIDATION_ERROR", "The policy is not complete.", problems);
        std::lock_guard lock(policies->mutex);
        p.version = policies->versions.back().version + 1;
        p.publishedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
        p.by = "Sam Staff";
        policies->versions.push_back(p);
        return FakeResponse::json(201, QJsonObject{{"version", p.version},
                                                   {"purpose", p.purpose},
                                                   {"offLimits", p.offLimits},
                                                   {"consequences", p.consequences},
                                                   {"publishedAt", QString::fromStdString(p.publishedAt)}});
    });
}

} // namespace qm::test
