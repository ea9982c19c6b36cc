#include "app/features/programmes/mine/my_programmes_controllers.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/institutions/programmes_service.h"

namespace qm {

MyProgrammeEnrolmentsController::MyProgrammeEnrolmentsController(
    std::shared_ptr<ProgrammesService> programmes)
    : _programmes(std::move(programmes))
{}

void MyProgrammeEnrolmentsController::onInit() { reload(); }

Job<> MyProgrammeEnrolmentsController::fetch()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _programmes->myClasses();
        classes.set((co_await std::move(read)).items);
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

} // namespace qm
