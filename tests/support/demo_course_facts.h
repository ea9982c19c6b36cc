#pragma once
// The course facts of Physics SS2 (physicsClass): the topics, subtopics and knowledge points of
// Mechanics, Waves and optics and Electricity (whose questions are not written yet), each point's questions per difficulty band and how many of
// them are vetted, and the questions themselves, one for every question counted. Every demo
// area that shows these courses reads them here: the course tree and its corpus figures, the
// question bank's list, the vetting queue and the courses waiting for vetting, the sufficiency
// pages, the Vasks tab's card, flash and its taught outline, and the study plans. So a header
// that says "73 questions" sits over a list of 73, and a topic is called the same on every page.
//
//   using namespace qm::test::demo;
//   const DemoCourseFacts& course = *physicsCourse(mechanics.id);
//   corpusOf(course).questions;             // 73
//   for (const DemoBankQuestion& q : physicsQuestionsUnder(mechanics.id)) ...
//
// A few questions have ids of their own because other pages open them (the question bank's
// detail, the vetting queue's special cards, the forces topic test's figures); the rest are
// worded from their point's templates, numbers varied, so none reads like another.
#include "demo_entities.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace qm::test::demo {

// --- Physics SS2: Mechanics and Waves and optics ---

struct DemoBands
{
    int easy = 0;
    int medium = 0;
    int hard = 0;
    constexpr int total() const { return easy + medium + hard; }
};

// Questions of a point are worded from templates: a stem with %1 and %2, the answer worked out
// from the two numbers, and its unit. The k-th generated question takes a = aFrom + aStep·k and
// b = bFrom + k mod bCycle.
struct DemoStemTemplate
{
    const char* stem;
    double (*answer)(double a, double b);
    const char* unit;
    double aFrom, aStep, bFrom;
    int bCycle;
};

struct DemoPointFacts
{
    const char* id;
    const char* title;
    DemoBands bands; // the point's questions per band; their sum is its question count
    int vetted;
    // Of its vetted Hard questions, how many are held back for exams (the first of them, in the
    // bank's order): practice tests and the class's topic tests do not draw them, so they have no
    // answers yet.
    int heldBack;
    std::vector<DemoStemTemplate> templates;
    int questions() const { return bands.total(); }
};

struct DemoSubtopicFacts
{
    const char* id;
    const char* title;
    std::vector<DemoPointFacts> points;
};

struct DemoTopicFacts
{
    const char* id;
    const char* title;
    std::vector<DemoSubtopicFacts> subtopics;
};

struct DemoCourseFacts
{
    DemoCourse course;
    const char* description;
    std::vector<DemoTopicFacts> topics;
};

// What each knowledge point should hold per band (the floor) and aims at (the goal), and the
// questions a topic needs before it counts as stocked, as every page that measures them says.
inline constexpr DemoBands demoPointFloor{3, 3, 2};
inline constexpr DemoBands demoPointGoal{6, 6, 4};
inline constexpr int demoMinQuestionsPerTopic = 8;

namespace facts {
inline double ratio(double a, double b) { return a / b; }
inline double product(double a, double b) { return a * b; }
inline double difference(double a, double b) { return a - b; }
inline double none(double, double) { return 0; }
inline double first(double a, double) { return a; }
inline double friction(double a, double b) { return a / (10 * b); }
inline double refraction(double a, double)
{
    constexpr double degree = 3.14159265358979 / 180;
    return std::asin(std::sin(a * degree) / 1.5) / degree;
}
inline double lensPower(double a, double) { return 100 / a; }
// The angle to the normal of a ray that meets a surface at a degrees to the surface itself.
inline double toNormal(double a, double) { return 90 - a; }
inline double refractionWater(double a, double)
{
    constexpr double degree = 3.14159265358979 / 180;
    return std::asin(std::sin(a * degree) / 1.33) / degree;
}
// The image distance of an object a from a convex lens of focal length b (a beyond b).
inline double lensImage(double a, double b) { return a * b / (a - b); }
} // namespace facts

inline const std::vector<DemoCourseFacts>& physicsCourses()
{
    using namespace facts;
    static const std::vector<DemoCourseFacts> courses{
        {mechanics,
         "Motion, forces, energy and momentum for Senior Secondary 2.",
         {{"topic-motion",
           "Kinematics",
           {{"sub-speed",
             "Speed and velocity",
             {{"kp-average-speed",
               "Average speed",
               {5, 6, 3},
               12,
               2,
               {{"A cyclist rides %1 m in %2 s. What is her average speed?", ratio, "m/s", 60, 20, 4, 5},
                {"A bus covers %1 km in %2 hours. What is its average speed?", ratio, "km/h", 90, 30, 2, 3}}},
              {"kp-velocity-vector",
               "Velocity as a vector",
               {4, 3, 2},
               7,
               1,
               {{"A runner goes %1 m east, then %2 m back west. How far east of her start is she?",
                 difference, "m", 40, 15, 5, 4},
                {"A lift rises %1 m in %2 s at a steady speed. What is its velocity?", ratio, "m/s upwards",
                 12, 6, 3, 3}}}}},
            {"sub-accel",
             "Acceleration",
             {{"kp-uniform-accel",
               "Uniform acceleration",
               {4, 4, 3},
               8,
               1,
               {{"A car speeds up from rest to %1 m/s in %2 s. What is its acceleration?", ratio, "m/s²", 12,
                 6, 3, 4},
                {"A train slows from %1 m/s to rest in %2 s. What is its deceleration?", ratio, "m/s²", 20,
                 10, 5, 3}}},
              {"kp-motion-graphs",
               "Velocity-time graphs",
               {3, 2, 1},
               3,
               0,
               {{"A velocity-time graph rises in a straight line from 0 to %1 m/s over %2 s. What does its "
                 "slope give?",
                 ratio, "m/s²", 8, 4, 2, 3},
                {"A velocity-time graph stays flat at %1 m/s for %2 s. How far does the body go?", product,
                 "m", 5, 5, 4, 3}}}}}}},
          {"topic-forces",
           "Forces and Newton's laws",
           {{"sub-first-law",
             "Newton's first law",
             {{"kp-first-law",
               "Inertia and the first law",
               {3, 3, 2},
               7,
               1,
               {{"A %1 kg book rests on a table. What is the resultant force on it?", none, "N", 2, 1, 1, 1},
                {"A puck slides across smooth ice at a steady %1 m/s for %2 s. What resultant force acts on "
                 "it?",
                 none, "N", 3, 2, 4, 3}}}}},
            {"sub-second-law",
             "Newton's second law",
             {{"kp-second-law",
               "F = ma",
               {4, 5, 3},
               9,
               1,
               {{"What resultant force gives a %2 kg trolley an acceleration of %1 m/s²?", product, "N", 2, 1,
                 3, 4},
                {"A resultant force of %1 N acts on a %2 kg block. What is its acceleration?", ratio, "m/s²",
                 12, 6, 2, 4}}}}},
            {"sub-friction",
             "Friction",
             {{"kp-friction-coefficient",
               "Coefficient of friction",
               {2, 2, 0},
               1,
               0,
               {{"A %2 kg box slides at a steady speed when pushed with %1 N. Take g = 10 m/s². What is the "
                 "coefficient of friction?",
                 friction, "", 12, 6, 4, 3},
                {"A steady pull of %1 N keeps a %2 kg crate sliding across the floor. Take g = 10 m/s². "
                 "What is the coefficient of friction between them?",
                 friction, "", 15, 5, 5, 2}}}}}}},
          {"topic-energy",
           "Work and energy",
           {{"sub-work",
             "Work done by a force",
             {{"kp-work-definition",
               "Work as force times distance",
               {3, 3, 1},
               5,
               1,
               {{"A force of %1 N pushes a crate %2 m along the floor. How much work does it do?", product,
                 "J", 20, 10, 2, 4},
                {"A porter lifts a %1 N bag of rice %2 m onto a lorry. How much work does he do on it?",
                 product, "J", 500, 100, 1, 2},
                {"A girl pulls her brother's cart %2 m with a steady force of %1 N. How much work does she "
                 "do?",
                 product, "J", 30, 10, 5, 3}}}}},
            {"sub-power",
             "Power",
             {{"kp-power-rate",
               "Power as a rate of work",
               {1, 1, 0},
               0,
               0,
               {{"A motor does %1 J of work in %2 s. What is its power?", ratio, "W", 600, 300, 4, 3},
                {"A pump lifts water to a tank, doing %1 J of work every %2 s. At what power does it "
                 "work?",
                 ratio, "W", 900, 300, 3, 2}}}}}}},
          {"topic-momentum",
           "Momentum and collisions",
           {{"sub-impulse",
             "Impulse",
             {{"kp-impulse", "Impulse and change of momentum", {0, 0, 0}, 0, 0, {}}}}}}}},
        {wavesAndOptics,
         "Wave motion, sound and light.",
         {{"topic-waves",
           "Wave properties",
           {{"sub-wave-types",
             "Transverse and longitudinal waves",
             {{"kp-wave-speed",
               "The wave equation, v = f\u03BB",
               {4, 4, 2},
               6,
               1,
               {{"A wave has a wavelength of %1 m and a frequency of %2 Hz. What is its speed?", product,
                 "m/s", 2, 1, 3, 4},
                {"Ripples on a pond are %1 cm apart, and %2 of them pass a floating leaf each second. How "
                 "fast do they travel?",
                 product, "cm/s", 10, 5, 2, 3},
                {"Waves travel along a stretched spring at %1 m/s with a frequency of %2 Hz. What is their "
                 "wavelength?",
                 ratio, "m", 6, 2, 2, 2},
                {"A boy shakes the end of a rope %2 times a second, sending waves %1 m long along it. How "
                 "fast do the waves move?",
                 product, "m/s", 1.5, 0.5, 2, 3}}},
              {"kp-amplitude",
               "Amplitude and wavelength",
               {2, 2, 2},
               4,
               1,
               {{"%2 whole waves fit into a %1 m rope. What is their wavelength?", ratio, "m", 12, 6, 2, 3},
                {"A slinky laid along the floor carries %2 complete waves over its %1 m length. How long "
                 "is each wave?",
                 ratio, "m", 3, 1, 2, 2}}}}}}},
          {"topic-light",
           "Reflection and refraction",
           {{"sub-reflection",
             "Reflection",
             {{"kp-mirror-law",
               "Laws of reflection",
               {2, 2, 2},
               3,
               0,
               {{"A ray meets a plane mirror at %1° to the normal. At what angle to the normal does it "
                 "leave?",
                 first, "°", 20, 10, 1, 1},
                {"A torch beam strikes a bathroom mirror at %1° to its surface. What is the angle of "
                 "reflection?",
                 toNormal, "°", 50, 10, 1, 1}}}}},
            {"sub-refraction",
             "Refraction",
             {{"kp-snell",
               "Snell's law",
               {2, 2, 1},
               2,
               0,
               {{"Light enters glass of refractive index 1.5 at %1° to the normal. At what angle to the "
                 "normal "
                 "does it travel in the glass?",
                 refraction, "°", 30, 10, 1, 1},
                {"A ray of sunlight strikes the surface of a pool at %1° to the normal. Water has a "
                 "refractive index of 1.33. At what angle to the normal does the ray go on under water?",
                 refractionWater, "°", 35, 10, 1, 1}}}}}}},
          {"topic-lenses",
           "Lenses",
           {{"sub-lens-rays",
             "Ray diagrams",
             {{"kp-lens-images",
               "Images in a convex lens",
               {2, 1, 1},
               1,
               0,
               {{"A convex lens has a focal length of %1 cm. What is its power in dioptres?", lensPower, "D",
                 10, 10, 1, 1},
                {"A candle stands %1 cm from a convex lens of focal length %2 cm. How far from the lens, on "
                 "the other side, is its sharp image?",
                 lensImage, "cm", 30, 10, 10, 1}}}}}}},
          {"topic-diffraction",
           "Diffraction",
           {{"sub-gaps",
             "Waves through a gap",
             {{"kp-gap-width", "Gap width and spreading", {0, 0, 0}, 0, 0, {}}}}}}}},
        {electricity,
         "Charge, current and resistance in simple circuits.",
         {{"topic-current",
           "Current and charge",
           {{"sub-charge",
             "Charge and current",
             {{"kp-charge-flow", "Current as a rate of charge", {0, 0, 0}, 0, 0, {}}}}}},
          {"topic-resistance",
           "Resistance and Ohm's law",
           {{"sub-ohm", "Ohm's law", {{"kp-ohms-law", "V = IR", {0, 0, 0}, 0, 0, {}}}}}}}},
    };
    return courses;
}

inline const DemoCourseFacts* physicsCourse(const QString& courseId)
{
    for (const DemoCourseFacts& course : physicsCourses())
        if (courseId == QLatin1String(course.course.id)) return &course;
    return nullptr;
}

// The topic of a course with this id, and its course.
struct DemoTopicRef
{
    const DemoCourseFacts* course = nullptr;
    const DemoTopicFacts* topic = nullptr;
};

inline DemoTopicRef physicsTopic(const QString& topicId)
{
    for (const DemoCourseFacts& course : physicsCourses())
        for (const DemoTopicFacts& topic : course.topics)
            if (topicId == QLatin1String(topic.id)) return {&course, &topic};
    return {};
}

// A point with its place in the tree.
struct DemoPointRef
{
    const DemoCourseFacts* course = nullptr;
    const DemoTopicFacts* topic = nullptr;
    const DemoSubtopicFacts* subtopic = nullptr;
    const DemoPointFacts* point = nullptr;
};

inline std::vector<DemoPointRef> physicsPoints()
{
    std::vector<DemoPointRef> all;
    for (const DemoCourseFacts& course : physicsCourses())
        for (const DemoTopicFacts& topic : course.topics)
            for (const DemoSubtopicFacts& subtopic : topic.subtopics)
                for (const DemoPointFacts& point : subtopic.points)
                    all.push_back({&course, &topic, &subtopic, &point});
    return all;
}

inline DemoPointRef physicsPoint(const QString& pointId)
{
    for (const DemoPointRef& ref : physicsPoints())
        if (pointId == QLatin1String(ref.point->id)) return ref;
    return {};
}

// Whether a point is under a node (course, topic, subtopic or the point itself) of this id.
inline bool physicsUnder(const DemoPointRef& ref, const QString& nodeId)
{
    return nodeId == QLatin1String(ref.course->course.id) || nodeId == QLatin1String(ref.topic->id) ||
           nodeId == QLatin1String(ref.subtopic->id) || nodeId == QLatin1String(ref.point->id);
}

// --- Counts over the points, as the server sums them ---

inline bool atFloor(const DemoPointFacts& point)
{
    return point.bands.easy >= demoPointFloor.easy && point.bands.medium >= demoPointFloor.medium &&
           point.bands.hard >= demoPointFloor.hard;
}

inline int shortfallOf(const DemoPointFacts& point)
{
    return std::max(0, demoPointFloor.easy - point.bands.easy) +
           std::max(0, demoPointFloor.medium - point.bands.medium) +
           std::max(0, demoPointFloor.hard - point.bands.hard);
}

struct DemoCorpus
{
    int questions = 0, vetted = 0, points = 0, pointsAtFloor = 0, shortfall = 0;
    // Questions held back for exams, every one of them Hard (the points' heldBack).
    int heldBack = 0;
    DemoBands bands;
    int reserved() const { return heldBack; }
    int available() const { return questions - reserved(); }
    void add(const DemoPointFacts& point)
    {
        questions += point.questions();
        vetted += point.vetted;
        heldBack += point.heldBack;
        points += 1;
        pointsAtFloor += atFloor(point) ? 1 : 0;
        shortfall += shortfallOf(point);
        bands.easy += point.bands.easy;
        bands.medium += point.bands.medium;
        bands.hard += point.bands.hard;
    }
    void add(const DemoCorpus& other)
    {
        questions += other.questions;
        vetted += other.vetted;
        heldBack += other.heldBack;
        points += other.points;
        pointsAtFloor += other.pointsAtFloor;
        shortfall += other.shortfall;
        bands.easy += other.bands.easy;
        bands.medium += other.bands.medium;
        bands.hard += other.bands.hard;
    }
};

inline DemoCorpus corpusOf(const DemoSubtopicFacts& subtopic)
{
    DemoCorpus sum;
    for (const DemoPointFacts& point : subtopic.points)
        sum.add(point);
    return sum;
}

inline DemoCorpus corpusOf(const DemoTopicFacts& topic)
{
    DemoCorpus sum;
    for (const DemoSubtopicFacts& subtopic : topic.subtopics)
        sum.add(corpusOf(subtopic));
    return sum;
}

inline DemoCorpus corpusOf(const DemoCourseFacts& course)
{
    DemoCorpus sum;
    for (const DemoTopicFacts& topic : course.topics)
        sum.add(corpusOf(topic));
    return sum;
}

// A topic short of questions: fewer available (not held back for exams) than the minimum.
inline bool isShort(const DemoTopicFacts& topic)
{
    return corpusOf(topic).available() < demoMinQuestionsPerTopic;
}

// A topic whose Hard questions are all held back for exams, none left to practise.
inline bool hardAllHeldBack(const DemoTopicFacts& topic)
{
    const DemoCorpus corpus = corpusOf(topic);
    return corpus.heldBack > 0 && corpus.heldBack == corpus.bands.hard;
}

// The figures of the whole class, over both courses, as the Vasks tab's card counts them.
struct DemoClassCorpus
{
    DemoCorpus corpus;
    int topics = 0;
    int topicsShort = 0;
};

inline DemoClassCorpus physicsClassCorpus()
{
    DemoClassCorpus all;
    for (const DemoCourseFacts& course : physicsCourses()) {
        all.corpus.add(corpusOf(course));
        for (const DemoTopicFacts& topic : course.topics) {
            ++all.topics;
            all.topicsShort += isShort(topic) ? 1 : 0;
        }
    }
    return all;
}

// --- The questions ---

struct DemoBankQuestion
{
    QString id;
    QString stem;
    QString type;                              // "MCQ", "SHORT_ANSWER", "THEORY"
    QString difficulty;                        // "EASY", "MEDIUM", "HARD"
    QString vetting;                           // "SME_APPROVED", "UNVETTED", "AUTO_FLAGGED"
    QString origin;                            // "USER_AUTHORED", "AI_GENERATED"
    QString pool = QStringLiteral("PRACTICE"); // "EXAM" while held back for exams
    // Four options with the key first, for a choice question; the answer of the others.
    QStringList options;
    QString answer;
    DemoPointRef place;

    bool vetted() const { return vetting == QLatin1String("SME_APPROVED"); }
    bool waiting() const { return !vetted(); }
};

namespace facts {

// A question other pages open by its id, in its point.
struct NamedQuestion
{
    const char* id;
    const char* pointId;
    const char* difficulty;
    const char* type;
    const char* vetting;
    const char* origin;
    const char* stem;
    QStringList options; // key first
    const char* answer;
};

inline const std::vector<NamedQuestion>& namedQuestions()
{
    static const std::vector<NamedQuestion> named{
        {"vq-speed",
         "kp-average-speed",
         "EASY",
         "MCQ",
         "UNVETTED",
         "AI_GENERATED",
         "A cyclist rides 1.2 km in 4 minutes. What is her average speed in m/s?",
         {"5 m/s", "3 m/s", "300 m/s", "0.3 m/s"},
         "5 m/s"},
        {"q-mech-2",
         "kp-velocity-vector",
         "MEDIUM",
         "MCQ",
         "SME_APPROVED",
         "USER_AUTHORED",
         "Which quantity is a vector: speed, mass, displacement or energy?",
         {"Displacement", "Speed", "Mass", "Energy"},
         "Displacement"},
        {"vq-projectile",
         "kp-uniform-accel",
         "HARD",
         "THEORY",
         "UNVETTED",
         "AI_GENERATED",
         "Explain why a ball thrown horizontally and one dropped from the same height land together.",
         {},
         ""},
        {"q-mech-1",
         "kp-first-law",
         "EASY",
         "MCQ",
         "SME_APPROVED",
         "USER_AUTHORED",
         "A crate of mass $40\\,\\text{kg}$ is pushed up the ramp at a steady speed. What is the push "
         "parallel "
         "to the ramp? Take $g = 10\\,\\text{m/s}^2$.",
         {"$200\\,\\text{N}$", "$100\\,\\text{N}$", "$346\\,\\text{N}$", "$400\\,\\text{N}$"},
         ""},
        {"q-mech-4",
         "kp-first-law",
         "HARD",
         "THEORY",
         "SME_APPROVED",
         "USER_AUTHORED",
         "Explain why a passenger lurches forward when a bus brakes suddenly, using inertia.",
         {},
         ""},
        {"vq-inertia",
         "kp-first-law",
         "MEDIUM",
         "MCQ",
         "AUTO_FLAGGED",
         "AI_GENERATED",
         "Which law explains why a passenger lurches forward when a bus brakes suddenly?",
         {"Newton's first law", "Newton's third law", "Hooke's law"},
         "Newton's first law"},
        {"q-forces-2",
         "kp-first-law",
         "HARD",
         "MCQ",
         "SME_APPROVED",
         "USER_AUTHORED",
         "What is the resultant force on the trolley after 4 s?",
         {"Zero: its velocity no longer changes.", "6 N forwards: the pull still acts.",
          "It grows as the trolley speeds up."},
         ""},
        {"q-mech-3",
         "kp-second-law",
         "MEDIUM",
         "SHORT_ANSWER",
         "SME_APPROVED",
         "USER_AUTHORED",
         "State Newton's second law of motion.",
         {},
         "The net force on a body equals its mass times its acceleration, $F = ma$."},
        {"q-forces-3",
         "kp-second-law",
         "MEDIUM",
         "SHORT_ANSWER",
         "SME_APPROVED",
         "USER_AUTHORED",
         "Using the passage, work out the acceleration of the 2 kg trolley in m/s².",
         {},
         "$a = F/m = 6/2 = 3$ m/s²"},
        {"q-forces-1",
         "kp-friction-coefficient",
         "EASY",
         "MCQ",
         "SME_APPROVED",
         "USER_AUTHORED",
         "Which force keeps the block from sliding down the slope?",
         {"Friction up the slope", "The normal force", "Its weight"},
         ""},
        {"q-fric-2",
         "kp-friction-coefficient",
         "MEDIUM",
         "MCQ",
         "UNVETTED",
         "AI_GENERATED",
         "Friction always acts against motion. True or false?",
         {"False", "True"},
         "False"},
        {"vq-power",
         "kp-power-rate",
         "MEDIUM",
         "SHORT_ANSWER",
         "UNVETTED",
         "AI_GENERATED",
         "Define power and state its SI unit.",
         {},
         "The rate of doing work; the watt (W), one joule a second"},
    };
    return named;
}

inline QString number(double value)
{
    const double rounded = std::round(value * 10) / 10;
    return QString::number(rounded, 'g', 6);
}

inline QString withUnit(double value, const char* unit)
{
    const QString u = QString::fromUtf8(unit);
    if (u.isEmpty()) return number(value);
    if (u.startsWith(QChar(0x00B0))) return number(value) + u;
    return number(value) + QLatin1Char(' ') + u;
}

// A worded question of a point: its stem, and four options with the key first.
inline DemoBankQuestion worded(const DemoPointRef& place, int k)
{
    const DemoPointFacts& point = *place.point;
    const DemoStemTemplate& t = point.templates[std::size_t(k) % point.templates.size()];
    const int round = k / int(point.templates.size());
    const double a = t.aFrom + t.aStep * round;
    const double b = t.bFrom + (t.bCycle > 0 ? round % t.bCycle : 0);
    const double key = t.answer(a, b);
    DemoBankQuestion q;
    const QString stem = QString::fromUtf8(t.stem);
    q.stem = stem.contains(QLatin1String("%2")) ? stem.arg(number(a), number(b)) : stem.arg(number(a));
    q.type = QStringLiteral("MCQ");
    q.options << withUnit(key, t.unit);
    for (const double other : {key * 2, key / 2, key + b, key + a, key + 2 * a, key + 3 * a}) {
        const QString text = withUnit(other, t.unit);
        if (!q.options.contains(text)) q.options << text;
        if (q.options.size() == 4) break;
    }
    q.answer = q.options.front();
    q.place = place;
    return q;
}

inline QString shortId(const char* pointId)
{
    QString id = QString::fromLatin1(pointId);
    if (id.startsWith(QLatin1String("kp-"))) id.remove(0, 3);
    return id;
}

} // namespace facts

// Every question of both courses, point by point in the tree's order: the named ones of a point
// first, then its worded ones, vetted before the rest, each band's share in turn; the point's
// first heldBack vetted Hard questions are held back for exams.
inline const std::vector<DemoBankQuestion>& physicsBank()
{
    static const std::vector<DemoBankQuestion> bank = [] {
        std::vector<DemoBankQuestion> all;
        for (const DemoPointRef& place : physicsPoints()) {
            const DemoPointFacts& point = *place.point;
            const std::size_t first = all.size();
            DemoBands left = point.bands;
            int vettedLeft = point.vetted;
            for (const facts::NamedQuestion& n : facts::namedQuestions()) {
                if (QLatin1String(n.pointId) != QLatin1String(point.id)) continue;
                DemoBankQuestion q;
                q.id = QString::fromLatin1(n.id);
                q.stem = QString::fromUtf8(n.stem);
                q.type = QString::fromLatin1(n.type);
                q.difficulty = QString::fromLatin1(n.difficulty);
                q.vetting = QString::fromLatin1(n.vetting);
                q.origin = QString::fromLatin1(n.origin);
                q.options = n.options;
                q.answer = QString::fromUtf8(n.answer);
                if (q.answer.isEmpty() && !q.options.isEmpty()) q.answer = q.options.front();
                q.place = place;
                int& band = q.difficulty == QLatin1String("EASY")     ? left.easy
                            : q.difficulty == QLatin1String("MEDIUM") ? left.medium
                                                                      : left.hard;
                --band;
                if (q.vetted()) --vettedLeft;
                all.push_back(std::move(q));
            }
            for (int k = 0; left.total() > 0; ++k) {
                DemoBankQuestion q = facts::worded(place, k);
                q.id = QStringLiteral("q-%1-%2").arg(facts::shortId(point.id)).arg(k + 1);
                // The bands in turn: easy, medium, hard, while each has questions left.
                const int turn = k % 3;
                int* bands[] = {&left.easy, &left.medium, &left.hard};
                static const char* const names[] = {"EASY", "MEDIUM", "HARD"};
                int pick = turn;
                while (*bands[pick] == 0)
                    pick = (pick + 1) % 3;
                --*bands[pick];
                q.difficulty = QString::fromLatin1(names[pick]);
                q.vetting = vettedLeft > 0 ? QStringLiteral("SME_APPROVED") : QStringLiteral("UNVETTED");
                if (vettedLeft > 0) --vettedLeft;
                q.origin = k % 3 == 0 ? QStringLiteral("USER_AUTHORED") : QStringLiteral("AI_GENERATED");
                all.push_back(std::move(q));
            }
            int heldLeft = point.heldBack;
            for (std::size_t i = first; i < all.size() && heldLeft > 0; ++i) {
                if (!all[i].vetted() || all[i].difficulty != QLatin1String("HARD")) continue;
                all[i].pool = QStringLiteral("EXAM");
                --heldLeft;
            }
        }
        return all;
    }();
    return bank;
}

inline const DemoBankQuestion* physicsQuestion(const QString& id)
{
    for (const DemoBankQuestion& q : physicsBank())
        if (q.id == id) return &q;
    return nullptr;
}

// The questions under a node (a course, topic, subtopic or point), in the bank's order.
inline std::vector<DemoBankQuestion> physicsQuestionsUnder(const QString& nodeId)
{
    std::vector<DemoBankQuestion> found;
    for (const DemoBankQuestion& q : physicsBank())
        if (physicsUnder(q.place, nodeId)) found.push_back(q);
    return found;
}

// The questions of a course waiting for vetting, in the queue's order: the named ones first.
inline std::vector<DemoBankQuestion> physicsWaiting(const QString& courseId)
{
    std::vector<DemoBankQuestion> named, worded;
    for (const DemoBankQuestion& q : physicsQuestionsUnder(courseId)) {
        if (!q.waiting()) continue;
        (q.id.startsWith(QLatin1String("vq-")) ? named : worded).push_back(q);
    }
    // The queue's cards in the order they show each kind: an AI explanation, a difficulty check,
    // a fix returned, a removal pending.
    static const char* const order[] = {"vq-speed", "vq-inertia", "vq-power", "vq-projectile"};
    std::vector<DemoBankQuestion> queue;
    for (const char* id : order)
        for (const DemoBankQuestion& q : named)
            if (q.id == QLatin1String(id)) queue.push_back(q);
    queue.insert(queue.end(), worded.begin(), worded.end());
    return queue;
}

// A choice question's options as the server writes them: ids of the question's own, lettered
// A to D, the key turned to a place of its own per question so that it is not always A.
inline QJsonArray physicsOptionsJson(const DemoBankQuestion& q)
{
    QJsonArray options;
    const int n = int(q.options.size());
    if (n == 0) return options;
    const int turn = int(qHash(q.id) % std::size_t(n));
    for (int position = 0; position < n; ++position) {
        const int index = (position + n - turn) % n; // the option shown at this position
        options.append(QJsonObject{{"id", QStringLiteral("%1-%2").arg(q.id).arg(QChar(u'a' + index))},
                                    {"label", QString(QChar(u'A' + position))}, {"body", q.options[index]},
                                    {"isCorrect", index == 0}, {"position", position}});
    }
    return options;
}

// The names of a question's place, from its topic down.
inline QJsonObject physicsPlaceJson(const DemoPointRef& place)
{
    return QJsonObject{{"knowledgePointId", place.point->id},     {"courseId", place.course->course.id},
                       {"courseCode", place.course->course.code}, {"courseTitle", place.course->course.title},
                       {"topicTitle", place.topic->title},        {"subtopicTitle", place.subtopic->title},
                       {"pointTitle", place.point->title}};
}

// The filter counts of a course's vetting queue, as the server counts what waits: by band, and
// by topic with its subtopics; `difficulty` narrows the topic counts to one band.
inline QJsonObject physicsWaitingFacets(const QString& courseId, const QString& difficulty = {})
{
    const std::vector<DemoBankQuestion> waiting = physicsWaiting(courseId);
    QJsonArray byDifficulty;
    for (const char* band : {"EASY", "MEDIUM", "HARD"}) {
        int count = 0;
        for (const DemoBankQuestion& q : waiting)
            count += q.difficulty == QLatin1String(band) ? 1 : 0;
        if (count > 0) byDifficulty.append(QJsonObject{{"difficulty", band}, {"count", count}});
    }
    QJsonArray byTopic;
    int total = 0;
    if (const DemoCourseFacts* course = physicsCourse(courseId)) {
        for (const DemoTopicFacts& topic : course->topics) {
            QJsonArray subtopics;
            int inTopic = 0;
            for (const DemoSubtopicFacts& subtopic : topic.subtopics) {
                int inSubtopic = 0;
                for (const DemoBankQuestion& q : waiting)
                    if (q.place.subtopic == &subtopic && (difficulty.isEmpty() || q.difficulty == difficulty))
                        ++inSubtopic;
                if (inSubtopic == 0) continue;
                inTopic += inSubtopic;
                subtopics.append(QJsonObject{
                    {"subtopicId", subtopic.id}, {"title", subtopic.title}, {"count", inSubtopic}});
            }
            if (inTopic == 0) continue;
            total += inTopic;
            byTopic.append(QJsonObject{{"moduleId", topic.id},
                                       {"title", topic.title},
                                       {"count", inTopic},
                                       {"subtopics", subtopics}});
        }
    }
    return QJsonObject{{"total", total}, {"byDifficulty", byDifficulty}, {"byTopic", byTopic}};
}

// --- Sufficiency: how far a node's points hold what the floor asks, as the staff pages read it ---

struct DemoSufficiency
{
    int points = 0, pointsFull = 0, required = 0, counted = 0, questions = 0, vetted = 0;
    DemoBands have, need, shortBy;
    int quantityPct = 0, difficultyPct = 0, vettedPct = 0, score = 0;
    const char* weakest = nullptr; // none: ready
};

inline constexpr int demoVettedTargetPct = 80;

// Every question of the points counts towards what they need, so a course's "Questions" figure is
// its bank's count; the difficulty mix counts only the questions within each band's floor.
template <class Points>
DemoSufficiency sufficiencyOf(const Points& points)
{
    DemoSufficiency s;
    int withinFloor = 0;
    for (const DemoPointFacts* point : points) {
        ++s.points;
        s.pointsFull += atFloor(*point) ? 1 : 0;
        s.questions += point->questions();
        s.vetted += point->vetted;
        const DemoBands b = point->bands;
        s.have.easy += b.easy;
        s.have.medium += b.medium;
        s.have.hard += b.hard;
        withinFloor += std::min(b.easy, demoPointFloor.easy) + std::min(b.medium, demoPointFloor.medium) +
                       std::min(b.hard, demoPointFloor.hard);
        s.shortBy.easy += std::max(0, demoPointFloor.easy - b.easy);
        s.shortBy.medium += std::max(0, demoPointFloor.medium - b.medium);
        s.shortBy.hard += std::max(0, demoPointFloor.hard - b.hard);
    }
    s.need = {demoPointFloor.easy * s.points, demoPointFloor.medium * s.points,
              demoPointFloor.hard * s.points};
    s.required = demoPointFloor.total() * s.points;
    s.counted = s.questions;
    const auto percent = [](int part, int whole) {
        return whole > 0 ? int(std::lround(100.0 * part / whole)) : 0;
    };
    s.quantityPct = std::min(100, percent(s.questions, s.required));
    s.difficultyPct = percent(withinFloor, s.required);
    s.vettedPct = percent(s.vetted, s.questions);
    const int vettedShare = std::min(100, percent(s.vettedPct, demoVettedTargetPct));
    s.score = int(std::lround((s.quantityPct + s.difficultyPct + vettedShare) / 3.0));
    // Not ready: the weakest is the lowest of the three figures the bars show.
    if (s.score < 90) {
        const int lowest = std::min({s.quantityPct, s.difficultyPct, s.vettedPct});
        s.weakest = lowest == s.quantityPct     ? "QUANTITY"
                    : lowest == s.difficultyPct ? "DIFFICULTY"
                                                : "VETTING";
    }
    return s;
}

inline std::vector<const DemoPointFacts*> pointsOf(const DemoSubtopicFacts& subtopic)
{
    std::vector<const DemoPointFacts*> points;
    for (const DemoPointFacts& point : subtopic.points)
        points.push_back(&point);
    return points;
}

inline std::vector<const DemoPointFacts*> pointsOf(const DemoTopicFacts& topic)
{
    std::vector<const DemoPointFacts*> points;
    for (const DemoSubtopicFacts& subtopic : topic.subtopics)
        for (const DemoPointFacts& point : subtopic.points)
            points.push_back(&point);
    return points;
}

inline std::vector<const DemoPointFacts*> pointsOf(const DemoCourseFacts& course)
{
    std::vector<const DemoPointFacts*> points;
    for (const DemoTopicFacts& topic : course.topics)
        for (const DemoPointFacts* point : pointsOf(topic))
            points.push_back(point);
    return points;
}

inline QJsonObject bandsJson(const DemoBands& b)
{
    return QJsonObject{{"easy", b.easy}, {"medium", b.medium}, {"hard", b.hard}};
}

// A topic, subtopic or point's figures (`NodeSufficiencyDto`).
inline QJsonObject sufficiencyNodeJson(const char* id, const char* type, const char* title,
                                       const DemoSufficiency& s)
{
    QJsonObject node{{"nodeId", id},
                     {"nodeType", type},
                     {"title", title},
                     {"points", s.points},
                     {"required", s.required},
                     {"counted", s.counted},
                     {"vetted", s.vetted},
                     {"have", bandsJson(s.have)},
                     {"need", bandsJson(s.need)},
                     {"quantityPct", s.quantityPct},
                     {"difficultyPct", s.difficultyPct},
                     {"vettedPct", s.vettedPct},
                     {"score", s.score}};
    if (s.weakest) node.insert("weakest", s.weakest);
    return node;
}

// A course's own figures (`CourseSufficiencyDto`).
inline QJsonObject sufficiencyCourseJson(const DemoCourseFacts& course, const QString& computedAt)
{
    const DemoSufficiency s = sufficiencyOf(pointsOf(course));
    QJsonObject json{{"courseId", course.course.id},  {"code", course.course.code},
                     {"title", course.course.title},  {"points", s.points},
                     {"pointsFull", s.pointsFull},    {"required", s.required},
                     {"counted", s.counted},          {"vetted", s.vetted},
                     {"have", bandsJson(s.have)},     {"short", bandsJson(s.shortBy)},
                     {"quantityPct", s.quantityPct},  {"difficultyPct", s.difficultyPct},
                     {"vettedPct", s.vettedPct},      {"score", s.score},
                     {"ready", s.weakest == nullptr}, {"computedAt", computedAt}};
    if (s.weakest) json.insert("weakest", s.weakest);
    return json;
}

} // namespace qm::test::demo
