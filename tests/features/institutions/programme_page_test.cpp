// The directory's programme page over the demo: stages with their classes (no space id, no
// stage, not joinable), the subtitle and suggestions, asking per stage and by level (blank
// level, the stage-missing sentence), stages that come as null, a faculty without the
// institution, and the site sheet bound to one class (a late answer for another class dropped).
#include "app/core/navigation/routes.h"
#include "app/features/institutions/bindings/institution_bindings.h"
#include "app/features/institutions/browse/programme_browse_controller.h"
#include "app/features/institutions/browse/programme_browse_view.h"
#include "institutions_rig.h"
#include "widgets/qm_button.h"
#include "widgets/qm_choice_chip.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {

using namespace qm;
using namespace qm::test;
using namespace Qt::StringLiterals;

class ProgrammePage : public InstitutionsScreen
{
protected:
    void SetUp() override
    {
        InstitutionsScreen::SetUp();
        RouteEntry entry;
        entry.pattern = Routes::browseProgramme;
        entry.binding = makeBinding([this](const RouteContext& route) {
            ServiceRegistry* registry = &route.services();
            Navigator* navigator = route.navigator;
            const QString tag = ProgrammeBrowseDetailBinding::tagOf(route);
            std::optional<QString> institution;
            if (route.hasParam(u"institutionId"_s)) institution = route.param(u"institutionId"_s);
            const QString type = route.param(u"nodeType"_s), node = route.param(u"nodeId"_s),
                          programme = route.param(u"programmeId"_s);
            registry->lazyPut<ProgrammeBrowseDetailController>(
                [=, this] {
                    ProgrammeBrowseDetailController::Deps deps;
                    deps.directory = registry->find<DirectoryService>();
                    deps.marketing = registry->find<MarketingSiteService>();
                    deps.canVerifyDirectory = [this] { return staff; };
                    deps.siteEnabled = [] { return true; };
                    deps.navigator = navigator;
                    return std::make_shared<ProgrammeBrowseDetailController>(deps, type, node, programme,
                                                                             institution);
                },
                tag);
        });
        entry.view = [](const RouteContext& route) -> QWidget* {
            return new ProgrammeBrowseDetailView(route);
        };
        routes({entry, institutionsStandIn(Routes::classJoin)});
    }
    std::shared_ptr<ProgrammeBrowseDetailController> controller(const QString& tag)
    {
        return screen.registry().findOrNull<ProgrammeBrowseDetailController>(tag);
    }
    bool openProgramme(const QString& type, const QString& node, const QString& programme,
                       std::optional<QString> institution = std::nullopt)
    {
        if (!screen.open(Routes::browseProgrammePath(type, node, programme, institution))) return false;
        const QString tag = type + u':' + node + u':' + programme;
        if (!screen.waitUntil([&] { return controller(tag) && !controller(tag)->loading.peek(); }))
            return false;
        // Let the page take the answer before the test looks at it.
        screen.settle();
        return true;
    }
    bool staff = true;
};

TEST(ClassAskNotice, EachAnswerGetsItsSentence)
{
    struct Case
    {
        std::optional<bool> formed;
        std::optional<qint64> supporters;
        std::optional<qint64> threshold;
        QString notice;
    };
    const QString sent = u"Sent to the Quillmere team, who will publish it or let you know. "_s;
    const std::vector<Case> cases{
        {std::nullopt, 2, 5, u"Noted. 2 of 5 so far."_s},
        {false, 1, std::nullopt, sent + u"You are the first to ask."_s},
        {std::nullopt, std::nullopt, 0, sent + u"You are the first to ask."_s},
        {std::nullopt, 3, std::nullopt, sent + u"3 students have asked so far."_s},
        // Formed wins over a threshold and over none.
        {true, 5, 5, u"Enough students asked — the class is open and you are in."_s},
        {true, 1, std::nullopt, u"Enough students asked — the class is open and you are in."_s},
    };
    for (const Case& c : cases) {
        qm::api::ClassRequestStatusDto status;
        status.formed = c.formed;
        status.supporters = c.supporters;
        status.threshold = c.threshold;
        EXPECT_EQ(classAskNotice(status), c.notice) << c.notice.toStdString();
    }
}

TEST_F(ProgrammePage, StagesListTheirClassesAndOfferAskingWhereNoneRuns)
{
    ASSERT_TRUE(openProgramme(u"DEPARTMENT"_s, u"dept-biology"_s, u"prog-biology"_s));
    EXPECT_EQ(screen.text(u"programme-title"_s), u"B.Sc Biology"_s);
    EXPECT_EQ(screen.text(u"programme-subtitle"_s), u"BIO · 2026"_s);
    EXPECT_TRUE(screen.find(u"stage-stage-year-1"_s)->findChild<QWidget*>(u"stage-class-space-bio-1"_s));
    EXPECT_TRUE(screen.find(u"stage-class-space-bio-2"_s)->findChild<QWidget*>(u"stage-class-approval"_s));
    QWidget* closed = screen.find(u"stage-class-space-bio-3"_s);
    EXPECT_TRUE(closed->findChild<QWidget*>(u"stage-class-closed"_s));
    EXPECT_FALSE(closed->findChild<QWidget*>(u"stage-class-approval"_s));
    EXPECT_FALSE(screen.find(u"stage-join-space-bio-3"_s)->isEnabled());
    // The class of no stage shows nowhere here.
    EXPECT_FALSE(screen.find(u"stage-class-space-lab-skills"_s));
    EXPECT_TRUE(screen.find(u"stage-ask-stage-year-4"_s));
    EXPECT_TRUE(screen.find(u"site-menu-space-bio-1"_s));
    shots(u"programme"_s);

    ASSERT_TRUE(screen.click(u"stage-ask-stage-year-4"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Noted. 2 of 5 so far."_s; }));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/class-requests").back().json.object();
    EXPECT_EQ(sent.value("programmeStageId").toString(), u"stage-year-4"_s);
    EXPECT_EQ(sent.value("parentId").toString(), u"dept-biology"_s);
    // The answer reloads the programme; its classes come back with it.
    auto c = controller(u"DEPARTMENT:dept-biology:prog-biology"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return !c->asking.peek() && !c->loading.peek(); }));

    ASSERT_TRUE(screen.click(u"stage-join-space-bio-1"_s));
    ASSERT_TRUE(screen.waitFor(u"stand-in:"_s + Routes::classJoin));
    EXPECT_EQ(screen.navigator().currentPath(), u"/home/class/space-bio-1/join"_s);
}

TEST_F(ProgrammePage, StagesThatComeAsNullShowTheProgrammeAsOneStage)
{
    screen.service().json(
        "GET", "/api/v1/browse/departments/:departmentId/programmes", 200,
        R"({"department":[{"programmeId":"prog-biology","code":"BIO","edition":"2026","title":"B.Sc Biology",)"
        R"("stages":null,"kind":"DEGREE","stageCount":null}],"unfiled":null})");
    ASSERT_TRUE(openProgramme(u"DEPARTMENT"_s, u"dept-biology"_s, u"prog-biology"_s));
    auto c = controller(u"DEPARTMENT:dept-biology:prog-biology"_s);
    EXPECT_FALSE(c->error.peek().has_value());
    EXPECT_FALSE(c->hasStages.peek());
    ASSERT_EQ(c->rows.peek().size(), 1u);
    EXPECT_TRUE(screen.waitFor(u"stage-programme"_s));
    EXPECT_FALSE(screen.find(u"stage-stage-year-1"_s));
}

TEST(ProgrammeStageLabels, SuggestionsAreTheLabelsOnceEachWithoutTheirBlanks)
{
    struct Case
    {
        std::vector<std::optional<QString>> labels;
        QStringList suggested;
    };
    const std::vector<Case> cases{
        // Labels that differ only in case and blanks are one suggestion, the first one met.
        {{u"100 Level"_s, u" 200 Level"_s, u"200 level"_s, u"300 Level "_s},
         {u"100 Level"_s, u"200 Level"_s, u"300 Level"_s}},
        {{u"First semester"_s, std::nullopt, u"first semester"_s, u"  "_s}, {u"First semester"_s}},
        {{std::nullopt, u""_s}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgrammeBrowseDetailController::distinct(c.labels), c.suggested)
            << c.suggested.join(u'|').toStdString();
}

TEST_F(ProgrammePage, TheAskDialogSuggestsLevelsAndWordsAMissingStage)
{
    ASSERT_TRUE(openProgramme(u"DEPARTMENT"_s, u"dept-biology"_s, u"prog-biology"_s));
    auto c = controller(u"DEPARTMENT:dept-biology:prog-biology"_s);
    EXPECT_EQ(c->knownLevels(),
              (QStringList{u"100 Level"_s, u"200 Level"_s, u"300 Level"_s, u"400 Level"_s}));
    EXPECT_TRUE(c->knownSemesters().isEmpty());
    ASSERT_TRUE(screen.click(u"ask-for-class"_s));
    ASSERT_TRUE(screen.waitFor(u"ask-dialog"_s));
    ASSERT_TRUE(screen.click(u"ask-send"_s));
    ASSERT_TRUE(screen.waitFor(u"ask-error"_s));
    EXPECT_EQ(screen.text(u"ask-error"_s), u"Enter the level, for example \"200 Level\"."_s);
    EXPECT_TRUE(screen.service().requestsTo("POST", "/api/v1/class-requests").empty());
    // A level the programme has is its stage's class.
    ASSERT_TRUE(screen.click(u"ask-level-suggestion-400 Level"_s));
    // The chip of the level the field now holds shows as chosen, and only that one.
    const auto chosen = [&](const QString& level) {
        return screen.find<qm::QMChoiceChip>(u"ask-level-suggestion-"_s + level)->selected();
    };
    EXPECT_TRUE(chosen(u"400 Level"_s));
    EXPECT_FALSE(chosen(u"100 Level"_s));
    shots(u"programme-ask-dialog"_s);
    ASSERT_TRUE(screen.click(u"ask-send"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Noted. 2 of 5 so far."_s; }));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"ask-dialog"_s) && !c->asking.peek(); }));
    EXPECT_EQ(screen.service()
                  .requestsTo("POST", "/api/v1/class-requests")
                  .back()
                  .json.object()
                  .value("levelLabel")
                  .toString(),
              u"400 Level"_s);

    // One it does not have yet is worded as a stage still to set up.
    ASSERT_TRUE(screen.click(u"ask-for-class"_s));
    ASSERT_TRUE(screen.waitFor(u"ask-dialog"_s));
    ASSERT_TRUE(screen.type(u"ask-level"_s, u"500 Level"_s));
    ASSERT_TRUE(screen.type(u"ask-semester"_s, u"First semester"_s));
    ASSERT_TRUE(screen.click(u"ask-send"_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        return noticeText() ==
               u"Noted. 500 Level First semester is not set up yet — 3 students have asked, and an "
               u"administrator will add it."_s;
    }));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"ask-dialog"_s); }));
}

TEST_F(ProgrammePage, AFacultyWithoutItsInstitutionCannotFindTheProgramme)
{
    ASSERT_TRUE(openProgramme(u"DIVISION"_s, u"div-science"_s, u"prog-biology"_s));
    EXPECT_EQ(screen.text(u"programme-error"_s), ProgrammeBrowseDetailController::notListed);
    EXPECT_TRUE(screen.find(u"programme-empty"_s));
    shots(u"programme-not-listed"_s);
    ASSERT_TRUE(openProgramme(u"DIVISION"_s, u"div-science"_s, u"prog-biology"_s, u"inst-northgate"_s));
    EXPECT_FALSE(screen.find(u"programme-error"_s));
    EXPECT_TRUE(screen.find(u"stage-class-space-bio-1"_s));
}

TEST_F(ProgrammePage, TheSiteSheetFollowsOnlyTheClassItWasOpenedFor)
{
    ASSERT_TRUE(openProgramme(u"DEPARTMENT"_s, u"dept-biology"_s, u"prog-biology"_s));
    auto c = controller(u"DEPARTMENT:dept-biology:prog-biology"_s);
    ASSERT_TRUE(screen.waitFor(u"site-menu-space-bio-1"_s));
    ASSERT_TRUE(screen.click(u"site-menu-space-bio-1"_s));
    ASSERT_TRUE(screen.waitFor(u"site-class-line"_s));
    auto* toggle = screen.find<QAbstractButton>(u"site-class-switch"_s);
    ASSERT_TRUE(toggle && toggle->isEnabled());
    shots(u"programme-site-sheet"_s);
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil(
        [&] { return c->siteSwitch.peek() && c->siteSwitch.peek()->switchedOn && !c->siteSaving.peek(); }));
    const auto put = screen.service().requestsTo("PUT", "/api/v1/admin/site/classes/:spaceId");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put.front().pathParam("spaceId"), "space-bio-1");
    ASSERT_TRUE(screen.press(u"site-class-switch"_s, Qt::Key_Escape));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"site-sheet"_s); }));

    // A late answer for one class arrives after the sheet moved to another: it is dropped.
    qm::test::FakeGate late;
    screen.service().failNext("GET", "/api/v1/admin/site/classes/:spaceId", Failure::held(late));
    c->launch(c->loadSiteClass(u"space-bio-2"_s));
    ASSERT_TRUE(late.waitForHeld());
    c->launch(c->loadSiteClass(u"space-bio-1"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return c->siteSwitch.peek().has_value(); }));
    late.open();
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; }));
    screen.settle();
    EXPECT_EQ(c->siteSwitch.peek()->spaceId, u"space-bio-1"_s);
    EXPECT_EQ(c->siteSpaceId.peek(), u"space-bio-1"_s);
}

} // namespace
