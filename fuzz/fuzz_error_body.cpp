// An error answer: its field errors and its details map of any JSON values.
#include "fuzz_support.h"

#include "quillmere_api_client/model/error_response.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qm;
    const auto error = fuzz::readAndRewrite<api::ErrorResponse>(fuzz::bytes(data, size));
    if (!error || !error->details) return 0;
    for (const auto& [key, value] : *error->details)
        if (value) fuzz::walk(*value);
    return 0;
}
