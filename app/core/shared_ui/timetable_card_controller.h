#pragma once
// TimetableCardController: the home feed's timetable card: the next upcoming entries (the
// server gives at most two), whether a load runs, whether the last one failed, and the action
// that opens the timetable and reloads the card once that screen is closed. Only the newest
// load writes, so an answer that arrives late never replaces a newer one.
//
//   auto card = std::make_shared<qm::TimetableCardController>(timetable, openUntilClosed);
//   card->entries();           // what the card lists
//   card->openTimetable();     // "/home/timetable", then a reload when it closes
#include "app/core/organisation/timetable/timetable_models.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class TimetableService;

class TimetableCardController : public Controller
{
    Q_OBJECT
public:
    // Opens a route and completes when its page has closed.
    using OpenUntilClosed = std::function<QCoro::Task<std::optional<QVariant>>(QString, QVariant)>;

    TimetableCardController(std::shared_ptr<TimetableService> timetable, OpenUntilClosed open);

    Rx<bool> loading{true};
    Rx<bool> failed{false};
    Rx<std::vector<TimetableEntry>> entries;

    void onInit() override;
    void load();
    void openTimetable();

private:
    Job<> loadJob(int generation);
    Job<> openJob();

    std::shared_ptr<TimetableService> _timetable;
    OpenUntilClosed _open;
    int _generation = 0;
};

} // namespace qm
