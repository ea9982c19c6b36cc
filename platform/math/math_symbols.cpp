#include "platform/math/math_symbols.h"

#include <QHash>
#include <QString>

namespace qm::math {

namespace {

using A = MathAtom;

struct SymbolEntry
{
    const char* name;
    char32_t code;
    MathAtom atom;
};

// Greek letters: lower case are drawn italic, upper case upright (see mathAlphanumeric).
constexpr SymbolEntry kSymbols[] = {
    {"alpha", 0x3B1, A::Ord},
    {"beta", 0x3B2, A::Ord},
    {"gamma", 0x3B3, A::Ord},
    {"delta", 0x3B4, A::Ord},
    {"epsilon", 0x3F5, A::Ord},
    {"varepsilon", 0x3B5, A::Ord},
    {"zeta", 0x3B6, A::Ord},
    {"eta", 0x3B7, A::Ord},
    {"theta", 0x3B8, A::Ord},
    {"vartheta", 0x3D1, A::Ord},
    {"iota", 0x3B9, A::Ord},
    {"kappa", 0x3BA, A::Ord},
    {"varkappa", 0x3F0, A::Ord},
    {"lambda", 0x3BB, A::Ord},
    {"mu", 0x3BC, A::Ord},
    {"nu", 0x3BD, A::Ord},
    {"xi", 0x3BE, A::Ord},
    {"omicron", 0x3BF, A::Ord},
    {"pi", 0x3C0, A::Ord},
    {"varpi", 0x3D6, A::Ord},
    {"rho", 0x3C1, A::Ord},
    {"varrho", 0x3F1, A::Ord},
    {"sigma", 0x3C3, A::Ord},
    {"varsigma", 0x3C2, A::Ord},
    {"tau", 0x3C4, A::Ord},
    {"upsilon", 0x3C5, A::Ord},
    {"phi", 0x3D5, A::Ord},
    {"varphi", 0x3C6, A::Ord},
    {"chi", 0x3C7, A::Ord},
    {"psi", 0x3C8, A::Ord},
    {"omega", 0x3C9, A::Ord},
    {"Gamma", 0x393, A::Ord},
    {"Delta", 0x394, A::Ord},
    {"Theta", 0x398, A::Ord},
    {"Lambda", 0x39B, A::Ord},
    {"Xi", 0x39E, A::Ord},
    {"Pi", 0x3A0, A::Ord},
    {"Sigma", 0x3A3, A::Ord},
    {"Upsilon", 0x3A5, A::Ord},
    {"Phi", 0x3A6, A::Ord},
    {"Psi", 0x3A8, A::Ord},
    {"Omega", 0x3A9, A::Ord},
    {"varGamma", 0x1D6E4, A::Ord},
    {"varDelta", 0x1D6E5, A::Ord},
    {"varTheta", 0x1D6E9, A::Ord},
    {"varLambda", 0x1D6EC, A::Ord},
    {"varXi", 0x1D6EF, A::Ord},
    {"varPi", 0x1D6F1, A::Ord},
    {"varSigma", 0x1D6F4, A::Ord},
    {"varUpsilon", 0x1D6F6, A::Ord},
    {"varPhi", 0x1D6F7, A::Ord},
    {"varPsi", 0x1D6F9, A::Ord},
    {"varOmega", 0x1D6FA, A::Ord},
    // Binary operators
    {"pm", 0xB1, A::Bin},
    {"mp", 0x2213, A::Bin},
    {"times", 0xD7, A::Bin},
    {"div", 0xF7, A::Bin},
    {"cdot", 0x22C5, A::Bin},
    {"ast", 0x2217, A::Bin},
    {"star", 0x22C6, A::Bin},
    {"circ", 0x2218, A::Bin},
    {"bullet", 0x2219, A::Bin},
    {"cap", 0x2229, A::Bin},
    {"cup", 0x222A, A::Bin},
    {"setminus", 0x2216, A::Bin},
    {"oplus", 0x2295, A::Bin},
    {"ominus", 0x2296, A::Bin},
    {"otimes", 0x2297, A::Bin},
    {"oslash", 0x2298, A::Bin},
    {"odot", 0x2299, A::Bin},
    {"wedge", 0x2227, A::Bin},
    {"land", 0x2227, A::Bin},
    {"vee", 0x2228, A::Bin},
    {"lor", 0x2228, A::Bin},
    {"uplus", 0x228E, A::Bin},
    {"sqcap", 0x2293, A::Bin},
    {"sqcup", 0x2294, A::Bin},
    {"diamond", 0x22C4, A::Bin},
    {"dagger", 0x2020, A::Bin},
    {"ddagger", 0x2021, A::Bin},
    {"triangleleft", 0x25C3, A::Bin},
    {"triangleright", 0x25B9, A::Bin},
    {"bigcirc", 0x25EF, A::Bin},
    // Relations
    {"le", 0x2264, A::Rel},
    {"leq", 0x2264, A::Rel},
    {"ge", 0x2265, A::Rel},
    {"geq", 0x2265, A::Rel},
    {"leqslant", 0x2A7D, A::Rel},
    {"geqslant", 0x2A7E, A::Rel},
    {"ne", 0x2260, A::Rel},
    {"neq", 0x2260, A::Rel},
    {"approx", 0x2248, A::Rel},
    {"equiv", 0x2261, A::Rel},
    {"propto", 0x221D, A::Rel},
    {"sim", 0x223C, A::Rel},
    {"simeq", 0x2243, A::Rel},
    {"cong", 0x2245, A::Rel},
    {"asymp", 0x224D, A::Rel},
    {"doteq", 0x2250, A::Rel},
    {"ll", 0x226A, A::Rel},
    {"gg", 0x226B, A::Rel},
    {"prec", 0x227A, A::Rel},
    {"succ", 0x227B, A::Rel},
    {"preceq", 0x2AAF, A::Rel},
    {"succeq", 0x2AB0, A::Rel},
    {"in", 0x2208, A::Rel},
    {"notin", 0x2209, A::Rel},
    {"ni", 0x220B, A::Rel},
    {"subset", 0x2282, A::Rel},
    {"supset", 0x2283, A::Rel},
    {"subseteq", 0x2286, A::Rel},
    {"supseteq", 0x2287, A::Rel},
    {"subsetneq", 0x228A, A::Rel},
    {"supsetneq", 0x228B, A::Rel},
    {"nsubseteq", 0x2288, A::Rel},
    {"sqsubseteq", 0x2291, A::Rel},
    {"sqsupseteq", 0x2292, A::Rel},
    {"perp", 0x27C2, A::Rel},
    {"parallel", 0x2225, A::Rel},
    {"nparallel", 0x2226, A::Rel},
    {"mid", 0x2223, A::Rel},
    {"nmid", 0x2224, A::Rel},
    {"vdash", 0x22A2, A::Rel},
    {"dashv", 0x22A3, A::Rel},
    {"models", 0x22A8, A::Rel},
    {"therefore", 0x2234, A::Rel},
    {"because", 0x2235, A::Rel},
    {"nleq", 0x2270, A::Rel},
    {"ngeq", 0x2271, A::Rel},
    {"lt", 0x3C, A::Rel},
    {"gt", 0x3E, A::Rel},
    {"coloneqq", 0x2254, A::Rel},
    {"triangleq", 0x225C, A::Rel},
    // Arrows
    {"to", 0x2192, A::Rel},
    {"rightarrow", 0x2192, A::Rel},
    {"leftarrow", 0x2190, A::Rel},
    {"gets", 0x2190, A::Rel},
    {"leftrightarrow", 0x2194, A::Rel},
    {"Rightarrow", 0x21D2, A::Rel},
    {"Leftarrow", 0x21D0, A::Rel},
    {"Leftrightarrow", 0x21D4, A::Rel},
    {"implies", 0x27F9, A::Rel},
    {"impliedby", 0x27F8, A::Rel},
    {"iff", 0x27FA, A::Rel},
    {"mapsto", 0x21A6, A::Rel},
    {"longmapsto", 0x27FC, A::Rel},
    {"longrightarrow", 0x27F6, A::Rel},
    {"longleftarrow", 0x27F5, A::Rel},
    {"longleftrightarrow", 0x27F7, A::Rel},
    {"Longrightarrow", 0x27F9, A::Rel},
    {"Longleftarrow", 0x27F8, A::Rel},
    {"Longleftrightarrow", 0x27FA, A::Rel},
    {"uparrow", 0x2191, A::Rel},
    {"downarrow", 0x2193, A::Rel},
    {"updownarrow", 0x2195, A::Rel},
    {"Uparrow", 0x21D1, A::Rel},
    {"Downarrow", 0x21D3, A::Rel},
    {"nearrow", 0x2197, A::Rel},
    {"searrow", 0x2198, A::Rel},
    {"swarrow", 0x2199, A::Rel},
    {"nwarrow", 0x2196, A::Rel},
    {"rightleftharpoons", 0x21CC, A::Rel},
    {"leftrightharpoons", 0x21CB, A::Rel},
    {"rightharpoonup", 0x21C0, A::Rel},
    {"rightharpoondown", 0x21C1, A::Rel},
    {"leftharpoonup", 0x21BC, A::Rel},
    {"leftharpoondown", 0x21BD, A::Rel},
    {"hookrightarrow", 0x21AA, A::Rel},
    {"hookleftarrow", 0x21A9, A::Rel},
    {"rightrightarrows", 0x21C9, A::Rel},
    {"leftleftarrows", 0x21C7, A::Rel},
    {"leftrightarrows", 0x21C6, A::Rel},
    {"rightleftarrows", 0x21C4, A::Rel},
    {"nrightarrow", 0x219B, A::Rel},
    {"nleftarrow", 0x219A, A::Rel},
    // Ordinary symbols
    {"infty", 0x221E, A::Ord},
    {"emptyset", 0x2205, A::Ord},
    {"varnothing", 0x2205, A::Ord},
    {"forall", 0x2200, A::Ord},
    {"exists", 0x2203, A::Ord},
    {"nexists", 0x2204, A::Ord},
    {"neg", 0xAC, A::Ord},
    {"lnot", 0xAC, A::Ord},
    {"partial", 0x2202, A::Ord},
    {"nabla", 0x2207, A::Ord},
    {"angle", 0x2220, A::Ord},
    {"measuredangle", 0x2221, A::Ord},
    {"triangle", 0x25B3, A::Ord},
    {"square", 0x25A1, A::Ord},
    {"Box", 0x25A1, A::Ord},
    {"top", 0x22A4, A::Ord},
    {"bot", 0x22A5, A::Ord},
    {"prime", 0x2032, A::Ord},
    {"degree", 0xB0, A::Ord},
    {"ell", 0x2113, A::Ord},
    {"hbar", 0x210F, A::Ord},
    {"hslash", 0x210F, A::Ord},
    {"Re", 0x211C, A::Ord},
    {"Im", 0x2111, A::Ord},
    {"wp", 0x2118, A::Ord},
    {"aleph", 0x2135, A::Ord},
    {"imath", 0x1D6A4, A::Ord},
    {"jmath", 0x1D6A5, A::Ord},
    {"backslash", 0x5C, A::Ord},
    {"ldots", 0x2026, A::Inner},
    {"dots", 0x2026, A::Inner},
    {"cdots", 0x22EF, A::Inner},
    {"vdots", 0x22EE, A::Ord},
    {"ddots", 0x22F1, A::Inner},
    {"checkmark", 0x2713, A::Ord},
    {"clubsuit", 0x2663, A::Ord},
    {"diamondsuit", 0x2662, A::Ord},
    {"heartsuit", 0x2661, A::Ord},
    {"spadesuit", 0x2660, A::Ord},
    {"flat", 0x266D, A::Ord},
    {"natural", 0x266E, A::Ord},
    {"sharp", 0x266F, A::Ord},
    {"surd", 0x221A, A::Ord},
    {"colon", 0x3A, A::Punct},
    {"cdotp", 0x22C5, A::Punct},
    {"lbrack", 0x5B, A::Open},
    {"rbrack", 0x5D, A::Close},
    {"lbrace", 0x7B, A::Open},
    {"rbrace", 0x7D, A::Close},
    {"langle", 0x27E8, A::Open},
    {"rangle", 0x27E9, A::Close},
    {"lfloor", 0x230A, A::Open},
    {"rfloor", 0x230B, A::Close},
    {"lceil", 0x2308, A::Open},
    {"rceil", 0x2309, A::Close},
    {"vert", 0x7C, A::Ord},
    {"Vert", 0x2016, A::Ord},
    {"lvert", 0x7C, A::Open},
    {"rvert", 0x7C, A::Close},
    {"lVert", 0x2016, A::Open},
    {"rVert", 0x2016, A::Close},
    // More relations, arrows, operators and letters, and the alternative names of HTML
    {"And", 0x26, A::Bin},
    {"Bumpeq", 0x224E, A::Rel},
    {"Cap", 0x22D2, A::Bin},
    {"Cup", 0x22D3, A::Bin},
    {"Diamond", 0x25CA, A::Ord},
    {"Doteq", 0x2251, A::Rel},
    {"Finv", 0x2132, A::Ord},
    {"Game", 0x2141, A::Ord},
    {"Join", 0x22C8, A::Rel},
    {"Lleftarrow", 0x21DA, A::Rel},
    {"Lsh", 0x21B0, A::Rel},
    {"P", 0xB6, A::Ord},
    {"Rrightarrow", 0x21DB, A::Rel},
    {"Rsh", 0x21B1, A::Rel},
    {"S", 0xA7, A::Ord},
    {"Subset", 0x22D0, A::Rel},
    {"Supset", 0x22D1, A::Rel},
    {"Updownarrow", 0x21D5, A::Rel},
    {"Vdash", 0x22A9, A::Rel},
    {"Vvdash", 0x22AA, A::Rel},
    {"amalg", 0x2A3F, A::Bin},
    {"approxeq", 0x224A, A::Rel},
    {"backepsilon", 0x220D, A::Rel},
    {"backprime", 0x2035, A::Ord},
    {"backsim", 0x223D, A::Rel},
    {"backsimeq", 0x22CD, A::Rel},
    {"barwedge", 0x22BC, A::Bin},
    {"beth", 0x2136, A::Ord},
    {"between", 0x226C, A::Rel},
    {"bigstar", 0x2605, A::Ord},
    {"bigtriangledown", 0x25BD, A::Bin},
    {"bigtriangleup", 0x25B3, A::Bin},
    {"blacklozenge", 0x29EB, A::Ord},
    {"blacksquare", 0x25A0, A::Ord},
    {"blacktriangle", 0x25B2, A::Ord},
    {"blacktriangledown", 0x25BC, A::Ord},
    {"blacktriangleleft", 0x25C0, A::Rel},
    {"blacktriangleright", 0x25B6, A::Rel},
    {"bowtie", 0x22C8, A::Rel},
    {"boxdot", 0x22A1, A::Bin},
    {"boxminus", 0x229F, A::Bin},
    {"boxplus", 0x229E, A::Bin},
    {"boxtimes", 0x22A0, A::Bin},
    {"bumpeq", 0x224F, A::Rel},
    {"centerdot", 0x22C5, A::Bin},
    {"circeq", 0x2257, A::Rel},
    {"circlearrowleft", 0x21BA, A::Rel},
    {"circlearrowright", 0x21BB, A::Rel},
    {"circledR", 0xAE, A::Ord},
    {"circledast", 0x229B, A::Bin},
    {"circledcirc", 0x229A, A::Bin},
    {"circleddash", 0x229D, A::Bin},
    {"complement", 0x2201, A::Ord},
    {"curlyeqprec", 0x22DE, A::Rel},
    {"curlyeqsucc", 0x22DF, A::Rel},
    {"curlyvee", 0x22CE, A::Bin},
    {"curlywedge", 0x22CF, A::Bin},
    {"curvearrowleft", 0x21B6, A::Rel},
    {"curvearrowright", 0x21B7, A::Rel},
    {"dag", 0x2020, A::Ord},
    {"daleth", 0x2138, A::Ord},
    {"dashleftarrow", 0x21E0, A::Rel},
    {"dashrightarrow", 0x21E2, A::Rel},
    {"ddag", 0x2021, A::Ord},
    {"diagdown", 0x2572, A::Ord},
    {"diagup", 0x2571, A::Ord},
    {"digamma", 0x3DD, A::Ord},
    {"divideontimes", 0x22C7, A::Bin},
    {"doteqdot", 0x2251, A::Rel},
    {"dotplus", 0x2214, A::Bin},
    {"doublecap", 0x22D2, A::Bin},
    {"doublecup", 0x22D3, A::Bin},
    {"downdownarrows", 0x21CA, A::Rel},
    {"downharpoonleft", 0x21C3, A::Rel},
    {"downharpoonright", 0x21C2, A::Rel},
    {"eqcirc", 0x2256, A::Rel},
    {"eqsim", 0x2242, A::Rel},
    {"eqslantgtr", 0x2A96, A::Rel},
    {"eqslantless", 0x2A95, A::Rel},
    {"eth", 0xF0, A::Ord},
    {"fallingdotseq", 0x2252, A::Rel},
    {"frown", 0x2322, A::Rel},
    {"geqq", 0x2267, A::Rel},
    {"ggg", 0x22D9, A::Rel},
    {"gggtr", 0x22D9, A::Rel},
    {"gimel", 0x2137, A::Ord},
    {"gnapprox", 0x2A8A, A::Rel},
    {"gneq", 0x2A88, A::Rel},
    {"gneqq", 0x2269, A::Rel},
    {"gnsim", 0x22E7, A::Rel},
    {"gtrapprox", 0x2A86, A::Rel},
    {"gtrdot", 0x22D7, A::Bin},
    {"gtreqless", 0x22DB, A::Rel},
    {"gtreqqless", 0x2A8C, A::Rel},
    {"gtrless", 0x2277, A::Rel},
    {"gtrsim", 0x2273, A::Rel},
    {"imageof", 0x22B7, A::Rel},
    {"intercal", 0x22BA, A::Bin},
    {"intop", 0x222B, A::Ord},
    {"ldotp", 0x2E, A::Punct},
    {"leadsto", 0x21DD, A::Rel},
    {"leftarrowtail", 0x21A2, A::Rel},
    {"leftrightsquigarrow", 0x21AD, A::Rel},
    {"leftthreetimes", 0x22CB, A::Bin},
    {"leqq", 0x2266, A::Rel},
    {"lessapprox", 0x2A85, A::Rel},
    {"lessdot", 0x22D6, A::Bin},
    {"lesseqgtr", 0x22DA, A::Rel},
    {"lesseqqgtr", 0x2A8B, A::Rel},
    {"lessgtr", 0x2276, A::Rel},
    {"lesssim", 0x2272, A::Rel},
    {"lgroup", 0x27EE, A::Open},
    {"lhd", 0x22B2, A::Bin},
    {"lll", 0x22D8, A::Rel},
    {"llless", 0x22D8, A::Rel},
    {"lmoustache", 0x23B0, A::Open},
    {"lnapprox", 0x2A89, A::Rel},
    {"lneq", 0x2A87, A::Rel},
    {"lneqq", 0x2268, A::Rel},
    {"lnsim", 0x22E6, A::Rel},
    {"looparrowleft", 0x21AB, A::Rel},
    {"looparrowright", 0x21AC, A::Rel},
    {"lozenge", 0x25CA, A::Ord},
    {"lparen", 0x28, A::Open},
    {"ltimes", 0x22C9, A::Bin},
    {"maltese", 0x2720, A::Ord},
    {"mathsterling", 0xA3, A::Ord},
    {"mho", 0x2127, A::Ord},
    {"multimap", 0x22B8, A::Rel},
    {"nLeftarrow", 0x21CD, A::Rel},
    {"nLeftrightarrow", 0x21CE, A::Rel},
    {"nRightarrow", 0x21CF, A::Rel},
    {"nVDash", 0x22AF, A::Rel},
    {"nVdash", 0x22AE, A::Rel},
    {"ncong", 0x2246, A::Rel},
    {"ngtr", 0x226F, A::Rel},
    {"nleftrightarrow", 0x21AE, A::Rel},
    {"nless", 0x226E, A::Rel},
    {"nprec", 0x2280, A::Rel},
    {"npreceq", 0x22E0, A::Rel},
    {"nsim", 0x2241, A::Rel},
    {"nsucc", 0x2281, A::Rel},
    {"nsucceq", 0x22E1, A::Rel},
    {"nsupseteq", 0x2289, A::Rel},
    {"ntriangleleft", 0x22EA, A::Rel},
    {"ntrianglelefteq", 0x22EC, A::Rel},
    {"ntriangleright", 0x22EB, A::Rel},
    {"ntrianglerighteq", 0x22ED, A::Rel},
    {"nvDash", 0x22AD, A::Rel},
    {"nvdash", 0x22AC, A::Rel},
    {"oiiint", 0x2230, A::Ord},
    {"origof", 0x22B6, A::Rel},
    {"owns", 0x220B, A::Rel},
    {"pitchfork", 0x22D4, A::Rel},
    {"pounds", 0xA3, A::Ord},
    {"precapprox", 0x2AB7, A::Rel},
    {"preccurlyeq", 0x227C, A::Rel},
    {"precnapprox", 0x2AB9, A::Rel},
    {"precneqq", 0x2AB5, A::Rel},
    {"precnsim", 0x22E8, A::Rel},
    {"precsim", 0x227E, A::Rel},
    {"restriction", 0x21BE, A::Rel},
    {"rgroup", 0x27EF, A::Close},
    {"rhd", 0x22B3, A::Bin},
    {"rightarrowtail", 0x21A3, A::Rel},
    {"rightsquigarrow", 0x21DD, A::Rel},
    {"rightthreetimes", 0x22CC, A::Bin},
    {"risingdotseq", 0x2253, A::Rel},
    {"rmoustache", 0x23B1, A::Close},
    {"rparen", 0x29, A::Close},
    {"rtimes", 0x22CA, A::Bin},
    {"shortmid", 0x2223, A::Rel},
    {"shortparallel", 0x2225, A::Rel},
    {"smallfrown", 0x2322, A::Rel},
    {"smallint", 0x222B, A::Ord},
    {"smallsetminus", 0x2216, A::Bin},
    {"smallsmile", 0x2323, A::Rel},
    {"smile", 0x2323, A::Rel},
    {"sphericalangle", 0x2222, A::Ord},
    {"sqsubset", 0x228F, A::Rel},
    {"sqsupset", 0x2290, A::Rel},
    {"succapprox", 0x2AB8, A::Rel},
    {"succcurlyeq", 0x227D, A::Rel},
    {"succnapprox", 0x2ABA, A::Rel},
    {"succneqq", 0x2AB6, A::Rel},
    {"succnsim", 0x22E9, A::Rel},
    {"succsim", 0x227F, A::Rel},
    {"thickapprox", 0x2248, A::Rel},
    {"thicksim", 0x223C, A::Rel},
    {"triangledown", 0x25BD, A::Ord},
    {"trianglelefteq", 0x22B4, A::Rel},
    {"trianglerighteq", 0x22B5, A::Rel},
    {"twoheadleftarrow", 0x219E, A::Rel},
    {"twoheadrightarrow", 0x21A0, A::Rel},
    {"unlhd", 0x22B4, A::Bin},
    {"unrhd", 0x22B5, A::Bin},
    {"upharpoonleft", 0x21BF, A::Rel},
    {"upharpoonright", 0x21BE, A::Rel},
    {"upuparrows", 0x21C8, A::Rel},
    {"vDash", 0x22A8, A::Rel},
    {"varpropto", 0x221D, A::Rel},
    {"vartriangle", 0x25B3, A::Rel},
    {"vartriangleleft", 0x22B2, A::Rel},
    {"vartriangleright", 0x22B3, A::Rel},
    {"varvdots", 0x22EE, A::Ord},
    {"veebar", 0x22BB, A::Bin},
    {"wr", 0x2240, A::Bin},
    {"yen", 0xA5, A::Ord},
    {"gvertneqq", 0x2269, A::Rel},
    {"lvertneqq", 0x2268, A::Rel},
    {"ngeqq", 0x2271, A::Rel},
    {"ngeqslant", 0x2271, A::Rel},
    {"nleqq", 0x2270, A::Rel},
    {"nleqslant", 0x2270, A::Rel},
    {"nshortmid", 0x2224, A::Rel},
    {"nshortparallel", 0x2226, A::Rel},
    {"nsubseteqq", 0x2288, A::Rel},
    {"nsupseteqq", 0x2289, A::Rel},
    {"varsubsetneq", 0x228A, A::Rel},
    {"varsupsetneq", 0x228B, A::Rel},
    {"eqqcolon", 0x2255, A::Rel},
    {"llbracket", 0x27E6, A::Open},
    {"rrbracket", 0x27E7, A::Close},
    {"lBrace", 0x2983, A::Open},
    {"rBrace", 0x2984, A::Close},
    {"ulcorner", 0x231C, A::Open},
    {"urcorner", 0x231D, A::Close},
    {"llcorner", 0x231E, A::Open},
    {"lrcorner", 0x231F, A::Close},
    {"Bbbk", 0x1D55C, A::Ord},
    {"Dagger", 0x2021, A::Bin},
    {"Darr", 0x21D3, A::Rel},
    {"Harr", 0x21D4, A::Rel},
    {"Larr", 0x21D0, A::Rel},
    {"Lrarr", 0x21D4, A::Rel},
    {"Rarr", 0x21D2, A::Rel},
    {"Uarr", 0x21D1, A::Rel},
    {"alef", 0x2135, A::Ord},
    {"alefsym", 0x2135, A::Ord},
    {"bull", 0x2219, A::Bin},
    {"clubs", 0x2663, A::Ord},
    {"dArr", 0x21D3, A::Rel},
    {"darr", 0x2193, A::Rel},
    {"diamonds", 0x2662, A::Ord},
    {"empty", 0x2205, A::Ord},
    {"exist", 0x2203, A::Ord},
    {"hArr", 0x21D4, A::Rel},
    {"harr", 0x2194, A::Rel},
    {"hearts", 0x2661, A::Ord},
    {"image", 0x2111, A::Ord},
    {"infin", 0x221E, A::Ord},
    {"isin", 0x2208, A::Rel},
    {"lArr", 0x21D0, A::Rel},
    {"lang", 0x27E8, A::Open},
    {"larr", 0x2190, A::Rel},
    {"lrArr", 0x21D4, A::Rel},
    {"lrarr", 0x2194, A::Rel},
    {"plusmn", 0xB1, A::Bin},
    {"rArr", 0x21D2, A::Rel},
    {"rang", 0x27E9, A::Close},
    {"rarr", 0x2192, A::Rel},
    {"real", 0x211C, A::Ord},
    {"sdot", 0x22C5, A::Bin},
    {"sect", 0xA7, A::Ord},
    {"spades", 0x2660, A::Ord},
    {"sub", 0x2282, A::Rel},
    {"sube", 0x2286, A::Rel},
    {"supe", 0x2287, A::Rel},
    {"thetasym", 0x3D1, A::Ord},
    {"uArr", 0x21D1, A::Rel},
    {"uarr", 0x2191, A::Rel},
    {"weierp", 0x2118, A::Ord},
    // Escaped characters
    {"%", 0x25, A::Ord},
    {"$", 0x24, A::Ord},
    {"#", 0x23, A::Ord},
    {"&", 0x26, A::Ord},
    {"_", 0x5F, A::Ord},
    {"{", 0x7B, A::Open},
    {"}", 0x7D, A::Close},
    {"|", 0x2016, A::Ord},
};

struct OperatorEntry
{
    const char* command;
    char32_t code;
    const char* name;
    bool limits;
};

constexpr OperatorEntry kOperators[] = {
    {"sum", 0x2211, nullptr, true},
    {"prod", 0x220F, nullptr, true},
    {"coprod", 0x2210, nullptr, true},
    {"bigcup", 0x22C3, nullptr, true},
    {"bigcap", 0x22C2, nullptr, true},
    {"bigvee", 0x22C1, nullptr, true},
    {"bigwedge", 0x22C0, nullptr, true},
    {"bigoplus", 0x2A01, nullptr, true},
    {"bigotimes", 0x2A02, nullptr, true},
    {"bigodot", 0x2A00, nullptr, true},
    {"biguplus", 0x2A04, nullptr, true},
    {"bigsqcup", 0x2A06, nullptr, true},
    {"int", 0x222B, nullptr, false},
    {"iint", 0x222C, nullptr, false},
    {"iiint", 0x222D, nullptr, false},
    {"oint", 0x222E, nullptr, false},
    {"oiint", 0x222F, nullptr, false},
    {"lim", 0, "lim", true},
    {"limsup", 0, "lim\u2009sup", true},
    {"liminf", 0, "lim\u2009inf", true},
    {"max", 0, "max", true},
    {"min", 0, "min", true},
    {"sup", 0, "sup", true},
    {"inf", 0, "inf", true},
    {"det", 0, "det", true},
    {"gcd", 0, "gcd", true},
    {"Pr", 0, "Pr", true},
    {"argmax", 0, "arg\u2009max", true},
    {"argmin", 0, "arg\u2009min", true},
    {"sin", 0, "sin", false},
    {"cos", 0, "cos", false},
    {"tan", 0, "tan", false},
    {"cot", 0, "cot", false},
    {"sec", 0, "sec", false},
    {"csc", 0, "csc", false},
    {"sinh", 0, "sinh", false},
    {"cosh", 0, "cosh", false},
    {"tanh", 0, "tanh", false},
    {"coth", 0, "coth", false},
    {"arcsin", 0, "arcsin", false},
    {"arccos", 0, "arccos", false},
    {"arctan", 0, "arctan", false},
    {"log", 0, "log", false},
    {"ln", 0, "ln", false},
    {"lg", 0, "lg", false},
    {"exp", 0, "exp", false},
    {"arg", 0, "arg", false},
    {"deg", 0, "deg", false},
    {"dim", 0, "dim", false},
    {"hom", 0, "hom", false},
    {"ker", 0, "ker", false},
    {"sgn", 0, "sgn", false},
    {"tg", 0, "tg", false},
    {"ctg", 0, "ctg", false},
    {"arctg", 0, "arctg", false},
    {"arcctg", 0, "arcctg", false},
    {"ch", 0, "ch", false},
    {"sh", 0, "sh", false},
    {"th", 0, "th", false},
    {"cth", 0, "cth", false},
    {"cotg", 0, "cotg", false},
    {"cosec", 0, "cosec", false},
};

struct AccentEntry
{
    const char* name;
    char32_t code;
    bool stretch;
    bool under;
};

constexpr AccentEntry kAccents[] = {
    {"hat", 0x302, false, false},
    {"widehat", 0x302, true, false},
    {"check", 0x30C, false, false},
    {"widecheck", 0x30C, true, false},
    {"tilde", 0x303, false, false},
    {"widetilde", 0x303, true, false},
    {"bar", 0x304, false, false},
    {"vec", 0x20D7, false, false},
    {"dot", 0x307, false, false},
    {"ddot", 0x308, false, false},
    {"dddot", 0x20DB, false, false},
    {"acute", 0x301, false, false},
    {"grave", 0x300, false, false},
    {"breve", 0x306, false, false},
    {"mathring", 0x30A, false, false},
    {"overline", 0, false, false},
    {"underline", 0, false, true},
    {"overrightarrow", 0x2192, true, false},
    {"overleftarrow", 0x2190, true, false},
    {"overleftrightarrow", 0x2194, true, false},
    {"overbrace", 0x23DE, true, false},
    {"underbrace", 0x23DF, true, true},
    {"Overrightarrow", 0x21D2, true, false},
    {"overgroup", 0x23E0, true, false},
    {"undergroup", 0x23E1, true, true},
    {"overleftharpoon", 0x21BC, true, false},
    {"overrightharpoon", 0x21C0, true, false},
    {"underleftarrow", 0x2190, true, true},
    {"underrightarrow", 0x2192, true, true},
    {"underleftrightarrow", 0x2194, true, true},
    {"utilde", 0x223C, true, true},
    {"ddddot", 0x20DC, false, false},
    {"overlinesegment", 0, false, false},
    {"underlinesegment", 0, false, true},
    // Accents of text, over a formula
    {"'", 0x301, false, false},
    {"`", 0x300, false, false},
    {"^", 0x302, false, false},
    {"~", 0x303, false, false},
    {"=", 0x304, false, false},
    {"u", 0x306, false, false},
    {".", 0x307, false, false},
    {"\"", 0x308, false, false},
    {"r", 0x30A, false, false},
    {"H", 0x30B, false, false},
    {"v", 0x30C, false, false},
    {"c", 0x327, false, true},
    {"textcircled", 0x20DD, false, false},
};

struct DelimiterEntry
{
    const char* name;
    char32_t code;
};

constexpr DelimiterEntry kDelimiters[] = {
    {"{", 0x7B},         {"}", 0x7D},           {"lbrace", 0x7B},      {"rbrace", 0x7D},
    {"langle", 0x27E8},  {"rangle", 0x27E9},    {"|", 0x2016},         {"vert", 0x7C},
    {"Vert", 0x2016},    {"lvert", 0x7C},       {"rvert", 0x7C},       {"lVert", 0x2016},
    {"rVert", 0x2016},   {"lfloor", 0x230A},    {"rfloor", 0x230B},    {"lceil", 0x2308},
    {"rceil", 0x2309},   {"uparrow", 0x2191},   {"downarrow", 0x2193}, {"updownarrow", 0x2195},
    {"Uparrow", 0x21D1}, {"Downarrow", 0x21D3}, {"backslash", 0x5C},   {"lgroup", 0x27EE},
    {"rgroup", 0x27EF},
};

const QHash<QString, MathSymbolInfo>& symbolIndex()
{
    static const QHash<QString, MathSymbolInfo> index = [] {
        QHash<QString, MathSymbolInfo> h;
        for (const SymbolEntry& e : kSymbols)
            h.insert(QString::fromLatin1(e.name), {e.code, e.atom});
        return h;
    }();
    return index;
}

const QHash<char32_t, MathAtom>& atomByCode()
{
    static const QHash<char32_t, MathAtom> index = [] {
        QHash<char32_t, MathAtom> h;
        // The first command of a character gives its class ("vert" before "lvert").
        for (const SymbolEntry& e : kSymbols)
            if (!h.contains(e.code)) h.insert(e.code, e.atom);
        return h;
    }();
    return index;
}

} // namespace

std::optional<MathSymbolInfo> mathSymbol(QStringView command)
{
    const auto& index = symbolIndex();
    const auto it = index.constFind(command.toString());
    if (it == index.cend()) return std::nullopt;
    return *it;
}

std::optional<MathOperatorInfo> mathOperator(QStringView command)
{
    static const QHash<QString, MathOperatorInfo> index = [] {
        QHash<QString, MathOperatorInfo> h;
        for (const OperatorEntry& e : kOperators)
            h.insert(QString::fromLatin1(e.command), {e.code, e.name, e.limits});
        return h;
    }();
    const auto it = index.constFind(command.toString());
    if (it == index.cend()) return std::nullopt;
    return *it;
}

std::optional<MathAccentInfo> mathAccent(QStringView command)
{
    static const QHash<QString, MathAccentInfo> index = [] {
        QHash<QString, MathAccentInfo> h;
        for (const AccentEntry& e : kAccents)
            h.insert(QString::fromLatin1(e.name), {e.code, e.stretch, e.under});
        return h;
    }();
    const auto it = index.constFind(command.toString());
    if (it == index.cend()) return std::nullopt;
    return *it;
}

std::optional<char32_t> mathDelimiterCommand(QStringView command)
{
    for (const DelimiterEntry& e : kDelimiters)
        if (command == QLatin1String(e.name)) return e.code;
    return std::nullopt;
}

std::optional<char32_t> mathDelimiterChar(char32_t c)
{
    switch (c) {
    case '(':
    case ')':
    case '[':
    case ']':
    case '|':
    case '/':
        return c;
    case '<':
        return 0x27E8;
    case '>':
        return 0x27E9;
    case '.':
        return 0;
    default:
        return std::nullopt;
    }
}

std::optional<char32_t> mathNegated(char32_t c)
{
    switch (c) {
    case '=':
        return 0x2260;
    case '<':
        return 0x226E;
    case '>':
        return 0x226F;
    case 0x2208:
        return 0x2209;
    case 0x2264:
        return 0x2270;
    case 0x2265:
        return 0x2271;
    case 0x2261:
        return 0x2262;
    case 0x2282:
        return 0x2284;
    case 0x2283:
        return 0x2285;
    case 0x2286:
        return 0x2288;
    case 0x2287:
        return 0x2289;
    case 0x223C:
        return 0x2241;
    case 0x2248:
        return 0x2249;
    case 0x2245:
        return 0x2247;
    case 0x2203:
        return 0x2204;
    case 0x2223:
        return 0x2224;
    case 0x2225:
        return 0x2226;
    case 0x220B:
        return 0x220C;
    default:
        return std::nullopt;
    }
}

MathSymbolInfo mathCharacter(char32_t c)
{
    switch (c) {
    case '+':
        return {c, A::Bin};
    case '-':
    case 0x2212:
        return {0x2212, A::Bin};
    case '*':
        return {0x2217, A::Bin};
    case 0xB7:
        return {0x22C5, A::Bin};
    case '=':
    case '<':
    case '>':
    case ':':
        return {c, A::Rel};
    case ',':
    case ';':
        return {c, A::Punct};
    case '.':
        // A full stop typed in maths is ordinary, as in TeX: "6.0" takes no space after the
        // point (only \ldotp is punctuation).
        return {c, A::Ord};
    case '!':
    case '?':
    case ')':
    case ']':
        return {c, A::Close};
    case '(':
    case '[':
        return {c, A::Open};
    default:
        break;
    }
    const auto& index = atomByCode();
    const auto it = index.constFind(c);
    return {c, it == index.cend() ? A::Ord : *it};
}

namespace {

char32_t latin(char32_t c, char32_t upper, char32_t lower)
{
    if (c >= 'A' && c <= 'Z') return upper + (c - 'A');
    if (c >= 'a' && c <= 'z') return lower + (c - 'a');
    return 0;
}

// Greek in a mathematical block that starts with capital alpha at `upper`: capitals (with
// theta symbol in the gap of final sigma), nabla, small letters, partial and the variant forms.
char32_t greek(char32_t c, char32_t upper, bool capitals)
{
    if (capitals && c >= 0x391 && c <= 0x3A9) return upper + (c - 0x391);
    if (capitals && c == 0x2207) return upper + 25;
    const char32_t lower = upper + 26;
    if (c >= 0x3B1 && c <= 0x3C9) return lower + (c - 0x3B1);
    switch (c) {
    case 0x3F5:
        return lower + 26;
    case 0x3D1:
        return lower + 27;
    case 0x3F0:
        return lower + 28;
    case 0x3D5:
        return lower + 29;
    case 0x3F1:
        return lower + 30;
    case 0x3D6:
        return lower + 31;
    default:
        return 0;
    }
}

char32_t digit(char32_t c, char32_t zero) { return (c >= '0' && c <= '9') ? zero + (c - '0') : 0; }

char32_t orElse(char32_t mapped, char32_t c) { return mapped ? mapped : c; }

} // namespace

char32_t mathAlphanumeric(char32_t c, MathVariant variant)
{
    switch (variant) {
    case MathVariant::Roman:
        return c;
    case MathVariant::Normal:
        if (c == 'h') return 0x210E;
        if (const char32_t l = latin(c, 0x1D434, 0x1D44E)) return l;
        return orElse(greek(c, 0x1D6E2, false), c);
    case MathVariant::Italic:
        if (c == 'h') return 0x210E;
        if (const char32_t l = latin(c, 0x1D434, 0x1D44E)) return l;
        return orElse(greek(c, 0x1D6E2, true), c);
    case MathVariant::Bold:
        if (const char32_t l = latin(c, 0x1D400, 0x1D41A)) return l;
        if (const char32_t d = digit(c, 0x1D7CE)) return d;
        return orElse(greek(c, 0x1D6A8, true), c);
    case MathVariant::BoldItalic:
        if (const char32_t l = latin(c, 0x1D468, 0x1D482)) return l;
        if (const char32_t d = digit(c, 0x1D7CE)) return d;
        return orElse(greek(c, 0x1D71C, true), c);
    case MathVariant::SansSerif:
        if (const char32_t l = latin(c, 0x1D5A0, 0x1D5BA)) return l;
        return orElse(digit(c, 0x1D7E2), c);
    case MathVariant::SansSerifItalic:
        if (const char32_t l = latin(c, 0x1D608, 0x1D622)) return l;
        return orElse(digit(c, 0x1D7E2), c);
    case MathVariant::Monospace:
        if (const char32_t l = latin(c, 0x1D670, 0x1D68A)) return l;
        return orElse(digit(c, 0x1D7F6), c);
    case MathVariant::Fraktur:
        switch (c) {
        case 'C':
            return 0x212D;
        case 'H':
            return 0x210C;
        case 'I':
            return 0x2111;
        case 'R':
            return 0x211C;
        case 'Z':
            return 0x2128;
        default:
            break;
        }
        return orElse(latin(c, 0x1D504, 0x1D51E), c);
    case MathVariant::DoubleStruck:
        switch (c) {
        case 'C':
            return 0x2102;
        case 'H':
            return 0x210D;
        case 'N':
            return 0x2115;
        case 'P':
            return 0x2119;
        case 'Q':
            return 0x211A;
        case 'R':
            return 0x211D;
        case 'Z':
            return 0x2124;
        default:
            break;
        }
        if (const char32_t l = latin(c, 0x1D538, 0x1D552)) return l;
        return orElse(digit(c, 0x1D7D8), c);
    case MathVariant::Script:
        switch (c) {
        case 'B':
            return 0x212C;
        case 'E':
            return 0x2130;
        case 'F':
            return 0x2131;
        case 'H':
            return 0x210B;
        case 'I':
            return 0x2110;
        case 'L':
            return 0x2112;
        case 'M':
            return 0x2133;
        case 'R':
            return 0x211B;
        case 'e':
            return 0x212F;
        case 'g':
            return 0x210A;
        case 'o':
            return 0x2134;
        default:
            break;
        }
        return orElse(latin(c, 0x1D49C, 0x1D4B6), c);
    }
    return c;
}

} // namespace qm::math
