#include "app/features/tutoring/controllers/tutor_gaps_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/marketing_site_service.h"

namespace qm {

namespace {

QCoro::Task<std::optional<qint64>> tgcTotalOf(std::shared_ptr<LibraryTutorsService> tutors, QString scope)
{
    try {
        const auto page = co_await tutors->gaps(std::move(scope), 1, 0);
        co_return page.total;
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

TutorGapsController::TutorGapsController(Deps deps) : _deps(std::move(deps)) {}

void TutorGapsController::onInit() { reload(); }

void TutorGapsController::setTotal(const QString& ofScope, qint64 total)
{
    if (ofScope == shortScope)
        shortTotal.set(total);
    else
        inUseTotal.set(total);
}

Job<> TutorGapsController::load()
{
    const quint64 mine = ++_generation;
    loading.set(true);
    error.set(std::nullopt);
    const QString current = scope.peek();
    const QString other = current == shortScope ? inUseScope : shortScope;
    auto otherTotal = tgcTotalOf(_deps.tutors, other);
    std::optional<DecodedPage<qm::api::TutorGapCourseDto>> page;
    std::optional<QString> failure;
    try {
        auto read = _deps.tutors->gaps(current, pageSize, 0);
        page = co_await std::move(read);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    if (mine != _generation) co_return;
    if (page) {
        items.set(page->items);
        setTotal(current, page->total);
        _nextPage = 1;
        hasMore.set(page->totalPages > 1);
    } else {
        error.set(failure);
    }
    loading.set(false);
    const std::optional<qint64> total = co_await std::move(otherTotal);
    if (total && mine == _generation) setTotal(other, *total);
}

Job<> TutorGapsController::loadMore()
{
    if (!hasMore.peek() || loadingMore.peek()) co_return;
    const quint64 mine = _generation;
    loadingMore.set(true);
    std::optional<DecodedPage<qm::api::TutorGapCourseDto>> page;
    try {
        auto read = _deps.tutors->gaps(scope.peek(), pageSize, _nextPage);
        page = co_await std::move(read);
    } catch (...) {
        if (mine == _generation) NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (mine != _generation) {
        loadingMore.set(false);
        co_return;
    }
    if (page) {
        items.update([&](std::vector<qm::api::TutorGapCourseDto>& held) {
            held.insert(held.end(), page->items.begin(), page->items.end());
        });
        ++_nextPage;
        hasMore.set(_nextPage < page->totalPages);
    }
    loadingMore.set(false);
}

void TutorGapsController::setScope(const QString& chosen)
{
    if (chosen == scope.peek()) return;
    scope.set(chosen);
    reload();
}

void TutorGapsController::open(const qm::api::TutorGapCourseDto& row)
{
    if (!row.course || !row.course->courseId) return;
    launch(reloadAfter(Routes::adminLibraryTutorsPath(*row.course->courseId)));
}

Job<> TutorGapsController::reloadAfter(QString path)
{
    auto shown = NavigationService(_deps.navigator).toNamedForResult(path);
    co_await std::move(shown);
    co_await load();
}

void TutorGapsController::replaceOpen(const QString& courseId, bool open)
{
    items.update([&](std::vector<qm::api::TutorGapCourseDto>& held) {
        for (auto& row : held)
            if (row.course && row.course->courseId == courseId) {
                row.openForInterest = open;
                break;
            }
    });
}

Job<> TutorGapsController::setOpenForInterest(qm::api::TutorGapCourseDto row, bool open)
{
    if (!_deps.marketing || !row.course || !row.course->courseId) co_return;
    const QString id = *row.course->courseId;
    if (toggling.peek().contains(id)) co_return;
    toggling.update([&](QSet<QString>& ids) { ids.insert(id); });
    replaceOpen(id, open);
    try {
        auto sent = _deps.marketing->setCourseOpen(id, open);
        co_await std::move(sent);
    } catch (...) {
        replaceOpen(id, !open);
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    toggling.update([&](QSet<QString>& ids) { ids.remove(id); });
}

bool TutorGapsController::canSeeOffers() const
{
    return _deps.marketingSiteOn && _deps.marketingSiteOn() && _deps.canVerifyDirectory &&
           _deps.canVerifyDirectory();
}

bool TutorGapsController::canOpenInterest() const
{
    return _deps.marketing && _deps.marketingSiteOn && _deps.marketingSiteOn() && _deps.isAdmin &&
           _deps.isAdmin();
}

void TutorGapsController::openOffers() const
{
    NavigationService(_deps.navigator).toNamed(Routes::adminExpertInterest);
}

QString TutorGapsController::reasonLine(const qm::api::TutorGapReasonDto& reason)
{
    const QString code = reason.reason.value_or(QString());
    QString label = QStringLiteral("Needs a tutor");
    if (code == QLatin1String("NO_TUTOR"))
        label = QStringLiteral("No tutor yet");
    else if (code == QLatin1String("NO_PRIMARY"))
        label = QStringLiteral("No primary");
    else if (code == QLatin1String("NO_LEAD"))
        label = QStringLiteral("Nobody may lead it");
    else if (code == QLatin1String("OVER_CAPACITY"))
        label = QStringLiteral("Over capacity");
    const qint64 classes = reason.classes.value_or(0);
    return label + QStringLiteral(" · ") + QString::number(classes) +
                                  QStringLiteral(" ") + (classes == 1 ? QStringLiteral("class")
                                                                      : QStringLiteral("classes"));
}

QString TutorGapsController::offersLabel(const qm::api::TutorGapCourseDto& row)
{
    const qint64 count = row.interests.value_or(0);
    if (count <= 0) return QString();
    return count == 1 ? QStringLiteral("1 offer") : QString::number(count) + QStringLiteral(" offers");
}

} // namespace qm
