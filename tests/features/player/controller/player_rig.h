#pragma once
// The player controller's test bench: the real attempt service over the real HTTP client, a
// scripted server for one attempt ("a1" of test "t1"), a database in a temporary folder, the
// player's preferences in a real key-value box and a fake clock. The server's side is plain
// state the tests change: the questions, the time fields, the answers it holds, questions whose
// answer is final, the time-over switch, the network switch and the hand-in.
#include "app/core/attempts/attempt_service.h"
#include "app/core/cache/network_status_service.h"
#include "app/core/preferences/test_player_preference_service.h"
#include "app/core/preferences/vasker_preference_service.h"
#include "app/core/session/server_clock.h"
#include "app/core/session/token_storage_service.h"
#include "app/core/test_review/pending_tests_service.h"
#include "app/features/player/controllers/test_player_controller.h"
#include "fake_send_adapter.h"
#include "local_db_test_support.h"
#include "test_client.h"

#include "box_settle.h"
#include "work_settle.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace qm::playertest {

using namespace std::chrono_literals;
using qm::dbtest::finish;
using qm::testing::FakeSendAdapter;

inline const QString kAttempt = QStringLiteral("a1");
inline const QString kTest = QStringLiteral("t1");
inline const QString kAttemptPath = QStringLiteral("/api/v1/attempts/a1");
inline const QString kAnswersPath = QStringLiteral("/api/v1/attempts/a1/answers");
inline const QString kSubmitPath = QStringLiteral("/api/v1/attempts/a1/submit");
inline const QString kResultRoute = QStringLiteral("/home/test/t1/attempt/a1/result");

inline QByteArray errorBody(const QString& code)
{
    return QJsonDocument(QJsonObject{{"code", code}, {"message", "refused"}}).toJson(QJsonDocument::Compact);
}

// A choice question with options "<id>-a", "<id>-b", "<id>-c" (the key is "<id>-a").
inline QJsonObject choice(const QString& id, int position)
{
    QJsonArray options;
    for (const char* letter : {"a", "b", "c"})
        options.append(QJsonObject{{"id", QString(id + "-" + letter)},
                                   {"body", QString(QStringLiteral("Option ") + letter)}});
    return QJsonObject{{"questionId", id},
                       {"position", position},
                       {"questionType", "MCQ"},
                       {"stem", QString("Question " + id)},
                       {"options", options}};
}

inline QJsonObject typed(const QString& id, int position)
{
    return QJsonObject{{"questionId", id},
                       {"position", position},
                       {"questionType", "SHORT_ANSWER"},
                       {"stem", QString("Question " + id)}};
}

struct Held
{
    std::optional<QString> option;
    std::optional<QString> text;
};

class PlayerRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        finish(tokens->saveTokens(QStringLiteral("access"), QStringLiteral("refresh"), true));
        adapter->setHandler([this](const qm::api::ApiRequest& r) { return answer(r); });
        client = qm::testing::makeTestClient(tokens, adapter, &registry);
        api = std::make_shared<qm::api::AttemptsApi>(client->transport());
        AttemptService::Options options;
        options.networkStatus = network;
        options.serverClock = serverClock;
        options.clock = &clock;
        attempts = std::make_shared<AttemptService>(api, temp.db, client->transport(), options);
        box = KeyValueBox::open(folder.path(), QStringLiteral("default"));
        preferences = std::make_shared<TestPlayerPreferenceService>(*box);
        vaskerPreferences = std::make_shared<VaskerPreferenceService>(*box);
        pending = std::make_shared<PendingTestsService>(nullptr);
        for (int i = 1; i <= 3; ++i)
            questions.append(choice(QStringLiteral("q%1").arg(i), i - 1));
    }

    void TearDown() override
    {
        adapter->release();
        close();
        settle();
        qm::testing::settleBox(*box);
        // A send still on its way holds the service and reaches this rig's server when it goes
        // on: it ends here, while the rig lives, not in the next test.
        const std::weak_ptr<AttemptService> left = attempts;
        attempts.reset();
        registry.clear();
        EXPECT_TRUE(settleUntil([&] { return left.expired(); }));
    }

    // ---- the player ----
    void open(bool flash = false, bool goFlow = false)
    {
        TestPlayerController::Deps deps;
        deps.testId = kTest;
        deps.attemptId = kAttempt;
        deps.flash = flash;
        deps.goFlow = goFlow;
        deps.attempts = attempts;
        deps.preferences = preferences;
        if (goFlow) {
            deps.reactions = std::make_shared<VaskerReactions>();
            deps.vaskerPreferences = vaskerPreferences;
        }
        deps.holdIdleLock = [this](const void* holder) { idleHolders.insert(holder); };
        deps.releaseIdleLock = [this](const void* holder) { idleHolders.erase(holder); };
        deps.pendingTests = pending;
        deps.serverClock = serverClock;
        deps.networkStatus = network;
        deps.offNamed = [this](const QString& route) { replacedBy.push_back(route); };
        deps.backOr = [this](const QString& route) { wentBack.push_back(route); };
        deps.infoNotice = [this](const QString& text) { notices.push_back(text); };
        deps.clock = &clock;
        player = std::make_shared<TestPlayerController>(deps);
        registry.put<TestPlayerController>(player, kAttempt);
        settleUntil([this] { return !player->loading.peek(); });
    }
    void close()
    {
        if (!player) return;
        registry.remove<TestPlayerController>(kAttempt);
        player.reset();
    }

    // Turns the event loop until `done` holds (at most 3 s), then a little more.
    bool settleUntil(const std::function<bool()>& done)
    {
        const bool ok = qm::testing::spinUntil(done, 3000);
        settle();
        return ok;
    }
    // Turns the event loop until the database and the player have nothing left to do.
    void settle() { qm::testing::settleWork(qm::testing::databaseRounds(*temp.db)); }
    // Runs a task of the key-value box to its end: its writes wait on the clock's timers.
    template <class T>
    void store(QCoro::Task<T> task)
    {
        const auto probe = qm::testing::watch(std::move(task));
        ASSERT_TRUE(qm::testing::spinUntil([&] {
            if (!probe->done) clock.advance(1s);
            return probe->done;
        }));
    }
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        settle();
    }

    std::optional<SyncStatus> syncOf(const QString& question) const
    {
        const auto states = player->syncStatus.peek();
        if (!states.contains(question)) return std::nullopt;
        return states.value(question);
    }
    int puts() const { return adapter->countTo(kAnswersPath); }
    int submitPosts() const { return adapter->countTo(kSubmitPath); }
    // Holds every request to `path` until release().
    void holdRequestsTo(const QString& path)
    {
        adapter->holdWhen([path](const qm::api::ApiRequest& r) { return r.path == path; });
    }
    void release()
    {
        adapter->release();
        settle();
    }

    // ---- the server's side ----
    qm::api::RawResponse answer(const qm::api::ApiRequest& r)
    {
        if (offline)
            throw qm::api::ApiException(qm::api::ApiExceptionKind::ConnectionError, r,
                                        QStringLiteral("offline"));
        const QString method = QString::fromLatin1(r.method);
        if (method == "GET" && r.path == kAttemptPath) {
            if (attemptStatus != 200) return FakeSendAdapter::answer(attemptStatus, errorBody("NOT_FOUND"));
            qm::api::RawResponse a = FakeSendAdapter::answer(200, attemptJson());
            if (fromCache) a.extra.insert(QStringLiteral("fromCache"), true);
            return a;
        }
        if (method == "PUT" && r.path == kAnswersPath) return putAnswer(r);
        if (method == "POST" && r.path == kSubmitPath) {
            if (submitFails > 0) {
                --submitFails;
                return FakeSendAdapter::answer(503, errorBody("UNAVAILABLE"));
            }
            if (submitted) return FakeSendAdapter::answer(409, errorBody("ATTEMPT_SUBMITTED"));
            submitted = true;
            ++handIns;
            return FakeSendAdapter::answer(200, QByteArrayLiteral(R"({"attemptId":"a1","pointsAwarded":1})"));
        }
        if (method == "GET" && r.path == "/api/v1/attempts/a1/result")
            return FakeSendAdapter::answer(200, QByteArrayLiteral(R"({"attemptId":"a1","pointsAwarded":1})"));
        return FakeSendAdapter::answer(404, errorBody("NOT_FOUND"));
    }

    qm::api::RawResponse putAnswer(const qm::api::ApiRequest& r)
    {
        const QJsonObject body = QJsonDocument::fromJson(*r.body).object();
        const QString question = body.value("questionId").toString();
        if (failingQuestions.count(question)) return FakeSendAdapter::answer(503, errorBody("UNAVAILABLE"));
        if (refusedQuestions.count(question))
            return FakeSendAdapter::answer(
                422, QByteArrayLiteral(R"({"code":"VALIDATION_FAILED","message":"That option is not in this question."})"));
        if (timeOver) return FakeSendAdapter::answer(409, errorBody("TIME_UP"));
        if (finalQuestions.count(question)) return FakeSendAdapter::answer(409, errorBody("ANSWER_FINAL"));
        Held value;
        if (body.contains("selectedOptionId")) value.option = body.value("selectedOptionId").toString();
        if (body.contains("responseText")) value.text = body.value("responseText").toString();
        held[question] = value;
        if (noVerdict.count(question) || !value.option)
            return FakeSendAdapter::answer(200, QByteArrayLiteral("{}"));
        const bool right = value.option->endsWith("-a");
        return FakeSendAdapter::answer(200, right ? QByteArrayLiteral(R"({"correct":true})")
                                                  : QByteArrayLiteral(R"({"correct":false})"));
    }

    QByteArray attemptJson() const
    {
        QJsonArray out;
        for (const auto& value : questions) {
            QJsonObject q = value.toObject();
            const auto found = held.find(q.value("questionId").toString());
            if (found != held.end()) {
                if (found->second.option) q.insert("selectedOptionId", *found->second.option);
                if (found->second.text) q.insert("responseText", *found->second.text);
            }
            out.append(q);
        }
        QJsonObject attempt{{"id", kAttempt},   {"testId", kTest},
                            {"spaceId", "s1"},  {"status", submitted ? "SUBMITTED" : "IN_PROGRESS"},
                            {"questions", out}, {"sections", sections}};
        if (startedAt) attempt.insert("startedAt", startedAt->toString(Qt::ISODateWithMs));
        if (timeLimitSeconds) attempt.insert("timeLimitSeconds", *timeLimitSeconds);
        if (deadlineAt) attempt.insert("deadlineAt", deadlineAt->toString(Qt::ISODateWithMs));
        if (serverNow) attempt.insert("serverNow", serverNow->toString(Qt::ISODateWithMs));
        return QJsonDocument(attempt).toJson(QJsonDocument::Compact);
    }

    // A server deadline `left` after the server's present time, on a device clock that runs
    // `deviceAhead` in front of the server's.
    void timedByServer(std::chrono::milliseconds left, std::chrono::milliseconds deviceAhead = 0ms)
    {
        serverNow = clock.now().addMSecs(-deviceAhead.count());
        deadlineAt = serverNow->addMSecs(left.count());
    }

    // Answers given while offline before the player opens: rows the device holds, unsent.
    void answeredOffline(const QString& question, const QString& option)
    {
        offline = true;
        EXPECT_FALSE(finish(attempts->saveAnswerLocally(kAttempt, question, option, std::nullopt)));
        offline = false;
    }

    FakeClock clock;
    ScopedClockOverride useClock{clock};
    ServiceRegistry registry;
    std::shared_ptr<MemorySecureStore> secure = std::make_shared<MemorySecureStore>();
    std::shared_ptr<TokenStorageService> tokens = std::make_shared<TokenStorageService>(secure);
    std::shared_ptr<FakeSendAdapter> adapter = std::make_shared<FakeSendAdapter>();
    std::unique_ptr<ApiHttpClient> client;
    std::shared_ptr<qm::api::AttemptsApi> api;
    qm::dbtest::TempDatabase temp;
    std::shared_ptr<NetworkStatusService> network = std::make_shared<NetworkStatusService>();
    std::shared_ptr<ServerClock> serverClock = std::make_shared<ServerClock>(&clock);
    std::shared_ptr<AttemptService> attempts;
    QTemporaryDir folder;
    std::unique_ptr<KeyValueBox> box;
    std::shared_ptr<TestPlayerPreferenceService> preferences;
    std::shared_ptr<VaskerPreferenceService> vaskerPreferences;
    std::shared_ptr<PendingTestsService> pending;
    std::shared_ptr<TestPlayerController> player;

    // What the player did outside itself.
    std::set<const void*> idleHolders;
    std::vector<QString> replacedBy;
    std::vector<QString> wentBack;
    std::vector<QString> notices;

    // The server's state.
    QJsonArray questions;
    QJsonArray sections;
    std::optional<QDateTime> startedAt;
    std::optional<int> timeLimitSeconds;
    std::optional<QDateTime> deadlineAt;
    std::optional<QDateTime> serverNow;
    std::map<QString, Held> held;
    std::set<QString> finalQuestions;
    std::set<QString> failingQuestions;
    std::set<QString> refusedQuestions; // answered 422: refused for good
    std::set<QString> noVerdict;
    int attemptStatus = 200;
    int submitFails = 0;
    int handIns = 0; // hand-ins the server took
    bool fromCache = false;
    bool offline = false;
    bool timeOver = false;
    bool submitted = false;
};

} // namespace qm::playertest
