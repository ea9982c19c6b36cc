#pragma once
// The result page's share sheet and ask-in-chat sheet, over its controller.
//
//   qm::showShareResultSheet(controller, 73, 8, 11);   // the share card, the invite switch, "Share"
//   qm::showAskInChatSheet(controller, questionId);     // the conversations, a note, "Send"
//
// Share sheet ("result-share-sheet"): starts loading the share context, shows the card, the
// invite switch ("result-share-invite", only when the context may invite), a preview of the
// text ("result-share-preview"), "Share" ("result-share", "Sharing…" and disabled while it runs;
// closes on success, an error notice otherwise) and "Copy summary instead" ("result-share-copy").
// Ask sheet ("result-ask-sheet"): a spinner while the targets load, their failure in their
// place, else the title, the explanation, one radio row per target ("result-ask-target-N", the
// first chosen) or the "nowhere to send it" line, the note ("result-ask-note"), the last send's
// failure in red ("result-ask-error") and "Send" ("result-ask-send").
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class TestResultController;

void showShareResultSheet(std::shared_ptr<TestResultController> controller, std::optional<qint64> percent,
                          qint64 right, qint64 graded);
void showAskInChatSheet(std::shared_ptr<TestResultController> controller, QString questionId);

// The sheets' contents, for tests and shots. `close` ends the sheet.
QWidget* makeShareResultSheet(std::shared_ptr<TestResultController> controller, std::optional<qint64> percent,
                              qint64 right, qint64 graded, std::function<void()> close);
QWidget* makeAskInChatSheet(std::shared_ptr<TestResultController> controller, QString questionId,
                            std::function<void()> close);

} // namespace qm
