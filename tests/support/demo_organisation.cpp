// Demo answers of the organisation, people and money services for the two demo accounts: the
// personal space and the class spaces (Vasks), the class offerings the student has joined, groups
// with their leaderboard, the profile's avatars, the wallet, AI usage and the exchange rate. The
// directory, notices, the timetable, subscriptions and exports have areas of their own.
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <string>

namespace qm::test {

namespace {

std::string orgPage(const std::string& items, int total)
{
    return R"({"items":[)" + items + R"(],"page":0,"size":20,"totalElements":)" + std::to_string(total) +
           R"(,"totalPages":1})";
}

// The demo's dates, counted from its start: the classes opened at the start of term, the circle a
// month later, the personal spaces the year before.
QString orgTermStart() { return demo::isoAt(-110, 8); }
QString orgCircleStart() { return demo::isoAt(-83, 8); }
QString orgPersonalStart() { return demo::isoAt(-480, 8); }

std::string orgClassSpaces()
{
    return QStringLiteral(
               R"({"id":"space-phy-ss2","spaceType":"CLASS","name":"Physics SS2","spaceRole":"MEMBER","createdAt":"%1"},)"
               R"({"id":"space-chm-ss2","spaceType":"CLASS","name":"Chemistry SS2","spaceRole":"MEMBER","createdAt":"%1"},)"
               R"({"id":"space-grp-circle","spaceType":"GROUP","name":"Friday revision circle","spaceRole":"MEMBER","createdAt":"%2"})")
            .arg(orgTermStart(), orgCircleStart())
            .toStdString();
}

// The study group the organisation area knows: the student's Friday revision circle (the
// Saturday one and the rest are the study groups demo's and the Vasks demo's, which also lists
// each account's groups).
struct OrgGroup
{
    const char* id;
    const char* name;
    const char* course;
    const char* coordinator;
    int members;
};

constexpr OrgGroup kFridayCircle{"grp-circle", "Friday revision circle", "Mechanics", "user-bola", 5};

QJsonObject orgGroupJson(const OrgGroup& group)
{
    const QString id = QString::fromUtf8(group.id);
    QJsonObject json{
        {"id", id},
        {"spaceId", QString(QStringLiteral("space-") + id)}, {"name", QString::fromUtf8(group.name)},
         {"courseTitle", QString::fromUtf8(group.course)}, {"myRole", "MEMBER"}, {"origin", "PEER"},
         {"memberCount", group.members}, {"status", "ACTIVE"}, {"createdAt", orgCircleStart()}};
    if (group.coordinator) json.insert("coordinatorUserId", QString::fromUtf8(group.coordinator));
    return json;
}

void installSpacesDemo(FakeService& service)
{
    // Each account's own personal space (any other caller reads the student's).
    service.route("GET", "/api/v1/spaces", [&service](const FakeRequest& request) {
        const DemoAccount who = demoAccountKindOf(service, request);
        const demo::DemoSpace& own = who == DemoAccount::staff   ? demo::staffSpace
                                     : who == DemoAccount::tutor ? demo::tutorSpace
                                                                 : demo::studentSpace;
        const QJsonObject personal{{"id", own.id},
                                   {"spaceType", own.kind},
                                   {"name", own.title},
                                   {"spaceRole", "OWNER"},
                                   {"createdAt", orgPersonalStart()}};
        return FakeResponse::json(
            200, orgPage(orgClassSpaces() + "," +
                             QJsonDocument(personal).toJson(QJsonDocument::Compact).toStdString(),
                         4));
    });
    service.route("GET", "/api/v1/spaces/:spaceId", [](const FakeRequest& request) {
        const std::string id = request.pathParam("spaceId");
        QJsonObject space{{"id", QString::fromStdString(id)},
                          {"spaceType", "CLASS"},
                          {"name", "Physics SS2"},
                          {"spaceRole", "MEMBER"},
                          {"createdAt", orgTermStart()}};
        if (id == "space-grp-circle")
            space["spaceType"] = "GROUP", space["name"] = "Friday revision circle",
            space["createdAt"] = orgCircleStart();
        if (id.rfind("space-demo-", 0) == 0) space["spaceType"] = "PERSONAL", space["name"] = "My space";
        return FakeResponse::json(200, space);
    });
    service.json("GET", "/api/v1/spaces/:spaceId/name-policy", 200,
                 R"({"realNamesRequired":true,"canSet":true,"allowed":true})");
    service.json("GET", "/api/v1/spaces/:spaceId/avatar-settings", 200,
                 R"({"picturesShown":true,"canManage":false})");
    service.json("GET", "/api/v1/users/me/avatar/picture", 200, R"({"maxBytes":2097152})");
}

void installClassOfferingsDemo(FakeService& service)
{
    service.json(
        "GET", "/api/v1/class-offerings/:spaceId", 200,
        (QStringLiteral(
             R"({"spaceId":"space-phy-ss2","classId":"class-phy","kind":"CLASS","title":"Physics SS2","institutionName":"Kings College Lagos",)"
             R"("programmeCode":"WAEC-SCI","programmeEdition":"2026","programmeTitle":"Senior Secondary Sciences","stageTitle":"Senior Secondary 2",)"
             R"("stageLevelLabel":"SS2","studentCount":%1,"tutorCount":2,"courseCount":3,"approvalRequired":false,"canInvite":false,"canLeave":true})")
                 .arg(demo::physicsClassStudentCount))
             .toStdString());
    // Installed after the space's own route, so that "mine" wins over ":spaceId". The classes the
    // student joined: Physics is Kings College Lagos's own class; Chemistry is one the platform
    // runs; the Algebra crash course is the tutor's provider class, whose enrolment of hers is
    // active (demo_wallet.cpp). The tutor and the staff account teach their classes and have
    // joined none.
    service.route("GET", "/api/v1/class-offerings/mine", [&service](const FakeRequest& request) {
        const DemoAccount who = demoAccountKindOf(service, request);
        if (who == DemoAccount::tutor || who == DemoAccount::staff)
            return FakeResponse::json(200, orgPage("", 0));
        return FakeResponse::json(
            200,
            orgPage(QStringLiteral(
                    R"({"spaceId":"space-phy-ss2","offeringId":"off-phy","kind":"SCHOOL","title":"Physics SS2","status":"ACTIVE","programmeCode":"WAEC-SCI","programmeEdition":"2026","stageTitle":"Senior Secondary 2","stageLevelLabel":"SS2","joinedAt":"%1"},)"
                    R"({"spaceId":"space-chm-ss2","offeringId":"off-chm","kind":"PLATFORM","title":"Chemistry SS2","status":"ACTIVE","programmeCode":"WAEC-SCI","programmeEdition":"2026","stageTitle":"Senior Secondary 2","stageLevelLabel":"SS2","joinedAt":"%2"},)"
                    R"({"spaceId":"space-pc-algebra","offeringId":"pc-algebra","kind":"PROVIDER","title":"Algebra crash course","status":"ACTIVE","joinedAt":"%3"})")
                    .arg(demo::isoAt(-109, 9), demo::isoAt(-109, 9, 5),
                         demo::isoAt(1 - demo::algebraEnrolmentAskedDaysAgo, 9))
                    .toStdString(),
                3));
    });
    service.json(
        "GET", "/api/v1/class-offerings/:spaceId/members", 200,
        orgPage(R"({"userId":"user-tutor","displayName":"Mrs Okafor","role":"TUTOR"},)"
                R"({"userId":"demo-student","displayName":"Ada Student","role":"STUDENT"},)"
                R"({"userId":"user-bola","displayName":"Bola Ade","role":"STUDENT","coordinator":true})",
                3));
}

void installGroupsDemo(FakeService& service)
{
    // The Friday circle answers for the student, who is in it (as for a caller of no demo
    // account); the tutor and the staff account are not. Any other id is not there.
    FakeService* where = &service;
    service.route("GET", "/api/v1/groups/:groupId", [where](const FakeRequest& request) {
        if (request.pathParam("groupId") != kFridayCircle.id)
            return FakeResponse::error(404, "NOT_FOUND", "This group is not there.");
        const DemoAccount who = demoAccountKindOf(*where, request);
        if (who == DemoAccount::tutor || who == DemoAccount::staff)
            return FakeResponse::error(403, "FORBIDDEN", "You are not in this group.");
        QJsonObject json = orgGroupJson(kFridayCircle);
        json.insert("visibility", "PRIVATE");
        json.insert("memberUploadAllowed", true);
        json.insert("memberTestCreateAllowed", false);
        json.insert("requireJoinApproval", false);
        json.insert("leaderboardVisibility", "MEMBERS");
        return FakeResponse::json(200, json);
    });
    service.json("GET", "/api/v1/groups/:groupId/invites", 200, orgPage("", 0));
    service.json(
        "GET", "/api/v1/groups/:groupId/leaderboard", 200,
        orgPage(
            R"({"rank":1,"userId":"user-bola","displayName":"Bola Ade","averagePercentage":84.5,"attemptCount":12},)"
            R"({"rank":2,"userId":"demo-student","displayName":"Ada Student","averagePercentage":78.0,"attemptCount":9})",
            2));
    service.route("GET", "/api/v1/groups/:groupId/elections/active",
                  [](const FakeRequest&) { return FakeResponse::noContent(); });
}

void installMoneyDemo(FakeService& service)
{
    service.json("GET", "/api/v1/avatars/catalogue", 200,
                 R"({"version":1,"keys":["owl","fox","comet"],"colours":12,"retired":[]})");
    // Each account's own AI usage and credits: the student's, the tutor's (who earns from his
    // paid classes) and the staff account's, which has bought none.
    struct Money
    {
        int generations;
        qint64 costMinor;
        qint64 balanceMinor;
    };
    const auto moneyOf = [&service](const FakeRequest& request) -> Money {
        switch (demoAccountKindOf(service, request)) {
        case DemoAccount::tutor:
            return {3, 61500, 3420000};
        case DemoAccount::staff:
            return {2, 97500, 0};
        case DemoAccount::student:
        case DemoAccount::nobody:
            break;
        }
        return {7, 184250, 1250000};
    };
    service.route("GET", "/api/v1/me/ai-usage", [moneyOf](const FakeRequest& request) {
        const Money money = moneyOf(request);
        return FakeResponse::json(
            200, QJsonObject{{"totalCostMinor", money.costMinor}, {"sessionCount", money.generations}});
    });
    service.route("GET", "/api/v1/spaces/:spaceId/wallet", [moneyOf](const FakeRequest& request) {
        return FakeResponse::json(
            200, QJsonObject{{"spaceId", QString::fromStdString(request.pathParam("spaceId"))},
                             {"balanceMinor", moneyOf(request).balanceMinor},
                             {"currency", "NGN"}});
    });
    service.json("GET", "/api/v1/ai-pricing-info", 200, R"({"fxNgnPerUsd":1580.0})");
}

} // namespace

void installOrganisationDemo(FakeService& service)
{
    installSpacesDemo(service);
    installClassOfferingsDemo(service);
    installGroupsDemo(service);
    installMoneyDemo(service);
}

} // namespace qm::test
