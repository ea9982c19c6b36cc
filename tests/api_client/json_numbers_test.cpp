// Numbers of the wire: every text reads as the correctly rounded value or as a read error, under
// any key of any answer; integers stay apart from fractions.
#include "quillmere_api_client/model/error_response.h"
#include "quillmere_api_client/model/token_pair.h"
#include "quillmere_api_client/src/json_codec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace qm::api {
namespace {

QByteArray repeat(char c, int n) { return QByteArray(n, c); }

std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

struct DoubleCase
{
    std::string name;
    QByteArray text;
    double expected;
};

std::vector<DoubleCase> hardDoubles()
{
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double max = std::numeric_limits<double>::max();
    return {
        {"0. + 348 zeros + 1", "0." + repeat('0', 348) + "1", 0.0},
        {"0. + 330 zeros + 1", "0." + repeat('0', 330) + "1", 0.0},
        {"0. + 5000 zeros + 1", "0." + repeat('0', 5000) + "1", 0.0},
        {"0e40", "0e40", 0.0},
        {"0e400", "0e400", 0.0},
        {"-0e400", "-0e400", -0.0},
        {"0.001e310", "0.001e310", 1e307},
        {"1 + 400 zeros, e-400", "1" + repeat('0', 400) + "e-400", 1.0},
        {"an integer of 309 digits below the largest double", "17976931348623157" + repeat('0', 292), max},
        {"2^53 - 1", "9007199254740991.0", 9007199254740991.0},
        {"2^53 + 1 ties to even", "9007199254740993.0", 9007199254740992.0},
        {"just above the tie", "9007199254740993.00000000000000000001", 9007199254740994.0},
        {"2^53 + 1 integer", "9007199254740993", 9007199254740992.0},
        {"smallest subnormal", "4.9406564584124654e-324", tiny},
        {"half the smallest subnormal rounds up", "2.4703282292062328e-324", tiny},
        {"just below that rounds to zero", "2.4703282292062327e-324", 0.0},
        {"largest subnormal", "2.2250738585072011e-308",
         std::bit_cast<double>(std::uint64_t{0x000fffffffffffff})},
        {"smallest normal", "2.2250738585072012e-308", std::numeric_limits<double>::min()},
        {"1e-400", "1e-400", 0.0},
        {"-1e-400", "-1e-400", -0.0},
        {"largest double", "1.7976931348623157e308", max},
        {"rounds down to the largest double", "1.7976931348623158e308", max},
        {"400 digits of 1/9", "0." + repeat('1', 400), 1.0 / 9.0},
        {"800 digits of 1/3", "0." + repeat('3', 800), 1.0 / 3.0},
        {"-0.0", "-0.0", -0.0},
        {"exponent forms", "12.5E-1", 1.25},
        {"explicit plus", "1e+2", 100.0},
        {"beyond 64-bit integers", "123456789012345678901234567890", 1.2345678901234568e29},
        {"largest unsigned 64-bit", "18446744073709551615", 18446744073709551615.0},
    };
}

TEST(JsonNumbers, HardTextsReadAsTheCorrectlyRoundedDouble)
{
    for (const auto& c : hardDoubles()) {
        EXPECT_EQ(bits(fromJson<double>(c.text)), bits(c.expected)) << c.name;
        EXPECT_EQ(bits(fromJson<Number>(c.text).toDouble()), bits(c.expected)) << c.name;
        // The same text inside an error body, as a known key's value and under an unknown key.
        const ErrorResponse e = fromJson<ErrorResponse>(
            "{\"zzz\":" + c.text + ",\"code\":\"X\",\"details\":{\"n\":" + c.text + "}}");
        EXPECT_EQ(e.code, QStringLiteral("X")) << c.name;
        ASSERT_TRUE(e.details && e.details->count(QStringLiteral("n"))) << c.name;
        EXPECT_EQ(bits(e.details->at(QStringLiteral("n"))->value().GetDouble()), bits(c.expected)) << c.name;
    }
}

TEST(JsonNumbers, BeyondTheDoubleRangeIsAReadError)
{
    const QByteArray texts[] = {"1e309",
                                "-1e309",
                                "1.7976931348623159e308",
                                "1" + repeat('0', 310),
                                "0.1e310",
                                "1e99999999999999999999",
                                "1" + repeat('0', 400) + ".5"};
    for (const QByteArray& text : texts) {
        EXPECT_THROW(fromJson<double>(text), JsonFormatError) << text.left(40).constData();
        EXPECT_THROW(fromJson<ErrorResponse>("{\"zzz\":[" + text + "]}"), JsonFormatError)
            << text.left(40).constData();
        EXPECT_THROW(JsonValue::parse(QByteArray("{\"n\":" + text + "}")), JsonFormatError)
            << text.left(40).constData();
    }
}

TEST(JsonNumbers, IntegerMembersTakeExactIntegersAndRejectEverythingElse)
{
    struct Case
    {
        QByteArray text;
        std::optional<qint64> value; // nullopt: the read fails
        const char* message;         // part of the failure's text
    };
    const Case cases[] = {
        {"9007199254740993", 9007199254740993LL, nullptr},
        {"9223372036854775807", std::numeric_limits<qint64>::max(), nullptr},
        {"-9223372036854775808", std::numeric_limits<qint64>::min(), nullptr},
        {"-0", 0, nullptr},
        {"9223372036854775808", std::nullopt, "out of range"},
        {"-9223372036854775809", std::nullopt, "out of range"},
        {"123456789012345678901234567890", std::nullopt, "out of range"},
        {"3.5", std::nullopt, "expected an integer"},
        {"1.0", std::nullopt, "expected an integer"},
        {"1e2", std::nullopt, "expected an integer"},
        {"-0.0", std::nullopt, "expected an integer"},
        {"0e400", std::nullopt, "expected an integer"},
    };
    for (const auto& c : cases) {
        const QByteArray json = "{\"expiresIn\":" + c.text + "}";
        if (c.value) {
            EXPECT_EQ(fromJson<TokenPair>(json).expiresIn, c.value) << c.text.constData();
            const Number n = fromJson<Number>(c.text);
            EXPECT_TRUE(n.isInteger()) << c.text.constData();
            EXPECT_EQ(n.toInteger(), *c.value) << c.text.constData();
            continue;
        }
        try {
            (void)fromJson<TokenPair>(json);
            ADD_FAILURE() << c.text.constData() << " read";
        } catch (const JsonReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.text.constData() << ": " << e.what();
        }
    }
    EXPECT_FALSE(fromJson<Number>(QByteArray("1e2")).isInteger());
}

// Random doubles of every magnitude, written by the client's writer and as 17 digits: both texts
// read back to the same bits.
TEST(JsonNumbers, EveryWrittenDoubleReadsBackExactly)
{
    std::mt19937_64 random(20240305);
    std::vector<double> values = {std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  0.1,
                                  1.0 / 3.0,
                                  5e-324,
                                  1e-310};
    while (values.size() < 20000) {
        const double d = std::bit_cast<double>(random());
        if (std::isfinite(d)) values.push_back(d);
    }
    for (const double d : values) {
        ASSERT_EQ(bits(fromJson<double>(toJson(d))), bits(d)) << toJson(d).constData();
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", d);
        ASSERT_EQ(bits(fromJson<double>(QByteArray(text))), bits(d)) << text;
    }
}

} // namespace
} // namespace qm::api
