#include "app/features/chat/views/chat_policy_view.h"

#include "app/core/common/time_labels.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/chat_policy_cards.h"
#include "app/features/chat/controllers/chat_policy_controller.h"
#include "app/features/chat/widgets/chat_parts.h"
#include "platform/state/router.h"
#include "theme/theme_host.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qm {

namespace {

QString policyDay(const std::optional<qm::api::Instant>& at)
{
    if (!at) return {};
    return TimeLabels::pattern(at->toQDateTime(), QStringLiteral("d MMM y"));
}

QString versionLine(const qm::api::ChatPolicyDto& policy)
{
    QString line = QStringLiteral("Version ") +
                                  (policy.version ? QString::number(*policy.version) : QStringLiteral("-"));
    if (policy.publishedAt) line += QStringLiteral(" · updated ") + policyDay(policy.publishedAt);
    return line;
}

QString agreedLine(const qm::api::ChatPolicyDto& policy)
{
    if (!policy.accepted.value_or(false)) return QStringLiteral("You have not agreed to this version yet.");
    QString line = QStringLiteral("You agreed to version ") +
                                  (policy.version ? QString::number(*policy.version) : QStringLiteral("-"));
    if (policy.acceptedAt) line += QStringLiteral(" on ") + policyDay(policy.acceptedAt);
    return line + QStringLiteral(".");
}

// The raised strip under the text, across the window; its bottom bar keeps to the page's column.
class PolicyAgreeBar : public QWidget
{
public:
    PolicyAgreeBar()
    {
        setObjectName(QStringLiteral("chat-policy-bar"));
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const AppTheme& t = activeTheme();
        p.fillRect(rect(), t.colorScheme.surfaceContainerLow);
        p.setPen(t.colorScheme.outlineVariant);
        p.drawLine(rect().topLeft(), rect().topRight());
    }
};

QWidget* updatedBanner()
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(
        new QMIconView(QMIconKind::refresh, 22, [](const AppTheme&) { return chatcolors::amber; }));
    auto* text = new QMLabel(
        QStringLiteral("These rules were updated while you were reading. Please read them again."),
                       [](const AppTheme& t) { return t.textTheme.bodyMedium; });
    text->setWordWrap(true);
    row->addWidget(text, 1);
    auto* card = new QMCard(inner, 14);
    card->setBorderColor(chatcolors::amber);
    card->setObjectName(QStringLiteral("chat-policy-updated"));
    return card;
}

} // namespace

ChatPolicyView::ChatPolicyView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _c(route.services().find<ChatPolicyController>())
{
    setObjectName(QStringLiteral("chatPolicyView"));
    ChatPolicyController* c = _c.get();
    _page = new ScreenPage(QStringLiteral("chat-policy"),
                           {.title = QStringLiteral("Chat policy"),
                            .retry = [c] { c->launch(c->load()); },
                            .gap = Space::m,
                            .names = {.loading = QStringLiteral("chat-policy-spinner"),
                                      .error = QStringLiteral("chat-policy-error"),
                                      .list = QStringLiteral("chat-policy-text")}},
                           this);

    // The text: one scrolling list whose own metrics tell whether it was read to the end.
    _scroll = _page->scroll();
    QVBoxLayout* column = _page->column();
    QWidget* content = _scroll->widget();
    auto* banner = updatedBanner();
    bindVisible(banner, c->updatedWhileReading);
    column->addWidget(banner);
    auto* cards = new ChatPolicyCards(QString(), QString(), QString());
    column->addWidget(cards);
    auto* version = chatSmallLabel(QString());
    version->setObjectName(QStringLiteral("chat-policy-version"));
    column->addWidget(version);
    auto* agreed = new QMLabel(QString(), [](const AppTheme& t) { return t.textTheme.bodyMedium; });
    agreed->setObjectName(QStringLiteral("chat-policy-agreed"));
    agreed->setWordWrap(true);
    agreed->setVisible(c->openedToRead);
    column->addWidget(agreed);

    autorun(content, [c, cards, version, agreed] {
        const auto policy = c->policy();
        if (!policy) return;
        cards->setTexts(policy->purpose.value_or(QString()), policy->offLimits.value_or(QString()),
                        policy->consequences.value_or(QString()));
        version->setText(versionLine(*policy));
        agreed->setText(agreedLine(*policy));
    });

    // The agree bar.
    auto* bar = new PolicyAgreeBar;
    auto* strip = new QVBoxLayout(bar);
    strip->setContentsMargins(0, 0, 0, 0);
    auto* lines = new QWidget;
    auto* barColumn = new QVBoxLayout(lines);
    barColumn->setContentsMargins(0, 0, 0, 0);
    barColumn->setSpacing(px(Space::xs));
    auto* hint = chatSmallLabel(QStringLiteral("Read to the end to agree."));
    hint->setObjectName(QStringLiteral("chat-policy-hint"));
    hint->setAlignment(Qt::AlignCenter);
    bindVisible(hint, [c] { return !c->readToEnd(); });
    barColumn->addWidget(hint);
    auto* agree = new QMButton(QStringLiteral("I agree"), [c] { c->launch(c->agree()); });
    agree->setObjectName(QStringLiteral("chat-policy-agree"));
    agree->setFullWidth(true);
    // Busy first: the button's own busy state would enable it again.
    agree->setEnabled(false);
    autorun(agree, [c, agree] {
        const bool busy = c->saving();
        c->readToEnd();
        c->policy();
        agree->setBusy(busy);
        agree->setEnabled(c->canAgree());
    });
    barColumn->addWidget(agree);
    strip->addWidget(new QMBottomBar(lines, px(Space::s)));
    _page->addFooter(bar);
    bindVisible(bar, [c] {
        c->policy();
        return !c->loading() && !c->error() && c->policy() && !c->readOnly();
    });
    _page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error() || !c->policy())
            return ScreenState::failed(c->error().value_or(QStringLiteral("The chat policy could not be loaded.")));
        return ScreenState::content();
    });

    // Scroll metrics: on every scroll, on every change of the list's range or size, and once the
    // text is laid out after the policy or the page changed.
    QScrollBar* vertical = _scroll->verticalScrollBar();
    connect(vertical, &QScrollBar::valueChanged, this, [this] { reportExtent(); });
    connect(vertical, &QScrollBar::rangeChanged, this, [this] { reportExtentSoon(); });
    _scroll->viewport()->installEventFilter(this);
    content->installEventFilter(this);
    // The body shown follows the load, the error and the policy.
    autorun(this, [this, c] {
        c->policy();
        c->loading();
        c->error();
        reportExtentSoon();
    });
    QPointer<QScrollArea> scroll(_scroll);
    c->backToTop.changes(c->lifetime(), [scroll](const int&) {
        if (scroll) scroll->verticalScrollBar()->setValue(0);
    });

    layout::Column{_page}.spacing(Space::none).attachTo(this);
}

bool ChatPolicyView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) reportExtentSoon();
    return QWidget::eventFilter(watched, event);
}

void ChatPolicyView::reportExtentSoon()
{
    if (_reportQueued) return;
    _reportQueued = true;
    QPointer<ChatPolicyView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self) return;
            self->_reportQueued = false;
            // Lay the text out first, so the metrics read are those of what is shown.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            self->reportExtent();
        },
        Qt::QueuedConnection);
}

void ChatPolicyView::reportExtent()
{
    if (!_scroll || !_scroll->isVisible() || _page->body() != ScreenBody::content) return;
    if (!_c->policy.peek() || _scroll->viewport()->height() <= 0) return;
    const QScrollBar* vertical = _scroll->verticalScrollBar();
    _c->noteScroll(double(vertical->maximum() - vertical->value()));
}

} // namespace qm
