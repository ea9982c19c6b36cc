#include "app/features/library_admin/controllers/discipline_admin_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/library_admin/sme_disciplines_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/admin/admin_insights_service.h"
#include "app/core/organisation/institutions/marketing_site_service.h"
#include "app/core/study_bank/question_bank_service.h"

#include <QVariantMap>

namespace qm {

namespace {

QString ldaFailure() { return ApiErrorMapper::map(std::current_exception()).message; }

std::optional<QString> ldaQuery(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

// Waits for a call and drops its answer.
template <class T>
QCoro::Task<> ldaDrop(QCoro::Task<T> call)
{
    co_await std::move(call);
}

} // namespace

DisciplineAdminController::DisciplineAdminController(Deps deps)
    : disciplineId(deps.disciplineId),
      isAdmin(deps.isAdmin),
      _deps(std::move(deps))
{}

void DisciplineAdminController::onInit() { reload(); }

bool DisciplineAdminController::canOpenForSme() const
{
    return _deps.marketing && isAdmin && _deps.marketingSiteOn && _deps.marketingSiteOn();
}

Job<> DisciplineAdminController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        const std::optional<QString> parent = isRoot() ? std::nullopt : std::optional<QString>(disciplineId);
        auto read = _deps.disciplines->list(parent);
        const auto page = co_await std::move(read);
        children.set(page.items ? *page.items : std::vector<qm::api::DisciplineDto>{});
        if (!isRoot()) {
            auto own = _deps.disciplines->get(disciplineId);
            discipline.set(co_await std::move(own));
            auto courses = _deps.disciplines->libraryCoursesUnder(disciplineId);
            const auto coursePage = co_await std::move(courses);
            libraryCourses.set(coursePage.items ? *coursePage.items
                                                : std::vector<qm::api::LibraryCourseSummaryDto>{});
            auto attached = _deps.disciplines->programmesUnder(disciplineId);
            programmes.set(co_await std::move(attached));
        }
    } catch (...) {
        error.set(ldaFailure());
    }
    loading.set(false);
    co_await loadSmes();
    co_await loadInNoDisciplineCount();
}

Job<> DisciplineAdminController::loadSmes()
{
    if (!showsSmes()) co_return;
    try {
        auto read = _deps.smes->smesOn(disciplineId);
        smes.set((co_await std::move(read)).items);
    } catch (...) {
        smes.set({});
    }
}

Job<> DisciplineAdminController::loadInNoDisciplineCount()
{
    if (!_deps.questionBank || !isAdmin || !isRoot()) co_return;
    try {
        VettingDisciplineScope scope;
        scope.inNoDiscipline = true;
        VettingQuery query;
        query.size = 1;
        auto read = _deps.questionBank->disciplineVettingQueue(scope, query);
        inNoDisciplineCount.set((co_await std::move(read)).totalElements);
    } catch (...) {
        inNoDisciplineCount.set(std::nullopt);
    }
}

void DisciplineAdminController::openChild(const qm::api::DisciplineDto& child) const
{
    if (child.disciplineId)
        NavigationService(_deps.navigator).toNamed(Routes::adminDisciplineDetailPath(*child.disciplineId));
}

Job<bool> DisciplineAdminController::write(std::function<QCoro::Task<>()> send, QString success)
{
    if (busy.peek()) co_return false;
    busy.set(true);
    std::optional<QString> failure;
    try {
        auto sent = send();
        co_await std::move(sent);
    } catch (...) {
        failure = ldaFailure();
    }
    busy.set(false);
    if (failure) {
        NoticeService::error(*failure);
        co_return false;
    }
    NoticeService::success(success);
    co_return true;
}

Job<> DisciplineAdminController::createChild(QString name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) co_return;
    auto service = _deps.disciplines;
    const std::optional<QString> parent = isRoot() ? std::nullopt : std::optional<QString>(disciplineId);
    auto sent = write([service, trimmed, parent] { return ldaDrop(service->create(trimmed, parent)); },
                      QStringLiteral("Discipline created."));
    if (co_await std::move(sent)) co_await load();
}

Job<> DisciplineAdminController::rename(QString id, QString name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || id.isEmpty()) co_return;
    auto service = _deps.disciplines;
    auto sent = write([service, id, trimmed] { return ldaDrop(service->rename(id, trimmed)); },
                      QStringLiteral("Renamed."));
    if (co_await std::move(sent)) co_await load();
}

Job<> DisciplineAdminController::deleteDiscipline(QString id)
{
    if (id.isEmpty()) co_return;
    auto service = _deps.disciplines;
    auto sent =
        write([service, id] { return ldaDrop(service->delete_(id)); }, QStringLiteral("Discipline deleted."));
    if (!co_await std::move(sent)) co_return;
    if (id == disciplineId) {
        // This page's own discipline is gone: the page goes with it.
        NavigationService(_deps.navigator).backOr(Routes::adminDisciplines);
        co_return;
    }
    co_await load();
}

void DisciplineAdminController::setToggling(const QString& id, bool on)
{
    toggling.update([&](QSet<QString>& ids) {
        if (on)
            ids.insert(id);
        else
            ids.remove(id);
    });
}

Job<> DisciplineAdminController::loadOpenState(QString id)
{
    if (!_deps.marketing || !canOpenForSme() || id.isEmpty()) co_return;
    try {
        auto read = _deps.marketing->disciplineOpening(id);
        const InterestOpeningDiscipline opening = co_await std::move(read);
        // A press on its way owns the value.
        if (toggling.peek().contains(id)) co_return;
        openForSme.update([&](QMap<QString, bool>& map) { map.insert(id, opening.open); });
    } catch (...) {
        // The menu keeps what it showed.
    }
}

Job<> DisciplineAdminController::toggleOpenForSme(QString id)
{
    if (!_deps.marketing || id.isEmpty() || toggling.peek().contains(id)) co_return;
    setToggling(id, true);
    if (!openForSme.peek().contains(id) && canOpenForSme()) {
        try {
            auto read = _deps.marketing->disciplineOpening(id);
            const InterestOpeningDiscipline opening = co_await std::move(read);
            openForSme.update([&](QMap<QString, bool>& map) { map.insert(id, opening.open); });
        } catch (...) {}
    }
    if (!openForSme.peek().contains(id)) {
        setToggling(id, false);
        co_return;
    }
    const bool before = openForSme.peek().value(id);
    openForSme.update([&](QMap<QString, bool>& map) { map.insert(id, !before); });
    std::optional<QString> failure;
    try {
        auto sent = _deps.marketing->setDisciplineOpen(id, !before);
        const InterestOpeningDiscipline answer = co_await std::move(sent);
        openForSme.update([&](QMap<QString, bool>& map) { map.insert(id, answer.open); });
    } catch (...) {
        failure = ldaFailure();
    }
    if (failure) {
        openForSme.update([&](QMap<QString, bool>& map) { map.insert(id, before); });
        NoticeService::error(*failure);
    }
    setToggling(id, false);
}

void DisciplineAdminController::openVetting() const
{
    if (isRoot()) return;
    const auto own = discipline.peek();
    const QString name =
        own && own->name && !own->name->isEmpty() ? *own->name : QStringLiteral("this discipline");
    NavigationService(_deps.navigator)
        .toNamed(Routes::adminVettingQueue,
                 QVariantMap{{QStringLiteral("disciplineId"), disciplineId},
                              {QStringLiteral("title"), QString(QStringLiteral("Vet · ") + name)}});
}

void DisciplineAdminController::openInNoDiscipline() const
{
    NavigationService(_deps.navigator)
        .toNamed(Routes::adminVettingQueue,
                 QVariantMap{{QStringLiteral("inNoDiscipline"), QVariant(true)},
                              {QStringLiteral("title"), QStringLiteral("Vet · In no discipline")}});
}

QCoro::Task<std::vector<qm::api::UserRolesDto>> DisciplineAdminController::searchSmes(QString query) const
{
    std::vector<qm::api::UserRolesDto> found;
    if (!_deps.insights) co_return found;
    auto insights = _deps.insights;
    const auto people = co_await insights->searchUsers(query.trimmed());
    for (const auto& person : people)
        if (person.roles && std::find(person.roles->begin(), person.roles->end(), QStringLiteral("SME")) !=
                                      person.roles->end())
            found.push_back(person);
    co_return found;
}

Job<> DisciplineAdminController::addSme(QString userId)
{
    if (!_deps.smes || !canAddSmes() || isRoot() || userId.isEmpty()) co_return;
    auto service = _deps.smes;
    const QString id = disciplineId;
    auto sent = write([service, id, userId] { return ldaDrop(service->addSme(id, userId)); },
                      QStringLiteral("Added. They now cover this discipline, and have been told."));
    if (co_await std::move(sent)) co_await loadSmes();
}

Job<> DisciplineAdminController::removeSme(qm::api::DisciplineSmeDto entry)
{
    if (!_deps.smes || !isAdmin || !entry.disciplineId || !entry.assignmentId) co_return;
    auto service = _deps.smes;
    const QString id = *entry.disciplineId;
    const QString assignment = *entry.assignmentId;
    auto sent = write([service, id, assignment] { return ldaDrop(service->removeSme(id, assignment)); },
                      QStringLiteral("Removed. Their list has lost it. A tutor seat they hold stays."));
    if (co_await std::move(sent)) co_await loadSmes();
}

QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>
DisciplineAdminController::searchLibraryCourses(QString query) const
{
    auto library = _deps.library;
    co_return co_await library->listCourses(searchPageSize, ldaQuery(query));
}

Job<> DisciplineAdminController::attachLibraryCourse(QString libraryCourseId)
{
    if (isRoot() || libraryCourseId.isEmpty()) co_return;
    auto service = _deps.disciplines;
    const QString id = disciplineId;
    auto sent = write(
        [service, id, libraryCourseId] { return ldaDrop(service->attachLibraryCourse(id, libraryCourseId)); },
        QStringLiteral("Library course attached."));
    if (co_await std::move(sent)) co_await load();
}

Job<> DisciplineAdminController::detachLibraryCourse(QString libraryCourseId)
{
    if (isRoot()) co_return;
    auto service = _deps.disciplines;
    const QString id = disciplineId;
    auto sent = write(
        [service, id, libraryCourseId] { return ldaDrop(service->detachLibraryCourse(id, libraryCourseId)); },
        QStringLiteral("Removed from this discipline. The course itself is untouched."));
    if (co_await std::move(sent)) co_await load();
}

QCoro::Task<DecodedPage<ProgrammeAdminSummary>>
DisciplineAdminController::searchProgrammes(QString query) const
{
    auto programmes = _deps.programmes;
    ProgrammeListQuery list;
    list.platformOnly = true;
    co_return co_await programmes->listAll(ldaQuery(query), list);
}

Job<> DisciplineAdminController::attachProgramme(QString programmeId)
{
    if (isRoot() || programmeId.isEmpty()) co_return;
    auto service = _deps.disciplines;
    const QString id = disciplineId;
    auto sent =
        write([service, id, programmeId] { return ldaDrop(service->attachProgramme(id, programmeId)); },
              QStringLiteral("Programme attached. Students can now browse to it here."));
    if (co_await std::move(sent)) co_await load();
}

Job<> DisciplineAdminController::detachProgramme(QString programmeId)
{
    if (isRoot() || programmeId.isEmpty()) co_return;
    auto service = _deps.disciplines;
    const QString id = disciplineId;
    auto sent =
        write([service, id, programmeId] { return ldaDrop(service->detachProgramme(id, programmeId)); },
              QStringLiteral("Programme detached."));
    if (co_await std::move(sent)) co_await load();
}

QString DisciplineAdminController::programmeLabel(const ProgrammeAdminSummary& programme)
{
    const QString edition = programme.edition.trimmed();
    return edition.isEmpty() ? programme.code : programme.code + QStringLiteral(" · ") + edition;
}

} // namespace qm
