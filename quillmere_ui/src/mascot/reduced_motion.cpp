#include "mascot/reduced_motion.h"

#include <QObject>

namespace qm {
namespace {

std::optional<bool>& answer()
{
    static std::optional<bool> value;
    return value;
}

// Tells the watchers of a change; lives for the whole process.
class ReducedMotionNotifier : public QObject
{
    Q_OBJECT
public:
    static ReducedMotionNotifier& instance()
    {
        static auto* notifier = new ReducedMotionNotifier();
        return *notifier;
    }

Q_SIGNALS:
    void changed();
};

} // namespace

std::optional<bool> platformReducedMotion() { return answer(); }

void setPlatformReducedMotion(std::optional<bool> reduced)
{
    if (answer() == reduced) return;
    answer() = reduced;
    Q_EMIT ReducedMotionNotifier::instance().changed();
}

QMetaObject::Connection watchPlatformReducedMotion(QObject* context, std::function<void()> onChange)
{
    return QObject::connect(&ReducedMotionNotifier::instance(), &ReducedMotionNotifier::changed, context,
                            std::move(onChange));
}

} // namespace qm

#include "reduced_motion.moc"
