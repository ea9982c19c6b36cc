// A page answer: the envelope, every item as any JSON value and as the question detail it
// usually holds.
#include "fuzz_support.h"

#include "quillmere_api_client/model/page_response.h"
#include "quillmere_api_client/model/question_detail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qm;
    const auto page = fuzz::readAndRewrite<api::PageResponse>(fuzz::bytes(data, size));
    if (!page || !page->items) return 0;
    for (const auto& item : *page->items) {
        if (!item) continue;
        fuzz::walk(*item);
        try {
            (void)api::fromJson<api::QuestionDetail>(*item);
        } catch (const api::JsonReadError&) {}
    }
    return 0;
}
