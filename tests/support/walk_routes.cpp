#include "walk_routes.h"

#include "app/core/navigation/routes.h"
#include "app/core/test_review/curated_test_draft.h"
#include "demo_entities.h"

#include <QVariantMap>

#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;

namespace qm::test {

namespace {

constexpr unsigned S = walkStudent;
constexpr unsigned T = walkTutor;
constexpr unsigned A = walkStaff;
constexpr unsigned ST = walkStudent | walkTutor;
constexpr unsigned TA = walkTutor | walkStaff;
constexpr unsigned All = walkEveryone;

WalkRoute row(const QString& pattern, const QString& path, unsigned who)
{
    WalkRoute r;
    r.pattern = pattern;
    r.path = path;
    r.who = who;
    return r;
}

WalkRoute row(const QString& pattern, unsigned who) { return row(pattern, pattern, who); }

WalkRoute signedOut(const QString& pattern, const QString& path = {})
{
    WalkRoute r = row(pattern, path.isEmpty() ? pattern : path, walkNobody);
    r.signedOut = true;
    return r;
}

WalkRoute landing(WalkRoute r, const QString& landsOn)
{
    r.landsOn = landsOn;
    return r;
}

WalkRoute over(WalkRoute r, const QString& below)
{
    r.over = below;
    return r;
}

WalkRoute tapping(WalkRoute r, const QString& below, const QString& tapped)
{
    r.over = below;
    r.tap = tapped;
    return r;
}

WalkRoute with(WalkRoute r, std::function<QVariant()> arguments)
{
    r.arguments = std::move(arguments);
    return r;
}

QVariant mapOf(std::initializer_list<std::pair<const char*, QString>> entries)
{
    QVariantMap map;
    for (const auto& [key, value] : entries)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

// The address a person typed on the page before, the demo student's.
QVariant studentsAddress() { return mapOf({{"email", walkAccountEmail(WalkAccount::student)}}); }

// The question chooser of a Biology 101 test on Cell biology.
QVariant cellBiologyDraft()
{
    CuratedTestDraft draft;
    draft.spaceId = QString::fromUtf8(demo::biologyClass.id);
    draft.scopeType = QStringLiteral("COURSE");
    draft.scopeId = QString::fromUtf8(demo::cellBiology.id);
    draft.scopeLabel = QString::fromUtf8(demo::cellBiology.title);
    draft.count = 10;
    draft.title = QStringLiteral("Cell biology revision");
    return QVariant::fromValue(draft);
}

// The table, section by section: the pages each kind of account opens at their own pattern, then
// the rows that need a path, arguments or a way in of their own.
struct WalkTable
{
    std::vector<WalkRoute> rows;

    void at(unsigned who, std::initializer_list<QString> patterns)
    {
        for (const QString& pattern : patterns)
            rows.push_back(row(pattern, who));
    }
    void beforeSignIn(std::initializer_list<QString> patterns)
    {
        for (const QString& pattern : patterns)
            rows.push_back(signedOut(pattern));
    }
    void add(std::initializer_list<WalkRoute> more) { rows.insert(rows.end(), more.begin(), more.end()); }
};

} // namespace

unsigned walkBitOf(WalkAccount account)
{
    switch (account) {
    case WalkAccount::student:
        return walkStudent;
    case WalkAccount::tutor:
        return walkTutor;
    case WalkAccount::staff:
        return walkStaff;
    }
    return walkNobody;
}

QString WalkRoute::shotName() const
{
    QString name = path;
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != u'-') c = u'_';
    while (name.startsWith(u'_'))
        name.remove(0, 1);
    return name;
}

const std::vector<WalkRoute>& walkRoutes()
{
    using R = Routes;
    static const std::vector<WalkRoute> rows = [] {
        WalkTable t;
        // Before signing in, from where the app starts.
        t.add({landing(signedOut(R::splash), R::login)});
        t.beforeSignIn({R::lock, R::login, R::review, R::register_, R::verifyEmailNudge, R::verifyEmail,
                        R::forgotPassword});
        t.add({
            landing(signedOut(R::reviewSession), R::review),
            // Reached from registration and "Forgot password?" with the address typed there.
            with(signedOut(R::verifyEmailCode), &studentsAddress),
            with(signedOut(R::resetPassword), &studentsAddress),
        });
        // The account and its settings.
        t.at(All, {R::account, R::accountAppLockPin, R::accountProfile, R::accountProfileBuild,
                   R::accountProfilePicture, R::accountName, R::settingsPrivacy, R::wallet});
        t.at(A, {R::adminAvatarPictures, R::adminFeaturesAvatars, R::adminFeaturesVasker});
        // Study plans.
        t.add({
            with(row(R::studyPlanCreate, S),
                 [] {
                     return mapOf({{"spaceId", u"space-phy-ss2"_s}, {"courseId", u"course-light"_s}});
                 }),
            row(R::studyPlanDashboard, u"/home/study-plan/plan-mech"_s, S),
            row(R::studyItemDetail, u"/home/study-plan/plan-mech/topic/m-1"_s, S),
            row(R::studyItemGate, R::studyItemGatePath(u"plan-mech"_s, u"m-3"_s), S),
            row(R::studyPlanCohort, u"/home/study-plan/plan-waves/cohort"_s, TA),
        });
        // Money.
        t.at(All, {R::providerClasses, R::enrolments});
        t.add({row(R::providerClassStudents, u"/home/provider/class/pc-algebra/students"_s, S)});
        // The shell and My Space.
        t.at(All, {R::home, R::mySpace});
        t.add({
            row(R::courseDetail, u"/home/my-space/course/ms-course-chem"_s, All),
            row(R::moduleDetail, u"/home/my-space/course/ms-course-chem/module/ms-mod-hydro"_s, All),
            row(R::subtopicDetail,
                u"/home/my-space/course/ms-course-chem/module/ms-mod-hydro/subtopic/ms-sub-alkanes"_s, All),
            row(R::resourceList, u"/home/resources/SUBTOPIC/ms-sub-alkanes"_s, All),
            row(R::resourceDetail, u"/home/resource/res-newton-notes"_s, TA),
            row(R::materialViewer, u"/home/resource/res-newton-notes/read"_s, All),
        });
        // Questions.
        t.add({
            row(R::questionDetail, u"/home/questions/q-mech-1"_s, TA),
            row(R::questionBrowse, u"/home/space/space-phy-ss2/course/course-mech/questions"_s, TA),
            row(R::questionCompose, u"/home/space/space-phy-ss2/course/course-mech/questions/new"_s, TA),
            row(R::questionCoverage, u"/home/space/space-phy-ss2/course/course-mech/questions/coverage"_s,
                TA),
            row(R::questionBankList, u"/home/resource/res-newton-notes/questions"_s, TA),
        });
        // Tests and disputes.
        t.at(All, {R::tests, R::disputes});
        t.at(TA, {R::tutorDisputes});
        t.add({
            row(R::disputeThread, u"/home/disputes/demo-dispute-1/messages"_s, S),
            row(R::classDisputes, u"/home/space/demo-vask-1/disputes"_s, TA),
            // Opened from the queue with the dispute it edits.
            tapping(row(R::tutorDisputeEdit, u"/home/tutor/disputes/tut-1/edit"_s, TA), R::tutorDisputes,
                    u"ruling-edit"_s),
        });
        // Notices and the inbox.
        t.at(A, {R::adminInbox, R::adminInboxNewNotice, R::adminKeyChanges});
        t.at(ST, {R::quillmereMessages});
        t.add({
            row(R::noticeDetail, u"/home/notices/notice-lab"_s, ST),
            row(R::spaceNotices, u"/home/space/space-phy-ss2/notices"_s, ST),
            row(R::myAdminAlert, u"/home/my-alerts/my-alert-1"_s, S),
            row(R::adminInboxEditNotice, u"/home/admin-inbox/notice/anotice-outline/edit"_s, A),
            row(R::adminInboxNotice, u"/home/admin-inbox/notice/anotice-outline"_s, A),
            row(R::adminInboxAlert, u"/home/admin-inbox/alert/alert-1"_s, A),
            row(R::adminInboxThread, u"/home/admin-inbox/thread/thread-dm-1"_s, A),
            row(R::classScoreChanges, u"/home/space/demo-vask-1/score-changes"_s, All),
        });
        // Chat. The tutor has not agreed to the chat policy: walkGuardRoutes().
        t.at(S | A, {R::chat, R::chatSearch});
        t.at(A, {R::chatModeration});
        t.at(All, {R::chatStorage, R::notifications});
        t.add({
            row(R::chatConversation, u"/home/chat/c/demo-chat-bio"_s, S | A),
            // Read from the account page (opened to agree, an agreed policy closes itself).
            with(over(row(R::chatPolicy, All), R::account),
                 [] {
                     return QVariant(QVariantMap{{u"read"_s, true}});
                 }),
        });
        // Tests, results and analytics.
        t.at(TA, {R::testCreate, R::manage});
        t.at(All, {R::analytics, R::analyticsCoverage, R::homeFeed});
        t.at(A, {R::vettingCourses});
        t.add({
            with(row(R::chooseTestQuestions, TA), &cellBiologyDraft),
            row(R::testDetail, u"/home/test/demo-test-1"_s, All),
            row(R::testTake, u"/home/test/demo-test-1/attempt/demo-attempt-1"_s, S),
            row(R::testResult, u"/home/test/demo-test-2/attempt/demo-attempt-2/result"_s, S),
            row(R::classTestResults, u"/home/analytics/class-test/demo-class-test-1"_s, TA),
            row(R::studentPaper, u"/home/analytics/class-test/demo-class-test-1/paper/demo-paper-2"_s, TA),
            row(R::questionChoices, u"/home/analytics/class-test/demo-class-test-1/question/q-1"_s, TA),
        });
        // Vasks, classes and groups.
        t.at(All, {R::groups, R::groupsArchived, R::flash, R::timetable, R::timetableEvent, R::groupCreate,
                   R::subscriptions});
        t.add({
            row(R::myClass, u"/home/my-class/demo-vask-1"_s, All),
            row(R::flashPick, u"/home/flash/space-phy-ss2/course-mech/pick"_s, S),
            row(R::flashTaught, u"/home/flash/taught/space-phy-ss2"_s, TA),
            row(R::topicTestReview, u"/home/flash/taught/space-phy-ss2/topic-tests/tt-forces/review"_s, TA),
            row(R::flashTopics, u"/home/flash/space-phy-ss2/course-mech/topics"_s, S),
            row(R::flashCustom, u"/home/flash/space-phy-ss2/course-mech/custom"_s, S),
            row(R::classMembers, u"/home/class/demo-space-class-1/members"_s, All),
            row(R::classCourses, u"/home/class/demo-vask-1/courses"_s, All),
            row(R::classArchivedCourses, u"/home/class/demo-vask-1/courses/archived"_s, All),
            row(R::classOutline, u"/home/class/demo-vask-1/courses/course-cells/outline"_s, All),
            row(R::groupDetail, u"/home/group/grp-peer-open"_s, All),
            row(R::groupMembers, u"/home/group/grp-inst/members"_s, All),
            row(R::groupSettings, u"/home/group/grp-inst/settings"_s, All),
            row(R::groupInvites, u"/home/group/grp-inst/invites"_s, All),
            row(R::groupLeaderboard, u"/home/group/grp-inst/leaderboard"_s, All),
            landing(row(R::groupElection, u"/home/group/grp-peer-open/election"_s, All), R::electionBallot),
            row(R::groupRecall, u"/home/group/grp-peer-seated/recall"_s, All),
            row(R::electionBallot, u"/home/election/el-open"_s, All),
            row(R::groupJoin, u"/invite/SatPhys2026friends"_s, All),
        });
        // Programmes and institutions.
        t.at(All, {R::programmes, R::programmesMine, R::browseInstitutions});
        t.at(TA, {R::institutions});
        t.add({
            row(R::disciplineChildren, u"/home/discipline/disc-sci"_s, All),
            row(R::disciplineProgrammes, u"/home/discipline/disc-bio/programmes"_s, All),
            row(R::programmeClasses, u"/home/programme/prog-waec-bio"_s, All),
            row(R::classJoin, u"/home/class/space-bio-1/join"_s, All),
            row(R::classSubjects, u"/home/class/space-acc-1/subjects"_s, TA),
            row(R::classInvites, u"/home/class/space-acc-1/invites"_s, TA),
            row(R::classEntitlements, u"/home/class/space-phy-ss2/entitlements"_s, A),
            row(R::classCandidates, u"/home/class/space-acc-1/candidates"_s, TA),
            row(R::classRequests, u"/home/class/demo-space-class-1/requests"_s, TA),
            row(R::institutionDetail, u"/home/institution/inst-northgate"_s, TA),
            row(R::institutionClassTutors, u"/home/institution-class/class-acc-1/tutors"_s, TA),
            row(R::browseNode, u"/home/browse/node/DEPARTMENT/dept-biology"_s, All),
            row(R::browseProgramme, u"/home/browse/node/DEPARTMENT/dept-biology/programme/prog-biology"_s,
                All),
        });
        // Staff consoles.
        t.at(A, {R::adminGenerationInsights,
                 R::adminGenerationInsightsMaterials,
                 R::adminGenerationInsightsSessions,
                 R::adminPeople,
                 R::adminFeatures,
                 R::adminChatPolicy,
                 R::smeQueue,
                 R::adminCurationQueue,
                 R::adminQuestionRemovals,
                 R::adminDifficulty,
                 R::adminAppUsage,
                 R::adminExpertInterest,
                 R::adminSufficiency,
                 R::adminGenerationApprovals,
                 R::adminProgrammes,
                 R::adminProgrammeCreate,
                 R::adminLibrary,
                 R::adminTutorGaps,
                 R::adminTutors,
                 R::smeLibrary,
                 R::adminSmeRequests,
                 R::adminDisciplines,
                 R::adminVerificationQueue,
                 R::adminProgrammeRequests,
                 R::adminClassRequests});
        t.at(TA, {R::questionFixes});
        t.at(All, {R::tutoring, R::library});
        t.add({
            row(R::adminPromotionQueue, u"/home/admin/library-course/lib-mech/promotions"_s, A),
            row(R::questionFixEdit, u"/home/question-fixes/fix-44/edit"_s, TA),
            row(R::adminExplanations, u"/home/admin/library-course/lib-mech/explanations"_s, A),
            row(R::adminOutlineSubmissions, u"/home/admin/library-course/lib-mech/outlines"_s, A),
            row(R::libraryOutline, u"/home/admin/library-course/lib-mech/outline"_s, A),
            row(R::adminOutlineImport, u"/home/admin/outline-import/ms-sub-ready"_s, A),
            row(R::groupOutlines, u"/home/group-outline/space-phy-ss2/course/course-mech"_s, TA),
            row(R::outlineProposal, u"/home/outline/ms-sub-ready"_s, A),
            row(R::adminOutlineUncited, u"/home/admin/library-course/lib-mech/unused"_s, A),
            row(R::adminUserRoles, u"/home/admin/users/user-bola/roles"_s, A),
            with(row(R::adminVettingQueue, A),
                 [] {
                     return mapOf({{"vettingCourseId", u"lib-course-chem"_s},
                                   {"title", u"Vet · CHM 101"_s},
                                   {"courseLabel", u"CHM 101"_s}});
                 }),
            // Opened from the list with its entry.
            tapping(row(R::adminExpertInterestDetail, u"/home/admin/expert-interest/interest-3"_s, A),
                    R::adminExpertInterest, u"interest-interest-3"_s),
            row(R::adminSufficiencyCourse, u"/home/admin/sufficiency/suf-course-1"_s, A),
            row(R::adminProgrammeManage, u"/home/admin/programme/prog-jamb"_s, A),
            row(R::adminLibraryCurators, u"/home/admin/library-space/lib-space-mech/curators"_s, A),
            row(R::adminLibraryTutors, u"/home/admin/library-course/lib-mech/tutors"_s, A),
            row(R::adminTutorActivity, u"/home/admin/tutors/user-chidi/activity"_s, A),
            row(R::adminDisciplineDetail, u"/home/admin/discipline/disc-phy"_s, A),
            row(R::adminProgrammeSubjects, u"/home/admin/programme/prog-jamb/subjects"_s, A),
            row(R::adminExamFormat, u"/home/admin/programme/prog-senior-2026/format/course-maths"_s, A),
            row(R::examPapers, u"/home/course/course-class-maths/exam-papers"_s, TA),
            row(R::adminCurationEditor, u"/home/admin/curation/cd-cur-overlap"_s, A),
        });
        return std::move(t.rows);
    }();
    return rows;
}

const std::vector<WalkGuardRoute>& walkGuardRoutes()
{
    // The chat-policy guard shows the policy over a chat page until the account agreed.
    static const std::vector<WalkGuardRoute> rows{
        {WalkAccount::tutor, Routes::chat, Routes::chatPolicy, {}},
        {WalkAccount::tutor, Routes::chatSearch, Routes::chatPolicy, {}},
        {WalkAccount::tutor, u"/home/chat/c/demo-chat-bio"_s, Routes::chatPolicy, {}},
    };
    return rows;
}

} // namespace qm::test
