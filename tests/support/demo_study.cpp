// Demo data: guided study and the timetable. Three study plans: a live one ("plan-mech", with
// topics passed, open, locked and re-marked, a capstone paper and warnings), a class plan
// ("plan-waves", curated by the user who also manages its final test) and a draft
// ("plan-draft"), with readiness in three colours and the enrolments of the study feed. Both
// live plans are behind the calendar, each as its topics say: the window of the first topic not
// passed (Mechanics' Forces, back to a retake since a corrected answer re-marked its gate) has
// ended. The two live plans take their topics, their questions and their gates' questions
// from the course facts of Physics SS2 (demo_course_facts.h), and the study feed counts each
// plan's topics from the plan. Then the timetable of the demo student's current week (a
// three-lane cluster on Monday, a touching pair on Tuesday, an evening across midnight on
// Wednesday, the optics practical on Friday afternoon, one event today, an editable personal
// event and a class exam that is read-only) with the publish options, and the event calls (read,
// create, change, delete) answered from that week. Times are UTC, built from the real current
// week so that `./dev run` and the screen tests see the same week.
#include "demo_course_facts.h"
#include "demo_data.h"
#include "demo_learning.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <memory>
#include <mutex>

namespace qm::test {

namespace {

using namespace demo;

struct StudyDemoEvent
{
    QString id;
    QString type;
    QString title;
    QString venue;
    QString courseTitle;
    QString scope;
    bool canEdit = false;
    QDateTime start;
    QDateTime end;
};

QString studyIso(const QDateTime& at) { return at.toUTC().toString(Qt::ISODateWithMs); }

std::vector<StudyDemoEvent> studyDemoWeek()
{
    const QDateTime nowUtc = QDateTime::currentDateTimeUtc();
    const QDate today = nowUtc.date();
    const QDate monday = today.addDays(-(today.dayOfWeek() - 1));
    auto at = [&](int day, int hour, int minute) {
        return QDateTime(monday.addDays(day), QTime(hour, minute), Qt::UTC);
    };
    std::vector<StudyDemoEvent> week{
        {"tt-mech", "LECTURE", "Mechanics: forces and motion", "Lecture Theatre 2", "Mechanics", "CLASS",
         false, at(0, 9, 0), at(0, 11, 0)},
        {"tt-tut", "TUTORIAL", "Problem class", "Room 4", "Mechanics", "CLASS", false, at(0, 9, 30),
         at(0, 10, 0)},
        {"tt-lab", "LAB", "Pendulum lab", "Lab 2", "Waves and optics", "CLASS", false, at(0, 10, 0),
         at(0, 10, 30)},
        {"tt-read", "OTHER", "Reading group", "Library", "", "PERSONAL", true, at(0, 10, 15), at(0, 12, 0)},
        {"tt-opt", "LECTURE", "Optics: lenses", "Lecture Theatre 1", "Waves and optics", "CLASS", false,
         at(1, 13, 0), at(1, 14, 0)},
        {"tt-opt-tut", "TUTORIAL", "Optics tutorial", "Room 7", "Waves and optics", "CLASS", false,
         at(1, 14, 0), at(1, 15, 0)},
        {"tt-night", "OTHER", "Night sky observation", "Roof deck", "", "PERSONAL", true, at(2, 22, 0),
         at(3, 1, 0)},
        // The optics practical Physics SS2's "Lab coats on Friday" notice is about: the lab opens
        // at 1 pm.
        {"tt-optics-lab", "LAB", "Optics practical", "Physics lab", "Waves and optics", "CLASS", false,
         at(4, 13, 0), at(4, 15, 0)},
        {"tt-exam", "EXAM", "Mid-term physics", "Hall A", "Mechanics", "CLASS", false, at(5, 9, 0),
         at(5, 11, 0)},
    };
    const int todayIndex = today.dayOfWeek() - 1;
    week.push_back({"tt-today", "OTHER", "Study session", "Home", "", "PERSONAL", true, at(todayIndex, 16, 0),
                    at(todayIndex, 17, 30)});
    return week;
}

QJsonObject studyOccurrence(const StudyDemoEvent& e)
{
    QJsonObject o{{"eventId", e.id},
                  {"occurrenceStart", studyIso(e.start)},
                  {"occurrenceEnd", studyIso(e.end)},
                  {"scope", e.scope},
                  {"eventType", e.type},
                  {"title", e.title},
                  {"canEdit", e.canEdit}};
    if (!e.venue.isEmpty()) o.insert("venue", e.venue);
    if (!e.courseTitle.isEmpty()) o.insert("courseTitle", e.courseTitle);
    return o;
}

QJsonObject studyEventDetail(const StudyDemoEvent& e)
{
    QJsonObject o{{"eventId", e.id},
                  {"scope", e.scope},
                  {"eventType", e.type},
                  {"title", e.title},
                  {"startsAt", studyIso(e.start)},
                  {"endsAt", studyIso(e.end)},
                  {"repeat", "NONE"},
                  {"canEdit", e.canEdit}};
    if (!e.venue.isEmpty()) o.insert("venue", e.venue);
    if (e.scope != "PERSONAL") {
        o.insert("targetSpaceId", "space-phy-ss2");
        o.insert("targetTitle", "Physics SS2");
    }
    return o;
}

// A stored event from a create or change body.
QJsonObject studyStored(const QString& id, const QJsonObject& body)
{
    QJsonObject o = body;
    o.insert("eventId", id);
    o.insert("canEdit", true);
    if (!o.contains("scope")) o.insert("scope", "PERSONAL");
    return o;
}

QString studyDay(int fromToday) { return dayFromToday(fromToday); }

QJsonObject studyItem(const char* id, int position, const char* title, const char* status, int windowStart,
                      int windowEnd, const char* topicId = nullptr)
{
    return QJsonObject{
        {"itemId", id},
        {"position", position},
        {"scopeNodeType", topicId ? "MODULE" : "SUBTOPIC"},
        {"scopeNodeId", topicId ? QString::fromLatin1(topicId) : QString(QString::fromLatin1(id) + "-node")},
        {"scopeTitle", title},
        {"progressStatus", status},
        {"windowStartDate", studyDay(windowStart)},
        {"windowEndDate", studyDay(windowEnd)},
        {"included", true},
        {"effectivePassMarkPct", 60},
        {"gateQuestionCount", 3},
        {"gateTestId", QString(QString::fromLatin1(id) + "-gate")},
        {"attemptCount", 0}};
}

// A plan's topic over the topic of the course facts at `index`: item "<prefix>-<n>".
QJsonObject courseItem(const demo::DemoCourse& course, const char* prefix, int index, const char* status,
                       int windowStart, int windowEnd)
{
    const demo::DemoTopicFacts& topic =
        demo::physicsCourse(QString::fromLatin1(course.id))->topics[std::size_t(index)];
    const QByteArray id = QStringLiteral("%1-%2").arg(QString::fromLatin1(prefix)).arg(index + 1).toLatin1();
    return studyItem(id.constData(), index, topic.title, status, windowStart, windowEnd, topic.id);
}

// Whether a learner of the plan is on its calendar, as the plan's page tells it: the first
// included topic not passed yet has no window end, or one not past.
bool onCalendar(const QJsonArray& items)
{
    for (const QJsonValue& item : items) {
        if (!item["included"].toBool(true) || item["progressStatus"].toString() == QLatin1String("PASSED"))
            continue;
        const QDate end = QDate::fromString(item["windowEndDate"].toString(), Qt::ISODate);
        return !end.isValid() || end >= demoStart().date();
    }
    return true;
}

QJsonObject studyPlans(const QString& id)
{
    if (id == "plan-waves") {
        QJsonArray items{courseItem(wavesAndOptics, "w", 0, "PASSED", -40, -30),
                         courseItem(wavesAndOptics, "w", 1, "AVAILABLE", -29, -3),
                         courseItem(wavesAndOptics, "w", 2, "LOCKED", -2, 12),
                         courseItem(wavesAndOptics, "w", 3, "LOCKED", 13, 25)};
        QJsonObject first = items[0].toObject();
        first.insert("bestScorePct", 66.7);
        first.insert("attemptCount", 2);
        items[0] = first;
        QJsonObject second = items[1].toObject();
        second.insert("bestScorePct", 33.3);
        second.insert("attemptCount", 1);
        items[1] = second;
        return QJsonObject{{"planId", "plan-waves"},
                           {"spaceId", physicsClass.id},
                           {"courseId", wavesAndOptics.id},
                           {"courseTitle", wavesAndOptics.title},
                           {"title", "Waves and optics for the class"},
                           {"mode", "COHORT"},
                           {"pacing", "CALENDAR"},
                           {"status", "ACTIVE"},
                           {"startDate", studyDay(-40)},
                           {"endDate", studyDay(30)},
                           {"gateRevealAnswers", false},
                           {"curator", true},
                           {"canManageFinalTest", true},
                           {"capstoneAvailability", "CLOSED"},
                           {"capstoneStartDate", studyDay(26)},
                           {"capstoneQuestionCount", 40},
                           {"items", items},
                           {"myEnrollment", QJsonObject{{"planId", "plan-waves"},
                                                        {"status", "ACTIVE"},
                                                        {"onTrack", onCalendar(items)},
                                                        {"capstoneUnlocked", false},
                                                        {"capstoneOpensOn", studyDay(26)}}}};
    }
    if (id == "plan-draft") {
        return QJsonObject{{"planId", "plan-draft"},
                           {"spaceId", "space-phy-ss2"},
                           {"courseId", "course-heat"},
                           {"courseTitle", "Heat and energy"},
                           {"mode", "COHORT"},
                           {"pacing", "MASTERY"},
                           {"status", "DRAFT"},
                           {"startDate", studyDay(7)},
                           {"endDate", studyDay(60)},
                           {"curator", true},
                           {"items", QJsonArray{studyItem("d-1", 0, "Temperature", "LOCKED", 7, 20),
                                                studyItem("d-2", 1, "Specific heat", "LOCKED", 21, 35),
                                                studyItem("d-3", 2, "Latent heat", "LOCKED", 36, 50)}}};
    }
    if (id == "plan-new") {
        QJsonArray items{studyItem("n-1", 1, "Temperature and heat", "AVAILABLE", 0, 14),
                         studyItem("n-2", 2, "Specific heat capacity", "LOCKED", 15, 29),
                         studyItem("n-3", 3, "Latent heat", "LOCKED", 30, 44)};
        for (int i = 0; i < items.size(); ++i) {
            QJsonObject item = items[i].toObject();
            item.remove("effectivePassMarkPct");
            items[i] = item;
        }
        return QJsonObject{{"planId", "plan-new"},
                           {"spaceId", "space-phy-ss2"},
                           {"courseId", "course-light"},
                           {"courseTitle", "Light and sound"},
                           {"status", "DRAFT"},
                           {"startDate", studyDay(0)},
                           {"endDate", studyDay(60)},
                           {"curator", true},
                           {"items", items}};
    }
    if (id != "plan-mech") return {};
    // Forces' window ended two days ago: the re-mark took its pass away after it had ended.
    QJsonArray items{courseItem(mechanics, "m", 0, "PASSED", -30, -20),
                     courseItem(mechanics, "m", 1, "AVAILABLE", -19, -2),
                     courseItem(mechanics, "m", 2, "AVAILABLE", -4, 10),
                     courseItem(mechanics, "m", 3, "LOCKED", 11, 40)};
    // The best scores of the gate attempts the attempts demo holds: three questions each, 60 % to pass.
    QJsonObject kinematics = items[0].toObject();
    kinematics.insert("bestScorePct", 66.7);
    kinematics.insert("attemptCount", 1);
    items[0] = kinematics;
    QJsonObject newton = items[1].toObject();
    newton.insert("bestScorePct", 33.3);
    newton.insert("attemptCount", 2);
    newton.insert("remarkChange", QJsonObject{{"previousPercent", 66.7}, {"newPercent", 33.3}});
    items[1] = newton;
    QJsonObject energy = items[2].toObject();
    energy.insert("bestScorePct", 33.3);
    energy.insert("attemptCount", 3);
    items[2] = energy;
    return QJsonObject{
        {"planId", "plan-mech"},
        {"spaceId", physicsClass.id},
        {"courseId", mechanics.id},
        {"courseTitle", mechanics.title},
        {"title", "Mechanics before the mock"},
        {"mode", "SELF"},
        {"pacing", "MASTERY"},
        {"status", "ACTIVE"},
        {"startDate", studyDay(-30)},
        {"endDate", studyDay(45)},
        {"gateRevealAnswers", true},
        {"capstoneStartDate", studyDay(40)},
        {"capstoneAvailability", "AUTO"},
        {"capstonePaper",
         QJsonObject{{"formatName", "WASSCE Physics"}, {"paperName", "Paper 2"}, {"durationMinutes", 90}}},
        {"warnings",
         QJsonArray{
             QJsonValue(QString::fromUtf8(
                            demo::physicsCourse(QString::fromLatin1(mechanics.id))->topics.back().title) +
                            QStringLiteral(" has fewer questions than its gate asks for.")),
                        QJsonValue(QStringLiteral("Two topics share one week."))}},
         {"items", items},
         {"myEnrollment", QJsonObject{{"planId", "plan-mech"},
                                      {"status", "ACTIVE"},
                                      {"onTrack", onCalendar(items)},
                                      {"capstoneUnlocked", false},
                                      {"capstoneOpensOn", studyDay(40)}}}};
}

// The plan as the account reads it: the student is enrolled in "plan-mech" (her own, which she
// curates) and in the class plan "plan-waves" (which she does not); the class's tutors curate the
// class plans and are enrolled in none; the student's own plan is not theirs to read. A request of
// no known account reads every plan as its curator and learner.
QJsonObject studyPlanFor(const QString& id, const std::string& account)
{
    QJsonObject plan = studyPlans(id);
    if (plan.isEmpty() || account.empty()) return plan;
    const bool ownPlan = plan.value("mode").toString() == "SELF" || id == "plan-new";
    if (account == demoStudentEmail) {
        if (!ownPlan && !plan.contains("myEnrollment")) return {};
        plan.insert("curator", ownPlan);
        if (!ownPlan) plan.insert("canManageFinalTest", false);
        return plan;
    }
    if (ownPlan && id != "plan-new") return {};
    plan.remove("myEnrollment");
    return plan;
}

QJsonObject studyReadiness(const QString& id)
{
    QJsonArray items;
    if (id == "plan-new") {
        items = QJsonArray{QJsonObject{{"itemId", "n-1"},
                                       {"scopeTitle", "Temperature and heat"},
                                       {"availableQuestions", 64},
                                       {"targetQuestionCount", 60},
                                       {"floorQuestionCount", 45},
                                       {"projectedGateQuestionCount", 10},
                                       {"readiness", "GREEN"}},
                           QJsonObject{{"itemId", "n-2"},
                                       {"scopeTitle", "Specific heat capacity"},
                                       {"availableQuestions", 50},
                                       {"projectedGateQuestionCount", 10},
                                       {"subtopicCoverageWarning", true},
                                       {"readiness", "AMBER"}},
                           QJsonObject{{"itemId", "n-3"},
                                       {"scopeTitle", "Latent heat"},
                                       {"availableQuestions", 12},
                                       {"projectedGateQuestionCount", 6},
                                       {"readiness", "RED"}}};
        return QJsonObject{{"greenCount", 1}, {"amberCount", 1}, {"redCount", 1}, {"items", items}};
    }
    if (id == "plan-mech" || id == "plan-waves") {
        // Each topic's questions, as its course facts count them: enough for a gate and more
        // (green), a few (amber), or none (red).
        const demo::DemoCourse& course = id == "plan-mech" ? mechanics : wavesAndOptics;
        const char* prefix = id == "plan-mech" ? "m" : "w";
        int green = 0, amber = 0, red = 0;
        int n = 0;
        for (const demo::DemoTopicFacts& topic :
             demo::physicsCourse(QString::fromLatin1(course.id))->topics) {
            const int available = demo::corpusOf(topic).available();
            const char* readiness = available >= 2 * demo::demoMinQuestionsPerTopic ? "GREEN"
                                    : available > 0                                 ? "AMBER"
                                                                                    : "RED";
            (available >= 2 * demo::demoMinQuestionsPerTopic ? green : available > 0 ? amber : red) += 1;
            items.append(QJsonObject{
                {"itemId", QStringLiteral("%1-%2").arg(QString::fromLatin1(prefix)).arg(++n)},
                 {"scopeTitle", topic.title}, {"availableQuestions", available}, {"readiness", readiness}});
        }
        return QJsonObject{{"greenCount", green}, {"amberCount", amber}, {"redCount", red}, {"items", items}};
    }
    return QJsonObject{{"greenCount", 2}, {"amberCount", 2}, {"redCount", 1}, {"items", items}};
}

// The topic of Physics SS2's courses a plan's item covers ("m-2", "w-1"), or nothing.
QString topicOfItem(const QString& itemId)
{
    for (const char* planId : {"plan-mech", "plan-waves"})
        for (const QJsonValue& item : studyPlans(QString::fromLatin1(planId)).value("items").toArray())
            if (item["itemId"].toString() == itemId &&
                item["scopeNodeType"].toString() == QLatin1String("MODULE"))
                return item["scopeNodeId"].toString();
    return {};
}

// The student's enrolment in a plan as the study feed lists it: the plan's topics, how many she
// passed, and the next one with the day its window ends.
QJsonObject enrolmentOf(const QString& planId)
{
    const QJsonObject plan = studyPlans(planId);
    const QJsonArray items = plan.value("items").toArray();
    int passed = 0;
    QJsonObject next;
    for (const QJsonValue& item : items) {
        if (item["progressStatus"].toString() == QLatin1String("PASSED"))
            ++passed;
        else if (next.isEmpty())
            next = item.toObject();
    }
    QJsonObject enrolment{{"planId", planId},
                          {"status", "ACTIVE"},
                          {"courseTitle", plan.value("courseTitle")},
                          {"topicCount", items.size()},
                          {"passedCount", passed},
                          {"onTrack", plan.value("myEnrollment").toObject().value("onTrack")}};
    if (!next.isEmpty()) {
        enrolment.insert("nextDueDate", next.value("windowEndDate"));
        enrolment.insert("nextTopicTitle", next.value("scopeTitle"));
    }
    return enrolment;
}

} // namespace

void installStudyDemo(FakeService& service)
{
    FakeService* where = &service;
    // Guided study: the student's enrolments (the tutor and staff accounts study in no plan).
    const QJsonArray enrolments{enrolmentOf(
        QStringLiteral("plan-mech")),
        enrolmentOf(QStringLiteral("plan-waves")),
                    QJsonObject{{"planId", "plan-old"}, {"status", "COMPLETED"}, {"courseTitle", "Heat"}}};
    service.route("GET", "/api/v1/study-plans/enrollments/mine", [where, enrolments](const FakeRequest& r) {
        const std::string account = demoAccountOf(*where, r);
        return FakeResponse::json(200,
                                  account.empty() || account == demoStudentEmail ? enrolments : QJsonArray{});
    });
    service.route("GET", "/api/v1/study-plans/:planId", [where](const FakeRequest& r) {
        const QJsonObject plan =
            studyPlanFor(QString::fromStdString(r.pathParam("planId")), demoAccountOf(*where, r));
        if (plan.isEmpty()) return FakeResponse::error(404, "NOT_FOUND", "No such plan.");
        return FakeResponse::json(200, plan);
    });
    service.route("GET", "/api/v1/study-plans/:planId/readiness", [](const FakeRequest& r) {
        return FakeResponse::json(200, studyReadiness(QString::fromStdString(r.pathParam("planId"))));
    });
    service.route("PATCH", "/api/v1/study-plans/:planId", [](const FakeRequest& r) {
        QJsonObject plan = studyPlans(QString::fromStdString(r.pathParam("planId")));
        if (r.json.object().contains("gateRevealAnswers"))
            plan.insert("gateRevealAnswers", r.json.object().value("gateRevealAnswers"));
        if (r.json.object().contains("items")) {
            // The curation as sent, laid over the stored topics.
            QJsonArray stored = plan.value("items").toArray();
            QJsonArray curated;
            for (const auto& edit : r.json.object().value("items").toArray()) {
                const QJsonObject e = edit.toObject();
                for (const auto& item : stored) {
                    QJsonObject o = item.toObject();
                    if (o.value("itemId") != e.value("itemId")) continue;
                    o.insert("position", e.value("position"));
                    o.insert("included", e.value("included"));
                    o.insert("pinned", e.value("pinned"));
                    if (e.contains("passMarkPct")) o.insert("effectivePassMarkPct", e.value("passMarkPct"));
                    if (e.contains("gateQuestionCount"))
                        o.insert("gateQuestionCount", e.value("gateQuestionCount"));
                    curated.append(o);
                }
            }
            plan.insert("items", curated);
        }
        return FakeResponse::json(200, plan);
    });
    service.json(
        "GET", "/api/v1/study-plans", 200,
        QJsonDocument(QJsonArray{
            QJsonObject{{"planId", "plan-mech"}, {"courseId", "course-mech"}, {"status", "ACTIVE"}},
            QJsonObject{{"planId", "plan-waves"}, {"courseId", "course-waves"}, {"status", "ACTIVE"}},
            QJsonObject{{"planId", "plan-draft"}, {"courseId", "course-heat"}, {"status", "DRAFT"}},
            QJsonObject{{"planId", "plan-old"}, {"courseId", "course-light"}, {"status", "ABANDONED"}}}));
    service.route("POST", "/api/v1/study-plans", [](const FakeRequest&) {
        return FakeResponse::json(201, studyPlans(QStringLiteral("plan-new")));
    });
    service.route("POST", "/api/v1/study-plans/:planId/activate", [](const FakeRequest& r) {
        QJsonObject plan = studyPlans(QString::fromStdString(r.pathParam("planId")));
        plan.insert("status", "ACTIVE");
        return FakeResponse::json(200, plan);
    });
    service.json(
        "GET", "/api/v1/exam-formats", 200,
        R"({"items":[{"id":"fmt-wassce","status":"PUBLISHED","name":"WASSCE Physics","courseId":"course-light",)"
        R"("spec":{"papers":[{"name":"Paper 1","durationMinutes":50},{"name":"Paper 2","durationMinutes":150}]}},)"
        R"({"id":"fmt-old","status":"DRAFT","name":"Old format"}],"page":0,"size":2,"totalElements":2,"totalPages":1})");
    service.route("PUT", "/api/v1/study-plans/:planId/capstone-availability", [](const FakeRequest& r) {
        QJsonObject plan = studyPlans(QString::fromStdString(r.pathParam("planId")));
        plan.insert("capstoneAvailability", r.json.object().value("availability"));
        return FakeResponse::json(200, plan);
    });
    service.route("POST", "/api/v1/study-plans/:planId/replan", [](const FakeRequest& r) {
        QJsonObject plan = studyPlans(QString::fromStdString(r.pathParam("planId")));
        QJsonArray items = plan.value("items").toArray();
        for (int i = 0; i < items.size(); ++i) {
            QJsonObject item = items[i].toObject();
            if (item.value("progressStatus").toString() != "PASSED")
                item.insert("windowEndDate", studyDay(5 + 7 * i));
            items[i] = item;
        }
        plan.insert("items", items);
        QJsonObject enrolment = plan.value("myEnrollment").toObject();
        enrolment.insert("onTrack", onCalendar(items));
        plan.insert("myEnrollment", enrolment);
        return FakeResponse::json(200, plan);
    });
    service.route("GET", "/api/v1/study-plans/:planId/cohort", [](const FakeRequest& r) {
        const bool graded = r.queryValue("view") == "GATE";
        auto topic = [graded](const char* id, const QString& title, int passed, int tried, double rate,
                              double attempts, double mastery) {
            QJsonObject o{{"itemId", id},          {"scopeTitle", title},
                          {"passedCount", passed}, {"attemptedCount", tried},
                          {"passRatePct", rate},   {"averageAttempts", attempts}};
            if (mastery >= 0) o.insert("averageMasteryPct", graded ? mastery - 6 : mastery);
            return o;
        };
        auto cell = [](const char* id, const char* status, double best) {
            QJsonObject o{{"itemId", id}, {"status", status}};
            if (best >= 0) o.insert("bestScorePct", best);
            return o;
        };
        // Every student of Physics SS2, the class the plan is for; each topic's counts are theirs.
        // The student passed the first topic and tries the second. Of the others, most passed the
        // first topic (a few still at it, some without a score yet), a third of those the second,
        // and some of those have tried the third; the fourth is still locked for all. A few have
        // no cell for the third topic at all.
        QJsonArray members{
            QJsonObject{{"displayName", studentAccount.name},
                        {"cells", QJsonArray{cell("w-1", "PASSED", 66.7), cell("w-2", "AVAILABLE", 33.3),
                                             cell("w-3", "LOCKED", -1), cell("w-4", "LOCKED", -1)}}}};
        const std::vector<DemoPerson>& roster = physicsRoster();
        for (int n = 1; n < int(roster.size()); ++n) {
            const bool first = n % 5 != 0;
            const bool second = first && n % 3 == 0;
            QJsonArray cells{first        ? cell("w-1", "PASSED", 66.7 + (n % 4) * 11.1)
                             : n % 2 != 0 ? cell("w-1", "AVAILABLE", 33.3)
                                          : cell("w-1", "AVAILABLE", -1)};
            cells.append(!first       ? cell("w-2", "LOCKED", -1)
                         : second     ? cell("w-2", "PASSED", 66.7)
                         : n % 3 == 1 ? cell("w-2", "AVAILABLE", 33.3)
                                      : cell("w-2", "AVAILABLE", -1));
            if (second)
                cells.append(cell("w-3", "AVAILABLE", n % 2 == 0 ? 33.3 : -1));
            else if (n % 4 != 1)
                cells.append(cell("w-3", "LOCKED", -1));
            cells.append(cell("w-4", "LOCKED", -1));
            members.append(QJsonObject{{"displayName", QString::fromUtf8(roster[std::size_t(n)].name)},
                                       {"cells", cells}});
        }
        struct CohortTopic
        {
            const char* id;
            double averageAttempts;
            double mastery; // below 0: none yet
        };
        // Hardest first, as the server sorts them.
        const CohortTopic order[] = {
            {"w-3", 2.0, 41.5}, {"w-2", 1.5, 58.0}, {"w-1", 1.3, 87.5}, {"w-4", 0, -1}};
        // Each topic named as the plan names it.
        const auto titleOf = [](const char* itemId) {
            for (const QJsonValue& item : studyPlans(QStringLiteral("plan-waves")).value("items").toArray())
                if (item["itemId"].toString() == QLatin1String(itemId)) return item["scopeTitle"].toString();
            return QString();
        };
        QJsonArray topics;
        for (const CohortTopic& t : order) {
            int passed = 0, tried = 0;
            for (const QJsonValue& member : members)
                for (const QJsonValue& c : member["cells"].toArray())
                    if (c["itemId"].toString() == QLatin1String(t.id) &&
                        c.toObject().contains("bestScorePct")) {
                        ++tried;
                        if (c["status"].toString() == "PASSED") ++passed;
                    }
            topics.append(topic(t.id, titleOf(t.id), passed, tried, tried ? 100.0 * passed / tried : 0,
                                tried ? t.averageAttempts : 0, t.mastery));
        }
        return FakeResponse::json(
            200, QJsonObject{{"planId", QString::fromStdString(r.pathParam("planId"))},
                             {"title", studyPlans(QStringLiteral("plan-waves")).value("title")},
                              {"mode", "COHORT"}, {"pacing", "CALENDAR"}, {"memberCount", members.size()},
                              {"topicCount", topics.size()}, {"view", graded ? "GATE" : "ALL"},
                              {"topics", topics}, {"members", members}});
    });
    service.route("GET", "/api/v1/study-plans/items/:itemId/gate", [](const FakeRequest& r) {
        // Each gate asks three questions of the course's bank about its own topic; a gate the
        // student has sat is no longer editable.
        const QString item = QString::fromStdString(r.pathParam("itemId"));
        const bool sat = demoGateSittings(item) > 0;
        QJsonArray questions;
        const QString topicId = topicOfItem(item);
        if (!topicId.isEmpty()) {
            // Three questions of the topic's bank, the vetted ones first.
            const std::vector<demo::DemoBankQuestion> bank = demo::physicsQuestionsUnder(topicId);
            for (const bool vetted : {true, false})
                for (const demo::DemoBankQuestion& q : bank) {
                    if (questions.size() == 3 || q.vetted() != vetted) continue;
                    QJsonObject question{{"questionId", q.id}, {"stem", q.stem}};
                    if (q.id == QLatin1String("q-mech-1")) question.insert("stimulusId", "stim-ramp");
                    questions.append(question);
                }
        } else {
            questions = QJsonArray{
                QJsonObject{{"questionId", "q-lens-a"},
                            {"stem",
                             "A ray parallel to the axis passes through a convex lens. Where does it cross "
                             "the axis?"}},
                QJsonObject{{"questionId", "q-lens-b"},
                            {"stem", "From the ray diagram, is the image real or virtual?"}},
                QJsonObject{{"questionId", "q-lens-c"},
                            {"stem", "A lens has a focal length of 20 cm. What is its power in dioptres?"}}};
        }
        return FakeResponse::json(
            200, QJsonObject{{"editable", !sat}, {"alreadySat", sat}, {"questions", questions}});
    });
    service.route("PUT", "/api/v1/study-plans/items/:itemId/gate/questions", [](const FakeRequest& r) {
        QJsonArray questions;
        for (const auto& id : r.json.object().value("questionIds").toArray())
            questions.append(QJsonObject{{"questionId", id.toString()}});
        return FakeResponse::json(
            200, QJsonObject{{"editable", true}, {"alreadySat", false}, {"questions", questions}});
    });
    service.route("GET", "/api/v1/study-plans/items/:itemId/prep-tests", [](const FakeRequest& r) {
        QJsonArray tests;
        if (r.pathParam("itemId") == "m-3")
            tests.append(QJsonObject{
                {"testId", "prep-m-3"},
                {"title", "Work and energy: prep"},
                {"attempts",
                 QJsonArray{QJsonObject{{"attemptId", "pa-1"}, {"status", "SUBMITTED"}, {"scorePct", 62.5}},
                            QJsonObject{{"attemptId", "pa-2"}, {"status", "IN_PROGRESS"}}}}});
        return FakeResponse::json(200, QJsonObject{{"items", tests},
                                                   {"page", 0},
                                                   {"size", 20},
                                                   {"totalElements", tests.size()},
                                                   {"totalPages", tests.isEmpty() ? 0 : 1}});
    });
    service.route("POST", "/api/v1/study-plans/items/:itemId/prep-tests", [](const FakeRequest& r) {
        return FakeResponse::json(
            201, QJsonObject{{"id", QString("prep-" + QString::fromStdString(r.pathParam("itemId")))},
                             {"title", "Prep test"}});
    });
    service.route("POST", "/api/v1/study-plans/:planId/withdraw", [](const FakeRequest& r) {
        QJsonObject plan = studyPlans(QString::fromStdString(r.pathParam("planId")));
        plan.insert("status", "ABANDONED");
        return FakeResponse::json(200, plan);
    });

    auto state = std::make_shared<std::pair<std::mutex, int>>();
    service.route("GET", "/api/v1/timetable/events", [](const FakeRequest& r) {
        const QDateTime from =
            QDateTime::fromString(QString::fromStdString(r.queryValue("from")), Qt::ISODate);
        const QDateTime to = QDateTime::fromString(QString::fromStdString(r.queryValue("to")), Qt::ISODate);
        QJsonArray shown;
        for (const auto& e : studyDemoWeek())
            if ((!to.isValid() || e.start < to) && (!from.isValid() || e.end > from))
                shown.append(studyOccurrence(e));
        return FakeResponse::json(200, shown);
    });
    service.route("GET", "/api/v1/timetable/upcoming", [](const FakeRequest&) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QJsonArray next;
        // The week repeats: late in the week what comes next is next week's.
        auto week = studyDemoWeek();
        for (StudyDemoEvent e : studyDemoWeek()) {
            e.start = e.start.addDays(7);
            e.end = e.end.addDays(7);
            week.push_back(std::move(e));
        }
        std::sort(week.begin(), week.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
        for (const auto& e : week)
            if (e.end > now && next.size() < 2) next.append(studyOccurrence(e));
        return FakeResponse::json(200, next);
    });
    service.json(
        "GET", "/api/v1/timetable/options", 200,
        R"({"courses":[{"courseId":"course-mech","title":"Mechanics","className":"Physics SS2"},)"
        R"({"courseId":"course-waves","title":"Waves and optics","className":"Physics SS2"}],)"
        R"("publishTargets":[{"spaceId":"space-phy-ss2","scope":"CLASS","title":"Physics SS2"},)"
        R"({"spaceId":"space-mech","scope":"COURSE","title":"Mechanics","className":"Physics SS2"}]})");
    service.route("GET", "/api/v1/timetable/events/:eventId", [](const FakeRequest& r) {
        const QString id = QString::fromStdString(r.pathParam("eventId"));
        for (const auto& e : studyDemoWeek())
            if (e.id == id) return FakeResponse::json(200, studyEventDetail(e));
        return FakeResponse::error(404, "NOT_FOUND", "No such event.");
    });
    service.route("POST", "/api/v1/timetable/events", [state](const FakeRequest& r) {
        int n = 0;
        {
            std::lock_guard lock(state->first);
            n = ++state->second;
        }
        return FakeResponse::json(201, studyStored(QStringLiteral("tt-new-%1").arg(n), r.json.object()));
    });
    service.route("PUT", "/api/v1/timetable/events/:eventId", [](const FakeRequest& r) {
        return FakeResponse::json(
            200, studyStored(QString::fromStdString(r.pathParam("eventId")), r.json.object()));
    });
    service.route("DELETE", "/api/v1/timetable/events/:eventId",
                  [](const FakeRequest&) { return FakeResponse::noContent(); });
}

} // namespace qm::test
