// Message text: links, mentions and the tutor tag, and the mention being typed.
#include "app/features/chat/message_text.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace qm;

namespace {

QString shown(const std::vector<MessageSegment>& segments)
{
    QStringList parts;
    for (const auto& s : segments)
        parts << toString(s);
    return parts.join(" | ");
}

const std::vector<std::pair<QString, QString>> kNames{{"u1", "Alpha"}, {"u2", "Alpha Beta"}};

} // namespace

TEST(MessageTextTest, SegmentsOfTheCasesThatMatter)
{
    struct Case
    {
        const char* text;
        const char* segments;
    };
    const Case cases[] = {
        {"see (https://x.org/a).",
         R"(SegmentKind.text("see (") | SegmentKind.link("https://x.org/a" -> https://x.org/a) | SegmentKind.text(")."))"},
        {"HTTPS://X.ORG now",
         R"(SegmentKind.link("HTTPS://X.ORG" -> HTTPS://X.ORG) | SegmentKind.text(" now"))"},
        {"WWW.Site.com", R"(SegmentKind.link("WWW.Site.com" -> https://WWW.Site.com))"},
        {"@Alpha Beta hi", R"(SegmentKind.mention("@Alpha Beta" -> u2) | SegmentKind.text(" hi"))"},
        {"@Alphas", R"(SegmentKind.text("@Alphas"))"},
        {"@Alpha's", R"(SegmentKind.mention("@Alpha" -> u1) | SegmentKind.text("'s"))"},
        {"x@Alpha", R"(SegmentKind.text("x") | SegmentKind.mention("@Alpha" -> u1))"},
        {"@tutor please", R"(SegmentKind.tutor("@tutor") | SegmentKind.text(" please"))"},
        {"please @Tutor", R"(SegmentKind.text("please ") | SegmentKind.tutor("@Tutor"))"},
        {"@tutors a@tutor @tutor_1", R"(SegmentKind.text("@tutors a@tutor @tutor_1"))"},
        {"https://x.org/@tutor/@Alpha",
         R"(SegmentKind.link("https://x.org/@tutor/@Alpha" -> https://x.org/@tutor/@Alpha))"},
        {"<img src=x>", R"(SegmentKind.text("<img src=x>"))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shown(segmentsOf(QString::fromUtf8(c.text), kNames)), QString::fromUtf8(c.segments));
    }
    EXPECT_TRUE(segmentsOf("", kNames).empty());
    // A member named "tutor": a mention wins over the tag at the same place.
    EXPECT_EQ(shown(segmentsOf("@tutor", {{"u9", "tutor"}})), R"(SegmentKind.mention("@tutor" -> u9))");
}

TEST(MessageTextTest, TheMentionBeingTyped)
{
    struct Case
    {
        const char* text;
        int cursor;
        std::optional<QString> query;
    };
    const Case cases[] = {
        {"@", 1, QString("")},       {"hi @Al", 6, QString("Al")},
        {"a@b", 3, std::nullopt},    {"@Ann Lee", 8, QString("Ann Lee")},
        {"@a b c", 6, std::nullopt}, {"@a\nb", 4, std::nullopt},
        {"@x", 0, std::nullopt},     {"@x", 5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mentionQueryAt(QString::fromUtf8(c.text), c.cursor), c.query);
    }
}
