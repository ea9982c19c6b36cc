#pragma once
// The kit's single-line text field: filled, outlined with radius 8, floating label, optional
// hint, optional password mode with a show/hide button.
#include "theme/app_typography.h"
#include "widgets/qm_control_paint.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QWidget>

#include <optional>

class QLineEdit;

namespace qm {

class QMIconButton;

class QMTextField : public QWidget
{
    Q_OBJECT
public:
    QMTextField(const QString& label, std::optional<QString> hint = {}, bool password = false,
                QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return _edit; }
    QString text() const;
    void setText(const QString& text);
    QString label() const { return _label; }
    void setEnabledState(bool enabled);
    void setErrorText(std::optional<QString> error);
    std::optional<QString> errorText() const { return _error; }
    // Keyboard hints for the platform's input method (the desktop "keyboard type").
    void setKeyboardType(Qt::InputMethodHints hints);
    // The input's text style (default bodyLarge) and the hidden-text character.
    void setInputStyle(StyleOf style);
    void setObscuringCharacter(QChar c);

    // An icon inside the box before the text (a search field's magnifier): the text and the
    // resting label start after it; the floated label keeps its place on the border.
    void setLeadingIcon(QMIconKind icon);
    QMIconKind leadingIcon() const { return _leadingIcon; }

    bool obscured() const { return _obscured; }
    QMIconButton* visibilityButton() const { return _toggle; }
    // Whether the label sits on the border (focused or holding text).
    bool labelFloats() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void submitted(const QString& text);
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    void applyTheme();
    void setObscured(bool obscured);
    void animateLabel();
    QRectF boxRect() const;
    int leadingRoom() const;
    qreal floatingLabelHeight() const;
    qreal errorHeight() const;

    QString _label;
    std::optional<QString> _hint;
    std::optional<QString> _error;
    bool _password;
    bool _obscured;
    QChar _obscuringChar = QChar(0x2022);
    StyleOf _inputStyle;
    QLineEdit* _edit;
    QMIconButton* _toggle = nullptr;
    QMIconKind _leadingIcon = QMIconKind::none;
    FloatingLabelMotion _float;
};

} // namespace qm
