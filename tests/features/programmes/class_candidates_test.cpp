// A class's candidates over the demo: which subject chips are locked and why, the count line,
// adding and dropping a subject (the notice comes after the reload), one change per candidate
// while others stay free, a refused change, a subject without a title, an empty class and a
// failed load with "Retry".
#include "app/core/navigation/routes.h"
#include "app/features/programmes/bindings/programme_bindings.h"
#include "app/features/programmes/candidates/class_candidates_controller.h"
#include "app/features/programmes/candidates/class_candidates_view.h"
#include "institutions_rig.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_empty_state.h"

namespace {

using namespace qm;
using namespace qm::test;
using namespace Qt::StringLiterals;

constexpr const char* kSubjectPath =
    "/api/v1/class-offerings/:spaceId/candidates/:studentId/subjects/:courseId";
constexpr const char* kListPath = "/api/v1/class-offerings/:spaceId/candidates";

class ClassCandidatesScreen : public InstitutionsScreen
{
protected:
    void SetUp() override
    {
        InstitutionsScreen::SetUp();
        routes({institutionsPage<ClassCandidatesBinding, ClassCandidatesView>(Routes::classCandidates)});
    }
    std::shared_ptr<ClassCandidatesController> controller()
    {
        return screen.registry().findOrNull<ClassCandidatesController>();
    }
    bool openCandidates(const QString& spaceId = u"space-acc-1"_s)
    {
        return screen.open(Routes::classCandidatesPath(spaceId)) && settled();
    }
    bool settled()
    {
        if (!screen.waitUntil([&] {
                auto c = controller();
                return c && !c->loading.peek() && c->pending.peek().isEmpty();
            }))
            return false;
        screen.settle();
        return true;
    }
    QMChoiceChip* chip(const char* userId, const char* courseId)
    {
        QWidget* card = screen.find(u"candidate-"_s + QLatin1String(userId));
        return card ? card->findChild<QMChoiceChip*>(u"subject-"_s + QLatin1String(courseId)) : nullptr;
    }
    QString cardText(const char* userId, const char* part)
    {
        QWidget* card = screen.find(u"candidate-"_s + QLatin1String(userId));
        auto* label = card ? card->findChild<QLabel*>(QLatin1String(part)) : nullptr;
        return label ? label->text() : QString();
    }
};

TEST_F(ClassCandidatesScreen, LockedSubjectsStayAndTheRestCanChange)
{
    ASSERT_TRUE(openCandidates());
    struct Case
    {
        const char* course;
        bool selected, reacts;
        QString tooltip;
    };
    const std::vector<Case> cases{
        {"course-fin-acc", true, false, u"Financial Accounting is compulsory for this programme"_s},
        {"course-cost", true, true, QString()}, // optional
        {"course-tax", false, true, QString()}, // compulsory, may be waived, not taken: it can be added
        {"course-law", true, true, QString()},
    };
    for (const Case& c : cases) {
        QMChoiceChip* subject = chip("cand-ada", c.course);
        ASSERT_TRUE(subject) << c.course;
        EXPECT_EQ(subject->selected(), c.selected) << c.course;
        EXPECT_EQ(subject->isEnabled(), c.reacts) << c.course;
        EXPECT_EQ(subject->toolTip(), c.tooltip) << c.course;
    }
    EXPECT_EQ(cardText("cand-ada", "candidate-count"), u"3 of 5 subjects"_s);
    EXPECT_EQ(cardText("cand-ada", "candidate-email"), u"ada@northgate.test"_s);
    // Every candidate holds the compulsory subject, locked on each card.
    for (const char* candidate : {"cand-ada", "cand-bola", "cand-chidi"}) {
        ASSERT_TRUE(chip(candidate, "course-fin-acc")) << candidate;
        EXPECT_TRUE(chip(candidate, "course-fin-acc")->selected()) << candidate;
        EXPECT_FALSE(chip(candidate, "course-fin-acc")->isEnabled()) << candidate;
    }
    EXPECT_EQ(cardText("cand-chidi", "candidate-count"), u"2 of 5 subjects"_s);
    shots(u"candidates"_s);

    // A locked subject is never sent, even when asked directly.
    const auto ada = controller()->candidates.peek()[0];
    controller()->launch(controller()->toggle(ada, ada.subjects->at(0)));
    screen.settle();
    EXPECT_EQ(requestsTo("DELETE", kSubjectPath), 0u);
}

TEST_F(ClassCandidatesScreen, AChangeReloadsThenSaysWhatHappened)
{
    ASSERT_TRUE(openCandidates());
    QTest::mouseClick(chip("cand-ada", "course-cost"), Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Removed Cost Accounting."_s; }));
    // The list was already fresh when the notice came.
    EXPECT_FALSE(chip("cand-ada", "course-cost")->selected());
    EXPECT_EQ(cardText("cand-ada", "candidate-count"), u"2 of 5 subjects"_s);
    ASSERT_TRUE(settled());

    QTest::mouseClick(chip("cand-ada", "course-tax"), Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil(
        [&] { return noticeText() == u"Added Taxation. They will see its study plan within the hour."_s; }));
    const auto sent = screen.service().requestsTo("PUT", kSubjectPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].pathParam("studentId"), "cand-ada");
    EXPECT_EQ(sent[0].pathParam("courseId"), "course-tax");
}

TEST_F(ClassCandidatesScreen, ASubjectWithoutATitleReadsUntitledAndIsAddedAsThatSubject)
{
    ASSERT_TRUE(openCandidates(u"space-acc-plain"_s));
    // A candidate whose answer holds no subjects says so, with no chips.
    EXPECT_EQ(cardText("cand-none", "candidate-count"), u"No subjects yet"_s);
    QWidget* none = screen.find(u"candidate-cand-none"_s);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->findChildren<QMChoiceChip*>().isEmpty());
    // A compulsory subject that may not be waived is locked only once taken: until then it is
    // there to add.
    QMChoiceChip* ethics = chip("cand-plain", "course-ethics");
    ASSERT_TRUE(ethics);
    EXPECT_FALSE(ethics->selected());
    EXPECT_TRUE(ethics->isEnabled());
    EXPECT_TRUE(ethics->toolTip().isEmpty());
    QMChoiceChip* untitled = chip("cand-plain", "course-untitled");
    ASSERT_TRUE(untitled);
    EXPECT_EQ(untitled->label(), u"Untitled"_s);
    QTest::mouseClick(untitled, Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] {
        return noticeText() == u"Added that subject. They will see its study plan within the hour."_s;
    }));
}

TEST_F(ClassCandidatesScreen, OneChangePerCandidateAndARefusalKeepsTheChip)
{
    ASSERT_TRUE(openCandidates());
    qm::test::FakeGate answer;
    screen.service().failNext("PUT", kSubjectPath, Failure::held(answer));
    QTest::mouseClick(chip("cand-ada", "course-tax"), Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find(u"candidate-busy"_s) != nullptr; }));
    // Ada's chips wait; Bola's do not.
    EXPECT_FALSE(chip("cand-ada", "course-law")->isEnabled());
    EXPECT_TRUE(chip("cand-bola", "course-tax")->isEnabled());
    shots(u"candidates-busy"_s);
    controller()->launch(controller()->toggle(controller()->candidates.peek()[0],
                                              controller()->candidates.peek()[0].subjects->at(3)));
    answer.open();
    ASSERT_TRUE(settled());
    EXPECT_EQ(requestsTo("PUT", kSubjectPath), 1u);
    EXPECT_EQ(requestsTo("DELETE", kSubjectPath), 0u);

    const std::size_t loads = requestsTo("GET", kListPath);
    QTest::mouseClick(chip("cand-ada", "course-refused"), Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Auditing has no places left."_s; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(requestsTo("GET", kListPath), loads);
    EXPECT_FALSE(chip("cand-ada", "course-refused")->selected());
    EXPECT_FALSE(screen.find(u"candidate-busy"_s));
}

TEST_F(ClassCandidatesScreen, EmptyClassAndFailedLoad)
{
    ASSERT_TRUE(openCandidates(u"space-empty"_s));
    EXPECT_TRUE(screen.find(u"candidates-empty"_s));
    shots(u"candidates-empty"_s);

    screen.service().failNext("GET", kListPath, Failure::status(500, "BOOM", "Candidates are resting."));
    controller()->reload();
    ASSERT_TRUE(settled());
    auto* failed = screen.find<QMEmptyState>(u"candidates-error"_s);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->messageLabel()->text(), u"Candidates are resting."_s);
    EXPECT_FALSE(screen.find(u"candidates-empty"_s));
    shots(u"candidates-error"_s);
    QTest::mouseClick(failed->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(screen.find(u"candidates-empty"_s));
}

} // namespace
