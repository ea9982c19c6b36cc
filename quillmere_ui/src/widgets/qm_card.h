#pragma once
// A theme card: rounded rectangle of radius 12 with a 1 px border, holding one child inside a
// padding. With a tap action it shows hover and press feedback and runs the action on click.
#include <QColor>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace qm {

class QMCard : public QWidget
{
    Q_OBJECT
public:
    explicit QMCard(QWidget* child = nullptr, int padding = 16, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return _child; }
    void setPadding(int padding);
    void setOnTap(std::function<void()> onTap);
    // An invalid colour gives back the theme's border.
    void setBorderColor(const QColor& color);

    static constexpr qreal radius = 12;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QVBoxLayout* _layout;
    QWidget* _child = nullptr;
    std::function<void()> _onTap;
    QColor _borderColor;
    bool _hovered = false;
    bool _pressed = false;
    bool _keyboardFocus = false;
};

} // namespace qm
