#include "app/core/frame/double_back_to_exit.h"

#include "platform/state/clock.h"
#include "platform/state/navigator.h"
#include "platform/state/overlays.h"

#include <QApplication>
#include <QVBoxLayout>

namespace qm {

DoubleBackToExit::DoubleBackToExit(QWidget* page, QWidget* parent) : DoubleBackToExit(page, Options{}, parent)
{}

DoubleBackToExit::DoubleBackToExit(QWidget* page, Options options, QWidget* parent)
    : QWidget(parent), _page(page), _options(std::move(options))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (_page) layout->addWidget(_page);
}

bool DoubleBackToExit::handleBack()
{
    if (!_options.enabled) return true;
    bool first = true;
    if (_options.isFirstRoute) {
        first = _options.isFirstRoute();
    } else if (Navigator* navigator = Navigator::instance()) {
        // The page's own route is the first when it is the bottom of the stack (or not on it).
        const auto stack = navigator->stack();
        first = true;
        for (std::size_t i = 1; i < stack.size(); ++i)
            if (stack[i].widget && (stack[i].widget == this || stack[i].widget->isAncestorOf(this)))
                first = false;
    }
    if (!first) return true;

    const QDateTime now = _options.now ? _options.now() : Clock::instance().now();
    const bool withinWindow =
        _lastRefused && _lastRefused->msecsTo(now) <= std::chrono::milliseconds(window).count();
    if (!withinWindow) {
        _lastRefused = now;
        (_options.showMessage ? _options.showMessage : showNoticeDefault)(exitMessage);
    } else {
        _lastRefused.reset();
        (_options.leave ? _options.leave : leaveDefault)();
    }
    return false;
}

void DoubleBackToExit::showNoticeDefault(const QString& message)
{
    if (OverlayLayer* layer = OverlayLayer::current()) layer->clearNotices();
    showNotice(message);
}

void DoubleBackToExit::leaveDefault() { QApplication::closeAllWindows(); }

} // namespace qm
