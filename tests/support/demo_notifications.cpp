// Demo answers of the in-app notification centre: a few notifications (one of them a score
// change), the unread count, marking one read and marking all read. The read marks are kept
// for the life of the fake service.
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

void installNotificationsDemo(FakeService& service);

namespace {

struct DemoNotification
{
    const char* id;
    const char* type;
    const char* title;
    const char* body;
    const char* linkRoute;
    const char* createdAt;
    bool read;
};

struct DemoNotificationState
{
    std::mutex mutex;
    std::vector<DemoNotification> items{
        {"demo-n1", "SCORE_CHANGED", "Your score changed", "A question in Algebra test 2 was re-marked.",
         "/home/tests", "2026-03-02T08:15:00.000Z", false},
        {"demo-n2", "NOTICE", "New class notice", "Revision session moved to Thursday.",
         "/home/notices/demo-notice-1", "2026-03-01T16:40:00.000Z", false},
        {"demo-n3", "TEST_PUBLISHED", "New test", "Physics quiz 3 is open until Friday.", "/home/tests",
         "2026-02-28T09:00:00.000Z", true},
    };

    int unread()
    {
        int n = 0;
        for (const auto& item : items)
            n += item.read ? 0 : 1;
        return n;
    }
};

QJsonObject demoNotificationJson(const DemoNotification& n)
{
    return QJsonObject{{"id", n.id},
                       {"type", n.type},
                       {"title", n.title},
                       {"body", n.body},
                       {"linkRoute", n.linkRoute},
                       {"read", n.read},
                       {"createdAt", n.createdAt}};
}

QJsonObject demoUnreadJson(int count) { return QJsonObject{{"count", count}}; }

} // namespace

void installNotificationsDemo(FakeService& service)
{
    auto state = std::make_shared<DemoNotificationState>();

    service.route("GET", "/api/v1/notifications", [state](const FakeRequest& request) {
        const bool unreadOnly = request.queryValue("unreadOnly") == "true";
        std::lock_guard<std::mutex> lock(state->mutex);
        QJsonArray items;
        for (const auto& item : state->items) {
            if (unreadOnly && item.read) continue;
            items.append(demoNotificationJson(item));
        }
        const QJsonObject page{{"items", items},
                               {"page", 0},
                               {"size", 20},
                               {"totalElements", items.size()},
                               {"totalPages", items.isEmpty() ? 0 : 1}};
        return FakeResponse::json(200, page);
    });
    service.route("GET", "/api/v1/notifications/unread-count", [state](const FakeRequest&) {
        std::lock_guard<std::mutex> lock(state->mutex);
        return FakeResponse::json(200, demoUnreadJson(state->unread()));
    });
    service.route("POST", "/api/v1/notifications/:notificationId/read", [state](const FakeRequest& request) {
        const std::string id = request.pathParam("notificationId");
        std::lock_guard<std::mutex> lock(state->mutex);
        for (auto& item : state->items) {
            if (id == item.id) {
                item.read = true;
                return FakeResponse::noContent();
            }
        }
        return FakeResponse::error(404, "NOT_FOUND", "No such notification.");
    });
    service.route("POST", "/api/v1/notifications/read-all", [state](const FakeRequest&) {
        std::lock_guard<std::mutex> lock(state->mutex);
        for (auto& item : state->items)
            item.read = true;
        return FakeResponse::json(200, demoUnreadJson(0));
    });
}

} // namespace qm::test
