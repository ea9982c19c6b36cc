// Content demo: the course hierarchy of Physics SS2 ("space-phy-ss2") as its course facts hold it
// (demo_course_facts.h): Mechanics and Waves and optics with their topics, subtopics and
// knowledge points and their question corpus (counts, vetted counts and coverage against the
// targets); the library outline of Mechanics with one outline submission; and study materials: every
// resource's read link leads to a small real PDF made here.
#include "demo_content.h"
#include "demo_course_facts.h"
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

using demo::DemoCorpus;
using demo::DemoCourseFacts;
using demo::DemoPointFacts;
using demo::DemoSubtopicFacts;
using demo::DemoTopicFacts;

const char* const kContentSpace = demo::physicsClass.id;
const char* const kMaterialPath = "/demo-files/materials/";

QJsonObject bands(int easy, int medium, int hard)
{
    return QJsonObject{{"easy", easy}, {"medium", medium}, {"hard", hard}};
}

QJsonObject bands(const demo::DemoBands& b) { return bands(b.easy, b.medium, b.hard); }

// A node's corpus figures, as the server counts them over its knowledge points.
void writeCorpus(QJsonObject& node, const DemoCorpus& corpus)
{
    node.insert("questionCount", corpus.questions);
    node.insert("vettedCount", corpus.vetted);
    node.insert("coverage", QJsonObject{{"knowledgePointCount", corpus.points},
                                        {"knowledgePointsAtFloor", corpus.pointsAtFloor},
                                        {"reservedCount", corpus.reserved()},
                                        {"shortfall", corpus.shortfall},
                                        {"byBand", bands(corpus.bands)}});
}

QJsonObject hierarchyOf(const std::string& spaceId)
{
    QJsonArray courses;
    if (spaceId == kContentSpace) {
        for (const DemoCourseFacts& course : demo::physicsCourses()) {
            QJsonArray modules;
            for (const DemoTopicFacts& topic : course.topics) {
                QJsonArray subtopics;
                for (const DemoSubtopicFacts& subtopic : topic.subtopics) {
                    QJsonArray points;
                    for (const DemoPointFacts& point : subtopic.points) {
                        DemoCorpus own;
                        own.add(point);
                        QJsonObject node{{"id", point.id}, {"title", point.title}};
                        writeCorpus(node, own);
                        points.append(node);
                    }
                    QJsonObject node{
                        {"id", subtopic.id}, {"title", subtopic.title}, {"knowledgePoints", points}};
                    writeCorpus(node, demo::corpusOf(subtopic));
                    subtopics.append(node);
                }
                QJsonObject node{{"id", topic.id}, {"title", topic.title}, {"subtopics", subtopics}};
                writeCorpus(node, demo::corpusOf(topic));
                modules.append(node);
            }
            QJsonObject node{{"id", course.course.id}, {"title", course.course.title}, {"modules", modules}};
            writeCorpus(node, demo::corpusOf(course));
            courses.append(node);
        }
    }
    return QJsonObject{
        {"courses", courses},
        {"minQuestionsPerTopic", demo::demoMinQuestionsPerTopic},
        {"targets", QJsonObject{{"pointFloor", bands(demo::demoPointFloor)},
                                {"pointGoal", bands(demo::demoPointGoal)},
                                {"topicFloor", 20},
                                {"topicGoal", 40},
                                {"examShare", 0.3}}},
    };
}

QJsonObject courseDetail(const DemoCourseFacts& course)
{
    return QJsonObject{{"id", course.course.id},
                       {"spaceId", kContentSpace},
                       {"title", course.course.title},
                       {"code", course.course.code},
                       {"description", course.description},
                       {"questionCount", demo::corpusOf(course).questions},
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
            for (const DemoCourseFacts& course : demo::physicsCourses())
                items.append(courseDetail(course));
        return FakeResponse::json(200, contentPage(items));
    });
    service.route("GET", "/api/v1/courses/:courseId", [](const FakeRequest& request) {
        if (const DemoCourseFacts* course =
                demo::physicsCourse(QString::fromStdString(request.pathParam("courseId"))))
            return FakeResponse::json(200, courseDetail(*course));
        return FakeResponse::error(404, "COURSE_NOT_FOUND", "No such course.");
    });
    // After the course's own route, so that "hierarchy" wins over ":courseId".
    service.route("GET", "/api/v1/courses/hierarchy", [](const FakeRequest& request) {
        return FakeResponse::json(200, hierarchyOf(request.queryValue("spaceId")));
    });
    service.route("GET", "/api/v1/modules", [](const FakeRequest& request) {
        QJsonArray items;
        if (const DemoCourseFacts* course =
                demo::physicsCourse(QString::fromStdString(request.queryValue("courseId")))) {
            int position = 0;
            for (const DemoTopicFacts& topic : course->topics)
                items.append(QJsonObject{{"id", topic.id},
                                         {"spaceId", kContentSpace},
                                         {"courseId", course->course.id},
                                         {"title", topic.title},
                                         {"position", position++},
                                         {"questionCount", demo::corpusOf(topic).questions},
                                         {"createdAt", demo::isoAt(-346, 8, 40)},
                                         {"outOfScope", false}});
        }
        return FakeResponse::json(200, contentPage(items));
    });
    service.route("GET", "/api/v1/subtopics", [](const FakeRequest& request) {
        QJsonArray items;
        const demo::DemoTopicRef found =
            demo::physicsTopic(QString::fromStdString(request.queryValue("moduleId")));
        if (found.topic) {
            int position = 0;
            for (const DemoSubtopicFacts& subtopic : found.topic->subtopics)
                items.append(QJsonObject{{"id", subtopic.id},
                                         {"spaceId", kContentSpace},
                                         {"moduleId", found.topic->id},
                                         {"title", subtopic.title},
                                         {"position", position++},
                                         {"questionCount", demo::corpusOf(subtopic).questions},
                                         {"createdAt", demo::isoAt(-346, 8, 50)},
                                         {"outOfScope", false}});
        }
        return FakeResponse::json(200, contentPage(items));
    });
    service.route("GET", "/api/v1/knowledge-points", [](const FakeRequest& request) {
        QJsonArray items;
        const QString subtopicId = QString::fromStdString(request.queryValue("subtopicId"));
        int position = 0;
        for (const demo::DemoPointRef& place : demo::physicsPoints()) {
            if (subtopicId != QLatin1String(place.subtopic->id)) continue;
            items.append(QJsonObject{{"id", place.point->id},
                                     {"spaceId", kContentSpace},
                                     {"subtopicId", place.subtopic->id},
                                     {"title", place.point->title},
                                     {"position", position++},
                                     {"questionCount", place.point->questions()},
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
        if (const DemoCourseFacts* course =
                demo::physicsCourse(QString::fromStdString(request.pathParam("courseId")))) {
            QJsonObject node = courseDetail(*course);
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
    const DemoCourseFacts& mechanics = *demo::physicsCourse(QString::fromLatin1(demo::mechanics.id));
    QJsonArray topics;
    for (const DemoTopicFacts& topic : mechanics.topics) {
        QJsonArray subtopics;
        for (const DemoSubtopicFacts& subtopic : topic.subtopics) {
            QJsonArray points;
            for (const DemoPointFacts& point : subtopic.points)
                points.append(outlineNode("KP", point.id, point.title, point.questions()));
            subtopics.append(outlineNode("SUBTOPIC", subtopic.id, subtopic.title,
                                         demo::corpusOf(subtopic).questions, points));
        }
        topics.append(
            outlineNode("MODULE", topic.id, topic.title, demo::corpusOf(topic).questions, subtopics));
    }
    return QJsonObject{{"courseId", demo::mechanics.id},
                       {"title", demo::mechanics.title},
                       {"canEdit", true},
                       {"topics", topics},
                       {"importsWaiting", 1}};
}

QJsonObject demoSubmission()
{
    return QJsonObject{{"submissionId", "sub-outline-1"},
                       {"libraryCourseId", demo::mechanics.id},
                       {"libraryCourseTitle", demo::mechanics.title},
                       {"label", "WAEC 2026 syllabus"},
                       {"forSpaceId", kContentSpace},
                       {"forSpaceName", demo::physicsClass.title},
                       {"status", "READY"},
                       {"submittedByName", demo::tutorAccount.name},
                       {"curationPending", false},
                       {"createdAt", demo::isoAt(-7, 10)},
                       {"updatedAt", demo::isoAt(-7, 10, 5)}};
}

// Where the one subtopic no outline cites sits: the empty one of Mechanics.
QString uncitedPath()
{
    const demo::DemoPointRef place = demo::physicsPoint(QStringLiteral("kp-impulse"));
    return QString::fromUtf8(place.course->course.title) +
           QStringLiteral(" / ") + QString::fromUtf8(place.topic->title);
}

void installOutline(FakeService& service)
{
    service.route("GET", "/api/v1/library-courses/:courseId/outline", [](const FakeRequest& request) {
        const std::string courseId = request.pathParam("courseId");
        if (courseId != demo::mechanics.id)
            return FakeResponse::json(
                200, QJsonObject{{"courseId", QString::fromStdString(courseId)},
                                 {"title", courseId == demo::wavesAndOptics.id ? demo::wavesAndOptics.title
                                                                               : "Course"},
                                 {"canEdit", false},
                                 {"topics", QJsonArray{}},
                                 {"importsWaiting", 0}});
        return FakeResponse::json(200, mechanicsOutline());
    });
    service.route("GET", "/api/v1/library-courses/:courseId/uncited", [](const FakeRequest&) {
        return FakeResponse::json(200, contentPage(QJsonArray{QJsonObject{{"nodeType", "SUBTOPIC"},
                                                                          {"nodeId", "sub-impulse"},
                                                                          {"title", "Impulse"},
                                                                          {"path", uncitedPath()},
                                                                          {"questionCount", 0},
                                                                          {"outlineCount", 0}}}));
    });
    service.route("GET", "/api/v1/library-courses/:courseId/outline-targets", [](const FakeRequest&) {
        return FakeResponse::json(
            200, contentPage(QJsonArray{QJsonObject{{"spaceId", kContentSpace},
                                                    {"courseName", demo::mechanics.title},
                                                    {"className", demo::physicsClass.title},
                                                    {"institutionName", "Kings College Lagos"}}}));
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

std::string materialPdf(const std::string& resourceId)
{
    std::vector<std::vector<std::string>> pages;
    for (const DemoMaterialPage& page : demoMaterialPages(resourceId)) {
        std::vector<std::string> text{page.heading};
        text.insert(text.end(), page.lines.begin(), page.lines.end());
        pages.push_back(std::move(text));
    }
    return makeDemoPdf(pages);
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

std::vector<DemoMaterialPage> demoMaterialPages(const std::string& resourceId)
{
    // The Newton notes: one page per section of their outline, as the parse summary reads them.
    static const std::map<std::string, std::vector<DemoMaterialPage>> materials{
        {"res-newton-notes",
         {{"Newton's laws",
           1,
           {"Lecture notes, " + std::string(demo::mechanics.title) + " (" + demo::mechanics.code + ")", "",
            "Three laws describe how forces change the motion of a body."}},
          {"The first law",
           2,
           {"A body stays at rest or in uniform motion unless a net force acts on it.",
            "The tendency to keep moving as it is, is called inertia."}},
          {"Inertia in everyday life",
           3,
           {"Passengers lurch forward when a bus brakes suddenly.",
            "A tablecloth can be pulled from under the plates."}},
          {"The second law",
           2,
           {"The net force on a body equals its mass times its acceleration.",
            "A bigger force, or a smaller mass, gives a bigger acceleration."}},
          {"F = ma",
           3,
           {"A 2 kg trolley is pulled with a net force of 6 N.", "a = F / m = 6 / 2 = 3 m/s^2",
            "Practice: find the force needed to accelerate 5 kg at 2 m/s^2."}},
          {"The third law",
           2,
           {"To every action there is an equal and opposite reaction.",
            "The two forces act on different bodies, so they never cancel."}}}},
        {"res-past-paper-2024",
         {{"WAEC Physics 2024, Paper 2",
           1,
           {"Section A: answer all questions.", "",
            "1. State the principle of conservation of linear momentum.",
            "2. A car accelerates uniformly from rest to 20 m/s in 8 s. Find its acceleration."}}}},
    };
    const auto found = materials.find(resourceId);
    if (found != materials.end()) return found->second;
    return {{"Study material",
             1,
             {std::string(demo::physicsClass.title) + " handout", "",
              "This material was shared with the class."}}};
}

void installContentDemo(FakeService& service)
{
    installHierarchy(service);
    installOutline(service);
    installMaterials(service);
}

} // namespace qm::test
