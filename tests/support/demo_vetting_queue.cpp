// Demo data: the vetting queue screen. The library course CHM 101 ("lib-course-chem") has 132
// questions waiting: at the top a label check, a possible fault with the students' choices, an
// automatic change, two questions sharing a passage, a disputed question, one the reviewer may
// not decide, one sat in a test, one with a removal pending, places re-filed by you and by another
// reviewer and an unchecked AI explanation; the rest are plain. Decisions take questions out of
// the queue (so the next load brings the next ones); a second difficulty decision on the same
// check is refused with 409. The evidence of the three checks is judged (with history) or too
// few; the outline of the first question is cut short. The discipline "disc-sciences" has a queue
// over 3 courses. Every other course of the vetters' starting page (demoVettingCourses) but
// Physics SS2's has a queue of plain questions of its own, as many as its row counts, the first
// of them with its difficulty checks (on vetted questions when fewer wait than it has checks);
// decisions take them out too. Other ids are answered by the vetting demo.
#include "demo_course_facts.h"
#include "demo_data.h"
#include "demo_learning.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace qm::test {

namespace {

constexpr int kChemQuestions = 132;
const char* const kChemCourse = "lib-course-chem";
const char* const kDiscipline = "disc-sciences";

struct ChemState
{
    std::mutex lock;
    std::set<QString> decided;
    std::set<QString> checksDecided;
};

QString chemId(int n) { return QStringLiteral("chm-q-%1").arg(n, 3, 10, QLatin1Char('0')); }

QJsonObject chemOption(const char* label, const QString& body, bool correct)
{
    return QJsonObject{{"label", label}, {"body", body}, {"isCorrect", correct}};
}

QJsonObject chemPlace(const char* pointId, const char* topic, const char* subtopic, const char* point)
{
    return QJsonObject{{"knowledgePointId", pointId},        {"courseCode", "CHM 101"},
                       {"courseTitle", "General chemistry"}, {"topicTitle", topic},
                       {"subtopicTitle", subtopic},          {"pointTitle", point}};
}

const char* const kTopics[][2] = {{"Atomic structure", "Electrons"},
                                  {"Bonding", "Covalent bonds"},
                                  {"Stoichiometry", "The mole"},
                                  {"Acids and bases", "pH"}};
const char* const kBands[] = {"EASY", "MEDIUM", "HARD"};
// Four statements per topic, the first of them true.
const char* const kStatements[][4] = {
    {"Electrons carry a negative charge.", "Electrons sit in the nucleus.",
     "Electrons are heavier than protons.", "A neutral atom has no electrons."},
    {"A covalent bond is a shared pair of electrons.", "Covalent bonds form only between metals.",
     "A covalent bond moves an electron from one atom to the other for good.",
     "Covalent compounds always conduct electricity."},
    {"One mole holds about 6.02 × 10²³ particles.", "One mole of any substance weighs 1 g.",
     "A mole of gas always fills 1 litre.", "Moles count only atoms, never molecules."},
    {"A solution with a pH below 7 is acidic.", "A pH of 7 is strongly basic.",
     "The pH rises as an acid gets stronger.", "pH is measured in grams per litre."}};

QJsonObject chemQuestion(int n)
{
    const int topic = n % 4;
    QJsonObject q{
        {"id", chemId(n)},
        {"stem",
         QStringLiteral("Question %1: which statement about %2 is correct?") .arg(n).arg(
             QString::fromLatin1(kTopics[topic][1]).toLower())},
         {"questionType", "MCQ"}, {"difficulty", kBands[n % 3]}, {"vettingStatus", "UNVETTED"},
         {"options", QJsonArray{chemOption("A", QString::fromUtf8(kStatements[topic][0]), true),
                                chemOption("B", QString::fromUtf8(kStatements[topic][1]), false),
                                chemOption("C", QString::fromUtf8(kStatements[topic][2]), false),
                                chemOption("D", QString::fromUtf8(kStatements[topic][3]), false)}},
         {"correctAnswer", "A"}, {"canEdit", true}, {"viaSpaceId", "space-chem-a"},
         {"topicTitle", kTopics[topic][0]}, {"subtopicTitle", kTopics[topic][1]},
         {"filedUnder", QJsonArray{chemPlace("kp-chem-1", kTopics[topic][0], kTopics[topic][1], "Basics")}},
         {"canMovePoint", true}};
    switch (n) {
    case 1:
        q["stem"] = "An element has 11 protons. How many electrons does its neutral atom have?";
        // The key is C, as its evidence counts it.
        q["options"] = QJsonArray{chemOption("A", "10", false), chemOption("B", "12", false),
                                  chemOption("C", "11", true), chemOption("D", "22", false)};
        q["correctAnswer"] = "C";
        q["difficulty"] = "HARD";
        q["difficultyCheck"] = QJsonObject{
            {"id", "chk-chem-1"}, {"kind", "LABEL"},       {"status", "OPEN"},    {"label", "HARD"},
            {"measured", "EASY"}, {"studentsCounted", 40}, {"studentsRight", 34}, {"canChange", true},
            {"canKeep", true},    {"canUndo", false}};
        q["filedUnder"] =
            QJsonArray{QJsonObject{{"knowledgePointId", "kp-chem-electrons"},
                                   {"courseCode", "CHM 101"},
                                   {"courseTitle", "General chemistry"},
                                   {"topicTitle", "Atomic structure"},
                                   {"subtopicTitle", "Electrons"},
                                   {"pointTitle", "Electrons in a neutral atom"},
                                   {"lastMove", QJsonObject{{"fromKnowledgePointId", "kp-chem-protons"},
                                                            {"fromTopicTitle", "Atomic structure"},
                                                            {"fromSubtopicTitle", "The nucleus"},
                                                            {"fromPointTitle", "Counting protons"},
                                                            {"movedByYou", true}}}}};
        break;
    case 2:
        q["stem"] = "Which bond is the most polar?";
        q["options"] = QJsonArray{chemOption("A", "H–F", true), chemOption("B", "H–Cl", false),
                                  chemOption("C", "H–Br", false), chemOption("D", "H–H", false)};
        q["difficultyCheck"] =
            QJsonObject{{"id", "chk-chem-2"},
                        {"kind", "POSSIBLE_FAULT"},
                        {"status", "OPEN"},
                        {"label", "MEDIUM"},
                        {"studentsCounted", 11},
                        {"studentsRight", 5},
                        {"reason", "More students chose B and C together than the key."},
                        {"canKeep", true},
                        {"chosen", QJsonArray{QJsonObject{{"label", "A"}, {"chosen", 5}, {"key", true}},
                                              QJsonObject{{"label", "B"}, {"chosen", 3}, {"key", false}},
                                              QJsonObject{{"label", "C"}, {"chosen", 3}, {"key", false}},
                                              QJsonObject{{"label", "D"}, {"chosen", 0}, {"key", false}}}}};
        break;
    case 3:
        q["stem"] = "Lemon juice has a pH of about 2. What does that say about it?";
        q["options"] =
            QJsonArray{chemOption("A", "It is acidic.", true), chemOption("B", "It is neutral.", false),
                       chemOption("C", "It is strongly basic.", false),
                       chemOption("D", "It holds 2 g of acid in every litre.", false)};
        q["difficulty"] = "MEDIUM";
        q["difficultyCheck"] = QJsonObject{{"id", "chk-chem-3"},       {"kind", "LABEL"},
                                           {"status", "AUTO_CHANGED"}, {"label", "MEDIUM"},
                                           {"measured", "MEDIUM"},     {"changedFrom", "HARD"},
                                           {"changedTo", "MEDIUM"},    {"changedAt", demo::isoAt(-16, 9)},
                                           {"studentsCounted", 52},    {"studentsRight", 30},
                                           {"canUndo", true}};
        break;
    case 4:
    case 5:
        q["stimulusId"] = "stim-chem-1";
        q["stem"] =
            n == 4 ? "From the passage: what is the pH of the solution?" : "From the passage: is it acidic?";
        break;
    case 6:
        q["waitingDisputes"] = 2;
        break;
    case 7:
        q["canVet"] = false;
        q["blockedReason"] = "You wrote this question";
        break;
    case 8:
        q["removable"] = false;
        break;
    case 9:
        q["pendingRemoval"] = true;
        q["canEdit"] = false;
        q["canProposeFix"] = true;
        break;
    case 10:
        q["filedUnder"] =
            QJsonArray{QJsonObject{{"knowledgePointId", "kp-chem-bonds"},
                                   {"courseCode", "CHM 101"},
                                   {"courseTitle", "General chemistry"},
                                   {"topicTitle", "Bonding"},
                                   {"subtopicTitle", "Covalent bonds"},
                                   {"pointTitle", "Sharing electrons"},
                                   {"lastMove", QJsonObject{{"fromKnowledgePointId", "kp-chem-ionic"},
                                                            {"fromTopicTitle", "Bonding"},
                                                            {"fromSubtopicTitle", "Ionic bonds"},
                                                            {"fromPointTitle", "Giving electrons"},
                                                            {"movedByYou", false},
                                                            {"movedByName", "Ada Obi"}}}},
                       chemPlace("kp-chem-ions", "Atomic structure", "Electrons", "Ions")};
        q["canMovePoint"] = true;
        break;
    case 11:
        q["explanation"] =
            "Neutral atoms have as many electrons as protons, so the count is the atomic number.";
        q["explanationSource"] = "AI_GENERATED";
        q["explanationStatus"] = "UNVETTED";
        q["requiresSmeVetting"] = true;
        break;
    case 12:
        q["returnedFromFix"] = true;
        q["returnNote"] = "The key was wrong before; please check option C again.";
        q["vettingStatus"] = "AUTO_FLAGGED";
        q["classLabel"] = "SS2 Gold";
        break;
    default:
        break;
    }
    return q;
}

QJsonObject chemPage(const QJsonArray& items, qint64 total)
{
    return QJsonObject{
        {"items", items}, {"page", 0}, {"size", items.size()}, {"totalElements", total}, {"totalPages", 1}};
}

FakeResponse chemQueue(const std::shared_ptr<ChemState>& state, const FakeRequest& request)
{
    const std::string difficulty = request.queryValue("difficulty");
    const std::string moduleId = request.queryValue("moduleId");
    const bool checksOnly = request.queryValue("difficultyChecks") == "ONLY";
    const int size = std::max(1, std::atoi(request.queryValue("size").c_str()));
    std::lock_guard guard(state->lock);
    QJsonArray all;
    for (int n = 1; n <= kChemQuestions; ++n) {
        QJsonObject q = chemQuestion(n);
        if (state->decided.count(q.value("id").toString())) continue;
        if (state->checksDecided.count(q.value("id").toString())) q.remove("difficultyCheck");
        if (!difficulty.empty() && q.value("difficulty").toString().toStdString() != difficulty) continue;
        if (!moduleId.empty() && QStringLiteral("mod-chem-%1").arg(n % 4).toStdString() != moduleId) continue;
        if (checksOnly && !q.contains("difficultyCheck")) continue;
        all.append(q);
    }
    QJsonArray shown;
    for (int i = 0; i < all.size() && i < size; ++i)
        shown.append(all.at(i));
    return FakeResponse::json(200, chemPage(shown, all.size()));
}

QJsonObject chemFacets(const std::string& difficulty)
{
    QJsonArray topics;
    qint64 total = 0;
    for (int t = 0; t < 4; ++t) {
        const qint64 count = difficulty.empty() ? 33 : 11;
        total += count;
        topics.append(QJsonObject{
            {"moduleId", QStringLiteral("mod-chem-%1").arg(t)}, {"title", kTopics[t][0]}, {"count", count},
             {"subtopics", QJsonArray{QJsonObject{{"subtopicId", QStringLiteral("sub-chem-%1").arg(t)},
                                                   {"title", kTopics[t][1]}, {"count", count}}}}});
    }
    return QJsonObject{{"total", total},
                       {"byDifficulty", QJsonArray{QJsonObject{{"difficulty", "EASY"}, {"count", 44}},
                                                   QJsonObject{{"difficulty", "MEDIUM"}, {"count", 44}},
                                                   QJsonObject{{"difficulty", "HARD"}, {"count", 44}}}},
                       {"byTopic", topics}};
}

QJsonObject judgedEvidence(const char* id, const char* label, const char* measured, int counted, int right)
{
    return QJsonObject{{"questionId", id},
                       {"label", label},
                       {"measured", measured},
                       {"sure", true},
                       {"studentsCounted", counted},
                       {"studentsRight", right},
                       {"minimum", 30},
                       {"rangeLow", 0.74},
                       {"rangeHigh", 0.93},
                       {"easyFrom", 0.75},
                       {"hardBelow", 0.5},
                       {"bySitting", QJsonObject{{"practice", QJsonObject{{"counted", 22}, {"right", 19}}},
                                                 {"classTests", QJsonObject{{"counted", 12}, {"right", 10}}},
                                                 {"exam", QJsonObject{{"counted", 6}, {"right", 5}}}}},
                       {"strong", QJsonObject{{"counted", 13}, {"right", 13}}},
                       {"weak", QJsonObject{{"counted", 13}, {"right", 9}}},
                       {"chosen", QJsonArray{QJsonObject{{"label", "A"}, {"chosen", 3}, {"key", false}},
                                             QJsonObject{{"label", "B"}, {"chosen", 2}, {"key", false}},
                                             QJsonObject{{"label", "C"}, {"chosen", right}, {"key", true}},
                                             QJsonObject{{"label", "D"}, {"chosen", 1}, {"key", false}}}},
                       {"countedFrom", demo::isoAt(-108, 8)},
                       {"computedAt", demo::isoHoursFromNow(-10)},
                       {"history", QJsonArray{QJsonObject{{"kind", "LABEL"},
                                                          {"outcome", "KEPT"},
                                                          {"labelBefore", "HARD"},
                                                          {"byName", "Ada Obi"},
                                                          {"at", demo::isoAt(-655, 10)},
                                                          {"note", "fine"}},
                                              QJsonObject{{"kind", "LABEL"},
                                                          {"outcome", "WITHDRAWN"},
                                                          {"at", demo::isoAt(-556, 10)}}}}};
}

// A course of Physics SS2 with the questions its queue holds.
QJsonObject physicsAwaiting(const demo::DemoCourse& course)
{
    return QJsonObject{{"courseId", course.id},
                       {"code", course.code},
                       {"title", course.title},
                       {"awaiting", int(demo::physicsWaiting(QString::fromLatin1(course.id)).size())}};
}

// The discipline's courses other than CHM 101, with the questions each has waiting.
QJsonArray otherDisciplineCourses()
{
    return QJsonArray{physicsAwaiting(demo::mechanics), QJsonObject{{"courseId", "lib-course-bio"},
                                                                    {"code", "BIO 110"},
                                                                    {"title", "Cell biology"},
                                                                    {"awaiting", 9}}};
}

qint64 otherCoursesAwaiting()
{
    qint64 total = 0;
    for (const QJsonValue& course : otherDisciplineCourses())
        total += course.toObject().value("awaiting").toInteger();
    return total;
}

// --- The other courses of the vetters' starting page ---

// A topic of a listed course, with four statements about its subtopic, the first of them true.
struct ListedTopic
{
    const char* topic;
    const char* subtopic;
    const char* statements[4];
};

struct ListedCourseTopics
{
    const char* courseId;
    std::vector<ListedTopic> topics;
};

const std::vector<ListedCourseTopics>& listedCourseTopics()
{
    static const std::vector<ListedCourseTopics> all{
        {"course-vc-org",
         {{"Substitution",
           "Nucleophiles",
           {"A nucleophile gives a pair of electrons to form a new bond.",
            "A nucleophile takes a pair of electrons.", "Every nucleophile carries a positive charge.",
            "Only metals can act as nucleophiles."}},
          {"Addition",
           "Alkenes",
           {"An alkene turns bromine water colourless.", "Alkenes do not react with bromine.",
            "Addition to an alkene breaks a single bond.", "Hydrogen adds to alkanes but not to alkenes."}}}},
        {demo::cellBiology.id,
         {{"Cell structure",
           "Organelles",
           {"Mitochondria release energy in respiration.", "Ribosomes store the cell's water.",
            "Every animal cell has a cell wall.", "The nucleus makes the cell's glucose."}},
          {"Transport",
           "Osmosis",
           {"Water moves by osmosis through a partially permeable membrane.",
            "Osmosis moves solutes, not water.", "Osmosis needs the energy of respiration.",
            "Osmosis happens only in plant cells."}}}},
        {"course-vc-alg",
         {{"Linear equations",
           "Solving for x",
           {"If 2x + 3 = 11, then x = 4.", "If 2x + 3 = 11, then x = 7.", "If 2x + 3 = 11, then x = 14.",
            "If 2x + 3 = 11, then x = 5.5."}},
          {"Indices",
           "Laws of indices",
           {"a² × a³ = a⁵.", "a² × a³ = a⁶.", "a² × a³ = 2a⁵.", "a² × a³ = a."}},
          {"Quadratics",
           "Factorising",
           {"x² − 9 = (x − 3)(x + 3).", "x² − 9 = (x − 9)(x + 1).", "x² − 9 = (x − 3)².",
            "x² − 9 cannot be factorised."}}}},
        {"course-vc-geo",
         {{"Angles",
           "Triangles",
           {"The angles of a triangle add up to 180°.", "The angles of a triangle add up to 360°.",
            "Every triangle has a right angle.", "A triangle can have two obtuse angles."}}}},
        {"course-vc-lit",
         {{"Poetic devices",
           "Simile",
           {"A simile compares two things using \"like\" or \"as\".",
            "A simile is a word that imitates a sound.", "A simile must rhyme.",
            "A simile is a line of fourteen syllables."}}}},
        {"course-vc-his",
         {{"The Mali Empire",
           "Mansa Musa",
           {"Mansa Musa ruled the Mali Empire.", "Mansa Musa founded the Songhai Empire.",
            "Mansa Musa was a king of Benin.", "Mansa Musa ruled Old Oyo."}},
          {"The Songhai Empire",
           "Gao",
           {"Gao was the capital of the Songhai Empire.", "Gao was the capital of the Mali Empire.",
            "Gao lies on the coast of the Atlantic.", "Gao was founded by the British."}}}},
        {"course-vc-yor",
         {{"Greetings",
           "Times of day",
           {"\"Ẹ káàárọ̀\" greets someone in the morning.", "\"Ẹ káàárọ̀\" greets someone at night.",
            "\"Ẹ káàárọ̀\" means goodbye.", "\"Ẹ káàárọ̀\" is said only to children."}}}},
        {"course-vc-eco",
         {{"Demand",
           "The law of demand",
           {"When a good's price rises, less of it is demanded, other things equal.",
            "When a good's price rises, more of it is always demanded.", "Demand does not depend on price.",
            "Demand and supply mean the same thing."}},
          {"Supply",
           "Shifts in supply",
           {"Cheaper production shifts supply to the right.", "Cheaper production shifts supply to the left.",
            "Supply never shifts.", "Only buyers can shift supply."}}}},
        {"course-vc-gov",
         {{"Constitutions",
           "Separation of powers",
           {"The judiciary interprets the law.", "The judiciary makes the law.",
            "The executive interprets the law.", "The legislature enforces court judgments."}}}},
    };
    return all;
}

// The listed course of this id whose queue this demo holds (none for Physics SS2's and CHM 101).
const demo::DemoVettingCourse* listedCourse(const std::string& id)
{
    for (const demo::DemoVettingCourse& course : demo::demoVettingCourses())
        if (id == course.id)
            for (const ListedCourseTopics& topics : listedCourseTopics())
                if (id == topics.courseId) return &course;
    return nullptr;
}

const std::vector<ListedTopic>& topicsOf(const demo::DemoVettingCourse& course)
{
    for (const ListedCourseTopics& topics : listedCourseTopics())
        if (QLatin1String(topics.courseId) == QLatin1String(course.id)) return topics.topics;
    static const std::vector<ListedTopic> none;
    return none;
}

// The questions a listed course's queue holds: those waiting to be vetted, and, when fewer wait
// than the course has checks, the vetted questions the other checks are on.
int listedQuestionCount(const demo::DemoVettingCourse& course)
{
    return std::max(course.waiting, course.checks);
}

QString listedId(const demo::DemoVettingCourse& course, int n)
{
    return QStringLiteral("%1-q-%2").arg(QString::fromLatin1(course.id)).arg(n, 3, 10, QLatin1Char('0'));
}

// The course a listed question id belongs to, or none.
const demo::DemoVettingCourse* listedCourseOfQuestion(const std::string& questionId)
{
    const std::size_t cut = questionId.rfind("-q-");
    return cut == std::string::npos ? nullptr : listedCourse(questionId.substr(0, cut));
}

QString listedModuleId(const demo::DemoVettingCourse& course, int topic)
{
    return QStringLiteral("%1-mod-%2").arg(QString::fromLatin1(course.id)).arg(topic);
}

QJsonObject listedQuestion(const demo::DemoVettingCourse& course, int n)
{
    const std::vector<ListedTopic>& topics = topicsOf(course);
    const ListedTopic& topic = topics[std::size_t(n % int(topics.size()))];
    const QString code = *course.code ? QString::fromLatin1(course.code) : QString();
    static const char* const kLetters[] = {"A", "B", "C", "D"};
    QJsonArray options;
    for (int i = 0; i < 4; ++i)
        options.append(chemOption(kLetters[i], QString::fromUtf8(topic.statements[i]), i == 0));
    QJsonObject place{
        {"knowledgePointId", QString(listedModuleId(course, n % int(topics.size())) + QStringLiteral("-kp"))},
         {"courseTitle", course.title}, {"topicTitle", QString::fromUtf8(topic.topic)},
         {"subtopicTitle", QString::fromUtf8(topic.subtopic)},
         {"pointTitle", QString::fromUtf8(topic.subtopic)}};
    if (!code.isEmpty()) place.insert("courseCode", code);
    const bool waiting = n <= course.waiting;
    QJsonObject q{{"id", listedId(course, n)},
                  {"stem",
                   QStringLiteral("Question %1 on %2: which statement is correct?") .arg(n).arg(
                       QString::fromUtf8(topic.subtopic))},
                   {"questionType", "MCQ"}, {"difficulty", kBands[n % 3]},
                   {"vettingStatus", waiting ? "UNVETTED" : "SME_APPROVED"}, {"options", options},
                   {"correctAnswer", "A"}, {"canEdit", true}, {"topicTitle", QString::fromUtf8(topic.topic)},
                   {"subtopicTitle", QString::fromUtf8(topic.subtopic)}, {"filedUnder", QJsonArray{place}}};
    if (n <= course.checks)
        q.insert("difficultyCheck",
                 QJsonObject{{"id", QStringLiteral("chk-%1").arg(listedId(course, n))}, {"kind", "LABEL"},
                              {"status", "OPEN"}, {"label", kBands[n % 3]}, {"measured", kBands[(n + 1) % 3]},
                              {"studentsCounted", 36}, {"studentsRight", 21}, {"canChange", true},
                              {"canKeep", true}, {"canUndo", false}});
    return q;
}

// The decisions made in the listed courses' queues, by question id.
struct ListedState
{
    std::mutex lock;
    std::set<QString> decided;
    std::set<QString> checksDecided;
};

// The filters of a queue's request.
struct ListedFilter
{
    std::string difficulty;
    QString moduleId;
    bool checksOnly = false;
    QString subtopicId;
};

ListedFilter listedFilterOf(const FakeRequest& request)
{
    return {request.queryValue("difficulty"), QString::fromStdString(request.queryValue("moduleId")),
            request.queryValue("difficultyChecks") == "ONLY",
            QString::fromStdString(request.queryValue("subtopicId"))};
}

// A listed course's questions still in its queue, narrowed by the filters.
QJsonArray listedQueue(const demo::DemoVettingCourse& course, ListedState& state, const ListedFilter& filter)
{
    const std::string& difficulty = filter.difficulty;
    const QString& moduleId = filter.moduleId;
    const bool checksOnly = filter.checksOnly;
    const int topics = int(topicsOf(course).size());
    std::lock_guard guard(state.lock);
    QJsonArray all;
    for (int n = 1; n <= listedQuestionCount(course); ++n) {
        QJsonObject q = listedQuestion(course, n);
        const QString id = q.value("id").toString();
        if (state.checksDecided.count(id)) q.remove("difficultyCheck");
        // A vetted question stays only while its check waits.
        if (state.decided.count(id) || (n > course.waiting && !q.contains("difficultyCheck"))) continue;
        if (!difficulty.empty() && q.value("difficulty").toString().toStdString() != difficulty) continue;
        if (!moduleId.isEmpty() && listedModuleId(course, n % topics) != moduleId) continue;
        if (!filter.subtopicId.isEmpty() &&
            listedModuleId(course, n % topics) + QStringLiteral("-sub") != filter.subtopicId)
            continue;
        if (checksOnly && !q.contains("difficultyCheck")) continue;
        all.append(q);
    }
    return all;
}

FakeResponse listedQueueAnswer(const demo::DemoVettingCourse& course, ListedState& state,
                               const FakeRequest& request)
{
    const QJsonArray all = listedQueue(course, state, listedFilterOf(request));
    const int size = std::max(1, std::atoi(request.queryValue("size").c_str()));
    QJsonArray shown;
    for (int i = 0; i < all.size() && i < size; ++i)
        shown.append(all.at(i));
    return FakeResponse::json(200, chemPage(shown, all.size()));
}

// The filter counts of a listed course's queue, from the questions it holds.
QJsonObject listedFacets(const demo::DemoVettingCourse& course, ListedState& state,
                         const FakeRequest& request)
{
    // By band over the whole queue; by topic within the band asked for.
    const std::vector<ListedTopic>& topics = topicsOf(course);
    std::map<QString, int> byBand;
    for (const QJsonValue& value : listedQueue(course, state, {}))
        byBand[value.toObject().value("difficulty").toString()] += 1;
    const QJsonArray held = listedQueue(course, state, {request.queryValue("difficulty"), {}, false, {}});
    std::vector<int> byTopic(topics.size(), 0);
    for (const QJsonValue& value : held) {
        const int n = value.toObject().value("id").toString().section(QLatin1Char('-'), -1).toInt();
        byTopic[std::size_t(n % int(topics.size()))] += 1;
    }
    QJsonArray bands;
    for (const char* band : kBands)
        if (byBand[QString::fromLatin1(band)] > 0)
            bands.append(QJsonObject{{"difficulty", band}, {"count", byBand[QString::fromLatin1(band)]}});
    QJsonArray topicCounts;
    for (std::size_t t = 0; t < topics.size(); ++t) {
        if (byTopic[t] == 0) continue;
        const QString id = listedModuleId(course, int(t));
        topicCounts.append(QJsonObject{
            {"moduleId", id},
            {"title", QString::fromUtf8(topics[t].topic)},
            {"count", byTopic[t]},
            {"subtopics", QJsonArray{QJsonObject{{"subtopicId", QString(id + QStringLiteral("-sub"))},
                                                  {"title", QString::fromUtf8(topics[t].subtopic)},
                                                  {"count", byTopic[t]}}}}});
    }
    return QJsonObject{{"total", held.size()}, {"byDifficulty", bands}, {"byTopic", topicCounts}};
}

} // namespace

namespace demo {

DemoVettingCourse chemistryVettingCourse()
{
    int checks = 0;
    for (int n = 1; n <= kChemQuestions; ++n)
        checks += chemQuestion(n).contains("difficultyCheck") ? 1 : 0;
    return {kChemCourse, "CHM 101", "General chemistry", kChemQuestions, 3, checks};
}

} // namespace demo

void installVettingQueueDemo(FakeService& service)
{
    const auto state = std::make_shared<ChemState>();
    const auto listed = std::make_shared<ListedState>();
    // The queues: CHM 101, the other listed courses and the discipline here, Physics SS2's from
    // the vetting demo.
    service.route("GET", "/api/v1/questions/course-vetting-queue",
                  [&service, state, listed](const FakeRequest& request) {
                      const std::string course = request.queryValue("courseId");
                      if (course == kChemCourse) return chemQueue(state, request);
                      if (const demo::DemoVettingCourse* other = listedCourse(course))
                          return listedQueueAnswer(*other, *listed, request);
                      return demoVettingQueueAnswer(service, request);
                  });
    service.route(
        "GET", "/api/v1/questions/discipline-vetting-queue", [&service, state](const FakeRequest& request) {
            if (request.queryValue("disciplineId") != kDiscipline)
                return demoVettingQueueAnswer(service, request);
            const std::string course = request.queryValue("courseId");
            if (course == kChemCourse) return chemQueue(state, request);
            if (!course.empty()) return demoVettingQueueAnswer(service, request);
            // All courses: CHM 101's questions come first, and the count takes in the
            // others' questions as the course filter lists them (none has a check).
            FakeResponse answer = chemQueue(state, request);
            const bool narrowed =
                !request.queryValue("difficulty").empty() || !request.queryValue("moduleId").empty();
            if (narrowed || request.queryValue("difficultyChecks") == "ONLY") return answer;
            QJsonObject page = QJsonDocument::fromJson(QByteArray::fromStdString(answer.body)).object();
            page["totalElements"] = page.value("totalElements").toInteger() + otherCoursesAwaiting();
            return FakeResponse::json(200, page);
        });
    // The filter counts of the queues held here; Physics SS2's are the vetting demo's.
    service.extend(
        "GET", "/api/v1/questions/course-vetting-queue/facets", [listed](const FakeRequest& request) {
            if (request.queryValue("courseId") == kChemCourse)
                return FakeResponse::json(200, chemFacets(request.queryValue("difficulty")));
            if (const demo::DemoVettingCourse* other = listedCourse(request.queryValue("courseId")))
                return FakeResponse::json(200, listedFacets(*other, *listed, request));
            return FakeResponse::passToEarlier();
        });
    service.route("GET", "/api/v1/questions/discipline-vetting-courses", [](const FakeRequest& request) {
        QJsonArray courses;
        if (request.queryValue("disciplineId") == kDiscipline) {
            courses = QJsonArray{QJsonObject{{"courseId", kChemCourse},
                                             {"code", "CHM 101"},
                                             {"title", "General chemistry"},
                                             {"awaiting", kChemQuestions}}};
            for (const QJsonValue& other : otherDisciplineCourses())
                courses.append(other);
        } else {
            // Physics SS2's courses with questions waiting.
            for (const demo::DemoCourseFacts& course : demo::physicsCourses())
                if (!demo::physicsWaiting(QString::fromLatin1(course.course.id)).empty())
                    courses.append(physicsAwaiting(course.course));
        }
        const QString q = QString::fromStdString(request.queryValue("q")).toLower();
        QJsonArray kept;
        for (const QJsonValue& value : courses) {
            const QJsonObject course = value.toObject();
            if (!q.isEmpty() && !course.value("code").toString().toLower().contains(q) &&
                !course.value("title").toString().toLower().contains(q))
                continue;
            kept.append(course);
        }
        return FakeResponse::json(200, chemPage(kept, kept.size()));
    });
    // The shared passage.
    service.json(
        "GET", "/api/v1/stimuli/stim-chem-1", 200,
        QJsonDocument(QJsonObject{{"id", "stim-chem-1"},
                                  {"title", "A solution in the lab"},
                                  {"content", "A solution has a hydrogen ion concentration of 10^-3 mol/L."},
                                  {"questionIds", QJsonArray{"chm-q-004", "chm-q-005"}}}));
    // In the listed courses' queues a decision or a removal takes the question out, and a check
    // decided once is refused a second time; other questions are the vetting demo's.
    service.extend("POST", "/api/v1/questions/:questionId/vet", [listed](const FakeRequest& request) {
        const std::string id = request.pathParam("questionId");
        if (!listedCourseOfQuestion(id)) return FakeResponse::passToEarlier();
        const QString decision = request.json.object().value("decision").toString();
        {
            std::lock_guard guard(listed->lock);
            listed->decided.insert(QString::fromStdString(id));
        }
        return FakeResponse::json(
            200, QJsonObject{{"id", QString::fromStdString(id)},
                             {"vettingStatus", decision == "REJECT" ? "SME_REJECTED" : "SME_APPROVED"},
                             {"status", "ACTIVE"},
                             {"updatedAt", demo::isoNow()}});
    });
    service.extend("DELETE", "/api/v1/questions/:questionId", [listed](const FakeRequest& request) {
        const std::string id = request.pathParam("questionId");
        if (!listedCourseOfQuestion(id)) return FakeResponse::passToEarlier();
        std::lock_guard guard(listed->lock);
        listed->decided.insert(QString::fromStdString(id));
        return FakeResponse::noContent();
    });
    service.extend("POST", "/api/v1/questions/:questionId/difficulty-check/decision",
                   [listed](const FakeRequest& request) {
                       const std::string id = request.pathParam("questionId");
                       const demo::DemoVettingCourse* course = listedCourseOfQuestion(id);
                       if (!course) return FakeResponse::passToEarlier();
                       const int n = QString::fromStdString(id).section(QLatin1Char('-'), -1).toInt();
                       const QJsonObject question = listedQuestion(*course, n);
                       const QJsonObject check = question.value("difficultyCheck").toObject();
                       std::lock_guard guard(listed->lock);
                       if (check.isEmpty() || listed->checksDecided.count(question.value("id").toString()))
                           return FakeResponse::error(409, "CHECK_ALREADY_DECIDED",
                                                      "Another reviewer decided this check first");
                       listed->checksDecided.insert(question.value("id").toString());
                       const bool change = request.json.object().value("decision").toString() == "CHANGE";
                       return FakeResponse::json(
                           200,
                           QJsonObject{{"questionId", question.value("id")},
                                       {"label", change ? check.value("measured") : check.value("label")},
                                       {"measured", check.value("measured")},
                                       {"studentsCounted", check.value("studentsCounted")},
                                       {"studentsRight", check.value("studentsRight")},
                                       {"minimum", 30}});
                   });
    // Decisions take a question out of the queue.
    for (int n = 1; n <= kChemQuestions; ++n) {
        const QString id = chemId(n);
        service.route("POST", "/api/v1/questions/" + id.toStdString() + "/vet",
                      [state, id](const FakeRequest& request) {
                          const QString decision = request.json.object().value("decision").toString();
                          {
                              std::lock_guard guard(state->lock);
                              state->decided.insert(id);
                          }
                          return FakeResponse::json(
                              200, QJsonObject{{"id", id},
                                               {"spaceId", "space-chem-a"},
                                               {"vettingStatus",
                                                decision == "REJECT" ? "SME_REJECTED" : "SME_APPROVED"},
                                               {"status", "ACTIVE"},
                                               {"updatedAt", demo::isoNow()}});
                      });
    }
    // Removal: the question leaves the course's queue.
    for (int n = 1; n <= kChemQuestions; ++n) {
        const QString id = chemId(n);
        service.route("DELETE", "/api/v1/questions/" + id.toStdString(), [state, id](const FakeRequest&) {
            std::lock_guard guard(state->lock);
            state->decided.insert(id);
            return FakeResponse::noContent();
        });
    }
    // The evidence of the three checks, and their decisions (a second one on a check: 409).
    const QJsonObject one = judgedEvidence("chm-q-001", "HARD", "EASY", 40, 34);
    QJsonObject two = judgedEvidence("chm-q-002", "MEDIUM", "HARD", 31, 5);
    two["chosen"] = QJsonArray{QJsonObject{{"label", "A"}, {"chosen", 5}, {"key", true}},
                               QJsonObject{{"label", "B"}, {"chosen", 13}, {"key", false}},
                               QJsonObject{{"label", "C"}, {"chosen", 13}, {"key", false}},
                               QJsonObject{{"label", "D"}, {"chosen", 0}, {"key", false}}};
    const QJsonObject three{{"questionId", "chm-q-003"},
                            {"label", "MEDIUM"},
                            {"studentsCounted", 12},
                            {"studentsRight", 5},
                            {"minimum", 30},
                            {"history", QJsonArray{QJsonObject{{"kind", "LABEL"},
                                                               {"outcome", "AUTO_CHANGED"},
                                                               {"labelBefore", "HARD"},
                                                               {"labelAfter", "MEDIUM"},
                                                               {"at", demo::isoAt(-16, 9)}}}}};
    const std::pair<const char*, QJsonObject> evidence[] = {
        {"chm-q-001", one}, {"chm-q-002", two}, {"chm-q-003", three}};
    for (const auto& [id, body] : evidence) {
        const std::string path = std::string("/api/v1/questions/") + id;
        service.json("GET", path + "/difficulty", 200, QJsonDocument(body));
        const QJsonObject after = body;
        const QString qid = QString::fromLatin1(id);
        service.route("POST", path + "/difficulty-check/decision",
                      [state, after, qid](const FakeRequest& request) {
                          std::lock_guard guard(state->lock);
                          if (state->checksDecided.count(qid))
                              return FakeResponse::error(409, "CHECK_ALREADY_DECIDED",
                                                         "Another reviewer decided this check first");
                          state->checksDecided.insert(qid);
                          QJsonObject answer = after;
                          const QString decision = request.json.object().value("decision").toString();
                          if (decision == "CHANGE") answer["label"] = answer.value("measured");
                          return FakeResponse::json(200, answer);
                      });
    }
    // The outline of the first question, cut short.
    // Each question's outline marks the points that question is filed under.
    const auto outlineOf = [](const std::set<std::string>& filedUnder) {
        auto point = [&filedUnder](const char* id, const char* title) {
            return QJsonObject{{"id", id}, {"title", title}, {"filed", filedUnder.count(id) > 0}};
        };
        return QJsonObject{
            {"courseCode", "CHM 101"},
            {"courseTitle", "General chemistry"},
            {"truncated", true},
            {"topics",
             QJsonArray{
                 QJsonObject{
                     {"id", "t-atoms"},
                     {"title", "Atomic structure"},
                     {"subtopics",
                      QJsonArray{
                          QJsonObject{{"id", "s-nucleus"},
                                      {"title", "The nucleus"},
                                      {"points", QJsonArray{point("kp-chem-protons", "Counting protons")}}},
                          QJsonObject{
                              {"id", "s-electrons"},
                              {"title", "Electrons"},
                              {"points", QJsonArray{point("kp-chem-electrons", "Electrons in a neutral atom"),
                                                    point("kp-chem-shells", "Electron shells"),
                                                    point("kp-chem-ions", "Ions")}}}}}},
                 QJsonObject{{"id", "t-bonds"},
                             {"title", "Bonding"},
                             {"subtopics",
                              QJsonArray{QJsonObject{
                                  {"id", "s-covalent"},
                                  {"title", "Covalent bonds"},
                                  {"points", QJsonArray{point("kp-chem-bonds", "Sharing electrons"),
                                                        point("kp-chem-ionic", "Giving electrons")}}}}}}}}};
    };
    service.json("GET", "/api/v1/vetting/questions/chm-q-001/outline", 200,
                 QJsonDocument(outlineOf({"kp-chem-electrons"})));
    service.json("GET", "/api/v1/vetting/questions/chm-q-010/outline", 200,
                 QJsonDocument(outlineOf({"kp-chem-bonds", "kp-chem-ions"})));
}

} // namespace qm::test
