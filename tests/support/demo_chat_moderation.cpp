// Demo of the chat's quieter pages: a long community policy that each account has not yet agreed
// to (behind the demo switch demoSwitchChatPolicyUpdatedWhileRead, its first acceptance comes too
// late for a newer version and the next one is taken), message search over
// three conversations, the moderators' queue of reported messages, the reports about names and
// pictures, and the chat settings of a class and a group with their change log. State that the
// pages change lives as long as the fake service.
#include "demo_chat_state.h"
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_org_facts.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

namespace {

// ---- the policy

// One account's view of the policy.
struct DemoPolicyState
{
    int version = demo::chatPolicyVersion;
    bool staleShown = false; // the demo switch's newer version was published once
    bool accepted = false;
    QString acceptedAt;
};

// The policy as each account sees it: agreeing is one account's own.
struct DemoPolicies
{
    std::mutex mutex;
    std::map<std::string, DemoPolicyState> byAccount;
};

// The policy as one account reads it: the staff's current version (demo_org_facts.h), or the
// one published while it was being read.
QJsonObject demoPolicy(const DemoPolicyState& state)
{
    const bool newer = state.version > demo::chatPolicyVersion;
    QJsonObject policy{
        {"version", state.version},
        {"purpose", demo::chatPolicyPurpose()},
        {"offLimits", demo::chatPolicyOffLimits(state.version)},
        {"consequences", demo::chatPolicyConsequences()},
        {"publishedAt", newer ? isoAt(30) : demo::chatPolicyPublishedAt().toString(Qt::ISODate)},
        {"accepted", state.accepted},
    };
    if (state.accepted) policy.insert("acceptedAt", state.acceptedAt);
    return policy;
}

void installPolicyDemo(FakeService& service)
{
    auto policies = std::make_shared<DemoPolicies>();
    const FakeService* where = &service;
    service.route("GET", "/api/v1/chat/policy", [policies, where](const FakeRequest& r) {
        std::lock_guard lock(policies->mutex);
        return FakeResponse::json(200, demoPolicy(policies->byAccount[demoAccountOf(*where, r)]));
    });
    service.route("POST", "/api/v1/chat/policy/acceptance", [policies, where](const FakeRequest& r) {
        std::lock_guard lock(policies->mutex);
        DemoPolicyState* state = &policies->byAccount[demoAccountOf(*where, r)];
        const int asked = r.json.object().value("version").toInt(-1);
        // Behind its demo switch: the first acceptance finds a newer version published meanwhile.
        if (!state->staleShown && demoSwitchOn(*where, demoSwitchChatPolicyUpdatedWhileRead)) {
            state->staleShown = true;
            state->version = demo::chatPolicyVersion + 1;
            return FakeResponse::error(409, "POLICY_VERSION_STALE",
                                       "A newer version of the chat policy was published.");
        }
        if (asked != state->version)
            return FakeResponse::error(409, "POLICY_VERSION_STALE",
                                       "A newer version of the chat policy was published.");
        state->accepted = true;
        state->acceptedAt = isoAt(0);
        return FakeResponse::json(
            200, QJsonObject{{"version", state->version}, {"acceptedAt", state->acceptedAt}});
    });
}

// ---- search

struct DemoSearchLine
{
    const char* channelId;
    const char* channelTitle;
    const char* kind;
    const char* author;
    const char* body;
    int minutesAgo;
};

// Newest first; the position in the list (from the end) is the cursor of older pages.
constexpr DemoSearchLine kSearchLines[] = {
    {"demo-chat-bio", "Biology 101", "SPACE", "Bola Ade", "The venue for Friday's practical moved to Lab 2.",
     30},
    {"demo-chat-maths", "Mathematics", "SPACE", "Chidi Okafor",
     "Revision venue: the library, second floor, 4 pm.", 95},
    {"demo-chat-sam", "Sam Staff", "DIRECT", "Sam Staff",
     "I booked the venue for the study group, see you there.", 160},
    {"demo-chat-bio", "Biology 101", "SPACE", "Ngozi Eze",
     "Venue change again? Ventilation in Lab 1 is broken.", 240},
    {"demo-chat-maths", "Mathematics", "SPACE", "Ada Student",
     "Does the revision session cover vectors and matrices?", 410},
    {"demo-chat-bio", "Biology 101", "SPACE", "Amaka Nwosu", "Bring your lab coats to the venue, please.",
     600},
    {"demo-chat-sam", "Sam Staff", "DIRECT", "Ada Student", "Thanks! Which venue was it again?", 900},
    {"demo-chat-maths", "Mathematics", "SPACE", "Bola Ade",
     "Prevent mistakes: show every step of the working.", 1300},
    {"demo-chat-bio", "Biology 101", "SPACE", "Chidi Okafor",
     "Osmosis revision notes are in the shared folder.", 2000},
    {"demo-chat-maths", "Mathematics", "SPACE", "Ngozi Eze",
     "The exam venue is the main hall, row by surname.", 2900},
};
constexpr int kSearchPage = 5;

QStringList demoTerms(const QString& text)
{
    QStringList words;
    QString word;
    const QString lower = text.toLower() + QLatin1Char(' ');
    for (const QChar ch : lower) {
        if (ch.isLetterOrNumber()) {
            word += ch;
            continue;
        }
        if (word.size() >= 2 && !words.contains(word)) words << word;
        word.clear();
    }
    return words;
}

bool demoMatches(const QString& body, const QStringList& terms)
{
    const QStringList words = demoTerms(body);
    for (const QString& term : terms) {
        bool found = false;
        for (const QString& word : words)
            if (word.startsWith(term)) found = true;
        if (!found) return false;
    }
    return true;
}

void installSearchDemo(FakeService& service)
{
    // Each account searches the conversations it reads: the staff account only its direct one
    // with the student, the tutor none of these.
    const FakeService* where = &service;
    const auto reads = [where](const FakeRequest& r, const DemoSearchLine& line) {
        switch (demoAccountKindOf(*where, r)) {
        case DemoAccount::staff:
            return QLatin1String(line.kind) == QLatin1String("DIRECT");
        case DemoAccount::tutor:
            return false;
        case DemoAccount::student:
        case DemoAccount::nobody:
            break;
        }
        return true;
    };
    service.route("GET", "/api/v1/chat/search", [reads](const FakeRequest& r) {
        const QStringList terms = demoTerms(QString::fromStdString(r.queryValue("q")));
        const QString channel = QString::fromStdString(r.queryValue("channelId"));
        const int total = int(std::size(kSearchLines));
        const int before = r.hasQuery("before") ? std::stoi(r.queryValue("before")) : total + 1;
        QJsonArray hits;
        int lastCursor = 0;
        bool more = false;
        for (int i = 0; i < total; ++i) {
            const DemoSearchLine& line = kSearchLines[i];
            const int cursor = total - i; // older lines have smaller cursors
            if (cursor >= before) continue;
            if (!channel.isEmpty() && channel != QLatin1String(line.channelId)) continue;
            if (!reads(r, line)) continue;
            if (terms.isEmpty() || !demoMatches(QString::fromUtf8(line.body), terms)) continue;
            if (hits.size() == kSearchPage) {
                more = true;
                break;
            }
            hits.append(QJsonObject{{"messageId", QStringLiteral("demo-hit-%1").arg(cursor)}, {"seq", cursor},
                                     {"channelId", line.channelId}, {"channelKind", line.kind},
                                     {"channelTitle", line.channelTitle}, {"authorName", line.author},
                                     {"createdAt", isoAt(line.minutesAgo)}, {"excerpt", line.body}});
            lastCursor = cursor;
        }
        QJsonObject page{{"hits", hits}};
        if (more) page.insert("nextBefore", lastCursor);
        return FakeResponse::json(200, page);
    });
}

// ---- chat settings and the change log

struct DemoSettingsState
{
    std::mutex mutex;
    std::map<std::string, QJsonObject> settings; // by space id
    std::map<std::string, QJsonArray> changes;   // by space id, newest first
};

QJsonArray demoChangeLog()
{
    struct Entry
    {
        const char* field;
        const char* value;
        const char* by;
    };
    const Entry entries[] = {
        {"quietStart", "22:00", "Sam Staff"},   {"quietEnd", "06:30", "Sam Staff"},
        {"slowModeSeconds", "30", "Sam Staff"}, {"posting", "MODERATORS_ONLY", "Bola Ade"},
        {"posting", "EVERYONE", "Bola Ade"},    {"quietTimezone", "Africa/Lagos", ""},
        {"slowModeSeconds", "0", "Sam Staff"},  {"posting", "NOBODY", "Sam Staff"},
        {"quietEnd", "", "Chidi Okafor"},       {"slowModeSeconds", "300", "Chidi Okafor"},
    };
    QJsonArray log;
    for (int n = 0; n < 25; ++n) {
        const Entry& e = entries[n % int(std::size(entries))];
        QJsonObject change{{"field", e.field}, {"newValue", e.value}, {"at", isoAt(60 * 24 * n + 45)}};
        if (*e.by) change.insert("byName", e.by);
        log.append(change);
    }
    return log;
}

void installSettingsDemo(FakeService& service)
{
    auto state = std::make_shared<DemoSettingsState>();
    state->settings["demo-vask-1"] = QJsonObject{{"chatEnabled", true},
                                                 {"oversight", false},
                                                 {"canManage", true},
                                                 {"oversightAllowed", true},
                                                 {"canSetOversight", true},
                                                 {"imagesEnabled", true},
                                                 {"control", QJsonObject{{"posting", "EVERYONE"},
                                                                         {"slowModeSeconds", 30},
                                                                         {"quietStart", chatQuietStart()},
                                                                         {"quietEnd", chatQuietEnd()},
                                                                         {"quietTimezone", "Africa/Lagos"}}}};
    state->settings["demo-group-1"] =
        QJsonObject{{"chatEnabled", true},      {"oversight", true},       {"canManage", false},
                    {"oversightAllowed", true}, {"canSetOversight", true}, {"imagesEnabled", false}};
    state->changes["demo-vask-1"] = demoChangeLog();
    FakeService* where = &service;
    service.route("GET", "/api/v1/chat/spaces/:spaceId/settings", [state, where](const FakeRequest& r) {
        // The class's staff manage its chat; the student reads the settings only.
        const bool student = demoAccountKindOf(*where, r) == DemoAccount::student;
        std::lock_guard lock(state->mutex);
        const auto found = state->settings.find(r.pathParam("spaceId"));
        if (found == state->settings.end())
            return FakeResponse::error(404, "NOT_FOUND", "This space has no chat.");
        QJsonObject settings = found->second;
        if (student) {
            settings.insert("canManage", false);
            settings.insert("canSetOversight", false);
        }
        return FakeResponse::json(200, settings);
    });
    service.route("PUT", "/api/v1/chat/spaces/:spaceId/settings", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const auto found = state->settings.find(r.pathParam("spaceId"));
        if (found == state->settings.end())
            return FakeResponse::error(404, "NOT_FOUND", "This space has no chat.");
        QJsonObject& settings = found->second;
        const QJsonObject body = r.json.object();
        QJsonObject control = settings.value("control").toObject();
        for (auto it = body.begin(); it != body.end(); ++it) {
            const QString key = it.key();
            if (key == "chatEnabled" || key == "oversight" || key == "imagesEnabled") {
                if (key == "oversight" && !settings.value("canSetOversight").toBool())
                    return FakeResponse::error(403, "FORBIDDEN",
                                               "Only your institution can change oversight.");
                settings.insert(key, it.value());
                continue;
            }
            if (!settings.value("canManage").toBool())
                return FakeResponse::error(403, "FORBIDDEN", "Only the Vask's managers can change its chat.");
            control.insert(key, it.value());
            QJsonObject change{{"field", key},
                               {"newValue", it.value().isDouble() ? QString::number(it.value().toInt())
                                                                  : it.value().toString()},
                               {"byName", "Ada Student"},
                               {"at", isoAt(0)}};
            QJsonArray& log = state->changes[r.pathParam("spaceId")];
            log.insert(0, change);
        }
        if (!control.isEmpty()) settings.insert("control", control);
        return FakeResponse::json(200, settings);
    });
    service.route("GET", "/api/v1/chat/spaces/:spaceId/settings/changes", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const QJsonArray& log = state->changes[r.pathParam("spaceId")];
        const int page = r.hasQuery("page") ? std::stoi(r.queryValue("page")) : 0;
        const int size = r.hasQuery("size") ? std::stoi(r.queryValue("size")) : 20;
        QJsonArray items;
        for (int i = page * size; i < log.size() && i < (page + 1) * size; ++i)
            items.append(log.at(i));
        const int pages = int((log.size() + size - 1) / size);
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", page},
                                                   {"size", size},
                                                   {"totalElements", int(log.size())},
                                                   {"totalPages", pages}});
    });
}

// ---- reported messages

struct DemoReportsState
{
    std::mutex mutex;
    std::vector<QJsonObject> pending;          // in queue order
    std::map<std::string, QJsonObject> hidden; // the withheld messages, by report id
};

// A reported message, written by the person the report is about.
QJsonObject demoMessage(const QString& id, const char* author, const QString& body, bool deleted = false)
{
    return QJsonObject{{"id", id},     {"seq", 40},          {"authorName", author},
                       {"body", body}, {"deleted", deleted}, {"createdAt", isoAt(120)}};
}

void seedReports(DemoReportsState& state)
{
    state.pending = {
        QJsonObject{{"id", "demo-report-1"},
                    {"status", "PENDING"},
                    {"reason", "SPAM"},
                    {"comment", "Posted the same link five times in a row."},
                    {"kind", "SPACE"},
                    {"spaceId", "demo-vask-1"},
                    {"spaceName", "Biology 101"},
                    {"authorId", "user-chidi"},
                    {"authorName", "Chidi Okafor"},
                    {"message", demoMessage("demo-rm-1", "Chidi Okafor",
                                            "Free answers for every test here: quill-answers.example")},
                    {"createdAt", isoAt(50)}},
        QJsonObject{{"id", "demo-report-2"},
                    {"status", "PENDING"},
                    {"reason", "HARASSMENT"},
                    {"kind", "SPACE"},
                    {"spaceName", "Mathematics"},
                    {"authorName", "Bola Ade"},
                    {"authorAlias", demo::bolaNickname},
                    {"message", demoMessage("demo-rm-2", "Bola Ade",
                                            "Sorry, that came out wrong. Let's talk about it after class.")},
                    {"bodyWhenReported", "Nobody asked you, stop posting."},
                    {"edits",
                     QJsonArray{QJsonObject{{"previousBody", "Nobody asked you, stop posting."},
                                            {"editedAt", isoAt(100)}},
                                QJsonObject{{"previousBody", "Nobody asked you."}, {"editedAt", isoAt(90)}}}},
                    {"createdAt", isoAt(110)}},
        QJsonObject{
            {"id", "demo-report-3"},
            {"status", "PENDING"},
            {"reason", "BULLYING"},
            {"comment", "They keep making fun of my answers."},
            {"kind", "SPACE"},
            {"spaceName", "Biology 101"},
            {"authorName", "Ngozi Eze"},
            {"message", demoMessage("demo-rm-3", "Ngozi Eze", "Only a fool would answer that.", true)},
            {"createdAt", isoAt(200)}},
        QJsonObject{{"id", "demo-report-4"},
                    {"status", "PENDING"},
                    {"reason", "HARASSMENT"},
                    {"comment", "This came after I said no."},
                    {"kind", "DIRECT"},
                    {"authorName", "Chidi Okafor"},
                    {"createdAt", isoAt(300)}},
        // In the Mathematics group's chat, about one of the students who write there.
        QJsonObject{{"id", "demo-report-5"},
                    {"status", "PENDING"},
                    {"reason", "SELF_PROMOTION"},
                    {"kind", "SPACE"},
                    {"spaceId", demo::mathsGroup.id},
                    {"spaceName", demo::mathsGroup.title},
                    {"authorId", demo::amaka.id},
                    {"authorName", demo::amaka.name},
                    {"message", demoMessage("demo-rm-5", demo::amaka.name,
                                            "Join my paid revision course, link in my profile!")},
                    {"createdAt", isoAt(400)}},
    };
    QJsonObject full = state.pending[3];
    full.insert("message", demoMessage("demo-rm-4", "Chidi Okafor",
                                       "Send me your test answers tonight or I tell everyone."));
    state.hidden["demo-report-4"] = full;
}

void installReportsDemo(FakeService& service)
{
    auto state = std::make_shared<DemoReportsState>();
    seedReports(*state);
    service.route("GET", "/api/v1/chat/moderation/reports", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const int page = r.hasQuery("page") ? std::stoi(r.queryValue("page")) : 0;
        const int size = r.hasQuery("size") ? std::max(1, std::stoi(r.queryValue("size"))) : 20;
        QJsonArray items;
        for (int i = page * size; i < int(state->pending.size()) && i < (page + 1) * size; ++i)
            items.append(state->pending[std::size_t(i)]);
        const int total = int(state->pending.size());
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", page},
                                                   {"size", size},
                                                   {"totalElements", total},
                                                   {"totalPages", (total + size - 1) / size}});
    });
    service.route("GET", "/api/v1/chat/moderation/reports/:reportId", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const auto hidden = state->hidden.find(r.pathParam("reportId"));
        if (hidden != state->hidden.end()) return FakeResponse::json(200, hidden->second);
        for (const auto& report : state->pending)
            if (report.value("id").toString().toStdString() == r.pathParam("reportId"))
                return FakeResponse::json(200, report);
        return FakeResponse::error(404, "NOT_FOUND", "This report is gone.");
    });
    service.route(
        "POST", "/api/v1/chat/moderation/reports/:reportId/decision", [state](const FakeRequest& r) {
            std::lock_guard lock(state->mutex);
            for (auto it = state->pending.begin(); it != state->pending.end(); ++it) {
                if (it->value("id").toString().toStdString() != r.pathParam("reportId")) continue;
                QJsonObject decided = *it;
                decided.insert("status", r.json.object().value("action").toString() == "DISMISS"
                                             ? "DISMISSED"
                                             : "ACTIONED");
                state->pending.erase(it);
                return FakeResponse::json(200, decided);
            }
            return FakeResponse::error(409, "ALREADY_DECIDED", "This report has already been decided.");
        });
}

// ---- reported names and pictures

struct DemoProfileReportsState
{
    std::mutex mutex;
    std::vector<QJsonObject> reports;
};

void seedProfileReports(DemoProfileReportsState& state)
{
    const char* const names[] = {"Chidi Okafor", "Bola Ade", "Ngozi Eze", "Ada Student", "Sam Staff"};
    const char* const nicknames[] = {"TheKing", "", "Lab Rat", "", "Boss"};
    const char* const reasons[] = {"INAPPROPRIATE", "HARASSMENT", "SPAM", "OTHER", "BULLYING"};
    const char* const aspects[] = {"NICKNAME", "AVATAR", "NICKNAME", "NAME", "AVATAR"};
    for (int n = 0; n < 23; ++n) {
        const int k = n % 5;
        QJsonObject report{
            {"id", QStringLiteral("demo-name-%1").arg(n + 1)}, {"status", "PENDING"}, {"aspect", aspects[k]},
             {"reason", reasons[k]}, {"createdAt", isoAt(35 + 97 * n)},
             {"subject",
              QJsonObject{{"userId", QStringLiteral("demo-u%1").arg(k)}, {"displayName", names[k]},
                           {"alias", *nicknames[k] ? QJsonValue(nicknames[k]) : QJsonValue()}}},
              {"nicknameWhenReported", nicknames[k]}};
        if (k != 3) report.insert("spaceName", k % 2 ? "Mathematics" : "Biology 101");
        if (k == 0) report.insert("comment", "Not a name you use in class.");
        state.reports.push_back(report);
    }
    auto decided = [](const char* id, const char* status, const char* decision, const char* nickname,
                      const QString& until) {
        QJsonObject report{{"id", id},
                           {"status", status},
                           {"aspect", *nickname ? "NICKNAME" : "AVATAR"},
                           {"reason", "INAPPROPRIATE"},
                           {"spaceName", "Biology 101"},
                           {"createdAt", isoAt(3000)},
                           {"subject", QJsonObject{{"displayName", "Chidi Okafor"}}},
                           {"nicknameWhenReported", nickname}};
        if (*decision) report.insert("decision", decision);
        if (!until.isEmpty()) report.insert("lockedUntil", until);
        return report;
    };
    state.reports.push_back(decided("demo-name-a1", "ACTIONED", "RESET_NICKNAME", "Prof X",
                                    isoAt(-3 * 24 * 60))); // locked for three more days
    state.reports.push_back(decided("demo-name-a2", "ACTIONED", "RESET_NICKNAME", "Dr Evil", {}));
    state.reports.push_back(decided("demo-name-a3", "ACTIONED", "REMOVE_PICTURE", "", {}));
    state.reports.push_back(decided("demo-name-d1", "DISMISSED", "DISMISS", "Bookworm", ""));
    state.reports.push_back(decided("demo-name-d2", "DISMISSED", "", "Night Owl", ""));
}

void installProfileReportsDemo(FakeService& service)
{
    auto state = std::make_shared<DemoProfileReportsState>();
    seedProfileReports(*state);
    service.route("GET", "/api/v1/moderation/profile-reports", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const std::string status = r.hasQuery("status") ? r.queryValue("status") : "PENDING";
        const int page = r.hasQuery("page") ? std::stoi(r.queryValue("page")) : 0;
        const int size = r.hasQuery("size") ? std::max(1, std::stoi(r.queryValue("size"))) : 20;
        std::vector<QJsonObject> matching;
        for (const auto& report : state->reports)
            if (report.value("status").toString().toStdString() == status) matching.push_back(report);
        QJsonArray items;
        for (int i = page * size; i < int(matching.size()) && i < (page + 1) * size; ++i)
            items.append(matching[std::size_t(i)]);
        const int total = int(matching.size());
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", page},
                                                   {"size", size},
                                                   {"totalElements", total},
                                                   {"totalPages", (total + size - 1) / size}});
    });
    service.route(
        "POST", "/api/v1/moderation/profile-reports/:reportId/decision", [state](const FakeRequest& r) {
            std::lock_guard lock(state->mutex);
            for (auto& report : state->reports) {
                if (report.value("id").toString().toStdString() != r.pathParam("reportId")) continue;
                if (report.value("status").toString() != "PENDING")
                    return FakeResponse::error(409, "ALREADY_DECIDED",
                                               "This report has already been decided.");
                const QJsonObject body = r.json.object();
                const QString action = body.value("action").toString();
                report.insert("status", action == "DISMISS" ? "DISMISSED" : "ACTIONED");
                report.insert("decision", action);
                report.insert("decidedAt", isoAt(0));
                if (action == "RESET_NICKNAME")
                    report.insert("lockedUntil", isoAt(-60 * 24 * body.value("lockDays").toInt(30)));
                return FakeResponse::json(200, report);
            }
            return FakeResponse::error(404, "NOT_FOUND", "This report is no longer yours to decide.");
        });
}

} // namespace

void installChatModerationDemo(FakeService& service)
{
    installPolicyDemo(service);
    installSearchDemo(service);
    installSettingsDemo(service);
    installReportsDemo(service);
    installProfileReportsDemo(service);
    // The reported messages are the tutors' and the staff's to review, the reported names the
    // staff's: a demo account without the role is refused them.
    refuseDemoAccountsWithout(
        service,
        {{"GET", "/api/v1/chat/moderation/reports"}, {"GET", "/api/v1/chat/moderation/reports/:reportId"}},
        {"TUTOR", "ADMIN"});
    refuseDemoAccountsWithout(service, {{"GET", "/api/v1/moderation/profile-reports"}}, {"ADMIN"});
    refuseDemoAccountsWithout(service, {{"PUT", "/api/v1/chat/spaces/:spaceId/settings"}},
                              {"TUTOR", "ADMIN"});
}

} // namespace qm::test
