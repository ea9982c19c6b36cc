// Demo answers of the glance and attention endpoints: the signed-in account's digest for a
// home-screen tile (next events, upcoming exams, tests to sit, unread count, staff queues,
// attention) and the counted list of what waits for it. Times count from the demo's start, so
// the exams always lie ahead. Both need a bearer token (401 otherwise).
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_learning.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace qm::test {

void installGlanceDemo(FakeService& service);

namespace {

bool hasBearer(const FakeRequest& request)
{
    return QString::fromStdString(request.header("Authorization")).startsWith(QLatin1String("Bearer "));
}

QString isoIn(const QDateTime& now, qint64 seconds)
{
    return now.addSecs(seconds).toString(Qt::ISODateWithMs);
}

QJsonObject demoOccurrence(const QDateTime& now, const char* id, const char* type, const char* title,
                           qint64 startInSeconds, qint64 lengthSeconds, const char* venue, const char* course)
{
    QJsonObject o{{"eventId", id},
                  {"occurrenceStart", isoIn(now, startInSeconds)},
                  {"occurrenceEnd", isoIn(now, startInSeconds + lengthSeconds)},
                  {"scope", "COURSE"},
                  {"eventType", type},
                  {"title", title},
                  {"courseTitle", course}};
    if (venue) o.insert("venue", venue);
    return o;
}

QJsonObject attentionItem(const char* kind, int count, const QString& label, const char* route)
{
    return QJsonObject{{"kind", kind}, {"count", count}, {"label", label}, {"route", route}};
}

// What waits for each account, each item leading to the page that lists it: the student's
// disputes whose ruling she must answer (counted from her disputes), the disputes waiting in the
// tutor's and the staff account's own "Disputes to rule on" (counted from each queue), the two
// students who asked to join the tutor's SS1 Chemistry, and the staff account's vetting.
QJsonObject demoAttention(DemoAccount who)
{
    QJsonArray items;
    const auto disputesToRule = [&items](const std::string& account) {
        const int waiting = demo::demoDisputesToRule(account);
        if (waiting < 1) return;
        // The disputes of the classes the account tutors, not the expert's rulings the staff
        // account's home lists as decisions.
        const QString label =
            waiting == 1 ? QStringLiteral("1 dispute from your classes to rule on")
                         : QStringLiteral("%1 disputes from your classes to rule on").arg(waiting);
        items.append(attentionItem("tutorDisputes", waiting, label, "/home/tutor/disputes"));
    };
    switch (who) {
    case DemoAccount::student:
    case DemoAccount::nobody: {
        // The disputes whose tutor's ruling she must accept or take to an expert.
        const int toAnswer = demo::demoDisputesToDecide(demoStudentEmail);
        if (toAnswer > 0)
            items.append(attentionItem("disputes", toAnswer,
                                       toAnswer == 1 ? QStringLiteral("1 dispute")
                                                     : QStringLiteral("%1 disputes").arg(toAnswer),
                                       "/home/disputes"));
        break;
    }
    case DemoAccount::tutor: {
        disputesToRule(demoTutorEmail);
        QJsonObject requests =
            attentionItem("classJoinRequests", demo::chemistryJoinRequestCount,
                          QStringLiteral("%1 join requests").arg(demo::chemistryJoinRequestCount),
                                         "/home/class/demo-space-class-1/requests");
        requests.insert("spaceId", demo::chemistryClass.id);
        requests.insert("spaceName", demo::chemistryClass.title);
        items.append(requests);
        break;
    }
    case DemoAccount::staff:
        disputesToRule(demoStaffEmail);
        items.append(
            attentionItem("vetting", 12, QStringLiteral("12 questions to vet"), "/home/vetting-courses"));
        break;
    }
    int total = 0;
    for (const auto& item : items)
        total += item.toObject().value("count").toInt();
    return QJsonObject{{"total", total}, {"items", items}};
}

// A test still to sit as the tile names it: a daily test is due when it ends.
QJsonObject glanceTest(const QJsonObject& summary)
{
    QJsonObject o{{"testId", summary.value("id")},
                  {"title", summary.value("title")},
                  {"courseTitle", summary.value("spaceLabel")}};
    if (summary.contains("endsAt")) o.insert("dueAt", summary.value("endsAt"));
    return o;
}

QJsonObject demoGlance(DemoAccount who)
{
    const QDateTime now = demo::demoStart();
    constexpr qint64 hour = 3600;
    constexpr qint64 day = 24 * hour;
    // The tests still to sit, as the account's tests list has them.
    const std::string account = who == DemoAccount::tutor   ? demoTutorEmail
                                : who == DemoAccount::staff ? demoStaffEmail
                                                            : demoStudentEmail;
    QJsonArray tests;
    for (const QJsonValue& summary : demo::demoTestsToSit(account))
        tests.append(glanceTest(summary.toObject()));
    QJsonArray queues;
    if (who == DemoAccount::staff)
        queues = QJsonArray{QJsonObject{{"key", "verificationQueue"}, {"count", demoVerificationWaiting()}},
                            QJsonObject{{"key", "classRequests"}, {"count", demoClassRequestsWaiting()}}};
    return QJsonObject{
        {"generatedAt", now.toString(Qt::ISODateWithMs)},
        {"events",
         QJsonArray{
             demoOccurrence(now, "ev-1", "LECTURE", "Forces and motion", 2 * hour, hour, "Lecture Theatre 2",
                            "Mechanics"),
             demoOccurrence(now, "ev-2", "TUTORIAL", "Problem class", day, hour, "Room 4", "Mechanics"),
             demoOccurrence(now, "ev-3", "LAB", "Osmosis practical", day + 3 * hour, 2 * hour, "Lab B",
                            "Cell biology"),
         }},
        {"exams",
         QJsonArray{
             demoOccurrence(now, "ex-1", "EXAM", "Mechanics mid-term", 3 * day, 2 * hour, "Main hall",
                            "Mechanics"),
             demoOccurrence(now, "ex-2", "EXAM", "Cell biology paper 1", 9 * day, 90 * 60, "Main hall",
                            "Cell biology"),
         }},
        {"pendingTests", tests},
        {"pendingTestCount", int(tests.size())},
        {"unreadCount", 2},
        {"staffQueues", queues},
        {"attention", demoAttention(who)},
    };
}

FakeResponse unauthorised() { return FakeResponse::json(401, QJsonObject{{"message", "Sign in first"}}); }

} // namespace

void installGlanceDemo(FakeService& service)
{
    FakeService* where = &service;
    service.route("GET", "/api/v1/me/glance", [where](const FakeRequest& request) {
        if (!hasBearer(request)) return unauthorised();
        return FakeResponse::json(200, demoGlance(demoAccountKindOf(*where, request)));
    });
    service.route("GET", "/api/v1/me/attention", [where](const FakeRequest& request) {
        if (!hasBearer(request)) return unauthorised();
        return FakeResponse::json(200, demoAttention(demoAccountKindOf(*where, request)));
    });
}

} // namespace qm::test
