#include "widgets/qm_text_field.h"

#include "theme/theme_host.h"
#include "widgets/qm_control_paint.h"
#include "widgets/qm_icon_button.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <cmath>

namespace qm {

namespace {
constexpr int suffixSide = 40;
constexpr qreal errorGap = 4;
constexpr int leadingIconSide = 20;
constexpr int leadingIconGap = 12;
constexpr qreal kDisabledValueAlpha = 0.6;

TextStyle restingStyle(const AppTheme& t) { return t.textTheme.bodyLarge.withLineHeight(0); }

// The property (a character code) that carries a field's hidden-text character to its edit's style.
constexpr const char* kPasswordCharacter = "qmPasswordCharacter";

// The style of every field's line edit, over the platform's: no panel, no frame and no padding
// (the field draws its own box) and the field's hidden-text character. A style sheet per field
// did this before and cost each field a style sheet's polish.
class FieldEditStyle final : public QProxyStyle
{
public:
    FieldEditStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter && widget) {
            const QVariant c = widget->property(kPasswordCharacter);
            if (c.isValid()) return c.toInt();
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        if (type == CT_LineEdit) return size;
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        if (element == SE_LineEditContents) return option->rect;
        return QProxyStyle::subElementRect(element, option, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_PanelLineEdit || element == PE_FrameLineEdit) return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// One for the application object's life, made with the first field.
QStyle* fieldEditStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new FieldEditStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

QLineEdit* fieldLineEdit(QWidget* field)
{
    auto* edit = new QLineEdit(field);
    edit->setStyle(fieldEditStyle());
    edit->setAutoFillBackground(false);
    return edit;
}

// Under a style sheet (the card of every dialog and bottom sheet carries one) Qt wraps the edit's
// style in its style-sheet style, which paints the edit's panel over the field's resting label
// whatever the style underneath skips. There the edit takes a style sheet of its own that draws no
// panel, border or padding; on a page it keeps the plain style, which costs no style sheet.
void keepBareUnderStyleSheets(QLineEdit* edit)
{
    if (edit->styleSheet().isEmpty() && edit->style()->inherits("QStyleSheetStyle"))
        edit->setStyleSheet(
            QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0px; }"));
}
} // namespace

QMTextField::QMTextField(const QString& label, std::optional<QString> hint, bool password, QWidget* parent)
    : QWidget(parent),
      _label(label),
      _hint(std::move(hint)),
      _password(password),
      _obscured(password),
      _edit(fieldLineEdit(this)),
      _float(this)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(_edit);
    setCursor(Qt::IBeamCursor);
    _edit->setFrame(false);
    _edit->setAccessibleName(label);
    _edit->installEventFilter(this);
    keepBareUnderStyleSheets(_edit);
    _inputStyle = [](const AppTheme& t) { return t.textTheme.bodyLarge.withLineHeight(0); };
    if (_password) {
        _toggle = new QMIconButton(QMIconKind::visibility, QStringLiteral("Show password"), this);
        connect(_toggle, &QAbstractButton::clicked, this, [this] { setObscured(!_obscured); });
    }
    connect(_edit, &QLineEdit::returnPressed, this, [this] { Q_EMIT submitted(_edit->text()); });
    connect(_edit, &QLineEdit::textChanged, this, [this](const QString& t) {
        animateLabel();
        Q_EMIT textChanged(t);
    });
    setObscured(_obscured);
    _float.setAt(labelFloats());
    watchTheme(this, [this] { applyTheme(); });
}

QString QMTextField::text() const { return _edit->text(); }
void QMTextField::setText(const QString& text) { _edit->setText(text); }

void QMTextField::setEnabledState(bool enabled)
{
    _edit->setEnabled(enabled);
    if (_toggle) _toggle->setEnabled(enabled);
    update();
}

void QMTextField::setErrorText(std::optional<QString> error)
{
    _error = std::move(error);
    updateGeometry();
    update();
}

void QMTextField::setLeadingIcon(QMIconKind icon)
{
    if (_leadingIcon == icon) return;
    _leadingIcon = icon;
    resizeEvent(nullptr);
    update();
}

void QMTextField::setKeyboardType(Qt::InputMethodHints hints) { _edit->setInputMethodHints(hints); }

void QMTextField::setInputStyle(StyleOf style)
{
    _inputStyle = std::move(style);
    applyTheme();
    updateGeometry();
}

void QMTextField::setObscuringCharacter(QChar c)
{
    _obscuringChar = c;
    applyTheme();
}

void QMTextField::setObscured(bool obscured)
{
    _obscured = obscured;
    _edit->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    if (_toggle) {
        _toggle->setIconKind(obscured ? QMIconKind::visibility : QMIconKind::visibilityOff);
        const QString tip = obscured ? QStringLiteral("Show password") : QStringLiteral("Hide password");
        _toggle->setToolTip(tip);
        _toggle->setAccessibleName(tip);
    }
}

bool QMTextField::labelFloats() const { return _edit->hasFocus() || !_edit->text().isEmpty(); }

void QMTextField::animateLabel()
{
    _edit->setPlaceholderText(labelFloats() && _hint ? *_hint : QString());
    _float.moveTo(labelFloats());
}

void QMTextField::applyTheme()
{
    const AppTheme& t = activeTheme();
    const TextStyle s = _inputStyle(t);
    _edit->setFont(s.font(appTextScale()));
    const QColor text = t.textTheme.bodyLarge.color;
    // The hint in the text's colour at half its opacity.
    QColor hintColor = text;
    hintColor.setAlpha((text.alpha() + 1) / 2);
    // The edit's style draws it with no frame, background or padding, and with the field's
    // hidden-text character (read again on a style change); the colours are the palette's, in
    // every state.
    if (_edit->property(kPasswordCharacter).toInt() != int(_obscuringChar.unicode())) {
        _edit->setProperty(kPasswordCharacter, int(_obscuringChar.unicode()));
        QEvent restyled(QEvent::StyleChange);
        QCoreApplication::sendEvent(_edit, &restyled);
    }
    QPalette p = _edit->palette();
    p.setColor(QPalette::PlaceholderText, hintColor);
    p.setColor(QPalette::Text, text);
    // A disabled field's value stays readable but quieter, as a read-only form shows it.
    p.setColor(QPalette::Disabled, QPalette::Text, withAlpha(text, kDisabledValueAlpha));
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Window, Qt::transparent);
    p.setColor(QPalette::Highlight, QColor::fromRgba(colors::brandBlue));
    p.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    _edit->setPalette(p);
    _edit->setPlaceholderText(labelFloats() && _hint ? *_hint : QString());
    if (_toggle) _toggle->setColor(t.colorScheme.onSurfaceVariant);
    resizeEvent(nullptr);
}

qreal QMTextField::floatingLabelHeight() const { return outlinedFieldFloatedLabelHeight(); }

qreal QMTextField::errorHeight() const
{
    if (!_error) return 0;
    return errorGap + outlinedFieldFooterLineHeight();
}

QRectF QMTextField::boxRect() const
{
    const qreal top = std::floor(floatingLabelHeight() / 2);
    return QRectF(0.5, top + 0.5, width() - 1, height() - top - errorHeight() - 1);
}

QSize QMTextField::sizeHint() const
{
    const InputStyle& in = activeTheme().input;
    const qreal editH = _edit->sizeHint().height();
    const qreal restingH = QFontMetricsF(scaledFont(restingStyle(activeTheme()))).height();
    const qreal inner = qMax(editH, restingH);
    const qreal h = std::floor(floatingLabelHeight() / 2) + 2 * in.paddingV + inner + 2 + errorHeight();
    return {240, int(std::ceil(qMax<qreal>(h, _toggle ? suffixSide + 8 : 0)))};
}

QSize QMTextField::minimumSizeHint() const { return {120, sizeHint().height()}; }

void QMTextField::resizeEvent(QResizeEvent*)
{
    const InputStyle& in = activeTheme().input;
    const QRectF box = boxRect();
    const int right = _toggle ? suffixSide + 4 : int(in.paddingH);
    const int lead = int(in.paddingH) + leadingRoom();
    const int editH = _edit->sizeHint().height();
    _edit->setGeometry(int(box.left() + lead), int(box.center().y() - editH / 2.0),
                       qMax(0, int(box.width() - lead - right)), editH);
    if (_toggle)
        _toggle->setGeometry(int(box.right() - suffixSide - 4), int(box.center().y() - suffixSide / 2.0),
                             suffixSide, suffixSide);
}

bool QMTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _edit && event->type() == QEvent::StyleChange) keepBareUnderStyleSheets(_edit);
    if (watched == _edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        animateLabel();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void QMTextField::mousePressEvent(QMouseEvent*) { _edit->setFocus(Qt::MouseFocusReason); }

void QMTextField::paintEvent(QPaintEvent*)
{
    const InputStyle& in = activeTheme().input;
    OutlinedField field;
    field.box = boxRect();
    field.label = _label;
    field.floated = _float.value();
    field.restY = field.box.center().y();
    field.restIndent = leadingRoom();
    field.labelWidth = field.box.width() - 2 * in.paddingH - (_toggle ? suffixSide : 0) - field.restIndent;
    field.focused = _edit->hasFocus();
    field.enabled = _edit->isEnabled();
    field.error = _error.has_value();
    if (_error) {
        const qreal eh = outlinedFieldFooterLineHeight();
        field.footer = QRectF(in.paddingH, height() - eh, width() - 2 * in.paddingH, eh);
        field.footerText = *_error;
    }
    QPainter p(this);
    paintOutlinedField(p, field);
    if (_leadingIcon != QMIconKind::none) {
        const QRectF icon(field.box.left() + in.paddingH, field.box.center().y() - leadingIconSide / 2.0,
                          leadingIconSide, leadingIconSide);
        paintIcon(p, _leadingIcon, icon, QMTagColorsOf::secondaryText(activeTheme()));
    }
}

int QMTextField::leadingRoom() const
{
    return _leadingIcon == QMIconKind::none ? 0 : leadingIconSide + leadingIconGap;
}

} // namespace qm
