// The curation editor and the filing queue over the demo service: what they show, what their
// ticks, buttons, keys and sheet send, and their shots.
#include "app/features/curation/controllers/curation_editor_controller.h"
#include "app/features/curation/controllers/curation_queue_controller.h"
#include "app/features/curation/views/curation_editor_view.h"
#include "app/features/curation/widgets/curation_editor_rows.h"
#include "curation_screens_rig.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_label.h"
#include "widgets/qm_long_list.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace qm::test {

namespace {

QString screensEditorPath(const char* id) { return u"/home/admin/curation/"_s + QString::fromLatin1(id); }

} // namespace

class CurationEditorScreen : public CurationScreens
{
protected:
    bool openEditor(const char* id)
    {
        if (!screen.open(screensEditorPath(id))) return false;
        return screen.waitUntil([&] {
            auto c = editor(id);
            return c && !c->loading.peek() && !c->driftLoading.peek() && screen.find(u"curation-list"_s);
        });
    }
    std::shared_ptr<CurationEditorController> editor(const char* id)
    {
        const RouteContext* route = screen.navigator().currentRoute();
        return route ? route->services().findOrNull<CurationEditorController>(QString::fromLatin1(id))
                     : nullptr;
    }
    // Opens a module or subtopic row by its expand button and waits for its children.
    bool openRow(const QString& rowName, const QString& firstChild)
    {
        if (!clickInside(rowName, u"row-expand"_s)) return false;
        return screen.waitFor(firstChild) != nullptr;
    }
    CurationTickState tickShown(const QString& rowName)
    {
        auto* tick = inside<CurationTickButton>(rowName);
        return tick ? tick->state() : CurationTickState::none;
    }
};

TEST_F(CurationEditorScreen, OverlapAndDriftShowAndKeepingTheWholeModuleRemovesTheTicksInside)
{
    ASSERT_TRUE(openEditor("cd-cur-overlap"));
    EXPECT_EQ(screen.text(u"curation-name"_s), u"SS2 algebra syllabus"_s);
    EXPECT_EQ(screen.text(u"curation-course"_s), u"Curates Algebra foundations"_s);
    EXPECT_EQ(screen.text(u"curation-node-count"_s), u"8 entries selected"_s);
    EXPECT_TRUE(screen.find(u"curation-adopted"_s));
    EXPECT_TRUE(screen.text(u"curation-overlap-summary"_s).startsWith(u"2 rows are ticked whole"_s));
    EXPECT_TRUE(screen.find(u"drift-followed"_s));
    EXPECT_TRUE(screen.find(u"drift-added"_s));
    EXPECT_EQ(tickShown(u"module-row-cd-m1"_s), CurationTickState::whole);
    EXPECT_EQ(tickShown(u"module-row-cd-m2"_s), CurationTickState::some);
    EXPECT_EQ(tickShown(u"module-row-cd-m4"_s), CurationTickState::none);
    auto* warning = inside(u"module-row-cd-m1"_s, u"overlap-warning"_s);
    ASSERT_TRUE(warning);
    ASSERT_TRUE(openRow(u"module-row-cd-m1"_s, u"subtopic-row-cd-s11"_s));
    EXPECT_EQ(tickShown(u"subtopic-row-cd-s11"_s), CurationTickState::inherited);
    EXPECT_EQ(tickShown(u"subtopic-row-cd-s12"_s), CurationTickState::whole);
    ASSERT_TRUE(openRow(u"subtopic-row-cd-s11"_s, u"point-row-cd-k111"_s));
    shots(u"editor-overlap"_s);

    ASSERT_TRUE(clickInside(u"module-row-cd-m1"_s, u"overlap-keep-whole"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !inside(u"module-row-cd-m1"_s, u"overlap-warning"_s); }));
    const auto removals = screen.service().requestsTo("DELETE", "/api/v1/curations/:curationId/nodes");
    ASSERT_EQ(removals.size(), 1u);
    const QJsonArray sent = removals[0].json.object().value("nodes").toArray();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].toObject().value("nodeId").toString(), u"cd-s12"_s);
    EXPECT_EQ(sent[1].toObject().value("nodeId").toString(), u"cd-k111"_s);
    EXPECT_EQ(tickShown(u"subtopic-row-cd-s12"_s), CurationTickState::inherited);
    EXPECT_EQ(screen.text(u"curation-node-count"_s), u"6 entries selected"_s);
}

TEST_F(CurationEditorScreen, TicksWriteAtOnceAndACoveredRowExplainsInsteadOfSending)
{
    ASSERT_TRUE(openEditor("cd-cur-overlap"));
    ASSERT_TRUE(clickInside(u"module-row-cd-m4"_s, u"tick-none"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return tickShown(u"module-row-cd-m4"_s) == CurationTickState::whole; }));
    EXPECT_EQ(requestsTo("POST", "/api/v1/curations/:curationId/nodes"), 1u);
    EXPECT_EQ(inside<QMLabel>(u"module-row-cd-m4"_s, u"row-status"_s)->text(), u"Whole module ticked"_s);

    ASSERT_TRUE(openRow(u"module-row-cd-m1"_s, u"subtopic-row-cd-s11"_s));
    ASSERT_TRUE(clickInside(u"subtopic-row-cd-s11"_s, u"tick-inherited"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return noticeText().startsWith(u"Already in: the whole module Expressions"_s); }));
    EXPECT_EQ(requestsTo("POST", "/api/v1/curations/:curationId/nodes"), 1u);
}

TEST_F(CurationEditorScreen, KeysTickOpenAndCloseTheCurrentRow)
{
    ASSERT_TRUE(openEditor("cd-cur-overlap"));
    auto* list = screen.find<QMLongList>(u"curation-list"_s);
    ASSERT_TRUE(list);
    QString m4;
    for (const auto& item : list->listModel()->items())
        if (item.id.endsWith(u":cd-m4"_s)) m4 = item.id;
    ASSERT_FALSE(m4.isEmpty());
    list->setFocus();
    list->setCurrentId(m4);
    QTest::keyClick(list, Qt::Key_Right);
    ASSERT_TRUE(screen.waitFor(u"subtopic-row-cd-s41"_s));
    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_TRUE(
        screen.waitUntil([&] { return tickShown(u"module-row-cd-m4"_s) == CurationTickState::whole; }));
    QTest::keyClick(list, Qt::Key_Left);
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"subtopic-row-cd-s41"_s); }));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(screen.waitFor(u"subtopic-row-cd-s41"_s));
}

TEST_F(CurationEditorScreen, TwoCoursesShowTheirSectionsAndAFailedOneSaysWhy)
{
    ASSERT_TRUE(openEditor("cd-cur-two"));
    EXPECT_TRUE(screen.find(u"curation-heading-cd-course-alg"_s));
    EXPECT_TRUE(screen.find(u"curation-heading-cd-course-geo"_s));
    EXPECT_EQ(screen.text(u"curation-section-error"_s), u"The geometry course could not be read just now."_s);
    EXPECT_TRUE(screen.find(u"module-row-cd-m1"_s));
    // Nothing can be added to a course that could not be read; its Retry reads it again.
    // (Row widgets are reused as the list changes: each look finds the heading again.)
    const auto geometryOffersAdd = [&] {
        QWidget* heading = screen.find(u"curation-heading-cd-course-geo"_s);
        QWidget* add = heading ? heading->findChild<QWidget*>(u"curation-add-module"_s) : nullptr;
        return add && add->isVisibleTo(heading);
    };
    ASSERT_TRUE(screen.find(u"curation-heading-cd-course-geo"_s));
    EXPECT_FALSE(geometryOffersAdd());
    EXPECT_TRUE(screen.find(u"curation-add-module"_s)); // the readable course keeps its own
    shots(u"editor-two-courses"_s);

    screen.service().route("GET", "/api/v1/modules", [](const FakeRequest& request) {
        if (request.queryValue("courseId") != "cd-course-geo") return FakeResponse::passToEarlier();
        const QJsonObject shapes{{"id", "cd-geo-m1"}, {"spaceId", "library"},   {"title", "Shapes and angles"},
                                 {"position", 0},     {"questionCount", 0},     {"courseId", "cd-course-geo"},
                                 {"outOfScope", false}, {"createdAt", "2026-11-01T08:00:00Z"}};
        return FakeResponse::json(200, QJsonObject{{"items", QJsonArray{shapes}}, {"page", 0}, {"size", 100},
                                                   {"totalElements", 1}, {"totalPages", 1}});
    });
    ASSERT_TRUE(screen.click(u"curation-section-retry"_s));
    ASSERT_TRUE(screen.waitFor(u"module-row-cd-geo-m1"_s));
    EXPECT_FALSE(screen.find(u"curation-section-error"_s));
    EXPECT_TRUE(screen.find(u"module-row-cd-m1"_s)); // the other course stays as it was
    EXPECT_TRUE(geometryOffersAdd());
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/curations/:curationId").size(), 1u); // no reload
}

TEST_F(CurationEditorScreen, AnEmptyCurationMeansTheWholeCourse)
{
    ASSERT_TRUE(openEditor("cd-cur-empty"));
    EXPECT_EQ(screen.text(u"curation-node-count"_s), u"0 entries selected"_s);
    EXPECT_EQ(screen.text(u"curation-meaning"_s),
              u"An empty selection means the whole course is examined."_s);
    EXPECT_FALSE(screen.find(u"curation-drift"_s));
    EXPECT_FALSE(screen.find(u"tick-whole"_s));
    shots(u"editor-empty"_s);
}

TEST_F(CurationEditorScreen, RemovingTheLastTopicAsksFirst)
{
    ASSERT_TRUE(openEditor("cd-cur-one"));
    ASSERT_TRUE(openRow(u"module-row-cd-m4"_s, u"subtopic-row-cd-s41"_s));
    ASSERT_TRUE(clickInside(u"subtopic-row-cd-s41"_s, u"tick-whole"_s));
    ASSERT_TRUE(screen.waitFor(u"dialog-cancel"_s));
    shots(u"editor-last-topic"_s);
    ASSERT_TRUE(screen.click(u"dialog-cancel"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"dialog-cancel"_s); }));
    EXPECT_EQ(requestsTo("DELETE", "/api/v1/curations/:curationId/nodes"), 0u);
    EXPECT_EQ(tickShown(u"subtopic-row-cd-s41"_s), CurationTickState::whole);

    ASSERT_TRUE(clickInside(u"subtopic-row-cd-s41"_s, u"tick-whole"_s));
    ASSERT_TRUE(screen.waitFor(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.click(u"dialog-confirm"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return tickShown(u"subtopic-row-cd-s41"_s) == CurationTickState::none; }));
    EXPECT_EQ(requestsTo("DELETE", "/api/v1/curations/:curationId/nodes"), 1u);
}

TEST_F(CurationEditorScreen, AddingADriftItemAndANewModule)
{
    ASSERT_TRUE(openEditor("cd-cur-overlap"));
    ASSERT_TRUE(clickInside(u"drift-added"_s, u"drift-add"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Added to the selection."_s; }));
    EXPECT_EQ(screen.text(u"curation-node-count"_s), u"9 entries selected"_s);

    ASSERT_TRUE(screen.click(u"curation-add-module"_s));
    ASSERT_TRUE(screen.waitFor(u"hierarchy-form-title"_s));
    ASSERT_TRUE(screen.type(u"hierarchy-form-title"_s, u"Matrices"_s));
    ASSERT_TRUE(screen.click(u"hierarchy-form-save"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Created and added to this curation."_s; }));
    const auto made = screen.service().requestsTo("POST", "/api/v1/curations/:curationId/nodes/create");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].json.object().value("nodeType").toString(), u"MODULE"_s);
    EXPECT_EQ(made[0].json.object().value("parentId").toString(), u"cd-course-alg"_s);
}

class CurationQueueScreen : public CurationScreens
{
protected:
    bool openQueue()
    {
        if (!screen.open(u"/home/admin/curation-queue"_s)) return false;
        return screen.waitUntil([&] {
            auto c = queue();
            return c && !c->loading.peek();
        });
    }
    std::shared_ptr<CurationQueueController> queue()
    {
        const RouteContext* route = screen.navigator().currentRoute();
        return route ? route->services().findOrNull<CurationQueueController>() : nullptr;
    }
    bool settled()
    {
        return screen.waitUntil([&] {
            auto c = queue();
            return c && !c->loading.peek() && c->filing.peek().isEmpty();
        });
    }
};

TEST_F(CurationQueueScreen, UnfiledQuestionsFirstAndAScopeListsWhatIsFiledUnderIt)
{
    ASSERT_TRUE(openQueue());
    ASSERT_TRUE(screen.waitFor(u"queue-list"_s));
    EXPECT_EQ(queue()->questions.peek().size(), 4u);
    EXPECT_TRUE(screen.find(u"queue-question-cd-q01"_s));
    EXPECT_TRUE(screen.find(u"queue-not-filed"_s));
    EXPECT_TRUE(screen.find(u"curation-scope"_s));
    shots(u"queue"_s);

    ASSERT_TRUE(screen.click(u"curation-filter-ALL"_s));
    ASSERT_TRUE(settled());
    EXPECT_EQ(queue()->questions.peek().size(), 12u);
    ASSERT_TRUE(screen.waitFor(u"queue-attachment-cd-m1"_s));
    shots(u"queue-all"_s);

    const auto scopes = queue()->scopeChoices.peek();
    ASSERT_FALSE(scopes.empty());
    queue()->setScope(scopes[1]); // Expressions › Like terms
    ASSERT_TRUE(settled());
    const auto asked = screen.service().requestsTo("GET", "/api/v1/questions/curation-queue").back();
    EXPECT_EQ(asked.queryValue("subtopicId"), "cd-s11");
    EXPECT_FALSE(asked.hasQuery("moduleId"));
    EXPECT_EQ(asked.queryValue("filter"), "ALL");
    EXPECT_EQ(queue()->questions.peek().size(), 1u);
}

TEST_F(CurationQueueScreen, TheSheetKeepsAPlaceGoneFromTheTreeUntilItIsUnticked)
{
    ASSERT_TRUE(openQueue());
    ASSERT_TRUE(screen.click(u"curation-filter-ALL"_s));
    ASSERT_TRUE(settled());
    auto* list = screen.waitFor<QMLongList>(u"queue-list"_s); // once the hierarchy has come too
    ASSERT_TRUE(list);
    list->scrollToId(u"cd-q12"_s);
    ASSERT_TRUE(screen.waitFor(u"queue-question-cd-q12"_s));
    ASSERT_TRUE(clickInside(u"queue-question-cd-q12"_s, u"queue-file"_s));
    ASSERT_TRUE(screen.waitFor(u"filing-sheet"_s));
    EXPECT_TRUE(screen.find(u"filing-gone-heading"_s));
    auto* gone = screen.find<QMCheckRow>(u"filing-gone-cd-k-removed"_s);
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone->isChecked());
    EXPECT_TRUE(screen.find<QMCheckRow>(u"filing-row-cd-m1"_s)->isChecked());
    shots(u"queue-sheet"_s);

    // Saved as it stands: the removed place goes back with its level.
    ASSERT_TRUE(screen.click(u"filing-row-cd-s11"_s));
    ASSERT_TRUE(screen.click(u"filing-save"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Filed at 3 place(s)"_s; }));
    ASSERT_TRUE(settled());
    auto puts = screen.service().requestsTo("PUT", "/api/v1/questions/:questionId/categorisation");
    ASSERT_EQ(puts.size(), 1u);
    QJsonArray sent = puts[0].json.object().value("attachments").toArray();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].toObject().value("nodeId").toString(), u"cd-m1"_s);
    EXPECT_EQ(sent[1].toObject(), (QJsonObject{{"nodeType", "KNOWLEDGE_POINT"}, {"nodeId", "cd-k-removed"}}));
    EXPECT_EQ(sent[2].toObject(), (QJsonObject{{"nodeType", "SUBTOPIC"}, {"nodeId", "cd-s11"}}));

    // Unticked, it is dropped.
    list = screen.waitFor<QMLongList>(u"queue-list"_s);
    ASSERT_TRUE(list);
    list->scrollToId(u"cd-q12"_s);
    ASSERT_TRUE(screen.waitFor(u"queue-question-cd-q12"_s));
    ASSERT_TRUE(clickInside(u"queue-question-cd-q12"_s, u"queue-file"_s));
    ASSERT_TRUE(screen.waitFor(u"filing-gone-cd-k-removed"_s));
    ASSERT_TRUE(screen.click(u"filing-gone-cd-k-removed"_s));
    ASSERT_TRUE(screen.click(u"filing-save"_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.service().requestsTo("PUT", "/api/v1/questions/:questionId/categorisation").size() ==
               2u;
    }));
    puts = screen.service().requestsTo("PUT", "/api/v1/questions/:questionId/categorisation");
    sent = puts[1].json.object().value("attachments").toArray();
    ASSERT_EQ(sent.size(), 2);
    for (const QJsonValue& place : sent)
        EXPECT_NE(place.toObject().value("nodeId").toString(), u"cd-k-removed"_s);
}

TEST_F(CurationQueueScreen, EnterOpensTheSheetAndEscapeClosesItWithoutSending)
{
    ASSERT_TRUE(openQueue());
    auto* list = screen.waitFor<QMLongList>(u"queue-list"_s);
    ASSERT_TRUE(list);
    list->setFocus();
    list->setCurrentId(u"cd-q02"_s);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(screen.waitFor(u"filing-sheet"_s));
    ASSERT_TRUE(screen.press(u"filing-save"_s, Qt::Key_Escape));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"filing-sheet"_s); }));
    EXPECT_EQ(requestsTo("PUT", "/api/v1/questions/:questionId/categorisation"), 0u);
}

TEST_F(CurationQueueScreen, ASpaceWithoutAHierarchySaysSoAndOffersNoScope)
{
    screen.service().route("GET", "/api/v1/courses/hierarchy", [](const FakeRequest&) {
        return FakeResponse::json(200, QJsonObject{{"courses", QJsonArray{}}});
    });
    ASSERT_TRUE(openQueue());
    ASSERT_TRUE(screen.waitFor(u"queue-no-hierarchy"_s));
    EXPECT_FALSE(screen.find(u"curation-scope"_s));
    shots(u"queue-no-hierarchy"_s);
}

} // namespace qm::test
