// Demo answers of the organisation, people and money services for the two demo accounts: the
// personal space and the class spaces (Vasks), the class offerings the student has joined, groups
// with their leaderboard, the profile's avatars, the wallet, AI usage and the exchange rate. The
// directory, notices, the timetable, subscriptions and exports have areas of their own.
#include "demo_data.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <string>

namespace qm::test {

namespace {

bool orgIsStaff(const FakeService& service, const FakeRequest& request)
{
    return demoAccountOf(service, request) == demoStaffEmail;
}

std::string orgPage(const std::string& items, int total)
{
    return R"({"items":[)" + items + R"(],"page":0,"size":20,"totalElements":)" + std::to_string(total) +
           R"(,"totalPages":1})";
}

const char* const orgClassSpaces =
    R"({"id":"space-phy-ss2","spaceType":"CLASS","name":"Physics SS2","spaceRole":"MEMBER","createdAt":"2026-01-05T08:00:00Z"},)"
    R"({"id":"space-chm-ss2","spaceType":"CLASS","name":"Chemistry SS2","spaceRole":"MEMBER","createdAt":"2026-01-05T08:00:00Z"},)"
    R"({"id":"space-grp-circle","spaceType":"GROUP","name":"Friday revision circle","spaceRole":"MEMBER","createdAt":"2026-02-01T08:00:00Z"})";

void installSpacesDemo(FakeService& service)
{
    service.route("GET", "/api/v1/spaces", [&service](const FakeRequest& request) {
        const bool staff = orgIsStaff(service, request);
        const std::string personal =
            staff
                ? R"({"id":"space-demo-staff","spaceType":"PERSONAL","name":"Sam's space","spaceRole":"OWNER","createdAt":"2025-09-01T08:00:00Z"})"
                : R"({"id":"space-demo-student","spaceType":"PERSONAL","name":"Ada's space","spaceRole":"OWNER","createdAt":"2025-09-01T08:00:00Z"})";
        return FakeResponse::json(200, orgPage(std::string(orgClassSpaces) + "," + personal, 4));
    });
    service.route("GET", "/api/v1/spaces/:spaceId", [](const FakeRequest& request) {
        const std::string id = request.pathParam("spaceId");
        QJsonObject space{{"id", QString::fromStdString(id)},
                          {"spaceType", "CLASS"},
                          {"name", "Physics SS2"},
                          {"spaceRole", "MEMBER"},
                          {"createdAt", "2026-01-05T08:00:00Z"}};
        if (id == "space-grp-circle") space["spaceType"] = "GROUP", space["name"] = "Friday revision circle";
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
        R"({"spaceId":"space-phy-ss2","classId":"class-phy","kind":"CLASS","title":"Physics SS2","institutionName":"Northgate College",)"
        R"("programmeCode":"WAEC-SCI","programmeEdition":"2026","programmeTitle":"Senior Secondary Sciences","stageTitle":"Senior Secondary 2",)"
        R"("stageLevelLabel":"SS2","studentCount":34,"tutorCount":2,"courseCount":3,"approvalRequired":false,"canInvite":false,"canLeave":true})");
    // Installed after the space's own route, so that "mine" wins over ":spaceId".
    service.json(
        "GET", "/api/v1/class-offerings/mine", 200,
        orgPage(
            R"({"spaceId":"space-phy-ss2","offeringId":"off-phy","kind":"CLASS","title":"Physics SS2","status":"ACTIVE","programmeCode":"WAEC-SCI","programmeEdition":"2026","stageTitle":"Senior Secondary 2","stageLevelLabel":"SS2","joinedAt":"2026-01-06T09:00:00Z"},)"
            R"({"spaceId":"space-chm-ss2","offeringId":"off-chm","kind":"CLASS","title":"Chemistry SS2","status":"ACTIVE","programmeCode":"WAEC-SCI","programmeEdition":"2026","stageTitle":"Senior Secondary 2","stageLevelLabel":"SS2","joinedAt":"2026-01-06T09:05:00Z"})",
            2));
    service.json(
        "GET", "/api/v1/class-offerings/:spaceId/members", 200,
        orgPage(R"({"userId":"user-tutor","displayName":"Mrs Okafor","role":"TUTOR","coordinator":true},)"
                R"({"userId":"demo-student","displayName":"Ada Student","role":"STUDENT"},)"
                R"({"userId":"user-bola","displayName":"Bola Ade","role":"STUDENT"})",
                3));
}

void installGroupsDemo(FakeService& service)
{
    service.json(
        "GET", "/api/v1/groups", 200,
        orgPage(
            // The Saturday circle too, whose election a ballot opened by its own link reads the
            // candidates' names over.
            R"({"id":"grp-circle","spaceId":"space-grp-circle","name":"Friday revision circle","courseTitle":"Mechanics","coordinatorUserId":"user-bola","myRole":"MEMBER","origin":"PEER","memberCount":5,"status":"ACTIVE","createdAt":"2026-02-01T08:00:00Z"},)"
            R"({"id":"grp-peer-open","spaceId":"space-grp-peer-open","name":"Saturday physics circle","courseTitle":"Waves and optics","myRole":"MEMBER","origin":"PEER","memberCount":6,"status":"ACTIVE"})",
            2));
    service.json(
        "GET", "/api/v1/groups/:groupId", 200,
        R"({"id":"grp-circle","spaceId":"space-grp-circle","name":"Friday revision circle","courseTitle":"Mechanics","coordinatorUserId":"user-bola",)"
        R"("myRole":"MEMBER","origin":"PEER","visibility":"PRIVATE","memberUploadAllowed":true,"memberTestCreateAllowed":false,)"
        R"("requireJoinApproval":false,"leaderboardVisibility":"MEMBERS","memberCount":5,"status":"ACTIVE","createdAt":"2026-02-01T08:00:00Z"})");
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
                 R"({"version":1,"keys":["owl","fox","comet"],"colours":8,"retired":[]})");
    service.json("GET", "/api/v1/me/ai-usage", 200, R"({"totalCostMinor":184250,"sessionCount":7})");
    service.route("GET", "/api/v1/spaces/:spaceId/wallet", [](const FakeRequest& request) {
        return FakeResponse::json(
            200, QJsonObject{{"spaceId", QString::fromStdString(request.pathParam("spaceId"))},
                             {"balanceMinor", 1250000},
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
