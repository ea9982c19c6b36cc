// The PIN page "/home/account/app-lock-pin" in its three modes over a real app lock, its
// controller's rules (the PIN rule, the shared try count and the lockout, failed saves), the
// page through the screen harness, and the offer to lock again after sign-in. Shots under
// shots/app_lock/.
#include "app/core/app_lock/app_lock_controller.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/features/app_lock/bindings/app_lock_pin_binding.h"
#include "app/features/app_lock/controllers/app_lock_offer.h"
#include "app/features/app_lock/controllers/app_lock_pin_controller.h"
#include "app/features/app_lock/views/app_lock_pin_view.h"

#include "app_lock_rig.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/auth_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"
#include "task_probe.h"
#include "widgets/qm_pin_field.h"
#include "widgets/qm_text_field.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

using qm::AppLockPinController;
using qm::AppLockPinMode;
using qm::AppLockPinStep;
using qm::test::AppLockRig;
using qm::test::kRigPin;

// The offer's question, answered at once; counts how often it was asked.
QCoro::Task<std::optional<bool>> answerOffer(int* asked, std::optional<bool> answer)
{
    ++*asked;
    co_return answer;
}

QVariantMap modeArguments(const QString& mode) { return QVariantMap{{QStringLiteral("mode"), mode}}; }

TEST(AppLockPinMode, ComesFromTheArgumentMapAndFallsBackToSetUp)
{
    struct Case
    {
        const char* name;
        QVariant arguments;
        AppLockPinMode mode;
    };
    const std::vector<Case> cases{
        {"none", QVariant(), AppLockPinMode::setUp},
        {"not a map", QVariant(QStringLiteral("change")), AppLockPinMode::setUp},
         {"no mode", QVariantMap{{QStringLiteral("other"), QStringLiteral("change")}}, AppLockPinMode::setUp},
          {"unknown", modeArguments(QStringLiteral("remove")), AppLockPinMode::setUp},
           {"not a text", QVariantMap{{QStringLiteral("mode"), 2}}, AppLockPinMode::setUp},
            {"setUp", modeArguments(QStringLiteral("setUp")), AppLockPinMode::setUp},
             {"change", modeArguments(QStringLiteral("change")), AppLockPinMode::change},
              {"turnOff", modeArguments(QStringLiteral("turnOff")), AppLockPinMode::turnOff},
             };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qm::appLockPinModeFrom(c.arguments), c.mode);
    }
}

TEST(AppLockPinNotice, NamesTheWaitInMinutes)
{
    EXPECT_EQ(
        qm::appLockOnNotice(10min),
        QStringLiteral("Quillmere now locks after 10 minutes with no activity, and whenever it opens."));
    EXPECT_EQ(qm::appLockOnNotice(1min),
              QStringLiteral("Quillmere now locks after 1 minute with no activity, and whenever it opens."));
}

// ---- the controller over a real lock --------------------------------------------------------

struct PinControllerTest : ::testing::Test
{
    qm::FakeClock clock;
    qm::ScopedClockOverride clockOverride{clock};
    AppLockRig rig{clock};
    qm::ServiceRegistry registry;
    std::shared_ptr<AppLockPinController> controller;
    int closed = 0;
    QStringList notices;

    void TearDown() override { closeController(); }

    void makeController(AppLockPinMode mode)
    {
        closeController();
        AppLockPinController::Deps deps;
        deps.lock = rig.lock;
        const auto lockDeps = rig.controllerDeps();
        deps.logout = lockDeps.logout;
        deps.setSessionEndedNotice = lockDeps.setSessionEndedNotice;
        deps.offAllNamed = lockDeps.offAllNamed;
        deps.closePage = [this] { ++closed; };
        deps.showSuccess = [this](const QString& text) { notices.append(text); };
        controller = registry.put(std::make_shared<AppLockPinController>(std::move(deps), mode));
    }
    void closeController()
    {
        if (controller) registry.remove<AppLockPinController>({}, true);
        controller.reset();
    }
    void submit(const QString& pin)
    {
        controller->submit(pin);
        ASSERT_TRUE(qm::testing::spinUntil([&] { return !controller->busy.peek(); }, 10'000));
        QCoreApplication::processEvents();
    }
};

TEST_F(PinControllerTest, SettingUpRefusesEasyPinsThenTurnsTheLockOn)
{
    rig.makeLock();
    makeController(AppLockPinMode::setUp);
    EXPECT_EQ(controller->step.peek(), AppLockPinStep::choose);
    EXPECT_EQ(controller->pinFieldKey.peek(), QStringLiteral("pin-choose-0"));
    submit(QStringLiteral("1111"));
    EXPECT_EQ(controller->error.peek(), QStringLiteral("Too easy to guess. Avoid one digit repeated."));
    EXPECT_EQ(controller->pinFieldKey.peek(), QStringLiteral("pin-choose-1"));
    submit(QStringLiteral("4321"));
    EXPECT_EQ(controller->error.peek(), QStringLiteral("Too easy to guess. Avoid digits in a row."));
    submit(QStringLiteral("1357"));
    EXPECT_EQ(controller->step.peek(), AppLockPinStep::confirm);
    EXPECT_EQ(controller->prompt.peek(), QStringLiteral("Type the same PIN once more."));
    submit(QStringLiteral("1358"));
    EXPECT_EQ(controller->step.peek(), AppLockPinStep::choose);
    EXPECT_EQ(controller->error.peek(), qm::AppLockController::mismatchMessage);
    submit(QStringLiteral("1357"));
    submit(QStringLiteral("1357"));
    EXPECT_TRUE(rig.lock->isOn());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(notices, QStringList{qm::appLockOnNotice(10min)});
    EXPECT_FALSE(controller->holdsFirstPin());
}

TEST_F(PinControllerTest, ALockTurnedOffKeepsItsWaitWhenTurnedOnAgain)
{
    rig.makeLock();
    ASSERT_TRUE(qm::test::finishTask(rig.lock->turnOn(kRigPin)));
    ASSERT_TRUE(qm::test::finishTask(rig.lock->setWait(1)));
    ASSERT_TRUE(qm::test::finishTask(rig.lock->turnOff()));
    makeController(AppLockPinMode::setUp);
    submit(QStringLiteral("1357"));
    submit(QStringLiteral("1357"));
    EXPECT_EQ(notices, QStringList{QStringLiteral(
                           "Quillmere now locks after 1 minute with no activity, and whenever it opens.")});
}

TEST_F(PinControllerTest, AFailedSaveShowsTheErrorAndThePageStays)
{
    rig.makeLock();
    makeController(AppLockPinMode::setUp);
    submit(QStringLiteral("1357"));
    rig.failWrites();
    submit(QStringLiteral("1357"));
    EXPECT_EQ(controller->error.peek(), AppLockPinController::saveFailedMessage);
    EXPECT_EQ(controller->step.peek(), AppLockPinStep::confirm);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_FALSE(rig.lock->isOn());
    rig.failWrites(false);
    submit(QStringLiteral("1357"));
    EXPECT_TRUE(rig.lock->isOn());
    EXPECT_EQ(closed, 1);
}

TEST_F(PinControllerTest, ChangingAsksForTheCurrentPinFirst)
{
    rig.makeLock();
    ASSERT_TRUE(qm::test::finishTask(rig.lock->turnOn(kRigPin)));
    makeController(AppLockPinMode::change);
    EXPECT_EQ(controller->step.peek(), AppLockPinStep::current);
    EXPECT_EQ(controller->prompt.peek(), QStringLiteral("Enter your current PIN."));
    submit(QStringLiteral("1357"));
    EXPECT_EQ(controller->error.peek(), QStringLiteral("Wrong PIN. 4 tries left."));
    EXPECT_EQ(controller->step.peek(), AppLockPinStep::current);
    submit(kRigPin);
    EXPECT_EQ(controller->step.peek(), AppLockPinStep::choose);
    EXPECT_FALSE(controller->error.peek().has_value());
    EXPECT_EQ(rig.stored()->failedTries, 0);
    EXPECT_FALSE(rig.lock->locked.peek()); // the check did not touch the lock
    submit(QStringLiteral("8642"));
    submit(QStringLiteral("8642"));
    EXPECT_EQ(notices, QStringList{AppLockPinController::pinChangedNotice});
    EXPECT_EQ(qm::test::finishTask(rig.lock->checkPin(QStringLiteral("8642"), false)).check,
                                   qm::PinCheck::right);
}

TEST_F(PinControllerTest, TurningOffNeedsTheCurrentPin)
{
    rig.makeLock();
    ASSERT_TRUE(qm::test::finishTask(rig.lock->turnOn(kRigPin)));
    makeController(AppLockPinMode::turnOff);
    rig.failWrites();
    submit(kRigPin);
    EXPECT_EQ(controller->error.peek(), qm::AppLockController::couldNotCheckMessage);
    rig.failWrites(false);
    submit(kRigPin);
    EXPECT_FALSE(rig.lock->isOn());
    EXPECT_EQ(notices, QStringList{AppLockPinController::lockOffNotice});
    EXPECT_EQ(closed, 1);
}

TEST_F(PinControllerTest, WrongPinsHereAndOnTheLockScreenAddUp)
{
    rig.makeLock();
    ASSERT_TRUE(qm::test::finishTask(rig.lock->turnOn(kRigPin)));
    for (int i = 0; i < 4; ++i)
        qm::test::finishTask(rig.lock->checkPin(QStringLiteral("1357")));
    makeController(AppLockPinMode::change);
    submit(QStringLiteral("1357"));
    EXPECT_EQ(rig.logouts, 1);
    EXPECT_EQ(rig.sessionEndedNotice, qm::AppLockController::lockoutNotice);
    EXPECT_EQ(rig.routes, QStringList{QStringLiteral("/login")});
}

TEST_F(PinControllerTest, TheFirstPinIsWipedWhenThePageCloses)
{
    rig.makeLock();
    makeController(AppLockPinMode::setUp);
    submit(QStringLiteral("1357"));
    ASSERT_TRUE(controller->holdsFirstPin());
    auto kept = controller;
    closeController();
    EXPECT_FALSE(kept->holdsFirstPin());
}

// ---- the page through the harness -----------------------------------------------------------

qm::RouteEntry appLockPlaceholderEntry(const QString& pattern)
{
    qm::RouteEntry entry;
    entry.pattern = pattern;
    entry.view = [pattern](const qm::RouteContext&) -> QWidget* {
        auto* page = new QLabel(pattern);
        page->setObjectName(QStringLiteral("placeholder:") + pattern);
        page->setTextFormat(Qt::PlainText);
        return page;
    };
    return entry;
}

qm::RouteEntry pinPageEntry()
{
    qm::RouteEntry entry;
    entry.pattern = qm::Routes::accountAppLockPin;
    entry.binding = std::make_shared<qm::AppLockPinBinding>();
    entry.view = [](const qm::RouteContext& route) -> QWidget* { return new qm::AppLockPinView(route); };
    return entry;
}

class PinPageTest : public ::testing::Test
{
protected:
    qm::test::ScreenHarness screen;
    AppLockRig rig{*screen.fakeClock()};

    void SetUp() override
    {
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/app_lock"));
        rig.makeLock();
        screen.registry().put(rig.lock);
        screen.setRoutes(
            {appLockPlaceholderEntry(qm::Routes::homeFeed), appLockPlaceholderEntry(qm::Routes::login), pinPageEntry()});
        ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
    }
    void TearDown() override { screen.registry().remove<qm::AppLockService>({}, true); }

    AppLockPinController& controller() { return *screen.registry().find<AppLockPinController>(); }

    void enterPin(const QString& pin)
    {
        auto* field = screen.find<qm::QMPinField>(controller().pinFieldKey.peek());
        ASSERT_NE(field, nullptr) << controller().pinFieldKey.peek().toStdString();
        QLineEdit* edit = field->field()->lineEdit();
        edit->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(edit, pin);
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(screen.waitUntil([&] {
            return !screen.registry().isConstructed<AppLockPinController>() || !controller().busy.peek();
        }));
        screen.settle();
    }
};

TEST_F(PinPageTest, SettingUpWalksThroughChooseAndConfirm)
{
    ASSERT_TRUE(screen.push(qm::Routes::accountAppLockPin));
    EXPECT_NE(screen.find(QStringLiteral("pin-choose-0")), nullptr);
    EXPECT_NE(screen.find(QStringLiteral("pin-note")), nullptr);
    EXPECT_EQ(screen.text(
        QStringLiteral("pin-prompt")),
        QStringLiteral("Choose a PIN of 4 to 6 digits. 6 digits is safer. Not one digit repeated, and not "
                             "digits in a row."));
    screen.shotSet(QStringLiteral("app_lock/pin-set-up"));

    // The field takes no more than 6 digits and submits nothing shorter than 4.
    auto* field = screen.find<qm::QMPinField>(QStringLiteral("pin-choose-0"));
    QTest::keyClicks(field->field()->lineEdit(), QStringLiteral("12a34567"));
    EXPECT_EQ(field->text(), QStringLiteral("123456"));
    field->setText(QStringLiteral("135"));
    QTest::keyClick(field->field()->lineEdit(), Qt::Key_Return);
    screen.settle();
    EXPECT_EQ(controller().attempt.peek(), 0);
    field->clear();

    enterPin(QStringLiteral("2222"));
    EXPECT_EQ(screen.text(QStringLiteral("pin-error")),
                          QStringLiteral("Too easy to guess. Avoid one digit repeated."));
    EXPECT_EQ(screen.find<qm::QMPinField>(QStringLiteral("pin-choose-1"))->text(), QString());
    screen.shotSet(QStringLiteral("app_lock/pin-set-up-refused"));
    enterPin(QStringLiteral("135790"));
    EXPECT_NE(screen.find(QStringLiteral("pin-confirm-2")), nullptr);
    screen.shotSet(QStringLiteral("app_lock/pin-set-up-confirm"));
    enterPin(QStringLiteral("135790"));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::homeFeed; }));
    EXPECT_TRUE(rig.lock->isOn());
    EXPECT_EQ(screen.navigator().overlays()->currentNoticeText(), qm::appLockOnNotice(10min));
    screen.shotSet(QStringLiteral("app_lock/pin-set-up-done"));
}

TEST_F(PinPageTest, ChangeAndTurnOffStartWithTheCurrentPin)
{
    ASSERT_TRUE(qm::test::finishTask(rig.lock->turnOn(kRigPin)));
    ASSERT_TRUE(screen.push(qm::Routes::accountAppLockPin, modeArguments(QStringLiteral("change"))));
    EXPECT_EQ(controller().mode, AppLockPinMode::change);
    EXPECT_NE(screen.find(QStringLiteral("pin-current-0")), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("pin-note")), nullptr);
    enterPin(QStringLiteral("1357"));
    EXPECT_EQ(screen.text(QStringLiteral("pin-error")), QStringLiteral("Wrong PIN. 4 tries left."));
    screen.shotSet(QStringLiteral("app_lock/pin-change-wrong"));

    // Busy while the PIN is checked.
    rig.hasher->holdChecks = true;
    auto* field = screen.find<qm::QMPinField>(controller().pinFieldKey.peek());
    QTest::keyClicks(field->field()->lineEdit(), kRigPin);
    QTest::keyClick(field->field()->lineEdit(), Qt::Key_Return);
    screen.settle();
    EXPECT_TRUE(field->busy());
    screen.shotSet(QStringLiteral("app_lock/pin-change-busy"));
    screen.fakeClock()->advance(1s);
    ASSERT_TRUE(screen.waitUntil([&] { return controller().step.peek() == AppLockPinStep::choose; }));
    rig.hasher->holdChecks = false;
    screen.navigator().back();
    screen.settle();

    ASSERT_TRUE(screen.push(qm::Routes::accountAppLockPin, modeArguments(QStringLiteral("turnOff"))));
    screen.shotSet(QStringLiteral("app_lock/pin-turn-off"));
    enterPin(kRigPin);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::homeFeed; }));
    EXPECT_FALSE(rig.lock->isOn());
    EXPECT_EQ(screen.navigator().overlays()->currentNoticeText(), AppLockPinController::lockOffNotice);
}

// ---- the offer after sign-in ----------------------------------------------------------------

class OfferTest : public ::testing::Test
{
protected:
    qm::test::ScreenHarness screen;
    AppLockRig rig{*screen.fakeClock()};
    QNetworkAccessManager network;
    std::shared_ptr<qm::AuthService> auth;

    void SetUp() override
    {
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/app_lock"));
        rig.makeLock();
        auto transport = std::make_shared<qm::api::NetworkTransport>(&network, QUrl(screen.baseUrl()));
        auth = std::make_shared<qm::AuthService>(std::make_shared<qm::api::AuthApi>(transport),
                                                 std::make_shared<qm::api::UsersApi>(transport), rig.tokens,
                                                 std::make_unique<qm::SignOutMarker>(*rig.box));
        screen.registry().put(rig.lock);
        screen.registry().put(auth);
        screen.setRoutes({appLockPlaceholderEntry(qm::Routes::homeFeed), pinPageEntry()});
        ASSERT_TRUE(screen.open(qm::Routes::homeFeed));
    }
    void TearDown() override
    {
        screen.registry().remove<qm::AuthService>({}, true);
        screen.registry().remove<qm::AppLockService>({}, true);
    }

    void signedInAs(const QString& id)
    {
        qm::api::UserProfile profile;
        profile.id = id;
        profile.displayName = QStringLiteral("Ada Lovelace");
        auth->cachedProfile().set(profile);
    }
    // The lock was on, and the user signed out.
    void lockRemovedBySignOut(const QString& userId)
    {
        ASSERT_TRUE(qm::test::finishTask(rig.lock->turnOn(kRigPin)));
        rig.lock->forget(userId);
        qm::testing::settleBox(*rig.box);
    }
};

TEST_F(OfferTest, TheSameUserIsAskedOnceAndChoosingAPinOpensThePage)
{
    lockRemovedBySignOut(QStringLiteral("u-ada"));
    signedInAs(QStringLiteral("u-ada"));
    auto offer = qm::testing::watch(qm::maybeOfferAppLockAgain(&screen.registry()));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("dialog-confirm")));
    EXPECT_EQ(screen.text(QStringLiteral("dialog-confirm")), QStringLiteral("Choose a PIN"));
    EXPECT_EQ(screen.text(QStringLiteral("dialog-cancel")), QStringLiteral("Not now"));
    screen.shotSet(QStringLiteral("app_lock/offer-dialog"));
    ASSERT_TRUE(screen.click(QStringLiteral("dialog-confirm")));
    ASSERT_TRUE(screen.waitUntil([&] { return offer->done; }));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.navigator().currentPath() == qm::Routes::accountAppLockPin; }));
    EXPECT_EQ(screen.registry().find<AppLockPinController>()->mode, AppLockPinMode::setUp);

    // Asked once: the offer is gone.
    int asked = 0;
    qm::AppLockOfferHooks hooks;
    hooks.ask = [&asked](qm::ConfirmDialogRequest) { return answerOffer(&asked, true); };
    qm::test::finishTask(qm::maybeOfferAppLockAgain(&screen.registry(), hooks));
    EXPECT_EQ(asked, 0);
}

TEST_F(OfferTest, AnotherUserConsumesTheOfferWithoutSeeingIt)
{
    lockRemovedBySignOut(QStringLiteral("u-ada"));
    signedInAs(QStringLiteral("u-bob"));
    int asked = 0;
    qm::AppLockOfferHooks hooks;
    hooks.ask = [&asked](qm::ConfirmDialogRequest) { return answerOffer(&asked, true); };
    qm::test::finishTask(qm::maybeOfferAppLockAgain(&screen.registry(), hooks));
    signedInAs(QStringLiteral("u-ada"));
    qm::test::finishTask(qm::maybeOfferAppLockAgain(&screen.registry(), hooks));
    EXPECT_EQ(asked, 0);
}

TEST_F(OfferTest, NotNowOpensNothingAndALockThatIsOnKeepsTheOffer)
{
    lockRemovedBySignOut(QStringLiteral("u-ada"));
    signedInAs(QStringLiteral("u-ada"));
    QStringList opened;
    qm::AppLockOfferHooks hooks;
    hooks.open = [&opened](const QString& route, const QVariant&) { opened.append(route); };

    // With the lock already on, nothing is asked and the offer stays stored.
    ASSERT_TRUE(qm::test::finishTask(rig.lock->turnOn(kRigPin)));
    int asked = 0;
    hooks.ask = [&asked](qm::ConfirmDialogRequest) { return answerOffer(&asked, true); };
    qm::test::finishTask(qm::maybeOfferAppLockAgain(&screen.registry(), hooks));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(rig.box->get(qm::AppLockService::offerKey).isString());

    ASSERT_TRUE(qm::test::finishTask(rig.lock->turnOff()));
    hooks.ask = [&asked](qm::ConfirmDialogRequest) { return answerOffer(&asked, false); };
    // The offer's removal queues behind the box's pauses on the fake clock.
    qm::test::finishTicking(qm::maybeOfferAppLockAgain(&screen.registry(), hooks), *screen.fakeClock());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(rig.box->get(qm::AppLockService::offerKey).isUndefined());
}

} // namespace
