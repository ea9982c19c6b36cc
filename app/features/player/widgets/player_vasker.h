#pragma once
// PlayerVasker: the practice mascot beside the Go button, in the pose of the controller's
// current reaction at 64, played again for each new reaction. Nothing without reactions, before
// the first one, or when the student has hidden the mascot. Key "player-vasker".
#include <QWidget>

namespace qm {

class MascotWidget;
class TestPlayerController;

class PlayerVasker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int size = 64;
    static constexpr int gap = 8;

    PlayerVasker(TestPlayerController& controller, Qt::Orientation axis, QWidget* parent = nullptr);
    MascotWidget* figure() const { return _figure; }

private:
    MascotWidget* _figure = nullptr;
};

} // namespace qm
