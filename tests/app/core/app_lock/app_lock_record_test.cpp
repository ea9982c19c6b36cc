// The lock record's text form: what is written, and how leniently every stored text is read.
#include "app/core/app_lock/app_lock_record.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using qm::AppLockRecord;
using qm::PinHash;

PinHash samplePin() { return PinHash{QByteArray("0123456789abcdef"), 100'000, QByteArray(32, '\x5a')}; }

// The base64 forms of samplePin()'s salt and hash.
const QString kSalt = QStringLiteral("MDEyMzQ1Njc4OWFiY2RlZg==");
const QString kHash = QString::fromLatin1(QByteArray(32, '\x5a').toBase64());

QString pinJson(const QString& salt, const QString& rounds, const QString& hash)
{
    return QStringLiteral(R"({"salt":%1,"rounds":%2,"hash":%3})").arg(salt, rounds, hash);
}

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

TEST(AppLockRecord, WritesKeysInOrderAndOmitsAMissingPin)
{
    AppLockRecord off = AppLockRecord::offDefaults();
    EXPECT_EQ(off.encode(),
              QStringLiteral(R"({"v":1,"enabled":false,"waitMinutes":10,"failedTries":0,)"
                                           R"("biometrics":false,"windowsHelloOnce":false,"backupPinAsked":false})"));

    AppLockRecord on = off.copyWith({.enabled = true,
                                     .waitMinutes = 30,
                                     .pin = samplePin(),
                                     .failedTries = 2,
                                     .biometrics = true,
                                     .windowsHelloOnce = true,
                                     .backupPinAsked = true});
    EXPECT_EQ(on.encode(),
              QStringLiteral(R"({"v":1,"enabled":true,"waitMinutes":30,"pin":%1,"failedTries":2,)"
                                          R"("biometrics":true,"windowsHelloOnce":true,"backupPinAsked":true})")
                                 .arg(pinJson(quoted(kSalt), "100000", quoted(kHash))));
}

TEST(AppLockRecord, ReadsBackWhatItWrites)
{
    const AppLockRecord records[] = {
        AppLockRecord::offDefaults(),
        AppLockRecord::onDefaults(),
        AppLockRecord::onDefaults().copyWith({.waitMinutes = 1, .pin = samplePin(), .failedTries = 4}),
        AppLockRecord::offDefaults().copyWith(
            {.waitMinutes = 60, .biometrics = true, .backupPinAsked = true}),
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.encode().toStdString());
        EXPECT_EQ(AppLockRecord::decode(r.encode()), r);
    }
}

TEST(AppLockRecord, CopyWithKeepsWhatIsNotGivenAndClearPinWins)
{
    const AppLockRecord base = AppLockRecord::onDefaults().copyWith({.waitMinutes = 5, .pin = samplePin()});
    const AppLockRecord tries = base.copyWith({.failedTries = 3});
    EXPECT_EQ(tries.waitMinutes, 5);
    EXPECT_EQ(tries.pin, samplePin());
    EXPECT_TRUE(tries.enabled);
    EXPECT_EQ(tries.failedTries, 3);

    const AppLockRecord cleared = base.copyWith({.pin = samplePin(), .clearPin = true});
    EXPECT_FALSE(cleared.pin.has_value());
}

TEST(AppLockRecord, TextsThatAreNoRecord)
{
    const std::optional<QString> texts[] = {
        std::nullopt,
        QString(),
        QStringLiteral("not json"),
            QStringLiteral("[1,2]"),
                QStringLiteral("\"text\""),
                    QStringLiteral("42"), QStringLiteral("null"),
                                              QStringLiteral(R"({"enabled":true)"),
                                                             QStringLiteral(R"({"enabled":true} trailing)"),
                                              };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.value_or("<none>").toStdString());
        EXPECT_EQ(AppLockRecord::decode(text), std::nullopt);
    }
}

TEST(AppLockRecord, ReadsFieldsLeniently)
{
    const AppLockRecord defaults = AppLockRecord::offDefaults();
    struct Case
    {
        const char* name;
        QString text;
        AppLockRecord expected;
    } cases[] = {
        {"empty object", "{}", defaults},
        {"v is not read", R"({"v":99,"enabled":true})", AppLockRecord::onDefaults()},
        {"enabled as text", R"({"enabled":"true"})", defaults},
        {"enabled as number", R"({"enabled":1})", defaults},
        {"every flag true",
         R"({"enabled":true,"biometrics":true,"windowsHelloOnce":true,"backupPinAsked":true})",
         defaults.copyWith(
             {.enabled = true, .biometrics = true, .windowsHelloOnce = true, .backupPinAsked = true})},
        {"wait 15", R"({"waitMinutes":15})", defaults},
        {"wait 30", R"({"waitMinutes":30})", defaults.copyWith({.waitMinutes = 30})},
        {"wait 1", R"({"waitMinutes":1})", defaults.copyWith({.waitMinutes = 1})},
        {"wait as fraction", R"({"waitMinutes":30.0})", defaults},
        {"wait as text", R"({"waitMinutes":"30"})", defaults},
        {"tries negative", R"({"failedTries":-3})", defaults},
        {"tries as text", R"({"failedTries":"2"})", defaults},
        {"tries 3", R"({"failedTries":3})", defaults.copyWith({.failedTries = 3})},
        {"tries huge", R"({"failedTries":99999999999})",
         defaults.copyWith({.failedTries = std::numeric_limits<int>::max()})},
        {"pin read",
         QStringLiteral(R"({"enabled":true,"pin":%1})").arg(pinJson(quoted(kSalt), "100000", quoted(kHash))),
                        AppLockRecord::onDefaults().copyWith({.pin = samplePin()})},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppLockRecord::decode(c.text), c.expected);
    }
}

TEST(AppLockRecord, AnUnreadablePinLeavesTheRestOfTheRecord)
{
    const QString salt = quoted(kSalt);
    const QString hash = quoted(kHash);
    struct Case
    {
        const char* name;
        QString pin;
    } cases[] = {
        {"not an object", R"("abc")"},
        {"rounds 0", pinJson(salt, "0", hash)},
        {"rounds negative", pinJson(salt, "-1", hash)},
        {"rounds fraction", pinJson(salt, "100000.5", hash)},
        {"rounds text", pinJson(salt, R"("100000")", hash)},
        // A round count far above what this application writes would keep a check busy for
        // hours: such a record was not written here.
        {"rounds above the cap", pinJson(salt, "2000000000", hash)},
        {"rounds beyond int", pinJson(salt, "99999999999", hash)},
        {"salt not base64", pinJson(R"("not base64!")", "100000", hash)},
        {"hash not base64", pinJson(salt, "100000", R"("%%%")")},
        {"salt missing", QStringLiteral(R"({"rounds":100000,"hash":%1})").arg(hash)},
         {"hash a number", pinJson(salt, "100000", "12")},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QStringLiteral(R"({"enabled":true,"waitMinutes":5,"pin":%1,"failedTries":2,"backupPinAsked":true})").arg(c.pin);
        const auto read = AppLockRecord::decode(text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, AppLockRecord::onDefaults().copyWith(
                             {.waitMinutes = 5, .failedTries = 2, .backupPinAsked = true}));
    }
    // The largest accepted count still reads.
    const auto atCap = AppLockRecord::decode(
        QStringLiteral(R"({"pin":%1})").arg(pinJson(salt, QString::number(PinHash::maxRounds), hash)));
    ASSERT_TRUE(atCap && atCap->pin);
    EXPECT_EQ(atCap->pin->rounds, PinHash::maxRounds);
}

} // namespace
