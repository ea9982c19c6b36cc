// The account and security hub: the Security section's rule (PIN card when the app lock is
// available, else the fingerprint switch, never both), the fingerprint switch, the PIN switch
// following the saved record, the "Lock after" choice, the class and credit rows, a failed
// load, the update check and the avatar after the profile page. Shots under shots/account/.
#include "app/core/app_lock/app_lock_record.h"
#include "app/core/navigation/routes.h"
#include "app/core/people/person_avatar.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/text_scale_service.h"
#include "app/features/account/controllers/account_hub_controller.h"
#include "app/features/account/views/account_hub_view.h"
#include "platform/state/binding.h"
#include "platform/storage/key_value_box.h"
#include "qt_printers.h"
#include "box_settle.h"
#include "screen_harness.h"
#include "task_probe.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qm::AccountSecurityController;
using qm::AppLockRecord;

QCoro::Task<bool> answerBool(bool value) { co_return value; }
QCoro::Task<> hubReplyDone() { co_return; }
QCoro::Task<qm::api::UserProfile> failingProfile()
{
    throw std::runtime_error("offline");
    co_return qm::api::UserProfile{};
}
QCoro::Task<std::optional<QVariant>> closedWith(std::optional<QVariant> result) { co_return result; }
QCoro::Task<std::optional<int>> picked(std::optional<int> minutes) { co_return minutes; }
QCoro::Task<qm::UpdateStatus> statusOf(qm::UpdateStatus status) { co_return status; }
QCoro::Task<std::optional<QString>> versionText() { co_return QStringLiteral("1.0.0 (1)"); }

QCoro::Task<> askLockAfter(int current, std::optional<int>* answer, bool* finished)
{
    *answer = co_await qm::showLockAfterDialog(current);
    *finished = true;
}

qm::api::UserProfile ada(std::optional<QString> email = QStringLiteral("ada@quillmere.test"))
{
    qm::api::UserProfile profile;
    profile.id = QStringLiteral("user-ada");
    profile.displayName = QStringLiteral("Ada Sule");
    profile.email = email;
    return profile;
}

struct HubRig
{
    std::optional<qm::api::UserProfile> cached = ada();
    bool providerOrAdmin = false;
    bool fingerprintAvailable = true;
    bool fingerprintConfirms = true;
    bool fingerprintPreference = false;
    std::vector<bool> preferenceWrites;
    qm::Rx<std::optional<AppLockRecord>> record{std::nullopt};
    bool withAppLock = false;
    std::vector<int> waitsSaved;
    std::vector<std::pair<QString, QVariant>> opened;
    std::function<std::optional<QVariant>()> pageResult = [] { return std::optional<QVariant>(); };
    std::optional<int> lockAfterChoice;
    std::vector<QString> successes, errors;
    AccountSecurityController::Switches switches{};

    AccountSecurityController::Deps deps()
    {
        AccountSecurityController::Deps d;
        d.cachedProfile = [this] { return cached; };
        d.fetchMe = [] { return failingProfile(); };
        d.isProviderOrAdmin = [this] { return providerOrAdmin; };
        d.biometricAvailable = [this] { return answerBool(fingerprintAvailable); };
        d.authenticate = [this](QString) { return answerBool(fingerprintConfirms); };
        d.biometricPreference = [this] { return fingerprintPreference; };
        d.setBiometricPreference = [this](bool on) {
            preferenceWrites.push_back(on);
            fingerprintPreference = on;
            return hubReplyDone();
        };
        if (withAppLock) {
            d.lockRecord = &record;
            d.setLockWait = [this](int minutes) {
                waitsSaved.push_back(minutes);
                AppLockRecord changed = record.peek().value_or(AppLockRecord{});
                changed.waitMinutes = minutes;
                record.set(changed);
                return answerBool(true);
            };
        }
        d.toNamedForResult = [this](QString route, QVariant arguments) {
            opened.emplace_back(route, arguments);
            return closedWith(pageResult());
        };
        d.pickLockWait = [this](int) { return picked(lockAfterChoice); };
        d.success = [this](const QString& text) { successes.push_back(text); };
        d.error = [this](const QString& text) { errors.push_back(text); };
        d.switches = switches;
        return d;
    }
};

class AccountHubScreen : public ::testing::Test
{
protected:
    void SetUp() override { QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/account")); }

    void open(HubRig& rig, std::shared_ptr<qm::TextScaleService> scales = nullptr)
    {
        HubRig* r = &rig;
        qm::RouteEntry entry;
        entry.pattern = qm::Routes::account;
        entry.binding = qm::makeBinding([r, scales](const qm::RouteContext& route) {
            route.services().lazyPut<AccountSecurityController>([r, scales] {
                auto deps = r->deps();
                deps.textScale = scales;
                return std::make_shared<AccountSecurityController>(std::move(deps));
            });
        });
        entry.view = [](const qm::RouteContext& route) -> QWidget* {
            return new qm::AccountSecurityView(route);
        };
        screen.setRoutes({entry});
        ASSERT_TRUE(screen.open(qm::Routes::account));
        ASSERT_TRUE(screen.waitFor("account-list"));
    }

    std::shared_ptr<AccountSecurityController> hub()
    {
        return screen.registry().find<AccountSecurityController>();
    }

    void shots(const char* name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("account/") + QLatin1String(name)))
            EXPECT_FALSE(path.isEmpty()) << name;
    }

    qm::test::ScreenHarness screen;
};

} // namespace

TEST_F(AccountHubScreen, SecurityShowsThePinCardOrTheFingerprintSwitchNeverBoth)
{
    for (const bool appLock : {false, true}) {
        SCOPED_TRACE(appLock ? "app lock available" : "no app lock");
        HubRig rig;
        rig.withAppLock = appLock;
        open(rig);
        EXPECT_EQ(screen.find("account-app-lock-card") != nullptr, appLock);
        EXPECT_EQ(screen.find("account-fingerprint-card") != nullptr, !appLock);
        if (!appLock) shots("hub-fingerprint");
    }
}

TEST_F(AccountHubScreen, FingerprintSwitchConfirmsBeforeTurningOn)
{
    HubRig rig;
    rig.fingerprintConfirms = false;
    open(rig);
    auto* toggle = screen.find<QAbstractButton>("account-fingerprint-switch");
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(toggle->isEnabled());
    ASSERT_TRUE(screen.click("account-fingerprint-switch"));
    ASSERT_TRUE(screen.waitUntil([&] { return !rig.errors.empty(); }));
    EXPECT_EQ(rig.errors.back(), AccountSecurityController::fingerprintRefused);
    EXPECT_TRUE(rig.preferenceWrites.empty());
    EXPECT_TRUE(screen.waitUntil([&] { return !toggle->isChecked(); }))
        << "the refused switch falls back off";

    rig.fingerprintConfirms = true;
    ASSERT_TRUE(screen.click("account-fingerprint-switch"));
    ASSERT_TRUE(screen.waitUntil([&] { return !rig.successes.empty(); }));
    EXPECT_EQ(rig.successes.back(), AccountSecurityController::fingerprintOn);
    EXPECT_EQ(rig.preferenceWrites, std::vector<bool>{true});
    EXPECT_TRUE(toggle->isChecked());

    ASSERT_TRUE(screen.click("account-fingerprint-switch"));
    ASSERT_TRUE(screen.waitUntil([&] { return rig.successes.size() == 2; }));
    EXPECT_EQ(rig.successes.back(), AccountSecurityController::fingerprintOff);
    EXPECT_EQ(rig.preferenceWrites, (std::vector<bool>{true, false}));
}

TEST_F(AccountHubScreen, FingerprintSwitchIsDisabledWithoutAFingerprint)
{
    HubRig rig;
    rig.fingerprintAvailable = false;
    open(rig);
    auto* toggle = screen.find<QAbstractButton>("account-fingerprint-switch");
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_FALSE(screen.click("account-fingerprint-switch"));
}

TEST_F(AccountHubScreen, PinSwitchFollowsTheSavedRecordAfterThePinPage)
{
    HubRig rig;
    rig.withAppLock = true;
    open(rig);
    auto* toggle = screen.find<QAbstractButton>("account-app-lock-switch");
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(screen.find("account-lock-after"));

    // Turning on, then leaving the PIN page without saving: still off.
    ASSERT_TRUE(screen.click("account-app-lock-switch"));
    ASSERT_TRUE(screen.waitUntil([&] { return rig.opened.size() == 1; }));
    EXPECT_EQ(rig.opened[0].first, qm::Routes::accountAppLockPin);
    EXPECT_EQ(rig.opened[0].second.toMap().value(QStringLiteral("mode")).toString(), QStringLiteral("setUp"));
    EXPECT_TRUE(screen.waitUntil([&] { return !toggle->isChecked(); }));

    // The PIN page saved a record: the switch, the wait row and "Change PIN" follow it.
    AppLockRecord on;
    on.enabled = true;
    on.waitMinutes = 5;
    rig.record.set(on);
    ASSERT_TRUE(screen.waitFor("account-lock-after"));
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(screen.find("account-change-pin"));
    shots("hub-app-lock-on");

    // Turning off and leaving without the right PIN: still on.
    ASSERT_TRUE(screen.click("account-app-lock-switch"));
    ASSERT_TRUE(screen.waitUntil([&] { return rig.opened.size() == 2; }));
    EXPECT_EQ(rig.opened[1].second.toMap().value(QStringLiteral("mode")).toString(),
                                                 QStringLiteral("turnOff"));
    EXPECT_TRUE(screen.waitUntil([&] { return toggle->isChecked(); }));
}

TEST_F(AccountHubScreen, LockAfterSavesTheChosenWaitEvenWhenUnchanged)
{
    HubRig rig;
    rig.withAppLock = true;
    AppLockRecord on;
    on.enabled = true;
    rig.record.set(on);
    open(rig);
    rig.lockAfterChoice = 10; // the current value, chosen again
    ASSERT_TRUE(screen.click("account-lock-after"));
    ASSERT_TRUE(screen.waitUntil([&] { return rig.waitsSaved.size() == 1; }));
    EXPECT_EQ(rig.waitsSaved[0], 10);
    rig.lockAfterChoice = 30;
    ASSERT_TRUE(screen.click("account-lock-after"));
    ASSERT_TRUE(screen.waitUntil([&] { return rig.waitsSaved.size() == 2; }));
    EXPECT_EQ(hub()->appLockWait.peek(), 30);
    rig.lockAfterChoice.reset(); // closed without a choice
    ASSERT_TRUE(screen.click("account-lock-after"));
    screen.settle();
    EXPECT_EQ(rig.waitsSaved.size(), 2u);
}

TEST_F(AccountHubScreen, LockAfterDialogMarksTheCurrentWait)
{
    HubRig rig;
    rig.withAppLock = true;
    open(rig);
    std::optional<int> answer;
    bool finished = false;
    auto task = askLockAfter(30, &answer, &finished);
    ASSERT_TRUE(screen.waitFor("lock-after-dialog"));
    for (const int minutes : AccountSecurityController::lockWaits) {
        auto* row = screen.find(QStringLiteral("lock-after-%1").arg(minutes));
        ASSERT_TRUE(row) << minutes;
        EXPECT_EQ(row->accessibleDescription() == QStringLiteral("selected"), minutes == 30) << minutes;
    }
    screen.shot(QStringLiteral("account/hub-lock-after-dialog"));
    ASSERT_TRUE(screen.click("lock-after-5"));
    ASSERT_TRUE(screen.waitUntil([&] { return finished; }));
    EXPECT_EQ(answer, 5);
}

TEST_F(AccountHubScreen, ClassesAndCreditsFollowRolesAndTheCreditsSwitch)
{
    struct Case
    {
        bool provider, credits;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.provider ? "provider with credits" : "student without credits");
        HubRig rig;
        rig.providerOrAdmin = c.provider;
        rig.switches.credits = c.credits;
        rig.switches.avatars = true;
        open(rig);
        EXPECT_TRUE(screen.find("account-enrolments"));
        EXPECT_EQ(screen.find("account-provider-classes") != nullptr, c.provider);
        EXPECT_EQ(screen.find("account-institutions") != nullptr, c.provider);
        EXPECT_EQ(screen.find("account-credits") != nullptr, c.credits);
        EXPECT_EQ(screen.text("account-privacy-heading"),
                  c.credits ? QStringLiteral("Credits & privacy") : QStringLiteral("Privacy"));
        auto* joined = screen.find("account-enrolments");
        ASSERT_TRUE(joined);
        const auto labels = joined->findChildren<QLabel*>();
        const bool paidLine = std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
            return l->text() == QStringLiteral("Paid classes from providers, and what they cost.");
        });
        EXPECT_EQ(paidLine, c.credits);
        if (c.provider) shots("hub-provider");
    }
}

TEST_F(AccountHubScreen, AFailedLoadShowsADashAndNoEmail)
{
    HubRig rig;
    rig.cached.reset(); // fetchMe fails
    rig.providerOrAdmin = true;
    open(rig);
    EXPECT_EQ(screen.text("account-name"), QStringLiteral("—"));
    EXPECT_FALSE(screen.find("account-email"));
    EXPECT_FALSE(screen.find("account-provider-classes")) << "the role answer is not read after a failure";
}

TEST_F(AccountHubScreen, AnEmptyEmailShowsNoSecondLine)
{
    HubRig rig;
    rig.cached = ada(QString());
    open(rig);
    EXPECT_EQ(screen.text("account-name"), QStringLiteral("Ada Sule"));
    EXPECT_FALSE(screen.find("account-email"));
}

TEST_F(AccountHubScreen, UpdateCheckOpensTheDialogOrSaysUpToDate)
{
    for (const qm::UpdateStatus status :
         {qm::UpdateStatus::upToDate, qm::UpdateStatus::available, qm::UpdateStatus::mandatory}) {
        SCOPED_TRACE(qm::toString(status).toStdString());
        HubRig rig;
        std::vector<bool> dialogs;
        auto deps = rig.deps();
        deps.installedVersion = [] { return versionText(); };
        deps.checkForUpdates = [status] { return statusOf(status); };
        deps.showUpdateDialog = [&dialogs](bool mandatory) {
            dialogs.push_back(mandatory);
            return hubReplyDone();
        };
        auto hub = std::make_shared<AccountSecurityController>(std::move(deps));
        hub->onInit();
        hub->checkForUpdates();
        screen.waitUntil(
            [&] { return !hub->checkingUpdates.peek() && (!dialogs.empty() || !rig.successes.empty()); });
        EXPECT_EQ(hub->version.peek(), QStringLiteral("1.0.0 (1)"));
        if (status == qm::UpdateStatus::upToDate) {
            EXPECT_EQ(rig.successes, std::vector<QString>{AccountSecurityController::latestVersion});
            EXPECT_TRUE(dialogs.empty());
        } else {
            EXPECT_EQ(dialogs, std::vector<bool>{status == qm::UpdateStatus::mandatory});
        }
    }
}

TEST_F(AccountHubScreen, TheAvatarRowTakesTheNewAvatarAfterTheProfilePage)
{
    // The registry's "avatars" switch on, as the server would have it: the row draws the avatar.
    QTemporaryDir folder;
    const std::unique_ptr<qm::KeyValueBox> box = qm::KeyValueBox::open(folder.path(), QStringLiteral("hub"));
    screen.registry().put<qm::FeatureFlagService>(std::make_shared<qm::FeatureFlagService>(nullptr, *box));
    auto written =
        qm::testing::watch(box->put(qm::FeatureFlagService::storageKey, QJsonObject{{"avatars", true}}));
    ASSERT_TRUE(screen.waitUntil([&] { return written->done; }));

    HubRig rig;
    rig.switches.avatars = true;
    rig.switches.nameVisibility = true;
    bool seen = false;
    HubRig* r = &rig;
    qm::RouteEntry entry;
    entry.pattern = qm::Routes::account;
    entry.binding = qm::makeBinding([r, &seen](const qm::RouteContext& route) {
        route.services().lazyPut<AccountSecurityController>([r, &seen] {
            auto deps = r->deps();
            deps.nameNudgeSeen = [&seen] { return seen; };
            return std::make_shared<AccountSecurityController>(std::move(deps));
        });
    });
    entry.view = [](const qm::RouteContext& route) -> QWidget* { return new qm::AccountSecurityView(route); };
    screen.setRoutes({entry});
    ASSERT_TRUE(screen.open(qm::Routes::account));
    ASSERT_TRUE(screen.waitUntil([&] { return !hub()->loading.peek(); }));
    EXPECT_TRUE(hub()->nameNudge.peek());

    QWidget* row = screen.waitFor(QStringLiteral("account-profile"));
    ASSERT_TRUE(row);
    auto* avatar = row->findChild<qm::PersonAvatar*>();
    ASSERT_TRUE(avatar);
    ASSERT_TRUE(avatar->drawn());
    // Before: the person's initials, as no avatar was chosen yet.
    EXPECT_EQ(qm::QMAvatar::lookOf(avatar->avatar()->input(), qm::Brightness::light).content,
              qm::QMAvatarContent::initials);

    qm::api::AvatarDto owl;
    owl.kind = QStringLiteral("ILLUSTRATED");
    owl.choice = QStringLiteral("owl");
    rig.pageResult = [&] {
        rig.cached->avatar = owl; // the profile page saved a new avatar
        return std::optional<QVariant>(true);
    };
    ASSERT_TRUE(screen.click("account-profile"));
    EXPECT_EQ(rig.opened.back().first, qm::Routes::accountProfile);
    // After: the owl, drawn in the same row without reloading the page.
    ASSERT_TRUE(screen.waitUntil([&] {
        return avatar->avatar() && avatar->avatar()->input().illustrationKey == QStringLiteral("owl");
    }));
    EXPECT_EQ(screen.find(QStringLiteral("account-profile")), row);
    EXPECT_EQ(qm::QMAvatar::lookOf(avatar->avatar()->input(), qm::Brightness::light).content,
              qm::QMAvatarContent::illustration);

    seen = true; // the name page marked the nudge seen
    hub()->openNameVisibility();
    ASSERT_TRUE(screen.waitUntil([&] { return !hub()->nameNudge.peek(); }));
}

TEST_F(AccountHubScreen, TheWholeHubWithEverySwitchOn)
{
    HubRig rig;
    rig.withAppLock = true;
    rig.providerOrAdmin = true;
    rig.switches = {.nameVisibility = true,
                    .avatars = true,
                    .readReceiptsSetting = true,
                    .chatPolicy = true,
                    .credits = true};
    qm::Rx<bool> receipts{true};
    bool seen = false;
    QTemporaryDir folder;
    const std::unique_ptr<qm::KeyValueBox> box = qm::KeyValueBox::open(folder.path(), QStringLiteral("hub"));
    auto scales = std::make_shared<qm::TextScaleService>(*box);
    HubRig* r = &rig;
    qm::RouteEntry entry;
    entry.pattern = qm::Routes::account;
    entry.binding = qm::makeBinding([r, &receipts, &seen, scales](const qm::RouteContext& route) {
        route.services().lazyPut<AccountSecurityController>([r, &receipts, &seen, scales] {
            auto deps = r->deps();
            deps.textScale = scales;
            deps.nameNudgeSeen = [&seen] { return seen; };
            deps.readReceipts = &receipts;
            deps.setReadReceipts = [&receipts](bool value) {
                receipts.set(value);
                return hubReplyDone();
            };
            deps.installedVersion = [] { return versionText(); };
            deps.checkForUpdates = [] { return statusOf(qm::UpdateStatus::upToDate); };
            return std::make_shared<AccountSecurityController>(std::move(deps));
        });
    });
    entry.view = [](const qm::RouteContext& route) -> QWidget* { return new qm::AccountSecurityView(route); };
    screen.setRoutes({entry});
    ASSERT_TRUE(screen.open(qm::Routes::account));
    ASSERT_TRUE(screen.waitFor("account-list"));
    EXPECT_TRUE(screen.find("name-visibility-new"));
    EXPECT_TRUE(screen.find("account-chat-policy"));
    EXPECT_TRUE(screen.find("account-version"));
    auto* toggle = screen.find<QAbstractButton>("account-read-receipts-switch");
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isChecked());
    ASSERT_TRUE(screen.click("account-read-receipts-switch"));
    ASSERT_TRUE(screen.waitUntil([&] { return !receipts.peek(); }));
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(screen.text("account-text-size-value"), QStringLiteral("Default"));
    ASSERT_TRUE(screen.click("account-text-size-larger"));
    EXPECT_TRUE(
        screen.waitUntil([&] { return screen.text("account-text-size-value") == QStringLiteral("Large"); }));
    shots("hub-everything");
    auto* list = screen.find<QScrollArea>("account-list");
    ASSERT_TRUE(list);
    for (const auto brightness : {qm::Brightness::light, qm::Brightness::dark}) {
        screen.shot(QStringLiteral("account/hub-everything-end-%1").arg(brightness == qm::Brightness::dark ? "dark" : "light"),
            {.brightness = brightness, .size = qm::test::ScreenHarness::kNarrowSize});
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        screen.settle();
        screen.shot(QStringLiteral("account/hub-everything-end-%1").arg(
            brightness == qm::Brightness::dark ? "dark" : "light"));
    }
    // The text size's write finishes while its box and the page clock it waits on live.
    qm::testing::settleBox(*box);
}
