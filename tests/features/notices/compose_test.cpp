// The notice composer: the 50-target limit, what may be sent, the confirmation wording, route
// arguments, the same client request id on a retry, searches that wait for the typing to stop
// and drop older answers, and the screen itself (create with the confirm dialog, edit).
#include "app/features/notices/controllers/notice_compose_controller.h"
#include "app/features/notices/views/notice_compose_view.h"
#include "notices_rig.h"
#include "notices_screen_rig.h"
#include "platform/state/clock.h"

#include <QLineEdit>
#include <QVariantList>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::NoticeComposeController;
using qm::test::HeldTransport;

const QString kTargets = QStringLiteral("/api/v1/admin/notices/targets");

qm::api::NoticeTargetDto targetOf(const QString& id, const char* kind = "CLASS", qint64 students = 10,
                                  qint64 tutors = 1)
{
    qm::api::NoticeTargetDto t;
    t.spaceId = id;
    t.kind = QString::fromLatin1(kind);
    t.name = id;
    t.studentCount = students;
    t.tutorCount = tutors;
    return t;
}

class Composer : public ::testing::Test
{
protected:
    std::shared_ptr<HeldTransport> net = std::make_shared<HeldTransport>();
    qm::ServiceRegistry registry;
    qm::FakeClock clock;

    std::shared_ptr<NoticeComposeController> open(NoticeComposeController::Options options = {})
    {
        options.clock = &clock;
        auto service = qm::test::noticesOver(net);
        registry.lazyPut<NoticeComposeController>(
            [service, options] { return std::make_shared<NoticeComposeController>(service, options); });
        return registry.find<NoticeComposeController>();
    }
};

TEST_F(Composer, ANoticeGoesToAtMostFiftyTargets)
{
    auto c = open();
    for (int i = 0; i < 50; ++i)
        c->toggle(targetOf(QString::number(i)));
    c->toggle(targetOf(u"one-more"_s));
    EXPECT_EQ(c->chosen().size(), 50u);
    EXPECT_FALSE(c->isChosen(targetOf(u"one-more"_s)));
    c->toggle(targetOf(u"7"_s)); // the same target under another row object: unticks it
    EXPECT_EQ(c->chosen().size(), 49u);
    c->toggle(targetOf(u"one-more"_s));
    EXPECT_TRUE(c->isChosen(targetOf(u"one-more"_s)));
}

TEST_F(Composer, WhatMayBeSent)
{
    auto c = open();
    c->titleText.set(u"Revision"_s);
    c->bodyText.set(u"Bring your notes."_s);
    EXPECT_FALSE(c->canSend()); // no target yet
    c->toggle(targetOf(u"a"_s));
    EXPECT_TRUE(c->canSend());
    c->titleText.set(u"  "_s + QString(121, u'x') + u"  "_s);
    EXPECT_FALSE(c->canSend());
    c->titleText.set(u"  "_s + QString(120, u'x') + u"  "_s);
    EXPECT_TRUE(c->canSend());
    c->bodyText.set(u"     "_s);
    EXPECT_FALSE(c->canSend());
    c->bodyText.set(QString(2001, u'y'));
    EXPECT_FALSE(c->canSend());

    net->on("GET", "/api/v1/admin/notices/n1", R"({"id":"n1","title":"Old","body":"Old body","places":[]})");
    registry.clear();
    NoticeComposeController::Options edit;
    edit.noticeId = u"n1"_s;
    auto e = open(edit);
    ASSERT_TRUE(qm::test::spinUntil([&] { return !e->loading() && e->titleText() == u"Old"_s; }));
    EXPECT_TRUE(e->canSend()); // edit mode needs no target
}

TEST_F(Composer, TheConfirmationCountsClassesAndCourses)
{
    auto c = open();
    c->toggle(targetOf(u"a"_s, "CLASS", 30, 2));
    c->toggle(targetOf(u"b"_s, "CLASS", 20, 1));
    c->toggle(targetOf(u"c"_s, "COURSE", 5, 0));
    EXPECT_EQ(c->approxPeople(), 58);
    EXPECT_EQ(
        c->confirmText(),
        u"Send to 2 classes and 1 course, about 58 people? They’ll get a notification and see it on the page."_s);
    c->remove(targetOf(u"a"_s));
    c->remove(targetOf(u"b"_s));
    EXPECT_TRUE(c->confirmText().startsWith(u"Send to 1 course, about 5 people?"_s));
    EXPECT_EQ(NoticeComposeController::sentText(1), u"Sent to 1 person."_s);
    EXPECT_EQ(NoticeComposeController::sentText(std::nullopt), u"Sent to 0 people."_s);
}

TEST_F(Composer, RouteArgumentsChooseTargets)
{
    struct Case
    {
        QVariant arguments;
        std::vector<QString> ids;
    };
    const std::vector<Case> cases{
        {QVariant(), {}},
        {QVariant(u"s1"_s), {}},
        {QVariantMap{{u"spaceIds"_s, u"s1"_s}}, {}},
        {QVariantMap{{u"spaceIds"_s, QVariantList{u"s1"_s, 7, u"s2"_s}}}, {u"s1"_s, u"s2"_s}},
        {QVariantMap{{u"spaceIds"_s, QStringList{u"s3"_s}}}, {u"s3"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoticeComposeController::spaceIdsOf(c.arguments), c.ids);
}

TEST_F(Composer, ARetryCarriesTheSameClientRequestId)
{
    auto c = open();
    c->titleText.set(u"Revision"_s);
    c->bodyText.set(u"Bring your notes."_s);
    c->toggle(targetOf(u"a"_s));
    net->on("POST", "/api/v1/admin/notices",
            [](const qm::api::ApiRequest&) { return HeldTransport::error(500, "BOOM", "Down."); });
    c->launch(c->send());
    ASSERT_TRUE(qm::test::spinUntil(
        [&] { return net->count("POST", "/api/v1/admin/notices") == 1 && !c->sending(); }));
    EXPECT_EQ(c->titleText(), u"Revision"_s); // kept
    net->on("POST", "/api/v1/admin/notices", R"({"id":"n9","recipientCount":11})");
    c->launch(c->send());
    ASSERT_TRUE(qm::test::spinUntil(
        [&] { return net->count("POST", "/api/v1/admin/notices") == 2 && !c->sending(); }));
    std::vector<QString> keys;
    for (const auto& r : net->sent)
        if (r.method == "POST")
            keys.push_back(QJsonDocument::fromJson(*r.body).object().value("clientRequestId").toString());
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_EQ(keys[0], c->clientRequestId);
    EXPECT_EQ(keys[0].size(), 36);
}

TEST_F(Composer, SearchesWaitForTheTypingAndDropOlderAnswers)
{
    auto c = open();
    net->on("GET", kTargets + "?q=ab", R"({"items":[{"spaceId":"old","name":"Old"}]})");
    net->on("GET", kTargets + "?q=abc", R"({"items":[{"spaceId":"new","name":"New"}]})");
    c->onQuery(u"a"_s);
    clock.advance(400ms);
    qm::test::spin();
    EXPECT_EQ(net->count("GET", kTargets), 0); // one letter asks nothing
    c->onQuery(u"ab"_s);
    clock.advance(200ms);
    c->onQuery(u"abc"_s);
    clock.advance(300ms);
    ASSERT_TRUE(qm::test::spinUntil([&] { return !c->results().empty(); }));
    EXPECT_EQ(net->count("GET", kTargets), 1);
    EXPECT_EQ(c->results().front().spaceId, u"new"_s);
    EXPECT_TRUE(net->last("GET", kTargets)->pathAndQuery().contains(u"size=30"_s));

    // An answer to "ab" that comes after the query became "abc" is dropped.
    net->hold("GET", kTargets + "?q=ab&");
    c->onQuery(u"ab"_s);
    clock.advance(300ms);
    qm::test::spin();
    ASSERT_EQ(net->heldCount(), 1);
    c->onQuery(u"abc"_s);
    clock.advance(300ms);
    ASSERT_TRUE(qm::test::spinUntil([&] { return net->count("GET", kTargets) == 3 && !c->searching(); }));
    net->release("GET", kTargets + "?q=ab&");
    qm::test::spin(40);
    EXPECT_EQ(c->results().front().spaceId, u"new"_s);
    EXPECT_FALSE(c->searching());
}

class ComposeScreen : public qm::test::NoticesScreens
{
protected:
    std::vector<qm::RouteEntry> routes() override
    {
        auto entries = NoticesScreens::routes();
        entries.push_back(qm::test::noticeRoute<qm::NoticeComposeBinding, qm::NoticeComposeView>(
            qm::Routes::adminInboxNewNotice));
        entries.push_back(qm::test::noticeRoute<qm::NoticeEditBinding, qm::NoticeComposeView>(
            qm::Routes::adminInboxEditNotice));
        entries.push_back(qm::test::standIn(qm::Routes::adminInboxNotice));
        return entries;
    }
};

TEST_F(ComposeScreen, WritesChoosesConfirmsAndSends)
{
    ASSERT_TRUE(screen.open(qm::Routes::adminInboxNewNotice,
                            QVariantMap{{u"spaceIds"_s, QVariantList{u"space-phy-ss2"_s}}}));
    ASSERT_TRUE(screen.waitFor("notice-chosen-space-phy-ss2"));
    ASSERT_TRUE(screen.click("notice-template-No outline yet"));
    EXPECT_EQ(screen.text("notice-compose-title"), u"No course outline yet"_s);
    ASSERT_TRUE(screen.type("notice-compose-search", u"phy"_s));
    screen.fakeClock()->advance(300ms);
    ASSERT_TRUE(screen.waitFor("notice-target-space-phy-204"));
    ASSERT_TRUE(screen.click("notice-target-space-phy-204"));
    ASSERT_TRUE(screen.waitFor("notice-chosen-space-phy-204"));
    // Physics SS2 and its Waves and optics: their students and tutors.
    EXPECT_EQ(screen.text("notice-compose-send"), u"Send to about 44 people"_s);
    qm::test::letAnimationsEnd();
    screen.shotSet(shotName(u"compose-create"_s));
    ASSERT_TRUE(screen.click("notice-compose-send"));
    ASSERT_TRUE(screen.waitFor("notice-compose-confirm"));
    screen.shotSet(shotName(u"compose-confirm"_s));
    ASSERT_TRUE(screen.click("notice-compose-confirm"));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find("stand-in"); }));
    EXPECT_TRUE(screen.text("stand-in").startsWith(u"/home/admin-inbox/notice/anotice-new-"_s));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/admin/notices");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json.object().value("targetSpaceIds").toArray().size(), 2);
}

TEST_F(ComposeScreen, CancellingTheQuestionSendsNothing)
{
    ASSERT_TRUE(screen.open(qm::Routes::adminInboxNewNotice));
    ASSERT_TRUE(screen.type("notice-compose-title", u"Hello"_s));
    ASSERT_TRUE(screen.type("notice-compose-body", u"Everyone."_s));
    ASSERT_TRUE(screen.type("notice-compose-search", u"bio"_s));
    screen.fakeClock()->advance(300ms);
    ASSERT_TRUE(screen.waitFor("notice-target-space-bio-ss2"));
    ASSERT_TRUE(screen.click("notice-target-space-bio-ss2"));
    ASSERT_TRUE(screen.click("notice-compose-send"));
    ASSERT_TRUE(screen.waitFor("dialog-cancel"));
    ASSERT_TRUE(screen.click("dialog-cancel"));
    qm::test::spin(20);
    EXPECT_TRUE(screen.service().requestsTo("POST", "/api/v1/admin/notices").empty());
    EXPECT_EQ(screen.text("notice-compose-title"), u"Hello"_s);
}

TEST_F(ComposeScreen, EditsANoticeSent)
{
    ASSERT_TRUE(screen.open(qm::Routes::adminInboxEditNoticePath(u"anotice-outline"_s)));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text("notice-compose-title") == u"Diffraction questions on the way"_s; }));
    EXPECT_EQ(screen.text("notice-compose-sent-to"), u"PHY 202 · Physics SS2"_s);
    EXPECT_EQ(screen.text("notice-compose-send"), u"Save changes"_s);
    EXPECT_FALSE(screen.find("notice-compose-search"));
    qm::test::letAnimationsEnd();
    screen.shotSet(shotName(u"compose-edit"_s));
}

} // namespace
