#include "app/features/lock/views/lock_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/lock/controllers/lock_controller.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kLockPadding = Space::xl;    // around the column
constexpr Space kLockLineGap = Space::m;     // between icon, title and the phase's line
constexpr Space kLockActionGap = Space::xl;  // above the spinner or the retry button
constexpr Space kLockPasswordGap = Space::m; // above "Sign in with password"
constexpr int kLockColumnWidth = 420;
constexpr qreal kLockSpinnerSize = 28;
constexpr qreal kLockSpinnerStroke = 3;

QString lockPhaseLine(LockPhase phase)
{
    switch (phase) {
    case LockPhase::authenticating:
        return QStringLiteral("Confirm your fingerprint to continue.");
    case LockPhase::failed:
        return QStringLiteral("Unlock cancelled. Try again, or sign in with your password.");
    case LockPhase::unavailable:
        return QStringLiteral("Fingerprint unlock is unavailable on this device. Sign in with your password.");
    }
    return {};
}

QMLabel* lockViewCentred(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

LockView::LockView(const RouteContext& route, QWidget* parent)
    : LockView(findController<LockController>(route), parent)
{}

LockView::LockView(std::shared_ptr<LockController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("lockView"));
    std::shared_ptr<LockController> c = _controller;
    std::weak_ptr<LockController> weak = c;

    auto* column = new QWidget(this);
    column->setMaximumWidth(kLockColumnWidth);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(px(kLockPadding), px(kLockPadding), px(kLockPadding), px(kLockPadding));
    rows->setSpacing(px(kLockLineGap));

    auto* icon = new QMIconView(QMIconKind::lock, lockIconSize, accentColor(activeTheme()), column);
    icon->setObjectName(QStringLiteral("fingerprint-lock-icon"));
    watchTheme(icon, [icon] { icon->setColor(accentColor(activeTheme())); });
    rows->addWidget(icon, 0, Qt::AlignHCenter);

    auto* title = lockViewCentred(
        QStringLiteral("Quillmere is locked"),
                       [](const AppTheme& theme) { return theme.textTheme.titleLarge; }, column);
    title->setObjectName(QStringLiteral("fingerprint-lock-title"));
    rows->addWidget(title);

    auto* line = lockViewCentred(QString(), bodyMediumStyle(), column);
    line->setObjectName(QStringLiteral("fingerprint-lock-message"));
    bindText(line, [c] { return lockPhaseLine(c->phase()); });
    rows->addWidget(line);

    rows->addSpacing(px(kLockActionGap) - px(kLockLineGap));
    auto* spinner = new QMSpinner(kLockSpinnerSize, kLockSpinnerStroke, column);
    spinner->setObjectName(QStringLiteral("fingerprint-lock-spinner"));
    bindVisible(spinner, [c] { return c->phase() == LockPhase::authenticating; });
    rows->addWidget(spinner, 0, Qt::AlignHCenter);

    auto* retry = new QMButton(
        QStringLiteral("Unlock with fingerprint"),
                       [weak] {
                           if (auto controller = weak.lock()) controller->retry();
                       },
                       QMButtonVariant::primary, column);
    retry->setObjectName(QStringLiteral("fingerprint-lock-retry"));
    retry->setIconKind(QMIconKind::fingerprint);
    bindVisible(retry, [c] { return c->phase() == LockPhase::failed; });
    rows->addWidget(retry, 0, Qt::AlignHCenter);

    rows->addSpacing(px(kLockPasswordGap) - px(kLockLineGap));
    auto* password = new QMButton(
        QStringLiteral("Sign in with password"),
                       [weak] {
                           if (auto controller = weak.lock()) controller->usePassword();
                       },
                       QMButtonVariant::text, column);
    password->setObjectName(QStringLiteral("fingerprint-lock-password"));
    rows->addWidget(password, 0, Qt::AlignHCenter);

    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(column, 1 << 8);
    centre->addStretch(1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addStretch(1);
    page->addLayout(centre);
    page->addStretch(1);
}

} // namespace qm
