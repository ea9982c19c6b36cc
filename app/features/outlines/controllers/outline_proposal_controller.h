#pragma once
// OutlineProposalController: the line-by-line review of an outline sent for a course
// ("/home/outline/:submissionId"). It reads the submission and, once the server has compared it
// with the library (every 3 s while it still compares, at most 60 polls on the page's clock,
// stopped when the page closes), its proposal: one line per line of the sent outline, each saying
// what would happen in the library. It sends the reviewer's decision on each line, applies the
// proposal once nothing is undecided, compares again, withdraws, and writes the course's outline
// when the library was updated but the course outline still waits. It also holds the slice of
// the library course's tree that the line editor shows.
//
//   co_await c->accept(line);                  // false: the line's request still runs, or it failed
//   co_await c->matchTo(line, u"SUBTOPIC"_s, id, {.saveAlias = true});
//   QString s = OutlineProposalController::describeResult(result);
//
// One request per line (`busy` holds the lines in flight); lines may be decided side by side.
// Their answers are shown in the order the decisions were sent (an answer older than one shown
// already is dropped), and when decisions overlapped the proposal is read again once the last of
// them has ended, so the page ends on the server's state. A read that overlapped a decision is
// dropped the same way. Apply and write-course-outline run one at a time; withdraw runs once and
// never while they run. UI thread only.
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/apply_outline_result_dto.h"
#include "quillmere_api_client/model/knowledge_point_detail.h"
#include "quillmere_api_client/model/module_detail.h"
#include "quillmere_api_client/model/outline_op_dto.h"
#include "quillmere_api_client/model/outline_proposal_dto.h"
#include "quillmere_api_client/model/outline_submission_dto.h"
#include "quillmere_api_client/model/subtopic_detail.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ContentHierarchyService;
class Navigator;
class OutlineService;
class ServiceRegistry;

using ProposalLine = qm::api::OutlineOpDto;

// A child of a library entry as the line editor lists it.
struct OutlineTreeChild
{
    QString id;
    QString title;
    QString type; // "SUBTOPIC" or "KP"
    bool operator==(const OutlineTreeChild&) const = default;
};

class OutlineProposalController : public Controller
{
    Q_OBJECT
public:
    static constexpr int kMaxPolls = 60;
    static constexpr std::chrono::milliseconds kPollInterval{3000};
    static inline const QString kStillComparing =
        QStringLiteral("Still comparing. Come back to this outline in a minute.");

    struct Deps
    {
        std::shared_ptr<OutlineService> outlines;
        std::shared_ptr<ContentHierarchyService> hierarchy;
        Clock* clock = nullptr; // the page's; Clock::instance() when none
        static Deps fromRegistry(ServiceRegistry& registry, Clock* clock);
    };

    struct Match
    {
        bool saveAlias = false;
        std::optional<QString> moveToType; // "MODULE" or "SUBTOPIC"
        std::optional<QString> moveToId;
        std::optional<QString> moveToOpId;
        std::optional<QString> renameTo;
        std::optional<QString> mergeFromId;
    };
    struct Add
    {
        std::optional<QString> newTitle;
        std::optional<QString> parentId;
        std::optional<QString> parentOpId;
        std::optional<QString> parentType; // "MODULE" or "SUBTOPIC"
        bool topLevel = false;
    };

    OutlineProposalController(Deps deps, QString submissionId);

    const QString submissionId;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<std::optional<qm::api::OutlineSubmissionDto>> submission;
    Rx<std::optional<qm::api::OutlineProposalDto>> proposal;
    Rx<QSet<QString>> busy;
    Rx<bool> applying{false};
    Rx<bool> realigning{false};
    Rx<bool> withdrawing{false};
    Rx<std::optional<qm::api::ApplyOutlineResultDto>> result;
    Rx<std::vector<qm::api::ModuleDetail>> modules;
    Rx<QMap<QString, std::vector<qm::api::SubtopicDetail>>> subtopicsByModule;
    Rx<QMap<QString, std::vector<qm::api::KnowledgePointDetail>>> pointsBySubtopic;
    Rx<QSet<QString>> expanded;
    Rx<QSet<QString>> fetching;
    Rx<bool> treeLoading{false};

    Computed<std::vector<ProposalLine>> ops;
    Computed<bool> isAligning;
    Computed<bool> isOpen;
    Computed<bool> canDecide;
    Computed<qint64> pending;
    Computed<bool> canApply;
    Computed<bool> courseOutlinePending;

    int pollCount() const { return _pollCount; }
    bool pollPending() const { return _pollTimer.pending(); }

    static QString describeResult(const qm::api::ApplyOutlineResultDto& result);
    // The other lines that would create entries (ADD and EXTRACT, not rejected), in proposal order.
    std::vector<ProposalLine> newLinesExcept(const ProposalLine& line) const;

    void onInit() override;
    void onClose() override;
    void load() { launch(loadJob()); }
    [[nodiscard]] Job<> loadJob();

    [[nodiscard]] Job<bool> accept(ProposalLine line);
    [[nodiscard]] Job<bool> reject(ProposalLine line);
    [[nodiscard]] Job<bool> undo(ProposalLine line);
    [[nodiscard]] Job<bool> matchTo(ProposalLine line, QString nodeType, QString nodeId, Match match);
    [[nodiscard]] Job<bool> addUnder(ProposalLine line, Add add);
    [[nodiscard]] Job<bool> extractFrom(ProposalLine line, std::vector<QString> childIds,
                                        std::optional<QString> newTitle, QString nodeId, QString nodeType);
    [[nodiscard]] Job<> apply();
    [[nodiscard]] Job<> realign();
    [[nodiscard]] Job<> withdraw();
    [[nodiscard]] Job<> applyCourseOutline();

    void ensureTree() { launch(ensureTreeJob()); }
    [[nodiscard]] Job<> ensureTreeJob();
    [[nodiscard]] Job<> toggleModule(QString moduleId);
    [[nodiscard]] Job<> toggleSubtopic(QString subtopicId);
    [[nodiscard]] Job<std::vector<OutlineTreeChild>> childrenOf(QString type, QString id);

private:
    using DecisionCall = std::function<QCoro::Task<qm::api::OutlineProposalDto>()>;
    [[nodiscard]] Job<bool> run(ProposalLine line, DecisionCall call);
    [[nodiscard]] Job<bool> decideAs(ProposalLine line, int decision);
    [[nodiscard]] Job<> reread();
    [[nodiscard]] Job<bool> fetchSubtopics(QString moduleId);
    [[nodiscard]] Job<bool> fetchPoints(QString subtopicId);
    void show(quint64 sequence, qm::api::OutlineProposalDto answer);
    void schedulePoll();

    Deps _deps;
    Clock* _clock;
    int _pollCount = 0;
    TimerHandle _pollTimer;
    // Every writer of `proposal` is numbered when it sends; an answer older than the one shown is
    // dropped. `_overlapped`: two decisions were in flight at once, so the last answer shown may
    // not be the server's latest state.
    quint64 _issued = 0;
    quint64 _shown = 0;
    bool _overlapped = false;
};

} // namespace qm
