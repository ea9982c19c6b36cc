#include "app/features/chat/widgets/message_tile.h"

#include "app/core/common/time_labels.h"
#include "app/core/people/person_avatar.h"
#include "app/core/people/person_name.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/chat/controllers/chat_controller.h"
#include "app/features/chat/widgets/chat_parts.h"
#include "app/features/chat/widgets/chat_sheets.h"
#include "app/features/chat/widgets/poll_card.h"
#include "app/features/chat/widgets/shared_question_card.h"
#include "mascot/reduced_motion.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "theme/theme_host.h"
#include "widgets/qm_label.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace qm {

Q_LOGGING_CATEGORY(lcChatTiles, "qm.chat.tiles", QtWarningMsg)

namespace {

constexpr int kRadius = 12;
constexpr int kPad = 10;
constexpr int kAvatarColumn = 40;
constexpr double kMaxShare = 0.8;

bool tileFlag(const std::optional<bool>& b) { return b.value_or(false); }

// A bubble: a rounded rectangle in a colour that follows the theme and the highlight.
class Bubble : public QWidget
{
public:
    Bubble(bool mine, std::function<bool()> highlighted, qreal fill = 1.0, bool failed = false)
        : _mine(mine), _highlighted(std::move(highlighted)), _fill(fill), _failed(failed)
    {
        setObjectName(QStringLiteral("messageBubble"));
        connect(&ThemeHost::instance(), &ThemeHost::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& t = activeTheme();
        QColor color = chatcolors::bubble(t, _mine);
        if (_highlighted && _highlighted()) {
            QColor over = t.colorScheme.primary;
            const qreal a = 0.2;
            color = QColor::fromRgbF(color.redF() * (1 - a) + over.redF() * a,
                                     color.greenF() * (1 - a) + over.greenF() * a,
                                     color.blueF() * (1 - a) + over.blueF() * a);
        }
        color.setAlphaF(_fill);
        p.setPen(_failed ? QPen(chatcolors::failureRed, 1) : Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }

private:
    bool _mine;
    std::function<bool()> _highlighted;
    qreal _fill;
    bool _failed;
};

class SelectableText : public QTextBrowser
{
public:
    SelectableText(QTextDocument* source, std::function<void()> onDone) : _onDone(std::move(onDone))
    {
        setObjectName(QStringLiteral("selectableMessage"));
        setDocument(source->clone(this));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setOpenLinks(false);
        viewport()->setAutoFillBackground(false);
        setStyleSheet(QStringLiteral("background: transparent;"));
        document()->setDocumentMargin(0);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        connect(this, &QTextEdit::selectionChanged, this, [this] {
            if (textCursor().hasSelection()) {
                _had = true;
            } else if (_had && _onDone) {
                auto done = _onDone;
                QTimer::singleShot(0, [done] { done(); });
            }
        });
        QTimer::singleShot(0, this, [this] {
            setFocus();
            selectAll();
        });
        // A read-only text keeps its selection when the focus goes: a press anywhere else in the
        // window (another message, the composer, the bar) clears it, and so ends the mode.
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            auto* pressed = static_cast<QWidget*>(watched);
            if (pressed != this && !isAncestorOf(pressed) && pressed->window() == window() &&
                textCursor().hasSelection()) {
                QTextCursor cursor = textCursor();
                cursor.clearSelection();
                setTextCursor(cursor);
            }
        }
        return QTextBrowser::eventFilter(watched, event);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        document()->setTextWidth(width);
        return int(std::ceil(document()->size().height())) + 2;
    }
    QSize sizeHint() const override { return {QTextBrowser::sizeHint().width(), heightForWidth(width())}; }

protected:
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        // The reduced text menu: copy and select all.
        QMenu* menu = createStandardContextMenu(e->pos());
        for (QAction* action : menu->actions()) {
            const QString text = action->text().remove(QLatin1Char('&')).toLower();
            if (!text.startsWith(QLatin1String("copy")) && !text.startsWith(QLatin1String("select all")) &&
                !action->isSeparator())
                menu->removeAction(action);
        }
        menu->exec(e->globalPos());
        delete menu;
    }

private:
    std::function<void()> _onDone;
    bool _had = false;
};

QLabel* footerText(const QString& text)
{
    auto* label = new QMLabel(
        text, [](const AppTheme& t) { return t.textTheme.labelSmall.withColor(chatcolors::secondary(t)); });
    label->setTextFormat(Qt::PlainText);
    return label;
}

void clearLayout(QLayout* layout)
{
    QLayoutItem* item;
    while ((item = layout->takeAt(0))) {
        if (QWidget* gone = item->widget()) {
            gone->hide();
            gone->deleteLater();
        }
        if (item->layout()) clearLayout(item->layout());
        delete item;
    }
}

} // namespace

// A message's local time on the 24-hour clock: "21:07", "09:05".
QString messageClock(const QDateTime& time) { return TimeLabels::pattern(time, QStringLiteral("HH:mm")); }

MessageTile::MessageTile(ChatController* controller, qm::api::MessageDto message, bool firstOfRun,
                         QWidget* parent)
    : QWidget(parent), _c(controller), _message(std::move(message))
{
    setObjectName(QStringLiteral("messageTile"));
    if (_message.id) setProperty("messageId", *_message.id);
    _mine = _c->isMine(_message);
    const bool deleted = tileFlag(_message.deleted);
    const bool direct = _c->isDirect();
    const std::optional<QString> id = _message.id;
    const bool selecting = id && _c->selectingText.peek() == id;

    QPointer<MessageTile> self(this);
    _bubble = new Bubble(_mine, [self] { return self && self->_highlighted; });
    auto* content = new QVBoxLayout(_bubble);
    content->setContentsMargins(kPad, 8, kPad, 6);
    content->setSpacing(2);
    if (!_mine && !direct) {
        auto* author = themedPersonName(PersonNameInput{
            .name = _message.authorName,
            .alias = _message.authorAlias,
            .fallback = QStringLiteral("Someone"), .maxLines = 1},
            [](const AppTheme& t) { return t.textTheme.labelMedium.withColor(t.colorScheme.onSurface); });
        author->setObjectName(QStringLiteral("messageAuthor"));
        content->addWidget(author);
    }
    if (tileFlag(_message.forwarded)) content->addWidget(forwardedLabel());
    if (_message.replyTo) {
        std::function<void()> tap;
        if (_message.replyTo->id) {
            QPointer<ChatController> c(_c);
            const QString target = *_message.replyTo->id;
            tap = [c, target] {
                if (c) c->launch(c->jumpToMessage(target));
            };
        }
        content->addWidget(new ReplyQuote(*_message.replyTo, tap, {}, std::nullopt));
    }
    const QString body = _message.body.value_or(QString());
    if (!deleted && _message.attachment) {
        content->addWidget(new MessagePicture(_c->channelId, *_message.attachment, _c->pictureService()));
        if (!body.isEmpty()) content->addSpacing(4);
    }
    if (!deleted && _message.sharedQuestion) {
        content->addWidget(new SharedQuestionCard(_c, _message));
        if (!body.isEmpty()) content->addSpacing(4);
    }
    const bool livePoll = _message.poll && !deleted;
    if (livePoll) content->addWidget(new PollCard(_c, _message));
    // A bubble of words is as wide as its words (up to its share of the row): the stretch in its
    // footer would otherwise make it grow as far as the row lets it. A poll, a picture or a shared
    // question keeps the width it asks for.
    if (!livePoll && (deleted || (!_message.attachment && !_message.sharedQuestion)))
        _bubble->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    if (deleted) {
        auto* removed = chatSmallLabel(QStringLiteral("Message removed"), true);
        removed->setObjectName(QStringLiteral("messageRemoved"));
        content->addWidget(removed);
    } else if (!livePoll && !(body.isEmpty() && (_message.attachment || _message.sharedQuestion))) {
        MessageBody::Names names;
        for (const auto& member : _message.mentioned.value_or(std::vector<qm::api::ChatMemberDto>{}))
            if (member.userId) names.emplace_back(*member.userId, member.name.value_or(QString()));
        QPointer<ChatController> c(_c);
        MessageBody::Options options;
        options.names = names;
        options.onLink = [c](QString address) {
            if (c) c->launch(c->openLink(address));
        };
        options.onPerson = [c](QString userId, QString name) {
            if (c) c->launch(c->messagePerson(userId, name));
        };
        auto* text = new MessageBody(body, options);
        if (selecting) {
            auto* selectable = new SelectableText(text->document(), [c] {
                if (c) c->endSelectText();
            });
            text->deleteLater();
            content->addWidget(selectable);
        } else {
            content->addWidget(text);
        }
    }
    auto* footer = new QHBoxLayout;
    footer->setSpacing(4);
    footer->addStretch();
    if (!deleted && _message.editedAt) footer->addWidget(footerText(QStringLiteral("Edited")));
    if (_message.createdAt) {
        auto* time = footerText(messageClock(_message.createdAt->toQDateTime()));
        time->setObjectName(QStringLiteral("messageTime"));
        footer->addWidget(time);
    }
    if (_mine && !deleted && _message.receipt)
        footer->addWidget(new ReceiptTicks(_c->shownReceipt(*_message.receipt)));
    if (_c->isVisibleToStaff(_message)) {
        footer->addWidget(new ChatIconView(ChatIcon::eye, 12, chatcolors::secondary));
        footer->addWidget(footerText(QStringLiteral("Tutors can see this")));
    }
    content->addLayout(footer);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    if (_mine) row->addStretch();
    if (!_mine && !direct && _c->avatarsOn) {
        _avatarColumn = new QWidget;
        _avatarColumn->setFixedWidth(kAvatarColumn);
        auto* column = new QVBoxLayout(_avatarColumn);
        column->setContentsMargins(0, 0, 8, 0);
        if (firstOfRun) {
            auto* avatar = new PersonAvatar(
                PersonAvatarInput{.name = _message.authorName, .avatar = _message.authorAvatar, .size = 32});
            avatar->setObjectName(QStringLiteral("messageAvatar"));
            column->addWidget(avatar);
        }
        column->addStretch();
        row->addWidget(_avatarColumn, 0, Qt::AlignTop);
    }
    row->addWidget(_bubble);
    if (!_mine) row->addStretch();

    autorun(this, [this] {
        const auto& id = _message.id;
        const bool lit = id && (_c->menuFor.value() == id || _c->flashing.value() == id);
        if (lit != _highlighted) {
            _highlighted = lit;
            _bubble->update();
        }
    });
    _longPress = new QTimer(this);
    _longPress->setSingleShot(true);
    _longPress->setInterval(kChatLongPressMs);
    connect(_longPress, &QTimer::timeout, this, [this] {
        _pressAt.reset();
        openMenu();
    });
    _return = new QVariantAnimation(this);
    _return->setDuration(kSwipeReturnMs);
    _return->setEasingCurve(swipeReturnCurve());
    connect(_return, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setTravel(value.toReal()); });
    placeBubble();
}

bool MessageTile::interactive() const
{
    return !tileFlag(_message.deleted) && _message.id && _c->selectingText.peek() != _message.id;
}

void MessageTile::placeBubble()
{
    const int available = std::max(120, width() - 24 - (_avatarColumn ? kAvatarColumn : 0));
    _bubble->setMaximumWidth(int(std::max(160.0, (width() > 0 ? width() : 800) * kMaxShare)));
    Q_UNUSED(available);
    layout()->setContentsMargins(12 + int(_travel), 0, 12, 0);
}

int MessageTile::heightForWidth(int width) const
{
    const int bubbleWidth = int(std::max(160.0, width * kMaxShare));
    const_cast<MessageTile*>(this)->_bubble->setMaximumWidth(bubbleWidth);
    return layout()->totalHeightForWidth(width);
}

void MessageTile::openMenu()
{
    if (!interactive()) return;
    // The menu stands over the bubble: without an overlay layer over this window there is
    // nowhere to show it.
    OverlayLayer* layer = OverlayLayer::current();
    QWidget* host = layer ? layer->host() : nullptr;
    if (!host || host->window() != window()) return;
    const QRect bubble(host->mapFromGlobal(_bubble->mapToGlobal(QPoint(0, 0))), _bubble->size());
    detach(runMessageMenu(_c, _message, bubble), lcChatTiles(), QStringLiteral("run a message's menu"));
}

void MessageTile::setTravel(qreal travel)
{
    _travel = travel;
    placeBubble();
    update();
}

void MessageTile::dragBy(qreal dx)
{
    if (!interactive()) return;
    // A new drag takes the bubble where the last one's return left it.
    _return->stop();
    _travel = std::clamp(_travel + dx, 0.0, qreal(kSwipeMax));
    if (_travel >= kSwipeArm && !_armed) {
        _armed = true;
        QApplication::beep(); // the selection click
    } else if (_travel < kSwipeArm) {
        _armed = false;
    }
    placeBubble();
    update();
}

void MessageTile::endDrag()
{
    if (_travel >= kSwipeArm && interactive()) _c->startReply(_message);
    _armed = false;
    if (_travel <= 0) return;
    // The bubble runs back into place, at once under reduced motion or off screen.
    if (resolveReducedMotion(std::nullopt) || !isVisible()) {
        _return->stop();
        setTravel(0);
        return;
    }
    _return->stop();
    _return->setStartValue(_travel);
    _return->setEndValue(0.0);
    _return->start();
}

QEasingCurve MessageTile::swipeReturnCurve()
{
    // Ease-out: fast at first, settling into place (the cubic Bézier 0, 0, 0.58, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

void MessageTile::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && _bubble->geometry().contains(e->position().toPoint())) {
        _pressAt = e->position();
        _dragging = false;
        if (interactive()) _longPress->start();
    }
    QWidget::mousePressEvent(e);
}

void MessageTile::mouseMoveEvent(QMouseEvent* e)
{
    if (_pressAt) {
        const QPointF delta = e->position() - *_pressAt;
        if (!_dragging && std::abs(delta.x()) > 8) {
            _dragging = true;
            _longPress->stop();
        }
        if (_dragging) {
            dragBy(delta.x() - _travel);
        }
    }
    QWidget::mouseMoveEvent(e);
}

void MessageTile::mouseReleaseEvent(QMouseEvent* e)
{
    _longPress->stop();
    if (_dragging) endDrag();
    _dragging = false;
    _pressAt.reset();
    QWidget::mouseReleaseEvent(e);
}

void MessageTile::contextMenuEvent(QContextMenuEvent* e)
{
    if (_bubble->geometry().contains(e->pos())) openMenu();
}

void MessageTile::paintEvent(QPaintEvent*)
{
    if (_travel <= 0) return;
    QPainter p(this);
    QColor color = activeTheme().colorScheme.primary;
    color.setAlphaF(std::clamp(_travel / kSwipeArm, 0.0, 1.0));
    paintChatIcon(p, ChatIcon::reply, QRectF(12 + _travel - 32, height() / 2.0 - 10, 20, 20), color);
}

QCoro::Task<> runMessageMenu(QPointer<ChatController> c, qm::api::MessageDto message, QRect bubble)
{
    if (!c || !message.id) co_return;
    c->menuFor.set(message.id);
    std::vector<MenuEntry> entries;
    for (const MessageAction action : c->actionsFor(message)) {
        MenuEntry entry;
        entry.action = int(action);
        switch (action) {
        case MessageAction::copy:
            entry.label = QStringLiteral("Copy");
            break;
        case MessageAction::reply:
            entry.label = QStringLiteral("Reply");
            break;
        case MessageAction::edit:
            entry.label = QStringLiteral("Edit");
            break;
        case MessageAction::forward:
            entry.label = QStringLiteral("Forward");
            break;
        case MessageAction::selectText:
            entry.label = QStringLiteral("Select text");
            break;
        case MessageAction::remove:
            entry.label = QStringLiteral("Delete");
            entry.dangerous = true;
            break;
        case MessageAction::report:
            entry.label = QStringLiteral("Report");
            break;
        case MessageAction::reportName:
            entry.label = QStringLiteral("Report name");
            break;
        case MessageAction::block:
            entry.label =
                QStringLiteral("Block ") + message.authorName.value_or(QStringLiteral("this person"));
            break;
        }
        entries.push_back(entry);
    }
    const auto chosen = co_await showMessageMenu(entries, bubble);
    if (!c) co_return;
    c->menuFor.set(std::nullopt);
    if (!chosen) co_return;
    const QString author = message.authorName.value_or(QStringLiteral("this person"));
    switch (MessageAction(*chosen)) {
    case MessageAction::copy:
        c->launch(c->copyMessage(message));
        break;
    case MessageAction::reply:
        c->startReply(message);
        break;
    case MessageAction::edit:
        c->startEdit(message);
        break;
    case MessageAction::forward:
        c->launch(c->chooseAndForward(message, [](std::vector<qm::api::ChannelSummaryDto> targets) {
            return showForwardSheet(std::move(targets));
        }));
        break;
    case MessageAction::selectText:
        c->selectText(message);
        break;
    case MessageAction::remove: {
        auto ask = showConfirmDialog(ConfirmDialogRequest::destructiveAction(
            QStringLiteral("Delete this message?"), QStringLiteral("Everyone here will see that a message was removed."),
            QStringLiteral("Delete"), QMIconKind::deleteOutline));
        const auto sure = co_await std::move(ask);
        if (c && sure && *sure) c->launch(c->deleteMessage(message));
        break;
    }
    case MessageAction::report: {
        const auto choice = co_await showReportReasonSheet(QStringLiteral("Report this message"));
        if (c && choice) c->launch(c->report(message, choice->reason, choice->note));
        break;
    }
    case MessageAction::reportName: {
        const auto choice =
            co_await showReportReasonSheet(QStringLiteral("Report ") + author + QStringLiteral("'s name"));
        if (c && choice) c->launch(c->reportName(message, choice->reason, choice->note));
        break;
    }
    case MessageAction::block:
        c->launch(c->blockAuthor(message));
        break;
    }
}

// ---- an unsent row

PendingTile::PendingTile(ChatController* controller, OutboxMessage row, QWidget* parent)
    : QWidget(parent), _c(controller), _row(std::move(row))
{
    setObjectName(QStringLiteral("pendingTile"));
    const bool failedNow = failed();
    const auto held = _c->heldReason(_row);
    const auto quote = _c->localQuote(_row.replyToId);
    _bubble = new Bubble(true, {}, 0.6, failedNow);
    auto* content = new QVBoxLayout(_bubble);
    content->setContentsMargins(kPad, 8, kPad, 6);
    content->setSpacing(2);
    if (_row.forwarded) content->addWidget(forwardedLabel());
    if (quote) content->addWidget(new ReplyQuote(*quote, {}, {}, std::nullopt));
    content->addWidget(new MessageBody(_row.body, MessageBody::Options{}));
    if (held) {
        auto* reason = new QMLabel(
            *held, [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(chatcolors::failureRed); });
        reason->setObjectName(QStringLiteral("held-reason"));
        reason->setTextFormat(Qt::PlainText);
        reason->setWordWrap(true);
        content->addWidget(reason);
    }
    auto* status = new QHBoxLayout;
    status->addStretch();
    QWidget* icon =
        failedNow ? static_cast<QWidget*>(new QMIconView(
                        QMIconKind::errorOutline, 14, [](const AppTheme&) { return chatcolors::failureRed; }))
                  : new QMIconView(QMIconKind::clock, 14, chatcolors::secondary);
    icon->setObjectName(QStringLiteral("pendingStatus"));
    icon->setAccessibleName(failedNow ? QStringLiteral("Not sent. Tap to try again")
                                      : QStringLiteral("Waiting to send"));
    status->addWidget(icon);
    content->addLayout(status);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(12, 0, 12, 0);
    line->addStretch();
    _bubble->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred); // as wide as its words
    line->addWidget(_bubble);
    if (failedNow) setCursor(Qt::PointingHandCursor);
}

int PendingTile::heightForWidth(int width) const
{
    const_cast<PendingTile*>(this)->_bubble->setMaximumWidth(int(std::max(160.0, width * kMaxShare)));
    return layout()->totalHeightForWidth(width);
}

void PendingTile::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && failed()) _c->launch(_c->retryPending(_row));
    QWidget::mouseReleaseEvent(e);
}

void PendingTile::contextMenuEvent(QContextMenuEvent*)
{
    QPointer<ChatController> c(_c);
    const OutboxMessage row = _row;
    detach(
        [](QPointer<ChatController> controller, OutboxMessage r) -> QCoro::Task<> {
            auto ask = showConfirmDialog(ConfirmDialogRequest::destructiveAction(
                QStringLiteral("Discard this message?"),
                QStringLiteral("It has not been sent. Discarding removes it for good."), QStringLiteral("Discard"),
                QMIconKind::deleteOutline, QStringLiteral("Keep")));
            const auto sure = co_await std::move(ask);
            if (controller && sure && *sure) controller->launch(controller->discardPending(r));
        }(c, row),
        lcChatTiles(), QStringLiteral("discard an unsent message"));
}

void PendingTile::paintEvent(QPaintEvent*) {}

} // namespace qm
