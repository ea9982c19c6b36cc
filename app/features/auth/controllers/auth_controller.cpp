#include "app/features/auth/controllers/auth_controller.h"

#include "app/core/app_lock/app_lock_service.h"
#include "app/core/app_lock/biometric_preference_service.h"
#include "app/core/app_lock/biometric_service.h"
#include "app/core/common/notice_service.h"
#include "app/core/deep_links/pending_invite_service.h"
#include "app/core/deep_links/session_warmup_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/token_storage_service.h"
#include "app/core/test_review/review_service.h"
#include "platform/state/async.h"
#include "platform/state/navigator.h"
#include "platform/state/overlays.h"
#include "platform/state/registry.h"
#include "platform/storage/secure_store.h"
#include "quillmere_api_client/model/error_response.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/json_codec.h"
#include "theme/app_theme.h"
#include "widgets/device_handover.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QVBoxLayout>
#include <QVariantMap>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcAuthController, "AuthController")

const QString kAuthEmailArgument = QStringLiteral("email");

// The fingerprint offer's dialog.
const QString kAuthOfferTitle = QStringLiteral("Enable fingerprint unlock?");
const QString kAuthOfferText = QStringLiteral("Next time you open Quillmere, unlock with your fingerprint instead of typing your password.");
const QString kAuthOfferEnabledNotice = QStringLiteral("Fingerprint unlock enabled");
constexpr int kAuthOfferWidth = 400;
constexpr int kAuthOfferPadding = 24;
constexpr int kAuthOfferGap = 16;

QVariant authEmailArguments(const QString& email) { return QVariantMap{{kAuthEmailArgument, email}}; }

QWidget* authOfferDialog(OverlayResult<bool> done)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("biometric-offer-dialog"));
    box->setMaximumWidth(kAuthOfferWidth);
    auto* title = new QMLabel(
        kAuthOfferTitle, [](const AppTheme& theme) { return theme.textTheme.titleLarge; }, box);
    title->setWordWrap(true);
    auto* text = new QMLabel(kAuthOfferText, bodyMediumStyle(), box);
    text->setWordWrap(true);
    auto* notNow = new QMButton(
        QStringLiteral("Not now"), [done] { done.finish(false); }, QMButtonVariant::text, box);
    notNow->setObjectName(QStringLiteral("biometric-offer-not-now"));
    auto* enable = new QMButton(
        QStringLiteral("Enable"), [done] { done.finish(true); }, QMButtonVariant::primary, box);
    enable->setObjectName(QStringLiteral("biometric-offer-enable"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(kAuthOfferPadding, kAuthOfferPadding, kAuthOfferPadding, kAuthOfferPadding);
    column->setSpacing(kAuthOfferGap);
    column->addWidget(title);
    column->addWidget(text);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(notNow);
    actions->addWidget(enable);
    column->addLayout(actions);
    enable->setFocus();
    return box;
}

QCoro::Task<> authStartOffer(std::shared_ptr<SignInAppLockOffer> offer)
{
    if (!offer || !offer->maybeOfferAppLockAgain) co_return;
    auto run = offer->maybeOfferAppLockAgain();
    co_await std::move(run);
}

} // namespace

AuthController::Deps AuthController::Deps::fromRegistry(ServiceRegistry& registry)
{
    Deps deps;
    deps.auth = registry.find<AuthService>();
    deps.warmup = registry.find<SessionWarmupService>();
    deps.appLock = registry.findOrNull<AppLockService>();
    deps.biometrics = registry.findOrNull<BiometricService>();
    deps.biometricPreference = registry.findOrNull<BiometricPreferenceService>();
    deps.invites = registry.findOrNull<PendingInviteService>();
    deps.tokens = registry.findOrNull<TokenStorageService>();
    deps.appLockOffer = registry.findOrNull<SignInAppLockOffer>();
    if (std::shared_ptr<ReviewService> review = registry.findOrNull<ReviewService>())
        deps.reviewAvailable = [review]() -> QCoro::Task<bool> { return review->available(); };
    ServiceRegistry* where = &registry;
    deps.appLockFlagOn = [where] { return featureEnabled(AppLockService::flagName, where); };
    deps.push = [](const QString& route, const QVariant& arguments) {
        NavigationService::instance().toNamed(route, arguments);
    };
    deps.replaceAll = [](const QString& route) { NavigationService::instance().offAllNamed(route); };
    deps.back = [] {
        Navigator* navigator = Navigator::instance();
        if (!navigator || !navigator->back(std::nullopt))
            NavigationService::instance().offAllNamed(Routes::login);
    };
    return deps;
}

AuthController::AuthController(Deps deps)
    // Evaluated at once, before _deps is made: `busy` is false then, so _deps is not read.
    : busyMessage([this]() -> std::optional<QString> {
          if (!busy() || !_deps.tokens || !_deps.tokens->waitingForKeyring()) return std::nullopt;
          return keyringWaitMessage;
      }),
      _deps(std::move(deps))
{}

AuthController::~AuthController() = default;

void AuthController::onInit()
{
    errorMessage.set(_deps.auth->takeSessionEndedNotice());
    launch(resolveBiometricUnlock(), lcAuthController(), QStringLiteral("fingerprint unlock check"));
}

bool AuthController::appLockAvailable() const { return _deps.appLock && _deps.appLock->available(); }

// ---- sign-in page

void AuthController::resolveReviewAvailable()
{
    if (_reviewResolved) return;
    _reviewResolved = true;
    if (!_deps.reviewAvailable) return;
    launch(resolveReviewJob(), lcAuthController(), QStringLiteral("review check"));
}

Job<> AuthController::resolveReviewJob()
{
    bool available = false;
    try {
        auto check = _deps.reviewAvailable();
        available = co_await std::move(check);
    } catch (...) {
        available = false;
    }
    reviewAvailable.set(available);
}

void AuthController::resolveEmailCodesAvailable()
{
    if (_codesResolved) return;
    _codesResolved = true;
    launch(resolveCodesJob(), lcAuthController(), QStringLiteral("e-mail code check"));
}

Job<> AuthController::resolveCodesJob()
{
    auto check = authEmailCodesOn(_deps.auth);
    const bool on = co_await std::move(check);
    emailCodesAvailable.set(on);
}

void AuthController::showSignInNotice()
{
    if (std::optional<QString> notice = _deps.auth->takeSignInNotice()) infoMessage.set(std::move(notice));
}

void AuthController::login(QString email, QString password)
{
    if (busy.peek()) return;
    resetMessages();
    busy.set(true);
    launch(loginJob(std::move(email), std::move(password)), lcAuthController(), QStringLiteral("sign-in"));
}

Job<> AuthController::loginJob(QString email, QString password)
{
    std::exception_ptr failure;
    try {
        auto signIn = _deps.auth->login(email, password);
        co_await std::move(signIn);

        bool handedOver = false;
        bool unanswered = false;
        try {
            auto takeOver = _deps.auth->takeOverDevice();
            handedOver = co_await std::move(takeOver);
        } catch (const DeviceHandoverNotAnswered&) {
            // AuthService has signed the new account out again; the page only says so.
            unanswered = true;
        }
        if (unanswered) {
            errorMessage.set(handoverUnansweredMessage);
            busy.set(false);
            co_return;
        }
        if (!handedOver) {
            infoMessage.set(handoverRefusedMessage);
            busy.set(false);
            co_return;
        }

        detach(_deps.warmup->warmUp(), lcAuthController(), QStringLiteral("session warm-up"));
        const bool lockAvailable = appLockAvailable();
        if (lockAvailable) {
            auto load = _deps.appLock->load();
            co_await std::move(load);
        }

        // Landing replaces the route stack, which closes this controller: what the offers need
        // is copied first, and they run on their own.
        const Deps deps = _deps;
        landAfterSignIn();
        if (lockAvailable)
            detach(authStartOffer(deps.appLockOffer), lcAuthController(), QStringLiteral("app-lock offer"));
        else
            detach(maybeOfferBiometricUnlock(deps.biometrics, deps.biometricPreference, deps.appLockFlagOn),
                   lcAuthController(), QStringLiteral("fingerprint offer"));
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) applyError(failure);
    busy.set(false);
}

void AuthController::landAfterSignIn()
{
    const std::shared_ptr<PendingInviteService> invites = _deps.invites;
    const auto push = _deps.push;
    _deps.replaceAll(Routes::homeFeed);
    if (!invites) return;
    if (std::optional<QString> token = invites->take()) push(Routes::groupJoinPath(*token), QVariant());
}

Job<> AuthController::resolveBiometricUnlock()
{
    if (!_deps.biometrics || !_deps.biometricPreference) co_return;
    if (!_deps.biometricPreference->isEnabled() || appLockAvailable()) co_return;
    bool offered = false;
    try {
        auto stored = _deps.auth->hasSession();
        if (!co_await std::move(stored)) co_return;
        auto ready = _deps.biometrics->isAvailable();
        offered = co_await std::move(ready);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        offered = false;
    }
    biometricUnlockOffered.set(offered);
}

void AuthController::unlockWithBiometrics()
{
    if (!_deps.biometrics || biometricBusy.peek()) return;
    biometricBusy.set(true);
    resetMessages();
    launch(unlockJob(), lcAuthController(), QStringLiteral("fingerprint unlock"));
}

Job<> AuthController::unlockJob()
{
    std::exception_ptr failure;
    try {
        auto check = _deps.biometrics->authenticate(BiometricService::signInReason);
        const bool passed = co_await std::move(check);
        if (passed) {
            auto stored = _deps.auth->hasSession();
            if (!co_await std::move(stored)) {
                biometricUnlockOffered.set(false);
                errorMessage.set(savedSessionExpiredMessage);
            } else {
                detach(_deps.warmup->warmUp(), lcAuthController(), QStringLiteral("session warm-up"));
                landAfterSignIn();
            }
        }
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) applyError(failure);
    biometricBusy.set(false);
}

void AuthController::openForgotPassword(const QString& emailFieldText)
{
    _deps.push(Routes::forgotPassword, authEmailArguments(emailFieldText.trimmed()));
}

bool AuthController::openInviteLink(const QString& text)
{
    const std::optional<QString> token = PendingInviteService::parse(text);
    if (!token) {
        inviteLinkError.set(PendingInviteService::notAnInviteMessage);
        return false;
    }
    inviteLinkError.set(std::nullopt);
    _deps.push(Routes::groupJoinPath(*token), QVariant());
    return true;
}

void AuthController::openReview() { _deps.push(Routes::review, QVariant()); }

void AuthController::openRegistration() { _deps.push(Routes::register_, QVariant()); }

void AuthController::goToLogin() { _deps.replaceAll(Routes::login); }

void AuthController::back()
{
    if (_deps.back) _deps.back();
}

// ---- registration page

void AuthController::register_(QString displayName, QString email, QString password)
{
    if (busy.peek()) return;
    resetMessages();
    busy.set(true);
    launch(registerJob(std::move(displayName), std::move(email), std::move(password)), lcAuthController(),
           QStringLiteral("registration"));
}

Job<> AuthController::registerJob(QString displayName, QString email, QString password)
{
    std::exception_ptr failure;
    try {
        auto created = _deps.auth->register_(displayName, email, password);
        co_await std::move(created);
        registeredEmail.set(email);
        auto check = authEmailCodesOn(_deps.auth);
        const bool codes = co_await std::move(check);
        if (codes)
            _deps.push(Routes::verifyEmailCode, authEmailArguments(email));
        else
            _deps.push(Routes::verifyEmailNudge, QVariant());
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) applyError(failure);
    busy.set(false);
}

// ---- verification-link and nudge pages

void AuthController::verifyEmail(QString token)
{
    if (busy.peek()) return;
    resetMessages();
    busy.set(true);
    launch(verifyEmailJob(std::move(token)), lcAuthController(), QStringLiteral("e-mail verification"));
}

Job<> AuthController::verifyEmailJob(QString token)
{
    auto verify = mailJob(_deps.auth->verifyEmail(std::move(token)), verifiedMessage);
    co_await std::move(verify);
}

void AuthController::resendVerification(QString email)
{
    if (busy.peek() || email.isEmpty()) return;
    resetMessages();
    busy.set(true);
    launch(resendJob(std::move(email)), lcAuthController(), QStringLiteral("verification e-mail"));
}

Job<> AuthController::resendJob(QString email)
{
    auto resend = mailJob(_deps.auth->resendVerification(std::move(email)), resentMessage);
    co_await std::move(resend);
}

Job<> AuthController::mailJob(QCoro::Task<> call, QString success)
{
    std::exception_ptr failure;
    try {
        co_await std::move(call);
        infoMessage.set(success);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) applyError(failure);
    busy.set(false);
}

// ---- shared

void AuthController::applyError(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SecureStoreError& store) {
        if (store.kind() == SecureStoreError::Kind::AccessDenied) {
            errorMessage.set(keyringRefusedMessage);
            fieldErrors.set({});
            return;
        }
    } catch (...) {}
    const ApiError error = ApiErrorMapper::map(failure);
    errorMessage.set(error.message);
    fieldErrors.set(fieldErrorsOf(failure));
}

void AuthController::resetMessages()
{
    errorMessage.set(std::nullopt);
    infoMessage.set(std::nullopt);
    fieldErrors.set({});
}

AuthFieldErrors AuthController::fieldErrorsOf(std::exception_ptr failure)
{
    AuthFieldErrors result;
    if (!failure) return result;
    try {
        std::rethrow_exception(failure);
    } catch (const qm::api::ApiException& api) {
        const auto& response = api.response();
        if (!response || response->body.isEmpty()) return result;
        std::optional<qm::api::ErrorResponse> body;
        try {
            body = qm::api::fromJson<qm::api::ErrorResponse>(response->body);
        } catch (...) {
            return result;
        }
        for (const auto& field : body->fieldErrors.value_or(std::vector<qm::api::FieldError>{})) {
            // One line per error, in the server's order: a field refused for two reasons shows both.
            if (!field.field || !field.message) continue;
            result.append({*field.field, *field.message});
        }
    } catch (...) {}
    return result;
}

QCoro::Task<bool> authEmailCodesOn(std::shared_ptr<AuthService> auth)
{
    if (!auth) co_return false;
    try {
        const bool on = co_await auth->emailCodesAvailable();
        co_return on;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<> maybeOfferBiometricUnlock(std::shared_ptr<BiometricService> biometrics,
                                        std::shared_ptr<BiometricPreferenceService> preference,
                                        std::function<bool()> appLockFlagOn)
{
    if (!biometrics || !preference) co_return;
    if (preference->hasBeenPrompted() || preference->isEnabled()) co_return;
    if (appLockFlagOn && appLockFlagOn()) co_return;
    if (!co_await biometrics->isAvailable()) co_return;

    co_await preference->markPrompted();
    auto dialog = showDialog<bool>(authOfferDialog);
    const std::optional<bool> answer = co_await std::move(dialog);
    if (!answer || !*answer) co_return;
    if (!co_await biometrics->authenticate(BiometricService::confirmReason)) co_return;
    co_await preference->setEnabled(true);
    NoticeService::success(kAuthOfferEnabledNotice);
}

} // namespace qm
