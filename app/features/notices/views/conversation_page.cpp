#include "app/features/notices/views/conversation_page.h"

#include "widgets/qm_empty_state.h"

#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qm {

ConversationPage ConversationPage::make(const QString& listKey, std::function<void()> retry)
{
    ConversationPage page;
    page.body = new QStackedWidget;
    page.body->addWidget(noticeCentredSpinner());
    page.failed =
        new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), std::move(retry));
    page.failed->setObjectName(listKey + QStringLiteral("-error"));
    page.body->addWidget(page.failed);
    NoticeScrollPage scroll = NoticeScrollPage::make(listKey, 760, Space::l, Space::m);
    page.scroll = scroll.scroll;
    page.column = scroll.column;
    page.content = new QWidget;
    page.below = new QVBoxLayout(page.content);
    page.below->setContentsMargins(0, 0, 0, 0);
    page.below->setSpacing(0);
    page.below->addWidget(page.scroll, 1);
    page.body->addWidget(page.content);
    followConversationEnd(page.scroll);
    return page;
}

void followConversationEnd(QScrollArea* scroll)
{
    QScrollBar* bar = scroll->verticalScrollBar();
    auto atEnd = std::make_shared<bool>(true);
    auto lastMax = std::make_shared<int>(0);
    QObject::connect(bar, &QScrollBar::valueChanged, scroll, [bar, atEnd, lastMax](int value) {
        if (bar->maximum() == *lastMax) *atEnd = value >= bar->maximum() - 4;
    });
    QObject::connect(bar, &QScrollBar::rangeChanged, scroll, [bar, atEnd, lastMax](int, int max) {
        const int before = *lastMax;
        *lastMax = max;
        // Newer messages at the end: stay at the end. Earlier ones prepended: keep what was in sight.
        if (*atEnd) {
            bar->setValue(max);
        } else if (max > before && bar->value() <= 4) {
            bar->setValue(bar->value() + (max - before));
        }
    });
}

} // namespace qm
