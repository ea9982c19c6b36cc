// Date-times at and past the ends of 64-bit microseconds since 1970.
#include "quillmere_api_client/model/question_detail.h"
#include "quillmere_api_client/src/json_codec.h"

#include <gtest/gtest.h>

#include <limits>

namespace qm::api {
namespace {

constexpr qint64 kLatest = std::numeric_limits<qint64>::max();
constexpr qint64 kEarliest = std::numeric_limits<qint64>::min();

TEST(DateTimeRange, TheEndsOfTheRangeRead)
{
    const struct
    {
        const char* text;
        qint64 micros;
    } cases[] = {
        {"+294247-01-10T04:00:54.775807Z", kLatest},
        {"-290308-12-21T19:59:05.224192Z", kEarliest},
        // The wall time is past the range; the zone brings the moment back inside.
        {"+294247-01-10T04:01:54.775807+00:01", kLatest},
        {"+294247-01-11T00:00:54.775807+20:01", kLatest - 60 * 1000000LL},
        {"-290308-12-21T18:59:05.224192-01:00", kEarliest},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Instant::parseIso(QString::fromLatin1(c.text)).micros, c.micros) << c.text;
    EXPECT_EQ(Instant{kLatest}.toIso(), QStringLiteral("+294247-01-10T04:00:54.775807Z"));
    EXPECT_EQ(Instant{kEarliest}.toIso(), QStringLiteral("-290308-12-21T19:59:05.224192Z"));
}

TEST(DateTimeRange, PastTheRangeIsAReadError)
{
    const char* texts[] = {
        "+294247-01-10T04:00:54.775808Z", // one microsecond late
        "+294248-01-01T00:00:00Z",        // the day count alone overflows
        "+999999-12-31T23:59:59.999999Z",
        "+294247-01-10T04:00:54.775807-00:01", // the zone pushes it out
        "-290308-12-21T19:59:05.224191Z",      // one microsecond early
        "-999999-01-01T00:00:00Z",
        "-290308-12-21T19:59:05.224192+00:01",
        "+294248-01-01", // device-local
        "-999999-01-01T00:00",
    };
    for (const char* text : texts) {
        EXPECT_THROW(Instant::parseIso(QString::fromLatin1(text)), JsonFormatError) << text;
        const QByteArray json = QByteArray("{\"id\":\"q\",\"createdAt\":\"") + text + "\"}";
        try {
            (void)fromJson<QuestionDetail>(json);
            ADD_FAILURE() << text << " read";
        } catch (const JsonReadError& e) {
            EXPECT_NE(std::string(e.what()).find("createdAt"), std::string::npos) << e.what();
        }
    }
    // A calendar date with a zone is read through its moment; without one it needs none.
    EXPECT_THROW(Date::parse(u"+294248-01-01T00:00:00Z"), JsonFormatError);
    EXPECT_EQ(Date::parse(u"+294248-01-01"), (Date{294248, 1, 1}));
}

TEST(DateTimeRange, MillisecondsRoundTowardsThePastAtEveryMoment)
{
    const struct
    {
        qint64 micros, millis;
    } cases[] = {
        {0, 0},
        {999, 0},
        {1000, 1},
        {-1, -1},
        {-1000, -1},
        {-1001, -2},
        {kLatest, kLatest / 1000},
        {kEarliest, kEarliest / 1000 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Instant{c.micros}.toMillis(), c.millis) << c.micros;
}

} // namespace
} // namespace qm::api
