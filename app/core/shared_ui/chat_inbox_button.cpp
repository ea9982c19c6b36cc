#include "app/core/shared_ui/chat_inbox_button.h"

#include "app/core/chat/chat_engine.h"
#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/chat_text_parts.h"
#include "platform/state/async.h"
#include "platform/state/navigator.h"
#include "widgets/qm_count_badge.h"
#include "widgets/qm_icon_button.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

namespace qm {

Q_LOGGING_CATEGORY(lcChatInbox, "qm.chat.inbox", QtWarningMsg)

namespace {

QCoro::Task<> openInbox(ServiceRegistry* registry)
{
    if (!co_await passChatPolicy(registry)) co_return;
    if (Navigator* nav = Navigator::instance()) nav->push(Routes::chat);
}

} // namespace

ChatInboxButton::ChatInboxButton(ServiceRegistry* registry, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chatInboxButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Follows the "chat" switch while the bar stands: hidden and without width while it is off.
    autorun(this, [this, registry] {
        const bool on = chatEnabled(registry);
        if (!on) {
            hide();
            setFixedSize(0, 0);
            return;
        }
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (!isHidden()) return;
        if (parentWidget())
            show();
        else
            setAttribute(Qt::WA_WState_ExplicitShowHide, false); // shown with its future bar
    });
    auto* button = new QMIconButton(QMIconKind::forum, QStringLiteral("Messages"));
    button->setObjectName(QStringLiteral("chatInboxIcon"));
    connect(button, &QAbstractButton::clicked, this,
            [registry] { detach(openInbox(registry), lcChatInbox(), QStringLiteral("open the messages")); });
    ServiceRegistry& services = registry ? *registry : ServiceRegistry::instance();
    const auto chat = std::dynamic_pointer_cast<ChatEngine>(services.findOrNull<ChatService>());
    if (!chat) {
        row->addWidget(button);
        return;
    }
    _badge = new QMCountBadge(0, button, unreadLabel(0), 99);
    _badge->setObjectName(QStringLiteral("chatInboxBadge"));
    row->addWidget(_badge);
    QPointer<QMCountBadge> badge(_badge);
    bindProperty(static_cast<QWidget*>(this), &QWidget::setAccessibleDescription,
                 [chat]() -> QString { return unreadLabel(chat->unreadTotal()); });
    autorun(this, [chat, badge] {
        const qint64 total = chat->unreadTotal();
        if (!badge) return;
        badge->setCount(int(std::min<qint64>(total, 1'000'000)));
        badge->setAccessibleName(unreadLabel(total));
    });
}

int ChatInboxButton::shownCount() const { return _badge ? _badge->count() : 0; }

} // namespace qm
