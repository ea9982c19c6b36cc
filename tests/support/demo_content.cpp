// Content demo: the course hierarchy of Physics SS2 ("space-phy-ss2"): Mechanics
// ("course-mech") with its modules, subtopics and knowledge points and their question corpus
// (counts, vetted counts and coverage against the targets), Waves and optics with a shorter
// tree; the library outline of Mechanics with one outline submission; and study materials: every
// resource's read link leads to a small real PDF made here.
#include "demo_content.h"
#include "demo_entities.h"

#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace qm::test {

namespace {

const char* const kContentSpace = "space-phy-ss2";
const char* const kMaterialPath = "/demo-files/materials/";

struct DemoKp
{
    const char* id;
    const char* title;
    int questions;
    int vetted;
    int easy, medium, hard;
};

struct DemoSubtopic
{
    const char* id;
    const char* title;
    std::vector<DemoKp> points;
};

struct DemoModule
{
    const char* id;
    const char* title;
    std::vector<DemoSubtopic> subtopics;
};

struct DemoCourse
{
    const char* id;
    const char* title;
    const char* code;
    const char* description;
    std::vector<DemoModule> modules;
};

// The floor of questions per band for one knowledge point.
constexpr int kFloorEasy = 3, kFloorMedium = 3, kFloorHard = 2;

const std::vector<DemoCourse>& demoCourses()
{
    static const std::vector<DemoCourse> courses{
        {"course-mech",
         "Mechanics",
         "PHY201",
         "Motion, forces, energy and momentum for Senior Secondary 2.",
         {{"topic-motion",
           "Motion in a straight line",
           {{"sub-speed",
             "Speed and velocity",
             {{"kp-average-speed", "Average speed", 14, 12, 5, 6, 3},
              {"kp-velocity-vector", "Velocity as a vector", 9, 7, 4, 3, 2}}},
            {"sub-accel",
             "Acceleration",
             {{"kp-uniform-accel", "Uniform acceleration", 11, 8, 4, 4, 3},
              {"kp-motion-graphs", "Velocity-time graphs", 6, 3, 3, 2, 1}}}}},
          {"topic-forces",
           "Forces and Newton's laws",
           {{"sub-newton",
             "Newton's three laws",
             {{"kp-first-law", "Inertia and the first law", 8, 8, 3, 3, 2},
              {"kp-second-law", "F = ma", 12, 9, 4, 5, 3}}},
            {"sub-friction",
             "Friction",
             {{"kp-friction-coefficient", "Coefficient of friction", 4, 1, 2, 2, 0}}}}},
          {"topic-energy",
           "Work, energy and power",
           {{"sub-work",
             "Work done by a force",
             {{"kp-work-definition", "Work as force times distance", 7, 5, 3, 3, 1}}},
            {"sub-power", "Power", {{"kp-power-rate", "Power as a rate of work", 2, 0, 1, 1, 0}}}}},
          {"topic-momentum",
           "Momentum and collisions",
           {{"sub-impulse", "Impulse", {{"kp-impulse", "Impulse and change of momentum", 0, 0, 0, 0, 0}}}}}}},
        {"course-waves",
         "Waves and optics",
         "PHY202",
         "Wave motion, sound and light.",
         {{"topic-waves",
           "Wave motion",
           {{"sub-wave-types",
             "Transverse and longitudinal waves",
             {{"kp-wave-speed", "v = f lambda", 10, 6, 4, 4, 2}}}}},
          {"topic-light",
           "Reflection and refraction",
           {{"sub-refraction", "Refraction", {{"kp-snell", "Snell's law", 5, 2, 2, 2, 1}}}}}}},
    };
    return courses;
}

QJsonObject bands(int easy, int medium, int hard)
{
    return QJsonObject{{"easy", easy}, {"medium", medium}, {"hard", hard}};
}

bool atFloor(const DemoKp& kp)
{
    return kp.easy >= kFloorEasy && kp.medium >= kFloorMedium && kp.hard >= kFloorHard;
}

int shortfallOf(const DemoKp& kp)
{
    return std::max(0, kFloorEasy - kp.easy) + std::max(0, kFloorMedium - kp.medium) +
           std::max(0, kFloorHard - kp.hard);
}

// Sums of a set of knowledge points, as the server counts a node's corpus.
struct Corpus
{
    int questions = 0, vetted = 0, points = 0, atFloor = 0, shortfall = 0, easy = 0, medium = 0, hard = 0;
    void add(const DemoKp& kp)
    {
        questions += kp.questions;
        vetted += kp.vetted;
        points += 1;
        atFloor += ::qm::test::atFloor(kp) ? 1 : 0;
        shortfall += shortfallOf(kp);
        easy += kp.easy;
        medium += kp.medium;
        hard += kp.hard;
    }
    void add(const Corpus& other)
    {
        questions += other.questions;
        vetted += other.vetted;
        points += other.points;
        atFloor += other.atFloor;
        shortfall += other.shortfall;
        easy += other.easy;
        medium += other.medium;
        hard += other.hard;
    }
    void writeInto(QJsonObject& node) const
    {
        node.insert("questionCount", questions);
        node.insert("vettedCount", vetted);
        node.insert("coverage", QJsonObject{{"knowledgePointCount", points},
                                            {"knowledgePointsAtFloor", atFloor},
                                            {"reservedCount", vetted / 4},
                                            {"shortfall", shortfall},
                                            {"byBand", bands(easy, medium, hard)}});
    }
};

QJsonObject kpNode(const DemoKp& kp, Corpus& sum)
{
    Corpus own;
    own.add(kp);
    sum.add(own);
    QJsonObject node{{"id", kp.id}, {"title", kp.title}};
    own.writeInto(node);
    return node;
}

QJsonObject hierarchyOf(const std::string& spaceId)
{
    QJsonArray courses;
    if (spaceId == kContentSpace) {
        for (const DemoCourse& course : demoCourses()) {
            Corpus courseSum;
            QJsonArray modules;
            for (const DemoModule& module : course.modules) {
                Corpus moduleSum;
                QJsonArray subtopics;
                for (const DemoSubtopic& subtopic : module.subtopics) {
                    Corpus subtopicSum;
                    QJsonArray points;
                    for (const DemoKp& kp : subtopic.points)
                        points.append(kpNode(kp, subtopicSum));
                    QJsonObject node{
                        {"id", subtopic.id}, {"title", subtopic.title}, {"knowledgePoints", points}};
                    subtopicSum.writeInto(node);
                    moduleSum.add(subtopicSum);
                    subtopics.append(node);
                }
                QJsonObject node{{"id", module.id}, {"title", module.title}, {"subtopics", subtopics}};
                moduleSum.writeInto(node);
                courseSum.add(moduleSum);
                modules.append(node);
            }
            QJsonObject node{{"id", course.id}, {"title", course.title}, {"modules", modules}};
            courseSum.writeInto(node);
            courses.append(node);
        }
    }
    return QJsonObject{
        {"courses", courses},
        {"minQuestionsPerTopic", 8},
        {"targets", QJsonObject{{"pointFloor", bands(kFloorEasy, kFloorMedium, kFloorHard)},
                                {"pointGoal", bands(6, 6, 4)},
                                {"topicFloor", 20},
                                {"topicGoal", 40},
                                {"examShare", 0.3}}},
    };
}

int questionCountOf(const DemoSubtopic& subtopic)
{
    int sum = 0;
    for (const DemoKp& kp : subtopic.points)
        sum += kp.questions;
    return sum;
}

int questionCountOf(const DemoModule& module)
{
    int sum = 0;
    for (const DemoSubtopic& subtopic : module.subtopics)
        sum += questionCountOf(subtopic);
    return sum;
}

int questionCountOf(const DemoCourse& course)
{
    int sum = 0;
    for (const DemoModule& module : course.modules)
        sum += questionCountOf(module);
    return sum;
}

QJsonObject courseDetail(const DemoCourse& course)
{
    return QJsonObject{{"id", course.id},
                       {"spaceId", kContentSpace},
                       {"title", course.title},
                       {"code", course.code},
                       {"description", course.description},
                       {"questionCount", questionCountOf(course)},
                       {"createdAt", demo::isoAt(-346, 8, 30)},
                       {"library", false},
                       {"units", 3}};
}

QJsonObject contentPage(const QJsonArray& items)
{
    return QJsonObject{{"items", items},
                       {"page", 0},
                       {"size", 100},
                       {"totalElements", items.size()},
                       {"totalPages", items.isEmpty() ? 0 : 1}};
}

QString stamp() { return demo::isoHoursFromNow(-3); }

// Ids of nodes the demo creates: "new-<level>-<n>".
std::string newId(const char* level)
{
    static std::atomic<int> next{1};
    return std::string("new-") + level + "-" + std::to_string(next++);
}

QString textOf(const FakeRequest& request, const char* key)
{
    return request.json.object().value(QLatin1String(key)).toString();
}

void installHierarchy(FakeService& service)
{
    service.route("GET", "/api/v1/courses", [](const FakeRequest& request) {
        QJsonArray items;
        if (request.queryValue("spaceId") == kContentSpace)
            for (const DemoCourse& course : demoCourses())
                items.append(courseDetail(course));
        return FakeResponse::json(200, contentPage(items));
    });
    service.route("GET", "/api/v1/courses/:courseId", [](const FakeRequest& request) {
        for (const DemoCourse& course : demoCourses())
            if (request.pathParam("courseId") == course.id)
                return FakeResponse::json(200, courseDetail(course));
        return FakeResponse::error(404, "COURSE_NOT_FOUND", "No such course.");
    });
    // After the course's own route, so that "hierarchy" wins over ":courseId".
    service.route("GET", "/api/v1/courses/hierarchy", [](const FakeRequest& request) {
        return FakeResponse::json(200, hierarchyOf(request.queryValue("spaceId")));
    });
    service.route("GET", "/api/v1/modules", [](const FakeRequest& request) {
        QJsonArray items;
        for (const DemoCourse& course : demoCourses()) {
            if (request.queryValue("courseId") != course.id) continue;
            int position = 0;
            for (const DemoModule& module : course.modules)
                items.append(QJsonObject{{"id", module.id},
                                         {"spaceId", kContentSpace},
                                         {"courseId", course.id},
                                         {"title", module.title},
                                         {"position", position++},
                                         {"questionCount", questionCountOf(module)},
                                         {"createdAt", demo::isoAt(-346, 8, 40)},
                                         {"outOfScope", false}});
        }
        return FakeResponse::json(200, contentPage(items));
    });
    service.route("GET", "/api/v1/subtopics", [](const FakeRequest& request) {
        QJsonArray items;
        for (const DemoCourse& course : demoCourses())
            for (const DemoModule& module : course.modules) {
                if (request.queryValue("moduleId") != module.id) continue;
                int position = 0;
                for (const DemoSubtopic& subtopic : module.subtopics)
                    items.append(QJsonObject{{"id", subtopic.id},
                                             {"spaceId", kContentSpace},
                                             {"moduleId", module.id},
                                             {"title", subtopic.title},
                                             {"position", position++},
                                             {"questionCount", questionCountOf(subtopic)},
                                             {"createdAt", demo::isoAt(-346, 8, 50)},
                                             {"outOfScope", false}});
            }
        return FakeResponse::json(200, contentPage(items));
    });
    service.route("GET", "/api/v1/knowledge-points", [](const FakeRequest& request) {
        QJsonArray items;
        for (const DemoCourse& course : demoCourses())
            for (const DemoModule& module : course.modules)
                for (const DemoSubtopic& subtopic : module.subtopics) {
                    if (request.queryValue("subtopicId") != subtopic.id) continue;
                    int position = 0;
                    for (const DemoKp& kp : subtopic.points)
                        items.append(QJsonObject{{"id", kp.id},
                                                 {"spaceId", kContentSpace},
                                                 {"subtopicId", subtopic.id},
                                                 {"title", kp.title},
                                                 {"position", position++},
                                                 {"questionCount", kp.questions},
                                                 {"createdAt", demo::isoAt(-346, 9)}});
                }
        return FakeResponse::json(200, contentPage(items));
    });

    // Creating and renaming answer the node as the server would make it; archiving succeeds.
    service.route("POST", "/api/v1/courses", [](const FakeRequest& request) {
        QJsonObject node{{"id", QString::fromStdString(newId("course"))},
                         {"spaceId", textOf(request, "spaceId")},
                         {"title", textOf(request, "title")},
                         {"questionCount", 0},
                         {"createdAt", stamp()},
                         {"library", false}};
        if (request.json.object().contains("description"))
            node.insert("description", textOf(request, "description"));
        return FakeResponse::json(201, node);
    });
    service.route("PATCH", "/api/v1/courses/:courseId", [](const FakeRequest& request) {
        for (const DemoCourse& course : demoCourses()) {
            if (request.pathParam("courseId") != course.id) continue;
            QJsonObject node = courseDetail(course);
            for (const char* key : {"title", "description"})
                if (request.json.object().contains(key)) node.insert(key, textOf(request, key));
            return FakeResponse::json(200, node);
        }
        return FakeResponse::error(404, "COURSE_NOT_FOUND", "No such course.");
    });
    struct Level
    {
        const char* path;
        const char* idParam;
        const char* level;
        const char* parentKey;
    };
    for (const Level& level : {Level{"/api/v1/modules", "moduleId", "module", "courseId"},
                               Level{"/api/v1/subtopics", "subtopicId", "subtopic", "moduleId"},
                               Level{"/api/v1/knowledge-points", "knowledgePointId", "kp", "subtopicId"}}) {
        service.route("POST", level.path, [level](const FakeRequest& request) {
            QJsonObject node{{"id", QString::fromStdString(newId(level.level))},
                             {"spaceId", kContentSpace},
                             {level.parentKey, textOf(request, level.parentKey)},
                             {"title", textOf(request, "title")},
                             {"position", 99},
                             {"questionCount", 0},
                             {"createdAt", stamp()}};
            if (request.json.object().contains("description"))
                node.insert("description", textOf(request, "description"));
            return FakeResponse::json(201, node);
        });
        const std::string byId = std::string(level.path) + "/:" + level.idParam;
        service.route("PATCH", byId, [level](const FakeRequest& request) {
            QJsonObject node{{"id", QString::fromStdString(request.pathParam(level.idParam))},
                             {"spaceId", kContentSpace},
                             {"title", textOf(request, "title")},
                             {"createdAt", demo::isoAt(-346, 8, 40)}};
            if (request.json.object().contains("description"))
                node.insert("description", textOf(request, "description"));
            return FakeResponse::json(200, node);
        });
        service.route("DELETE", byId, [](const FakeRequest&) { return FakeResponse::noContent(); });
    }
    service.route("DELETE", "/api/v1/courses/:courseId",
                  [](const FakeRequest&) { return FakeResponse::noContent(); });
}

QJsonObject outlineNode(const char* type, const char* id, const char* title, int questions,
                        const QJsonArray& children = {})
{
    return QJsonObject{
        {"type", type}, {"id", id}, {"title", title}, {"questionCount", questions}, {"children", children}};
}

QJsonObject mechanicsOutline()
{
    QJsonArray topics;
    for (const DemoModule& module : demoCourses().front().modules) {
        QJsonArray subtopics;
        for (const DemoSubtopic& subtopic : module.subtopics) {
            QJsonArray points;
            for (const DemoKp& kp : subtopic.points)
                points.append(outlineNode("KP", kp.id, kp.title, kp.questions));
            subtopics.append(
                outlineNode("SUBTOPIC", subtopic.id, subtopic.title, questionCountOf(subtopic), points));
        }
        topics.append(outlineNode("MODULE", module.id, module.title, questionCountOf(module), subtopics));
    }
    return QJsonObject{{"courseId", "course-mech"},
                       {"title", "Mechanics"},
                       {"canEdit", true},
                       {"topics", topics},
                       {"importsWaiting", 1}};
}

QJsonObject demoSubmission()
{
    return QJsonObject{{"submissionId", "sub-outline-1"},
                       {"libraryCourseId", "course-mech"},
                       {"libraryCourseTitle", "Mechanics"},
                       {"label", "WAEC 2026 syllabus"},
                       {"forSpaceId", kContentSpace},
                       {"forSpaceName", "Physics SS2"},
                       {"status", "READY"},
                       {"submittedByName", demo::tutorAccount.name},
                       {"curationPending", false},
                       {"createdAt", demo::isoAt(-7, 10)},
                       {"updatedAt", demo::isoAt(-7, 10, 5)}};
}

void installOutline(FakeService& service)
{
    service.route("GET", "/api/v1/library-courses/:courseId/outline", [](const FakeRequest& request) {
        const std::string courseId = request.pathParam("courseId");
        if (courseId != "course-mech")
            return FakeResponse::json(
                200, QJsonObject{{"courseId", QString::fromStdString(courseId)},
                                 {"title", courseId == demo::wavesAndOptics.id ? demo::wavesAndOptics.title : "Course"},
                                 {"canEdit", false},
                                 {"topics", QJsonArray{}},
                                 {"importsWaiting", 0}});
        return FakeResponse::json(200, mechanicsOutline());
    });
    service.route("GET", "/api/v1/library-courses/:courseId/uncited", [](const FakeRequest&) {
        return FakeResponse::json(
            200, contentPage(QJsonArray{QJsonObject{{"nodeType", "SUBTOPIC"},
                                                    {"nodeId", "sub-impulse"},
                                                    {"title", "Impulse"},
                                                    {"path", "Mechanics / Momentum and collisions / Impulse"},
                                                    {"questionCount", 0},
                                                    {"outlineCount", 0}}}));
    });
    service.route("GET", "/api/v1/library-courses/:courseId/outline-targets", [](const FakeRequest&) {
        return FakeResponse::json(
            200, contentPage(QJsonArray{QJsonObject{{"spaceId", kContentSpace},
                                                    {"courseName", "Mechanics"},
                                                    {"className", "Physics SS2"},
                                                    {"institutionName", "Northgate College"}}}));
    });
    service.route("GET", "/api/v1/outline-submissions", [](const FakeRequest&) {
        return FakeResponse::json(200, contentPage(QJsonArray{demoSubmission()}));
    });
    service.route("GET", "/api/v1/outline-submissions/:submissionId", [](const FakeRequest& request) {
        if (request.pathParam("submissionId") != "sub-outline-1")
            return FakeResponse::error(404, "SUBMISSION_NOT_FOUND", "No such outline submission.");
        return FakeResponse::json(200, demoSubmission());
    });
}

// The demo materials by resource id; any other resource reads as a general handout.
std::string materialPdf(const std::string& resourceId)
{
    static const std::map<std::string, std::vector<std::vector<std::string>>> materials{
        {"res-newton-notes",
         {{"Newton's laws of motion", "Lecture notes, Mechanics (PHY201)", "",
           "1. A body stays at rest or in uniform motion unless a net force acts on it.",
           "2. The net force equals mass times acceleration: F = ma.",
           "3. To every action there is an equal and opposite reaction."},
          {"Worked example", "A 2 kg trolley is pulled with a net force of 6 N.",
           "a = F / m = 6 / 2 = 3 m/s^2"},
          {"Practice", "1. Find the force needed to accelerate 5 kg at 2 m/s^2.",
           "2. Explain why passengers lurch forward when a bus brakes."}}},
        {"res-past-paper-2024",
         {{"WAEC Physics 2024, Paper 2", "Section A: answer all questions.", "",
           "1. State the principle of conservation of linear momentum.",
           "2. A car accelerates uniformly from rest to 20 m/s in 8 s. Find its acceleration."}}},
    };
    const auto found = materials.find(resourceId);
    if (found != materials.end()) return makeDemoPdf(found->second);
    return makeDemoPdf(
        {{"Study material", "Physics SS2 handout", "", "This material was shared with the class."}});
}

void installMaterials(FakeService& service)
{
    FakeService* const served = &service;
    service.route("GET", "/api/v1/resources/:resourceId/view", [served](const FakeRequest& request) {
        const std::string id = request.pathParam("resourceId");
        const QString url = served->baseUrl() + QString::fromLatin1(kMaterialPath) +
                            QString::fromStdString(id) + QStringLiteral(".pdf?signature=demo");
        return FakeResponse::json(200, QJsonObject{{"url", url},
                                                   {"contentType", "application/pdf"},
                                                   {"expiresAt", demo::isoAt(14, 23, 59)}});
    });
    service.route("GET", std::string(kMaterialPath) + ":file", [](const FakeRequest& request) {
        std::string id = request.pathParam("file");
        const std::string suffix = ".pdf";
        if (id.size() > suffix.size() && id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0)
            id.resize(id.size() - suffix.size());
        return FakeResponse::text(200, materialPdf(id), "application/pdf");
    });
}

} // namespace

QJsonObject demoMechanicsOutline() { return mechanicsOutline(); }

void installContentDemo(FakeService& service)
{
    installHierarchy(service);
    installOutline(service);
    installMaterials(service);
}

} // namespace qm::test
