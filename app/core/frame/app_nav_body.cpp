#include "app/core/frame/app_nav_body.h"

#include <QVBoxLayout>

namespace qm {

AppNavBody::AppNavBody(QWidget* child, QWidget* parent) : QWidget(parent), _child(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (_child) layout->addWidget(_child);
}

} // namespace qm
