// The vetting queue's sheets and panels over the demo service: the difficulty check panel in its
// three presentations and its reason form, the evidence sheet (judged, too few) and its band
// scale, the filed-under rows and the point picker, the filter bar and topic sheet, and the admin
// id pickers (a search 300 ms after the last change, stale answers dropped, one page shown).
#include "app/core/shared_ui/id_picker_sheet.h"
#include "app/core/shared_ui/library_course_picker.h"
#include "app/features/vetting/widgets/difficulty_check_panel.h"
#include "app/features/vetting/widgets/difficulty_evidence_sheet.h"
#include "app/features/vetting/widgets/vetting_filed_under.h"
#include "app/features/vetting/widgets/vetting_filters.h"
#include "demo_course_facts.h"
#include "platform/state/async.h"
#include "platform/state/clock.h"
#include "task_probe.h"
#include "vetting_rig.h"
#include "widgets/qm_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeZone>

#include <cmath>
#include <iterator>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

using qm::test::Failure;
using qm::test::FakeRequest;
using qm::test::FakeResponse;

class VettingSheets : public qm::test::VettingScreens
{};

QStringList labelsOf(QWidget* root)
{
    QStringList texts;
    for (auto* label : root->findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
    return texts;
}

bool anyContains(const QStringList& texts, const QString& piece)
{
    for (const QString& text : texts)
        if (text.contains(piece)) return true;
    return false;
}

qm::api::DifficultyCheckDto labelCheck()
{
    qm::api::DifficultyCheckDto check;
    check.id = u"chk-1"_s;
    check.kind = u"LABEL"_s;
    check.status = u"OPEN"_s;
    check.label = u"HARD"_s;
    check.measured = u"EASY"_s;
    return check;
}

// --- The check panel --------------------------------------------------------------------------

TEST(DifficultyPanel, TheTextsOfEachPresentation)
{
    qm::DifficultyCheckPanel::Inputs inputs;
    inputs.check = labelCheck();
    inputs.courseLabel = u"this course"_s;
    inputs.onKeep = [](const QString&, std::function<void(bool)>) {};
    {
        qm::DifficultyCheckPanel panel(inputs);
        const QStringList texts = labelsOf(&panel);
        EXPECT_TRUE(anyContains(texts, u"students got it right on their first try (0%)."_s));
        EXPECT_TRUE(anyContains(texts, u"<b>0 of 0</b>"_s));
        EXPECT_EQ(
            qm::DifficultyCheckPanel::keepNote(inputs.check),
            u"The check closes. It comes back only once 0 students have answered and they still disagree."_s);
    }
    inputs.check.studentsCounted = 7;
    EXPECT_TRUE(qm::DifficultyCheckPanel::keepNote(inputs.check).contains(u"once 11 students"_s));
    inputs.check.studentsCounted = 40;
    EXPECT_TRUE(qm::DifficultyCheckPanel::keepNote(inputs.check).contains(u"once 60 students"_s));

    // Change only: the lock line says who may keep it; no text changes with the number.
    for (qint64 counted : {40, 1}) {
        auto only = inputs;
        only.check.studentsCounted = counted;
        only.onKeep = nullptr;
        only.onChange = [] {};
        qm::DifficultyCheckPanel panel(only);
        EXPECT_TRUE(anyContains(
            labelsOf(&panel),
            u"Keeping Hard against %1 students' answers is for the subject expert or an admin."_s.arg(
                counted)));
        EXPECT_EQ(panel.findChild<QWidget*>(u"difficulty-keep"_s), nullptr);
        EXPECT_NE(panel.findChild<QWidget*>(u"difficulty-change"_s), nullptr);
    }
    // A possible fault nobody here may decide.
    auto fault = inputs;
    fault.check.kind = u"POSSIBLE_FAULT"_s;
    fault.onKeep = nullptr;
    {
        qm::DifficultyCheckPanel panel(fault);
        const QStringList texts = labelsOf(&panel);
        EXPECT_TRUE(anyContains(texts, u"You can see this check, but not decide it."_s));
        EXPECT_TRUE(anyContains(texts, u"Difficulty check: the question looks broken"_s));
    }
    // An automatic change without a date or a former label.
    auto automatic = inputs;
    automatic.check.status = u"AUTO_CHANGED"_s;
    EXPECT_EQ(qm::DifficultyCheckPanel::headText(automatic.check), u"Changed automatically"_s);
    automatic.check.changedAt = qm::api::Instant::fromCivil(2026, 12, 2, 9);
    {
        qm::FakeClock clock(QDateTime(QDate(2026, 12, 19), QTime(9, 0), QTimeZone::utc()));
        qm::ScopedClockOverride use(clock);
        // The day and the month's whole name, never the year.
        EXPECT_EQ(qm::DifficultyCheckPanel::headText(automatic.check),
                  u"Changed automatically on 2 December"_s);
        automatic.check.changedAt = qm::api::Instant::fromCivil(2025, 3, 14, 9);
        EXPECT_EQ(qm::DifficultyCheckPanel::headText(automatic.check),
                  u"Changed automatically on 14 March"_s);
        qm::DifficultyCheckPanel shown(automatic);
        EXPECT_TRUE(anyContains(labelsOf(&shown), u"Changed automatically on 14 March"_s));
    }
    // Any other label is shown as it came.
    auto odd = inputs;
    odd.check.label = u"TRICKY"_s;
    qm::DifficultyCheckPanel panel(odd);
    auto* keep = panel.findChild<qm::QMButton*>(u"difficulty-keep"_s);
    ASSERT_TRUE(keep);
    EXPECT_EQ(keep->label(), u"Keep TRICKY"_s);
}

TEST(DifficultyPanel, TheReasonFormSendsTheTrimmedReasonAndStaysOnARefusal)
{
    QString sent;
    std::function<void(bool)> answer;
    qm::DifficultyCheckPanel::Inputs inputs;
    inputs.check = labelCheck();
    inputs.courseLabel = u"CHM 101"_s;
    inputs.onKeep = [&](const QString& reason, std::function<void(bool)> answered) {
        sent = reason;
        answer = std::move(answered);
    };
    qm::DifficultyCheckPanel panel(inputs);
    panel.findChild<qm::QMButton*>(u"difficulty-keep"_s)->click();
    ASSERT_EQ(panel.form(), qm::DifficultyCheckPanel::Form::keep);
    auto* field = panel.findChild<QPlainTextEdit*>(u"difficulty-reason"_s);
    auto* confirm = panel.findChild<qm::QMButton*>(u"difficulty-reason-confirm"_s);
    ASSERT_TRUE(field && confirm);
    field->setPlainText(u"   "_s);
    EXPECT_FALSE(confirm->isEnabled());
    field->setPlainText(u"  Students guessed.  "_s);
    EXPECT_TRUE(confirm->isEnabled());
    confirm->click();
    EXPECT_EQ(sent, u"Students guessed."_s);
    answer(false); // refused: the form stays with the text
    EXPECT_EQ(panel.form(), qm::DifficultyCheckPanel::Form::keep);
    EXPECT_EQ(panel.findChild<QPlainTextEdit*>(u"difficulty-reason"_s)->toPlainText(),
              u"  Students guessed.  "_s);
    panel.findChild<qm::QMButton*>(u"difficulty-reason-confirm"_s)->click();
    answer(true);
    EXPECT_EQ(panel.form(), qm::DifficultyCheckPanel::Form::none);
    // Busy: every decision button and Cancel are off, the evidence button stays.
    inputs.busy = true;
    inputs.onEvidence = [] {};
    panel.setInputs(inputs);
    EXPECT_FALSE(panel.findChild<qm::QMButton*>(u"difficulty-keep"_s)->isEnabled());
    EXPECT_TRUE(panel.findChild<qm::QMButton*>(u"difficulty-evidence"_s)->isEnabled());
}

// --- The evidence sheet -----------------------------------------------------------------------

TEST(DifficultyEvidence, TheBandScaleReadsItsLimitsSafely)
{
    qm::api::QuestionDifficultyDto e;
    e.hardBelow = std::numeric_limits<double>::quiet_NaN();
    e.easyFrom = std::numeric_limits<double>::infinity();
    e.rangeLow = std::numeric_limits<double>::quiet_NaN();
    e.rangeHigh = 0.9;
    auto f = qm::BandScaleFigures::of(e);
    EXPECT_DOUBLE_EQ(f.hard, 0.5);
    EXPECT_DOUBLE_EQ(f.easy, 0.75);
    EXPECT_FALSE(f.low);
    EXPECT_EQ(f.announcement(), u"0% right"_s);

    e.hardBelow = 0.8;
    e.easyFrom = 0.6;
    e.rangeLow = 0.1;
    e.studentsCounted = 40;
    e.studentsRight = 9;
    f = qm::BandScaleFigures::of(e);
    EXPECT_DOUBLE_EQ(f.easy, 0.8); // raised to hard: the medium zone has no width
    EXPECT_EQ(f.announcement(), u"23% right, sure between 10% and 90%"_s);
    e.studentsRight = 0;
    EXPECT_DOUBLE_EQ(qm::BandScaleFigures::of(e).markerLeft(200), 0);
    e.studentsRight = 40;
    EXPECT_DOUBLE_EQ(qm::BandScaleFigures::of(e).markerLeft(200), 196);
    e.studentsRight = 55; // more right than counted is drawn as all
    EXPECT_DOUBLE_EQ(qm::BandScaleFigures::of(e).markerLeft(200), 196);

    EXPECT_DOUBLE_EQ(qm::tooFewProgress(12, 30), 0.4);
    EXPECT_DOUBLE_EQ(qm::tooFewProgress(45, 30), 1.0);
    EXPECT_DOUBLE_EQ(qm::tooFewProgress(5, 0), 0.0);
    EXPECT_DOUBLE_EQ(qm::tooFewProgress(5, -3), 0.0);
}

TEST(DifficultyEvidence, HistoryLines)
{
    qm::api::DifficultyHistoryDto kept;
    kept.kind = u"LABEL"_s;
    kept.outcome = u"KEPT"_s;
    kept.labelBefore = u"HARD"_s;
    kept.at = qm::api::Instant::fromCivil(2025, 3, 3, 12);
    kept.note = u" fine "_s;
    qm::FakeClock clock(QDateTime(QDate(2026, 12, 19), QTime(9, 0), QTimeZone::utc()));
    qm::ScopedClockOverride use(clock);
    EXPECT_EQ(qm::difficultyHistoryLine(kept), u"Kept Hard on 3 March 2025: \u201cfine\u201d"_s);
    qm::api::DifficultyHistoryDto fault;
    fault.kind = u"POSSIBLE_FAULT"_s;
    fault.outcome = u"KEPT"_s;
    EXPECT_EQ(qm::difficultyHistoryLine(fault), u"The key was said to be right"_s);
    qm::api::DifficultyHistoryDto other;
    other.outcome = u"SOMETHING_NEW"_s;
    other.byName = u"Ada"_s;
    EXPECT_EQ(qm::difficultyHistoryLine(other), u"Closed by Ada"_s);
}

TEST(DifficultyEvidence, TheFooterSaysSinceWhenAndWhenLastCounted)
{
    qm::api::QuestionDifficultyDto e;
    e.label = u"MEDIUM"_s;
    const auto footerOf = [&e] {
        std::unique_ptr<QWidget> body(qm::difficultyEvidenceBody(e, u"A stem"_s, {}));
        auto* foot = body->findChild<QLabel*>(u"difficulty-footer"_s);
        return foot ? foot->text() : QString();
    };
    EXPECT_EQ(footerOf(),
              u"Counted since the question was written. Not counted yet: the count runs every night."_s);
    e.countedFrom = qm::api::Instant::fromCivil(2026, 11, 3, 10);
    e.computedAt = qm::api::Instant::fromCivil(2026, 12, 14, 2, 5);
    EXPECT_EQ(footerOf(), u"Counted since 3 November 2026, when its wording changed. Last counted 14 "
                          u"December at 02:05."_s);
}

TEST(DifficultyEvidence, TooFewAnswersShowHowFarTheCountHasCome)
{
    qm::api::QuestionDifficultyDto e;
    e.label = u"MEDIUM"_s;
    e.studentsCounted = 12;
    e.studentsRight = 5;
    std::unique_ptr<QWidget> body(qm::difficultyEvidenceBody(e, u"A stem"_s, {}));
    const QStringList texts = labelsOf(body.get());
    EXPECT_TRUE(texts.contains(u"12 of 30"_s));
    EXPECT_TRUE(texts.contains(u"Nothing is judged before 30 students. 5 of the 12 got it right so far."_s));
    EXPECT_TRUE(texts.contains(u"\u00b7 not enough answers yet"_s));
    EXPECT_TRUE(texts.contains(u"No earlier checks."_s));
    e.studentsCounted.reset();
    std::unique_ptr<QWidget> none(qm::difficultyEvidenceBody(e, u"A stem"_s, {}));
    EXPECT_TRUE(
        labelsOf(none.get())
            .contains(
                u"No student has answered it on a first try yet. Nothing is judged before 30 students."_s));
}

TEST_F(VettingSheets, TheEvidenceSheetShowsJudgedEvidenceAndItsFailure)
{
    ASSERT_TRUE(openQueue(chemArgs()));
    auto c = controller(chemArgs());
    ASSERT_TRUE(screen.waitFor(u"vet-card-chm-q-001"_s));
    ASSERT_TRUE(screen.click(u"difficulty-evidence"_s));
    ASSERT_TRUE(screen.waitFor(u"difficulty-evidence-body"_s));
    ASSERT_TRUE(screen.waitFor(u"difficulty-sittings"_s));
    EXPECT_TRUE(screen.find(u"difficulty-chosen"_s));
    EXPECT_TRUE(screen.text(u"difficulty-judged-count"_s).contains(u"right on their first try (85%)"_s));
    shots(u"evidence-judged"_s);
    screen.navigator().overlays()->dismissAll();
    screen.settle();
    // The automatic change of chm-q-003 has too few answers.
    qm::VettingQuestion third = c->questions.peek()[2];
    qm::showDifficultyEvidenceSheet(c.get(), third);
    ASSERT_TRUE(screen.waitFor(u"difficulty-too-few-count"_s));
    shots(u"evidence-too-few"_s);
    screen.navigator().overlays()->dismissAll();
    screen.settle();
    // A failure shows with Retry.
    qm::VettingQuestion plain = c->questions.peek()[20];
    screen.service().failNext("GET", "/api/v1/questions/:questionId/difficulty",
                              Failure::status(500, "BOOM", "No evidence."));
    qm::showDifficultyEvidenceSheet(c.get(), plain);
    ASSERT_TRUE(screen.waitFor(u"difficulty-evidence-error"_s));
}

TEST_F(VettingSheets, EachPanelKindAndTheReasonForm)
{
    ASSERT_TRUE(openQueue(chemArgs()));
    ASSERT_TRUE(screen.waitFor(u"difficulty-check-chk-chem-1"_s));
    auto c = controller(chemArgs());
    // The fault and the automatic change, one at a time.
    c->setLayout(qm::PlayerLayout::oneAtATime);
    ASSERT_TRUE(screen.waitFor(u"vet-single-footer"_s));
    ASSERT_TRUE(screen.click(u"difficulty-keep"_s));
    ASSERT_TRUE(screen.waitFor(u"difficulty-reason"_s));
    shots(u"panel-label-keep-form"_s);
    c->goTo(1);
    ASSERT_TRUE(screen.waitFor(u"difficulty-check-chk-chem-2"_s));
    ASSERT_TRUE(screen.waitFor(u"vet-top-wrong"_s));
    shots(u"panel-fault"_s);
    c->goTo(2);
    ASSERT_TRUE(screen.waitFor(u"difficulty-check-chk-chem-3"_s));
    ASSERT_TRUE(screen.click(u"difficulty-undo"_s));
    ASSERT_TRUE(screen.waitFor(u"difficulty-reason"_s));
    shots(u"panel-auto-undo-form"_s);
}

// --- Filed under and the point picker ---------------------------------------------------------

TEST(FiledUnder, Headings)
{
    qm::FiledPoint point;
    EXPECT_EQ(qm::filedUnderHeading(point), u"Filed under"_s);
    point.lastMove = qm::PointMove{};
    point.lastMove->movedByName = u"  "_s;
    EXPECT_EQ(qm::filedUnderHeading(point), u"Filed under, moved by another vetter"_s);
    point.lastMove->movedByName = u" Ada Obi "_s;
    EXPECT_EQ(qm::filedUnderHeading(point), u"Filed under, moved by Ada Obi"_s);
    point.lastMove->movedByYou = true;
    EXPECT_EQ(qm::filedUnderHeading(point), u"Filed under, moved by you"_s);
}

TEST_F(VettingSheets, ThePointPickerShowsOnlyTheNewestOutlineAndMovesThere)
{
    ASSERT_TRUE(openQueue(chemArgs()));
    auto c = controller(chemArgs());
    ASSERT_TRUE(screen.waitFor(u"vet-undo-point-chm-q-001-kp-chem-electrons"_s)); // a move by you offers Undo
    const qm::VettingQuestion first = c->questions.peek()[0];
    const qm::VettingQuestion tenth = c->questions.peek()[9];
    ASSERT_EQ(tenth.id, u"chm-q-010"_s);
    // The tenth question's card is the one behind its sheet.
    c->setLayout(qm::PlayerLayout::oneAtATime);
    c->goTo(9);
    ASSERT_TRUE(screen.waitFor(u"vet-filed-under-chm-q-010-kp-chem-bonds"_s));
    // The first question's outline answers late; the tenth's picker opens meanwhile.
    qm::test::FakeGate late;
    screen.service().failNext("GET", "/api/v1/vetting/questions/chm-q-001/outline", Failure::held(late));
    c->openOutline(first, first.filedUnder[0]);
    ASSERT_TRUE(late.waitForHeld());
    qm::openPointPicker(c.get(), tenth, tenth.filedUnder[0]);
    ASSERT_TRUE(screen.waitFor(u"vet-point-picker"_s));
    ASSERT_TRUE(screen.waitFor(u"vet-point-option-kp-chem-shells"_s));
    late.open();
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; }));
    EXPECT_FALSE(c->pickedPointId.peek());
    EXPECT_FALSE(screen.find(u"vet-point-move-here"_s)->isEnabled());
    EXPECT_TRUE(screen.find(u"vet-point-truncated"_s));
    shots(u"point-picker"_s);
    // A point the question is also filed under cannot be chosen; another can.
    EXPECT_FALSE(screen.find(u"vet-point-option-kp-chem-ions"_s)->isEnabled());
    ASSERT_TRUE(screen.click(u"vet-point-option-kp-chem-shells"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return c->pickedPointId.peek() == u"kp-chem-shells"_s; }));
    // The point it is filed under now cannot be picked back either: a pick there would show as
    // chosen while "Move here" still went to the earlier one.
    const QString now = u"vet-point-option-"_s + tenth.filedUnder[0].knowledgePointId;
    ASSERT_TRUE(screen.find(now));
    EXPECT_FALSE(screen.find(now)->isEnabled());
    screen.click(now);
    screen.settle();
    EXPECT_EQ(c->pickedPointId.peek(), u"kp-chem-shells"_s);
    // "Move here" from another filing place's sheet never sends this pick.
    bool refused = true;
    c->moveToPicked(first, first.filedUnder[0], [&](bool moved) { refused = !moved; });
    EXPECT_TRUE(refused);
    screen.service().route(
        "POST", "/api/v1/vetting/questions/chm-q-010/move-point", [](const FakeRequest& request) {
            const QJsonObject body = request.json.object();
            QJsonObject place{
                {"knowledgePointId", body.value("toKnowledgePointId")},
                {"courseCode", "CHM 101"},
                {"topicTitle", "Atomic structure"},
                {"subtopicTitle", "Electrons"},
                {"pointTitle", "Electron shells"},
                {"lastMove", QJsonObject{{"fromKnowledgePointId", body.value("fromKnowledgePointId")},
                                         {"fromPointTitle", "Sharing electrons"},
                                         {"movedByYou", true}}}};
            return FakeResponse::json(200, QJsonObject{{"filedUnder", QJsonArray{place}}});
        });
    ASSERT_TRUE(screen.click(u"vet-point-move-here"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find(u"vet-point-picker"_s) == nullptr; }));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/vetting/questions/chm-q-010/move-point");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json.object().value("toKnowledgePointId").toString(), u"kp-chem-shells"_s);
    EXPECT_EQ(sent[0].json.object().value("spaceId").toString(), u"space-chem-a"_s);
    EXPECT_EQ(c->questions.peek()[9].filedUnder[0].knowledgePointId, u"kp-chem-shells"_s);
}

// --- The filter bar and topic sheet -----------------------------------------------------------

TEST_F(VettingSheets, TheFilterBarCountsAndTheTopicSheet)
{
    ASSERT_TRUE(openQueue(chemArgs()));
    auto c = controller(chemArgs());
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text(u"vet-difficulty-all"_s) == u"All 132"_s; }));
    EXPECT_EQ(screen.text(u"vet-difficulty-medium"_s), u"Medium 44"_s);
    EXPECT_EQ(screen.find(u"vet-counts-hint"_s), nullptr); // a course's own queue counts only itself
    EXPECT_EQ(qm::VettingFilterBar::chipLabel(u"Medium"_s, std::nullopt), u"Medium"_s);
    EXPECT_EQ(qm::VettingFilterBar::topicLabel(u"Bonding"_s, u"Covalent bonds"_s),
              u"Topic: Bonding \u203a Covalent bonds"_s);
    ASSERT_TRUE(screen.click(u"vet-topic-chip-filter"_s));
    ASSERT_TRUE(screen.waitFor(u"vet-topic-sheet"_s));
    shots(u"topic-sheet"_s);
    ASSERT_TRUE(screen.click(u"vet-topic-mod-chem-1"_s));
    ASSERT_TRUE(screen.waitFor(u"vet-topic-all-of-mod-chem-1"_s));
    ASSERT_TRUE(screen.click(u"vet-topic-all-of-mod-chem-1"_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        return c->topicFilterId.peek() == u"mod-chem-1"_s && c->phase.peek() == qm::VettingPhase::ready;
    }));
    EXPECT_FALSE(c->subtopicFilterId.peek());
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text(u"vet-topic-chip-filter"_s) == u"Topic: Bonding"_s; }));
    ASSERT_TRUE(screen.waitFor(u"vet-clear-filters"_s));
    shots(u"filters-scrolling"_s);
    c->setLayout(qm::PlayerLayout::oneAtATime);
    ASSERT_TRUE(screen.waitFor(u"vet-single-footer"_s));
    shots(u"filters-one-at-a-time"_s);
    // The same topic again changes nothing.
    const auto before = screen.service().requestsTo("GET", "/api/v1/questions/course-vetting-queue").size();
    c->setTopic(u"mod-chem-1"_s, std::nullopt, std::nullopt, u"Bonding"_s);
    screen.settle();
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/questions/course-vetting-queue").size(), before);
}

TEST_F(VettingSheets, ADisciplinesCourseFilterPicksThroughTheSearchPicker)
{
    const QVariantMap args{{u"disciplineId"_s, u"disc-sciences"_s}, {u"title"_s, u"Vet \u00b7 Sciences"_s}};
    ASSERT_TRUE(openQueue(args));
    auto c = controller(args);
    ASSERT_TRUE(screen.waitFor(u"vet-course-chip"_s));
    EXPECT_EQ(screen.text(u"vet-course-chip"_s), u"All courses"_s);
    // All courses counts every course the filter offers: CHM 101's 132, Mechanics' and BIO 110's 9.
    const qsizetype all =
        132 +
        qsizetype(qm::test::demo::physicsWaiting(QString::fromLatin1(qm::test::demo::mechanics.id)).size()) +
        9;
    EXPECT_TRUE(screen.waitUntil([&] {
        return screen.text(u"vet-backlog"_s).startsWith(u"Showing 50 of %1 awaiting review"_s.arg(all));
    })) << screen.text(u"vet-backlog"_s).toStdString();
    ASSERT_TRUE(screen.click(u"vet-course-chip"_s));
    ASSERT_TRUE(screen.waitFor(u"id-picker-row-2"_s));
    shots(u"id-search-picker"_s);
    ASSERT_TRUE(screen.click(u"id-picker-row-0"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return c->courseFilterId.peek() == u"lib-course-chem"_s; }));
    EXPECT_EQ(c->courseFilterLabel.peek(), u"CHM 101"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text(u"vet-course-chip"_s) == u"CHM 101"_s; }));
    // The page of the chosen course, told apart from the count requests by its size.
    auto pageOfCourse = [&] {
        for (const auto& request :
             screen.service().requestsTo("GET", "/api/v1/questions/discipline-vetting-queue"))
            if (request.queryValue("size") == "50" && request.queryValue("courseId") == "lib-course-chem" &&
                request.queryValue("disciplineId") == "disc-sciences")
                return true;
        return false;
    };
    EXPECT_TRUE(screen.waitUntil(pageOfCourse));
}

// --- The admin id pickers ---------------------------------------------------------------------

struct SearchLog
{
    std::vector<QString> queries;
};

// People the fake search finds, as the server names them.
const char* const kExperts[] = {"Ada Obi",     "Bola Ade",      "Chidi Okafor", "Dami Bello",
                                "Efe Johnson", "Funke Adeyemi", "Garba Musa",   "Halima Sani"};

QCoro::Task<qm::IdPickerPage> slowSearch(std::shared_ptr<SearchLog> log, QString query)
{
    log->queries.push_back(query);
    // The first non-empty query answers last.
    const std::chrono::milliseconds wait(query == u"a"_s ? 1000 : 10);
    co_await qm::Clock::instance().sleep(wait);
    qm::IdPickerPage page;
    const int rows = query.isEmpty() ? 50 : 2;
    for (int i = 0; i < rows; ++i)
        page.items.push_back({u"%1-%2"_s.arg(query).arg(i),
                              QString::fromLatin1(kExperts[i % std::size(kExperts)]), std::nullopt});
    page.total = query.isEmpty() ? 120 : 2;
    co_return page;
}

TEST_F(VettingSheets, TheSearchPickerSearchesOnceAfterTheLastChangeAndDropsStaleAnswers)
{
    auto log = std::make_shared<SearchLog>();
    qm::IdSearchRequest request;
    request.title = u"Add a subject expert"_s;
    request.searchHint = u"Name or e-mail"_s;
    request.emptyText = u"Nobody to add."_s;
    request.noMatchText = [](const QString& q) -> QString { return u"Nobody matches \""_s + q + u"\"."_s; };
    request.search = [log](QString q) { return slowSearch(log, std::move(q)); };
    std::optional<qm::IdPickerItem> picked;
    bool closed = false;
    auto watch = [](QCoro::Task<std::optional<qm::IdPickerItem>> task, std::optional<qm::IdPickerItem>* out,
                    bool* done) -> QCoro::Task<> {
        *out = co_await std::move(task);
        *done = true;
    };
    ASSERT_TRUE(screen.open(u"/home/feed"_s));
    auto running = watch(qm::showIdSearchSheet(request), &picked, &closed);
    ASSERT_TRUE(screen.waitFor(u"id-search-sheet"_s));
    EXPECT_EQ(log->queries, (std::vector<QString>{QString()}));
    advance(10);
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text(u"id-picker-showing"_s) == u"Showing 50 of 120, type more to narrow."_s; }));
    shots(u"id-picker-showing"_s);

    auto* field = screen.find<QLineEdit>(u"id-picker-search-input"_s);
    ASSERT_TRUE(field);
    field->setText(u"a"_s);
    advance(300); // "a" goes out, and answers in 1 s
    field->setText(u"ab"_s);
    advance(299);
    EXPECT_EQ(log->queries.size(), 2u);
    field->setText(u"abc"_s);
    advance(299);
    EXPECT_EQ(log->queries.size(), 2u); // one search, 300 ms after the last change
    advance(1);
    EXPECT_EQ(log->queries, (std::vector<QString>{QString(), u"a"_s, u"abc"_s}));
    advance(10);
    ASSERT_TRUE(screen.waitFor(u"id-picker-row-1"_s));
    advance(1000); // "a" answers now, too late
    screen.settle();
    auto* row = screen.find(u"id-picker-row-0"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->property("pickerId").toString(), u"abc-0"_s);
    ASSERT_TRUE(screen.click(u"id-picker-row-1"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return closed; }));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->id, u"abc-1"_s);
}

TEST_F(VettingSheets, TheFixedListFiltersAsTheUserTypes)
{
    const char* const titles[] = {"Algebra essentials",        "WAEC Physics core", "Cell biology basics",
                                  "Statics for first years",   "Organic chemistry", "Exam-year mathematics",
                                  "Reading and comprehension", "Genetics in short", "Trigonometry refresher"};
    std::vector<qm::IdPickerItem> items;
    for (int i = 0; i < 9; ++i)
        items.push_back({u"cur-%1"_s.arg(i), QString::fromLatin1(titles[i]),
                         i == 3 ? std::optional<QString>(u"Engineering"_s) : std::nullopt});
    std::optional<QString> picked;
    bool closed = false;
    auto watch = [](QCoro::Task<std::optional<QString>> task, std::optional<QString>* out,
                    bool* done) -> QCoro::Task<> {
        *out = co_await std::move(task);
        *done = true;
    };
    ASSERT_TRUE(screen.open(u"/home/feed"_s));
    auto running =
        watch(qm::showIdPickerSheet(u"Adopt a curation"_s, items, u"None yet."_s), &picked, &closed);
    ASSERT_TRUE(screen.waitFor(u"id-picker-search"_s)); // 9 rows: a search field
    shots(u"id-fixed-picker"_s);
    screen.find<QLineEdit>(u"id-picker-search-input"_s)->setText(u" ENGIN "_s);
    screen.settle();
    EXPECT_TRUE(screen.find(u"id-picker-row-3"_s));
    EXPECT_FALSE(screen.find(u"id-picker-row-0"_s));
    screen.find<QLineEdit>(u"id-picker-search-input"_s)->setText(u"zzz"_s);
    screen.settle();
    EXPECT_EQ(screen.text(u"id-picker-message"_s), u"Nothing matches \"zzz\"."_s);
    screen.find<QLineEdit>(u"id-picker-search-input"_s)->setText(QString());
    screen.settle();
    ASSERT_TRUE(screen.click(u"id-picker-row-3"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return closed; }));
    EXPECT_EQ(picked, u"cur-3"_s);
}

QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response> libraryPage(QString)
{
    auto course = [](const char* id, const char* space, const char* title) {
        qm::api::LibraryCourseSummaryDto c;
        c.libraryCourseId = QString::fromLatin1(id);
        if (space) c.librarySpaceId = QString::fromLatin1(space);
        if (title) c.title = QString::fromLatin1(title);
        return c;
    };
    qm::api::ApiV1AdminLibraryCoursesGet200Response page;
    page.items = std::vector{course("c1", "lib-a", "Anatomy"), course("c2", "lib-a", "Physiology"),
                             course("c3", nullptr, "Loose"), course("c4", "lib-b", nullptr)};
    co_return page;
}

TEST(LibraryPickers, RowsAndCatalogs)
{
    qm::api::LibraryCourseSummaryDto course;
    EXPECT_EQ(qm::libraryCourseItem(course).label, u"Untitled"_s);
    EXPECT_FALSE(qm::libraryCourseItem(course).detail);
    course.code = u" ANA 201 "_s;
    course.description = u"  Bones  "_s;
    EXPECT_EQ(qm::libraryCourseItem(course).detail, u"ANA 201  \u00b7    Bones  "_s);
    course.disciplinePaths = std::vector<QString>{u"Medicine"_s, u"Anatomy"_s};
    EXPECT_EQ(qm::libraryCourseItem(course).detail, u"ANA 201  \u00b7  Medicine  \u00b7  Anatomy"_s);

    qm::IdPickerItem item{u"x"_s, u"Mechanics"_s, u"PHY 101"_s};
    EXPECT_TRUE(item.matches(QString()));
    EXPECT_TRUE(item.matches(u"mech"_s));
    EXPECT_TRUE(item.matches(u"phy 1"_s));
    EXPECT_FALSE(item.matches(u"mechanics phy"_s));

    std::optional<qm::IdPickerPage> catalogs;
    auto run = [](qm::IdPageSearch search, std::optional<qm::IdPickerPage>* out) -> QCoro::Task<> {
        *out = co_await search(QString());
    };
    auto searched = qm::testing::watch(run(qm::libraryCatalogSearch(libraryPage), &catalogs));
    qm::testing::spinUntil([searched] { return searched->done; });
    ASSERT_TRUE(catalogs);
    ASSERT_EQ(catalogs->items.size(), 2u);
    EXPECT_EQ(catalogs->items[0].id, u"lib-a"_s);
    EXPECT_EQ(catalogs->items[0].label, u"Anatomy"_s);
    EXPECT_EQ(catalogs->items[1].id, u"lib-b"_s);
    EXPECT_EQ(catalogs->total, 2);
}

} // namespace
