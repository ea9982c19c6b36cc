// Programme creation: the pick-count check's table, the form rows' references, the request an
// exam and a degree send, a request answered on creation, the form that makes a programme once,
// and the screen's owner notices and shapes over the demo service.
#include "app/core/organisation/institutions/programme_create_form.h"
#include "app/features/programme_requests/controllers/programme_create_controller.h"
#include "programme_rig.h"
#include "widgets/qm_button.h"

#include "task_probe.h"
#include <QCoreApplication>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {

using qm::ProgrammeSubjectCombinationValidator;
using qm::test::Failure;
using qm::test::ProgrammeScreens;

TEST(ProgrammeSubjectCombination, TheTableOfPickCounts)
{
    struct Case
    {
        qint64 compulsory;
        qint64 offered;
        QString typed;
        std::optional<QString> message;
    };
    const QString required =
        u"How many subjects a student picks is required — enter a number (for example 4)."_s;
    const QString whole = u"How many subjects a student picks must be a whole number of at least 1."_s;
    const std::vector<Case> cases{
        {0, 5, u"4"_s, std::nullopt},
        {5, 5, u"5"_s, std::nullopt},
        {2, 5, u"1"_s,
         u"2 subjects are compulsory, but a student only picks 1. Lower the compulsory ones, or raise the number."_s},
        {1, 5, u"0"_s, whole},
        {0, 1, u"2"_s,
         u"This programme offers 1 subject but asks a student to pick 2. Add more subjects, or lower the number."_s},
        {0, 3, u"04"_s,
         u"This programme offers 3 subjects but asks a student to pick 4. Add more subjects, or lower the number."_s},
        {3, 5, u" +3 "_s, std::nullopt},
        {0, 5, u"four"_s, whole},
        {0, 5, u"-2"_s, whole},
        {0, 5, u"2.5"_s, whole},
        {0, 5, u"   "_s, required},
        {0, 5, QString(), required},
        // Too large for a count: refused, never wrapped round to a small number that would pass.
        {0, 5, u"18446744073709551620"_s, whole},
        {0, 5, u"99999999999999999999"_s, whole},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgrammeSubjectCombinationValidator::validate(c.compulsory, c.offered, c.typed), c.message)
            << c.compulsory << " of " << c.offered << " pick \"" << c.typed.toStdString() << "\"";
    // One compulsory subject is written in the singular.
    EXPECT_EQ(ProgrammeSubjectCombinationValidator::validate(1, 3, u"0"_s), whole);
}

TEST(SubjectFormRow, ReferencesMoveBetweenPrimaryAndExtras)
{
    qm::SubjectFormRow row;
    row.addExtraReference(u"lib-a"_s, u"A"_s); // no primary yet: nothing
    EXPECT_TRUE(row.extraReferences.peek().empty());
    row.pickLibraryCourse(u"lib-phy"_s, u"PHY 101"_s);
    EXPECT_EQ(row.title(), u"PHY 101"_s); // an empty title takes the label
    row.addExtraReference(u"lib-a"_s, u"A"_s);
    row.addExtraReference(u"lib-b"_s, u"B"_s);
    row.addExtraReference(u"lib-a"_s, u"A again"_s); // already referenced
    row.addExtraReference(u"lib-phy"_s, u"PHY"_s);
    EXPECT_EQ(row.libraryCourseIds(), (std::vector<QString>{u"lib-phy"_s, u"lib-a"_s, u"lib-b"_s}));
    row.titleText.set(u"Physics"_s);
    row.pickLibraryCourse(u"lib-b"_s, u"B"_s); // an extra moves to the front
    EXPECT_EQ(row.libraryCourseIds(), (std::vector<QString>{u"lib-b"_s, u"lib-a"_s}));
    EXPECT_EQ(row.title(), u"Physics"_s); // a typed title stays
    row.removeExtraReference(5);
    row.removeExtraReference(-1);
    EXPECT_EQ(row.extraReferences.peek().size(), 1u);
    row.clearLibraryCourse();
    EXPECT_TRUE(row.libraryCourseIds().empty());
    EXPECT_FALSE(row.referencesLibrary());
    EXPECT_TRUE(row.extraReferences.peek().empty());

    qm::StageFormGroup stage;
    EXPECT_FALSE(stage.isComplete());
    stage.titleText.set(u"   "_s);
    stage.subjects.peek()[0]->titleText.set(u"Organic"_s);
    EXPECT_FALSE(stage.isComplete()); // a blank name
    stage.titleText.set(u"100L Semester 1"_s);
    EXPECT_TRUE(stage.isComplete());
    stage.addSubjectRow();
    EXPECT_FALSE(stage.isComplete()); // a row without a title
    stage.removeSubjectRow(7);
    EXPECT_EQ(stage.subjects.peek().size(), 2u);
    stage.removeSubjectRow(1);
    EXPECT_TRUE(stage.isComplete());
}

// --- The controller over fake services

struct PccFake
{
    std::vector<qm::NewProgramme> sent;
    std::vector<std::pair<QString, QString>> fulfilled;
    std::vector<QString> opened;
    bool failCreate = false;
    bool failFulfil = false;
};

bool pccSpin(const std::function<bool()>& done, int limitMs = 5000)
{
    return qm::testing::spinUntil(done, limitMs);
}

QCoro::Task<qm::api::ProgrammeDto> pccCreate(std::shared_ptr<PccFake> fake, qm::NewProgramme programme)
{
    fake->sent.push_back(programme);
    if (fake->failCreate) throw std::runtime_error("refused");
    qm::api::ProgrammeDto made;
    made.programmeId = u"prog-made"_s;
    co_return made;
}

QCoro::Task<> pccFulfil(std::shared_ptr<PccFake> fake, QString request, QString programme)
{
    fake->fulfilled.push_back({request, programme});
    if (fake->failFulfil) throw std::runtime_error("not told");
    co_return;
}

std::shared_ptr<qm::ProgrammeCreateController>
pccController(std::shared_ptr<PccFake> fake, qm::ProgrammeCreateController::Inputs inputs = {},
              bool withDirectory = true)
{
    qm::ProgrammeCreateController::Deps deps;
    deps.create = [fake](qm::NewProgramme programme) { return pccCreate(fake, std::move(programme)); };
    if (withDirectory)
        deps.fulfilRequest = [fake](QString request, QString programme) {
            return pccFulfil(fake, std::move(request), std::move(programme));
        };
    deps.toNamed = [fake](const QString& path) { fake->opened.push_back(path); };
    return std::make_shared<qm::ProgrammeCreateController>(inputs, deps);
}

TEST(ProgrammeCreateController, AnExamSendsItsRowsAndIsCreatedOnce)
{
    auto fake = std::make_shared<PccFake>();
    auto c = pccController(fake);
    const QString examMessage = u"Code, edition, title and at least one named subject are required."_s;
    EXPECT_FALSE(c->submit(u"JAMB"_s, u"  "_s, u"1"_s, u"Matriculation"_s)); // an exam needs an edition
    EXPECT_EQ(c->error.peek(), examMessage);
    auto first = c->flatSubjects.peek()[0];
    first->titleText.set(u" English "_s);
    first->compulsory.set(true);
    first->waivable.set(true);
    first->compulsory.set(false); // the switches are sent as they stand
    c->addSubjectRow();
    auto second = c->flatSubjects.peek()[1];
    second->titleText.set(u"Physics"_s);
    second->codeText.set(u"  "_s);
    second->pickLibraryCourse(u"lib-phy"_s, u"PHY 101"_s);
    c->addSubjectRow();
    auto third = c->flatSubjects.peek()[2];
    third->pickLibraryCourse(u"lib-chm"_s, u"CHM 101"_s);
    third->addExtraReference(u"lib-x"_s, u"X"_s);
    third->addExtraReference(u"lib-y"_s, u"Y"_s);
    third->compulsory.set(true);
    second->compulsory.set(true);
    EXPECT_FALSE(c->submit(u"JAMB"_s, u"2027"_s, u"1"_s, u"Matriculation"_s));
    EXPECT_EQ(
        c->error.peek(),
        u"2 subjects are compulsory, but a student only picks 1. Lower the compulsory ones, or raise the number."_s);
    EXPECT_FALSE(c->submit(u"JAMB"_s, u"2027"_s, u"4"_s, u"Matriculation"_s));
    EXPECT_TRUE(c->error.peek()->startsWith(u"This programme offers 3 subjects"_s));
    EXPECT_TRUE(fake->sent.empty());

    ASSERT_TRUE(c->submit(u" JAMB "_s, u" 2027 "_s, u" 03 "_s, u" Matriculation "_s));
    EXPECT_FALSE(c->submit(u"JAMB"_s, u"2027"_s, u"3"_s, u"Matriculation"_s)); // one request at a time
    ASSERT_TRUE(pccSpin([&] { return c->created.peek().has_value(); }));
    ASSERT_EQ(fake->sent.size(), 1u);
    const qm::NewProgramme& sent = fake->sent[0];
    EXPECT_EQ(sent.code, u"JAMB"_s);
    EXPECT_EQ(sent.edition, u"2027"_s);
    EXPECT_EQ(sent.subjectsRequiredCount, 3);
    EXPECT_TRUE(sent.stages.empty());
    EXPECT_FALSE(sent.owningDepartmentId || sent.owningDivisionId || sent.owningInstitutionId);
    ASSERT_EQ(sent.subjects.size(), 3u);
    EXPECT_EQ(sent.subjects[0].title, u"English"_s);
    EXPECT_EQ(sent.subjects[0].compulsory, false);
    EXPECT_EQ(sent.subjects[0].waivable, true);
    EXPECT_FALSE(sent.subjects[0].libraryCourseId);
    EXPECT_FALSE(sent.subjects[1].code);
    EXPECT_EQ(sent.subjects[1].libraryCourseId, u"lib-phy"_s);
    EXPECT_FALSE(sent.subjects[1].libraryCourseIds); // one reference: the primary id alone
    EXPECT_EQ(sent.subjects[2].libraryCourseId, u"lib-chm"_s);
    EXPECT_EQ(sent.subjects[2].libraryCourseIds,
              (std::vector<QString>{u"lib-chm"_s, u"lib-x"_s, u"lib-y"_s}));
    EXPECT_FALSE(sent.subjects[2].units);
    EXPECT_EQ(fake->opened, (std::vector<QString>{u"/home/admin/programme/prog-made"_s}));
    EXPECT_TRUE(fake->fulfilled.empty()); // no request to answer

    // Made once: pressing again sends nothing; the screen's button opens the programme.
    EXPECT_FALSE(c->submit(u"JAMB"_s, u"2027"_s, u"3"_s, u"Matriculation"_s));
    qm::testing::drainEvents();
    EXPECT_EQ(fake->sent.size(), 1u);
    c->openCreated();
    EXPECT_EQ(fake->opened.size(), 2u);
}

TEST(ProgrammeCreateController, ADegreeSendsItsStagesAndMayHaveNoEdition)
{
    auto fake = std::make_shared<PccFake>();
    qm::ProgrammeCreateController::Inputs inputs;
    inputs.owningDepartmentId = u"dept-chem"_s;
    inputs.answersRequestId = u"preq-1"_s;
    auto c = pccController(fake, inputs);
    c->degree.set(true);
    const QString degreeMessage =
        u"Code, title, and every stage with a name and at least one named subject are required."_s;
    auto stage = c->stages.peek()[0];
    stage->titleText.set(u"100L Semester 1"_s);
    EXPECT_FALSE(c->submit(u"BSC"_s, QString(), QString(), u"B.Sc Chemistry"_s)); // its only subject unnamed
    EXPECT_EQ(c->error.peek(), degreeMessage);
    stage->subjects.peek()[0]->titleText.set(u"Organic chemistry"_s);
    stage->levelText.set(u" 100L "_s);
    c->flatSubjects.peek()[0]->titleText.set(u"Left from the exam shape"_s);
    ASSERT_TRUE(c->submit(u"BSC"_s, u"  "_s, u"7"_s, u"B.Sc Chemistry"_s));
    ASSERT_TRUE(pccSpin([&] { return c->created.peek().has_value() && !c->submitting.peek(); }));
    const qm::NewProgramme& sent = fake->sent.at(0);
    EXPECT_FALSE(sent.edition);
    EXPECT_FALSE(sent.subjectsRequiredCount);
    EXPECT_TRUE(sent.subjects.empty()); // only the chosen shape's list
    ASSERT_EQ(sent.stages.size(), 1u);
    EXPECT_EQ(sent.stages[0].title, u"100L Semester 1"_s);
    EXPECT_EQ(sent.stages[0].levelLabel, u"100L"_s);
    EXPECT_FALSE(sent.stages[0].semesterLabel);
    EXPECT_EQ(sent.owningDepartmentId, u"dept-chem"_s);
    EXPECT_EQ(fake->fulfilled, (std::vector<std::pair<QString, QString>>{{u"preq-1"_s, u"prog-made"_s}}));
}

TEST(ProgrammeCreateController, AFailedCreationKeepsTheFormAndMayBeTriedAgain)
{
    auto fake = std::make_shared<PccFake>();
    fake->failCreate = true;
    auto c = pccController(fake);
    c->flatSubjects.peek()[0]->titleText.set(u"English"_s);
    ASSERT_TRUE(c->submit(u"JAMB"_s, u"2027"_s, u"1"_s, u"UTME"_s));
    ASSERT_TRUE(pccSpin([&] { return !c->submitting.peek(); }));
    EXPECT_TRUE(c->error.peek().has_value());
    EXPECT_FALSE(c->created.peek());
    EXPECT_TRUE(fake->opened.empty());
    fake->failCreate = false;
    ASSERT_TRUE(c->submit(u"JAMB"_s, u"2027"_s, u"1"_s, u"UTME"_s));
    ASSERT_TRUE(pccSpin([&] { return c->created.peek().has_value(); }));
    EXPECT_EQ(fake->sent.size(), 2u);
}

TEST(ProgrammeCreateController, RowsAndStagesOutsideTheListAreLeftAlone)
{
    auto fake = std::make_shared<PccFake>();
    auto c = pccController(fake);
    c->removeSubjectRow(3);
    c->removeStage(-1);
    EXPECT_EQ(c->flatSubjects.peek().size(), 1u);
    EXPECT_EQ(c->stages.peek().size(), 1u);
    QVariantMap arguments{{u"owningDivisionId"_s, u"div-sci"_s}, {u"prefillTitle"_s, u"B.Sc Physics"_s}};
    const auto inputs = qm::ProgrammeCreateController::Inputs::fromArguments(arguments);
    EXPECT_TRUE(inputs.ownedBySomebody());
    EXPECT_EQ(inputs.prefillTitle, u"B.Sc Physics"_s);
    EXPECT_FALSE(qm::ProgrammeCreateController::Inputs::fromArguments(QVariant(u"text"_s)).ownedBySomebody());
}

// --- The screen

TEST_F(ProgrammeScreens, AnExamIsCreatedOnceFromTheScreen)
{
    ASSERT_TRUE(screen.open(u"/home/admin/programme/create"_s));
    ASSERT_TRUE(screen.waitFor("platform-programme-notice"));
    EXPECT_FALSE(screen.find("department-programme-notice"));
    EXPECT_TRUE(screen.find("programme-create-edition"));
    EXPECT_FALSE(screen.find("subject-0-add-reference")); // "multi_reference" is off
    ASSERT_TRUE(screen.type(u"programme-create-code"_s, u"NECO"_s));
    ASSERT_TRUE(screen.type(u"programme-create-edition"_s, u"2027"_s));
    ASSERT_TRUE(screen.type(u"programme-create-title"_s, u"Senior School Certificate"_s));
    ASSERT_TRUE(screen.type(u"programme-create-pick"_s, u"2"_s));
    ASSERT_TRUE(screen.type(u"subject-0-title"_s, u"English"_s));
    EXPECT_FALSE(screen.find<QWidget>(u"subject-0-remove"_s)->isEnabled()); // the last row stays
    ASSERT_TRUE(clickShown(u"programme-create-add-subject"_s));
    ASSERT_TRUE(screen.waitFor("subject-1-title"));
    EXPECT_TRUE(screen.find<QWidget>(u"subject-0-remove"_s)->isEnabled());
    ASSERT_TRUE(screen.type(u"subject-1-title"_s, u"Mathematics"_s));
    ASSERT_TRUE(clickShown(u"subject-1-compulsory"_s));
    ASSERT_TRUE(screen.waitFor("subject-1-waivable"));
    shots(u"create-exam"_s);

    ASSERT_TRUE(clickShown(u"programme-create-submit"_s));
    ASSERT_TRUE(waitForNotice(u"Programme created"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.navigator().currentPath().startsWith(u"/home/admin/programme/prog-new"_s); }));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/admin/programmes");
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = sent[0].json.object();
    EXPECT_EQ(body.value("subjectsRequiredCount").toInt(), 2);
    EXPECT_EQ(body.value("subjects").toArray().size(), 2);
    EXPECT_EQ(body.value("stages").toArray().size(), 0);
    EXPECT_FALSE(body.contains("owningDepartmentId"));

    // Back on the form, the button opens the programme instead of making another.
    screen.navigator().back();
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text(u"programme-create-submit"_s) == u"Open the created programme"_s; }));
    ASSERT_TRUE(clickShown(u"programme-create-submit"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.navigator().currentPath().startsWith(u"/home/admin/programme/prog-new"_s); }));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/admin/programmes").size(), 1u);
}

TEST_F(ProgrammeScreens, ADegreeKeepsTheTypedTextsAcrossTheShapeSwitch)
{
    ASSERT_TRUE(screen.open(u"/home/admin/programme/create"_s));
    ASSERT_TRUE(screen.waitFor("programme-create-code"));
    ASSERT_TRUE(screen.type(u"subject-0-title"_s, u"English"_s));
    ASSERT_TRUE(screen.type(u"programme-create-edition"_s, u"2026"_s));
    ASSERT_TRUE(clickShown(u"programme-create-degree"_s));
    ASSERT_TRUE(screen.waitFor("stage-0-name"));
    EXPECT_EQ(screen.text(u"programme-create-edition-degree"_s), u"2026"_s);
    EXPECT_FALSE(screen.find<QWidget>(u"stage-0-remove"_s)->isEnabled());
    ASSERT_TRUE(screen.type(u"programme-create-code"_s, u"BSC-PHY"_s));
    ASSERT_TRUE(screen.type(u"programme-create-title"_s, u"B.Sc Physics"_s));
    ASSERT_TRUE(screen.type(u"stage-0-name"_s, u"100L Semester 1"_s));
    ASSERT_TRUE(screen.type(u"stage-0-level"_s, u"100L"_s));
    ASSERT_TRUE(screen.type(u"stage-0-semester"_s, u"Semester 1"_s));
    ASSERT_TRUE(screen.type(u"stage-0-subject-0-title"_s, u"Mechanics"_s));
    ASSERT_TRUE(clickShown(u"programme-create-add-stage"_s));
    ASSERT_TRUE(screen.waitFor("stage-1-name"));
    ASSERT_TRUE(screen.type(u"stage-1-name"_s, u"100L Semester 2"_s));
    ASSERT_TRUE(screen.type(u"stage-1-subject-0-title"_s, u"Waves"_s));
    shots(u"create-degree"_s);
    ASSERT_TRUE(clickShown(u"programme-create-degree"_s));
    ASSERT_TRUE(screen.waitFor("subject-0-title"));
    EXPECT_EQ(screen.text(u"subject-0-title"_s), u"English"_s);
    ASSERT_TRUE(clickShown(u"programme-create-degree"_s));
    ASSERT_TRUE(screen.waitFor("stage-1-name"));
    EXPECT_EQ(screen.text(u"stage-1-name"_s), u"100L Semester 2"_s);

    screen.service().failNext("POST", "/api/v1/admin/programmes",
                              Failure::status(409, "CONFLICT", "A programme with this code exists."));
    ASSERT_TRUE(clickShown(u"programme-create-submit"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text(u"programme-create-error"_s) == u"A programme with this code exists."_s; }));
    ASSERT_TRUE(clickShown(u"programme-create-submit"_s));
    ASSERT_TRUE(waitForNotice(u"Programme created"_s));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/admin/programmes");
    ASSERT_EQ(sent.size(), 2u);
    const QJsonObject body = sent[1].json.object();
    EXPECT_EQ(body.value("stages").toArray().size(), 2);
    EXPECT_EQ(body.value("subjects").toArray().size(), 0);
    EXPECT_EQ(body.value("edition").toString(), u"2026"_s);
}

TEST_F(ProgrammeScreens, OpenedForADepartmentTheFormStartsFromTheRequest)
{
    QVariantMap arguments{{u"owningDepartmentId"_s, u"dept-unilag-chem"_s},
                          {u"prefillTitle"_s, u"B.Sc Biochemistry"_s},
                          {u"prefillCode"_s, u"BCH"_s},
                          {u"answersRequestId"_s, u"preq-biochem"_s}};
    ASSERT_TRUE(screen.open(u"/home/admin/programme/create"_s, arguments));
    ASSERT_TRUE(screen.waitFor("department-programme-notice"));
    EXPECT_EQ(screen.text(u"programme-create-code"_s), u"BCH"_s);
    EXPECT_EQ(screen.text(u"programme-create-title"_s), u"B.Sc Biochemistry"_s);
    shots(u"create-department"_s);
}

TEST_F(ProgrammeScreens, WithMultiReferenceARowReferencesSeveralCourses)
{
    qm::test::SwitchesRig switches{screen, transport};
    switches.on({u"multi_reference"_s});
    ASSERT_TRUE(screen.open(u"/home/admin/programme/create"_s));
    ASSERT_TRUE(screen.waitFor("subject-0-pick"));
    EXPECT_FALSE(screen.find("subject-0-add-reference")); // no primary reference yet
    EXPECT_EQ(screen.text(u"subject-0-reference"_s), u"New subject — mints its own course"_s);
}

} // namespace
