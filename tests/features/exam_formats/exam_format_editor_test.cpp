// The exam format editor over the demo service: the draft beside a published version, saving
// and publishing while edits keep coming, one server action at a time, feasibility answers that
// belong to another version, paper cards after a removal, the section editor and the topic
// picker, copying and the published, read-only version.
#include "app/core/navigation/routes.h"
#include "app/features/exam_formats/controllers/exam_format_editor_controller.h"
#include "staff_screens_rig.h"
#include "widgets/qm_button.h"
#include "widgets/qm_destructive.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace qm::test {

namespace {

const QString kEfeProgramme = QStringLiteral("prog-senior-2026");

class ExamFormatEditor : public StaffScreens
{
protected:
    bool openMaths()
    {
        QVariantMap args{{QStringLiteral("programmeTitle"), QStringLiteral("Senior Exam 2026")},
                          {QStringLiteral("courseTitle"), QStringLiteral("Mathematics")}};
        if (!screen.open(Routes::adminExamFormatPath(kEfeProgramme, QStringLiteral("course-maths")), args))
            return false;
        return screen.waitFor(QStringLiteral("paper-0-name")) != nullptr;
    }
    std::shared_ptr<ExamFormatEditorController> editor() { return controller<ExamFormatEditorController>(); }
    // Replaces the field's text by typing over all of it.
    bool retype(const QString& key, const QString& text)
    {
        auto* edit = screen.find<QLineEdit>(key);
        if (!edit) return false;
        edit->setFocus();
        edit->selectAll();
        return screen.type(key, text);
    }
    // Types at the end of the field's text.
    bool append(const QString& key, const QString& text)
    {
        auto* edit = screen.find<QLineEdit>(key);
        if (!edit) return false;
        edit->setFocus(Qt::MouseFocusReason);
        edit->end(false);
        for (const QChar ch : text)
            QTest::keyClick(edit, ch.toLatin1());
        return true;
    }
    QString statusText()
    {
        auto* chip = screen.find<QMStatusChip>(QStringLiteral("exam-format-status"));
        return chip ? chip->label() : QString();
    }
    QString fieldText(const QString& key)
    {
        auto* edit = screen.find<QLineEdit>(key);
        return edit ? edit->text() : QStringLiteral("<none>");
    }
};

TEST_F(ExamFormatEditor, ADraftBesideThePublishedVersionShowsTheDraftWithItsSupply)
{
    ASSERT_TRUE(openMaths());
    auto c = editor();
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->isDraft());
    EXPECT_TRUE(c->published.peek() && c->published.peek()->id == QStringLiteral("fmt-maths-v1"));
    EXPECT_EQ(statusText(), QStringLiteral("Draft · version 2"));
    EXPECT_EQ(screen.find(QStringLiteral("exam-format-change")), nullptr) << "no Change while a draft exists";
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find(QStringLiteral("section-1-0-supply-text")); }));
    EXPECT_EQ(screen.text(QStringLiteral("section-1-0-supply-text")),
                          QStringLiteral("Short: needs 10, library has 7"));
    EXPECT_EQ(screen.text(QStringLiteral("section-0-0-supply-text")),
                          QStringLiteral("Short: Geometry has 12 of 15"));
    EXPECT_EQ(screen.text(QStringLiteral("section-0-1-supply-text")),
                          QStringLiteral("Library has 3 passages that fit"));
    EXPECT_EQ(screen.text(QStringLiteral("exam-format-save")), QStringLiteral("Saved"));
    EXPECT_FALSE(screen.find(QStringLiteral("exam-format-save"))->isEnabled());
    shots(QStringLiteral("editor-draft"));

    // A move past either end changes nothing.
    c->moveSection(0, 0, -1);
    c->moveSection(0, 1, 1);
    EXPECT_FALSE(c->dirty.peek());
    ASSERT_TRUE(screen.type(QStringLiteral("paper-0-minutes"), QStringLiteral("5")));
    EXPECT_EQ(c->papers.peek()[0].durationMinutes, 905);
    EXPECT_TRUE(screen.waitUntil([&] { return !screen.find(QStringLiteral("section-1-0-supply")); }))
        << "supply lines hide while the drafts hold changes";
    EXPECT_EQ(screen.text(QStringLiteral("exam-format-save")), QStringLiteral("Save"));
}

TEST_F(ExamFormatEditor, TypingDuringASlowSaveKeepsSaveAndPublishSendsTheLatestDrafts)
{
    ASSERT_TRUE(openMaths());
    auto c = editor();
    auto* name = screen.find<QLineEdit>(QStringLiteral("paper-0-name"));
    ASSERT_TRUE(name);
    ASSERT_TRUE(append(QStringLiteral("paper-0-name"), QStringLiteral(" A")));
    qm::test::FakeGate saved;
    screen.service().failNext("PUT", "/api/v1/exam-formats/:formatId", Failure::held(saved));
    ASSERT_TRUE(screen.waitUntil([&] {
        QWidget* save = screen.find(QStringLiteral("exam-format-save"));
        return save && save->isEnabled();
    }));
    ASSERT_TRUE(clickEnabled(QStringLiteral("exam-format-save")));
    ASSERT_TRUE(saved.waitForHeld());
    ASSERT_TRUE(append(QStringLiteral("paper-0-name"), QStringLiteral("B")));
    saved.open();
    ASSERT_TRUE(waitForNotice(QStringLiteral("Saved")));
    ASSERT_TRUE(screen.waitUntil([&] { return !c->busy.peek(); }));
    EXPECT_TRUE(c->dirty.peek()) << "an edit made during the save is not on the server yet";
    EXPECT_EQ(screen.text(QStringLiteral("exam-format-save")), QStringLiteral("Save"));
    clearNotices();

    const QString latest = c->papers.peek()[0].name;
    EXPECT_EQ(latest, QStringLiteral("Objective AB"));
    screen.service().clearRequests();
    ASSERT_TRUE(clickEnabled(QStringLiteral("exam-format-publish")));
    ASSERT_TRUE(waitForNotice(QStringLiteral("Saved")));
    ASSERT_TRUE(waitForNotice(QStringLiteral("Published. Papers can be generated from it now.")));
    const auto all = screen.service().requests();
    std::vector<std::string> order;
    for (const auto& request : all)
        if (request.method != "GET") order.push_back(request.method);
    ASSERT_EQ(order, (std::vector<std::string>{"PUT", "POST"}));
    const auto puts = screen.service().requestsTo("PUT", "/api/v1/exam-formats/:formatId");
    ASSERT_EQ(puts.size(), 1u);
    const QJsonObject spec = puts[0].json.object().value("spec").toObject();
    EXPECT_EQ(spec.value("papers").toArray().at(0).toObject().value("name").toString(), latest.trimmed());
    EXPECT_FALSE(puts[0].json.object().contains("name")) << "only the paper layout is sent";

    // Published: read only, with "Change".
    ASSERT_TRUE(screen.waitFor(QStringLiteral("exam-format-change")));
    EXPECT_EQ(statusText(), QStringLiteral("Published · version 2"));
    EXPECT_EQ(screen.find(QStringLiteral("paper-0-name")), nullptr);
    EXPECT_EQ(screen.text(QStringLiteral("paper-0-title")), QStringLiteral("Paper 1: ") + latest);
    EXPECT_EQ(screen.text(QStringLiteral("paper-1-duration")), QStringLiteral("2 h 30 min"));
    EXPECT_EQ(screen.find(QStringLiteral("exam-format-save")), nullptr);
    EXPECT_EQ(screen.find(QStringLiteral("section-0-0-menu")), nullptr);
    clearNotices();
    shots(QStringLiteral("editor-published"));

    // "Change" twice in a row asks for one new version.
    qm::test::FakeGate made;
    screen.service().failNext("POST", "/api/v1/exam-formats/:formatId/new-version", Failure::held(made));
    ASSERT_TRUE(clickEnabled(QStringLiteral("exam-format-change")));
    c->launch(c->startNewVersion());
    made.open();
    ASSERT_TRUE(screen.waitFor(QStringLiteral("paper-0-name")));
    EXPECT_EQ(requestsTo("POST", "/api/v1/exam-formats/:formatId/new-version"), 1u);
    EXPECT_EQ(statusText(), QStringLiteral("Draft · version 3"));
}

TEST_F(ExamFormatEditor, PublishingUnsavedEditsShowsTheSupplyOfTheSavedSections)
{
    ASSERT_TRUE(openMaths());
    auto c = editor();
    ASSERT_TRUE(screen.waitUntil([&] { return c->feasibilityOf(1, 0).has_value(); }));
    ASSERT_EQ(c->feasibilityOf(1, 0)->requested, 10);
    DraftSection fewer = c->papers.peek()[1].sections[0].copy();
    fewer.count = 5;
    c->putSection(1, fewer, 0);
    ASSERT_TRUE(c->dirty.peek());
    ASSERT_TRUE(clickEnabled(QStringLiteral("exam-format-publish")));
    ASSERT_TRUE(waitForNotice(QStringLiteral("Published. Papers can be generated from it now.")));
    // The line follows the five asked for now, not the ten of the answer before the edit.
    ASSERT_TRUE(screen.waitUntil([&] {
        const auto line = c->feasibilityOf(1, 0);
        return line && line->requested == 5;
    }));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.find(QStringLiteral("section-1-0-supply-text")) &&
               screen.text(QStringLiteral("section-1-0-supply-text")) != QStringLiteral("Short: needs 10, library has 7");
    })) << screen.text(QStringLiteral("section-1-0-supply-text")).toStdString();
}

TEST_F(ExamFormatEditor, ASubjectWithoutFormatIsCreatedOnce)
{
    QVariantMap args{{QStringLiteral("programmeTitle"), QStringLiteral("Senior Exam 2026")},
                      {QStringLiteral("courseTitle"), QStringLiteral("English")}};
    ASSERT_TRUE(
        screen.open(Routes::adminExamFormatPath(kEfeProgramme, QStringLiteral("course-english")), args));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("exam-format-create")));
    shots(QStringLiteral("editor-no-format"));
    qm::test::FakeGate created;
    screen.service().failNext("POST", "/api/v1/exam-formats", Failure::held(created));
    ASSERT_TRUE(clickEnabled(QStringLiteral("exam-format-create")));
    screen.click(QStringLiteral("exam-format-create"));
    auto c = editor();
    c->launch(c->createFormat());
    created.open();
    ASSERT_TRUE(screen.waitFor(QStringLiteral("paper-0-name")));
    EXPECT_EQ(requestsTo("POST", "/api/v1/exam-formats"), 1u);
    const auto posted = screen.service().requestsTo("POST", "/api/v1/exam-formats");
    const QJsonObject paper =
        posted[0].json.object().value("spec").toObject().value("papers").toArray().at(0).toObject();
    EXPECT_EQ(paper.value("name").toString(), QStringLiteral("Paper 1"));
    EXPECT_EQ(paper.value("durationMinutes").toInt(), 60);
    EXPECT_EQ(fieldText(QStringLiteral("paper-0-name")), QStringLiteral("Paper 1"));
}

TEST_F(ExamFormatEditor, ServerAndRouteTextsShowAsTyped)
{
    QVariantMap args{{QStringLiteral("programmeTitle"), QStringLiteral("<b>Senior</b>")},
                      {QStringLiteral("courseTitle"), QStringLiteral("English")}};
    ASSERT_TRUE(
        screen.open(Routes::adminExamFormatPath(kEfeProgramme, QStringLiteral("course-english")), args));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("exam-format-create")));
    bool found = false;
    for (auto* label : screen.page()->findChildren<QLabel*>())
        if (label->isVisible() &&
            label->text().startsWith(QStringLiteral("<b>Senior</b> · English has no format yet.")))
            found = label->textFormat() == Qt::PlainText;
    EXPECT_TRUE(found);
}

TEST_F(ExamFormatEditor, NoTitlesStartTheNoFormatTextWithItsOwnWords)
{
    ASSERT_TRUE(screen.open(Routes::adminExamFormatPath(kEfeProgramme, QStringLiteral("course-english"))));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("exam-format-create")));
    auto c = editor();
    EXPECT_EQ(c->title(), QString());
    bool found = false;
    for (auto* label : screen.page()->findChildren<QLabel*>())
        if (label->isVisible() && label->text().startsWith(QStringLiteral(" has no format yet.")))
            found = true;
    EXPECT_TRUE(found);
}

TEST_F(ExamFormatEditor, AFeasibilityAnswerForAnEarlierVersionIsDropped)
{
    ASSERT_TRUE(openMaths());
    auto c = editor();
    ASSERT_TRUE(screen.waitUntil([&] { return c->feasibility.peek().has_value(); }));
    ASSERT_TRUE(screen.type(QStringLiteral("paper-0-name"), QStringLiteral("!")));
    qm::test::FakeGate late;
    screen.service().failNext("GET", "/api/v1/exam-formats/:formatId/feasibility", Failure::held(late));
    screen.service().clearRequests();
    ASSERT_TRUE(clickEnabled(QStringLiteral("exam-format-save")));
    ASSERT_TRUE(late.waitForHeld());
    // The save's feasibility is still on its way: discard the draft.
    c->launch(c->discardDraft());
    ASSERT_TRUE(screen.waitUntil([&] {
        const auto& shown = c->current.peek();
        return shown && shown->id == QStringLiteral("fmt-maths-v1") && c->feasibility.peek().has_value();
    }));
    // The late answer for the discarded draft comes in.
    late.open();
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; }));
    ASSERT_TRUE(c->feasibility.peek());
    EXPECT_EQ(c->feasibility.peek()->formatId, QStringLiteral("fmt-maths-v1"));
    EXPECT_FALSE(c->feasibilityOf(1, 1)) << "the reloaded version has one section in its second paper";
}

TEST_F(ExamFormatEditor, PaperCardsFollowTheirPaperAfterARemoval)
{
    ASSERT_TRUE(openMaths());
    auto c = editor();
    ASSERT_TRUE(clickEnabled(QStringLiteral("paper-0-remove")));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return fieldText(QStringLiteral("paper-0-name")) == QStringLiteral("Theory"); }));
    EXPECT_EQ(fieldText(QStringLiteral("paper-0-minutes")), QStringLiteral("150"));
    EXPECT_EQ(screen.find(QStringLiteral("paper-1")), nullptr) << "the cards renumber";
    ASSERT_TRUE(screen.type(QStringLiteral("paper-0-name"), QStringLiteral(" II")));
    EXPECT_EQ(c->papers.peek()[0].name, QStringLiteral("Theory II"));
    c->addPaper();
    ASSERT_TRUE(screen.waitUntil(
        [&] { return fieldText(QStringLiteral("paper-1-name")) == QStringLiteral("Paper 2"); }));
    EXPECT_TRUE(c->dirty.peek());
}

TEST_F(ExamFormatEditor, TheSectionEditorChecksItsSectionAndCancelChangesNothing)
{
    ASSERT_TRUE(openMaths());
    auto c = editor();
    const DraftSection before = c->papers.peek()[0].sections[0];
    ASSERT_TRUE(clickShown(QStringLiteral("section-0-0")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("section-editor")));
    EXPECT_TRUE(screen.find(QStringLiteral("source-mod-ma-algebra-count")))
                << "counted topics start with fixed counts";
    ASSERT_TRUE(retype(QStringLiteral("source-mod-ma-algebra-count"), QStringLiteral("3")));
    ASSERT_TRUE(retype(QStringLiteral("source-mod-ma-geometry-count"), QStringLiteral("4")));
    ASSERT_TRUE(retype(QStringLiteral("count"), QStringLiteral("8")));
    EXPECT_EQ(screen.text(QStringLiteral("section-problem")),
                          QStringLiteral("The topic counts add up to 7, but the section asks for 8."));
    EXPECT_FALSE(screen.find(QStringLiteral("section-done"))->isEnabled());
    shots(QStringLiteral("section-editor-problem"));
    ASSERT_TRUE(clickEnabled(QStringLiteral("section-cancel")));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(QStringLiteral("section-editor")); }));
    EXPECT_EQ(c->papers.peek()[0].sections[0], before);
    EXPECT_FALSE(c->dirty.peek());
}

TEST_F(ExamFormatEditor, ATopicIsPickedAndFixedCountsOffClearTheCounts)
{
    ASSERT_TRUE(openMaths());
    auto c = editor();
    ASSERT_TRUE(clickShown(QStringLiteral("section-0-0")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("section-add-topic")));
    ASSERT_TRUE(clickEnabled(QStringLiteral("section-add-topic")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("topic-module-mod-ma-algebra")));
    EXPECT_FALSE(screen.find(QStringLiteral("topic-module-mod-ma-algebra-pick"))->isEnabled())
                 << "already in it";
    ASSERT_TRUE(clickEnabled(QStringLiteral("topic-module-mod-ma-data-open")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("topic-subtopic-st-ma-probability")));
    shots(QStringLiteral("topic-picker"));
    ASSERT_TRUE(clickEnabled(QStringLiteral("topic-subtopic-st-ma-probability")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("source-st-ma-probability")));
    EXPECT_EQ(screen.text(QStringLiteral("section-problem")), QStringLiteral("Give every topic a count."));
    ASSERT_TRUE(clickEnabled(QStringLiteral("section-fixed-counts")));
    ASSERT_TRUE(screen.waitForEnabled(QStringLiteral("section-done")));
    EXPECT_EQ(
        screen.text(QStringLiteral("section-drawn-note")),
                    QStringLiteral("Shared across these topics in proportion to the questions each has."));
    ASSERT_TRUE(clickEnabled(QStringLiteral("section-done")));
    ASSERT_TRUE(screen.waitUntil([&] { return c->dirty.peek(); }));
    const DraftSection& after = c->papers.peek()[0].sections[0];
    ASSERT_EQ(after.sources.size(), 3u);
    for (const DraftSource& source : after.sources)
        EXPECT_FALSE(source.count);
    EXPECT_EQ(after.sources[2].title, QStringLiteral("Probability"));
}

TEST_F(ExamFormatEditor, AFailingTopicListReadsLikeASubjectWithoutTopics)
{
    ASSERT_TRUE(openMaths());
    screen.service().failAlways("GET", "/api/v1/modules", Failure::status(500));
    ASSERT_TRUE(clickShown(QStringLiteral("paper-0-add-section")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("section-add-topic")));
    EXPECT_EQ(screen.text(QStringLiteral("section-problem")), QStringLiteral("Give the section a name."));
    ASSERT_TRUE(clickEnabled(QStringLiteral("section-add-topic")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("topic-picker-empty")));
    EXPECT_EQ(screen.text(QStringLiteral("topic-picker-empty")),
                          QStringLiteral("This subject has no topics yet."));
    screen.service().clearFailures();
}

TEST_F(ExamFormatEditor, TheCopySheetIsAsTallAsItsRowsAndKeepsItsHeightWhileTheSearchNarrows)
{
    ASSERT_TRUE(openMaths());
    ASSERT_TRUE(trigger(QStringLiteral("exam-format-more-menu"), QStringLiteral("copy")));
    auto* sheet = screen.waitFor(QStringLiteral("id-search-sheet"));
    ASSERT_TRUE(sheet);
    advance(400);
    ASSERT_TRUE(screen.waitFor(QStringLiteral("id-picker-row-2")));
    auto* field = screen.find<QMTextField>(QStringLiteral("id-picker-search"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->leadingIcon(), QMIconKind::search);
    // Three exams: the sheet ends under the last of them, with no empty space below.
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* last = screen.find(QStringLiteral("id-picker-row-2"));
        return last && sheet->height() - last->mapTo(sheet, QPoint(0, last->height())).y() <= 8;
    })) << sheet->height();
    const int tall = sheet->height();
    // Narrowing to one exam leaves the field where it was.
    ASSERT_TRUE(screen.type(QStringLiteral("id-picker-search-input"), QStringLiteral("mock")));
    advance(400);
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.find(QStringLiteral("id-picker-row-0")) &&
                           !screen.find(QStringLiteral("id-picker-row-1"));
    }));
    screen.settle();
    EXPECT_EQ(sheet->height(), tall);
}

TEST_F(ExamFormatEditor, CopyingAnnouncesTheTargetAndDiscardAsksFirst)
{
    ASSERT_TRUE(openMaths());
    ASSERT_TRUE(trigger(QStringLiteral("exam-format-more-menu"), QStringLiteral("copy")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("id-search-sheet")));
    advance(400);
    ASSERT_TRUE(screen.waitFor(QStringLiteral("id-picker-row-0")));
    shots(QStringLiteral("copy-sheet"));
    ASSERT_TRUE(clickEnabled(QStringLiteral("id-picker-row-0")));
    ASSERT_TRUE(waitForNotice(QStringLiteral("Copied to National Exams Council 2026 as a draft.")));
    const auto copies = screen.service().requestsTo("POST", "/api/v1/exam-formats/:formatId/copy");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].json.object(), (QJsonObject{{"programmeId", "prog-neco-2026"}}));
    clearNotices();

    ASSERT_TRUE(trigger(QStringLiteral("exam-format-more-menu"), QStringLiteral("discard")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("dialog-cancel")));
    ASSERT_TRUE(clickEnabled(QStringLiteral("dialog-cancel")));
    screen.settle();
    EXPECT_EQ(requestsTo("DELETE", "/api/v1/exam-formats/:formatId"), 0u);
    ASSERT_TRUE(trigger(QStringLiteral("exam-format-more-menu"), QStringLiteral("discard")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("dialog-confirm")));
    // Discarding loses work: its action is red.
    EXPECT_TRUE(qm::isDestructive(screen.find(QStringLiteral("dialog-confirm"))));
    ASSERT_TRUE(clickEnabled(QStringLiteral("dialog-confirm")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("exam-format-change")));
    EXPECT_EQ(statusText(), QStringLiteral("Published · version 1"));
}

} // namespace

} // namespace qm::test
