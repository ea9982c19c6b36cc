#include "app/features/auth/views/reset_password_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/auth/controllers/reset_password_controller.h"
#include "app/features/auth/views/auth_message_banner.h"
#include "app/features/auth/views/auth_page.h"
#include "app/features/auth/views/email_code_page.h"
#include "platform/state/binding.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>

namespace qm {

ResetPasswordView::ResetPasswordView(const RouteContext& route, QWidget* parent)
    : ResetPasswordView(findController<ResetPasswordController>(route), parent)
{}

ResetPasswordView::ResetPasswordView(std::shared_ptr<ResetPasswordController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    using namespace layout;
    setObjectName(QStringLiteral("resetPasswordView"));
    ResetPasswordController* c = _controller.get();

    if (c->email().trimmed().isEmpty()) {
        // Opened without the address the code went to: the way on is the page that asks for it.
        auto* body = new AuthPage(QStringLiteral("auth-reset-password"), {.title = QStringLiteral("Reset password"), .back = true}, this);
        body->add(emailCodeNoAddress(QStringLiteral("We don't know which address to send a code to. Enter "
                                                    "your email address, and we'll send you one."),
                                     QStringLiteral("Enter your email"), [c] { c->enterAddress(); },
                                     QStringLiteral("reset-password-no-address")));
        Column{body}
            .spacing(Space::none)
            .attachTo(this);
        return;
    }

    auto* error = new AuthMessageBanner(AuthMessageBanner::Tone::error);
    error->setObjectName(QStringLiteral("reset-password-error"));
    bindProperty(error, &AuthMessageBanner::setMessage, c->errorMessage);
    auto* info = new AuthMessageBanner(AuthMessageBanner::Tone::information);
    info->setObjectName(QStringLiteral("reset-password-info"));
    bindProperty(info, &AuthMessageBanner::setMessage, c->infoMessage);

    _code = new QMTextField(QStringLiteral("6-digit code"));
    _code->setObjectName(QStringLiteral("reset-password-code"));
    _code->setKeyboardType(Qt::ImhDigitsOnly);
    _newPassword = new QMTextField(QStringLiteral("New password (min. 8 characters)"), std::nullopt, true);
    _newPassword->setObjectName(QStringLiteral("reset-password-new"));
    _repeated = new QMTextField(QStringLiteral("Type it again"), std::nullopt, true);
    _repeated->setObjectName(QStringLiteral("reset-password-repeat"));
    QMTextField* next = _newPassword;
    connect(_code, &QMTextField::submitted, this, [next] { next->lineEdit()->setFocus(Qt::TabFocusReason); });
    QMTextField* last = _repeated;
    connect(_newPassword, &QMTextField::submitted, this,
            [last] { last->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(_repeated, &QMTextField::submitted, this, [this] { submit(); });

    auto* change = new QMButton(
        QStringLiteral("Change password"), [this] { submit(); }, QMButtonVariant::primary);
    change->setObjectName(QStringLiteral("reset-password-submit"));
    change->setFullWidth(true);
    bindProperty(change, &QMButton::setBusy, c->changing);

    auto* resend = new QMButton(
        QStringLiteral("Send a new code"), [c] { c->sendNewCode(); }, QMButtonVariant::secondary);
    resend->setObjectName(QStringLiteral("reset-password-resend"));
    resend->setFullWidth(true);
    bindProperty(resend, &QMButton::setBusy, c->sending);

    auto* body = new AuthPage(QStringLiteral("auth-reset-password"), {.title = QStringLiteral("Reset password"), .back = true}, this);
    body->add(emailCodeHeading(QStringLiteral("Enter your code")));
    body->add(emailCodeBodyText(
        QStringLiteral("If ") + c->email() +
                       QStringLiteral(" has a Quillmere account, we've sent a 6-digit code to it. It "
                                               "works for 30 minutes.")));
    body->add(error);
    body->add(info);
    body->add(_code);
    body->add(_newPassword);
    body->add(_repeated);
    body->add(change);
    body->add(resend);
    body->add(emailCodeSmallText(QStringLiteral("No email? Look in Spam or Promotions, or check the address on the last screen."), nullptr, true));
    Column{body}
            .spacing(Space::none)
            .attachTo(this);
    setFocusProxy(_code);
}

void ResetPasswordView::submit()
{
    _controller->changePassword(_code->text(), _repeated->text(), _newPassword->text());
}

} // namespace qm
