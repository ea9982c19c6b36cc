#pragma once
// AppNavItem: one destination of the bottom bar or the rail: its icon (with its badge) over its
// label, the kit's pill indicator behind the icon when selected. A button reachable by Tab;
// Enter, Return and Space choose it; the focus ring shows for keyboard focus.
//
//   auto* item = new qm::AppNavItem(destination, qm::AppNavItem::Shape::bar, icon, parent);
//   item->setSelected(true);
#include "app/core/frame/app_nav_destinations.h"
#include "widgets/qm_label.h"

#include <QAbstractButton>

namespace qm {

class AppNavItem : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Shape { bar, rail };

    AppNavItem(const AppNavDestination& destination, Shape shape, QWidget* icon, QWidget* parent = nullptr);

    int destinationIndex() const { return _index; }
    QString label() const { return _label; }
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    StyleOf labelStyle() const;
    QRectF indicatorRect() const;

    int _index;
    QString _label;
    Shape _shape;
    QWidget* _icon;
    QWidget* _wrappedGlyph = nullptr; // the glyph inside a badge (or other wrapper) around it
    QMLabel* _text;
    bool _selected = false;
    bool _keyboardFocus = false;
};

} // namespace qm
