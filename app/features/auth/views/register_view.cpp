#include "app/features/auth/views/register_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/auth/controllers/auth_controller.h"
#include "app/features/auth/views/auth_message_banner.h"
#include "app/features/auth/views/auth_page.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace qm {

namespace {

const QString kRegisterIntro =
    QStringLiteral("Upload a resource, generate a quiz, and see your first analytics in under two minutes.");

StyleOf registerHeadingStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.headlineSmall; };
}

} // namespace

RegisterView::RegisterView(const RouteContext& route, QWidget* parent)
    : RegisterView(findController<AuthController>(route), parent)
{}

RegisterView::RegisterView(std::shared_ptr<AuthController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("registerView"));
    build();
}

void RegisterView::build()
{
    AuthController* c = _controller.get();

    auto* backButton = new QMIconButton(QMIconKind::arrowBack, QStringLiteral("Back"));
    backButton->setObjectName(QStringLiteral("register-back"));
    connect(backButton, &QAbstractButton::clicked, this, [c] { c->back(); });
    auto* body = new AuthPage(QStringLiteral("auth-register"),
                              {.title = QStringLiteral("Create your account"), .leading = backButton}, this);
    QWidget* column = body->pane();

    auto* heading = new QMLabel(QStringLiteral("Start your Quillmere"), registerHeadingStyle(), column);
    heading->setObjectName(QStringLiteral("register-heading"));
    heading->setWordWrap(true);
    body->add(heading);

    auto* intro = new QMLabel(kRegisterIntro, bodyMediumStyle(), column);
    intro->setWordWrap(true);
    body->add(intro);

    auto* error = new AuthMessageBanner(AuthMessageBanner::Tone::error, column);
    error->setObjectName(QStringLiteral("registerErrorBanner"));
    bindProperty(error, &AuthMessageBanner::setMessage, c->errorMessage);
    bindProperty(error, &AuthMessageBanner::setFieldLines, c->fieldErrors);
    body->add(error);

    _name = new QMTextField(QStringLiteral("Full name"), std::nullopt, false, column);
    _name->setObjectName(QStringLiteral("register-name"));
    body->add(_name);

    _email = new QMTextField(QStringLiteral("Email"), std::nullopt, false, column);
    _email->setObjectName(QStringLiteral("register-email"));
    _email->setKeyboardType(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    body->add(_email);

    _password = new QMTextField(QStringLiteral("Password (min. 8 characters)"), std::nullopt, true, column);
    _password->setObjectName(QStringLiteral("register-password"));
    _password->setKeyboardType(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    body->add(_password);

    // "next" in the name and e-mail fields, "done" (submit) in the password field.
    QMTextField* email = _email;
    QMTextField* password = _password;
    connect(_name, &QMTextField::submitted, this,
            [email] { email->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(_email, &QMTextField::submitted, this,
            [password] { password->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(_password, &QMTextField::submitted, this, [this] { submit(); });

    auto* create = new QMButton(
        QStringLiteral("Create account"), [this] { submit(); }, QMButtonVariant::primary, column);
    create->setObjectName(QStringLiteral("register-submit"));
    create->setFullWidth(true);
    bindProperty(create, &QMButton::setBusy, c->busy);
    body->add(create);

    auto* logIn = new QMButton(
        QStringLiteral("Already have an account? Log in"), [c] { c->goToLogin(); }, QMButtonVariant::text,
                       column);
    logIn->setObjectName(QStringLiteral("register-login"));
    body->add(logIn, Qt::AlignHCenter);

    layout::Column{body}.spacing(Space::none).attachTo(this);

    setTabOrder(_name->lineEdit(), _email->lineEdit());
    setTabOrder(_email->lineEdit(), _password->lineEdit());
}

void RegisterView::submit()
{
    if (_controller->busy.peek()) return;
    const QString name = _name->text().trimmed();
    const QString email = _email->text().trimmed();
    const QString password = _password->text();
    if (name.isEmpty() || email.isEmpty() || password.isEmpty()) {
        _controller->errorMessage.set(AuthController::emptyRegistrationMessage);
        return;
    }
    _controller->register_(name, email, password);
}

} // namespace qm
