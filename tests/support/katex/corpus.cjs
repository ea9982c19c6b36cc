// Builds the math coverage corpus from the reference TeX parser's own tables: every command it
// defines (its functions, environments, macros and math-mode symbols) placed in a small formula
// of the kind a school paper holds, with the parser's verdict on that formula. The math engine's
// coverage test reads the result.
//
//   node corpus.cjs <folder holding node_modules/katex> <output.json>
//
// The tables are not exported by the package, so its bundle is evaluated here with one line
// added that hands them out; the bundle is the pinned version's own file, checked by its
// version string. Internal names (with "@", or starting with a doubled backslash) and names
// that are single characters rather than commands are left out.
"use strict";
const fs = require("fs");
const path = require("path");
const vm = require("vm");

const [folder, output] = process.argv.slice(2);
const bundle = require.resolve("katex/dist/katex.js", {paths: [folder]});
const expected = require(path.resolve(folder, "package.json")).dependencies.katex;
let source = fs.readFileSync(bundle, "utf8");
const anchor = "  __domTree\n});";
if (!source.includes(anchor) || !source.includes(`const version = "${expected}";`)) {
  throw new Error(`corpus.cjs: ${bundle} is not the pinned katex ${expected}`);
}
source = source.replace(anchor, "  __domTree,\n  __tables: {functions: _functions, environments: _environments, " +
  "macros: _macros, symbols: symbols}\n});");
const mod = {exports: {}};
vm.runInThisContext("(function (module, exports) {" + source + "\n})", {filename: bundle})(mod, mod.exports);
const katex = mod.exports.default || mod.exports;
const tables = katex.__tables;

// The oracle: does the parser take the formula (in text or display mode)?
// Its \\message, \\show and metric warnings go to the console, which stays quiet meanwhile.
function verdict(tex, display) {
  const saved = [console.log, console.warn, console.error];
  console.log = console.warn = console.error = () => {};
  try {
    katex.renderToString(tex, {displayMode: display, throwOnError: true, strict: "ignore", trust: true});
    return null;
  } catch (e) {
    return String(e.message || e);
  } finally {
    [console.log, console.warn, console.error] = saved;
  }
}

const isCommand = (name) => /^\\([A-Za-z]+|[^A-Za-z@])$/.test(name);

// Formulas for commands whose use the generic forms below cannot guess.
const fixed = {
  "\\left": ["\\left( \\frac{a}{b} \\right)^2"],
  "\\right": ["\\left[ x + 1 \\right]"],
  "\\middle": ["\\left\\{ x \\middle| x > 0 \\right\\}"],
  "\\begin": ["\\begin{matrix} a & b \\\\ c & d \\end{matrix}"],
  "\\end": ["\\begin{pmatrix} 1 & 0 \\\\ 0 & 1 \\end{pmatrix}"],
  "\\\\": ["\\begin{cases} 1 & x > 0 \\\\ 0 & x \\le 0 \\end{cases}"],
  "\\cr": ["\\begin{matrix} a \\cr b \\end{matrix}"],
  "\\newline": ["x = 1 \\newline y = 2"],
  "\\hline": ["\\begin{array}{c|c} x & y \\\\ \\hline 1 & 2 \\end{array}"],
  "\\hdashline": ["\\begin{array}{cc} x & y \\\\ \\hdashline 1 & 2 \\end{array}"],
  "\\def": ["\\def\\sq#1{#1^2} \\sq{x} + \\sq{y}"],
  "\\gdef": ["\\gdef\\half{\\frac{1}{2}} \\half x"],
  "\\edef": ["\\edef\\two{2} x^\\two"],
  "\\xdef": ["\\xdef\\two{2} x^\\two"],
  "\\global": ["\\global\\def\\n{10} \\n + 1"],
  "\\long": ["\\long\\def\\n{10} \\n + 1"],
  "\\let": ["\\let\\x=\\alpha \\x + \\beta"],
  "\\futurelet": ["\\futurelet\\x a b"],
  "\\newcommand": ["\\newcommand{\\area}[1]{\\pi #1^2} \\area{r}"],
  "\\renewcommand": ["\\renewcommand{\\vec}[1]{\\mathbf{#1}} \\vec{v}"],
  "\\providecommand": ["\\providecommand{\\area}{A} \\area = 12"],
  "\\char": ["\\char\"41 + \\char66"],
  "\\verb": ["\\verb|x^2| = x^2"],
  "\\tag": ["E = mc^2 \\tag{1}"],
  "\\operatorname": ["\\operatorname{sgn}(x) = 1"],
  "\\operatornamewithlimits": ["\\operatornamewithlimits{arg\\,max}_x f(x)"],
  "\\genfrac": ["\\genfrac(){0pt}{}{n}{k} = \\genfrac{}{}{}{1}{a}{b}"],
  "\\above": ["{a + b \\above 1pt c}"],
  "\\over": ["{a + b \\over c}"],
  "\\atop": ["{n \\atop k}"],
  "\\choose": ["{n \\choose k}"],
  "\\brace": ["{n \\brace k}"],
  "\\brack": ["{n \\brack k}"],
  "\\rule": ["x \\rule{2em}{0.4pt} y"],
  "\\kern": ["a \\kern1em b"],
  "\\mkern": ["a \\mkern18mu b"],
  "\\hskip": ["a \\hskip 2em b"],
  "\\mskip": ["a \\mskip 18mu b"],
  "\\hspace": ["a \\hspace{1em} b"],
  "\\mathchoice": ["\\mathchoice{D}{T}{S}{SS} = x"],
  "\\raisebox": ["x \\raisebox{0.25em}{up} y"],
  "\\color": ["\\color{red} x + y = 1"],
  "\\textcolor": ["\\textcolor{blue}{x} + y"],
  "\\colorbox": ["\\colorbox{yellow}{hint} + x"],
  "\\fcolorbox": ["\\fcolorbox{red}{yellow}{hint} + x"],
  "\\href": ["\\href{https://example.org}{x^2}"],
  "\\url": ["\\url{https://example.org}"],
  "\\includegraphics": ["\\includegraphics[height=1em]{figure.png}"],
  "\\htmlClass": ["\\htmlClass{answer}{x = 2}"],
  "\\htmlId": ["\\htmlId{answer}{x = 2}"],
  "\\htmlStyle": ["\\htmlStyle{color: red}{x = 2}"],
  "\\htmlData": ["\\htmlData{step=1}{x = 2}"],
  "\\TextOrMath": ["\\TextOrMath{text}{x^2}"],
  "\\noexpand": ["\\noexpand\\alpha + 1"],
  "\\expandafter": ["\\expandafter\\alpha\\beta"],
  "\\message": ["\\message{hello} x"],
  "\\errmessage": ["\\errmessage{hello} x"],
  "\\show": ["\\show\\alpha x"],
  "\\tmspace": ["a \\tmspace+{3mu}{.1667em} b"],
  "\\sqrt": ["\\sqrt{x^2 + 1} + \\sqrt[3]{8}"],
  "\\substack": ["\\sum_{\\substack{0 < i < m \\\\ 0 < j < n}} a_{ij}"],
  "\\limits": ["\\sum\\limits_{i=1}^{n} i"],
  "\\nolimits": ["\\sum\\nolimits_{i=1}^{n} i"],
  "\\bmod": ["a \\bmod b"],
  "\\pmod": ["a \\equiv b \\pmod{n}"],
  "\\pod": ["a \\equiv b \\pod{n}"],
  "\\mod": ["a \\equiv b \\mod{n}"],
  "\\mathop": ["\\mathop{\\mathrm{lim}}_{x \\to 0} f(x)"],
  "\\overbrace": ["\\overbrace{1 + 2 + \\cdots + n}^{n}"],
  "\\underbrace": ["\\underbrace{a + \\cdots + a}_{k}"],
  "\\stackrel": ["A \\stackrel{\\text{def}}{=} B"],
  "\\overset": ["A \\overset{!}{=} B"],
  "\\underset": ["\\underset{x \\to 0}{\\lim} f(x)"],
  "\\(": ["\\text{area \\(x^2\\)}"],
  "\\)": ["\\text{area \\(x^2\\)}"],
  "$": ["\\text{area $x^2$ here}"],
  "\\[": ["\\text{\\[x^2\\]}"],
  "\\]": ["\\text{\\[x^2\\]}"],
  "\\nonumber": ["\\begin{align} x &= 1 \\nonumber \\\\ y &= 2 \\end{align}"],
  "\\notag": ["\\begin{align} x &= 1 \\notag \\\\ y &= 2 \\end{align}"],
  "\\not": ["a \\not= b"],
  "\\relax": ["a \\relax + b"],
  "\\bgroup": ["\\bgroup a + b \\egroup^2"],
  "\\egroup": ["\\bgroup a + b \\egroup^2"],
  "\\smash": ["\\smash{\\frac{a}{b}} + \\smash[b]{y}"],
  "\\vcenter": ["\\vcenter{x} + y"],
  "\\mathllap": ["\\mathllap{x} + y"],
  "\\mathrlap": ["\\mathrlap{x} + y"],
  "\\mathclap": ["\\sum_{\\mathclap{1 \\le i \\le n}} a_i"],
  "\\llap": ["\\llap{x} + y"],
  "\\rlap": ["\\rlap{x} + y"],
  "\\clap": ["\\clap{x} + y"],
  "subarray": ["\\sum_{\\begin{subarray}{l} i < m \\\\ j < n \\end{subarray}} a_{ij}"],
};
for (const size of ["big", "Big", "bigg", "Bigg"]) {
  fixed[`\\${size}`] = [`\\${size}( x \\${size})`];
  fixed[`\\${size}l`] = [`\\${size}l( x \\${size}r)`];
  fixed[`\\${size}r`] = [`\\${size}l[ x \\${size}r]`];
  fixed[`\\${size}m`] = [`\\{ x \\${size}m| x > 0 \\}`];
}

// The content of one argument by its type.
function argument(type, index) {
  switch (type) {
    case "color": return "{red}";
    case "size": return "{1em}";
    case "url": return "{https://example.org}";
    case "text": return "{word}";
    case "raw": return "{x}";
    default: return ["{x}", "{y}", "{z}", "{w}"][index % 4];
  }
}

function invocation(name, count, types) {
  let out = name;
  for (let i = 0; i < count; ++i) out += argument(types && types[i], i);
  return out;
}

// Candidate formulas for a command, most natural first.
function candidates(name, kind, spec) {
  if (fixed[name]) return fixed[name];
  if (kind === "environment") {
    const env = name;
    const body = "a & b \\\\ c & d";
    const withArgs = [`\\begin{${env}}{cc} ${body} \\end{${env}}`, `\\begin{${env}}{2} ${body} \\end{${env}}`];
    const plain = [`\\begin{${env}} ${body} \\end{${env}}`, `\\begin{${env}} x = 1 \\end{${env}}`,
      `\\begin{${env}} A @>f>> B \\\\ @VgVV @VVhV \\\\ C @>>k> D \\end{${env}}`];
    return spec.numArgs > 0 ? withArgs.concat(plain) : plain.concat(withArgs);
  }
  const out = [];
  if (kind === "function") {
    const n = spec.numArgs || 0;
    const call = invocation(name, n, spec.argTypes);
    if (spec.infix) out.push(`{a ${name} b}`);
    if (spec.type === "sizing" || spec.type === "styling" || spec.type === "font" && n === 0) {
      out.push(`a + {${name} b} = c`);
    }
    out.push(`a + ${call} = b`);
    out.push(`\\text{a ${call} b}`);
    out.push(`\\text{caf${name}e}`);
    return out;
  }
  if (kind === "macro") {
    const body = tables.macros[name];
    let n = 0;
    if (typeof body === "string") for (const m of body.matchAll(/(?<!#)#(\d)/g)) n = Math.max(n, Number(m[1]));
    else if (body && typeof body === "object" && body.numArgs) n = body.numArgs;
    const counts = typeof body === "function" ? [0, 1, 2] : [n];
    for (const k of counts) out.push(`a + ${invocation(name, k)} = b`);
    for (const k of counts) out.push(`\\text{a ${invocation(name, k)} b}`);
    return out;
  }
  // A symbol.
  return [`a ${name} b`, `${name} x`, `x ${name}`];
}

const seen = new Set();
const corpus = [];
function add(name, kind, spec) {
  if (seen.has(name)) return;
  seen.add(name);
  let chosen = null;
  let firstError = null;
  for (const tex of candidates(name, kind, spec)) {
    for (const display of [false, true]) {
      const error = verdict(tex, display);
      if (!error) {
        chosen = {tex, display};
        break;
      }
      if (!firstError) firstError = {tex, display, error};
    }
    if (chosen) break;
  }
  const entry = {command: name, table: kind};
  if (chosen) Object.assign(entry, chosen, {accepted: true});
  else if (firstError) Object.assign(entry, firstError, {accepted: false});
  else Object.assign(entry, {tex: "", display: false, accepted: false, error: "no formula"});
  corpus.push(entry);
}

for (const [name, spec] of Object.entries(tables.functions)) if (isCommand(name)) add(name, "function", spec);
for (const [name, spec] of Object.entries(tables.environments)) add(name, "environment", spec);
for (const name of Object.keys(tables.macros)) if (isCommand(name)) add(name, "macro", null);
for (const name of Object.keys(tables.symbols.math)) if (isCommand(name)) add(name, "symbol", null);

fs.writeFileSync(output, JSON.stringify({katex: katex.version, formulas: corpus}, null, 1));
const accepted = corpus.filter((e) => e.accepted).length;
console.log(`corpus.cjs: ${corpus.length} commands, ${accepted} taken by the reference parser -> ${output}`);
