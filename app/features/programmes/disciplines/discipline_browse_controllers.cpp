#include "app/features/programmes/disciplines/discipline_browse_controllers.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/institution_texts.h"
#include "app/core/organisation/institutions/programmes_service.h"

namespace qm {

namespace {

bool filled(const std::optional<QString>& text) { return text && !text->isEmpty(); }

} // namespace

DisciplineBrowseController::DisciplineBrowseController(std::shared_ptr<ProgrammesService> programmes,
                                                       Navigator* navigator, std::optional<QString> id)
    : disciplineId(std::move(id)), _programmes(std::move(programmes)), _navigator(navigator)
{}

void DisciplineBrowseController::onInit() { reload(); }

Job<> DisciplineBrowseController::load()
{
    const quint64 run = ++_loadRun;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _programmes->disciplines(disciplineId);
        auto page = co_await std::move(read);
        if (run != _loadRun) co_return; // a newer load owns the page now
        disciplines.set(std::move(page.items));
    } catch (...) {
        if (run != _loadRun) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

void DisciplineBrowseController::open(const qm::api::DisciplineBrowseDto& discipline) const
{
    if (!discipline.disciplineId) return;
    if (discipline.hasChildren.value_or(false))
        NavigationService(_navigator).toNamed(Routes::disciplineChildrenPath(*discipline.disciplineId));
    else if (discipline.hasProgrammes.value_or(false))
        NavigationService(_navigator).toNamed(Routes::disciplineProgrammesPath(*discipline.disciplineId));
}

void DisciplineBrowseController::openInstitutionBrowse() const
{
    NavigationService(_navigator).toNamed(Routes::browseInstitutions);
}

QString DisciplineBrowseController::nameOf(const qm::api::DisciplineBrowseDto& discipline)
{
    return filled(discipline.name) ? *discipline.name : QStringLiteral("Discipline");
}

DisciplineProgrammesController::DisciplineProgrammesController(std::shared_ptr<ProgrammesService> programmes,
                                                               Navigator* navigator, QString id)
    : disciplineId(std::move(id)), _programmes(std::move(programmes)), _navigator(navigator)
{}

void DisciplineProgrammesController::onInit() { reload(); }

Job<> DisciplineProgrammesController::load()
{
    const quint64 run = ++_loadRun;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _programmes->programmesUnderDiscipline(disciplineId);
        auto page = co_await std::move(read);
        if (run != _loadRun) co_return;
        programmes.set(std::move(page.items));
    } catch (...) {
        if (run != _loadRun) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

void DisciplineProgrammesController::openProgramme(const qm::api::ProgrammeSummaryDto& programme) const
{
    if (!filled(programme.programmeId)) return;
    NavigationService(_navigator).toNamed(Routes::programmeClassesPath(*programme.programmeId));
}

QString DisciplineProgrammesController::titleOf(const qm::api::ProgrammeSummaryDto& programme)
{
    if (filled(programme.title)) return *programme.title;
    if (filled(programme.code)) return *programme.code;
    return QStringLiteral("Programme");
}

QString DisciplineProgrammesController::spokenOf(const qm::api::ProgrammeSummaryDto& programme)
{
    const QString title = titleOf(programme);
    return filled(programme.edition) ? title + QStringLiteral(", ") + *programme.edition : title;
}

ProgrammeClassesController::ProgrammeClassesController(Deps deps, QString id)
    : programmeId(std::move(id)), _deps(std::move(deps))
{}

void ProgrammeClassesController::onInit() { reload(); }

Job<> ProgrammeClassesController::load()
{
    const quint64 run = ++_loadRun;
    loading.set(true);
    error.set(std::nullopt);
    // Both asks start at once; the programme is kept even when its classes fail.
    auto programmeRead = _deps.programmes->get(programmeId);
    auto classesRead = _deps.programmes->classesForProgramme(programmeId);
    std::optional<QString> failure;
    try {
        auto answer = co_await std::move(programmeRead);
        if (run != _loadRun) co_return;
        programme.set(std::move(answer));
    } catch (...) {
        if (run != _loadRun) co_return;
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    try {
        auto page = co_await std::move(classesRead);
        if (run != _loadRun) co_return;
        if (!failure) classes.set(std::move(page.items));
    } catch (...) {
        if (run != _loadRun) co_return;
        if (!failure) failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    if (failure) error.set(failure);
    loading.set(false);
}

bool ProgrammeClassesController::canManageAccess() const { return _deps.isAdmin && _deps.isAdmin(); }

bool ProgrammeClassesController::isClosedForJoining(const qm::api::ClassOfferingSummaryDto& klass)
{
    if (klass.kind == QStringLiteral("PROVIDER")) return false;
    return klass.status == QStringLiteral("INACTIVE");
}

void ProgrammeClassesController::openClass(const qm::api::ClassOfferingSummaryDto& klass) const
{
    if (!filled(klass.spaceId)) return;
    if (isClosedForJoining(klass)) {
        const QString title = filled(klass.title) ? *klass.title : QStringLiteral("This class");
        const QString text = title + QStringLiteral(" isn't taking new students right now.");
        if (_deps.showInfo)
            _deps.showInfo(text);
        else
            InfoNotice::show(text);
        return;
    }
    NavigationService(_deps.navigator)
        .toNamed(Routes::classJoinPath(*klass.spaceId), QVariant::fromValue(klass));
}

void ProgrammeClassesController::openEntitlements(const qm::api::ClassOfferingSummaryDto& klass) const
{
    if (filled(klass.spaceId))
        NavigationService(_deps.navigator).toNamed(Routes::classEntitlementsPath(*klass.spaceId));
}

QString ProgrammeClassesController::pageTitle() const
{
    const auto& loaded = programme();
    if (loaded && filled(loaded->title)) return *loaded->title;
    if (loaded && filled(loaded->code)) return *loaded->code;
    return QStringLiteral("Classes");
}

std::optional<QString>
ProgrammeClassesController::priceLine(const qm::api::ClassOfferingSummaryDto& klass) const
{
    if (!_deps.priceLine) return std::nullopt;
    return _deps.priceLine(klass.priceCredits);
}

QString ProgrammeClassesController::spokenOf(const qm::api::ClassOfferingSummaryDto& klass) const
{
    QString spoken = filled(klass.title) ? *klass.title : QStringLiteral("Class");
    spoken += QStringLiteral(", ");
    if (filled(klass.stageTitle)) spoken += *klass.stageTitle + QStringLiteral(", ");
    spoken += classKindLabel(klass.kind);
    if (const auto price = priceLine(klass)) spoken += QStringLiteral(", ") + *price;
    if (isClosedForJoining(klass))
        spoken += QStringLiteral(", closed for joining");
    else if (klass.approvalRequired.value_or(false))
        spoken += QStringLiteral(", approval required");
    return spoken;
}

} // namespace qm
