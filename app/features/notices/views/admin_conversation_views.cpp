#include "app/features/notices/views/admin_conversation_views.h"

#include "app/core/common/time_labels.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/notice_kit.h"
#include "app/features/notices/controllers/admin_conversations.h"
#include "app/features/notices/notice_labels.h"
#include "app/features/notices/views/conversation_page.h"
#include "app/features/notices/widgets/inbox_conversation_widgets.h"
#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "widgets/device_handover.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon_button.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kAdminCardPadding = 16;
constexpr int kAdminRowPadding = 12;

QString adminDateTime(const qm::api::Instant& at)
{
    return TimeLabels::dateTime(at.toQDateTime(), Clock::instance().now());
}
QString adminWhen(const qm::api::Instant& at)
{
    return TimeLabels::when(at.toQDateTime(), Clock::instance().now());
}

// A reading page of the team: its title and actions over `body`, and `footer` (the body's reply
// box, when it has one) fixed under it.
void adminPage(QWidget* self, const QString& key, const QString& title, QList<QWidget*> actions, QWidget* body,
               QWidget* footer = nullptr)
{
    auto* page = new ScreenPage(key, {.title = title, .actions = std::move(actions), .names = {.view = key}}, self);
    page->setContent(body);
    if (footer) page->addFooter(footer);
    layout::Column{page}.spacing(Space::none).attachTo(self);
}

QString adminThreadTitle(const qm::api::InboxThreadDto& thread)
{
    QString title =
        thread.member && thread.member->displayName ? *thread.member->displayName : QStringLiteral("Someone");
    if (thread.place) title += QStringLiteral(" · ") + NoticeLabels::place(thread.place);
    return title;
}

class AdminThreadRow : public QWidget
{
public:
    AdminThreadRow(const qm::api::InboxThreadDto& thread, std::weak_ptr<AdminNoticeController> controller)
        : _controller(std::move(controller))
    {
        _dot = new NoticeDot(8);
        _title = noticeText(QString(), noticeTitleSmall());
        _when = noticeText(QString(), noticeSmallSecondary());
        _when->setWordWrap(false);
        _last = noticeText(QString(), noticeBody());
        _last->setMaxLines(2);
        auto* inner = new QWidget;
        auto* v = new QVBoxLayout(inner);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(px(Space::xs));
        v->addWidget(noticeRow({_dot, _title, _when}, 1, Space::s));
        v->addWidget(_last);
        _card = noticeCard(inner, kAdminRowPadding, [this] {
            if (auto c = _controller.lock()) c->pickThread(_thread);
        });
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(_card);
        show(thread);
    }
    void show(const qm::api::InboxThreadDto& thread)
    {
        _thread = thread;
        _card->setObjectName(QStringLiteral("admin-thread-row-") + thread.id.value_or(QString()));
        _dot->setLit(thread.unread.value_or(false));
        // A read reply keeps no room for the dot, so its header stands on its body's edge.
        _dot->setVisible(thread.unread.value_or(false));
        _title->setPlainText(adminThreadTitle(thread));
        _when->setPlainText(thread.lastMessageAt ? adminWhen(*thread.lastMessageAt) : QString());
        _last->setPlainText((thread.lastFromTeam.value_or(false) ? QStringLiteral("You: ") : QString()) +
                             thread.lastMessage.value_or(QString()));
    }

private:
    std::weak_ptr<AdminNoticeController> _controller;
    qm::api::InboxThreadDto _thread;
    QMCard* _card;
    NoticeDot* _dot;
    NoticeLabel* _title;
    NoticeLabel* _when;
    NoticeLabel* _last;
};

Job<> confirmAdminWithdraw(std::shared_ptr<AdminNoticeController> c)
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Withdraw this notice?");
    request.text =
        QStringLiteral("It disappears from the class and course pages and from everyone’s notifications. "
                                  "Replies close. Phones that already buzzed can’t be un-buzzed.");
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Withdraw");
    request.destructive = true;
    request.confirmIcon = QMIconKind::block;
    auto ask = showNoticeConfirm(request, QStringLiteral("admin-notice-withdraw-confirm"));
    std::optional<bool> yes = co_await std::move(ask);
    if (!yes || !*yes) co_return;
    auto run = c->withdraw();
    co_await std::move(run);
}

} // namespace

QWidget* adminNoticeMenu(std::shared_ptr<AdminNoticeController> controller)
{
    AdminNoticeController* c = controller.get();
    std::weak_ptr<AdminNoticeController> weak = controller;
    auto* button = new QMIconButton(QMIconKind::moreVert, QStringLiteral("Notice menu"));
    button->setObjectName(QStringLiteral("admin-notice-menu"));
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("admin-notice-menu-popup"));
    QAction* edit = menu->addAction(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("edit"));
    QAction* withdraw = menu->addAction(QStringLiteral("Withdraw"));
    withdraw->setObjectName(QStringLiteral("withdraw"));
    QObject::connect(edit, &QAction::triggered, button, [weak] {
        if (auto p = weak.lock()) p->edit();
    });
    QObject::connect(withdraw, &QAction::triggered, button, [weak] {
        if (auto p = weak.lock()) p->launch(confirmAdminWithdraw(p));
    });
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    bindVisible(button, [c] { return c->showsMenu(); });
    return button;
}

// --- notice

AdminNoticeBody::AdminNoticeBody(std::shared_ptr<AdminNoticeController> controller, bool showMenu,
                                 QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("admin-notice-body"));
    AdminNoticeController* c = _controller.get();
    std::weak_ptr<AdminNoticeController> weak = _controller;
    // The notice and its threads, on a pane that shows the spinner and the error too.
    auto* pane = new ScreenPane(QStringLiteral("admin-notice"),
                                {.retry =
                                     [weak] {
                                         if (auto p = weak.lock()) p->reload();
                                     },
                                 .names = {.more = QStringLiteral("admin-notice-more")}});
    QVBoxLayout* column = pane->column();
    auto* title = noticeText(QString(), noticeTitleLarge());
    title->setObjectName(QStringLiteral("admin-notice-title"));
    bindText(title,
             [c]() -> QString { return c->notice() ? c->notice()->title.value_or(QString()) : QString(); });
    column->addWidget(noticeRow({title, showMenu ? adminNoticeMenu(_controller) : nullptr}, 0, Space::s));
    auto* meta = noticeText(QString(), noticeSmallSecondary());
    meta->setObjectName(QStringLiteral("admin-notice-meta"));
    bindText(meta, [c]() -> QString {
        const auto& n = c->notice();
        if (!n) return QString();
        QStringList parts;
        if (n->sentAt) parts << QStringLiteral("Sent ") + adminDateTime(*n->sentAt);
        if (n->sender && n->sender->displayName) parts << QStringLiteral("by ") + *n->sender->displayName;
        parts << NoticeLabels::people(n->recipientCount);
        return parts.join(QStringLiteral(" · "));
    });
    auto* to = noticeText(QString(), noticeSmallSecondary());
    to->setObjectName(QStringLiteral("admin-notice-to"));
    bindText(to, [c]() -> QString {
        return QStringLiteral("To ") + (c->notice() ? NoticeLabels::places(c->notice()->places) : QString());
    });
    auto* withdrawn = noticeText(QString(), [](const AppTheme& t) {
        return t.textTheme.bodyMedium.withColor(noticeWarningColour(t));
    });
    withdrawn->setObjectName(QStringLiteral("admin-notice-withdrawn"));
    bindText(withdrawn, [c]() -> QString {
        const auto& n = c->notice();
        if (!n || !n->withdrawnAt) return QString();
        return QStringLiteral("Withdrawn ") + adminDateTime(*n->withdrawnAt) +
                              QStringLiteral(": gone from the pages and inboxes; replies are closed.");
    });
    bindVisible(withdrawn, [c] { return c->notice() && c->notice()->withdrawnAt.has_value(); });
    auto* edited = noticeText(QString(), noticeSmallSecondary());
    edited->setObjectName(QStringLiteral("admin-notice-edited"));
    bindText(edited, [c]() -> QString {
        const auto& n = c->notice();
        return n && n->editedAt ? QStringLiteral("Edited ") + adminDateTime(*n->editedAt) : QString();
    });
    bindVisible(edited, [c] { return c->notice() && !c->notice()->withdrawnAt && c->notice()->editedAt; });
    auto* body = noticeText(QString(), noticeBody());
    body->setObjectName(QStringLiteral("admin-notice-text"));
    body->setSelectable(true);
    bindText(body,
             [c]() -> QString { return c->notice() ? c->notice()->body.value_or(QString()) : QString(); });
    auto* heading = noticeText(QString(), noticeTitleSmall());
    heading->setObjectName(QStringLiteral("admin-notice-replies"));
    bindText(heading, [c]() -> QString {
        return AdminNoticeController::repliesHeading(c->notice() ? c->notice()->replyCount : std::nullopt);
    });
    auto* rows = bindList(
        c->threads,
        ListRows<qm::api::InboxThreadDto>{
            .key = [](const qm::api::InboxThreadDto& t) { return t.id.value_or(QString()); },
            .create = [weak](const qm::api::InboxThreadDto& t) -> QWidget* {
                return new AdminThreadRow(t, weak);
            },
            .update = [](QWidget* row,
                         const qm::api::InboxThreadDto& t) { static_cast<AdminThreadRow*>(row)->show(t); },
        });
    rows->rowLayout()->setSpacing(px(Space::s));
    pane->bindMore([c] { return c->threadsNextPage() < c->threadsPages(); }, [] { return false; },
                   [weak] {
                       if (auto p = weak.lock()) p->more();
                   });
    column->addWidget(meta);
    column->addWidget(to);
    column->addWidget(withdrawn);
    column->addWidget(edited);
    column->addWidget(new QMCard(body, kAdminCardPadding));
    column->addSpacing(px(Space::s));
    column->addWidget(heading);
    column->addWidget(rows);
    pane->bindState([c] {
        if (c->loading() && !c->notice()) return ScreenState::loading();
        if (c->error() || !c->notice())
            return ScreenState::failed(c->error().value_or(QStringLiteral("This notice could not be opened.")));
        return ScreenState::content();
    });

    // One thread open in place.
    auto* conversation = new QWidget;
    auto* talk = new InboxConversationList(_controller, QStringLiteral("Nothing yet."));
    talk->setObjectName(QStringLiteral("admin-notice-thread"));
    auto* back = new QMButton(
        QStringLiteral("All replies"),
                       [weak] {
                           if (auto p = weak.lock()) p->backToThreads();
                       },
                       QMButtonVariant::text);
    back->setIconKind(QMIconKind::arrowBack);
    back->setCompact(true);
    back->setObjectName(QStringLiteral("admin-thread-back"));
    auto* who = noticeText(QString(), noticeTitle());
    who->setObjectName(QStringLiteral("admin-notice-thread-title"));
    bindText(who,
             [c]() -> QString { return c->openThread() ? adminThreadTitle(*c->openThread()) : QString(); });
    auto* on = noticeText(QString(), noticeSmallSecondary());
    bindText(on, [c]() -> QString {
        return QStringLiteral("On: ") + (c->notice() ? c->notice()->title.value_or(QString()) : QString());
    });
    talk->header()->addWidget(back, 0, Qt::AlignLeft);
    talk->header()->addWidget(who);
    talk->header()->addWidget(on);
    auto* composer =
        new InboxComposer(_controller, QString(), std::nullopt,
                          QStringLiteral("admin-answer-field"), QStringLiteral("admin-answer-send"));
    {
        QPointer<InboxComposer> guard(composer);
        autorun(composer, [c, guard] {
            if (!guard) return;
            const auto& t = c->openThread();
            const std::optional<QString> name = t && t->member ? t->member->displayName : std::nullopt;
            guard->setHint(QStringLiteral("Answer ") + firstWordOf(name, QStringLiteral("Someone")) +
                                                                   QStringLiteral(" privately…"));
        });
    }
    bindVisible(composer, [c] { return c->canWrite(); });
    auto* cv = new QVBoxLayout(conversation);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(0);
    cv->addWidget(talk, 1);
    cv->addWidget(composer);

    auto* stack = new QStackedWidget;
    stack->addWidget(pane);
    stack->addWidget(conversation);
    bindProperty(stack, &QStackedWidget::setCurrentIndex, [c] { return !c->error() && c->notice() && c->openThread() ? 1 : 0; });
    addNoticeRefreshKeys(this, [weak] {
        if (auto p = weak.lock()) {
            if (!p->openThread.peek()) p->reload();
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack);
}

AdminNoticeView::AdminNoticeView(const RouteContext& route, QWidget* parent)
    : AdminNoticeView(findController<AdminNoticeController>(route), parent)
{}

AdminNoticeView::AdminNoticeView(std::shared_ptr<AdminNoticeController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("admin-notice-view"));
    adminPage(this, QStringLiteral("admin-notice-page"), QStringLiteral("Notice"), {adminNoticeMenu(_controller)},
              new AdminNoticeBody(_controller, false));
}

// --- alert

AdminAlertBody::AdminAlertBody(std::shared_ptr<AdminAlertController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("admin-alert-body"));
    AdminAlertController* c = _controller.get();
    std::weak_ptr<AdminAlertController> weak = _controller;
    auto* pane = new ScreenPane(QStringLiteral("admin-alert"),
                                {.retry =
                                     [weak] {
                                         if (auto p = weak.lock()) p->reload();
                                     },
                                 .names = {.error = QStringLiteral("admin-alert-list-error")}});
    ConversationPage page = ConversationPage::make(pane, QStringLiteral("admin-alert-list"), _controller,
                                                   QStringLiteral("No answer yet."));
    pane->bindState([c] {
        if (c->loading() && !c->alert()) return ScreenState::loading();
        if (c->error() || !c->alert())
            return ScreenState::failed(c->error().value_or(QStringLiteral("This alert could not be opened.")));
        return ScreenState::content();
    });
    auto firstName = [c]() -> QString {
        return c->alert() ? firstWordOf(AdminAlertController::coordinatorName(*c->alert()), QString())
                          : QString();
    };
    auto* where = noticeText(QString(), noticeTitle());
    where->setObjectName(QStringLiteral("admin-alert-where"));
    bindText(where, [c]() -> QString {
        return c->alert() ? NoticeLabels::place(c->alert()->place) + QStringLiteral(" chat") : QString();
    });
    auto* line = noticeText(QString(), noticeSmallSecondary());
    bindText(line, [c]() -> QString {
        const auto& a = c->alert();
        if (!a) return QString();
        QStringList parts;
        if (a->place && a->place->institutionName) parts << *a->place->institutionName;
        if (a->raisedAt) parts << adminDateTime(*a->raisedAt);
        return parts.join(QStringLiteral(" · "));
    });
    auto* from = noticeText(QString(), noticeBody());
    from->setObjectName(QStringLiteral("admin-alert-from"));
    bindText(from, [c]() -> QString {
        return c->alert() ? QStringLiteral("From ") + AdminAlertController::coordinatorName(*c->alert()) +
                                           QStringLiteral(", coordinator") : QString();
    });
    auto* body = noticeText(QString(), noticeBodyLarge());
    body->setObjectName(QStringLiteral("admin-alert-text"));
    body->setSelectable(true);
    bindText(body, [c]() -> QString { return c->alert() ? quotedBody(c->alert()->body) : QString(); });
    auto* only = noticeText(QStringLiteral("Only this message was sent to you, not the chat around it."),
                                           noticeSmallSecondary());
    auto* status = noticeText(QString(), noticeBody());
    status->setObjectName(QStringLiteral("admin-alert-status"));
    bindText(status, [c]() -> QString {
        return c->alert() ? AdminAlertController::statusText(*c->alert()) : QString();
    });
    auto* reopen = new QMButton(
        QStringLiteral("Open again"),
                       [weak] {
                           if (auto p = weak.lock()) p->markHandled(false);
                       },
                       QMButtonVariant::text);
    reopen->setObjectName(QStringLiteral("admin-alert-reopen"));
    bindVisible(reopen, [c] { return c->handled(); });
    bindEnabled(reopen, [c] { return !c->saving(); });
    auto* handled = new QMButton(
        QStringLiteral("Mark handled"),
                       [weak] {
                           if (auto p = weak.lock()) p->markHandled(true);
                       },
                       QMButtonVariant::primary);
    handled->setTonal(true);
    handled->setObjectName(QStringLiteral("admin-alert-handled"));
    bindVisible(handled, [c] { return !c->handled(); });
    bindEnabled(handled, [c] { return !c->saving(); });
    auto* heading = new InboxConversationHeading(QString());
    bindProperty(heading, &InboxConversationHeading::setText, [firstName]() -> QString {
        return QStringLiteral("Private conversation with ") + firstName();
    });
    page.column->addWidget(where);
    page.column->addWidget(line);
    page.column->addWidget(from);
    page.column->addWidget(new QMCard(body, kAdminCardPadding));
    page.column->addWidget(only);
    page.column->addWidget(noticeRow({status, reopen, handled}, 0, Space::s));
    page.column->addWidget(heading);
    auto* composer = new InboxComposer(_controller, QString(), std::nullopt,
                                       QStringLiteral("admin-alert-answer-field"),
                                                      QStringLiteral("admin-alert-answer-send"));
    {
        QPointer<InboxComposer> guard(composer);
        autorun(composer, [firstName, guard] {
            if (guard)
                guard->setHint(QStringLiteral("Answer ") + firstName() + QStringLiteral(" privately…"));
        });
    }
    bindVisible(composer, [c] { return c->canWrite(); });
    _footer = composer;
    addNoticeRefreshKeys(this, [weak] {
        if (auto p = weak.lock()) p->reload();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pane, 1);
    layout->addWidget(composer);
}

AdminAlertView::AdminAlertView(const RouteContext& route, QWidget* parent)
    : AdminAlertView(findController<AdminAlertController>(route), parent)
{}

AdminAlertView::AdminAlertView(std::shared_ptr<AdminAlertController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("admin-alert-view"));
    auto* body = new AdminAlertBody(_controller);
    adminPage(this, QStringLiteral("admin-alert-page"), QStringLiteral("Alert"), {}, body, body->footer());
}

// --- thread

AdminThreadBody::AdminThreadBody(std::shared_ptr<AdminThreadController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("admin-thread-body"));
    AdminThreadController* c = _controller.get();
    std::weak_ptr<AdminThreadController> weak = _controller;
    auto* page = new InboxConversationList(_controller, QStringLiteral("Nothing yet."), true);
    page->setObjectName(QStringLiteral("admin-thread-list"));
    auto firstName = [c]() -> QString { return firstWordOf(c->withName(), QStringLiteral("They")); };
    auto* name = noticeText(QString(), noticeTitle());
    name->setObjectName(QStringLiteral("admin-thread-name"));
    bindText(name, [c]() -> QString { return c->withName().value_or(QString()); });
    bindVisible(name, [c] { return !c->withName().value_or(QString()).isEmpty(); });
    auto* email = noticeText(QString(), noticeSmallSecondary());
    email->setObjectName(QStringLiteral("admin-thread-email"));
    bindText(email, [c]() -> QString { return c->withEmail().value_or(QString()); });
    bindVisible(email, [c] { return c->direct() && c->withEmail().has_value(); });
    auto* note = noticeText(QString(), noticeSmallSecondary());
    note->setObjectName(QStringLiteral("admin-thread-direct-note"));
    bindText(note, [firstName]() -> QString {
        return firstName() + QStringLiteral(" sees the team as “Quillmere”.");
    });
    bindVisible(note, [c] { return c->direct() && !c->withName().value_or(QString()).isEmpty(); });
    auto* on = noticeText(QString(), noticeSecondary());
    on->setObjectName(QStringLiteral("admin-thread-about"));
    bindText(on, [c]() -> QString { return QStringLiteral("On: ") + c->about().value_or(QString()); });
    bindVisible(on, [c] { return !c->direct() && c->about().has_value(); });
    auto* openNotice = new QMButton(
        QStringLiteral("Open the notice ›"),
                       [weak] {
                           if (auto p = weak.lock()) p->openNotice();
                       },
                       QMButtonVariant::text);
    openNotice->setCompact(true);
    openNotice->setObjectName(QStringLiteral("admin-thread-open-notice"));
    bindVisible(openNotice, [c] { return c->noticeId().has_value(); });
    page->header()->addWidget(name);
    page->header()->addWidget(email);
    page->header()->addWidget(note);
    page->header()->addWidget(on);
    page->header()->addWidget(openNotice, 0, Qt::AlignLeft);
    auto* cannot = noticeText(QString(), noticeSmallSecondary());
    cannot->setObjectName(QStringLiteral("admin-thread-cannot-write"));
    cannot->setContentsMargins(0, px(Space::m), 0, px(Space::m));
    bindText(cannot, [c, firstName]() -> QString {
        return AdminThreadController::reasonText(c->cannotWriteReason().value_or(QString()), firstName());
    });
    // On the conversation's column, where the composer stands when one can write.
    QWidget* cannotBand = screenColumnBand(cannot);
    bindVisible(cannotBand,
                [c] { return !c->canWrite() && c->direct() && c->cannotWriteReason().has_value(); });
    _composerHolder = new QWidget;
    auto* holderLayout = new QVBoxLayout(_composerHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    bindVisible(_composerHolder, [c] { return c->canWrite(); });
    // A new thread gets a fresh field.
    autorun(this, [this, c] {
        (void)c->threadId();
        remakeComposer();
    });
    addNoticeRefreshKeys(this, [weak] {
        if (auto p = weak.lock()) p->startRefresh();
    });
    _footer = layout::Column{cannotBand, _composerHolder}.spacing(Space::none).widget();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(page, 1);
    layout->addWidget(_footer);
}

void AdminThreadBody::remakeComposer()
{
    if (_composer) {
        _composer->hide();
        _composer->deleteLater();
    }
    AdminThreadController* c = _controller.get();
    auto* composer = new InboxComposer(_controller, QString(), std::nullopt,
                                       QStringLiteral("admin-thread-answer-field"),
                                                      QStringLiteral("admin-thread-answer-send"));
    composer->setProperty("composerKey",
                          QString(QStringLiteral("composer-") + c->threadId.peek().value_or(QString())));
    QPointer<InboxComposer> guard(composer);
    autorun(composer, [c, guard] {
        if (!guard) return;
        const QString name = c->withName().value_or(QString());
        const QString first = firstWordOf(c->withName(), QStringLiteral("They"));
        if (c->direct()) {
            guard->setHint(QStringLiteral("Write to ") + first + QStringLiteral("…"));
            guard->setNote(first + QStringLiteral(" sees this as from Quillmere, not from you."));
        } else {
            guard->setHint(name.isEmpty()
                           ? QStringLiteral("Answer privately…")
                           : QStringLiteral("Answer ") + first + QStringLiteral(" privately…"));
            guard->setNote(std::nullopt);
        }
    });
    _composerHolder->layout()->addWidget(composer);
    _composer = composer;
}

AdminThreadView::AdminThreadView(const RouteContext& route, QWidget* parent)
    : AdminThreadView(findController<AdminThreadController>(route), parent)
{}

AdminThreadView::AdminThreadView(std::shared_ptr<AdminThreadController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("admin-thread-view"));
    auto* body = new AdminThreadBody(_controller);
    adminPage(this, QStringLiteral("admin-thread-page"), QStringLiteral("Reply"), {}, body, body->footer());
}

} // namespace qm
