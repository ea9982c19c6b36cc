#pragma once
// ChatController: one conversation ("/home/chat/c/:channelId"). It shows the messages saved on
// the device at once, merges the server's newest page, follows the engine's live events (with
// its own reconnect, back-off and catch-up), marks the newest message read, shows and flushes
// this conversation's outbox rows, applies the channel summary, pages back, jumps to a message,
// keeps the composer's state, and runs sending, edits, pictures, mentions, message actions,
// polls and shared question cards. Every request goes through the chat engine.
//
//   auto c = std::make_shared<qm::ChatController>(deps);   // the binding does this
//   c->launch(c->send());                                  // the composer's send button
//
// Rules it keeps: `messages` is ascending by seq with one entry per id and receipts never fall;
// one flush at a time, and one started meanwhile runs when it ends; a tile's retry goes through
// the engine's flush turn; one vote request per poll at a time (a tap meanwhile builds on the
// choice last asked for and goes next); a poll started from the sheet keeps one client message id.
// Waiting work is a Job: a closed conversation stops jumping and reconnecting. Timers run on the
// injectable clock. UI thread only.
#include "app/core/chat/chat_attachment_service.h"
#include "app/core/chat/chat_control.h"
#include "app/core/chat/chat_engine.h"
#include "app/features/chat/message_text.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include "quillmere_api_client/model/avatar_dto.h"
#include "quillmere_api_client/model/chat_member_dto.h"
#include "quillmere_api_client/model/poll_dto.h"
#include "quillmere_api_client/model/question_card_dto.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace qm {

class AppLifecycleService;
class ClipboardAdapter;
class NameVisibilityService;
class Navigator;
class NetworkStatusService;
class UrlLauncherAdapter;

// What the view offers the controller of its message list (offset 0 is the newest end).
class ChatScroller
{
public:
    virtual ~ChatScroller() = default;
    virtual bool laidOut() const = 0;
    virtual void jumpToNewest() = 0;
    // Whether the tile of this message can be brought into view now.
    virtual bool holdsTile(const QString& messageId) const = 0;
    // Scrolls the message's tile to `alignment` of the viewport (0 top, 1 bottom).
    virtual void reveal(const QString& messageId, double alignment) = 0;
    virtual bool atFarEnd() const = 0;
    // Moves by this share of the viewport towards older messages.
    virtual void stepOlder(double share) = 0;
};

// The entries of a message's menu, in their order.
enum class MessageAction { copy, reply, edit, forward, selectText, remove, report, reportName, block };

class ChatController : public Controller
{
    Q_OBJECT
public:
    static constexpr int kFullPage = 50;
    static constexpr int kMaxLength = 2000;
    static constexpr int kCatchUpPages = 10;
    static constexpr int kJumpPages = 20;
    static constexpr int kJumpSteps = 400;
    static constexpr int kMentionLimit = 6;
    static constexpr int kOlderThreshold = 200; // pixels before the oldest shown message
    static constexpr int kMaxForward = 5;
    static constexpr std::chrono::seconds kEditWindow{300};
    static constexpr std::chrono::milliseconds kFlashFor{1400};
    static constexpr std::chrono::milliseconds kJumpWait{50};

    using Notify = std::function<void(const QString&)>;
    using Backoff = std::function<std::chrono::milliseconds(int attempt)>;

    struct Deps
    {
        std::shared_ptr<ChatEngine> engine;
        std::shared_ptr<ChatAttachmentService> pictures;
        std::shared_ptr<NameVisibilityService> names;
        std::shared_ptr<ClipboardAdapter> clipboard;
        std::shared_ptr<UrlLauncherAdapter> urls;
        std::shared_ptr<NetworkStatusService> network;
        std::shared_ptr<AppLifecycleService> lifecycle;
        Navigator* navigator = nullptr;
        QString channelId;
        std::optional<QString> title;
        std::optional<qm::api::AvatarDto> avatar;
        std::optional<QString> jumpTo;
        bool pollsOn = false;
        bool searchOn = false;
        bool editOn = false;
        bool pastePicturesOn = false;
        bool readReceiptsSettingOn = false;
        bool controlOn = false;
        bool avatarsOn = false;
        Notify noticeError;   // none: NoticeService::error
        Notify noticeSuccess; // none: NoticeService::success
        Backoff backoff;      // none: 1, 2, 4, 8, 16 then 30 s
        // Asks for a confirmation; none: the in-window confirm dialog.
        std::function<QCoro::Task<std::optional<bool>>(QString title, QString text, QString no, QString yes)>
            confirm;
    };

    explicit ChatController(Deps deps);
    ~ChatController() override;

    void onInit() override;
    void onClose() override;

    // ---- observable state
    Rx<QString> title{QStringLiteral("Chat")};
    Rx<QString> kind{QStringLiteral("SPACE")};
    Rx<std::optional<qm::api::AvatarDto>> avatar{std::nullopt};
    Rx<bool> oversight{false};
    Rx<bool> archived{false};
    Rx<bool> loading{true};
    Rx<std::optional<QString>> loadError{std::nullopt};
    Rx<bool> sending{false};
    Rx<bool> loadingOlder{false};
    Rx<bool> hasOlder{true};
    Rx<bool> live{false};
    Rx<std::vector<qm::api::MessageDto>> messages;
    Rx<ComposerState> composer;
    Rx<int> slowSecondsLeft{0};
    Rx<std::vector<qm::api::ChatMemberDto>> mentionSuggestions;
    Rx<std::optional<bool>> canTagAdmin{std::nullopt};
    Rx<std::optional<QString>> adminTagNote{std::nullopt};
    Rx<std::vector<OutboxMessage>> pending;
    Rx<std::optional<PickedPicture>> picture{std::nullopt};
    Rx<bool> picturesAllowed{false};
    Rx<std::optional<qm::api::MessageDto>> editing{std::nullopt};
    Rx<std::optional<QString>> menuFor{std::nullopt};
    Rx<std::optional<QString>> selectingText{std::nullopt};
    Rx<std::optional<QString>> flashing{std::nullopt};
    Rx<std::optional<qm::api::MessageDto>> replyTo{std::nullopt};
    Rx<std::map<QString, qm::api::QuestionCardDto>> questionCards;
    Rx<std::map<QString, qm::api::PollDto>> polls;
    Rx<std::optional<QString>> spaceId{std::nullopt};
    Rx<std::optional<QString>> directAlias{std::nullopt};
    Rx<std::optional<QString>> shownAs{std::nullopt};
    Rx<std::optional<QString>> myUserId{std::nullopt};
    Rx<bool> readReceipts{true};
    // The composer's text; the view writes it with setInput and follows it.
    Rx<QString> input;
    // Grows each time the composer's field should take the focus; caretRequest: where the caret
    // goes after the controller replaced the text.
    Rx<int> focusRequests{0};
    Rx<std::optional<int>> caretRequest{std::nullopt};

    // ---- creation inputs
    const QString channelId;
    const bool pollsOn;
    const bool searchOn;
    const bool editOn;
    const bool pastePicturesOn;
    const bool readReceiptsSettingOn;
    const bool controlOn;
    const bool avatarsOn;
    bool hasNames() const { return bool(_deps.names); }
    bool hasPictureService() const { return bool(_deps.pictures); }
    ChatEngine& engine() const { return *_deps.engine; }
    std::shared_ptr<ChatAttachmentService> pictureService() const { return _deps.pictures; }

    // ---- the view's hooks
    void setScroller(ChatScroller* scroller) { _scroller = scroller; }
    // The list moved: `offset` from the newest end, `maxOffset` the oldest end.
    void onScroll(double offset, double maxOffset);
    // The composer's text and caret changed.
    void setInput(const QString& text, int cursor);
    int cursor() const;
    bool isDirect() const { return kind.peek() == QLatin1String("DIRECT"); }

    // ---- loading and live (the conversation)
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadOlder();
    [[nodiscard]] Job<> jumpToMessage(QString messageId);
    [[nodiscard]] Job<> loadPoll(QString messageId, bool refresh = false);
    static std::chrono::milliseconds defaultBackoff(int attempt);
    static int receiptRank(const std::optional<QString>& receipt);
    int reconnectAttempts() const { return _reconnectAttempts; }

    // ---- sending, editing and pictures
    bool maySend() const;
    bool canPastePictures() const;
    bool isVisibleToStaff(const qm::api::MessageDto& message) const;
    bool replyReachesTutors() const;
    [[nodiscard]] Job<> send();
    [[nodiscard]] Job<bool> pastePicture(bool fromMenu);
    // The chosen picture becomes `picture`; a cancelled chooser changes nothing; a file that is
    // no picture that can be sent shows why.
    [[nodiscard]] Job<> pickPicture(bool camera);
    // Whether "Take a photo" can be offered (the device has a camera).
    bool cameraAvailable() const;
    void clearPicture() { picture.set(std::nullopt); }
    std::vector<QString> mentionsIn(const QString& text) const;

    // ---- mentions and the composer bar
    void selectMention(const qm::api::ChatMemberDto& member);
    void cancelReply() { replyTo.set(std::nullopt); }

    // ---- tiles
    bool isMine(const qm::api::MessageDto& message) const;
    QString shownReceipt(const QString& receipt) const;
    std::optional<QString> heldReason(const OutboxMessage& row) const;
    [[nodiscard]] Job<> retryPending(OutboxMessage row);
    [[nodiscard]] Job<> discardPending(OutboxMessage row);
    [[nodiscard]] Job<> searchHere();
    // The app bar's back arrow: back to the page below, or, for a conversation opened alone (from
    // a notification, a link), to the Messages list over the home feed.
    void leave();
    qm::api::ReplyPreviewDto previewOf(const qm::api::MessageDto& message) const;
    std::optional<qm::api::ReplyPreviewDto> localQuote(const std::optional<QString>& messageId) const;
    [[nodiscard]] Job<> openLink(QString address);
    [[nodiscard]] Job<> messagePerson(QString userId, QString name);
    void selectText(const qm::api::MessageDto& message);
    void endSelectText() { selectingText.set(std::nullopt); }

    // ---- message actions and forwarding
    bool canEdit(const qm::api::MessageDto& message) const;
    bool canDelete(const qm::api::MessageDto& message) const;
    bool canReport(const qm::api::MessageDto& message) const;
    bool canReportName(const qm::api::MessageDto& message) const;
    bool canBlock(const qm::api::MessageDto& message) const;
    // What the menu of this message offers, in order.
    std::vector<MessageAction> actionsFor(const qm::api::MessageDto& message) const;
    [[nodiscard]] Job<> copyMessage(qm::api::MessageDto message);
    void startReply(const qm::api::MessageDto& message);
    void startEdit(const qm::api::MessageDto& message);
    void cancelEdit();
    [[nodiscard]] Job<> deleteMessage(qm::api::MessageDto message);
    [[nodiscard]] Job<bool> report(qm::api::MessageDto message, QString reason, std::optional<QString> note);
    [[nodiscard]] Job<bool> reportName(qm::api::MessageDto message, QString reason,
                                       std::optional<QString> note);
    [[nodiscard]] Job<> blockAuthor(qm::api::MessageDto message);
    [[nodiscard]] Job<std::vector<qm::api::ChannelSummaryDto>> forwardTargets();
    [[nodiscard]] Job<> forward(qm::api::MessageDto message, std::vector<qm::api::ChannelSummaryDto> chosen);
    // The targets, then `choose` (the forward sheet) picks some, then the message goes to them.
    using ChooseTargets = std::function<QCoro::Task<std::optional<std::vector<qm::api::ChannelSummaryDto>>>(
        std::vector<qm::api::ChannelSummaryDto>)>;
    [[nodiscard]] Job<> chooseAndForward(qm::api::MessageDto message, ChooseTargets choose);

    // ---- polls
    bool canStartPoll() const;
    // A new client message id for one start-poll sheet; its tries all carry it.
    static QString newPollId();
    [[nodiscard]] Job<std::optional<QString>> startPoll(ChatEngine::NewPoll poll);
    [[nodiscard]] Job<std::optional<QString>> toggleOption(QString messageId, QString optionId);
    [[nodiscard]] Job<std::optional<QString>> vote(QString messageId, std::vector<QString> optionIds);
    [[nodiscard]] Job<std::optional<QString>> closePoll(QString messageId);

    // ---- shared question cards
    [[nodiscard]] Job<> loadQuestionCard(QString messageId, bool refresh = false);

    // ---- for the pieces the other parts of the conversation call
    void upsert(const qm::api::MessageDto& message);
    void mergeNewest(const std::vector<qm::api::MessageDto>& newest);
    [[nodiscard]] Job<> flushPending();
    [[nodiscard]] Job<> flushRound();
    [[nodiscard]] Job<> loadPending();
    [[nodiscard]] Job<> takeReturned();
    [[nodiscard]] Job<> catchUp();
    void recomputeComposer();
    void onAppResumed();
    std::optional<QDateTime> slowUntil() const { return _slowUntil; }
    bool holds(const QString& messageId) const;
    const std::set<QString>& pollsFailed() const { return _pollsFailed; }

private:
    void error(const QString& message) const;
    void success(const QString& message) const;
    [[nodiscard]] QCoro::Task<std::optional<bool>> ask(QString title, QString text, QString no,
                                                       QString yes) const;
    std::optional<qm::api::ChannelSummaryDto> heldSummary() const;
    [[nodiscard]] Job<std::optional<qm::api::ChannelSummaryDto>> freshSummary();
    void applySummary(const std::optional<qm::api::ChannelSummaryDto>& summary);
    void applyControl(const std::optional<qm::api::ChannelSummaryDto>& summary);
    [[nodiscard]] Job<> refreshShownAs();
    [[nodiscard]] Job<> markLatestRead();
    void connectLive();
    void scheduleReconnect();
    [[nodiscard]] Job<> reconnect();
    void onEvent(const qm::api::ChatStreamEvent& event);
    void jumpToLatest();
    void flash(const QString& messageId);
    void scheduleTick(const ComposerState& state, const QDateTime& now);
    void noteAdminTag();
    void onInput();
    [[nodiscard]] Job<> offerMentions(QString query);
    [[nodiscard]] Job<std::vector<qm::api::ChatMemberDto>> mentionCandidates();
    [[nodiscard]] Job<bool> settleSend(OutboxMessage row);
    bool onControlRefusal(const ApiError& error);
    [[nodiscard]] Job<> rereadSummary();
    void startSlowMode();
    [[nodiscard]] Job<> sendPicture(PickedPicture shot, QString text);
    bool mayPastePicture();
    [[nodiscard]] Job<> saveEdit(qm::api::MessageDto message);
    [[nodiscard]] Job<> nextVote(QString messageId);
    void storePoll(const QString& messageId, const qm::api::PollDto& poll, qint64 ticket);

    Deps _deps;
    ChatScroller* _scroller = nullptr;
    bool _closed = false;
    int _cursor = -1;
    Disposer _liveSubscription;
    TimerHandle _reconnectTimer;
    int _reconnectAttempts = 0;
    TimerHandle _tickTimer;
    TimerHandle _flashTimer;
    std::optional<qm::api::ChatControlDto> _control;
    std::optional<qm::api::ViewerStandingDto> _standing;
    std::optional<QDateTime> _slowUntil;
    std::optional<std::vector<qm::api::ChatMemberDto>> _members;
    bool _membersLoading = false;
    std::vector<std::pair<QString, QString>> _mentionIds; // label -> user id, in insertion order
    std::optional<QString> _mentionQuery;
    std::set<QString> _returnedIds;
    bool _flushing = false;
    bool _flushAgain = false;
    std::set<QString> _cardsLoading;
    std::set<QString> _cardsFailed;
    std::set<QString> _pollsLoading;
    std::set<QString> _pollsFailed;
    std::set<QString> _pollsReload;
    // Votes: the choice asked last per poll (in flight or waiting) and the one waiting.
    std::map<QString, std::vector<QString>> _voteAsked;
    std::map<QString, std::vector<QString>> _voteWaiting;
    std::set<QString> _voteInFlight;
    std::map<QString, qint64> _pollTickets;
    std::map<QString, qint64> _pollWritten;
};

} // namespace qm
