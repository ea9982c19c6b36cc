#include "layout_watch.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace qm::test {

LayoutWatch::LayoutWatch()
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

LayoutWatch::~LayoutWatch()
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool LayoutWatch::laidOutSinceAsked() { return std::exchange(_laidOut, false); }

bool LayoutWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) _laidOut = true;
    return QObject::eventFilter(watched, event);
}

} // namespace qm::test
