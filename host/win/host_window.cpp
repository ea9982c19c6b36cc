#include "host/win/host_window.h"
#include "host/win/native_plugins.h"

namespace qm::host {

MotionFunctions SystemMotionFunctions()
{
    MotionFunctions motion;
    motion.readClientAreaAnimation = [](bool* animate) {
        BOOL enabled = TRUE;
        if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0)) return false;
        *animate = enabled != FALSE;
        return true;
    };
    return motion;
}

HostWindow::HostWindow(const EngineProject& project, const QmEngineFunctions* engine, ThemeFunctions theme,
                       MotionFunctions motion)
    : Win32Window(std::move(theme)), project_(project), engine_(engine), motion_(std::move(motion))
{}

HostWindow::~HostWindow()
{
    // The engine goes before the window that holds its view.
    viewController_.reset();
}

LRESULT HostWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Any settings change may be the animation setting's (not every sender names it).
    if (message == WM_SETTINGCHANGE) motion_.SettingsChanged();
    if (viewController_) {
        if (const std::optional<LRESULT> handled =
                viewController_->HandleTopLevelMessage(window, message, wparam, lparam))
            return *handled;
    }
    if (message == WM_FONTCHANGE && viewController_) viewController_->ReloadSystemFonts();
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

bool HostWindow::OnWindowCreated()
{
    if (!Win32Window::OnWindowCreated()) return false;
    const RECT area = ClientArea();
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    viewController_.reset();
    handedOver_ = false;
    // The engine's first page already follows the system's request for fewer animations.
    motion_.Start(engine_ ? engine_->setReducedMotion : nullptr);
    viewController_ = EngineViewController::Create(engine_, Handle(), project_, width, height);
    if (!viewController_) {
        handedOver_ = engine_ && engine_->handedOver && engine_->handedOver() != 0;
        return false;
    }
    RegisterNativePlugins(*viewController_);
    AttachContent(viewController_->ViewWindow());
    viewController_->SetNextFrameCallback([this] { Reveal(); });
    viewController_->ForceRedraw();
    return true;
}

void HostWindow::OnWindowDestroyed()
{
    if (viewController_) {
        // Forgotten first, so that messages the shutdown causes no longer reach the engine.
        std::unique_ptr<EngineViewController> released = std::move(viewController_);
        released.reset();
    }
}

} // namespace qm::host
