#pragma once
// Routes: how the application's paths are spelled. One constant per route pattern of the route
// table (in table order) and one for "/unknown-link"; a builder for every parameterised path the
// application opens; and isSignedOutRoute. Qt Core only: services may include it, it never
// includes the route table, guards or views.
//
//   nav.toNamed(qm::Routes::testDetailPath(testId));              // "/home/test/<testId>"
//   nav.toNamed(qm::Routes::courseDetailPath(courseId, groupId)); // "...?groupSpaceId=<groupId>"
//   nav.offAllNamed(qm::Routes::homeFeed);                        // a route without parameters
//
// Builders write each ":name" segment of the pattern as the value given, in pattern order,
// unchanged: values are not percent-encoded or trimmed, so an empty value or one holding "/"
// makes a path that no route matches (it opens the unknown-link page). An optional query value
// adds "?name=value" only when it is given (an empty text is a value); the builders with a fixed
// query parameter always add it. No builder adds more than one query parameter.
#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

class Routes
{
public:
    // --- Path patterns, in the order of the route table ---
    static inline const QString splash = QStringLiteral("/splash");
    static inline const QString lock = QStringLiteral("/lock");
    static inline const QString account = QStringLiteral("/home/account");
    static inline const QString accountAppLockPin = QStringLiteral("/home/account/app-lock-pin");
    static inline const QString accountProfile = QStringLiteral("/home/account/profile");
    static inline const QString accountProfileBuild = QStringLiteral("/home/account/profile/build");
    static inline const QString accountProfilePicture = QStringLiteral("/home/account/profile/picture");
    static inline const QString adminAvatarPictures = QStringLiteral("/home/admin/avatar-pictures");
    static inline const QString adminFeaturesAvatars = QStringLiteral("/home/admin/features/avatars");
    static inline const QString adminFeaturesVasker = QStringLiteral("/home/admin/features/vasker");
    static inline const QString accountName = QStringLiteral("/home/account/name");
    static inline const QString settingsPrivacy = QStringLiteral("/home/settings/privacy");
    static inline const QString wallet = QStringLiteral("/home/wallet");
    static inline const QString studyPlanCreate = QStringLiteral("/home/study-plan/create");
    static inline const QString studyPlanDashboard = QStringLiteral("/home/study-plan/:planId");
    static inline const QString studyItemDetail = QStringLiteral("/home/study-plan/:planId/topic/:itemId");
    static inline const QString studyItemGate = QStringLiteral("/home/study-plan/:planId/topic/:itemId/gate");
    static inline const QString studyPlanCohort = QStringLiteral("/home/study-plan/:planId/cohort");
    static inline const QString providerClasses = QStringLiteral("/home/provider/classes");
    static inline const QString providerClassStudents =
        QStringLiteral("/home/provider/class/:classId/students");
    static inline const QString enrolments = QStringLiteral("/home/enrolments");
    static inline const QString login = QStringLiteral("/login");
    static inline const QString review = QStringLiteral("/review");
    static inline const QString reviewSession = QStringLiteral("/review/session");
    static inline const QString register_ = QStringLiteral("/register");
    static inline const QString verifyEmailNudge = QStringLiteral("/verify-email/nudge");
    static inline const QString verifyEmail = QStringLiteral("/verify-email");
    static inline const QString verifyEmailCode = QStringLiteral("/verify-email/code");
    static inline const QString forgotPassword = QStringLiteral("/forgot-password");
    static inline const QString resetPassword = QStringLiteral("/reset-password");
    static inline const QString home = QStringLiteral("/home");
    static inline const QString mySpace = QStringLiteral("/home/my-space");
    static inline const QString courseDetail = QStringLiteral("/home/my-space/course/:courseId");
    static inline const QString moduleDetail =
        QStringLiteral("/home/my-space/course/:courseId/module/:moduleId");
    static inline const QString subtopicDetail =
        QStringLiteral("/home/my-space/course/:courseId/module/:moduleId/subtopic/:subtopicId");
    static inline const QString resourceList = QStringLiteral("/home/resources/:nodeType/:nodeId");
    static inline const QString resourceDetail = QStringLiteral("/home/resource/:resourceId");
    static inline const QString materialViewer = QStringLiteral("/home/resource/:resourceId/read");
    static inline const QString questionDetail = QStringLiteral("/home/questions/:questionId");
    static inline const QString questionBrowse =
        QStringLiteral("/home/space/:spaceId/course/:courseId/questions");
    static inline const QString questionCompose =
        QStringLiteral("/home/space/:spaceId/course/:courseId/questions/new");
    static inline const QString questionCoverage =
        QStringLiteral("/home/space/:spaceId/course/:courseId/questions/coverage");
    static inline const QString questionBankList = QStringLiteral("/home/resource/:resourceId/questions");
    static inline const QString tests = QStringLiteral("/home/tests");
    static inline const QString disputes = QStringLiteral("/home/disputes");
    static inline const QString disputeThread = QStringLiteral("/home/disputes/:disputeId/messages");
    static inline const QString classDisputes = QStringLiteral("/home/space/:spaceId/disputes");
    static inline const QString tutorDisputes = QStringLiteral("/home/tutor/disputes");
    static inline const QString tutorDisputeEdit = QStringLiteral("/home/tutor/disputes/:disputeId/edit");
    static inline const QString noticeDetail = QStringLiteral("/home/notices/:noticeId");
    static inline const QString spaceNotices = QStringLiteral("/home/space/:spaceId/notices");
    static inline const QString myAdminAlert = QStringLiteral("/home/my-alerts/:alertId");
    static inline const QString adminInbox = QStringLiteral("/home/admin-inbox");
    static inline const QString adminInboxNewNotice = QStringLiteral("/home/admin-inbox/new-notice");
    static inline const QString adminInboxEditNotice =
        QStringLiteral("/home/admin-inbox/notice/:noticeId/edit");
    static inline const QString adminInboxNotice = QStringLiteral("/home/admin-inbox/notice/:noticeId");
    static inline const QString adminInboxAlert = QStringLiteral("/home/admin-inbox/alert/:alertId");
    static inline const QString adminInboxThread = QStringLiteral("/home/admin-inbox/thread/:threadId");
    static inline const QString quillmereMessages = QStringLiteral("/home/quillmere-messages");
    static inline const QString classScoreChanges = QStringLiteral("/home/space/:spaceId/score-changes");
    static inline const QString adminKeyChanges = QStringLiteral("/home/admin/key-changes");
    static inline const QString chat = QStringLiteral("/home/chat");
    static inline const QString chatModeration = QStringLiteral("/home/chat/moderation");
    static inline const QString chatStorage = QStringLiteral("/home/chat/storage");
    static inline const QString chatSearch = QStringLiteral("/home/chat/search");
    static inline const QString chatConversation = QStringLiteral("/home/chat/c/:channelId");
    static inline const QString chatPolicy = QStringLiteral("/home/chat/policy");
    static inline const QString notifications = QStringLiteral("/home/notifications");
    static inline const QString testCreate = QStringLiteral("/home/test/create");
    static inline const QString chooseTestQuestions = QStringLiteral("/home/choose-test-questions");
    static inline const QString testDetail = QStringLiteral("/home/test/:testId");
    static inline const QString testTake = QStringLiteral("/home/test/:testId/attempt/:attemptId");
    static inline const QString testResult = QStringLiteral("/home/test/:testId/attempt/:attemptId/result");
    static inline const QString analytics = QStringLiteral("/home/analytics");
    static inline const QString analyticsCoverage = QStringLiteral("/home/analytics/coverage");
    static inline const QString classTestResults = QStringLiteral("/home/analytics/class-test/:testId");
    static inline const QString studentPaper =
        QStringLiteral("/home/analytics/class-test/:testId/paper/:attemptId");
    static inline const QString questionChoices =
        QStringLiteral("/home/analytics/class-test/:testId/question/:questionId");
    static inline const QString homeFeed = QStringLiteral("/home/feed");
    static inline const QString vettingCourses = QStringLiteral("/home/vetting-courses");
    static inline const QString manage = QStringLiteral("/home/manage");
    static inline const QString groups = QStringLiteral("/home/groups");
    static inline const QString groupsArchived = QStringLiteral("/home/groups/archived");
    static inline const QString myClass = QStringLiteral("/home/my-class/:classId");
    static inline const QString flash = QStringLiteral("/home/flash");
    static inline const QString flashPick = QStringLiteral("/home/flash/:spaceId/:courseId/pick");
    static inline const QString flashTaught = QStringLiteral("/home/flash/taught/:spaceId");
    static inline const QString topicTestReview =
        QStringLiteral("/home/flash/taught/:spaceId/topic-tests/:topicTestId/review");
    static inline const QString flashTopics = QStringLiteral("/home/flash/:spaceId/:courseId/topics");
    static inline const QString flashCustom = QStringLiteral("/home/flash/:spaceId/:courseId/custom");
    static inline const QString timetable = QStringLiteral("/home/timetable");
    static inline const QString timetableEvent = QStringLiteral("/home/timetable/event");
    static inline const QString classMembers = QStringLiteral("/home/class/:spaceId/members");
    static inline const QString classCourses = QStringLiteral("/home/class/:spaceId/courses");
    static inline const QString classArchivedCourses =
        QStringLiteral("/home/class/:spaceId/courses/archived");
    static inline const QString classOutline =
        QStringLiteral("/home/class/:spaceId/courses/:courseId/outline");
    static inline const QString groupCreate = QStringLiteral("/home/group/create");
    static inline const QString groupDetail = QStringLiteral("/home/group/:groupId");
    static inline const QString groupMembers = QStringLiteral("/home/group/:groupId/members");
    static inline const QString groupSettings = QStringLiteral("/home/group/:groupId/settings");
    static inline const QString groupInvites = QStringLiteral("/home/group/:groupId/invites");
    static inline const QString groupLeaderboard = QStringLiteral("/home/group/:groupId/leaderboard");
    static inline const QString groupElection = QStringLiteral("/home/group/:groupId/election");
    static inline const QString groupRecall = QStringLiteral("/home/group/:groupId/recall");
    static inline const QString electionBallot = QStringLiteral("/home/election/:electionId");
    static inline const QString groupJoin = QStringLiteral("/invite/:token");
    static inline const QString subscriptions = QStringLiteral("/home/subscriptions");
    static inline const QString programmes = QStringLiteral("/home/programmes");
    static inline const QString disciplineChildren = QStringLiteral("/home/discipline/:disciplineId");
    static inline const QString disciplineProgrammes =
        QStringLiteral("/home/discipline/:disciplineId/programmes");
    static inline const QString programmeClasses = QStringLiteral("/home/programme/:programmeId");
    static inline const QString classJoin = QStringLiteral("/home/class/:spaceId/join");
    static inline const QString programmesMine = QStringLiteral("/home/programmes/mine");
    static inline const QString classSubjects = QStringLiteral("/home/class/:spaceId/subjects");
    static inline const QString classInvites = QStringLiteral("/home/class/:spaceId/invites");
    static inline const QString classEntitlements = QStringLiteral("/home/class/:spaceId/entitlements");
    static inline const QString classCandidates = QStringLiteral("/home/class/:spaceId/candidates");
    static inline const QString classRequests = QStringLiteral("/home/class/:spaceId/requests");
    static inline const QString institutions = QStringLiteral("/home/institutions");
    static inline const QString institutionDetail = QStringLiteral("/home/institution/:institutionId");
    static inline const QString institutionClassTutors =
        QStringLiteral("/home/institution-class/:classId/tutors");
    static inline const QString browseInstitutions = QStringLiteral("/home/browse/institutions");
    static inline const QString browseNode = QStringLiteral("/home/browse/node/:nodeType/:nodeId");
    static inline const QString browseProgramme =
        QStringLiteral("/home/browse/node/:nodeType/:nodeId/programme/:programmeId");
    static inline const QString adminGenerationInsights = QStringLiteral("/home/admin/generation-insights");
    static inline const QString adminGenerationInsightsMaterials =
        QStringLiteral("/home/admin/generation-insights/materials");
    static inline const QString adminGenerationInsightsSessions =
        QStringLiteral("/home/admin/generation-insights/sessions");
    static inline const QString adminPromotionQueue =
        QStringLiteral("/home/admin/library-course/:courseId/promotions");
    static inline const QString questionFixes = QStringLiteral("/home/question-fixes");
    static inline const QString questionFixEdit = QStringLiteral("/home/question-fixes/:fixId/edit");
    static inline const QString adminExplanations =
        QStringLiteral("/home/admin/library-course/:courseId/explanations");
    static inline const QString adminOutlineSubmissions =
        QStringLiteral("/home/admin/library-course/:courseId/outlines");
    static inline const QString libraryOutline =
        QStringLiteral("/home/admin/library-course/:courseId/outline");
    static inline const QString adminOutlineImport =
        QStringLiteral("/home/admin/outline-import/:submissionId");
    static inline const QString groupOutlines =
        QStringLiteral("/home/group-outline/:spaceId/course/:courseId");
    static inline const QString outlineProposal = QStringLiteral("/home/outline/:submissionId");
    static inline const QString adminOutlineUncited =
        QStringLiteral("/home/admin/library-course/:courseId/unused");
    static inline const QString adminPeople = QStringLiteral("/home/admin/people");
    static inline const QString adminFeatures = QStringLiteral("/home/admin/features");
    static inline const QString adminChatPolicy = QStringLiteral("/home/admin/chat-policy");
    static inline const QString smeQueue = QStringLiteral("/home/sme/queue");
    static inline const QString adminCurationQueue = QStringLiteral("/home/admin/curation-queue");
    static inline const QString adminUserRoles = QStringLiteral("/home/admin/users/:userId/roles");
    static inline const QString adminVettingQueue = QStringLiteral("/home/admin/vetting-queue");
    static inline const QString adminQuestionRemovals = QStringLiteral("/home/admin/question-removals");
    static inline const QString adminDifficulty = QStringLiteral("/home/admin/difficulty");
    static inline const QString adminAppUsage = QStringLiteral("/home/admin/app-usage");
    static inline const QString adminExpertInterest = QStringLiteral("/home/admin/expert-interest");
    static inline const QString adminExpertInterestDetail =
        QStringLiteral("/home/admin/expert-interest/:interestId");
    static inline const QString adminSufficiency = QStringLiteral("/home/admin/sufficiency");
    static inline const QString adminSufficiencyCourse = QStringLiteral("/home/admin/sufficiency/:courseId");
    static inline const QString adminGenerationApprovals = QStringLiteral("/home/admin/generation-approvals");
    static inline const QString adminProgrammes = QStringLiteral("/home/admin/programmes");
    static inline const QString adminProgrammeCreate = QStringLiteral("/home/admin/programme/create");
    static inline const QString adminProgrammeManage = QStringLiteral("/home/admin/programme/:programmeId");
    static inline const QString adminLibrary = QStringLiteral("/home/admin/library");
    static inline const QString adminLibraryCurators =
        QStringLiteral("/home/admin/library-space/:librarySpaceId/curators");
    static inline const QString adminLibraryTutors =
        QStringLiteral("/home/admin/library-course/:courseId/tutors");
    static inline const QString adminTutorGaps = QStringLiteral("/home/admin/tutor-gaps");
    static inline const QString adminTutors = QStringLiteral("/home/admin/tutors");
    static inline const QString adminTutorActivity = QStringLiteral("/home/admin/tutors/:userId/activity");
    static inline const QString tutoring = QStringLiteral("/home/tutoring");
    static inline const QString smeLibrary = QStringLiteral("/home/sme/library");
    static inline const QString library = QStringLiteral("/home/library");
    static inline const QString adminSmeRequests = QStringLiteral("/home/admin/sme-requests");
    static inline const QString adminDisciplines = QStringLiteral("/home/admin/disciplines");
    static inline const QString adminVerificationQueue = QStringLiteral("/home/admin/verification-queue");
    static inline const QString adminProgrammeRequests = QStringLiteral("/home/admin/programme-requests");
    static inline const QString adminClassRequests = QStringLiteral("/home/admin/class-requests");
    static inline const QString adminDisciplineDetail =
        QStringLiteral("/home/admin/discipline/:disciplineId");
    static inline const QString adminProgrammeSubjects =
        QStringLiteral("/home/admin/programme/:programmeId/subjects");
    static inline const QString adminExamFormat =
        QStringLiteral("/home/admin/programme/:programmeId/format/:courseId");
    static inline const QString examPapers = QStringLiteral("/home/course/:courseId/exam-papers");
    static inline const QString adminCurationEditor = QStringLiteral("/home/admin/curation/:curationId");

    // The page for links that cannot be opened (also what any unmatched path opens).
    static inline const QString unknownLink = QStringLiteral("/unknown-link");

    // Every route pattern above, in table order (without unknownLink).
    static const QStringList& patterns();

    // --- Path builders ---
    static QString testDetailPath(const QString& testId);
    static QString testTakePath(const QString& testId, const QString& attemptId);
    static QString flashTakePath(const QString& testId, const QString& attemptId);
    static QString testResultPath(const QString& testId, const QString& attemptId);
    static QString flashPickPath(const QString& spaceId, const QString& courseId);
    static QString flashTopicsPath(const QString& spaceId, const QString& courseId);
    static QString flashCustomPath(const QString& spaceId, const QString& courseId);
    static QString flashTaughtPath(const QString& spaceId);
    static QString topicTestReviewPath(const QString& spaceId, const QString& topicTestId);
    static QString studyItemGatePath(const QString& planId, const QString& itemId);
    static QString courseDetailPath(const QString& courseId,
                                    const std::optional<QString>& groupSpaceId = std::nullopt);
    static QString moduleDetailPath(const QString& courseId, const QString& moduleId,
                                    const std::optional<QString>& groupSpaceId);
    static QString subtopicDetailPath(const QString& courseId, const QString& moduleId,
                                      const QString& subtopicId, const std::optional<QString>& groupSpaceId);
    static QString resourceListPath(const QString& nodeType, const QString& nodeId);
    static QString resourceDetailPath(const QString& resourceId);
    static QString materialViewerPath(const QString& resourceId);
    static QString questionBankListPath(const QString& resourceId);
    static QString questionDetailPath(const QString& questionId,
                                      const std::optional<QString>& spaceId = std::nullopt);
    static QString questionBrowsePath(const QString& spaceId, const QString& courseId);
    static QString questionComposePath(const QString& spaceId, const QString& courseId);
    static QString questionCoveragePath(const QString& spaceId, const QString& courseId);
    static QString questionFixEditPath(const QString& fixId);
    static QString classDisputesPath(const QString& spaceId);
    static QString disputeThreadPath(const QString& disputeId);
    static QString tutorDisputeEditPath(const QString& disputeId);
    static QString smeQueueForQuestion(const QString& questionId);
    static QString studentPaperPath(const QString& testId, const QString& attemptId);
    static QString questionChoicesPath(const QString& testId, const QString& questionId);
    static QString noticePath(const QString& noticeId);
    static QString spaceNoticesPath(const QString& spaceId);
    static QString myAdminAlertPath(const QString& alertId);
    static QString adminInboxNoticePath(const QString& noticeId);
    static QString adminInboxEditNoticePath(const QString& noticeId);
    static QString adminInboxAlertPath(const QString& alertId);
    static QString adminInboxThreadPath(const QString& threadId);
    static QString chatConversationPath(const QString& channelId);
    static QString groupsListForClassPath(const QString& classId);
    static QString myClassPath(const QString& classId);
    static QString classMembersPath(const QString& spaceId);
    static QString classCoursesPath(const QString& spaceId);
    static QString classArchivedCoursesPath(const QString& spaceId);
    static QString classOutlinePath(const QString& spaceId, const QString& courseId);
    static QString classJoinPath(const QString& spaceId);
    static QString classJoinViaInvitePath(const QString& spaceId, const QString& inviteToken);
    static QString classSubjectRequirementsPath(const QString& spaceId);
    static QString classInvitesPath(const QString& spaceId);
    static QString classEntitlementsPath(const QString& spaceId);
    static QString classCandidatesPath(const QString& spaceId);
    static QString classRequestsPath(const QString& spaceId);
    static QString groupDetailPath(const QString& groupId);
    static QString groupMembersPath(const QString& groupId);
    static QString groupSettingsPath(const QString& groupId);
    static QString groupInvitesPath(const QString& groupId);
    static QString groupLeaderboardPath(const QString& groupId);
    static QString groupElectionPath(const QString& groupId);
    static QString groupRecallPath(const QString& groupId);
    static QString electionBallotPath(const QString& electionId);
    static QString groupJoinPath(const QString& token);
    static QString groupOutlinesPath(const QString& spaceId, const QString& courseId);
    static QString outlineProposalPath(const QString& submissionId);
    static QString disciplineChildrenPath(const QString& disciplineId);
    static QString disciplineProgrammesPath(const QString& disciplineId);
    static QString programmeClassesPath(const QString& programmeId);
    static QString institutionDetailPath(const QString& institutionId);
    static QString institutionClassTutorsPath(const QString& classId);
    static QString browseNodePath(const QString& nodeType, const QString& nodeId,
                                  const std::optional<QString>& institutionId = std::nullopt);
    static QString browseProgrammePath(const QString& nodeType, const QString& nodeId,
                                       const QString& programmeId,
                                       const std::optional<QString>& institutionId);
    static QString examPapersPath(const QString& courseId);
    static QString adminUserRolesPath(const QString& userId);
    static QString adminTutorActivityPath(const QString& userId);
    static QString adminProgrammeManagePath(const QString& programmeId);
    static QString adminProgrammeSubjectsPath(const QString& programmeId);
    static QString adminProgrammeStageSubjectsPath(const QString& programmeId, const QString& stageId);
    static QString adminExamFormatPath(const QString& programmeId, const QString& courseId);
    static QString adminCurationEditorPath(const QString& curationId);
    static QString adminDisciplineDetailPath(const QString& disciplineId);
    static QString adminLibraryCuratorsPath(const QString& librarySpaceId);
    static QString libraryOutlinePath(const QString& courseId);
    static QString adminOutlineSubmissionsPath(const QString& courseId);
    static QString adminOutlineUncitedPath(const QString& courseId);
    static QString adminExplanationsPath(const QString& courseId);
    static QString adminPromotionQueuePath(const QString& courseId);
    static QString adminLibraryTutorsPath(const QString& courseId);
    static QString outlineImportPath(const QString& submissionId);
    static QString adminSufficiencyCoursePath(const QString& courseId);
    static QString adminExpertInterestDetailPath(const QString& interestId);

    // Whether a signed-out device may stay on `path` (a query is ignored): "/login",
    // "/review" and everything under "/review/".
    static bool isSignedOutRoute(const QString& path);

private:
    // The group-space suffix of the my-space builders: none gives "", a value "?groupSpaceId=" + it.
    static QString viaGroup(const std::optional<QString>& groupSpaceId);
};

} // namespace qm
