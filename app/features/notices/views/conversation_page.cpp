#include "app/features/notices/views/conversation_page.h"

#include "app/core/screen/screen_page.h"
#include "app/features/notices/widgets/inbox_conversation_widgets.h"

namespace qm {

ConversationPage ConversationPage::make(ScreenPane* pane, const QString& listKey,
                                        std::shared_ptr<InboxConversation> conversation,
                                        const QString& emptyText, bool teamView)
{
    ConversationPage page;
    page.conversation = new InboxConversationList(std::move(conversation), emptyText, teamView);
    page.conversation->setObjectName(listKey);
    page.column = page.conversation->header();
    pane->setContent(page.conversation);
    return page;
}

} // namespace qm
