#include "app/features/tests/detail/widgets/detail_kit.h"

#include "app/core/screen/layout.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_spinner.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLayoutItem>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {

constexpr int kKitChipHeight = 32;
constexpr int kKitChipPadding = 14;
constexpr qreal kKitChipRadius = 8;
constexpr int kKitTickSize = 18;
constexpr int kKitTickRowHeight = 52;
constexpr int kKitRowPadding = 8;
constexpr int kKitFocusRingWidth = 2;
constexpr int kKitSelectedAlpha = 40;
constexpr Space kKitPageMargin = Space::l;
constexpr int kKitSpinnerSize = 32;
constexpr int kKitSpinnerStroke = 3;
constexpr int kKitEmptyMessageWidth = 320;

QColor kitSecondaryTextColor() { return QMTagColorsOf::secondaryText(activeTheme()); }

void kitDrawFocusRing(QPainter& p, const QRectF& rect, qreal radius)
{
    QPen pen(activeTheme().colorScheme.primary, kKitFocusRingWidth);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
}

} // namespace

DetailPageBody detailPageBody(QWidget* parent, const QString& name, const QString& errorMessage,
                              std::function<void()> retry, int maxContentWidth, int bottomInset,
                              const QList<QWidget*>& extraPages)
{
    DetailPageBody out;
    out.stack = new QStackedWidget(parent);
    auto* spinner =
        layout::Column{layout::Align{new QMSpinner(kKitSpinnerSize, kKitSpinnerStroke), Qt::AlignCenter}}
            .widget(out.stack);
    spinner->setObjectName(name + QStringLiteral("-spinner"));
    out.stack->addWidget(spinner);
    out.error =
        new QMEmptyState(errorMessage, QMIconKind::errorOutline, QStringLiteral("Retry"), std::move(retry));
    out.error->setObjectName(name + QStringLiteral("-error"));
    out.error->messageLabel()->setMinimumWidth(kKitEmptyMessageWidth);
    out.error->messageLabel()->setAlignment(Qt::AlignCenter);
    out.stack->addWidget(out.error);
    for (QWidget* extra : extraPages)
        out.stack->addWidget(extra);

    auto* scroll = new QScrollArea(out.stack);
    scroll->setObjectName(name + QStringLiteral("-body"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(px(kKitPageMargin), px(kKitPageMargin), px(kKitPageMargin),
                               px(kKitPageMargin) + bottomInset);
    out.content = new QWidget;
    out.content->setMaximumWidth(maxContentWidth);
    centre->addStretch(0);
    centre->addWidget(out.content, 1);
    centre->addStretch(0);
    scroll->setWidget(page);
    out.stack->addWidget(scroll);
    return out;
}

QMLabel* detailText(const QString& text, DetailText style, QWidget* parent)
{
    StyleOf styleOf;
    switch (style) {
    case DetailText::headline:
        styleOf = [](const AppTheme& t) { return t.textTheme.headlineSmall; };
        break;
    case DetailText::title:
        styleOf = [](const AppTheme& t) { return t.textTheme.titleMedium; };
        break;
    case DetailText::body:
        styleOf = bodyMediumStyle();
        break;
    case DetailText::bodyStrong:
        styleOf = [](const AppTheme& t) { return t.textTheme.bodyMedium.withWeight(QFont::DemiBold); };
        break;
    case DetailText::secondary:
        styleOf = secondaryTextStyle(bodyMediumStyle());
        break;
    case DetailText::small:
        styleOf = secondaryTextStyle([](const AppTheme& t) { return t.textTheme.bodySmall; });
        break;
    case DetailText::error:
        styleOf = [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.error); };
        break;
    case DetailText::caution:
        styleOf = [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(detailColors::amber); };
        break;
    }
    auto* label = new QMLabel(text, std::move(styleOf), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QWidget* detailSection(std::function<QWidget*()> make, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    autorun(holder, std::function<void()>([holder, layout, make] {
                while (QLayoutItem* item = layout->takeAt(0)) {
                    if (QWidget* old = item->widget()) {
                        old->hide();
                        old->deleteLater();
                    }
                    delete item;
                }
                QWidget* content = make();
                if (content) layout->addWidget(content);
                holder->setVisible(content != nullptr);
            }));
    return holder;
}

// --- DetailChip --------------------------------------------------------------------------------

DetailChip::DetailChip(const QString& label, QWidget* parent) : QAbstractButton(parent)
{
    setText(label);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    watchTheme(this);
}

QSize DetailChip::sizeHint() const
{
    const QFont font = activeTheme().textTheme.labelLarge.font();
    const int width = QFontMetrics(font).horizontalAdvance(text()) + 2 * kKitChipPadding;
    return {width, kKitChipHeight};
}

void DetailChip::paintEvent(QPaintEvent*)
{
    const AppTheme& t = activeTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = t.colorScheme.primary;
    fill.setAlpha(kKitSelectedAlpha);
    p.setPen(QPen(isChecked() ? t.colorScheme.primary : t.colorScheme.outlineVariant, 1));
    p.setBrush(isChecked() ? fill : QColor(Qt::transparent));
    p.drawRoundedRect(box, kKitChipRadius, kKitChipRadius);
    p.setFont(t.textTheme.labelLarge.font());
    p.setPen(isChecked() ? t.colorScheme.primary : t.colorScheme.onSurface);
    p.drawText(rect(), Qt::AlignCenter, text());
    if (_keyboardFocus && hasFocus()) kitDrawFocusRing(p, QRectF(rect()), kKitChipRadius);
}

void DetailChip::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
}

void DetailChip::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
}

// --- DetailTickRow -----------------------------------------------------------------------------

DetailTickRow::DetailTickRow(const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent), _subtitle(subtitle)
{
    setText(title);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    watchTheme(this);
}

QSize DetailTickRow::sizeHint() const { return {240, kKitTickRowHeight}; }

void DetailTickRow::paintEvent(QPaintEvent*)
{
    const AppTheme& t = activeTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tick(kKitRowPadding, (height() - kKitTickSize) / 2.0, kKitTickSize, kKitTickSize);
    p.setPen(QPen(isChecked() ? t.colorScheme.primary : t.colorScheme.outline, 2));
    p.setBrush(isChecked() ? t.colorScheme.primary : QColor(Qt::transparent));
    p.drawRoundedRect(tick.adjusted(1, 1, -1, -1), 3, 3);
    if (isChecked()) {
        QPainterPath mark;
        mark.moveTo(tick.left() + 4, tick.center().y());
        mark.lineTo(tick.left() + 7.5, tick.bottom() - 5);
        mark.lineTo(tick.right() - 4, tick.top() + 5);
        p.setPen(QPen(t.colorScheme.onPrimary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(mark);
    }
    const int textLeft = int(tick.right()) + px(Space::m);
    const QRect textArea(textLeft, 0, width() - textLeft - kKitRowPadding, height());
    const QFont titleFont = t.textTheme.bodyLarge.font();
    const QFont subFont = t.textTheme.bodySmall.font();
    const int titleHeight = QFontMetrics(titleFont).height();
    const int subHeight = QFontMetrics(subFont).height();
    const int top = (height() - titleHeight - subHeight) / 2;
    p.setFont(titleFont);
    p.setPen(t.colorScheme.onSurface);
    p.drawText(QRect(textArea.left(), top, textArea.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(titleFont).elidedText(text(), Qt::ElideRight, textArea.width()));
    p.setFont(subFont);
    p.setPen(kitSecondaryTextColor());
    p.drawText(QRect(textArea.left(), top + titleHeight, textArea.width(), subHeight),
               Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(subFont).elidedText(_subtitle, Qt::ElideRight, textArea.width()));
    if (_keyboardFocus && hasFocus()) kitDrawFocusRing(p, QRectF(rect()), 8);
}

void DetailTickRow::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
}

void DetailTickRow::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
}

// --- DetailRow ---------------------------------------------------------------------------------

DetailRow::DetailRow(const QString& title, const QString& subtitle, QWidget* trailing, QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    _title = detailText(title, DetailText::body);
    _subtitle = detailText(subtitle, DetailText::small);
    _subtitle->setVisible(!subtitle.isEmpty());
    auto* lines = layout::Column{_title, _subtitle}.spacing(Space::xxs).build();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, px(Space::xs), 0, px(Space::xs));
    row->setSpacing(px(Space::m));
    row->addLayout(lines, 1);
    if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
    watchTheme(this);
}

QSize DetailRow::sizeHint() const { return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint(); }

void DetailRow::paintEvent(QPaintEvent*)
{
    if (!(_keyboardFocus && hasFocus())) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    kitDrawFocusRing(p, QRectF(rect()), 8);
}

void DetailRow::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
}

void DetailRow::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
}

// --- DetailFlowLayout --------------------------------------------------------------------------

DetailFlowLayout::DetailFlowLayout(QWidget* parent, int spacing) : QLayout(parent), _gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

DetailFlowLayout::~DetailFlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void DetailFlowLayout::addItem(QLayoutItem* item) { _items.append(item); }

QLayoutItem* DetailFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem* DetailFlowLayout::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

int DetailFlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize DetailFlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : _items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

QSize DetailFlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : _items) {
        if (item->isEmpty()) continue;
        width += item->sizeHint().width() + (width ? _gap : 0);
        height = std::max(height, item->sizeHint().height());
    }
    return {width, height};
}

void DetailFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int DetailFlowLayout::arrange(const QRect& rect, bool place) const
{
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    for (QLayoutItem* item : _items) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        if (x > rect.x() && x + hint.width() > rect.right() + 1) {
            x = rect.x();
            y += lineHeight + _gap;
            lineHeight = 0;
        }
        if (place) item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + _gap;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y();
}

} // namespace qm
