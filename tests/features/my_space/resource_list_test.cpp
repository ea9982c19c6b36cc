// The resource list over the demo: a course's materials grouped under its modules and subtopics,
// reading offered by the "material_viewer" switch and the readability rule, "Preparing…" and the
// reading-copy note, each kind's icon, vetting badges in their bands, the empty state, the title
// without an argument, the group header inside an entered group space in every state of the
// page, saved materials shown first and then the server's, an older list load that never lands
// over a newer one, and a tree whose lists come as null. Shots under shots/my_space/.
#include "app/core/frame/refreshing_strip.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "my_space_rig.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"
#include "quillmere_api_client/api/auth_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "widgets/qm_expandable_tile.h"
#include "widgets/qm_icon.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTemporaryDir>
#include <QVariantMap>

#include <algorithm>

namespace {

using namespace std::chrono_literals;
using qm::test::FakeRequest;
using qm::test::FakeResponse;

class ResourceListScreen : public qm::test::MySpaceScreens
{
protected:
    void openChemistry(const QStringList& switches = {QStringLiteral("material_viewer")})
    {
        signInToMySpace();
        switchesOn(switches);
        ASSERT_TRUE(screen.open(qm::Routes::resourceListPath(
            QStringLiteral("COURSE"), QStringLiteral("ms-course-agric")),
            QVariantMap{{QStringLiteral("title"), QStringLiteral("Agricultural science")}}));
        ASSERT_TRUE(waitForLaidOut("resource-ms-res-syllabus"));
    }
    // Inside the group space of "Friday revision circle", whose course holds no material yet.
    void enterEmptyGroupCourse()
    {
        screen.registry().find<qm::SpaceService>()->enterGroupSpace(
            QStringLiteral("grp-1"), QStringLiteral("Friday revision circle"), QStringLiteral("space-grp-circle"));
        screen.service().route("GET", "/api/v1/resources/tree", [](const FakeRequest& request) {
            if (request.queryValue("spaceId") != "space-grp-circle") return FakeResponse::passToEarlier();
            return FakeResponse::json(200, QJsonObject{{"nodeType", "COURSE"},
                                                       {"nodeId", "ms-course-agric"},
                                                       {"nodeTitle", "Agricultural science"},
                                                       {"resources", QJsonArray{}},
                                                       {"children", QJsonArray{}}});
        });
    }
    bool unfold(const char* node)
    {
        auto* tile = screen.find<qm::QMExpandableTile>(QString::fromLatin1(node));
        if (!tile) return false;
        tile->setExpanded(true);
        screen.settle();
        return true;
    }
};

TEST_F(ResourceListScreen, GroupsTheMaterialsUnderTheirNodes)
{
    openChemistry();
    EXPECT_EQ(screen.text("resources-title"), QStringLiteral("Agricultural science"));
    EXPECT_TRUE(screen.find("read-ms-res-syllabus"));
    EXPECT_TRUE(screen.find("vetted-ms-res-syllabus"));
    EXPECT_EQ(screen.text("vetted-ms-res-syllabus"), QStringLiteral("100% vetted"));
    EXPECT_EQ(screen.text("resource-facts-ms-res-syllabus"),
              QStringLiteral("Uploaded \u00b7 402.3 KB \u00b7 40 questions"));
    EXPECT_FALSE(screen.find("read-ms-res-soil-map")); // a link
    // Module groups start closed.
    EXPECT_FALSE(screen.find("resource-ms-res-crops-notes"));
    auto* crops = screen.find<qm::QMExpandableTile>("resource-node-ms-mod-crops");
    ASSERT_TRUE(crops);
    myShots(QStringLiteral("resource-list"));
    ASSERT_TRUE(unfold("resource-node-ms-mod-crops"));
    ASSERT_TRUE(screen.waitFor("resource-ms-res-crops-notes"));
    // A PDF type with parameters reads; slides whose copy is being made wait; a failed copy says so.
    EXPECT_TRUE(screen.find("read-ms-res-crops-notes"));
    EXPECT_EQ(screen.text("vetted-ms-res-crops-notes"), QStringLiteral("49% vetted"));
    EXPECT_TRUE(screen.find("preparing-ms-res-crops-slides"));
    EXPECT_FALSE(screen.find("read-ms-res-crops-slides"));
    EXPECT_TRUE(screen.find("reading-copy-failed-ms-res-crops-handout"));
    ASSERT_TRUE(unfold("resource-node-ms-sub-soil"));
    ASSERT_TRUE(screen.waitFor("resource-ms-res-soil-scan"));
    EXPECT_TRUE(screen.find("read-ms-res-soil-scan")); // a scan without questions reads all the same
    ASSERT_TRUE(unfold("resource-node-ms-mod-animals"));
    ASSERT_TRUE(screen.waitFor("vetted-ms-res-animals-paper"));
    EXPECT_EQ(screen.text("vetted-ms-res-animals-paper"), QStringLiteral("50% vetted"));
    EXPECT_TRUE(screen.find("resource-node-ms-mod-machinery")); // a plain entry: nothing under it
    // A plain entry carries its level's mark as a material carries its kind's, so their titles
    // start at one place down the list.
    const auto textLeft = [&](const char* key) {
        int left = -1;
        if (QWidget* card = screen.find(key))
            for (auto* label : card->findChildren<QLabel*>())
                if (label->isVisible() && !label->text().isEmpty()) {
                    const int x = label->mapTo(card->window(), QPoint()).x();
                    left = left < 0 ? x : std::min(left, x);
                }
        return left;
    };
    EXPECT_GT(textLeft("resource-ms-res-syllabus"), 0);
    EXPECT_EQ(textLeft("resource-node-ms-mod-machinery"), textLeft("resource-ms-res-syllabus"));
    myShots(QStringLiteral("resource-list-open"));
    ASSERT_TRUE(screen.click("read-ms-res-crops-notes"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath() ==
               qm::Routes::materialViewerPath(QStringLiteral("ms-res-crops-notes"));
    }));
}

TEST_F(ResourceListScreen, WithoutTheReaderSwitchNothingOffersReading)
{
    openChemistry({});
    EXPECT_FALSE(screen.find("read-ms-res-syllabus"));
    ASSERT_TRUE(unfold("resource-node-ms-mod-crops"));
    ASSERT_TRUE(screen.waitFor("resource-ms-res-crops-notes"));
    EXPECT_FALSE(screen.find("read-ms-res-crops-notes"));
    EXPECT_FALSE(screen.find("preparing-ms-res-crops-slides"));
    EXPECT_FALSE(screen.find("reading-copy-failed-ms-res-crops-handout"));
}

TEST_F(ResourceListScreen, ANodeWithoutMaterialsShowsTheEmptyStateAndItsTypeAsTitle)
{
    signInToMySpace();
    ASSERT_TRUE(screen.open(
        qm::Routes::resourceListPath(QStringLiteral("KNOWLEDGE_POINT"), QStringLiteral("ms-kp-fertility"))));
    ASSERT_TRUE(screen.waitFor("resources-empty"));
    EXPECT_EQ(screen.text("resources-title"), QStringLiteral("Knowledge point"));
    const auto trees = screen.service().requestsTo("GET", "/api/v1/resources/tree");
    ASSERT_FALSE(trees.empty());
    EXPECT_EQ(trees.back().queryValue("spaceId"), "space-demo-student");
    EXPECT_EQ(trees.back().queryValue("attachedNodeType"), "KNOWLEDGE_POINT");
    myShots(QStringLiteral("resource-list-empty"));
}

TEST_F(ResourceListScreen, AFailedLoadOffersRetry)
{
    signInToMySpace();
    screen.service().failNext("GET", "/api/v1/resources/tree",
                              qm::test::Failure::status(403, "FORBIDDEN", "You cannot see these materials."));
    ASSERT_TRUE(
        screen.open(qm::Routes::resourceListPath(QStringLiteral("MODULE"), QStringLiteral("ms-mod-crops"))));
    ASSERT_TRUE(screen.waitFor("resources-error"));
    ASSERT_TRUE(screen.click("resources-retry"));
    ASSERT_TRUE(screen.waitFor("resource-ms-res-crops-notes"));
}

TEST_F(ResourceListScreen, EachCardWearsItsKindsIcon)
{
    const struct
    {
        const char* id;
        const char* type; // none: the server named no kind
        qm::QMIconKind icon;
    } rows[] = {
        {"res-file", "FILE", qm::QMIconKind::article},
        {"res-link", "LINK", qm::QMIconKind::link},
        {"res-note", "NOTE", qm::QMIconKind::note},
        {"res-untyped", nullptr, qm::QMIconKind::file},
    };
    QJsonArray resources;
    for (const auto& r : rows) {
        QJsonObject resource{{"id", r.id}, {"title", QString::fromLatin1(r.id)}};
        if (r.type) resource.insert("resourceType", r.type);
        resources.append(resource);
    }
    signInToMySpace();
    screen.service().json("GET", "/api/v1/resources/tree", 200,
                          QJsonDocument(QJsonObject{{"nodeType", "MODULE"},
                                                    {"nodeId", "ms-mod-crops"},
                                                    {"nodeTitle", "Crop production"},
                                                    {"resources", resources},
                                                    {"children", QJsonArray{}}}));
    ASSERT_TRUE(
        screen.open(qm::Routes::resourceListPath(QStringLiteral("MODULE"), QStringLiteral("ms-mod-crops"))));
    ASSERT_TRUE(screen.waitFor("resource-res-untyped"));
    for (const auto& r : rows) {
        auto* icon =
            screen.find<qm::QMIconView>(QStringLiteral("resource-icon-") + QString::fromLatin1(r.id));
        ASSERT_TRUE(icon) << r.id;
        EXPECT_EQ(icon->kind(), r.icon) << r.id;
    }
}

TEST_F(ResourceListScreen, InAnEnteredGroupSpaceACourseShowsTheGroupHeader)
{
    signInToMySpace();
    screen.registry().find<qm::SpaceService>()->enterGroupSpace(QStringLiteral("grp-1"), QStringLiteral("Friday revision circle"), QStringLiteral("space-grp-circle"));
    screen.service().route("GET", "/api/v1/resources/tree", [](const FakeRequest& request) {
        if (request.queryValue("spaceId") != "space-grp-circle") return FakeResponse::passToEarlier();
        return FakeResponse::json(
            200, QJsonObject{{"nodeType", "COURSE"},
                             {"nodeId", "ms-course-agric"},
                             {"nodeTitle", "Agricultural science"},
                             {"resources", QJsonArray{QJsonObject{{"id", "grp-res-1"},
                                                                  {"resourceType", "NOTE"},
                                                                  {"title", "Meeting notes"}}}},
                             {"children", QJsonArray{}}});
    });
    ASSERT_TRUE(screen.open(qm::Routes::resourceListPath(
        QStringLiteral("COURSE"), QStringLiteral("ms-course-agric")),
        QVariantMap{{QStringLiteral("title"), QStringLiteral("Agricultural science")}}));
    ASSERT_TRUE(screen.waitFor("resource-grp-res-1"));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/resources/tree").back().queryValue("spaceId"),
              "space-grp-circle");
    EXPECT_TRUE(screen.find("resources-group-header"));
    EXPECT_TRUE(screen.find("resources-nav-tests"));
    EXPECT_TRUE(screen.find("resources-nav-group"));
    EXPECT_FALSE(screen.find("resources-nav-exam-papers")); // no switch, not an administrator
    myShots(QStringLiteral("resource-list-group"));
    ASSERT_TRUE(screen.click("resources-nav-modules"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath() ==
               qm::Routes::courseDetailPath(QStringLiteral("ms-course-agric"),
                                                           QStringLiteral("space-grp-circle"));
    }));
}

TEST_F(ResourceListScreen, AnAdministratorSeesExamPapersWhileTheSwitchIsOff)
{
    signInToMySpace();
    // The session holds an administrator's profile; "exam_formats" stays off.
    QTemporaryDir folder;
    const std::unique_ptr<qm::KeyValueBox> box = qm::KeyValueBox::open(folder.path(), QStringLiteral("admin"));
    auto tokens =
        std::make_shared<qm::TokenStorageService>(std::make_shared<qm::MemorySecureStore>(), &screen.clock());
    qm::AuthService::Options options;
    options.registry = &screen.registry();
    auto auth = std::make_shared<qm::AuthService>(std::make_shared<qm::api::AuthApi>(transport),
                                                  std::make_shared<qm::api::UsersApi>(transport), tokens,
                                                  std::make_unique<qm::SignOutMarker>(*box), options);
    qm::api::UserProfile me;
    me.id = QStringLiteral("demo-staff");
    me.roles = std::vector<QString>{QStringLiteral("ADMIN")};
    auth->cachedProfile().set(me);
    screen.registry().put(auth);
    enterEmptyGroupCourse();
    ASSERT_TRUE(screen.open(qm::Routes::resourceListPath(
        QStringLiteral("COURSE"), QStringLiteral("ms-course-agric")),
        QVariantMap{{QStringLiteral("title"), QStringLiteral("Agricultural science")}}));
    ASSERT_TRUE(screen.waitFor("resources-nav-exam-papers"));
    ASSERT_TRUE(screen.click("resources-nav-exam-papers"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath() ==
               qm::Routes::examPapersPath(QStringLiteral("ms-course-agric"));
    })) << screen.navigator().currentPath().toStdString();
    screen.registry().remove<qm::AuthService>();
}

TEST_F(ResourceListScreen, InAGroupSpaceTheHeaderStandsWhileTheTreeFailsAndWhenItIsEmpty)
{
    signInToMySpace();
    enterEmptyGroupCourse();
    screen.service().failNext("GET", "/api/v1/resources/tree",
                              qm::test::Failure::status(403, "FORBIDDEN", "You cannot see these materials."));
    ASSERT_TRUE(screen.open(
        qm::Routes::resourceListPath(QStringLiteral("COURSE"), QStringLiteral("ms-course-agric"))));
    // A refused tree: the header's entries still lead on, with the space known before the tree.
    ASSERT_TRUE(screen.waitFor("resources-error"));
    EXPECT_TRUE(screen.find("resources-group-header"));
    EXPECT_TRUE(screen.find("resources-nav-tests"));
    EXPECT_TRUE(screen.find("resources-nav-analytics"));
    EXPECT_TRUE(screen.find("resources-nav-group"));
    EXPECT_TRUE(screen.waitForEnabled("resources-nav-modules"));
    // No material yet, the usual new group: the header stands over the empty state.
    ASSERT_TRUE(screen.click("resources-retry"));
    ASSERT_TRUE(screen.waitFor("resources-empty"));
    EXPECT_TRUE(screen.find("resources-group-header"));
    myShots(QStringLiteral("resource-list-group-empty"));
    ASSERT_TRUE(screen.click("resources-nav-modules"));
    EXPECT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath() ==
               qm::Routes::courseDetailPath(QStringLiteral("ms-course-agric"),
                                                           QStringLiteral("space-grp-circle"));
    }));
}

TEST_F(ResourceListScreen, OpenedWithoutASpaceTheAddButtonWorksWhileTheTreeFails)
{
    signInToMySpace();
    screen.service().failAlways("GET", "/api/v1/resources/tree",
                                qm::test::Failure::status(500, "INTERNAL", "Something went wrong."));
    ASSERT_TRUE(
        screen.open(qm::Routes::resourceListPath(QStringLiteral("MODULE"), QStringLiteral("ms-mod-crops"))));
    ASSERT_TRUE(screen.waitFor("resources-error"));
    // The space comes from a read of its own, which may answer after the tree's failure: until
    // then there is nowhere to upload to, and the button takes no click.
    ASSERT_TRUE(screen.waitForEnabled("resources-add"));
    ASSERT_TRUE(screen.click("resources-add"));
    EXPECT_TRUE(screen.waitFor("resource-upload-sheet"));
}

TEST_F(ResourceListScreen, SavedMaterialsShowFirstThenTheServersTreeAndVetting)
{
    signInToMySpace();
    const QString path =
        qm::Routes::resourceListPath(QStringLiteral("MODULE"), QStringLiteral("ms-mod-crops"));
    ASSERT_TRUE(screen.open(path));
    ASSERT_TRUE(screen.waitFor("resource-ms-res-crops-notes")); // the server's tree, now saved
    // Another member added a material: the server's next tree, held back, holds it with its
    // vetting share.
    qm::test::FakeGate gate;
    const QJsonObject added{{"id", "res-added"}, {"resourceType", "NOTE"}, {"title", "Added by a classmate"},
                            {"vettedQuestionCount", 1}, {"questionCount", 2}};
    const QJsonObject tree{{"nodeType", "MODULE"},
                           {"nodeId", "ms-mod-crops"},
                           {"nodeTitle", "Crop production"},
                           {"resources", QJsonArray{added}},
                           {"children", QJsonArray{}}};
    screen.service().failNext("GET", "/api/v1/resources/tree",
                              qm::test::Failure::answer(FakeResponse::json(200, tree)).until(gate), 2);
    ASSERT_TRUE(screen.open(path));
    ASSERT_TRUE(screen.waitFor("resource-ms-res-crops-notes"));
    EXPECT_FALSE(screen.find("resources-loading"));
    ASSERT_TRUE(gate.waitForHeld(1));
    // The strip follows the refresh on the page's next pass.
    EXPECT_TRUE(screen.waitUntil([&] {
        for (auto* line : screen.window().findChildren<qm::RefreshingStrip*>())
            if (line->isVisible() && line->showsLine()) return true;
        return false;
    }));
    gate.open();
    ASSERT_TRUE(screen.waitFor("resource-res-added"));
    EXPECT_TRUE(screen.waitUntil([&] { return !screen.find("resource-ms-res-crops-notes"); }));
    EXPECT_TRUE(screen.waitUntil([&] { return screen.text("vetted-res-added") == QStringLiteral("50% vetted"); }));
}

TEST_F(ResourceListScreen, AnOlderLoadNeverLandsOverANewerOne)
{
    signInToMySpace();
    auto calls = std::make_shared<std::atomic<int>>(0);
    qm::test::FakeGate release;
    // The first tree read is held back and answers an empty tree; every later read is the demo's.
    screen.service().route("GET", "/api/v1/resources/tree", [calls, release](const FakeRequest& request) {
        if (++*calls != 1) return FakeResponse::passToEarlier();
        return FakeResponse::json(
            200, QJsonObject{{"nodeType", "MODULE"},
                             {"nodeId", QString::fromStdString(request.queryValue("attachedNodeId"))},
                             {"nodeTitle", "Stale"},
                             {"resources", QJsonArray{}},
                             {"children", QJsonArray{}}})
            .until(release);
    });
    ASSERT_TRUE(
        screen.open(qm::Routes::resourceListPath(QStringLiteral("MODULE"), QStringLiteral("ms-mod-crops"))));
    ASSERT_TRUE(screen.waitUntil([&] { return *calls >= 1; }));
    ASSERT_TRUE(screen.press("resource-list", Qt::Key_F5));
    ASSERT_TRUE(screen.waitFor("resource-ms-res-crops-notes"));
    const int before = *calls;
    release.open();
    // The stale load reads its vetting once its tree came: by then its tree was dropped.
    ASSERT_TRUE(screen.waitUntil([&] { return *calls > before; }));
    screen.settle();
    EXPECT_TRUE(screen.find("resource-ms-res-crops-notes"));
    EXPECT_FALSE(screen.find("resources-empty"));
}

TEST_F(ResourceListScreen, ATreeWhoseListsComeAsNullShowsThemEmpty)
{
    signInToMySpace();
    struct Case
    {
        const char* node;
        const char* tree;
        const char* shows;
    };
    // Each case opens a node of its own, so no tree saved by an earlier one shows first.
    const Case cases[] = {
        {"ms-mod-crops",
         R"({"nodeType":"MODULE","nodeId":"ms-mod-crops","nodeTitle":"Crop production","resources":null,)"
         R"("children":null})",
         "resources-empty"},
        {"ms-mod-animals",
         R"({"nodeType":"MODULE","nodeId":"ms-mod-animals","nodeTitle":"Animal production","resources":null,)"
         R"("children":[{"nodeType":"SUBTOPIC","nodeId":"sub-null","nodeTitle":"Esters","children":null,)"
         R"("resources":[{"id":"res-esters","resourceType":"NOTE","title":"Esters"}]}]})",
         "resource-node-sub-null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        screen.service().json("GET", "/api/v1/resources/tree", 200, std::string(c.tree));
        ASSERT_TRUE(
            screen.open(qm::Routes::resourceListPath(QStringLiteral("MODULE"), QString::fromLatin1(c.node))));
        ASSERT_TRUE(screen.waitFor(QString::fromLatin1(c.shows)));
        EXPECT_FALSE(screen.find("resources-error"));
    }
}

} // namespace
