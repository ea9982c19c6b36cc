#pragma once
// Declarations only: what a model header names of the JSON layer.
#include <rapidjson/fwd.h>

namespace qm::api {

using JsonIn = rapidjson::Value;
// Equal to rapidjson::Writer<rapidjson::StringBuffer> with its default arguments.
using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<char>, rapidjson::UTF8<char>,
                                     rapidjson::CrtAllocator, 0>;
class JsonPull;
struct ReadContext;
struct TextForm;

} // namespace qm::api
