// Programme browsing by discipline over the demo tree: which discipline opens what (children win,
// neither is inert), each level keeping its own state when the user comes back, the empty top
// level's hand-over, programme and class cards with their fallbacks and readings, closed classes
// explaining themselves instead of opening, "Content access" for administrators only, and a
// programme whose classes fail keeping its title above the error.
#include "app/core/navigation/routes.h"
#include "app/features/programmes/bindings/programme_bindings.h"
#include "app/features/programmes/disciplines/discipline_browse_controllers.h"
#include "app/features/programmes/disciplines/discipline_browse_views.h"
#include "demo_org_facts.h"
#include "institutions_rig.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_list_tile.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

using namespace qm;
using namespace qm::test;
using namespace Qt::StringLiterals;

constexpr const char* kDisciplinesPath = "/api/v1/disciplines";
constexpr const char* kClassesPath = "/api/v1/programmes/:programmeId/classes";

class DisciplineBrowseScreen : public InstitutionsScreen
{
protected:
    void SetUp() override
    {
        InstitutionsScreen::SetUp();
        RouteEntry classes;
        classes.pattern = Routes::programmeClasses;
        classes.binding = makeBinding([this](const RouteContext& route) {
            ServiceRegistry* registry = &route.services();
            Navigator* navigator = route.navigator;
            const QString id = route.param(u"programmeId"_s);
            registry->lazyPut<ProgrammeClassesController>([this, registry, navigator, id] {
                ProgrammeClassesController::Deps deps;
                deps.programmes = registry->find<ProgrammesService>();
                deps.navigator = navigator;
                deps.isAdmin = [this] { return admin; };
                deps.showInfo = [this](QString text) { infos << text; };
                return std::make_shared<ProgrammeClassesController>(std::move(deps), id);
            });
        });
        classes.view = [](const RouteContext& route) -> QWidget* { return new ProgrammeClassesView(route); };
        routes({institutionsPage<DisciplineBrowseBinding, DisciplineBrowseView>(Routes::programmes),
                institutionsPage<DisciplineBrowseBinding, DisciplineBrowseView>(Routes::disciplineChildren),
                institutionsPage<DisciplineProgrammesBinding, DisciplineProgrammesView>(
                    Routes::disciplineProgrammes),
                classes, institutionsStandIn(Routes::classJoin),
                institutionsStandIn(Routes::classEntitlements),
                institutionsStandIn(Routes::browseInstitutions)});
    }
    template <class C>
    bool loaded(const QString& tag = {})
    {
        if (!screen.waitUntil([&] {
                auto c = screen.registry().findOrNull<C>(tag);
                return c && !c->loading.peek();
            }))
            return false;
        screen.settle();
        return true;
    }
    QString cardLine(const QString& card, const QString& line)
    {
        QWidget* w = screen.find(card);
        auto* label = w ? w->findChild<QLabel*>(line) : nullptr;
        return label && label->isVisibleTo(w) ? label->text() : QString();
    }

    bool admin = false;
    QStringList infos;
};

TEST_F(DisciplineBrowseScreen, ChildrenWinNeitherIsInertAndEachLevelKeepsItsState)
{
    ASSERT_TRUE(screen.open(Routes::programmes));
    ASSERT_TRUE(loaded<DisciplineBrowseController>(DisciplineBrowseController::rootTag));
    EXPECT_TRUE(screen.find(u"disciplines-higher-institution"_s));
    EXPECT_FALSE(screen.find(u"disciplines-none"_s));
    shots(u"disciplines"_s);

    // Neither children nor programmes: nothing opens.
    const std::size_t before = requestsTo("GET", kDisciplinesPath);
    ASSERT_TRUE(screen.click(u"discipline-disc-lang"_s));
    screen.settle();
    EXPECT_TRUE(screen.find(u"disciplineBrowseView"_s));
    EXPECT_TRUE(screen.find(u"discipline-disc-sci"_s));

    // Children and programmes: the children open, under their own controller.
    ASSERT_TRUE(screen.click(u"discipline-disc-sci"_s));
    ASSERT_TRUE(loaded<DisciplineBrowseController>(u"disc-sci"_s));
    ASSERT_TRUE(screen.waitFor(u"discipline-disc-bio"_s));
    EXPECT_FALSE(screen.find(u"disciplines-higher-institution"_s));
    EXPECT_EQ(screen.service().requestsTo("GET", kDisciplinesPath).back().queryValue("parentId"), "disc-sci");

    // Back at the top: the same list, no new load.
    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor(u"discipline-disc-lang"_s));
    EXPECT_EQ(requestsTo("GET", kDisciplinesPath), before + 1);

    // Programmes only: the programmes open.
    ASSERT_TRUE(screen.click(u"discipline-disc-arts"_s));
    ASSERT_TRUE(screen.waitFor(u"disciplineProgrammesView"_s));
    ASSERT_TRUE(screen.waitFor(u"programme-prog-waec-lit"_s));
}

TEST_F(DisciplineBrowseScreen, EmptyLevelsAndFailures)
{
    // An empty top level still hands over to the institution search.
    screen.service().failNext(
        "GET", kDisciplinesPath,
        Failure::answer(FakeResponse::json(200, QJsonObject{{"items", QJsonArray{}}, {"totalElements", 0}})));
    ASSERT_TRUE(screen.open(Routes::programmes));
    ASSERT_TRUE(loaded<DisciplineBrowseController>(DisciplineBrowseController::rootTag));
    EXPECT_TRUE(screen.find(u"disciplines-higher-institution"_s));
    EXPECT_EQ(screen.text(u"disciplines-none"_s),
              u"No exams are open for joining yet. They appear here once published."_s);
    EXPECT_FALSE(screen.find(u"disciplines-empty"_s));
    shots(u"disciplines-empty-top"_s);
    ASSERT_TRUE(screen.click(u"disciplines-higher-institution"_s));
    ASSERT_TRUE(screen.waitFor(u"stand-in:"_s + Routes::browseInstitutions));

    // An empty child level says so.
    ASSERT_TRUE(screen.open(Routes::disciplineChildrenPath(u"disc-phy"_s)));
    ASSERT_TRUE(loaded<DisciplineBrowseController>(u"disc-phy"_s));
    EXPECT_TRUE(screen.find(u"disciplines-empty"_s));
    EXPECT_FALSE(screen.find(u"disciplines-higher-institution"_s));

    // A failure with nothing shown offers "Retry", which loads again.
    screen.service().failNext("GET", kDisciplinesPath, Failure::status(500, "BOOM", "The tree is resting."));
    ASSERT_TRUE(screen.open(Routes::disciplineChildrenPath(u"disc-sci"_s)));
    ASSERT_TRUE(loaded<DisciplineBrowseController>(u"disc-sci"_s));
    auto* failed = screen.find<QMEmptyState>(u"disciplines-error"_s);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->messageLabel()->text(), u"The tree is resting."_s);
    shots(u"disciplines-error"_s);
    QTest::mouseClick(failed->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(screen.waitFor(u"discipline-disc-bio"_s));
    EXPECT_FALSE(screen.find(u"disciplines-error"_s));
}

TEST_F(DisciplineBrowseScreen, ProgrammeCardsFallBackAndOpenTheirClasses)
{
    ASSERT_TRUE(screen.open(Routes::disciplineProgrammesPath(u"disc-bio"_s)));
    ASSERT_TRUE(loaded<DisciplineProgrammesController>());
    auto* full = screen.find<QMListTile>(u"programme-prog-waec-bio"_s);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->titleLabel()->text(), u"WAEC Biology"_s);
    EXPECT_EQ(full->accessibleName(), u"WAEC Biology, "_s + qm::test::demo::waecEdition());
    auto* noEdition = screen.find<QMListTile>(u"programme-prog-neco-bio"_s);
    ASSERT_TRUE(noEdition);
    EXPECT_EQ(noEdition->titleLabel()->text(), u"NECO Biology"_s);
    EXPECT_EQ(noEdition->accessibleName(), u"NECO Biology"_s);
    shots(u"discipline-programmes"_s);

    // Without a title the code names it, and without either it is a programme.
    qm::api::ProgrammeSummaryDto bare;
    EXPECT_EQ(DisciplineProgrammesController::titleOf(bare), u"Programme"_s);
    bare.code = u"NECO-BIO"_s;
    EXPECT_EQ(DisciplineProgrammesController::titleOf(bare), u"NECO-BIO"_s);

    ASSERT_TRUE(screen.click(u"programme-prog-waec-bio"_s));
    ASSERT_TRUE(screen.waitFor(u"programmeClassesView"_s));

    ASSERT_TRUE(screen.open(Routes::disciplineProgrammesPath(u"disc-phy"_s)));
    ASSERT_TRUE(loaded<DisciplineProgrammesController>());
    EXPECT_TRUE(screen.find(u"programmes-empty"_s));
}

TEST_F(DisciplineBrowseScreen, ClassCardsSayWhatTheyAreAndClosedOnesExplain)
{
    ASSERT_TRUE(screen.open(Routes::programmeClassesPath(u"prog-waec-bio"_s)));
    ASSERT_TRUE(loaded<ProgrammeClassesController>());
    EXPECT_EQ(screen.page()->findChild<QMAppBar*>()->title(), u"WAEC Biology"_s);
    EXPECT_EQ(screen.text(u"classes-edition"_s), qm::test::demo::waecEdition());
    struct Case
    {
        const char* spaceId;
        const char* kind;
        bool closed, approval;
        QString spoken;
    };
    const std::vector<Case> cases{
        {"space-bio-free", "School class", false, false, u"Biology Revision, SS3, School class"_s},
        {"space-bio-tutor", "Platform class", false, true,
         u"Biology with Mrs Eze, Platform class, approval required"_s},
        {"space-bio-closed", "School class", true, false,
         u"Biology Weekend, SS3, School class, closed for joining"_s},
        {"space-bio-provider", "Provider class", false, false, u"Biology Clinic, Provider class"_s},
    };
    for (const Case& c : cases) {
        const QString card = u"class-"_s + QLatin1String(c.spaceId);
        ASSERT_TRUE(screen.find(card)) << c.spaceId;
        EXPECT_EQ(cardLine(card, u"class-kind"_s), QLatin1String(c.kind)) << c.spaceId;
        EXPECT_EQ(!cardLine(card, u"class-closed-"_s + QLatin1String(c.spaceId)).isEmpty(), c.closed)
            << c.spaceId;
        EXPECT_EQ(!cardLine(card, u"class-approval"_s).isEmpty(), c.approval) << c.spaceId;
        EXPECT_EQ(screen.find(card)->accessibleName(), c.spoken) << c.spaceId;
        EXPECT_FALSE(screen.find(card)->findChild<QWidget*>(u"class-access"_s)) << c.spaceId;
    }
    shots(u"programme-classes"_s);

    // A closed class explains itself and stays; an inactive provider class still opens.
    ASSERT_TRUE(screen.click(u"class-space-bio-closed"_s));
    screen.settle();
    EXPECT_EQ(infos, QStringList{u"Biology Weekend isn't taking new students right now."_s});
    EXPECT_TRUE(screen.find(u"programmeClassesView"_s));
    ASSERT_TRUE(screen.click(u"class-space-bio-provider"_s));
    ASSERT_TRUE(screen.waitFor(u"stand-in:"_s + Routes::classJoin));
    EXPECT_EQ(screen.text(u"stand-in:"_s + Routes::classJoin),
              Routes::classJoinPath(u"space-bio-provider"_s));

    // A class the answer gives nothing but its id reads as a class.
    screen.service().json("GET", "/api/v1/programmes/prog-plain/classes", 200,
                          R"({"items":[{"spaceId":"space-bio-plain"}],"page":0,"totalElements":1})");
    ASSERT_TRUE(screen.open(Routes::programmeClassesPath(u"prog-plain"_s)));
    ASSERT_TRUE(screen.waitFor(u"class-space-bio-plain"_s));
    EXPECT_EQ(cardLine(u"class-space-bio-plain"_s, u"class-kind"_s), u"Class"_s);
    EXPECT_EQ(screen.find(u"class-space-bio-plain"_s)->accessibleName(), u"Class, Class"_s);
}

TEST_F(DisciplineBrowseScreen, AClassThatClosedSinceSaysSoAfterAReloadAndNoLongerOpens)
{
    const auto classesOf = [](const char* title, const char* status) {
        return std::string(R"({"items":[{"spaceId":"space-bio-free","title":")") + title +
               R"(","kind":"SCHOOL","status":")" + status + R"("}],"page":0,"totalElements":1})";
    };
    screen.service().json("GET", "/api/v1/programmes/prog-waec-bio/classes", 200,
                          classesOf("Biology Revision", "ACTIVE"));
    ASSERT_TRUE(screen.open(Routes::programmeClassesPath(u"prog-waec-bio"_s)));
    ASSERT_TRUE(loaded<ProgrammeClassesController>());
    ASSERT_TRUE(screen.find(u"class-space-bio-free"_s));
    EXPECT_TRUE(cardLine(u"class-space-bio-free"_s, u"class-closed-space-bio-free"_s).isEmpty());

    screen.service().json("GET", "/api/v1/programmes/prog-waec-bio/classes", 200,
                          classesOf("Biology Revision (full)", "INACTIVE"));
    screen.registry().findOrNull<ProgrammeClassesController>()->reload();
    ASSERT_TRUE(screen.waitUntil([&] {
        return !cardLine(u"class-space-bio-free"_s, u"class-closed-space-bio-free"_s).isEmpty();
    }));
    EXPECT_EQ(screen.find<QMListTile>(u"class-space-bio-free"_s)->titleLabel()->text(),
              u"Biology Revision (full)"_s);
    ASSERT_TRUE(screen.click(u"class-space-bio-free"_s));
    screen.settle();
    EXPECT_EQ(infos, QStringList{u"Biology Revision (full) isn't taking new students right now."_s});
    EXPECT_FALSE(screen.find(u"stand-in:"_s + Routes::classJoin));
}

TEST_F(DisciplineBrowseScreen, AdministratorsReachContentAccess)
{
    admin = true;
    ASSERT_TRUE(screen.open(Routes::programmeClassesPath(u"prog-waec-bio"_s)));
    ASSERT_TRUE(loaded<ProgrammeClassesController>());
    QWidget* card = screen.find(u"class-space-bio-free"_s);
    ASSERT_TRUE(card);
    auto* access = card->findChild<QMButton*>(u"class-access"_s);
    ASSERT_TRUE(access);
    shots(u"programme-classes-admin"_s);
    QTest::mouseClick(access, Qt::LeftButton);
    ASSERT_TRUE(screen.waitFor(u"stand-in:"_s + Routes::classEntitlements));
    EXPECT_EQ(screen.text(u"stand-in:"_s + Routes::classEntitlements),
              Routes::classEntitlementsPath(u"space-bio-free"_s));
}

TEST_F(DisciplineBrowseScreen, AProgrammeWhoseClassesFailKeepsItsTitle)
{
    ASSERT_TRUE(screen.open(Routes::programmeClassesPath(u"prog-broken"_s)));
    ASSERT_TRUE(loaded<ProgrammeClassesController>());
    EXPECT_EQ(screen.page()->findChild<QMAppBar*>()->title(), u"Olympiad Biology"_s);
    ASSERT_TRUE(screen.find(u"classes-error"_s));
    shots(u"programme-classes-error"_s);

    ASSERT_TRUE(screen.open(Routes::programmeClassesPath(u"prog-no-classes"_s)));
    ASSERT_TRUE(loaded<ProgrammeClassesController>());
    EXPECT_TRUE(screen.find(u"classes-empty"_s));
    EXPECT_FALSE(screen.find(u"classes-edition"_s));
    shots(u"programme-classes-empty"_s);
}

} // namespace
