#pragma once
// The demo chat's state, shared by demo_chat.cpp (the channels, sync, history, sending,
// pictures, polls, policy) and demo_chat_rooms.cpp (the conversation's own cases, the other
// classes with their controls and standings, and the message actions).
#include "demo_entities.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

inline const char* const kStudent = "demo-student";

struct DemoPerson
{
    const char* id;
    const char* name;
};

// The people who write in the Biology 101 chat: the student and four classmates, as the class's
// members list names them. Its tutors (Mrs Okafor, the staff account and the tutor account) do not
// read the class chat, so they write nothing in it; the other class chats are written by these
// students too, but Physics SS2's, which its own students write.
inline const std::array<DemoPerson, 5> kPeople{{{demo::studentAccount.id, demo::studentAccount.name},
                                                {demo::amaka.id, demo::amaka.name},
                                                {demo::bola.id, demo::bola.name},
                                                {demo::chidi.id, demo::chidi.name},
                                                {demo::ngozi.id, demo::ngozi.name}}};
// The other side of the student's direct conversation: the staff account.
inline const DemoPerson kSam{demo::staffAccount.id, demo::staffAccount.name};

// Whose chat a channel is.
inline constexpr unsigned kChatOfStudent = 1;
inline constexpr unsigned kChatOfTutor = 2;
inline constexpr unsigned kChatOfStaff = 4;

struct DemoMessage
{
    QJsonObject json;
    long long change = 0; // the sync counter when it was written
};

struct DemoChannel
{
    std::string id;
    std::string kind;
    std::string spaceId;
    std::string title;
    int unread = 0;
    std::vector<DemoMessage> messages;
    QJsonObject extra{}; // summary fields of its own: control, standing, archived, oversight, ...
    unsigned members = kChatOfStudent; // the demo accounts that see it
};

struct DemoChatState
{
    std::mutex mutex;
    long long changes = 0;
    int nextId = 1;
    std::vector<DemoChannel> channels;
    std::map<std::string, QJsonObject> byClientId;
    std::map<std::string, QJsonObject> polls;              // message id -> the whole poll
    std::map<std::string, QJsonObject> questionCards;      // message id -> the card

    DemoChannel* find(const std::string& id)
    {
        for (auto& c : channels)
            if (c.id == id) return &c;
        return nullptr;
    }
};

// The demo's start minus the minutes, as ISO 8601 with milliseconds.
QString isoAt(int minutesAgo);
// Biology 101's quiet hours, "HH:mm" in Lagos time: eight and a half hours that leave the class
// chat open when the demo starts, for three hours at least, and at ten in the morning, when the
// screens on a fixed clock (9:00 UTC) open it.
QString chatQuietStart();
QString chatQuietEnd();
// The minute of the day (Lagos time) those quiet hours begin for a demo started at `startMinute`;
// they last chatQuietMinutes.
int chatQuietStartMinute(int startMinute);
inline constexpr int chatQuietMinutes = 8 * 60 + 30;
// Appends a message to the channel (the next seq, the next change) and answers it.
QJsonObject newMessage(DemoChatState& state, DemoChannel& channel, const DemoPerson& author,
                       const QString& body, int minutesAgo);
// The conversation's own cases and the other classes (demo_chat_rooms.cpp).
void seedRooms(DemoChatState& state);
void installChatRoomRoutes(FakeService& service, std::shared_ptr<DemoChatState> state);

} // namespace qm::test
