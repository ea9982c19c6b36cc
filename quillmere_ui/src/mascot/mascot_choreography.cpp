#include "mascot/mascot_choreography.h"

#include "avatar/asset_images.h"
#include "brand/cubic_curve.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm {
namespace {

constexpr double pi = std::numbers::pi;
constexpr CubicCurve backOut(0.175, 0.885, 0.32, 1.275);
constexpr CubicCurve cubicOut(0.215, 0.61, 0.355, 1.0);
const QPointF bottomCentre(0, 1);

double c(double x) { return std::clamp(x, 0.0, 1.0); }
bool is(const QString& layer, const char* name) { return layer == QLatin1String(name); }

} // namespace

MascotPlace mascotPlace(MascotPose pose, const QString& layer, double t)
{
    MascotPlace p;
    const bool head = MascotLayers::inHeadGroup(layer);
    switch (pose) {
    case MascotPose::serve:
        if (is(layer, "serve")) {
            p.dx = 32 * (1 - backOut.transform(c(t)));
            p.opacity = c(t / 0.3);
        }
        break;
    case MascotPose::thinking:
        break;
    case MascotPose::correct:
        if (head) p.dy = 2.5 * std::abs(std::sin(2 * pi * t));
        if (is(layer, "thumb")) {
            p.scale = 0.5 + 0.5 * backOut.transform(c(t / 0.45));
            p.pivot = QPointF(0.65, 0.8);
            p.opacity = c(t / 0.2);
        }
        break;
    case MascotPose::wrong:
        if (head) p.dy = -2 * std::sin(pi * c(t / 0.35));
        if (is(layer, "point")) {
            const double u = t - 0.35;
            const double e = cubicOut.transform(c(u / 0.45));
            p.dx = 8 * (1 - e);
            p.dy = -6 * (1 - e);
            p.opacity = c(u / 0.15);
        }
        break;
    case MascotPose::streak:
        if (is(layer, "glasses-up")) p.opacity = 1 - c(t / 0.3);
        if (is(layer, "sunglasses")) {
            const double u = t - 0.1;
            p.dy = -24 * (1 - cubicOut.transform(c(u / 0.55)));
            p.opacity = c(u / 0.2);
        }
        if (is(layer, "sparkle")) p.opacity = c((t - 0.55) / 0.45);
        break;
    case MascotPose::comeback:
        if (is(layer, "fist")) {
            p.dy = -7 * std::abs(std::sin(2 * pi * t)) * (1 - 0.4 * t);
            p.opacity = c(t / 0.15);
        }
        break;
    case MascotPose::perfect:
        if (is(layer, "cheer")) {
            p.rotation = 0.05 * std::sin(8 * pi * t);
            p.pivot = bottomCentre;
        }
        if (is(layer, "sparkle")) p.opacity = c(t / 0.25);
        break;
    case MascotPose::lowScore:
        if (head) {
            p.rotation = 0.05 * std::sin(pi * c(t / 0.55));
            p.pivot = QPointF(0, 0.6);
        }
        if (is(layer, "chest")) p.opacity = std::min(c(t / 0.1), 1 - c((t - 0.45) / 0.1));
        if (is(layer, "serve")) {
            p.dx = 28 * (1 - backOut.transform(c((t - 0.5) / 0.5)));
            p.opacity = c((t - 0.5) / 0.12);
        }
        break;
    case MascotPose::sessionEnd:
        if (is(layer, "lowered")) {
            p.dy = -10 * (1 - cubicOut.transform(c(t)));
            p.opacity = c(t / 0.3);
        }
        break;
    }
    return p;
}

MascotFrame mascotFrame(MascotPose pose, double t, bool blinking)
{
    MascotFrame frame;
    for (const QString& layer : mascotCast(pose, blinking)) {
        const MascotPlace place = mascotPlace(pose, layer, t);
        if (place.opacity > 0) frame.layers.append({layer, place});
    }
    if (pose == MascotPose::perfect && t < 1) {
        const double s = std::sin(4 * pi * t);
        frame.turn = 0.06 * s;
        frame.rise = 5 * std::abs(s);
    }
    return frame;
}

void paintMascotFrame(QPainter& painter, const MascotFrame& frame, qreal size)
{
    if (size <= 0) return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int pixels = int(std::ceil(size * ratio));
    const QRectF square(0, 0, size, size);
    painter.save();
    painter.setClipRect(square, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (frame.rise != 0) painter.translate(0, -frame.rise * size / 100);
    if (frame.turn != 0) {
        painter.translate(size / 2, size);
        painter.rotate(frame.turn * 180 / pi);
        painter.translate(-size / 2, -size);
    }
    for (const auto& [layer, place] : frame.layers) {
        const QPixmap image = AssetImages::scaled(MascotLayers::path(layer), pixels);
        if (image.isNull()) continue;
        painter.save();
        const QPointF pivot((place.pivot.x() + 1) / 2 * size, (place.pivot.y() + 1) / 2 * size);
        if (place.dx != 0 || place.dy != 0) painter.translate(place.dx * size / 100, place.dy * size / 100);
        if (place.rotation != 0) {
            painter.translate(pivot);
            painter.rotate(place.rotation * 180 / pi);
            painter.translate(-pivot);
        }
        if (place.scale != 1) {
            painter.translate(pivot);
            painter.scale(place.scale, place.scale);
            painter.translate(-pivot);
        }
        if (place.opacity < 1) painter.setOpacity(painter.opacity() * place.opacity);
        painter.drawPixmap(square, image, QRectF(image.rect()));
        painter.restore();
    }
    painter.restore();
}

} // namespace qm
