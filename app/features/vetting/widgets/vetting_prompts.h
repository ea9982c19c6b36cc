#pragma once
// The vetting queue's notices and dialogs:
//   showUndoSnackbar(title, onUndo, tag)  the 5 s notice after an approval or a rejection, with
//                                         "Undo"; it replaces undo and success notices (an error
//                                         notice stays), and carries `tag` so the decision's
//                                         sender closes it when the decision leaves "held";
//   askExplanationVerdict(question)       "And the explanation?": "APPROVE", "REJECT" or none;
//   askRemovalReason()                    the reason of a removal request, trimmed, or none;
// Dialogs answer none when dismissed (Escape or a click beside them).
#include "app/core/vetting/vetting_models.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace qm {

inline constexpr std::chrono::milliseconds kUndoNoticeFor{5000};

void showUndoSnackbar(const QString& title, std::function<void()> onUndo, const QString& tag = {});
[[nodiscard]] QCoro::Task<std::optional<QString>> askExplanationVerdict(VettingQuestion question);
[[nodiscard]] QCoro::Task<std::optional<QString>> askRemovalReason();
// `shared`: the question is shared from a question bank (none: not known).

} // namespace qm
