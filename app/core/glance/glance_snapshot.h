#pragma once
// GlanceSnapshot: the client's form of the server's glance (GET /api/v1/me/glance): the next
// events, all upcoming exams, the tests waiting to be sat, the unread count and a line about
// what the user should attend to. It is written as a small versioned JSON document (the tile
// document, version 1) for a home-screen tile, and its exams feed the exam reminders.
//
//   GlanceSnapshot s = GlanceSnapshot::fromDto(dto);          // at most 5 events, 2 tests
//   QByteArray doc = s.toWidgetJson();                         // {"v":1,"signedIn":true,...}
//   QByteArray off = GlanceSnapshot::signedOutWidgetJson();    // {"v":1,"signedIn":false}
//   bridge.publish(GlanceSnapshot::widgetKey, doc);
//
// Date-times are UTC and written as "2026-03-01T08:00:00.000Z" (three more digits when the
// moment has microseconds). Values missing from the answer take the current time of `clock`
// where a moment is needed. Immutable values; copy freely.
#include "app/core/glance/attention_snapshot.h"
#include "quillmere_api_client/model/glance_dto.h"
#include "quillmere_api_client/model/glance_pending_test_dto.h"
#include "quillmere_api_client/model/glance_staff_queue_dto.h"
#include "quillmere_api_client/model/timetable_occurrence_dto.h"
#include "quillmere_api_client/src/instant.h"
#include "quillmere_api_client/src/json_fwd.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace qm {

class Clock;

class GlanceEvent
{
public:
    GlanceEvent() = default;
    GlanceEvent(QString id, QString title, QString type, qm::api::Instant start, qm::api::Instant end,
                std::optional<QString> venue = std::nullopt, std::optional<QString> course = std::nullopt);

    // From a timetable occurrence: no id gives "", no title "Event", no type "OTHER"; no start
    // the current time; no end the start (else the current time).
    static GlanceEvent fromDto(const qm::api::TimetableOccurrenceDto& dto);
    static GlanceEvent fromDto(const qm::api::TimetableOccurrenceDto& dto, const Clock& clock);

    const QString& id() const { return _id; }
    const QString& title() const { return _title; }
    const QString& type() const { return _type; }
    qm::api::Instant start() const { return _start; }
    qm::api::Instant end() const { return _end; }
    const std::optional<QString>& venue() const { return _venue; }
    const std::optional<QString>& course() const { return _course; }

    // {"id","title","type","start","end","venue","course"}; venue and course may be null.
    QByteArray toJson() const;
    void toJson(qm::api::JsonWriter& writer) const;

    bool operator==(const GlanceEvent&) const = default;

private:
    QString _id;
    QString _title;
    QString _type;
    qm::api::Instant _start;
    qm::api::Instant _end;
    std::optional<QString> _venue;
    std::optional<QString> _course;
};

class GlancePendingTest
{
public:
    GlancePendingTest() = default;
    GlancePendingTest(QString id, QString title, std::optional<QString> course = std::nullopt,
                      std::optional<qm::api::Instant> dueAt = std::nullopt);

    // No id gives "", no title "Test".
    static GlancePendingTest fromDto(const qm::api::GlancePendingTestDto& dto);

    const QString& id() const { return _id; }
    const QString& title() const { return _title; }
    const std::optional<QString>& course() const { return _course; }
    const std::optional<qm::api::Instant>& dueAt() const { return _dueAt; }

    // {"id","title","course","dueAt"}; course and dueAt may be null.
    QByteArray toJson() const;
    void toJson(qm::api::JsonWriter& writer) const;

    bool operator==(const GlancePendingTest&) const = default;

private:
    QString _id;
    QString _title;
    std::optional<QString> _course;
    std::optional<qm::api::Instant> _dueAt;
};

class GlanceSnapshot
{
public:
    // The bridge key under which both tile documents are published.
    static inline const QString widgetKey = QStringLiteral("glance_snapshot");
    static constexpr int widgetVersion = 1;
    static constexpr std::size_t maxEvents = 5;
    static constexpr std::size_t maxPendingTests = 2;

    GlanceSnapshot() = default;
    GlanceSnapshot(qm::api::Instant generatedAt, std::vector<GlanceEvent> events,
                   std::vector<GlanceEvent> exams, std::vector<GlancePendingTest> pendingTests,
                   qint64 pendingTestCount, qint64 unreadCount, std::optional<QString> staffLine,
                   std::optional<AttentionSnapshot> attention);

    // The first 5 events, all exams, the first 2 pending tests; counts 0 when absent; the staff
    // line from the staff queues; the attention part when the answer has one.
    static GlanceSnapshot fromDto(const qm::api::GlanceDto& dto);
    static GlanceSnapshot fromDto(const qm::api::GlanceDto& dto, const Clock& clock);

    // "To attend: 2 to verify · 1 class request"; none when no queue has work.
    static std::optional<QString> staffLineFor(const std::vector<qm::api::GlanceStaffQueueDto>& queues);

    qm::api::Instant generatedAt() const { return _generatedAt; }
    const std::vector<GlanceEvent>& events() const { return _events; }
    const std::vector<GlanceEvent>& exams() const { return _exams; }
    const std::vector<GlancePendingTest>& pendingTests() const { return _pendingTests; }
    qint64 pendingTestCount() const { return _pendingTestCount; }
    qint64 unreadCount() const { return _unreadCount; }
    const std::optional<QString>& staffLine() const { return _staffLine; }
    const std::optional<AttentionSnapshot>& attention() const { return _attention; }

    // With an attention part: its widget line and "attention/<kind of the biggest item>" (both
    // none without items). Without one: the staff line and "manage" when there is a staff line.
    std::optional<QString> attendLine() const;
    std::optional<QString> attendTarget() const;

    // The signed-in tile document, members in order: "v", "signedIn", "generatedAt", "events",
    // "pendingTests", "pendingTestCount", "unreadCount", then "staff" and "staffOpen" when there
    // is an attend line (and target). Exams are not written.
    QByteArray toWidgetJson() const;
    // {"v":1,"signedIn":false}.
    static QByteArray signedOutWidgetJson();

    bool operator==(const GlanceSnapshot&) const = default;

private:
    qm::api::Instant _generatedAt;
    std::vector<GlanceEvent> _events;
    std::vector<GlanceEvent> _exams;
    std::vector<GlancePendingTest> _pendingTests;
    qint64 _pendingTestCount = 0;
    qint64 _unreadCount = 0;
    std::optional<QString> _staffLine;
    std::optional<AttentionSnapshot> _attention;
};

} // namespace qm
