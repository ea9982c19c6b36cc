#include "app/core/chat/chat_engine.h"

#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/cache/cache_service.h"
#include "app/core/common/identifiers.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/session/auth_service.h"
#include "platform/state/app_end.h"
#include "platform/state/failure_text.h"

#include "quillmere_api_client/src/api_exceptions.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcChat, "qm.chat", QtWarningMsg)

const QString kStreamPath = QStringLiteral("/api/v1/chat/stream");
const QString kAdminAlertLimit = QStringLiteral("ADMIN_ALERT_LIMIT");
const QString kHeldPrefix = QStringLiteral("held: ");
const QString kReturnedPrefix = QStringLiteral("returned: ");
const QString kNoAnswer = QStringLiteral("The server sent no answer.");

const QStringList& heldCodes()
{
    static const QStringList codes{QStringLiteral("CHAT_PAUSED"),
                                                  QStringLiteral("CHAT_ANNOUNCEMENTS_ONLY"),
                                                                 QStringLiteral("CHAT_QUIET_HOURS"),
                                                                                QStringLiteral("CHAT_MUTED"),
                                                                                               QStringLiteral("CHAT_SUSPENDED"),
                                                                                                              QStringLiteral("CHAT_SLOW_MODE")};
    return codes;
}

template <class T>
T required(std::optional<T> value)
{
    if (!value) throw ChatStateError(kNoAnswer);
    return std::move(*value);
}

// Frees a finished stream on the loop's next turn: a stream may end inside one of its own
// callbacks. It is held by releaseLater, not by the queued call, so the application's end frees
// it while the application object is whole.
void retire(std::unique_ptr<ChatByteStream> stream)
{
    if (!stream) return;
    releaseLater(std::shared_ptr<ChatByteStream>(std::move(stream)));
}

qm::api::ChatStreamEvent eventOf(const QString& type,
                                 std::optional<qm::api::MessageDto> message = std::nullopt)
{
    qm::api::ChatStreamEvent event;
    event.type = type;
    event.message = std::move(message);
    return event;
}

QString trimmedOr(const QString& text) { return text.trimmed(); }
} // namespace

// ---- turns

bool ChatTurns::Awaiter::await_ready()
{
    if (turns->_held.contains(key)) return false;
    turns->_held.insert(key);
    return true;
}

void ChatTurns::Awaiter::await_suspend(std::coroutine_handle<> handle)
{
    turns->_waiting[key].push_back(handle);
}

void ChatTurns::release(const QString& key)
{
    auto found = _waiting.find(key);
    if (found == _waiting.end() || found->second.empty()) {
        _held.remove(key);
        if (found != _waiting.end()) _waiting.erase(found);
        return;
    }
    // The turn passes to the next waiter, which resumes from the event loop.
    const auto next = found->second.front();
    found->second.pop_front();
    QMetaObject::invokeMethod(
        &_context, [next] { next.resume(); }, Qt::QueuedConnection);
}

// ---- construction

ChatEngine::ChatEngine(std::shared_ptr<qm::api::ChatApi> api, std::shared_ptr<AppDatabase> database,
                       std::shared_ptr<ChatStreamConnector> streams)
    : ChatEngine(std::move(api), std::move(database), std::move(streams), Options{})
{}

ChatEngine::ChatEngine(std::shared_ptr<qm::api::ChatApi> api, std::shared_ptr<AppDatabase> database,
                       std::shared_ptr<ChatStreamConnector> streams, Options options)
    : _api(std::move(api)),
      _db(std::move(database)),
      _store(std::make_unique<ChatStore>(_db)),
      _streams(std::move(streams)),
      _registry(options.registry)
{}

ChatEngine::~ChatEngine()
{
    *_alive = false;
    _pollTimer.cancel();
    _reconnectTimer.cancel();
    _retryTimer.cancel();
    if (_lifecycleListener) _lifecycleListener();
}

void ChatEngine::onClose()
{
    _pollTimer.cancel();
    if (_lifecycleListener) {
        _lifecycleListener();
        _lifecycleListener = {};
    }
    stopLive(false);
    _listeners.clear();
}

ServiceRegistry& ChatEngine::services() const { return _registry ? *_registry : ServiceRegistry::instance(); }

bool ChatEngine::chatOn() const { return chatEnabled(&services()); }

Disposer ChatEngine::events(EventListener listener)
{
    const int key = _nextListener++;
    _listeners[key] = std::move(listener);
    std::weak_ptr<bool> alive = _alive;
    return [this, alive, key] {
        if (auto a = alive.lock(); a && *a) _listeners.erase(key);
    };
}

void ChatEngine::emitEvent(const qm::api::ChatStreamEvent& event)
{
    const auto listeners = _listeners;
    for (const auto& [key, listener] : listeners) {
        if (!_listeners.count(key)) continue;
        try {
            listener(event);
        } catch (const std::exception& error) {
            qCWarning(lcChat) << "A chat event listener failed:" << error.what();
        }
    }
}

// ---- channel list and sync

QCoro::Task<> ChatEngine::restore()
{
    if (!chatOn()) co_return;
    try {
        auto stored = co_await _store->channels();
        setChannels(std::move(stored));
    } catch (const std::exception& error) {
        logFailure(lcChat(), QtWarningMsg, "Could not restore the saved chat list:", error.what());
    }
}

QCoro::Task<std::vector<qm::api::ChannelSummaryDto>> ChatEngine::refresh()
{
    if (!chatOn()) {
        setChannels({});
        co_return std::vector<qm::api::ChannelSummaryDto>{};
    }
    auto pending1 = _refreshFlight.run([this] { return runRefresh(); });
    auto result = co_await std::move(pending1);
    co_return result;
}

QCoro::Task<std::vector<qm::api::ChannelSummaryDto>> ChatEngine::runRefresh()
{
    if (_listMode) co_return co_await refreshList();
    bool toList = false;
    try {
        std::optional<qint64> cursor = co_await _store->cursor();
        for (int page = 0; page < kMaxSyncPages; ++page) {
            auto answer = co_await _api->apiV1ChatSyncGet(cursor);
            if (!answer.value) break;
            const bool first = !cursor.has_value();
            const qm::api::SyncDto sync = std::move(*answer.value);
            co_await applySync(sync, first);
            if (sync.cursor) cursor = sync.cursor;
            if (cursor) co_await _store->setCursor(*cursor);
            if (!sync.hasMore.value_or(false)) break;
        }
    } catch (const qm::api::ApiException& error) {
        if (error.statusCode() == 404 && chatOn()) {
            toList = true;
        } else {
            throw;
        }
    }
    if (toList) {
        _listMode = true;
        co_return co_await refreshList();
    }
    detach(flushAll(), lcChat(), QStringLiteral("flush the chat outbox"));
    co_return _channels.peek();
}

QCoro::Task<std::vector<qm::api::ChannelSummaryDto>> ChatEngine::refreshList()
{
    auto answer = co_await _api->apiV1ChatChannelsGet();
    std::vector<qm::api::ChannelSummaryDto> list =
        answer.value.value_or(std::vector<qm::api::ChannelSummaryDto>{});
    setChannels(list);
    try {
        co_await _store->replaceChannels(list);
    } catch (const std::exception& error) {
        logFailure(lcChat(), QtWarningMsg, "Could not save the chat list:", error.what());
    }
    co_return list;
}

QCoro::Task<> ChatEngine::applySync(qm::api::SyncDto page, bool first)
{
    auto channels = page.channels.value_or(std::vector<qm::api::ChannelSummaryDto>{});
    auto messages = page.messages.value_or(std::vector<qm::api::MessageDto>{});
    if (first) {
        // Only copies of the server's channels and messages: the commit need not wait for the disk.
        auto pending2 = _db->cacheTransaction<void>([channels, messages](SqlConnection& c) {
            ChatStore::replaceChannelsOn(c, channels);
            for (const auto& channel : channels) {
                if (!channel.channelId) continue;
                const QString key = *channel.channelId;
                std::vector<qm::api::MessageDto> own;
                for (const auto& m : messages)
                    if (m.channelId && *m.channelId == key) own.push_back(m);
                ChatStore::clearMessagesOn(c, key);
                ChatStore::putMessagesOn(c, key, own);
                qint64 from = 0;
                if (int(own.size()) >= kFullFirstSync) {
                    from = own.front().seq.value_or(0);
                    for (const auto& m : own)
                        from = std::min(from, m.seq.value_or(0));
                }
                ChatStore::setHoldsFromOn(c, key, from);
            }
        });
        co_await std::move(pending2);
    } else {
        // A transaction that waits for the disk: it also takes settled messages out of the outbox.
        auto pending3 =
            _db->transaction<std::vector<qm::api::MessageDto>>([channels, messages](SqlConnection& c) {
                ChatStore::replaceChannelsOn(c, channels);
                const auto held = ChatStore::holdsFromAllOn(c);
                std::vector<qm::api::MessageDto> kept;
                for (const auto& m : messages) {
                    if (!m.channelId) continue;
                    const auto found = held.find(*m.channelId);
                    if (found == held.end() || !found->second) continue;
                    if (m.seq.value_or(0) < *found->second) continue;
                    ChatStore::putMessagesOn(c, *m.channelId, {m});
                    if (m.clientMessageId)
                        c.execute(QStringLiteral("DELETE FROM outbox_messages WHERE local_id = ?"),
                                                 {SqlValue(*m.clientMessageId)});
                    kept.push_back(m);
                }
                return kept;
            });
        auto accepted = co_await std::move(pending3);
        for (const auto& m : accepted) {
            if (m.clientMessageId) _refusals.erase(*m.clientMessageId);
            emitEvent(eventOf(m.deleted.value_or(false) ? QStringLiteral("removed")
                                                        : QStringLiteral("message"), m));
        }
    }
    setChannels(std::move(channels));
}

void ChatEngine::setChannels(std::vector<qm::api::ChannelSummaryDto> list)
{
    qint64 total = 0;
    for (const auto& c : list)
        total += c.unread.value_or(0);
    _channels.set(std::move(list));
    unreadTotal.set(total);
}

void ChatEngine::replaceChannel(std::size_t index, qm::api::ChannelSummaryDto summary)
{
    auto list = _channels.peek();
    if (index >= list.size()) return;
    list[index] = summary;
    setChannels(std::move(list));
    detach(_store->putChannel(std::move(summary)), lcChat(), QStringLiteral("save a chat channel"));
}

std::optional<std::size_t> ChatEngine::indexOfChannel(const QString& channelId) const
{
    const auto& list = _channels.peek();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].channelId && *list[i].channelId == channelId) return i;
    return std::nullopt;
}

std::optional<QString> ChatEngine::excerpt(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    QString simple = text->simplified();
    if (simple.size() <= kExcerptLength) return simple;
    QString cut = simple.left(kExcerptLength - 1);
    while (!cut.isEmpty() && cut.back().isSpace())
        cut.chop(1);
    return cut + QChar(0x2026);
}

std::optional<QString> ChatEngine::signedInId() const
{
    const auto auth = services().findOrNull<AuthService>();
    if (!auth) return std::nullopt;
    const auto& profile = auth->cachedProfile().peek();
    if (profile && profile->id) return *profile->id;
    return std::nullopt;
}

void ChatEngine::noteInList(std::size_t index, const qm::api::MessageDto& message, bool countsAsNew)
{
    const auto& list = _channels.peek();
    if (index >= list.size()) return;
    qm::api::ChannelSummaryDto summary = list[index];
    const qint64 last = summary.lastMessage ? summary.lastMessage->seq.value_or(0) : 0;
    const qint64 seq = message.seq.value_or(0);
    const auto me = signedInId();
    const bool own = me && message.authorId && *message.authorId == *me;
    if (seq >= last) {
        qm::api::MessagePreviewDto preview;
        preview.id = message.id;
        preview.seq = message.seq;
        preview.authorId = message.authorId;
        preview.authorName = message.authorName;
        preview.createdAt = message.createdAt;
        preview.deleted = message.deleted.value_or(false);
        if (message.deleted.value_or(false)) {
            preview.excerpt = std::nullopt;
        } else if (message.poll) {
            preview.excerpt = QStringLiteral("Poll: ") + excerpt(message.body).value_or(QString());
        } else {
            preview.excerpt = excerpt(message.body);
        }
        summary.lastMessage = preview;
        if (message.createdAt) summary.lastActivityAt = message.createdAt;
    }
    const bool isOpen = openChannelId && summary.channelId && *openChannelId == *summary.channelId;
    if (countsAsNew && !own && !message.deleted.value_or(false) && !isOpen && last < seq)
        summary.unread = summary.unread.value_or(0) + 1;
    replaceChannel(index, std::move(summary));
}

void ChatEngine::clearUnread(const QString& channelId)
{
    const auto index = indexOfChannel(channelId);
    if (!index) return;
    auto summary = _channels.peek()[*index];
    if (summary.unread.value_or(0) == 0) return;
    summary.unread = 0;
    replaceChannel(*index, std::move(summary));
}

QCoro::Task<> ChatEngine::refreshSoon(bool force)
{
    const qint64 now = Clock::instance().elapsedMs();
    if (!force && _lastRefreshAt && now - *_lastRefreshAt < kRefreshThrottle.count()) co_return;
    if (!chatOn() || _policyHeld) co_return;
    const auto auth = services().findOrNull<AuthService>();
    if (!auth) co_return;
    bool session = false;
    try {
        session = co_await auth->hasSession();
    } catch (const std::exception&) {
        co_return;
    }
    if (!session || _policyHeld) co_return;
    _lastRefreshAt = Clock::instance().elapsedMs();
    try {
        co_await refresh();
    } catch (const std::exception& error) {
        logFailure(lcChat(), QtInfoMsg, "A background chat refresh failed:", error.what());
    }
}

QCoro::Task<> ChatEngine::markRead(QString channelId, QString lastReadId)
{
    clearUnread(channelId);
    qm::api::MarkReadRequest request;
    request.lastReadId = lastReadId;
    co_await _api->apiV1ChatChannelsChannelIdReadPost(channelId, request);
}

QCoro::Task<std::optional<QString>> ChatEngine::myUserId()
{
    const auto auth = services().findOrNull<AuthService>();
    if (!auth) co_return std::nullopt;
    if (auto id = signedInId()) co_return id;
    if (const auto cache = services().findOrNull<CacheService>()) {
        const QString scope = cache->userScope();
        if (scope != QLatin1String("-")) co_return scope;
    }
    const auto profile = co_await auth->fetchMe();
    co_return profile.id;
}

bool ChatEngine::hasChatForSpace(const QString& spaceId) const
{
    for (const auto& c : _channels.peek())
        if (c.spaceId && *c.spaceId == spaceId) return true;
    return false;
}

qint64 ChatEngine::unreadForSpace(const std::optional<QString>& spaceId) const
{
    if (!spaceId) return 0;
    for (const auto& c : _channels.peek())
        if (c.spaceId && *c.spaceId == *spaceId) return c.unread.value_or(0);
    return 0;
}

void ChatEngine::holdForPolicy()
{
    if (_policyHeld) return;
    _policyHeld = true;
    stopLive(_wantLive);
}

void ChatEngine::releaseForPolicy()
{
    if (!_policyHeld) return;
    _policyHeld = false;
    if (_wantLive) connectLive();
    detach(refreshSoon(true), lcChat(), QStringLiteral("refresh the chat"));
}

void ChatEngine::endSession()
{
    stopLive(false);
    _policyHeld = false;
    setChannels({});
    openChannelId.reset();
    // Nothing of this account may go out later under another one's token.
    _retryTimer.cancel();
    _retryCount = 0;
    _refusals.clear();
}

// ---- live stream

void ChatEngine::connectLive()
{
    detach(connectLiveRun(), lcChat(), QStringLiteral("connect the chat stream"));
}

QCoro::Task<> ChatEngine::connectLiveRun()
{
    if (_liveUnsupported || _liveStream || _connecting) co_return;
    if (!chatOn() || _policyHeld || !_streams) co_return;
    _connecting = true;
    bool session = false;
    try {
        const auto auth = services().findOrNull<AuthService>();
        if (auth) session = co_await auth->hasSession();
    } catch (const std::exception&) {
        session = false;
    }
    if (!session || _liveStream || !_wantLive || _policyHeld) {
        _connecting = false;
        co_return;
    }
    _reconnectTimer.cancel();
    _liveParser = std::make_unique<ChatEventStreamParser>();
    std::weak_ptr<bool> alive = _alive;
    ChatStreamCallbacks callbacks;
    callbacks.opened = [this, alive] {
        if (auto a = alive.lock(); a && *a) onLiveEvent(eventOf(QStringLiteral("open")));
    };
    callbacks.bytes = [this, alive](QByteArray bytes) {
        auto a = alive.lock();
        if (!a || !*a || !_liveParser) return;
        std::vector<qm::api::ChatStreamEvent> parsed;
        try {
            parsed = _liveParser->feed(bytes);
        } catch (...) {
            liveDown(std::current_exception());
            return;
        }
        for (auto& event : parsed)
            onLiveEvent(std::move(event));
    };
    callbacks.ended = [this, alive](std::exception_ptr error) {
        auto a = alive.lock();
        if (!a || !*a) return;
        if (!error && _liveParser) {
            try {
                for (auto& event : _liveParser->finish())
                    onLiveEvent(std::move(event));
            } catch (...) {
                error = std::current_exception();
            }
        }
        liveDown(error);
    };
    try {
        _liveStream = _streams->open(kStreamPath, std::move(callbacks));
    } catch (...) {
        _connecting = false;
        throw;
    }
    _connecting = false;
}

void ChatEngine::liveDown(std::exception_ptr error)
{
    retire(std::move(_liveStream));
    _liveParser.reset();
    live.set(false);
    if (error && ApiErrorMapper::httpStatusOf(error) == 404) {
        if (chatOn()) _liveUnsupported = true;
        return;
    }
    if (!_wantLive) return;
    _reconnectTimer.cancel();
    const int n = _reconnectCount++;
    const auto wait =
        std::min<std::chrono::seconds>(std::chrono::seconds(1 << std::min(n, 5)), kReconnectCap);
    std::weak_ptr<bool> alive = _alive;
    _reconnectTimer = Clock::instance().start(wait, [this, alive] {
        if (auto a = alive.lock(); a && *a) connectLive();
    });
}

void ChatEngine::stopLive(bool keepWish)
{
    _wantLive = keepWish;
    _reconnectTimer.cancel();
    retire(std::move(_liveStream));
    _liveParser.reset();
    live.set(false);
}

void ChatEngine::onLiveEvent(qm::api::ChatStreamEvent event)
{
    _liveQueue.push_back(std::move(event));
    if (!_draining) detach(drainLive(), lcChat(), QStringLiteral("apply live chat events"));
}

QCoro::Task<> ChatEngine::drainLive()
{
    _draining = true;
    std::weak_ptr<bool> alive = _alive;
    while (!_liveQueue.empty()) {
        qm::api::ChatStreamEvent next = std::move(_liveQueue.front());
        _liveQueue.pop_front();
        try {
            co_await applyLive(std::move(next));
        } catch (const std::exception& error) {
            logFailure(lcChat(), QtWarningMsg, "A live chat event could not be applied:", error.what());
        }
        if (auto a = alive.lock(); !a || !*a) co_return;
    }
    _draining = false;
}

QCoro::Task<> ChatEngine::storeIfHeld(qm::api::MessageDto message, std::optional<QString> channelId)
{
    if (!channelId) co_return;
    const QString key = *channelId;
    // A copy of the server's message, as in saveNewest.
    auto pending4 = _db->cacheTransaction<void>([key, message](SqlConnection& c) {
        const auto from = ChatStore::holdsFromOn(c, key);
        if (from && message.seq.value_or(0) >= *from) ChatStore::putMessagesOn(c, key, {message});
    });
    co_await std::move(pending4);
}

QCoro::Task<> ChatEngine::settleOutbox(qm::api::MessageDto message)
{
    if (!message.clientMessageId) co_return;
    const QString id = *message.clientMessageId;
    _refusals.erase(id);
    auto pending5 = _db->run<void>([id](SqlConnection& c) {
        c.execute(QStringLiteral("DELETE FROM outbox_messages WHERE local_id = ?"), {SqlValue(id)});
    });
    co_await std::move(pending5);
}

QCoro::Task<> ChatEngine::applyLive(qm::api::ChatStreamEvent event)
{
    const QString type = event.type.value_or(QString());
    if (type == QLatin1String("open")) {
        live.set(true);
        _reconnectCount = 0;
        detach(refreshSoon(true), lcChat(), QStringLiteral("catch up the chat"));
        co_return;
    }
    if (type == QLatin1String("message") || type == QLatin1String("removed")) {
        if (!event.message || !event.message->channelId) co_return;
        const qm::api::MessageDto message = *event.message;
        if (!indexOfChannel(*message.channelId)) {
            detach(refreshSoon(true), lcChat(), QStringLiteral("refresh the chat for a new channel"));
            co_return;
        }
        co_await storeIfHeld(message, message.channelId);
        co_await settleOutbox(message);
        if (const auto index = indexOfChannel(*message.channelId))
            noteInList(*index, message, type == QLatin1String("message"));
        emitEvent(event);
        co_return;
    }
    if (type == QLatin1String("edited")) {
        if (!event.message || !event.message->channelId) co_return;
        const qm::api::MessageDto message = *event.message;
        co_await storeIfHeld(message, message.channelId);
        if (const auto index = indexOfChannel(*message.channelId)) noteInList(*index, message, false);
        emitEvent(event);
        co_return;
    }
    if (type == QLatin1String("receipts")) {
        auto receipts = event.receipts.value_or(std::vector<qm::api::ReceiptDto>());
        co_await _store->putReceipts(std::move(receipts));
        emitEvent(event);
        co_return;
    }
    if (type == QLatin1String("poll")) {
        emitEvent(event);
        co_return;
    }
    if (type == QLatin1String("read")) {
        if (!event.channelId) co_return;
        const auto index = indexOfChannel(*event.channelId);
        if (!index) co_return;
        auto summary = _channels.peek()[*index];
        summary.unread = 0;
        replaceChannel(*index, std::move(summary));
    }
}

void ChatEngine::armPoll()
{
    std::weak_ptr<bool> alive = _alive;
    _pollTimer = Clock::instance().start(kPollEvery, [this, alive] {
        auto a = alive.lock();
        if (!a || !*a) return;
        const auto lifecycle = services().findOrNull<AppLifecycleService>();
        const bool foreground = !lifecycle || lifecycle->inForeground.peek();
        if (foreground && !live.peek()) detach(refreshSoon(false), lcChat(), QStringLiteral("poll the chat"));
        armPoll();
    });
}

void ChatEngine::keepBadgeFresh()
{
    _wantLive = true;
    connectLive();
    if (!_pollStarted) {
        _pollStarted = true;
        armPoll();
    }
    if (!_lifecycleListener) {
        if (const auto lifecycle = services().findOrNull<AppLifecycleService>()) {
            std::weak_ptr<bool> alive = _alive;
            _lifecycleListener = lifecycle->listen([this, alive](AppLifecycleEvent event) {
                auto a = alive.lock();
                if (!a || !*a) return;
                if (event == AppLifecycleEvent::resume) {
                    if (_wantLive) connectLive();
                    detach(refreshSoon(true), lcChat(), QStringLiteral("refresh the chat on resume"));
                } else if (event == AppLifecycleEvent::pause) {
                    stopLive(_wantLive);
                }
            });
        }
    }
}

namespace {
class ChannelStreamSubscription
{
public:
    std::unique_ptr<ChatByteStream> stream;
    ChatEventStreamParser parser;
    bool done = false;
};
} // namespace

Disposer ChatEngine::stream(QString channelId, EventListener listener,
                            std::function<void(std::exception_ptr)> ended)
{
    if (_liveUnsupported && _streams) {
        auto sub = std::make_shared<ChannelStreamSubscription>();
        std::weak_ptr<ChannelStreamSubscription> weak = sub;
        ChatStreamCallbacks callbacks;
        callbacks.bytes = [weak, listener, ended](QByteArray bytes) {
            auto s = weak.lock();
            if (!s || s->done) return;
            std::vector<qm::api::ChatStreamEvent> parsed;
            try {
                parsed = s->parser.feed(bytes);
            } catch (const ChatStreamError&) {
                // Bytes that cannot be read (malformed UTF-8) end the stream: it is closed and
                // its screen told once, so that it connects again.
                s->done = true;
                retire(std::move(s->stream));
                if (ended) ended(std::current_exception());
                return;
            }
            for (const auto& event : parsed)
                listener(event);
        };
        callbacks.ended = [weak, listener, ended](std::exception_ptr error) {
            auto s = weak.lock();
            if (!s || s->done) return;
            s->done = true;
            if (!error) {
                try {
                    for (const auto& event : s->parser.finish())
                        listener(event);
                } catch (...) {
                    error = std::current_exception();
                }
            }
            if (ended) ended(error);
        };
        sub->stream = _streams->open(QStringLiteral("/api/v1/chat/channels/%1/stream").arg(channelId),
                                                    std::move(callbacks));
        return [sub] {
            sub->done = true;
            retire(std::move(sub->stream));
        };
    }
    if (_wantLive) connectLive();
    return events([channelId, listener](const qm::api::ChatStreamEvent& event) {
        if (event.message) {
            if (event.message->channelId && *event.message->channelId == channelId) listener(event);
            return;
        }
        const QString type = event.type.value_or(QString());
        if (type == QLatin1String("receipts") || type == QLatin1String("poll")) listener(event);
    });
}

// ---- outbox

bool ChatEngine::isReturned(const OutboxMessage& row)
{
    return row.lastError && row.lastError->startsWith(kReturnedPrefix);
}

std::optional<QString> ChatEngine::heldReason(const OutboxMessage& row)
{
    if (row.lastError && row.lastError->startsWith(kHeldPrefix))
        return row.lastError->mid(kHeldPrefix.size());
    return std::nullopt;
}

QString ChatEngine::outboxReason(const ApiError& error)
{
    if (error.code && heldCodes().contains(*error.code)) return kHeldPrefix + error.message;
    return error.message;
}

bool ChatEngine::outboxMaySend() const
{
    const auto cache = services().findOrNull<CacheService>();
    if (!cache) return true;
    const QString scope = cache->userScope();
    if (scope == QLatin1String("-")) return false;
    if (!services().isRegistered<AuthService>()) return true;
    const auto me = signedInId();
    return me && *me == scope;
}

QCoro::Task<OutboxMessage> ChatEngine::enqueue(QString channelId, QString body, std::vector<QString> mentions,
                                               std::optional<QString> replyToId, bool forwarded)
{
    OutboxMessage row;
    row.localId = newUuid();
    row.channelId = channelId;
    row.body = body;
    QStringList joined;
    for (const auto& m : mentions)
        joined << m;
    row.mentions = joined.join(QLatin1Char(','));
    row.replyToId = replyToId;
    row.forwarded = forwarded;
    row.createdAt = Clock::instance().now();
    row.attempts = 0;
    auto pending6 = _db->run<void>([row](SqlConnection& c) {
        localsql::insert(c, localdb::outboxMessages(), row.columns(), true, {QStringLiteral("local_id")});
    });
    co_await std::move(pending6);
    // What was written reads back at the stored precision.
    row.createdAt = localdb::fromStoredSeconds(localdb::toStoredSeconds(row.createdAt));
    co_return row;
}

QCoro::Task<qm::api::MessageDto> ChatEngine::send(QString channelId, QString body,
                                                  std::vector<QString> mentions,
                                                  std::optional<QString> replyToId,
                                                  std::optional<QString> attachmentId,
                                                  std::optional<QString> clientMessageId, bool forwarded)
{
    qm::api::SendMessageRequest request;
    request.body = body;
    request.mentions = mentions;
    request.replyToId = replyToId;
    if (forwarded) request.forwarded = true;
    request.clientMessageId = clientMessageId;
    request.attachmentId = attachmentId;
    auto answer = co_await _api->apiV1ChatChannelsChannelIdMessagesPost(channelId, request);
    qm::api::MessageDto message = required(std::move(answer.value));
    try {
        co_await storeIfHeld(message, channelId);
    } catch (const std::exception& error) {
        logFailure(lcChat(), QtInfoMsg, "Could not keep a sent message:", error.what());
    }
    co_return message;
}

QCoro::Task<std::vector<OutboxMessage>> ChatEngine::queued(QString channelId)
{
    return _db->run<std::vector<OutboxMessage>>([channelId](SqlConnection& c) {
        std::vector<OutboxMessage> rows;
        // Rows written within one second keep the order of writing.
        c.forEach(QStringLiteral("SELECT * FROM outbox_messages WHERE channel_id = ? ORDER BY created_at ASC, rowid ASC"),
            {SqlValue(channelId)}, [&rows](const SqlRow& row) {
                OutboxMessage message = OutboxMessage::read(row);
                if (!isReturned(message)) rows.push_back(std::move(message));
            });
        return rows;
    });
}

QCoro::Task<std::optional<qm::api::MessageDto>> ChatEngine::flushOne(OutboxMessage row)
{
    std::vector<QString> mentions;
    if (!row.mentions.isEmpty())
        for (const QString& m : row.mentions.split(QLatin1Char(',')))
            mentions.push_back(m);
    std::optional<QString> clientId;
    if (isUuid(row.localId)) clientId = row.localId;
    std::exception_ptr failure;
    std::optional<qm::api::MessageDto> sent;
    try {
        sent = co_await send(row.channelId, row.body, mentions, row.replyToId, std::nullopt, clientId,
                             row.forwarded);
    } catch (...) {
        failure = std::current_exception();
    }
    const QString localId = row.localId;
    if (sent) {
        auto pending7 = _db->run<void>([localId](SqlConnection& c) {
            c.execute(QStringLiteral("DELETE FROM outbox_messages WHERE local_id = ?"), {SqlValue(localId)});
        });
        co_await std::move(pending7);
        _refusals.erase(localId);
        co_return sent;
    }
    const ApiError error = ApiErrorMapper::map(failure);
    const QString lastError =
        error.code == kAdminAlertLimit ? kReturnedPrefix + error.message : outboxReason(error);
    OutboxMessagesCompanion change;
    change.attempts = row.attempts + 1;
    change.lastError = std::optional<QString>(lastError);
    auto pending8 = _db->run<void>([localId, change](SqlConnection& c) {
        localsql::update(c, localdb::outboxMessages(), change.columns(),
                         QStringLiteral("local_id = ?"), {SqlValue(localId)});
    });
    co_await std::move(pending8);
    _refusals[localId] = error;
    _lastFlushFailure = failure;
    co_return std::nullopt;
}

QCoro::Task<std::optional<OutboxMessage>> ChatEngine::outboxRow(QString localId)
{
    // The read is made before it is awaited: g++ 12 destroys a capturing lambda made inside a
    // co_await expression twice, which released the id's text once too often.
    auto reading = _db->run<std::optional<OutboxMessage>>([localId](SqlConnection& c) {
        std::optional<OutboxMessage> found;
        c.forEach(QStringLiteral("SELECT * FROM outbox_messages WHERE local_id = ?"), {SqlValue(localId)},
                                 [&found](const SqlRow& row) { found = OutboxMessage::read(row); });
        return found;
    });
    co_return co_await std::move(reading);
}

QCoro::Task<std::optional<qm::api::MessageDto>> ChatEngine::retryOne(QString localId)
{
    const auto first = co_await outboxRow(localId);
    if (!first || isReturned(*first)) co_return std::nullopt;
    const QString key = QStringLiteral("flush:") + first->channelId;
    auto turn = _turns.take(key);
    co_await turn;
    std::optional<qm::api::MessageDto> sent;
    try {
        // Read again under the turn: a flush that held it may have sent the row meanwhile.
        const auto row = co_await outboxRow(localId);
        if (row && !isReturned(*row) && outboxMaySend()) sent = co_await flushOne(*row);
    } catch (...) {
        _turns.release(key);
        throw;
    }
    _turns.release(key);
    co_return sent;
}

QCoro::Task<bool> ChatEngine::outboxHolds(QString localId)
{
    return _db->run<bool>([localId](SqlConnection& c) {
        bool found = false;
        c.forEach(QStringLiteral("SELECT local_id FROM outbox_messages WHERE local_id = ?"),
                                 {SqlValue(localId)}, [&found](const SqlRow&) { found = true; });
        return found;
    });
}

QCoro::Task<std::vector<qm::api::MessageDto>> ChatEngine::flush(QString channelId)
{
    const QString key = QStringLiteral("flush:") + channelId;
    auto turn = _turns.take(key);
    co_await turn;
    std::vector<qm::api::MessageDto> sent;
    try {
        sent = co_await flushTurn(channelId);
    } catch (...) {
        _turns.release(key);
        throw;
    }
    _turns.release(key);
    co_return sent;
}

QCoro::Task<std::vector<qm::api::MessageDto>> ChatEngine::flushTurn(QString channelId)
{
    std::vector<qm::api::MessageDto> sent;
    const auto rows = co_await queued(channelId);
    for (const auto& row : rows) {
        if (!outboxMaySend()) break;
        auto message = co_await flushOne(row);
        if (message) {
            sent.push_back(std::move(*message));
            continue;
        }
        const auto refusal = _refusals.find(row.localId);
        if (refusal != _refusals.end() && refusal->second.code == kAdminAlertLimit) continue;
        break;
    }
    co_return sent;
}

QCoro::Task<> ChatEngine::flushAll()
{
    // One flush of the whole outbox at a time. A flush asked for meanwhile (a message queued,
    // the network back, the retry timer) runs once more when this one ends, whether it sent or
    // failed: the request may be the very reason the failed rows can go now. The retry timer
    // follows the last round, which saw every row still waiting.
    if (_flushing) {
        _flushAgain = true;
        co_return;
    }
    _flushing = true;
    bool retry = false;
    std::exception_ptr failure;
    do {
        _flushAgain = false;
        try {
            retry = co_await flushAllRound();
        } catch (...) {
            failure = std::current_exception();
            retry = true;
        }
    } while (_flushAgain && !failure);
    _flushing = false;
    _flushAgain = false;
    _retryTimer.cancel();
    if (retry) {
        const int n = _retryCount++;
        const auto wait = std::min<std::chrono::seconds>(kRetryFirst * (1 << std::min(n, 4)), kRetryCap);
        std::weak_ptr<bool> alive = _alive;
        _retryTimer = Clock::instance().start(wait, [this, alive] {
            if (auto a = alive.lock(); a && *a)
                detach(flushAll(), lcChat(), QStringLiteral("retry the chat outbox"));
        });
    } else {
        _retryCount = 0;
    }
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<bool> ChatEngine::flushAllRound()
{
    bool retry = false;
    try {
        auto pending9 = _db->run<std::vector<OutboxMessage>>([](SqlConnection& c) {
            std::vector<OutboxMessage> out;
            c.forEach(QStringLiteral("SELECT * FROM outbox_messages ORDER BY created_at ASC, rowid ASC"), {},
                                     [&out](const SqlRow& row) { out.push_back(OutboxMessage::read(row)); });
            return out;
        });
        const auto rows = co_await std::move(pending9);
        QSet<QString> present;
        QStringList order;
        for (const auto& row : rows) {
            present.insert(row.localId);
            if (!isReturned(row) && !order.contains(row.channelId)) order << row.channelId;
        }
        for (auto it = _refusals.begin(); it != _refusals.end();) {
            if (!present.contains(it->first)) {
                it = _refusals.erase(it);
            } else {
                ++it;
            }
        }
        for (const QString& channel : order) {
            if (!outboxMaySend()) break;
            _lastFlushFailure = nullptr;
            const auto sent = co_await flush(channel);
            for (auto message : sent) {
                if (!message.channelId) message.channelId = channel;
                emitEvent(eventOf(QStringLiteral("message"), message));
            }
            if (_lastFlushFailure) {
                try {
                    std::rethrow_exception(_lastFlushFailure);
                } catch (const qm::api::ApiException& error) {
                    const bool noAnswer = !error.response().has_value();
                    if ((noAnswer || error.statusCode() == 429) &&
                        ApiErrorMapper::map(error).code != kAdminAlertLimit)
                        retry = true;
                } catch (...) {}
            }
        }
    } catch (const std::exception& error) {
        logFailure(lcChat(), QtWarningMsg, "The chat outbox flush failed:", error.what());
        retry = true;
    }
    co_return retry;
}

QCoro::Task<std::optional<ReturnedMessages>> ChatEngine::takeReturned(QString channelId)
{
    const QString key = QStringLiteral("returned:") + channelId;
    auto turn = _turns.take(key);
    co_await turn;
    std::optional<ReturnedMessages> result;
    try {
        result = co_await takeReturnedTurn(channelId);
    } catch (...) {
        _turns.release(key);
        throw;
    }
    _turns.release(key);
    co_return result;
}

QCoro::Task<std::optional<ReturnedMessages>> ChatEngine::takeReturnedTurn(QString channelId)
{
    // Read and delete in one transaction; the caller gets the words back with the answer, so
    // a row is gone only once its words are in hand.
    auto pending10 = _db->transaction<std::vector<OutboxMessage>>([channelId](SqlConnection& c) {
        std::vector<OutboxMessage> rows;
        c.forEach(QStringLiteral("SELECT * FROM outbox_messages WHERE channel_id = ? ORDER BY created_at ASC, rowid ASC"),
            {SqlValue(channelId)}, [&rows](const SqlRow& row) {
                OutboxMessage message = OutboxMessage::read(row);
                if (isReturned(message)) rows.push_back(std::move(message));
            });
        for (const auto& row : rows)
            c.execute(QStringLiteral("DELETE FROM outbox_messages WHERE local_id = ?"),
                                     {SqlValue(row.localId)});
        return rows;
    });
    auto taken = co_await std::move(pending10);
    if (taken.empty()) co_return std::nullopt;
    ReturnedMessages out;
    QStringList words;
    for (const auto& row : taken) {
        out.ids.push_back(row.localId);
        words << row.body;
        _refusals.erase(row.localId);
    }
    out.reason = taken.back().lastError->mid(kReturnedPrefix.size());
    out.words = words.join(QStringLiteral("\n\n"));
    co_return out;
}

QCoro::Task<> ChatEngine::discard(QString localId)
{
    _refusals.erase(localId);
    auto pending11 = _db->run<void>([localId](SqlConnection& c) {
        c.execute(QStringLiteral("DELETE FROM outbox_messages WHERE local_id = ?"), {SqlValue(localId)});
    });
    co_await std::move(pending11);
}

std::optional<ApiError> ChatEngine::takeRefusal(const QString& localId)
{
    const auto found = _refusals.find(localId);
    if (found == _refusals.end()) return std::nullopt;
    ApiError error = found->second;
    _refusals.erase(found);
    return error;
}

QCoro::Task<int> ChatEngine::forward(QString body, std::vector<QString> channelIds)
{
    int sent = 0;
    for (const QString& channel : channelIds) {
        auto queued = enqueue(channel, body, std::vector<QString>(), std::nullopt, true);
        const OutboxMessage row = co_await std::move(queued);
        co_await flush(channel);
        if (!co_await outboxHolds(row.localId)) ++sent;
    }
    co_return sent;
}

// ---- message cache

QCoro::Task<std::vector<qm::api::MessageDto>> ChatEngine::saved(QString channelId)
{
    detach(_store->touchOpened(channelId), lcChat(), QStringLiteral("note an opened conversation"));
    try {
        auto messages = co_await _store->messages(channelId);
        co_return messages;
    } catch (const std::exception& error) {
        logFailure(lcChat(), QtWarningMsg, "Could not read the saved conversation:", error.what());
    }
    co_return std::vector<qm::api::MessageDto>{};
}

QCoro::Task<std::vector<qm::api::MessageDto>> ChatEngine::history(QString channelId,
                                                                  std::optional<qint64> before)
{
    auto answer = co_await _api->apiV1ChatChannelsChannelIdMessagesGet(channelId, before, std::nullopt);
    co_return answer.value.value_or(std::vector<qm::api::MessageDto>{});
}

QCoro::Task<std::vector<qm::api::MessageDto>> ChatEngine::since(QString channelId, qint64 seq)
{
    auto answer = co_await _api->apiV1ChatChannelsChannelIdMessagesGet(channelId, std::nullopt, seq);
    co_return answer.value.value_or(std::vector<qm::api::MessageDto>{});
}

QCoro::Task<> ChatEngine::saveNewest(QString channelId, std::vector<qm::api::MessageDto> page)
{
    if (page.empty()) {
        co_await _store->setHoldsFrom(channelId, 0);
        co_return;
    }
    try {
        // Copies of the server's messages (cacheTransaction: the commit need not wait for the disk).
        auto pending12 = _db->cacheTransaction<void>([channelId, page = std::move(page)](SqlConnection& c) {
            qint64 lowest = page.front().seq.value_or(0);
            for (const auto& m : page)
                lowest = std::min(lowest, m.seq.value_or(0));
            std::optional<qint64> newestStored;
            if (const auto row =
                    c.queryOne(QStringLiteral("SELECT seq FROM chat_messages WHERE channel_id = ? ORDER BY "
                                                           "seq DESC LIMIT 1"),
                                              {SqlValue(channelId)}))
                newestStored = row->integer(QStringLiteral("seq"));
            const auto held = ChatStore::holdsFromOn(c, channelId);
            const bool joins = newestStored && held && *newestStored >= lowest;
            if (!joins) ChatStore::clearMessagesOn(c, channelId);
            ChatStore::putMessagesOn(c, channelId, page);
            qint64 from = lowest;
            if (int(page.size()) < kFullPage) {
                from = 0;
            } else if (joins) {
                from = std::min(*held, lowest);
            }
            ChatStore::setHoldsFromOn(c, channelId, from);
        });
        co_await std::move(pending12);
    } catch (const std::exception& error) {
        logFailure(lcChat(), QtWarningMsg, "Could not save the newest page:", error.what());
    }
}

QCoro::Task<> ChatEngine::saveOlder(QString channelId, std::vector<qm::api::MessageDto> page)
{
    try {
        // Copies of the server's messages, as in saveNewest.
        auto pending13 = _db->cacheTransaction<void>([channelId, page = std::move(page)](SqlConnection& c) {
            ChatStore::putMessagesOn(c, channelId, page);
            qint64 from = 0;
            if (int(page.size()) >= kFullPage) {
                from = page.front().seq.value_or(0);
                for (const auto& m : page)
                    from = std::min(from, m.seq.value_or(0));
            }
            ChatStore::setHoldsFromOn(c, channelId, from);
        });
        co_await std::move(pending13);
    } catch (const std::exception& error) {
        logFailure(lcChat(), QtWarningMsg, "Could not save an older page:", error.what());
    }
}

// ---- operations

QCoro::Task<std::vector<qm::api::ChatMemberDto>> ChatEngine::members(QString channelId)
{
    auto answer = co_await _api->apiV1ChatChannelsChannelIdMembersGet(channelId);
    co_return answer.value.value_or(std::vector<qm::api::ChatMemberDto>{});
}

QCoro::Task<qm::api::ChatSearchPageDto> ChatEngine::search(QString query, std::optional<QString> channelId,
                                                           std::optional<qint64> before)
{
    auto answer = co_await _api->searchMessages(query, channelId, before);
    co_return required(std::move(answer.value));
}

QCoro::Task<DecodedPage<qm::api::ChatReportDto>> ChatEngine::moderationQueue(qint64 size)
{
    auto answer = co_await _api->apiV1ChatModerationReportsGet(QStringLiteral("PENDING"), 0, size);
    co_return PageResponseDecoder::decode<qm::api::ChatReportDto>(required(std::move(answer.value)));
}

QCoro::Task<qm::api::ChatReportDto> ChatEngine::openReport(QString reportId)
{
    auto answer = co_await _api->apiV1ChatModerationReportsReportIdGet(reportId);
    co_return required(std::move(answer.value));
}

QCoro::Task<qm::api::ChatReportDto> ChatEngine::decide(QString reportId, QString action,
                                                       std::optional<qint64> muteMinutes)
{
    qm::api::DecisionRequest request;
    request.action = action;
    request.muteMinutes = muteMinutes;
    auto answer = co_await _api->apiV1ChatModerationReportsReportIdDecisionPost(reportId, request);
    co_return required(std::move(answer.value));
}

QCoro::Task<qm::api::ChatSettingsDto> ChatEngine::settings(QString spaceId)
{
    auto answer = co_await _api->apiV1ChatSpacesSpaceIdSettingsGet(spaceId);
    co_return required(std::move(answer.value));
}

QCoro::Task<qm::api::ChatSettingsDto> ChatEngine::updateSettings(QString spaceId, SettingsChange change)
{
    qm::api::UpdateChatSettingsRequest request;
    request.chatEnabled = change.enabled;
    request.oversight = change.oversight;
    request.imagesEnabled = change.images;
    request.posting = change.posting;
    request.slowModeSeconds = change.slowModeSeconds;
    request.quietStart = change.quietStart;
    request.quietEnd = change.quietEnd;
    request.quietTimezone = change.quietTimezone;
    auto answer = co_await _api->apiV1ChatSpacesSpaceIdSettingsPut(spaceId, request);
    co_return required(std::move(answer.value));
}

QCoro::Task<DecodedPage<qm::api::ChatControlChangeDto>> ChatEngine::controlChanges(QString spaceId,
                                                                                   qint64 page)
{
    constexpr qint64 kPageSize = 20;
    auto answer = co_await _api->apiV1ChatSpacesSpaceIdSettingsChangesGet(spaceId, page, kPageSize);
    co_return PageResponseDecoder::decode<qm::api::ChatControlChangeDto>(required(std::move(answer.value)));
}

QCoro::Task<QString> ChatEngine::openDirect(QString userId)
{
    qm::api::StartDirectRequest request;
    request.userId = userId;
    auto answer = co_await _api->apiV1ChatDirectPost(request);
    co_return required(required(std::move(answer.value)).channelId);
}

QCoro::Task<QString> ChatEngine::openSpaceChannel(QString spaceId)
{
    auto answer = co_await _api->apiV1ChatSpacesSpaceIdChannelPost(spaceId);
    co_return required(required(std::move(answer.value)).channelId);
}

QCoro::Task<> ChatEngine::block(QString userId)
{
    qm::api::BlockRequest request;
    request.userId = userId;
    co_await _api->apiV1ChatBlocksPost(request);
}

QCoro::Task<> ChatEngine::report(QString messageId, QString reason, std::optional<QString> comment)
{
    qm::api::ReportRequest request;
    request.reason = reason;
    request.comment = comment;
    co_await _api->apiV1ChatMessagesMessageIdReportsPost(messageId, request);
}

QCoro::Task<> ChatEngine::deleteMessage(QString messageId)
{
    co_await _api->apiV1ChatMessagesMessageIdDelete(messageId);
}

QCoro::Task<qm::api::MessageDto> ChatEngine::editMessage(QString messageId, QString body)
{
    qm::api::EditMessageRequest request;
    request.body = body;
    auto answer = co_await _api->editMessage(messageId, request);
    qm::api::MessageDto message = required(std::move(answer.value));
    try {
        co_await storeIfHeld(message, message.channelId);
    } catch (const std::exception&) {}
    co_return message;
}

QCoro::Task<qm::api::MessageDto> ChatEngine::createPoll(QString channelId, NewPoll poll)
{
    qm::api::CreatePollRequest request;
    request.question = poll.question.trimmed();
    for (const auto& option : poll.options)
        request.options.push_back(option.trimmed());
    request.multipleChoice = poll.multipleChoice;
    request.anonymous = poll.anonymous;
    if (poll.closesAt) request.closesAt = qm::api::Instant::fromQDateTime(poll.closesAt->toUTC());
    request.clientMessageId = poll.clientMessageId.value_or(newUuid());
    auto answer = co_await _api->createPoll(channelId, request);
    qm::api::MessageDto message = required(std::move(answer.value));
    try {
        co_await storeIfHeld(message, channelId);
    } catch (const std::exception&) {}
    co_return message;
}

QCoro::Task<qm::api::PollDto> ChatEngine::poll(QString messageId)
{
    auto answer = co_await _api->getPoll(messageId);
    co_return required(std::move(answer.value));
}

QCoro::Task<qm::api::PollDto> ChatEngine::closePoll(QString messageId)
{
    auto answer = co_await _api->closePoll(messageId);
    co_return required(std::move(answer.value));
}

QCoro::Task<qm::api::PollDto> ChatEngine::votePoll(QString messageId, std::vector<QString> optionIds)
{
    qm::api::PollVoteRequest request;
    request.optionIds = optionIds;
    auto answer = co_await _api->votePoll(messageId, request);
    co_return required(std::move(answer.value));
}

QCoro::Task<qm::api::QuestionCardDto> ChatEngine::sharedQuestion(QString messageId)
{
    auto answer = co_await _api->getSharedQuestion(messageId);
    co_return required(std::move(answer.value));
}

QCoro::Task<qm::api::ShareTargetsDto> ChatEngine::questionShareTargets(QString attemptId, QString questionId)
{
    auto answer = co_await _api->listQuestionShareTargets(attemptId, questionId);
    co_return required(std::move(answer.value));
}

QCoro::Task<qm::api::MessageDto> ChatEngine::shareQuestion(QString attemptId, QString channelId, QString note,
                                                           QString questionId, QString spaceId)
{
    qm::api::ShareQuestionRequest request;
    request.attemptId = attemptId;
    request.questionId = questionId;
    // One target: a class (space) or a conversation; the other is left out of the request.
    if (!spaceId.isEmpty()) request.spaceId = spaceId;
    if (!channelId.isEmpty()) request.channelId = channelId;
    const QString body = trimmedOr(note);
    if (!body.isEmpty()) request.body = body;
    request.clientMessageId = newUuid();
    auto answer = co_await _api->shareQuestion(request);
    qm::api::MessageDto message = required(std::move(answer.value));
    try {
        co_await storeIfHeld(message, message.channelId);
    } catch (const std::exception&) {}
    co_return message;
}

QCoro::Task<> ChatEngine::loadPreferences()
{
    try {
        auto answer = co_await _api->getChatPreferences();
        const bool value = answer.value && answer.value->readReceipts ? *answer.value->readReceipts : true;
        readReceipts.set(value);
    } catch (const std::exception& error) {
        logFailure(lcChat(), QtInfoMsg, "Could not load the chat preferences:", error.what());
    }
}

QCoro::Task<> ChatEngine::setReadReceipts(bool value)
{
    qm::api::UpdateChatPreferencesRequest request;
    request.readReceipts = value;
    auto answer = co_await _api->updateChatPreferences(request);
    readReceipts.set(answer.value && answer.value->readReceipts ? *answer.value->readReceipts : value);
}

} // namespace qm
