#pragma once
// Colours of reading screens: answer options, passages and cloze gaps.
#include "theme/theme_extension.h"

#include <array>

namespace qm {

class QMReadingColors final : public ThemeExtension
{
public:
    QColor page, optionFill, selectedFill, selectedBorder, letterFill, letterText, selectedLetterFill,
        selectedLetterText, border, gapFill, gapText, gapBorder;

    static std::shared_ptr<const QMReadingColors> builtInLight();
    static std::shared_ptr<const QMReadingColors> builtInDark();

    std::shared_ptr<const ThemeExtension> lerp(const ThemeExtension* other, double t) const override
    {
        return lerpExtension(*this, other, t);
    }
    std::array<QColor*, 12> fields()
    {
        return {&page,       &optionFill,         &selectedFill,       &selectedBorder, &letterFill,
                &letterText, &selectedLetterFill, &selectedLetterText, &border,         &gapFill,
                &gapText,    &gapBorder};
    }
    std::array<const QColor*, 12> fields() const
    {
        return {&page,       &optionFill,         &selectedFill,       &selectedBorder, &letterFill,
                &letterText, &selectedLetterFill, &selectedLetterText, &border,         &gapFill,
                &gapText,    &gapBorder};
    }
};

} // namespace qm
