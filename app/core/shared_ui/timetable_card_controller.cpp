#include "app/core/shared_ui/timetable_card_controller.h"

#include "app/core/navigation/routes.h"
#include "app/core/organisation/timetable/timetable_service.h"

namespace qm {

TimetableCardController::TimetableCardController(std::shared_ptr<TimetableService> timetable,
                                                 OpenUntilClosed open)
    : _timetable(std::move(timetable)), _open(std::move(open))
{}

void TimetableCardController::onInit() { load(); }

void TimetableCardController::load()
{
    const int generation = ++_generation;
    loading.set(true);
    launch(loadJob(generation), QStringLiteral("timetable card"));
}

Job<> TimetableCardController::loadJob(int generation)
{
    bool ok = false;
    std::vector<TimetableEntry> answer;
    try {
        auto fetched = _timetable->upcoming();
        answer = co_await std::move(fetched);
        ok = true;
    } catch (...) {
        ok = false;
    }
    if (generation != _generation) co_return; // a newer load writes
    if (ok) {
        entries.set(std::move(answer));
        failed.set(false);
    } else {
        failed.set(true);
    }
    loading.set(false);
}

void TimetableCardController::openTimetable() { launch(openJob(), QStringLiteral("open timetable")); }

Job<> TimetableCardController::openJob()
{
    if (!_open) co_return;
    auto shown = _open(Routes::timetable, QVariant());
    co_await std::move(shown);
    load();
}

} // namespace qm
