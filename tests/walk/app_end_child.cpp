// The application's end as a process: the application's own start-up and wiring over the demo
// service (WalkApp), brought to one state, then its window closed as a desktop closes it. The
// event loop ends, the content goes and the services end as the host program ends them, then
// the application object goes. What it prints on stdout, one line each:
//
//   ready                 the state was reached; the window closes now
//   loop ended            the event loop returned
//   services ended        the services closed and what they posted was delivered
//   stream closed         (chat only) the demo service saw the live stream's connection close
//   stream still open     (chat only) it did not, within the wait
//
// A state that cannot be reached prints "could not reach <state>: <why>" and exits with 3.
//
//   app_end_child signed-out | chat | answer | upload | inbox
#include "walk_app.h"

#include "app/app_start.h"
#include "app/core/chat/chat_attachment_service.h"
#include "app/core/chat/chat_engine.h"
#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/navigation/routes.h"
#include "platform/state/async.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "task_probe.h"

#include <QApplication>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using qm::test::FakeGate;
using qm::test::FakeRequest;
using qm::test::FakeResponse;
using qm::test::Failure;
using qm::test::WalkAccount;
using qm::test::WalkApp;

Q_LOGGING_CATEGORY(lcEndChild, "qm.walk.endchild", QtWarningMsg)

const QString kBiologyChat = u"demo-chat-bio"_s;

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

int couldNotReach(const QString& state, const QString& why)
{
    std::printf("could not reach %s: %s\n", qPrintable(state), qPrintable(why));
    std::fflush(stdout);
    return 3;
}

// The chat policy agreed to (read to its end first), as a first visit to the chat asks.
bool agreeToTheChatPolicy(WalkApp& app)
{
    auto keeper = qm::ServiceRegistry::instance().findOrNull<qm::ChatPolicyKeeper>();
    if (!keeper) return false;
    auto known = qm::testing::watch(keeper->status(false));
    if (!app.waitUntil([&] { return known->done; }) || !known->succeeded()) return false;
    if (known->value->accepted.value_or(false)) return true;
    if (app.push(qm::Routes::chat).pattern != qm::Routes::chatPolicy) return false;
    auto* text = qobject_cast<QScrollArea*>(app.find(u"chat-policy-text"_s));
    if (!text) return false;
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    QWidget* agree = nullptr;
    if (!app.waitUntil([&] { return (agree = app.find(u"chat-policy-agree"_s)) && agree->isEnabled(); }))
        return false;
    QTest::mouseClick(agree, Qt::LeftButton, Qt::NoModifier, agree->rect().center());
    return app.waitUntil([&] { return app.navigator().currentPattern() == qm::Routes::chat; });
}

// Biology 101's chat open, its live stream connected to the demo service.
QString openTheClassChat(WalkApp& app)
{
    if (!agreeToTheChatPolicy(app)) return u"the chat policy was not agreed to"_s;
    const qm::test::WalkPage chat = app.push(qm::Routes::chatConversationPath(kBiologyChat));
    if (chat.pattern != qm::Routes::chatConversation) return chat.describe();
    auto engine = qm::ServiceRegistry::instance().findOrNull<qm::ChatEngine>();
    if (!engine) return u"no chat engine"_s;
    if (!app.waitUntil([&] { return engine->live() && app.service().streamClientCount() > 0; }))
        return u"the live stream did not connect (live %1, wanted %2, unsupported %3, clients %4)"_s
            .arg(engine->live.peek())
            .arg(engine->wantLive())
            .arg(engine->liveUnsupported())
            .arg(app.service().streamClientCount());
    return {};
}

// A test being taken, an answer chosen whose send the demo service holds.
QString chooseAnAnswer(WalkApp& app, const FakeGate& held)
{
    app.service().failAlways("PUT", "/api/v1/attempts/:attemptId/answers", Failure::held(held));
    const qm::test::WalkPage player =
        app.open(qm::Routes::testTakePath(u"demo-test-1"_s, u"demo-attempt-1"_s));
    if (player.pattern != qm::Routes::testTake) return player.describe();
    QWidget* option = nullptr;
    if (!app.waitUntil([&] {
            for (QWidget* shown : app.window().findChildren<QWidget*>())
                if (shown->objectName().startsWith(u"option-"_s) && shown->objectName().endsWith(u"-A"_s) &&
                    shown->isVisible() && shown->isEnabled())
                    return (option = shown) != nullptr;
            return false;
        }))
        return u"no option to choose"_s;
    QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, option->rect().center());
    if (!held.waitForHeld(1, std::chrono::milliseconds(WalkApp::kSettleLimitMs)))
        return u"the answer was not sent"_s;
    return {};
}

// A picture of the chat on its way up, its upload held by the demo service.
QString startAnUpload(WalkApp& app, const FakeGate& held)
{
    qm::test::FakeService& service = app.service();
    const QString uploadUrl = service.baseUrl() + u"/demo-uploads/att-end"_s;
    service.route("POST", "/api/v1/chat/channels/:channelId/attachments", [uploadUrl](const FakeRequest&) {
        return FakeResponse::json(200, QJsonObject{{"attachmentId", "att-end"}, {"uploadUrl", uploadUrl}});
    });
    service.route("PUT", "/demo-uploads/:attachmentId",
                  [](const FakeRequest&) { return FakeResponse::json(200, QJsonObject{}); });
    service.failAlways("PUT", "/demo-uploads/:attachmentId", Failure::held(held));
    auto pictures = qm::ServiceRegistry::instance().findOrNull<qm::ChatAttachmentService>();
    if (!pictures) return u"no chat pictures"_s;
    qm::PickedPicture picture;
    picture.bytes = QByteArray(64 * 1024, '\x7f');
    picture.contentType = u"image/jpeg"_s;
    qm::detach(pictures->upload(kBiologyChat, std::move(picture)), lcEndChild(), u"the held upload"_s);
    if (!held.waitForHeld(1, std::chrono::milliseconds(WalkApp::kSettleLimitMs)))
        return u"the picture did not go up"_s;
    return {};
}

QString reach(WalkApp& app, const QString& state, const FakeGate& held)
{
    if (state == u"signed-out"_s) {
        if (!app.waitUntil([&] { return app.navigator().currentPattern() == qm::Routes::login; }))
            return u"the sign-in page did not show"_s;
        return {};
    }
    if (!app.signIn(WalkAccount::student)) return u"the student could not sign in"_s;
    if (state == u"chat"_s) return openTheClassChat(app);
    if (state == u"answer"_s) return chooseAnAnswer(app, held);
    if (state == u"upload"_s) return startAnUpload(app, held);
    if (state == u"inbox"_s) {
        const qm::test::WalkPage inbox = app.open(qm::Routes::quillmereMessages);
        return inbox.state == qm::test::WalkPage::State::finished ? QString() : inbox.describe();
    }
    return u"no such state"_s;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString state = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Never opened: what it holds is on its way when the window closes.
    FakeGate held;
    auto app = std::make_unique<WalkApp>();
    if (const QString why = reach(*app, state, held); !why.isEmpty()) return couldNotReach(state, why);
    say("ready");

    // The window closes as a desktop closes it; with it the last window, so the loop ends.
    QTimer::singleShot(0, &app->window(), [&app] { app->window().close(); });
    const int code = QApplication::exec();
    say("loop ended");

    // As the host program ends: the content first, then the services, while the application
    // object is whole.
    app->closeWindow();
    qm::AppStart::endServices();
    say("services ended");
    if (state == u"chat"_s)
        say(app->service().waitForStreamClients(0, std::chrono::milliseconds(WalkApp::kSettleLimitMs))
                ? "stream closed"
                : "stream still open");
    app.reset();
    return code;
}
