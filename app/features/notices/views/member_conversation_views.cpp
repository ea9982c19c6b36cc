#include "app/features/notices/views/member_conversation_views.h"

#include "app/core/common/time_labels.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/features/notices/controllers/member_conversations.h"
#include "app/features/notices/notice_labels.h"
#include "app/features/notices/views/conversation_page.h"
#include "app/features/notices/widgets/inbox_conversation_widgets.h"
#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "widgets/qm_card.h"

#include <QVBoxLayout>

#include <functional>

namespace qm {

namespace {

constexpr int kMemberCardPadding = 16;

QString memberDateTime(const qm::api::Instant& at)
{
    return TimeLabels::dateTime(at.toQDateTime(), Clock::instance().now());
}

// The page of a member's conversation: its title, "Refresh" (F5, Ctrl+R) running `refresh`, and
// "Retry" on a failed load running `retry`.
ScreenPage* memberPage(QWidget* self, const QString& key, const QString& title, std::function<void()> refresh,
                       std::function<void()> retry)
{
    auto* page = new ScreenPage(key,
                                {.title = title,
                                 .refresh = std::move(refresh),
                                 .retry = std::move(retry),
                                 .names = {.view = key + QStringLiteral("-page"),
                                           .error = key + QStringLiteral("-list-error")}},
                                self);
    layout::Column{page}.spacing(Space::none).attachTo(self);
    return page;
}

} // namespace

// --- my alert

MyAdminAlertView::MyAdminAlertView(const RouteContext& route, QWidget* parent)
    : MyAdminAlertView(findController<MyAdminAlertController>(route), parent)
{}

MyAdminAlertView::MyAdminAlertView(std::shared_ptr<MyAdminAlertController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("my-alert-view"));
    MyAdminAlertController* c = _controller.get();
    std::weak_ptr<MyAdminAlertController> weak = _controller;
    ScreenPage* screen = memberPage(
        this, QStringLiteral("my-alert"), QStringLiteral("Your @admin message"),
        [weak] {
            if (auto p = weak.lock()) p->startRefreshAll();
        },
        [weak] {
            if (auto p = weak.lock()) p->reload();
        });
    ConversationPage page = ConversationPage::make(
        screen->pane(), QStringLiteral("my-alert-list"), _controller,
        QStringLiteral("The team has not answered yet. You’ll be told when they do."));
    screen->bindState([c] {
        if (c->loading() && !c->alert()) return ScreenState::loading();
        if (c->error() || !c->alert())
            return ScreenState::failed(c->error().value_or(QStringLiteral("This could not be opened.")));
        return ScreenState::content();
    });

    auto* inner = new QWidget;
    auto* v = new QVBoxLayout(inner);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::s));
    auto* where = noticeText(QString(), noticeSmallSecondary());
    where->setObjectName(QStringLiteral("my-alert-where"));
    bindText(where, [c]() -> QString {
        const auto& a = c->alert();
        if (!a) return QString();
        QString line = NoticeLabels::place(a->place) + QStringLiteral(" chat");
        if (a->raisedAt) line += QStringLiteral(" · ") + memberDateTime(*a->raisedAt);
        return line;
    });
    auto* body = noticeText(QString(), noticeBodyLarge());
    body->setObjectName(QStringLiteral("my-alert-body"));
    body->setSelectable(true);
    bindText(body, [c]() -> QString { return c->alert() ? quotedBody(c->alert()->body) : QString(); });
    auto* status = noticeText(QString(), noticeSecondary());
    status->setObjectName(QStringLiteral("my-alert-status"));
    bindText(status, [c]() -> QString {
        const auto& a = c->alert();
        if (!a) return QString();
        if (c->handled() && a->handledAt)
            return QStringLiteral("Status: Handled ") + memberDateTime(*a->handledAt);
        return QStringLiteral("Status: ") +
                              (c->handled() ? QStringLiteral("Handled") : QStringLiteral("Open"));
    });
    v->addWidget(where);
    v->addWidget(body);
    v->addWidget(status);
    page.column->addWidget(new QMCard(inner, kMemberCardPadding));
    page.column->addWidget(
        new InboxConversationHeading(QStringLiteral("Your private conversation with Quillmere")));

    auto* composer = new InboxComposer(
        _controller, QStringLiteral("Reply privately…"), std::nullopt,
                                    QStringLiteral("my-alert-field"), QStringLiteral("my-alert-send"));
    QPointer<InboxComposer> guard(composer);
    autorun(composer, [c, guard] {
        if (!guard) return;
        guard->setNote(c->handled()
                       ? std::optional<QString>(QStringLiteral("Writing again opens this for the team."))
                       : std::nullopt);
    });
    screen->addFooter(composer);
    bindVisible(composer, [c] { return c->canWrite(); });
}

// --- notice detail

NoticeDetailView::NoticeDetailView(const RouteContext& route, QWidget* parent)
    : NoticeDetailView(findController<NoticeDetailController>(route), parent)
{}

NoticeDetailView::NoticeDetailView(std::shared_ptr<NoticeDetailController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("notice-detail-view"));
    NoticeDetailController* c = _controller.get();
    std::weak_ptr<NoticeDetailController> weak = _controller;
    ScreenPage* screen = memberPage(
        this, QStringLiteral("notice-detail"), QStringLiteral("Notice"),
        [weak] {
            if (auto p = weak.lock()) p->startRefreshAll();
        },
        [weak] {
            if (auto p = weak.lock()) p->reload();
        });
    ConversationPage page = ConversationPage::make(screen->pane(), QStringLiteral("notice-detail-list"),
                                                   _controller, QStringLiteral("Nothing yet."));
    screen->bindState([c] {
        if (c->loading() && !c->notice()) return ScreenState::loading();
        if (c->error() || !c->notice())
            return ScreenState::failed(c->error().value_or(QStringLiteral("This notice could not be opened.")));
        return ScreenState::content();
    });

    // The notice itself, or only the withdrawn line.
    auto* live = new QWidget;
    auto* v = new QVBoxLayout(live);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::s));
    auto* from = noticeText(QString(), noticeSmallSecondary());
    from->setObjectName(QStringLiteral("notice-from"));
    bindText(from, [c]() -> QString {
        const auto& n = c->notice();
        if (!n) return QString();
        QString line = QStringLiteral("From ") + n->from.value_or(QStringLiteral("Quillmere"));
        if (n->sentAt) line += QStringLiteral(" · ") + memberDateTime(*n->sentAt);
        return line;
    });
    auto* to = noticeText(QString(), noticeSmallSecondary());
    to->setObjectName(QStringLiteral("notice-to"));
    bindText(to, [c]() -> QString {
        const QString places = c->notice() ? NoticeLabels::places(c->notice()->places) : QString();
        return places.isEmpty() ? QString() : QStringLiteral("To ") + places;
    });
    bindVisible(to, [c] { return c->notice() && !NoticeLabels::places(c->notice()->places).isEmpty(); });
    auto* title = noticeText(QString(), noticeTitle());
    title->setObjectName(QStringLiteral("notice-title"));
    bindText(title,
             [c]() -> QString { return c->notice() ? c->notice()->title.value_or(QString()) : QString(); });
    auto* body = noticeText(QString(), noticeBody());
    body->setObjectName(QStringLiteral("notice-body"));
    body->setSelectable(true);
    bindText(body,
             [c]() -> QString { return c->notice() ? c->notice()->body.value_or(QString()) : QString(); });
    auto* edited = noticeText(QString(), noticeSmallSecondary());
    edited->setObjectName(QStringLiteral("notice-edited"));
    bindText(edited, [c]() -> QString {
        const auto& n = c->notice();
        return n && n->editedAt ? QStringLiteral("Edited ") + memberDateTime(*n->editedAt) : QString();
    });
    bindVisible(edited, [c] { return c->notice() && c->notice()->editedAt.has_value(); });
    v->addWidget(from);
    v->addWidget(to);
    v->addWidget(title);
    v->addWidget(body);
    v->addWidget(edited);
    auto* withdrawn = noticeText(QString(), noticeBody());
    withdrawn->setObjectName(QStringLiteral("notice-withdrawn-text"));
    bindText(withdrawn, [c]() -> QString {
        const auto& n = c->notice();
        if (n && n->withdrawnAt)
            return QStringLiteral("This notice was withdrawn on ") + memberDateTime(*n->withdrawnAt) +
                                  QStringLiteral(".");
        return QStringLiteral("This notice was withdrawn.");
    });
    auto* liveCard = new QMCard(live, kMemberCardPadding);
    liveCard->setObjectName(QStringLiteral("notice-card"));
    bindVisible(liveCard, [c] { return !c->withdrawn(); });
    auto* withdrawnCard = new QMCard(withdrawn, kMemberCardPadding);
    withdrawnCard->setObjectName(QStringLiteral("notice-withdrawn"));
    bindVisible(withdrawnCard, [c] { return c->withdrawn(); });
    page.column->addWidget(liveCard);
    page.column->addWidget(withdrawnCard);
    auto* heading = new InboxConversationHeading(QString());
    bindProperty(heading, &InboxConversationHeading::setText, [c]() -> QString {
        const auto& n = c->notice();
        return QStringLiteral("Your private conversation with ") +
                              (n && n->from ? *n->from : QStringLiteral("Quillmere"));
    });
    page.column->addWidget(heading);

    auto* closed =
        noticeText(QStringLiteral("Replies closed when the notice was withdrawn."), noticeSmallSecondary());
    closed->setObjectName(QStringLiteral("notice-replies-closed"));
    closed->setAlignment(Qt::AlignHCenter);
    closed->setContentsMargins(px(Space::l), px(Space::m), px(Space::l), px(Space::m));
    auto* composer = new InboxComposer(
        _controller,
        QStringLiteral("Reply privately…"),
                       QStringLiteral("Only the Quillmere team sees your reply. Your classmates don’t."),
                                      QStringLiteral("notice-reply-field"),
                                                     QStringLiteral("notice-reply-send"));
    screen->addFooter(closed);
    screen->addFooter(composer);
    bindVisible(closed, [c] { return !c->canWrite() && c->withdrawn(); });
    bindVisible(composer, [c] { return c->canWrite(); });
}

// --- the conversation with the service team

QuillmereConversationView::QuillmereConversationView(const RouteContext& route, QWidget* parent)
    : QuillmereConversationView(findController<QuillmereConversationController>(route), parent)
{}

QuillmereConversationView::QuillmereConversationView(
    std::shared_ptr<QuillmereConversationController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("quillmere-view"));
    QuillmereConversationController* c = _controller.get();
    std::weak_ptr<QuillmereConversationController> weak = _controller;
    ScreenPage* screen = memberPage(
        this, QStringLiteral("quillmere"), QStringLiteral("Quillmere"),
        [weak] {
            if (auto p = weak.lock()) p->startRefresh();
        },
        {});
    ConversationPage page = ConversationPage::make(screen->pane(), QStringLiteral("quillmere-list"), _controller,
                                                   QStringLiteral("Nothing here yet."));
    auto* intro = noticeText(QStringLiteral("Messages from the Quillmere team. Only you and the team see this conversation."), noticeBody());
    auto* introCard = new QMCard(intro, kMemberCardPadding);
    introCard->setObjectName(QStringLiteral("quillmere-intro"));
    page.column->addWidget(introCard);
    auto* notYet = noticeText(QStringLiteral("Quillmere hasn’t written to you yet."), noticeSmallSecondary());
    notYet->setObjectName(QStringLiteral("quillmere-not-yet"));
    notYet->setAlignment(Qt::AlignHCenter);
    bindVisible(notYet, c->notYet);
    // Before the team has written there is no conversation to speak of: only the line above.
    page.conversation->setStateShown([c] { return !c->notYet(); });
    page.column->addWidget(notYet);
    auto* composer = new InboxComposer(
        _controller, QStringLiteral("Reply to Quillmere…"),
                                    QStringLiteral("Only the Quillmere team sees this."),
                                                   QStringLiteral("quillmere-reply-field"),
                                                                  QStringLiteral("quillmere-reply-send"));
    screen->addFooter(composer);
    bindVisible(composer, [c] { return c->canWrite() && !c->notYet(); });
}

} // namespace qm
