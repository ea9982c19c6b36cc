#include "app/features/institutions/browse/institution_browse_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/directory_service.h"
#include "app/core/organisation/institutions/institution_texts.h"
#include "app/core/organisation/institutions/institutions_service.h"

namespace qm {

namespace {

const QString kInstitutionNode = QStringLiteral("INSTITUTION");
const QString kVerifyNotice = QStringLiteral("Noted. We verify the entries most people are asking for.");

QCoro::Task<std::vector<qm::api::BrowseInstitutionDto>> ibcSearch(std::shared_ptr<DirectoryService> directory,
                                                                  std::optional<QString> q)
{
    co_return co_await directory->searchInstitutions(std::move(q));
}

} // namespace

const std::vector<CentreTypeChoice>& InstitutionBrowseController::centreTypes()
{
    static const std::vector<CentreTypeChoice> types{
        {QStringLiteral("HIGHER_INSTITUTION"), QStringLiteral("University or polytechnic")},
         {QStringLiteral("TUTORIAL_CENTRE"), QStringLiteral("Tutorial centre")},
          {QStringLiteral("SECONDARY"), QStringLiteral("Secondary school")},
         };
    return types;
}

InstitutionBrowseController::InstitutionBrowseController(std::shared_ptr<DirectoryService> directory,
                                                         std::shared_ptr<InstitutionsService> institutions,
                                                         Navigator* navigator, Clock& clock)
    : search(clock),
      loading([this] { return search().busy(); }),
      results([this] {
          const auto* shown = search().get();
          return shown ? *shown : std::vector<qm::api::BrowseInstitutionDto>{};
      }),
      error([this]() -> std::optional<QString> {
          if (actionError()) return actionError();
          const auto& state = search();
          if (state.error) return state.error->message;
          if (state.refreshError) return state.refreshError->message;
          return std::nullopt;
      }),
      _directory(std::move(directory)),
      _institutions(std::move(institutions)),
      _navigator(navigator),
      _clock(&clock)
{}

void InstitutionBrowseController::onInit() { reload(); }

void InstitutionBrowseController::onClose() { _debounce.cancel(); }

void InstitutionBrowseController::onQueryChanged(const QString& text)
{
    query.set(text);
    searched.set(false);
    _debounce.cancel();
    _debounce = _clock->start(searchDelay, [this] { reload(); });
}

Job<> InstitutionBrowseController::load()
{
    actionError.set(std::nullopt);
    searched.set(false);
    const QString trimmed = query.peek().trimmed();
    std::optional<QString> q;
    if (!trimmed.isEmpty()) q = trimmed;
    auto directory = _directory;
    LoadOptions options;
    options.refusalClears = false;
    auto run = search.run([directory, q] { return ibcSearch(directory, q); }, options);
    const LoadOutcome outcome = co_await std::move(run);
    if (outcome == LoadOutcome::loaded) searched.set(true);
}

Job<> InstitutionBrowseController::create(QString centreType, std::optional<QString> state, QString name)
{
    if (creating.peek()) co_return;
    creating.set(true);
    actionError.set(std::nullopt);
    std::optional<qm::api::InstitutionDto> made;
    try {
        made = co_await _institutions->create(centreType, name, state);
    } catch (...) {
        actionError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    creating.set(false);
    if (!made) co_return;
    const QString madeName = made->name.value_or(name);
    NoticeService::success(madeName + QStringLiteral(" added. Now add your faculty."));
    if (made->institutionId) openNode(*made->institutionId);
}

Job<> InstitutionBrowseController::requestVerification(qm::api::BrowseInstitutionDto institution)
{
    if (!institution.institutionId || institution.requestedByMe.value_or(false)) co_return;
    const QString id = *institution.institutionId;
    if (_asking.contains(id)) co_return;
    _asking.insert(id);
    std::optional<QString> failure;
    try {
        co_await _directory->requestVerification(kInstitutionNode, id);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    _asking.remove(id);
    if (!failure) NoticeService::success(kVerifyNotice);
    co_await load();
    if (failure) actionError.set(failure);
}

void InstitutionBrowseController::open(const qm::api::BrowseInstitutionDto& institution) const
{
    if (institution.institutionId) openNode(*institution.institutionId);
}

void InstitutionBrowseController::openNode(const QString& institutionId) const
{
    NavigationService(_navigator).toNamed(Routes::browseNodePath(kInstitutionNode, institutionId));
}

bool InstitutionBrowseController::isVerified(const qm::api::BrowseInstitutionDto& institution)
{
    return institution.verificationStatus.value_or(QString()) == QLatin1String("VERIFIED");
}

QString InstitutionBrowseController::supportLabel(const qm::api::BrowseInstitutionDto& institution)
{
    return verificationSupportLabel(institution.supporters, institution.threshold);
}

QString InstitutionBrowseController::emptyLine() const
{
    return query().trimmed().isEmpty()
        ? QStringLiteral("Start typing to find your institution.")
        : QStringLiteral("No institution matches that. If yours is missing, add it below.");
}

} // namespace qm
