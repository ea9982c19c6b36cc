#pragma once
// The sheet that names a new or existing item of a hierarchy (a discipline, a course): "New "
// or "Edit " and the kind as its title, a "Title" field, optionally "Description (optional)",
// and "Save", which does nothing while the title is blank. Dismissing it answers none.
//
//   auto asked = showHierarchyItemFormSheet(QStringLiteral("discipline"), {.initialTitle = name});
//   std::optional<HierarchyItemFormResult> named = co_await std::move(asked);
//
// Keys: "hierarchy-form-sheet", "hierarchy-form-title", "hierarchy-form-description",
// "hierarchy-form-save".
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace qm {

struct HierarchyItemFormResult
{
    QString title;                      // trimmed, never empty
    std::optional<QString> description; // trimmed; none when blank
};

struct HierarchyItemFormOptions
{
    std::optional<QString> initialTitle{};
    std::optional<QString> initialDescription{};
    bool withDescription = false;
};

[[nodiscard]] QCoro::Task<std::optional<HierarchyItemFormResult>>
showHierarchyItemFormSheet(QString kind, HierarchyItemFormOptions options = {});

} // namespace qm
