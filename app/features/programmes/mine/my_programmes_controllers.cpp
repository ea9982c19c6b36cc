#include "app/features/programmes/mine/my_programmes_controllers.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/programmes_service.h"

#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcProgrammesEntry, "ProgrammesEntryController")

QCoro::Task<std::vector<qm::api::MyClassDto>> mpcFetch(std::shared_ptr<ProgrammesService> programmes,
                                                       qint64 size, CachePolicy policy)
{
    DecodedPage<qm::api::MyClassDto> page = co_await programmes->myClasses(size, policy);
    co_return std::move(page.items);
}

} // namespace

QString myClassTitle(const qm::api::MyClassDto& klass)
{
    if (klass.title) return *klass.title;
    if (klass.programmeCode) return *klass.programmeCode;
    return QStringLiteral("Class");
}

ProgrammesEntryController::ProgrammesEntryController(std::shared_ptr<ProgrammesService> programmes,
                                                     Navigator* navigator)
    : load(*this, [programmes](CachePolicy policy) { return mpcFetch(programmes, shownClasses, policy); }),
      loading([this] { return load().loading; }),
      classes([this] {
          const auto& state = load();
          if (state.error || !state.value) return std::vector<qm::api::MyClassDto>{};
          auto shown = *state.value;
          if (shown.size() > size_t(shownClasses)) shown.resize(size_t(shownClasses));
          return shown;
      }),
      _programmes(std::move(programmes)),
      _navigator(navigator)
{}

void ProgrammesEntryController::onInit()
{
    load.watchResumes();
    load.start();
    // The section never shows an error: it reads as if there were no class, and says why here.
    autorun(this, [this] {
        const auto& state = load();
        if (state.error)
            qCWarning(lcProgrammesEntry).noquote()
                << "Failed to load the My Programmes nudge:" << state.error->message;
    });
}

void ProgrammesEntryController::onShown() { load.onShown(); }

void ProgrammesEntryController::openJoinClass() const
{
    NavigationService(_navigator).toNamed(Routes::programmes);
}

void ProgrammesEntryController::openMyProgrammes() const
{
    NavigationService(_navigator).toNamed(Routes::programmesMine);
}

void ProgrammesEntryController::openClass(const qm::api::MyClassDto& klass) const
{
    if (klass.offeringId)
        NavigationService(_navigator).toNamed(Routes::groupsListForClassPath(*klass.offeringId));
}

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
