// The switchboard, the people search and one user's roles over the demo service: what an
// administrator may change and a supervisor may not, changes shown only once the server has
// them (refusals, answers without a body), one request per busy switch, the search's pause,
// its stale answers and its failure.
#include "app/features/admin_console/console_formats.h"
#include "app/features/admin_console/controllers/feature_flags_controller.h"
#include "app/features/admin_console/controllers/people_roles_controller.h"
#include "app/features/admin_console/controllers/user_roles_controller.h"
#include "console_rig.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_label.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QVariantMap>

#include <chrono>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::test::ConsoleScreens;
using qm::test::Failure;
using qm::test::FakeResponse;
using qm::test::SupervisorConsoleScreens;

bool switchOn(qm::test::ScreenHarness& screen, const QString& key)
{
    auto* sw = screen.find<QAbstractButton>(key);
    return sw && sw->isChecked();
}

TEST(ConsoleFormats, CountsPercentagesAndSizes)
{
    EXPECT_EQ(qm::groupedCount(0), u"0"_s);
    EXPECT_EQ(qm::groupedCount(1234), u"1,234"_s);
    EXPECT_EQ(qm::groupedCount(1234567), u"1,234,567"_s);
    EXPECT_EQ(qm::percentText(0.4567), u"46%"_s);
    EXPECT_EQ(qm::percentText(0.125), u"13%"_s);
    EXPECT_EQ(qm::percentText(1.0), u"100%"_s);
    EXPECT_EQ(qm::percentText(std::nullopt), u"\u2014"_s);
    const std::vector<std::pair<qint64, QString>> sizes{{1023, u"1023 B"_s},    {1024, u"1 KB"_s},
                                                        {1536, u"2 KB"_s},      {1048575, u"1024 KB"_s},
                                                        {1048576, u"1.0 MB"_s}, {2621440, u"2.5 MB"_s}};
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(qm::byteSizeText(bytes), text) << bytes;
    EXPECT_EQ(qm::plural(1, u"student"_s), u"1 student"_s);
    EXPECT_EQ(qm::plural(212, u"student"_s), u"212 students"_s);
}

// --- The switchboard ---

TEST_F(ConsoleScreens, AnAdministratorTurnsASwitchOnlyOnceTheServerHasIt)
{
    ASSERT_TRUE(screen.open(u"/home/admin/features"_s));
    ASSERT_TRUE(screen.waitFor("flag-switch-chat_policy"));
    // Previews for the two switches that have one; the chat policy's wording on its row.
    EXPECT_TRUE(screen.find("flag-preview-avatars"));
    EXPECT_TRUE(screen.find("flag-preview-flash_mascot"));
    EXPECT_FALSE(screen.find("flag-preview-chat"));
    EXPECT_TRUE(screen.find("feature-chat-policy-wording"));
    shots(u"features-admin"_s);

    ASSERT_TRUE(switchOn(screen, u"flag-switch-chat_policy"_s));
    ASSERT_TRUE(clickShown(u"flag-switch-chat_policy"_s));
    ASSERT_TRUE(waitForNotice(u"Turned off."_s));
    EXPECT_FALSE(switchOn(screen, u"flag-switch-chat_policy"_s));
    const auto sent = screen.service().requestsTo("PUT", "/api/v1/admin/feature-flags/:key");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json.object().value("enabled"), QJsonValue(false));
    EXPECT_GE(requestsTo("GET", "/api/v1/feature-flags"), 1u); // the device's switches read again
}

TEST_F(ConsoleScreens, ARefusedSwitchStaysWhereTheServerHasIt)
{
    ASSERT_TRUE(screen.open(u"/home/admin/features"_s));
    ASSERT_TRUE(screen.waitFor("flag-switch-chat"));
    const std::size_t loads = requestsTo("GET", "/api/v1/admin/feature-flags");
    screen.service().failNext("PUT", "/api/v1/admin/feature-flags/:key",
                              Failure::status(403, "FORBIDDEN", "You may not change switches."));
    ASSERT_TRUE(clickShown(u"flag-switch-chat"_s));
    ASSERT_TRUE(waitForNotice(u"You may not change switches."_s));
    ASSERT_TRUE(screen.waitUntil([&] { return requestsTo("GET", "/api/v1/admin/feature-flags") > loads; }));
    ASSERT_TRUE(screen.waitFor("flag-switch-chat"));
    EXPECT_TRUE(switchOn(screen, u"flag-switch-chat"_s));
}

TEST_F(ConsoleScreens, AnAnswerWithoutABodyReadsTheListAgain)
{
    // The server takes the change but answers nothing: the list read again decides the notice.
    screen.service().route("PUT", "/api/v1/admin/feature-flags/:key",
                           [](const qm::test::FakeRequest&) { return FakeResponse::noContent(); });
    ASSERT_TRUE(screen.open(u"/home/admin/features"_s));
    ASSERT_TRUE(screen.waitFor("flag-switch-chat"));
    const std::size_t loads = requestsTo("GET", "/api/v1/admin/feature-flags");
    ASSERT_TRUE(clickShown(u"flag-switch-chat"_s));
    // The demo list still has it on: no "Turned off." and the switch stays on.
    ASSERT_TRUE(waitForNotice(u"chat was not changed."_s));
    EXPECT_GT(requestsTo("GET", "/api/v1/admin/feature-flags"), loads);
    EXPECT_TRUE(switchOn(screen, u"flag-switch-chat"_s));
}

TEST_F(ConsoleScreens, ABusySwitchTakesNoSecondChange)
{
    qm::test::FakeGate changed;
    screen.service().failAlways("PUT", "/api/v1/admin/feature-flags/:key", Failure::held(changed));
    ASSERT_TRUE(screen.open(u"/home/admin/features"_s));
    ASSERT_TRUE(screen.waitFor("flag-switch-chat"));
    auto controller = screen.registry().find<qm::FeatureFlagsController>();
    qm::api::AdminFeatureFlagDto chat;
    chat.key = u"chat"_s;
    controller->toggle(chat, false);
    controller->toggle(chat, false);
    ASSERT_TRUE(screen.waitFor("flag-busy-chat"));
    EXPECT_FALSE(screen.find<QAbstractButton>("flag-switch-chat")->isEnabled());
    EXPECT_TRUE(screen.find<QAbstractButton>("flag-switch-avatars")->isEnabled()); // others stay usable
    changed.open();
    ASSERT_TRUE(waitForNotice(u"Turned off."_s));
    EXPECT_EQ(requestsTo("PUT", "/api/v1/admin/feature-flags/:key"), 1u);
}

TEST_F(SupervisorConsoleScreens, ASupervisorMayTryASwitchAndTheServerRefuses)
{
    ASSERT_TRUE(screen.open(u"/home/admin/features"_s));
    ASSERT_TRUE(screen.waitFor("flag-switch-chat"));
    EXPECT_TRUE(screen.find<QAbstractButton>("flag-switch-chat")->isEnabled());
    EXPECT_TRUE(screen.find("flag-preview-avatars")); // a supervisor may preview
    shots(u"features-supervisor"_s);

    const std::size_t loads = requestsTo("GET", "/api/v1/admin/feature-flags");
    ASSERT_TRUE(clickShown(u"flag-switch-chat"_s));
    ASSERT_TRUE(waitForNotice(u"Only an administrator can change feature switches."_s));
    EXPECT_EQ(requestsTo("PUT", "/api/v1/admin/feature-flags/:key"), 1u);
    ASSERT_TRUE(screen.waitUntil([&] { return requestsTo("GET", "/api/v1/admin/feature-flags") > loads; }));
    ASSERT_TRUE(screen.waitFor("flag-switch-chat"));
    EXPECT_TRUE(switchOn(screen, u"flag-switch-chat"_s)); // as the server still has it
}

// A curator may read the board but not preview a switch.
class CuratorConsoleScreens : public ConsoleScreens
{
protected:
    QStringList globalRoles() const override { return {u"CURATOR"_s}; }
};

TEST_F(CuratorConsoleScreens, PreviewsAreForAdministratorsAndSupervisorsOnly)
{
    ASSERT_TRUE(screen.open(u"/home/admin/features"_s));
    ASSERT_TRUE(screen.waitFor("flag-switch-avatars"));
    EXPECT_FALSE(screen.find("flag-preview-avatars"));
    EXPECT_FALSE(screen.find("flag-preview-flash_mascot"));
    EXPECT_TRUE(
        screen.find("feature-chat-policy-wording")); // the wording link is on the row whatever the switch
}

// --- The people search ---

TEST_F(ConsoleScreens, OneSearchThreeHundredMillisecondsAfterTheLastKey)
{
    ASSERT_TRUE(screen.open(u"/home/admin/people"_s));
    ASSERT_TRUE(screen.waitFor("people-search"));
    EXPECT_EQ(screen.text("people-hint"), QString()); // the state's own label holds the text
    ASSERT_TRUE(screen.type(u"people-search"_s, u" a"_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        auto c = screen.registry().find<qm::PeopleRolesController>();
        return c->query.peek() == u" a"_s;
    }));
    screen.fakeClock()->advance(400ms);
    screen.settle();
    EXPECT_EQ(requestsTo("GET", "/api/v1/admin/users"), 0u); // one letter after trimming sends nothing
    ASSERT_TRUE(screen.type(u"people-search"_s, u"de"_s));
    screen.fakeClock()->advance(299ms);
    screen.settle();
    EXPECT_EQ(requestsTo("GET", "/api/v1/admin/users"), 0u);
    screen.fakeClock()->advance(1ms);
    ASSERT_TRUE(screen.service().waitForRequestTo("GET", "/api/v1/admin/users"));
    ASSERT_TRUE(screen.waitFor("person-user-bola"));
    const auto sent = screen.service().requestsTo("GET", "/api/v1/admin/users");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("q"), "ade");
    EXPECT_EQ(sent[0].queryValue("size"), "20");
    shots(u"people-results"_s);
}

TEST_F(ConsoleScreens, AnOlderSearchNeverReplacesANewerOne)
{
    qm::test::FakeGate older; // the answer for "ad" comes after the one for "ada"
    screen.service().route("GET", "/api/v1/admin/users", [older](const qm::test::FakeRequest& request) {
        const bool old = request.queryValue("q") == "ad";
        QJsonArray items{QJsonObject{{"userId", old ? "user-old" : "user-new"},
                                     {"displayName", old ? "Old answer" : "New answer"},
                                     {"roles", QJsonArray{}}}};
        auto answer = FakeResponse::json(200, QJsonObject{{"items", items}});
        if (old) answer.until(older);
        return answer;
    });
    ASSERT_TRUE(screen.open(u"/home/admin/people"_s));
    auto c = screen.registry().find<qm::PeopleRolesController>();
    c->search(u"ad"_s);
    screen.fakeClock()->advance(300ms);
    ASSERT_TRUE(screen.service().waitForRequestTo("GET", "/api/v1/admin/users"));
    c->search(u"ada"_s);
    screen.fakeClock()->advance(300ms);
    ASSERT_TRUE(screen.waitFor("person-user-new"));
    older.open();
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; })); // the old answer came
    screen.settle();
    EXPECT_TRUE(screen.find("person-user-new"));
    EXPECT_FALSE(screen.find("person-user-old"));
}

TEST_F(ConsoleScreens, AFailedSearchOffersRetryNotNobodyMatches)
{
    screen.service().failNext("GET", "/api/v1/admin/users",
                              Failure::status(500, "BOOM", "The directory is down."));
    ASSERT_TRUE(screen.open(u"/home/admin/people"_s));
    ASSERT_TRUE(screen.waitFor("people-search"));
    ASSERT_TRUE(screen.type(u"people-search"_s, u"bola"_s));
    screen.fakeClock()->advance(300ms);
    ASSERT_TRUE(screen.waitFor("people-retry"));
    EXPECT_EQ(screen.text("people-error"), u"The directory is down."_s);
    EXPECT_FALSE(screen.find("people-none"));
    shots(u"people-failure"_s);
    ASSERT_TRUE(screen.click("people-retry"));
    ASSERT_TRUE(screen.waitFor("person-user-bola"));
    EXPECT_FALSE(screen.find("people-retry"));
}

TEST_F(ConsoleScreens, ACardOpensThatUsersRolesWithTheirName)
{
    ASSERT_TRUE(screen.open(u"/home/admin/people"_s));
    auto c = screen.registry().find<qm::PeopleRolesController>();
    c->search(u"uche"_s);
    screen.fakeClock()->advance(300ms);
    ASSERT_TRUE(screen.waitFor("person-user-uche"));
    ASSERT_TRUE(screen.press(u"person-user-uche"_s, Qt::Key_Return)); // Enter opens the row
    ASSERT_TRUE(screen.waitFor("roles-name"));
    EXPECT_EQ(screen.text("roles-name"), u"uche@quillmere.test"_s); // no name: the address
}

// --- One user's roles ---

TEST_F(ConsoleScreens, AnAdministratorGrantsARoleTheServerConfirms)
{
    QVariantMap arguments{{u"displayName"_s, u"Bola Ade"_s}};
    ASSERT_TRUE(screen.open(u"/home/admin/users/user-bola/roles"_s, arguments));
    ASSERT_TRUE(screen.waitFor("role-SME"));
    EXPECT_EQ(screen.text("roles-name"), u"Bola Ade"_s);
    EXPECT_EQ(screen.text("roles-email"), u"bola.ade@quillmere.test"_s);
    EXPECT_FALSE(screen.find("roles-group")); // no group given
    EXPECT_FALSE(switchOn(screen, u"role-SME"_s));
    ASSERT_TRUE(clickShown(u"role-SME"_s));
    ASSERT_TRUE(waitForNotice(u"SME granted"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return switchOn(screen, u"role-SME"_s); }));
    EXPECT_EQ(requestsTo("PUT", "/api/v1/admin/users/:userId/roles/:role"), 1u);
}

TEST_F(ConsoleScreens, RolesAreNamedAsTheServerNamesThem)
{
    // Opened from a group: the group's two switches and the platform's three, each titled with
    // its name as the server writes it.
    QVariantMap arguments{{u"groupId"_s, u"grp-roles-demo"_s},
                          {u"groupName"_s, u"Thursday physics circle"_s}};
    ASSERT_TRUE(screen.open(u"/home/admin/users/user-chidi/roles"_s, arguments));
    ASSERT_TRUE(screen.waitFor("role-MEMBER"));
    for (const char* name : {"SME", "CURATOR", "SUPERVISOR", "TUTOR", "MEMBER"}) {
        auto* sw = screen.find<qm::QMSwitchRow>(u"role-"_s + QLatin1String(name));
        ASSERT_TRUE(sw) << name;
        EXPECT_EQ(sw->titleLabel()->text(), QLatin1String(name)) << name;
    }
    EXPECT_FALSE(screen.find("roles-other")); // nothing but an expert role

    // The roles this page does not change are listed as they are; a revoke names its role.
    ASSERT_TRUE(screen.open(u"/home/admin/users/user-peju/roles"_s));
    ASSERT_TRUE(screen.waitFor("role-SME"));
    EXPECT_EQ(screen.text("roles-other"), u"Other roles: PROVIDER"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return switchOn(screen, u"role-SME"_s); }));
    ASSERT_TRUE(clickShown(u"role-SME"_s));
    ASSERT_TRUE(waitForNotice(u"SME revoked"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !switchOn(screen, u"role-SME"_s); }));
    EXPECT_EQ(requestsTo("DELETE", "/api/v1/admin/users/:userId/roles/:role"), 1u);
}

TEST(PeopleRolesWords, ACardListsTheRolesAsTheServerNamesThem)
{
    const std::vector<std::pair<std::vector<QString>, QString>> cases{
        {{}, u"No roles"_s},
        {{u"ADMIN"_s}, u"ADMIN"_s},
        {{u"SME"_s, u"CURATOR"_s}, u"SME, CURATOR"_s},
        {{u"PROVIDER"_s, u"SME"_s}, u"PROVIDER, SME"_s}, // in the server's order
    };
    for (const auto& [roles, line] : cases) {
        qm::api::UserRolesDto user;
        user.roles = roles;
        EXPECT_EQ(qm::PeopleRolesController::rolesLine(user), line) << line.toStdString();
    }
}

TEST_F(ConsoleScreens, ARefusedGrantLeavesTheSwitchOffWithTheMessage)
{
    ASSERT_TRUE(screen.open(u"/home/admin/users/user-bola/roles"_s));
    ASSERT_TRUE(screen.waitFor("role-CURATOR"));
    screen.service().failNext("PUT", "/api/v1/admin/users/:userId/roles/:role",
                              Failure::status(403, "FORBIDDEN", "Only an administrator can change roles."));
    ASSERT_TRUE(clickShown(u"role-CURATOR"_s));
    ASSERT_TRUE(waitForNotice(u"Only an administrator can change roles."_s));
    ASSERT_TRUE(screen.waitFor("role-CURATOR"));
    EXPECT_FALSE(switchOn(screen, u"role-CURATOR"_s));
}

TEST_F(ConsoleScreens, ARoleAnswerWithoutABodyReadsTheRolesAgain)
{
    struct Case
    {
        const char* name;
        bool serverKeepsIt; // whether the server really granted it
        QString notice;
    };
    for (const Case& c :
         {Case{"granted", true, u"SME granted"_s}, Case{"not granted", false, u"SME was not changed."_s}}) {
        SCOPED_TRACE(c.name);
        const bool keeps = c.serverKeepsIt;
        screen.service().route("PUT", "/api/v1/admin/users/:userId/roles/:role",
                               [](const qm::test::FakeRequest&) { return FakeResponse::noContent(); });
        screen.service().route(
            "GET", "/api/v1/admin/users/:userId/roles", [keeps](const qm::test::FakeRequest&) {
                QJsonArray roles;
                if (keeps) roles.append("SME");
                return FakeResponse::json(200, QJsonObject{{"userId", "user-femi"}, {"roles", roles}});
            });
        ASSERT_TRUE(screen.open(u"/home/admin/users/user-femi/roles"_s));
        ASSERT_TRUE(screen.waitFor("role-SME"));
        clearNotices();
        const std::size_t reads = requestsTo("GET", "/api/v1/admin/users/:userId/roles");
        auto controller = screen.registry().find<qm::UserRolesController>();
        controller->toggle(u"SME"_s, true);
        ASSERT_TRUE(waitForNotice(c.notice));
        EXPECT_EQ(requestsTo("GET", "/api/v1/admin/users/:userId/roles"), reads + 1);
        EXPECT_EQ(controller->has(u"SME"_s), keeps);
    }
}

TEST_F(ConsoleScreens, ABusyRoleTakesNoSecondChangeAndAdminIsNeverChanged)
{
    qm::test::FakeGate granted;
    screen.service().failAlways("PUT", "/api/v1/admin/users/:userId/roles/:role", Failure::held(granted));
    ASSERT_TRUE(screen.open(u"/home/admin/users/user-segun/roles"_s));
    ASSERT_TRUE(screen.waitFor("role-SME"));
    EXPECT_EQ(screen.text("roles-other"), u"Other roles: ADMIN"_s);
    auto controller = screen.registry().find<qm::UserRolesController>();
    controller->toggle(u"ADMIN"_s, false);
    controller->toggle(u"PROVIDER"_s, true);
    controller->toggle(u"SME"_s, true);
    controller->toggle(u"SME"_s, true);
    ASSERT_TRUE(screen.waitFor("role-busy-SME"));
    EXPECT_FALSE(screen.find<QAbstractButton>("role-SME")->isEnabled());
    granted.open();
    ASSERT_TRUE(waitForNotice(u"SME granted"_s));
    EXPECT_EQ(requestsTo("PUT", "/api/v1/admin/users/:userId/roles/:role"), 1u);
    EXPECT_EQ(requestsTo("DELETE", "/api/v1/admin/users/:userId/roles/:role"), 0u);
}

TEST_F(ConsoleScreens, InAGroupTheTutorAndMemberSwitchesFollowTheirConditions)
{
    struct Case
    {
        const char* user;
        bool memberSwitch; // an SME who is a plain member of the group
    };
    for (const Case& c : {Case{"user-chidi", true}, Case{"demo-tutor", false}, Case{"user-bola", false},
                          Case{"user-femi", false}}) {
        SCOPED_TRACE(c.user);
        QVariantMap arguments{{u"displayName"_s, u"Someone"_s},
                              {u"groupId"_s, u"grp-roles-demo"_s},
                              {u"groupName"_s, u"Thursday physics circle"_s}};
        ASSERT_TRUE(
            screen.open(u"/home/admin/users/"_s + QString::fromLatin1(c.user) + u"/roles"_s, arguments));
        ASSERT_TRUE(screen.waitFor("role-TUTOR"));
        EXPECT_EQ(screen.find("role-MEMBER") != nullptr, c.memberSwitch);
    }
    // The members were read active, staff and others, 100 each.
    const auto asked = screen.service().requestsTo("GET", "/api/v1/groups/:groupId/members");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().queryValue("status"), "ACTIVE");
    EXPECT_EQ(asked.back().queryValue("size"), "100");
    EXPECT_TRUE(switchOn(screen, u"role-TUTOR"_s) == false);
}

TEST_F(ConsoleScreens, CountingAnExpertAsAStudentOfTheGroup)
{
    QVariantMap arguments{{u"groupId"_s, u"grp-roles-demo"_s},
                          {u"groupName"_s, u"Thursday physics circle"_s}};
    ASSERT_TRUE(screen.open(u"/home/admin/users/user-chidi/roles"_s, arguments));
    ASSERT_TRUE(screen.waitFor("role-MEMBER"));
    EXPECT_EQ(screen.text("roles-name"), u"Chidi Okafor"_s); // from the server when not given
    shots(u"roles-admin-group"_s);
    ASSERT_TRUE(clickShown(u"role-MEMBER"_s));
    ASSERT_TRUE(waitForNotice(u"Counted as a student of Thursday physics circle"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return switchOn(screen, u"role-MEMBER"_s); }));
    const auto sent = screen.service().requestsTo("PUT", "/api/v1/groups/:groupId/members/:userId/standing");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json.object().value("countsAsMember"), QJsonValue(true));
}

TEST_F(ConsoleScreens, ABusyGroupSwitchTakesNoSecondChange)
{
    qm::test::FakeGate appointed;
    screen.service().failAlways("PUT", "/api/v1/groups/:groupId/members/:userId/tutor",
                                Failure::held(appointed));
    QVariantMap arguments{{u"groupId"_s, u"grp-roles-demo"_s}};
    ASSERT_TRUE(screen.open(u"/home/admin/users/user-chidi/roles"_s, arguments));
    ASSERT_TRUE(screen.waitFor("role-TUTOR"));
    auto controller = screen.registry().find<qm::UserRolesController>();
    controller->toggleTutor(true);
    controller->toggleTutor(true);
    ASSERT_TRUE(screen.waitFor("role-busy-TUTOR"));
    appointed.open();
    ASSERT_TRUE(waitForNotice(u"Now a tutor of this group"_s));
    EXPECT_EQ(requestsTo("PUT", "/api/v1/groups/:groupId/members/:userId/tutor"), 1u);
    EXPECT_TRUE(controller->isTutor.peek());
}

TEST_F(SupervisorConsoleScreens, ASupervisorNeverReadsOrChangesPlatformRoles)
{
    ASSERT_TRUE(screen.open(u"/home/admin/users/user-chidi/roles"_s, u"Chidi Okafor"_s));
    ASSERT_TRUE(screen.waitFor("roles-name"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("roles-loading"); }));
    EXPECT_EQ(screen.text("roles-name"), u"Chidi Okafor"_s);
    EXPECT_FALSE(screen.find("roles-platform"));
    EXPECT_FALSE(screen.find("role-SME"));
    EXPECT_FALSE(screen.find("roles-other"));
    EXPECT_EQ(screen.text("roles-admin-only"),
              u"Only an administrator can see and change a person's roles across Quillmere."_s);
    shots(u"roles-supervisor"_s);
    auto controller = screen.registry().find<qm::UserRolesController>();
    controller->toggle(u"SME"_s, true);
    screen.settle();
    EXPECT_EQ(requestsTo("GET", "/api/v1/admin/users/:userId/roles"), 0u);
    EXPECT_EQ(requestsTo("PUT", "/api/v1/admin/users/:userId/roles/:role"), 0u);
}

} // namespace
