// The flash service: today and the summary (404 means none, other failures keep the state),
// the request shapes of the starts, the session checks, topic states page by page, the choices
// kept on the device across a restart, the topic-test origin's stored form, and sign-out.
#include "app/core/flash/flash_service.h"
#include "app/core/organisation/service_answers.h"
#include "box_settle.h"
#include "qt_printers.h"
#include "task_probe.h"

#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/fake_transport.h"

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using qm::FlashService;
using qm::TopicTestOrigin;
using qm::api::ApiException;
using qm::api::ApiExceptionKind;
using qm::api::ApiRequest;
using qm::api::RawResponse;
using qm::testing::spinUntil;
using qm::testing::watch;

RawResponse ok(const QByteArray& body)
{
    RawResponse raw;
    raw.statusCode = 200;
    raw.body = body;
    return raw;
}

// Answers by path (query left out); a status above 299 fails like the HTTP client does.
class FlashFake
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        bool drop = false; // a connection failure
    };
    std::map<QString, std::function<Answer(const ApiRequest&)>> routes;
    std::shared_ptr<qm::api::FakeTransport> transport = std::make_shared<qm::api::FakeTransport>();

    FlashFake()
    {
        transport->setHandler([this](const ApiRequest& request) -> RawResponse {
            const auto found = routes.find(request.path);
            if (found == routes.end()) throwStatus(request, 404);
            const Answer answer = found->second(request);
            if (answer.drop)
                throw ApiException(ApiExceptionKind::ConnectionError, request, QStringLiteral("down"));
            if (answer.status > 299) throwStatus(request, answer.status);
            return ok(answer.body);
        });
    }
    void json(const QString& path, const QByteArray& body, int status = 200)
    {
        routes[path] = [body, status](const ApiRequest&) { return Answer{status, body}; };
    }
    const QList<ApiRequest>& requests() const { return transport->requests(); }
    QJsonObject lastBody() const
    {
        return QJsonDocument::fromJson(requests().last().body.value_or(QByteArray())).object();
    }
    QString lastQuery(const QString& key) const
    {
        for (const auto& [k, v] : requests().last().query)
            if (k == key) return v;
        return {};
    }

private:
    [[noreturn]] static void throwStatus(const ApiRequest& request, int status)
    {
        RawResponse raw;
        raw.statusCode = status;
        throw ApiException(ApiExceptionKind::BadResponse, request, QStringLiteral("status"), raw);
    }
};

// Holds answers to one path back for a short while, so that something can happen meanwhile.
class SlowTransport : public qm::api::Transport
{
public:
    explicit SlowTransport(std::shared_ptr<qm::api::FakeTransport> inner) : _inner(std::move(inner)) {}
    QString slowPath;
    QCoro::Task<RawResponse> send(ApiRequest request) override
    {
        if (request.path == slowPath) co_await QCoro::sleepFor(std::chrono::milliseconds(30));
        auto sent = _inner->send(std::move(request));
        co_return co_await std::move(sent);
    }

private:
    std::shared_ptr<qm::api::FakeTransport> _inner;
};

template <class T>
std::shared_ptr<qm::testing::TaskProbe<T>> runFlash(QCoro::Task<T> task)
{
    auto probe = watch(std::move(task));
    spinUntil([probe] { return probe->done; });
    return probe;
}

class FlashServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { open(); }
    void TearDown() override { qm::testing::settleBox(*box); }

    // (Re)opens the box and a fresh service over it, as a restart does.
    void open()
    {
        if (box) qm::testing::settleBox(*box);
        flash.reset();
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
        flash = std::make_shared<FlashService>(std::make_shared<qm::api::FlashApi>(slow), *box);
    }

    QTemporaryDir folder;
    FlashFake fake;
    std::shared_ptr<SlowTransport> slow = std::make_shared<SlowTransport>(fake.transport);
    std::unique_ptr<qm::KeyValueBox> box;
    std::shared_ptr<FlashService> flash;
};

const QString kToday = QStringLiteral("/api/v1/flash/today");
const QString kSummary = QStringLiteral("/api/v1/flash/summary");

TEST_F(FlashServiceTest, TodayAndSummaryAreStoredAndA404MeansNone)
{
    fake.json(kToday, R"({"subjects":3,"done":1})");
    fake.json(kSummary, R"({"streakDays":4})");
    auto today = runFlash(flash->refreshToday());
    ASSERT_TRUE(today->succeeded());
    ASSERT_TRUE(today->value->has_value());
    EXPECT_EQ((*today->value)->subjects, 3);
    EXPECT_EQ(flash->today.peek()->done, 1);
    EXPECT_EQ(fake.lastQuery(QStringLiteral("page")), QStringLiteral("0"));
    EXPECT_EQ(fake.lastQuery(QStringLiteral("size")), QStringLiteral("50"));
    ASSERT_TRUE(runFlash(flash->refreshSummary())->succeeded());
    EXPECT_EQ(flash->summary.peek()->streakDays, 4);

    fake.json(kToday, "", 404);
    fake.json(kSummary, "", 404);
    auto gone = runFlash(flash->refreshToday());
    ASSERT_TRUE(gone->succeeded());
    EXPECT_FALSE(gone->value->has_value());
    EXPECT_FALSE(flash->today.peek().has_value());
    ASSERT_TRUE(runFlash(flash->refreshSummary())->succeeded());
    EXPECT_FALSE(flash->summary.peek().has_value());
}

TEST_F(FlashServiceTest, OtherFailuresPassOnAndKeepTheState)
{
    fake.json(kToday, R"({"subjects":2})");
    ASSERT_TRUE(runFlash(flash->refreshToday())->succeeded());
    for (const bool drop : {true, false}) {
        fake.routes[kToday] = [drop](const ApiRequest&) { return FlashFake::Answer{500, {}, drop}; };
        auto failed = runFlash(flash->refreshToday());
        ASSERT_TRUE(failed->failed());
        EXPECT_TRUE(failed->errorAs<ApiException>().has_value());
        ASSERT_TRUE(flash->today.peek().has_value()) << drop;
        EXPECT_EQ(flash->today.peek()->subjects, 2);
    }
}

TEST_F(FlashServiceTest, StartsSendTheirRequestsAndNeedBothIds)
{
    const QByteArray session = R"({"testId":"t1","attemptId":"a1","sourceMode":"TAUGHT"})";
    fake.json(QStringLiteral("/api/v1/flash/sessions"), session);
    fake.json(QStringLiteral("/api/v1/flash/custom"), session);
    fake.json(QStringLiteral("/api/v1/flash/recommended"), session);

    auto started =
        runFlash(flash->start(QStringLiteral("s1"), QStringLiteral("c1"), QStringLiteral("TAUGHT")));
    ASSERT_TRUE(started->succeeded());
    EXPECT_EQ(started->value->attemptId, QStringLiteral("a1"));
    EXPECT_EQ(fake.lastBody(),
              QJsonDocument::fromJson(R"({"spaceId":"s1","courseId":"c1","count":5,"sourceMode":"TAUGHT"})")
                  .object());
    ASSERT_TRUE(runFlash(flash->start(QString(), QString()))->succeeded());
    EXPECT_EQ(fake.lastBody(), QJsonDocument::fromJson(R"({"count":5})").object());

    ASSERT_TRUE(runFlash(flash->startCustom(QStringLiteral("s1"), QStringLiteral("c1"), {}, std::nullopt,
                                                                                 QStringLiteral("HARD"), 8))
                                                ->succeeded());
    EXPECT_FALSE(fake.lastBody().contains(QStringLiteral("topicIds")));
    EXPECT_EQ(fake.lastBody().value(QStringLiteral("difficulty")).toString(), QStringLiteral("HARD"));
    EXPECT_EQ(fake.lastBody().value(QStringLiteral("count")).toInt(), 8);
    ASSERT_TRUE(runFlash(flash->startCustom(QStringLiteral("s1"), QStringLiteral("c1"), {QStringLiteral("m1")},
                                                           QStringLiteral("st1"), QStringLiteral("ANY"), 10))
                                                              ->succeeded());
    EXPECT_EQ(fake.lastBody().value(QStringLiteral("topicIds")).toArray(), QJsonArray{QStringLiteral("m1")});
    EXPECT_EQ(fake.lastBody().value(QStringLiteral("subtopicId")).toString(), QStringLiteral("st1"));

    ASSERT_TRUE(runFlash(flash->startRecommended(QStringLiteral("s1"), QStringLiteral("c1")))->succeeded());
    EXPECT_EQ(fake.lastBody(), QJsonDocument::fromJson(R"({"spaceId":"s1","courseId":"c1"})").object());

    for (const QByteArray& body :
         {QByteArray(R"({"testId":"t1"})"), QByteArray(R"({"attemptId":"a1"})"), QByteArray()}) {
        fake.json(QStringLiteral("/api/v1/flash/recommended"), body);
        auto refused = runFlash(flash->startRecommended(QStringLiteral("s1"), QStringLiteral("c1")));
        ASSERT_TRUE(refused->failed()) << body.constData();
        const auto error = refused->errorAs<qm::ServiceStateError>();
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->message(), FlashService::noSessionMessage);
    }
}

TEST_F(FlashServiceTest, ATopicTestSittingNeedsItsIds)
{
    const QString path = QStringLiteral("/api/v1/flash/topic-tests/tt1/start");
    fake.json(path, R"({"id":"a9","testId":"t9"})");
    auto sitting = runFlash(flash->startTopicTest(QStringLiteral("tt1")));
    ASSERT_TRUE(sitting->succeeded());
    EXPECT_EQ(sitting->value->testId, QStringLiteral("t9"));
    EXPECT_EQ(fake.requests().last().method, QByteArray("POST"));
    fake.json(path, R"({"id":"a9"})");
    auto refused = runFlash(flash->startTopicTest(QStringLiteral("tt1")));
    ASSERT_TRUE(refused->failed());
    EXPECT_EQ(refused->errorAs<qm::ServiceStateError>()->message(), FlashService::noSittingMessage);
}

TEST_F(FlashServiceTest, TopicStateIsLookedForPageByPageUpToTenPages)
{
    struct Case
    {
        const char* name;
        int totalPages;
        int topicOnPage; // -1: on none
        int pagesRead;
        bool found;
    };
    const Case cases[] = {
        {"on page 2 of 4", 4, 2, 3, true},
        {"on none of 25", 25, -1, 10, false},
        {"on none of an answer without a page count", 0, -1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.transport->clear();
        fake.routes[QStringLiteral("/api/v1/flash/topic-states")] = [c](const ApiRequest& request) {
            int page = 0;
            for (const auto& [k, v] : request.query)
                if (k == QLatin1String("page")) page = v.toInt();
            QJsonObject state{{QStringLiteral("topicId"), page == c.topicOnPage
                                              ? QStringLiteral("m7") : QStringLiteral("other")},
                                              {QStringLiteral("state"), QStringLiteral("READY")}};
            QJsonObject body{{QStringLiteral("items"), QJsonArray{state}}};
            if (c.totalPages > 0) body.insert(QStringLiteral("totalPages"), c.totalPages);
            return FlashFake::Answer{200, QJsonDocument(body).toJson()};
        };
        auto found =
            runFlash(flash->topicState(QStringLiteral("s1"), QStringLiteral("c1"), QStringLiteral("m7")));
        ASSERT_TRUE(found->succeeded());
        EXPECT_EQ(found->value->has_value(), c.found);
        EXPECT_EQ(fake.requests().size(), c.pagesRead);
    }
}

TEST_F(FlashServiceTest, ChoicesAreKeptAcrossARestart)
{
    const QString s = QStringLiteral("s1"), c = QStringLiteral("c1");
    EXPECT_EQ(flash->sourceModeFor(s, c), QStringLiteral("BLEND"));
    EXPECT_FALSE(flash->topicFor(s, c).has_value());
    ASSERT_TRUE(runFlash(flash->rememberSourceMode(s, c, QStringLiteral("PAST_PAPER")))->succeeded());
    ASSERT_TRUE(runFlash(flash->rememberTopic(s, c, QStringLiteral("m3")))->succeeded());
    EXPECT_EQ(box->get(QStringLiteral("flash_topic_s1/c1")).toString(), QStringLiteral("m3"));
    EXPECT_EQ(box->get(QStringLiteral("flash_source_mode_s1/c1")).toString(), QStringLiteral("PAST_PAPER"));
    open();
    EXPECT_EQ(flash->topicFor(s, c), QStringLiteral("m3"));
    EXPECT_EQ(flash->sourceModeFor(s, c), QStringLiteral("PAST_PAPER"));

    // Forgetting the topic holds in this run and after a restart.
    ASSERT_TRUE(runFlash(flash->rememberTopic(s, c, std::nullopt))->succeeded());
    EXPECT_FALSE(flash->topicFor(s, c).has_value());
    EXPECT_FALSE(box->contains(QStringLiteral("flash_topic_s1/c1")));
    open();
    EXPECT_FALSE(flash->topicFor(s, c).has_value());
}

TEST_F(FlashServiceTest, TopicTestOriginIsStoredInFiveParts)
{
    TopicTestOrigin origin{QStringLiteral("s1"), QStringLiteral("c1"), QStringLiteral("m1"), QStringLiteral("Fractions"), std::nullopt};
    ASSERT_TRUE(runFlash(flash->rememberTopicTest(QStringLiteral("t1"), origin))->succeeded());
    EXPECT_EQ(box->get(QStringLiteral("flash_topic_test_t1")).toString(), QStringLiteral("s1\x1F" "c1\x1F" "m1\x1F" "Fractions\x1F"));
    open();
    const auto back = flash->topicTestFor(QStringLiteral("t1"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, origin);
    EXPECT_FALSE(back->subjectName.has_value());

    origin.subjectName = QStringLiteral("Mathematics");
    EXPECT_EQ(TopicTestOrigin::decode(origin.encoded()), origin);

    // Stored texts of another shape read as no origin.
    for (const QString& stored : {QStringLiteral("s1\x1F" "c1\x1F" "m1\x1F" "Fractions"),
                                                 QStringLiteral("a\x1F" "b\x1F" "c\x1F" "d\x1F" "e\x1F" "f"),
                                                                QString()}) {
        ASSERT_TRUE(runFlash(box->put(QStringLiteral("flash_topic_test_t2"), stored))->succeeded());
        open();
        EXPECT_FALSE(flash->topicTestFor(QStringLiteral("t2")).has_value()) << stored.toStdString();
    }
    ASSERT_TRUE(runFlash(box->put(QStringLiteral("flash_topic_test_t3"), 42))->succeeded());
    EXPECT_FALSE(flash->topicTestFor(QStringLiteral("t3")).has_value());
}

TEST_F(FlashServiceTest, SignOutForgetsTheSessionAndALateRefreshStoresNothing)
{
    fake.json(kToday, R"({"subjects":3})");
    fake.json(kSummary, R"({"streakDays":9})");
    ASSERT_TRUE(runFlash(flash->refreshToday())->succeeded());
    ASSERT_TRUE(runFlash(flash->refreshSummary())->succeeded());
    ASSERT_TRUE(
        runFlash(flash->rememberSourceMode(
                     QStringLiteral("s1"), QStringLiteral("c1"), QStringLiteral("TAUGHT")))->succeeded());

    // A refresh under way when the account signs out.
    slow->slowPath = kSummary;
    auto late = watch(flash->refreshSummary());
    ASSERT_FALSE(late->done);
    auto step = FlashService::signOutStep(flash);
    auto signedOut = runFlash(step->run(std::nullopt));
    ASSERT_TRUE(signedOut->succeeded());
    spinUntil([late] { return late->done; });
    ASSERT_TRUE(late->succeeded());
    EXPECT_EQ((*late->value)->streakDays, 9); // its caller still gets the answer
    EXPECT_FALSE(flash->today.peek().has_value());
    EXPECT_FALSE(flash->summary.peek().has_value());
    // The device's choice stays on disk for the next read.
    EXPECT_EQ(flash->sourceModeFor(QStringLiteral("s1"), QStringLiteral("c1")), QStringLiteral("TAUGHT"));

    // A step of a service that is gone does nothing.
    auto orphan = FlashService::signOutStep(std::weak_ptr<FlashService>());
    EXPECT_TRUE(runFlash(orphan->run(std::nullopt))->succeeded());
}

TEST_F(FlashServiceTest, ReminderAndTaughtCallsUseTheirPaths)
{
    fake.json(QStringLiteral("/api/v1/flash/reminder"), R"({"reminderEnabled":true,"reminderTime":"18:30"})");
    auto reminder = runFlash(flash->setReminder(true, QStringLiteral("18:30")));
    ASSERT_TRUE(reminder->succeeded());
    EXPECT_EQ(fake.requests().last().method, QByteArray("PUT"));
    EXPECT_EQ(fake.lastBody(), QJsonDocument::fromJson(R"({"enabled":true,"time":"18:30"})").object());
    EXPECT_EQ(flash->summary.peek()->reminderTime, QStringLiteral("18:30"));

    fake.json(QStringLiteral("/api/v1/flash/taught/s1/all-topics"), R"({"allTopics":true})");
    ASSERT_TRUE(runFlash(flash->setAllTopics(QStringLiteral("s1"), true))->succeeded());
    EXPECT_EQ(fake.requests().last().method, QByteArray("PUT"));
    ASSERT_TRUE(runFlash(flash->setAllTopics(QStringLiteral("s1"), false))->succeeded());
    EXPECT_EQ(fake.requests().last().method, QByteArray("DELETE"));

    fake.json(QStringLiteral("/api/v1/flash/taught/s1/nodes/MODULE/m1"), R"({"taught":true})");
    ASSERT_TRUE(
        runFlash(flash->untickTaught(
                     QStringLiteral("s1"), QStringLiteral("MODULE"), QStringLiteral("m1")))->succeeded());
    EXPECT_EQ(fake.requests().last().method, QByteArray("DELETE"));

    // A model answer without a body fails.
    fake.json(QStringLiteral("/api/v1/flash/taught/s1"), "");
    EXPECT_TRUE(runFlash(flash->taughtOutline(QStringLiteral("s1")))->failed());

    fake.json(QStringLiteral("/api/v1/flash/courses"),
                             R"({"items":[{"courseId":"c1","title":"Biology"}],"totalPages":1})");
    auto courses = runFlash(flash->courses());
    ASSERT_TRUE(courses->succeeded());
    ASSERT_EQ(courses->value->size(), 1u);
    EXPECT_EQ(fake.lastQuery(QStringLiteral("size")), QStringLiteral("100"));
}

} // namespace
