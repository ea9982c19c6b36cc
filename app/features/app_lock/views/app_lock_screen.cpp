#include "app/features/app_lock/views/app_lock_screen.h"

#include "app/core/app_lock/app_lock_controller.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/app_lock/widgets/keyed_pin_field.h"
#include "app/features/app_lock/widgets/lock_layout.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_pin_field.h"

#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kLockGap = Space::m;       // between the pieces of the column
constexpr Space kLockNoteGap = Space::xxs; // between "Use password instead" and its note

const QString kLockedTitle = QStringLiteral("Quillmere is locked");

QString lockTitleFor(LockStep step)
{
    switch (step) {
    case LockStep::unlock:
        return kLockedTitle;
    case LockStep::choosePin:
        return QStringLiteral("Choose a PIN");
    case LockStep::confirmPin:
        return QStringLiteral("Type your new PIN again");
    }
    return kLockedTitle;
}

// A kit button whose action is taken away while `busy` holds (so it is disabled then).
void lockActionUnlessBusy(QMButton* button, std::shared_ptr<AppLockController> c,
                          std::function<void()> action)
{
    autorun(button,
            [button, c, action] { button->setOnPressed(c->busy() ? std::function<void()>() : action); });
}

} // namespace

AppLockScreen::AppLockScreen(std::shared_ptr<AppLockController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("appLockScreen"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    watchTheme(this);

    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("lock-column"));
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(lockColumnMargin, lockColumnMargin, lockColumnMargin, lockColumnMargin);
    rows->setSpacing(px(kLockGap));

    auto* icon = new QMIconView(QMIconKind::lock, lockIconSize, accentColor(activeTheme()), column);
    icon->setObjectName(QStringLiteral("lock-icon"));
    watchTheme(icon, [icon] { icon->setColor(accentColor(activeTheme())); });
    rows->addWidget(icon, 0, Qt::AlignHCenter);

    auto* title = lockCentredLabel(kLockedTitle, lockTitleStyle(), column);
    title->setObjectName(QStringLiteral("lock-title"));
    rows->addWidget(title);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(lockCentredScroll(column, lockColumnWidth, this));

    std::shared_ptr<AppLockController> c = _controller;
    if (!c) return;

    bindText(title, [c] { return lockTitleFor(c->step()); });

    auto* name = lockCentredLabel(QString(), secondaryTextStyle(bodyMediumStyle()), column);
    name->setObjectName(QStringLiteral("lock-name"));
    bindText(name, [c] { return c->name().value_or(QString()); });
    bindVisible(name, [c] { return c->step() == LockStep::unlock && c->name().has_value(); });
    rows->addWidget(name);

    auto* prompt = lockCentredLabel(QString(), bodyMediumStyle(), column);
    prompt->setObjectName(QStringLiteral("lock-prompt"));
    bindText(prompt, c->prompt);
    rows->addWidget(prompt);

    _pin = new KeyedPinField(column);
    _pin->setObjectName(QStringLiteral("lock-pin-place"));
    KeyedPinField* pin = _pin;
    std::weak_ptr<AppLockController> weak = c;
    autorun(pin, [pin, c, weak] {
        const LockStep step = c->step();
        const bool shown = step != LockStep::unlock || c->hasPin();
        pin->setVisible(shown);
        if (!shown) return;
        const QString label =
            step == LockStep::confirmPin ? QStringLiteral("PIN again") : QStringLiteral("PIN");
        const QString button =
            step == LockStep::unlock ? QStringLiteral("Unlock") : QStringLiteral("Continue");
        pin->present(c->pinFieldKey(), label, button, c->busy(), [weak](const QString& typed) {
            if (auto controller = weak.lock()) controller->submitPin(typed);
        });
    });
    rows->addWidget(pin);

    auto* error = lockCentredLabel(QString(), lockErrorStyle(), column);
    error->setObjectName(QStringLiteral("lock-error"));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    rows->addWidget(error);

    auto* biometrics =
        new QMButton(AppLockController::biometricLabel, {}, QMButtonVariant::secondary, column);
    biometrics->setObjectName(QStringLiteral("lock-biometrics"));
    biometrics->setIconKind(QMIconKind::fingerprint);
    biometrics->setFullWidth(true);
    biometrics->setOnPressed([weak] {
        if (auto controller = weak.lock()) controller->useBiometrics();
    });
    bindProperty(biometrics, &QMButton::setBusy, [c] { return c->busy(); });
    bindVisible(biometrics, [c] { return c->step() == LockStep::unlock && c->biometricsReady(); });
    rows->addWidget(biometrics);

    auto* password = new QMButton(QStringLiteral("Use password instead"), {}, QMButtonVariant::text, column);
    password->setObjectName(QStringLiteral("lock-use-password"));
    lockActionUnlessBusy(password, c, [weak] {
        if (auto controller = weak.lock()) controller->usePasswordInstead();
    });
    auto* note = lockCentredLabel(QStringLiteral("Signs you out on this device. Your saved work stays."),
                                                 lockSmallStyle(), column);
    note->setObjectName(QStringLiteral("lock-use-password-note"));
    auto* way = new QWidget(column);
    way->setObjectName(QStringLiteral("lock-use-password-section"));
    auto* wayRows = new QVBoxLayout(way);
    wayRows->setContentsMargins(0, 0, 0, 0);
    wayRows->setSpacing(px(kLockNoteGap));
    wayRows->addWidget(password, 0, Qt::AlignHCenter);
    wayRows->addWidget(note);
    bindVisible(way, [c] { return c->step() == LockStep::unlock; });
    rows->addWidget(way);

    auto* off = new QMButton(QStringLiteral("Turn the lock off instead"), {}, QMButtonVariant::text, column);
    off->setObjectName(QStringLiteral("lock-turn-off"));
    lockActionUnlessBusy(off, c, [weak] {
        if (auto controller = weak.lock()) controller->turnLockOff();
    });
    bindVisible(off, [c] { return c->step() == LockStep::choosePin; });
    rows->addWidget(off, 0, Qt::AlignHCenter);
}

void AppLockScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), activeTheme().colorScheme.surface);
}

void AppLockScreen::showEvent(QShowEvent*)
{
    // The screen holds the focus; the PIN field, when shown, takes it for itself.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) return;
        if (_pin && _pin->isVisible() && _pin->field()) return;
        setFocus(Qt::OtherFocusReason);
    });
}

} // namespace qm
