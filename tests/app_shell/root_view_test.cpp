#include "app/core/app_lock/app_lock_controller.h"
#include "app/core/app_lock/app_lock_service.h"
#include "app/core/app_lock/biometric_preference_service.h"
#include "app/core/common/notice_service.h"
#include "app/core/frame/app_text_scale.h"
#include "app/core/frame/page_frame.h"
#include "app/core/session/token_storage_service.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/app_lock/views/app_lock_gate.h"
#include "app/features/app_lock/views/app_lock_screen.h"
#include "app/root_view.h"
#include "platform/state/navigator.h"
#include "platform/state/overlays.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"
#include "theme/theme_host.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "box_settle.h"
#include "task_probe.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

QString shotPath(const QString& name)
{
    const QString dir = qEnvironmentVariable("QM_SHOTS_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// More than one colour: something was painted besides the background.
bool paintedSomething(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first) return true;
    return false;
}

QCoro::Task<> askAndStore(std::optional<std::optional<bool>>* out)
{
    qm::ConfirmDialogRequest request{QStringLiteral("Leave the test?"), QStringLiteral("Your answers are saved on this device."),
                               QStringLiteral("Stay"), QStringLiteral("Leave"), true};
    *out = co_await qm::showConfirmDialog(std::move(request));
}

} // namespace

class RootViewTest : public ::testing::TestWithParam<qm::Brightness>
{};

TEST(RootView, OpensTheInitialRouteAndTakesPathsItCannotOpen)
{
    QWidget window;
    window.resize(900, 600);
    auto* root = new qm::RootView(&window);
    root->resize(window.size());
    window.show();
    ASSERT_NE(qm::Navigator::instance(), nullptr);
    EXPECT_EQ(root->navigator()->currentPath(), QStringLiteral("/splash"));
    root->openRoute(QStringLiteral("/no/such/page?x=1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(root->navigator()->currentPath(), QStringLiteral("/no/such/page?x=1"));
    EXPECT_EQ(root->navigator()->depth(), 2);
    delete root;
    EXPECT_EQ(qm::Navigator::instance(), nullptr);
}

TEST_P(RootViewTest, OverlaysTakeTheThemeAndAnswer)
{
    const qm::Brightness brightness = GetParam();
    QWidget window;
    window.resize(900, 600);
    auto* root = new qm::RootView(&window);
    root->resize(window.size());
    qm::ThemeHost::instance().followSystem(nullptr);
    qm::ThemeHost::instance().setBrightness(brightness);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.grab().save(shotPath(QStringLiteral("app_page-%1.png").arg(
        brightness == qm::Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"))));

    qm::showNotice(QStringLiteral("Saved. Your tutor will see it next time."), qm::NoticeKind::Success,
                                  std::chrono::milliseconds(0));
    std::optional<std::optional<bool>> answer;
    auto task = askAndStore(&answer);
    ASSERT_TRUE(qm::testing::spinUntil([&] {
        QWidget* top = root->navigator()->overlays()->topOverlay();
        return top && top->isVisible();
    }));
    qm::testing::drainEvents();

    const QImage image = window.grab().toImage();
    const bool dark = brightness == qm::Brightness::dark;
    image.save(
        shotPath(dark ? QStringLiteral("app_overlays-dark.png") : QStringLiteral("app_overlays-light.png")));
    EXPECT_TRUE(paintedSomething(image));
    EXPECT_EQ(image.size(), window.size() * window.devicePixelRatio());
    // The dialog card follows the theme: a light card on light, a dark one on dark.
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_EQ(centre.lightness() > 128, !dark) << centre.name().toStdString();

    EXPECT_FALSE(answer.has_value());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
    ASSERT_TRUE(qm::testing::spinUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->has_value()); // dismissed: no answer
    delete root;
}

// Each kind of notice with its title and look, as a person sees it in the window.
TEST_P(RootViewTest, NoticesShowTheirTitlesAndColours)
{
    const qm::Brightness brightness = GetParam();
    const bool dark = brightness == qm::Brightness::dark;
    QWidget window;
    window.resize(900, 600);
    auto* root = new qm::RootView(&window);
    root->resize(window.size());
    qm::ThemeHost::instance().followSystem(nullptr);
    qm::ThemeHost::instance().setBrightness(brightness);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* layer = qm::OverlayLayer::current();
    ASSERT_NE(layer, nullptr);

    int undone = 0;
    struct Case
    {
        const char* name;
        std::function<void()> show;
        QString title;
        std::optional<QColor> background; // none: the neutral inverse surface
    };
    const std::vector<Case> cases = {
        {"success", [] { qm::NoticeService::success(QStringLiteral("Your answers were sent.")); },
         QStringLiteral("Success"), QColor(0x43, 0xa0, 0x47)},
         {"error",
          [] {
              qm::NoticeService::error(QStringLiteral("Network error. Check your connection and try again."));
          },
          QStringLiteral("Error"), QColor(0xe5, 0x39, 0x35)},
          {"info", [] { qm::InfoNotice::show(QStringLiteral("Tests you finish appear in your results.")); },
           QStringLiteral("Good to know"), std::nullopt},
           {"action",
            [&undone] {
                qm::ActionNotice::show(QStringLiteral("Message deleted."),
                                                      QStringLiteral("Undo"), [&undone] { ++undone; });
            },
            QStringLiteral("Success"), QColor(0x43, 0xa0, 0x47)},
          };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->clearNotices();
        c.show();
        ASSERT_TRUE(qm::testing::spinUntil([&] { return layer->noticeWidget() != nullptr; }));
        QWidget* notice = layer->noticeWidget();
        ASSERT_NE(notice, nullptr);
        auto* title = notice->findChild<QLabel*>(QStringLiteral("qmNoticeTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), c.title);
        const QImage image = window.grab().toImage();
        image.save(shotPath(QStringLiteral("app_notice_%1-%2.png").arg(
            QLatin1String(c.name), dark ? QStringLiteral("dark") : QStringLiteral("light"))));
        // The notice's own colour, just inside its rounded corner.
        const QPoint inside =
            notice->mapTo(&window, QPoint(6, notice->height() / 2)) * window.devicePixelRatio();
        const QColor painted = image.pixelColor(inside);
        if (c.background) {
            EXPECT_EQ(painted.rgb(), c.background->rgb()) << painted.name().toStdString();
            EXPECT_EQ(title->palette().color(QPalette::WindowText).rgb(), QColor(Qt::white).rgb());
        } else {
            // The inverse surface: dark on a light theme, light on a dark one.
            EXPECT_EQ(painted.lightness() < 128, !dark) << painted.name().toStdString();
        }
    }
    // The action notice's button closes it first, then runs the action.
    auto* button = layer->noticeWidget()->findChild<QPushButton*>(QStringLiteral("qmNoticeAction"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Undo"));
    EXPECT_TRUE(button->font().bold());
    button->click();
    EXPECT_EQ(undone, 1);
    EXPECT_TRUE(qm::testing::spinUntil([&] { return layer->noticeWidget() == nullptr; }));
    delete root;
}

// From the outside in: the text scale, the app-lock gate, the page frame with the navigator.
TEST(RootView, PutsTheLockGateBetweenTheTextScaleAndTheFrame)
{
    QWidget window;
    window.resize(900, 600);
    auto* root = new qm::RootView(&window);
    window.show();
    qm::AppLockGate* gate = root->lockGate();
    ASSERT_NE(gate, nullptr);
    EXPECT_NE(qobject_cast<qm::AppTextScale*>(gate->parentWidget()), nullptr);
    EXPECT_NE(qobject_cast<qm::PageFrame*>(gate->child()), nullptr);
    EXPECT_TRUE(gate->isAncestorOf(root->navigator()));
    // Without a lock service the gate never locks.
    EXPECT_EQ(gate->lockScreen(), nullptr);
    EXPECT_FALSE(gate->covering());
    delete root;
}

// With the lock engaged, a dialog opened over the page lies under the lock screen.
TEST(RootView, TheLockCoversTheOverlaysOfTheNavigator)
{
    QTemporaryDir dir;
    auto box = qm::KeyValueBox::open(dir.path(), QStringLiteral("default"));
    auto tokens = std::make_shared<qm::TokenStorageService>(std::make_shared<qm::MemorySecureStore>());
    qm::AppLockService::Options options;
    options.hasher = std::make_shared<qm::PinHasher>(50, &qm::PinHasher::systemRandomBytes);
    options.platform = qm::AppLockPlatform{.supportsLock = true, .isWindows = false};
    options.flagOn = [] { return true; };
    options.installKeyHandler = [](std::function<void()>) -> qm::Disposer { return [] {}; };
    auto lock = std::make_shared<qm::AppLockService>(
        tokens, nullptr, std::make_shared<qm::BiometricPreferenceService>(*box), *box, options);
    qm::ServiceRegistry& registry = qm::ServiceRegistry::instance();
    registry.put(lock);
    qm::AppLockController::Deps deps;
    deps.lock = lock;
    registry.put(std::make_shared<qm::AppLockController>(deps));
    auto turnOn = qm::testing::watch(lock->turnOn(QStringLiteral("2580")));
    ASSERT_TRUE(qm::testing::spinUntil([&] { return turnOn->done; }, 10'000));

    {
        QWidget window;
        window.resize(900, 600);
        auto* root = new qm::RootView(&window);
        root->resize(window.size());
        window.show();
        std::optional<std::optional<bool>> answer;
        auto task = askAndStore(&answer);
        ASSERT_TRUE(qm::testing::spinUntil([&] {
            QWidget* shown = root->navigator()->overlays()->topOverlay();
            return shown && shown->isVisible();
        }));
        QWidget* top = root->navigator()->overlays()->topOverlay();

        lock->lockForOpening();
        ASSERT_TRUE(qm::testing::spinUntil([&] { return root->lockGate()->covering(); }));
        EXPECT_FALSE(top->isVisible());
        EXPECT_TRUE(root->lockGate()->lockScreen()->isVisible());
        const bool dark = qm::ThemeHost::instance().brightness() == qm::Brightness::dark;
        window.grab().save(
            shotPath(dark ? QStringLiteral("app_locked-dark.png") : QStringLiteral("app_locked-light.png")));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
        qm::testing::drainEvents();
        EXPECT_FALSE(answer.has_value()); // the dialog beneath took no key
        delete root;
        // The dialog goes with the window's layer and answers none; the asking coroutine ends
        // before `answer` goes out of scope.
        ASSERT_TRUE(qm::testing::spinUntil([&] { return answer.has_value(); }));
        EXPECT_FALSE(answer->has_value());
    }
    registry.remove<qm::AppLockController>({}, true);
    registry.remove<qm::AppLockService>({}, true);
    qm::testing::settleBox(*box);
}

INSTANTIATE_TEST_SUITE_P(Themes, RootViewTest, ::testing::Values(qm::Brightness::light, qm::Brightness::dark),
                         [](const auto& info) {
                             return info.param == qm::Brightness::dark ? "Dark" : "Light";
                         });
