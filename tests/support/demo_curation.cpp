// Demo data: the curation editor and the filing queue.
//
// The library course "Algebra foundations" ("cd-course-alg", ALG 101), the staff account's own
// course, has 4 modules of 3 subtopics of 3 points each. Curations:
//   - "cd-cur-overlap" holds the whole module Expressions with a subtopic and a point ticked inside
//     it (an overlap), two points of Equations, the subtopic Quadratic graphs and nothing of
//     Sequences; its drift has a subtopic added to the library and a point followed after a split;
//   - "cd-cur-one" holds one point (removing it asks first), "cd-cur-empty" holds nothing;
//   - "cd-cur-two" spans Algebra foundations and "Geometry essentials" ("cd-course-geo", GEO 110),
//     whose modules cannot be read (500).
// The staff account's own space ("space-demo-staff") has the same tree as its hierarchy and 12
// questions to file: 4 unfiled, 3 filed at a module only, 4 filed lower down, and one filed at a
// point since removed from the tree. Ticks, new nodes and filings change the demo state. Other
// curations, courses, spaces and questions go on to the routes installed before.
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_learning.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

namespace {

const char* const kCurDemoCourse = demo::algebraFoundations.id;
const char* const kCurDemoBrokenCourse = "cd-course-geo";
const char* const kCurDemoSpace = demo::staffSpace.id;
const char* const kCurDemoPrefix = "cd-";

struct CurDemoNode
{
    QString id;
    QString title;
    QString parentId; // the course, module or subtopic it lies in
    QString type;     // "MODULE", "SUBTOPIC", "KP"
    QString description;
};

struct CurDemoQuestion
{
    QString id;
    QString stem;
    QJsonArray places;
};

struct CurDemoState
{
    std::mutex mutex;
    std::vector<CurDemoNode> nodes; // in tree order under their parents
    std::map<QString, QJsonObject> curations;
    std::vector<CurDemoQuestion> questions;
    int next = 1;

    const CurDemoNode* node(const QString& id) const
    {
        for (const auto& n : nodes)
            if (n.id == id) return &n;
        return nullptr;
    }
    std::vector<const CurDemoNode*> children(const QString& parentId) const
    {
        std::vector<const CurDemoNode*> out;
        for (const auto& n : nodes)
            if (n.parentId == parentId) out.push_back(&n);
        return out;
    }
    // The curation node record of a library node: its type, title and where it lies.
    QJsonObject curationNode(const QString& type, const QString& id) const
    {
        QJsonObject record{{"nodeType", type}, {"nodeId", id}, {"createdAt", demo::isoAt(-8, 9)}};
        const CurDemoNode* n = node(id);
        record.insert("title", n ? n->title : id);
        if (n && type == QLatin1String("SUBTOPIC")) record.insert("moduleId", n->parentId);
        if (n && type == QLatin1String("KP")) {
            record.insert("subtopicId", n->parentId);
            if (const CurDemoNode* sub = node(n->parentId)) record.insert("moduleId", sub->parentId);
        }
        return record;
    }
};

const char* const kCurDemoModules[4] = {"Expressions", "Equations", "Quadratic functions", "Sequences"};
const char* const kCurDemoSubtopics[4][3] = {
    {"Like terms", "Expanding brackets", "Factorising"},
    {"Linear equations", "Simultaneous equations", "Equations with fractions"},
    {"Quadratic graphs", "Completing the square", "The quadratic formula"},
    {"Arithmetic sequences", "Geometric sequences", "Sigma notation"},
};
const char* const kCurDemoPoints[4][3][3] = {
    {{"Collecting like terms", "Simplifying with negatives", "Terms with powers"},
     {"Single brackets", "Double brackets", "Squaring a bracket"},
     {"Common factors", "Factorising quadratics", "Difference of two squares"}},
    {{"Solving ax + b = c", "Unknowns on both sides", "Equations with brackets"},
     {"Solving by elimination", "Solving by substitution", "Solving by graph"},
     {"Clearing the denominators", "Unknowns in the denominator", "Cross-multiplying"}},
    {{"Roots and intercepts", "The turning point", "The line of symmetry"},
     {"Writing in vertex form", "Reading the vertex", "Solving by completing the square"},
     {"Using the formula", "The discriminant", "Deriving the formula"}},
    {{"The nth term", "Summing an arithmetic series", "The common difference"},
     {"The common ratio", "The nth term of a geometric sequence", "The sum to infinity"},
     {"Reading sigma notation", "Writing a series in sigma notation", "Sums of standard series"}},
};

void curDemoSeedTree(CurDemoState& state)
{
    for (int m = 0; m < 4; ++m) {
        const QString moduleId = QStringLiteral("cd-m%1").arg(m + 1);
        state.nodes.push_back(
            {moduleId, QString::fromLatin1(kCurDemoModules[m]), kCurDemoCourse, "MODULE", {}});
        for (int s = 0; s < 3; ++s) {
            const QString subtopicId = QStringLiteral("cd-s%1%2").arg(m + 1).arg(s + 1);
            state.nodes.push_back(
                {subtopicId, QString::fromLatin1(kCurDemoSubtopics[m][s]), moduleId, "SUBTOPIC", {}});
            for (int k = 0; k < 3; ++k)
                state.nodes.push_back({QStringLiteral("cd-k%1%2%3").arg(m + 1).arg(s + 1).arg(k + 1),
                                                      QString::fromLatin1(kCurDemoPoints[m][s][k]),
                                                      subtopicId, "KP", {}});
        }
    }
    // Added to the library after the curations were made.
    state.nodes.push_back({"cd-s-inequalities", "Linear inequalities", "cd-m2", "SUBTOPIC", {}});
}

QJsonObject curDemoCourseRef(const char* id, const char* title, const char* code)
{
    return QJsonObject{{"courseId", id}, {"title", title}, {"code", code}};
}

void curDemoSeedCurations(CurDemoState& state)
{
    auto curation = [&](const char* id, const char* name, const QJsonArray& nodes) {
        QJsonObject c{
            {"curationId", id},
            {"name", name},
            {"libraryCourseId", kCurDemoCourse},
            {"libraryCourseTitle", demo::algebraFoundations.title},
            {"ownerSpaceId", kCurDemoSpace},
            {"visibility", "PRIVATE"},
            {"status", "ACTIVE"},
            {"nodes", nodes},
            {"createdAt", demo::isoAt(-17, 9)},
            {"updatedAt", demo::isoAt(-8, 9)},
            {"libraryCourses", QJsonArray{curDemoCourseRef(kCurDemoCourse, demo::algebraFoundations.title,
                                                           demo::algebraFoundations.code)}}};
        state.curations[QString::fromLatin1(id)] = c;
        return &state.curations[QString::fromLatin1(id)];
    };
    QJsonObject* overlap =
        curation("cd-cur-overlap", "SS2 algebra syllabus",
                 QJsonArray{state.curationNode("MODULE", "cd-m1"), state.curationNode("SUBTOPIC", "cd-s12"),
                            state.curationNode("KP", "cd-k111"), state.curationNode("KP", "cd-k211"),
                            state.curationNode("KP", "cd-k212"), state.curationNode("SUBTOPIC", "cd-s31"),
                            state.curationNode("KP", "cd-k311"), state.curationNode("KP", "cd-k322")});
    (*overlap)["visibility"] = "LISTED";
    (*overlap)["adoptedFromCurationId"] = "cur-phy-mech";
    curation("cd-cur-one", "Sequences taster", QJsonArray{state.curationNode("SUBTOPIC", "cd-s41")});
    curation("cd-cur-empty", "Whole-course revision", QJsonArray{});
    QJsonObject* two =
        curation("cd-cur-two", "Maths for engineers",
                 QJsonArray{state.curationNode("MODULE", "cd-m2"), state.curationNode("KP", "cd-k311")});
    (*two)["libraryCourses"] = QJsonArray{
        curDemoCourseRef(kCurDemoCourse, demo::algebraFoundations.title, demo::algebraFoundations.code),
        curDemoCourseRef(kCurDemoBrokenCourse, "Geometry essentials", "GEO 110")};
}

void curDemoSeedQuestions(CurDemoState& state)
{
    auto place = [&](const char* type, const char* id) {
        const CurDemoNode* n = state.node(QString::fromLatin1(id));
        return QJsonObject{
            {"nodeType", type}, {"nodeId", id}, {"title", n ? n->title : QString::fromLatin1(id)}};
    };
    auto add = [&](const char* id, const char* stem, QJsonArray places) {
        state.questions.push_back({QString::fromLatin1(id), QString::fromLatin1(stem), std::move(places)});
    };
    add("cd-q01", "Simplify $3x + 5y - x + 2y$.", {});
    add("cd-q02", "Solve $2(x - 3) = 10$ for $x$.", {});
    add("cd-q03", "Which of these is the nth term of 5, 8, 11, 14, ...?", {});
    add("cd-q04", "Factorise fully: $6x^2 - 9x$.", {});
    add("cd-q05", "Expand and simplify $(x + 4)(x - 2)$.", QJsonArray{place("MODULE", "cd-m1")});
    add("cd-q06", "Solve the simultaneous equations $x + y = 7$ and $x - y = 1$.",
        QJsonArray{place("MODULE", "cd-m2")});
    add("cd-q07", "Find the turning point of $y = x^2 - 6x + 5$.", QJsonArray{place("MODULE", "cd-m3")});
    add("cd-q08", "Write $x^2 + 8x + 3$ in the form $(x + a)^2 + b$.",
        QJsonArray{place("MODULE", "cd-m3"), place("SUBTOPIC", "cd-s32"),
                   place("KNOWLEDGE_POINT", "cd-k321")});
    add("cd-q09", "Collect like terms: $4a - 2b + 3a + 5b$.",
        QJsonArray{place("SUBTOPIC", "cd-s11"), place("KNOWLEDGE_POINT", "cd-k111")});
    add("cd-q10", "Solve $5x + 3 = 2x + 18$.", QJsonArray{place("KNOWLEDGE_POINT", "cd-k212")});
    add("cd-q11", "The first term of a geometric sequence is 3 and the ratio is 2. Find the fifth term.",
        QJsonArray{place("SUBTOPIC", "cd-s42")});
    add("cd-q12", "Use the factor theorem to show that $(x - 2)$ is a factor of $x^3 - 8$.",
        QJsonArray{place("MODULE", "cd-m1"), QJsonObject{{"nodeType", "KNOWLEDGE_POINT"},
                                                         {"nodeId", "cd-k-removed"},
                                                         {"title", "The factor theorem"}}});
}

bool curDemoMine(const std::string& id) { return id.rfind(kCurDemoPrefix, 0) == 0; }

QJsonObject curDemoPage(const QJsonArray& items, int size)
{
    return QJsonObject{{"items", items},
                       {"page", 0},
                       {"size", size},
                       {"totalElements", items.size()},
                       {"totalPages", items.isEmpty() ? 0 : 1}};
}

QJsonObject curDemoDetail(const CurDemoNode& n, int position)
{
    QJsonObject o{{"id", n.id},           {"spaceId", "library"}, {"title", n.title},
                  {"position", position}, {"questionCount", 0},   {"createdAt", demo::isoAt(-47, 8)},
                  {"outOfScope", false}};
    if (n.type == QLatin1String("MODULE")) o.insert("courseId", n.parentId);
    if (n.type == QLatin1String("SUBTOPIC")) o.insert("moduleId", n.parentId);
    if (n.type == QLatin1String("KP")) {
        o.insert("subtopicId", n.parentId);
        if (!n.description.isEmpty()) o.insert("description", n.description);
    }
    return o;
}

// Whether a filing place lies at or under `scopeId` in the tree.
bool curDemoUnder(const CurDemoState& state, const QString& nodeId, const QString& scopeId)
{
    QString at = nodeId;
    for (int guard = 0; guard < 4 && !at.isEmpty(); ++guard) {
        if (at == scopeId) return true;
        const CurDemoNode* n = state.node(at);
        if (!n) return false;
        at = n->parentId;
    }
    return false;
}

bool curDemoHas(const QJsonArray& places, const char* type)
{
    for (const QJsonValue& p : places)
        if (p.toObject().value("nodeType").toString() == QLatin1String(type)) return true;
    return false;
}

QJsonObject curDemoHierarchy(const CurDemoState& state)
{
    QJsonArray modules;
    for (const CurDemoNode* m : state.children(kCurDemoCourse)) {
        QJsonArray subtopics;
        for (const CurDemoNode* s : state.children(m->id)) {
            QJsonArray points;
            for (const CurDemoNode* k : state.children(s->id))
                points.append(QJsonObject{{"id", k->id}, {"title", k->title}});
            subtopics.append(QJsonObject{{"id", s->id}, {"title", s->title}, {"knowledgePoints", points}});
        }
        modules.append(QJsonObject{{"id", m->id}, {"title", m->title}, {"subtopics", subtopics}});
    }
    return QJsonObject{{"courses", QJsonArray{QJsonObject{{"id", kCurDemoCourse},
                                                          {"title", demo::algebraFoundations.title},
                                                          {"modules", modules}}}}};
}

void curDemoEditorRoutes(FakeService& service, const std::shared_ptr<CurDemoState>& state)
{
    service.extend("GET", "/api/v1/curations/:curationId", [state](const FakeRequest& request) {
        const std::string id = request.pathParam("curationId");
        if (!curDemoMine(id)) return FakeResponse::passToEarlier();
        std::lock_guard guard(state->mutex);
        const auto found = state->curations.find(QString::fromStdString(id));
        if (found == state->curations.end())
            return FakeResponse::error(404, "NOT_FOUND", "That curation does not exist.");
        return FakeResponse::json(200, found->second);
    });
    service.extend("GET", "/api/v1/curations/:curationId/drift", [state](const FakeRequest& request) {
        const std::string id = request.pathParam("curationId");
        if (!curDemoMine(id)) return FakeResponse::passToEarlier();
        std::lock_guard guard(state->mutex);
        QJsonArray items;
        if (id == "cd-cur-overlap") {
            items.append(QJsonObject{{"parentNodeType", "MODULE"},
                                     {"parentNodeId", "cd-m2"},
                                     {"childNodeType", "SUBTOPIC"},
                                     {"childNodeId", "cd-s-inequalities"},
                                     {"childTitle", state->node("cd-s-inequalities")->title},
                                     {"childCreatedAt", demo::isoAt(-6, 10)},
                                     {"kind", "ADDED"}});
            items.append(
                QJsonObject{{"parentNodeType", "SUBTOPIC"},
                            {"parentNodeId", "cd-s32"},
                            {"childNodeType", "KP"},
                            {"childNodeId", "cd-k322"},
                            {"childTitle", state->node("cd-k322")->title},
                            {"kind", "FOLLOWED"},
                            {"note", "Split from \"Vertex form\" when the library was reorganised."}});
        }
        return FakeResponse::json(200, QJsonObject{{"resolvedAsOf", demo::isoAt(-17, 9)}, {"items", items}});
    });
    const auto editNodes = [state](const FakeRequest& request, bool add) {
        const std::string id = request.pathParam("curationId");
        if (!curDemoMine(id)) return FakeResponse::passToEarlier();
        std::lock_guard guard(state->mutex);
        const auto found = state->curations.find(QString::fromStdString(id));
        if (found == state->curations.end())
            return FakeResponse::error(404, "NOT_FOUND", "That curation does not exist.");
        QJsonArray nodes = found->second.value("nodes").toArray();
        for (const auto& refValue : request.json.object().value("nodes").toArray()) {
            const QJsonObject ref = refValue.toObject();
            const QString type = ref.value("nodeType").toString();
            const QString nodeId = ref.value("nodeId").toString();
            qsizetype at = -1;
            for (qsizetype i = 0; i < nodes.size(); ++i) {
                const QJsonObject held = nodes.at(i).toObject();
                if (held.value("nodeId").toString() == nodeId && held.value("nodeType").toString() == type)
                    at = i;
            }
            if (add && at < 0)
                nodes.append(state->curationNode(type, nodeId));
            else if (!add && at >= 0)
                nodes.removeAt(at);
        }
        found->second["nodes"] = nodes;
        found->second["updatedAt"] = demo::isoNow();
        return FakeResponse::json(200, found->second);
    };
    service.extend("POST", "/api/v1/curations/:curationId/nodes",
                   [editNodes](const FakeRequest& request) { return editNodes(request, true); });
    service.extend("DELETE", "/api/v1/curations/:curationId/nodes",
                   [editNodes](const FakeRequest& request) { return editNodes(request, false); });
    service.extend("POST", "/api/v1/curations/:curationId/nodes/create", [state](const FakeRequest& request) {
        const std::string id = request.pathParam("curationId");
        if (!curDemoMine(id)) return FakeResponse::passToEarlier();
        const QJsonObject body = request.json.object();
        const QString title = body.value("title").toString().trimmed();
        if (title.isEmpty())
            return FakeResponse::error(400, "VALIDATION_FAILED", "A new node needs a title.");
        std::lock_guard guard(state->mutex);
        const auto found = state->curations.find(QString::fromStdString(id));
        if (found == state->curations.end())
            return FakeResponse::error(404, "NOT_FOUND", "That curation does not exist.");
        const QString type = body.value("nodeType").toString();
        const QString parent = body.value("parentId").toString();
        if (type != QLatin1String("MODULE") && !state->node(parent))
            return FakeResponse::error(404, "NOT_FOUND", "The parent of the new node does not exist.");
        const QString made = QStringLiteral("cd-new-%1").arg(state->next++);
        state->nodes.push_back({made, title, parent, type, body.value("description").toString()});
        QJsonArray nodes = found->second.value("nodes").toArray();
        nodes.append(state->curationNode(type, made));
        found->second["nodes"] = nodes;
        return FakeResponse::json(201, found->second);
    });
    struct Level
    {
        const char* path;
        const char* parentKey;
    };
    for (const Level& level : {Level{"/api/v1/modules", "courseId"}, Level{"/api/v1/subtopics", "moduleId"},
                               Level{"/api/v1/knowledge-points", "subtopicId"}}) {
        service.extend("GET", level.path, [state, level](const FakeRequest& request) {
            const std::string parent = request.queryValue(level.parentKey);
            if (!curDemoMine(parent)) return FakeResponse::passToEarlier();
            if (parent == kCurDemoBrokenCourse)
                return FakeResponse::error(500, "INTERNAL_ERROR",
                                           "The geometry course could not be read just now.");
            std::lock_guard guard(state->mutex);
            QJsonArray items;
            int position = 0;
            for (const CurDemoNode* n : state->children(QString::fromStdString(parent)))
                items.append(curDemoDetail(*n, position++));
            return FakeResponse::json(200, curDemoPage(items, 100));
        });
    }
}

void curDemoQueueRoutes(FakeService& service, const std::shared_ptr<CurDemoState>& state)
{
    service.extend("GET", "/api/v1/courses/hierarchy", [state](const FakeRequest& request) {
        if (request.queryValue("spaceId") != kCurDemoSpace) return FakeResponse::passToEarlier();
        std::lock_guard guard(state->mutex);
        return FakeResponse::json(200, curDemoHierarchy(*state));
    });
    service.extend("GET", "/api/v1/questions/curation-queue", [state](const FakeRequest& request) {
        if (request.queryValue("spaceId") != kCurDemoSpace) return FakeResponse::passToEarlier();
        const std::string filter = request.queryValue("filter");
        const QString moduleId = QString::fromStdString(request.queryValue("moduleId"));
        const QString subtopicId = QString::fromStdString(request.queryValue("subtopicId"));
        std::lock_guard guard(state->mutex);
        QJsonArray items;
        for (const auto& q : state->questions) {
            const QJsonArray& places = q.places;
            if (filter == "UNFILED" && !places.isEmpty()) continue;
            if (filter == "NO_MODULE" && curDemoHas(places, "MODULE")) continue;
            if (filter == "NO_SUBTOPIC" && curDemoHas(places, "SUBTOPIC")) continue;
            if (filter == "NO_KP" && curDemoHas(places, "KNOWLEDGE_POINT")) continue;
            const QString scopeId = !subtopicId.isEmpty() ? subtopicId : moduleId;
            if (!scopeId.isEmpty()) {
                bool under = false;
                for (const QJsonValue& p : places)
                    under = under || curDemoUnder(*state, p.toObject().value("nodeId").toString(), scopeId);
                if (!under) continue;
            }
            items.append(QJsonObject{
                {"id", q.id}, {"stem", q.stem}, {"questionType", "MCQ"}, {"attachments", places}});
        }
        return FakeResponse::json(200, curDemoPage(items, 50));
    });
    service.extend(
        "PUT", "/api/v1/questions/:questionId/categorisation", [state](const FakeRequest& request) {
            const std::string id = request.pathParam("questionId");
            if (!curDemoMine(id)) return FakeResponse::passToEarlier();
            std::lock_guard guard(state->mutex);
            for (auto& q : state->questions) {
                if (q.id != QString::fromStdString(id)) continue;
                QJsonArray kept;
                for (const QJsonValue& value : request.json.object().value("attachments").toArray()) {
                    const QJsonObject place = value.toObject();
                    const QString nodeId = place.value("nodeId").toString();
                    if (nodeId.isEmpty()) continue;
                    QString title = nodeId;
                    if (const CurDemoNode* n = state->node(nodeId)) title = n->title;
                    for (const QJsonValue& before : q.places)
                        if (before.toObject().value("nodeId").toString() == nodeId)
                            title = before.toObject().value("title").toString(title);
                    kept.append(QJsonObject{
                        {"nodeType", place.value("nodeType")}, {"nodeId", nodeId}, {"title", title}});
                }
                q.places = kept;
                return FakeResponse::json(200, QJsonObject{{"questionId", q.id}, {"attachments", kept}});
            }
            return FakeResponse::error(404, "NOT_FOUND", "No such question.");
        });
}

} // namespace

void installCurationScreensDemo(FakeService& service)
{
    auto state = std::make_shared<CurDemoState>();
    curDemoSeedTree(*state);
    curDemoSeedCurations(*state);
    curDemoSeedQuestions(*state);
    curDemoEditorRoutes(service, state);
    curDemoQueueRoutes(service, state);
}

} // namespace qm::test
