// Demo data: flash topic states, topics, practice sources, custom sessions and topic-test
// sittings. The student's topic states of Physics SS2's courses are its course facts' topics as
// the class has been taught them (kTaughtTopics: Kinematics passed, Forces and Newton's laws ready
// with its test open, Work and energy preparing with its test held for the tutor's check, Momentum
// and collisions not yet); what Flash offers is the questions of what is taught. The course
// kFlashSteps shows every state over two pages for the pages' own tests: the first holds a topic
// in each of the four states, the second one topic at each further step of its topic test.
#include "demo_course_facts.h"
#include "demo_flash.h"
#include "demo_learning.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace qm::test::flashdemo {

namespace {

QJsonObject flashTopicTest(const char* id, int lastPercentage, bool canStart, bool retake)
{
    QJsonObject test{{"topicTestId", id},    {"questionCount", 10},    {"passMark", 80},
                     {"canStart", canStart}, {"nextIsRetake", retake}, {"tutorChecking", false}};
    if (lastPercentage >= 0) {
        test.insert("lastPercentage", lastPercentage);
        test.insert("lastSatAt", demo::isoAt(-7, 15, 20));
    }
    return test;
}

QString demoDay(qint64 fromToday) { return demo::dayFromToday(fromToday); }
QString demoInstant(qint64 fromNowSeconds) { return demo::isoFromNow(fromNowSeconds); }

// A moment earlier today as Lagos counts days (UTC+1): a minute ago, or the day's first second
// when the day is younger than that.
QString demoEarlierToday()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime lagosMidnight(now.addSecs(3600).date(), QTime(0, 0), Qt::UTC);
    return std::max(now.addSecs(-60), lagosMidnight.addSecs(-3600)).toString(Qt::ISODate);
}

// The second page of the steps course: one topic at each further step of its topic test, dated
// from today so the steps read the same whenever the demo runs.
QJsonArray stepsSecondPage()
{
    constexpr qint64 day = 24 * 3600;
    QJsonObject resume = flashTopicTest("tt-vectors", -1, true, false);
    resume.insert("openAttemptId", "attempt-tt-vectors");
    QJsonObject retake = flashTopicTest("tt-circular", 65, true, true);
    QJsonObject closed = flashTopicTest("tt-gravity", 60, false, true);
    closed.insert("retakeOpensAt", demoInstant(2 * day));
    QJsonObject held = flashTopicTest("tt-statics", -1, false, false);
    held.insert("heldUntil", demoInstant(day));
    held.insert("tutorChecking", true);
    return QJsonArray{
        QJsonObject{{"topicId", "topic-vectors"},
                    {"title", "Vectors and scalars"},
                    {"state", "READY"},
                    {"tickedAt", demo::isoAt(-58, 9)},
                    {"recentAnswered", 10},
                    {"recentRight", 9},
                    {"recentSittings", 4},
                    {"topicTest", resume}},
        QJsonObject{{"topicId", "topic-projectiles"},
                    {"title", "Projectile motion"},
                    {"state", "PREPARING"},
                    {"tickedAt", demo::isoAt(-23, 9)},
                    {"recentAnswered", 10},
                    {"recentRight", 6},
                    {"recentSittings", 3},
                    {"topicTest", flashTopicTest("tt-projectiles", -1, true, false)}},
        QJsonObject{{"topicId", "topic-circular"},
                    {"title", "Circular motion"},
                    {"state", "READY"},
                    {"tickedAt", demo::isoAt(-37, 9)},
                    {"recentAnswered", 10},
                    {"recentRight", 8},
                    {"recentSittings", 5},
                    {"topicTest", retake},
                    {"remarkChange", QJsonObject{{"previousState", "PASSED"},
                                                 {"previousPercent", 84},
                                                 {"newPercent", 76},
                                                 {"questionNumber", 7}}}},
        QJsonObject{{"topicId", "topic-gravity"},
                    {"title", "Gravitation"},
                    {"state", "PREPARING"},
                    {"tickedAt", demo::isoAt(-35, 9)},
                    {"recentAnswered", 10},
                    {"recentRight", 5},
                    {"recentSittings", 4},
                    {"topicTest", closed}},
        QJsonObject{{"topicId", "topic-statics"},
                    {"title", "Statics and moments"},
                    {"state", "READY"},
                    {"tickedAt", demo::isoAt(-9, 9)},
                    {"recentAnswered", 10},
                    {"recentRight", 8},
                    {"recentSittings", 3},
                    {"topicTest", held}},
        QJsonObject{{"topicId", "topic-fluids"},
                    {"title", "Fluids and pressure"},
                    {"state", "PREPARING"},
                    {"tickedAt", demo::isoAt(-6, 9)},
                    {"subtopicsOnly", true},
                    {"recentAnswered", 3},
                    {"recentRight", 2},
                    {"recentSittings", 1}},
        QJsonObject{{"topicId", "topic-elasticity"},
                    {"title", "Elasticity"},
                    {"state", "PREPARING"},
                    {"tickedAt", demoEarlierToday()},
                    {"recentAnswered", 0},
                    {"recentRight", 0},
                    {"recentSittings", 0}},
        QJsonObject{{"topicId", "topic-heat"},
                    {"title", "Thermal physics"},
                    {"state", "PASSED"},
                    {"tickedAt", demo::isoAt(-93, 9)},
                    {"recentAnswered", 10},
                    {"recentRight", 10},
                    {"recentSittings", 6},
                    {"passedAt", demo::isoAt(-48, 11, 40)},
                    {"nextReminderOn", demoDay(-1)},
                    {"reminderGapDays", 14},
                    {"topicTest", flashTopicTest("tt-heat", 82, false, false)},
                    {"remarkChange", QJsonObject{{"previousState", "PASSED"},
                                                 {"previousPercent", 76},
                                                 {"newPercent", 82},
                                                 {"questionNumber", 3}}}},
    };
}

// The first page of the steps course: a topic in each of the four states.
QJsonArray stepsFirstPage()
{
    return QJsonArray{
        QJsonObject{{"topicId", "topic-motion"},
                    {"title", "Motion in a straight line"},
                    {"state", "PASSED"},
                    {"tickedAt", demo::isoAt(-77, 9)},
                    {"recentAnswered", 10},
                    {"recentRight", 9},
                    {"recentSittings", 4},
                    {"passedAt", demo::isoAt(-27, 14, 5)},
                    {"nextReminderOn", demoDay(2)},
                    {"reminderGapDays", 7},
                    {"topicTest", flashTopicTest("tt-motion", 90, false, false)}},
        QJsonObject{{"topicId", "topic-forces"},
                    {"title", "Forces and Newton's laws"},
                    {"state", "READY"},
                    {"tickedAt", demo::isoAt(-45, 9)},
                    {"recentAnswered", 10},
                    {"recentRight", 8},
                    {"recentSittings", 3},
                    {"topicTest", flashTopicTest("tt-forces", -1, true, false)}},
        QJsonObject{{"topicId", "topic-energy"},
                    {"title", "Work, energy and power"},
                    {"state", "PREPARING"},
                    {"tickedAt", demo::isoAt(-16, 9)},
                    {"recentAnswered", 7},
                    {"recentRight", 5},
                    {"recentSittings", 2}},
        QJsonObject{{"topicId", "topic-momentum"}, {"title", "Momentum and collisions"}},
    };
}

// Whether a topic of Physics SS2 is taught: wholly, in part (a subtopic ticked), or not at all.
enum class Taught { no, part, whole };

Taught taughtOf(const demo::DemoTopicFacts& topic)
{
    if (kTaughtTopics.contains(QLatin1String(topic.id))) return Taught::whole;
    for (const demo::DemoSubtopicFacts& subtopic : topic.subtopics)
        if (kTaughtSubtopics.contains(QLatin1String(subtopic.id))) return Taught::part;
    return Taught::no;
}

// The student's states of Mechanics' topics, as far as the class has been taught them.
QJsonArray mechanicsStates()
{
    QJsonArray items;
    for (const demo::DemoTopicFacts& topic : demo::physicsCourse(kFlashMechanics)->topics) {
        QJsonObject state{{"topicId", topic.id}, {"title", topic.title}};
        const QString id = QString::fromLatin1(topic.id);
        if (id == QLatin1String("topic-motion")) {
            // Passed at 90% this week; its next reminder is in two days.
            state.insert("state", "PASSED");
            state.insert("tickedAt", tickedAtOf(id));
            state.insert("recentAnswered", 10);
            state.insert("recentRight", 9);
            state.insert("recentSittings", 4);
            state.insert("passedAt", motionPassedAt());
            state.insert("nextReminderOn", demoDay(2));
            state.insert("reminderGapDays", 7);
            QJsonObject test = flashTopicTest("tt-motion", 90, false, false);
            test.insert("lastSatAt", motionPassedAt());
            test.insert("questionCount", topicTestQuestionCount(id));
            state.insert("topicTest", test);
        } else if (id == QLatin1String("topic-forces")) {
            // Ready; its test, checked by the tutor, is open.
            state.insert("state", "READY");
            state.insert("tickedAt", tickedAtOf(id));
            state.insert("recentAnswered", 10);
            state.insert("recentRight", 8);
            state.insert("recentSittings", 3);
            QJsonObject test = flashTopicTest("tt-forces", -1, true, false);
            test.insert("questionCount", topicTestQuestionCount(id));
            state.insert("topicTest", test);
        } else if (id == QLatin1String("topic-energy")) {
            // Preparing since this morning's tick; its test waits for the tutor's check.
            state.insert("state", "PREPARING");
            state.insert("tickedAt", tickedAtOf(id));
            state.insert("recentAnswered", 3);
            state.insert("recentRight", 2);
            state.insert("recentSittings", 1);
            QJsonObject test = flashTopicTest("tt-energy", -1, false, false);
            test.insert("questionCount", topicTestQuestionCount(id));
            test.insert("heldUntil", heldTestOpensAt());
            test.insert("tutorChecking", true);
            state.insert("topicTest", test);
        } else if (taughtOf(topic) == Taught::part) {
            state.insert("state", "PREPARING");
            state.insert("subtopicsOnly", true);
            state.insert("recentAnswered", 0);
            state.insert("recentRight", 0);
            state.insert("recentSittings", 0);
        }
        items.append(state);
    }
    return items;
}

// The topics of a course other than Mechanics, in the states today's Flash counts for it
// (Waves and optics: its first topic passed with a reminder due today; Organic chemistry: two
// preparing, three ready, two reminders due; Electricity: nothing taught); a state of nullptr is
// a topic not taught yet. Physics SS2's courses name their topics as their course facts do.
struct FlashTopicRow
{
    QString id;
    QString title;
    const char* state;
};

std::vector<FlashTopicRow> flashCourseTopics(const QString& course)
{
    std::vector<FlashTopicRow> rows;
    if (const demo::DemoCourseFacts* facts = demo::physicsCourse(course)) {
        for (const demo::DemoTopicFacts& topic : facts->topics)
            rows.push_back({QString::fromLatin1(topic.id), QString::fromUtf8(topic.title), nullptr});
        if (course == kFlashWaves && !rows.empty()) rows.front().state = "PASSED";
        return rows;
    }
    const std::vector<std::pair<const char*, const char*>> named =
        course == kFlashOrganic
            ? std::vector<std::pair<const char*, const char*>>{{"Alkanes", "READY"},
                                                               {"Alkenes", "READY"},
                                                               {"Alcohols", "READY"},
                                                               {"Functional groups", "PREPARING"},
                                                               {"Isomers", "PREPARING"},
                                                               {"Hydrocarbons", "PASSED"},
                                                               {"Naming compounds", "PASSED"},
                                                               {"Polymers", nullptr}}
            : std::vector<std::pair<const char*, const char*>>{{"Key ideas", "PREPARING"},
                                                               {"Working with the ideas", nullptr}};
    int n = 0;
    for (const auto& [title, state] : named)
        rows.push_back({QStringLiteral("topic-%1-%2").arg(course).arg(++n), QString::fromUtf8(title), state});
    return rows;
}

QString courseLabel(const QString& course)
{
    const auto label = [](const demo::DemoCourse& c) -> QString {
        return QString::fromLatin1(c.code) + QStringLiteral(" \u00B7 ") + QString::fromUtf8(c.title);
    };
    if (course == kFlashSteps) return label(demo::mechanics);
    if (const demo::DemoCourseFacts* facts = demo::physicsCourse(course)) return label(facts->course);
    return label(demo::organicChemistry);
}

QJsonObject statesPage(const QString& space, const QString& course, const QJsonArray& items, int page,
                       qsizetype total, int pages)
{
    return QJsonObject{{"spaceId", space},
                       {"courseId", course},
                       {"courseTitle", courseLabel(course)},
                       {"statesApply", true},
                       {"recommendedDone", false},
                       {"items", items},
                       {"page", page},
                       {"size", 50},
                       {"totalElements", total},
                       {"totalPages", pages}};
}

// The questions Flash offers from each topic of a course, never one held back for exams (as a
// topic test's paper never holds one): for Mechanics, which flashes only from what is taught, the
// taught topics with the questions of what is ticked; for the class's other courses, every topic
// with its questions.
struct FlashTopicOffer
{
    QString id;
    QString title;
    int questions;
};

std::vector<FlashTopicOffer> flashOffers(const QString& course)
{
    std::vector<FlashTopicOffer> offers;
    if (const demo::DemoCourseFacts* facts = demo::physicsCourse(course)) {
        // Mechanics and Electricity flash only from what is taught (nothing of Electricity yet).
        const bool taughtOnly = course == kFlashMechanics || course == kFlashElectricity;
        for (const demo::DemoTopicFacts& topic : facts->topics) {
            int questions = 0;
            switch (taughtOnly ? taughtOf(topic) : Taught::whole) {
            case Taught::whole:
                questions = demo::corpusOf(topic).available();
                break;
            case Taught::part:
                for (const demo::DemoSubtopicFacts& subtopic : topic.subtopics)
                    if (kTaughtSubtopics.contains(QLatin1String(subtopic.id)))
                        questions += demo::corpusOf(subtopic).available();
                break;
            case Taught::no:
                continue;
            }
            offers.push_back({QString::fromLatin1(topic.id), QString::fromUtf8(topic.title), questions});
        }
        return offers;
    }
    int n = 0;
    for (const FlashTopicRow& row : flashCourseTopics(course))
        offers.push_back({row.id, row.title, 6 + 2 * ++n});
    return offers;
}

QJsonObject flashTopics(const QString& course)
{
    QJsonArray items;
    int whole = 0;
    for (const FlashTopicOffer& offer : flashOffers(course)) {
        items.append(QJsonObject{{"topicId", offer.id},
                                 {"title", offer.title},
                                 {"courseTitle", courseLabel(course)},
                                 {"questions", offer.questions}});
        whole += offer.questions;
    }
    // Mechanics' and Electricity's flash is limited to what has been taught.
    return QJsonObject{{"wholeCourseQuestions", whole},
                       {"restricted", course == kFlashMechanics || course == kFlashElectricity},
                       {"items", items},
                       {"page", 0},
                       {"size", 50},
                       {"totalElements", items.size()},
                       {"totalPages", 1}};
}

// Where a course's flash questions come from: a blend of everything offered, the class's own
// (written by hand), those written from the outline, and too few past questions to offer.
QJsonObject flashSources(const QString& course)
{
    int blend = 0, taught = 0, syllabus = 0;
    const std::vector<FlashTopicOffer> offers = flashOffers(course);
    for (const FlashTopicOffer& offer : offers)
        blend += offer.questions;
    if (demo::physicsCourse(course)) {
        for (const FlashTopicOffer& offer : offers)
            for (const demo::DemoBankQuestion& q : demo::physicsQuestionsUnder(offer.id)) {
                if (q.pool == QLatin1String("EXAM")) continue;
                if (course == kFlashMechanics &&
                    taughtOf(*demo::physicsTopic(offer.id).topic) == Taught::part &&
                    !kTaughtSubtopics.contains(QLatin1String(q.place.subtopic->id)))
                    continue;
                (q.origin == QLatin1String("USER_AUTHORED") ? taught : syllabus) += 1;
            }
    } else {
        taught = blend / 2;
        syllabus = blend - taught;
    }
    return QJsonObject{
        {"sources", QJsonArray{
                        QJsonObject{{"mode", "BLEND"}, {"questions", blend}, {"offered", true}},
                        QJsonObject{{"mode", "TAUGHT"}, {"questions", taught}, {"offered", true}},
                        QJsonObject{{"mode", "PAST_PAPER"},
                                    {"questions", 18},
                                    {"needed", 20},
                                    {"offered", false},
                                    {"reason", "Not enough past-paper questions yet."}},
                        QJsonObject{{"mode", "SYLLABUS"}, {"questions", syllabus}, {"offered", true}},
                    }}};
}

} // namespace

QJsonObject topicStates(const QString& space, const QString& course, int page)
{
    if (course == kFlashSteps) {
        const QJsonArray first = stepsFirstPage();
        const QJsonArray second = stepsSecondPage();
        return statesPage(space, course, page == 1 ? second : first, page == 1 ? 1 : 0,
                          first.size() + second.size(), 2);
    }
    if (course == kFlashMechanics) {
        const QJsonArray items = mechanicsStates();
        return statesPage(space, course, items, 0, items.size(), 1);
    }
    QJsonArray items;
    int n = 0;
    for (const FlashTopicRow& row : flashCourseTopics(course)) {
        ++n;
        QJsonObject topic{{"topicId", row.id}, {"title", row.title}};
        if (row.state) {
            const QString state = QString::fromLatin1(row.state);
            topic.insert("state", state);
            topic.insert("tickedAt", demo::isoAt(-30 - 7 * n, 9));
            topic.insert("recentAnswered", 10);
            topic.insert("recentRight", state == "PREPARING" ? 6 : 9);
            topic.insert("recentSittings", 3);
            if (state == "READY")
                topic.insert("topicTest",
                             flashTopicTest(qPrintable(QStringLiteral("tt-%1-%2").arg(course).arg(n)), -1,
                                                       true, false));
            if (state == "PASSED") {
                topic.insert("passedAt", demo::isoAt(-20 - n, 11));
                topic.insert("nextReminderOn", demoDay(0));
                topic.insert("reminderGapDays", 14);
            }
        }
        items.append(topic);
    }
    return statesPage(space, course, items, 0, items.size(), 1);
}

void installTopics(FakeService& service)
{
    auto sessions = std::make_shared<std::mutex>();
    auto count = std::make_shared<int>(100);
    service.route("GET", "/api/v1/flash/topic-states", [](const FakeRequest& request) {
        return FakeResponse::json(200,
                                  topicStates(QString::fromStdString(request.queryValue("spaceId")),
                                              QString::fromStdString(request.queryValue("courseId")),
                                              QString::fromStdString(request.queryValue("page")).toInt()));
    });
    service.route("GET", "/api/v1/flash/topics", [](const FakeRequest& request) {
        return FakeResponse::json(200, flashTopics(QString::fromStdString(request.queryValue("courseId"))));
    });
    service.route("GET", "/api/v1/flash/sources", [](const FakeRequest& request) {
        return FakeResponse::json(200, flashSources(QString::fromStdString(request.queryValue("courseId"))));
    });
    service.route("POST", "/api/v1/flash/custom", [sessions, count](const FakeRequest& request) {
        int number = 0;
        {
            std::lock_guard<std::mutex> hold(*sessions);
            number = ++*count;
        }
        return FakeResponse::json(200, session(request.json.object(), number));
    });
    service.route("POST", "/api/v1/flash/topic-tests/:topicTestId/start", [](const FakeRequest& request) {
        const QString id = QString::fromStdString(pathText(request, "topicTestId"));
        return FakeResponse::json(200, QJsonObject{{"id", QString("attempt-" + id)},
                                                   {"testId", QString("test-" + id)},
                                                   {"spaceId", kFlashSpacePhysics},
                                                   {"status", "IN_PROGRESS"},
                                                   {"timeLimitSeconds", 900},
                                                   {"startedAt", demo::isoNow()},
                                                   {"questions", QJsonArray{}}});
    });
}

} // namespace qm::test::flashdemo
