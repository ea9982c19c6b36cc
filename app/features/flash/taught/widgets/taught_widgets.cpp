#include "app/features/flash/taught/widgets/taught_widgets.h"

#include "app/core/screen/layout.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kTaughtBoxSize = 20;
constexpr int kTaughtDenseBoxSize = 18;
constexpr int kTaughtLineIcon = 16;
constexpr int kTaughtRowRadius = 8;

} // namespace

QColor taughtAmber(const AppTheme& theme)
{
    return theme.isDark() ? QColor(0xF2, 0xC1, 0x4E) : QColor(0x7A, 0x56, 0x00);
}

QColor taughtGreen(const AppTheme& theme)
{
    return theme.isDark() ? QColor(0x5F, 0xD4, 0x9A) : QColor(0x12, 0x66, 0x3C);
}

QColor taughtSecondary(const AppTheme& theme) { return QMTagColorsOf::secondaryText(theme); }

QMLabel* taughtText(const QString& text, TaughtText style, QWidget* parent)
{
    StyleOf of;
    switch (style) {
    case TaughtText::title:
        of = [](const AppTheme& t) { return t.textTheme.titleLarge; };
        break;
    case TaughtText::body:
        of = [](const AppTheme& t) { return t.textTheme.bodyMedium; };
        break;
    case TaughtText::bodyStrong:
        of = [](const AppTheme& t) { return t.textTheme.bodyMedium.withWeight(600); };
        break;
    case TaughtText::small:
        of = [](const AppTheme& t) { return t.textTheme.bodySmall; };
        break;
    case TaughtText::smallSecondary:
        of = [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(taughtSecondary(t)); };
        break;
    case TaughtText::caption:
        of = [](const AppTheme& t) {
            return t.textTheme.labelSmall.withColor(taughtSecondary(t)).withWeight(600);
        };
        break;
    }
    auto* label = new QMLabel(text, std::move(of), parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* taughtIconLine(QMIconKind icon, const QString& text, QWidget* parent)
{
    auto* view = new QMIconView(icon, kTaughtLineIcon, QMIconView::ThemeColor(&taughtSecondary));
    auto* label = taughtText(text, TaughtText::smallSecondary);
    auto* row =
        layout::Row{layout::Align{view, Qt::AlignTop}, layout::Grow{label}}.spacing(Space::s).widget(parent);
    return row;
}

namespace {

class TaughtDividerLine : public QWidget
{
public:
    explicit TaughtDividerLine(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), activeTheme().colorScheme.outlineVariant);
    }
};

} // namespace

QWidget* taughtDivider(QWidget* parent) { return new TaughtDividerLine(parent); }

// --- TaughtElidedLabel --------------------------------------------------------------------------

TaughtElidedLabel::TaughtElidedLabel(const QString& text, StyleOf style, QWidget* parent)
    : QMLabel(text, std::move(style), parent), _full(text)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setToolTip(text);
}

void TaughtElidedLabel::setFullText(const QString& text)
{
    _full = text;
    setToolTip(text);
    elide();
}

QSize TaughtElidedLabel::minimumSizeHint() const { return {0, QMLabel::minimumSizeHint().height()}; }

void TaughtElidedLabel::resizeEvent(QResizeEvent* event)
{
    QMLabel::resizeEvent(event);
    elide();
}

void TaughtElidedLabel::changeEvent(QEvent* event)
{
    QMLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) elide();
}

void TaughtElidedLabel::elide()
{
    const QString shown = fontMetrics().elidedText(_full, Qt::ElideRight, qMax(0, width()));
    if (text() != shown) setText(shown);
}

// --- TaughtTickRow ------------------------------------------------------------------------------

class TaughtTickBox : public QWidget
{
public:
    TaughtTickBox(TaughtTickRow* row, int size) : QWidget(row), _row(row), _size(size)
    {
        setFixedSize(size, size);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = activeTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = _row->_ticked;
        QColor frame = on ? t.colorScheme.primary : t.colorScheme.outline;
        if (!_row->isEnabled()) frame.setAlphaF(0.45);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(frame, 2));
        p.setBrush(on ? frame : QColor(Qt::transparent));
        p.drawRoundedRect(box, 3, 3);
        if (on) {
            QPainterPath mark;
            mark.moveTo(box.left() + box.width() * 0.22, box.center().y());
            mark.lineTo(box.left() + box.width() * 0.42, box.bottom() - box.height() * 0.26);
            mark.lineTo(box.right() - box.width() * 0.2, box.top() + box.height() * 0.28);
            p.setPen(QPen(t.colorScheme.onPrimary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(mark);
        }
    }

private:
    TaughtTickRow* _row;
    int _size;
};

TaughtTickRow::TaughtTickRow(const QString& title, const QString& subtitle, bool dense, QWidget* parent)
    : QAbstractButton(parent), _dense(dense)
{
    setText(title);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(title);
    _box = new TaughtTickBox(this, dense ? kTaughtDenseBoxSize : kTaughtBoxSize);
    _title = taughtText(title, dense ? TaughtText::body : TaughtText::bodyStrong);
    _subtitle = taughtText(subtitle, TaughtText::smallSecondary);
    _subtitle->setVisible(!subtitle.isEmpty());
    for (QWidget* label : {static_cast<QWidget*>(_title), static_cast<QWidget*>(_subtitle)})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* lines = layout::Column{_title, _subtitle}.spacing(Space::xxs).build();
    auto* row = new QHBoxLayout(this);
    const int vertical = px(dense ? Space::xs : Space::s);
    row->setContentsMargins(px(Space::xs), vertical, px(Space::xs), vertical);
    row->setSpacing(px(Space::m));
    row->addWidget(_box, 0, Qt::AlignTop);
    row->addLayout(lines, 1);
    watchTheme(this);
}

void TaughtTickRow::setTicked(bool ticked)
{
    if (_ticked == ticked) return;
    _ticked = ticked;
    setAccessibleDescription(ticked ? QStringLiteral("ticked") : QStringLiteral("not ticked"));
    _box->update();
}

void TaughtTickRow::paintEvent(QPaintEvent*)
{
    if (!_keyboardFocus && !underMouse()) return;
    const AppTheme& t = activeTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() && isEnabled()) {
        QColor hover = t.colorScheme.onSurface;
        hover.setAlphaF(0.05);
        p.setPen(Qt::NoPen);
        p.setBrush(hover);
        p.drawRoundedRect(QRectF(rect()), kTaughtRowRadius, kTaughtRowRadius);
    }
    if (_keyboardFocus) {
        p.setPen(QPen(t.colorScheme.primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kTaughtRowRadius, kTaughtRowRadius);
    }
}

void TaughtTickRow::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() != QEvent::EnabledChange) return;
    const qreal opacity = isEnabled() ? 1.0 : 0.55;
    for (QMLabel* label : {_title, _subtitle}) {
        QPalette palette = label->palette();
        QColor text = label->currentStyle().color;
        text.setAlphaF(opacity);
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
    }
    _box->update();
}

void TaughtTickRow::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
    update();
}

void TaughtTickRow::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
    update();
}

void TaughtTickRow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (isEnabled()) click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

} // namespace qm
