#include "app/features/chat/controllers/chat_controller.h"

#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/chat/chat_engine.h"
#include "app/core/cache/network_status_service.h"
#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/core/platform/clipboard_adapter.h"
#include "app/core/platform/url_launcher_adapter.h"
#include "app/core/widgets/confirm_dialog.h"
#include "platform/state/async.h"
#include "platform/state/navigator.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>
#include <QUuid>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace qm {

Q_LOGGING_CATEGORY(lcChatConversation, "qm.chat.conversation", QtWarningMsg)

namespace {

using namespace std::chrono_literals;

const QStringList& refusalCodes()
{
    static const QStringList codes{QStringLiteral("CHAT_PAUSED"),
                                                  QStringLiteral("CHAT_ANNOUNCEMENTS_ONLY"),
                                                                 QStringLiteral("CHAT_QUIET_HOURS"),
                                                                                QStringLiteral("CHAT_MUTED"),
                                                                                               QStringLiteral("CHAT_SUSPENDED"),
                                                                                                              QStringLiteral("CHAT_SLOW_MODE")};
    return codes;
}

const QStringList& pictureExtensions()
{
    static const QStringList list{
        QStringLiteral(".jpg"),  QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                                                         QStringLiteral(".webp"), QStringLiteral(".gif"),  QStringLiteral(".bmp")};
    return list;
}

const QString kTooLong = QStringLiteral("A message may be at most 2000 characters.");
const QString kPicturesOff = QStringLiteral("Pictures are switched off in this conversation.");

qint64 seqOf(const qm::api::MessageDto& m) { return m.seq.value_or(0); }
bool flag(const std::optional<bool>& b) { return b.value_or(false); }

// Resumes on the next turn of the event loop (a rendered frame comes between).
struct NextTurn
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QTimer::singleShot(16, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

QCoro::Task<> nextTurn()
{
    NextTurn turn;
    co_await turn;
}

QCoro::Task<> refreshAfterLeaving(std::shared_ptr<ChatEngine> chat)
{
    try {
        co_await chat->refresh();
    } catch (...) {}
}

} // namespace

ChatController::ChatController(Deps deps)
    : channelId(deps.channelId),
      pollsOn(deps.pollsOn),
      searchOn(deps.searchOn),
      editOn(deps.editOn),
      pastePicturesOn(deps.pastePicturesOn),
      readReceiptsSettingOn(deps.readReceiptsSettingOn),
      controlOn(deps.controlOn),
      avatarsOn(deps.avatarsOn),
      _deps(std::move(deps))
{
    if (_deps.title && !_deps.title->isEmpty()) title.set(*_deps.title);
    if (_deps.avatar) avatar.set(_deps.avatar);
    if (!_deps.clipboard) _deps.clipboard = std::make_shared<ClipboardAdapter>();
    if (!_deps.urls) _deps.urls = std::make_shared<UrlLauncherAdapter>();
    if (!_deps.backoff) _deps.backoff = &ChatController::defaultBackoff;
    readReceipts.set(_deps.engine->readReceipts.peek());
    _deps.engine->readReceipts.subscribe(lifetime(), [this](const bool& on) { readReceipts.set(on); });
    if (controlOn) {
        _deps.engine->channels().subscribe(
            lifetime(),
            [this](const std::vector<qm::api::ChannelSummaryDto>&) { applyControl(heldSummary()); });
    }
}

ChatController::~ChatController() = default;

void ChatController::error(const QString& message) const
{
    if (_deps.noticeError) {
        _deps.noticeError(message);
    } else {
        NoticeService::error(message);
    }
}

void ChatController::success(const QString& message) const
{
    if (_deps.noticeSuccess) {
        _deps.noticeSuccess(message);
    } else {
        NoticeService::success(message);
    }
}

QCoro::Task<std::optional<bool>> ChatController::ask(QString title, QString text, QString no,
                                                     QString yes) const
{
    if (_deps.confirm) return _deps.confirm(title, text, no, yes);
    return showConfirmDialog(ConfirmDialogRequest{title, text, no, yes});
}

std::chrono::milliseconds ChatController::defaultBackoff(int attempt)
{
    const int seconds = std::min(1 << std::min(attempt, 5), 30);
    return std::chrono::seconds(seconds);
}

int ChatController::receiptRank(const std::optional<QString>& receipt)
{
    return ChatStore::receiptRank(receipt);
}

// ---- life cycle

void ChatController::onInit()
{
    if (_deps.network) {
        _deps.network->servingSavedCopy().subscribe(lifetime(), [this](const bool& stale) {
            if (!stale) launch(flushPending());
        });
    }
    if (controlOn && _deps.lifecycle)
        _deps.lifecycle->resumes.subscribe(lifetime(), [this](const int&) { onAppResumed(); });
    launch(load());
}

void ChatController::onClose()
{
    _closed = true;
    if (_deps.engine->openChannelId == channelId) _deps.engine->openChannelId.reset();
    _tickTimer.cancel();
    _reconnectTimer.cancel();
    if (_liveSubscription) std::exchange(_liveSubscription, {})();
    _flashTimer.cancel();
    // The conversation list's counts are fresh after leaving.
    detach(refreshAfterLeaving(_deps.engine), lcChatConversation(),
           QStringLiteral("refresh the chat list after a conversation"));
}

void ChatController::onAppResumed()
{
    if (controlOn) recomputeComposer();
}

// ---- loading

Job<> ChatController::load()
{
    loadError.set(std::nullopt);
    auto& chat = *_deps.engine;
    chat.openChannelId = channelId;
    try {
        myUserId.set(co_await chat.myUserId());
    } catch (...) {
        myUserId.set(std::nullopt);
    }
    auto saved = co_await chat.saved(channelId);
    if (!saved.empty() && messages.peek().empty()) messages.set(std::move(saved));
    applySummary(heldSummary());
    co_await loadPending();
    co_await takeReturned();
    loading.set(messages.peek().empty());
    try {
        if (!myUserId.peek()) myUserId.set(co_await chat.myUserId());
        auto summary = co_await freshSummary();
        applySummary(summary);
        const auto newest = co_await chat.history(channelId);
        mergeNewest(newest);
        hasOlder.set(int(newest.size()) >= kFullPage);
        detach(chat.saveNewest(channelId, newest), lcChatConversation(),
               QStringLiteral("save the newest page"));
        co_await markLatestRead();
    } catch (...) {
        if (messages.peek().empty()) {
            loading.set(false);
            loadError.set(ApiErrorMapper::map(std::current_exception()).message);
        }
    }
    loading.set(false);
    connectLive();
    launch(flushPending());
    if (readReceiptsSettingOn)
        detach(chat.loadPreferences(), lcChatConversation(), QStringLiteral("load the chat preferences"));
    if (_deps.jumpTo) {
        const QString target = *std::exchange(_deps.jumpTo, std::nullopt);
        co_await nextTurn();
        co_await jumpToMessage(target);
    }
}

std::optional<qm::api::ChannelSummaryDto> ChatController::heldSummary() const
{
    for (const auto& summary : _deps.engine->channels().peek())
        if (summary.channelId && *summary.channelId == channelId) return summary;
    return std::nullopt;
}

Job<std::optional<qm::api::ChannelSummaryDto>> ChatController::freshSummary()
{
    const auto list = co_await _deps.engine->refresh();
    for (const auto& summary : list)
        if (summary.channelId && *summary.channelId == channelId) co_return summary;
    co_return std::nullopt;
}

void ChatController::applySummary(const std::optional<qm::api::ChannelSummaryDto>& summary)
{
    if (!summary) return;
    if (summary->title) title.set(*summary->title);
    if (summary->kind) kind.set(*summary->kind);
    if (summary->avatar) avatar.set(summary->avatar);
    oversight.set(flag(summary->oversight));
    archived.set(flag(summary->archived));
    picturesAllowed.set(flag(summary->imagesEnabled) && bool(_deps.pictures));
    canTagAdmin.set(summary->canTagAdmin);
    noteAdminTag();
    spaceId.set(summary->spaceId);
    directAlias.set(isDirect() ? summary->alias : std::nullopt);
    launch(refreshShownAs());
    applyControl(summary);
}

void ChatController::applyControl(const std::optional<qm::api::ChannelSummaryDto>& summary)
{
    if (!controlOn || !summary) return;
    _control = summary->control;
    _standing = summary->standing;
    recomputeComposer();
}

Job<> ChatController::refreshShownAs()
{
    if (!_deps.names || isDirect() || !spaceId.peek()) {
        shownAs.set(std::nullopt);
        co_return;
    }
    try {
        co_await _deps.names->ensureLoaded();
        shownAs.set(isDirect() || !spaceId.peek() ? std::nullopt : _deps.names->realNameIn(*spaceId.peek()));
    } catch (...) {}
}

void ChatController::mergeNewest(const std::vector<qm::api::MessageDto>& newest)
{
    if (newest.empty()) return;
    qint64 low = seqOf(newest.front());
    for (const auto& m : newest)
        low = std::min(low, seqOf(m));
    const auto& shown = messages.peek();
    if (!shown.empty() && seqOf(shown.back()) >= low) {
        for (const auto& m : newest)
            upsert(m);
        return;
    }
    std::vector<qm::api::MessageDto> ordered(newest.rbegin(), newest.rend());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return seqOf(a) < seqOf(b); });
    messages.set(std::move(ordered));
}

void ChatController::upsert(const qm::api::MessageDto& message)
{
    messages.update([&](std::vector<qm::api::MessageDto>& list) {
        if (message.id) {
            for (auto& shown : list) {
                if (shown.id != message.id) continue;
                qm::api::MessageDto copy = message;
                if (receiptRank(copy.receipt) < receiptRank(shown.receipt)) copy.receipt = shown.receipt;
                shown = std::move(copy);
                return;
            }
        }
        const qint64 s = seqOf(message);
        if (!list.empty() && seqOf(list.back()) >= s) {
            auto at = std::find_if(list.begin(), list.end(), [s](const auto& m) { return seqOf(m) > s; });
            list.insert(at, message);
        } else {
            list.push_back(message);
        }
    });
}

bool ChatController::holds(const QString& messageId) const
{
    for (const auto& m : messages.peek())
        if (m.id == messageId) return true;
    return false;
}

Job<> ChatController::markLatestRead()
{
    const auto& list = messages.peek();
    if (list.empty() || !list.back().id) co_return;
    try {
        co_await _deps.engine->markRead(channelId, *list.back().id);
    } catch (...) {}
}

// ---- live

void ChatController::connectLive()
{
    if (_closed) return;
    if (_liveSubscription) std::exchange(_liveSubscription, {})();
    auto ended = [this](std::exception_ptr) {
        if (_liveSubscription) std::exchange(_liveSubscription, {})();
        scheduleReconnect();
    };
    _liveSubscription = _deps.engine->stream(
        channelId, [this](const qm::api::ChatStreamEvent& event) { onEvent(event); }, ended);
}

void ChatController::scheduleReconnect()
{
    live.set(false);
    if (_closed) return;
    _reconnectTimer.cancel();
    const auto delay = _deps.backoff(_reconnectAttempts);
    ++_reconnectAttempts;
    _reconnectTimer = Clock::instance().start(delay, [this] { launch(reconnect()); });
}

Job<> ChatController::reconnect()
{
    co_await catchUp();
    connectLive();
}

Job<> ChatController::catchUp()
{
    if (_closed) co_return;
    try {
        auto& chat = *_deps.engine;
        qint64 after = messages.peek().empty() ? 0 : seqOf(messages.peek().back());
        for (int page = 0; page < kCatchUpPages; ++page) {
            const auto found = co_await chat.since(channelId, after);
            for (const auto& m : found)
                upsert(m);
            if (int(found.size()) < kFullPage) break;
            if (found.back().seq) after = *found.back().seq;
        }
        const auto newest = co_await chat.history(channelId);
        for (const auto& m : newest)
            upsert(m);
        co_await markLatestRead();
    } catch (...) {}
}

void ChatController::onEvent(const qm::api::ChatStreamEvent& event)
{
    live.set(true);
    _reconnectAttempts = 0;
    const QString type = event.type.value_or(QString());
    if (type == QLatin1String("message")) {
        if (event.message) {
            upsert(*event.message);
            launch(markLatestRead());
        }
    } else if (type == QLatin1String("removed") || type == QLatin1String("edited")) {
        if (event.message) upsert(*event.message);
    } else if (type == QLatin1String("receipts")) {
        if (!event.receipts) return;
        bool changed = false;
        auto list = messages.peek();
        for (const auto& item : *event.receipts) {
            for (auto& shown : list) {
                if (!shown.id || shown.id != item.messageId) continue;
                if (receiptRank(item.receipt) > receiptRank(shown.receipt)) {
                    shown.receipt = item.receipt;
                    changed = true;
                }
                break;
            }
        }
        if (changed) messages.set(std::move(list));
    } else if (type == QLatin1String("poll")) {
        if (event.messageId && polls.peek().contains(*event.messageId))
            launch(loadPoll(*event.messageId, true));
    }
}

// ---- outbox

Job<> ChatController::loadPending() { pending.set(co_await _deps.engine->queued(channelId)); }

Job<> ChatController::flushPending()
{
    // One flush at a time. A flush asked for meanwhile (the network came back, a message was
    // queued) runs once more when this one ends, whether it sent, failed or threw: the request
    // may be the very reason the failed rows can go now.
    if (_flushing) {
        _flushAgain = true;
        co_return;
    }
    if (pending.peek().empty()) co_return;
    _flushing = true;
    std::exception_ptr failure;
    do {
        _flushAgain = false;
        failure = nullptr;
        try {
            co_await flushRound();
        } catch (...) {
            failure = std::current_exception();
        }
    } while (_flushAgain && !pending.peek().empty());
    _flushing = false;
    _flushAgain = false;
    if (failure) std::rethrow_exception(failure);
}

Job<> ChatController::flushRound()
{
    const auto sent = co_await _deps.engine->flush(channelId);
    for (const auto& m : sent)
        upsert(m);
    co_await loadPending();
    co_await takeReturned();
    if (!sent.empty()) jumpToLatest();
}

Job<> ChatController::takeReturned()
{
    if (_closed) co_return;
    const auto returned = co_await _deps.engine->takeReturned(channelId);
    if (!returned || _closed) co_return;
    for (const auto& id : returned->ids)
        _returnedIds.insert(id);
    const QString typed = input.peek();
    const QString text =
        typed.trimmed().isEmpty() ? returned->words : returned->words + QStringLiteral("\n\n") + typed;
    input.set(text);
    noteAdminTag();
    caretRequest.set(int(text.size()));
    error(returned->reason);
}

void ChatController::jumpToLatest()
{
    if (_scroller && _scroller->laidOut()) _scroller->jumpToNewest();
}

// ---- paging and jumps

void ChatController::onScroll(double offset, double maxOffset)
{
    if (offset >= maxOffset - kOlderThreshold) launch(loadOlder());
}

Job<> ChatController::loadOlder()
{
    if (loadingOlder.peek() || !hasOlder.peek() || messages.peek().empty()) co_return;
    loadingOlder.set(true);
    try {
        const auto before = seqOf(messages.peek().front());
        const auto older = co_await _deps.engine->history(channelId, before);
        for (const auto& m : older)
            upsert(m);
        hasOlder.set(int(older.size()) >= kFullPage);
        detach(_deps.engine->saveOlder(channelId, older), lcChatConversation(),
               QStringLiteral("save an older page"));
    } catch (...) {}
    loadingOlder.set(false);
}

Job<> ChatController::jumpToMessage(QString messageId)
{
    int pages = 0;
    while (!holds(messageId)) {
        if (!hasOlder.peek() || pages >= kJumpPages) break;
        if (loadingOlder.peek()) {
            co_await Clock::instance().sleep(kJumpWait);
            continue;
        }
        co_await loadOlder();
        ++pages;
    }
    if (!holds(messageId)) {
        error(QStringLiteral("That message is too far back to find."));
        co_return;
    }
    for (int step = 0; step < kJumpSteps; ++step) {
        if (_scroller && _scroller->holdsTile(messageId)) {
            _scroller->reveal(messageId, 0.4);
            flash(messageId);
            co_return;
        }
        if (!_scroller || !_scroller->laidOut() || _scroller->atFarEnd()) co_return;
        _scroller->stepOlder(0.8);
        co_await nextTurn();
    }
}

void ChatController::flash(const QString& messageId)
{
    flashing.set(messageId);
    _flashTimer.cancel();
    _flashTimer = Clock::instance().start(kFlashFor, [this, messageId] {
        if (flashing.peek() == messageId) flashing.set(std::nullopt);
    });
}

// ---- polls

Job<> ChatController::loadPoll(QString messageId, bool refresh)
{
    if (_pollsLoading.contains(messageId)) {
        if (refresh) _pollsReload.insert(messageId);
        co_return;
    }
    if (!refresh && (polls.peek().contains(messageId) || _pollsFailed.contains(messageId))) co_return;
    _pollsFailed.erase(messageId);
    _pollsLoading.insert(messageId);
    const qint64 ticket = ++_pollTickets[messageId];
    try {
        const auto poll = co_await _deps.engine->poll(messageId);
        storePoll(messageId, poll, ticket);
    } catch (...) {
        _pollsFailed.insert(messageId);
    }
    _pollsLoading.erase(messageId);
    if (_pollsReload.erase(messageId)) co_await loadPoll(messageId, true);
}

void ChatController::storePoll(const QString& messageId, const qm::api::PollDto& poll, qint64 ticket)
{
    // An answer to an older request never replaces one to a newer request.
    if (ticket <= _pollWritten[messageId]) return;
    _pollWritten[messageId] = ticket;
    polls.update([&](auto& map) { map[messageId] = poll; });
}

bool ChatController::canStartPoll() const
{
    return pollsOn && kind.peek() == QLatin1String("SPACE") && !archived.peek();
}

QString ChatController::newPollId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

Job<std::optional<QString>> ChatController::startPoll(ChatEngine::NewPoll poll)
{
    try {
        const auto message = co_await _deps.engine->createPoll(channelId, poll);
        upsert(message);
        jumpToLatest();
        startSlowMode();
        co_return std::nullopt;
    } catch (...) {
        const ApiError mapped = ApiErrorMapper::map(std::current_exception());
        onControlRefusal(mapped);
        co_return mapped.message;
    }
}

Job<std::optional<QString>> ChatController::toggleOption(QString messageId, QString optionId)
{
    const auto found = polls.peek().find(messageId);
    if (found == polls.peek().end() || !flag(found->second.canVote)) co_return std::nullopt;
    const auto& full = found->second;
    // A tap while a vote is under way builds on the choice asked for last.
    std::vector<QString> current;
    if (auto asked = _voteAsked.find(messageId); asked != _voteAsked.end()) {
        current = asked->second;
    } else {
        current = full.myOptionIds.value_or(std::vector<QString>{});
    }
    std::vector<QString> next;
    const bool holdsIt = std::find(current.begin(), current.end(), optionId) != current.end();
    if (flag(full.multipleChoice)) {
        next = current;
        if (holdsIt) {
            next.erase(std::remove(next.begin(), next.end(), optionId), next.end());
        } else {
            next.push_back(optionId);
        }
    } else if (!(current.size() == 1 && current.front() == optionId)) {
        next = {optionId};
    }
    co_return co_await vote(messageId, next);
}

Job<std::optional<QString>> ChatController::vote(QString messageId, std::vector<QString> optionIds)
{
    _voteAsked[messageId] = optionIds;
    if (_voteInFlight.contains(messageId)) {
        _voteWaiting[messageId] = optionIds; // goes out when the running vote ends
        co_return std::nullopt;
    }
    _voteInFlight.insert(messageId);
    std::optional<QString> failure;
    std::vector<QString> choice = optionIds;
    while (true) {
        const qint64 ticket = ++_pollTickets[messageId];
        try {
            const auto poll = co_await _deps.engine->votePoll(messageId, choice);
            storePoll(messageId, poll, ticket);
        } catch (...) {
            const ApiError mapped = ApiErrorMapper::map(std::current_exception());
            failure = mapped.message;
            error(mapped.message);
            launch(loadPoll(messageId, true));
        }
        auto waiting = _voteWaiting.find(messageId);
        if (waiting == _voteWaiting.end() || failure) break;
        choice = waiting->second;
        _voteWaiting.erase(waiting);
    }
    _voteWaiting.erase(messageId);
    _voteInFlight.erase(messageId);
    _voteAsked.erase(messageId);
    co_return failure;
}

Job<std::optional<QString>> ChatController::closePoll(QString messageId)
{
    const qint64 ticket = ++_pollTickets[messageId];
    try {
        const auto poll = co_await _deps.engine->closePoll(messageId);
        storePoll(messageId, poll, ticket);
        co_return std::nullopt;
    } catch (...) {
        const ApiError mapped = ApiErrorMapper::map(std::current_exception());
        error(mapped.message);
        launch(loadPoll(messageId, true));
        co_return mapped.message;
    }
}

// ---- question cards

Job<> ChatController::loadQuestionCard(QString messageId, bool refresh)
{
    if (_cardsLoading.contains(messageId)) co_return;
    if (!refresh && (questionCards.peek().contains(messageId) || _cardsFailed.contains(messageId))) co_return;
    _cardsFailed.erase(messageId);
    _cardsLoading.insert(messageId);
    try {
        const auto card = co_await _deps.engine->sharedQuestion(messageId);
        questionCards.update([&](auto& map) { map[messageId] = card; });
    } catch (...) {
        _cardsFailed.insert(messageId);
    }
    _cardsLoading.erase(messageId);
}

// ---- the composer's state

void ChatController::recomputeComposer()
{
    if (!controlOn || _closed) return;
    const QDateTime now = Clock::instance().now();
    ComposerState state;
    try {
        state = ComposerState::derive(archived.peek(), _control, now, _slowUntil, _standing);
    } catch (...) {
        return;
    }
    composer.set(state);
    if (state.until) {
        const qint64 ms = now.msecsTo(*state.until);
        slowSecondsLeft.set(std::max<int>(1, int((ms + 999) / 1000)));
    } else {
        slowSecondsLeft.set(0);
    }
    scheduleTick(state, now);
}

void ChatController::scheduleTick(const ComposerState& state, const QDateTime& now)
{
    _tickTimer.cancel();
    qint64 delay = 0;
    if (state.until) {
        const qint64 remaining = now.msecsTo(*state.until);
        delay = remaining % 1000;
        if (delay <= 0) delay = 1000;
    } else if (!ComposerState::dependsOnTime(_control, _standing) && !(_slowUntil && *_slowUntil > now)) {
        return;
    } else {
        const QTime t = now.toLocalTime().time();
        delay = 60'000 - (t.second() * 1000 + t.msec());
    }
    _tickTimer = Clock::instance().start(std::chrono::milliseconds(delay), [this] { recomputeComposer(); });
}

void ChatController::noteAdminTag()
{
    const auto tag = canTagAdmin.peek();
    if (tag && tagsAdmin(input.peek())) {
        adminTagNote.set(*tag
                         ? QStringLiteral("This goes to the Quillmere team. They’ll answer you privately.")
                         : QStringLiteral("Only your coordinator can call the Quillmere team with @admin. "
                                               "This sends as a normal message."));
    } else {
        adminTagNote.set(std::nullopt);
    }
}

// ---- typing and mentions

void ChatController::setInput(const QString& text, int cursor)
{
    _cursor = cursor;
    if (input.set(text)) {
        onInput();
    } else {
        onInput(); // the caret moved
    }
}

int ChatController::cursor() const
{
    const int length = int(input.peek().size());
    return _cursor < 0 || _cursor > length ? length : _cursor;
}

void ChatController::onInput()
{
    noteAdminTag();
    const auto query = mentionQueryAt(input.peek(), cursor());
    _mentionQuery = query;
    if (!query) {
        mentionSuggestions.set({});
        return;
    }
    launch(offerMentions(*query));
}

Job<> ChatController::offerMentions(QString query)
{
    const auto members = co_await mentionCandidates();
    if (_mentionQuery != query) co_return;
    std::vector<qm::api::ChatMemberDto> shown;
    const QString q = query.toLower();
    for (const auto& m : members) {
        if (int(shown.size()) >= kMentionLimit) break;
        if (m.name.value_or(QString()).toLower().contains(q)) shown.push_back(m);
    }
    mentionSuggestions.set(std::move(shown));
}

Job<std::vector<qm::api::ChatMemberDto>> ChatController::mentionCandidates()
{
    if (_members) co_return *_members;
    if (_membersLoading) co_return std::vector<qm::api::ChatMemberDto>{};
    _membersLoading = true;
    try {
        _members = co_await _deps.engine->members(channelId);
    } catch (...) {
        _members = std::vector<qm::api::ChatMemberDto>{};
    }
    _membersLoading = false;
    co_return *_members;
}

void ChatController::selectMention(const qm::api::ChatMemberDto& member)
{
    if (!member.name || member.name->isEmpty() || !member.userId) return;
    const QString text = input.peek();
    const int caret = cursor();
    const int at = caret > 0 ? int(text.lastIndexOf(QLatin1Char('@'), caret - 1)) : -1;
    if (at < 0) return;
    const QString label = QStringLiteral("@") + *member.name;
    const QString inserted = label + QStringLiteral(" ");
    const QString next = text.left(at) + inserted + text.mid(caret);
    _cursor = at + int(inserted.size());
    input.set(next);
    caretRequest.set(_cursor);
    caretRequest.refresh();
    auto same =
        std::find_if(_mentionIds.begin(), _mentionIds.end(), [&](const auto& e) { return e.first == label; });
    if (same != _mentionIds.end()) {
        same->second = *member.userId;
    } else {
        _mentionIds.emplace_back(label, *member.userId);
    }
    mentionSuggestions.set({});
    _mentionQuery.reset();
    noteAdminTag();
}

std::vector<QString> ChatController::mentionsIn(const QString& text) const
{
    std::vector<QString> ids;
    for (const auto& [label, id] : _mentionIds) {
        if (!text.contains(label)) continue;
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

// ---- sending

bool ChatController::maySend() const
{
    const auto& state = composer.peek();
    if (editing.peek()) return state.mode != ComposerMode::suspended && state.mode != ComposerMode::muted;
    return state.mayPost();
}

bool ChatController::canPastePictures() const { return pastePicturesOn && _deps.pictures && !editing.peek(); }

bool ChatController::isVisibleToStaff(const qm::api::MessageDto& message) const
{
    return kind.peek() == QLatin1String("SPACE") && !oversight.peek() &&
           message.audience.value_or(QString()) == QLatin1String("OPEN");
}

bool ChatController::replyReachesTutors() const
{
    const auto& reply = replyTo.peek();
    return reply && isVisibleToStaff(*reply);
}

Job<> ChatController::send()
{
    if (!maySend()) co_return;
    if (editing.peek()) {
        co_await saveEdit(*editing.peek());
        co_return;
    }
    const QString text = input.peek().trimmed();
    if (picture.peek()) {
        if (!sending.peek()) co_await sendPicture(*picture.peek(), text);
        co_return;
    }
    if (text.isEmpty() || sending.peek()) co_return;
    if (text.size() > kMaxLength) {
        error(kTooLong);
        co_return;
    }
    sending.set(true);
    try {
        const bool toTeam = canTagAdmin.peek().value_or(false) && tagsAdmin(text);
        std::optional<QString> replyId;
        if (replyTo.peek()) replyId = replyTo.peek()->id;
        OutboxMessage row;
        try {
            row = co_await _deps.engine->enqueue(channelId, text, mentionsIn(text), replyId);
        } catch (...) {
            // Nothing was queued: the text, the reply and the mentions stay for another try.
            error(ApiErrorMapper::map(std::current_exception()).message);
            sending.set(false);
            co_return;
        }
        pending.update([&](auto& rows) { rows.push_back(row); });
        _mentionIds.clear();
        input.set(QString());
        noteAdminTag();
        _cursor = 0;
        replyTo.set(std::nullopt);
        jumpToLatest();
        co_await flushPending();
        const bool sent = co_await settleSend(row);
        if (toTeam && sent)
            success(QStringLiteral("Sent to the Quillmere team. They’ll answer you privately."));
    } catch (...) {
        sending.set(false);
        throw;
    }
    sending.set(false);
}

Job<bool> ChatController::settleSend(OutboxMessage row)
{
    const auto refusal = _deps.engine->takeRefusal(row.localId);
    if (_returnedIds.erase(row.localId)) co_return false;
    if (!refusal) {
        const auto& rows = pending.peek();
        const bool sent =
            std::none_of(rows.begin(), rows.end(), [&](const auto& r) { return r.localId == row.localId; });
        if (sent) startSlowMode();
        co_return sent;
    }
    if (refusal->code == QLatin1String("ADMIN_ALERT_LIMIT")) co_return false;
    onControlRefusal(*refusal);
    co_return false;
}

bool ChatController::onControlRefusal(const ApiError& failure)
{
    if (!controlOn || !failure.code || !refusalCodes().contains(*failure.code)) return false;
    if (*failure.code == QLatin1String("CHAT_SLOW_MODE")) {
        const QDateTime now = Clock::instance().now();
        if (const auto seconds = failure.retryAfterSeconds()) {
            _slowUntil = now.addSecs(*seconds);
        } else if (const auto at = failure.retryAt()) {
            _slowUntil = *at;
        } else {
            const qint64 wait = _control ? _control->slowModeSeconds.value_or(0) : 0;
            _slowUntil = now.addSecs(std::max<qint64>(1, wait));
        }
    }
    recomputeComposer();
    launch(rereadSummary());
    return true;
}

Job<> ChatController::rereadSummary()
{
    try {
        auto summary = co_await freshSummary();
        applyControl(summary);
    } catch (...) {}
}

void ChatController::startSlowMode()
{
    if (!controlOn || !_standing || !_control) return;
    const qint64 seconds = _control->slowModeSeconds.value_or(0);
    if (seconds <= 0 || flag(_standing->moderator)) return;
    _slowUntil = Clock::instance().now().addSecs(seconds);
    recomputeComposer();
}

Job<> ChatController::sendPicture(PickedPicture shot, QString text)
{
    if (!_deps.pictures) co_return;
    sending.set(true);
    try {
        const QString attachmentId = co_await _deps.pictures->upload(channelId, shot);
        std::optional<QString> replyId;
        if (replyTo.peek()) replyId = replyTo.peek()->id;
        const auto message =
            co_await _deps.engine->send(channelId, text, mentionsIn(text), replyId, attachmentId);
        upsert(message);
        picture.set(std::nullopt);
        input.set(QString());
        noteAdminTag();
        _cursor = 0;
        replyTo.set(std::nullopt);
        jumpToLatest();
        startSlowMode();
    } catch (...) {
        const ApiError mapped = ApiErrorMapper::map(std::current_exception());
        onControlRefusal(mapped);
        error(mapped.message);
    }
    sending.set(false);
}

Job<bool> ChatController::pastePicture(bool fromMenu)
{
    if (!canPastePictures() || !_deps.pictures) co_return false;
    try {
        auto& clipboard = *_deps.clipboard;
        if (!fromMenu && co_await clipboard.hasText()) co_return false;
        std::optional<PickedPicture> found;
        const auto bytes = co_await clipboard.pictureBytes();
        if (bytes && !bytes->isEmpty()) {
            if (!mayPastePicture()) co_return true;
            found = co_await _deps.pictures->fromBytes(*bytes);
        } else {
            const QStringList files = co_await clipboard.copiedFiles();
            // Why the copied picture files were refused (too large, no picture), said when none
            // of them could be taken.
            std::optional<QString> refused;
            for (const QString& path : files) {
                const QString name = QFileInfo(path).fileName();
                const int dot = int(name.lastIndexOf(QLatin1Char('.')));
                if (dot < 0 || !pictureExtensions().contains(name.mid(dot).toLower())) continue;
                if (!picturesAllowed.peek()) {
                    error(kPicturesOff);
                    co_return true;
                }
                try {
                    auto reading = _deps.pictures->pictureFile(path);
                    found = co_await std::move(reading);
                    break;
                } catch (const ChatStateError& e) {
                    if (!refused) refused = e.sentence();
                }
            }
            if (!found && refused) {
                error(*refused);
                co_return true;
            }
        }
        if (!found) {
            if (fromMenu) error(QStringLiteral("There is no picture on the clipboard."));
            co_return false;
        }
        picture.set(found);
        focusRequests.set(focusRequests.peek() + 1);
        co_return true;
    } catch (...) {
        error(ApiErrorMapper::map(std::current_exception()).message);
        co_return true;
    }
}

bool ChatController::mayPastePicture()
{
    if (picturesAllowed.peek()) return true;
    error(kPicturesOff);
    return false;
}

bool ChatController::cameraAvailable() const { return _deps.pictures && _deps.pictures->hasCamera(); }

Job<> ChatController::pickPicture(bool camera)
{
    if (!_deps.pictures) co_return;
    try {
        auto chosen = _deps.pictures->pick(camera);
        const auto picked = co_await std::move(chosen);
        if (picked) picture.set(picked);
    } catch (const Cancelled&) {
        throw;
    } catch (const ChatStateError& refused) {
        error(refused.sentence());
    } catch (...) {
        error(ApiErrorMapper::map(std::current_exception()).message);
    }
}

Job<> ChatController::saveEdit(qm::api::MessageDto message)
{
    if (!message.id || sending.peek()) co_return;
    const QString text = input.peek().trimmed();
    if (text == message.body.value_or(QString()).trimmed()) {
        cancelEdit();
        co_return;
    }
    if (text.isEmpty() && !message.attachment && !message.sharedQuestion) {
        error(QStringLiteral("A message needs something in it."));
        co_return;
    }
    if (text.size() > kMaxLength) {
        error(kTooLong);
        co_return;
    }
    sending.set(true);
    try {
        const auto updated = co_await _deps.engine->editMessage(*message.id, text);
        upsert(updated);
        editing.set(std::nullopt);
        input.set(QString());
        noteAdminTag();
        _cursor = 0;
    } catch (...) {
        const ApiError mapped = ApiErrorMapper::map(std::current_exception());
        onControlRefusal(mapped);
        error(mapped.message);
    }
    sending.set(false);
}

// ---- tiles

bool ChatController::isMine(const qm::api::MessageDto& message) const
{
    const auto& me = myUserId.peek();
    return me && message.authorId && *me == *message.authorId;
}

QString ChatController::shownReceipt(const QString& receipt) const
{
    if (receipt == QLatin1String("READ") && !readReceipts.peek()) return QStringLiteral("DELIVERED");
    return receipt;
}

std::optional<QString> ChatController::heldReason(const OutboxMessage& row) const
{
    if (!controlOn) return std::nullopt;
    return ChatEngine::heldReason(row);
}

Job<> ChatController::retryPending(OutboxMessage row)
{
    try {
        const auto sent = co_await _deps.engine->retryOne(row.localId);
        if (sent) {
            upsert(*sent);
            co_await flushPending();
            jumpToLatest();
        }
    } catch (...) {}
    co_await loadPending();
    co_await takeReturned();
}

Job<> ChatController::discardPending(OutboxMessage row)
{
    co_await _deps.engine->discard(row.localId);
    co_await loadPending();
}

Job<> ChatController::searchHere()
{
    if (!_deps.navigator) co_return;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("channelId"), channelId);
    arguments.insert(QStringLiteral("title"), title.peek());
    const auto result =
        co_await _deps.navigator->pushForResult(QString(Routes::chatSearch), QVariant(arguments));
    if (result && result->typeId() == QMetaType::QString) co_await jumpToMessage(result->toString());
}

void ChatController::leave()
{
    if (_deps.navigator) NavigationService(_deps.navigator).backOr(Routes::chat);
}

qm::api::ReplyPreviewDto ChatController::previewOf(const qm::api::MessageDto& message) const
{
    qm::api::ReplyPreviewDto preview;
    preview.id = message.id;
    preview.authorName = message.authorName;
    const bool deleted = flag(message.deleted);
    if (!deleted) preview.excerpt = ChatEngine::excerpt(message.body);
    preview.deleted = deleted;
    preview.hidden = false;
    return preview;
}

std::optional<qm::api::ReplyPreviewDto>
ChatController::localQuote(const std::optional<QString>& messageId) const
{
    if (!messageId) return std::nullopt;
    for (const auto& m : messages.peek())
        if (m.id == messageId) return previewOf(m);
    return std::nullopt;
}

Job<> ChatController::openLink(QString address)
{
    bool opened = false;
    try {
        opened = co_await _deps.urls->openExternal(address);
    } catch (...) {}
    if (!opened) error(QStringLiteral("That link could not be opened."));
}

Job<> ChatController::messagePerson(QString userId, QString name)
{
    if (myUserId.peek() == userId) co_return;
    try {
        const QString channel = co_await _deps.engine->openDirect(userId);
        if (channel == channelId) co_return; // already here
        if (_deps.navigator)
            _deps.navigator->push(Routes::chatConversationPath(channel),
                                  QVariantMap{{QStringLiteral("title"), name}});
    } catch (...) {
        error(ApiErrorMapper::map(std::current_exception()).message);
    }
}

void ChatController::selectText(const qm::api::MessageDto& message)
{
    menuFor.set(std::nullopt);
    selectingText.set(message.id);
}

// ---- actions

bool ChatController::canEdit(const qm::api::MessageDto& message) const
{
    if (!editOn || !isMine(message) || flag(message.deleted) || flag(message.forwarded) || message.poll ||
        archived.peek() || !message.id || !message.createdAt)
        return false;
    const qint64 ageMs = Clock::instance().nowMs() - message.createdAt->toQDateTime().toMSecsSinceEpoch();
    return ageMs < std::chrono::duration_cast<std::chrono::milliseconds>(kEditWindow).count();
}

bool ChatController::canDelete(const qm::api::MessageDto& message) const
{
    return isMine(message) && !flag(message.deleted);
}

bool ChatController::canReport(const qm::api::MessageDto& message) const
{
    return !isMine(message) && !flag(message.deleted);
}

bool ChatController::canReportName(const qm::api::MessageDto& message) const
{
    return _deps.names && !isMine(message) && message.authorId && !flag(message.deleted);
}

bool ChatController::canBlock(const qm::api::MessageDto& message) const
{
    return !isMine(message) && message.authorId;
}

std::vector<MessageAction> ChatController::actionsFor(const qm::api::MessageDto& message) const
{
    std::vector<MessageAction> out;
    const bool hasBody = !message.body.value_or(QString()).isEmpty();
    const bool copyable = !message.sharedQuestion || hasBody;
    const bool isPoll = message.poll && !flag(message.deleted);
    if (copyable) out.push_back(MessageAction::copy);
    out.push_back(MessageAction::reply);
    if (canEdit(message)) out.push_back(MessageAction::edit);
    if (copyable && !isPoll) {
        out.push_back(MessageAction::forward);
        out.push_back(MessageAction::selectText);
    }
    if (canDelete(message)) out.push_back(MessageAction::remove);
    if (canReport(message)) out.push_back(MessageAction::report);
    if (canReportName(message)) out.push_back(MessageAction::reportName);
    if (canBlock(message)) out.push_back(MessageAction::block);
    return out;
}

Job<> ChatController::copyMessage(qm::api::MessageDto message)
{
    const QString body = message.body.value_or(QString());
    if (body.isEmpty()) co_return;
    try {
        co_await _deps.clipboard->copy(body);
        success(QStringLiteral("Message copied"));
    } catch (...) {
        error(ApiErrorMapper::map(std::current_exception()).message);
    }
}

void ChatController::startReply(const qm::api::MessageDto& message)
{
    if (flag(message.deleted) || !message.id) return;
    if (editing.peek()) cancelEdit();
    replyTo.set(message);
    selectingText.set(std::nullopt);
    focusRequests.set(focusRequests.peek() + 1);
}

void ChatController::cancelEdit()
{
    editing.set(std::nullopt);
    input.set(QString());
    noteAdminTag();
    _cursor = 0;
}

void ChatController::startEdit(const qm::api::MessageDto& message)
{
    if (!canEdit(message)) return;
    replyTo.set(std::nullopt);
    picture.set(std::nullopt);
    selectingText.set(std::nullopt);
    editing.set(message);
    const QString body = message.body.value_or(QString());
    input.set(body);
    noteAdminTag();
    _cursor = int(body.size());
    caretRequest.set(_cursor);
    caretRequest.refresh();
    focusRequests.set(focusRequests.peek() + 1);
}

Job<> ChatController::deleteMessage(qm::api::MessageDto message)
{
    if (!message.id) co_return;
    try {
        co_await _deps.engine->deleteMessage(*message.id);
        qm::api::MessageDto removed = message;
        removed.deleted = true;
        removed.body.reset();
        upsert(removed);
    } catch (...) {
        error(ApiErrorMapper::map(std::current_exception()).message);
    }
}

Job<bool> ChatController::report(qm::api::MessageDto message, QString reason, std::optional<QString> note)
{
    if (!message.id) co_return false;
    try {
        co_await _deps.engine->report(*message.id, reason, note);
        success(QStringLiteral("Reported. A moderator will look at it."));
        co_return true;
    } catch (...) {
        error(ApiErrorMapper::map(std::current_exception()).message);
        co_return false;
    }
}

Job<bool> ChatController::reportName(qm::api::MessageDto message, QString reason, std::optional<QString> note)
{
    if (!_deps.names || !message.authorId) co_return false;
    NameVisibilityService::Report filed;
    filed.comment = note;
    filed.reason = reason;
    if (!isDirect()) filed.spaceId = spaceId.peek();
    try {
        co_await _deps.names->reportProfile(*message.authorId, filed);
        success(QStringLiteral("Reported. Staff will look at the name."));
        co_return true;
    } catch (...) {
        error(NameVisibilityService::explainReport(std::current_exception()));
        co_return false;
    }
}

Job<> ChatController::blockAuthor(qm::api::MessageDto message)
{
    if (!message.authorId) co_return;
    try {
        co_await _deps.engine->block(*message.authorId);
        success(QStringLiteral("Blocked. Neither of you can message the other directly."));
    } catch (...) {
        error(ApiErrorMapper::map(std::current_exception()).message);
    }
}

Job<std::vector<qm::api::ChannelSummaryDto>> ChatController::forwardTargets()
{
    try {
        co_return co_await _deps.engine->refresh();
    } catch (...) {
        co_return _deps.engine->channels().peek();
    }
}

Job<> ChatController::chooseAndForward(qm::api::MessageDto message, ChooseTargets choose)
{
    auto targets = forwardTargets();
    std::vector<qm::api::ChannelSummaryDto> offered = co_await std::move(targets);
    auto sheet = choose(std::move(offered));
    const auto picked = co_await std::move(sheet);
    if (!picked || picked->empty()) co_return;
    auto sending = forward(message, *picked);
    co_await std::move(sending);
}

Job<> ChatController::forward(qm::api::MessageDto message, std::vector<qm::api::ChannelSummaryDto> chosen)
{
    const QString body = message.body.value_or(QString());
    if (body.isEmpty() || chosen.empty()) co_return;
    try {
        std::vector<QString> ids;
        for (const auto& target : chosen) {
            if (target.channelId) {
                ids.push_back(*target.channelId);
            } else if (target.spaceId) {
                ids.push_back(co_await _deps.engine->openSpaceChannel(*target.spaceId));
            }
        }
        const int sent = co_await _deps.engine->forward(body, ids);
        if (std::find(ids.begin(), ids.end(), channelId) != ids.end()) {
            co_await loadPending();
            co_await catchUp();
        }
        if (sent == int(ids.size())) {
            success(ids.size() == 1 ? QStringLiteral("Forwarded")
                                    : QStringLiteral("Forwarded to ") + QString::number(ids.size()) +
                                                     QStringLiteral(" chats"));
        } else {
            success(QStringLiteral("Forwarded. Some will send when you're back online."));
        }
    } catch (...) {
        error(ApiErrorMapper::map(std::current_exception()).message);
    }
}

} // namespace qm
