#!/usr/bin/env python3
"""Checks the C++ sources for the coroutine patterns that docs/coroutines.md forbids.

    coroutine_rules.py [ROOT ...]      every .h/.cpp under each ROOT (build folders skipped)

Each finding prints as "path:line: rule: what" and the exit status is 1 when there is one.
The patterns, all of which g++ 12 miscompiles or which dangle by the language's own rules:

  braced-awaiter      `co_await Awaiter{...}`: a braced temporary as the awaited operand
  braced-in-await     a braced temporary elsewhere inside a co_await expression: `co_await f(Opts{...})`
  lambda-in-await     a capturing lambda made inside a co_await expression
  conditional-in-await  `co_await f(p ? a : b)`: a conditional expression in an awaited call's arguments
  capturing-coroutine a lambda with captures whose body is itself a coroutine
  reference-parameter a coroutine (function or lambda) with a reference parameter

Only files that hold a coroutine keyword are read closely, so a run over the tree is quick.
The reading is lexical (comments and literals blanked, brackets matched), not a compiler's: it
knows the shapes our code uses, and a shape it cannot place is left alone rather than guessed at.
"""
from __future__ import annotations

import os
import re
import sys
from dataclasses import dataclass

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl")
SKIPPED_DIRS = {".git", "node_modules", "third_party"}
COROUTINE_KEYWORDS = {"co_await", "co_return", "co_yield"}
KEYWORD_HINT = re.compile(r"\bco_(?:await|return|yield)\b")

# Words that may stand between a parameter list and the body: `) const noexcept override {`.
TAIL_WORDS = {"const", "volatile", "noexcept", "override", "final", "mutable", "constexpr",
              "consteval", "static", "requires", "try"}
# Words whose parenthesised part is part of that tail: `noexcept(false)`, `decltype(auto)`.
TAIL_CALLS = {"noexcept", "decltype", "requires", "throw", "alignas", "__attribute__"}
CONTROL_WORDS = {"if", "for", "while", "switch", "catch", "constexpr", "sizeof", "alignof",
                 "return", "co_return", "co_await", "co_yield", "static_assert", "defined"}
# Tokens after which `[` opens a lambda rather than a subscript.
NOT_AFTER_LAMBDA = re.compile(r"[A-Za-z0-9_]$")


@dataclass
class Finding:
    path: str
    line: int
    rule: str
    message: str

    def __str__(self) -> str:
        return f"{self.path}:{self.line}: {self.rule}: {self.message}"


# ---------------------------------------------------------------------------------------------
# Blanking comments and literals (offsets and line breaks kept)


def blank(text: str) -> str:
    out = list(text)
    i, n = 0, len(text)

    def wipe(a: int, b: int) -> None:
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    def literal_end(start: int, quote: str) -> int:
        """Blanks a quoted literal's contents (escapes kept together); gives the index past it."""
        j = start + 1
        while j < n and text[j] != quote and text[j] != "\n":
            j += 2 if text[j] == "\\" else 1
        wipe(start + 1, min(j, n))
        return j + 1

    while i < n:
        c = text[i]
        if c == "/" and i + 1 < n and text[i + 1] == "/":
            j = text.find("\n", i)
            j = n if j < 0 else j
            wipe(i, j)
            i = j
        elif c == "/" and i + 1 < n and text[i + 1] == "*":
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            wipe(i, j)
            i = j
        elif c == '"':
            # A raw string: R"delim( ... )delim", with an optional encoding prefix before R.
            if i > 0 and text[i - 1] == "R" and (i < 2 or not (text[i - 2].isalnum() or text[i - 2] == "_")
                                                 or text[i - 2] in "uU8L"):
                open_paren = text.find("(", i)
                delim = text[i + 1:open_paren]
                close = text.find(")" + delim + '"', open_paren)
                j = n if close < 0 else close + len(delim) + 2
                wipe(i + 1, j - 1)
                i = j
                continue
            i = literal_end(i, '"')
        elif c == "'":
            # A digit separator (1'000) is not a character literal.
            k = i - 1
            while k >= 0 and (text[k].isalnum() or text[k] == "_"):
                k -= 1
            if k + 1 < i and text[k + 1].isdigit():
                i += 1
                continue
            i = literal_end(i, "'")
        else:
            i += 1
    return "".join(out)


# ---------------------------------------------------------------------------------------------
# Tokens and brackets

TOKEN = re.compile(r"[A-Za-z_][A-Za-z0-9_]*|\d[\w.']*|->\*?|::|&&|\|\||<<=?|>>=?|[<>=!]=|\+\+|--|\S")
OPENERS = {"(": ")", "[": "]", "{": "}"}
CLOSERS = {")": "(", "]": "[", "}": "{"}


class Source:
    def __init__(self, path: str, text: str):
        self.path = path
        self.text = blank(text)
        self.tokens: list[str] = []
        self.starts: list[int] = []
        for m in TOKEN.finditer(self.text):
            self.tokens.append(m.group())
            self.starts.append(m.start())
        self.match: dict[int, int] = {}
        self.parent: list[int] = []  # innermost open bracket around each token (-1: none)
        stack: list[int] = []
        for k, tok in enumerate(self.tokens):
            if tok in CLOSERS:
                # A stray closer (an unbalanced macro, say) leaves the stack alone.
                if stack and self.tokens[stack[-1]] == CLOSERS[tok]:
                    opened = stack.pop()
                    self.match[opened] = k
                    self.match[k] = opened
            self.parent.append(stack[-1] if stack else -1)
            if tok in OPENERS:
                stack.append(k)
        self._lines = [m.start() for m in re.finditer("\n", self.text)]

    def line_of(self, k: int) -> int:
        import bisect

        return bisect.bisect_right(self._lines, self.starts[k] - 1) + 1 if k < len(self.starts) else 0

    def tok(self, k: int) -> str:
        return self.tokens[k] if 0 <= k < len(self.tokens) else ""

    def is_word(self, k: int) -> bool:
        t = self.tok(k)
        return bool(t) and (t[0].isalpha() or t[0] == "_")


# ---------------------------------------------------------------------------------------------
# What a `{` opens


@dataclass
class Body:
    kind: str  # "function", "lambda"
    params: tuple[int, int] | None  # the tokens of `(` and `)`, or None (a lambda without any)
    captures: tuple[int, int] | None  # the tokens of `[` and `]` of a lambda
    name: str


def lambda_introducer(src: Source, close: int) -> int | None:
    """The `[` of a lambda whose capture list ends at token `close` (a `]`), or None."""
    opened = src.match.get(close)
    if opened is None or src.tok(close) != "]":
        return None
    before = src.tok(opened - 1)
    if before in ("[", "]") or src.tok(opened + 1) == "[":  # attributes: [[nodiscard]]
        return None
    if before in (")", "]", ">") or (NOT_AFTER_LAMBDA.search(before) and before not in
                                     ("return", "co_return", "co_await", "co_yield", "case", "else")):
        return None
    if before == "delete" or before == "new" or before == "operator":
        return None
    return opened


def classify(src: Source, brace: int) -> Body | None:
    """What the `{` at token `brace` opens, when it is a function's or a lambda's body."""
    j = brace - 1
    while j >= 0:
        t = src.tok(j)
        if t == ")":
            opened = src.match.get(j)
            if opened is None:
                return None
            before = src.tok(opened - 1)
            if before in TAIL_CALLS:
                j = opened - 2
                continue
            if before in CONTROL_WORDS:
                return None
            if before == "]":
                intro = lambda_introducer(src, opened - 1)
                if intro is not None:
                    return Body("lambda", (opened, j), (intro, opened - 1), "lambda")
                return None
            if before == ">":
                # A templated lambda: [](auto)<class T>(T x) or a function template's name<...>.
                k = opened - 1
                depth = 0
                while k >= 0:
                    if src.tok(k) in (">", ">>"):
                        depth += len(src.tok(k))
                    elif src.tok(k) == "<":
                        depth -= 1
                        if depth <= 0:
                            break
                    elif src.tok(k) in (";", "{", "}"):
                        return None
                    k -= 1
                if src.tok(k - 1) == "]":
                    intro = lambda_introducer(src, k - 1)
                    if intro is not None:
                        return Body("lambda", (opened, j), (intro, k - 1), "lambda")
                    return None
                return Body("function", (opened, j), None, src.tok(k - 1))
            if before == ")" and src.tok(src.match.get(opened - 1, 0) - 1) == "operator":
                return Body("function", (opened, j), None, "operator()")
            if src.is_word(opened - 1) or before in ("=", "==", "<", "+", "-", "*", "/", "!", "~",
                                                     "[", "->", "<<", ">>"):
                name = before
                if not src.is_word(opened - 1):
                    name = "operator" + before
                return Body("function", (opened, j), None, name)
            return None
        if t == "]":
            intro = lambda_introducer(src, j)
            if intro is not None:
                return Body("lambda", None, (intro, j), "lambda")
            return None
        if t in TAIL_WORDS or t in ("->", "::", "<", ">", ">>", ",", "*", "&", "&&") or src.is_word(j):
            if t in ("else", "do", "return", "co_return", "namespace", "class", "struct", "union", "enum",
                     "extern", "public", "private", "protected"):
                return None
            j -= 1
            continue
        return None
    return None


def enclosing_body(src: Source, k: int, cache: dict[int, Body | None]) -> tuple[int, Body] | None:
    """The innermost function or lambda body around token k."""
    b = src.parent[k]
    while b >= 0:
        if src.tok(b) == "{":
            if b not in cache:
                cache[b] = classify(src, b)
            if cache[b] is not None:
                return b, cache[b]
        b = src.parent[b]
    return None


def top_level(src: Source, a: int, b: int):
    """The tokens a..b-1 outside brackets and template arguments, as (index, token)."""
    k, angle = a, 0
    while k < b:
        t = src.tok(k)
        if t in OPENERS and k in src.match:
            k = src.match[k] + 1
            continue
        if t == "<":
            angle += 1
        elif t in (">", ">>") and angle:
            angle = max(0, angle - len(t))
        elif angle == 0:
            yield k, t
        k += 1


def split_top(src: Source, a: int, b: int) -> list[tuple[int, int]]:
    """The comma-separated parts of tokens a..b-1 at bracket and angle depth 0."""
    parts, start = [], a
    for k, t in top_level(src, a, b):
        if t == ",":
            parts.append((start, k))
            start = k + 1
    if start < b:
        parts.append((start, b))
    return parts


def reference_parameters(src: Source, params: tuple[int, int]) -> list[str]:
    found = []
    for a, b in split_top(src, params[0] + 1, params[1]):
        for _, t in top_level(src, a, b):
            if t == "=":
                break  # a default value follows
            if t in ("&", "&&"):
                text = " ".join(src.tokens[a:b])
                for spaced, tight in ((" :: ", "::"), (" < ", "<"), (" >", ">"), (" &", "&"), (" ,", ",")):
                    text = text.replace(spaced, tight)
                found.append(text)
                break
    return found


# ---------------------------------------------------------------------------------------------
# The awaited operand


def operand_end(src: Source, k: int) -> int:
    """One past the last token of the operand of the co_await at token k (a postfix expression)."""
    j = k + 1
    n = len(src.tokens)
    while j < n and src.tok(j) in ("co_await", "*", "&", "!", "-", "+", "~"):
        j += 1
    while j < n:
        t = src.tok(j)
        if t in OPENERS and j in src.match:
            j = src.match[j] + 1
        elif src.is_word(j) or t in ("::", ".", "->"):
            j += 1
        elif t == "<" and src.is_word(j - 1):
            # Template arguments when a `>` closes them before the statement ends.
            depth, m = 0, j
            while m < n:
                u = src.tok(m)
                if u == "<":
                    depth += 1
                elif u in (">", ">>"):
                    depth -= len(u)
                    if depth <= 0:
                        break
                elif u in OPENERS and m in src.match:
                    m = src.match[m]
                elif u in (";", "{", "}", "&&", "||", ")"):
                    m = n
                    break
                m += 1
            if m >= n:
                break
            j = m + 1
        else:
            break
    return j


def check_await(src: Source, k: int, findings: list[Finding]) -> None:
    end = operand_end(src, k)
    line = src.line_of(k)
    # Skip the name (and template arguments) of the awaited callee or type.
    j = k + 1
    while j < end and (src.is_word(j) or src.tok(j) in ("::", ".", "->")):
        j += 1
    if src.tok(j) == "<":
        depth = 0
        while j < end:
            if src.tok(j) == "<":
                depth += 1
            elif src.tok(j) in (">", ">>"):
                depth -= len(src.tok(j))
                if depth <= 0:
                    j += 1
                    break
            j += 1
    if src.tok(j) == "{" and j > k + 1 and src.is_word(j - 1) or src.tok(j) == "{" and src.tok(j - 1) == ">":
        findings.append(Finding(src.path, line, "braced-awaiter",
                                f"`co_await {src.tok(j - 1)}{{...}}` awaits a braced temporary; name the awaiter first"))
        return
    # Inside the operand: lambdas, braced temporaries and conditionals in call arguments.
    m = k + 1
    reported = set()
    while m < end:
        t = src.tok(m)
        if t == "[":
            intro = lambda_introducer(src, src.match.get(m, m))
            if intro == m and m in src.match:
                close = src.match[m]
                if close > m + 1 and "lambda-in-await" not in reported:
                    findings.append(Finding(src.path, line, "lambda-in-await",
                                            "a capturing lambda is made inside a co_await expression; make the task first, then await it by name"))
                    reported.add("lambda-in-await")
                # Skip the lambda's parameters and body.
                p = close + 1
                while p < end and src.tok(p) != "{":
                    p = src.match[p] + 1 if src.tok(p) in OPENERS and p in src.match else p + 1
                m = src.match.get(p, p) + 1
                continue
        if t == "{" and (src.is_word(m - 1) or src.tok(m - 1) in (">", "(", ",")):
            if "braced-in-await" not in reported and src.tok(m - 1) not in ("(", ","):
                findings.append(Finding(src.path, line, "braced-in-await",
                                        f"`{src.tok(m - 1)}{{...}}` is made inside a co_await expression; make it in a local first"))
                reported.add("braced-in-await")
            elif "braced-in-await" not in reported:
                findings.append(Finding(src.path, line, "braced-in-await",
                                        "a braced list is made inside a co_await expression; make it in a local first"))
                reported.add("braced-in-await")
        if t == "?" and "conditional-in-await" not in reported:
            # Inside the parentheses of a call within the operand.
            p = src.parent[m]
            while p > k and src.tok(p) != "(":
                p = src.parent[p]
            if p > k:
                findings.append(Finding(src.path, line, "conditional-in-await",
                                        "a conditional expression in the arguments of an awaited call; put the value in a local first"))
                reported.add("conditional-in-await")
        m += 1


# ---------------------------------------------------------------------------------------------


def check_source(path: str, text: str) -> list[Finding]:
    if not KEYWORD_HINT.search(text):
        return []
    src = Source(path, text)
    findings: list[Finding] = []
    cache: dict[int, Body | None] = {}
    judged: set[int] = set()
    for k, tok in enumerate(src.tokens):
        if tok not in COROUTINE_KEYWORDS:
            continue
        if tok == "co_await":
            check_await(src, k, findings)
        found = enclosing_body(src, k, cache)
        if found is None or found[0] in judged:
            continue
        brace, body = found
        judged.add(brace)
        line = src.line_of(brace)
        if body.kind == "lambda" and body.captures and body.captures[1] > body.captures[0] + 1:
            captures = " ".join(src.tokens[body.captures[0]:body.captures[1] + 1])
            findings.append(Finding(src.path, line, "capturing-coroutine",
                                    f"the lambda {captures} is itself a coroutine; its captures die at the first suspension"))
        if body.params:
            for param in reference_parameters(src, body.params):
                findings.append(Finding(src.path, line, "reference-parameter",
                                        f"the coroutine {body.name} takes `{param}`; take it by value"))
    return findings


def sources_under(root: str):
    if os.path.isfile(root):
        yield root
        return
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames if d not in SKIPPED_DIRS and not d.startswith("build"))
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(dirpath, name)


def main(argv: list[str]) -> int:
    roots = argv[1:] or ["."]
    findings: list[Finding] = []
    files = 0
    for root in roots:
        for path in sources_under(root):
            files += 1
            with open(path, encoding="utf-8", errors="replace") as f:
                findings.extend(check_source(os.path.relpath(path), f.read()))
    for finding in findings:
        print(finding)
    if findings:
        print(f"{len(findings)} coroutine rule(s) broken in {files} files; see docs/coroutines.md",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
