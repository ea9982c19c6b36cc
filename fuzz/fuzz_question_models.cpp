// The largest question models, each read from the same input.
#include "fuzz_support.h"

#include "quillmere_api_client/model/dispute_summary.h"
#include "quillmere_api_client/model/question_detail.h"
#include "quillmere_api_client/model/sme_queue_item.h"
#include "quillmere_api_client/model/test_detail.h"
#include "quillmere_api_client/model/vetting_question_dto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qm;
    const QByteArray input = fuzz::bytes(data, size);
    (void)fuzz::readAndRewrite<api::QuestionDetail>(input);
    (void)fuzz::readAndRewrite<api::VettingQuestionDto>(input);
    (void)fuzz::readAndRewrite<api::SmeQueueItem>(input);
    (void)fuzz::readAndRewrite<api::DisputeSummary>(input);
    (void)fuzz::readAndRewrite<api::TestDetail>(input);
    return 0;
}
