#pragma once
// TimetableEventEditorController: "/home/timetable/event", a new timetable event or an
// existing one to change or delete. A new event is personal unless published to a class or a
// course the server offers; events published by others open read-only. Saving validates the
// draft first (nothing is sent while it has a problem), then creates or updates, shows a notice
// and closes with true; deleting closes with true as well. An existing event that fails to load
// shows the failure with "Retry" and offers neither Save nor Delete, so the form's start values
// can never overwrite it.
//
//   TimetableEventEditorController::Deps deps;
//   deps.timetable = registry.find<TimetableService>();
//   deps.eventId = u"ev-1"_s;                       // none: a new event
//   deps.closeWith = [nav](QVariant r) { nav.backWithResult(r); };
//
// UI thread only.
#include "app/core/organisation/timetable/timetable_models.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include <QTimeZone>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class Clock;
class ExamAlertService;
class TimetableService;

class TimetableEventEditorController : public Controller
{
    Q_OBJECT
public:
    static constexpr int repeatDefaultDays = 91;

    struct Deps
    {
        std::shared_ptr<TimetableService> timetable;
        std::shared_ptr<ExamAlertService> examAlerts; // optional
        std::function<void(QVariant)> closeWith;
        std::function<void(const QString&)> success; // the success notice
        std::function<void(const QString&)> failure; // the error notice
        Clock* clock = nullptr;
        QTimeZone zone = QTimeZone::systemTimeZone();
        std::optional<QString> eventId;
        std::optional<QDateTime> start;
    };

    explicit TimetableEventEditorController(Deps deps);

private:
    Deps _deps; // first: the computed values below read it

public:
    Rx<bool> offerAnswered{false};
    Rx<bool> loading{true};
    Rx<bool> saving{false};
    Rx<std::optional<QString>> error;
    // The existing event could not be read: the form is not offered, only "Retry".
    Rx<bool> loadFailed{false};
    Rx<std::optional<TimetableOptions>> options;
    Rx<bool> canEdit{true};
    Rx<std::optional<QString>> targetTitle;
    Rx<QString> title;
    Rx<QString> venue;
    Rx<QString> notes;
    Rx<TimetableEventType> type{TimetableEventType::lecture};
    Rx<QDateTime> start;
    Rx<QDateTime> end;
    Rx<std::optional<QString>> courseId;
    Rx<TimetableRepeat> repeat{TimetableRepeat::none};
    Rx<std::optional<QDateTime>> repeatUntil;
    Rx<TimetableScope> scope{TimetableScope::personal};
    Rx<std::optional<QString>> targetSpaceId;
    Rx<int> seedCount{0};

    Computed<bool> readOnly;
    Computed<TimetableEventDraft> draft;
    Computed<std::vector<TimetableTarget>> targetsForScope;
    Computed<bool> offerExamAlerts;

    void onInit() override;

    bool isNew() const { return !_deps.eventId; }
    const std::optional<QString>& eventId() const { return _deps.eventId; }
    QDateTime now() const;
    static QDateTime nextHour(const QDateTime& time);

    void load();
    void setScope(TimetableScope next);
    void setRepeat(TimetableRepeat next);
    void setStart(const QDateTime& time);
    void setEnd(const QDateTime& time);
    void setTargetSpaceId(std::optional<QString> spaceId);
    void pickCourse(std::optional<TimetableCourseOption> option);
    // Puts a picked day under the start, keeping its time and the event's length.
    void pickDate(QDate day);
    // Puts a picked time on the start's day, as the start or as the end.
    void pickStartTime(QTime time);
    void pickEndTime(QTime time);
    void pickRepeatUntil(QDate day);
    void acceptExamAlerts();
    void dismissExamAlertOffer();
    void save();
    void delete_();

private:
    Job<> loadJob();
    Job<> saveJob(TimetableEventDraft draft);
    // The validation problem `error` shows, while it shows one.
    std::optional<QString> _shownProblem;
    Job<> deleteJob();
    Job<> acceptJob();
    Job<> markOfferedJob();
    void fill(const TimetableEvent& event);
    QDateTime onStartDay(QTime time) const;
};

} // namespace qm
