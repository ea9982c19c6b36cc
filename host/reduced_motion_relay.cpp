#include "host/reduced_motion_relay.h"

namespace qm::host {

std::int32_t ReadReducedMotion(const MotionFunctions& functions)
{
    if (!functions.readClientAreaAnimation) return QM_REDUCED_MOTION_UNKNOWN;
    bool animate = true;
    if (!functions.readClientAreaAnimation(&animate)) return QM_REDUCED_MOTION_UNKNOWN;
    return animate ? QM_REDUCED_MOTION_OFF : QM_REDUCED_MOTION_ON;
}

void ReducedMotionRelay::Start(Sink sink)
{
    sink_ = sink;
    if (!sink_) return;
    last_ = ReadReducedMotion(functions_);
    sink_(last_);
}

void ReducedMotionRelay::SettingsChanged()
{
    if (!sink_) return;
    const std::int32_t now = ReadReducedMotion(functions_);
    if (now == last_) return;
    last_ = now;
    sink_(now);
}

} // namespace qm::host
