// The chat section of a class's and a group's settings, in a small host page: who sees which
// switch, each change as one request with its field, quiet hours, a refused or dropped change
// snapping back, and the change log. The wording helpers of the controls are checked as tables.
#include "app/core/chat/chat_control.h"
#include "app/core/shared_ui/chat_switches.h"
#include "app/core/shared_ui/chat_switches_section.h"
#include "chat_pages_fixture.h"
#include "demo_chat_state.h"
#include "platform/state/binding.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_dropdown.h"

#include <QJsonDocument>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kHostRoute = u"/test/chat-settings/:spaceId"_s;

// A settings page of its own: the section over the page's ChatSwitches, loaded with the space.
class ChatSettingsHost : public QWidget
{
public:
    explicit ChatSettingsHost(const qm::RouteContext& route)
    {
        setObjectName(u"chatSettingsHost"_s);
        const QString spaceId = route.param(u"spaceId"_s);
        switches = route.services().find<qm::ChatSwitches>();
        switches->launch(switches->load(spaceId));
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 24, 24, 24);
        const bool group = spaceId.startsWith(u"demo-group"_s);
        column->addWidget(
            new qm::ChatSwitchesSection(switches, spaceId, group ? u"Group"_s : u"Class"_s, group));
        column->addStretch();
        scroll->setWidget(content);
        (new QVBoxLayout(this))->addWidget(scroll);
    }
    std::shared_ptr<qm::ChatSwitches> switches;
};

class ChatSettingsSection : public qm::test::ChatPages
{
protected:
    void SetUp() override
    {
        ChatPages::SetUp();
        std::vector<qm::RouteEntry> entries = qm::test::unguardedAppRoutes();
        qm::RouteEntry host;
        host.pattern = kHostRoute;
        qm::ServiceRegistry* registry = &screen.registry();
        host.binding = qm::makeBinding([registry](const qm::RouteContext& route) {
            route.services().lazyPut<qm::ChatSwitches>(
                [registry] { return std::make_shared<qm::ChatSwitches>(registry); });
        });
        host.view = [](const qm::RouteContext& route) -> QWidget* { return new ChatSettingsHost(route); };
        entries.push_back(host);
        screen.setRoutes(entries, qm::AppPages::unknownLink());
    }

    qm::ChatSwitches* switches()
    {
        auto* page = screen.page();
        auto* host = page ? dynamic_cast<ChatSettingsHost*>(page) : nullptr;
        if (!host && page) host = page->findChild<ChatSettingsHost*>();
        return host ? host->switches.get() : nullptr;
    }

    bool openSettings(const QString& spaceId)
    {
        if (!screen.open(u"/test/chat-settings/"_s + spaceId)) return false;
        return screen.waitUntil([&] { return switches() && switches()->settings.peek(); }) &&
               screen.waitFor(u"chat-switches"_s);
    }

    std::vector<QJsonObject> puts(const QString& spaceId)
    {
        std::vector<QJsonObject> out;
        for (const auto& r : screen.service().requestsTo("PUT", "/api/v1/chat/spaces/:spaceId/settings"))
            if (r.pathParam("spaceId") == spaceId.toStdString()) out.push_back(r.json.object());
        return out;
    }

    bool checked(const QString& key)
    {
        auto* row = screen.find<QAbstractButton>(key);
        return row && row->isChecked();
    }

    void settingsAnswer(const QString& spaceId, const QJsonObject& settings)
    {
        screen.service().json("GET", "/api/v1/chat/spaces/" + spaceId.toStdString() + "/settings", 200,
                              QJsonDocument(settings).toJson().toStdString());
    }
};

} // namespace

TEST(ChatControlWords, SlowModeTimesAndChanges)
{
    const std::vector<std::pair<std::optional<qint64>, QString>> slow{
        {std::nullopt, u"Off"_s}, {0, u"Off"_s},   {10, u"10 s"_s},   {30, u"30 s"_s},
        {60, u"1 min"_s},         {90, u"90 s"_s}, {120, u"2 min"_s}, {300, u"5 min"_s}};
    for (const auto& [seconds, label] : slow)
        EXPECT_EQ(qm::ChatControl::slowModeLabel(seconds), label) << seconds.value_or(-1);
    EXPECT_EQ(qm::ChatControl::wireTime(6, 5), u"06:05"_s);
    EXPECT_EQ(qm::ChatControl::timeLabel(u"22:00:30"_s), u"10:00 pm"_s);
    EXPECT_EQ(qm::ChatControl::timeLabel(u"00:15"_s), u"12:15 am"_s);
    EXPECT_FALSE(qm::ChatControl::timeLabel(u"25:00"_s));
    EXPECT_EQ(qm::ChatSwitches::timeOfDay(u"22:00:30"_s), QTime(22, 0));
    EXPECT_FALSE(qm::ChatSwitches::timeOfDay(u"25:00"_s));

    auto change = [](std::optional<QString> field, std::optional<QString> value,
                     std::optional<QString> by = {}) {
        qm::api::ChatControlChangeDto c;
        c.field = field;
        c.newValue = value;
        c.byName = by;
        return qm::ChatControl::describeChange(c);
    };
    EXPECT_EQ(change(u"posting"_s, u"NOBODY"_s), u"Someone set Who may post to Paused"_s);
    EXPECT_EQ(change(u"posting"_s, u"MODERATORS_ONLY"_s, u" Sam Staff "_s),
              u"Sam Staff set Who may post to Announcements only"_s);
    EXPECT_EQ(change(u"posting"_s, u"SOMETHING"_s, u"  "_s), u"Someone set Who may post to Everyone"_s);
    EXPECT_EQ(change(u"slowModeSeconds"_s, u"30"_s), u"Someone set Slow mode to 30 s"_s);
    EXPECT_EQ(change(u"slowModeSeconds"_s, u"soon"_s), u"Someone set Slow mode to Off"_s);
    EXPECT_EQ(change(u"quietStart"_s, u"22:00"_s), u"Someone set Quiet hours start to 10:00 pm"_s);
    EXPECT_EQ(change(u"quietStart"_s, u"late"_s), u"Someone set Quiet hours start to late"_s);
    EXPECT_EQ(change(u"quietEnd"_s, u""_s), u"Someone cleared Quiet hours end"_s);
    EXPECT_EQ(change(u"quietTimezone"_s, u"Africa/Lagos"_s),
              u"Someone set Quiet hours time zone to Africa/Lagos"_s);
    EXPECT_EQ(change(std::nullopt, u"x"_s), u"Someone set a setting to x"_s);
    EXPECT_EQ(change(u"colour"_s, u"blue"_s), u"Someone set colour to blue"_s);
}

TEST_F(ChatSettingsSection, AManagerSeesEverySwitchAndTheControls)
{
    ASSERT_TRUE(openSettings(u"demo-vask-1"_s));
    ASSERT_TRUE(screen.waitFor(u"chat-controls"_s));
    EXPECT_TRUE(screen.find(u"chat-enabled"_s) && checked(u"chat-enabled"_s));
    EXPECT_TRUE(screen.find(u"chat-oversight"_s));
    EXPECT_FALSE(checked(u"chat-oversight"_s));
    EXPECT_TRUE(screen.find(u"chat-images"_s));
    EXPECT_EQ(screen.find<qm::QMChipSet>(u"chat-posting"_s)->current(), u"EVERYONE"_s);
    EXPECT_EQ(screen.text(u"chat-posting-note"_s), u"Every member can post."_s);
    EXPECT_EQ(screen.find<qm::QMDropdown>(u"chat-slow-mode"_s)->current(), u"30"_s);
    EXPECT_TRUE(checked(u"chat-quiet-hours"_s));
    // Biology 101's quiet hours are set from the demo's start.
    EXPECT_EQ(screen.text(u"chat-quiet-start-time"_s),
              qm::ChatControl::timeLabel(qm::test::chatQuietStart()));
    EXPECT_EQ(screen.text(u"chat-quiet-end-time"_s), qm::ChatControl::timeLabel(qm::test::chatQuietEnd()));
    EXPECT_EQ(screen.text(u"chat-quiet-zone"_s), u"Times are Lagos time (Africa/Lagos)."_s);
    screen.shotSet(u"chat/settings-manager"_s);
}

TEST_F(ChatSettingsSection, OversightOnlyShowsTheOversightSwitchAlone)
{
    ASSERT_TRUE(openSettings(u"demo-group-1"_s));
    ASSERT_TRUE(screen.waitFor(u"chat-oversight"_s));
    EXPECT_TRUE(checked(u"chat-oversight"_s));
    EXPECT_FALSE(screen.find(u"chat-enabled"_s));
    EXPECT_FALSE(screen.find(u"chat-images"_s));
    EXPECT_FALSE(screen.find(u"chat-controls"_s));
    EXPECT_TRUE(screen.find(u"chat-switches-divider"_s)) << "the group page puts a divider above";
    screen.shotSet(u"chat/settings-oversight"_s);
}

TEST_F(ChatSettingsSection, EachChangeSendsOnlyItsFieldAndShowsTheAnswer)
{
    ASSERT_TRUE(openSettings(u"demo-vask-1"_s));
    ASSERT_TRUE(screen.waitFor(u"chat-controls"_s));
    auto* s = switches();
    screen.find<qm::QMChipSet>(u"chat-posting"_s)->onChosen(u"NOBODY"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return puts(u"demo-vask-1"_s).size() == 1u && !s->saving.peek(); }));
    EXPECT_EQ(puts(u"demo-vask-1"_s)[0], (QJsonObject{{"posting", "NOBODY"}}));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text(u"chat-posting-note"_s) ==
               u"No one can post, staff included. Everyone can still read."_s;
    }));

    screen.find<qm::QMDropdown>(u"chat-slow-mode"_s)->onChosen(u"60"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return puts(u"demo-vask-1"_s).size() == 2u && !s->saving.peek(); }));
    EXPECT_EQ(puts(u"demo-vask-1"_s)[1], (QJsonObject{{"slowModeSeconds", 60}}));
    // The same value again sends nothing.
    screen.find<qm::QMDropdown>(u"chat-slow-mode"_s)->onChosen(u"60"_s);
    screen.settle();
    EXPECT_EQ(puts(u"demo-vask-1"_s).size(), 2u);

    ASSERT_TRUE(screen.click(u"chat-quiet-hours"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return puts(u"demo-vask-1"_s).size() == 3u && !s->saving.peek(); }));
    EXPECT_EQ(puts(u"demo-vask-1"_s)[2], (QJsonObject{{"quietStart", ""}, {"quietEnd", ""}}));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return !checked(u"chat-quiet-hours"_s) && !screen.find(u"chat-quiet-start"_s); }));
    // The switch comes back on a later turn than the answer.
    ASSERT_TRUE(screen.waitUntil([&] {
        QWidget* quiet = screen.find(u"chat-quiet-hours"_s);
        return quiet && quiet->isEnabled();
    }));
    ASSERT_TRUE(screen.click(u"chat-quiet-hours"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return puts(u"demo-vask-1"_s).size() == 4u && !s->saving.peek(); }));
    EXPECT_EQ(puts(u"demo-vask-1"_s)[3], (QJsonObject{{"quietStart", "22:00"}, {"quietEnd", "06:00"}}))
        << "the stored zone is not sent again";
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text(u"chat-quiet-end-time"_s) == u"6:00 am"_s; }));
}

TEST_F(ChatSettingsSection, AnEmptyStoredZoneIsSentAsLagosAndOddTimesReadAsOff)
{
    settingsAnswer(u"demo-vask-1"_s, QJsonObject{{"chatEnabled", false},
                                                 {"canManage", true},
                                                 {"control", QJsonObject{{"posting", "LATER"},
                                                                         {"slowModeSeconds", 45},
                                                                         {"quietStart", "25:00"},
                                                                         {"quietEnd", "06:00"},
                                                                         {"quietTimezone", ""}}}});
    ASSERT_TRUE(openSettings(u"demo-vask-1"_s));
    ASSERT_TRUE(screen.waitFor(u"chat-controls"_s));
    EXPECT_FALSE(screen.find(u"chat-images"_s)) << "no pictures switch while chat is off";
    EXPECT_EQ(screen.find<qm::QMChipSet>(u"chat-posting"_s)->current(), u"EVERYONE"_s);
    EXPECT_EQ(screen.find<qm::QMDropdown>(u"chat-slow-mode"_s)->current(), u"0"_s);
    EXPECT_FALSE(checked(u"chat-quiet-hours"_s)) << "25:00 is no time";
    ASSERT_TRUE(screen.click(u"chat-quiet-hours"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return puts(u"demo-vask-1"_s).size() == 1u; }));
    EXPECT_EQ(
        puts(u"demo-vask-1"_s)[0],
        (QJsonObject{{"quietStart", "22:00"}, {"quietEnd", "06:00"}, {"quietTimezone", "Africa/Lagos"}}));
}

TEST_F(ChatSettingsSection, ASecondQuickTapIsDroppedAndARefusalSnapsBack)
{
    ASSERT_TRUE(openSettings(u"demo-vask-1"_s));
    ASSERT_TRUE(screen.waitFor(u"chat-oversight"_s));
    auto* s = switches();
    qm::test::FakeGate saved;
    screen.service().failNext("PUT", "/api/v1/chat/spaces/:spaceId/settings", qm::test::Failure::held(saved));
    ASSERT_TRUE(screen.click(u"chat-images"_s));
    // The second switch is disabled while saving; a tap that still gets through is dropped.
    auto* oversight = screen.find<QAbstractButton>(u"chat-oversight"_s);
    oversight->setEnabled(true);
    oversight->click();
    saved.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !s->saving.peek(); }));
    screen.settle();
    ASSERT_EQ(puts(u"demo-vask-1"_s).size(), 1u);
    EXPECT_EQ(puts(u"demo-vask-1"_s)[0], (QJsonObject{{"imagesEnabled", false}}));
    ASSERT_TRUE(screen.waitUntil([&] { return !checked(u"chat-oversight"_s); })) << "shows its stored value";
    EXPECT_FALSE(checked(u"chat-images"_s));

    screen.service().failNext(
        "PUT", "/api/v1/chat/spaces/:spaceId/settings",
        qm::test::Failure::status(403, "FORBIDDEN", "Only your institution can change oversight."));
    ASSERT_TRUE(screen.click(u"chat-oversight"_s));
    ASSERT_TRUE(screen.waitFor(u"chat-switches-error"_s));
    EXPECT_EQ(screen.text(u"chat-switches-error"_s), u"Only your institution can change oversight."_s);
    ASSERT_TRUE(screen.waitUntil([&] { return !checked(u"chat-oversight"_s); }))
        << "the refused switch snaps back";
    screen.shotSet(u"chat/settings-refused"_s);
}

TEST_F(ChatSettingsSection, TheChangeLogPagesOnceAtATime)
{
    ASSERT_TRUE(openSettings(u"demo-vask-1"_s));
    ASSERT_TRUE(screen.waitFor(u"chat-control-changes"_s));
    auto* s = switches();
    ASSERT_TRUE(screen.click(u"chat-control-changes"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return s->changes.peek().size() == 20u && !s->loadingChanges.peek(); }));
    ASSERT_TRUE(screen.waitFor(u"chat-changes-more"_s));
    EXPECT_TRUE(s->hasMoreChanges.peek());
    screen.shotSet(u"chat/settings-changes"_s);
    s->launch(s->loadChanges(u"demo-vask-1"_s, true));
    s->launch(s->loadChanges(u"demo-vask-1"_s, true));
    ASSERT_TRUE(
        screen.waitUntil([&] { return s->changes.peek().size() == 25u && !s->loadingChanges.peek(); }));
    screen.settle();
    const auto asked = screen.service().requestsTo("GET", "/api/v1/chat/spaces/:spaceId/settings/changes");
    ASSERT_EQ(asked.size(), 2u) << "the second tap while loading fetched nothing";
    EXPECT_EQ(asked[1].queryValue("page"), "1");
    EXPECT_FALSE(s->hasMoreChanges.peek());
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"chat-changes-more"_s); }));
}
