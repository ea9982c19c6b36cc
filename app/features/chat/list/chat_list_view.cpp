#include "app/features/chat/list/chat_list_view.h"

#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/navigation/routes.h"
#include "app/core/people/person_avatar.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/chat_text_parts.h"
#include "app/features/chat/list/chat_list_controller.h"
#include "app/features/chat/widgets/chat_parts.h"
#include "platform/state/async.h"
#include "platform/state/navigator.h"
#include "platform/state/router.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_card.h"
#include "widgets/qm_count_badge.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

Q_LOGGING_CATEGORY(lcChatList, "qm.chat.list", QtWarningMsg)

namespace {

// The unread count of a row: a pill in the primary colour, "99+" above 99.
class UnreadPill : public QWidget
{
public:
    explicit UnreadPill(qint64 count)
        : _text(QMCountBadge::badgeText(int(std::min<qint64>(count, 1'000'000))).value_or(QString()))
    {
        setObjectName(QStringLiteral("conversationUnread"));
        setAccessibleName(unreadLabel(count));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        watchTheme(this);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(scaledFont(activeTheme().textTheme.labelSmall));
        const int h = std::max(20, metrics.height() + 4);
        return {std::max(h, metrics.horizontalAdvance(_text) + 12), h};
    }
    QString text() const { return _text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& t = activeTheme();
        p.setPen(Qt::NoPen);
        p.setBrush(t.colorScheme.primary);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setPen(t.colorScheme.onPrimary);
        p.setFont(scaledFont(t.textTheme.labelSmall.withWeight(700)));
        p.drawText(rect(), Qt::AlignCenter, _text);
    }

private:
    QString _text;
};

QWidget* reviewCard(const QString& key, QMIconKind icon, const QString& text, std::function<void()> onTap)
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new QMIconView(icon, 22, [](const AppTheme&) { return chatcolors::amber; }));
    row->addWidget(new QMLabel(text, [](const AppTheme& t) { return t.textTheme.titleSmall; }), 1);
    row->addWidget(new QMIconView(QMIconKind::chevronRight, 20, chatcolors::secondary));
    auto* card = new QMCard(inner, 14);
    card->setObjectName(key);
    card->setOnTap(std::move(onTap));
    return card;
}

QWidget* conversationRow(ChatListController* c, const qm::api::ChannelSummaryDto& s)
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const bool direct = s.kind == QStringLiteral("DIRECT");
    if (direct) {
        // The person's avatar while the "avatars" switch is on, the plain figure while it is off.
        row->addWidget(new PersonAvatar(PersonAvatarInput{.name = s.title, .avatar = s.avatar, .size = 32}));
        auto* figure = new QMIconView(QMIconKind::person, 28, chatcolors::secondary);
        row->addWidget(figure);
        bindVisible(figure, [] { return !avatarsEnabled(); });
    } else {
        row->addWidget(new QMIconView(QMIconKind::groups, 28, chatcolors::secondary));
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QMLabel(s.title.value_or(QStringLiteral("Conversation")),
                                               [](const AppTheme& t) { return t.textTheme.titleSmall; });
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("conversationTitle"));
    texts->addWidget(title);
    auto* kind = chatSmallLabel(direct ? QStringLiteral("Direct message")
                                       : s.oversight.value_or(false)
                                ? QStringLiteral("Vask chat · staff can read it")
                                : QStringLiteral("Vask chat"));
    kind->setObjectName(QStringLiteral("conversationKind"));
    texts->addWidget(kind);
    row->addLayout(texts, 1);
    const qint64 unread = s.unread.value_or(0);
    if (unread > 0) {
        row->addWidget(new UnreadPill(unread));
    }
    row->addWidget(new QMIconView(QMIconKind::chevronRight, 20, chatcolors::secondary));
    auto* card = new QMCard(inner, 14);
    card->setObjectName(QStringLiteral("conversationRow"));
    card->setAccessibleName(s.title.value_or(QStringLiteral("Conversation")));
    QPointer<ChatListController> guard(c);
    card->setOnTap([guard, s] {
        if (guard) guard->launch(guard->open(s));
    });
    return card;
}

} // namespace

ChatListView::ChatListView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _c(route.services().find<ChatListController>())
{
    setObjectName(QStringLiteral("chatListView"));
    ChatListController* c = _c.get();
    // Shown while "chat_search" is on (bound once it sits in the bar).
    auto* search = new QMIconButton(QMIconKind::search, QStringLiteral("Search messages"));
    search->setObjectName(QStringLiteral("chatListSearch"));
    connect(search, &QAbstractButton::clicked, this, [c] { c->openSearch(); });
    const QList<QWidget*> actions{search};
    auto* page = new ScreenPage(QStringLiteral("chat-list"),
                                {.title = QStringLiteral("Messages"),
                                 .actions = actions,
                                 .refresh = [c] { c->launch(c->load()); },
                                 .names = {.view = QStringLiteral("chatListPage"),
                                           .loading = QStringLiteral("chatListSpinner"),
                                           .error = QStringLiteral("chatListError"),
                                           .list = QStringLiteral("chatList")}},
                                this);
    ServiceRegistry* registry = &route.services();
    bindVisible(search, [registry] { return chatSearchEnabled(registry); });
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error() && c->conversations().empty()) return ScreenState::failed(c->error().value_or(QString()));
        return ScreenState::content();
    });
    auto* section = new QWidget;
    auto* sectionColumn = new QVBoxLayout(section);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    sectionColumn->setSpacing(px(Space::s));
    page->column()->addWidget(section);
    // The list is short (one row per conversation): rebuilt whole when what it reads changes.
    autorun(section, [c, sectionColumn] {
        const qint64 reports = c->reportsToReview();
        const qint64 names = c->namesToReview();
        const auto current = c->conversations();
        const auto archived = c->archived();
        clearChatRows(sectionColumn);
        QPointer<ChatListController> guard(c);
        if (reports > 0)
            sectionColumn->addWidget(reviewCard(QStringLiteral("reports-to-review"), QMIconKind::flag,
                reports == 1 ? QStringLiteral("1 report to review")
                             : QString::number(reports) + QStringLiteral(" reports to review"), [guard] {
                                   if (guard) guard->openModeration();
                               }));
        if (names > 0)
            sectionColumn->addWidget(reviewCard(QStringLiteral("names-to-review"), QMIconKind::badge,
                names == 1 ? QStringLiteral("1 name to review")
                           : QString::number(names) + QStringLiteral(" names to review"), [guard] {
                                 if (guard) guard->openNameReports();
                             }));
        if (current.empty()) {
            auto* empty = new QMEmptyState(
                QStringLiteral("No conversations yet. A Vask's chat appears here once it is "
                                                          "switched on, and you can message someone from a Vask's Members list."),
                               QMIconKind::forum);
            empty->setObjectName(QStringLiteral("chatListEmpty"));
            sectionColumn->addWidget(empty);
        }
        for (const auto& s : current)
            sectionColumn->addWidget(conversationRow(c, s));
        if (!archived.empty()) {
            auto* heading = new QMLabel(QStringLiteral("Archived"), [](const AppTheme& t) {
                return t.textTheme.labelLarge.withColor(chatcolors::secondary(t));
            });
            heading->setObjectName(QStringLiteral("chatArchivedHeading"));
            heading->setContentsMargins(4, 12, 0, 0);
            sectionColumn->addWidget(heading);
            for (const auto& s : archived)
                sectionColumn->addWidget(conversationRow(c, s));
        }
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}


} // namespace qm
