#include "app/features/notices/views/admin_inbox_view.h"

#include "app/core/common/time_labels.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/message_person_controller.h"
#include "app/core/shared_ui/notice_kit.h"
#include "app/features/notices/controllers/admin_conversations.h"
#include "app/features/notices/controllers/admin_inbox_controller.h"
#include "app/features/notices/notice_labels.h"
#include "app/features/notices/views/admin_conversation_views.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_spinner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kInboxRowPadding = 12;
// The lists' rows stand in from the pane's edges by the page inset; their headers line up.
constexpr Space kInboxListInset = Space::l;
constexpr int kInboxSelectedBar = 3;
constexpr int kInboxSelectedIndent = 8;

QString inboxWhen(const qm::api::Instant& at)
{
    return TimeLabels::when(at.toQDateTime(), Clock::instance().now());
}

// A list row: a card; in the wide layout the picked row carries a bar in the primary colour.
class InboxRowFrame : public QWidget
{
public:
    InboxRowFrame(QWidget* content, std::function<void()> onTap, const QString& name)
    {
        _card = noticeCard(content, kInboxRowPadding, std::move(onTap));
        _card->setObjectName(name);
        _layout = new QVBoxLayout(this);
        _layout->setContentsMargins(0, 0, 0, 0);
        _layout->addWidget(_card);
        connect(&ThemeHost::instance(), &ThemeHost::themeChanged, this, qOverload<>(&QWidget::update));
    }
    void setSelected(bool selected)
    {
        if (selected == _selected) return;
        _selected = selected;
        _layout->setContentsMargins(selected ? kInboxSelectedBar + kInboxSelectedIndent : 0, 0, 0, 0);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!_selected) return;
        QPainter p(this);
        p.fillRect(QRect(0, 0, kInboxSelectedBar, height()), activeTheme().colorScheme.primary);
    }

private:
    QMCard* _card;
    QVBoxLayout* _layout;
    bool _selected = false;
};

QWidget* inboxColumn(std::initializer_list<QWidget*> widgets, Space spacing = Space::xs)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(spacing));
    for (QWidget* child : widgets)
        if (child) v->addWidget(child);
    return w;
}

QString repliesPart(qint64 n)
{
    if (n == 0) return QStringLiteral("no replies");
    return QString::number(n) + QStringLiteral(" repl") +
                                               (n == 1 ? QStringLiteral("y") : QStringLiteral("ies"));
}

QWidget* alertRow(const qm::api::AdminAlertDto& a)
{
    const bool handled = a.status == QStringLiteral("HANDLED");
    auto* dot = new NoticeDot(8);
    dot->setLit(!handled || a.unread.value_or(false));
    dot->setVisible(dot->lit());
    auto* head = noticeText(
        (handled ? QStringLiteral("Handled") : QStringLiteral("Open")) +
         QStringLiteral(" · ") + NoticeLabels::place(a.place) +
                        QStringLiteral(" chat"), [](const AppTheme& t) { return t.textTheme.labelLarge; });
    QWidget* when = nullptr;
    if (a.raisedAt) {
        auto* w = noticeText(inboxWhen(*a.raisedAt), noticeSmallSecondary());
        w->setWordWrap(false);
        when = w;
    }
    QWidget* where = nullptr;
    if (a.place && (a.place->className || a.place->institutionName))
        where = noticeText(a.place->className ? *a.place->className : *a.place->institutionName,
                           noticeSmallSecondary());
    const QString who =
        a.raisedBy && a.raisedBy->displayName ? *a.raisedBy->displayName : QStringLiteral("A coordinator");
    auto* raiser = noticeText(who + QStringLiteral(" (coordinator):"), noticeSmallSecondary());
    auto* body = noticeText(quotedBody(a.body), noticeBody());
    body->setMaxLines(3);
    auto* col = inboxColumn({noticeRow({dot, head, when}, 1, Space::s), where});
    auto* v = static_cast<QVBoxLayout*>(col->layout());
    v->addSpacing(px(Space::xs));
    v->addWidget(raiser);
    v->addWidget(body);
    return col;
}

QWidget* noticeListRow(const qm::api::AdminNoticeDto& n)
{
    auto* title = noticeText(n.title.value_or(QString()), noticeTitleSmall());
    QString end;
    if (n.withdrawnAt)
        end = QStringLiteral("Withdrawn");
    else if (n.sentAt)
        end = inboxWhen(*n.sentAt);
    auto* when = noticeText(end, noticeSmallSecondary());
    when->setWordWrap(false);
    auto* col = inboxColumn({noticeRow({title, when}, 0, Space::s)});
    if (!n.withdrawnAt) {
        auto* v = static_cast<QVBoxLayout*>(col->layout());
        v->addWidget(
            noticeText(QStringLiteral("To ") + NoticeLabels::placesShort(n.places), noticeSmallSecondary()));
        v->addSpacing(px(Space::xs));
        QStringList parts{NoticeLabels::people(n.recipientCount), repliesPart(n.replyCount.value_or(0))};
        const qint64 unread = n.unreadReplyCount.value_or(0);
        if (unread > 0) parts << QString::number(unread) + QStringLiteral(" new");
        auto* counts = noticeText(parts.join(QStringLiteral(" · ")), noticeSmallSecondary());
        counts->setObjectName(QStringLiteral("admin-notice-counts"));
        auto* dot = new NoticeDot(8);
        dot->setVisible(unread > 0);
        v->addWidget(noticeRow({counts, dot}, 0, Space::s));
    }
    return col;
}

QWidget* conversationRow(const qm::api::DirectConversationDto& d)
{
    auto* dot = new NoticeDot(8);
    dot->setVisible(d.unread.value_or(false));
    // A person whose account is gone comes without a name: the row still says who it is with.
    const QString shownName = d.name.value_or(QString()).trimmed();
    auto* name = noticeText(shownName.isEmpty() ? QStringLiteral("Someone") : shownName, noticeTitleSmall());
    name->setObjectName(QStringLiteral("admin-message-name"));
    QWidget* when = nullptr;
    if (d.lastMessageAt) {
        auto* w = noticeText(inboxWhen(*d.lastMessageAt), noticeSmallSecondary());
        w->setWordWrap(false);
        when = w;
    }
    auto* col = inboxColumn({noticeRow({dot, name, when}, 1, Space::s)});
    auto* v = static_cast<QVBoxLayout*>(col->layout());
    if (d.aboutLabel)
        v->addWidget(noticeText(QStringLiteral("About: ") + *d.aboutLabel, noticeSmallSecondary()));
    v->addSpacing(px(Space::xs));
    const QString author = d.lastFromTeam.value_or(false)
        ? d.lastAuthorName.value_or(QStringLiteral("The team")) : firstWordOf(d.name, QStringLiteral("They"));
    auto* last = noticeText(author + QStringLiteral(": ") + d.lastMessage.value_or(QString()), noticeBody());
    last->setObjectName(QStringLiteral("admin-message-last"));
    last->setMaxLines(2);
    v->addWidget(last);
    const qint64 count = d.messageCount.value_or(0);
    if (count > 0)
        v->addWidget(noticeText(QString::number(count) +
                                QStringLiteral(" message") + (count == 1 ? QString() : QStringLiteral("s")),
                                                              noticeSmallSecondary()));
    return col;
}

// One list of the inbox with its states: spinner, error with "Retry", empty text, rows.
template <class Item>
QWidget* inboxListPage(InboxList<Item>& list, QWidget* header, std::function<QString()> emptyText,
                       QMIconKind emptyIcon, std::function<QString(const Item&)> key,
                       std::function<QWidget*(const Item&)> content, std::function<void(const Item&)> pick,
                       std::function<bool(const Item&)> selected, std::function<void()> retry,
                       std::function<void()> more, const QString& name, const QString& rowPrefix)
{
    InboxList<Item>* l = &list;
    auto* pane = new ScreenPane(name, {.retry = std::move(retry),
                                       .maxWidth = 0,
                                       .names = {.list = name + QStringLiteral("-scroll")}});
    pane->setEmpty(emptyIcon, QString());
    pane->bindEmptyText([emptyText]() -> QString { return emptyText(); });
    auto* rows =
        bindList(l->items, ListRows<Item>{
                               .key = key,
                               .create = [content, pick, selected, key, rowPrefix](const Item& item) -> QWidget* {
                                   auto* frame = new InboxRowFrame(
                                       content(item), [pick, item] { pick(item); }, rowPrefix + key(item));
                                   QPointer<InboxRowFrame> guard(frame);
                                   autorun(frame, [guard, selected, item] {
                                       const bool on = selected(item);
                                       if (guard) guard->setSelected(on);
                                   });
                                   return frame;
                               },
                           });
    rows->rowLayout()->setSpacing(px(Space::s));
    pane->column()->addWidget(rows);
    pane->bindMore([l] { return l->more(); }, [] { return false; }, std::move(more));
    pane->bindState([l] {
        const bool none = l->items().empty();
        if (l->loading() && none) return ScreenState::loading();
        if (l->error() && none) return ScreenState::failed(l->error().value_or(QString()));
        if (none) return ScreenState::empty();
        return ScreenState::content();
    });
    // The header (the filters) stays above the list in every state.
    auto* page = layout::Column{header, layout::Grow{pane, 1}}.spacing(Space::none).widget();
    page->setObjectName(name);
    return page;
}

QWidget* filterChips(const QString& allKey, const QString& newKey, Rx<QString>& filter,
                     std::function<qint64()> count, std::function<void(QString)> set)
{
    Rx<QString>* f = &filter;
    auto* all = new QMButton(
        QStringLiteral("All"), [set] { set(AdminInboxController::allFilter); }, QMButtonVariant::secondary);
    all->setCompact(true);
    all->setObjectName(allKey);
    auto* fresh = new QMButton(
        QString(), [set] { set(AdminInboxController::newRepliesFilter); }, QMButtonVariant::secondary);
    fresh->setCompact(true);
    fresh->setObjectName(newKey);
    bindText(fresh, [count]() -> QString {
        const qint64 n = count();
        return n >= 1 ? QStringLiteral("New replies (") + QString::number(n) +
                                       QStringLiteral(")") : QStringLiteral("New replies");
    });
    bindProperty(all, &QMButton::setVariant, [f] {
        return f->value() == AdminInboxController::allFilter ? QMButtonVariant::primary
                                                             : QMButtonVariant::secondary;
    });
    bindProperty(fresh, &QMButton::setVariant, [f] {
        return f->value() == AdminInboxController::newRepliesFilter ? QMButtonVariant::primary
                                                                    : QMButtonVariant::secondary;
    });
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(px(kInboxListInset), px(Space::m), px(kInboxListInset), 0);
    h->setSpacing(px(Space::s));
    h->addWidget(all);
    h->addWidget(fresh);
    h->addStretch(1);
    return row;
}

} // namespace

AdminInboxView::AdminInboxView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _route(route), _controller(findController<AdminInboxController>(route))
{
    setObjectName(QStringLiteral("admin-inbox-view"));
    AdminInboxController* c = _controller.get();
    std::weak_ptr<AdminInboxController> weak = _controller;
    QList<QWidget*> actions;
    QWidget* newNotice = nullptr; // shown while class notices are on
    {
        auto* create = new QMButton(
            QStringLiteral("New notice"),
                           [weak] {
                               if (auto p = weak.lock()) p->newNotice();
                           },
                           QMButtonVariant::text);
        create->setIconKind(QMIconKind::add);
        create->setCompact(true);
        create->setObjectName(QStringLiteral("admin-inbox-new-notice"));
        actions << create;
        newNotice = create;
    }
    // The view switch: the kit's segmented control under the bar, made again when the set of
    // views or their labels change.
    _tabHolder = new QWidget;
    auto* tabLayout = new QVBoxLayout(_tabHolder);
    tabLayout->setContentsMargins(px(Space::l), px(Space::xs), px(Space::l), px(Space::s));
    tabLayout->setSpacing(0);
    _page = new ScreenPage(QStringLiteral("admin-inbox"),
                           {.title = QStringLiteral("Admin inbox"),
                            .actions = actions,
                            .refresh =
                                [weak] {
                                    if (auto p = weak.lock()) p->reload();
                                },
                            .barBottom = _tabHolder,
                            .names = {.view = QStringLiteral("admin-inbox-page"),
                                      .empty = QStringLiteral("admin-inbox-nothing")}},
                           this);
    bindVisible(newNotice, [c] { return bool(c->noticesOn); });
    _page->setEmpty(QMIconKind::inbox, QStringLiteral("Nothing is switched on here yet."));

    // The lists.
    _alertsList = inboxListPage<qm::api::AdminAlertDto>(
        c->alerts, nullptr,
        [] { return QStringLiteral("No @admin alerts. Coordinators’ calls arrive here."); },
        QMIconKind::shield, [](const auto& a) { return a.id.value_or(QString()); }, alertRow,
        [this](const qm::api::AdminAlertDto& a) {
            if (_wide) {
                _controller->selectAlert(a);
                if (a.id) pickAlert(*a.id);
            } else {
                _controller->openAlert(a);
            }
        },
        [this, c](const qm::api::AdminAlertDto& a) { return _wide && c->selectedAlertId() == a.id; },
        [weak] {
            if (auto p = weak.lock()) p->launch(p->loadAlerts());
        },
        [weak] {
            if (auto p = weak.lock()) p->launch(p->moreAlerts());
        },
        QStringLiteral("admin-alerts"), QStringLiteral("admin-alert-row-"));
    auto* noticeChips = filterChips(
        QStringLiteral("admin-notices-all"), QStringLiteral("admin-notices-new-replies"), c->noticeFilter,
                                                            [c] { return c->newReplies(); },
                                                            [weak](QString f) {
                                                                if (auto p = weak.lock())
                                                                    p->setNoticeFilter(f);
                                                            });
    _noticesList = inboxListPage<qm::api::AdminNoticeDto>(
        c->notices, noticeChips,
        [c] {
            return c->noticeFilter() == AdminInboxController::allFilter
                ? QStringLiteral("No notices sent yet.")
                : QStringLiteral("No new replies.");
        },
        QMIconKind::campaign, [](const auto& n) { return n.id.value_or(QString()); }, noticeListRow,
        [this](const qm::api::AdminNoticeDto& n) {
            if (_wide) {
                _controller->selectNotice(n);
                if (n.id) pickNotice(*n.id);
            } else {
                _controller->openNotice(n);
            }
        },
        [this, c](const qm::api::AdminNoticeDto& n) { return _wide && c->selectedNoticeId() == n.id; },
        [weak] {
            if (auto p = weak.lock()) p->launch(p->loadNotices());
        },
        [weak] {
            if (auto p = weak.lock()) p->launch(p->moreNotices());
        },
        QStringLiteral("admin-notices"), QStringLiteral("admin-notice-row-"));
    auto* newMessageButton = new QMButton(
        QStringLiteral("New message"), [this] { newMessage(); }, QMButtonVariant::primary);
    newMessageButton->setIconKind(QMIconKind::edit);
    newMessageButton->setFullWidth(true);
    newMessageButton->setObjectName(QStringLiteral("admin-inbox-new-message"));
    auto* messageChips = filterChips(
        QStringLiteral("admin-messages-all"), QStringLiteral("admin-messages-new-replies"), c->messageFilter,
                                                             [c] { return c->newMessages(); },
                                                             [weak](QString f) {
                                                                 if (auto p = weak.lock())
                                                                     p->setMessageFilter(f);
                                                             });
    auto* messagesHeader = new QWidget;
    {
        auto* v = new QVBoxLayout(messagesHeader);
        v->setContentsMargins(px(kInboxListInset), px(Space::m), px(kInboxListInset), 0);
        v->setSpacing(0);
        v->addWidget(newMessageButton);
        v->addWidget(messageChips);
        messageChips->layout()->setContentsMargins(0, px(Space::m), 0, 0);
    }
    _messagesList = inboxListPage<qm::api::DirectConversationDto>(
        c->conversations, messagesHeader,
        [c] {
            return c->messageFilter() == AdminInboxController::allFilter
                ? QStringLiteral("No conversations yet. Tap New message to write to someone.")
                : QStringLiteral("No new replies.");
        },
        QMIconKind::forum, [](const auto& d) { return d.threadId.value_or(QString()); }, conversationRow,
        [this](const qm::api::DirectConversationDto& d) {
            if (d.threadId) pickThread(*d.threadId);
        },
        [this, c](const qm::api::DirectConversationDto& d) {
            return _wide && c->selectedThreadId() == d.threadId;
        },
        [weak] {
            if (auto p = weak.lock()) p->launch(p->loadMessages());
        },
        [weak] {
            if (auto p = weak.lock()) p->launch(p->moreMessages());
        },
        QStringLiteral("admin-messages"), QStringLiteral("admin-message-row-"));
    _lists = new QStackedWidget;
    _lists->addWidget(_alertsList);
    _lists->addWidget(_noticesList);
    _lists->addWidget(_messagesList);

    // The pane: an empty text or the body of each tab.
    _pane = new QStackedWidget;
    _pane->setObjectName(QStringLiteral("admin-inbox-pane"));
    // The pane takes what the list leaves and asks for no width of its own, so a window that
    // narrows from the two-pane layout reaches the one-list layout below wideFrom.
    _pane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto empty = [](const QString& text) {
        auto* e = new QMEmptyState(text, QMIconKind::inbox);
        return e;
    };
    _pane->addWidget(empty(QStringLiteral("Pick an alert to read it here.")));
    _pane->addWidget(new AdminAlertBody(route.find<AdminAlertController>(paneTag)));
    _pane->addWidget(empty(QStringLiteral("Pick a notice to read its replies here.")));
    _pane->addWidget(new AdminNoticeBody(route.find<AdminNoticeController>(paneTag), true));
    _pane->addWidget(empty(QStringLiteral("Pick a conversation to read it here.")));
    _pane->addWidget(new AdminThreadBody(route.find<AdminThreadController>(paneTag)));
    bindProperty(_pane, &QStackedWidget::setCurrentIndex, [c] {
        switch (c->paneTab()) {
        case AdminInboxController::alertsTab:
            return c->selectedAlertId() ? 1 : 0;
        case AdminInboxController::noticesTab:
            return c->selectedNoticeId() ? 3 : 2;
        default:
            return c->selectedThreadId() ? 5 : 4;
        }
    });
    _divider = new QFrame;
    _divider->setFixedWidth(1);
    watchTheme(_divider, [divider = _divider] {
        divider->setStyleSheet(
            QStringLiteral("background: %1; border: none;").arg(noticeDividerColour(activeTheme()).name()));
    });

    _row = new QWidget;
    auto* h = new QHBoxLayout(_row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(_lists, 0);
    h->addWidget(_divider);
    h->addWidget(_pane, 1);

    _page->setContent(_row);

    autorun(this, [this, c] {
        (void)c->tabs();
        (void)c->summary();
        (void)c->tab();
        rebuildTabs();
    });
    layout::Column{_page}.spacing(Space::none).attachTo(this);
    place();
}

void AdminInboxView::rebuildTabs()
{
    const auto ids = _controller->tabs();
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id) + QLatin1Char(':') + _controller->tabLabel(id);
    const QString key = parts.join(QLatin1Char('\n'));
    if (key != _tabKey) {
        _tabKey = key;
        const bool hadFocus = _tabs && _tabs->isAncestorOf(QApplication::focusWidget());
        if (_tabs) {
            _tabs->hide();
            _tabs->deleteLater();
            _tabs = nullptr;
        }
        // Alerts, Notices, Messages: the one control for choosing a view.
        QMSegmented::Options views;
        for (int id : ids)
            views.push_back({QString::number(id), _controller->tabLabel(id)});
        _tabs = new QMSegmented(std::move(views), QStringLiteral("admin-inbox-tabs"));
        std::weak_ptr<AdminInboxController> weak = _controller;
        _tabs->onChosen = [weak](const QString& value) {
            if (auto c = weak.lock()) c->tab.set(value.toInt());
        };
        static_cast<QVBoxLayout*>(_tabHolder->layout())->addWidget(_tabs, 0, Qt::AlignLeft);
        if (hadFocus) {
            if (QAbstractButton* chosen = _tabs->segment(QString::number(_controller->paneTab())))
                chosen->setFocus(Qt::OtherFocusReason);
        }
    }
    _tabHolder->setVisible(ids.size() >= 2);
    if (QWidget* bar = _tabHolder->parentWidget()) bar->updateGeometry(); // its height follows the strip
    _page->setState(ids.empty() ? ScreenState::empty() : ScreenState::content());
    if (ids.empty()) return;
    const int shown = _controller->paneTab();
    auto at = std::find(ids.begin(), ids.end(), shown);
    _tabs->setCurrent(QString::number(at == ids.end() ? ids.front() : shown));
    _lists->setCurrentIndex(at == ids.end() ? ids.front() : shown);
}

void AdminInboxView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void AdminInboxView::place()
{
    const bool wide = width() >= wideFrom;
    _wide = wide;
    _pane->setVisible(wide);
    _divider->setVisible(wide);
    if (wide)
        _lists->setFixedWidth(listWidth);
    else {
        _lists->setMinimumWidth(0);
        _lists->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // The rows show their selection only in the wide layout.
    _controller->selectedAlertId.refresh();
    _controller->selectedNoticeId.refresh();
    _controller->selectedThreadId.refresh();
}

void AdminInboxView::pickAlert(const QString& id)
{
    auto pane = _route.find<AdminAlertController>(paneTag);
    pane->launch(pane->open(id));
}

void AdminInboxView::pickNotice(const QString& id)
{
    auto pane = _route.find<AdminNoticeController>(paneTag);
    pane->launch(pane->open(id));
}

void AdminInboxView::pickThread(const QString& id)
{
    if (_wide) {
        _controller->selectThread(id);
        auto pane = _route.find<AdminThreadController>(paneTag);
        pane->launch(pane->open(id));
    } else {
        _controller->openThread(id);
    }
}

void AdminInboxView::newMessage()
{
    auto messages = _route.find<MessagePersonController>();
    QPointer<AdminInboxView> self(this);
    detach(openPersonSearch(messages,
                            [self](qm::api::MessagePersonDto person) {
                                if (self && person.threadId) self->pickThread(*person.threadId);
                            }),
           QStringLiteral("the person search"));
}

} // namespace qm
