// Demo answers of the in-app notification centre: a few unread notifications (one of them a
// score change) and one read one of every other type, the unread count, marking one read and
// marking all read. Pages of `size` (20 unless asked). The read marks are kept for the life of
// the fake service.
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdlib>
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
        // One of every other type, read, each opening a real page.
        {"demo-t1", "GENERATION_READY", "Your questions are ready", "12 new questions on Waves and optics.",
         "/home/my-space", "2026-02-27T20:00:00.000Z", true},
        {"demo-t2", "GENERATION_FAILED", "Generation failed",
         "The material could not be read. Try another file.", "/home/my-space", "2026-02-27T14:00:00.000Z",
         true},
        {"demo-t3", "GENERATION_APPROVED", "Generation approved",
         "Your request for Mechanics questions was approved.", "/home/my-space", "2026-02-26T20:00:00.000Z",
         true},
        {"demo-t4", "GENERATION_DENIED", "Generation not approved",
         "The course already has enough questions.", "/home/my-space", "2026-02-26T14:00:00.000Z", true},
        {"demo-t5", "DISPUTE_ESCALATED", "A dispute needs you",
         "A student disputes question 4 of Physics quiz 2.", "/home/disputes", "2026-02-25T20:00:00.000Z",
         true},
        {"demo-t6", "DISPUTE_RESOLVED", "Your dispute was settled", "Question 4 now accepts both answers.",
         "/home/disputes", "2026-02-25T14:00:00.000Z", true},
        {"demo-t7", "GROUP_TEST_PUBLISHED", "New group test", "Study group: Optics check is open.",
         "/home/tests", "2026-02-24T20:00:00.000Z", true},
        {"demo-t8", "DISPUTE_ASSIGNED", "A dispute was assigned to you", "Chemistry SS2, question 11.",
         "/home/tutor/disputes", "2026-02-24T14:00:00.000Z", true},
        {"demo-t9", "DATA_EXPORT_READY", "Your data export is ready",
         "Download it from Privacy settings within 7 days.", "/home/settings/privacy",
         "2026-02-23T20:00:00.000Z", true},
        {"demo-t10", "DATA_EXPORT_FAILED", "Your data export failed", "Please ask for it again.",
         "/home/settings/privacy", "2026-02-23T14:00:00.000Z", true},
        {"demo-t11", "STUDY_TEST_READY", "Your study test is ready", "Week 3 of your plan.", "/home/tests",
         "2026-02-22T20:00:00.000Z", true},
        {"demo-t12", "STUDY_TEST_DUE", "A study test is due", "Week 3 test is due tomorrow.", "/home/tests",
         "2026-02-22T14:00:00.000Z", true},
        {"demo-t13", "STUDY_OFF_TRACK", "Your plan is off track", "Two topics are behind.", "/home/feed",
         "2026-02-21T20:00:00.000Z", true},
        {"demo-t14", "STUDY_PASSED", "You passed", "Week 2 test: 82%.", "/home/tests",
         "2026-02-21T14:00:00.000Z", true},
        {"demo-t15", "STUDY_PLAN_COMPLETED", "Plan completed", "You finished your Physics plan.",
         "/home/feed", "2026-02-20T20:00:00.000Z", true},
        {"demo-t16", "CHAT_DIRECT", "New message", "Ada: are you coming to the lab?", "/home/chat",
         "2026-02-20T14:00:00.000Z", true},
        {"demo-t17", "CHAT_TUTOR_TAG", "A student tagged you", "In Physics SS2 chat.", "/home/chat",
         "2026-02-19T20:00:00.000Z", true},
        {"demo-t18", "CHAT_MENTION", "You were mentioned", "Tunde mentioned you in Physics SS2.",
         "/home/chat", "2026-02-19T14:00:00.000Z", true},
        {"demo-t19", "CHAT_REPORTED", "A message was reported", "In Chemistry SS2 chat.",
         "/home/chat/moderation", "2026-02-18T20:00:00.000Z", true},
        {"demo-t20", "QUESTION_FIX_PROPOSED", "A question fix was proposed", "Question 7 of Mechanics.",
         "/home/question-fixes", "2026-02-18T14:00:00.000Z", true},
        {"demo-t21", "QUESTION_FIX_DECIDED", "Your question fix was decided", "Accepted.",
         "/home/question-fixes", "2026-02-17T20:00:00.000Z", true},
        {"demo-t22", "VERIFICATION_PENDING", "Verifications are waiting", "3 tutors wait for verification.",
         "/home/manage", "2026-02-17T14:00:00.000Z", true},
        {"demo-t23", "PROGRAMME_REQUESTED", "A programme was requested", "Senior Secondary Sciences.",
         "/home/manage", "2026-02-16T20:00:00.000Z", true},
        {"demo-t24", "CLASS_REQUESTED", "A class was requested", "Biology SS2 at Kings College Lagos.",
         "/home/manage", "2026-02-16T14:00:00.000Z", true},
        {"demo-t25", "QUESTION_REMOVAL_REQUESTED", "A question removal was requested",
         "Question 2 of Optics.", "/home/manage", "2026-02-15T20:00:00.000Z", true},
        {"demo-t26", "GENERATION_APPROVAL_REQUESTED", "A generation waits for approval",
         "Mechanics, 20 questions.", "/home/manage", "2026-02-15T14:00:00.000Z", true},
        {"demo-t27", "LIBRARY_OFFER_PENDING", "A library offer is waiting", "PHY 204 course outline.",
         "/home/manage", "2026-02-14T20:00:00.000Z", true},
        {"demo-t28", "VETTING_PENDING", "Questions wait for vetting", "14 questions in Physics SS2.",
         "/home/vetting-courses", "2026-02-14T14:00:00.000Z", true},
        {"demo-t29", "CLASS_SCORES_CHANGED", "Class scores changed", "Physics quiz 2 was re-marked.",
         "/home/tests", "2026-02-13T20:00:00.000Z", true},
        {"demo-t30", "CLASS_NOTICE", "Lab coats on Friday",
         "Bring your lab coat for the optics practical on Friday.", "/home/notices/notice-lab",
         "2026-02-13T14:00:00.000Z", true},
        {"demo-t31", "ADMIN_ALERT", "New @admin alert",
         "A student keeps posting answers to the weekly test in the class chat.",
         "/home/admin-inbox/alert/alert-1", "2026-02-12T20:00:00.000Z", true},
        {"demo-t32", "ADMIN_INBOX_REPLY", "New reply to your notice",
         "Ada replied to Revision week timetable.", "/home/admin-inbox/notice/anotice-revision",
         "2026-02-12T14:00:00.000Z", true},
        {"demo-t33", "ADMIN_INBOX_ANSWER", "Quillmere answered you", "About your @admin message.",
         "/home/my-alerts/my-alert-1", "2026-02-11T20:00:00.000Z", true},
        {"demo-t34", "DISPUTE_MESSAGE", "New message in a dispute", "Your tutor wrote about question 4.",
         "/home/disputes", "2026-02-11T14:00:00.000Z", true},
        {"demo-t35", "TOPIC_TESTS_TO_CHECK", "Topic tests to check", "5 topic tests wait for you.",
         "/home/flash", "2026-02-10T20:00:00.000Z", true},
        {"demo-t36", "CLASS_MEMBER_REMOVED", "You left a class", "You were removed from Biology SS2.",
         "/home/groups", "2026-02-10T14:00:00.000Z", true},
        {"demo-t37", "CLASS_MEMBER_REMOVED_STAFF", "A member was removed", "Musa Lawal left Physics SS2.",
         "/home/groups", "2026-02-09T20:00:00.000Z", true},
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
        QJsonArray all;
        for (const auto& item : state->items) {
            if (unreadOnly && item.read) continue;
            all.append(demoNotificationJson(item));
        }
        const int size =
            request.hasQuery("size") ? std::max(1, std::atoi(request.queryValue("size").c_str())) : 20;
        const int pageNumber = std::max(0, std::atoi(request.queryValue("page").c_str()));
        QJsonArray items;
        for (int i = pageNumber * size; i < all.size() && i < (pageNumber + 1) * size; ++i)
            items.append(all.at(i));
        const QJsonObject page{{"items", items},
                               {"page", pageNumber},
                               {"size", size},
                               {"totalElements", all.size()},
                               {"totalPages", (int(all.size()) + size - 1) / size}};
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
