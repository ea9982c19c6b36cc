#pragma once
// TimetableService: the timetable's occurrences, the next entries for the home feed, the
// publishing options, and one event with create, update and delete. It turns the server's
// models into the values of timetable_models.h and an edited draft back into a request body
// (trimmed, blanks dropped, times in UTC, the repeat-until as a calendar date). After every
// successful change it runs its change callback (start-up: a forced glance refresh, not
// awaited).
//
//   auto timetable = registry.find<qm::TimetableService>();
//   std::vector<qm::TimetableEntry> week = co_await timetable->occurrences(monday, nextMonday);
//   qm::TimetableEvent made = co_await timetable->create(draft);
//
// Unknown wire texts read as other, personal and none; HTTP failures pass unchanged (and the
// callback does not run). UI thread only.
#include "app/core/organisation/timetable/timetable_models.h"
#include "quillmere_api_client/api/timetable_api.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace qm {

class TimetableService
{
public:
    static constexpr qint64 upcomingLimit = 2;
    static inline const QString defaultTitle = QStringLiteral("Event");
    static inline const QString defaultCourseTitle = QStringLiteral("Course");
    static inline const QString defaultTargetTitle = QStringLiteral("Class");

    TimetableService(std::shared_ptr<qm::api::TimetableApi> api, std::function<void()> onChanged);

    [[nodiscard]] QCoro::Task<std::vector<TimetableEntry>> occurrences(QDateTime from, QDateTime to);
    [[nodiscard]] QCoro::Task<std::vector<TimetableEntry>> upcoming();
    [[nodiscard]] QCoro::Task<TimetableOptions> options();
    [[nodiscard]] QCoro::Task<TimetableEvent> event(QString eventId);
    [[nodiscard]] QCoro::Task<TimetableEvent> create(TimetableEventDraft draft);
    [[nodiscard]] QCoro::Task<TimetableEvent> update(QString eventId, TimetableEventDraft draft);
    [[nodiscard]] QCoro::Task<> delete_(QString eventId);

    // The request bodies of a draft (exposed for the editor's checks and for tests).
    static qm::api::CreateTimetableEventRequest createBody(const TimetableEventDraft& draft);
    static qm::api::UpdateTimetableEventRequest updateBody(const TimetableEventDraft& draft);

private:
    void changed() const;

    std::shared_ptr<qm::api::TimetableApi> _api;
    std::function<void()> _onChanged;
};

} // namespace qm
