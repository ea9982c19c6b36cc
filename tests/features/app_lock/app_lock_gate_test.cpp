// The app-lock gate over a real page, its dialog and its notices, through the screen harness:
// what lies beneath gets no paint, input, focus or shortcuts while locked and keeps its state;
// the focus comes back after unlocking; pointer activity restarts the idle time; without the
// lock service the gate changes nothing. The lock screen's states are saved as shots under
// shots/app_lock/.
#include "app/core/app_lock/app_lock_controller.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/app_lock/views/app_lock_gate.h"
#include "app/features/app_lock/views/app_lock_screen.h"

#include "app_lock_rig.h"
#include "qt_printers.h"
#include "screen_harness.h"
#include "task_probe.h"
#include "widgets/qm_button.h"
#include "widgets/qm_pin_field.h"
#include "widgets/qm_text_field.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

using qm::AppLockController;
using qm::test::AppLockRig;
using qm::test::kRigPin;

const QString kPagePath = QStringLiteral("/page");

// A page with state worth keeping: typed text, a button that counts, an application shortcut.
struct PageCounters
{
    int clicks = 0;
    int shortcuts = 0;
};

qm::RouteEntry gatePageEntry(PageCounters* counters)
{
    qm::RouteEntry entry;
    entry.pattern = kPagePath;
    entry.view = [counters](const qm::RouteContext&) -> QWidget* {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("gatePage"));
        auto* rows = new QVBoxLayout(page);
        auto* title = new QLabel(QStringLiteral("Algebra practice, question 4 of 10"), page);
        title->setTextFormat(Qt::PlainText);
        rows->addWidget(title);
        auto* field = new QLineEdit(page);
        field->setObjectName(QStringLiteral("page-field"));
        rows->addWidget(field);
        auto* button = new QPushButton(QStringLiteral("Next question"), page);
        button->setObjectName(QStringLiteral("page-button"));
        QObject::connect(button, &QPushButton::clicked, page, [counters] { ++counters->clicks; });
        rows->addWidget(button);
        rows->addStretch(1);
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), page);
        shortcut->setContext(Qt::ApplicationShortcut);
        QObject::connect(shortcut, &QShortcut::activated, page, [counters] { ++counters->shortcuts; });
        return page;
    };
    return entry;
}

QString shotName(const char* name) { return QStringLiteral("app_lock/") + QLatin1String(name); }

class AppLockGateTest : public ::testing::Test
{
protected:
    qm::test::ScreenHarness screen;
    AppLockRig rig{*screen.fakeClock()};
    PageCounters counters;
    std::shared_ptr<AppLockController> controller;
    qm::AppLockGate* gate = nullptr;

    void SetUp() override
    {
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/app_lock"));
        screen.setRoutes({gatePageEntry(&counters)});
        ASSERT_TRUE(screen.open(kPagePath));
    }

    void TearDown() override
    {
        // The gate and the page go first, then the lock they watched.
        delete gate;
        gate = nullptr;
        screen.settle();
        if (controller) screen.registry().remove<AppLockController>({}, true);
        if (rig.lock) screen.registry().remove<qm::AppLockService>({}, true);
    }

    // The gate around the navigator, as the root view places it.
    void wrap()
    {
        qm::Navigator* navigator = &screen.navigator();
        gate = new qm::AppLockGate(navigator, &screen.registry(), &screen.window());
        screen.window().layout()->addWidget(gate);
        screen.settle();
    }

    void withLock(bool withPin = true)
    {
        if (withPin) {
            rig.makeLock();
            ASSERT_TRUE(qm::test::finishTask(rig.lock->turnOn(kRigPin)));
        } else {
            qm::AppLockRecord record = qm::AppLockRecord::offDefaults().copyWith(
                {.enabled = true, .biometrics = true, .windowsHelloOnce = true});
            rig.store->setEntry(qm::TokenStorageService::appLockKey, record.encode());
            rig.makeLock(qm::test::kRigWindows);
        }
        screen.registry().put(rig.lock);
        controller = screen.registry().put(std::make_shared<AppLockController>(rig.controllerDeps()));
        wrap();
    }

    qm::QMPinField* pinField() { return screen.find<qm::QMPinField>(controller->pinFieldKey.peek()); }

    // Types the PIN into the lock screen's field and presses Enter.
    void enterPin(const QString& pin)
    {
        qm::QMPinField* field = pinField();
        ASSERT_NE(field, nullptr) << controller->pinFieldKey.peek().toStdString();
        QLineEdit* edit = field->field()->lineEdit();
        edit->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(edit, pin);
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(screen.waitUntil([&] { return !controller->busy.peek(); }));
        screen.settle();
    }
};

TEST_F(AppLockGateTest, WithoutTheLockServiceTheApplicationShowsUnchanged)
{
    wrap();
    EXPECT_EQ(gate->lockScreen(), nullptr);
    EXPECT_FALSE(gate->covering());
    EXPECT_NE(screen.find(QStringLiteral("page-field")), nullptr);
    EXPECT_TRUE(screen.click(QStringLiteral("page-button")));
    EXPECT_EQ(counters.clicks, 1);
}

TEST_F(AppLockGateTest, TheGateCoversADialogThatWasOpenWhenItLocked)
{
    withLock();
    ASSERT_TRUE(screen.type(QStringLiteral("page-field"), QStringLiteral("x = 4")));
    auto answer = qm::testing::watch(qm::showConfirmDialog({QStringLiteral("Leave the test?"), QStringLiteral("Your answers are saved on this device."),
                                           QStringLiteral("Stay"), QStringLiteral("Leave"), true}));
    QWidget* leave = screen.waitFor(QStringLiteral("dialog-confirm"));
    ASSERT_NE(leave, nullptr);
    leave->setFocus(Qt::OtherFocusReason);
    screen.settle();
    ASSERT_EQ(QApplication::focusWidget(), leave);
    const QPoint leaveAt = leave->mapTo(&screen.window(), leave->rect().center());

    rig.lock->lockForOpening();
    screen.settle();
    ASSERT_TRUE(gate->covering());
    EXPECT_NE(screen.find(QStringLiteral("appLockScreen")), nullptr);
    // Nothing beneath is shown: not the page, not its dialog.
    EXPECT_EQ(screen.find(QStringLiteral("dialog-confirm")), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("page-field")), nullptr);
    EXPECT_FALSE(gate->child()->isVisible());
    EXPECT_TRUE(gate->lockScreen()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == gate->lockScreen());
    screen.shotSet(shotName("gate-over-dialog"));

    // Clicks where the dialog's button was, keys and the page's shortcut do nothing beneath.
    QTest::mouseClick(&screen.window(), Qt::LeftButton, Qt::NoModifier, leaveAt);
    QTest::keyClick(&screen.window(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
    screen.settle();
    EXPECT_FALSE(answer->done);
    EXPECT_EQ(counters.shortcuts, 0);
    // Events sent straight at a widget beneath are dropped as well.
    auto* hiddenButton = gate->child()->findChild<QPushButton*>(QStringLiteral("page-button"));
    ASSERT_NE(hiddenButton, nullptr);
    QTest::mouseClick(hiddenButton, Qt::LeftButton);
    EXPECT_EQ(counters.clicks, 0);

    enterPin(QStringLiteral("1357"));
    EXPECT_EQ(screen.text(QStringLiteral("lock-error")), QStringLiteral("Wrong PIN. 4 tries left."));
    EXPECT_TRUE(gate->covering());
    // The emptied PIN field has focus again; its label is shown once it has floated up.
    ASSERT_TRUE(screen.waitForAnimations());
    screen.shotSet(shotName("lock-tries-left"));

    enterPin(kRigPin);
    ASSERT_TRUE(screen.waitUntil([&] { return !gate->covering(); }));
    screen.settle();
    // Everything is as it was: the dialog still waits, the typed text stayed, the focus is back.
    EXPECT_FALSE(answer->done);
    EXPECT_NE(screen.find(QStringLiteral("dialog-confirm")), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), leave);
    auto* field = gate->child()->findChild<QLineEdit*>(QStringLiteral("page-field"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("x = 4"));
    ASSERT_TRUE(screen.click(QStringLiteral("dialog-confirm")));
    ASSERT_TRUE(screen.waitUntil([&] { return answer->done; }));
    ASSERT_TRUE(answer->value.has_value());
    EXPECT_EQ(*answer->value, std::optional<bool>(true));
}

TEST_F(AppLockGateTest, NoticesWaitUnderTheLock)
{
    withLock();
    rig.lock->lockForOpening();
    screen.settle();
    qm::showNotice(QStringLiteral("Your answers were sent."), qm::NoticeKind::Success, 0ms);
    screen.settle();
    QWidget* notice = screen.navigator().overlays()->noticeWidget();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());
    enterPin(kRigPin);
    ASSERT_TRUE(screen.waitUntil([&] { return !gate->covering(); }));
    EXPECT_TRUE(notice->isVisible());
}

TEST_F(AppLockGateTest, PointerActivityOnThePageRestartsTheIdleTime)
{
    withLock();
    qm::FakeClock& clock = *screen.fakeClock();
    clock.advance(9min);
    EXPECT_FALSE(rig.lock->locked.peek());
    auto* button = screen.find<QPushButton>(QStringLiteral("page-button"));
    ASSERT_NE(button, nullptr);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    clock.advance(2min);
    EXPECT_FALSE(rig.lock->locked.peek());
    clock.advance(9min);
    EXPECT_TRUE(rig.lock->locked.peek());
    screen.settle();
    EXPECT_TRUE(gate->covering());
}

TEST_F(AppLockGateTest, TheGateStaysShutWhileTheLockScreenSignsOut)
{
    withLock();
    rig.lock->lockForOpening();
    screen.settle();
    rig.holdLogout = true;
    ASSERT_TRUE(screen.click(QStringLiteral("lock-use-password")));
    EXPECT_TRUE(controller->signingOut.peek());
    screen.fakeClock()->advance(1s);
    ASSERT_TRUE(screen.waitUntil([&] { return !controller->busy.peek(); }));
    // The lock was forgotten half-way; the gate opened only once the sign-out had ended.
    EXPECT_FALSE(rig.lock->locked.peek());
    EXPECT_FALSE(gate->covering());
    EXPECT_EQ(rig.routes, QStringList{QStringLiteral("/login")});
}

TEST_F(AppLockGateTest, TheLockScreenShowsWhatTheStepNeeds)
{
    withLock();
    rig.lock->lockForOpening();
    screen.settle();
    EXPECT_EQ(screen.text(QStringLiteral("lock-title")), QStringLiteral("Quillmere is locked"));
    EXPECT_EQ(screen.text(QStringLiteral("lock-name")), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(screen.text(QStringLiteral("lock-prompt")), QStringLiteral("Enter your PIN to continue."));
    EXPECT_NE(pinField(), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("lock-biometrics")), nullptr);
    EXPECT_NE(screen.find(QStringLiteral("lock-use-password")), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("lock-turn-off")), nullptr);
    screen.shotSet(shotName("lock-pin"));

    // Busy while the PIN is checked: the field's button shows the spinner.
    rig.hasher->holdChecks = true;
    qm::QMPinField* field = pinField();
    QTest::keyClicks(field->field()->lineEdit(), kRigPin);
    QTest::keyClick(field->field()->lineEdit(), Qt::Key_Return);
    screen.settle();
    ASSERT_TRUE(controller->busy.peek());
    EXPECT_TRUE(field->busy());
    EXPECT_FALSE(screen.find<qm::QMButton>(QStringLiteral("lock-use-password"))->isEnabled());
    screen.shotSet(shotName("lock-busy"));
    screen.fakeClock()->advance(1s);
    ASSERT_TRUE(screen.waitUntil([&] { return !gate->covering(); }));
}

TEST_F(AppLockGateTest, ACarriedOverLockOffersWindowsHelloThenAskForANewPin)
{
    withLock(/*withPin=*/false);
    rig.lock->lockForOpening();
    ASSERT_TRUE(screen.waitFor(QStringLiteral("lock-biometrics")));
    EXPECT_EQ(pinField(), nullptr);
    EXPECT_EQ(screen.text(QStringLiteral("lock-prompt")),
                          QStringLiteral("Use Windows Hello, or sign in with your password."));
    screen.shotSet(shotName("lock-windows-hello"));

    ASSERT_TRUE(screen.click(QStringLiteral("lock-biometrics")));
    ASSERT_TRUE(screen.waitUntil([&] { return controller->step.peek() == qm::LockStep::choosePin; }));
    screen.settle();
    EXPECT_EQ(screen.text(QStringLiteral("lock-title")), QStringLiteral("Choose a PIN"));
    EXPECT_NE(screen.find(QStringLiteral("lock-turn-off")), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("lock-use-password")), nullptr);
    enterPin(QStringLiteral("1111"));
    EXPECT_EQ(screen.text(QStringLiteral("lock-error")),
                          QStringLiteral("Too easy to guess. Avoid one digit repeated."));
    EXPECT_EQ(pinField()->text(), QString()); // a fresh, empty field
    screen.shotSet(shotName("lock-choose-refused"));
    enterPin(QStringLiteral("7890"));
    EXPECT_EQ(screen.text(QStringLiteral("lock-title")), QStringLiteral("Type your new PIN again"));
    screen.shotSet(shotName("lock-confirm"));
    enterPin(QStringLiteral("7890"));
    ASSERT_TRUE(screen.waitUntil([&] { return !gate->covering(); }));
}

TEST_F(AppLockGateTest, AnUnreadableStoreLeavesOnlyTheWayOut)
{
    rig.makeLock();
    ASSERT_TRUE(qm::test::finishTask(rig.lock->turnOn(kRigPin)));
    qm::testing::settleBox(*rig.box);
    rig.store->setFailurePredicate(
        [](qm::MemorySecureStore::Operation op, const QString&) -> std::optional<qm::SecureStoreError::Kind> {
            if (op == qm::MemorySecureStore::Operation::Read) return qm::SecureStoreError::Kind::Failed;
            return std::nullopt;
        });
    rig.makeLock();
    ASSERT_TRUE(rig.lock->isOn());
    screen.registry().put(rig.lock);
    controller = screen.registry().put(std::make_shared<AppLockController>(rig.controllerDeps()));
    wrap();
    rig.lock->lockForOpening();
    screen.settle();
    EXPECT_EQ(screen.text(QStringLiteral("lock-prompt")),
                          QStringLiteral("Sign in with your password to continue."));
    EXPECT_EQ(pinField(), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("lock-biometrics")), nullptr);
    EXPECT_NE(screen.find(QStringLiteral("lock-use-password")), nullptr);
    screen.shotSet(shotName("lock-store-unreadable"));
}

} // namespace
