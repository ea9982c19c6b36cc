// The event-stream reader: every message split at every byte, with LF, CRLF and CR line ends,
// comments, ignored fields, a last event without its empty line, and malformed UTF-8.
#include "app/core/chat/chat_event_stream.h"

#include <gtest/gtest.h>

using qm::ChatEventStreamParser;

namespace {

// Feeds `bytes` in two chunks split at `at` and gives the data texts it read, the end included.
std::vector<QString> readSplit(const QByteArray& bytes, qsizetype at)
{
    ChatEventStreamParser parser;
    std::vector<QString> out = parser.feedData(bytes.left(at));
    for (auto& d : parser.feedData(bytes.mid(at)))
        out.push_back(d);
    for (auto& d : parser.finishData())
        out.push_back(d);
    return out;
}

std::vector<QString> readBytewise(const QByteArray& bytes)
{
    ChatEventStreamParser parser;
    std::vector<QString> out;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        for (auto& d : parser.feedData(bytes.mid(i, 1)))
            out.push_back(d);
    for (auto& d : parser.finishData())
        out.push_back(d);
    return out;
}

QByteArray withEnds(QByteArray text, const QByteArray& end)
{
    text.replace("\n", end);
    return text;
}

} // namespace

TEST(ChatEventStreamParserTest, EveryStreamReadsTheSameAtEverySplitAndWithEveryLineEnd)
{
    struct Case
    {
        const char* name;
        QByteArray stream; // with "\n" line ends
        std::vector<QString> data;
    };
    const std::vector<Case> cases = {
        {"one event", "data: {\"type\":\"poll\"}\n\n", {"{\"type\":\"poll\"}"}},
        {"two data lines join with a line break", "data: {\"a\":\ndata:1}\n\n", {"{\"a\":\n1}"}},
        {"a comment emits nothing", ": keep-alive\n\n", {}},
        {"fields other than data are ignored", "event: read\nid: 7\nretry: 10\ndata: x\n\n", {"x"}},
        {"an empty line without data does nothing", "\n\n\ndata: y\n\n\n", {"y"}},
        {"the last event needs no empty line", "data: a\n\ndata: tail", {"a", "tail"}},
        {"multi-byte text survives",
         "data: \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n\n",
         {QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80")}},
        {"leading white space of the value goes", "data:\t  spaced  \n\n", {"spaced  "}},
        {"leading white space beyond ASCII goes too", "data: \xC2\xA0\xE3\x80\x80x \xC2\xA0\n\n",
         {QString::fromUtf8("x \xC2\xA0")}},
        {"a byte order mark at the start is dropped", "\xEF\xBB\xBF" "data: a\n\n", {"a"}},
        {"a byte order mark later is text", "data: a\n\n\xEF\xBB\xBF" "data: b\n\ndata: \xEF\xBB\xBF" "c\n\n",
         {"a", QString(QChar(0xFEFF)) + QStringLiteral("c")}},
    };
    for (const auto& c : cases) {
        for (const QByteArray& end : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
            const QByteArray stream = withEnds(c.stream, end);
            for (qsizetype at = 0; at <= stream.size(); ++at) {
                SCOPED_TRACE(std::string(c.name) + " split at " + std::to_string(at) + " end " +
                             std::to_string(end.size()) + (end == "\r" ? "CR" : ""));
                EXPECT_EQ(readSplit(stream, at), c.data);
            }
            EXPECT_EQ(readBytewise(stream), c.data) << c.name;
        }
    }
}

TEST(ChatEventStreamParserTest, ACarriageReturnAtTheEndOfAChunkPairsWithTheNextLineFeed)
{
    ChatEventStreamParser parser;
    EXPECT_TRUE(parser.feedData("data: a\r").empty());
    // The LF belongs to the CR above: one line end, not an empty line that ends the event.
    EXPECT_TRUE(parser.feedData("\ndata: b\r").empty());
    EXPECT_EQ(parser.feedData("\n\r\n"), std::vector<QString>{"a\nb"});
}

TEST(ChatEventStreamParserTest, EventsAreReadAsJsonAndUnreadableOnesDropped)
{
    ChatEventStreamParser parser;
    const auto events = parser.feed(
        "data: {\"type\":\"read\",\"channelId\":\"c1\"}\n\ndata: not json\n\ndata: {\"type\":\"poll\"}\n\n");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, QString("read"));
    EXPECT_EQ(events[0].channelId, QString("c1"));
    EXPECT_EQ(events[1].type, QString("poll"));
}

TEST(ChatEventStreamParserTest, MalformedUtf8EndsTheStream)
{
    {
        ChatEventStreamParser parser;
        EXPECT_THROW(parser.feedData("data: \xFF\xFE\n\n"), qm::ChatStreamError);
    }
    {
        // A sequence cut off at the very end of the bytes.
        ChatEventStreamParser parser;
        EXPECT_NO_THROW(parser.feedData("data: \xE2\x82"));
        EXPECT_THROW(parser.finishData(), qm::ChatStreamError);
    }
}
