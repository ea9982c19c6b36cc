#pragma once
// The frame of the class pages' questions that read a preview from the server first (leaving a
// class, removing a member): 420 wide on the dialog surface, the title over the content over a
// row that ends in Cancel and the confirming button; a spinner while the preview is read; the
// preview's lists scrolling on the dialog's own surface.
//
//   auto shown = showSpacesQuestion([controller](OverlayResult<bool> done) {
//       ... title, content, cancel and confirm buttons ...
//       return spacesQuestionDialog(QStringLiteral("leave-class-dialog"), title, content, cancel, leave,
//                                   controller);
//   });
#include "platform/state/overlays.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace qm {

// The dialog named `objectName`: `title`, `content`, then `cancel` and `confirm` at the end of a
// row. `keep` (the page's controller, say) stays alive while the dialog shows.
QWidget* spacesQuestionDialog(const QString& objectName, QWidget* title, QWidget* content, QWidget* cancel,
                              QWidget* confirm, std::shared_ptr<void> keep);
// The spinner in the dialog's content while the preview is read.
QWidget* spacesQuestionSpinner(const QString& objectName);
// A scrolling list on the dialog's surface, as tall as `content` up to `maxHeight`.
QWidget* spacesQuestionScroll(QWidget* content, int maxHeight);
// Shows the dialog `build` makes, its content painting the dialog surface itself.
[[nodiscard]] QCoro::Task<std::optional<bool>>
showSpacesQuestion(std::function<QWidget*(OverlayResult<bool>)> build);

} // namespace qm
