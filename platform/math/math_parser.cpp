#include "platform/math/math_parser.h"

#include "platform/math/math_symbols.h"
#include "platform/math/math_tokenizer.h"

#include <QColor>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace qm::math {

namespace {

using T = MathToken::Type;

// Explicit spaces: in mu (1/18 em) or in em.
struct SpaceEntry
{
    const char* name;
    qreal amount;
    bool mu;
};
constexpr SpaceEntry kSpaces[] = {
    {",", 3, true},
    {":", 4, true},
    {">", 4, true},
    {";", 5, true},
    {"!", -3, true},
    {"thinspace", 3, true},
    {"medspace", 4, true},
    {"thickspace", 5, true},
    {"negthinspace", -3, true},
    {"negmedspace", -4, true},
    {"negthickspace", -5, true},
    {"quad", 1, false},
    {"qquad", 2, false},
    {" ", 1.0 / 3, false},
    {"enspace", 0.5, false},
    {"space", 1.0 / 3, false},
    {"nobreakspace", 1.0 / 3, false},
};
constexpr qreal kTildeSpaceEm = 1.0 / 3;
constexpr qreal kPmodSpaceMu = 18;
constexpr qreal kPmodInnerSpaceMu = 6;

struct FontCommand
{
    const char* name;
    MathVariant variant;
};
constexpr FontCommand kFontCommands[] = {
    {"mathrm", MathVariant::Roman},
    {"mathbf", MathVariant::Bold},
    {"mathit", MathVariant::Italic},
    {"mathsf", MathVariant::SansSerif},
    {"mathbb", MathVariant::DoubleStruck},
    {"mathcal", MathVariant::Script},
    {"mathscr", MathVariant::Script},
    {"boldsymbol", MathVariant::BoldItalic},
    {"bm", MathVariant::BoldItalic},
    {"mathnormal", MathVariant::Normal},
    {"mathup", MathVariant::Roman},
    {"mathtt", MathVariant::Monospace},
    {"mathfrak", MathVariant::Fraktur},
    {"frak", MathVariant::Fraktur},
    {"Bbb", MathVariant::DoubleStruck},
    {"bold", MathVariant::Bold},
    {"mathsfit", MathVariant::SansSerifItalic},
};
constexpr FontCommand kFontSwitches[] = {
    {"rm", MathVariant::Roman},     {"bf", MathVariant::Bold},    {"it", MathVariant::Italic},
    {"sf", MathVariant::SansSerif}, {"cal", MathVariant::Script}, {"tt", MathVariant::Monospace},
};

struct ClassCommand
{
    const char* name;
    MathAtom atom;
};
constexpr ClassCommand kClassCommands[] = {
    {"mathord", MathAtom::Ord},     {"mathop", MathAtom::Op},       {"mathbin", MathAtom::Bin},
    {"mathrel", MathAtom::Rel},     {"mathopen", MathAtom::Open},   {"mathclose", MathAtom::Close},
    {"mathpunct", MathAtom::Punct}, {"mathinner", MathAtom::Inner},
};

template <typename E>
const E* findByName(const E* begin, const E* end, const QString& name)
{
    for (const E* e = begin; e != end; ++e)
        if (name == QLatin1String(e->name)) return e;
    return nullptr;
}

bool isGreek(char32_t c) { return (c >= 0x391 && c <= 0x3F5) || c == 0x2207; }

// A macro: its number of parameters, the default of an optional first one, and its body.
struct Macro
{
    int params = 0;
    bool optional = false;
    std::vector<MathToken> defaultArg;
    std::vector<MathToken> body;
};

// Commands defined by a body in the formula language itself, like a TeX macro package.
struct BuiltinMacro
{
    const char* name;
    int params;
    const char* body;
};
constexpr BuiltinMacro kBuiltinMacros[] = {
    {"bgroup", 0, "{"},
    {"egroup", 0, "}"},
    {"bra", 1, "\\mathinner{\\langle{#1}|}"},
    {"ket", 1, "\\mathinner{|{#1}\\rangle}"},
    {"braket", 1, "\\mathinner{\\langle{#1}\\rangle}"},
    {"Bra", 1, "\\left\\langle#1\\right|"},
    {"Ket", 1, "\\left|#1\\right\\rangle"},
    {"Braket", 1, "\\left\\langle#1\\right\\rangle"},
    {"set", 1, "\\{\\,#1\\,\\}"},
    {"Set", 1, "\\left\\{\\:#1\\:\\right\\}"},
    {"TeX", 0, "\\mathrm{T\\kern-.1667em\\raisebox{-.5ex}{E}\\kern-.125em X}"},
    {"LaTeX", 0,
     "\\mathrm{L\\kern-.36em\\raisebox{.21em}{A}\\kern-.15em "
     "T\\kern-.1667em\\raisebox{-.5ex}{E}\\kern-.125em X}"},
    {"KaTeX", 0,
     "\\mathrm{K\\kern-.17em\\raisebox{.21em}{A}\\kern-.15em "
     "T\\kern-.1667em\\raisebox{-.5ex}{E}\\kern-.125em X}"},
    {"dotsc", 0, "\\ldots"},
    {"dotso", 0, "\\ldots"},
    {"dotsx", 0, "\\ldots"},
    {"dotsb", 0, "\\cdots"},
    {"dotsm", 0, "\\cdots"},
    {"dotsi", 0, "\\!\\cdots"},
    {"DOTSI", 0, "\\relax"},
    {"DOTSB", 0, "\\relax"},
    {"DOTSX", 0, "\\relax"},
    {"mathellipsis", 0, "\\ldots"},
    {"vcentcolon", 0, "\\mathrel{:}"},
    {"ordinarycolon", 0, "\\mathord{:}"},
    {"ratio", 0, "\\mathrel{:}"},
    {"dblcolon", 0, "\\mathrel{::}"},
    {"coloncolon", 0, "\\mathrel{::}"},
    {"Coloneqq", 0, "\\mathrel{::=}"},
    {"coloneq", 0, "\\mathrel{:\\mathrel{-}}"},
    {"Coloneq", 0, "\\mathrel{::\\mathrel{-}}"},
    {"Eqqcolon", 0, "\\mathrel{=::}"},
    {"eqcolon", 0, "\\mathrel{\\mathrel{-}:}"},
    {"Eqcolon", 0, "\\mathrel{\\mathrel{-}::}"},
    {"colonapprox", 0, "\\mathrel{:\\approx}"},
    {"Colonapprox", 0, "\\mathrel{::\\approx}"},
    {"colonsim", 0, "\\mathrel{:\\sim}"},
    {"Colonsim", 0, "\\mathrel{::\\sim}"},
    {"colonequals", 0, "\\coloneqq"},
    {"coloncolonequals", 0, "\\Coloneqq"},
    {"equalscolon", 0, "\\eqqcolon"},
    {"equalscoloncolon", 0, "\\Eqqcolon"},
    {"colonminus", 0, "\\coloneq"},
    {"coloncolonminus", 0, "\\Coloneq"},
    {"minuscolon", 0, "\\eqcolon"},
    {"minuscoloncolon", 0, "\\Eqcolon"},
    {"coloncolonapprox", 0, "\\Colonapprox"},
    {"coloncolonsim", 0, "\\Colonsim"},
    {"simcolon", 0, "\\mathrel{\\sim:}"},
    {"simcoloncolon", 0, "\\mathrel{\\sim::}"},
    {"approxcolon", 0, "\\mathrel{\\approx:}"},
    {"approxcoloncolon", 0, "\\mathrel{\\approx::}"},
    {"notni", 0, "\\not\\ni"},
    {"N", 0, "\\mathbb{N}"},
    {"R", 0, "\\mathbb{R}"},
    {"Z", 0, "\\mathbb{Z}"},
    {"natnums", 0, "\\mathbb{N}"},
    {"reals", 0, "\\mathbb{R}"},
    {"Reals", 0, "\\mathbb{R}"},
    {"cnums", 0, "\\mathbb{C}"},
    {"Complex", 0, "\\mathbb{C}"},
    {"Alpha", 0, "\\mathrm{A}"},
    {"Beta", 0, "\\mathrm{B}"},
    {"Chi", 0, "\\mathrm{X}"},
    {"Epsilon", 0, "\\mathrm{E}"},
    {"Eta", 0, "\\mathrm{H}"},
    {"Iota", 0, "\\mathrm{I}"},
    {"Kappa", 0, "\\mathrm{K}"},
    {"Mu", 0, "\\mathrm{M}"},
    {"Nu", 0, "\\mathrm{N}"},
    {"Omicron", 0, "\\mathrm{O}"},
    {"Rho", 0, "\\mathrm{P}"},
    {"Tau", 0, "\\mathrm{T}"},
    {"Zeta", 0, "\\mathrm{Z}"},
    {"plim", 0, "\\operatorname*{plim}"},
    {"injlim", 0, "\\operatorname*{inj\\,lim}"},
    {"projlim", 0, "\\operatorname*{proj\\,lim}"},
    {"varlimsup", 0, "\\mathop{\\overline{\\mathrm{lim}}}\\limits"},
    {"varliminf", 0, "\\mathop{\\underline{\\mathrm{lim}}}\\limits"},
    {"varinjlim", 0, "\\mathop{\\underrightarrow{\\mathrm{lim}}}\\limits"},
    {"varprojlim", 0, "\\mathop{\\underleftarrow{\\mathrm{lim}}}\\limits"},
    {"angln", 0, "{\\angl n}"},
    {"mathstrut", 0, "\\vphantom{(}"},
    {"underbar", 1, "\\underline{#1}"},
    {"enskip", 0, "\\hskip0.5em\\relax"},
    {"tmspace", 3, "\\mskip#1#2\\relax"},
    {"minuso", 0, "\\mathbin{\\ominus}"},
    {"subseteqq", 0, "\\mathrel{\\underset{=}{\\subset}}"},
    {"supseteqq", 0, "\\mathrel{\\underset{=}{\\supset}}"},
    {"subsetneqq", 0, "\\mathrel{\\underset{\\neq}{\\subset}}"},
    {"supsetneqq", 0, "\\mathrel{\\underset{\\neq}{\\supset}}"},
    {"varsubsetneqq", 0, "\\subsetneqq"},
    {"varsupsetneqq", 0, "\\supsetneqq"},
    {"doublebarwedge", 0, "\\mathbin{\\overset{=}{\\wedge}}"},
    {"circledS", 0, "\\mathord{\\text{\\textcircled{S}}}"},
    {"pod", 1, "\\mathchoice{\\mkern18mu}{\\mkern8mu}{\\mkern8mu}{\\mkern8mu}(#1)"},
    {"mod", 1, "\\mathchoice{\\mkern18mu}{\\mkern12mu}{\\mkern12mu}{\\mkern12mu}\\mathrm{mod}\\,\\,#1"},
    {"copyright", 0, "\\text{\\textcopyright}"},
    {"textcopyright", 0, "\\text{\\textcopyright}"},
    {"textregistered", 0, "\\text{\\textregistered}"},
    {"lq", 0, "\\text{`}"},
    {"rq", 0, "\\text{'}"},
    {"aa", 0, "\\text{\\aa}"},
    {"AA", 0, "\\text{\\AA}"},
    {"blue", 1, "\\textcolor{##6495ed}{#1}"},
    {"orange", 1, "\\textcolor{##ffa500}{#1}"},
    {"pink", 1, "\\textcolor{##ff00af}{#1}"},
    {"red", 1, "\\textcolor{##df0030}{#1}"},
    {"green", 1, "\\textcolor{##28ae7b}{#1}"},
    {"gray", 1, "\\textcolor{##808080}{#1}"},
    {"purple", 1, "\\textcolor{##9d38bd}{#1}"},
    {"blueA", 1, "\\textcolor{##ccfaff}{#1}"},
    {"blueB", 1, "\\textcolor{##80f6ff}{#1}"},
    {"blueC", 1, "\\textcolor{##63d9ea}{#1}"},
    {"blueD", 1, "\\textcolor{##11accd}{#1}"},
    {"blueE", 1, "\\textcolor{##0c7f99}{#1}"},
    {"tealA", 1, "\\textcolor{##94fff5}{#1}"},
    {"tealB", 1, "\\textcolor{##26edd5}{#1}"},
    {"tealC", 1, "\\textcolor{##01d1c1}{#1}"},
    {"tealD", 1, "\\textcolor{##01a995}{#1}"},
    {"tealE", 1, "\\textcolor{##208170}{#1}"},
    {"greenA", 1, "\\textcolor{##b6ffb0}{#1}"},
    {"greenB", 1, "\\textcolor{##8af281}{#1}"},
    {"greenC", 1, "\\textcolor{##74cf70}{#1}"},
    {"greenD", 1, "\\textcolor{##1fab54}{#1}"},
    {"greenE", 1, "\\textcolor{##0d923f}{#1}"},
    {"goldA", 1, "\\textcolor{##ffd0a9}{#1}"},
    {"goldB", 1, "\\textcolor{##ffbb71}{#1}"},
    {"goldC", 1, "\\textcolor{##ff9c39}{#1}"},
    {"goldD", 1, "\\textcolor{##e07d10}{#1}"},
    {"goldE", 1, "\\textcolor{##a75a05}{#1}"},
    {"redA", 1, "\\textcolor{##fca9a9}{#1}"},
    {"redB", 1, "\\textcolor{##ff8482}{#1}"},
    {"redC", 1, "\\textcolor{##f9685d}{#1}"},
    {"redD", 1, "\\textcolor{##e84d39}{#1}"},
    {"redE", 1, "\\textcolor{##bc2612}{#1}"},
    {"maroonA", 1, "\\textcolor{##ffbde0}{#1}"},
    {"maroonB", 1, "\\textcolor{##ff92c6}{#1}"},
    {"maroonC", 1, "\\textcolor{##ed5fa6}{#1}"},
    {"maroonD", 1, "\\textcolor{##ca337c}{#1}"},
    {"maroonE", 1, "\\textcolor{##9e034e}{#1}"},
    {"purpleA", 1, "\\textcolor{##ddd7ff}{#1}"},
    {"purpleB", 1, "\\textcolor{##c6b9fc}{#1}"},
    {"purpleC", 1, "\\textcolor{##aa87ff}{#1}"},
    {"purpleD", 1, "\\textcolor{##7854ab}{#1}"},
    {"purpleE", 1, "\\textcolor{##543b78}{#1}"},
    {"mintA", 1, "\\textcolor{##f5f9e8}{#1}"},
    {"mintB", 1, "\\textcolor{##edf2df}{#1}"},
    {"mintC", 1, "\\textcolor{##e0e5cc}{#1}"},
    {"grayA", 1, "\\textcolor{##f6f7f7}{#1}"},
    {"grayB", 1, "\\textcolor{##f0f1f2}{#1}"},
    {"grayC", 1, "\\textcolor{##e3e5e6}{#1}"},
    {"grayD", 1, "\\textcolor{##d6d8da}{#1}"},
    {"grayE", 1, "\\textcolor{##babec2}{#1}"},
    {"grayF", 1, "\\textcolor{##888d93}{#1}"},
    {"grayG", 1, "\\textcolor{##626569}{#1}"},
    {"grayH", 1, "\\textcolor{##3b3e40}{#1}"},
    {"grayI", 1, "\\textcolor{##21242c}{#1}"},
    {"kaBlue", 1, "\\textcolor{##314453}{#1}"},
    {"kaGreen", 1, "\\textcolor{##71b307}{#1}"},
};

const Macro* builtinMacro(const QString& name)
{
    static const QHash<QString, Macro> index = [] {
        QHash<QString, Macro> h;
        for (const BuiltinMacro& b : kBuiltinMacros) {
            Macro m;
            m.params = b.params;
            std::vector<MathToken> tokens = MathTokenizer(QString::fromLatin1(b.body)).tokens();
            tokens.pop_back(); // End
            m.body = std::move(tokens);
            h.insert(QString::fromLatin1(b.name), std::move(m));
        }
        return h;
    }();
    const auto it = index.constFind(name);
    return it == index.cend() ? nullptr : &*it;
}

enum class Stop { End, Close, Right, Middle, Align, Row, EndEnv, Bracket };

// Expansion stops after this many macros, or when the tokens grow past this many.
constexpr int kMaxExpansions = 2000;
constexpr size_t kMaxTokens = 50000;

class Parser
{
public:
    Parser(std::vector<MathToken> tokens, std::u32string source)
        : _t(std::move(tokens)), _source(std::move(source))
    {}

    MathParseResult run()
    {
        MathParseResult result;
        Stop stop = Stop::End;
        MathNode list = parseList(false, &stop);
        if (!failed() && stop == Stop::Row) {
            // Line breaks outside an environment stack the lines, left-aligned.
            _pos = 0;
            _macros.clear();
            _expansions = 0;
            MathNode lines = parseRows(QStringLiteral("lines"), Stop::End);
            list = MathNode();
            list.type = MathNode::Type::List;
            list.kids.push_back(std::move(lines));
            stop = Stop::End;
        }
        if (!failed() && stop != Stop::End) failOnStop(stop);
        if (failed()) {
            result.error = _error;
        } else {
            result.root = std::move(list);
        }
        return result;
    }

private:
    std::vector<MathToken> _t;
    std::u32string _source; // for \verb, which reads its argument raw
    size_t _pos = 0;
    QHash<QString, Macro> _macros; // defined in the formula with \def, \newcommand, \let
    int _expansions = 0;
    int _depth = 0;
    QString _error;
    MathVariant _variant = MathVariant::Normal;

    struct DepthGuard
    {
        Parser& p;
        bool ok;
        explicit DepthGuard(Parser& parser) : p(parser), ok(++parser._depth <= MathParser::kMaxDepth)
        {
            if (!ok) p.fail(QStringLiteral("The formula is nested too deeply"));
        }
        ~DepthGuard() { --p._depth; }
    };

    bool failed() const { return !_error.isEmpty(); }
    void fail(const QString& message)
    {
        if (_error.isEmpty()) _error = message;
    }
    void failOnStop(Stop stop)
    {
        switch (stop) {
        case Stop::Close:
            fail(QStringLiteral("Unexpected }"));
            break;
        case Stop::Right:
            fail(QStringLiteral("\\right without \\left"));
            break;
        case Stop::Middle:
            fail(QStringLiteral("\\middle without \\left"));
            break;
        case Stop::Align:
            fail(QStringLiteral("& outside an environment"));
            break;
        case Stop::Row:
            fail(QStringLiteral("\\\\ outside an environment"));
            break;
        case Stop::EndEnv:
            fail(QStringLiteral("\\end without \\begin"));
            break;
        case Stop::Bracket:
        case Stop::End:
            fail(QStringLiteral("The formula ends too early"));
            break;
        }
    }

    const MathToken& cur() const { return _t[_pos]; }
    void next()
    {
        if (cur().type != T::End) ++_pos;
    }
    void skipSpaces()
    {
        while (cur().type == T::Space)
            next();
    }
    bool isCommand(const char* name) const
    {
        return cur().type == T::Command && cur().name == QLatin1String(name);
    }

    // Items up to the end of the source, a closing brace, \right, \middle, an alignment tab,
    // \\, \end (or "]" when asked); the stop token is left unread.
    MathNode parseList(bool stopAtBracket, Stop* stop)
    {
        return parseList(stopAtBracket ? U']' : U'\0', stop);
    }

    // Stop::Bracket here means the stop character: "]" of an optional argument, "$" of math in
    // text, or ")" for the "\\)" that ends math begun with "\\(".
    MathNode parseList(char32_t stopAt, Stop* stop)
    {
        MathNode list;
        list.type = MathNode::Type::List;
        DepthGuard guard(*this);
        if (!guard.ok) return list;
        const MathVariant savedVariant = _variant;
        // An infix fraction (\over, \atop, \choose...) takes what came before it as its
        // numerator and the rest of the group as its denominator.
        std::optional<MathNode> infix;
        std::vector<MathNode> numerator;
        while (!failed()) {
            skipSpaces();
            if (expandMacro(false)) continue;
            const MathToken& t = cur();
            if (t.type == T::End) {
                *stop = Stop::End;
                break;
            }
            if (t.type == T::Close) {
                *stop = Stop::Close;
                break;
            }
            if (t.type == T::Align) {
                *stop = Stop::Align;
                break;
            }
            if (stopAt && ((stopAt != ')' && t.type == T::Char && t.c == stopAt) ||
                           (stopAt == ')' && t.type == T::Command && t.name == QLatin1String(")")))) {
                *stop = Stop::Bracket;
                break;
            }
            if (t.type == T::Command) {
                const QString name = t.name;
                if (name == QLatin1String("right")) {
                    *stop = Stop::Right;
                    break;
                }
                if (name == QLatin1String("middle")) {
                    *stop = Stop::Middle;
                    break;
                }
                if (name == QLatin1String("\\") || name == QLatin1String("cr") ||
                    name == QLatin1String("newline")) {
                    *stop = Stop::Row;
                    break;
                }
                if (name == QLatin1String("end")) {
                    *stop = Stop::EndEnv;
                    break;
                }
                if (const FontCommand* f =
                        findByName(std::begin(kFontSwitches), std::end(kFontSwitches), name)) {
                    _variant = f->variant;
                    next();
                    continue;
                }
                if (parseDefinition()) continue;
                if (isIgnored(name)) {
                    next();
                    continue;
                }
                if (name == QLatin1String("hline") || name == QLatin1String("hdashline")) {
                    fail(QStringLiteral("\\%1 belongs at the start of a row of an array").arg(name));
                    break;
                }
                if (const std::optional<MathNode> fraction = infixFraction(name)) {
                    if (infix) {
                        fail(QStringLiteral("Only one infix fraction fits in a group"));
                        break;
                    }
                    next();
                    infix = *fraction;
                    if (name == QLatin1String("above")) {
                        const std::optional<qreal> t = parseDimension(name);
                        if (!t) break;
                        infix->ruleThickness = *t;
                    }
                    numerator = std::move(list.kids);
                    list.kids.clear();
                    continue;
                }
                if (name == QLatin1String("color")) {
                    // A switch: the rest of the group in the colour.
                    next();
                    const std::optional<quint32> colour = parseColour(name);
                    if (!colour) break;
                    MathNode rest = parseList(stopAt, stop);
                    if (failed()) break;
                    MathNode n;
                    n.type = MathNode::Type::Color;
                    n.colour = *colour;
                    n.kids.push_back(std::move(rest));
                    list.kids.push_back(std::move(n));
                    break;
                }
                if (const qreal factor = sizeFactor(name)) {
                    next();
                    MathNode rest = parseList(stopAt, stop);
                    if (failed()) break;
                    MathNode n;
                    n.type = MathNode::Type::Sized;
                    n.amount = factor;
                    n.kids.push_back(std::move(rest));
                    list.kids.push_back(std::move(n));
                    break;
                }
            }
            parseItem(list.kids);
        }
        _variant = savedVariant;
        if (infix && !failed()) {
            MathNode num;
            num.type = MathNode::Type::List;
            num.kids = std::move(numerator);
            MathNode den;
            den.type = MathNode::Type::List;
            den.kids = std::move(list.kids);
            infix->kids = {std::move(num), std::move(den)};
            list.kids.clear();
            list.kids.push_back(std::move(*infix));
        }
        return list;
    }

    static bool isIgnored(const QString& name)
    {
        static const QSet<QString> names = {
            QStringLiteral("relax"),    QStringLiteral("nobreak"),     QStringLiteral("allowbreak"),
                                                                                      QStringLiteral("nonumber"), QStringLiteral("notag"),       QStringLiteral("global"),
                                                                                                                                                         QStringLiteral("long"),     QStringLiteral("displaybreak")};
        return names.contains(name);
    }

    // \over and friends: a fraction without its parts yet.
    static std::optional<MathNode> infixFraction(const QString& name)
    {
        MathNode n;
        n.type = MathNode::Type::Fraction;
        n.atom = MathAtom::Inner;
        if (name == QLatin1String("over") || name == QLatin1String("above")) return n;
        n.rule = false;
        if (name == QLatin1String("atop")) return n;
        if (name == QLatin1String("choose"))
            n.delimiters = {U'(', U')'};
        else if (name == QLatin1String("brace"))
            n.delimiters = {U'{', U'}'};
        else if (name == QLatin1String("brack"))
            n.delimiters = {U'[', U']'};
        else
            return std::nullopt;
        return n;
    }

    static qreal sizeFactor(const QString& name)
    {
        // TeX's sizes around a 10 pt text: \tiny is 5 pt ... \Huge 24.88 pt.
        static const QHash<QString, qreal> factors =
            {
                {QStringLiteral("tiny"), 0.5},       {QStringLiteral("sixptsize"), 0.6},
                                                      {QStringLiteral("scriptsize"), 0.7}, {QStringLiteral("footnotesize"), 0.8},
                                                                                            {QStringLiteral("small"), 0.9},      {QStringLiteral("normalsize"), 1.0},
                                                                                                                                  {QStringLiteral("large"), 1.2},      {QStringLiteral("Large"), 1.44},
                                                                                                                                                                        {QStringLiteral("LARGE"), 1.728},    {QStringLiteral("huge"), 2.074},
                                                                                                                                                                                                              {QStringLiteral("Huge"), 2.488},
                                                                                                                                                                                                             };
        return factors.value(name, 0);
    }

    // Macros ----------------------------------------------------------------------------

    const Macro* macroFor(const QString& name) const
    {
        const auto it = _macros.constFind(name);
        if (it != _macros.cend()) return &*it;
        return builtinMacro(name);
    }

    // The tokens of a braced group (without its braces) or of one token, read from _pos.
    bool readTokens(std::vector<MathToken>& out, const QString& of)
    {
        skipSpaces();
        const MathToken& t = cur();
        if (t.type == T::End || t.type == T::Close) {
            fail(QStringLiteral("Missing argument for \\%1").arg(of));
            return false;
        }
        if (t.type != T::Open) {
            out.push_back(t);
            next();
            return true;
        }
        next();
        int depth = 0;
        while (true) {
            const MathToken& u = cur();
            if (u.type == T::End) {
                fail(QStringLiteral("Missing } after \\%1").arg(of));
                return false;
            }
            if (u.type == T::Close && depth == 0) {
                next();
                return true;
            }
            if (u.type == T::Open) ++depth;
            if (u.type == T::Close) --depth;
            out.push_back(u);
            next();
        }
    }

    // Tokens up to a "]" outside braces, after an opening "[" at _pos; false when none opens.
    bool readBracketTokens(std::vector<MathToken>& out)
    {
        skipSpaces();
        if (!(cur().type == T::Char && cur().c == '[')) return false;
        next();
        int depth = 0;
        while (cur().type != T::End) {
            const MathToken& u = cur();
            if (depth == 0 && u.type == T::Char && u.c == ']') {
                next();
                return true;
            }
            if (u.type == T::Open) ++depth;
            if (u.type == T::Close) --depth;
            out.push_back(u);
            next();
        }
        fail(QStringLiteral("Missing ]"));
        return true;
    }

    // Replaces a macro at _pos by its body with the arguments put in; an argument position gets
    // the expansion as one group. True when it expanded (or failed trying).
    bool expandMacro(bool asArgument)
    {
        if (cur().type != T::Command) return false;
        const QString name = cur().name;
        const Macro* found = macroFor(name);
        if (!found) return false;
        const Macro m = *found;
        if (++_expansions > kMaxExpansions) {
            fail(QStringLiteral("The formula's macros expand too far"));
            return true;
        }
        const size_t start = _pos;
        const int offset = cur().offset;
        next();
        std::vector<std::vector<MathToken>> args;
        int first = 0;
        if (m.optional) {
            args.emplace_back();
            if (!readBracketTokens(args.back())) args.back() = m.defaultArg;
            if (failed()) return true;
            first = 1;
        }
        for (int i = first; i < m.params; ++i) {
            args.emplace_back();
            if (!readTokens(args.back(), name)) return true;
        }
        std::vector<MathToken> out;
        auto push = [&](MathToken t) {
            t.offset = offset;
            out.push_back(std::move(t));
        };
        if (asArgument) push({T::Open, {}, 0, 0});
        for (size_t i = 0; i < m.body.size(); ++i) {
            const MathToken& b = m.body[i];
            if (b.type == T::Char && b.c == '#' && i + 1 < m.body.size() && m.body[i + 1].type == T::Char) {
                const char32_t d = m.body[i + 1].c;
                if (d >= '1' && d <= '9') {
                    const size_t k = d - '1';
                    if (k < args.size())
                        for (const MathToken& a : args[k])
                            push(a);
                    ++i;
                    continue;
                }
                if (d == '#') ++i;
            }
            push(b);
        }
        if (asArgument) push({T::Close, {}, 0, 0});
        _t.erase(_t.begin() + start, _t.begin() + _pos);
        _t.insert(_t.begin() + start, out.begin(), out.end());
        _pos = start;
        if (_t.size() > kMaxTokens) fail(QStringLiteral("The formula's macros expand too far"));
        return true;
    }

    // \def, \gdef, \edef, \xdef, \newcommand, \renewcommand, \providecommand, \let, \futurelet
    // at _pos: records the macro and gives true.
    bool parseDefinition()
    {
        const QString& kind = cur().name;
        const bool def = kind == QLatin1String("def") || kind == QLatin1String("gdef") ||
                         kind == QLatin1String("edef") || kind == QLatin1String("xdef");
        const bool newcommand = kind == QLatin1String("newcommand") ||
                                kind == QLatin1String("renewcommand") ||
                                kind == QLatin1String("providecommand");
        const bool let = kind == QLatin1String("let") || kind == QLatin1String("futurelet");
        if (!def && !newcommand && !let) return false;
        const QString what = kind;
        const bool provide = kind == QLatin1String("providecommand");
        next();
        skipSpaces();
        bool braced = false;
        if (newcommand && cur().type == T::Open) {
            braced = true;
            next();
            skipSpaces();
        }
        if (cur().type != T::Command) {
            fail(QStringLiteral("\\%1 needs a command to define").arg(what));
            return true;
        }
        const QString name = cur().name;
        next();
        if (braced) {
            skipSpaces();
            if (cur().type != T::Close) {
                fail(QStringLiteral("\\%1 needs a command to define").arg(what));
                return true;
            }
            next();
        }
        Macro m;
        if (let) {
            if (what == QLatin1String("futurelet")) {
                // \futurelet\cs ab: \cs becomes b, and a b follow.
                if (cur().type == T::End || _t[_pos + 1].type == T::End) {
                    fail(QStringLiteral("\\futurelet needs two tokens"));
                    return true;
                }
                m.body = {_t[_pos + 1]};
                _macros.insert(name, m);
                return true;
            }
            skipSpaces();
            if (cur().type == T::Char && cur().c == '=') {
                next();
                if (cur().type == T::Space) next();
            }
            if (cur().type == T::End) {
                fail(QStringLiteral("\\let needs a token"));
                return true;
            }
            if (cur().type == T::Command) {
                if (const Macro* other = macroFor(cur().name))
                    m = *other;
                else
                    m.body = {cur()};
            } else {
                m.body = {cur()};
            }
            next();
            _macros.insert(name, m);
            return true;
        }
        if (def) {
            while (cur().type == T::Char && cur().c == '#') {
                next();
                if (!(cur().type == T::Char && cur().c == char32_t('1' + m.params))) {
                    fail(QStringLiteral("Bad parameters after \\%1").arg(what));
                    return true;
                }
                ++m.params;
                next();
            }
        } else {
            std::vector<MathToken> count;
            if (readBracketTokens(count)) {
                QString digits;
                for (const MathToken& t : count)
                    if (t.type == T::Char) digits += QChar(char16_t(t.c));
                bool ok = false;
                m.params = digits.trimmed().toInt(&ok);
                if (!ok || m.params < 0 || m.params > 9) {
                    fail(QStringLiteral("Bad number of arguments for \\%1").arg(name));
                    return true;
                }
                if (readBracketTokens(m.defaultArg)) m.optional = true;
            }
            if (failed()) return true;
        }
        if (!readTokens(m.body, what)) return true;
        if (!(provide && macroFor(name))) _macros.insert(name, m);
        return true;
    }

    // Dimensions, colours ----------------------------------------------------------------

    // A length like "0.5em", "-2pt", "3mu" in em (mu as 1/18 em), braced or not.
    std::optional<qreal> parseDimension(const QString& of)
    {
        skipSpaces();
        const bool braced = cur().type == T::Open;
        if (braced) next();
        skipSpaces();
        QString number, unit;
        while (cur().type == T::Char || cur().type == T::Space) {
            const char32_t c = cur().c;
            if (cur().type == T::Space) {
                if (!unit.isEmpty() || (!braced && !number.isEmpty())) break;
            } else if (unit.isEmpty() && ((c >= '0' && c <= '9') || c == '.' || c == ',' ||
                                          ((c == '-' || c == '+') && number.isEmpty()))) {
                number += QChar(char16_t(c == ',' ? '.' : c));
            } else if (((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && unit.size() < 2) {
                unit += QChar(char16_t(c));
                if (!braced && unit.size() == 2) {
                    next();
                    break;
                }
            } else {
                break;
            }
            next();
        }
        if (braced) {
            skipSpaces();
            if (cur().type != T::Close) {
                fail(QStringLiteral("Bad size for \\%1").arg(of));
                return std::nullopt;
            }
            next();
        }
        bool ok = false;
        if (number == QLatin1String("-") || number == QLatin1String("+")) number += QLatin1Char('1');
        const qreal value = number.toDouble(&ok);
        const std::optional<qreal> perUnit = emPerUnit(unit);
        if (!ok || !perUnit) {
            fail(QStringLiteral("Bad size for \\%1").arg(of));
            return std::nullopt;
        }
        return value * *perUnit;
    }

    static std::optional<qreal> emPerUnit(const QString& unit)
    {
        // A 10 pt em, as TeX's math fonts are designed.
        static const QHash<QString, qreal> units = {
            {QStringLiteral("em"), 1.0}, {QStringLiteral("ex"), 0.431},
                                          {QStringLiteral("mu"), 1.0 / 18},
                                           {QStringLiteral("pt"), 0.1},
                                            {QStringLiteral("bp"), 0.1 * 72.27 / 72},
                                             {QStringLiteral("px"), 0.1 * 72.27 / 72},
                                              {QStringLiteral("pc"), 1.2},
                                               {QStringLiteral("mm"), 0.1 * 72.27 / 25.4},
                                                {QStringLiteral("cm"), 0.1 * 72.27 / 2.54},
                                                 {QStringLiteral("in"), 0.1 * 72.27},
                                                  {QStringLiteral("dd"), 0.1 * 1238.0 / 1157},
                                                   {QStringLiteral("cc"), 1.2 * 1238.0 / 1157},
                                                    {QStringLiteral("nd"), 0.1 * 685.0 / 642},
                                                     {QStringLiteral("nc"), 1.2 * 685.0 / 642},
                                                      {QStringLiteral("sp"), 0.1 / 65536},
                                                     };
        const auto it = units.constFind(unit);
        if (it == units.cend()) return std::nullopt;
        return *it;
    }

    // A braced colour: a name, "#rgb", "#rrggbb", or six hex digits; or [model]{values}.
    std::optional<quint32> parseColour(const QString& of)
    {
        skipSpaces();
        QString model;
        std::vector<MathToken> modelTokens;
        if (readBracketTokens(modelTokens)) {
            for (const MathToken& t : modelTokens)
                if (t.type == T::Char) model += QString::fromUcs4(&t.c, 1);
        }
        if (failed()) return std::nullopt;
        std::vector<MathToken> tokens;
        if (!readTokens(tokens, of)) return std::nullopt;
        QString spec;
        for (const MathToken& t : tokens) {
            if (t.type == T::Char)
                spec += QString::fromUcs4(&t.c, 1);
            else if (t.type == T::Command && t.name == QLatin1String("#"))
                spec += QLatin1Char('#');
        }
        spec = spec.trimmed();
        QColor colour;
        if (model.isEmpty() || model == QLatin1String("HTML")) {
            static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
            if (hex.match(spec).hasMatch()) spec.prepend(QLatin1Char('#'));
            colour = QColor::fromString(spec);
        } else {
            const QStringList parts = spec.split(QLatin1Char(','));
            bool ok = true;
            std::vector<qreal> v;
            for (const QString& part : parts) {
                bool partOk = false;
                v.push_back(part.trimmed().toDouble(&partOk));
                ok &= partOk;
            }
            if (ok && model == QLatin1String("rgb") && v.size() == 3)
                colour = QColor::fromRgbF(float(v[0]), float(v[1]), float(v[2]));
            else if (ok && model == QLatin1String("RGB") && v.size() == 3)
                colour = QColor(int(v[0]), int(v[1]), int(v[2]));
            else if (ok && model == QLatin1String("gray") && v.size() == 1)
                colour = QColor::fromRgbF(float(v[0]), float(v[0]), float(v[0]));
        }
        if (!colour.isValid()) {
            fail(QStringLiteral("Unknown colour %1").arg(spec));
            return std::nullopt;
        }
        return quint32(colour.rgba()) | 0xFF000000u;
    }

    // One atom with its scripts, appended to items.
    void parseItem(std::vector<MathNode>& items)
    {
        const T type = cur().type;
        MathNode nucleus;
        if (type != T::Superscript && type != T::Subscript && type != T::Prime) {
            nucleus = parseAtom();
            if (failed()) return;
            if (nucleus.type == MathNode::Type::StyleSwitch) {
                items.push_back(std::move(nucleus));
                return;
            }
        }
        MathNode sup, sub;
        bool explicitSup = false, hasSub = false, limitsSet = false;
        MathNode::Limits limits = MathNode::Limits::Default;
        while (!failed()) {
            skipSpaces();
            const MathToken& t = cur();
            if (t.type == T::Command &&
                (t.name == QLatin1String("limits") || t.name == QLatin1String("nolimits"))) {
                if (nucleus.type != MathNode::Type::Operator && nucleus.atom != MathAtom::Op) {
                    fail(QStringLiteral("\\%1 must follow an operator").arg(t.name));
                    return;
                }
                limits =
                    t.name == QLatin1String("limits") ? MathNode::Limits::Limits : MathNode::Limits::NoLimits;
                limitsSet = true;
                next();
                continue;
            }
            if (t.type == T::Prime) {
                if (explicitSup) {
                    fail(QStringLiteral("Double superscript"));
                    return;
                }
                // Primes are drawn at full size after the nucleus (the glyphs sit high already);
                // after a subscript they go into the superscript.
                int count = 0;
                while (cur().type == T::Prime) {
                    ++count;
                    next();
                }
                static constexpr char32_t kPrimes[] = {0x2032, 0x2033, 0x2034};
                MathNode primes;
                primes.type = MathNode::Type::List;
                for (; count > 0; count -= 3)
                    primes.kids.push_back(symbol(kPrimes[std::min(count, 3) - 1], MathAtom::Ord));
                if (hasSub) {
                    sup = std::move(primes);
                } else {
                    MathNode group;
                    group.type = MathNode::Type::List;
                    group.kids.push_back(std::move(nucleus));
                    for (MathNode& p : primes.kids)
                        group.kids.push_back(std::move(p));
                    nucleus = std::move(group);
                }
                continue;
            }
            if (t.type == T::Superscript) {
                if (explicitSup) {
                    fail(QStringLiteral("Double superscript"));
                    return;
                }
                next();
                MathNode arg = parseArgument(QStringLiteral("^"));
                if (failed()) return;
                if (sup.type == MathNode::Type::List && hasSub) {
                    sup.kids.push_back(std::move(arg)); // x_1'^2: the primes come first
                } else {
                    sup = std::move(arg);
                }
                explicitSup = true;
                continue;
            }
            if (t.type == T::Subscript) {
                if (hasSub) {
                    fail(QStringLiteral("Double subscript"));
                    return;
                }
                next();
                sub = parseArgument(QStringLiteral("_"));
                if (failed()) return;
                hasSub = true;
                continue;
            }
            break;
        }
        if (limitsSet) nucleus.limits = limits;
        if (sup.type == MathNode::Type::Empty && sub.type == MathNode::Type::Empty) {
            items.push_back(std::move(nucleus));
            return;
        }
        MathNode scripts;
        scripts.type = MathNode::Type::Scripts;
        scripts.atom = nucleus.atom;
        // \mathop{...}: limits in display style, or as \limits and \nolimits say.
        if (nucleus.type != MathNode::Type::Operator && nucleus.atom == MathAtom::Op) {
            scripts.limits = limitsSet ? limits : MathNode::Limits::Default;
            scripts.limitsByDefault = true;
        }
        scripts.kids.push_back(std::move(nucleus));
        scripts.kids.push_back(std::move(sup));
        scripts.kids.push_back(std::move(sub));
        items.push_back(std::move(scripts));
    }

    MathNode parseGroup()
    {
        next(); // {
        Stop stop = Stop::End;
        MathNode list = parseList(false, &stop);
        if (failed()) return list;
        if (stop != Stop::Close) {
            if (stop == Stop::End)
                fail(QStringLiteral("Missing }"));
            else
                failOnStop(stop);
            return list;
        }
        next(); // }
        return list;
    }

    // A braced group or a single token (with a command's own arguments) as an argument.
    MathNode parseArgument(const QString& of)
    {
        skipSpaces();
        if (expandMacro(true)) {
            if (failed()) return {};
            return parseArgument(of);
        }
        const MathToken& t = cur();
        const bool missing =
            t.type == T::End || t.type == T::Close || t.type == T::Align || t.type == T::Superscript ||
            t.type == T::Subscript ||
            (t.type == T::Command && (t.name == QLatin1String("right") || t.name == QLatin1String("middle") ||
                                      t.name == QLatin1String("end") || t.name == QLatin1String("\\")));
        if (missing) {
            fail(of.size() == 1 ? QStringLiteral("Missing argument after %1").arg(of)
                                : QStringLiteral("Missing argument for \\%1").arg(of));
            return {};
        }
        if (t.type == T::Open) return parseGroup();
        DepthGuard guard(*this);
        if (!guard.ok) return {};
        return parseAtom();
    }

    MathNode symbol(char32_t code, MathAtom atom)
    {
        MathNode n;
        n.type = MathNode::Type::Symbol;
        n.code = code;
        n.atom = atom;
        return n;
    }

    MathNode parseAtom()
    {
        DepthGuard guard(*this);
        if (!guard.ok) return {};
        const MathToken t = cur();
        switch (t.type) {
        case T::Open:
            return parseGroup();
        case T::Close:
            fail(QStringLiteral("Unexpected }"));
            return {};
        case T::Align:
            fail(QStringLiteral("& outside an environment"));
            return {};
        case T::End:
            fail(QStringLiteral("The formula ends too early"));
            return {};
        case T::Superscript:
        case T::Subscript:
        case T::Prime:
            fail(QStringLiteral("A script has nothing to attach to"));
            return {};
        case T::Space:
            next();
            return parseAtom();
        case T::Tilde: {
            next();
            MathNode n;
            n.type = MathNode::Type::Space;
            n.amount = kTildeSpaceEm;
            n.muUnits = false;
            n.text = QStringLiteral("~");
            return n;
        }
        case T::Char: {
            next();
            const QChar::Category category = QChar::category(t.c);
            const bool alnum = QChar::isLetterOrNumber(t.c) && category != QChar::Number_Other;
            if (alnum) return symbol(mathAlphanumeric(t.c, _variant), MathAtom::Ord);
            const MathSymbolInfo info = mathCharacter(t.c);
            return symbol(info.code, info.atom);
        }
        case T::Command:
            if (expandMacro(false)) {
                if (failed()) return {};
                return parseAtom();
            }
            break;
        }
        return parseCommand(t);
    }

    MathNode parseCommand(const MathToken& t)
    {
        const QString& name = t.name;
        next();
        if (name == QLatin1String("frac") || name == QLatin1String("dfrac") ||
            name == QLatin1String("tfrac") || name == QLatin1String("cfrac") ||
            name == QLatin1String("binom") || name == QLatin1String("dbinom") ||
            name == QLatin1String("tbinom")) {
            MathNode n;
            n.type = MathNode::Type::Fraction;
            n.atom = MathAtom::Inner;
            n.kids.push_back(parseArgument(name));
            if (failed()) return {};
            n.kids.push_back(parseArgument(name));
            if (failed()) return {};
            if (name.endsWith(QLatin1String("binom"))) {
                n.rule = false;
                n.delimiters = {U'(', U')'};
            }
            if (name.startsWith(QLatin1Char('d')) || name == QLatin1String("cfrac")) {
                n.forceStyle = true;
                n.forcedLevel = MathStyleLevel::Display;
            } else if (name.startsWith(QLatin1Char('t'))) {
                n.forceStyle = true;
                n.forcedLevel = MathStyleLevel::Text;
            }
            return n;
        }
        if (name == QLatin1String("sqrt")) {
            MathNode n;
            n.type = MathNode::Type::Radical;
            MathNode degree;
            skipSpaces();
            if (cur().type == T::Char && cur().c == '[') {
                next();
                Stop stop = Stop::End;
                degree = parseList(true, &stop);
                if (failed()) return {};
                if (stop != Stop::Bracket) {
                    fail(QStringLiteral("Missing ] after \\sqrt["));
                    return {};
                }
                next();
            }
            n.kids.push_back(parseArgument(name));
            if (failed()) return {};
            n.kids.push_back(std::move(degree));
            return n;
        }
        if (name == QLatin1String("left")) return parseLeftRight();
        if (name == QLatin1String("begin")) return parseEnvironment();
        if (name == QLatin1String("limits") || name == QLatin1String("nolimits")) {
            fail(QStringLiteral("\\%1 must follow an operator").arg(name));
            return {};
        }
        if (name == QLatin1String("displaystyle") || name == QLatin1String("textstyle") ||
            name == QLatin1String("scriptstyle") || name == QLatin1String("scriptscriptstyle")) {
            MathNode n;
            n.type = MathNode::Type::StyleSwitch;
            n.level = name.startsWith(QLatin1String("display"))        ? MathStyleLevel::Display
                      : name.startsWith(QLatin1String("text"))         ? MathStyleLevel::Text
                      : name.startsWith(QLatin1String("scriptscript")) ? MathStyleLevel::ScriptScript
                                                                       : MathStyleLevel::Script;
            return n;
        }
        if (const int size = bigSize(name)) {
            MathNode n;
            n.type = MathNode::Type::BigDelimiter;
            n.bigSize = size;
            const QChar last = name.back();
            n.atom = last == QLatin1Char('l')   ? MathAtom::Open
                     : last == QLatin1Char('r') ? MathAtom::Close
                     : last == QLatin1Char('m') ? MathAtom::Rel
                                                : MathAtom::Ord;
            const auto d = parseDelimiter(name);
            if (failed()) return {};
            n.code = *d;
            return n;
        }
        if (const FontCommand* f = findByName(std::begin(kFontCommands), std::end(kFontCommands), name)) {
            const MathVariant saved = _variant;
            _variant = f->variant;
            MathNode arg = parseArgument(name);
            _variant = saved;
            if (failed()) return {};
            return asGroup(std::move(arg), MathAtom::Ord);
        }
        if (const ClassCommand* c = findByName(std::begin(kClassCommands), std::end(kClassCommands), name)) {
            MathNode arg = parseArgument(name);
            if (failed()) return {};
            return asGroup(std::move(arg), c->atom);
        }
        if (name == QLatin1String("text") || name == QLatin1String("textrm") ||
            name == QLatin1String("textnormal") || name == QLatin1String("mbox") ||
            name == QLatin1String("textup") || name == QLatin1String("textmd") ||
            name == QLatin1String("textsf") || name == QLatin1String("hbox"))
            return parseText(name, false, false);
        if (name == QLatin1String("texttt")) {
            MathNode words = parseText(name, false, false);
            for (MathNode& w : words.kids)
                w.textMono = true;
            return words;
        }
        if (name == QLatin1String("textbf")) return parseText(name, true, false);
        if (name == QLatin1String("textit") || name == QLatin1String("emph"))
            return parseText(name, false, true);
        if (name == QLatin1String("operatorname")) {
            bool star = false;
            if (cur().type == T::Char && cur().c == '*') {
                star = true;
                next();
            }
            MathNode words = parseText(name, false, false);
            if (failed()) return {};
            MathNode n;
            n.type = MathNode::Type::Operator;
            n.atom = MathAtom::Op;
            for (const MathNode& w : words.kids)
                n.text += w.text;
            n.limitsByDefault = star;
            return n;
        }
        if (const auto op = mathOperator(name)) {
            MathNode n;
            n.type = MathNode::Type::Operator;
            n.atom = MathAtom::Op;
            n.code = op->code;
            if (!op->code) n.text = QString::fromUtf8(op->name);
            n.limitsByDefault = op->limitsByDefault;
            return n;
        }
        if (const auto accent = mathAccent(name)) {
            MathNode n;
            n.type = MathNode::Type::Accent;
            n.text = name;
            n.code = accent->code;
            n.stretch = accent->stretch;
            n.under = accent->under;
            n.kids.push_back(parseArgument(name));
            if (failed()) return {};
            return n;
        }
        if (const SpaceEntry* s = findByName(std::begin(kSpaces), std::end(kSpaces), name)) {
            MathNode n;
            n.type = MathNode::Type::Space;
            n.amount = s->amount;
            n.muUnits = s->mu;
            n.text = QLatin1Char('\\') + name;
            return n;
        }
        if (name == QLatin1String("overset") || name == QLatin1String("underset") ||
            name == QLatin1String("stackrel")) {
            MathNode over = parseArgument(name);
            if (failed()) return {};
            MathNode base = parseArgument(name);
            if (failed()) return {};
            MathNode n;
            n.type = MathNode::Type::Scripts;
            n.limits = MathNode::Limits::Limits;
            n.atom = name == QLatin1String("stackrel") ? MathAtom::Rel : classOf(base);
            const bool under = name == QLatin1String("underset");
            n.kids.push_back(std::move(base));
            n.kids.push_back(under ? MathNode() : std::move(over));
            n.kids.push_back(under ? std::move(over) : MathNode());
            return n;
        }
        if (name == QLatin1String("not")) {
            skipSpaces();
            const MathToken& target = cur();
            std::optional<char32_t> negated;
            if (target.type == T::Char)
                negated = mathNegated(mathCharacter(target.c).code);
            else if (target.type == T::Command)
                if (const auto s = mathSymbol(target.name)) negated = mathNegated(s->code);
            if (!negated) {
                fail(QStringLiteral("\\not cannot negate what follows it"));
                return {};
            }
            next();
            return symbol(*negated, MathAtom::Rel);
        }
        if (name == QLatin1String("bmod")) {
            MathNode word;
            word.type = MathNode::Type::Text;
            word.text = QStringLiteral("mod");
            MathNode n;
            n.type = MathNode::Type::List;
            n.atom = MathAtom::Bin;
            n.kids.push_back(std::move(word));
            return n;
        }
        if (name == QLatin1String("pmod")) {
            MathNode arg = parseArgument(name);
            if (failed()) return {};
            MathNode n;
            n.type = MathNode::Type::List;
            MathNode gap;
            gap.type = MathNode::Type::Space;
            gap.amount = kPmodSpaceMu;
            gap.text = QStringLiteral("\\pmod");
            n.kids.push_back(gap);
            n.kids.push_back(symbol('(', MathAtom::Open));
            MathNode word;
            word.type = MathNode::Type::Text;
            word.text = QStringLiteral("mod");
            n.kids.push_back(std::move(word));
            gap.amount = kPmodInnerSpaceMu;
            gap.text = QStringLiteral("\\mkern");
            n.kids.push_back(gap);
            n.kids.push_back(std::move(arg));
            n.kids.push_back(symbol(')', MathAtom::Close));
            return n;
        }
        if (MathNode n; parseExtension(name, n)) {
            if (failed()) return {};
            return n;
        }
        if (const auto s = mathSymbol(name)) {
            const char32_t code = isGreek(s->code) ? mathAlphanumeric(s->code, _variant) : s->code;
            return symbol(code, s->atom);
        }
        fail(QStringLiteral("Unknown command \\%1").arg(name));
        return {};
    }

    static MathNode listOf(std::vector<MathNode> kids)
    {
        MathNode n;
        n.type = MathNode::Type::List;
        n.kids = std::move(kids);
        return n;
    }

    MathNode textRun(const QString& text)
    {
        MathNode n;
        n.type = MathNode::Type::Text;
        n.text = text;
        return n;
    }

    // The braced argument's characters, unparsed ("#ff0000", "0.5em", a link).
    QString rawArgument(const QString& of)
    {
        std::vector<MathToken> tokens;
        if (!readTokens(tokens, of)) return {};
        QString out;
        for (const MathToken& t : tokens) {
            switch (t.type) {
            case T::Char:
                out += QString::fromUcs4(&t.c, 1);
                break;
            case T::Command:
                out += QLatin1Char('\\') + t.name;
                break;
            case T::Space:
                out += QLatin1Char(' ');
                break;
            case T::Superscript:
                out += QLatin1Char('^');
                break;
            case T::Subscript:
                out += QLatin1Char('_');
                break;
            case T::Tilde:
                out += QLatin1Char('~');
                break;
            case T::Prime:
                out += QLatin1Char('\'');
                break;
            case T::Align:
                out += QLatin1Char('&');
                break;
            case T::Open:
                out += QLatin1Char('{');
                break;
            case T::Close:
                out += QLatin1Char('}');
                break;
            case T::End:
                break;
            }
        }
        return out;
    }

    struct XArrowEntry
    {
        const char* name;
        char32_t code;
    };

    // Commands beyond the symbols and the basic constructions: colour, frames and strikes,
    // extensible arrows, stacks, phantoms and laps, sizes and rules, links and classes (drawn
    // as their content), \mathchoice, \char, \verb, \tag. False when the name is none of them.
    bool parseExtension(const QString& name, MathNode& n)
    {
        if (name == QLatin1String("textcolor")) {
            const std::optional<quint32> colour = parseColour(name);
            if (!colour) return true;
            n.type = MathNode::Type::Color;
            n.colour = *colour;
            n.kids.push_back(parseArgument(name));
            return true;
        }
        if (name == QLatin1String("boxed") || name == QLatin1String("cancel") ||
            name == QLatin1String("bcancel") || name == QLatin1String("xcancel") ||
            name == QLatin1String("sout") || name == QLatin1String("phase") ||
            name == QLatin1String("angl")) {
            n.type = MathNode::Type::Enclose;
            n.text = name;
            MathNode body = parseArgument(name);
            if (name == QLatin1String("boxed")) {
                // \boxed sets its content in display style.
                MathNode style;
                style.type = MathNode::Type::StyleSwitch;
                style.level = MathStyleLevel::Display;
                body = listOf({std::move(style), std::move(body)});
            }
            n.kids.push_back(std::move(body));
            return true;
        }
        if (name == QLatin1String("fbox") || name == QLatin1String("colorbox") ||
            name == QLatin1String("fcolorbox")) {
            n.type = MathNode::Type::Enclose;
            n.text = name;
            if (name == QLatin1String("fcolorbox")) {
                const std::optional<quint32> frame = parseColour(name);
                if (!frame) return true;
                n.colour = *frame;
            }
            if (name != QLatin1String("fbox")) {
                const std::optional<quint32> back = parseColour(name);
                if (!back) return true;
                n.backColour = *back;
            }
            n.kids.push_back(parseText(name, false, false));
            return true;
        }
        static constexpr XArrowEntry kXArrows[] = {
            {"xleftarrow", 0x2190},        {"xrightarrow", 0x2192},        {"xLeftarrow", 0x21D0},
            {"xRightarrow", 0x21D2},       {"xleftrightarrow", 0x2194},    {"xLeftrightarrow", 0x21D4},
            {"xhookleftarrow", 0x21A9},    {"xhookrightarrow", 0x21AA},    {"xmapsto", 0x21A6},
            {"xrightharpoondown", 0x21C1}, {"xrightharpoonup", 0x21C0},    {"xleftharpoondown", 0x21BD},
            {"xleftharpoonup", 0x21BC},    {"xrightleftharpoons", 0x21CC}, {"xleftrightharpoons", 0x21CB},
            {"xlongequal", '='},           {"xtwoheadrightarrow", 0x21A0}, {"xtwoheadleftarrow", 0x219E},
            {"xtofrom", 0x21C4},           {"xrightleftarrows", 0x21C4},   {"xrightequilibrium", 0x21CC},
            {"xleftequilibrium", 0x21CB},
        };
        for (const XArrowEntry& e : kXArrows) {
            if (name != QLatin1String(e.name)) continue;
            n.type = MathNode::Type::XArrow;
            n.atom = MathAtom::Rel;
            n.code = e.code;
            n.text = name;
            MathNode below;
            skipSpaces();
            if (cur().type == T::Char && cur().c == '[') {
                next();
                Stop stop = Stop::End;
                below = parseList(true, &stop);
                if (failed()) return true;
                if (stop != Stop::Bracket) {
                    fail(QStringLiteral("Missing ] after \\%1[").arg(name));
                    return true;
                }
                next();
            }
            MathNode above = parseArgument(name);
            if (above.type == MathNode::Type::List && above.kids.empty()) above = MathNode();
            if (below.type == MathNode::Type::List && below.kids.empty()) below = MathNode();
            n.kids.push_back(std::move(above));
            n.kids.push_back(std::move(below));
            return true;
        }
        if (name == QLatin1String("substack")) {
            skipSpaces();
            if (cur().type != T::Open) {
                fail(QStringLiteral("Missing argument for \\substack"));
                return true;
            }
            next();
            n = parseRows(QStringLiteral("substack"), Stop::Close);
            return true;
        }
        if (name == QLatin1String("genfrac")) {
            std::optional<char32_t> delims[2];
            for (auto& d : delims) {
                const QString raw = rawArgument(name).trimmed();
                if (failed()) return true;
                if (raw.isEmpty()) {
                    d = 0;
                } else if (raw.startsWith(QLatin1Char('\\'))) {
                    d = mathDelimiterCommand(QStringView(raw).mid(1));
                } else if (raw.size() == 1) {
                    d = mathDelimiterChar(raw.at(0).unicode());
                }
                if (!d) {
                    fail(QStringLiteral("Bad delimiter for \\genfrac"));
                    return true;
                }
            }
            const QString thickness = rawArgument(name).trimmed();
            const QString style = rawArgument(name).trimmed();
            if (failed()) return true;
            n.type = MathNode::Type::Fraction;
            n.atom = MathAtom::Inner;
            if (!thickness.isEmpty()) {
                const auto [value, unit] = splitDimension(thickness);
                const std::optional<qreal> perUnit = emPerUnit(unit);
                if (!perUnit) {
                    fail(QStringLiteral("Bad size for \\genfrac"));
                    return true;
                }
                n.ruleThickness = value * *perUnit;
                n.rule = n.ruleThickness > 0;
            }
            if (!style.isEmpty()) {
                const int level = style.toInt();
                if (level < 0 || level > 3 || style.size() != 1) {
                    fail(QStringLiteral("Bad style for \\genfrac"));
                    return true;
                }
                n.forceStyle = true;
                n.forcedLevel = MathStyleLevel(level);
            }
            if (*delims[0] || *delims[1]) n.delimiters = {*delims[0], *delims[1]};
            n.kids.push_back(parseArgument(name));
            if (failed()) return true;
            n.kids.push_back(parseArgument(name));
            return true;
        }
        static const QSet<QString>
            adjusts =
                {
                    QStringLiteral("phantom"),  QStringLiteral("hphantom"), QStringLiteral("vphantom"),
                                                                                           QStringLiteral("smash"),    QStringLiteral("llap"),     QStringLiteral("rlap"),
                                                                                                                                                              QStringLiteral("clap"),     QStringLiteral("mathllap"), QStringLiteral("mathrlap"),
                                                                                                                                                                                                                                     QStringLiteral("mathclap"), QStringLiteral("vcenter"),  QStringLiteral("pmb"),
                                                                                                                                                                                                                                                                 };
        if (adjusts.contains(name)) {
            n.type = MathNode::Type::Adjust;
            n.text = name.startsWith(QLatin1String("math")) ? name.mid(4) : name;
            if (name == QLatin1String("smash")) {
                // \smash[t] or [b] smashes only the top or the bottom.
                std::vector<MathToken> which;
                if (readBracketTokens(which)) {
                    for (const MathToken& t : which)
                        if (t.type == T::Char) n.text += QString::fromUcs4(&t.c, 1);
                }
                if (failed()) return true;
            }
            if (name == QLatin1String("llap") || name == QLatin1String("rlap") ||
                name == QLatin1String("clap"))
                n.kids.push_back(parseText(name, false, false));
            else
                n.kids.push_back(parseArgument(name));
            return true;
        }
        if (name == QLatin1String("raisebox")) {
            const std::optional<qreal> by = parseDimension(name);
            if (!by) return true;
            n.type = MathNode::Type::Adjust;
            n.text = QStringLiteral("raise");
            n.amount = *by;
            n.kids.push_back(parseText(name, false, false));
            return true;
        }
        if (name == QLatin1String("rule")) {
            std::vector<MathToken> raise;
            qreal shift = 0;
            if (readBracketTokens(raise)) {
                QString raw;
                for (const MathToken& t : raise)
                    if (t.type == T::Char) raw += QString::fromUcs4(&t.c, 1);
                const auto [value, unit] = splitDimension(raw);
                const std::optional<qreal> perUnit = emPerUnit(unit);
                if (!perUnit) {
                    fail(QStringLiteral("Bad size for \\rule"));
                    return true;
                }
                shift = value * *perUnit;
            }
            if (failed()) return true;
            const std::optional<qreal> width = parseDimension(name);
            if (!width) return true;
            const std::optional<qreal> height = parseDimension(name);
            if (!height) return true;
            n.type = MathNode::Type::Rule;
            n.amount = *width;
            n.height = *height;
            n.depth = shift;
            return true;
        }
        if (name == QLatin1String("kern") || name == QLatin1String("mkern") ||
            name == QLatin1String("hskip") || name == QLatin1String("mskip") ||
            name == QLatin1String("hspace") || name == QLatin1String("mspace")) {
            if (name == QLatin1String("hspace") && cur().type == T::Char && cur().c == '*') next();
            const std::optional<qreal> amount = parseDimension(name);
            if (!amount) return true;
            n.type = MathNode::Type::Space;
            n.amount = *amount;
            n.muUnits = false;
            n.text = QLatin1Char('\\') + name;
            return true;
        }
        if (name == QLatin1String("mathchoice")) {
            n.type = MathNode::Type::Choice;
            for (int i = 0; i < 4 && !failed(); ++i)
                n.kids.push_back(parseArgument(name));
            return true;
        }
        if (name == QLatin1String("char")) {
            // \char65, \char"41, \char'101, \char`A
            skipSpaces();
            int base = 10;
            if (cur().type == T::Char && cur().c == '"') {
                base = 16;
                next();
            } else if (cur().type == T::Prime) {
                base = 8;
                next();
            }
            QString digits;
            while (cur().type == T::Char && digits.size() < 8 && QChar::isLetterOrNumber(cur().c)) {
                digits += QChar(char16_t(cur().c));
                next();
            }
            bool ok = false;
            const uint code = digits.toUInt(&ok, base);
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
                fail(QStringLiteral("Bad character number after \\char"));
                return true;
            }
            n = symbol(char32_t(code), mathCharacter(char32_t(code)).atom);
            return true;
        }
        if (name == QLatin1String("verb")) {
            // The argument is raw source between two equal characters after \verb (or \verb*).
            const int at = _t[_pos - 1].offset + 5;
            int i = at;
            const int size = int(_source.size());
            if (i < size && _source[i] == '*') ++i;
            if (i >= size || _source[i] == ' ') {
                fail(QStringLiteral("\\verb needs a delimiter"));
                return true;
            }
            const char32_t delimiter = _source[i];
            const size_t end = _source.find(delimiter, i + 1);
            if (end == std::u32string::npos) {
                fail(QStringLiteral("\\verb is not closed"));
                return true;
            }
            while (cur().type != T::End && cur().offset <= int(end))
                next();
            n = listOf({textRun(QString::fromStdU32String(_source.substr(i + 1, end - i - 1)))});
            n.kids.front().textMono = true;
            return true;
        }
        if (name == QLatin1String("tag")) {
            bool star = false;
            if (cur().type == T::Char && cur().c == '*') {
                star = true;
                next();
            }
            MathNode label = parseText(name, false, false);
            if (failed()) return true;
            MathNode gap;
            gap.type = MathNode::Type::Space;
            gap.amount = 2;
            gap.muUnits = false;
            gap.text = QStringLiteral("\\tag");
            std::vector<MathNode> kids{std::move(gap)};
            if (!star) kids.push_back(textRun(QStringLiteral("(")));
            for (MathNode& k : label.kids)
                kids.push_back(std::move(k));
            if (!star) kids.push_back(textRun(QStringLiteral(")")));
            n = listOf(std::move(kids));
            return true;
        }
        if (name == QLatin1String("href") || name == QLatin1String("htmlClass") ||
            name == QLatin1String("htmlId") || name == QLatin1String("htmlStyle") ||
            name == QLatin1String("htmlData")) {
            // Links are not followed from a formula; classes and styles have no meaning here.
            rawArgument(name);
            if (failed()) return true;
            n = parseArgument(name);
            return true;
        }
        if (name == QLatin1String("url")) {
            const QString link = rawArgument(name);
            if (failed()) return true;
            n = listOf({textRun(link)});
            n.kids.front().textMono = true;
            return true;
        }
        if (name == QLatin1String("TextOrMath")) {
            rawArgument(name);
            if (failed()) return true;
            n = parseArgument(name);
            return true;
        }
        if (name == QLatin1String("message") || name == QLatin1String("errmessage")) {
            rawArgument(name);
            n = listOf({});
            return true;
        }
        if (name == QLatin1String("noexpand") || name == QLatin1String("expandafter") ||
            name == QLatin1String("show")) {
            n = listOf({});
            if (name == QLatin1String("show") && cur().type != T::End) next();
            return true;
        }
        if (name == QLatin1String("operatornamewithlimits")) {
            MathNode words = parseText(name, false, false);
            if (failed()) return true;
            n.type = MathNode::Type::Operator;
            n.atom = MathAtom::Op;
            for (const MathNode& w : words.kids)
                n.text += w.text;
            n.limitsByDefault = true;
            return true;
        }
        return false;
    }

    // "0.5em" as 0.5 and "em".
    static std::pair<qreal, QString> splitDimension(const QString& raw)
    {
        static const QRegularExpression re(
            QStringLiteral("^\\s*([-+]?[0-9]*[.,]?[0-9]*)\\s*([a-zA-Z]{2})\\s*$"));
        const QRegularExpressionMatch m = re.match(raw);
        if (!m.hasMatch()) return {0, {}};
        QString number = m.captured(1).replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const qreal value = number.toDouble(&ok);
        return {ok ? value : 0, ok ? m.captured(2) : QString()};
    }

    static MathAtom classOf(const MathNode& n)
    {
        if (n.type == MathNode::Type::List && n.kids.size() == 1) return classOf(n.kids.front());
        if (n.type == MathNode::Type::List) return n.atom;
        return n.atom;
    }

    static MathNode asGroup(MathNode arg, MathAtom atom)
    {
        if (arg.type == MathNode::Type::List) {
            arg.atom = atom;
            return arg;
        }
        MathNode n;
        n.type = MathNode::Type::List;
        n.atom = atom;
        n.kids.push_back(std::move(arg));
        return n;
    }

    static int bigSize(const QString& name)
    {
        static const QHash<QString, int> sizes = [] {
            QHash<QString, int> h;
            const char* bases[] = {"big", "Big", "bigg", "Bigg"};
            for (int i = 0; i < 4; ++i) {
                const QString base = QString::fromLatin1(bases[i]);
                h.insert(base, i + 1);
                for (const char* suffix : {"l", "r", "m"})
                    h.insert(base + QLatin1String(suffix), i + 1);
            }
            return h;
        }();
        return sizes.value(name, 0);
    }

    std::optional<char32_t> parseDelimiter(const QString& after)
    {
        skipSpaces();
        const MathToken& t = cur();
        std::optional<char32_t> d;
        if (t.type == T::Char)
            d = mathDelimiterChar(t.c);
        else if (t.type == T::Command)
            d = mathDelimiterCommand(t.name);
        if (!d) {
            fail(t.type == T::End ? QStringLiteral("Missing delimiter after \\%1").arg(after)
                                  : QStringLiteral("Bad delimiter after \\%1").arg(after));
            return std::nullopt;
        }
        next();
        return d;
    }

    MathNode parseLeftRight()
    {
        DepthGuard guard(*this);
        if (!guard.ok) return {};
        MathNode n;
        n.type = MathNode::Type::Delimited;
        n.atom = MathAtom::Inner;
        auto d = parseDelimiter(QStringLiteral("left"));
        if (failed()) return {};
        n.delimiters.push_back(*d);
        while (!failed()) {
            Stop stop = Stop::End;
            n.kids.push_back(parseList(false, &stop));
            if (failed()) return {};
            if (stop == Stop::Middle || stop == Stop::Right) {
                next();
                d = parseDelimiter(stop == Stop::Middle ? QStringLiteral("middle") : QStringLiteral("right"));
                if (failed()) return {};
                n.delimiters.push_back(*d);
                if (stop == Stop::Right) return n;
                continue;
            }
            if (stop == Stop::End)
                fail(QStringLiteral("Missing \\right"));
            else
                failOnStop(stop);
        }
        return {};
    }

    QString readName(const QString& after)
    {
        skipSpaces();
        if (cur().type != T::Open) {
            fail(QStringLiteral("Missing environment name after \\%1").arg(after));
            return {};
        }
        next();
        QString name;
        while (cur().type == T::Char) {
            name += QString::fromUcs4(&cur().c, 1);
            next();
        }
        if (cur().type != T::Close || name.isEmpty()) {
            fail(QStringLiteral("Bad environment name after \\%1").arg(after));
            return {};
        }
        next();
        return name;
    }

    // The column letters of an array ("c|cc", "l:r"), braced, at _pos.
    QString parseColumnSpec(const QString& env)
    {
        skipSpaces();
        if (cur().type != T::Open) {
            fail(QStringLiteral("Missing columns for %1").arg(env));
            return {};
        }
        next();
        QString spec;
        while (cur().type == T::Char || cur().type == T::Space) {
            if (cur().type == T::Char) {
                const char32_t c = cur().c;
                if (c != 'l' && c != 'c' && c != 'r' && c != '|' && c != ':') {
                    fail(QStringLiteral("Unknown column type %1 in %2").arg(QString::fromUcs4(&c, 1), env));
                    return {};
                }
                spec += QChar(char16_t(c));
            }
            next();
        }
        if (cur().type != T::Close) {
            fail(QStringLiteral("Bad columns for %1").arg(env));
            return {};
        }
        next();
        return spec;
    }

    MathNode parseEnvironment()
    {
        DepthGuard guard(*this);
        if (!guard.ok) return {};
        const QString env = readName(QStringLiteral("begin"));
        if (failed()) return {};
        static const QHash<QString, std::pair<char32_t, char32_t>> known = {
            {QStringLiteral("matrix"), {0, 0}},
             {QStringLiteral("matrix*"), {0, 0}},
              {QStringLiteral("smallmatrix"), {0, 0}},
               {QStringLiteral("pmatrix"), {'(', ')'}},
                {QStringLiteral("pmatrix*"), {'(', ')'}},
                 {QStringLiteral("bmatrix"), {'[', ']'}},
                  {QStringLiteral("bmatrix*"), {'[', ']'}},
                   {QStringLiteral("Bmatrix"), {'{', '}'}},
                    {QStringLiteral("Bmatrix*"), {'{', '}'}},
                     {QStringLiteral("vmatrix"), {'|', '|'}},
                      {QStringLiteral("vmatrix*"), {'|', '|'}},
                       {QStringLiteral("Vmatrix"), {0x2016, 0x2016}},
                        {QStringLiteral("Vmatrix*"), {0x2016, 0x2016}},
                         {QStringLiteral("cases"), {'{', 0}},
                          {QStringLiteral("dcases"), {'{', 0}},
                           {QStringLiteral("rcases"), {0, '}'}},
                            {QStringLiteral("drcases"), {0, '}'}},
                             {QStringLiteral("aligned"), {0, 0}},
                              {QStringLiteral("align"), {0, 0}},
                               {QStringLiteral("align*"), {0, 0}},
                                {QStringLiteral("alignat"), {0, 0}},
                                 {QStringLiteral("alignat*"), {0, 0}},
                                  {QStringLiteral("alignedat"), {0, 0}},
                                   {QStringLiteral("split"), {0, 0}},
                                    {QStringLiteral("gathered"), {0, 0}},
                                     {QStringLiteral("gather"), {0, 0}},
                                      {QStringLiteral("gather*"), {0, 0}},
                                       {QStringLiteral("equation"), {0, 0}},
                                        {QStringLiteral("equation*"), {0, 0}},
                                         {QStringLiteral("array"), {0, 0}},
                                          {QStringLiteral("darray"), {0, 0}},
                                           {QStringLiteral("subarray"), {0, 0}},
                                          };
        const auto it = known.constFind(env);
        if (it == known.cend()) {
            fail(QStringLiteral("Unknown environment %1").arg(env));
            return {};
        }
        QString spec;
        if (env == QLatin1String("array") || env == QLatin1String("darray") ||
            env == QLatin1String("subarray")) {
            spec = parseColumnSpec(env);
            if (failed()) return {};
        } else if (env.endsWith(QLatin1Char('*')) && env.contains(QLatin1String("matrix"))) {
            // matrix* and its kin: an optional column alignment for every column.
            std::vector<MathToken> align;
            if (readBracketTokens(align)) {
                for (const MathToken& t : align)
                    if (t.type == T::Char && (t.c == 'l' || t.c == 'c' || t.c == 'r'))
                        spec = QChar(char16_t(t.c));
                if (spec.isEmpty()) {
                    fail(QStringLiteral("Bad column alignment for %1").arg(env));
                    return {};
                }
            }
            if (failed()) return {};
        } else if (env.startsWith(QLatin1String("alignat")) || env == QLatin1String("alignedat")) {
            // The number of column pairs; the cells say how many there are anyway.
            rawArgument(env);
            if (failed()) return {};
        }
        MathNode m = parseRows(env, Stop::EndEnv);
        if (failed()) return {};
        next(); // \end
        const QString end = readName(QStringLiteral("end"));
        if (failed()) return {};
        if (end != env) {
            fail(QStringLiteral("\\begin{%1} ended by \\end{%2}").arg(env, end));
            return {};
        }
        m.delimiters = {it->first, it->second};
        m.columnSpec = spec;
        return m;
    }

    // The rules (\hline, \hdashline) at the start of a row.
    QString parseRowRules()
    {
        QString rules;
        while (!failed()) {
            skipSpaces();
            if (isCommand("hline"))
                rules += QLatin1Char('s');
            else if (isCommand("hdashline"))
                rules += QLatin1Char('d');
            else
                break;
            next();
        }
        return rules;
    }

    // Cells separated by & and rows by \\ (with an optional extra gap, \\[4pt]) up to the stop
    // (\end, or the closing brace of \substack), which is left unread for \end and read for }.
    MathNode parseRows(const QString& env, Stop until)
    {
        MathNode m;
        m.type = MathNode::Type::Matrix;
        m.text = env;
        std::vector<std::vector<MathNode>> rows(1);
        std::vector<QString> rowRules{parseRowRules()};
        std::vector<qreal> gaps{0};
        while (!failed()) {
            Stop stop = Stop::End;
            rows.back().push_back(parseList(false, &stop));
            if (failed()) return {};
            if (stop == Stop::Align) {
                next();
                continue;
            }
            if (stop == Stop::Row) {
                next();
                std::vector<MathToken> extra;
                // Only a bracket right after the \\ is its gap (TeX skips no space first).
                if (cur().type == T::Char && cur().c == '[' && readBracketTokens(extra)) {
                    QString raw;
                    for (const MathToken& t : extra)
                        if (t.type == T::Char) raw += QString::fromUcs4(&t.c, 1);
                    const auto [value, unit] = splitDimension(raw);
                    const std::optional<qreal> perUnit = emPerUnit(unit);
                    if (!perUnit) {
                        fail(QStringLiteral("Bad size after \\\\"));
                        return {};
                    }
                    gaps.back() = value * *perUnit;
                }
                if (failed()) return {};
                rows.emplace_back();
                rowRules.push_back(parseRowRules());
                gaps.push_back(0);
                continue;
            }
            if (stop == until) {
                if (until == Stop::Close) next();
                break;
            }
            if (stop == Stop::End)
                fail(until == Stop::Close ? QStringLiteral("Missing } after \\substack")
                                          : QStringLiteral("Missing \\end{%1}").arg(env));
            else
                failOnStop(stop);
            return {};
        }
        // A final \\ before \end opens no row; its rules go below the last row.
        if (rows.size() > 1 && rows.back().size() == 1 && rows.back().front().kids.empty()) {
            rows.pop_back();
            gaps.pop_back();
        } else {
            rowRules.emplace_back();
        }
        size_t columns = 0;
        for (const auto& row : rows)
            columns = std::max(columns, row.size());
        m.rows = int(rows.size());
        m.columns = int(columns);
        m.rowRules = std::move(rowRules);
        m.rowGaps = std::move(gaps);
        for (auto& row : rows) {
            for (size_t c = 0; c < columns; ++c) {
                if (c < row.size()) {
                    m.kids.push_back(std::move(row[c]));
                } else {
                    MathNode empty;
                    empty.type = MathNode::Type::List;
                    m.kids.push_back(std::move(empty));
                }
            }
        }
        return m;
    }

    // Math inside text ("$x^2$", "\\(x^2\\)") up to its end, appended to the runs.
    bool parseMathInText(MathNode& runs, char32_t end)
    {
        const MathVariant saved = _variant;
        _variant = MathVariant::Normal;
        Stop stop = Stop::End;
        MathNode math = parseList(end, &stop);
        _variant = saved;
        if (failed()) return false;
        if (stop != Stop::Bracket) {
            fail(end == '$' ? QStringLiteral("Missing $ after math in text")
                            : QStringLiteral("Missing \\) after math in text"));
            return false;
        }
        next();
        runs.kids.push_back(std::move(math));
        return true;
    }

    static char16_t textAccent(const QString& name)
    {
        static const QHash<QString, char16_t> marks = {
            {QStringLiteral("'"), 0x301}, {QStringLiteral("`"), 0x300},
                                           {QStringLiteral("^"), 0x302},
                                            {QStringLiteral("~"), 0x303},
                                             {QStringLiteral("="), 0x304},
                                              {QStringLiteral("u"), 0x306},
                                               {QStringLiteral("."), 0x307},
                                                {QStringLiteral("\""), 0x308},
                                                 {QStringLiteral("c"), 0x327},
                                                  {QStringLiteral("r"), 0x30A},
                                                   {QStringLiteral("H"), 0x30B},
                                                    {QStringLiteral("v"), 0x30C},
                                                     {QStringLiteral("textcircled"), 0x20DD},
                                                    };
        return marks.value(name, 0);
    }

    // The braced argument of a text command, as a List of Text runs (nested \textbf and
    // \textit change the run's weight and slant).
    MathNode parseText(const QString& command, bool bold, bool italic)
    {
        DepthGuard guard(*this);
        if (!guard.ok) return {};
        MathNode list;
        list.type = MathNode::Type::List;
        skipSpaces();
        if (cur().type != T::Open) {
            // A single character argument.
            if (cur().type == T::Char) {
                MathNode n;
                n.type = MathNode::Type::Text;
                n.text = QString::fromUcs4(&cur().c, 1);
                n.textBold = bold;
                n.textItalic = italic;
                list.kids.push_back(std::move(n));
                next();
                return list;
            }
            fail(QStringLiteral("Missing argument for \\%1").arg(command));
            return {};
        }
        next();
        MathNode run;
        run.type = MathNode::Type::Text;
        run.textBold = bold;
        run.textItalic = italic;
        auto flush = [&] {
            if (!run.text.isEmpty()) list.kids.push_back(run);
            run.text.clear();
        };
        int braces = 0;
        while (!failed()) {
            const MathToken& t = cur();
            switch (t.type) {
            case T::End:
                fail(QStringLiteral("Missing } after \\%1").arg(command));
                return {};
            case T::Close:
                next();
                if (braces == 0) {
                    flush();
                    return list;
                }
                --braces;
                continue;
            case T::Open:
                ++braces;
                next();
                continue;
            case T::Space:
                run.text += QLatin1Char(' ');
                break;
            case T::Tilde:
                run.text += QChar(0xA0);
                break;
            case T::Prime:
                run.text += QChar(0x2019);
                break;
            case T::Char:
                if (t.c == '$') {
                    flush();
                    next();
                    if (!parseMathInText(list, U'$')) return {};
                    continue;
                }
                run.text += QString::fromUcs4(&t.c, 1);
                break;
            case T::Superscript:
                run.text += QLatin1Char('^');
                break;
            case T::Subscript:
                run.text += QLatin1Char('_');
                break;
            case T::Align:
                fail(QStringLiteral("& outside an environment"));
                return {};
            case T::Command: {
                const QString& name = t.name;
                if (name == QLatin1String("(")) {
                    flush();
                    next();
                    if (!parseMathInText(list, U')')) return {};
                    continue;
                }
                static const QHash<QString, QString> escapes = {
                    {QStringLiteral("%"), QStringLiteral("%")},
                     {QStringLiteral("$"), QStringLiteral("$")},
                      {QStringLiteral("#"), QStringLiteral("#")},
                       {QStringLiteral("&"), QStringLiteral("&")},
                        {QStringLiteral("_"), QStringLiteral("_")},
                         {QStringLiteral("{"), QStringLiteral("{")},
                          {QStringLiteral("}"), QStringLiteral("}")},
                           {QStringLiteral(" "), QStringLiteral(" ")},
                            {QStringLiteral(","), QStringLiteral("\u2009")},
                             {QStringLiteral(";"), QStringLiteral("\u2005")},
                              {QStringLiteral(":"), QStringLiteral("\u2005")},
                               {QStringLiteral("quad"), QStringLiteral("\u2003")},
                                {QStringLiteral("qquad"), QStringLiteral("\u2003\u2003")},
                                 {QStringLiteral("textbackslash"), QStringLiteral("\\")},
                                  {QStringLiteral("ldots"), QStringLiteral("\u2026")},
                                   {QStringLiteral("dots"), QStringLiteral("\u2026")},
                                    {QStringLiteral("degree"), QStringLiteral("\u00B0")},
                                     {QStringLiteral("textdegree"), QStringLiteral("\u00B0")},
                                      {QStringLiteral("textcopyright"), QStringLiteral("\u00A9")},
                                       {QStringLiteral("textregistered"), QStringLiteral("\u00AE")},
                                        {QStringLiteral("aa"), QStringLiteral("\u00E5")},
                                         {QStringLiteral("AA"), QStringLiteral("\u00C5")},
                                          {QStringLiteral("ss"), QStringLiteral("\u00DF")},
                                           {QStringLiteral("ae"), QStringLiteral("\u00E6")},
                                            {QStringLiteral("AE"), QStringLiteral("\u00C6")},
                                             {QStringLiteral("oe"), QStringLiteral("\u0153")},
                                              {QStringLiteral("OE"), QStringLiteral("\u0152")},
                                               {QStringLiteral("o"), QStringLiteral("\u00F8")},
                                                {QStringLiteral("O"), QStringLiteral("\u00D8")},
                                                 {QStringLiteral("i"), QStringLiteral("\u0131")},
                                                  {QStringLiteral("j"), QStringLiteral("\u0237")},
                                                   {QStringLiteral("S"), QStringLiteral("\u00A7")},
                                                    {QStringLiteral("P"), QStringLiteral("\u00B6")},
                                                     {QStringLiteral("dag"), QStringLiteral("\u2020")},
                                                      {QStringLiteral("ddag"), QStringLiteral("\u2021")},
                                                       {QStringLiteral("pounds"), QStringLiteral("\u00A3")},
                                                        {QStringLiteral("textendash"),
                                                                        QStringLiteral("\u2013")},
                                                         {QStringLiteral("textemdash"),
                                                                         QStringLiteral("\u2014")},
                                                          {QStringLiteral("textbullet"),
                                                                          QStringLiteral("\u2022")},
                                                           {QStringLiteral("textasciitilde"),
                                                                           QStringLiteral("~")},
                                                            {QStringLiteral("textbar"), QStringLiteral("|")},
                                                             {QStringLiteral("textless"),
                                                                             QStringLiteral("<")},
                                                              {QStringLiteral("textgreater"),
                                                                              QStringLiteral(">")},
                                                               {QStringLiteral("textunderscore"),
                                                                               QStringLiteral("_")},
                                                                {QStringLiteral("textdollar"),
                                                                                QStringLiteral("$")},
                                                                 {QStringLiteral("textellipsis"),
                                                                                 QStringLiteral("\u2026")},
                                                                  {QStringLiteral("relax"), QString()},
                                                                 };
                const auto e = escapes.constFind(name);
                if (e != escapes.cend()) {
                    run.text += *e;
                    break;
                }
                if (name == QLatin1String("textbf") || name == QLatin1String("textit") ||
                    name == QLatin1String("emph") || name == QLatin1String("textrm") ||
                    name == QLatin1String("text") || name == QLatin1String("textnormal")) {
                    flush();
                    next();
                    const bool b = name == QLatin1String("textbf")
                                       ? true
                                       : (name == QLatin1String("textrm") ? false : bold);
                    const bool i =
                        name == QLatin1String("textit") || name == QLatin1String("emph") ? true : italic;
                    MathNode inner = parseText(name, b, i);
                    if (failed()) return {};
                    for (MathNode& k : inner.kids)
                        list.kids.push_back(std::move(k));
                    continue;
                }
                if (const char16_t mark = textAccent(name)) {
                    // An accent over the next character (or the braced one), composed.
                    next();
                    QString base;
                    if (cur().type == T::Open) {
                        next();
                        while (cur().type == T::Char) {
                            base += QString::fromUcs4(&cur().c, 1);
                            next();
                        }
                        if (cur().type != T::Close) {
                            fail(QStringLiteral("Bad argument for \\%1").arg(name));
                            return {};
                        }
                    } else if (cur().type == T::Char) {
                        base = QString::fromUcs4(&cur().c, 1);
                    } else if (cur().type == T::Command &&
                               (cur().name == QLatin1String("i") || cur().name == QLatin1String("j"))) {
                        base = cur().name;
                    } else {
                        fail(QStringLiteral("Missing argument for \\%1").arg(name));
                        return {};
                    }
                    if (base.isEmpty()) base = QStringLiteral("\u00A0");
                    run.text += QString(base.left(1) + QChar(mark)).normalized(QString::NormalizationForm_C) +
                                base.mid(1);
                    break;
                }
                fail(QStringLiteral("Unknown command \\%1 in text").arg(name));
                return {};
            }
            }
            next();
        }
        return {};
    }
};

} // namespace

MathParseResult MathParser::parse(const QString& source)
{
    if (source.size() > kMaxSourceLength) return {{}, QStringLiteral("The formula is too long")};
    const MathTokenizer tokenizer(source);
    if (!tokenizer.ok()) return {{}, tokenizer.error()};
    return Parser(tokenizer.tokens(), source.toStdU32String()).run();
}

} // namespace qm::math
