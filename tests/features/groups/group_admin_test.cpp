// The members and settings pages over the demo: the row actions by status and role, the staff
// list, a failed row action told as a notice with the list still shown, one action per row;
// the settings form's defaults, the save body (all seven settings, an emptied name none), and
// archiving through its question.
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/features/groups/members/group_members_controller.h"
#include "app/features/groups/settings/group_settings_controller.h"
#include "groups_rig.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_icon_names.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"

#include <QAbstractButton>
#include <QTest>

#include <chrono>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::test::Failure;

class GroupMembers : public qm::test::GroupsScreens
{
protected:
    std::shared_ptr<qm::GroupMembersController> members()
    {
        return screen.registry().findOrNull<qm::GroupMembersController>(u"grp-inst"_s);
    }
    bool idle()
    {
        const bool done = screen.waitUntil([&] {
            auto c = members();
            return c && !c->loading.peek() && !c->page.running() && c->busyRows.peek().isEmpty();
        });
        screen.settle();
        return done;
    }
    QWidget* action(const char* row, const char* name)
    {
        QWidget* r = screen.find(u"member-"_s + QLatin1String(row));
        return r ? r->findChild<QWidget*>(QLatin1String(name)) : nullptr;
    }
};

TEST_F(GroupMembers, RowActionsFollowStatusAndRole)
{
    ASSERT_TRUE(screen.open(qm::Routes::groupMembersPath(u"grp-inst"_s)));
    ASSERT_TRUE(screen.waitFor(u"member-user-bola"_s));
    ASSERT_TRUE(idle());
    EXPECT_FALSE(onUnknownLink());
    EXPECT_TRUE(action("user-bola", "member-appoint"));
    EXPECT_TRUE(action("user-bola", "member-roles"));
    EXPECT_TRUE(action("user-bola", "member-remove"));
    EXPECT_FALSE(action("user-bola", "member-approve"));
    // A tutor stays unless the group lets its managers remove tutors.
    EXPECT_FALSE(action("user-tutor", "member-remove"));
    // The signed-in user's own row offers no message.
    EXPECT_FALSE(action("demo-student", "member-message"));
    shots(u"members"_s);

    members()->setStatusFilter(u"INVITED"_s);
    ASSERT_TRUE(screen.waitFor(u"member-user-ifeoma"_s));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(action("user-ifeoma", "member-approve"));
    EXPECT_FALSE(action("user-ifeoma", "member-remove"));
    EXPECT_FALSE(action("user-ifeoma", "member-appoint"));

    members()->setStatusFilter(u"REMOVED"_s);
    ASSERT_TRUE(screen.waitFor(u"member-user-segun"_s));
    ASSERT_TRUE(idle());
    for (const char* name : {"member-approve", "member-remove", "member-appoint", "member-roles"})
        EXPECT_FALSE(action("user-segun", name)) << name;
}

TEST_F(GroupMembers, RowActionsAndViewsDrawTheIconsTheyAreDescribedWith)
{
    ASSERT_TRUE(screen.open(qm::Routes::groupMembersPath(u"grp-inst"_s)));
    ASSERT_TRUE(screen.waitFor(u"member-user-bola"_s));
    ASSERT_TRUE(idle());
    const auto iconOf = [&](const char* row, const char* name) {
        auto* button = qobject_cast<qm::QMIconButton*>(action(row, name));
        return button ? button->iconKind() : qm::QMIconKind::none;
    };
    const struct
    {
        const char* row;
        const char* action;
        const char* icon;
    } rows[] = {
        {"user-bola", "member-appoint", "premium-badge outline"},
        {"user-bola", "member-roles", "badge outline"},
        {"user-bola", "member-remove", "person-remove outline"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(iconOf(r.row, r.action), qm::iconNamed(QString::fromLatin1(r.icon))) << r.action;
    auto* views = screen.find<qm::QMSegmented>(u"members-kind"_s);
    ASSERT_TRUE(views);
    EXPECT_EQ(views->iconOf(u"members"_s), qm::iconNamed(u"people"_s));
    EXPECT_EQ(views->iconOf(u"staff"_s), qm::iconNamed(u"badge"_s));

    members()->setStatusFilter(u"INVITED"_s);
    ASSERT_TRUE(screen.waitFor(u"member-user-ifeoma"_s));
    ASSERT_TRUE(idle());
    EXPECT_EQ(iconOf("user-ifeoma", "member-approve"), qm::iconNamed(u"check-circle outline"_s));
}

TEST_F(GroupMembers, EachRowActionSitsInTheSameColumnOnEveryRow)
{
    // With names reportable, every row but the signed-in user's own has the report menu in
    // front of its other actions; the tutor's row also lacks Bola's remove action.
    QTemporaryDir namesFolder;
    std::unique_ptr<qm::KeyValueBox> namesBox = qm::KeyValueBox::open(namesFolder.path(), u"names"_s);
    qm::KeyValueBox* kept = namesBox.get();
    screen.registry().put(std::make_shared<qm::NameVisibilityService>(
        std::make_shared<qm::api::UsersApi>(transport), std::make_shared<qm::api::SpacesApi>(transport),
        [] { return std::optional<QString>(u"Ada"_s); },
        [] { return std::optional<QString>(u"demo-student"_s); },
        [kept]() -> qm::KeyValueBox& { return *kept; }));
    setSwitches(QJsonObject{{"shareable_invite_links", true}, {"name_visibility", true}});
    ASSERT_TRUE(screen.open(qm::Routes::groupMembersPath(u"grp-inst"_s)));
    ASSERT_TRUE(screen.waitFor(u"member-user-bola"_s));
    ASSERT_TRUE(idle());
    auto* list = screen.find(u"members-rows"_s);
    ASSERT_TRUE(list);
    ASSERT_TRUE(action("user-bola", "member-row-more"));
    ASSERT_FALSE(action("demo-student", "member-row-more"));
    ASSERT_TRUE(action("user-bola", "member-remove"));
    ASSERT_FALSE(action("user-tutor", "member-remove"));
    int compared = 0;
    for (const char* name :
         {"member-message", "member-row-more", "member-appoint", "member-roles", "member-remove"}) {
        std::optional<int> left;
        for (const char* row : {"user-bola", "user-tutor", "demo-student"}) {
            QWidget* button = action(row, name);
            if (!button || !button->isVisible()) continue;
            const int x = button->mapTo(list, QPoint(0, 0)).x();
            if (!left) {
                left = x;
                continue;
            }
            EXPECT_EQ(x, *left) << name << " on " << row;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0) << "no action is shown on two rows";
    shots(u"members-reportable"_s);
}

TEST_F(GroupMembers, StaffAreAskedForAsActiveStaff)
{
    ASSERT_TRUE(screen.open(qm::Routes::groupMembersPath(u"grp-inst"_s)));
    ASSERT_TRUE(idle());
    const auto before = requestsTo("GET", "/api/v1/groups/grp-inst/members");
    members()->setShowStaff(false); // already so: nothing
    screen.settle();
    EXPECT_EQ(requestsTo("GET", "/api/v1/groups/grp-inst/members"), before);
    members()->setShowStaff(true);
    ASSERT_TRUE(screen.waitFor(u"member-user-tutor"_s));
    ASSERT_TRUE(idle());
    const auto asked = screen.service().requestsTo("GET", "/api/v1/groups/grp-inst/members");
    EXPECT_EQ(asked.back().queryValue("staff"), "true");
    EXPECT_EQ(asked.back().queryValue("status"), "ACTIVE");
    EXPECT_FALSE(screen.find(u"members-status"_s));
    // A member's global roles, one chip each, as the server names them.
    QStringList roles;
    for (auto* chip : screen.find(u"member-user-tutor"_s)->findChildren<qm::QMTag*>(u"member-role"_s))
        roles << chip->label();
    EXPECT_EQ(roles, (QStringList{u"SME"_s, u"CURATOR"_s}));
    shots(u"members-staff"_s);
}

TEST_F(GroupMembers, AFailedRemoveIsToldWhileTheListStaysAndARowActsOnce)
{
    ASSERT_TRUE(screen.open(qm::Routes::groupMembersPath(u"grp-inst"_s)));
    ASSERT_TRUE(screen.waitFor(u"member-user-bola"_s));
    ASSERT_TRUE(idle());
    qm::test::FakeGate refusal;
    screen.service().failNext(
        "DELETE", "/api/v1/groups/grp-inst/members/:userId",
        Failure::status(409, "LAST_OWNER", "Bola still owns tests here.").until(refusal));
    auto c = members();
    qm::api::GroupMemberDto bola;
    bola.userId = u"user-bola"_s;
    c->launch(c->remove(bola));
    c->launch(c->remove(bola));
    refusal.open();
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText().contains(u"still owns tests"_s); }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(requestsTo("DELETE", "/api/v1/groups/grp-inst/members/:userId"), 1u);
    EXPECT_TRUE(screen.find(u"member-user-bola"_s)); // the list stays
}

TEST_F(GroupMembers, AppointingAsksFirstAndLeavingReloadsThePage)
{
    ASSERT_TRUE(screen.open(qm::Routes::groupMembersPath(u"grp-inst"_s)));
    ASSERT_TRUE(screen.waitFor(u"member-user-chidi"_s));
    ASSERT_TRUE(idle());
    QWidget* appoint = action("user-chidi", "member-appoint");
    ASSERT_TRUE(appoint);
    QTest::mouseClick(static_cast<QAbstractButton*>(appoint), Qt::LeftButton);
    ASSERT_TRUE(screen.waitFor(u"dialog-cancel"_s));
    shots(u"members-appoint"_s);
    ASSERT_TRUE(screen.click(u"dialog-cancel"_s));
    screen.settle();
    EXPECT_EQ(requestsTo("POST", "/api/v1/groups/grp-inst/coordinator"), 0u);
    QTest::mouseClick(static_cast<QAbstractButton*>(action("user-chidi", "member-appoint")), Qt::LeftButton);
    ASSERT_TRUE(screen.waitFor(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.click(u"dialog-confirm"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return requestsTo("POST", "/api/v1/groups/grp-inst/coordinator") == 1; }));
    const auto sent =
        screen.service().requestsTo("POST", "/api/v1/groups/grp-inst/coordinator").back().json.object();
    EXPECT_EQ(sent.value("userId").toString(), u"user-chidi"_s);
    EXPECT_EQ(sent.value("demotePrevious"), QJsonValue(true));

    screen.service().route("DELETE", "/api/v1/groups/grp-inst/members/me",
                           [](const qm::test::FakeRequest&) { return qm::test::FakeResponse::noContent(); });
    ASSERT_TRUE(screen.click(u"members-leave"_s));
    ASSERT_TRUE(screen.waitFor(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.click(u"dialog-confirm"_s));
    // The appointment's own reload may still be on its way: look for a read after the leave.
    const auto readAfterLeave = [&] {
        bool left = false;
        for (const auto& request : screen.service().requests()) {
            if (request.method == "DELETE" && request.path == "/api/v1/groups/grp-inst/members/me")
                left = true;
            if (left && request.method == "GET" && request.path == "/api/v1/groups/grp-inst/members")
                return true;
        }
        return false;
    };
    ASSERT_TRUE(screen.waitUntil(readAfterLeave));
    EXPECT_EQ(requestsTo("DELETE", "/api/v1/groups/grp-inst/members/me"), 1u);
    EXPECT_EQ(currentPath(), u"/home/group/grp-inst/members"_s); // the page stays
}

class GroupSettings : public qm::test::GroupsScreens
{
protected:
    std::shared_ptr<qm::GroupSettingsController> settings(const QString& id)
    {
        return screen.registry().findOrNull<qm::GroupSettingsController>(id);
    }
    bool openSettings(const QString& id)
    {
        if (!screen.open(qm::Routes::groupSettingsPath(id))) return false;
        const bool done = screen.waitUntil([&] {
            auto c = settings(id);
            return c && !c->loading.peek();
        });
        screen.settle();
        return done;
    }
};

TEST_F(GroupSettings, DefaultsAndASaveOfEverySettingWithoutAnEmptiedName)
{
    ASSERT_TRUE(openSettings(u"grp-peer-open"_s));
    EXPECT_FALSE(onUnknownLink());
    auto c = settings(u"grp-peer-open"_s);
    EXPECT_EQ(c->visibility.peek(), u"PRIVATE"_s);
    EXPECT_TRUE(c->memberUploadAllowed.peek());
    EXPECT_FALSE(c->memberTestCreateAllowed.peek());
    EXPECT_EQ(c->leaderboardVisibility.peek(), u"MEMBERS"_s);
    EXPECT_EQ(screen.find<qm::QMTextField>(u"settings-name"_s)->text(), u"Saturday physics circle"_s);
    EXPECT_FALSE(screen.find(u"settings-archive"_s)); // a member, not the owner
    shots(u"settings"_s);

    screen.service().json("PATCH", "/api/v1/groups/grp-peer-open", 200,
                          R"({"id":"grp-peer-open","name":"Saturday physics circle"})");
    screen.find<qm::QMTextField>(u"settings-name"_s)->setText(u"   "_s);
    ASSERT_TRUE(screen.click(u"settings-save"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return requestsTo("PATCH", "/api/v1/groups/grp-peer-open") == 1; }));
    const QJsonObject body =
        screen.service().requestsTo("PATCH", "/api/v1/groups/grp-peer-open").back().json.object();
    EXPECT_FALSE(body.contains("name"));
    for (const char* key :
         {"visibility", "memberUploadAllowed", "memberTestCreateAllowed", "requireJoinApproval",
          "coordinatorAnalyticsVisible", "coordinatorCancelAllowed", "leaderboardVisibility"})
        EXPECT_TRUE(body.contains(QLatin1String(key))) << key;
}

TEST_F(GroupSettings, TheRealNamesSectionShowsOnceTheGroupsSpaceIsKnown)
{
    QTemporaryDir namesFolder;
    std::unique_ptr<qm::KeyValueBox> namesBox = qm::KeyValueBox::open(namesFolder.path(), u"names"_s);
    qm::KeyValueBox* kept = namesBox.get();
    screen.registry().put(std::make_shared<qm::NameVisibilityService>(
        std::make_shared<qm::api::UsersApi>(transport), std::make_shared<qm::api::SpacesApi>(transport),
        [] { return std::optional<QString>(u"Ada"_s); }, [] { return std::optional<QString>(u"user-ada"_s); },
        [kept]() -> qm::KeyValueBox& { return *kept; }));
    setSwitches(QJsonObject{{"shareable_invite_links", true}, {"name_visibility", true}});

    ASSERT_TRUE(openSettings(u"grp-peer-open"_s));
    auto* names = screen.waitFor(u"name-policy-section"_s);
    ASSERT_TRUE(names);
    auto* toggle = screen.find<qm::QMSwitchRow>(u"name-policy-switch"_s);
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->titleLabel()->text(), u"Real names in this group"_s);
    const auto asked = screen.service().requestsTo("GET", "/api/v1/spaces/:spaceId/name-policy");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked.front().path.find("space-"), std::string::npos);
}

TEST_F(GroupSettings, TheOwnerArchivesThroughTheQuestion)
{
    screen.service().json(
        "POST", "/api/v1/spaces/space-grp-inst/archive", 200,
        R"({"id":"space-grp-inst","spaceType":"GROUP","archivedAt":"2026-03-10T09:00:00Z"})");
    ASSERT_TRUE(openSettings(u"grp-inst"_s));
    ASSERT_TRUE(screen.waitFor(u"settings-archive"_s));
    EXPECT_EQ(screen.text(u"settings-archive-heading"_s), u"When the class is finished"_s);
    EXPECT_EQ(screen.find<qm::QMChipSet>(u"settings-visibility"_s)->current(), u"UNLISTED"_s);
    shots(u"settings-owner"_s);

    ASSERT_TRUE(screen.click(u"settings-archive-button"_s));
    ASSERT_TRUE(screen.waitFor(u"dialog-cancel"_s));
    ASSERT_TRUE(screen.click(u"dialog-cancel"_s));
    screen.settle();
    EXPECT_EQ(requestsTo("POST", "/api/v1/spaces/space-grp-inst/archive"), 0u);

    ASSERT_TRUE(screen.click(u"settings-archive-button"_s));
    ASSERT_TRUE(screen.waitFor(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.click(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text(u"settings-archive-heading"_s) == u"This class is archived"_s; }));
    EXPECT_EQ(requestsTo("POST", "/api/v1/spaces/space-grp-inst/archive"), 1u);
}

} // namespace
