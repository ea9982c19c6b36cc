// The shared-device review against the fake service: joining and the kept record, questions and
// reveals with the review token and without the account's, the end of a review (reported by
// the server, at its expiry on the server's time, on resume), figures and availability.
#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/cache/cache_service.h"
#include "app/core/cache/cache_store.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/session/server_clock.h"
#include "app/core/session/sign_out_steps.h"
#include "app/core/test_review/review_service.h"
#include "app/core/test_review/test_service.h"

#include "test_review_fixture.h"

#include <QJsonObject>

#include <chrono>
#include <thread>

namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using qm::api::Instant;
using qm::test::FakeRequest;
using qm::test::FakeResponse;
using qm::testing::finish;

const char* const kJoined =
    R"({"token":"rt-1","testTitle":"Waves quiz","courseTitle":"Physics SS2","questionCount":10,"satCount":24,)"
    R"("absentCount":3,"expiresAt":"2026-03-02T09:30:00Z"})";
const char* const kReviewQuestion =
    R"({"position":2,"questionCount":10,"questionType":"MCQ","stem":"Which wave needs a medium?",)"
    R"("options":[{"optionId":"o-1","letter":"A","text":"Light"},{"optionId":"o-2","letter":"B","text":"Sound"}]})";
const QByteArray kPng = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");

class ReviewServiceTest : public qm::test::TestReviewTest
{
protected:
    void SetUp() override
    {
        TestReviewTest::SetUp();
        service().json("POST", "/api/v1/review/join", 200, kJoined);
        service().json("GET", "/api/v1/review/questions/:position", 200, kReviewQuestion);
        service().json("POST", "/api/v1/review/questions/:position/reveal", 200,
                       R"({"correct":true,"correctOptionId":"o-2","right":[{"ref":"s1","label":"A. B."}]})");
        service().route("GET", "/files/:name", [](const FakeRequest&) {
            return FakeResponse::text(200, kPng.toStdString(), "image/png");
        });
    }
    void TearDown() override
    {
        review.reset();
        TestReviewTest::TearDown();
    }

    std::shared_ptr<qm::ReviewService> make(qm::ReviewService::Options options = {})
    {
        options.openBox = boxOpener();
        options.clock = &clock;
        return std::make_shared<qm::ReviewService>(api<qm::api::ReviewApi>(), std::move(options));
    }

    qm::ReviewDevice joinNow()
    {
        const auto joined = finish(review->join(u"k7qm-4txp"_s));
        EXPECT_TRUE(joined->succeeded()) << failureText(joined);
        return joined->value.value_or(qm::ReviewDevice{});
    }

    QJsonObject stored() { return box->get(qm::ReviewService::deviceKey).toObject(); }

    std::string fileUrl(const std::string& name) { return baseUrl().toStdString() + "/files/" + name; }

    std::shared_ptr<qm::ReviewService> review;
};

TEST_F(ReviewServiceTest, JoiningSendsTheNormalisedCodeAndKeepsTheReview)
{
    review = make();
    EXPECT_FALSE(review->device().has_value());
    const qm::ReviewDevice joined = joinNow();
    EXPECT_EQ(joined.token, u"rt-1"_s);
    EXPECT_EQ(joined.testTitle, u"Waves quiz"_s);
    EXPECT_EQ(joined.courseTitle, u"Physics SS2"_s);
    EXPECT_EQ(joined.questionCount, 10);
    EXPECT_EQ(joined.satCount, 24);
    EXPECT_EQ(joined.absentCount, 3);
    EXPECT_EQ(joined.position, 1);
    EXPECT_EQ(joined.expiresAt, Instant::parseIso(u"2026-03-02T09:30:00Z"));

    const auto sent = service().requestsTo("POST", "/api/v1/review/join");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json, parse(R"({"code":"K7QM4TXP"})"));
    EXPECT_FALSE(sent.front().hasHeader("Authorization"));

    EXPECT_EQ(review->device(), joined);
    EXPECT_EQ(review->joined().peek(), joined);
    EXPECT_EQ(qm::ReviewDevice::fromStored(reopen()->get(qm::ReviewService::deviceKey)), joined);
}

TEST_F(ReviewServiceTest, AJoinWithoutExpiryOrCountsLastsTwoHoursWithZeros)
{
    service().json("POST", "/api/v1/review/join", 200, R"({"token":"rt-2"})");
    review = make();
    const qm::ReviewDevice joined = joinNow();
    EXPECT_EQ(joined.expiresAt, Instant::fromMillis(clock.nowMs() + 7200 * 1000));
    EXPECT_EQ(joined.questionCount, 0);
    EXPECT_EQ(joined.satCount, 0);
    EXPECT_EQ(joined.absentCount, 0);
    EXPECT_EQ(joined.testTitle, std::nullopt);
}

TEST_F(ReviewServiceTest, ARefusedOrTokenlessJoinKeepsNothing)
{
    review = make();
    for (const char* answer : {R"({"testTitle":"Waves"})", R"({"token":""})"}) {
        SCOPED_TRACE(answer);
        service().json("POST", "/api/v1/review/join", 200, answer);
        const auto probe = finish(review->join(u"K7QM4TXP"_s));
        const auto error = probe->errorAs<qm::ServiceStateError>();
        ASSERT_TRUE(error.has_value()) << failureText(probe);
        EXPECT_EQ(error->message(), u"The server joined the review but sent no token."_s);
    }
    for (int status : {404, 409, 429}) {
        SCOPED_TRACE(status);
        service().json("POST", "/api/v1/review/join", status, R"({"code":"REVIEW_REFUSED","message":"no"})");
        const auto probe = finish(review->join(u"K7QM4TXP"_s));
        ASSERT_TRUE(probe->failed());
        EXPECT_EQ(probe->errorAs<qm::api::ApiException>()->statusCode(), status);
    }
    EXPECT_FALSE(box->contains(qm::ReviewService::deviceKey));
}

TEST_F(ReviewServiceTest, QuestionsCarryTheReviewTokenAndKeepThePosition)
{
    review = make();
    joinNow();
    const auto question = finish(review->question(2));
    ASSERT_TRUE(question->succeeded()) << failureText(question);
    EXPECT_EQ(question->value->stem, u"Which wave needs a medium?"_s);
    const auto sent = service().requestsTo("GET", "/api/v1/review/questions/:position");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().path, "/api/v1/review/questions/2");
    EXPECT_EQ(sent.front().header("X-Review-Token"), "rt-1");
    EXPECT_FALSE(sent.front().hasHeader("Authorization"));
    EXPECT_EQ(review->device()->position, 2);
    EXPECT_EQ(review->joined().peek()->position, 2);
    // A restart comes back to the same question.
    EXPECT_EQ(qm::ReviewDevice::fromStored(reopen()->get(qm::ReviewService::deviceKey))->position, 2);

    const auto checked = finish(review->reveal(2, u"o-2"_s));
    ASSERT_TRUE(checked->succeeded()) << failureText(checked);
    EXPECT_EQ(checked->value->correctOptionId, u"o-2"_s);
    const auto revealed = finish(review->reveal(2, std::nullopt));
    ASSERT_TRUE(revealed->succeeded());
    const auto reveals = service().requestsTo("POST", "/api/v1/review/questions/:position/reveal");
    ASSERT_EQ(reveals.size(), 2u);
    EXPECT_EQ(reveals[0].json, parse(R"({"optionId":"o-2"})"));
    EXPECT_EQ(reveals[1].json, parse("{}"));
    EXPECT_EQ(reveals[1].header("X-Review-Token"), "rt-1");
    EXPECT_FALSE(reveals[1].hasHeader("Authorization"));
}

TEST_F(ReviewServiceTest, TheServerSaysWhenTheReviewHasEnded)
{
    struct Case
    {
        const char* name;
        int status;
        std::string body;
        bool ends;
    };
    const std::vector<Case> cases{
        {"no such question keeps the review", 404,
         R"({"code":"NO_SUCH_QUESTION","message":"No question 11"})", false},
        {"another 404 code ends it", 404, R"({"code":"REVIEW_ENDED","message":"Ended"})", true},
        {"a 404 without a body ends it", 404, "", true},
        {"a server failure keeps it", 500, R"({"code":"INTERNAL_ERROR","message":"down"})", false},
    };
    for (const bool viaReveal : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (viaReveal ? " (reveal)" : " (question)"));
            review = make();
            joinNow();
            const std::string route = viaReveal ? "/api/v1/review/questions/:position/reveal"
                                                : "/api/v1/review/questions/:position";
            const std::string method = viaReveal ? "POST" : "GET";
            if (c.body.empty())
                service().route(method, route, [status = c.status](const FakeRequest&) {
                    return FakeResponse::text(status, "");
                });
            else
                service().json(method, route, c.status, c.body);
            const auto probe = viaReveal
                                   ? finish(qm::test::TestReviewTest::dropped(review->reveal(11, u"o-1"_s)))
                                   : finish(qm::test::TestReviewTest::dropped(review->question(11)));
            ASSERT_TRUE(probe->failed());
            EXPECT_EQ(probe->errorAs<qm::ReviewEndedException>().has_value(), c.ends) << failureText(probe);
            EXPECT_EQ(box->contains(qm::ReviewService::deviceKey), !c.ends);
            EXPECT_EQ(review->joined().peek().has_value(), !c.ends);
            if (c.ends) {
                // Nothing is asked without a live review.
                service().clearRequests();
                const auto again = finish(qm::test::TestReviewTest::dropped(review->question(1)));
                EXPECT_TRUE(again->errorAs<qm::ReviewEndedException>().has_value());
                EXPECT_TRUE(service().requestsTo("GET", "/api/v1/review/questions/:position").empty());
                EXPECT_STREQ(qm::ReviewEndedException().what(), "ReviewEndedException");
            }
            service().json("GET", "/api/v1/review/questions/:position", 200, kReviewQuestion);
            service().json("POST", "/api/v1/review/questions/:position/reveal", 200, R"({"correct":false})");
        }
    }
}

TEST_F(ReviewServiceTest, ALateQuestionDoesNotMoveANewerReview)
{
    review = make();
    joinNow();
    qm::test::FakeGate lateAnswer;
    service().failNext("GET", "/api/v1/review/questions/:position", qm::test::Failure::held(lateAnswer));
    const auto late = qm::testing::startTask(review->question(5));
    ASSERT_TRUE(lateAnswer.waitForHeld());
    service().json("POST", "/api/v1/review/join", 200,
                   R"({"token":"rt-2","questionCount":4,"expiresAt":"2026-03-02T10:00:00Z"})");
    joinNow();
    lateAnswer.open();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return late->done; }));
    ASSERT_TRUE(late->succeeded()) << failureText(late);
    const auto now = review->device();
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->token, u"rt-2"_s);
    EXPECT_EQ(now->position, 1);

    // And a 404 for the old token does not end the new review.
    service().json("GET", "/api/v1/review/questions/:position", 404,
                   R"({"code":"REVIEW_ENDED","message":"Ended"})");
    qm::test::FakeGate endedAnswer;
    service().failNext("GET", "/api/v1/review/questions/:position", qm::test::Failure::held(endedAnswer));
    const auto gone = qm::testing::startTask(review->question(2));
    ASSERT_TRUE(endedAnswer.waitForHeld());
    service().json("POST", "/api/v1/review/join", 200,
                   R"({"token":"rt-3","expiresAt":"2026-03-02T10:00:00Z"})");
    joinNow();
    endedAnswer.open();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return gone->done; }));
    EXPECT_TRUE(gone->errorAs<qm::ReviewEndedException>().has_value());
    ASSERT_TRUE(review->device().has_value());
    EXPECT_EQ(review->device()->token, u"rt-3"_s);
}

TEST_F(ReviewServiceTest, TheReviewEndsByItselfAtItsExpiry)
{
    review = make();
    joinNow(); // until 09:30, now 09:00
    int endings = 0;
    const qm::Disposer stop = review->joined().subscribe([&](const std::optional<qm::ReviewDevice>& live) {
        if (!live) ++endings;
    });
    clock.advance(29min);
    EXPECT_TRUE(review->joined().peek().has_value());
    EXPECT_EQ(endings, 0);
    clock.advance(1min);
    EXPECT_FALSE(review->joined().peek().has_value());
    EXPECT_EQ(endings, 1);
    EXPECT_FALSE(box->contains(qm::ReviewService::deviceKey));
    EXPECT_EQ(clock.pendingTimers(), 0);
    stop();
}

TEST_F(ReviewServiceTest, AReviewKeptFromAnEarlierRunEndsOnTimeToo)
{
    {
        review = make();
        joinNow();
        review.reset();
    }
    clock.advance(10min);
    review = make();
    ASSERT_TRUE(review->joined().peek().has_value());
    clock.advance(20min);
    EXPECT_FALSE(review->joined().peek().has_value());
    EXPECT_FALSE(box->contains(qm::ReviewService::deviceKey));
}

TEST_F(ReviewServiceTest, TheExpiryIsJudgedOnTheServersTime)
{
    review = make();
    joinNow(); // until 09:30 on the server
    review.reset();

    // The device clock is 40 minutes behind the server: the review is over there.
    auto serverClock = std::make_shared<qm::ServerClock>(&clock);
    serverClock->learn(clock.now().addSecs(40 * 60), clock.now());
    qm::ReviewService::Options options;
    options.serverClock = serverClock;
    review = make(options);
    EXPECT_FALSE(review->device().has_value());
    qm::testing::spinUntil([&] { return !box->contains(qm::ReviewService::deviceKey); }, 2000);
    EXPECT_FALSE(box->contains(qm::ReviewService::deviceKey));

    // A device clock that runs ahead does not end a live review early.
    finish(box->put(qm::ReviewService::deviceKey,
                    QJsonObject{{u"token"_s, u"rt-9"_s}, {u"expiresAt"_s, u"2026-03-02T09:30:00Z"_s}}));
    serverClock->learn(clock.now().addSecs(-40 * 60), clock.now());
    clock.setNow(clock.now().addSecs(35 * 60)); // device 09:35, server 08:55
    EXPECT_TRUE(review->device().has_value());
    clock.advance(34min); // server 09:29
    EXPECT_TRUE(review->joined().peek().has_value());
    clock.advance(1min);
    EXPECT_FALSE(review->joined().peek().has_value());
}

TEST_F(ReviewServiceTest, AResumeLooksAtTheExpiryAgain)
{
    auto source = std::make_shared<qm::ManualAppLifecycleSource>();
    auto lifecycle = registry.put(std::make_shared<qm::AppLifecycleService>(source));
    qm::ReviewService::Options options;
    options.lifecycle = lifecycle;
    review = make(options);
    joinNow();
    // The machine slept: the wall clock jumped, the timer has not fired.
    clock.setNow(clock.now().addSecs(45 * 60));
    EXPECT_TRUE(review->joined().peek().has_value());
    source->post(qm::AppLifecycleEvent::resume);
    EXPECT_FALSE(review->joined().peek().has_value());
    qm::testing::spinUntil([&] { return !box->contains(qm::ReviewService::deviceKey); }, 2000);
    EXPECT_FALSE(box->contains(qm::ReviewService::deviceKey));
}

TEST_F(ReviewServiceTest, LeavingForgetsTheReviewAndARecordOfAnotherShapeIsLeftAlone)
{
    review = make();
    joinNow();
    ASSERT_TRUE(finish(review->leave())->succeeded());
    EXPECT_FALSE(review->device().has_value());
    EXPECT_FALSE(review->joined().peek().has_value());
    EXPECT_FALSE(reopen()->contains(qm::ReviewService::deviceKey));
    EXPECT_EQ(clock.pendingTimers(), 0);

    finish(box->put(qm::ReviewService::deviceKey, QJsonObject{{u"token"_s, u""_s}}));
    EXPECT_FALSE(review->device().has_value());
    EXPECT_TRUE(box->contains(qm::ReviewService::deviceKey));
}

TEST_F(ReviewServiceTest, SignOutLeavesTheJoinedReviewAndAHandOverRemovesIt)
{
    review = make();
    joinNow();
    // The review codes a tutor kept go at sign-out; the shared review stays.
    auto tests =
        std::make_shared<qm::TestService>(api<qm::api::TestsApi>(), client->transport(), boxOpener(), &clock);
    registry.put<qm::SignOutStep>(qm::TestService::signOutStep(tests),
                                  qm::signOutTag(qm::SignOutSlot::ReviewCodes));
    finish(box->put(qm::TestService::reviewCodesKey, QJsonObject{}));
    ASSERT_TRUE(
        finish(qm::runSignOutRows(&registry, qm::userSignOutRows, QLoggingCategory::defaultCategory()))
            ->succeeded());
    EXPECT_TRUE(review->device().has_value());

    // Another account's data goes when an account takes the device over.
    qm::CacheService cache(std::make_shared<qm::MemoryCacheStore>(), *box, &clock);
    const std::shared_ptr<qm::ReviewService> held = review;
    cache.addDeviceClearer([held] { return held->leave(); });
    ASSERT_TRUE(finish(cache.setUserScope(u"demo-staff"_s))->succeeded());
    EXPECT_FALSE(review->device().has_value());
    EXPECT_FALSE(review->joined().peek().has_value());
    EXPECT_FALSE(reopen()->contains(qm::ReviewService::deviceKey));
}

TEST_F(ReviewServiceTest, FiguresComeFromLiveAddressesOrAreAskedForAgain)
{
    review = make();
    joinNow();
    const auto figureOf = [](const std::string& assetId, const std::string& url,
                             std::optional<std::string> expires) {
        qm::api::QuestionFigureDto figure;
        figure.assetId = QString::fromStdString(assetId);
        figure.url = QString::fromStdString(url);
        figure.credit = u"Figure: the class notes"_s;
        if (expires) figure.urlExpiresAt = Instant::parseIso(QString::fromStdString(*expires));
        return figure;
    };
    service().route("GET", "/api/v1/review/assets/:assetId", [this](const FakeRequest& request) {
        return FakeResponse::json(200, R"({"url":")" +
                                           fileUrl("fresh-" + request.pathParam("assetId") + ".png") +
                                           R"(","credit":"Figure: the exam board"})");
    });

    struct Case
    {
        const char* name;
        std::optional<std::string> expires;
        bool asksAgain;
    };
    const std::vector<Case> cases{
        {"an address without an expiry is used as it is", std::nullopt, false},
        {"an address live for long is used", "2026-03-02T10:00:00Z", false},
        {"an expired address is asked for again", "2026-03-02T09:00:00Z", true},
        {"an address about to expire is asked for again", "2026-03-02T09:00:03Z", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        const std::string assetId = "a-" + std::to_string(++n);
        const std::vector<qm::api::QuestionFigureDto> figures{
            figureOf(assetId, fileUrl("old.png"), c.expires)};
        const auto held = finish(review->figure(QString::fromStdString(assetId), figures));
        ASSERT_TRUE(held->succeeded());
        ASSERT_TRUE(held->value->has_value());
        EXPECT_EQ((*held->value)->bytes, kPng);
        EXPECT_FALSE((*held->value)->file.has_value());
        const auto assets = service().requestsTo("GET", "/api/v1/review/assets/:assetId");
        EXPECT_EQ(assets.size(), c.asksAgain ? 1u : 0u);
        if (c.asksAgain) {
            EXPECT_EQ(assets.front().header("X-Review-Token"), "rt-1");
            EXPECT_FALSE(assets.front().hasHeader("Authorization"));
            EXPECT_EQ((*held->value)->credit, u"Figure: the exam board"_s);
        } else {
            EXPECT_EQ((*held->value)->credit, u"Figure: the class notes"_s);
        }
        const auto files = service().requestsTo("GET", "/files/:name");
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files.front().path, c.asksAgain ? "/files/fresh-" + assetId + ".png" : "/files/old.png");
        EXPECT_FALSE(files.front().hasHeader("Authorization"));
        EXPECT_FALSE(files.front().hasHeader("X-Review-Token"));

        // Held in memory from now on, whole for every view that asks (a redraw asks again).
        service().clearRequests();
        for (int ask = 0; ask < 2; ++ask) {
            const auto again = finish(review->figure(QString::fromStdString(assetId), {}));
            ASSERT_TRUE(again->value->has_value());
            EXPECT_EQ((*again->value)->bytes, kPng) << "ask " << ask;
            EXPECT_EQ((*again->value)->credit, (*held->value)->credit) << "ask " << ask;
        }
        EXPECT_EQ(service().requestCount(), 0u);
    }
}

TEST_F(ReviewServiceTest, AFigureThatCannotBeHadIsNoneAndTriedAgainLater)
{
    review = make();
    joinNow();
    qm::api::QuestionFigureDto figure;
    figure.assetId = u"a-1"_s;
    figure.url = QString::fromStdString(fileUrl("empty.png"));
    service().route("GET", "/files/empty.png",
                    [](const FakeRequest&) { return FakeResponse::text(200, "", "image/png"); });
    EXPECT_FALSE(finish(review->figure(u"a-1"_s, {figure}))->value->has_value());
    service().route("GET", "/files/empty.png", [](const FakeRequest&) {
        return FakeResponse::text(200, kPng.toStdString(), "image/png");
    });
    EXPECT_TRUE(finish(review->figure(u"a-1"_s, {figure}))->value->has_value());

    struct Case
    {
        const char* name;
        std::optional<std::string> url;
        std::function<void()> script;
    };
    const std::vector<Case> cases{
        {"the storage refuses", fileUrl("gone.png"),
         [this] { service().json("GET", "/files/gone.png", 403, R"({"code":"FORBIDDEN","message":"no"})"); }},
        {"a local file is never read", std::string("file:///etc/hostname"), [] {}},
        {"plain http is taken only from a local service", std::string("http://figures.example.org/a.png"),
         [] {}},
        {"the assets request fails", std::nullopt,
         [this] {
             service().json("GET", "/api/v1/review/assets/:assetId", 500, R"({"code":"X","message":"down"})");
         }},
        {"the assets answer has no address", std::nullopt,
         [this] { service().json("GET", "/api/v1/review/assets/:assetId", 200, R"({"credit":"c"})"); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        qm::api::QuestionFigureDto entry;
        entry.assetId = QString::fromStdString("b-" + std::to_string(++n));
        if (c.url) entry.url = QString::fromStdString(*c.url);
        const auto held = finish(review->figure(*entry.assetId, {entry}));
        ASSERT_TRUE(held->succeeded());
        EXPECT_FALSE(held->value->has_value());
    }

    // Without a live review there are no figures.
    ASSERT_TRUE(finish(review->leave())->succeeded());
    EXPECT_FALSE(finish(review->figure(u"a-1"_s, {figure}))->value->has_value());
}

TEST_F(ReviewServiceTest, AvailableOnlyOnNoContent)
{
    review = make();
    struct Case
    {
        const char* name;
        std::function<void()> script;
        bool available;
    };
    const std::vector<Case> cases{
        {"204",
         [this] {
             service().route("GET", "/api/v1/review/available",
                             [](const FakeRequest&) { return FakeResponse::noContent(); });
         },
         true},
        {"200", [this] { service().json("GET", "/api/v1/review/available", 200, "{}"); }, false},
        {"404",
         [this] {
             service().json("GET", "/api/v1/review/available", 404, R"({"code":"NOT_FOUND","message":"no"})");
         },
         false},
        {"no answer",
         [this] { service().failNext("GET", "/api/v1/review/available", qm::test::Failure::drop(), 2); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        const auto probe = finish(review->available());
        ASSERT_TRUE(probe->succeeded());
        EXPECT_EQ(*probe->value, c.available);
    }
    EXPECT_FALSE(service().requestsTo("GET", "/api/v1/review/available").back().hasHeader("Authorization"));
}

} // namespace
