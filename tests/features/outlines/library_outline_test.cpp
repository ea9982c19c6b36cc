// The library outline editor: the usage sentence of a removal, where an entry sits, where it can
// move and where a removal can send its questions (rules over a small outline), then the editor
// over the demo's Organic chemistry: rows and menus, adding through a prompt that stays open
// with its text when the server refuses, renaming, reordering, moving, removing with a
// destination, the import dialog that asks before dropping pasted text, one edit at a time, and a
// read-only outline. Shots under shots/outlines/.
#include "app/core/content/outline_service.h"
#include "app/core/navigation/routes.h"
#include "app/features/outlines/controllers/library_outline_controller.h"
#include "my_space_rig.h"
#include "quillmere_api_client/api/outlines_api.h"
#include "widgets/qm_button.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_fit_scroll_area.h"
#include "widgets/qm_overlay_scaffold.h"
#include "widgets/qm_text_field.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVariantMap>

namespace {

using namespace std::chrono_literals;
using qm::LibraryOutlineController;
using qm::OutlineChoice;
using qm::OutlineNode;
using qm::test::Failure;
using qm::test::FakeRequest;
using qm::test::FakeResponse;

TEST(OutlineRules, TheUsageSentenceSaysWhatIsFiledAndWhoUsesIt)
{
    struct Case
    {
        std::optional<qint64> questions;
        std::optional<qint64> others;
        std::vector<QString> courses;
        const char* sentence;
    };
    const Case cases[] = {
        {2,
         1,
         {QStringLiteral("MTH 105")},
          "2 questions and 1 other item are filed under it, and MTH 105 uses it."},
         {1, 0, {}, "1 question is filed under it."},
         {0,
          0,
          {QStringLiteral("A"), QStringLiteral("B")}, "A, B use it."},
          {std::nullopt, std::nullopt, {}, "Nothing is filed under it."},
          {0, 3, {}, "3 other items are filed under it."},
         };
    for (const Case& c : cases) {
        qm::api::OutlineRemovalDto removal;
        removal.questionCount = c.questions;
        removal.otherUses = c.others;
        if (!c.courses.empty()) removal.coursesUsing = c.courses;
        EXPECT_EQ(LibraryOutlineController::describeUsage(removal), QString::fromUtf8(c.sentence));
    }
    EXPECT_EQ(LibraryOutlineController::importHistoryLabel(0), QStringLiteral("Import history"));
    EXPECT_EQ(LibraryOutlineController::importHistoryLabel(3),
              QStringLiteral("Import history \u00b7 3 waiting"));
}

OutlineNode entry(const char* type, const char* id, const char* title, std::vector<OutlineNode> children = {})
{
    OutlineNode node;
    node.type = QString::fromLatin1(type);
    node.id = QString::fromLatin1(id);
    node.title = QString::fromLatin1(title);
    node.children = std::move(children);
    return node;
}

class OutlinePlaces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qm::api::LibraryOutlineDto outline;
        outline.topics = std::vector<OutlineNode>{
            entry("MODULE", "t1", "Calculus",
                  {entry("SUBTOPIC", "s1", "Limits",
                         {entry("KP", "p1", "One-sided"), entry("KP", "p2", "At infinity")}),
                   entry("SUBTOPIC", "s2", "Derivatives")}),
            entry("MODULE", "t2", "Statistics", {entry("SUBTOPIC", "s3", "Mean")}),
        };
        c.outline.set(outline);
    }
    static std::vector<QString> labels(const std::vector<OutlineChoice>& choices)
    {
        std::vector<QString> out;
        for (const OutlineChoice& choice : choices)
            out.push_back(choice.label);
        return out;
    }
    LibraryOutlineController c{LibraryOutlineController::Deps{}, QStringLiteral("course"), std::nullopt};
};

TEST_F(OutlinePlaces, PlacesAndReordering)
{
    const auto topicPlace = c.placeOf(entry("MODULE", "t2", ""));
    EXPECT_FALSE(topicPlace.parent);
    EXPECT_EQ(topicPlace.siblings.size(), 2u);
    const auto pointPlace = c.placeOf(entry("KP", "p2", ""));
    ASSERT_TRUE(pointPlace.parent);
    EXPECT_EQ(pointPlace.parent->id, QStringLiteral("s1"));
    EXPECT_EQ(c.placeOf(entry("KP", "nowhere", "")), qm::OutlinePlace{});
    // First, last and only child.
    EXPECT_FALSE(c.canMoveUp(entry("SUBTOPIC", "s1", "")));
    EXPECT_TRUE(c.canMoveDown(entry("SUBTOPIC", "s1", "")));
    EXPECT_TRUE(c.canMoveUp(entry("SUBTOPIC", "s2", "")));
    EXPECT_FALSE(c.canMoveDown(entry("SUBTOPIC", "s2", "")));
    EXPECT_FALSE(c.canMoveUp(entry("SUBTOPIC", "s3", "")));
    EXPECT_FALSE(c.canMoveDown(entry("SUBTOPIC", "s3", "")));
}

TEST_F(OutlinePlaces, MoveTargetsAndRemovalDestinations)
{
    EXPECT_EQ(labels(c.moveTargets(entry("SUBTOPIC", "s1", "Limits"))),
              std::vector<QString>{QStringLiteral("Statistics")});
    EXPECT_EQ(labels(c.moveTargets(entry("KP", "p1", "One-sided"))),
              (std::vector<QString>{QStringLiteral("Calculus \u203a Derivatives"),
                                                   QStringLiteral("Statistics \u203a Mean")}));
    EXPECT_TRUE(c.moveTargets(entry("MODULE", "t1", "Calculus")).empty());
    EXPECT_EQ(labels(c.removalDestinations(entry("MODULE", "t1", ""))),
              std::vector<QString>{QStringLiteral("Statistics")});
    EXPECT_EQ(labels(c.removalDestinations(entry("SUBTOPIC", "s1", ""))),
              (std::vector<QString>{QStringLiteral("Calculus \u203a Derivatives"),
                                                   QStringLiteral("Statistics \u203a Mean")}));
    EXPECT_EQ(labels(c.removalDestinations(entry("KP", "p1", ""))),
              std::vector<QString>{QStringLiteral("Calculus \u203a Limits \u203a At infinity")});
    // An outline of one topic offers a subtopic nowhere to go.
    qm::api::LibraryOutlineDto one;
    one.topics =
        std::vector<OutlineNode>{entry("MODULE", "t1", "Calculus", {entry("SUBTOPIC", "s1", "Limits")})};
    c.outline.set(one);
    EXPECT_TRUE(c.moveTargets(entry("SUBTOPIC", "s1", "Limits")).empty());
    EXPECT_TRUE(c.removalDestinations(entry("MODULE", "t1", "")).empty());
}

class OutlineEditor : public qm::test::MySpaceScreens
{
protected:
    void SetUp() override
    {
        MySpaceScreens::SetUp();
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/outlines"));
    }
    void openEditor(const char* course = "ms-course-chem", const char* title = "Organic chemistry")
    {
        signInToMySpace(qm::test::demoStaffEmail);
        screen.registry().put(
            std::make_shared<qm::OutlineService>(std::make_shared<qm::api::OutlinesApi>(transport)));
        // Over another page, so that back has somewhere to go.
        ASSERT_TRUE(screen.open(qm::Routes::mySpace));
        ASSERT_TRUE(screen.push(qm::Routes::libraryOutlinePath(QString::fromLatin1(course)),
                                QVariantMap{{QStringLiteral("title"), QString::fromUtf8(title)}}));
        ASSERT_TRUE(screen.waitFor(QStringLiteral("library-outline")));
    }
    void outlineShots(const QString& name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("outlines/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }
    bool expand(const char* id)
    {
        const QString key = QStringLiteral("outline-row-") + QString::fromLatin1(id);
        QWidget* row = screen.find(key);
        if (!row) return false;
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
        return true;
    }
    std::vector<QString> entries(const char* id)
    {
        std::vector<QString> labels;
        QWidget* button = screen.find(QStringLiteral("outline-menu-") + QString::fromLatin1(id));
        if (!button) return labels;
        for (QAction* action : button->findChild<QMenu*>()->actions())
            labels.push_back(action->text());
        return labels;
    }
    QString promptText()
    {
        auto* field = screen.find<qm::QMTextField>("outline-title-field");
        return field ? field->text() : QStringLiteral("<none>");
    }
};

TEST_F(OutlineEditor, ShowsTheTreeAndTheMenusThatApply)
{
    openEditor();
    ASSERT_TRUE(screen.waitFor("outline-row-ms-mod-hydro"));
    EXPECT_EQ(screen.text("outline-heading"), QStringLiteral("Organic chemistry"));
    EXPECT_EQ(screen.find<qm::QMButton>("outline-import-history")->label(),
              QStringLiteral("Import history \u00b7 2 waiting"));
    EXPECT_EQ(screen.text("outline-count-ms-mod-hydro"), QStringLiteral("48 questions"));
    EXPECT_FALSE(screen.find("outline-row-ms-sub-alkanes")); // topics only at first
    ASSERT_TRUE(expand("ms-mod-hydro"));
    ASSERT_TRUE(screen.waitFor("outline-row-ms-sub-alkanes"));
    ASSERT_TRUE(expand("ms-sub-alkanes"));
    ASSERT_TRUE(screen.waitFor("outline-row-ms-kp-naming"));
    EXPECT_EQ(entries("ms-mod-hydro"),
              (std::vector<QString>{QStringLiteral("Add a subtopic"),
                  QStringLiteral("Rename"), QStringLiteral("Move down"), QStringLiteral("Remove")}));
    EXPECT_EQ(
        entries("ms-sub-aromatic"),
        (std::vector<QString>{QStringLiteral("Add a point"),
            QStringLiteral("Rename"), QStringLiteral("Move up"), QStringLiteral("Move to another topic"),
                                                                                QStringLiteral("Remove")}));
    EXPECT_EQ(
        entries("ms-kp-isomers"),
        (std::vector<QString>{QStringLiteral("Rename"), QStringLiteral("Move up"), QStringLiteral("Move down"),
                                                                 QStringLiteral("Move to another subtopic"),
                                                                                QStringLiteral("Remove")}));
    outlineShots(QStringLiteral("editor"));
}

TEST_F(OutlineEditor, APromptKeepsItsTextUntilTheServerTookIt)
{
    openEditor();
    ASSERT_TRUE(screen.waitFor("outline-add-topic"));
    screen.service().failNext(
        "POST", "/api/v1/library-courses/:courseId/outline/nodes",
        Failure::status(409, "OUTLINE_NODE_EXISTS", "There is already a topic with that title."));
    ASSERT_TRUE(screen.click("outline-add-topic"));
    ASSERT_TRUE(screen.waitFor("outline-prompt"));
    ASSERT_TRUE(enter("outline-title-field", QStringLiteral("  Aldehydes and ketones ")));
    ASSERT_TRUE(pressIn("outline-title-field", Qt::Key_Return));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text("outline-prompt-error") ==
               QStringLiteral("There is already a topic with that title.");
    }));
    EXPECT_EQ(promptText(), QStringLiteral("  Aldehydes and ketones "));
    outlineShots(QStringLiteral("prompt-refused"));
    ASSERT_TRUE(screen.click("outline-prompt-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("outline-prompt"); }));
    const auto adds = screen.service().requestsTo("POST", "/api/v1/library-courses/:courseId/outline/nodes");
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(adds.back().json.object().value("title").toString(), QStringLiteral("Aldehydes and ketones"));
    EXPECT_EQ(adds.back().json.object().value("parentType").toString(), QStringLiteral("COURSE"));
    EXPECT_FALSE(adds.back().json.object().contains("parentId"));
    ASSERT_TRUE(screen.waitFor("outline-row-ms-new-1"));
}

TEST_F(OutlineEditor, EscapeOverTypedTextAsksAndRenamingSendsTheTrimmedTitle)
{
    openEditor();
    ASSERT_TRUE(screen.waitFor("outline-menu-ms-mod-polymers"));
    ASSERT_TRUE(choose("outline-menu-ms-mod-polymers", QStringLiteral("Rename")));
    ASSERT_TRUE(screen.waitFor("outline-prompt"));
    EXPECT_EQ(promptText(), QStringLiteral("Polymers"));
    ASSERT_TRUE(enter("outline-title-field", QStringLiteral(" Polymers and plastics ")));
    ASSERT_TRUE(pressIn("outline-title-field", Qt::Key_Escape));
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
    ASSERT_TRUE(screen.press("qm-confirm-dialog", Qt::Key_Escape)); // keep editing
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("qm-confirm-dialog"); }));
    EXPECT_EQ(promptText(), QStringLiteral(" Polymers and plastics "));
    ASSERT_TRUE(screen.click("outline-prompt-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("outline-prompt"); }));
    EXPECT_EQ(lastBody("PATCH", "/api/v1/library-courses/:courseId/outline/nodes/:type/:nodeId")
                  .value("title")
                  .toString(),
              QStringLiteral("Polymers and plastics"));
    // The same title again sends nothing.
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.find("outline-menu-ms-mod-polymers") &&
               screen.find("outline-menu-ms-mod-polymers")->isEnabled();
    }));
    ASSERT_TRUE(choose("outline-menu-ms-mod-polymers", QStringLiteral("Rename")));
    ASSERT_TRUE(screen.waitFor("outline-prompt"));
    ASSERT_TRUE(screen.click("outline-prompt-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("outline-prompt"); }));
    EXPECT_EQ(asked("PATCH", "/api/v1/library-courses/:courseId/outline/nodes/:type/:nodeId"), 1u);
}

TEST_F(OutlineEditor, ReordersMovesAndRemovesWithADestination)
{
    openEditor();
    ASSERT_TRUE(screen.waitFor("outline-menu-ms-mod-functional"));
    ASSERT_TRUE(choose("outline-menu-ms-mod-functional", QStringLiteral("Move up")));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return asked("PUT", "/api/v1/library-courses/:courseId/outline/order") == 1; }));
    const QJsonObject order = lastBody("PUT", "/api/v1/library-courses/:courseId/outline/order");
    EXPECT_EQ(order.value("parentType").toString(), QStringLiteral("COURSE"));
    EXPECT_EQ(order.value("childIds").toArray(),
              (QJsonArray{"ms-mod-functional", "ms-mod-hydro", "ms-mod-polymers"}));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return entries("ms-mod-functional").size() == 4; })); // now first: no "Move up"

    // Move a subtopic to another topic through the pick dialog; the new parent opens.
    ASSERT_TRUE(expand("ms-mod-hydro"));
    ASSERT_TRUE(screen.waitFor("outline-menu-ms-sub-aromatic"));
    ASSERT_TRUE(choose("outline-menu-ms-sub-aromatic", QStringLiteral("Move to another topic")));
    ASSERT_TRUE(screen.waitFor("outline-pick"));
    outlineShots(QStringLiteral("move-pick"));
    ASSERT_TRUE(screen.click("outline-pick-ms-mod-polymers"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().overlays()->currentNoticeText() ==
               QStringLiteral("\"Aromatic compounds\" moved to Polymers.");
    }));
    EXPECT_EQ(lastBody("POST", "/api/v1/library-courses/:courseId/outline/nodes/:type/:nodeId/move")
                  .value("toId")
                  .toString(),
              QStringLiteral("ms-mod-polymers"));
    ASSERT_TRUE(screen.waitFor("outline-row-ms-sub-aromatic")); // shown under its new, opened parent

    // Removing a subtopic with questions asks where they go.
    ASSERT_TRUE(choose("outline-menu-ms-sub-alkenes", QStringLiteral("Remove")));
    ASSERT_TRUE(screen.waitFor("outline-pick"));
    outlineShots(QStringLiteral("remove-pick"));
    ASSERT_TRUE(screen.click("outline-pick-ms-sub-alkanes"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("outline-row-ms-sub-alkenes"); }));
    const auto removals = screen.service().requestsTo(
        "DELETE", "/api/v1/library-courses/:courseId/outline/nodes/:type/:nodeId");
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals.back().queryValue("into"), "ms-sub-alkanes");
}

TEST_F(OutlineEditor, OneEditAtATimeAndLeavingMidEditAsks)
{
    openEditor();
    ASSERT_TRUE(screen.waitFor("outline-menu-ms-mod-hydro"));
    qm::test::FakeGate order;
    screen.service().failNext("PUT", "/api/v1/library-courses/:courseId/outline/order", Failure::held(order));
    ASSERT_TRUE(choose("outline-menu-ms-mod-hydro", QStringLiteral("Move down")));
    ASSERT_TRUE(screen.waitForEnabled("outline-menu-ms-mod-polymers", false));
    EXPECT_TRUE(screen.waitForEnabled("outline-add-topic", false));
    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
    ASSERT_TRUE(screen.press("qm-confirm-dialog", Qt::Key_Escape)); // stay
    order.open();
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.find("outline-menu-ms-mod-polymers") &&
               screen.find("outline-menu-ms-mod-polymers")->isEnabled();
    }));
    EXPECT_TRUE(screen.find("library-outline"));
    EXPECT_EQ(asked("PUT", "/api/v1/library-courses/:courseId/outline/order"), 1u);
}

TEST_F(OutlineEditor, TheImportDialogSendsANamedOutlineAndAsksBeforeDroppingIt)
{
    openEditor();
    ASSERT_TRUE(screen.waitFor("outline-import"));
    ASSERT_TRUE(screen.click("outline-import"));
    ASSERT_TRUE(screen.waitFor("outline-import-dialog"));
    ASSERT_TRUE(screen.click("import-send"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text("import-error") ==
               QStringLiteral("Give it a name, such as \"MTH 105 - Medicine\".");
    }));
    ASSERT_TRUE(enter("import-label-field", QStringLiteral("CHM 210 - Pharmacy")));
    ASSERT_TRUE(screen.click("import-send"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("import-error") == QStringLiteral("Paste the outline first."); }));
    auto* text = screen.find<QPlainTextEdit>("import-text-field");
    ASSERT_TRUE(text);
    text->setPlainText(QStringLiteral("# Hydrocarbons\n## Alkanes\n## Alkenes\n# Polymers"));
    // The outline is there now, so the sentence asking for it goes.
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("import-error"); }));
    // The form fits the window as it first opened: no inner scrolling, no line taller than it needs
    // (its least height is not the one worked out before the dialog was laid out).
    auto* scaffold = screen.find<qm::QMOverlayScaffold>("qm-overlay-scaffold");
    ASSERT_TRUE(scaffold);
    EXPECT_TRUE(screen.waitUntil([&] {
        const QWidget* body = scaffold->body();
        return scaffold->bodyScroll()->verticalScrollBar()->maximum() == 0 &&
               body->height() == body->heightForWidth(body->width());
    })) << scaffold->body()->height()
        << " for " << scaffold->body()->heightForWidth(scaffold->body()->width());
    outlineShots(QStringLiteral("import-dialog"));
    ASSERT_TRUE(pressIn("import-label-field", Qt::Key_Escape));
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
    ASSERT_TRUE(screen.press("qm-confirm-dialog", Qt::Key_Escape));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("qm-confirm-dialog"); }));
    ASSERT_TRUE(screen.click("import-send"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("outline-import-dialog"); }));
    const QJsonObject body = lastBody("POST", "/api/v1/outline-submissions");
    EXPECT_EQ(body.value("label").toString(), QStringLiteral("CHM 210 - Pharmacy"));
    EXPECT_EQ(body.value("libraryCourseId").toString(), QStringLiteral("ms-course-chem"));
    EXPECT_FALSE(body.contains("forSpaceId"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath() == qm::Routes::outlineImportPath(QStringLiteral("ms-sub-1"));
    }));
    // Back on the outline, which reads itself again once the import page has closed.
    screen.navigator().back();
    ASSERT_TRUE(screen.waitUntil([&] {
        auto outline = screen.registry().findOrNull<LibraryOutlineController>(QStringLiteral("ms-course-chem"));
        return outline && outline->jobs().active() == 0;
    }));
}

TEST_F(OutlineEditor, AnOutlineThatCannotBeChangedIsReadOnly)
{
    openEditor("course-waves", "Waves and optics"); // the content demo's other courses answer canEdit false
    ASSERT_TRUE(screen.waitFor("outline-read-only"));
    EXPECT_FALSE(screen.find("outline-add-topic"));
    EXPECT_FALSE(screen.find("outline-import"));
    EXPECT_EQ(screen.text("outline-heading"), QStringLiteral("Waves and optics"));
    // Nothing asks a reader to add or import what they cannot.
    auto* empty = screen.find<qm::QMEmptyState>("outline-empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->messageLabel()->text(), QStringLiteral("No topics yet."));
    outlineShots(QStringLiteral("read-only"));
}

} // namespace
