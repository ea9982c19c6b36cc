#include "app/features/account/views/avatar_cropper.h"

#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace qm {

namespace {

constexpr int kCropperWheelNotch = 120;
constexpr int kCropperHintSide = 360;
constexpr int kCropperDecodeLimitMb = 512;

// The picture upright, at most `maxSide` on its longer side.
QImage cropperDecode(QByteArray bytes, int maxSide)
{
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kCropperDecodeLimitMb);
    QSize stored = reader.size();
    if (stored.isValid() && std::max(stored.width(), stored.height()) > maxSide)
        reader.setScaledSize(stored.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

qreal CropperGeometry::cover(qreal width, QSize size)
{
    const int shorter = std::min(size.width(), size.height());
    return shorter > 0 ? width / shorter : 1;
}

qreal CropperGeometry::maxZoom(QSize size)
{
    const int shorter = std::min(size.width(), size.height());
    return std::clamp(shorter * circle / smallestSquare, zoomFloor, zoomCeiling);
}

QPointF CropperGeometry::centred(qreal width, QSize size)
{
    const qreal k = cover(width, size);
    return {-(size.width() * k - width) / 2, -(size.height() * k - width) / 2};
}

QPointF CropperGeometry::clamped(qreal width, QSize size, qreal zoom, QPointF offset)
{
    const qreal k = cover(width, size) * zoom;
    const qreal margin = inset * width;
    const auto clampAxis = [&](qreal value, qreal extent) {
        const qreal high = margin;
        const qreal low = width - margin - extent * k;
        return low > high ? (low + high) / 2 : std::clamp(value, low, high);
    };
    return {clampAxis(offset.x(), size.width()), clampAxis(offset.y(), size.height())};
}

CropSquare CropperGeometry::report(qreal width, QSize size, qreal zoom, QPointF offset)
{
    const qreal k = cover(width, size) * zoom;
    const qreal margin = inset * width;
    CropSquare square;
    square.left = std::max(0, int(std::lround((margin - offset.x()) / k)));
    square.top = std::max(0, int(std::lround((margin - offset.y()) / k)));
    square.side = std::max(1, int(std::lround(circle * width / k)));
    return square;
}

AvatarCropper::AvatarCropper(QByteArray bytes, QSize size, std::function<void(CropSquare)> onFitted,
                             QWidget* parent)
    : QWidget(parent), _size(size), _onFitted(std::move(onFitted))
{
    setObjectName(QStringLiteral("picture-cropper"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAccessibleName(QStringLiteral("Picture to fit in the circle"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    QPointer<AvatarCropper> self(this);
    QThreadPool::globalInstance()->start(QRunnable::create([self, bytes = std::move(bytes)] {
        QImage image = cropperDecode(bytes, displayMaxSide);
        QMetaObject::invokeMethod(
            qApp,
            [self, image = std::move(image)] {
                if (!self) return;
                self->_image = image;
                self->update();
            },
            Qt::QueuedConnection);
    }));
}

QSize AvatarCropper::sizeHint() const { return {kCropperHintSide, kCropperHintSide}; }

void AvatarCropper::resizeEvent(QResizeEvent*)
{
    const qreal w = side();
    if (w <= 0 || w == _width) return;
    _width = w;
    _zoom = 1;
    _offset = CropperGeometry::centred(w, _size);
    _reportAfterFrame = true;
    update();
}

void AvatarCropper::report()
{
    if (_width <= 0 || !isVisible()) return;
    if (_onFitted) _onFitted(CropperGeometry::report(_width, _size, _zoom, _offset));
}

void AvatarCropper::moveBy(QPointF delta, qreal factor, std::optional<QPointF> focus)
{
    if (_width <= 0) return;
    const qreal next =
        std::clamp(_zoom * factor, CropperGeometry::zoomFloor, CropperGeometry::maxZoom(_size));
    const QPointF centre = focus.value_or(QPointF(_width / 2, _width / 2));
    QPointF offset = _offset + delta;
    if (next != _zoom) offset = centre - (centre - offset) * (next / _zoom);
    _zoom = next;
    _offset = CropperGeometry::clamped(_width, _size, _zoom, offset);
    update();
    report();
}

void AvatarCropper::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    _dragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void AvatarCropper::mouseMoveEvent(QMouseEvent* event)
{
    if (!_dragFrom) return;
    const QPointF delta = event->position() - *_dragFrom;
    _dragFrom = event->position();
    _offset = CropperGeometry::clamped(_width, _size, _zoom, _offset + delta);
    update();
}

void AvatarCropper::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_dragFrom) return;
    _dragFrom.reset();
    setCursor(Qt::OpenHandCursor);
    report(); // the end of a pan
}

void AvatarCropper::wheelEvent(QWheelEvent* event)
{
    const qreal notches = event->angleDelta().y() / qreal(kCropperWheelNotch);
    if (notches == 0) return;
    moveBy({}, std::pow(wheelZoomPerNotch, notches), event->position());
    event->accept();
}

void AvatarCropper::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        moveBy({keyPanStep, 0});
        return;
    case Qt::Key_Right:
        moveBy({-keyPanStep, 0});
        return;
    case Qt::Key_Up:
        moveBy({0, keyPanStep});
        return;
    case Qt::Key_Down:
        moveBy({0, -keyPanStep});
        return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        moveBy({}, keyZoomStep);
        return;
    case Qt::Key_Minus:
        moveBy({}, 1 / keyZoomStep);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool AvatarCropper::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            moveBy({}, 1 + gesture->value(), gesture->position());
            return true;
        }
    }
    return QWidget::event(event);
}

void AvatarCropper::focusInEvent(QFocusEvent* event)
{
    _keyboardFocus = isKeyboardFocus(event);
    update();
}

void AvatarCropper::focusOutEvent(QFocusEvent*)
{
    _keyboardFocus = false;
    update();
}

void AvatarCropper::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal w = side();
    const QRectF area(0, 0, w, w);
    QPainterPath rounded;
    rounded.addRoundedRect(area, cornerRadius, cornerRadius);
    painter.setClipPath(rounded);
    painter.fillRect(area, QColor::fromRgba(background));

    if (!_image.isNull() && _width > 0) {
        const qreal k = CropperGeometry::cover(_width, _size) * _zoom;
        painter.drawImage(QRectF(_offset.x(), _offset.y(), _size.width() * k, _size.height() * k), _image);
    }

    // The mask: the square minus the circle, darkened; then the rim.
    const qreal margin = CropperGeometry::inset * w;
    const QRectF circle(margin, margin, CropperGeometry::circle * w, CropperGeometry::circle * w);
    QPainterPath mask;
    mask.setFillRule(Qt::OddEvenFill);
    mask.addRect(area);
    mask.addEllipse(circle);
    QColor shade = QColor::fromRgba(background);
    shade.setAlphaF(maskOpacity);
    painter.fillPath(mask, shade);
    painter.setPen(QPen(Qt::white, rimWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);

    if (_keyboardFocus && hasFocus()) {
        painter.setClipping(false);
        painter.setPen(QPen(activeTheme().colorScheme.primary, 2));
        painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), cornerRadius, cornerRadius);
    }

    if (_reportAfterFrame) {
        _reportAfterFrame = false;
        QTimer::singleShot(0, this, [this] { report(); });
    }
}

} // namespace qm
