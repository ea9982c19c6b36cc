#pragma once
// The line editor of the outline review: a bottom sheet in which the reviewer says where one line
// belongs: the same as a library entry (optionally remembering the outline's wording, moving the
// entry, renaming it or folding a duplicate into it), carved out of a broader entry with some of
// its children, or a new entry (a new topic, under a library topic or subtopic, or under another
// new line of the outline). Its main button sends one edited decision through the controller and
// the sheet closes once the server took it; a failure leaves it open with every choice.
//
//   detach(qm::showOutlineLineEditor(controller, line), log, u"the line editor"_s);
//
// Keys: "line-editor", "line-editor-title", "line-editor-mode" (segments "same", "carve",
// "isNew"), "line-editor-send", "line-editor-remember", "line-editor-move",
// "line-editor-move-under", "line-editor-rename", "line-editor-rename-field",
// "line-editor-merge", "line-editor-title-field", "line-editor-goes-under",
// "line-editor-nothing-under", "line-editor-child-<id>", trees "line-editor-tree-<role>" with
// rows "tree-row-<id>" and their openers "tree-open-<id>", line pickers
// "line-editor-lines-<role>" with rows "line-pick-<opId>".
#include "app/features/outlines/controllers/outline_proposal_controller.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

// The choices of the open sheet, and when its main button may act.
struct LineEditorChoices
{
    enum class Mode { same, carve, isNew };
    enum class Under { topLevel, library, newLine };
    struct Pick
    {
        QString type; // "MODULE", "SUBTOPIC" or "KP"
        QString id;
        QString title;
    };

    Mode mode = Mode::same;
    std::optional<Pick> entry;
    bool remember = true;
    bool move = false;
    Under moveUnder = Under::library;
    std::optional<Pick> moveTarget;
    std::optional<QString> moveLine;
    Under goesUnder = Under::topLevel;
    std::optional<QString> parentLine;
    std::optional<Pick> broader;
    std::vector<OutlineTreeChild> children;
    std::vector<QString> taking; // in the order ticked
    QString titleText;
    bool rename = false;
    QString renameText;
    bool merge = false;
    std::optional<Pick> duplicate;

    // "New" for an ADD line, "Inside an entry" for an EXTRACT line, else "In the library"; the
    // title of a new entry starts as the line's new title, else its outline title.
    static LineEditorChoices startFor(const ProposalLine& line);
    // Whether the entry picked as "same" is one that can also move (a subtopic or a point).
    bool entryMoves() const;
    bool ready() const;
};

[[nodiscard]] QCoro::Task<> showOutlineLineEditor(std::shared_ptr<OutlineProposalController> controller,
                                                  ProposalLine line);

} // namespace qm
