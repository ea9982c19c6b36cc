#include "app/features/auth/views/verify_code_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/verify_email_glyph.h"
#include "app/features/auth/controllers/verify_code_controller.h"
#include "app/features/auth/views/auth_message_banner.h"
#include "app/features/auth/views/auth_page.h"
#include "app/features/auth/views/email_code_page.h"
#include "platform/state/binding.h"
#include "theme/app_colors.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QTimer>

namespace qm {

namespace {

constexpr qreal kVerifyCodeMailIconSize = 48;
constexpr qreal kVerifyCodeDoneIconSize = 56;
constexpr QRgb kVerifyCodeMailBlue = 0xFF2F6FED;
constexpr QRgb kVerifyCodeDoneGreen = 0xFF1E9E5A;
constexpr Space kVerifyCodeGap = Space::l;

} // namespace

VerifyCodeView::VerifyCodeView(const RouteContext& route, QWidget* parent)
    : VerifyCodeView(findController<VerifyCodeController>(route), parent)
{}

VerifyCodeView::VerifyCodeView(std::shared_ptr<VerifyCodeController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    using namespace layout;
    setObjectName(QStringLiteral("verifyCodeView"));
    VerifyCodeController* c = _controller.get();
    auto* body = new AuthPage(QStringLiteral("auth-verify-code"), {.title = QStringLiteral("Verify your email"), .back = c->signedIn()}, this);
    if (c->email().trimmed().isEmpty()) {
        // Opened without the address the code went to: nothing here can be checked or sent.
        body->add(c->signedIn()
                      ? emailCodeNoAddress(QStringLiteral("We don't know which address to verify. Go back and "
                                                          "send the code from your home page."),
                                           QStringLiteral("Back"), [c] { c->later(); },
                                           QStringLiteral("verify-code-no-address"))
                      : emailCodeNoAddress(QStringLiteral("We don't know which address to verify. Log in with "
                                                          "your email address, and your home page will offer "
                                                          "to send you a code."),
                                           QStringLiteral("Go to log in"), [c] { c->later(); },
                                           QStringLiteral("verify-code-no-address")));
    } else {
        QWidget* form = buildForm();
        QWidget* verified = buildVerified();
        bindVisible(form, [c] { return !c->verified(); });
        bindVisible(verified, [c] { return c->verified(); });
        body->add(form);
        body->add(verified);
    }
    Column{body}
            .spacing(Space::none)
            .attachTo(this);
}

QWidget* VerifyCodeView::buildForm()
{
    using namespace layout;
    VerifyCodeController* c = _controller.get();
    auto* icon = new VerifyEmailGlyph(VerifyEmailGlyphKind::mailRead, kVerifyCodeMailIconSize,
                                      fixedGlyphColour(kVerifyCodeMailBlue));
    auto* lead = emailCodeBodyText(QStringLiteral("We sent a 6-digit code to ") + c->email() +
                                                  QStringLiteral(". It works for 30 minutes."));
    lead->setObjectName(QStringLiteral("verify-code-lead"));

    auto* error = new AuthMessageBanner(AuthMessageBanner::Tone::error);
    error->setObjectName(QStringLiteral("verify-code-error"));
    bindProperty(error, &AuthMessageBanner::setMessage, c->errorMessage);
    auto* info = new AuthMessageBanner(AuthMessageBanner::Tone::information);
    info->setObjectName(QStringLiteral("verify-code-info"));
    bindProperty(info, &AuthMessageBanner::setMessage, c->infoMessage);

    auto* field = new QMTextField(QStringLiteral("6-digit code"));
    field->setObjectName(QStringLiteral("verify-code-field"));
    field->setKeyboardType(Qt::ImhDigitsOnly);
    field->lineEdit()->setObjectName(QStringLiteral("verify-code-input"));
    connect(field, &QMTextField::submitted, this, [c](const QString& text) { c->verify(text); });

    auto* submit = new QMButton(
        QStringLiteral("Verify"), [c, field] { c->verify(field->text()); }, QMButtonVariant::primary);
    submit->setObjectName(QStringLiteral("verify-code-submit"));
    submit->setFullWidth(true);
    bindProperty(submit, &QMButton::setBusy, c->verifying);

    auto* resend = new QMButton(
        QStringLiteral("Send a new code"), [c] { c->sendNewCode(); }, QMButtonVariant::secondary);
    resend->setObjectName(QStringLiteral("verify-code-resend"));
    resend->setFullWidth(true);
    bindProperty(resend, &QMButton::setBusy, c->sending);

    // Centred, as the same hint is on the password reset page.
    auto* hint = emailCodeSmallText(QStringLiteral("No email? Look in Spam or Promotions, or send a new code."),
                                    nullptr, true);
    hint->setObjectName(QStringLiteral("verify-code-hint"));
    auto* later = new QMButton(
        c->signedIn()
        ? QStringLiteral("Not now")
        : QStringLiteral("Verify later and log in"), [c] { c->later(); }, QMButtonVariant::text);
    later->setObjectName(QStringLiteral("verify-code-later"));

    // clang-format off
    QWidget* form = Column{
        Align{icon, Qt::AlignHCenter},
        emailCodeHeading(QStringLiteral("Enter your code")),
        lead,
        error,
        info,
        field,
        submit,
        resend,
        hint,
        Align{later, Qt::AlignHCenter},
    }.spacing(kVerifyCodeGap).widget();
    // clang-format on
    form->setObjectName(QStringLiteral("verify-code-form"));
    setFocusProxy(field);
    return form;
}

QWidget* VerifyCodeView::buildVerified()
{
    using namespace layout;
    VerifyCodeController* c = _controller.get();
    auto* icon = new VerifyEmailGlyph(QMIconKind::checkCircle, kVerifyCodeDoneIconSize,
                                      fixedGlyphColour(kVerifyCodeDoneGreen));
    auto* finish = new QMButton(
        c->signedIn() ? QStringLiteral("Done")
                      : QStringLiteral("Go to log in"), [c] { c->finish(); }, QMButtonVariant::primary);
    finish->setObjectName(QStringLiteral("verify-code-finish"));
    finish->setFullWidth(true);
    // clang-format off
    QWidget* panel = Column{
        Align{icon, Qt::AlignHCenter},
        emailCodeHeading(QStringLiteral("Your email is verified"), nullptr, true),
        emailCodeBodyText(QStringLiteral("If you ever forget your password, we can now send you a code to reset it."),
                          nullptr, true),
        finish,
    }.spacing(kVerifyCodeGap).widget();
    // clang-format on
    panel->setObjectName(QStringLiteral("verify-code-verified"));
    // The form's field had the focus; the way on takes it once the form is gone.
    autorun(panel, [c, finish] {
        if (c->verified())
            QTimer::singleShot(0, finish, [finish] { finish->setFocus(Qt::OtherFocusReason); });
    });
    return panel;
}

} // namespace qm
