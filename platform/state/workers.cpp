#include "platform/state/workers.h"

namespace qm::detail {

QuietTimer::QuietTimer(Clock& clock, std::chrono::milliseconds quiet, std::function<void()> action)
    : _clock(&clock), _quiet(quiet), _action(std::move(action))
{}

std::shared_ptr<QuietTimer> QuietTimer::create(Clock& clock, std::chrono::milliseconds quiet,
                                               std::function<void()> action)
{
    std::shared_ptr<QuietTimer> timer(new QuietTimer(clock, quiet, std::move(action)));
    timer->_self = timer;
    return timer;
}

void QuietTimer::kick()
{
    if (_stopped) return;
    _timer.cancel();
    _timer = _clock->start(_quiet, [weak = _self] {
        auto self = weak.lock();
        if (!self || self->_stopped) return;
        self->_action();
    });
}

void QuietTimer::stop()
{
    _stopped = true;
    _timer.cancel();
}

WindowTimer::WindowTimer(Clock& clock, std::chrono::milliseconds window, std::function<void()> action)
    : _clock(&clock), _window(window), _action(std::move(action))
{}

std::shared_ptr<WindowTimer> WindowTimer::create(Clock& clock, std::chrono::milliseconds window,
                                                 std::function<void()> action)
{
    std::shared_ptr<WindowTimer> timer(new WindowTimer(clock, window, std::move(action)));
    timer->_self = timer;
    return timer;
}

void WindowTimer::kick()
{
    if (_stopped || _open) return;
    _open = true;
    _timer = _clock->start(_window, [weak = _self] {
        auto self = weak.lock();
        if (!self || self->_stopped) return;
        self->_open = false;
        self->_action();
    });
}

void WindowTimer::stop()
{
    _stopped = true;
    _timer.cancel();
}

} // namespace qm::detail
