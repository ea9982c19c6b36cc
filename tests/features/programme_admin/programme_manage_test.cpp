// Programme management over the demo service: the wording tables, the details rules, numbered
// loads, the writes that refuse a second start, the licence fields, the stage-subject question,
// the stages card with its class dialogs, the platform class and deletion.
#include "app/core/navigation/routes.h"
#include "app/features/programme_admin/controllers/programme_manage_controller.h"
#include "app/features/programme_admin/models/programme_subject_form.h"
#include "app/features/programme_admin/programme_admin_texts.h"
#include "app/features/programme_admin/widgets/stage_confirmations.h"
#include "programme_admin_rig.h"
#include "widgets/qm_button.h"
#include "widgets/qm_dropdown.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

#include <chrono>

using namespace std::chrono_literals;

namespace qm::test {

namespace {

QCoro::Task<StageSubjectRemoval> padAnswer(StageSubjectRemoval answer) { co_return answer; }

struct PadBannerCase
{
    bool visible, owned, offered, licence, cohort;
    const char* text;
};

TEST(ProgrammeAdminTexts, TheVisibilityBannerHasEightRows)
{
    const PadBannerCase cases[] = {
        {true, true, true, true, false, "Live — students can join it now."},
        {true, false, true, true, true, "Live — visible to students now."},
        {false, true, true, false, false,
         "Students can find this and ask for a class, but cannot join yet: this programme has no active "
         "content "
         "licence. Grant one below."},
        {false, true, false, true, false,
         "Students can find this and ask for a class, but cannot join yet: no class has been published. "
         "Publish one "
         "from a stage below."},
        {false, true, false, false, false,
         "Students can find this in your school's tree and ask for a class, but cannot join yet: no class "
         "has been "
         "published and no content licence has been granted. Both steps below are still outstanding."},
        {false, false, true, false, true,
         "Not visible yet: the cohort is published, but this programme has no active content licence. Grant "
         "one "
         "below."},
        {false, false, true, true, false, "Not visible yet: the platform cohort has not been published."},
        {false, false, false, false, false,
         "Not visible yet: the platform cohort has not been published, and no content licence has been "
         "granted. Both "
         "steps below are still outstanding."},
    };
    for (const auto& c : cases) {
        ProgrammeAdminStatus status;
        status.visibleToStudents = c.visible;
        status.ownedByInstitution = c.owned;
        status.offered = c.offered;
        status.licenceActive = c.licence;
        status.cohortPublished = c.cohort;
        EXPECT_EQ(visibilityBannerText(status), QString::fromUtf8(c.text));
    }
}

TEST(ProgrammeAdminTexts, CountsStageRowsAndClassStates)
{
    EXPECT_EQ(enrolledStudentsLine(QStringLiteral("Physics"), 1, 1),
                                   QStringLiteral("Physics has 1 enrolled student in 1 class."));
    EXPECT_EQ(enrolledStudentsLine(QStringLiteral("Physics"), 2, 3),
                                   QStringLiteral("Physics has 2 enrolled students in 3 classes."));
    EXPECT_EQ(subjectDisplayName(QStringLiteral("   ")), QStringLiteral("this subject"));
    EXPECT_EQ(subjectDisplayName(std::nullopt), QStringLiteral("this subject"));

    qm::api::StageRequestDto request;
    request.levelLabel = QStringLiteral("100L");
    request.parentName = QStringLiteral("Faculty of Science");
    EXPECT_EQ(stageRequestText(request), QStringLiteral("100L · at Faculty of Science"));
    qm::api::StageRequestDto noLevel;
    noLevel.semesterLabel = QStringLiteral("Semester 1");
    EXPECT_EQ(stageRequestText(noLevel), QStringLiteral(" · Semester 1")); // the empty level still leads
    EXPECT_EQ(stageRequestSupporters(noLevel), QStringLiteral("0 asked"));

    qm::api::ProgrammeClassDto klass;
    EXPECT_EQ(stageClassLine(klass), QStringLiteral("0 students"));
    klass.studentCount = 1;
    EXPECT_EQ(stageClassLine(klass), QStringLiteral("1 student"));
    klass.status = QStringLiteral("INACTIVE");
    EXPECT_EQ(stageClassState(klass), QStringLiteral("Inactive"));
    klass.archived = true;
    EXPECT_EQ(stageClassState(klass), QStringLiteral("Archived"));

    EXPECT_EQ(newStageClassName(QStringLiteral("Computer Science"), QStringLiteral("100L Semester 1")),
                                QStringLiteral("Computer Science — 100L Semester 1"));
    EXPECT_EQ(newStageClassName(QStringLiteral("Computer Science"), std::nullopt),
                                QStringLiteral("Computer Science"));
    const NewStage stage =
        NewStage::fromTyped(QStringLiteral("  "), QStringLiteral("Semester 1"), QStringLiteral(" 100L S1 "));
    EXPECT_FALSE(stage.levelLabel.has_value());
    EXPECT_EQ(stage.semesterLabel, QStringLiteral("Semester 1"));
    EXPECT_EQ(stage.title, QStringLiteral("100L S1"));
}

TEST(ProgrammeAdminTexts, TheSubjectCountCheck)
{
    struct Case
    {
        qint64 compulsory, offered;
        const char* typed;
        const char* message; // null: valid
    };
    const Case cases[] = {
        {0, 5, "4", nullptr},
        {5, 5, "5", nullptr},
        {2, 5, "1",
         "2 subjects are compulsory, but a student only picks 1. Lower the compulsory ones, or raise the "
         "number."},
        {0, 1, "2",
         "This programme offers 1 subject but asks a student to pick 2. Add more subjects, or lower the "
         "number."},
        {0, 9, "04", nullptr},
        {0, 3, "04",
         "This programme offers 3 subjects but asks a student to pick 4. Add more subjects, or lower the "
         "number."},
        {0, 5, "0", "How many subjects a student picks must be a whole number of at least 1."},
        {0, 5, "four", "How many subjects a student picks must be a whole number of at least 1."},
        {0, 5, "99999999999999999999",
         "How many subjects a student picks must be a whole number of at least 1."},
        {0, 5, "   ", "How many subjects a student picks is required — enter a number (for example 4)."},
    };
    for (const auto& c : cases) {
        const std::optional<QString> got = ProgrammeSubjectCombinationValidator::validate(
            c.compulsory, c.offered, QString::fromUtf8(c.typed));
        if (c.message)
            EXPECT_EQ(got, QString::fromUtf8(c.message)) << c.typed;
        else
            EXPECT_FALSE(got.has_value()) << c.typed << " " << got.value_or(QString()).toStdString();
    }
}

} // namespace

class ProgrammeManage : public ProgrammeAdminScreens
{
protected:
    std::shared_ptr<ProgrammeManageController>
    controllerFor(const QString& id, std::function<void(ProgrammeManageController::Deps&)> tune = {})
    {
        ProgrammeManageController::Inputs inputs;
        inputs.programmeId = id;
        inputs.removeStudentsEnabled = true;
        auto deps = ProgrammeManageController::Deps::fromRegistry(&screen.registry(), &screen.navigator());
        deps.success = [this](const QString& text) { successes.push_back(text); };
        deps.failure = [this](const QString& text) { failures.push_back(text); };
        if (tune) tune(deps);
        auto c = std::make_shared<ProgrammeManageController>(inputs, deps);
        c->onInit();
        EXPECT_TRUE(screen.waitUntil([&] { return !c->loading.peek() && c->summary.peek(); }));
        return c;
    }
    bool idle(const std::shared_ptr<ProgrammeManageController>& c)
    {
        return screen.waitUntil([&] { return !c->savingDetails.peek() && !c->loading.peek(); });
    }
    // Waits until the open page's controller has no load or write running.
    bool pageIdle()
    {
        return screen.waitUntil([&] {
            const RouteContext* route = screen.navigator().currentRoute();
            auto c = route ? route->services().findOrNull<ProgrammeManageController>() : nullptr;
            return c && c->jobs().active() == 0;
        });
    }
    std::vector<QString> successes;
    std::vector<QString> failures;
};

TEST_F(ProgrammeManage, DetailsSendOnlyWhatChangedAndNeverAFrozenCodeOrEdition)
{
    auto c = controllerFor(QStringLiteral("prog-jamb"));
    screen.service().clearRequests();
    // Offered: the code and edition stay out whatever they hold; the count is unchanged.
    c->updateDetails(QStringLiteral("NEWCODE"),
        QStringLiteral("2030"), QStringLiteral(" 6 "),
                                               QStringLiteral("Unified Tertiary Matriculation Examination"));
    auto patch = screen.service().waitForRequestTo("PATCH", "/api/v1/admin/programmes/:programmeId");
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->json.object(), QJsonObject{});
    EXPECT_TRUE(sent("GET", "/api/v1/admin/programmes/:programmeId/subjects").empty());
    ASSERT_TRUE(idle(c));
    // A changed count reads the subjects, checks them and sends the number.
    screen.service().clearRequests();
    c->updateDetails(std::nullopt, std::nullopt, QStringLiteral("5"), QStringLiteral("  JAMB UTME  "));
    patch = screen.service().waitForRequestTo("PATCH", "/api/v1/admin/programmes/:programmeId");
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->json.object(), (QJsonObject{{"subjectsRequiredCount", 5}, {"title", "JAMB UTME"}}));
    EXPECT_EQ(sent("GET", "/api/v1/admin/programmes/:programmeId/subjects").size(), 1u);
    ASSERT_TRUE(idle(c));
    EXPECT_EQ(successes.back(), QStringLiteral("Programme details updated."));
    // Two compulsory subjects cannot fit one pick: the message stands in the form, nothing is sent.
    screen.service().clearRequests();
    c->updateDetails(std::nullopt, std::nullopt, QStringLiteral("1"), QStringLiteral("JAMB UTME"));
    ASSERT_TRUE(
        screen.waitUntil([&] { return c->detailsError.peek().has_value() && !c->savingDetails.peek(); }));
    EXPECT_EQ(*c->detailsError.peek(),
              QStringLiteral("2 subjects are compulsory, but a student only picks 1. Lower the "
                                                      "compulsory ones, or raise the number."));
    EXPECT_TRUE(sent("PATCH", "/api/v1/admin/programmes/:programmeId").empty());
    // A blank title is refused at once.
    c->updateDetails(std::nullopt, std::nullopt, QStringLiteral("5"), QStringLiteral("   "));
    EXPECT_EQ(c->detailsError.peek(), QStringLiteral("Title is required."));
}

TEST_F(ProgrammeManage, WithoutACountNoneIsSentAndAFailedSubjectReadSendsNothing)
{
    auto degree = controllerFor(QStringLiteral("prog-bsc-chem"));
    screen.service().clearRequests();
    degree->updateDetails(QStringLiteral("BSC-X"), QStringLiteral("2026"), QStringLiteral("9"), QStringLiteral("B.Sc Chemistry"));
    auto patch = screen.service().waitForRequestTo("PATCH", "/api/v1/admin/programmes/:programmeId");
    ASSERT_TRUE(patch);
    EXPECT_FALSE(patch->json.object().contains("subjectsRequiredCount"));
    EXPECT_FALSE(patch->json.object().contains("code"));
    EXPECT_TRUE(sent("GET", "/api/v1/admin/programmes/:programmeId/subjects").empty());
    ASSERT_TRUE(idle(degree));

    auto exam = controllerFor(QStringLiteral("prog-jamb"));
    screen.service().clearRequests();
    screen.service().failNext("GET", "/api/v1/admin/programmes/:programmeId/subjects",
                              Failure::status(500, "BOOM", "The subject list is down."));
    exam->updateDetails(std::nullopt, std::nullopt, QStringLiteral("7"), QStringLiteral("JAMB"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return exam->detailsError.peek().has_value() && !exam->savingDetails.peek(); }));
    EXPECT_EQ(*exam->detailsError.peek(), QStringLiteral("The subject list is down."));
    EXPECT_TRUE(sent("PATCH", "/api/v1/admin/programmes/:programmeId").empty());
    EXPECT_TRUE(failures.empty());
}

TEST_F(ProgrammeManage, ASupersededLoadChangesNothing)
{
    auto c = controllerFor(QStringLiteral("prog-jamb"));
    QJsonObject old{{"programmeId", "prog-jamb"}, {"code", "OLD"}, {"title", "An old answer"}};
    qm::test::FakeGate older;
    screen.service().failNext("GET", "/api/v1/admin/programmes/:programmeId",
                              Failure::answer(FakeResponse::json(200, old)).until(older));
    c->load();
    ASSERT_TRUE(older.waitForHeld());
    c->load();
    ASSERT_TRUE(screen.waitUntil([&] { return !c->loading.peek(); }));
    // The older answer arrives last; it must change nothing.
    older.open();
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; }));
    ASSERT_TRUE(c->summary.peek());
    EXPECT_EQ(c->summary.peek()->code, QStringLiteral("JAMB"));
    EXPECT_FALSE(c->loading.peek());
}

TEST_F(ProgrammeManage, LicenceCohortAndStageWritesRefuseASecondStart)
{
    auto draft = controllerFor(QStringLiteral("prog-waec-arts"));
    screen.service().clearRequests();
    qm::test::FakeGate writes;
    screen.service().failNext("POST", "/api/v1/admin/programmes/:programmeId/licence", Failure::held(writes));
    screen.service().failNext("POST", "/api/v1/admin/programmes/:programmeId/cohort", Failure::held(writes));
    draft->grantLicence(QStringLiteral("  "), QStringLiteral(" LIC-1 "));
    draft->grantLicence(QString(), QString());
    draft->publishCohort();
    draft->publishCohort();
    ASSERT_TRUE(writes.waitForHeld(2));
    writes.open();
    ASSERT_TRUE(screen.waitUntil(
        [&] { return !draft->granting.peek() && !draft->publishing.peek() && !draft->loading.peek(); }));
    const auto licences = sent("POST", "/api/v1/admin/programmes/:programmeId/licence");
    ASSERT_EQ(licences.size(), 1u);
    EXPECT_FALSE(licences[0].json.object().contains("attributionText"));
    EXPECT_EQ(licences[0].json.object().value("licenceRef").toString(), QStringLiteral("LIC-1"));
    EXPECT_EQ(sent("POST", "/api/v1/admin/programmes/:programmeId/cohort").size(), 1u);

    auto degree = controllerFor(QStringLiteral("prog-bsc-chem"));
    qm::test::FakeGate stage;
    screen.service().failNext("POST", "/api/v1/admin/programmes/:programmeId/stages", Failure::held(stage));
    degree->addStage(QStringLiteral("200L"), QString(), QStringLiteral("200L Semester 1"));
    ASSERT_TRUE(stage.waitForHeld());
    degree->addStage(QStringLiteral("200L"), QString(), QStringLiteral("200L Semester 1"));
    degree->addStage(QString(), QString(), QStringLiteral("  "));
    stage.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !degree->changingStage.peek(); }));
    const auto stages = sent("POST", "/api/v1/admin/programmes/:programmeId/stages");
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_FALSE(stages[0].json.object().contains("ordinal"));
    EXPECT_FALSE(stages[0].json.object().contains("semesterLabel"));
}

TEST_F(ProgrammeManage, TheStageSubjectQuestionCountsWhenTheSwitchIsOn)
{
    auto admin = screen.registry().find<ProgrammesAdminService>();
    struct Asked
    {
        QString name;
        std::optional<qint64> students;
        qint64 classes = -1;
    };
    auto asked = std::make_shared<Asked>();
    StageSubjectConfirm record = [asked](QString name, std::optional<qint64> students, qint64 classes) {
        asked->name = name;
        asked->students = students;
        asked->classes = classes;
        return padAnswer(StageSubjectRemoval::keepForStudents);
    };
    auto ask = [&](bool on) {
        StageSubjectRemoval answer = StageSubjectRemoval::cancel;
        bool over = false;
        auto run = [](QCoro::Task<StageSubjectRemoval> t, StageSubjectRemoval* out,
                      bool* flag) -> QCoro::Task<> {
            *out = co_await std::move(t);
            *flag = true;
        };
        auto task = run(askBeforeRemovingStageSubject(
            admin, QStringLiteral("prog-bsc-chem"), QStringLiteral("stage-100-1"),
                                                                   QStringLiteral("lib-mech"),
                                                                                  QStringLiteral(" Physics "),
                                                                                                 on, record),
                                                                   &answer, &over);
        EXPECT_TRUE(screen.waitUntil([&] { return over; }));
        return answer;
    };
    screen.service().clearRequests();
    EXPECT_EQ(ask(false), StageSubjectRemoval::keepForStudents);
    EXPECT_EQ(asked->students, 0);
    EXPECT_EQ(asked->classes, 0);
    EXPECT_TRUE(
        sent("GET", "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId/enrolment")
            .empty());

    screen.service().failNext(
        "GET", "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId/enrolment",
        Failure::status(403, "FORBIDDEN", "No."));
    ask(true);
    EXPECT_FALSE(asked->students.has_value());
    EXPECT_EQ(asked->classes, 0);

    ask(true);
    EXPECT_EQ(asked->name, QStringLiteral("Physics"));
    EXPECT_EQ(asked->students, 2);
    EXPECT_EQ(asked->classes, 3);
}

TEST_F(ProgrammeManage, RemovingAStageSubjectAsksWithTheCountThenRemovesFromStudents)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeManagePath(QStringLiteral("prog-bsc-chem"))));
    ASSERT_TRUE(clickShown(QStringLiteral("stage-subject-remove-stage-100-1-lib-mech")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("stage-subject-dialog-text")));
    EXPECT_EQ(textOf(QStringLiteral("stage-subject-dialog-text")),
                     QStringLiteral("Physics has 2 enrolled students in 3 classes."));
    shots(QStringLiteral("stage-subject-question"));
    // Taking it from the students is the destructive choice.
    EXPECT_TRUE(screen.find<qm::QMButton>(QStringLiteral("stage-subject-remove-students"))->destructive());
    ASSERT_TRUE(screen.click(QStringLiteral("stage-subject-remove-students")));
    auto removed = screen.service().waitForRequestTo(
        "DELETE", "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->queryValue("students"), "REMOVE");
    EXPECT_TRUE(waitForNotice(QStringLiteral("Subject removed from the stage and its students.")));

    // The page reloads without the subject; then Cancel sends nothing.
    ASSERT_TRUE(screen.waitUntil([&] {
        return !screen.find(QStringLiteral("stage-subject-remove-stage-100-1-lib-mech")) &&
                            screen.find(QStringLiteral("stage-subject-remove-stage-100-1-bsc-chm-101"));
    }));
    clearNotices();
    screen.service().clearRequests();
    ASSERT_TRUE(clickShown(QStringLiteral("stage-subject-remove-stage-100-1-bsc-chm-101")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("stage-subject-cancel")));
    EXPECT_TRUE(screen.find(QStringLiteral("stage-subject-remove")));
    ASSERT_TRUE(screen.click(QStringLiteral("stage-subject-cancel")));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(QStringLiteral("stage-subject-dialog")); }));
    EXPECT_TRUE(
        sent("DELETE", "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId").empty());
}

TEST_F(ProgrammeManage, TheExamProgrammeShowsItsStepsAndClosesItsPlatformClass)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeManagePath(QStringLiteral("prog-jamb"))));
    ASSERT_TRUE(screen.waitUntil([&] { return !textOf(QStringLiteral("programme-banner-text")).isEmpty(); }));
    EXPECT_EQ(textOf(
        QStringLiteral("programme-banner-text")),
        QStringLiteral("Not visible yet: the cohort is published, but this programme has no active content "
                             "licence. Grant one below."));
    EXPECT_EQ(textOf(QStringLiteral("programme-step-cohort-line")), QStringLiteral("Published"));
    EXPECT_EQ(textOf(QStringLiteral("programme-delete-reason")),
                     QStringLiteral("A class offers this programme, so it cannot be deleted."));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("platform-class-open")));
    EXPECT_EQ(textOf(QStringLiteral("platform-class-title")), QStringLiteral("JAMB 2027 platform class"));
    EXPECT_FALSE(screen.find<QWidget>(QStringLiteral("programme-delete"))->isEnabled());
    shots(QStringLiteral("manage-exam"));
    reveal(QStringLiteral("platform-class-tutors"));
    shots(QStringLiteral("manage-exam-platform-class"));

    // Licence terms typed here survive "Save details".
    ASSERT_TRUE(screen.type(QStringLiteral("licence-ref"), QStringLiteral("LIC-77")));
    ASSERT_TRUE(clickShown(QStringLiteral("programme-save-details")));
    ASSERT_TRUE(screen.service().waitForRequestTo("PATCH", "/api/v1/admin/programmes/:programmeId"));
    ASSERT_TRUE(waitForNotice(QStringLiteral("Programme details updated.")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("licence-ref")));
    EXPECT_EQ(screen.find<QLineEdit>(QStringLiteral("licence-ref"))->text(), QStringLiteral("LIC-77"));

    clearNotices();
    ASSERT_TRUE(pageIdle()); // the page reads itself again after the save
    ASSERT_TRUE(clickShown(QStringLiteral("platform-class-open")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("close-platform-class-dialog")));
    shots(QStringLiteral("close-platform-class"));
    ASSERT_TRUE(screen.click(QStringLiteral("close-platform-class-confirm")));
    auto patched = screen.service().waitForRequestTo("PATCH", "/api/v1/classes/:classId");
    ASSERT_TRUE(patched);
    EXPECT_EQ(patched->json.object(), (QJsonObject{{"status", "INACTIVE"}}));
    EXPECT_TRUE(waitForNotice(QStringLiteral("JAMB 2027 platform class is closed for joining.")));
}

TEST_F(ProgrammeManage, BannerStatesOfALiveAndADraftProgramme)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeManagePath(QStringLiteral("prog-neco-com"))));
    ASSERT_TRUE(screen.waitUntil([&] {
        return textOf(QStringLiteral("programme-banner-text")) ==
                      QStringLiteral("Live — visible to students now.");
    }));
    shots(QStringLiteral("manage-live"));
    ASSERT_TRUE(screen.open(Routes::adminProgrammeManagePath(QStringLiteral("prog-waec-arts"))));
    ASSERT_TRUE(screen.waitUntil([&] {
        return textOf(QStringLiteral("programme-banner-text"))
                          .startsWith(QStringLiteral("Not visible yet: the platform cohort has not been published, and"));
    }));
    shots(QStringLiteral("manage-draft"));
    // Deletion asks with the label and the title.
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.find<QWidget>(QStringLiteral("programme-delete"))->isEnabled(); }));
    ASSERT_TRUE(clickShown(QStringLiteral("programme-delete")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("programme-delete-text")));
    EXPECT_EQ(textOf(QStringLiteral("programme-delete-text")),
                     QStringLiteral("WAEC-ART · 2027 — Senior Secondary Arts will be deleted permanently."));
    shots(QStringLiteral("delete-programme"));
    ASSERT_TRUE(screen.click(QStringLiteral("programme-delete-confirm")));
    ASSERT_TRUE(screen.service().waitForRequestTo("DELETE", "/api/v1/admin/programmes/:programmeId"));
    EXPECT_TRUE(waitForNotice(QStringLiteral("Programme deleted.")));
}

TEST_F(ProgrammeManage, TheDegreeShowsStagesClassesAndRequestsAndPublishesAClass)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeManagePath(QStringLiteral("prog-bsc-chem"))));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("stage-tile-stage-100-1")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("stage-request-0")));
    EXPECT_EQ(textOf(QStringLiteral("stage-class-state-class-chem-100-1")), QStringLiteral("Active"));
    EXPECT_EQ(textOf(QStringLiteral("stage-class-state-class-chem-100-1-evening")),
                     QStringLiteral("Inactive"));
    EXPECT_EQ(textOf(QStringLiteral("stage-class-state-class-chem-100-2-old")), QStringLiteral("Archived"));
    EXPECT_EQ(textOf(QStringLiteral("programme-step-cohort-staged-line")),
                     QStringLiteral("Not applicable to a degree"));
    EXPECT_TRUE(screen.find(QStringLiteral("programme-subjects-staged")));
    EXPECT_FALSE(screen.find(QStringLiteral("programme-manage-subjects")));
    shots(QStringLiteral("manage-degree"));
    reveal(QStringLiteral("stage-requests"));
    shots(QStringLiteral("manage-degree-stages"));

    ASSERT_TRUE(clickShown(QStringLiteral("publish-class-stage-100-1")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("publish-class-place")));
    auto* place = screen.find<QMDropdown>(QStringLiteral("publish-class-place"));
    EXPECT_EQ(place->currentText(), QStringLiteral("Faculty of Science › Chemistry"));
    EXPECT_EQ(screen.find<QLineEdit>(QStringLiteral("publish-class-name"))->text(),
                                     QStringLiteral("B.Sc Chemistry — 100 Level Semester 1"));
    shots(QStringLiteral("publish-class"));
    ASSERT_TRUE(screen.type(QStringLiteral("publish-class-session"), QStringLiteral("2027/2028")));
    ASSERT_TRUE(screen.click(QStringLiteral("publish-class-confirm")));
    auto created = screen.service().waitForRequestTo("POST", "/api/v1/departments/:departmentId/classes");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->pathParam("departmentId"), "dep-lagoon-chem");
    EXPECT_EQ(created->json.object().value("academicPeriod").toString(), QStringLiteral("2027/2028"));
    EXPECT_EQ(created->json.object().value("programmeStageId").toString(), QStringLiteral("stage-100-1"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(QStringLiteral("publish-class-dialog")); }));
    EXPECT_TRUE(waitForNotice(
        QStringLiteral("Class published under Faculty of Science › Chemistry. Students can now join it.")));
}

TEST_F(ProgrammeManage, TheEditClassDialogStaysOpenOnAFailureAndDeletes)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeManagePath(QStringLiteral("prog-bsc-chem"))));
    ASSERT_TRUE(clickShown(QStringLiteral("stage-class-edit-class-chem-100-1")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("edit-class-archive-hint")));
    EXPECT_FALSE(screen.find(QStringLiteral("edit-class-delete")));
    ASSERT_TRUE(screen.click(QStringLiteral("edit-class-cancel")));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(QStringLiteral("edit-class-dialog")); }));

    ASSERT_TRUE(clickShown(QStringLiteral("stage-class-edit-class-chem-100-1-evening")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("edit-class-delete")));
    shots(QStringLiteral("edit-class"));
    screen.service().failNext(
        "PATCH", "/api/v1/classes/:classId",
        Failure::status(409, "CLASS_BUSY", "The class is being moved; try again shortly."));
    ASSERT_TRUE(screen.click(QStringLiteral("edit-class-save")));
    ASSERT_TRUE(screen.waitUntil([&] {
        return textOf(QStringLiteral("edit-class-dialog-error")) ==
                      QStringLiteral("The class is being moved; try again shortly.");
    }));
    EXPECT_TRUE(screen.find(QStringLiteral("edit-class-dialog")));

    ASSERT_TRUE(screen.click(QStringLiteral("edit-class-delete")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("delete-class-text")));
    EXPECT_EQ(
        textOf(QStringLiteral("delete-class-text")),
               QStringLiteral("Nobody has joined it yet, so it can be deleted. The 3 students waiting to join will be "
                             "turned away. This cannot be undone."));
    shots(QStringLiteral("delete-class"));
    ASSERT_TRUE(screen.click(QStringLiteral("delete-class-confirm")));
    ASSERT_TRUE(screen.service().waitForRequestTo("DELETE", "/api/v1/classes/:classId"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return !screen.find(QStringLiteral("delete-class-dialog")) &&
                            !screen.find(QStringLiteral("edit-class-dialog"));
    }));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return !screen.find(QStringLiteral("stage-class-class-chem-100-1-evening")); }));
}

TEST_F(ProgrammeManage, AFailedPlaceReadKeepsPublishDisabled)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeManagePath(QStringLiteral("prog-bsc-chem"))));
    screen.service().failNext("GET", "/api/v1/institutions/:institutionId/divisions",
                              Failure::status(503, "DOWN", "The institution tree is resting."));
    ASSERT_TRUE(clickShown(QStringLiteral("publish-class-stage-100-2")));
    ASSERT_TRUE(screen.waitUntil([&] {
        return textOf(QStringLiteral("publish-class-place-error")) ==
                      QStringLiteral("The institution tree is resting.");
    }));
    EXPECT_FALSE(screen.find<QWidget>(QStringLiteral("publish-class-confirm"))->isEnabled());
    ASSERT_TRUE(screen.press(QStringLiteral("publish-class-name"), Qt::Key_Escape));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(QStringLiteral("publish-class-dialog")); }));
    EXPECT_TRUE(sent("POST", "/api/v1/departments/:departmentId/classes").empty());
}

class ProgrammeManageAsStaff : public ProgrammeManage
{
protected:
    QStringList globalRoles() const override { return {QStringLiteral("SME")}; }
};

TEST_F(ProgrammeManageAsStaff, SeesOnlyTheIdAndTheSubjects)
{
    ASSERT_TRUE(screen.open(Routes::adminProgrammeManagePath(QStringLiteral("prog-jamb"))));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("programme-manage-subjects")));
    EXPECT_EQ(textOf(QStringLiteral("programme-id")), QStringLiteral("id: prog-jamb"));
    EXPECT_FALSE(screen.find(QStringLiteral("programme-verifier")));
    EXPECT_FALSE(screen.find(QStringLiteral("programme-delete-card")));
    EXPECT_FALSE(screen.find(QStringLiteral("platform-class")));
    EXPECT_TRUE(sent("GET", "/api/v1/classes/:classId").empty());
}

} // namespace qm::test
