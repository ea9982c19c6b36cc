// The People tab: the staff decision taken once, the status filter with late answers, the
// reset question with its lock, picture removal, refusals and the outcome lines.
#include "app/core/navigation/routes.h"
#include "app/features/chat/controllers/profile_reports_controller.h"
#include "app/features/chat/views/chat_moderation_view.h"
#include "chat_pages_fixture.h"
#include "demo_time.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_choice_chip.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVariantMap>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class ChatNameReports : public qm::test::ChatPages
{
protected:
    qm::ProfileReportsController* people()
    {
        return screen.registry().isRegistered<qm::ProfileReportsController>()
                   ? screen.registry().find<qm::ProfileReportsController>().get()
                   : nullptr;
    }
    bool openPeople()
    {
        setSwitches(QJsonObject{
            {"chat", false}, {"name_visibility", true}, {"avatars", true}, {"avatar_pictures", pictures}});
        if (!screen.open(qm::Routes::chatModeration, QVariantMap{{u"tab"_s, u"People"_s}})) return false;
        if (!screen.waitUntil([&] { return people() && !people()->loading.peek(); })) return false;
        people()->notices = recordNotices();
        return true;
    }
    std::vector<QString> texts(const QString& key)
    {
        std::vector<QString> out;
        if (auto* page = screen.page())
            for (auto* label : page->findChildren<QLabel*>(key))
                if (label->isVisible()) out.push_back(label->text());
        return out;
    }
    std::vector<QAbstractButton*> buttons(const QString& key)
    {
        std::vector<QAbstractButton*> out;
        if (auto* page = screen.page())
            for (auto* b : page->findChildren<QAbstractButton*>(key))
                if (b->isVisible()) out.push_back(b);
        return out;
    }
    bool waitForCards(std::size_t count)
    {
        return screen.waitUntil([&] {
            return people() && !people()->loading.peek() && texts(u"profile-report-line"_s).size() == count;
        });
    }
    std::size_t listLoads()
    {
        return screen.service().requestsTo("GET", "/api/v1/moderation/profile-reports").size();
    }

    bool pictures = true;
};

} // namespace

TEST_F(ChatNameReports, AFailedFirstLoadKeepsThePeopleTabHiddenForGood)
{
    screen.service().failNext("GET", "/api/v1/moderation/profile-reports",
                              qm::test::Failure::status(500, "BOOM", "Names are resting."));
    ASSERT_TRUE(openPeople());
    ASSERT_TRUE(screen.waitFor(u"chat-moderation-nothing"_s)) << "staff nowhere and the load failed";
    auto* c = people();
    EXPECT_FALSE(c->staffSomewhere.peek());
    c->launch(c->load());
    ASSERT_TRUE(screen.waitUntil([&] { return !c->loading.peek() && !c->reports.peek().empty(); }));
    screen.settle();
    EXPECT_FALSE(c->staffSomewhere.peek()) << "decided once";
    EXPECT_TRUE(screen.find(u"chat-moderation-nothing"_s));
}

TEST_F(ChatNameReports, PendingReportsShowTheirLinesAndActions)
{
    ASSERT_TRUE(openPeople());
    ASSERT_TRUE(waitForCards(20));
    EXPECT_TRUE(people()->staffSomewhere.peek()) << "one pending report makes the tab";
    const auto lines = texts(u"profile-report-line"_s);
    // The report's local day and month and its time on the 24-hour clock, never a year.
    const QDateTime reported = qm::test::demo::demoStart().addSecs(-35 * 60).toLocalTime();
    EXPECT_EQ(lines[0],
              u"Nickname · Inappropriate · Biology 101 · "_s + reported.toString(u"d MMM, HH:mm"_s));
    EXPECT_TRUE(lines[3].startsWith(u"Name · Something else · Seen outside a class · "_s))
        << lines[3].toStdString();
    EXPECT_EQ(texts(u"profile-report-nickname"_s)[0], u"Nickname when reported: \"TheKing\""_s);
    EXPECT_EQ(texts(u"profile-report-nickname"_s)[1],
              u"They had no nickname when this was reported — this is about their registered name."_s);
    // An avatar report without a nickname: Dismiss and Remove picture, no reset.
    EXPECT_EQ(buttons(u"profile-report-dismiss"_s).size(), 20u);
    EXPECT_EQ(buttons(u"profile-report-reset"_s).size(), 12u);
    EXPECT_EQ(buttons(u"profile-report-remove-picture"_s).size(), 8u);
    screen.shotSet(u"chat/name-reports"_s);
}

TEST_F(ChatNameReports, WithoutPicturesOnlyDismissIsOfferedForAnAvatar)
{
    pictures = false;
    ASSERT_TRUE(openPeople());
    ASSERT_TRUE(waitForCards(20));
    EXPECT_TRUE(buttons(u"profile-report-remove-picture"_s).empty());
}

TEST_F(ChatNameReports, TwoQuickFilterChangesShowOnlyTheLater)
{
    ASSERT_TRUE(openPeople());
    ASSERT_TRUE(waitForCards(20));
    auto* c = people();
    qm::test::FakeGate actioned;
    screen.service().failNext("GET", "/api/v1/moderation/profile-reports", qm::test::Failure::held(actioned));
    c->setStatus(u"ACTIONED"_s);
    ASSERT_TRUE(actioned.waitForHeld());
    c->setStatus(u"DISMISSED"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return !c->loading.peek(); }));
    ASSERT_TRUE(waitForCards(2));
    actioned.open();
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; })); // the late answer came and went
    screen.settle();
    ASSERT_EQ(c->reports.peek().size(), 2u);
    EXPECT_EQ(texts(u"profile-report-outcome"_s), (std::vector<QString>{u"Dismissed."_s, u"Dismissed."_s}));
    EXPECT_TRUE(screen.find<QAbstractButton>(u"profile-reports-DISMISSED"_s)->isChecked());
}

TEST_F(ChatNameReports, DecidedReportsSayWhatWasDone)
{
    ASSERT_TRUE(openPeople());
    ASSERT_TRUE(screen.waitFor(u"profile-reports-ACTIONED"_s));
    ASSERT_TRUE(screen.click(u"profile-reports-ACTIONED"_s));
    ASSERT_TRUE(waitForCards(3));
    EXPECT_EQ(texts(u"profile-report-outcome"_s),
              (std::vector<QString>{
                  u"Nickname reset; name choices locked until "_s +
                      qm::test::demo::demoStart().addDays(3).toLocalTime().toString(u"d MMM"_s) + u'.',
                  u"Nickname reset."_s, u"Picture removed; new uploads blocked for 30 days."_s}));
    EXPECT_TRUE(buttons(u"profile-report-dismiss"_s).empty());
    screen.shotSet(u"chat/name-reports-decided"_s);
}

TEST_F(ChatNameReports, ResettingAsksForTheLockAndSendsThirtyDaysByDefault)
{
    ASSERT_TRUE(openPeople());
    ASSERT_TRUE(waitForCards(20));
    buttons(u"profile-report-reset"_s)[0]->click();
    ASSERT_TRUE(screen.waitFor(u"profile-reset-dialog"_s));
    EXPECT_TRUE(screen.find<qm::QMChoiceChip>(u"lock-days-30"_s)->isChecked());
    screen.shotSet(u"chat/name-reset-dialog"_s);
    ASSERT_TRUE(screen.type(u"profile-reset-note"_s, u"  Please pick another one.  "_s));
    ASSERT_TRUE(screen.click(u"profile-reset-confirm"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !successes.empty(); }));
    EXPECT_EQ(successes.back(), u"Nickname reset. Their name choices are locked for 30 days."_s);
    const auto posted =
        screen.service().requestsTo("POST", "/api/v1/moderation/profile-reports/:reportId/decision");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(
        posted[0].json.object(),
        (QJsonObject{{"action", "RESET_NICKNAME"}, {"lockDays", 30}, {"note", "Please pick another one."}}));
    ASSERT_TRUE(waitForCards(20));
    EXPECT_EQ(people()->reports.peek().front().id, u"demo-name-2"_s) << "the reset one left the pending list";

    // Cancelling decides nothing.
    buttons(u"profile-report-reset"_s)[0]->click();
    ASSERT_TRUE(screen.waitFor(u"lock-days-90"_s));
    ASSERT_TRUE(screen.click(u"lock-days-90"_s));
    ASSERT_TRUE(screen.click(u"profile-reset-cancel"_s));
    screen.settle();
    EXPECT_EQ(
        screen.service().requestsTo("POST", "/api/v1/moderation/profile-reports/:reportId/decision").size(),
        1u);
}

TEST_F(ChatNameReports, RefusalsSayWhyWithoutReloading)
{
    ASSERT_TRUE(openPeople());
    ASSERT_TRUE(waitForCards(20));
    struct Case
    {
        int status;
        QString sentence;
    };
    const std::vector<Case> cases{{409, u"This report has already been decided."_s},
                                  {403, u"A report about you is decided by somebody else."_s},
                                  {404, u"This report is no longer yours to decide."_s}};
    for (const auto& c : cases) {
        const std::size_t loads = listLoads();
        screen.service().failNext("POST", "/api/v1/moderation/profile-reports/:reportId/decision",
                                  qm::test::Failure::status(c.status));
        const std::size_t before = errors.size();
        buttons(u"profile-report-dismiss"_s)[0]->click();
        ASSERT_TRUE(screen.waitUntil([&] { return errors.size() == before + 1; }));
        EXPECT_EQ(errors.back(), c.sentence);
        screen.settle();
        EXPECT_EQ(listLoads(), loads) << "not reloaded";
        ASSERT_TRUE(screen.waitUntil([&] { return people()->busy.peek().isEmpty(); }));
    }
    EXPECT_TRUE(successes.empty());
}

TEST_F(ChatNameReports, PictureRemovalAndShowMore)
{
    ASSERT_TRUE(openPeople());
    ASSERT_TRUE(waitForCards(20));
    ASSERT_TRUE(screen.waitFor(u"profile-reports-more"_s));
    reveal(u"profile-reports-more"_s);
    ASSERT_TRUE(screen.click(u"profile-reports-more"_s));
    ASSERT_TRUE(waitForCards(23));
    EXPECT_FALSE(people()->hasMore.peek());
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"profile-reports-more"_s); }));
    buttons(u"profile-report-remove-picture"_s)[0]->click();
    ASSERT_TRUE(screen.waitUntil([&] { return !successes.empty(); }));
    EXPECT_EQ(successes.back(), u"Picture removed. They can upload another in 30 days."_s);
    EXPECT_EQ(screen.service()
                  .requestsTo("POST", "/api/v1/moderation/profile-reports/:reportId/decision")[0]
                  .json.object(),
              (QJsonObject{{"action", "REMOVE_PICTURE"}}));
    ASSERT_TRUE(waitForCards(20)) << "back to the first page of the filter";
}
