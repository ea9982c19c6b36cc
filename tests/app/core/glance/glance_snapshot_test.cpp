// The glance snapshot and the attention snapshot: what they keep of the server's answers, the
// staff line, the attend line and target, and the exact tile documents.
#include "app/core/glance/attention_snapshot.h"
#include "app/core/glance/glance_snapshot.h"

#include "platform/state/clock.h"

#include "qt_printers.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using qm::AttentionItem;
using qm::AttentionSnapshot;
using qm::GlanceEvent;
using qm::GlancePendingTest;
using qm::GlanceSnapshot;
using qm::api::AttentionDto;
using qm::api::AttentionItemDto;
using qm::api::GlanceDto;
using qm::api::GlancePendingTestDto;
using qm::api::GlanceStaffQueueDto;
using qm::api::Instant;
using qm::api::TimetableOccurrenceDto;

const QString kDot = QStringLiteral(" \u00B7 ");

Instant at(int day, int hour, int minute = 0, int microsecond = 0)
{
    return Instant::fromCivil(2026, 3, day, hour, minute, 0, microsecond);
}

TimetableOccurrenceDto occurrence(const QString& id, Instant start)
{
    TimetableOccurrenceDto o;
    o.eventId = id;
    o.title = QStringLiteral("Title ") + id;
    o.eventType = QStringLiteral("LECTURE");
    o.occurrenceStart = start;
    o.occurrenceEnd = Instant{start.micros + 3600LL * 1000 * 1000};
    return o;
}

GlancePendingTestDto pendingTest(const QString& id)
{
    GlancePendingTestDto t;
    t.testId = id;
    t.title = QStringLiteral("Test ") + id;
    return t;
}

GlanceStaffQueueDto queue(const QString& key, std::optional<qint64> count)
{
    GlanceStaffQueueDto q;
    q.key = key;
    q.count = count;
    return q;
}

AttentionItemDto itemDto(const QString& kind, std::optional<qint64> count, const QString& label = {})
{
    AttentionItemDto i;
    i.kind = kind;
    i.count = count;
    i.label = label.isEmpty() ? kind + QStringLiteral(" label") : label;
    i.route = QStringLiteral("/") + kind;
    return i;
}

AttentionDto attentionDto(std::vector<AttentionItemDto> items, std::optional<qint64> total = 0)
{
    AttentionDto a;
    a.total = total;
    a.items = std::move(items);
    return a;
}

// --- Attention snapshot ---

TEST(AttentionSnapshotTest, KeepsOnlyCountedItemsAndTheServersTotal)
{
    const auto snapshot = AttentionSnapshot::fromDto(attentionDto({itemDto(
        QStringLiteral("disputes"), 0),
        itemDto(QStringLiteral("vetting"), 2), itemDto(QStringLiteral("chatReports"), std::nullopt)}, 40));
    EXPECT_EQ(snapshot.total(), 40);
    ASSERT_EQ(snapshot.items().size(), 1u);
    EXPECT_EQ(snapshot.items()[0].kind(), QStringLiteral("vetting"));
    EXPECT_EQ(snapshot.items()[0].count(), 2);
}

TEST(AttentionSnapshotTest, AbsentMembersTakeTheirDefaults)
{
    AttentionItemDto bare;
    bare.count = 3;
    const AttentionItem item = AttentionItem::fromDto(bare);
    EXPECT_EQ(item.kind(), QString());
    EXPECT_EQ(item.label(), QString());
    EXPECT_EQ(item.route(), QString());
    EXPECT_EQ(item.spaceId(), std::nullopt);
    EXPECT_TRUE(item.isQueue());

    AttentionItemDto inSpace = itemDto(QStringLiteral("classJoinRequests"), 1);
    inSpace.spaceId = QStringLiteral("v1");
    inSpace.spaceName = QStringLiteral("Maths 4B");
    const AttentionItem withSpace = AttentionItem::fromDto(inSpace);
    EXPECT_EQ(withSpace.spaceId(), QStringLiteral("v1"));
    EXPECT_EQ(withSpace.spaceName(), QStringLiteral("Maths 4B"));
    EXPECT_EQ(withSpace.route(), QStringLiteral("/classJoinRequests"));

    const auto empty = AttentionSnapshot::fromDto(AttentionDto{});
    EXPECT_EQ(empty.total(), 0);
    EXPECT_TRUE(empty.items().empty());
    EXPECT_EQ(empty.biggest(), std::nullopt);
    EXPECT_EQ(empty.widgetLine(), std::nullopt);
}

TEST(AttentionSnapshotTest, QueuesBiggestAndWidgetLine)
{
    struct Case
    {
        const char* name;
        std::vector<AttentionItemDto> items;
        QStringList queues;
        std::optional<QString> biggest;
        std::optional<QString> line;
    };
    const std::vector<Case> cases = {
        {"unread chats are no queue but named in the line",
         {itemDto("unreadChats", 9, "9 unread chats"), itemDto("disputes", 2, "2 disputes")},
         {"disputes"},
         QStringLiteral("disputes"),
             QStringLiteral("Needs your attention: 9 unread chats") + kDot + QStringLiteral("2 disputes")},
             {"only unread chats: the biggest is still them",
              {itemDto("unreadChats", 4, "4 unread chats")},
              {},
              QStringLiteral("unreadChats"), QStringLiteral("Needs your attention: 4 unread chats")},
              {"equal counts: the earlier wins",
               {itemDto("vetting", 3, "a"), itemDto("disputes", 3, "b")},
               {"vetting", "disputes"},
               QStringLiteral("vetting"), QStringLiteral("Needs your attention: a") + kDot + QStringLiteral("b")},
                   {"a strictly greater later count wins",
                    {itemDto("vetting", 3, "a"), itemDto("unreadChats", 50, "c"),
                     itemDto("tutorGaps", 4, "b")},
                    {"vetting", "tutorGaps"},
                    QStringLiteral("tutorGaps"),
                                   QStringLiteral("Needs your attention: a") + kDot +
                                                  QStringLiteral("c") + kDot + QStringLiteral("b")},
                                                  {"no items", {}, {}, std::nullopt, std::nullopt},
                    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto snapshot = AttentionSnapshot::fromDto(attentionDto(c.items));
        QStringList queues;
        for (const auto& q : snapshot.queues())
            queues.append(q.kind());
        EXPECT_EQ(queues, c.queues);
        const auto top = snapshot.biggest();
        EXPECT_EQ(top ? std::optional<QString>(top->kind()) : std::nullopt, c.biggest);
        EXPECT_EQ(snapshot.widgetLine(), c.line);
    }
}

// --- Glance snapshot ---

TEST(GlanceSnapshotTest, KeepsTheFirstEventsAndTestsAndEveryExam)
{
    GlanceDto dto;
    dto.generatedAt = at(1, 7);
    dto.events.emplace();
    for (int i = 0; i < 7; ++i)
        dto.events->push_back(occurrence(QString::number(i), at(2 + i, 9)));
    dto.exams.emplace();
    for (int i = 0; i < 4; ++i)
        dto.exams->push_back(occurrence(QStringLiteral("x%1").arg(i), at(20 + i, 9)));
    dto.pendingTests = std::vector{pendingTest("t1"), pendingTest("t2"), pendingTest("t3")};
    dto.pendingTestCount = 3;
    dto.unreadCount = 12;

    const auto s = GlanceSnapshot::fromDto(dto);
    ASSERT_EQ(s.events().size(), 5u);
    EXPECT_EQ(s.events().front().id(), QStringLiteral("0"));
    EXPECT_EQ(s.events().back().id(), QStringLiteral("4"));
    ASSERT_EQ(s.exams().size(), 4u);
    EXPECT_EQ(s.exams().back().id(), QStringLiteral("x3"));
    ASSERT_EQ(s.pendingTests().size(), 2u);
    EXPECT_EQ(s.pendingTests().back().id(), QStringLiteral("t2"));
    EXPECT_EQ(s.pendingTestCount(), 3);
    EXPECT_EQ(s.unreadCount(), 12);
    EXPECT_EQ(s.generatedAt(), at(1, 7));
    EXPECT_EQ(s.staffLine(), std::nullopt);
    EXPECT_EQ(s.attention(), std::nullopt);
}

TEST(GlanceSnapshotTest, MissingValuesTakeDefaultsAndTheClocksTime)
{
    qm::FakeClock clock(QDateTime(QDate(2026, 3, 5), QTime(10, 30), QTimeZone::utc()));
    const Instant now = Instant::fromCivil(2026, 3, 5, 10, 30);

    const auto empty = GlanceSnapshot::fromDto(GlanceDto{}, clock);
    EXPECT_EQ(empty.generatedAt(), now);
    EXPECT_TRUE(empty.events().empty());
    EXPECT_TRUE(empty.exams().empty());
    EXPECT_EQ(empty.pendingTestCount(), 0);
    EXPECT_EQ(empty.unreadCount(), 0);

    TimetableOccurrenceDto noEnd;
    noEnd.occurrenceStart = at(6, 8);
    const auto startOnly = GlanceEvent::fromDto(noEnd, clock);
    EXPECT_EQ(startOnly.id(), QString());
    EXPECT_EQ(startOnly.title(), QStringLiteral("Event"));
    EXPECT_EQ(startOnly.type(), QStringLiteral("OTHER"));
    EXPECT_EQ(startOnly.start(), at(6, 8));
    EXPECT_EQ(startOnly.end(), at(6, 8));

    const auto timeless = GlanceEvent::fromDto(TimetableOccurrenceDto{}, clock);
    EXPECT_EQ(timeless.start(), now);
    EXPECT_EQ(timeless.end(), now);

    TimetableOccurrenceDto endOnly;
    endOnly.occurrenceEnd = at(6, 9);
    EXPECT_EQ(GlanceEvent::fromDto(endOnly, clock).start(), now);
    EXPECT_EQ(GlanceEvent::fromDto(endOnly, clock).end(), at(6, 9));

    const auto test = GlancePendingTest::fromDto(GlancePendingTestDto{});
    EXPECT_EQ(test.id(), QString());
    EXPECT_EQ(test.title(), QStringLiteral("Test"));
    EXPECT_EQ(test.course(), std::nullopt);
    EXPECT_EQ(test.dueAt(), std::nullopt);
}

TEST(GlanceSnapshotTest, StaffLineFromTheQueues)
{
    struct Case
    {
        const char* name;
        std::vector<GlanceStaffQueueDto> queues;
        std::optional<QString> line;
    };
    const std::vector<Case> cases = {
        {"known keys with work, in order; others and empty queues left out",
         {queue("verificationQueue", 2), queue("classRequests", 1), queue("programmeRequests", 0),
          queue("somethingElse", 5)},
         QStringLiteral("To attend: 2 to verify") + kDot + QStringLiteral("1 class request")},
         {"plurals",
          {queue("programmeRequests", 1), queue("programmeRequests", 4), queue("classRequests", 2)},
          QStringLiteral("To attend: 1 programme request") + kDot +
                         QStringLiteral("4 programme requests") + kDot + QStringLiteral("2 class requests")},
                         {"a queue without a count has no work",
                          {queue("verificationQueue", std::nullopt)},
                          std::nullopt},
                         {"only unknown keys", {queue("other", 3)}, std::nullopt},
                         {"no queues", {}, std::nullopt},
         };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GlanceSnapshot::staffLineFor(c.queues), c.line);
    }
}

TEST(GlanceSnapshotTest, WritesTheSignedInDocumentInOrder)
{
    GlanceDto dto;
    dto.generatedAt = at(1, 7, 5, 123456);
    TimetableOccurrenceDto lecture = occurrence(QStringLiteral("e1"), at(2, 9));
    lecture.venue = QStringLiteral("Room \"5\"");
    lecture.courseTitle = QStringLiteral("Algebra");
    TimetableOccurrenceDto bare;
    bare.eventId = QStringLiteral("e2");
    bare.occurrenceStart = at(3, 14, 30, 250000);
    dto.events = std::vector{lecture, bare};
    dto.exams = std::vector{occurrence(QStringLiteral("x1"), at(20, 9))};
    GlancePendingTestDto due = pendingTest(QStringLiteral("t1"));
    due.courseTitle = QStringLiteral("Algebra");
    due.dueAt = at(4, 23, 59);
    dto.pendingTests = std::vector{due, pendingTest(QStringLiteral("t2"))};
    dto.pendingTestCount = 6;
    dto.unreadCount = 1;

    const QByteArray expected =
        R"({"v":1,"signedIn":true,"generatedAt":"2026-03-01T07:05:00.123456Z","events":[)"
        R"({"id":"e1","title":"Title e1","type":"LECTURE","start":"2026-03-02T09:00:00.000Z",)"
        R"("end":"2026-03-02T10:00:00.000Z","venue":"Room \"5\"","course":"Algebra"},)"
        R"({"id":"e2","title":"Event","type":"OTHER","start":"2026-03-03T14:30:00.250Z",)"
        R"("end":"2026-03-03T14:30:00.250Z","venue":null,"course":null}],"pendingTests":[)"
        R"({"id":"t1","title":"Test t1","course":"Algebra","dueAt":"2026-03-04T23:59:00.000Z"},)"
        R"({"id":"t2","title":"Test t2","course":null,"dueAt":null}],"pendingTestCount":6,"unreadCount":1})";
    EXPECT_EQ(GlanceSnapshot::fromDto(dto).toWidgetJson(), expected);
}

TEST(GlanceSnapshotTest, StaffMembersFollowTheAttendLineAndTarget)
{
    const auto staffQueues = std::vector{queue("verificationQueue", 2)};
    const QString staffLine = QStringLiteral("To attend: 2 to verify");
    struct Case
    {
        const char* name;
        bool withQueues;
        std::optional<AttentionDto> attention;
        QByteArray tail; // what follows "unreadCount":0
    };
    const std::vector<Case> cases = {
        {"staff line without attention opens manage", true, std::nullopt,
         (R"(,"staff":")" + staffLine + R"(","staffOpen":"manage"})").toUtf8()},
        {"attention with items wins over the staff line", true,
         attentionDto({itemDto("unreadChats", 9, "9 chats"), itemDto("disputes", 2, "2 disputes")}, 11),
         (R"(,"staff":"Needs your attention: 9 chats)" + kDot +
          R"(2 disputes","staffOpen":"attention/disputes"})")
             .toUtf8()},
        {"attention without items hides even the staff line", true, attentionDto({itemDto("vetting", 0)}),
         "}"},
        {"neither", false, std::nullopt, "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlanceDto dto;
        dto.generatedAt = at(1, 7);
        if (c.withQueues) dto.staffQueues = staffQueues;
        dto.attention = c.attention;
        const auto s = GlanceSnapshot::fromDto(dto);
        EXPECT_EQ(s.staffLine(), c.withQueues ? std::optional<QString>(staffLine) : std::nullopt);
        const QByteArray head = R"({"v":1,"signedIn":true,"generatedAt":"2026-03-01T07:00:00.000Z",)"
                                R"("events":[],"pendingTests":[],"pendingTestCount":0,"unreadCount":0)";
        EXPECT_EQ(s.toWidgetJson(), head + c.tail);
    }
}

TEST(GlanceSnapshotTest, SignedOutDocumentHasOnlyTheVersionAndTheSignInFlag)
{
    EXPECT_EQ(GlanceSnapshot::signedOutWidgetJson(), QByteArray(R"({"v":1,"signedIn":false})"));
    EXPECT_EQ(GlanceSnapshot::widgetKey, QStringLiteral("glance_snapshot"));
}

} // namespace
