#include "app/features/notifications/views/notifications_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/notice_kit.h"
#include "app/features/notifications/controllers/notifications_controller.h"
#include "brand/quillmere_mark.h"
#include "platform/state/binding.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kTilePadding = 16;
constexpr int kUnreadDot = 9;

QColor successColour(const AppTheme& theme)
{
    return theme.isDark() ? QColor(0x6F, 0xD3, 0x8C) : QColor(0x1B, 0x7F, 0x3B);
}

QColor toneColour(NotificationTone tone, const AppTheme& theme)
{
    switch (tone) {
    case NotificationTone::success:
        return successColour(theme);
    case NotificationTone::error:
        return theme.colorScheme.error;
    case NotificationTone::attention:
        return noticeWarningColour(theme);
    case NotificationTone::information:
        break;
    }
    return noticeInfoColour(theme);
}

StyleOf titleStyle(bool unread)
{
    return [unread](const AppTheme& t) { return t.textTheme.titleSmall.withWeight(unread ? 700 : 400); };
}

StyleOf hintStyle()
{
    return [](const AppTheme& t) { return t.textTheme.labelSmall.withColor(noticeHintColour(t)); };
}

// One notification: its type's icon, the title (bold while unread), the body, the time, and
// the unread dot.
QWidget* notificationTile(const qm::api::Notification& n, const QDateTime& now, std::function<void()> onTap)
{
    const NotificationLook look = NotificationsController::lookOf(n.type);
    const bool unread = !n.read.value_or(false);
    auto* icon =
        new QMIconView(look.icon, 24, [tone = look.tone](const AppTheme& t) { return toneColour(tone, t); });
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto* title = noticeText(n.title.value_or(QString()), titleStyle(unread));
    title->setObjectName(QStringLiteral("notification-title"));
    v->addWidget(title);
    const QString body = n.body.value_or(QString());
    if (!body.isEmpty()) v->addWidget(noticeText(body, noticeBody()));
    std::optional<QDateTime> at;
    if (n.createdAt) at = n.createdAt->toQDateTime();
    auto* when = noticeText(NotificationsController::relative(at, now), hintStyle());
    when->setObjectName(QStringLiteral("notification-when"));
    v->addWidget(when);
    auto* dot = new NoticeDot(kUnreadDot, [](const AppTheme& t) { return noticeInfoColour(t); });
    dot->setObjectName(QStringLiteral("notification-unread"));
    dot->setVisible(unread);
    auto* dotColumn = new QWidget;
    auto* dv = new QVBoxLayout(dotColumn);
    dv->setContentsMargins(0, 4, 0, 0);
    dv->addWidget(dot);
    dv->addStretch(1);
    dotColumn->setVisible(unread);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(icon, 0, Qt::AlignTop);
    h->addSpacing(12);
    h->addWidget(column, 1);
    h->addSpacing(8);
    h->addWidget(dotColumn);
    auto* card = noticeCard(row, kTilePadding, std::move(onTap));
    card->setObjectName(QStringLiteral("notification-") + n.id.value_or(QString()));
    card->setProperty("unread", unread);
    return card;
}

// The service-team card: "Quillmere", "1 new message" while unread, the last message, and
// "Your private conversation with the Quillmere team · 5m ago".
QWidget* quillmereCard(NotificationsController* c, std::weak_ptr<NotificationsController> weak)
{
    auto open = [weak] {
        if (auto p = weak.lock()) p->launch(p->openQuillmere());
    };
    auto* icon = new QMIconView(QMIconKind::forum, 24, [](const AppTheme& t) { return noticeInfoColour(t); });
    auto* name = noticeText(QStringLiteral("Quillmere"), titleStyle(false));
    name->setWordWrap(false);
    auto* dot = new NoticeDot(kUnreadDot, [](const AppTheme& t) { return noticeInfoColour(t); });
    auto* fresh = noticeText(QStringLiteral("1 new message"),
                                            [](const AppTheme& t) { return t.textTheme.labelMedium; });
    fresh->setObjectName(QStringLiteral("quillmere-card-new"));
    fresh->setWordWrap(false);
    auto* line = new QWidget;
    auto* lh = new QHBoxLayout(line);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->setSpacing(0);
    lh->addWidget(name);
    lh->addSpacing(8);
    lh->addWidget(dot);
    lh->addSpacing(4);
    lh->addWidget(fresh);
    lh->addStretch(1);
    auto* last = noticeText(QString(), noticeBody());
    last->setObjectName(QStringLiteral("quillmere-card-last"));
    last->setMaxLines(1);
    auto* about = noticeText(QString(), hintStyle());
    about->setObjectName(QStringLiteral("quillmere-card-about"));
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(line);
    v->addWidget(last);
    v->addWidget(about);
    auto* openButton = new QMButton(QStringLiteral("Open ›"), open, QMButtonVariant::text);
    openButton->setObjectName(QStringLiteral("quillmere-card-open"));
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(icon, 0, Qt::AlignTop);
    h->addSpacing(12);
    h->addWidget(column, 1);
    h->addWidget(openButton, 0, Qt::AlignVCenter);
    auto* card = noticeCard(row, kTilePadding, open);
    card->setObjectName(QStringLiteral("quillmere-card"));
    QPointer<NoticeLabel> nameGuard(name);
    autorun(card, [c, nameGuard, dot, fresh, last, about] {
        const auto& summary = c->quillmereCard();
        if (!summary || !nameGuard) return;
        const bool unread = summary->unread.value_or(false);
        nameGuard->setStyleOf(
            [unread](const AppTheme& t) { return t.textTheme.titleSmall.withWeight(unread ? 700 : 500); });
        dot->setVisible(unread);
        fresh->setVisible(unread);
        const QString message = summary->lastMessage.value_or(QString());
        last->setPlainText(message);
        last->setVisible(!message.isEmpty());
        QString text = QStringLiteral("Your private conversation with the Quillmere team");
        if (summary->lastMessageAt)
            text += QStringLiteral(" · ") + NotificationsController::relative(
                                                summary->lastMessageAt->toQDateTime(), c->now());
        about->setPlainText(text);
    });
    return card;
}

QWidget* filterChip(const QString& label, const QString& value, const QString& key,
                    NotificationsController* c, std::weak_ptr<NotificationsController> weak)
{
    auto* chip = new QMButton(
        label,
        [weak, value] {
            if (auto p = weak.lock()) p->setFilter(value);
        },
        QMButtonVariant::secondary);
    chip->setCompact(true);
    chip->setObjectName(key);
    bindProperty(chip, &QMButton::setVariant, [c, value] {
        return c->filter() == value ? QMButtonVariant::primary : QMButtonVariant::secondary;
    });
    return chip;
}

} // namespace

NotificationsView::NotificationsView(const RouteContext& route, QWidget* parent)
    : NotificationsView(findController<NotificationsController>(route), parent)
{}

NotificationsView::NotificationsView(std::shared_ptr<NotificationsController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("notifications-view"));
    NotificationsController* c = _controller.get();
    std::weak_ptr<NotificationsController> weak = _controller;

    auto* markAll = new QMButton(
        QStringLiteral("Mark all read"),
                       [weak] {
                           if (auto p = weak.lock()) p->launch(p->markAllRead());
                       },
                       QMButtonVariant::text);
    markAll->setObjectName(QStringLiteral("notifications-mark-all"));
    bindEnabled(markAll, [c] { return c->canMarkAllRead() && !c->markingAll(); });
    auto* page = new ScreenPage(QStringLiteral("notifications"),
                                {.title = QStringLiteral("Notifications"),
                                 .actions = {markAll},
                                 .refresh = [weak] {
                                     if (auto p = weak.lock()) p->reload();
                                 },
                                 .maxWidth = kScreenColumnWidth,
                                 .names = {.view = QStringLiteral("notifications-page"),
                                           .loading = QStringLiteral("notifications-loading"),
                                           .error = QStringLiteral("notifications-error"),
                                           .empty = QStringLiteral("notifications-empty"),
                                           .list = QStringLiteral("notifications-list")}},
                                this);
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(c->error().value_or(QString()));
        if (c->isEmpty()) return ScreenState::empty();
        return ScreenState::content();
    });
    page->setEmpty(QMIconKind::notifications, QString());
    page->bindEmptyText([c]() -> QString {
        return c->filter() == NotificationsController::unreadFilter
            ? QStringLiteral("You're all caught up.")
            : QStringLiteral("Nothing yet. We'll tell you when a generation finishes or a dispute is settled — "
                                    "even if the app is closed.");
    });

    // The Quillmere card and the filter chips head the column, also over the empty state.
    auto* card = quillmereCard(c, weak);
    bindVisible(card, [c] { return c->showQuillmereCard(); });
    page->addHeader(card);
    auto* chips = new QWidget;
    auto* ch = new QHBoxLayout(chips);
    ch->setContentsMargins(0, 0, 0, 0);
    ch->setSpacing(4);
    ch->addWidget(filterChip(QStringLiteral("All"), NotificationsController::allFilter,
                                            QStringLiteral("notifications-filter-all"), c, weak));
    ch->addWidget(filterChip(QStringLiteral("Unread"), NotificationsController::unreadFilter,
                                            QStringLiteral("notifications-filter-unread"), c, weak));
    ch->addStretch(1);
    page->addHeader(chips);

    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(8);
    page->column()->addWidget(rows);
    // The tiles follow the list; each tap opens the notification at that position.
    QPointer<QWidget> rowsGuard(rows);
    autorun(rows, [c, weak, rowsGuard, rowsLayout] {
        const auto shown = c->items();
        if (!rowsGuard) return;
        while (QLayoutItem* item = rowsLayout->takeAt(0)) {
            if (QWidget* w = item->widget()) w->deleteLater();
            delete item;
        }
        const QDateTime now = c->now();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            rowsLayout->addWidget(notificationTile(shown[i], now, [weak, i] {
                if (auto p = weak.lock()) p->openAt(i);
            }));
        }
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
