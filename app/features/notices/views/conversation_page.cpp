#include "app/features/notices/views/conversation_page.h"

#include "app/core/screen/retry_state.h"
#include "app/features/notices/widgets/inbox_conversation_widgets.h"
#include "widgets/qm_empty_state.h"

#include <QVBoxLayout>

namespace qm {

ConversationPage ConversationPage::make(const QString& listKey,
                                        std::shared_ptr<InboxConversation> conversation,
                                        const QString& emptyText, std::function<void()> retry, bool teamView)
{
    ConversationPage page;
    page.body = new QStackedWidget;
    page.body->addWidget(noticeCentredSpinner());
    page.failed = retryState(listKey + QStringLiteral("-error"), {}, std::move(retry));
    page.body->addWidget(page.failed);
    page.conversation = new InboxConversationList(std::move(conversation), emptyText, teamView);
    page.conversation->setObjectName(listKey);
    page.column = page.conversation->header();
    page.content = new QWidget;
    page.below = new QVBoxLayout(page.content);
    page.below->setContentsMargins(0, 0, 0, 0);
    page.below->setSpacing(0);
    page.below->addWidget(page.conversation, 1);
    page.body->addWidget(page.content);
    return page;
}

} // namespace qm
