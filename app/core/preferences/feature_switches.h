#pragma once
// The one home of the feature switch accessors: routes, guards, services and every feature read
// their switches here, each through its named function, read afresh on each call from the switches
// cached on the device. Each answers false (its default) when no FeatureFlagService is registered
// or the server never named the switch. `registry`: where the flag service is looked for; null:
// the process registry.
//
//   if (qm::avatarPicturesEnabled()) ...;   // "avatars" and "avatar_pictures" both on
//
// An accessor called inside a binding (an autorun, a computed value, bindVisible and the like)
// makes the binding follow the switch: what a page shows while a switch is on comes and goes
// with it while the page stands. A page's controller keeps such a switch as a FeatureSwitch:
//
//   deps.chatOn = qm::FeatureSwitch(qm::chatEnabled, &registry);   // read on every ask
//   deps.chatOn = true;                                             // a fixed value (tests)
//   if (_deps.chatOn && _deps.chat) ...;
#include <QString>
#include <QtGlobal>

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QObject;

namespace qm {

class Lifetime;
class ServiceRegistry;

// A feature switch as a page keeps it: either an accessor, read afresh each time it is asked (so
// a binding that asks follows it), or a fixed value. Default: off.
class FeatureSwitch
{
public:
    FeatureSwitch() = default;
    template <class B>
    requires std::same_as<B, bool> FeatureSwitch(B fixed) : _fixed(fixed) {}
    FeatureSwitch(bool (*accessor)(ServiceRegistry*), ServiceRegistry* registry)
        : _read([accessor, registry] { return accessor(registry); })
    {}
    template <class Fn>
    requires(!std::same_as<std::remove_cvref_t<Fn>, bool> &&
             !std::same_as<std::remove_cvref_t<Fn>, FeatureSwitch> && std::is_invocable_r_v<bool, Fn&>)
        FeatureSwitch(Fn read)
        : _read(std::move(read))
    {}

    bool operator()() const { return _read ? _read() : _fixed; }
    explicit operator bool() const { return (*this)(); }

private:
    std::function<bool()> _read;
    bool _fixed = false;
};

// Calls `changed` each time what `read` answers changes (never at once), on the turn after the
// change and outside any binding, until `lifetime` ends. For a controller whose loads depend on
// switches: it loads again when one turns on, so what the switch shows gets its data.
//
//   followSwitches(lifetime(), [this] { return std::vector<bool>{bool(_deps.chatOn)}; }, [this] { reload(); });
void followSwitches(Lifetime& lifetime, std::function<std::vector<bool>()> read,
                    std::function<void()> changed);
// The same until `owner` (a widget) is destroyed.
void followSwitches(QObject* owner, std::function<std::vector<bool>()> read, std::function<void()> changed);

namespace switches {
inline const QString avatars = QStringLiteral("avatars");
inline const QString avatarPictures = QStringLiteral("avatar_pictures");
inline const QString avatarDescribe = QStringLiteral("avatar_describe");
inline const QString nameVisibility = QStringLiteral("name_visibility");
inline const QString chat = QStringLiteral("chat");
inline const QString chatPolicy = QStringLiteral("chat_policy");
inline const QString chatReadReceiptsSetting = QStringLiteral("chat_read_receipts_setting");
inline const QString chatShareQuestion = QStringLiteral("chat_share_question");
inline const QString chatControl = QStringLiteral("chat_control");
inline const QString chatPastePictures = QStringLiteral("chat_paste_pictures");
inline const QString chatEdit = QStringLiteral("chat_edit");
inline const QString chatSearch = QStringLiteral("chat_search");
inline const QString chatPolls = QStringLiteral("chat_polls");
inline const QString passageEverywhere = QStringLiteral("passage_everywhere");
inline const QString disputeOptionRuling = QStringLiteral("dispute_option_ruling");
inline const QString tutorFirstDisputes = QStringLiteral("tutor_first_disputes");
inline const QString disputeMessages = QStringLiteral("dispute_messages");
inline const QString dailyTests = QStringLiteral("daily_tests");
inline const QString flashQuestions = QStringLiteral("flash_questions");
inline const QString dailyFlash = QStringLiteral("daily_flash");
inline const QString difficultyMeasure = QStringLiteral("difficulty_measure");
inline const QString difficultyReview = QStringLiteral("difficulty_review");
inline const QString keyChangeRemark = QStringLiteral("key_change_remark");
inline const QString libraryTutors = QStringLiteral("library_tutors");
inline const QString guidedStudy = QStringLiteral("guided-study");
inline const QString classLeave = QStringLiteral("class_leave");
inline const QString courseLeave = QStringLiteral("course_leave");
inline const QString classOutline = QStringLiteral("class_outline");
inline const QString shareableInviteLinks = QStringLiteral("shareable_invite_links");
inline const QString marketingSite = QStringLiteral("marketing_site");
inline const QString classNotices = QStringLiteral("class_notices");
inline const QString adminAlerts = QStringLiteral("admin_alerts");
inline const QString adminMessages = QStringLiteral("admin_messages");
inline const QString tutorActivity = QStringLiteral("tutor_activity");
inline const QString smeDisciplines = QStringLiteral("sme_disciplines");
inline const QString smeVettingByDiscipline = QStringLiteral("sme_vetting_by_discipline");
inline const QString outlineMerge = QStringLiteral("outline_merge");
inline const QString vettingFilters = QStringLiteral("vetting_filters");
inline const QString vettingPointMoves = QStringLiteral("vetting_point_moves");
inline const QString multiReference = QStringLiteral("multi_reference");
inline const QString subjectMainCourse = QStringLiteral("subject_main_course");
inline const QString stageRemoveStudents = QStringLiteral("stage_remove_students");
} // namespace switches

bool avatarsEnabled(ServiceRegistry* registry = nullptr);
// "avatars" and "avatar_pictures".
bool avatarPicturesEnabled(ServiceRegistry* registry = nullptr);
// "avatars" and "avatar_describe".
bool avatarDescribeEnabled(ServiceRegistry* registry = nullptr);
bool nameVisibilityEnabled(ServiceRegistry* registry = nullptr);
bool dailyTestsEnabled(ServiceRegistry* registry = nullptr);
bool flashQuestionsEnabled(ServiceRegistry* registry = nullptr);
bool dailyFlashEnabled(ServiceRegistry* registry = nullptr);
// "difficulty_measure" and "difficulty_review".
bool difficultyChecksEnabled(ServiceRegistry* registry = nullptr);
// "difficulty_measure".
bool difficultyEvidenceEnabled(ServiceRegistry* registry = nullptr);
bool keyChangeRemarkEnabled(ServiceRegistry* registry = nullptr);
bool libraryTutorsEnabled(ServiceRegistry* registry = nullptr);
// "marketing_site": the public web site; every control about it asks this first.
bool marketingSiteEnabled(ServiceRegistry* registry = nullptr);

// Chat.
// "chat".
bool chatEnabled(ServiceRegistry* registry = nullptr);
// "chat" and "chat_policy".
bool chatPolicyEnabled(ServiceRegistry* registry = nullptr);
// "chat" and "chat_read_receipts_setting".
bool chatReadReceiptsSettingEnabled(ServiceRegistry* registry = nullptr);
// "chat" and "chat_control": composer modes, quiet hours and slow mode.
bool chatControlEnabled(ServiceRegistry* registry = nullptr);
// "chat" and "chat_paste_pictures".
bool chatPastePicturesEnabled(ServiceRegistry* registry = nullptr);
// "chat" and "chat_edit": editing one's own messages.
bool chatEditEnabled(ServiceRegistry* registry = nullptr);
// "chat" and "chat_search".
bool chatSearchEnabled(ServiceRegistry* registry = nullptr);
// "chat" and "chat_polls".
bool chatPollsEnabled(ServiceRegistry* registry = nullptr);

// "passage_everywhere": a question's passage is offered wherever the question shows.
bool passageEverywhereEnabled(ServiceRegistry* registry = nullptr);

// The test result.
// "chat" and "chat_share_question": a question can be sent into a conversation.
bool chatShareQuestionEnabled(ServiceRegistry* registry = nullptr);
// "dispute_option_ruling": a dispute may propose which option is right.
bool disputeOptionRulingEnabled(ServiceRegistry* registry = nullptr);
// "tutor_first_disputes": the class tutor rules on a dispute before a subject expert.
bool tutorFirstDisputesEnabled(ServiceRegistry* registry = nullptr);
// "dispute_messages": a dispute has a message thread between its student and whoever rules on it.
bool disputeMessagesEnabled(ServiceRegistry* registry = nullptr);

// Class spaces.
// "class_leave": the class page offers "Leave class" and "Step down".
bool classLeaveEnabled(ServiceRegistry* registry = nullptr);
// "course_leave": a course of a class can be left on the class courses page.
bool courseLeaveEnabled(ServiceRegistry* registry = nullptr);
// "class_outline": the class courses page opens course outlines.
bool classOutlineEnabled(ServiceRegistry* registry = nullptr);
// "shareable_invite_links": invite links can be copied and shared again.
bool shareableInviteLinksEnabled(ServiceRegistry* registry = nullptr);
// "guided-study".
bool guidedStudyEnabled(ServiceRegistry* registry = nullptr);

// The wording of a class's price in credits (creditsEnabled() is the caller's `creditsOn`):
// with credits on, "<price> credits" (0 included) or "Free" without a price; with credits off,
// "Free" for no price or 0 and no label for any other price. `toJoin` adds " to join".
std::optional<QString> classPriceLabel(std::optional<qint64> priceCredits, bool creditsOn,
                                       bool toJoin = false);
// Notices and the admin inbox.
// "class_notices": class notices (the strip's notice card, the inbox's notices tab, "New notice").
bool classNoticesEnabled(ServiceRegistry* registry = nullptr);
// "admin_alerts": @admin alerts (the strip's card of own alerts, the inbox's alerts tab).
bool adminAlertsEnabled(ServiceRegistry* registry = nullptr);
// "admin_messages": direct messages between the service team and users.
bool adminMessagesEnabled(ServiceRegistry* registry = nullptr);
// The vetting queue (read once when a queue opens).
// "vetting_filters": the difficulty and topic filters, their counts and the card's badges.
bool vettingFiltersEnabled(ServiceRegistry* registry = nullptr);
// "vetting_point_moves": the filed-under rows and re-filing under another knowledge point.
bool vettingPointMovesEnabled(ServiceRegistry* registry = nullptr);

// Library tutoring and subject experts.
// "tutor_activity": the tutors' activity figures and pages.
bool tutorActivityEnabled(ServiceRegistry* registry = nullptr);
// "sme_disciplines": subject experts by discipline.
bool smeDisciplinesEnabled(ServiceRegistry* registry = nullptr);
// "sme_vetting_by_discipline": experts vet the questions of their disciplines' courses.
bool smeVettingByDisciplineEnabled(ServiceRegistry* registry = nullptr);
// "outline_merge": the Library's courses open their outlines.
bool outlineMergeEnabled(ServiceRegistry* registry = nullptr);
// "multi_reference": a programme subject references several library courses.
bool multiReferenceEnabled(ServiceRegistry* registry = nullptr);
// "subject_main_course": a subject's main course may move to another of its library courses.
bool subjectMainCourseEnabled(ServiceRegistry* registry = nullptr);
// "stage_remove_students": taking a subject out of a stage counts its enrolled students first.
bool stageRemoveStudentsEnabled(ServiceRegistry* registry = nullptr);

} // namespace qm
