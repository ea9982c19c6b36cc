#include "app/features/tests/create/test_create_widgets.h"

#include "app/core/screen/layout.h"
#include "theme/app_colors.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qm {

namespace {

constexpr int kCreateChipPaddingH = 14;
constexpr int kCreateChipHeight = 32;
constexpr int kCreateChipTick = 18;
constexpr qreal kCreateDisabledOpacity = 0.45;
constexpr qreal kCreateFocusPen = 2;

bool createDark(const AppTheme& theme) { return theme.colorScheme.brightness == Brightness::dark; }

} // namespace

QColor createSecondaryColour(const AppTheme& theme)
{
    return QColor::fromRgba(createDark(theme) ? colors::secondaryTextDark : colors::secondaryTextLight);
}

QColor createErrorColour(const AppTheme& theme)
{
    return QColor::fromRgba(createDark(theme) ? colors::errorDark : colors::errorLight);
}

QMLabel* createText(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

StyleOf createBodyStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium; };
}

StyleOf createSmallSecondaryStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(createSecondaryColour(t)); };
}

StyleOf createErrorStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(createErrorColour(t)); };
}

StyleOf createHeadingStyle()
{
    return [](const AppTheme& t) {
        return t.textTheme.titleSmall.withColor(t.colorScheme.onSurfaceVariant).withWeight(QFont::DemiBold);
    };
}

StyleOf createTitleStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodyLarge.withWeight(QFont::Medium); };
}

QMLabel* createHeading(const QString& text, QWidget* parent)
{
    auto* heading = createText(text, createHeadingStyle(), parent);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    return heading;
}

// --- CreateChip ---

CreateChip::CreateChip(const QString& label, bool tick, QWidget* parent)
    : QAbstractButton(parent), _tick(tick)
{
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    watchTheme(this, [this] { updateGeometry(); });
}

QSize CreateChip::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int tick = (_tick && isChecked()) ? kCreateChipTick : 0;
    return {metrics.horizontalAdvance(text()) + 2 * kCreateChipPaddingH + tick, kCreateChipHeight};
}

void CreateChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = activeTheme();
    if (!isEnabled()) p.setOpacity(kCreateDisabledOpacity);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = box.height() / 2;
    p.setPen(isChecked() ? Qt::NoPen : QPen(theme.colorScheme.outline, 1));
    p.setBrush(isChecked() ? theme.colorScheme.primaryContainer : Qt::transparent);
    p.drawRoundedRect(box, radius, radius);
    const QColor ink = isChecked() ? theme.colorScheme.onPrimaryContainer : theme.colorScheme.onSurface;
    QRectF textBox = box;
    if (_tick && isChecked()) {
        const QRectF mark(box.left() + kCreateChipPaddingH - 4, box.center().y() - 6, 12, 12);
        QPainterPath check;
        check.moveTo(mark.left(), mark.center().y());
        check.lineTo(mark.left() + 4, mark.bottom() - 2);
        check.lineTo(mark.right(), mark.top() + 2);
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(check);
        textBox.setLeft(textBox.left() + kCreateChipTick);
    }
    p.setPen(ink);
    p.drawText(textBox, Qt::AlignCenter, text());
    if (_keyboardFocus && hasFocus()) {
        p.setOpacity(1);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(theme.colorScheme.primary, kCreateFocusPen));
        p.drawRoundedRect(box, radius, radius);
    }
}

void CreateChip::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
}

void CreateChip::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
}

void CreateChip::checkStateSet() { updateGeometry(); }

// --- QMSwitch ---

// --- CreateSwitchRow ---

CreateSwitchRow::CreateSwitchRow(const QString& title, std::optional<QString> subtitle, QWidget* parent)
    : QWidget(parent)
{
    auto* titleLabel = createText(title, createTitleStyle(), this);
    _subtitle = createText(subtitle.value_or(QString()), createSmallSecondaryStyle(), this);
    _subtitle->setVisible(subtitle && !subtitle->isEmpty());
    _switch = new QMSwitch(this);
    _switch->setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    using namespace layout;
    Row{Grow{Column{titleLabel, _subtitle}.spacing(Space::xxs).widget(), 1}, Align{_switch, Qt::AlignVCenter}}
        .spacing(Space::m)
        .margins(Space::none, Space::xs)
        .attachTo(this);
}

void CreateSwitchRow::setSubtitle(const QString& text)
{
    if (_subtitle->text() != text) _subtitle->setText(text);
    _subtitle->setVisible(!text.isEmpty());
}

void CreateSwitchRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && _switch->isEnabled() &&
        rect().contains(event->position().toPoint()))
        _switch->click();
    QWidget::mouseReleaseEvent(event);
}

// --- CreateWrap ---

CreateWrap::CreateWrap(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CreateWrap::add(QWidget* child)
{
    child->setParent(this);
    child->installEventFilter(this);
    _children.push_back(child);
    updateGeometry();
}

int CreateWrap::place(int width, bool apply) const
{
    const int gap = px(Space::s);
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QWidget* child : _children) {
        if (child->isHidden()) continue;
        const QSize hint = child->sizeHint();
        if (x > 0 && x + hint.width() > width) {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        if (apply) child->setGeometry(x, y, std::min(hint.width(), width), hint.height());
        x += hint.width() + gap;
        rowHeight = std::max(rowHeight, hint.height());
    }
    return y + rowHeight;
}

int CreateWrap::heightForWidth(int width) const { return place(width, false); }

QSize CreateWrap::sizeHint() const
{
    int width = 0;
    for (QWidget* child : _children)
        if (!child->isHidden()) width += child->sizeHint().width() + px(Space::s);
    return {width, place(std::max(width, 1), false)};
}

QSize CreateWrap::minimumSizeHint() const
{
    int width = 0;
    for (QWidget* child : _children)
        if (!child->isHidden()) width = std::max(width, child->sizeHint().width());
    return {width, heightForWidth(std::max(this->width(), width))};
}

void CreateWrap::resizeEvent(QResizeEvent*) { place(width(), true); }

bool CreateWrap::event(QEvent* e)
{
    if (e->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place(width(), true);
    }
    return QWidget::event(e);
}

} // namespace qm
