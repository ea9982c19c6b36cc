// Demo data: the programme list for staff and the directory's queues. The list holds 62
// programmes (two pages of 50), among them the exam programme JAMB 2027 ("prog-jamb", cohort
// published, licence pending) and the University of Lagos's B.Sc Chemistry ("prog-bsc-chem", a
// degree with stages); search matches code, edition or title; a created programme goes to the
// top. The verification queue holds entries of every type; the node request queue a faculty and
// two departments; the class request queue three asks (one whose class exists already and leaves
// two askers out); the programme request queue three asks, the most asked first: two at the
// Chemistry department ("dept-unilag-chem", whose programmes are B.Sc Chemistry and B.Sc Industrial
// Chemistry) and one at Northgate's Department of Biology.
// Decisions, fulfilments, publishing and declines take entries out of their queues. The pages of a
// single programme (its stages among them) are answered by the programme management demo.
#include "demo_data.h"
#include "demo_org_facts.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

namespace {

struct PqState
{
    std::mutex lock;
    QJsonArray programmes;
    QJsonArray queue; // directory entries to verify
    QJsonArray nodeRequests;
    QJsonArray classRequests;
    QJsonArray programmeRequests;
    int created = 0;
};

QJsonObject pqProgramme(const QString& id, const QString& code, const QString& edition, const QString& title,
                        bool cohort, bool licence, bool visible)
{
    QJsonObject p{{"programmeId", id},
                  {"code", code},
                  {"title", title},
                  {"status", visible ? "ACTIVE" : "DRAFT"},
                  {"platformCohortPublished", cohort},
                  {"licenceActive", licence},
                  {"visibleToStudents", visible},
                  {"offered", true},
                  {"createdAt", demo::isoAt(-59, 9)}};
    if (!edition.isEmpty()) p["edition"] = edition;
    return p;
}

QJsonArray pqProgrammes()
{
    QJsonArray list;
    QJsonObject jamb = pqProgramme("prog-jamb", "JAMB", "2027", "Unified Tertiary Matriculation Examination",
                                   true, false, false);
    jamb["subjectsRequiredCount"] = 6;
    jamb["subjectsOfferedCount"] = 8;
    list.append(jamb);
    QJsonObject chem = pqProgramme("prog-bsc-chem", "BSC-CHM", "2026", "B.Sc Chemistry", false, false, false);
    chem["owningInstitutionId"] = "inst-lagoon";
    list.append(chem);
    QJsonObject waec =
        pqProgramme("prog-waec-sci", "WAEC-SCI", "2026", "Senior Secondary Sciences", true, true, true);
    waec["subjectsRequiredCount"] = 6;
    list.append(waec);
    const char* const exams[] = {"NECO", "GCE", "IGCSE", "SAT", "TOEFL", "IELTS", "NABTEB", "POST-UTME"};
    const char* const subjects[] = {"Sciences",        "Arts",        "Commerce",  "Technical", "Languages",
                                    "General studies", "Mathematics", "Humanities"};
    for (int n = 0; list.size() < 62; ++n) {
        const QString code = QString::fromLatin1(exams[n % 8]);
        const QString edition = QString::number(2020 + n / 8);
        const QString title = code + QStringLiteral(" ") + QString::fromLatin1(subjects[(n + n / 8) % 8]);
        const bool live = n % 3 != 0;
        QJsonObject p = pqProgramme(QStringLiteral("prog-%1-%2").arg(code.toLower()).arg(edition), code,
                                                   edition, title, live || n % 2 == 0, live, live);
        p["subjectsRequiredCount"] = 4 + n % 3;
        list.append(p);
    }
    return list;
}

// The entries with the most asks first (equal asks keep their order), as the queues serve them.
QJsonArray mostAskedFirst(std::vector<QJsonObject> entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value("supporters").toInt() > b.value("supporters").toInt();
    });
    QJsonArray queue;
    for (const QJsonObject& e : entries)
        queue.append(e);
    return queue;
}

QJsonArray mostAskedFirst(const QJsonArray& entries)
{
    std::vector<QJsonObject> objects;
    for (const auto& e : entries)
        objects.push_back(e.toObject());
    return mostAskedFirst(std::move(objects));
}

// The directory's entries waiting to be verified, the most asked first: the directory's
// institutions not verified yet, and a faculty, a department and a programme of one of them.
QJsonArray pqVerificationQueue()
{
    const auto entry = [](const char* id, const char* type, const QString& name, const QString& context,
                          int supporters, int threshold) {
        return QJsonObject{{"targetId", id},
                           {"targetType", type},
                           {"name", name},
                           {"context", context},
                           {"verificationStatus", "PENDING"},
                           {"supporters", supporters},
                           {"threshold", threshold},
                           {"thresholdMet", supporters >= threshold}};
    };
    std::vector<QJsonObject> waiting;
    for (const demo::DemoDirectoryInstitution& i : demo::directoryInstitutions)
        if (!i.verified)
            waiting.push_back(entry(i.id, "INSTITUTION", QString::fromUtf8(i.name), QString::fromUtf8(i.town),
                                    i.supporters, i.threshold));
    waiting.push_back(
        entry("div-lasu-sci", "DIVISION",
              QStringLiteral("Faculty of Science"), QStringLiteral("Lagos State University"), 6, 10));
    waiting.push_back(entry(
        "dept-lasu-micro", "DEPARTMENT",
        QStringLiteral("Microbiology"), QStringLiteral("Faculty of Science, Lagos State University"), 3, 5));
    waiting.push_back(entry("prog-lasu-micro", "PROGRAMME",
                            QStringLiteral("B.Sc Microbiology"),
                                           QStringLiteral("Microbiology, Lagos State University"), 2, 5));
    return mostAskedFirst(std::move(waiting));
}

QJsonArray pqNodeRequests()
{
    return QJsonArray{
        QJsonObject{{"requestId", "nreq-eng"},
                    {"nodeType", "DIVISION"},
                    {"requestedName", "Faculty of Engineering"},
                    {"parentId", "inst-unilag"},
                    {"institutionName", "University of Lagos"},
                    {"askers", 4},
                    {"firstAskedAt", demo::isoAt(-37, 8)}},
        QJsonObject{{"requestId", "nreq-geo"},
                    {"nodeType", "DEPARTMENT"},
                    {"requestedName", "Geology"},
                    {"parentId", "div-unilag-sci"},
                    {"parentName", "Faculty of Science"},
                    {"institutionName", "University of Lagos"},
                    {"askers", 1},
                    {"firstAskedAt", demo::isoAt(-29, 8)}},
        QJsonObject{{"requestId", "nreq-nurse"},
                    {"nodeType", "DEPARTMENT"},
                    {"requestedName", "Nursing Science"},
                    {"parentId", "inst-unilag"},
                    {"institutionName", "University of Lagos"},
                    {"firstAskedAt", demo::isoAt(-26, 8)}},
    };
}

// The classes students asked for, the most asked first. A class is made once five students ask
// for it (the programme page tells them so), so the asks waiting here are those still short of
// five, which staff may publish sooner.
QJsonArray pqClassRequests()
{
    QJsonArray asks{
        QJsonObject{{"parentId", "dept-unilag-chem"},
                    {"parentName", "Chemistry"},
                    {"institutionName", "University of Lagos"},
                    {"programmeId", "prog-bsc-chem"},
                    {"programmeTitle", "B.Sc Chemistry"},
                    {"stageId", "stage-100-1"},
                    {"stageTitle", "100 Level Semester 1"},
                    {"stageLevelLabel", "100 Level"},
                    {"stageSemesterLabel", "Semester 1"},
                    {"suggestedTitle", "B.Sc Chemistry — 100 Level Semester 1"},
                    {"supporters", 3},
                    {"firstAskedAt", demo::isoAt(-35, 8)}},
        QJsonObject{{"parentId", "dept-unilag-chem"},
                    {"parentName", "Chemistry"},
                    {"institutionName", "University of Lagos"},
                    {"programmeId", "prog-bsc-chem"},
                    {"programmeTitle", "B.Sc Chemistry"},
                    {"suggestedTitle", "B.Sc Chemistry"},
                    {"supporters", 1},
                    {"firstAskedAt", demo::isoAt(-49, 8)}},
        QJsonObject{{"parentId", "div-unilag-sci"},
                    {"parentName", "Faculty of Science"},
                    {"institutionName", "University of Lagos"},
                    {"programmeId", "prog-bsc-chem"},
                    {"programmeTitle", "B.Sc Chemistry"},
                    {"stageId", "stage-100-2"},
                    {"stageTitle", "100 Level Semester 2"},
                    {"stageLevelLabel", "100 Level"},
                    {"stageSemesterLabel", "Semester 2"},
                    {"suggestedTitle", "B.Sc Chemistry — 100 Level Semester 2"},
                    {"supporters", 4},
                    {"firstAskedAt", demo::isoAt(-33, 8)}},
    };
    return mostAskedFirst(asks);
}

// The programme requests, the most asked first, as the queue serves them.
QJsonArray pqProgrammeRequests()
{
    QJsonArray asks{
        QJsonObject{{"requestId", "preq-biochem"},
                    {"title", "B.Sc Biochemistry"},
                    {"code", "BCH"},
                    {"context", "Chemistry, University of Lagos"},
                    {"nodeId", "dept-unilag-chem"},
                    {"supporters", 9},
                    {"threshold", 10},
                    {"askedAt", demo::isoAt(-36, 8)}},
        QJsonObject{{"requestId", "preq-indchem"},
                    {"title", "B.Sc Industrial Chemistry"},
                    {"context", "Chemistry, University of Lagos"},
                    {"nodeId", "dept-unilag-chem"},
                    {"supporters", 1},
                    {"threshold", 10},
                    {"askedAt", demo::isoAt(-31, 8)}},
        // The programme students ask for at Northgate's Department of Biology.
        QJsonObject{{"requestId", "preq-micro"},
                    {"title", "B.Sc Microbiology"},
                    {"code", "MCB"},
                    {"context",
                     QString(QStringLiteral("Department of Biology, ") +
                                            QString::fromUtf8(demo::northgateCollege.name))},
                     {"nodeId", "dept-biology"}, {"supporters", 3}, {"threshold", 10},
                     {"askedAt", demo::isoAt(-27, 8)}},
        };
    return mostAskedFirst(asks);
}

QJsonObject pqPage(const QJsonArray& all, qint64 page, qint64 size)
{
    QJsonArray items;
    for (qint64 i = page * size; i < std::min<qint64>(all.size(), (page + 1) * size); ++i)
        items.append(all.at(int(i)));
    const qint64 total = all.size();
    return QJsonObject{{"items", items},
                       {"page", page},
                       {"size", size},
                       {"totalElements", total},
                       {"totalPages", size > 0 ? (total + size - 1) / size : 0}};
}

qint64 pqNumber(const FakeRequest& request, const char* name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = QString::fromStdString(request.queryValue(name)).toLongLong(&ok);
    return ok ? value : fallback;
}

// Removes the entries whose `key` is `value`; false when there was none.
bool pqRemove(QJsonArray& list, const char* key, const QString& value)
{
    bool removed = false;
    for (int i = list.size() - 1; i >= 0; --i)
        if (list.at(i).toObject().value(QLatin1String(key)).toString() == value) {
            list.removeAt(i);
            removed = true;
        }
    return removed;
}

QString pqText(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

QJsonObject pqBrowseProgramme(const char* id, const char* code, const char* title)
{
    return QJsonObject{{"programmeId", id}, {"code", code}, {"title", title}, {"kind", "DEGREE"}};
}

} // namespace

int demoVerificationWaiting() { return int(pqVerificationQueue().size() + pqNodeRequests().size()); }

int demoClassRequestsWaiting() { return int(pqClassRequests().size()); }

int demoInstitutionsToVerify()
{
    int institutions = 0;
    for (const auto& entry : pqVerificationQueue())
        if (pqText(entry.toObject(), "targetType") == QLatin1String("INSTITUTION")) ++institutions;
    return institutions;
}

int demoOtherEntriesToVerify() { return int(pqVerificationQueue().size()) - demoInstitutionsToVerify(); }

void installProgrammeQueuesDemo(FakeService& service)
{
    auto state = std::make_shared<PqState>();
    state->programmes = pqProgrammes();
    state->queue = pqVerificationQueue();
    state->nodeRequests = pqNodeRequests();
    state->classRequests = pqClassRequests();
    state->programmeRequests = pqProgrammeRequests();

    // --- Programmes
    service.route("GET", "/api/v1/admin/programmes", [state](const FakeRequest& request) {
        const QString q = QString::fromStdString(request.queryValue("q")).trimmed().toLower();
        std::lock_guard guard(state->lock);
        QJsonArray found;
        for (const auto& value : state->programmes) {
            const QJsonObject p = value.toObject();
            if (!q.isEmpty() && !pqText(p, "code").toLower().contains(q) &&
                !pqText(p, "edition").toLower().contains(q) && !pqText(p, "title").toLower().contains(q))
                continue;
            found.append(p);
        }
        return FakeResponse::json(200,
                                  pqPage(found, pqNumber(request, "page", 0), pqNumber(request, "size", 50)));
    });
    service.route("POST", "/api/v1/admin/programmes", [state](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        if (pqText(body, "code").trimmed().isEmpty() || pqText(body, "title").trimmed().isEmpty())
            return FakeResponse::error(400, "VALIDATION_FAILED", "A programme needs a code and a title.");
        std::lock_guard guard(state->lock);
        const QString id = QStringLiteral("prog-new-%1").arg(++state->created);
        QJsonObject summary = pqProgramme(id, pqText(body, "code"), pqText(body, "edition"),
                                          pqText(body, "title"), false, false, false);
        if (body.contains("subjectsRequiredCount"))
            summary["subjectsRequiredCount"] = body["subjectsRequiredCount"];
        if (body.contains("owningInstitutionId"))
            summary["owningInstitutionId"] = body["owningInstitutionId"];
        state->programmes.prepend(summary);
        QJsonObject created{{"programmeId", id},
                            {"code", pqText(body, "code")},
                            {"title", pqText(body, "title")},
                            {"status", "DRAFT"},
                            {"createdAt", demo::isoAt(-9, 9)}};
        if (body.contains("edition")) created["edition"] = body["edition"];
        return FakeResponse::json(201, created);
    });

    // --- The verification queue
    service.route("GET", "/api/v1/directory/queue", [state](const FakeRequest& request) {
        const QString type = QString::fromStdString(request.queryValue("targetType"));
        std::lock_guard guard(state->lock);
        QJsonArray found;
        for (const auto& value : state->queue)
            if (type.isEmpty() || pqText(value.toObject(), "targetType") == type) found.append(value);
        return FakeResponse::json(200, pqPage(found, 0, pqNumber(request, "size", 30)));
    });
    auto decide = [state](const FakeRequest& request, const char* status) {
        const QString id = QString::fromStdString(request.pathParam("targetId"));
        std::lock_guard guard(state->lock);
        QString name;
        for (const auto& value : state->queue)
            if (pqText(value.toObject(), "targetId") == id) name = pqText(value.toObject(), "name");
        if (!pqRemove(state->queue, "targetId", id))
            return FakeResponse::error(404, "NOT_FOUND", "This entry is not waiting for a decision.");
        const QJsonObject body = request.json.object();
        if (!pqText(body, "name").isEmpty()) name = pqText(body, "name");
        return FakeResponse::json(
            200, QJsonObject{{"targetId", id},
                             {"targetType", QString::fromStdString(request.pathParam("targetType"))},
                             {"name", name},
                             {"verificationStatus", status}});
    };
    service.route("POST", "/api/v1/directory/:targetType/:targetId/verify",
                  [decide](const FakeRequest& request) { return decide(request, "VERIFIED"); });
    service.route("DELETE", "/api/v1/directory/:targetType/:targetId/verify",
                  [decide](const FakeRequest& request) { return decide(request, "REJECTED"); });
    service.route("POST", "/api/v1/directory/INSTITUTION/:targetId/claim",
                  [decide](const FakeRequest& request) {
                      if (request.json.object().value("ownerUserId").toString().isEmpty())
                          return FakeResponse::error(400, "VALIDATION_FAILED", "Say who claims it.");
                      return decide(request, "VERIFIED");
                  });

    // --- Node requests
    service.route("GET", "/api/v1/node-requests/queue", [state](const FakeRequest& request) {
        std::lock_guard guard(state->lock);
        return FakeResponse::json(200, pqPage(state->nodeRequests, 0, pqNumber(request, "size", 30)));
    });
    service.route("POST", "/api/v1/node-requests/:requestId/fulfil", [state](const FakeRequest& request) {
        const QString id = QString::fromStdString(request.pathParam("requestId"));
        std::lock_guard guard(state->lock);
        qint64 askers = 1;
        for (const auto& value : state->nodeRequests)
            if (pqText(value.toObject(), "requestId") == id)
                askers = value.toObject().value("askers").toInt(1);
        if (!pqRemove(state->nodeRequests, "requestId", id))
            return FakeResponse::error(404, "NOT_FOUND", "This request was answered already.");
        return FakeResponse::json(200, QJsonObject{{"closed", askers}});
    });

    // --- Class requests
    service.route("GET", "/api/v1/class-requests/queue", [state](const FakeRequest& request) {
        std::lock_guard guard(state->lock);
        return FakeResponse::json(200, pqPage(state->classRequests, 0, pqNumber(request, "size", 50)));
    });
    auto takeClassRequest = [state](const QJsonObject& body) {
        const QString parent = pqText(body, "parentId");
        const QString programme = pqText(body, "programmeId");
        const QString stage = pqText(body, "programmeStageId");
        for (int i = 0; i < state->classRequests.size(); ++i) {
            const QJsonObject item = state->classRequests.at(i).toObject();
            if (pqText(item, "parentId") == parent && pqText(item, "programmeId") == programme &&
                pqText(item, "stageId") == stage) {
                state->classRequests.removeAt(i);
                return std::optional<QJsonObject>(item);
            }
        }
        return std::optional<QJsonObject>();
    };
    service.route(
        "POST", "/api/v1/class-requests/queue/publish",
        [state, takeClassRequest](const FakeRequest& request) {
            const QJsonObject body = request.json.object();
            std::lock_guard guard(state->lock);
            const std::optional<QJsonObject> item = takeClassRequest(body);
            if (!item)
                return FakeResponse::error(404, "NOT_FOUND", "Nobody is waiting for this class any more.");
            const QString title =
                body.contains("title") ? pqText(body, "title") : pqText(*item, "suggestedTitle");
            // The Faculty of Science's ask finds the class that exists there already.
            if (pqText(*item, "parentId") == QLatin1String("div-unilag-sci"))
                return FakeResponse::json(
                    200, QJsonObject{{"classId", "class-chem-100-2"},
                                     {"title", "Chemistry 100 Level Semester 2"},
                                     {"status", "ACTIVE"},
                                     {"notSeated", QJsonArray{QJsonObject{{"userId", "u-tobi"},
                                                                          {"name", "Tobi Adeyemi"},
                                                                          {"reason", "DECLINED"}},
                                                              QJsonObject{{"userId", "u-kemi"},
                                                                          {"name", "Kemi Bello"},
                                                                          {"reason", "LEFT"}}}}});
            return FakeResponse::json(201, QJsonObject{{"classId", "class-new-chem"},
                                                       {"title", title},
                                                       {"status", "ACTIVE"},
                                                       {"academicPeriod", body.value("academicPeriod")}});
        });
    service.route("POST", "/api/v1/class-requests/queue/decline",
                  [state, takeClassRequest](const FakeRequest& request) {
                      std::lock_guard guard(state->lock);
                      if (!takeClassRequest(request.json.object()))
                          return FakeResponse::error(404, "NOT_FOUND",
                                                     "Nobody is waiting for this class any more.");
                      return FakeResponse::noContent();
                  });

    // --- Programme requests
    service.route("GET", "/api/v1/programme-requests/queue", [state](const FakeRequest& request) {
        std::lock_guard guard(state->lock);
        return FakeResponse::json(200, pqPage(state->programmeRequests, 0, pqNumber(request, "size", 30)));
    });
    service.route(
        "POST", "/api/v1/programme-requests/:requestId/fulfil", [state](const FakeRequest& request) {
            if (request.queryValue("programmeId").empty())
                return FakeResponse::error(400, "VALIDATION_FAILED", "Say which programme answers it.");
            std::lock_guard guard(state->lock);
            if (!pqRemove(state->programmeRequests, "requestId",
                          QString::fromStdString(request.pathParam("requestId"))))
                return FakeResponse::error(404, "NOT_FOUND", "This request was answered already.");
            return FakeResponse::noContent();
        });
    service.route("POST", "/api/v1/programme-requests/:requestId/decline",
                  [state](const FakeRequest& request) {
                      std::lock_guard guard(state->lock);
                      if (!pqRemove(state->programmeRequests, "requestId",
                                    QString::fromStdString(request.pathParam("requestId"))))
                          return FakeResponse::error(404, "NOT_FOUND", "This request was answered already.");
                      return FakeResponse::noContent();
                  });
    service.extend(
        "GET", "/api/v1/browse/departments/:departmentId/programmes", [](const FakeRequest& request) {
            if (request.pathParam("departmentId") != "dept-unilag-chem") return FakeResponse::passToEarlier();
            return FakeResponse::json(
                200, QJsonObject{
                         {"department",
                          QJsonArray{pqBrowseProgramme("prog-bsc-chem", "BSC-CHM", "B.Sc Chemistry"),
                                     pqBrowseProgramme("prog-bsc-indchem", "", "B.Sc Industrial Chemistry")}},
                         {"unfiled", QJsonArray{}}});
        });
}

} // namespace qm::test
