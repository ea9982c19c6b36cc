#include "app/core/markdown/math_scroll_box.h"

#include "app/core/markdown/markdown_document.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace qm {

namespace {
constexpr qreal kMathBoxFocusRadius = 6;
constexpr qreal kMathBoxFocusWidth = 2;
} // namespace

MathScrollBox::MathScrollBox(math::MathFormula formula, QFont font, QColor colour, bool centred,
                             QWidget* parent)
    : QWidget(parent),
      _formula(std::move(formula)),
      _font(std::move(font)),
      _colour(std::move(colour)),
      _centred(centred)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(_formula.source());
    setAccessibleDescription(_formula.ok() ? QStringLiteral("Formula")
                                           : QStringLiteral("Formula that could not be shown"));
}

QFont MathScrollBox::errorFont() const
{
    QFont f = _font;
    f.setItalic(true);
    return f;
}

qreal MathScrollBox::naturalWidth() const
{
    if (_formula.ok()) return _formula.width();
    return QFontMetricsF(errorFont()).horizontalAdvance(_formula.source());
}

qreal MathScrollBox::contentAscent() const
{
    return _formula.ok() ? _formula.ascent() : QFontMetricsF(errorFont()).ascent();
}

qreal MathScrollBox::contentDescent() const
{
    return _formula.ok() ? _formula.descent() : QFontMetricsF(errorFont()).descent();
}

bool MathScrollBox::scrolls() const { return std::ceil(naturalWidth()) > width(); }

int MathScrollBox::offset() const { return scrolls() && _bar ? _bar->value() : 0; }

int MathScrollBox::heightForWidth(int width) const
{
    const int content = int(std::ceil(contentAscent() + contentDescent())) + 2 * paddingY;
    const bool wider = std::ceil(naturalWidth()) > width;
    return content + (wider ? barGap + barHeight : 0);
}

QSize MathScrollBox::sizeHint() const
{
    const int w = int(std::ceil(naturalWidth()));
    return {w, heightForWidth(w)};
}

QSize MathScrollBox::minimumSizeHint() const { return {0, heightForWidth(0)}; }

void MathScrollBox::updateBar()
{
    const int overflow = int(std::ceil(naturalWidth())) - width();
    if (overflow > 0) {
        if (!_bar) {
            // Made only for formulas that scroll.
            _bar = new QScrollBar(Qt::Horizontal, this);
            _bar->setFocusPolicy(Qt::NoFocus);
            connect(_bar, &QScrollBar::valueChanged, this, [this] { update(); });
        }
        _bar->setRange(0, overflow);
        _bar->setPageStep(width());
        _bar->setSingleStep(keyStep);
        _bar->setGeometry(0, height() - barHeight, width(), barHeight);
        _bar->show();
        setFocusPolicy(Qt::StrongFocus);
    } else {
        if (_bar) {
            _bar->setRange(0, 0);
            _bar->hide();
        }
        setFocusPolicy(Qt::NoFocus);
    }
}

void MathScrollBox::resizeEvent(QResizeEvent*) { updateBar(); }

void MathScrollBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal contentWidth = naturalWidth();
    qreal x = 0;
    if (scrolls() && _bar) {
        x = -_bar->value();
    } else if (_centred) {
        x = (width() - contentWidth) / 2;
    }
    const qreal baseline = paddingY + contentAscent();
    p.save();
    p.setClipRect(rect());
    if (_formula.ok()) {
        _formula.paint(&p, QPointF(x, baseline), _colour);
    } else {
        p.setFont(errorFont());
        p.setPen(QColor::fromRgba(MarkdownDocument::mathErrorColour));
        p.drawText(QPointF(x, baseline), _formula.source());
    }
    p.restore();
    if (_keyboardFocus && hasFocus()) {
        p.setPen(QPen(activeTheme().colorScheme.primary, kMathBoxFocusWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kMathBoxFocusRadius, kMathBoxFocusRadius);
    }
}

void MathScrollBox::wheelEvent(QWheelEvent* e)
{
    const int dx = e->angleDelta().x();
    if (!scrolls() || !_bar || dx == 0) {
        e->ignore(); // vertical movement scrolls the page
        return;
    }
    _bar->setValue(_bar->value() - dx / 2);
    e->accept();
}

void MathScrollBox::keyPressEvent(QKeyEvent* e)
{
    if (!scrolls() || !_bar) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_Left:
        _bar->setValue(_bar->value() - keyStep);
        break;
    case Qt::Key_Right:
        _bar->setValue(_bar->value() + keyStep);
        break;
    case Qt::Key_Home:
        _bar->setValue(0);
        break;
    case Qt::Key_End:
        _bar->setValue(_bar->maximum());
        break;
    default:
        return QWidget::keyPressEvent(e);
    }
    e->accept();
}

void MathScrollBox::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    update();
    QWidget::focusInEvent(e);
}

void MathScrollBox::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    update();
    QWidget::focusOutEvent(e);
}

} // namespace qm
