#include "app/features/auth/views/forgot_password_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/auth/controllers/forgot_password_controller.h"
#include "app/features/auth/views/auth_message_banner.h"
#include "app/features/auth/views/auth_page.h"
#include "app/features/auth/views/email_code_page.h"
#include "platform/state/binding.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>

namespace qm {

ForgotPasswordView::ForgotPasswordView(const RouteContext& route, QWidget* parent)
    : ForgotPasswordView(findController<ForgotPasswordController>(route), parent)
{}

ForgotPasswordView::ForgotPasswordView(std::shared_ptr<ForgotPasswordController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    using namespace layout;
    setObjectName(QStringLiteral("forgotPasswordView"));
    ForgotPasswordController* c = _controller.get();

    auto* error = new AuthMessageBanner(AuthMessageBanner::Tone::error);
    error->setObjectName(QStringLiteral("forgot-password-error"));
    bindProperty(error, &AuthMessageBanner::setMessage, c->errorMessage);

    auto* email = new QMTextField(QStringLiteral("Email"));
    email->setObjectName(QStringLiteral("forgot-password-email"));
    email->setKeyboardType(Qt::ImhEmailCharactersOnly);
    email->setText(c->email());
    connect(email, &QMTextField::submitted, this, [c](const QString& text) { c->sendCode(text); });

    auto* send = new QMButton(
        QStringLiteral("Send code"), [c, email] { c->sendCode(email->text()); }, QMButtonVariant::primary);
    send->setObjectName(QStringLiteral("forgot-password-send"));
    send->setFullWidth(true);
    bindProperty(send, &QMButton::setBusy, c->sending);

    auto* back = new QMButton(
        QStringLiteral("Back to log in"), [c] { c->backToLogin(); }, QMButtonVariant::text);
    back->setObjectName(QStringLiteral("forgot-password-back"));

    auto* body = new AuthPage(QStringLiteral("auth-forgot-password"), {.title = QStringLiteral("Forgot password"), .back = true}, this);
    body->add(emailCodeHeading(QStringLiteral("Reset your password")));
    body->add(emailCodeBodyText(
        QStringLiteral("Type the email you signed up with. We'll send you a 6-digit code.")));
    body->add(error);
    body->add(email);
    body->add(send);
    body->add(back, Qt::AlignHCenter);
    Column{body}
            .spacing(Space::none)
            .attachTo(this);
    setFocusProxy(email);
}

} // namespace qm
