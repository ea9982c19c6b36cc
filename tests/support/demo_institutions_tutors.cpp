// The demo's teaching staff of the institution class "class-acc-1" (space "space-acc-1"): a
// Financial Accounting group with a class tutor (a lead, not pinned) and a pinned Library lead,
// a Cost Accounting group with a Library tutor only, a Taxation group with nobody yet and a
// Business Law group led by a class tutor: a group for each course the class runs (its fifth,
// Auditing, is not running now; demo_institutions_candidates.cpp).
// Course-group members: Ngozi is staff of Financial Accounting; Emeka is in two groups (offered
// once); everyone in Taxation holds a role there already. "class-no-courses" runs no course
// groups. Appointing and standing down change the lists for the rest of the run; the user
// "user-refused" cannot be appointed.
#include "demo_data.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace qm::test {

namespace {

struct Staff
{
    std::mutex lock;
    std::map<std::string, QJsonArray> tutorsByGroup;
    int made = 0;
};

// The Library course each course group takes its Library tutors from.
QJsonObject libraryCourseOf(const std::string& group)
{
    if (group == "grp-cost")
        return QJsonObject{{"courseId", "lib-acc-cost"}, {"code", "ACC-L102"}, {"title", "Cost Accounting"}};
    return QJsonObject{{"courseId", "lib-acc-fin"}, {"code", "ACC-L101"}, {"title", "Financial Accounting"}};
}

QJsonObject institutionTutor(const char* id, const char* group, const char* userId, const char* name,
                             const char* source, const char* role, bool pinned)
{
    QJsonObject t{{"assignmentId", id}, {"groupId", group}, {"tutorUserId", userId}, {"tutorName", name},
                  {"status", "ACTIVE"}, {"source", source}, {"role", role},          {"pinned", pinned}};
    if (std::string(source) == "LIBRARY") t.insert("libraryCourse", libraryCourseOf(group));
    return t;
}

QJsonObject tutorMember(const char* userId, const char* name)
{
    return QJsonObject{{"userId", userId}, {"displayName", name}, {"status", "ACTIVE"}};
}

FakeResponse tutorsPageResponse(const QJsonArray& items, int size)
{
    return FakeResponse::json(200, QJsonObject{{"items", items},
                                               {"page", 0},
                                               {"size", size},
                                               {"totalElements", items.size()},
                                               {"totalPages", 1}});
}

} // namespace

void installClassTutorsDemo(FakeService& service)
{
    auto staff = std::make_shared<Staff>();
    staff->tutorsByGroup["grp-fin"] = {
        institutionTutor("asg-yakubu", "grp-fin", "user-yakubu", "Yakubu Danladi", "CLASS", "LEAD", false),
        institutionTutor("asg-lib-ife", "grp-fin", "user-ife", "Ife Lawal", "LIBRARY", "LEAD", true)};
    staff->tutorsByGroup["grp-cost"] = {
        institutionTutor("asg-lib-kemi", "grp-cost", "user-kemi", "Kemi Ade", "LIBRARY", "SUPPORT", false)};
    staff->tutorsByGroup["grp-tax"] = {};
    staff->tutorsByGroup["grp-law"] = {
        institutionTutor("asg-bako", "grp-law", "user-bako", "Barr. Hauwa Bako", "CLASS", "LEAD", false)};

    service.route("GET", "/api/v1/classes/:classId/groups", [](const FakeRequest& request) {
        QJsonArray groups;
        if (request.pathParam("classId") == "class-acc-1")
            groups = {QJsonObject{{"groupId", "grp-fin"},
                                  {"spaceId", "space-grp-fin"},
                                  {"name", "Fin Acc group"},
                                  {"courseTitle", "Financial Accounting"}},
                      QJsonObject{{"groupId", "grp-cost"},
                                  {"spaceId", "space-grp-cost"},
                                  {"name", "Cost group"},
                                  {"courseTitle", "Cost Accounting"}},
                      QJsonObject{{"groupId", "grp-tax"},
                                  {"spaceId", "space-grp-tax"},
                                  {"name", "Taxation group"},
                                  {"courseTitle", "Taxation"}},
                      QJsonObject{{"groupId", "grp-law"},
                                  {"spaceId", "space-grp-law"},
                                  {"name", "Business Law group"},
                                  {"courseTitle", "Business Law"}}};
        return tutorsPageResponse(groups, 50);
    });
    service.json("GET", "/api/v1/classes/class-acc-1", 200,
                 R"({"classId":"class-acc-1","spaceId":"space-acc-1","institutionId":"inst-northgate",)"
                 R"("title":"Accounting Foundation","status":"ACTIVE"})");
    service.route("GET", "/api/v1/classes/:classId/groups/:groupId/tutors",
                  [staff](const FakeRequest& request) {
                      std::lock_guard guard(staff->lock);
                      return FakeResponse::json(200, staff->tutorsByGroup[request.pathParam("groupId")]);
                  });
    service.route(
        "POST", "/api/v1/classes/:classId/groups/:groupId/tutors", [staff](const FakeRequest& request) {
            const QString userId = request.json.object().value("userId").toString();
            if (userId == QStringLiteral("user-refused"))
                return FakeResponse::error(409, "NOT_ELIGIBLE", "Tunde cannot tutor this course.");
            std::lock_guard guard(staff->lock);
            const std::string group = request.pathParam("groupId");
            const QString id = QStringLiteral("asg-made-%1").arg(++staff->made);
            QJsonObject made{{"assignmentId", id},
                             {"groupId", QString::fromStdString(group)},
                             {"tutorUserId", userId},
                             {"tutorName", userId == QStringLiteral("user-emeka")
                                               ? QStringLiteral("Emeka Obi") : QStringLiteral("New tutor")},
                                               {"status", "ACTIVE"}, {"source", "CLASS"}, {"role", "SUPPORT"},
                                               {"pinned", false}};
            staff->tutorsByGroup[group].append(made);
            return FakeResponse::json(201, made);
        });
    service.route("DELETE", "/api/v1/classes/:classId/groups/:groupId/tutors/:assignmentId",
                  [staff](const FakeRequest& request) {
                      std::lock_guard guard(staff->lock);
                      QJsonArray& tutors = staff->tutorsByGroup[request.pathParam("groupId")];
                      for (qsizetype i = 0; i < tutors.size(); ++i) {
                          if (tutors[i].toObject().value("assignmentId").toString().toStdString() !=
                              request.pathParam("assignmentId"))
                              continue;
                          tutors.removeAt(i);
                          return FakeResponse::noContent();
                      }
                      return FakeResponse::error(404, "NOT_FOUND", "That tutor has already gone.");
                  });
    // Members of the course groups; any other group answers as the group pages' demo does.
    service.route("GET", "/api/v1/groups/:groupId/members", [](const FakeRequest& request) {
        const std::string group = request.pathParam("groupId");
        const bool staffOnly = request.queryValue("staff") == "true";
        QJsonArray items;
        if (group == "grp-fin") {
            items = staffOnly ? QJsonArray{tutorMember("user-ngozi", "Ngozi Eze"),
                                           tutorMember("user-yakubu", "Yakubu Danladi")}
                              : QJsonArray{tutorMember("user-ngozi", "Ngozi Eze"),
                                           tutorMember("user-emeka", "Emeka Obi"),
                                           tutorMember("user-refused", "Tunde Ola")};
        } else if (group == "grp-cost") {
            items = staffOnly ? QJsonArray{}
                              : QJsonArray{tutorMember("user-emeka", "Emeka Obi"),
                                           tutorMember("user-sade", "Sade Akin")};
        } else if (group == "grp-tax") {
            // Everyone here already holds a role.
            items = staffOnly ? QJsonArray{tutorMember("user-ngozi", "Ngozi Eze"),
                                           tutorMember("user-emeka", "Emeka Obi"),
                                           tutorMember("user-sade", "Sade Akin"),
                                           tutorMember("user-refused", "Tunde Ola")}
                              : QJsonArray{};
        } else if (group == "grp-law") {
            items = staffOnly ? QJsonArray{tutorMember("user-bako", "Barr. Hauwa Bako")}
                              : QJsonArray{tutorMember("user-emeka", "Emeka Obi"),
                                           tutorMember("user-sade", "Sade Akin")};
        } else {
            items = {QJsonObject{{"userId", "demo-student"}, {"displayName", "Ada Student"}},
                     QJsonObject{{"userId", "user-bola"}, {"displayName", "Bola Ade"}}};
        }
        return tutorsPageResponse(items, 100);
    });
}

} // namespace qm::test
