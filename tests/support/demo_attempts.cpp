// Demo data: attempts and their answers, disputes, score changes and analytics.
//
// The demo student has one attempt in progress ("demo-attempt-1" of test "demo-test-1", a
// Biology 101 test with a choice question, a short answer, a theory question and a cloze
// passage, two answers already given, 45 minutes) and two handed-in attempts with their results
// ("demo-attempt-2" of "demo-test-2", "demo-attempt-3" of "demo-test-3"). Starting any test
// makes a fresh attempt: "demo-test-2" runs 30 minutes, "demo-test-3" is untimed, and
// "demo-test-4" (15 minutes) is the long one: two sections, a cloze passage with two gaps, a
// reading passage, maths and a figure. Flash sessions ("flash-attempt-N" of "flash-test-N",
// started by the flash demo) and flash topic tests ("attempt-<topic test>", 15 minutes) are
// made when the player first reads them: Mechanics questions with figures and maths, each
// answer judged at once. Answers and hand-ins change the demo state (guarded by a mutex); a
// second hand-in answers 409 "ATTEMPT_SUBMITTED"; an answer after the time is over answers
// 409 "TIME_UP". The student's two upheld disputes are listed on the questions of the
// handed-in attempts.
#include "demo_course_facts.h"
#include "demo_data.h"
#include "demo_figures.h"
#include "demo_learning.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>

#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace qm::test {

namespace {

const QString kInProgress = QStringLiteral("demo-attempt-1");
const QString kFlashAttemptPrefix = QStringLiteral("flash-attempt-");
const QString kFlashTestPrefix = QStringLiteral("flash-test-");
const QString kTopicAttemptPrefix = QStringLiteral("attempt-");
const QString kTopicTestPrefix = QStringLiteral("test-");
// The question figures the demo serves (demo_figures.h): a block on a slope, a rising-then-level
// line graph, a leaf in the light.
const QString kFigureForces = kDemoFigureForces;
const QString kFigureGraph = kDemoFigureGraph;
// The gate tests of the study plans' topics ("m-1-gate" of Mechanics, "w-1-gate" of Waves and optics).
const QString kMechanicsGatePrefix = QStringLiteral("m-");
const QString kWavesGatePrefix = QStringLiteral("w-");
const QString kGateSuffix = QStringLiteral("-gate");
constexpr int kMinute = 60;
constexpr int kFlashQuestions = 5;
constexpr std::size_t kGateQuestions = 3;

// The time limit of a fresh attempt of the test, in seconds; 0: untimed.
int timeLimitFor(const QString& testId)
{
    if (testId == "demo-test-1") return 45 * kMinute;
    if (testId == "demo-test-2") return 30 * kMinute;
    if (testId == "demo-test-3") return 0;
    if (testId == "demo-test-4") return 15 * kMinute;
    if (testId.startsWith(kFlashTestPrefix)) return 0;
    if (testId.startsWith(kTopicTestPrefix)) return 15 * kMinute;
    return 20 * kMinute;
}

struct DemoAnswer
{
    std::optional<QString> option;
    std::optional<QString> text;
};

struct DemoAttempt
{
    QString id;
    QString testId;
    QString testTitle;
    QString scopeType = QStringLiteral("COURSE");
    QString scopeTitle = QStringLiteral("Biology 101");
    QString spaceId;
    QString status = QStringLiteral("IN_PROGRESS");
    QString startedAt;
    QString submittedAt;
    int timeLimitSeconds = 0; // 0: untimed
    bool flash = false;       // a flash session: its result leads back to the flash pages
    std::map<QString, DemoAnswer> answers;

    bool timeIsOver() const
    {
        if (timeLimitSeconds <= 0) return false;
        return QDateTime::fromString(startedAt, Qt::ISODate).addSecs(timeLimitSeconds) <
               QDateTime::currentDateTimeUtc();
    }
};

struct DemoAttempts
{
    std::mutex mutex;
    std::map<QString, DemoAttempt> byId;
    int started = 0;
};

QJsonObject attemptOption(const QString& id, const QString& label, const QString& body, int position)
{
    return QJsonObject{{"id", id}, {"label", label}, {"body", body}, {"position", position}};
}

// The questions of every demo test, with the key of the choice and cloze questions.
struct DemoQuestion
{
    QJsonObject question;
    std::optional<QString> key;
    QString correctAnswer;
};

QJsonObject md(QJsonObject question)
{
    question.insert("contentFormat", "MARKDOWN_V1");
    return question;
}

QJsonObject figure(const QString& assetId, const QString& credit)
{
    return QJsonObject{{"assetId", assetId}, {"credit", credit}};
}

// "demo-test-4": two sections (inheritance; reading), maths in stems and options, a figure, a
// cloze passage with two gaps and a reading passage with a choice and a theory question.
std::vector<DemoQuestion> geneticsQuestions(const QString& testId)
{
    const QString p = testId + QStringLiteral("-q");
    const QString cloze = testId + QStringLiteral("-cloze");
    const QString reading = testId + QStringLiteral("-reading");
    const QString clozeText =
        QStringLiteral(
        "Genes are short sections of **(1)** ____ that tell a cell how to build a protein. Different versions "
        "of the same gene are called **(2)** ____, and one of them can hide the other.");
    const QString readingText = QStringLiteral(
        "Gregor Mendel crossed tall pea plants with short ones. Every plant of the first generation was "
        "tall. When he let those plants fertilise themselves, about three in every four of the next "
        "generation were tall and one in four was short.\n\nMendel explained this with pairs of *factors*, "
        "one from each parent, of which the tall one is **dominant**.");
    const auto withPassage = [](QJsonObject q, const QString& id, const char* title, const QString& text,
                                int at) {
        q.insert("stimulusId", id);
        q.insert("stimulusTitle", title);
        q.insert("stimulusContent", text);
        q.insert("stimulusPosition", at);
        return q;
    };
    std::vector<DemoQuestion> out;
    out.push_back(
        {md(QJsonObject{{"position", 0},
                        {"questionId", QString(p + "1")},
                        {"questionType", "MCQ"},
                        {"stem", "In the cross $Aa \\times Aa$, what fraction of the offspring is "
                                 "expected to show the recessive trait?"},
                        {"options", QJsonArray{attemptOption(QString(p + "1-a"), "A", "$\\frac{1}{4}$", 0),
                                               attemptOption(QString(p + "1-b"), "B", "$\\frac{1}{2}$", 1),
                                               attemptOption(QString(p + "1-c"), "C", "$\\frac{3}{4}$", 2),
                                               attemptOption(QString(p + "1-d"), "D", "$1$", 3)}}}),
         QString(p + "1-a"), QStringLiteral("1/4")});
    out.push_back(
        {md(QJsonObject{{"position", 1},
                        {"questionId", QString(p + "2")},
                        {"questionType", "MCQ"},
                        {"stem", "A pea plant of genotype $Tt$ is crossed with a $tt$ plant. What ratio "
                                 "of tall to short plants do you expect?"},
                        {"options", QJsonArray{attemptOption(QString(p + "2-a"), "A", "$1 : 1$", 0),
                                               attemptOption(QString(p + "2-b"), "B", "$3 : 1$", 1),
                                               attemptOption(QString(p + "2-c"), "C", "$1 : 0$", 2)}}}),
         QString(p + "2-a"), QStringLiteral("1 : 1")});
    out.push_back(
        {md(QJsonObject{{"position", 2},
                        {"questionId", QString(p + "3")},
                        {"questionType", "SHORT_ANSWER"},
                        {"stem", "Name the molecule in the nucleus that carries the genetic code."}}),
         std::nullopt, QStringLiteral("DNA")});
    QJsonObject graph = md(QJsonObject{
        {"position", 3},
        {"questionId", QString(p + "4")},
        {"questionType", "MCQ"},
        {"stem", QString("![A yeast population over time](asset:" + kFigureGraph +
                         ")\n\nThe graph shows a yeast population growing in a flask of sugar solution. Why "
                         "does the line level off?")},
        {"options",
         QJsonArray{attemptOption(QString(p + "4-a"), "A", "The sugar runs short", 0),
                    attemptOption(QString(p + "4-b"), "B", "Yeast cells only divide in the light", 1),
                    attemptOption(QString(p + "4-c"), "C", "The cells have all become the same", 2)}}});
    graph.insert("figures", QJsonArray{figure(kFigureGraph, "Graph: Northgate College science department")});
    out.push_back({graph, QString(p + "4-a"), QStringLiteral("The sugar runs short")});
    QJsonObject gap1 = withPassage(
        md(QJsonObject{{"position", 4},
                       {"questionId", QString(p + "5")},
                       {"questionType", "MCQ"},
                       {"clozeGap", 1},
                       {"stem", "Choose the word for gap (1)."},
                       {"options", QJsonArray{attemptOption(QString(p + "5-a"), "A", "DNA", 0),
                                              attemptOption(QString(p + "5-b"), "B", "starch", 1),
                                              attemptOption(QString(p + "5-c"), "C", "cell wall", 2)}}}),
        cloze, "Genes", clozeText, 0);
    out.push_back({gap1, QString(p + "5-a"), QStringLiteral("DNA")});
    QJsonObject gap2 = withPassage(
        md(QJsonObject{{"position", 5},
                       {"questionId", QString(p + "6")},
                       {"questionType", "MCQ"},
                       {"clozeGap", 2},
                       {"stem", "Choose the word for gap (2)."},
                       {"options", QJsonArray{attemptOption(QString(p + "6-a"), "A", "alleles", 0),
                                              attemptOption(QString(p + "6-b"), "B", "enzymes", 1),
                                              attemptOption(QString(p + "6-c"), "C", "chromosomes", 2)}}}),
        cloze, "Genes", clozeText, 0);
    out.push_back({gap2, QString(p + "6-a"), QStringLiteral("alleles")});
    QJsonObject mendel1 = withPassage(
        md(QJsonObject{{"position", 6},
                       {"questionId", QString(p + "7")},
                       {"questionType", "MCQ"},
                       {"stem", "What share of the second generation was short?"},
                       {"options", QJsonArray{attemptOption(QString(p + "7-a"), "A", "about $25\\%$", 0),
                                              attemptOption(QString(p + "7-b"), "B", "about $50\\%$", 1),
                                              attemptOption(QString(p + "7-c"), "C", "none", 2)}}}),
        reading, "Mendel's peas", readingText, 1);
    out.push_back({mendel1, QString(p + "7-a"), QStringLiteral("about 25%")});
    QJsonObject mendel2 = withPassage(
        md(QJsonObject{{"position", 7},
                       {"questionId", QString(p + "8")},
                       {"questionType", "THEORY"},
                       {"stem",
                        "Use a Punnett square for $Tt \\times Tt$ to explain why one plant in four of "
                        "the second generation was short."}}),
        reading, "Mendel's peas", readingText, 1);
    out.push_back(
        {mendel2, std::nullopt,
         QStringLiteral("Only tt plants are short, and tt is one of the four equally likely pairs.")});
    return out;
}

// A choice question of a flash session, a topic test or a study plan's gate: its stem, its
// options (the first is right) and any figure.
struct ChoiceRow
{
    QString stem;
    QStringList options;
    std::optional<QString> figureId;
    QString credit;
};

// Five choice questions; the right option is not always the first one shown.
std::vector<DemoQuestion> choiceQuestions(const QString& testId, const ChoiceRow (&rows)[kFlashQuestions])
{
    const QString p = testId + QStringLiteral("-q");
    const int keyAt[kFlashQuestions] = {0, 1, 2, 0, 1};
    std::vector<DemoQuestion> out;
    for (int i = 0; i < kFlashQuestions; ++i) {
        const ChoiceRow& row = rows[i];
        const QString id = p + QString::number(i + 1);
        QStringList shown = row.options;
        shown.move(0, keyAt[i]);
        QJsonArray options;
        for (int o = 0; o < shown.size(); ++o)
            options.append(attemptOption(id + "-" + QChar(u'a' + o), QString(QChar(u'A' + o)), shown[o], o));
        QJsonObject q = md(QJsonObject{{"position", i},
                                       {"questionId", id},
                                       {"questionType", "MCQ"},
                                       {"stem", row.stem},
                                       {"options", options}});
        if (row.figureId) q.insert("figures", QJsonArray{figure(*row.figureId, row.credit)});
        out.push_back({q, id + "-" + QChar(u'a' + keyAt[i]), row.options.front()});
    }
    return out;
}

// A flash session, topic test or Mechanics gate: Mechanics, with both figures and maths.
std::vector<DemoQuestion> mechanicsQuestions(const QString& testId)
{
    const ChoiceRow rows[kFlashQuestions] = {
        {QString("![A block resting on a slope](asset:" + kFigureForces +
                 ")\n\nThe block rests on the slope without moving. Which force keeps it from sliding down?"),
         {"Friction up the slope", "The normal force", "Its weight"},
         kFigureForces,
         QStringLiteral("Diagram: Quillmere physics team")},
         {QStringLiteral("A car speeds up from $0$ to $20$ m/s in $5$ s. What is its acceleration?"),
                         {"$4$ m/s²", "$100$ m/s²", "$0.25$ m/s²"}, std::nullopt, {}},
          {QString("![Velocity against time](asset:" + kFigureGraph +
                   ")\n\nWhat does the level part of the graph show?"),
           {"A constant velocity", "The object has stopped", "A constant acceleration"},
           kFigureGraph,
           QStringLiteral("Graph: Northgate College science department")},
           {QStringLiteral("A $2$ kg trolley accelerates at $3$ m/s². Using $F = ma$, what is the net force on it?"),
                {"$6$ N", "$1.5$ N", "$5$ N"}, std::nullopt, {}},
            {QStringLiteral("Which statement is Newton's first law?"),
                            {"An object keeps its velocity unless a net force acts on it",
                             "Every action has an equal reaction", "Force equals mass times acceleration"},
                            std::nullopt, {}},
           };
    return choiceQuestions(testId, rows);
}

// The gate of a Waves and optics topic.
std::vector<DemoQuestion> wavesQuestions(const QString& testId)
{
    const ChoiceRow rows[kFlashQuestions] = {
        {QStringLiteral("What is meant by the wavelength of a wave?"),
                        {"The distance between two neighbouring crests", "The height of a crest",
                         "The time for one wave"},
                        std::nullopt, {}},
         {QStringLiteral("A wave has a frequency of $5$ Hz and a wavelength of $2$ m. What is its speed?"),
                         {"$10$ m/s", "$2.5$ m/s", "$7$ m/s"}, std::nullopt, {}},
          {QStringLiteral("Which of these is a transverse wave?"),
                          {"Light", "Sound in air", "A pressure pulse in a spring"}, std::nullopt, {}},
           {QStringLiteral("Light passes from air into glass. What happens to its speed?"),
                           {"It falls", "It rises", "It stays the same"}, std::nullopt, {}},
            {QStringLiteral("The angle of incidence on a plane mirror is $30°$. What is the angle of reflection?"),
                 {"$30°$", "$60°$", "$90°$"}, std::nullopt, {}},
           };
    return choiceQuestions(testId, rows);
}

// Physics SS2's Kinematics check, its class test on motion.
std::vector<DemoQuestion> kinematicsCheckQuestions(const QString& testId)
{
    const ChoiceRow rows[kFlashQuestions] = {
        {QStringLiteral("A cyclist rides $120$ m in $20$ s. What is her average speed?"),
                        {"$6$ m/s", "$2400$ m/s", "$0.17$ m/s"}, std::nullopt, {}},
         {QStringLiteral("Which of these is a vector quantity?"), {"Velocity", "Speed", "Distance"},
                         std::nullopt, {}},
          {QStringLiteral("A car speeds up from rest to $12$ m/s in $4$ s. What is its acceleration?"),
                          {"$3$ m/s²", "$48$ m/s²", "$8$ m/s²"}, std::nullopt, {}},
           {QStringLiteral("What does the slope of a velocity-time graph give?"),
                           {"The acceleration", "The distance travelled", "The speed"}, std::nullopt, {}},
            {QStringLiteral("A bus moves at a steady $15$ m/s for $10$ s. How far does it go?"),
                            {"$150$ m", "$1.5$ m", "$25$ m"}, std::nullopt, {}},
           };
    return choiceQuestions(testId, rows);
}

// SS1 Chemistry's Atomic structure check.
std::vector<DemoQuestion> atomicStructureQuestions(const QString& testId)
{
    const ChoiceRow rows[kFlashQuestions] = {
        {QStringLiteral("Which particle in an atom has no charge?"),
                        {"The neutron", "The proton", "The electron"}, std::nullopt, {}},
         {QStringLiteral("An atom has $11$ protons and $12$ neutrons. What is its mass number?"),
                         {"$23$", "$11$", "$1$"}, std::nullopt, {}},
          {QStringLiteral("Where in an atom are its electrons?"),
                          {"In shells around the nucleus", "Inside the nucleus", "Between the protons"},
                          std::nullopt, {}},
           {QStringLiteral("What is the atomic number of an element?"),
                           {"The number of protons in its atom", "The number of neutrons in its atom",
                            "The number of shells in its atom"},
                           std::nullopt, {}},
            {QStringLiteral("Carbon-12 and carbon-14 are isotopes. What differs between their atoms?"),
                            {"The number of neutrons", "The number of protons", "The number of electrons"},
                            std::nullopt, {}},
           };
    return choiceQuestions(testId, rows);
}

// The id of an option of the first question of a Biology 101 test ("demo-test-3-q1-a").
QString respirationOptionId(const QString& testId, int index)
{
    return testId + QStringLiteral("-q1-") + demo::demoOptionLetter(index).toLower();
}

std::vector<DemoQuestion> biologyQuestions(const QString& testId)
{
    const QString p = testId + QStringLiteral("-q");
    const QString passage = QStringLiteral(
        "Plants make their own food by **photosynthesis**. In the leaves, chlorophyll absorbs light and the "
        "plant turns carbon dioxide and water into glucose, giving off ___ as a by-product.");
    std::vector<DemoQuestion> out;
    const demo::DemoChoiceQuestion& respiration = demo::respirationQuestion;
    QJsonArray respirationOptions;
    for (int i = 0; i < int(std::size(respiration.options)); ++i)
        respirationOptions.append(attemptOption(respirationOptionId(testId, i), demo::demoOptionLetter(i),
                                                respiration.options[i], i));
    out.push_back({QJsonObject{{"position", 0},
                               {"questionId", QString(p + "1")},
                               {"questionType", "MCQ"},
                               {"contentFormat", "MARKDOWN_V1"},
                               {"stem", respiration.stem},
                               {"options", respirationOptions}},
                   respirationOptionId(testId, respiration.key),
                   QString::fromUtf8(respiration.options[respiration.key])});
    out.push_back({QJsonObject{{"position", 1},
                               {"questionId", QString(p + "2")},
                               {"questionType", "SHORT_ANSWER"},
                               {"contentFormat", "MARKDOWN_V1"},
                               {"stem", "Name the pigment that gives leaves their green colour."}},
                   std::nullopt, QStringLiteral("Chlorophyll")});
    out.push_back({QJsonObject{{"position", 2},
                               {"questionId", QString(p + "3")},
                               {"questionType", "THEORY"},
                               {"contentFormat", "MARKDOWN_V1"},
                               {"stem", "Explain why the rate of photosynthesis levels off at high light "
                                        "intensity. Mention one limiting factor."}},
                   std::nullopt,
                   QStringLiteral("Another factor, such as carbon dioxide or temperature, limits it.")});
    const demo::DemoChoiceQuestion& gap = demo::gapQuestion;
    QJsonArray gapOptions;
    for (int i = 0; i < gap.optionCount(); ++i)
        gapOptions.append(attemptOption(QString(p + "4-" + demo::demoOptionLetter(i).toLower()),
                                        demo::demoOptionLetter(i), gap.options[i], i));
    out.push_back({QJsonObject{{"position", 3},
                               {"questionId", QString(p + "4")},
                               {"questionType", "MCQ"},
                               {"contentFormat", "MARKDOWN_V1"},
                               {"stimulusId", QString(testId + "-passage")},
                               {"stimulusTitle", "Photosynthesis"},
                               {"stimulusContent", passage},
                               {"stimulusPosition", 0},
                               {"clozeGap", 1},
                               {"stem", gap.stem},
                               {"options", gapOptions}},
                   QString(p + "4-" + demo::demoOptionLetter(gap.key).toLower()),
                   QString::fromUtf8(gap.options[gap.key])});
    QJsonObject leaf = md(QJsonObject{
        {"position", 4},
        {"questionId", QString(p + "5")},
        {"questionType", "MCQ"},
        {"stem",
         QString("![Light falling on a leaf](asset:" + kDemoFigureLeaf +
                 ")\n\nThe figure shows light falling on a leaf. Where does the light reaction take place?")},
        {"options", QJsonArray{attemptOption(QString(p + "5-a"), "A", "Thylakoid membranes", 0),
                               attemptOption(QString(p + "5-b"), "B", "Cell wall", 1),
                               attemptOption(QString(p + "5-c"), "C", "Vacuole", 2)}}});
    leaf.insert("figures", QJsonArray{figure(kDemoFigureLeaf, "Drawing: Quillmere demo")});
    out.push_back({leaf, QString(p + "5-a"), QStringLiteral("Thylakoid membranes")});
    return out;
}

// The questions of every demo test, by its id.
// The Cells quiz's ten choice questions, each its key (A) and one wrong option (B), by the ids its
// results name them.
std::vector<DemoQuestion> cellsQuizQuestions()
{
    std::vector<DemoQuestion> out;
    for (int q = 0; q < demo::cellsQuizLength; ++q) {
        const demo::DemoQuizQuestion& question = demo::cellsQuizQuestions[q];
        out.push_back(
            {QJsonObject{
                 {"position", q},
                 {"questionId", demo::cellsQuizQuestionId(q)},
                 {"questionType", "MCQ"},
                 {"contentFormat", "MARKDOWN_V1"},
                 {"stem", question.stem},
                 {"options",
                  QJsonArray{attemptOption(demo::cellsQuizOptionId(q, true), "A", question.key, 0),
                             attemptOption(demo::cellsQuizOptionId(q, false), "B", question.wrong, 1)}}},
             demo::cellsQuizOptionId(q, true), QString::fromUtf8(question.key)});
    }
    return out;
}

std::vector<DemoQuestion> attemptQuestionsOf(const QString& testId)
{
    if (testId == "demo-test-4") return geneticsQuestions(testId);
    if (testId == QLatin1String(demo::cellsQuiz.id)) return cellsQuizQuestions();
    if (testId == QLatin1String(demo::kinematicsCheck.id)) return kinematicsCheckQuestions(testId);
    if (testId == QLatin1String(demo::atomicStructureCheck.id)) return atomicStructureQuestions(testId);
    if (testId.startsWith(kFlashTestPrefix) || testId.startsWith(kTopicTestPrefix))
        return mechanicsQuestions(testId);
    // A study plan's gate asks three questions.
    const auto gate = [](std::vector<DemoQuestion> questions) {
        questions.resize(kGateQuestions);
        return questions;
    };
    if (testId.startsWith(kMechanicsGatePrefix) && testId.endsWith(kGateSuffix))
        return gate(mechanicsQuestions(testId));
    if (testId.startsWith(kWavesGatePrefix) && testId.endsWith(kGateSuffix))
        return gate(wavesQuestions(testId));
    return biologyQuestions(testId);
}

// The sections of a test's questions.
QJsonArray sectionsOf(const QString& testId)
{
    if (testId == "demo-test-4")
        return QJsonArray{QJsonObject{{"position", 0},
                                      {"name", "Inheritance"},
                                      {"instructions", "Answer every question. Show your working on paper."},
                                      {"firstPosition", 0},
                                      {"lastPosition", 3},
                                      {"marksPerQuestion", 1}},
                          QJsonObject{{"position", 1},
                                      {"name", "Reading"},
                                      {"instructions", "Read each passage before its questions."},
                                      {"firstPosition", 4},
                                      {"lastPosition", 7},
                                      {"marksPerQuestion", 2}}};
    if (testId.startsWith(kFlashTestPrefix) || testId.startsWith(kTopicTestPrefix) ||
        testId.endsWith(kGateSuffix))
        return QJsonArray{};
    const auto section = [](int position, const demo::DemoTestSection& s) {
        return QJsonObject{{"position", position},
                           {"name", s.name},
                           {"firstPosition", s.firstPosition},
                           {"lastPosition", s.lastPosition},
                           {"marksPerQuestion", 1}};
    };
    QJsonArray sections;
    if (testId == QLatin1String(demo::photosynthesisTest.id)) {
        for (const demo::DemoTestSection& s : demo::photosynthesisSections) sections.append(section(sections.size(), s));
        return sections;
    }
    // Any other Biology 101 test: one section, named for what the test covers.
    const bool cellStructure = testId == QLatin1String(demo::cellStructureTest.id);
    sections.append(section(0, {cellStructure ? "Cell structure" : "Cells and energy", 0, 4}));
    return sections;
}

QJsonObject attemptJson(const DemoAttempt& attempt)
{
    QJsonArray questions;
    for (DemoQuestion& q : attemptQuestionsOf(attempt.testId)) {
        const QString id = q.question.value("questionId").toString();
        if (const auto found = attempt.answers.find(id); found != attempt.answers.end()) {
            if (found->second.option) q.question.insert("selectedOptionId", *found->second.option);
            if (found->second.text) q.question.insert("responseText", *found->second.text);
        }
        questions.append(q.question);
    }
    QJsonObject out{{"id", attempt.id},
                    {"testId", attempt.testId},
                    {"spaceId", attempt.spaceId},
                    {"takerId", "demo-student"},
                    {"status", attempt.status},
                    {"startedAt", attempt.startedAt},
                    {"questions", questions},
                    {"sections", sectionsOf(attempt.testId)},
                    {"serverNow", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}};
    if (attempt.timeLimitSeconds > 0) out.insert("timeLimitSeconds", attempt.timeLimitSeconds);
    if (attempt.status == "IN_PROGRESS") {
        const QDateTime started = QDateTime::fromString(attempt.startedAt, Qt::ISODate);
        if (attempt.timeLimitSeconds > 0)
            out.insert("deadlineAt", started.addSecs(attempt.timeLimitSeconds).toString(Qt::ISODate));
    } else {
        out.insert("submittedAt", attempt.submittedAt);
    }
    return out;
}

// When the first question of Biology 101's tests had its key changed.
QDateTime keyChangedAt()
{
    return QDateTime::currentDateTimeUtc().addSecs(-qint64(demo::respirationQuestion.keyChangedHoursAgo) *
                                                   3600);
}

bool handedInBeforeKeyChange(const DemoAttempt& attempt)
{
    return attempt.status == "SUBMITTED" && attempt.spaceId == QLatin1String(demo::biologyClass.id) &&
           QDateTime::fromString(attempt.submittedAt, Qt::ISODate) < keyChangedAt();
}

QJsonObject scoreJson(const DemoAttempt& attempt)
{
    QJsonArray answers;
    int awarded = 0;
    int awardedBefore = 0; // added to `awarded` below: the points before the key change
    int graded = 0;
    int unscored = 0;
    for (const DemoQuestion& q : attemptQuestionsOf(attempt.testId)) {
        const QString id = q.question.value("questionId").toString();
        const auto given = attempt.answers.find(id);
        // The result numbers its answers from 1 (the question's place on the paper, counted from 0,
        // plus one).
        QJsonObject a{{"questionId", id},
                      {"stem", q.question.value("stem")},
                      {"questionType", q.question.value("questionType")},
                      {"position", q.question.value("position").toInt() + 1},
                      {"correctAnswer", q.correctAnswer},
                      {"vettingStatus", id.endsWith("q3") ? "UNVETTED" : "SME_APPROVED"},
                      {"referenceCode", QString("BIO-" + id.right(2).toUpper())}};
        if (q.question.contains("options")) {
            QJsonArray options;
            for (const auto& value : q.question.value("options").toArray()) {
                QJsonObject o = value.toObject();
                o.remove("position");
                o.insert("isCorrect", q.key && o.value("id").toString() == *q.key);
                options.append(o);
            }
            a.insert("options", options);
        }
        if (q.question.contains("stimulusId")) {
            for (const char* key : {"stimulusId", "stimulusTitle", "stimulusContent", "clozeGap"})
                a.insert(key, q.question.value(key));
        }
        bool correct = false;
        if (given != attempt.answers.end()) {
            if (given->second.option) a.insert("selectedOptionId", *given->second.option);
            if (given->second.text) a.insert("responseText", *given->second.text);
            if (q.key)
                correct = given->second.option == q.key;
            else
                correct = given->second.text && given->second.text->contains(
                                                    q.correctAnswer.section(' ', 0, 0), Qt::CaseInsensitive);
        }
        const bool theory = q.question.value("questionType").toString() == "THEORY";
        if (theory) {
            a.insert("scoreStatus", "PENDING");
            ++unscored;
        } else {
            a.insert("scoreStatus", "AUTO_SCORED");
            a.insert("isCorrect", correct);
            a.insert("pointsAwarded", correct ? 1 : 0);
            awarded += correct ? 1 : 0;
            ++graded;
        }
        // An answer handed in while the question had its former key was marked again when the key
        // changed.
        const demo::DemoChoiceQuestion& respiration = demo::respirationQuestion;
        const bool remarked = given != attempt.answers.end() && given->second.option &&
                              q.question.value("stem").toString() == QLatin1String(respiration.stem) &&
                              handedInBeforeKeyChange(attempt);
        if (remarked) {
            const bool wasCorrect =
                *given->second.option == respirationOptionId(attempt.testId, respiration.formerKey);
            a.insert("remark", QJsonObject{{"at", keyChangedAt().toString(Qt::ISODate)},
                                           {"wasCorrect", wasCorrect},
                                           {"nowCorrect", correct},
                                           {"fromLabel", demo::demoOptionLetter(respiration.formerKey)},
                                           {"toLabel", demo::demoOptionLetter(respiration.key)},
                                           {"cause", "RULING"}});
            if (wasCorrect != correct) awardedBefore += wasCorrect ? 1 : -1;
        }
        a.insert("answerCorrectedAfterSubmit", remarked);
        answers.append(a);
    }
    awardedBefore += awarded;
    const int possible = graded;
    // Points per section, by the positions each covers.
    QJsonArray sectionScores;
    for (const auto& value : sectionsOf(attempt.testId)) {
        const QJsonObject section = value.toObject();
        const int first = section.value("firstPosition").toInt();
        const int last = section.value("lastPosition").toInt();
        int sectionAwarded = 0;
        int sectionPossible = 0;
        for (const auto& answer : answers) {
            const QJsonObject a = answer.toObject();
            const int at = a.value("position").toInt() - 1; // sections count places from 0
            if (at < first || at > last || a.value("scoreStatus").toString() != "AUTO_SCORED") continue;
            ++sectionPossible;
            sectionAwarded += a.value("pointsAwarded").toInt();
        }
        sectionScores.append(QJsonObject{{"position", section.value("position")},
                                         {"name", section.value("name")},
                                         {"pointsAwarded", sectionAwarded},
                                         {"pointsPossible", sectionPossible}});
    }
    QJsonObject out{{"id", QString("score-" + attempt.id)},
                    {"attemptId", attempt.id},
                    {"pointsAwarded", awarded},
                    {"pointsPossible", possible},
                    {"percentage", possible > 0 ? 100.0 * awarded / possible : 0.0},
                    {"gradedCount", graded},
                    {"unscoredCount", unscored},
                    {"answers", answers},
                    {"scoredAt", attempt.submittedAt},
                    {"sections", sectionScores},
                    {"reviewAvailable", true},
                    {"submittedBy", "STUDENT"}};
    if (awardedBefore != awarded) {
        out.insert("rescoredAt", keyChangedAt().toString(Qt::ISODate));
        out.insert("previousPointsAwarded", awardedBefore);
        out.insert("previousPercentage", possible > 0 ? 100.0 * awardedBefore / possible : 0.0);
    }
    if (attempt.flash)
        out.insert("flash", QJsonObject{{"spaceId", attempt.spaceId}, {"courseId", "course-mech"}});
    return out;
}

QJsonObject attemptSummaryJson(const DemoAttempt& attempt)
{
    QJsonObject out{{"id", attempt.id},
                    {"testId", attempt.testId},
                    {"testTitle", attempt.testTitle},
                    {"scopeNodeType", attempt.scopeType},
                    {"scopeNodeId",
                     attempt.scopeType == "COURSE" ? QStringLiteral("course-bio-101")
                                                   : QString(attempt.testId).remove(kGateSuffix)},
                     {"scopeNodeTitle", attempt.scopeTitle}, {"spaceId", attempt.spaceId},
                     {"takerId", "demo-student"}, {"status", attempt.status},
                     {"startedAt", attempt.startedAt}};
    if (attempt.status == "SUBMITTED") {
        const QJsonObject score = scoreJson(attempt);
        out.insert("scorePercentage", score.value("percentage"));
        out.insert("gradedCount", score.value("gradedCount"));
        out.insert("unscoredCount", score.value("unscoredCount"));
        out.insert("submittedAt", attempt.submittedAt);
    }
    return out;
}

QJsonObject attemptsPage(const QJsonArray& items)
{
    return QJsonObject{{"items", items},
                       {"page", 0},
                       {"size", 20},
                       {"totalElements", items.size()},
                       {"totalPages", items.isEmpty() ? 0 : 1}};
}

DemoAttempt demoAttempt(const QString& id, const QString& testId, const QString& title,
                        const QDateTime& started)
{
    DemoAttempt attempt;
    attempt.id = id;
    attempt.testId = testId;
    attempt.testTitle = title;
    attempt.spaceId = QStringLiteral("demo-vask-1");
    attempt.startedAt = started.toString(Qt::ISODate);
    return attempt;
}

// A dispute of the student's on a question of her handed-in attempts, with the votes her list of
// disputes gives it.
QJsonObject dispute(const QString& id, const QString& questionId, const QString& stem, const QString& status,
                    const QDateTime& created)
{
    int agrees = 0;
    int disagrees = 0;
    for (const QJsonValue& listed : demo::demoDisputesOnQuestion(questionId))
        if (listed.toObject().value("id").toString() == id) {
            agrees = listed.toObject().value("agrees").toInt();
            disagrees = listed.toObject().value("disagrees").toInt();
        }
    return QJsonObject{{"id", id},
                       {"questionId", questionId},
                       {"referenceCode", QString("BIO-" + questionId.right(2).toUpper())},
                       {"questionStem", stem},
                       {"reasonCode", "INCORRECT_ANSWER"},
                       {"comment", "The textbook names a second correct answer."},
                       {"status", status},
                       {"agrees", agrees},
                       {"disagrees", disagrees},
                       {"myVote", true},
                       {"mine", true},
                       {"canVote", false},
                       {"createdAt", created.toString(Qt::ISODate)},
                       {"updatedAt", created.addSecs(3600).toString(Qt::ISODate)},
                       {"messageCount", 2},
                       {"canMessage", true},
                       {"courseLabel", "Biology 101"},
                       {"canEscalate", status == "OPEN"}};
}

// Attempts the flash demo starts (flash sessions, topic tests) enter the demo's state when the
// player first reads them. Called with the state's mutex held.
void startElsewhere(DemoAttempts& state, const QString& attemptId)
{
    if (state.byId.count(attemptId)) return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (attemptId.startsWith(kFlashAttemptPrefix)) {
        const QString number = attemptId.mid(kFlashAttemptPrefix.size());
        DemoAttempt session = demoAttempt(attemptId, kFlashTestPrefix + number, "Flash: Mechanics", now);
        session.spaceId = QStringLiteral("space-phy-ss2");
        session.flash = true;
        session.timeLimitSeconds = timeLimitFor(session.testId);
        state.byId[attemptId] = session;
    } else if (attemptId.startsWith(kTopicAttemptPrefix)) {
        const QString topicTest = attemptId.mid(kTopicAttemptPrefix.size());
        DemoAttempt test = demoAttempt(attemptId, kTopicTestPrefix + topicTest, "Topic test: Mechanics", now);
        test.spaceId = QStringLiteral("space-phy-ss2");
        test.flash = true;
        test.timeLimitSeconds = timeLimitFor(test.testId);
        state.byId[attemptId] = test;
    }
}

// The handed-in gate attempts of the student's study plans: per topic, how many of the three
// questions each sitting got right, oldest first (what the plans' best scores and attempt counts
// read).
struct GateSittings
{
    const char* item;
    // The plan's topic: the course's topic at this place, as the course tree names it.
    const demo::DemoCourse* course;
    int topicIndex;
    std::vector<int> right;
    int firstDaysAgo;

    QString topic() const
    {
        return QString::fromUtf8(
            demo::physicsCourse(QString::fromUtf8(course->id))->topics[std::size_t(topicIndex)].title);
    }
};

const std::vector<GateSittings>& gateSittings()
{
    static const std::vector<GateSittings> sittings{
        {"m-1", &demo::mechanics, 0, {2}, 22},      {"m-2", &demo::mechanics, 1, {1, 1}, 14},
        {"m-3", &demo::mechanics, 2, {0, 1, 1}, 9}, {"w-1", &demo::wavesAndOptics, 0, {1, 2}, 34},
        {"w-2", &demo::wavesAndOptics, 1, {1}, 6},
    };
    return sittings;
}

void seedGateAttempts(DemoAttempts& state, const QDateTime& now)
{
    for (const GateSittings& gate : gateSittings()) {
        const QString testId = QString::fromLatin1(gate.item) + kGateSuffix;
        const std::vector<DemoQuestion> questions = attemptQuestionsOf(testId);
        for (std::size_t n = 0; n < gate.right.size(); ++n) {
            const QDateTime started = now.addDays(-gate.firstDaysAgo + qint64(n) * 3);
            DemoAttempt sat =
                demoAttempt(QStringLiteral("attempt-%1-%2").arg(testId).arg(n + 1), testId,
                                           QStringLiteral("Gate test: ") + gate.topic(), started);
            sat.spaceId = QStringLiteral("space-phy-ss2");
            sat.scopeType = QStringLiteral("SUBTOPIC");
            sat.scopeTitle = gate.topic();
            sat.status = QStringLiteral("SUBMITTED");
            sat.timeLimitSeconds = timeLimitFor(testId);
            sat.submittedAt = started.addSecs(12 * kMinute).toString(Qt::ISODate);
            for (int i = 0; i < int(questions.size()); ++i) {
                const DemoQuestion& q = questions[std::size_t(i)];
                const QString key = q.key.value_or(QString());
                // A wrong answer: the option after the key.
                const QJsonArray options = q.question.value("options").toArray();
                QString wrong;
                for (int o = 0; o < options.size(); ++o)
                    if (options.at(o)["id"].toString() == key)
                        wrong = options.at((o + 1) % options.size())["id"].toString();
                sat.answers[q.question.value("questionId").toString()] = {i < gate.right[n] ? key : wrong,
                                                                          std::nullopt};
            }
            state.byId[sat.id] = sat;
        }
    }
}

} // namespace

int demoAttemptQuestionCount(const QString& testId) { return int(attemptQuestionsOf(testId).size()); }

namespace demo {

int demoGateSittings(const QString& itemId)
{
    for (const GateSittings& gate : gateSittings())
        if (itemId == QLatin1String(gate.item)) return int(gate.right.size());
    return 0;
}

} // namespace demo

QJsonArray demoTestQuestions(const QString& testId, const QString& spaceId)
{
    // How hard each kind of question is: a theory answer hard, a short answer or a gap easy.
    const auto difficultyOf = [](const QJsonObject& q) {
        const QString type = q.value("questionType").toString();
        if (type == "THEORY") return "HARD";
        if (type == "SHORT_ANSWER" || q.contains("clozeGap")) return "EASY";
        return "MEDIUM";
    };
    int marks = 1;
    QJsonArray questions;
    for (const DemoQuestion& q : attemptQuestionsOf(testId)) {
        const int position = q.question.value("position").toInt();
        for (const QJsonValue& section : sectionsOf(testId))
            if (position >= section["firstPosition"].toInt() && position <= section["lastPosition"].toInt())
                marks = section["marksPerQuestion"].toInt(1);
        QJsonObject detail{{"id", q.question.value("questionId")},
                           {"spaceId", spaceId},
                           {"questionType", q.question.value("questionType")},
                           {"difficulty", difficultyOf(q.question)},
                           {"stem", q.question.value("stem")},
                           {"correctAnswer", q.correctAnswer},
                           {"contentFormat", "MARKDOWN_V1"},
                           {"vettingStatus", "SME_APPROVED"},
                           {"status", "ACTIVE"},
                           {"pool", "CLASS"}};
        for (const char* key :
             {"stimulusId", "stimulusTitle", "stimulusContent", "stimulusPosition", "clozeGap", "figures"})
            if (q.question.contains(key)) detail.insert(key, q.question.value(key));
        if (q.question.contains("options")) {
            QJsonArray options;
            for (const QJsonValue& value : q.question.value("options").toArray()) {
                QJsonObject o = value.toObject();
                o.insert("isCorrect", q.key && o.value("id").toString() == *q.key);
                options.append(o);
            }
            detail.insert("options", options);
        }
        questions.append(QJsonObject{{"position", position}, {"points", marks}, {"question", detail}});
    }
    return questions;
}

void installAttemptsDemo(FakeService& service)
{
    auto state = std::make_shared<DemoAttempts>();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        DemoAttempt running =
            demoAttempt(kInProgress, "demo-test-1", "Cells and energy", now.addSecs(-10 * 60));
        running.timeLimitSeconds = timeLimitFor(running.testId);
        // The student chose the mitochondrion whenever she was asked the first question.
        constexpr int kMitochondrion = 0;
        running.answers["demo-test-1-q1"] = {respirationOptionId(running.testId, kMitochondrion),
                                             std::nullopt};
        running.answers["demo-test-1-q2"] = {std::nullopt, QStringLiteral("chlorophyll")};
        DemoAttempt second =
            demoAttempt("demo-attempt-2", "demo-test-2", "Photosynthesis check", now.addDays(-3));
        second.status = "SUBMITTED";
        second.timeLimitSeconds = 30 * kMinute;
        second.submittedAt = now.addDays(-3).addSecs(30 * 60).toString(Qt::ISODate);
        second.answers["demo-test-2-q1"] = {respirationOptionId(second.testId, kMitochondrion), std::nullopt};
        second.answers["demo-test-2-q2"] = {std::nullopt, QStringLiteral("Chloroplast")};
        second.answers["demo-test-2-q3"] = {
            std::nullopt, QStringLiteral("Carbon dioxide runs short, so more light adds nothing.")};
        second.answers["demo-test-2-q4"] = {QStringLiteral("demo-test-2-q4-a"), std::nullopt};
        second.answers["demo-test-2-q5"] = {QStringLiteral("demo-test-2-q5-a"), std::nullopt};
        DemoAttempt third =
            demoAttempt("demo-attempt-3", "demo-test-3", "Cell structure quiz", now.addDays(-9));
        third.status = "SUBMITTED";
        third.timeLimitSeconds = 20 * kMinute;
        third.submittedAt = now.addDays(-9).addSecs(25 * 60).toString(Qt::ISODate);
        third.answers["demo-test-3-q1"] = {respirationOptionId(third.testId, kMitochondrion), std::nullopt};
        third.answers["demo-test-3-q2"] = {std::nullopt, QStringLiteral("Chlorophyll")};
        for (DemoAttempt* a : {&running, &second, &third})
            state->byId[a->id] = *a;
        seedGateAttempts(*state, now);
    }

    FakeService* where = &service;
    service.route("POST", "/api/v1/attempts", [state, where](const FakeRequest& r) {
        const QString testId = r.json.object().value("testId").toString();
        if (testId.isEmpty()) return FakeResponse::error(400, "VALIDATION_FAILED", "A test id is needed.");
        // The class's tests are its students' to sit; its tutors run them.
        const DemoAccount who = demoAccountKindOf(*where, r);
        if ((who == DemoAccount::tutor || who == DemoAccount::staff) &&
            demo::demoIsClassTest(testId.toStdString()))
            return FakeResponse::error(403, "TUTOR_OF_CLASS",
                                       "You teach this class, so its tests are for its students to sit.");
        std::lock_guard lock(state->mutex);
        for (const auto& [id, attempt] : state->byId)
            if (attempt.testId == testId && attempt.status == "IN_PROGRESS")
                return FakeResponse::json(200, attemptJson(attempt));
        DemoAttempt fresh =
            demoAttempt(QStringLiteral("demo-attempt-%1-%2").arg(testId).arg(++state->started), testId,
                                       "Practice test", QDateTime::currentDateTimeUtc());
        fresh.timeLimitSeconds = timeLimitFor(testId);
        state->byId[fresh.id] = fresh;
        return FakeResponse::json(200, attemptJson(fresh));
    });
    service.route("GET", "/api/v1/attempts", [state, where](const FakeRequest& r) {
        const QString testId = QString::fromStdString(r.queryValue("testId"));
        const QString status = QString::fromStdString(r.queryValue("status"));
        QJsonArray items;
        // The attempts are the student's: the class's tutors sat none of them.
        const std::string account = demoAccountOf(*where, r);
        if (!account.empty() && account != demoStudentEmail)
            return FakeResponse::json(200, attemptsPage(items));
        std::lock_guard lock(state->mutex);
        for (const auto& [id, attempt] : state->byId) {
            if (!testId.isEmpty() && attempt.testId != testId) continue;
            if (!status.isEmpty() && attempt.status != status) continue;
            items.append(attemptSummaryJson(attempt));
        }
        return FakeResponse::json(200, attemptsPage(items));
    });
    service.route("GET", "/api/v1/attempts/:attemptId", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const QString attemptId = QString::fromStdString(r.pathParam("attemptId"));
        startElsewhere(*state, attemptId);
        const auto found = state->byId.find(attemptId);
        if (found == state->byId.end()) return FakeResponse::error(404, "NOT_FOUND", "No such attempt.");
        return FakeResponse::json(200, attemptJson(found->second));
    });
    service.route("PUT", "/api/v1/attempts/:attemptId/answers", [state](const FakeRequest& r) {
        const QJsonObject body = r.json.object();
        const QString questionId = body.value("questionId").toString();
        std::lock_guard lock(state->mutex);
        const auto found = state->byId.find(QString::fromStdString(r.pathParam("attemptId")));
        if (found == state->byId.end()) return FakeResponse::error(404, "NOT_FOUND", "No such attempt.");
        DemoAttempt& attempt = found->second;
        if (attempt.status != "IN_PROGRESS" || attempt.timeIsOver())
            return FakeResponse::error(409, "TIME_UP", "The time is up.");
        const bool verdict = r.header("X-Flash-Verdict") == "true";
        // A flash answer is judged once: the first answer of a flash session's question is final.
        if (verdict && attempt.flash && attempt.answers.count(questionId))
            return FakeResponse::error(409, "ANSWER_FINAL", "This question was already answered.");
        DemoAnswer answer;
        if (body.contains("selectedOptionId")) answer.option = body.value("selectedOptionId").toString();
        if (body.contains("responseText")) answer.text = body.value("responseText").toString();
        attempt.answers[questionId] = answer;
        if (!verdict) return FakeResponse::json(200, std::string("{}"));
        for (const DemoQuestion& q : attemptQuestionsOf(attempt.testId)) {
            if (q.question.value("questionId").toString() == questionId && q.key)
                return FakeResponse::json(200, QJsonObject{{"correct", answer.option == q.key}});
        }
        return FakeResponse::json(200, std::string("{}"));
    });
    service.route("POST", "/api/v1/attempts/:attemptId/submit", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const auto found = state->byId.find(QString::fromStdString(r.pathParam("attemptId")));
        if (found == state->byId.end()) return FakeResponse::error(404, "NOT_FOUND", "No such attempt.");
        DemoAttempt& attempt = found->second;
        if (attempt.status != "IN_PROGRESS")
            return FakeResponse::error(409, "ATTEMPT_SUBMITTED", "This attempt was already handed in.");
        attempt.status = "SUBMITTED";
        attempt.submittedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        return FakeResponse::json(200, scoreJson(attempt));
    });
    service.route("GET", "/api/v1/attempts/:attemptId/result", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const auto found = state->byId.find(QString::fromStdString(r.pathParam("attemptId")));
        if (found == state->byId.end()) return FakeResponse::error(404, "NOT_FOUND", "No such attempt.");
        if (found->second.status != "SUBMITTED")
            return FakeResponse::error(409, "ATTEMPT_IN_PROGRESS", "The attempt is still running.");
        return FakeResponse::json(200, scoreJson(found->second));
    });
    service.route("GET", "/api/v1/attempts/:attemptId/share-context", [](const FakeRequest&) {
        return FakeResponse::json(200, QJsonObject{{"spaceType", "CLASS"},
                                                   {"canInvite", false},
                                                   {"requireJoinApproval", false},
                                                   {"appUrl", "https://quillmere.test/app"}});
    });
    service.route("GET", "/api/v1/attempts/:attemptId/staff-view", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const auto found = state->byId.find(QString::fromStdString(r.pathParam("attemptId")));
        if (found == state->byId.end()) return FakeResponse::error(404, "NOT_FOUND", "No such attempt.");
        const DemoAttempt& attempt = found->second;
        QJsonObject view{
            {"attemptId", attempt.id},  {"testId", attempt.testId}, {"testTitle", attempt.testTitle},
            {"userId", "demo-student"}, {"name", "Ada Obi"},        {"number", 1},
            {"attemptCount", 1},        {"status", attempt.status}, {"startedAt", attempt.startedAt}};
        if (attempt.status == "SUBMITTED") {
            view.insert("submittedAt", attempt.submittedAt);
            view.insert("submittedBy", "STUDENT");
            view.insert("score", scoreJson(attempt));
        }
        return FakeResponse::json(200, view);
    });

    // Disputes on the questions of the handed-in attempts, as their flags (the student's own
    // disputes are demo_disputes_progress.cpp's).
    // Both were upheld: the gap's key was fixed, the first question's changed in a ruling.
    const QJsonArray disputes{
        dispute("demo-dispute-1", "demo-test-2-q4", demo::gapQuestion.stem, "RESOLVED",
                now.addSecs(-qint64(demo::gapQuestion.disputedHoursAgo) * 3600)),
        dispute("demo-dispute-2", "demo-test-3-q1", demo::respirationQuestion.stem, "RESOLVED",
                now.addSecs(-qint64(demo::respirationQuestion.disputedHoursAgo) * 3600))};
    service.route("GET", "/api/v1/questions/:questionId/flags", [disputes](const FakeRequest& r) {
        const QString questionId = QString::fromStdString(r.pathParam("questionId"));
        QJsonArray items;
        for (const auto& value : disputes) {
            QJsonObject d = value.toObject();
            if (d.value("questionId").toString() != questionId) continue;
            QJsonObject flag{{"id", d.value("id")},
                             {"questionId", questionId},
                             {"reasonCode", d.value("reasonCode")},
                             {"comment", d.value("comment")},
                             {"status", d.value("status")},
                             {"agrees", d.value("agrees")},
                             {"disagrees", d.value("disagrees")},
                             {"myVote", true},
                             {"mine", true},
                             {"canVote", false},
                             {"createdAt", d.value("createdAt")}};
            items.append(flag);
        }
        return FakeResponse::json(200, attemptsPage(items));
    });
    service.route("POST", "/api/v1/questions/:questionId/flags/:flagId/votes", [](const FakeRequest& r) {
        const bool agree = r.json.object().value("agree").toBool();
        return FakeResponse::json(
            200, QJsonObject{{"id", QString::fromStdString(r.pathParam("flagId"))},
                             {"questionId", QString::fromStdString(r.pathParam("questionId"))},
                             {"reasonCode", "INCORRECT_ANSWER"},
                             {"status", "OPEN"},
                             {"agrees", agree ? 5 : 4},
                             {"disagrees", agree ? 1 : 2},
                             {"myVote", agree},
                             {"mine", false},
                             {"canVote", true},
                             {"createdAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}});
    });
}

} // namespace qm::test
