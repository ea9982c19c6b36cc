#pragma once
// The platform's request for fewer animations: true, false, or no answer. Start-up (or a
// platform adapter) sets it; animated figures read it when they are built.
#include <optional>

namespace qm {

std::optional<bool> platformReducedMotion();
void setPlatformReducedMotion(std::optional<bool> reduced);

// A figure's own choice, else the platform's answer, else false.
inline bool resolveReducedMotion(std::optional<bool> own)
{
    if (own) return *own;
    return platformReducedMotion().value_or(false);
}

} // namespace qm
