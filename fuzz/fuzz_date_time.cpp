// The date-time reader on raw text. A text that reads is a moment whose wire form reads back to
// the same moment.
#include "fuzz_support.h"

#include "quillmere_api_client/src/instant.h"

#include <QDateTime>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qm;
    api::Instant instant;
    try {
        instant = api::Instant::parseIso(reinterpret_cast<const char*>(data), size);
    } catch (const api::JsonFormatError&) {
        return 0;
    }
    const QByteArray wire = instant.toIso().toLatin1();
    api::Instant again;
    try {
        again = api::Instant::parseIso(wire.constData(), static_cast<std::size_t>(wire.size()));
    } catch (const api::JsonFormatError& e) {
        fuzz::fail(e.what(), wire);
    }
    if (again != instant) fuzz::fail("the wire form reads as another moment", wire, again.toIso().toLatin1());
    (void)instant.toMillis();
    (void)instant.toQDateTime();
    (void)instant.toTextForm();
    return 0;
}
