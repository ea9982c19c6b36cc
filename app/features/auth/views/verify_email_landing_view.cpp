#include "app/features/auth/views/verify_email_landing_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/verify_email_glyph.h"
#include "app/features/auth/controllers/auth_controller.h"
#include "app/features/auth/views/auth_page.h"
#include "app/features/auth/views/email_code_page.h"
#include "platform/state/binding.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_skeleton.h"

#include <QTimer>

namespace qm {

namespace {

constexpr qreal kVerifyLandingStateIconSize = 40;
constexpr qreal kVerifyLandingDoneIconSize = 48;
constexpr QRgb kVerifyLandingDoneGreen = 0xFF1E9E5A;
constexpr int kVerifyLandingBarWide = 200;
constexpr int kVerifyLandingBarWideHeight = 24;
constexpr int kVerifyLandingBarNarrow = 260;
constexpr int kVerifyLandingBarNarrowHeight = 16;
constexpr qreal kVerifyLandingBarRadius = 8;
constexpr Space kVerifyLandingBarGap = Space::m;
constexpr Space kVerifyLandingIconGap = Space::m;
constexpr Space kVerifyLandingActionGap = Space::l;
constexpr Space kVerifyLandingDoneGap = Space::l;

const QString kVerifyLandingMissing = QStringLiteral("This verification link is missing or malformed.");
const QString kVerifyLandingVerifying = QStringLiteral("Verifying...");
const QString kVerifyLandingBackToLogin = QStringLiteral("Back to login");

GlyphColour verifyLandingSecondary()
{
    return [](const AppTheme& theme) {
        return QMSecondaryTextOf::secondaryText(theme.isDark() ? Brightness::dark : Brightness::light);
    };
}

// An icon, a centred message and a secondary button, as the kit's empty state lays them out.
QWidget* verifyLandingState(VerifyEmailGlyph* icon, QMLabel* message, QMButton* action)
{
    using namespace layout;
    message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // clang-format off
    return Column{
        Align{icon, Qt::AlignHCenter},
        Gap{kVerifyLandingIconGap},
        message,
        Gap{kVerifyLandingActionGap},
        Align{action, Qt::AlignHCenter},
    }.spacing(Space::none).widget();
    // clang-format on
}

} // namespace

VerifyEmailLandingView::VerifyEmailLandingView(const RouteContext& route, QWidget* parent)
    : VerifyEmailLandingView(findController<AuthController>(route), route.param(tokenParameter), parent)
{}

VerifyEmailLandingView::VerifyEmailLandingView(std::shared_ptr<AuthController> controller, QString token,
                                               QWidget* parent)
    : QWidget(parent), _controller(std::move(controller)), _token(std::move(token))
{
    using namespace layout;
    setObjectName(QStringLiteral("verifyEmailLandingView"));
    AuthController* c = _controller.get();
    const auto toLogin = [c] { c->goToLogin(); };
    QWidget* body = nullptr;

    if (_token.isEmpty()) {
        auto* back = new QMButton(kVerifyLandingBackToLogin, toLogin, QMButtonVariant::secondary);
        back->setObjectName(QStringLiteral("verify-link-back"));
        body = verifyLandingState(new VerifyEmailGlyph(VerifyEmailGlyphKind::linkOff,
                                                       kVerifyLandingStateIconSize, verifyLandingSecondary()),
                                  emailCodeBodyText(kVerifyLandingMissing), back);
        body->setObjectName(QStringLiteral("verify-link-missing"));
    } else {
        // clang-format off
        QWidget* loading = Column{
            Align{new QMSkeleton(kVerifyLandingBarWide, kVerifyLandingBarWideHeight, kVerifyLandingBarRadius), Qt::AlignHCenter},
            Align{new QMSkeleton(kVerifyLandingBarNarrow, kVerifyLandingBarNarrowHeight, kVerifyLandingBarRadius), Qt::AlignHCenter},
        }.spacing(kVerifyLandingBarGap).widget();
        // clang-format on
        loading->setObjectName(QStringLiteral("verify-link-loading"));

        auto* errorText = emailCodeBodyText(QString());
        errorText->setObjectName(QStringLiteral("verify-link-error-text"));
        bindText(errorText, [c] { return c->errorMessage().value_or(QString()); });
        auto* errorBack = new QMButton(kVerifyLandingBackToLogin, toLogin, QMButtonVariant::secondary);
        errorBack->setObjectName(QStringLiteral("verify-link-error-back"));
        QWidget* failed =
            verifyLandingState(new VerifyEmailGlyph(QMIconKind::errorOutline, kVerifyLandingStateIconSize,
                                                    verifyLandingSecondary()),
                               errorText, errorBack);
        failed->setObjectName(QStringLiteral("verify-link-error"));

        auto* doneText =
            new QMLabel(QString(), [](const AppTheme& theme) { return theme.textTheme.titleMedium; });
        doneText->setTextFormat(Qt::PlainText);
        doneText->setWordWrap(true);
        doneText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        doneText->setObjectName(QStringLiteral("verify-link-done-text"));
        bindText(doneText, [c] { return c->infoMessage().value_or(kVerifyLandingVerifying); });
        auto* login = new QMButton(QStringLiteral("Go to login"), toLogin, QMButtonVariant::primary);
        login->setObjectName(QStringLiteral("verify-link-login"));
        login->setFullWidth(true);
        // clang-format off
        QWidget* done = Column{
            Align{new VerifyEmailGlyph(QMIconKind::checkCircle, kVerifyLandingDoneIconSize,
                                       fixedGlyphColour(kVerifyLandingDoneGreen)), Qt::AlignHCenter},
            doneText,
            login,
        }.spacing(kVerifyLandingDoneGap).widget();
        // clang-format on
        done->setObjectName(QStringLiteral("verify-link-done"));

        bindVisible(loading, [c] { return c->busy(); });
        bindVisible(failed, [c] { return !c->busy() && c->errorMessage().has_value(); });
        bindVisible(done, [c] { return !c->busy() && !c->errorMessage().has_value(); });
        body = Column{loading, failed, done}.spacing(Space::none).widget();
    }

    auto* page = new AuthPage(QStringLiteral("auth-verify-link"), {.title = QStringLiteral("Email verification")}, this);
    page->add(body);
    Column{page}
            .spacing(Space::none)
            .attachTo(this);
}

void VerifyEmailLandingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_checkScheduled || _token.isEmpty()) return;
    // Once per page, after its first frame.
    _checkScheduled = true;
    std::weak_ptr<AuthController> weak = _controller;
    QTimer::singleShot(0, this, [weak, token = _token] {
        if (auto c = weak.lock()) c->verifyEmail(token);
    });
}

} // namespace qm
