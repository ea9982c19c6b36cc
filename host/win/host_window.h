#pragma once
// The program's main window: when it has been made, it starts the engine over the project with
// a view of the client area's size, registers the native plugins, makes the view its content
// and shows itself only once the engine has produced its first frame. Its messages go to the
// engine's top-level hook first. Before the engine starts it tells the engine the system's
// request for fewer animations (client-area animations off), and again when that changes.
#include "host/reduced_motion_relay.h"
#include "host/win/engine.h"
#include "host/win/win32_window.h"

#include <memory>

namespace qm::host {

// The system's own call: SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION).
MotionFunctions SystemMotionFunctions();

class HostWindow : public Win32Window
{
public:
    // `engine` is the application library's table; none makes every OpenWindow fail.
    HostWindow(const EngineProject& project, const QmEngineFunctions* engine,
               ThemeFunctions theme = SystemThemeFunctions(),
               MotionFunctions motion = SystemMotionFunctions());
    ~HostWindow() override;

    EngineViewController* ViewController() const { return viewController_.get(); }
    // The last OpenWindow made no engine because this start's link went to the copy already
    // running: not a failure (the program ends with exit code 0, nothing shown).
    bool HandedOver() const { return handedOver_; }

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool OnWindowCreated() override;
    void OnWindowDestroyed() override;

private:
    EngineProject project_;
    const QmEngineFunctions* engine_;
    std::unique_ptr<EngineViewController> viewController_;
    ReducedMotionRelay motion_;
    bool handedOver_ = false;
};

} // namespace qm::host
