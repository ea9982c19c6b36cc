#pragma once
// The item form of My Space: one small bottom sheet that asks for a new row's or a renamed
// row's title (and, for courses and knowledge points, a description), shared by the four levels.
//
//   auto shown = qm::showHierarchyItemFormSheet(controller, {.noun = u"module"_s});
//   std::optional<qm::HierarchyItemFormResult> saved = co_await std::move(shown);
//
// The heading reads "Edit <noun>" when an initial title was given, else "New <noun>". "Save"
// trims the title and does nothing while it is empty; otherwise the form hands the change to the
// controller (create, or rename of `renameId`) and stays open, busy, with its text, until the
// server took it: then it closes with the result. A refusal shows in the form ("item-form-error"),
// once (no notice repeats it while the form is open), and nothing typed is lost. Enter in the title saves. Escape and a click beside the sheet close
// it at once while nothing was changed; after a change they ask "Discard changes?" first.
//
// Keys: "item-form", "item-form-heading", "item-form-title", "item-form-description",
// "item-form-save", "item-form-error".
#include "app/features/my_space/controllers/hierarchy_controllers.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class QMButton;
class QMTextField;

struct HierarchyItemForm
{
    QString noun;
    std::optional<QString> initialTitle;
    std::optional<QString> initialDescription;
    bool withDescription = false;
    std::optional<QString> renameId; // none: a new row
};

[[nodiscard]] QCoro::Task<std::optional<HierarchyItemFormResult>>
showHierarchyItemFormSheet(std::shared_ptr<HierarchyLevelController> controller, HierarchyItemForm form);

class HierarchyItemFormSheet : public QWidget
{
    Q_OBJECT
public:
    HierarchyItemFormSheet(std::shared_ptr<HierarchyLevelController> controller, HierarchyItemForm form,
                           std::function<void(HierarchyItemFormResult)> onSaved,
                           std::function<void()> onDismiss, QWidget* parent = nullptr);
    ~HierarchyItemFormSheet() override;

    // The trimmed input; none while the title is blank.
    std::optional<HierarchyItemFormResult> input() const;
    // Whether the text differs from what the form opened with.
    bool changed() const;
    void save();
    // Closes, asking first over changed text.
    void askToClose();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<HierarchyLevelController> _controller;
    HierarchyItemForm _form;
    std::function<void()> _onDismiss;
    std::optional<HierarchyItemFormResult> _sent;
    QMTextField* _title = nullptr;
    QMTextField* _description = nullptr;
    QMButton* _save = nullptr;
    bool _asking = false;
    bool _scrimWatched = false;
};

} // namespace qm
