// Demo answers of the members of "SS1 Chemistry" (demo-space-class-1): 2 tutors (the tutor
// account, who owns the class, and Mr Bassey) and 120 students (Bola Ade, the class coordinator,
// first) over pages of the size asked for. The two students who wait on its join requests page
// (chemistryJoinRequests) are not among them.
// A search by name or role (the coordinator picker of the class page) answers the first eight
// students that match. Removal previews cover every case the question shows: three subjects
// (the default), one subject, a paid place, one and two course roles to hand over, a tutor who
// keeps teaching, an owner who keeps the class, and a member whose preview cannot be read.
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_org_facts.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qm::test {

namespace {

constexpr int kClassMemberStudentCount = demo::chemistryClassStudentCount;
const char* const kClassRun = "/api/v1/class-offerings/demo-space-class-1";

const char* const kGivenNames[] = {"Bola",   "Chidi",  "Damilola", "Emeka", "Funke", "Gbenga",
                                   "Halima", "Ifeoma", "Jide",     "Kemi",  "Lanre", "Musa"};
const char* const kFamilyNames[] = {"Ade",  "Okafor", "Bello", "Obi",     "Ajayi",  "Olu",
                                    "Musa", "Nwosu",  "Eze",   "Adeyemi", "Danjuma"};
constexpr int kGivenCount = int(sizeof(kGivenNames) / sizeof(kGivenNames[0]));
constexpr int kFamilyCount = int(sizeof(kFamilyNames) / sizeof(kFamilyNames[0]));

// The students' names, Bola Ade first, each once: the names run through every given name with a
// family name of its own, passing over the students who only asked to join.
const std::vector<QString>& studentNames()
{
    static const std::vector<QString> names = [] {
        std::set<QString> taken;
        for (const demo::DemoPerson& waiting : demo::chemistryJoinRequests)
            taken.insert(QString::fromUtf8(waiting.name));
        std::vector<QString> found;
        for (int k = 0; int(found.size()) < kClassMemberStudentCount; ++k) {
            const QString name = QString::fromUtf8(kGivenNames[k % kGivenCount]) + QLatin1Char(' ') +
                                 QString::fromUtf8(kFamilyNames[(k / kGivenCount + k) % kFamilyCount]);
            if (taken.insert(name).second) found.push_back(name);
        }
        return found;
    }();
    return names;
}

// The nickname a student goes by, of the first student of each given name (the later ones go by
// their names): each nickname is one student's own.
QString nicknameOf(int student)
{
    static const std::map<QString, const char*> nicknames{
        {QStringLiteral("Damilola"), "Dami"}, {QStringLiteral("Gbenga"), "Gbengs"},
        {QStringLiteral("Lanre"), "Lanny"},   {QStringLiteral("Emeka"), "Emmy"},
        {QStringLiteral("Kemi"), "Kemzy"},    {QStringLiteral("Jide"), "JJ"}};
    const auto& names = studentNames();
    const QString given = names[std::size_t(student - 1)].section(QLatin1Char(' '), 0, 0);
    for (int earlier = 1; earlier < student; ++earlier)
        if (names[std::size_t(earlier - 1)].section(QLatin1Char(' '), 0, 0) == given) return {};
    const auto found = nicknames.find(given);
    return found == nicknames.end() ? QString() : QString::fromUtf8(found->second);
}

// Member n of the class, tutors first: the tutor account, who owns the class, and Mr Bassey;
// then the students, Bola Ade (the class coordinator) first, each with a name of their own.
QJsonObject demoMember(int n)
{
    if (n == 0)
        return QJsonObject{{"userId", demo::tutorAccount.id},
                           {"displayName", demo::tutorAccount.name},
                           {"role", "TUTOR"},
                           {"removable", true}};
    if (n == 1)
        return QJsonObject{
            {"userId", "tutor-2"}, {"displayName", "Mr Bassey"}, {"role", "TUTOR"}, {"removable", true}};
    const int i = n - 1; // students count from 1
    QJsonObject member{{"userId", QStringLiteral("user-%1").arg(i)},
                        {"displayName", studentNames()[std::size_t(i - 1)]}, {"role", "STUDENT"},
                        {"removable", true}};
    if (i == 1) member.insert("coordinator", true); // Bola Ade
    if (const QString nickname = nicknameOf(i); !nickname.isEmpty()) member.insert("alias", nickname);
    if (i == 7) member.insert("removable", false);
    return member;
}

FakeResponse demoMembersPage(const FakeRequest& request)
{
    const QString q = QString::fromStdString(request.queryValue("q")).trimmed();
    const std::string role = request.queryValue("role");
    if (!q.isEmpty() || !role.empty()) {
        QJsonArray items;
        for (int i = 1; i <= 8; ++i) {
            const QJsonObject member = demoMember(i + 1);
            if (!q.isEmpty() && !member.value("displayName").toString().contains(q, Qt::CaseInsensitive))
                continue;
            items.append(member);
        }
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", 0},
                                                   {"size", 20},
                                                   {"totalElements", int(items.size())},
                                                   {"totalPages", 1}});
    }
    const int all = kClassMemberStudentCount + demo::chemistryClassTutorCount;
    const int size =
        std::max(1, std::stoi(request.queryValue("size").empty() ? "20" : request.queryValue("size")));
    const int page =
        std::max(0, std::stoi(request.queryValue("page").empty() ? "0" : request.queryValue("page")));
    QJsonArray items;
    for (int n = page * size; n < std::min(all, (page + 1) * size); ++n)
        items.append(demoMember(n));
    return FakeResponse::json(200, QJsonObject{{"items", items},
                                               {"page", page},
                                               {"size", size},
                                               {"totalElements", all},
                                               {"totalPages", (all + size - 1) / size}});
}

FakeResponse demoRemovalPreview(const FakeRequest& request)
{
    const QString id = QString::fromStdString(request.pathParam("userId"));
    QJsonObject preview{{"classTitle", "SS1 Chemistry"}, {"canRemove", true}};
    QString name = id;
    for (int n = 0; n < kClassMemberStudentCount + demo::chemistryClassTutorCount; ++n) {
        const QJsonObject member = demoMember(n);
        if (member.value("userId").toString() == id) name = member.value("displayName").toString();
    }
    preview.insert("personName", name);
    if (id == QLatin1String("user-4")) {
        preview.insert("courses", QJsonArray{"Chemistry"});
    } else if (id == QLatin1String("user-5")) {
        preview.insert("paidEnrolment", true);
        preview.insert("canRemove", false);
    } else if (id == QLatin1String("user-3")) {
        preview.insert("rolesToGiveUp",
                       QJsonArray{QJsonObject{{"kind", "COURSE_COORDINATOR"}, {"label", "Physics"}},
                                  QJsonObject{{"kind", "COURSE_COORDINATOR"}, {"label", "Chemistry"}}});
        preview.insert("canRemove", false);
    } else if (id == QLatin1String("user-6")) {
        preview.insert("rolesToGiveUp", QJsonArray{QJsonObject{{"kind", "COURSE_COORDINATOR"}}});
        preview.insert("canRemove", false);
    } else if (id == QLatin1String("tutor-2")) {
        preview.insert("courses", QJsonArray{"Chemistry"});
        preview.insert("keepsTeaching", QJsonArray{"Chemistry", "Further maths"});
    } else if (id == QLatin1String(demo::tutorAccount.id)) {
        preview.insert("courses", QJsonArray{"Chemistry", "Physics"});
        preview.insert("keepsOwnership", true);
    } else if (id == QLatin1String("user-8")) {
        return FakeResponse::json(
            503, QJsonObject{{"code", "UNAVAILABLE"}, {"message", "Try again in a moment."}});
    } else {
        preview.insert("courses", QJsonArray{"Chemistry", "Further maths", "Physics"});
    }
    return FakeResponse::json(200, preview);
}

} // namespace

void installClassMembersDemo(FakeService& service)
{
    const std::string run = kClassRun;
    service.route("GET", run + "/members",
                  [](const FakeRequest& request) { return demoMembersPage(request); });
    service.route("GET", run + "/members/:userId/removal",
                  [](const FakeRequest& request) { return demoRemovalPreview(request); });
    service.json("DELETE", run + "/members/:userId", 200, R"({"coursesLeft":3,"tutorSeatsKept":0})");
}

} // namespace qm::test
