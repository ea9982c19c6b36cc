#include "app/core/glance/glance_snapshot.h"

#include "platform/state/clock.h"

#include <QStringList>

#include <functional>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace qm {

namespace {

using qm::api::Instant;
using qm::api::JsonWriter;

const QString kStaffPrefix = QStringLiteral("To attend: ");
const QString kStaffSeparator = QStringLiteral(" \u00B7 ");
const QString kManageTarget = QStringLiteral("manage");
const QString kAttentionTarget = QStringLiteral("attention/");

Instant nowOf(const Clock& clock) { return Instant::fromMillis(clock.nowMs()); }

void key(JsonWriter& w, const char* name) { w.Key(name); }

void text(JsonWriter& w, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    w.String(utf8.constData(), rapidjson::SizeType(utf8.size()));
}

void optionalText(JsonWriter& w, const std::optional<QString>& value)
{
    if (value)
        text(w, *value);
    else
        w.Null();
}

void moment(JsonWriter& w, Instant value) { text(w, value.toIso()); }

QByteArray written(const std::function<void(JsonWriter&)>& write)
{
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    write(w);
    return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize()));
}

} // namespace

// --- GlanceEvent ---

GlanceEvent::GlanceEvent(QString id, QString title, QString type, Instant start, Instant end,
                         std::optional<QString> venue, std::optional<QString> course)
    : _id(std::move(id)),
      _title(std::move(title)),
      _type(std::move(type)),
      _start(start),
      _end(end),
      _venue(std::move(venue)),
      _course(std::move(course))
{}

GlanceEvent GlanceEvent::fromDto(const qm::api::TimetableOccurrenceDto& dto)
{
    return fromDto(dto, Clock::instance());
}

GlanceEvent GlanceEvent::fromDto(const qm::api::TimetableOccurrenceDto& dto, const Clock& clock)
{
    const Instant now = nowOf(clock);
    const Instant start = dto.occurrenceStart.value_or(now);
    const Instant end = dto.occurrenceEnd ? *dto.occurrenceEnd : dto.occurrenceStart.value_or(now);
    return GlanceEvent(dto.eventId.value_or(QString()),
                       dto.title.value_or(QStringLiteral("Event")),
                                          dto.eventType.value_or(QStringLiteral("OTHER")), start, end,
                                                                 dto.venue, dto.courseTitle);
}

void GlanceEvent::toJson(JsonWriter& w) const
{
    w.StartObject();
    key(w, "id");
    text(w, _id);
    key(w, "title");
    text(w, _title);
    key(w, "type");
    text(w, _type);
    key(w, "start");
    moment(w, _start);
    key(w, "end");
    moment(w, _end);
    key(w, "venue");
    optionalText(w, _venue);
    key(w, "course");
    optionalText(w, _course);
    w.EndObject();
}

QByteArray GlanceEvent::toJson() const
{
    return written([this](JsonWriter& w) { toJson(w); });
}

// --- GlancePendingTest ---

GlancePendingTest::GlancePendingTest(QString id, QString title, std::optional<QString> course,
                                     std::optional<Instant> dueAt)
    : _id(std::move(id)), _title(std::move(title)), _course(std::move(course)), _dueAt(dueAt)
{}

GlancePendingTest GlancePendingTest::fromDto(const qm::api::GlancePendingTestDto& dto)
{
    return GlancePendingTest(dto.testId.value_or(QString()), dto.title.value_or(QStringLiteral("Test")),
                                                                                dto.courseTitle, dto.dueAt);
}

void GlancePendingTest::toJson(JsonWriter& w) const
{
    w.StartObject();
    key(w, "id");
    text(w, _id);
    key(w, "title");
    text(w, _title);
    key(w, "course");
    optionalText(w, _course);
    key(w, "dueAt");
    if (_dueAt)
        moment(w, *_dueAt);
    else
        w.Null();
    w.EndObject();
}

QByteArray GlancePendingTest::toJson() const
{
    return written([this](JsonWriter& w) { toJson(w); });
}

// --- GlanceSnapshot ---

GlanceSnapshot::GlanceSnapshot(Instant generatedAt, std::vector<GlanceEvent> events,
                               std::vector<GlanceEvent> exams, std::vector<GlancePendingTest> pendingTests,
                               qint64 pendingTestCount, qint64 unreadCount, std::optional<QString> staffLine,
                               std::optional<AttentionSnapshot> attention)
    : _generatedAt(generatedAt),
      _events(std::move(events)),
      _exams(std::move(exams)),
      _pendingTests(std::move(pendingTests)),
      _pendingTestCount(pendingTestCount),
      _unreadCount(unreadCount),
      _staffLine(std::move(staffLine)),
      _attention(std::move(attention))
{}

GlanceSnapshot GlanceSnapshot::fromDto(const qm::api::GlanceDto& dto)
{
    return fromDto(dto, Clock::instance());
}

GlanceSnapshot GlanceSnapshot::fromDto(const qm::api::GlanceDto& dto, const Clock& clock)
{
    std::vector<GlanceEvent> events;
    if (dto.events) {
        for (const auto& occurrence : *dto.events) {
            if (events.size() == maxEvents) break;
            events.push_back(GlanceEvent::fromDto(occurrence, clock));
        }
    }
    std::vector<GlanceEvent> exams;
    if (dto.exams) {
        exams.reserve(dto.exams->size());
        for (const auto& occurrence : *dto.exams)
            exams.push_back(GlanceEvent::fromDto(occurrence, clock));
    }
    std::vector<GlancePendingTest> tests;
    if (dto.pendingTests) {
        for (const auto& test : *dto.pendingTests) {
            if (tests.size() == maxPendingTests) break;
            tests.push_back(GlancePendingTest::fromDto(test));
        }
    }
    std::optional<AttentionSnapshot> attention;
    if (dto.attention) attention = AttentionSnapshot::fromDto(*dto.attention);
    return GlanceSnapshot(dto.generatedAt.value_or(nowOf(clock)), std::move(events), std::move(exams),
                          std::move(tests), dto.pendingTestCount.value_or(0), dto.unreadCount.value_or(0),
                          staffLineFor(dto.staffQueues.value_or(std::vector<qm::api::GlanceStaffQueueDto>{})),
                          std::move(attention));
}

std::optional<QString> GlanceSnapshot::staffLineFor(const std::vector<qm::api::GlanceStaffQueueDto>& queues)
{
    QStringList parts;
    for (const auto& queue : queues) {
        const qint64 count = queue.count.value_or(0);
        if (count < 1) continue;
        const QString name = queue.key.value_or(QString());
        const QString n = QString::number(count);
        if (name == QLatin1String("verificationQueue")) {
            parts.append(n + QStringLiteral(" to verify"));
        } else if (name == QLatin1String("programmeRequests")) {
            parts.append(count == 1 ? QStringLiteral("1 programme request")
                                    : n + QStringLiteral(" programme requests"));
        } else if (name == QLatin1String("classRequests")) {
            parts.append(count == 1 ? QStringLiteral("1 class request")
                                    : n + QStringLiteral(" class requests"));
        }
    }
    if (parts.isEmpty()) return std::nullopt;
    return kStaffPrefix + parts.join(kStaffSeparator);
}

std::optional<QString> GlanceSnapshot::attendLine() const
{
    if (_attention) return _attention->widgetLine();
    return _staffLine;
}

std::optional<QString> GlanceSnapshot::attendTarget() const
{
    if (_attention) {
        const auto top = _attention->biggest();
        if (!top) return std::nullopt;
        return kAttentionTarget + top->kind();
    }
    if (_staffLine) return kManageTarget;
    return std::nullopt;
}

QByteArray GlanceSnapshot::toWidgetJson() const
{
    return written([this](JsonWriter& w) {
        w.StartObject();
        key(w, "v");
        w.Int(widgetVersion);
        key(w, "signedIn");
        w.Bool(true);
        key(w, "generatedAt");
        moment(w, _generatedAt);
        key(w, "events");
        w.StartArray();
        for (const auto& event : _events)
            event.toJson(w);
        w.EndArray();
        key(w, "pendingTests");
        w.StartArray();
        for (const auto& test : _pendingTests)
            test.toJson(w);
        w.EndArray();
        key(w, "pendingTestCount");
        w.Int64(_pendingTestCount);
        key(w, "unreadCount");
        w.Int64(_unreadCount);
        if (const auto line = attendLine()) {
            key(w, "staff");
            text(w, *line);
            if (const auto target = attendTarget()) {
                key(w, "staffOpen");
                text(w, *target);
            }
        }
        w.EndObject();
    });
}

QByteArray GlanceSnapshot::signedOutWidgetJson()
{
    return written([](JsonWriter& w) {
        w.StartObject();
        key(w, "v");
        w.Int(widgetVersion);
        key(w, "signedIn");
        w.Bool(false);
        w.EndObject();
    });
}

} // namespace qm
