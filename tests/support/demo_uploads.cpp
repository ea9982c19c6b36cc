// Demo data: study materials of the Physics SS2 space and a working upload of new ones.
//
// Every course node lists the same three materials (lecture notes, a past paper, a link) with
// their vetting counts, under the node's own title and question count; counts and the tree under
// a node answer alike. Files go up both ways:
// the resumable multipart upload (5 MiB parts to signed addresses on this same service, good
// for 15 minutes) and the single-shot fallback (one PUT to a signed address, then
// complete-upload). Uploaded files are kept in memory for the life of the service.
#include "demo_course_facts.h"
#include "demo_data.h"
#include "demo_time.h"
#include "fake_service.h"

#include "../app/core/resources/fake_multipart_storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <memory>
#include <utility>

namespace qm::test {

namespace {

constexpr qint64 kDemoPartBytes = 5 * 1024 * 1024;
constexpr qint64 kDemoUrlLifetimeMs = 15 * 60 * 1000;

QJsonObject demoResource(const QString& id, const QString& type, const QString& title, const QString& source,
                         int questions, int vetted)
{
    QJsonObject o{{"id", id},
                  {"spaceId", "space-phy-ss2"},
                  {"resourceType", type},
                  {"title", title},
                  {"questionCount", questions},
                  {"vettedQuestionCount", vetted},
                  {"createdAt", demo::isoAt(-46, 9, 30)}};
    if (!source.isEmpty()) o.insert("sourceType", source);
    if (type == QLatin1String("FILE")) {
        o.insert("mimeType", "application/pdf");
        o.insert("sizeBytes", 2'481'152);
        o.insert("uploadStatus", "READY");
    } else {
        o.insert("url", "https://example.org/physics/waves");
    }
    return o;
}

QJsonArray demoResources()
{
    return {demoResource("res-phy-notes-3", "FILE", "Week 3: Projectile motion (lecture notes)", "LECTURE",
                         24, 18),
            demoResource("res-phy-pp-2024", "FILE", "2024 mock examination, paper 2", "PAST_PAPER", 40, 40),
            demoResource("res-phy-link-waves", "LINK", "Interactive wave simulator", "OTHER", 0, 0)};
}

// The title and question count of a node of Physics SS2's courses, as the course facts hold them;
// Mechanics for a node the facts do not hold.
std::pair<QString, int> nodeNamed(const QString& nodeId)
{
    for (const demo::DemoCourseFacts& course : demo::physicsCourses()) {
        if (nodeId == QLatin1String(course.course.id))
            return {QString::fromUtf8(course.course.title), demo::corpusOf(course).questions};
        for (const demo::DemoTopicFacts& topic : course.topics) {
            if (nodeId == QLatin1String(topic.id))
                return {QString::fromUtf8(topic.title), demo::corpusOf(topic).questions};
            for (const demo::DemoSubtopicFacts& subtopic : topic.subtopics) {
                if (nodeId == QLatin1String(subtopic.id))
                    return {QString::fromUtf8(subtopic.title), demo::corpusOf(subtopic).questions};
                for (const demo::DemoPointFacts& point : subtopic.points)
                    if (nodeId == QLatin1String(point.id))
                        return {QString::fromUtf8(point.title), point.questions()};
            }
        }
    }
    const demo::DemoCourseFacts& mechanics = *demo::physicsCourse(QString::fromLatin1(demo::mechanics.id));
    return {QString::fromUtf8(demo::mechanics.title), demo::corpusOf(mechanics).questions};
}

} // namespace

void installUploadsDemo(FakeService& service)
{
    auto created = std::make_shared<std::atomic<int>>(0);
    // Read routes (a single resource is the question bank demo's).
    service.route("GET", "/api/v1/resources", [](const FakeRequest&) {
        const QJsonArray items = demoResources();
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", 0},
                                                   {"size", 100},
                                                   {"totalElements", items.size()},
                                                   {"totalPages", 1}});
    });
    service.json("GET", "/api/v1/resources/count", 200, std::string(R"({"count":3})"));
    service.route("GET", "/api/v1/resources/tree", [](const FakeRequest& r) {
        const QString nodeType = QString::fromStdString(r.queryValue("attachedNodeType"));
        const auto [title, questions] = nodeNamed(QString::fromStdString(r.queryValue("attachedNodeId")));
        return FakeResponse::json(
            200, QJsonObject{{"nodeType", nodeType.isEmpty() ? QStringLiteral("COURSE") : nodeType},
                              {"nodeId", QString::fromStdString(r.queryValue("attachedNodeId"))},
                              {"nodeTitle", title}, {"questionCount", questions},
                              {"resources", demoResources()}, {"children", QJsonArray{}}});
    });

    // The single-shot upload: create, PUT to the signed address, complete.
    const std::string base = service.baseUrl().toStdString();
    service.route("POST", "/api/v1/resources", [created, base](const FakeRequest& r) {
        const QJsonObject body = r.json.object();
        const QString id = QStringLiteral("res-new-%1").arg(++*created);
        QJsonObject resource =
            demoResource(id, body.value("resourceType")
                                 .toString(QStringLiteral("FILE")), body.value("title").toString(),
                                           body.value("sourceType").toString(), 0, 0);
        QJsonObject answer{{"resource", resource}};
        if (resource.value("resourceType") == QLatin1String("FILE")) {
            resource.insert("uploadStatus", "PENDING");
            answer.insert("resource", resource);
            answer.insert("uploadUrl",
                          QString(QString::fromStdString(base + "/demo-storage/single/") + id + "?sig=demo"));
        }
        return FakeResponse::json(200, answer);
    });
    service.route("PUT", "/demo-storage/single/:id", [](const FakeRequest& r) {
        if (r.queryValue("sig") != "demo") return FakeResponse::text(403, "AccessDenied");
        return FakeResponse::noContent();
    });
    // The resumable upload; the storage lives as long as the service's routes.
    auto storage = std::make_shared<FakeMultipartStorage>(service);
    storage->partSize = kDemoPartBytes;
    storage->urlLifetimeMs = kDemoUrlLifetimeMs;
    storage->wallClock = true;
    // Its routes point at it; the completion answer also holds it, so it lives as long as the
    // service's route table.
    service.route("POST", "/api/v1/resources/:id/complete-upload", [storage](const FakeRequest& r) {
        (void)storage;
        return FakeResponse::json(200, demoResource(QString::fromStdString(r.pathParam("id")), "FILE",
                                                    "Uploaded notes", "LECTURE", 0, 0));
    });
}

} // namespace qm::test
