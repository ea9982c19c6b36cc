#include "app/features/notices/widgets/inbox_conversation_widgets.h"

#include "app/core/common/time_labels.h"
#include "app/core/screen/bind.h"
#include "app/features/notices/controllers/inbox_conversation.h"
#include "app/features/notices/widgets/notice_kit.h"
#include "platform/state/clock.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kBubblePadH = 12;
constexpr int kBubblePadV = 8;
constexpr qreal kBubbleRadius = 14;
constexpr qreal kBubbleTail = 4;
constexpr double kBubbleShare = 0.8;
constexpr int kComposerMaxLines = 5;

QString bubbleKey(const qm::api::InboxMessageDto& message)
{
    if (message.id) return *message.id;
    return QStringLiteral("~") + QString::number(message.sentAt ? message.sentAt->micros : 0) +
                          QStringLiteral(":") + message.body.value_or(QString());
}

QColor bubbleAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(alpha);
    return c;
}

} // namespace

// --- heading

InboxConversationHeading::InboxConversationHeading(const QString& text, QWidget* parent) : QWidget(parent)
{
    _label = noticeText(
        text, [](const AppTheme& t) { return t.textTheme.labelMedium.withColor(noticeSecondaryColour(t)); });
    _label->setWordWrap(false);
    _label->setAlignment(Qt::AlignCenter);
    auto rule = [] {
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: palette(mid); border: none;"));
        return line;
    };
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, px(Space::s), 0, px(Space::s));
    layout->setSpacing(px(Space::s));
    layout->addWidget(rule(), 1, Qt::AlignVCenter);
    layout->addWidget(_label, 0, Qt::AlignVCenter);
    layout->addWidget(rule(), 1, Qt::AlignVCenter);
}

void InboxConversationHeading::setText(const QString& text) { _label->setPlainText(text); }
QString InboxConversationHeading::text() const { return _label->fullText(); }

// --- bubble

QString InboxBubble::senderLine(const qm::api::InboxMessageDto& message, const QString& timeLabel)
{
    QString who = message.mine.value_or(false) ? QStringLiteral("You")
                                               : message.authorName.value_or(QStringLiteral("Someone"));
    if (!timeLabel.isEmpty()) who += QStringLiteral(" · ") + timeLabel;
    return who;
}

QString InboxBubble::memberSentence(const qm::api::InboxAboutDto& about)
{
    using R = qm::api::InboxAboutDtoRelationEnum;
    switch (about.relation) {
    case R::ASKED_FOR_IT:
        return QStringLiteral("About your request: ") + about.label;
    case R::ADDED_IT:
        return QStringLiteral("About ") + about.label + QStringLiteral(", which you added");
    case R::ASKED_TO_VERIFY:
        return QStringLiteral("About ") + about.label + QStringLiteral(", which you asked us to verify");
    }
    return about.label;
}

QString InboxBubble::statePill(const qm::api::InboxAboutDto& about)
{
    if (!about.state) return QString();
    using S = qm::api::InboxAboutDtoStateEnum;
    switch (*about.state) {
    case S::WAITING:
        return QStringLiteral("WAITING IN QUEUE");
    case S::LISTED:
        return QStringLiteral("NOW LISTED");
    case S::TURNED_DOWN:
        return QStringLiteral("TURNED DOWN");
    case S::GONE:
        return QStringLiteral("NO LONGER IN THE QUEUE");
    }
    return QString();
}

InboxBubble::InboxBubble(const qm::api::InboxMessageDto& message, bool teamView, QWidget* parent)
    : QWidget(parent), _teamView(teamView)
{
    setObjectName(QStringLiteral("inbox-bubble"));
    _about = noticeText(QString(), noticeBody());
    _about->setObjectName(QStringLiteral("inbox-about-tag"));
    _stateBox = new QWidget;
    _state = noticeText(QString(), noticeBody());
    _state->setObjectName(QStringLiteral("inbox-about-state"));
    _state->setWordWrap(false);
    auto* stateLayout = new QHBoxLayout(_stateBox);
    stateLayout->setContentsMargins(0, 0, 0, 0);
    stateLayout->addWidget(_state, 0);
    stateLayout->addStretch(1);
    _body = noticeText(QString(), noticeBody());
    _body->setObjectName(QStringLiteral("inbox-bubble-body"));
    _body->setSelectable(true);
    _sender = noticeText(QString(), noticeBody());
    _sender->setObjectName(QStringLiteral("inbox-bubble-sender"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kBubblePadH, kBubblePadV, kBubblePadH, kBubblePadV);
    layout->setSpacing(px(Space::xs));
    layout->addWidget(_about);
    layout->addWidget(_stateBox);
    layout->addWidget(_body);
    layout->addWidget(_sender);
    connect(&ThemeHost::instance(), &ThemeHost::themeChanged, this, [this] {
        applyColours();
        update();
    });
    show(message);
}

void InboxBubble::show(const qm::api::InboxMessageDto& message)
{
    _mine = message.mine.value_or(false);
    const QString time =
        message.sentAt ? TimeLabels::when(message.sentAt->toQDateTime(), Clock::instance().now()) : QString();
    _body->setPlainText(message.body.value_or(QString()));
    _sender->setPlainText(senderLine(message, time));
    if (message.about) {
        _about->setPlainText(_teamView ? QStringLiteral("About: ") + message.about->label
                                       : memberSentence(*message.about));
        const QString pill = _teamView ? statePill(*message.about) : QString();
        _state->setPlainText(pill);
        _about->setVisible(true);
        _stateBox->setVisible(!pill.isEmpty());
    } else {
        _about->setVisible(false);
        _stateBox->setVisible(false);
    }
    applyColours();
    update();
}

void InboxBubble::applyColours()
{
    const bool mine = _mine;
    auto textColour = [mine](const AppTheme& t) {
        return mine ? t.colorScheme.onPrimary : t.colorScheme.onSurface;
    };
    _body->setStyleOf(
        [textColour](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(textColour(t)); });
    _about->setStyleOf([textColour](const AppTheme& t) {
        return t.textTheme.labelSmall.withWeight(600).withColor(bubbleAlpha(textColour(t), 0.85));
    });
    _state->setStyleOf([textColour](const AppTheme& t) {
        return t.textTheme.labelSmall.withColor(bubbleAlpha(textColour(t), 0.85));
    });
    _state->setContentsMargins(6, 2, 6, 2);
    const AppTheme& theme = activeTheme();
    _state->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 4px; }") .arg(
        noticeDividerColour(theme).name()));
    _sender->setStyleOf([mine](const AppTheme& t) {
        return t.textTheme.labelSmall.withColor(mine ? bubbleAlpha(t.colorScheme.onPrimary, 0.8)
                                                     : noticeSecondaryColour(t));
    });
}

void InboxBubble::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = activeTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    // Rounded on three corners; the corner on the sender's side at the bottom is squarer.
    const qreal r = kBubbleRadius;
    const qreal bl = _mine ? r : kBubbleTail;
    const qreal br = _mine ? kBubbleTail : r;
    path.moveTo(box.left() + r, box.top());
    path.lineTo(box.right() - r, box.top());
    path.quadTo(box.right(), box.top(), box.right(), box.top() + r);
    path.lineTo(box.right(), box.bottom() - br);
    path.quadTo(box.right(), box.bottom(), box.right() - br, box.bottom());
    path.lineTo(box.left() + bl, box.bottom());
    path.quadTo(box.left(), box.bottom(), box.left(), box.bottom() - bl);
    path.lineTo(box.left(), box.top() + r);
    path.quadTo(box.left(), box.top(), box.left() + r, box.top());
    if (_mine) {
        p.fillPath(path, theme.colorScheme.primary);
    } else {
        const QColor fill = theme.card.color.isValid() ? theme.card.color : theme.colorScheme.surface;
        p.fillPath(path, fill);
        p.setPen(QPen(noticeDividerColour(theme), 1));
        p.drawPath(path);
    }
}

InboxBubbleRow::InboxBubbleRow(const qm::api::InboxMessageDto& message, bool teamView, QWidget* parent)
    : QWidget(parent), _bubble(new InboxBubble(message, teamView, this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int InboxBubbleRow::bubbleWidthFor(int width) const
{
    const int most = int(width * kBubbleShare);
    const QSize natural = _bubble->sizeHint();
    return std::max(1, std::min(most, natural.width()));
}

int InboxBubbleRow::heightForWidth(int width) const
{
    const int w = bubbleWidthFor(width);
    return _bubble->layout()->hasHeightForWidth() ? _bubble->layout()->totalHeightForWidth(w)
                                                  : _bubble->sizeHint().height();
}

QSize InboxBubbleRow::sizeHint() const
{
    const QSize natural = _bubble->sizeHint();
    return {natural.width(), heightForWidth(std::max(natural.width(), 200))};
}

QSize InboxBubbleRow::minimumSizeHint() const { return {60, 24}; }

void InboxBubbleRow::resizeEvent(QResizeEvent*)
{
    const int w = bubbleWidthFor(width());
    const int h = heightForWidth(width());
    const int x = _bubble->mine() ? width() - w : 0;
    _bubble->setGeometry(x, 0, w, h);
}

// --- the conversation part

InboxConversationPart::InboxConversationPart(std::shared_ptr<InboxConversation> conversation,
                                             const QString& emptyText, bool teamView, QWidget* parent)
    : QWidget(parent), _conversation(std::move(conversation))
{
    setObjectName(QStringLiteral("inbox-conversation"));
    InboxConversation* c = _conversation.get();
    std::weak_ptr<InboxConversation> weak = _conversation;

    auto* spinner = new QMSpinner(28, 3);
    spinner->setObjectName(QStringLiteral("inbox-conversation-loading"));
    bindVisible(spinner, [c] { return c->conversationLoading() && c->messages().empty(); });

    auto* error = noticeText(QString(), noticeSmallSecondary());
    error->setObjectName(QStringLiteral("inbox-conversation-error"));
    error->setAlignment(Qt::AlignHCenter);
    bindText(error, [c]() -> QString { return c->conversationError().value_or(QString()); });
    bindVisible(error, [c] { return c->conversationError().has_value(); });

    auto* earlier = new QMButton(
        QStringLiteral("Show earlier"),
                       [weak] {
                           if (auto conv = weak.lock()) conv->startLoadEarlier();
                       },
                       QMButtonVariant::text);
    earlier->setObjectName(QStringLiteral("inbox-show-earlier"));
    earlier->setCompact(true);
    bindVisible(earlier, [c] { return c->earliestPage() > 0 && !c->loadingEarlier(); });
    auto* earlierSpinner = new QMSpinner(18, 2.4);
    earlierSpinner->setObjectName(QStringLiteral("inbox-earlier-loading"));
    bindVisible(earlierSpinner, [c] { return c->earliestPage() > 0 && c->loadingEarlier(); });

    auto* empty = noticeText(emptyText, noticeSmallSecondary());
    empty->setObjectName(QStringLiteral("inbox-conversation-empty"));
    empty->setAlignment(Qt::AlignHCenter);
    bindVisible(empty, [c] {
        return c->messages().empty() && !c->conversationLoading() && !c->conversationError().has_value();
    });

    _bubbles = bindList(c->messages, ListRows<qm::api::InboxMessageDto>{
                                         .key = bubbleKey,
                                         .create = [teamView](const qm::api::InboxMessageDto& m) -> QWidget* {
                                             return new InboxBubbleRow(m, teamView);
                                         },
                                         .update =
                                             [](QWidget* row, const qm::api::InboxMessageDto& m) {
                                                 static_cast<InboxBubbleRow*>(row)->bubble()->show(m);
                                             },
                                     });
    _bubbles->setObjectName(QStringLiteral("inbox-bubbles"));
    _bubbles->rowLayout()->setSpacing(px(Space::s));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(Space::s));
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    layout->addWidget(error);
    layout->addWidget(earlier, 0, Qt::AlignHCenter);
    layout->addWidget(earlierSpinner, 0, Qt::AlignHCenter);
    layout->addWidget(empty);
    layout->addWidget(_bubbles);
}

// --- composer

InboxComposerField::InboxComposerField(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(6);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        clip();
        fit();
    });
    fit();
}

void InboxComposerField::clip()
{
    if (_clipping) return;
    const QString text = toPlainText();
    if (text.size() <= InboxConversation::maxMessageLength) return;
    _clipping = true;
    QString kept = text.left(InboxConversation::maxMessageLength);
    if (!kept.isEmpty() && kept.back().isHighSurrogate()) kept.chop(1);
    setPlainText(kept);
    moveCursor(QTextCursor::End);
    _clipping = false;
}

void InboxComposerField::fit()
{
    const QFontMetrics metrics(font());
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = std::clamp(lines, 1, kComposerMaxLines);
    const int margins = int(document()->documentMargin() * 2) + frameWidth() * 2;
    const int height = metrics.lineSpacing() * lines + margins + 2;
    if (height != this->height()) {
        setFixedHeight(height);
        updateGeometry();
    }
}

QSize InboxComposerField::sizeHint() const { return {200, height()}; }

void InboxComposerField::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ControlModifier)) {
        Q_EMIT sendRequested();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void InboxComposerField::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) fit();
}

InboxComposer::InboxComposer(std::shared_ptr<InboxConversation> conversation, const QString& hint,
                             std::optional<QString> note, const QString& fieldKey, const QString& sendKey,
                             QWidget* parent)
    : QWidget(parent), _conversation(std::move(conversation))
{
    setObjectName(QStringLiteral("inbox-composer"));
    InboxConversation* c = _conversation.get();
    _field = new InboxComposerField;
    _field->setObjectName(fieldKey);
    _field->setPlaceholderText(hint);
    _field->setPlainText(c->draft.peek());
    connect(_field, &QPlainTextEdit::textChanged, this,
            [this] { _conversation->draft.set(_field->toPlainText()); });
    connect(_field, &InboxComposerField::sendRequested, this, [this] { send(); });
    // The draft emptied by a successful post clears the field.
    c->draft.subscribe(c->lifetime(), [field = QPointer<InboxComposerField>(_field)](const QString& text) {
        if (field && text.isEmpty() && !field->toPlainText().isEmpty()) field->clear();
    });

    _send = new QMButton(
        QString(), [this] { send(); }, QMButtonVariant::primary);
    _send->setObjectName(sendKey);
    _send->setIconKind(QMIconKind::send);
    _send->setToolTip(QStringLiteral("Send"));
    _send->setAccessibleName(QStringLiteral("Send"));
    bindEnabled(_send, [c] { return c->canSend(); });
    bindProperty(_send, &QMButton::setBusy, [c] { return c->sending(); });

    _note = noticeText(note.value_or(QString()), noticeSmallSecondary());
    _note->setObjectName(fieldKey + QStringLiteral("-note"));
    _note->setVisible(note.has_value());

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::s));
    row->addWidget(_field, 1, Qt::AlignBottom);
    row->addWidget(_send, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(Space::l), px(Space::s), px(Space::l), px(Space::m));
    layout->setSpacing(px(Space::xs));
    layout->addLayout(row);
    layout->addWidget(_note);
}

void InboxComposer::setHint(const QString& hint) { _field->setPlaceholderText(hint); }

void InboxComposer::setNote(std::optional<QString> note)
{
    _note->setPlainText(note.value_or(QString()));
    _note->setVisible(note.has_value());
}

void InboxComposer::send()
{
    if (!_conversation->canSend()) return;
    _conversation->launch(_conversation->sendDraft());
}

} // namespace qm
