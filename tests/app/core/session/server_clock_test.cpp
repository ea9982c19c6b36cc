// The server clock: reading HTTP Date headers and the offset it learns from them.
#include "app/core/session/server_clock.h"

#include "app/core/http/http_hook_chain.h"
#include "app/core/session/server_clock_interceptor.h"

#include "platform/state/clock.h"

#include "fake_send_adapter.h"
#include "http_test_support.h"
#include "qt_printers.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;

namespace {

QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

TEST(ParseHttpDate, ReadsTheFixedDateFormOnly)
{
    struct Case
    {
        const char* text;
        std::optional<QDateTime> expected;
    };
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", utc(1994, 11, 6, 8, 49, 37)},
        {"Tue, 3 Jun 2025 10:00:00 GMT", utc(2025, 6, 3, 10, 0, 0)},
        {"  Tue, 03 Jun 2025 10:00:00 GMT\r\n", utc(2025, 6, 3, 10, 0, 0)},
        {"Thu, 29 Feb 2024 23:59:59 GMT", utc(2024, 2, 29, 23, 59, 59)},
        {"Tue, 03 jun 2025 10:00:00 GMT", std::nullopt}, // month case
        {"Tue, 03 JUN 2025 10:00:00 GMT", std::nullopt},
        {"Tue, 03 Jum 2025 10:00:00 GMT", std::nullopt}, // no such month
        {"2025-06-03T10:00:00Z", std::nullopt},
        {"Tuesday, 03-Jun-25 10:00:00 GMT", std::nullopt}, // the obsolete RFC 850 form
        {"Tue Jun  3 10:00:00 2025", std::nullopt},        // the asctime form
        {"Tue, 03 Jun 2025 10:00:00 UTC", std::nullopt},
        {"Tue, 03 Jun 2025 10:00:00 +0000", std::nullopt},
        {"Tue, 03 Jun 2025 10:00:00", std::nullopt},
        {"Tue, 003 Jun 2025 10:00:00 GMT", std::nullopt},
        {"Tue, 03 Jun 25 10:00:00 GMT", std::nullopt},
        {"Tue, 03 Jun 2025 1:00:00 GMT", std::nullopt},
        {"Tue,  03 Jun 2025 10:00:00 GMT", std::nullopt},
        {"Tue, 03 Jun 2025 10:00:00 GMT trailing", std::nullopt},
        {"Fri, 30 Feb 2024 10:00:00 GMT", std::nullopt}, // impossible date
        {"Tue, 03 Jun 2025 24:00:00 GMT", std::nullopt}, // impossible time
        {"Tue, 03 Jun 2025 23:59:60 GMT", std::nullopt}, // leap second
        {"Tue, 00 Jun 2025 10:00:00 GMT", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm::parseHttpDate(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
    // Digits of other scripts are not digits here.
    EXPECT_EQ(qm::parseHttpDate(QStringLiteral(u"Tue, \u0660\u0663 Jun 2025 10:00:00 GMT")), std::nullopt);
    EXPECT_EQ(qm::parseHttpDate(std::optional<QString>()), std::nullopt);
    EXPECT_EQ(qm::parseHttpDate(std::optional<QString>(QStringLiteral("Sun, 06 Nov 1994 08:49:37 GMT"))),
                                utc(1994, 11, 6, 8, 49, 37));
    const auto parsed = qm::parseHttpDate(QStringLiteral("Sun, 06 Nov 1994 08:49:37 GMT"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->timeSpec(), Qt::UTC);
}

TEST(ServerClock, AppliesTheLearnedOffset)
{
    qm::FakeClock device(utc(2025, 6, 3, 12, 0, 0));
    qm::ServerClock clock(&device);
    EXPECT_EQ(clock.offset(), 0ms);
    EXPECT_EQ(clock.serverNow(), utc(2025, 6, 3, 12, 0, 0));

    EXPECT_EQ(clock.learn(utc(2025, 6, 3, 12, 1, 30), utc(2025, 6, 3, 12, 0, 0)), 90s);
    EXPECT_EQ(clock.onServer(utc(2025, 6, 3, 12, 0, 0)), utc(2025, 6, 3, 12, 1, 30));
    device.advance(10s);
    EXPECT_EQ(clock.serverNow(), utc(2025, 6, 3, 12, 1, 40));

    // Each lesson replaces the offset; `at` defaults to the device's present time.
    EXPECT_EQ(clock.learn(utc(2025, 6, 3, 11, 0, 10)), -1h);
    EXPECT_EQ(clock.offset(), -1h);
}

TEST(ServerClock, LearnsFromDateHeadersAndIgnoresOtherForms)
{
    // The device clock runs 5 minutes fast.
    qm::FakeClock device(utc(2025, 6, 3, 10, 5, 0).addMSecs(400));
    qm::ServerClock clock(&device);
    const auto learned = clock.learnFromDateHeader("Tue, 03 Jun 2025 10:00:00 GMT");
    ASSERT_TRUE(learned);
    EXPECT_EQ(*learned, -(5min + 400ms));
    EXPECT_EQ(clock.offset(), -(5min + 400ms));

    for (const QByteArray& header :
         {QByteArray(), QByteArray("2025-06-03T10:00:00Z"), QByteArray("Tue, 03 jun 2025 10:00:00 GMT"),
          QByteArray("Tue, 03 Jun 2025 10:00:00 G\xc3\x89T")}) {
        EXPECT_EQ(clock.learnFromDateHeader(header), std::nullopt) << header.toStdString();
        EXPECT_EQ(clock.offset(), -(5min + 400ms)) << "left unchanged";
    }
}

TEST(ServerClockInterceptor, TeachesFromTheAnswersDateHeaderAndPassesTheAnswerOn)
{
    qm::FakeClock device(utc(2025, 6, 3, 10, 0, 0));
    auto serverClock = std::make_shared<qm::ServerClock>(&device);
    auto adapter = std::make_shared<qm::testing::FakeSendAdapter>();
    qm::HttpHookChain chain(adapter);
    chain.addHook(std::make_shared<qm::ServerClockInterceptor>(serverClock));

    int status = 200;
    QByteArray date = "Tue, 03 Jun 2025 10:02:00 GMT";
    adapter->setHandler([&](const qm::api::ApiRequest&) {
        auto answer = qm::testing::FakeSendAdapter::answer(status, R"({"ok":true})");
        answer.headers.append({"date", date}); // header names in any case
        return answer;
    });
    qm::api::ApiRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/api/v1/health");

    auto answered = qm::testing::finish(chain.send(request));
    ASSERT_TRUE(answered->succeeded());
    EXPECT_EQ(answered->value->body, QByteArray(R"({"ok":true})"));
    EXPECT_EQ(serverClock->offset(), 2min);

    // An unreadable date and a failure teach nothing.
    date = "yesterday";
    EXPECT_TRUE(qm::testing::finish(chain.send(request))->succeeded());
    EXPECT_EQ(serverClock->offset(), 2min);
    status = 503;
    date = "Tue, 03 Jun 2025 09:00:00 GMT";
    EXPECT_TRUE(qm::testing::finish(chain.send(request))->failed());
    EXPECT_EQ(serverClock->offset(), 2min);
}

} // namespace
