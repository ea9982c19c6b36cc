// Demo chat: the channels of a class ("Biology 101"), a study group ("Mathematics") and a
// direct conversation with Sam Staff, a few hundred messages, pictures, a poll and the
// preferences (the chat policy and the reports are demo_chat_moderation.cpp's); the
// conversation's own cases (replies, mentions, links, @tutor, forwarded, edited and removed
// messages, every receipt, shared questions, polls) and the other classes with their chat
// controls and standings are in demo_chat_rooms.cpp. Incremental sync works from a change
// counter; a posted message goes out on the live event stream at once, and in the direct
// conversation Sam answers a moment later, so `./dev run` shows a live chat. State lives as long
// as the fake service.
#include "demo_chat_state.h"
#include "demo_data.h"
#include "demo_learning.h"
#include "demo_pictures.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

namespace {

QJsonObject pollSummary()
{
    return QJsonObject{{"multipleChoice", false},
                       {"anonymous", false},
                       {"options", QJsonArray{QJsonObject{{"id", "opt-wed"}, {"label", "Wednesday"}},
                                              QJsonObject{{"id", "opt-thu"}, {"label", "Thursday"}},
                                              QJsonObject{{"id", "opt-sat"}, {"label", "Saturday"}}}}};
}

constexpr int kMessagesPerChannel = 120;
constexpr int kFirstSyncPerChannel = 40;
constexpr int kPageSize = 50;
constexpr int kPictureEvery = 23;

const std::array<const char*, 12> kLines{{
    "Has anyone started the worksheet on cell membranes?",
    "Yes, question 3 is tricky. Remember osmosis goes from low to high solute concentration.",
    "Thanks! That makes sense now.",
    "Reminder: the practical report is due on Friday.",
    "Can someone explain the difference between mitosis and meiosis again?",
    "Mitosis makes two identical cells; meiosis makes four different ones with half the chromosomes.",
    "I put my notes in the shared folder if that helps.",
    "Great session today, see you all next week.",
    "Is the quiz open book?",
    "No, but you can bring one page of notes.",
    "Who wants to revise together on Wednesday?",
    "Count me in!",
}};

// The direct conversation's own lines, the student's and Sam's in turn, oldest first: one line
// each, so the conversation holds as many messages as it has lines (its picture, a bar chart,
// goes with the student's chart of her practical's results).
const std::array<const char*, 26> kDirectLines{{
    "Good morning! Could I ask you about the practical report?",
    "Of course. What would you like to know?",
    "Should the results table go before or after the method?",
    "After the method, then the discussion.",
    "Thank you. And do we hand it in on paper?",
    "Yes, on paper, in the tray outside the staff room.",
    "I missed Tuesday's class because I was ill. Is there anything I should catch up on?",
    "Sorry to hear that. We covered osmosis; the notes are in the shared folder.",
    "Found them, thank you.",
    "Let me know if anything in them is unclear.",
    "In question 3 of the worksheet, does water move towards the higher solute concentration?",
    "Yes: water moves across the membrane from low to high solute concentration.",
    "That makes sense now.",
    "Good. Try question 4 the same way.",
    "Could I have an extra day for the report? I am still catching up.",
    "Yes, Monday is fine for you.",
    "Thank you so much!",
    "You're welcome.",
    "Will the revision session be in the lab?",
    "Yes, in Lab 2, after lunch.",
    "Can I bring a friend from the other class?",
    "Yes, there is room for a few more.",
    "This is my bar chart of the results for the report. Is it right?",
    "The bars are right; now give both axes a label and a unit.",
    "Oh, I see it now. Thank you!",
    "See you at the lab at 1 pm.",
}};

} // namespace

QString isoAt(int minutesAgo)
{
    return demo::demoStart().addSecs(-60LL * minutesAgo).toString(Qt::ISODateWithMs);
}

namespace {

constexpr int kMinutesADay = 24 * 60;
// A school morning in Lagos, when the class chat is open too: the screens shown on a fixed clock
// read 9:00 UTC.
constexpr int kMorningMinute = 10 * 60;

// Half an hour of open chat the quiet hours leave before what ends the stretch they lie in.
constexpr int kOpenBefore = 30;

int lagosMinuteOfStart()
{
    const QTime started = demo::demoStart().toTimeZone(QTimeZone("Africa/Lagos")).time();
    return started.hour() * 60 + started.minute();
}

QString minuteOfDay(int minute)
{
    minute = (minute % kMinutesADay + kMinutesADay) % kMinutesADay;
    return QTime(minute / 60, minute % 60).toString(u"HH:mm");
}

} // namespace

// In the longer stretch of the day between the demo's start and the morning, as late in it as
// leaves half an hour open before its end, so both fall outside the quiet hours and the demo runs
// for hours before chat closes.
int chatQuietStartMinute(int startMinute)
{
    const int toMorning = ((kMorningMinute - startMinute) % kMinutesADay + kMinutesADay) % kMinutesADay;
    const int fromMorning = kMinutesADay - toMorning;
    const int from = toMorning >= fromMorning ? startMinute : kMorningMinute;
    const int stretch = std::max(toMorning, fromMorning);
    return (from + stretch - chatQuietMinutes - kOpenBefore) % kMinutesADay;
}

QString chatQuietStart() { return minuteOfDay(chatQuietStartMinute(lagosMinuteOfStart())); }

QString chatQuietEnd() { return minuteOfDay(chatQuietStartMinute(lagosMinuteOfStart()) + chatQuietMinutes); }

QJsonObject newMessage(DemoChatState& state, DemoChannel& channel, const DemoPerson& author,
                       const QString& body, int minutesAgo)
{
    const int seq = int(channel.messages.size()) + 1;
    QJsonObject m{{"id", QString("demo-m%1").arg(state.nextId++)},
                  {"seq", seq},
                  {"authorId", author.id},
                  {"authorName", author.name},
                  {"body", body},
                  {"deleted", false},
                  {"channelId", QString::fromStdString(channel.id)},
                  {"createdAt", isoAt(minutesAgo)},
                  {"receipt", "READ"}};
    channel.messages.push_back(DemoMessage{m, ++state.changes});
    return m;
}

namespace {

void seedChat(DemoChatState& state)
{
    state.channels = {
        // Biology 101's class chat is its students'; its tutors (the staff account among them)
        // read only what is addressed to them.
        {"demo-chat-bio", "SPACE", "demo-vask-1", "Biology 101", 3, {}, {}, kChatOfStudent},
        {"demo-chat-maths", "SPACE", "demo-vask-2", "Mathematics", 1, {}, {}, kChatOfStudent},
        // The student's direct conversation with the staff account (each sees the other's name).
        {"demo-chat-sam", "DIRECT", "", demo::staffAccount.name, 0, {}, {}, kChatOfStudent | kChatOfStaff},
    };
    for (std::size_t c = 0; c < state.channels.size(); ++c) {
        DemoChannel& channel = state.channels[c];
        const bool direct = channel.kind == "DIRECT";
        const int count = direct ? int(kDirectLines.size()) : kMessagesPerChannel;
        for (int n = 0; n < count; ++n) {
            const DemoPerson& author =
                direct ? (n % 2 ? kSam : kPeople[0]) : kPeople[(n * 7 + c) % kPeople.size()];
            const QString body = QString::fromUtf8(direct ? kDirectLines[std::size_t(n)]
                                                          : kLines[(n + c * 5) % kLines.size()]);
            QJsonObject m = newMessage(state, channel, author, body, (count - n) * 17);
            if (n % kPictureEvery == kPictureEvery - 1) {
                const auto diagram = DemoDiagram((n / kPictureEvery + int(c)) % demoDiagramCount);
                if (!direct) m.insert("body", "Here is the diagram from the board.");
                m.insert("attachment", QJsonObject{{"id", QString("demo-pic-%1-%2").arg(c).arg(n)},
                                                   {"mimeType", "image/png"},
                                                   {"width", demoDiagramWidth},
                                                   {"height", demoDiagramHeight},
                                                   {"altText", demoDiagramAlt(diagram)}});
                channel.messages.back().json = m;
            }
        }
    }
    DemoChannel& bio = state.channels[0];
    QJsonObject poll = newMessage(state, bio, kPeople[1], "When should we hold the revision session?", 12);
    poll.insert("poll", pollSummary());
    bio.messages.back().json = poll;
    seedRooms(state);
}

// The demo accounts whose chat `request` reads; a caller of no demo account reads every channel.
unsigned chatMaskOf(const FakeService& service, const FakeRequest& request)
{
    switch (demoAccountKindOf(service, request)) {
    case DemoAccount::student:
        return kChatOfStudent;
    case DemoAccount::tutor:
        return kChatOfTutor;
    case DemoAccount::staff:
        return kChatOfStaff;
    case DemoAccount::nobody:
        break;
    }
    return kChatOfStudent | kChatOfTutor | kChatOfStaff;
}

// A direct conversation is titled with the other person: the staff account sees the student.
QString channelTitleFor(const DemoChannel& c, unsigned mask)
{
    if (c.kind == "DIRECT" && mask == kChatOfStaff) return QString::fromUtf8(demo::studentAccount.name);
    return QString::fromStdString(c.title);
}

QJsonObject channelSummaryJson(const DemoChannel& c, unsigned mask)
{
    QJsonObject summary{{"kind", QString::fromStdString(c.kind)},
                        {"title", channelTitleFor(c, mask)},
                        {"unread", c.unread},
                        {"archived", false},
                        {"imagesEnabled", true}};
    if (!c.id.empty()) summary.insert("channelId", QString::fromStdString(c.id));
    if (!c.spaceId.empty()) summary.insert("spaceId", QString::fromStdString(c.spaceId));
    for (auto it = c.extra.begin(); it != c.extra.end(); ++it)
        summary.insert(it.key(), it.value());
    if (!c.messages.empty()) {
        const QJsonObject& last = c.messages.back().json;
        summary.insert("lastActivityAt", last.value("createdAt"));
        summary.insert("lastMessage", QJsonObject{{"id", last.value("id")},
                                                  {"seq", last.value("seq")},
                                                  {"authorId", last.value("authorId")},
                                                  {"authorName", last.value("authorName")},
                                                  {"excerpt", last.value("body").toString().left(160)},
                                                  {"deleted", false},
                                                  {"createdAt", last.value("createdAt")}});
    }
    return summary;
}

QJsonArray channelsJson(const DemoChatState& state, unsigned mask)
{
    QJsonArray out;
    for (const auto& c : state.channels)
        if (c.members & mask) out.append(channelSummaryJson(c, mask));
    return out;
}

std::string eventText(const QString& type, const QJsonObject& message)
{
    return QJsonDocument(QJsonObject{{"type", type}, {"message", message}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

// The diagram a picture of the demo shows: the seeded ones ("demo-pic-<channel>-<n>") the one
// their message names, any other in turn of its id.
DemoDiagram diagramOf(const std::string& attachmentId)
{
    const QStringList parts = QString::fromStdString(attachmentId).split(QLatin1Char('-'));
    if (parts.size() == 4 && parts[0] == QLatin1String("demo") && parts[1] == QLatin1String("pic"))
        return DemoDiagram((parts[3].toInt() / kPictureEvery + parts[2].toInt()) % demoDiagramCount);
    return DemoDiagram(std::hash<std::string>{}(attachmentId) % demoDiagramCount);
}

// A conversation's own members: Biology 101's chat the class's students, any other (a direct
// conversation its two people) those who write in it, in the order they first wrote.
QJsonArray channelMembersJson(const DemoChannel& channel)
{
    QJsonArray members;
    if (channel.spaceId == demo::biologyClass.id) {
        for (const demo::DemoPerson& student : demo::biologyRoster())
            members.append(QJsonObject{{"userId", student.id}, {"name", student.name}});
        return members;
    }
    QSet<QString> seen;
    for (const DemoMessage& m : channel.messages) {
        const QString id = m.json.value("authorId").toString();
        if (id.isEmpty() || seen.contains(id)) continue;
        seen.insert(id);
        members.append(QJsonObject{{"userId", id}, {"name", m.json.value("authorName")}});
    }
    return members;
}

long long queryNumber(const FakeRequest& r, const std::string& name, long long fallback)
{
    if (!r.hasQuery(name)) return fallback;
    try {
        return std::stoll(r.queryValue(name));
    } catch (...) {
        return fallback;
    }
}

} // namespace

void installChatDemo(FakeService& service)
{
    auto state = std::make_shared<DemoChatState>();
    seedChat(*state);
    FakeService* live = &service;

    service.route("GET", "/api/v1/chat/sync", [state, live](const FakeRequest& r) {
        const unsigned mask = chatMaskOf(*live, r);
        std::lock_guard lock(state->mutex);
        const long long after = queryNumber(r, "after", -1);
        QJsonArray messages;
        for (const auto& c : state->channels) {
            if (!(c.members & mask)) continue;
            if (after < 0) {
                const int from = std::max(0, int(c.messages.size()) - kFirstSyncPerChannel);
                for (int i = from; i < int(c.messages.size()); ++i)
                    messages.append(c.messages[i].json);
            } else {
                for (const auto& m : c.messages)
                    if (m.change > after) messages.append(m.json);
            }
        }
        return FakeResponse::json(200, QJsonObject{{"cursor", double(state->changes)},
                                                   {"hasMore", false},
                                                   {"initial", after < 0},
                                                   {"channels", channelsJson(*state, mask)},
                                                   {"messages", messages}});
    });
    service.route("GET", "/api/v1/chat/channels", [state, live](const FakeRequest& r) {
        const unsigned mask = chatMaskOf(*live, r);
        std::lock_guard lock(state->mutex);
        return FakeResponse::json(200, channelsJson(*state, mask));
    });
    service.route("GET", "/api/v1/chat/channels/:channelId/messages", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        DemoChannel* channel = state->find(r.pathParam("channelId"));
        if (!channel) return FakeResponse::error(404, "CHANNEL_NOT_FOUND", "No such conversation.");
        const long long before = queryNumber(r, "before", -1);
        const long long since = queryNumber(r, "since", -1);
        std::vector<QJsonObject> picked;
        for (const auto& m : channel->messages) {
            const long long seq = m.json.value("seq").toInteger();
            if (before >= 0 && seq >= before) continue;
            if (since >= 0 && seq <= since) continue;
            picked.push_back(m.json);
        }
        QJsonArray page;
        const int from = since >= 0 ? 0 : std::max(0, int(picked.size()) - kPageSize);
        for (int i = from; i < int(picked.size()) && page.size() < kPageSize; ++i)
            page.append(picked[i]);
        return FakeResponse::json(200, page);
    });
    service.route("POST", "/api/v1/chat/channels/:channelId/messages", [state, live](const FakeRequest& r) {
        const QJsonObject body = r.json.object();
        const std::string clientId = body.value("clientMessageId").toString().toStdString();
        std::vector<std::string> events;
        QJsonObject sent;
        {
            std::lock_guard lock(state->mutex);
            DemoChannel* channel = state->find(r.pathParam("channelId"));
            if (!channel) return FakeResponse::error(404, "CHANNEL_NOT_FOUND", "No such conversation.");
            if (!clientId.empty()) {
                if (auto found = state->byClientId.find(clientId); found != state->byClientId.end())
                    return FakeResponse::json(200, found->second);
            }
            sent = newMessage(*state, *channel, kPeople[0], body.value("body").toString(), 0);
            if (!clientId.empty()) {
                sent.insert("clientMessageId", QString::fromStdString(clientId));
                channel->messages.back().json = sent;
                state->byClientId[clientId] = sent;
            }
            sent.insert("receipt", "SENT");
            events.push_back(eventText("message", sent));
            if (channel->kind == "DIRECT") {
                const QJsonObject reply =
                    newMessage(*state, *channel, kSam, "Thanks, got it! I'll look at it this afternoon.", 0);
                events.push_back(eventText("message", reply));
            }
        }
        for (const auto& e : events)
            live->pushEvent("message", e);
        return FakeResponse::json(200, sent);
    });
    service.route("POST", "/api/v1/chat/channels/:channelId/read", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        if (DemoChannel* channel = state->find(r.pathParam("channelId"))) channel->unread = 0;
        return FakeResponse::noContent();
    });
    service.route("GET", "/api/v1/chat/channels/:channelId/members", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const DemoChannel* channel = state->find(r.pathParam("channelId"));
        if (!channel) return FakeResponse::error(404, "CHANNEL_NOT_FOUND", "No such conversation.");
        return FakeResponse::json(200, channelMembersJson(*channel));
    });
    service.route("GET", "/api/v1/chat/attachments/:attachmentId/download", [live](const FakeRequest& r) {
        const std::string id = r.pathParam("attachmentId");
        return FakeResponse::json(200, QJsonObject{{"url", QString(live->baseUrl() + "/demo-files/chat/" +
                                                                   QString::fromStdString(id))},
                                                   {"expiresAt", "2030-01-01T00:00:00.000Z"}});
    });
    service.route("GET", "/demo-files/chat/:attachmentId", [](const FakeRequest& r) {
        const std::string id = r.pathParam("attachmentId");
        const QByteArray png = demoDiagramPng(diagramOf(id));
        return FakeResponse::text(200, png.toStdString(), "image/png");
    });
    service.json("GET", "/api/v1/chat/preferences", 200, R"({"readReceipts":true})");
    service.route("PUT", "/api/v1/chat/preferences", [](const FakeRequest& r) {
        return FakeResponse::json(
            200, QJsonObject{{"readReceipts", r.json.object().value("readReceipts").toBool(true)}});
    });
    installChatRoomRoutes(service, state);
}

} // namespace qm::test
