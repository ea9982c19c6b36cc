// The study groups behind the group hub, its elections and recall (installed last, after the
// organisation demo, whose catch-all group answers stay for every other group id):
// - "grp-peer-open": a peer group without a coordinator, the demo user a member who may pass
//   its invite link on, with an OPEN election of three nominees ("el-open");
// - "grp-peer-seated": a peer group coordinated by Bola, with a recall at 7 of 10 signatures,
//   whose leaderboard is hidden from the demo user (403), and whose lead tutor, the tutor account,
//   goes by the alias "Coach T" with its students;
// - "grp-inst": Kings College Lagos SS2 Biology, a peer group the tutor runs, without a
//   coordinator yet, the student one of its members (its invites and settings refused to her),
//   the staff account looking in;
// - the invite links of "grp-inst" in every state (the one sent by e-mail is Ifeoma Nwosu's, whom
//   its member list shows as invited), a paid friends link of "grp-paid", previews
//   of the tokens "SatPhys2026friends" (the Saturday circle's own link, which its members pass
//   on: joining with it is refused as the caller is in the group already, 409),
//   "WavesCircle2026" (Bola's link to the Waves revision circle, which no demo account is in
//   until it joins: 200, and the group opens for that account from then on), "Approval202tok"
//   (a join that waits for approval, 202), "NorthClass2026" (a class that approves),
//   "Missing404tok", "Expired410tok" and "OtherAcct403" (refused); any other token is unknown
//   (404);
// - the members of "grp-inst": the tutor who owns it, active ones, its tutor, one waiting
//   (INVITED), one removed, and staff;
// - elections in every state: "el-runoff", "el-decided", "el-canceled", "el-recall" (a
//   re-election after a recall that excludes the demo user) and "el-closed" (403).
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace qm::test {

namespace {

// The Saturday circle's members: the three demo accounts and five classmates.
constexpr demo::DemoPerson saturdayCircleMembers[] = {
    demo::studentAccount,
    demo::bola,
    demo::amaka,
    demo::chidi,
    {"user-femi", "Femi Bello", "femi.bello@quillmere.test"},
    demo::ngozi,
    demo::tutorAccount,
    demo::staffAccount};
constexpr int saturdayCircleMemberCount = demo::saturdayCircleMemberCount;
static_assert(std::size(saturdayCircleMembers) == std::size_t(saturdayCircleMemberCount));

std::string groupsPage(const std::string& items, int total)
{
    return R"({"items":[)" + items + R"(],"page":0,"size":20,"totalElements":)" + std::to_string(total) +
           R"(,"totalPages":1})";
}

const char* const kPeerOpen =
    R"({"id":"grp-peer-open","spaceId":"space-grp-peer-open","name":"Saturday physics circle","courseTitle":"Waves and optics",)"
    R"("myRole":"MEMBER","origin":"PEER","visibility":"PRIVATE","memberUploadAllowed":true,"status":"ACTIVE",)"
    R"("canShareInvite":true})";

const char* const kWavesCircle =
    R"({"id":"grp-peer-waves","spaceId":"space-grp-peer-waves","name":"Waves revision circle","courseTitle":"Waves and optics",)"
    R"("myRole":"MEMBER","origin":"PEER","visibility":"PRIVATE","memberUploadAllowed":true,"memberCount":4,"status":"ACTIVE",)"
    R"("canShareInvite":true})";

const char* const kPeerSeated =
    R"({"id":"grp-peer-seated","spaceId":"space-grp-peer-seated","name":"Chemistry study hall","courseTitle":"Organic chemistry",)"
    R"("coordinatorUserId":"user-bola","myRole":"MEMBER","origin":"PEER","memberCount":10,"status":"ACTIVE",)"
    R"("leadTutor":{"userId":"demo-tutor","displayName":"Mr Tunde Bello","alias":"Coach T"},)"
    R"("canShareInvite":false})";

// Its name is demo::kingsBiologyGroup's (demoGroup).
const char* const kKingsBiology =
    R"({"id":"grp-inst","spaceId":"space-grp-inst","courseId":"course-bio","courseTitle":"Biology",)"
    R"("myRole":"OWNER","origin":"PEER","visibility":"UNLISTED","memberUploadAllowed":true,"memberTestCreateAllowed":false,)"
    R"("requireJoinApproval":true,"coordinatorAnalyticsVisible":false,"coordinatorCancelAllowed":false,)"
    R"("leaderboardVisibility":"MEMBERS","memberCount":5,"status":"ACTIVE","canManageTests":true,"canAuthorQuestions":true,)"
    R"("canVetQuestions":true,"canMarkTaught":true,"canManageMembers":true,"canAppointTutors":false,)"
    R"("leadTutor":{"userId":"user-tutor","displayName":"Mrs Okafor"}})";

// A group's answer as `who` sees it: Kings College Lagos SS2 Biology is the tutor's (a caller of no demo
// account sees it as the tutor does), the student a member of it; in the Chemistry study hall,
// of which the student is a member, the tutor is the lead tutor. The staff account is in neither:
// it looks into both as the platform's staff (a viewer, with the powers the service gives it).
// A group of this demo with its founding day, counted from the demo's start.
QJsonObject demoGroup(const char* json)
{
    QJsonObject group = QJsonDocument::fromJson(QByteArray(json)).object();
    const QString id = group.value("id").toString();
    if (id == QLatin1String(demo::saturdayCircle.id)) group.insert("memberCount", saturdayCircleMemberCount);
    if (id == QLatin1String(demo::kingsBiologyGroup.id)) group.insert("name", demo::kingsBiologyGroup.title);
    const int daysAgo = id == QLatin1String("grp-inst")          ? 120
                        : id == QLatin1String("grp-peer-seated") ? 75
                        : id == QLatin1String("grp-peer-waves")  ? 20
                                                                 : 60;
    group.insert("createdAt", demo::isoAt(-daysAgo, 8));
    return group;
}

QJsonObject groupAsSeenBy(const char* json, DemoAccount who)
{
    QJsonObject group = demoGroup(json);
    const QString id = group.value("id").toString();
    if (id == QLatin1String("grp-inst") && who == DemoAccount::student) {
        group.insert("myRole", "MEMBER");
        for (const char* power : {"canManageTests", "canAuthorQuestions", "canVetQuestions", "canMarkTaught",
                                  "canManageMembers", "canAppointTutors"})
            group.insert(QLatin1String(power), false);
    }
    if (id == QLatin1String("grp-peer-seated") && who == DemoAccount::tutor) group.insert("myRole", "TUTOR");
    // The Chemistry study hall's students know its lead tutor by his alias: the service names him
    // to them by it alone, and only the tutor and the staff get his name with the alias beside it.
    if (id == QLatin1String("grp-peer-seated") && who != DemoAccount::tutor && who != DemoAccount::staff) {
        QJsonObject lead = group.value("leadTutor").toObject();
        lead.insert("displayName", lead.take("alias"));
        group.insert("leadTutor", lead);
    }
    if ((id == QLatin1String("grp-inst") || id == QLatin1String("grp-peer-seated")) &&
        who == DemoAccount::staff)
        group.insert("myRole", "VIEWER");
    return group;
}

void routeGroupAsSeen(FakeService& service, const char* id, const char* json)
{
    FakeService* where = &service;
    service.route("GET", std::string("/api/v1/groups/") + id, [where, json](const FakeRequest& request) {
        return FakeResponse::json(200, groupAsSeenBy(json, demoAccountKindOf(*where, request)));
    });
}

QJsonObject nominee(const char* userId, int votes, bool eliminated = false, int round = 0)
{
    QJsonObject n{{"userId", userId}, {"votes", votes}, {"eliminated", eliminated}};
    if (round > 0) n.insert("eliminatedRound", round);
    return n;
}

QJsonObject election(const char* id, const char* status, int round, QJsonArray nominees)
{
    return QJsonObject{{"id", id},
                       {"spaceId", "space-grp-peer-open"},
                       {"kind", "COORDINATOR"},
                       {"status", status},
                       {"trigger", "VACANCY"},
                       {"round", round},
                       {"electorateSize", saturdayCircleMemberCount},
                       {"nominees", nominees},
                       {"openedAt", demo::isoAt(-3, 8)}};
}

QJsonObject invite(const char* id, bool live, const char* shareUrl, int used, int max = -1)
{
    QJsonObject i{{"id", id},         {"groupId", "grp-inst"}, {"roleOnJoin", "MEMBER"},
                  {"useCount", used}, {"live", live},          {"createdAt", demo::isoAt(-90, 8)}};
    if (shareUrl) i.insert("shareUrl", shareUrl);
    if (max >= 0) i.insert("maxUses", max);
    return i;
}

// The elections and invites as the demo server holds them; votes, stands, new links and
// revokes change them.
struct GroupsDemoState
{
    std::mutex lock;
    QJsonArray invites;
    int made = 0;
    std::map<std::string, QJsonObject> elections;
    // The demo accounts that joined the Waves revision circle through Bola's link.
    std::set<DemoAccount> inWavesCircle;
    QJsonObject recall{{"targetUserId", "user-bola"},
                       {"signatureCount", 4},
                       {"electorateSize", 10},
                       {"thresholdReached", false},
                       {"viewerHasSigned", false}};
};

QJsonObject member(const char* userId, const char* name, const char* role, const char* status,
                   bool tutor = false)
{
    return demoGroupMember(userId, name, role, status, tutor);
}

void installGroupMembersDemo(FakeService& service)
{
    service.route("GET", "/api/v1/groups/grp-inst/members", [](const FakeRequest& request) {
        const bool staff = request.queryValue("staff") == "true";
        const std::string status = request.queryValue("status");
        QJsonArray items;
        if (staff) {
            QJsonObject tutor = member("user-tutor", "Mrs Okafor", "TUTOR", "ACTIVE", true);
            tutor.insert("roles", QJsonArray{"SME", "CURATOR"});
            items.append(tutor);
        } else if (status == "INVITED") {
            items.append(member("user-ifeoma", "Ifeoma Nwosu", "MEMBER", "INVITED"));
        } else if (status == "REMOVED") {
            items.append(member("user-segun", "Segun Ade", "MEMBER", "REMOVED"));
        } else {
            items.append(member(demo::tutorAccount.id, demo::tutorAccount.name, "OWNER", "ACTIVE", true));
            items.append(member(demo::studentAccount.id, demo::studentAccount.name, "MEMBER", "ACTIVE"));
            QJsonObject bola = member("user-bola", "Bola Ade", "MEMBER", "ACTIVE");
            bola.insert("alias", demo::bolaNickname);
            items.append(bola);
            items.append(member("user-chidi", "Chidi Okafor", "MEMBER", "ACTIVE"));
            items.append(member("user-tutor", "Mrs Okafor", "TUTOR", "ACTIVE", true));
        }
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", 0},
                                                   {"size", 20},
                                                   {"totalElements", items.size()},
                                                   {"totalPages", 1}});
    });
    service.route("POST", "/api/v1/groups/grp-inst/members/:userId/approve", [](const FakeRequest& request) {
        return FakeResponse::json(
            200, member(request.pathParam("userId").c_str(), "Ifeoma Nwosu", "MEMBER", "ACTIVE"));
    });
    service.route("DELETE", "/api/v1/groups/grp-inst/members/:userId",
                  [](const FakeRequest&) { return FakeResponse::noContent(); });
    // The members of the Saturday circle, every demo account among them, who stand and vote in its
    // coordinator elections.
    service.route("GET", "/api/v1/groups/grp-peer-open/members", [](const FakeRequest&) {
        QJsonArray items;
        for (const demo::DemoPerson& person : saturdayCircleMembers)
            items.append(member(person.id, person.name, "MEMBER", "ACTIVE"));
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", 0},
                                                   {"size", 100},
                                                   {"totalElements", items.size()},
                                                   {"totalPages", 1}});
    });
    service.json("POST", "/api/v1/groups/grp-inst/coordinator", 200, QJsonDocument(demoGroup(kKingsBiology)));
    service.route("GET", "/api/v1/spaces/space-grp-inst", [](const FakeRequest&) {
        return FakeResponse::json(200, QJsonObject{{"id", "space-grp-inst"},
                                                   {"spaceType", "GROUP"},
                                                   {"name", demo::kingsBiologyGroup.title},
                                                   {"createdAt", demo::isoAt(-120, 8)}});
    });
    service.route("PATCH", "/api/v1/groups/grp-inst", [](const FakeRequest& request) {
        QJsonObject group = demoGroup(kKingsBiology);
        const QJsonObject change = request.json.object();
        for (auto it = change.begin(); it != change.end(); ++it)
            group.insert(it.key(), it.value());
        return FakeResponse::json(200, group);
    });
}

} // namespace

void installStudyGroupsDemo(FakeService& service)
{
    installGroupMembersDemo(service);
    auto state = std::make_shared<GroupsDemoState>();
    state->elections["el-open"] =
        election("el-open", "OPEN", 1,
                 QJsonArray{nominee("user-chidi", 1), nominee("user-bola", 2), nominee("user-amaka", 2)});
    QJsonObject runoff = election(
        "el-runoff", "RUNOFF", 2,
        QJsonArray{nominee("user-bola", 2), nominee("user-amaka", 3), nominee("user-chidi", 1, true, 1)});
    state->elections["el-runoff"] = runoff;
    QJsonObject decided = election(
        "el-decided", "DECIDED", 2,
        QJsonArray{nominee("demo-student", 4), nominee("user-bola", 2), nominee("user-chidi", 0, true, 1)});
    decided.insert("winnerUserId", "demo-student");
    decided.insert("decidedAt", demo::isoAt(-1, 18));
    state->elections["el-decided"] = decided;
    state->elections["el-canceled"] = election("el-canceled", "CANCELED", 3, QJsonArray{});
    QJsonObject recalled = election("el-recall", "OPEN", 1, QJsonArray{nominee("user-amaka", 1)});
    recalled.insert("trigger", "RECALL");
    recalled.insert("excludedUserId", "demo-student");
    recalled.insert("electorateSize", 10);
    state->elections["el-recall"] = recalled;

    QJsonObject revoked = invite("ginv-revoked", false, "https://quillmere.app/invite/RevokedLink01", 2, 10);
    revoked.insert("revokedAt", demo::isoAt(-40, 8));
    QJsonObject expired = invite("ginv-expired", false, nullptr, 1);
    expired.insert("expiresAt", demo::isoAt(-21, 8));
    QJsonObject viewer = invite("ginv-viewer", true, "https://quillmere.app/invite/ViewerLink2026", 0);
    viewer.insert("roleOnJoin", "VIEWER");
    viewer.insert("expiresAt", demo::isoAt(21, 8));
    QJsonObject mailed = invite("ginv-mail", true, nullptr, 0, 1);
    mailed.insert("invitedEmail", demo::chemistryJoinRequests[1].email);
    state->invites =
        QJsonArray{invite("ginv-live", true, "https://quillmere.app/invite/KingsBio2026live", 3, 10),
                   viewer,
                   invite("ginv-old", true, nullptr, 5),
                   mailed,
                   revoked,
                   invite("ginv-usedup", false, nullptr, 10, 10),
                   expired};
    service.route("GET", "/api/v1/groups/grp-inst/invites", [state](const FakeRequest&) {
        std::lock_guard guard(state->lock);
        return FakeResponse::json(
            200,
            groupsPage(
                QJsonDocument(state->invites).toJson(QJsonDocument::Compact).mid(1).chopped(1).toStdString(),
                int(state->invites.size())));
    });
    service.route("POST", "/api/v1/groups/grp-inst/invites", [state](const FakeRequest& request) {
        std::lock_guard guard(state->lock);
        const QJsonObject body = request.json.object();
        const QString id = QStringLiteral("ginv-new-%1").arg(++state->made);
        const QString url = demo::demoInviteUrl(QStringLiteral("NewLink2026n%1").arg(state->made));
        QJsonObject made{{"id", id},
                         {"groupId", "grp-inst"},
                         {"roleOnJoin", body.value("roleOnJoin").toString(QStringLiteral("MEMBER"))},
                          {"useCount", 0}, {"live", true}, {"inviteUrl", url}, {"shareUrl", url},
                          {"createdAt", demo::isoFromNow(0)}};
        if (body.contains("maxUses")) made.insert("maxUses", body.value("maxUses"));
        state->invites.prepend(made);
        return FakeResponse::json(201, made);
    });
    service.route("DELETE", "/api/v1/groups/grp-inst/invites/:inviteId", [state](const FakeRequest& request) {
        std::lock_guard guard(state->lock);
        for (qsizetype i = 0; i < state->invites.size(); ++i) {
            QJsonObject one = state->invites[i].toObject();
            if (one.value("id").toString().toStdString() != request.pathParam("inviteId")) continue;
            one.insert("live", false);
            one.insert("revokedAt", demo::isoFromNow(0));
            state->invites[i] = one;
            return FakeResponse::noContent();
        }
        return FakeResponse::error(404, "NOT_FOUND", "That invite has already gone.");
    });
    service.json(
        "GET", "/api/v1/groups/grp-paid", 200,
        R"({"id":"grp-paid","spaceId":"space-grp-paid","name":"Exam prep club","courseTitle":"Mathematics",)"
        R"("myRole":"MEMBER","origin":"PEER","coordinatorUserId":"user-amaka","memberCount":18,"status":"ACTIVE",)"
        R"("canShareInvite":true})");
    service.json(
        "GET", "/api/v1/groups/grp-paid/invite-link", 200,
        R"({"available":true,"inviteId":"inv-paid","shareUrl":"https://quillmere.app/invite/ExamPrepClubPaid",)"
        R"("targetType":"GROUP","spaceName":"Exam prep club","requiresApproval":true,"paid":true,)"
        R"("priceMinor":150000,"currency":"NGN","usesLeft":1})");
    service.route("GET", "/api/v1/groups/invites/:token/preview", [](const FakeRequest& request) {
        const std::string token = request.pathParam("token");
        if (token == "Missing404tok") return FakeResponse::error(404, "NOT_FOUND", "No such invite.");
        if (token == "Expired410tok") return FakeResponse::error(410, "GONE", "This invite has ended.");
        if (token == "OtherAcct403") return FakeResponse::error(403, "FORBIDDEN", "Not for you.");
        if (token == "NorthClass2026")
            return FakeResponse::json(200, QJsonObject{{"targetType", "CLASS"},
                                                       {"groupName", "Northgate SS2"},
                                                       {"classSpaceId", "space-acc-1"},
                                                       {"stageTitle", "Senior Secondary 2"},
                                                       {"inviterName", "Mrs Okafor"},
                                                       {"requiresApproval", true}});
        const auto groupInvite = [](const demo::DemoSpace& group, bool approval) {
            return FakeResponse::json(200, QJsonObject{{"targetType", "GROUP"},
                                                       {"groupId", group.id},
                                                       {"groupName", group.title},
                                                       {"inviterName", demo::bola.name},
                                                       {"requiresApproval", approval}});
        };
        if (token == demo::wavesCircleInviteToken) return groupInvite(demo::wavesCircle, false);
        if (token == demo::saturdayCircleInviteToken) return groupInvite(demo::saturdayCircle, false);
        if (token == "Approval202tok") return groupInvite(demo::saturdayCircle, true);
        return FakeResponse::error(404, "NOT_FOUND", "No such invite.");
    });
    FakeService* where = &service;
    service.route("POST", "/api/v1/groups/join", [state, where](const FakeRequest& request) {
        const std::string token = request.json.object().value("token").toString().toStdString();
        // Every demo account is in the Saturday circle already: its own link joins nobody.
        if (token == demo::saturdayCircleInviteToken)
            return FakeResponse::error(409, "ALREADY_MEMBER", "You are already in Saturday physics circle.");
        if (token == demo::wavesCircleInviteToken) {
            std::lock_guard guard(state->lock);
            state->inWavesCircle.insert(demoAccountKindOf(*where, request));
            return FakeResponse::json(200, demoGroup(kWavesCircle));
        }
        if (token == "Approval202tok") {
            FakeResponse answer = FakeResponse::json(200, demoGroup(kPeerOpen));
            answer.status = 202;
            return answer;
        }
        return FakeResponse::error(404, "NOT_FOUND", "No such invite.");
    });
    // The Waves revision circle opens for an account once it joined.
    service.route("GET", "/api/v1/groups/grp-peer-waves", [state, where](const FakeRequest& request) {
        std::lock_guard guard(state->lock);
        if (!state->inWavesCircle.count(demoAccountKindOf(*where, request)))
            return FakeResponse::error(403, "FORBIDDEN", "You are not in this group.");
        return FakeResponse::json(200, demoGroup(kWavesCircle));
    });

    service.json("GET", "/api/v1/groups/grp-peer-open", 200, QJsonDocument(demoGroup(kPeerOpen)));
    routeGroupAsSeen(service, "grp-peer-seated", kPeerSeated);
    routeGroupAsSeen(service, "grp-inst", kKingsBiology);
    // Running Kings College Lagos SS2 Biology is the tutor's: its invites and settings are not the student's.
    refuseDemoAccountsWithout(service,
                              {{"GET", "/api/v1/groups/grp-inst/invites"},
                               {"POST", "/api/v1/groups/grp-inst/invites"},
                               {"PATCH", "/api/v1/groups/grp-inst"}},
                              {"TUTOR", "ADMIN"});
    service.json("GET", "/api/v1/groups/grp-peer-open/invite-link", 200,
                 QJsonDocument(QJsonObject{
                     {"available", true},
                     {"inviteId", "inv-friends"},
                     {"shareUrl", demo::demoInviteUrl(QString::fromLatin1(demo::saturdayCircleInviteToken))},
                     {"targetType", "GROUP"},
                     {"spaceName", "Saturday physics circle"},
                     {"usesLeft", 12},
                     {"requiresApproval", false},
                     {"paid", false},
                     {"expiresAt", demo::isoAt(30, 12)}}));
    service.route("GET", "/api/v1/groups/grp-peer-open/elections/active", [state](const FakeRequest&) {
        std::lock_guard guard(state->lock);
        return FakeResponse::json(200, state->elections["el-open"]);
    });
    service.route("GET", "/api/v1/groups/grp-inst/elections/active",
                  [](const FakeRequest&) { return FakeResponse::noContent(); });
    service.route("POST", "/api/v1/groups/:groupId/elections", [state](const FakeRequest& request) {
        std::lock_guard guard(state->lock);
        QJsonObject fresh = election("el-new", "OPEN", 1, QJsonArray{});
        fresh.insert("spaceId", QString::fromStdString("space-" + request.pathParam("groupId")));
        state->elections["el-new"] = fresh;
        return FakeResponse::json(201, fresh);
    });
    service.route("GET", "/api/v1/elections/:electionId", [state](const FakeRequest& request) {
        const std::string id = request.pathParam("electionId");
        if (id == "el-closed") return FakeResponse::error(403, "FORBIDDEN", "You are not in this group.");
        std::lock_guard guard(state->lock);
        const auto found = state->elections.find(id);
        if (found == state->elections.end())
            return FakeResponse::error(404, "NOT_FOUND", "No such election.");
        return FakeResponse::json(200, found->second);
    });
    service.route("POST", "/api/v1/elections/:electionId/nominees", [state](const FakeRequest& request) {
        std::lock_guard guard(state->lock);
        auto found = state->elections.find(request.pathParam("electionId"));
        if (found == state->elections.end())
            return FakeResponse::error(404, "NOT_FOUND", "No such election.");
        QJsonArray nominees = found->second.value("nominees").toArray();
        nominees.append(nominee("demo-student", 0));
        found->second.insert("nominees", nominees);
        return FakeResponse::json(200, found->second);
    });
    service.route("POST", "/api/v1/elections/:electionId/votes", [state](const FakeRequest& request) {
        std::lock_guard guard(state->lock);
        auto found = state->elections.find(request.pathParam("electionId"));
        if (found == state->elections.end())
            return FakeResponse::error(404, "NOT_FOUND", "No such election.");
        const QString target = request.json.object().value("nomineeUserId").toString();
        QJsonArray nominees = found->second.value("nominees").toArray();
        for (qsizetype i = 0; i < nominees.size(); ++i) {
            QJsonObject n = nominees[i].toObject();
            if (n.value("userId").toString() != target) continue;
            n.insert("votes", n.value("votes").toInt() + 1);
            nominees[i] = n;
        }
        found->second.insert("nominees", nominees);
        return FakeResponse::json(200, found->second);
    });
    service.route("POST", "/api/v1/elections/:electionId/tally", [state](const FakeRequest& request) {
        std::lock_guard guard(state->lock);
        auto found = state->elections.find(request.pathParam("electionId"));
        if (found == state->elections.end())
            return FakeResponse::error(404, "NOT_FOUND", "No such election.");
        QJsonObject& e = found->second;
        e.insert("status", "RUNOFF");
        e.insert("round", e.value("round").toInt() + 1);
        return FakeResponse::json(200, e);
    });
    service.route("GET", "/api/v1/groups/:groupId/recall", [state](const FakeRequest&) {
        std::lock_guard guard(state->lock);
        return FakeResponse::json(200, state->recall);
    });
    service.route("POST", "/api/v1/groups/:groupId/recall", [state](const FakeRequest&) {
        std::lock_guard guard(state->lock);
        if (!state->recall.value("viewerHasSigned").toBool()) {
            state->recall.insert("signatureCount", state->recall.value("signatureCount").toInt() + 1);
            state->recall.insert("viewerHasSigned", true);
        }
        return FakeResponse::json(200, state->recall);
    });
    service.route("GET", "/api/v1/groups/grp-peer-seated/leaderboard", [](const FakeRequest&) {
        return FakeResponse::error(403, "LEADERBOARD_HIDDEN", "The leaderboard is hidden in this group.");
    });
}

} // namespace qm::test
