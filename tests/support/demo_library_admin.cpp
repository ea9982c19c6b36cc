// Demo data: the shared content library as the demo staff account (Sam Staff, an administrator
// and subject expert) sees it. Disciplines Sciences (Physics, Chemistry) and Arts and humanities
// (Literature); library courses Mechanics, Waves and optics, Organic chemistry and Literature in
// English with their curators and tutor pools; requests to become an expert or a tutor waiting
// for a decision; the experts of each discipline; and the curations of Physics SS2 (the tutor
// pools and the tutors' own tutoring are the library tutoring demo's, over demo_org_facts.h). Changes (curators, tutors, experts, decisions, curation nodes) are
// kept for the life of the service. The discipline tree and the library courses themselves, as
// everyone browses them and as the staff change them, are the library tutoring demo's
// (demo_library_tutoring.cpp), over the same disciplines and courses.
#include "demo_content.h"
#include "demo_data.h"
#include "demo_org_facts.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

void installLibraryAdminDemo(FakeService& service);

namespace {

const char* const kStaffId = "demo-staff";

QString text(const std::string& value) { return QString::fromStdString(value); }

QJsonObject libraryPage(const QJsonArray& items, qint64 pageNumber = 0)
{
    return QJsonObject{{"items", items},
                       {"page", pageNumber},
                       {"size", items.size()},
                       {"totalElements", items.size()},
                       {"totalPages", items.isEmpty() ? 0 : 1}};
}

QJsonObject libraryPerson(const char* id, const char* name)
{
    return QJsonObject{{"userId", id}, {"displayName", name}};
}

// The people who appear in the library pages.
QString nameOf(const QString& userId)
{
    static const std::map<QString, QString> names{
        {"demo-staff", "Sam Staff"},
        {"user-tutor", "Mrs Okafor"},
        {"user-bello", demo::bello.name},
        {"user-eze", "Dr Chioma Eze"},
        {"user-adeyemi", "Tunde Adeyemi"},
        // The people the staff find through the people search.
        {"user-bola", "Bola Ade"},
        {"user-chidi", "Chidi Okafor"},
        {"user-dami", "Dami Bello"},
        {"user-efe", "Efe Ogun"},
        {"user-femi", "Femi Lawal"},
        {"user-kemi", "Kemi Ojo"},
        {"user-lola", "Lola Ade"},
        {"user-musa", "Musa Bala"},
        {"user-ngozi", demo::ngozi.name},
        {"user-ola", "Ola Ade"},
        {"user-segun", "Segun Ade"},
        {"user-tolu", "Tolu Ade"},
    };
    const auto found = names.find(userId);
    return found == names.end() ? userId : found->second;
}

// A whole-number query value, or `fallback` when absent or not a number.
qint64 number(const FakeRequest& request, const char* key, qint64 fallback)
{
    bool ok = false;
    const qint64 value = text(request.queryValue(key)).toLongLong(&ok);
    return ok ? value : fallback;
}

struct Discipline
{
    QString id;
    QString name;
    QString parentId; // empty: top level
};

struct LibraryCourse
{
    QString id;
    QString spaceId;
    QString code;
    QString title;
    QString disciplineId;
    qint64 units;
};

// Everything the library pages change, behind one lock.
struct LibraryState
{
    std::mutex mutex;
    int made = 0;
    std::vector<Discipline> disciplines{
        {"disc-sci", "Sciences", ""},
        {"disc-phy", "Physics", "disc-sci"},
        {"disc-chm", "Chemistry", "disc-sci"},
        {"disc-arts", "Arts and humanities", ""},
        {"disc-lit", "Literature", "disc-arts"},
    };
    std::vector<LibraryCourse> courses{
        {"lib-mech", "lib-space-mech", "PHY-L201", "Mechanics", "disc-phy", 3},
        {"lib-waves", "lib-space-waves", "PHY-L202", "Waves and optics", "disc-phy", 2},
        {"lib-orgchem", "lib-space-orgchem", "CHM-L210", "Organic chemistry", "disc-chm", 3},
        {"lib-lit", "lib-space-lit", "LIT-L101", "Literature in English", "disc-lit", 2},
    };
    std::map<QString, QStringList> disciplineProgrammes{{"disc-sci", {"prog-waec-sci"}},
                                                        {"disc-phy", {"prog-waec-sci"}}};
    std::map<QString, QJsonArray> curators; // by library space
    QJsonArray requests;
    std::map<QString, QJsonArray> experts; // by discipline
    std::map<QString, QJsonObject> curations;

    QString nextId(const char* prefix)
    {
        return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(++made);
    }

    const Discipline* discipline(const QString& id) const
    {
        for (const auto& d : disciplines)
            if (d.id == id) return &d;
        return nullptr;
    }

    const LibraryCourse* course(const QString& id) const
    {
        for (const auto& c : courses)
            if (c.id == id || c.spaceId == id) return &c;
        return nullptr;
    }

    QJsonObject courseReference(const QString& id) const
    {
        const LibraryCourse* c = course(id);
        if (!c) return QJsonObject{{"courseId", id}};
        return QJsonObject{{"courseId", c->id}, {"title", c->title}, {"code", c->code}};
    }
};

QJsonObject curator(const char* id, const char* email, const QString& since)
{
    return QJsonObject{{"userId", id}, {"displayName", nameOf(id)}, {"email", email}, {"since", since}};
}

// The title of an entry of Physics SS2's Mechanics (a topic, subtopic or point), as its course's
// outline names it: the Library's Mechanics is the course that class is taught from.
QString mechanicsTitle(const char* id)
{
    std::vector<QJsonObject> open;
    for (const auto& topic : demoMechanicsOutline().value("topics").toArray())
        open.push_back(topic.toObject());
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (open[i].value("id").toString() == QLatin1String(id)) return open[i].value("title").toString();
        for (const auto& child : open[i].value("children").toArray())
            open.push_back(child.toObject());
    }
    return QString::fromLatin1(id);
}

// A curation's node on the Library's Mechanics, titled as the course names it.
QJsonObject curationNode(const char* type, const char* id, const char* moduleId = nullptr)
{
    QJsonObject node{{"nodeType", type},
                     {"nodeId", id},
                     {"title", mechanicsTitle(id)},
                     {"createdAt", demo::isoAt(-339, 10)}};
    if (moduleId) node["moduleId"] = moduleId;
    return node;
}

void seedLibrary(LibraryState& state)
{
    state.curators["lib-space-mech"] =
        QJsonArray{curator("demo-staff", demoStaffEmail, demo::isoAt(-472, 8)),
                   curator("user-tutor", "okafor@quillmere.test", demo::isoAt(-346, 8))};
    state.curators["lib-space-waves"] =
        QJsonArray{curator("demo-staff", demoStaffEmail, demo::isoAt(-472, 8))};
    state.curators["lib-space-orgchem"] =
        QJsonArray{curator("user-eze", "eze@quillmere.test", demo::isoAt(-441, 8))};

    state.requests = QJsonArray{
        QJsonObject{{"id", "smereq-okafor-chm"},
                    {"kind", "DISCIPLINE"},
                    {"status", "PENDING"},
                    {"requester", libraryPerson("user-tutor", "Mrs Okafor")},
                    {"qualification", "B.Sc Chemistry; eight years teaching SS chemistry"},
                    {"disciplineId", "disc-chm"},
                    {"disciplineName", "Chemistry"},
                    {"disciplinePath", "Sciences / Chemistry"},
                    {"courseCount", 2}, // Organic chemistry and Introductory biochemistry, below it
                    {"createdAt", demo::isoAt(-3, 15, 20)}},
        QJsonObject{{"id", "smereq-bello-waves"},
                    {"kind", "TUTOR"},
                    {"status", "PENDING"},
                    {"requester", libraryPerson(demo::bello.id, demo::bello.name)},
                    {"qualification", "Physics teacher at Kings College Lagos"},
                    {"courseId", "lib-waves"},
                    {"courseCode", "PHY-L202"},
                    {"courseTitle", "Waves and optics"},
                    {"courseHasPrimary", true},
                    {"createdAt", demo::isoAt(-2, 9, 5)}},
        QJsonObject{{"id", "smereq-adeyemi-lit"},
                    {"kind", "DISCIPLINE"},
                    {"status", "DECLINED"},
                    {"requester", libraryPerson("user-adeyemi", "Tunde Adeyemi")},
                    {"disciplineId", "disc-lit"},
                    {"disciplineName", "Literature"},
                    {"disciplinePath", "Arts and humanities / Literature"},
                    {"courseCount", 1},
                    {"createdAt", demo::isoAt(-27, 11)},
                    {"decidedAt", demo::isoAt(-25, 8, 30)},
                    {"decisionNote", "Please add your teaching record and ask again."}},
    };

    state.experts["disc-sci"] = QJsonArray{QJsonObject{{"assignmentId", "sme-eze-sci"},
                                                       {"sme", libraryPerson("user-eze", "Dr Chioma Eze")},
                                                       {"disciplineId", "disc-sci"},
                                                       {"disciplineName", "Sciences"},
                                                       {"fromAbove", false},
                                                       {"grantedAt", demo::isoAt(-442, 8)}}};
    state.experts["disc-phy"] = QJsonArray{QJsonObject{{"assignmentId", "sme-sam-phy"},
                                                       {"sme", libraryPerson(kStaffId, "Sam Staff")},
                                                       {"disciplineId", "disc-phy"},
                                                       {"disciplineName", "Physics"},
                                                       {"fromAbove", false},
                                                       {"grantedAt", demo::isoAt(-472, 8)}}};

    state.curations["cur-phy-mech"] = QJsonObject{
        {"curationId", "cur-phy-mech"},
        {"name", "Physics SS2 mechanics"},
        {"libraryCourseId", "lib-mech"},
        {"libraryCourseTitle", "Mechanics"},
        {"ownerSpaceId", "space-phy-ss2"},
        {"visibility", "PRIVATE"},
        {"status", "ACTIVE"},
        {"nodes", QJsonArray{curationNode("MODULE", "topic-motion"), curationNode("MODULE", "topic-forces"),
                             curationNode("SUBTOPIC", "sub-friction", "topic-forces"),
                             curationNode("KP", "kp-second-law", "topic-forces")}},
        {"libraryCourses",
         QJsonArray{QJsonObject{{"courseId", "lib-mech"}, {"title", "Mechanics"}, {"code", "PHY-L201"}}}},
        {"createdAt", demo::isoAt(-339, 10)},
        {"updatedAt", demo::isoAt(-16, 14)}};
    // Kings College Lagos, a secondary school, prepares its SS classes for WAEC.
    state.curations["cur-kings-mech"] = QJsonObject{
        {"curationId", "cur-kings-mech"},
        {"name", QString::fromUtf8(demo::kingsCollege.name).append(u" mechanics (WAEC focus)")},
        {"libraryCourseId", "lib-mech"},
        {"libraryCourseTitle", "Mechanics"},
        {"ownerSpaceId", "space-inst-kings"},
        {"visibility", "LISTED"},
        {"status", "ACTIVE"},
        {"nodes", QJsonArray{curationNode("MODULE", "topic-motion"), curationNode("MODULE", "topic-energy")}},
        {"createdAt", demo::isoAt(-409, 10)},
        {"updatedAt", demo::isoAt(-58, 9)}};
}

// A curation as its list shows it (no nodes, a node count instead).
QJsonObject curationSummary(const QJsonObject& detail)
{
    QJsonObject summary = detail;
    summary.remove("nodes");
    summary.remove("libraryCourses");
    summary["nodeCount"] = detail.value("nodes").toArray().size();
    return summary;
}

QJsonArray curationsWhere(const LibraryState& state, const char* key, const std::string& value)
{
    QJsonArray items;
    for (const auto& [id, curation] : state.curations) {
        if (curation.value(key).toString() != text(value)) continue;
        if (std::string(key) == "libraryCourseId" && curation.value("visibility").toString() != "LISTED")
            continue;
        items.append(curationSummary(curation));
    }
    return items;
}

void installDisciplineRoutes(FakeService& service, const std::shared_ptr<LibraryState>& state)
{
    service.route(
        "GET", "/api/v1/admin/disciplines/:disciplineId/programmes", [state](const FakeRequest& request) {
            std::lock_guard lock(state->mutex);
            QJsonArray items;
            for (const QString& id : state->disciplineProgrammes[text(request.pathParam("disciplineId"))]) {
                if (id == "prog-waec-sci") {
                    items.append(QJsonObject{{"programmeId", id},
                                             {"code", "WAEC-SCI"},
                                             {"edition", "2026"},
                                             {"title", "Senior Secondary Sciences"},
                                             {"status", "ACTIVE"},
                                             {"subjectsRequiredCount", 6},
                                             {"subjectsOfferedCount", 9},
                                             {"platformCohortPublished", true},
                                             {"licenceActive", true},
                                             {"visibleToStudents", true},
                                             {"offered", true}});
                } else {
                    items.append(QJsonObject{
                        {"programmeId", id}, {"code", id.toUpper()}, {"title", id}, {"status", "DRAFT"}});
                }
            }
            return FakeResponse::json(200, libraryPage(items));
        });
    service.route(
        "POST", "/api/v1/admin/disciplines/:disciplineId/programmes", [state](const FakeRequest& request) {
            const QString programmeId = request.json.object().value("programmeId").toString();
            if (programmeId.isEmpty())
                return FakeResponse::error(400, "VALIDATION_FAILED", "Name a programme.");
            std::lock_guard lock(state->mutex);
            QStringList& list = state->disciplineProgrammes[text(request.pathParam("disciplineId"))];
            if (!list.contains(programmeId)) list.append(programmeId);
            return FakeResponse::noContent();
        });
    service.route("DELETE", "/api/v1/admin/disciplines/:disciplineId/programmes/:programmeId",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      state->disciplineProgrammes[text(request.pathParam("disciplineId"))].removeAll(
                          text(request.pathParam("programmeId")));
                      return FakeResponse::noContent();
                  });
}

void installLibraryRoutes(FakeService& service, const std::shared_ptr<LibraryState>& state)
{
    service.route(
        "GET", "/api/v1/admin/library/:librarySpaceId/curators", [state](const FakeRequest& request) {
            std::lock_guard lock(state->mutex);
            return FakeResponse::json(200, state->curators[text(request.pathParam("librarySpaceId"))]);
        });
    service.route(
        "POST", "/api/v1/admin/library/:librarySpaceId/curators", [state](const FakeRequest& request) {
            const QString userId = request.json.object().value("userId").toString().trimmed();
            if (userId.isEmpty())
                return FakeResponse::error(400, "VALIDATION_FAILED", "Name the curator to add.");
            std::lock_guard lock(state->mutex);
            QJsonArray& list = state->curators[text(request.pathParam("librarySpaceId"))];
            for (const auto& entry : list)
                if (entry.toObject().value("userId").toString() == userId)
                    return FakeResponse::error(409, "ALREADY_CURATOR",
                                               "They already curate this library course.");
            const QJsonObject added{
                {"userId", userId}, {"displayName", nameOf(userId)}, {"since", demo::isoAt(0, 9)}};
            list.append(added);
            return FakeResponse::json(201, added);
        });
    service.route("DELETE", "/api/v1/admin/library/:librarySpaceId/curators/:userId",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      QJsonArray& list = state->curators[text(request.pathParam("librarySpaceId"))];
                      for (qsizetype i = 0; i < list.size(); ++i) {
                          if (list.at(i).toObject().value("userId").toString() !=
                              text(request.pathParam("userId")))
                              continue;
                          list.removeAt(i);
                          return FakeResponse::noContent();
                      }
                      return FakeResponse::error(404, "NOT_FOUND", "They do not curate this library course.");
                  });
}

void installTutorRoutes(FakeService& service, const std::shared_ptr<LibraryState>& state)
{
    // The pool itself (its tutors, classes and leads, the overview, activity and gaps, and each
    // tutor's own tutoring) is installLibraryTutorPoolDemo's; the course reference reads this
    // library's courses.
    service.route(
        "GET", "/api/v1/admin/library/courses/:courseId/tutors/course", [state](const FakeRequest& request) {
            std::lock_guard lock(state->mutex);
            if (!state->course(text(request.pathParam("courseId"))))
                return FakeResponse::error(404, "NOT_FOUND", "That library course does not exist.");
            return FakeResponse::json(200, state->courseReference(text(request.pathParam("courseId"))));
        });

    // A class's course: its lead tutor and whether it takes tutors from the library.
    const auto tutoring = [](const FakeRequest& request, bool libraryTutors, const QString& leadId) {
        QJsonArray tutors;
        if (!leadId.isEmpty()) {
            tutors.append(QJsonObject{
                {"assignmentId", QString(QStringLiteral("ta-") + leadId)},
                 {"groupId", text(request.pathParam("groupId"))}, {"tutorUserId", leadId},
                 {"tutorName", nameOf(leadId)}, {"status", "ACTIVE"}, {"assignedAt", demo::isoAt(0, 9)},
                 {"source", "LIBRARY"}, {"role", "LEAD"}, {"pinned", true},
                 {"libraryCourse",
                  QJsonObject{{"courseId", "lib-mech"}, {"title", "Mechanics"}, {"code", "PHY-L201"}}}});
        }
        return QJsonObject{{"groupId", text(request.pathParam("groupId"))},
                           {"libraryTutors", libraryTutors},
                           {"inherits", false},
                           {"tutors", tutors}};
    };
    service.route("PUT", "/api/v1/class-offerings/:spaceId/courses/:groupId/library-tutors",
                  [tutoring](const FakeRequest& request) {
                      const bool enabled = request.json.object().value("enabled").toBool();
                      return FakeResponse::json(
                          200, tutoring(request, enabled, enabled ? "user-tutor" : QString()));
                  });
}

void installExpertRoutes(FakeService& service, const std::shared_ptr<LibraryState>& state)
{
    // The staff's queue of requests.
    service.route("GET", "/api/v1/admin/sme-requests", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        QJsonArray items;
        for (const auto& entry : state->requests)
            if (entry.toObject().value("status").toString() == text(request.queryValue("status")))
                items.append(entry);
        const qint64 pageNumber = number(request, "page", 0);
        return FakeResponse::json(200, libraryPage(pageNumber == 0 ? items : QJsonArray{}, pageNumber));
    });
    const auto decide = [state](const FakeRequest& request, const char* status) {
        std::lock_guard lock(state->mutex);
        for (qsizetype i = 0; i < state->requests.size(); ++i) {
            QJsonObject entry = state->requests.at(i).toObject();
            if (entry.value("id").toString() != text(request.pathParam("requestId"))) continue;
            if (entry.value("status").toString() != "PENDING")
                return FakeResponse::error(409, "ALREADY_DECIDED", "That request has already been decided.");
            entry["status"] = status;
            entry["decidedAt"] = demo::isoAt(0, 9);
            if (request.json.object().contains("note"))
                entry["decisionNote"] = request.json.object().value("note");
            state->requests.replace(i, entry);
            if (std::string(status) == "APPROVED" && entry.value("kind").toString() == "DISCIPLINE") {
                const QString disciplineId = entry.value("disciplineId").toString();
                state->experts[disciplineId].append(
                    QJsonObject{{"assignmentId", state->nextId("sme")},
                                {"sme", entry.value("requester")},
                                {"disciplineId", disciplineId},
                                {"disciplineName", entry.value("disciplineName")},
                                {"fromAbove", false},
                                {"grantedAt", demo::isoAt(0, 9)}});
            }
            return FakeResponse::json(200, entry);
        }
        return FakeResponse::error(404, "NOT_FOUND", "That request does not exist.");
    };
    service.route("POST", "/api/v1/admin/sme-requests/:requestId/approve",
                  [decide](const FakeRequest& request) { return decide(request, "APPROVED"); });
    service.route("POST", "/api/v1/admin/sme-requests/:requestId/decline",
                  [decide](const FakeRequest& request) { return decide(request, "DECLINED"); });

    // The experts of a discipline, with those of the disciplines above it.
    service.route("GET", "/api/v1/admin/disciplines/:disciplineId/smes", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        QJsonArray items = state->experts[text(request.pathParam("disciplineId"))];
        const Discipline* d = state->discipline(text(request.pathParam("disciplineId")));
        while (d && !d->parentId.isEmpty()) {
            for (const auto& entry : state->experts[d->parentId]) {
                QJsonObject inherited = entry.toObject();
                inherited["fromAbove"] = true;
                items.append(inherited);
            }
            d = state->discipline(d->parentId);
        }
        return FakeResponse::json(200, libraryPage(items));
    });
    service.route(
        "POST", "/api/v1/admin/disciplines/:disciplineId/smes", [state](const FakeRequest& request) {
            const QString userId = request.json.object().value("userId").toString().trimmed();
            if (userId.isEmpty())
                return FakeResponse::error(400, "VALIDATION_FAILED", "Name the expert to add.");
            std::lock_guard lock(state->mutex);
            const Discipline* d = state->discipline(text(request.pathParam("disciplineId")));
            if (!d) return FakeResponse::error(404, "NOT_FOUND", "That discipline does not exist.");
            QJsonArray& list = state->experts[d->id];
            for (const auto& entry : list)
                if (entry.toObject().value("sme").toObject().value("userId").toString() == userId)
                    return FakeResponse::error(409, "ALREADY_SME",
                                               "They are already an expert of this discipline.");
            const QJsonObject added{{"assignmentId", state->nextId("sme")},
                                    {"sme", QJsonObject{{"userId", userId}, {"displayName", nameOf(userId)}}},
                                    {"disciplineId", d->id},
                                    {"disciplineName", d->name},
                                    {"fromAbove", false},
                                    {"grantedAt", demo::isoAt(0, 9)}};
            list.append(added);
            return FakeResponse::json(201, added);
        });
    service.route("DELETE", "/api/v1/admin/disciplines/:disciplineId/smes/:assignmentId",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      QJsonArray& list = state->experts[text(request.pathParam("disciplineId"))];
                      for (qsizetype i = 0; i < list.size(); ++i) {
                          if (list.at(i).toObject().value("assignmentId").toString() !=
                              text(request.pathParam("assignmentId")))
                              continue;
                          list.removeAt(i);
                          return FakeResponse::noContent();
                      }
                      return FakeResponse::error(404, "NOT_FOUND", "That expert is not assigned here.");
                  });
}

void installCurationRoutes(FakeService& service, const std::shared_ptr<LibraryState>& state)
{
    service.route("GET", "/api/v1/curations", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        return FakeResponse::json(
            200, libraryPage(curationsWhere(*state, "ownerSpaceId", request.queryValue("ownerSpaceId"))));
    });
    service.route("GET", "/api/v1/curations/:curationId", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        const auto found = state->curations.find(text(request.pathParam("curationId")));
        if (found == state->curations.end())
            return FakeResponse::error(404, "NOT_FOUND", "That curation does not exist.");
        return FakeResponse::json(200, found->second);
    });
    // Installed after ":curationId", so the listed ones win.
    service.route("GET", "/api/v1/curations/listed", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        return FakeResponse::json(200, libraryPage(curationsWhere(*state, "libraryCourseId",
                                                                  request.queryValue("libraryCourseId"))));
    });
    service.route("GET", "/api/v1/curations/:curationId/drift", [](const FakeRequest&) {
        return FakeResponse::json(
            200,
            QJsonObject{{"resolvedAsOf", demo::isoAt(0, 8)},
                        {"items", QJsonArray{QJsonObject{
                                      {"parentNodeType", "MODULE"},
                                      {"parentNodeId", "topic-forces"},
                                      {"childNodeType", "SUBTOPIC"},
                                      {"childNodeId", "st-circular"},
                                      {"childTitle", "Circular motion"},
                                      {"childCreatedAt", demo::isoAt(-15, 10)},
                                      {"kind", "ADDED"},
                                      {"note", "Added to the library after this curation was made."}}}}});
    });
    const auto made = [state](const QJsonObject& body, const QString& ownerSpaceId, const QString& name,
                              const QString& visibility, const QJsonArray& nodes, const QString& from) {
        QJsonObject curation{{"curationId", state->nextId("cur")},
                             {"name", name},
                             {"libraryCourseId", body.value("libraryCourseId")},
                             {"ownerSpaceId", ownerSpaceId},
                             {"visibility", visibility},
                             {"status", "ACTIVE"},
                             {"nodes", nodes},
                             {"createdAt", demo::isoAt(0, 9)},
                             {"updatedAt", demo::isoAt(0, 9)}};
        if (const LibraryCourse* c = state->course(body.value("libraryCourseId").toString()))
            curation["libraryCourseTitle"] = c->title;
        if (!from.isEmpty()) curation["adoptedFromCurationId"] = from;
        state->curations[curation.value("curationId").toString()] = curation;
        return curationSummary(curation);
    };
    service.route("POST", "/api/v1/curations", [state, made](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        if (body.value("name").toString().trimmed().isEmpty())
            return FakeResponse::error(400, "VALIDATION_FAILED", "A curation needs a name.");
        std::lock_guard lock(state->mutex);
        return FakeResponse::json(
            201, made(body, body.value("ownerSpaceId").toString(), body.value("name").toString(),
                      body.value("visibility").toString("PRIVATE"), QJsonArray{}, QString()));
    });
    service.route("POST", "/api/v1/curations/:curationId/adopt", [state, made](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        std::lock_guard lock(state->mutex);
        const auto found = state->curations.find(text(request.pathParam("curationId")));
        if (found == state->curations.end() || found->second.value("visibility").toString() != "LISTED")
            return FakeResponse::error(404, "NOT_FOUND", "That curation is not listed.");
        const QJsonObject source = found->second;
        return FakeResponse::json(
            201, made(source, body.value("ownerSpaceId").toString(), body.value("name").toString(), "PRIVATE",
                      source.value("nodes").toArray(), source.value("curationId").toString()));
    });
    const auto editNodes = [state](const FakeRequest& request, bool add) {
        std::lock_guard lock(state->mutex);
        const auto found = state->curations.find(text(request.pathParam("curationId")));
        if (found == state->curations.end())
            return FakeResponse::error(404, "NOT_FOUND", "That curation does not exist.");
        QJsonArray nodes = found->second.value("nodes").toArray();
        for (const auto& refValue : request.json.object().value("nodes").toArray()) {
            const QJsonObject ref = refValue.toObject();
            qsizetype at = -1;
            for (qsizetype i = 0; i < nodes.size(); ++i)
                if (nodes.at(i).toObject().value("nodeId") == ref.value("nodeId")) at = i;
            if (add && at < 0) {
                nodes.append(QJsonObject{{"nodeType", ref.value("nodeType")},
                                         {"nodeId", ref.value("nodeId")},
                                         {"title", ref.value("nodeId")},
                                         {"createdAt", demo::isoAt(0, 9)}});
            } else if (!add && at >= 0) {
                nodes.removeAt(at);
            }
        }
        found->second["nodes"] = nodes;
        found->second["updatedAt"] = demo::isoAt(0, 9);
        return FakeResponse::json(200, found->second);
    };
    service.route("POST", "/api/v1/curations/:curationId/nodes",
                  [editNodes](const FakeRequest& request) { return editNodes(request, true); });
    service.route("DELETE", "/api/v1/curations/:curationId/nodes",
                  [editNodes](const FakeRequest& request) { return editNodes(request, false); });
    service.route("POST", "/api/v1/curations/:curationId/nodes/create", [state](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        if (body.value("title").toString().trimmed().isEmpty())
            return FakeResponse::error(400, "VALIDATION_FAILED", "A new node needs a title.");
        std::lock_guard lock(state->mutex);
        const auto found = state->curations.find(text(request.pathParam("curationId")));
        if (found == state->curations.end())
            return FakeResponse::error(404, "NOT_FOUND", "That curation does not exist.");
        QJsonArray nodes = found->second.value("nodes").toArray();
        QJsonObject node{{"nodeType", body.value("nodeType")},
                         {"nodeId", state->nextId("node")},
                         {"title", body.value("title")},
                         {"createdAt", demo::isoAt(0, 9)}};
        if (body.value("nodeType").toString() != "MODULE") node["moduleId"] = body.value("parentId");
        nodes.append(node);
        found->second["nodes"] = nodes;
        return FakeResponse::json(201, found->second);
    });
}

} // namespace

void installLibraryAdminDemo(FakeService& service)
{
    auto state = std::make_shared<LibraryState>();
    seedLibrary(*state);
    installDisciplineRoutes(service, state);
    installLibraryRoutes(service, state);
    installTutorRoutes(service, state);
    installLibraryTutorPoolDemo(service);
    installExpertRoutes(service, state);
    installCurationRoutes(service, state);
}

} // namespace qm::test
