// Route patterns, path builders and the signed-out routes.
#include "app/core/navigation/routes.h"

#include "platform/state/router.h"

#include "qt_printers.h"

#include <QSet>
#include <gtest/gtest.h>

#include <optional>

namespace {

using qm::Routes;

// A route table over every pattern, in table order, each entry "built".
qm::RouteTable routesTable()
{
    qm::RouteTable table;
    for (const QString& pattern : Routes::patterns())
        table.add(qm::RouteEntry{.pattern = pattern,
                                 .binding = nullptr,
                                 .view = [](const qm::RouteContext&) -> QWidget* { return nullptr; },
                                 .guards = {}});
    return table;
}

struct RoutesBuilt
{
    QString path;
    const char* expected;
    QString pattern; // the route the path opens
};

TEST(RoutesTest, BuildersFillThePatternAndOpenTheirRoute)
{
    const qm::RouteTable table = routesTable();
    const std::vector<RoutesBuilt> cases = {
        {Routes::testDetailPath("t1"), "/home/test/t1", Routes::testDetail},
        {Routes::testTakePath("t1", "a2"), "/home/test/t1/attempt/a2", Routes::testTake},
        {Routes::flashTakePath("t1", "a2"), "/home/test/t1/attempt/a2?flash=1", Routes::testTake},
        {Routes::testResultPath("t1", "a2"), "/home/test/t1/attempt/a2/result", Routes::testResult},
        {Routes::flashPickPath("s", "c"), "/home/flash/s/c/pick", Routes::flashPick},
        {Routes::flashTopicsPath("s", "c"), "/home/flash/s/c/topics", Routes::flashTopics},
        {Routes::flashCustomPath("s", "c"), "/home/flash/s/c/custom", Routes::flashCustom},
        {Routes::flashTaughtPath("s"), "/home/flash/taught/s", Routes::flashTaught},
        {Routes::topicTestReviewPath("s", "tt"), "/home/flash/taught/s/topic-tests/tt/review",
         Routes::topicTestReview},
        {Routes::studyItemGatePath("p", "i"), "/home/study-plan/p/topic/i/gate", Routes::studyItemGate},
        {Routes::courseDetailPath("c"), "/home/my-space/course/c", Routes::courseDetail},
        {Routes::courseDetailPath("c", QStringLiteral("g")), "/home/my-space/course/c?groupSpaceId=g",
                                  Routes::courseDetail},
         {Routes::courseDetailPath("c", QString()),
          "/home/my-space/course/c?groupSpaceId=", Routes::courseDetail},
         {Routes::moduleDetailPath("c", "m", std::nullopt), "/home/my-space/course/c/module/m",
          Routes::moduleDetail},
         {Routes::moduleDetailPath("c", "m", QStringLiteral("g")),
                                   "/home/my-space/course/c/module/m?groupSpaceId=g", Routes::moduleDetail},
          {Routes::subtopicDetailPath("c", "m", "st", std::nullopt),
           "/home/my-space/course/c/module/m/subtopic/st", Routes::subtopicDetail},
          {Routes::subtopicDetailPath("c", "m", "st", QStringLiteral("g")),
                                      "/home/my-space/course/c/module/m/subtopic/st?groupSpaceId=g",
                                      Routes::subtopicDetail},
           {Routes::resourceListPath("TOPIC", "n"), "/home/resources/TOPIC/n", Routes::resourceList},
           {Routes::resourceDetailPath("r"), "/home/resource/r", Routes::resourceDetail},
           {Routes::materialViewerPath("r"), "/home/resource/r/read", Routes::materialViewer},
           {Routes::questionBankListPath("r"), "/home/resource/r/questions", Routes::questionBankList},
           {Routes::questionDetailPath("q"), "/home/questions/q", Routes::questionDetail},
           {Routes::questionDetailPath("q", QStringLiteral("s")), "/home/questions/q?spaceId=s",
                                       Routes::questionDetail},
            {Routes::questionBrowsePath("s", "c"), "/home/space/s/course/c/questions",
             Routes::questionBrowse},
            {Routes::questionComposePath("s", "c"), "/home/space/s/course/c/questions/new",
             Routes::questionCompose},
            {Routes::questionCoveragePath("s", "c"), "/home/space/s/course/c/questions/coverage",
             Routes::questionCoverage},
            {Routes::questionFixEditPath("f"), "/home/question-fixes/f/edit", Routes::questionFixEdit},
            {Routes::classDisputesPath("s"), "/home/space/s/disputes", Routes::classDisputes},
            {Routes::disputeThreadPath("d"), "/home/disputes/d/messages", Routes::disputeThread},
            {Routes::tutorDisputeEditPath("d"), "/home/tutor/disputes/d/edit", Routes::tutorDisputeEdit},
            {Routes::smeQueueForQuestion("q"), "/home/sme/queue?questionId=q", Routes::smeQueue},
            {Routes::studentPaperPath("t", "a"), "/home/analytics/class-test/t/paper/a",
             Routes::studentPaper},
            {Routes::questionChoicesPath("t", "q"), "/home/analytics/class-test/t/question/q",
             Routes::questionChoices},
            {Routes::noticePath("n"), "/home/notices/n", Routes::noticeDetail},
            {Routes::spaceNoticesPath("s"), "/home/space/s/notices", Routes::spaceNotices},
            {Routes::myAdminAlertPath("a"), "/home/my-alerts/a", Routes::myAdminAlert},
            {Routes::adminInboxNoticePath("n"), "/home/admin-inbox/notice/n", Routes::adminInboxNotice},
            {Routes::adminInboxEditNoticePath("n"), "/home/admin-inbox/notice/n/edit",
             Routes::adminInboxEditNotice},
            {Routes::adminInboxAlertPath("a"), "/home/admin-inbox/alert/a", Routes::adminInboxAlert},
            {Routes::adminInboxThreadPath("th"), "/home/admin-inbox/thread/th", Routes::adminInboxThread},
            {Routes::chatConversationPath("ch"), "/home/chat/c/ch", Routes::chatConversation},
            {Routes::groupsListForClassPath("c1"), "/home/groups?classId=c1", Routes::groups},
            {Routes::myClassPath("c"), "/home/my-class/c", Routes::myClass},
            {Routes::classMembersPath("s"), "/home/class/s/members", Routes::classMembers},
            {Routes::classCoursesPath("s"), "/home/class/s/courses", Routes::classCourses},
            {Routes::classArchivedCoursesPath("s"), "/home/class/s/courses/archived",
             Routes::classArchivedCourses},
            {Routes::classOutlinePath("s", "c"), "/home/class/s/courses/c/outline", Routes::classOutline},
            {Routes::classJoinPath("s"), "/home/class/s/join", Routes::classJoin},
            {Routes::classJoinViaInvitePath("s", "tok"), "/home/class/s/join?inviteToken=tok",
             Routes::classJoin},
            {Routes::classJoinViaInvitePath("s", "a b&c=d"), "/home/class/s/join?inviteToken=a%20b%26c%3Dd",
             Routes::classJoin},
            {Routes::classSubjectRequirementsPath("s"), "/home/class/s/subjects", Routes::classSubjects},
            {Routes::classInvitesPath("s"), "/home/class/s/invites", Routes::classInvites},
            {Routes::classEntitlementsPath("s"), "/home/class/s/entitlements", Routes::classEntitlements},
            {Routes::classCandidatesPath("s"), "/home/class/s/candidates", Routes::classCandidates},
            {Routes::classRequestsPath("s"), "/home/class/s/requests", Routes::classRequests},
            {Routes::groupDetailPath("g"), "/home/group/g", Routes::groupDetail},
            {Routes::groupMembersPath("g"), "/home/group/g/members", Routes::groupMembers},
            {Routes::groupSettingsPath("g"), "/home/group/g/settings", Routes::groupSettings},
            {Routes::groupInvitesPath("g"), "/home/group/g/invites", Routes::groupInvites},
            {Routes::groupLeaderboardPath("g"), "/home/group/g/leaderboard", Routes::groupLeaderboard},
            {Routes::groupElectionPath("g"), "/home/group/g/election", Routes::groupElection},
            {Routes::groupRecallPath("g"), "/home/group/g/recall", Routes::groupRecall},
            {Routes::electionBallotPath("e"), "/home/election/e", Routes::electionBallot},
            {Routes::groupJoinPath("tok"), "/invite/tok", Routes::groupJoin},
            {Routes::groupJoinPath("a/b c%d"), "/invite/a%2Fb%20c%25d", Routes::groupJoin},
            {Routes::groupOutlinesPath("s", "c"), "/home/group-outline/s/course/c", Routes::groupOutlines},
            {Routes::outlineProposalPath("sub"), "/home/outline/sub", Routes::outlineProposal},
            {Routes::disciplineChildrenPath("d"), "/home/discipline/d", Routes::disciplineChildren},
            {Routes::disciplineProgrammesPath("d"), "/home/discipline/d/programmes",
             Routes::disciplineProgrammes},
            {Routes::programmeClassesPath("p"), "/home/programme/p", Routes::programmeClasses},
            {Routes::institutionDetailPath("i"), "/home/institution/i", Routes::institutionDetail},
            {Routes::institutionClassTutorsPath("c"), "/home/institution-class/c/tutors",
             Routes::institutionClassTutors},
            {Routes::browseNodePath("T", "n"), "/home/browse/node/T/n", Routes::browseNode},
            {Routes::browseNodePath("T", "n", QStringLiteral("i")), "/home/browse/node/T/n?institutionId=i",
                                    Routes::browseNode},
             {Routes::browseProgrammePath("T", "n", "p", std::nullopt), "/home/browse/node/T/n/programme/p",
              Routes::browseProgramme},
             {Routes::browseProgrammePath("T", "n", "p", QStringLiteral("i")),
                                          "/home/browse/node/T/n/programme/p?institutionId=i",
                                          Routes::browseProgramme},
              {Routes::examPapersPath("c"), "/home/course/c/exam-papers", Routes::examPapers},
              {Routes::adminUserRolesPath("u"), "/home/admin/users/u/roles", Routes::adminUserRoles},
              {Routes::adminTutorActivityPath("u"), "/home/admin/tutors/u/activity",
               Routes::adminTutorActivity},
              {Routes::adminProgrammeManagePath("p"), "/home/admin/programme/p",
               Routes::adminProgrammeManage},
              {Routes::adminProgrammeSubjectsPath("p"), "/home/admin/programme/p/subjects",
               Routes::adminProgrammeSubjects},
              {Routes::adminProgrammeStageSubjectsPath("p", "st"),
               "/home/admin/programme/p/subjects?stageId=st", Routes::adminProgrammeSubjects},
              {Routes::adminExamFormatPath("p", "c"), "/home/admin/programme/p/format/c",
               Routes::adminExamFormat},
              {Routes::adminCurationEditorPath("cu"), "/home/admin/curation/cu", Routes::adminCurationEditor},
              {Routes::adminDisciplineDetailPath("d"), "/home/admin/discipline/d",
               Routes::adminDisciplineDetail},
              {Routes::adminLibraryCuratorsPath("l"), "/home/admin/library-space/l/curators",
               Routes::adminLibraryCurators},
              {Routes::libraryOutlinePath("c"), "/home/admin/library-course/c/outline",
               Routes::libraryOutline},
              {Routes::adminOutlineSubmissionsPath("c"), "/home/admin/library-course/c/outlines",
               Routes::adminOutlineSubmissions},
              {Routes::adminOutlineUncitedPath("c"), "/home/admin/library-course/c/unused",
               Routes::adminOutlineUncited},
              {Routes::adminExplanationsPath("c"), "/home/admin/library-course/c/explanations",
               Routes::adminExplanations},
              {Routes::adminPromotionQueuePath("c"), "/home/admin/library-course/c/promotions",
               Routes::adminPromotionQueue},
              {Routes::adminLibraryTutorsPath("c"), "/home/admin/library-course/c/tutors",
               Routes::adminLibraryTutors},
              {Routes::outlineImportPath("sub"), "/home/admin/outline-import/sub",
               Routes::adminOutlineImport},
              {Routes::adminSufficiencyCoursePath("c"), "/home/admin/sufficiency/c",
               Routes::adminSufficiencyCourse},
              {Routes::adminExpertInterestDetailPath("42"), "/home/admin/expert-interest/42",
               Routes::adminExpertInterestDetail},
            };
    for (const RoutesBuilt& c : cases) {
        EXPECT_EQ(c.path, QString::fromLatin1(c.expected));
        const auto match = table.match(c.path);
        ASSERT_TRUE(match) << c.expected;
        EXPECT_EQ(match->entry->pattern, c.pattern) << c.expected;
    }
}

TEST(RoutesTest, WritesValuesUnchangedSoOddValuesOpenNoRoute)
{
    const qm::RouteTable table = routesTable();
    EXPECT_EQ(Routes::testDetailPath("a b%2F"), QStringLiteral("/home/test/a b%2F"));
    EXPECT_EQ(Routes::questionDetailPath("q", QStringLiteral("a&b=c")),
                                         QStringLiteral("/home/questions/q?spaceId=a&b=c"));
    // A "/" inside a value or an empty segment value matches no route.
    for (const QString& path : {Routes::testDetailPath("a/b/c/d"), Routes::groupDetailPath("x/y/z"),
                                Routes::flashPickPath("", "c"), Routes::testTakePath("t", "")})
        EXPECT_FALSE(table.match(path)) << qPrintable(path);
}

TEST(RoutesTest, LiteralRoutesComeBeforeTheParameterRoutesThatWouldMatchThem)
{
    const qm::RouteTable table = routesTable();
    for (const QString& literal :
         {Routes::studyPlanCreate, Routes::testCreate, Routes::groupCreate, Routes::adminProgrammeCreate,
          Routes::homeFeed, Routes::groupsArchived, Routes::reviewSession}) {
        const auto match = table.match(literal);
        ASSERT_TRUE(match) << qPrintable(literal);
        EXPECT_EQ(match->entry->pattern, literal);
    }
    EXPECT_EQ(QSet<QString>(Routes::patterns().begin(), Routes::patterns().end()).size(),
              Routes::patterns().size());
    EXPECT_FALSE(Routes::patterns().contains(Routes::unknownLink));
    EXPECT_FALSE(table.match(Routes::unknownLink));
}

TEST(RoutesTest, TellsTheSignedOutRoutes)
{
    for (const char* path : {"/login", "/review", "/review/session", "/login?next=x", "/review?code=1",
                             "/review/session?x=1", "/review/anything/deeper"})
        EXPECT_TRUE(Routes::isSignedOutRoute(QString::fromLatin1(path))) << qPrintable(path);
    for (const char* path : {"/home/feed", "", "/reviews", "/loginx", "/home/login", "/reviews/x", "?/login",
                             "/register", "/splash"})
        EXPECT_FALSE(Routes::isSignedOutRoute(QString::fromLatin1(path))) << qPrintable(path);
}

} // namespace
