// The test page over the fake service: the real test, attempt, analytics and switch services
// behind the shared HTTP client (signed in with a demo token, or as a demo account), a database
// and a box in a folder of their own, the harness's FakeClock as the device's time and a server
// clock that may run ahead of it. Controllers are made with recording dialogs, navigation and
// notices, so a test reads what the page asked, opened and said.
#pragma once

#include "app/core/attempts/analytics_service.h"
#include "app/core/attempts/attempt_service.h"
#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/local_db/app_database.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/server_clock.h"
#include "app/core/session/token_storage_service.h"
#include "app/core/test_review/test_service.h"
#include "app/features/tests/daily/missing_key.h"
#include "app/features/tests/detail/controllers/test_detail_controller.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"
#include "quillmere_api_client/api/analytics_api.h"
#include "quillmere_api_client/api/attempts_api.h"
#include "quillmere_api_client/api/auth_api.h"
#include "quillmere_api_client/api/feature_flags_api.h"
#include "quillmere_api_client/api/tests_api.h"

#include "box_settle.h"
#include "demo_data.h"
#include "qt_printers.h"
#include "screen_harness.h"
#include "task_probe.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qm::detailtest {

using namespace Qt::Literals::StringLiterals;

// 9:00 UTC on a Monday: the device's time in every test.
inline QDateTime rigStart() { return QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC); }

inline QString iso(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

// What the controller asked and did through its replaceable pieces.
struct Record
{
    std::vector<std::tuple<QString, QString, QString>> confirmations; // title, body, action
    bool confirmAnswer = true;
    std::vector<std::vector<qint64>> missingKeys;
    int archiveQuestions = 0;
    bool archiveAnswer = true;
    std::vector<std::pair<QString, QVariant>> opened;
    std::optional<QVariant> chooserAnswer;
    int backs = 0;
    std::vector<QString> successes, errors, infos;
};

inline QCoro::Task<bool> answerBool(bool value) { co_return value; }
inline QCoro::Task<> answerNothing() { co_return; }
inline QCoro::Task<std::optional<QVariant>> answerVariant(std::optional<QVariant> value) { co_return value; }

struct RigOptions
{
    bool demoData = false; // the demo service (and its accounts) instead of scripted routes
    QSize size{1280, 720};
};

class DetailRig
{
public:
    explicit DetailRig(RigOptions options = {})
        : screen(qm::test::ScreenHarnessOptions{.demoData = options.demoData, .size = options.size})
    {
        // The demo's times follow the real clock; scripted tests start at a fixed moment.
        screen.fakeClock()->setNow(options.demoData ? QDateTime::currentDateTimeUtc() : rigStart());
        box = qm::KeyValueBox::open(folder.filePath(u"box"_s), u"default"_s);
        tokens = std::make_shared<qm::TokenStorageService>(std::make_shared<qm::MemorySecureStore>());
        qm::ApiHttpClient::Options clientOptions;
        clientOptions.adapter = std::make_shared<qm::NetworkSendAdapter>(QUrl(screen.baseUrl()));
        clientOptions.registry = &screen.registry();
        clientOptions.returnToSignIn = [] {};
        client = std::make_unique<qm::ApiHttpClient>(tokens, clientOptions);
        const auto transport = client->transport();
        KeyValueBox* boxPointer = box.get();
        tests = std::make_shared<qm::TestService>(
            std::make_shared<qm::api::TestsApi>(transport), transport,
            [boxPointer]() -> KeyValueBox& { return *boxPointer; }, screen.fakeClock());
        qm::AppDatabase::Options dbOptions;
        dbOptions.supportDir = folder.filePath(u"support"_s);
        dbOptions.documentsDir = folder.filePath(u"documents"_s);
        database = std::make_shared<qm::AppDatabase>(dbOptions);
        attempts = std::make_shared<qm::AttemptService>(std::make_shared<qm::api::AttemptsApi>(transport),
                                                        database, transport);
        analytics =
            std::make_shared<qm::AnalyticsService>(std::make_shared<qm::api::AnalyticsApi>(transport));
        flags = std::make_shared<qm::FeatureFlagService>(
            std::make_shared<qm::api::FeatureFlagsApi>(transport), *box);
        serverClock = std::make_shared<qm::ServerClock>(screen.fakeClock());
        setSwitches({{u"daily_tests"_s, true}, {u"test_mix_controls"_s, true}});
        if (!options.demoData) useToken(u"demo-token"_s);

        auto& registry = screen.registry();
        registry.put(tests, {}, true);
        registry.put(attempts, {}, true);
        registry.put(analytics, {}, true);
        registry.put(flags, {}, true);
        registry.put(serverClock, {}, true);
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + u"/tests"_s);
    }

    ~DetailRig()
    {
        for (const auto& [id, c] : _made) {
            if (c) c->jobs().close();
        }
        qm::testing::settleBox(*box);
    }

    void setSwitches(const QJsonObject& switches)
    {
        auto put = box->put(qm::FeatureFlagService::storageKey, switches);
        auto probe = qm::testing::watch(std::move(put));
        qm::testing::spinUntil([probe] { return probe->done; });
    }

    void useToken(const QString& token)
    {
        auto saved = tokens->saveTokens(token, token + u"-refresh"_s, true);
        auto probe = qm::testing::watch(std::move(saved));
        qm::testing::spinUntil([probe] { return probe->done; });
    }

    // Signs in as a demo account (with the demo data installed).
    void signInAs(const char* email)
    {
        qm::api::LoginRequest login;
        login.email = QString::fromLatin1(email);
        login.password = QString::fromLatin1(qm::test::demoPassword);
        auto call = std::make_shared<qm::api::AuthApi>(client->transport())->apiV1AuthLoginPost(login);
        auto probe = qm::testing::watch(std::move(call));
        ASSERT_TRUE(qm::testing::spinUntil([probe] { return probe->done; }));
        ASSERT_TRUE(probe->value && probe->value->value && probe->value->value->accessToken);
        auto saved =
            tokens->saveTokens(*probe->value->value->accessToken, *probe->value->value->refreshToken, true);
        auto stored = qm::testing::watch(std::move(saved));
        ASSERT_TRUE(qm::testing::spinUntil([stored] { return stored->done; }));
    }

    // A controller with recording pieces; not started (no load) unless `start`.
    std::shared_ptr<qm::TestDetailController> controller(const QString& testId, bool start = true)
    {
        qm::TestDetailController::Deps deps =
            qm::TestDetailController::Deps::fromRegistry(screen.registry(), testId, &screen.navigator());
        deps.clock = screen.fakeClock();
        Record* r = &record;
        deps.confirmDailyMove = [r](QString title, QString body, QString action) {
            r->confirmations.emplace_back(title, body, action);
            return answerBool(r->confirmAnswer);
        };
        deps.showMissingKeys = [r](std::vector<qm::MissingKey> keys) {
            std::vector<qint64> numbers;
            for (const auto& key : keys)
                numbers.push_back(key.number);
            r->missingKeys.push_back(numbers);
            return answerNothing();
        };
        deps.confirmArchiveClassTest = [r] {
            ++r->archiveQuestions;
            return answerBool(r->archiveAnswer);
        };
        deps.toNamed = [r](const QString& route, const QVariant& arguments) {
            r->opened.emplace_back(route, arguments);
        };
        deps.toNamedForResult = [r](QString route, QVariant arguments) {
            r->opened.emplace_back(route, arguments);
            return answerVariant(r->chooserAnswer);
        };
        deps.back = [r] { ++r->backs; };
        deps.noticeSuccess = [r](const QString& m) { r->successes.push_back(m); };
        deps.noticeError = [r](const QString& m) { r->errors.push_back(m); };
        deps.noticeInfo = [r](const QString& m) { r->infos.push_back(m); };
        auto made = std::make_shared<qm::TestDetailController>(std::move(deps));
        _made.emplace_back(testId, made);
        if (start) screen.registry().put(made, testId);
        return made;
    }

    // Runs a controller job to its end.
    template <class T>
    void run(const std::shared_ptr<qm::TestDetailController>& c, qm::Job<T> job)
    {
        auto done = std::make_shared<bool>(false);
        c->launch(finishing(std::move(job), done));
        ASSERT_TRUE(screen.waitUntil([done] { return *done; })) << "the job did not finish";
    }

    bool settled(const std::shared_ptr<qm::TestDetailController>& c)
    {
        return screen.waitUntil([c] {
            return !c->page.running() && !c->attemptsLoading.peek() && !c->retakesLoading.peek() &&
                   !c->moving.peek();
        });
    }

    // Scripted answers.
    void answerTest(const QString& testId, const QJsonObject& detail)
    {
        screen.service().json("GET", "/api/v1/tests/" + testId.toStdString(), 200, QJsonDocument(detail));
    }
    void answerAttempts(const QJsonArray& items)
    {
        screen.service().json("GET", "/api/v1/attempts", 200,
                              QJsonDocument(QJsonObject{{"items", items},
                                                        {"page", 0},
                                                        {"size", 20},
                                                        {"totalElements", items.size()},
                                                        {"totalPages", items.isEmpty() ? 0 : 1}}));
    }

    qm::test::ScreenHarness screen;
    QTemporaryDir folder;
    std::unique_ptr<qm::KeyValueBox> box;
    std::shared_ptr<qm::TokenStorageService> tokens;
    std::unique_ptr<qm::ApiHttpClient> client;
    std::shared_ptr<qm::TestService> tests;
    std::shared_ptr<qm::AppDatabase> database;
    std::shared_ptr<qm::AttemptService> attempts;
    std::shared_ptr<qm::AnalyticsService> analytics;
    std::shared_ptr<qm::FeatureFlagService> flags;
    std::shared_ptr<qm::ServerClock> serverClock;
    Record record;

private:
    template <class T>
    static qm::Job<> finishing(qm::Job<T> job, std::shared_ptr<bool> done)
    {
        co_await std::move(job);
        *done = true;
    }

    std::vector<std::pair<QString, std::shared_ptr<qm::TestDetailController>>> _made;
};

// A test as the server sends it; `extra` members are merged over the defaults.
inline QJsonObject testJson(const QString& id, const QJsonObject& extra = {})
{
    QJsonArray questions;
    for (int i = 1; i <= 5; ++i) {
        const char* bands[] = {"EASY", "MEDIUM", "MEDIUM", "HARD", "EASY"};
        questions.append(QJsonObject{
            {"position", i - 1},
            {"question", QJsonObject{{"id", QStringLiteral("%1-q%2").arg(id).arg(i)}, {"questionType", "MCQ"},
                                      {"difficulty", bands[i - 1]}, {"pool", "PRACTICE"},
                                      {"stem", QStringLiteral("Question %1").arg(i)}}}});
    }
    QJsonObject json{{"id", id},
                     {"kind", "TEST"},
                     {"spaceId", "space-1"},
                     {"title", "Genetics warm-up"},
                     {"questionCount", 5},
                     {"timeLimitSeconds", 1800},
                     {"revealAnswers", true},
                     {"audience", "SPACE"},
                     {"availability", "OPEN"},
                     {"questions", questions}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

// The staff's daily test in `state`.
inline QJsonObject dailyJson(const QString& id, const QString& state, const QJsonObject& extra = {})
{
    QJsonObject staff{
        {"lifecycle", state}, {"canRunDaily", true}, {"canReadPapers", true}, {"canManage", true}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        staff.insert(it.key(), it.value());
    return testJson(id, staff);
}

inline qm::api::TestDetail detailOf(const QJsonObject& json)
{
    return qm::api::fromJson<qm::api::TestDetail>(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

} // namespace qm::detailtest
