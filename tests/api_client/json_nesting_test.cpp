// Deeply nested answers: a clear read error at the nesting limit, never a stack overflow, and
// values at the limit still go through every walk over "any JSON value".
#include "quillmere_api_client/model/error_response.h"
#include "quillmere_api_client/model/page_response.h"
#include "quillmere_api_client/src/api_call.h"
#include "quillmere_api_client/src/json_codec.h"

#include <QJsonValue>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qm::api {
namespace {

constexpr int kMillion = 1000000;

QByteArray arrays(int depth, bool closed = true)
{
    return QByteArray(depth, '[') + (closed ? QByteArray(depth, ']') : QByteArray());
}

QByteArray objects(int depth)
{
    QByteArray s;
    s.reserve(depth * 6 + 1);
    for (int i = 0; i < depth; ++i)
        s.append("{\"a\":");
    s.append('1');
    s.append(QByteArray(depth, '}'));
    return s;
}

void expectNestingError(const std::function<void()>& read, const std::string& name)
{
    try {
        read();
        ADD_FAILURE() << name << ": read without an error";
    } catch (const JsonFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than 512 levels"), std::string::npos)
            << name << ": " << e.what();
    }
}

TEST(JsonNesting, AMillionLevelsAreAReadError)
{
    struct Case
    {
        std::string name;
        QByteArray json;
        std::function<void(const QByteArray&)> read;
    };
    const auto asValue = [](const QByteArray& j) { (void)JsonValue::parse(j); };
    const auto asPage = [](const QByteArray& j) { (void)fromJson<PageResponse>(j); };
    const auto asError = [](const QByteArray& j) { (void)fromJson<ErrorResponse>(j); };
    const Case cases[] = {
        {"arrays", arrays(kMillion), asValue},
        {"objects", objects(kMillion), asValue},
        {"unclosed arrays", arrays(kMillion, false), asValue},
        {"arrays in a page's items", "{\"items\":[" + arrays(kMillion) + "],\"page\":0}", asPage},
        {"objects in a page's items", "{\"items\":[" + objects(kMillion) + "]}", asPage},
        {"arrays in an error's details", "{\"code\":\"X\",\"details\":{\"k\":" + arrays(kMillion) + "}}",
         asError},
        {"objects in an error's field errors", "{\"fieldErrors\":[{\"field\":" + objects(kMillion) + "}]}",
         asError},
        {"under a key no model knows", "{\"code\":\"X\",\"zzz\":" + arrays(kMillion) + "}", asError},
    };
    for (const auto& c : cases)
        expectNestingError([&] { c.read(c.json); }, c.name);
}

TEST(JsonNesting, AnOperationGetsAnUnreadableAnswerNotACrash)
{
    ApiRequest request = startRequest("GET", QStringLiteral("/api/v1/things"), false, {});
    RawResponse raw;
    raw.statusCode = 200;
    raw.body = "{\"items\":[" + arrays(kMillion) + "]}";
    try {
        (void)readAnswer<PageResponse>(request, raw);
        ADD_FAILURE() << "read without an error";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.kind(), ApiExceptionKind::Unknown);
    }
}

TEST(JsonNesting, TheLimitCountsEveryLevelOfTheText)
{
    // The page object and its items array are two of the 512 levels.
    const QByteArray atLimit = "{\"items\":[" + arrays(510) + "]}";
    const PageResponse page = fromJson<PageResponse>(atLimit);
    ASSERT_TRUE(page.items && page.items->size() == 1 && page.items->at(0));
    expectNestingError([] { (void)fromJson<PageResponse>("{\"items\":[" + arrays(511) + "]}"); }, "one past");
    expectNestingError([] { (void)JsonValue::parse(objects(513)); }, "objects one past");

    // A value at the limit goes through every recursive walk.
    const JsonValue deep = JsonValue::parse(arrays(512));
    EXPECT_EQ(deep.toJson(), arrays(512));
    EXPECT_TRUE(deep.toQJsonValue().isArray());
    const JsonValue copy = JsonValue::copyOf(deep.value());
    EXPECT_EQ(copy, deep);
    EXPECT_EQ(hashValue(copy), hashValue(deep));
    EXPECT_EQ(toJson(page), atLimit);
}

} // namespace
} // namespace qm::api
