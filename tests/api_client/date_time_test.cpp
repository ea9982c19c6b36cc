// Date-times (Instant) and calendar days (Date): the written forms and the reading grammar.
#include "quillmere_api_client/model/asset_download_response.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/date.h"
#include "quillmere_api_client/src/instant.h"
#include "quillmere_api_client/src/json_codec.h"

#include "qt_printers.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qm::api {
namespace {

// The UTC moment of a local wall time, as the device's zone sees it.
qint64 localMicros(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime).toMSecsSinceEpoch() * 1000;
}

TEST(InstantWrite, ThreeFractionDigitsAndSixOnlyForMicroseconds)
{
    struct Case
    {
        Instant instant;
        const char* iso;
    };
    const Case cases[] = {
        {Instant::fromCivil(2024, 3, 5, 14, 7, 9, 120000), "2024-03-05T14:07:09.120Z"},
        {Instant::fromCivil(2024, 3, 5, 14, 7, 9, 120005), "2024-03-05T14:07:09.120005Z"},
        {Instant::fromCivil(2024, 3, 5), "2024-03-05T00:00:00.000Z"},
        {Instant::fromCivil(1969, 12, 31, 23, 59, 59, 999000), "1969-12-31T23:59:59.999Z"},
        {Instant::fromCivil(987, 1, 2, 3, 4, 5), "0987-01-02T03:04:05.000Z"},
        {Instant::fromMicros(0), "1970-01-01T00:00:00.000Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.instant.toIso(), QLatin1String(c.iso));
        EXPECT_EQ(toJson(c.instant), QByteArray("\"") + c.iso + "\"");
        EXPECT_EQ(Instant::parseIso(QString::fromLatin1(c.iso)), c.instant) << c.iso;
    }
    EXPECT_EQ(Instant::fromCivil(2024, 3, 1, 8, 5).toTextForm(), QStringLiteral("2024-03-01 08:05:00.000Z"));
}

TEST(InstantRead, TheGrammarWithZones)
{
    const qint64 nine = Instant::fromCivil(2024, 3, 5, 9, 0).micros;
    struct Case
    {
        const char* text;
        qint64 micros;
    };
    const Case cases[] = {
        {"2024-03-05T10:00:00+01:00", nine},
        {"2024-03-05T10:00+01:00", nine},
        {"2024-03-05T10+01", nine},
        {"20240305T100000+0100", nine},
        {"2024-03-05 09:00:00Z", nine},
        {"2024-03-05T09:00:00z", nine},
        {"2024-03-05T09:00:00 Z", nine},
        {"2024-03-05T04:00:00-05:00", nine},
        {"2024-03-05T09:00:00.5Z", nine + 500000},
        {"2024-03-05T09:00:00,25Z", nine + 250000},
        {"2024-03-05T09:00:00.1234567Z", nine + 123456},
        {"+002024-03-05T09:00:00Z", nine},
        {"2024-03-05T23:30:00-05:00", Instant::fromCivil(2024, 3, 6, 4, 30).micros},
        // The last of each field's range.
        {"2024-02-29T00:00:00Z", Instant::fromCivil(2024, 2, 29).micros},
        {"2000-02-29T00:00:00Z", Instant::fromCivil(2000, 2, 29).micros},
        {"0000-02-29T00:00:00Z", Instant::fromCivil(0, 2, 29).micros},
        {"2024-12-31T23:59:59.999999Z", Instant::fromCivil(2024, 12, 31, 23, 59, 59, 999999).micros},
        {"2024-03-05T23:59:59+23:59", Instant::fromCivil(2024, 3, 5, 0, 0, 59).micros},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Instant::parseIso(QString::fromLatin1(c.text)).micros, c.micros) << c.text;
}

TEST(InstantRead, WithoutAZoneIsDeviceLocalTime)
{
    EXPECT_EQ(Instant::parseIso(u"2024-03-05T10:00:00").micros, localMicros(2024, 3, 5, 10));
    EXPECT_EQ(Instant::parseIso(u"2024-03-05").micros, localMicros(2024, 3, 5));
    EXPECT_EQ(Instant::parseIso(u"2024-03-05T10:00:00.250").micros, localMicros(2024, 3, 5, 10) + 250000);
}

TEST(InstantRead, TextsOutsideTheGrammarFail)
{
    for (const char* text : {"", "05/03/2024", "2024-3-5", "2024-03-05T", "2024-03-05T1", "2024-03-05T10:0",
                             "2024-03-05T10:00:00.Z", "2024-03-05Z", "2024-03-05T10:00:00+1",
                             "2024-03-05T10:00:00 ", "2024-03-05T10:00:00+01:00x", "x2024-03-05"})
        EXPECT_THROW(Instant::parseIso(QString::fromLatin1(text)), JsonFormatError) << text;
    // Texts that match the grammar but name no real moment; none may roll into another day.
    for (const char* text :
         {"2024-13-05T00:00:00Z", "2024-00-05T00:00:00Z", "20241305T000000Z", "2024-03-00T00:00:00Z",
          "2024-04-31T00:00:00Z", "2023-02-29T00:00:00Z", "1900-02-29T00:00:00Z", "2024-02-30",
          "2024-03-05T24:00:00Z", "2024-03-05T23:60:00Z", "2024-03-05T23:59:60Z", "2024-03-05T10:00:00+24:00",
          "2024-03-05T10:00:00-01:60", "+002024-13-05T00:00:00Z"}) {
        EXPECT_THROW(Instant::parseIso(QString::fromLatin1(text)), JsonFormatError) << text;
        EXPECT_THROW(Date::parse(QString::fromLatin1(text)), JsonFormatError) << text;
    }
    // Through a model: a bad text and a non-text both fail the read.
    EXPECT_THROW(fromJson<AssetDownloadResponse>(QByteArray(R"({"expiresAt":"soon"})")), JsonReadError);
    EXPECT_THROW(fromJson<AssetDownloadResponse>(QByteArray(R"({"expiresAt":1709629629})")), JsonReadError);
}

TEST(DateForms, WrittenAndRead)
{
    EXPECT_EQ(Date({2024, 3, 5}).toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(Date({987, 12, 1}).toString(), QStringLiteral("987-12-01"));
    EXPECT_EQ(toJson(Date{2024, 2, 30}), QByteArray(R"("2024-02-30")"));
    struct Case
    {
        const char* text;
        Date date;
    };
    const Case cases[] = {
        {"2024-03-05", {2024, 3, 5}},
        {"2024-03-05T23:30:00Z", {2024, 3, 5}},
        {"2024-03-05T23:30:00-05:00", {2024, 3, 6}},
        {"2024-03-05T23:30:00", {2024, 3, 5}},
        {"20240305", {2024, 3, 5}},
        // A year below 1000 reads as written, padded or not.
        {"987-12-01", {987, 12, 1}},
        {"0987-12-01", {987, 12, 1}},
        {"5-03-01", {5, 3, 1}},
        {"-5-03-01", {-5, 3, 1}},
        {"996-02-29", {996, 2, 29}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Date::parse(QString::fromLatin1(c.text)), c.date) << c.text;
    // What the client writes, it reads back.
    for (const Date written : {Date{987, 12, 1}, Date{42, 1, 9}, Date{-5, 3, 1}, Date{2024, 3, 5}})
        EXPECT_EQ(fromJson<Date>(toJson(written)), written) << written.toString().toStdString();
    for (const char* text : {"05/03/2024", "987-13-01", "987-02-29", "987-1-01", "987-12-1", "987-12-01x",
                             "987-12-01T00:00:00Z", "98712-01", "-987-12", "--5-03-01", "+5-03-01"})
        EXPECT_THROW(Date::parse(QString::fromLatin1(text)), JsonFormatError) << text;
    EXPECT_THROW(fromJson<Date>(QByteArray("20240305")), JsonReadError);
}

TEST(DateForms, OrderEqualityHashAndConversions)
{
    EXPECT_LT((Date{2023, 12, 31}), (Date{2024, 1, 1}));
    EXPECT_LT((Date{2024, 1, 31}), (Date{2024, 2, 1}));
    EXPECT_EQ(hashValue(Date{2024, 2, 30}), hashValue(Date{2024, 2, 30}));
    EXPECT_EQ(Date({2024, 3, 5}).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::LocalTime));
    // The day of a UTC date-time is its UTC day, whatever the device's zone says.
    const QDateTime lateUtc(QDate(2024, 3, 5), QTime(23, 30), QTimeZone::utc());
    EXPECT_EQ(Date::fromDateTime(lateUtc), (Date{2024, 3, 5}));
}

} // namespace
} // namespace qm::api
