#pragma once
// The entries of a library course that no applied outline lists
// ("/home/admin/library-course/:courseId/unused"), each with "Merge into…", whose sheet offers
// the course's topics (and, for a subtopic, the topics' subtopics) to merge it into.
//
// Keys: "uncited-nodes", "uncited-loading", "uncited-error" with "uncited-retry",
// "uncited-empty", "uncited-<id>" with "uncited-facts-<id>" and "uncited-merge-<id>"; the sheet
// "merge-sheet" with "merge-tree-progress", "merge-topic-<id>" and "merge-subtopic-<id>".
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class UncitedNodesController;

class UncitedNodesView : public QWidget
{
    Q_OBJECT
public:
    explicit UncitedNodesView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<UncitedNodesController> _controller;
};

class UncitedNodesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
