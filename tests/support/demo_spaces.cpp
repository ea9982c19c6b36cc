// Demo answers of the Vasks tab, each demo account its own (a caller of no demo account reads the
// student's):
// - the student: 84 current Vasks over two pages of 50 (Biology 101 and Mathematics first, as the
//   other demos know them, then Physics SS2, Chemistry SS2, the paid SS1 History and the Algebra
//   crash course she is enrolled in), three waiting for approval, 32 more study groups (the
//   Friday and Saturday circles, the Chemistry study hall and Kings College Lagos SS2 Biology
//   among them) spread over both pages and 43 classes and schools she belongs to; she runs none.
//   Her archive: last year's class and a study group, neither hers to reopen.
// - the tutor: the classes it runs (SS1 Chemistry, which it owns, and SS3 Geography, which it
//   coordinates), the classes it teaches (Biology 101, Physics SS2 and Chemistry SS2, whose tests
//   its tests list holds), the class it sells, the schools it runs, a study group it tutors,
//   Kings College Lagos SS2 Biology, which it runs, and the Saturday circle; its archive holds a
//   class to reopen and a course 3 students still hold.
// - the staff account: the three classes it teaches and the Saturday circle.
// The study groups each account's Vasks list are the groups the service says it is in
// (GET /api/v1/groups).
// A card's subtitle says what its kind and role line does not (a class's stage and school, a
// group's course), or nothing.
// Reopening takes a Vask out of the archive and taking a course from its students leaves none
// holding it. Physics SS2's card counts the questions and topics of its two courses as their
// course facts hold them; the other cards carry no such figures. A waiting group opens as a
// visitor sees it.
//
// Class pages: "SS1 Chemistry" (demo-space-class-1) is the tutor's (the student is refused it):
// 120 students, 2 tutors, the 2 join requests its requests page lists, Bola Ade its
// coordinator, three courses (Chemistry run by the tutor with its elections switch, last year's
// in the archive) and invites (an old link without a shareable address, one used up); the tutor
// owns it, so leaving keeps it. A class waits for the student's join request
// (demo-space-wait-1). Biology 101 (demo-vask-1) has the 24 students of its roster, Bola Ade its
// coordinator, and 3 tutors (Mrs Okafor, the staff account and the tutor account), as its members
// page lists them, the student among them, who may share the friends' link; leaving it drops
// her three courses. "SS3 Geography" (demo-space-class-3) cannot be left before its course roles
// are handed over, "SS1 History" (demo-space-class-4) was paid for. The 8 courses of "Biology
// 101" cover every state a course shows to a student: enrolled and required, enrolled and free
// to leave, not enrolled with Enrol, taken out (Ask to rejoin), rejoin asked, not running, off
// the class's subjects, and two archived. Cell biology has a nested outline chosen for the
// class, Genetics an outline whose second section has no topics, Ecology none (404).
#include "demo_course_facts.h"
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_learning.h"
#include "demo_org_facts.h"
#include "demo_time.h"
#include "demo_vask_facts.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qm::test {

namespace {

struct DemoSpace
{
    QString id;
    QString kind;
    QString title;
    QString subtitle;
    QString role;
    QString targetKey;
    bool waiting = false;
    bool archived = false;
    bool canReopen = false;
    bool canTake = false;
};

// What the demo's archive actions changed, shared by the server's worker threads.
struct ArchiveState
{
    std::mutex lock;
    std::set<QString> reopened;
    std::set<QString> taken;
};

QJsonObject spaceJson(const DemoSpace& s)
{
    QJsonObject o{{"id", s.id},
                  {"kind", s.kind},
                  {"title", s.title},
                  {"subtitle", s.subtitle},
                  {"role", s.role},
                  {"isStaff", s.role != QLatin1String("STUDENT") && s.role != QLatin1String("MEMBER")},
                  {"archived", s.archived},
                  {"waiting", s.waiting},
                  {"canReopen", s.canReopen},
                  {"canTakeFromStudents", s.canTake}};
    if (!s.title.isEmpty())
        o.insert("title", s.title);
    else
        o.remove("title");
    if (!s.targetKey.isEmpty()) {
        o.insert("targetKey", s.targetKey);
        o.insert("targetId", s.id);
    }
    // The question-bank figures of a class whose courses the demo holds (Physics SS2, from the
    // course facts of the courses its question pages open); the other Vasks carry none, so their
    // cards name their kind and role.
    if (s.id == QLatin1String(demo::physicsClass.id)) {
        const demo::DemoClassCorpus corpus = demo::physicsBankCorpus();
        o.insert("questionCount", corpus.corpus.questions);
        o.insert("vettedCount", corpus.corpus.vetted);
        o.insert("topicCount", corpus.topics);
        o.insert("topicsBelowMinimum", corpus.topicsShort);
    }
    return o;
}

const char* const kSubjects[] = {
    "Chemistry",
    "Physics",
    "Geography",
    "History",
    "Economics",
    "Literature",
    "Further maths",
    "Agriculture",
    "Civic education",
    "Government",
    "Commerce",
    "Accounting",
    "Computer studies",
    "French",
    "Yoruba",
    "Igbo",
    "Hausa",
    "Music",
    "Fine art",
    "Technical drawing",
    "Food and nutrition",
    "Health education",
    "Physical education",
    "Statistics",
    "Marketing",
    "Insurance",
    "Book-keeping",
    "Office practice",
    "Data processing",
    "Animal husbandry",
    "Fisheries",
    "Christian studies",
    "Islamic studies",
    "Visual arts",
    "Drama",
    "Home management",
    "Electrical work",
    "Woodwork",
    "Metalwork",
};
constexpr int kSubjectCount = int(sizeof(kSubjects) / sizeof(kSubjects[0]));

QString spaceSubjectName(int n) { return QString::fromUtf8(kSubjects[n % kSubjectCount]); }

// The peer group every demo account is a member of (its members page lists all three).
DemoSpace saturdayCircleVask()
{
    return {demo::saturdayCircle.id,
            demo::saturdayCircle.kind,
            demo::saturdayCircle.title,
            demo::saturdayCircle.subtitle,
            "MEMBER",
            "group"};
}

// The study groups with pages of their own (demo_groups.cpp, the organisation demo), by their
// course: Kings College Lagos SS2 Biology, which the tutor runs, Bola's Chemistry study hall and
// the Friday revision circle.
DemoSpace kingsBiologyVask(const char* role)
{
    return {demo::kingsBiologyGroup.id,
            demo::kingsBiologyGroup.kind,
            demo::kingsBiologyGroup.title,
            demo::kingsBiologyGroup.subtitle,
            role,
            "group"};
}
DemoSpace chemistryHallVask(const char* role)
{
    return {"grp-peer-seated", "GROUP", "Chemistry study hall", "Organic chemistry", role, "group"};
}
DemoSpace fridayCircleVask()
{
    return {"grp-circle", "GROUP", "Friday revision circle", "Mechanics", "MEMBER", "group"};
}

// The tutor's Algebra crash course, a provider class, which the student joined.
DemoSpace algebraCourseVask(const char* subtitle, const char* role)
{
    return {"space-pc-algebra", "PROVIDER_CLASS", "Algebra crash course", subtitle, role, "providerClass"};
}

// The student's Vasks: her classes (Biology 101, Physics SS2, Chemistry SS2, the paid SS1 History
// and the Algebra crash course she is enrolled in), three she asked to join, 33 study groups (the
// Friday and Saturday circles, the Chemistry study hall and Kings College Lagos SS2 Biology among
// them) and 43 more classes and schools she belongs to: 84 over two pages of 50, the second
// holding 15 of the study groups.
std::vector<DemoSpace> studentSpaces()
{
    std::vector<DemoSpace> all;
    const auto entity = [](const demo::DemoSpace& space, const char* subtitle, const char* targetKey) {
        return DemoSpace{space.id,  space.kind, space.title, QString::fromUtf8(subtitle),
                         "STUDENT", targetKey};
    };
    all.push_back(entity(demo::biologyClass, demo::biologyClass.subtitle, "class"));
    all.push_back(entity(demo::mathsGroup, demo::mathsGroup.subtitle, "group"));
    all.push_back(entity(demo::physicsClass, demo::physicsClass.subtitle, "class"));
    all.push_back(entity(demo::chemistryClassSs2, demo::chemistryClassSs2.subtitle, "class"));
    const char* const waitingKinds[] = {"CLASS", "GROUP", "INSTITUTION"};
    const char* const waitingTitles[] = {"JSS2 Visual arts", "Fisheries study group", "Kano Science Academy"};
    const char* const waitingTargets[] = {"class", "group", "institution"};
    for (int i = 0; i < 3; ++i)
        all.push_back({QStringLiteral("demo-space-wait-%1").arg(i + 1), waitingKinds[i],
                                      QString::fromUtf8(waitingTitles[i]),
                                      QStringLiteral("Asked to join"), "STUDENT", waitingTargets[i], true});
    all.push_back({"demo-space-class-4", "CLASS", "SS1 History", "Paid place", "STUDENT", "class"});
    all.push_back(algebraCourseVask("Mr Tunde Bello's class", "STUDENT"));
    all.push_back(fridayCircleVask());
    all.push_back(chemistryHallVask("MEMBER"));
    all.push_back(kingsBiologyVask("MEMBER"));
    int course = 0;
    auto addCourses = [&](int count) {
        for (int i = 0; i < count; ++i, ++course)
            all.push_back({QStringLiteral("demo-space-course-%1").arg(course + 1, 2, 10, QLatin1Char('0')), "GROUP",
                spaceSubjectName(course + 5) + QStringLiteral(" revision"), QString(), "STUDENT", "group"});
    };
    int member = 0;
    auto addMemberships = [&](int count) {
        for (int i = 0; i < count; ++i, ++member) {
            const bool school = member % 4 == 3;
            all.push_back({QStringLiteral("demo-space-member-%1").arg(member + 1, 2, 10, QLatin1Char('0')),
                school ? "INSTITUTION" : "CLASS",
                school ? spaceSubjectName(member) + QStringLiteral(" academy")
                       : QStringLiteral("JSS%1 ").arg(member % 3 + 1) + spaceSubjectName(member), QString(),
                                        "STUDENT", school ? "institution" : "class"});
        }
    };
    addCourses(13); // 15 study groups on the first page with Mathematics and the Saturday circle
    all.push_back(saturdayCircleVask());
    ++course;
    addMemberships(28); // the first page ends at 50, four of these on the second
    addCourses(15);     // 15 more on the second page
    addMemberships(15); // 84 in all
    return all;
}

// The tutor's Vasks: the classes it runs (SS1 Chemistry, which it owns, SS3 Geography, which it
// coordinates, and JSS3 Basic science, new this week) and teaches (Biology 101, Physics SS2 and
// Chemistry SS2), the class it sells, the schools it runs, the study group it leads as a tutor,
// Kings College Lagos SS2 Biology, which it runs, and the Saturday circle.
std::vector<DemoSpace> tutorSpaces()
{
    return {
        {demo::chemistryClass.id, "CLASS", demo::chemistryClass.title, demo::chemistryClass.subtitle, "OWNER",
         "class"},
        {demo::biologyClass.id, "CLASS", demo::biologyClass.title, demo::biologyClass.subtitle, "TUTOR",
         "class"},
        {demo::physicsClass.id, "CLASS", demo::physicsClass.title, demo::physicsClass.subtitle, "TUTOR",
         "class"},
        {demo::chemistryClassSs2.id, "CLASS", demo::chemistryClassSs2.title, demo::chemistryClassSs2.subtitle,
         "TUTOR", "class"},
        {"demo-space-class-3", "CLASS", "SS3 Geography", "SS3", "COORDINATOR", "class"},
        {"demo-space-class-5", "CLASS", "JSS3 Basic science", "JSS3 \u00B7 Kings College Lagos", "OWNER",
         "class"},
        algebraCourseVask("On sale to students", "OWNER"),
        // The institutions of its "My institutions" page, each opening that institution's page,
        // under the town the directory gives.
        {"inst-northgate", "INSTITUTION", "Northgate College", demo::northgateCollege.town, "OWNER",
         "institution"},
        {"inst-quiet", "INSTITUTION", "Quiet Hills School", "", "OWNER", "institution"},
        {"inst-harbour", "INSTITUTION", "Harbour Tutorial Centre", demo::harbourCentre.town, "COORDINATOR",
         "institution"},
        chemistryHallVask("TUTOR"),
        kingsBiologyVask("OWNER"),
        saturdayCircleVask(),
    };
}

// The staff account's Vasks: the three classes it teaches and the Saturday circle.
std::vector<DemoSpace> staffSpaces()
{
    return {
        {demo::biologyClass.id, "CLASS", demo::biologyClass.title, demo::biologyClass.subtitle, "TUTOR",
         "class"},
        {demo::physicsClass.id, "CLASS", demo::physicsClass.title, demo::physicsClass.subtitle, "TUTOR",
         "class"},
        {demo::chemistryClassSs2.id, "CLASS", demo::chemistryClassSs2.title, demo::chemistryClassSs2.subtitle,
         "TUTOR", "class"},
        saturdayCircleVask(),
    };
}

std::vector<DemoSpace> currentSpaces(DemoAccount who)
{
    switch (who) {
    case DemoAccount::tutor:
        return tutorSpaces();
    case DemoAccount::staff:
        return staffSpaces();
    case DemoAccount::student:
    case DemoAccount::nobody:
        break;
    }
    return studentSpaces();
}

// Every account's current Vasks, for the answers that open one by id.
std::vector<DemoSpace> everyListedSpace()
{
    std::vector<DemoSpace> all = studentSpaces();
    for (DemoSpace& s : tutorSpaces())
        all.push_back(std::move(s));
    for (DemoSpace& s : staffSpaces())
        all.push_back(std::move(s));
    return all;
}

// The archive: the student's old class and a study group that ended; the tutor's class to
// reopen and a study group whose course 3 students still hold.
std::vector<DemoSpace> archivedSpaces(ArchiveState& state, DemoAccount who)
{
    std::vector<DemoSpace> all;
    if (who == DemoAccount::tutor) {
        all = {{demo::chemistryArchive.id, demo::chemistryArchive.kind, demo::chemistryArchive.title,
                demo::chemistryArchive.subtitle, "OWNER", "class", false, true, true, false},
               {"demo-space-old-1", "GROUP", "WAEC past questions 2024", "Study group", "OWNER", "group",
                false, true, true, true}};
    } else if (who != DemoAccount::staff) {
        all = {{demo::chemistryArchive.id, demo::chemistryArchive.kind, demo::chemistryArchive.title,
                demo::chemistryArchive.subtitle, "STUDENT", "class", false, true, false, false},
               {"demo-space-old-2", "GROUP", "Maths revision 2023", "Study group", "STUDENT", "", false, true,
                false, false}};
    }
    const std::lock_guard<std::mutex> held(state.lock);
    std::vector<DemoSpace> left;
    for (DemoSpace& s : all) {
        if (state.reopened.count(s.id)) continue;
        if (state.taken.count(s.id)) s.canTake = false;
        left.push_back(std::move(s));
    }
    return left;
}

FakeResponse spacesPage(const FakeRequest& request, ArchiveState& state, DemoAccount who)
{
    const bool archived = request.queryValue("archived") == "true";
    const std::vector<DemoSpace> all = archived ? archivedSpaces(state, who) : currentSpaces(who);
    const std::optional<DemoPageQuery> query = demoPageQuery(request, 50);
    if (!query) return FakeResponse::error(400, "BAD_REQUEST", "page and size must be numbers");
    const int page = query->page;
    const int size = query->size;
    QJsonArray items;
    const qsizetype from = qsizetype(page) * size;
    for (qsizetype i = from; i < qsizetype(all.size()) && i < from + size; ++i)
        items.append(spaceJson(all[std::size_t(i)]));
    return FakeResponse::json(200, QJsonObject{{"items", items},
                                               {"page", page},
                                               {"size", size},
                                               {"total", int(all.size())},
                                               {"minQuestionsPerTopic", demo::demoMinQuestionsPerTopic},
                                               {"archivedCount", int(archivedSpaces(state, who).size())}});
}

const char* const kRunClass =
    R"({"spaceId":"demo-space-class-1","classId":"demo-space-class-1","kind":"CLASS","title":"SS1 Chemistry",)"
    R"("institutionName":"Kings College Lagos","programmeCode":"WAEC-SCI","programmeEdition":"2026",)"
    R"("programmeTitle":"Senior Secondary Sciences","stageTitle":"Senior Secondary 1","stageLevelLabel":"SS1",)"
    R"("studentCount":120,"tutorCount":2,"courseCount":3,"approvalRequired":true,"canInvite":true,"canApprove":true,)"
    R"("canSetApproval":true,"canDelete":false,"canManageCoordinator":true,)"
    R"("coordinator":{"userId":"user-1","name":"Bola Ade","email":"bola.ade@quillmere.test"},"repElectionsAllowed":false,)"
    R"("canLeave":true,"canStepDown":false,"canOpenSettings":true,"myEnrolmentStatus":"ACTIVE"})";
// A class the tutor set up this week: nobody has joined yet, one student asks to, so it may
// still be deleted.
const char* const kNewClass =
    R"({"spaceId":"demo-space-class-5","classId":"demo-space-class-5","kind":"CLASS","title":"JSS3 Basic science",)"
    R"("institutionName":"Kings College Lagos","stageTitle":"JSS3","studentCount":0,"tutorCount":1,"courseCount":1,)"
    R"("approvalRequired":true,"canInvite":true,"canApprove":true,"pendingRequests":1,"canSetApproval":true,)"
    R"("canDelete":true,"canOpenSettings":true,"myEnrolmentStatus":"ACTIVE"})";
const char* const kWaitingClass =
    R"({"spaceId":"demo-space-wait-1","classId":"demo-space-wait-1","kind":"CLASS","title":"JSS2 Visual arts",)"
    R"("institutionName":"Ibadan Grammar School","stageTitle":"JSS2","studentCount":28,"tutorCount":1,"courseCount":2,)"
    R"("coordinator":{"userId":"user-bello","name":"Mr Musa Bello"},"myEnrolmentStatus":"REQUESTED"})";
const char* const kStudentClass =
    R"({"spaceId":"demo-vask-1","classId":"demo-vask-1","kind":"CLASS","title":"Biology 101","studentCount":24,)"
    R"("tutorCount":3,"courseCount":8,"canLeave":true,"canShareInvite":true,"myEnrolmentStatus":"ACTIVE",)"
    R"("coordinator":{"userId":"user-bola","name":"Bola Ade","email":"bola.ade@quillmere.test"}})";
const char* const kRolesClass =
    R"({"spaceId":"demo-space-class-3","classId":"demo-space-class-3","kind":"CLASS","title":"SS3 Geography",)"
    R"("studentCount":40,"tutorCount":3,"courseCount":3,"canLeave":true,"canStepDown":true,"myEnrolmentStatus":"ACTIVE",)"
    R"("coordinator":{"userId":"demo-tutor","name":"Mr Tunde Bello"}})";
const char* const kPaidClass =
    R"({"spaceId":"demo-space-class-4","classId":"demo-space-class-4","kind":"CLASS","title":"SS1 History",)"
    R"("studentCount":15,"tutorCount":1,"courseCount":1,"canLeave":true,"myEnrolmentStatus":"ACTIVE"})";

struct DemoClass
{
    const char* id;
    const char* detail;
    const char* preview;
    // Its coordinator is one of its students (Bola Ade), whose address the class detail gives
    // its tutors and the staff only.
    bool studentCoordinator = false;
};

const DemoClass kDemoClasses[] = {
    {"demo-space-class-1", kRunClass,
     R"({"classTitle":"SS1 Chemistry","courses":["Chemistry","Further maths","Physics"],"teaching":["Chemistry"],)"
     R"("mayRejoin":true,"rejoinNeedsApproval":true,"canLeave":true,"keepsOwnership":true})",
     true},
    {"demo-space-class-5", kNewClass,
     R"({"classTitle":"JSS3 Basic science","canLeave":true,"keepsOwnership":true})"},
    {"demo-space-wait-1", kWaitingClass,
     R"({"classTitle":"JSS2 Visual arts","mayRejoin":true,"canLeave":true})"},
    {"demo-vask-1", kStudentClass,
     R"({"classTitle":"Biology 101","courses":["Cell biology","Genetics","Field trips"],"mayRejoin":true,"canLeave":true})",
     true},
    {"demo-space-class-3", kRolesClass,
     R"({"classTitle":"SS3 Geography","canLeave":false,"rolesToGiveUp":[)"
     R"({"kind":"CLASS_COORDINATOR","label":"SS3 Geography","canStepDown":true},)"
     R"({"kind":"COURSE_COORDINATOR","label":"Map reading","groupId":"grp-maps"},)"
     R"({"kind":"COURSE_COORDINATOR","label":"Climate","groupId":"grp-climate"}]})"},
    {"demo-space-class-4", kPaidClass,
     R"({"classTitle":"SS1 History","paidEnrolment":true,"canLeave":false,"courses":["History"]})"},
};

// A student coordinator's address, as a class detail carries it to the account asking: to the
// class's tutors (`tutorTeaches`: the tutor account is one), the staff and the coordinator
// herself, not to her classmates (a caller of no demo account reads as a classmate).
void withStudentCoordinatorAddressFor(QJsonObject& detail, DemoAccount who, bool tutorTeaches)
{
    if (who == DemoAccount::staff || (who == DemoAccount::tutor && tutorTeaches)) return;
    QJsonObject coordinator = detail.value("coordinator").toObject();
    // Her own address, to the student who coordinates the class.
    const bool herOwn = who == DemoAccount::student &&
                        coordinator.value("userId").toString() == QLatin1String(demo::studentAccount.id);
    if (herOwn || !coordinator.contains("email")) return;
    coordinator.remove("email");
    detail.insert("coordinator", coordinator);
}

// The name of a class the demo knows, by its id ("A class" for an id it does not list).
QString classTitleOf(const std::string& id)
{
    for (const DemoClass& own : kDemoClasses)
        if (id == own.id)
            return QJsonDocument::fromJson(QByteArray(own.detail)).object().value("title").toString();
    for (const DemoSpace& space : everyListedSpace())
        if (space.id.toStdString() == id) return space.title;
    return QStringLiteral("A class");
}

struct InviteState
{
    std::mutex lock;
    int made = 0;
    std::set<std::string> revoked;
};

// A link made on SS1 Chemistry's page, in the service's own form.
QString classInviteUrl(int n) { return demo::demoInviteUrl(QStringLiteral("SS1Chem2026n%1").arg(n)); }

QJsonArray demoInvites(InviteState& state)
{
    const std::lock_guard<std::mutex> held(state.lock);
    QJsonArray items;
    auto add = [&](QJsonObject invite) {
        if (!state.revoked.count(invite.value("id").toString().toStdString())) items.append(invite);
    };
    for (int i = state.made; i >= 1; --i)
        add(QJsonObject{{"id", QStringLiteral("inv-new-%1").arg(i)}, {"live", true}, {"useCount", 0},
                         {"shareUrl", classInviteUrl(i)}, {"inviteUrl", classInviteUrl(i)}});
    add(QJsonObject{{"id", "inv-old"}, {"live", true}, {"useCount", 7}, {"madeBeforeSharing", true}});
    add(QJsonObject{{"id", "inv-full"}, {"live", false}, {"useCount", 5}, {"maxUses", 5}});
    add(QJsonObject{{"id", "inv-personal"},
                    {"live", true},
                    {"useCount", 0},
                    {"invitedEmail", QString::fromUtf8(demo::chidi.email)},
                    {"shareUrl", "https://quillmere.app/invite/SS1ChemChidi2026"}});
    return items;
}

// Biology 101's courses. Its class coordinator is one of its students, Bola Ade, so each course
// has a coordinator of its own, a tutor of the class: Mrs Okafor, who leads their groups.
const char* const kBiologyCourses =
    R"([{"courseId":"course-cells","groupId":"grp-cells","title":"Cell biology","active":true,)"
    R"("enrolled":true,"coordinatorName":"Mrs Okafor"},)"
    R"({"courseId":"course-genetics","groupId":"grp-genetics","title":"Genetics","active":true,)"
    R"("enrolled":true,"coordinatorName":"Mrs Okafor"},)"
    R"({"courseId":"course-ecology","groupId":"grp-ecology","title":"Ecology","code":"BIO 104","active":true,)"
    R"("canEnrol":true,"coordinatorName":"Mrs Okafor"},)"
    R"({"courseId":"course-botany","groupId":"grp-botany","title":"Botany","active":true,"removed":true,)"
    R"("coordinatorName":"Mrs Okafor"},)"
    R"({"courseId":"course-zoology","groupId":"grp-zoology","title":"Zoology","active":true,"rejoinRequested":true,)"
    R"("coordinatorName":"Mrs Okafor"},)"
    R"({"courseId":"course-micro","groupId":"grp-micro","title":"Microbiology","active":false,)"
    R"("coordinatorName":"Mrs Okafor"},)"
    R"({"courseId":"course-lab","groupId":"grp-lab","title":"Lab skills","active":true,"canEnrol":true,)"
    R"("coordinatorName":"Mrs Okafor"},)"
    R"({"courseId":"course-extra","groupId":"grp-extra","title":"Field trips","active":true,"enrolled":true,)"
    R"("coordinatorName":"Mrs Okafor"},)"
    R"({"courseId":"course-anatomy-24","groupId":"grp-anatomy-24","spaceId":"space-anatomy-24","title":"Anatomy 2024",)"
    R"("code":"BIO 090","archived":true,"enrolled":true,"coordinatorName":"Mrs Okafor"},)"
    R"({"courseId":"course-old-2","groupId":"grp-old-2","spaceId":"space-old-2","title":"Revision 2024",)"
    R"("archived":true,"coordinatorName":"Mrs Okafor"}])";
const char* const kBiologySubjects =
    R"([{"courseId":"course-cells","courseTitle":"Cell biology","required":true,"active":true},)"
    R"({"courseId":"course-genetics","courseTitle":"Genetics","required":false,"active":true},)"
    R"({"courseId":"course-ecology","courseTitle":"Ecology","required":false,"active":true},)"
    R"({"courseId":"course-botany","courseTitle":"Botany","required":false,"active":true},)"
    R"({"courseId":"course-zoology","courseTitle":"Zoology","required":false,"active":true},)"
    R"({"courseId":"course-micro","courseTitle":"Microbiology","required":false,"active":false},)"
    R"({"courseId":"course-lab","courseTitle":"Lab skills","required":false,"active":true}])";

const char* const kCellsOutline =
    R"({"courseId":"course-cells","title":"Cell biology","code":"BIO 101","curated":true,"sections":[)"
    R"({"courseId":"course-cells","title":"Cell biology","code":"BIO 101","topics":[)"
    R"({"title":"The cell","children":[{"title":"Membranes","children":[{"title":"Diffusion"},{"title":"Osmosis"}]},)"
    R"({"title":"Organelles"}]},)"
    R"({"title":"Cell division","children":[{"title":"Mitosis"},{"title":"Meiosis"}]},)"
    R"({"title":"Microscopy"}]},)"
    R"({"courseId":"course-lab","title":"Lab skills","topics":[{"title":"Safety"},{"title":"Measuring"}]}]})";
const char* const kGeneticsOutline =
    R"({"courseId":"course-genetics","title":"Genetics","sections":[)"
    R"({"courseId":"course-genetics","title":"Genetics","topics":[{"title":"Inheritance"},{"title":"DNA"}]},)"
    R"({"courseId":"course-extra","title":"Field trips","topics":[]}]})";

// The courses of SS1 Chemistry, the class the tutor runs: Chemistry, which the tutor
// coordinates with its elections switch, two more it does not, and last year's Chemistry in the
// archive, which 4 students still hold.
const char* const kRunClassCourses =
    R"([{"courseId":"course-ss1-chem","groupId":"grp-ss1-chem","title":"Chemistry","code":"CHM 101","active":true,)"
    R"("canRun":true,"canSetElections":true,"electionsAllowed":false,"coordinatorName":"Mr Tunde Bello"},)"
    R"({"courseId":"course-ss1-fmaths","groupId":"grp-ss1-fmaths","title":"Further maths","code":"MTH 111",)"
    R"("active":true,"coordinatorName":"Mr Bassey"},)"
    R"({"courseId":"course-ss1-phy","groupId":"grp-ss1-phy","title":"Physics","code":"PHY 101","active":true},)"
    R"({"courseId":"course-old-1","groupId":"grp-old-1","spaceId":"space-old-1","title":"Chemistry 2024",)"
    R"("code":"CHM 090","archived":true,"canReopen":true,"canTakeFromStudents":true}])";
const char* const kRunClassSubjects =
    R"([{"courseId":"course-ss1-chem","courseTitle":"Chemistry","required":true,"active":true},)"
    R"({"courseId":"course-ss1-fmaths","courseTitle":"Further maths","required":false,"active":true},)"
    R"({"courseId":"course-ss1-phy","courseTitle":"Physics","required":false,"active":true}])";

// Those course lists as JSON, read once; Biology 101's two shared courses carry the codes every
// page names them by.
const QJsonArray& biologyCourses()
{
    static const QJsonArray courses = [] {
        QJsonArray list = QJsonDocument::fromJson(QByteArray(kBiologyCourses)).array();
        for (qsizetype i = 0; i < list.size(); ++i) {
            QJsonObject course = list[i].toObject();
            for (const demo::DemoCourse* shared : {&demo::cellBiology, &demo::genetics})
                if (course.value("courseId").toString() == QLatin1String(shared->id))
                    course.insert("code", QString::fromLatin1(shared->code));
            list[i] = course;
        }
        return list;
    }();
    return courses;
}

const QJsonArray& runClassCourses()
{
    static const QJsonArray courses = QJsonDocument::fromJson(QByteArray(kRunClassCourses)).array();
    return courses;
}

// The members of Biology 101, as its page counts them: its three tutors (Mrs Okafor, the staff
// account and the tutor account) and the 24 students of its roster, Bola Ade its coordinator.
QJsonObject biologyMember(const demo::DemoPerson& person, const char* role, bool coordinator = false)
{
    QJsonObject member = demo::demoPersonJson(person);
    member.insert("role", role);
    if (coordinator) member.insert("coordinator", true);
    return member;
}

QJsonArray biologyMembers()
{
    QJsonArray members{biologyMember(demo::classTutor, "TUTOR"), biologyMember(demo::staffAccount, "TUTOR"),
                       biologyMember(demo::tutorAccount, "TUTOR")};
    for (const demo::DemoPerson& student : demo::biologyRoster())
        members.append(
            biologyMember(student, "STUDENT", QLatin1String(student.id) == QLatin1String(demo::bola.id)));
    return members;
}

void installClassCoursesDemo(FakeService& service)
{
    const std::string run = "/api/v1/class-offerings/demo-space-class-1";
    service.json("GET", run + "/courses", 200, kRunClassCourses);
    service.json("GET", run + "/subjects", 200, kRunClassSubjects);
    service.route("GET", "/api/v1/class-offerings/demo-vask-1/members",
                  [](const FakeRequest& request) { return demoPageAnswer(request, biologyMembers()); });
    const std::string base = "/api/v1/class-offerings/demo-vask-1";
    // The student's courses with her enrolments; its tutors see the courses without a student's.
    FakeService* where = &service;
    service.route("GET", base + "/courses", [where](const FakeRequest& request) {
        const DemoAccount who = demoAccountKindOf(*where, request);
        if (who != DemoAccount::tutor && who != DemoAccount::staff)
            return FakeResponse::json(200, biologyCourses());
        QJsonArray courses = biologyCourses();
        for (auto course : courses) {
            QJsonObject taught = course.toObject();
            for (const char* key : {"enrolled", "canEnrol", "removed", "rejoinRequested"})
                taught.remove(QLatin1String(key));
            if (taught.value("active").toBool() && !taught.value("archived").toBool())
                taught.insert("canRun", true);
            course = taught;
        }
        return FakeResponse::json(200, courses);
    });
    service.json("GET", base + "/subjects", 200, kBiologySubjects);
    service.json("POST", base + "/subjects/:courseId/enrol", 200, R"({"status":"ACTIVE"})");
    service.json("DELETE", base + "/subjects/:courseId/enrol", 200,
                 R"({"subjectsTaken":5,"subjectsRequired":6})");
    service.json("POST", base + "/courses/:groupId/rejoin", 200, "{}");
    service.json("PUT", "/api/v1/classes/:classId/groups/:groupId/elections", 200, "{}");
    service.json("GET", "/api/v1/groups/grp-old-1/archived-students", 200, R"({"students":4})");
    service.json("GET", base + "/subjects/:courseId/outline", 404,
                 R"({"code":"NOT_FOUND","message":"This course has no outline yet."})");
    service.json("GET", base + "/subjects/course-cells/outline", 200, kCellsOutline);
    service.json("GET", base + "/subjects/course-genetics/outline", 200, kGeneticsOutline);
}

void installClassDemo(FakeService& service)
{
    installClassCoursesDemo(service);
    auto invites = std::make_shared<InviteState>();
    service.route("GET", "/api/v1/classes/:classId", [](const FakeRequest& request) {
        const std::string id = request.pathParam("classId");
        QJsonObject klass{{"classId", QString::fromStdString(id)}, {"name", classTitleOf(id)}};
        if (id != "demo-class-nospace") klass.insert("spaceId", QString::fromStdString(id));
        return FakeResponse::json(200, klass);
    });
    FakeService* where = &service;
    for (const DemoClass& demo : kDemoClasses) {
        const std::string base = std::string("/api/v1/class-offerings/") + demo.id;
        QJsonObject detail = QJsonDocument::fromJson(QByteArray(demo.detail)).object();
        // The tutor's class: the student is not in it.
        const bool tutorsOwn = std::string(demo.id) == demo::chemistryClass.id;
        if (tutorsOwn) detail.insert("pendingRequests", demo::chemistryJoinRequestCount);
        const bool studentCoordinator = demo.studentCoordinator;
        service.route("GET", base,
                      [where, detail, tutorsOwn, studentCoordinator](const FakeRequest& request) {
                          const DemoAccount who = demoAccountKindOf(*where, request);
                          if (tutorsOwn && who == DemoAccount::student)
                              return FakeResponse::error(403, "FORBIDDEN", "This class is not open to you.");
                          QJsonObject seen = detail;
                          // The tutor account teaches both classes a student coordinates.
                          if (studentCoordinator) withStudentCoordinatorAddressFor(seen, who, true);
                          return FakeResponse::json(200, seen);
                      });
        service.json("GET", base + "/leave", 200, demo.preview);
        service.json("DELETE", base + "/members/me", 200, R"({"left":true})");
        service.json("PUT", base + "/approval", 200, "{}");
    }
    const std::string run = "/api/v1/class-offerings/demo-space-class-1";
    service.route("GET", run + "/invites", [invites](const FakeRequest&) {
        const QJsonArray items = demoInvites(*invites);
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", 0},
                                                   {"size", 50},
                                                   {"totalElements", int(items.size())},
                                                   {"totalPages", 1}});
    });
    service.route("POST", run + "/invites", [invites](const FakeRequest&) {
        int n = 0;
        {
            const std::lock_guard<std::mutex> held(invites->lock);
            n = ++invites->made;
        }
        return FakeResponse::json(
            201, QJsonObject{{"id", QStringLiteral("inv-new-%1").arg(n)}, {"live", true}, {"useCount", 0},
                              {"inviteUrl", classInviteUrl(n)}, {"shareUrl", classInviteUrl(n)}});
    });
    service.route("DELETE", run + "/invites/:inviteId", [invites](const FakeRequest& request) {
        const std::lock_guard<std::mutex> held(invites->lock);
        invites->revoked.insert(request.pathParam("inviteId"));
        return FakeResponse::json(204, QJsonObject{});
    });
    service.json("GET", "/api/v1/class-offerings/demo-vask-1/invite-link", 200,
                 QJsonDocument(QJsonObject{{"available", true},
                                           {"inviteId", "inv-bio"},
                                           {"shareUrl", "https://quillmere.app/invite/Biology101friends"},
                                           {"spaceName", demo::biologyClass.title},
                                           {"targetType", "CLASS"},
                                           {"requiresApproval", false},
                                           {"usesLeft", 20},
                                           {"expiresAt", demo::isoDaysFromNow(35)}}));
    installClassMembersDemo(service);
    service.json("DELETE", "/api/v1/classes/:classId", 204, "{}");
    service.json("PUT", "/api/v1/classes/:classId/coordinator", 200,
                 R"({"userId":"user-2","name":"Chidi Okafor"})");
    service.json("DELETE", "/api/v1/classes/:classId/coordinator", 204, "{}");
    service.json("DELETE", "/api/v1/classes/:classId/coordinator/me", 204, "{}");
    service.json("PUT", "/api/v1/classes/:classId/elections", 200, "{}");
}

} // namespace

namespace {

// The current Vask of the tab with this id, if it lists one.
std::optional<DemoSpace> listedVask(const std::string& id)
{
    for (const DemoSpace& space : everyListedSpace())
        if (space.id.toStdString() == id) return space;
    return std::nullopt;
}

// A class's course group, as its page reads it: a private institutional group named for the
// course, whose members may upload but not set tests, led by `leadTutorJson`'s person.
QJsonObject courseGroupJson(const QString& groupId, const QString& title, const QString& courseId,
                            const char* classId, bool teaches, int members, bool active)
{
    return QJsonObject{{"id", groupId},
                       {"spaceId", groupId},
                       {"name", title},
                       {"courseId", courseId},
                       {"courseTitle", title},
                       {"classId", classId},
                       {"myRole", teaches ? "TUTOR" : "MEMBER"},
                       {"origin", "INSTITUTIONAL"},
                       {"visibility", "PRIVATE"},
                       {"memberUploadAllowed", true},
                       {"memberTestCreateAllowed", false},
                       {"requireJoinApproval", false},
                       {"leaderboardVisibility", "MEMBERS"},
                       {"memberCount", members},
                       {"status", active ? "ACTIVE" : "INACTIVE"},
                       {"createdAt", demo::isoDaysFromNow(-110)}};
}

QJsonObject leadTutorJson(const char* userId, const char* name)
{
    return QJsonObject{{"userId", QString::fromUtf8(userId)}, {"displayName", QString::fromUtf8(name)}};
}

// The group of a course of a class with a page of its own (Biology 101's Cell biology, SS1
// Chemistry's Further maths...): named after its course, the class's own, which its students
// belong to and its tutors teach.
std::optional<QJsonObject> classCourseGroup(const std::string& groupId, DemoAccount who)
{
    struct OwnCourses
    {
        const char* classId;
        const QJsonArray& courses;
        int students;
        const demo::DemoPerson* lead;
        const char* classCoordinatorId; // who runs a course that names no coordinator of its own
    };
    const OwnCourses classes[] = {
        // Members: the students and the tutors (Biology 101's three, SS1 Chemistry's two).
        {demo::biologyClass.id, biologyCourses(), int(demo::biologyRoster().size()) + 3, &demo::classTutor,
         demo::bola.id},
        {demo::chemistryClass.id, runClassCourses(), 122, &demo::tutorAccount, "user-1"},
    };
    const auto coordinatorOf = [](const QJsonObject& course, const OwnCourses& own) {
        const QString named = course.value("coordinatorName").toString();
        if (named.isEmpty()) return QString::fromUtf8(own.classCoordinatorId);
        for (const demo::DemoPerson* person : {&demo::classTutor, &demo::tutorAccount})
            if (named == QLatin1String(person->name)) return QString::fromUtf8(person->id);
        return QStringLiteral("user-bassey");
    };
    const bool teaches = who == DemoAccount::tutor || who == DemoAccount::staff;
    for (const OwnCourses& own : classes) {
        for (const QJsonValue& value : own.courses) {
            const QJsonObject course = value.toObject();
            if (course.value("groupId").toString().toStdString() != groupId ||
                course.value("archived").toBool())
                continue;
            QJsonObject group = courseGroupJson(course.value("groupId").toString(), course.value("title").toString(),
                                                course.value("courseId").toString(), own.classId, teaches,
                                                own.students, course.value("active").toBool());
            group.insert("coordinatorUserId", coordinatorOf(course, own));
            group.insert("leadTutor", leadTutorJson(own.lead->id, own.lead->name));
            return group;
        }
    }
    return std::nullopt;
}

// The course group of a class that takes a Library course's tutors, as its tutors' My tutoring
// rows open it: named for the course, led by the class's lead from the pool (if it has one), its
// members the class's students. The students of Physics SS2 see their own class's groups; the
// other classes have none of the demo's students.
std::optional<QJsonObject> libraryClassGroup(const std::string& groupId, DemoAccount who)
{
    const bool teaches = who == DemoAccount::tutor || who == DemoAccount::staff;
    for (const demo::DemoLibraryCourseFacts& course : demo::libraryCourseFacts) {
        for (int c = 0; c < course.classCount; ++c) {
            const demo::DemoLibraryClass& klass = course.classes[c];
            if (groupId != klass.groupId) continue;
            if (!teaches && klass.classSpaceId != std::string_view(demo::physicsClass.id)) return std::nullopt;
            QJsonObject group = courseGroupJson(QString::fromUtf8(klass.groupId), QString::fromUtf8(course.title),
                                                QString::fromUtf8(course.classCourseId), klass.classSpaceId,
                                                teaches, klass.students + (klass.leadId ? 1 : 0), true);
            for (int t = 0; klass.leadId && t < course.tutorCount; ++t)
                if (std::string_view(course.tutors[t].person.id) == klass.leadId)
                    group.insert("leadTutor", leadTutorJson(klass.leadId, course.tutors[t].person.name));
            return group;
        }
    }
    return std::nullopt;
}

// The members of such a group: its lead tutor, then the class's students (Physics SS2's its own
// roll; the other classes', names of the demo's roll counted on past it).
FakeResponse libraryClassMembersAnswer(const FakeRequest& request, const QJsonObject& group)
{
    QJsonArray all;
    const std::string status = request.queryValue("status");
    if (!status.empty() && status != "ACTIVE") return demoPageAnswer(request, all);
    const QJsonObject lead = group.value("leadTutor").toObject();
    const auto member = [](const QString& id, const QString& name, bool tutor) {
        return demoGroupMember(id.toUtf8().constData(), name.toUtf8().constData(), tutor ? "TUTOR" : "MEMBER",
                               "ACTIVE", tutor);
    };
    if (!lead.isEmpty())
        all.append(member(lead.value("userId").toString(), lead.value("displayName").toString(), true));
    if (request.queryValue("staff") == "true") return demoPageAnswer(request, all);
    const QString classId = group.value("classId").toString();
    const int students = group.value("memberCount").toInt() - (lead.isEmpty() ? 0 : 1);
    if (classId == QLatin1String(demo::physicsClass.id)) {
        for (const demo::DemoPerson& student : demo::physicsRoster())
            all.append(member(QString::fromUtf8(student.id), QString::fromUtf8(student.name), false));
    } else {
        for (int n = 1; n <= students; ++n)
            all.append(member(classId + QStringLiteral("-student-") + QString::number(n),
                              demo::rollStudentName(demo::physicsClassStudentCount + n), false));
    }
    return demoPageAnswer(request, all);
}

// The members of a Biology 101 course's group: the class's students and its three tutors (the
// staff view lists the tutors alone; nobody is invited or was removed).
FakeResponse classCourseMembersAnswer(const FakeRequest& request)
{
    const auto member = [](const demo::DemoPerson& person, bool tutor) {
        return demoGroupMember(person.id, person.name, tutor ? "TUTOR" : "MEMBER", "ACTIVE", tutor);
    };
    if (std::optional<QJsonObject> group = libraryClassGroup(request.pathParam("groupId"), DemoAccount::tutor))
        return libraryClassMembersAnswer(request, *group);
    const std::optional<QJsonObject> group =
        classCourseGroup(request.pathParam("groupId"), DemoAccount::student);
    if (!group || group->value("classId").toString() != QLatin1String(demo::biologyClass.id))
        return FakeResponse::passToEarlier();
    QJsonArray all;
    const std::string status = request.queryValue("status");
    if (status.empty() || status == "ACTIVE") {
        for (const demo::DemoPerson* tutor : {&demo::classTutor, &demo::staffAccount, &demo::tutorAccount})
            all.append(member(*tutor, true));
        if (request.queryValue("staff") != "true")
            for (const demo::DemoPerson& student : demo::biologyRoster())
                all.append(member(student, false));
    }
    return demoPageAnswer(request, all);
}

// A group the tab lists opens under the tab's name (the groups of their own demo answer for
// their own ids; every other id goes on to the groups installed before).
FakeResponse listedGroupAnswer(const FakeService& service, const FakeRequest& request)
{
    if (std::optional<QJsonObject> group =
            libraryClassGroup(request.pathParam("groupId"), demoAccountKindOf(service, request)))
        return FakeResponse::json(200, *group);
    if (std::optional<QJsonObject> group =
            classCourseGroup(request.pathParam("groupId"), demoAccountKindOf(service, request)))
        return FakeResponse::json(200, *group);
    const std::optional<DemoSpace> vask = listedVask(request.pathParam("groupId"));
    if (!vask || vask->kind != QLatin1String("GROUP")) return FakeResponse::passToEarlier();
    // The study groups with pages of their own answer for themselves.
    if (vask->id.startsWith(QLatin1String("grp-"))) return FakeResponse::passToEarlier();
    if (vask->waiting)
        // Asked to join, not yet let in: the group as a visitor sees it.
        return FakeResponse::json(200, QJsonObject{{"id", vask->id},
                                                   {"spaceId", vask->id},
                                                   {"name", vask->title},
                                                   {"courseTitle", QStringLiteral("Fisheries")},
                                                    {"coordinatorUserId", QString::fromUtf8(demo::amaka.id)},
                                                    {"myRole", "VIEWER"}, {"origin", "PEER"},
                                                    {"visibility", "UNLISTED"}, {"requireJoinApproval", true},
                                                    {"memberCount", 9}, {"status", "ACTIVE"},
                                                    {"createdAt", demo::isoDaysFromNow(-60)}});
    return FakeResponse::json(200, QJsonObject{{"id", vask->id},
                                               {"spaceId", vask->id},
                                               {"name", vask->title},
                                               {"courseTitle", vask->title},
                                               {"coordinatorUserId", QString::fromUtf8(demo::bola.id)},
                                               {"myRole", "MEMBER"},
                                               {"origin", "PEER"},
                                               {"visibility", "PRIVATE"},
                                               {"memberUploadAllowed", true},
                                               {"memberTestCreateAllowed", false},
                                               {"requireJoinApproval", false},
                                               {"leaderboardVisibility", "MEMBERS"},
                                               {"memberCount", 6},
                                               {"status", "ACTIVE"},
                                               {"createdAt", demo::isoDaysFromNow(-90)}});
}

// Who is in a class the tab lists beyond the classes with pages of their own: its tutors and
// how many students (the student among them where it is one of hers), and its courses.
struct ClassRoll
{
    std::vector<const demo::DemoPerson*> tutors;
    int students = 0;
    bool withTheStudent = false;
    int courses = 0;
    // The student who coordinates the class; none: its first tutor does.
    const demo::DemoPerson* coordinator = nullptr;
};

std::optional<ClassRoll> rollOf(const std::string& id)
{
    // Physics SS2's tutors are its Library courses' tutors, each seated in it by a course's pool;
    // the student account coordinates it.
    if (id == demo::physicsClass.id)
        return ClassRoll{demo::physicsClassTutors(), int(demo::physicsRoster().size()), true,
                         int(demo::physicsCourses().size()), &demo::studentAccount};
    // One of its students coordinates Chemistry SS2 (the chat alerts of the class are his).
    if (id == demo::chemistryClassSs2.id)
        return ClassRoll{{&demo::classTutor, &demo::staffAccount, &demo::tutorAccount},
                         demo::chemistrySs2StudentCount,
                         true,
                         1,
                         &demo::chemistrySs2Coordinator};
    if (id == "demo-space-class-3")
        return ClassRoll{{&demo::tutorAccount, &demo::classTutor, &demo::bello}, 40, false, 3};
    if (id == "demo-space-class-4") return ClassRoll{{&demo::bello}, 15, true, 1};
    if (id == "demo-space-class-5") return ClassRoll{{&demo::tutorAccount}, 0, false, 1};
    const std::optional<DemoSpace> vask = listedVask(id);
    if (!vask || vask->kind != QLatin1String("CLASS") || vask->waiting) return std::nullopt;
    return ClassRoll{{&demo::bello}, 30, vask->role == QLatin1String("STUDENT"), 2};
}

// A class the tab lists opens under the tab's name: the classes with a detail of their own
// (kDemoClasses) answer for themselves; every other id goes on to the offerings installed before.
FakeResponse listedClassAnswer(const FakeRequest& request, DemoAccount who)
{
    const std::string id = request.pathParam("spaceId");
    for (const DemoClass& own : kDemoClasses)
        if (id == own.id) return FakeResponse::passToEarlier();
    const std::optional<DemoSpace> vask = listedVask(id);
    const std::optional<ClassRoll> roll = rollOf(id);
    if (!vask || !roll) return FakeResponse::passToEarlier();
    QJsonObject detail{{"spaceId", vask->id},
                       {"classId", vask->id},
                       {"kind", "CLASS"},
                       {"title", vask->title},
                       {"studentCount", roll->students},
                       {"tutorCount", int(roll->tutors.size())},
                       {"courseCount", roll->courses},
                       {"canLeave", true}};
    if (roll->withTheStudent || vask->role != QLatin1String("STUDENT"))
        detail.insert("myEnrolmentStatus", "ACTIVE");
    if (roll->coordinator) {
        detail.insert("coordinator", QJsonObject{{"userId", roll->coordinator->id},
                                                 {"name", roll->coordinator->name},
                                                 {"email", roll->coordinator->email}});
        const bool tutorTeaches =
            std::any_of(roll->tutors.begin(), roll->tutors.end(), [](const demo::DemoPerson* t) {
                return QLatin1String(t->id) == QLatin1String(demo::tutorAccount.id);
            });
        withStudentCoordinatorAddressFor(detail, who, tutorTeaches);
    }
    return FakeResponse::json(200, detail);
}

// The members of a class the tab lists, as its page counts them: tutors first, then the students,
// pages of the size asked for; the class coordinator is the student the roll names, or else its
// first tutor.
FakeResponse listedMembersAnswer(const FakeRequest& request)
{
    const std::string id = request.pathParam("spaceId");
    if (id == demo::chemistryClass.id || id == demo::biologyClass.id) return FakeResponse::passToEarlier();
    const std::optional<ClassRoll> roll = rollOf(id);
    if (!roll) return FakeResponse::passToEarlier();
    QJsonArray all;
    for (std::size_t i = 0; i < roll->tutors.size(); ++i) {
        QJsonObject tutor = demo::demoPersonJson(*roll->tutors[i]);
        tutor.insert("role", "TUTOR");
        if (i == 0 && !roll->coordinator) tutor.insert("coordinator", true);
        all.append(tutor);
    }
    for (int n = 0; n < roll->students; ++n) {
        // Physics SS2's students are the roster its other pages count.
        QJsonObject student;
        if (id == demo::physicsClass.id)
            student = demo::demoPersonJson(demo::physicsRoster().at(std::size_t(n)));
        else if (n == 0 && roll->withTheStudent)
            student = demo::demoPersonJson(demo::studentAccount);
        else if (n == 1 && roll->coordinator && roll->coordinator != &demo::studentAccount)
            student = demo::demoPersonJson(*roll->coordinator);
        else
            student = QJsonObject{
                {"userId", QStringLiteral("%1-student-%2").arg(QString::fromStdString(id)).arg(n)},
                 {"displayName", demo::rollStudentName(n)}};
        if (roll->coordinator && student.value("userId").toString() == QLatin1String(roll->coordinator->id))
            student.insert("coordinator", true);
        student.insert("role", "STUDENT");
        all.append(student);
    }
    return demoPageAnswer(request, all);
}

// A school the tab lists opens under the tab's name: the directory's own institutions answer for
// themselves; a school the student belongs to or asked to join answers as its member sees it.
FakeResponse listedInstitutionAnswer(const FakeRequest& request)
{
    const std::optional<DemoSpace> vask = listedVask(request.pathParam("institutionId"));
    if (!vask || vask->kind != QLatin1String("INSTITUTION") || vask->role != QLatin1String("STUDENT"))
        return FakeResponse::passToEarlier();
    return FakeResponse::json(200, QJsonObject{{"institutionId", vask->id},
                                               {"name", vask->title},
                                               {"centreType", "SECONDARY"},
                                               {"verificationStatus", "VERIFIED"},
                                               {"status", "ACTIVE"}});
}

// The study groups the account is in, as its Vasks list them: every current group it has joined
// (not one it only asked to join), in the Vasks' order, with its role there.
QJsonArray myGroupsJson(DemoAccount who)
{
    QJsonArray groups;
    for (const DemoSpace& vask : currentSpaces(who)) {
        if (vask.kind != QLatin1String("GROUP") || vask.waiting) continue;
        // A group of its own page lives in a space named after it; the others are their space.
        const bool own = vask.id.startsWith(QLatin1String("grp-"));
        const QString role = vask.role == QLatin1String("STUDENT") ? QStringLiteral("MEMBER") : vask.role;
        groups.append(QJsonObject{
            {"id", vask.id},
            {"spaceId", own ? QStringLiteral("space-") + vask.id : vask.id}, {"name", vask.title},
             {"courseTitle", own && !vask.subtitle.isEmpty() ? vask.subtitle : vask.title}, {"myRole", role},
             {"origin", "PEER"},
             {"status", "ACTIVE"}});
    }
    return groups;
}

} // namespace

void installVasksDemo(FakeService& service)
{
    installClassDemo(service);
    FakeService* where = &service;
    service.extend("GET", "/api/v1/class-offerings/:spaceId", [where](const FakeRequest& request) {
        return listedClassAnswer(request, demoAccountKindOf(*where, request));
    });
    service.extend("GET", "/api/v1/groups/:groupId",
                   [where](const FakeRequest& request) { return listedGroupAnswer(*where, request); });
    service.extend("GET", "/api/v1/groups/:groupId/members",
                   [](const FakeRequest& request) { return classCourseMembersAnswer(request); });
    service.extend("GET", "/api/v1/institutions/:institutionId",
                   [](const FakeRequest& request) { return listedInstitutionAnswer(request); });
    service.extend("GET", "/api/v1/class-offerings/:spaceId/members",
                   [](const FakeRequest& request) { return listedMembersAnswer(request); });
    service.route("GET", "/api/v1/groups", [where](const FakeRequest& request) {
        return demoPageAnswer(request, myGroupsJson(demoAccountKindOf(*where, request)), 50);
    });
    auto state = std::make_shared<ArchiveState>();
    service.route("GET", "/api/v1/me/vasks", [state, where](const FakeRequest& request) {
        return spacesPage(request, *state, demoAccountKindOf(*where, request));
    });
    service.route("DELETE", "/api/v1/spaces/:spaceId/archive", [state](const FakeRequest& request) {
        const QString id = QString::fromStdString(request.pathParam("spaceId"));
        {
            const std::lock_guard<std::mutex> held(state->lock);
            state->reopened.insert(id);
        }
        return FakeResponse::json(200, QJsonObject{{"id", id}, {"archived", false}});
    });
    service.route("GET", "/api/v1/groups/:groupId/archived-students", [state](const FakeRequest& request) {
        const QString id = QString::fromStdString(request.pathParam("groupId"));
        const std::lock_guard<std::mutex> held(state->lock);
        return FakeResponse::json(200, QJsonObject{{"students", state->taken.count(id) ? 0 : 3}});
    });
    service.route("DELETE", "/api/v1/groups/:groupId/archived-students", [state](const FakeRequest& request) {
        const QString id = QString::fromStdString(request.pathParam("groupId"));
        const std::lock_guard<std::mutex> held(state->lock);
        const bool first = state->taken.insert(id).second;
        return FakeResponse::json(200, QJsonObject{{"students", first ? 3 : 0}});
    });
}

} // namespace qm::test
