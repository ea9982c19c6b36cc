#pragma once
// The composer's text field ("composerInput"), on the kit's multi-line field: one line growing to
// five, hint "Message", at most ChatController::kMaxLength characters with no counter. Its keys:
// Ctrl+Enter sends (Enter is a line break), Escape cancels an edit and then a reply, Ctrl+V may
// paste a picture (the menu offers "Paste picture" too), and while members are offered for a
// mention, Up moves into their list (Up and Down step through it, Down past its end or Escape
// comes back, and picking one brings the caret back here).
//
//   auto* input = new qm::ComposerInput(controller);
//   input->followMentions(list);   // after the bar rebuilt its mention rows (nullptr: none)
#include "widgets/qm_text_area.h"

#include <QPointer>

namespace qm {

class ChatController;

class ComposerInput : public QMTextArea
{
public:
    explicit ComposerInput(ChatController* c, QWidget* parent = nullptr);

    // The box of the mention rows now shown above the field, or nullptr.
    void followMentions(QWidget* list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool key(QKeyEvent* e);
    bool paste();
    void pasteMaybePicture(bool fromMenu);
    QList<QWidget*> mentionRows() const;

    ChatController* _c;
    QPointer<QWidget> _mentions;
};

} // namespace qm
