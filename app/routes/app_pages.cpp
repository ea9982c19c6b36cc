#include "app/routes/app_pages.h"

#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/features/account/bindings/account_hub_binding.h"
#include "app/features/account/bindings/avatar_builder_binding.h"
#include "app/features/account/bindings/avatar_picture_queue_binding.h"
#include "app/features/account/bindings/avatar_picture_upload_binding.h"
#include "app/features/account/bindings/avatar_set_preview_binding.h"
#include "app/features/account/bindings/name_visibility_binding.h"
#include "app/features/account/bindings/profile_binding.h"
#include "app/features/account/views/account_hub_view.h"
#include "app/features/account/views/avatar_builder_view.h"
#include "app/features/account/views/avatar_picture_queue_view.h"
#include "app/features/account/views/avatar_picture_upload_view.h"
#include "app/features/account/views/avatar_set_preview_view.h"
#include "app/features/account/views/name_visibility_view.h"
#include "app/features/account/views/profile_view.h"
#include "app/features/admin_console/bindings/admin_console_bindings.h"
#include "app/features/admin_console/views/app_usage_view.h"
#include "app/features/admin_console/views/chat_policy_admin_view.h"
#include "app/features/admin_console/views/feature_flags_view.h"
#include "app/features/admin_console/views/generation_views.h"
#include "app/features/admin_console/views/people_roles_view.h"
#include "app/features/admin_console/views/user_roles_view.h"
#include "app/features/app_lock/bindings/app_lock_pin_binding.h"
#include "app/features/app_lock/views/app_lock_pin_view.h"
#include "app/features/auth/bindings/auth_binding.h"
#include "app/features/auth/bindings/forgot_password_binding.h"
#include "app/features/auth/bindings/reset_password_binding.h"
#include "app/features/auth/bindings/verify_code_binding.h"
#include "app/features/auth/views/forgot_password_view.h"
#include "app/features/auth/views/login_view.h"
#include "app/features/auth/views/register_view.h"
#include "app/features/auth/views/reset_password_view.h"
#include "app/features/auth/views/verify_code_view.h"
#include "app/features/auth/views/verify_email_landing_view.h"
#include "app/features/auth/views/verify_email_nudge_view.h"
#include "app/features/chat/bindings/chat_binding.h"
#include "app/features/chat/bindings/chat_pages_bindings.h"
#include "app/features/chat/list/chat_list_binding.h"
#include "app/features/chat/list/chat_list_view.h"
#include "app/features/chat/views/chat_moderation_view.h"
#include "app/features/chat/views/chat_policy_view.h"
#include "app/features/chat/views/chat_search_view.h"
#include "app/features/chat/views/chat_storage_view.h"
#include "app/features/chat/views/chat_view.h"
#include "app/features/curation/bindings/curation_bindings.h"
#include "app/features/curation/views/curation_editor_view.h"
#include "app/features/curation/views/curation_queue_view.h"
#include "app/features/disputes/bindings/disputes_bindings.h"
#include "app/features/disputes/views/class_disputes_view.h"
#include "app/features/disputes/views/dispute_thread_view.h"
#include "app/features/disputes/views/disputes_view.h"
#include "app/features/disputes/views/tutor_disputes_view.h"
#include "app/features/exam_formats/bindings/exam_formats_bindings.h"
#include "app/features/exam_formats/views/exam_format_editor_view.h"
#include "app/features/exam_formats/views/exam_papers_view.h"
#include "app/features/flash/home/flash_binding.h"
#include "app/features/flash/home/flash_view.h"
#include "app/features/flash/home/vasker_preview_binding.h"
#include "app/features/flash/home/vasker_preview_view.h"
#include "app/features/flash/taught/bindings/flash_taught_binding.h"
#include "app/features/flash/taught/bindings/topic_test_review_binding.h"
#include "app/features/flash/taught/views/flash_taught_view.h"
#include "app/features/flash/taught/views/topic_test_review_view.h"
#include "app/features/flash/topics/custom_flash_view.h"
#include "app/features/flash/topics/flash_picker_view.h"
#include "app/features/flash/topics/flash_topics_binding.h"
#include "app/features/flash/topics/flash_topics_view.h"
#include "app/features/groups/bindings/groups_bindings.h"
#include "app/features/groups/create/group_create_view.h"
#include "app/features/groups/elections/election_ballot_view.h"
#include "app/features/groups/elections/group_seat_views.h"
#include "app/features/groups/hub/group_detail_view.h"
#include "app/features/groups/invites/group_invites_view.h"
#include "app/features/groups/join/group_join_view.h"
#include "app/features/groups/leaderboard/group_leaderboard_view.h"
#include "app/features/groups/members/group_members_view.h"
#include "app/features/groups/settings/group_settings_view.h"
#include "app/features/guided_study/bindings/guided_study_bindings.h"
#include "app/features/guided_study/views/guided_study_views.h"
#include "app/features/home/bindings/home_binding.h"
#include "app/features/home/views/home_view.h"
#include "app/features/institutions/bindings/institution_bindings.h"
#include "app/features/institutions/browse/browse_node_view.h"
#include "app/features/institutions/browse/institution_browse_view.h"
#include "app/features/institutions/browse/programme_browse_view.h"
#include "app/features/institutions/mine/institution_detail_view.h"
#include "app/features/institutions/mine/institutions_list_view.h"
#include "app/features/institutions/tutors/class_tutors_view.h"
#include "app/features/library/bindings/library_binding.h"
#include "app/features/library/views/library_view.h"
#include "app/features/library_admin/bindings/library_admin_bindings.h"
#include "app/features/library_admin/views/discipline_admin_view.h"
#include "app/features/library_admin/views/entitlements_admin_view.h"
#include "app/features/library_admin/views/library_admin_list_view.h"
#include "app/features/library_admin/views/library_curators_view.h"
#include "app/features/lock/bindings/lock_binding.h"
#include "app/features/lock/views/lock_view.h"
#include "app/features/manage/bindings/manage_binding.h"
#include "app/features/manage/views/manage_view.h"
#include "app/features/marketing/interest/expert_interest_views.h"
#include "app/features/my_space/bindings/hierarchy_bindings.h"
#include "app/features/my_space/resources/resource_list_view.h"
#include "app/features/my_space/viewer/material_viewer_view.h"
#include "app/features/my_space/views/hierarchy_views.h"
#include "app/features/notices/bindings/notices_bindings.h"
#include "app/features/notices/views/admin_conversation_views.h"
#include "app/features/notices/views/admin_inbox_view.h"
#include "app/features/notices/views/member_conversation_views.h"
#include "app/features/notices/views/notice_compose_view.h"
#include "app/features/notices/views/space_notices_view.h"
#include "app/features/notifications/bindings/notifications_binding.h"
#include "app/features/notifications/views/notifications_view.h"
#include "app/features/outlines/views/library_outline_view.h"
#include "app/features/outlines/views/outline_import_view.h"
#include "app/features/outlines/views/outline_proposal_view.h"
#include "app/features/outlines/views/outline_submissions_view.h"
#include "app/features/outlines/views/uncited_nodes_view.h"
#include "app/features/player/bindings/test_player_binding.h"
#include "app/features/player/views/test_player_view.h"
#include "app/features/privacy/bindings/privacy_binding.h"
#include "app/features/privacy/views/privacy_view.h"
#include "app/features/programme_admin/bindings/programme_admin_bindings.h"
#include "app/features/programme_admin/views/programme_manage_view.h"
#include "app/features/programme_admin/views/programme_subjects_view.h"
#include "app/features/programme_requests/bindings/programme_requests_bindings.h"
#include "app/features/programme_requests/views/class_request_queue_view.h"
#include "app/features/programme_requests/views/programme_admin_list_view.h"
#include "app/features/programme_requests/views/programme_create_view.h"
#include "app/features/programme_requests/views/programme_request_queue_view.h"
#include "app/features/programme_requests/views/verification_queue_view.h"
#include "app/features/programmes/bindings/programme_bindings.h"
#include "app/features/programmes/candidates/class_candidates_view.h"
#include "app/features/programmes/disciplines/discipline_browse_views.h"
#include "app/features/programmes/invites/class_invites_view.h"
#include "app/features/programmes/join/class_join_view.h"
#include "app/features/programmes/mine/my_programmes_views.h"
#include "app/features/programmes/requests/class_requests_view.h"
#include "app/features/programmes/settings/class_subjects_view.h"
#include "app/features/progress/bindings/progress_bindings.h"
#include "app/features/progress/views/progress_views.h"
#include "app/features/provider/bindings/provider_binding.h"
#include "app/features/provider/views/class_roster_view.h"
#include "app/features/provider/views/my_enrolments_view.h"
#include "app/features/provider/views/provider_classes_view.h"
#include "app/features/quality/bindings/quality_bindings.h"
#include "app/features/quality/views/quality_views.h"
#include "app/features/question_bank/bindings/question_bank_bindings.h"
#include "app/features/question_bank/views/question_bank_list_view.h"
#include "app/features/question_bank/views/question_browse_view.h"
#include "app/features/question_bank/views/question_compose_view.h"
#include "app/features/question_bank/views/question_coverage_view.h"
#include "app/features/question_bank/views/question_detail_view.h"
#include "app/features/question_bank/views/question_fixes_views.h"
#include "app/features/question_bank/views/resource_detail_view.h"
#include "app/features/question_sufficiency/bindings/sufficiency_bindings.h"
#include "app/features/question_sufficiency/views/sufficiency_course_view.h"
#include "app/features/question_sufficiency/views/sufficiency_list_view.h"
#include "app/features/result/bindings/test_result_binding.h"
#include "app/features/result/views/test_result_view.h"
#include "app/features/review/bindings/review_code_binding.h"
#include "app/features/review/bindings/review_session_binding.h"
#include "app/features/review/views/review_code_view.h"
#include "app/features/review/views/review_session_view.h"
#include "app/features/shell/bindings/shell_binding.h"
#include "app/features/shell/views/shell_view.h"
#include "app/features/sme_disciplines/bindings/sme_bindings.h"
#include "app/features/sme_disciplines/views/sme_library_view.h"
#include "app/features/sme_disciplines/views/sme_requests_view.h"
#include "app/features/splash/bindings/splash_binding.h"
#include "app/features/splash/views/splash_view.h"
#include "app/features/subscriptions/bindings/subscriptions_binding.h"
#include "app/features/subscriptions/views/subscriptions_view.h"
#include "app/features/tests/choose/choose_test_questions_binding.h"
#include "app/features/tests/choose/choose_test_questions_view.h"
#include "app/features/tests/create/test_create_binding.h"
#include "app/features/tests/create/test_create_view.h"
#include "app/features/tests/detail/bindings/test_detail_binding.h"
#include "app/features/tests/detail/views/test_detail_view.h"
#include "app/features/tests/list/tests_list_binding.h"
#include "app/features/tests/list/tests_list_view.h"
#include "app/features/timetable/bindings/timetable_bindings.h"
#include "app/features/timetable/views/timetable_views.h"
#include "app/features/tutoring/bindings/tutoring_bindings.h"
#include "app/features/tutoring/views/library_tutors_view.h"
#include "app/features/tutoring/views/my_tutoring_view.h"
#include "app/features/tutoring/views/tutor_gaps_view.h"
#include "app/features/tutoring/views/tutors_admin_view.h"
#include "app/features/unknown_link/bindings/unknown_link_binding.h"
#include "app/features/unknown_link/views/unknown_link_view.h"
#include "app/features/vasks/bindings/archived_vasks_binding.h"
#include "app/features/vasks/bindings/class_courses_binding.h"
#include "app/features/vasks/bindings/class_members_binding.h"
#include "app/features/vasks/bindings/class_outline_binding.h"
#include "app/features/vasks/bindings/my_class_binding.h"
#include "app/features/vasks/bindings/vasks_binding.h"
#include "app/features/vasks/views/archived_vasks_view.h"
#include "app/features/vasks/views/class_courses_view.h"
#include "app/features/vasks/views/class_members_view.h"
#include "app/features/vasks/views/class_outline_view.h"
#include "app/features/vasks/views/my_class_view.h"
#include "app/features/vasks/views/vasks_view.h"
#include "app/features/vetting/bindings/vetting_queue_binding.h"
#include "app/features/vetting/views/vetting_queue_view.h"
#include "app/features/vetting_courses/bindings/vetting_courses_binding.h"
#include "app/features/vetting_courses/views/vetting_courses_view.h"
#include "app/features/wallet/bindings/wallet_binding.h"
#include "app/features/wallet/views/wallet_view.h"
#include "app/routes/route_guards.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace qm {

namespace {

const QString kCreditsMessage = QStringLiteral("Credits are not available yet.");

// The routes a signed-out device may open without the sign-in guard.
const QSet<QString>& withoutSignInGuard()
{
    static const QSet<QString> routes{
        Routes::splash,
        Routes::lock,
        Routes::account,
        Routes::settingsPrivacy,
        Routes::wallet,
        Routes::studyPlanCreate,
        Routes::studyPlanDashboard,
        Routes::studyItemDetail,
        Routes::studyItemGate,
        Routes::studyPlanCohort,
        Routes::providerClasses,
        Routes::providerClassStudents,
        Routes::enrolments,
        Routes::login,
        Routes::review,
        Routes::reviewSession,
        Routes::register_,
        Routes::verifyEmailNudge,
        Routes::verifyEmail,
        Routes::verifyEmailCode,
        Routes::forgotPassword,
        Routes::resetPassword,
        Routes::groupJoin,
    };
    return routes;
}

const QSet<QString>& withChatPolicy()
{
    static const QSet<QString> routes{Routes::chat, Routes::chatModeration, Routes::chatSearch,
                                      Routes::chatConversation};
    return routes;
}

struct Gate
{
    bool (*isOn)(ServiceRegistry*); // the switch accessor, given where the switches are read
    QString fallback;
    std::optional<QString> message;
};

const QHash<QString, Gate>& gates()
{
    static const QHash<QString, Gate> table{
        {Routes::accountProfile, {avatarsEnabled, Routes::home, std::nullopt}},
        {Routes::accountProfileBuild, {avatarsEnabled, Routes::home, std::nullopt}},
        {Routes::accountProfilePicture, {avatarPicturesEnabled, Routes::home, std::nullopt}},
        {Routes::adminAvatarPictures, {avatarPicturesEnabled, Routes::home, std::nullopt}},
        {Routes::accountName, {nameVisibilityEnabled, Routes::home, std::nullopt}},
        {Routes::wallet, {creditsEnabled, Routes::homeFeed, kCreditsMessage}},
        {Routes::subscriptions, {creditsEnabled, Routes::homeFeed, kCreditsMessage}},
    };
    return table;
}

struct Screen
{
    std::function<std::shared_ptr<Binding>()> binding;
    std::function<QWidget*(const RouteContext&)> view;
};

template <class B, class V>
Screen screen()
{
    return {[] { return std::make_shared<B>(); },
            [](const RouteContext& route) -> QWidget* { return new V(route); }};
}

// The screens built so far, by route pattern.
const QHash<QString, Screen>& builtScreens()
{
    static const QHash<QString, Screen> screens{
        {Routes::splash, screen<SplashBinding, SplashView>()},
        {Routes::home, screen<ShellBinding, ShellView>()},
        {Routes::homeFeed, screen<HomeBinding, HomeView>()},
        {Routes::manage, screen<ManageBinding, ManageView>()},
        {Routes::lock, screen<LockBinding, LockView>()},
        {Routes::login, screen<AuthBinding, LoginView>()},
        {Routes::register_, screen<AuthBinding, RegisterView>()},
        {Routes::verifyEmailNudge, screen<AuthBinding, VerifyEmailNudgeView>()},
        {Routes::verifyEmail, screen<AuthBinding, VerifyEmailLandingView>()},
        {Routes::verifyEmailCode, screen<VerifyCodeBinding, VerifyCodeView>()},
        {Routes::forgotPassword, screen<ForgotPasswordBinding, ForgotPasswordView>()},
        {Routes::resetPassword, screen<ResetPasswordBinding, ResetPasswordView>()},
        {Routes::account, screen<AccountSecurityBinding, AccountSecurityView>()},
        {Routes::accountAppLockPin, screen<AppLockPinBinding, AppLockPinView>()},
        {Routes::accountProfile, screen<ProfileBinding, ProfileView>()},
        {Routes::accountProfileBuild, screen<AvatarBuilderBinding, AvatarBuilderView>()},
        {Routes::accountProfilePicture, screen<AvatarPictureUploadBinding, AvatarPictureUploadView>()},
        {Routes::adminAvatarPictures, screen<AvatarPictureQueueBinding, AvatarPictureQueueView>()},
        {Routes::adminFeaturesAvatars, screen<AvatarSetPreviewBinding, AvatarSetPreviewView>()},
        {Routes::accountName, screen<NameVisibilityBinding, NameVisibilityView>()},
        {Routes::settingsPrivacy, screen<PrivacyBinding, PrivacyView>()},
        {Routes::tests, screen<TestsListBinding, TestsListView>()},
        {Routes::testCreate, screen<TestCreateBinding, TestCreateView>()},
        {Routes::chooseTestQuestions, screen<ChooseTestQuestionsBinding, ChooseTestQuestionsView>()},
        {Routes::testDetail, screen<TestDetailBinding, TestDetailView>()},
        {Routes::testTake, screen<TestPlayerBinding, TestPlayerView>()},
        {Routes::testResult, screen<TestResultBinding, TestResultView>()},
        {Routes::review, screen<ReviewCodeBinding, ReviewCodeView>()},
        {Routes::reviewSession, screen<ReviewSessionBinding, ReviewSessionView>()},
        {Routes::flashTopics, screen<FlashTopicsBinding, FlashTopicsView>()},
        {Routes::flashCustom, screen<CustomFlashBinding, CustomFlashView>()},
        {Routes::flashPick, screen<FlashPickerBinding, FlashPickerView>()},
        {Routes::flashTaught, screen<FlashTaughtBinding, FlashTaughtView>()},
        {Routes::topicTestReview, screen<TopicTestReviewBinding, TopicTestReviewView>()},
        {Routes::flash, screen<FlashBinding, FlashView>()},
        {Routes::adminFeaturesVasker, screen<VaskerPreviewBinding, VaskerPreviewView>()},
        {Routes::groups, screen<VasksBinding, VasksView>()},
        {Routes::groupsArchived, screen<ArchivedVasksBinding, ArchivedVasksView>()},
        {Routes::myClass, screen<MyClassBinding, MyClassView>()},
        {Routes::classCourses, screen<ClassCoursesBinding, ClassCoursesView>()},
        {Routes::classMembers, screen<ClassMembersBinding, ClassMembersView>()},
        {Routes::classArchivedCourses, screen<ClassArchivedCoursesBinding, ArchivedVasksView>()},
        {Routes::classOutline, screen<ClassOutlineBinding, ClassOutlineView>()},
        {Routes::wallet, screen<WalletBinding, WalletView>()},
        {Routes::providerClasses, screen<ProviderClassesBinding, ProviderClassesView>()},
        {Routes::providerClassStudents, screen<ClassRosterBinding, ClassRosterView>()},
        {Routes::enrolments, screen<MyEnrolmentsBinding, MyEnrolmentsView>()},
        {Routes::subscriptions, screen<SubscriptionsBinding, SubscriptionsView>()},
        {Routes::browseInstitutions, screen<InstitutionBrowseBinding, InstitutionBrowseView>()},
        {Routes::browseNode, screen<BrowseNodeBinding, BrowseNodeView>()},
        {Routes::browseProgramme, screen<ProgrammeBrowseDetailBinding, ProgrammeBrowseDetailView>()},
        {Routes::institutions, screen<InstitutionsListBinding, InstitutionsListView>()},
        {Routes::institutionDetail, screen<InstitutionDetailBinding, InstitutionDetailView>()},
        {Routes::classJoin, screen<ClassJoinBinding, ClassJoinView>()},
        {Routes::classRequests, screen<ClassRequestsBinding, ClassRequestsView>()},
        {Routes::classInvites, screen<ClassInvitesBinding, ClassInvitesView>()},
        {Routes::classCandidates, screen<ClassCandidatesBinding, ClassCandidatesView>()},
        {Routes::classSubjects, screen<ClassSubjectsBinding, ClassSubjectsView>()},
        {Routes::institutionClassTutors, screen<ClassTutorsBinding, ClassTutorsView>()},
        {Routes::programmes, screen<DisciplineBrowseBinding, DisciplineBrowseView>()},
        {Routes::disciplineChildren, screen<DisciplineBrowseBinding, DisciplineBrowseView>()},
        {Routes::disciplineProgrammes, screen<DisciplineProgrammesBinding, DisciplineProgrammesView>()},
        {Routes::programmeClasses, screen<ProgrammeClassesBinding, ProgrammeClassesView>()},
        {Routes::programmesMine, screen<MyProgrammeEnrolmentsBinding, MyProgrammeEnrolmentsView>()},
        {Routes::adminExpertInterest, screen<ExpertInterestListBinding, ExpertInterestListView>()},
        {Routes::adminExpertInterestDetail, screen<ExpertInterestDetailBinding, ExpertInterestDetailView>()},
        {Routes::chat, screen<ChatListBinding, ChatListView>()},
        {Routes::chatConversation, screen<ChatBinding, ChatView>()},
        {Routes::chatPolicy, screen<ChatPolicyBinding, ChatPolicyView>()},
        {Routes::chatSearch, screen<ChatSearchBinding, ChatSearchView>()},
        {Routes::chatModeration, screen<ChatModerationBinding, ChatModerationView>()},
        {Routes::chatStorage, screen<ChatStorageBinding, ChatStorageView>()},
        {Routes::myAdminAlert, screen<MyAdminAlertBinding, MyAdminAlertView>()},
        {Routes::noticeDetail, screen<NoticeDetailBinding, NoticeDetailView>()},
        {Routes::quillmereMessages, screen<QuillmereConversationBinding, QuillmereConversationView>()},
        {Routes::spaceNotices, screen<SpaceNoticesBinding, SpaceNoticesView>()},
        {Routes::adminInbox, screen<AdminInboxBinding, AdminInboxView>()},
        {Routes::adminInboxNewNotice, screen<NoticeComposeBinding, NoticeComposeView>()},
        {Routes::adminInboxEditNotice, screen<NoticeEditBinding, NoticeComposeView>()},
        {Routes::adminInboxNotice, screen<AdminNoticeBinding, AdminNoticeView>()},
        {Routes::adminInboxAlert, screen<AdminAlertBinding, AdminAlertView>()},
        {Routes::adminInboxThread, screen<AdminThreadBinding, AdminThreadView>()},
        {Routes::notifications, screen<NotificationsBinding, NotificationsView>()},
        {Routes::disputes, screen<DisputesBinding, DisputesView>()},
        {Routes::disputeThread, screen<DisputeThreadBinding, DisputeThreadView>()},
        {Routes::classDisputes, screen<ClassDisputesBinding, ClassDisputesView>()},
        {Routes::tutorDisputes, screen<TutorDisputesBinding, TutorDisputesView>()},
        {Routes::tutorDisputeEdit, screen<TutorDisputeEditBinding, TutorDisputeEditView>()},
        {Routes::analytics, screen<ProgressBinding, ProgressView>()},
        {Routes::analyticsCoverage, screen<AnalyticsBinding, AnalyticsView>()},
        {Routes::classTestResults, screen<ClassTestResultsBinding, ClassTestResultsView>()},
        {Routes::studentPaper, screen<StudentPaperBinding, StudentPaperView>()},
        {Routes::questionChoices, screen<QuestionChoicesBinding, QuestionChoicesView>()},
        {Routes::classScoreChanges, screen<ClassScoreChangesBinding, ClassScoreChangesView>()},
        {Routes::adminKeyChanges, screen<KeyChangesBinding, KeyChangesView>()},
        {Routes::smeQueue, screen<SmeQueueBinding, SmeQueueView>()},
        {Routes::adminDifficulty, screen<DifficultyReportBinding, DifficultyReportView>()},
        {Routes::adminExplanations, screen<ExplanationsBinding, ExplanationsView>()},
        {Routes::adminPromotionQueue, screen<PromotionQueueBinding, PromotionQueueView>()},
        {Routes::adminQuestionRemovals, screen<QuestionRemovalsBinding, QuestionRemovalsView>()},
        {Routes::library, screen<LibraryBinding, LibraryView>()},
        {Routes::tutoring, screen<MyTutoringBinding, MyTutoringView>()},
        {Routes::smeLibrary, screen<SmeLibraryBinding, SmeLibraryView>()},
        {Routes::adminTutors, screen<TutorsAdminBinding, TutorsAdminView>()},
        {Routes::adminLibraryTutors, screen<LibraryTutorsBinding, LibraryTutorsView>()},
        {Routes::adminTutorGaps, screen<TutorGapsBinding, TutorGapsView>()},
        {Routes::adminTutorActivity, screen<TutorActivityBinding, TutorActivityView>()},
        {Routes::adminSmeRequests, screen<SmeRequestsBinding, SmeRequestsView>()},
        {Routes::adminFeatures, screen<FeatureFlagsBinding, FeatureFlagsView>()},
        {Routes::adminPeople, screen<PeopleRolesBinding, PeopleRolesView>()},
        {Routes::adminUserRoles, screen<UserRolesBinding, UserRolesView>()},
        {Routes::adminAppUsage, screen<AppUsageBinding, AppUsageView>()},
        {Routes::adminGenerationApprovals, screen<GenerationApprovalBinding, GenerationApprovalView>()},
        {Routes::adminGenerationInsights, screen<GenerationInsightsBinding, GenerationInsightsView>()},
        {Routes::adminGenerationInsightsSessions,
         screen<GenerationSessionsBinding, GenerationSessionsView>()},
        {Routes::adminGenerationInsightsMaterials,
         screen<GenerationMaterialsBinding, GenerationMaterialsView>()},
        {Routes::adminChatPolicy, screen<ChatPolicyAdminBinding, ChatPolicyAdminView>()},
        {Routes::groupDetail, screen<GroupDetailBinding, GroupDetailView>()},
        {Routes::electionBallot, screen<ElectionBallotBinding, ElectionBallotView>()},
        {Routes::groupElection, screen<GroupElectionBinding, GroupElectionView>()},
        {Routes::groupRecall, screen<GroupRecallBinding, GroupRecallView>()},
        {Routes::groupCreate, screen<GroupCreateBinding, GroupCreateView>()},
        {Routes::groupInvites, screen<GroupInvitesBinding, GroupInvitesView>()},
        {Routes::groupJoin, screen<GroupJoinBinding, GroupJoinView>()},
        {Routes::groupLeaderboard, screen<GroupLeaderboardBinding, GroupLeaderboardView>()},
        {Routes::groupMembers, screen<GroupMembersBinding, GroupMembersView>()},
        {Routes::groupSettings, screen<GroupSettingsBinding, GroupSettingsView>()},
        {Routes::mySpace, screen<CoursesBinding, CoursesView>()},
        {Routes::courseDetail, screen<ModulesBinding, ModulesView>()},
        {Routes::moduleDetail, screen<SubtopicsBinding, SubtopicsView>()},
        {Routes::subtopicDetail, screen<KnowledgePointsBinding, KnowledgePointsView>()},
        {Routes::resourceList, screen<ResourceListBinding, ResourceListView>()},
        {Routes::libraryOutline, screen<LibraryOutlineBinding, LibraryOutlineView>()},
        {Routes::materialViewer, screen<MaterialViewerBinding, MaterialViewerView>()},
        {Routes::adminOutlineSubmissions, screen<OutlineSubmissionsBinding, OutlineSubmissionsView>()},
        {Routes::groupOutlines, screen<OutlineSubmissionsBinding, OutlineSubmissionsView>()},
        {Routes::adminOutlineUncited, screen<UncitedNodesBinding, UncitedNodesView>()},
        {Routes::timetable, screen<TimetableBinding, TimetableView>()},
        {Routes::timetableEvent, screen<TimetableEventEditorBinding, TimetableEventEditorView>()},
        {Routes::studyPlanDashboard, screen<StudyPlanDashboardBinding, StudyPlanDashboardView>()},
        {Routes::studyItemDetail, screen<StudyItemDetailBinding, StudyItemDetailView>()},
        {Routes::studyPlanCohort, screen<CohortBinding, CohortView>()},
        {Routes::studyPlanCreate, screen<StudyPlanWizardBinding, StudyPlanWizardView>()},
        {Routes::studyItemGate, screen<StudyGateBinding, StudyGateView>()},
        {Routes::questionCompose, screen<QuestionComposeBinding, QuestionComposeView>()},
        {Routes::questionDetail, screen<QuestionDetailBinding, QuestionDetailView>()},
        {Routes::questionBrowse, screen<QuestionBrowseBinding, QuestionBrowseView>()},
        {Routes::questionCoverage, screen<QuestionCoverageBinding, QuestionCoverageView>()},
        {Routes::questionFixes, screen<QuestionFixesBinding, QuestionFixesView>()},
        {Routes::questionFixEdit, screen<QuestionFixEditBinding, QuestionFixEditView>()},
        {Routes::questionBankList, screen<QuestionBankListBinding, QuestionBankListView>()},
        {Routes::resourceDetail, screen<ResourceDetailBinding, ResourceDetailView>()},
        {Routes::adminVettingQueue, screen<VettingQueueBinding, VettingQueueView>()},
        {Routes::adminCurationEditor, screen<CurationEditorBinding, CurationEditorView>()},
        {Routes::adminCurationQueue, screen<CurationQueueBinding, CurationQueueView>()},
        {Routes::adminLibrary, screen<LibraryAdminListBinding, LibraryAdminListView>()},
        {Routes::adminLibraryCurators, screen<LibraryCuratorsBinding, LibraryCuratorsView>()},
        {Routes::classEntitlements, screen<EntitlementsAdminBinding, EntitlementsAdminView>()},
        {Routes::adminDisciplines, screen<DisciplineAdminBinding, DisciplineAdminView>()},
        {Routes::adminDisciplineDetail, screen<DisciplineAdminBinding, DisciplineAdminView>()},
        {Routes::adminExamFormat, screen<ExamFormatEditorBinding, ExamFormatEditorView>()},
        {Routes::examPapers, screen<ExamPapersBinding, ExamPapersView>()},
        {Routes::adminSufficiency, screen<SufficiencyListBinding, SufficiencyListView>()},
        {Routes::adminSufficiencyCourse, screen<SufficiencyCourseBinding, SufficiencyCourseView>()},
        {Routes::vettingCourses, screen<VettingCoursesBinding, VettingCoursesView>()},
        {Routes::adminOutlineImport, screen<OutlineImportBinding, OutlineImportView>()},
        {Routes::outlineProposal, screen<OutlineProposalBinding, OutlineProposalView>()},
        {Routes::adminProgrammeManage, screen<ProgrammeManageBinding, ProgrammeManageView>()},
        {Routes::adminProgrammeSubjects, screen<ProgrammeSubjectsBinding, ProgrammeSubjectsView>()},
        {Routes::adminProgrammes, screen<ProgrammeAdminListBinding, ProgrammeAdminListView>()},
        {Routes::adminProgrammeCreate, screen<ProgrammeCreateBinding, ProgrammeCreateView>()},
        {Routes::adminVerificationQueue, screen<VerificationQueueBinding, VerificationQueueView>()},
        {Routes::adminClassRequests, screen<ClassRequestQueueBinding, ClassRequestQueueView>()},
        {Routes::adminProgrammeRequests, screen<ProgrammeRequestQueueBinding, ProgrammeRequestQueueView>()},
    };
    return screens;
}

std::vector<std::shared_ptr<RouteGuard>> guardsFor(const QString& pattern, ServiceRegistry* switches)
{
    std::vector<std::shared_ptr<RouteGuard>> guards;
    if (!withoutSignInGuard().contains(pattern)) guards.push_back(std::make_shared<AuthGuardMiddleware>());
    if (withChatPolicy().contains(pattern)) guards.push_back(std::make_shared<ChatPolicyMiddleware>());
    const auto gate = gates().constFind(pattern);
    if (gate != gates().constEnd()) {
        auto isOn = gate->isOn;
        guards.push_back(std::make_shared<FeatureGateMiddleware>([isOn, switches] { return isOn(switches); },
                                                                 gate->fallback, gate->message));
    }
    return guards;
}

} // namespace

std::vector<RouteEntry> AppPages::routes(ServiceRegistry* switches)
{
    std::vector<RouteEntry> entries;
    entries.reserve(size_t(Routes::patterns().size()));
    for (const QString& pattern : Routes::patterns()) {
        RouteEntry entry;
        entry.pattern = pattern;
        entry.guards = guardsFor(pattern, switches);
        const auto built = builtScreens().constFind(pattern);
        if (built != builtScreens().constEnd()) {
            entry.binding = built->binding();
            entry.view = built->view;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

RouteEntry AppPages::unknownLink()
{
    RouteEntry entry;
    entry.pattern = Routes::unknownLink;
    entry.binding = std::make_shared<UnknownLinkBinding>();
    entry.view = [](const RouteContext& route) -> QWidget* { return new UnknownLinkView(route); };
    return entry;
}

std::shared_ptr<const RouteTable> AppPages::table()
{
    return std::make_shared<const RouteTable>(routes(), unknownLink());
}

std::vector<AppPages::GuardKind> AppPages::guardKinds(const RouteEntry& entry)
{
    std::vector<GuardKind> kinds;
    for (const auto& guard : entry.guards) {
        if (dynamic_cast<const AuthGuardMiddleware*>(guard.get()))
            kinds.push_back(GuardKind::signIn);
        else if (dynamic_cast<const ChatPolicyMiddleware*>(guard.get()))
            kinds.push_back(GuardKind::chatPolicy);
        else if (dynamic_cast<const FeatureGateMiddleware*>(guard.get()))
            kinds.push_back(GuardKind::featureGate);
    }
    return kinds;
}

} // namespace qm
