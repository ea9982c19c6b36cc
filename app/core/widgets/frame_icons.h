#pragma once
// The outlined icons of the page frame (navigation destinations, app-bar actions, banners),
// drawn as vector paths on a 24-unit grid like the kit's own icons, and a round icon button that
// shows them.
//
//   qm::paintFrameIcon(painter, qm::FrameIcon::home, QRectF(0, 0, 24, 24), colour);
//   auto* bell = new qm::FrameIconButton(qm::FrameIcon::notifications, u"Notifications"_s);
//   auto* view = new qm::FrameIconView(qm::FrameIcon::cloudOff, 18, Qt::white);
#include "widgets/qm_icon_button.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

class QPainter;

namespace qm {

enum class FrameIcon {
    home,
    groups,
    insights,
    tune,
    notifications,
    moreVert,
    manageAccounts,
    logout,
    lock,
    cloudOff,
    error,
};

// Paints the icon in `rect` (square; scaled from the 24-unit grid) in `color`.
void paintFrameIcon(QPainter& painter, FrameIcon icon, const QRectF& rect, const QColor& color);
// A QIcon of the icon for plain Qt widgets (menus).
QIcon makeFrameIcon(FrameIcon icon, const QColor& color, int size = 24);

// A square widget showing one icon at `size` logical pixels; an invalid colour follows the
// theme's on-surface-variant colour.
class FrameIconView : public QWidget
{
    Q_OBJECT
public:
    FrameIconView(FrameIcon icon, qreal size, QColor color = {}, QWidget* parent = nullptr);
    FrameIcon icon() const { return _icon; }
    void setColor(const QColor& color);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    FrameIcon _icon;
    qreal _size;
    QColor _color;
};

// A round 40-pixel icon button with a tooltip (also its accessible name), reachable by Tab,
// with a focus ring for keyboard focus; Enter and Return press it like Space.
class FrameIconButton : public QMIconButton
{
    Q_OBJECT
public:
    FrameIconButton(FrameIcon icon, const QString& tooltip, QWidget* parent = nullptr);
    FrameIcon icon() const { return _icon; }

protected:
    void paintGlyph(QPainter& painter, const QRectF& box, const QColor& colour) const override;
    void keyPressEvent(QKeyEvent*) override;

private:
    FrameIcon _icon;
};

} // namespace qm
