#!/usr/bin/env python3
"""The coroutine check on small pieces of code: what it must report and what it must leave."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import coroutine_rules  # noqa: E402


def rules_of(code: str) -> list[str]:
    return [f.rule for f in coroutine_rules.check_source("case.cpp", code)]


# (name, code, the rules it breaks)
CASES = [
    ("braced awaiter", "Task<T> wait(S s) { co_return co_await Awaiter{s}; }", ["braced-awaiter"]),
    ("braced awaiter of a template", "Task<> f() { co_await qm::Wait<int>{1}; }", ["braced-awaiter"]),
    ("named awaiter", "Task<T> wait(S s) { Awaiter a{s}; co_return co_await a; }", []),
    ("braced argument", "Task<> f(bool p) { co_await g(x, Options{.persist = p}); }", ["braced-in-await"]),
    ("empty braces as an argument", "Task<> f() { co_await send(t, {}, body); }", ["braced-in-await"]),
    ("plain arguments", "Task<> f(QString id) { co_await api.get(id, Obj(x), QString()); }", []),
    ("capturing lambda in the operand", "Task<> f() { co_await guard(n, [r] { return g(r); }); }",
     ["lambda-in-await"]),
    ("captureless lambda in the operand", "Task<> f() { co_await run([](int x) { return x; }); }", []),
    ("the lambda made first", "Task<> f() { auto w = [r] { return g(r); }; co_await guard(std::move(w)); }",
     []),
    ("conditional in the arguments", "Task<> f(P* p) { co_await step(p ? p->id() : none); }",
     ["conditional-in-await"]),
    ("conditional in a nested call", "Task<> f(bool b) { co_await g(h(b ? 1 : 2)); }", ["conditional-in-await"]),
    ("conditional beside the await", "Task<> f(bool b) { int x = b ? co_await g() : 0; }", []),
    ("conditional in a local first", "Task<> f(bool b) { const auto v = b ? 1 : 2; co_await g(v); }", []),
    ("capturing coroutine lambda", "void f() { auto l = [this]() -> Task<> { co_await g(); }; }",
     ["capturing-coroutine"]),
    ("capturing coroutine lambda, no parameters", "void f() { h([&] -> Task<> { co_return; }); }",
     ["capturing-coroutine"]),
    ("capturing lambda calling a coroutine", "void f() { auto l = [x] { return g(x); }; }", []),
    ("captureless coroutine lambda", "void f() { auto l = [](Job<> j) -> Job<> { co_await std::move(j); }; }",
     []),
    ("a coroutine inside a capturing lambda's helper",
     "void f() { auto l = [x] { auto inner = [](int v) -> Task<> { co_await g(v); }; return inner(x); }; }", []),
    ("const reference parameter", "Task<> f(const QString& id) { co_await g(id); }", ["reference-parameter"]),
    ("reference parameter of a member", "Task<> C::f(int a, Chain& chain) const { co_return; }",
     ["reference-parameter"]),
    ("forwarding reference", "template <class T> Task<> f(T&& t) { co_await g(t); }", ["reference-parameter"]),
    ("reference parameter of a lambda", "void f() { auto l = [](const X& x) -> Task<> { co_await g(x); }; }",
     ["reference-parameter"]),
    ("reference inside a parameter's type",
     "Task<> f(std::function<void(const X&)> cb, QList<QPair<A, B>> q) { co_await g(); }", []),
    ("pointer parameter", "Task<> f(Chain* chain, std::shared_ptr<S> s) { co_await chain->send(); }", []),
    ("reference parameter of a plain function", "Task<> f(const QString& id) { return g(id); }", []),
    ("keywords in comments and texts",
     "Task<> f(const X& x) { /* co_await Awaiter{x} */ return g(\"co_await a{b}\"); } // co_return", []),
    ("raw string", "void f() { auto s = R\"(co_await W{x}; [this]() -> T { co_return; })\"; }", []),
    ("a control block is not a function", "Task<> f(int n) { if (n > 0) { co_await g(n); } }", []),
    ("operator call", "Task<> F::operator()(const X& x) { co_await g(x); }", ["reference-parameter"]),
    ("trailing qualifiers", "Task<> C::f(int a) const noexcept { co_await g(a); }", []),
    ("digit separators", "Task<> f() { co_await sleep(1'000); auto c = 'a'; }", []),
]


class CoroutineRules(unittest.TestCase):
    def test_cases(self):
        for name, code, expected in CASES:
            with self.subTest(name):
                self.assertEqual(sorted(rules_of(code)), sorted(expected), code)

    def test_a_finding_names_its_line(self):
        code = "Task<> f()\n{\n    co_await\n        Awaiter{x};\n}\n"
        (finding,) = coroutine_rules.check_source("a/b.cpp", code)
        self.assertEqual((finding.path, finding.line, finding.rule), ("a/b.cpp", 3, "braced-awaiter"))

    def test_one_report_per_coroutine(self):
        code = "Task<> f(const A& a, const B& b) { co_await g(); co_await h(); co_return; }"
        self.assertEqual(rules_of(code), ["reference-parameter", "reference-parameter"])


if __name__ == "__main__":
    unittest.main()
