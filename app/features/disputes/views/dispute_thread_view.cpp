#include "app/features/disputes/views/dispute_thread_view.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/page_cards.h"

#include "app/features/disputes/controllers/dispute_thread_controller.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace qm {

namespace {

using qm::api::DisputeMessageDto;

// A message's bubble in the chat's colours: one's own in the primary container tone, the other
// side's on the raised surface, so the two sides read apart at a glance.
class ThreadBubble : public QWidget
{
public:
    explicit ThreadBubble(bool mine) : _mine(mine)
    {
        connect(&ThemeHost::instance(), &ThemeHost::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& scheme = activeTheme().colorScheme;
        const QColor fill = _mine ? (scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary)
                                  : (scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest
                                                                              : scheme.surface);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QMCard::radius, QMCard::radius);
    }

private:
    bool _mine;
};

QWidget* messageBubble(const DisputeMessageDto& m, const QDateTime& now)
{
    const bool mine = m.mine.value_or(false);
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(pageText(m.body.value_or(QString()), pageBodyStyle(), QStringLiteral("message-body")));
    v->addWidget(pageText(DisputeThreadController::authorLine(m, now), pageHintStyle(),
                          QStringLiteral("message-author")));
    auto* card = new ThreadBubble(mine);
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(12, 12, 12, 12);
    inside->addWidget(column);
    card->setObjectName(QStringLiteral("message-") + m.id.value_or(QString()));
    card->setMaximumWidth(560);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    if (mine) h->addStretch(1);
    h->addWidget(card, 4);
    if (!mine) h->addStretch(1);
    return row;
}

QString messageKey(const DisputeMessageDto& m)
{
    if (m.id) return *m.id;
    return QStringLiteral("at-") +
                          (m.createdAt ? m.createdAt->toQDateTime().toString(Qt::ISODateWithMs) : QString()) +
                          m.body.value_or(QString()).left(40);
}

} // namespace

DisputeThreadView::DisputeThreadView(const RouteContext& route, QWidget* parent)
    : DisputeThreadView(
          findController<DisputeThreadController>(route, route.param(QStringLiteral("disputeId"))), parent)
{}

DisputeThreadView::DisputeThreadView(std::shared_ptr<DisputeThreadController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("dispute-thread-screen"));
    DisputeThreadController* c = _controller.get();
    std::weak_ptr<DisputeThreadController> weak = _controller;
    auto* page = new ScreenPage(QStringLiteral("thread"), {.title = QStringLiteral("Dispute messages"), .refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    }}, this);
    page->setEmpty(QMIconKind::forum, QStringLiteral("No messages yet."));
    // The question disputed, once the user's disputes name it.
    auto* about = new QWidget;
    about->setObjectName(QStringLiteral("thread-about"));
    auto* aboutLayout = new QVBoxLayout(about);
    aboutLayout->setContentsMargins(0, 0, 0, 0);
    autorun(about, [c, aboutLayout] {
        const auto dispute = c->about();
        clearPageRows(aboutLayout);
        if (!dispute) return;
        QWidget* stem = nullptr;
        if (dispute->questionStem && !dispute->questionStem->trimmed().isEmpty()) {
            auto* text = new MarkdownV1View(*dispute->questionStem);
            text->setPlain(true);
            text->setLineLimit(2);
            text->setObjectName(QStringLiteral("thread-about-stem"));
            stem = text;
        }
        const QString line = DisputeThreadController::aboutLine(*dispute);
        aboutLayout->addWidget(pageCard(
            {stem, line.isEmpty() ? nullptr
                                  : pageText(line, pageHintStyle(), QStringLiteral("thread-about-line"))}));
    });
    bindVisible(about, [c] { return c->about().has_value(); });
    page->addHeader(about);
    auto* earlier =
        pageButton(QStringLiteral("Show earlier messages"), QStringLiteral("thread-earlier"), [weak] {
            if (auto p = weak.lock()) p->launch(p->earlier());
        });
    bindVisible(earlier, [c] { return c->hasEarlier(); });
    bindEnabled(earlier, [c] { return !c->loadingEarlier(); });
    auto* earlierRow = new QWidget;
    auto* er = new QHBoxLayout(earlierRow);
    er->setContentsMargins(0, 0, 0, 0);
    er->addStretch(1);
    er->addWidget(earlier);
    er->addStretch(1);
    bindVisible(earlierRow, [c] { return c->hasEarlier(); });
    page->addHeader(earlierRow);
    page->column()->addWidget(pageRows(
        cardList<DisputeMessageDto>([c] { return c->messages(); }, messageKey,
                                    [c](const DisputeMessageDto& m) { return messageBubble(m, c->now()); })));

    // The composer, or the line that says writing is closed, in the messages' column.
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("thread-footer"));
    auto* fh = new QHBoxLayout(footer);
    fh->setContentsMargins(0, 8, 0, 12);
    fh->setSpacing(8);
    auto* field = new QMTextField(QStringLiteral("Write a message"));
    field->setObjectName(QStringLiteral("thread-composer"));
    field->lineEdit()->setMaxLength(DisputeThreadController::maxLength);
    field->lineEdit()->setObjectName(QStringLiteral("thread-composer-input"));
    bindText(field, c->draft);
    connect(field, &QMTextField::textChanged, this, [weak](const QString& text) {
        if (auto p = weak.lock()) p->draft.set(text);
    });
    auto* send = pageButton(
        QStringLiteral("Send"), QStringLiteral("thread-send"),
                                               [weak] {
                                                   if (auto p = weak.lock()) p->launch(p->send());
                                               },
                                               true);
    connect(field, &QMTextField::submitted, this, [weak] {
        if (auto p = weak.lock()) p->launch(p->send());
    });
    bindBusy(
        send, [c] { return c->sending(); }, [c] { return c->canSend(); });
    auto* closed =
        pageText(DisputeThreadController::closedText, pageHintStyle(), QStringLiteral("thread-closed"));
    fh->addWidget(field, 1);
    fh->addWidget(send);
    fh->addWidget(closed, 1);
    bindVisible(field, [c] { return c->canWrite(); });
    bindVisible(send, [c] { return c->canWrite(); });
    bindVisible(closed, [c] { return c->thread().hasValue() && !c->canWrite(); });
    page->addColumnFooter(footer);
    page->bindState([c] { return ScreenState::of(c->thread(), c->messages().empty()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
