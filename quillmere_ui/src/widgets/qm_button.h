#pragma once
// The kit button: filled (primary), outlined (secondary) or text; with an optional icon, a
// colour of its own (the fill of a filled button, the label and icon of the others), a busy
// spinner in place of the label, compact and full-width forms. Without an action, or while
// busy, it is disabled. Tab reaches it; Space, Enter and Return press it.
#include "widgets/qm_icon.h"
#include "widgets/qm_tones.h"

#include <QAbstractButton>

#include <functional>

namespace qm {

class QMSpinner;

class QMButton : public QAbstractButton
{
    Q_OBJECT
public:
    QMButton(const QString& label, std::function<void()> onPressed = {},
             QMButtonVariant variant = QMButtonVariant::primary, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return text(); }
    void setOnPressed(std::function<void()> onPressed);
    bool hasAction() const { return bool(_onPressed); }
    void setVariant(QMButtonVariant variant);
    QMButtonVariant variant() const { return _variant; }
    void setBusy(bool busy);
    bool busy() const { return _busy; }
    void setIconKind(QMIconKind icon);
    QMIconKind iconKind() const { return _icon; }
    // An invalid colour: the variant's own.
    void setColor(const QColor& color);
    QColor color() const { return _color; }
    void setFullWidth(bool fullWidth);
    void setCompact(bool compact);
    bool compact() const { return _compact; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void refreshEnabled();
    void placeSpinner();
    struct Metrics
    {
        qreal padH, padV, minHeight, iconSize, gap, radius;
    };
    Metrics metrics() const;
    QFont labelFont() const;

    std::function<void()> _onPressed;
    QMButtonVariant _variant;
    bool _busy = false;
    bool _compact = false;
    bool _hovered = false;
    QMIconKind _icon = QMIconKind::none;
    QColor _color;
    QMSpinner* _spinner;
    bool _keyboardFocus = false;
};

} // namespace qm
