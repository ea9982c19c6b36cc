// Demo data: the vetting and filing queues and the question quality pages. Physics SS2's
// Mechanics course has a few questions waiting for vetting (one with an AI explanation, one with
// a difficulty check, one returned from a fix), their filter counts and the course outline for
// re-filing; the class's filing queue holds filed and unfiled questions and remembers each new
// filing. The staff account (ADMIN, SME) also sees the difficulty report, the sufficiency pages
// and the removal requests, which it can approve or reject; the student gets 403 there.
#include "demo_data.h"
#include "demo_learning.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

namespace {

bool vetIsStaff(const FakeService& service, const FakeRequest& request)
{
    return demoAccountOf(service, request) == demoStaffEmail;
}

FakeResponse vetStaffOnly()
{
    return FakeResponse::error(403, "FORBIDDEN", "Only staff can open this page.");
}

QJsonObject vetPage(const QJsonArray& items, qint64 total)
{
    return QJsonObject{{"items", items},
                       {"page", 0},
                       {"size", items.size()},
                       {"totalElements", total},
                       {"totalPages", items.isEmpty() ? 0 : 1}};
}

QJsonObject vetOption(const char* id, const char* label, const char* body, bool correct)
{
    return QJsonObject{{"id", id}, {"label", label}, {"body", body}, {"isCorrect", correct}};
}

QJsonObject vetPlace(const char* pointId, const char* topic, const char* subtopic, const char* point)
{
    return QJsonObject{{"knowledgePointId", pointId}, {"courseId", "course-mech"},
                       {"courseCode", "PHY-SS2"},     {"courseTitle", "Mechanics"},
                       {"topicTitle", topic},         {"subtopicTitle", subtopic},
                       {"pointTitle", point}};
}

// The Mechanics questions waiting for vetting, in queue order.
QJsonArray vetWaiting(bool staff)
{
    QJsonObject speed{
        {"id", "vq-speed"},
        {"stem", "A cyclist rides 1.2 km in 4 minutes. What is her average speed in m/s?"},
        {"questionType", "MCQ"},
        {"difficulty", "EASY"},
        {"vettingStatus", "UNVETTED"},
        {"requiresSmeVetting", true},
        {"options",
         QJsonArray{vetOption("o1", "A", "3 m/s", false), vetOption("o2", "B", "5 m/s", true),
                    vetOption("o3", "C", "300 m/s", false), vetOption("o4", "D", "0.3 m/s", false)}},
        {"correctAnswer", "5 m/s"},
        {"explanation", "Convert first: 1.2 km = 1200 m and 4 min = 240 s, so $v = 1200/240 = 5$ m/s."},
        {"explanationSource", "AI_GENERATED"},
        {"explanationStatus", "UNVETTED"},
        {"canEdit", staff},
        {"canProposeFix", true},
        {"topicTitle", "Kinematics"},
        {"subtopicTitle", "Speed and velocity"},
        {"filedUnder",
         QJsonArray{vetPlace("kp-avg-speed", "Kinematics", "Speed and velocity", "Average speed")}},
        {"canMovePoint", staff},
    };
    QJsonObject inertia{
        {"id", "vq-inertia"},
        {"stem", "Which law explains why a passenger lurches forward when a bus brakes suddenly?"},
        {"questionType", "MCQ"},
        {"difficulty", "MEDIUM"},
        {"vettingStatus", "AUTO_FLAGGED"},
        {"options", QJsonArray{vetOption("o1", "A", "Newton's first law", true),
                               vetOption("o2", "B", "Newton's third law", false),
                               vetOption("o3", "C", "Hooke's law", false)}},
        {"canProposeFix", true},
        {"topicTitle", "Newton's laws"},
        {"subtopicTitle", "Inertia"},
        {"difficultyCheck", QJsonObject{{"id", "chk-inertia"},
                                        {"kind", "LABEL"},
                                        {"status", "OPEN"},
                                        {"label", "MEDIUM"},
                                        {"measured", "EASY"},
                                        {"studentsCounted", 46},
                                        {"studentsRight", 41},
                                        {"reason", "41 of 46 students answered it right."},
                                        {"canChange", staff},
                                        {"canKeep", staff},
                                        {"canUndo", false}}},
        {"waitingDisputes", 1},
        {"filedUnder", QJsonArray{vetPlace("kp-first-law", "Newton's laws", "Inertia", "First law")}},
        {"canMovePoint", staff},
    };
    QJsonObject momentum{
        {"id", "vq-momentum"},
        {"stem", "Define momentum and state its SI unit."},
        {"questionType", "SHORT_ANSWER"},
        {"difficulty", "MEDIUM"},
        {"vettingStatus", "UNVETTED"},
        {"correctAnswer", "Mass times velocity; kg m/s"},
        {"returnedFromFix", true},
        {"returnNote", "The unit was missing from the key; added."},
        {"topicTitle", "Momentum"},
        {"subtopicTitle", "Linear momentum"},
        {"classLabel", "Physics SS2"},
        {"filedUnder",
         QJsonArray{QJsonObject{{"knowledgePointId", "kp-momentum-def"},
                                {"courseCode", "PHY-SS2"},
                                {"courseTitle", "Mechanics"},
                                {"topicTitle", "Momentum"},
                                {"subtopicTitle", "Linear momentum"},
                                {"pointTitle", "Definition"},
                                {"lastMove", QJsonObject{{"fromKnowledgePointId", "kp-impulse"},
                                                         {"fromTopicTitle", "Momentum"},
                                                         {"fromSubtopicTitle", "Impulse"},
                                                         {"fromPointTitle", "Impulse and force"},
                                                         {"movedByYou", false},
                                                         {"movedByName", "Mr Okafor"}}}}}},
        {"canMovePoint", staff},
        {"removable", false},
    };
    QJsonObject projectile{
        {"id", "vq-projectile"},
        {"stem",
         "Explain why a ball thrown horizontally and one dropped from the same height land together."},
        {"questionType", "THEORY"},
        {"difficulty", "HARD"},
        {"vettingStatus", "UNVETTED"},
        {"topicTitle", "Kinematics"},
        {"subtopicTitle", "Projectiles"},
        {"pendingRemoval", true},
        {"filedUnder",
         QJsonArray{vetPlace("kp-projectile", "Kinematics", "Projectiles", "Horizontal launch")}},
        {"canMovePoint", staff},
    };
    if (!staff) {
        for (QJsonObject* item : {&speed, &inertia, &momentum, &projectile}) {
            item->insert("canVet", false);
            item->insert("blockedReason", "Only the course's subject experts vet its questions.");
        }
    }
    return QJsonArray{speed, inertia, momentum, projectile};
}

// The queue narrowed by the request's filters, as the server would.
QJsonArray vetFiltered(const QJsonArray& items, const FakeRequest& request)
{
    const std::string difficulty = request.queryValue("difficulty");
    const bool checksOnly = request.queryValue("difficultyChecks") == "ONLY";
    QJsonArray kept;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        if (!difficulty.empty() && item.value("difficulty").toString().toStdString() != difficulty) continue;
        if (checksOnly && !item.contains("difficultyCheck")) continue;
        kept.append(item);
    }
    return kept;
}

FakeResponse vetQueueAnswer(const FakeService& service, const FakeRequest& request)
{
    const QJsonArray all = vetFiltered(vetWaiting(vetIsStaff(service, request)), request);
    const int size = std::max(1, std::atoi(request.queryValue("size").c_str()));
    QJsonArray shown;
    for (int i = 0; i < all.size() && i < size; ++i)
        shown.append(all.at(i));
    return FakeResponse::json(200, vetPage(shown, all.size()));
}

const char* const kVetFacets =
    R"({"total":4,"byDifficulty":[{"difficulty":"EASY","count":1},{"difficulty":"MEDIUM","count":2},)"
    R"({"difficulty":"HARD","count":1}],"byTopic":[)"
    R"({"moduleId":"mod-kinematics","title":"Kinematics","count":2,"subtopics":[)"
    R"({"subtopicId":"st-speed","title":"Speed and velocity","count":1},{"subtopicId":"st-projectiles","title":"Projectiles","count":1}]},)"
    R"({"moduleId":"mod-newton","title":"Newton's laws","count":1,"subtopics":[{"subtopicId":"st-inertia","title":"Inertia","count":1}]},)"
    R"({"moduleId":"mod-momentum","title":"Momentum","count":1,"subtopics":[{"subtopicId":"st-linear","title":"Linear momentum","count":1}]}]})";

QJsonObject vetOutline(const std::string& questionId)
{
    auto point = [](const char* id, const char* title, bool filed) {
        return QJsonObject{{"id", id}, {"title", title}, {"filed", filed}};
    };
    const bool speed = questionId == "vq-speed";
    return QJsonObject{
        {"questionId", QString::fromStdString(questionId)},
        {"courseId", "course-mech"},
        {"courseCode", "PHY-SS2"},
        {"courseTitle", "Mechanics"},
        {"truncated", false},
        {"topics",
         QJsonArray{
             QJsonObject{
                 {"id", "mod-kinematics"},
                 {"title", "Kinematics"},
                 {"subtopics",
                  QJsonArray{QJsonObject{
                                 {"id", "st-speed"},
                                 {"title", "Speed and velocity"},
                                 {"points", QJsonArray{point("kp-avg-speed", "Average speed", speed),
                                                       point("kp-inst-speed", "Instantaneous speed", false),
                                                       point("kp-velocity", "Velocity as a vector", false)}}},
                             QJsonObject{{"id", "st-projectiles"},
                                         {"title", "Projectiles"},
                                         {"points", QJsonArray{point("kp-projectile", "Horizontal launch",
                                                                     questionId == "vq-projectile")}}}}}},
             QJsonObject{{"id", "mod-newton"},
                         {"title", "Newton's laws"},
                         {"subtopics", QJsonArray{QJsonObject{
                                           {"id", "st-inertia"},
                                           {"title", "Inertia"},
                                           {"points", QJsonArray{point("kp-first-law", "First law",
                                                                       questionId == "vq-inertia")}}}}}},
             QJsonObject{
                 {"id", "mod-momentum"},
                 {"title", "Momentum"},
                 {"subtopics",
                  QJsonArray{QJsonObject{{"id", "st-linear"},
                                         {"title", "Linear momentum"},
                                         {"points", QJsonArray{point("kp-momentum-def", "Definition",
                                                                     questionId == "vq-momentum")}}},
                             QJsonObject{{"id", "st-impulse"},
                                         {"title", "Impulse"},
                                         {"points",
                                          QJsonArray{point("kp-impulse", "Impulse and force", false)}}}}}}}},
    };
}

// Filing places by question id, changed by the filing call.
struct VetFilings
{
    std::mutex lock;
    std::map<std::string, QJsonArray> places;
    std::vector<std::string> order;
    std::map<std::string, std::string> stems;
};

std::shared_ptr<VetFilings> vetFilings()
{
    auto filings = std::make_shared<VetFilings>();
    auto add = [&](const char* id, const char* stem, QJsonArray places) {
        filings->order.push_back(id);
        filings->stems[id] = stem;
        filings->places[id] = std::move(places);
    };
    auto place = [](const char* type, const char* id, const char* title) {
        return QJsonObject{{"nodeType", type}, {"nodeId", id}, {"title", title}};
    };
    add("q-mech-1", "A car moves at a steady 20 m/s. How far does it go in 6 s?",
        QJsonArray{place("MODULE", "mod-kinematics", "Kinematics"),
                   place("SUBTOPIC", "st-speed", "Speed and velocity")});
    add("q-mech-2", "Which quantity is a vector: speed, mass, displacement or energy?", QJsonArray{});
    add("q-mech-3", "State Newton's second law of motion.",
        QJsonArray{place("MODULE", "mod-newton", "Newton's laws")});
    add("q-mech-4", "Explain why a passenger lurches forward when a bus brakes suddenly, using inertia.",
        QJsonArray{place("MODULE", "mod-newton", "Newton's laws"), place("SUBTOPIC", "st-inertia", "Inertia"),
                   place("KNOWLEDGE_POINT", "kp-first-law", "First law")});
    add("q-mech-5", "What is the SI unit of force? Give it in base units too.", QJsonArray{});
    return filings;
}

bool vetHasLevel(const QJsonArray& places, const char* type)
{
    for (const QJsonValue& place : places)
        if (place.toObject().value("nodeType").toString() == QLatin1String(type)) return true;
    return false;
}

bool vetUnder(const QJsonArray& places, const std::string& nodeId)
{
    for (const QJsonValue& place : places)
        if (place.toObject().value("nodeId").toString().toStdString() == nodeId) return true;
    return false;
}

bool vetMatches(const QJsonArray& places, const std::string& filter)
{
    if (filter == "UNFILED") return places.isEmpty();
    if (filter == "NO_MODULE") return !vetHasLevel(places, "MODULE");
    if (filter == "NO_SUBTOPIC") return !vetHasLevel(places, "SUBTOPIC");
    if (filter == "NO_KP") return !vetHasLevel(places, "KNOWLEDGE_POINT");
    return true;
}

// Removal requests waiting for an administrator; decided ones leave the list.
struct VetRemovals
{
    std::mutex lock;
    std::vector<QJsonObject> pending;
};

std::shared_ptr<VetRemovals> vetRemovals()
{
    auto removals = std::make_shared<VetRemovals>();
    auto request = [](const char* id, const char* questionId, const char* stem, const char* reason,
                      const char* by, const QString& at) {
        return QJsonObject{{"requestId", id},      {"questionId", questionId},
                           {"questionStem", stem}, {"courseTitle", "Mechanics"},
                           {"reason", reason},     {"requestedByName", by},
                           {"status", "PENDING"},  {"createdAt", at}};
    };
    removals->pending = {
        request("rr-projectile", "vq-projectile",
                "Explain why a ball thrown horizontally and one dropped from the same height land together.",
                "Duplicate of an older question in the same topic.", "Mrs Adeyemi", demo::isoAt(-2, 14, 20)),
        request("rr-friction", "q-fric-2", "Friction always acts against motion. True or false?",
                "Misleading: static friction can point along the motion.", "Mr Okafor",
                demo::isoAt(-1, 9, 5)),
    };
    return removals;
}

QJsonObject vetBands(int easy, int medium, int hard)
{
    return QJsonObject{{"easy", easy}, {"medium", medium}, {"hard", hard}};
}

QJsonObject vetCourseSufficiency(const char* id, const char* code, const char* title, int score, bool ready)
{
    return QJsonObject{{"courseId", id},
                       {"code", code},
                       {"title", title},
                       {"points", 24},
                       {"pointsFull", ready ? 24 : 15},
                       {"required", 216},
                       {"counted", ready ? 230 : 141},
                       {"vetted", ready ? 210 : 96},
                       {"have", vetBands(ready ? 90 : 60, ready ? 90 : 55, ready ? 50 : 26)},
                       {"short", vetBands(0, ready ? 0 : 17, ready ? 0 : 22)},
                       {"quantityPct", ready ? 100 : 65},
                       {"difficultyPct", ready ? 100 : 71},
                       {"vettedPct", ready ? 91 : 68},
                       {"score", score},
                       {"weakest", ready ? "" : "HARD"},
                       {"ready", ready}};
}

QJsonObject vetNode(const char* id, const char* type, const char* title, int score)
{
    return QJsonObject{{"nodeId", id},
                       {"nodeType", type},
                       {"title", title},
                       {"points", 3},
                       {"required", 27},
                       {"counted", score * 27 / 100},
                       {"vetted", score * 20 / 100},
                       {"have", vetBands(6, 5, score > 80 ? 9 : 2)},
                       {"need", vetBands(0, 1, score > 80 ? 0 : 7)},
                       {"quantityPct", score},
                       {"difficultyPct", score},
                       {"vettedPct", score - 10},
                       {"score", score},
                       {"weakest", score > 80 ? "" : "HARD"}};
}

void installVettingQueuesDemo(FakeService& service)
{
    // The course's and the discipline's queues are the vetting queue demo's, which hands every
    // queue but its own to demoVettingQueueAnswer.
    service.route("GET", "/api/v1/questions/vetting-queue",
                  [&service](const FakeRequest& request) { return vetQueueAnswer(service, request); });
    service.json("GET", "/api/v1/questions/course-vetting-queue/facets", 200, kVetFacets);
    service.route("POST", "/api/v1/questions/:questionId/vet", [](const FakeRequest& request) {
        const std::string id = request.pathParam("questionId");
        const std::string decision = request.json.object().value("decision").toString().toStdString();
        const bool approve = decision != "REJECT";
        return FakeResponse::json(200,
                                  QJsonObject{{"id", QString::fromStdString(id)},
                                              {"spaceId", "space-phy-ss2"},
                                              {"vettingStatus", approve ? "SME_APPROVED" : "SME_REJECTED"},
                                              {"status", "ACTIVE"},
                                              {"updatedAt", demo::isoNow()}});
    });
    service.route("GET", "/api/v1/vetting/questions/:questionId/outline", [](const FakeRequest& request) {
        return FakeResponse::json(200, vetOutline(request.pathParam("questionId")));
    });
    service.route("POST", "/api/v1/vetting/questions/:questionId/move-point", [](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        const QString to = body.value("toKnowledgePointId").toString();
        const QString from = body.value("fromKnowledgePointId").toString();
        QJsonObject place{
            {"knowledgePointId", to},
            {"courseId", "course-mech"},
            {"courseCode", "PHY-SS2"},
            {"courseTitle", "Mechanics"},
            {"topicTitle", "Kinematics"},
            {"subtopicTitle", "Speed and velocity"},
            {"pointTitle", to == QLatin1String("kp-inst-speed") ? "Instantaneous speed" : "Average speed"},
            {"lastMove", QJsonObject{{"fromKnowledgePointId", from},
                                     {"fromTopicTitle", "Kinematics"},
                                     {"fromSubtopicTitle", "Speed and velocity"},
                                     {"fromPointTitle", "Average speed"},
                                     {"movedByYou", true},
                                     {"movedAt", demo::isoNow()}}}};
        return FakeResponse::json(
            200, QJsonObject{{"questionId", QString::fromStdString(request.pathParam("questionId"))},
                             {"filedUnder", QJsonArray{place}},
                             {"moved", true}});
    });
}

void installCurationDemo(FakeService& service)
{
    const std::shared_ptr<VetFilings> filings = vetFilings();
    service.route("GET", "/api/v1/questions/curation-queue", [filings](const FakeRequest& request) {
        const std::string filter = request.queryValue("filter");
        const std::string moduleId = request.queryValue("moduleId");
        const std::string subtopicId = request.queryValue("subtopicId");
        std::lock_guard guard(filings->lock);
        QJsonArray items;
        for (const std::string& id : filings->order) {
            const QJsonArray& places = filings->places[id];
            if (!vetMatches(places, filter)) continue;
            if (!moduleId.empty() && !vetUnder(places, moduleId)) continue;
            if (!subtopicId.empty() && !vetUnder(places, subtopicId)) continue;
            items.append(QJsonObject{{"id", QString::fromStdString(id)},
                                     {"stem", QString::fromStdString(filings->stems[id])},
                                     {"questionType", "MCQ"},
                                     {"attachments", places}});
        }
        return FakeResponse::json(200, vetPage(items, items.size()));
    });
    service.route("PUT", "/api/v1/questions/:questionId/categorisation",
                  [filings](const FakeRequest& request) {
                      const std::string id = request.pathParam("questionId");
                      std::lock_guard guard(filings->lock);
                      if (!filings->places.count(id))
                          return FakeResponse::error(404, "NOT_FOUND", "No such question.");
                      QJsonArray kept;
                      for (const QJsonValue& value : request.json.object().value("attachments").toArray()) {
                          QJsonObject place = value.toObject();
                          if (place.value("nodeId").toString().isEmpty()) continue;
                          kept.append(QJsonObject{{"nodeType", place.value("nodeType")},
                                                  {"nodeId", place.value("nodeId")}});
                      }
                      filings->places[id] = kept;
                      return FakeResponse::json(200, QJsonObject{{"questionId", QString::fromStdString(id)},
                                                                 {"attachments", kept}});
                  });
}

void installQualityDemo(FakeService& service)
{
    service.route("GET", "/api/v1/admin/difficulty/courses", [&service](const FakeRequest& request) {
        if (!vetIsStaff(service, request)) return vetStaffOnly();
        QJsonObject mech{
            {"courseId", "course-mech"}, {"code", "PHY-SS2"},   {"title", "Mechanics"}, {"measured", 38},
            {"disagreeing", 5},          {"checksOpen", 1},     {"faultsOpen", 0},      {"autoChanged", 2},
            {"heldBackUnmeasured", 11},  {"canOpenQueue", true}};
        QJsonObject waves{{"courseId", "course-waves"},
                          {"code", "PHY-SS2-W"},
                          {"title", "Waves and optics"},
                          {"measured", 12},
                          {"disagreeing", 1},
                          {"checksOpen", 0},
                          {"faultsOpen", 1},
                          {"autoChanged", 0},
                          {"heldBackUnmeasured", 20},
                          {"canOpenQueue", true}};
        QJsonObject page = vetPage(QJsonArray{mech, waves}, 2);
        page.insert("summary", QJsonObject{{"coursesMeasured", 2},
                                           {"questionsMeasured", 50},
                                           {"disagreeing", 6},
                                           {"checksOpen", 1},
                                           {"autoChanged", 2}});
        return FakeResponse::json(200, page);
    });
    auto difficulty = [](bool decided, const std::string& id) {
        QJsonObject check{
            {"id", "chk-inertia"}, {"kind", "LABEL"},       {"status", decided ? "DECIDED" : "OPEN"},
            {"label", "MEDIUM"},   {"measured", "EASY"},    {"studentsCounted", 46},
            {"studentsRight", 41}, {"canChange", !decided}, {"canKeep", !decided},
            {"canUndo", decided}};
        return QJsonObject{
            {"questionId", QString::fromStdString(id)},
            {"label", decided ? "EASY" : "MEDIUM"},
            {"measured", "EASY"},
            {"sure", true},
            {"studentsCounted", 46},
            {"studentsRight", 41},
            {"minimum", 30},
            {"optionCount", 3},
            {"rangeLow", 0.79},
            {"rangeHigh", 0.95},
            {"easyFrom", 0.8},
            {"hardBelow", 0.4},
            {"chosen",
             QJsonArray{QJsonObject{{"optionId", "o1"}, {"label", "A"}, {"chosen", 41}, {"key", true}},
                        QJsonObject{{"optionId", "o2"}, {"label", "B"}, {"chosen", 4}, {"key", false}},
                        QJsonObject{{"optionId", "o3"}, {"label", "C"}, {"chosen", 1}, {"key", false}}}},
            {"computedAt", demo::isoHoursFromNow(-6)},
            {"check", check}};
    };
    service.route("GET", "/api/v1/questions/:questionId/difficulty",
                  [difficulty](const FakeRequest& request) {
                      return FakeResponse::json(200, difficulty(false, request.pathParam("questionId")));
                  });
    service.route("POST", "/api/v1/questions/:questionId/difficulty-check/decision",
                  [&service, difficulty](const FakeRequest& request) {
                      if (!vetIsStaff(service, request)) return vetStaffOnly();
                      const QString decision = request.json.object().value("decision").toString();
                      QJsonObject after =
                          difficulty(decision == QLatin1String("CHANGE"), request.pathParam("questionId"));
                      if (decision != QLatin1String("CHANGE")) after.remove("check");
                      return FakeResponse::json(200, after);
                  });

    service.route(
        "GET", "/api/v1/admin/sufficiency/courses/:courseId", [&service](const FakeRequest& request) {
            if (!vetIsStaff(service, request)) return vetStaffOnly();
            const bool mech = request.pathParam("courseId") == "course-mech";
            return FakeResponse::json(
                200, QJsonObject{{"course",
                                  mech ? vetCourseSufficiency("course-mech", "PHY-SS2", "Mechanics", 94, true)
                                       : vetCourseSufficiency("course-waves", "PHY-SS2-W", "Waves and optics",
                                                              58, false)},
                                 {"floorPerPoint", vetBands(3, 3, 3)},
                                 {"vettedTargetPct", 80},
                                 {"topics", QJsonArray{vetNode("mod-kinematics", "MODULE", "Kinematics", 96),
                                                       vetNode("mod-newton", "MODULE", "Newton's laws", 88),
                                                       vetNode("mod-momentum", "MODULE", "Momentum", 61)}}});
        });
    service.route(
        "GET", "/api/v1/admin/sufficiency/courses/:courseId/topics/:moduleId",
        [&service](const FakeRequest& request) {
            if (!vetIsStaff(service, request)) return vetStaffOnly();
            return FakeResponse::json(
                200,
                QJsonObject{{"topic", vetNode("mod-momentum", "MODULE", "Momentum", 61)},
                            {"subtopics", QJsonArray{vetNode("st-linear", "SUBTOPIC", "Linear momentum", 74),
                                                     vetNode("st-impulse", "SUBTOPIC", "Impulse", 45)}}});
        });
    service.route(
        "GET", "/api/v1/admin/sufficiency/courses/:courseId/subtopics/:subtopicId/points",
        [&service](const FakeRequest& request) {
            if (!vetIsStaff(service, request)) return vetStaffOnly();
            return FakeResponse::json(
                200, vetPage(QJsonArray{vetNode("kp-impulse", "KNOWLEDGE_POINT", "Impulse and force", 45),
                                        vetNode("kp-collisions", "KNOWLEDGE_POINT", "Collisions", 30)},
                             2));
        });

    const std::shared_ptr<VetRemovals> removals = vetRemovals();
    service.route("GET", "/api/v1/admin/question-removal-requests",
                  [&service, removals](const FakeRequest& request) {
                      if (!vetIsStaff(service, request)) return vetStaffOnly();
                      std::lock_guard guard(removals->lock);
                      QJsonArray items;
                      for (const QJsonObject& pending : removals->pending)
                          items.append(pending);
                      return FakeResponse::json(200, vetPage(items, items.size()));
                  });
    for (const char* action : {"approve", "reject"}) {
        const std::string verb = action;
        service.route("POST", "/api/v1/admin/question-removal-requests/:requestId/" + verb,
                      [&service, removals, verb](const FakeRequest& request) {
                          if (!vetIsStaff(service, request)) return vetStaffOnly();
                          const QString id = QString::fromStdString(request.pathParam("requestId"));
                          std::lock_guard guard(removals->lock);
                          for (auto it = removals->pending.begin(); it != removals->pending.end(); ++it) {
                              if (it->value("requestId").toString() != id) continue;
                              QJsonObject decided = *it;
                              removals->pending.erase(it);
                              decided.insert("status", verb == "approve" ? "APPROVED" : "REJECTED");
                              decided.insert("decidedByName", "Sam Staff");
                              decided.insert("decidedAt", demo::isoNow());
                              const QJsonValue note = request.json.object().value("note");
                              if (note.isString()) decided.insert("decisionNote", note);
                              return FakeResponse::json(200, decided);
                          }
                          return FakeResponse::error(404, "NOT_FOUND", "This request was already decided.");
                      });
    }
}

} // namespace

FakeResponse demoVettingQueueAnswer(const FakeService& service, const FakeRequest& request)
{
    return vetQueueAnswer(service, request);
}

void installVettingDemo(FakeService& service)
{
    installVettingQueuesDemo(service);
    installCurationDemo(service);
    installQualityDemo(service);
}

} // namespace qm::test
