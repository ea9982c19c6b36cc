#pragma once
// AvatarCropper: fits a picture into the avatar circle. A square area W wide shows the picture
// scaled to cover it (`cover` = W / the shorter side), movable and zoomable: drag or the arrow
// keys pan, the wheel, a pinch or +/- zoom (between 1 and the largest zoom, at which the circle
// covers 128 source pixels). A mask darkens everything outside the circle (inset 0.12 W). The
// square of the picture inside the circle goes to `onFitted` once after the first frame at a
// new width, and again at the end of every pan or zoom.
//
//   auto* cropper = new qm::AvatarCropper(bytes, size, [c](qm::CropSquare s) { c->fitted(s); });
//
// The picture is decoded upright (EXIF orientation applied, as the crop does) on a pool thread,
// at most displayMaxSide on its longer side; `size` is the upright size in source pixels.
#include "app/core/organisation/people/avatar_picture_service.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

namespace qm {

// The cropper's arithmetic, for a square view W wide over a picture of `size` source pixels.
struct CropperGeometry
{
    static constexpr qreal inset = 0.12;       // of W, on every side: the circle and the margin
    static constexpr qreal circle = 0.76;      // of W: the circle's diameter
    static constexpr int smallestSquare = 128; // source pixels at the largest zoom
    static constexpr qreal zoomFloor = 1;
    static constexpr qreal zoomCeiling = 8;

    static qreal cover(qreal width, QSize size);
    static qreal maxZoom(QSize size);
    // The offset that centres the picture at zoom 1.
    static QPointF centred(qreal width, QSize size);
    // The offset kept inside the boundary margin at this zoom.
    static QPointF clamped(qreal width, QSize size, qreal zoom, QPointF offset);
    // The square inside the circle (halves rounded away from zero; left and top at least 0,
    // side at least 1).
    static CropSquare report(qreal width, QSize size, qreal zoom, QPointF offset);
};

class AvatarCropper : public QWidget
{
    Q_OBJECT
public:
    static constexpr int displayMaxSide = 2048;
    static constexpr qreal cornerRadius = 12;
    static constexpr QRgb background = 0xFF14161F;
    static constexpr qreal maskOpacity = 0.55;
    static constexpr qreal rimWidth = 2;
    static constexpr qreal keyPanStep = 12;   // logical pixels per arrow key
    static constexpr qreal keyZoomStep = 1.1; // per + or -
    static constexpr qreal wheelZoomPerNotch = 1.1;

    AvatarCropper(QByteArray bytes, QSize size, std::function<void(CropSquare)> onFitted,
                  QWidget* parent = nullptr);

    qreal zoom() const { return _zoom; }
    QPointF offset() const { return _offset; }
    // Whether the decoded picture is in (it arrives from the pool thread).
    bool pictureReady() const { return !_image.isNull(); }
    // Pans by `delta` and zooms by `factor` around `focus` (view coordinates), then reports.
    void moveBy(QPointF delta, qreal factor = 1, std::optional<QPointF> focus = std::nullopt);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool event(QEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void report();
    qreal side() const { return qreal(std::min(width(), height())); }

    QSize _size;
    std::function<void(CropSquare)> _onFitted;
    QImage _image;
    qreal _width = -1;
    qreal _zoom = 1;
    QPointF _offset;
    bool _reportAfterFrame = false;
    std::optional<QPointF> _dragFrom;
    bool _keyboardFocus = false;
};

} // namespace qm
