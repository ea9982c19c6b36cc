#include "app/features/account/controllers/account_hub_controller.h"

#include "app/core/app_lock/app_lock_record.h"
#include "app/core/app_lock/app_lock_service.h"
#include "app/core/app_lock/biometric_preference_service.h"
#include "app/core/app_lock/biometric_service.h"
#include "app/core/chat/chat_engine.h"
#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/preferences/text_scale_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/updater/update_service.h"
#include "platform/state/registry.h"

#include <QVariantMap>

namespace qm {

namespace {

const QString kHubcModeKey = QStringLiteral("mode");
const QString kHubcSetUpMode = QStringLiteral("setUp");
const QString kHubcTurnOffMode = QStringLiteral("turnOff");
const QString kHubcChangeMode = QStringLiteral("change");

QVariant hubcLockPinArguments(const QString& mode) { return QVariantMap{{kHubcModeKey, mode}}; }

// The chat preferences load in the background; the switch keeps the last known value on failure.
Job<> hubcLoadChatPreferences(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {}
}

} // namespace

AccountSecurityController::Deps AccountSecurityController::Deps::fromRegistry(ServiceRegistry& registry)
{
    Deps deps;
    const auto auth = registry.find<AuthService>();
    deps.cachedProfile = [auth] { return auth->cachedProfile().peek(); };
    deps.fetchMe = [auth] { return auth->fetchMe(); };
    deps.isProviderOrAdmin = [auth] { return auth->isProviderOrAdmin(); };

    const auto biometrics = registry.find<BiometricService>();
    deps.biometricAvailable = [biometrics] { return biometrics->isAvailable(); };
    deps.authenticate = [biometrics](QString reason) { return biometrics->authenticate(std::move(reason)); };
    const auto preference = registry.find<BiometricPreferenceService>();
    deps.biometricPreference = [preference] { return preference->isEnabled(); };
    deps.setBiometricPreference = [preference](bool on) { return preference->setEnabled(on); };

    const auto spaces = registry.find<SpaceService>();
    deps.personalSpace = [spaces] { return spaces->personalSpace(); };

    if (const auto lock = registry.findOrNull<AppLockService>(); lock && lock->available()) {
        deps.lockRecord = &lock->record;
        deps.setLockWait = [lock](int minutes) { return lock->setWait(minutes); };
    }
    if (const auto update = registry.findOrNull<UpdateService>()) {
        deps.installedVersion = [update] { return update->installedVersion(); };
        deps.checkForUpdates = [update] { return update->check(); };
    }
    if (const auto chat = std::dynamic_pointer_cast<ChatEngine>(registry.findOrNull<ChatService>())) {
        deps.readReceipts = &chat->readReceipts;
        deps.loadChatPreferences = [chat] { return chat->loadPreferences(); };
        deps.setReadReceipts = [chat](bool value) { return chat->setReadReceipts(value); };
    }
    if (const auto names = registry.findOrNull<NameVisibilityService>())
        deps.nameNudgeSeen = [names] { return names->nudgeSeen(); };
    deps.textScale = registry.findOrNull<TextScaleService>();

    deps.switches.nameVisibility = FeatureSwitch(nameVisibilityEnabled, &registry);
    deps.switches.avatars = FeatureSwitch(avatarsEnabled, &registry);
    deps.switches.readReceiptsSetting = FeatureSwitch(chatReadReceiptsSettingEnabled, &registry);
    deps.switches.chatPolicy = FeatureSwitch(chatPolicyEnabled, &registry);
    deps.switches.credits = FeatureSwitch(creditsEnabled, &registry);

    deps.success = [](const QString& text) { NoticeService::success(text); };
    deps.error = [](const QString& text) { NoticeService::error(text); };
    return deps;
}

AccountSecurityController::AccountSecurityController(Deps deps)
    : _deps(std::move(deps)),
      readReceipts([this] { return _deps.readReceipts ? _deps.readReceipts->value() : true; })
{}

void AccountSecurityController::onInit()
{
    launch(load());
    launch(loadVersion());
    if (_deps.switches.readReceiptsSetting && _deps.loadChatPreferences) {
        launch(hubcLoadChatPreferences(_deps.loadChatPreferences()));
    }
    if (showNameVisibility()) nameNudge.set(!_deps.nameNudgeSeen());
    // A row that comes with its switch reads what it shows then.
    followSwitches(
        lifetime(),
        [this] {
            return std::vector<bool>{bool(_deps.switches.readReceiptsSetting),
                                     bool(_deps.switches.nameVisibility)};
        },
        [this] {
            if (_deps.switches.readReceiptsSetting && _deps.loadChatPreferences)
                launch(hubcLoadChatPreferences(_deps.loadChatPreferences()));
            if (showNameVisibility()) nameNudge.set(!_deps.nameNudgeSeen());
        });
    if (showAppLock()) {
        lifetime().add(
            _deps.lockRecord->subscribe([this](const std::optional<AppLockRecord>&) { syncAppLock(); }));
        syncAppLock();
    }
}

void AccountSecurityController::onClose() {}

Job<> AccountSecurityController::load()
{
    loading.set(true);
    try {
        if (_deps.biometricPreference) biometricEnabled.set(_deps.biometricPreference());
        if (_deps.biometricAvailable) biometricAvailable.set(co_await _deps.biometricAvailable());
        std::optional<qm::api::UserProfile> profile =
            _deps.cachedProfile ? _deps.cachedProfile() : std::nullopt;
        if (!profile && _deps.fetchMe) profile = co_await _deps.fetchMe();
        if (profile) {
            email.set(profile->email);
            displayName.set(profile->displayName);
            avatar.set(profile->avatar);
        }
        if (_deps.isProviderOrAdmin) providerOrAdmin.set(_deps.isProviderOrAdmin());
    } catch (...) {
        // The hub shows what it has: "—" for the name, no e-mail, no provider rows.
    }
    loading.set(false);
}

Job<> AccountSecurityController::loadVersion()
{
    if (!_deps.installedVersion) co_return;
    try {
        version.set(co_await _deps.installedVersion());
    } catch (...) {
        version.set(std::nullopt);
    }
}

void AccountSecurityController::syncAppLock()
{
    const std::optional<AppLockRecord> record = _deps.lockRecord ? _deps.lockRecord->peek() : std::nullopt;
    appLockOn.set(record ? record->enabled : false);
    appLockWait.set(record ? record->waitMinutes : defaultWaitMinutes);
}

void AccountSecurityController::notifyError(std::exception_ptr failure)
{
    if (_deps.error) _deps.error(ApiErrorMapper::map(failure).message);
}

Job<> AccountSecurityController::openAndWait(QString route, QVariant arguments)
{
    if (!_deps.toNamedForResult) co_return;
    co_await _deps.toNamedForResult(std::move(route), std::move(arguments));
}

Job<> AccountSecurityController::openProfileJob()
{
    co_await openAndWait(Routes::accountProfile, QVariant());
    if (const auto profile = _deps.cachedProfile ? _deps.cachedProfile() : std::nullopt)
        avatar.set(profile->avatar);
}

Job<> AccountSecurityController::openNameVisibilityJob()
{
    co_await openAndWait(Routes::accountName, QVariant());
    nameNudge.set(_deps.nameNudgeSeen ? !_deps.nameNudgeSeen() : false);
}

void AccountSecurityController::openChatStorage() { launch(openAndWait(Routes::chatStorage, {})); }

void AccountSecurityController::openChatPolicy()
{
    launch(openAndWait(Routes::chatPolicy, QVariantMap{{QStringLiteral("read"), true}}));
}

Job<> AccountSecurityController::openMyWalletJob()
{
    std::optional<qm::api::SpaceDetail> space;
    try {
        if (_deps.personalSpace) space = co_await _deps.personalSpace();
    } catch (...) {
        notifyError(std::current_exception());
        co_return;
    }
    if (!space) co_return;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("spaceId"), space->id.value_or(QString()));
    auto opened = openAndWait(Routes::wallet, arguments);
    co_await std::move(opened);
}

void AccountSecurityController::openPrivacy() { launch(openAndWait(Routes::settingsPrivacy, {})); }
void AccountSecurityController::openMyEnrolments() { launch(openAndWait(Routes::enrolments, {})); }
void AccountSecurityController::openProviderClasses() { launch(openAndWait(Routes::providerClasses, {})); }
void AccountSecurityController::openInstitutions() { launch(openAndWait(Routes::institutions, {})); }

Job<> AccountSecurityController::setAppLockJob(bool on)
{
    const auto mode = on ? kHubcSetUpMode : kHubcTurnOffMode;
    co_await openAndWait(Routes::accountAppLockPin, hubcLockPinArguments(mode));
    syncAppLock();
    // The switch follows the saved record, also when the page was left without saving.
    appLockOn.refresh();
}

Job<> AccountSecurityController::changeAppLockPinJob()
{
    co_await openAndWait(Routes::accountAppLockPin, hubcLockPinArguments(kHubcChangeMode));
    syncAppLock();
}

Job<> AccountSecurityController::setAppLockWaitJob(int minutes)
{
    if (!_deps.setLockWait) co_return;
    try {
        co_await _deps.setLockWait(minutes);
    } catch (...) {
        notifyError(std::current_exception());
    }
    syncAppLock();
}

Job<> AccountSecurityController::chooseAppLockWaitJob()
{
    if (!_deps.pickLockWait) co_return;
    const std::optional<int> chosen = co_await _deps.pickLockWait(appLockWait.peek());
    if (!chosen) co_return;
    co_await setAppLockWaitJob(*chosen);
}

Job<> AccountSecurityController::setReadReceiptsJob(bool value)
{
    if (!_deps.setReadReceipts || savingReceipts.peek()) co_return;
    savingReceipts.set(true);
    try {
        co_await _deps.setReadReceipts(value);
    } catch (...) {
        notifyError(std::current_exception());
    }
    savingReceipts.set(false);
    // The switch shows the chat service's value again, also after a failure.
    if (_deps.readReceipts) _deps.readReceipts->refresh();
}

Job<> AccountSecurityController::setBiometricEnabledJob(bool enabled)
{
    if (biometricBusy.peek()) co_return;
    biometricBusy.set(true);
    try {
        if (enabled) {
            const bool confirmed =
                _deps.authenticate ? co_await _deps.authenticate(fingerprintReason) : false;
            if (!confirmed) {
                if (_deps.error) _deps.error(fingerprintRefused);
            } else {
                co_await _deps.setBiometricPreference(true);
                biometricEnabled.set(true);
                if (_deps.success) _deps.success(fingerprintOn);
            }
        } else {
            co_await _deps.setBiometricPreference(false);
            biometricEnabled.set(false);
            if (_deps.success) _deps.success(fingerprintOff);
        }
    } catch (...) {
        notifyError(std::current_exception());
    }
    biometricBusy.set(false);
    // The switch shows the stored value again, whatever the user clicked.
    biometricEnabled.refresh();
}

Job<> AccountSecurityController::checkForUpdatesJob()
{
    if (!_deps.checkForUpdates || checkingUpdates.peek()) co_return;
    checkingUpdates.set(true);
    std::optional<UpdateStatus> status;
    try {
        status = co_await _deps.checkForUpdates();
    } catch (...) {
        checkingUpdates.set(false);
        notifyError(std::current_exception());
        co_return;
    }
    checkingUpdates.set(false);
    if (*status == UpdateStatus::available || *status == UpdateStatus::mandatory) {
        if (_deps.showUpdateDialog) co_await _deps.showUpdateDialog(*status == UpdateStatus::mandatory);
    } else if (_deps.success) {
        _deps.success(latestVersion);
    }
}

QString AccountSecurityController::minutesText(int minutes)
{
    return minutes == 1 ? QStringLiteral("1 minute") : QString::number(minutes) + QStringLiteral(" minutes");
}

} // namespace qm
