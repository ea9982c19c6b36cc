// The exam formats demo: the "Senior Exam 2026" programme's Mathematics format (a published
// version 1 of two papers, with a passage section, topic sources and one short section, and a
// draft version 2), its English subject without a format, three other exams to copy to, the
// modules and subtopics of the subject, and a class course with a one-paper and a three-paper
// published format (and a draft that is never offered) from which tests are generated. Editing
// is for the staff account; the others get 403. A search or create for a subject whose id is
// "course-switched-off" answers "FEATURE_DISABLED".
#include "demo_data.h"
#include "demo_learning.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

namespace {

constexpr const char* kEfdProgramme = "prog-senior-2026";
constexpr const char* kEfdMaths = "course-maths";
constexpr const char* kEfdClassCourse = "course-class-maths";

struct EfdModule
{
    const char* id;
    const char* title;
    std::vector<std::pair<const char*, const char*>> subtopics;
};

const std::vector<EfdModule>& efdModules()
{
    static const std::vector<EfdModule> modules{
        {"mod-ma-algebra",
         "Algebra",
         {{"st-ma-linear", "Linear equations"}, {"st-ma-quadratics", "Quadratics"}}},
        {"mod-ma-geometry", "Geometry", {{"st-ma-circles", "Circles"}, {"st-ma-triangles", "Triangles"}}},
        {"mod-ma-data",
         "Statistics and data",
         {{"st-ma-statistics", "Statistics"}, {"st-ma-probability", "Probability"}}},
        {"mod-ma-calculus", "Calculus", {}},
    };
    return modules;
}

QString efdTitle(const QString& nodeId)
{
    for (const EfdModule& module : efdModules()) {
        if (nodeId == QLatin1String(module.id)) return QString::fromLatin1(module.title);
        for (const auto& [id, title] : module.subtopics)
            if (nodeId == QLatin1String(id)) return QString::fromLatin1(title);
    }
    return {};
}

// Questions (or passages) the library holds per topic; the whole course holds 7 questions and
// 4 passages of its own.
qint64 efdHeld(const QString& nodeId)
{
    static const std::map<QString, qint64> held{
        {"mod-ma-algebra", 60},   {"mod-ma-geometry", 12}, {"mod-ma-data", 9},   {"st-ma-statistics", 3},
        {"st-ma-linear", 20},     {"st-ma-quadratics", 8}, {"st-ma-circles", 5}, {"st-ma-triangles", 6},
        {"st-ma-probability", 4}, {"mod-ma-calculus", 2}};
    const auto found = held.find(nodeId);
    return found == held.end() ? 0 : found->second;
}

QJsonObject efdSource(const char* type, const char* id, int count = -1)
{
    QJsonObject source{{"nodeType", type}, {"nodeId", id}};
    if (count >= 0) source.insert("count", count);
    return source;
}

QJsonObject efdSection(const char* name, const char* unit, int count, int marks, QJsonArray sources,
                       int least = -1, int most = -1, const char* stimulus = nullptr)
{
    QJsonObject section{{"name", name},
                        {"unit", unit},
                        {"questionType", "MCQ"},
                        {"count", count},
                        {"marksPerQuestion", marks},
                        {"sources", sources}};
    if (least >= 0) section.insert("passageMin", least);
    if (most >= 0) section.insert("passageMax", most);
    if (stimulus) section.insert("stimulusType", stimulus);
    return section;
}

QJsonObject efdPaper(const char* name, int minutes, QJsonArray sections, const char* instructions = nullptr)
{
    QJsonObject paper{{"name", name}, {"durationMinutes", minutes}, {"sections", sections}};
    if (instructions) paper.insert("instructions", instructions);
    return paper;
}

QJsonObject efdMathsSpec(bool withProofs)
{
    QJsonArray objective{efdSection("Algebra and number", "QUESTION", 40, 1,
                                    QJsonArray{efdSource("MODULE", "mod-ma-algebra", 25),
                                               efdSource("MODULE", "mod-ma-geometry", 15)}),
                         efdSection("Data interpretation", "PASSAGE", 2, 2,
                                    QJsonArray{efdSource("SUBTOPIC", "st-ma-statistics")}, 4, 6, "TABLE")};
    QJsonArray theory{efdSection("Short answers", "QUESTION", 10, 4, QJsonArray{})};
    if (withProofs)
        theory.append(
            efdSection("Proofs", "QUESTION", 5, 6, QJsonArray{efdSource("MODULE", "mod-ma-geometry")}));
    return QJsonObject{{"papers", QJsonArray{efdPaper("Objective", 90, objective, "Answer every question."),
                                             efdPaper("Theory", 150, theory)}}};
}

QJsonObject efdFormat(const char* id, const char* programmeId, const char* programmeTitle,
                      const char* courseId, const char* courseTitle, int version, const char* status,
                      QJsonObject spec, const char* name = nullptr)
{
    QJsonObject format{{"id", id},
                       {"formatKey", QStringLiteral("%1:%2").arg(programmeId, courseId)},
                        {"version", version}, {"status", status}, {"programmeId", programmeId},
                        {"programmeTitle", programmeTitle}, {"courseId", courseId},
                        {"courseTitle", courseTitle}, {"spec", spec}, {"canEdit", true},
                        {"updatedAt", demo::isoAt(-8, 9)}};
    if (name) format.insert("name", name);
    if (QLatin1String(status) == QLatin1String("PUBLISHED"))
        format.insert("publishedAt", demo::isoAt(-46, 9));
    return format;
}

struct EfdStore
{
    std::mutex lock;
    std::vector<QJsonObject> formats; // newest first within a subject
    int made = 0;
};

std::shared_ptr<EfdStore> efdStore()
{
    auto store = std::make_shared<EfdStore>();
    store->formats = {
        efdFormat("fmt-maths-v2", kEfdProgramme, "Senior Exam 2026", kEfdMaths, "Mathematics", 2, "DRAFT",
                  efdMathsSpec(true), "Senior Exam 2026 Mathematics"),
        efdFormat("fmt-maths-v1", kEfdProgramme, "Senior Exam 2026", kEfdMaths, "Mathematics", 1, "PUBLISHED",
                  efdMathsSpec(false), "Senior Exam 2026 Mathematics"),
        efdFormat(
            "fmt-class-quiz", "prog-weekly", "Weekly quiz", kEfdClassCourse, "Mathematics", 1, "PUBLISHED",
            QJsonObject{
                {"papers", QJsonArray{efdPaper("Quick check", 30,
                                               QJsonArray{efdSection("Warm-up", "QUESTION", 15, 1, {})})}}}),
        efdFormat(
            "fmt-class-senior", kEfdProgramme, "Senior Exam 2026", kEfdClassCourse, "Mathematics", 3,
            "PUBLISHED",
            QJsonObject{
                {"papers",
                 QJsonArray{
                     efdPaper(
                         "Objective", 90,
                         QJsonArray{efdSection("Algebra and number", "QUESTION", 40, 1, {}),
                                    efdSection("Data interpretation", "PASSAGE", 2, 2, {}, 3, 5, "TABLE")}),
                     efdPaper("Theory", 150, QJsonArray{efdSection("Short answers", "QUESTION", 10, 4, {})}),
                     efdPaper("Practical", 60, QJsonArray{efdSection("Tasks", "QUESTION", 8, 5, {})})}}}),
        efdFormat("fmt-class-draft", kEfdProgramme, "Senior Exam 2026", kEfdClassCourse, "Mathematics", 4,
                  "DRAFT", QJsonObject{{"papers", QJsonArray{}}}),
    };
    store->formats[3].insert("edition", "2026 edition");
    return store;
}

bool efdIsStaff(const FakeService& service, const FakeRequest& request)
{
    return demoAccountOf(service, request) == demoStaffEmail;
}

FakeResponse efdForbidden()
{
    return FakeResponse::error(403, "FORBIDDEN", "Only exam staff can change exam formats.");
}

FakeResponse efdDisabled()
{
    return FakeResponse::error(403, "FEATURE_DISABLED", "Exam formats are switched off.");
}

QJsonObject efdPage(const QJsonArray& items)
{
    return QJsonObject{
        {"items", items}, {"page", 0}, {"size", 100}, {"totalElements", items.size()}, {"totalPages", 1}};
}

QJsonObject efdFeasibility(const QJsonObject& format, const std::string& spaceId)
{
    QJsonArray papers;
    bool all = true;
    const QJsonArray specPapers = format.value("spec").toObject().value("papers").toArray();
    // A class course's own formats draw on its class's library, asked from a class or not.
    const bool inClass =
        !spaceId.empty() || format.value("courseId").toString() == QLatin1String(kEfdClassCourse);
    for (int p = 0; p < specPapers.size(); ++p) {
        const QJsonObject paper = specPapers.at(p).toObject();
        QJsonArray sections;
        bool paperFits = true;
        const QJsonArray specSections = paper.value("sections").toArray();
        for (int s = 0; s < specSections.size(); ++s) {
            const QJsonObject section = specSections.at(s).toObject();
            const bool passages = section.value("unit").toString() == QLatin1String("PASSAGE");
            const qint64 requested = section.value("count").toInteger();
            QJsonArray sources;
            qint64 available = 0;
            bool sourcesFit = true;
            const QJsonArray specSources = section.value("sources").toArray();
            for (const QJsonValue& value : specSources) {
                const QJsonObject from = value.toObject();
                const QString nodeId = from.value("nodeId").toString();
                const qint64 held = efdHeld(nodeId);
                available += held;
                QJsonObject source{{"nodeType", from.value("nodeType")},
                                   {"nodeId", nodeId},
                                   {"title", efdTitle(nodeId)},
                                   {"available", held}};
                if (from.contains("count")) {
                    source.insert("requested", from.value("count"));
                    if (held < from.value("count").toInteger()) sourcesFit = false;
                }
                sources.append(source);
            }
            if (specSources.isEmpty()) available = passages ? 4 : 7;
            // A class's library holds more than the programme's.
            if (inClass && p < 2) available += 40;
            const bool fits = available >= requested && sourcesFit;
            paperFits = paperFits && fits;
            sections.append(QJsonObject{{"position", s},
                                        {"name", section.value("name")},
                                        {"unit", section.value("unit")},
                                        {"requested", requested},
                                        {"available", available},
                                        {"sources", sources}});
        }
        all = all && paperFits;
        papers.append(QJsonObject{
            {"position", p}, {"name", paper.value("name")}, {"fillable", paperFits}, {"sections", sections}});
    }
    QJsonObject answer{{"formatId", format.value("id")}, {"fillable", all}, {"papers", papers}};
    if (!spaceId.empty()) answer.insert("spaceId", QString::fromStdString(spaceId));
    return answer;
}

} // namespace

void installExamFormatsDemo(FakeService& service)
{
    const std::shared_ptr<EfdStore> store = efdStore();
    auto find = [store](const std::string& id) -> QJsonObject* {
        for (QJsonObject& format : store->formats)
            if (format.value("id").toString().toStdString() == id) return &format;
        return nullptr;
    };

    service.extend("GET", "/api/v1/exam-formats", [&service, store](const FakeRequest& request) {
        const std::string courseId = request.queryValue("courseId");
        if (courseId == "course-switched-off") return efdDisabled();
        const bool mine = courseId == kEfdMaths || courseId == kEfdClassCourse ||
                          courseId == "course-english" || request.queryValue("programmeId") == kEfdProgramme;
        if (!mine) return FakeResponse::passToEarlier();
        if (request.hasQuery("programmeId") && !efdIsStaff(service, request)) return efdForbidden();
        std::lock_guard guard(store->lock);
        QJsonArray items;
        for (const QJsonObject& format : store->formats) {
            if (format.value("courseId").toString().toStdString() != courseId) continue;
            if (request.hasQuery("programmeId") &&
                format.value("programmeId").toString().toStdString() != request.queryValue("programmeId"))
                continue;
            items.append(format);
        }
        return FakeResponse::json(200, efdPage(items));
    });
    service.route("POST", "/api/v1/exam-formats", [&service, store](const FakeRequest& request) {
        if (!efdIsStaff(service, request)) return efdForbidden();
        const QJsonObject body = request.json.object();
        std::lock_guard guard(store->lock);
        const std::string id = "fmt-new-" + std::to_string(++store->made);
        const QString courseId = body.value("courseId").toString();
        QJsonObject made = efdFormat(id.c_str(), body.value("programmeId").toString().toUtf8().constData(),
                                     "Senior Exam 2026", courseId.toUtf8().constData(),
                                     courseId == QLatin1String("course-english") ? "English" : "Subject", 1,
                                     "DRAFT", body.value("spec").toObject());
        store->formats.insert(store->formats.begin(), made);
        return FakeResponse::json(201, made);
    });
    service.route(
        "PUT", "/api/v1/exam-formats/:formatId", [&service, store, find](const FakeRequest& request) {
            if (!efdIsStaff(service, request)) return efdForbidden();
            std::lock_guard guard(store->lock);
            QJsonObject* format = find(request.pathParam("formatId"));
            if (!format) return FakeResponse::error(404, "NOT_FOUND", "No such format.");
            if (format->value("status").toString() != QLatin1String("DRAFT"))
                return FakeResponse::error(409, "FORMAT_PUBLISHED", "A published format never changes.");
            format->insert("spec", request.json.object().value("spec"));
            format->insert("updatedAt", demo::isoNow());
            return FakeResponse::json(200, *format);
        });
    service.route("POST", "/api/v1/exam-formats/:formatId/publish",
                  [&service, store, find](const FakeRequest& request) {
                      if (!efdIsStaff(service, request)) return efdForbidden();
                      std::lock_guard guard(store->lock);
                      QJsonObject* format = find(request.pathParam("formatId"));
                      if (!format) return FakeResponse::error(404, "NOT_FOUND", "No such format.");
                      format->insert("status", "PUBLISHED");
                      format->insert("publishedAt", demo::isoNow());
                      return FakeResponse::json(200, *format);
                  });
    service.route("POST", "/api/v1/exam-formats/:formatId/new-version",
                  [&service, store, find](const FakeRequest& request) {
                      if (!efdIsStaff(service, request)) return efdForbidden();
                      std::lock_guard guard(store->lock);
                      QJsonObject* format = find(request.pathParam("formatId"));
                      if (!format) return FakeResponse::error(404, "NOT_FOUND", "No such format.");
                      for (const QJsonObject& other : store->formats)
                          if (other.value("formatKey") == format->value("formatKey") &&
                              other.value("status").toString() == QLatin1String("DRAFT"))
                              return FakeResponse::error(409, "DRAFT_EXISTS",
                                                         "This subject already has a draft.");
                      QJsonObject draft = *format;
                      draft.insert("id", QStringLiteral("fmt-new-%1").arg(++store->made));
                      draft.insert("status", "DRAFT");
                      draft.insert("version", format->value("version").toInt() + 1);
                      draft.remove("publishedAt");
                      store->formats.insert(store->formats.begin(), draft);
                      return FakeResponse::json(201, draft);
                  });
    service.route("DELETE", "/api/v1/exam-formats/:formatId", [&service, store](const FakeRequest& request) {
        if (!efdIsStaff(service, request)) return efdForbidden();
        std::lock_guard guard(store->lock);
        const QString id = QString::fromStdString(request.pathParam("formatId"));
        for (auto it = store->formats.begin(); it != store->formats.end(); ++it) {
            if (it->value("id").toString() != id) continue;
            if (it->value("status").toString() != QLatin1String("DRAFT"))
                return FakeResponse::error(409, "FORMAT_PUBLISHED", "Only a draft can be discarded.");
            store->formats.erase(it);
            return FakeResponse::noContent();
        }
        return FakeResponse::error(404, "NOT_FOUND", "No such format.");
    });
    service.route(
        "POST", "/api/v1/exam-formats/:formatId/copy", [&service, store, find](const FakeRequest& request) {
            if (!efdIsStaff(service, request)) return efdForbidden();
            std::lock_guard guard(store->lock);
            QJsonObject* format = find(request.pathParam("formatId"));
            if (!format) return FakeResponse::error(404, "NOT_FOUND", "No such format.");
            QJsonObject copy = *format;
            copy.insert("id", QStringLiteral("fmt-copy-%1").arg(++store->made));
            copy.insert("programmeId", request.json.object().value("programmeId"));
            copy.insert("status", "DRAFT");
            copy.insert("version", 1);
            copy.insert("formatKey",
                        QStringLiteral("%1:%2").arg(request.json.object().value("programmeId").toString(),
                                                    format->value("courseId").toString()));
            store->formats.push_back(copy);
            return FakeResponse::json(201, copy);
        });
    service.route(
        "GET", "/api/v1/exam-formats/:formatId/copy-targets", [&service](const FakeRequest& request) {
            if (!efdIsStaff(service, request)) return efdForbidden();
            const QString q = QString::fromStdString(request.queryValue("q")).trimmed().toLower();
            const QJsonArray all{QJsonObject{{"programmeId", "prog-neco-2026"},
                                             {"label", "NECO 2026"},
                                             {"title", "National Exams Council 2026"}},
                                 QJsonObject{{"programmeId", "prog-jamb-2027"},
                                             {"label", "JAMB 2027"},
                                             {"title", "Joint Admissions 2027"}},
                                 QJsonObject{{"programmeId", "prog-mock-2026"},
                                             {"label", "MOCK-26"},
                                             {"title", "School mock exams 2026"}}};
            QJsonArray items;
            for (const QJsonValue& value : all) {
                const QJsonObject target = value.toObject();
                const QString text =
                    (target.value("label").toString() + QLatin1Char(' ') + target.value("title").toString())
                        .toLower();
                if (q.isEmpty() || text.contains(q)) items.append(target);
            }
            return FakeResponse::json(
                200,
                QJsonObject{{"items", items}, {"page", 0}, {"size", 50}, {"totalElements", items.size()}});
        });
    service.route("GET", "/api/v1/exam-formats/:formatId/feasibility",
                  [store, find](const FakeRequest& request) {
                      std::lock_guard guard(store->lock);
                      QJsonObject* format = find(request.pathParam("formatId"));
                      if (!format) return FakeResponse::error(404, "NOT_FOUND", "No such format.");
                      return FakeResponse::json(200, efdFeasibility(*format, request.queryValue("spaceId")));
                  });
    service.route("POST", "/api/v1/tests/from-format", [store, find](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        std::lock_guard guard(store->lock);
        QJsonObject* format = find(body.value("formatId").toString().toStdString());
        if (!format) return FakeResponse::error(404, "NOT_FOUND", "No such format.");
        const QJsonArray specPapers = format->value("spec").toObject().value("papers").toArray();
        QJsonArray wanted = body.value("papers").toArray();
        if (wanted.isEmpty())
            for (int i = 0; i < specPapers.size(); ++i)
                wanted.append(i);
        QJsonArray tests;
        for (const QJsonValue& value : wanted) {
            const int i = value.toInt();
            const QString name = specPapers.at(i).toObject().value("name").toString();
            tests.append(QJsonObject{
                {"id", QStringLiteral("test-%1-p%2").arg(format->value("id").toString()).arg(i + 1)},
                 {"title", QStringLiteral("%1 · %2").arg(format->value("programmeTitle").toString(), name)},
                  {"spaceId", body.value("spaceId")}});
        }
        return FakeResponse::json(201, tests);
    });
    service.extend("GET", "/api/v1/modules", [](const FakeRequest& request) {
        if (request.queryValue("courseId") != kEfdMaths) return FakeResponse::passToEarlier();
        QJsonArray items;
        int position = 0;
        for (const EfdModule& module : efdModules())
            items.append(QJsonObject{{"id", module.id},
                                     {"courseId", kEfdMaths},
                                     {"title", module.title},
                                     {"position", position++}});
        return FakeResponse::json(200, efdPage(items));
    });
    service.extend("GET", "/api/v1/subtopics", [](const FakeRequest& request) {
        for (const EfdModule& module : efdModules()) {
            if (request.queryValue("moduleId") != module.id) continue;
            QJsonArray items;
            int position = 0;
            for (const auto& [id, title] : module.subtopics)
                items.append(QJsonObject{
                    {"id", id}, {"moduleId", module.id}, {"title", title}, {"position", position++}});
            return FakeResponse::json(200, efdPage(items));
        }
        return FakeResponse::passToEarlier();
    });
}

} // namespace qm::test
