// My Space demo: each account's own course hierarchy in its personal space. The student's
// (and that of any other "space-demo-*" personal space): Agricultural science, a library course
// with three modules, the subtopics of Crop production and the knowledge points of Soil; Essay
// writing with less under it, and Statistics, just added, with nothing yet (none of them a course
// of the classes she studies in). The tutor's: Calculus, with its modules and the subtopics of
// Limits and continuity, and Lesson planning, just added. The staff account's: the Library's
// Algebra foundations, whose outline and filing queue are the curation demo's (demo_curation.cpp).
// Each node has its own resource count, and the resource tree of every node of the student's
// lists materials in all states: ready PDFs with vetting in each band (100 %, 50 %, 49 %), a scan
// without questions yet, a slide deck whose reading copy is being prepared, a document whose
// reading copy failed, links and notes (an upload still under way is the upload sheet's, not a
// settled list's). The Library's Organic chemistry, in no account's space, has the outline its
// editors change and the submissions made to it. Requests for any other space or node go on to
// the routes installed before.
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_learning.h"
#include "demo_org_facts.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

namespace {

const char* const kMySpacePrefix = "space-demo-";
const char* const kMyNodePrefix = "ms-";

struct MsNode
{
    const char* id;
    const char* title;
    const char* description; // "" for none
    int questions;
    std::vector<MsNode> children;
};

struct MsCourse
{
    const char* id;
    const char* title;
    const char* code;
    const char* description;
    bool library;
    std::vector<MsNode> modules;
    // The personal space that holds it.
    const char* spaceId = demo::studentSpace.id;
};

// The Library's Organic chemistry, whose outline its editors change (Chemistry SS2's Organic
// chemistry, CHM 110, follows it): held in the Library's space, no account's own.
const char* const kLibraryChemistrySpace = "lib-space-chem";

const std::vector<MsCourse>& msCourses()
{
    static const std::vector<MsCourse> courses{
        {"ms-course-agric",
         "Agricultural science",
         "AGR 201",
         "Soils, crops and farm animals, from preparing the land to selling the harvest.",
         true,
         {{"ms-mod-crops",
           "Crop production",
           "",
           48,
           {{"ms-sub-soil",
             "Soil",
             "",
             22,
             {{"ms-kp-soil-types", "Soil types", "Sand, silt and clay, and how each holds water.", 9, {}},
              {"ms-kp-fertility", "Soil fertility", "", 8, {}},
              {"ms-kp-erosion", "Soil erosion", "Wind, water and how to slow them.", 5, {}}}},
            {"ms-sub-planting",
             "Planting",
             "",
             18,
             {{"ms-kp-spacing", "Spacing and seed rates", "", 18, {}}}},
            {"ms-sub-pests", "Pests and diseases", "", 8, {}}}},
          {"ms-mod-animals",
           "Animal production",
           "",
           12,
           {{"ms-sub-poultry", "Poultry", "", 12, {}}, {"ms-sub-cattle", "Cattle", "", 0, {}}}},
          {"ms-mod-machinery", "Farm machinery", "", 0, {}}}},
        {"ms-course-chem",
         "Organic chemistry",
         "CHM-L210",
         "Carbon compounds, their structure, naming and reactions, from alkanes to polymers.",
         true,
         {{"ms-mod-hydro",
           "Hydrocarbons",
           "",
           48,
           {{"ms-sub-alkanes",
             "Alkanes",
             "",
             22,
             {{"ms-kp-naming",
               "Naming alkanes",
               "IUPAC names from the longest chain and its branches.",
               9,
               {}},
              {"ms-kp-isomers", "Structural isomers", "", 8, {}},
              {"ms-kp-combustion", "Combustion of alkanes", "Complete and incomplete burning.", 5, {}}}},
            {"ms-sub-alkenes", "Alkenes", "", 18, {{"ms-kp-addition", "Addition reactions", "", 18, {}}}},
            {"ms-sub-aromatic", "Aromatic compounds", "", 8, {}}}},
          {"ms-mod-functional",
           "Functional groups",
           "",
           12,
           {{"ms-sub-alcohols", "Alcohols", "", 12, {}}, {"ms-sub-acids", "Carboxylic acids", "", 0, {}}}},
          {"ms-mod-polymers", "Polymers", "", 0, {}}},
         kLibraryChemistrySpace},
        {"ms-course-essay",
         "Essay writing",
         "ENG 105",
         "Planning, drafting and revising argumentative essays.",
         false,
         {{"ms-mod-argument", "Building an argument", "", 6, {}}}},
        // A course just added: nothing under it yet.
        {demo::statistics.id, demo::statistics.title, demo::statistics.code, "", false, {}},
        // The tutor's own.
        {"ms-course-calculus",
         "Calculus",
         "MTH 240",
         "Limits, derivatives and integrals, ahead of the further mathematics classes.",
         false,
         {{"ms-mod-limits",
           "Limits and continuity",
           "",
           14,
           {{"ms-sub-limit-rules", "Limit rules", "", 8, {}},
            {"ms-sub-continuity", "Continuity", "", 6, {}}}},
          {"ms-mod-derivatives", "Differentiation", "", 9, {}},
          {"ms-mod-integrals", "Integration", "", 0, {}}},
         demo::tutorSpace.id},
        {"ms-course-lessons", "Lesson planning", "EDU 110", "", false, {}, demo::tutorSpace.id},
    };
    return courses;
}

// The course whose hierarchy holds the node of this id (the course itself or a node at any
// depth below it), or null.
const MsCourse* msCourseHolding(const std::string& id)
{
    for (const MsCourse& course : msCourses()) {
        if (id == course.id) return &course;
        for (const MsNode& module : course.modules) {
            if (id == module.id) return &course;
            for (const MsNode& subtopic : module.children) {
                if (id == subtopic.id) return &course;
                for (const MsNode& point : subtopic.children)
                    if (id == point.id) return &course;
            }
        }
    }
    return nullptr;
}

bool isMine(const std::string& id) { return id.rfind(kMyNodePrefix, 0) == 0; }

QJsonObject msPage(const QJsonArray& items)
{
    return QJsonObject{{"items", items},
                       {"page", 0},
                       {"size", 100},
                       {"totalElements", items.size()},
                       {"totalPages", items.isEmpty() ? 0 : 1}};
}

int msQuestions(const MsCourse& course)
{
    int sum = 0;
    for (const MsNode& module : course.modules)
        sum += module.questions;
    return sum;
}

QJsonObject msCourseDetail(const MsCourse& course, const std::string& spaceId)
{
    QJsonObject o{{"id", course.id},
                  {"spaceId", QString::fromStdString(spaceId)},
                  {"title", course.title},
                  {"code", course.code},
                  {"questionCount", msQuestions(course)},
                  {"createdAt", demo::isoAt(-108, 8)},
                  {"library", course.library}};
    if (*course.description) o.insert("description", course.description);
    return o;
}

// The children of a node of the given id, at any depth below the courses.
const std::vector<MsNode>* msChildrenOf(const std::string& id)
{
    for (const MsCourse& course : msCourses()) {
        if (id == course.id) return &course.modules;
        for (const MsNode& module : course.modules) {
            if (id == module.id) return &module.children;
            for (const MsNode& subtopic : module.children)
                if (id == subtopic.id) return &subtopic.children;
        }
    }
    return nullptr;
}

QJsonArray msLevel(const std::string& parentId, const char* parentKey)
{
    QJsonArray items;
    const std::vector<MsNode>* children = msChildrenOf(parentId);
    if (!children) return items;
    const MsCourse* course = msCourseHolding(parentId);
    int position = 0;
    for (const MsNode& node : *children) {
        QJsonObject o{{"id", node.id},
                      {"spaceId", course->spaceId},
                      {parentKey, QString::fromStdString(parentId)},
                      {"title", node.title},
                      {"position", position++},
                      {"questionCount", node.questions},
                      {"createdAt", demo::isoAt(-108, 8, 10)},
                      {"outOfScope", false}};
        if (*node.description) o.insert("description", node.description);
        items.append(o);
    }
    return items;
}

// ---- materials ----

QJsonObject msFile(const char* id, const char* title, const char* mime, qint64 size, const char* upload,
                   const char* copy, int questions, int vetted)
{
    return QJsonObject{{"id", id},
                       {"spaceId", "space-demo-student"},
                       {"resourceType", "FILE"},
                       {"title", title},
                       {"sourceType", "LECTURE"},
                       {"mimeType", mime},
                       {"sizeBytes", size},
                       {"uploadStatus", upload},
                       {"readingCopy", copy},
                       {"questionCount", questions},
                       {"vettedQuestionCount", vetted},
                       {"createdAt", demo::isoAt(-75, 10)}};
}

QJsonObject msOther(const char* id, const char* type, const char* title)
{
    QJsonObject o{{"id", id},
                  {"spaceId", "space-demo-student"},
                  {"resourceType", type},
                  {"title", title},
                  {"sourceType", "OTHER"},
                  {"questionCount", 0},
                  {"vettedQuestionCount", 0},
                  {"createdAt", demo::isoAt(-73, 10)}};
    if (QLatin1String(type) == QLatin1String("LINK"))
        o.insert("url", "https://example.org/agriculture/soils");
    else
        o.insert("body", "Remember: clay holds water, sand lets it drain.");
    return o;
}

// The materials attached to each node itself.
QJsonArray msMaterialsOf(const std::string& id)
{
    static const std::map<std::string, QJsonArray> materials{
        {"ms-course-agric",
         {msFile("ms-res-syllabus", "Course syllabus", "application/pdf", 412'000, "READY", "READY", 40, 40),
          msOther("ms-res-soil-map", "LINK", "Soil map viewer")}},
        {"ms-mod-crops",
         {msFile("ms-res-crops-notes", "Crop production lecture notes", "application/pdf; charset=binary",
                 2'481'152, "READY", "NONE", 100, 49),
          msFile("ms-res-crops-slides", "Crop production slides",
                 "application/vnd.openxmlformats-officedocument.presentationml.presentation", 5'873'664,
                 "READY", "PREPARING", 0, 0),
          msFile("ms-res-crops-handout", "Worked examples handout", "application/msword", 96'256, "READY",
                 "FAILED", 12, 3)}},
        {"ms-sub-soil",
         {msOther("ms-res-soil-note", "NOTE", "Clay or sand?"),
          msFile("ms-res-soil-scan", "Scanned past questions", "application/pdf", 1'204'000, "READY", "READY",
                 0, 0)}},
        {"ms-mod-animals",
         {msFile("ms-res-animals-paper", "2025 mock paper, animal production", "application/pdf", 822'000,
                 "READY", "READY", 2, 1)}},
        {"ms-course-essay",
         {msFile("ms-res-essay-guide", "Essay planning guide", "application/pdf", 318'000, "READY", "READY",
                 6, 6)}},
    };
    const auto found = materials.find(id);
    return found == materials.end() ? QJsonArray{} : found->second;
}

QJsonObject msTreeOf(const char* type, const char* id, const char* title, const char* description,
                     int questions, const std::vector<MsNode>& children, int depth)
{
    static const char* const levels[] = {"COURSE", "MODULE", "SUBTOPIC", "KNOWLEDGE_POINT"};
    QJsonArray nodes;
    for (const MsNode& child : children)
        nodes.append(msTreeOf(levels[depth + 1 > 3 ? 3 : depth + 1], child.id, child.title, child.description,
                              child.questions, child.children, depth + 1));
    QJsonObject o{{"nodeType", type},
                  {"nodeId", id},
                  {"nodeTitle", title},
                  {"questionCount", questions},
                  {"resources", msMaterialsOf(id)},
                  {"children", nodes}};
    if (*description) o.insert("nodeDescription", description);
    return o;
}

std::optional<QJsonObject> msTree(const std::string& id)
{
    for (const MsCourse& course : msCourses()) {
        if (id == course.id)
            return msTreeOf("COURSE", course.id, course.title, course.description, msQuestions(course),
                            course.modules, 0);
        for (const MsNode& module : course.modules) {
            if (id == module.id)
                return msTreeOf("MODULE", module.id, module.title, module.description, module.questions,
                                module.children, 1);
            for (const MsNode& subtopic : module.children) {
                if (id == subtopic.id)
                    return msTreeOf("SUBTOPIC", subtopic.id, subtopic.title, subtopic.description,
                                    subtopic.questions, subtopic.children, 2);
                for (const MsNode& point : subtopic.children)
                    if (id == point.id)
                        return msTreeOf("KNOWLEDGE_POINT", point.id, point.title, point.description,
                                        point.questions, {}, 3);
            }
        }
    }
    return std::nullopt;
}

int msCountUnder(const QJsonObject& tree)
{
    int count = tree.value("resources").toArray().size();
    for (const auto child : tree.value("children").toArray())
        count += msCountUnder(child.toObject());
    return count;
}

// ---- the library outline of Organic chemistry, changed by its editor ----

struct OutlineEntry
{
    QString type; // "MODULE", "SUBTOPIC", "KP"
    QString id;
    QString title;
    int questions = 0;
    std::vector<OutlineEntry> children;
};

struct OutlineState
{
    std::mutex mutex;
    std::vector<OutlineEntry> topics;
    int next = 1;
};

std::shared_ptr<OutlineState> msOutlineState()
{
    auto state = std::make_shared<OutlineState>();
    for (const MsNode& module : msCourseHolding("ms-course-chem")->modules) {
        OutlineEntry topic{"MODULE", module.id, module.title, module.questions, {}};
        for (const MsNode& subtopic : module.children) {
            OutlineEntry sub{"SUBTOPIC", subtopic.id, subtopic.title, subtopic.questions, {}};
            for (const MsNode& point : subtopic.children)
                sub.children.push_back({"KP", point.id, point.title, point.questions, {}});
            topic.children.push_back(sub);
        }
        state->topics.push_back(topic);
    }
    return state;
}

QJsonObject outlineJsonOf(const OutlineEntry& entry)
{
    QJsonArray children;
    for (const OutlineEntry& child : entry.children)
        children.append(outlineJsonOf(child));
    return QJsonObject{{"type", entry.type},
                       {"id", entry.id},
                       {"title", entry.title},
                       {"questionCount", entry.questions},
                       {"children", children}};
}

QJsonObject outlineAnswer(const OutlineState& state)
{
    QJsonArray topics;
    for (const OutlineEntry& topic : state.topics)
        topics.append(outlineJsonOf(topic));
    return QJsonObject{{"courseId", "ms-course-chem"},
                       {"title", "Organic chemistry"},
                       {"canEdit", true},
                       {"topics", topics},
                       {"importsWaiting", 2}};
}

// The list holding the entry of `id` and the entry itself, or nulls.
std::pair<std::vector<OutlineEntry>*, OutlineEntry*> outlineFind(std::vector<OutlineEntry>& list,
                                                                 const QString& id)
{
    for (OutlineEntry& entry : list) {
        if (entry.id == id) return {&list, &entry};
        auto inner = outlineFind(entry.children, id);
        if (inner.second) return inner;
    }
    return {nullptr, nullptr};
}

std::optional<OutlineEntry> outlineTake(std::vector<OutlineEntry>& topics, const QString& id)
{
    auto [list, entry] = outlineFind(topics, id);
    if (!entry) return std::nullopt;
    OutlineEntry taken = *entry;
    list->erase(list->begin() + (entry - list->data()));
    return taken;
}

int outlineQuestions(const OutlineEntry& entry)
{
    int sum = entry.questions;
    for (const OutlineEntry& child : entry.children)
        sum += outlineQuestions(child);
    return sum;
}

void installOutlineEditsDemo(FakeService& service)
{
    auto state = msOutlineState();
    const std::string base = "/api/v1/library-courses/:courseId/outline";
    auto mine = [](const FakeRequest& r) { return r.pathParam("courseId") == "ms-course-chem"; };
    service.extend("GET", base, [state, mine](const FakeRequest& r) {
        if (!mine(r)) return FakeResponse::passToEarlier();
        std::lock_guard lock(state->mutex);
        return FakeResponse::json(200, outlineAnswer(*state));
    });
    service.route("POST", base + "/nodes", [state, mine](const FakeRequest& r) {
        if (!mine(r)) return FakeResponse::passToEarlier();
        const QJsonObject body = r.json.object();
        const QString parentType = body.value("parentType").toString();
        const QString title = body.value("title").toString();
        if (title.isEmpty()) return FakeResponse::error(400, "TITLE_REQUIRED", "Give it a title.");
        std::lock_guard lock(state->mutex);
        OutlineEntry entry{parentType == "COURSE"   ? "MODULE"
                           : parentType == "MODULE" ? "SUBTOPIC"
                                                    : "KP",
                           QStringLiteral("ms-new-%1").arg(state->next++), title, 0, {}};
        if (parentType == "COURSE") {
            state->topics.push_back(entry);
        } else {
            auto [list, parent] = outlineFind(state->topics, body.value("parentId").toString());
            if (!parent) return FakeResponse::error(404, "OUTLINE_NODE_NOT_FOUND", "That entry is gone.");
            parent->children.push_back(entry);
        }
        return FakeResponse::json(200, outlineAnswer(*state));
    });
    service.route("PATCH", base + "/nodes/:type/:nodeId", [state, mine](const FakeRequest& r) {
        if (!mine(r)) return FakeResponse::passToEarlier();
        std::lock_guard lock(state->mutex);
        auto [list, entry] = outlineFind(state->topics, QString::fromStdString(r.pathParam("nodeId")));
        if (!entry) return FakeResponse::error(404, "OUTLINE_NODE_NOT_FOUND", "That entry is gone.");
        entry->title = r.json.object().value("title").toString();
        return FakeResponse::json(200, outlineAnswer(*state));
    });
    service.route("POST", base + "/nodes/:type/:nodeId/move", [state, mine](const FakeRequest& r) {
        if (!mine(r)) return FakeResponse::passToEarlier();
        std::lock_guard lock(state->mutex);
        const QString to = r.json.object().value("toId").toString();
        if (!outlineFind(state->topics, to).second)
            return FakeResponse::error(404, "OUTLINE_NODE_NOT_FOUND", "That entry is gone.");
        std::optional<OutlineEntry> moving =
            outlineTake(state->topics, QString::fromStdString(r.pathParam("nodeId")));
        if (!moving) return FakeResponse::error(404, "OUTLINE_NODE_NOT_FOUND", "That entry is gone.");
        outlineFind(state->topics, to).second->children.push_back(*moving);
        return FakeResponse::json(200, outlineAnswer(*state));
    });
    service.route("PUT", base + "/order", [state, mine](const FakeRequest& r) {
        if (!mine(r)) return FakeResponse::passToEarlier();
        std::lock_guard lock(state->mutex);
        const QJsonObject body = r.json.object();
        std::vector<OutlineEntry>* list = &state->topics;
        if (body.value("parentType").toString() != "COURSE") {
            OutlineEntry* parent = outlineFind(state->topics, body.value("parentId").toString()).second;
            if (!parent) return FakeResponse::error(404, "OUTLINE_NODE_NOT_FOUND", "That entry is gone.");
            list = &parent->children;
        }
        std::vector<OutlineEntry> ordered;
        for (const auto id : body.value("childIds").toArray())
            for (const OutlineEntry& entry : *list)
                if (entry.id == id.toString()) ordered.push_back(entry);
        if (ordered.size() != list->size())
            return FakeResponse::error(409, "OUTLINE_CHANGED",
                                       "The outline changed meanwhile. Reload it and try again.");
        *list = ordered;
        return FakeResponse::json(200, outlineAnswer(*state));
    });
    service.route("GET", base + "/nodes/:type/:nodeId/removal", [state, mine](const FakeRequest& r) {
        if (!mine(r)) return FakeResponse::passToEarlier();
        std::lock_guard lock(state->mutex);
        const OutlineEntry* entry =
            outlineFind(state->topics, QString::fromStdString(r.pathParam("nodeId"))).second;
        if (!entry) return FakeResponse::error(404, "OUTLINE_NODE_NOT_FOUND", "That entry is gone.");
        const int questions = outlineQuestions(*entry);
        QJsonObject answer{{"questionCount", questions},
                           {"otherUses", questions > 0 ? 1 : 0},
                           {"coursesUsing", questions > 0 ? QJsonArray{"CHM 210 - Pharmacy"} : QJsonArray{}},
                           {"needsDestination", questions > 0}};
        return FakeResponse::json(200, answer);
    });
    service.route("DELETE", base + "/nodes/:type/:nodeId", [state, mine](const FakeRequest& r) {
        if (!mine(r)) return FakeResponse::passToEarlier();
        std::lock_guard lock(state->mutex);
        std::optional<OutlineEntry> gone =
            outlineTake(state->topics, QString::fromStdString(r.pathParam("nodeId")));
        if (!gone) return FakeResponse::error(404, "OUTLINE_NODE_NOT_FOUND", "That entry is gone.");
        const QString into = QString::fromStdString(r.queryValue("into"));
        if (OutlineEntry* target = into.isEmpty() ? nullptr : outlineFind(state->topics, into).second)
            target->questions += outlineQuestions(*gone);
        return FakeResponse::json(200, outlineAnswer(*state));
    });
    service.extend("GET", "/api/v1/outline-submissions", [](const FakeRequest& r) {
        if (r.queryValue("libraryCourseId") != "ms-course-chem") return FakeResponse::passToEarlier();
        struct Sent
        {
            const char* id;
            const char* label;
            const char* status;
            bool curationPending;
            const char* space;
            const char* by;
            QString at;
        };
        const Sent sent[] = {
            {"ms-sub-ready", demo::pharmacyOutlineLabel, "READY", false, "Pharmacy year 2", "Ife Adeyemi",
             demo::isoAt(-2, 9)},
            {"ms-sub-aligning", demo::generalChemistryOutlineLabel, "ALIGNING", false, "",
             demo::staffAccount.name, demo::isoHoursFromNow(-4)},
            {"ms-sub-waiting", "Organic chemistry, WAEC 2026", "APPLIED", true, "Chemistry SS2",
             demo::staffAccount.name, demo::isoAt(-16, 14)},
            {"ms-sub-applied", "Organic chemistry, NECO 2025", "APPLIED", false, "", "Ada Eze",
             demo::isoAt(-59, 10)},
            {"ms-sub-old", "Organic chemistry (first draft)", "SUPERSEDED", false, "", "Ada Eze",
             demo::isoAt(-108, 10)},
            {"ms-sub-withdrawn", "Organic chemistry for nurses", "WITHDRAWN", false, "", "Ife Adeyemi",
             demo::isoAt(-129, 10)},
            {"ms-sub-failed", "Organic chemistry (scanned copy)", "FAILED", false, "",
             demo::staffAccount.name, demo::isoAt(-141, 10)},
        };
        QJsonArray items;
        for (const Sent& s : sent) {
            QJsonObject o{{"submissionId", s.id},
                          {"libraryCourseId", "ms-course-chem"},
                          {"libraryCourseTitle", "Organic chemistry"},
                          {"status", s.status},
                          {"curationPending", s.curationPending},
                          {"submittedByName", s.by},
                          {"createdAt", s.at}};
            if (*s.label) o.insert("label", s.label);
            if (*s.space) o.insert("forSpaceId", "space-chm-ss2"), o.insert("forSpaceName", s.space);
            items.append(o);
        }
        return FakeResponse::json(200, msPage(items));
    });
    service.extend("GET", "/api/v1/library-courses/:courseId/outline-targets", [mine](const FakeRequest& r) {
        if (!mine(r)) return FakeResponse::passToEarlier();
        const QString q = QString::fromStdString(r.queryValue("q")).toLower();
        QJsonArray items;
        const char* const classes[] = {"Pharmacy year 2", "Chemistry SS2",  "Chemistry SS3",
                                       "Medicine year 1", "Nursing year 1", "Biochemistry 200 Level",
                                       "Dentistry year 1"};
        int n = 0;
        for (const char* klass : classes) {
            // A senior secondary class is a secondary school's; the others the universities'.
            const bool secondary = QString::fromLatin1(klass).contains(QLatin1String(" SS"));
            QJsonObject o{{"spaceId", QStringLiteral("space-target-%1").arg(++n)}, {"className", klass},
                           {"institutionName", secondary ? demo::kingsCollege.name
                                               : n % 2   ? demo::northgateCollege.name
                                                         : "Zezo University"}};
            o.insert("courseName", n % 2 ? "Organic chemistry" : "Organic chemistry I");
            if (q.isEmpty() || QString::fromLatin1(klass).toLower().contains(q)) items.append(o);
        }
        return FakeResponse::json(200, msPage(items));
    });
    service.extend("GET", "/api/v1/library-courses/:courseId/uncited", [mine](const FakeRequest& r) {
        if (!mine(r)) return FakeResponse::passToEarlier();
        QJsonArray items{QJsonObject{{"nodeType", "SUBTOPIC"},
                                     {"nodeId", "ms-sub-aromatic"},
                                     {"title", "Aromatic compounds"},
                                     {"path", "Organic chemistry / Hydrocarbons"},
                                     {"questionCount", 8},
                                     {"outlineCount", 0}},
                         QJsonObject{{"nodeType", "SUBTOPIC"},
                                     {"nodeId", "ms-sub-acids"},
                                     {"title", "Carboxylic acids"},
                                     {"path", "Organic chemistry / Functional groups"},
                                     {"questionCount", 1},
                                     {"outlineCount", 2}},
                         QJsonObject{{"nodeType", "MODULE"},
                                     {"nodeId", "ms-mod-polymers"},
                                     {"title", "Polymers"},
                                     {"path", "Organic chemistry"},
                                     {"questionCount", 0}}};
        return FakeResponse::json(200, msPage(items));
    });
    service.route("POST", "/api/v1/library-courses/:courseId/merges", [mine](const FakeRequest& r) {
        if (!mine(r)) return FakeResponse::passToEarlier();
        const QJsonObject body = r.json.object();
        return FakeResponse::json(200, QJsonObject{{"into", QJsonObject{{"nodeType", body.value("nodeType")},
                                                                        {"nodeId", body.value("intoId")},
                                                                        {"title", "Alkenes"}}},
                                                   {"questionsMoved", 8},
                                                   {"outlinesKept", QJsonArray{"CHM 210 - Pharmacy"}}});
    });
    auto made = std::make_shared<std::atomic<int>>(0);
    service.route("POST", "/api/v1/outline-submissions", [made](const FakeRequest& r) {
        const QJsonObject body = r.json.object();
        if (body.value("libraryCourseId").toString() != QLatin1String("ms-course-chem"))
            return FakeResponse::passToEarlier();
        return FakeResponse::json(201, QJsonObject{{"submissionId", QStringLiteral("ms-sub-%1").arg(++*made)},
                                                    {"libraryCourseId", "ms-course-chem"},
                                                    {"libraryCourseTitle", "Organic chemistry"},
                                                    {"label", body.value("label")}, {"status", "ALIGNING"},
                                                    {"createdAt", demo::isoNow()}});
    });
}

} // namespace

void installMySpaceDemo(FakeService& service)
{
    installOutlineEditsDemo(service);
    service.extend("GET", "/api/v1/courses", [](const FakeRequest& request) {
        const std::string space = request.queryValue("spaceId");
        if (space.rfind(kMySpacePrefix, 0) != 0) return FakeResponse::passToEarlier();
        QJsonArray items;
        if (space == demo::staffSpace.id) {
            const demo::DemoCourse& own = demo::algebraFoundations;
            items.append(QJsonObject{{"id", own.id},
                                     {"spaceId", own.spaceId},
                                     {"title", own.title},
                                     {"code", own.code},
                                     {"createdAt", demo::isoAt(-96, 8)},
                                     {"library", true}});
            return FakeResponse::json(200, msPage(items));
        }
        // The tutor's own courses; any other personal space holds the student's.
        const char* owner = space == demo::tutorSpace.id ? demo::tutorSpace.id : demo::studentSpace.id;
        for (const MsCourse& course : msCourses())
            if (std::string(course.spaceId) == owner) items.append(msCourseDetail(course, space));
        return FakeResponse::json(200, msPage(items));
    });
    service.extend("GET", "/api/v1/courses/:courseId", [](const FakeRequest& request) {
        const std::string id = request.pathParam("courseId");
        if (!isMine(id)) return FakeResponse::passToEarlier();
        for (const MsCourse& course : msCourses())
            if (id == course.id) return FakeResponse::json(200, msCourseDetail(course, course.spaceId));
        return FakeResponse::error(404, "COURSE_NOT_FOUND", "No such course.");
    });
    service.extend("PATCH", "/api/v1/courses/:courseId", [](const FakeRequest& request) {
        const std::string id = request.pathParam("courseId");
        if (!isMine(id)) return FakeResponse::passToEarlier();
        for (const MsCourse& course : msCourses()) {
            if (id != course.id) continue;
            QJsonObject node = msCourseDetail(course, course.spaceId);
            node.remove("description");
            for (const char* key : {"title", "description"})
                if (request.json.object().contains(key)) node.insert(key, request.json.object().value(key));
            return FakeResponse::json(200, node);
        }
        return FakeResponse::error(404, "COURSE_NOT_FOUND", "No such course.");
    });
    struct Level
    {
        const char* path;
        const char* parentKey;
    };
    for (const Level& level : {Level{"/api/v1/modules", "courseId"}, Level{"/api/v1/subtopics", "moduleId"},
                               Level{"/api/v1/knowledge-points", "subtopicId"}}) {
        service.extend("GET", level.path, [level](const FakeRequest& request) {
            const std::string parent = request.queryValue(level.parentKey);
            if (!isMine(parent)) return FakeResponse::passToEarlier();
            return FakeResponse::json(200, msPage(msLevel(parent, level.parentKey)));
        });
    }
    service.extend("GET", "/api/v1/resources/count", [](const FakeRequest& request) {
        const std::string id = request.queryValue("attachedNodeId");
        if (!isMine(id)) return FakeResponse::passToEarlier();
        const std::optional<QJsonObject> tree = msTree(id);
        return FakeResponse::json(200, QJsonObject{{"count", tree ? msCountUnder(*tree) : 0}});
    });
    service.extend("GET", "/api/v1/resources/tree", [](const FakeRequest& request) {
        const std::string id = request.queryValue("attachedNodeId");
        if (!isMine(id)) return FakeResponse::passToEarlier();
        const std::optional<QJsonObject> tree = msTree(id);
        if (!tree)
            return FakeResponse::error(404, "NODE_NOT_FOUND", "No such course, module, subtopic or point.");
        return FakeResponse::json(200, *tree);
    });
}

} // namespace qm::test
