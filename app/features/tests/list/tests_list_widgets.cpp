#include "app/features/tests/list/tests_list_widgets.h"

#include "app/core/screen/layout.h"
#include "app/core/test_review/daily_tests.h"
#include "app/features/tests/list/tests_list_controller.h"
#include "theme/app_theme.h"
#include "theme/qm_tag_colors.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QtMath>

namespace qm {

namespace {

// Sizes in logical pixels.
constexpr qreal kBadgePadH = 8;
constexpr qreal kBadgePadV = 3;
constexpr qreal kBadgeIconSize = 14;
constexpr qreal kBadgeIconGap = 4;
constexpr qreal kBadgeFontSize = 11;
constexpr qreal kPillFontSize = 10;
constexpr qreal kPillHeight = 16;
constexpr qreal kPillMinWidth = 16;
constexpr qreal kPillPadH = 4;
constexpr qreal kPillOutside = 4; // past the glyph's top-right corner
constexpr qreal kGlyphSize = 24;

QColor tlAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace

// ---- TestsBadge

TestsBadge::Look TestsBadge::amber()
{
    Look look;
    // The words in the caution text colour (readable on the page), the wash and border amber.
    look.text = [](const AppTheme& theme) { return cautionTextColor(theme.colorScheme.brightness); };
    look.fill = [](const AppTheme&) { return tlAlpha(QColor::fromRgba(amberColor), tintAlpha); };
    look.border = [](const AppTheme&) { return QColor::fromRgba(amberColor); };
    return look;
}

TestsBadge::Look TestsBadge::active()
{
    Look look;
    look.text = [](const AppTheme&) { return QColor::fromRgba(green); };
    look.fill = [](const AppTheme&) { return tlAlpha(QColor::fromRgba(green), tintAlpha); };
    look.border = look.text;
    return look;
}

TestsBadge::Look TestsBadge::tag()
{
    Look look;
    look.text = [](const AppTheme& theme) { return QMTagColorsOf::tag(theme).text; };
    look.fill = [](const AppTheme& theme) { return QMTagColorsOf::tag(theme).background; };
    look.border = [](const AppTheme& theme) { return QMTagColorsOf::tag(theme).border; };
    return look;
}

TestsBadge::Look TestsBadge::group()
{
    Look look;
    look.text = [](const AppTheme& theme) { return accentColor(theme); };
    look.fill = [](const AppTheme& theme) { return tlAlpha(theme.colorScheme.primary, tintAlpha); };
    look.radius = 999; // a pill
    look.weight = 600;
    look.icon = QMIconKind::group;
    return look;
}

TestsBadge::Look TestsBadge::dailyState(const QString& lifecycle)
{
    Look look;
    look.text = [lifecycle](const AppTheme& theme) {
        if (lifecycle == DailyState::enabled) return QColor::fromRgba(green);
        if (lifecycle == DailyState::completed) return theme.colorScheme.primary;
        if (lifecycle == DailyState::closed) return cautionTextColor(theme.colorScheme.brightness);
        return QMTagColorsOf::secondaryText(theme);
    };
    const auto text = look.text;
    look.fill = [text](const AppTheme& theme) { return tlAlpha(text(theme), tintAlpha); };
    look.border = text;
    look.radius = 8;
    look.weight = 600;
    return look;
}

TestsBadge::TestsBadge(const QString& text, Look look, QWidget* parent)
    : QWidget(parent), _text(text), _look(std::move(look))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    watchTheme(this);
}

QFont TestsBadge::font() const
{
    TextStyle style;
    style.size = kBadgeFontSize;
    style.weight = _look.weight;
    return scaledFont(style);
}

QSize TestsBadge::sizeHint() const
{
    const QFontMetricsF metrics(font());
    qreal width = metrics.horizontalAdvance(_text) + 2 * kBadgePadH;
    if (_look.icon) width += kBadgeIconSize + kBadgeIconGap;
    const qreal height = std::max(metrics.height(), _look.icon ? kBadgeIconSize : 0.0) + 2 * kBadgePadV;
    return QSize(qCeil(width), qCeil(height));
}

void TestsBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = activeTheme();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min(_look.radius, box.height() / 2);
    painter.setPen(_look.border ? QPen(_look.border(theme), 1) : QPen(Qt::NoPen));
    painter.setBrush(_look.fill(theme));
    painter.drawRoundedRect(box, radius, radius);
    qreal x = kBadgePadH;
    const QColor text = _look.text(theme);
    if (_look.icon) {
        paintIcon(painter, *_look.icon,
                  QRectF(x, (height() - kBadgeIconSize) / 2, kBadgeIconSize, kBadgeIconSize), text);
        x += kBadgeIconSize + kBadgeIconGap;
    }
    painter.setFont(font());
    painter.setPen(text);
    painter.drawText(QRectF(x, 0, width() - x - kBadgePadH + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     _text);
}

// ---- DisputesAction

DisputesAction::DisputesAction(std::function<void()> onPressed, QWidget* parent)
    : QMIconButton(QMIconKind::gavel, TestsListController::disputesTooltip(0), parent)
{
    setObjectName(QStringLiteral("tests-disputes"));
    if (onPressed) connect(this, &QAbstractButton::clicked, this, [onPressed] { onPressed(); });
}

void DisputesAction::setCount(qint64 count)
{
    _count = count;
    const QString tip = TestsListController::disputesTooltip(count);
    setToolTip(tip);
    setAccessibleName(tip);
    update();
}

QString DisputesAction::pillText() const
{
    return TestsListController::disputesPill(_count).value_or(QString());
}

void DisputesAction::paintEvent(QPaintEvent* event)
{
    QMIconButton::paintEvent(event);
    const QString pill = pillText();
    if (pill.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    TextStyle style;
    style.size = kPillFontSize;
    style.weight = 700;
    const QFont font = style.font(1.0); // the pill keeps its size under the text scale
    const QFontMetricsF metrics(font);
    const qreal w = std::max(kPillMinWidth, metrics.horizontalAdvance(pill) + 2 * kPillPadH);
    const QRectF glyph((width() - kGlyphSize) / 2, (height() - kGlyphSize) / 2, kGlyphSize, kGlyphSize);
    const qreal right = std::min(qreal(width()), glyph.right() + kPillOutside);
    const qreal top = std::max(0.0, glyph.top() - kPillOutside);
    const QRectF box(right - w, top, w, kPillHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(TestsBadge::amberColor));
    painter.drawRoundedRect(box, kPillHeight / 2, kPillHeight / 2);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, pill);
}

// ---- ElidedLabel

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text)
{
    _full = text;
    setToolTip(text);
    updateGeometry();
    refit();
}

QSize ElidedLabel::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(_full) + 2, QLabel::sizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const { return QSize(0, QLabel::minimumSizeHint().height()); }

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) refit();
}

void ElidedLabel::refit()
{
    const QString shown = fontMetrics().elidedText(_full, Qt::ElideRight, std::max(0, width()));
    if (text() != shown) setText(shown);
}

// ---- Drop-downs

} // namespace qm
