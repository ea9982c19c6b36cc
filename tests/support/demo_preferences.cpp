// Demo answers of the feature-switch endpoints: the switches the demo users see, the staff list
// with descriptions, and turning a switch on or off (kept for the life of the demo service; only an
// administrator may).
#include "demo_data.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

void installPreferencesDemo(FakeService& service);

namespace {

struct DemoFlag
{
    std::string key;
    std::string description;
    bool enabled = true;
    std::string updatedAt = demo::isoAt(-15, 9).toStdString();
};

struct DemoFlags
{
    std::mutex mutex;
    std::vector<DemoFlag> flags;

    QJsonObject deviceList()
    {
        std::lock_guard lock(mutex);
        QJsonArray list;
        for (const DemoFlag& flag : flags)
            list.append(QJsonObject{{"key", QString::fromStdString(flag.key)}, {"enabled", flag.enabled}});
        return QJsonObject{{"flags", list}};
    }

    static QJsonObject staffEntry(const DemoFlag& flag)
    {
        return QJsonObject{{"key", QString::fromStdString(flag.key)},
                           {"description", QString::fromStdString(flag.description)},
                           {"enabled", flag.enabled},
                           {"rolloutStrategy", "ALL"},
                           {"updatedAt", QString::fromStdString(flag.updatedAt)}};
    }

    QJsonObject staffList()
    {
        std::lock_guard lock(mutex);
        QJsonArray list;
        for (const DemoFlag& flag : flags)
            list.append(staffEntry(flag));
        return QJsonObject{{"flags", list}};
    }

    // The changed entry, or none when no switch has that key.
    std::optional<QJsonObject> set(const std::string& key, bool enabled)
    {
        std::lock_guard lock(mutex);
        for (DemoFlag& flag : flags) {
            if (flag.key != key) continue;
            flag.enabled = enabled;
            flag.updatedAt = demo::isoFromNow(0).toStdString();
            return staffEntry(flag);
        }
        return std::nullopt;
    }
};

std::shared_ptr<DemoFlags> makeDemoFlags()
{
    auto demo = std::make_shared<DemoFlags>();
    // Every switch the client reads is on in the demo, so every screen can be seen.
    const std::vector<std::pair<const char*, const char*>> known{
        {"chat", "Vask chat"},
        {"chat_policy", "Chat policy agreement"},
        {"chat_control", "Chat moderation controls"},
        {"chat_edit", "Editing sent messages"},
        {"chat_search", "Chat search"},
        {"chat_polls", "Polls in chat"},
        {"chat_paste_pictures", "Pasting pictures into chat"},
        {"chat_share_question", "Sharing a question into chat"},
        {"chat_read_receipts_setting", "Read receipts setting"},
        {"app_lock", "App lock with PIN"},
        {"avatars", "Avatars"},
        {"avatar_pictures", "Avatar pictures"},
        {"avatar_describe", "Describe-an-avatar builder"},
        {"name_visibility", "Name visibility settings"},
        {"credits_wallet", "Credits wallet, prices and subscriptions"},
        {"marketing_site", "Links to the marketing site"},
        {"review_sessions", "Review sessions"},
        {"daily_tests", "Daily tests"},
        {"daily_flash", "Daily flash practice"},
        {"flash_questions", "Flash questions"},
        {"flash_topic_states", "Flash topic states"},
        {"flash_mascot", "Practice mascot"},
        {"topic_test_review", "Topic test review"},
        {"guided-study", "Guided study"},
        {"exam_reserve", "Exam seat reservations"},
        {"exam_formats", "Exam formats"},
        {"per_student_papers", "Per-student papers"},
        {"test_mix_controls", "Test mix controls"},
        {"hide_question_counts", "Hide question counts"},
        {"passage_everywhere", "Passages in every question type"},
        {"multi_reference", "Several references per question"},
        {"material_viewer", "Material viewer"},
        {"slide_reader", "Slide reader"},
        {"resumable_uploads", "Resumable uploads"},
        {"class_outline", "Class outline"},
        {"class_leave", "Leaving a class"},
        {"course_leave", "Leaving a course"},
        {"stage_remove_students", "Removing students from a stage"},
        {"subject_main_course", "Main course per subject"},
        {"outline_merge", "Merging outlines"},
        {"shareable_invite_links", "Shareable invite links"},
        {"key_change_remark", "Remarks on answer-key changes"},
        {"fix_review_actions", "Fix actions in review"},
        {"vetting_point_moves", "Vetting point moves"},
        {"vetting_filters", "Vetting queue filters"},
        {"difficulty_measure", "Difficulty measure"},
        {"difficulty_review", "Difficulty review"},
        {"sme_vetting_by_discipline", "Subject-expert vetting by discipline"},
        {"sme_disciplines", "Subject-expert disciplines"},
        {"library_tutors", "Tutors in the library"},
        {"tutor_activity", "Tutor activity"},
        {"tutor_first_disputes", "Disputes go to the tutor first"},
        {"dispute_messages", "Messages on disputes"},
        {"dispute_option_ruling", "Rulings per answer option"},
        {"class_notices", "Class notices"},
        {"admin_messages", "Messages from administrators"},
        {"admin_alerts", "Administrator alerts"},
        {"generation.approval-gate.enabled", "Approval gate for generated questions"},
    };
    for (const auto& [key, description] : known)
        demo->flags.push_back(DemoFlag{key, description});
    return demo;
}

} // namespace

void installPreferencesDemo(FakeService& service)
{
    auto demo = makeDemoFlags();
    service.route("GET", "/api/v1/feature-flags",
                  [demo](const FakeRequest&) { return FakeResponse::json(200, demo->deviceList()); });
    service.route("GET", "/api/v1/admin/feature-flags",
                  [demo](const FakeRequest&) { return FakeResponse::json(200, demo->staffList()); });
    FakeService* server = &service;
    service.route("PUT", "/api/v1/admin/feature-flags/:key", [demo, server](const FakeRequest& request) {
        if (demoCallerMayNot(*server, request, {"ADMIN"}))
            return FakeResponse::error(403, "FORBIDDEN", "Only an administrator can change feature switches.");
        const QJsonValue enabled = request.json.object().value(QStringLiteral("enabled"));
        if (!enabled.isBool())
            return FakeResponse::error(400, "VALIDATION_ERROR", "enabled is required",
                                       {FakeFieldError{"enabled", "must be true or false"}});
        if (auto changed = demo->set(request.pathParam("key"), enabled.toBool()))
            return FakeResponse::json(200, *changed);
        return FakeResponse::error(404, "NOT_FOUND", "No such feature flag");
    });
}

} // namespace qm::test
