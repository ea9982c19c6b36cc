// Equality, the 29-bit hash and the text form of generated models.
#include "quillmere_api_client/model/admin_avatar_picture_page_dto.h"
#include "quillmere_api_client/model/avatar_spec_dto.h"
#include "quillmere_api_client/model/difficulty_bands_dto.h"
#include "quillmere_api_client/model/error_response.h"
#include "quillmere_api_client/model/person_ref.h"
#include "quillmere_api_client/model/subscription_dto.h"
#include "quillmere_api_client/src/json_codec.h"
#include "quillmere_api_client/src/json_value.h"
#include "quillmere_api_client/src/text_form.h"

#include "qt_printers.h"

#include <QSet>

#include <gtest/gtest.h>

#include <string>

namespace qm::api {
namespace {

quint32 combine(std::initializer_list<quint64> fieldHashes)
{
    HashCombiner h;
    for (quint64 v : fieldHashes)
        h.add(static_cast<quint32>(v & 0xffffffffu));
    return h.finish();
}

TEST(ModelHash, OneAtATimeIn29Bits)
{
    EXPECT_EQ(combine({1, 2}), 93096440u);
    EXPECT_EQ(combine({1}), 307143837u);
    EXPECT_EQ(combine({0}), 0u);
    EXPECT_EQ(combine({(quint64(1) << 40) + 5}), combine({5}));
}

TEST(ModelHash, EqualValuesHashEquallyAndUnsetDiffersFromZero)
{
    const auto a = fromJson<DifficultyBandsDto>(QByteArray(R"({"easy":3})"));
    const auto b = fromJson<DifficultyBandsDto>(QByteArray(R"({"easy":3,"medium":0,"hard":0})"));
    EXPECT_NE(a, b);
    EXPECT_EQ(a, fromJson<DifficultyBandsDto>(toJson(a)));
    EXPECT_EQ(hashValue(a), hashValue(fromJson<DifficultyBandsDto>(toJson(a))));
    EXPECT_LT(hashValue(a), 1u << 29);
    EXPECT_EQ(AvatarSpecDto{}, AvatarSpecDto{});
    EXPECT_EQ(hashValue(AvatarSpecDto{}), hashValue(AvatarSpecDto{}));

    SubscriptionDto s1;
    SubscriptionDto s2;
    s2.cancelAtPeriodEnd = true;
    EXPECT_NE(s1, s2);
    QSet<SubscriptionDto> set{s1, s2, s1};
    EXPECT_EQ(set.size(), 2);
}

TEST(ModelEquality, ListOrderCounts)
{
    const auto a = fromJson<ErrorResponse>(QByteArray(R"({"fieldErrors":[{"field":"a"},{"field":"b"}]})"));
    const auto b = fromJson<ErrorResponse>(QByteArray(R"({"fieldErrors":[{"field":"b"},{"field":"a"}]})"));
    EXPECT_NE(a, b);
    PersonRef p;
    PersonRef q;
    q.hidden = false;
    EXPECT_NE(p, q);
}

TEST(ModelTextForm, NestsByTwoSpacesAndLeavesOutUnsetFields)
{
    PersonRef person;
    person.userId = QStringLiteral("u1");
    person.avatar.emplace();
    person.avatar->kind = QStringLiteral("BUILT");
    person.avatar->colour = 3;
    person.hidden = false;
    EXPECT_EQ(toString(person), QStringLiteral("PersonRef {\n"
                                               "  userId=u1,\n"
                                               "  avatar=AvatarDto {\n"
                                               "    kind=BUILT,\n"
                                               "    colour=3,\n"
                                               "  },\n"
                                               "  hidden=false,\n"
                                               "}"));
    EXPECT_EQ(toString(AvatarSpecDto{}), QStringLiteral("AvatarSpecDto {\n}"));

    const auto page = fromJson<AdminAvatarPicturePageDto>(
        QByteArray(R"({"items":[{"pictureId":"p1"},{"pictureId":"p2"}],"page":0,"size":20})"));
    EXPECT_EQ(toString(page), QStringLiteral("AdminAvatarPicturePageDto {\n"
                                             "  items=[AdminAvatarPictureDto {\n"
                                             "    pictureId=p1,\n"
                                             "  }, AdminAvatarPictureDto {\n"
                                             "    pictureId=p2,\n"
                                             "  }],\n"
                                             "  page=0,\n"
                                             "  size=20,\n"
                                             "}"));
}

} // namespace
} // namespace qm::api

// Any JSON value: member order does not count, and a name given twice stands for its last
// value, so a value equals (and hashes like) its own copy even with repeated names.
TEST(AnyJsonEquality, MemberOrderIsIgnoredAndARepeatedNameCountsByItsLastValue)
{
    using qm::api::JsonValue;
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {R"({"a":1,"b":[true,null]})", R"({"b":[true,null],"a":1})", true},
        {R"([{"f":"email","m":"must email","m":"must not be blank"}])",
         R"([{"f":"email","m":"must email","m":"must not be blank"}])", true},
        {R"({"m":"first","m":"last"})", R"({"m":"last"})", true},
        {R"({"m":"first","m":"last"})", R"({"m":"first"})", false},
        {R"({"a":1})", R"({"a":1,"b":1})", false},
        {R"({"a":1})", R"({"a":1.5})", false},
        {R"(["x","y"])", R"(["y","x"])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const JsonValue a = JsonValue::parse(QByteArray(c.a));
        const JsonValue b = JsonValue::parse(QByteArray(c.b));
        EXPECT_EQ(a == b, c.equal);
        EXPECT_TRUE(a == JsonValue::copyOf(a.value()));
        if (c.equal) {
            EXPECT_EQ(qm::api::hashValue(a), qm::api::hashValue(b));
        }
    }
}
