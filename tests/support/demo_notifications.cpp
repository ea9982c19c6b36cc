// Demo answers of the in-app notification centre, each account its own: the student's score
// change and Physics SS2 notice, the tutor's assigned dispute and chat tag, the staff account's
// verifications and a reply to its notice (two unread each), and one read one of every other
// type for the account it concerns; the unread count, marking one read and marking all read.
// Pages of `size` (20 unless asked). Dates count back from the demo's start; the read marks are
// kept for the life of the fake service.
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_learning.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

void installNotificationsDemo(FakeService& service);

namespace {

// Whose notification it is.
constexpr unsigned kToStudent = 1;
constexpr unsigned kToTutor = 2;
constexpr unsigned kToStaff = 4;

struct DemoNotification
{
    const char* id;
    unsigned to;
    const char* type;
    const char* title;
    QString body;
    const char* linkRoute;
    qint64 hoursAgo;
    bool read;
};

// What the verification queue holds as the demo starts: "4 institutions and 3 other entries wait
// for verification."
QString verificationsWaiting()
{
    const auto counted = [](int n, const char* one, const char* many) -> QString {
        return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
    };
    const int others = demoOtherEntriesToVerify();
    QString text = counted(demoInstitutionsToVerify(), "institution", "institutions");
    if (others > 0) text += QStringLiteral(" and ") + counted(others, "other entry", "other entries");
    return text + QLatin1String(demoInstitutionsToVerify() + others == 1 ? " waits" : " wait") +
           QStringLiteral(" for verification.");
}

struct DemoNotificationState
{
    std::mutex mutex;
    std::vector<DemoNotification> items{
        // The student's: her score changed (the latest of her re-marked results, a tutor's fix to
        // the gap question of a test she handed in), a notice in Physics SS2, a new test in
        // Biology 101.
        {"demo-n1", kToStudent, "SCORE_CHANGED", "Your score changed",
         QStringLiteral("Question 4 of ") + QString::fromUtf8(demo::photosynthesisTest.title) +
             QStringLiteral(" was marked again."),
         "/home/tests", demo::gapQuestion.keyChangedHoursAgo, false},
        {"demo-n2", kToStudent, "NOTICE", "New notice in Physics SS2", "Lab coats on Friday.",
         "/home/notices/notice-lab", 26, false},
        {"demo-n3", kToStudent, "TEST_PUBLISHED", "New test", "Genetics warm-up is open in Biology 101.",
         "/home/tests", 30, true},
        // The tutor's two unread ones: the first dispute of its queue, and a tag.
        {"tutor-n1", kToTutor, "DISPUTE_ASSIGNED", "A dispute was assigned to you",
         demo::demoFirstDisputeToRuleStem(demoTutorEmail), "/home/tutor/disputes", 3, false},
        {"tutor-n2", kToTutor, "CHAT_TUTOR_TAG", "A student tagged you", "In the Physics SS2 chat.",
         "/home/chat", 5, false},
        // The staff account's two unread ones.
        {"staff-n1", kToStaff, "VERIFICATION_PENDING", "Verifications are waiting", verificationsWaiting(),
         "/home/admin/verification-queue", 1, false},
        {"staff-n2", kToStaff, "ADMIN_INBOX_REPLY", "New reply to your notice",
         "Ada Student replied to Revision week timetable.", "/home/admin-inbox/notice/anotice-revision", 1,
         false},
        // One of every other type, read, each with the account it is for and opening a real page.
        // Each account's own generation, on a course of its own space (demo_my_space.cpp).
        {"demo-t1", kToStudent, "GENERATION_READY", "Your questions are ready",
         "12 new questions on Agricultural science.", "/home/my-space", 40, true},
        {"tutor-t1", kToTutor, "GENERATION_READY", "Your questions are ready",
         "20 new questions on Calculus.", "/home/my-space", 44, true},
        {"demo-t2", kToStudent, "GENERATION_FAILED", "Generation failed",
         "The material could not be read. Try another file.", "/home/my-space", 46, true},
        {"demo-t3", kToStaff, "GENERATION_APPROVED", "Generation approved",
         "Your request for Mechanics questions was approved.", "/home/my-space", 64, true},
        {"demo-t4", kToTutor, "GENERATION_DENIED", "Generation not approved",
         "The course already has enough questions.", "/home/my-space", 70, true},
        {"staff-t1", kToStaff, "DISPUTE_ASSIGNED", "A dispute was assigned to you",
         demo::demoFirstDisputeToRuleStem(demoStaffEmail), "/home/tutor/disputes", 20, true},
        {"demo-t5", kToStaff, "DISPUTE_ESCALATED", "A dispute needs you",
         "A Biology 101 dispute waits for an expert's ruling.", "/home/sme/queue", 88, true},
        {"demo-t6", kToStudent, "DISPUTE_RESOLVED", "Your dispute was settled",
         QString::fromUtf8(demo::respirationQuestion.stem) + QStringLiteral(" The key is now ") +
             demo::demoOptionLetter(demo::respirationQuestion.key) + u'.',
         "/home/disputes", demo::respirationQuestion.keyChangedHoursAgo, true},
        {"demo-t7", kToStudent, "GROUP_TEST_PUBLISHED", "New group test",
         "A group test is open in Mathematics.", "/home/tests", 112, true},
        {"demo-t8", kToTutor, "CLASS_MEMBER_REMOVED_STAFF", "A member was removed",
         "Musa Lawal left Physics SS2.", "/home/groups", 118, true},
        {"demo-t9", kToStudent, "DATA_EXPORT_READY", "Your data export is ready",
         "Download it from Privacy settings within 7 days.", "/home/settings/privacy", 136, true},
        {"demo-t10", kToTutor, "DATA_EXPORT_FAILED", "Your data export failed", "Please ask for it again.",
         "/home/settings/privacy", 142, true},
        {"demo-t11", kToStudent, "STUDY_TEST_READY", "Your study test is ready",
         "Week 3 of your Mechanics plan.", "/home/tests", 160, true},
        {"demo-t12", kToStudent, "STUDY_TEST_DUE", "A study test is due", "The week 3 test is due tomorrow.",
         "/home/tests", 166, true},
        {"demo-t13", kToStudent, "STUDY_OFF_TRACK", "Your plan is off track",
         "Waves and optics is behind schedule.", "/home/feed", 184, true},
        {"demo-t14", kToStudent, "STUDY_PASSED", "You passed", "Week 2 test: 82%.", "/home/tests", 190, true},
        {"demo-t15", kToStudent, "STUDY_PLAN_COMPLETED", "Plan completed",
         "You finished last term's Cell biology plan.", "/home/feed", 208, true},
        {"demo-t16", kToStudent, "CHAT_DIRECT", "New message", "Sam Staff: see you at the lab at 1 pm.",
         "/home/chat/c/demo-chat-sam", 214, true},
        {"demo-t17", kToTutor, "TOPIC_TESTS_TO_CHECK", "Topic tests to check", "5 topic tests wait for you.",
         "/home/flash", 232, true},
        {"demo-t18", kToStudent, "CHAT_MENTION", "You were mentioned",
         "Bola Ade mentioned you in Biology 101.", "/home/chat/c/demo-chat-bio", 238, true},
        {"demo-t19", kToTutor, "CHAT_REPORTED", "A message was reported", "In the Physics SS2 chat.",
         "/home/chat/moderation", 256, true},
        {"demo-t20", kToStaff, "QUESTION_FIX_PROPOSED", "A question fix was proposed",
         "Question 7 of Mechanics.", "/home/question-fixes", 262, true},
        {"demo-t21", kToTutor, "QUESTION_FIX_DECIDED", "Your question fix was decided", "Accepted.",
         "/home/question-fixes", 280, true},
        {"demo-t22", kToStaff, "ADMIN_ALERT", "New @admin alert",
         "A student keeps posting answers to Kinematics check in the class chat.",
         "/home/admin-inbox/alert/alert-1", 5, true},
        {"demo-t23", kToStaff, "PROGRAMME_REQUESTED", "A programme was requested",
         "Senior Secondary Sciences.", "/home/manage", 304, true},
        {"demo-t24", kToStaff, "CLASS_REQUESTED", "A class was requested",
         "Biology SS2 at Kings College Lagos.", "/home/manage", 310, true},
        {"demo-t25", kToStaff, "QUESTION_REMOVAL_REQUESTED", "A question removal was requested",
         "Question 2 of Optics.", "/home/manage", 328, true},
        {"demo-t26", kToStaff, "GENERATION_APPROVAL_REQUESTED", "A generation waits for approval",
         "Mechanics, 20 questions.", "/home/manage", 334, true},
        {"demo-t27", kToStaff, "LIBRARY_OFFER_PENDING", "A library offer is waiting",
         QString::fromUtf8(demo::wavesAndOptics.code) + QStringLiteral(" course outline."), "/home/manage",
                                                                       352, true},
         {"demo-t28", kToStaff, "VETTING_PENDING", "Questions wait for vetting", "12 questions in 3 courses.",
          "/home/vetting-courses", 358, true},
         {"demo-t29", kToTutor, "CLASS_SCORES_CHANGED", "Class scores changed",
          "A Physics SS2 question was marked again.", "/home/tests", 376, true},
         {"demo-t30", kToStudent, "CLASS_NOTICE", "Diffraction questions on the way",
          "Diffraction, in Waves and optics, has no practice questions yet.", "/home/notices/notice-outline", 382, true},
         {"demo-t31", kToStudent, "ADMIN_INBOX_ANSWER", "Quillmere answered you", "About your @admin message.",
          "/home/my-alerts/my-alert-1", 1, true},
         {"demo-t32", kToStudent, "DISPUTE_MESSAGE", "New message in a dispute",
          "Your tutor wrote about question 4.", "/home/disputes", demo::gapQuestion.keyChangedHoursAgo - 1,
          true},
         {"demo-t33", kToStudent, "CLASS_MEMBER_REMOVED", "You were taken out of a course",
          "You were taken out of Botany in Biology 101.", "/home/groups", 424, true},
        };

    // The ones of this account (a caller of no demo account reads the student's).
    static unsigned maskOf(DemoAccount who)
    {
        switch (who) {
        case DemoAccount::tutor:
            return kToTutor;
        case DemoAccount::staff:
            return kToStaff;
        case DemoAccount::student:
        case DemoAccount::nobody:
            break;
        }
        return kToStudent;
    }

    int unread(unsigned mask)
    {
        int n = 0;
        for (const auto& item : items)
            n += (item.to & mask) && !item.read ? 1 : 0;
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
                       {"createdAt", demo::isoHoursFromNow(-n.hoursAgo)}};
}

QJsonObject demoUnreadJson(int count) { return QJsonObject{{"count", count}}; }

} // namespace

void installNotificationsDemo(FakeService& service)
{
    auto state = std::make_shared<DemoNotificationState>();
    FakeService* where = &service;
    const auto maskOf = [where](const FakeRequest& request) {
        return DemoNotificationState::maskOf(demoAccountKindOf(*where, request));
    };

    service.route("GET", "/api/v1/notifications", [state, maskOf](const FakeRequest& request) {
        const bool unreadOnly = request.queryValue("unreadOnly") == "true";
        const unsigned mask = maskOf(request);
        std::lock_guard<std::mutex> lock(state->mutex);
        // Newest first.
        std::vector<const DemoNotification*> shown;
        for (const auto& item : state->items)
            if ((item.to & mask) && !(unreadOnly && item.read)) shown.push_back(&item);
        std::stable_sort(
            shown.begin(), shown.end(),
            [](const DemoNotification* a, const DemoNotification* b) { return a->hoursAgo < b->hoursAgo; });
        QJsonArray all;
        for (const DemoNotification* item : shown)
            all.append(demoNotificationJson(*item));
        return demoPageAnswer(request, all);
    });
    service.route("GET", "/api/v1/notifications/unread-count", [state, maskOf](const FakeRequest& request) {
        const unsigned mask = maskOf(request);
        std::lock_guard<std::mutex> lock(state->mutex);
        return FakeResponse::json(200, demoUnreadJson(state->unread(mask)));
    });
    service.route("POST", "/api/v1/notifications/:notificationId/read",
                  [state, maskOf](const FakeRequest& request) {
                      const std::string id = request.pathParam("notificationId");
                      const unsigned mask = maskOf(request);
                      std::lock_guard<std::mutex> lock(state->mutex);
                      for (auto& item : state->items) {
                          if (id == item.id && (item.to & mask)) {
                              item.read = true;
                              return FakeResponse::noContent();
                          }
                      }
                      return FakeResponse::error(404, "NOT_FOUND", "No such notification.");
                  });
    service.route("POST", "/api/v1/notifications/read-all", [state, maskOf](const FakeRequest& request) {
        const unsigned mask = maskOf(request);
        std::lock_guard<std::mutex> lock(state->mutex);
        for (auto& item : state->items)
            if (item.to & mask) item.read = true;
        return FakeResponse::json(200, demoUnreadJson(0));
    });
}

} // namespace qm::test
