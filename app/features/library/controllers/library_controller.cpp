#include "app/features/library/controllers/library_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/library_admin/library_words.h"
#include "app/core/library_admin/sme_disciplines_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/shared_ui/discipline_tree.h"

#include <QVariantMap>

namespace qm {

namespace {

const QString kLcFeatureDisabled = QStringLiteral("FEATURE_DISABLED");

QCoro::Task<std::vector<qm::api::LibraryNodeDto>> lcTree(std::shared_ptr<SmeDisciplinesService> smes)
{
    co_return co_await smes->libraryTree();
}

// The page asked for, appended to `held` (empty for a fresh list).
QCoro::Task<LibraryCourseList> lcCourses(std::shared_ptr<SmeDisciplinesService> smes,
                                         LibraryCourseFilter filter, qint64 page, LibraryCourseList held)
{
    const DecodedPage<qm::api::LibraryCourseDto> answer =
        co_await smes->libraryCourses(page, LibraryController::pageSize, filter);
    held.items.insert(held.items.end(), answer.items.begin(), answer.items.end());
    held.total = answer.total;
    co_return held;
}

ApiError lcShownError(const LoadState<std::vector<qm::api::LibraryNodeDto>>& state)
{
    if (state.error) return *state.error;
    if (state.refreshError) return *state.refreshError;
    return ApiError::generic();
}

} // namespace

LibraryController::LibraryController(Deps deps)
    : mayManage(deps.mayManage),
      mayAdminister(deps.mayAdminister),
      libraryTutorsOn(deps.libraryTutorsOn),
      outlineOn(deps.outlineOn),
      tree(deps.clock ? *deps.clock : Clock::instance()),
      courseList(deps.clock ? *deps.clock : Clock::instance()),
      loading([this] { return tree().busy(); }),
      error([this] { return loadStateMessage(tree()); }),
      nodes([this] {
          const auto* held = tree().get();
          return held ? *held : std::vector<qm::api::LibraryNodeDto>{};
      }),
      courses([this] {
          const auto* held = courseList().get();
          return held ? held->items : std::vector<qm::api::LibraryCourseDto>{};
      }),
      totalCourses([this] {
          const auto* held = courseList().get();
          return held ? held->total : qint64(0);
      }),
      fetchingCourses([this] { return courseList().busy(); }),
      _deps(std::move(deps)),
      _clock(_deps.clock ? _deps.clock : &Clock::instance())
{}

void LibraryController::onInit() { reload(); }

void LibraryController::onClose() { _searchTimer.cancel(); }

std::optional<qm::api::LibraryNodeDto> LibraryController::current() const
{
    return disciplineNode(nodes(), currentDiscipline());
}

std::vector<qm::api::LibraryNodeDto> LibraryController::children() const
{
    return disciplineChildren(nodes(), currentDiscipline());
}

std::vector<qm::api::LibraryNodeDto> LibraryController::trail() const
{
    return disciplineTrail(nodes(), current(), trailLimit);
}

QString LibraryController::currentPath() const
{
    QStringList names;
    for (const auto& node : trail())
        names.append(node.name.value_or(QString()));
    return names.join(QStringLiteral(" › "));
}

bool LibraryController::filedHere(const qm::api::LibraryCourseDto& course) const
{
    if (isRoot() || isSearchMode()) return false;
    const auto paths = course.disciplinePaths.value_or(std::vector<QString>{});
    return std::find(paths.begin(), paths.end(), currentPath()) != paths.end();
}

Job<> LibraryController::load()
{
    auto smes = _deps.smes;
    LoadOptions options;
    options.refusalClears = false;
    auto run = tree.run([smes] { return lcTree(smes); }, options);
    const LoadOutcome outcome = co_await std::move(run);
    if (outcome == LoadOutcome::superseded || outcome == LoadOutcome::cancelled) co_return;
    if (outcome == LoadOutcome::failed) {
        if (lcShownError(tree.peek()).code == kLcFeatureDisabled)
            NavigationService(_deps.navigator).backOr(Routes::homeFeed);
        co_return;
    }
    // A discipline that went away returns the page to the root.
    if (const auto id = currentDiscipline.peek()) {
        bool found = false;
        for (const auto& node : nodes.peek())
            if (node.disciplineId == *id) found = true;
        if (!found) currentDiscipline.set(std::nullopt);
    }
    co_await loadCourses(false);
}

Job<> LibraryController::loadCourses(bool more)
{
    if (more) {
        if (firstPagePending.peek() || courseList.running() || !hasMoreCourses()) co_return;
    } else {
        ++_generation;
        firstPagePending.set(true);
    }
    const quint64 generation = _generation;
    if (!showsCourses()) {
        courseList.supersede();
        courseList.setValue(LibraryCourseList{});
        firstPagePending.set(false);
        co_await loadUnfiled(generation);
        co_return;
    }
    unfiled.set({});
    unfiledPartial.set(false);
    LibraryCourseList held;
    LibraryCourseFilter filter;
    const QString q = query.peek().trimmed();
    if (!q.isEmpty()) {
        filter.q = q;
        held.query = q;
    } else {
        filter.disciplineId = currentDiscipline.peek();
        held.disciplineId = currentDiscipline.peek();
    }
    qint64 page = 0;
    if (more) {
        if (const auto* shown = courseList.peek().get()) held = *shown;
        page = qint64(held.items.size()) / pageSize;
    }
    auto smes = _deps.smes;
    LoadOptions options;
    options.refusalClears = false;
    auto run =
        courseList.run([smes, filter, page, held] { return lcCourses(smes, filter, page, held); }, options);
    const LoadOutcome outcome = co_await std::move(run);
    if (generation != _generation) co_return;
    if (outcome == LoadOutcome::failed) {
        const auto& state = courseList.peek();
        sayOrLeave(state.error ? *state.error : state.refreshError.value_or(ApiError::generic()));
    }
    if (!more && outcome != LoadOutcome::superseded) firstPagePending.set(false);
}

Job<> LibraryController::loadUnfiled(quint64 generation)
{
    if (!mayManage) {
        unfiled.set({});
        co_return;
    }
    std::optional<DecodedPage<qm::api::LibraryCourseDto>> page;
    std::optional<ApiError> failure;
    try {
        auto read = _deps.smes->libraryCourses(0, unfiledPageSize, {});
        page = co_await std::move(read);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception());
    }
    if (generation != _generation) co_return;
    if (failure) {
        sayOrLeave(*failure);
        co_return;
    }
    std::vector<qm::api::LibraryCourseDto> found;
    for (const auto& course : page->items)
        if (!course.disciplinePaths || course.disciplinePaths->empty()) found.push_back(course);
    unfiled.set(std::move(found));
    unfiledPartial.set(qint64(page->items.size()) < page->total);
}

void LibraryController::sayOrLeave(const ApiError& error) const
{
    if (error.code == kLcFeatureDisabled) {
        NavigationService(_deps.navigator).backOr(Routes::homeFeed);
        return;
    }
    NoticeService::error(error.message);
}

void LibraryController::search(const QString& text)
{
    query.set(text);
    // An answer still on its way belongs to the text before this keystroke.
    ++_generation;
    courseList.supersede();
    firstPagePending.set(true);
    _searchTimer.cancel();
    _searchTimer = _clock->start(searchDelay, [this] { launch(loadCourses()); });
}

Job<> LibraryController::openNode(std::optional<QString> disciplineId, bool recordHistory)
{
    _searchTimer.cancel();
    query.set(QString());
    if (recordHistory && disciplineId != currentDiscipline.peek()) {
        _history.push_back(currentDiscipline.peek());
        canGoBack.set(true);
    }
    currentDiscipline.set(disciplineId);
    co_await loadCourses();
}

bool LibraryController::goBack()
{
    while (!_history.empty()) {
        const std::optional<QString> entry = _history.back();
        _history.pop_back();
        canGoBack.set(!_history.empty());
        bool usable = !entry;
        if (entry)
            for (const auto& node : nodes.peek())
                if (node.disciplineId == *entry) usable = true;
        if (usable) {
            launch(openNode(entry, false));
            return true;
        }
    }
    canGoBack.set(false);
    return false;
}

void LibraryController::backPressed()
{
    if (!goBack()) NavigationService(_deps.navigator).backOr(Routes::homeFeed);
}

Job<> LibraryController::createDiscipline(QString name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        NoticeService::error(QStringLiteral("Give the discipline a name."));
        co_return;
    }
    try {
        auto made = _deps.disciplines->create(trimmed, currentDiscipline.peek());
        co_await std::move(made);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
        co_return;
    }
    co_await load();
}

Job<> LibraryController::createCourse(std::optional<QString> description, QString title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) {
        NoticeService::error(QStringLiteral("Give the course a name."));
        co_return;
    }
    const std::optional<QString> here = currentDiscipline.peek();
    const QString hereName = [&]() -> QString {
        const auto node = current();
        return node && node->name ? *node->name : QStringLiteral("this discipline");
    }();
    std::optional<qm::api::LibraryDto> made;
    try {
        auto sent =
            _deps.library->create(trimmed, description ? trimmedOrNone(*description) : std::nullopt, here);
        made = co_await std::move(sent);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
        co_return;
    }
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

Job<> LibraryController::renameDiscipline(QString disciplineId, QString name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        NoticeService::error(QStringLiteral("Give the discipline a name."));
        co_return;
    }
    try {
        auto sent = _deps.disciplines->rename(disciplineId, trimmed);
        co_await std::move(sent);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
        co_return;
    }
    co_await load();
}

Job<> LibraryController::deleteDiscipline(QString disciplineId)
{
    std::optional<QString> parent;
    for (const auto& node : nodes.peek())
        if (node.disciplineId == disciplineId) parent = node.parentDisciplineId;
    try {
        auto sent = _deps.disciplines->delete_(disciplineId);
        co_await std::move(sent);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
        co_return;
    }
    if (currentDiscipline.peek() == disciplineId) currentDiscipline.set(parent);
    NoticeService::success(QStringLiteral("Discipline deleted."));
    co_await load();
}

Job<> LibraryController::removeFromHere(qm::api::LibraryCourseDto course)
{
    const auto here = currentDiscipline.peek();
    if (!here || !course.courseId) co_return;
    try {
        auto sent = _deps.disciplines->detachLibraryCourse(*here, *course.courseId);
        co_await std::move(sent);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
        co_return;
    }
    co_await load();
}

void LibraryController::setAsking(const QString& id, bool on)
{
    asking.update([&](QSet<QString>& ids) {
        if (on)
            ids.insert(id);
        else
            ids.remove(id);
    });
}

Job<std::optional<QString>> LibraryController::askToBeSme(qm::api::LibraryNodeDto node, QString qualification)
{
    if (!node.disciplineId) co_return QStringLiteral("This discipline cannot be asked for from here.");
    const QString id = *node.disciplineId;
    if (asking.peek().contains(id)) co_return std::nullopt;
    setAsking(id, true);
    std::optional<QString> failure;
    try {
        auto sent = _deps.smes->askForDiscipline(id, trimmedOrNone(qualification));
        co_await std::move(sent);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    if (failure) {
        setAsking(id, false);
        co_return failure;
    }
    NoticeService::success(QStringLiteral("Asked. An admin will decide, and you will be told."));
    auto smes = _deps.smes;
    LoadOptions options;
    options.refusalClears = false;
    auto run = tree.run([smes] { return lcTree(smes); }, options);
    const LoadOutcome outcome = co_await std::move(run);
    if (outcome == LoadOutcome::failed) {
        // The request stands: the held tree shows it as asked.
        auto held = tree.peek().value.value_or(std::vector<qm::api::LibraryNodeDto>{});
        for (auto& entry : held)
            if (entry.disciplineId == id) {
                entry.smeStanding = QStringLiteral("ASKED");
                entry.mayAskToBeSme = false;
            }
        tree.update([&](LoadState<std::vector<qm::api::LibraryNodeDto>>& state) {
            state.value = std::move(held);
            state.refreshError.reset();
        });
    }
    setAsking(id, false);
    co_return std::nullopt;
}

Job<std::optional<QString>> LibraryController::askToTutor(qm::api::LibraryCourseDto course,
                                                          QString qualification)
{
    if (!course.courseId) co_return QStringLiteral("This course cannot be asked for from here.");
    const QString id = *course.courseId;
    if (asking.peek().contains(id)) co_return std::nullopt;
    setAsking(id, true);
    std::optional<QString> failure;
    try {
        auto sent = _deps.smes->askToTutor(id, trimmedOrNone(qualification));
        co_await std::move(sent);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    if (failure) {
        setAsking(id, false);
        co_return failure;
    }
    NoticeService::success(
        QStringLiteral("Asked. An admin or supervisor will decide, and you will be told."));
    courseList.update([&](LoadState<LibraryCourseList>& state) {
        if (!state.value) return;
        for (auto& entry : state.value->items)
            if (entry.courseId == id) {
                entry.tutorStanding = QStringLiteral("ASKED");
                entry.mayAskToTutor = false;
            }
    });
    setAsking(id, false);
    co_await loadCourses();
    co_return std::nullopt;
}

void LibraryController::toNamed(const QString& path, const QVariant& arguments) const
{
    NavigationService(_deps.navigator).toNamed(path, arguments);
}

void LibraryController::openCourse(const qm::api::LibraryCourseDto& course) const
{
    if (course.courseId && course.canEdit.value_or(false))
        toNamed(Routes::courseDetailPath(*course.courseId));
}

void LibraryController::openQuestions(const qm::api::LibraryCourseDto& course) const
{
    if (course.librarySpaceId && course.courseId)
        toNamed(Routes::questionBrowsePath(*course.librarySpaceId, *course.courseId));
}

void LibraryController::openCurators(const qm::api::LibraryCourseDto& course) const
{
    if (course.librarySpaceId)
        toNamed(Routes::adminLibraryCuratorsPath(*course.librarySpaceId),
                QVariantMap{{QStringLiteral("title"), course.title.value_or(QString())}});
}

void LibraryController::openExplanations(const qm::api::LibraryCourseDto& course) const
{
    if (course.courseId)
        toNamed(Routes::adminExplanationsPath(*course.courseId),
                QVariantMap{{QStringLiteral("title"), course.title.value_or(QString())},
                             {QStringLiteral("librarySpaceId"), course.librarySpaceId.value_or(QString())}});
}

void LibraryController::openOutlines(const qm::api::LibraryCourseDto& course) const
{
    if (course.courseId)
        toNamed(Routes::libraryOutlinePath(*course.courseId),
                QVariantMap{{QStringLiteral("title"), course.title.value_or(QString())}});
}

void LibraryController::openPromotions(const qm::api::LibraryCourseDto& course) const
{
    if (course.courseId) toNamed(Routes::adminPromotionQueuePath(*course.courseId));
}

void LibraryController::openTutors(const qm::api::LibraryCourseDto& course) const
{
    if (course.courseId) toNamed(Routes::adminLibraryTutorsPath(*course.courseId));
}

QString LibraryController::courseCountLabel(qint64 count) { return libraryCourseCountLabel(count); }

QString LibraryController::askToBeSmeLabel(const qm::api::LibraryNodeDto& node)
{
    return node.smeStanding == QStringLiteral("DECLINED")
           ? QStringLiteral("Ask again to be SME")
           : QStringLiteral("Ask to be SME for this discipline");
}

QString LibraryController::askToTutorLabel(const qm::api::LibraryCourseDto& course)
{
    return course.tutorStanding == QStringLiteral("DECLINED") ? QStringLiteral("Ask again")
                                                              : QStringLiteral("Ask to tutor this course");
}

std::optional<QString> LibraryController::smeStandingLabel(const qm::api::LibraryNodeDto& node)
{
    const QString standing = node.smeStanding.value_or(QString());
    if (standing == QLatin1String("SME") || standing == QLatin1String("SME_ABOVE"))
        return QStringLiteral("You are the SME");
    if (standing == QLatin1String("ASKED")) return QStringLiteral("Asked");
    if (standing == QLatin1String("DECLINED")) return QStringLiteral("Declined");
    return std::nullopt;
}

std::optional<QString> LibraryController::tutorStandingLabel(const qm::api::LibraryCourseDto& course)
{
    const QString standing = course.tutorStanding.value_or(QString());
    if (standing == QLatin1String("TUTOR")) return QStringLiteral("You tutor this course");
    if (standing == QLatin1String("ASKED")) return QStringLiteral("Asked");
    if (standing == QLatin1String("DECLINED")) return QStringLiteral("Declined");
    return std::nullopt;
}

} // namespace qm
