// A chat message, alone and as a list (the shape of a channel's history).
#include "fuzz_support.h"

#include "quillmere_api_client/model/message_dto.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qm;
    const QByteArray input = fuzz::bytes(data, size);
    (void)fuzz::readAndRewrite<api::MessageDto>(input);
    (void)fuzz::readAndRewrite<std::vector<api::MessageDto>>(input);
    return 0;
}
