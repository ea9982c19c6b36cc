#pragma once
// AuthController: the shared controller of the account pages before sign-in ("/login",
// "/register", "/verify-email/nudge", "/verify-email"). A page of these routes opened above
// another shares its instance (AuthBinding), so the nudge page shows the address the
// registration page stored.
//
// Sign-in (login): the messages are cleared, the session is started (AuthService.login), the
// device hand-over question is settled (AuthService.takeOverDevice: a refusal or an unanswered
// question signs the new account out again there; this controller only reports it), the
// session warm-up starts, the app-lock record is loaded when the lock is available, and the user
// lands on the home feed (with a remembered invite on top). Then one offer is started without
// waiting: the app-lock offer (SignInAppLockOffer) where the lock is available, else the
// fingerprint offer (maybeOfferBiometricUnlock).
//
// Every action that calls the server is guarded by its busy flag: a second start while one runs
// is ignored (the Enter key and the button alike). Failures are worded by ApiErrorMapper; the
// field errors keep the order the server listed them in. While the tokens wait for the
// desktop's prompt for the keyring (a keyring that is locked or new), busyMessage says so; a
// refused or cancelled prompt is told as keyringRefusedMessage.
//
// UI thread only. Waiting work runs in jobs bound to the controller; the offers run on after it
// closed (the sign-in replaces the route stack) and hold only the services they use.
#include "app/features/auth/controllers/sign_in_app_lock_offer.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qm {

class AppLockService;
class AuthService;
class BiometricPreferenceService;
class BiometricService;
class PendingInviteService;
class ServiceRegistry;
class SessionWarmupService;
class TokenStorageService;

// Per-field messages of a failed call: (field as the server names it, message), in the server's
// order; a field named twice keeps its first place and its last message.
using AuthFieldErrors = QList<QPair<QString, QString>>;

class AuthController : public Controller
{
    Q_OBJECT
public:
    static inline const QString emptySignInMessage = QStringLiteral("Enter your email and password.");
    static inline const QString emptyRegistrationMessage =
        QStringLiteral("Fill in your name, email, and password.");
    static inline const QString handoverRefusedMessage =
        QStringLiteral("Not signed in. The other account's data is still on this device.");
    static inline const QString handoverUnansweredMessage = QStringLiteral(
        "We could not ask about the other account's data on this device. Please try signing in again.");
    static inline const QString savedSessionExpiredMessage =
        QStringLiteral("Your saved session has expired — please sign in with your password.");
    static inline const QString verifiedMessage =
        QStringLiteral("Your email is verified. You can log in now.");
    static inline const QString resentMessage =
        QStringLiteral("If that account exists and is unverified, a new email is on its way.");
    // While the sign-in waits for the desktop's prompt for the keyring, and when it was refused.
    static inline const QString keyringWaitMessage = QStringLiteral("Waiting for your keyring…");
    static inline const QString keyringRefusedMessage =
        QStringLiteral("Your keyring did not unlock, so you were not signed in.");

    struct Deps
    {
        std::shared_ptr<AuthService> auth;                               // always
        std::shared_ptr<SessionWarmupService> warmup;                    // always
        std::shared_ptr<AppLockService> appLock;                         // only when registered
        std::shared_ptr<BiometricService> biometrics;                    // only when registered
        std::shared_ptr<BiometricPreferenceService> biometricPreference; // only when registered
        std::shared_ptr<PendingInviteService> invites;                   // only when registered
        std::shared_ptr<TokenStorageService> tokens;                     // only when registered
        // Whether test review on a shared device is offered; none: no review service.
        std::function<QCoro::Task<bool>()> reviewAvailable;
        // The app-lock offer after a password sign-in; none: not registered.
        std::shared_ptr<SignInAppLockOffer> appLockOffer;
        // The switch "app_lock" (appLockFlagOn); the fingerprint offer is made only while it is off.
        std::function<bool()> appLockFlagOn;
        // Route changes (NavigationService::instance() by default).
        std::function<void(const QString& route, const QVariant& arguments)> push;
        std::function<void(const QString& route)> replaceAll;
        // Back one page, or a fresh "/login" when nothing lies below.
        std::function<void()> back;

        // AuthService and SessionWarmupService must be registered; the others are taken when
        // they are.
        static Deps fromRegistry(ServiceRegistry& registry);
    };

    explicit AuthController(Deps deps);
    ~AuthController() override;

    // ---- state
    Rx<bool> busy{false};
    Rx<std::optional<QString>> errorMessage{std::nullopt};
    Rx<AuthFieldErrors> fieldErrors;
    Rx<std::optional<QString>> infoMessage{std::nullopt};
    Rx<std::optional<QString>> inviteLinkError{std::nullopt};
    Rx<bool> biometricUnlockOffered{false};
    Rx<bool> biometricBusy{false};
    Rx<bool> reviewAvailable{false};
    Rx<bool> emailCodesAvailable{false};
    Rx<std::optional<QString>> registeredEmail{std::nullopt};
    // While busy and the secure store waits for the desktop's prompt: keyringWaitMessage.
    Computed<std::optional<QString>> busyMessage;

    void onInit() override;

    // ---- sign-in page
    void resolveReviewAvailable();
    void resolveEmailCodesAvailable();
    void showSignInNotice();
    // The e-mail trimmed by the caller, the password as typed. Ignored while busy.
    void login(QString email, QString password);
    // Ignored while a Windows Hello check runs or without BiometricService.
    void unlockWithBiometrics();
    void openForgotPassword(const QString& emailFieldText);
    // True when the text names an invite (it opens); false with the invite-link error set.
    bool openInviteLink(const QString& text);
    void openReview();
    void openRegistration();
    void goToLogin();
    void back();

    // ---- registration page: trimmed name and e-mail, the password as typed. Ignored while busy.
    void register_(QString displayName, QString email, QString password);

    // ---- verification-link and nudge pages. Ignored while busy.
    void verifyEmail(QString token);
    void resendVerification(QString email);

    // ---- shared by the pages
    void applyError(std::exception_ptr failure);
    void resetMessages();
    bool appLockAvailable() const;
    // The per-field messages of a failure, in the order of its error body (empty without one).
    static AuthFieldErrors fieldErrorsOf(std::exception_ptr failure);

private:
    [[nodiscard]] Job<> loginJob(QString email, QString password);
    [[nodiscard]] Job<> registerJob(QString displayName, QString email, QString password);
    [[nodiscard]] Job<> verifyEmailJob(QString token);
    [[nodiscard]] Job<> resendJob(QString email);
    // Awaits an e-mail call of the verification pages: its sentence on success, the mapped error
    // on failure; clears the busy flag either way.
    [[nodiscard]] Job<> mailJob(QCoro::Task<> call, QString success);
    [[nodiscard]] Job<> resolveBiometricUnlock();
    [[nodiscard]] Job<> unlockJob();
    [[nodiscard]] Job<> resolveReviewJob();
    [[nodiscard]] Job<> resolveCodesJob();
    void landAfterSignIn();

    Deps _deps;
    bool _codesResolved = false;
    bool _reviewResolved = false;
};

// Whether the service sends e-mail codes; false when the check fails.
[[nodiscard]] QCoro::Task<bool> authEmailCodesOn(std::shared_ptr<AuthService> auth);

// The fingerprint offer after a password sign-in while the app lock is not available: at most
// once per device, whatever the answer ("biometric_unlock_prompted" is written first). Nothing
// without both biometric services, when already prompted or enabled, while the switch
// "app_lock" is on, or when Windows Hello is not ready.
[[nodiscard]] QCoro::Task<> maybeOfferBiometricUnlock(std::shared_ptr<BiometricService> biometrics,
                                                      std::shared_ptr<BiometricPreferenceService> preference,
                                                      std::function<bool()> appLockFlagOn);

} // namespace qm
