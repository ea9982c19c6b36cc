// Error sentences (the code table and its fallbacks), the chat-policy demand, page decoding
// and the kept-alive controllers.
#include "app/core/http/api_error_mapper.h"

#include "app/core/common/kept_alive.h"
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/model/field_error.h"

#include "qt_printers.h"

#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using qm::ApiError;
using qm::ApiErrorMapper;
using qm::api::ApiException;
using qm::api::ApiExceptionKind;
using qm::api::RawResponse;

ApiException mapperFailure(int status, QByteArray body, ApiExceptionKind kind = ApiExceptionKind::BadResponse)
{
    RawResponse raw;
    raw.statusCode = status;
    raw.body = std::move(body);
    return ApiException(kind, qm::api::ApiRequest{}, QStringLiteral("failed"), raw);
}

ApiException mapperCoded(const char* code, const char* details = nullptr, int status = 400)
{
    QByteArray body = QByteArray(R"({"code":")") + code + R"(","message":"server says no")";
    if (details) body += QByteArray(R"(,"details":)") + details;
    return mapperFailure(status, body + "}");
}

QDateTime mapperLocal(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::systemTimeZone());
}

QByteArray mapperIso(const QDateTime& t) { return '"' + t.toUTC().toString(Qt::ISODate).toLatin1() + '"'; }

TEST(ApiErrorMapperTest, WordsTheCodesItKnows)
{
    const QDateTime now = mapperLocal(2026, 6, 1, 10, 0); // a Monday
    const QByteArray laterToday = "{\"until\":" + mapperIso(mapperLocal(2026, 6, 1, 15, 5)) + "}";
    const QByteArray tomorrow = "{\"until\":" + mapperIso(mapperLocal(2026, 6, 2, 9, 0)) + "}";
    const QByteArray inThreeDays = "{\"until\":" + mapperIso(mapperLocal(2026, 6, 4, 12, 30)) + "}";
    const QByteArray retryTomorrow = "{\"retryAt\":" + mapperIso(mapperLocal(2026, 6, 2, 15, 5)) + "}";
    const QByteArray retryIn90s = "{\"retryAt\":" + mapperIso(now.addSecs(90)) + "}";
    struct Case
    {
        const char* code;
        QByteArray details;
        QString sentence;
    };
    const std::vector<Case> cases = {
        {"AVATAR_DESCRIBE_RATE_LIMITED",
         {},
         "You've described yourself a few times already. Try again a little later."},
        {"AVATAR_DESCRIBE_RATE_LIMITED", retryTomorrow,
         "You've described yourself a few times already. Try again tomorrow at 3:05 pm."},
        {"AVATAR_DESCRIBE_DAILY_LIMIT",
         {},
         "Describe is resting until tomorrow. You can still build your avatar by hand."},
        {"AVATAR_UNKNOWN", {}, "That part isn't available."},
        {"CHAT_PAUSED", {}, "Paused by staff. You can read, but no one can post right now."},
        {"CHAT_ANNOUNCEMENTS_ONLY",
         {},
         QStringLiteral("Announcements only \u2014 only staff and the coordinator can post.")},
         {"CHAT_QUIET_HOURS", {}, "Chat is closed for quiet hours."},
         {"CHAT_QUIET_HOURS", laterToday, "Chat is closed until 3:05 pm."},
         {"CHAT_MUTED", {}, "You are muted here until a moderator lifts it."},
         {"CHAT_MUTED", tomorrow, "You are muted here until tomorrow 9:00 am."},
         {"CHAT_SUSPENDED", {}, "You are suspended from chat until it is lifted."},
         {"CHAT_SUSPENDED", inThreeDays, "You are suspended from chat until Thursday 12:30 pm."},
         {"CHAT_SLOW_MODE", {}, "Slow mode is on here. Wait a moment before sending again."},
         {"CHAT_SLOW_MODE", R"({"retryAfterSeconds":0.2})", "Slow mode: try again in 1 s."},
         {"CHAT_SLOW_MODE", R"({"retryAfterSeconds":"42"})", "Slow mode: try again in 42 s."},
         {"CHAT_SLOW_MODE", R"({"retryAfterSeconds":61})", "Slow mode: try again in 2 min."},
         {"CHAT_SLOW_MODE", retryIn90s, "Slow mode: try again in 2 min."},
         {"SOMETHING_ELSE", {}, "server says no"},
        };
    for (const Case& c : cases) {
        const ApiError error = ApiErrorMapper::map(
            mapperCoded(c.code, c.details.isEmpty() ? nullptr : c.details.constData()), now);
        EXPECT_EQ(error.message, c.sentence) << c.code << " " << c.details.constData();
        EXPECT_EQ(error.code, QString::fromLatin1(c.code));
        EXPECT_EQ(error.status, 400);
    }
}

TEST(ApiErrorMapperTest, WordsItsTimeSentencesInEnglishUnderAnotherLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime now = mapperLocal(2026, 6, 1, 10, 0); // a Monday
    const QByteArray inThreeDays = "{\"until\":" + mapperIso(mapperLocal(2026, 6, 4, 15, 5)) + "}";
    const QByteArray nextMonth = "{\"until\":" + mapperIso(mapperLocal(2026, 7, 2, 15, 5)) + "}";
    const QByteArray retryInFourDays = "{\"retryAt\":" + mapperIso(mapperLocal(2026, 6, 5, 0, 5)) + "}";
    const QByteArray retryToday = "{\"retryAt\":" + mapperIso(mapperLocal(2026, 6, 1, 12, 0)) + "}";
    struct Case
    {
        const char* code;
        QByteArray details;
        const char* sentence;
    };
    const std::vector<Case> cases = {
        {"CHAT_MUTED", inThreeDays, "You are muted here until Thursday 3:05 pm."},
        {"CHAT_SUSPENDED", nextMonth, "You are suspended from chat until 2 Jul, 3:05 pm."},
        {"CHAT_QUIET_HOURS", inThreeDays, "Chat is closed until 3:05 pm."},
        {"AVATAR_DESCRIBE_RATE_LIMITED", retryInFourDays,
         "You've described yourself a few times already. Try again on Fri 5 Jun at 12:05 am."},
        {"AVATAR_DESCRIBE_RATE_LIMITED", retryToday,
         "You've described yourself a few times already. Try again at 12:00 pm."},
        {"CHAT_SLOW_MODE", R"({"retryAfterSeconds":"1,5"})",
         "Slow mode is on here. Wait a moment before sending again."},
    };
    for (const Case& c : cases) {
        const ApiError error = ApiErrorMapper::map(mapperCoded(c.code, c.details.constData()), now);
        EXPECT_EQ(error.message, QString::fromUtf8(c.sentence)) << c.code;
    }
    QLocale::setDefault(saved);
}

TEST(ApiErrorMapperTest, FallsBackToTheServerMessageThenToTheGenericOrNetworkSentence)
{
    // A body that is no error body: generic, without status.
    const ApiError html = ApiErrorMapper::map(mapperFailure(500, "<html>oops</html>"));
    EXPECT_EQ(html.message, ApiError::genericMessage);
    EXPECT_EQ(html.status, std::nullopt);

    // Unknown code, server message, field errors (the later one for a field wins), trace id.
    const ApiError invalid = ApiErrorMapper::map(mapperFailure(
        422,
        R"({"code":"VALIDATION","message":"Check the form","traceId":"t-1","fieldErrors":[)"
        R"({"field":"email","message":"first"},{"field":"email","message":"second"},{"message":"no field"}]})"));
    EXPECT_EQ(invalid.message, QStringLiteral("Check the form"));
    EXPECT_EQ(invalid.status, 422);
    EXPECT_EQ(invalid.requestId, QStringLiteral("t-1"));
    EXPECT_EQ(invalid.fieldErrors,
              (QMap<QString, QString>{{QStringLiteral("email"), QStringLiteral("second")}}));

    // An error body without code or message: generic text, status kept.
    EXPECT_EQ(ApiErrorMapper::map(mapperFailure(500, "{}")).message, ApiError::genericMessage);
    EXPECT_EQ(ApiErrorMapper::map(mapperFailure(500, "{}")).status, 500);

    struct KindCase
    {
        ApiExceptionKind kind;
        QString sentence;
    };
    for (const KindCase& c : {KindCase{ApiExceptionKind::ConnectionError, ApiError::networkMessage},
                              KindCase{ApiExceptionKind::ConnectionTimeout, ApiError::networkMessage},
                              KindCase{ApiExceptionKind::SendTimeout, ApiError::networkMessage},
                              KindCase{ApiExceptionKind::ReceiveTimeout, ApiError::networkMessage},
                              KindCase{ApiExceptionKind::Cancel, ApiError::genericMessage},
                              KindCase{ApiExceptionKind::BadCertificate, ApiError::genericMessage},
                              KindCase{ApiExceptionKind::Unknown, ApiError::genericMessage}}) {
        const ApiException error(c.kind, qm::api::ApiRequest{}, QStringLiteral("x"));
        EXPECT_EQ(ApiErrorMapper::map(error).message, c.sentence) << toString(c.kind);
    }
    EXPECT_EQ(ApiErrorMapper::map(std::runtime_error("not http")).message, ApiError::genericMessage);
    EXPECT_EQ(ApiErrorMapper::map(std::make_exception_ptr(42)).message, ApiError::genericMessage);
}

TEST(ApiErrorMapperTest, ReadsTheChatPolicyDemandOnlyFromA409WithItsCode)
{
    auto version = [](const ApiException& e) { return ApiErrorMapper::chatPolicyRequired(e); };
    EXPECT_EQ(version(mapperCoded("CHAT_POLICY_REQUIRED", R"({"policyVersion":"7"})", 409))->version, 7);
    EXPECT_EQ(version(mapperCoded("CHAT_POLICY_REQUIRED", R"({"policyVersion":3.9})", 409))->version, 3);
    EXPECT_EQ(version(mapperCoded("CHAT_POLICY_REQUIRED", R"({"policyVersion":"v2"})", 409))->version,
              std::nullopt);
    ASSERT_TRUE(version(mapperCoded("CHAT_POLICY_REQUIRED", nullptr, 409)));
    EXPECT_EQ(version(mapperCoded("CHAT_POLICY_REQUIRED", nullptr, 409))->version, std::nullopt);
    EXPECT_FALSE(version(mapperCoded("CHAT_POLICY_REQUIRED", nullptr, 400)));
    EXPECT_FALSE(version(mapperCoded("CONFLICT", nullptr, 409)));
    EXPECT_FALSE(version(mapperFailure(409, "not json")));
}

TEST(PageResponseDecoderTest, DecodesItemsAndFillsMissingPaging)
{
    qm::api::PageResponse full = qm::api::fromJson<qm::api::PageResponse>(QByteArray(
        R"({"items":[{"field":"a","message":"1"},null,{"field":"b"}],"page":2,"totalElements":40,"totalPages":5})"));
    const auto page = qm::PageResponseDecoder::decode<qm::api::FieldError>(full);
    ASSERT_EQ(page.items.size(), 2u);
    EXPECT_EQ(page.items[1].field, QStringLiteral("b"));
    EXPECT_EQ(page.page, 2);
    EXPECT_EQ(page.total, 40);
    EXPECT_EQ(page.totalPages, 5);

    const auto bare = qm::PageResponseDecoder::decode<qm::api::FieldError>(
        qm::api::fromJson<qm::api::PageResponse>(QByteArray(R"({"items":[{"field":"a"},{"field":"b"}]})")));
    EXPECT_EQ(bare.page, 0);
    EXPECT_EQ(bare.total, 2);
    EXPECT_EQ(bare.totalPages, 1);

    const auto empty = qm::PageResponseDecoder::decode<qm::api::FieldError>(qm::api::PageResponse{});
    EXPECT_TRUE(empty.items.empty());
    EXPECT_EQ(empty.totalPages, 0);

    const auto bad = qm::api::fromJson<qm::api::PageResponse>(QByteArray(R"({"items":[{"field":7}]})"));
    EXPECT_THROW(qm::PageResponseDecoder::decode<qm::api::FieldError>(bad), qm::api::JsonReadError);
}

class KeptCounter : public qm::Lifecycle
{
public:
    int shown = 0;
    bool closed = false;
    void onShown() { ++shown; }
    void onClose() override { closed = true; }
};

TEST(KeptAliveTest, ReusesTheControllerUntilReleaseAll)
{
    qm::ServiceRegistry registry;
    int made = 0;
    auto create = [&made] {
        ++made;
        return std::make_shared<KeptCounter>();
    };
    const auto first = qm::KeptAlive::put<KeptCounter>(create, registry);
    const auto again = qm::KeptAlive::put<KeptCounter>(create, registry);
    EXPECT_EQ(first, again);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first->shown, 1); // reused: shown again

    registry.removeScope(registry.newScopeId()); // a route leaving does not take it
    EXPECT_TRUE(registry.isRegistered<KeptCounter>());

    qm::KeptAlive::releaseAll();
    EXPECT_TRUE(first->closed);
    EXPECT_FALSE(registry.isRegistered<KeptCounter>());
    EXPECT_EQ(qm::KeptAlive::count(), 0);
    EXPECT_NE(qm::KeptAlive::put<KeptCounter>(create, registry), first);
    qm::KeptAlive::releaseAll();
}

} // namespace
