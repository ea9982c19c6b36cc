#pragma once
// ChatEngine: the chat engine, registered under ChatService (what the core services see) and
// under its own type (what the chat screens use). It keeps the channel list and unread counts
// in step with the server (incremental sync from a stored cursor, or the whole list where the
// server has no sync), runs the live event stream with reconnection and a 30 s poll, sends the
// persistent outbox, caches conversations on the device and offers the chat operations.
//
//   auto chat = registry.find<qm::ChatEngine>();
//   auto row = co_await chat->enqueue(channelId, text);   // stored first, then:
//   co_await chat->flush(channelId);                       // sent in order, once each
//   qm::Disposer stop = chat->events([](const qm::api::ChatStreamEvent& e) { ... });
//
// Rules the engine keeps:
//   - refresh is single-flight: callers during a refresh share it;
//   - live events are applied one after another in arrival order;
//   - flushes of one channel never overlap (a second waits, then sends what is left), so no
//     row is sent twice at once; every send carries the row's id as its client message id;
//   - a flushAll asked for while one runs is not lost: the running one goes round once more;
//   - the outbox sends only while the device's recorded account (CacheService.userScope) is
//     the signed-in user; sign-out cancels the retry timer and forgets the refusals;
//   - a first sync's "clear, put, holds_from" per channel is one transaction, as is saveNewest.
// Timings (reconnect 1, 2, 4, 8, 16 then 30 s; poll 30 s; outbox retry 5, 10, 20, 40 then 60 s)
// run on the injectable clock. Background work swallows its failures and keeps the last good
// state; operations a screen calls pass the HTTP client's exception on. UI thread only.
// Logger: "qm.chat".
#include "app/core/chat/chat_event_stream.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/http/page_decoding.h"
#include "app/core/local_db/app_database.h"
#include "app/core/local_db/chat_store.h"
#include "app/core/seams/chat_service.h"
#include "platform/state/async.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"

#include "quillmere_api_client/api/chat_api.h"
#include "quillmere_api_client/model/chat_control_change_dto.h"

#include <QObject>
#include <QSet>

#include <chrono>
#include <coroutine>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace qm {

// A failure of the chat with a sentence for the user (an answer that lacks what it must hold).
class ChatStateError : public std::runtime_error
{
public:
    explicit ChatStateError(const QString& sentence)
        : std::runtime_error(sentence.toStdString()), _sentence(sentence)
    {}
    QString sentence() const { return _sentence; }

private:
    QString _sentence;
};

// One holder at a time per key; the others wait in turn (an asynchronous mutex per key).
class ChatTurns
{
public:
    struct Awaiter
    {
        ChatTurns* turns;
        QString key;
        bool await_ready();
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() {}
    };
    Awaiter take(QString key) { return Awaiter{this, std::move(key)}; }
    void release(const QString& key);
    bool held(const QString& key) const { return _held.contains(key); }

private:
    QSet<QString> _held;
    std::map<QString, std::deque<std::coroutine_handle<>>> _waiting;
    QObject _context;
};

// What takeReturned gives back to the writer.
struct ReturnedMessages
{
    std::vector<QString> ids;
    QString reason;
    QString words;
};

class ChatEngine : public ChatService, public Lifecycle
{
public:
    static constexpr int kMaxSyncPages = 20;
    static constexpr int kFullFirstSync = 30; // messages per channel that make a partial run
    static constexpr int kExcerptLength = 160;
    static constexpr int kFullPage = 50; // a shorter page reached the first message
    static constexpr std::chrono::milliseconds kRefreshThrottle{5000};
    static constexpr std::chrono::milliseconds kPollEvery{30'000};
    static constexpr std::chrono::seconds kReconnectCap{30};
    static constexpr std::chrono::seconds kRetryFirst{5};
    static constexpr std::chrono::seconds kRetryCap{60};

    struct Options
    {
        // Where AuthService, CacheService, FeatureFlagService and AppLifecycleService are
        // found; none: the process registry.
        ServiceRegistry* registry = nullptr;
    };

    ChatEngine(std::shared_ptr<qm::api::ChatApi> api, std::shared_ptr<AppDatabase> database,
               std::shared_ptr<ChatStreamConnector> streams);
    ChatEngine(std::shared_ptr<qm::api::ChatApi> api, std::shared_ptr<AppDatabase> database,
               std::shared_ptr<ChatStreamConnector> streams, Options options);
    ~ChatEngine() override;

    void onClose() override;

    // ---- state
    Rx<std::vector<qm::api::ChannelSummaryDto>>& channels() override { return _channels; }
    Rx<qint64> unreadTotal{0};
    Rx<bool> live{false};
    Rx<bool> readReceipts{true};
    std::optional<QString> openChannelId;
    [[nodiscard]] Disposer events(EventListener listener) override;
    bool policyHeld() const override { return _policyHeld; }
    ChatStore& store() { return *_store; }

    // ---- channel list and sync
    [[nodiscard]] QCoro::Task<> restore() override;
    [[nodiscard]] QCoro::Task<std::vector<qm::api::ChannelSummaryDto>> refresh() override;
    [[nodiscard]] QCoro::Task<> refreshSoon(bool force = false);
    [[nodiscard]] QCoro::Task<> markRead(QString channelId, QString lastReadId);
    [[nodiscard]] QCoro::Task<std::optional<QString>> myUserId() override;
    bool hasChatForSpace(const QString& spaceId) const;
    qint64 unreadForSpace(const std::optional<QString>& spaceId) const;
    void holdForPolicy();
    void releaseForPolicy();
    void endSession();

    // ---- live stream
    void keepBadgeFresh() override;
    // The events of one channel for a conversation screen; the disposer ends the subscription.
    [[nodiscard]] Disposer stream(QString channelId, EventListener listener,
                                  std::function<void(std::exception_ptr)> ended = {});
    bool liveUnsupported() const { return _liveUnsupported; }
    bool wantLive() const { return _wantLive; }

    // ---- outbox
    [[nodiscard]] QCoro::Task<OutboxMessage> enqueue(QString channelId, QString body,
                                                     std::vector<QString> mentions = {},
                                                     std::optional<QString> replyToId = std::nullopt,
                                                     bool forwarded = false);
    [[nodiscard]] QCoro::Task<qm::api::MessageDto>
    send(QString channelId, QString body, std::vector<QString> mentions, std::optional<QString> replyToId,
         std::optional<QString> attachmentId = std::nullopt,
         std::optional<QString> clientMessageId = std::nullopt, bool forwarded = false);
    [[nodiscard]] QCoro::Task<> flushAll();
    [[nodiscard]] QCoro::Task<std::vector<qm::api::MessageDto>> flush(QString channelId);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::MessageDto>> flushOne(OutboxMessage row);
    // One row sent again by hand (a tile's retry): under the channel's flush turn, the row is
    // read again first, so a row a running flush sent (or that came back returned) is not
    // posted a second time; none when it was not sent now.
    [[nodiscard]] QCoro::Task<std::optional<qm::api::MessageDto>> retryOne(QString localId);
    [[nodiscard]] QCoro::Task<std::optional<OutboxMessage>> outboxRow(QString localId);
    // Whether the outbox still holds a row with this local id (waiting, refused or returned).
    [[nodiscard]] QCoro::Task<bool> outboxHolds(QString localId);
    [[nodiscard]] QCoro::Task<std::vector<OutboxMessage>> queued(QString channelId);
    static bool isReturned(const OutboxMessage& row);
    static std::optional<QString> heldReason(const OutboxMessage& row);
    static QString outboxReason(const ApiError& error);
    [[nodiscard]] QCoro::Task<std::optional<ReturnedMessages>> takeReturned(QString channelId);
    [[nodiscard]] QCoro::Task<> discard(QString localId);
    std::optional<ApiError> takeRefusal(const QString& localId);
    // Queues the body as a forwarded row in each channel and flushes it; answers how many of
    // those forwarded rows went out (rows queued earlier in the same channels do not count).
    [[nodiscard]] QCoro::Task<int> forward(QString body, std::vector<QString> channelIds);
    bool retryPending() const { return _retryTimer.pending(); }
    int retryCount() const { return _retryCount; }

    // ---- message cache
    [[nodiscard]] QCoro::Task<std::vector<qm::api::MessageDto>> saved(QString channelId);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::MessageDto>>
    history(QString channelId, std::optional<qint64> before = std::nullopt);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::MessageDto>> since(QString channelId, qint64 seq);
    [[nodiscard]] QCoro::Task<> saveNewest(QString channelId, std::vector<qm::api::MessageDto> page);
    [[nodiscard]] QCoro::Task<> saveOlder(QString channelId, std::vector<qm::api::MessageDto> page);

    // ---- operations
    struct SettingsChange
    {
        std::optional<bool> enabled;
        std::optional<bool> images;
        std::optional<bool> oversight;
        std::optional<QString> posting;
        std::optional<QString> quietEnd;
        std::optional<QString> quietStart;
        std::optional<QString> quietTimezone;
        std::optional<qint64> slowModeSeconds;
    };
    struct NewPoll
    {
        bool anonymous = false;
        std::optional<QDateTime> closesAt;
        bool multipleChoice = false;
        std::vector<QString> options;
        QString question;
        // Kept by the caller across tries, so a retry after a lost answer makes one poll; none:
        // a new one for this request.
        std::optional<QString> clientMessageId;
    };
    [[nodiscard]] QCoro::Task<std::vector<qm::api::ChatMemberDto>> members(QString channelId);
    [[nodiscard]] QCoro::Task<qm::api::ChatSearchPageDto>
    search(QString query, std::optional<QString> channelId, std::optional<qint64> before = std::nullopt);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::ChatReportDto>> moderationQueue(qint64 size);
    [[nodiscard]] QCoro::Task<qm::api::ChatReportDto> openReport(QString reportId);
    [[nodiscard]] QCoro::Task<qm::api::ChatReportDto> decide(QString reportId, QString action,
                                                             std::optional<qint64> muteMinutes);
    [[nodiscard]] QCoro::Task<qm::api::ChatSettingsDto> settings(QString spaceId);
    [[nodiscard]] QCoro::Task<qm::api::ChatSettingsDto> updateSettings(QString spaceId,
                                                                       SettingsChange change);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::ChatControlChangeDto>> controlChanges(QString spaceId,
                                                                                         qint64 page);
    [[nodiscard]] QCoro::Task<QString> openDirect(QString userId);
    [[nodiscard]] QCoro::Task<QString> openSpaceChannel(QString spaceId);
    [[nodiscard]] QCoro::Task<> block(QString userId);
    [[nodiscard]] QCoro::Task<> report(QString messageId, QString reason, std::optional<QString> comment);
    [[nodiscard]] QCoro::Task<> deleteMessage(QString messageId);
    [[nodiscard]] QCoro::Task<qm::api::MessageDto> editMessage(QString messageId, QString body);
    [[nodiscard]] QCoro::Task<qm::api::MessageDto> createPoll(QString channelId, NewPoll poll);
    [[nodiscard]] QCoro::Task<qm::api::PollDto> poll(QString messageId);
    [[nodiscard]] QCoro::Task<qm::api::PollDto> closePoll(QString messageId);
    [[nodiscard]] QCoro::Task<qm::api::PollDto> votePoll(QString messageId, std::vector<QString> optionIds);
    [[nodiscard]] QCoro::Task<qm::api::QuestionCardDto> sharedQuestion(QString messageId);
    [[nodiscard]] QCoro::Task<qm::api::ShareTargetsDto> questionShareTargets(QString attemptId,
                                                                             QString questionId);
    [[nodiscard]] QCoro::Task<qm::api::MessageDto>
    shareQuestion(QString attemptId, QString channelId, QString note, QString questionId, QString spaceId);
    [[nodiscard]] QCoro::Task<> loadPreferences();
    [[nodiscard]] QCoro::Task<> setReadReceipts(bool value);

    // Helpers other chat code shares.
    static std::optional<QString> excerpt(const std::optional<QString>& text);

private:
    ServiceRegistry& services() const;
    bool chatOn() const;
    void emitEvent(const qm::api::ChatStreamEvent& event);

    [[nodiscard]] QCoro::Task<std::vector<qm::api::ChannelSummaryDto>> runRefresh();
    [[nodiscard]] QCoro::Task<std::vector<qm::api::ChannelSummaryDto>> refreshList();
    [[nodiscard]] QCoro::Task<> applySync(qm::api::SyncDto page, bool first);
    void setChannels(std::vector<qm::api::ChannelSummaryDto> list);
    void replaceChannel(std::size_t index, qm::api::ChannelSummaryDto summary);
    void noteInList(std::size_t index, const qm::api::MessageDto& message, bool countsAsNew);
    void clearUnread(const QString& channelId);
    std::optional<std::size_t> indexOfChannel(const QString& channelId) const;
    std::optional<QString> signedInId() const;
    [[nodiscard]] QCoro::Task<> settleOutbox(qm::api::MessageDto message);
    [[nodiscard]] QCoro::Task<> storeIfHeld(qm::api::MessageDto message, std::optional<QString> channelId);

    void connectLive();
    [[nodiscard]] QCoro::Task<> connectLiveRun();
    void liveDown(std::exception_ptr error);
    void stopLive(bool keepWish);
    void onLiveEvent(qm::api::ChatStreamEvent event);
    [[nodiscard]] QCoro::Task<> drainLive();
    [[nodiscard]] QCoro::Task<> applyLive(qm::api::ChatStreamEvent event);
    void armPoll();

    bool outboxMaySend() const;
    [[nodiscard]] QCoro::Task<std::vector<qm::api::MessageDto>> flushTurn(QString channelId);
    // One pass over the whole outbox; answers whether the retry timer should be set.
    [[nodiscard]] QCoro::Task<bool> flushAllRound();
    [[nodiscard]] QCoro::Task<std::optional<ReturnedMessages>> takeReturnedTurn(QString channelId);

    std::shared_ptr<qm::api::ChatApi> _api;
    std::shared_ptr<AppDatabase> _db;
    std::unique_ptr<ChatStore> _store;
    std::shared_ptr<ChatStreamConnector> _streams;
    ServiceRegistry* _registry;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    Rx<std::vector<qm::api::ChannelSummaryDto>> _channels;
    std::map<int, EventListener> _listeners;
    int _nextListener = 0;

    bool _listMode = false;
    bool _policyHeld = false;
    std::optional<qint64> _lastRefreshAt; // monotonic ms
    SharedTask<std::vector<qm::api::ChannelSummaryDto>> _refreshFlight;

    bool _liveUnsupported = false;
    bool _wantLive = false;
    bool _connecting = false;
    std::unique_ptr<ChatByteStream> _liveStream;
    std::unique_ptr<ChatEventStreamParser> _liveParser;
    TimerHandle _reconnectTimer;
    int _reconnectCount = 0;
    TimerHandle _pollTimer;
    bool _pollStarted = false;
    Disposer _lifecycleListener;
    std::deque<qm::api::ChatStreamEvent> _liveQueue;
    bool _draining = false;

    bool _flushing = false;
    bool _flushAgain = false; // a flushAll asked for while one ran
    TimerHandle _retryTimer;
    int _retryCount = 0;
    std::exception_ptr _lastFlushFailure;
    std::map<QString, ApiError> _refusals;
    ChatTurns _turns;
};

} // namespace qm
