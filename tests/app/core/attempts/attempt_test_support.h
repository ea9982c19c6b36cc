#pragma once
// The attempt service's test bench: a database in a temporary folder, a fake clock, the real
// HTTP client over a scripted send adapter, and a small in-process model of the server's side of
// one attempt ("a1" of test "t1"): the answers it holds, questions whose answer is final, the
// time-up switch, the hand-in and the result.
#include "app/core/attempts/attempt_service.h"
#include "app/core/cache/network_status_service.h"
#include "app/core/local_db/attempt_store.h"
#include "app/core/session/server_clock.h"
#include "fake_send_adapter.h"
#include "local_db_test_support.h"
#include "test_client.h"
#include "work_settle.h"

#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "platform/storage/memory_secure_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace qm::attempttest {

using namespace std::chrono_literals;
using qm::dbtest::finish;
using qm::testing::FakeSendAdapter;

inline const QString kAttempt = QStringLiteral("a1");
inline const QString kTest = QStringLiteral("t1");
inline const QString kAnswersPath = QStringLiteral("/api/v1/attempts/a1/answers");
inline const QString kAttemptPath = QStringLiteral("/api/v1/attempts/a1");
inline const QString kSubmitPath = QStringLiteral("/api/v1/attempts/a1/submit");
inline const QString kResultPath = QStringLiteral("/api/v1/attempts/a1/result");

inline QByteArray errorBody(const QString& code, const QString& message = QStringLiteral("refused"))
{
    return QJsonDocument(QJsonObject{{"code", code}, {"message", message}}).toJson(QJsonDocument::Compact);
}

// One answer as the server keeps it.
struct Held
{
    std::optional<QString> option;
    std::optional<QString> text;
    bool operator==(const Held&) const = default;
};

class AttemptBench : public ::testing::Test
{
protected:
    void SetUp() override
    {
        finish(tokens->saveTokens(QStringLiteral("access"), QStringLiteral("refresh"), true));
        adapter->setHandler([this](const qm::api::ApiRequest& r) { return answer(r); });
        client = qm::testing::makeTestClient(tokens, adapter, &registry);
        api = std::make_shared<qm::api::AttemptsApi>(client->transport());
        makeService();
    }

    void TearDown() override
    {
        settle();
        service.reset();
        registry.clear();
    }

    void makeService()
    {
        AttemptService::Options options;
        options.networkStatus = network;
        options.serverClock = serverClock;
        options.clock = &clock;
        service = std::make_shared<AttemptService>(api, temp.db, client->transport(), options);
    }

    // ---- the server's side ----
    qm::api::RawResponse answer(const qm::api::ApiRequest& r)
    {
        requests.push_back(r);
        if (offline)
            throw qm::api::ApiException(qm::api::ApiExceptionKind::ConnectionError, r,
                                        QStringLiteral("offline"));
        const QString method = QString::fromLatin1(r.method);
        if (method == "PUT" && r.path == kAnswersPath) return putAnswer(r);
        if (method == "GET" && r.path == kAttemptPath) {
            if (readBackFails) return FakeSendAdapter::answer(500, errorBody("INTERNAL_ERROR"));
            qm::api::RawResponse a = FakeSendAdapter::answer(200, attemptJson());
            if (answerFromCache) a.extra.insert(QStringLiteral("fromCache"), true);
            return a;
        }
        if (method == "POST" && r.path == "/api/v1/attempts")
            return FakeSendAdapter::answer(200, attemptJson());
        if (method == "POST" && r.path == kSubmitPath) {
            ++submits;
            if (submitted) return FakeSendAdapter::answer(409, errorBody("ATTEMPT_SUBMITTED"));
            submitted = true;
            return FakeSendAdapter::answer(200, scoreJson());
        }
        if (method == "GET" && r.path == kResultPath) return FakeSendAdapter::answer(200, scoreJson());
        return FakeSendAdapter::answer(404, errorBody("NOT_FOUND"));
    }

    qm::api::RawResponse putAnswer(const qm::api::ApiRequest& r)
    {
        const QJsonObject body = QJsonDocument::fromJson(*r.body).object();
        bodies.push_back(body);
        if (failPuts > 0) {
            --failPuts;
            return FakeSendAdapter::answer(503, errorBody("UNAVAILABLE"));
        }
        if (timeUp) return FakeSendAdapter::answer(409, errorBody("TIME_UP"));
        const QString question = body.value("questionId").toString();
        if (finalQuestions.count(question)) return FakeSendAdapter::answer(409, errorBody("ANSWER_FINAL"));
        if (const auto refusal = refusals.find(question); refusal != refusals.end())
            return FakeSendAdapter::answer(refusal->second.first, refusal->second.second);
        Held value;
        if (body.contains("selectedOptionId")) value.option = body.value("selectedOptionId").toString();
        if (body.contains("responseText")) value.text = body.value("responseText").toString();
        held[question] = value;
        return FakeSendAdapter::answer(200, QByteArrayLiteral("{\"correct\":true}"));
    }

    QByteArray attemptJson() const
    {
        QJsonArray questions;
        for (const auto& [id, value] : held) {
            QJsonObject q{{"questionId", id}};
            if (value.option) q.insert("selectedOptionId", *value.option);
            if (value.text) q.insert("responseText", *value.text);
            questions.append(q);
        }
        for (const QString& id : blankQuestions)
            questions.append(QJsonObject{{"questionId", id}, {"responseText", ""}});
        QJsonObject attempt{{"id", kAttempt},          {"testId", kTest},
                            {"spaceId", "s1"},         {"status", submitted ? "SUBMITTED" : "IN_PROGRESS"},
                            {"timeLimitSeconds", 600}, {"startedAt", "2026-01-05T09:00:00Z"},
                            {"questions", questions}};
        if (serverNow) attempt.insert("serverNow", *serverNow);
        return QJsonDocument(attempt).toJson(QJsonDocument::Compact);
    }

    static QByteArray scoreJson()
    {
        return QByteArrayLiteral(
            R"({"attemptId":"a1","pointsAwarded":3,"pointsPossible":4,"percentage":75.0,)"
            R"("answers":[{"questionId":"q1","vettingStatus":"SME_APPROVED"},{"questionId":"q2"}]})");
    }

    int putsSent() const { return adapter->countTo(kAnswersPath); }

    // ---- the device's side ----
    std::optional<LocalAnswer> row(const QString& question, const QString& attempt = kAttempt)
    {
        return finish(store.answer(attempt, question));
    }
    bool save(const QString& question, std::optional<QString> option,
              std::optional<QString> text = std::nullopt)
    {
        return finish(service->saveAnswerLocally(kAttempt, question, std::move(option), std::move(text)));
    }
    // Turns the event loop until the database and the service have nothing left to do.
    void settle() { qm::testing::settleWork(qm::testing::databaseRounds(*temp.db)); }
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        settle();
    }
    // A trigger on the answers table that refuses every write (a full or broken disk).
    void breakAnswerWrites()
    {
        finish(temp.db->run<void>([](SqlConnection& c) {
            c.exec(QStringLiteral("CREATE TRIGGER refuse_answers BEFORE INSERT ON local_answers BEGIN "
                                  "SELECT RAISE(ABORT, 'disk I/O error'); END"));
        }));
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
    AttemptStore store{temp.db};
    std::shared_ptr<NetworkStatusService> network = std::make_shared<NetworkStatusService>();
    std::shared_ptr<ServerClock> serverClock = std::make_shared<ServerClock>(&clock);
    std::shared_ptr<AttemptService> service;

    // The server's state.
    std::map<QString, Held> held;
    std::set<QString> finalQuestions;
    // Questions whose answer the server refuses: the status and the body it answers.
    std::map<QString, std::pair<int, QByteArray>> refusals;
    std::vector<QString> blankQuestions;
    std::optional<QString> serverNow;
    bool offline = false;
    bool timeUp = false;
    bool readBackFails = false;
    bool answerFromCache = false;
    bool submitted = false;
    int failPuts = 0;
    int submits = 0;
    std::vector<QJsonObject> bodies;
    std::vector<qm::api::ApiRequest> requests;
};

} // namespace qm::attempttest
