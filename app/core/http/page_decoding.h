#pragma once
// PageResponseDecoder: turns the untyped page envelope of list endpoints into a typed page.
//
//   qm::DecodedPage<PersonRef> people = qm::PageResponseDecoder::decode<PersonRef>(*answer.value);
//   bool more = people.page + 1 < people.totalPages;
//
// Null items are skipped; an item that cannot be read as T fails the whole decode with the
// reader's failure (a qm::api::JsonReadError).
#include "quillmere_api_client/model/page_response.h"
#include "quillmere_api_client/src/json_codec.h"

#include <QtGlobal>

#include <vector>

namespace qm {

template <class T>
struct DecodedPage
{
    std::vector<T> items;
    qint64 page = 0;
    qint64 total = 0; // items in all pages
    qint64 totalPages = 0;
};

class PageResponseDecoder
{
public:
    template <class T>
    static DecodedPage<T> decode(const qm::api::PageResponse& envelope)
    {
        DecodedPage<T> result;
        if (envelope.items) {
            result.items.reserve(envelope.items->size());
            for (const auto& item : *envelope.items) {
                if (!item || item->isNull()) continue;
                result.items.push_back(qm::api::fromJson<T>(*item));
            }
        }
        const auto decoded = qint64(result.items.size());
        result.page = envelope.page.value_or(0);
        result.total = envelope.totalElements.value_or(decoded);
        result.totalPages = envelope.totalPages.value_or(decoded > 0 ? 1 : 0);
        return result;
    }
};

} // namespace qm
