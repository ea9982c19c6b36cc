#include "app/features/library_admin/controllers/library_admin_list_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"

#include <QVariantMap>

namespace qm {

namespace {

QString lalFailure() { return ApiErrorMapper::map(std::current_exception()).message; }

template <class T>
QCoro::Task<> lalSent(QCoro::Task<T> sending)
{
    co_await std::move(sending);
}

std::vector<LibraryAdminListController::Course>
lalItems(const std::optional<std::vector<LibraryAdminListController::Course>>& items)
{
    return items ? *items : std::vector<LibraryAdminListController::Course>{};
}

} // namespace

LibraryAdminListController::LibraryAdminListController(Deps deps)
    : canManage(deps.canManage),
      libraryTutorsEnabled(deps.libraryTutorsEnabled),
      outlineMerge(deps.outlineMerge),
      _deps(std::move(deps)),
      _clock(_deps.clock ? _deps.clock : &Clock::instance())
{}

void LibraryAdminListController::onInit() { reload(); }

void LibraryAdminListController::onClose() { _searchTimer.cancel(); }

std::optional<LibraryAdminListController::Node>
LibraryAdminListController::byId(const std::optional<QString>& id) const
{
    if (!id) return std::nullopt;
    for (const auto& node : nodes.peek())
        if (node.disciplineId == *id) return node;
    return std::nullopt;
}

std::optional<LibraryAdminListController::Node> LibraryAdminListController::current() const
{
    (void)nodes();
    return byId(currentId());
}

std::vector<LibraryAdminListController::Node>
LibraryAdminListController::childrenOf(const std::optional<QString>& id) const
{
    std::vector<Node> result;
    for (const auto& node : nodes())
        if (id ? node.parentDisciplineId == *id : !node.parentDisciplineId) result.push_back(node);
    return result;
}

std::vector<LibraryAdminListController::Node> LibraryAdminListController::trail() const
{
    (void)nodes();
    std::vector<Node> result;
    std::optional<Node> step = byId(currentId());
    while (step && int(result.size()) < trailLimit) {
        result.insert(result.begin(), *step);
        step = byId(step->parentDisciplineId);
    }
    return result;
}

Job<> LibraryAdminListController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    std::optional<QString> failure;
    try {
        auto read = _deps.disciplines->tree();
        nodes.set(co_await std::move(read));
    } catch (...) {
        failure = lalFailure();
    }
    if (!failure) {
        // A discipline that went away returns the page to the root; the history stays.
        if (currentId.peek() && !byId(currentId.peek())) currentId.set(std::nullopt);
        auto courses = loadCoursesHere();
        failure = co_await std::move(courses);
    }
    if (failure) error.set(failure);
    loading.set(false);
}

Job<std::optional<QString>> LibraryAdminListController::loadCoursesHere()
{
    const int ticket = ++_coursesSeq;
    const std::optional<QString> here = currentId.peek();
    loadingCourses.set(true);
    std::optional<QString> failure;
    try {
        if (!here) {
            coursesHere.set({});
            auto read = _deps.library->listCourses(coursePageSize);
            const auto page = co_await std::move(read);
            if (ticket == _coursesSeq) {
                std::vector<Course> found;
                const auto items = lalItems(page.items);
                for (const auto& course : items)
                    if (!course.disciplinePaths || course.disciplinePaths->empty()) found.push_back(course);
                unfiled.set(std::move(found));
                unfiledTruncated.set(qint64(items.size()) < page.totalElements.value_or(0));
            }
        } else {
            auto read = _deps.disciplines->libraryCoursesUnder(*here);
            const auto page = co_await std::move(read);
            if (ticket == _coursesSeq) coursesHere.set(lalItems(page.items));
        }
    } catch (...) {
        failure = lalFailure();
    }
    // A read for a place that is no longer the newest says nothing.
    if (ticket != _coursesSeq) co_return std::nullopt;
    loadingCourses.set(false);
    co_return failure;
}

void LibraryAdminListController::search(const QString& text)
{
    query.set(text);
    const int ticket = ++_searchSeq;
    _searchTimer.cancel();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        searchResults.set({});
        searching.set(false);
        return;
    }
    searching.set(true);
    _searchTimer = _clock->start(searchDelay, [this, ticket, trimmed] {
        if (ticket == _searchSeq) launch(runSearch(ticket, trimmed));
    });
}

Job<> LibraryAdminListController::runSearch(int ticket, QString text)
{
    std::optional<QString> failure;
    std::vector<Course> found;
    try {
        auto read = _deps.library->listCourses(coursePageSize, text);
        found = lalItems((co_await std::move(read)).items);
    } catch (...) {
        failure = lalFailure();
    }
    if (ticket != _searchSeq) co_return; // a newer search owns the results and `searching`
    if (failure) {
        error.set(failure);
    } else {
        searchResults.set(std::move(found));
        error.set(std::nullopt);
    }
    searching.set(false);
}

Job<> LibraryAdminListController::openNode(std::optional<QString> id, bool recordHistory)
{
    // Opening a place always leaves search mode.
    _searchTimer.cancel();
    ++_searchSeq;
    query.set(QString());
    searchResults.set({});
    searching.set(false);
    if (recordHistory && id != currentId.peek()) {
        _history.push_back(currentId.peek());
        canGoBack.set(true);
    }
    currentId.set(id);
    if (id) reveal(*id);
    error.set(std::nullopt);
    auto courses = loadCoursesHere();
    const std::optional<QString> failure = co_await std::move(courses);
    if (failure) error.set(failure);
}

bool LibraryAdminListController::goBack()
{
    while (!_history.empty()) {
        const std::optional<QString> entry = _history.back();
        _history.pop_back();
        canGoBack.set(!_history.empty());
        if (!entry || byId(entry)) {
            launch(openNode(entry, false));
            return true;
        }
    }
    canGoBack.set(false);
    return false;
}

void LibraryAdminListController::backPressed()
{
    if (!goBack()) NavigationService(_deps.navigator).backOr(Routes::homeFeed);
}

void LibraryAdminListController::reveal(const QString& id)
{
    if (expanded.peek().contains(id)) return;
    expanded.update([&](QSet<QString>& ids) { ids.insert(id); });
}

void LibraryAdminListController::toggleExpanded(const QString& id)
{
    expanded.update([&](QSet<QString>& ids) {
        if (!ids.remove(id)) ids.insert(id);
    });
}

std::optional<QString> LibraryAdminListController::typedName(const QString& name, const QString& missing)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        error.set(missing);
        return std::nullopt;
    }
    return trimmed;
}

Job<> LibraryAdminListController::sendThenReload(std::function<QCoro::Task<>()> send)
{
    busy.set(true);
    error.set(std::nullopt);
    bool done = false;
    try {
        auto sent = send();
        co_await std::move(sent);
        done = true;
    } catch (...) {
        error.set(lalFailure());
    }
    busy.set(false);
    if (done) co_await load();
}

Job<> LibraryAdminListController::create(std::optional<QString> description, QString name)
{
    const std::optional<QString> trimmed = typedName(name, QStringLiteral("Give the course a name."));
    if (!trimmed) co_return;
    if (busy.peek()) co_return;
    busy.set(true);
    error.set(std::nullopt);
    const std::optional<QString> here = currentId.peek();
    const std::optional<Node> node = byId(here);
    const QString hereName = node && node->name ? *node->name : QStringLiteral("this discipline");
    std::optional<qm::api::LibraryDto> made;
    try {
        auto sent = _deps.library->create(*trimmed, description, here);
        made = co_await std::move(sent);
    } catch (...) {
        error.set(lalFailure());
    }
    busy.set(false);
    if (!made) co_return;
    NoticeService::success(
        here ? QStringLiteral("Course created under ") + hereName +
                              QStringLiteral(".")
                              : QStringLiteral("Course created. It is not filed under a discipline yet."));
    if (made->libraryCourseId) {
        toNamed(Routes::courseDetailPath(*made->libraryCourseId));
        co_return;
    }
    co_await load();
}

Job<> LibraryAdminListController::createSubDiscipline(QString name)
{
    const std::optional<QString> trimmed = typedName(name, QStringLiteral("Give the discipline a name."));
    if (!trimmed || busy.peek()) co_return;
    auto sending =
        sendThenReload([disciplines = _deps.disciplines, title = *trimmed, parent = currentId.peek()] {
            return lalSent(disciplines->create(title, parent));
        });
    co_await std::move(sending);
}

Job<> LibraryAdminListController::rename(QString disciplineId, QString name)
{
    const std::optional<QString> trimmed = typedName(name, QStringLiteral("Give the discipline a name."));
    if (!trimmed || busy.peek()) co_return;
    auto sending = sendThenReload([disciplines = _deps.disciplines, disciplineId, title = *trimmed] {
        return lalSent(disciplines->rename(disciplineId, title));
    });
    co_await std::move(sending);
}

Job<> LibraryAdminListController::deleteDiscipline(QString disciplineId)
{
    if (busy.peek()) co_return;
    busy.set(true);
    error.set(std::nullopt);
    const std::optional<Node> node = byId(disciplineId);
    const std::optional<QString> parent = node ? node->parentDisciplineId : std::nullopt;
    std::optional<QString> failure;
    try {
        auto sent = _deps.disciplines->delete_(disciplineId);
        co_await std::move(sent);
    } catch (...) {
        failure = lalFailure();
    }
    busy.set(false);
    if (failure) {
        error.set(failure);
        NoticeService::error(*failure);
        co_return;
    }
    if (currentId.peek() == disciplineId) currentId.set(parent);
    NoticeService::success(QStringLiteral("Discipline deleted."));
    co_await load();
}

Job<> LibraryAdminListController::detach(Course course)
{
    const std::optional<QString> here = currentId.peek();
    if (!here || !course.libraryCourseId || busy.peek()) co_return;
    auto sending =
        sendThenReload([disciplines = _deps.disciplines, place = *here, id = *course.libraryCourseId] {
            return disciplines->detachLibraryCourse(place, id);
        });
    co_await std::move(sending);
}

void LibraryAdminListController::toNamed(const QString& path, const QVariant& arguments) const
{
    NavigationService(_deps.navigator).toNamed(path, arguments);
}

void LibraryAdminListController::openCapture(const Course& course) const
{
    if (course.libraryCourseId) toNamed(Routes::courseDetailPath(*course.libraryCourseId));
}

void LibraryAdminListController::openQuestions(const Course& course) const
{
    if (course.librarySpaceId && course.libraryCourseId)
        toNamed(Routes::questionBrowsePath(*course.librarySpaceId, *course.libraryCourseId));
}

void LibraryAdminListController::openCurators(const Course& course) const
{
    if (course.librarySpaceId)
        toNamed(Routes::adminLibraryCuratorsPath(*course.librarySpaceId),
                QVariantMap{{QStringLiteral("title"), course.title.value_or(QString())}});
}

void LibraryAdminListController::openTutors(const Course& course) const
{
    if (course.libraryCourseId) toNamed(Routes::adminLibraryTutorsPath(*course.libraryCourseId));
}

void LibraryAdminListController::openPromotions(const Course& course) const
{
    if (course.libraryCourseId) toNamed(Routes::adminPromotionQueuePath(*course.libraryCourseId));
}

void LibraryAdminListController::openExplanations(const Course& course) const
{
    if (course.libraryCourseId)
        toNamed(Routes::adminExplanationsPath(*course.libraryCourseId),
                QVariantMap{{QStringLiteral("title"), course.title.value_or(QString())},
                             {QStringLiteral("librarySpaceId"), course.librarySpaceId.value_or(QString())}});
}

void LibraryAdminListController::openOutlines(const Course& course) const
{
    if (course.libraryCourseId)
        toNamed(Routes::libraryOutlinePath(*course.libraryCourseId),
                QVariantMap{{QStringLiteral("title"), course.title.value_or(QString())}});
}

} // namespace qm
