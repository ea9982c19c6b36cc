// Demo data of programme administration as staff see it: the exam programme "JAMB · 2027"
// (prog-jamb: 8 subjects, 2 compulsory, 6 to pick, cohort published, licence pending, its
// platform class open), an institution's degree "BSC-CHM · 2026" (prog-bsc-chem, owned by
// Lagoon University: two stages with subjects of each scope, classes active, inactive and
// archived with join requests, and two stages students asked for), a draft exam programme that
// can be deleted and a live one. Subjects carry library references and a curation; previews of
// a main-course change name classes with students (Physics: stale once when saved), none
// (the degree's Physics) or refuse it (Chemistry). Writes change the state for the life of the
// service.
#include "demo_data.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

namespace {

QJsonObject padRef(const char* id, const char* title, const char* code)
{
    return QJsonObject{{"courseId", id}, {"title", title}, {"code", code}};
}

QJsonObject padSubject(const QString& id, const QString& title, const QString& code, const QString& scope,
                       bool compulsory, bool waivable, QJsonArray refs = {}, int stageCount = 1)
{
    QJsonObject s{{"courseId", id},           {"courseTitle", title},     {"scope", scope},
                  {"stageCount", stageCount}, {"compulsory", compulsory}, {"waivable", waivable},
                  {"libraryCourses", refs}};
    if (!code.isEmpty()) s.insert("courseCode", code);
    return s;
}

struct PadClass
{
    QJsonObject json;
    QString parentNodeId;
};

struct PadProgramme
{
    QJsonObject summary; // the admin record
    QString catalogSpaceId;
    QString platformClassSpaceId;
    QString platformClassId;
    QJsonArray subjects;             // exam programmes
    std::vector<QJsonObject> stages; // degree programmes, each with "subjects"
    QJsonArray stageRequests;
};

struct PadState
{
    std::mutex mutex;
    std::map<QString, PadProgramme> programmes;
    std::map<QString, QJsonObject> classes; // stage and platform classes by class id
    int made = 0;
    bool physicsStaleOnce = true;
    int previewTokens = 0;

    PadProgramme* programme(const std::string& id)
    {
        auto found = programmes.find(QString::fromStdString(id));
        return found == programmes.end() ? nullptr : &found->second;
    }
    QJsonObject* stage(PadProgramme& p, const std::string& stageId)
    {
        for (auto& s : p.stages)
            if (s.value("stageId").toString() == QString::fromStdString(stageId)) return &s;
        return nullptr;
    }
};

QJsonObject padPage(const QJsonArray& items)
{
    return QJsonObject{
        {"items", items}, {"page", 0}, {"size", 50}, {"totalElements", items.size()}, {"totalPages", 1}};
}

std::shared_ptr<PadState> makePadState()
{
    auto state = std::make_shared<PadState>();
    {
        PadProgramme jamb;
        jamb.summary = QJsonObject{{"programmeId", "prog-jamb"},
                                   {"code", "JAMB"},
                                   {"edition", "2027"},
                                   {"title", "Unified Tertiary Matriculation Examination"},
                                   {"status", "ACTIVE"},
                                   {"subjectsRequiredCount", 6},
                                   {"subjectsOfferedCount", 8},
                                   {"platformCohortPublished", true},
                                   {"licenceActive", false},
                                   {"visibleToStudents", false},
                                   {"offered", true},
                                   {"licenceVerbatimAllowed", false},
                                   {"licenceAttributionRequired", true},
                                   {"licenceAttributionText", "Past questions courtesy of the exam board"},
                                   {"licenceIngestSourcePapers", false},
                                   {"createdAt", demo::isoAt(-291, 9)}};
        jamb.catalogSpaceId = "space-jamb-catalog";
        jamb.platformClassSpaceId = "space-jamb-platform";
        jamb.platformClassId = "class-jamb-platform";
        QJsonObject physics = padSubject("lib-mech", "Physics", "PHY", "LIBRARY", false, false,
                                         QJsonArray{padRef("lib-mech", "Mechanics", "PHY-L201"),
                                                    padRef("lib-waves", "Waves and optics", "PHY-L202")});
        physics.insert("curationId", "cur-phy-mech");
        physics.insert("curationName", "Physics SS2 mechanics");
        physics.insert("curationNodeCount", 4);
        jamb.subjects = QJsonArray{
            padSubject("jamb-eng", "Use of English", "ENG", "PROGRAMME", true, false),
            padSubject("jamb-mth", "Mathematics", "MTH", "PROGRAMME", true, true),
            physics,
            padSubject("lib-orgchem", "Chemistry", "CHM", "LIBRARY", false, false,
                       QJsonArray{padRef("lib-orgchem", "Organic chemistry", "CHM-L210"),
                                  padRef("lib-mech", "Mechanics", "PHY-L201")}),
            padSubject("jamb-bio", "Biology", "BIO", "PROGRAMME", false, false),
            padSubject("jamb-eco", "Economics", "", "PROGRAMME", false, false),
            padSubject("jamb-gov", "Government", "", "PROGRAMME", false, false),
            padSubject("lib-lit", "Literature in English", "LIT", "LIBRARY", false, false,
                       QJsonArray{padRef("lib-lit", "Literature in English", "LIT-L101")}),
        };
        state->programmes["prog-jamb"] = jamb;
        state->classes["class-jamb-platform"] = QJsonObject{{"classId", "class-jamb-platform"},
                                                            {"spaceId", "space-jamb-platform"},
                                                            {"title", "JAMB 2027 platform class"},
                                                            {"status", "ACTIVE"},
                                                            {"archived", false}};
    }
    {
        PadProgramme chem;
        chem.summary = QJsonObject{{"programmeId", "prog-bsc-chem"},
                                   {"code", "BSC-CHM"},
                                   {"edition", "2026"},
                                   {"title", "B.Sc Chemistry"},
                                   {"status", "ACTIVE"},
                                   {"platformCohortPublished", false},
                                   {"licenceActive", false},
                                   {"visibleToStudents", false},
                                   {"offered", true},
                                   {"owningInstitutionId", "inst-lagoon"},
                                   {"createdAt", demo::isoAt(-221, 9)}};
        chem.catalogSpaceId = "space-bsc-chem-catalog";
        QJsonObject physics = padSubject("lib-mech", "Physics", "PHY 101", "LIBRARY", true, false,
                                         QJsonArray{padRef("lib-mech", "Mechanics", "PHY-L201"),
                                                    padRef("lib-waves", "Waves and optics", "PHY-L202")});
        chem.stages = {
            QJsonObject{{"stageId", "stage-100-1"},
                        {"title", "100 Level Semester 1"},
                        {"levelLabel", "100 Level"},
                        {"semesterLabel", "Semester 1"},
                        {"ordinal", 1},
                        {"subjects", QJsonArray{physics,
                                                padSubject("bsc-chm-101", "Organic chemistry I", "CHM 101",
                                                           "STAGE", true, false),
                                                padSubject("bsc-mth", "Mathematics", "MTH 101", "PROGRAMME",
                                                           false, false, {}, 2)}}},
            QJsonObject{{"stageId", "stage-100-2"},
                        {"title", "100 Level Semester 2"},
                        {"levelLabel", "100 Level"},
                        {"semesterLabel", "Semester 2"},
                        {"ordinal", 2},
                        {"subjects", QJsonArray{padSubject("bsc-mth", "Mathematics", "MTH 101", "PROGRAMME",
                                                           false, false, {}, 2),
                                                padSubject("bsc-chm-102", "Analytical chemistry", "CHM 102",
                                                           "STAGE", false, false)}}},
        };
        chem.stageRequests = QJsonArray{QJsonObject{{"levelLabel", "200 Level"},
                                                    {"semesterLabel", "Semester 1"},
                                                    {"parentName", "Faculty of Science"},
                                                    {"supporters", 7},
                                                    {"firstRequestedAt", demo::isoAt(-45, 10)}},
                                        QJsonObject{{"semesterLabel", "Long vacation"}, {"supporters", 2}}};
        state->programmes["prog-bsc-chem"] = chem;
        auto klass = [&](const char* id, const char* space, const char* title, const char* stage,
                         const char* status, bool archived, int students, int pending, bool canDelete,
                         const char* parent) {
            state->classes[id] = QJsonObject{{"classId", id},
                                             {"spaceId", space},
                                             {"title", title},
                                             {"stageId", stage},
                                             {"academicPeriod", "2026/2027"},
                                             {"status", status},
                                             {"archived", archived},
                                             {"parentName", parent},
                                             {"parentNodeType", "DEPARTMENT"},
                                             {"studentCount", students},
                                             {"canAdmit", !archived},
                                             {"pendingRequests", pending},
                                             {"canDelete", canDelete},
                                             {"canOpenSettings", true},
                                             {"programmeId", "prog-bsc-chem"}};
        };
        klass("class-chem-100-1", "space-chem-100-1", "B.Sc Chemistry — 100 Level Semester 1", "stage-100-1",
              "ACTIVE", false, 42, 3, false, "Faculty of Science › Chemistry");
        klass("class-chem-100-1-evening", "space-chem-100-1-evening", "Evening cohort", "stage-100-1",
              "INACTIVE", false, 0, 3, true, "Faculty of Science › Chemistry");
        klass("class-chem-100-2-old", "space-chem-100-2-old", "2024 cohort", "stage-100-2", "INACTIVE", true,
              1, 0, false, "Faculty of Science › Chemistry");
    }
    {
        PadProgramme draft;
        draft.summary = QJsonObject{{"programmeId", "prog-waec-arts"},
                                    {"code", "WAEC-ART"},
                                    {"edition", "2027"},
                                    {"title", "Senior Secondary Arts"},
                                    {"status", "ACTIVE"},
                                    {"subjectsRequiredCount", 1},
                                    {"platformCohortPublished", false},
                                    {"licenceActive", false},
                                    {"visibleToStudents", false},
                                    {"offered", false}};
        draft.catalogSpaceId = "space-waec-arts-catalog";
        draft.subjects = QJsonArray{padSubject("waec-art-lit", "Literature", "", "PROGRAMME", false, false)};
        state->programmes["prog-waec-arts"] = draft;
        PadProgramme live;
        live.summary = QJsonObject{{"programmeId", "prog-neco-com"},
                                   {"code", "NECO-COM"},
                                   {"edition", "2026"},
                                   {"title", "Senior Secondary Commercial"},
                                   {"status", "ACTIVE"},
                                   {"subjectsRequiredCount", 1},
                                   {"platformCohortPublished", true},
                                   {"licenceActive", true},
                                   {"visibleToStudents", true},
                                   {"offered", true},
                                   {"licenceVerbatimAllowed", true},
                                   {"licenceRef", "NECO-LIC-2026-14"}};
        live.catalogSpaceId = "space-neco-com-catalog";
        live.subjects =
            QJsonArray{padSubject("neco-acc", "Financial accounting", "ACC", "PROGRAMME", true, false)};
        state->programmes["prog-neco-com"] = live;
    }
    return state;
}

QJsonArray padStageClasses(const PadState& state, const QString& programmeId)
{
    QJsonArray list;
    for (const auto& [id, klass] : state.classes)
        if (klass.value("programmeId").toString() == programmeId) {
            QJsonObject shown = klass;
            shown.remove("programmeId");
            list.append(shown);
        }
    return list;
}

// Applies `change` to the subject `courseId` of the programme or the stage the request names;
// answers the changed subject (programme level) or the stage, or 404.
template <class Fn>
FakeResponse padChangeSubject(PadState& state, const FakeRequest& request, Fn change)
{
    PadProgramme* p = state.programme(request.pathParam("programmeId"));
    if (!p) return FakeResponse::error(404, "NOT_FOUND", "No such programme.");
    const QString courseId = QString::fromStdString(request.pathParam("courseId"));
    const std::string stageId = request.pathParam("stageId");
    QJsonObject* stage = stageId.empty() ? nullptr : state.stage(*p, stageId);
    if (!stageId.empty() && !stage) return FakeResponse::error(404, "NOT_FOUND", "No such stage.");
    QJsonArray subjects = stage ? stage->value("subjects").toArray() : p->subjects;
    for (int i = 0; i < subjects.size(); ++i) {
        QJsonObject subject = subjects.at(i).toObject();
        if (subject.value("courseId").toString() != courseId) continue;
        std::optional<FakeResponse> refused = change(subject);
        if (refused) return *refused;
        subjects[i] = subject;
        if (stage) {
            stage->insert("subjects", subjects);
            return FakeResponse::json(200, *stage);
        }
        p->subjects = subjects;
        return FakeResponse::json(200, subject);
    }
    return FakeResponse::error(404, "NOT_FOUND", "No such subject.");
}

QJsonObject padPreview(PadState& state, const FakeRequest& request)
{
    const QString courseId = QString::fromStdString(request.pathParam("courseId"));
    const QString to = QString::fromStdString(request.queryValue("to"));
    const bool stage = !request.pathParam("stageId").empty();
    auto refOf = [](const QString& id) {
        if (id == "lib-mech") return padRef("lib-mech", "Mechanics", "PHY-L201");
        if (id == "lib-waves") return padRef("lib-waves", "Waves and optics", "PHY-L202");
        if (id == "lib-orgchem") return padRef("lib-orgchem", "Organic chemistry", "CHM-L210");
        if (id == "lib-lit") return padRef("lib-lit", "Literature in English", "LIT-L101");
        return QJsonObject{{"courseId", id}};
    };
    QJsonObject preview{{"from", refOf(courseId)},
                        {"to", refOf(to)},
                        {"oldCourseUsed", !stage},
                        {"token", QStringLiteral("mcc-token-%1").arg(++state.previewTokens)}};
    if (courseId == "lib-orgchem") {
        preview.insert("classes", QJsonArray{});
        preview.insert("refusal",
                       QJsonObject{{"code", "COURSE_IN_USE"},
                                   {"message", "Chemistry has topic tests open this week. Change its main "
                                               "course after they close."}});
        return preview;
    }
    if (stage)
        preview.insert("classes", QJsonArray{QJsonObject{{"classId", "class-chem-100-1-evening"},
                                                         {"title", "Evening cohort"},
                                                         {"students", 0}}});
    else
        preview.insert("classes", QJsonArray{QJsonObject{{"classId", "class-jamb-platform"},
                                                         {"title", "JAMB 2027 platform class"},
                                                         {"students", 180},
                                                         {"testsSat", 412},
                                                         {"topicsTicked", 36},
                                                         {"flashTopics", 20}},
                                             QJsonObject{{"classId", "class-lekki"},
                                                         {"title", "Lekki exam prep"},
                                                         {"students", 24},
                                                         {"testsSat", 51},
                                                         {"topicsTicked", 12}}});
    return preview;
}

} // namespace

void installProgrammeAdminDemo(FakeService& service)
{
    auto state = makePadState();
    // --- The programme records
    service.route("GET", "/api/v1/admin/programmes/:programmeId", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        PadProgramme* p = state->programme(request.pathParam("programmeId"));
        if (!p) return FakeResponse::passToEarlier();
        return FakeResponse::json(200, p->summary);
    });
    service.extend("GET", "/api/v1/programmes/:programmeId", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        PadProgramme* p = state->programme(request.pathParam("programmeId"));
        if (!p) return FakeResponse::passToEarlier();
        QJsonObject o{{"programmeId", p->summary.value("programmeId")},
                      {"code", p->summary.value("code")},
                      {"edition", p->summary.value("edition")},
                      {"title", p->summary.value("title")},
                      {"catalogSpaceId", p->catalogSpaceId},
                      {"status", "ACTIVE"}};
        if (p->summary.contains("subjectsRequiredCount"))
            o.insert("subjectsRequiredCount", p->summary.value("subjectsRequiredCount"));
        if (p->summary.value("platformCohortPublished").toBool() && !p->platformClassId.isEmpty()) {
            o.insert("platformClassSpaceId", p->platformClassSpaceId);
            o.insert("platformClassId", p->platformClassId);
        }
        if (p->summary.contains("owningInstitutionId"))
            o.insert("owningInstitutionId", p->summary.value("owningInstitutionId"));
        return FakeResponse::json(200, o);
    });
    service.route("PATCH", "/api/v1/admin/programmes/:programmeId", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        PadProgramme* p = state->programme(request.pathParam("programmeId"));
        if (!p) return FakeResponse::passToEarlier();
        const QJsonObject body = request.json.object();
        for (const char* key : {"code", "edition", "title", "subjectsRequiredCount"})
            if (body.contains(key)) p->summary.insert(key, body.value(key));
        return FakeResponse::json(200, QJsonObject{{"programmeId", p->summary.value("programmeId")},
                                                   {"title", p->summary.value("title")}});
    });
    service.route("DELETE", "/api/v1/admin/programmes/:programmeId", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        PadProgramme* p = state->programme(request.pathParam("programmeId"));
        if (!p) return FakeResponse::passToEarlier();
        if (p->summary.value("offered").toBool() || !p->stages.empty())
            return FakeResponse::error(409, "PROGRAMME_IN_USE",
                                       "This programme is in use and cannot be deleted.");
        state->programmes.erase(QString::fromStdString(request.pathParam("programmeId")));
        return FakeResponse::noContent();
    });
    service.route(
        "POST", "/api/v1/admin/programmes/:programmeId/licence", [state](const FakeRequest& request) {
            std::lock_guard lock(state->mutex);
            PadProgramme* p = state->programme(request.pathParam("programmeId"));
            if (!p) return FakeResponse::passToEarlier();
            const QJsonObject body = request.json.object();
            p->summary.insert("licenceActive", true);
            p->summary.insert("licenceVerbatimAllowed", body.value("verbatimAllowed").toBool());
            p->summary.insert("licenceAttributionRequired", body.value("attributionRequired").toBool());
            p->summary.insert("licenceIngestSourcePapers", body.value("ingestSourcePapers").toBool());
            for (const char* key : {"attributionText", "licenceRef"}) {
                const QString field =
                    QString(key) == "attributionText" ? "licenceAttributionText" : "licenceRef";
                if (body.contains(key))
                    p->summary.insert(field, body.value(key));
                else
                    p->summary.remove(field);
            }
            const bool owned = p->summary.contains("owningInstitutionId");
            p->summary.insert("visibleToStudents",
                              owned ? p->summary.value("offered").toBool()
                                    : p->summary.value("platformCohortPublished").toBool());
            return FakeResponse::json(200, QJsonObject{{"programmeId", p->summary.value("programmeId")}});
        });
    service.route(
        "POST", "/api/v1/admin/programmes/:programmeId/cohort", [state](const FakeRequest& request) {
            std::lock_guard lock(state->mutex);
            PadProgramme* p = state->programme(request.pathParam("programmeId"));
            if (!p) return FakeResponse::passToEarlier();
            if (p->summary.value("platformCohortPublished").toBool())
                return FakeResponse::error(409, "COHORT_PUBLISHED",
                                           "This programme's cohort is already published.");
            const QString id = p->summary.value("programmeId").toString();
            p->summary.insert("platformCohortPublished", true);
            p->summary.insert("visibleToStudents", p->summary.value("licenceActive").toBool());
            p->platformClassSpaceId = QString(QStringLiteral("space-") + id + QStringLiteral("-platform"));
            p->platformClassId = QString(QStringLiteral("class-") + id + QStringLiteral("-platform"));
            state->classes[p->platformClassId] = QJsonObject{
                {"classId", p->platformClassId},
                {"spaceId", p->platformClassSpaceId},
                {"title", QString(p->summary.value("title").toString() + QStringLiteral(" platform class"))},
                 {"status", "ACTIVE"}, {"archived", false}};
            return FakeResponse::json(200, QJsonObject{{"programmeId", id}});
        });
    // --- Stages, classes and requests
    service.route("GET", "/api/v1/admin/programmes/:programmeId/stages", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        PadProgramme* p = state->programme(request.pathParam("programmeId"));
        if (!p) return FakeResponse::passToEarlier();
        QJsonArray list;
        for (const auto& s : p->stages)
            list.append(s);
        return FakeResponse::json(200, list);
    });
    service.route(
        "POST", "/api/v1/admin/programmes/:programmeId/stages", [state](const FakeRequest& request) {
            std::lock_guard lock(state->mutex);
            PadProgramme* p = state->programme(request.pathParam("programmeId"));
            if (!p) return FakeResponse::passToEarlier();
            const QJsonObject body = request.json.object();
            if (body.value("title").toString().trimmed().isEmpty())
                return FakeResponse::error(400, "VALIDATION_FAILED", "A stage needs a title.");
            if (!p->subjects.isEmpty())
                return FakeResponse::error(409, "PROGRAMME_HAS_SUBJECTS",
                                           "A programme with subjects of its own cannot have stages.");
            QJsonObject stage{{"stageId", QStringLiteral("stage-new-%1").arg(++state->made)},
                               {"title", body.value("title")}, {"ordinal", int(p->stages.size()) + 1},
                               {"subjects", QJsonArray{}}};
            for (const char* key : {"levelLabel", "semesterLabel"})
                if (body.contains(key)) stage.insert(key, body.value(key));
            p->stages.push_back(stage);
            return FakeResponse::json(201, stage);
        });
    service.route(
        "DELETE", "/api/v1/admin/programmes/:programmeId/stages/:stageId",
        [state](const FakeRequest& request) {
            std::lock_guard lock(state->mutex);
            PadProgramme* p = state->programme(request.pathParam("programmeId"));
            if (!p) return FakeResponse::passToEarlier();
            const QString id = QString::fromStdString(request.pathParam("stageId"));
            const auto found = std::find_if(p->stages.begin(), p->stages.end(), [&id](const QJsonObject& s) {
                return s.value("stageId").toString() == id;
            });
            if (found == p->stages.end()) return FakeResponse::error(404, "NOT_FOUND", "No such stage.");
            bool hasClass = false;
            for (const auto& [cid, klass] : state->classes)
                if (klass.value("stageId").toString() == id) hasClass = true;
            if (!found->value("subjects").toArray().isEmpty() || hasClass)
                return FakeResponse::error(409, "STAGE_NOT_EMPTY",
                                           "This stage still has subjects or classes. Remove them first.");
            p->stages.erase(found);
            return FakeResponse::noContent();
        });
    service.route(
        "GET", "/api/v1/admin/programmes/:programmeId/classes", [state](const FakeRequest& request) {
            std::lock_guard lock(state->mutex);
            if (!state->programme(request.pathParam("programmeId"))) return FakeResponse::passToEarlier();
            return FakeResponse::json(
                200, padStageClasses(*state, QString::fromStdString(request.pathParam("programmeId"))));
        });
    service.route("GET", "/api/v1/admin/programmes/:programmeId/stage-requests",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      PadProgramme* p = state->programme(request.pathParam("programmeId"));
                      if (!p) return FakeResponse::passToEarlier();
                      return FakeResponse::json(200, p->stageRequests);
                  });
    service.route("GET", "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId/enrolment",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      if (!state->programme(request.pathParam("programmeId")))
                          return FakeResponse::passToEarlier();
                      if (request.pathParam("courseId") == "lib-mech")
                          return FakeResponse::json(200, QJsonObject{{"students", 2}, {"classes", 3}});
                      return FakeResponse::json(200, QJsonObject{});
                  });
    // --- Subjects, at programme and stage level
    service.route("GET", "/api/v1/admin/programmes/:programmeId/subjects",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      PadProgramme* p = state->programme(request.pathParam("programmeId"));
                      if (!p) return FakeResponse::passToEarlier();
                      return FakeResponse::json(200, p->subjects);
                  });
    auto addSubject = [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        PadProgramme* p = state->programme(request.pathParam("programmeId"));
        if (!p) return FakeResponse::passToEarlier();
        const QJsonObject body = request.json.object();
        const QString title = body.value("title").toString().trimmed();
        if (title.isEmpty()) return FakeResponse::error(400, "VALIDATION_FAILED", "A subject needs a title.");
        QJsonArray refs;
        QStringList ids;
        for (const QJsonValue& id : body.value("libraryCourseIds").toArray())
            ids.append(id.toString());
        if (ids.isEmpty() && body.contains("libraryCourseId"))
            ids.append(body.value("libraryCourseId").toString());
        for (const QString& id : ids)
            refs.append(QJsonObject{{"courseId", id}, {"title", id}});
        const std::string stageId = request.pathParam("stageId");
        const QString courseId =
            ids.isEmpty() ? QStringLiteral("own-course-%1").arg(++state->made) : ids.first();
        QJsonObject subject =
            padSubject(courseId, title, body.value("code").toString(),
                       ids.isEmpty() ? (stageId.empty() ? "PROGRAMME" : "STAGE") : "LIBRARY",
                       body.value("compulsory").toBool(), body.value("waivable").toBool(), refs);
        if (stageId.empty()) {
            if (!p->stages.empty())
                return FakeResponse::error(409, "PROGRAMME_HAS_STAGES",
                                           "This programme's subjects belong to its stages.");
            p->subjects.append(subject);
            return FakeResponse::json(201, subject);
        }
        QJsonObject* stage = state->stage(*p, stageId);
        if (!stage) return FakeResponse::error(404, "NOT_FOUND", "No such stage.");
        QJsonArray subjects = stage->value("subjects").toArray();
        subjects.append(subject);
        stage->insert("subjects", subjects);
        return FakeResponse::json(201, *stage);
    };
    service.route("POST", "/api/v1/admin/programmes/:programmeId/subjects", addSubject);
    service.route("POST", "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects", addSubject);
    auto updateSubject = [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        if (!state->programme(request.pathParam("programmeId"))) return FakeResponse::passToEarlier();
        const QJsonObject body = request.json.object();
        return padChangeSubject(*state, request, [&](QJsonObject& subject) -> std::optional<FakeResponse> {
            if (body.contains("libraryCourseIds")) {
                const QJsonArray ids = body.value("libraryCourseIds").toArray();
                const bool mainMoves =
                    !ids.isEmpty() && ids.first().toString() != subject.value("courseId").toString();
                if (mainMoves) {
                    if (!body.contains("mainCourseChangeToken"))
                        return FakeResponse::error(409, "MAIN_COURSE_PREVIEW_REQUIRED",
                                                   "Preview the change first.");
                    if (subject.value("courseId").toString() == "lib-mech" && state->physicsStaleOnce &&
                        request.pathParam("stageId").empty()) {
                        state->physicsStaleOnce = false;
                        return FakeResponse::error(409, "MAIN_COURSE_PREVIEW_STALE",
                                                   "The classes changed since the preview.");
                    }
                }
                QJsonArray before = subject.value("libraryCourses").toArray();
                QJsonArray refs;
                for (const QJsonValue& id : ids) {
                    QJsonObject ref{{"courseId", id.toString()}, {"title", id.toString()}};
                    for (const QJsonValue& old : before)
                        if (old.toObject().value("courseId").toString() == id.toString())
                            ref = old.toObject();
                    if (id.toString() == "lib-waves")
                        ref = padRef("lib-waves", "Waves and optics", "PHY-L202");
                    if (id.toString() == "lib-mech") ref = padRef("lib-mech", "Mechanics", "PHY-L201");
                    refs.append(ref);
                }
                subject.insert("libraryCourses", refs);
                if (!ids.isEmpty()) subject.insert("courseId", ids.first().toString());
            }
            for (const char* key : {"title", "code", "compulsory", "waivable"}) {
                if (!body.contains(key)) continue;
                const QString field = QString(key) == "title"  ? "courseTitle"
                                      : QString(key) == "code" ? "courseCode"
                                                               : key;
                subject.insert(field, body.value(key));
            }
            return std::nullopt;
        });
    };
    service.route("PATCH", "/api/v1/admin/programmes/:programmeId/subjects/:courseId", updateSubject);
    service.route("PATCH", "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId",
                  updateSubject);
    auto removeSubject = [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        PadProgramme* p = state->programme(request.pathParam("programmeId"));
        if (!p) return FakeResponse::passToEarlier();
        const QString courseId = QString::fromStdString(request.pathParam("courseId"));
        const std::string stageId = request.pathParam("stageId");
        QJsonObject* stage = stageId.empty() ? nullptr : state->stage(*p, stageId);
        if (!stageId.empty() && !stage) return FakeResponse::error(404, "NOT_FOUND", "No such stage.");
        if (stageId.empty() && p->summary.value("offered").toBool())
            return FakeResponse::error(409, "PROGRAMME_OFFERED", "A class offers this programme.");
        QJsonArray subjects = stage ? stage->value("subjects").toArray() : p->subjects;
        for (int i = 0; i < subjects.size(); ++i)
            if (subjects.at(i).toObject().value("courseId").toString() == courseId) {
                subjects.removeAt(i);
                break;
            }
        if (stage) {
            stage->insert("subjects", subjects);
            return FakeResponse::json(200, *stage);
        }
        p->subjects = subjects;
        return FakeResponse::noContent();
    };
    service.route("DELETE", "/api/v1/admin/programmes/:programmeId/subjects/:courseId", removeSubject);
    service.route("DELETE", "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId",
                  removeSubject);
    auto attach = [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        if (!state->programme(request.pathParam("programmeId"))) return FakeResponse::passToEarlier();
        const QString curationId = request.json.object().value("curationId").toString();
        return padChangeSubject(*state, request, [&](QJsonObject& subject) -> std::optional<FakeResponse> {
            subject.insert("curationId", curationId);
            subject.insert("curationName",
                           curationId == "cur-phy-mech" ? "Physics SS2 mechanics" : "New curation");
            subject.insert("curationNodeCount", curationId == "cur-phy-mech" ? 4 : 0);
            return std::nullopt;
        });
    };
    auto detachCuration = [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        if (!state->programme(request.pathParam("programmeId"))) return FakeResponse::passToEarlier();
        return padChangeSubject(*state, request, [](QJsonObject& subject) -> std::optional<FakeResponse> {
            subject.remove("curationId");
            subject.remove("curationName");
            subject.remove("curationNodeCount");
            return std::nullopt;
        });
    };
    service.route("PUT", "/api/v1/admin/programmes/:programmeId/subjects/:courseId/curation", attach);
    service.route("PUT", "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId/curation",
                  attach);
    service.route("DELETE", "/api/v1/admin/programmes/:programmeId/subjects/:courseId/curation",
                  detachCuration);
    service.route("DELETE",
                  "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId/curation",
                  detachCuration);
    auto preview = [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        if (!state->programme(request.pathParam("programmeId"))) return FakeResponse::passToEarlier();
        return FakeResponse::json(200, padPreview(*state, request));
    };
    service.route("GET", "/api/v1/admin/programmes/:programmeId/subjects/:courseId/main-course-change",
                  preview);
    service.route(
        "GET", "/api/v1/admin/programmes/:programmeId/stages/:stageId/subjects/:courseId/main-course-change",
        preview);
    // --- The institution's tree and its classes
    const auto lagoon = [](const FakeRequest& request) {
        return request.pathParam("institutionId") == "inst-lagoon";
    };
    service.extend("GET", "/api/v1/institutions/:institutionId/divisions",
                   [lagoon](const FakeRequest& request) {
                       if (!lagoon(request)) return FakeResponse::passToEarlier();
                       return FakeResponse::json(
                           200, padPage(QJsonArray{QJsonObject{{"divisionId", "div-lagoon-science"},
                                                               {"institutionId", "inst-lagoon"},
                                                               {"name", "Faculty of Science"}},
                                                   QJsonObject{{"divisionId", "div-lagoon-arts"},
                                                               {"institutionId", "inst-lagoon"},
                                                               {"name", "Faculty of Arts"}}}));
                   });
    service.route("GET", "/api/v1/divisions/:divisionId/departments", [](const FakeRequest& request) {
        const std::string id = request.pathParam("divisionId");
        if (id == "div-lagoon-science")
            return FakeResponse::json(
                200,
                padPage(QJsonArray{QJsonObject{{"departmentId", "dep-lagoon-chem"}, {"name", "Chemistry"}},
                                   QJsonObject{{"departmentId", "dep-lagoon-phys"}, {"name", "Physics"}}}));
        if (id == "div-lagoon-arts") return FakeResponse::json(200, padPage(QJsonArray{}));
        return FakeResponse::passToEarlier();
    });
    service.extend(
        "GET", "/api/v1/institutions/:institutionId/departments", [lagoon](const FakeRequest& request) {
            if (!lagoon(request)) return FakeResponse::passToEarlier();
            return FakeResponse::json(200, padPage(QJsonArray{QJsonObject{{"departmentId", "dep-lagoon-gs"},
                                                                          {"name", "General Studies"}}}));
        });
    auto createClass = [state](const FakeRequest& request, const std::string& param,
                               const QString& parentName) {
        const QJsonObject body = request.json.object();
        std::lock_guard lock(state->mutex);
        const QString programmeId = body.value("programmeId").toString();
        if (!state->programme(programmeId.toStdString())) return FakeResponse::passToEarlier();
        const QString id = QStringLiteral("class-new-%1").arg(++state->made);
        QJsonObject klass{
            {"classId", id},
            {"spaceId", QString(QStringLiteral("space-") + id)}, {"title", body.value("title")},
             {"stageId", body.value("programmeStageId")}, {"status", body.value("status").toString("ACTIVE")},
             {"archived", false},
             {"parentName", QString(parentName + QString::fromStdString(request.pathParam(param)))},
             {"studentCount", 0}, {"canAdmit", true}, {"pendingRequests", 0}, {"canDelete", true},
             {"canOpenSettings", true}, {"programmeId", programmeId}};
        if (body.contains("academicPeriod")) klass.insert("academicPeriod", body.value("academicPeriod"));
        state->classes[id] = klass;
        QJsonObject answer = klass;
        answer.remove("programmeId");
        return FakeResponse::json(201, answer);
    };
    service.route(
        "POST", "/api/v1/departments/:departmentId/classes",
        [createClass](const FakeRequest& request) { return createClass(request, "departmentId", ""); });
    service.route("POST", "/api/v1/divisions/:divisionId/classes", [createClass](const FakeRequest& request) {
        return createClass(request, "divisionId", "");
    });
    service.route(
        "POST", "/api/v1/institutions/:institutionId/classes",
        [createClass](const FakeRequest& request) { return createClass(request, "institutionId", ""); });
    service.extend("GET", "/api/v1/classes/:classId", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        const auto found = state->classes.find(QString::fromStdString(request.pathParam("classId")));
        if (found == state->classes.end()) return FakeResponse::passToEarlier();
        return FakeResponse::json(200, found->second);
    });
    service.route("PATCH", "/api/v1/classes/:classId", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        const auto found = state->classes.find(QString::fromStdString(request.pathParam("classId")));
        if (found == state->classes.end()) return FakeResponse::passToEarlier();
        const QJsonObject body = request.json.object();
        for (const char* key : {"title", "academicPeriod", "status", "archived"})
            if (body.contains(key)) found->second.insert(key, body.value(key));
        return FakeResponse::json(200, found->second);
    });
    service.extend("DELETE", "/api/v1/classes/:classId", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        const auto found = state->classes.find(QString::fromStdString(request.pathParam("classId")));
        if (found == state->classes.end()) return FakeResponse::passToEarlier();
        if (!found->second.value("canDelete").toBool())
            return FakeResponse::error(409, "CLASS_HAS_STUDENTS", "Students have joined this class.");
        state->classes.erase(found);
        return FakeResponse::noContent();
    });
}

} // namespace qm::test
