#include "app/core/platform/desktop_motion.h"

#include "app/app_entry.h"
#include "mascot/reduced_motion.h"

#ifndef Q_OS_WIN
#include "app/core/platform/linux/portal_desktop_motion.h"
#endif

namespace qm {

std::unique_ptr<DesktopMotionSource> DesktopMotionSource::create(QObject* parent)
{
#ifdef Q_OS_WIN
    Q_UNUSED(parent);
    return nullptr;
#else
    return std::make_unique<PortalDesktopMotion>(parent);
#endif
}

DesktopMotionService::DesktopMotionService(std::unique_ptr<DesktopMotionSource> source)
    : _source(std::move(source))
{
    if (!_source) return;
    QObject::connect(_source.get(), &DesktopMotionSource::changed, _source.get(),
                     [](std::optional<bool> reduced) { setPlatformReducedMotion(reduced); });
    setPlatformReducedMotion(_source->current());
}

DesktopMotionService::~DesktopMotionService()
{
    if (!_source) return;
    _source.reset();
    setPlatformReducedMotion(std::nullopt);
}

std::optional<bool> DesktopMotionService::current() const
{
    return _source ? _source->current() : std::nullopt;
}

std::optional<bool> reducedMotionFromHost(std::int32_t value)
{
    switch (value) {
    case QM_REDUCED_MOTION_ON:
        return true;
    case QM_REDUCED_MOTION_OFF:
        return false;
    default:
        return std::nullopt;
    }
}

} // namespace qm
