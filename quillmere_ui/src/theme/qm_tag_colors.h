#pragma once
// Colours of small tags.
#include "theme/theme_extension.h"

#include <array>

namespace qm {

class QMTagColors final : public ThemeExtension
{
public:
    QColor background, text, border;

    static std::shared_ptr<const QMTagColors> builtInLight();
    static std::shared_ptr<const QMTagColors> builtInDark();

    std::shared_ptr<const ThemeExtension> lerp(const ThemeExtension* other, double t) const override
    {
        return lerpExtension(*this, other, t);
    }
    std::array<QColor*, 3> fields() { return {&background, &text, &border}; }
    std::array<const QColor*, 3> fields() const { return {&background, &text, &border}; }
};

} // namespace qm
