// The test service against the fake service: the request of each operation (path, query, body,
// bearer token), what it reads from the answers, the creation answers without an id, the scope
// preview's numbers, and the review codes this device keeps.
#include "app/core/organisation/service_answers.h"
#include "app/core/session/sign_out_steps.h"
#include "app/core/test_review/test_service.h"

#include "log_capture.h"
#include "test_review_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

using namespace Qt::Literals::StringLiterals;
using qm::api::Instant;
using qm::test::FakeRequest;
using qm::test::FakeResponse;
using qm::testing::finish;

template <class T>
[[nodiscard]] QCoro::Task<> testServiceDropValue(QCoro::Task<T> task)
{
    co_await std::move(task);
}

struct Shape
{
    std::string name;
    std::function<QCoro::Task<>()> call;
    std::string method;
    std::string route;
    std::string path;
    std::multimap<std::string, std::string> query = {}; // every value of a key, in order
    std::vector<std::string> absent = {};
    std::optional<std::string> body = std::nullopt;
    std::string answer = "{}";
};

const char* const kPage = R"({"items":[],"page":0,"size":20,"totalElements":0,"totalPages":0})";
const char* const kTest = R"({"id":"t-1","title":"Waves","status":"ACTIVE"})";

class TestServiceTest : public qm::test::TestReviewTest
{
protected:
    void SetUp() override
    {
        TestReviewTest::SetUp();
        tests = std::make_shared<qm::TestService>(api<qm::api::TestsApi>(), client->transport(), boxOpener(),
                                                  &clock);
    }

    void expectShapes(const std::vector<Shape>& shapes)
    {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(shape.name);
            service().clearRequests();
            if (shape.answer.empty())
                service().route(shape.method, shape.route,
                                [](const FakeRequest&) { return FakeResponse::noContent(); });
            else
                service().json(shape.method, shape.route, 200, shape.answer);
            const auto probe = finish(shape.call());
            ASSERT_TRUE(probe->done);
            ASSERT_FALSE(probe->error) << failureText(probe);
            const auto sent = service().requestsTo(shape.method, shape.route);
            ASSERT_EQ(sent.size(), 1u);
            const FakeRequest& request = sent.front();
            EXPECT_EQ(request.path, shape.path);
            EXPECT_EQ(request.header("Authorization"), "Bearer acc-1");
            for (auto key = shape.query.begin(); key != shape.query.end();
                 key = shape.query.upper_bound(key->first)) {
                std::vector<std::string> expected, got;
                for (auto [it, end] = shape.query.equal_range(key->first); it != end; ++it)
                    expected.push_back(it->second);
                for (auto [it, end] = request.query.equal_range(key->first); it != end; ++it)
                    got.push_back(it->second);
                EXPECT_EQ(got, expected) << key->first;
            }
            for (const std::string& key : shape.absent)
                EXPECT_FALSE(request.hasQuery(key)) << key;
            if (shape.body) {
                const QJsonDocument expected = parse(*shape.body);
                ASSERT_FALSE(expected.isNull()) << "bad expected JSON";
                EXPECT_EQ(request.json, expected) << request.body;
            }
        }
    }

    QJsonObject storedCodes() { return box->get(qm::TestService::reviewCodesKey).toObject(); }

    std::shared_ptr<qm::TestService> tests;
};

TEST_F(TestServiceTest, ListsAndCounts)
{
    expectShapes({
        {"listTests without arguments: the first 20 active tests",
         [this] { return testServiceDropValue(tests->listTests()); },
         "GET",
         "/api/v1/tests",
         "/api/v1/tests",
         {{"status", "ACTIVE"}, {"page", "0"}, {"size", "20"}},
         {"attempted", "spaceId", "scopeType", "scopeId"},
         std::nullopt,
         kPage},
        {"listTests narrowed",
         [this] {
             return testServiceDropValue(tests->listTests({.attempted = false,
                                                           .spaceId = u"space-phy-ss2"_s,
                                                           .scopeType = u"MODULE"_s,
                                                           .scopeId = u"mod-1"_s,
                                                           .size = 5,
                                                           .status = u"ARCHIVED"_s}));
         },
         "GET",
         "/api/v1/tests",
         "/api/v1/tests",
         {{"attempted", "false"},
          {"spaceId", "space-phy-ss2"},
          {"scopeType", "MODULE"},
          {"scopeId", "mod-1"},
          {"status", "ARCHIVED"},
          {"size", "5"}},
         {},
         std::nullopt,
         kPage},
        {"unattemptedCount: one item of the active tests not attempted",
         [this] { return testServiceDropValue(tests->unattemptedCount()); },
         "GET",
         "/api/v1/tests",
         "/api/v1/tests",
         {{"attempted", "false"}, {"status", "ACTIVE"}, {"page", "0"}, {"size", "1"}},
         {},
         std::nullopt,
         kPage},
        {"candidates with the question types repeated",
         [this] {
             return testServiceDropValue(tests->listCandidates({.spaceId = u"s"_s,
                                                                .scopeType = u"COURSE"_s,
                                                                .scopeId = u"c"_s,
                                                                .questionTypes = {u"MCQ"_s, u"THEORY"_s},
                                                                .includeUnvetted = true,
                                                                .kind = u"EXAM"_s,
                                                                .examPool = u"ALSO"_s,
                                                                .page = 2}));
         },
         "GET",
         "/api/v1/tests/candidates",
         "/api/v1/tests/candidates",
         {{"spaceId", "s"},
          {"scopeType", "COURSE"},
          {"scopeId", "c"},
          {"questionTypes", "MCQ"},
          {"questionTypes", "THEORY"},
          {"includeUnvetted", "true"},
          {"kind", "EXAM"},
          {"examPool", "ALSO"},
          {"page", "2"},
          {"size", "50"}},
         {},
         std::nullopt,
         kPage},
        {"candidates without types, kind or pool",
         [this] {
             return testServiceDropValue(
                 tests->listCandidates({.spaceId = u"s"_s, .scopeType = u"COURSE"_s, .scopeId = u"c"_s}));
         },
         "GET",
         "/api/v1/tests/candidates",
         "/api/v1/tests/candidates",
         {{"includeUnvetted", "false"}, {"page", "0"}},
         {"questionTypes", "kind", "examPool"},
         std::nullopt,
         kPage},
        {"suggestions: empty lists left out, leaveOut always sent",
         [this] {
             return testServiceDropValue(tests->suggestQuestions(
                 {.spaceId = u"s"_s, .scopeType = u"MODULE"_s, .scopeId = u"m"_s, .count = 10}));
         },
         "POST",
         "/api/v1/tests/suggestions",
         "/api/v1/tests/suggestions",
         {},
         {},
         R"({"spaceId":"s","scopeType":"MODULE","scopeId":"m","count":10,"includeUnvetted":false,
             "excludeAttemptedByMembers":false,"leaveOut":[],"taughtFirst":false})",
         R"({"questions":[],"available":0})"},
        {"suggestions with everything",
         [this] {
             return testServiceDropValue(tests->suggestQuestions({.kind = u"EXAM"_s,
                                                                  .examPool = u"ONLY"_s,
                                                                  .spaceId = u"s"_s,
                                                                  .scopeType = u"MODULE"_s,
                                                                  .scopeId = u"m"_s,
                                                                  .count = 3,
                                                                  .questionTypes = {u"MCQ"_s},
                                                                  .difficulties = {u"HARD"_s},
                                                                  .includeUnvetted = true,
                                                                  .excludeAttemptedByMembers = true,
                                                                  .leaveOut = {u"q-1"_s},
                                                                  .taughtFirst = true}));
         },
         "POST",
         "/api/v1/tests/suggestions",
         "/api/v1/tests/suggestions",
         {},
         {},
         R"({"kind":"EXAM","examPool":"ONLY","spaceId":"s","scopeType":"MODULE","scopeId":"m","count":3,
             "questionTypes":["MCQ"],"difficulties":["HARD"],"includeUnvetted":true,
             "excludeAttemptedByMembers":true,"leaveOut":["q-1"],"taughtFirst":true})",
         R"({"questions":[]})"},
    });
}

TEST_F(TestServiceTest, OneTestItsMovesAndReTests)
{
    const Instant end = Instant::parseIso(u"2026-03-03T18:00:00+02:00");
    expectShapes({
        {"getTest",
         [this] { return testServiceDropValue(tests->getTest(u"t-1"_s)); },
         "GET",
         "/api/v1/tests/:id",
         "/api/v1/tests/t-1",
         {},
         {},
         std::nullopt,
         kTest},
        {"replaceQuestions keeps the order",
         [this] {
             return testServiceDropValue(tests->replaceQuestions(u"t-1"_s, {u"q-2"_s, u"q-1"_s}));
         },
         "PUT",
         "/api/v1/tests/:id/questions",
         "/api/v1/tests/t-1/questions",
         {},
         {},
         R"({"questionIds":["q-2","q-1"]})",
         kTest},
        {"archiveTest",
         [this] { return tests->archiveTest(u"t-1"_s); },
         "DELETE",
         "/api/v1/tests/:id",
         "/api/v1/tests/t-1",
         {},
         {},
         std::nullopt,
         ""},
        {"setAvailability",
         [this] { return testServiceDropValue(tests->setAvailability(u"t-1"_s, u"CLOSED"_s)); },
         "PUT",
         "/api/v1/tests/:id/availability",
         "/api/v1/tests/t-1/availability",
         {},
         {},
         R"({"availability":"CLOSED"})",
         kTest},
        {"enable",
         [this] { return testServiceDropValue(tests->enableDailyTest(u"t-1"_s)); },
         "POST",
         "/api/v1/tests/:id/enable",
         "/api/v1/tests/t-1/enable",
         {},
         {},
         std::nullopt,
         kTest},
        {"complete",
         [this] { return testServiceDropValue(tests->completeDailyTest(u"t-1"_s)); },
         "POST",
         "/api/v1/tests/:id/complete",
         "/api/v1/tests/t-1/complete",
         {},
         {},
         std::nullopt,
         kTest},
        {"close early",
         [this] { return testServiceDropValue(tests->closeDailyTest(u"t-1"_s)); },
         "POST",
         "/api/v1/tests/:id/close-early",
         "/api/v1/tests/t-1/close-early",
         {},
         {},
         std::nullopt,
         kTest},
        {"settings with an end in UTC",
         [this, end] {
             return testServiceDropValue(tests->updateDailyTest(u"t-1"_s, {u"Daily 2"_s, 600, end}));
         },
         "PUT",
         "/api/v1/tests/:id/settings",
         "/api/v1/tests/t-1/settings",
         {},
         {},
         R"({"title":"Daily 2","timeLimitSeconds":600,"endsAt":"2026-03-03T16:00:00.000Z"})",
         kTest},
        {"settings with the title only",
         [this] {
             return testServiceDropValue(
                 tests->updateDailyTest(u"t-1"_s, {u"Daily 2"_s, std::nullopt, std::nullopt}));
         },
         "PUT",
         "/api/v1/tests/:id/settings",
         "/api/v1/tests/t-1/settings",
         {},
         {},
         R"({"title":"Daily 2"})",
         kTest},
        {"listRetakes",
         [this] { return testServiceDropValue(tests->listRetakes(u"t-1"_s, 1)); },
         "GET",
         "/api/v1/tests/:id/retakes",
         "/api/v1/tests/t-1/retakes",
         {{"page", "1"}, {"size", "20"}},
         {},
         std::nullopt,
         kPage},
        {"grant to the whole class leaves the students out",
         [this] {
             return testServiceDropValue(tests->grantRetakes(u"t-1"_s, {{u"u-1"_s}, true, std::nullopt}));
         },
         "POST",
         "/api/v1/tests/:id/retakes",
         "/api/v1/tests/t-1/retakes",
         {},
         {},
         R"({"wholeClass":true})",
         R"({"batchId":"b-1","granted":24})"},
        {"grant to students until a time",
         [this, end] {
             return testServiceDropValue(tests->grantRetakes(u"t-1"_s, {{u"u-1"_s, u"u-2"_s}, false, end}));
         },
         "POST",
         "/api/v1/tests/:id/retakes",
         "/api/v1/tests/t-1/retakes",
         {},
         {},
         R"({"userIds":["u-1","u-2"],"wholeClass":false,"expiresAt":"2026-03-03T16:00:00.000Z"})",
         R"({"batchId":"b-2","granted":2})"},
        {"withdrawRetake",
         [this] { return tests->withdrawRetake(u"t-1"_s, u"g-9"_s); },
         "DELETE",
         "/api/v1/tests/:id/retakes/:grant",
         "/api/v1/tests/t-1/retakes/g-9",
         {},
         {},
         std::nullopt,
         ""},
        {"listReviewSessions",
         [this] { return testServiceDropValue(tests->listReviewSessions(u"t-1"_s)); },
         "GET",
         "/api/v1/tests/:id/review-sessions",
         "/api/v1/tests/t-1/review-sessions",
         {{"page", "0"}, {"size", "20"}},
         {},
         std::nullopt,
         kPage},
    });
}

TEST_F(TestServiceTest, CreationsAnswerTheNewIdAndFailWithoutOne)
{
    qm::GroupTestDraft draft;
    draft.spaceId = u"space-phy-ss2"_s;
    draft.title = u"Waves"_s;
    draft.scopeType = u"MODULE"_s;
    draft.scopeId = u"mod-waves"_s;
    draft.count = 12;

    service().json("POST", "/api/v1/tests", 201, R"({"id":"t-new","title":"Waves"})");
    const auto created = finish(tests->createGroupTest(draft));
    ASSERT_TRUE(created->succeeded()) << failureText(created);
    EXPECT_EQ(*created->value, u"t-new"_s);
    const auto sent = service().requestsTo("POST", "/api/v1/tests");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().header("Authorization"), "Bearer acc-1");
    EXPECT_EQ(sent.front().body, qm::groupTestBody(draft).toJson().toStdString());
    EXPECT_EQ(sent.front().header("Content-Type").rfind("application/json", 0), 0u);

    struct Case
    {
        const char* name;
        int status;
        std::string body;
    };
    const std::vector<Case> noId{
        {"no body", 204, ""},
        {"no id", 201, R"({"title":"Waves"})"},
        {"an id that is a number", 201, R"({"id":42})"},
    };
    for (const Case& c : noId) {
        SCOPED_TRACE(c.name);
        if (c.status == 204)
            service().route("POST", "/api/v1/tests",
                            [](const FakeRequest&) { return FakeResponse::noContent(); });
        else
            service().json("POST", "/api/v1/tests", c.status, c.body);
        qm::CuratedGroupTestDraft curated;
        curated.spaceId = u"space-phy-ss2"_s;
        curated.title = u"Picked"_s;
        const auto probe = finish(tests->createCuratedGroupTest(curated));
        ASSERT_TRUE(probe->failed());
        const auto error = probe->errorAs<qm::ServiceStateError>();
        ASSERT_TRUE(error.has_value()) << failureText(probe);
        EXPECT_EQ(error->message(), u"Test created but the server returned no id"_s);
    }

    service().json("POST", "/api/v1/tests", 400,
                   R"({"code":"VALIDATION_FAILED","message":"Title is required"})");
    qm::ScopedTestDraft scoped;
    const auto refused = finish(tests->createScopedTest(scoped));
    ASSERT_TRUE(refused->failed());
    EXPECT_EQ(refused->errorAs<qm::api::ApiException>()->statusCode(), 400);
}

TEST_F(TestServiceTest, ScopePreviewQueryAndNumbers)
{
    service().json(
        "GET", "/api/v1/tests/scope-preview", 200,
        R"({"availableQuestions":41,"newForYou":12,"mix":{"easy":4,"medium":4,"hard":2},"enough":true,
                       "sources":[{"mode":"TAUGHT","offered":true},{"mode":"PAST_PAPER","offered":false,"reason":"None yet"}]})");
    const auto full = finish(tests->previewScopeCount({.sourceMode = u"TAUGHT"_s,
                                                       .count = 10,
                                                       .spaceId = u"s"_s,
                                                       .scopeType = u"COURSE"_s,
                                                       .scopeId = u"c"_s,
                                                       .questionTypes = {u"MCQ"_s, u"SHORT_ANSWER"_s},
                                                       .difficulties = {u"EASY"_s},
                                                       .includeUnvetted = true,
                                                       .kind = u"EXAM"_s}));
    ASSERT_TRUE(full->succeeded()) << failureText(full);
    EXPECT_EQ(full->value->availableQuestions, 41);
    EXPECT_EQ(full->value->newForYou, 12);
    EXPECT_EQ(full->value->enough, true);
    ASSERT_TRUE(full->value->mix.has_value());
    EXPECT_EQ(full->value->mix->hard, 2);
    ASSERT_EQ(full->value->sources.size(), 2u);
    EXPECT_EQ(full->value->sources[1].reason, u"None yet"_s);
    const auto sent = service().requestsTo("GET", "/api/v1/tests/scope-preview");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().header("Authorization"), "Bearer acc-1");
    std::vector<std::pair<std::string, std::string>> query(sent.front().query.begin(),
                                                           sent.front().query.end());
    std::sort(query.begin(), query.end());
    EXPECT_EQ(query, (std::vector<std::pair<std::string, std::string>>{{"count", "10"},
                                                                       {"difficulties", "EASY"},
                                                                       {"excludeAttemptedByMembers", "false"},
                                                                       {"includeUnvetted", "true"},
                                                                       {"kind", "EXAM"},
                                                                       {"questionTypes", "MCQ"},
                                                                       {"questionTypes", "SHORT_ANSWER"},
                                                                       {"scopeId", "c"},
                                                                       {"scopeType", "COURSE"},
                                                                       {"sourceMode", "TAUGHT"},
                                                                       {"spaceId", "s"}}));

    struct Case
    {
        const char* name;
        std::string answer;
        std::optional<qint64> requested;
        std::optional<qint64> available;
        std::optional<qint64> newForYou;
        bool fails = false;
    };
    const std::vector<Case> cases{
        {"{} without requested: 0 and 0", "{}", std::nullopt, 0, 0},
        {"{} with requested: no numbers", "{}", 15, std::nullopt, std::nullopt},
        {"no body counts as {}", "", std::nullopt, 0, 0},
        {"new for you follows the available count", R"({"availableQuestions":7})", 15, 7, 7},
        {"an answer the model cannot read fails the preview", R"({"newForYou":"many"})", std::nullopt, 0, 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer.empty())
            service().route("GET", "/api/v1/tests/scope-preview",
                            [](const FakeRequest&) { return FakeResponse::noContent(); });
        else
            service().json("GET", "/api/v1/tests/scope-preview", 200, c.answer);
        const auto probe = finish(tests->previewScopeCount(
            {.requested = c.requested, .spaceId = u"s"_s, .scopeType = u"COURSE"_s, .scopeId = u"c"_s}));
        if (c.fails) {
            EXPECT_TRUE(probe->failed());
            continue;
        }
        ASSERT_TRUE(probe->succeeded()) << failureText(probe);
        EXPECT_EQ(probe->value->availableQuestions, c.available);
        EXPECT_EQ(probe->value->newForYou, c.newForYou);
        EXPECT_TRUE(probe->value->sources.empty());
    }
}

TEST_F(TestServiceTest, UnattemptedCountIsTheTotalOrTheItemsOnThePage)
{
    struct Case
    {
        const char* name;
        std::string page;
        qint64 count;
    };
    const std::vector<Case> cases{
        {"the total", R"({"items":[{"id":"t-1"}],"totalElements":5})", 5},
        {"no total, one item", R"({"items":[{"id":"t-1"}]})", 1},
        {"no total, no items", R"({"items":[]})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().json("GET", "/api/v1/tests", 200, c.page);
        const auto probe = finish(tests->unattemptedCount());
        ASSERT_TRUE(probe->succeeded()) << failureText(probe);
        EXPECT_EQ(*probe->value, c.count);
    }
    service().json("GET", "/api/v1/tests", 500, R"({"code":"INTERNAL_ERROR","message":"down"})");
    EXPECT_TRUE(finish(tests->unattemptedCount())->failed());
}

TEST_F(TestServiceTest, OpeningAReviewKeepsItsCodeUntilItsExpiry)
{
    service().json(
        "POST", "/api/v1/tests/:id/review-sessions", 201,
        R"({"sessionId":"rs-1","code":"K7QM4TXP","basis":"BEST","expiresAt":"2026-03-02T10:30:00+01:00",
                       "satCount":24,"absentCount":3,"warning":"Two students have not sat it yet."})");
    const auto opened = finish(tests->openReviewSession(u"t-1"_s, u"BEST"_s));
    ASSERT_TRUE(opened->succeeded()) << failureText(opened);
    EXPECT_EQ(opened->value->warning, u"Two students have not sat it yet."_s);
    const auto sent = service().requestsTo("POST", "/api/v1/tests/:id/review-sessions");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json, parse(R"({"basis":"BEST"})"));

    const auto kept = tests->reviewCode(u"rs-1"_s);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->code, u"K7QM4TXP"_s);
    EXPECT_EQ(kept->expiresAt, Instant::parseIso(u"2026-03-02T09:30:00Z"));
    EXPECT_EQ(kept->satCount, 24);
    EXPECT_EQ(kept->absentCount, 3);
    EXPECT_EQ(storedCodes().value(u"rs-1"_s).toObject().value(u"expiresAt"_s).toString(),
              u"2026-03-02T09:30:00.000Z"_s);
    // It outlives a restart.
    EXPECT_TRUE(reopen()->get(qm::TestService::reviewCodesKey).toObject().contains(u"rs-1"_s));

    // Past its expiry it is no longer given, and the next write drops it.
    clock.advance(std::chrono::minutes(31));
    EXPECT_FALSE(tests->reviewCode(u"rs-1"_s).has_value());
    service().json("POST", "/api/v1/tests/:id/review-sessions", 201,
                   R"({"sessionId":"rs-2","code":"ABCD2345","basis":"FIRST"})");
    ASSERT_TRUE(finish(tests->openReviewSession(u"t-1"_s, u"FIRST"_s))->succeeded());
    EXPECT_EQ(storedCodes().keys(), QStringList{u"rs-2"_s});
    // Without an expiry from the server it lives two hours from now.
    const auto second = tests->reviewCode(u"rs-2"_s);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->expiresAt, Instant::fromMillis(clock.nowMs() + 2 * 3600 * 1000));
    EXPECT_EQ(second->satCount, std::nullopt);
}

TEST_F(TestServiceTest, AnAnswerWithoutACodeKeepsNothingButIsStillGiven)
{
    service().json("POST", "/api/v1/tests/:id/review-sessions", 201,
                   R"({"sessionId":"rs-1","basis":"FIRST"})");
    const auto opened = finish(tests->openReviewSession(u"t-1"_s, u"FIRST"_s));
    ASSERT_TRUE(opened->succeeded()) << failureText(opened);
    EXPECT_EQ(opened->value->sessionId, u"rs-1"_s);
    EXPECT_FALSE(box->contains(qm::TestService::reviewCodesKey));
}

TEST_F(TestServiceTest, StoredCodesThatAreNotAnObjectGiveNone)
{
    for (const QJsonValue& stored :
         {QJsonValue(QJsonArray{u"K7QM4TXP"_s}), QJsonValue(u"K7QM4TXP"_s), QJsonValue()}) {
        if (stored.isNull())
            finish(box->remove(qm::TestService::reviewCodesKey));
        else
            finish(box->put(qm::TestService::reviewCodesKey, stored));
        EXPECT_FALSE(tests->reviewCode(u"rs-1"_s).has_value());
    }
}

TEST_F(TestServiceTest, EndingDropsTheCodeOnlyWhenTheServerEndedTheSession)
{
    service().json("POST", "/api/v1/tests/:id/review-sessions", 201,
                   R"({"sessionId":"rs-1","code":"K7QM4TXP","expiresAt":"2026-03-02T11:00:00Z"})");
    ASSERT_TRUE(finish(tests->openReviewSession(u"t-1"_s, u"FIRST"_s))->succeeded());

    service().json("DELETE", "/api/v1/review-sessions/:id", 500,
                   R"({"code":"INTERNAL_ERROR","message":"down"})");
    EXPECT_TRUE(finish(tests->endReviewSession(u"rs-1"_s))->failed());
    EXPECT_TRUE(tests->reviewCode(u"rs-1"_s).has_value());

    service().route("DELETE", "/api/v1/review-sessions/:id",
                    [](const FakeRequest&) { return FakeResponse::noContent(); });
    ASSERT_TRUE(finish(tests->endReviewSession(u"rs-1"_s))->succeeded());
    EXPECT_FALSE(tests->reviewCode(u"rs-1"_s).has_value());
    EXPECT_EQ(service().requestsTo("DELETE", "/api/v1/review-sessions/:id").back().path,
              "/api/v1/review-sessions/rs-1");
}

TEST_F(TestServiceTest, AFailedWriteOfTheCodeIsLoggedAndTheOpenedSessionGiven)
{
    // A box whose folder cannot be made: every file write fails.
    QFile blocker(folder.filePath(u"blocked"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto broken = qm::KeyValueBox::open(folder.filePath(u"blocked/boxes"_s), u"default"_s);
    qm::TestService onBroken(
        api<qm::api::TestsApi>(), client->transport(), [&broken]() -> qm::KeyValueBox& { return *broken; },
        &clock);
    service().json("POST", "/api/v1/tests/:id/review-sessions", 201,
                   R"({"sessionId":"rs-1","code":"K7QM4TXP","expiresAt":"2026-03-02T11:00:00Z"})");

    qm::testing::LogCapture log;
    const auto opened = finish(onBroken.openReviewSession(u"t-1"_s, u"FIRST"_s));
    ASSERT_TRUE(opened->succeeded()) << failureText(opened);
    EXPECT_EQ(opened->value->code, u"K7QM4TXP"_s);
    const QStringList warnings = log.texts(QtWarningMsg, "qm.core.test_service");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith(u"The review session is open but its code could not be kept"_s));
    EXPECT_FALSE(warnings.front().contains(u"K7QM4TXP"_s));

    // Forgetting never fails either.
    EXPECT_TRUE(finish(onBroken.forgetReviewCodes())->succeeded());
    qm::testing::settleBox(*broken);
}

TEST_F(TestServiceTest, TheSignOutStepForgetsTheCodes)
{
    service().json("POST", "/api/v1/tests/:id/review-sessions", 201,
                   R"({"sessionId":"rs-1","code":"K7QM4TXP","expiresAt":"2026-03-02T11:00:00Z"})");
    ASSERT_TRUE(finish(tests->openReviewSession(u"t-1"_s, u"FIRST"_s))->succeeded());
    registry.put<qm::SignOutStep>(qm::TestService::signOutStep(tests),
                                  qm::signOutTag(qm::SignOutSlot::ReviewCodes));
    qm::testing::LogCapture log;
    ASSERT_TRUE(finish(qm::runSignOutRows(&registry, qm::takeOverRows, QLoggingCategory::defaultCategory()))
                    ->succeeded());
    EXPECT_FALSE(box->contains(qm::TestService::reviewCodesKey));
    EXPECT_FALSE(reopen()->contains(qm::TestService::reviewCodesKey));
}

} // namespace
