#include "app/features/player/widgets/player_vasker.h"

#include "app/features/player/controllers/test_player_controller.h"
#include "mascot/mascot_widget.h"

#include <QBoxLayout>

namespace qm {

PlayerVasker::PlayerVasker(TestPlayerController& controller, Qt::Orientation axis, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("player-vasker"));
    auto* box = axis == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                       : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (!controller.reactions()) {
        hide();
        return;
    }
    _figure = new MascotWidget(MascotPose::serve, size, this);
    box->addWidget(_figure);
    box->addSpacing(gap);
    TestPlayerController* c = &controller;
    autorun(this, [this, c] {
        const std::optional<VaskerReaction> reaction = c->vaskerReaction();
        setVisible(reaction.has_value());
        if (!reaction) return;
        if (_figure->pose() != reaction->pose) _figure->setPose(reaction->pose);
        _figure->setCue(reaction->seq);
    });
}

} // namespace qm
