#include "app/features/auth/views/verify_email_nudge_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/verify_email_glyph.h"
#include "app/features/auth/controllers/auth_controller.h"
#include "app/features/auth/views/auth_page.h"
#include "app/features/auth/views/email_code_page.h"
#include "platform/state/binding.h"
#include "theme/app_colors.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_label.h"

namespace qm {

namespace {

constexpr qreal kVerifyNudgeIconSize = 48;
constexpr QRgb kVerifyNudgeMailBlue = 0xFF2F6FED;
constexpr int kVerifyNudgeCardPadding = 16;

QString verifyNudgeText(const std::optional<QString>& email)
{
    if (!email || email->isEmpty()) return QStringLiteral("We've sent you a verification link.");
    return QStringLiteral("We've sent a verification link to ") + *email + QStringLiteral(".");
}

} // namespace

VerifyEmailNudgeView::VerifyEmailNudgeView(const RouteContext& route, QWidget* parent)
    : VerifyEmailNudgeView(findController<AuthController>(route), parent)
{}

VerifyEmailNudgeView::VerifyEmailNudgeView(std::shared_ptr<AuthController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    using namespace layout;
    setObjectName(QStringLiteral("verifyEmailNudgeView"));
    AuthController* c = _controller.get();

    auto* text = emailCodeBodyText(QString(), nullptr, true);
    text->setObjectName(QStringLiteral("verify-nudge-text"));
    bindText(text, [c] { return verifyNudgeText(c->registeredEmail()); });

    auto* infoText = emailCodeBodyText(QString());
    bindText(infoText, [c] { return c->infoMessage().value_or(QString()); });
    auto* info = new QMCard(infoText, kVerifyNudgeCardPadding);
    info->setObjectName(QStringLiteral("verify-nudge-info"));
    bindVisible(info, [c] { return c->infoMessage().has_value(); });

    auto* resend = new QMButton(
        QStringLiteral("Resend verification email"),
                       [c] { c->resendVerification(c->registeredEmail.peek().value_or(QString())); },
                       QMButtonVariant::secondary);
    resend->setObjectName(QStringLiteral("verify-nudge-resend"));
    resend->setFullWidth(true);
    bindProperty(resend, &QMButton::setBusy, c->busy);

    auto* login = new QMButton(
        QStringLiteral("I've verified, log me in"), [c] { c->goToLogin(); }, QMButtonVariant::text);
    login->setObjectName(QStringLiteral("verify-nudge-login"));

    auto* body = new AuthPage(QStringLiteral("auth-verify-nudge"), {.title = QStringLiteral("Verify your email")}, this);
    body->add(new VerifyEmailGlyph(VerifyEmailGlyphKind::mailRead, kVerifyNudgeIconSize,
                                   fixedGlyphColour(kVerifyNudgeMailBlue)),
              Qt::AlignHCenter);
    body->add(emailCodeHeading(QStringLiteral("Check your inbox"), nullptr, true));
    body->add(text);
    body->add(info);
    body->add(resend);
    body->add(login, Qt::AlignHCenter);
    Column{body}
            .spacing(Space::none)
            .attachTo(this);
}

} // namespace qm
