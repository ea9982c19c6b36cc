#include "app/features/notices/widgets/inbox_conversation_widgets.h"

#include "app/core/common/time_labels.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/chat_text_parts.h"
#include "app/core/shared_ui/notice_kit.h"
#include "app/features/notices/controllers/inbox_conversation.h"
#include "platform/state/clock.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_long_list.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_area.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace qm {

namespace {

constexpr int kBubblePadH = 12;
constexpr int kBubblePadV = 8;
constexpr qreal kBubbleRadius = 14;
constexpr qreal kBubbleTail = 4;
constexpr double kBubbleShare = 0.8;
constexpr int kComposerMaxLines = 5;

QString bubbleKey(const qm::api::InboxMessageDto& message) { return InboxConversation::keyOf(message); }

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
        watchTheme(line, [line] {
            line->setStyleSheet(QStringLiteral("background: %1; border: none;") .arg(
                noticeDividerColour(activeTheme()).name()));
        });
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

InboxBubble::InboxBubble(bool teamView, QWidget* parent) : QWidget(parent), _teamView(teamView)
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
    // The state's box: its border follows the theme's divider colour.
    _state->setContentsMargins(6, 2, 6, 2);
    auto boxState = [this] {
        _state->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 4px; }") .arg(
            noticeDividerColour(activeTheme()).name()));
    };
    boxState();
    connect(&ThemeHost::instance(), &ThemeHost::themeChanged, this, [this, boxState] {
        boxState();
        applyColours();
        update();
    });
    watchTheme(this, [this] { _naturalWidth = -1; });
    applyColours();
}

int InboxBubble::naturalWidth() const
{
    if (_naturalWidth >= 0) return _naturalWidth;
    int width = std::max(_body->naturalWidth(), _sender->naturalWidth());
    if (!_about->isHidden()) width = std::max(width, _about->naturalWidth());
    if (!_stateBox->isHidden()) width = std::max(width, _state->naturalWidth() + 2); // its border
    _naturalWidth = width + 2 * kBubblePadH;
    return _naturalWidth;
}

void InboxBubble::show(const qm::api::InboxMessageDto& message)
{
    _naturalWidth = -1;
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
    // Restyling is costly (fonts, palettes, a style sheet): only when the side changes.
    if (_colouredFor != _mine) applyColours();
    update();
}

void InboxBubble::applyColours()
{
    const bool mine = _mine;
    _colouredFor = mine;
    // The chat's bubble colours: onSurface reads on both sides.
    auto textColour = [](const AppTheme& t) { return t.colorScheme.onSurface; };
    _body->setStyleOf(
        [textColour](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(textColour(t)); });
    _about->setStyleOf([textColour](const AppTheme& t) {
        return t.textTheme.labelSmall.withWeight(600).withColor(bubbleAlpha(textColour(t), 0.85));
    });
    _state->setStyleOf([textColour](const AppTheme& t) {
        return t.textTheme.labelSmall.withColor(bubbleAlpha(textColour(t), 0.85));
    });
    _sender->setStyleOf([](const AppTheme& t) { return t.textTheme.labelSmall.withColor(noticeSecondaryColour(t)); });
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
    p.fillPath(path, chatcolors::bubble(theme, _mine));
}

// --- the conversation as a long list

namespace {

constexpr int kColumnMaxWidth = 760;
constexpr Space kColumnMargin = Space::l;
constexpr Space kBubbleGap = Space::s; // below each bubble
const QString kHeadKind = QStringLiteral("head");

// The column the conversation stands in: at most 760 wide, centred, clear of the edges.
QRect columnIn(int width)
{
    const int inner = std::max(1, width - 2 * px(kColumnMargin));
    const int column = std::min(kColumnMaxWidth, inner);
    return {(width - column) / 2, 0, column, 0};
}

// The head: the screen's header and the conversation's state, in the column.
class InboxConversationHead : public QWidget
{
public:
    explicit InboxConversationHead(std::function<void()> changed, QWidget* parent = nullptr)
        : QWidget(parent), _changed(std::move(changed))
    {
        setObjectName(QStringLiteral("inbox-conversation-head"));
        _holder = new QWidget(this);
        _holder->installEventFilter(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QWidget* holder() const { return _holder; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int column = columnIn(width).width();
        QLayout* layout = _holder->layout();
        const int inner = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(column)
                                                                : _holder->sizeHint().height();
        return px(kColumnMargin) + inner + px(kBubbleGap);
    }
    QSize sizeHint() const override { return {kColumnMaxWidth, heightForWidth(kColumnMaxWidth)}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QRect column = columnIn(width());
        _holder->setGeometry(column.x(), px(kColumnMargin), column.width(),
                             std::max(0, height() - px(kColumnMargin) - px(kBubbleGap)));
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // What changed inside while the head was out of sight never reached the layouts above
            // it (a hidden widget's layout does not pass a change on): every size they remember is
            // dropped as it comes back, once. Dropped at every measure instead, each drop would
            // post the holder a layout request, which measures the head again, without end.
            for (QWidget* inner : _holder->findChildren<QWidget*>())
                inner->updateGeometry();
            if (_changed) _changed();
        }
        return QWidget::event(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // What the head shows changed its size: the list measures it again.
        if (watched == _holder && event->type() == QEvent::LayoutRequest && _changed) _changed();
        return QWidget::eventFilter(watched, event);
    }

private:
    std::function<void()> _changed;
    QWidget* _holder;
};

// One row of the list: the head, or one message's bubble at its side of the column, at most 80 %
// of the column's width, with the gap below it.
class InboxListRow : public QWidget
{
public:
    explicit InboxListRow(bool teamView) : _teamView(teamView)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void showHead(QWidget* head)
    {
        if (_content == head) return;
        _content = head;
        head->setParent(this);
        head->show();
        place();
    }
    void showMessage(const qm::api::InboxMessageDto& message)
    {
        if (!_bubble) {
            _bubble = new InboxBubble(_teamView, this);
            _content = _bubble;
        }
        _bubble->show(message);
        place();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        if (!_content) return 1;
        if (!_bubble) return std::max(1, _content->heightForWidth(width));
        const int w = bubbleWidthFor(width);
        QLayout* layout = _bubble->layout();
        return (layout->hasHeightForWidth() ? layout->totalHeightForWidth(w) : _bubble->sizeHint().height()) +
               px(kBubbleGap);
    }
    QSize sizeHint() const override { return {kColumnMaxWidth, heightForWidth(kColumnMaxWidth)}; }
    QSize minimumSizeHint() const override { return {60, 1}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    int bubbleWidthFor(int width) const
    {
        const int most = int(columnIn(width).width() * kBubbleShare);
        return std::max(1, std::min(most, _bubble->naturalWidth()));
    }
    void place()
    {
        if (!_content) return;
        if (!_bubble) {
            _content->setGeometry(rect());
            return;
        }
        const QRect column = columnIn(width());
        const int w = bubbleWidthFor(width());
        const int h = std::max(1, height() - px(kBubbleGap));
        const int x = _bubble->mine() ? column.right() + 1 - w : column.left();
        _bubble->setGeometry(x, 0, w, h);
    }

    bool _teamView;
    QWidget* _content = nullptr;
    InboxBubble* _bubble = nullptr;
};

QMListItem messageItem(const qm::api::InboxMessageDto& message)
{
    const QString said =
        InboxBubble::senderLine(message, QString()) + QStringLiteral(": ") + message.body.value_or(QString());
    return {bubbleKey(message), QVariant::fromValue(message), said};
}

std::vector<QMListItem> messageItems(const std::vector<qm::api::InboxMessageDto>& messages, std::size_t from,
                                     std::size_t to)
{
    std::vector<QMListItem> items;
    items.reserve(to - from);
    for (std::size_t i = from; i < to; ++i)
        items.push_back(messageItem(messages[i]));
    return items;
}

} // namespace

// An id no message has: message ids never hold control characters.
const QString InboxConversationList::headId = QStringLiteral("\u0001head");

InboxConversationList::InboxConversationList(std::shared_ptr<InboxConversation> conversation,
                                             const QString& emptyText, bool teamView, Space gap,
                                             QWidget* parent)
    : QWidget(parent), _conversation(std::move(conversation))
{
    setObjectName(QStringLiteral("inbox-conversation"));
    InboxConversation* c = _conversation.get();
    std::weak_ptr<InboxConversation> weak = _conversation;

    // The head, kept by this widget until the list shows it.
    auto* head = new InboxConversationHead([this] { headChanged(); }, this);
    head->hide();
    _head = head;
    auto* column = new QVBoxLayout(head->holder());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(gap));
    _header = new QVBoxLayout;
    _header->setContentsMargins(0, 0, 0, 0);
    _header->setSpacing(px(gap));
    column->addLayout(_header);

    auto* spinner = new QMSpinner(28, 3);
    spinner->setObjectName(QStringLiteral("inbox-conversation-loading"));
    std::shared_ptr<Rx<bool>> shown = _stateShown;
    bindVisible(spinner,
                [c, shown] { return (*shown)() && c->conversationLoading() && c->messages().empty(); });

    auto* error = noticeText(QString(), noticeSmallSecondary());
    error->setObjectName(QStringLiteral("inbox-conversation-error"));
    error->setAlignment(Qt::AlignHCenter);
    bindText(error, [c]() -> QString { return c->conversationError().value_or(QString()); });
    bindVisible(error, [c, shown] { return (*shown)() && c->conversationError().has_value(); });

    auto* earlier = new QMButton(
        QStringLiteral("Show earlier"),
                       [weak] {
                           if (auto conv = weak.lock()) conv->startLoadEarlier();
                       },
                       QMButtonVariant::text);
    earlier->setObjectName(QStringLiteral("inbox-show-earlier"));
    earlier->setCompact(true);
    bindVisible(earlier, [c, shown] { return (*shown)() && c->earliestPage() > 0 && !c->loadingEarlier(); });
    auto* earlierSpinner = new QMSpinner(18, 2.4);
    earlierSpinner->setObjectName(QStringLiteral("inbox-earlier-loading"));
    bindVisible(earlierSpinner,
                [c, shown] { return (*shown)() && c->earliestPage() > 0 && c->loadingEarlier(); });

    auto* empty = noticeText(emptyText, noticeSmallSecondary());
    empty->setObjectName(QStringLiteral("inbox-conversation-empty"));
    empty->setAlignment(Qt::AlignHCenter);
    bindVisible(empty, [c, shown] {
        return (*shown)() && c->messages().empty() && !c->conversationLoading() &&
               !c->conversationError().has_value();
    });
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addWidget(error);
    column->addWidget(earlier, 0, Qt::AlignHCenter);
    column->addWidget(earlierSpinner, 0, Qt::AlignHCenter);
    column->addWidget(empty);

    QMLongListRows rows;
    rows.create = [teamView] { return new InboxListRow(teamView); };
    rows.bind = [this](QWidget* widget, const QMListItem& item) {
        auto* row = static_cast<InboxListRow*>(widget);
        if (item.id == headId)
            row->showHead(_head);
        else
            row->showMessage(item.value.value<qm::api::InboxMessageDto>());
    };
    rows.kind = [](const QMListItem& item) { return item.id == headId ? kHeadKind : QString(); };
    _list = new QMLongList(std::move(rows));
    _list->setObjectName(QStringLiteral("inbox-bubbles"));
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setFollowsEnd(true);
    auto* model = new QMLongListModel(_list);
    _list->setModel(model);
    model->setItems({{headId, QVariant(_headRevision), QString()}});
    // Enter on the head asks for earlier messages, as its button does.
    connect(_list, &QAbstractItemView::activated, this, [weak](const QModelIndex& index) {
        auto conv = weak.lock();
        if (conv && index.data(QMLongListModel::IdRole).toString() == headId) conv->startLoadEarlier();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_list);

    detail::bindObservable<InboxConversationList, std::vector<qm::api::InboxMessageDto>>(
        this, c->messages,
        [](InboxConversationList* list, const std::vector<qm::api::InboxMessageDto>& messages) {
            list->show(messages);
        });
}

void InboxConversationList::show(const std::vector<qm::api::InboxMessageDto>& messages)
{
    QMLongListModel* model = _list->listModel();
    // The rows after the head show the messages held before, in order.
    const std::size_t held = std::size_t(model->rowCount() - 1);
    const std::size_t now = messages.size();
    const auto sameFrom = [&](std::size_t from) {
        for (std::size_t i = 0; i < held; ++i) {
            const QVariant& shown = model->item(int(i) + 1).value;
            if (*static_cast<const qm::api::InboxMessageDto*>(shown.constData()) != messages[from + i])
                return false;
        }
        return true;
    };
    if (now >= held && sameFrom(0)) {
        // Newer messages after the held ones (or nothing new): the list follows the end in sight.
        // A conversation opens at its newest message.
        if (now > held) model->append(messageItems(messages, held, now));
        if (held == 0 && now > 0)
            _list->scrollToId(bubbleKey(messages.back()), QAbstractItemView::PositionAtBottom);
    } else if (now >= held && sameFrom(now - held)) {
        // Earlier messages before the held ones. While the head is at the top the first held message
        // would be pushed down: it stays where it is, and the head goes up out of sight.
        if (_list->topId() == headId) _list->holdRow(model->item(1).id);
        model->insert(1, messageItems(messages, 0, now - held));
    } else {
        // Anything else (a reload, a merge into the middle): the rows again; rows equal to before
        // keep their widgets and heights, and a list at its end stays at its end.
        const bool atEnd = _list->isAtEnd();
        std::vector<QMListItem> items;
        items.reserve(now + 1);
        items.push_back(model->item(0));
        for (const auto& message : messages)
            items.push_back(messageItem(message));
        model->setItems(std::move(items));
        if (atEnd && now > 0)
            _list->scrollToId(bubbleKey(messages.back()), QAbstractItemView::PositionAtBottom);
    }
}

void InboxConversationList::setStateShown(std::function<bool()> shown)
{
    autorun(this, [state = _stateShown, shown = std::move(shown)] { state->set(shown()); });
}

void InboxConversationList::headChanged()
{
    // Once per round, after the head's own layout has settled.
    if (_headChangePending) return;
    _headChangePending = true;
    QPointer<InboxConversationList> guard(this);
    QMetaObject::invokeMethod(
        this,
        [guard] {
            if (!guard) return;
            guard->_headChangePending = false;
            QMLongList* list = guard->_list;
            // Measuring posts layout requests of its own: a head whose height stayed is left alone.
            if (QWidget* row = list->rowWidget(headId)) {
                if (row->height() == row->heightForWidth(list->viewport()->width())) return;
            }
            list->listModel()->update({headId, QVariant(++guard->_headRevision), QString()});
        },
        Qt::QueuedConnection);
}

// --- composer

namespace {

// The composer's column: the conversation's own (columnIn), so the field and its button stand
// edge to edge with the bubbles above; it asks for no width beyond the column's margins.
class ComposerColumnLayout : public QVBoxLayout
{
public:
    using QVBoxLayout::QVBoxLayout;

    int heightForWidth(int width) const override { return QVBoxLayout::heightForWidth(inner(width)); }
    int minimumHeightForWidth(int width) const override
    {
        return QVBoxLayout::minimumHeightForWidth(inner(width));
    }
    QSize sizeHint() const override { return around(QVBoxLayout::sizeHint()); }
    QSize minimumSize() const override { return around(QVBoxLayout::minimumSize()); }
    void setGeometry(const QRect& rect) override
    {
        const QRect column = columnIn(rect.width());
        QVBoxLayout::setGeometry(QRect(rect.x() + column.x(), rect.y(), column.width(), rect.height()));
    }

private:
    static int inner(int width) { return columnIn(width).width(); }
    static QSize around(QSize size) { return {size.width() + 2 * px(kColumnMargin), size.height()}; }
};

} // namespace

InboxComposer::InboxComposer(std::shared_ptr<InboxConversation> conversation, const QString& hint,
                             std::optional<QString> note, const QString& fieldKey, const QString& sendKey,
                             QWidget* parent)
    : QWidget(parent), _conversation(std::move(conversation))
{
    setObjectName(QStringLiteral("inbox-composer"));
    InboxConversation* c = _conversation.get();
    _field = new QMTextArea(hint);
    _field->setLines(1, kComposerMaxLines);
    _field->editor()->setObjectName(fieldKey);
    _field->setText(c->draft.peek());
    connect(_field, &QMTextArea::textChanged, this, [this](const QString& text) {
        // Cut, not told: the service refuses a longer message (a surrogate pair is never split).
        if (text.size() > InboxConversation::maxMessageLength) {
            QString kept = text.left(InboxConversation::maxMessageLength);
            if (!kept.isEmpty() && kept.back().isHighSurrogate()) kept.chop(1);
            _field->setText(kept);
            _field->editor()->moveCursor(QTextCursor::End);
            return;
        }
        _conversation->draft.set(text);
    });
    connect(_field, &QMTextArea::submitted, this, [this] { send(); });
    // The draft emptied by a successful post clears the field.
    c->draft.subscribe(c->lifetime(), [field = QPointer<QMTextArea>(_field)](const QString& text) {
        if (field && text.isEmpty() && !field->text().isEmpty()) field->setText(QString());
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
    auto* layout = new ComposerColumnLayout(this);
    layout->setContentsMargins(0, px(Space::s), 0, px(Space::m));
    layout->setSpacing(px(Space::xs));
    layout->addLayout(row);
    layout->addWidget(_note);
}

void InboxComposer::setHint(const QString& hint) { _field->setLabel(hint); }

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
