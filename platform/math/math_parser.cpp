#include "platform/math/math_parser.h"

#include "platform/math/math_symbols.h"
#include "platform/math/math_tokenizer.h"

#include <QHash>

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
    {"mathrm", MathVariant::Roman},        {"mathbf", MathVariant::Bold},
    {"mathit", MathVariant::Italic},       {"mathsf", MathVariant::SansSerif},
    {"mathbb", MathVariant::DoubleStruck}, {"mathcal", MathVariant::Script},
    {"mathscr", MathVariant::Script},      {"boldsymbol", MathVariant::BoldItalic},
    {"bm", MathVariant::BoldItalic},       {"mathnormal", MathVariant::Normal},
    {"mathup", MathVariant::Roman},        {"mathtt", MathVariant::Roman},
};
constexpr FontCommand kFontSwitches[] = {
    {"rm", MathVariant::Roman},     {"bf", MathVariant::Bold},    {"it", MathVariant::Italic},
    {"sf", MathVariant::SansSerif}, {"cal", MathVariant::Script},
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

enum class Stop { End, Close, Right, Middle, Align, Row, EndEnv, Bracket };

class Parser
{
public:
    explicit Parser(const std::vector<MathToken>& tokens) : _t(tokens) {}

    MathParseResult run()
    {
        MathParseResult result;
        Stop stop = Stop::End;
        MathNode list = parseList(false, &stop);
        if (!failed() && stop != Stop::End) failOnStop(stop);
        if (failed()) {
            result.error = _error;
        } else {
            result.root = std::move(list);
        }
        return result;
    }

private:
    const std::vector<MathToken>& _t;
    size_t _pos = 0;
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
        MathNode list;
        list.type = MathNode::Type::List;
        DepthGuard guard(*this);
        if (!guard.ok) return list;
        const MathVariant savedVariant = _variant;
        while (!failed()) {
            skipSpaces();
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
            if (stopAtBracket && t.type == T::Char && t.c == ']') {
                *stop = Stop::Bracket;
                break;
            }
            if (t.type == T::Command) {
                if (t.name == QLatin1String("right")) {
                    *stop = Stop::Right;
                    break;
                }
                if (t.name == QLatin1String("middle")) {
                    *stop = Stop::Middle;
                    break;
                }
                if (t.name == QLatin1String("\\") || t.name == QLatin1String("cr")) {
                    *stop = Stop::Row;
                    break;
                }
                if (t.name == QLatin1String("end")) {
                    *stop = Stop::EndEnv;
                    break;
                }
                if (const FontCommand* f =
                        findByName(std::begin(kFontSwitches), std::end(kFontSwitches), t.name)) {
                    _variant = f->variant;
                    next();
                    continue;
                }
            }
            parseItem(list.kids);
        }
        _variant = savedVariant;
        return list;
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
                if (nucleus.type != MathNode::Type::Operator) {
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
            name == QLatin1String("textup") || name == QLatin1String("texttt") ||
            name == QLatin1String("textsf") || name == QLatin1String("hbox"))
            return parseText(name, false, false);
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
        if (const auto s = mathSymbol(name)) {
            const char32_t code = isGreek(s->code) ? mathAlphanumeric(s->code, _variant) : s->code;
            return symbol(code, s->atom);
        }
        fail(QStringLiteral("Unknown command \\%1").arg(name));
        return {};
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

    MathNode parseEnvironment()
    {
        DepthGuard guard(*this);
        if (!guard.ok) return {};
        const QString env = readName(QStringLiteral("begin"));
        if (failed()) return {};
        static const QHash<QString, std::pair<char32_t, char32_t>> known = {
            {QStringLiteral("matrix"), {0, 0}},
             {QStringLiteral("smallmatrix"), {0, 0}},
              {QStringLiteral("pmatrix"), {'(', ')'}},
               {QStringLiteral("bmatrix"), {'[', ']'}},
                {QStringLiteral("Bmatrix"), {'{', '}'}},
                 {QStringLiteral("vmatrix"), {'|', '|'}},
                  {QStringLiteral("Vmatrix"), {0x2016, 0x2016}},
                   {QStringLiteral("cases"), {'{', 0}},
                    {QStringLiteral("aligned"), {0, 0}},
                     {QStringLiteral("align"), {0, 0}},
                      {QStringLiteral("align*"), {0, 0}},
                       {QStringLiteral("split"), {0, 0}},
                        {QStringLiteral("gathered"), {0, 0}},
                         {QStringLiteral("array"), {0, 0}},
                        };
        const auto it = known.constFind(env);
        if (it == known.cend()) {
            fail(QStringLiteral("Unknown environment %1").arg(env));
            return {};
        }
        MathNode m;
        m.type = MathNode::Type::Matrix;
        m.text = env;
        m.delimiters = {it->first, it->second};
        if (env == QLatin1String("array")) {
            // The column letters: l, c, r (rules are not drawn).
            skipSpaces();
            if (cur().type != T::Open) {
                fail(QStringLiteral("Missing columns for array"));
                return {};
            }
            next();
            QString columnLetters;
            while (cur().type == T::Char || cur().type == T::Space) {
                if (cur().type == T::Char && (cur().c == 'l' || cur().c == 'c' || cur().c == 'r'))
                    columnLetters += QChar(char16_t(cur().c));
                next();
            }
            if (cur().type != T::Close) {
                fail(QStringLiteral("Bad columns for array"));
                return {};
            }
            next();
            m.text += QLatin1Char(':') + columnLetters;
        }
        std::vector<std::vector<MathNode>> rows(1);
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
                rows.emplace_back();
                continue;
            }
            if (stop == Stop::EndEnv) {
                next();
                const QString end = readName(QStringLiteral("end"));
                if (failed()) return {};
                if (end != env) {
                    fail(QStringLiteral("\\begin{%1} ended by \\end{%2}").arg(env, end));
                    return {};
                }
                break;
            }
            if (stop == Stop::End)
                fail(QStringLiteral("Missing \\end{%1}").arg(env));
            else
                failOnStop(stop);
            return {};
        }
        // A final \\ before \end opens no row.
        if (rows.size() > 1 && rows.back().size() == 1 && rows.back().front().kids.empty()) rows.pop_back();
        size_t columns = 0;
        for (const auto& row : rows)
            columns = std::max(columns, row.size());
        m.rows = int(rows.size());
        m.columns = int(columns);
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
    return Parser(tokenizer.tokens()).run();
}

} // namespace qm::math
