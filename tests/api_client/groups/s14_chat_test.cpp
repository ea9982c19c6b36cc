// The chat group: its irregular wire rules, the stored message format and one real round trip.
#include "quillmere_api_client/api/chat_api.h"
#include "quillmere_api_client/model/begin_upload_request.h"
#include "quillmere_api_client/model/channel_summary_dto.h"
#include "quillmere_api_client/model/chat_stream_event.h"
#include "quillmere_api_client/model/create_poll_request.h"
#include "quillmere_api_client/model/message_dto.h"
#include "quillmere_api_client/model/poll_dto.h"
#include "quillmere_api_client/model/poll_vote_request.h"
#include "quillmere_api_client/model/question_card_dto.h"
#include "quillmere_api_client/model/send_message_request.h"
#include "quillmere_api_client/model/share_question_request.h"
#include "quillmere_api_client/model/update_chat_preferences_request.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/fake_transport.h"
#include "quillmere_api_client/src/json_codec.h"

#include "qt_printers.h"
#include "tests/api_client/api_round_trip.h"
#include "tests/api_client/path_cases.h"
#include "tests/api_client/read_failure.h"
#include "tests/api_client/run_task.h"

#include <gtest/gtest.h>

#include <functional>

namespace qm::api {
namespace {

using qm::api::testing::ApiRoundTripTest;
using qm::api::testing::expectPathCases;
using qm::api::testing::PathCase;
using qm::api::testing::readFailure;
using qm::api::testing::respondEachWith;
using qm::api::testing::runTask;

class ChatCalls : public ::testing::Test
{
protected:
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
    ChatApi chat{fake};
};

TEST_F(ChatCalls, OptionalQueriesAreSentOnlyWhenGiven)
{
    const PathCase cases[] = {
        {[&] { runTask(chat.apiV1ChatChannelsChannelIdMessagesGet(QStringLiteral("c1"))); },
         "/api/v1/chat/channels/c1/messages"},
        {[&] { runTask(chat.apiV1ChatChannelsChannelIdMessagesGet(QStringLiteral("c1"), 9, 3)); },
         "/api/v1/chat/channels/c1/messages?before=9&since=3"},
        {[&] { runTask(chat.searchMessages(QString())); }, "/api/v1/chat/search?q="},
        {[&] { runTask(chat.searchMessages(QStringLiteral("a&b"), QStringLiteral("c1"), 40)); },
         "/api/v1/chat/search?q=a%26b&channelId=c1&before=40"},
        {[&] { runTask(chat.apiV1ChatSyncGet()); }, "/api/v1/chat/sync"},
        {[&] { runTask(chat.apiV1ChatSyncGet(17)); }, "/api/v1/chat/sync?after=17"},
        {[&] { runTask(chat.listQuestionShareTargets(QStringLiteral("a1"), QStringLiteral("q1"))); },
         "/api/v1/chat/share-targets?attemptId=a1&questionId=q1"},
        {[&] { runTask(chat.apiV1ChatModerationReportsGet(QStringLiteral("PENDING"), 0, 25)); },
         "/api/v1/chat/moderation/reports?status=PENDING&page=0&size=25"},
        {[&] { runTask(chat.editMessage(QStringLiteral("m/1?#"), EditMessageRequest{})); },
         "/api/v1/chat/messages/m%2F1%3F%23"},
    };
    expectPathCases(*fake, cases, respondEachWith(204),
                    [](const ApiRequest& request, const PathCase&) { EXPECT_EQ(request.secure.size(), 1u); });
}

TEST_F(ChatCalls, BodilessPostsAndUnreadAnswers)
{
    fake->respondWith(200, R"({"status":"CLOSED"})");
    const auto closed = runTask(chat.closePoll(QStringLiteral("m1")));
    EXPECT_EQ(closed.value->status, PollDtoStatusEnum::CLOSED);
    fake->respondWith(200, R"({"channelId":"c9"})");
    runTask(chat.apiV1ChatSpacesSpaceIdChannelPost(QStringLiteral("s1")));
    fake->respondWith(200, "not json at all");
    const RawResponse deleted = runTask(chat.apiV1ChatMessagesMessageIdDelete(QStringLiteral("m1")));
    fake->respondWith(200, "[1,2]");
    MarkReadRequest read;
    read.lastReadId = QStringLiteral("m1");
    runTask(chat.apiV1ChatChannelsChannelIdReadPost(QStringLiteral("c1"), read));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(fake->requests()[i].body.has_value()) << i;
        EXPECT_TRUE(fake->requests()[i].contentType.isEmpty()) << i;
    }
    EXPECT_EQ(deleted.body, QByteArray("not json at all"));
    EXPECT_EQ(fake->requests()[3].body, QByteArray(R"({"lastReadId":"m1"})"));
    EXPECT_EQ(fake->requests()[3].contentType, QByteArray("application/json"));
}

TEST_F(ChatCalls, OneUnreadableListItemFailsTheWholeAnswer)
{
    const char* bad[] = {R"([{"id":"m1"},{"seq":"7"}])", R"([{"id":"m1"},null])", R"([{"seq":1.5}])",
                         R"({"id":"m1"})"};
    for (const char* body : bad) {
        fake->respondWith(200, body);
        try {
            runTask(chat.apiV1ChatChannelsChannelIdMessagesGet(QStringLiteral("c1")));
            ADD_FAILURE() << body;
        } catch (const ApiException& e) {
            EXPECT_EQ(e.kind(), ApiExceptionKind::Unknown) << body;
            ASSERT_TRUE(e.response().has_value());
            EXPECT_EQ(e.response()->body, QByteArray(body));
        }
    }
    fake->respondWith(204);
    EXPECT_FALSE(runTask(chat.apiV1ChatChannelsGet()).value.has_value());
}

TEST(ChatModels, RequestBodiesAndRequiredFields)
{
    // An optional list once set is written even when empty; a required list always is.
    SendMessageRequest send;
    send.body = QStringLiteral("hi");
    send.mentions = std::vector<QString>{};
    EXPECT_EQ(toJson(send), QByteArray(R"({"body":"hi","mentions":[]})"));
    EXPECT_EQ(toJson(PollVoteRequest{}), QByteArray(R"({"optionIds":[]})"));
    CreatePollRequest poll;
    poll.question = QStringLiteral("Lunch?");
    EXPECT_EQ(toJson(poll), QByteArray(R"({"question":"Lunch?","options":[]})"));

    struct Case
    {
        const char* json;
        std::function<void(const QByteArray&)> read;
        const char* className;
        const char* field;
    };
    const Case cases[] = {
        {R"({"options":["a"]})", [](const QByteArray& j) { fromJson<CreatePollRequest>(j); },
         "CreatePollRequest", "question"},
        {R"({"sizeBytes":10})", [](const QByteArray& j) { fromJson<BeginUploadRequest>(j); },
         "BeginUploadRequest", "mimeType"},
        {R"({})", [](const QByteArray& j) { fromJson<ShareQuestionRequest>(j); }, "ShareQuestionRequest",
         "attemptId"},
        {R"({"readReceipts":null})", [](const QByteArray& j) { fromJson<UpdateChatPreferencesRequest>(j); },
         "UpdateChatPreferencesRequest", "readReceipts"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readFailure([&] { c.read(QByteArray(c.json)); }),
                  std::string("missing:") + c.className + '.' + c.field)
            << c.json;
    }
}

TEST(ChatModels, EnumsHaveNoFallback)
{
    struct Case
    {
        std::function<void()> read;
        const char* text;
    };
    const Case cases[] = {
        {[] { fromJson<PollDto>(QByteArray(R"({"status":"closed"})")); }, "closed"},
        {[] { fromJson<QuestionCardDto>(QByteArray(R"({"reason":3})")); }, ""},
        {[] { fromJson<MessageDto>(QByteArray(R"({"poll":{"options":[{"id":1}]}})")); }, nullptr},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << (c.text ? c.text : "(wrong kind)");
        } catch (const EnumValueError& e) {
            ASSERT_NE(c.text, nullptr);
            EXPECT_EQ(e.text(), QLatin1String(c.text));
        } catch (const JsonReadError&) {
            EXPECT_EQ(c.text, nullptr);
        }
    }
    // Free-text fields keep whatever the service sends.
    EXPECT_EQ(fromJson<MessageDto>(QByteArray(R"({"receipt":"SEEN_TWICE"})")).receipt,
              QStringLiteral("SEEN_TWICE"));
}

TEST(ChatModels, StoredMessagesReadBackEqual)
{
    const QByteArray wire =
        R"({"id":"m1","seq":7,"authorAvatar":{"kind":"AVATAR","colour":3},"mentions":[],"replyTo":{"id":"m0","hidden":true},)"
        R"("mentioned":[{"userId":"u2","name":"Bo"}],"createdAt":"2024-03-05T10:00:00+01:00","attachment":{"id":"a1","width":640},)"
        R"("sharedQuestion":{"testId":"t1"},"poll":{"options":[{"id":"o1","label":"Yes"}]},"unknownKey":[1,2],"editedAt":null})";
    const auto message = fromJson<MessageDto>(wire);
    EXPECT_EQ(message.createdAt, Instant::fromCivil(2024, 3, 5, 9, 0));
    EXPECT_FALSE(message.editedAt.has_value());
    const QByteArray stored = toJson(message);
    EXPECT_EQ(stored.indexOf("unknownKey"), -1);
    EXPECT_NE(stored.indexOf(R"("createdAt":"2024-03-05T09:00:00.000Z")"), -1);
    EXPECT_LT(stored.indexOf("\"id\""), stored.indexOf("\"seq\""));
    const auto back = fromJson<MessageDto>(stored);
    EXPECT_EQ(back, message);
    EXPECT_EQ(hashValue(back), hashValue(message));
    EXPECT_EQ(toJson(back), stored);

    // Unset and empty lists differ, and only the empty one is written.
    MessageDto unset = message;
    unset.mentions.reset();
    EXPECT_NE(unset, message);
    EXPECT_EQ(toJson(unset).indexOf("mentions"), -1);

    // The summary stored for the channel list nests the standing and the control.
    const auto summary = fromJson<ChannelSummaryDto>(QByteArray(
        R"({"channelId":"c1","standing":{"muted":true,"mutedUntil":"2024-03-05T09:00:00Z"},"control":{"posting":"STAFF"}})"));
    EXPECT_EQ(fromJson<ChannelSummaryDto>(toJson(summary)), summary);
    EXPECT_EQ(
        fromJson<ChatStreamEvent>(QByteArray(R"({"type":"brand-new","receipts":[{"messageId":"m1"}]})")).type,
        QStringLiteral("brand-new"));

    MessageDto small;
    small.id = QStringLiteral("m1");
    small.seq = 7;
    EXPECT_EQ(toString(small), QStringLiteral("MessageDto {\n  id=m1,\n  seq=7,\n}"));
}

// One real request through the network transport, the typed answer read back.
class ChatRoundTrip : public ApiRoundTripTest
{};

TEST_F(ChatRoundTrip, SendsAMessageAndReadsItBack)
{
    service().json("POST", "/api/v1/chat/channels/:channelId/messages", 200,
                   R"({"id":"m5","seq":12,"channelId":"c 1","clientMessageId":"row-1","receipt":"SENT"})");
    ChatApi chat(transport);
    SendMessageRequest body;
    body.body = QStringLiteral("hello");
    body.mentions = std::vector<QString>{QStringLiteral("u2")};
    body.clientMessageId = QStringLiteral("row-1");
    const auto answer = runTask(chat.apiV1ChatChannelsChannelIdMessagesPost(QStringLiteral("c 1"), body));
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_EQ(answer.value->seq, 12);
    EXPECT_EQ(answer.value->clientMessageId, QStringLiteral("row-1"));
    const auto seen = onlyRequestTo("POST", "/api/v1/chat/channels/:channelId/messages");
    EXPECT_EQ(seen.pathParam("channelId"), "c 1");
    EXPECT_EQ(seen.rawQuery, "");
    EXPECT_EQ(seen.body, R"({"body":"hello","mentions":["u2"],"clientMessageId":"row-1"})");
}

} // namespace
} // namespace qm::api
