#include "app/core/organisation/timetable/timetable_service.h"

#include "app/core/organisation/service_answers.h"
#include "platform/state/clock.h"

#include <utility>

namespace qm {

namespace {

QDateTime timetableLocal(const std::optional<qm::api::Instant>& instant)
{
    const QDateTime utc = instant ? instant->toQDateTime() : Clock::instance().now();
    return utc.toLocalTime();
}

// A text trimmed, or nothing when absent or blank.
std::optional<QString> blankToNull(const std::optional<QString>& text) { return trimmedOrNothing(text); }

// The calendar day of a date-time in its own zone.
std::optional<qm::api::Date> timetableDate(const std::optional<QDateTime>& dateTime)
{
    if (!dateTime || !dateTime->isValid()) return std::nullopt;
    return qm::api::Date::fromDateTime(*dateTime);
}

TimetableEntry timetableEntryOf(const qm::api::TimetableOccurrenceDto& dto)
{
    TimetableEntry entry;
    entry.id = dto.eventId.value_or(QString());
    entry.start = timetableLocal(dto.occurrenceStart);
    entry.end = timetableLocal(dto.occurrenceEnd);
    entry.title = dto.title.value_or(TimetableService::defaultTitle);
    entry.type = timetableEventTypeFromWire(dto.eventType);
    entry.venue = dto.venue;
    entry.courseTitle = dto.courseTitle;
    return entry;
}

TimetableEvent timetableEventOf(const qm::api::TimetableEventDto& dto)
{
    TimetableEvent event;
    TimetableEventDraft& draft = event.draft;
    draft.title = dto.title.value_or(QString());
    draft.type = timetableEventTypeFromWire(dto.eventType);
    draft.start = timetableLocal(dto.startsAt);
    draft.end = timetableLocal(dto.endsAt);
    draft.venue = dto.venue;
    draft.notes = dto.notes;
    draft.courseId = dto.courseId;
    draft.repeat = timetableRepeatFromWire(dto.repeat);
    if (dto.repeatUntil) draft.repeatUntil = dto.repeatUntil->toDateTime();
    draft.scope = timetableScopeFromWire(dto.scope);
    draft.targetSpaceId = dto.targetSpaceId;
    event.canEdit = dto.canEdit.value_or(false);
    event.targetTitle = dto.targetTitle;
    return event;
}

std::vector<TimetableEntry>
timetableEntriesOf(const qm::api::ApiResponse<std::vector<qm::api::TimetableOccurrenceDto>>& answer)
{
    std::vector<TimetableEntry> entries;
    for (const auto& occurrence : listBody(answer))
        entries.push_back(timetableEntryOf(occurrence));
    return entries;
}

// The fields the create and update bodies share.
template <class Body>
Body timetableCommonBody(const TimetableEventDraft& draft)
{
    Body body;
    body.title = draft.title.trimmed();
    body.eventType = wireOf(draft.type);
    body.startsAt = qm::api::Instant::fromQDateTime(draft.start.toUTC());
    body.endsAt = qm::api::Instant::fromQDateTime(draft.end.toUTC());
    body.venue = blankToNull(draft.venue);
    body.notes = blankToNull(draft.notes);
    body.courseId = draft.scope == TimetableScope::personal ? draft.courseId : std::nullopt;
    body.repeat = wireOf(draft.repeat);
    body.repeatUntil =
        draft.repeat == TimetableRepeat::none ? std::nullopt : timetableDate(draft.repeatUntil);
    return body;
}

} // namespace

TimetableService::TimetableService(std::shared_ptr<qm::api::TimetableApi> api,
                                   std::function<void()> onChanged)
    : _api(std::move(api)), _onChanged(std::move(onChanged))
{}

qm::api::CreateTimetableEventRequest TimetableService::createBody(const TimetableEventDraft& draft)
{
    auto body = timetableCommonBody<qm::api::CreateTimetableEventRequest>(draft);
    body.scope = wireOf(draft.scope);
    body.targetSpaceId = draft.scope == TimetableScope::personal ? std::nullopt : draft.targetSpaceId;
    return body;
}

qm::api::UpdateTimetableEventRequest TimetableService::updateBody(const TimetableEventDraft& draft)
{
    return timetableCommonBody<qm::api::UpdateTimetableEventRequest>(draft);
}

void TimetableService::changed() const
{
    if (_onChanged) _onChanged();
}

QCoro::Task<std::vector<TimetableEntry>> TimetableService::occurrences(QDateTime from, QDateTime to)
{
    const auto answer = co_await _api->listTimetableOccurrences(qm::api::Instant::fromQDateTime(from.toUTC()),
                                                                qm::api::Instant::fromQDateTime(to.toUTC()));
    co_return timetableEntriesOf(answer);
}

QCoro::Task<std::vector<TimetableEntry>> TimetableService::upcoming()
{
    const auto answer = co_await _api->listUpcomingTimetable(upcomingLimit);
    co_return timetableEntriesOf(answer);
}

QCoro::Task<TimetableOptions> TimetableService::options()
{
    const auto answer = co_await _api->getTimetableOptions();
    TimetableOptions options;
    if (!answer.value) co_return options;
    if (answer.value->courses) {
        for (const auto& course : *answer.value->courses) {
            if (!course.courseId) continue;
            options.courses.push_back(TimetableCourseOption{
                *course.courseId, course.title.value_or(defaultCourseTitle), course.className});
        }
    }
    if (answer.value->publishTargets) {
        for (const auto& target : *answer.value->publishTargets) {
            if (!target.spaceId) continue;
            options.targets.push_back(TimetableTarget{*target.spaceId, timetableScopeFromWire(target.scope),
                                                      target.title.value_or(defaultTargetTitle),
                                                      target.className});
        }
    }
    co_return options;
}

QCoro::Task<TimetableEvent> TimetableService::event(QString eventId)
{
    const auto answer = co_await _api->getTimetableEvent(std::move(eventId));
    co_return timetableEventOf(requiredBody(answer, "timetable event"));
}

QCoro::Task<TimetableEvent> TimetableService::create(TimetableEventDraft draft)
{
    const auto answer = co_await _api->createTimetableEvent(createBody(draft));
    changed();
    co_return timetableEventOf(requiredBody(answer, "timetable event"));
}

QCoro::Task<TimetableEvent> TimetableService::update(QString eventId, TimetableEventDraft draft)
{
    const auto answer = co_await _api->updateTimetableEvent(std::move(eventId), updateBody(draft));
    changed();
    co_return timetableEventOf(requiredBody(answer, "timetable event"));
}

QCoro::Task<> TimetableService::delete_(QString eventId)
{
    co_await _api->deleteTimetableEvent(std::move(eventId));
    changed();
}

} // namespace qm
