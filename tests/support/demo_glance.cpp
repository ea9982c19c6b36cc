// Demo answers of the glance and attention endpoints: the signed-in user's digest for a
// home-screen tile (next events, upcoming exams, tests to sit, unread count, staff queues,
// attention) and the counted list of what waits for the user. Times are relative to the moment
// of the request, so the exams always lie ahead. Both need a bearer token (401 otherwise).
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

QJsonObject demoAttention()
{
    return QJsonObject{
        {"total", 6},
        {"items",
         QJsonArray{
             QJsonObject{
                 {"kind", "unreadChats"}, {"count", 3}, {"label", "3 unread chats"}, {"route", "/chat"}},
             QJsonObject{{"kind", "classJoinRequests"},
                         {"count", 2},
                         {"label", "2 join requests"},
                         {"route", "/vasks/v1/requests"},
                         {"spaceId", "v1"},
                         {"spaceName", "Algebra 4B"}},
             QJsonObject{{"kind", "disputes"}, {"count", 1}, {"label", "1 dispute"}, {"route", "/disputes"}},
             QJsonObject{
                 {"kind", "vetting"}, {"count", 0}, {"label", "Nothing to vet"}, {"route", "/vetting"}},
         }},
    };
}

QJsonObject demoGlance()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    constexpr qint64 hour = 3600;
    constexpr qint64 day = 24 * hour;
    return QJsonObject{
        {"generatedAt", now.toString(Qt::ISODateWithMs)},
        {"events",
         QJsonArray{
             demoOccurrence(now, "ev-1", "LECTURE", "Quadratic equations", 2 * hour, hour, "Room 12",
                            "Algebra"),
             demoOccurrence(now, "ev-2", "TUTORIAL", "Essay clinic", day, hour, nullptr, "English"),
             demoOccurrence(now, "ev-3", "LAB", "Titration", day + 3 * hour, 2 * hour, "Lab B", "Chemistry"),
         }},
        {"exams",
         QJsonArray{
             demoOccurrence(now, "ex-1", "EXAM", "Algebra mid-term", 3 * day, 2 * hour, "Main hall",
                            "Algebra"),
             demoOccurrence(now, "ex-2", "EXAM", "Chemistry paper 1", 9 * day, 90 * 60, "Main hall",
                            "Chemistry"),
         }},
        {"pendingTests",
         QJsonArray{
             QJsonObject{{"testId", "t-1"},
                         {"title", "Factorising quiz"},
                         {"courseTitle", "Algebra"},
                         {"dueAt", isoIn(now, 2 * day)}},
             QJsonObject{{"testId", "t-2"}, {"title", "Reading check"}, {"courseTitle", "English"}},
         }},
        {"pendingTestCount", 3},
        {"unreadCount", 3},
        {"staffQueues", QJsonArray{QJsonObject{{"key", "verificationQueue"}, {"count", 2}},
                                   QJsonObject{{"key", "classRequests"}, {"count", 1}}}},
        {"attention", demoAttention()},
    };
}

FakeResponse unauthorised() { return FakeResponse::json(401, QJsonObject{{"message", "Sign in first"}}); }

} // namespace

void installGlanceDemo(FakeService& service)
{
    service.route("GET", "/api/v1/me/glance", [](const FakeRequest& request) {
        return hasBearer(request) ? FakeResponse::json(200, demoGlance()) : unauthorised();
    });
    service.route("GET", "/api/v1/me/attention", [](const FakeRequest& request) {
        return hasBearer(request) ? FakeResponse::json(200, demoAttention()) : unauthorised();
    });
}

} // namespace qm::test
