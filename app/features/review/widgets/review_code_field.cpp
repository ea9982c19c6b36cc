#include "app/features/review/widgets/review_code_field.h"

#include "app/core/test_review/review_device.h"
#include "theme/theme_host.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace qm {

namespace {

constexpr qreal kFieldCodeSize = 44;
constexpr qreal kFieldCodeLetterSpacing = 6;
constexpr qreal kFieldRadius = 12;
constexpr qreal kFieldBorderWidth = 1;
constexpr qreal kFieldStrongBorderWidth = 2;
constexpr int kFieldPadH = 16;
constexpr int kFieldPadTop = 10;
constexpr int kFieldPadBottom = 10;
constexpr int kFieldLabelGap = 2;
constexpr double kFieldHintOpacity = 0.5;

} // namespace

ReviewCodeField::ReviewCodeField(QWidget* parent) : QWidget(parent), _edit(new QLineEdit(this))
{
    _edit->setObjectName(QStringLiteral("review-code-input"));
    _edit->setFrame(false);
    _edit->setAlignment(Qt::AlignCenter);
    _edit->setPlaceholderText(hint);
    _edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Capitals, no suggestions, the keyboard of a visible password.
    _edit->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData |
                               Qt::ImhNoAutoUppercase);
    _edit->installEventFilter(this);
    _edit->setAccessibleName(label);
    setFocusProxy(_edit);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(_edit, &QLineEdit::textEdited, this, [this](const QString& raw) {
        const auto edit = ReviewCodeFormatter::apply(raw, _edit->cursorPosition(), _edit->cursorPosition());
        if (edit.text != raw) _edit->setText(edit.text);
        _edit->setCursorPosition(edit.caret);
        Q_EMIT edited(edit.text);
    });
    connect(_edit, &QLineEdit::returnPressed, this, &ReviewCodeField::submitted);
    watchTheme(this, [this] { applyTheme(); });
    applyTheme();
}

QString ReviewCodeField::text() const { return _edit->text(); }

void ReviewCodeField::setText(const QString& text)
{
    if (_edit->text() != text) _edit->setText(text);
}

void ReviewCodeField::setError(bool error)
{
    if (error == _error) return;
    _error = error;
    update();
}

QFont ReviewCodeField::labelFont() const { return scaledFont(activeTheme().textTheme.bodySmall); }

void ReviewCodeField::applyTheme()
{
    const AppTheme& theme = activeTheme();
    QFont code = scaledFont(theme.textTheme.displaySmall.withSize(kFieldCodeSize).withWeight(700));
    code.setFamilies({QStringLiteral("monospace"),
        QStringLiteral("DejaVu Sans Mono"),
                       QStringLiteral("Cascadia Mono"),
                                      QStringLiteral("Consolas"),
                                                     QStringLiteral("Menlo"), QStringLiteral("Courier New")});
    code.setStyleHint(QFont::TypeWriter);
    code.setLetterSpacing(QFont::AbsoluteSpacing, kFieldCodeLetterSpacing);
    _edit->setFont(code);
    QPalette palette = _edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, theme.colorScheme.onSurface);
    palette.setColor(QPalette::PlaceholderText,
                     withAlpha(QMTagColorsOf::secondaryText(theme), kFieldHintOpacity));
    _edit->setPalette(palette);
    _edit->setAutoFillBackground(false);
    updateGeometry();
    resizeEvent(nullptr);
}

QSize ReviewCodeField::sizeHint() const
{
    const QFontMetricsF labelMetrics(labelFont());
    const QFontMetricsF codeMetrics(_edit->font());
    const int h = kFieldPadTop + int(std::ceil(labelMetrics.height())) + kFieldLabelGap +
                  int(std::ceil(codeMetrics.height())) + kFieldPadBottom;
    return {int(std::ceil(codeMetrics.horizontalAdvance(hint))) + 2 * kFieldPadH, h};
}

QSize ReviewCodeField::minimumSizeHint() const { return {2 * kFieldPadH + 40, sizeHint().height()}; }

void ReviewCodeField::resizeEvent(QResizeEvent*)
{
    const QFontMetricsF labelMetrics(labelFont());
    const int top = kFieldPadTop + int(std::ceil(labelMetrics.height())) + kFieldLabelGap;
    _edit->setGeometry(kFieldPadH, top, qMax(1, width() - 2 * kFieldPadH), height() - top - kFieldPadBottom);
}

bool ReviewCodeField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
    return QWidget::eventFilter(watched, event);
}

void ReviewCodeField::mousePressEvent(QMouseEvent*) { _edit->setFocus(Qt::MouseFocusReason); }

void ReviewCodeField::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = activeTheme();
    const ColorScheme& cs = theme.colorScheme;
    const bool focused = _edit->hasFocus();
    QColor border = cs.outline;
    qreal width = kFieldBorderWidth;
    if (_error) {
        border = errorTextColor(theme.colorScheme.brightness);
        width = kFieldStrongBorderWidth;
    } else if (focused) {
        border = cs.primary;
        width = kFieldStrongBorderWidth;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    p.setPen(QPen(border, width));
    p.setBrush(cs.surface);
    p.drawRoundedRect(box, kFieldRadius, kFieldRadius);
    p.setFont(labelFont());
    p.setPen(_error ? border : focused ? cs.primary : QMTagColorsOf::secondaryText(theme));
    const QFontMetricsF fm(labelFont());
    p.drawText(QRectF(kFieldPadH, kFieldPadTop, box.width() - 2 * kFieldPadH, fm.height()),
               Qt::AlignLeft | Qt::AlignVCenter, label);
}

} // namespace qm
