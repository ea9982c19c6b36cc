#pragma once
// The mascot's motion: where each layer of a pose sits at a moment t of the pose's run (0 at
// the start, 1 at the end), and the painting of such a frame.
//
//   qm::MascotFrame frame = qm::mascotFrame(qm::MascotPose::wrong, 0.5, /*blinking=*/false);
//   qm::paintMascotFrame(painter, frame, 120);   // into the square (0, 0, 120, 120)
#include "mascot/mascot_pose.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <utility>

class QPainter;

namespace qm {

// The placement of one layer: offsets in hundredths of the mascot's size (positive dy moves
// down), a clockwise turn in radians, a scale and an opacity, turning and scaling about
// `pivot` (an alignment: (-1, -1) top-left, (0, 0) centre, (1, 1) bottom-right).
struct MascotPlace
{
    double dx = 0;
    double dy = 0;
    double rotation = 0;
    double scale = 1;
    double opacity = 1;
    QPointF pivot{0, 0};
    bool operator==(const MascotPlace&) const = default;
};

struct MascotFrame
{
    // The layers to draw, bottom to top; layers at opacity 0 are left out.
    QList<std::pair<QString, MascotPlace>> layers;
    // The whole figure's dance (perfect only): a turn in radians about the bottom centre and a
    // rise in hundredths of the size.
    double turn = 0;
    double rise = 0;
};

// The placement of a layer of the pose at t (the rest placement for layers the pose does not move).
MascotPlace mascotPlace(MascotPose pose, const QString& layer, double t);
MascotFrame mascotFrame(MascotPose pose, double t, bool blinking);

// Paints the frame into the square (0, 0, size, size), clipped to it. Layer images come from
// the asset bundle at the painter's device pixel ratio; a missing image draws nothing.
void paintMascotFrame(QPainter& painter, const MascotFrame& frame, qreal size);

} // namespace qm
