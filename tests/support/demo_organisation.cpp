// Demo answers of the organisation, people and money services for the two demo accounts: the
// personal space and the class spaces (Vasks), programmes and classes, institutions and the
// directory, notices and the service-team conversation, the timetable, groups with their
// leaderboard, the profile's avatars, subscriptions, the wallet, the exchange rate and exports.
// The staff account (ADMIN, SME) also sees the staff queues and the programme administration.
#include "demo_data.h"
#include "fake_service.h"

#include <QDateTime>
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

// An ISO date-time `days` from now at `hour`:00 UTC.
std::string orgAt(int days, int hour)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime at(now.date().addDays(days), QTime(hour, 0), Qt::UTC);
    return at.toString(Qt::ISODate).toStdString();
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
    service.json(
        "GET", "/api/v1/users/me/name-visibility", 200,
        R"({"nickname":"Comet","classmatesMode":"FIRST_INITIAL","chatMode":"NICKNAME","leaderboardMode":"HIDDEN",)"
        R"("preview":{"classmates":"Ada S.","chat":"Comet","leaderboard":"Hidden"},)"
        R"("realNamesIn":[{"spaceId":"space-phy-ss2","name":"Physics SS2"}]})");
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
        "GET", "/api/v1/class-offerings/:spaceId/subjects", 200,
        R"([{"courseId":"course-mech","courseTitle":"Mechanics","courseCode":"PHY201","required":true,"active":true},)"
        R"({"courseId":"course-waves","courseTitle":"Waves and optics","courseCode":"PHY202","required":false,"active":true}])");
    service.json(
        "GET", "/api/v1/class-offerings/:spaceId/members", 200,
        orgPage(
            R"({"userId":"demo-student","displayName":"Ada Student","role":"STUDENT","coordinator":true},)"
            R"({"userId":"user-bola","displayName":"Bola Ade","role":"STUDENT"},)"
            R"({"userId":"user-tutor","displayName":"Mrs Okafor","role":"TUTOR"})",
            3));
    service.json(
        "GET", "/api/v1/disciplines", 200,
        orgPage(
            R"({"disciplineId":"disc-sci","name":"Sciences","hasChildren":false,"hasProgrammes":true},)"
            R"({"disciplineId":"disc-arts","name":"Arts and humanities","hasChildren":false,"hasProgrammes":true})",
            2));
    service.json(
        "GET", "/api/v1/disciplines/:disciplineId/programmes", 200,
        orgPage(
            R"({"programmeId":"prog-waec-sci","code":"WAEC-SCI","edition":"2026","title":"Senior Secondary Sciences","subjectsRequiredCount":6})",
            1));
    service.json(
        "GET", "/api/v1/programmes/:programmeId", 200,
        R"({"programmeId":"prog-waec-sci","code":"WAEC-SCI","edition":"2026","title":"Senior Secondary Sciences","subjectsRequiredCount":6,"status":"ACTIVE"})");
    service.json(
        "GET", "/api/v1/programmes/:programmeId/classes", 200,
        orgPage(
            R"({"spaceId":"space-phy-ss2","offeringId":"off-phy","kind":"CLASS","title":"Physics SS2","status":"ACTIVE","priceCredits":0,"approvalRequired":false,"stageTitle":"Senior Secondary 2","stageLevelLabel":"SS2"})",
            1));
}

void installInstitutionsDemo(FakeService& service)
{
    const std::string northgate =
        R"({"institutionId":"inst-northgate","spaceId":"space-inst-northgate","name":"Northgate College","centreType":"SCHOOL",)"
        R"("locationState":"Lagos","locationCountry":"NG","verificationStatus":"VERIFIED","status":"ACTIVE","createdAt":"2025-08-01T08:00:00Z"})";
    service.json("GET", "/api/v1/institutions", 200, orgPage(northgate, 1));
    service.json("GET", "/api/v1/institutions/:institutionId", 200, northgate);
    service.json(
        "GET", "/api/v1/institutions/:institutionId/divisions", 200,
        orgPage(
            R"({"divisionId":"div-senior","institutionId":"inst-northgate","name":"Senior school","status":"ACTIVE"})",
            1));
    service.json(
        "GET", "/api/v1/institutions/:institutionId/classes", 200,
        orgPage(
            R"({"classId":"class-phy","spaceId":"space-phy-ss2","institutionId":"inst-northgate","title":"Physics SS2"})",
            1));
    service.json(
        "GET", "/api/v1/browse/institutions", 200,
        orgPage(
            R"({"institutionId":"inst-northgate","name":"Northgate College","centreType":"SCHOOL","locationState":"Lagos","locationCountry":"NG","verificationStatus":"VERIFIED","supporters":12,"threshold":10,"requestedByMe":false},)"
            R"({"institutionId":"inst-riverside","name":"Riverside Academy","centreType":"SCHOOL","locationState":"Oyo","locationCountry":"NG","verificationStatus":"PENDING","supporters":4,"threshold":10,"requestedByMe":true})",
            2));
    service.json("GET", "/api/v1/browse/institutions/:institutionId/children", 200, "[]");
    service.json("GET", "/api/v1/browse/institutions/:institutionId/classes", 200, "[]");
    service.json("GET", "/api/v1/browse/institutions/:institutionId/programmes", 200, "[]");
    service.json("GET", "/api/v1/directory/queue", 200, orgPage("", 0));
    service.json("GET", "/api/v1/node-requests/queue", 200, orgPage("", 0));
    service.json("GET", "/api/v1/programme-requests/queue", 200, orgPage("", 0));
    service.json("GET", "/api/v1/class-requests/queue", 200, orgPage("", 0));
    service.json(
        "GET", "/api/v1/admin/programmes", 200,
        orgPage(
            R"({"programmeId":"prog-waec-sci","code":"WAEC-SCI","edition":"2026","title":"Senior Secondary Sciences","status":"ACTIVE","subjectsRequiredCount":6,"subjectsOfferedCount":9,"platformCohortPublished":true,"licenceActive":true,"visibleToStudents":true,"offered":true})",
            1));
}

void installNoticesDemo(FakeService& service)
{
    const std::string notice =
        R"({"id":"notice-lab","title":"Lab coats on Friday","body":"Bring your lab coat for the optics practical on Friday.",)"
        R"("from":"Quillmere","sentAt":")" +
        orgAt(-1, 9) + R"(","withdrawn":false,"canReply":true,"myMessageCount":0,"hasUnreadAnswer":false})";
    service.json("GET", "/api/v1/notices", 200, orgPage(notice, 1));
    service.json("GET", "/api/v1/notices/:noticeId", 200, notice);
    service.json("GET", "/api/v1/notices/:noticeId/replies", 200,
                 R"({"items":[],"page":0,"totalElements":0,"totalPages":0,"canWrite":true})");
    service.json("GET", "/api/v1/me/admin-alerts", 200, orgPage("", 0));
    service.json(
        "GET", "/api/v1/me/quillmere-messages", 200,
        R"({"items":[{"id":"msg-welcome","fromTeam":true,"mine":false,"authorName":"Quillmere","body":"Welcome to Quillmere! Write to us here any time.","sentAt":")" +
            orgAt(-7, 10) + R"("}],"page":0,"totalElements":1,"totalPages":1,"canWrite":true})");
    service.json(
        "GET", "/api/v1/me/quillmere-messages/summary", 200,
        R"({"exists":true,"unread":false,"lastMessage":"Welcome to Quillmere! Write to us here any time.","lastMessageAt":")" +
            orgAt(-7, 10) + R"(","lastFromTeam":true})");
    service.json(
        "GET", "/api/v1/admin/inbox", 200,
        R"({"noticesOn":true,"alertsOn":true,"openAlerts":0,"unreadNoticeThreads":0,"messagesOn":true,"unreadDirectThreads":0})");
    service.json("GET", "/api/v1/admin/alerts", 200, orgPage("", 0));
    service.json("GET", "/api/v1/admin/notices", 200, orgPage("", 0));
}

void installTimetableDemo(FakeService& service)
{
    const std::string events =
        R"([{"eventId":"ev-mech","occurrenceStart":")" + orgAt(0, 9) + R"(","occurrenceEnd":")" +
        orgAt(0, 10) +
        R"(","scope":"CLASS","eventType":"LECTURE","title":"Mechanics: forces","venue":"Room 4","courseTitle":"Mechanics","canEdit":false},)"
        R"({"eventId":"ev-lab","occurrenceStart":")" +
        orgAt(1, 13) + R"(","occurrenceEnd":")" + orgAt(1, 15) +
        R"(","scope":"CLASS","eventType":"LAB","title":"Optics practical","venue":"Lab 2","courseTitle":"Waves and optics","canEdit":false},)"
        R"({"eventId":"ev-exam","occurrenceStart":")" +
        orgAt(6, 8) + R"(","occurrenceEnd":")" + orgAt(6, 10) +
        R"(","scope":"CLASS","eventType":"EXAM","title":"Mid-term physics","venue":"Hall A","courseTitle":"Mechanics","canEdit":false}])";
    service.json("GET", "/api/v1/timetable/events", 200, events);
    service.json(
        "GET", "/api/v1/timetable/upcoming", 200,
        R"([{"eventId":"ev-mech","occurrenceStart":")" + orgAt(0, 9) + R"(","occurrenceEnd":")" +
            orgAt(0, 10) +
            R"(","eventType":"LECTURE","title":"Mechanics: forces","venue":"Room 4","courseTitle":"Mechanics"}])");
    service.json(
        "GET", "/api/v1/timetable/options", 200,
        R"({"courses":[{"courseId":"course-mech","title":"Mechanics","className":"Physics SS2"}],)"
        R"("publishTargets":[{"spaceId":"space-phy-ss2","scope":"CLASS","title":"Physics SS2","className":"Physics SS2"}]})");
}

void installGroupsDemo(FakeService& service)
{
    service.json(
        "GET", "/api/v1/groups", 200,
        orgPage(
            R"({"id":"grp-circle","spaceId":"space-grp-circle","name":"Friday revision circle","courseTitle":"Mechanics","coordinatorUserId":"demo-student","myRole":"COORDINATOR","origin":"PEER","memberCount":5,"status":"ACTIVE","createdAt":"2026-02-01T08:00:00Z"})",
            1));
    service.json(
        "GET", "/api/v1/groups/:groupId", 200,
        R"({"id":"grp-circle","spaceId":"space-grp-circle","name":"Friday revision circle","courseTitle":"Mechanics","coordinatorUserId":"demo-student",)"
        R"("myRole":"COORDINATOR","origin":"PEER","visibility":"PRIVATE","memberUploadAllowed":true,"memberTestCreateAllowed":false,)"
        R"("requireJoinApproval":false,"leaderboardVisibility":"MEMBERS","memberCount":5,"status":"ACTIVE","createdAt":"2026-02-01T08:00:00Z"})");
    service.json(
        "GET", "/api/v1/groups/:groupId/members", 200,
        orgPage(
            R"({"userId":"demo-student","displayName":"Ada Student"},{"userId":"user-bola","displayName":"Bola Ade"})",
            2));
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
    service.json(
        "GET", "/api/v1/subscriptions", 200,
        orgPage(R"({"id":"sub-1","planCode":"INDIVIDUAL_MONTHLY","status":"ACTIVE","currentPeriodStart":")" +
                    orgAt(-10, 0) + R"(","currentPeriodEnd":")" + orgAt(20, 0) +
                    R"(","cancelAtPeriodEnd":false,"provider":"PAYSTACK"})",
                1));
    service.json("GET", "/api/v1/me/ai-usage", 200, R"({"totalCostMinor":184250,"sessionCount":7})");
    service.route("GET", "/api/v1/spaces/:spaceId/wallet", [](const FakeRequest& request) {
        return FakeResponse::json(
            200, QJsonObject{{"spaceId", QString::fromStdString(request.pathParam("spaceId"))},
                             {"balanceMinor", 1250000},
                             {"currency", "NGN"}});
    });
    service.json("GET", "/api/v1/ai-pricing-info", 200, R"({"fxNgnPerUsd":1580.0})");
    service.json("GET", "/api/v1/users/me/exports", 200,
                 R"([{"exportId":"exp-1","status":"READY","requestedAt":")" + orgAt(-3, 12) +
                     R"(","completedAt":")" + orgAt(-3, 13) + R"(","sizeBytes":48213}])");
}

} // namespace

void installOrganisationDemo(FakeService& service)
{
    installSpacesDemo(service);
    installClassOfferingsDemo(service);
    installInstitutionsDemo(service);
    installNoticesDemo(service);
    installTimetableDemo(service);
    installGroupsDemo(service);
    installMoneyDemo(service);
}

} // namespace qm::test
