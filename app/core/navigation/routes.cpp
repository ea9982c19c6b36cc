#include "app/core/navigation/routes.h"

#include <QStringView>
#include <QUrl>

namespace qm {

namespace {

// The pattern with its ":name" segments replaced, in order, by `values` (written unchanged).
QString routesFill(const QString& pattern, std::initializer_list<QString> values)
{
    const QStringList segments = pattern.split(QLatin1Char('/'));
    auto value = values.begin();
    QString path;
    path.reserve(pattern.size() + 32);
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0) path += QLatin1Char('/');
        const QString& segment = segments.at(i);
        if (segment.startsWith(QLatin1Char(':')) && value != values.end()) {
            path += *value;
            ++value;
        } else {
            path += segment;
        }
    }
    Q_ASSERT(value == values.end());
    return path;
}

QString routesQuery(const QString& name, const QString& value)
{
    return QLatin1Char('?') + name + QLatin1Char('=') + value;
}

QString routesQuery(const QString& name, const std::optional<QString>& value)
{
    return value ? routesQuery(name, *value) : QString();
}

} // namespace

const QStringList& Routes::patterns()
{
    static const QStringList all{splash,
                                 lock,
                                 account,
                                 accountAppLockPin,
                                 accountProfile,
                                 accountProfileBuild,
                                 accountProfilePicture,
                                 adminAvatarPictures,
                                 adminFeaturesAvatars,
                                 adminFeaturesVasker,
                                 accountName,
                                 settingsPrivacy,
                                 wallet,
                                 studyPlanCreate,
                                 studyPlanDashboard,
                                 studyItemDetail,
                                 studyItemGate,
                                 studyPlanCohort,
                                 providerClasses,
                                 providerClassStudents,
                                 enrolments,
                                 login,
                                 review,
                                 reviewSession,
                                 register_,
                                 verifyEmailNudge,
                                 verifyEmail,
                                 verifyEmailCode,
                                 forgotPassword,
                                 resetPassword,
                                 home,
                                 mySpace,
                                 courseDetail,
                                 moduleDetail,
                                 subtopicDetail,
                                 resourceList,
                                 resourceDetail,
                                 materialViewer,
                                 questionDetail,
                                 questionBrowse,
                                 questionCompose,
                                 questionCoverage,
                                 questionBankList,
                                 tests,
                                 disputes,
                                 disputeThread,
                                 classDisputes,
                                 tutorDisputes,
                                 tutorDisputeEdit,
                                 noticeDetail,
                                 spaceNotices,
                                 myAdminAlert,
                                 adminInbox,
                                 adminInboxNewNotice,
                                 adminInboxEditNotice,
                                 adminInboxNotice,
                                 adminInboxAlert,
                                 adminInboxThread,
                                 quillmereMessages,
                                 classScoreChanges,
                                 adminKeyChanges,
                                 chat,
                                 chatModeration,
                                 chatStorage,
                                 chatSearch,
                                 chatConversation,
                                 chatPolicy,
                                 notifications,
                                 testCreate,
                                 chooseTestQuestions,
                                 testDetail,
                                 testTake,
                                 testResult,
                                 analytics,
                                 analyticsCoverage,
                                 classTestResults,
                                 studentPaper,
                                 questionChoices,
                                 homeFeed,
                                 vettingCourses,
                                 manage,
                                 groups,
                                 groupsArchived,
                                 myClass,
                                 flash,
                                 flashPick,
                                 flashTaught,
                                 topicTestReview,
                                 flashTopics,
                                 flashCustom,
                                 timetable,
                                 timetableEvent,
                                 classMembers,
                                 classCourses,
                                 classArchivedCourses,
                                 classOutline,
                                 groupCreate,
                                 groupDetail,
                                 groupMembers,
                                 groupSettings,
                                 groupInvites,
                                 groupLeaderboard,
                                 groupElection,
                                 groupRecall,
                                 electionBallot,
                                 groupJoin,
                                 subscriptions,
                                 programmes,
                                 disciplineChildren,
                                 disciplineProgrammes,
                                 programmeClasses,
                                 classJoin,
                                 programmesMine,
                                 classSubjects,
                                 classInvites,
                                 classEntitlements,
                                 classCandidates,
                                 classRequests,
                                 institutions,
                                 institutionDetail,
                                 institutionClassTutors,
                                 browseInstitutions,
                                 browseNode,
                                 browseProgramme,
                                 adminGenerationInsights,
                                 adminGenerationInsightsMaterials,
                                 adminGenerationInsightsSessions,
                                 adminPromotionQueue,
                                 questionFixes,
                                 questionFixEdit,
                                 adminExplanations,
                                 adminOutlineSubmissions,
                                 libraryOutline,
                                 adminOutlineImport,
                                 groupOutlines,
                                 outlineProposal,
                                 adminOutlineUncited,
                                 adminPeople,
                                 adminFeatures,
                                 adminChatPolicy,
                                 smeQueue,
                                 adminCurationQueue,
                                 adminUserRoles,
                                 adminVettingQueue,
                                 adminQuestionRemovals,
                                 adminDifficulty,
                                 adminAppUsage,
                                 adminExpertInterest,
                                 adminExpertInterestDetail,
                                 adminSufficiency,
                                 adminSufficiencyCourse,
                                 adminGenerationApprovals,
                                 adminProgrammes,
                                 adminProgrammeCreate,
                                 adminProgrammeManage,
                                 adminLibrary,
                                 adminLibraryCurators,
                                 adminLibraryTutors,
                                 adminTutorGaps,
                                 adminTutors,
                                 adminTutorActivity,
                                 tutoring,
                                 smeLibrary,
                                 library,
                                 adminSmeRequests,
                                 adminDisciplines,
                                 adminVerificationQueue,
                                 adminProgrammeRequests,
                                 adminClassRequests,
                                 adminDisciplineDetail,
                                 adminProgrammeSubjects,
                                 adminExamFormat,
                                 examPapers,
                                 adminCurationEditor};
    return all;
}

QString Routes::viaGroup(const std::optional<QString>& groupSpaceId)
{
    return routesQuery(QStringLiteral("groupSpaceId"), groupSpaceId);
}

QString Routes::testDetailPath(const QString& testId) { return routesFill(testDetail, {testId}); }

QString Routes::testTakePath(const QString& testId, const QString& attemptId)
{
    return routesFill(testTake, {testId, attemptId});
}

QString Routes::flashTakePath(const QString& testId, const QString& attemptId)
{
    return testTakePath(testId, attemptId) + QStringLiteral("?flash=1");
}

QString Routes::testResultPath(const QString& testId, const QString& attemptId)
{
    return routesFill(testResult, {testId, attemptId});
}

QString Routes::flashPickPath(const QString& spaceId, const QString& courseId)
{
    return routesFill(flashPick, {spaceId, courseId});
}

QString Routes::flashTopicsPath(const QString& spaceId, const QString& courseId)
{
    return routesFill(flashTopics, {spaceId, courseId});
}

QString Routes::flashCustomPath(const QString& spaceId, const QString& courseId)
{
    return routesFill(flashCustom, {spaceId, courseId});
}

QString Routes::flashTaughtPath(const QString& spaceId) { return routesFill(flashTaught, {spaceId}); }

QString Routes::topicTestReviewPath(const QString& spaceId, const QString& topicTestId)
{
    return routesFill(topicTestReview, {spaceId, topicTestId});
}

QString Routes::studyItemGatePath(const QString& planId, const QString& itemId)
{
    return routesFill(studyItemGate, {planId, itemId});
}

QString Routes::courseDetailPath(const QString& courseId, const std::optional<QString>& groupSpaceId)
{
    return routesFill(courseDetail, {courseId}) + viaGroup(groupSpaceId);
}

QString Routes::moduleDetailPath(const QString& courseId, const QString& moduleId,
                                 const std::optional<QString>& groupSpaceId)
{
    return routesFill(moduleDetail, {courseId, moduleId}) + viaGroup(groupSpaceId);
}

QString Routes::subtopicDetailPath(const QString& courseId, const QString& moduleId,
                                   const QString& subtopicId, const std::optional<QString>& groupSpaceId)
{
    return routesFill(subtopicDetail, {courseId, moduleId, subtopicId}) + viaGroup(groupSpaceId);
}

QString Routes::resourceListPath(const QString& nodeType, const QString& nodeId)
{
    return routesFill(resourceList, {nodeType, nodeId});
}

QString Routes::resourceDetailPath(const QString& resourceId)
{
    return routesFill(resourceDetail, {resourceId});
}

QString Routes::materialViewerPath(const QString& resourceId)
{
    return routesFill(materialViewer, {resourceId});
}

QString Routes::questionBankListPath(const QString& resourceId)
{
    return routesFill(questionBankList, {resourceId});
}

QString Routes::questionDetailPath(const QString& questionId, const std::optional<QString>& spaceId)
{
    return routesFill(questionDetail, {questionId}) + routesQuery(QStringLiteral("spaceId"), spaceId);
}

QString Routes::questionBrowsePath(const QString& spaceId, const QString& courseId)
{
    return routesFill(questionBrowse, {spaceId, courseId});
}

QString Routes::questionComposePath(const QString& spaceId, const QString& courseId)
{
    return routesFill(questionCompose, {spaceId, courseId});
}

QString Routes::questionCoveragePath(const QString& spaceId, const QString& courseId)
{
    return routesFill(questionCoverage, {spaceId, courseId});
}

QString Routes::questionFixEditPath(const QString& fixId) { return routesFill(questionFixEdit, {fixId}); }

QString Routes::classDisputesPath(const QString& spaceId) { return routesFill(classDisputes, {spaceId}); }

QString Routes::disputeThreadPath(const QString& disputeId) { return routesFill(disputeThread, {disputeId}); }

QString Routes::tutorDisputeEditPath(const QString& disputeId)
{
    return routesFill(tutorDisputeEdit, {disputeId});
}

QString Routes::smeQueueForQuestion(const QString& questionId)
{
    return smeQueue + routesQuery(QStringLiteral("questionId"), questionId);
}

QString Routes::studentPaperPath(const QString& testId, const QString& attemptId)
{
    return routesFill(studentPaper, {testId, attemptId});
}

QString Routes::questionChoicesPath(const QString& testId, const QString& questionId)
{
    return routesFill(questionChoices, {testId, questionId});
}

QString Routes::noticePath(const QString& noticeId) { return routesFill(noticeDetail, {noticeId}); }

QString Routes::spaceNoticesPath(const QString& spaceId) { return routesFill(spaceNotices, {spaceId}); }

QString Routes::myAdminAlertPath(const QString& alertId) { return routesFill(myAdminAlert, {alertId}); }

QString Routes::adminInboxNoticePath(const QString& noticeId)
{
    return routesFill(adminInboxNotice, {noticeId});
}

QString Routes::adminInboxEditNoticePath(const QString& noticeId)
{
    return routesFill(adminInboxEditNotice, {noticeId});
}

QString Routes::adminInboxAlertPath(const QString& alertId) { return routesFill(adminInboxAlert, {alertId}); }

QString Routes::adminInboxThreadPath(const QString& threadId)
{
    return routesFill(adminInboxThread, {threadId});
}

QString Routes::chatConversationPath(const QString& channelId)
{
    return routesFill(chatConversation, {channelId});
}

QString Routes::groupsListForClassPath(const QString& classId)
{
    return groups + routesQuery(QStringLiteral("classId"), classId);
}

QString Routes::myClassPath(const QString& classId) { return routesFill(myClass, {classId}); }

QString Routes::classMembersPath(const QString& spaceId) { return routesFill(classMembers, {spaceId}); }

QString Routes::classCoursesPath(const QString& spaceId) { return routesFill(classCourses, {spaceId}); }

QString Routes::classArchivedCoursesPath(const QString& spaceId)
{
    return routesFill(classArchivedCourses, {spaceId});
}

QString Routes::classOutlinePath(const QString& spaceId, const QString& courseId)
{
    return routesFill(classOutline, {spaceId, courseId});
}

QString Routes::classJoinPath(const QString& spaceId) { return routesFill(classJoin, {spaceId}); }

QString Routes::classJoinViaInvitePath(const QString& spaceId, const QString& inviteToken)
{
    // The token is percent-encoded: whatever it holds stays one query value.
    return routesFill(classJoin, {spaceId}) +
           routesQuery(QStringLiteral("inviteToken"),
                                      QString::fromLatin1(QUrl::toPercentEncoding(inviteToken)));
}

QString Routes::classSubjectRequirementsPath(const QString& spaceId)
{
    return routesFill(classSubjects, {spaceId});
}

QString Routes::classInvitesPath(const QString& spaceId) { return routesFill(classInvites, {spaceId}); }

QString Routes::classEntitlementsPath(const QString& spaceId)
{
    return routesFill(classEntitlements, {spaceId});
}

QString Routes::classCandidatesPath(const QString& spaceId) { return routesFill(classCandidates, {spaceId}); }

QString Routes::classRequestsPath(const QString& spaceId) { return routesFill(classRequests, {spaceId}); }

QString Routes::groupDetailPath(const QString& groupId) { return routesFill(groupDetail, {groupId}); }

QString Routes::groupMembersPath(const QString& groupId) { return routesFill(groupMembers, {groupId}); }

QString Routes::groupSettingsPath(const QString& groupId) { return routesFill(groupSettings, {groupId}); }

QString Routes::groupInvitesPath(const QString& groupId) { return routesFill(groupInvites, {groupId}); }

QString Routes::groupLeaderboardPath(const QString& groupId)
{
    return routesFill(groupLeaderboard, {groupId});
}

QString Routes::groupElectionPath(const QString& groupId) { return routesFill(groupElection, {groupId}); }

QString Routes::groupRecallPath(const QString& groupId) { return routesFill(groupRecall, {groupId}); }

QString Routes::electionBallotPath(const QString& electionId)
{
    return routesFill(electionBallot, {electionId});
}

QString Routes::groupJoinPath(const QString& token)
{
    // The token is percent-encoded once: whatever it holds stays one path segment.
    return routesFill(groupJoin, {QString::fromLatin1(QUrl::toPercentEncoding(token))});
}

QString Routes::groupOutlinesPath(const QString& spaceId, const QString& courseId)
{
    return routesFill(groupOutlines, {spaceId, courseId});
}

QString Routes::outlineProposalPath(const QString& submissionId)
{
    return routesFill(outlineProposal, {submissionId});
}

QString Routes::disciplineChildrenPath(const QString& disciplineId)
{
    return routesFill(disciplineChildren, {disciplineId});
}

QString Routes::disciplineProgrammesPath(const QString& disciplineId)
{
    return routesFill(disciplineProgrammes, {disciplineId});
}

QString Routes::programmeClassesPath(const QString& programmeId)
{
    return routesFill(programmeClasses, {programmeId});
}

QString Routes::institutionDetailPath(const QString& institutionId)
{
    return routesFill(institutionDetail, {institutionId});
}

QString Routes::institutionClassTutorsPath(const QString& classId)
{
    return routesFill(institutionClassTutors, {classId});
}

QString Routes::browseNodePath(const QString& nodeType, const QString& nodeId,
                               const std::optional<QString>& institutionId)
{
    return routesFill(browseNode, {nodeType, nodeId}) +
           routesQuery(QStringLiteral("institutionId"), institutionId);
}

QString Routes::browseProgrammePath(const QString& nodeType, const QString& nodeId,
                                    const QString& programmeId, const std::optional<QString>& institutionId)
{
    return routesFill(browseProgramme, {nodeType, nodeId, programmeId}) +
           routesQuery(QStringLiteral("institutionId"), institutionId);
}

QString Routes::examPapersPath(const QString& courseId) { return routesFill(examPapers, {courseId}); }

QString Routes::adminUserRolesPath(const QString& userId) { return routesFill(adminUserRoles, {userId}); }

QString Routes::adminTutorActivityPath(const QString& userId)
{
    return routesFill(adminTutorActivity, {userId});
}

QString Routes::adminProgrammeManagePath(const QString& programmeId)
{
    return routesFill(adminProgrammeManage, {programmeId});
}

QString Routes::adminProgrammeSubjectsPath(const QString& programmeId)
{
    return routesFill(adminProgrammeSubjects, {programmeId});
}

QString Routes::adminProgrammeStageSubjectsPath(const QString& programmeId, const QString& stageId)
{
    return routesFill(adminProgrammeSubjects, {programmeId}) +
           routesQuery(QStringLiteral("stageId"), stageId);
}

QString Routes::adminExamFormatPath(const QString& programmeId, const QString& courseId)
{
    return routesFill(adminExamFormat, {programmeId, courseId});
}

QString Routes::adminCurationEditorPath(const QString& curationId)
{
    return routesFill(adminCurationEditor, {curationId});
}

QString Routes::adminDisciplineDetailPath(const QString& disciplineId)
{
    return routesFill(adminDisciplineDetail, {disciplineId});
}

QString Routes::adminLibraryCuratorsPath(const QString& librarySpaceId)
{
    return routesFill(adminLibraryCurators, {librarySpaceId});
}

QString Routes::libraryOutlinePath(const QString& courseId) { return routesFill(libraryOutline, {courseId}); }

QString Routes::adminOutlineSubmissionsPath(const QString& courseId)
{
    return routesFill(adminOutlineSubmissions, {courseId});
}

QString Routes::adminOutlineUncitedPath(const QString& courseId)
{
    return routesFill(adminOutlineUncited, {courseId});
}

QString Routes::adminExplanationsPath(const QString& courseId)
{
    return routesFill(adminExplanations, {courseId});
}

QString Routes::adminPromotionQueuePath(const QString& courseId)
{
    return routesFill(adminPromotionQueue, {courseId});
}

QString Routes::adminLibraryTutorsPath(const QString& courseId)
{
    return routesFill(adminLibraryTutors, {courseId});
}

QString Routes::outlineImportPath(const QString& submissionId)
{
    return routesFill(adminOutlineImport, {submissionId});
}

QString Routes::adminSufficiencyCoursePath(const QString& courseId)
{
    return routesFill(adminSufficiencyCourse, {courseId});
}

QString Routes::adminExpertInterestDetailPath(const QString& interestId)
{
    return routesFill(adminExpertInterestDetail, {interestId});
}

bool Routes::isSignedOutRoute(const QString& path)
{
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    const QString bare = query < 0 ? path : path.left(query);
    return bare == login || bare == review || bare.startsWith(review + QLatin1Char('/'));
}

} // namespace qm
