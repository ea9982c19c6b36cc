#pragma once
// The system's request for fewer animations, handed to the application library by a host
// without Qt (the Windows host program): read once before the engine starts and again after
// every settings change the system broadcasts, handed on only when it differs from what was
// handed before. Plain C++ over a table of the one system call it needs, so the same code is
// built into the Windows host and tested on Linux.
//
//   ReducedMotionRelay relay(SystemMotionFunctions());          // host/win/host_window.h
//   relay.Start(engine->setReducedMotion);                      // before the first create
//   relay.SettingsChanged();                                    // on WM_SETTINGCHANGE
#include "app/app_entry.h"

#include <cstdint>
#include <functional>

namespace qm::host {

// The system call, replaceable in tests. On Windows:
// SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0).
struct MotionFunctions
{
    // True when the system answered; `*animate` is then whether it shows client-area animations.
    std::function<bool(bool* animate)> readClientAreaAnimation;
};

// QM_REDUCED_MOTION_ON when the system turns client-area animations off, QM_REDUCED_MOTION_OFF
// when it shows them, QM_REDUCED_MOTION_UNKNOWN when the call is missing or fails.
std::int32_t ReadReducedMotion(const MotionFunctions& functions);

class ReducedMotionRelay
{
public:
    // The engine table's setReducedMotion.
    using Sink = void (*)(std::int32_t reduced);

    explicit ReducedMotionRelay(MotionFunctions functions) : functions_(std::move(functions)) {}

    // Reads the setting and hands it to `sink` (none: nothing is handed, now or later).
    void Start(Sink sink);
    // The system broadcast a change of its settings (any of them): reads again and hands the
    // value on when it differs from the last one handed.
    void SettingsChanged();
    // The value handed last (QM_REDUCED_MOTION_UNKNOWN before Start).
    std::int32_t Last() const { return last_; }

private:
    MotionFunctions functions_;
    Sink sink_ = nullptr;
    std::int32_t last_ = QM_REDUCED_MOTION_UNKNOWN;
};

} // namespace qm::host
