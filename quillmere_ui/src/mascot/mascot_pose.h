#pragma once
// The mascot's poses, what each shows (its cast of layers, bottom to top), how long its motion
// runs and what assistive technology announces.
//
//   const qm::MascotPoseInfo& info = qm::mascotPoseInfo(qm::MascotPose::correct);
//   info.length;   // 700 ms; none for thinking, which only blinks
//   qm::mascotCast(qm::MascotPose::thinking, /*blinking=*/true);   // face-blink for face-calm
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <optional>

namespace qm {

enum class MascotPose { serve, thinking, correct, wrong, streak, comeback, perfect, lowScore, sessionEnd };

inline constexpr std::array<MascotPose, 9> allMascotPoses = {
    MascotPose::serve,   MascotPose::thinking, MascotPose::correct,
    MascotPose::wrong,   MascotPose::streak,   MascotPose::comeback,
    MascotPose::perfect, MascotPose::lowScore, MascotPose::sessionEnd};

struct MascotPoseInfo
{
    QString name;                                    // "serve", "lowScore", ...
    QStringList cast;                                // layers, bottom to top
    std::optional<std::chrono::milliseconds> length; // none: no motion
    QString label;                                   // what assistive technology announces
    bool liveRegion = true;                          // announced when it appears
};

const MascotPoseInfo& mascotPoseInfo(MascotPose pose);
// The cast at a moment: while blinking, face-blink stands in for face-calm.
QStringList mascotCast(MascotPose pose, bool blinking);

// The mascot's layer images: "assets/mascot/" + layer + ".png".
class MascotLayers
{
public:
    MascotLayers() = delete;
    static QString path(const QString& layer);
    // The twenty layer names.
    static const QStringList& names();
    // Whether the layer belongs to the head group (head, hair, the faces and both glasses).
    static bool inHeadGroup(const QString& layer);
};

} // namespace qm
