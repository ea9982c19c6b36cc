// Demo answers of the wayfinding endpoints: the navigation manifest (the tabs, with a Manage tab
// whose destinations have work waiting), the home feed and the user's Vasks, current and
// archived, one page at a time.
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <string>

namespace qm::test {

void installNavigationDemo(FakeService& service);

namespace {

QJsonObject demoNavDestination(const char* key, const char* label, const char* group, const char* groupLabel,
                               int pending)
{
    QJsonObject destination{{"key", key}, {"label", label}, {"because", QJsonArray{"STAFF"}},
                            {"group", group}, {"groupLabel", groupLabel}};
    if (pending > 0) destination.insert("pending", pending);
    return destination;
}

QJsonObject demoNavManifest()
{
    const QJsonArray manage{
        demoNavDestination("adminInbox", "Admin inbox", "requests", "Requests", 2),
        demoNavDestination("library", "Library", "library", "Library", 0),
        demoNavDestination("smeLibrary", "Library", "library", "Library", 1),
        demoNavDestination("appUsage", "App usage", "insights", "Insights", 0),
    };
    return QJsonObject{{"tabs", QJsonArray{
                                    QJsonObject{{"key", "home"}, {"label", "Home"}, {"destinations", QJsonArray{}}},
                                    QJsonObject{{"key", "vasks"}, {"label", "Vasks"}, {"destinations", QJsonArray{}}},
                                    QJsonObject{{"key", "progress"}, {"label", "Progress"}, {"destinations", QJsonArray{}}},
                                    QJsonObject{{"key", "manage"}, {"label", "Manage"}, {"destinations", manage}},
                                }}};
}

QJsonObject demoHomeFeed()
{
    const QJsonArray items{
        QJsonObject{{"kind", "TOPIC_OPEN"}, {"title", "Cell biology is open"}, {"subtitle", "Biology 101"},
                    {"targetKey", "course"}, {"targetId", "demo-course-1"}, {"spaceId", "demo-vask-1"}},
        QJsonObject{{"kind", "VETTING"}, {"title", "Questions to vet"}, {"count", 4}, {"inVettingCard", true}},
        QJsonObject{{"kind", "QUESTION_FIX"}, {"title", "A question you reported was fixed"},
                    {"targetKey", "question"}, {"targetId", "demo-question-7"}},
    };
    return QJsonObject{{"items", items},
                       {"vettingSummary", QJsonObject{{"questions", 4}, {"courses", 1}, {"difficultyChecks", 0}}}};
}

QJsonObject demoVask(const char* id, const char* title, const char* subtitle, bool archived)
{
    return QJsonObject{{"id", id},           {"kind", "CLASS"},      {"title", title},
                       {"subtitle", subtitle}, {"role", "STUDENT"},  {"isStaff", false},
                       {"archived", archived}, {"questionCount", 120}, {"vettedCount", 96},
                       {"topicCount", 12},    {"topicsBelowMinimum", 1}, {"waiting", false}};
}

FakeResponse demoVaskPage(const FakeRequest& request)
{
    const bool archived = request.queryValue("archived") == "true";
    const QJsonArray all = archived ? QJsonArray{demoVask("demo-vask-9", "Chemistry 2025", "Closed class", true)}
                                    : QJsonArray{demoVask("demo-vask-1", "Biology 101", "Year 1 class", false),
                                                 demoVask("demo-vask-2", "Mathematics", "Study group", false)};
    int page = 0;
    int size = 50;
    try {
        if (request.hasQuery("page")) page = std::max(0, std::stoi(request.queryValue("page")));
        if (request.hasQuery("size")) size = std::max(1, std::stoi(request.queryValue("size")));
    } catch (...) {
        return FakeResponse::error(400, "BAD_REQUEST", "page and size must be numbers");
    }
    QJsonArray items;
    for (qsizetype i = qsizetype(page) * size; i < all.size() && i < qsizetype(page + 1) * size; ++i)
        items.append(all.at(i));
    return FakeResponse::json(200, QJsonObject{{"items", items},
                                               {"page", page},
                                               {"size", size},
                                               {"total", int(all.size())},
                                               {"minQuestionsPerTopic", 5},
                                               {"archivedCount", 1}});
}

} // namespace

void installNavigationDemo(FakeService& service)
{
    service.route("GET", "/api/v1/me/navigation",
                  [](const FakeRequest&) { return FakeResponse::json(200, demoNavManifest()); });
    service.route("GET", "/api/v1/me/home", [](const FakeRequest&) { return FakeResponse::json(200, demoHomeFeed()); });
    service.route("GET", "/api/v1/me/vasks", [](const FakeRequest& request) { return demoVaskPage(request); });
}

} // namespace qm::test
