// Demo data of the fake Quillmere service, served by `fake_service --demo` (what `./dev run`
// and `./dev shot` talk to). Tests may install it too: installDemoData(service).
//
// Adding demo data: write one `void installXxxDemo(FakeService&)` per API area in
// demo_data.cpp (next to the existing ones), register its routes with service.route() or
// service.json(), and call it from installDemoData(). Routes installed later win over earlier
// ones, so a test can install the demo and then override single answers. Handlers run on
// server threads: demo state that changes (posts created, messages sent) must be guarded by a
// mutex that the area's install function owns (e.g. a std::shared_ptr captured by its handlers).
// The chat event stream is part of the service itself (FakeService::Options::streamPattern).
#pragma once

#include "demo_entities.h"

#include <QJsonArray>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace qm::test {

class FakeService;
struct FakeRequest;
struct FakeResponse;

// Installs every demo area (and sets every demo switch off).
void installDemoData(FakeService& service);

// Demo switches: the edge cases a screen also handles, kept off the ordinary demo so that the
// first answer of each flow is the ordinary one. Off until a test (or
// `fake_service --demo --switch NAME`) turns one on; read at each request.
//   setDemoSwitch(screen.service(), demoSwitchChatPolicyUpdatedWhileRead, true);
// The first "I agree" to the chat policy finds a newer version published meanwhile (409).
inline constexpr const char* demoSwitchChatPolicyUpdatedWhileRead = "chat-policy-updated-while-read";
void setDemoSwitch(const FakeService& service, const std::string& name, bool on);
bool demoSwitchOn(const FakeService& service, const std::string& name);

// Health and service information: GET /api/v1/health -> {"status":"UP"}.
void installHealthDemo(FakeService& service);

// Sign-in and the session for the demo accounts (demoStudentEmail, demoTutorEmail,
// demoStaffEmail and the accounts registered since; password demoPassword): login, refresh
// (rotates both tokens), logout (revokes the refresh token) and GET /api/v1/users/me for a live
// access token (401 otherwise). Registration and the e-mail code calls are installAccountDemo's
// (code "123456" verifies any account and resets its password). Tokens are "demo-access-N" /
// "demo-refresh-N".
inline constexpr const char* demoStudentEmail = demo::studentAccount.email;
inline constexpr const char* demoStaffEmail = demo::staffAccount.email;
inline constexpr const char* demoTutorEmail = demo::tutorAccount.email;
inline constexpr const char* demoPassword = "demo-pass";
void installAuthDemo(FakeService& service);
// The demo account (its e-mail) whose access token `request` carries, replayed from the
// sign-ins and refreshes the service has seen; empty for none.
struct FakeRequest;
std::string demoAccountOf(const FakeService& service, const FakeRequest& request);
// Which of the three demo accounts `request` comes from; `nobody` for any other caller (a test's
// own transport, an account registered since). An area answers `nobody` as the account whose
// story that data tells (the class the tutor runs answers a test as it answers the tutor).
enum class DemoAccount { nobody, student, tutor, staff };
DemoAccount demoAccountKindOf(const FakeService& service, const FakeRequest& request);
// True when `request` comes from a known demo account that holds none of `roles`: the demo
// refuses that caller what only those roles may do. A request of no known account is let through.
bool demoCallerMayNot(const FakeService& service, const FakeRequest& request,
                      std::initializer_list<const char*> roles);
// The page and size a list request asks for ("page", "size"; the size kept within 1..maxSize);
// none when either is no number, which a list answers 400.
struct DemoPageQuery
{
    int page = 0;
    int size = 20;
};
std::optional<DemoPageQuery> demoPageQuery(const FakeRequest& request, int defaultSize, int maxSize = 100);
// The items of `all` on that page.
QJsonArray demoPageOf(const QJsonArray& all, const DemoPageQuery& query);
// The answer of a paged list over `all`: the page asked for (`defaultSize` unless asked) with
// "page", "size", "totalElements" and "totalPages", or 400 when page or size is no number.
FakeResponse demoPageAnswer(const FakeRequest& request, const QJsonArray& all, int defaultSize = 20);
// A member of a group as its members list carries one.
QJsonObject demoGroupMember(const char* userId, const char* name, const char* role, const char* status,
                            bool tutor = false);
// Lays a refusal (403) over routes already answered, for a demo account that holds none of
// `roles`; every other caller goes on to the route's own answer.
//   refuseDemoAccountsWithout(service, {{"GET", "/api/v1/chat/moderation/reports"}}, {"TUTOR", "ADMIN"});
void refuseDemoAccountsWithout(FakeService& service,
                               std::initializer_list<std::pair<const char*, const char*>> routes,
                               std::initializer_list<const char*> roles);

// The navigation manifest, the home feed and the user's Vasks (demo_navigation.cpp).
void installNavigationDemo(FakeService& service);
// Feature switches for the device and the staff list (demo_preferences.cpp).
void installPreferencesDemo(FakeService& service);
// The update manifest: up to date (demo_updater.cpp).
void installUpdaterDemo(FakeService& service);
// The notices feature and the admin inbox, with state that POST routes change (demo_notices.cpp).
void installNoticesInboxDemo(FakeService& service);

// Notifications and their unread count (demo_notifications.cpp).
void installNotificationsDemo(FakeService& service);
// The glance snapshot and the attention items (demo_glance.cpp).
void installGlanceDemo(FakeService& service);
// The chat of the demo classes: channels, messages, pictures, a poll (demo_chat.cpp).
void installChatDemo(FakeService& service);
// The chat policy, search, moderation queues and chat settings (demo_chat_moderation.cpp);
// installed after the chat demo, whose policy it replaces.
void installChatModerationDemo(FakeService& service);
// Spaces, programmes, institutions, people, notices, timetables, groups and money
// (demo_organisation.cpp).
void installOrganisationDemo(FakeService& service);
// The institution directory: search, nodes, verification, programmes and classes by programme,
// requests for what is missing (demo_institutions.cpp).
void installDirectoryDemo(FakeService& service);
// The class invite links, live and ended (demo_institutions_invites.cpp; installed with the directory).
void installClassInvitesDemo(FakeService& service);
// The discipline tree, its programmes and their classes (demo_institutions_disciplines.cpp;
// installed with the directory).
void installDisciplineBrowseDemo(FakeService& service);
// A class's candidates and their subjects (demo_institutions_candidates.cpp; installed with the
// directory).
void installClassCandidatesDemo(FakeService& service);
// An institution class's course groups, tutors and members (demo_institutions_tutors.cpp;
// installed with the directory).
void installClassTutorsDemo(FakeService& service);
// Sign-in extras, registration, e-mail codes, password reset, the lock's PIN checks (demo_account.cpp).
void installAccountDemo(FakeService& service);
// The account hub, privacy requests, profile and name visibility (demo_profile.cpp).
void installProfileDemo(FakeService& service);
// Avatars, avatar pictures and their moderation queue (demo_avatars.cpp).
void installAvatarsDemo(FakeService& service);
// Attempts and their answers, disputes, score changes and analytics (demo_attempts.cpp).
void installAttemptsDemo(FakeService& service);
// How many questions an attempt at the demo test holds (what the tests list and detail count).
int demoAttemptQuestionCount(const QString& testId);
// The questions of the demo test as its detail lists them ({"position", "points", "question"}),
// the same ones an attempt at it holds, each with its difficulty and key.
QJsonArray demoTestQuestions(const QString& testId, const QString& spaceId);
// Tests, pending tests and review sessions (demo_tests.cpp).
void installTestsDemo(FakeService& service);
// Flash practice, today's card and question figures (demo_flash.cpp).
void installFlashDemo(FakeService& service);
// Flags and removal requests on the questions of Physics SS2 (demo_study_bank.cpp); the bank
// itself is installQuestionBankDemo's and the study plans are the guided study demo's
// (installStudyDemo).
void installStudyBankDemo(FakeService& service);
// The content library's administration: curators, subject experts and their requests, library
// tutors and curations (demo_library_admin.cpp); the disciplines and library courses themselves
// are installLibraryTutoringDemo's.
void installLibraryAdminDemo(FakeService& service);
// The vetting and filing queues, difficulty checks, sufficiency and removal requests
// (demo_vetting.cpp); installed after the question bank, whose question route it narrows.
void installVettingDemo(FakeService& service);
// The Mechanics queue answer of installVettingDemo, for a later queue demo that answers other ids.
FakeResponse demoVettingQueueAnswer(const FakeService& service, const FakeRequest& request);
// Study materials and their uploads, single-shot and resumable (demo_uploads.cpp).
void installUploadsDemo(FakeService& service);
// Course hierarchy, outlines and study-material PDFs (demo_content.cpp).
void installContentDemo(FakeService& service);
// The test detail's attempts, retakes and daily-test lifecycle (demo_test_detail.cpp); installed
// after the tests demo, whose single-test answers it extends.
void installTestDetailDemo(FakeService& service);
// Review sessions: codes, the session's questions, reveals and lists (demo_review.cpp).
void installReviewDemo(FakeService& service);
// Test creation: question choice, suggestions and scope counts (demo_test_creation.cpp).
void installTestCreationDemo(FakeService& service);
// Test results, flags and disputes of the demo attempts (demo_results.cpp); installed after the
// attempts demo.
void installResultsDemo(FakeService& service);
// The dispute, progress and question-quality screens (demo_disputes_progress.cpp); installed
// last, so its disputes list replaces the attempts demo's.
void installDisputesProgressDemo(FakeService& service);

// The money pages: top-ups, subscriptions, providers' classes and rosters, the learner's
// enrolments (demo_wallet.cpp); installed after the organisation demo, whose answers it extends.
void installWalletDemo(FakeService& service);
// The Vasks tab: 80 current Vasks over two pages in every group, two archived (demo_spaces.cpp);
// installed after the navigation demo, whose Vask list it replaces.
void installVasksDemo(FakeService& service);
// The members of the class the demo account runs and their removal previews (demo_class_members.cpp).
void installClassMembersDemo(FakeService& service);
// The study groups, their elections and recall (demo_groups.cpp); installed last.
void installStudyGroupsDemo(FakeService& service);

// The tutor pools of the Library courses: their tutors (add, change, stand down, and the refusal
// of a person who studies the course), the classes and their leads, the tutors overview, a
// tutor's activity and the tutor gaps (demo_library_tutoring.cpp; installed with the library
// administration demo).
void installLibraryTutorPoolDemo(FakeService& service);
// The Library as everyone browses it and as the staff change it, beside the library
// administration demo: a three-level tree with every expert standing, courses in one or two
// disciplines or none, over a hundred in all (demo_library_tutoring.cpp).
void installLibraryTutoringDemo(FakeService& service);
// The administration console: people and roles, a group's standing, usage, generation and the
// chat policy's versions, and a supervisor account (demo_admin_console.cpp; installed last).
void installAdminConsoleDemo(FakeService& service);
// The personal space's own course hierarchy with its resource counts and material trees
// (demo_my_space.cpp); installed last, it answers only for its own space and nodes.
void installMySpaceDemo(FakeService& service);
// Guided study and the timetable (demo_study.cpp): the current week's timetable with its event
// calls; installed last, so its timetable replaces the organisation demo's.
void installStudyDemo(FakeService& service);
// The question bank screens: new questions and passages, similar questions.
void installQuestionBankDemo(FakeService& service);
// The vetting queue screen: a library course's queue of 132 (CHM 101) with checks of every kind,
// passages, disputes and re-filed places; a discipline's queue over 3 courses (demo_vetting_queue.cpp);
// installed after the vetting demo, whose queues it extends.
void installVettingQueueDemo(FakeService& service);
// The curation editor's curations of Algebra foundations and the staff space's filing queue
// (demo_curation.cpp).
void installCurationScreensDemo(FakeService& service);
// Which catalogs a class may read, the curations of the library catalogs and the disciplines'
// openings for subject-expert interest (demo_library_access.cpp).
void installLibraryAccessDemo(FakeService& service);
// The exam formats: a programme's Mathematics format (published and draft), a subject without
// one, copy targets, topics, and a class course's published formats to practise from
// (demo_exam_formats.cpp).
void installExamFormatsDemo(FakeService& service);
// The question sufficiency of 26 courses under the library tutoring demo's discipline tree, with
// topics, subtopics and a subtopic of 45 knowledge points (demo_sufficiency.cpp); installed after
// the vetting demo, whose two courses it replaces.
void installSufficiencyDemo(FakeService& service);
// The vetters' starting page: 12 courses with questions or difficulty checks waiting
// (demo_vetting_courses.cpp); installed after the vetting demo, whose two courses it extends.
void installVettingCoursesDemo(FakeService& service);
// The import preview and the line-by-line proposal of an outline sent for Organic chemistry, and
// one the server still compares (demo_outline_review.cpp); before the My Space demo.
void installOutlineReviewDemo(FakeService& service);
// Programme administration: programmes, stages, classes and subjects (demo_programme_admin.cpp).
void installProgrammeAdminDemo(FakeService& service);
// The programme list for staff and the directory, class and programme request queues.
void installProgrammeQueuesDemo(FakeService& service);
// What the staff account's queues hold as the demo starts (the Manage tab and the glance count
// them): the directory entries to verify with the requests for missing places, and the class
// requests.
int demoVerificationWaiting();
int demoClassRequestsWaiting();
// The directory entries to verify (the verification queue's "To verify"): the institutions among
// them, and the faculties, departments and programmes.
int demoInstitutionsToVerify();
int demoOtherEntriesToVerify();

} // namespace qm::test
