#pragma once
// The line-by-line review of a sent outline ("/home/outline/:submissionId"): a summary of the
// submission and its proposal, one card per line with the line as the outline has it beside what
// happens in the library, decision buttons under each line (the line editor for "Change" and
// "Place it"), the entries that would leave this course's outline, a bottom bar with "Compare
// again" and Apply, and an app-bar menu that withdraws the outline after asking.
//
// Keys: "outline-proposal", "proposal-loading", "proposal-error" with "proposal-retry",
// "proposal-aligning", "proposal-empty", "proposal-summary", "proposal-subtitle",
// "proposal-matcher", "proposal-tag-<n>" (the summary's tags in order), "proposal-selection",
// "proposal-follow", "proposal-result", "proposal-write-outline", "proposal-uncited",
// "proposal-bar", "proposal-realign", "proposal-apply", "proposal-menu" (its QMenu
// "proposal-menu-menu"); per line "proposal-line-<opId>", "proposal-library-<opId>",
// "proposal-source-<opId>", "proposal-accept-<opId>", "proposal-change-<opId>",
// "proposal-reject-<opId>", "proposal-undo-<opId>", "proposal-decided-<opId>",
// "proposal-busy-<opId>".
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class OutlineProposalController;

class OutlineProposalView : public QWidget
{
    Q_OBJECT
public:
    explicit OutlineProposalView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<OutlineProposalController> _controller;
};

class OutlineProposalBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
