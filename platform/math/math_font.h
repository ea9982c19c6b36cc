#pragma once
// The math font and its OpenType MATH table, read by our own code from the font file: the
// global constants (script sizes, shifts, gaps, rule thicknesses), per-glyph italics
// correction and top accent attachment, and the size variants and glyph assemblies of
// stretchy glyphs. Glyph outlines and ink bounds come from QRawFont; the character map,
// the head table and the MATH table are parsed here.
//
//   const MathFont* font = MathFont::shared();   // null when no math font can be found
//   quint32 g = font->glyphFor(U'∑');
//   auto variants = font->variants(g, MathFont::Axis::Vertical);
//
// All values are in font design units (unitsPerEm() to the em). A loaded font is immutable
// and safe to use from several threads; glyph bounds are cached behind a lock.
#include "platform/math/math_box.h"

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qm::math {

// The MathConstants table, in the table's own order (all in design units except the three
// percentages and the two heights that open it, which are plain numbers and design units).
struct MathConstants
{
    int scriptPercentScaleDown = 0;
    int scriptScriptPercentScaleDown = 0;
    int delimitedSubFormulaMinHeight = 0;
    int displayOperatorMinHeight = 0;
    int mathLeading = 0;
    int axisHeight = 0;
    int accentBaseHeight = 0;
    int flattenedAccentBaseHeight = 0;
    int subscriptShiftDown = 0;
    int subscriptTopMax = 0;
    int subscriptBaselineDropMin = 0;
    int superscriptShiftUp = 0;
    int superscriptShiftUpCramped = 0;
    int superscriptBottomMin = 0;
    int superscriptBaselineDropMax = 0;
    int subSuperscriptGapMin = 0;
    int superscriptBottomMaxWithSubscript = 0;
    int spaceAfterScript = 0;
    int upperLimitGapMin = 0;
    int upperLimitBaselineRiseMin = 0;
    int lowerLimitGapMin = 0;
    int lowerLimitBaselineDropMin = 0;
    int stackTopShiftUp = 0;
    int stackTopDisplayStyleShiftUp = 0;
    int stackBottomShiftDown = 0;
    int stackBottomDisplayStyleShiftDown = 0;
    int stackGapMin = 0;
    int stackDisplayStyleGapMin = 0;
    int stretchStackTopShiftUp = 0;
    int stretchStackBottomShiftDown = 0;
    int stretchStackGapAboveMin = 0;
    int stretchStackGapBelowMin = 0;
    int fractionNumeratorShiftUp = 0;
    int fractionNumeratorDisplayStyleShiftUp = 0;
    int fractionDenominatorShiftDown = 0;
    int fractionDenominatorDisplayStyleShiftDown = 0;
    int fractionNumeratorGapMin = 0;
    int fractionNumDisplayStyleGapMin = 0;
    int fractionRuleThickness = 0;
    int fractionDenominatorGapMin = 0;
    int fractionDenomDisplayStyleGapMin = 0;
    int skewedFractionHorizontalGap = 0;
    int skewedFractionVerticalGap = 0;
    int overbarVerticalGap = 0;
    int overbarRuleThickness = 0;
    int overbarExtraAscender = 0;
    int underbarVerticalGap = 0;
    int underbarRuleThickness = 0;
    int underbarExtraDescender = 0;
    int radicalVerticalGap = 0;
    int radicalDisplayStyleVerticalGap = 0;
    int radicalRuleThickness = 0;
    int radicalExtraAscender = 0;
    int radicalKernBeforeDegree = 0;
    int radicalKernAfterDegree = 0;
    int radicalDegreeBottomRaisePercent = 0;
};

// Ink and advance of one glyph in design units, y upwards (ascent = top of the ink above the
// baseline, descent = bottom of the ink below it, both may be negative).
struct MathGlyphMetrics
{
    qreal advance = 0;
    qreal left = 0;  // ink left edge from the origin
    qreal right = 0; // ink right edge from the origin
    qreal ascent = 0;
    qreal descent = 0;
};

class MathFont
{
public:
    enum class Axis { Vertical, Horizontal };

    struct Variant
    {
        quint32 glyph = 0;
        int advance = 0; // size along the axis, design units
    };
    struct Part
    {
        quint32 glyph = 0;
        int startConnector = 0;
        int endConnector = 0;
        int fullAdvance = 0;
        bool extender = false;
    };
    struct Assembly
    {
        int italicsCorrection = 0;
        std::vector<Part> parts; // bottom to top, or left to right
    };

    // The process-wide font, located and loaded on first use (null when none can be found or
    // read). Thread-safe.
    static const MathFont* shared();
    // Where the font is looked for, in order: the QM_MATH_FONT environment variable, the path
    // given to setFontPath() before first use, an embedded resource, then the usual install
    // folders of the TeX Gyre math fonts.
    static QStringList searchPath();
    static void setFontPath(const QString& path);

    // Parses a font file's data; nullptr with a reason when it is no OpenType font with a
    // MATH table.
    static std::unique_ptr<MathFont> fromData(const QByteArray& data, QString* error);

    int unitsPerEm() const { return _unitsPerEm; }
    const MathConstants& constants() const { return _constants; }
    int minConnectorOverlap() const { return _minConnectorOverlap; }

    // The glyph for a character, 0 when the font has none.
    quint32 glyphFor(char32_t c) const;
    MathGlyphMetrics metrics(quint32 glyph) const;
    // Italics correction in design units (0 when the table has none for the glyph).
    int italicsCorrection(quint32 glyph) const;
    // Horizontal position of the top accent attachment, or nullopt when the table has none.
    std::optional<int> topAccentAttachment(quint32 glyph) const;
    // Size variants, smallest first (the glyph itself usually first), and the assembly, if any.
    std::vector<Variant> variants(quint32 glyph, Axis axis) const;
    std::optional<Assembly> assembly(quint32 glyph, Axis axis) const;

    // A raw font of this face at a pixel size, for painting glyph runs (cached per size).
    QRawFont rawFont(qreal pixelSize) const;

private:
    MathFont() = default;
    bool parse(QString* error);
    int coverageIndex(int coverageOffset, quint32 glyph) const;
    int mathValueAt(int offset) const;
    int constructionOffset(quint32 glyph, Axis axis) const;

    QByteArray _data;
    int _unitsPerEm = 1000;
    MathConstants _constants;
    int _mathOffset = 0;
    int _italicsOffset = 0; // MathItalicsCorrectionInfo, absolute; 0 when absent
    int _topAccentOffset = 0;
    int _variantsOffset = 0;
    int _minConnectorOverlap = 0;
    std::unordered_map<char32_t, quint32> _cmap;

    mutable std::mutex _lock;
    mutable QRawFont _metricsFont; // at unitsPerEm pixels, so pixels are design units
    mutable std::unordered_map<quint32, MathGlyphMetrics> _metrics;
    mutable QHash<int, QRawFont> _paintFonts;
};

// A text face for characters the math font lacks (words in \text in other scripts): the
// system's serif font through fontconfig. Same metrics interface, in its own design units.
class MathTextFallback
{
public:
    // The serif text face, and the sans face for the symbols that one lacks.
    static const MathTextFallback* shared();
    static const MathTextFallback* sans();
    static const MathTextFallback* of(MathGlyph::Face face);
    explicit MathTextFallback(const char* family) : _family(family) {}
    quint32 glyphFor(char32_t c) const;
    MathGlyphMetrics metrics(quint32 glyph) const; // in ems (1.0 = the pixel size)
    QRawFont rawFont(qreal pixelSize) const;

private:
    const char* _family;
    mutable std::mutex _lock;
    mutable QRawFont _base;
    mutable std::unordered_map<quint32, MathGlyphMetrics> _metrics;
    mutable QHash<int, QRawFont> _paintFonts;
};

} // namespace qm::math
