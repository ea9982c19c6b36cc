#include "app/features/library_admin/controllers/library_curators_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/organisation/admin/admin_insights_service.h"

namespace qm {

namespace {

const QString kLcuCuratorRole = QStringLiteral("CURATOR");

QString lcuFailure() { return ApiErrorMapper::map(std::current_exception()).message; }

bool lcuHasText(const std::optional<QString>& text) { return text && !text->isEmpty(); }

} // namespace

LibraryCuratorsController::LibraryCuratorsController(Deps deps)
    : librarySpaceId(deps.librarySpaceId),
      title(deps.title),
      _deps(std::move(deps)),
      _clock(_deps.clock ? _deps.clock : &Clock::instance())
{}

void LibraryCuratorsController::onInit() { reload(); }

void LibraryCuratorsController::onClose() { _searchTimer.cancel(); }

Job<> LibraryCuratorsController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _deps.library->listCurators(librarySpaceId);
        curators.set(co_await std::move(read));
    } catch (...) {
        error.set(lcuFailure());
    }
    loading.set(false);
}

void LibraryCuratorsController::setQuery(const QString& text)
{
    query.set(text);
    _searchTimer.cancel();
    _searchTimer = _clock->start(searchDelay, [this] { launch(search()); });
}

Job<> LibraryCuratorsController::search()
{
    const int ticket = ++_searchSeq;
    const QString text = query.peek().trimmed();
    if (text.size() < shortestQuery) {
        results.set({});
        searched.set(false);
        searching.set(false);
        co_return;
    }
    searching.set(true);
    error.set(std::nullopt);
    std::optional<QString> failure;
    std::vector<Person> found;
    try {
        auto read = _deps.insights->searchUsers(text);
        found = co_await std::move(read);
    } catch (...) {
        failure = lcuFailure();
    }
    if (ticket != _searchSeq) co_return; // a newer search owns the results
    if (failure) {
        error.set(failure);
    } else {
        results.set(std::move(found));
        searched.set(true);
    }
    searching.set(false);
}

bool LibraryCuratorsController::holdsCuratorRole(const Person& person)
{
    if (!person.roles) return false;
    return std::find(person.roles->begin(), person.roles->end(), kLcuCuratorRole) != person.roles->end();
}

bool LibraryCuratorsController::alreadyAdded(const Person& person) const
{
    if (!person.userId) return false;
    for (const auto& curator : curators())
        if (curator.userId && *curator.userId == *person.userId) return true;
    return false;
}

QString LibraryCuratorsController::displayName(const std::optional<QString>& name,
                                               const std::optional<QString>& email)
{
    if (lcuHasText(name)) return *name;
    if (lcuHasText(email)) return *email;
    return QStringLiteral("Unnamed");
}

QString LibraryCuratorsController::noticeName(const std::optional<QString>& name,
                                              const std::optional<QString>& email)
{
    if (lcuHasText(name)) return *name;
    if (lcuHasText(email)) return *email;
    return QStringLiteral("They");
}

void LibraryCuratorsController::setBusy(const QString& id, bool on)
{
    busy.update([&](QSet<QString>& ids) {
        if (on)
            ids.insert(id);
        else
            ids.remove(id);
    });
}

Job<> LibraryCuratorsController::add(Person person)
{
    if (!person.userId || alreadyAdded(person)) co_return;
    const QString id = *person.userId;
    if (busy.peek().contains(id)) co_return;
    const bool needsRole = !holdsCuratorRole(person);
    setBusy(id, true);
    error.set(std::nullopt);
    if (needsRole) {
        std::optional<QString> refused;
        try {
            auto granted = _deps.insights->grantRole(id, kLcuCuratorRole);
            co_await std::move(granted);
        } catch (...) {
            refused = lcuFailure();
        }
        if (refused) {
            // Nothing was granted, so nothing is added.
            error.set(refused);
            setBusy(id, false);
            co_return;
        }
    }
    std::optional<QString> failure;
    try {
        auto added = _deps.library->addCuratorById(librarySpaceId, id);
        co_await std::move(added);
    } catch (...) {
        failure = lcuFailure();
    }
    if (failure) {
        if (needsRole) {
            // The role stays granted: the search rows show it, and the line says so.
            auto again = search();
            co_await std::move(again);
            error.set(QStringLiteral("The curator role was granted, but adding them to this library failed: ") + *failure);
        } else {
            error.set(failure);
        }
        setBusy(id, false);
        co_return;
    }
    auto reloaded = load();
    co_await std::move(reloaded);
    NoticeService::success(noticeName(person.displayName, person.email) +
                           QStringLiteral(" can now author this library."));
    auto again = search();
    co_await std::move(again);
    setBusy(id, false);
}

Job<> LibraryCuratorsController::revoke(Curator curator)
{
    if (!curator.userId) co_return;
    const QString id = *curator.userId;
    if (busy.peek().contains(id)) co_return;
    setBusy(id, true);
    error.set(std::nullopt);
    std::optional<QString> failure;
    try {
        auto removed = _deps.library->removeCurator(librarySpaceId, id);
        co_await std::move(removed);
    } catch (...) {
        failure = lcuFailure();
    }
    if (failure) {
        auto reloaded = load();
        co_await std::move(reloaded);
        error.set(failure);
        setBusy(id, false);
        co_return;
    }
    curators.update([&](std::vector<Curator>& list) {
        std::erase_if(list, [&](const Curator& entry) { return entry.userId == id; });
    });
    NoticeService::success(noticeName(curator.displayName, curator.email) +
                           QStringLiteral(" can no longer author it."));
    setBusy(id, false);
}

} // namespace qm
