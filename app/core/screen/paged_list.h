#pragma once
// A list read a page at a time, with "Show more" appending the next page. The shown value is any
// struct with `items` (a vector), `total` (how many there are, as the server last said) and
// `page` (the last page read, from 0), loaded into a Loadable by the screen's own first load.
//
//   Loadable<Listed> list;
//   Rx<bool> loadingMore{false};
//   bool hasMore() const { return qm::hasMorePages(list()); }
//   Items items() const { return qm::shownItems(list()); }
//   Job<> loadMore()
//   {
//       return qm::loadNextPage(list, loadingMore,
//           [this](qint64 page) { return _service->page(page); },     // a QCoro::Task<Page>
//           [](Listed shown, Page page) -> std::optional<Listed> {   // none: drop the page
//               ... append page's items to shown.items, set shown.page and shown.total ...
//               return shown;
//           });
//   }
//
// loadNextPage does nothing while nothing is shown, while a further page is on its way or while
// the list itself (re)loads. It asks for the page after the last one read with `loadingMore` set.
// A failure is an error notice (a cancellation says nothing) and leaves the list as it was;
// otherwise `append` gets the list as it was when the page was asked for and the page, and what
// it gives replaces the shown list (none keeps the list: the filter changed meanwhile, say).
// The returned job reads the Loadable and the flag after it waits: launch it through the
// controller that owns both.
#include "app/core/screen/load_state.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace qm {

template <class Listed>
bool hasMorePages(const LoadState<Listed>& state)
{
    const Listed* shown = state.get();
    return shown && qint64(shown->items.size()) < shown->total;
}

template <class Listed>
auto shownItems(const LoadState<Listed>& state) -> std::remove_cvref_t<decltype(std::declval<Listed>().items)>
{
    const Listed* shown = state.get();
    return shown ? shown->items : std::remove_cvref_t<decltype(shown->items)>{};
}

// The first page of a generated page model (`items` and `totalElements`, both optional) as the
// shown list: its entries, and its total when it has one (else as many as it holds).
template <class Listed, class Page>
Listed listFromPage(const Page& page)
{
    Listed listed;
    listed.items = page.items.value_or(std::remove_cvref_t<decltype(listed.items)>{});
    listed.total = page.totalElements.value_or(qint64(listed.items.size()));
    return listed;
}

// A further page of a generated page model appended: its entries, its total when it has one, and
// the page counted.
template <class Listed, class Page>
Listed appendPage(Listed shown, const Page& page)
{
    for (const auto& item : page.items.value_or(std::remove_cvref_t<decltype(shown.items)>{}))
        shown.items.push_back(item);
    if (page.totalElements) shown.total = *page.totalElements;
    ++shown.page;
    return shown;
}

namespace detail {

// The error notice of a failed further page; nothing for a cancellation.
void tellPageFailure(std::exception_ptr failure);

template <class Call>
struct TaskValue;
template <class T>
struct TaskValue<QCoro::Task<T>>
{
    using type = T;
};

template <class Listed, class Page>
Job<> nextPageSteps(Loadable<Listed>* list, Rx<bool>* loadingMore,
                    std::function<QCoro::Task<Page>(qint64)> fetch,
                    std::function<std::optional<Listed>(Listed, Page)> append)
{
    const Listed* shown = list->peek().get();
    if (!shown || loadingMore->peek() || list->running()) co_return;
    const Listed before = *shown;
    loadingMore->set(true);
    std::exception_ptr failure;
    std::optional<Page> page;
    try {
        auto next = fetch(before.page + 1);
        page.emplace(co_await std::move(next));
    } catch (...) {
        failure = std::current_exception();
    }
    loadingMore->set(false);
    if (failure) {
        tellPageFailure(failure);
        co_return;
    }
    std::optional<Listed> after = append(before, std::move(*page));
    if (after) list->setValue(std::move(*after));
}

} // namespace detail

template <class Listed, class Fetch, class Append>
[[nodiscard]] Job<> loadNextPage(Loadable<Listed>& list, Rx<bool>& loadingMore, Fetch fetch, Append append)
{
    using Call = std::invoke_result_t<Fetch&, qint64>;
    using Page = typename detail::TaskValue<Call>::type;
    // Held as std::function, so the job's frame holds no type local to the caller.
    return detail::nextPageSteps<Listed, Page>(
        &list, &loadingMore, std::function<Call(qint64)>(std::move(fetch)),
        std::function<std::optional<Listed>(Listed, Page)>(std::move(append)));
}

} // namespace qm
