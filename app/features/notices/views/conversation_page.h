#pragma once
// The frame the conversation screens share: a body that is a spinner while the record loads
// with nothing shown, an empty state with "Retry" when it failed, else a scrolling column with
// the composer below it.
#include "app/features/notices/widgets/notice_kit.h"

#include <QStackedWidget>
#include <QString>

#include <functional>

class QVBoxLayout;

namespace qm {

class QMEmptyState;

struct ConversationPage
{
    QStackedWidget* body = nullptr;
    QMEmptyState* failed = nullptr;
    QScrollArea* scroll = nullptr;
    QVBoxLayout* column = nullptr;
    QWidget* content = nullptr; // the scroll plus what stands below it
    QVBoxLayout* below = nullptr;

    enum Page { spinner = 0, error = 1, shown = 2 };

    static ConversationPage make(const QString& listKey, std::function<void()> retry);
};

// Keeps a scroll area at its end while it was at its end when its content grew.
void followConversationEnd(QScrollArea* scroll);

} // namespace qm
