// The expert-interest review over the demo's 45 new entries: the pager's lines and buttons, the
// chips and their counts, two quick filter changes showing the second, the empty state, and one
// entry's page: a note sent with a status only when changed, a cleared note sent empty, Accept
// disabling itself; an entry whose list comes as null failing the page; plus relativeTime.
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/features/marketing/interest/expert_interest_controllers.h"
#include "app/features/marketing/interest/expert_interest_texts.h"
#include "app/features/marketing/interest/expert_interest_views.h"
#include "institutions_rig.h"
#include "widgets/qm_button.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_label.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QPlainTextEdit>

#include <atomic>

namespace {

using namespace qm;
using namespace qm::test;
using namespace Qt::StringLiterals;

constexpr const char* kExpertInterestListPath = "/api/v1/admin/expert-interest";
constexpr const char* kPatchPath = "/api/v1/admin/expert-interest/:interestId";

TEST(ExpertInterestTexts, RelativeTime)
{
    const QDateTime now(QDate(2026, 3, 12), QTime(15, 0), Qt::LocalTime);
    struct Case
    {
        QDateTime moment;
        QString text;
    };
    const std::vector<Case> cases{
        {now.addSecs(-30), u"just now"_s},         {now.addSecs(600), u"just now"_s},
        {now.addSecs(-60), u"1 minute ago"_s},     {now.addSecs(-59 * 60), u"59 minutes ago"_s},
        {now.addSecs(-3600), u"1 hour ago"_s},     {now.addSecs(-5 * 3600), u"5 hours ago"_s},
        {now.addSecs(-30 * 3600), u"yesterday"_s}, {now.addDays(-3), u"3 days ago"_s},
        {now.addDays(-10), u"2 Mar 2026"_s},      {now.addDays(-100), u"2 Dec 2025"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relativeTime(c.moment, now), c.text) << c.moment.toString(Qt::ISODate).toStdString();
}

TEST(ExpertInterestTexts, PagerLines)
{
    EXPECT_EQ(pagerLine(1, 20, 45, false, true), u"1–20 of 45"_s);
    EXPECT_EQ(pagerLine(41, 45, 45, true, false), u"41–45 of 45"_s);
    EXPECT_EQ(pagerLine(1, 12, 12, false, false), u"12 of 12"_s);
}

class ExpertInterestScreens : public InstitutionsScreen
{
protected:
    void SetUp() override
    {
        InstitutionsScreen::SetUp();
        screen.fakeClock()->setNowMs(QDateTime::currentMSecsSinceEpoch());
        RouteEntry list;
        list.pattern = Routes::adminExpertInterest;
        list.binding = std::make_shared<ExpertInterestListBinding>();
        list.view = [](const RouteContext& route) -> QWidget* { return new ExpertInterestListView(route); };
        RouteEntry detail;
        detail.pattern = Routes::adminExpertInterestDetail;
        detail.binding = std::make_shared<ExpertInterestDetailBinding>();
        detail.view = [](const RouteContext& route) -> QWidget* {
            return new ExpertInterestDetailView(route);
        };
        routes({list, detail});
    }
    std::shared_ptr<ExpertInterestListController> list()
    {
        return screen.registry().findOrNull<ExpertInterestListController>();
    }
    bool openList()
    {
        if (!screen.open(Routes::adminExpertInterest)) return false;
        if (!screen.waitUntil([&] { return list() && !list()->loading.peek(); })) return false;
        // Let the page take the answer before the test looks at it.
        screen.settle();
        return true;
    }
};

TEST_F(ExpertInterestScreens, ThePagerWalksFortyFiveEntries)
{
    ASSERT_TRUE(openList());
    EXPECT_EQ(screen.text(u"pager-line"_s), u"1–20 of 45"_s);
    EXPECT_FALSE(screen.find(u"pager-previous"_s)->isEnabled());
    EXPECT_EQ(screen.find<QMChoiceChip>(u"interest-chip-NEW"_s)->label(), u"New · 45"_s);
    EXPECT_EQ(screen.find<QMChoiceChip>(u"interest-chip-SPAM"_s)->label(), u"Spam"_s);
    EXPECT_EQ(screen.find(u"interest-interest-0"_s)->findChild<QLabel*>(u"interest-line"_s)->text(),
              u"Tutor · MSc · just now"_s);
    EXPECT_EQ(screen.find(u"interest-interest-1"_s)->findChild<QLabel*>(u"interest-line"_s)->text(),
              u"SME · PhD · 5 hours ago"_s);
    EXPECT_EQ(screen.find(u"interest-interest-2"_s)->findChild<QLabel*>(u"interest-line"_s)->text(),
              u"Either · MSc · 10 hours ago"_s);
    shots(u"interest-list"_s);
    ASSERT_TRUE(screen.click(u"pager-next"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text(u"pager-line"_s) == u"21–40 of 45"_s; }));
    ASSERT_TRUE(screen.click(u"pager-next"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text(u"pager-line"_s) == u"41–45 of 45"_s; }));
    EXPECT_FALSE(screen.find(u"pager-next"_s)->isEnabled());
    EXPECT_TRUE(screen.find(u"pager-previous"_s)->isEnabled());

    ASSERT_TRUE(screen.click(u"interest-chip-CONTACTED"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text(u"pager-line"_s) == u"12 of 12"_s; }));
    EXPECT_FALSE(screen.find(u"pager-next"_s)->isEnabled());
    EXPECT_FALSE(screen.find(u"pager-previous"_s)->isEnabled());
    // Choosing the chip that is chosen already asks nothing.
    const std::size_t asked = requestsTo("GET", kExpertInterestListPath);
    ASSERT_TRUE(screen.click(u"interest-chip-CONTACTED"_s));
    screen.settle();
    EXPECT_EQ(requestsTo("GET", kExpertInterestListPath), asked);

    ASSERT_TRUE(screen.click(u"interest-chip-SPAM"_s));
    ASSERT_TRUE(screen.waitFor(u"interest-empty"_s));
    EXPECT_EQ(screen.find<QMEmptyState>(u"interest-empty"_s)->messageLabel()->text(), u"No spam entries."_s);
    EXPECT_FALSE(screen.find(u"pager"_s));
    shots(u"interest-empty"_s);
}

TEST_F(ExpertInterestScreens, TwoQuickFilterChangesShowTheSecond)
{
    ASSERT_TRUE(openList());
    qm::test::FakeGate contacted;
    screen.service().failNext("GET", kExpertInterestListPath, Failure::held(contacted));
    list()->setStatus(u"CONTACTED"_s);
    ASSERT_TRUE(contacted.waitForHeld());
    list()->setStatus(u"ACCEPTED"_s);
    ASSERT_TRUE(
        screen.waitUntil([&] { return !list()->loading.peek() && list()->entries.peek().size() == 1; }));
    contacted.open(); // the first filter's answer comes last
    ASSERT_TRUE(screen.waitUntil([&] { return list()->jobs().active() == 0; }));
    screen.settle();
    ASSERT_EQ(list()->entries.peek().size(), 1u);
    EXPECT_EQ(list()->entries.peek().front().status, u"ACCEPTED"_s);
    EXPECT_TRUE(screen.find(u"interest-interest-57"_s));
}

TEST_F(ExpertInterestScreens, TheEntryPageSendsTheNoteOnlyWhenChanged)
{
    ASSERT_TRUE(openList());
    ASSERT_TRUE(screen.click(u"interest-interest-7"_s));
    ASSERT_TRUE(screen.waitFor(u"interest-note"_s));
    EXPECT_TRUE(screen.find(u"interest-phone"_s));
    // A lecturer who asks to be a subject expert: the PhD the entry names as the highest is among
    // the qualifications, and only the disciplines show, no courses to tutor.
    EXPECT_EQ(screen.text(u"interest-highest"_s), u"PhD"_s);
    EXPECT_EQ(screen.text(u"interest-qualifications"_s),
              u"B.Sc Biochemistry (Ibadan), M.Sc Biology (Lagos), PhD Genetics (Ibadan)."_s);
    EXPECT_TRUE(screen.find(u"interest-disciplines"_s));
    EXPECT_FALSE(screen.find(u"interest-courses"_s));
    shots(u"interest-detail"_s);

    // An unchanged note: only the status goes.
    ASSERT_TRUE(screen.click(u"interest-action-CONTACTED"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Marked contacted."_s; }));
    EXPECT_FALSE(screen.service().requestsTo("PATCH", kPatchPath).back().json.object().contains("note"));
    // A changed note goes with the status.
    auto* note = screen.find<QPlainTextEdit>(u"interest-note"_s);
    note->setPlainText(u"  Strong biology background.  "_s);
    ASSERT_TRUE(screen.waitForEnabled(u"interest-action-ACCEPTED"_s));
    ASSERT_TRUE(screen.click(u"interest-action-ACCEPTED"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Marked accepted."_s; }));
    const QJsonObject body = screen.service().requestsTo("PATCH", kPatchPath).back().json.object();
    EXPECT_EQ(body.value("note").toString(), u"Strong biology background."_s);
    EXPECT_EQ(body.value("status").toString(), u"ACCEPTED"_s);
    ASSERT_TRUE(screen.waitForEnabled(u"interest-action-ACCEPTED"_s, false));
    // A cleared note is sent empty.
    note->setPlainText(QString());
    ASSERT_TRUE(screen.click(u"interest-save-note"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Note saved."_s; }));
    const QJsonObject cleared = screen.service().requestsTo("PATCH", kPatchPath).back().json.object();
    EXPECT_EQ(cleared.value("note").toString(u"absent"_s), QString());
    EXPECT_FALSE(cleared.contains("status"));
    // The note stops at 2000 characters.
    note->setPlainText(QString(2100, u'x'));
    EXPECT_EQ(note->toPlainText().size(), ExpertInterestDetailController::noteLimit);
    // Back on the list, which reads its entries again once the page it opened has closed.
    screen.navigator().back();
    ASSERT_TRUE(screen.waitUntil([&] { return list() && list()->jobs().active() == 0; }));
}

TEST_F(ExpertInterestScreens, WhatAnApplicantTypedShowsAsTyped)
{
    // Markup in an entry is the applicant's text, never formatting.
    const QString typed = u"B.Sc Biology. <b>Not bold</b> <a href=\"x\">no link</a>"_s;
    screen.service().route("GET", kExpertInterestListPath, [typed](const FakeRequest&) {
        const QJsonObject entry{{"id", "interest-typed"},      {"status", "NEW"},
                                {"wantsTutor", true},          {"wantsSme", false},
                                {"fullName", "Ade Markup"},    {"highestQualification", "MSc"},
                                {"qualifications", typed},     {"courses", QJsonArray{}},
                                {"disciplines", QJsonArray{}}, {"createdAt", "2026-03-12T10:00:00Z"},
                                {"reviewedByName", "Staff Reviewer"}, {"reviewedAt", "2026-03-14T16:05:00Z"}};
        return FakeResponse::json(200, QJsonObject{{"items", QJsonArray{entry}},
                                                   {"page", 0},
                                                   {"size", 20},
                                                   {"totalElements", 1},
                                                   {"totalPages", 1},
                                                   {"counts", QJsonObject{{"newCount", 1}}}});
    });
    ASSERT_TRUE(openList());
    ASSERT_TRUE(screen.waitFor(u"interest-interest-typed"_s));
    ASSERT_TRUE(screen.click(u"interest-interest-typed"_s));
    ASSERT_TRUE(screen.waitFor(u"interest-qualifications"_s));
    EXPECT_EQ(screen.text(u"interest-qualifications"_s), typed);
    EXPECT_EQ(screen.find<QLabel>(u"interest-qualifications"_s)->textFormat(), Qt::PlainText);
    // When it was sent and reviewed: day, short month, year and the 24-hour clock, in local time.
    const auto localText = [](const char* iso) {
        return QLocale(QLocale::English, QLocale::UnitedStates)
            .toString(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toLocalTime(),
                      u"d MMM yyyy, HH:mm"_s);
    };
    EXPECT_EQ(screen.text(u"interest-sent"_s), localText("2026-03-12T10:00:00Z"));
    EXPECT_EQ(screen.text(u"interest-reviewed"_s), u"Staff Reviewer, "_s + localText("2026-03-14T16:05:00Z"));
    // The entry's page closes before the test ends, so the list's wait for it finishes.
    screen.navigator().back();
    ASSERT_TRUE(screen.waitUntil([&] { return list() && list()->jobs().active() == 0; }));
}

TEST_F(ExpertInterestScreens, AnEntryWhoseListComesAsNullFailsThePage)
{
    // A null under an entry's required list is unreadable, as a wrong kind is: the page shows its
    // failure and offers Retry, which reads the next answer.
    auto fixed = std::make_shared<std::atomic<bool>>(false);
    screen.service().route("GET", kExpertInterestListPath, [fixed](const FakeRequest&) {
        const std::string courses = fixed->load() ? "[]" : "null";
        return FakeResponse::json(200, R"({"items":[{"id":"interest-nulls","status":"NEW","wantsTutor":true,)"
                                       R"("wantsSme":true,"fullName":"Ada Null","highestQualification":"MSc",)"
                                       R"("qualifications":"","courses":)" +
                                           courses +
                                           R"(,"disciplines":[],"createdAt":"2026-03-12T10:00:00Z"}],"page":0,)"
                                           R"("size":20,"totalElements":1,"totalPages":1})");
    });
    ASSERT_TRUE(openList());
    auto* failed = screen.waitFor<QMEmptyState>(u"interest-error"_s);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->messageLabel()->text(), ApiError::genericMessage);
    EXPECT_TRUE(list()->entries.peek().empty());
    EXPECT_FALSE(screen.find(u"interest-interest-nulls"_s));
    fixed->store(true);
    ASSERT_TRUE(screen.click(u"action"_s));
    ASSERT_TRUE(screen.waitFor(u"interest-interest-nulls"_s));
    EXPECT_FALSE(screen.find(u"interest-error"_s));
}

TEST_F(ExpertInterestScreens, AnEntryPageOpenedWithoutItsEntryLeaves)
{
    ASSERT_TRUE(openList());
    ASSERT_TRUE(screen.push(Routes::adminExpertInterestDetailPath(u"interest-3"_s)));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.navigator().currentPattern() == Routes::adminExpertInterest; }));
}

TEST_F(ExpertInterestScreens, AFailedLoadOffersRetry)
{
    screen.service().failNext("GET", kExpertInterestListPath, Failure::status(500, "BOOM", "The entries are resting."));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(screen.waitFor(u"interest-error"_s));
    shots(u"interest-error"_s);
    ASSERT_TRUE(screen.click(u"action"_s));
    ASSERT_TRUE(screen.waitFor(u"interest-interest-0"_s));
}

} // namespace
