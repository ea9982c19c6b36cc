#pragma once
// Colours of the review screens shown on a projector.
#include "theme/theme_extension.h"

#include <array>

namespace qm {

class ProjectorTheme final : public ThemeExtension
{
public:
    QColor page, panel, optionFill, optionBorder, badgeFill, badgeText, rightFill, rightBorder, onRight,
        rightText, wrongFill, wrongBorder, wrongText, chosen, selectedFill, onSelected;

    static std::shared_ptr<const ProjectorTheme> builtInLight();
    static std::shared_ptr<const ProjectorTheme> builtInDark();

    std::shared_ptr<const ThemeExtension> lerp(const ThemeExtension* other, double t) const override
    {
        return lerpExtension(*this, other, t);
    }
    std::array<QColor*, 16> fields()
    {
        return {&page,      &panel,       &optionFill,   &optionBorder, &badgeFill, &badgeText,
                &rightFill, &rightBorder, &onRight,      &rightText,    &wrongFill, &wrongBorder,
                &wrongText, &chosen,      &selectedFill, &onSelected};
    }
    std::array<const QColor*, 16> fields() const
    {
        return {&page,      &panel,       &optionFill,   &optionBorder, &badgeFill, &badgeText,
                &rightFill, &rightBorder, &onRight,      &rightText,    &wrongFill, &wrongBorder,
                &wrongText, &chosen,      &selectedFill, &onSelected};
    }
};

} // namespace qm
