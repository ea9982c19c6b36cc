#pragma once
// What fuzz_json_pull does with each model of the generated table (quillmere_api_client/gen_fuzz/):
// reads the text as the model, or as a list of it, as an operation reads its answer
// (fromJson: the pull reader first, the document when it gives up), with the checks of
// fuzz_support.h: both readers agree, and what reads writes a text that reads back to itself.
#include "fuzz_support.h"

#include <vector>

namespace qm::fuzz {

template <class T>
void checkModel(const QByteArray& text, bool asList)
{
    if (asList)
        (void)readAndRewrite<std::vector<T>>(text);
    else
        (void)readAndRewrite<T>(text);
}

} // namespace qm::fuzz
