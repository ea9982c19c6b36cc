#pragma once
// Walking a flat list of discipline nodes (each with `disciplineId` and `parentDisciplineId`) as
// a tree: the node for an id, the nodes directly below one (or the top ones), and the way from
// the top down to a node. Shared by the Library and the subject experts' Library.
#include "app/core/screen/load_state.h"

#include <QString>

#include <optional>
#include <vector>

namespace qm {

// The text, trimmed; none when nothing is left.
inline std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

// The message a tree's load state shows: its failure, else its failed refresh, else none.
template <typename Value>
std::optional<QString> loadStateMessage(const LoadState<Value>& state)
{
    if (state.error) return state.error->message;
    if (state.refreshError) return state.refreshError->message;
    return std::nullopt;
}

template <typename Node>
std::optional<Node> disciplineNode(const std::vector<Node>& nodes, const std::optional<QString>& id)
{
    if (!id) return std::nullopt;
    for (const auto& node : nodes)
        if (node.disciplineId == *id) return node;
    return std::nullopt;
}

// The nodes directly below `id`, or the top ones when `id` is none.
template <typename Node>
std::vector<Node> disciplineChildren(const std::vector<Node>& nodes, const std::optional<QString>& id)
{
    std::vector<Node> result;
    for (const auto& node : nodes)
        if (id ? node.parentDisciplineId == *id : !node.parentDisciplineId) result.push_back(node);
    return result;
}

// From the top down to `last`; a cycle of parents stops at `limit` steps.
template <typename Node>
std::vector<Node> disciplineTrail(const std::vector<Node>& nodes, std::optional<Node> last, int limit)
{
    std::vector<Node> result;
    std::optional<Node> step = std::move(last);
    while (step && int(result.size()) < limit) {
        result.insert(result.begin(), *step);
        if (!step->parentDisciplineId) break;
        step = disciplineNode(nodes, step->parentDisciplineId);
    }
    return result;
}

} // namespace qm
