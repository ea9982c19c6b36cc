#pragma once
// The demo's shared entities: one id and one name for every account, person, Vask (class,
// group, school, personal space), course and test that more than one demo area shows, so that
// what a list names is what the page it opens names (the Vasks tab's "Mathematics" opens the
// group "Mathematics", the home feed's pending test is the test its page shows).
//
//   #include "demo_entities.h"
//   using namespace qm::test::demo;
//   QJsonObject{{"id", biologyClass.id}, {"title", biologyClass.title}, {"subtitle", biologyClass.subtitle}};
//   demoPersonJson(bola);                       // {"userId", "displayName"}
//
// Adding demo data: take the entities from here; a new entity that a second area will name goes
// here first. An edge case a screen also handles (a policy updated while read, a slow answer, a
// failure) lives on an id of its own in its area (or behind a demo switch), never on one of
// these, so every entity here answers the ordinary way.
#include <QJsonObject>
#include <QString>

namespace qm::test::demo {

struct DemoPerson
{
    const char* id;
    const char* name;
    const char* email;
};

struct DemoSpace
{
    const char* id;
    const char* kind; // "CLASS", "GROUP", "INSTITUTION", "PERSONAL"
    const char* title;
    // The line under the title on a Vasks card, which says what the card's kind and role line
    // does not: a class's stage and school, a group's course.
    const char* subtitle;
};

struct DemoCourse
{
    const char* id;
    const char* title;
    const char* spaceId;
    // The course's code, as every page that names the course writes it.
    const char* code;
};

struct DemoTestEntity
{
    const char* id;
    const char* title;
    const char* spaceId;
    const char* spaceTitle;
};

// --- The three demo accounts (password "demo-pass") ---
inline constexpr DemoPerson studentAccount{"demo-student", "Ada Student", "student@quillmere.test"};
inline constexpr DemoPerson tutorAccount{"demo-tutor", "Mr Tunde Bello", "tutor@quillmere.test"};
inline constexpr DemoPerson staffAccount{"demo-staff", "Sam Staff", "staff@quillmere.test"};

// --- The people around them ---
// The tutor of the student's classes and groups (a person of her own, not the tutor account).
inline constexpr DemoPerson classTutor{"user-tutor", "Mrs Okafor", "okafor@quillmere.test"};
inline constexpr DemoPerson bola{"user-bola", "Bola Ade", "bola.ade@quillmere.test"};
// The nickname Bola goes by wherever the demo shows one (a group's members, a reported message).
inline constexpr char bolaNickname[] = "Busy Bee";
inline constexpr DemoPerson chidi{"user-chidi", "Chidi Okafor", "chidi.okafor@quillmere.test"};
inline constexpr DemoPerson ngozi{"user-ngozi", "Ngozi Eze", "ngozi.eze@quillmere.test"};
inline constexpr DemoPerson chioma{"user-eze", "Dr Chioma Eze", "chioma.eze@quillmere.test"};
inline constexpr DemoPerson bello{"user-bello", "Mr Musa Bello", "musa.bello@quillmere.test"};
inline constexpr DemoPerson amaka{"user-amaka", "Amaka Nwosu", "amaka.nwosu@quillmere.test"};
// The two students waiting to join SS1 Chemistry (the tutor's Home counts them, its requests page
// lists them).
inline constexpr DemoPerson chemistryJoinRequests[] = {
    {"user-halima", "Halima Musa", "halima.musa@quillmere.test"},
    {"user-ifeoma", "Ifeoma Nwosu", "ifeoma.nwosu@quillmere.test"},
};
inline constexpr int chemistryJoinRequestCount =
    int(sizeof(chemistryJoinRequests) / sizeof(chemistryJoinRequests[0]));

// --- Vasks ---
// The student's class, whose four tests every test area plays.
inline constexpr DemoSpace biologyClass{"demo-vask-1", "CLASS", "Biology 101", "Year 1"};
// The student's study group, with its chat.
inline constexpr DemoSpace mathsGroup{"demo-vask-2", "GROUP", "Mathematics", "Weekly revision"};
// The class of the content, question bank, flash, notices and vetting areas: the student studies
// in it, the tutor and the staff account teach it. Its school is the secondary school the student
// added to the directory, Kings College Lagos (demo_org_facts.h), as are the tutor's SS1 and JSS3
// classes'; Northgate College, which the tutor runs, is a higher institution of 100 Level classes.
inline constexpr DemoSpace physicsClass{"space-phy-ss2", "CLASS", "Physics SS2",
                                        "SS2 \u00B7 Kings College Lagos"};
// The student's third class, which the staff account also teaches.
inline constexpr DemoSpace chemistryClassSs2{"space-chm-ss2", "CLASS", "Chemistry SS2",
                                             "SS2 \u00B7 run by Quillmere"};
// The class the tutor account owns and runs: members, join requests, invites.
inline constexpr DemoSpace chemistryClass{"demo-space-class-1", "CLASS", "SS1 Chemistry",
                                          "SS1 \u00B7 Kings College Lagos"};
// The archived class.
inline constexpr DemoSpace chemistryArchive{"demo-vask-9", "CLASS", "Chemistry 2025", "Closed class"};
// Each account's personal space, its own study.
inline constexpr DemoSpace studentSpace{"space-demo-student", "PERSONAL", "Ada's space", "Your own study"};
inline constexpr DemoSpace tutorSpace{"space-demo-tutor", "PERSONAL", "Tunde's space", "Your own study"};
inline constexpr DemoSpace staffSpace{"space-demo-staff", "PERSONAL", "Sam's space", "Your own study"};

// --- Courses ---
// A course code is written as its subject's letters, a space and its number ("PHY 201"); a
// Library course's code marks it with an L ("PHY-L201").
inline constexpr DemoCourse cellBiology{"course-cells", "Cell biology", biologyClass.id, "BIO 101"};
inline constexpr DemoCourse genetics{"course-genetics", "Genetics", biologyClass.id, "BIO 102"};
inline constexpr DemoCourse mechanics{"course-mech", "Mechanics", physicsClass.id, "PHY 201"};
inline constexpr DemoCourse wavesAndOptics{"course-waves", "Waves and optics", physicsClass.id, "PHY 202"};

// --- Class sizes, as every page that counts a class's students counts them ---
inline constexpr int physicsClassStudentCount = 19;

// --- The four tests of Biology 101 ---
inline constexpr DemoTestEntity cellsTest{"demo-test-1", "Cells and energy", biologyClass.id,
                                          biologyClass.title};
inline constexpr DemoTestEntity photosynthesisTest{"demo-test-2", "Photosynthesis check", biologyClass.id,
                                                   biologyClass.title};
// Photosynthesis check's sections, as its paper and its result split it: its own questions, then
// the passage's gap and the figure (positions first to last, inclusive).
struct DemoTestSection
{
    const char* name;
    int firstPosition;
    int lastPosition;
};
inline constexpr DemoTestSection photosynthesisSections[] = {
    {"Photosynthesis", 0, 2}, {"Reading comprehension", 3, 3}, {"Reading a figure", 4, 4}};
inline constexpr DemoTestEntity cellStructureTest{"demo-test-3", "Cell structure quiz", biologyClass.id,
                                                  biologyClass.title};
inline constexpr DemoTestEntity geneticsTest{"demo-test-4", "Genetics warm-up", biologyClass.id,
                                             biologyClass.title};

// The class tests Progress names for SS1 Chemistry and Physics SS2, on their classes' lists of
// tests: SS1 Chemistry's, which the tutor account sets its class, and Physics SS2's, open now,
// which nobody has handed in yet (the one whose answers the student's @admin alert says are
// posted in the class chat).
inline constexpr DemoTestEntity atomicStructureCheck{"demo-class-test-chem", "Atomic structure check",
                                                     chemistryClass.id, chemistryClass.title};
inline constexpr DemoTestEntity kinematicsCheck{"demo-class-test-phy", "Kinematics check", physicsClass.id,
                                                physicsClass.title};

// A choice question that more than one page shows, with its options in the order every page
// letters them (nullptr after the last), its key and the key it had before an answer key change
// re-marked its answers, how long ago that change was made and how long ago the student's
// dispute that led to it was raised.
struct DemoChoiceQuestion
{
    const char* stem;
    const char* options[4];
    int key;       // index into options: A is 0
    int formerKey; // the key before the change
    int keyChangedHoursAgo;
    int disputedHoursAgo;

    constexpr int optionCount() const
    {
        int n = 0;
        while (n < 4 && options[n])
            ++n;
        return n;
    }
};
// The choice question that opens Biology 101's tests. Its key named the ribosome (B) until the
// student's dispute was upheld in an expert's ruling eight days ago; the answers were re-marked
// and the key is the mitochondrion (A) since, on every test that asks it.
inline constexpr DemoChoiceQuestion respirationQuestion{
    "Which organelle carries out aerobic respiration?",
    {"Mitochondrion", "Ribosome", "Nucleus", "Golgi body"},
    0,
    1,
    8 * 24,
    8 * 24 + 20};
// The gap of Photosynthesis check's passage, its fourth question. Its key named nitrogen (B)
// until the class's tutor found the student's dispute right and an expert approved the fix a day
// ago; the answers were re-marked and the key is oxygen (A) since.
inline constexpr DemoChoiceQuestion gapQuestion{
    "Choose the word for the gap.", {"oxygen", "nitrogen", "hydrogen", nullptr}, 0, 1, 24, 60};
inline QString demoOptionLetter(int index) { return QString(QChar(u'A' + index)); }

// Biology 101's class test that the class sat while the student was away ill: ten one-point
// choice questions, each with its key (A) and one wrong option (B). It has closed, so the tutor
// account's list of tests holds it among the tests done and the student's does not. The first is the question on
// aerobic respiration, its key corrected before the quiz was sat; the ninth is the one Bola and
// Chidi dispute.
inline constexpr DemoTestEntity cellsQuiz{"demo-class-test-1", "Cells quiz", biologyClass.id,
                                          biologyClass.title};
struct DemoQuizQuestion
{
    const char* stem;
    const char* key;
    const char* wrong;
};
inline constexpr DemoQuizQuestion cellsQuizQuestions[] = {
    {respirationQuestion.stem, respirationQuestion.options[respirationQuestion.key],
     respirationQuestion.options[respirationQuestion.formerKey]},
    {"What does the cell membrane do?", "Controls what enters and leaves the cell", "Makes proteins"},
    {"Where is a cell's DNA kept?", "In the nucleus", "In the cell wall"},
    {"Which organelle makes proteins?", "Ribosome", "Vacuole"},
    {"What do chloroplasts carry out?", "Photosynthesis", "Digestion"},
    {"Which cells have a cell wall?", "Plant cells", "Animal cells"},
    {"What fills most of the cell?", "Cytoplasm", "Plasma"},
    {"Which molecule carries the cell's energy?", "ATP", "Glucose"},
    {"What is the smallest unit of life?", "The cell", "A virus"},
    {"Which organelle stores water in a plant cell?", "The vacuole", "The nucleus"},
};
inline constexpr int cellsQuizLength = int(sizeof(cellsQuizQuestions) / sizeof(cellsQuizQuestions[0]));
// A question of the quiz and its two options, as every page of it names them: "q-1", "q-1-a"
// (the key) and "q-1-b".
inline QString cellsQuizQuestionId(int index) { return QStringLiteral("q-%1").arg(index + 1); }
inline QString cellsQuizOptionId(int index, bool key)
{
    return cellsQuizQuestionId(index) + (key ? QStringLiteral("-a") : QStringLiteral("-b"));
}

// An invite link in the service's own form: "/invite/<token>" on the app's address.
inline QString demoInviteUrl(const QString& token)
{
    return QStringLiteral("https://quillmere.app/invite/") + token;
}

// A person as most answers carry one: {"userId", "displayName"}.
inline QJsonObject demoPersonJson(const DemoPerson& person)
{
    return QJsonObject{{"userId", QString::fromUtf8(person.id)},
                       {"displayName", QString::fromUtf8(person.name)}};
}

// --- The learning areas (tests, results, disputes, study): Biology 101's students as its results,
// re-marks and disputes name them, the student account first ---
inline constexpr DemoPerson tobi{"user-tobi", "Tobi Lawal", "tobi.lawal@quillmere.test"};
inline constexpr DemoPerson funmi{"user-funmi", "Funmi Adeyemi", "funmi.adeyemi@quillmere.test"};
inline constexpr DemoPerson biologyStudents[]{studentAccount, bola, chidi, ngozi, amaka, tobi, funmi};
// A subject expert beside the staff account, who settles disputes and corrects keys in the library.
inline constexpr DemoPerson kemi{"user-kemi", "Kemi Ojo", "kemi.ojo@quillmere.test"};

// Biology 101's question bank, course by course: what choosing a test's questions and the scope
// preview count for one of its courses, and, summed, the class's questions as its card counts them.
struct DemoCourseQuestions
{
    const DemoCourse* course;
    int questions;
    int vetted;
};
inline constexpr DemoCourseQuestions biologyQuestions[]{{&cellBiology, 72, 60}, {&genetics, 48, 36}};
inline constexpr int biologyClassQuestionCount = [] {
    int sum = 0;
    for (const DemoCourseQuestions& c : biologyQuestions)
        sum += c.questions;
    return sum;
}();
inline constexpr int biologyClassVettedCount = [] {
    int sum = 0;
    for (const DemoCourseQuestions& c : biologyQuestions)
        sum += c.vetted;
    return sum;
}();
// The fixes to Physics SS2's Mechanics questions in the question fixes queue, and how many of
// them wait for the tutor's decision (all but the one returned to its author), as the queue lists
// them and the tutor's Home counts them.
inline constexpr int mechanicsQuestionFixCount = 45;
inline constexpr int mechanicsQuestionFixesToDecide = mechanicsQuestionFixCount - 1;

// --- The tutor's provider class, the Algebra crash course (demo_wallet.cpp) ---
// The day the student asked to join it, in days before the demo's start: her enrolment, active
// since the day after, is the roster's row of that day (its students each asked on a day of their
// own, six days apart), and her class list says she joined it then.
inline constexpr int algebraEnrolmentAskedDaysAgo = 25;

// --- Study groups and their invite links (demo_groups.cpp) ---
// The peer group every demo account is a member of; its invite link is the one its members pass
// on, so it opens as a group the account is already in (joining it again is refused).
inline constexpr DemoSpace saturdayCircle{"grp-peer-open", "GROUP", "Saturday physics circle",
                                          "Waves and optics"};
inline constexpr char saturdayCircleInviteToken[] = "SatPhys2026friends";
// Its members: the three demo accounts and five of the student's classmates (demo_groups.cpp).
inline constexpr int saturdayCircleMemberCount = 8;
// A peer group no demo account is in yet, to which Bola's invite link leads.
inline constexpr DemoSpace wavesCircle{"grp-peer-waves", "GROUP", "Waves revision circle",
                                       "Waves and optics"};
inline constexpr char wavesCircleInviteToken[] = "WavesCircle2026";
// The study group the tutor account runs for the SS2 biology students of Kings College Lagos
// (the secondary school of demo_org_facts.h), the student among its members; its members elect
// its coordinator, and it has none yet.
inline constexpr DemoSpace kingsBiologyGroup{"grp-inst", "GROUP", "Kings College Lagos SS2 Biology",
                                             "Biology"};

// --- Physics SS2's courses and the courses beside them in the content, flash, question bank,
// vetting and study areas (the course facts of Physics SS2 are demo_course_facts.h's) ---
// Physics SS2's third course: nothing of it taught yet, and its questions not written yet.
inline constexpr DemoCourse electricity{"course-electricity", "Electricity", physicsClass.id, "PHY 203"};
// The own course of statistics in the student's own space (My Space), and the course of further
// mathematics the student flashes in Maths SS2: two courses, two codes.
inline constexpr DemoCourse statistics{"ms-course-stats", "Statistics", studentSpace.id, "MTH 220"};
inline constexpr DemoCourse furtherMathematics{"course-further-maths", "Further mathematics", "space-mth-ss2",
                                               "MTH 230"};
// Chemistry SS2's course, which the student flashes and the tutor and staff accounts teach (its
// outline the Library's Organic chemistry, CHM-L210; its tutors the class's own).
inline constexpr DemoCourse organicChemistry{"course-organic", "Organic chemistry", chemistryClassSs2.id,
                                             "CHM 110"};
// The staff account's own course (My Space), the Library's Algebra foundations, whose questions
// its filing queue files.
inline constexpr DemoCourse algebraFoundations{"cd-course-alg", "Algebra foundations", staffSpace.id,
                                               "ALG 101"};

} // namespace qm::test::demo
