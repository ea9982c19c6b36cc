// The programme list for staff over the demo service: the roles' actions and heading, the cards'
// visibility words, paging with "Load more", the search's pause, a failed first page with
// "Retry", and a programme deleted on its management page leaving the list.
#include "app/features/programme_requests/controllers/programme_admin_list_controller.h"
#include "programme_rig.h"
#include "task_probe.h"
#include "widgets/qm_button.h"

#include <QCoreApplication>
#include <QVariant>

#include <chrono>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::test::CuratorProgrammeScreens;
using qm::test::Failure;
using qm::test::ProgrammeScreens;

TEST_F(ProgrammeScreens, AnAdministratorSeesEveryActionAndPagesThroughTheList)
{
    ASSERT_TRUE(screen.open(u"/home/admin/programmes"_s));
    ASSERT_TRUE(screen.waitFor("programme-prog-jamb"));
    EXPECT_EQ(screen.text("programme-list-heading"), u"All programmes"_s);
    EXPECT_TRUE(screen.find("programme-list-create"));
    // The bar's icons say what they open, to the pointer and to a screen reader.
    const std::pair<const char*, QString> actions[] = {
        {"programme-list-library", u"Library"_s},
        {"programme-list-disciplines", u"Disciplines"_s},
        {"programme-list-verification", u"Verification queue"_s},
        {"programme-list-create-action", u"Create programme"_s}};
    for (const auto& [key, tooltip] : actions) {
        QWidget* action = screen.find(key);
        ASSERT_TRUE(action) << key;
        EXPECT_EQ(action->toolTip(), tooltip) << key;
        EXPECT_EQ(action->accessibleName(), tooltip) << key;
    }
    EXPECT_EQ(screen.text("programme-visibility-prog-jamb"), u"Not visible"_s);
    EXPECT_EQ(screen.text("programme-visibility-prog-waec-sci"), u"Live"_s);
    EXPECT_EQ(screen.text("programme-list-showing"), u"Showing 50 of 62."_s);
    shots(u"list"_s);

    ASSERT_TRUE(clickShown(u"programme-list-more"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("programme-list-more"); }));
    const auto pages = screen.service().requestsTo("GET", "/api/v1/admin/programmes");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].queryValue("page"), "1");
    EXPECT_EQ(pages[1].queryValue("platformOnly"), "false");
    EXPECT_FALSE(screen.find("programme-list-showing"));
}

TEST_F(ProgrammeScreens, TypingWithinThePauseSendsOneSearchForTheLastText)
{
    ASSERT_TRUE(screen.open(u"/home/admin/programmes"_s));
    ASSERT_TRUE(screen.waitFor("programme-prog-jamb"));
    screen.service().clearRequests();
    ASSERT_TRUE(screen.type(u"programme-search"_s, u"ja"_s));
    screen.fakeClock()->advance(100ms);
    ASSERT_TRUE(screen.type(u"programme-search"_s, u"mb"_s));
    screen.fakeClock()->advance(100ms);
    screen.settle();
    EXPECT_EQ(count("GET", "/api/v1/admin/programmes"), 0u);
    screen.fakeClock()->advance(250ms);
    ASSERT_TRUE(screen.service().waitForRequestTo("GET", "/api/v1/admin/programmes"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("programme-prog-waec-sci"); }));
    const auto sent = screen.service().requestsTo("GET", "/api/v1/admin/programmes");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("q"), "jamb");
    EXPECT_TRUE(screen.find("programme-prog-jamb"));

    // A blank added at the end is the same search: nothing is sent.
    ASSERT_TRUE(screen.type(u"programme-search"_s, u" "_s));
    screen.fakeClock()->advance(300ms);
    screen.settle();
    EXPECT_EQ(count("GET", "/api/v1/admin/programmes"), 1u);

    // A search that finds nothing says so.
    auto* field = screen.find<QLineEdit>(u"programme-search"_s);
    ASSERT_TRUE(field);
    field->clear();
    ASSERT_TRUE(screen.type(u"programme-search"_s, u"zzz"_s));
    screen.fakeClock()->advance(250ms);
    ASSERT_TRUE(screen.waitFor("programme-list-empty"));
}

TEST_F(ProgrammeScreens, AFailedFirstPageOffersRetry)
{
    screen.service().failNext("GET", "/api/v1/admin/programmes",
                              Failure::status(500, "BOOM", "The programmes could not be read."));
    ASSERT_TRUE(screen.open(u"/home/admin/programmes"_s));
    ASSERT_TRUE(screen.waitFor("programme-list-error"));
    EXPECT_FALSE(screen.find("programme-list-empty")); // a failure is not "nothing yet"
    ASSERT_TRUE(clickShown(u"programme-list-retry"_s));
    ASSERT_TRUE(screen.waitFor("programme-prog-jamb"));
    EXPECT_FALSE(screen.find("programme-list-error"));
}

TEST_F(ProgrammeScreens, AFailedFurtherPageKeepsTheList)
{
    ASSERT_TRUE(screen.open(u"/home/admin/programmes"_s));
    ASSERT_TRUE(screen.waitFor("programme-list-more"));
    screen.service().failNext("GET", "/api/v1/admin/programmes",
                              Failure::status(503, "DOWN", "Try again soon."));
    ASSERT_TRUE(clickShown(u"programme-list-more"_s));
    ASSERT_TRUE(waitForNotice(u"Try again soon."_s));
    EXPECT_TRUE(screen.find("programme-list-more"));
    EXPECT_EQ(screen.text("programme-list-showing"), u"Showing 50 of 62."_s);
}

TEST_F(CuratorProgrammeScreens, ACuratorSeesOnlyTheLibraryActionAndTheProgrammesTheyCurate)
{
    ASSERT_TRUE(screen.open(u"/home/admin/programmes"_s));
    ASSERT_TRUE(screen.waitFor("programme-prog-jamb"));
    EXPECT_EQ(screen.text("programme-list-heading"), u"Programmes you curate"_s);
    EXPECT_TRUE(screen.find("programme-list-library"));
    EXPECT_FALSE(screen.find("programme-list-disciplines"));
    EXPECT_FALSE(screen.find("programme-list-verification"));
    EXPECT_FALSE(screen.find("programme-list-create-action"));
    EXPECT_FALSE(screen.find("programme-list-create"));
}

// --- The controller over a fake list

struct PalFake
{
    std::vector<std::pair<std::optional<QString>, qint64>> asked;
    qint64 pages = 1;
    std::optional<QVariant> managed;
};

bool palSpin(const std::function<bool()>& done, int limitMs = 5000)
{
    return qm::testing::spinUntil(done, limitMs);
}

qm::ProgrammeAdminSummary palSummary(const QString& id)
{
    qm::ProgrammeAdminSummary s;
    s.programmeId = id;
    s.code = id.toUpper();
    return s;
}

TEST(ProgrammeListController, ADeletedProgrammeLeavesTheListAndLowersTheTotal)
{
    qm::FakeClock clock;
    auto fake = std::make_shared<PalFake>();
    qm::ProgrammeAdminListController::Deps deps;
    deps.listAll = [fake](std::optional<QString> q, qint64 page) {
        fake->asked.push_back({q, page});
        qm::DecodedPage<qm::ProgrammeAdminSummary> answer;
        answer.items = {palSummary(u"a"_s), palSummary(u"b"_s), palSummary(u"c"_s)};
        answer.page = page;
        answer.total = 3;
        answer.totalPages = fake->pages;
        return qm::testing::readyTask(std::move(answer));
    };
    deps.canVerifyDirectory = [] { return true; };
    deps.hasProfile = [] { return true; };
    deps.openForResult = [fake](QString) { return qm::testing::readyTask(fake->managed); };
    deps.clock = &clock;
    auto controller = std::make_shared<qm::ProgrammeAdminListController>(deps);
    controller->onInit();
    ASSERT_TRUE(palSpin([&] { return !controller->loading.peek(); }));
    ASSERT_EQ(controller->items.peek().size(), 3u);

    // Closed without a result: nothing changes.
    controller->openManage(u"b"_s);
    qm::testing::drainEvents();
    EXPECT_EQ(controller->items.peek().size(), 3u);

    fake->managed = QVariant(u"deleted"_s);
    controller->openManage(u"b"_s);
    ASSERT_TRUE(palSpin([&] { return controller->items.peek().size() == 2u; }));
    EXPECT_EQ(controller->total.peek(), 2);
    EXPECT_EQ(controller->items.peek()[1].programmeId, u"c"_s);
    EXPECT_EQ(fake->asked.size(), 1u); // no more pages: no reload
}

} // namespace
