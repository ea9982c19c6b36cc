// The outline submissions of a course: the status words and attention dots, the import history
// of a library course over the demo with the submit sheet (class courses offered at once, at
// most six, a chosen one as a chip, blank fields refused in the sheet, one submission sent for
// the chosen class and shown first), a search answered late that never replaces a newer one, and
// a group's own list without "sent by". Shots under shots/outlines/.
#include "app/core/common/time_labels.h"
#include "app/core/content/outline_service.h"
#include "app/core/navigation/routes.h"
#include "app/features/outlines/controllers/outline_submissions_controller.h"
#include "demo_time.h"
#include "my_space_rig.h"
#include "platform/state/clock.h"
#include "quillmere_api_client/api/outlines_api.h"
#include "widgets/qm_list_tile.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <QVariantMap>

namespace {

using namespace std::chrono_literals;
using qm::OutlineSubmissionsController;
using qm::api::OutlineSubmissionDto;
using qm::api::OutlineSubmissionDtoStatusEnum;
using qm::test::FakeRequest;
using qm::test::FakeResponse;

TEST(SubmissionRules, StatusWordsAndTheAttentionDot)
{
    using S = OutlineSubmissionDtoStatusEnum;
    struct Case
    {
        std::optional<S> status;
        std::optional<bool> pending;
        const char* words;
        bool dot;
    };
    const Case cases[] = {
        {S::ALIGNING, true, "Comparing with the library", false},
        {S::READY, std::nullopt, "Waiting for a curator", true},
        {S::APPLIED, true, "Library updated; course outline waiting", true},
        {S::APPLIED, std::nullopt, "Applied", false},
        {S::SUPERSEDED, false, "Replaced by a newer outline", false},
        {S::WITHDRAWN, false, "Withdrawn", false},
        {S::FAILED, false, "Could not be read", false},
        {std::nullopt, true, "", false},
    };
    for (const Case& c : cases) {
        OutlineSubmissionDto s;
        s.status = c.status;
        s.curationPending = c.pending;
        EXPECT_EQ(OutlineSubmissionsController::statusLabel(s), QString::fromUtf8(c.words));
        EXPECT_EQ(OutlineSubmissionsController::needsAttention(s), c.dot) << c.words;
    }
    qm::api::OutlineTargetDto nameless;
    nameless.className = QStringLiteral("SS2");
    EXPECT_EQ(OutlineSubmissionsController::targetLabel(nameless, true), QStringLiteral("Course \u00b7 SS2"));
    EXPECT_EQ(OutlineSubmissionsController::targetLabel(nameless, false), QStringLiteral("SS2"));
}

class SubmissionsScreen : public qm::test::MySpaceScreens
{
protected:
    void SetUp() override
    {
        MySpaceScreens::SetUp();
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/outlines"));
    }
    void openHistory()
    {
        signInToMySpace(qm::test::demoStaffEmail);
        screen.registry().put(
            std::make_shared<qm::OutlineService>(std::make_shared<qm::api::OutlinesApi>(transport)));
        ASSERT_TRUE(screen.open(qm::Routes::adminOutlineSubmissionsPath(
            QStringLiteral("ms-course-chem")),
            QVariantMap{{QStringLiteral("title"), QStringLiteral("Organic chemistry")}}));
        ASSERT_TRUE(screen.waitFor("submission-ms-sub-ready"));
    }
    void outlineShots(const QString& name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("outlines/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }
};

TEST_F(SubmissionsScreen, TheImportHistoryListsEveryOutlineSent)
{
    openHistory();
    EXPECT_TRUE(screen.find("submission-dot-ms-sub-ready"));
    EXPECT_TRUE(screen.find("submission-dot-ms-sub-waiting"));
    EXPECT_FALSE(screen.find("submission-dot-ms-sub-applied"));
    EXPECT_EQ(screen.text("submission-facts-ms-sub-ready"),
              QString(QStringLiteral("Waiting for a curator  \u00b7  sent by Ife Adeyemi  \u00b7  ") +
                      // The short date form: three-letter month, day, comma, year ("Dec 28, 2026").
                      QLocale(QLocale::English, QLocale::UnitedStates)
                          .toString(qm::test::demo::demoStart().date().addDays(-2),
                                    QStringLiteral("MMM d, yyyy"))));
    ASSERT_TRUE(screen.find("submissions-uncited"));
    // The bar's one icon says what it opens.
    EXPECT_EQ(screen.find("submissions-uncited")->toolTip(), QStringLiteral("Not in any outline"));
    EXPECT_EQ(screen.find("submissions-uncited")->accessibleName(), QStringLiteral("Not in any outline"));
    outlineShots(QStringLiteral("submissions"));
    ASSERT_TRUE(screen.click("submission-ms-sub-ready"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath() ==
               qm::Routes::outlineImportPath(QStringLiteral("ms-sub-ready"));
    }));
}

TEST_F(SubmissionsScreen, TheSheetOffersClassCoursesAndSendsOnceForTheChosenOne)
{
    openHistory();
    ASSERT_TRUE(screen.click("submissions-add"));
    ASSERT_TRUE(screen.waitFor("submit-outline-sheet"));
    ASSERT_TRUE(screen.waitFor("submit-target-5"));
    EXPECT_FALSE(screen.find("submit-target-6")); // six at most
    EXPECT_EQ(screen.find<qm::QMTextField>("submit-name")->text(), QStringLiteral("Organic chemistry"));
    outlineShots(QStringLiteral("submit-sheet"));
    // Blank text is refused in the sheet.
    ASSERT_TRUE(screen.click("submit-send"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("submit-error") == QStringLiteral("Paste the outline first."); }));
    ASSERT_TRUE(screen.click("submit-target-1"));
    ASSERT_TRUE(screen.waitFor("submit-target-chip"));
    EXPECT_FALSE(screen.find("submit-target-search"));
    screen.find<QPlainTextEdit>("submit-text")->setPlainText(QStringLiteral("# Hydrocarbons\n## Alkanes"));
    qm::test::FakeGate sent;
    screen.service().failNext("POST", "/api/v1/outline-submissions", qm::test::Failure::held(sent));
    ASSERT_TRUE(screen.click("submit-send"));
    screen.click("submit-send"); // a second press while the first is on its way (busy: refused)
    sent.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("submit-outline-sheet"); }));
    ASSERT_EQ(asked("POST", "/api/v1/outline-submissions"), 1u);
    const QJsonObject body = lastBody("POST", "/api/v1/outline-submissions");
    EXPECT_EQ(body.value("forSpaceId").toString(), QStringLiteral("space-target-2"));
    EXPECT_EQ(body.value("label").toString(), QStringLiteral("Organic chemistry"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath() == qm::Routes::outlineImportPath(QStringLiteral("ms-sub-1"));
    }));
}

TEST_F(SubmissionsScreen, AClassCourseWithoutANameIsOfferedAsCourse)
{
    openHistory();
    screen.service().route(
        "GET", "/api/v1/library-courses/:courseId/outline-targets", [](const FakeRequest&) {
            const QJsonObject nameless{{"spaceId", "space-target-3"},
                                       {"className", "Chemistry SS3"},
                                       {"institutionName", "Northgate University"}};
            return FakeResponse::json(
                200, QJsonObject{{"items", QJsonArray{nameless}}, {"page", 0}, {"size", 30}});
        });
    ASSERT_TRUE(screen.click("submissions-add"));
    ASSERT_TRUE(screen.waitFor("submit-target-0"));
    auto* line = screen.find<qm::QMListTile>("submit-target-0");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->titleLabel()->text(), QStringLiteral("Course"));
    EXPECT_EQ(line->subtitleLabel()->text(), QStringLiteral("Chemistry SS3 \u00b7 Northgate University"));
}

TEST_F(SubmissionsScreen, ALateSearchNeverReplacesANewerOne)
{
    openHistory();
    auto calls = std::make_shared<std::atomic<int>>(0);
    qm::test::FakeGate release;
    // The sheet's first search (no query) is held back and would offer nothing.
    screen.service().route(
        "GET", "/api/v1/library-courses/:courseId/outline-targets",
        [calls, release](const FakeRequest&) {
            if (++*calls != 1) return FakeResponse::passToEarlier();
            return FakeResponse::json(200, QJsonObject{{"items", QJsonArray{}}, {"page", 0}, {"size", 30}})
                .until(release);
        });
    ASSERT_TRUE(screen.click("submissions-add"));
    ASSERT_TRUE(screen.waitUntil([&] { return *calls >= 1; }));
    ASSERT_TRUE(enter("submit-target-search", QStringLiteral("nursing")));
    ASSERT_TRUE(pressIn("submit-target-search", Qt::Key_Return));
    ASSERT_TRUE(screen.waitFor("submit-target-0"));
    const QString targets = QStringLiteral("/outline-targets");
    const int before = answers.valueFor(targets);
    release.open();
    ASSERT_TRUE(answers.waitFor(targets, before + 1));
    screen.settle();
    // The stale answer (nothing offered) does not show once it has come.
    EXPECT_FALSE(screen.find("submit-no-targets"));
    EXPECT_TRUE(screen.find("submit-target-0"));
    // Escape over typed text asks first.
    ASSERT_TRUE(enter("submit-name", QStringLiteral("CHM 210 - Nursing")));
    ASSERT_TRUE(pressIn("submit-name", Qt::Key_Escape));
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
}

TEST_F(SubmissionsScreen, AGroupSeesOnlyItsOwnOutlinesWithoutSentBy)
{
    signInToMySpace();
    screen.registry().put(
        std::make_shared<qm::OutlineService>(std::make_shared<qm::api::OutlinesApi>(transport)));
    screen.service().route("GET", "/api/v1/outline-submissions", [](const FakeRequest& r) {
        if (r.hasQuery("libraryCourseId")) return FakeResponse::passToEarlier();
        QJsonArray items;
        for (const char* space : {"space-grp-circle", "space-other"})
            items.append(QJsonObject{{"submissionId", QStringLiteral("mine-%1").arg(QLatin1String(space))},
                                      {"label", "My outline"}, {"forSpaceId", space}, {"status", "READY"},
                                      {"submittedByName", "Ada Eze"}});
        return FakeResponse::json(200, QJsonObject{{"items", items}, {"page", 0}, {"size", 30}});
    });
    ASSERT_TRUE(screen.open(qm::Routes::groupOutlinesPath(
        QStringLiteral("space-grp-circle"), QStringLiteral("ms-course-chem")),
        QVariantMap{{QStringLiteral("title"), QStringLiteral("Organic chemistry")}}));
    ASSERT_TRUE(screen.waitFor("submission-mine-space-grp-circle"));
    EXPECT_FALSE(screen.find("submission-mine-space-other"));
    EXPECT_EQ(screen.text("submission-facts-mine-space-grp-circle"), QStringLiteral("Waiting for a curator"));
    EXPECT_FALSE(screen.find("submissions-uncited"));
    outlineShots(QStringLiteral("submissions-group"));
    ASSERT_TRUE(screen.click("submission-mine-space-grp-circle"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath() ==
               qm::Routes::outlineProposalPath(QStringLiteral("mine-space-grp-circle"));
    }));
}

} // namespace
