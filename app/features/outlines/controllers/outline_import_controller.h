#pragma once
// OutlineImportController: the review of a pasted outline ("/home/admin/outline-import/:submissionId")
// that the server compared with the library course's outline. It loads the preview (the course
// outline as it will be once the import is applied, every entry marked with what the import does to
// it, and the pasted lines that found no place), polls it every 3 s while the server still
// compares (at most 60 polls, on the page's clock, stopped when the page closes), sends the
// curator's hand edits, places the lines without a place, decides the server's suggestions, and
// applies or withdraws the import.
//
//   co_await c->rename(entry, u"Alkanes and cycloalkanes"_s);   // false: refused or failed
//   OutlineImportController::Removal r = co_await c->remove(entry, std::nullopt);
//   if (r == OutlineImportController::Removal::needsDestination) ... c->removalBlocker() ...
//
// One edit, removal or decision at a time (`busy`); another asked for meanwhile answers no and
// sends nothing. A late answer never replaces a newer one: a preview read that overlapped an edit
// or decision is dropped (the edit's own answer is the newer state), and of two reads the one
// started last wins. Apply waits for an edit or decision in flight and runs once; withdraw runs
// once and never while an apply runs. UI thread only.
#include "app/features/outlines/controllers/library_outline_controller.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/outline_preview_dto.h"
#include "quillmere_api_client/model/outline_preview_line_dto.h"
#include "quillmere_api_client/model/outline_preview_node_dto.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class Navigator;
class OutlineService;
class ServiceRegistry;

using ImportEntry = qm::api::OutlinePreviewNodeDto;
using ImportLine = qm::api::OutlinePreviewLineDto;

// Where an entry of the preview sits: the entry above (none for a topic) and the list holding it
// (removed entries and the entry itself included). Empty for an entry that is not in the preview.
struct ImportPlace
{
    std::optional<ImportEntry> parent;
    std::vector<ImportEntry> siblings;
};

class OutlineImportController : public Controller
{
    Q_OBJECT
public:
    static constexpr int kMaxPolls = 60;
    static constexpr std::chrono::milliseconds kPollInterval{3000};
    static inline const QString kStillComparing =
        QStringLiteral("Still comparing. Come back to this import in a minute.");

    enum class Removal { done, needsDestination, failed };

    struct Deps
    {
        std::shared_ptr<OutlineService> outlines;
        Navigator* navigator = nullptr;
        Clock* clock = nullptr; // the page's; Clock::instance() when none
        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator, Clock* clock);
    };

    OutlineImportController(Deps deps, QString submissionId, std::optional<QString> title);

    const QString submissionId;
    const std::optional<QString> title;

    Rx<std::optional<qm::api::OutlinePreviewDto>> preview;
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<bool> busy{false};
    Rx<bool> applying{false};
    Rx<bool> withdrawing{false};
    Rx<QSet<QString>> expanded;
    Rx<std::optional<QString>> removalBlocker;
    // Preview reads on their way (the refresh indicator).
    Rx<int> reading{0};

    Computed<std::vector<ImportEntry>> topics;
    Computed<std::vector<ImportLine>> unplaced;
    Computed<std::optional<QString>> status;
    Computed<QString> label;
    Computed<bool> canDecide;
    Computed<bool> isOpen;
    Computed<bool> canEdit;
    Computed<bool> isAligning;
    Computed<qint64> undecided;
    Computed<bool> canApply;
    Computed<QMap<QString, int>> changeCounts;

    int polls() const { return _polls; }
    bool pollPending() const { return _pollTimer.pending(); }

    // Depend on the entry alone.
    static bool isNew(const ImportEntry& entry);
    static bool isPending(const ImportEntry& entry);
    // "New", "Moved", "Renamed", "Folded in", "Removed"; none for no change.
    static std::optional<QString> changeLabel(const ImportEntry& entry);
    // "topic", "subtopic" or "point" by the entry's type; the kind of its children ("" for a point).
    static QString kindOf(const ImportEntry& entry);
    static QString childKindOf(const ImportEntry& entry);
    // "2 new, 1 folded in." or "Nothing changes yet." from the counts of a preview.
    static QString changeSummary(const QMap<QString, int>& counts);
    // "2 suggestions wait for a decision; 1 item needs a place." or "Everything is decided.".
    static QString decisionLine(qint64 undecided, qint64 unplaced);
    // The sentence of the status panel for a status other than "READY" and "ALIGNING".
    static QString statusSentence(const std::optional<QString>& status);

    void onInit() override;
    void onClose() override;
    void load() { launch(loadJob()); }
    [[nodiscard]] Job<> loadJob();

    void toggle(const ImportEntry& entry);
    bool isExpanded(const ImportEntry& entry) const;
    ImportPlace placeOf(const ImportEntry& entry) const;
    bool canMoveUp(const ImportEntry& entry) const;
    bool canMoveDown(const ImportEntry& entry) const;
    std::vector<OutlineChoice> moveTargets(const ImportEntry& entry) const;
    std::vector<OutlineChoice> removalDestinations(const ImportEntry& entry) const;
    std::vector<OutlineChoice> sameAsTargets() const;
    std::vector<OutlineChoice> addTargets() const;

    [[nodiscard]] Job<bool> addTopic(QString text);
    [[nodiscard]] Job<bool> addChild(ImportEntry entry, QString text);
    [[nodiscard]] Job<bool> rename(ImportEntry entry, QString text);
    [[nodiscard]] Job<bool> moveTo(ImportEntry entry, OutlineChoice choice);
    [[nodiscard]] Job<bool> moveUp(ImportEntry entry) { return shift(std::move(entry), -1); }
    [[nodiscard]] Job<bool> moveDown(ImportEntry entry) { return shift(std::move(entry), +1); }
    [[nodiscard]] Job<bool> undo(ImportEntry entry);
    [[nodiscard]] Job<Removal> remove(ImportEntry entry, std::optional<OutlineChoice> into);
    // The removal as the screen asks it: a confirmation (or, when questions are filed under the
    // entry, the destination at once), then the destination when the server needs one.
    [[nodiscard]] Job<> removeFlow(ImportEntry entry, ConfirmDialogRunner confirm, OutlinePickRunner pick);
    [[nodiscard]] Job<bool> placeUnder(ImportLine line, OutlineChoice choice);
    [[nodiscard]] Job<bool> sameAs(ImportLine line, OutlineChoice choice);
    [[nodiscard]] Job<bool> leaveOut(ImportLine line);
    [[nodiscard]] Job<bool> accept(ImportEntry entry);
    [[nodiscard]] Job<bool> reject(ImportEntry entry);
    [[nodiscard]] Job<bool> acceptTheRest();
    [[nodiscard]] Job<> apply();
    [[nodiscard]] Job<> withdraw();
    [[nodiscard]] Job<> openLineByLine();

Q_SIGNALS:
    // The edit, removal or decision that ran has ended.
    void idle();

private:
    using PreviewCall = std::function<QCoro::Task<qm::api::OutlinePreviewDto>()>;
    using DecisionCall = std::function<QCoro::Task<>()>;

    [[nodiscard]] Job<bool> edit(PreviewCall call, std::optional<QString> done);
    [[nodiscard]] Job<bool> decide(DecisionCall call, std::optional<QString> done);
    [[nodiscard]] Job<bool> shift(ImportEntry entry, int by);
    [[nodiscard]] Job<bool> decideOp(QString opId, bool accepted);
    [[nodiscard]] Job<> sendElsewhere(ImportEntry entry, QString reason, OutlinePickRunner pick);
    void beginChange();
    void endChange();
    void schedulePoll();
    void openWhereThingsChange();
    std::optional<ImportEntry> byKey(const QString& key) const;
    std::vector<std::pair<ImportEntry, OutlineChoice>> choices(bool withNew) const;

    Deps _deps;
    Clock* _clock;
    int _polls = 0;
    TimerHandle _pollTimer;
    bool _expandedOnce = false;
    // Numbers for the preview's writers: a read shows its answer only when no later read was shown
    // and no edit or decision started since it began.
    quint64 _reads = 0;
    quint64 _readShown = 0;
    quint64 _changes = 0;
};

} // namespace qm
