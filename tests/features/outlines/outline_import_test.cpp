// The outline import review: the words of its status panel and badges (tables), where an entry
// sits and where it can go (rules over a small preview with removed and new entries), then the
// review of the demo's READY import through the screen harness: the first automatic expansion,
// hand edits through the row menus and the text dialog that asks before dropping typed text,
// removal with a destination, a late read that must not replace an edit, accept-the-rest that
// skips lines without a place and decided ones, withdraw that asks first and runs once, and an
// import the server keeps comparing (60 polls on the page's clock, then the note). Shots under
// shots/outlines/.
#include "app/core/content/outline_service.h"
#include "app/core/navigation/routes.h"
#include "app/features/outlines/controllers/outline_import_controller.h"
#include "demo_org_facts.h"
#include "my_space_rig.h"
#include "quillmere_api_client/api/outlines_api.h"
#include "widgets/qm_button.h"
#include "widgets/qm_destructive.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"

#include <QVariantMap>

namespace {

using namespace std::chrono_literals;
using qm::ImportEntry;
using qm::OutlineChoice;
using qm::OutlineImportController;
using qm::test::Failure;
using qm::test::FakeResponse;

TEST(ImportRules, TheWordsOfThePanelAndTheBadges)
{
    const std::pair<const char*, const char*> sentences[] = {
        {"APPLIED", "Applied. This is the outline as it is now."},
        {"WITHDRAWN", "Withdrawn. Nothing from it was applied."},
        {"SUPERSEDED", "Replaced by a newer outline for the same course."},
        {"FAILED", "This outline could not be read."},
        {"SOMETHING", ""},
    };
    for (const auto& [status, sentence] : sentences)
        EXPECT_EQ(OutlineImportController::statusSentence(QString::fromLatin1(status)),
                  QString::fromLatin1(sentence))
            << status;
    EXPECT_EQ(OutlineImportController::statusSentence(std::nullopt), QString());

    struct Line
    {
        qint64 undecided;
        qint64 unplaced;
        const char* text;
    };
    const Line lines[] = {
        {0, 0, "Everything is decided."},
        {3, 1, "2 suggestions wait for a decision; 1 item needs a place."},
        {1, 1, "1 item needs a place."},
        {1, 0, "1 suggestion waits for a decision."},
        {5, 2, "3 suggestions wait for a decision; 2 items need a place."},
    };
    for (const Line& l : lines)
        EXPECT_EQ(OutlineImportController::decisionLine(l.undecided, l.unplaced),
                  QString::fromLatin1(l.text));

    EXPECT_EQ(OutlineImportController::changeSummary({}), QStringLiteral("Nothing changes yet."));
    EXPECT_EQ(OutlineImportController::changeSummary(
        {{QStringLiteral("NEW"), 2}, {QStringLiteral("MERGED"), 1}}), QStringLiteral("2 new, 1 folded in."));
    EXPECT_EQ(OutlineImportController::changeSummary(
        {{QStringLiteral("REMOVED"), 1},
          {QStringLiteral("RENAMED"), 3}, {QStringLiteral("MOVED"), 1},
                                           {QStringLiteral("NEW"), 1}, {QStringLiteral("ODD"), 4}}),
          QStringLiteral("1 new, 1 moved, 3 renamed, 1 removed."));

    const std::pair<const char*, const char*> badges[] = {
        {"NEW", "New"},          {"MOVED", "Moved"},     {"RENAMED", "Renamed"},
        {"MERGED", "Folded in"}, {"REMOVED", "Removed"},
    };
    for (const auto& [change, label] : badges) {
        ImportEntry e;
        e.change = QString::fromLatin1(change);
        EXPECT_EQ(OutlineImportController::changeLabel(e), QString::fromLatin1(label));
    }
    ImportEntry none;
    EXPECT_FALSE(OutlineImportController::changeLabel(none));
    none.change = QStringLiteral("NONE");
    EXPECT_FALSE(OutlineImportController::changeLabel(none));

    ImportEntry pending;
    pending.decision = QStringLiteral("PENDING");
    EXPECT_FALSE(OutlineImportController::isPending(pending)); // no operation behind it
    pending.opId = QStringLiteral("op-1");
    EXPECT_TRUE(OutlineImportController::isPending(pending));
    pending.hand = true;
    EXPECT_FALSE(OutlineImportController::isPending(pending));
    pending.key = QStringLiteral("OP:op-1");
    EXPECT_TRUE(OutlineImportController::isNew(pending));
}

ImportEntry importEntry(const char* type, const char* key, const char* title,
                        std::vector<ImportEntry> children = {})
{
    ImportEntry e;
    e.type = QString::fromLatin1(type);
    e.key = QString::fromLatin1(key);
    e.title = QString::fromLatin1(title);
    e.children = std::move(children);
    return e;
}

ImportEntry importGone(ImportEntry e)
{
    e.removed = true;
    e.change = QStringLiteral("REMOVED");
    return e;
}

ImportEntry importAdded(ImportEntry e)
{
    e.change = QStringLiteral("NEW");
    return e;
}

class ImportPlaces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qm::api::OutlinePreviewDto preview;
        preview.topics = std::vector<ImportEntry>{
            importEntry(
                "MODULE", "K1", "Calculus",
                {importEntry("SUBTOPIC", "K2", "Limits",
                             {importEntry("KP", "K3", "One-sided"), importEntry("KP", "K4", "At infinity")}),
                 importGone(importEntry("SUBTOPIC", "K5", "Series")),
                 importAdded(importEntry("SUBTOPIC", "OP:n1", "Vectors"))}),
            importEntry("MODULE", "K6", "Statistics", {importEntry("SUBTOPIC", "K7", "Mean")}),
            importGone(importEntry("MODULE", "K8", "Old", {importEntry("SUBTOPIC", "K9", "Gone")})),
            importAdded(importEntry("MODULE", "OP:n2", "Geometry")),
        };
        c.preview.set(preview);
    }
    static std::vector<QString> labels(const std::vector<OutlineChoice>& choices)
    {
        std::vector<QString> out;
        for (const OutlineChoice& choice : choices)
            out.push_back(choice.label);
        return out;
    }
    static ImportEntry key(const char* type, const char* k) { return importEntry(type, k, ""); }
    OutlineImportController c{OutlineImportController::Deps{}, QStringLiteral("s"), std::nullopt};
};

TEST_F(ImportPlaces, PlacesAndNeighbours)
{
    const qm::ImportPlace point = c.placeOf(key("KP", "K4"));
    ASSERT_TRUE(point.parent);
    EXPECT_EQ(point.parent->key, QStringLiteral("K2"));
    EXPECT_EQ(point.siblings.size(), 2u);
    EXPECT_FALSE(c.placeOf(key("MODULE", "K1")).parent);
    EXPECT_EQ(c.placeOf(key("MODULE", "K1")).siblings.size(), 4u);
    const qm::ImportPlace nowhere = c.placeOf(key("KP", "missing"));
    EXPECT_FALSE(nowhere.parent);
    EXPECT_TRUE(nowhere.siblings.empty());
    // Removed siblings count: "Vectors" can move up past the removed "Series".
    EXPECT_FALSE(c.canMoveUp(key("SUBTOPIC", "K2")));
    EXPECT_TRUE(c.canMoveDown(key("SUBTOPIC", "K2")));
    EXPECT_TRUE(c.canMoveUp(key("SUBTOPIC", "OP:n1")));
    EXPECT_FALSE(c.canMoveDown(key("SUBTOPIC", "OP:n1")));
    EXPECT_FALSE(c.canMoveUp(key("KP", "missing")));
}

TEST_F(ImportPlaces, MoveTargetsRemovalDestinationsAndPickLists)
{
    EXPECT_EQ(labels(c.moveTargets(key("SUBTOPIC", "K2"))),
              (std::vector<QString>{QStringLiteral("Statistics"), QStringLiteral("Geometry")}));
    EXPECT_EQ(labels(c.moveTargets(key("KP", "K3"))),
              (std::vector<QString>{QStringLiteral("Calculus \u203a Vectors"),
                                                   QStringLiteral("Statistics \u203a Mean")}));
    EXPECT_TRUE(c.moveTargets(key("MODULE", "K1")).empty());

    // Never the entry itself, another type, a removed entry or one the import adds.
    EXPECT_EQ(labels(c.removalDestinations(key("SUBTOPIC", "K2"))),
              std::vector<QString>{QStringLiteral("Statistics \u203a Mean")});
    EXPECT_EQ(labels(c.removalDestinations(key("MODULE", "K1"))),
              std::vector<QString>{QStringLiteral("Statistics")});
    EXPECT_EQ(labels(c.removalDestinations(key("KP", "K3"))),
              std::vector<QString>{QStringLiteral("Calculus \u203a Limits \u203a At infinity")});

    EXPECT_EQ(
        labels(c.sameAsTargets()),
        (std::vector<QString>{QStringLiteral("Calculus"),
            QStringLiteral("Calculus \u203a Limits"),
                QStringLiteral("Calculus \u203a Limits \u203a One-sided"),
                               QStringLiteral("Calculus \u203a Limits \u203a At infinity"),
                                              QStringLiteral("Statistics"),
                                                             QStringLiteral("Statistics \u203a Mean")}));
    const std::vector<OutlineChoice> adds = c.addTargets();
    ASSERT_FALSE(adds.empty());
    EXPECT_EQ(adds.front(),
              (OutlineChoice{QStringLiteral("COURSE"), QStringLiteral("At the top, as a topic")}));
    EXPECT_EQ(
        labels(adds),
        (std::vector<QString>{QStringLiteral("At the top, as a topic"),
            QStringLiteral("Calculus"),
                QStringLiteral("Calculus \u203a Limits"),
                               QStringLiteral("Calculus \u203a Vectors"),
                                              QStringLiteral("Statistics"),
                                                             QStringLiteral("Statistics \u203a Mean"),
                                                                            QStringLiteral("Geometry")}));

    const QMap<QString, int> counts = c.changeCounts.peek();
    EXPECT_EQ(counts.value(QStringLiteral("REMOVED")), 2);
    EXPECT_EQ(counts.value(QStringLiteral("NEW")), 2);
    EXPECT_EQ(counts.size(), 2);
}

TEST_F(ImportPlaces, ApplyNeedsADecidingCuratorAReadyImportAndNothingUndecided)
{
    qm::api::OutlinePreviewDto p = *c.preview.peek();
    p.status = QStringLiteral("READY");
    p.canDecide = true;
    p.undecided = 0;
    c.preview.set(p);
    EXPECT_TRUE(c.canApply.peek());
    c.applying.set(true);
    EXPECT_FALSE(c.canApply.peek());
    c.applying.set(false);
    for (const char* status : {"ALIGNING", "APPLIED", "WITHDRAWN", "SUPERSEDED", "FAILED"}) {
        p.status = QString::fromLatin1(status);
        c.preview.set(p);
        EXPECT_FALSE(c.canApply.peek()) << status;
    }
    p.status = QStringLiteral("READY");
    p.undecided = 2;
    c.preview.set(p);
    EXPECT_FALSE(c.canApply.peek());
    p.undecided = 0;
    p.canDecide = std::nullopt;
    c.preview.set(p);
    EXPECT_FALSE(c.canApply.peek());
    EXPECT_FALSE(c.canEdit.peek());
}

class ImportReview : public qm::test::MySpaceScreens
{
protected:
    void SetUp() override
    {
        MySpaceScreens::SetUp();
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/outlines"));
    }
    void openImport(const char* submission = "ms-sub-ready")
    {
        signInToMySpace(qm::test::demoStaffEmail);
        screen.registry().put(
            std::make_shared<qm::OutlineService>(std::make_shared<qm::api::OutlinesApi>(transport)));
        ASSERT_TRUE(screen.open(qm::Routes::mySpace));
        ASSERT_TRUE(screen.push(qm::Routes::outlineImportPath(QString::fromLatin1(submission)),
                                QVariantMap{{QStringLiteral("title"), QStringLiteral("Organic chemistry")}}));
        ASSERT_TRUE(screen.waitFor(QStringLiteral("outline-import")));
    }
    std::shared_ptr<OutlineImportController> controller(const char* submission = "ms-sub-ready")
    {
        return screen.registry().find<OutlineImportController>(QString::fromLatin1(submission));
    }
    void importShots(const QString& name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("outlines/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }
    bool tap(const QString& row)
    {
        QWidget* w = screen.find(row);
        if (!w) return false;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
        return true;
    }
    std::vector<QString> entries(const QString& menuButton)
    {
        std::vector<QString> labels;
        QWidget* button = screen.find(menuButton);
        if (!button) return labels;
        for (QAction* action : button->findChild<QMenu*>()->actions())
            labels.push_back(action->text());
        return labels;
    }
    std::size_t previews(const char* submission = "ms-sub-ready")
    {
        std::size_t n = 0;
        for (const auto& r :
             screen.service().requestsTo("GET", "/api/v1/outline-submissions/:submissionId/preview"))
            if (r.pathParam("submissionId") == submission) ++n;
        return n;
    }
    bool idle()
    {
        return screen.waitUntil([&] {
            auto c = controller();
            return c && !c->busy.peek() && c->reading.peek() == 0;
        });
    }
    // Waits until `text` is the notice on screen. Notices show one at a time, each for seconds:
    // the ones before it are passed over instead of waited out.
    bool noticeShows(const QString& text)
    {
        return screen.waitUntil([&] {
            auto* layer = screen.navigator().overlays();
            const QString shown = layer->currentNoticeText();
            if (shown == text) return true;
            if (!shown.isEmpty()) layer->dismissNotice();
            return false;
        });
    }
};

TEST_F(ImportReview, ShowsTheReadyPreviewOpenedWhereThingsChange)
{
    openImport();
    ASSERT_TRUE(screen.waitFor("import-tree"));
    EXPECT_EQ(screen.text("import-heading"), QString::fromUtf8(qm::test::demo::pharmacyOutlineLabel));
    EXPECT_EQ(
        screen.text("import-status"),
        QStringLiteral("The outline as it will be once you apply this import. 5 new, 1 moved, 1 renamed, "
                             "1 folded in, 1 removed. Nothing changes in the library until you apply."));
    EXPECT_EQ(screen.text("import-decision-line"),
              QStringLiteral("7 suggestions wait for a decision; 2 items need a place."));
    EXPECT_FALSE(screen.find("import-apply")->isEnabled());
    EXPECT_TRUE(screen.find("import-accept-rest"));
    // Opened: the topics with a change or a waiting suggestion below them; a changed entry with
    // nothing changed under it stays closed.
    EXPECT_TRUE(screen.find("import-row-N:ms-sub-alkanes"));
    EXPECT_TRUE(screen.find("import-row-OP:op-new-3"));
    EXPECT_TRUE(screen.find("import-row-OP:op-new-1"));
    EXPECT_FALSE(screen.find("import-row-N:ms-kp-naming"));
    EXPECT_EQ(controller()->expanded.peek(),
              (QSet<QString>{QStringLiteral("N:ms-mod-hydro"), QStringLiteral("N:ms-mod-functional"), QStringLiteral("OP:op-new-2")}));
    EXPECT_EQ(screen.find<qm::QMPill>("import-badge-N:ms-sub-alkynes")->label(), QStringLiteral("Folded in"));
    // A topic's questions are those filed below it.
    ASSERT_TRUE(controller()->preview.peek() && controller()->preview.peek()->topics);
    EXPECT_EQ(controller()->preview.peek()->topics->front().questionCount, std::optional<qint64>(48));
    EXPECT_TRUE(screen.find("import-accept-N:ms-sub-alkanes"));
    EXPECT_FALSE(screen.find("import-accept-N:ms-sub-acids")); // decided already
    auto* struck = screen.find<QLabel>("import-title-N:ms-mod-polymers");
    ASSERT_TRUE(struck);
    EXPECT_TRUE(struck->font().strikeOut());
    // The removed topic offers nothing (its removal is the server's suggestion, not a hand edit).
    EXPECT_FALSE(screen.find("import-menu-N:ms-mod-polymers"));
    EXPECT_EQ(entries(
        QStringLiteral("import-menu-N:ms-sub-alkanes")),
        (std::vector<QString>{QStringLiteral("Add a point"),
            QStringLiteral("Rename"), QStringLiteral("Move down"), QStringLiteral("Move to another topic"),
                                                                                  QStringLiteral("Remove")}));

    // The curator's own topic joins the preview, marked as theirs.
    controller()->launch(controller()->addTopic(QStringLiteral("Reaction mechanisms")));
    ASSERT_TRUE(screen.waitFor("import-badge-OP:hand-1"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(screen.find<qm::QMPill>("import-badge-OP:hand-1")->label(), QStringLiteral("New \u00b7 yours"));
    EXPECT_TRUE(screen.text("import-status").contains(QStringLiteral("6 new, 1 moved")));
    EXPECT_EQ(
        entries(QStringLiteral("import-menu-OP:hand-1")),
                (std::vector<QString>{QStringLiteral("Undo my change"),
                    QStringLiteral("Add a subtopic"),
                                   QStringLiteral("Rename"), QStringLiteral("Move up"),
                                                                            QStringLiteral("Leave out")}));
    importShots(QStringLiteral("import-ready"));

    // A later load leaves the tree as the user left it.
    ASSERT_TRUE(tap(QStringLiteral("import-row-N:ms-mod-hydro")));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("import-row-N:ms-sub-alkanes"); }));
    const std::size_t before = previews();
    controller()->load();
    ASSERT_TRUE(screen.waitUntil([&] { return previews() == before + 1; }));
    ASSERT_TRUE(idle());
    EXPECT_FALSE(screen.find("import-row-N:ms-sub-alkanes"));
    EXPECT_TRUE(screen.find("import-row-OP:op-new-3"));
}

TEST_F(ImportReview, HandEditsAskBeforeDroppingTextAndSendWhatTheyShow)
{
    openImport();
    ASSERT_TRUE(screen.waitFor("import-menu-N:ms-sub-alkanes"));
    ASSERT_TRUE(choose("import-menu-N:ms-sub-alkanes", QStringLiteral("Rename")));
    ASSERT_TRUE(screen.waitFor("import-ask"));
    EXPECT_EQ(screen.find<qm::QMTextField>("import-title-field")->text(),
              QStringLiteral("Saturated hydrocarbons"));
    ASSERT_TRUE(enter("import-title-field", QStringLiteral("  Alkanes and cycloalkanes ")));
    ASSERT_TRUE(pressIn("import-title-field", Qt::Key_Escape));
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
    ASSERT_TRUE(screen.press("qm-confirm-dialog", Qt::Key_Escape)); // keep typing
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("qm-confirm-dialog"); }));
    EXPECT_EQ(screen.find<qm::QMTextField>("import-title-field")->text(),
              QStringLiteral("  Alkanes and cycloalkanes "));
    ASSERT_TRUE(pressIn("import-title-field", Qt::Key_Return));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("import-ask"); }));
    ASSERT_TRUE(idle());
    QJsonObject body = lastBody("POST", "/api/v1/outline-submissions/:submissionId/edits");
    EXPECT_EQ(body.value("kind").toString(), QStringLiteral("RENAME"));
    EXPECT_EQ(body.value("key").toString(), QStringLiteral("N:ms-sub-alkanes"));
    EXPECT_EQ(body.value("title").toString(), QStringLiteral("Alkanes and cycloalkanes"));

    // Move down sends the whole order of the siblings.
    ASSERT_TRUE(screen.waitForEnabled("import-menu-N:ms-sub-alkanes"));
    ASSERT_TRUE(choose("import-menu-N:ms-sub-alkanes", QStringLiteral("Move down")));
    ASSERT_TRUE(screen.waitUntil([&] {
        return lastBody("POST", "/api/v1/outline-submissions/:submissionId/edits").value("kind") == "ORDER";
    }));
    body = lastBody("POST", "/api/v1/outline-submissions/:submissionId/edits");
    EXPECT_EQ(body.value("parentKey").toString(), QStringLiteral("N:ms-mod-hydro"));
    EXPECT_EQ(body.value("orderKeys").toArray(),
              (QJsonArray{"N:ms-sub-alkenes", "N:ms-sub-alkanes", "N:ms-sub-alkynes", "N:ms-sub-aromatic",
                          "OP:op-ext-1"}));
    ASSERT_TRUE(idle());

    // A subtopic with questions asks where they go at once; the destination travels along.
    ASSERT_TRUE(choose("import-menu-N:ms-sub-alkanes", QStringLiteral("Remove")));
    ASSERT_TRUE(screen.waitFor("outline-pick"));
    EXPECT_TRUE(screen.find("outline-pick-N:ms-sub-alkenes"));
    EXPECT_FALSE(screen.find("outline-pick-N:ms-sub-alkanes"));
    EXPECT_FALSE(screen.find("outline-pick-OP:op-ext-1"));
    importShots(QStringLiteral("import-remove-pick"));
    ASSERT_TRUE(screen.click("outline-pick-N:ms-sub-alkenes"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return lastBody("POST", "/api/v1/outline-submissions/:submissionId/edits").value("kind") == "REMOVE";
    }));
    body = lastBody("POST", "/api/v1/outline-submissions/:submissionId/edits");
    EXPECT_EQ(body.value("key").toString(), QStringLiteral("N:ms-sub-alkanes"));
    EXPECT_EQ(body.value("intoKey").toString(), QStringLiteral("N:ms-sub-alkenes"));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(screen.waitUntil([&] {
        return entries(QStringLiteral("import-menu-N:ms-sub-alkanes")) ==
                       std::vector<QString>{QStringLiteral("Undo my change")};
    }));

    // A removal the server refuses because something is filed there turns into the question.
    screen.service().failNext(
        "POST", "/api/v1/outline-submissions/:submissionId/edits",
        Failure::status(409, "OUTLINE_NODE_IN_USE", "Two course outlines still list it."));
    ASSERT_TRUE(choose("import-menu-N:ms-sub-acids", QStringLiteral("Remove")));
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
    EXPECT_TRUE(qm::isDestructive(screen.find("dialog-confirm"))); // a removal: red
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.waitFor("outline-pick"));
    EXPECT_TRUE(screen.find("outline-pick-N:ms-sub-alcohols"));
    ASSERT_TRUE(screen.click("outline-pick-cancel"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("outline-pick"); }));
    EXPECT_EQ(controller()->removalBlocker.peek(), QStringLiteral("Two course outlines still list it."));

    // Undo takes the removal back.
    ASSERT_TRUE(choose("import-menu-N:ms-sub-alkanes", QStringLiteral("Undo my change")));
    ASSERT_TRUE(noticeShows(QStringLiteral("Change taken back.")));
    EXPECT_EQ(
        screen.service().requestsTo("DELETE", "/api/v1/outline-submissions/:submissionId/edits/:opId").size(),
        1u);
}

TEST_F(ImportReview, AReadThatOverlapsAnEditNeverReplacesItsAnswer)
{
    openImport();
    ASSERT_TRUE(screen.waitFor("import-add-topic"));
    ASSERT_TRUE(idle());
    // A read that answers late with what the server held before the edit.
    const QJsonObject stale{
        {"label", "Stale"}, {"status", "READY"}, {"canDecide", true}, {"topics", QJsonArray{}}};
    qm::test::FakeGate late;
    screen.service().failNext("GET", "/api/v1/outline-submissions/:submissionId/preview",
                              Failure::answer(FakeResponse::json(200, stale)).until(late));
    controller()->load();
    ASSERT_TRUE(screen.waitUntil([&] { return controller()->reading.peek() == 1; }));
    ASSERT_TRUE(screen.click("import-add-topic"));
    ASSERT_TRUE(screen.waitFor("import-ask"));
    ASSERT_TRUE(enter("import-title-field", QStringLiteral("Stereochemistry")));
    ASSERT_TRUE(screen.click("import-ask-save"));
    ASSERT_TRUE(screen.waitFor("import-row-OP:hand-1"));
    late.open();
    ASSERT_TRUE(idle()); // the late read has answered too
    EXPECT_EQ(screen.text("import-heading"), QString::fromUtf8(qm::test::demo::pharmacyOutlineLabel));
    EXPECT_TRUE(screen.find("import-row-OP:hand-1"));
}

TEST_F(ImportReview, AcceptTheRestSkipsLinesWithoutAPlaceAndDecidedOnes)
{
    openImport();
    ASSERT_TRUE(screen.waitFor("import-accept-rest"));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(screen.click("import-accept-rest"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("import-decision-line") == QStringLiteral("2 items need a place."); }));
    std::vector<std::string> decided;
    for (const auto& r : screen.service().requestsTo("POST", "/api/v1/outline-ops/:opId/decision")) {
        decided.push_back(r.pathParam("opId"));
        EXPECT_EQ(r.json.object().value("decision").toString(), QStringLiteral("ACCEPTED"));
    }
    EXPECT_EQ(decided, (std::vector<std::string>{"op-ren-1", "op-match-2", "op-ext-1", "op-new-1", "op-new-2",
                                                 "op-new-3", "op-rem-1"}));
    EXPECT_FALSE(screen.find("import-accept-rest"));

    // The lines without a place: one added under a new entry (named by its operation), one left out.
    ASSERT_TRUE(idle());
    ASSERT_TRUE(choose("import-place-op-un-1", QStringLiteral("Add it\u2026")));
    ASSERT_TRUE(screen.waitFor("outline-pick"));
    ASSERT_TRUE(screen.click("outline-pick-OP:op-new-2"));
    ASSERT_TRUE(noticeShows(QStringLiteral("\"Green chemistry\" will be added under Spectroscopy.")));
    QJsonObject placed = lastBody("POST", "/api/v1/outline-ops/:opId/decision");
    EXPECT_EQ(placed.value("decision").toString(), QStringLiteral("EDITED"));
    EXPECT_EQ(placed.value("opType").toString(), QStringLiteral("ADD"));
    EXPECT_EQ(placed.value("parentOpId").toString(), QStringLiteral("op-new-2"));
    EXPECT_FALSE(placed.contains("parentId"));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(choose("import-place-op-un-2", QStringLiteral("Leave it out")));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("import-decision-line") == QStringLiteral("Everything is decided."); }));
    ASSERT_TRUE(screen.waitForEnabled("import-apply"));
    importShots(QStringLiteral("import-decided"));
    ASSERT_TRUE(screen.click("import-apply"));
    ASSERT_TRUE(noticeShows(QStringLiteral("Added 4 to the library, remembered 1 other name. The course outline "
                                           "waits for a teacher of Pharmacy year 2.")));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text("import-status") == QStringLiteral("Applied. This is the outline as it is now.");
    }));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/outline-submissions/:submissionId/apply").size(),
              1u);
    EXPECT_FALSE(screen.find("import-apply") && screen.find("import-apply")->isVisible());
}

TEST_F(ImportReview, WithdrawAsksFirstRunsOnceAndNeverDuringAnApply)
{
    openImport();
    ASSERT_TRUE(screen.waitFor("import-withdraw"));
    ASSERT_TRUE(idle());
    // Withdraw asks first; "Cancel" sends nothing.
    ASSERT_TRUE(screen.click("import-withdraw"));
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
    ASSERT_TRUE(screen.click("dialog-cancel"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("qm-confirm-dialog"); }));
    EXPECT_TRUE(
        screen.service().requestsTo("POST", "/api/v1/outline-submissions/:submissionId/withdraw").empty());

    // Never during an apply; once, however often it is asked for.
    auto c = controller();
    c->applying.set(true);
    c->launch(c->withdraw());
    c->applying.set(false);
    EXPECT_FALSE(c->withdrawing.peek());
    qm::test::FakeGate withdrawn;
    screen.service().failNext("POST", "/api/v1/outline-submissions/:submissionId/withdraw",
                              Failure::held(withdrawn));
    c->launch(c->withdraw());
    c->launch(c->withdraw());
    withdrawn.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !c->withdrawing.peek(); }));
    EXPECT_EQ(
        screen.service().requestsTo("POST", "/api/v1/outline-submissions/:submissionId/withdraw").size(), 1u);
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text("import-status") == QStringLiteral("Withdrawn. Nothing from it was applied.");
    }));
    EXPECT_EQ(screen.text("import-note"), QStringLiteral("Withdrawn by Ada Eze."));
}

TEST_F(ImportReview, AnApplyAskedForDuringADecisionWaitsForIt)
{
    openImport();
    ASSERT_TRUE(screen.waitFor("import-accept-rest"));
    ASSERT_TRUE(idle());
    auto c = controller();
    qm::api::OutlinePreviewDto shown = *c->preview.peek();
    shown.undecided = 0;
    c->preview.set(shown); // the page believes everything is decided
    qm::test::FakeGate decided;
    screen.service().failNext("POST", "/api/v1/outline-ops/:opId/decision", Failure::held(decided));
    ImportEntry line;
    line.opId = QStringLiteral("op-new-3");
    c->launch(c->accept(line));
    ASSERT_TRUE(screen.waitUntil([&] { return c->busy.peek(); }));
    c->launch(c->apply());
    EXPECT_TRUE(c->applying.peek());
    EXPECT_TRUE(
        screen.service().requestsTo("POST", "/api/v1/outline-submissions/:submissionId/apply").empty());
    decided.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !c->busy.peek() && !c->applying.peek(); }));
    // The decision's fresh preview still waits for decisions, so nothing was applied.
    EXPECT_TRUE(
        screen.service().requestsTo("POST", "/api/v1/outline-submissions/:submissionId/apply").empty());
    EXPECT_GT(c->undecided.peek(), 0);
}

TEST_F(ImportReview, LineByLineOpensTheProposalAndReadsAgainWhenItCloses)
{
    openImport();
    ASSERT_TRUE(screen.waitFor("import-line-by-line"));
    ASSERT_TRUE(idle());
    const std::size_t before = previews();
    ASSERT_TRUE(screen.click("import-line-by-line"));
    ASSERT_TRUE(screen.waitFor("outline-proposal"));
    EXPECT_EQ(screen.navigator().currentPath(),
              qm::Routes::outlineProposalPath(QStringLiteral("ms-sub-ready")));
    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor("outline-import"));
    ASSERT_TRUE(screen.waitUntil([&] { return previews() == before + 1; }));
}

TEST_F(ImportReview, AnImportStillComparingPollsSixtyTimesThenStops)
{
    openImport("ms-sub-aligning");
    ASSERT_TRUE(screen.waitFor("import-status"));
    ASSERT_TRUE(screen.waitUntil([&] { return previews("ms-sub-aligning") == 1; }));
    EXPECT_EQ(screen.text("import-status"),
              QStringLiteral("Comparing it with the library. This takes a moment."));
    auto c = controller("ms-sub-aligning");
    importShots(QStringLiteral("import-comparing"));
    for (int poll = 1; poll <= OutlineImportController::kMaxPolls; ++poll) {
        ASSERT_TRUE(screen.waitUntil([&] { return c->pollPending(); })) << poll;
        screen.fakeClock()->advance(3s);
        ASSERT_TRUE(screen.waitUntil([&] { return previews("ms-sub-aligning") == std::size_t(poll) + 1; }))
            << poll;
    }
    ASSERT_TRUE(
        screen.waitUntil([&] { return c->error.peek() == OutlineImportController::kStillComparing; }));
    EXPECT_FALSE(c->pollPending());
    screen.fakeClock()->advance(30s);
    screen.settle();
    EXPECT_EQ(previews("ms-sub-aligning"), 61u);
    EXPECT_EQ(screen.text("import-note"), OutlineImportController::kStillComparing);
    // A load asked for later still finds it comparing: the note again, and no poll.
    c->load();
    ASSERT_TRUE(screen.waitUntil([&] { return previews("ms-sub-aligning") == 62u; }));
    ASSERT_TRUE(
        screen.waitUntil([&] { return c->error.peek() == OutlineImportController::kStillComparing; }));
    EXPECT_FALSE(c->pollPending());
}

TEST_F(ImportReview, ClosingThePageStopsThePoll)
{
    openImport("ms-sub-aligning");
    auto c = controller("ms-sub-aligning");
    ASSERT_TRUE(c);
    ASSERT_TRUE(screen.waitUntil([&] { return c->pollPending(); }));
    screen.navigator().back();
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("outline-import"); }));
    EXPECT_FALSE(c->pollPending());
    screen.fakeClock()->advance(10s);
    screen.settle();
    EXPECT_EQ(previews("ms-sub-aligning"), 1u);
}

} // namespace
