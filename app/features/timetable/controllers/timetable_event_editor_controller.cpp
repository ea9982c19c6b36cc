#include "app/features/timetable/controllers/timetable_event_editor_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/notifications/exam_alert_service.h"
#include "app/core/organisation/timetable/timetable_service.h"
#include "app/core/screen/load_state.h"
#include "platform/state/clock.h"

namespace qm {

namespace {

bool cancelled(const std::exception_ptr& failure)
{
    return LoadFailure::from(failure, QDateTime::currentDateTimeUtc()).cancelled;
}

} // namespace

TimetableEventEditorController::TimetableEventEditorController(Deps deps)
    : _deps(std::move(deps)),
      readOnly([this] { return !canEdit(); }),
      draft([this] {
          TimetableEventDraft d;
          d.title = title();
          d.type = type();
          d.start = start();
          d.end = end();
          d.venue = venue();
          d.notes = notes();
          d.courseId = courseId();
          d.repeat = repeat();
          d.repeatUntil = repeatUntil();
          d.scope = scope();
          d.targetSpaceId = targetSpaceId();
          return d;
      }),
      targetsForScope([this] {
          std::vector<TimetableTarget> shown;
          const auto& offered = options();
          if (!offered) return shown;
          const TimetableScope wanted = scope();
          for (const TimetableTarget& target : offered->targets)
              if (target.scope == wanted) shown.push_back(target);
          return shown;
      }),
      offerExamAlerts([this] {
          return _deps.eventId && type() == TimetableEventType::exam && !offerAnswered() &&
                 _deps.examAlerts && _deps.examAlerts->remindersOffered();
      })
{
    const QDateTime current = now();
    start.set(current);
    end.set(current.addSecs(3600));
}

QDateTime TimetableEventEditorController::now() const
{
    const QDateTime utc = _deps.clock ? _deps.clock->now() : QDateTime::currentDateTimeUtc();
    return utc.toTimeZone(_deps.zone);
}

QDateTime TimetableEventEditorController::nextHour(const QDateTime& time)
{
    QDateTime at = time;
    at.setTime(QTime(time.time().hour(), 0));
    return at.addSecs(3600);
}

void TimetableEventEditorController::onInit()
{
    const QDateTime first = _deps.start ? _deps.start->toTimeZone(_deps.zone) : nextHour(now());
    start.set(first);
    end.set(first.addSecs(3600));
    // A problem the last save found follows the form: it changes or goes as the user mends it,
    // so switching to "Just me" never leaves "Choose the class to publish to." behind.
    autorun(lifetime(), [this] {
        const TimetableEventDraft next = draft();
        untracked([&] {
            if (!_shownProblem || error.peek() != _shownProblem) return;
            _shownProblem = next.validate();
            error.set(_shownProblem);
        });
    });
    load();
}

void TimetableEventEditorController::load() { launch(loadJob(), QStringLiteral("timetable event")); }

Job<> TimetableEventEditorController::loadJob()
{
    loading.set(true);
    error.set(std::nullopt);
    std::exception_ptr failure;
    if (_deps.eventId) {
        try {
            auto fetched = _deps.timetable->event(*_deps.eventId);
            TimetableEvent event = co_await std::move(fetched);
            fill(event);
            loadFailed.set(false);
        } catch (...) {
            failure = std::current_exception();
            loadFailed.set(true);
        }
    }
    if (!failure && canEdit.peek()) {
        try {
            auto fetched = _deps.timetable->options();
            options.set(co_await std::move(fetched));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure && !cancelled(failure)) error.set(ApiErrorMapper::map(failure).message);
    loading.set(false);
}

void TimetableEventEditorController::fill(const TimetableEvent& event)
{
    canEdit.set(event.canEdit);
    targetTitle.set(event.targetTitle);
    const TimetableEventDraft& d = event.draft;
    title.set(d.title);
    type.set(d.type);
    start.set(d.start.toTimeZone(_deps.zone));
    end.set(d.end.toTimeZone(_deps.zone));
    courseId.set(d.courseId);
    repeat.set(d.repeat);
    repeatUntil.set(d.repeatUntil);
    scope.set(d.scope);
    targetSpaceId.set(d.targetSpaceId);
    venue.set(d.venue.value_or(QString()));
    notes.set(d.notes.value_or(QString()));
    seedCount.set(seedCount.peek() + 1);
}

void TimetableEventEditorController::setScope(TimetableScope next)
{
    scope.set(next);
    const auto& offered = options.peek();
    const auto& chosen = targetSpaceId.peek();
    bool keep = false;
    if (offered && chosen)
        for (const TimetableTarget& target : offered->targets)
            if (target.spaceId == *chosen && target.scope == next) keep = true;
    if (!keep) targetSpaceId.set(std::nullopt);
}

void TimetableEventEditorController::setRepeat(TimetableRepeat next)
{
    repeat.set(next);
    if (next != TimetableRepeat::none && !repeatUntil.peek())
        repeatUntil.set(start.peek().addSecs(qint64(repeatDefaultDays) * 24 * 3600));
}

void TimetableEventEditorController::setStart(const QDateTime& time)
{
    qint64 length = start.peek().secsTo(end.peek());
    if (length <= 0) length = 3600;
    start.set(time);
    end.set(time.addSecs(length));
}

void TimetableEventEditorController::setEnd(const QDateTime& time) { end.set(time); }

void TimetableEventEditorController::setTargetSpaceId(std::optional<QString> spaceId)
{
    targetSpaceId.set(std::move(spaceId));
}

void TimetableEventEditorController::pickCourse(std::optional<TimetableCourseOption> option)
{
    courseId.set(option ? std::optional<QString>(option->courseId) : std::nullopt);
    if (option && title.peek().trimmed().isEmpty()) {
        title.set(option->title);
        seedCount.set(seedCount.peek() + 1);
    }
}

QDateTime TimetableEventEditorController::onStartDay(QTime time) const
{
    QDateTime at = start.peek();
    at.setTime(time);
    return at;
}

void TimetableEventEditorController::pickDate(QDate day)
{
    QDateTime at = start.peek();
    at.setDate(day);
    setStart(at);
}

void TimetableEventEditorController::pickStartTime(QTime time) { setStart(onStartDay(time)); }
void TimetableEventEditorController::pickEndTime(QTime time) { setEnd(onStartDay(time)); }

void TimetableEventEditorController::pickRepeatUntil(QDate day)
{
    repeatUntil.set(timetableMidnight(QDateTime(day, QTime(12, 0), _deps.zone)));
}

void TimetableEventEditorController::acceptExamAlerts()
{
    offerAnswered.set(true);
    launch(acceptJob(), QStringLiteral("exam reminders"));
}

Job<> TimetableEventEditorController::acceptJob()
{
    bool on = false;
    if (_deps.examAlerts) {
        try {
            auto asked = _deps.examAlerts->setEnabled(true);
            on = co_await std::move(asked);
        } catch (...) {
            on = false;
        }
    }
    if (on) {
        if (_deps.success)
            _deps.success(
                QStringLiteral("You will be reminded the evening before and an hour before each exam."));
    } else if (_deps.failure) {
        _deps.failure(QStringLiteral("Notifications are turned off for Quillmere. Allow them in your phone's settings to get exam reminders."));
    }
}

void TimetableEventEditorController::dismissExamAlertOffer()
{
    offerAnswered.set(true);
    if (!_deps.examAlerts) return;
    launch(markOfferedJob(), QStringLiteral("exam reminder offer"));
}

Job<> TimetableEventEditorController::markOfferedJob()
{
    auto alerts = _deps.examAlerts;
    try {
        auto marked = alerts->markOffered();
        co_await std::move(marked);
    } catch (...) {
        // The offer shows again on a later visit.
    }
}

void TimetableEventEditorController::save()
{
    if (readOnly.peek() || saving.peek() || loadFailed.peek()) return;
    TimetableEventDraft d = draft.peek();
    if (auto problem = d.validate()) {
        _shownProblem = problem;
        error.set(*problem);
        return;
    }
    _shownProblem.reset();
    saving.set(true);
    error.set(std::nullopt);
    launch(saveJob(std::move(d)), QStringLiteral("timetable save"));
}

Job<> TimetableEventEditorController::saveJob(TimetableEventDraft d)
{
    std::exception_ptr failure;
    try {
        if (_deps.eventId) {
            auto sent = _deps.timetable->update(*_deps.eventId, d);
            co_await std::move(sent);
        } else {
            auto sent = _deps.timetable->create(d);
            co_await std::move(sent);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    saving.set(false);
    if (failure) {
        if (!cancelled(failure)) error.set(ApiErrorMapper::map(failure).message);
        co_return;
    }
    if (_deps.success)
        _deps.success(_deps.eventId ? QStringLiteral("Saved.")
                                    : d.scope == TimetableScope::personal
                      ? QStringLiteral("Added to your timetable.")
                      : QStringLiteral("Published."));
    if (_deps.closeWith) _deps.closeWith(QVariant(true));
}

void TimetableEventEditorController::delete_()
{
    if (!_deps.eventId || readOnly.peek() || saving.peek() || loadFailed.peek()) return;
    saving.set(true);
    error.set(std::nullopt);
    launch(deleteJob(), QStringLiteral("timetable delete"));
}

Job<> TimetableEventEditorController::deleteJob()
{
    std::exception_ptr failure;
    try {
        auto sent = _deps.timetable->delete_(*_deps.eventId);
        co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    saving.set(false);
    if (failure) {
        if (!cancelled(failure)) error.set(ApiErrorMapper::map(failure).message);
        co_return;
    }
    if (_deps.success) _deps.success(QStringLiteral("Deleted."));
    if (_deps.closeWith) _deps.closeWith(QVariant(true));
}

} // namespace qm
