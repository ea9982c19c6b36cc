// The line-by-line outline review: the apply-result sentence (table), the other new lines a line
// can go under, when the line editor's main button may act (table) and how it starts for each
// kind of line; then the review of the demo's proposal through the screen harness: the summary
// and every kind of line, one request per line, decisions on different lines whose answers keep
// their send order and are read again once the overlap ends, the line editor's modes and what
// they send, withdraw that asks first, and a submission still compared (60 polls, then the note).
// Shots under shots/outlines/.
#include "app/core/content/outline_service.h"
#include "app/core/navigation/routes.h"
#include "app/features/outlines/controllers/outline_proposal_controller.h"
#include "app/features/outlines/widgets/outline_line_editor.h"
#include "demo_org_facts.h"
#include "my_space_rig.h"
#include "quillmere_api_client/api/outlines_api.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"

#include <QVariantMap>

namespace {

using namespace std::chrono_literals;
using qm::LineEditorChoices;
using qm::OutlineProposalController;
using qm::ProposalLine;
using qm::test::Failure;
using qm::test::FakeResponse;
using ProposalMode = LineEditorChoices::Mode;
using ProposalUnder = LineEditorChoices::Under;

TEST(ProposalRules, TheApplyResultSentence)
{
    struct Case
    {
        std::optional<qint64> added;
        std::optional<qint64> aliases;
        std::optional<bool> written;
        std::optional<qint64> entries;
        std::optional<QString> message;
        const char* sentence;
    };
    const Case cases[] = {
        {3, 1, true, 12, std::nullopt,
         "Added 3 to the library, remembered 1 other name. The course outline now holds 12."},
        {1, 2, false, std::nullopt,
         QStringLiteral("A teacher writes the outline."),
                        "Added 1 to the library, remembered 2 other names. A teacher writes the outline."},
         {std::nullopt, std::nullopt, true, std::nullopt, std::nullopt,
          "Nothing new was added to the library. The course outline now holds 0."},
         {0, 0, false, std::nullopt, std::nullopt, "Nothing new was added to the library."},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          "Nothing new was added to the library."},
        };
    for (const Case& c : cases) {
        qm::api::ApplyOutlineResultDto r;
        r.nodesAdded = c.added;
        r.aliasesSaved = c.aliases;
        r.curationWritten = c.written;
        r.curationNodeCount = c.entries;
        r.curationMessage = c.message;
        EXPECT_EQ(OutlineProposalController::describeResult(r), QString::fromUtf8(c.sentence));
    }
}

ProposalLine proposalLine(const char* opId, qm::api::OutlineOpDtoOpTypeEnum type,
                          std::optional<qm::api::OutlineOpDtoDecisionEnum> decision = std::nullopt)
{
    ProposalLine line;
    line.opId = QString::fromLatin1(opId);
    line.opType = type;
    line.decision = decision;
    line.outlineTitle = QStringLiteral("Line ") + QString::fromLatin1(opId);
    return line;
}

TEST(ProposalRules, TheOtherNewLinesLeaveOutTheLineItselfRejectedAndPlacedOnes)
{
    using T = qm::api::OutlineOpDtoOpTypeEnum;
    using D = qm::api::OutlineOpDtoDecisionEnum;
    OutlineProposalController c{OutlineProposalController::Deps{}, QStringLiteral("s")};
    qm::api::OutlineProposalDto p;
    p.ops = std::vector<ProposalLine>{proposalLine("a", T::ADD),
                                      proposalLine("b", T::ADD, D::REJECTED),
                                      proposalLine("c", T::EXTRACT),
                                      proposalLine("d", T::MATCH),
                                      proposalLine("e", T::UNMATCHED),
                                      proposalLine("f", T::UNCITE),
                                      proposalLine("g", T::ADD, D::ACCEPTED)};
    c.proposal.set(p);
    std::vector<QString> ids;
    for (const ProposalLine& l : c.newLinesExcept(proposalLine("a", T::ADD)))
        ids.push_back(*l.opId);
    EXPECT_EQ(ids, (std::vector<QString>{QStringLiteral("c"), QStringLiteral("g")}));
}

TEST(ProposalRules, ApplyNeedsAnOpenDraftADecidingUserAndNothingPending)
{
    OutlineProposalController c{OutlineProposalController::Deps{}, QStringLiteral("s")};
    qm::api::OutlineSubmissionDto sent;
    sent.status = qm::api::OutlineSubmissionDtoStatusEnum::READY;
    c.submission.set(sent);
    qm::api::OutlineProposalDto p;
    p.status = qm::api::OutlineProposalDtoStatusEnum::DRAFT;
    p.canDecide = true;
    p.counts = qm::api::OutlineProposalCountsDto{};
    c.proposal.set(p);
    EXPECT_TRUE(c.canApply.peek());
    c.applying.set(true);
    EXPECT_FALSE(c.canApply.peek());
    c.applying.set(false);
    p.counts->pending = 3;
    c.proposal.set(p);
    EXPECT_FALSE(c.canApply.peek());
    p.counts->pending = 0;
    for (auto status : {qm::api::OutlineProposalDtoStatusEnum::APPLIED,
                        qm::api::OutlineProposalDtoStatusEnum::SUPERSEDED}) {
        p.status = status;
        c.proposal.set(p);
        EXPECT_FALSE(c.canApply.peek());
    }
    p.status = qm::api::OutlineProposalDtoStatusEnum::DRAFT;
    p.canDecide = std::nullopt;
    c.proposal.set(p);
    EXPECT_FALSE(c.canApply.peek());
    p.canDecide = true;
    c.proposal.set(p);
    sent.status = qm::api::OutlineSubmissionDtoStatusEnum::APPLIED;
    c.submission.set(sent);
    EXPECT_FALSE(c.canApply.peek());
}

TEST(LineEditorRules, HowTheEditorStartsForEachKindOfLine)
{
    using T = qm::api::OutlineOpDtoOpTypeEnum;
    ProposalLine add = proposalLine("a", T::ADD);
    add.newTitle = QStringLiteral("Ethers and epoxides");
    const LineEditorChoices forAdd = LineEditorChoices::startFor(add);
    EXPECT_EQ(forAdd.mode, ProposalMode::isNew);
    EXPECT_EQ(forAdd.titleText, QStringLiteral("Ethers and epoxides"));
    EXPECT_EQ(forAdd.goesUnder, ProposalUnder::topLevel);
    EXPECT_TRUE(forAdd.ready()); // "Add it" at once
    const LineEditorChoices forExtract = LineEditorChoices::startFor(proposalLine("b", T::EXTRACT));
    EXPECT_EQ(forExtract.mode, ProposalMode::carve);
    EXPECT_EQ(forExtract.titleText, QStringLiteral("Line b"));
    EXPECT_FALSE(forExtract.ready());
    for (T type : {T::MATCH, T::UNMATCHED}) {
        const LineEditorChoices forMatch = LineEditorChoices::startFor(proposalLine("c", type));
        EXPECT_EQ(forMatch.mode, ProposalMode::same);
        EXPECT_TRUE(forMatch.remember);
        EXPECT_FALSE(forMatch.ready());
    }
}

TEST(LineEditorRules, WhenTheMainButtonMayAct)
{
    using Pick = LineEditorChoices::Pick;
    const Pick topic{QStringLiteral("MODULE"), QStringLiteral("t"), QStringLiteral("Topic")};
    const Pick subtopic{QStringLiteral("SUBTOPIC"), QStringLiteral("s"), QStringLiteral("Sub")};
    const Pick point{QStringLiteral("KP"), QStringLiteral("p"), QStringLiteral("Point")};
    struct Case
    {
        const char* what;
        std::function<void(LineEditorChoices&)> set;
        bool ready;
    };
    const Case cases[] = {
        {"same, nothing picked", [](auto&) {}, false},
        {"same, a topic", [&](auto& c) { c.entry = topic; }, true},
        {"same, a topic with the move on (topics do not move)",
         [&](auto& c) {
             c.entry = topic;
             c.move = true;
         },
         true},
        {"same, a subtopic moving, nothing under it",
         [&](auto& c) {
             c.entry = subtopic;
             c.move = true;
         },
         false},
        {"same, a subtopic moving under a topic",
         [&](auto& c) {
             c.entry = subtopic;
             c.move = true;
             c.moveTarget = topic;
         },
         true},
        {"same, a point moving under a new line not picked",
         [&](auto& c) {
             c.entry = point;
             c.move = true;
             c.moveUnder = ProposalUnder::newLine;
             c.moveTarget = subtopic;
         },
         false},
        {"same, a point moving under a new line",
         [&](auto& c) {
             c.entry = point;
             c.move = true;
             c.moveUnder = ProposalUnder::newLine;
             c.moveLine = QStringLiteral("op");
         },
         true},
        {"same, renaming to spaces",
         [&](auto& c) {
             c.entry = topic;
             c.rename = true;
             c.renameText = QStringLiteral("   ");
         },
         false},
        {"same, renaming",
         [&](auto& c) {
             c.entry = topic;
             c.rename = true;
             c.renameText = QStringLiteral(" New ");
         },
         true},
        {"same, merging nothing",
         [&](auto& c) {
             c.entry = topic;
             c.merge = true;
         },
         false},
        {"same, merging the entry into itself",
         [&](auto& c) {
             c.entry = topic;
             c.merge = true;
             c.duplicate = Pick{QStringLiteral("MODULE"), QStringLiteral("t"), QStringLiteral("Again")};
         },
         false},
        {"same, merging a duplicate",
         [&](auto& c) {
             c.entry = topic;
             c.merge = true;
             c.duplicate = Pick{QStringLiteral("MODULE"), QStringLiteral("t2"), QStringLiteral("Twin")};
         },
         true},
        {"carve, broader picked, nothing ticked",
         [&](auto& c) {
             c.mode = ProposalMode::carve;
             c.broader = subtopic;
         },
         false},
        {"carve, one child ticked",
         [&](auto& c) {
             c.mode = ProposalMode::carve;
             c.broader = subtopic;
             c.taking = {QStringLiteral("p")};
         },
         true},
        {"new, a topic", [&](auto& c) { c.mode = ProposalMode::isNew; }, true},
        {"new, under the library, nothing picked",
         [&](auto& c) {
             c.mode = ProposalMode::isNew;
             c.goesUnder = ProposalUnder::library;
         },
         false},
        {"new, under a point",
         [&](auto& c) {
             c.mode = ProposalMode::isNew;
             c.goesUnder = ProposalUnder::library;
             c.entry = point;
         },
         false},
        {"new, under a subtopic",
         [&](auto& c) {
             c.mode = ProposalMode::isNew;
             c.goesUnder = ProposalUnder::library;
             c.entry = subtopic;
         },
         true},
        {"new, under a new line not picked",
         [&](auto& c) {
             c.mode = ProposalMode::isNew;
             c.goesUnder = ProposalUnder::newLine;
         },
         false},
        {"new, under a new line",
         [&](auto& c) {
             c.mode = ProposalMode::isNew;
             c.goesUnder = ProposalUnder::newLine;
             c.parentLine = QStringLiteral("op");
         },
         true},
    };
    for (const Case& c : cases) {
        LineEditorChoices choices;
        c.set(choices);
        EXPECT_EQ(choices.ready(), c.ready) << c.what;
    }
}

class ProposalReview : public qm::test::MySpaceScreens
{
protected:
    void SetUp() override
    {
        MySpaceScreens::SetUp();
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/outlines"));
    }
    void openProposal(const char* submission = "ms-sub-ready")
    {
        signInToMySpace(qm::test::demoStaffEmail);
        screen.registry().put(
            std::make_shared<qm::OutlineService>(std::make_shared<qm::api::OutlinesApi>(transport)));
        ASSERT_TRUE(screen.open(qm::Routes::mySpace));
        ASSERT_TRUE(screen.push(qm::Routes::outlineProposalPath(QString::fromLatin1(submission))));
        ASSERT_TRUE(screen.waitFor(QStringLiteral("outline-proposal")));
    }
    std::shared_ptr<OutlineProposalController> controller(const char* submission = "ms-sub-ready")
    {
        return screen.registry().find<OutlineProposalController>(QString::fromLatin1(submission));
    }
    void proposalShots(const QString& name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("outlines/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }
    std::optional<ProposalLine> line(const char* opId)
    {
        for (const ProposalLine& l : controller()->ops.peek())
            if (l.opId == QString::fromLatin1(opId)) return l;
        return std::nullopt;
    }
    // Every text shown in a widget and below it, in order.
    QStringList textsIn(const QString& name)
    {
        QStringList out;
        QWidget* root = screen.find(name);
        if (!root) return out;
        for (QLabel* label : root->findChildren<QLabel*>())
            if (label->isVisibleTo(root)) out << label->text();
        for (qm::QMPill* pill : root->findChildren<qm::QMPill*>())
            if (pill->isVisibleTo(root)) out << pill->label();
        return out;
    }
    std::size_t asked(const char* method, const char* pattern)
    {
        return screen.service().requestsTo(method, pattern).size();
    }
    bool settled()
    {
        return screen.waitUntil([&] {
            auto c = controller();
            return c && c->busy.peek().isEmpty() && !c->loading.peek();
        });
    }
    bool sendEnabled()
    {
        QWidget* send = screen.find("line-editor-send");
        return send && send->isEnabled();
    }
    // Clicks a widget as a person would: scrolled into view first (the sheet scrolls). The
    // widget is looked up again once the scroll has settled: the sheet rebuilds its rows whenever
    // an answer or a pick lands, so the one found before may be gone by then.
    // `within` names the part to look in where two parts hold a row of one name (both trees).
    bool clickShown(const QString& key, bool needsEnabled, const QString& within = {})
    {
        const auto lookUp = [&]() -> QWidget* {
            if (within.isEmpty()) return screen.find(key);
            QWidget* part = screen.find(within);
            if (!part) return nullptr;
            QWidget* shown = nullptr;
            for (QWidget* w : part->findChildren<QWidget*>(key))
                if (w->isVisible()) shown = w;
            return shown;
        };
        if (!screen.reveal(lookUp())) return false;
        QWidget* w = lookUp();
        if (!w || (needsEnabled && !w->isEnabled())) return false;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        screen.settle();
        return true;
    }
    bool tapRow(const QString& key, const QString& within = {}) { return clickShown(key, false, within); }
    bool tap(const QString& key)
    {
        QWidget* w = screen.find(key);
        return w && w->isEnabled() && clickShown(key, true);
    }
};

TEST_F(ProposalReview, ShowsTheSummaryAndEveryKindOfLine)
{
    openProposal();
    ASSERT_TRUE(screen.waitFor("proposal-summary"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(screen.text("proposal-title"), QString::fromUtf8(qm::test::demo::pharmacyOutlineLabel));
    EXPECT_EQ(screen.text("proposal-subtitle"),
              QStringLiteral("Against Organic chemistry, for Pharmacy year 2"));
    EXPECT_EQ(screen.text("proposal-matcher"),
              QStringLiteral("Lines marked \"Suggested\" were placed by the matcher. Check each one."));
    QStringList tags;
    for (int i = 0; i < 5; ++i)
        if (auto* tag = screen.find<qm::QMPill>(QStringLiteral("proposal-tag-%1").arg(i)))
            tags << tag->label();
    EXPECT_EQ(tags, (QStringList{"5 already there", "5 new", "2 to place", "1 dropped", "9 undecided"}));
    EXPECT_EQ(screen.text("proposal-selection"),
              QStringLiteral("Applied as it stands, this course's outline will hold 14 library entries."));
    EXPECT_EQ(screen.find<qm::QMButton>("proposal-apply")->label(), QStringLiteral("9 to decide"));
    EXPECT_FALSE(screen.find("proposal-apply")->isEnabled());

    const QStringList renamed = textsIn(QStringLiteral("proposal-library-op-ren-1"));
    EXPECT_TRUE(renamed.contains(QStringLiteral("Same as Alkanes"))) << renamed.join(u'|').toStdString();
    EXPECT_TRUE(renamed.contains(QStringLiteral("Renamed in the library to \"Saturated hydrocarbons\"")));
    EXPECT_TRUE(renamed.contains(QStringLiteral("Suggested \u00b7 88%"))); // 87.5 rounds up
    EXPECT_TRUE(textsIn(
        QStringLiteral("proposal-library-op-match-2"))
            .contains(QStringLiteral("Folds in the duplicate \"Alkynes\": its questions and course outlines "
                                             "move here")));
    EXPECT_TRUE(textsIn(QStringLiteral("proposal-library-op-move-1"))
                            .contains(QStringLiteral("Also moves in the library, under Functional groups")));
    const QStringList nested = textsIn(QStringLiteral("proposal-library-op-new-3"));
    EXPECT_TRUE(nested.contains(QStringLiteral("New entry: Infrared (IR) spectroscopy")));
    EXPECT_TRUE(nested.contains(QStringLiteral("under the new entry above it")));
    EXPECT_TRUE(nested.contains(
        QStringLiteral("Also appears in ") + QString::fromUtf8(qm::test::demo::generalChemistryOutlineLabel) +
                       QStringLiteral(", which include everything there.")));
    EXPECT_TRUE(textsIn(QStringLiteral("proposal-library-op-new-2"))
                            .contains(QStringLiteral("as a new topic of Organic chemistry")));
    const QStringList carved = textsIn(QStringLiteral("proposal-library-op-ext-1"));
    EXPECT_TRUE(carved.contains(QStringLiteral("New subtopic: Substitution reactions")));
    EXPECT_TRUE(carved.contains(QStringLiteral("Takes Nitration of benzene, Halogenation")));
    EXPECT_TRUE(textsIn(QStringLiteral("proposal-library-op-rem-1"))
                            .contains(QStringLiteral("Remove Polymers from this course")));
    EXPECT_TRUE(
        textsIn(QStringLiteral("proposal-library-op-new-1"))
                    .contains(QStringLiteral("Also added to ") +
                                             QString::fromUtf8(qm::test::demo::pharmacyOutlineShortLabel) +
                                             QStringLiteral(", so it keeps the same material.")));
    // The buttons by kind: an unplaced line is placed, an uncited entry removed or kept.
    EXPECT_TRUE(screen.find("proposal-change-op-un-1"));
    EXPECT_FALSE(screen.find("proposal-accept-op-un-1"));
    EXPECT_EQ(screen.find<qm::QMButton>("proposal-accept-op-rem-1")->label(), QStringLiteral("Remove"));
    EXPECT_EQ(screen.find<qm::QMButton>("proposal-reject-op-rem-1")->label(), QStringLiteral("Keep"));
    EXPECT_TRUE(screen.find("proposal-undo-op-match-1"));
    proposalShots(QStringLiteral("proposal"));
}

TEST_F(ProposalReview, OneRequestPerLineAndTheOtherLinesStayUsable)
{
    openProposal();
    ASSERT_TRUE(screen.waitFor("proposal-accept-op-ren-1"));
    ASSERT_TRUE(settled());
    auto c = controller();
    qm::test::FakeGate decided;
    screen.service().failNext("POST", "/api/v1/outline-ops/:opId/decision", Failure::held(decided));
    ASSERT_TRUE(screen.click("proposal-accept-op-ren-1"));
    ASSERT_TRUE(screen.waitFor("proposal-busy-op-ren-1"));
    EXPECT_TRUE(screen.find("proposal-accept-op-new-1")); // another line stays usable
    // The same line again sends nothing.
    c->launch(c->accept(*line("op-ren-1")));
    c->launch(c->reject(*line("op-ren-1")));
    decided.open();
    ASSERT_TRUE(settled());
    EXPECT_EQ(asked("POST", "/api/v1/outline-ops/:opId/decision"), 1u);
    ASSERT_TRUE(screen.waitFor("proposal-undo-op-ren-1"));
    ASSERT_TRUE(screen.click("proposal-undo-op-ren-1"));
    ASSERT_TRUE(screen.waitFor("proposal-accept-op-ren-1"));
    EXPECT_EQ(screen.service()
                  .requestsTo("POST", "/api/v1/outline-ops/:opId/decision")
                  .back()
                  .json.object()
                  .value("decision"),
              QStringLiteral("PENDING"));
}

TEST_F(ProposalReview, OverlappingDecisionsKeepTheirSendOrderAndAreReadAgain)
{
    openProposal();
    ASSERT_TRUE(screen.waitFor("proposal-accept-op-ren-1"));
    ASSERT_TRUE(settled());
    auto c = controller();
    const std::size_t readsBefore = asked("GET", "/api/v1/outline-submissions/:submissionId/proposal");
    // The first decision answers late, with what the server held before the second.
    const QJsonObject stale{{"status", "DRAFT"}, {"canDecide", true}, {"ops", QJsonArray{}}};
    qm::test::FakeGate late;
    screen.service().failNext("POST", "/api/v1/outline-ops/:opId/decision",
                              Failure::answer(FakeResponse::json(200, stale)).until(late));
    ASSERT_TRUE(screen.click("proposal-accept-op-ren-1"));
    ASSERT_TRUE(screen.waitUntil([&] { return c->busy.peek().contains(QStringLiteral("op-ren-1")); }));
    ASSERT_TRUE(late.waitForHeld());
    ASSERT_TRUE(screen.click("proposal-reject-op-new-1"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return asked("POST", "/api/v1/outline-ops/:opId/decision") == 2 &&
               !c->busy.peek().contains(QStringLiteral("op-new-1")); // the second one ended
    }));
    late.open();
    ASSERT_TRUE(screen.waitUntil([&] { return c->busy.peek().isEmpty(); }));
    // Once both ended the proposal is read again; the late answer never replaced the newer one.
    ASSERT_TRUE(screen.waitUntil([&] {
        return asked("GET", "/api/v1/outline-submissions/:submissionId/proposal") == readsBefore + 1;
    }));
    ASSERT_TRUE(screen.waitUntil([&] { return line("op-new-1").has_value(); }));
    EXPECT_EQ(c->ops.peek().size(), 13u);
    EXPECT_EQ(line("op-new-1")->decision, qm::api::OutlineOpDtoDecisionEnum::REJECTED);
}

TEST_F(ProposalReview, TheLineEditorPlacesAMatchWithAMoveAndSendsWhatItShows)
{
    openProposal();
    ASSERT_TRUE(screen.waitFor("proposal-change-op-match-2"));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(screen.click("proposal-change-op-match-2"));
    ASSERT_TRUE(screen.waitFor("line-editor"));
    EXPECT_EQ(screen.text("line-editor-title"), QStringLiteral("Place \"Alkenes and alkynes\""));
    EXPECT_EQ(screen.find<qm::QMSegmented>("line-editor-mode")->current(), QStringLiteral("same"));
    EXPECT_FALSE(sendEnabled());
    ASSERT_TRUE(screen.waitFor("tree-row-ms-mod-hydro"));
    // A topic: no move switch.
    ASSERT_TRUE(tapRow("tree-row-ms-mod-hydro"));
    screen.settle();
    ASSERT_TRUE(screen.waitUntil([&] { return sendEnabled(); }));
    EXPECT_FALSE(screen.find("line-editor-move"));
    // A subtopic: the move switch, and with it on and nothing under it the button rests.
    ASSERT_TRUE(tap("tree-open-ms-mod-hydro"));
    ASSERT_TRUE(screen.waitFor("tree-row-ms-sub-alkenes"));
    ASSERT_TRUE(tapRow("tree-row-ms-sub-alkenes"));
    ASSERT_TRUE(screen.waitFor("line-editor-move"));
    ASSERT_TRUE(tap("line-editor-move"));
    ASSERT_TRUE(screen.waitFor("line-editor-move-under"));
    EXPECT_FALSE(sendEnabled());
    ASSERT_TRUE(screen.waitFor("line-editor-tree-move"));
    ASSERT_TRUE(tapRow("tree-row-ms-mod-functional", "line-editor-tree-move"));
    ASSERT_TRUE(screen.waitUntil([&] { return sendEnabled(); }));
    // The destinations are leaves here, each row as tall as a row that opens.
    const auto destinations = screen.find("line-editor-tree-move")->findChildren<QWidget*>();
    for (QWidget* row : destinations)
        if (row->objectName().startsWith(QStringLiteral("tree-row-"))) {
            EXPECT_GE(row->height(), qm::QMIconButton::side) << row->objectName().toStdString();
        }
    // Renaming to nothing rests the button; a title sends trimmed.
    ASSERT_TRUE(tap("line-editor-rename"));
    ASSERT_TRUE(screen.waitFor("line-editor-rename-field"));
    ASSERT_TRUE(enter("line-editor-rename-field", QStringLiteral("   ")));
    EXPECT_FALSE(sendEnabled());
    ASSERT_TRUE(enter("line-editor-rename-field", QStringLiteral(" Alkenes and alkynes ")));
    ASSERT_TRUE(screen.waitUntil([&] { return sendEnabled(); }));
    proposalShots(QStringLiteral("line-editor-same"));
    ASSERT_TRUE(tap("line-editor-send"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("line-editor"); }));
    const QJsonObject body = lastBody("POST", "/api/v1/outline-ops/:opId/decision");
    EXPECT_EQ(
        screen.service().requestsTo("POST", "/api/v1/outline-ops/:opId/decision").back().pathParam("opId"),
        "op-match-2");
    EXPECT_EQ(body.value("decision").toString(), QStringLiteral("EDITED"));
    EXPECT_EQ(body.value("opType").toString(), QStringLiteral("MATCH"));
    EXPECT_EQ(body.value("nodeType").toString(), QStringLiteral("SUBTOPIC"));
    EXPECT_EQ(body.value("nodeId").toString(), QStringLiteral("ms-sub-alkenes"));
    EXPECT_TRUE(body.value("saveAlias").toBool());
    EXPECT_EQ(body.value("moveToType").toString(), QStringLiteral("MODULE"));
    EXPECT_EQ(body.value("moveToId").toString(), QStringLiteral("ms-mod-functional"));
    EXPECT_EQ(body.value("renameTo").toString(), QStringLiteral("Alkenes and alkynes"));
    EXPECT_FALSE(body.contains("mergeFromId"));
}

TEST_F(ProposalReview, TheLineEditorOpensANewLineReadyAndCarvesOutOfABroaderEntry)
{
    openProposal();
    ASSERT_TRUE(screen.waitFor("proposal-change-op-new-1"));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(screen.click("proposal-change-op-new-1"));
    ASSERT_TRUE(screen.waitFor("line-editor"));
    EXPECT_EQ(screen.find<qm::QMSegmented>("line-editor-mode")->current(), QStringLiteral("isNew"));
    EXPECT_EQ(screen.find<qm::QMTextField>("line-editor-title-field")->text(), QStringLiteral("Ethers"));
    EXPECT_TRUE(sendEnabled());
    EXPECT_TRUE(screen.find("line-editor-goes-under"));
    proposalShots(QStringLiteral("line-editor-new"));
    // A blank title sends none; pressing twice sends once.
    ASSERT_TRUE(enter("line-editor-title-field", QStringLiteral("")));
    qm::test::FakeGate sent;
    screen.service().failNext("POST", "/api/v1/outline-ops/:opId/decision", Failure::held(sent));
    ASSERT_TRUE(tap("line-editor-send"));
    ASSERT_TRUE(tap("line-editor-send"));
    sent.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("line-editor"); }));
    EXPECT_EQ(asked("POST", "/api/v1/outline-ops/:opId/decision"), 1u);
    QJsonObject body = lastBody("POST", "/api/v1/outline-ops/:opId/decision");
    EXPECT_EQ(body.value("opType").toString(), QStringLiteral("ADD"));
    EXPECT_EQ(body.value("parentType").toString(), QStringLiteral("COURSE"));
    EXPECT_FALSE(body.contains("newTitle"));
    EXPECT_FALSE(body.contains("parentId"));
    ASSERT_TRUE(settled());

    // Carving: the button rests until a broader entry is picked and a child ticked.
    ASSERT_TRUE(screen.waitFor("proposal-change-op-ext-1"));
    ASSERT_TRUE(screen.click("proposal-change-op-ext-1"));
    ASSERT_TRUE(screen.waitFor("line-editor"));
    EXPECT_EQ(screen.find<qm::QMSegmented>("line-editor-mode")->current(), QStringLiteral("carve"));
    EXPECT_FALSE(sendEnabled());
    ASSERT_TRUE(screen.waitFor("tree-row-ms-mod-functional"));
    ASSERT_TRUE(tapRow("tree-row-ms-mod-polymers"));
    ASSERT_TRUE(screen.waitFor("line-editor-nothing-under"));
    EXPECT_EQ(screen.text("line-editor-nothing-under"),
              QStringLiteral("Polymers has nothing under it to carve out."));
    ASSERT_TRUE(tapRow("tree-row-ms-mod-hydro"));
    ASSERT_TRUE(screen.waitFor("line-editor-child-ms-sub-aromatic"));
    EXPECT_FALSE(sendEnabled());
    ASSERT_TRUE(tap("line-editor-child-ms-sub-aromatic"));
    ASSERT_TRUE(enter("line-editor-carve-field", QStringLiteral("  ")));
    ASSERT_TRUE(screen.waitUntil([&] { return sendEnabled(); }));
    proposalShots(QStringLiteral("line-editor-carve"));
    ASSERT_TRUE(tap("line-editor-send"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("line-editor"); }));
    body = lastBody("POST", "/api/v1/outline-ops/:opId/decision");
    EXPECT_EQ(body.value("opType").toString(), QStringLiteral("EXTRACT"));
    EXPECT_EQ(body.value("nodeType").toString(), QStringLiteral("MODULE"));
    EXPECT_EQ(body.value("nodeId").toString(), QStringLiteral("ms-mod-hydro"));
    EXPECT_EQ(body.value("childIds").toArray(), QJsonArray{"ms-sub-aromatic"});
    EXPECT_FALSE(body.contains("newTitle")); // a blank title sends none
}

TEST_F(ProposalReview, WithdrawAsksFirstAndRunsOnce)
{
    openProposal();
    ASSERT_TRUE(screen.waitFor("proposal-menu"));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(choose("proposal-menu", QStringLiteral("Withdraw this outline")));
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
    ASSERT_TRUE(screen.click("dialog-cancel"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("qm-confirm-dialog"); }));
    EXPECT_EQ(asked("POST", "/api/v1/outline-submissions/:submissionId/withdraw"), 0u);
    auto c = controller();
    c->applying.set(true);
    c->launch(c->withdraw()); // never during an apply
    c->applying.set(false);
    EXPECT_EQ(asked("POST", "/api/v1/outline-submissions/:submissionId/withdraw"), 0u);
    qm::test::FakeGate withdrawn;
    screen.service().failNext("POST", "/api/v1/outline-submissions/:submissionId/withdraw",
                              Failure::held(withdrawn));
    ASSERT_TRUE(choose("proposal-menu", QStringLiteral("Withdraw this outline")));
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.waitUntil([&] { return c->withdrawing.peek(); }));
    c->launch(c->withdraw());
    withdrawn.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !c->withdrawing.peek(); }));
    EXPECT_EQ(asked("POST", "/api/v1/outline-submissions/:submissionId/withdraw"), 1u);
    ASSERT_TRUE(
        screen.waitUntil([&] { return !screen.find("proposal-menu"); })); // withdrawn: nothing to withdraw
    EXPECT_FALSE(screen.find("proposal-bar"));
}

TEST_F(ProposalReview, ASubmissionStillComparedPollsSixtyTimesThenStops)
{
    openProposal("ms-sub-aligning");
    auto c = controller("ms-sub-aligning");
    ASSERT_TRUE(c);
    ASSERT_TRUE(screen.waitFor("proposal-aligning"));
    auto reads = [&] {
        std::size_t n = 0;
        for (const auto& r : screen.service().requestsTo("GET", "/api/v1/outline-submissions/:submissionId"))
            if (r.pathParam("submissionId") == "ms-sub-aligning") ++n;
        return n;
    };
    for (int poll = 1; poll <= OutlineProposalController::kMaxPolls; ++poll) {
        ASSERT_TRUE(screen.waitUntil([&] { return c->pollPending(); })) << poll;
        screen.fakeClock()->advance(3s);
        ASSERT_TRUE(screen.waitUntil([&] { return reads() == std::size_t(poll) + 1; })) << poll;
    }
    ASSERT_TRUE(
        screen.waitUntil([&] { return c->error.peek() == OutlineProposalController::kStillComparing; }));
    EXPECT_FALSE(c->pollPending());
    EXPECT_EQ(asked("GET", "/api/v1/outline-submissions/:submissionId/proposal"), 0u);
    ASSERT_TRUE(screen.waitFor("proposal-error"));
    ASSERT_TRUE(screen.click("proposal-retry"));
    ASSERT_TRUE(screen.waitUntil([&] { return reads() == 62u; }));
    ASSERT_TRUE(
        screen.waitUntil([&] { return c->error.peek() == OutlineProposalController::kStillComparing; }));
    EXPECT_FALSE(c->pollPending());
    screen.navigator().back();
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("outline-proposal"); }));
    EXPECT_FALSE(c->pollPending());
}

} // namespace
