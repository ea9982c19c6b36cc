// Demo answers of the dispute screens: the student's disputes (one upheld by a tutor's fix, one
// ruled by the tutor, one settled by an expert, a classmate's to vote on), their threads (one open
// to writing, one closed a week after its ruling), accepting and escalating, a class's disputes
// over two pages, each tutor's queue with its rulings, the subject expert's queue (held by the
// expert, by nobody, by another expert, one with a tutor's recommendation) with taking and letting
// go, and the answer corrections with the re-marks they made. State lives for the life of the fake
// service.
//
// Each account sees its own part: the student her disputes of Biology 101 (ruled on by that
// class's tutor) and the class's re-marks of her own answers; the tutor account rules on the
// Mechanics disputes of Physics SS2, the class it teaches, and the staff account, which leads the
// class's Waves and optics, on that course's: one tutor to a dispute, each queue holding what
// waits for its tutor and what it ruled on. The staff account is also the subject expert of the
// expert queue and corrects keys. Neither the tutor nor the staff account raised a dispute.
#include "demo_course_facts.h"
#include "demo_data.h"
#include "demo_learning.h"
#include "demo_org_facts.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

void installDisputesProgressDemo(FakeService& service);

namespace {

using namespace demo;
using namespace Qt::Literals::StringLiterals;

QString at(qint64 hoursAgo) { return isoHoursFromNow(-hoursAgo); }

QString ahead(qint64 hours) { return isoHoursFromNow(hours); }

// The gap question of "Photosynthesis check" that the student disputes.
const QString kGapStem =
    QStringLiteral("Choose the word for the gap: the plant gives off ___ as a by-product.");
// The gap question of Mechanics that Bola disputes with the tutor account.
constexpr const char* kForceGapStem =
    "Choose the word for the gap: a body keeps its velocity unless a resultant ___ acts on it.";

int intQuery(const FakeRequest& r, const char* name, int fallback)
{
    try {
        if (r.hasQuery(name)) return std::stoi(r.queryValue(name));
    } catch (...) {}
    return fallback;
}

QJsonObject disputePageOf(const QJsonArray& all, int page, int size)
{
    QJsonArray items;
    for (int i = page * size; i < std::min<int>(all.size(), (page + 1) * size); ++i)
        items.append(all.at(i));
    const int pages = size > 0 ? (int(all.size()) + size - 1) / size : 1;
    return QJsonObject{{"items", items},
                       {"page", page},
                       {"size", size},
                       {"totalElements", all.size()},
                       {"totalPages", std::max(1, pages)}};
}

QJsonObject disputePerson(const DemoPerson& person) { return demoPersonJson(person); }

struct DisputeOptions
{
    const char* bodies[4];
    int count = 4;
};

constexpr DisputeOptions kMembraneParts{{"The cell membrane", "The cell wall", "The nucleus", "The vacuole"}};
constexpr DisputeOptions kOsmosisMoves{{"Water", "Dissolved salts", "Glucose", "Oxygen"}};
constexpr DisputeOptions kDnaPlaces{{"In the nucleus, the mitochondria and the chloroplasts",
                                     "In the cell wall", "In the nucleus only", "In the vacuole"}};
constexpr DisputeOptions kForceWords{{"force", "impulse", "mass", nullptr}, 3};
constexpr DisputeOptions kMomentumUnits{{"kg m/s", "J", "N/m", "kg m/s²"}};
constexpr DisputeOptions kGraphReadings{{"Acceleration", "Displacement", "Speed", "Distance"}};
constexpr DisputeOptions kNewtonLaws{{"The third law", "The first law", "The second law", nullptr}, 3};
constexpr DisputeOptions kWaveKinds{{"Light", "Sound in air", "A pressure pulse in a spring", nullptr}, 3};
constexpr DisputeOptions kGlassSpeeds{{"It falls", "It rises", "It stays the same", nullptr}, 3};

QJsonArray options(const char* right, const DisputeOptions& choice)
{
    const char* const* bodies = choice.bodies;
    QJsonArray list;
    for (int i = 0; i < choice.count; ++i) {
        const QString id = QStringLiteral("opt-%1").arg(QChar(u'a' + i));
        list.append(QJsonObject{{"id", id},
                                {"label", QString(QChar(u'A' + i))},
                                {"body", bodies[i]},
                                {"isCorrect", id == QLatin1String(right)},
                                {"position", i}});
    }
    return list;
}

struct DisputeState
{
    std::mutex mutex;
    QJsonArray mine;
    std::map<QString, QJsonArray> messages;
    std::map<QString, bool> canWrite;
    QJsonArray smeQueue;
    // The tutors' queues, by the account that rules on them.
    std::map<std::string, QJsonArray> tutorWaiting;
    std::map<std::string, QJsonArray> tutorRuled;
    std::map<std::string, QJsonArray> classDisputes; // by class id
    QJsonArray promotions;
    int explanationAsks = 0;
    bool explanationsStarted = false;
};

// The questions Physics SS2 offered to the Library's Mechanics (demo_org_facts.h).
QJsonArray demoPromotions()
{
    QJsonArray list;
    int i = 0;
    for (const DemoPromotionOffer& offer : mechanicsPromotionOffers) {
        QJsonObject p{{"id", offer.id},
                      {"sourceQuestionId", offer.sourceQuestionId},
                      {"sourceStem", offer.sourceStem},
                      {"libraryCourseId", libraryMechanics.id},
                      {"libraryCourseTitle", libraryMechanics.title},
                      {"status", offer.status},
                      {"autoAccepted", false},
                      {"requestedAt", at(48 + i)}};
        if (QLatin1String(offer.status) != QLatin1String("PENDING"))
            p.insert("decidedAt", at(20 - 10 * (i % 2)));
        if (offer.declineReason) p.insert("declineReason", offer.declineReason);
        list.append(p);
        ++i;
    }
    return list;
}

// --- The Cells quiz: Biology 101's class test ----------------------------------------------------

// Its ten one-point questions (demo_entities.h): the first is the question whose key a ruling
// corrected from B to A before the quiz was sat; the ninth is the one Bola and Chidi dispute,
// waiting for the subject expert.
static_assert(respirationQuestion.key == 0 && respirationQuestion.formerKey == 1);
constexpr const auto& kCellsQuiz = cellsQuizQuestions;
constexpr int kCellsQuizLength = cellsQuizLength;
// The question that a key change is re-marking now.
constexpr int kCellsQuizRemarking = 2;
// The question disputed with the subject expert (Q9).
constexpr int kCellsQuizDisputed = 8;

QString quizQuestionId(int index) { return cellsQuizQuestionId(index); }

QString quizOptionId(int index, bool key) { return cellsQuizOptionId(index, key); }

// One attempt at the quiz: whose (the roster's index), which of the student's attempts, how it
// was handed in (none: still answering) and the questions answered wrong and left blank (Q1 is
// the lowest bit). The points are the questions answered right.
struct QuizPaper
{
    const char* attemptId;
    int student;
    int number;
    const char* submittedBy;
    unsigned wrong = 0;
    unsigned blank = 0;

    bool submitted() const { return submittedBy != nullptr; }
    bool answeredWrong(int q) const { return (wrong >> q) & 1u; }
    bool leftBlank(int q) const { return (blank >> q) & 1u; }
    int points() const
    {
        int right = 0;
        for (int q = 0; q < kCellsQuizLength; ++q)
            if (!answeredWrong(q) && !leftBlank(q)) ++right;
        return right;
    }
};

constexpr unsigned questions(std::initializer_list<int> numbers)
{
    unsigned mask = 0;
    for (int n : numbers)
        mask |= 1u << (n - 1);
    return mask;
}

// The roster's place of the classmate who sat the quiz twice.
constexpr int kTwiceSat = 5;
static_assert(biologyStudents[kTwiceSat].id == tobi.id);

// Five of the roster sat it: Tobi twice (8, then 9 of 10), Bola 7, Chidi 5, Ngozi 3 (one left
// blank) and Amaka 6, whose paper was still open when the quiz ended (two left blank). The rest of
// the class, the student account among them, did not sit it: the quiz is none of her tests.
const std::vector<QuizPaper>& quizPapers()
{
    static const std::vector<QuizPaper> papers{
        {"demo-paper-1", kTwiceSat, 1, "TIME_UP", questions({2, 5})},
        {"demo-paper-1b", kTwiceSat, 2, "TEST_ENDED", questions({2})},
        {"demo-paper-2", 1, 1, "TIME_UP", questions({2, 9, 10})},
        {"demo-paper-3", 2, 1, "TIME_UP", questions({1, 2, 7, 8, 9})},
        {"demo-paper-4", 3, 1, "TIME_UP", questions({1, 2, 5, 6, 7, 8}), questions({10})},
        {"demo-paper-5", 4, 1, "TEST_ENDED", questions({3, 6}), questions({9, 10})},
    };
    return papers;
}

// The student's place on Biology 101's roster, which the papers name; -1 when not on it.
int rosterIndex(const DemoPerson& person)
{
    const auto& roster = biologyRoster();
    for (std::size_t i = 0; i < roster.size(); ++i)
        if (QLatin1String(roster[i].id) == QLatin1String(person.id)) return int(i);
    return -1;
}

// The student's handed-in paper that counts under the basis (FIRST, BEST or LATEST), or null.
const QuizPaper* countedPaper(int student, const std::string& basis)
{
    const QuizPaper* counted = nullptr;
    for (const QuizPaper& paper : quizPapers()) {
        if (paper.student != student || !paper.submitted()) continue;
        if (!counted || (basis == "FIRST" && paper.number < counted->number) ||
            (basis == "BEST" && paper.points() > counted->points()) ||
            (basis != "FIRST" && basis != "BEST" && paper.number > counted->number))
            counted = &paper;
    }
    return counted;
}

// The classmates' votes on one of the student's list's disputes.
struct Votes
{
    int agree;
    int disagree;
};

QJsonObject studentDispute(const QString& id, const QString& questionId, const QString& stem,
                           const QString& status, qint64 raisedHoursAgo, Votes votes)
{
    return QJsonObject{{"id", id},
                       {"questionId", questionId},
                       {"referenceCode", QString("BIO-" + questionId.right(2).toUpper())},
                       {"questionStem", stem},
                       {"reasonCode", "INCORRECT_ANSWER"},
                       {"status", status},
                       {"agrees", votes.agree},
                       {"disagrees", votes.disagree},
                       {"mine", true},
                       {"canVote", false},
                       {"courseLabel", cellBiology.title},
                       {"createdAt", at(raisedHoursAgo)}};
}

// The classmate who raised the dispute the student may vote on.
const DemoPerson& kClassmateRaiser = ngozi;

// A thread stays open to writing for seven days after the ruling.
constexpr int kThreadOpenHours = 7 * 24;
static_assert(respirationQuestion.keyChangedHoursAgo > kThreadOpenHours,
              "the settled dispute's thread is closed: its ruling is more than seven days old");
static_assert(gapQuestion.keyChangedHoursAgo < kThreadOpenHours,
              "the fixed gap's thread is still open to writing");

// A tutor's queue item as its class's disputes list has it: still waiting for its tutor, open;
// ruled, settled the way the tutor ruled (a key that stands dismisses the dispute), on that day.
void markAsQueued(QJsonObject& classDispute, const QJsonObject& queued)
{
    const QJsonObject ruling = queued.value("tutorRuling").toObject();
    if (ruling.isEmpty()) {
        classDispute.insert("status", "OPEN");
        classDispute.remove("rulingOutcome");
        classDispute.remove("ruledAt");
        return;
    }
    const QString outcome = ruling.value("outcome").toString();
    classDispute.insert("status", outcome == u"KEY_STANDS" ? "DISMISSED" : "RESOLVED");
    if (outcome == u"KEY_STANDS" || outcome == u"KEY_CHANGED" || outcome == u"WITHDRAWN")
        classDispute.insert("rulingOutcome", outcome);
    classDispute.insert("ruledAt", ruling.value("ruledAt"));
}

void seedDisputes(DisputeState& s)
{
    // The gap of Photosynthesis check: the class's tutor agreed with the student, an expert
    // approved the fix, and the answers were re-marked.
    const DemoChoiceQuestion& gap = gapQuestion;
    const QString gapKey = demoOptionLetter(gap.key);
    QJsonObject fixed = studentDispute("demo-dispute-1", QString(photosynthesisTest.id) + "-q4", kGapStem,
                                       "RESOLVED", gap.disputedHoursAgo, {4, 1});
    const QString rightWord = QString::fromUtf8(gap.options[gap.key]);
    fixed.insert("comment", QString(u"The plant gives off "_s + rightWord + u", not "_s +
                                    QString::fromUtf8(gap.options[gap.formerKey]) + u'.'));
    fixed.insert("rulingOutcome", "KEY_CHANGED");
    fixed.insert("upheld", true);
    fixed.insert("keyLabel", gapKey);
    fixed.insert("chosenLabel", gapKey);
    fixed.insert("rulingNote", QString(u"The passage asks for the gas the plant gives off: "_s + rightWord +
                                       u". The key is now "_s + gapKey + u'.'));
    fixed.insert("ruledAt", at(gap.keyChangedHoursAgo));
    fixed.insert("tutorRuling",
                 QJsonObject{{"outcome", "KEY_CHANGED"},
                             {"keyLabel", gapKey},
                             {"note", QString(u"You are right: the plant gives off "_s + rightWord + u'.')},
                             {"ruledBy", disputePerson(classTutor)},
                             {"ruledAt", at(gap.disputedHoursAgo - 20)}});
    fixed.insert("messageCount", 3);
    fixed.insert("canMessage", true);
    s.mine.append(fixed);

    // The pigment question of the same test, which the student answered with the organelle: the
    // class's tutor let the answer stand, and the student may accept that or ask an expert.
    QJsonObject ruled = studentDispute("demo-dispute-3", QString(photosynthesisTest.id) + "-q2",
                                       "Name the pigment that gives leaves their green colour.", "OPEN", 30,
                                       {1, 3});
    ruled.insert("reasonCode", "UNCLEAR");
    ruled.insert("comment", "Chloroplasts are what make a leaf green, so I named them.");
    ruled.insert("tutorStage", "TUTOR_RULED");
    ruled.insert("decideBy", ahead(60));
    ruled.insert(
        "tutorRuling",
        QJsonObject{{"outcome", "KEY_STANDS"},
                    {"note", "Chloroplasts are the organelles; chlorophyll is the pigment inside them, "
                             "and the question asks for the pigment."},
                    {"ruledBy", disputePerson(classTutor)},
                    {"ruledAt", at(5)}});
    ruled.insert("canAccept", true);
    ruled.insert("canEscalate", true);
    ruled.insert("canMessage", true);
    s.mine.append(ruled);

    // The first question of the Cell structure quiz, whose key named the ribosome: the expert
    // upheld the dispute, and the student's answer, the mitochondrion, is the key now.
    const DemoChoiceQuestion& respiration = respirationQuestion;
    QJsonObject settled = studentDispute("demo-dispute-2", QString(cellStructureTest.id) + "-q1",
                                         respiration.stem, "RESOLVED", respiration.disputedHoursAgo, {7, 1});
    settled.insert("rulingOutcome", "KEY_CHANGED");
    settled.insert("upheld", true);
    settled.insert("keyLabel", demoOptionLetter(respiration.key));
    settled.insert("chosenLabel", demoOptionLetter(respiration.key));
    const QString note = QStringLiteral("Ribosomes make proteins; aerobic respiration happens in the "
                                        "mitochondrion. The key is now ") +
                         demoOptionLetter(respiration.key) + u'.';
    settled.insert("rulingNote", note);
    settled.insert("ruledAt", at(respiration.keyChangedHoursAgo));
    settled.insert("messageCount", 23);
    settled.insert("canMessage", false);
    s.mine.append(settled);

    // A classmate's dispute on the first question of Photosynthesis check, which the student sat
    // too, waiting for the class's tutor: the one her result shows on that question.
    QJsonObject classmate = studentDispute("demo-classmate-dispute-1", QString(photosynthesisTest.id) + "-q1",
                                           respiration.stem, "OPEN", 22, {4, 1});
    classmate.insert("mine", false);
    classmate.insert("canVote", true);
    classmate.insert("reasonCode", "UNCLEAR");
    classmate.insert("comment", "The question does not say whether it means plant or animal cells.");
    classmate.insert("tutorStage", "WITH_TUTOR");
    classmate.insert("tutorDeadline", ahead(26));
    s.mine.append(classmate);

    const auto message = [](const char* id, const DemoPerson& author, const QString& body, qint64 hoursAgo) {
        const bool mine = QLatin1String(author.id) == QLatin1String(studentAccount.id);
        QJsonObject m{
            {"id", id}, {"author", disputePerson(author)}, {"body", body}, {"createdAt", at(hoursAgo)}};
        if (mine)
            m.insert("mine", true);
        else
            m.insert("authorRole", "TUTOR");
        return m;
    };
    s.messages["demo-dispute-1"] = QJsonArray{
        message("m1", studentAccount, u"My textbook, page 41, says the plant gives off "_s + rightWord + u'.',
                gap.disputedHoursAgo - 4),
        message("m2", classTutor, u"Thanks, I am looking at it today."_s, gap.disputedHoursAgo - 14),
        message("m3", classTutor,
                u"An expert approved the fix: the key is now "_s + gapKey +
                    u", and your answer was marked again."_s,
                gap.keyChangedHoursAgo - 1),
    };
    s.canWrite["demo-dispute-1"] = true;
    // The settled dispute's thread: the student and the expert, turn about, from the day she
    // raised it until the week after the ruling, when writing closed.
    const char* const studentSays[] = {
        "The key says the ribosome, but my notes say aerobic respiration happens in the mitochondrion.",
        "Is the stem asking where respiration happens or where it is controlled?",
        "My textbook, page 52, shows the Krebs cycle inside the mitochondrion.",
        "So the answer I chose was right after all?",
        "Will my score change on its own, or do I ask my tutor?",
        "Does this change the other class's results too?"};
    const char* const expertSays[] = {"Thank you. I am checking the question and its key now.",
                                      "The stem asks where it happens: the mitochondrion.",
                                      "You are right: the key named the ribosome by mistake.",
                                      "Yes. The key is now A and every answer will be re-marked.",
                                      "It changes on its own once the re-marking has run.",
                                      "Yes, everyone who sat it is re-marked the same way."};
    // The expert's word that the key is now A is the ruling; what comes before it, after the
    // dispute was raised, and the rest in the week after.
    constexpr int kRulingMessage = 7;
    QJsonArray closed;
    for (int i = 0; i < 23; ++i) {
        const bool expert = i % 2 == 1;
        const qint64 hoursAgo = i < kRulingMessage ? respiration.disputedHoursAgo - 2 - 2 * i
                                : i == kRulingMessage
                                    ? respiration.keyChangedHoursAgo
                                    : respiration.keyChangedHoursAgo - 10 * (i - kRulingMessage);
        closed.append(QJsonObject{{"id", QStringLiteral("c%1").arg(i + 1)},
                                   {"author", expert ? disputePerson(kemi) : disputePerson(studentAccount)},
                                   {"authorRole", expert ? "SME" : ""}, {"mine", !expert},
                                   {"body", expert ? expertSays[(i / 2) % 6] : studentSays[(i / 2) % 6]},
                                   {"createdAt", at(hoursAgo)}});
    }
    static_assert(respirationQuestion.keyChangedHoursAgo - 10 * (23 - 1 - kRulingMessage) >
                      respirationQuestion.keyChangedHoursAgo - kThreadOpenHours,
                  "the last message was written before writing closed");
    s.messages["demo-dispute-2"] = closed;
    s.canWrite["demo-dispute-2"] = false;
    s.messages["demo-dispute-3"] = QJsonArray{};
    s.canWrite["demo-dispute-3"] = true;

    // The subject expert's queue: the staff account's. A dispute carries its question as the
    // class sat it: its options, its key and the option each student chose.
    auto item = [](const QString& id, const QString& questionId, const DemoPerson& raiser,
                   const QString& holder) {
        return QJsonObject{{"id", id},
                           {"questionId", questionId},
                           {"spaceName", biologyClass.title},
                           {"courseLabel", cellBiology.title},
                           {"reasonCode", "INCORRECT_ANSWER"},
                           {"holder", holder},
                           {"route", "POOL"},
                           {"questionType", "MCQ"},
                           {"chosenOptionId", "opt-a"},
                           {"raisedBy", disputePerson(raiser)},
                           {"raisedInClass", biologyClass.title},
                           {"raisedAt", at(26)},
                           {"messageCount", 1},
                           {"canMessage", true},
                           {"libraryQuestion", true}};
    };
    // Bola's dispute of the Cells quiz's Q9, and Chidi's beside it, each with the answer of the
    // paper the class's results count.
    const int disputed = kCellsQuizDisputed;
    const auto quizChoice = [disputed](const DemoPerson& student) {
        const QuizPaper* paper = countedPaper(rosterIndex(student), "LATEST");
        return paper && !paper->leftBlank(disputed)
                   ? QJsonValue(quizOptionId(disputed, !paper->answeredWrong(disputed)))
                   : QJsonValue();
    };
    QJsonObject mineHeld = item("sme-1", quizQuestionId(disputed), bola, "YOU");
    mineHeld.insert("questionStem", kCellsQuiz[disputed].stem);
    mineHeld.insert("options", QJsonArray{QJsonObject{{"id", quizOptionId(disputed, true)},
                                                      {"label", "A"},
                                                      {"body", kCellsQuiz[disputed].key},
                                                      {"isCorrect", true},
                                                      {"position", 0}},
                                          QJsonObject{{"id", quizOptionId(disputed, false)},
                                                      {"label", "B"},
                                                      {"body", kCellsQuiz[disputed].wrong},
                                                      {"isCorrect", false},
                                                      {"position", 1}}});
    mineHeld.insert("chosenOptionId", quizChoice(bola));
    mineHeld.insert("comment", "A virus is smaller than a cell.");
    mineHeld.insert("explanation",
                    "The **cell** is the smallest unit that lives on its own; a virus can only copy itself "
                    "inside a cell.");
    mineHeld.insert("canLetGo", true);
    mineHeld.insert("canRule", true);
    mineHeld.insert("otherDisputes", QJsonArray{QJsonObject{{"id", "l1"},
                                                            {"raisedBy", disputePerson(chidi)},
                                                            {"reasonCode", "INCORRECT_ANSWER"},
                                                            {"chosenOptionId", quizChoice(chidi)}}});
    QJsonObject nobody = item("sme-2", "q-cell", chidi, "NOBODY");
    nobody.insert("questionStem", "What controls what enters and leaves the cell?");
    nobody.insert("options", options("opt-b", kMembraneParts));
    nobody.insert("comment", "The cell wall lets almost everything through.");
    nobody.insert("explanation", "The **cell membrane** is partially permeable: it controls what passes.");
    nobody.insert("canTake", true);
    nobody.insert("canRule", true);
    QJsonObject another = item("sme-3", "q-osmo", amaka, "ANOTHER_SME");
    another.insert("questionStem", "Osmosis moves which of these?");
    another.insert("options", options("opt-b", kOsmosisMoves));
    another.insert("comment", "Osmosis moves the water, not what is dissolved in it.");
    another.insert("explanation",
                   "Osmosis is the movement of **water** through a partially permeable membrane.");
    another.insert("canRule", false);
    another.insert("blockedReason", "Another SME is ruling on it");
    QJsonObject recommended = item("sme-4", "q-gene", tobi, "YOU");
    recommended.insert("questionStem", "Where is DNA kept in a plant cell?");
    recommended.insert("options", options("opt-c", kDnaPlaces));
    recommended.insert("comment", "Mitochondria and chloroplasts have DNA too.");
    recommended.insert("explanation", "Most of a plant cell's DNA is in the **nucleus**; mitochondria and "
                                      "chloroplasts keep a little of their own.");
    recommended.insert("courseLabel", genetics.title);
    recommended.insert("route", "ASSIGNED");
    recommended.insert("canLetGo", true);
    recommended.insert("canRule", true);
    recommended.insert("escalationCause", "TUTOR_RECOMMENDS");
    recommended.insert("tutorStage", "TUTOR_RULED");
    recommended.insert("tutorRuling",
                       QJsonObject{{"outcome", "KEY_CHANGED"},
                                   {"keyOptionId", "opt-a"},
                                   {"keyLabel", "A"},
                                   {"note", "Mitochondria and chloroplasts hold some DNA as well."},
                                   {"ruledBy", disputePerson(classTutor)},
                                   {"ruledAt", at(3)}});
    s.smeQueue = QJsonArray{mineHeld, nobody, another, recommended};

    // The tutors' queues: Physics SS2's disputes, each with the one tutor who rules on it, its
    // course's lead. The tutor account rules on its Mechanics disputes, where three of the class
    // wait for its ruling and a fourth dispute is ruled; the staff account, which leads the
    // class's Waves and optics, on that course's, one waiting and one ruled. The student's
    // disputes are Biology 101's, with that class's tutor.
    const auto& physicsStudents = physicsRoster();
    auto physics = [&item](const QString& id, const QString& questionId, const DemoPerson& raiser,
                           const char* stem, const DisputeOptions& choice, const char* key,
                           const DemoCourse& course) {
        QJsonObject d = item(id, questionId, raiser, "YOU");
        d.insert("questionStem", stem);
        d.insert("options", options(key, choice));
        d.insert("spaceName", physicsClass.title);
        d.insert("courseLabel", course.title);
        d.insert("raisedInClass", physicsClass.title);
        d.insert("libraryQuestion", false);
        return d;
    };
    QJsonObject t1 =
        physics("tut-1", "q-mech-gap", physicsStudents.at(1), kForceGapStem, kForceWords, "opt-a", mechanics);
    t1.insert("explanation", "Only a resultant **force** changes a body's velocity.");
    t1.insert("comment", "An impulse changes the velocity as well.");
    t1.insert("chosenOptionId", "opt-b");
    t1.insert("raisedAt", at(40));
    t1.insert("messageCount", 2);
    t1.insert("tutorStage", "WITH_TUTOR");
    t1.insert("tutorDeadline", ahead(30));
    t1.insert("classmatesAgree", 3);
    t1.insert("classmatesDisagree", 1);
    t1.insert("proposedOptionId", "opt-b");
    t1.insert("canRule", true);
    QJsonObject t2 = physics("tut-2", "q-mech-momentum", physicsStudents.at(2),
                             "What is the unit of momentum?", kMomentumUnits, "opt-a", mechanics);
    t2.insert("comment", "The key gives the unit of force.");
    t2.insert("chosenOptionId", "opt-d");
    t2.insert("explanation", "Momentum is mass times velocity: **kg m/s**.");
    t2.insert("tutorStage", "WITH_TUTOR");
    t2.insert("tutorDeadline", ahead(10));
    t2.insert("canRule", true);
    QJsonObject t3 =
        physics("tut-3", "q-mech-graph", physicsStudents.at(3),
                "What does the gradient of a velocity-time graph give?", kGraphReadings, "opt-a", mechanics);
    t3.insert("reasonCode", "UNCLEAR");
    t3.insert("comment", "I read the area under the line, which gives the displacement.");
    t3.insert("explanation",
              "The gradient is the acceleration; the area under the line is the displacement.");
    t3.insert("chosenOptionId", "opt-b");
    t3.insert("raisedAt", at(50));
    t3.insert("messageCount", 0);
    t3.insert("tutorStage", "TUTOR_RULED");
    t3.insert("tutorRuling",
              QJsonObject{
                  {"outcome", "KEY_STANDS"},
                  {"note", "The gradient is the acceleration; the area under the line is the displacement."},
                  {"ruledBy", disputePerson(tutorAccount)},
                  {"ruledAt", at(5)}});
    // Garba Nnadi's, the newest: a dispute of Mechanics waits for the course's lead.
    QJsonObject t6 =
        physics("tut-6", "q-mech-rocket", physicsStudents.at(6),
                "Which of Newton's laws explains how a rocket lifts off?", kNewtonLaws, "opt-a", mechanics);
    t6.insert("reasonCode", "UNCLEAR");
    t6.insert("comment", "The thrust is a resultant force that accelerates the rocket, so the second law "
                         "explains it as well.");
    t6.insert("explanation", "The rocket pushes its exhaust down and the exhaust pushes the rocket up: "
                             "action and reaction, Newton's **third** law.");
    t6.insert("chosenOptionId", "opt-c");
    t6.insert("raisedAt", at(10));
    t6.insert("messageCount", 0);
    t6.insert("tutorStage", "WITH_TUTOR");
    t6.insert("tutorDeadline", ahead(38));
    t6.insert("canRule", true);
    s.tutorWaiting[demoTutorEmail] = QJsonArray{t1, t2, t6};
    s.tutorRuled[demoTutorEmail] = QJsonArray{t3};
    QJsonObject t4 = physics("tut-4", "q-waves-transverse", physicsStudents.at(4),
                             "Which of these is a transverse wave?", kWaveKinds, "opt-a", wavesAndOptics);
    t4.insert("comment", "A wave sent along a spring can be transverse too.");
    t4.insert("explanation", "In a transverse wave the vibration is across the way the wave travels, as in "
                             "**light**; a pressure pulse in a spring is longitudinal.");
    t4.insert("chosenOptionId", "opt-c");
    t4.insert("proposedOptionId", "opt-c");
    t4.insert("raisedAt", at(20));
    t4.insert("messageCount", 1);
    t4.insert("tutorStage", "WITH_TUTOR");
    t4.insert("tutorDeadline", ahead(20));
    t4.insert("classmatesAgree", 1);
    t4.insert("classmatesDisagree", 2);
    t4.insert("canRule", true);
    QJsonObject t5 = physics("tut-5", "q-waves-glass", physicsStudents.at(5),
                             "Light passes from air into glass. What happens to its speed?", kGlassSpeeds,
                             "opt-a", wavesAndOptics);
    t5.insert("comment", "The speed of light never changes.");
    t5.insert("explanation", "Light slows down in glass; only its speed in a vacuum is fixed.");
    t5.insert("chosenOptionId", "opt-c");
    t5.insert("raisedAt", at(60));
    t5.insert("messageCount", 0);
    t5.insert("tutorStage", "TUTOR_RULED");
    t5.insert("tutorRuling", QJsonObject{{"outcome", "KEY_STANDS"},
                                         {"note", "Light slows down in glass; only its speed in a vacuum "
                                                  "is fixed."},
                                         {"ruledBy", disputePerson(staffAccount)},
                                         {"ruledAt", at(8)}});
    s.tutorWaiting[demoStaffEmail] = QJsonArray{t4};
    s.tutorRuled[demoStaffEmail] = QJsonArray{t5};

    // Biology 101's disputes, two pages of 20: the student's own first, as her list has them,
    // then her classmates' (the one she may vote on first).
    for (const QJsonValue& v : s.mine) {
        const QJsonObject own = v.toObject();
        const bool mine = own.value("mine").toBool();
        QJsonObject d{{"id", own.value("id")},
                      {"questionId", own.value("questionId")},
                      {"referenceCode", own.value("referenceCode")},
                      {"courseLabel", own.value("courseLabel")},
                      {"raisedBy", disputePerson(mine ? studentAccount : kClassmateRaiser)},
                      {"status", own.value("status")},
                      {"messageCount", own.value("messageCount").toInt()},
                      {"createdAt", own.value("createdAt")}};
        if (own.contains("keyLabel")) d.insert("keyOptionLabel", own.value("keyLabel"));
        if (own.contains("chosenLabel")) d.insert("chosenOptionLabel", own.value("chosenLabel"));
        if (own.contains("rulingOutcome")) d.insert("rulingOutcome", own.value("rulingOutcome"));
        if (own.contains("ruledAt")) d.insert("ruledAt", own.value("ruledAt"));
        s.classDisputes[biologyClass.id].append(d);
    }
    const char* statuses[] = {"OPEN", "ESCALATED", "RESOLVED", "DISMISSED"};
    // The classmates' disputes numbered `from` to `count` (from 0), their states in turn: open,
    // with an expert, settled, dismissed.
    auto classmates = [&](const char* spaceId, const char* prefix, const char* code, const char* course,
                          const std::vector<DemoPerson>& raisers, int from, int count) {
        QJsonArray& list = s.classDisputes[spaceId];
        for (int i = from; i < count; ++i) {
            QJsonObject d{
                {"id", QStringLiteral("%1-%2").arg(prefix).arg(i + 1)},
                 {"questionId", QStringLiteral("q-%1-%2").arg(prefix).arg(i + 1)},
                  {"referenceCode", QStringLiteral("%1-Q%2").arg(code).arg(100 + i)}, {"courseLabel", course},
                   {"raisedBy", disputePerson(raisers[std::size_t(i) % raisers.size()])},
                   {"chosenOptionLabel", QString(QChar(u'A' + i % 4))},
                   {"keyOptionLabel", QString(QChar(u'A' + (i + 1) % 4))}, {"status", statuses[i % 4]},
                   {"messageCount", i % 3}, {"createdAt", at(10 + i * 5)}};
            if (i % 4 == 2) {
                d.insert("rulingOutcome", i % 8 == 2 ? "KEY_CHANGED" : "WITHDRAWN");
                d.insert("ruledAt", at(i * 3));
            }
            list.append(d);
        }
    };
    classmates(biologyClass.id, "cls", "BIO", cellBiology.title,
               std::vector<DemoPerson>(std::begin(biologyStudents) + 1, std::end(biologyStudents)), 0,
               26 - int(s.classDisputes[biologyClass.id].size()));
    // Physics SS2's, which its tutors read: the queues' disputes, then settled ones.
    int serial = 90;
    for (const std::string& tutor : {std::string(demoTutorEmail), std::string(demoStaffEmail)})
        for (const QJsonArray* queue : {&s.tutorWaiting[tutor], &s.tutorRuled[tutor]})
            for (const QJsonValue& v : *queue) {
                const QJsonObject item = v.toObject();
                QJsonObject d{{"id", item.value("id")},
                              {"questionId", item.value("questionId")},
                              {"referenceCode", QStringLiteral("PHY-Q%1").arg(serial++)},
                               {"courseLabel", item.value("courseLabel")},
                               {"raisedBy", item.value("raisedBy")},
                               {"messageCount", item.value("messageCount").toInt()},
                               {"createdAt", item.value("raisedAt")}};
                markAsQueued(d, item);
                for (const QJsonValue& o : item.value("options").toArray()) {
                    const QJsonObject option = o.toObject();
                    if (option.value("isCorrect").toBool()) d.insert("keyOptionLabel", option.value("label"));
                    if (option.value("id") == item.value("chosenOptionId"))
                        d.insert("chosenOptionLabel", option.value("label"));
                }
                s.classDisputes[physicsClass.id].append(d);
            }
    // Then the classmates' settled ones and one with an expert: every open dispute of the class
    // waits in its course's lead's queue, above.
    classmates(physicsClass.id, "phy", "PHY", mechanics.title,
               {physicsStudents.at(6), physicsStudents.at(7), physicsStudents.at(8)}, 1, 4);
}

QJsonArray* findIn(QJsonArray& list, const QString& id, int* index)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).toObject().value("id").toString() == id) {
            *index = i;
            return &list;
        }
    return nullptr;
}

bool disputeOngoing(const QJsonObject& d)
{
    const QString status = d.value("status").toString();
    return status == "OPEN" || status == "ESCALATED";
}

// The disputes list of the account: the student's (hers and a classmate's to vote on); the tutor
// and staff accounts raised none. A request of no known account gets the student's. "ONGOING"
// keeps the account's own open ones, "RESOLVED" the settled and dismissed.
QJsonArray disputesOf(const DisputeState& s, const std::string& account, const std::string& status)
{
    if (!account.empty() && account != demoStudentEmail) return {};
    QJsonArray list;
    for (const QJsonValue& v : s.mine) {
        const QJsonObject d = v.toObject();
        if (status == "ONGOING" && !(d.value("mine").toBool() && disputeOngoing(d))) continue;
        if (status == "RESOLVED" && disputeOngoing(d)) continue;
        list.append(d);
    }
    return list;
}

// --- Progress ------------------------------------------------------------------------------------

QJsonObject node(const char* type, const QString& id, const QString& title, int attempted, int correct,
                 double coverage, int children, int practised)
{
    QJsonObject n{{"nodeType", type},
                  {"nodeId", id},
                  {"nodeTitle", title},
                  {"questionsAttempted", attempted},
                  {"questionsCorrect", correct},
                  {"childrenTotal", children},
                  {"childrenPracticed", practised}};
    if (attempted > 0) n.insert("masteryPct", 100.0 * correct / attempted);
    if (children > 0) n.insert("coveragePct", coverage);
    return n;
}

// The classes whose Progress is their own (any other class reads Biology 101's): their courses,
// each with its modules, and how many students the class as a whole counts.
struct ProgressCourse
{
    const char* id;
    const char* title;
    int attempted;
    int correct;
    double coverage;
    QStringList modules;
};

struct ProgressClass
{
    const char* spaceId;
    int members;
    std::vector<ProgressCourse> courses;
    const char* classTest;
    const char* classTestTitle;
};

// A Physics SS2 course's topics, as its course tree names them.
QStringList physicsTopicTitles(const DemoCourse& course)
{
    QStringList titles;
    for (const DemoTopicFacts& topic : physicsCourse(QString::fromUtf8(course.id))->topics)
        titles << QString::fromUtf8(topic.title);
    return titles;
}

const std::vector<ProgressClass>& progressClasses()
{
    static const std::vector<ProgressClass> classes{
        {chemistryClass.id,
         chemistryClassStudentCount,
         {{"course-ss1-chem",
           "Chemistry",
           3400,
           2380,
           66.7,
           {"Atomic structure", "Chemical bonding", "Acids and bases"}},
          {"course-ss1-fmaths", "Further maths", 900, 540, 50.0, {"Sequences", "Matrices"}},
          {"course-ss1-phy", "Physics", 0, 0, 0.0, {"Motion", "Energy"}}},
         atomicStructureCheck.id,
         atomicStructureCheck.title},
        {physicsClass.id,
         physicsClassStudentCount,
         {{mechanics.id, mechanics.title, 1500, 1050, 75.0, physicsTopicTitles(mechanics)},
          {wavesAndOptics.id, wavesAndOptics.title, 420, 252, 25.0, physicsTopicTitles(wavesAndOptics)}},
         kinematicsCheck.id,
         kinematicsCheck.title},
    };
    return classes;
}

const ProgressClass* progressClassOf(const std::string& spaceId)
{
    for (const ProgressClass& c : progressClasses())
        if (spaceId == c.spaceId) return &c;
    return nullptr;
}

// A class of its own's Progress: its courses (a student's own share of the answers when not the
// class as a whole), then a course's modules, where the tree ends.
QJsonArray ownClassNodes(const ProgressClass& klass, bool aggregate, const QString& nodeType,
                         const QString& nodeId)
{
    const int share = aggregate ? 1 : klass.members;
    QJsonArray nodes;
    for (const ProgressCourse& course : klass.courses) {
        const int modules = int(course.modules.size());
        const int practised = int(course.coverage * modules / 100.0 + 0.5);
        const QJsonObject courseNode = node("COURSE", course.id, course.title, course.attempted / share,
                                            course.correct / share, course.coverage, modules, practised);
        if (nodeId.isEmpty()) {
            nodes.append(courseNode);
            continue;
        }
        for (int m = 0; m < modules; ++m) {
            const QString moduleId = QStringLiteral("%1-m%2").arg(course.id).arg(m + 1);
            const bool practisedModule = m < practised;
            const int attempted = practisedModule ? course.attempted / share / std::max(1, practised) : 0;
            const int correct = practisedModule ? course.correct / share / std::max(1, practised) : 0;
            const QJsonObject moduleNode =
                node("MODULE", moduleId, course.modules[m], attempted, correct, 0.0, 0, 0);
            if (nodeType == "COURSE" && nodeId == QLatin1String(course.id)) {
                if (nodes.isEmpty()) nodes.append(courseNode);
                nodes.append(moduleNode);
            } else if (nodeId == moduleId) {
                nodes.append(moduleNode);
            }
        }
    }
    return nodes;
}

// Biology 101's syllabus, as Progress and its coverage pages count one student's answers: each
// knowledge point with the questions answered and answered right, every node above it the sum of
// its children (a child counts as practised once it has an answer).
struct CoverageNode
{
    const char* type;
    const char* id;
    const char* title;
    int attempted = 0; // a knowledge point's own; a parent's is its children's sum
    int correct = 0;
    std::vector<CoverageNode> children = {};
};

const std::vector<CoverageNode>& biologySyllabus()
{
    static const std::vector<CoverageNode> courses{
        {"COURSE",
         cellBiology.id,
         cellBiology.title,
         0,
         0,
         {{"MODULE",
           "mod-organelles",
           "Organelles",
           0,
           0,
           {{"SUBTOPIC",
             "sub-energy",
             "Energy in the cell",
             0,
             0,
             {{"KNOWLEDGE_POINT", "kp-resp", "Aerobic respiration", 30, 25},
              {"KNOWLEDGE_POINT", "kp-atp", "ATP", 10, 6}}},
            {"SUBTOPIC",
             "sub-proteins",
             "Making proteins",
             0,
             0,
             {{"KNOWLEDGE_POINT", "kp-ribosomes", "Ribosomes"},
              {"KNOWLEDGE_POINT", "kp-transcription", "Transcription"},
              {"KNOWLEDGE_POINT", "kp-translation", "Translation"}}}}},
          {"MODULE",
           "mod-membranes",
           "Membranes",
           0,
           0,
           {{"SUBTOPIC",
             "sub-transport",
             "Moving across the membrane",
             0,
             0,
             {{"KNOWLEDGE_POINT", "kp-diffusion", "Diffusion", 14, 10},
              {"KNOWLEDGE_POINT", "kp-osmosis", "Osmosis", 10, 6}}}}},
          {"MODULE",
           "mod-division",
           "Cell division",
           0,
           0,
           {{"SUBTOPIC",
             "sub-mitosis",
             "Mitosis",
             0,
             0,
             {{"KNOWLEDGE_POINT", "kp-mitosis", "Stages of mitosis"}}},
            {"SUBTOPIC",
             "sub-meiosis",
             "Meiosis",
             0,
             0,
             {{"KNOWLEDGE_POINT", "kp-meiosis", "Stages of meiosis"}}}}}}},
        {"COURSE",
         genetics.id,
         genetics.title,
         0,
         0,
         {{"MODULE",
           "mod-inheritance",
           "Inheritance",
           0,
           0,
           {{"SUBTOPIC",
             "sub-mendel",
             "Mendel's laws",
             0,
             0,
             {{"KNOWLEDGE_POINT", "kp-dominance", "Dominant and recessive", 6, 4}}}}},
          {"MODULE",
           "mod-dna",
           "DNA and genes",
           0,
           0,
           {{"SUBTOPIC",
             "sub-dna",
             "The structure of DNA",
             0,
             0,
             {{"KNOWLEDGE_POINT", "kp-helix", "The double helix"}}}}},
          {"MODULE",
           "mod-variation",
           "Variation",
           0,
           0,
           {{"SUBTOPIC",
             "sub-variation",
             "Kinds of variation",
             0,
             0,
             {{"KNOWLEDGE_POINT", "kp-continuous", "Continuous variation"}}}}},
          {"MODULE",
           "mod-engineering",
           "Genetic engineering",
           0,
           0,
           {{"SUBTOPIC",
             "sub-engineering",
             "Changing genes",
             0,
             0,
             {{"KNOWLEDGE_POINT", "kp-modified", "Modified crops"}}}}}}},
    };
    return courses;
}

struct CoverageCount
{
    int attempted = 0;
    int correct = 0;
};

CoverageCount countOf(const CoverageNode& n)
{
    if (n.children.empty()) return {n.attempted, n.correct};
    CoverageCount sum;
    for (const CoverageNode& child : n.children) {
        const CoverageCount c = countOf(child);
        sum.attempted += c.attempted;
        sum.correct += c.correct;
    }
    return sum;
}

// A node as the performance summary carries it, its answers times `scale` (the class as a whole
// answered as often as each of its students did).
QJsonObject coverageJson(const CoverageNode& n, int scale, bool withUntouched)
{
    const CoverageCount count = countOf(n);
    int practised = 0;
    QJsonArray untouched;
    for (const CoverageNode& child : n.children) {
        if (countOf(child).attempted > 0)
            ++practised;
        else
            untouched.append(
                QJsonObject{{"nodeType", child.type}, {"nodeId", child.id}, {"title", child.title}});
    }
    const int children = int(n.children.size());
    QJsonObject json =
        node(n.type, QString::fromUtf8(n.id), QString::fromUtf8(n.title), count.attempted * scale,
             count.correct * scale, children > 0 ? 100.0 * practised / children : 0.0, children, practised);
    if (withUntouched && !untouched.isEmpty()) json.insert("untouchedChildren", untouched);
    return json;
}

const CoverageNode* findCoverageNode(const std::vector<CoverageNode>& nodes, const QString& type,
                                     const QString& id)
{
    for (const CoverageNode& n : nodes) {
        if (id == QLatin1String(n.id) && type == QLatin1String(n.type)) return &n;
        if (const CoverageNode* inside = findCoverageNode(n.children, type, id)) return inside;
    }
    return nullptr;
}

QJsonObject performance(const FakeRequest& r)
{
    const bool aggregate = r.queryValue("aggregate") == "true";
    const QString nodeId = QString::fromStdString(r.queryValue("nodeId"));
    const QString nodeType = QString::fromStdString(r.queryValue("nodeType"));
    QJsonArray nodes;
    const ProgressClass* own = progressClassOf(r.queryValue("spaceId"));
    const int scale = aggregate ? int(biologyRoster().size()) : 1;
    if (own) {
        nodes = ownClassNodes(*own, aggregate, nodeType, nodeId);
    } else if (nodeId.isEmpty()) {
        for (const CoverageNode& course : biologySyllabus())
            nodes.append(coverageJson(course, scale, false));
    } else if (const CoverageNode* found = findCoverageNode(biologySyllabus(), nodeType, nodeId)) {
        // The node itself first, then its children.
        nodes.append(coverageJson(*found, scale, true));
        for (const CoverageNode& child : found->children)
            nodes.append(coverageJson(child, scale, false));
    }
    QJsonObject summary{{"spaceId", QString::fromStdString(r.queryValue("spaceId"))},
                        {"aggregate", aggregate},
                        {"minAttemptedForMastery", 10},
                        {"nodes", nodes}};
    if (aggregate) summary.insert("memberCount", own ? own->members : int(biologyRoster().size()));
    return summary;
}

std::string basisOf(const FakeRequest& r)
{
    return r.hasQuery("basis") ? r.queryValue("basis") : std::string("LATEST");
}

QJsonArray classResults(const std::string& basis)
{
    QJsonArray list;
    const auto& roster = biologyRoster();
    for (int i = 0; i < int(roster.size()); ++i) {
        QJsonObject t{{"userId", roster[std::size_t(i)].id}, {"name", roster[std::size_t(i)].name}};
        QJsonArray attempts;
        const QuizPaper* open = nullptr;
        for (const QuizPaper& paper : quizPapers()) {
            if (paper.student != i) continue;
            attempts.append(QJsonObject{{"attemptId", paper.attemptId}, {"number", paper.number}});
            if (!paper.submitted()) open = &paper;
        }
        const QuizPaper* counted = countedPaper(i, basis);
        if (attempts.isEmpty()) {
            t.insert("status", "NOT_STARTED");
        } else if (!counted) {
            t.insert("status", "IN_PROGRESS");
            t.insert("attemptId", open->attemptId);
        } else {
            const int points = counted->points();
            t.insert("status", "SUBMITTED");
            t.insert("attemptId", counted->attemptId);
            t.insert("percentage", points * 100.0 / kCellsQuizLength);
            t.insert("pointsAwarded", points);
            t.insert("pointsPossible", kCellsQuizLength);
            // No paper of the quiz was re-marked: the class's re-marks are of Photosynthesis
            // check and Cell structure quiz.
        }
        if (!attempts.isEmpty()) {
            t.insert("attemptCount", int(attempts.size()));
            t.insert("attempts", attempts);
        }
        list.append(t);
    }
    return list;
}

// The handed-in papers that count under the basis, one a student.
std::vector<const QuizPaper*> countedPapers(const std::string& basis)
{
    std::vector<const QuizPaper*> counted;
    for (int i = 0; i < int(biologyRoster().size()); ++i)
        if (const QuizPaper* paper = countedPaper(i, basis)) counted.push_back(paper);
    return counted;
}

QJsonObject quizSummary()
{
    const auto counted = countedPapers("LATEST");
    double sum = 0;
    for (const QuizPaper* paper : counted)
        sum += paper->points() * 100.0 / kCellsQuizLength;
    QJsonObject test{{"testId", cellsQuiz.id},
                     {"title", cellsQuiz.title},
                     {"questionCount", kCellsQuizLength},
                     {"memberCount", int(biologyRoster().size())},
                     {"submittedCount", int(counted.size())}};
    if (!counted.empty()) test.insert("averagePercent", sum / double(counted.size()));
    return test;
}

QJsonArray classQuestions(const std::string& basis)
{
    const auto counted = countedPapers(basis);
    QJsonArray list;
    for (int q = 0; q < kCellsQuizLength; ++q) {
        int right = 0, wrong = 0, blank = 0;
        for (const QuizPaper* paper : counted)
            (paper->leftBlank(q) ? blank : paper->answeredWrong(q) ? wrong : right)++;
        QJsonObject question{{"questionId", quizQuestionId(q)},
                             {"position", q},
                             {"questionType", "MCQ"},
                             {"stem", kCellsQuiz[q].stem},
                             {"satCount", int(counted.size())},
                             {"right", right},
                             {"wrong", wrong},
                             {"noAnswer", blank},
                             {"options", QJsonArray{QJsonObject{{"optionId", quizOptionId(q, true)},
                                                                {"letter", "A"},
                                                                {"text", kCellsQuiz[q].key},
                                                                {"count", right},
                                                                {"correct", true}},
                                                    QJsonObject{{"optionId", quizOptionId(q, false)},
                                                                {"letter", "B"},
                                                                {"text", kCellsQuiz[q].wrong},
                                                                {"count", wrong},
                                                                {"correct", false}}}},
                             {"remarkPending", q == kCellsQuizRemarking}};
        if (wrong > 0) question.insert("mostChosenWrongOptionId", quizOptionId(q, false));
        list.append(question);
    }
    return list;
}

int quizQuestionIndex(const std::string& questionId)
{
    for (int q = 0; q < kCellsQuizLength; ++q)
        if (quizQuestionId(q).toStdString() == questionId) return q;
    return -1;
}

// Who answered question `q` how, on the paper that counts for each.
QJsonArray choiceStudents(int q, const std::string& basis)
{
    QJsonArray list;
    for (const QuizPaper* paper : countedPapers(basis)) {
        const DemoPerson& student = biologyRoster()[std::size_t(paper->student)];
        QJsonObject s{{"userId", student.id}, {"name", student.name}, {"attemptId", paper->attemptId}};
        if (paper->leftBlank(q)) {
            s.insert("choice", "NONE");
        } else {
            const bool key = !paper->answeredWrong(q);
            s.insert("choice", key ? "RIGHT" : "WRONG");
            s.insert("chosenOptionId", quizOptionId(q, key));
            s.insert("chosenLetter", key ? "A" : "B");
        }
        list.append(s);
    }
    return list;
}

QJsonObject staffView(const QuizPaper& paper)
{
    const DemoPerson& taker = biologyRoster()[std::size_t(paper.student)];
    int attempts = 0;
    for (const QuizPaper& other : quizPapers())
        if (other.student == paper.student) ++attempts;
    QJsonObject view{
        {"attemptId", paper.attemptId}, {"testId", cellsQuiz.id},
        {"testTitle", cellsQuiz.title}, {"userId", taker.id},
        {"name", taker.name},           {"number", paper.number},
        {"attemptCount", attempts},     {"status", paper.submitted() ? "SUBMITTED" : "IN_PROGRESS"},
        {"startedAt", at(30)}};
    if (!paper.submitted()) return view;
    QJsonArray answers;
    for (int q = 0; q < kCellsQuizLength; ++q) {
        QJsonObject answer{
            {"questionId", quizQuestionId(q)},
            {"stem", kCellsQuiz[q].stem},
            {"options",
             QJsonArray{
                 QJsonObject{{"id", quizOptionId(q, true)}, {"label", "A"}, {"body", kCellsQuiz[q].key}},
                 QJsonObject{{"id", quizOptionId(q, false)}, {"label", "B"}, {"body", kCellsQuiz[q].wrong}}}},
            {"isCorrect", !paper.answeredWrong(q) && !paper.leftBlank(q)},
            {"position", q}};
        if (!paper.leftBlank(q)) answer.insert("selectedOptionId", quizOptionId(q, !paper.answeredWrong(q)));
        answers.append(answer);
    }
    view.insert("submittedAt", at(29));
    view.insert("submittedBy", paper.submittedBy);
    view.insert("score", QJsonObject{{"attemptId", paper.attemptId},
                                     {"pointsAwarded", paper.points()},
                                     {"pointsPossible", kCellsQuizLength},
                                     {"percentage", paper.points() * 100.0 / kCellsQuizLength},
                                     {"answers", answers}});
    return view;
}

// The two key changes the class's re-marks come from, as the answer-corrections page lists them
// (first) and the re-marks name them.
struct DemoKeyChange
{
    const char* id;
    const DemoTestEntity* test;
    int questionNumber;
    const DemoChoiceQuestion* question;
    const char* cause; // "FIX": a tutor's fix an expert approved; "RULING": an expert's ruling
    const DemoPerson* by;
};
// The gap of Photosynthesis check, fixed by the class's tutor (the student's dispute), and the
// first question of Cell structure quiz, changed in the expert's ruling on her other dispute.
const DemoKeyChange kKeyChanges[] = {
    {"demo-key-1", &photosynthesisTest, 4, &gapQuestion, "FIX", &classTutor},
    {"demo-key-2", &cellStructureTest, 1, &respirationQuestion, "RULING", &kemi},
};

// The class's re-marks after the two key changes: the first re-marked twelve students' answers,
// the second twelve more: hers, then eleven classmates'. Whoever chose the new key went up a
// point. Each of the two tests asks five one-point questions; the classmates' results were marked
// in full, hers still wait for her theory answer to be graded, so they count four points, as her
// results do.
QJsonArray scoreChanges()
{
    constexpr int kFirstChange = 12;
    constexpr int kChanged = 23;
    const auto& roster = biologyRoster();
    QJsonArray list;
    const auto change = [&](int student, const DemoKeyChange& key, bool up, int oldPoints,
                            const QString& attemptId) {
        const DemoChoiceQuestion& q = *key.question;
        const int questions = demoAttemptQuestionCount(QString::fromUtf8(key.test->id));
        const int possible = student == 0 ? questions - 1 : questions;
        QJsonObject c{{"keyChangeId", key.id},
                      {"attemptId", attemptId},
                      {"testId", key.test->id},
                      {"testTitle", key.test->title},
                      {"questionNumber", key.questionNumber},
                      {"fromLabel", demoOptionLetter(q.formerKey)},
                      {"toLabel", demoOptionLetter(q.key)},
                      {"wasCorrect", !up},
                      {"nowCorrect", up},
                      {"oldPointsAwarded", oldPoints},
                      {"newPointsAwarded", oldPoints + (up ? 1 : -1)},
                      {"pointsPossible", possible},
                      {"changedAt", at(q.keyChangedHoursAgo)}};
        list.append(QJsonObject{{"student", disputePerson(roster[std::size_t(student)])}, {"change", c}});
    };
    for (int i = 0; i < kChanged && i < int(roster.size()); ++i) {
        const DemoKeyChange& key = kKeyChanges[i < kFirstChange ? 0 : 1];
        const bool up = i % 3 != 2 && i != kChanged - 1;
        const QString attemptId = QStringLiteral("demo-remark-%1").arg(i + 1);
        // The student's own answers: the mitochondrion in her Cell structure quiz (1 of its 4
        // marked points before the ruling, 2 since), and her gap answer of Photosynthesis check
        // (2 of 4 before the fix, 3 since).
        if (i == kFirstChange) change(0, key, true, 1, QStringLiteral("demo-attempt-3"));
        // A classmate's result before the re-mark: 2 to 4 points of 5 going up, 3 or 4 going down.
        const int before = i == 0 ? 2 : up ? 2 + i % 3 : 3 + i % 2;
        change(i, key, up, before, i == 0 ? QStringLiteral("demo-attempt-2") : attemptId);
    }
    return list;
}

// Why a key was corrected, as the answer-corrections card names it.
constexpr const char* kCauses[] = {"RULING", "FIX", "EDIT"};

// The answer corrections: the two the class's re-marks come from, each counted from those
// re-marks, and twenty more of the bank's, newest first.
QJsonArray keyChanges()
{
    std::vector<std::pair<qint64, QJsonObject>> dated;
    const QJsonArray remarks = scoreChanges();
    for (const DemoKeyChange& key : kKeyChanges) {
        int up = 0, down = 0;
        for (const QJsonValue& v : remarks) {
            const QJsonObject c = v.toObject().value("change").toObject();
            if (c.value("keyChangeId").toString() != QLatin1String(key.id)) continue;
            (c.value("nowCorrect").toBool() ? up : down)++;
        }
        const DemoChoiceQuestion& q = *key.question;
        const QString questionId = QStringLiteral("%1-q%2").arg(key.test->id).arg(key.questionNumber);
        dated.emplace_back(
            q.keyChangedHoursAgo,
            QJsonObject{{"id", key.id},
                        {"questionId", questionId},
                        {"referenceCode", QStringLiteral("BIO-Q%1").arg(key.questionNumber)},
                         {"courseLabel", cellBiology.title}, {"fromLabel", demoOptionLetter(q.formerKey)},
                         {"toLabel", demoOptionLetter(q.key)}, {"cause", key.cause},
                         {"changedBy", disputePerson(*key.by)}, {"changedAt", at(q.keyChangedHoursAgo)},
                         {"status", "DONE"}, {"toRemark", up + down}, {"remarked", up + down}, {"wentUp", up},
                         {"wentDown", down}});
    }
    // The newest still re-marking or waiting; the older ones done, but for a few that stopped.
    for (int i = int(std::size(kKeyChanges)); i < 22; ++i) {
        const qint64 hoursAgo = 12 * i - 20;
        const char* status = i == 2 ? "RUNNING" : i == 3 ? "QUEUED" : i % 5 == 1 ? "FAILED" : "DONE";
        // Each correction re-marks the answers given to its question: those who chose the new key
        // go up, those who chose the old one go down.
        const int answers = 12 + (i * 7) % 23;
        const int up = 2 + (i * 5) % (answers / 2);
        const int down = 1 + (i * 3) % (answers - up);
        const bool running = QLatin1String(status) == QLatin1String("RUNNING");
        const bool failed = QLatin1String(status) == QLatin1String("FAILED");
        // The key each correction found wrong and the one it put right, each its own letter.
        const int wrongKey = (i * 3 + 1) % 4;
        const int rightKey = (wrongKey + 1 + i % 3) % 4;
        QJsonObject k{{"id", QStringLiteral("demo-key-%1").arg(i + 1)},
                       {"questionId", QStringLiteral("q-%1").arg(i + 1)},
                        {"referenceCode", QStringLiteral("BIO-Q%1").arg(200 + i)},
                         {"courseLabel", i % 2 ? genetics.title : cellBiology.title},
                         {"fromLabel", demoOptionLetter(wrongKey)}, {"toLabel", demoOptionLetter(rightKey)},
                         {"cause", kCauses[i % 3]}, {"changedBy", disputePerson(i % 3 ? staffAccount : kemi)},
                         {"changedAt", at(hoursAgo)}, {"status", status}, {"toRemark", answers},
                         // A running job is part-way; a failed one missed the two its error names.
                         {"remarked", running                                            ? answers / 2
                                      : failed                                           ? answers - 2
                                      : QLatin1String(status) == QLatin1String("QUEUED") ? 0
                                                                                         : answers},
                         {"wentUp", up}, {"wentDown", down}};
        if (running || failed || QLatin1String(status) == QLatin1String("QUEUED"))
            k.remove("wentUp"), k.remove("wentDown"); // counted once it ends
        if (failed) k.insert("error", "Two attempts could not be re-marked.");
        dated.emplace_back(hoursAgo, k);
    }
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QJsonArray list;
    for (const auto& [hoursAgo, k] : dated)
        list.append(k);
    return list;
}

} // namespace

namespace demo {

int demoOngoingDisputes(const std::string& account)
{
    DisputeState seeded;
    seedDisputes(seeded);
    return int(disputesOf(seeded, account, "ONGOING").size());
}

int demoDisputesToDecide(const std::string& account)
{
    DisputeState seeded;
    seedDisputes(seeded);
    int waiting = 0;
    for (const QJsonValue& v : disputesOf(seeded, account, "ONGOING"))
        if (v.toObject().value("canAccept").toBool()) ++waiting;
    return waiting;
}

int demoDisputesToRule(const std::string& account)
{
    DisputeState seeded;
    seedDisputes(seeded);
    return int(seeded.tutorWaiting[account].size());
}

QString demoFirstDisputeToRuleStem(const std::string& account)
{
    DisputeState seeded;
    seedDisputes(seeded);
    const QJsonArray& waiting = seeded.tutorWaiting[account];
    return waiting.isEmpty() ? QString() : waiting.first().toObject().value("questionStem").toString();
}

QJsonArray demoDisputesOnQuestion(const QString& questionId)
{
    DisputeState seeded;
    seedDisputes(seeded);
    QJsonArray list;
    for (const QJsonValue& v : seeded.mine)
        if (v.toObject().value("questionId").toString() == questionId) list.append(v);
    return list;
}

} // namespace demo

void installDisputesProgressDemo(FakeService& service)
{
    auto state = std::make_shared<DisputeState>();
    seedDisputes(*state);
    FakeService* where = &service;

    service.route("GET", "/api/v1/disputes", [state, where](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const QJsonArray list = disputesOf(*state, demoAccountOf(*where, r), r.queryValue("status"));
        return FakeResponse::json(200, disputePageOf(list, 0, intQuery(r, "size", 20)));
    });
    for (const char* verb : {"accept", "escalate"}) {
        const std::string name = verb;
        service.route("POST", "/api/v1/disputes/:disputeId/" + name, [state, name](const FakeRequest& r) {
            std::lock_guard lock(state->mutex);
            int index = -1;
            if (!findIn(state->mine, QString::fromStdString(r.pathParam("disputeId")), &index))
                return FakeResponse::error(404, "NOT_FOUND", "No such dispute.");
            QJsonObject d = state->mine.at(index).toObject();
            d.insert("canAccept", false);
            d.insert("canEscalate", false);
            if (name == "accept") {
                d.insert("status", "DISMISSED");
                d.insert("rulingOutcome", "KEY_STANDS");
                d.remove("tutorStage");
            } else {
                d.insert("status", "ESCALATED");
                d.remove("tutorStage");
            }
            state->mine.replace(index, d);
            return FakeResponse::json(200, d);
        });
    }
    service.route("GET", "/api/v1/disputes/:disputeId/messages", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const QString id = QString::fromStdString(r.pathParam("disputeId"));
        QJsonObject page =
            disputePageOf(state->messages[id], intQuery(r, "page", 0), intQuery(r, "size", 20));
        page.insert("canWrite", state->canWrite[id]);
        return FakeResponse::json(200, page);
    });
    service.route("POST", "/api/v1/disputes/:disputeId/messages", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const QString id = QString::fromStdString(r.pathParam("disputeId"));
        if (!state->canWrite[id])
            return FakeResponse::error(409, "THREAD_CLOSED", "Writing closed 7 days after the ruling.");
        QJsonArray& list = state->messages[id];
        QJsonObject m{{"id", QStringLiteral("new-%1").arg(list.size() + 1)},
                       {"author", disputePerson(studentAccount)}, {"mine", true},
                       {"body", r.json.object().value("body").toString()},
                       {"createdAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
        list.append(m);
        return FakeResponse::json(201, m);
    });

    service.route("GET", "/api/v1/spaces/:spaceId/disputes", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const std::string status = r.queryValue("status");
        // A class of no disputes of its own (the screen tests' class) reads Biology 101's.
        const auto own = state->classDisputes.find(r.pathParam("spaceId"));
        const QJsonArray& all =
            own != state->classDisputes.end() ? own->second : state->classDisputes[biologyClass.id];
        QJsonArray list;
        for (const auto& v : all)
            if (status.empty() || status == "ALL" ||
                v.toObject().value("status").toString().toStdString() == status)
                list.append(v);
        return FakeResponse::json(200, disputePageOf(list, intQuery(r, "page", 0), intQuery(r, "size", 20)));
    });

    service.route("GET", "/api/v1/tutors/me/disputes", [state, where](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        // A tutor's own queue: the tutor account's unless another account asks.
        const std::string account = demoAccountOf(*where, r);
        const std::string tutor = account.empty() ? std::string(demoTutorEmail) : account;
        const QJsonArray& list =
            r.queryValue("status") == "RULED" ? state->tutorRuled[tutor] : state->tutorWaiting[tutor];
        return FakeResponse::json(200, disputePageOf(list, intQuery(r, "page", 0), intQuery(r, "size", 20)));
    });
    service.route("POST", "/api/v1/disputes/:disputeId/tutor-ruling", [state, where](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const QString id = QString::fromStdString(r.pathParam("disputeId"));
        const std::string account = demoAccountOf(*where, r);
        const bool staff = account == demoStaffEmail;
        const std::string tutor = staff ? std::string(demoStaffEmail) : std::string(demoTutorEmail);
        QJsonArray& waiting = state->tutorWaiting[tutor];
        int index = -1;
        if (!findIn(waiting, id, &index))
            return FakeResponse::error(409, "ALREADY_RULED", "This dispute has been ruled on already.");
        QJsonObject d = waiting.at(index).toObject();
        waiting.removeAt(index);
        const QJsonObject body = r.json.object();
        const QString outcome = body.value("outcome").toString();
        QJsonObject ruling{{"outcome", outcome},
                           {"ruledBy", disputePerson(staff ? staffAccount : tutorAccount)},
                           {"ruledAt", at(0)}};
        if (body.contains("note")) ruling.insert("note", body.value("note"));
        if (body.contains("keyOptionId")) ruling.insert("keyOptionId", body.value("keyOptionId"));
        d.insert("tutorRuling", ruling);
        d.insert("tutorStage", "TUTOR_RULED");
        state->tutorRuled[tutor].prepend(d);
        QJsonArray& inClass = state->classDisputes[physicsClass.id];
        int listed = -1;
        if (findIn(inClass, id, &listed)) {
            QJsonObject entry = inClass.at(listed).toObject();
            markAsQueued(entry, d);
            inClass.replace(listed, entry);
        }
        const bool library = d.value("libraryQuestion").toBool(true);
        QString result = "AWAITING_STUDENTS";
        if (outcome == "EDITED" || (library && outcome != "KEY_STANDS")) result = "SENT_FOR_APPROVAL";
        return FakeResponse::json(200, QJsonObject{{"result", result}, {"disputes", 1}});
    });

    service.route("GET", "/api/v1/smes/me/disputes", [state, where](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const std::string questionId = r.queryValue("questionId");
        const std::string account = demoAccountOf(*where, r);
        QJsonArray list;
        // The queue is the subject expert's: the staff account's.
        const bool expert = account.empty() || account == demoStaffEmail;
        for (const auto& v : expert ? state->smeQueue : QJsonArray{})
            if (questionId.empty() || v.toObject().value("questionId").toString().toStdString() == questionId)
                list.append(v);
        return FakeResponse::json(200, disputePageOf(list, 0, intQuery(r, "size", 20)));
    });
    for (const char* method : {"POST", "DELETE"}) {
        const bool take = std::string(method) == "POST";
        service.route(
            method, "/api/v1/smes/me/disputes/:disputeId/take", [state, take](const FakeRequest& r) {
                std::lock_guard lock(state->mutex);
                int index = -1;
                if (!findIn(state->smeQueue, QString::fromStdString(r.pathParam("disputeId")), &index))
                    return FakeResponse::error(404, "NOT_FOUND", "No such dispute.");
                QJsonObject d = state->smeQueue.at(index).toObject();
                d.insert("holder", take ? "YOU" : "NOBODY");
                d.insert("canTake", !take);
                d.insert("canLetGo", take);
                if (take) d.insert("raisedBy", disputePerson(chidi));
                state->smeQueue.replace(index, d);
                return FakeResponse::noContent();
            });
    }
    service.route("GET", "/api/v1/questions/:questionId/key-change-preview", [](const FakeRequest& r) {
        (void)r;
        return FakeResponse::json(200, QJsonObject{{"answers", 14},
                                                   {"wouldGoUp", 9},
                                                   {"wouldGoDown", 5},
                                                   {"unchanged", 0},
                                                   {"classes", 2},
                                                   {"remarks", true}});
    });

    // Progress.
    service.route("GET", "/api/v1/analytics/performance",
                  [](const FakeRequest& r) { return FakeResponse::json(200, performance(r)); });
    service.route("GET", "/api/v1/analytics/class-tests", [](const FakeRequest& r) {
        // A class of its own has one class test, which nobody has sat yet.
        if (const ProgressClass* own = progressClassOf(r.queryValue("spaceId")))
            return FakeResponse::json(
                200, QJsonArray{QJsonObject{
                         {"testId", own->classTest},
                         {"title", own->classTestTitle},
                         {"questionCount", demoAttemptQuestionCount(QString::fromUtf8(own->classTest))},
                         {"memberCount", own->members},
                         {"submittedCount", 0}}});
        // Biology 101's: the Cells quiz, counted from its papers, and the Genetics warm-up, just
        // opened, which nobody has sat yet.
        return FakeResponse::json(
            200, QJsonArray{quizSummary(),
                            QJsonObject{{"testId", "demo-class-test-2"},
                                        {"title", geneticsTest.title},
                                        {"questionCount",
                                         demoAttemptQuestionCount(QString::fromUtf8(geneticsTest.id))},
                                        {"memberCount", int(biologyRoster().size())},
                                        {"submittedCount", 0}}});
    });
    const std::string quiz = "/api/v1/analytics/class-tests/demo-class-test-1";
    service.route("GET", quiz + "/results",
                  [](const FakeRequest& r) { return FakeResponse::json(200, classResults(basisOf(r))); });
    service.route("GET", quiz + "/questions", [](const FakeRequest& r) {
        return FakeResponse::json(
            200, disputePageOf(classQuestions(basisOf(r)), intQuery(r, "page", 0), intQuery(r, "size", 50)));
    });
    service.route("GET", quiz + "/questions/:questionId/students", [](const FakeRequest& r) {
        const int q = quizQuestionIndex(r.pathParam("questionId"));
        if (q < 0) return FakeResponse::error(404, "NOT_FOUND", "The test has no such question.");
        const std::string choice = r.queryValue("choice");
        QJsonArray list;
        for (const auto& v : choiceStudents(q, basisOf(r)))
            if (choice.empty() || v.toObject().value("choice").toString().toStdString() == choice)
                list.append(v);
        return FakeResponse::json(200, disputePageOf(list, intQuery(r, "page", 0), intQuery(r, "size", 50)));
    });
    // The tests nobody has sat: Biology 101's Genetics warm-up lists its class, not started; the
    // classes of their own list nobody.
    for (const char* test : {"demo-class-test-2", "demo-class-test-chem", "demo-class-test-phy"}) {
        const std::string base = std::string("/api/v1/analytics/class-tests/") + test;
        const bool biology = std::string(test) == "demo-class-test-2";
        service.route("GET", base + "/results", [biology](const FakeRequest&) {
            QJsonArray list;
            if (biology)
                for (const DemoPerson& student : biologyRoster())
                    list.append(QJsonObject{
                        {"userId", student.id}, {"name", student.name}, {"status", "NOT_STARTED"}});
            return FakeResponse::json(200, list);
        });
        service.route("GET", base + "/questions", [](const FakeRequest& r) {
            return FakeResponse::json(200,
                                      disputePageOf({}, intQuery(r, "page", 0), intQuery(r, "size", 50)));
        });
        service.route("GET", base + "/questions/:questionId/students", [](const FakeRequest&) {
            return FakeResponse::error(404, "NOT_FOUND", "Nobody has answered this test yet.");
        });
    }
    for (const QuizPaper& paper : quizPapers()) {
        const QuizPaper* shown = &paper;
        service.route("GET", std::string("/api/v1/attempts/") + paper.attemptId + "/staff-view",
                      [shown](const FakeRequest&) { return FakeResponse::json(200, staffView(*shown)); });
    }
    service.route("GET", "/api/v1/spaces/:spaceId/score-changes", [where](const FakeRequest& r) {
        const std::string keyChange = r.queryValue("keyChangeId");
        // A student sees the re-marks of her own answers; the class's tutors see everyone's.
        const bool student = demoAccountOf(*where, r) == demoStudentEmail;
        QJsonArray list;
        int up = 0, down = 0;
        for (const auto& v : scoreChanges()) {
            if (student && v.toObject().value("student").toObject().value("userId").toString() !=
                               QLatin1String(studentAccount.id))
                continue;
            const QJsonObject change = v.toObject().value("change").toObject();
            if (!keyChange.empty() && change.value("keyChangeId").toString().toStdString() != keyChange)
                continue;
            list.append(v);
            (change.value("nowCorrect").toBool() ? up : down)++;
        }
        QJsonObject page = disputePageOf(list, intQuery(r, "page", 0), intQuery(r, "size", 20));
        if (intQuery(r, "page", 0) == 0) {
            page.insert("wentUp", up);
            page.insert("wentDown", down);
        }
        return FakeResponse::json(200, page);
    });
    service.route("GET", "/api/v1/admin/key-changes", [](const FakeRequest& r) {
        return FakeResponse::json(
            200, disputePageOf(keyChanges(), intQuery(r, "page", 0), intQuery(r, "size", 20)));
    });

    // Quality: the writing of missing explanations runs for three asks after it is started.
    service.route("GET", "/api/v1/admin/courses/:courseId/explanations", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        if (state->explanationsStarted) ++state->explanationAsks;
        const bool running = state->explanationsStarted && state->explanationAsks < 3;
        const qint64 remaining =
            state->explanationsStarted ? std::max(0, 12 - 4 * state->explanationAsks) : 12;
        QJsonObject answer{{"courseId", QString::fromStdString(r.pathParam("courseId"))},
                           {"courseTitle", "Mechanics"},
                           {"remaining", remaining},
                           {"couldNotWrite", 1},
                           {"awaitingReview", 7},
                           {"enabled", true},
                           {"running", running}};
        answer.insert("lastFailure", "One question has no right option to explain.");
        return FakeResponse::json(200, answer);
    });
    service.route("POST", "/api/v1/admin/courses/:courseId/explanations", [state](const FakeRequest&) {
        std::lock_guard lock(state->mutex);
        state->explanationsStarted = true;
        state->explanationAsks = 0;
        return FakeResponse::json(200, QJsonObject{{"jobId", "demo-job-1"}, {"remaining", 12}});
    });
    service.route("GET", "/api/v1/question-promotions", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        if (state->promotions.isEmpty()) state->promotions = demoPromotions();
        const std::string status = r.queryValue("status");
        const std::string course = r.queryValue("libraryCourseId");
        QJsonArray list;
        for (const auto& v : state->promotions)
            if ((status.empty() || v.toObject().value("status").toString().toStdString() == status) &&
                (course.empty() || v.toObject().value("libraryCourseId").toString().toStdString() == course))
                list.append(v);
        return FakeResponse::json(200, disputePageOf(list, intQuery(r, "page", 0), intQuery(r, "size", 20)));
    });
    service.route("POST", "/api/v1/question-promotions/:promotionId/decision", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        if (state->promotions.isEmpty()) state->promotions = demoPromotions();
        int index = -1;
        if (!findIn(state->promotions, QString::fromStdString(r.pathParam("promotionId")), &index))
            return FakeResponse::error(404, "NOT_FOUND", "No such promotion.");
        QJsonObject p = state->promotions.at(index).toObject();
        if (p.value("status").toString() != "PENDING")
            return FakeResponse::error(409, "ALREADY_DECIDED", "This promotion has been decided already.");
        const QJsonObject body = r.json.object();
        const bool accept = body.value("accept").toBool();
        p.insert("status", accept ? "ACCEPTED" : "DECLINED");
        p.insert("decidedAt", at(0));
        if (!accept && body.contains("declineReason")) p.insert("declineReason", body.value("declineReason"));
        state->promotions.replace(index, p);
        return FakeResponse::json(200, p);
    });
}

} // namespace qm::test
