#pragma once
// The body the conversation screens share, on the page frame's pane: a spinner while the record
// loads with nothing shown, the error with "Retry" when it failed, else the conversation (a long
// list whose head holds the screen's header, added to `column`). A page puts its composer under
// the pane as a footer.
//
//   auto* page = new ScreenPage(u"my-alert"_s, {.title = ..., .refresh = ..., .retry = reload});
//   ConversationPage talk = ConversationPage::make(page->pane(), u"my-alert-list"_s, c, u"Nothing yet."_s);
//   talk.column->addWidget(card);
//   page->bindState([c] { ... });
//   page->addFooter(composer);
#include "app/core/shared_ui/notice_kit.h"

#include <QString>

#include <memory>

class QVBoxLayout;

namespace qm {

class InboxConversation;
class InboxConversationList;
class ScreenPane;

struct ConversationPage
{
    InboxConversationList* conversation = nullptr; // named `listKey`
    QVBoxLayout* column = nullptr;                 // the header above the messages

    // Makes the conversation `pane`'s content.
    static ConversationPage make(ScreenPane* pane, const QString& listKey,
                                 std::shared_ptr<InboxConversation> conversation, const QString& emptyText,
                                 bool teamView = false);
};

} // namespace qm
