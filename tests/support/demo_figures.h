#pragma once
// The demo's question figures: small PNGs drawn pixel by pixel when first asked for (no GUI module
// needed). Every figure a demo question names by asset id is one of these, so the
// player, the result, the review projector and the question pages show a real picture.
//
//   const auto figure = demoQuestionFigure(assetId);   // std::nullopt for an unknown id
//   if (figure) return FakeResponse::text(200, figure->png.toStdString(), "image/png");
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace qm::test {

// A leaf in the light (the photosynthesis question of Biology 101's tests).
inline const QString kDemoFigureLeaf = QStringLiteral("5b0c8a7e-2f1d-4c39-9a55-7e2d1f6c3a10");
// A block on a slope with the forces on it (Mechanics).
inline const QString kDemoFigureForces = QStringLiteral("7c1e4b2a-9d3f-4a58-b6e1-2f0a9c8d7e61");
// A line rising, then level: a velocity-time graph, or a population over time.
inline const QString kDemoFigureGraph = QStringLiteral("8d2f5c3b-0e4a-4b69-a7f2-3a1b0d9e8f72");

struct DemoRgb
{
    quint8 r, g, b;
};

// A truecolour PNG of `paint(x, y)` over the whole picture.
QByteArray demoPng(int width, int height, const std::function<DemoRgb(int, int)>& paint);

struct DemoFigure
{
    QByteArray png;
    QString credit;
};

// The figure with this asset id, drawn at its first use.
std::optional<DemoFigure> demoQuestionFigure(const QString& assetId);

} // namespace qm::test
