#pragma once
// TestResultController: the result page of one attempt ("/home/test/:testId/attempt/:attemptId/
// result"). It loads the marked result once (again only on "Retry"), puts the answers into
// display order, keeps the open disputes of every question, works out what follows a Flash
// session or a topic test (another Flash, back to the topics, the topic test's outcome, the
// practice mascot's closing reaction), raises disputes and votes on them, and holds what the
// share and ask-in-chat sheets use.
//
//   auto c = std::make_shared<qm::TestResultController>(qm::TestResultController::Deps::fromRoute(route, mascot));
//   c->result();                 // the ScoreDto once loaded
//   c->orderedAnswers();         // by position when every answer has one
//   c->launch(c->deliver(c->dispute(questionId, u"TYPO"_s, note, option, false), reply));
//
// Operations a sheet waits for (dispute, vote, share, ask in chat) give none on success or the
// sentence to show; they never throw. Everything that waits is a Job bound to the controller, so
// nothing runs after the page closed. The number of right answers on the share card, in the
// share text and on the page is one count (numberRight), so they never disagree. UI thread only.
#include "app/core/flash/flash_models.h"
#include "app/core/flash/topic_states.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/shared_ui/vasker_reactions.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/answer_result_dto.h"
#include "quillmere_api_client/model/flag_summary.h"
#include "quillmere_api_client/model/flash_origin.h"
#include "quillmere_api_client/model/flash_session_dto.h"
#include "quillmere_api_client/model/flash_summary_dto.h"
#include "quillmere_api_client/model/score_dto.h"
#include "quillmere_api_client/model/share_context_dto.h"
#include "quillmere_api_client/model/share_target_dto.h"
#include "quillmere_api_client/model/share_targets_dto.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

class AttemptService;
class ClipboardAdapter;
class Clock;
class DisputeService;
class FlashService;
class QuestionBankService;
struct RouteContext;
class ShareService;
class VaskerPreferenceService;

// What the result page uses of the chat: the conversations a question may go to, and sending it
// there (a VASK target names its space, any other its channel). Empty functions: no chat.
struct ResultChat
{
    std::function<QCoro::Task<qm::api::ShareTargetsDto>(QString attemptId, QString questionId)> targets;
    std::function<QCoro::Task<>(QString attemptId, QString questionId, std::optional<QString> spaceId,
                                std::optional<QString> channelId, std::optional<QString> note)>
        share;
    // Whether the user may go into chat (the chat policy); empty: always.
    std::function<QCoro::Task<bool>()> passPolicy;

    explicit operator bool() const { return bool(targets) && bool(share); }
};

// One option a dispute may propose: its id and its letter.
struct DisputeOption
{
    QString id;
    QString letter;
    friend bool operator==(const DisputeOption&, const DisputeOption&) = default;
};

class TestResultController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 inviteLifetimeSeconds = 14 * 24 * 3600;
    static inline const QString flashHome = QStringLiteral("/home/flash");
    static inline const QString myTests = QStringLiteral("/home/tests");
    static inline const QString noVoteMessage = QStringLiteral("This dispute cannot be voted on.");
    static inline const QString inviteFailedMessage =
        QStringLiteral("Could not create an invite link. Share without it, or try again.");
    static inline const QString noShareMessage = QStringLiteral("Sharing is not available on this device.");
    static inline const QString noChatMessage = QStringLiteral("Chat is unavailable right now.");

    struct Deps
    {
        QString attemptId;
        std::optional<QString> testId;
        std::shared_ptr<AttemptService> attempts;
        std::shared_ptr<QuestionBankService> bank;
        std::shared_ptr<DisputeService> disputes;
        std::shared_ptr<GroupsService> groups;
        std::shared_ptr<FlashService> flash;                  // null: no Flash
        ResultChat chat;                                      // empty: no chat
        std::shared_ptr<VaskerReactions> reactions;           // null: no mascot reactions
        std::shared_ptr<VaskerPreferenceService> vaskerPrefs; // null: never hidden
        std::shared_ptr<ShareService> share;
        std::shared_ptr<ClipboardAdapter> clipboard;
        // Read on every ask ("Ask in chat" follows its switch while the page stands).
        FeatureSwitch chatShareQuestion;
        FeatureSwitch disputeOptionRuling;
        FeatureSwitch tutorFirstDisputes;
        FeatureSwitch flashTopicStates;
        FeatureSwitch dailyFlash;
        NavigationService navigation;
        Clock* clock = nullptr;                   // null: Clock::instance()
        std::function<void(QString)> showError;   // NoticeService::error unless set
        std::function<void(QString)> showSuccess; // NoticeService::success unless set
        std::function<void(QString)> showInfo;    // InfoNotice::show unless set

        // The services of the route's registry and the switches as they are now.
        static Deps fromRoute(const RouteContext& route, bool mascot);
    };

    explicit TestResultController(Deps deps);
    ~TestResultController() override;

    // --- State
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<qm::api::ScoreDto>> result{std::nullopt};
    Rx<QMap<QString, QString>> vettingStatuses;
    Rx<QMap<QString, std::vector<qm::api::FlagSummary>>> openDisputes;
    Rx<std::optional<qm::api::ShareContextDto>> shareContext{std::nullopt};
    Rx<bool> shareContextLoading{false};
    Rx<bool> includeInvite{false};
    Rx<bool> startingAnother{false};
    Rx<std::optional<flash::TopicTestOutcome>> topicOutcome{std::nullopt};

    void onInit() override;

    const QString& attemptId() const { return _deps.attemptId; }
    const std::optional<QString>& testId() const { return _deps.testId; }
    bool chatShareQuestion() const { return _deps.chatShareQuestion && bool(_deps.chat); }
    bool tutorFirstDisputes() const { return bool(_deps.tutorFirstDisputes); }
    bool hasMascotReactions() const { return bool(_deps.reactions); }
    Clock& clock() const;

    // --- Loading
    [[nodiscard]] Job<> load();

    // --- Display order
    std::vector<qm::api::AnswerResultDto> orderedAnswers() const;
    bool numbered() const;
    std::optional<std::pair<qint64, qint64>> passageNumbers(const QString& stimulusId) const;

    // --- Counting
    // pointsAwarded when the review is not open, else the answers marked right.
    static qint64 numberRight(const qm::api::ScoreDto& score);
    // The percentage rounded to a whole number, halves away from zero.
    static std::optional<qint64> roundedPercent(const qm::api::ScoreDto& score);

    // --- Flash and topic tests
    std::optional<qm::api::FlashOrigin> flashOrigin() const;
    bool isFlash() const { return flashOrigin().has_value(); }
    std::optional<TopicTestOrigin> topicTestOrigin() const;
    std::optional<qm::api::FlashSummaryDto> flashSummary() const;
    std::optional<VaskerReaction> vaskerReaction() const;
    bool vaskerHidden() const;

    // --- Navigation
    void back();
    void backToTests();
    void backToTopics(std::optional<TopicTestOrigin> origin = std::nullopt);
    [[nodiscard]] Job<> anotherFlash();

    // --- Disputes
    void loadAllDisputes();
    [[nodiscard]] Job<> loadDisputes(QString questionId);
    std::optional<std::vector<DisputeOption>> disputeOptionsOf(const qm::api::AnswerResultDto& answer) const;
    std::optional<QString> chosenLetterOf(const qm::api::AnswerResultDto& answer) const;
    [[nodiscard]] Job<std::optional<QString>> dispute(QString questionId, QString reasonCode,
                                                      std::optional<QString> comment,
                                                      std::optional<QString> proposedOptionId,
                                                      bool proposedNone);
    [[nodiscard]] Job<std::optional<QString>> voteOnDispute(QString questionId, qm::api::FlagSummary summary,
                                                            bool agree);

    // --- Sharing and asking in chat
    [[nodiscard]] Job<> loadShareContext();
    QString shareText(const std::optional<QString>& inviteUrl = std::nullopt) const;
    [[nodiscard]] Job<std::optional<QString>> shareResultCard(QPointer<QWidget> card);
    // Puts the share text (without an invite) on the clipboard; true when done.
    [[nodiscard]] Job<bool> copySummary();
    // The targets, or the sentence to show in their place.
    struct Targets
    {
        std::optional<qm::api::ShareTargetsDto> targets;
        QString error;
    };
    [[nodiscard]] Job<Targets> askInChatTargets(QString questionId);
    [[nodiscard]] Job<std::optional<QString>> askInChat(QString questionId, qm::api::ShareTargetDto target,
                                                        QString note);
    [[nodiscard]] Job<bool> passChatPolicy();

    // Awaits `job` and hands its value to `reply` (inside this controller's lifetime).
    template <class T>
    [[nodiscard]] Job<> deliver(Job<T> job, std::function<void(T)> reply)
    {
        T value = co_await std::move(job);
        if (reply) reply(std::move(value));
    }

private:
    [[nodiscard]] Job<> loadTopicOutcome(TopicTestOrigin origin, qm::api::ScoreDto score);
    [[nodiscard]] Job<qm::api::FlashSessionDto> startAnother(qm::api::FlashOrigin origin);
    void vaskerReacts();
    void notifyError(const QString& message) const;
    void notifySuccess(const QString& message) const;
    void notifyInfo(const QString& message) const;

    Deps _deps;
    // Per question, the number of the newest dispute load started.
    QHash<QString, quint64> _disputeLoads;
};

// A failure's sentence for the user: a state error's own sentence, else ApiErrorMapper's.
QString resultFailureMessage(std::exception_ptr failure);

} // namespace qm
