#pragma once
// VettingQueueController: "/home/admin/vetting-queue", the staff vetting queue of a space, a
// library course ("vettingCourseId") or a discipline ("disciplineId" / "inNoDiscipline"). Holds
// what the queue screen shows and carries out every action of the queue:
//   - loading the first page (the server's queue shrinks as questions are decided, so a reload
//     brings the next ones), with the passages, the difficulty-check count and the filter counts
//     beside it; generation tokens drop the answers of superseded loads;
//   - filters (difficulty, topic, subtopic, checks only, a discipline's course), the layout and
//     the one-at-a-time position;
//   - approvals and rejections held 5 s for undo by the app-wide VettingDecisionSender (so they
//     outlive this screen), explanation verdicts, removals and removal requests;
//   - difficulty decisions with their outcome and conflict lines, and difficulty evidence;
//   - re-filing a question under another knowledge point of its course outline.
//
//   auto c = qm::findController<qm::VettingQueueController>(route, VettingQueueBinding::tagFor(args));
//   c->approve(question);             // held 5 s; Undo in the notice takes it back
//   c->setDifficulty(u"HARD"_s);      // sends what is held first, then reloads
//
// Requests about one question are guarded by busyIds (decisions, removals, removal requests),
// difficultyBusy and movingIds: a second request about the same question is refused while the
// first is in flight. Everything runs on the UI thread.
#include "app/core/preferences/test_player_preference_service.h"
#include "app/core/vetting/vetting_models.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include "quillmere_api_client/model/discipline_queue_course_dto.h"
#include "quillmere_api_client/model/question_difficulty_dto.h"
#include "quillmere_api_client/model/stimulus_detail.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class Clock;
class Navigator;
class QuestionBankService;
class QuestionDifficultyService;
class ServiceRegistry;
class VettingDecisionSender;
class VettingPreferenceService;
enum class DifficultyDecision;

// The route's arguments (a map of texts, "inNoDiscipline" a boolean). A text argument of
// another type fails the read (std::invalid_argument).
struct VettingQueueArgs
{
    std::optional<QString> resourceId;
    std::optional<QString> spaceId;
    std::optional<QString> courseId;
    std::optional<QString> disciplineId;
    bool inNoDiscipline = false;
    std::optional<QString> vettingCourseId;
    std::optional<QString> title;
    std::optional<QString> courseLabel;
    std::optional<QString> difficultyChecks;

    static VettingQueueArgs fromVariant(const QVariant& arguments);
};

// The five switches, read once when the controller is made.
struct VettingSwitches
{
    bool filters = false;
    bool checks = false;
    bool evidence = false;
    bool pointMoves = false;
    bool optionRuling = false;

    static VettingSwitches fromRegistry(ServiceRegistry* registry);
};

// Everything one card shows, so a card redraws (and is measured again) exactly when it changes.
struct VettingCardItem
{
    VettingQuestion question;
    bool rejected = false;
    bool busy = false;
    bool isAdmin = false;
    bool removalPending = false;
    bool disputeRuling = false;
    bool difficultyBusy = false;
    bool moving = false;
    bool showsPanel = false; // a check shows (checks on, not the in-no-discipline queue)
    std::optional<QString> verdict;
    std::optional<QString> outcome;
    std::optional<QString> conflict;
    std::optional<qm::api::StimulusDetail> passage;
    QString courseLabel;
    friend bool operator==(const VettingCardItem&, const VettingCardItem&) = default;
};

// What the queue asks of the session; registered where no AuthService and SpaceService are (a
// registry of its own, as in tests), it answers for them.
struct VettingSessionSeam
{
    std::function<QCoro::Task<QString>()> currentSpaceId;
    std::function<QCoro::Task<std::pair<bool, bool>>()> fetchRights; // isAdmin, mayVet
    std::function<bool()> cachedMayVet; // the right to vet as the profile held before the fetch
    std::function<bool()> canVerifyDirectory;
};

class VettingQueueController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 50;

    // The user's rights as the profile gives them.
    struct Rights
    {
        bool isAdmin = false;
        bool mayVet = false;
    };

    struct Deps
    {
        std::shared_ptr<QuestionBankService> bank;
        std::shared_ptr<QuestionDifficultyService> difficulty; // none: no difficulty decisions or evidence
        std::shared_ptr<VettingPreferenceService> preferences; // none: the layout is not stored
        std::shared_ptr<VettingDecisionSender> sender;
        // The id of the current space (SpaceService::mySpace).
        std::function<QCoro::Task<QString>()> currentSpaceId;
        // A fresh profile's rights (AuthService::fetchMe, isAdmin, canVet).
        std::function<QCoro::Task<Rights>()> fetchRights;
        // The right to vet as the profile already held (AuthService::canVet), for when the fresh
        // profile cannot be read.
        std::function<bool()> cachedMayVet;
        // "SUPERVISOR" or "ADMIN", read whenever asked.
        std::function<bool()> canVerifyDirectory;
        std::function<void(const QString& path)> toNamed;
        // The undo notice (showUndoSnackbar) and the explanation prompt (askExplanationVerdict).
        std::function<void(const QString& title, std::function<void()> onUndo, const QString& tag)> showUndo;
        std::function<QCoro::Task<std::optional<QString>>(VettingQuestion)> askVerdict;
        Clock* clock = nullptr;
        VettingSwitches switches;

        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator, Clock* clock);
    };

    VettingQueueController(Deps deps, VettingQueueArgs args);
    ~VettingQueueController() override;

    const VettingQueueArgs args;
    const bool filtersEnabled;
    const bool checksEnabled;
    const bool evidenceEnabled;
    const bool pointMovesEnabled;
    const bool optionRulingEnabled;

    // Which queue this is.
    bool isCourseQueue() const { return args.vettingCourseId.has_value(); }
    bool isDisciplineQueue() const
    {
        return !isCourseQueue() && (args.disciplineId.has_value() || args.inNoDiscipline);
    }
    bool inNoDiscipline() const { return isDisciplineQueue() && args.inNoDiscipline && !args.disciplineId; }
    bool checksApply() const { return checksEnabled && !inNoDiscipline(); }
    QString title() const;
    bool hasDifficultyService() const { return bool(_deps.difficulty); }

    // --- State ------------------------------------------------------------------------------
    Rx<VettingPhase> phase{VettingPhase::loading};
    Rx<std::optional<QString>> loadError;
    Rx<std::vector<VettingQuestion>> questions;
    Rx<int> currentIndex{0};
    Rx<qint64> totalWaiting{0};
    Rx<std::map<QString, qm::api::StimulusDetail>> passages;
    Rx<std::optional<qint64>> checksCount;
    Rx<bool> isAdmin{false};
    Rx<bool> mayVet{false};
    Rx<bool> checksOnly{false};
    Rx<PlayerLayout> layout;

    // Filters and their counts.
    Rx<std::optional<QString>> difficultyFilter;
    Rx<std::optional<QString>> topicFilterId;
    Rx<std::optional<QString>> topicFilterTitle;
    Rx<std::optional<QString>> subtopicFilterId;
    Rx<std::optional<QString>> subtopicFilterTitle;
    Rx<std::optional<QString>> courseFilterId;
    Rx<std::optional<QString>> courseFilterLabel;
    Rx<std::vector<VettingTopicCount>> topicCounts;
    Rx<std::vector<std::pair<QString, qint64>>> difficultyCounts;
    Rx<qint64> facetTotal{0};
    Rx<std::optional<qint64>> courseWaitingTotal;

    // Decisions and removals.
    Rx<QSet<QString>> busyIds;
    Rx<QSet<QString>> rejectedIds;
    Rx<std::map<QString, QString>> explanationVerdicts;
    Rx<QSet<QString>> removalRequested;

    // Difficulty.
    Rx<QSet<QString>> difficultyBusy;
    Rx<std::map<QString, QString>> difficultyOutcomes;
    Rx<std::map<QString, QString>> difficultyConflicts;
    Rx<std::map<QString, qm::api::QuestionDifficultyDto>> evidence;
    Rx<QSet<QString>> evidenceLoading;
    Rx<std::map<QString, QString>> evidenceErrors;

    // Re-filing.
    Rx<std::optional<VettingOutline>> outline;
    Rx<bool> outlineLoading{false};
    Rx<std::optional<QString>> outlineError;
    Rx<QString> outlineQuery;
    Rx<std::optional<QString>> pickedPointId;
    Rx<QSet<QString>> movingIds;

    // --- Life cycle and loading -------------------------------------------------------------
    void onInit() override;
    void onClose() override;
    // Loads the first page afresh (retry, pull to refresh, F5).
    void reload();
    [[nodiscard]] Job<> load();

    // --- Filters, layout, navigation --------------------------------------------------------
    void setDifficulty(std::optional<QString> difficulty);
    void setTopic(std::optional<QString> moduleId, std::optional<QString> subtopicId,
                  std::optional<QString> subtopicTitle, std::optional<QString> topicTitle);
    void setChecksOnly(bool on);
    void clearFilters();
    void setCourseFilter(std::optional<QString> courseId, std::optional<QString> label);
    // The courses of a discipline's queue for the course search (the query trimmed, none when blank).
    [[nodiscard]] QCoro::Task<std::vector<qm::api::DisciplineQueueCourseDto>> filterCourses(QString query);
    bool hasActiveFilters() const;
    bool hasAnyFilter() const;
    QString activeFilterSummary() const;
    bool offersTopicFilter() const;
    bool countsCoverWholeCourse() const { return !isCourseQueue(); }
    bool showsFilterBar() const { return filtersEnabled || checksApply(); }
    QString courseLabel() const;
    std::optional<QString> facetCourseId() const;
    bool isOneAtATime() const { return layout() == PlayerLayout::oneAtATime; }
    void setLayout(PlayerLayout layout);
    std::optional<VettingQuestion> currentQuestion() const;
    void goTo(int index);
    void next() { goTo(currentIndex.peek() + 1); }
    void previous() { goTo(currentIndex.peek() - 1); }

    // --- Decisions ---------------------------------------------------------------------------
    void approve(const VettingQuestion& question);
    void reject(const VettingQuestion& question);
    void undo(const QString& questionId);
    // Ctrl+Z: Undo of the decision whose notice shows (nothing when none shows).
    void undoShownNotice();
    std::optional<QString> explanationVerdictFor(const VettingQuestion& question) const;
    void setExplanationVerdict(const VettingQuestion& question, const QString& verdict);
    bool isHeld(const QString& questionId) const { return _held.count(questionId) > 0; }
    int settledCount() const { return _settledCount; }

    // --- Removals ----------------------------------------------------------------------------
    // Answers through `answered` (when given) whether the request was made.
    void requestRemoval(const VettingQuestion& question, QString reason,
                        std::function<void(bool)> answered = {});
    void remove(const VettingQuestion& question);
    bool isRemovalPending(const VettingQuestion& question) const;
    bool canDecideRemovals() const;
    void openRemovalRequests();

    // --- Editing, disputes --------------------------------------------------------------------
    bool mayEdit(const VettingQuestion& question) const;
    bool editIsProposal(const VettingQuestion& question) const;
    void openForEdit(const VettingQuestion& question);
    bool sendsToDisputeRuling(const VettingQuestion& question) const;
    void ruleOnDispute(const VettingQuestion& question);
    static QString disputedByLabel(const VettingQuestion& question);
    bool isRejected(const VettingQuestion& question) const;

    // --- Difficulty --------------------------------------------------------------------------
    // Answers through `answered` (when given) whether the decision was accepted.
    void decideDifficulty(const VettingQuestion& question, DifficultyDecision decision,
                          std::optional<QString> note = std::nullopt,
                          std::function<void(bool)> answered = {});
    static QString difficultyOutcomeLine(const qm::api::DifficultyCheckDto& check,
                                         DifficultyDecision decision,
                                         const qm::api::QuestionDifficultyDto& answer);
    void loadEvidence(const VettingQuestion& question);

    // --- Re-filing ---------------------------------------------------------------------------
    bool showsFiledUnder(const VettingQuestion& question) const;
    bool offersPointMove(const VettingQuestion& question) const;
    void openOutline(const VettingQuestion& question, const FiledPoint& point);
    std::vector<OutlineTopic> visibleOutline() const;
    void setOutlineQuery(const QString& text) { outlineQuery.set(text); }
    bool mayMoveHere(const VettingQuestion& question) const;
    void moveToPicked(const VettingQuestion& question, const FiledPoint& point,
                      std::function<void(bool)> answered = {});
    void undoPointMove(const VettingQuestion& question, const FiledPoint& point,
                       std::function<void(bool)> answered = {});

    // What the card of `question` shows (reads the observables it depends on).
    VettingCardItem cardItem(const VettingQuestion& question) const;
    std::vector<VettingCardItem> cardItems() const;

    // The space sent with every request about a question.
    std::optional<QString> spaceOf(const VettingQuestion& question) const;

private:
    // What every card reads besides its question, read once for a whole list.
    struct CardsShared
    {
        const QSet<QString>& rejected;
        const QSet<QString>& busy;
        const QSet<QString>& difficultyBusy;
        const QSet<QString>& moving;
        const QSet<QString>& removalRequested;
        const std::map<QString, QString>& verdicts;
        const std::map<QString, QString>& outcomes;
        const std::map<QString, QString>& conflicts;
        const std::map<QString, qm::api::StimulusDetail>& passages;
        bool isAdmin;
        bool checksApply;
        bool ruling;
        QString courseLabel;
    };
    CardsShared cardsShared() const;
    static VettingCardItem cardItem(const VettingQuestion& question, const CardsShared& shared);

    struct PendingDecision
    {
        VettingQuestion question;
        QString decision;
        int index = 0;
        bool leftQueue = true;
        quint64 order = 0;
    };

    Job<> runLoad();
    Job<> loadFacets();
    Job<> loadChecksCount(std::optional<QString> space, quint64 token);
    Job<> loadPassages();
    Job<> resolveManageGate();
    Job<> approveJob(VettingQuestion question);
    Job<> reloadAfterFilter();
    Job<> requestRemovalJob(VettingQuestion question, QString reason, std::function<void(bool)> answered);
    Job<> removeJob(VettingQuestion question);
    Job<> decideDifficultyJob(VettingQuestion question, DifficultyDecision decision,
                              std::optional<QString> note, std::function<void(bool)> answered);
    Job<> rereadAfterConflict(VettingQuestion question, QString message);
    Job<> loadEvidenceJob(VettingQuestion question);
    Job<> openOutlineJob(VettingQuestion question, FiledPoint point, quint64 token);
    Job<> moveJob(VettingQuestion question, QString from, QString to, std::function<void(bool)> answered);

    QCoro::Task<VettingBacklog> fetch(std::optional<QString> space, std::optional<QString> checksParam,
                                      qint64 size) const;
    std::optional<QString> checksParam() const;
    bool pagesOnServer() const { return isCourseQueue() || isDisciplineQueue(); }
    bool moreToCome() const;
    void nextPageIfDecided();
    bool settledHere(const VettingQuestion& question) const;

    void decideWithUndo(VettingQuestion question, QString decision);
    bool moveOn(VettingQuestion question, QString decision);
    void putBack(const PendingDecision& pending);
    void decisionDone(const QString& questionId, bool accepted);
    void settleDifficulty(const VettingQuestion& question, const qm::api::QuestionDifficultyDto& answer,
                          const QString& sentence, bool conflict);
    quint64 nextEvidence(const QString& questionId);
    void clearFacets();
    void clearTopic();
    void replaceQuestion(const QString& id,
                         const std::function<VettingQuestion(const VettingQuestion&)>& change);
    static void addTo(Rx<QSet<QString>>& set, const QString& id);
    static void dropFrom(Rx<QSet<QString>>& set, const QString& id);

    Deps _deps;
    quint64 _loadToken = 0;
    quint64 _checksToken = 0;
    quint64 _facetToken = 0;
    quint64 _outlineToken = 0;
    int _loadsRunning = 0;
    int _settledCount = 0;
    std::optional<QString> _resolvedSpaceId;
    std::map<QString, PendingDecision> _held;
    quint64 _nextOrder = 1;
    QSet<QString> _sentHere; // decided here and gone from "held" (Undo says so)
    QSet<QString> _decisionsInFlight; // decisions whose own request is on its way (their busy mark)
    std::optional<QString> _noticeFor;
    std::map<QString, quint64> _evidenceTokens;
    std::optional<std::pair<QString, QString>> _outlineFor; // question id, filed point id
};

} // namespace qm

Q_DECLARE_METATYPE(qm::VettingQuestion)
Q_DECLARE_METATYPE(qm::VettingCardItem)
