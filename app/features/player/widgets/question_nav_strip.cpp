#include "app/features/player/widgets/question_nav_strip.h"

#include "app/features/player/question/player_texts.h"
#include "theme/app_colors.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace qm {

namespace {
constexpr qreal kPvStripFocusRingGap = 1.5;
constexpr qreal kPvStripFocusRingWidth = 2.0;
constexpr int kPvStripStripPadding = 2; // room for the current ring inside the strip
} // namespace

QuestionBadge::QuestionBadge(int number, QWidget* parent) : QAbstractButton(parent), _number(number)
{
    setObjectName(QStringLiteral("question-badge-") + QString::number(number));
    setFocusPolicy(Qt::StrongFocus);
    setCheckable(false);
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
    setText(QString::number(number));
    setAccessibleName(spokenLabel(_number, _status));
    watchTheme(this);
}

void QuestionBadge::setState(QuestionStatus status, bool current)
{
    if (_status == status && _current == current) return;
    _status = status;
    _current = current;
    setAccessibleName(spokenLabel(_number, _status));
    setAccessibleDescription(current ? QStringLiteral("selected") : QString());
    update();
}

QString QuestionBadge::spokenState(QuestionStatus status)
{
    switch (status) {
    case QuestionStatus::flagged:
        return QStringLiteral("flagged for review");
    case QuestionStatus::attempted:
        return QStringLiteral("answered");
    case QuestionStatus::unattempted:
        break;
    }
    return QStringLiteral("not answered");
}

QString QuestionBadge::spokenLabel(int number, QuestionStatus status)
{
    return QStringLiteral("Question ") + QString::number(number) + QStringLiteral(", ") + spokenState(status);
}

void QuestionBadge::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = activeTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill(Qt::transparent), ring, number;
    switch (_status) {
    case QuestionStatus::flagged:
        fill = withAlpha(playerColors::attention, flaggedFill);
        ring = QColor::fromRgba(playerColors::attention);
        number = cautionTextColor(theme.colorScheme.brightness);
        break;
    case QuestionStatus::attempted:
        fill = withAlpha(playerColors::done, answeredFill);
        ring = number = QColor::fromRgba(playerColors::done);
        break;
    case QuestionStatus::unattempted:
        ring = QColor::fromRgba(theme.isDark() ? colors::hairlineDark : colors::hairlineLight);
        number = theme.isDark() ? QColor(Qt::white) : QColor::fromRgba(colors::bodyTextLight);
        break;
    }
    if (_current) ring = QColor::fromRgba(playerColors::current);
    const qreal width = _current ? currentRing : plainRing;
    const QRectF circle = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    if (isDown()) fill = fill.alpha() ? fill.darker(110) : withAlpha(ring, 0.12);
    painter.setBrush(fill);
    painter.setPen(QPen(ring, width));
    painter.drawEllipse(circle);
    if (_keyboardFocus && hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(theme.colorScheme.primary, kPvStripFocusRingWidth));
        const qreal inset = width + kPvStripFocusRingGap + kPvStripFocusRingWidth / 2;
        painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
    TextStyle style = theme.textTheme.labelLarge.withWeight(_current ? currentWeight : plainWeight);
    painter.setFont(style.font(appTextScale()));
    painter.setPen(number);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void QuestionBadge::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
}

void QuestionBadge::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
}

void QuestionBadge::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        click();
        return;
    }
    // Arrow keys belong to the player (next and previous question), not to focus moves.
    if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right || e->key() == Qt::Key_Up ||
        e->key() == Qt::Key_Down) {
        e->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

QuestionNavStrip::QuestionNavStrip(Qt::Orientation axis, std::function<void(int)> goTo, QWidget* parent)
    : QScrollArea(parent), _axis(axis), _goTo(std::move(goTo))
{
    setObjectName(key);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    _content = new QWidget;
    _content->setAutoFillBackground(false);
    _row = axis == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(_content))
                                  : static_cast<QBoxLayout*>(new QVBoxLayout(_content));
    _row->setSpacing(badgeGap);
    _row->setContentsMargins(kPvStripStripPadding, kPvStripStripPadding, kPvStripStripPadding,
                             kPvStripStripPadding);
    _row->addStretch(1);
    setWidget(_content);
    if (axis == Qt::Horizontal) {
        setFixedHeight(horizontalHeight);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        setFixedWidth(verticalWidth);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    setFocusPolicy(Qt::NoFocus);
}

void QuestionNavStrip::wheelEvent(QWheelEvent* event)
{
    if (_axis != Qt::Horizontal) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // The horizontal bar takes either direction of the wheel as its own (its steps, its
    // inverted-wheel setting); the vertical bar of this strip never moves.
    QCoreApplication::sendEvent(horizontalScrollBar(), event);
}

void QuestionNavStrip::show(int count, int current, const std::function<QuestionStatus(int)>& statusAt)
{
    count = qMax(0, count);
    while (int(_badges.size()) > count) {
        delete _badges.back();
        _badges.pop_back();
    }
    while (int(_badges.size()) < count) {
        const int index = int(_badges.size());
        auto* badge = new QuestionBadge(index + 1, _content);
        connect(badge, &QAbstractButton::clicked, this, [this, index] {
            if (_goTo) _goTo(index);
        });
        _row->insertWidget(index, badge, 0, Qt::AlignCenter);
        _badges.push_back(badge);
    }
    for (int i = 0; i < count; ++i)
        _badges[std::size_t(i)]->setState(statusAt(i), i == current);
}

QuestionBadge* QuestionNavStrip::badge(int index) const
{
    if (index < 0 || index >= int(_badges.size())) return nullptr;
    return _badges[std::size_t(index)];
}

} // namespace qm
