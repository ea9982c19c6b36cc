#include "app/features/chat/views/chat_moderation_view.h"

#include "app/core/people/person_avatar.h"
#include "app/core/people/person_name.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/chat/controllers/chat_moderation_controller.h"
#include "app/features/chat/controllers/profile_reports_controller.h"
#include "app/features/chat/views/profile_reports_tab.h"
#include "app/features/chat/widgets/chat_parts.h"
#include "app/features/chat/widgets/report_list_page.h"
#include "platform/state/async.h"
#include "platform/state/router.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcModerationView, "qm.chat.moderation", QtWarningMsg)

const QString kReportsTab = QStringLiteral("Reports");
const QString kPeopleTab = QStringLiteral("People");

// The message as it stands, in a full-width shaded box.
class ShadedBox : public QWidget
{
public:
    explicit ShadedBox(QWidget* child)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 10);
        column->addWidget(child);
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // A tone of the card it sits on: the light theme's raised surface; in the dark theme a
        // veil of the text colour over the card, so the box stays in the card's own hue.
        const AppTheme& t = activeTheme();
        QColor fill = t.colorScheme.surfaceContainerHigh;
        if (t.isDark()) {
            fill = t.colorScheme.onSurface;
            fill.setAlphaF(0.07);
        }
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

TextStyle bodyStyle(const AppTheme& t) { return t.textTheme.bodyMedium; }
TextStyle headingStyle(const AppTheme& t)
{
    return t.textTheme.labelMedium.withColor(chatcolors::secondary(t));
}

QCoro::Task<> confirmReveal(QPointer<ChatModerationController> c, qm::api::ChatReportDto report)
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Show this direct message?");
    request.text =
        QStringLiteral("Nobody supervises direct messages, so opening one is recorded. Open it only to "
                                  "review this report.");
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Show it");
    const std::optional<bool> sure = co_await showConfirmDialog(request);
    if (!c || !sure || !*sure) co_return;
    c->launch(c->reveal(report));
}

QWidget* reportCard(ChatModerationController* c, const qm::api::ChatReportDto& report, bool busy)
{
    const bool direct = ChatModerationController::isDirect(report);
    const bool withheld = ChatModerationController::isWithheld(report);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* title =
        chatPlainText(direct ? QStringLiteral("Direct message")
                             : report.spaceName.value_or(QStringLiteral("A Vask")), [](const AppTheme& t) {
                                   return t.textTheme.titleSmall;
                               });
    title->setObjectName(QStringLiteral("chat-report-title"));
    column->addWidget(title);

    auto* aboutRow = new QHBoxLayout;
    aboutRow->setSpacing(8);
    aboutRow->addWidget(new PersonAvatar(
        PersonAvatarInput{.name = report.authorName, .avatar = report.authorAvatar, .size = 24}));
    auto* about =
        chatPlainText(reportReasonLabel(report.reason) +
                      QStringLiteral(" · about ") + PersonName::plain(report.authorName, report.authorAlias),
                                     [](const AppTheme& t) {
                                         return t.textTheme.bodyMedium.withColor(chatcolors::secondary(t));
                                     });
    about->setObjectName(QStringLiteral("chat-report-about"));
    aboutRow->addWidget(about, 1);
    column->addLayout(aboutRow);

    const QString comment = report.comment.value_or(QString());
    if (!comment.isEmpty()) {
        auto* quoted =
            chatPlainText(QStringLiteral("\"") + comment + QStringLiteral("\""), [](const AppTheme& t) {
                return t.textTheme.bodyMedium.withItalic();
            });
        quoted->setObjectName(QStringLiteral("chat-report-comment"));
        column->addWidget(quoted);
    }

    QPointer<ChatModerationController> guard(c);
    if (withheld) {
        auto* show = new QMButton(
            QStringLiteral("Show the message"),
                           [guard, report] {
                               detach(confirmReveal(guard, report), lcModerationView(),
                                      QStringLiteral("reveal a direct message"));
                           },
                           QMButtonVariant::secondary);
        show->setObjectName(QStringLiteral("chat-report-show"));
        show->setIconKind(QMIconKind::visibility);
        show->setEnabled(!busy);
        column->addWidget(show, 0, Qt::AlignLeft);
    } else {
        const bool removed = report.message && report.message->deleted.value_or(false);
        QMLabel* text = removed
            ? chatPlainText(QStringLiteral("Already removed"), [](const AppTheme& t) { return t.textTheme.bodyMedium.withItalic(); })
            : chatPlainText(report.message ? report.message->body.value_or(QString()) : QString(), bodyStyle);
        text->setObjectName(QStringLiteral("chat-report-message"));
        column->addWidget(new ShadedBox(text));
        if (report.bodyWhenReported) {
            auto* box = new QWidget;
            box->setObjectName(QStringLiteral("chat-report-when-reported"));
            auto* lines = new QVBoxLayout(box);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(2);
            lines->addWidget(
                chatPlainText(QStringLiteral("Edited since. When reported, it said:"), headingStyle));
            lines->addWidget(chatPlainText(*report.bodyWhenReported, bodyStyle));
            column->addWidget(box);
        }
        const auto edits = report.edits.value_or(std::vector<qm::api::MessageEditDto>{});
        if (edits.size() > 1) {
            auto* box = new QWidget;
            box->setObjectName(QStringLiteral("chat-report-history"));
            auto* lines = new QVBoxLayout(box);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(2);
            lines->addWidget(
                chatPlainText(QStringLiteral("Every earlier version, oldest first:"), headingStyle));
            for (const auto& edit : edits)
                lines->addWidget(
                    chatPlainText(edit.previousBody.value_or(QStringLiteral("(no words)")), bodyStyle));
            column->addWidget(box);
        }
    }

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    auto* dismiss = new QMButton(
        QStringLiteral("Dismiss"),
                       [guard, report] {
                           if (guard) guard->launch(guard->decide(report, QStringLiteral("DISMISS")));
                       },
                       QMButtonVariant::text);
    dismiss->setObjectName(QStringLiteral("chat-report-dismiss"));
    actions->addWidget(dismiss);
    if (!direct) {
        auto* mute = new QMButton(
            QStringLiteral("Remove and mute for a day"),
                           [guard, report] {
                               if (guard)
                                   guard->launch(guard->decide(report, QStringLiteral("REMOVE"), true));
                           },
                           QMButtonVariant::secondary);
        mute->setObjectName(QStringLiteral("chat-report-mute"));
        actions->addWidget(mute);
        mute->setEnabled(!busy);
    }
    auto* remove = new QMButton(QStringLiteral("Remove"), [guard, report] {
        if (guard) guard->launch(guard->decide(report, QStringLiteral("REMOVE")));
    });
    remove->setObjectName(QStringLiteral("chat-report-remove"));
    remove->setDestructive(true);
    actions->addWidget(remove);
    dismiss->setEnabled(!busy);
    remove->setEnabled(!busy);
    column->addLayout(actions);

    auto* card = new QMCard(inner, 16);
    card->setObjectName(QStringLiteral("chat-report-card"));
    return card;
}

// The "Reports" tab.
QWidget* messageReportsTab(std::shared_ptr<ChatModerationController> controller)
{
    ChatModerationController* c = controller.get();
    auto* empty = new QMEmptyState(QStringLiteral("Nothing to review. Reports about messages in Vasks you moderate appear here."), QMIconKind::shield);
    empty->setObjectName(QStringLiteral("chat-reports-empty"));
    // The cards hold the controller for as long as the tab shows them.
    ScreenPane* tab = reportListPage(c, QStringLiteral("chat-reports"), empty,
                                     [c, controller](const qm::api::ChatReportDto& report, bool busy) {
                                         return reportCard(c, report, busy);
                                     });
    tab->setObjectName(QStringLiteral("chat-reports-tab"));
    return tab;
}

} // namespace

ChatModerationView::ChatModerationView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _registry(&route.services())
{
    setObjectName(QStringLiteral("chatModerationView"));
    _people = _registry->findOrNull<ProfileReportsController>();
    ServiceRegistry* registry = _registry;
    std::weak_ptr<ProfileReportsController> people = _people;
    _page = new ScreenPage(QStringLiteral("chat-moderation"),
                           {.title = kReportsTab,
                            .refresh =
                                [registry, people] {
                                    if (chatEnabled(registry))
                                        if (auto c = registry->findOrNull<ChatModerationController>())
                                            c->launch(c->load());
                                    if (auto p = people.lock()) p->launch(p->load());
                                },
                            .names = {.loading = QStringLiteral("chat-moderation-deciding"),
                                      .empty = QStringLiteral("chat-moderation-nothing")}},
                           this);
    _page->setEmpty(QMIconKind::shield, QStringLiteral("Nothing to review."));
    _frame = new QWidget;
    _frameLayout = new QVBoxLayout(_frame);
    _frameLayout->setContentsMargins(0, 0, 0, 0);
    _frameLayout->setSpacing(0);
    _page->setContent(_frame);
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    next->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this, [this] {
        if (_strip) _strip->step(1);
    });
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    connect(previous, &QShortcut::activated, this, [this] {
        if (_strip) _strip->step(-1);
    });
    layout::Column{_page}.spacing(Space::none).attachTo(this);
    // The tabs follow the "chat" switch (and the people tab's decision) while the page stands.
    if (!_people) {
        autorun(this, [this] { rebuild(false); });
        return;
    }
    ProfileReportsController* p = _people.get();
    autorun(this, [this, p] {
        p->staffSomewhere();
        rebuild(p->loading());
    });
}

void ChatModerationView::rebuild(bool deciding)
{
    QStringList labels;
    if (chatEnabled(_registry)) labels << kReportsTab;
    if (_people && _people->staffSomewhere.peek()) labels << kPeopleTab;
    const QString key = labels.join(QLatin1Char('|'));
    if (_built && key == _shownKey && (!labels.isEmpty() || deciding == _shownDeciding)) return;
    _built = true;
    _shownKey = key;
    _shownDeciding = deciding;
    _strip = nullptr;
    clearChatRows(_frameLayout);
    auto bodyOf = [this](const QString& label) -> QWidget* {
        if (label == kReportsTab) return messageReportsTab(_registry->find<ChatModerationController>());
        return new ProfileReportsTab(_people);
    };
    if (labels.isEmpty()) {
        _page->setTitle(kReportsTab);
        _page->setState(deciding ? ScreenState::loading() : ScreenState::empty());
        return;
    }
    _page->setState(ScreenState::content());
    if (labels.size() == 1) {
        _page->setTitle(kReportsTab);
        _frameLayout->addWidget(bodyOf(labels.front()));
        return;
    }
    _page->setTitle(QStringLiteral("Moderation"));
    // Reports or People: the one control for choosing a view, set in from the page's edges.
    QMSegmented::Options views;
    for (const QString& label : labels)
        views.push_back({label, label});
    _strip = new QMSegmented(views, QStringLiteral("chat-moderation-tabs"));
    auto* bodies = new QStackedWidget;
    for (const QString& label : labels)
        bodies->addWidget(bodyOf(label));
    const QString openOn = _people ? _people->tab.value_or(QString()) : QString();
    const QString first = labels.contains(openOn) ? openOn : labels.front();
    QPointer<QStackedWidget> guard(bodies);
    QStringList order = labels;
    _strip->onChosen = [guard, order](const QString& value) {
        if (guard) guard->setCurrentIndex(int(order.indexOf(value)));
    };
    _strip->setCurrent(first);
    bodies->setCurrentIndex(int(labels.indexOf(first)));
    // Over the panes' centred column, at its left edge.
    _frameLayout->addWidget(screenColumnBand(segmentedRow(_strip, QMargins(0, px(Space::m), 0, 0))));
    _frameLayout->addWidget(bodies, 1);
}

} // namespace qm
