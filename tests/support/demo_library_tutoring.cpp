// Demo data: the Library as everyone browses it, beside the library administration demo (which
// keeps the curators, pools, experts and curations of the same courses). A three-level tree of disciplines with every
// standing of the demo user (the expert, the expert above, asked, declined with the decider's
// note, free to ask), courses filed under one or two disciplines, a few filed nowhere and over a
// hundred in all, so pages, "Show more" and the partial unfiled list show. The staff's changes
// to disciplines and courses and the users' requests are kept for the life of the service.
#include "demo_content.h"
#include "demo_course_facts.h"
#include "demo_data.h"
#include "demo_org_facts.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace qm::test {

void installLibraryTutoringDemo(FakeService& service);

namespace {

QString ltText(const std::string& value) { return QString::fromStdString(value); }

qint64 ltNumber(const FakeRequest& request, const char* key, qint64 fallback)
{
    bool ok = false;
    const qint64 value = ltText(request.queryValue(key)).toLongLong(&ok);
    return ok ? value : fallback;
}

struct LtDiscipline
{
    QString id;
    QString name;
    QString parentId; // empty: top level
    QString standing; // the demo user's standing as expert
    bool mayAsk = false;
    QString note;
};

struct LtCourse
{
    QString id;
    QString spaceId;
    QString code;
    QString title;
    QStringList disciplineIds; // empty: filed nowhere
    QString tutorStanding;
    bool mayAskToTutor = false;
    QString note;
};

// The library's history course "lib-his-<n>" (n from 1): "History of West Africa, part 1" and on.
QString ltHistoryTitle(int n)
{
    static const char* const eras[] = {
        "West Africa",       "the Sahel",     "the Atlantic world",   "Nigeria",
        "the Benin kingdom", "Oyo",           "the Sokoto caliphate", "Lagos",
        "the Niger delta",   "colonial rule", "independence",         "Africa and the world"};
    return QStringLiteral("History of %1, part %2").arg(QLatin1String(eras[(n - 1) % 12])).arg((n - 1) / 12 + 1);
}

struct LtState
{
    std::mutex mutex;
    int made = 0;
    std::vector<LtDiscipline> disciplines{
        {"disc-sci", "Sciences", "", "", true, ""},
        {"disc-phy", "Physics", "disc-sci", "SME", false, ""},
        {"disc-mechx", "Classical mechanics", "disc-phy", "SME_ABOVE", false, ""},
        {"disc-chm", "Chemistry", "disc-sci", "ASKED", false, ""},
        {"disc-orgx", "Organic chemistry", "disc-chm", "", true, ""},
        {"disc-bioc", "Biochemistry", "disc-chm", "DECLINED", true,
         "We need a record of teaching biochemistry. Add it and ask again."},
        {"disc-arts", "Arts and humanities", "", "", true, ""},
        {"disc-lit", "Literature", "disc-arts", "", true, ""},
        {"disc-hist", "History", "disc-arts", "", true, ""},
        {"disc-lang", "Languages", "disc-arts", "", true, ""},
        {"disc-yor", "Yoruba", "disc-lang", "", true, ""},
    };
    std::vector<LtCourse> courses;

    LtState()
    {
        courses = {
            {"lib-mech",
             "lib-space-mech",
             "PHY-L201",
             "Mechanics",
             {"disc-phy", "disc-mechx"},
             "TUTOR",
             false,
             ""},
            {"lib-waves",
             "lib-space-waves",
             "PHY-L202",
             "Waves and optics",
             {"disc-phy"},
             "ASKED",
             false,
             ""},
            {"lib-orgchem",
             "lib-space-orgchem",
             "CHM-L210",
             "Organic chemistry",
             {"disc-orgx"},
             "",
             true,
             ""},
            {"lib-biochem",
             "lib-space-biochem",
             "BCH-L110",
             "Introductory biochemistry",
             {"disc-bioc"},
             "DECLINED",
             true,
             "Ask again once you have taught this course for a year."},
            {"lib-lit", "lib-space-lit", "LIT-L101", "Literature in English", {"disc-lit"}, "", true, ""},
            {"lib-stats",
             "lib-space-stats",
             "STA-L101",
             "Statistics for the social sciences",
             {},
             "",
             false,
             ""},
            {"lib-ict", "lib-space-ict", "ICT-L100", "Computer studies", {}, "", false, ""},
        };
        for (int i = 1; i <= 60; ++i)
            courses.push_back({QStringLiteral("lib-his-%1").arg(i),
                                              QStringLiteral("lib-space-his-%1").arg(i),
                                                             QStringLiteral("HIS-L%1").arg(100 + i),
                                                                            ltHistoryTitle(i), {"disc-hist"},
                                                                            "", true, ""});
        for (int i = 1; i <= 40; ++i)
            courses.push_back({QStringLiteral("lib-yor-%1").arg(i),
                QStringLiteral("lib-space-yor-%1").arg(i),
                               QStringLiteral("YOR-L%1").arg(200 + i),
                                              QStringLiteral("Yoruba language and texts %1").arg(i),
                                                             {"disc-yor"}, "", true, ""});
    }

    QString nextId(const char* prefix)
    {
        return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(++made);
    }

    LtDiscipline* discipline(const QString& id)
    {
        for (auto& d : disciplines)
            if (d.id == id) return &d;
        return nullptr;
    }

    bool hasChildren(const QString& id) const
    {
        return std::any_of(disciplines.begin(), disciplines.end(),
                           [&](const LtDiscipline& d) { return d.parentId == id; });
    }

    // The discipline and every one below it.
    QStringList below(const QString& id) const
    {
        QStringList found{id};
        for (const auto& d : disciplines)
            if (d.parentId == id) found += below(d.id);
        return found;
    }

    bool filedUnder(const LtCourse& c, const QString& id) const
    {
        const QStringList all = below(id);
        return std::any_of(c.disciplineIds.begin(), c.disciplineIds.end(),
                           [&](const QString& d) { return all.contains(d); });
    }

    qint64 courseCount(const QString& id) const
    {
        return std::count_if(courses.begin(), courses.end(),
                             [&](const LtCourse& c) { return filedUnder(c, id); });
    }

    QString pathOf(const QString& id)
    {
        QStringList names;
        const LtDiscipline* d = discipline(id);
        for (int guard = 0; d && guard < 64; ++guard) {
            names.prepend(d->name);
            d = d->parentId.isEmpty() ? nullptr : discipline(d->parentId);
        }
        return names.join(QStringLiteral(" › "));
    }

    QJsonObject nodeJson(const LtDiscipline& d, bool staff) const
    {
        QJsonObject json{{"disciplineId", d.id},
                         {"name", d.name},
                         {"courseCount", courseCount(d.id)},
                         {"canEdit", staff},
                         {"mayAskToBeSme", d.mayAsk}};
        if (!d.parentId.isEmpty()) json["parentDisciplineId"] = d.parentId;
        if (!d.standing.isEmpty()) json["smeStanding"] = d.standing;
        if (!d.note.isEmpty()) json["decisionNote"] = d.note;
        return json;
    }

    QJsonObject disciplineJson(const LtDiscipline& d) const
    {
        QJsonObject json{{"disciplineId", d.id},
                         {"name", d.name},
                         {"hasChildren", hasChildren(d.id)},
                         {"createdAt", demo::isoAt(-503, 8)}};
        if (!d.parentId.isEmpty()) json["parentDisciplineId"] = d.parentId;
        return json;
    }

    QJsonArray pathsOf(const LtCourse& c)
    {
        QJsonArray paths;
        for (const QString& id : c.disciplineIds)
            paths.append(pathOf(id));
        return paths;
    }

    QJsonObject courseJson(const LtCourse& c, bool staff)
    {
        QJsonObject json{{"courseId", c.id},
                         {"code", c.code},
                         {"title", c.title},
                         {"units", 2},
                         {"canEdit", staff},
                         {"mayAskToTutor", c.mayAskToTutor},
                         {"librarySpaceId", c.spaceId},
                         {"disciplinePaths", pathsOf(c)}};
        if (!c.tutorStanding.isEmpty()) json["tutorStanding"] = c.tutorStanding;
        if (!c.note.isEmpty()) json["decisionNote"] = c.note;
        return json;
    }

    QJsonObject summaryJson(const LtCourse& c)
    {
        return QJsonObject{{"libraryCourseId", c.id},
                           {"librarySpaceId", c.spaceId},
                           {"title", c.title},
                           {"code", c.code},
                           {"disciplinePaths", pathsOf(c)},
                           {"createdAt", demo::isoAt(-472, 8)},
                           {"units", 2},
                           {"sourceLabel", "Quillmere library"}};
    }
};

QJsonObject ltPage(const QJsonArray& items, qint64 pageNumber, qint64 size, qint64 total)
{
    return QJsonObject{{"items", items},
                       {"page", pageNumber},
                       {"size", size},
                       {"totalElements", total},
                       {"totalPages", total == 0 ? 0 : (total + size - 1) / size}};
}

// Staff see the editing controls; the demo student and tutor do not.
bool ltStaff(const FakeService& service, const FakeRequest& request)
{
    const std::string who = demoAccountOf(service, request);
    return who != demoStudentEmail && who != demoTutorEmail;
}

void installBrowseRoutes(FakeService& service, const std::shared_ptr<LtState>& state)
{
    FakeService* owner = &service;
    service.route("GET", "/api/v1/library/tree", [state, owner](const FakeRequest& request) {
        const bool staff = ltStaff(*owner, request);
        std::lock_guard lock(state->mutex);
        QJsonArray nodes;
        for (const auto& d : state->disciplines)
            nodes.append(state->nodeJson(d, staff));
        return FakeResponse::json(200, nodes);
    });
    service.route("GET", "/api/v1/library/courses", [state, owner](const FakeRequest& request) {
        const bool staff = ltStaff(*owner, request);
        const QString discipline = ltText(request.queryValue("disciplineId"));
        const QString q = ltText(request.queryValue("q")).trimmed();
        const qint64 pageNumber = std::max<qint64>(0, ltNumber(request, "page", 0));
        const qint64 size = std::max<qint64>(1, ltNumber(request, "size", 30));
        std::lock_guard lock(state->mutex);
        QJsonArray items;
        qint64 total = 0;
        for (const auto& c : state->courses) {
            if (!discipline.isEmpty() && !state->filedUnder(c, discipline)) continue;
            if (!q.isEmpty() &&
                !QString(c.code + QLatin1Char(' ') + c.title).contains(q, Qt::CaseInsensitive))
                continue;
            if (total >= pageNumber * size && total < (pageNumber + 1) * size)
                items.append(state->courseJson(c, staff));
            ++total;
        }
        return FakeResponse::json(200, ltPage(items, pageNumber, size, total));
    });
    service.route("POST", "/api/v1/smes/me/library/discipline-requests", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        LtDiscipline* d = state->discipline(request.json.object().value("disciplineId").toString());
        if (!d) return FakeResponse::error(404, "NOT_FOUND", "That discipline does not exist.");
        if (!d->mayAsk)
            return FakeResponse::error(409, "ALREADY_ASKED", "You have already asked for this discipline.");
        d->standing = QStringLiteral("ASKED");
        d->mayAsk = false;
        d->note.clear();
        return FakeResponse::json(201, QJsonObject{{"id", state->nextId("smereq")},
                                                   {"kind", "DISCIPLINE"},
                                                   {"status", "PENDING"},
                                                   {"disciplineId", d->id},
                                                   {"disciplineName", d->name}});
    });
    service.route("POST", "/api/v1/smes/me/library/tutor-requests", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        const QString id = request.json.object().value("courseId").toString();
        for (auto& c : state->courses) {
            if (c.id != id) continue;
            if (!c.mayAskToTutor)
                return FakeResponse::error(409, "ALREADY_ASKED",
                                           "You have already asked to tutor this course.");
            c.tutorStanding = QStringLiteral("ASKED");
            c.mayAskToTutor = false;
            c.note.clear();
            return FakeResponse::json(201, QJsonObject{{"id", state->nextId("smereq")},
                                                       {"kind", "TUTOR"},
                                                       {"status", "PENDING"},
                                                       {"courseId", c.id},
                                                       {"courseCode", c.code},
                                                       {"courseTitle", c.title}});
        }
        return FakeResponse::error(404, "NOT_FOUND", "That library course does not exist.");
    });
}

// The expert's own reading: the same tree with the standing of each discipline, and the
// courses of a discipline (or below it) or of a search, with the standing as a tutor.
void installExpertRoutes(FakeService& service, const std::shared_ptr<LtState>& state)
{
    service.route("GET", "/api/v1/smes/me/library/tree", [state](const FakeRequest&) {
        std::lock_guard lock(state->mutex);
        QJsonArray nodes;
        for (const auto& d : state->disciplines) {
            QJsonObject node{{"disciplineId", d.id},
                             {"name", d.name},
                             {"courseCount", state->courseCount(d.id)},
                             {"standing", d.standing.isEmpty() ? QStringLiteral("NONE") : d.standing}};
            if (!d.parentId.isEmpty()) node["parentDisciplineId"] = d.parentId;
            if (!d.note.isEmpty()) node["decisionNote"] = d.note;
            nodes.append(node);
        }
        return FakeResponse::json(200, nodes);
    });
    service.route("GET", "/api/v1/smes/me/library/courses", [state](const FakeRequest& request) {
        const QString discipline = ltText(request.queryValue("disciplineId"));
        const QString q = ltText(request.queryValue("q")).trimmed();
        const qint64 pageNumber = std::max<qint64>(0, ltNumber(request, "page", 0));
        const qint64 size = std::max<qint64>(1, ltNumber(request, "size", 30));
        std::lock_guard lock(state->mutex);
        QJsonArray items;
        qint64 total = 0;
        for (const auto& c : state->courses) {
            if (!discipline.isEmpty() && !state->filedUnder(c, discipline)) continue;
            if (!q.isEmpty() &&
                !QString(c.code + QLatin1Char(' ') + c.title).contains(q, Qt::CaseInsensitive))
                continue;
            if (total >= pageNumber * size && total < (pageNumber + 1) * size) {
                QJsonObject row{
                    {"courseId", c.id},
                    {"code", c.code},
                    {"title", c.title},
                    {"units", 2},
                    {"inMyDisciplines", state->filedUnder(c, QStringLiteral("disc-phy"))},
                     {"tutorStanding", c.tutorStanding.isEmpty() ? QStringLiteral("NONE") : c.tutorStanding},
                      {"mayAskToTutor", c.mayAskToTutor}};
                if (!c.note.isEmpty()) row["decisionNote"] = c.note;
                items.append(row);
            }
            ++total;
        }
        return FakeResponse::json(200, ltPage(items, pageNumber, size, total));
    });
}

void installDisciplineChanges(FakeService& service, const std::shared_ptr<LtState>& state)
{
    service.route("GET", "/api/v1/admin/disciplines", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        const QString parent = ltText(request.queryValue("parentId"));
        QJsonArray items;
        for (const auto& d : state->disciplines)
            if (d.parentId == parent) items.append(state->disciplineJson(d));
        return FakeResponse::json(200, ltPage(items, 0, 100, items.size()));
    });
    service.route("GET", "/api/v1/admin/disciplines/:disciplineId", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        const LtDiscipline* d = state->discipline(ltText(request.pathParam("disciplineId")));
        if (!d) return FakeResponse::error(404, "NOT_FOUND", "That discipline does not exist.");
        return FakeResponse::json(200, state->disciplineJson(*d));
    });
    service.route("POST", "/api/v1/admin/disciplines", [state](const FakeRequest& request) {
        const QString name = request.json.object().value("name").toString().trimmed();
        if (name.isEmpty())
            return FakeResponse::error(400, "VALIDATION_FAILED", "A discipline needs a name.");
        std::lock_guard lock(state->mutex);
        const QString parent = request.json.object().value("parentDisciplineId").toString();
        if (!parent.isEmpty() && !state->discipline(parent))
            return FakeResponse::error(404, "NOT_FOUND", "The parent discipline does not exist.");
        state->disciplines.push_back({state->nextId("disc"), name, parent, "", true, ""});
        return FakeResponse::json(201, state->disciplineJson(state->disciplines.back()));
    });
    service.route("PATCH", "/api/v1/admin/disciplines/:disciplineId", [state](const FakeRequest& request) {
        const QString name = request.json.object().value("name").toString().trimmed();
        if (name.isEmpty())
            return FakeResponse::error(400, "VALIDATION_FAILED", "A discipline needs a name.");
        std::lock_guard lock(state->mutex);
        LtDiscipline* d = state->discipline(ltText(request.pathParam("disciplineId")));
        if (!d) return FakeResponse::error(404, "NOT_FOUND", "That discipline does not exist.");
        d->name = name;
        return FakeResponse::json(200, state->disciplineJson(*d));
    });
    service.route("DELETE", "/api/v1/admin/disciplines/:disciplineId", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        const QString id = ltText(request.pathParam("disciplineId"));
        if (!state->discipline(id))
            return FakeResponse::error(404, "NOT_FOUND", "That discipline does not exist.");
        if (state->hasChildren(id) || state->courseCount(id) > 0)
            return FakeResponse::error(409, "DISCIPLINE_IN_USE",
                                       "Move its disciplines and library courses elsewhere first.");
        std::erase_if(state->disciplines, [&id](const LtDiscipline& d) { return d.id == id; });
        return FakeResponse::noContent();
    });
    service.route("GET", "/api/v1/admin/disciplines/tree", [state](const FakeRequest&) {
        std::lock_guard lock(state->mutex);
        QJsonArray nodes;
        for (const auto& d : state->disciplines) {
            QJsonObject node{
                {"disciplineId", d.id}, {"name", d.name}, {"courseCount", state->courseCount(d.id)}};
            if (!d.parentId.isEmpty()) node["parentDisciplineId"] = d.parentId;
            nodes.append(node);
        }
        return FakeResponse::json(200, nodes);
    });
    service.route("GET", "/api/v1/admin/disciplines/:disciplineId/library-courses",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      const QString id = ltText(request.pathParam("disciplineId"));
                      QJsonArray items;
                      for (const auto& c : state->courses)
                          if (c.disciplineIds.contains(id) && items.size() < 100)
                              items.append(state->summaryJson(c));
                      return FakeResponse::json(200, ltPage(items, 0, 100, items.size()));
                  });
    service.route("POST", "/api/v1/admin/disciplines/:disciplineId/library-courses",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      const QString id = ltText(request.pathParam("disciplineId"));
                      if (!state->discipline(id))
                          return FakeResponse::error(404, "NOT_FOUND", "That discipline does not exist.");
                      for (auto& c : state->courses) {
                          if (c.id != request.json.object().value("libraryCourseId").toString()) continue;
                          if (!c.disciplineIds.contains(id)) c.disciplineIds.append(id);
                          return FakeResponse::noContent();
                      }
                      return FakeResponse::error(404, "NOT_FOUND", "That library course does not exist.");
                  });
    service.route("DELETE", "/api/v1/admin/disciplines/:disciplineId/library-courses/:libraryCourseId",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      for (auto& c : state->courses)
                          if (c.id == ltText(request.pathParam("libraryCourseId")))
                              c.disciplineIds.removeAll(ltText(request.pathParam("disciplineId")));
                      return FakeResponse::noContent();
                  });
    // The staff's list of library courses over the same tree: the first page, "q" over code and
    // title, each with its discipline paths (none for a course filed nowhere).
    service.route("GET", "/api/v1/admin/library/courses", [state](const FakeRequest& request) {
        const QString q = ltText(request.queryValue("q")).trimmed();
        const qint64 size = std::max<qint64>(1, ltNumber(request, "size", 20));
        std::lock_guard lock(state->mutex);
        QJsonArray items;
        qint64 total = 0;
        for (const auto& c : state->courses) {
            if (!q.isEmpty() &&
                !QString(c.code + QLatin1Char(' ') + c.title).contains(q, Qt::CaseInsensitive))
                continue;
            if (total < size) items.append(state->summaryJson(c));
            ++total;
        }
        return FakeResponse::json(200, ltPage(items, 0, size, total));
    });
    service.route("POST", "/api/v1/admin/library", [state](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        const QString name = body.value("name").toString().trimmed();
        if (name.isEmpty())
            return FakeResponse::error(400, "VALIDATION_FAILED", "A library course needs a name.");
        std::lock_guard lock(state->mutex);
        const QString discipline = body.value("disciplineId").toString();
        if (!discipline.isEmpty() && !state->discipline(discipline))
            return FakeResponse::error(404, "NOT_FOUND", "That discipline does not exist.");
        const QString id = state->nextId("lib");
        LtCourse made{id,
                      QStringLiteral("lib-space-") + id, QString(), name,
                                     discipline.isEmpty() ? QStringList{} : QStringList{discipline}, "",
                                     false, ""};
        state->courses.push_back(made);
        QJsonObject json{{"librarySpaceId", made.spaceId},
                         {"libraryCourseId", id},
                         {"name", name},
                         {"createdAt", demo::isoAt(0, 9)}};
        if (body.contains("description")) json["description"] = body.value("description");
        return FakeResponse::json(201, json);
    });
}

// --- Tutor pools, the tutors overview, gaps and the people search, over the Library courses'
// facts (demo_org_facts.h)

QString ltNameOf(const QString& userId)
{
    static const std::map<QString, QString> names{
        {demo::staffAccount.id, demo::staffAccount.name},
        {demo::tutorAccount.id, demo::tutorAccount.name},
        {demo::classTutor.id, demo::classTutor.name},
        {demo::bello.id, demo::bello.name},
        {"user-eze", "Dr Chioma Eze"},
        {"user-adeyemi", "Tunde Adeyemi"},
        {"user-ada", "Ada Obi"},
        {"user-ngozi", demo::ngozi.name},
        {"user-femi", "Femi Lawal"},
    };
    const auto found = names.find(userId);
    return found == names.end() ? userId : found->second;
}

QJsonObject ltPerson(const QString& id) { return QJsonObject{{"userId", id}, {"displayName", ltNameOf(id)}}; }

const demo::DemoLibraryCourseFacts* ltFacts(const QString& courseId)
{
    for (const demo::DemoLibraryCourseFacts& course : demo::libraryCourseFacts)
        if (courseId == QLatin1String(course.id)) return &course;
    return nullptr;
}

QJsonObject ltCourseReference(const demo::DemoLibraryCourseFacts& course)
{
    return QJsonObject{{"courseId", course.id}, {"title", course.title}, {"code", course.code}};
}

// A pool entry without its leads, which come from the classes when the pool is read.
QJsonObject ltTutor(const demo::DemoLibraryCourseFacts& course, const demo::DemoLibraryTutor& tutor)
{
    QJsonObject json{{"id", tutor.poolEntryId},   {"libraryCourseId", course.id},
                     {"userId", tutor.person.id}, {"name", QString::fromUtf8(tutor.person.name)},
                     {"rank", tutor.rank},        {"available", tutor.available},
                     {"status", "ACTIVE"},        {"assignedAt", demo::isoAt(-341, 9)}};
    if (tutor.capacityClasses > 0) json["capacityClasses"] = tutor.capacityClasses;
    return json;
}

QJsonObject ltClass(const demo::DemoLibraryClass& klass)
{
    QJsonObject row{{"classSpaceId", klass.classSpaceId}, {"className", klass.className},
                    {"groupId", klass.groupId},           {"groupSpaceId", klass.classSpaceId},
                    {"leadSource", klass.leadSource},     {"pinned", klass.pinned},
                    {"students", klass.students}};
    if (klass.leadId) row["lead"] = ltPerson(QString::fromUtf8(klass.leadId));
    if (klass.gap) row["gap"] = klass.gap;
    return row;
}

struct LtPools
{
    std::mutex mutex;
    int made = 0;
    std::map<QString, QJsonArray> pools;   // by library course, the entries without their leads
    std::map<QString, QJsonArray> classes; // by library course, with their present leads

    LtPools()
    {
        for (const demo::DemoLibraryCourseFacts& course : demo::libraryCourseFacts) {
            QJsonArray& pool = pools[QString::fromUtf8(course.id)];
            for (int i = 0; i < course.tutorCount; ++i)
                pool.append(ltTutor(course, course.tutors[i]));
            QJsonArray& rows = classes[QString::fromUtf8(course.id)];
            for (int i = 0; i < course.classCount; ++i)
                rows.append(ltClass(course.classes[i]));
        }
    }

    // The classes of a course that this person leads, and their students.
    std::pair<qint64, qint64> ledBy(const QString& courseId, const QString& userId)
    {
        qint64 led = 0, students = 0;
        for (const auto& value : classes[courseId]) {
            const QJsonObject row = value.toObject();
            if (row.value("lead").toObject().value("userId").toString() != userId) continue;
            ++led;
            students += row.value("students").toInteger();
        }
        return {led, students};
    }

    // A pool entry as the pool page reads it: its leads counted from the classes.
    QJsonObject entryWithLeads(const QString& courseId, QJsonObject entry)
    {
        const auto [led, students] = ledBy(courseId, entry.value("userId").toString());
        entry["classesLed"] = led;
        entry["studentsLed"] = students;
        return entry;
    }

    // Classes of the course that lack a proper lead.
    qint64 gapClasses(const QString& courseId)
    {
        qint64 n = 0;
        for (const auto& value : classes[courseId])
            n += value.toObject().contains("gap") ? 1 : 0;
        return n;
    }

    QString primaryOf(const QString& courseId)
    {
        for (const auto& value : pools[courseId])
            if (value.toObject().value("rank").toString() == QLatin1String("PRIMARY"))
                return value.toObject().value("userId").toString();
        return {};
    }
};

QJsonObject ltActivity(const QString& from, const QString& to, const std::string& userId)
{
    QJsonArray counts;
    qint64 median = 0, misses = 0;
    for (const demo::DemoTutorActivity& a : demo::tutorActivities) {
        if (userId != a.userId) continue;
        for (int i = 0; i < a.countKinds; ++i) {
            QJsonObject count{{"count", a.counts[i].count}, {"weightSum", a.counts[i].weightSum}};
            if (a.counts[i].kind) count["kind"] = a.counts[i].kind;
            counts.append(count);
        }
        median = a.medianResponseSeconds;
        misses = a.misses;
    }
    QJsonObject summary{{"from", from}, {"to", to}, {"counts", counts}, {"misses", misses}};
    if (median > 0) summary["medianResponseSeconds"] = median;
    return summary;
}

// The short scope: Mechanics with its classes' gaps, Literature in English, whose two classes
// take their tutors from it and have none at all, and history courses, so "Show more" shows
// twice; the in-use scope also holds courses without gaps. (Chemistry SS2 follows the Library's
// Organic chemistry with tutors of its own, so that course needs none.)
QJsonObject ltGap(LtPools& pools, int i, bool shortOf)
{
    if (i == 0) {
        const demo::DemoLibraryCourseFacts& course = demo::libraryMechanics;
        const QString id = QString::fromUtf8(course.id);
        std::map<QString, qint64> byReason;
        for (const auto& value : pools.classes[id]) {
            const QString gap = value.toObject().value("gap").toString();
            if (!gap.isEmpty()) ++byReason[gap];
        }
        QJsonArray why;
        for (const char* reason : {"NO_LEAD", "OVER_CAPACITY"})
            if (byReason.count(QLatin1String(reason)))
                why.append(QJsonObject{{"reason", reason}, {"classes", byReason[QLatin1String(reason)]}});
        return QJsonObject{{"course", ltCourseReference(course)},
                           {"reasons", why},
                           {"classes", int(pools.classes[id].size())},
                           {"openForInterest", true},
                           {"interests", 1}};
    }
    if (i == 1)
        return QJsonObject{
            {"course",
             QJsonObject{{"courseId", "lib-lit"}, {"title", "Literature in English"}, {"code", "LIT-L101"}}},
            {"reasons", QJsonArray{QJsonObject{{"reason", "NO_TUTOR"}, {"classes", 2}}}},
            {"classes", 2},
            {"openForInterest", false},
            {"interests", 3}};
    static const char* const reasons[] = {"NO_TUTOR", "NO_PRIMARY", "NO_LEAD", "OVER_CAPACITY"};
    QJsonArray why;
    if (shortOf) {
        why.append(QJsonObject{{"reason", reasons[i % 4]}, {"classes", 1 + i % 3}});
        if (i % 5 == 0) why.append(QJsonObject{{"reason", reasons[(i + 2) % 4]}, {"classes", 1}});
    }
    return QJsonObject{{"course", QJsonObject{{"courseId", QStringLiteral("lib-his-%1").arg(i)},
                                               {"title", ltHistoryTitle(i)},
                                               {"code", QStringLiteral("HIS-L%1").arg(100 + i)}}},
                        {"reasons", why}, {"classes", 1 + i % 3}, {"openForInterest", i % 3 == 0},
                        {"interests", i % 4 == 1 ? 3 : 0}};
}

} // namespace

void installLibraryTutorPoolDemo(FakeService& service)
{
    auto state = std::make_shared<LtPools>();
    service.route("GET", "/api/v1/admin/library/courses/:courseId/tutors",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      const QString courseId = ltText(request.pathParam("courseId"));
                      QJsonArray pool;
                      for (const auto& entry : state->pools[courseId])
                          pool.append(state->entryWithLeads(courseId, entry.toObject()));
                      return FakeResponse::json(200, ltPage(pool, 0, 100, pool.size()));
                  });
    service.route(
        "POST", "/api/v1/admin/library/courses/:courseId/tutors", [state](const FakeRequest& request) {
            const QJsonObject body = request.json.object();
            const QString userId = body.value("userId").toString().trimmed();
            if (userId.isEmpty())
                return FakeResponse::error(400, "VALIDATION_FAILED", "Name the tutor to add.");
            if (userId == QLatin1String("user-ada")) {
                // She studies Mechanics in two classes and a study group.
                FakeResponse refused = FakeResponse::error(409, "STUDIES_THESE_PAPERS",
                                                           "Ada Obi sits tests drawn from this course.");
                QJsonObject error = QJsonDocument::fromJson(QByteArray::fromStdString(refused.body)).object();
                error["details"] =
                    QJsonObject{{"personName", "Ada Obi"},
                                {"places", QJsonArray{QJsonObject{{"kind", "CLASS"},
                                                                  {"spaceId", "space-ada-ss2"},
                                                                  {"title", "Physics SS2 (weekend)"},
                                                                  {"removable", true}},
                                                      QJsonObject{{"kind", "CLASS"},
                                                                  {"spaceId", "space-ada-jamb"},
                                                                  {"title", "JAMB Physics, Lekki centre"},
                                                                  {"removable", false}},
                                                      QJsonObject{{"kind", "STUDY_GROUP"},
                                                                  {"spaceId", "space-ada-group"},
                                                                  {"title", "Friday revision"}}}}};
                return FakeResponse::json(409, error);
            }
            std::lock_guard lock(state->mutex);
            const QString courseId = ltText(request.pathParam("courseId"));
            QJsonArray& pool = state->pools[courseId];
            for (const auto& entry : pool)
                if (entry.toObject().value("userId").toString() == userId)
                    return FakeResponse::error(409, "ALREADY_TUTOR",
                                               "They already tutor this library course.");
            const QString rank = body.value("rank").toString("TUTOR");
            if (rank == QLatin1String("PRIMARY"))
                for (qsizetype i = 0; i < pool.size(); ++i) {
                    QJsonObject entry = pool.at(i).toObject();
                    entry["rank"] = "TUTOR";
                    pool.replace(i, entry);
                }
            QJsonObject added{{"id", QStringLiteral("lt-new-%1").arg(++state->made)},
                               {"libraryCourseId", courseId}, {"userId", userId}, {"name", ltNameOf(userId)},
                               {"rank", rank}, {"available", true}, {"status", "ACTIVE"},
                               {"assignedAt", demo::isoAt(0, 9)}};
            pool.append(added);
            return FakeResponse::json(201, state->entryWithLeads(courseId, added));
        });
    service.route("PATCH", "/api/v1/admin/library/courses/:courseId/tutors/:id",
                  [state](const FakeRequest& request) {
                      const QJsonObject body = request.json.object();
                      std::lock_guard lock(state->mutex);
                      const QString courseId = ltText(request.pathParam("courseId"));
                      QJsonArray& pool = state->pools[courseId];
                      for (qsizetype i = 0; i < pool.size(); ++i) {
                          QJsonObject entry = pool.at(i).toObject();
                          if (entry.value("id").toString() != ltText(request.pathParam("id"))) continue;
                          if (body.value("rank").toString() == QLatin1String("PRIMARY"))
                              for (qsizetype j = 0; j < pool.size(); ++j) {
                                  QJsonObject other = pool.at(j).toObject();
                                  other["rank"] = "TUTOR";
                                  pool.replace(j, other);
                              }
                          for (const char* key : {"rank", "capacityClasses", "available"})
                              if (body.contains(key)) entry[key] = body.value(key);
                          if (body.value("unlimitedCapacity").toBool()) entry.remove("capacityClasses");
                          pool.replace(i, entry);
                          if (body.value("reassignLeads").toBool()) {
                              // Their classes go to the primary, by the rule; a primary's to nobody.
                              entry["available"] = false;
                              pool.replace(i, entry);
                              const QString userId = entry.value("userId").toString();
                              const QString primary = state->primaryOf(courseId);
                              QJsonArray& rows = state->classes[courseId];
                              for (qsizetype r = 0; r < rows.size(); ++r) {
                                  QJsonObject row = rows.at(r).toObject();
                                  if (row.value("lead").toObject().value("userId").toString() != userId)
                                      continue;
                                  row["leadSource"] = "LIBRARY";
                                  row["pinned"] = false;
                                  if (primary.isEmpty() || primary == userId) {
                                      row.remove("lead");
                                      row["gap"] = "NO_LEAD";
                                  } else {
                                      row["lead"] = ltPerson(primary);
                                  }
                                  rows.replace(r, row);
                              }
                          }
                          return FakeResponse::json(200, state->entryWithLeads(courseId, entry));
                      }
                      return FakeResponse::error(404, "NOT_FOUND", "That tutor is not in this pool.");
                  });
    service.route("DELETE", "/api/v1/admin/library/courses/:courseId/tutors/:id",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      QJsonArray& pool = state->pools[ltText(request.pathParam("courseId"))];
                      for (qsizetype i = 0; i < pool.size(); ++i) {
                          if (pool.at(i).toObject().value("id").toString() != ltText(request.pathParam("id")))
                              continue;
                          pool.removeAt(i);
                          return FakeResponse::noContent();
                      }
                      return FakeResponse::error(404, "NOT_FOUND", "That tutor is not in this pool.");
                  });
    service.route("GET", "/api/v1/admin/library/courses/:courseId/tutors/classes",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      const QJsonArray& rows = state->classes[ltText(request.pathParam("courseId"))];
                      return FakeResponse::json(200, ltPage(rows, 0, 100, rows.size()));
                  });
    service.route("PUT", "/api/v1/class-offerings/:spaceId/courses/:groupId/lead-tutor",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      const QString userId = request.json.object().value("userId").toString();
                      const QString groupId = ltText(request.pathParam("groupId"));
                      // The class's row on its course's classes page: a lead pinned, or the rule again.
                      QJsonObject course = ltCourseReference(demo::libraryMechanics);
                      for (auto& [courseId, rows] : state->classes)
                          for (qsizetype r = 0; r < rows.size(); ++r) {
                              QJsonObject row = rows.at(r).toObject();
                              if (row.value("groupId").toString() != groupId) continue;
                              if (const demo::DemoLibraryCourseFacts* facts = ltFacts(courseId))
                                  course = ltCourseReference(*facts);
                              row["leadSource"] = "LIBRARY";
                              row["pinned"] = !userId.isEmpty();
                              if (!userId.isEmpty()) {
                                  row["lead"] = ltPerson(userId);
                                  row.remove("gap");
                              }
                              rows.replace(r, row);
                          }
                      // The group's tutors after the change: the class tutors screen shows them
                      // in place of its list, so a pinned lead is among them.
                      QJsonArray tutors;
                      if (!userId.isEmpty())
                          tutors.append(QJsonObject{
                              {"assignmentId", QString(QStringLiteral("ta-") + userId)}, {"groupId", groupId},
                               {"tutorUserId", userId}, {"tutorName", ltNameOf(userId)}, {"status", "ACTIVE"},
                               {"assignedAt", demo::isoAt(0, 9)}, {"source", "LIBRARY"}, {"role", "LEAD"},
                               {"pinned", true}, {"libraryCourse", course}});
                      return FakeResponse::json(200, QJsonObject{{"groupId", groupId},
                                                                 {"libraryTutors", true},
                                                                 {"inherits", false},
                                                                 {"tutors", tutors}});
                  });

    service.route("GET", "/api/v1/admin/tutors", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        std::map<QString, QJsonArray> roles;
        std::map<QString, qint64> led, gaps;
        for (const auto& [courseId, pool] : state->pools) {
            const demo::DemoLibraryCourseFacts* facts = ltFacts(courseId);
            const QJsonObject reference =
                facts ? ltCourseReference(*facts) : QJsonObject{{"courseId", courseId}};
            for (const auto& value : pool) {
                const QJsonObject entry = state->entryWithLeads(courseId, value.toObject());
                const QString userId = entry.value("userId").toString();
                QJsonObject role{{"course", reference},
                                 {"rank", entry.value("rank")},
                                 {"classesLed", entry.value("classesLed")},
                                 {"available", entry.value("available")}};
                if (entry.contains("capacityClasses"))
                    role["capacityClasses"] = entry.value("capacityClasses");
                roles[userId].append(role);
                led[userId] += entry.value("classesLed").toInteger();
                gaps[userId] += state->gapClasses(courseId);
            }
        }
        const QString q = ltText(request.queryValue("q")).trimmed();
        QJsonArray items;
        for (const auto& [userId, held] : roles) {
            if (!q.isEmpty() && !ltNameOf(userId).contains(q, Qt::CaseInsensitive)) continue;
            items.append(QJsonObject{{"userId", userId},
                                     {"name", ltNameOf(userId)},
                                     {"courses", held},
                                     {"classesLed", led[userId]},
                                     {"activity30d", demo::tutorActCount(userId.toUtf8().constData())},
                                     {"gaps", gaps[userId]}});
        }
        return FakeResponse::json(200, ltPage(items, 0, 50, items.size()));
    });
    service.route("GET", "/api/v1/admin/tutors/:userId/activity", [](const FakeRequest& request) {
        return FakeResponse::json(
            200, ltActivity(demo::dayFromToday(-30), demo::dayFromToday(0), request.pathParam("userId")));
    });
    // Each tutor's own tutoring: the courses whose pool holds them, every class of each course
    // (led or backed up) with its students and the work waiting; the student tutors nothing. A
    // class's questions wait for its lead to vet them, so a class the tutor backs up has none for
    // them; its "@tutor" questions wait for every tutor of the class. A course's line counts the
    // classes the tutor leads and their students, as the pool page counts them, and the work
    // waiting for them in its classes. A caller of no demo account reads as the staff account.
    FakeService* where = &service;
    const auto tutorOf = [where](const FakeRequest& request) -> QString {
        switch (demoAccountKindOf(*where, request)) {
        case DemoAccount::student:
            return {};
        case DemoAccount::tutor:
            return QString::fromUtf8(demo::tutorAccount.id);
        default:
            return QString::fromUtf8(demo::staffAccount.id);
        }
    };
    service.route("GET", "/api/v1/me/tutoring", [state, tutorOf](const FakeRequest& request) {
        const QString me = tutorOf(request);
        std::lock_guard lock(state->mutex);
        QJsonArray courses;
        for (const demo::DemoLibraryCourseFacts& facts : demo::libraryCourseFacts) {
            const QString courseId = QString::fromUtf8(facts.id);
            QJsonObject mine;
            for (const auto& entry : state->pools[courseId])
                if (!me.isEmpty() && entry.toObject().value("userId").toString() == me)
                    mine = entry.toObject();
            if (mine.isEmpty()) continue;
            QJsonArray classes;
            qint64 vetting = 0, questions = 0;
            for (const auto& value : state->classes[courseId]) {
                const QJsonObject row = value.toObject();
                const bool leads = row.value("lead").toObject().value("userId").toString() == me;
                qint64 vet = 0, asked = 0;
                for (int i = 0; i < facts.classCount; ++i)
                    if (row.value("groupId").toString() == QLatin1String(facts.classes[i].groupId)) {
                        if (leads)
                            vet =
                                facts.classes[i].vettingWaiting == demo::fromCourseBank
                                    ? qint64(
                                          demo::physicsWaiting(QString::fromUtf8(facts.classCourseId)).size())
                                    : facts.classes[i].vettingWaiting;
                        asked = facts.classes[i].tutorQuestionsWaiting;
                    }
                classes.append(QJsonObject{{"classSpaceId", row.value("classSpaceId")},
                                           {"className", row.value("className")},
                                           {"groupId", row.value("groupId")},
                                           {"role", leads ? "LEAD" : "SUPPORT"},
                                           {"students", row.value("students")},
                                           {"vettingWaiting", vet},
                                           {"tutorQuestionsWaiting", asked}});
                vetting += vet;
                questions += asked;
            }
            const auto [led, ledStudents] = state->ledBy(courseId, me);
            courses.append(QJsonObject{{"course", ltCourseReference(facts)},
                                       {"rank", mine.value("rank")},
                                       {"classesLed", led},
                                       {"students", ledStudents},
                                       {"vettingWaiting", vetting},
                                       {"tutorQuestionsWaiting", questions},
                                       {"classes", classes}});
        }
        return FakeResponse::json(200, ltPage(courses, 0, 50, courses.size()));
    });
    // This month's tutoring work, the same acts the tutors overview counts; the student, who
    // tutors nothing, has no tutoring to read.
    service.route("GET", "/api/v1/me/tutoring/activity", [tutorOf](const FakeRequest& request) {
        const QString me = tutorOf(request);
        if (me.isEmpty()) return FakeResponse::error(403, "NOT_A_TUTOR", "You tutor no Library course.");
        return FakeResponse::json(
            200, ltActivity(demo::dayFromToday(-30), demo::dayFromToday(0), me.toStdString()));
    });
    service.route("GET", "/api/v1/admin/tutors/gaps", [state](const FakeRequest& request) {
        const bool shortScope = request.queryValue("scope") != "IN_USE";
        const qint64 total = shortScope ? 120 : 150;
        const qint64 size = std::max<qint64>(1, ltNumber(request, "size", 50));
        const qint64 pageNumber = std::max<qint64>(0, ltNumber(request, "page", 0));
        std::lock_guard lock(state->mutex);
        QJsonArray items;
        for (qint64 i = pageNumber * size; i < std::min(total, (pageNumber + 1) * size); ++i)
            items.append(ltGap(*state, int(i), shortScope || i % 2 == 0));
        return FakeResponse::json(200, ltPage(items, pageNumber, size, total));
    });
}

namespace {

// Interest openings and the refused person's class (the people search of the pool screen is the
// admin console demo's user search).
void installPoolPeopleRoutes(FakeService& service)
{
    service.route("PUT", "/api/v1/admin/interest-openings/courses/:courseId", [](const FakeRequest& request) {
        return FakeResponse::json(200, QJsonObject{{"courseId", ltText(request.pathParam("courseId"))},
                                                   {"open", request.json.object().value("open").toBool()}});
    });
    // Taking the refused person out of her weekend class; every other class keeps the routes of
    // its own demo.
    service.route("GET", "/api/v1/class-offerings/space-ada-ss2/members/:userId/removal",
                  [](const FakeRequest& request) {
                      return FakeResponse::json(
                          200, QJsonObject{{"classTitle", "Physics SS2 (weekend)"},
                                           {"canRemove", true},
                                           {"personName", ltNameOf(ltText(request.pathParam("userId")))},
                                           {"courses", QJsonArray{"Mechanics"}}});
                  });
    service.route("DELETE", "/api/v1/class-offerings/space-ada-ss2/members/:userId", [](const FakeRequest&) {
        return FakeResponse::json(200, QJsonObject{{"coursesLeft", 0}, {"tutorSeatsKept", 0}});
    });
}

} // namespace

namespace {

// The outline of a Library course: Mechanics is its class course's tree (the content demo's),
// the others have none yet; any other course goes on to the routes installed before.
void installLibraryOutlineRoute(FakeService& service, const std::shared_ptr<LtState>& state)
{
    service.extend("GET", "/api/v1/library-courses/:courseId/outline", [state](const FakeRequest& request) {
        const QString id = ltText(request.pathParam("courseId"));
        QString title;
        {
            std::lock_guard lock(state->mutex);
            for (const auto& c : state->courses)
                if (c.id == id) title = c.title;
        }
        if (title.isEmpty()) return FakeResponse::passToEarlier();
        QJsonObject outline{{"topics", QJsonArray{}}, {"canEdit", true}, {"importsWaiting", 0}};
        if (id == QLatin1String(demo::libraryMechanics.id)) outline = demoMechanicsOutline();
        outline["courseId"] = id;
        outline["title"] = title;
        return FakeResponse::json(200, outline);
    });
}

} // namespace

void installLibraryTutoringDemo(FakeService& service)
{
    auto state = std::make_shared<LtState>();
    installLibraryOutlineRoute(service, state);
    installBrowseRoutes(service, state);
    installExpertRoutes(service, state);
    installDisciplineChanges(service, state);
    // The pool itself is installed with the library administration demo (installLibraryAdminDemo).
    installPoolPeopleRoutes(service);
}

} // namespace qm::test
