// The subjects page over the demo service: the card wording, what adding sends, the switches,
// the offered lock, the main-course change (stale previews, a refusal, both layouts), the
// references sheet, a curation created and opened, and the subject row card of a form.
#include "app/core/navigation/routes.h"
#include "app/features/programme_admin/controllers/programme_subjects_controller.h"
#include "app/features/programme_admin/programme_admin_texts.h"
#include "app/features/programme_admin/widgets/main_course_dialog.h"
#include "app/features/programme_requests/widgets/subject_row_card.h"
#include "programme_admin_rig.h"
#include "widgets/qm_button.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

#include <chrono>

using namespace std::chrono_literals;

namespace qm::test {

namespace {

QCoro::Task<bool> subjectsTestYes(bool answer) { co_return answer; }

QCoro::Task<StageSubjectRemoval> padKeep() { co_return StageSubjectRemoval::keepForStudents; }

qm::api::ProgrammeSubjectAdminDto subjectsTestSubject(const char* scope, qint64 stages)
{
    qm::api::ProgrammeSubjectAdminDto subject;
    subject.courseId = QStringLiteral("c1");
    subject.scope = QString::fromUtf8(scope);
    subject.stageCount = stages;
    return subject;
}

TEST(ProgrammeSubjectTexts, BadgesNotesAndShortNames)
{
    const auto programme = subjectsTestSubject("PROGRAMME", 3);
    EXPECT_EQ(subjectScopeBadge(programme)->tooltip,
              QStringLiteral("This programme’s own course, used by 3 of its stages."));
    EXPECT_EQ(
        subjectEditReach(programme),
        QStringLiteral("This course also sits in 2 other stage of this programme, which keeps its own title and code."));
    EXPECT_EQ(subjectScopeBadge(subjectsTestSubject("PROGRAMME", 0))->tooltip,
              QStringLiteral("This programme’s own course."));
    EXPECT_FALSE(subjectEditReach(subjectsTestSubject("STAGE", 1)).has_value());
    EXPECT_EQ(subjectScopeBadge(subjectsTestSubject("ODD", 0))->label, QStringLiteral("ODD"));
    EXPECT_FALSE(subjectScopeBadge(qm::api::ProgrammeSubjectAdminDto{}).has_value());

    qm::api::LibraryCourseReferenceDto ref;
    EXPECT_EQ(mainCourseLabel(std::nullopt), QStringLiteral("the course"));
    EXPECT_EQ(mainCourseLabel(ref), QStringLiteral("the course"));
    ref.title = QStringLiteral("Mechanics");
    ref.code = QStringLiteral("  ");
    EXPECT_EQ(mainCourseLabel(ref), QStringLiteral("Mechanics"));
    ref.code = QStringLiteral(" PHY-L201 ");
    EXPECT_EQ(mainCourseLabel(ref), QStringLiteral("PHY-L201"));

    qm::api::ProgrammeSubjectAdminDto subject;
    qm::api::LibraryCourseReferenceDto untitled;
    subject.libraryCourses = std::vector<qm::api::LibraryCourseReferenceDto>{ref, untitled};
    EXPECT_EQ(subjectReferenceLabels(subject),
              (QStringList{QStringLiteral("PHY-L201"), QStringLiteral("Untitled")}));
    EXPECT_EQ(subjectCurationLine(subject), QStringLiteral("Whole course (no curation attached)."));
    subject.curationId = QStringLiteral("cur-1");
    EXPECT_EQ(subjectCurationLine(subject), QStringLiteral("Curation · 0 entries"));
}

TEST(ProgrammeSubjectForm, RowReferencesMoveAndClear)
{
    SubjectFormRow row;
    row.addExtraReference(QStringLiteral("lib-a"), QStringLiteral("A"));
    EXPECT_TRUE(row.extraReferences.peek().empty());
    row.pickLibraryCourse(QStringLiteral("lib-a"), QStringLiteral("A 101"));
    EXPECT_EQ(row.title(), QStringLiteral("A 101"));
    row.addExtraReference(QStringLiteral("lib-b"), QStringLiteral("B"));
    row.addExtraReference(QStringLiteral("lib-b"), QStringLiteral("B"));
    row.addExtraReference(QStringLiteral("lib-a"), QStringLiteral("A"));
    EXPECT_EQ(row.libraryCourseIds(),
              (std::vector<QString>{QStringLiteral("lib-a"), QStringLiteral("lib-b")}));
    row.titleText.set(QStringLiteral("Typed"));
    row.pickLibraryCourse(QStringLiteral("lib-b"), QStringLiteral("B 202"));
    EXPECT_EQ(row.title(), QStringLiteral("Typed"));
    EXPECT_TRUE(row.extraReferences.peek().empty());
    row.addExtraReference(QStringLiteral("lib-c"), QStringLiteral("C"));
    row.removeExtraReference(5);
    EXPECT_EQ(row.extraReferences.peek().size(), 1u);
    row.clearLibraryCourse();
    EXPECT_TRUE(row.libraryCourseIds().empty());
    EXPECT_FALSE(row.referencesLibrary());
}

} // namespace

class ProgrammeSubjects : public ProgrammeAdminScreens
{
protected:
    std::shared_ptr<ProgrammeSubjectsController>
    controllerFor(const QString& programmeId, std::optional<QString> stageId,
                  std::function<void(ProgrammeSubjectsController::Deps&)> tune = {})
    {
        ProgrammeSubjectsController::Inputs inputs;
        inputs.programmeId = programmeId;
        inputs.stageId = stageId;
        inputs.multiReference = true;
        inputs.removeStudentsEnabled = true;
        inputs.mainCourseEnabled = true;
        auto deps = ProgrammeSubjectsController::Deps::fromRegistry(&screen.registry(), &screen.navigator());
        deps.success = [this](const QString& text) { successes.push_back(text); };
        deps.failure = [this](const QString& text) { failures.push_back(text); };
        if (tune) tune(deps);
        auto c = std::make_shared<ProgrammeSubjectsController>(inputs, deps);
        c->onInit();
        EXPECT_TRUE(screen.waitUntil([&] { return !c->loading.peek(); }));
        return c;
    }
    qm::api::ProgrammeSubjectAdminDto subjectOf(const std::shared_ptr<ProgrammeSubjectsController>& c,
                                                const QString& id)
    {
        for (const auto& s : c->subjects.peek())
            if (s.courseId == id) return s;
        ADD_FAILURE() << "no subject " << id.toStdString();
        return {};
    }
    bool idle(const std::shared_ptr<ProgrammeSubjectsController>& c)
    {
        return screen.waitUntil([&] { return !c->busy.peek() && !c->loading.peek(); });
    }
    std::vector<QString> successes;
    std::vector<QString> failures;
};

TEST_F(ProgrammeSubjects, AddingSendsOneReferenceAloneAndSeveralInOrder)
{
    int asked = 0;
    bool answer = true;
    auto c = controllerFor(QStringLiteral("prog-jamb"), std::nullopt,
                                          [&](ProgrammeSubjectsController::Deps& deps) {
                                              deps.confirmProgrammeSubject = [&](QString title) {
                                                  ++asked;
                                                  EXPECT_EQ(title, QStringLiteral("Further Mathematics"));
                                                  return subjectsTestYes(answer);
                                              };
                                          });
    const std::string path = "/api/v1/admin/programmes/:programmeId/subjects";
    AddSubjectInput one{QStringLiteral(" Further Mathematics "),
        QStringLiteral("  "), QStringLiteral("lib-mech"), {QStringLiteral("lib-mech")}, true, false};
    c->addSubject(one);
    auto sentOne = screen.service().waitForRequestTo("POST", path);
    ASSERT_TRUE(sentOne);
    EXPECT_EQ(sentOne->json.object(), (QJsonObject{{"title", "Further Mathematics"},
                                                   {"libraryCourseId", "lib-mech"},
                                                   {"compulsory", true},
                                                   {"waivable", false}}));
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(successes.back(),
              QStringLiteral("Subject added, pointing at the library course. You can now curate it."));

    AddSubjectInput three{QStringLiteral("Further Mathematics"),
        QStringLiteral("FMT"),
                       QStringLiteral("lib-waves"),
                                      {QStringLiteral("lib-waves"),
                                                      QStringLiteral("lib-mech"), QStringLiteral("lib-lit")},
                                                      false, false};
    c->addSubject(three);
    auto sentThree = screen.service().waitForRequestTo("POST", path, 2);
    ASSERT_TRUE(sentThree);
    EXPECT_EQ(sentThree->json.object().value("libraryCourseId").toString(), QStringLiteral("lib-waves"));
    EXPECT_EQ(sentThree->json.object().value("libraryCourseIds").toArray(),
              (QJsonArray{"lib-waves", "lib-mech", "lib-lit"}));
    EXPECT_EQ(sentThree->json.object().value("code").toString(), QStringLiteral("FMT"));
    ASSERT_TRUE(idle(c));

    // No reference sends neither; "Cancel" on the programme question sends nothing.
    AddSubjectInput none{QStringLiteral("Further Mathematics"), std::nullopt, std::nullopt, {}, false, false};
    c->addSubject(none);
    auto sentNone = screen.service().waitForRequestTo("POST", path, 3);
    ASSERT_TRUE(sentNone);
    EXPECT_FALSE(sentNone->json.object().contains("libraryCourseId"));
    EXPECT_FALSE(sentNone->json.object().contains("libraryCourseIds"));
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(successes.back(),
              QStringLiteral("Subject added. It mints its own course, so it cannot be curated — "
                                               "reference a library course if you need to narrow it to chosen "
                                               "topics."));
    answer = false;
    c->addSubject(none);
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(sent("POST", path).size(), 3u);
}

TEST_F(ProgrammeSubjects, AnOfferedProgrammeRemovesNothingAndAStageAsksFirst)
{
    auto exam = controllerFor(QStringLiteral("prog-jamb"), std::nullopt);
    ASSERT_TRUE(exam->offered.peek());
    exam->removeSubject(subjectOf(exam, QStringLiteral("jamb-bio")));
    EXPECT_FALSE(exam->busy.peek());
    EXPECT_TRUE(sent("DELETE", "/api/v1/admin/programmes/:programmeId/subjects/:courseId").empty());

    std::optional<qint64> counted;
    auto stage = controllerFor(QStringLiteral("prog-bsc-chem"), QStringLiteral("stage-100-1"), [&](ProgrammeSubjectsController::Deps& deps) {
            deps.confirmStageSubject = [&](QString, std::optional<qint64> students, qint64) {
                counted = students;
                return padKeep();
            };
        });
    EXPECT_EQ(stage->stageTitle.peek(), QStringLiteral("100 Level Semester 1"));
    stage->removeSubject(subjectOf(stage, QStringLiteral("lib-mech")));
    auto removed = screen.service().waitForRequestTo(
        "DELETE", "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->queryValue("students"), "KEEP");
    EXPECT_EQ(counted, 2);
    ASSERT_TRUE(idle(stage));

    auto nowhere = controllerFor(QStringLiteral("prog-bsc-chem"), QStringLiteral("stage-none"));
    EXPECT_FALSE(nowhere->error.peek().has_value());
    EXPECT_FALSE(nowhere->stageTitle.peek().has_value());
    EXPECT_TRUE(nowhere->subjects.peek().empty());
}

TEST_F(ProgrammeSubjects, ThreeStaleAnswersShowTheQuestionFourTimes)
{
    std::vector<bool> staleFlags;
    auto c = controllerFor(QStringLiteral("prog-bsc-chem"), QStringLiteral("stage-100-1"), [&](ProgrammeSubjectsController::Deps& deps) {
            deps.confirmMainCourseChange = [&](qm::api::MainCourseChangePreviewDto, bool keepOld,
                                               QString stageLabel, bool stale) {
                EXPECT_TRUE(keepOld);
                EXPECT_EQ(stageLabel, QStringLiteral("100 Level Semester 1"));
                staleFlags.push_back(stale);
                return subjectsTestYes(true);
            };
        });
    const std::string patch = "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId";
    screen.service().failNext("PATCH", patch,
                              Failure::status(409, "MAIN_COURSE_PREVIEW_STALE", "The classes changed."), 3);
    c->setReferences(subjectOf(c, QStringLiteral("lib-mech")),
                               {QStringLiteral("lib-waves"), QStringLiteral("lib-mech")});
    ASSERT_TRUE(screen.waitUntil([&] { return !c->busy.peek() && staleFlags.size() >= 4; }));
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(staleFlags, (std::vector<bool>{false, true, true, true}));
    const auto saves = sent("PATCH", patch);
    ASSERT_EQ(saves.size(), 4u);
    EXPECT_EQ(saves.back().json.object().value("libraryCourseIds").toArray(),
              (QJsonArray{"lib-waves", "lib-mech"}));
    EXPECT_TRUE(saves.back().json.object().contains("mainCourseChangeToken"));
    EXPECT_EQ(saves.back().json.object().size(), 2);
    EXPECT_EQ(successes.back(), QStringLiteral("PHY-L202 is now the main course."));

    // The first reference unchanged never previews; the switch off refuses a new first course.
    screen.service().clearRequests();
    c->setReferences(subjectOf(c, QStringLiteral("lib-waves")), {QStringLiteral("lib-waves")});
    ASSERT_TRUE(idle(c));
    EXPECT_TRUE(
        sent("GET",
             "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId/main-course-change")
            .empty());
    EXPECT_EQ(successes.back(), QStringLiteral("References saved."));
    c->setReferences(subjectOf(c, QStringLiteral("lib-waves")), {});
    EXPECT_EQ(failures.back(), QStringLiteral("A subject keeps at least one library course."));
}

TEST_F(ProgrammeSubjects, TheExamPageShowsItsLockAndSendsWaivableOffWithCompulsory)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeSubjectsPath(QStringLiteral("prog-jamb"))));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("subject-card-jamb-mth")));
    EXPECT_TRUE(screen.find(QStringLiteral("subjects-offered")));
    EXPECT_TRUE(screen.find(QStringLiteral("subject-lock-jamb-mth")));
    EXPECT_FALSE(screen.find(QStringLiteral("subject-remove-jamb-mth")));
    EXPECT_EQ(textOf(QStringLiteral("subject-references-lib-mech")),
                     QStringLiteral("References: PHY-L201, PHY-L202"));
    EXPECT_EQ(textOf(QStringLiteral("subject-curation-lib-mech")),
                     QStringLiteral("Physics SS2 mechanics · 4 entries"));
    EXPECT_TRUE(screen.find(QStringLiteral("subjects-curators")));
    shots(QStringLiteral("subjects-exam"));
    ASSERT_TRUE(clickShown(QStringLiteral("subject-compulsory-jamb-mth")));
    auto patched = screen.service().waitForRequestTo(
        "PATCH", "/api/v1/admin/programmes/:programmeId/subjects/:courseId");
    ASSERT_TRUE(patched);
    EXPECT_EQ(patched->json.object(), (QJsonObject{{"compulsory", false}, {"waivable", false}}));
}

TEST_F(ProgrammeSubjects, TheMainCourseQuestionWithStudentsThenSaves)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeSubjectsPath(QStringLiteral("prog-jamb"))));
    ASSERT_TRUE(clickShown(QStringLiteral("subject-references-edit-lib-mech")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("references-sheet")));
    EXPECT_TRUE(screen.find(QStringLiteral("references-main")));
    shots(QStringLiteral("references-sheet"));
    ASSERT_TRUE(screen.click(QStringLiteral("references-down-0")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("references-was-main")));
    EXPECT_TRUE(screen.find(QStringLiteral("references-change-note")));
    EXPECT_EQ(screen.find<QMButton>(QStringLiteral("references-save"))->label(),
                                    QStringLiteral("Review change"));
    shots(QStringLiteral("references-sheet-moved"));
    ASSERT_TRUE(screen.click(QStringLiteral("references-save")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("main-course-students")));
    EXPECT_TRUE(screen.find(QStringLiteral("main-course-classes")));
    shots(QStringLiteral("main-course-students"));
    ASSERT_TRUE(screen.click(QStringLiteral("main-course-confirm")));
    // The demo answers the first save as stale: the question comes back with the caution note.
    ASSERT_TRUE(screen.waitFor(QStringLiteral("main-course-stale")));
    shots(QStringLiteral("main-course-stale"));
    ASSERT_TRUE(screen.click(QStringLiteral("main-course-confirm")));
    EXPECT_TRUE(waitForNotice(QStringLiteral("PHY-L202 is now the main course.")));
    EXPECT_EQ(sent("PATCH", "/api/v1/admin/programmes/:programmeId/subjects/:courseId").size(), 2u);
}

TEST_F(ProgrammeSubjects, ARefusalOffersOnlyClose)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeSubjectsPath(QStringLiteral("prog-jamb"))));
    ASSERT_TRUE(clickShown(QStringLiteral("subject-references-edit-lib-orgchem")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("references-up-1")));
    ASSERT_TRUE(screen.click(QStringLiteral("references-up-1")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("references-change-note")));
    ASSERT_TRUE(screen.click(QStringLiteral("references-save")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("main-course-refusal")));
    EXPECT_TRUE(screen.find(QStringLiteral("main-course-close")));
    EXPECT_FALSE(screen.find(QStringLiteral("main-course-confirm")));
    EXPECT_FALSE(screen.find(QStringLiteral("main-course-cancel")));
    shots(QStringLiteral("main-course-refused"));
    ASSERT_TRUE(screen.click(QStringLiteral("main-course-close")));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(QStringLiteral("main-course-dialog")); }));
    EXPECT_TRUE(sent("PATCH", "/api/v1/admin/programmes/:programmeId/subjects/:courseId").empty());
}

TEST_F(ProgrammeSubjects, TheStagePageAndItsNobodyEnrolledChange)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeStageSubjectsPath(
        QStringLiteral("prog-bsc-chem"), QStringLiteral("stage-100-1"))));
    ASSERT_TRUE(screen.waitUntil([&] {
        return textOf(QStringLiteral("subjects-stage-title")) == QStringLiteral("100 Level Semester 1");
    }));
    EXPECT_EQ(textOf(QStringLiteral("subjects-programme-title")), QStringLiteral("B.Sc Chemistry"));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("subject-card-bsc-chm-101")));
    shots(QStringLiteral("subjects-stage"));
    ASSERT_TRUE(clickShown(QStringLiteral("subject-references-edit-lib-mech")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("references-down-0")));
    ASSERT_TRUE(screen.click(QStringLiteral("references-down-0")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("references-change-note")));
    ASSERT_TRUE(screen.click(QStringLiteral("references-save")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("main-course-nobody")));
    shots(QStringLiteral("main-course-nobody"));
    ASSERT_TRUE(screen.click(QStringLiteral("main-course-cancel")));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(QStringLiteral("main-course-dialog")); }));
    EXPECT_TRUE(
        sent("PATCH", "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId").empty());
}

TEST_F(ProgrammeSubjects, CreatingACurationAttachesItAndOpensTheEditor)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeSubjectsPath(QStringLiteral("prog-jamb"))));
    ASSERT_TRUE(clickShown(QStringLiteral("subject-create-curation-lib-orgchem")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("curation-name")));
    EXPECT_EQ(screen.find<QLineEdit>(QStringLiteral("curation-name"))->text(), QStringLiteral("Chemistry"));
    ASSERT_TRUE(screen.type(QStringLiteral("curation-name"), QStringLiteral(" for JAMB")));
    ASSERT_TRUE(screen.click(QStringLiteral("curation-listed")));
    ASSERT_TRUE(screen.click(QStringLiteral("curation-name-confirm")));
    auto created = screen.service().waitForRequestTo("POST", "/api/v1/curations");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->json.object().value("ownerSpaceId").toString(), QStringLiteral("space-jamb-catalog"));
    EXPECT_EQ(created->json.object().value("libraryCourseId").toString(), QStringLiteral("lib-orgchem"));
    EXPECT_EQ(created->json.object().value("visibility").toString(), QStringLiteral("LISTED"));
    EXPECT_EQ(created->json.object().value("name").toString(), QStringLiteral("Chemistry for JAMB"));
    ASSERT_TRUE(screen.service().waitForRequestTo(
        "PUT", "/api/v1/admin/programmes/:programmeId/subjects/:courseId/curation"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath().startsWith(QStringLiteral("/home/admin/curation/"));
    }));
}

TEST_F(ProgrammeSubjects, AStageAdoptsAListedCurationAsItsOwnCopy)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeStageSubjectsPath(
        QStringLiteral("prog-bsc-chem"), QStringLiteral("stage-100-1"))));
    ASSERT_TRUE(clickShown(QStringLiteral("subject-adopt-lib-mech")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("id-picker-row-0")));
    ASSERT_TRUE(screen.click(QStringLiteral("id-picker-row-0")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("curation-name-sheet")));
    EXPECT_EQ(screen.find<QLineEdit>(QStringLiteral("curation-name"))->text(), QStringLiteral("Physics"));
    ASSERT_TRUE(screen.click(QStringLiteral("curation-name-confirm")));
    auto adopted = screen.service().waitForRequestTo("POST", "/api/v1/curations/:curationId/adopt");
    ASSERT_TRUE(adopted);
    EXPECT_EQ(adopted->pathParam("curationId"), "cur-kings-mech");
    EXPECT_EQ(adopted->json.object(),
              (QJsonObject{{"ownerSpaceId", "space-bsc-chem-catalog"}, {"name", "Physics"}}));
    auto attached = screen.service().waitForRequestTo(
        "PUT", "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId/curation");
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->pathParam("stageId"), "stage-100-1");
    EXPECT_TRUE(waitForNotice(QStringLiteral("Curation adopted and attached.")));
}

TEST_F(ProgrammeSubjects, AttachingWithNothingOwnedSaysSoAndEditingClearsTheCode)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeSubjectsPath(QStringLiteral("prog-jamb"))));
    ASSERT_TRUE(clickShown(QStringLiteral("subject-attach-jamb-bio")));
    ASSERT_TRUE(screen.waitUntil([&] {
        return textOf(QStringLiteral("id-picker-message")) ==
                      QStringLiteral("No curations owned by this programme yet — create one instead.");
    }));
    ASSERT_TRUE(screen.press(QStringLiteral("id-picker-title"), Qt::Key_Escape));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(QStringLiteral("id-picker-sheet")); }));

    ASSERT_TRUE(clickShown(QStringLiteral("subject-edit-jamb-bio")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("subject-sheet-code")));
    EXPECT_EQ(textOf(QStringLiteral("subject-sheet-heading")), QStringLiteral("Edit subject/course"));
    EXPECT_FALSE(screen.find(QStringLiteral("subject-sheet-compulsory")));
    screen.find<QLineEdit>(QStringLiteral("subject-sheet-code"))->clear();
    ASSERT_TRUE(screen.press(QStringLiteral("subject-sheet-title"), Qt::Key_Return));
    auto patched = screen.service().waitForRequestTo(
        "PATCH", "/api/v1/admin/programmes/:programmeId/subjects/:courseId");
    ASSERT_TRUE(patched);
    EXPECT_EQ(patched->json.object(), (QJsonObject{{"title", "Biology"}, {"code", ""}}));
    EXPECT_TRUE(waitForNotice(QStringLiteral("Saved.")));
}

TEST_F(ProgrammeSubjects, TheAddSheetSaysANewSubjectMintsItsOwnCourseWhileNothingIsReferenced)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeSubjectsPath(QStringLiteral("prog-jamb"))));
    ASSERT_TRUE(clickShown(QStringLiteral("subjects-add")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("subject-sheet-reference-line")));
    EXPECT_EQ(textOf(QStringLiteral("subject-sheet-heading")), QStringLiteral("Add subject/course"));
    EXPECT_EQ(textOf(QStringLiteral("subject-sheet-reference-line")),
                     QStringLiteral("New subject — mints its own course"));
    shots(QStringLiteral("subject-add-sheet"));
    ASSERT_TRUE(screen.click(QStringLiteral("subject-sheet-pick")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("id-picker-row-0")));
    ASSERT_TRUE(screen.click(QStringLiteral("id-picker-row-0")));
    // With several references allowed, the picked course is listed as the subject's own; taking
    // it away again brings the line back.
    ASSERT_TRUE(screen.waitFor(QStringLiteral("subject-sheet-ref-0")));
    ASSERT_TRUE(
        screen.waitUntil([&] { return !screen.find(QStringLiteral("subject-sheet-reference-line")); }));
    EXPECT_TRUE(textOf(
        QStringLiteral("subject-sheet-ref-0")).endsWith(QStringLiteral(" (the subject's own course)")));
    ASSERT_TRUE(screen.click(QStringLiteral("subject-sheet-ref-remove-0")));
    ASSERT_TRUE(screen.waitUntil([&] {
        return textOf(QStringLiteral("subject-sheet-reference-line")) ==
                      QStringLiteral("New subject — mints its own course");
    }));
}

TEST_F(ProgrammeSubjects, TheStageEditSheetNamesTheOtherStage)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeStageSubjectsPath(
        QStringLiteral("prog-bsc-chem"), QStringLiteral("stage-100-1"))));
    ASSERT_TRUE(clickShown(QStringLiteral("subject-edit-bsc-mth")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("subject-sheet-note")));
    EXPECT_EQ(textOf(
        QStringLiteral("subject-sheet-note")),
        QStringLiteral("This course also sits in 1 other stage of this programme, which keeps its own title and code."));
    shots(QStringLiteral("subject-edit-sheet"));
}

class ProgrammeSubjectsAsStaff : public ProgrammeSubjects
{
protected:
    QStringList globalRoles() const override { return {QStringLiteral("CURATOR")}; }
};

TEST_F(ProgrammeSubjectsAsStaff, SeeNoAddEditOrReferenceActions)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeSubjectsPath(QStringLiteral("prog-jamb"))));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("subject-card-lib-mech")));
    EXPECT_FALSE(screen.find(QStringLiteral("subjects-add")));
    EXPECT_FALSE(screen.find(QStringLiteral("subject-edit-lib-mech")));
    EXPECT_FALSE(screen.find(QStringLiteral("subject-references-edit-lib-mech")));
    EXPECT_FALSE(screen.find(QStringLiteral("subjects-curators")));
    EXPECT_TRUE(screen.find(QStringLiteral("subject-exam-format-lib-mech")));
    EXPECT_TRUE(screen.find(QStringLiteral("subject-compulsory-lib-mech")));
}

TEST_F(ProgrammeSubjects, TheSubjectRowCardFollowsItsRow)
{
    auto row = std::make_shared<SubjectFormRow>();
    int picks = 0;
    auto* card = new SubjectRowCard(
        row, QStringLiteral("subject-row"), {}, [&] { ++picks; }, [] {});
    card->resize(520, 400);
    card->show();
    screen.settle();
    auto* addReference = card->findChild<QWidget*>(QStringLiteral("subject-row-add-reference"));
    auto* waivable = card->findChild<QWidget*>(QStringLiteral("subject-row-waivable"));
    auto* remove = card->findChild<QWidget*>(QStringLiteral("subject-row-remove"));
    ASSERT_TRUE(addReference && waivable && remove);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(addReference->isVisibleTo(card));
    EXPECT_FALSE(waivable->isVisibleTo(card));
    row->compulsory.set(true);
    row->waivable.set(true);
    row->pickLibraryCourse(QStringLiteral("lib-mech"), QStringLiteral("PHY-L201"));
    row->addExtraReference(QStringLiteral("lib-waves"), QStringLiteral("PHY-L202"));
    ASSERT_TRUE(
        screen.waitUntil([&] { return addReference->isVisibleTo(card) && waivable->isVisibleTo(card); }));
    auto* line = card->findChild<QLabel*>(QStringLiteral("subject-row-reference"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), QStringLiteral("References library course: PHY-L201"));
    EXPECT_EQ(card->findChild<QLineEdit*>(QStringLiteral("subject-row-title"))->text(),
                                          QStringLiteral("PHY-L201"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return card->findChild<QWidget*>(QStringLiteral("subject-row-extra-remove-0")) != nullptr; }));
    row->compulsory.set(false);
    ASSERT_TRUE(screen.waitUntil([&] { return !waivable->isVisibleTo(card); }));
    EXPECT_TRUE(row->waivable.peek());
    row->clearLibraryCourse();
    ASSERT_TRUE(screen.waitUntil([&] { return !addReference->isVisibleTo(card); }));
    EXPECT_EQ(line->text(), QStringLiteral("New subject — mints its own course"));
    delete card;
}

} // namespace qm::test
