#include "walk_routes.h"

#include "app/core/frame/app_nav_destinations.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/test_review/curated_test_draft.h"
#include "demo_entities.h"
#include "demo_org_facts.h"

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

// A page reached while a switch is off (the guard's fallback).
WalkRoute switching(WalkRoute r, const QString& off)
{
    r.switchOff = off;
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

// The names a page shows: of what it is about, for every account or for some.
WalkRoute naming(WalkRoute r, const std::vector<WalkName>& names)
{
    r.names.insert(r.names.end(), names.begin(), names.end());
    return r;
}

WalkRoute naming(WalkRoute r, const char* name)
{
    return naming(std::move(r), std::vector<WalkName>{{QString::fromUtf8(name)}});
}

// What the page leaves out by its own rule.
WalkRoute leaving(WalkRoute r, const QString& what)
{
    r.leavesOut = what;
    return r;
}

// A rule the row fails for these accounts until the named work mends it (none does today).
[[maybe_unused]] WalkRoute gap(WalkRoute r, WalkRule rule, unsigned who, const QString& reason)
{
    r.gaps.push_back({rule, who, reason});
    return r;
}

[[maybe_unused]] WalkRoute gap(WalkRoute r, WalkRule rule, const QString& reason)
{
    return gap(std::move(r), rule, walkEveryone, reason);
}

// The signed-in account's own name, as each account's page shows it.
std::vector<WalkName> theAccountsName()
{
    return {
        {QString::fromUtf8(demo::studentAccount.name), walkStudent},
        {QString::fromUtf8(demo::tutorAccount.name), walkTutor},
        {QString::fromUtf8(demo::staffAccount.name), walkStaff},
    };
}

// The table, section by section: the pages each kind of account opens at their own pattern, then
// the rows that need a path, arguments or a way in of their own. A section reached from a tab
// other than the home feed's says so first (inTab); its rows are pushed over that tab's root.
struct WalkTable
{
    std::vector<WalkRoute> rows;
    QString tab;

    void inTab(const QString& root) { tab = root; }
    void at(unsigned who, std::initializer_list<QString> patterns)
    {
        for (const QString& pattern : patterns)
            push(row(pattern, who));
    }
    void beforeSignIn(std::initializer_list<QString> patterns)
    {
        for (const QString& pattern : patterns)
            push(signedOut(pattern));
    }
    void add(std::initializer_list<WalkRoute> more)
    {
        for (const WalkRoute& r : more)
            push(r);
    }
    void push(WalkRoute r)
    {
        if (r.tab.isEmpty() && !r.signedOut) r.tab = tab;
        rows.push_back(std::move(r));
    }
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

QString walkRuleName(WalkRule rule)
{
    switch (rule) {
    case WalkRule::finished:
        return QStringLiteral("finished");
    case WalkRule::backArrow:
        return QStringLiteral("back arrow");
    case WalkRule::noBackArrow:
        return QStringLiteral("no back arrow");
    case WalkRule::placeholder:
        return QStringLiteral("loading placeholder");
    case WalkRule::names:
        return QStringLiteral("names");
    case WalkRule::fallbackName:
        return QStringLiteral("fallback name");
    case WalkRule::switches:
        return QStringLiteral("switches");
    case WalkRule::agreement:
        return QStringLiteral("agreement");
    }
    return {};
}

QStringList WalkRoute::namesFor(WalkAccount account) const
{
    QStringList shown;
    for (const WalkName& name : names)
        if (name.who & walkBitOf(account)) shown << name.text;
    return shown;
}

const WalkGap* WalkRoute::gapFor(WalkRule rule, std::optional<WalkAccount> account) const
{
    const unsigned bit = account ? walkBitOf(*account) : walkEveryone;
    for (const WalkGap& g : gaps)
        if (g.rule == rule && (g.who & bit)) return &g;
    return nullptr;
}

bool walkIsTabRoot(const QString& pattern)
{
    if (pattern == Routes::home) return true;
    for (const AppNavDestination& tab : AppNavDestinations::all())
        if (tab.route == pattern) return true;
    return false;
}

bool walkHasNoBackArrow(const QString& pattern, bool signedIn)
{
    // The tab shell is reached over another page (the guard's fallback) and shows its arrow then.
    if (pattern == Routes::home) return false;
    if (walkIsTabRoot(pattern)) return true;
    if (pattern == Routes::login || pattern == Routes::verifyEmail || pattern == Routes::verifyEmailNudge)
        return true;
    // The test player leaves only by handing in (or "Back to tests" when it cannot load), and an
    // invite's join page is where a link lands: neither has a back arrow.
    if (pattern == Routes::testTake || pattern == Routes::groupJoin) return true;
    return pattern == Routes::verifyEmailCode && !signedIn;
}

QStringList walkBelow(const WalkRoute& row)
{
    QStringList below;
    if (row.signedOut) {
        if (!row.over.isEmpty()) below << Routes::login;
    } else if (row.pattern != Routes::homeFeed) {
        // A tab's root from the rail lies over the home feed, the tab's pages over the root.
        below << Routes::homeFeed;
        if (!row.tab.isEmpty() && row.tab != Routes::homeFeed && row.tab != row.pattern) below << row.tab;
    }
    if (!row.over.isEmpty() && !below.contains(row.over)) below << row.over;
    return below;
}

bool WalkRoute::reaches(const QString& shown) const
{
    const QStringList want = path.split(u'/');
    const QStringList got = shown.split(u'/');
    if (want.size() != got.size()) return false;
    for (qsizetype i = 0; i < want.size(); ++i)
        if (!want[i].startsWith(u':') && want[i] != got[i]) return false;
    return true;
}

QString WalkRoute::shotName() const
{
    QString name = path;
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != u'-') c = u'_';
    while (name.startsWith(u'_'))
        name.remove(0, 1);
    // The same path walked with a switch off shows another page.
    if (!switchOff.isEmpty()) name += u'-' + QString(switchOff).replace(u'.', u'_') + u"-off"_s;
    return name;
}

const std::vector<WalkRoute>& walkRoutes()
{
    using R = Routes;
    static const std::vector<WalkRoute> rows = [] {
        WalkTable t;
        // Before signing in, from where the app starts.
        t.add({landing(signedOut(R::splash), R::login)});
        t.beforeSignIn({R::lock, R::login, R::verifyEmail});
        // The sign-in page's links.
        t.add({
            over(signedOut(R::review), R::login),
            over(signedOut(R::register_), R::login),
            over(signedOut(R::verifyEmailNudge), R::login),
            over(signedOut(R::forgotPassword), R::login),
            landing(over(signedOut(R::reviewSession), R::login), R::review),
            // Reached from registration and "Forgot password?" with the address typed there.
            with(over(signedOut(R::verifyEmailCode), R::register_), &studentsAddress),
            with(over(signedOut(R::resetPassword), R::forgotPassword), &studentsAddress),
        });
        // The account and its settings.
        t.add({
            naming(row(R::account, All), theAccountsName()),
            row(R::accountAppLockPin, All),
            naming(row(R::accountProfile, All), theAccountsName()),
        });
        t.at(All, {R::accountProfileBuild, R::accountProfilePicture, R::accountName, R::settingsPrivacy,
                   R::wallet});
        t.at(A, {R::adminAvatarPictures, R::adminFeaturesAvatars, R::adminFeaturesVasker});
        // Study plans.
        t.add({
            with(row(R::studyPlanCreate, S),
                 [] {
                     return mapOf({{"spaceId", u"space-phy-ss2"_s}, {"courseId", u"course-light"_s}});
                 }),
            naming(row(R::studyPlanDashboard, u"/home/study-plan/plan-mech"_s, S), demo::mechanics.title),
            naming(row(R::studyItemDetail, u"/home/study-plan/plan-mech/topic/m-1"_s, S), "Kinematics"),
            naming(row(R::studyItemGate, R::studyItemGatePath(u"plan-mech"_s, u"m-3"_s), S),
                   "Work and energy"),
            naming(row(R::studyPlanCohort, u"/home/study-plan/plan-waves/cohort"_s, TA),
                   demo::wavesAndOptics.title),
        });
        // Money.
        t.at(All, {R::providerClasses});
        t.add({
            leaving(row(R::enrolments, All), u"each enrolment's class: an enrolment names no class"_s),
            leaving(row(R::providerClassStudents, u"/home/provider/class/pc-algebra/students"_s, T),
                    u"the learners' names: a roster row names no learner"_s),
        });
        // The shell and My Space. The tab shell is where the feature-switch guard sends a page
        // whose switch is off: a person reaches it tapping the profile while avatars are off, and
        // the shell then stands aside, so the person is back on the home feed they came from.
        t.add({switching(landing(row(R::home, R::accountProfile, All), R::homeFeed), switches::avatars)});
        // A level of My Space is titled by its level ("Modules"), not by the course it opens. Each
        // account has a space of its own; the levels walked are the student's Agricultural science.
        t.add({
            row(R::mySpace, All),
            leaving(row(R::courseDetail, u"/home/my-space/course/ms-course-agric"_s, S),
                    u"the course's name: the level is its title"_s),
            leaving(row(R::moduleDetail, u"/home/my-space/course/ms-course-agric/module/ms-mod-crops"_s, S),
                    u"the module's name: the level is its title"_s),
            leaving(row(R::subtopicDetail,
                        u"/home/my-space/course/ms-course-agric/module/ms-mod-crops/subtopic/ms-sub-soil"_s,
                        S),
                    u"the subtopic's name: the level is its title"_s),
            // Opened from the subtopic's row on its module's page ("Resources" in its menu), which
            // hands the list the subtopic's name.
            naming(with(over(row(R::resourceList, u"/home/resources/SUBTOPIC/ms-sub-soil"_s, S),
                             u"/home/my-space/course/ms-course-agric/module/ms-mod-crops"_s),
                        [] {
                            return mapOf({{"title", u"Soil"_s}});
                        }),
                   "Soil"),
            naming(row(R::resourceDetail, u"/home/resource/res-newton-notes"_s, TA),
                   "Newton's laws — class notes"),
            row(R::materialViewer, u"/home/resource/res-newton-notes/read"_s, All),
        });
        // Questions.
        t.add({
            naming(row(R::questionDetail, u"/home/questions/q-mech-1"_s, TA), "A crate of mass"),
            naming(row(R::questionBrowse, u"/home/space/space-phy-ss2/course/course-mech/questions"_s, TA),
                   {{QString::fromUtf8(demo::mechanics.title), T}}),
            row(R::questionCompose, u"/home/space/space-phy-ss2/course/course-mech/questions/new"_s, TA),
            naming(row(R::questionCoverage,
                       u"/home/space/space-phy-ss2/course/course-mech/questions/coverage"_s, TA),
                   demo::mechanics.title),
            naming(row(R::questionBankList, u"/home/resource/res-newton-notes/questions"_s, TA),
                   "Newton's laws — class notes"),
        });
        // Tests and disputes.
        t.at(All, {R::tests, R::disputes});
        t.at(TA, {R::tutorDisputes});
        t.add({
            row(R::disputeThread, u"/home/disputes/demo-dispute-1/messages"_s, S),
            // Physics SS2's, the class both teach.
            leaving(row(R::classDisputes, u"/home/space/space-phy-ss2/disputes"_s, TA),
                    u"the class's name: the page is \"Class disputes\", its cards name their course"_s),
            // Opened from the queue with the dispute it edits: the first of each tutor's own.
            naming(
                tapping(row(R::tutorDisputeEdit, TA), R::tutorDisputes, u"ruling-edit"_s),
                {{u"Choose the word for the gap: a body keeps its velocity unless a resultant ___ acts on it."_s,
                  T},
                 {u"Which of these is a transverse wave?"_s, A}}),
        });
        // Notices and the inbox.
        t.at(A, {R::adminInbox, R::adminInboxNewNotice, R::adminKeyChanges});
        t.at(ST, {R::quillmereMessages});
        t.add({
            naming(row(R::noticeDetail, u"/home/notices/notice-lab"_s, ST), "Lab coats on Friday"),
            row(R::spaceNotices, u"/home/space/space-phy-ss2/notices"_s, ST),
            naming(row(R::myAdminAlert, u"/home/my-alerts/my-alert-1"_s, S), demo::physicsClass.title),
            naming(row(R::adminInboxEditNotice, u"/home/admin-inbox/notice/anotice-outline/edit"_s, A),
                   "Diffraction questions on the way"),
            naming(row(R::adminInboxNotice, u"/home/admin-inbox/notice/anotice-outline"_s, A),
                   "Diffraction questions on the way"),
            naming(row(R::adminInboxAlert, u"/home/admin-inbox/alert/alert-1"_s, A),
                   demo::studentAccount.name),
            naming(row(R::adminInboxThread, u"/home/admin-inbox/thread/thread-dm-1"_s, A),
                   demo::studentAccount.name),
            row(R::classScoreChanges, u"/home/space/demo-vask-1/score-changes"_s, All),
        });
        // Chat. The tutor has not agreed to the chat policy: walkGuardRoutes().
        t.at(S | A, {R::chat, R::chatSearch});
        t.at(A, {R::chatModeration});
        t.at(All, {R::chatStorage, R::notifications});
        t.add({
            // The student's class chat, which its tutors (the staff account among them) do not read.
            naming(row(R::chatConversation, u"/home/chat/c/demo-chat-bio"_s, S), demo::biologyClass.title),
            // Read from the account page (opened to agree, an agreed policy closes itself).
            with(over(row(R::chatPolicy, All), R::account),
                 [] {
                     return QVariant(QVariantMap{{u"read"_s, true}});
                 }),
        });
        // Tests, results and analytics.
        t.at(TA, {R::testCreate, R::manage});
        t.at(All, {R::analytics, R::homeFeed});
        t.at(A, {R::vettingCourses});
        t.add({
            naming(with(row(R::chooseTestQuestions, TA), &cellBiologyDraft), demo::cellBiology.title),
            naming(row(R::testDetail, u"/home/test/demo-test-1"_s, All), demo::cellsTest.title),
            row(R::testTake, u"/home/test/demo-test-1/attempt/demo-attempt-1"_s, S),
            row(R::testResult, u"/home/test/demo-test-2/attempt/demo-attempt-2/result"_s, S),
        });
        // Progress's pages.
        t.inTab(R::analytics);
        t.at(All, {R::analyticsCoverage});
        t.add({
            row(R::classTestResults, u"/home/analytics/class-test/demo-class-test-1"_s, TA),
            naming(row(R::studentPaper, u"/home/analytics/class-test/demo-class-test-1/paper/demo-paper-2"_s,
                       TA),
                   demo::bola.name),
            row(R::questionChoices, u"/home/analytics/class-test/demo-class-test-1/question/q-1"_s, TA),
        });
        t.inTab({});
        // Vasks, classes and groups: the Vasks tab's pages.
        t.at(All, {R::groups, R::flash, R::timetable, R::timetableEvent, R::subscriptions});
        t.inTab(R::groups);
        t.at(All, {R::groupsArchived, R::groupCreate});
        t.add({
            naming(row(R::myClass, u"/home/my-class/demo-vask-1"_s, All), demo::biologyClass.title),
            naming(row(R::flashPick, u"/home/flash/space-phy-ss2/course-mech/pick"_s, S),
                   demo::mechanics.title),
            row(R::flashTaught, u"/home/flash/taught/space-phy-ss2"_s, TA),
            naming(row(R::topicTestReview, u"/home/flash/taught/space-phy-ss2/topic-tests/tt-forces/review"_s,
                       TA),
                   "Forces and Newton's laws"),
            row(R::flashTopics, u"/home/flash/space-phy-ss2/course-mech/topics"_s, S),
            row(R::flashCustom, u"/home/flash/space-phy-ss2/course-mech/custom"_s, S),
            row(R::classMembers, u"/home/class/demo-space-class-1/members"_s, TA),
            naming(row(R::classCourses, u"/home/class/demo-vask-1/courses"_s, All),
                   {{QString::fromUtf8(demo::cellBiology.title)}, {QString::fromUtf8(demo::genetics.title)}}),
            row(R::classArchivedCourses, u"/home/class/demo-vask-1/courses/archived"_s, All),
            naming(row(R::classOutline, u"/home/class/demo-vask-1/courses/course-cells/outline"_s, All),
                   demo::cellBiology.title),
            naming(row(R::groupDetail, R::groupDetailPath(QString::fromUtf8(demo::saturdayCircle.id)), All),
                   demo::saturdayCircle.title),
            naming(row(R::groupMembers, u"/home/group/grp-inst/members"_s, All), demo::bola.name),
            naming(row(R::groupSettings, u"/home/group/grp-inst/settings"_s, TA),
                   demo::kingsBiologyGroup.title),
            row(R::groupInvites, u"/home/group/grp-inst/invites"_s, TA),
            naming(row(R::groupLeaderboard, u"/home/group/grp-inst/leaderboard"_s, All), demo::bola.name),
            naming(landing(row(R::groupElection, u"/home/group/grp-peer-open/election"_s, All),
                           R::electionBallot),
                   {{QString::fromUtf8(demo::bola.name)}, {QString::fromUtf8(demo::chidi.name)}}),
            leaving(row(R::groupRecall, u"/home/group/grp-peer-seated/recall"_s, All),
                    u"the coordinator's name: the recall page does not name the coordinator"_s),
            naming(row(R::electionBallot, u"/home/election/el-open"_s, All),
                   {{QString::fromUtf8(demo::bola.name)}, {QString::fromUtf8(demo::chidi.name)}}),
            // Bola's link to a group the account is not in yet (a member's own link is refused
            // when joined with: the screen tests show it).
            naming(
                row(R::groupJoin, R::groupJoinPath(QString::fromLatin1(demo::wavesCircleInviteToken)), All),
                {{QString::fromUtf8(demo::wavesCircle.title)}, {QString::fromUtf8(demo::bola.name)}}),
        });
        t.inTab({});
        // Programmes and institutions.
        t.at(All, {R::programmes, R::programmesMine, R::browseInstitutions});
        t.at(TA, {R::institutions});
        t.add({
            row(R::disciplineChildren, u"/home/discipline/disc-sci"_s, All),
            row(R::disciplineProgrammes, u"/home/discipline/disc-bio/programmes"_s, All),
            naming(row(R::programmeClasses, u"/home/programme/prog-waec-bio"_s, All), "WAEC Biology"),
            // Chosen among the programme's classes, with what the list knows of it.
            naming(tapping(row(R::classJoin, u"/home/class/space-bio-free/join"_s, All),
                           u"/home/programme/prog-waec-bio"_s, u"class-space-bio-free"_s),
                   "Biology Revision"),
            row(R::classSubjects, u"/home/class/space-acc-1/subjects"_s, TA),
            row(R::classInvites, u"/home/class/space-acc-1/invites"_s, TA),
            row(R::classEntitlements, u"/home/class/space-phy-ss2/entitlements"_s, A),
            naming(row(R::classCandidates, u"/home/class/space-acc-1/candidates"_s, TA), demo::bola.name),
            row(R::classRequests, u"/home/class/demo-space-class-1/requests"_s, TA),
            naming(row(R::institutionDetail, u"/home/institution/inst-northgate"_s, TA), "Northgate College"),
            row(R::institutionClassTutors, u"/home/institution-class/class-acc-1/tutors"_s, TA),
            naming(row(R::browseNode, u"/home/browse/node/DEPARTMENT/dept-biology"_s, All),
                   "Department of Biology"),
            naming(row(R::browseProgramme,
                       u"/home/browse/node/DEPARTMENT/dept-biology/programme/prog-biology"_s, All),
                   "B.Sc Biology"),
        });
        t.at(All, {R::tutoring, R::library});
        // Staff consoles: the Manage tab's pages.
        t.inTab(R::manage);
        t.at(A, {R::adminGenerationInsights,
                 R::adminGenerationInsightsMaterials,
                 R::adminGenerationInsightsSessions,
                 R::adminPeople,
                 R::adminFeatures,
                 R::adminChatPolicy,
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
        t.at(A, {R::smeQueue});
        t.at(TA, {R::questionFixes});
        t.add({
            naming(row(R::adminPromotionQueue, u"/home/admin/library-course/lib-mech/promotions"_s, A),
                   demo::mechanics.title),
            naming(row(R::questionFixEdit, u"/home/question-fixes/fix-44/edit"_s, TA),
                   "Which law explains why a passenger lurches forward when a bus brakes suddenly?"),
            row(R::adminExplanations, u"/home/admin/library-course/lib-mech/explanations"_s, A),
            row(R::adminOutlineSubmissions, u"/home/admin/library-course/lib-mech/outlines"_s, A),
            row(R::libraryOutline, u"/home/admin/library-course/lib-mech/outline"_s, A),
            naming(row(R::adminOutlineImport, u"/home/admin/outline-import/ms-sub-ready"_s, A),
                   demo::pharmacyOutlineLabel),
            row(R::groupOutlines, u"/home/group-outline/space-phy-ss2/course/course-mech"_s, TA),
            naming(row(R::outlineProposal, u"/home/outline/ms-sub-ready"_s, A), demo::pharmacyOutlineLabel),
            row(R::adminOutlineUncited, u"/home/admin/library-course/lib-mech/unused"_s, A),
            naming(row(R::adminUserRoles, u"/home/admin/users/user-bola/roles"_s, A), demo::bola.name),
            with(row(R::adminVettingQueue, A),
                 [] {
                     return mapOf({{"vettingCourseId", u"lib-course-chem"_s},
                                   {"title", u"Vet · CHM 101"_s},
                                   {"courseLabel", u"CHM 101"_s}});
                 }),
            // Opened from the list with its entry.
            naming(tapping(row(R::adminExpertInterestDetail, u"/home/admin/expert-interest/interest-3"_s, A),
                           R::adminExpertInterest, u"interest-interest-3"_s),
                   "Dapo Fashola"),
            naming(row(R::adminSufficiencyCourse, u"/home/admin/sufficiency/suf-course-1"_s, A),
                   demo::wavesAndOptics.title),
            naming(row(R::adminProgrammeManage, u"/home/admin/programme/prog-jamb"_s, A), "JAMB"),
            row(R::adminLibraryCurators, u"/home/admin/library-space/lib-space-mech/curators"_s, A),
            naming(row(R::adminLibraryTutors, u"/home/admin/library-course/lib-mech/tutors"_s, A),
                   demo::mechanics.title),
            // Opened from the tutors with the tutor's name.
            naming(tapping(row(R::adminTutorActivity, u"/home/admin/tutors/user-tutor/activity"_s, A),
                           R::adminTutors, u"tutor-card-user-tutor"_s),
                   demo::classTutor.name),
            naming(row(R::adminDisciplineDetail, u"/home/admin/discipline/disc-phy"_s, A), "Physics"),
            naming(row(R::adminProgrammeSubjects, u"/home/admin/programme/prog-jamb/subjects"_s, A),
                   "Unified Tertiary Matriculation Examination"),
            naming(
                row(R::adminExamFormat, u"/home/admin/programme/prog-senior-2026/format/course-maths"_s, A),
                "Senior Exam 2026 Mathematics"),
            row(R::examPapers, u"/home/course/course-class-maths/exam-papers"_s, TA),
            naming(row(R::adminCurationEditor, u"/home/admin/curation/cd-cur-overlap"_s, A),
                   "SS2 algebra syllabus"),
        });
        return std::move(t.rows);
    }();
    return rows;
}

const std::vector<WalkGuardRoute>& walkGuardRoutes()
{
    static const std::vector<WalkGuardRoute> rows = [] {
        std::vector<WalkGuardRoute> rows{
            // The chat-policy guard shows the policy over a chat page until the account agreed.
            // The student and the staff account agree at the start of their walk.
            {WalkAccount::tutor, Routes::chat, Routes::chatPolicy, {}},
            {WalkAccount::tutor, Routes::chatSearch, Routes::chatPolicy, {}},
            {WalkAccount::tutor, u"/home/chat/c/demo-chat-bio"_s, Routes::chatPolicy, {}},
        };
        // The pages behind a feature switch, with the switch off: every one lands on the home
        // feed (the avatar and name pages through the tab shell, which stands aside for the feed
        // below it, without a word), the wallet with its notice.
        for (WalkAccount account : {WalkAccount::student, WalkAccount::tutor, WalkAccount::staff}) {
            rows.push_back({account, Routes::accountProfile, Routes::homeFeed, {}, switches::avatars});
            rows.push_back({account, Routes::accountName, Routes::homeFeed, {}, switches::nameVisibility});
            rows.push_back({account, Routes::wallet, Routes::homeFeed, u"Credits are not available yet."_s,
                            FeatureFlagService::creditsWalletFlag});
        }
        return rows;
    }();
    return rows;
}

QString walkGuardsNone(WalkAccount account)
{
    for (const WalkGuardRoute& row : walkGuardRoutes())
        if (row.account == account) return {};
    return walkAccountName(account) +
           u" is refused no route: every switch is on in the demo, and the account agrees to the chat "
           u"policy at the start of its walk"_s;
}

const std::vector<WalkTableGap>& walkTableGaps()
{
    static const std::vector<WalkTableGap> gaps{};
    return gaps;
}

const WalkFreshSignIn& walkFreshSignIn()
{
    static const WalkFreshSignIn fresh{
        WalkAccount::student,
        Routes::homeFeed,
        {
            {u"chatInboxIcon"_s, u"the home bar's chat entry"_s},
            {u"home-today-flash"_s, u"the home's Flash card"_s},
        },
    };
    return fresh;
}

} // namespace qm::test
