#pragma once
// ChatService: what the core services use of the chat engine. The chat engine's own
// ChatService implements this interface and is registered under it; until then these members
// are all that callers may rely on.
//
//   auto chat = registry.findOrNull<qm::ChatService>();
//   qm::Disposer stop = chat->events([](const qm::api::ChatStreamEvent& e) { ... });
//   for (const auto& c : chat->channels().peek()) ...;
#include "platform/state/lifetime.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/channel_summary_dto.h"
#include "quillmere_api_client/model/chat_stream_event.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class ChatService
{
public:
    using EventListener = std::function<void(const qm::api::ChatStreamEvent&)>;

    virtual ~ChatService() = default;

    // The signed-in user's id: the profile AuthService holds, else the cache's user scope
    // (unless "-"), else the profile fetched from the server; none without an AuthService. A
    // failed profile fetch reaches the caller.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> myUserId() = 0;

    // The engine's broadcast stream of chat events: the live stream's events (not its opening
    // one), "message"/"removed" events for what catch-up sync learns, and a "message" event for
    // each own message the outbox sent. Nothing is replayed to a late listener. The disposer
    // cancels the subscription; it may be called at any time.
    [[nodiscard]] virtual Disposer events(EventListener listener) = 0;

    // The conversation list the engine knows, one ChannelSummaryDto per conversation.
    virtual Rx<std::vector<qm::api::ChannelSummaryDto>>& channels() = 0;

    // The members below are what the session warm-up calls; the chat engine overrides them all.
    // Their bodies are neutral (nothing restored or refreshed, not held) only so that test fakes
    // made before they were added still build.
    //
    // With the "chat" switch on, publishes the channel list saved in the local chat store; every
    // failure is dropped.
    [[nodiscard]] virtual QCoro::Task<> restore() { co_return; }
    // Keeps the unread badge fresh: connects the live chat stream, a 30-second refresh while it
    // is down, reconnect on resume and stop on pause (each set up once).
    virtual void keepBadgeFresh() {}
    // Brings the channel list and the unread total up to date from the server and gives the
    // channels (with the "chat" switch off: empties them); fails with the HTTP client's error.
    [[nodiscard]] virtual QCoro::Task<std::vector<qm::api::ChannelSummaryDto>> refresh()
    {
        co_return std::vector<qm::api::ChannelSummaryDto>{};
    }
    // True while the chat is held until the current chat policy is agreed to.
    virtual bool policyHeld() const { return false; }
};

} // namespace qm
