// Demo data: the vetting and filing queues and the question quality pages. The queue of each of
// Physics SS2's courses holds every question of its bank not vetted yet (demo_course_facts.h),
// the cards that show each kind first (an AI explanation, a difficulty check, a fix returned, a
// removal pending), with their filter counts and the course outline for re-filing; the class's
// filing queue holds filed and unfiled questions and remembers each new filing. The staff
// account (ADMIN, SME) also sees the difficulty report, the sufficiency pages (worked out from
// the courses' points) and the removal requests, which it can approve or reject; the student gets
// 403 there.
#include "demo_course_facts.h"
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

// A question of the course bank as its vetting card shows it: the named ones with what makes
// their card (an AI explanation, a difficulty check, a fix returned, a removal pending), the rest
// plain; every one filed where the course facts put it.
QJsonObject vetCard(const demo::DemoBankQuestion& q, bool staff)
{
    QJsonObject card{{"id", q.id},
                     {"stem", q.stem},
                     {"questionType", q.type},
                     {"difficulty", q.difficulty},
                     {"vettingStatus", q.vetting},
                     {"canProposeFix", true},
                     {"topicTitle", q.place.topic->title},
                     {"subtopicTitle", q.place.subtopic->title},
                     {"filedUnder", QJsonArray{demo::physicsPlaceJson(q.place)}},
                     {"canMovePoint", staff}};
    if (q.type == QLatin1String("MCQ")) {
        QJsonArray options;
        for (const QJsonValue& option : demo::physicsOptionsJson(q)) {
            QJsonObject o = option.toObject();
            o.remove("position");
            options.append(o);
        }
        card.insert("options", options);
    } else if (!q.answer.isEmpty()) {
        card.insert("correctAnswer", q.answer);
    }
    if (q.id == QLatin1String("vq-speed")) {
        card.insert("requiresSmeVetting", true);
        card.insert("explanation",
                    "Convert first: 1.2 km = 1200 m and 4 min = 240 s, so $v = 1200/240 = 5$ m/s.");
        card.insert("explanationSource", "AI_GENERATED");
        card.insert("explanationStatus", "UNVETTED");
        card.insert("canEdit", staff);
    } else if (q.id == QLatin1String("vq-inertia")) {
        card.insert("difficultyCheck", QJsonObject{{"id", "chk-inertia"},
                                                   {"kind", "LABEL"},
                                                   {"status", "OPEN"},
                                                   {"label", "MEDIUM"},
                                                   {"measured", "EASY"},
                                                   {"studentsCounted", 46},
                                                   {"studentsRight", 41},
                                                   {"reason", "41 of 46 students answered it right."},
                                                   {"canChange", staff},
                                                   {"canKeep", staff},
                                                   {"canUndo", false}});
        card.insert("waitingDisputes", 1);
    } else if (q.id == QLatin1String("vq-power")) {
        // Returned from a fix, and moved to its point by another reviewer.
        const demo::DemoPointRef from = demo::physicsPoint(QStringLiteral("kp-work-definition"));
        QJsonObject place = demo::physicsPlaceJson(q.place);
        place.insert("lastMove", QJsonObject{{"fromKnowledgePointId", from.point->id},
                                             {"fromTopicTitle", from.topic->title},
                                             {"fromSubtopicTitle", from.subtopic->title},
                                             {"fromPointTitle", from.point->title},
                                             {"movedByYou", false},
                                             {"movedByName", demo::bello.name}});
        card.insert("filedUnder", QJsonArray{place});
        card.insert("returnedFromFix", true);
        card.insert("returnNote", "The unit was missing from the key; added.");
        card.insert("classLabel", demo::physicsClass.title);
        card.insert("removable", false);
    } else if (q.id == QLatin1String("vq-projectile") || q.id == QLatin1String("q-fric-2")) {
        card.insert("pendingRemoval", true);
    }
    if (!staff) {
        card.insert("canVet", false);
        card.insert("blockedReason", "Only the course's subject experts vet its questions.");
    }
    return card;
}

// The questions waiting for vetting, in queue order: a course's, or the whole class's.
QJsonArray vetWaiting(bool staff, const std::string& courseId)
{
    QJsonArray cards;
    for (const demo::DemoCourseFacts& course : demo::physicsCourses()) {
        if (!courseId.empty() && courseId != course.course.id) continue;
        for (const demo::DemoBankQuestion& q : demo::physicsWaiting(QString::fromLatin1(course.course.id)))
            cards.append(vetCard(q, staff));
    }
    return cards;
}

// The queue narrowed by the request's filters, as the server would.
QJsonArray vetFiltered(const QJsonArray& items, const FakeRequest& request)
{
    const QString difficulty = QString::fromStdString(request.queryValue("difficulty"));
    const QString moduleId = QString::fromStdString(request.queryValue("moduleId"));
    const QString subtopicId = QString::fromStdString(request.queryValue("subtopicId"));
    const bool checksOnly = request.queryValue("difficultyChecks") == "ONLY";
    QJsonArray kept;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        const demo::DemoBankQuestion* q = demo::physicsQuestion(item.value("id").toString());
        if (!difficulty.isEmpty() && item.value("difficulty").toString() != difficulty) continue;
        if (checksOnly && !item.contains("difficultyCheck")) continue;
        if (!moduleId.isEmpty() && (!q || moduleId != QLatin1String(q->place.topic->id))) continue;
        if (!subtopicId.isEmpty() && (!q || subtopicId != QLatin1String(q->place.subtopic->id))) continue;
        kept.append(item);
    }
    return kept;
}

FakeResponse vetQueueAnswer(const FakeService& service, const FakeRequest& request)
{
    const QJsonArray all =
        vetFiltered(vetWaiting(vetIsStaff(service, request), request.queryValue("courseId")), request);
    const int size = std::max(1, std::atoi(request.queryValue("size").c_str()));
    QJsonArray shown;
    for (int i = 0; i < all.size() && i < size; ++i)
        shown.append(all.at(i));
    QJsonObject page = vetPage(shown, all.size());
    page.insert("size", size);
    page.insert("totalPages", (all.size() + size - 1) / size);
    return FakeResponse::json(200, page);
}

// The course's outline for re-filing a question, its point marked.
QJsonObject vetOutline(const std::string& questionId)
{
    const demo::DemoBankQuestion* question = demo::physicsQuestion(QString::fromStdString(questionId));
    const demo::DemoCourseFacts& course =
        question ? *question->place.course : *demo::physicsCourse(QString::fromLatin1(demo::mechanics.id));
    QJsonArray topics;
    for (const demo::DemoTopicFacts& topic : course.topics) {
        QJsonArray subtopics;
        for (const demo::DemoSubtopicFacts& subtopic : topic.subtopics) {
            QJsonArray points;
            for (const demo::DemoPointFacts& point : subtopic.points)
                points.append(QJsonObject{{"id", point.id},
                                          {"title", point.title},
                                          {"filed", question && question->place.point == &point}});
            subtopics.append(QJsonObject{{"id", subtopic.id}, {"title", subtopic.title}, {"points", points}});
        }
        topics.append(QJsonObject{{"id", topic.id}, {"title", topic.title}, {"subtopics", subtopics}});
    }
    return QJsonObject{{"questionId", QString::fromStdString(questionId)},
                       {"courseId", course.course.id},
                       {"courseCode", course.course.code},
                       {"courseTitle", course.course.title},
                       {"truncated", false},
                       {"topics", topics}};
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
    const auto at = [&](const char* type, const char* id) {
        const QString node = QString::fromLatin1(id);
        for (const demo::DemoPointRef& ref : demo::physicsPoints()) {
            if (node == QLatin1String(ref.topic->id)) return place(type, id, ref.topic->title);
            if (node == QLatin1String(ref.subtopic->id)) return place(type, id, ref.subtopic->title);
            if (node == QLatin1String(ref.point->id)) return place(type, id, ref.point->title);
        }
        return place(type, id, id);
    };
    // Questions of the class waiting to be filed (partly or not at all), and one of the bank filed
    // all the way down to its point.
    add("q-file-1", "A car moves at a steady 20 m/s. How far does it go in 6 s?",
        QJsonArray{at("MODULE", "topic-motion"), at("SUBTOPIC", "sub-speed")});
    add("q-file-2", "Which of these is a scalar: velocity, force, speed or acceleration?", QJsonArray{});
    add("q-file-3", "A swimmer pushes the water backwards. Which law says the water pushes her forwards?",
        QJsonArray{at("MODULE", "topic-forces")});
    const demo::DemoBankQuestion& filed = *demo::physicsQuestion(QStringLiteral("q-mech-4"));
    add("q-mech-4", filed.stem.toUtf8().constData(),
        QJsonArray{at("MODULE", filed.place.topic->id), at("SUBTOPIC", filed.place.subtopic->id),
                   at("KNOWLEDGE_POINT", filed.place.point->id)});
    add("q-file-5", "What is the SI unit of force? Give it in base units too.", QJsonArray{});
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

// Removal requests waiting for an administrator, asked by two of Mechanics' tutors; decided ones
// leave the list.
struct VetRemovals
{
    std::mutex lock;
    std::vector<QJsonObject> pending;
};

std::shared_ptr<VetRemovals> vetRemovals()
{
    auto removals = std::make_shared<VetRemovals>();
    auto request = [](const char* id, const char* questionId, const char* reason, const char* by,
                      const QString& at) {
        const demo::DemoBankQuestion& q = *demo::physicsQuestion(QString::fromLatin1(questionId));
        return QJsonObject{{"requestId", id},        {"questionId", questionId},
                           {"questionStem", q.stem}, {"courseTitle", q.place.course->course.title},
                           {"reason", reason},       {"requestedByName", by},
                           {"status", "PENDING"},    {"createdAt", at}};
    };
    removals->pending = {
        request("rr-projectile", "vq-projectile", "Duplicate of an older question in the same topic.",
                demo::classTutor.name, demo::isoAt(-2, 14, 20)),
        request("rr-friction", "q-fric-2", "Misleading: static friction can point along the motion.",
                demo::bello.name, demo::isoAt(-1, 9, 5)),
    };
    return removals;
}

void installVettingQueuesDemo(FakeService& service)
{
    // The course's and the discipline's queues are the vetting queue demo's, which hands every
    // queue but its own to demoVettingQueueAnswer.
    service.route("GET", "/api/v1/questions/vetting-queue",
                  [&service](const FakeRequest& request) { return vetQueueAnswer(service, request); });
    service.route("GET", "/api/v1/questions/course-vetting-queue/facets", [](const FakeRequest& request) {
        return FakeResponse::json(
            200, demo::physicsWaitingFacets(QString::fromStdString(request.queryValue("courseId")),
                                            QString::fromStdString(request.queryValue("difficulty"))));
    });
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
        const demo::DemoPointRef to = demo::physicsPoint(body.value("toKnowledgePointId").toString());
        const demo::DemoPointRef from = demo::physicsPoint(body.value("fromKnowledgePointId").toString());
        if (!to.point || !from.point)
            return FakeResponse::error(404, "POINT_NOT_FOUND", "That knowledge point is not in the course.");
        QJsonObject place = demo::physicsPlaceJson(to);
        place.insert("lastMove", QJsonObject{{"fromKnowledgePointId", from.point->id},
                                             {"fromTopicTitle", from.topic->title},
                                             {"fromSubtopicTitle", from.subtopic->title},
                                             {"fromPointTitle", from.point->title},
                                             {"movedByYou", true},
                                             {"movedAt", demo::isoNow()}});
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

// What the difficulty report measured of a course: its questions with enough first tries (from
// 30 students or more), those whose students disagree with their label, the open checks that find
// a question possibly faulty and the labels changed automatically. Its checks waiting are the
// vetting page's. Mechanics is taught in five classes; Waves and optics only in Physics SS2, too
// small a class to measure a question.
struct VetMeasured
{
    const char* courseId;
    int measured, disagreeing, faults, autoChanged;
};

VetMeasured vetMeasuredOf(const demo::DemoCourseChecks& course)
{
    static const VetMeasured measured[] = {
        {demo::mechanics.id, 38, 5, 0, 2}, {demo::wavesAndOptics.id, 0, 0, 0, 0},
        {"lib-course-chem", 64, 7, 1, 1},  {"course-vc-org", 22, 3, 0, 0},
        {"course-vc-alg", 47, 8, 0, 1},    {"course-vc-his", 15, 2, 0, 0},
    };
    for (const VetMeasured& m : measured)
        if (QLatin1String(m.courseId) == QLatin1String(course.courseId)) return m;
    // A check is raised on a measured question its students disagree on.
    return {course.courseId, course.checks, course.checks, 0, 0};
}

void installQualityDemo(FakeService& service)
{
    service.route("GET", "/api/v1/admin/difficulty/courses", [&service](const FakeRequest& request) {
        if (!vetIsStaff(service, request)) return vetStaffOnly();
        QJsonArray rows;
        QJsonObject summary{{"coursesMeasured", 0},
                            {"questionsMeasured", 0},
                            {"disagreeing", 0},
                            {"checksOpen", 0},
                            {"autoChanged", 0}};
        const auto add = [&](const demo::DemoCourseChecks& course) {
            const VetMeasured figures = vetMeasuredOf(course);
            QJsonObject row{{"courseId", course.courseId},
                            {"code", course.code},
                            {"title", course.title},
                            {"measured", figures.measured},
                            {"disagreeing", figures.disagreeing},
                            {"checksOpen", course.checks},
                            {"faultsOpen", figures.faults},
                            {"autoChanged", figures.autoChanged},
                            {"canOpenQueue", true}};
            // Physics SS2's Hard questions held back for exams, which nobody has answered yet.
            if (const demo::DemoCourseFacts* facts =
                    demo::physicsCourse(QString::fromLatin1(course.courseId))) {
                row.insert("heldBackUnmeasured", demo::corpusOf(*facts).heldBack);
                QJsonArray noPracticeHard;
                for (const demo::DemoTopicFacts& topic : facts->topics)
                    if (demo::hardAllHeldBack(topic))
                        noPracticeHard.append(QJsonObject{{"topicId", topic.id},
                                                          {"title", topic.title},
                                                          {"heldBackHard", demo::corpusOf(topic).heldBack}});
                if (!noPracticeHard.isEmpty()) row.insert("pointsWithoutPracticeHard", noPracticeHard);
            }
            rows.append(row);
            const auto sum = [&summary](const char* key, int value) {
                summary.insert(key, summary.value(key).toInt() + value);
            };
            sum("coursesMeasured", figures.measured > 0 ? 1 : 0);
            sum("questionsMeasured", figures.measured);
            sum("disagreeing", figures.disagreeing);
            sum("checksOpen", course.checks);
            sum("autoChanged", figures.autoChanged);
        };
        // Physics SS2's two courses with questions, then every other course with checks waiting.
        const std::vector<demo::DemoCourseChecks> checks = demo::demoDifficultyChecksByCourse();
        for (const demo::DemoCourse& course : {demo::mechanics, demo::wavesAndOptics}) {
            const auto found =
                std::find_if(checks.begin(), checks.end(), [&](const demo::DemoCourseChecks& c) {
                    return QLatin1String(c.courseId) == QLatin1String(course.id);
                });
            add({course.id, course.code, course.title, found == checks.end() ? 0 : found->checks});
        }
        for (const demo::DemoCourseChecks& course : checks)
            if (!demo::physicsCourse(QString::fromLatin1(course.courseId))) add(course);
        QJsonObject page = vetPage(rows, rows.size());
        page.insert("summary", summary);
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

    // Sufficiency of the class's two courses, worked out from their points. Any other course id
    // reads as Waves and optics, the course the staff's own sufficiency link opens.
    const auto courseOf = [](const FakeRequest& request) {
        const demo::DemoCourseFacts* course =
            demo::physicsCourse(QString::fromStdString(request.pathParam("courseId")));
        return course ? course : demo::physicsCourse(QString::fromLatin1(demo::wavesAndOptics.id));
    };
    service.route(
        "GET", "/api/v1/admin/sufficiency/courses/:courseId",
        [&service, courseOf](const FakeRequest& request) {
            if (!vetIsStaff(service, request)) return vetStaffOnly();
            const demo::DemoCourseFacts& course = *courseOf(request);
            QJsonArray topics;
            for (const demo::DemoTopicFacts& topic : course.topics)
                topics.append(demo::sufficiencyNodeJson(topic.id, "MODULE", topic.title,
                                                        demo::sufficiencyOf(demo::pointsOf(topic))));
            return FakeResponse::json(
                200, QJsonObject{{"course", demo::sufficiencyCourseJson(course, demo::isoHoursFromNow(-1))},
                                 {"floorPerPoint", demo::bandsJson(demo::demoPointFloor)},
                                 {"vettedTargetPct", demo::demoVettedTargetPct},
                                 {"topics", topics}});
        });
    service.route("GET", "/api/v1/admin/sufficiency/courses/:courseId/topics/:moduleId",
                  [&service](const FakeRequest& request) {
                      if (!vetIsStaff(service, request)) return vetStaffOnly();
                      const demo::DemoTopicRef found =
                          demo::physicsTopic(QString::fromStdString(request.pathParam("moduleId")));
                      if (!found.topic) return FakeResponse::error(404, "NOT_FOUND", "No such topic.");
                      QJsonArray subtopics;
                      for (const demo::DemoSubtopicFacts& subtopic : found.topic->subtopics)
                          subtopics.append(
                              demo::sufficiencyNodeJson(subtopic.id, "SUBTOPIC", subtopic.title,
                                                        demo::sufficiencyOf(demo::pointsOf(subtopic))));
                      return FakeResponse::json(
                          200, QJsonObject{{"topic", demo::sufficiencyNodeJson(
                                                         found.topic->id, "MODULE", found.topic->title,
                                                         demo::sufficiencyOf(demo::pointsOf(*found.topic)))},
                                           {"subtopics", subtopics}});
                  });
    service.route("GET", "/api/v1/admin/sufficiency/courses/:courseId/subtopics/:subtopicId/points",
                  [&service](const FakeRequest& request) {
                      if (!vetIsStaff(service, request)) return vetStaffOnly();
                      const QString subtopicId = QString::fromStdString(request.pathParam("subtopicId"));
                      QJsonArray points;
                      for (const demo::DemoPointRef& ref : demo::physicsPoints())
                          if (subtopicId == QLatin1String(ref.subtopic->id))
                              points.append(demo::sufficiencyNodeJson(
                                  ref.point->id, "KNOWLEDGE_POINT", ref.point->title,
                                  demo::sufficiencyOf(std::vector{ref.point})));
                      return FakeResponse::json(200, vetPage(points, points.size()));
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
