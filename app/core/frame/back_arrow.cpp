#include "app/core/frame/back_arrow.h"

#include "app/core/frame/app_nav_destinations.h"
#include "platform/state/navigator.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_icon_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace qm {

namespace {

Navigator* navigatorAbove(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* navigator = qobject_cast<Navigator*>(w)) return navigator;
    return nullptr;
}

// The hook's button. It is made with its bar, before the bar's page is on a navigator, so it
// stays hidden until it finds the page: when the bar shows (the page is being opened or shown
// again) and after each change of the navigator's stack until then. A page keeps its place in
// the stack for as long as it lives, so the first answer found holds.
class ImpliedBackButton : public QMIconButton
{
public:
    explicit ImpliedBackButton(QMAppBar* bar)
        : QMIconButton(QMIconKind::arrowBack, BackArrow::label), _bar(bar)
    {
        setObjectName(BackArrow::objectName);
        setVisible(false);
        bar->installEventFilter(this);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (_navigator) _navigator->back();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _bar && !_placed && event->type() == QEvent::Show) findPage();
        return QMIconButton::eventFilter(watched, event);
    }

private:
    void findPage()
    {
        if (!_bar || _placed) return;
        Navigator* navigator = navigatorAbove(_bar);
        if (navigator != _navigator) {
            disconnect(_watch);
            _navigator = navigator;
            if (navigator)
                _watch = connect(navigator, &Navigator::routeChanged, this, [this] { findPage(); });
        }
        if (!navigator) return;
        const std::vector<Navigator::PageInfo> stack = navigator->stack();
        const auto page = std::find_if(stack.begin(), stack.end(), [this](const Navigator::PageInfo& info) {
            return info.widget && (info.widget == _bar || info.widget->isAncestorOf(_bar));
        });
        if (page == stack.end()) return; // being opened: it joins the stack right after it shows
        _placed = true;
        disconnect(_watch);
        _bar->removeEventFilter(this);
        setVisible(page != stack.begin() && !BackArrow::isTabRoot(page->pattern));
    }

    QPointer<QMAppBar> _bar;
    QPointer<Navigator> _navigator;
    QMetaObject::Connection _watch;
    bool _placed = false;
};

bool isBackArrow(QWidget* widget)
{
    auto* button = qobject_cast<QMIconButton*>(widget);
    return button && button->iconKind() == QMIconKind::arrowBack;
}

// Alt+Left, the Back key and the mouse's back button of one window.
class WindowBackKeys : public QObject
{
public:
    WindowBackKeys(QWidget* window, Navigator* navigator)
        : QObject(window), _window(window), _navigator(navigator)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!isBackRequest(event)) return false;
        auto* target = qobject_cast<QWidget*>(watched);
        if (!target || !_window || target->window() != _window) return false;
        return BackArrow::pressOn(_navigator);
    }

private:
    static bool isBackRequest(QEvent* event)
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->isAutoRepeat()) return false;
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            return key->key() == Qt::Key_Back || (key->key() == Qt::Key_Left && mods == Qt::AltModifier);
        }
        if (event->type() == QEvent::MouseButtonPress)
            return static_cast<QMouseEvent*>(event)->button() == Qt::BackButton;
        return false;
    }

    QPointer<QWidget> _window;
    QPointer<Navigator> _navigator;
};

} // namespace

void BackArrow::install()
{
    QMAppBar::impliedLeading = [](QMAppBar* bar) -> QWidget* { return new ImpliedBackButton(bar); };
}

void BackArrow::watchWindow(QWidget* window, Navigator* navigator)
{
    if (window) new WindowBackKeys(window, navigator);
}

QMIconButton* BackArrow::shownOn(QWidget* page)
{
    if (!page) return nullptr;
    for (QMAppBar* bar : page->findChildren<QMAppBar*>()) {
        QWidget* leading = bar->leading();
        if (bar->isVisible() && isBackArrow(leading) && leading->isVisible())
            return leading->isEnabled() ? static_cast<QMIconButton*>(leading) : nullptr;
    }
    return nullptr;
}

bool BackArrow::pressOn(Navigator* navigator)
{
    if (!navigator || !navigator->isVisible()) return false;
    QMIconButton* arrow = shownOn(navigator->currentPage());
    if (!arrow) return false;
    arrow->click();
    return true;
}

bool BackArrow::isTabRoot(const QString& pattern)
{
    const auto& all = AppNavDestinations::all();
    return std::any_of(all.begin(), all.end(),
                       [&](const AppNavDestination& d) { return d.route == pattern; });
}

} // namespace qm
