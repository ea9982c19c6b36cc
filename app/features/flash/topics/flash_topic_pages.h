#pragma once
// The paging the topic states page, custom Flash and the flash picker share: a first page read
// afresh, then further pages appended to the list while the service reports more.
//
//   Job<> FlashPickerController::runLoad() {
//       return flashpages::loadFirstPage(pages(),
//           [this](qint64 at) { return _in.flash->topics(_in.spaceId, _in.courseId, at); },
//           [this](const auto& answer) { restricted.set(answer.restricted.value_or(false)); });
//   }
//
// Every first-page load raises `run`: an answer of an older run (a first page, or a next page
// asked for before the list was read afresh) is dropped. A first page that fails sets `error`;
// a next page that fails leaves the list as it was and tells the person in a notice.
#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QString>
#include <QtGlobal>

#include <exception>
#include <optional>
#include <vector>

namespace qm::flashpages {

// The observables of one paged list, owned by its controller.
template <class Item>
struct Pages
{
    Rx<bool>& loading;
    Rx<std::optional<QString>>& error;
    Rx<std::vector<Item>>& items;
    Rx<qint64>& page;
    Rx<qint64>& totalPages;
    Rx<bool>& loadingMore;
    quint64& run;
};

// Reads page 0 through `fetch(page)` into `pages.items`; `onAnswer(answer)` takes what else the
// answer carries, after the items and before the page count.
template <class Item, class Fetch, class OnAnswer>
Job<> loadFirstPage(Pages<Item> pages, Fetch fetch, OnAnswer onAnswer)
{
    pages.loading.set(true);
    pages.error.set(std::nullopt);
    const quint64 run = ++pages.run;
    try {
        const auto answer = co_await fetch(qint64(0));
        if (run != pages.run) co_return;
        pages.items.set(answer.items.value_or(std::vector<Item>{}));
        onAnswer(answer);
        pages.page.set(0);
        pages.totalPages.set(answer.totalPages.value_or(1));
    } catch (...) {
        if (run != pages.run) co_return;
        pages.error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    pages.loading.set(false);
}

// Appends the page after `pages.page` through `fetch(page)`; the caller has set `loadingMore`.
template <class Item, class Fetch>
Job<> loadNextPage(Pages<Item> pages, Fetch fetch)
{
    const quint64 run = pages.run;
    try {
        const auto answer = co_await fetch(pages.page() + 1);
        if (run != pages.run) { // read afresh meanwhile: this page belongs to the old list
            pages.loadingMore.set(false);
            co_return;
        }
        pages.items.update([&answer](std::vector<Item>& list) {
            if (answer.items) list.insert(list.end(), answer.items->begin(), answer.items->end());
        });
        pages.page.set(pages.page() + 1);
        if (answer.totalPages) pages.totalPages.set(*answer.totalPages);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    pages.loadingMore.set(false);
}

} // namespace qm::flashpages
