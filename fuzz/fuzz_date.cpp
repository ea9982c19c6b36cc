// The calendar-date reader on raw text, alone and as a JSON string.
#include "fuzz_support.h"

#include "quillmere_api_client/src/date.h"

#include <QDateTime>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qm;
    try {
        const api::Date date = api::Date::parse(reinterpret_cast<const char*>(data), size);
        (void)date.toString();
        (void)date.toDateTime();
        (void)api::hashValue(date);
    } catch (const api::JsonFormatError&) {}
    QByteArray json = fuzz::bytes(data, size);
    json.prepend('"').append('"');
    try {
        (void)api::fromJson<std::optional<api::Date>>(json);
    } catch (const api::JsonReadError&) {}
    return 0;
}
