#pragma once
// The dialogs of the outline editor: the text prompt of an add or a rename, the pick dialog of a
// move or a removal destination, and the import dialog of a pasted outline.
//
//   detach(showOutlineTextPrompt(controller, {.title = u"Add a topic"_s, .label = u"Topic title"_s,
//                                            .save = [c](QString t) { c->startAddTopic(t); }}), ...);
//   std::optional<qm::OutlineChoice> to = co_await qm::showOutlinePick(request);
//
// The text prompt and the import dialog stay open with their text until the server took it:
// "Save" (or Enter) hands the text on and the prompt closes only once the controller counts the
// edit as taken; a refusal shows in the prompt. Escape, "Cancel" or a click beside them close at
// once while nothing was typed, and ask "Discard changes?" first over typed text.
//
// Keys: "outline-prompt" with "outline-title-field", "outline-prompt-error", "outline-prompt-save",
// "outline-prompt-cancel"; "outline-pick" with "outline-pick-<id>", "outline-pick-empty",
// "outline-pick-cancel"; "outline-import-dialog" with "import-label-field", "import-text-field",
// "import-error", "import-send", "import-cancel".
#include "app/features/outlines/controllers/library_outline_controller.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

struct OutlineTextPromptRequest
{
    QString title;
    QString label;
    QString initialText;
    // Sends the trimmed text (the prompt then waits for the controller's answer).
    std::function<void(QString)> save;
};

class QMTextArea;

// The box a pasted outline goes in (headings, numbers, bullets or indents), with that said under
// it, `minLines` to `maxLines` high.
QMTextArea* outlineTextArea(int minLines, int maxLines);

[[nodiscard]] QCoro::Task<> showOutlineTextPrompt(std::shared_ptr<LibraryOutlineController> controller,
                                                  OutlineTextPromptRequest request);
[[nodiscard]] QCoro::Task<std::optional<OutlineChoice>> showOutlinePick(OutlinePickRequest request);
// Completes with the new submission's id once the server made it, none when closed.
[[nodiscard]] QCoro::Task<std::optional<QString>>
showOutlineImportDialog(std::shared_ptr<LibraryOutlineController> controller);

} // namespace qm
