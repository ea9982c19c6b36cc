#pragma once
// The practice mascot, Vasker: a square figure in one of nine poses, drawn as a stack of layer
// images over a round backdrop, each pose with its short motion. A new pose or a new cue (the
// same pose again) cross-fades to a fresh stage that plays the motion from its start.
//
//   auto* vasker = new qm::MascotWidget(qm::MascotPose::serve, 120);
//   vasker->setPose(qm::MascotPose::correct);   // nods, thumb up
//   vasker->setCue(vasker->cue() + 1);          // the same pose once more
//   vasker->setStill(true);                     // reduced motion: final frames, short fades
//
// With reduced motion (its own `still`, else the platform's request) every pose shows its
// final frame at once and thinking does not blink; a figure that follows the platform settles
// at once when the platform's answer turns to reduced motion while it is shown. A press during
// the perfect dance skips to its end and still reaches the widgets below. Assistive technology
// sees one image named with the pose's label, announced when the pose is a live region.
#include "mascot/mascot_choreography.h"
#include "mascot/mascot_pose.h"

#include <QRgb>
#include <QWidget>

#include <memory>
#include <optional>

class QVariantAnimation;

namespace qm {

class MascotWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int fadeMs = 220;
    static constexpr int stillFadeMs = 150;
    static constexpr int blinkEveryMs = 4000;
    static constexpr int blinkMs = 160;
    static constexpr double backdropDiameter = 0.92;
    static constexpr double backdropLeft = 0.04;
    static constexpr double backdropTop = 0.08;
    static constexpr QRgb backdropLight = 0xFFE3ECFD;
    static constexpr QRgb backdropDark = 0xFF2A3D6B;

    explicit MascotWidget(MascotPose pose, int size = 120, QWidget* parent = nullptr);
    ~MascotWidget() override;

    MascotPose pose() const { return _pose; }
    int cue() const { return _cue; }
    int figureSize() const { return _size; }
    std::optional<bool> still() const { return _still; }
    void setPose(MascotPose pose);
    void setCue(int cue);
    void setFigureSize(int size);
    // Reduced motion: true, false, or none to follow the platform. Applies from the next stage.
    void setStill(std::optional<bool> still);

    // What assistive technology hears, and whether the pose is announced when it appears.
    QString label() const;
    bool liveRegion() const;

    // The state of the figure, for tests and still renders.
    bool reducedMotion() const;
    double motion() const; // the current stage's t, 0..1
    bool motionRunning() const;
    bool blinking() const;
    bool skipTargetActive() const;    // presses skip the dance
    int stageCount() const;           // 2 while cross-fading
    MascotFrame currentFrame() const; // what the current stage draws now
    void seekMotion(double t);        // stops the motion at t
    void finishFade();                // ends a running cross-fade
    void blinkNow();                  // one tick of the blink timer (thinking, with motion)

    QSize sizeHint() const override { return {_size, _size}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    class Stage;
    void replaceStage();
    void announce();

    MascotPose _pose;
    int _cue = 0;
    int _size;
    std::optional<bool> _still;
    std::unique_ptr<Stage> _current;
    std::unique_ptr<Stage> _leaving;
    QVariantAnimation* _fade;
    double _fadeValue = 1;
};

} // namespace qm
