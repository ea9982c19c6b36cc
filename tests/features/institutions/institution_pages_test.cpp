// The user's institutions and the institution page over the demo: row lines by centre type and
// verification, creating (blank names send nothing, the list reloads before the page opens), the
// administrators (the owner keeps no remove button, appointing checks the address, removing asks
// first), the faculties, departments and classes, and the public-site card: off without the
// switch or the role, optimistic switching, the server's answer, a failure putting the row back,
// classes that come as null.
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/core/shared_ui/institution_site_switch.h"
#include "app/features/institutions/bindings/institution_bindings.h"
#include "app/features/institutions/mine/institution_detail_controller.h"
#include "app/features/institutions/mine/institution_detail_view.h"
#include "app/features/institutions/mine/institutions_list_controller.h"
#include "app/features/institutions/mine/institutions_list_view.h"
#include "institutions_rig.h"
#include "platform/storage/key_value_box.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_label.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

using namespace qm;
using namespace qm::test;
using namespace Qt::StringLiterals;

constexpr const char* kSitePath = "/api/v1/admin/institutions/:institutionId/site";
constexpr const char* kSwitchPath = "/api/v1/admin/site/classes/:spaceId";

class InstitutionPages : public InstitutionsScreen
{
protected:
    void SetUp() override
    {
        InstitutionsScreen::SetUp();
        routes({institutionsPage<InstitutionsListBinding, InstitutionsListView>(Routes::institutions),
                detailEntry(), institutionsStandIn(Routes::browseNode),
                institutionsStandIn(Routes::classRequests), institutionsStandIn(Routes::myClass),
                institutionsStandIn(Routes::institutionClassTutors)});
    }

    // The institution page with a site switch whose role check and feature switch the test sets.
    RouteEntry detailEntry()
    {
        RouteEntry entry;
        entry.pattern = Routes::institutionDetail;
        entry.binding = makeBinding([this](const RouteContext& route) {
            const QString id = route.param(u"institutionId"_s);
            ServiceRegistry* registry = &route.services();
            Navigator* navigator = route.navigator;
            registry->lazyPut<InstitutionDetailController>(
                [this, registry, navigator, id] {
                    auto site = std::make_shared<InstitutionSiteSwitch>(
                        [this] { return verifier; }, registry->find<MarketingSiteService>(),
                        [this] { return siteOn; });
                    return std::make_shared<InstitutionDetailController>(
                        id, registry->find<InstitutionsService>(), site, navigator,
                        NamePolicySwitch::Deps::fromRegistry(*registry));
                },
                id);
        });
        entry.view = [](const RouteContext& route) -> QWidget* { return new InstitutionDetailView(route); };
        return entry;
    }

    std::shared_ptr<InstitutionDetailController> detail(const QString& id = u"inst-northgate"_s)
    {
        return screen.registry().findOrNull<InstitutionDetailController>(id);
    }
    bool openDetail(const QString& id = u"inst-northgate"_s)
    {
        if (!screen.open(Routes::institutionDetailPath(id))) return false;
        if (!screen.waitUntil([&] { return detail(id) && !detail(id)->loading.peek(); })) return false;
        // Let the page take the answer before the test looks at it.
        screen.settle();
        return true;
    }
    QWidget* siteRow(const char* spaceId) { return screen.find(u"site-class-"_s + QLatin1String(spaceId)); }
    QString siteLine(const char* spaceId)
    {
        QWidget* row = siteRow(spaceId);
        auto* label = row ? row->findChild<QLabel*>(u"site-class-state"_s) : nullptr;
        return label ? label->text() : QString();
    }
    QAbstractButton* siteSwitch(const char* spaceId)
    {
        QWidget* row = siteRow(spaceId);
        return qobject_cast<QAbstractButton*>(row);
    }

    // Presses a class's switch once it is laid out and free to take a press.
    bool press(const char* spaceId)
    {
        if (!screen.waitUntil([&] {
                QAbstractButton* button = siteSwitch(spaceId);
                return button && button->isEnabled() && !button->size().isEmpty();
            }))
            return false;
        QTest::mouseClick(siteSwitch(spaceId), Qt::LeftButton);
        return true;
    }
    // The `sent`th switch request has been answered and every row has taken the answer.
    bool settled(size_t sent)
    {
        return screen.waitUntil([&] {
            InstitutionSiteSwitch* site = detail()->site();
            if (requestsTo("PUT", kSwitchPath) != sent || !site->pending.peek().isEmpty()) return false;
            for (const InstitutionSiteClass& klass : site->site.peek()->classes) {
                QAbstractButton* button = siteSwitch(klass.spaceId.toLatin1().constData());
                if (!button || button->isChecked() != klass.switchedOn ||
                    button->isEnabled() != site->canSwitch(klass))
                    return false;
            }
            return true;
        });
    }

    bool verifier = true;
    bool siteOn = true;
};

TEST_F(InstitutionPages, RowLinesFollowTheCentreTypeAndVerification)
{
    struct Case
    {
        std::optional<QString> type;
        std::optional<QString> status;
        QString line;
    };
    const std::vector<Case> cases{
        {u"TUTORIAL_CENTRE"_s, u"VERIFIED"_s, u"Tutorial centre"_s},
        {u"TUTORIAL_CENTRE"_s, u"PENDING"_s, u"Tutorial centre · being reviewed"_s},
        {u"SECONDARY"_s, u"EXPIRED"_s, u"Secondary school · retired — nobody asked for it"_s},
        {u"HIGHER_INSTITUTION"_s, u"REJECTED"_s, u"Higher institution · not accepted"_s},
        {u"CAMPUS"_s, std::nullopt, u"CAMPUS · unverified"_s},
    };
    for (const Case& c : cases) {
        qm::api::InstitutionDto institution;
        institution.centreType = c.type;
        institution.verificationStatus = c.status;
        EXPECT_EQ(InstitutionsListController::rowLine(institution), c.line);
    }
}

TEST_F(InstitutionPages, TheListCreatesAndOpensAnInstitution)
{
    ASSERT_TRUE(screen.open(Routes::institutions));
    ASSERT_TRUE(screen.waitFor(u"institutions-row-inst-harbour"_s));
    EXPECT_TRUE(screen.waitUntil([&] { return !screen.find(u"institutions-empty"_s); }));
    shots(u"institutions-list"_s);

    ASSERT_TRUE(screen.click(u"institutions-create"_s));
    screen.settle();
    EXPECT_EQ(requestsTo("POST", "/api/v1/institutions"), 0u);
    screen.service().json("POST", "/api/v1/institutions", 201,
                          R"({"institutionId":"inst-northgate","name":"Northgate College"})");
    ASSERT_TRUE(screen.type(u"institutions-create-name"_s, u"  Northgate College "_s));
    const std::size_t reads = requestsTo("GET", "/api/v1/institutions");
    ASSERT_TRUE(screen.click(u"institutions-create"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.navigator().currentPattern() == Routes::institutionDetail; }));
    EXPECT_EQ(requestsTo("GET", "/api/v1/institutions"), reads + 1);
    const auto sent = screen.service().requestsTo("POST", "/api/v1/institutions").back().json.object();
    EXPECT_EQ(sent.value("name").toString(), u"Northgate College"_s);
    EXPECT_EQ(sent.value("centreType").toString(), u"HIGHER_INSTITUTION"_s);
    EXPECT_FALSE(sent.contains("locationState"));
}

TEST_F(InstitutionPages, AReloadShowsAKeptRowsNewNameAndVerification)
{
    const auto listOf = [](const char* name, const char* status) {
        return std::string(R"({"items":[{"institutionId":"inst-harbour","name":")") + name +
               R"(","centreType":"TUTORIAL_CENTRE","verificationStatus":")" + status +
               R"("}],"page":0,"totalElements":1})";
    };
    const auto rowText = [&](const char* part) {
        QWidget* row = screen.find(u"institutions-row-inst-harbour"_s);
        auto* label = row ? row->findChild<QLabel*>(QString::fromLatin1(part)) : nullptr;
        return label ? label->text() : QString();
    };
    screen.service().json("GET", "/api/v1/institutions", 200, listOf("Harbour Tutorial Centre", "PENDING"));
    ASSERT_TRUE(screen.open(Routes::institutions));
    ASSERT_TRUE(screen.waitFor(u"institutions-row-inst-harbour"_s));
    EXPECT_EQ(rowText("row-subtitle"), u"Tutorial centre · being reviewed"_s);

    // Verified and renamed since: the row that stays says so.
    screen.service().json("GET", "/api/v1/institutions", 200, listOf("Harbour Academy", "VERIFIED"));
    auto list = screen.registry().findOrNull<InstitutionsListController>();
    ASSERT_TRUE(list);
    list->reload();
    ASSERT_TRUE(screen.waitUntil([&] { return rowText("row-title") == u"Harbour Academy"_s; }));
    EXPECT_EQ(rowText("row-subtitle"), u"Tutorial centre"_s);
    ASSERT_TRUE(screen.click(u"institutions-row-inst-harbour"_s));
    EXPECT_TRUE(screen.waitUntil(
        [&] { return screen.navigator().currentPath() == Routes::institutionDetailPath(u"inst-harbour"_s); }));
}

TEST_F(InstitutionPages, NobodysInstitutionsShowTheEmptyState)
{
    screen.service().json("GET", "/api/v1/institutions", 200, R"({"items":[],"page":0,"totalElements":0})");
    ASSERT_TRUE(screen.open(Routes::institutions));
    ASSERT_TRUE(screen.waitFor(u"institutions-empty"_s));
    EXPECT_TRUE(screen.find(u"institutions-create-card"_s));
    shots(u"institutions-empty"_s);
}

TEST_F(InstitutionPages, TheInstitutionPageListsWhatHangsUnderIt)
{
    ASSERT_TRUE(openDetail());
    EXPECT_TRUE(screen.find(u"institution-faculty-div-science"_s));
    EXPECT_TRUE(screen.find(u"institution-department-dept-law"_s));
    EXPECT_FALSE(screen.find(u"institution-empty"_s));
    EXPECT_EQ(screen.find<QMButton>(u"institution-class-requests-class-acc-1"_s)->label(),
              u"Join requests (3)"_s);
    EXPECT_EQ(screen.find<QMButton>(u"institution-class-requests-class-bio-1"_s)->label(),
              u"Join requests"_s);
    // Without admission rights only the teaching staff.
    EXPECT_FALSE(screen.find(u"institution-class-requests-class-zoo-1"_s));
    EXPECT_TRUE(screen.find(u"institution-class-tutors-class-zoo-1"_s));
    // The owner has no remove button; the coordinator has one.
    EXPECT_FALSE(screen.find(u"administrator-demo-tutor"_s)->findChild<QWidget*>(u"administrator-remove"_s));
    EXPECT_TRUE(screen.find(u"administrator-user-coord"_s)->findChild<QWidget*>(u"administrator-remove"_s));
    ASSERT_TRUE(screen.waitFor(u"institution-site-card"_s));
    shots(u"institution-detail"_s);

    ASSERT_TRUE(screen.click(u"institution-faculty-div-science"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.navigator().currentPattern() == Routes::browseNode; }));
    EXPECT_EQ(screen.navigator().currentPath(),
              u"/home/browse/node/DIVISION/div-science?institutionId=inst-northgate"_s);
}

TEST_F(InstitutionPages, AppointingChecksTheAddressAndRemovingAsksFirst)
{
    ASSERT_TRUE(openDetail());
    ASSERT_TRUE(screen.click(u"administrator-open-add"_s));
    ASSERT_TRUE(screen.waitFor(u"administrator-dialog"_s));
    ASSERT_TRUE(screen.type(u"administrator-email"_s, u"not-an-address"_s));
    ASSERT_TRUE(screen.click(u"administrator-add"_s));
    screen.settle();
    EXPECT_EQ(requestsTo("POST", "/api/v1/institutions/:institutionId/admin"), 0u);
    EXPECT_TRUE(screen.find(u"administrator-dialog"_s));
    shots(u"institution-add-administrator"_s);
    auto* email = screen.find<QLineEdit>(u"administrator-email"_s);
    email->clear();
    ASSERT_TRUE(screen.type(u"administrator-email"_s, u"kemi@northgate.test"_s));
    ASSERT_TRUE(screen.press(u"administrator-email"_s, Qt::Key_Return));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"administrator-dialog"_s); }));
    ASSERT_TRUE(screen.waitFor(u"administrator-user-kemi"_s));

    QWidget* remove =
        screen.find(u"administrator-user-coord"_s)->findChild<QWidget*>(u"administrator-remove"_s);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(screen.waitFor(u"administrator-remove-dialog"_s));
    EXPECT_EQ(screen.text(u"administrator-remove-title"_s), u"Remove Adaeze Obi?"_s);
    ASSERT_TRUE(screen.click(u"administrator-remove-confirm"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"administrator-user-coord"_s); }));
}

TEST_F(InstitutionPages, TheSiteCardSwitchesOneClassAtATime)
{
    ASSERT_TRUE(openDetail());
    ASSERT_TRUE(screen.waitFor(u"site-class-space-acc-1"_s));
    EXPECT_EQ(siteLine("space-acc-1"), u"Shown"_s);
    EXPECT_EQ(siteLine("space-bio-1"), u"Not shown"_s);
    EXPECT_EQ(siteLine("space-zoo-1"), u"Can't be shown: no subjects set."_s);
    EXPECT_EQ(siteLine("space-old"), u"Can't be shown: archived."_s);
    // Neither listable nor on: inert.
    for (const char* id : {"space-old", "space-zoo-1"}) {
        EXPECT_FALSE(siteSwitch(id)->isEnabled()) << id;
        EXPECT_FALSE(siteSwitch(id)->isChecked()) << id;
    }

    // While the server holds its answer, the row shows the change at once and waits.
    qm::test::FakeGate answer;
    screen.service().failNext("PUT", kSwitchPath, Failure::held(answer));
    ASSERT_TRUE(press("space-bio-1"));
    ASSERT_TRUE(screen.waitUntil([&] { return siteLine("space-bio-1") == u"Shown"_s; }));
    EXPECT_TRUE(siteSwitch("space-bio-1")->isChecked());
    EXPECT_FALSE(siteSwitch("space-bio-1")->isEnabled());
    EXPECT_TRUE(siteSwitch("space-acc-1")->isEnabled());
    answer.open();
    ASSERT_TRUE(settled(1));

    // The server says it is not shown after all: "Not shown", still on.
    screen.service().removeRoutes("PUT", kSwitchPath);
    screen.service().json(
        "PUT", kSwitchPath, 200,
        R"({"spaceId":"space-bio-1","title":"Biology","schoolName":"Northgate College","shown":false,)"
        R"("switchedOn":true,"listable":true,"reason":"CAN_SHOW","schoolShownClasses":1,"schoolListableClasses":2})");
    ASSERT_TRUE(press("space-bio-1")); // off
    ASSERT_TRUE(settled(2));
    ASSERT_TRUE(press("space-bio-1")); // on again
    ASSERT_TRUE(settled(3));
    EXPECT_EQ(siteLine("space-bio-1"), u"Not shown"_s);
    EXPECT_TRUE(siteSwitch("space-bio-1")->isChecked());

    // A failure puts the row back and says why.
    screen.service().failNext("PUT", kSwitchPath, Failure::status(500, "BOOM", "The site is resting."));
    ASSERT_TRUE(press("space-acc-1"));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"The site is resting."_s; }));
    ASSERT_TRUE(settled(4));
    EXPECT_EQ(siteLine("space-acc-1"), u"Shown"_s);
    EXPECT_TRUE(siteSwitch("space-acc-1")->isChecked());
}

TEST_F(InstitutionPages, AClassSwitchedOnThatCannotBeShownMayOnlyGoOff)
{
    // Zoology was switched on before its subjects were taken away.
    screen.service().json(
        "GET", kSitePath, 200,
        R"({"institutionId":"inst-northgate","name":"Northgate College","shown":true,"classes":[)"
        R"({"spaceId":"space-zoo-1","title":"Zoology","levelLabel":"100 Level","shown":false,)"
        R"("switchedOn":true,"listable":false,"reason":"NO_PROGRAMME"}]})");
    ASSERT_TRUE(openDetail());
    ASSERT_TRUE(screen.waitFor(u"site-class-space-zoo-1"_s));
    EXPECT_EQ(siteLine("space-zoo-1"), u"Can't be shown: no subjects set."_s);
    EXPECT_TRUE(siteSwitch("space-zoo-1")->isChecked());
    ASSERT_TRUE(press("space-zoo-1"));
    ASSERT_TRUE(settled(1));
    const auto sent = screen.service().requestsTo("PUT", kSwitchPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].json.object().value("shown").toBool());
    EXPECT_FALSE(siteSwitch("space-zoo-1")->isChecked());
    EXPECT_FALSE(siteSwitch("space-zoo-1")->isEnabled());
}

TEST_F(InstitutionPages, ASiteWhoseClassesComeAsNullHasNoClasses)
{
    screen.service().json(
        "GET", kSitePath, 200,
        R"({"institutionId":"inst-northgate","name":"Northgate College","shown":true,"classes":null})");
    ASSERT_TRUE(openDetail());
    ASSERT_TRUE(screen.waitFor(u"site-no-classes"_s));
    ASSERT_TRUE(detail()->site()->site.peek().has_value());
    EXPECT_TRUE(detail()->site()->site.peek()->classes.empty());
}

TEST_F(InstitutionPages, TheSiteCardStaysAwayWithoutTheSwitchOrTheRole)
{
    for (const auto& [role, on] : std::vector<std::pair<bool, bool>>{{false, true}, {true, false}}) {
        verifier = role;
        siteOn = on;
        screen.service().clearRequests();
        ASSERT_TRUE(openDetail());
        EXPECT_FALSE(screen.find(u"institution-site-card"_s));
        EXPECT_EQ(requestsTo("GET", kSitePath), 0u);
    }
}

TEST_F(InstitutionPages, TheRealNamesSectionLoadsForTheInstitutionsSpaceAndSetsItsPolicy)
{
    QTemporaryDir namesFolder;
    std::unique_ptr<KeyValueBox> namesBox = KeyValueBox::open(namesFolder.path(), u"names"_s);
    KeyValueBox* kept = namesBox.get();
    screen.registry().put(std::make_shared<NameVisibilityService>(
        std::make_shared<qm::api::UsersApi>(_transport), std::make_shared<qm::api::SpacesApi>(_transport),
        [] { return std::optional<QString>(u"Ada"_s); }, [] { return std::optional<QString>(u"user-ada"_s); },
        [kept]() -> KeyValueBox& { return *kept; }));
    switchesOn({u"name_visibility"_s});

    ASSERT_TRUE(openDetail());
    ASSERT_TRUE(screen.waitFor(u"name-policy-section"_s));
    auto* toggle = screen.find<QMSwitchRow>(u"name-policy-switch"_s);
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->titleLabel()->text(), u"Real names in our classes"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return toggle->isChecked() && toggle->isEnabled(); }));
    const auto asked = screen.service().requestsTo("GET", "/api/v1/spaces/:spaceId/name-policy");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().path, "/api/v1/spaces/space-inst-northgate/name-policy");
    shots(u"institution-detail-names"_s);

    screen.service().json("PUT", "/api/v1/spaces/:spaceId/name-policy", 200,
                          R"({"realNamesRequired":false,"canSet":true,"allowed":true})");
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] { return !toggle->isChecked() && toggle->isEnabled(); }));
    const auto set = screen.service().requestsTo("PUT", "/api/v1/spaces/:spaceId/name-policy");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set.front().path, "/api/v1/spaces/space-inst-northgate/name-policy");
    EXPECT_FALSE(set.front().json.object().value("realNamesRequired").toBool(true));
}

TEST_F(InstitutionPages, AnEmptyInstitutionAndAFailedOne)
{
    ASSERT_TRUE(openDetail(u"inst-harbour"_s));
    ASSERT_TRUE(screen.waitFor(u"institution-empty"_s));
    ASSERT_TRUE(screen.waitFor(u"institution-site-card"_s));
    EXPECT_TRUE(screen.find(u"site-no-classes"_s));
    shots(u"institution-empty"_s);
    ASSERT_TRUE(openDetail(u"inst-gone"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text(u"institution-error"_s) == u"This institution was closed."_s; }));
    shots(u"institution-error"_s);
}

} // namespace
