// The notices, inbox, notifications, navigation, attention, glance and feature-switch groups:
// their irregular wire rules and one real round trip.
#include "quillmere_api_client/api/attention_api.h"
#include "quillmere_api_client/api/feature_flags_api.h"
#include "quillmere_api_client/api/glance_api.h"
#include "quillmere_api_client/api/navigation_api.h"
#include "quillmere_api_client/api/notices_api.h"
#include "quillmere_api_client/api/notifications_api.h"
#include "quillmere_api_client/model/admin_alert_dto.h"
#include "quillmere_api_client/model/glance_dto.h"
#include "quillmere_api_client/model/inbox_about_dto.h"
#include "quillmere_api_client/model/inbox_message_page_dto.h"
#include "quillmere_api_client/model/message_person_request.h"
#include "quillmere_api_client/model/my_admin_alert_page_dto.h"
#include "quillmere_api_client/model/notice_dto.h"
#include "quillmere_api_client/model/request_person_page_dto.h"
#include "quillmere_api_client/model/send_notice_request.h"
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
using qm::api::testing::readFailure;
using qm::api::testing::respondEachWith;
using qm::api::testing::runTask;

class NoticesInboxCalls : public ::testing::Test
{
protected:
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
};

TEST_F(NoticesInboxCalls, FixedValuesAndQueryOrder)
{
    NoticesApi notices(fake);
    NavigationApi navigation(fake);
    NotificationsApi notifications(fake);
    struct Case
    {
        std::function<void()> call;
        const char* pathAndQuery;
        bool bearer;
    };
    const Case cases[] = {
        {[&] { runTask(navigation.myVasks(2)); }, "/api/v1/me/vasks?page=2&size=50&archived=false", true},
        {[&] { runTask(navigation.myVasks(0, std::nullopt, true)); },
         "/api/v1/me/vasks?page=0&size=50&archived=true", true},
        {[&] { runTask(notifications.apiV1NotificationsGet(true)); },
         "/api/v1/notifications?unreadOnly=true&page=0&size=20", false},
        {[&] { runTask(notifications.apiV1NotificationsReadAllPost()); }, "/api/v1/notifications/read-all",
         false},
        {[&] { runTask(notices.searchNoticeTargets(10)); }, "/api/v1/admin/notices/targets?page=0&size=10",
         true},
        {[&] {
             runTask(notices.searchNoticeTargets(
                 10, QStringLiteral("maths 1"),
                                    std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
         },
         "/api/v1/admin/notices/targets?q=maths%201&spaceIds=a&spaceIds=b&page=0&size=10", true},
        {[&] { runTask(notices.listAdminAlerts(1)); }, "/api/v1/admin/alerts?status=ALL&page=1&size=20",
         true},
        {[&] { runTask(notices.listMyAdminAlerts(QStringLiteral("s1"))); },
         "/api/v1/me/admin-alerts?spaceId=s1&page=0&size=3", true},
        {[&] { runTask(notices.listRequestPeople(QStringLiteral("NODE_REQUEST"), QStringLiteral("r1"))); },
         "/api/v1/admin/inbox/request-people?targetType=NODE_REQUEST&targetId=r1&page=0&size=50", true},
        {[&] { runTask(notices.listNoticeThreads(QStringLiteral("n1"), 4)); },
         "/api/v1/admin/notices/n1/threads?page=4&size=20", true},
        {[&] { runTask(notices.listNotices(QStringLiteral("s1"), 0, 10)); },
         "/api/v1/notices?spaceId=s1&page=0&size=10", true},
    };
    expectPathCases(*fake, cases, respondEachWith(204), [](const ApiRequest& request, const Case& c) {
        EXPECT_EQ(request.secure.size(), c.bearer ? 1u : 0u);
    });
}

TEST_F(NoticesInboxCalls, AttentionDeclaresNoSchemeButTheGlanceDoes)
{
    AttentionApi attention(fake);
    GlanceApi glance(fake);
    fake->respondWith(200, R"({"total":2,"items":[{"kind":"vetting","count":2}]})");
    const auto summary = runTask(attention.apiV1MeAttentionGet());
    fake->respondWith(200, R"({"events":[{"eventId":"e1","occurrenceStart":"2024-03-05T08:00:00Z"}],)"
                           R"("attention":{"total":0},"pendingTestCount":1})");
    const auto today = runTask(glance.apiV1MeGlanceGet());
    EXPECT_TRUE(fake->requests()[0].secure.empty());
    EXPECT_EQ(fake->requests()[1].secure.size(), 1u);
    EXPECT_EQ(summary.value->items->at(0).kind, QStringLiteral("vetting"));
    ASSERT_EQ(today.value->events->size(), 1u);
    EXPECT_EQ(today.value->events->at(0).occurrenceStart, Instant::fromCivil(2024, 3, 5, 8, 0));
    EXPECT_EQ(today.value->attention->total, 0);
    // A count written with a decimal point makes the answer unreadable.
    fake->respondWith(200, R"({"total":3.0})");
    EXPECT_THROW(runTask(attention.apiV1MeAttentionGet()), ApiException);
}

TEST(NoticesInboxModels, RequiredFieldsAndEnums)
{
    SendNoticeRequest send;
    send.title = QStringLiteral("Closed");
    send.body = QStringLiteral("No class today");
    EXPECT_EQ(toJson(send), QByteArray(R"({"title":"Closed","body":"No class today","targetSpaceIds":[]})"));

    MessagePersonRequest direct;
    direct.userId = QStringLiteral("u1");
    direct.body = QStringLiteral("Hello");
    direct.about = InboxAboutRequest{InboxAboutRequestTargetTypeEnum::NODE_REQUEST, QStringLiteral("r1")};
    EXPECT_EQ(toJson(direct),
              QByteArray(
                  R"({"userId":"u1","body":"Hello","about":{"targetType":"NODE_REQUEST","targetId":"r1"}})"));

    struct Case
    {
        std::function<void()> read;
        const char* expect; // "missing:Class.field" or "enum:text"
    };
    const Case cases[] = {
        {[] { fromJson<SendNoticeRequest>(QByteArray(R"({"body":"b"})")); },
         "missing:SendNoticeRequest.title"},
        {[] { fromJson<InboxAboutDto>(QByteArray(R"({"label":"Maths","relation":null})")); },
         "missing:InboxAboutDto.relation"},
        {[] {
             fromJson<InboxMessagePageDto>(QByteArray(R"({"items":[{"about":{"relation":"ADDED_IT"}}]})"));
         },
         "missing:InboxAboutDto.label"},
        {[] { fromJson<RequestPersonPageDto>(QByteArray(R"({"items":[{"relation":"added_it"}]})")); },
         "enum:added_it"},
        {[] { fromJson<RequestPersonPageDto>(QByteArray(R"({"items":[{"relation":true}]})")); }, "enum:"},
        {[] { fromJson<InboxMessagePageDto>(QByteArray(R"({"cannotWriteReason":"BANNED"})")); },
         "enum:BANNED"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readFailure(c.read), c.expect) << c.expect;
    const auto page =
        fromJson<InboxMessagePageDto>(QByteArray(R"({"cannotWriteReason":"NOT_YET","canWrite":false})"));
    EXPECT_EQ(page.cannotWriteReason, InboxMessagePageDtoCannotWriteReasonEnum::NOT_YET);
    EXPECT_EQ(page.canWrite, false);
}

TEST(NoticesInboxModels, NullsNestedPeopleAndPages)
{
    const auto alert = fromJson<AdminAlertDto>(QByteArray(
        R"({"id":"a1","handledAt":null,"raisedBy":{"displayName":"Ada","avatar":null},"place":{"spaceId":"s1","kind":"CLASS"}})"));
    EXPECT_FALSE(alert.handledAt.has_value());
    EXPECT_EQ(alert.raisedBy->displayName, QStringLiteral("Ada"));
    EXPECT_EQ(alert.place->kind, QStringLiteral("CLASS"));
    EXPECT_EQ(toJson(alert),
              QByteArray(
                  R"({"id":"a1","place":{"spaceId":"s1","kind":"CLASS"},"raisedBy":{"displayName":"Ada"}})"));

    // The coordinator's alert page holds the coordinator's own alert model.
    const auto mine = fromJson<MyAdminAlertPageDto>(
        QByteArray(R"({"items":[{"id":"a2","hasUnreadAnswer":true}],"totalPages":1})"));
    EXPECT_EQ(mine.items->at(0).hasUnreadAnswer, true);
    EXPECT_THROW(fromJson<MyAdminAlertPageDto>(QByteArray(R"({"items":[null]})")), JsonReadError);

    // The key "from" of a notice keeps its wire name.
    const auto notice = fromJson<NoticeDto>(QByteArray(R"({"from":"The office","withdrawn":false})"));
    EXPECT_EQ(notice.from, QStringLiteral("The office"));
    EXPECT_EQ(toJson(notice), QByteArray(R"({"from":"The office","withdrawn":false})"));
    EXPECT_THROW(fromJson<NoticeDto>(QByteArray(R"({"withdrawn":"no"})")), JsonReadError);
}

// One real request through the network transport, the typed answer read back.
class NoticesInboxRoundTrip : public ApiRoundTripTest
{};

TEST_F(NoticesInboxRoundTrip, AnswersAThread)
{
    service().json(
        "POST", "/api/v1/admin/inbox/threads/:threadId/messages", 200,
        R"({"id":"im1","fromTeam":true,"mine":true,"body":"On it","sentAt":"2024-03-05T09:30:00Z",)"
        R"("about":{"label":"Maths","relation":"ASKED_FOR_IT","state":"WAITING"}})");
    NoticesApi notices(transport);
    InboxMessageRequest body;
    body.body = QStringLiteral("On it");
    const auto answer = runTask(notices.answerInboxThread(QStringLiteral("t1"), body));
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_EQ(answer.value->fromTeam, true);
    EXPECT_EQ(answer.value->sentAt, Instant::fromCivil(2024, 3, 5, 9, 30));
    ASSERT_TRUE(answer.value->about.has_value());
    EXPECT_EQ(answer.value->about->relation, InboxAboutDtoRelationEnum::ASKED_FOR_IT);
    EXPECT_EQ(answer.value->about->state, InboxAboutDtoStateEnum::WAITING);
    const auto seen = onlyRequestTo("POST", "/api/v1/admin/inbox/threads/:threadId/messages");
    EXPECT_EQ(seen.path, "/api/v1/admin/inbox/threads/t1/messages");
    EXPECT_EQ(seen.rawQuery, "");
    EXPECT_EQ(seen.body, R"({"body":"On it"})");
}

} // namespace
} // namespace qm::api
