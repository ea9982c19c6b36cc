#include "mascot/reduced_motion.h"

namespace qm {
namespace {
std::optional<bool>& answer()
{
    static std::optional<bool> value;
    return value;
}
} // namespace

std::optional<bool> platformReducedMotion() { return answer(); }
void setPlatformReducedMotion(std::optional<bool> reduced) { answer() = reduced; }

} // namespace qm
