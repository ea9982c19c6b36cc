#include "widgets/qm_pin_field.h"

#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr qreal pinLetterSpacing = 12;
constexpr int pinButtonGap = 16;
} // namespace

QString QMPinField::filterInput(const QString& text, int maxLength)
{
    QString digits;
    for (const QChar c : text) {
        if (digits.size() >= maxLength) break;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
    }
    return digits;
}

QMPinField::QMPinField(std::function<void(const QString&)> onSubmitted, const QString& label,
                       const QString& submitLabel, bool busy, int minLength, int maxLength, QWidget* parent)
    : QWidget(parent),
      _onSubmitted(std::move(onSubmitted)),
      _busy(busy),
      _minLength(minLength),
      _maxLength(maxLength),
      _field(new QMTextField(label, std::nullopt, true, this)),
      _button(new QMButton(submitLabel, {}, QMButtonVariant::primary, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Always hidden: the field's own show/hide button is not offered for a PIN.
    if (_field->visibilityButton()) _field->visibilityButton()->hide();
    _field->setObscuringCharacter(QChar(0x25CF));
    _field->setInputStyle([](const AppTheme& t) {
        return t.textTheme.headlineSmall.withLineHeight(0).withLetterSpacing(pinLetterSpacing);
    });
    _field->setKeyboardType(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase |
                            Qt::ImhSensitiveData);
    QLineEdit* edit = _field->lineEdit();
    edit->setAlignment(Qt::AlignCenter);
    connect(edit, &QLineEdit::textEdited, this, &QMPinField::onEdited);
    connect(edit, &QLineEdit::textChanged, this, [this] { refreshButton(); });
    connect(_field, &QMTextField::submitted, this, [this] { submit(); });
    column->addWidget(_field);
    column->addSpacing(pinButtonGap);
    _button->setFullWidth(true);
    column->addWidget(_button);
    refreshButton();
}

void QMPinField::onEdited(const QString& text)
{
    const QString digits = filterInput(text, _maxLength);
    if (digits == text) return;
    QLineEdit* edit = _field->lineEdit();
    const int cursor = int(filterInput(text.left(edit->cursorPosition()), _maxLength).size());
    edit->setText(digits);
    edit->setCursorPosition(cursor);
}

QString QMPinField::text() const { return _field->text(); }

void QMPinField::setText(const QString& text) { _field->setText(filterInput(text, _maxLength)); }

void QMPinField::setBusy(bool busy)
{
    _busy = busy;
    refreshButton();
}

bool QMPinField::ready() const { return !_busy && text().size() >= _minLength; }

void QMPinField::submit()
{
    if (!ready()) return;
    if (_onSubmitted) _onSubmitted(text());
}

void QMPinField::refreshButton()
{
    _button->setBusy(_busy);
    if (ready())
        _button->setOnPressed([this] { submit(); });
    else
        _button->setOnPressed({});
}

void QMPinField::showEvent(QShowEvent*)
{
    QTimer::singleShot(0, _field->lineEdit(),
                       [edit = _field->lineEdit()] { edit->setFocus(Qt::OtherFocusReason); });
}

} // namespace qm
