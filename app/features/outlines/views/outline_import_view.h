#pragma once
// The import review ("/home/admin/outline-import/:submissionId"): the status panel with the
// import's buttons, the pasted lines that found no place, and the course outline as it will be
// once the import is applied, as a tree with a badge on every changed entry. A curator who may
// decide edits the tree through each row's menu, places the lines, accepts or rejects the
// suggestions, applies or withdraws (after a question), or opens the line-by-line review.
//
// Keys: "outline-import", "import-loading", "import-error-state" with "import-retry",
// "import-heading", "import-status", "import-decision-line", "import-note", "import-apply",
// "import-accept-rest", "import-add-topic", "import-line-by-line", "import-withdraw",
// "import-unplaced", "import-empty", "import-tree"; per entry "import-row-{key}",
// "import-badge-{key}", "import-accept-{key}", "import-reject-{key}" and "import-menu-{key}" (its
// QMenu "import-menu-{key}-menu"); per unplaced line "import-place-{opId}"; the text dialog
// "import-ask" with "import-title-field", "import-ask-save", "import-ask-cancel".
#include "platform/state/binding.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

namespace qm {

class OutlineImportController;

class OutlineImportView : public QWidget
{
    Q_OBJECT
public:
    explicit OutlineImportView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<OutlineImportController> _controller;
};

class OutlineImportBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// A one-field text dialog: the trimmed text on "Save" or Enter, none when cancelled or blank.
// Closing it over typed text asks first.
[[nodiscard]] QCoro::Task<std::optional<QString>> showImportAskText(QString title, QString label,
                                                                    QString initial = QString());

} // namespace qm
