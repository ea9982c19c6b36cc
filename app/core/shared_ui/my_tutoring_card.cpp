#include "app/core/shared_ui/my_tutoring_card.h"

#include "app/core/screen/bind.h"
#include "app/core/shared_ui/my_tutoring_controller.h"
#include "widgets/qm_list_tile.h"

#include <QVBoxLayout>

namespace qm {

MyTutoringCard::MyTutoringCard(std::shared_ptr<MyTutoringCardController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!_controller) {
        hide();
        return;
    }
    MyTutoringCardController* c = _controller.get();
    std::weak_ptr<MyTutoringCardController> weak = _controller;
    auto* card =
        new QMListTile(QMListTile::icon(QMIconKind::presenter),
                       QStringLiteral("My tutoring"), c->summaryLine(), QMListTile::chevron(), [weak] {
                           if (auto p = weak.lock()) p->open();
                       });
    card->setLook(QMListTile::Look::card);
    card->setObjectName(QStringLiteral("home-tutoring"));
    layout->addWidget(card);
    bindProperty(card, &QMListTile::setSubtitle, [c]() -> QString { return c->summaryLine(); });
    bindVisible(this, c->visible);
}

} // namespace qm
