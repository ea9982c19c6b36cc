#include "app/features/app_lock/views/app_lock_pin_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "widgets/qm_app_bar.h"
#include "app/features/app_lock/controllers/app_lock_pin_controller.h"
#include "app/features/app_lock/widgets/keyed_pin_field.h"
#include "app/features/app_lock/widgets/lock_layout.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kPinGap = Space::m; // between the pieces of the column

} // namespace

QString AppLockPinView::titleFor(int mode)
{
    switch (AppLockPinMode(mode)) {
    case AppLockPinMode::setUp:
        return QStringLiteral("Lock with PIN");
    case AppLockPinMode::change:
        return QStringLiteral("Change PIN");
    case AppLockPinMode::turnOff:
        return QStringLiteral("Turn off the lock");
    }
    return QStringLiteral("Lock with PIN");
}

AppLockPinView::AppLockPinView(const RouteContext& route, QWidget* parent)
    : AppLockPinView(findController<AppLockPinController>(route), parent)
{}

AppLockPinView::AppLockPinView(std::shared_ptr<AppLockPinController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("appLockPinView"));
    std::shared_ptr<AppLockPinController> c = _controller;
    std::weak_ptr<AppLockPinController> weak = c;

    auto* page = new ScreenPage(QStringLiteral("pin"), {.title = titleFor(int(c->mode))}, this);
    page->appBar()->setObjectName(QStringLiteral("pin-app-bar"));

    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("pin-column"));
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(lockColumnMargin, lockColumnMargin, lockColumnMargin, lockColumnMargin);
    rows->setSpacing(px(kPinGap));

    auto* icon = new QMIconView(QMIconKind::dialpad, pinIconSize, accentColor(activeTheme()), column);
    icon->setObjectName(QStringLiteral("pin-icon"));
    watchTheme(icon, [icon] { icon->setColor(accentColor(activeTheme())); });
    rows->addWidget(icon, 0, Qt::AlignHCenter);

    auto* prompt = lockCentredLabel(QString(), bodyMediumStyle(), column);
    prompt->setObjectName(QStringLiteral("pin-prompt"));
    bindText(prompt, c->prompt);
    rows->addWidget(prompt);

    auto* pin = new KeyedPinField(column);
    pin->setObjectName(QStringLiteral("pin-place"));
    autorun(pin, [pin, c, weak] {
        const AppLockPinStep step = c->step();
        QString label = QStringLiteral("New PIN");
        if (step == AppLockPinStep::current) label = QStringLiteral("Current PIN");
        if (step == AppLockPinStep::confirm) label = QStringLiteral("New PIN again");
        const QString button =
            step == AppLockPinStep::confirm ? QStringLiteral("Save PIN") : QStringLiteral("Continue");
        pin->present(c->pinFieldKey(), label, button, c->busy(), [weak](const QString& typed) {
            if (auto controller = weak.lock()) controller->submit(typed);
        });
    });
    rows->addWidget(pin);

    auto* error = lockCentredLabel(QString(), lockErrorStyle(), column);
    error->setObjectName(QStringLiteral("pin-error"));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    rows->addWidget(error);

    if (c->mode == AppLockPinMode::setUp) {
        auto* note = lockCentredLabel(QStringLiteral("Checked on this device, so it works without internet. Five wrong PINs sign you out. "
                           "Forgot it? \"Use password instead\" on the lock screen."),
            lockSmallStyle(), column);
        note->setObjectName(QStringLiteral("pin-note"));
        rows->addWidget(note);
    }

    // The column stands in the middle of the page, like the lock screen's.
    page->setContent(lockCentredScroll(column, lockColumnWidth, nullptr));
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
