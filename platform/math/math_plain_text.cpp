#include "platform/math/math_plain_text.h"

#include "platform/math/math_parser.h"

#include <QHash>

namespace qm::math {

namespace {

using Type = MathNode::Type;

QString charOf(char32_t code) { return code ? QString::fromUcs4(&code, 1) : QString(); }

// The 58 letters of each Greek alphabet of the mathematical alphanumerics, in their order.
constexpr char32_t kGreek[58] = {
    0x391, 0x392, 0x393, 0x394, 0x395, 0x396, 0x397, 0x398, 0x399, 0x39A, 0x39B, 0x39C,
    0x39D, 0x39E, 0x39F, 0x3A0, 0x3A1, 0x3F4, 0x3A3, 0x3A4, 0x3A5, 0x3A6, 0x3A7, 0x3A8,
    0x3A9, 0x2207, 0x3B1, 0x3B2, 0x3B3, 0x3B4, 0x3B5, 0x3B6, 0x3B7, 0x3B8, 0x3B9, 0x3BA,
    0x3BB, 0x3BC, 0x3BD, 0x3BE, 0x3BF, 0x3C0, 0x3C1, 0x3C2, 0x3C3, 0x3C4, 0x3C5, 0x3C6,
    0x3C7, 0x3C8, 0x3C9, 0x2202, 0x3F5, 0x3D1, 0x3F0, 0x3D5, 0x3F1, 0x3D6,
};

// A mathematical letter or digit (italic x, bold A, sans 2) as the plain character; the
// letter-like symbols of their own (ℝ, ℬ) stay.
char32_t plainLetter(char32_t c)
{
    if (c == 0x210E) return U'h'; // the italic h lives among the letter-like symbols
    if (c >= 0x1D400 && c <= 0x1D6A3) {
        const int i = int(c - 0x1D400) % 52;
        return i < 26 ? char32_t(U'A' + i) : char32_t(U'a' + i - 26);
    }
    if (c == 0x1D6A4) return 0x131;
    if (c == 0x1D6A5) return 0x237;
    if (c >= 0x1D6A8 && c <= 0x1D7C9) return kGreek[int(c - 0x1D6A8) % 58];
    if (c >= 0x1D7CE && c <= 0x1D7FF) return char32_t(U'0' + int(c - 0x1D7CE) % 10);
    return c;
}

const QHash<char32_t, char32_t>& superscripts()
{
    static const QHash<char32_t, char32_t> table{
        {U'0', 0x2070}, {U'1', 0xB9},   {U'2', 0xB2},   {U'3', 0xB3},   {U'4', 0x2074},
        {U'5', 0x2075}, {U'6', 0x2076}, {U'7', 0x2077}, {U'8', 0x2078}, {U'9', 0x2079},
        {U'+', 0x207A}, {U'-', 0x207B}, {0x2212, 0x207B}, {U'=', 0x207C}, {U'(', 0x207D},
        {U')', 0x207E}, {U'n', 0x207F}, {U'i', 0x2071}, {0x2218, 0xB0}, {0xB0, 0xB0},
        {0x2032, 0x2032}, {0x2033, 0x2033}, {0x2034, 0x2034}, {U'*', 0x2217}, {0x2217, 0x2217},
    };
    return table;
}

const QHash<char32_t, char32_t>& subscripts()
{
    static const QHash<char32_t, char32_t> table{
        {U'0', 0x2080}, {U'1', 0x2081}, {U'2', 0x2082}, {U'3', 0x2083}, {U'4', 0x2084},
        {U'5', 0x2085}, {U'6', 0x2086}, {U'7', 0x2087}, {U'8', 0x2088}, {U'9', 0x2089},
        {U'+', 0x208A}, {U'-', 0x208B}, {0x2212, 0x208B}, {U'=', 0x208C}, {U'(', 0x208D},
        {U')', 0x208E}, {U'a', 0x2090}, {U'e', 0x2091}, {U'o', 0x2092}, {U'x', 0x2093},
        {U'h', 0x2095}, {U'k', 0x2096}, {U'l', 0x2097}, {U'm', 0x2098}, {U'n', 0x2099},
        {U'p', 0x209A}, {U's', 0x209B}, {U't', 0x209C}, {U'i', 0x1D62}, {U'j', 0x2C7C},
        {U'r', 0x1D63}, {U'u', 0x1D64}, {U'v', 0x1D65},
    };
    return table;
}

bool isCombining(char32_t c) { return (c >= 0x300 && c <= 0x36F) || (c >= 0x20D0 && c <= 0x20FF); }

// More than one term: it needs parentheses to stay one part of a fraction, a root or a script.
bool needsGroup(const QString& text)
{
    if (text.size() <= 1) return false;
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')) &&
        text.count(QLatin1Char('(')) == 1)
        return false;
    static const QString terms = QStringLiteral(" +-=/\u00D7\u00F7\u00B1\u2212\u22C5<>\u2264\u2265,");
    for (qsizetype i = 0; i < text.size(); ++i)
        if (terms.contains(text.at(i))) return true;
    return false;
}

QString grouped(const QString& text)
{
    if (!needsGroup(text)) return text;
    return QLatin1Char('(') + text + QLatin1Char(')');
}

// A script written in raised or lowered characters when every one of them has such a form,
// else after the TeX mark.
QString script(const QString& text, const QHash<char32_t, char32_t>& table, QChar mark)
{
    if (text.isEmpty()) return {};
    QString raised;
    bool all = true;
    for (const char32_t c : text.toUcs4()) {
        if (c == U' ') continue;
        const auto it = table.find(c);
        if (it == table.end()) {
            all = false;
            break;
        }
        raised += charOf(it.value());
    }
    if (all) return raised;
    return mark + grouped(text);
}

class Writer
{
public:
    QString item(const MathNode& n) const
    {
        switch (n.type) {
        case Type::Empty:
        case Type::StyleSwitch:
        case Type::Rule:
            return {};
        case Type::List:
        case Type::Color:
        case Type::Enclose:
        case Type::Sized:
            return list(n.kids);
        case Type::Symbol:
            return charOf(plainLetter(n.code));
        case Type::Text:
            return n.text;
        case Type::Space:
            return n.amount > 0 ? QStringLiteral(" ") : QString();
        case Type::Fraction:
            return fraction(n);
        case Type::Scripts:
            return scripts(n);
        case Type::Radical:
            return radical(n);
        case Type::Operator:
            return n.text.isEmpty() ? charOf(n.code) : n.text;
        case Type::Delimited:
            return delimited(n);
        case Type::BigDelimiter:
            return charOf(n.code);
        case Type::Matrix:
            return matrix(n);
        case Type::Accent:
            return accent(n);
        case Type::XArrow:
            return charOf(n.code);
        case Type::Adjust:
            return n.text.endsWith(QLatin1String("phantom")) ? QString() : list(n.kids);
        case Type::Choice:
            return n.kids.size() > 1 ? item(n.kids[1]) : QString();
        }
        return {};
    }

    // The items one after the other, with a space either side of a relation and of a binary
    // operator (one that follows an operand: a leading minus is a sign), after punctuation and
    // after an operator's name.
    QString list(const std::vector<MathNode>& kids) const
    {
        QString out;
        std::optional<MathAtom> previous;
        bool afterName = false;
        for (const MathNode& kid : kids) {
            if (kid.type == Type::Space) {
                out += item(kid);
                continue;
            }
            const QString text = item(kid).trimmed();
            if (text.isEmpty()) continue;
            MathAtom atom = kid.type == Type::Fraction ? MathAtom::Ord : kid.atom;
            if (atom == MathAtom::Inner) atom = MathAtom::Ord;
            if (atom == MathAtom::Bin &&
                (!previous || *previous == MathAtom::Bin || *previous == MathAtom::Rel ||
                 *previous == MathAtom::Open || *previous == MathAtom::Punct || *previous == MathAtom::Op))
                atom = MathAtom::Ord;
            if (previous) {
                const bool spaced = atom == MathAtom::Rel || atom == MathAtom::Bin || *previous == MathAtom::Rel ||
                                    *previous == MathAtom::Bin || *previous == MathAtom::Punct ||
                                    (afterName && atom != MathAtom::Open && atom != MathAtom::Punct &&
                                     atom != MathAtom::Close);
                if (spaced) out += QLatin1Char(' ');
            }
            out += text;
            previous = atom;
            afterName = kid.type == Type::Operator && !kid.text.isEmpty();
        }
        return out.simplified();
    }

private:
    QString fraction(const MathNode& n) const
    {
        const QString top = n.kids.size() > 0 ? item(n.kids[0]).trimmed() : QString();
        const QString bottom = n.kids.size() > 1 ? item(n.kids[1]).trimmed() : QString();
        if (!n.rule || !n.delimiters.empty()) { // \binom, \atop: the two stacked
            const QString open = n.delimiters.size() > 0 ? charOf(n.delimiters.front()) : QString();
            const QString close = n.delimiters.size() > 1 ? charOf(n.delimiters.back()) : QString();
            return open + top + QLatin1Char(' ') + bottom + close;
        }
        return grouped(top) + QLatin1Char('/') + grouped(bottom);
    }

    QString scripts(const MathNode& n) const
    {
        QString out = n.kids.size() > 0 ? item(n.kids[0]).trimmed() : QString();
        if (n.kids.size() > 2) out += script(item(n.kids[2]).trimmed(), subscripts(), QLatin1Char('_'));
        if (n.kids.size() > 1) out += script(item(n.kids[1]).trimmed(), superscripts(), QLatin1Char('^'));
        return out;
    }

    QString radical(const MathNode& n) const
    {
        const QString radicand = n.kids.size() > 0 ? item(n.kids[0]).trimmed() : QString();
        const QString degree = n.kids.size() > 1 ? item(n.kids[1]).trimmed() : QString();
        QString sign = QStringLiteral("\u221A");
        if (!degree.isEmpty()) {
            const QString raised = script(degree, superscripts(), QLatin1Char('^'));
            if (raised.startsWith(QLatin1Char('^')))
                sign = QStringLiteral("root ") + grouped(degree) + QLatin1Char(' ') + sign;
            else
                sign = raised + sign;
        }
        return sign + grouped(radicand);
    }

    QString delimited(const MathNode& n) const
    {
        QString out = n.delimiters.empty() ? QString() : charOf(n.delimiters.front());
        for (std::size_t i = 0; i < n.kids.size(); ++i) {
            if (i > 0 && i + 1 < n.delimiters.size()) out += QLatin1Char(' ') + charOf(n.delimiters[i]) + QLatin1Char(' ');
            out += item(n.kids[i]).trimmed();
        }
        if (n.delimiters.size() > 1) out += charOf(n.delimiters.back());
        return out;
    }

    QString matrix(const MathNode& n) const
    {
        const int columns = std::max(1, n.columns);
        QStringList rows;
        QStringList cells;
        for (std::size_t i = 0; i < n.kids.size(); ++i) {
            cells << item(n.kids[i]).trimmed();
            if (int(cells.size()) == columns || i + 1 == n.kids.size()) {
                rows << cells.join(QStringLiteral(", "));
                cells.clear();
            }
        }
        const QString body = rows.join(QStringLiteral("; "));
        if (n.delimiters.size() >= 2) return charOf(n.delimiters.front()) + body + charOf(n.delimiters.back());
        return body;
    }

    QString accent(const MathNode& n) const
    {
        const QString base = n.kids.empty() ? QString() : item(n.kids[0]).trimmed();
        if (isCombining(n.code) && base.toUcs4().size() == 1) return base + charOf(n.code);
        return base;
    }
};

} // namespace

std::optional<QString> plainTextOf(const QString& tex)
{
    const MathParseResult parsed = MathParser::parse(tex);
    if (!parsed.error.isEmpty()) return std::nullopt;
    return Writer().item(parsed.root).simplified();
}

} // namespace qm::math
