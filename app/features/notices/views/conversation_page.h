#pragma once
// The frame the conversation screens share: a body that is a spinner while the record loads
// with nothing shown, an empty state with "Retry" when it failed, else the conversation (a long
// list whose head holds the screen's header, added to `column`) with the composer below it.
#include "app/core/shared_ui/notice_kit.h"

#include <QStackedWidget>
#include <QString>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace qm {

class InboxConversation;
class InboxConversationList;
class QMEmptyState;

struct ConversationPage
{
    QStackedWidget* body = nullptr;
    QMEmptyState* failed = nullptr;
    InboxConversationList* conversation = nullptr; // named `listKey`
    QVBoxLayout* column = nullptr;                 // the header above the messages
    QWidget* content = nullptr;                    // the conversation plus what stands below it
    QVBoxLayout* below = nullptr;

    enum Page { spinner = 0, error = 1, shown = 2 };

    static ConversationPage make(const QString& listKey, std::shared_ptr<InboxConversation> conversation,
                                 const QString& emptyText, std::function<void()> retry,
                                 bool teamView = false);
};

} // namespace qm
