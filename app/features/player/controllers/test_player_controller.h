#pragma once
// interface complete
//
// TestPlayerController: the page on which a student sits a test or a flash session
// ("/home/test/:testId/attempt/:attemptId", "flash" = "1" for a flash session). It loads the
// attempt, keeps the answers and their save state, counts down to the deadline and hands the
// attempt in, by the student's choice or when the time is over; it moves through the questions
// (two layouts, flags, sections, reading passages) and plays flash sessions (tap mode, or the
// go flow with the practice mascot).
//
//   auto c = qm::findController<qm::TestPlayerController>(route, route.param("attemptId"));
//   bindVisible(spinner, c->loading);
//   c->selectOption(questionId, optionId);      // saves at once; syncStatus follows
//   c->setResponseText(questionId, text);       // every change is saved
//   c->next(); c->goTo(4); c->toggleFlag(questionId);
//   c->submit();                                // single-flight; on success the result page
//                                               // replaces the player
//
// The controller is registered by TestPlayerBinding, tagged with the attempt id. Observables
// (Rx / Computed) are what the view binds; the functions below them read observables, so a
// binding or a computed value that calls them follows what they read.
//
// Time: the countdown ticks once a second on the injected clock, from the server's deadline
// (corrected by the server's clock at load) or from the start time and the time limit. When the
// time is over `timeUp` turns true for good: every input is locked and the attempt is handed in;
// a hand-in that fails meanwhile (offline) is tried again as soon as the network is back.
// While the attempt is timed the player holds the app lock's idle timer.
//
// Hand-in failures set `error` (a sentence that says how many answers are not saved yet when
// that was the cause); `inputsLocked` is true while a hand-in runs and after the time is over.
// Logger "TestPlayerController". UI thread only.
#include "app/core/attempts/attempt_models.h"
#include "app/core/attempts/player_types.h"
#include "app/core/local_db/local_tables.h"
#include "app/core/shared_ui/vasker_reactions.h"
#include "platform/state/async.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/attempt_question_dto.h"
#include "quillmere_api_client/model/test_section_dto.h"

#include <QMap>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

class AppLockService;
class AttemptService;
class NetworkStatusService;
class PendingTestsService;
class QuestionFigureService;
class ServerClock;
class ServiceRegistry;
class VaskerPreferenceService;
class Navigator;

// A hand-in's outcome as the player sees it: the answers not saved (-1 when the server never
// said the time was up) and the rows the server refused for good, handed in without them.
struct PlayerHandIn
{
    int notSaved = -1;
    std::vector<LocalAnswer> refused;
};

class TestPlayerController : public Controller
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds tickEvery{1000};
    static constexpr std::chrono::milliseconds verdictShownFor{1000};
    static constexpr std::chrono::milliseconds scrollDuration{300};
    static constexpr double scrollFractionInPassage = 0.45; // an expanded passage stays above
    static constexpr double scrollFraction = 0.05;
    static inline const QString timeUpNotice = QStringLiteral("Time is up; your answers were submitted.");
    // A failed hand-in after the time is over is tried again after this, doubling up to the
    // longest delay, and at once when the network is back.
    static constexpr std::chrono::milliseconds firstHandInRetry{5000};
    static constexpr std::chrono::milliseconds longestHandInRetry{60000};
    // The notice after a time-up hand-in: timeUpNotice when every answer reached the server,
    // else how many answers were discarded.
    static QString timeUpNoticeFor(int answersNotSaved);

    struct Deps
    {
        QString testId;
        QString attemptId;
        bool flash = false;
        bool goFlow = false;
        std::shared_ptr<AttemptService> attempts;                   // required
        std::shared_ptr<TestPlayerPreferenceService> preferences;   // required
        std::shared_ptr<QuestionFigureService> figures;             // optional
        std::shared_ptr<VaskerReactions> reactions;                 // only with goFlow
        std::shared_ptr<VaskerPreferenceService> vaskerPreferences; // optional, only with goFlow
        // The app lock's idle hold (AppLockService::holdIdleLock / releaseIdleLock); optional.
        std::function<void(const void* holder)> holdIdleLock;
        std::function<void(const void* holder)> releaseIdleLock;
        std::shared_ptr<PendingTestsService> pendingTests;   // optional
        std::shared_ptr<ServerClock> serverClock;            // optional
        std::shared_ptr<NetworkStatusService> networkStatus; // optional: hand-in retry
        // Navigation (NavigationService over `navigator` when not set).
        std::function<void(const QString& route)> offNamed; // replaces the player
        std::function<void(const QString& route)> backOr;   // back, else the route from the root
        // "Good to know" notice (InfoNotice::show when not set).
        std::function<void(const QString& text)> infoNotice;
        Clock* clock = nullptr; // the process clock when null

        // The services from the registry (the process one when null), navigation through
        // `navigator` (the installed one when null).
        static Deps fromRegistry(ServiceRegistry* registry, Navigator* navigator, QString testId,
                                 QString attemptId, bool flash, bool goFlow);
    };

    explicit TestPlayerController(Deps deps);
    ~TestPlayerController() override;

private:
    Deps _deps; // first: the values below read it as they are built

public:
    // ---- plain values ----
    const QString testId;
    const QString attemptId;
    const bool flash;
    const bool goFlow;
    // The practice mascot's reactions; present only in the go flow.
    VaskerReactions* reactions() const { return _deps.reactions.get(); }
    // One scroll key per question (the objectName a view may give the question's widget).
    const std::vector<QString>& questionKeys() const { return _questionKeys; }
    // The chosen option per question that the device held when the attempt was loaded.
    const QMap<QString, std::optional<QString>>& savedOptions() const { return _savedOptions; }

    // ---- observable state ----
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt}; // the last failed load or hand-in
    Rx<std::vector<qm::api::AttemptQuestionDto>> questions;
    Rx<int> currentIndex{0};
    Rx<QMap<QString, std::optional<QString>>> selectedOptions;
    Rx<QMap<QString, std::optional<QString>>> responseTexts;
    Rx<QMap<QString, SyncStatus>> syncStatus; // no entry: never saved
    // The server's sentence for each answer it refused for good (syncStatus refused).
    Rx<QMap<QString, QString>> refusals;
    Rx<std::vector<qm::api::TestSectionDto>> sections;
    Rx<QSet<QString>> flaggedIds;
    Rx<PlayerLayout> layout;
    Rx<QMap<QString, bool>> passageExpanded; // stimulus id -> expanded; no entry: expanded
    Rx<std::optional<QString>> visiblePassageId{std::nullopt};
    // Flash play.
    Rx<QMap<QString, std::optional<bool>>> marks;  // settled: right, wrong, or kept (none)
    Rx<std::optional<bool>> verdict{std::nullopt}; // the go flow's verdict on screen
    Rx<bool> going{false};
    Rx<bool> finishing{false};
    // Time and hand-in.
    Rx<std::optional<std::chrono::milliseconds>> remaining{std::nullopt}; // none: untimed
    Rx<bool> submitting{false};
    Rx<bool> handedInOnTimeUp{false};
    // The time is over (countdown at zero past the deadline, or the server said so): lasting.
    Rx<bool> timeUp{false};
    // An answer could not even be written to the device ("Could not save on this device");
    // cleared by the next answer stored.
    Rx<std::optional<QString>> saveError{std::nullopt};

    // ---- derived ----
    Computed<std::optional<qm::api::AttemptQuestionDto>> currentQuestion;
    Computed<int> answeredCount;
    Computed<int> flaggedCount;
    // Answers waiting for the network: entries of syncStatus saving or pending a retry (an answer
    // the server refused for good does not wait).
    Computed<int> unsavedCount;
    Computed<std::optional<QString>> shownPassageId;
    Computed<bool> answerLocked; // the go flow's lock (going, verdict shown, finishing)
    Computed<bool> inputsLocked; // answerLocked, or a hand-in running, or the time over
    Computed<bool> currentHasNoOptions;
    Computed<bool> canGo;
    Computed<std::optional<VaskerReaction>> vaskerReaction;

    void onInit() override;
    void onClose() override;
    // Loads the attempt again (after a load that failed).
    void reload();
    // Leaves a player that could not load: back, else to the tests (flash: the flash page).
    void backToTests();

    // ---- questions and answers ----
    bool isAnswered(const QString& questionId) const;
    void selectOption(const QString& questionId, const QString& optionId);
    void setResponseText(const QString& questionId, const QString& text);
    // Sends what is unsent and refreshes the save states.
    void retrySync();
    // Hands the attempt in (see handIn); the outcome shows in `error` and by the result page.
    void submit();
    // The same, for a caller that waits: true when handed in, false when it failed or another
    // hand-in is already running.
    [[nodiscard]] Job<bool> handIn();

    // ---- navigation ----
    void goTo(int index);
    void next();
    void previous();
    QuestionStatus statusAt(int index) const;
    bool isFlagged(const QString& questionId) const;
    void toggleFlag(const QString& questionId);
    void setLayout(PlayerLayout value);
    // The view's scroller (continuous layout): true when the key was attached and it scrolled.
    void setScroller(std::function<bool(const PlayerScrollRequest&)> scroller);

    // ---- sections ----
    std::optional<qm::api::TestSectionDto> sectionOf(int index) const;
    std::optional<qm::api::TestSectionDto> sectionStartingAt(int index) const;

    // ---- passages ----
    bool startsPassageGroup(int index) const;
    int passageGroupSize(int index) const;
    std::pair<int, int> passageRange(const QString& stimulusId) const; // (-1, -1) when none
    std::optional<qm::api::AttemptQuestionDto> passageSource(const QString& stimulusId) const;
    std::optional<QString> passageDetail(const QString& stimulusId) const;
    std::optional<int> highlightedGap(const QString& stimulusId) const;
    bool isPassageExpanded(const QString& stimulusId) const;
    bool togglePassage(const QString& stimulusId);
    void showPassage(const QString& stimulusId);
    // The questions in sight changed: the passage of the first one in sight with a passage shows,
    // unless a jump holds its target's (see goTo).
    void onVisibleQuestionsChanged(const std::vector<int>& indices);
    // The student scrolled: a jump's passage gives way to the questions in sight again.
    void releaseJumpPassage() { _jumpHoldsPassage = false; }
    bool jumpHoldsPassage() const { return _jumpHoldsPassage; }

    // ---- flash play ----
    bool isMarked(const QString& questionId) const;
    void go();
    void leave();

private:
    enum class HandInKind { plain, timeUp };

    Clock& clock() const;
    [[nodiscard]] Job<> load();
    void startTicker();
    void armTicker();
    void tick();
    void stopTicker();
    void takeIdleHold();
    void releaseIdleHold();
    [[nodiscard]] Job<> saveAnswer(QString questionId, std::optional<QString> optionId,
                                   std::optional<QString> text);
    [[nodiscard]] Job<> runRetrySync();
    [[nodiscard]] Job<> readBackRows(bool copyFlashChoices);
    // The hand-in: one at a time (joined by the time-up hand-in, refused to a second submit).
    HandInKind kindNow() const;
    [[nodiscard]] Job<bool> runHandIn(HandInKind kind);
    // answersNotSaved: -1 when the server never said the time was up (a plain hand-in).
    // refused: the rows the server refused for good, handed in without them.
    void completeHandIn(int answersNotSaved, const std::vector<LocalAnswer>& refused);
    void failHandIn(const QString& message);
    [[nodiscard]] Job<> handInOnTimeUp();
    void onTimeOver();
    void scheduleHandInRetry();
    void retryHandIn();
    void onNetworkBack();
    [[nodiscard]] Job<> storeFlags(QSet<QString> flags);
    [[nodiscard]] Job<> storeLayout(PlayerLayout value);
    // Flash play.
    void resumeGoFlow();
    void chooseFlashOption(const QString& questionId, const QString& optionId);
    [[nodiscard]] Job<> selectFlashOption(QString questionId, QString optionId);
    [[nodiscard]] Job<> runGo(QString questionId, QString pick);
    [[nodiscard]] Job<std::optional<QString>> keptChoice(QString questionId, std::optional<QString> fallback);
    void advance();
    void finishVerdict();
    // Also keeps `refusals`: `refusal` is the server's sentence for refused, cleared otherwise.
    void setSync(const QString& questionId, SyncStatus status, const QString& refusal = QString());
    void setFlashSync(const QString& questionId, const FlashAnswer& answer);
    // The save states and refusals of the device's rows, on top of the states held now.
    void takeRowStates(const std::vector<LocalAnswer>& rows, QMap<QString, SyncStatus>& states);
    void setChoice(const QString& questionId, std::optional<QString> optionId);
    void setMark(const QString& questionId, std::optional<bool> mark);

    std::vector<QString> _questionKeys;
    QMap<QString, std::optional<QString>> _savedOptions;
    QSet<QString> _flashSaving;
    std::function<bool(const PlayerScrollRequest&)> _scroller;
    // A jump in the scrolling list shows its target's passage (none for a question without one)
    // until the student scrolls, so the next question's passage never covers the target.
    bool _jumpHoldsPassage = false;
    std::optional<QDateTime> _deadline;
    bool _deadlineFromServer = false;
    bool _serverSaidTimeUp = false;
    TimerHandle _ticker;
    bool _tickerRunning = false;
    TimerHandle _verdictTimer;
    TimerHandle _retryTimer;
    std::chrono::milliseconds _retryDelay = firstHandInRetry;
    bool _idleHeld = false;
    bool _handingIn = false;
    bool _noticeWanted = false;            // the running hand-in ends the time: the notice follows it
    bool _networkBackDuringHandIn = false; // a failing hand-in is tried again at once
    bool _completed = false;               // handed in: nothing more happens on this page
    int _timeUpDropped = 0;                // answers the server refused once the time was over
    SharedTask<PlayerHandIn> _flight;
    // Latest save per question: an older save's outcome never overwrites a newer one's state.
    QMap<QString, quint64> _saveSeq;
    quint64 _nextSaveSeq = 0;
};

} // namespace qm
