#pragma once
// LibraryOutlineController: the outline of one library course
// ("/home/admin/library-course/:courseId/outline"): topics, their subtopics and the subtopics'
// points with the questions filed at each, and its edits. Every edit is one call that answers
// the whole outline as the server now holds it; that answer replaces the shown one.
//
//   c->startAddTopic(u"Circular motion"_s);      // the prompt watches editsTaken / editError
//   c->launch(c->moveFlowJob(node, pickRunner));   // the pick dialog, then the move
//   QString s = LibraryOutlineController::describeUsage(removal);
//
// One edit at a time (`busy`): the page disables its menus and buttons meanwhile, and an edit
// asked for while another runs is refused with a notice rather than dropped unseen. A late answer
// never replaces a newer one: every read and edit is numbered when it starts and an answer is
// shown only when nothing started after it has been shown already. An outline the user may not
// change (`canEdit` false) is shown read-only. UI thread only.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/library_outline_dto.h"
#include "quillmere_api_client/model/outline_removal_dto.h"
#include "quillmere_api_client/model/outline_tree_node_dto.h"
#include "widgets/device_handover.h"

#include <QCoro/QCoroTask>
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

using OutlineNode = qm::api::OutlineTreeNodeDto;

// Where an entry sits: the entry above (none for a topic) and the list that holds it. The empty
// place stands for an entry that is not in the outline.
struct OutlinePlace
{
    std::optional<OutlineNode> parent;
    std::vector<OutlineNode> siblings;
    bool operator==(const OutlinePlace&) const = default;
};

// A destination offered in a pick dialog: the id sent and a path of titles joined by " › ".
struct OutlineChoice
{
    QString id;
    QString label;
    bool operator==(const OutlineChoice&) const = default;
};

struct OutlinePickRequest
{
    QString title;
    QString intro; // "" for none
    std::vector<OutlineChoice> choices;
    QString emptyText;
};
using OutlinePickRunner = std::function<QCoro::Task<std::optional<OutlineChoice>>(OutlinePickRequest)>;

class LibraryOutlineController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::shared_ptr<OutlineService> outlines;
        Navigator* navigator = nullptr;

        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator);
    };

    LibraryOutlineController(Deps deps, QString courseId, std::optional<QString> givenTitle);

    const QString courseId;
    const std::optional<QString> givenTitle;

    Rx<bool> loading{true};
    Rx<bool> busy{false};
    Rx<bool> importing{false};
    Rx<std::optional<QString>> error;
    Rx<std::optional<qm::api::LibraryOutlineDto>> outline;
    Rx<QSet<QString>> expanded;
    // What the open prompt waits for: the message of the last refused edit, and a count that grows
    // with every edit the server took.
    Rx<std::optional<QString>> editError;
    Rx<int> editsTaken{0};
    // The import dialog's: its error text, and the submission once sent.
    Rx<std::optional<QString>> importError;
    Rx<std::optional<QString>> importedSubmission;

    Computed<std::vector<OutlineNode>> topics;
    Computed<QString> title;
    Computed<qint64> importsWaiting;
    Computed<bool> canEdit;

    static QString nounOf(const OutlineNode& node);
    // "subtopic" under a topic, "point" under a subtopic; "" for a point.
    static QString childNounOf(const OutlineNode& node);
    // "2 questions and 1 other item are filed under it, and MTH 105 uses it."
    static QString describeUsage(const qm::api::OutlineRemovalDto& removal);
    // "Import history", or "Import history · 3 waiting".
    static QString importHistoryLabel(qint64 waiting);

    void onInit() override;
    void load() { launch(loadJob()); }
    [[nodiscard]] Job<> loadJob();

    OutlinePlace placeOf(const OutlineNode& node) const;
    bool canMoveUp(const OutlineNode& node) const;
    bool canMoveDown(const OutlineNode& node) const;
    std::vector<OutlineChoice> moveTargets(const OutlineNode& node) const;
    std::vector<OutlineChoice> removalDestinations(const OutlineNode& node) const;
    bool isExpanded(const OutlineNode& node) const;
    void toggle(const OutlineNode& node);

    [[nodiscard]] Job<bool> moveUp(OutlineNode node) { return shift(std::move(node), -1); }
    [[nodiscard]] Job<bool> moveDown(OutlineNode node) { return shift(std::move(node), +1); }
    [[nodiscard]] Job<bool> moveTo(OutlineNode node, OutlineChoice choice);
    [[nodiscard]] Job<bool> rename(OutlineNode node, QString text);
    [[nodiscard]] Job<bool> addChild(OutlineNode node, QString text);
    [[nodiscard]] Job<bool> addTopic(QString text);
    [[nodiscard]] Job<std::optional<qm::api::OutlineRemovalDto>> checkRemoval(OutlineNode node);
    [[nodiscard]] Job<bool> remove(OutlineNode node, std::optional<OutlineChoice> into);

    // The prompts' edits, launched; their outcome arrives in editsTaken / editError.
    void startRename(OutlineNode node, QString text) { launch(rename(std::move(node), std::move(text))); }
    void startAddChild(OutlineNode node, QString text) { launch(addChild(std::move(node), std::move(text))); }
    void startAddTopic(QString text) { launch(addTopic(std::move(text))); }

    // The menu's flows that ask before they change anything.
    [[nodiscard]] Job<> moveFlowJob(OutlineNode node, OutlinePickRunner pick);
    [[nodiscard]] Job<> removeFlowJob(OutlineNode node, ConfirmDialogRunner confirm, OutlinePickRunner pick);

    // The import dialog's "Compare": (submission id or none, error text or none).
    [[nodiscard]] Job<std::pair<std::optional<QString>, std::optional<QString>>> importOutline(QString name,
                                                                                               QString text);
    void startImport(QString name, QString text) { launch(importJob(std::move(name), std::move(text))); }
    [[nodiscard]] Job<> openImport(QString submissionId);
    [[nodiscard]] Job<> openImportHistory();

private:
    [[nodiscard]] Job<bool> change(std::function<QCoro::Task<qm::api::LibraryOutlineDto>()> call,
                                   std::optional<QString> done);
    [[nodiscard]] Job<bool> shift(OutlineNode node, int by);
    [[nodiscard]] Job<> importJob(QString name, QString text);
    void show(quint64 sequence, qm::api::LibraryOutlineDto answer);

    Deps _deps;
    quint64 _issued = 0;
    quint64 _shown = 0;
};

} // namespace qm
