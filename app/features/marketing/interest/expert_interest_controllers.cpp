#include "app/features/marketing/interest/expert_interest_controllers.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/marketing_site_service.h"
#include "app/features/marketing/interest/expert_interest_texts.h"

namespace qm {

ExpertInterestListController::ExpertInterestListController(std::shared_ptr<MarketingSiteService> marketing,
                                                           Navigator* navigator)
    : _marketing(std::move(marketing)), _navigator(navigator)
{}

void ExpertInterestListController::onInit() { reload(); }

Job<> ExpertInterestListController::load(bool quiet)
{
    const quint64 generation = ++_generation;
    if (!quiet || entries.peek().empty()) loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _marketing->interests(page.peek(), statusFilter.peek());
        ExpertInterestPage answer = co_await std::move(read);
        if (generation != _generation) co_return;
        entries.set(std::move(answer.items));
        counts.set(answer.counts);
        total.set(answer.total);
    } catch (...) {
        if (generation != _generation) co_return;
        const ApiError mapped = ApiErrorMapper::map(std::current_exception());
        if (mapped.code == QLatin1String("FEATURE_DISABLED")) {
            loading.set(false);
            NavigationService(_navigator).backOr(Routes::homeFeed);
            co_return;
        }
        error.set(mapped.message);
    }
    loading.set(false);
}

void ExpertInterestListController::next()
{
    if (!hasNext()) return;
    page.set(page.peek() + 1);
    reload();
}

void ExpertInterestListController::previous()
{
    if (page.peek() <= 0) return;
    page.set(page.peek() - 1);
    reload();
}

void ExpertInterestListController::setStatus(const QString& status)
{
    if (status == statusFilter.peek()) return;
    statusFilter.set(status);
    page.set(0);
    reload();
}

void ExpertInterestListController::open(const ExpertInterest& entry) { launch(openAndReload(entry)); }

Job<> ExpertInterestListController::openAndReload(ExpertInterest entry)
{
    auto shown =
        NavigationService(_navigator)
            .toNamedForResult(Routes::adminExpertInterestDetailPath(entry.id), QVariant::fromValue(entry));
    co_await std::move(shown);
    co_await load(true);
}

ExpertInterestDetailController::ExpertInterestDetailController(
    std::shared_ptr<MarketingSiteService> marketing, Navigator* navigator,
    std::optional<ExpertInterest> given)
    : _marketing(std::move(marketing)), _navigator(navigator), _given(std::move(given))
{}

void ExpertInterestDetailController::onInit()
{
    if (!_given) return;
    entry.set(_given);
    note.set(_given->adminNote.value_or(QString()));
}

void ExpertInterestDetailController::onReady()
{
    if (!_given) NavigationService(_navigator).backOr(Routes::adminExpertInterest);
}

void ExpertInterestDetailController::setNote(const QString& text) { note.set(text.left(noteLimit)); }

bool ExpertInterestDetailController::noteChanged() const
{
    const auto& shown = entry();
    const QString saved = shown ? shown->adminNote.value_or(QString()).trimmed() : QString();
    return note().trimmed() != saved;
}

Job<> ExpertInterestDetailController::setStatus(QString status)
{
    const std::optional<ExpertInterest> current = entry.peek();
    if (!current || busy.peek()) co_return;
    busy.set(status);
    try {
        std::optional<QString> sentNote;
        if (noteChanged()) sentNote = note.peek().trimmed();
        auto sent = _marketing->updateInterest(current->id, sentNote, status);
        entry.set(co_await std::move(sent));
        NoticeService::success(QStringLiteral("Marked ") + interestStatusLabel(status).toLower() +
                                              QLatin1Char('.'));
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    busy.set(std::nullopt);
}

Job<> ExpertInterestDetailController::saveNote()
{
    const std::optional<ExpertInterest> current = entry.peek();
    if (!current || busy.peek()) co_return;
    busy.set(noteAction);
    try {
        auto sent = _marketing->updateInterest(current->id, note.peek().trimmed());
        entry.set(co_await std::move(sent));
        NoticeService::success(QStringLiteral("Note saved."));
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    busy.set(std::nullopt);
}

} // namespace qm
