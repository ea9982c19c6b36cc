#pragma once
// The dialog through which a person asks to be a discipline's subject expert or to tutor a
// Library course: a title, a line on who decides, one field (at most 500 characters, with its
// counter) and "Cancel" / "Ask". "Ask" hands the text as typed to `ask`; no answer closes the
// dialog, a sentence keeps it open and shows the sentence in red under the field. One request
// at a time: "Ask" is busy while it runs.
//
//   auto shown = showSmeAskDialog(controller, title, body, hint,
//                                 [c](QString text) { return c->askToTutor(course, text); });
//   co_await std::move(shown);
//
// Keys: "sme-ask-dialog", "sme-ask-title", "sme-ask-field", "sme-ask-count", "sme-ask-error",
// "sme-ask-cancel", "sme-ask-submit".
#include "platform/state/controller.h"
#include "platform/state/job.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

using SmeAsk = std::function<Job<std::optional<QString>>(QString)>;

inline constexpr int smeAskMaxLength = 500;

// `owner` runs the request and stays while the dialog shows.
[[nodiscard]] QCoro::Task<> showSmeAskDialog(std::shared_ptr<Controller> owner, QString title, QString body,
                                             QString hint, SmeAsk ask);

// The ask to be a discipline's subject expert: "Ask to be SME for" the discipline's name (or "this
// discipline"), with how many courses it covers.
[[nodiscard]] QCoro::Task<> showAskToBeSmeDialog(std::shared_ptr<Controller> owner,
                                                 const std::optional<QString>& disciplineName,
                                                 qint64 courseCount, SmeAsk ask);

// The ask to tutor a course: "Ask to tutor" its code, else its title, else "this course".
[[nodiscard]] QCoro::Task<> showAskToTutorDialog(std::shared_ptr<Controller> owner,
                                                 const std::optional<QString>& code,
                                                 const std::optional<QString>& title, SmeAsk ask);

// The same dialog for a staff decision on a request: the note's hint is "A note for them
// (optional)", `decide` gets the note as typed and the confirm button reads `confirmLabel`.
// Keys as above with "sme-decide-" in place of "sme-ask-".
[[nodiscard]] QCoro::Task<> showSmeDecisionDialog(std::shared_ptr<Controller> owner, QString title,
                                                  QString body, QString confirmLabel, SmeAsk decide);

} // namespace qm
