#pragma once
// How a read failed, as a short text for tables of failing reads:
// "missing:Class.field", "enum:<text>", "read" (any other unreadable answer) or "none".
#include "quillmere_api_client/src/api_exceptions.h"

#include <QLatin1Char>
#include <QString>

#include <functional>
#include <string>

namespace qm::api::testing {

inline std::string readFailure(const std::function<void()>& read)
{
    try {
        read();
    } catch (const MissingFieldError& e) {
        return "missing:" + QString(e.className() + QLatin1Char('.') + e.field()).toStdString();
    } catch (const EnumValueError& e) {
        return "enum:" + e.text().toStdString();
    } catch (const JsonReadError&) {
        return "read";
    }
    return "none";
}

} // namespace qm::api::testing
