#pragma once
// How the library, discipline, subject-expert and tutor services shape their page answers.
//
//   // An answer without a body becomes an empty page of the asked size instead of failing:
//   ApiV1AdminLibraryCoursesGet200Response courses = qm::pageOrEmpty(answer.value, 50);
//   // A DecodedPage whose page number falls back to the asked page, whose total falls back to
//   // the item count and which always has at least one page:
//   qm::DecodedPage<LibraryTutorDto> pool = qm::libraryPage(answer.value, 0);
#include "app/core/http/page_decoding.h"
#include "app/core/organisation/service_answers.h"

#include <QtGlobal>

#include <optional>
#include <type_traits>

namespace qm {

// The page model of the answer, or an empty page (no items, page 0, `size`, no elements, no
// pages) when the answer has no body.
template <class Page>
Page pageOrEmpty(const std::optional<Page>& page, qint64 size)
{
    if (page) return *page;
    Page empty;
    empty.items.emplace();
    empty.page = 0;
    empty.size = size;
    empty.totalElements = 0;
    empty.totalPages = 0;
    return empty;
}

// A DecodedPage from a typed page model: items (none when absent), page number "page" or
// `askedPage`, total "totalElements" or the number of items, pages "totalPages" or 1 (also for
// an answer without a body or without items).
template <class Page>
auto libraryPage(const std::optional<Page>& page, qint64 askedPage)
    -> DecodedPage<typename std::decay_t<decltype(*page->items)>::value_type>
{
    DecodedPage<typename std::decay_t<decltype(*page->items)>::value_type> result;
    result.items = pageItems(page);
    result.page = page && page->page ? *page->page : askedPage;
    result.total = page && page->totalElements ? *page->totalElements : qint64(result.items.size());
    result.totalPages = page && page->totalPages ? *page->totalPages : 1;
    return result;
}

} // namespace qm
