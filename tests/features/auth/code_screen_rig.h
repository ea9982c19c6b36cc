// The e-mail code, verification and password pages over the fake service: the real AuthService
// on the shared HTTP client (an in-memory secure store), the warm-up the shared AuthController
// needs, and the reminder store over a box of the test's own. Every test installs the routes of
// the service it talks to (see the helpers below); the pages the account pages lead to are
// placeholders whose key is "placeholder" and whose text is their path.
#pragma once

#include "app/core/deep_links/session_warmup_service.h"
#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "app/core/shared_ui/verify_email_card.h"
#include "app/core/shared_ui/verify_email_card_controller.h"
#include "app/features/auth/bindings/auth_binding.h"
#include "app/features/auth/bindings/forgot_password_binding.h"
#include "app/features/auth/bindings/reset_password_binding.h"
#include "app/features/auth/bindings/verify_code_binding.h"
#include "app/features/auth/views/forgot_password_view.h"
#include "app/features/auth/views/reset_password_view.h"
#include "app/features/auth/views/verify_code_view.h"
#include "app/features/auth/views/verify_email_landing_view.h"
#include "app/features/auth/views/verify_email_nudge_view.h"
#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "platform/state/navigator.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"
#include "widgets/qm_button.h"
#include "widgets/qm_text_field.h"

#include "box_settle.h"
#include "request_settle.h"
#include "screen_harness.h"
#include "task_probe.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace qm::recoverytest {

inline const QString kAddress = QStringLiteral("ada@quillmere.test");

template <class T>
std::shared_ptr<qm::testing::TaskProbe<T>> finishTask(QCoro::Task<T> task)
{
    auto probe = qm::testing::watch(std::move(task));
    qm::testing::spinUntil([probe] { return probe->done; });
    return probe;
}

// The JSON body of a recorded request, as an object.
inline QJsonObject bodyOf(const qm::test::FakeRequest& request) { return request.json.object(); }

class CodeScreenRig
{
public:
    CodeScreenRig()
    {
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
        tokens = std::make_shared<qm::TokenStorageService>(store, &systemClock);
        qm::ApiHttpClient::Options clientOptions;
        clientOptions.adapter = std::make_shared<qm::NetworkSendAdapter>(QUrl(screen.baseUrl()), qm::SendTimeouts{},
                                                                         &network);
        clientOptions.registry = &registry();
        clientOptions.returnToSignIn = [] {};
        client = std::make_unique<qm::ApiHttpClient>(tokens, clientOptions);

        qm::AuthService::Options authOptions;
        authOptions.registry = &registry();
        auth = registry().put(
            std::make_shared<qm::AuthService>(std::make_shared<qm::api::AuthApi>(client->transport()),
                                              std::make_shared<qm::api::UsersApi>(client->transport()),
                                              tokens, std::make_unique<qm::SignOutMarker>(*box), authOptions),
            {}, true);
        qm::SessionWarmupService::Options warmupOptions;
        warmupOptions.registry = &registry();
        warmupOptions.clock = &screen.clock();
        registry().put(std::make_shared<qm::SessionWarmupService>(warmupOptions), {}, true);
        reminders = registry().put(std::make_shared<qm::VerifyReminderStore>(*box, screen.clock()), {}, true);
        screen.setRoutes(routes());
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/recovery"));
    }

    ~CodeScreenRig()
    {
        // A request a page left running (the home card's read) ends here, while the clock and the
        // token store its refresh would read still live, not in the next test of the process.
        qm::test::endRequests(screen, network);
        // A refused read (signed out) may still be confirming that no token is stored: its
        // second look comes 250 ms later on the real clock. It ends, then whatever it sent.
        screen.waitUntil([&] { return !client->refreshing(); });
        qm::test::endRequests(screen, network);
        // The box's pause after a write waits on the harness's clock: moved on while it lives.
        qm::testing::settleBox(*box);
    }

    qm::ServiceRegistry& registry() { return screen.registry(); }

    std::vector<qm::RouteEntry> routes()
    {
        std::vector<qm::RouteEntry> entries;
        auto shared = std::make_shared<qm::AuthBinding>();
        entries.push_back(
            {qm::Routes::verifyEmailNudge,
             shared,
             [](const qm::RouteContext& route) -> QWidget* { return new qm::VerifyEmailNudgeView(route); },
             {}});
        entries.push_back(
            {qm::Routes::verifyEmail,
             shared,
             [](const qm::RouteContext& route) -> QWidget* { return new qm::VerifyEmailLandingView(route); },
             {}});
        entries.push_back(
            {qm::Routes::verifyEmailCode,
             std::make_shared<qm::VerifyCodeBinding>(),
             [](const qm::RouteContext& route) -> QWidget* { return new qm::VerifyCodeView(route); },
             {}});
        entries.push_back(
            {qm::Routes::forgotPassword,
             std::make_shared<qm::ForgotPasswordBinding>(),
             [](const qm::RouteContext& route) -> QWidget* { return new qm::ForgotPasswordView(route); },
             {}});
        entries.push_back(
            {qm::Routes::resetPassword,
             std::make_shared<qm::ResetPasswordBinding>(),
             [](const qm::RouteContext& route) -> QWidget* { return new qm::ResetPasswordView(route); },
             {}});
        // The home feed as far as the card goes: the card's controller, registered the way the
        // home feed's binding does, and the card first on the page.
        entries.push_back(
            {qm::Routes::homeFeed,
             qm::makeBinding([](const qm::RouteContext& route) {
                 qm::ServiceRegistry* registry = &route.services();
                 qm::Navigator* navigator = route.navigator;
                 registry->lazyPut<qm::VerifyEmailCardController>([registry, navigator] {
                     return std::make_shared<qm::VerifyEmailCardController>(
                         qm::VerifyEmailCardController::Deps::fromRegistry(*registry, navigator));
                 });
             }),
             [](const qm::RouteContext& route) -> QWidget* { return homeWithCard(route); },
             {}});
        for (const QString& pattern : {qm::Routes::login, qm::Routes::groupJoin})
            entries.push_back({pattern, nullptr, placeholder, {}});
        return entries;
    }

    static QWidget* homeWithCard(const qm::RouteContext& route)
    {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("home-with-card"));
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(new qm::VerifyEmailCard(route));
        auto* rest = new QLabel(QStringLiteral("The rest of the feed"));
        rest->setObjectName(QStringLiteral("home-rest"));
        column->addWidget(rest);
        column->addStretch(1);
        return page;
    }

    static QWidget* placeholder(const qm::RouteContext& route)
    {
        auto* page = new QLabel(route.path);
        page->setObjectName(QStringLiteral("placeholder"));
        return page;
    }

    // ---- the service's answers
    void answer(const char* method, const char* path, int status, const std::string& body = "{}")
    {
        if (status == 204) {
            screen.service().route(method, path, [](const qm::test::FakeRequest&) {
                return qm::test::FakeResponse::noContent();
            });
            return;
        }
        screen.service().json(method, path, status, body);
    }
    void refuse(const char* method, const char* path, int status, const char* code, const char* message)
    {
        screen.service().route(method, path, [=](const qm::test::FakeRequest&) {
            return qm::test::FakeResponse::error(status, code, message);
        });
    }
    // The next answer on the path waits until the gate opens, so a request stays in flight meanwhile.
    qm::test::FakeGate holdNext(const char* method, const char* path)
    {
        qm::test::FakeGate gate;
        screen.service().failNext(method, path, qm::test::Failure::held(gate));
        return gate;
    }
    std::size_t sent(const char* method, const char* path)
    {
        return screen.service().requestsTo(method, path).size();
    }
    std::vector<qm::test::FakeRequest> requests(const char* method, const char* path)
    {
        return screen.service().requestsTo(method, path);
    }
    // Waits until `count` requests reached the path.
    bool waitForSent(const char* method, const char* path, std::size_t count)
    {
        return screen.waitUntil([&] { return sent(method, path) >= count; });
    }

    // ---- the pages
    QString currentPath() { return screen.navigator().currentPath(); }
    QStringList stackPaths()
    {
        QStringList paths;
        for (const auto& page : screen.navigator().stack())
            paths.append(page.path);
        return paths;
    }
    bool waitForPath(const QString& path)
    {
        return screen.waitUntil([&] { return currentPath() == path; });
    }

    void fill(const char* key, const QString& text)
    {
        auto* field = screen.find<qm::QMTextField>(QString::fromLatin1(key));
        ASSERT_NE(field, nullptr) << key;
        field->setText(QString());
        screen.window().activateWindow();
        field->lineEdit()->setFocus(Qt::OtherFocusReason);
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(field->lineEdit(), text);
        else
            field->lineEdit()->insert(text); // typed through an input method: no key codes
        screen.settle();
    }
    void enter(const char* key)
    {
        auto* field = screen.find<qm::QMTextField>(QString::fromLatin1(key));
        ASSERT_NE(field, nullptr) << key;
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        screen.settle();
    }
    QString fieldText(const char* key)
    {
        auto* field = screen.find<qm::QMTextField>(QString::fromLatin1(key));
        return field ? field->text() : QStringLiteral("<no field>");
    }
    bool busy(const char* key)
    {
        auto* button = screen.find<qm::QMButton>(QString::fromLatin1(key));
        return button && button->busy();
    }
    // The message of a banner, a label, or empty when it is not shown.
    QString shownText(const char* key)
    {
        QWidget* widget = screen.find(QString::fromLatin1(key));
        if (!widget) return {};
        if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
        QStringList texts;
        for (auto* label : widget->findChildren<QLabel*>())
            if (label->isVisibleTo(widget) && !label->text().isEmpty()) texts.append(label->text());
        return texts.join(QLatin1Char('\n'));
    }

    void shots(const QString& name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("recovery/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }

    // Declared before the harness: the services in its registry use them until it goes.
    QTemporaryDir folder;
    qm::SystemClock systemClock;
    QNetworkAccessManager network; // the client's: its replies end before the rig goes
    std::unique_ptr<qm::KeyValueBox> box;
    std::shared_ptr<qm::MemorySecureStore> store = std::make_shared<qm::MemorySecureStore>();
    qm::test::ScreenHarness screen;
    std::shared_ptr<qm::TokenStorageService> tokens;
    std::unique_ptr<qm::ApiHttpClient> client;
    std::shared_ptr<qm::AuthService> auth;
    std::shared_ptr<qm::VerifyReminderStore> reminders;
};

} // namespace qm::recoverytest
