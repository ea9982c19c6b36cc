#include "app/features/question_sufficiency/controllers/sufficiency_list_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/features/question_sufficiency/sufficiency_text.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>

namespace qm {

SufficiencyListController::SufficiencyListController(std::shared_ptr<QuestionSufficiencyService> sufficiency,
                                                     std::shared_ptr<DisciplineAdminService> disciplines,
                                                     Navigator* navigator, Clock& clock)
    : _sufficiency(std::move(sufficiency)),
      _disciplines(std::move(disciplines)),
      _navigator(navigator),
      _clock(&clock)
{}

void SufficiencyListController::onInit()
{
    launch(load());
    launch(loadDisciplines());
}

void SufficiencyListController::onClose() { _timer.cancel(); }

void SufficiencyListController::takeTotals(const qm::api::CourseSufficiencyPageDto& page)
{
    total.set(page.totalElements.value_or(qint64(items.peek().size())));
    ready.set(page.ready);
    computedAt.set(page.computedAt);
}

Job<> SufficiencyListController::load(bool quiet)
{
    const int seq = ++_seq;
    busy.set(true);
    if (!quiet || items.peek().empty()) loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _sufficiency->courses(disciplineId.peek(), 0, query.peek(), sort.peek());
        const qm::api::CourseSufficiencyPageDto page = co_await std::move(read);
        if (seq != _seq) co_return;
        _page = 0;
        items.set(page.items.value_or(std::vector<qm::api::CourseSufficiencyDto>{}));
        takeTotals(page);
    } catch (...) {
        if (seq != _seq) co_return;
        const ApiError mapped = ApiErrorMapper::map(std::current_exception());
        if (mapped.code == QStringLiteral("FEATURE_DISABLED")) {
            NavigationService(_navigator).backOr(Routes::homeFeed);
        } else {
            error.set(mapped.message);
        }
    }
    if (seq == _seq) {
        loading.set(false);
        busy.set(false);
    }
}

Job<> SufficiencyListController::loadMore()
{
    if (busy.peek() || loadingMore.peek() || !hasMore()) co_return;
    const int seq = _seq;
    loadingMore.set(true);
    try {
        auto read = _sufficiency->courses(disciplineId.peek(), _page + 1, query.peek(), sort.peek());
        const qm::api::CourseSufficiencyPageDto page = co_await std::move(read);
        if (seq == _seq) {
            ++_page;
            items.update([&](std::vector<qm::api::CourseSufficiencyDto>& held) {
                for (const auto& course : page.items.value_or(std::vector<qm::api::CourseSufficiencyDto>{}))
                    held.push_back(course);
            });
            takeTotals(page);
        }
    } catch (...) {
        if (seq == _seq) error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loadingMore.set(false);
}

void SufficiencyListController::search(const QString& text)
{
    query.set(text);
    ++_seq; // a read still under way is dropped when it answers
    busy.set(true);
    _timer.cancel();
    _timer = _clock->start(debounce, [this] { launch(load(true)); });
}

void SufficiencyListController::setSort(SufficiencySort order)
{
    if (order == sort.peek()) return;
    sort.set(order);
    launch(load(true));
}

void SufficiencyListController::setDiscipline(std::optional<QString> id)
{
    disciplineQuery.set(QString());
    if (id == disciplineId.peek()) return;
    disciplineId.set(std::move(id));
    launch(load(true));
}

Job<> SufficiencyListController::loadDisciplines()
{
    disciplinesLoading.set(true);
    disciplinesError.set(std::nullopt);
    try {
        auto read = _disciplines->tree();
        const std::vector<qm::api::DisciplineTreeNodeDto> nodes = co_await std::move(read);
        allDisciplines.set(optionsOf(nodes));
    } catch (...) {
        disciplinesError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    disciplinesLoading.set(false);
}

void SufficiencyListController::open(const qm::api::CourseSufficiencyDto& course) const
{
    if (!course.courseId) return;
    QVariantMap arguments{{QStringLiteral("title"), SufficiencyText::courseLabel(course.code, course.title)}};
    NavigationService(_navigator).toNamed(Routes::adminSufficiencyCoursePath(*course.courseId), arguments);
}

QString SufficiencyListController::countLine() const
{
    QStringList parts{SufficiencyText::plural(total(), QStringLiteral("course"))};
    if (const auto& held = ready()) parts << SufficiencyText::count(*held) + QStringLiteral(" ready");
    parts << SufficiencyText::workedOut(computedAt(), _clock->now());
    return parts.join(QStringLiteral(" · "));
}

std::optional<SufficiencyDisciplineOption> SufficiencyListController::discipline() const
{
    const auto& id = disciplineId();
    if (!id) return std::nullopt;
    for (const auto& option : allDisciplines())
        if (option.id == *id) return option;
    return std::nullopt;
}

QString SufficiencyListController::disciplineLabel() const
{
    const auto chosen = discipline();
    return chosen ? chosen->name : QStringLiteral("All disciplines");
}

std::vector<SufficiencyDisciplineOption> SufficiencyListController::disciplineOptions() const
{
    const QString filter = disciplineQuery().trimmed().toLower();
    if (filter.isEmpty()) return allDisciplines();
    std::vector<SufficiencyDisciplineOption> matching;
    for (const auto& option : allDisciplines())
        if (option.path.toLower().contains(filter)) matching.push_back(option);
    return matching;
}

std::vector<SufficiencyDisciplineOption>
SufficiencyListController::optionsOf(const std::vector<qm::api::DisciplineTreeNodeDto>& nodes)
{
    QHash<QString, const qm::api::DisciplineTreeNodeDto*> byId;
    for (const auto& node : nodes)
        if (node.disciplineId) byId.insert(*node.disciplineId, &node);
    std::vector<SufficiencyDisciplineOption> options;
    for (const auto& node : nodes) {
        if (!node.disciplineId) continue;
        QStringList names;
        const qm::api::DisciplineTreeNodeDto* at = &node;
        while (at && names.size() < kPathLimit) {
            names.prepend(at->name.value_or(QString()));
            if (!at->parentDisciplineId) break;
            at = byId.value(*at->parentDisciplineId, nullptr);
        }
        options.push_back(
            {*node.disciplineId, node.name.value_or(QString()), names.join(QStringLiteral(" › "))});
    }
    std::stable_sort(options.begin(), options.end(),
                     [](const auto& a, const auto& b) { return a.path.toLower() < b.path.toLower(); });
    return options;
}

} // namespace qm
