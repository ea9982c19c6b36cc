#include "platform/state/app_end.h"

#include "platform/state/registry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>

#include <vector>

namespace qm {

namespace {

// At most this many turns of posted events at the end: each turn delivers what the one before
// posted, and a chain of events that never stops posting must not keep the process alive.
constexpr int kMostEndTurns = 64;

std::vector<std::shared_ptr<void>>& held()
{
    static std::vector<std::shared_ptr<void>> objects;
    return objects;
}

// Counts the events the application object hands out while it is installed.
class DeliveryCount : public QObject
{
public:
    int delivered = 0;

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        ++delivered;
        return false;
    }
};

} // namespace

void releaseLater(std::shared_ptr<void> object)
{
    if (!object) return;
    std::vector<std::shared_ptr<void>>& objects = held();
    const bool firstHeld = objects.empty();
    objects.push_back(std::move(object));
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        releaseHeldNow();
        return;
    }
    // One call frees everything held so far; it owns nothing, so an undelivered one frees nothing.
    if (firstHeld) QMetaObject::invokeMethod(application, [] { releaseHeldNow(); }, Qt::QueuedConnection);
}

void releaseHeldNow()
{
    // What a freed object lets go in its turn is held anew and freed in the next round.
    while (!held().empty()) {
        std::vector<std::shared_ptr<void>> objects;
        objects.swap(held());
        objects.clear();
    }
}

int deliverPostedEvents()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return 0;
    DeliveryCount count;
    application->installEventFilter(&count);
    int total = 0;
    for (int turn = 0; turn < kMostEndTurns; ++turn) {
        count.delivered = 0;
        releaseHeldNow();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        total += count.delivered;
        if (count.delivered == 0 && held().empty()) break;
    }
    application->removeEventFilter(&count);
    return total;
}

void endServices()
{
    ServiceRegistry::instance().clear();
    releaseHeldNow();
    deliverPostedEvents();
}

} // namespace qm
