#include "platform/math/math_font.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>

#include <algorithm>

namespace qm::math {

namespace {

constexpr char kFontEnvironment[] = "QM_MATH_FONT";
constexpr char kFontFileName[] = "texgyredejavu-math.otf";
constexpr int kMaxFontBytes = 64 * 1024 * 1024;
// Pixel sizes of cached paint fonts are keyed in 1/64 px.
constexpr qreal kSizeKeyScale = 64.0;
constexpr char kFallbackFamily[] = "DejaVu Serif";
constexpr char kSansFallbackFamily[] = "DejaVu Sans";

QString& configuredPath()
{
    static QString path;
    return path;
}

struct Reader
{
    const uchar* data;
    int size;

    bool has(int offset, int length) const { return offset >= 0 && length >= 0 && offset + length <= size; }
    quint16 u16(int offset) const
    {
        if (!has(offset, 2)) return 0;
        return quint16((data[offset] << 8) | data[offset + 1]);
    }
    qint16 s16(int offset) const { return qint16(u16(offset)); }
    quint32 u32(int offset) const
    {
        if (!has(offset, 4)) return 0;
        return (quint32(data[offset]) << 24) | (quint32(data[offset + 1]) << 16) |
               (quint32(data[offset + 2]) << 8) | quint32(data[offset + 3]);
    }
};

// Offsets of the MathValueRecords in MathConstants (after the four leading 16-bit values).
constexpr int kConstantsHeaderBytes = 8;
constexpr int kValueRecordBytes = 4;

constexpr int MathConstants::*kConstantFields[] = {
    &MathConstants::mathLeading,
    &MathConstants::axisHeight,
    &MathConstants::accentBaseHeight,
    &MathConstants::flattenedAccentBaseHeight,
    &MathConstants::subscriptShiftDown,
    &MathConstants::subscriptTopMax,
    &MathConstants::subscriptBaselineDropMin,
    &MathConstants::superscriptShiftUp,
    &MathConstants::superscriptShiftUpCramped,
    &MathConstants::superscriptBottomMin,
    &MathConstants::superscriptBaselineDropMax,
    &MathConstants::subSuperscriptGapMin,
    &MathConstants::superscriptBottomMaxWithSubscript,
    &MathConstants::spaceAfterScript,
    &MathConstants::upperLimitGapMin,
    &MathConstants::upperLimitBaselineRiseMin,
    &MathConstants::lowerLimitGapMin,
    &MathConstants::lowerLimitBaselineDropMin,
    &MathConstants::stackTopShiftUp,
    &MathConstants::stackTopDisplayStyleShiftUp,
    &MathConstants::stackBottomShiftDown,
    &MathConstants::stackBottomDisplayStyleShiftDown,
    &MathConstants::stackGapMin,
    &MathConstants::stackDisplayStyleGapMin,
    &MathConstants::stretchStackTopShiftUp,
    &MathConstants::stretchStackBottomShiftDown,
    &MathConstants::stretchStackGapAboveMin,
    &MathConstants::stretchStackGapBelowMin,
    &MathConstants::fractionNumeratorShiftUp,
    &MathConstants::fractionNumeratorDisplayStyleShiftUp,
    &MathConstants::fractionDenominatorShiftDown,
    &MathConstants::fractionDenominatorDisplayStyleShiftDown,
    &MathConstants::fractionNumeratorGapMin,
    &MathConstants::fractionNumDisplayStyleGapMin,
    &MathConstants::fractionRuleThickness,
    &MathConstants::fractionDenominatorGapMin,
    &MathConstants::fractionDenomDisplayStyleGapMin,
    &MathConstants::skewedFractionHorizontalGap,
    &MathConstants::skewedFractionVerticalGap,
    &MathConstants::overbarVerticalGap,
    &MathConstants::overbarRuleThickness,
    &MathConstants::overbarExtraAscender,
    &MathConstants::underbarVerticalGap,
    &MathConstants::underbarRuleThickness,
    &MathConstants::underbarExtraDescender,
    &MathConstants::radicalVerticalGap,
    &MathConstants::radicalDisplayStyleVerticalGap,
    &MathConstants::radicalRuleThickness,
    &MathConstants::radicalExtraAscender,
    &MathConstants::radicalKernBeforeDegree,
    &MathConstants::radicalKernAfterDegree,
};

MathGlyphMetrics metricsFromRaw(const QRawFont& font, quint32 glyph, qreal unit)
{
    MathGlyphMetrics m;
    const QList<QPointF> advances = font.advancesForGlyphIndexes(QList<quint32>{glyph});
    if (!advances.isEmpty()) m.advance = advances.first().x() / unit;
    const QRectF box = font.boundingRect(glyph);
    if (!box.isEmpty()) {
        m.left = box.left() / unit;
        m.right = box.right() / unit;
        m.ascent = -box.top() / unit;
        m.descent = box.bottom() / unit;
    }
    return m;
}

} // namespace

QStringList MathFont::searchPath()
{
    QStringList paths;
    const QString env = qEnvironmentVariable(kFontEnvironment);
    if (!env.isEmpty()) paths << env;
    if (!configuredPath().isEmpty()) paths << configuredPath();
    paths << QStringLiteral(":/qm/fonts/%1").arg(QLatin1String(kFontFileName));
    for (const char* folder :
         {"/usr/share/texmf/fonts/opentype/public/tex-gyre-math", "/usr/share/fonts/opentype/tex-gyre-math",
          "/usr/share/fonts/opentype/public/tex-gyre-math",
          "/usr/local/share/texmf/fonts/opentype/public/tex-gyre-math", "/usr/share/fonts/OTF"})
        paths << QStringLiteral("%1/%2").arg(QLatin1String(folder), QLatin1String(kFontFileName));
    return paths;
}

void MathFont::setFontPath(const QString& path) { configuredPath() = path; }

const MathFont* MathFont::shared()
{
    static const std::unique_ptr<MathFont> font = [] {
        for (const QString& path : searchPath()) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFontBytes) continue;
            QString error;
            if (auto f = fromData(file.readAll(), &error)) return f;
        }
        return std::unique_ptr<MathFont>();
    }();
    return font.get();
}

std::unique_ptr<MathFont> MathFont::fromData(const QByteArray& data, QString* error)
{
    std::unique_ptr<MathFont> font(new MathFont);
    font->_data = data;
    if (!font->parse(error)) return nullptr;
    font->_metricsFont = QRawFont(data, font->_unitsPerEm, QFont::PreferNoHinting);
    if (!font->_metricsFont.isValid()) {
        if (error) *error = QStringLiteral("The font outlines cannot be read");
        return nullptr;
    }
    return font;
}

bool MathFont::parse(QString* error)
{
    const Reader r{reinterpret_cast<const uchar*>(_data.constData()), int(_data.size())};
    auto fail = [&](const char* why) {
        if (error) *error = QString::fromLatin1(why);
        return false;
    };
    if (!r.has(0, 12)) return fail("Not a font file");
    const int tableCount = r.u16(4);
    int head = 0, cmap = 0, math = 0;
    for (int i = 0; i < tableCount; ++i) {
        const int rec = 12 + 16 * i;
        if (!r.has(rec, 16)) return fail("Truncated table directory");
        const quint32 tag = r.u32(rec);
        const int offset = int(r.u32(rec + 8));
        if (tag == 0x68656164)
            head = offset; // head
        else if (tag == 0x636d6170)
            cmap = offset; // cmap
        else if (tag == 0x4d415448)
            math = offset; // MATH
    }
    if (!head || !cmap) return fail("The font has no head or cmap table");
    if (!math) return fail("The font has no MATH table");
    _unitsPerEm = r.u16(head + 18);
    if (_unitsPerEm < 16) return fail("Bad units per em");

    // Character map: the Unicode full repertoire subtable (format 12) when present, else the
    // BMP one (format 4).
    const int subtables = r.u16(cmap + 2);
    int format4 = 0, format12 = 0;
    for (int i = 0; i < subtables; ++i) {
        const int rec = cmap + 4 + 8 * i;
        const int platform = r.u16(rec), encoding = r.u16(rec + 2);
        const int offset = cmap + int(r.u32(rec + 4));
        const int format = r.u16(offset);
        if (format == 12 && (platform == 3 || platform == 0)) format12 = offset;
        if (format == 4 && ((platform == 3 && encoding == 1) || platform == 0)) format4 = offset;
    }
    if (format12) {
        const quint32 groups = r.u32(format12 + 12);
        if (!r.has(format12 + 16, int(groups) * 12)) return fail("Truncated character map");
        for (quint32 g = 0; g < groups; ++g) {
            const int rec = format12 + 16 + int(g) * 12;
            const quint32 first = r.u32(rec), last = r.u32(rec + 4), glyph = r.u32(rec + 8);
            if (last < first || last - first > 0x10FFFF) continue;
            for (quint32 c = first; c <= last; ++c)
                _cmap.emplace(char32_t(c), glyph + (c - first));
        }
    } else if (format4) {
        const int segments = r.u16(format4 + 6) / 2;
        const int ends = format4 + 14, starts = ends + 2 * segments + 2;
        const int deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
        for (int s = 0; s < segments; ++s) {
            const int end = r.u16(ends + 2 * s), start = r.u16(starts + 2 * s);
            const int delta = r.s16(deltas + 2 * s), rangeOffset = r.u16(ranges + 2 * s);
            for (int c = start; c <= end && c != 0xFFFF; ++c) {
                quint32 glyph = 0;
                if (rangeOffset == 0) {
                    glyph = quint16(c + delta);
                } else {
                    const int at = ranges + 2 * s + rangeOffset + 2 * (c - start);
                    glyph = r.u16(at);
                    if (glyph) glyph = quint16(glyph + delta);
                }
                if (glyph) _cmap.emplace(char32_t(c), glyph);
            }
        }
    } else {
        return fail("The font has no Unicode character map");
    }

    // MATH header: version, then offsets of MathConstants, MathGlyphInfo, MathVariants.
    _mathOffset = math;
    if (!r.has(math, 10)) return fail("Truncated MATH table");
    const int constants = math + r.u16(math + 4);
    const int glyphInfo = r.u16(math + 6) ? math + r.u16(math + 6) : 0;
    _variantsOffset = r.u16(math + 8) ? math + r.u16(math + 8) : 0;

    _constants.scriptPercentScaleDown = r.s16(constants);
    _constants.scriptScriptPercentScaleDown = r.s16(constants + 2);
    _constants.delimitedSubFormulaMinHeight = r.u16(constants + 4);
    _constants.displayOperatorMinHeight = r.u16(constants + 6);
    int at = constants + kConstantsHeaderBytes;
    for (int MathConstants::*field : kConstantFields) {
        _constants.*field = r.s16(at);
        at += kValueRecordBytes;
    }
    _constants.radicalDegreeBottomRaisePercent = r.s16(at);
    if (_constants.scriptPercentScaleDown <= 0 || _constants.scriptScriptPercentScaleDown <= 0)
        return fail("Bad MATH constants");

    if (glyphInfo) {
        if (r.u16(glyphInfo)) _italicsOffset = glyphInfo + r.u16(glyphInfo);
        if (r.u16(glyphInfo + 2)) _topAccentOffset = glyphInfo + r.u16(glyphInfo + 2);
    }
    if (_variantsOffset) _minConnectorOverlap = r.u16(_variantsOffset);
    return true;
}

int MathFont::coverageIndex(int coverage, quint32 glyph) const
{
    const Reader r{reinterpret_cast<const uchar*>(_data.constData()), int(_data.size())};
    const int format = r.u16(coverage);
    const int count = r.u16(coverage + 2);
    if (format == 1) {
        int lo = 0, hi = count - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const quint32 g = r.u16(coverage + 4 + 2 * mid);
            if (g == glyph) return mid;
            if (g < glyph)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
    } else if (format == 2) {
        int lo = 0, hi = count - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const int rec = coverage + 4 + 6 * mid;
            const quint32 start = r.u16(rec), end = r.u16(rec + 2);
            if (glyph < start)
                hi = mid - 1;
            else if (glyph > end)
                lo = mid + 1;
            else
                return int(r.u16(rec + 4) + (glyph - start));
        }
    }
    return -1;
}

int MathFont::mathValueAt(int offset) const
{
    const Reader r{reinterpret_cast<const uchar*>(_data.constData()), int(_data.size())};
    return r.s16(offset);
}

quint32 MathFont::glyphFor(char32_t c) const
{
    const auto it = _cmap.find(c);
    return it == _cmap.end() ? 0 : it->second;
}

MathGlyphMetrics MathFont::metrics(quint32 glyph) const
{
    std::lock_guard guard(_lock);
    const auto it = _metrics.find(glyph);
    if (it != _metrics.end()) return it->second;
    const MathGlyphMetrics m = metricsFromRaw(_metricsFont, glyph, 1.0);
    _metrics.emplace(glyph, m);
    return m;
}

int MathFont::italicsCorrection(quint32 glyph) const
{
    if (!_italicsOffset) return 0;
    const Reader r{reinterpret_cast<const uchar*>(_data.constData()), int(_data.size())};
    const int index = coverageIndex(_italicsOffset + r.u16(_italicsOffset), glyph);
    if (index < 0 || index >= r.u16(_italicsOffset + 2)) return 0;
    return mathValueAt(_italicsOffset + 4 + kValueRecordBytes * index);
}

std::optional<int> MathFont::topAccentAttachment(quint32 glyph) const
{
    if (!_topAccentOffset) return std::nullopt;
    const Reader r{reinterpret_cast<const uchar*>(_data.constData()), int(_data.size())};
    const int index = coverageIndex(_topAccentOffset + r.u16(_topAccentOffset), glyph);
    if (index < 0 || index >= r.u16(_topAccentOffset + 2)) return std::nullopt;
    return mathValueAt(_topAccentOffset + 4 + kValueRecordBytes * index);
}

int MathFont::constructionOffset(quint32 glyph, Axis axis) const
{
    if (!_variantsOffset) return 0;
    const Reader r{reinterpret_cast<const uchar*>(_data.constData()), int(_data.size())};
    const int v = _variantsOffset;
    const bool vertical = axis == Axis::Vertical;
    const int coverage = r.u16(v + (vertical ? 2 : 4));
    if (!coverage) return 0;
    const int index = coverageIndex(v + coverage, glyph);
    const int vertCount = r.u16(v + 6), horizCount = r.u16(v + 8);
    if (index < 0 || index >= (vertical ? vertCount : horizCount)) return 0;
    const int slot = v + 10 + 2 * ((vertical ? 0 : vertCount) + index);
    const int offset = r.u16(slot);
    return offset ? v + offset : 0;
}

std::vector<MathFont::Variant> MathFont::variants(quint32 glyph, Axis axis) const
{
    std::vector<Variant> out;
    const int construction = constructionOffset(glyph, axis);
    if (!construction) return out;
    const Reader r{reinterpret_cast<const uchar*>(_data.constData()), int(_data.size())};
    const int count = r.u16(construction + 2);
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int rec = construction + 4 + 4 * i;
        if (!r.has(rec, 4)) break;
        out.push_back({r.u16(rec), r.u16(rec + 2)});
    }
    return out;
}

std::optional<MathFont::Assembly> MathFont::assembly(quint32 glyph, Axis axis) const
{
    const int construction = constructionOffset(glyph, axis);
    if (!construction) return std::nullopt;
    const Reader r{reinterpret_cast<const uchar*>(_data.constData()), int(_data.size())};
    if (!r.u16(construction)) return std::nullopt;
    const int at = construction + r.u16(construction);
    Assembly a;
    a.italicsCorrection = r.s16(at);
    const int count = r.u16(at + 4);
    for (int i = 0; i < count; ++i) {
        const int rec = at + 6 + 10 * i;
        if (!r.has(rec, 10)) break;
        a.parts.push_back(
            {r.u16(rec), r.u16(rec + 2), r.u16(rec + 4), r.u16(rec + 6), (r.u16(rec + 8) & 1) != 0});
    }
    if (a.parts.empty()) return std::nullopt;
    return a;
}

QRawFont MathFont::rawFont(qreal pixelSize) const
{
    const int key = qRound(pixelSize * kSizeKeyScale);
    std::lock_guard guard(_lock);
    auto it = _paintFonts.find(key);
    if (it != _paintFonts.end()) return *it;
    QRawFont font = _metricsFont;
    font.setPixelSize(key / kSizeKeyScale);
    _paintFonts.insert(key, font);
    return font;
}

const MathTextFallback* MathTextFallback::shared()
{
    // A text font needs the font database, which needs a GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    static MathTextFallback fallback(kFallbackFamily);
    return &fallback;
}

const MathTextFallback* MathTextFallback::sans()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    static MathTextFallback fallback(kSansFallbackFamily);
    return &fallback;
}

const MathTextFallback* MathTextFallback::of(MathGlyph::Face face)
{
    switch (face) {
    case MathGlyph::Face::Text:
        return shared();
    case MathGlyph::Face::Sans:
        return sans();
    case MathGlyph::Face::Math:
        break;
    }
    return nullptr;
}

quint32 MathTextFallback::glyphFor(char32_t c) const
{
    std::lock_guard guard(_lock);
    if (!_base.isValid()) {
        QFont font(QString::fromLatin1(_family));
        font.setPixelSize(kSizeKeyScale * 16);
        font.setHintingPreference(QFont::PreferNoHinting);
        _base = QRawFont::fromFont(font);
        if (!_base.isValid()) return 0;
    }
    char16_t units[2];
    int n = 0;
    if (c > 0xFFFF) {
        units[0] = QChar::highSurrogate(c);
        units[1] = QChar::lowSurrogate(c);
        n = 2;
    } else {
        units[0] = char16_t(c);
        n = 1;
    }
    quint32 glyphs[2] = {0, 0};
    int count = 2;
    if (!_base.glyphIndexesForChars(reinterpret_cast<const QChar*>(units), n, glyphs, &count)) return 0;
    return count >= 1 ? glyphs[0] : 0;
}

MathGlyphMetrics MathTextFallback::metrics(quint32 glyph) const
{
    std::lock_guard guard(_lock);
    const auto it = _metrics.find(glyph);
    if (it != _metrics.end()) return it->second;
    const MathGlyphMetrics m = metricsFromRaw(_base, glyph, _base.pixelSize());
    _metrics.emplace(glyph, m);
    return m;
}

QRawFont MathTextFallback::rawFont(qreal pixelSize) const
{
    const int key = qRound(pixelSize * kSizeKeyScale);
    std::lock_guard guard(_lock);
    auto it = _paintFonts.find(key);
    if (it != _paintFonts.end()) return *it;
    QRawFont font = _base;
    font.setPixelSize(key / kSizeKeyScale);
    _paintFonts.insert(key, font);
    return font;
}

} // namespace qm::math
