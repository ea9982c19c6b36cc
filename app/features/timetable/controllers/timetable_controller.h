#pragma once
// TimetableController: "/home/timetable", the timetable of one day or one week. It holds the
// mode and the anchor day the range is built around, loads the range's entries (only the newest
// load writes), steps back and forth by a day or a week in calendar days, jumps to today, opens
// the event editor for an entry or a new event and reloads when the editor reports a change.
// While it lives it shows timetable links in place, when its page is the one on top (or lies
// just under its event editor).
//
//   TimetableController::Deps deps;
//   deps.timetable = registry.find<TimetableService>();
//   deps.clock = &route.clock();                   // "now"; the zone is deps.zone
//   deps.date = QDate(2024, 2, 29);                // the route's date: day view of that day
//   auto c = std::make_shared<TimetableController>(std::move(deps));
//
// UI thread only.
#include "app/core/organisation/timetable/timetable_models.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include <QDate>
#include <QTimeZone>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class Clock;
class TimetableService;

// The time zone the timetable screens count days in, when one is registered (tests pin it);
// otherwise the system's.
struct TimetableZone
{
    QTimeZone zone;
};

class TimetableController : public Controller
{
    Q_OBJECT
public:
    static inline const QString eventIdArgument = QStringLiteral("eventId");
    static inline const QString startArgument = QStringLiteral("start");

    struct Deps
    {
        std::shared_ptr<TimetableService> timetable;
        // Opens a route and completes with what its page hands back.
        std::function<QCoro::Task<std::optional<QVariant>>(QString, QVariant)> openForResult;
        // Lists entries that share their time (a crowded week's "+N") and answers the id of the
        // one chosen, none when the list was closed.
        std::function<QCoro::Task<std::optional<QString>>(std::vector<TimetableEntry>)> pickEntry;
        // The pattern of the page on top and of the one under it (empty when none).
        std::function<std::pair<QString, quint64>()> topPage;
        std::function<std::pair<QString, quint64>()> pageUnderTop;
        quint64 ownScope = 0;
        Clock* clock = nullptr;
        QTimeZone zone = QTimeZone::systemTimeZone();
        std::optional<QDate> date;
        bool inPlaceLinks = true;
    };

    explicit TimetableController(Deps deps);

private:
    Deps _deps; // first: the computed values below read it

public:
    Rx<TimetableViewMode> mode;
    Rx<QDateTime> anchor;
    Rx<std::vector<TimetableEntry>> entries;
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;

    Computed<std::vector<QDateTime>> days;
    Computed<QString> rangeLabel;
    Computed<bool> showsToday;

    void onInit() override;
    void onClose() override;

    void load();
    void today();
    void openDay(const QDateTime& date);
    void setMode(TimetableViewMode next);
    void next();
    void previous();
    void openEntry(const TimetableEntry& entry);
    // Lists `entries` to choose from; the one chosen opens as openEntry does.
    void chooseAmong(std::vector<TimetableEntry> entries);
    void addEvent(std::optional<QDateTime> start = std::nullopt);

    // "Now" in the timetable's zone.
    QDateTime now() const;
    QDateTime defaultStart() const;
    int loadGeneration() const { return _generation; }
    // The in-place handler for deep links: true when it showed the route.
    bool showInPlace(const QString& route);

    static QString rangeLabelOf(const std::vector<QDateTime>& days);
    // The day a route's "date" names: four-digit year, two-digit month and day.
    static std::optional<QDate> parseDate(const QString& text);

private:
    Job<> loadRange(int generation, QDateTime from, QDateTime to);
    Job<> openEditor(QVariant arguments);
    Job<> choose(std::vector<TimetableEntry> entries);
    void step(int direction);

    int _generation = 0;
    Disposer _inPlace;
};

} // namespace qm
