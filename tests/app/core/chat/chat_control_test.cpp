// The composer's state: quiet hours in the class's zone, standings and their order, slow mode,
// notes for staff and moderators, and the admin tag.
#include "app/core/chat/chat_control.h"

#include "quillmere_api_client/src/instant.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace qm;

namespace {

const QTimeZone kLagos("Africa/Lagos");

QDateTime lagos(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second), kLagos).toUTC();
}

qm::api::ChatControlDto quiet(const QString& start, const QString& end, const QString& zone = "Africa/Lagos")
{
    qm::api::ChatControlDto c;
    c.quietStart = start;
    c.quietEnd = end;
    c.quietTimezone = zone;
    return c;
}

qm::api::ViewerStandingDto student() { return qm::api::ViewerStandingDto{}; }

} // namespace

TEST(ComposerStateTest, QuietHoursAcrossMidnightInLagos)
{
    struct Case
    {
        int day, hour, minute, second;
        bool quiet;
        int endDay;
    };
    const Case cases[] = {
        {2, 23, 30, 0, true, 3}, // the end is the next morning
        {3, 5, 59, 0, true, 3},  // the same morning
        {3, 6, 0, 0, false, 0},  // over at 06:00:00
        {2, 22, 0, 0, true, 3},  // begun at 22:00:00
        {2, 21, 59, 59, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2:%3:%4").arg(c.day).arg(c.hour).arg(c.minute).arg(c.second).toStdString());
        const QDateTime now = lagos(c.day, c.hour, c.minute, c.second);
        const auto end = ChatControl::quietUntil(quiet("22:00", "06:00"), now);
        ASSERT_EQ(end.has_value(), c.quiet);
        const auto state =
            ComposerState::derive(false, quiet("22:00", "06:00"), now, std::nullopt, student());
        if (!c.quiet) {
            EXPECT_EQ(state.mode, ComposerMode::open);
            continue;
        }
        EXPECT_EQ(end->toTimeZone(kLagos).date(), QDate(2026, 3, c.endDay));
        EXPECT_EQ(end->toTimeZone(kLagos).time(), QTime(6, 0));
        EXPECT_EQ(state.mode, ComposerMode::quietHours);
        EXPECT_TRUE(state.closed());
        const bool sameOffset = QDateTime(*end).toLocalTime().offsetFromUtc() == kLagos.offsetFromUtc(*end);
        EXPECT_EQ(state.message, sameOffset ? QString("Chat is closed until 6:00 am.")
                                            : QString("Chat is closed until 6:00 am (Lagos time)."));
    }
}

TEST(ComposerStateTest, BoundsThatAreNotTimesMeanNoQuietHours)
{
    EXPECT_FALSE(ChatControl::quietUntil(quiet("22:00", "22:00"), lagos(2, 22, 30)));
    EXPECT_FALSE(ChatControl::quietUntil(quiet("24:00", "06:00"), lagos(2, 23, 0)));
    EXPECT_FALSE(ChatControl::quietUntil(quiet("07:60", "08:00"), lagos(2, 7, 30)));
    EXPECT_FALSE(ChatControl::quietUntil(quiet("seven", "08:00"), lagos(2, 7, 30)));
    EXPECT_EQ(ChatControl::secondsOfDay(QString("7:5")), 7 * 3600 + 5 * 60);
    EXPECT_EQ(ChatControl::secondsOfDay(QString("07:05:09.5")), 7 * 3600 + 5 * 60 + 9);
    EXPECT_FALSE(ChatControl::secondsOfDay(QString("7")));
    EXPECT_FALSE(ChatControl::secondsOfDay(QString("07:05:x")));
    // An empty zone name is Lagos.
    const auto end = ChatControl::quietUntil(quiet("22:00", "06:00", ""), lagos(2, 23, 0));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->toTimeZone(kLagos).time(), QTime(6, 0));
    EXPECT_EQ(ChatControl::zoneCity("America/New_York"), "New York");
    EXPECT_EQ(ChatControl::zoneCity("UTC"), "UTC");
}

// A second past 59 counts as written, carrying the bound into the next minute, or past midnight
// into the next day.
TEST(ComposerStateTest, SecondsPastTheMinuteCarryTheBound)
{
    struct Case
    {
        const char* start;
        const char* end;
        int hour, minute, second; // now, Lagos time, on 2 March
        std::optional<QDateTime> until;
    };
    const Case cases[] = {
        {"06:00", "07:00:75", 7, 0, 30, QDateTime(QDate(2026, 3, 2), QTime(7, 1, 15), kLagos)},
        {"06:00", "07:00:75", 7, 1, 14, QDateTime(QDate(2026, 3, 2), QTime(7, 1, 15), kLagos)},
        {"06:00", "07:00:75", 7, 1, 15, std::nullopt},
        {"06:00:90", "07:00", 6, 1, 0, std::nullopt}, // quiet from 06:01:30
        {"06:00:90", "07:00", 6, 1, 30, QDateTime(QDate(2026, 3, 2), QTime(7, 0), kLagos)},
        {"22:00", "23:59:75", 23, 59, 30, QDateTime(QDate(2026, 3, 3), QTime(0, 0, 15), kLagos)},
        {"22:00", "06:00:-30", 5, 59, 0, QDateTime(QDate(2026, 3, 2), QTime(5, 59, 30), kLagos)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.end + " at " + std::to_string(c.hour) + ":" +
                     std::to_string(c.minute) + ":" + std::to_string(c.second));
        const QDateTime now = lagos(2, c.hour, c.minute, c.second);
        const auto until = ChatControl::quietUntil(quiet(c.start, c.end), now);
        ASSERT_EQ(until.has_value(), c.until.has_value());
        if (until) {
            EXPECT_EQ(until->toUTC(), c.until->toUTC());
        }
    }
    EXPECT_EQ(ChatControl::secondsOfDay(QString("07:00:75")), 7 * 3600 + 75);
    EXPECT_EQ(ChatControl::secondsOfDay(QString("07:05:99.5")), 7 * 3600 + 5 * 60 + 99);
    EXPECT_FALSE(ChatControl::secondsOfDay(QString("23:59:2147483647"))) << "past what a time can hold";
    // The composer says when: the end as carried.
    const auto state =
        ComposerState::derive(false, quiet("06:00", "07:00:75"), lagos(2, 7, 0, 30), std::nullopt, student());
    EXPECT_EQ(state.mode, ComposerMode::quietHours);
    EXPECT_TRUE(state.message && state.message->startsWith(QString("Chat is closed until 7:01 am")))
        << state.message.value_or(QString()).toStdString();
}

TEST(ComposerStateTest, StandingsAndControlsDecideInOrder)
{
    const QDateTime now = lagos(2, 12, 0);
    qm::api::ChatControlDto nobody;
    nobody.posting = "NOBODY";
    qm::api::ChatControlDto announce;
    announce.posting = "MODERATORS_ONLY";
    qm::api::ViewerStandingDto staff;
    staff.staff = true;
    staff.moderator = true;
    qm::api::ViewerStandingDto moderator;
    moderator.moderator = true;
    qm::api::ViewerStandingDto pastSuspension;
    pastSuspension.suspended = true;
    pastSuspension.suspendedUntil = qm::api::Instant::fromQDateTime(now.addSecs(-60));
    qm::api::ViewerStandingDto mutedForGood;
    mutedForGood.muted = true;
    mutedForGood.muteActionId = "act-1";
    const auto slow = std::optional<QDateTime>(now.addSecs(20));

    struct Case
    {
        const char* name;
        std::optional<qm::api::ChatControlDto> control;
        std::optional<qm::api::ViewerStandingDto> standing;
        std::optional<QDateTime> slowUntil;
        ComposerMode mode;
        std::optional<QString> message;
        std::optional<QString> note;
    };
    const Case cases[] = {
        {"nobody closes it for staff too", nobody, staff, std::nullopt, ComposerMode::paused,
         QString("Paused by staff. You can read, but no one can post right now."), std::nullopt},
        {"announcements for a student", announce, student(), std::nullopt, ComposerMode::announcements,
         QString("Announcements only — only staff and the coordinator can post."), std::nullopt},
        {"announcements for a moderator", announce, moderator, std::nullopt, ComposerMode::open, std::nullopt,
         QString("Announcements only. You can still post here.")},
        {"announcements without a standing", announce, std::nullopt, std::nullopt, ComposerMode::open,
         std::nullopt, std::nullopt},
        {"a suspension that ended", std::nullopt, pastSuspension, std::nullopt, ComposerMode::open,
         std::nullopt, std::nullopt},
        {"muted without an end", std::nullopt, mutedForGood, std::nullopt, ComposerMode::muted,
         QString("You are muted here until a moderator lifts it."), std::nullopt},
        {"muted over a slow wait", std::nullopt, mutedForGood, slow, ComposerMode::muted,
         QString("You are muted here until a moderator lifts it."), std::nullopt},
        {"slow wait without a standing", std::nullopt, std::nullopt, slow, ComposerMode::slowMode,
         std::nullopt, std::nullopt},
        {"a moderator has no slow wait", std::nullopt, moderator, slow, ComposerMode::open, std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto state = ComposerState::derive(false, c.control, now, c.slowUntil, c.standing);
        EXPECT_EQ(state.mode, c.mode);
        EXPECT_EQ(state.message, c.message);
        EXPECT_EQ(state.note, c.note);
    }
    EXPECT_EQ(ComposerState::derive(false, std::nullopt, now, std::nullopt, mutedForGood).actionId, "act-1");
    EXPECT_EQ(ComposerState::derive(true, nobody, now, slow, mutedForGood).mode, ComposerMode::archived);
    EXPECT_EQ(ComposerState::derive(false, std::nullopt, now, slow, std::nullopt).until, slow);
}

TEST(ComposerStateTest, StaffDuringQuietHoursKeepTheComposerWithANote)
{
    qm::api::ViewerStandingDto staff;
    staff.staff = true;
    const QDateTime now = lagos(2, 23, 30);
    const auto state = ComposerState::derive(false, quiet("22:00", "06:00"), now, std::nullopt, staff);
    EXPECT_EQ(state.mode, ComposerMode::open);
    ASSERT_TRUE(state.note);
    EXPECT_TRUE(state.note->startsWith("Quiet hours until 6:00 am"));
    EXPECT_TRUE(state.note->endsWith(": students can't post, and no one's phone will buzz."));
    // Without a standing, quiet hours neither close nor note.
    EXPECT_EQ(ComposerState::derive(false, quiet("22:00", "06:00"), now, std::nullopt, std::nullopt),
              ComposerState{});
}

TEST(ComposerStateTest, TheAdminTag)
{
    const std::pair<const char*, bool> cases[] = {
        {"@admin", true},    {"  @Admin please", true}, {"\t@ADMIN, help", true}, {"@administrator", false},
        {"@admin_x", false}, {"@admin1", false},        {"hi @admin", false},     {"", false},
        {"@adminé", false},  {"@admin!", true},
    };
    for (const auto& [text, tags] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(tagsAdmin(QString::fromUtf8(text)), tags);
    }
}
