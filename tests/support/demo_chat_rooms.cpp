// Demo chat, the conversation's own cases: in Biology 101 replies, mentions, links, @tutor,
// forwarded, edited and removed messages, each receipt, shared questions in each state and a
// second poll; the other classes show each chat control and standing (announcements, quiet
// hours in Africa/Lagos, paused, muted, suspended, moderator, archived, oversight with 150
// unread, a class whose channel opens on demand); and the routes of every message action,
// polls (votes answer the whole poll) and question cards.
#include "demo_chat_state.h"
#include "demo_learning.h"
#include "demo_time.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <iterator>

namespace qm::test {

namespace {

const DemoPerson& person(int index) { return kPeople[std::size_t(index)]; }

QJsonObject roomMember(int index)
{
    return QJsonObject{{"userId", person(index).id}, {"name", person(index).name}};
}

QJsonObject replyPreview(const QJsonObject& to)
{
    return QJsonObject{{"id", to.value("id")},
                       {"authorName", to.value("authorName")},
                       {"excerpt", to.value("body").toString().left(160)},
                       {"deleted", false},
                       {"hidden", false}};
}

void put(DemoChannel& channel, const QJsonObject& message) { channel.messages.back().json = message; }

// The people who voted in a poll: everyone named under any of its options, once each.
int votersOf(const QJsonArray& options)
{
    QSet<QString> voters;
    for (const auto& o : options)
        for (const auto& v : o.toObject().value("voters").toArray())
            voters.insert(v.toObject().value("userId").toString());
    return int(voters.size());
}

// The members who may vote in a poll of the channel: in Biology 101's chat its students, in any
// other the people who write there.
int electorateOf(const DemoChannel& channel)
{
    if (channel.spaceId == demo::biologyClass.id) return int(demo::biologyRoster().size());
    return int(kPeople.size());
}

QJsonObject pollOf(const std::string& messageId, const QString& question, bool multiple, bool anonymous,
                   const QJsonArray& summaryOptions, int electorate)
{
    QJsonArray options;
    for (const auto& o : summaryOptions) {
        QJsonObject option = o.toObject();
        option.insert("votes", 0);
        option.insert("voters", QJsonArray{});
        options.append(option);
    }
    return QJsonObject{{"messageId", QString::fromStdString(messageId)},
                       {"question", question},
                       {"multipleChoice", multiple},
                       {"anonymous", anonymous},
                       {"status", "OPEN"},
                       {"electorateSize", electorate},
                       {"votersCount", 0},
                       {"resultsVisible", false},
                       {"canVote", true},
                       {"canClose", false},
                       {"myOptionIds", QJsonArray{}},
                       {"options", options}};
}

// The poll with the voters of each option, given as their places in Biology 101's roster.
QJsonObject withVoters(QJsonObject poll, const std::map<QString, std::vector<int>>& chosen)
{
    QJsonArray options;
    for (const auto& o : poll.value("options").toArray()) {
        QJsonObject option = o.toObject();
        QJsonArray voters;
        if (const auto found = chosen.find(option.value("id").toString()); found != chosen.end())
            for (int place : found->second) {
                const demo::DemoPerson& who = demo::biologyRoster().at(std::size_t(place));
                voters.append(QJsonObject{{"userId", who.id}, {"name", who.name}});
            }
        option.insert("voters", voters);
        option.insert("votes", voters.size());
        options.append(option);
    }
    poll.insert("options", options);
    poll.insert("votersCount", votersOf(options));
    return poll;
}

void addRoom(DemoChatState& state, const char* id, const char* space, const char* title, int unread,
             QJsonObject extra, int offset, unsigned members = kChatOfStudent)
{
    DemoChannel room{id, "SPACE", space, title, unread, {}, std::move(extra), members};
    state.channels.push_back(std::move(room));
    DemoChannel& added = state.channels.back();
    const char* lines[] = {"Welcome to the class chat!",
                           "Thanks, glad to be here.",
                           "The first worksheet is in the library.",
                           "Is there homework this week?",
                           "Yes: questions 1 to 5 on page 12.",
                           "See you on Monday."};
    for (int n = 0; n < 6; ++n)
        newMessage(state, added, person((n + offset) % 5), QString::fromUtf8(lines[n]),
                   (6 - n) * 45 + offset * 7);
}

QJsonObject control(const char* posting, int slow, const char* start = nullptr, const char* end = nullptr)
{
    QJsonObject c{{"posting", posting}, {"slowModeSeconds", slow}, {"quietTimezone", "Africa/Lagos"}};
    if (start) c.insert("quietStart", start);
    if (end) c.insert("quietEnd", end);
    return c;
}

QJsonObject* findMessage(DemoChatState& state, const std::string& id, DemoChannel** channel = nullptr)
{
    for (auto& c : state.channels)
        for (auto& m : c.messages)
            if (m.json.value("id").toString().toStdString() == id) {
                if (channel) *channel = &c;
                return &m.json;
            }
    return nullptr;
}

std::string event(const QString& type, const QJsonObject& message)
{
    return QJsonDocument(QJsonObject{{"type", type}, {"message", message}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

} // namespace

void seedRooms(DemoChatState& state)
{
    // The first poll (seeded before) gets its whole form: ten of the class chose a day.
    for (auto& c : state.channels)
        for (auto& m : c.messages)
            if (m.json.contains("poll")) {
                const std::string id = m.json.value("id").toString().toStdString();
                state.polls[id] = withVoters(
                    pollOf(id, m.json.value("body").toString(), false, false,
                           m.json.value("poll").toObject().value("options").toArray(), electorateOf(c)),
                    {{"opt-wed", {1, 5, 7}}, {"opt-thu", {3, 8}}, {"opt-sat", {2, 4, 6, 9, 10}}});
                state.polls[id].insert("resultsVisible", true);
            }

    DemoChannel& bio = state.channels[0];
    const QString quietStart = chatQuietStart();
    const QString quietEnd = chatQuietEnd();
    // Bola Ade coordinates Biology 101: the student's "@admin" is a plain message here.
    bio.extra = QJsonObject{{"canTagAdmin", false},
                            {"control", control("EVERYONE", 30, quietStart.toLatin1().constData(),
                                                quietEnd.toLatin1().constData())},
                            {"standing", QJsonObject{}}};
    QJsonObject link =
        newMessage(state, bio, person(2),
                   "This explains membranes well: https://www.nature.com/scitable/topicpage/cell-membranes "
                   "(see the diagram).",
                   10);
    link.insert("audience", "OPEN");
    put(bio, link);
    QJsonObject thanks = newMessage(state, bio, person(0), "Thanks @Bola Ade! I'll read it tonight.", 9);
    thanks.insert("mentioned", QJsonArray{roomMember(2)});
    thanks.insert("mentions", QJsonArray{person(2).id});
    put(bio, thanks);
    QJsonObject ask = newMessage(state, bio, person(3), "@tutor can you check my answer to question 3?", 8);
    ask.insert("replyTo", replyPreview(link));
    ask.insert("replyToId", link.value("id"));
    ask.insert("audience", "OPEN");
    put(bio, ask);
    QJsonObject forwarded = newMessage(state, bio, person(1), "The lab is moved to room 4B on Thursday.", 7);
    forwarded.insert("forwarded", true);
    put(bio, forwarded);
    QJsonObject edited = newMessage(state, bio, person(0), "I fixed the labels on my diagram.", 6);
    edited.insert("editedAt", isoAt(5));
    edited.insert("receipt", "DELIVERED");
    put(bio, edited);
    QJsonObject removed = newMessage(state, bio, person(4), "", 5);
    removed.insert("deleted", true);
    removed.remove("body");
    put(bio, removed);
    QJsonObject sent = newMessage(state, bio, person(0), "See you all at the session!", 4);
    sent.insert("receipt", "SENT");
    sent.insert("replyTo", replyPreview(forwarded));
    put(bio, sent);
    struct Shared
    {
        const char* testId;
        const char* title;
        const char* body;
        const char* reason; // nullptr: available
    };
    // The first is the opening question of the Cell structure quiz, as the quiz asks it; the
    // second is of Cells and energy, which the student has not handed in yet.
    const Shared shared[] = {
        {demo::cellStructureTest.id, demo::cellStructureTest.title, "Can someone explain this one?", nullptr},
        {demo::cellsTest.id, demo::cellsTest.title, "", "TAKE_TEST_FIRST"},
        {"demo-test-old", "Old revision test", "Is this still on the syllabus?", "REMOVED"}};
    for (int i = 0; i < 3; ++i) {
        QJsonObject m = newMessage(state, bio, person(2 + i), QString::fromUtf8(shared[i].body), 3 - i);
        if (m.value("body").toString().isEmpty()) m.remove("body");
        m.insert("sharedQuestion", QJsonObject{{"testId", shared[i].testId}, {"testTitle", shared[i].title}});
        put(bio, m);
        QJsonObject card{{"available", shared[i].reason == nullptr}, {"testTitle", shared[i].title}};
        if (shared[i].reason) {
            card.insert("reason", shared[i].reason);
        } else {
            const demo::DemoChoiceQuestion& respiration = demo::respirationQuestion;
            QJsonArray options;
            for (int o = 0; o < int(std::size(respiration.options)); ++o)
                options.append(
                    QJsonObject{{"label", demo::demoOptionLetter(o)}, {"body", respiration.options[o]}});
            card.insert("referenceCode", "BIO-Q1");
            card.insert("stem", respiration.stem);
            card.insert("options", options);
        }
        state.questionCards[m.value("id").toString().toStdString()] = card;
    }
    QJsonObject poll = newMessage(state, bio, person(1), "Which topics should the revision cover?", 1);
    const QJsonArray topics{QJsonObject{{"id", "opt-cells"}, {"label", "Cells"}},
                            QJsonObject{{"id", "opt-genetics"}, {"label", "Genetics"}},
                            QJsonObject{{"id", "opt-ecology"}, {"label", "Ecology"}}};
    poll.insert("poll", QJsonObject{{"multipleChoice", true}, {"anonymous", true}, {"options", topics}});
    put(bio, poll);
    const std::string pollId = poll.value("id").toString().toStdString();
    // Nine of the class voted before the student opens the chat, some for more than one topic.
    state.polls[pollId] = withVoters(
        pollOf(pollId, poll.value("body").toString(), true, true, topics, electorateOf(bio)),
        {{"opt-cells", {1, 2, 11, 12, 13}}, {"opt-genetics", {1, 3, 14, 15}}, {"opt-ecology", {16}}});

    // Mathematics: announcements only.
    state.channels[1].extra =
        QJsonObject{{"control", control("MODERATORS_ONLY", 0)}, {"standing", QJsonObject{}}};

    // Study groups of the student's Vasks tab, each chat open at other hours or paused.
    addRoom(state, "demo-chat-night", "demo-space-course-01", "Literature revision", 0,
            QJsonObject{{"control", control("EVERYONE", 0, "00:00", "23:59")}, {"standing", QJsonObject{}}},
            1);
    addRoom(state, "demo-chat-art", "demo-space-course-29", "Visual arts revision", 0,
            QJsonObject{{"control", control("NOBODY", 0)}, {"standing", QJsonObject{}}}, 2);
    addRoom(state, "demo-chat-history", "demo-space-class-4", "SS1 History", 2,
            QJsonObject{{"control", control("EVERYONE", 0)},
                        {"standing", QJsonObject{{"muted", true},
                                                 {"mutedUntil", isoAt(-24 * 60)},
                                                 {"muteActionId", "demo-act-1"}}}},
            3);
    addRoom(state, "demo-chat-drama", "demo-space-course-02", "Further maths revision", 0,
            QJsonObject{{"control", control("EVERYONE", 0)}, {"standing", QJsonObject{{"suspended", true}}}},
            4);
    // The tutor moderates the chat of the study group it tutors and, with the staff account,
    // oversees SS3 Geography's.
    addRoom(state, "demo-chat-crew", "grp-peer-seated", "Chemistry study hall", 0,
            QJsonObject{{"control", control("MODERATORS_ONLY", 0)},
                        {"standing", QJsonObject{{"moderator", true}}}},
            0, kChatOfTutor);
    addRoom(
        state, "demo-chat-geo", "demo-space-class-3", "SS3 Geography", 150,
        QJsonObject{{"oversight", true}, {"control", control("EVERYONE", 0)}, {"standing", QJsonObject{}}}, 1,
        kChatOfTutor | kChatOfStaff);
    addRoom(state, "demo-chat-chem", demo::chemistryArchive.id, demo::chemistryArchive.title, 0,
            QJsonObject{{"archived", true}, {"control", control("EVERYONE", 0)}, {"standing", QJsonObject{}}},
            2);
    // Physics SS2's chat, which the student coordinates: her "@admin" goes to the Quillmere team,
    // and her alerts were raised here (the answers posted in it are hidden since).
    state.channels.push_back(DemoChannel{
        "demo-chat-phy",
        "SPACE",
        demo::physicsClass.id,
        demo::physicsClass.title,
        0,
        {},
        QJsonObject{{"canTagAdmin", true}, {"control", control("EVERYONE", 0)}, {"standing", QJsonObject{}}},
        kChatOfStudent});
    {
        DemoChannel& physics = state.channels.back();
        const auto& roster = demo::physicsRoster();
        const auto classmate = [&roster](std::size_t n) {
            return DemoPerson{roster.at(n).id, roster.at(n).name};
        };
        newMessage(state, physics, classmate(3), "Has anyone started the kinematics worksheet?", 9 * 60);
        newMessage(state, physics, classmate(0), "Yes, question 4 needs the equations of motion.",
                   9 * 60 - 20);
        newMessage(state, physics, classmate(6),
                   "Please keep the answers to Kinematics check out of this chat.", 4 * 60);
        newMessage(state, physics, classmate(2), "Lab coats on Friday, remember.", 2 * 60);
    }
    // A class whose chat is switched on but has no channel yet: it opens on demand.
    state.channels.push_back(
        DemoChannel{"", "SPACE", "space-pc-algebra", "Algebra crash course", 0, {}, {}, kChatOfStudent});
}

void installChatRoomRoutes(FakeService& service, std::shared_ptr<DemoChatState> state)
{
    FakeService* live = &service;
    service.route("GET", "/api/v1/chat/messages/:messageId/poll", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const auto found = state->polls.find(r.pathParam("messageId"));
        if (found == state->polls.end()) return FakeResponse::error(404, "POLL_NOT_FOUND", "No such poll.");
        return FakeResponse::json(200, found->second);
    });
    service.route("PUT", "/api/v1/chat/messages/:messageId/poll/vote", [state, live](const FakeRequest& r) {
        QJsonObject answer;
        {
            std::lock_guard lock(state->mutex);
            const auto found = state->polls.find(r.pathParam("messageId"));
            if (found == state->polls.end())
                return FakeResponse::error(404, "POLL_NOT_FOUND", "No such poll.");
            QJsonObject& poll = found->second;
            if (poll.value("status").toString() == "CLOSED")
                return FakeResponse::error(409, "POLL_CLOSED", "This poll is closed.");
            const QJsonArray chosen = r.json.object().value("optionIds").toArray();
            QJsonArray options;
            for (const auto& o : poll.value("options").toArray()) {
                QJsonObject option = o.toObject();
                QJsonArray voters;
                for (const auto& v : option.value("voters").toArray())
                    if (v.toObject().value("userId").toString() != kStudent) voters.append(v);
                if (chosen.contains(option.value("id"))) voters.append(roomMember(0));
                option.insert("voters", voters);
                option.insert("votes", voters.size());
                options.append(option);
            }
            poll.insert("options", options);
            poll.insert("myOptionIds", chosen);
            poll.insert("votersCount", votersOf(options));
            poll.insert("resultsVisible", !chosen.isEmpty());
            answer = poll;
        }
        live->pushEvent("poll", R"({"type":"poll","messageId":")" + r.pathParam("messageId") + "\"}");
        return FakeResponse::json(200, answer);
    });
    service.route("POST", "/api/v1/chat/messages/:messageId/poll/close", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const auto found = state->polls.find(r.pathParam("messageId"));
        if (found == state->polls.end()) return FakeResponse::error(404, "POLL_NOT_FOUND", "No such poll.");
        found->second.insert("status", "CLOSED");
        found->second.insert("resultsVisible", true);
        found->second.insert("canClose", false);
        found->second.insert("canVote", false);
        return FakeResponse::json(200, found->second);
    });
    service.route("POST", "/api/v1/chat/channels/:channelId/polls", [state, live](const FakeRequest& r) {
        const QJsonObject body = r.json.object();
        QJsonObject message;
        {
            std::lock_guard lock(state->mutex);
            DemoChannel* channel = state->find(r.pathParam("channelId"));
            if (!channel) return FakeResponse::error(404, "CHANNEL_NOT_FOUND", "No such conversation.");
            const std::string clientId = body.value("clientMessageId").toString().toStdString();
            if (auto seen = state->byClientId.find(clientId);
                !clientId.empty() && seen != state->byClientId.end())
                return FakeResponse::json(200, seen->second);
            QJsonArray options;
            int n = 0;
            for (const auto& o : body.value("options").toArray())
                options.append(QJsonObject{{"id", QString("opt-%1").arg(++n)}, {"label", o.toString()}});
            message = newMessage(*state, *channel, person(0), body.value("question").toString(), 0);
            QJsonObject summary{{"multipleChoice", body.value("multipleChoice").toBool()},
                                {"anonymous", body.value("anonymous").toBool()},
                                {"options", options}};
            if (body.contains("closesAt")) summary.insert("closesAt", body.value("closesAt"));
            message.insert("poll", summary);
            put(*channel, message);
            const std::string id = message.value("id").toString().toStdString();
            state->polls[id] =
                pollOf(id, body.value("question").toString(), body.value("multipleChoice").toBool(),
                       body.value("anonymous").toBool(), options, electorateOf(*channel));
            state->polls[id].insert("canClose", true);
            if (!clientId.empty()) state->byClientId[clientId] = message;
        }
        live->pushEvent("message", event("message", message));
        return FakeResponse::json(200, message);
    });
    service.route("GET", "/api/v1/chat/messages/:messageId/question", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const auto found = state->questionCards.find(r.pathParam("messageId"));
        if (found == state->questionCards.end())
            return FakeResponse::error(404, "NOT_FOUND", "No such question.");
        return FakeResponse::json(200, found->second);
    });
    service.route("PUT", "/api/v1/chat/messages/:messageId", [state, live](const FakeRequest& r) {
        QJsonObject message;
        {
            std::lock_guard lock(state->mutex);
            QJsonObject* found = findMessage(*state, r.pathParam("messageId"));
            if (!found) return FakeResponse::error(404, "NOT_FOUND", "No such message.");
            found->insert("body", r.json.object().value("body"));
            found->insert("editedAt", isoAt(0));
            message = *found;
        }
        live->pushEvent("edited", event("edited", message));
        return FakeResponse::json(200, message);
    });
    service.route("DELETE", "/api/v1/chat/messages/:messageId", [state, live](const FakeRequest& r) {
        QJsonObject message;
        {
            std::lock_guard lock(state->mutex);
            QJsonObject* found = findMessage(*state, r.pathParam("messageId"));
            if (!found) return FakeResponse::error(404, "NOT_FOUND", "No such message.");
            found->insert("deleted", true);
            found->remove("body");
            message = *found;
        }
        live->pushEvent("removed", event("removed", message));
        return FakeResponse::noContent();
    });
    service.route("POST", "/api/v1/chat/messages/:messageId/reports", [](const FakeRequest& r) {
        return FakeResponse::json(200,
                                  QJsonObject{{"id", "demo-report-new"},
                                              {"messageId", QString::fromStdString(r.pathParam("messageId"))},
                                              {"status", "PENDING"}});
    });
    service.route("POST", "/api/v1/chat/blocks",
                  [](const FakeRequest&) { return FakeResponse::noContent(); });
    service.route("POST", "/api/v1/chat/direct", [state](const FakeRequest& r) {
        const std::string userId = r.json.object().value("userId").toString().toStdString();
        std::lock_guard lock(state->mutex);
        if (userId == kSam.id) return FakeResponse::json(200, QJsonObject{{"channelId", "demo-chat-sam"}});
        const std::string id = "demo-chat-direct-" + userId;
        if (!state->find(id)) {
            std::string name = userId;
            for (const auto& p : kPeople)
                if (userId == p.id) name = p.name;
            state->channels.push_back(DemoChannel{id, "DIRECT", "", name, 0, {}, {}});
        }
        return FakeResponse::json(200, QJsonObject{{"channelId", QString::fromStdString(id)}});
    });
    service.route("POST", "/api/v1/chat/spaces/:spaceId/channel", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        for (auto& c : state->channels) {
            if (c.spaceId != r.pathParam("spaceId")) continue;
            // Opened now, with nothing written in it yet.
            if (c.id.empty()) c.id = "demo-chat-" + c.spaceId;
            return FakeResponse::json(200, QJsonObject{{"channelId", QString::fromStdString(c.id)}});
        }
        return FakeResponse::error(404, "NOT_FOUND", "This class has no chat.");
    });
}

} // namespace qm::test
