// The notice strip: no strip without its switches or the notices service, only the alerts part
// with "admin_alerts" alone, the count and "All notices", each part failing alone, answers of a
// load for an earlier space dropped, and the cards it shows (over the demo data).
#include "app/core/shared_ui/notice_strip.h"
#include "notices_rig.h"
#include "notices_screen_rig.h"
#include "platform/state/controller.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

using qm::NoticeStrip;
using qm::test::HeldTransport;

const QString kNotices = QStringLiteral("/api/v1/notices?spaceId=");
const QString kAlerts = QStringLiteral("/api/v1/me/admin-alerts?spaceId=");

QByteArray noticePage(const QByteArray& id, std::optional<int> total)
{
    QByteArray page = "{\"items\":[{\"id\":\"" + id + "\",\"title\":\"Notice " + id + "\"}]";
    if (total) page += ",\"totalElements\":" + QByteArray::number(*total);
    return page + "}";
}

class Strip : public ::testing::Test
{
protected:
    std::shared_ptr<HeldTransport> net = std::make_shared<HeldTransport>();
    qm::ServiceRegistry registry;
    qm::test::NoticeSwitches switches{registry};
    qm::JobScope jobs;

    std::shared_ptr<NoticeStrip> make()
    {
        return std::make_shared<NoticeStrip>(qm::test::noticesOver(net), true, true);
    }
    void load(const std::shared_ptr<NoticeStrip>& strip, const QString& space, bool* done = nullptr)
    {
        auto run = [](std::shared_ptr<NoticeStrip> s, QString id, bool* flag) -> qm::Job<> {
            auto job = s->load(id);
            co_await std::move(job);
            if (flag) *flag = true;
        };
        jobs.launch(run(strip, space, done));
    }
};

TEST_F(Strip, AStripAsksOnlyForThePartsSwitchedOnAndNeedsTheService)
{
    switches.set(QJsonObject{{"class_notices", false}, {"admin_alerts", false}});
    registry.put(qm::test::noticesOver(net));
    auto strip = NoticeStrip::forPage(&registry);
    ASSERT_TRUE(strip) << "the strip follows its switches";
    net->on("GET", kAlerts, R"({"items":[{"id":"a1","status":"OPEN","body":"Help"}]})");
    bool done = false;
    load(strip, u"s1"_s, &done);
    ASSERT_TRUE(qm::test::spinUntil([&] { return done; }));
    EXPECT_EQ(net->count("GET", kNotices) + net->count("GET", kAlerts), 0) << "both off: nothing asked";

    switches.set(QJsonObject{{"admin_alerts", true}});
    EXPECT_FALSE(strip->noticesOn);
    EXPECT_TRUE(strip->alertsOn);
    done = false;
    load(strip, u"s1"_s, &done);
    ASSERT_TRUE(qm::test::spinUntil([&] { return done; }));
    EXPECT_EQ(net->count("GET", kNotices), 0);
    EXPECT_EQ(strip->myAlerts().size(), 1u);

    // Turned off again: the next load drops the part.
    switches.set(QJsonObject{});
    done = false;
    load(strip, u"s1"_s, &done);
    ASSERT_TRUE(qm::test::spinUntil([&] { return done; }));
    EXPECT_TRUE(strip->myAlerts().empty());

    qm::ServiceRegistry bare;
    qm::test::NoticeSwitches on{bare};
    on.allOn();
    EXPECT_FALSE(NoticeStrip::forPage(&bare)); // no ClassNoticesService
}

TEST_F(Strip, CountsNoticesAndFailsPartByPart)
{
    struct Case
    {
        QByteArray answer;
        int status;
        bool latest;
        qint64 count;
    };
    const std::vector<Case> cases{
        {noticePage("n1", 5), 200, true, 5},
        {noticePage("n1", 1), 200, true, 1},
        {noticePage("n1", std::nullopt), 200, true, 1}, // no total: the items on the page
        {R"({"items":[]})", 200, false, 0},
        {R"({"code":"BOOM","message":"Down"})", 500, false, 0},
    };
    for (const Case& c : cases) {
        net = std::make_shared<HeldTransport>();
        net->on("GET", kNotices, c.answer, c.status);
        net->on("GET", kAlerts, R"({"items":[{"id":"a1","status":"HANDLED","body":"Done"}]})");
        auto strip = make();
        bool done = false;
        load(strip, u"s1"_s, &done);
        ASSERT_TRUE(qm::test::spinUntil([&] { return done; }));
        EXPECT_EQ(strip->latest().has_value(), c.latest) << c.answer.toStdString();
        EXPECT_EQ(strip->noticeCount(), c.count) << c.answer.toStdString();
        EXPECT_EQ(strip->myAlerts().size(), 1u) << "the alerts part does not depend on the notices part";
        const auto asked = net->last("GET", kNotices);
        ASSERT_TRUE(asked);
        EXPECT_TRUE(asked->pathAndQuery().contains(u"size=1"_s));
    }
}

TEST_F(Strip, AnswersForAnEarlierSpaceAreDropped)
{
    net->on("GET", kNotices + "first", noticePage("old", 9));
    net->on("GET", kAlerts + "first", R"({"items":[{"id":"old-alert","status":"OPEN"}]})");
    net->on("GET", kNotices + "second", noticePage("new", 2));
    net->on("GET", kAlerts + "second", R"({"items":[]})");
    net->hold("GET", kNotices + "first");
    net->hold("GET", kAlerts + "first");
    auto strip = make();
    load(strip, u"first"_s);
    bool done = false;
    load(strip, u"second"_s, &done);
    ASSERT_TRUE(qm::test::spinUntil([&] { return done; }));
    net->release("GET", kNotices + "first");
    net->release("GET", kAlerts + "first");
    qm::test::spin(40);
    ASSERT_TRUE(strip->latest());
    EXPECT_EQ(strip->latest()->id, u"new"_s);
    EXPECT_EQ(strip->noticeCount(), 2);
    EXPECT_TRUE(strip->myAlerts().empty());
    EXPECT_EQ(strip->spaceId(), u"second"_s);
}

TEST(StripWording, AlertStates)
{
    qm::api::MyAdminAlertDto a;
    a.status = u"HANDLED"_s;
    a.hasUnreadAnswer = true;
    EXPECT_EQ(qm::NoticeStripCards::alertState(a), u"New answer"_s);
    a.hasUnreadAnswer = false;
    EXPECT_EQ(qm::NoticeStripCards::alertState(a), u"Handled"_s);
    a.status = u"OPEN"_s;
    EXPECT_EQ(qm::NoticeStripCards::alertState(a), u"Open"_s);
}

// The cards over the demo class, in a page of their own.
class StripPage : public qm::test::NoticesScreens
{
protected:
    std::vector<qm::RouteEntry> routes() override
    {
        auto entries = NoticesScreens::routes();
        qm::RouteEntry page;
        page.pattern = u"/home/strip-host/:spaceId"_s;
        page.view = [this](const qm::RouteContext& route) -> QWidget* {
            auto* host = new QWidget;
            host->setObjectName(u"strip-host"_s);
            strip = NoticeStrip::forPage(&screen.registry());
            auto* layout = new QVBoxLayout(host);
            layout->setContentsMargins(16, 16, 16, 16);
            if (strip) {
                layout->addWidget(new qm::NoticeStripCards(strip));
                scope.launch(strip->load(route.param(u"spaceId"_s)));
            }
            layout->addStretch(1);
            return host;
        };
        entries.push_back(page);
        return entries;
    }
    std::shared_ptr<NoticeStrip> strip;
    qm::JobScope scope;
};

TEST_F(StripPage, ShowsTheLatestNoticeAndOwnAlerts)
{
    // Physics SS2's coordinator, who has raised @admin alerts from its chat.
    signInAs(qm::test::demoStudentEmail);
    ASSERT_TRUE(screen.open(u"/home/strip-host/space-phy-ss2"_s));
    ASSERT_TRUE(screen.waitFor("notice-strip-card"));
    ASSERT_TRUE(screen.waitFor("my-alerts-card"));
    EXPECT_EQ(screen.text("notice-strip-title"), u"Lab coats on Friday"_s);
    EXPECT_EQ(screen.text("notice-strip-from"), u"From Quillmere"_s);
    EXPECT_EQ(screen.text("notice-strip-all"), u"All notices (25) ›"_s);
    screen.shotSet(shotName(u"strip-cards"_s));
    ASSERT_TRUE(screen.click("notice-strip-all"));
    ASSERT_TRUE(screen.waitFor("space-notices-list"));
}

TEST_F(StripPage, TakesNoSpaceWithNothingToShow)
{
    ASSERT_TRUE(screen.open(u"/home/strip-host/space-empty"_s));
    qm::test::spin(40);
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.service().requestsTo("GET", "/api/v1/notices").size() == 1u; }));
    qm::test::spin(40);
    EXPECT_FALSE(screen.find("notice-strip-card"));
    EXPECT_FALSE(screen.find("notice-strip"));
}

} // namespace
