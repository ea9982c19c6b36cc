#pragma once
// The filing queue's places: every module, subtopic and knowledge point of the space's
// hierarchy a question may be filed at (NodeChoice), the modules and subtopics the list can be
// narrowed to (ScopeChoice), and the filing that a ticked set of place ids stands for.
//
//   auto choices = qm::curationChoicesOf(co_await hierarchy->loadHierarchy(spaceId));
//   auto filing = qm::filingOfSelection(ticked, choices.nodes, question.attachments);
//
// A place the question is filed at that is no longer in the tree keeps its level and id in the
// filing for as long as it stays ticked. Pure.
#include "app/core/content/content_hierarchy_models.h"
#include "app/core/vetting/curation_models.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qm {

// One place the filing sheet offers.
struct NodeChoice
{
    NodeType type = NodeType::module;
    QString id;
    QString title; // "" when the hierarchy gives none
    int depth = 0; // 0 module, 1 subtopic, 2 knowledge point

    Attachment attachment() const { return Attachment{type, id, std::nullopt}; }
    friend bool operator==(const NodeChoice&, const NodeChoice&) = default;
};

// One entry of the scope list.
struct ScopeChoice
{
    QString id;
    QString label; // a module's title; "Module › Subtopic" for a subtopic
    bool isSubtopic = false;
    friend bool operator==(const ScopeChoice&, const ScopeChoice&) = default;
};

struct CurationChoices
{
    std::vector<NodeChoice> nodes;
    std::vector<ScopeChoice> scopes;
};

// The separator of a subtopic's scope label.
inline const QString kScopeSeparator = QStringLiteral(" \u203a ");

// Walks the courses in order; courses themselves give no choice.
CurationChoices curationChoicesOf(const std::vector<HierarchyCourseNode>& courses);

// How the scope drop-down shows an entry: a module by its label, a subtopic by four blanks and
// the part of its label after the last separator.
QString scopeEntryText(const ScopeChoice& scope);

// The filing a ticked set stands for, in the order the ids were ticked: each id as the place of
// the last node choice with that id; an id with no choice (a place since gone from the tree) as
// the question's own attachment of that id. An id found in neither is left out.
std::vector<Attachment> filingOfSelection(const QStringList& ticked, const std::vector<NodeChoice>& choices,
                                          const std::vector<Attachment>& current);

// "Question un-filed" for none, else "Filed at N place(s)".
QString filedNotice(std::size_t places);

} // namespace qm
