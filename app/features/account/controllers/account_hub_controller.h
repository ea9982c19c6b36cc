#pragma once
// AccountSecurityController: the account and security hub ("/home/account"): who is signed in,
// the doors to the profile, name, privacy, chat, credit and class pages, the reading text
// sizes, read receipts, the installed version with a manual update check, and the lock of this
// device: the PIN lock card when the app lock is available here, else the fingerprint switch,
// never both.
//
// Everything the hub uses comes in through Deps (fromRegistry wires the registered services);
// services that are not registered leave their function empty and their section hidden. The
// five feature switches are read once, when the page opens.
#include "app/core/preferences/feature_switches.h"
#include "app/core/updater/update_status.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/avatar_dto.h"
#include "quillmere_api_client/model/space_detail.h"
#include "quillmere_api_client/model/user_profile.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class ServiceRegistry;
class TextScaleService;
struct AppLockRecord;

class AccountSecurityController : public Controller
{
    Q_OBJECT
public:
    static inline const QString fingerprintReason = QStringLiteral("Confirm your fingerprint");
    static inline const QString fingerprintRefused =
        QStringLiteral("Fingerprint not confirmed — unlock left off");
    static inline const QString fingerprintOn = QStringLiteral("Fingerprint unlock enabled");
    static inline const QString fingerprintOff = QStringLiteral("Fingerprint unlock disabled");
    static inline const QString latestVersion = QStringLiteral("You are on the latest version.");
    static constexpr int defaultWaitMinutes = 10;
    // The waits the "Lock after" dialog offers, in minutes.
    static constexpr int lockWaits[] = {1, 5, 10, 30, 60};

    // Read on every ask: the rows they decide follow them while the page stands.
    struct Switches
    {
        FeatureSwitch nameVisibility;
        FeatureSwitch avatars;
        FeatureSwitch readReceiptsSetting;
        FeatureSwitch chatPolicy;
        FeatureSwitch credits;
    };

    struct Deps
    {
        // AuthService
        std::function<std::optional<qm::api::UserProfile>()> cachedProfile;
        std::function<QCoro::Task<qm::api::UserProfile>()> fetchMe;
        std::function<bool()> isProviderOrAdmin;
        // BiometricService and BiometricPreferenceService
        std::function<QCoro::Task<bool>()> biometricAvailable;
        std::function<QCoro::Task<bool>(QString reason)> authenticate;
        std::function<bool()> biometricPreference;
        std::function<QCoro::Task<>(bool)> setBiometricPreference;
        // SpaceService
        std::function<QCoro::Task<qm::api::SpaceDetail>()> personalSpace;
        // AppLockService, when registered and available here with "app_lock" on
        Rx<std::optional<AppLockRecord>>* lockRecord = nullptr;
        std::function<QCoro::Task<bool>(int minutes)> setLockWait;
        // UpdateService, when registered
        std::function<QCoro::Task<std::optional<QString>>()> installedVersion;
        std::function<QCoro::Task<UpdateStatus>()> checkForUpdates;
        std::function<QCoro::Task<>(bool mandatory)> showUpdateDialog;
        // The chat engine's read-receipts preference, when a chat service is registered
        Rx<bool>* readReceipts = nullptr;
        std::function<QCoro::Task<>()> loadChatPreferences;
        std::function<QCoro::Task<>(bool)> setReadReceipts;
        // NameVisibilityService, when registered
        std::function<bool()> nameNudgeSeen;
        // TextScaleService, when registered (the reading cards follow it)
        std::shared_ptr<TextScaleService> textScale;
        Switches switches;
        // Navigation and the "Lock after" choice
        std::function<QCoro::Task<std::optional<QVariant>>(QString route, QVariant arguments)>
            toNamedForResult;
        std::function<QCoro::Task<std::optional<int>>(int current)> pickLockWait;
        // Notices
        std::function<void(const QString&)> success;
        std::function<void(const QString&)> error;

        static Deps fromRegistry(ServiceRegistry& registry);
    };

    explicit AccountSecurityController(Deps deps);

private:
    Deps _deps; // first: the computed values below read it as they are built

public:
    Rx<bool> loading{true};
    Rx<std::optional<QString>> displayName{std::nullopt};
    Rx<std::optional<QString>> email{std::nullopt};
    Rx<std::optional<qm::api::AvatarDto>> avatar{std::nullopt};
    Rx<bool> providerOrAdmin{false};
    Rx<bool> biometricAvailable{false};
    Rx<bool> biometricEnabled{false};
    Rx<bool> biometricBusy{false};
    Rx<bool> appLockOn{false};
    Rx<int> appLockWait{defaultWaitMinutes};
    Rx<bool> nameNudge{false};
    Rx<bool> savingReceipts{false};
    Rx<std::optional<QString>> version{std::nullopt};
    Rx<bool> checkingUpdates{false};
    // The chat service's preference; true without a chat service.
    Computed<bool> readReceipts;

    void onInit() override;
    void onClose() override;

    bool showAppLock() const { return _deps.lockRecord != nullptr; }
    bool canCheckForUpdates() const { return bool(_deps.checkForUpdates); }
    bool showReadReceipts() const { return _deps.switches.readReceiptsSetting && _deps.readReceipts; }
    bool showNameVisibility() const { return _deps.switches.nameVisibility && bool(_deps.nameNudgeSeen); }
    const Switches& switches() const { return _deps.switches; }
    TextScaleService* textScale() const { return _deps.textScale.get(); }

    [[nodiscard]] Job<> load();

    void openProfile() { launch(openProfileJob()); }
    void openNameVisibility() { launch(openNameVisibilityJob()); }
    void openChatStorage();
    void openChatPolicy();
    void openMyWallet() { launch(openMyWalletJob()); }
    void openPrivacy();
    void openMyEnrolments();
    void openProviderClasses();
    void openInstitutions();
    void setAppLock(bool on) { launch(setAppLockJob(on)); }
    void changeAppLockPin() { launch(changeAppLockPinJob()); }
    void setAppLockWait(int minutes) { launch(setAppLockWaitJob(minutes)); }
    // Opens the "Lock after" dialog and saves the chosen wait.
    void chooseAppLockWait() { launch(chooseAppLockWaitJob()); }
    void setReadReceipts(bool value) { launch(setReadReceiptsJob(value)); }
    void setBiometricEnabled(bool enabled) { launch(setBiometricEnabledJob(enabled)); }
    void checkForUpdates() { launch(checkForUpdatesJob()); }

    [[nodiscard]] Job<> setBiometricEnabledJob(bool enabled);
    [[nodiscard]] Job<> setReadReceiptsJob(bool value);
    [[nodiscard]] Job<> checkForUpdatesJob();
    [[nodiscard]] Job<> setAppLockWaitJob(int minutes);

    // "1 minute" for 1, else "<n> minutes".
    static QString minutesText(int minutes);

private:
    [[nodiscard]] Job<> loadVersion();
    [[nodiscard]] Job<> openProfileJob();
    [[nodiscard]] Job<> openNameVisibilityJob();
    [[nodiscard]] Job<> openMyWalletJob();
    [[nodiscard]] Job<> setAppLockJob(bool on);
    [[nodiscard]] Job<> changeAppLockPinJob();
    [[nodiscard]] Job<> chooseAppLockWaitJob();
    [[nodiscard]] Job<> openAndWait(QString route, QVariant arguments);
    void syncAppLock();
    void notifyError(std::exception_ptr failure);
};

} // namespace qm
