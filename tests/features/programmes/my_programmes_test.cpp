// My Programmes: the full list (titles, kinds, the empty and error states) and the My Space
// section (three of five classes with "See all", a class without an offering id doing nothing,
// a failure reading as no class, nothing at all without its controller).
#include "app/core/navigation/routes.h"
#include "app/core/shared_ui/programmes_entry.h"
#include "app/features/programmes/mine/my_programmes_controllers.h"
#include "app/features/programmes/mine/my_programmes_views.h"
#include "institutions_rig.h"

#include <QFontInfo>
#include <QLabel>
#include <QVBoxLayout>

#include "widgets/qm_card.h"

namespace {

using namespace qm;
using namespace qm::test;
using namespace Qt::StringLiterals;

constexpr const char* kMinePath = "/api/v1/class-offerings/mine";

std::string fiveClasses()
{
    return R"({"items":[)"
           R"({"spaceId":"s1","offeringId":"o1","kind":"PROVIDER","title":"Physics Clinic","stageTitle":"SS2","programmeEdition":"2026","status":"ACTIVE"},)"
           R"({"spaceId":"s2","offeringId":"o2","kind":"SCHOOL","programmeCode":"WAEC-SCI"},)"
           R"({"spaceId":"s3","kind":"TUTORIAL"},)"
           R"({"spaceId":"s4","offeringId":"o4","kind":"PLATFORM","title":"Biology"},)"
           R"({"spaceId":"s5","offeringId":"o5","title":"Chemistry"}],"page":0,"totalElements":5})";
}

// The same five, each with its title, for the pages that are not about the fallbacks.
std::string fiveTitledClasses()
{
    return R"({"items":[)"
           R"({"spaceId":"s1","offeringId":"o1","kind":"PROVIDER","title":"Physics Clinic","stageTitle":"SS2","programmeEdition":"2026","status":"ACTIVE"},)"
           R"({"spaceId":"s2","offeringId":"o2","kind":"SCHOOL","title":"Chemistry SS2","programmeCode":"WAEC-SCI","stageTitle":"Senior Secondary 2"},)"
           R"({"spaceId":"s3","kind":"TUTORIAL","title":"Saturday maths tutorial"},)"
           R"({"spaceId":"s4","offeringId":"o4","kind":"PLATFORM","title":"Biology"},)"
           R"({"spaceId":"s5","offeringId":"o5","title":"Chemistry"}],"page":0,"totalElements":5})";
}

class MyProgrammes : public InstitutionsScreen
{
protected:
    void SetUp() override
    {
        InstitutionsScreen::SetUp();
        RouteEntry section;
        section.pattern = u"/test/section"_s;
        section.binding = makeBinding([](const RouteContext& route) {
            ServiceRegistry* registry = &route.services();
            Navigator* navigator = route.navigator;
            registry->lazyPut<ProgrammesEntryController>([registry, navigator] {
                return std::make_shared<ProgrammesEntryController>(registry->find<ProgrammesService>(),
                                                                   navigator);
            });
        });
        section.view = [](const RouteContext& route) -> QWidget* {
            auto* page = new QWidget;
            auto* layout = new QVBoxLayout(page);
            layout->addWidget(new ProgrammesEntrySection(route.find<ProgrammesEntryController>()));
            layout->addStretch(1);
            return page;
        };
        routes({institutionsPage<MyProgrammeEnrolmentsBinding, MyProgrammeEnrolmentsView>(
                    Routes::programmesMine),
                section, institutionsStandIn(Routes::groups), institutionsStandIn(Routes::programmes)});
    }
};

TEST_F(MyProgrammes, TheScreenListsEveryClassWithItsKind)
{
    screen.service().json("GET", kMinePath, 200, fiveClasses());
    ASSERT_TRUE(screen.open(Routes::programmesMine));
    ASSERT_TRUE(screen.waitFor(u"my-class-s5"_s));
    const std::vector<std::pair<const char*, QString>> kinds{{"s1", u"Provider class"_s},
                                                             {"s2", u"School class"_s},
                                                             {"s3", u"TUTORIAL"_s}, // unknown: as sent
                                                             {"s4", u"Platform class"_s},
                                                             {"s5", u"Class"_s}};
    for (const auto& [id, kind] : kinds)
        EXPECT_EQ(
            screen.find(u"my-class-"_s + QLatin1String(id))->findChild<QLabel*>(u"my-class-kind"_s)->text(),
            kind)
            << id;
    EXPECT_EQ(screen.find(u"my-class-s2"_s)->accessibleName(), u"WAEC-SCI, School class"_s);
    EXPECT_EQ(screen.find(u"my-class-s3"_s)->accessibleName(), u"Class, TUTORIAL"_s);
    EXPECT_EQ(screen.find(u"my-class-s1"_s)->accessibleName(), u"Physics Clinic, SS2, Provider class"_s);
    EXPECT_EQ(screen.service().requestsTo("GET", kMinePath).back().queryValue("size"), "20");
    // The edition and the state share one small line under the stage, below the title's size.
    QWidget* physics = screen.find(u"my-class-s1"_s);
    auto* edition = physics->findChild<QLabel*>(u"my-class-edition"_s);
    auto* status = physics->findChild<QLabel*>(u"my-class-status"_s);
    ASSERT_TRUE(edition && status);
    EXPECT_EQ(edition->text(), u"2026"_s);
    EXPECT_EQ(status->text(), u"ACTIVE"_s); // the state as the server sent it
    EXPECT_EQ(edition->mapTo(physics, QPoint()).y(), status->mapTo(physics, QPoint()).y());
    EXPECT_EQ(QFontInfo(edition->font()).pixelSize(), QFontInfo(status->font()).pixelSize());
    QLabel* title = nullptr;
    for (auto* label : physics->findChildren<QLabel*>())
        if (label->text() == u"Physics Clinic"_s) title = label;
    ASSERT_TRUE(title);
    EXPECT_GT(QFontInfo(title->font()).pixelSize(), QFontInfo(edition->font()).pixelSize());
    shots(u"my-programmes"_s);
}

TEST_F(MyProgrammes, TheScreenSaysWhenThereIsNothingOrItFailed)
{
    screen.service().json("GET", kMinePath, 200, R"({"items":[],"page":0,"totalElements":0})");
    ASSERT_TRUE(screen.open(Routes::programmesMine));
    ASSERT_TRUE(screen.waitFor(u"my-programmes-empty"_s));
    shots(u"my-programmes-empty"_s);
    screen.service().failNext("GET", kMinePath, Failure::status(500, "BOOM", "The classes are resting."));
    ASSERT_TRUE(screen.open(Routes::programmesMine));
    ASSERT_TRUE(screen.waitFor(u"my-programmes-error"_s));
    ASSERT_TRUE(screen.click(u"action"_s));
    ASSERT_TRUE(screen.waitFor(u"my-programmes-empty"_s));
}

TEST_F(MyProgrammes, TheSectionShowsThreeClassesAndLeadsOn)
{
    screen.service().json("GET", kMinePath, 200, fiveTitledClasses());
    ASSERT_TRUE(screen.open(u"/test/section"_s));
    ASSERT_TRUE(screen.waitFor(u"programmes-entry-s3"_s));
    EXPECT_FALSE(screen.find(u"programmes-entry-s4"_s));
    EXPECT_TRUE(screen.find(u"programmes-entry-all"_s));
    EXPECT_EQ(screen.service().requestsTo("GET", kMinePath).back().queryValue("size"), "3");
    shots(u"my-programmes-section"_s);
    // No offering id: nothing happens.
    ASSERT_TRUE(screen.click(u"programmes-entry-s3"_s));
    EXPECT_EQ(screen.navigator().currentPath(), u"/test/section"_s);
    ASSERT_TRUE(screen.click(u"programmes-entry-s1"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.navigator().currentPath() == u"/home/groups?classId=o1"_s; }));
}

TEST_F(MyProgrammes, AReloadShowsAKeptClassesNewTitleStateAndWhereItLeads)
{
    const auto oneClass = [](const char* title, const char* status, const char* offering) {
        std::string klass = std::string(R"({"spaceId":"s3","kind":"SCHOOL","title":")") + title +
                            R"(","status":")" + status + "\"";
        if (offering) klass += std::string(R"(,"offeringId":")") + offering + "\"";
        return R"({"items":[)" + klass + R"(}],"page":0,"totalElements":1})";
    };
    const auto labels = [&](const QString& card) {
        QStringList words;
        if (QWidget* w = screen.find(card))
            for (QLabel* label : w->findChildren<QLabel*>())
                words << label->text();
        return words;
    };

    // The full list: a reload shows the kept class's new title and state.
    screen.service().json("GET", kMinePath, 200, oneClass("Maths", "PENDING", nullptr));
    ASSERT_TRUE(screen.open(Routes::programmesMine));
    ASSERT_TRUE(screen.waitFor(u"my-class-s3"_s));
    EXPECT_TRUE(labels(u"my-class-s3"_s).contains(u"PENDING"_s));
    screen.service().json("GET", kMinePath, 200, oneClass("Further maths", "ACTIVE", "o3"));
    screen.registry().findOrNull<MyProgrammeEnrolmentsController>()->reload();
    ASSERT_TRUE(screen.waitUntil([&] { return labels(u"my-class-s3"_s).contains(u"Further maths"_s); }));
    EXPECT_TRUE(labels(u"my-class-s3"_s).contains(u"ACTIVE"_s));
    EXPECT_FALSE(labels(u"my-class-s3"_s).contains(u"PENDING"_s));

    // The section: a class that had no offering does nothing; once it has one, it opens it.
    screen.service().json("GET", kMinePath, 200, oneClass("Maths", "PENDING", nullptr));
    ASSERT_TRUE(screen.open(u"/test/section"_s));
    ASSERT_TRUE(screen.waitFor(u"programmes-entry-s3"_s));
    ASSERT_TRUE(screen.click(u"programmes-entry-s3"_s));
    EXPECT_EQ(screen.navigator().currentPath(), u"/test/section"_s);
    screen.service().json("GET", kMinePath, 200, oneClass("Further maths", "ACTIVE", "o3"));
    auto entry = screen.registry().findOrNull<ProgrammesEntryController>();
    ASSERT_TRUE(entry);
    entry->load.start();
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* card = screen.find<QMCard>(u"programmes-entry-s3"_s);
        return card && card->accessibleName().startsWith(u"Further maths"_s);
    }));
    ASSERT_TRUE(screen.click(u"programmes-entry-s3"_s));
    EXPECT_TRUE(
        screen.waitUntil([&] { return screen.navigator().currentPath() == u"/home/groups?classId=o3"_s; }));
}

TEST_F(MyProgrammes, ASectionThatFailsReadsAsNoClass)
{
    screen.service().failAlways("GET", kMinePath, Failure::status(403, "FORBIDDEN", "Not for you."));
    ASSERT_TRUE(screen.open(u"/test/section"_s));
    ASSERT_TRUE(screen.waitFor(u"programmes-entry-none"_s));
    EXPECT_FALSE(screen.find(u"programmes-entry-all"_s));
}

TEST(ProgrammesEntrySectionAlone, TakesNoSpaceWithoutItsController)
{
    qm::ProgrammesEntrySection section(nullptr);
    EXPECT_TRUE(section.isHidden());
}

} // namespace
