#pragma once
// FlashVerdictOverlay: the verdict of a flash answer over the whole go player for a second. It
// covers the body in the surface colour at 86 % and swallows every press; in the middle the
// practice mascot in the reaction's pose (220) or, without one, a check (green) or a cross
// (amber) of 160, and the word "Correct" or "Not quite" below. It pops in from 80 % with a
// slight overshoot over 180 ms (at once with reduced motion). One live region: the word.
//
// Keys: "flash-verdict-overlay", its icon "flash-verdict-icon", its mascot "flash-verdict-vasker".
#include "mascot/mascot_pose.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace qm {

class MascotWidget;
class QMLabel;

class FlashVerdictOverlay : public QWidget
{
    Q_OBJECT
public:
    static constexpr double coverOpacity = 0.86;
    static constexpr int mascotSize = 220;
    static constexpr int iconSize = 160;
    static constexpr int wordGap = 12;
    static constexpr int popMs = 180;
    static constexpr double popFrom = 0.8;

    FlashVerdictOverlay(bool right, std::optional<MascotPose> pose, int seq, QWidget* parent = nullptr);
    QString word() const;
    bool right() const { return _right; }
    double scale() const { return _scale; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void place();

    bool _right;
    double _scale = 1.0;
    QWidget* _column;
    QMLabel* _word;
    QVariantAnimation* _pop = nullptr;
    QPixmap _snapshot;
};

} // namespace qm
