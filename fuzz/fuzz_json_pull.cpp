// Every generated model through the pull reader, the way answers are read. The input is a model's
// name, "[]" after it for a list of the model, a line break, then the JSON text:
//
//   QuestionDetail
//   {"id":"q1","options":[{"id":"o1","label":"A"}]}
//
// A first line that names no model picks one by its bytes, so every input reads as some model.
#include "fuzz_model_checks.h"

#include "quillmere_api_client/gen_fuzz/model_table.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

const std::vector<qm::fuzz::ModelEntry>& modelsByName()
{
    static const std::vector<qm::fuzz::ModelEntry> models = [] {
        std::vector<qm::fuzz::ModelEntry> all = qm::fuzz::allModels();
        std::sort(all.begin(), all.end(),
                  [](const auto& a, const auto& b) { return std::string_view(a.name) < std::string_view(b.name); });
        return all;
    }();
    return models;
}

const qm::fuzz::ModelEntry& modelFor(std::string_view name)
{
    const auto& models = modelsByName();
    const auto found = std::lower_bound(models.begin(), models.end(), name,
                                        [](const auto& entry, std::string_view n) { return std::string_view(entry.name) < n; });
    if (found != models.end() && std::string_view(found->name) == name) return *found;
    std::uint32_t pick = 0;
    for (const char c : name)
        pick = pick * 31 + static_cast<unsigned char>(c);
    return models[pick % models.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    std::string_view name = input.substr(0, lineEnd == std::string_view::npos ? 0 : lineEnd);
    const std::string_view json = lineEnd == std::string_view::npos ? input : input.substr(lineEnd + 1);
    const bool asList = name.size() >= 2 && name.substr(name.size() - 2) == "[]";
    if (asList) name.remove_suffix(2);
    modelFor(name).read(QByteArray(json.data(), static_cast<qsizetype>(json.size())), asList);
    return 0;
}
