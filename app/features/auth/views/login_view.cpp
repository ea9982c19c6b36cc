#include "app/features/auth/views/login_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/invite_link_button.h"
#include "app/features/auth/controllers/auth_controller.h"
#include "app/features/auth/views/auth_message_banner.h"
#include "app/features/auth/views/auth_page.h"
#include "platform/state/binding.h"
#include "platform/state/navigator.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kLoginInfoIconSize = 18;
constexpr int kLoginInfoIconGap = 8;

StyleOf loginHeadingStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.headlineSmall; };
}

StyleOf loginInfoStyle()
{
    return secondaryTextStyle([](const AppTheme& theme) { return theme.textTheme.bodySmall; });
}

// The information line: the information icon beside the message; hidden while there is none.
// While the sign-in waits for the desktop's prompt for the keyring, it says so instead.
QWidget* loginInfoLine(AuthController* c, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("login-info"));
    auto* icon = new QMIconView(QMIconKind::info, kLoginInfoIconSize, QColor(), line);
    const auto colour = [icon] {
        icon->setColor(QMSecondaryTextOf::secondaryText(activeTheme().colorScheme.brightness));
    };
    colour();
    QObject::connect(&ThemeHost::instance(), &ThemeHost::themeChanged, icon, colour);
    auto* text = new QMLabel(QString(), loginInfoStyle(), line);
    text->setObjectName(QStringLiteral("login-info-text"));
    text->setWordWrap(true);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kLoginInfoIconGap);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    const auto message = [c]() -> QString {
        if (const std::optional<QString> busy = c->busyMessage()) return *busy;
        return c->infoMessage().value_or(QString());
    };
    bindText(text, message);
    bindVisible(line, [message] { return !message().isEmpty(); });
    return line;
}

} // namespace

LoginView::LoginView(const RouteContext& route, QWidget* parent)
    : LoginView(findController<AuthController>(route), parent)
{}

LoginView::LoginView(std::shared_ptr<AuthController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("loginView"));
    build();
    // Each time the page is built: a notice handed over, and after its first frame the
    // once-per-controller checks (their requests, and the network manager's thread the first
    // request starts, are no part of that frame; what they answer only shows or hides a button).
    _controller->showSignInNotice();
    runAfterFirstPaint(this, [this] {
        _controller->resolveReviewAvailable();
        _controller->resolveEmailCodesAvailable();
    });
}

void LoginView::build()
{
    AuthController* c = _controller.get();
    std::weak_ptr<AuthController> weak = _controller;

    auto* body = new AuthPage(QStringLiteral("auth-login"), {.title = QStringLiteral("Log in")}, this);
    QWidget* column = body->pane();

    auto* heading = new QMLabel(QStringLiteral("Welcome back"), loginHeadingStyle(), column);
    heading->setObjectName(QStringLiteral("login-heading"));
    body->add(heading);

    auto* error = new AuthMessageBanner(AuthMessageBanner::Tone::error, column);
    error->setObjectName(QStringLiteral("errorBanner"));
    bindProperty(error, &AuthMessageBanner::setMessage, c->errorMessage);
    body->add(error);

    body->add(loginInfoLine(c, column));

    _email = new QMTextField(QStringLiteral("Email"), std::nullopt, false, column);
    _email->setObjectName(QStringLiteral("login-email"));
    _email->setKeyboardType(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    body->add(_email);

    _password = new QMTextField(QStringLiteral("Password"), std::nullopt, true, column);
    _password->setObjectName(QStringLiteral("login-password"));
    _password->setKeyboardType(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    body->add(_password);

    // "next" in the e-mail field, "done" (submit) in the password field.
    QMTextField* password = _password;
    connect(_email, &QMTextField::submitted, this,
            [password] { password->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(_password, &QMTextField::submitted, this, [this] { submit(); });

    QMTextField* email = _email;
    auto* forgot = new QMButton(
        QStringLiteral("Forgot password?"), [c, email] { c->openForgotPassword(email->text()); },
                       QMButtonVariant::text, column);
    forgot->setObjectName(QStringLiteral("login-forgot-password"));
    bindVisible(forgot, c->emailCodesAvailable);
    body->add(forgot, Qt::AlignRight);

    auto* logIn = new QMButton(
        QStringLiteral("Log in"), [this] { submit(); }, QMButtonVariant::primary, column);
    logIn->setObjectName(QStringLiteral("login-submit"));
    logIn->setFullWidth(true);
    bindProperty(logIn, &QMButton::setBusy, c->busy);
    body->add(logIn);

    auto* fingerprint = new QMButton(
        QStringLiteral("Unlock with fingerprint"), [c] { c->unlockWithBiometrics(); },
                       QMButtonVariant::secondary, column);
    fingerprint->setObjectName(QStringLiteral("login-biometric"));
    fingerprint->setFullWidth(true);
    fingerprint->setIconKind(QMIconKind::fingerprint);
    bindProperty(fingerprint, &QMButton::setBusy, c->biometricBusy);
    bindVisible(fingerprint, c->biometricUnlockOffered);
    body->add(fingerprint);

    auto* registration = new QMButton(
        QStringLiteral("Don't have an account? Register"), [c] { c->openRegistration(); },
                       QMButtonVariant::text, column);
    registration->setObjectName(QStringLiteral("login-register"));
    body->add(registration, Qt::AlignHCenter);

    auto* invite = new InviteLinkButton(
        [weak](const QString& text) {
            if (auto controller = weak.lock()) controller->openInviteLink(text);
        },
        InviteLinkButton::ErrorText(_controller, &_controller->inviteLinkError), column);
    body->add(invite, Qt::AlignHCenter);

    auto* review = new QMButton(
        QStringLiteral("Review a test"), [c] { c->openReview(); }, QMButtonVariant::text, column);
    review->setObjectName(QStringLiteral("login-review-a-test"));
    review->setIconKind(QMIconKind::presenter);
    bindVisible(review, c->reviewAvailable);
    body->add(review, Qt::AlignHCenter);

    layout::Column{body}.spacing(Space::none).attachTo(this);

    setTabOrder(_email->lineEdit(), _password->lineEdit());
}

void LoginView::submit()
{
    if (_controller->busy.peek()) return;
    const QString email = _email->text().trimmed();
    const QString password = _password->text();
    if (email.isEmpty() || password.isEmpty()) {
        _controller->errorMessage.set(AuthController::emptySignInMessage);
        return;
    }
    _controller->login(email, password);
}

} // namespace qm
